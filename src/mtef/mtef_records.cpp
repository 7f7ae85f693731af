// The record plumbing both MTEF readers share (see mtef_records.h).
#include "mtef/mtef_records.h"

#include "convert/import/mathtype/ml_mathtype_chars.h"
#include "convert/tree/ml_vocab_symbols.h"
#include "model/qxf_tokens.h"

// The 128th level is accepted and the 129th fails, with depth already raised. After a success the
// level stays counted until the code that ends the line, pile, matrix or template leaves it. The
// number in the message is written out, so it must follow kMtefMaxDepth.
int mtef_enter(MtefReaderState& state) {
    if (++state.depth > kMtefMaxDepth) {
        return state.Fail("lines, piles, matrices and templates nest more than 128 deep");
    }
    return 1;
}

bool mtef_embellishment(int32_t type, mystring& before, mystring& after) {
    // Both texts are emptied first so that a type without a mark cannot keep the texts of an
    // earlier record; an empty before is how mtef_read_embellishments and the placeholder
    // recognise that there is nothing to wrap.
    before.Empty();
    after.Empty();
    const MlMathTypeEmbellishment mark = MlMathTypeEmbellishmentOf(type);
    switch (mark.kind) {
    case MlMathTypeEmbellishment::kAccent:
        qxf::AppendFormat(before, "\\A(%d,%d){", mark.first, mark.second);
        after = "}";
        return true;
    case MlMathTypeEmbellishment::kArrow:
    case MlMathTypeEmbellishment::kBar:
        // before opens two braces, the template's and its box's, and after has to close both. A
        // character text x becomes "\T(n){\B{x}\V(m)}", with n and m the two numbers of the
        // lookup.
        qxf::AppendFormat(before, "\\T(%d){\\B{", mark.first);
        qxf::AppendFormat(after, "}\\V(%d)}", mark.second);
        return true;
    case MlMathTypeEmbellishment::kScript:
        // The character in the template's base, the mark in its other slot.
        qxf::AppendFormat(before, "\\T(%d){\\B{", mark.first);
        // The first brace ends the base, then a second box holds the mark as a symbol, and the
        // last brace ends the template.
        qxf::AppendFormat(after, "}\\B{\\S(%d)}}", mark.second);
        return true;
    default: return false;
    }
}

void mtef_embellishment_placeholder(const MtefReaderState& state, const mystring& before, const mystring& after,
                                    mystring& out) {
    if (before.IsEmpty()) {
        return;
    }
    QxfAttributes attributes;
    attributes.size = static_cast<int32_t>(state.sizeIndex);
    out.Append(before);
    mtef_append_character(out, attributes, '%', true);
    out.Append(after);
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

int mtef_take_character_text(MtefReaderState& state, const mystring& text, mystring& out) {
    // The whole text is checked before anything is appended, so a refused record leaves out
    // unchanged. Bytes from 0x80 up pass, because they are compared as unsigned.
    for (uint32_t i = 0; i < text.GetLength(); ++i) {
        const auto byte = static_cast<unsigned char>(text.GetAt(i));
        if (byte < 0x20 || byte == 0x7F) {
            return state.Fail("a character record holds a control character");
        }
    }
    qxf_reserve(out, text.GetLength());
    out.Append(text);
    return 1;
}

void mtef_append_symbol(mystring& out, const QxfAttributes& attributes, uint16_t id) {
    out.Append("\\S");
    qxf_write_attributes(out, attributes);
    qxf::AppendFormat(out, "(%d)", static_cast<int32_t>(id));
}

namespace {

QxfAttributes SizeOnly(const QxfAttributes& attributes) {
    QxfAttributes sizing;
    sizing.size = attributes.size;
    sizing.pointSize = attributes.pointSize;
    return sizing;
}

}  // namespace

void mtef_append_unicode(mystring& out, const QxfAttributes& attributes, uint16_t code) {
    const int32_t id = MlFindSymbolByUnicode(code);
    if (id >= 0) {
        mtef_append_symbol(out, SizeOnly(attributes), static_cast<uint16_t>(id));
        return;
    }
    out.Append("\\u");
    qxf_write_attributes(out, attributes);
    qxf::AppendFormat(out, "(%u)", static_cast<uint32_t>(code));
}

bool mtef_append_glyph(mystring& out, const QxfAttributes& attributes, const MlMathTypeGlyph& glyph) {
    // The order decides which field wins: symbol row, then byte, then Unicode code, with 0 a valid
    // value in each. A row named directly keeps all attributes, while one found through
    // mtef_append_unicode keeps just its sizes.
    if (glyph.symbol >= 0) {
        mtef_append_symbol(out, attributes, static_cast<uint16_t>(glyph.symbol));
        return true;
    }
    if (glyph.byte >= 0) {
        mtef_append_character(out, attributes, static_cast<uint8_t>(glyph.byte), true);
        return true;
    }
    if (glyph.unicode >= 0) {
        mtef_append_unicode(out, attributes, static_cast<uint16_t>(glyph.unicode));
        return true;
    }
    return false;
}

bool mtef_append_symbol_code(mystring& out, const QxfAttributes& attributes, int32_t typeface, uint16_t code,
                             bool codeIsUnicode) {
    // Nothing has been written when this returns false, so the caller can still try another way on
    // the same out.
    if (!codeIsUnicode && code < 0x100) {
        return false;
    }
    return mtef_append_glyph(out, attributes, MlMathTypeSymbolGlyph(typeface, code, -1, codeIsUnicode));
}
