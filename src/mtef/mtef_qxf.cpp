/*
 * Builds QXF text from the pieces the MTEF readers gather, and can test a finished text by loading
 * it through the model's own reader. The writers append to a string the caller owns, qxf_assemble
 * joins the information and settings blocks with the content, and qxf_text_loads parses a whole
 * text only to learn whether it yields an equation. The attribute list links the smaller writers,
 * since integral signs and templates take it back out of text already written. Templates are
 * rendered without range checks, so their caller must supply a well-formed form and enough
 * records, while the matrix and integral writers refuse out-of-range input with false.
 */
#include "mtef/mtef_qxf.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "elements/celem_char.h"
#include "foundation/helpers.h"
#include "foundation/myinputstream.h"
#include "model/ceq.h"
#include "model/qxf_reader.h"
#include "model/qxf_tokens.h"
#include "mtef/mtef_state.h"
#include "platform/import_switches.h"
#include "platform/messages.h"

namespace {

void Line(mystring& out, const char* text) {
    out.Append(text);
    out.Append("\r\n", 2);
}

// A name from the data as QXF text: the specials escaped, control bytes dropped.
void AppendName(mystring& out, const mystring& name) {
    std::string clean;
    for (uint32_t i = 0; i < name.GetLength(); ++i) {
        const char c = name[i];
        // The test is on the unsigned value because a signed char makes bytes from 0x80 up
        // negative, and the accented letters of a name would be dropped along with the control
        // bytes.
        if (static_cast<unsigned char>(c) >= 0x20) {
            clean.push_back(c);
        }
    }
    qxf::AppendEscaped(out, clean);
}

// Shows nothing: the import is a quiet fallback, its failure is its false result.
class SilentSink final : public MessageSink {
public:
    // A plain notice is acknowledged and a box with any other buttons is answered No, so the
    // reader goes on without a user.
    int Ask(std::string_view /*text*/, MessageButtons buttons) override {
        return buttons == MessageButtons::Ok ? kMessageOk : kMessageNo;
    }
    void Beep(uint32_t /*kind*/) override {}
    void Log(std::string_view /*text*/) override {}
};

}  // namespace

bool qxf_text_loads(const mystring& text) {
    // silent is declared before sinkScope because locals are destroyed in reverse order: the sink
    // must outlive the scope object that was given it.
    SilentSink silent;
    ScopedMessageSink sinkScope(silent);
    // The flag is shared with the rest of the program, so its earlier value is put back right
    // after the import; a return added in between would leave later imports quiet.
    const uint8_t quiet = QuietImportFlag;
    QuietImportFlag = 1;
    mybufferinputstream stream(text.c_str(), text.GetLength());
    ceqn_import_mgr reader;
    ceq* root = reader.Import(&stream, 0);
    QuietImportFlag = quiet;
    const bool loaded = root != nullptr;
    // Only the yes or no is wanted, so the whole chain of equations is deleted here. The next
    // pointer is read first because the node is gone after DeleteTree.
    while (root != nullptr) {
        ceq* next = root->next;
        ceq::DeleteTree(root);
        root = next;
    }
    return loaded;
}

bool qxf_write_information(mystring& out) {
    Line(out, "\\INFORMATION");
    Line(out, "{");
    Line(out, "\\TITLE(Quintalex Document)");
    Line(out, "\\VERSION(2, 0, 0)");
    Line(out, "\\DATE(11, 21, 2002)");
    Line(out, "\\EXPLAIN()");
    Line(out, "}");
    return true;
}

bool qxf_write_settings(const MtefReaderState& state, mystring& out) {
    Line(out, "\\SETTING");
    Line(out, "{");
    // Styles, sizes and spacing values have fixed counts and are all written with their index; the
    // font list further down is as long as the state's table.
    for (uint32_t i = 0; i < MtefReaderState::kStyles; ++i) {
        qxf::AppendFormat(out, "\\STYLE(%u,", i);
        AppendName(out, state.styles[i].name);
        qxf::AppendFormat(out, ", %d)\r\n", state.styles[i].bits);
    }
    for (uint32_t i = 0; i < MtefReaderState::kSizes; ++i) {
        qxf::AppendFormat(out, "\\SIZE(%u,%d,%3.3g)\r\n", i, static_cast<int32_t>(state.sizes[i].unit),
                          static_cast<double>(state.sizes[i].value));
    }
    for (uint32_t i = 0; i < MtefReaderState::kSpacing; ++i) {
        qxf::AppendFormat(out, "\\SPACING(%u,%d,%3.3g)\r\n", i, static_cast<int32_t>(state.spacing[i].unit),
                          static_cast<double>(state.spacing[i].value));
    }
    Line(out, "\\ROOT(0.05,0.6,0.15,0.23,0.085)");
    for (size_t i = 0; i < state.fonts.size(); ++i) {
        qxf::AppendFormat(out, "\\FONT(%u,", static_cast<uint32_t>(i));
        AppendName(out, state.fonts[i].name);
        out.Append(")\r\n", 3);
    }
    Line(out, "}");
    return true;
}

