/*
 * Holds the fixed tables that tie a spacing value to its page, row, control ids, check and
 * preview, together with the text and layout rules that go with them. The tables are constexpr, so
 * the lookups return spans, pointers and references into them that stay valid for the whole run. A
 * page leads to its field ids through SpacingFieldOrder, and a spacing index leads to its row
 * through FindSpacingRow. The tables lean on each other and on the page enum, so a new row can
 * also need a place in a field order and a higher preview count.
 */
#include "ui/dialogs/spacing_rows.h"

#include <charconv>

namespace {

// Sorted by spacing index, with gaps: 38, 52 to 54, 121, 123, 133, 134 and 140 to 143 have no row,
// so position and index differ (index 39 stands at position 38). The control ids follow from the
// row number and repeat from page to page: row 1 is 1020 and 1032, row 2 is 1027 and 1033. An id
// therefore names a row only together with its page. Rows 13 and 14 of the export page reuse the
// ids of rows 8 and 9, because numbers 7 to 12 there belong to the Baseline Location pictures.
constexpr SpacingRow kRows[] = {
    {0, kSpacingFence, 1, 1020, 1032, false, SpacingCheck::kNone, 0, 0, 244},
    {1, kSpacingFence, 2, 1027, 1033, false, SpacingCheck::kRange, 0, 0, 245},
    {2, kSpacingFence, 4, 1029, 1035, false, SpacingCheck::kRange, 0, 0, 288},
    {3, kSpacingFence, 5, 1030, 1036, false, SpacingCheck::kRange, 0, 0, 287},
    {4, kSpacingFract, 1, 1020, 1032, false, SpacingCheck::kRange, 0, 0, 251},
    {5, kSpacingFract, 2, 1027, 1033, false, SpacingCheck::kRange, 0, 0, 252},
    {6, kSpacingFract, 3, 1028, 1034, false, SpacingCheck::kRange, 0, 0, 253},
    {7, kSpacingFract, 4, 1029, 1035, false, SpacingCheck::kRange, 0, 0, 254},
    {8, kSpacingFract, 5, 1030, 1036, false, SpacingCheck::kRange, 0, 0, 255},
    {9, kSpacingFract, 7, 1037, 1039, false, SpacingCheck::kRange, 0, 0, 289},
    {10, kSpacingLimit, 1, 1020, 1032, false, SpacingCheck::kRange, 0, 0, 256},
    {11, kSpacingLimit, 2, 1027, 1033, false, SpacingCheck::kRange, 0, 0, 257},
    {12, kSpacingLimit, 3, 1028, 1034, false, SpacingCheck::kRange, 0, 0, 258},
    {13, kSpacingScript, 1, 1020, 1032, false, SpacingCheck::kRange, 0, 0, 259},
    {14, kSpacingScript, 2, 1027, 1033, false, SpacingCheck::kRange, 0, 0, 260},
    {15, kSpacingScript, 3, 1028, 1034, false, SpacingCheck::kRange, 0, 0, 1502},
    {16, kSpacingScript, 4, 1029, 1035, false, SpacingCheck::kRange, 0, 0, 1498},
    {17, kSpacingMatrix, 1, 1020, 1032, false, SpacingCheck::kRange, 0, 0, 261},
    {18, kSpacingMatrix, 3, 1028, 1034, false, SpacingCheck::kRange, 0, 0, 262},
    {19, kSpacingMatrix, 4, 1029, 1035, false, SpacingCheck::kRange, 0, 0, 290},
    {20, kSpacingMatrix, 5, 1030, 1036, false, SpacingCheck::kRange, 0, 0, 291},
    {21, kSpacingMatrix, 6, 1031, 1047, false, SpacingCheck::kRange, 0, 0, 292},
    {22, kSpacingRoot, 1, 1020, 1032, false, SpacingCheck::kRange, 0, 0, 263},
    {23, kSpacingRoot, 2, 1027, 1033, false, SpacingCheck::kRange, 0, 0, 264},
    {24, kSpacingRoot, 4, 1029, 1035, false, SpacingCheck::kRange, 0, 0, 266},
    {25, kSpacingRoot, 3, 1028, 1034, false, SpacingCheck::kRange, 0, 0, 267},
    {26, kSpacingRoot, 6, 1031, 1047, false, SpacingCheck::kRange, 0, 0, 268},
    {27, kSpacingRoot, 7, 1037, 1039, false, SpacingCheck::kRange, 0, 0, 286},
    {28, kSpacingRoot, 8, 1038, 1040, false, SpacingCheck::kRange, 0, 0, 269},
    {29, kSpacingRoot, 9, 1021, 1041, false, SpacingCheck::kRange, 0, 0, 265},
    {30, kSpacingSum, 1, 1020, 1032, false, SpacingCheck::kRange, 0, 0, 270},
    {31, kSpacingSum, 2, 1027, 1033, false, SpacingCheck::kRange, 0, 0, 271},
    {32, kSpacingSum, 3, 1028, 1034, false, SpacingCheck::kRange, 0, 0, 272},
    {33, kSpacingOver, 1, 1020, 1032, false, SpacingCheck::kRange, 0, 0, 280},
    {34, kSpacingOver, 2, 1027, 1033, false, SpacingCheck::kRange, 0, 0, 281},
    {35, kSpacingOver, 3, 1028, 1034, false, SpacingCheck::kRange, 0, 0, 282},
    {36, kSpacingOver, 4, 1029, 1035, false, SpacingCheck::kRange, 0, 0, 283},
    {37, kSpacingAccent, 1, 1020, 1032, false, SpacingCheck::kRange, 0, 0, 273},
    {39, kSpacingAccent, 3, 1028, 1034, false, SpacingCheck::kRange, 0, 0, 274},
    {40, kSpacingAccent, 2, 1027, 1033, false, SpacingCheck::kRange, 0, 0, 275},
    {41, kSpacingBox, 1, 1020, 1032, false, SpacingCheck::kRange, 0, 0, 295},
    {42, kSpacingBox, 2, 1027, 1033, false, SpacingCheck::kRange, 0, 0, 296},
    {43, kSpacingBox, 3, 1028, 1034, false, SpacingCheck::kRange, 0, 0, 297},
    {44, kSpacingBox, 4, 1029, 1035, false, SpacingCheck::kRange, 0, 0, 298},
    {45, kSpacingBox, 5, 1030, 1036, false, SpacingCheck::kRange, 0, 0, 299},
    {46, kSpacingNot, 1, 1020, 1032, false, SpacingCheck::kRange, 0, 0, 293},
    {47, kSpacingNot, 4, 1029, 1035, false, SpacingCheck::kRange, 0, 0, 294},
    {48, kSpacingArrow, 1, 1020, 1032, false, SpacingCheck::kRange, 0, 0, 276},
    {49, kSpacingArrow, 3, 1028, 1034, false, SpacingCheck::kRange, 0, 0, 277},
    {50, kSpacingArrow, 8, 1038, 1040, false, SpacingCheck::kRange, 0, 0, 278},
    {51, kSpacingArrow, 9, 1021, 1041, false, SpacingCheck::kRange, 0, 0, 279},
    {55, kSpacingText, 1, 1020, 1032, false, SpacingCheck::kRange, 0, 0, 284},
    {56, kSpacingText, 2, 1027, 1033, false, SpacingCheck::kRange, 0, 0, 285},
    {57, kSpacingBounding, 1, 1020, 1032, false, SpacingCheck::kRange, 0, 0, 1467},
    {58, kSpacingBounding, 2, 1027, 1033, false, SpacingCheck::kRange, 0, 0, 1468},
    {59, kSpacingBounding, 3, 1028, 1034, false, SpacingCheck::kRange, 0, 0, 1469},
    {60, kSpacingBounding, 4, 1029, 1035, false, SpacingCheck::kRange, 0, 0, 1470},
    {61, kSpacingFence, 3, 1028, 1034, false, SpacingCheck::kRange, 0, 0, 1500},
    {62, kSpacingScript, 5, 1030, 1036, false, SpacingCheck::kRange, 0, 0, 1501},
    {63, kSpacingScript, 6, 1031, 1047, false, SpacingCheck::kRange, 0, 0, 1499},
    {64, kSpacingArrow, 10, 1022, 1139, false, SpacingCheck::kRange, 0, 0, 1497},
    {65, kSpacingText, 3, 1028, 1034, false, SpacingCheck::kRange, 0, 0, 1646},
    {66, kSpacingText, 4, 1029, 1035, false, SpacingCheck::kRange, 0, 0, 1647},
    {67, kSpacingEnlarging, 1, 1020, 1032, false, SpacingCheck::kRange, 0, 0, 1651},
    {68, kSpacingEnlarging, 2, 1027, 1033, false, SpacingCheck::kRange, 0, 0, 1652},
    {69, kSpacingEnlarging, 3, 1028, 1034, false, SpacingCheck::kRange, 0, 0, 1653},
    {70, kSpacingArrow, 4, 1029, 1035, false, SpacingCheck::kRange, 0, 0, 1631},
    {71, kSpacingOver, 5, 1030, 1036, false, SpacingCheck::kRange, 0, 0, 1635},
    {72, kSpacingArrow, 5, 1030, 1036, false, SpacingCheck::kRange, 0, 0, 1632},
    {73, kSpacingOver, 6, 1031, 1047, false, SpacingCheck::kRange, 0, 0, 1636},
    {74, kSpacingRoot2, 1, 1020, 1032, false, SpacingCheck::kRange, 0, 0, 1616},
    {75, kSpacingRoot, 10, 1022, 1139, false, SpacingCheck::kRange, 0, 0, 1615},
    {76, kSpacingRoot2, 4, 1029, 1035, false, SpacingCheck::kRange, 0, 0, 1619},
    {77, kSpacingRoot2, 5, 1030, 1036, false, SpacingCheck::kRange, 0, 0, 1620},
    {78, kSpacingRoot2, 6, 1031, 1047, false, SpacingCheck::kRange, 0, 0, 1621},
    {79, kSpacingRoot2, 7, 1037, 1039, false, SpacingCheck::kRange, 0, 0, 1622},
    {80, kSpacingRoot2, 8, 1038, 1040, false, SpacingCheck::kRange, 0, 0, 1623},
    {81, kSpacingRoot2, 9, 1021, 1041, false, SpacingCheck::kRange, 0, 0, 1624},
    {82, kSpacingRoot2, 10, 1022, 1139, false, SpacingCheck::kRange, 0, 0, 1625},
    {83, kSpacingFence, 6, 1031, 1047, false, SpacingCheck::kRange, 0, 0, 1600},
    {84, kSpacingFence, 7, 1037, 1039, false, SpacingCheck::kRange, 0, 0, 1601},
    {85, kSpacingRoot2, 2, 1027, 1033, false, SpacingCheck::kRange, 0, 0, 1617},
    {86, kSpacingArrow, 6, 1031, 1047, false, SpacingCheck::kRange, 0, 0, 1633},
    {87, kSpacingScript2, 1, 1020, 1032, false, SpacingCheck::kRange, 0, 0, 1606},
    {88, kSpacingScript2, 2, 1027, 1033, false, SpacingCheck::kRange, 0, 0, 1607},
    {89, kSpacingScript2, 3, 1028, 1034, false, SpacingCheck::kRange, 0, 0, 1608},
    {90, kSpacingScript2, 4, 1029, 1035, false, SpacingCheck::kRange, 0, 0, 1609},
    {91, kSpacingScript2, 8, 1038, 1040, false, SpacingCheck::kRange, 0, 0, 1613},
    {92, kSpacingSum, 7, 1037, 1039, false, SpacingCheck::kRange, 0, 0, 1629},
    {93, kSpacingMatrix, 2, 1027, 1033, false, SpacingCheck::kRange, 0, 0, 1630},
    {94, kSpacingRoot2, 3, 1028, 1034, true, SpacingCheck::kClamp, 0, 100, 1618},
    {95, kSpacingFract, 6, 1031, 1047, false, SpacingCheck::kRange, 0, 0, 1603},
    {96, kSpacingText, 6, 1031, 1047, true, SpacingCheck::kClamp, 0, 100, 1649},
    {97, kSpacingText, 7, 1037, 1039, true, SpacingCheck::kClamp, 0, 50, 1650},
    {98, kSpacingText, 5, 1030, 1036, true, SpacingCheck::kClamp, 0, 50, 1648},
    {99, kSpacingFence, 8, 1038, 1040, true, SpacingCheck::kClamp, 0, 100, 1602},
    {100, kSpacingAccent, 4, 1029, 1035, false, SpacingCheck::kRange, 0, 0, 1639},
    {101, kSpacingAccent, 5, 1030, 1036, false, SpacingCheck::kRange, 0, 0, 1640},
    {102, kSpacingAccent, 6, 1031, 1047, false, SpacingCheck::kRange, 0, 0, 1641},
    {103, kSpacingScript, 7, 1037, 1039, false, SpacingCheck::kRange, 0, 0, 1604},
    {104, kSpacingScript, 8, 1038, 1040, false, SpacingCheck::kRange, 0, 0, 1605},
    {105, kSpacingOver, 7, 1037, 1039, false, SpacingCheck::kRange, 0, 0, 1637},
    {106, kSpacingOver, 8, 1038, 1040, false, SpacingCheck::kRange, 0, 0, 1638},
    {107, kSpacingArrow, 7, 1037, 1039, false, SpacingCheck::kRange, 0, 0, 1634},
    {108, kSpacingAccent, 7, 1037, 1039, false, SpacingCheck::kRange, 0, 0, 1642},
    {109, kSpacingAccent, 10, 1022, 1139, false, SpacingCheck::kRange, 0, 0, 1645},
    {110, kSpacingAccent, 8, 1038, 1040, false, SpacingCheck::kRange, 0, 0, 1643},
    {111, kSpacingAccent, 9, 1021, 1041, true, SpacingCheck::kRange, 0, 0, 1644},
    {112, kSpacingBounding, 5, 1030, 1036, true, SpacingCheck::kClamp, 0, 100, 1654},
    {113, kSpacingSum, 5, 1030, 1036, false, SpacingCheck::kRange, 0, 0, 1627},
    {114, kSpacingSum, 6, 1031, 1047, true, SpacingCheck::kClamp, 50, 200, 1628},
    {115, kSpacingScript2, 6, 1031, 1047, false, SpacingCheck::kRange, 0, 0, 1611},
    {116, kSpacingScript2, 7, 1037, 1039, false, SpacingCheck::kRange, 0, 0, 1612},
    {117, kSpacingBounding, 13, 1038, 1040, false, SpacingCheck::kWidth, 0, 0, 1471},
    {118, kSpacingScript2, 5, 1030, 1036, false, SpacingCheck::kRange, 0, 0, 1610},
    {119, kSpacingSum, 4, 1029, 1035, false, SpacingCheck::kRange, 0, 0, 1626},
    {120, kSpacingRoot, 5, 1030, 1036, false, SpacingCheck::kRange, 0, 0, 1614},
    {122, kSpacingBounding, 6, 1031, 1047, false, SpacingCheck::kRange, 0, 0, 1655},
    {124, kSpacingOver, 9, 1021, 1041, false, SpacingCheck::kRange, 0, 0, 1677},
    {125, kSpacingOver, 10, 1022, 1139, false, SpacingCheck::kRange, 0, 0, 1678},
    {126, kSpacingFract, 8, 1038, 1040, false, SpacingCheck::kRange, 0, 0, 1673},
    {127, kSpacingFract, 9, 1021, 1041, false, SpacingCheck::kRange, 0, 0, 1674},
    {128, kSpacingText, 8, 1038, 1040, false, SpacingCheck::kRange, 0, 0, 1679},
    {129, kSpacingSum, 8, 1038, 1040, false, SpacingCheck::kRange, 0, 0, 1680},
    {130, kSpacingBounding, 14, 1021, 1041, false, SpacingCheck::kRange, 0, 0, 1681},
    {131, kSpacingNot, 2, 1027, 1033, false, SpacingCheck::kRange, 0, 0, 1682},
    {132, kSpacingNot, 3, 1028, 1034, false, SpacingCheck::kRange, 0, 0, 1683},
    {135, kSpacingBox, 9, 1021, 1041, false, SpacingCheck::kRange, 0, 0, 1684},
    {136, kSpacingBox, 10, 1022, 1139, false, SpacingCheck::kRange, 0, 0, 1685},
    {137, kSpacingBox, 6, 1031, 1047, false, SpacingCheck::kRange, 0, 0, 1687},
    {138, kSpacingBox, 7, 1037, 1039, false, SpacingCheck::kRange, 0, 0, 1686},
    {139, kSpacingBox, 8, 1038, 1040, false, SpacingCheck::kRange, 0, 0, 1688},
    {144, kSpacingArrow, 2, 1027, 1033, false, SpacingCheck::kRange, 0, 0, 1690},
};

// The field ids of rows 1 to 10 in row order. The ids themselves do not rise steadily (row 8 is
// 1038, row 9 is 1021), so sorting by id would put the rows in the wrong order.
constexpr int16_t kDefaultOrder[] = {1020, 1027, 1028, 1029, 1030, 1031, 1037, 1038, 1021, 1022};
// In row numbers this is 1, 2, 3, 4, 8, 5, 6, 7: row 8 is shown right after row 4.
constexpr int16_t kSumOrder[] = {1020, 1027, 1028, 1029, 1038, 1030, 1031, 1037};
// In row numbers this is 1, 2, 3, 5, 6, 7, 8, 4, 9, 10: row 4 moves down to sit between rows 8 and
// 9.
constexpr int16_t kOverOrder[] = {1020, 1027, 1028, 1030, 1031, 1037, 1038, 1029, 1021, 1022};
// The same sequence as kSumOrder, held apart, so a change to one page's order does not reach the
// other.
constexpr int16_t kTextOrder[] = {1020, 1027, 1028, 1029, 1038, 1030, 1031, 1037};
// In row numbers this is 1, 2, 3, 4, 13, the Baseline Location list, 5, 6, 14. The list's id,
// 1039, is the unit list of row 7 on other pages; the export page has no row 7, so the two do not
// clash.
constexpr int16_t kBoundingOrder[] = {1020, 1027, 1028, 1029, 1038, kBaselineListId, 1030, 1031, 1021};

// Indexed by SpacingPageKind, so the entries must keep the order of the enum. An entry too many
// fails to compile, but a missing one would only leave a zero entry with null strings at the end.
// The last number counts pictures, not fields: the export page's 14 are its eight rows plus the
// six Baseline Location cards.
constexpr SpacingPageText kPages[kSpacingPageCount] = {
    {"CPageFence", 245, "Fences and Vertical Bars", 8},
    {"CPageFract", 254, "Fractions and Divisions", 9},
    {"CPageLimit", 255, "Limit and Large Operators", 3},
    {"CPageScript", 256, "Super / Subscript to Character", 8},
    {"CPageScript2", 1256, "Super / Subscript to Template", 9},
    {"CPageRoot", 244, "Radical Shape", 10},
    {"CPageRoot2", 1244, "Radical Shape 2", 10},
    {"CPageSum", 246, "Sum, Integral, and Large Operators", 8},
    {"CPageMatrix", 247, "Matrix", 6},
    {"CPageArrow", 248, "Vector and Long Arrows", 10},
    {"CPageOver", 249, "Over / Under templates", 10},
    {"CPageBox", 250, "Framed and Circled Boxes", 10},
    {"CPageNot", 251, "Negates", 4},
    {"CPageAccent", 252, "Accents", 10},
    {"CPageText", 253, "Line Spacing and Box Property", 8},
    {"CPageEnlarging", 1253, "Enlarging Fence and Integral", 3},
    {"CPageBounding", 1466, "Export - Margin and Others", 14},
    {"CPageTeXRule", 1579, "Customizing TeX Spacing Rule", 11},
};

}  // namespace

