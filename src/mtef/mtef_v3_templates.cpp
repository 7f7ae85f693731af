// The 49 template selectors of MTEF 3 as one table. Each selector names the variation bits it tests; for each
// variation the number of records it reads (slots first, then the characters the template draws with) and the
// text it writes, or none when the variation is refused. In the texts "%Bn" is record n in a slot the template
// reads as a box, "%Xn" record n as it stands (a delimiter), "%Snc" the integral sign made from the last record
// with count n and contour c, and "%L" a large operator with the last record's attribute list.
#include <cstring>

#include "mtef/mtef_qxf.h"
#include "mtef/mtef_records.h"
#include "mtef/mtef_v3.h"

namespace {

constexpr int kMaxV3Records = 6;

struct SelectorForm {
    uint8_t mask;
    uint8_t records[8];
    const char* text[8];
};

// The delimiters are the selector's own, as the MathType reader makes them; the delimiter characters' records give
// their attributes only.
#define QX_FENCE_FORM(l, r)                                                                                    \
    { 3, {3, 2, 2, 1}, { "\\T(0,0){%B1\\V%A2(" l ")\\V%A3(" r ")}", "\\T(1,0){%B1\\V%A2(" l ")}",             \
                         "\\T(2,0){%B1\\V%A2(" r ")}", nullptr } }
// Floors, ceilings and the mixed bracket pairs have no variation: both delimiters around the slot, whatever the
// variation holds.
#define QX_BOTH_FENCE_FORM(l, r) { 0, {3}, { "\\T(0,0){%B1\\V%A2(" l ")\\V%A3(" r ")}" } }
#define QX_LIMIT_OP_FORM(id)                                                                                   \
    { 3, {4, 4, 4, 4}, { "\\T(38){%B1%B2%L(" id ",1)}", "\\T(39){%B1%B2%B3%L(" id ",1)}",                     \
                         "\\T(35){%B1%L(" id ",1)}", nullptr } }
#define QX_INDEX_OP_FORM(id) { 1, {4, 4}, { "\\T(36){%B1%B2%L(" id ",1)}", "\\T(37){%B1%B2%B3%L(" id ",1)}" } }
// Text over the arrow (slot 1) or under it (slot 2), then the arrow's character.
#define QX_ARROW_FORM(code) { 1, {3, 3}, { "\\T(42){%B1\\V%A3(" code ")}", "\\T(41){%B2\\V%A3(" code ")}" } }

constexpr SelectorForm kForms[49] = {
    QX_FENCE_FORM("9", "10"),   // 0 angle brackets
    QX_FENCE_FORM("3", "4"),    // 1 parentheses
    QX_FENCE_FORM("7", "8"),    // 2 braces
    QX_FENCE_FORM("5", "6"),    // 3 brackets
    QX_FENCE_FORM("22", "22"),  // 4 bars
    QX_FENCE_FORM("24", "24"),  // 5 double bars
    QX_BOTH_FENCE_FORM("11", "12"),  // 6 floor
    QX_BOTH_FENCE_FORM("13", "14"),  // 7 ceiling
    QX_BOTH_FENCE_FORM("5", "5"),    // 8 to 12: the mixed bracket pairs
    QX_BOTH_FENCE_FORM("6", "6"),
    QX_BOTH_FENCE_FORM("6", "5"),
    QX_BOTH_FENCE_FORM("5", "4"),
    QX_BOTH_FENCE_FORM("3", "6"),
    {1, {2, 2}, {"\\T(11,0){%B1\\V(0)}", "\\T(12,0){%B1%B2\\V(0)}"}},  // 13 root
    {1, {2, 2}, {"\\T(6){%B2%B1\\V(23)}", "\\T(7){%B2%B1\\V(23)}"}},   // 14 fraction: the second slot first
    {3, {2, 2, 2, 2}, {"\\T(17){%B2}", "\\T(16){%B1}", "\\T(15){%B1%B2}", nullptr}},  // 15 scripts
    {1, {1, 1}, {"\\T(45){%B1\\V(23)}", "\\T(45){%B1\\V(25)}"}},  // 16 bar under
    {1, {1, 1}, {"\\T(46){%B1\\V(23)}", "\\T(46){%B1\\V(25)}"}},  // 17 bar over
    QX_ARROW_FORM("29"),  // 18 to 20: arrows with text over or under them, left, right and both ways
    QX_ARROW_FORM("30"),
    QX_ARROW_FORM("31"),
    {7, {4, 4, 4, 4, 4, 4, 4, 4},  // 21 single integrals
     {"\\T(30){%B1%S10}", "\\T(31){%B1%B2%S10}", "\\T(32){%B1%B2%B3%S10}", "\\T(30){%B1%S11}",
      "\\T(31){%B1%B2%S11}", nullptr, nullptr, nullptr}},
    {3, {5, 5, 5, 5},  // 22 double integrals
     {"\\T(30){%B1%S20}", "\\T(31){%B1%B2%S20}", "\\T(30){%B1%S21}", "\\T(31){%B1%B2%S21}"}},
    {3, {6, 6, 6, 6},  // 23 triple integrals
     {"\\T(30){%B1%S30}", "\\T(31){%B1%B2%S30}", "\\T(30){%B1%S31}", "\\T(31){%B1%B2%S31}"}},
    {3, {4, 4, 4, 4},  // 24 single integrals with limits under and over
     {"\\T(34){%B1%B2%B3%S10}", "\\T(33){%B1%B2%S10}", "\\T(33){%B1%B2%S11}", nullptr}},
    {1, {5, 5}, {"\\T(33){%B1%B2%S21}", "\\T(33){%B1%B2%S20}"}},  // 25 double, limit under
    {1, {6, 6}, {"\\T(33){%B1%B2%S31}", "\\T(33){%B1%B2%S30}"}},  // 26 triple, limit under
    {0, {3}, {"\\T(3){%B1%B2\\V%A3(15)}"}},  // 27 brace above
    {0, {3}, {"\\T(4){%B1%B2\\V%A3(16)}"}},  // 28 brace below
    QX_LIMIT_OP_FORM("450"),  // 29 sum
    QX_INDEX_OP_FORM("450"),  // 30
    QX_LIMIT_OP_FORM("389"),  // 31 product
    QX_INDEX_OP_FORM("389"),  // 32
    QX_LIMIT_OP_FORM("145"),  // 33 coproduct
    QX_INDEX_OP_FORM("145"),  // 34
    QX_LIMIT_OP_FORM("86"),   // 35 union
    QX_INDEX_OP_FORM("86"),   // 36
    QX_LIMIT_OP_FORM("84"),   // 37 intersection
    QX_INDEX_OP_FORM("84"),   // 38
    {3, {3, 3, 3, 3}, {"\\T(23){%B1%B3}", "\\T(22){%B1%B2}", "\\T(21){%B1%B2%B3}", nullptr}},  // 39 limits
    {1, {2, 2}, {"\\T(14){%B1%B2\\V(32)}", "\\T(13){%B1\\V(32)}"}},  // 40 long division
    {3, {2, 2, 2, 2},  // 41 slashed fractions
     {"\\T(8){%B1%B2\\V(21)}", "\\T(10){%B1%B2\\V(21)}", "\\T(9){%B1%B2\\V(21)}", nullptr}},
    {3, {4, 4, 4, 4}, {"\\T(26){%B4%B3}", "\\T(25){%B4%B2}", "\\T(24){%B4%B2%B3}", nullptr}},  // 42 operators
    {3, {4, 4, 4, 4}, {"\\T(29){%B4%B3}", "\\T(28){%B4%B2}", "\\T(27){%B4%B2%B3}", nullptr}},  // 43
    {3, {2, 2, 2, 2}, {"\\T(20){%B2}", "\\T(19){%B1}", "\\T(18){%B1%B2}", nullptr}},  // 44 left scripts
    {3, {5, 4, 4, 4},  // 45 bra-ket
     {"\\T(0,0){\\B{\\T(5){%B1%B2\\V%A4(22)}}\\V%A3(9)\\V%A5(10)}", "\\T(0,0){%B1\\V%A3(9)\\V%A4(22)}",
      "\\T(0,0){%B2\\V%A3(22)\\V%A4(10)}", "\\T(0,0){%B2\\V%A3(22)\\V%A4(10)}"}},
    {3, {1, 1, 1, 1}, {"\\T(43){%B1\\V(29)}", "\\T(43){%B1\\V(30)}", "\\T(43){%B1\\V(31)}", nullptr}},  // 46
    {3, {1, 1, 1, 1}, {"\\T(44){%B1\\V(29)}", "\\T(44){%B1\\V(30)}", "\\T(44){%B1\\V(31)}", nullptr}},  // 47
    {0, {1}, {"\\T(46){%B1\\V(19)}"}},  // 48 arc
};

#undef QX_FENCE_FORM
#undef QX_BOTH_FENCE_FORM
#undef QX_LIMIT_OP_FORM
#undef QX_INDEX_OP_FORM
#undef QX_ARROW_FORM

}  // namespace

int mtef_read_template_v3(MtefV3Reader& reader, mystring& out, int32_t selector, int32_t variation,
                          uint8_t templateOptions, bool& ended) {
    ended = false;
    if (selector < 0 || selector >= static_cast<int32_t>(std::size(kForms))) {
        return 0;
    }
    const SelectorForm& form = kForms[selector];
    const uint32_t index = static_cast<uint32_t>(variation) & form.mask;
    const int count = form.records[index];
    mystring records[kMaxV3Records];
    const int read = mtef_read_template_records(reader, records, count, ended);
    if (read <= 0) {
        return read;  // a failure, or fewer records than the template needs: it is left out
    }
    if (form.text[index] == nullptr) {
        return 0;
    }
    mystring text;
    size_t length = std::strlen(form.text[index]) + 64;
    for (int i = 0; i < count; ++i) {
        length += records[i].GetLength();
    }
    qxf_reserve(text, length);
    qxf_render_template(form.text[index], records, count, (templateOptions & 1) != 0, text);
    qxf_reserve(out, text.GetLength());
    out.Append(text);
    return 1;
}
