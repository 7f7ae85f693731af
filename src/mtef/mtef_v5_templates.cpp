// The 38 template selectors of MTEF 5. Each selector family picks, from the variation, the number of records it
// reads (slots first, then the characters the template draws with) and the text it writes in the forms of
// qxf_render_template, or none when the variation is refused.
#include <string>

#include "mtef/mtef_qxf.h"
#include "mtef/mtef_records.h"
#include "mtef/mtef_v5.h"

namespace {

struct Form {
    int records = 0;
    std::string text;  // empty: refused
};

constexpr int kMaxV5Records = 9;

std::string Num(int32_t n) { return std::to_string(n); }

// Fence numbers (left, right) of selectors 0 to 8.
constexpr int32_t kFences[9][2] = {{9, 10}, {3, 4}, {7, 8}, {5, 6}, {22, 22}, {24, 24}, {11, 12}, {13, 14}, {33, 34}};
// Large operators of selectors 16 to 20.
constexpr int32_t kOperators[5] = {450, 389, 145, 86, 84};

constexpr int32_t kLower = 0x10;
constexpr int32_t kUpper = 0x20;
constexpr int32_t kSumStyle = 0x40;

// A single arrow's direction: both bits 31, the first 29, the second 30; neither the right arrow.
int32_t Direction(int32_t variation, int32_t left, int32_t right) {
    const bool l = (variation & left) != 0;
    const bool r = (variation & right) != 0;
    return l && r ? 31 : l ? 29 : 30;
}

Form ArrowForm(int32_t v) {
    const bool top = (v & 0x04) != 0;
    const bool bottom = (v & 0x08) != 0;
    const bool pair = (v & 0x03) != 0;
    if (!top && !bottom) {
        return {};
    }
    if (!pair) {
        const std::string d = Num(Direction(v, 0x10, 0x20));
        if (top && bottom) {
            return {3, "\\T(40){%B2%B1\\V%A3(" + d + ")}"};
        }
        return top ? Form{3, "\\T(42){%B1\\V%A3(" + d + ")}"} : Form{3, "\\T(41){%B2\\V%A3(" + d + ")}"};
    }
    const int kind = (v & 0x10) != 0 ? 1 : (v & 0x20) != 0 ? 2 : 0;
    static const char* const kPairs[3][3] = {
        // top and bottom
        {"\\T(40){%B2%B1\\V%A3(31)}", "\\T(40){\\B{\\T(44){%B2\\V%A4(29)}}%B1\\V%A3(30)}",
         "\\T(40){%B2\\B{\\T(43){%B1\\V%A3(30)}}\\V%A4(29)}"},
        // top only
        {"\\T(43){\\B{\\T(42){%B1\\V%A3(30)}}\\V%A4(29)}", "\\T(40){\\B{\\T(44){\\B{}\\V%A4(29)}}%B1\\V%A3(30)}",
         "\\T(42){\\B{\\T(43){%B1\\V%A3(30)}}\\V%A4(29)}"},
        // bottom only
        {"\\T(44){\\B{\\T(41){%B2\\V%A4(29)}}\\V%A3(30)}", "\\T(41){\\B{\\T(44){%B2\\V%A4(29)}}\\V%A3(30)}",
         "\\T(40){%B2\\B{\\T(43){\\B{}\\V%A3(30)}}\\V%A4(29)}"},
    };
    return {4, kPairs[top && bottom ? 0 : top ? 1 : 2][kind]};
}

Form SelectorForm(int32_t selector, int32_t v, bool& expanding) {
    expanding = false;
    if (selector <= 8) {
        const std::string l = Num(kFences[selector][0]);
        const std::string r = Num(kFences[selector][1]);
        switch (v & 3) {
        case 3: return {3, "\\T(0,0){%B1\\V%A2(" + l + ")\\V%A3(" + r + ")}"};
        case 1: return {2, "\\T(1,0){%B1\\V%A2(" + l + ")}"};
        case 2: return {2, "\\T(2,0){%B1\\V%A2(" + r + ")}"};
        default: return {};
        }
    }
    const bool lower = (v & kLower) != 0;
    const bool upper = (v & kUpper) != 0;
    const bool sumStyle = (v & kSumStyle) != 0;
    switch (selector) {
    case 9:  // interval
        if ((v & 0x0F) > 3 || (v & ~0x3F) != 0) {
            return {};
        }
        return {3, "\\T(0,0){%B1\\V%A2(" + Num(3 + (v & 0x0F)) + ")\\V%A3(" + Num(3 + (v >> 4)) + ")}"};
    case 10:  // roots
        return v == 0 ? Form{2, "\\T(11,0){%B1\\V(0)}"} : v == 1 ? Form{2, "\\T(12,0){%B1%B2\\V(0)}"} : Form{};
    case 11:  // fractions
        if ((v & 0x01) != 0) {
            return (v & 0x02) != 0 ? Form{2, "\\T(9){%B1%B2\\V(21)}"} : Form{2, "\\T(7){%B2%B1\\V(23)}"};
        }
        if ((v & 0x02) != 0) {
            return (v & 0x04) != 0 ? Form{2, "\\T(10){%B1%B2\\V(21)}"} : Form{2, "\\T(8){%B1%B2\\V(21)}"};
        }
        return {2, "\\T(6){%B2%B1\\V(23)}"};  // the denominator first, as the vertical fractions hold their slots
    case 12:
    case 13:  // bars under and over
        return {1, "\\T(" + Num(selector == 12 ? 45 : 46) + "){%B1\\V(" + Num(v == 1 ? 25 : 23) + ")}"};
    case 14: return ArrowForm(v);
    case 15: {  // integrals: the sign characters follow the slots (and the contour's record)
        const int32_t count = v & 3;
        if (count == 0) {
            return {};
        }
        // The sign: plain, a contour, or a contour with its direction (clockwise, anticlockwise).
        const int32_t kind = (v & 0x0C) >> 2;
        expanding = (v & 0x100) != 0;
        const std::string sign = "%S" + Num(count) + Num(kind);
        const int records = 3 + (kind != 0 ? 1 : 0) + count;
        if (lower && upper) {
            return {records, "\\T(" + Num(sumStyle ? 34 : 32) + "){%B1%B2%B3" + sign + "}"};
        }
        if (lower) {
            return {records, "\\T(" + Num(sumStyle ? 33 : 31) + "){%B1%B2" + sign + "}"};
        }
        return {records, "\\T(30){%B1" + sign + "}"};
    }
    case 16:
    case 17:
    case 18:
    case 19:
    case 20: {  // large operators
        const std::string op = "%L(" + Num(kOperators[selector - 16]) + ",1)}";
        if (upper && !lower) {
            return {};
        }
        if (lower && upper) {
            return {4, "\\T(" + Num(sumStyle ? 39 : 37) + "){%B1%B2%B3" + op};
        }
        return lower ? Form{4, "\\T(" + Num(sumStyle ? 38 : 36) + "){%B1%B2" + op} : Form{4, "\\T(35){%B1" + op};
    }
    case 21:
    case 22: {  // an operator character with limits
        const int32_t base = selector == 21 ? 24 : 27;
        if (lower && upper) {
            return {4, "\\T(" + Num(base) + "){%B4%B2%B3}"};
        }
        if (lower) {
            return {4, "\\T(" + Num(base + 1) + "){%B4%B2}"};
        }
        return upper ? Form{4, "\\T(" + Num(base + 2) + "){%B4%B3}"} : Form{};
    }
    case 23: {  // limits
        const int32_t base = sumStyle ? 27 : 21;
        if (lower && upper) {
            return {3, "\\T(" + Num(base) + "){%B1%B2%B3}"};
        }
        if (upper) {
            return {3, "\\T(" + Num(base + 2) + "){%B1%B3}"};
        }
        return lower ? Form{3, "\\T(" + Num(base + 1) + "){%B1%B2}"} : Form{};
    }
    case 24:
    case 25: {  // braces and brackets above or below
        const bool top = (v & 1) != 0;
        const int32_t stretchy = (selector == 24 ? 15 : 17) + (top ? 0 : 1);
        return {3, "\\T(" + Num(top ? 3 : 4) + "){%B1%B2\\V%A3(" + Num(stretchy) + ")}"};
    }
    case 26:  // long division
        return (v & 1) != 0 ? Form{2, "\\T(14){%B1%B2\\V(32)}"} : Form{2, "\\T(13){%B1\\V(32)}"};
    case 27: return {2, (v & 1) != 0 ? "\\T(19){%B1}" : "\\T(16){%B1}"};
    case 28: return {2, (v & 1) != 0 ? "\\T(20){%B2}" : "\\T(17){%B2}"};
    case 29: return {2, (v & 1) != 0 ? "\\T(18){%B1%B2}" : "\\T(15){%B1%B2}"};
    case 30:  // bra-ket
        switch (v & 3) {
        case 3: return {5, "\\T(0,0){\\B{\\T(5){%B1%B2\\V%A4(22)}}\\V%A3(9)\\V%A5(10)}"};
        case 1: return {4, "\\T(0,0){%B1\\V%A3(9)\\V%A4(22)}"};
        case 2: return {4, "\\T(0,0){%B2\\V%A3(22)\\V%A4(10)}"};
        default: return {};
        }
    case 31: {  // vector arrows, and harpoons (0x08) pointing one way
        const bool under = (v & 0x04) != 0;
        int32_t code = Direction(v, 0x01, 0x02);
        if ((v & 0x08) != 0) {
            if (code == 31) {
                return {};
            }
            code = code == 29 ? (under ? 52 : 51) : (under ? 54 : 53);
        }
        return {2, "\\T(" + Num(under ? 43 : 44) + "){%B1\\V%A2(" + Num(code) + ")}"};
    }
    case 32: return {2, "\\T(46){%B1\\V%A2(41)}"};  // tilde
    case 33: return {2, "\\T(46){%B1\\V%A2(42)}"};  // hat
    case 34: return {2, "\\T(46){%B1\\V%A2(19)}"};
    case 35: return {2, "\\T(46){%B1\\V%A2(17)}"};
    case 36: {  // strike-through
        const int32_t n = (v & 1) != 0 ? 23 : (v & 6) == 6 ? 37 : (v & 2) != 0 ? 21 : (v & 4) != 0 ? 36 : -1;
        return n < 0 ? Form{} : Form{1, "\\T(56){%B1\\V(" + Num(n) + ")}"};
    }
    case 37: {  // box
        int32_t k = -1;
        switch (v & 0x1E) {
        case 0x1E: k = 0; break;
        case 0x0A: k = 1; break;
        case 0x0C: k = 2; break;
        case 0x12: k = 3; break;
        case 0x14: k = 4; break;
        default: break;
        }
        return k < 0 ? Form{} : Form{1, "\\T(57){%B1\\V(38," + Num(k) + ")}"};
    }
    default: return {};
    }
}

}  // namespace

int mtef_read_template_v5(MtefV5Reader& reader, mystring& out, int32_t selector, int32_t variation, bool& ended) {
    ended = false;
    bool expanding = false;
    const Form form = SelectorForm(selector, variation, expanding);
    if (form.text.empty()) {
        return 0;  // refused: the template's records are read and dropped by the caller
    }
    mystring records[kMaxV5Records];
    const int read = mtef_read_template_records(reader, records, form.records, ended);
    if (read <= 0) {
        return read;  // a failure, or fewer records than the template needs: it is left out
    }
    mystring text;
    size_t length = form.text.size() + 64;
    for (int i = 0; i < form.records; ++i) {
        length += records[i].GetLength();
    }
    qxf_reserve(text, length);
    qxf_render_template(form.text.c_str(), records, form.records, expanding, text);
    qxf_reserve(out, text.GetLength());
    out.Append(text);
    return 1;
}
