// Copying a settings record into an equation by parts, and the colour-use test of the colour window.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "model/ceqn.h"
#include "model/color_use.h"
#include "model/info.h"
#include "model/qxf_equation.h"

namespace QX_TEST_FILE {
namespace {

// A record that differs from a new equation in every part.
qxf_settings DistinctRecord() {
    // Starts from the built-in settings, so fields not touched here keep ordinary values. The
    // numbered values let a test tell entries apart: spacing 144 becomes 1144 and size 10 becomes
    // 510.
    qxf_settings s = QxfBuiltInSettings();
    for (uint32_t i = 0; i < qxf_settings::kSpacing; ++i) {
        s.spacing[i] = cunit(cunit::kPoint, 1000.0f + static_cast<float>(i));
    }
    for (uint32_t i = 0; i < qxf_settings::kStyles; ++i) {
        s.styles[i].face = "RecordFace";
        s.styles[i].bits = 3;
    }
    for (uint32_t i = 0; i < qxf_settings::kSizes; ++i) {
        s.sizes[i] = cunit(cunit::kPoint, 500.0f + static_cast<float>(i));
    }
    for (uint32_t i = 0; i < qxf_settings::kFonts; ++i) {
        s.fonts[i] = "RecordFont";
    }
    s.gaps[0][0] = 77;
    s.gaps[11][10] = 5;
    s.sumStyle = 5;
    s.integralStyle = 3;
    s.background = 42;
    // ExpectAlwaysCopied finds the first argument again as height (10 on the left) and the last as
    // value (8 on the right), so these numbers and its checks change together.
    s.arrowLeft.SetLeftArrow(10, 20, 5, 2, 9);
    s.arrowRight.SetRightArrow(11, 21, 6, 3, 8);
    qxf_color c;
    c.id = 42;
    c.name = "Record red";
    c.channels[0] = 65535;
    s.colors.push_back(c);
    return s;
}

// Values of an equation's mask-controlled parts, taken as copies so that they outlast a change to
// the same equation.
struct Snapshot {
    float spacing0;
    std::string style0;
    float size0;
    uint32_t colorCount;
};

Snapshot Take(const ceqn& eq) {
    return {eq.spacing[0].value, std::string(eq.styles[0].face.c_str()), eq.sizes[0].value, eq.colors.GetCount()};
}

// Checks the parts that no mask bit holds back: fonts, gaps, sum and integral styles, background
// and arrow heads. The case with mask 0 shows that they are copied even when nothing is selected.
void ExpectAlwaysCopied(const ceqn& eq) {
    EXPECT_STREQ(eq.fonts[0].c_str(), "RecordFont");
    EXPECT_STREQ(eq.fonts[15].c_str(), "RecordFont");
    EXPECT_EQ(eq.gaps[0][0], 77);
    EXPECT_EQ(eq.gaps[11][10], 5);
    EXPECT_EQ(eq.sumStyle, 5u);
    EXPECT_EQ(eq.intStyle, 3u);
    EXPECT_EQ(eq.background, 42u);
    EXPECT_EQ(eq.leftArrow.height, 10u);
    EXPECT_EQ(eq.rightArrow.value, 8u);
}

}  // namespace

TEST(ApplySpacingRecord, EachMaskGroupCopiesItsPartAndTheRestAlwaysGoes) {
    const qxf_settings record = DistinctRecord();
    const struct {
        int32_t mask;
        bool spacing, styles, sizes, colors;
    } cases[] = {
        {0x0F, true, false, false, false},   {0x01, true, false, false, false},  {0x10, false, true, false, false},
        {0x800, false, false, true, false},  {0x1000, false, false, false, true}, {0, false, false, false, false},
        {0xFFF, true, true, true, false},    {-1, true, true, true, true},
    };
    for (const auto& c : cases) {
        // A new equation for each case, so that nothing copied under an earlier mask is still
        // there.
        ceqn eq;
        const Snapshot before = Take(eq);
        EXPECT_TRUE(ApplySpacingRecord(eq, record, c.mask));
        const Snapshot after = Take(eq);
        EXPECT_EQ(after.spacing0 == 1000.0f, c.spacing) << std::hex << c.mask;
        // Together with the line above this leaves two outcomes, the record's value or the old
        // one. It relies on a new equation not starting with a spacing of 1000.
        EXPECT_EQ(after.spacing0 == before.spacing0, !c.spacing) << std::hex << c.mask;
        EXPECT_EQ(after.style0 == "RecordFace", c.styles) << std::hex << c.mask;
        EXPECT_EQ(eq.styles[0].bits == 3u, c.styles) << std::hex << c.mask;
        EXPECT_EQ(after.size0 == 500.0f, c.sizes) << std::hex << c.mask;
        color_unit_t first{};
        ASSERT_TRUE(eq.colors.GetAt(0, &first));
        EXPECT_EQ(first.id == 42u, c.colors) << std::hex << c.mask;
        ExpectAlwaysCopied(eq);
    }
}

TEST(ApplySpacingRecord, TheLoadersAreItsFullAndDefaultCalls) {
    const qxf_settings record = DistinctRecord();
    ceqn full;
    QxfAdoptSettings(record, full);
    ceqn defaults;
    QxfAdoptDefaultSettings(record, defaults);
    ceqn masked;
    ApplySpacingRecord(masked, record, -1);
    for (ceqn* eq : {&full, &defaults}) {
        // Looks far into the arrays, where the cases above looked at entry 0, so a copy that ends
        // early is noticed.
        EXPECT_EQ(eq->spacing[144].value, 1144.0f);
        EXPECT_STREQ(eq->styles[32].face.c_str(), "RecordFace");
        EXPECT_EQ(eq->sizes[10].value, 510.0f);
        ExpectAlwaysCopied(*eq);
    }
    color_unit_t c{};
    ASSERT_TRUE(full.colors.GetAt(0, &c));
    EXPECT_EQ(c.id, 42u);
    ASSERT_TRUE(masked.colors.GetAt(0, &c));
    EXPECT_EQ(c.id, 42u);
    ASSERT_TRUE(defaults.colors.GetAt(0, &c));
    EXPECT_NE(c.id, 42u);  // the default-settings file never brings colours
}

// The box (11) holds four siblings in this order: the character (1) with its accent (2), the
// matrix with its lines (3 and 4), the frame, and the low character. The frame's children are a
// slot holding a character (10) and a line (5). Each id is used once, so a miss names the part
// that the search did not reach.
TEST(ColorIdUse, FoundInEveryColouredPartAndOnlyFromTheStartNodeOn) {
    ceq* box = ceq::Create(ceq::kBox, 0, 0);
    box->background = 11;
    ceq* c = ceq::Create(ceq::kChar, 0, 'x');
    c->info = new cinfo_char();
    c->color = 1;
    ceq* accent = ceq::Create(ceq::kAccent, 2, 0);
    accent->color = 2;
    ceq::AttachAccentAt2(c, accent);
    ceq* matrix = ceq::Create(ceq::kTemplate, ceq::kMatrixTemplate, 0);
    auto* m = new cinfo_matrix();
    matrix->info = m;
    m->rows = 2;
    m->columns = 2;
    ceq* rowLine = ceq::Create(ceq::kStretchy, 23, 0);
    rowLine->color = 3;
    ceq* columnLine = ceq::Create(ceq::kStretchy, 22, 0);
    columnLine->color = 4;
    // The lines are set in the matrix info, not in a child list, so finding 3 and 4 means that the
    // search looks there too.
    m->SetHLine(0, 0, 1, rowLine);
    m->SetVLine(1, 0, 1, columnLine);
    ceq* frame = ceq::Create(ceq::kTemplate, 57, 0);
    ceq* slot = ceq::Create(ceq::kBox, 0, 0);
    ceq* frameLine = ceq::Create(ceq::kStretchy, 60, 0);
    // A stretchy line's background counts: 5 is found, while the 6 set as a character's background
    // below is not.
    frameLine->background = 5;
    ceq::SetChildren(frame, slot);
    ceq::AppendSiblings(slot, frameLine);
    ceq* inner = ceq::Create(ceq::kChar, 0, 'z');
    inner->color = 10;
    ceq::SetChildren(slot, inner);
    ceq* low = ceq::Create(ceq::kChar, 0, 'y');
    low->background = 6;  // a character has no background
    ceq::SetChildren(box, c);
    ceq::AppendSiblings(c, matrix);
    // Passing c again still puts the new node at the end of the chain. The search from matrix
    // further down needs that, as it finds the 5 inside frame.
    ceq::AppendSiblings(c, frame);
    ceq::AppendSiblings(c, low);

    for (uint32_t id : {1u, 2u, 3u, 4u, 5u, 10u, 11u}) {
        EXPECT_TRUE(IsColorIdUsed(id, box)) << id;
    }
    for (uint32_t id : {6u, 7u, 99u}) {
        EXPECT_FALSE(IsColorIdUsed(id, box)) << id;
    }
    // The nodes after the start node count, the ones before it do not.
    EXPECT_TRUE(IsColorIdUsed(5, matrix));
    // Id 1 belongs to the sibling before the matrix and 11 to its parent, so a search that starts
    // at the matrix sees neither. A null start node simply gives false.
    EXPECT_FALSE(IsColorIdUsed(1, matrix));
    EXPECT_FALSE(IsColorIdUsed(11, matrix));
    EXPECT_FALSE(IsColorIdUsed(1, nullptr));
    ceq::DeleteTree(box);
}
}  // namespace QX_TEST_FILE
