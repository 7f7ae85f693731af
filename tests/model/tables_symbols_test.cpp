// The symbol table, its designs, character classes, gaps, script weights, function names and the other
// program-wide tables.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "model/ceqn_table.h"
#include "model/symbol_codes.h"

namespace {

// Compares the text with strcmp, not the pointers, so a table name matches an equal literal stored
// elsewhere. The match is exact and case-sensitive, an empty list gives false, and name must not
// be null.
bool IsOneOf(const char* name, std::initializer_list<const char*> names) {
    for (const char* n : names) {
        if (std::strcmp(name, n) == 0) {
            return true;
        }
    }
    return false;
}

// Walks the ids from 0 up to kSymbolCount and demands that the row found under an id carries that
// same id, so a row inserted or dropped in the middle shows up from that point on.
TEST(SymbolTable, RowsAreNumberedByIdAndNamesAreUnique) {
    std::set<std::string> names;
    for (uint32_t id = 0; id < ceqn_table::kSymbolCount; ++id) {
        const ceqn_symbol& row = ceqn_table::GetSymbol(id);
        EXPECT_EQ(row.id, id);
        EXPECT_EQ(row.reserved, 0u);
        // Fatal on purpose: the lines below read name[0] and build a std::string from name, and
        // both are undefined for a null pointer.
        ASSERT_NE(row.name, nullptr);
        EXPECT_EQ(row.name[0], '\\') << id;
        // insert() reports false in its second member when the set already holds the name, so a
        // repeated name is reported at its second id.
        EXPECT_TRUE(names.insert(row.name).second) << "duplicate " << row.name;
        EXPECT_LE(row.fontSlot, 12u) << row.name;
        // The fallback row has slot 1, so this lower bound also fails if an id inside the table is
        // answered with the fallback.
        EXPECT_GE(row.fontSlot, 3u) << row.name;
        EXPECT_NE(row.code, 0u) << row.name;
    }
}

// Pins single rows by literal id, so a change that renumbers the table consistently, which the
// numbering test would accept, still fails here.
TEST(SymbolTable, KnownRowsAndTheFallback) {
    const ceqn_symbol& sum = ceqn_table::GetSymbol(450);
    EXPECT_STREQ(sum.name, "\\sum");
    EXPECT_EQ(sum.fontSlot, 9u);
    EXPECT_EQ(sum.spacingClass, 0u);

    const struct {
        uint32_t id;
        const char* name;
        uint32_t slot;
        uint32_t cls;
    } rows[] = {
        {0, "\\Alpha", 4, 9},     {57, "\\alpha", 4, 9},      {187, "\\equal", 3, 4},  {228, "\\int", 9, 0},
        {291, "\\minus", 3, 3},   {346, "\\oint", 9, 0},      {378, "\\plus", 3, 3},   {529, "\\xint", 12, 0},
        {530, "\\zeta", 4, 0},    {673, "\\varUpsilon", 4, 9}, {715, "\\shortrightarrow", 10, 0},
    };
    for (const auto& r : rows) {
        const ceqn_symbol& row = ceqn_table::GetSymbol(r.id);
        EXPECT_STREQ(row.name, r.name) << r.id;
        EXPECT_EQ(row.fontSlot, r.slot) << r.name;
        EXPECT_EQ(row.spacingClass, r.cls) << r.name;
    }

    // Id 715 above is a real row and 716 is the first that gets the fallback. The fallback reports
    // its own id, not the one asked for: GetSymbol(1000).id is 716.
    for (uint32_t id : {716u, 1000u, 0xFFFFFFFFu}) {
        const ceqn_symbol& row = ceqn_table::GetSymbol(id);
        EXPECT_STREQ(row.name, "\\unknown") << id;
        EXPECT_EQ(row.id, 716u);
        EXPECT_EQ(row.fontSlot, 1u);
        EXPECT_EQ(row.spacingClass, 0u);
        EXPECT_EQ(row.code, 0x3Fu);
    }
}

// The class column follows the font slot, with the exceptions the table names.
TEST(SymbolTable, ClassColumnFollowsTheFontSlotRule) {
    // Slot 6 allows both class 3 and class 4, so the loop cannot tell whether a single row has the
    // right one of the two. The total is pinned after the loop instead: a row that slips from 3 to
    // 4 passes its own check but makes the count 17.
    uint32_t slot6Relations = 0;
    for (uint32_t id = 0; id < ceqn_table::kSymbolCount; ++id) {
        const ceqn_symbol& r = ceqn_table::GetSymbol(id);
        switch (r.fontSlot) {
            case 3:
                // Slot 3 holds class 3 rows such as \plus and \minus; \equal alone has class 4,
                // the class GetCharClass gives the character '='.
                EXPECT_EQ(r.spacingClass, std::strcmp(r.name, "\\equal") == 0 ? 4u : 3u) << r.name;
                break;
            case 4:
                EXPECT_EQ(r.spacingClass, std::strcmp(r.name, "\\zeta") == 0 ? 0u : 9u) << r.name;
                break;
            case 5:
            case 7:
            case 8:
                EXPECT_EQ(r.spacingClass,
                          IsOneOf(r.name, {"\\backslash", "\\cross", "\\midbar", "\\not"}) ? 0u : 4u)
                    << r.name;
                break;
            case 6:
                // Tested before the class is looked at, so that this one class 0 row neither
                // counts as a relation nor fails the class 3 check.
                if (std::strcmp(r.name, "\\boxvoid") == 0) {
                    EXPECT_EQ(r.spacingClass, 0u);
                } else if (r.spacingClass == 4) {
                    ++slot6Relations;
                } else {
                    EXPECT_EQ(r.spacingClass, 3u) << r.name;
                }
                break;
            default:
                // These two must be picked out first, because the general rule below accepts only
                // 0 and 4 and would reject their class 3.
                if (IsOneOf(r.name, {"\\langle", "\\rangle"})) {
                    EXPECT_EQ(r.spacingClass, 3u) << r.name;
                } else {
                    // Either class passes here, so for the remaining slots this is a bound on the
                    // values and not a check of each row. \sum, with slot 9 and class 0, comes
                    // this way.
                    EXPECT_TRUE(r.spacingClass == 0 || r.spacingClass == 4) << r.name;
                }
                break;
        }
    }
    EXPECT_EQ(slot6Relations, 16u);
}

// The two parentheses occupy neighbouring code runs: the left one has five designs, 0x51 to 0x55,
// and the right one starts at 86, which is 0x56. Moving either start would make the runs overlap
// or leave a hole.
TEST(SymbolTable, CodesPinnedByTheStretchyShapes) {
    const ceqn_symbol& lparen = ceqn_table::GetSymbol(282);
    // Checks the name first and stops if it differs, so a renumbered table is reported as a wrong
    // id and not as a wrong code.
    ASSERT_STREQ(lparen.name, "\\lparen");
    EXPECT_EQ(lparen.fontSlot, 12u);
    EXPECT_EQ(lparen.code, 0x51u);  // designs 0x51 .. 0x55
    const ceqn_symbol& rparen = ceqn_table::GetSymbol(410);
    ASSERT_STREQ(rparen.name, "\\rparen");
    EXPECT_EQ(rparen.fontSlot, 12u);
    EXPECT_EQ(rparen.code, 86u);
}

// Compares the table with the fontlayout arrays entry by entry. The arrays are indexed by symbol
// id, so they need at least kSymbolCount entries in the same order, and a new symbol has to go
// into both places.
TEST(SymbolTable, NamesAndSlotsMatchTheFontsLayout) {
    for (uint32_t id = 0; id < ceqn_table::kSymbolCount; ++id) {
        const ceqn_symbol& row = ceqn_table::GetSymbol(id);
        // Both sides become std::string so that the text is compared and not the addresses.
        EXPECT_EQ(std::string(row.name), std::string(qx::fontlayout::kSymbolNames[id])) << id;
        EXPECT_EQ(row.fontSlot, qx::fontlayout::kSymbolSlots[id]) << row.name;
        EXPECT_EQ(row.code, qx::fontlayout::kSymbolCodes[id]) << row.name;
    }
}

TEST(SymbolTable, DesignRows) {
    const uint16_t sumCodes[] = {0x21, 0x2F, 0x7C, 0x7B, 0x52, 0x53};
    const uint32_t sumSlots[] = {9, 9, 9, 9, 4, 2};
    // The limit comes from the table but the expected arrays have six entries, so a larger
    // kSumDesigns needs longer arrays or the loop reads past them. The designs share id 450 and
    // differ in code and slot.
    for (uint32_t i = 0; i < ceqn_table::kSumDesigns; ++i) {
        const ceqn_symbol& r = ceqn_table::GetSumSymbol(i);
        EXPECT_EQ(r.id, 450u);
        EXPECT_EQ(r.code, sumCodes[i]);
        EXPECT_EQ(r.fontSlot, sumSlots[i]);
    }
    const uint16_t intCodes[] = {0x23, 0x77, 0x79, 0x24, 0x78, 0x7A, 0x65, 0x6A, 0x6F};
    // The nine rows form three groups of three designs, for the symbols 228, 346 and 529. The
    // first six rows use slot 9 and the last three slot 12, as the main rows of those symbols do.
    const uint32_t intIds[] = {228, 228, 228, 346, 346, 346, 529, 529, 529};
    for (uint32_t i = 0; i < ceqn_table::kIntegralRows; ++i) {
        const ceqn_symbol& r = ceqn_table::GetIntegralSymbol(i);
        EXPECT_EQ(r.code, intCodes[i]);
        EXPECT_EQ(r.id, intIds[i]);
        EXPECT_EQ(r.fontSlot, i < 6 ? 9u : 12u);
    }
    // Rows outside the tables read the default designs, never past them.
    EXPECT_EQ(ceqn_table::GetSumSymbol(6).code, 0x2Fu);
    // The default sum design is row 1, code 0x2F, not row 0 with 0x21. For integrals the default
    // is row 0, code 0x23.
    EXPECT_EQ(ceqn_table::GetSumSymbol(0xFFFFFFFFu).code, 0x2Fu);
    EXPECT_EQ(ceqn_table::GetIntegralSymbol(9).code, 0x23u);
}

// Covers both sides of the byte range: 0xE9 and 255 are bytes with class 0, while 256 and
// 0xFFFFFFFF lie beyond a byte and must also give 0 without reading past the table.
TEST(CharClasses, EveryClassOfTheByteTable) {
    const struct {
        uint32_t code;
        uint32_t cls;
    } cases[] = {
        {'(', 5}, {'[', 5}, {'{', 5}, {')', 6}, {']', 6}, {'}', 6}, {'*', 3}, {'+', 3}, {'-', 3}, {'^', 3},
        {'|', 3}, {',', 7}, {':', 7}, {';', 7}, {'<', 4}, {'=', 4}, {'>', 4}, {'0', 10}, {'9', 10}, {'A', 9},
        {'Z', 9}, {'a', 9}, {'z', 9}, {'.', 0}, {'/', 0}, {'@', 0}, {' ', 0}, {0, 0}, {0xE9, 0}, {255, 0},
        {256, 0}, {0xFFFFFFFF, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ceqn_table::GetCharClass(c.code), c.cls) << c.code;
    }
}

TEST(ClassGaps, DefaultTableAndBounds) {
    // The first argument is the class on the left and the second the class on the right.
    EXPECT_EQ(ceqn_table::GetSpacingClassGap(3, 9), 8u);  // binary operator, then a letter
    EXPECT_EQ(ceqn_table::GetSpacingClassGap(9, 9), 0u);
    EXPECT_EQ(ceqn_table::GetSpacingClassGap(4, 0), 3u);
    EXPECT_EQ(ceqn_table::GetSpacingClassGap(7, 4), 7u);
    EXPECT_EQ(ceqn_table::GetSpacingClassGap(11, 0), 2u);  // around a function name
    EXPECT_EQ(ceqn_table::GetSpacingClassGap(11, 1), 0u);
    // Together with the two lines above this fixes the row of class 11 for right-hand classes 0 to
    // 10: only class 0 gets a gap.
    for (uint32_t c = 2; c <= 10; ++c) {
        EXPECT_EQ(ceqn_table::GetSpacingClassGap(11, c), 0u);
    }
    // Class 12 on the left, class 11 on the right and huge values on both sides give a gap of 0,
    // so callers need not check the classes first.
    EXPECT_EQ(ceqn_table::GetSpacingClassGap(12, 0), 0u);
    EXPECT_EQ(ceqn_table::GetSpacingClassGap(0, 11), 0u);
    EXPECT_EQ(ceqn_table::GetSpacingClassGap(0xFFFFFFFF, 0xFFFFFFFF), 0u);
}

TEST(ScriptWeights, TablesAndOutOfRangeCodes) {
    // A byte comparison is enough here, and exact, because the expected weights are multiples of
    // 0.25, which a float holds without rounding.
    auto same = [](const ceqn_script_weight& a, const ceqn_script_weight& b) {
        return std::memcmp(a.weights, b.weights, sizeof(a.weights)) == 0;
    };
    // A code beyond the table gets the weights of code 0, in both the superscript and the
    // subscript table.
    EXPECT_TRUE(same(ceqn_table::GetSuperscriptWeight(300), ceqn_table::GetSuperscriptWeight(0)));
    EXPECT_TRUE(same(ceqn_table::GetSubscriptWeight(0xFFFFFFFF), ceqn_table::GetSubscriptWeight(0)));

    const float plainSuper[8] = {0, 0, 0.5f, 0.5f, 0, 0, 0, 0};
    const float L[8] = {0, 0, 0.5f, 0.5f, 1.5f, 1.25f, 1.0f, 0.75f};
    const float T[8] = {0.5f, 0.25f, 0.25f, 0, 1.25f, 1.0f, 1.5f, 1.25f};
    const float plainSub[8] = {0, 0, 0, 0, 0, 0, 0.5f, 0.5f};
    const float zero[8] = {};
    EXPECT_EQ(std::memcmp(ceqn_table::GetSuperscriptWeight('x').weights, plainSuper, sizeof(plainSuper)), 0);
    EXPECT_EQ(std::memcmp(ceqn_table::GetSuperscriptWeight('L').weights, L, sizeof(L)), 0);
    EXPECT_EQ(std::memcmp(ceqn_table::GetSubscriptWeight('T').weights, T, sizeof(T)), 0);
    EXPECT_EQ(std::memcmp(ceqn_table::GetSubscriptWeight('x').weights, plainSub, sizeof(plainSub)), 0);
    // Code 255 has its own all-zero subscript row; it does not share the 0.5 values that end the
    // row of an ordinary letter such as 'x'.
    EXPECT_EQ(std::memcmp(ceqn_table::GetSubscriptWeight(255).weights, zero, sizeof(zero)), 0);
    EXPECT_FLOAT_EQ(ceqn_table::GetSubscriptWeight('Y').weights[0], 1.5f);
    EXPECT_FLOAT_EQ(ceqn_table::GetSuperscriptWeight('j').weights[2], 1.5f);
}

TEST(FunctionNames, SortedListWithFirstLetterIndex) {
    ceqn_table table;  // builds the derived tables
    // Index 49 must be the end of the list. The test stops here otherwise, since the fixed indexes
    // below would then point at other names.
    ASSERT_EQ(ceqn_table::GetFunction(49), nullptr);
    for (uint32_t i = 1; i < ceqn_table::kFunctionCount; ++i) {
        // Strictly less, so this proves the order and also that no name occurs twice. strcmp
        // orders by byte value, which puts capitals before small letters: "Re" comes before
        // "arccos".
        EXPECT_LT(std::strcmp(ceqn_table::GetFunction(i - 1)->name.c_str(), ceqn_table::GetFunction(i)->name.c_str()),
                  0)
            << i;
    }
    const struct {
        char letter;
        const char* name;
    } starts[] = {{'I', "Im"}, {'P', "Pr"}, {'R', "Re"}, {'a', "arccos"}, {'s', "sec"}, {'v', "varinjlim"}};
    for (const auto& s : starts) {
        // The letter goes through unsigned char so that it reaches the lookup as a value from 0 to
        // 255, whatever the sign of char.
        EXPECT_STREQ(ceqn_table::GetFunction(ceqn_table::GetFunctionStart(static_cast<unsigned char>(s.letter)))
                         ->name.c_str(),
                     s.name);
    }
    // A letter without names gives 0, which is also a valid index, so a caller still has to
    // compare the name it finds there.
    EXPECT_EQ(ceqn_table::GetFunctionStart('q'), 0u);
    EXPECT_EQ(ceqn_table::GetFunctionStart(1000), 0u);
    EXPECT_EQ(ceqn_table::GetFunctionMaxLength(), 10u);
    EXPECT_EQ(ceqn_table::GetFunction(28)->value, 0u);  // "lim" takes its limits below
    EXPECT_STREQ(ceqn_table::GetFunction(28)->name.c_str(), "lim");
    EXPECT_EQ(ceqn_table::GetFunction(40)->value, 1u);  // "sin"
}

TEST(StretchFontSlots, OneGlyphSlotsWithBoundedLookup) {
    // The cases sit at both ends of the runs that use slot 12 (1 to 8, 11 to 20, 33 to 34, 39 to
    // 44 and 63 to 68) and at their neighbours, where an off-by-one would show. Numbers past the
    // table give slot 9.
    const struct {
        uint32_t number;
        uint32_t slot;
    } cases[] = {{0, 9},  {1, 12},  {8, 12},  {9, 9},   {10, 9},  {11, 12}, {20, 12},  {21, 9},
                 {32, 9}, {33, 12}, {34, 12}, {35, 9},  {38, 9},  {39, 12}, {44, 12},  {45, 9},
                 {62, 9}, {63, 12}, {68, 12}, {69, 9},  {70, 9},  {71, 9},  {1000, 9}, {0xFFFFFFFF, 9}};
    for (const auto& c : cases) {
        EXPECT_EQ(ceqn_table::GetStretchFontSlot(c.number), c.slot) << c.number;
    }
}

TEST(DefaultArrowheads, FivePointOutlines) {
    // Constructed for its effect, as in the function name test: the arrowheads are then read
    // through static calls.
    ceqn_table table;
    const ceqn_glyph* left = ceqn_table::GetDefaultLeftArrow();
    const ceqn_glyph* right = ceqn_table::GetDefaultRightArrow();
    const int32_t leftPoints[5][2] = {{80, 47}, {120, 80}, {0, 40}, {120, 0}, {80, 33}};
    // The right arrowhead is the left one mirrored with x becoming 120 - x, its points listed in
    // reverse: the last left point (80, 33) becomes the first right point (40, 33). Both outlines
    // fill the 120 by 80 box checked below.
    const int32_t rightPoints[5][2] = {{40, 33}, {0, 0}, {120, 40}, {0, 80}, {40, 47}};
    for (const auto* g : {left, right}) {
        EXPECT_EQ(g->count, 5u);
        EXPECT_EQ(g->value, 33u);
        EXPECT_EQ(g->width, 120u);
        EXPECT_EQ(g->height, 80u);
    }
    for (uint32_t i = 0; i < 5; ++i) {
        mypoint p;
        // Fatal, because p holds no usable point when GetPoint refuses the index.
        ASSERT_TRUE(left->GetPoint(i, &p));
        EXPECT_EQ(p.x, leftPoints[i][0]);
        EXPECT_EQ(p.y, leftPoints[i][1]);
        ASSERT_TRUE(right->GetPoint(i, &p));
        EXPECT_EQ(p.x, rightPoints[i][0]);
        EXPECT_EQ(p.y, rightPoints[i][1]);
    }
}

TEST(RootValues, FiveValues) {
    const float values[] = {0.05f, 0.6f, 0.15f, 0.23f, 0.085f};
    for (uint32_t i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(ceqn_table::GetRootValue(i), values[i]);
    }
    // The first index past the five values gives 0 and does not read beyond them.
    EXPECT_EQ(ceqn_table::GetRootValue(5), 0.0f);
}

}  // namespace