// The position of an entry is part of the saved value, since index 121 holds the position + 1:
// "Last line's baseline" is entry 2 and is stored as 3. Reordering the texts would change what
// existing equations mean. The header's extern declaration gives this const array external
// linkage, which is why it stands outside the unnamed namespace.
const char* const kBaselineChoices[6] = {"First line's baseline", "Center line's baseline", "Last line's baseline",
                                         "Bottom of equation",    "Top of equation",        "Baseline Displacement value"};

// Code that walks the rows should read each row's check and not infer it from percentOnly: index
// 111 offers only percent but is range-checked, while the other percent-only rows are clamped, for
// example index 114 to 50 to 200.
std::span<const SpacingRow> SpacingRows() { return kRows; }

// Searches by the stored index because the gaps in the table rule out direct subscripting. The
// result points into the static table, so the caller neither frees it nor needs to copy it.
const SpacingRow* FindSpacingRow(uint32_t index) {
    for (const SpacingRow& row : kRows) {
        // The 8-bit index is widened for the comparison and the argument is not narrowed, so 300
        // matches nothing instead of wrapping round to 44.
        if (row.index == index) {
            return &row;
        }
    }
    // Reached for the gaps, for anything above 144 and for 121, which a caller has to handle
    // through the Baseline Location list.
    return nullptr;
}