void qxf_write_attributes(mystring& out, const QxfAttributes& a) {
    // The order of this array is the order of the positions in the list, so moving an entry
    // changes the meaning of each list written. The colour is handled apart because it is
    // unsigned, and it takes the ninth position.
    const std::optional<int32_t>* signedValues[] = {&a.nudgeX, &a.nudgeY, &a.size,      &a.style,
                                                    &a.spacingClass, &a.font, &a.pointSize, &a.styleBits};
    bool any = a.color.has_value();
    for (const auto* value : signedValues) {
        any = any || value->has_value();
    }
    if (!any) {
        return;
    }
    out.AppendChar('[');
    // Each of these eight positions writes its comma even when its value is absent, which keeps
    // the later values in place. A size of 0 alone gives "[,,0,,,,,,]": a given 0 is a value, not
    // a gap.
    for (size_t i = 0; i < std::size(signedValues); ++i) {
        if (signedValues[i]->has_value()) {
            qxf::AppendFormat(out, "%d", **signedValues[i]);
        }
        out.AppendChar(',');
    }
    if (a.color.has_value()) {
        qxf::AppendFormat(out, "%u", *a.color);
    }
    out.AppendChar(']');
}

void qxf_write_size_attributes(mystring& out, int32_t size, std::optional<int32_t> style) {
    QxfAttributes attributes;
    attributes.size = size;
    attributes.style = style;
    qxf_write_attributes(out, attributes);
}

bool qxf_extract_attributes(std::string_view text, mystring& out) {
    // out is emptied before the text is searched, so the text must not be a view into out itself.
    out.Empty();
    const size_t open = text.find('[');
    if (open == std::string_view::npos) {
        return false;
    }
    // The search starts at the opening bracket, so a "]" earlier in the text cannot be taken for
    // its partner.
    const size_t close = text.find(']', open);
    if (close == std::string_view::npos) {
        return false;
    }
    out.Append(text.data() + open, close - open + 1);
    return true;
}

void qxf_reserve(mystring& out, size_t more) {
    // With a full block of 1000 bytes and 64 wanted, Reserve is passed 1000, so the requests grow
    // with the text.
    if (out.GetCapacity() - out.GetLength() < more) {
        out.Reserve(std::max<size_t>(more, out.GetLength()));
    }
}

bool qxf_needs_escape(char c) { return celem_char::IsEscapedChar(static_cast<unsigned char>(c)); }

bool qxf_write_integral_sign(std::string_view signText, uint32_t count, bool expanding, bool contour,
                             mystring& out) {
    if (count < 1 || count > 3) {
        return false;
    }
    out.Empty();
    mystring attributes;
    qxf_extract_attributes(signText, attributes);
    out.Append(expanding ? "\\V" : "\\I");
    out.Append(attributes);
    // The two signs number their forms differently: "\V" has 1 for plain and 2 for a contour, "\I"
    // has 0 and 1. An expanding contour with a count of 2 therefore ends in "(2,2)".
    const uint32_t form = expanding ? (contour ? 2 : 1) : (contour ? 1 : 0);
    qxf::AppendFormat(out, "(%u,%u)", form, count);
    return true;
}

// The result never is 4: an alignment of 4 gives 3 and 5 gives 5. An alignment of 1 falls to 0,
// like any value without a case.
uint32_t qxf_pile_h_align(int32_t mtefAlign) {
    switch (mtefAlign) {
    case 2: return 1;
    case 3: return 2;
    case 4: return 3;
    case 5: return 5;
    default: return 0;
    }
}

// The codes cannot be passed through, since 0 and 1 change places: 0 gives 1, and 1 gives 0 by way
// of the default.
uint32_t qxf_pile_v_align(int32_t mtefAlign) {
    switch (mtefAlign) {
    case 0: return 1;
    case 2: return 2;
    default: return 0;
    }
}

uint32_t qxf_matrix_v_align(int32_t vJust) { return qxf_pile_v_align(vJust); }

// The matrix field counts one lower than the pile field, so 4 here and 5 in qxf_pile_h_align both
// give 5.
uint32_t qxf_matrix_h_align(int32_t hJust) {
    switch (hJust) {
    case 1: return 1;
    case 2: return 2;
    case 3: return 3;
    case 4: return 5;
    default: return 0;
    }
}

