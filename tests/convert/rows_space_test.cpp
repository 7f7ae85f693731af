/*
 * Checks that a space element writes the expected text in each notation for a sample of its kinds,
 * that widths and LaTeX commands read from a document lead back to a kind number, and that a slot
 * passes its row through with only a frame around it. Writing and reading are tied together by a
 * loop that feeds the width text of a kind back into the lookup. Both suites take their clean
 * conversion state from the shared fixture, which resets it before and after each test. The last
 * test also lends the context a local settings object, which it has to take back itself.
 */
#include <memory>

#include "convert/tree/ml_preference.h"
#include "convert/tree/ml_row_slot.h"
#include "convert/tree/ml_row_space.h"
#include "convert/tree/ml_vocab_words.h"
#include "rows_fixture.h"

namespace QX_TEST_FILE {
namespace {

class SpaceTest : public RowsTest {};

// Sets the flavour alone and leaves the other options at their defaults. Flavours 0 and 1 are held
// to the same LaTeX column below, flavour 2 to the MediaWiki one.
MlLatexOptions Flavour(uint16_t flavour) {
    MlLatexOptions o;
    o.Flavour = flavour;
    return o;
}

TEST_F(SpaceTest, KindsInEveryNotation) {
    // The MediaWiki column has no "\hspace": a width without a command of its own gets a near one
    // or nothing. So -4pt becomes two "\!" of -2pt each, while -0.5pt is dropped. In AsciiMath
    // only the rows of half an em and of 1.25mm leave a mark.
    const struct {
        int32_t kind;
        const char* width;
        const char* latex;
        const char* mediaWiki;
        const char* asciiMath;
    } cases[] = {
        {27, " ", " ", " ", ""},
        {0, "0", " ", "", ""},
        {9, "0.1250em", "\\,", "\\,", ""},
        {2, "0.17em", "\\hspace{0.17em}", "\\,", ""},
        {4, "0.5em", "\\hspace{0.5em}", "\\enspace", "\\ "},
        {10, "0.1667em", "\\:", "\\:", ""},
        {11, "0.2500em", "\\>", "\\>", ""},
        {13, "0.5000em", "\\quad", "\\quad", "\\ "},
        {22, "1.25mm", "\\hspace{1.25mm}", "\\;", "\\ "},
        {29, "0.25em", "\\hspace{0.25em}", "\\;", ""},
        // The negative spaces: a negative width in the kind's unit, "\!" for the -2 pt of a sixth of an em.
        {30, "-0.5pt", "\\hspace{-0.5pt}", "", ""},
        {33, "-2pt", "\\!", "\\!", ""},
        {35, "-4pt", "\\hspace{-4pt}", "\\!\\!", ""},
        {36, "-0.125mm", "\\hspace{-0.125mm}", "", ""},
        {39, "-0.5mm", "\\hspace{-0.5mm}", "\\!", ""},
    };
    for (const auto& c : cases) {
        CMlSpace space(c.kind);
        EXPECT_EQ(space.Kind, MlKindSpace);
        EXPECT_EQ(MathML(space), std::make_pair("<math><mspace width=\"" + std::string(c.width) + "\"/></math>", true))
            << c.kind;
        EXPECT_EQ(space.GenerateLatex(Flavour(0)), c.latex) << c.kind;
        EXPECT_EQ(space.GenerateLatex(Flavour(1)), c.latex) << c.kind;
        EXPECT_EQ(space.GenerateLatex(Flavour(2)), c.mediaWiki) << c.kind;
        EXPECT_EQ(space.GenerateAsciiMath({}), c.asciiMath) << c.kind;
        EXPECT_EQ(space.GenerateWolframAlpha({}), " ") << c.kind;
        EXPECT_EQ(space.GenerateMathSpeech({}), "") << c.kind;
        EXPECT_EQ(space.GenerateQxf({}), "\\SP(" + std::to_string(c.kind) + ")") << c.kind;
    }
    // A space has no content meaning, so under content markup it goes into a presentation
    // annotation beside an empty "apply".
    CMlSpace wrapped(9);
    EXPECT_EQ(MathML(wrapped, 1).first,
              "<math><semantics><apply/><annotation-xml encoding=\"MathML-Presentation\">"
              "<mspace width=\"0.1250em\"/></annotation-xml></semantics></math>");
}

TEST_F(SpaceTest, KindOutsideTheTable) {
    // Just past the last kind, just below the first, and far outside.
    for (const int32_t kind : {40, -1, 1000000}) {
        CMlSpace space(kind);
        EXPECT_TRUE(space.widthText.empty());
        const auto [xml, ok] = MathML(space);
        EXPECT_FALSE(ok);
        EXPECT_EQ(xml, "<math/>");
        // Read before the other writers run, so the code and detail are those of the MathML call.
        // That call fails and leaves the root empty; QXF still writes the number as given and
        // Wolfram Alpha its usual blank.
        EXPECT_EQ(CMlError::Instance().GetCode(), 3);
        EXPECT_EQ(CMlError::Instance().GetDetail(), "CMlSpace::GenerateMathML");
        EXPECT_EQ(space.GenerateLatex({}), "");
        EXPECT_EQ(space.GenerateAsciiMath({}), "");
        EXPECT_EQ(space.GenerateMathSpeech({}), "");
        EXPECT_EQ(space.GenerateWolframAlpha({}), " ");
        EXPECT_EQ(space.GenerateQxf({}), "\\SP(" + std::to_string(kind) + ")");
    }
}

TEST_F(SpaceTest, ReaderLookups) {
    // Windows 200, Mac 440, and a platform no table serves.
    EXPECT_EQ(CMlSpace::FindSpaceByMathMLWidth("0.33em", 0, 200), 3);
    // This lookup compares the whole text, unit included: "0.33em" is found and "0.33" is not. The
    // version counts as well, since 199 finds nothing where 200 does.
    EXPECT_EQ(CMlSpace::FindSpaceByMathMLWidth("0.5em", 0, 200), 4);
    EXPECT_EQ(CMlSpace::FindSpaceByMathMLWidth("1em", 0, 200), 6);
    EXPECT_EQ(CMlSpace::FindSpaceByMathMLWidth("0.06em", 0, 842), -1);
    EXPECT_EQ(CMlSpace::FindSpaceByMathMLWidth("0.06em", 1, 440), 25);
    EXPECT_EQ(CMlSpace::FindSpaceByMathMLWidth("0.06em", 1, 439), -1);
    EXPECT_EQ(CMlSpace::FindSpaceByMathMLWidth("0.33em", 2, 900), -1);
    EXPECT_EQ(CMlSpace::FindSpaceByMathMLWidth("0.33", 0, 200), -1);
    EXPECT_EQ(CMlSpace::FindSpaceByMathMLWidth("0.33em", 0, 199), -1);
    // The width each kind writes finds that kind again, TeX's spaces (9-14) apart from the kinds of the same
    // nominal width (7, 2, 8, 3, 4, 6); kind 5 shares kind 3's width.
    for (const int32_t kind : {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14}) {
        // Works only because the trailing zeros are part of the text: "0.5em" is kind 4 and
        // "0.5000em" is kind 13. Tidying the number format of either width would merge the two.
        EXPECT_EQ(CMlSpace::FindSpaceByMathMLWidth(CMlSpace::GetWidthText(kind), 0, 200), kind) << kind;
    }

    const struct {
        const char* text;
        int32_t kind;
    } latex[] = {
        {"~", 12}, {"\\ ", 12}, {"\\;", 12}, {"\\,", 9}, {"\\:", 10}, {"\\>", 11}, {"\\quad", 13},
        {"\\qquad", 14}, {"\\hspace{1pt}", 1}, {" ", 0}, {"\\hspace{2pt}", -1}, {"\\,\\,\\,", -1}, {"", -1},
    };
    for (const auto& c : latex) {
        EXPECT_EQ(CMlSpace::FindLatexSpace(c.text, 0, 200), c.kind) << c.text;
    }
    EXPECT_EQ(CMlSpace::FindLatexSpace("\\hspace{2pt}", 1, 440), 15);
    // The negative kinds are written but never looked up.
    EXPECT_EQ(CMlSpace::FindLatexSpace("\\!", 1, 900), -1);
    EXPECT_EQ(CMlSpace::FindSpaceByMathMLWidth("-2pt", 1, 900), -1);

    // Numeric widths go up to the next kind rather than to the nearest: 0.2em gives kind 8
    // (0.25em), though kind 2 (0.17em) is closer. Above the widest there is no match, so 1.5em
    // gives -1. Text that is no number counts as zero and a negative one is below every width, so
    // both land on the smallest kind; "nan" and the overflowing 1e400 are refused. Units are
    // case-sensitive.
    const struct {
        const char* number;
        const char* unit;
        int32_t platform;
        int32_t version;
        int32_t kind;
    } widths[] = {
        {"0.2", "em", 0, 200, 8},     {"0.06", "em", 0, 200, 7},   {"0.06", "em", 1, 440, 25},
        {"1.5", "em", 0, 200, -1},    {"1", "mm", 0, 200, -1},     {"1.0", "pt", 0, 200, 1},
        {"2", "pt", 0, 200, -1},      {"2", "pt", 1, 440, 15},     {"0.25", "em", 0, 200, 8},
        {"abc", "em", 0, 200, 7}, {"", "pt", 1, 440, 23}, {"1", "EM", 0, 200, -1},
        {"nan", "em", 0, 200, -1},    {"1e400", "em", 0, 200, -1}, {"-3", "em", 0, 200, 7},
        {"0.5", "em", 3, 900, -1},
    };
    for (const auto& c : widths) {
        EXPECT_EQ(CMlSpace::FindSpaceByWidth(c.number, c.unit, c.platform, c.version), c.kind)
            << c.number << c.unit << " " << c.platform;
    }
}

class SlotTest : public RowsTest {};

TEST_F(SlotTest, FramesTheRow) {
    for (const int32_t kind : {58, 59}) {
        CMlSlot slot(kind);
        ASSERT_NE(slot.Box, nullptr);
        EXPECT_EQ(slot.GetChildCount(), 1);
        EXPECT_EQ(slot.GetChild(0), slot.Box);
        // The number given to the constructor is not the kind code: 58 and 59 both report the
        // general one, and differ in the size on "mstyle".
        EXPECT_EQ(slot.Kind, MlKindOther);
        const std::string open = kind == 59 ? "<mstyle mathsize=\"145%\">" : "<mstyle>";
        // An empty row still writes a bare "mspace", so the frame has content.
        EXPECT_EQ(MathML(slot).first, "<math>" + open + "<mspace/></mstyle></math>");

        auto* x = new CMlCharacter("x", 0, 0);
        slot.Box->AddChild(x);
        EXPECT_EQ(MathML(slot).first, "<math>" + open + "<mi>x</mi></mstyle></math>");
        EXPECT_EQ(MathML(slot, 1).first,
                  "<math><semantics><apply/><annotation-xml encoding=\"MathML-Presentation\">" + open +
                      "<mi>x</mi></mstyle></annotation-xml></semantics></math>");

        CMlBox row;
        row.AddChild(new CMlCharacter("x", 0, 0));
        // Outside MathML the frame vanishes: the QXF is that of a plain row holding the same
        // character.
        EXPECT_EQ(slot.GenerateQxf({}), row.GenerateQxf({}));
        EXPECT_EQ(slot.GenerateAsciiMath({}), " \"x\" ");
        EXPECT_EQ(slot.GenerateWolframAlpha({}), " x ");
    }
}

TEST_F(SlotTest, SymbolSizeSlotEnlargesItsLatex) {
    CMlPreference settings;
    settings.SetLatexBaseSizeValue(12);
    // The context keeps a plain pointer to this local, so it is cleared at the end of the body;
    // the fixture's own reset comes only after the local is gone.
    MlContext().CurrentPreference = &settings;

    std::unique_ptr<CMlBox> parent(MakeParent(4));
    parent->EditStyle().Size = 10.0;
    auto* small = new CMlSlot(59);
    auto* full = new CMlSlot(58);
    parent->AddChild(small);
    parent->AddChild(full);
    for (CMlSlot* slot : {small, full}) {
        auto* x = new CMlCharacter("x", 0, 0);
        x->EditStyle().Set = 1;
        x->EditStyle().StyleFlags = 4;
        slot->Box->AddChild(x);
    }
    EXPECT_EQ(small->GenerateLatex({}), "\\mbox{\\large $x$}");
    // The enlarged row has a size of its own by now, a little under 145% of the parent's 10.0
    // (14.5). The row of kind 58 has no style set and writes its "x" bare.
    EXPECT_EQ(small->Box->Style->Size, 14.0);
    EXPECT_EQ(full->GenerateLatex({}), "x");
    EXPECT_EQ(full->Box->Style->Set, 0);
    MlContext().CurrentPreference = nullptr;
}

}  // namespace
}  // namespace QX_TEST_FILE