// Gives ids, not rows, and may name more fields than the page has: the Limit page has rows 1 to 3
// but gets all ten default ids. A caller has to pass over ids that have no row on its page.
std::span<const int16_t> SpacingFieldOrder(SpacingPageKind page) {
    switch (page) {
        case kSpacingSum:
            return kSumOrder;
        case kSpacingOver:
            return kOverOrder;
        case kSpacingText:
            return kTextOrder;
        case kSpacingBounding:
            return kBoundingOrder;
        // The TeX rule page has no entry in the row table, so it gets an empty order, as does the
        // end marker of the enum.
        case kSpacingTeXRule:
        case kSpacingPageCount:
            return {};
        // Pages whose fields simply run in row order land here, so a new page needs a case only if
        // its order differs.
        default:
            return kDefaultOrder;
    }
}

const SpacingPageText& GetSpacingPageText(SpacingPageKind page) {
    // A reference must refer to something, so a value at or past the end marker yields the Fence
    // entry instead of reading beyond the array.
    return kPages[page < kSpacingPageCount ? page : kSpacingFence];
}

void TrimTrailingZeros(std::string& text) {
    // Without a point the zeros are part of the whole number; this test keeps "100" from shrinking
    // to "1". A text such as ".500" is also left alone.
    const size_t point = text.rfind('.');
    if (point == std::string::npos || point == 0) {
        return;
    }
    // The point itself stops the loop, so zeros before it survive: "100.000" becomes "100." and
    // not "1".
    while (!text.empty() && text.back() == '0') {
        text.pop_back();
    }
    // Drops the point once no decimals are left, "100." to "100"; "12.5" ends in a digit and is
    // already finished.
    if (!text.empty() && text.back() == '.') {
        text.pop_back();
    }
}