bool qxf_write_matrix(const QxfMatrix& m, mystring& out) {
    // The bounds are tested before the product, so rows * columns is at most 1024 and cannot wrap,
    // and the cell index further down stays inside the vector.
    if (m.rows < 1 || m.rows > 32 || m.columns < 1 || m.columns > 32 || m.cells.size() != m.rows * m.columns) {
        return false;
    }
    size_t cells = 0;
    for (const mystring& cell : m.cells) {
        cells += cell.GetLength();
    }
    qxf_reserve(out, cells + 32u * (m.rows + 2u * m.columns + 1u));
    const uint32_t v = qxf_matrix_v_align(m.vJust);
    const uint32_t h = qxf_matrix_h_align(m.hJust);
    qxf::AppendFormat(out, "\\T(47,%u,%u,%u,%u){", m.rows, m.columns, v, h);
    // Any non-zero rule writes the same line, and a rule list that is too short means no line.
    // Line i becomes i - 1 in the text: with 3 rows, 2 columns and only rowRules[1] set, the
    // result is "\HL(23,0,0,1)".
    for (uint32_t i = 1; i < m.rows; ++i) {
        if (i < m.rowRules.size() && m.rowRules[i] != 0) {
            qxf::AppendFormat(out, "\\HL(23,%u,0,%u)", i - 1, m.columns - 1);
        }
    }
    for (uint32_t j = 1; j < m.columns; ++j) {
        if (j < m.columnRules.size() && m.columnRules[j] != 0) {
            qxf::AppendFormat(out, "\\VL(22,%u,0,%u)", j - 1, m.rows - 1);
        }
    }
    // Cells are stored by row but written by column, so a 2 by 2 matrix stored as a, b, c, d puts
    // a and c in its first "\R" group and b and d in the second.
    for (uint32_t c = 0; c < m.columns; ++c) {
        qxf::AppendFormat(out, "\\R(%u,%u){", h, v);
        for (uint32_t r = 0; r < m.rows; ++r) {
            // A null line holds a cell's place as an empty box, as the MathType reader's cells do.
            const mystring& cell = m.cells[r * m.columns + c];
            out.Append(cell.IsEmpty() ? mystring("\\B{}") : cell);
        }
        out.AppendChar('}');
    }
    out.AppendChar('}');
    return true;
}

bool qxf_assemble(const MtefReaderState& state, const mystring& content, mystring& out) {
    // Everything is appended and out is not emptied first, so a caller who wants only this text
    // must pass an empty string.
    qxf_write_information(out);
    qxf_write_settings(state, out);
    out.Append("\\CONTENT{");
    out.Append(content.IsEmpty() ? mystring("\\B{}") : content);
    out.AppendChar('}');
    return true;
}

namespace {

bool StartsWith(const mystring& text, const char* prefix) {
    // The length is compared first so that memcmp does not read past a text shorter than the
    // prefix.
    const size_t n = std::strlen(prefix);
    return text.GetLength() >= n && std::memcmp(text.c_str(), prefix, n) == 0;
}

// A slot the template reads as a box: a line or pile as it stands, anything else inside a box of its own.
void AppendSlot(mystring& out, const mystring& text) {
    if (StartsWith(text, "\\B") || StartsWith(text, "\\M")) {
        out.Append(text);
        return;
    }
    // An empty text becomes "\B{}" here, so the slot keeps its place in the template.
    out.Append("\\B{");
    out.Append(text);
    out.AppendChar('}');
}

}  // namespace

void qxf_render_template(const char* form, const mystring* records, int count, bool expanding, mystring& out) {
    // count must be at least 1, because the last record is bound even when the form does not use
    // it.
    const mystring& last = records[count - 1];
    for (const char* p = form; *p != '\0'; ++p) {
        if (*p != '%') {
            out.AppendChar(*p);
            continue;
        }
        // Each branch leaves p on the last character of its placeholder and the loop steps past
        // it. The form is not checked: the digits must be there, and a letter without a branch of
        // its own is handled as 'L'.
        const char what = *++p;
        if (what == 'B' || what == 'X') {
            const mystring& record = records[*++p - '1'];
            if (what == 'B') {
                AppendSlot(out, record);
            } else {
                out.Append(record);
            }
        } else if (what == 'S') {
            // For "%S23" n is 2 and kind is 3, so the sign ends in "(44,2)". Kinds 2 and 3 ignore
            // expanding; it matters only for kinds 0 and 1.
            const uint32_t n = static_cast<uint32_t>(p[1] - '0');
            const int kind = p[2] - '0';
            p += 2;
            mystring sign;
            if (kind >= 2) {
                // A contour with its direction: the growing sign of its own kind (43 clockwise, 44 anticlockwise).
                mystring attributes;
                qxf_extract_attributes(std::string_view(last.c_str(), last.GetLength()), attributes);
                sign.Append("\\V");
                sign.Append(attributes);
                qxf::AppendFormat(sign, "(%d,%u)", kind == 2 ? 43 : 44, n);
            } else {
                qxf_write_integral_sign(std::string_view(last.c_str(), last.GetLength()), n, expanding, kind == 1,
                                        sign);
            }
            out.Append(sign);
        } else if (what == 'A') {
            const mystring& record = records[*++p - '1'];
            mystring attributes;
            qxf_extract_attributes(std::string_view(record.c_str(), record.GetLength()), attributes);
            out.Append(attributes);
        } else {  // 'L'
            mystring attributes;
            qxf_extract_attributes(std::string_view(last.c_str(), last.GetLength()), attributes);
            out.Append("\\L");
            out.Append(attributes);
        }
    }
}