#include "elements/celem_char.h"

namespace QX_TEST_FILE {
namespace {

TEST(GreekSymbols, LowerAndUpperCaseSets) {
    uint32_t lower = 0;
    uint32_t upper = 0;
    // Runs past the end of the symbol table on purpose: an id there that counted as Greek would
    // get the fallback row, whose slot 1 fails the slot check.
    for (uint32_t id = 0; id < 1000; ++id) {
        const bool isLower = celem_char::IsLowerGreekSymbol(id);
        const bool isUpper = celem_char::IsUpperGreekSymbol(id);
        EXPECT_FALSE(isLower && isUpper) << id;
        if (!isLower && !isUpper) {
            continue;
        }
        const ceqn_symbol& row = ceqn_table::GetSymbol(id);
        EXPECT_EQ(row.fontSlot, 4u) << row.name;  // every Greek letter lives in the Greek slot
        // Finds the first letter of the name proper: index 1 skips the backslash, index 4 skips
        // "\var". So \alpha gives 'a' and \varUpsilon gives 'U', whose case must agree with the
        // set the id is in.
        const char first = row.name[std::strncmp(row.name, "\\var", 4) == 0 ? 4 : 1];
        EXPECT_EQ(first >= 'A' && first <= 'Z', isUpper) << row.name;
        lower += isLower ? 1 : 0;
        upper += isUpper ? 1 : 0;
    }
    // The loop only examines ids that one of the two functions accepts, so a function that
    // accepted too few would pass it. These totals catch that.
    EXPECT_EQ(lower, 31u);
    EXPECT_EQ(upper, 25u);
}

}  // namespace
}  // namespace QX_TEST_FILE
