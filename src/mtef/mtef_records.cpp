// The record plumbing both MTEF readers share (see mtef_records.h).
#include "mtef/mtef_records.h"

#include "model/qxf_tokens.h"

int mtef_enter(MtefReaderState& state) {
    if (++state.depth > kMtefMaxDepth) {
        return state.Fail("lines, piles, matrices and templates nest more than 128 deep");
    }
    return 1;
}

const char* mtef_embellishment_accent(int32_t type) {
    switch (type) {
    case 2: return "\\A(2,8)";
    case 3: return "\\A(2,9)";
    case 4: return "\\A(2,10)";
    case 5: return "\\A(1,5)";
    case 6: return "\\A(1,6)";
    case 7: return "\\A(0,16)";
    case 8: return "\\A(2,4)";
    case 9: return "\\A(2,12)";
    case 10: return "\\A(4,0)";
    case 11: return "\\A(2,3)";
    case 16: return "\\A(4,1)";
    case 17: return "\\A(2,2)";
    case 18: return "\\A(1,7)";
    case 20: return "\\A(2,13)";
    default: return nullptr;
    }
}

void mtef_append_character(mystring& out, const QxfAttributes& attributes, uint8_t c, bool escapeAll) {
    out.Append("\\C");
    qxf_write_attributes(out, attributes);
    out.AppendChar('(');
    // "(" reads as itself inside the parameter list.
    const bool escaped = escapeAll ? qxf_needs_escape(static_cast<char>(c)) : (c == ')' || c == ',' || c == '\\');
    if (escaped) {
        out.AppendChar('\\');
    }
    out.AppendChar(static_cast<char>(c));
    out.AppendChar(')');
}

void mtef_append_symbol(mystring& out, const QxfAttributes& attributes, uint16_t id) {
    out.Append("\\S");
    qxf_write_attributes(out, attributes);
    qxf::AppendFormat(out, "(%d)", static_cast<int32_t>(id));
}