// Rounds to three decimals first and shortens afterwards: 2.5 gives "2.500" and then "2.5", while
// one third gives "0.333". The decimal sign is a point under any locale, which TrimTrailingZeros
// relies on to find it.
std::string FormatValueText(float value) {
    // "%.3f" in the C locale, whatever the user's.
    char buffer[64];
    // The 64 characters are enough for any float: the largest has 39 digits before the point, and
    // a sign, the point and three decimals bring that to 44.
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value), std::chars_format::fixed, 3);
    // After a failed conversion the buffer's contents are unspecified, so the text is then built
    // from an empty range and not from result.ptr.
    std::string text(buffer, result.ec == std::errc() ? result.ptr : buffer);
    // Makes sure a field never receives an empty text.
    if (text.empty()) {
        text = "0";
    }
    TrimTrailingZeros(text);
    return text;
}

// Adds rows until the tabs are wide enough. With a client width of 400 and 18 pages, one row gives
// 395 / 18 = 21, which is below 34; two rows give 395 / 9 = 43, so the result is 2 rows of width
// 43. All divisions drop the remainder.
SpacingTabLayout ComputeSpacingTabLayout(int clientWidth, int pageCount) {
    // Must come before the divisions below, which would divide by zero when there are no pages.
    if (pageCount <= 0) {
        return {1, clientWidth - 5};
    }
    int rows = 1;
    int width = (clientWidth - 5) / (pageCount / rows);
    // Keeping rows at or below pageCount means pageCount / rows is at least 1, so the division
    // stays valid and the loop ends. The limit wins over the minimum width: in a client narrower
    // than 39 the loop stops at one tab per row with the width still under 34.
    while (width < 34 && rows < pageCount) {
        ++rows;
        width = (clientWidth - 5) / (pageCount / rows);
    }
    return {rows, width};
}
