// A new equation: its defaults, bounded accessors, zoom arithmetic, design resolution and handler lookup.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "model/ceqn.h"
#include "model/element.h"

namespace QX_TEST_FILE {
namespace {

// Other tests compute from these defaults: 12 points and 145 percent give the 12 * 1.45 * 2 that
// the node tests expect of a box at zoom 200.
TEST(NewEquation, DefaultSettings) {
    ceqn eq;
    EXPECT_EQ(eq.GetRoot(), nullptr);
    EXPECT_EQ(eq.GetSize(0)->unit, cunit::kPoint);
    EXPECT_FLOAT_EQ(eq.GetSize(0)->value, 12.0f);
    EXPECT_EQ(eq.GetSize(3)->unit, cunit::kPercent);
    EXPECT_FLOAT_EQ(eq.GetSize(3)->value, 145.0f);
    EXPECT_FLOAT_EQ(eq.GetSpacing(3)->value, 5.8f);
    EXPECT_EQ(eq.GetSpacing(7)->unit, cunit::kPoint);
    EXPECT_FLOAT_EQ(eq.GetSpacing(7)->value, 0.35f);
    EXPECT_EQ(eq.GetSpacing(117)->unit, cunit::kMillimetre);
    EXPECT_EQ(eq.GetSpacing(117)->value, 0.0f);
    EXPECT_EQ(eq.GetSpacing(133)->unit, cunit::kNumber);
    EXPECT_EQ(eq.GetSpacing(133)->value, 0.0f);
    EXPECT_EQ(eq.GetSpacing(143)->unit, cunit::kNumber);
    EXPECT_EQ(eq.GetSpacing(143)->value, 1.0f);

    EXPECT_STREQ(eq.GetStyle(2)->face.c_str(), "QXCenturyNew");
    EXPECT_EQ(eq.GetStyle(2)->bits, 2u);
    EXPECT_EQ(eq.GetStyle(22)->bits, 1u);
    EXPECT_STREQ(eq.GetStyle(7)->face.c_str(), "Times New Roman");
    EXPECT_STREQ(eq.GetFontName(9)->c_str(), "QXVariable2");
    EXPECT_STREQ(eq.GetFontName(15)->c_str(), "QXVariableF");

    EXPECT_EQ(eq.sumStyle, 2u);
    EXPECT_EQ(eq.intStyle, 1u);
    EXPECT_EQ(eq.background, 0u);
    EXPECT_EQ(eq.GetGap(11, 0), 2);
    EXPECT_EQ(eq.GetGap(3, 9), 8);
    EXPECT_EQ(eq.GetOptionWord(), 0u);
    EXPECT_EQ(eq.leftArrow.count, 5u);
    EXPECT_EQ(eq.rightArrow.width, 120u);

    ASSERT_EQ(eq.colors.GetCount(), 1u);
    color_unit_t c;
    ASSERT_TRUE(eq.GetColor(0, &c));
    EXPECT_STREQ(c.name, "Normal Text");
    EXPECT_EQ(c.model, 3u);
    EXPECT_FALSE(eq.GetColor(1, &c));
}

TEST(NewEquation, TablesAreSharedWhileAnyEquationLives) {
    // The count belongs to the class and takes in every live equation, so the test measures
    // against a starting value instead of assuming zero.
    const uint32_t before = ceqn::GetTableReferenceCount();
    auto a = std::make_unique<ceqn>();
    auto b = std::make_unique<ceqn>();
    EXPECT_EQ(ceqn::GetTableReferenceCount(), before + 2);
    a.reset();
    EXPECT_EQ(ceqn::GetTableReferenceCount(), before + 1);
    b.reset();
    EXPECT_EQ(ceqn::GetTableReferenceCount(), before);
}

TEST(NewEquation, DeletesItsTree) {
    // LeakSanitizer reports the tree if the equation leaves it behind.
    auto eq = std::make_unique<ceqn>();
    ceq* root = ceq::Create(ceq::kBox, 0, 0);
    ceq* x = ceq::Create(ceq::kChar, 0, 'x');
    ceq::SetChildren(root, x);
    eq->SetRoot(root);
    eq.reset();
}

// Indices from files reach the accessors unchecked; each one reads a fallback entry inside its table.
TEST(BoundedAccessors, OutOfRangeIndicesReadFallbacks) {
    ceqn eq;
    // The tables differ in length: 11 sizes, 12 gap rows, 16 fonts, 33 styles and 145 spacings. An
    // index is held against just the tables it overruns, so 16 is bad for sizes, gaps and fonts
    // but still a valid style. 0xFFFFFFFF is what -1 becomes as uint32_t, which a signed check
    // against the length would let through.
    const uint32_t bad[] = {0xFFFFFFFFu, 11u, 16u, 33u, 40u, 145u, 1000u};
    for (uint32_t i : bad) {
        if (i >= 11) {
            // These compare addresses, so the fallback has to be entry 0 itself and not an equal
            // copy.
            EXPECT_EQ(eq.GetSize(i), eq.GetSize(0)) << i;
            EXPECT_EQ(eq.GetSizeUnit(i), eq.GetSizeUnit(0)) << i;
            EXPECT_EQ(eq.GetSizeSwitchWord(i), 0u);
            EXPECT_EQ(eq.GetGap(0, i), 0);
        }
        if (i >= 12) {
            EXPECT_EQ(eq.GetGap(i, 0), 0);
        }
        if (i >= 16) {
            EXPECT_EQ(eq.GetFontName(i), eq.GetFontName(0)) << i;
        }
        if (i >= 33) {
            EXPECT_EQ(eq.GetStyle(i), eq.GetStyle(0)) << i;
        }
        if (i >= 145) {
            // Spacing falls back to a scratch unit, not to entry 0 as sizes, fonts and styles do.
            // The accessor resets it on the next bad index, so what one caller writes there does
            // not reach another.
            cunit* s = eq.GetSpacing(i);
            EXPECT_EQ(s->unit, cunit::kNumber);
            EXPECT_EQ(s->value, 0.0f);
            s->value = 99.0f;  // a write lands in scratch, not in any entry
            EXPECT_EQ(eq.GetSpacing(i)->value, 0.0f);
        }
    }
    for (uint32_t i = 0; i < 145; ++i) {
        EXPECT_NE(eq.GetSpacing(i)->value, 99.0f);
    }
}

TEST(BoundedAccessors, SizeMappingAndSwitchWords) {
    ceqn eq;
    // GetSize redirects 8 to entry 3 and 9 to entry 4, while GetSizeUnit returns the entry at the
    // very index asked for. Code that edits entries 8 and 9 therefore cannot go through GetSize.
    EXPECT_EQ(eq.GetSize(8), eq.GetSize(3));
    EXPECT_EQ(eq.GetSize(9), eq.GetSize(4));
    EXPECT_EQ(eq.GetSizeUnit(8), &eq.sizes[8]);
    EXPECT_EQ(eq.GetSizeUnit(9), &eq.sizes[9]);
    EXPECT_EQ(eq.GetSize(10), &eq.sizes[10]);

    // Every column gets its own number, so a result tells which cell was read: size s reads column
    // s + 2 of gap row 11, so 0 gives 102 and 8 gives 110.
    for (uint32_t c = 2; c <= 10; ++c) {
        eq.gaps[11][c] = static_cast<int32_t>(100 + c);
    }
    eq.sumStyle = 5;
    eq.intStyle = 3;
    for (uint32_t s = 0; s <= 8; ++s) {
        EXPECT_EQ(eq.GetSizeSwitchWord(s), 102 + s) << s;
    }
    // Sizes 9 and 10 do not read the gaps; their words are sumStyle and intStyle as set above.
    EXPECT_EQ(eq.GetSizeSwitchWord(9), 5u);
    EXPECT_EQ(eq.GetSizeSwitchWord(10), 3u);
}

TEST(Designs, SettingsOutsideTheirRangeActAsTheDefaults) {
    ceqn eq;
    // Sum designs run from 1 to 6 and integral designs from 1 to 3. Anything else counts as the
    // default, 2 for sums and 1 for integrals; the rows try both ends of each range and the values
    // just outside.
    const struct {
        uint32_t sum;
        uint32_t effectiveSum;
        uint32_t integral;
        uint32_t effectiveIntegral;
    } cases[] = {{1, 1, 1, 1}, {6, 6, 3, 3}, {0, 2, 0, 1}, {7, 2, 4, 1}, {9, 2, 0xFFFFFFFF, 1}};
    for (const auto& c : cases) {
        eq.sumStyle = c.sum;
        eq.intStyle = c.integral;
        EXPECT_EQ(eq.GetEffectiveSumStyle(), c.effectiveSum);
        EXPECT_EQ(eq.GetEffectiveIntStyle(), c.effectiveIntegral);
    }
    eq.sumStyle = 9;
    eq.intStyle = 0;
    EXPECT_EQ(eq.GetEffectiveSymbol(450).code, 0x2Fu);
    EXPECT_EQ(eq.GetEffectiveSymbol(228).code, 0x23u);
    EXPECT_EQ(eq.GetEffectiveSymbol(529).code, 0x65u);
}

TEST(Designs, ResolvedPerEquationWithoutTouchingTheSharedRows) {
    ceqn one;
    ceqn two;
    one.intStyle = 1;
    two.intStyle = 2;
    two.sumStyle = 6;
    // These have to be copies. References would follow the shared rows, and the comparison at the
    // end would hold even if resolving a symbol had changed them.
    const ceqn_symbol shared228 = ceqn_table::GetSymbol(228);
    const ceqn_symbol shared450 = ceqn_table::GetSymbol(450);

    EXPECT_EQ(one.GetEffectiveSymbol(228).code, 0x23u);
    EXPECT_EQ(two.GetEffectiveSymbol(228).code, 0x77u);
    EXPECT_EQ(one.GetEffectiveSymbol(228).code, 0x23u);  // still, after the other asked
    EXPECT_EQ(two.GetEffectiveSymbol(346).code, 0x78u);
    EXPECT_EQ(two.GetEffectiveSymbol(529).code, 0x6Au);
    EXPECT_EQ(two.GetEffectiveSymbol(529).fontSlot, 12u);

    // Resolving replaces the font slot and code of \sum with those of design 6 but keeps the id
    // and name, so callers can still identify the symbol.
    const ceqn_symbol sum = two.GetEffectiveSymbol(450);
    EXPECT_EQ(sum.fontSlot, 2u);
    EXPECT_EQ(sum.code, 0x53u);
    EXPECT_EQ(sum.id, 450u);
    EXPECT_STREQ(sum.name, "\\sum");
    EXPECT_EQ(one.GetEffectiveSymbol(450).code, 0x2Fu);

    const ceqn_symbol oint = two.GetEffectiveSymbol(346);
    EXPECT_EQ(oint.id, 346u);
    EXPECT_STREQ(oint.name, "\\oint");

    EXPECT_EQ(ceqn_table::GetSymbol(228).code, shared228.code);
    EXPECT_EQ(ceqn_table::GetSymbol(228).fontSlot, shared228.fontSlot);
    EXPECT_EQ(ceqn_table::GetSymbol(450).code, shared450.code);
    EXPECT_EQ(ceqn_table::GetSymbol(450).fontSlot, shared450.fontSlot);
    // Any other id is its table row.
    EXPECT_EQ(two.GetEffectiveSymbol(57).code, ceqn_table::GetSymbol(57).code);
    EXPECT_STREQ(two.GetEffectiveSymbol(5000).name, "\\unknown");
}

TEST(Handlers, BoundedLookupAndNodeDispatch) {
    // Entry 70 is the fallback for indices past the end. Lookup is not the identity below it
    // either: 69 shares entry 63 and 61 shares entry 25.
    EXPECT_EQ(ceqn::GetVariableHandler(0xFFFFFFFFu), GetVariableTableEntry(70));
    EXPECT_EQ(ceqn::GetVariableHandler(1000), GetVariableTableEntry(70));
    EXPECT_EQ(ceqn::GetVariableHandler(70), GetVariableTableEntry(70));
    EXPECT_EQ(ceqn::GetVariableHandler(69), GetVariableTableEntry(63));
    EXPECT_EQ(ceqn::GetVariableHandler(61), GetVariableTableEntry(25));
    EXPECT_NE(ceqn::GetVariableHandler(3), GetVariableTableEntry(70));
    EXPECT_EQ(ceqn::GetTemplateHandler(63), GetTemplateTableEntry(63));
    // Templates have 64 entries and no fallback: past 63 the answer is null, which a caller must
    // check for, unlike with variable handlers.
    EXPECT_EQ(ceqn::GetTemplateHandler(64), nullptr);
    EXPECT_EQ(ceqn::GetTemplateHandler(0xFFFFFFFFu), nullptr);

    const struct {
        uint32_t kind;
        uint32_t subtype;
        const ceqn_element* handler;
    } nodes[] = {
        {ceq::kTemplate, 12, GetTemplateTableEntry(12)},
        {ceq::kTemplate, 64, nullptr},
        {ceq::kStretchy, 3, GetVariableTableEntry(3)},
        {ceq::kStretchy, 0xFFFFFFFFu, GetVariableTableEntry(70)},
        {ceq::kChar, 0, GetElementHandlerForKind(5)},
        {ceq::kLineSpace, 0, GetElementHandlerForKind(21)},
        {99, 0, nullptr},
    };
    for (const auto& n : nodes) {
        ceq node(n.kind, n.subtype, 0);
        EXPECT_EQ(ceqn::GetHandler(&node), n.handler) << n.kind << "/" << n.subtype;
    }
    EXPECT_EQ(ceqn::GetHandler(nullptr), nullptr);
}

TEST(Zoom, PointArithmetic) {
    ceqn eq;
    // A zoom of 200 doubles: 1.5 becomes 3, 50 percent of 12 is 6 and becomes 12, and one inch is
    // 72 points and becomes 144. GetFullSizePoints and ScaleToSize leave the zoom out; the latter
    // gives 1.5 * 6 / 12 = 0.75.
    eq.zoom = 200;
    EXPECT_FLOAT_EQ(eq.GetFullSizePoints(), 12.0f);
    EXPECT_FLOAT_EQ(eq.ApplyZoom(1.5f), 3.0f);
    EXPECT_FLOAT_EQ(eq.UnitToZoomedPoints(cunit::kPercent, 50.0f, 12.0f), 12.0f);
    EXPECT_FLOAT_EQ(eq.UnitToZoomedPoints(cunit::kInch, 1.0f, 12.0f), 144.0f);
    EXPECT_FLOAT_EQ(eq.ScaleToSize(6.0f, 1.5f), 0.75f);

    // "\sz(0,2,0)": a full size of 0, then of infinity and NaN, count as 12 points.
    for (float full : {0.0f, 0.5f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
        // ScaleToSize divides by the full size, so a zero would give infinity and a NaN would
        // spread. 0.5 shows that a small positive size is replaced as well.
        eq.sizes[0] = cunit(cunit::kPoint, full);
        const float scaled = eq.ScaleToSize(6.0f, 1.5f);
        EXPECT_TRUE(std::isfinite(scaled)) << full;
        EXPECT_FLOAT_EQ(scaled, 0.75f) << full;
    }
}

TEST(Zoom, ScriptAndSymbolSizes) {
    uint32_t s = 0;
    const uint32_t chain[] = {1, 2, 10, 10};
    // Each result is fed into the next call. The chain 0, 1, 2, 10 ends at 10, which maps to
    // itself, so deeper nesting stays there.
    for (uint32_t expected : chain) {
        s = ceqn::ScriptSizeOf(s);
        EXPECT_EQ(s, expected);
    }
    EXPECT_EQ(ceqn::ScriptSizeOf(3), 4u);
    EXPECT_EQ(ceqn::ScriptSizeOf(8), 9u);
    EXPECT_EQ(ceqn::ScriptSizeOf(5), 5u);
    EXPECT_EQ(ceqn::SymbolSizeOf(0), 3u);
    EXPECT_EQ(ceqn::SymbolSizeOf(1), 4u);
    EXPECT_EQ(ceqn::SymbolSizeOf(2), 4u);
    EXPECT_EQ(ceqn::SymbolSizeOf(7), 7u);
}

TEST(FontNames, VariableFacesBecomeTheF) {
    // One occurrence is replaced and the text around it stays. QXVariable2 is left alone because 2
    // is not one of the letters looked for.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"QXVariableA", "QXVariableF"},
        {"QXa VariableD", "QXa VariableF"},
        {"QXVariableB bold", "QXVariableF bold"},
        {"QXVariable2", "QXVariable2"},
        {"VariableC", "VariableF"},
        {"QXVariableDVariableA", "QXVariableDVariableF"},  // "VariableA" is looked for first
        {"", ""},
    };
    for (const auto& c : cases) {
        mystring name(c.in);
        ceqn::RenameVariableFont(name);
        EXPECT_STREQ(name.c_str(), c.out) << c.in;
    }
    // Only the first 64 bytes are searched.
    std::string inside(55, 'x');
    inside += "VariableA";  // ends at byte 64
    mystring a(inside.c_str());
    ceqn::RenameVariableFont(a);
    EXPECT_EQ(std::string(a.c_str()).substr(55), "VariableF");
    std::string beyond(56, 'x');
    beyond += "VariableA";  // ends at byte 65
    mystring b(beyond.c_str());
    ceqn::RenameVariableFont(b);
    EXPECT_EQ(std::string(b.c_str()), beyond);
    // A name read from a file may hold NUL bytes: the text ends at the first, and nothing after it is renamed.
    const char withNul[] = "Q\x0b\0\0\0XVariableD";
    mystring c;
    // Assign takes a length because a plain C string would stop at the first NUL and the bytes
    // behind it would never reach the name. The - 1 drops the literal's own terminator.
    c.Assign(withNul, sizeof withNul - 1);
    ceqn::RenameVariableFont(c);
    EXPECT_STREQ(c.c_str(), "Q\x0b");
}

TEST(ColorTableCopy, SetColorTable) {
    ceqn eq;
    EXPECT_FALSE(eq.SetColorTable(nullptr));
    ceqn_color_table other;
    other.AddDefaults();
    ASSERT_TRUE(eq.SetColorTable(&other));
    EXPECT_EQ(eq.colors.GetCount(), 9u);
    color_unit_t c;
    ASSERT_TRUE(eq.colors.GetAt(8, &c));
    EXPECT_STREQ(c.name, "Gray=50");
    // Copying from itself must not clear the target before reading the source, or the nine colours
    // would be lost.
    ASSERT_TRUE(eq.SetColorTable(&eq.colors));  // itself: unchanged
    EXPECT_EQ(eq.colors.GetCount(), 9u);
    ceqn_color_table empty;
    // An empty source still leaves one entry, Normal Text, so colour 0 exists after the copy.
    ASSERT_TRUE(eq.SetColorTable(&empty));
    ASSERT_EQ(eq.colors.GetCount(), 1u);
    ASSERT_TRUE(eq.colors.GetAt(0, &c));
    EXPECT_STREQ(c.name, "Normal Text");
}

}  // namespace
}  // namespace QX_TEST_FILE
