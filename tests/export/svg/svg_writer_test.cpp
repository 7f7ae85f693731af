// The SVG document of an equation: its frame, numbers and colours, the text of characters, the rectangles of boxes
// and bar accents, and the character cases that must stay well-formed.
#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "elements/celem_accent.h"
#include "elements/celem_box.h"
#include "elements/celem_char.h"
#include "export/svg/svg_fixture.h"
#include "foundation/font/mychar.h"
#include "foundation/helpers.h"
#include "model/info.h"
#include "platform/codepage.h"

namespace QX_TEST_FILE {
namespace {

using namespace svgtest;

// Counts matches that do not overlap, since the search resumes after the whole match: "aa" is
// found once in "aaa". The part must not be empty, because an empty match does not advance and the
// loop would not end.
size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) {
        ++n;
    }
    return n;
}

// Reads numbers separated by white space from the start of the text and stops at the first thing
// that is not one, where strtof leaves end at p. "3.5 -2)" gives 3.5 and -2, and a text that
// starts with a letter gives an empty list.
std::vector<float> Numbers(const std::string& text) {
    std::vector<float> out;
    const char* p = text.c_str();
    char* end = nullptr;
    for (float v = std::strtof(p, &end); end != p; v = std::strtof(p, &end)) {
        out.push_back(v);
        p = end;
    }
    return out;
}

TEST(SvgNumberText, PrintfGeneralFormInEveryLocale) {
    // The general form keeps six significant digits, so 1234567 becomes 1.23457e+06. It changes to
    // an exponent below 1e-4, which is why 0.0001 stays as it is and 0.00001 becomes 1e-05.
    const std::pair<float, const char*> cases[] = {
        {12.5f, "12.5"},         {0.03125f, "0.03125"}, {10.0f, "10"},     {-3.75f, "-3.75"},
        {1234567.0f, "1.23457e+06"}, {0.0001f, "0.0001"}, {0.00001f, "1e-05"}, {0.0f, "0"},
    };
    const char* saved = std::setlocale(LC_ALL, nullptr);
    // The string setlocale returns may be overwritten by the next call, so it is copied before the
    // loop changes the locale.
    const std::string keep = saved != nullptr ? saved : "C";
    // German and French write a decimal comma, so plain printf would give "12,5", which breaks an
    // SVG number. German is listed under two spellings because systems name the locale
    // differently.
    for (const char* locale : {"C", "de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"}) {
        // A null result means the locale is not installed here, and the one before it is still in
        // force.
        if (std::setlocale(LC_ALL, locale) == nullptr) {
            continue;
        }
        for (auto [value, text] : cases) {
            EXPECT_EQ(csvg_writer::NumberText(value), text) << value << " in " << locale;
        }
    }
    std::setlocale(LC_ALL, keep.c_str());
    // XML readers of SVG have no number for infinity or NaN, so both are written as 0.
    EXPECT_EQ(csvg_writer::NumberText(std::numeric_limits<float>::infinity()), "0");
    EXPECT_EQ(csvg_writer::NumberText(std::numeric_limits<float>::quiet_NaN()), "0");
}

TEST(SvgCharacterReferences, OnlyTheEmittersFormIsMended) {
    // The input is text that was already serialised: the ampersand of "&##233;" has become
    // "&amp;", and mending turns "&amp;##", digits and a semicolon into one real reference.
    EXPECT_EQ(csvg_writer::FixCharacterReferences("<text>&amp;##233;</text>"), "<text>&#233;</text>");
    EXPECT_EQ(csvg_writer::FixCharacterReferences("a &amp;##65; b &amp;##8364;"), "a &#65; b &#8364;");
    // A typed ampersand stays an entity, and so does one that is not followed by the emitter's form.
    EXPECT_EQ(csvg_writer::FixCharacterReferences("&amp; &amp;##x; &amp;##12"), "&amp; &amp;##x; &amp;##12");
}

TEST(SvgCharacterText, DashesControlCodesAndDoubleByte) {
    // The rows marked as double-byte are read in code page 932, where 0x82A0 is U+3042, or 12354
    // in decimal.
    ASSERT_TRUE(SetDoubleByteCodePage(932));
    struct Case {
        uint32_t code;
        const char* face;
        bool doubleByte;
        const char* text;
    };
    // The expected texts still carry the emitters' two hash marks, before they become real
    // references. Code 0x80 is read in code page 1252 as the euro sign, U+20AC, hence 8364. Codes
    // with no usable character give 65533, the replacement character U+FFFD; the tab, code 9, does
    // so too, although XML would allow it. Code 0 and a single-byte code marked as double-byte
    // give an empty text. The face matters as well: 208 is a dash in QXCenturyNew but stays 208 in
    // Times New Roman.
    const Case cases[] = {
        {0, "QXTimes", false, ""},
        {'a', "QXTimes", false, "a"},
        {'&', "QXTimes", false, "&"},
        {0xE9, "QXTimes", false, "&##233;"},
        {0x80, "QXTimes", false, "&##8364;"},
        {0x81, "QXTimes", false, "&##65533;"},  // unassigned in code page 1252
        {0x9D, "QXTimes", false, "&##65533;"},
        {1, "QXTimes", false, "&##65533;"},
        {9, "QXTimes", false, "&##65533;"},
        {31, "QXTimes", false, "&##65533;"},
        {0xD800, "QXTimes", false, "&##65533;"},
        {0xDFFF, "QXTimes", false, "&##65533;"},
        {0xFFFE, "QXTimes", false, "&##65533;"},
        {0xFFFF, "QXTimes", false, "&##65533;"},
        {0x2211, "QXTimes", false, "&##8721;"},
        {301, "QXTimes", false, "&##8210;"},
        {464, "QXTimes", false, "&##8211;"},
        {465, "QXTimes", false, "&##8212;"},
        {208, "QXCenturyNew", false, "&##8211;"},
        {209, "QXCenturyNew", false, "&##8212;"},
        {208, "Times New Roman", false, "&##208;"},
        // The program's faces: the character a glyph stands for, not the code that carries it.
        {'R', "QXa Fermat", false, "&##8477;"},  // double-struck R
        {'A', "QXaFraktur", false, "&##120068;"},
        {'a', "QXGreek", false, "&##945;"},
        {'-', "QXTimes", false, "&##8722;"},  // the faces draw a minus sign there
        {'R', "Times New Roman", false, "R"},
        {0x82A0, "MS Mincho", true, "&##12354;"},
        {0x8540, "MS Mincho", true, "&##65533;"},
        {0x41, "MS Mincho", true, ""},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(svg_character_text(k.code, k.face, k.doubleByte), k.text) << k.code << " " << k.face;
    }
}

TEST_F(SvgTest, DocumentFrame) {
    auto text = SvgOption("SVGExportEmbedQXFonts", 0);  // glyphs as text
    // A rate of 200 doubles the printed width and height but not the view box, which is why the
    // size checks below multiply the view by 2.
    ScopedSetting rate("QXSetting", "ExportRate", 200);
    ASSERT_TRUE(SvgOf("\\B{\\C(a+b)}"));
    // With a start of 0, rfind can match at the very beginning and nowhere else, so this is a
    // prefix test.
    EXPECT_EQ(svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg", 0), 0u) << svg.substr(0, 80);
    ASSERT_GE(parsed.children.size(), 4u);
    EXPECT_EQ(parsed.children[0].name, "#comment");
    EXPECT_EQ(parsed.children[0].node.GetNodeValue(), "QXFDATA" + EquationData(eq));
    const CMlXMLElement root = parsed.doc.GetRootElement();
    EXPECT_EQ(root.GetAttribute("xmlns"), "http://www.w3.org/2000/svg");
    EXPECT_EQ(root.GetAttribute("xmlns:xlink"), "http://www.w3.org/1999/xlink");
    const std::vector<float> view = Numbers(root.GetAttribute("viewBox"));
    ASSERT_EQ(view.size(), 4u);
    const std::string width = root.GetAttribute("width");
    const std::string height = root.GetAttribute("height");
    ASSERT_GE(width.size(), 3u);
    EXPECT_EQ(width.substr(width.size() - 2), "pt");
    EXPECT_EQ(height.substr(height.size() - 2), "pt");
    // strtof stops at the "pt", so the unit need not be cut off first.
    EXPECT_NEAR(std::strtof(width.c_str(), nullptr), 2 * view[2], 0.002);
    EXPECT_NEAR(std::strtof(height.c_str(), nullptr), 2 * view[3], 0.002);
    // The view box: the ink drawn at the export zoom, as every picture of the equation is bounded, grown by 3/32 pt
    // and the export margins.
    eq.zoom = 3200;
    // The bounds are taken from the layout, so the boxes have to be laid out again after the zoom
    // changes. At 3200, 32 times the normal 100, one unit is 1/32 pt, the 0.03125 used below.
    eq.ForceLayoutBox(eq.root);
    const myrect box = eq.GetPictureBounds(eq.root, true);
    eq.zoom = 100;
    eq.ForceLayoutBox(eq.root);
    const float m57 = eq.GetSpacing(57)->Convert(cunit::kPoint, 100);
    const float m59 = eq.GetSpacing(59)->Convert(cunit::kPoint, 100);
    // The view box starts at 0 0; the drawing group moves the page's corner there.
    EXPECT_EQ(view[0], 0.0f);
    EXPECT_EQ(view[1], 0.0f);
    // Numbers needs its text to begin with a number, so the part up to the bracket is cut off. If
    // the string is empty, find gives npos, npos + 1 wraps to 0, and the size check below reports
    // the missing group.
    const std::vector<float> moved = Numbers(parsed.translate.substr(parsed.translate.find('(') + 1));
    ASSERT_EQ(moved.size(), 2u) << parsed.translate;
    // Three units are the 3/32 pt of growth. With box.left at 67 and a margin of 1 pt, the corner
    // lies at 64 * 0.03125 - 1 = 1 pt, so the group moves by -1.
    EXPECT_NEAR(moved[0], -((box.left - 3) * 0.03125 - m57), 0.01);
    EXPECT_NEAR(moved[1], -((box.top - 3) * 0.03125 - m59), 0.01);
    // Three characters, one text element each, in tree order.
    const std::vector<SvgElement> texts = parsed.Named("text");
    ASSERT_EQ(texts.size(), 3u) << svg;
    std::string all;
    for (const SvgElement& t : texts) {
        all += t.Text();
        EXPECT_FALSE(t.Attr("font-family").empty());
        EXPECT_FALSE(t.Attr("font-size").empty());
    }
    EXPECT_EQ(Count(all, "a") + Count(all, "+") + Count(all, "b"), 3u);
    EXPECT_EQ(eq.zoom, 100u);  // restored
}

TEST_F(SvgTest, WithoutDeclarationTheTextStartsWithTheRoot) {
    auto header = SvgOption("SVGExportXMLHeader", 0);
    // The declaration brings a line break of its own, as the frame test shows, so it and the
    // indentation must both be off for the text to hold no line break.
    auto indent = SvgOption("MathMLImpIndentOutput", 0);
    ASSERT_TRUE(SvgOf("\\B{\\C(x)}"));
    EXPECT_EQ(svg.rfind("<svg", 0), 0u) << svg.substr(0, 40);
    EXPECT_EQ(Count(svg, "\n"), 0u);
}

TEST_F(SvgTest, TextOfAccentedEuroAndAmpersand) {
    auto text = SvgOption("SVGExportEmbedQXFonts", 0);  // glyphs as text
    ASSERT_TRUE(SvgOfTree(Row({Letter(0xE9), Letter(0x80), Letter('&')})));
    // The raw text is searched because the parser would already have turned the references into
    // characters.
    EXPECT_EQ(Count(svg, "&#233;"), 1u) << svg;
    EXPECT_EQ(Count(svg, "&#8364;"), 1u) << svg;
    EXPECT_EQ(Count(svg, ">&amp;<"), 1u) << svg;
    // Two hash marks left in the file would mean that an emitter's reference was not mended.
    EXPECT_EQ(Count(svg, "##"), 0u);
}

TEST_F(SvgTest, BoldItalicFaceAndUsedGlyphs) {
    auto text = SvgOption("SVGExportEmbedQXFonts", 0);  // glyphs as text
    // Style 3 is bold and italic together, and the text element states the two in separate
    // attributes.
    ASSERT_TRUE(SvgOfTree(Row({WithFace(Letter('x'), "QXArrow", 3)})));
    const std::vector<SvgElement> texts = parsed.Named("text");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].Attr("font-family"), "QXArrow, serif");
    EXPECT_EQ(texts[0].Attr("font-weight"), "bold");
    EXPECT_EQ(texts[0].Attr("font-style"), "italic");
    // Glyphs are grouped by face in the order the faces first appear. The four calls give two
    // groups: the bold italic one keeps x once, then z, although the plain face was added in
    // between.
    csvg_writer writer(&eq);
    writer.AddUsedGlyph("QXArrow-bold-italic", 'x');
    writer.AddUsedGlyph("QXArrow-bold-italic", 'x');
    writer.AddUsedGlyph("QXArrow", 'y');
    writer.AddUsedGlyph("QXArrow-bold-italic", 'z');
    ASSERT_EQ(writer.UsedGlyphs().size(), 2u);
    EXPECT_EQ(writer.UsedGlyphs()[0].face, "QXArrow-bold-italic");
    EXPECT_EQ(writer.UsedGlyphs()[0].codes, (std::vector<uint32_t>{'x', 'z'}));
}

TEST_F(SvgTest, FaultyCharactersKeepTheFileWellFormed) {
    auto text = SvgOption("SVGExportEmbedQXFonts", 0);  // glyphs as text
    ASSERT_TRUE(SetDoubleByteCodePage(932));
    // The list joins control codes, the bytes that code page 1252 leaves unassigned, both ends of
    // the surrogate range, two noncharacters and the codes drawn as dashes.
    const uint32_t codes[] = {1, 9, 31, 0x81, 0x8D, 0x8F, 0x90, 0x9D, 0xD800, 0xDFFF, 0xFFFE, 0xFFFF, 301, 464, 465};
    for (uint32_t code : codes) {
        SCOPED_TRACE(code);
        ASSERT_TRUE(SvgOfTree(Row({Letter(code), Letter('x')})));
        std::string data;
        // Reading the data back shows that the comment holding the equation is still whole next to
        // a faulty character.
        ASSERT_TRUE(svg_read_qxfdata(svg, data));
        EXPECT_EQ(data, EquationData(eq));
    }
    // 0xD0 is 208, the en dash of QXCenturyNew, and 0xD1 is 209, drawn here as an em dash from
    // QXTimes. With 301 as the figure dash, each reference must occur exactly once.
    ASSERT_TRUE(SvgOfTree(Row({WithFace(Letter(0xD0), "QXCenturyNew", 0), WithFace(Letter(0xD1), "QXTimes", 0),
                              Letter(301)})));
    EXPECT_EQ(Count(svg, "&#8211;"), 1u) << svg;
    EXPECT_EQ(Count(svg, "&#8212;"), 1u) << svg;
    EXPECT_EQ(Count(svg, "&#8210;"), 1u) << svg;
}

// Characters beyond the program's fonts and beyond U+FFFF are their own characters as text, and outlines from the
// fallback face when the glyphs are embedded.
TEST_F(SvgTest, CharactersBeyondTheFontsAreTheirCodePoints) {
    // The last two codes lie beyond U+FFFF. They take four bytes in UTF-8 and would need a
    // surrogate pair in UTF-16, so code that handles 16 bits at a time would split them.
    const uint32_t codes[] = {0x101, 0x44A, 0x211D, 0x2488, 0x1D400, 0x1F600};
    const char* const texts[] = {"\xC4\x81", "\xD1\x8A", "\xE2\x84\x9D", "\xE2\x92\x88", "\xF0\x9D\x90\x80",
                                 "\xF0\x9F\x98\x80"};
    const auto row = [&codes] {
        return Row({Letter(codes[0]), Letter(codes[1]), Letter(codes[2]), Letter(codes[3]), Letter(codes[4]),
                    Letter(codes[5])});
    };
    {
        // The block ends this option before the embedding half of the test sets the same one to 1.
        auto text = SvgOption("SVGExportEmbedQXFonts", 0);
        ASSERT_TRUE(SvgOfTree(row()));
    }
    const std::vector<SvgElement> nodes = parsed.Named("text");
    ASSERT_EQ(nodes.size(), std::size(codes)) << svg;
    for (size_t i = 0; i < std::size(codes); ++i) {
        EXPECT_EQ(nodes[i].Text(), texts[i]) << codes[i];
    }
    // 0x1D400 is 119808, so the character is one reference and not two surrogate halves.
    EXPECT_EQ(Count(svg, "&#119808;"), 1u) << svg;

    // Embedded, each is an outline of the fallback face (U+2488 is left out: not every machine has a font with it).
    auto embed = SvgOption("SVGExportEmbedQXFonts", 1);
    ASSERT_TRUE(SvgOfTree(Row({Letter(0x101), Letter(0x44A), Letter(0x211D), Letter(0x1D400), Letter(0x1F600)})));
    EXPECT_TRUE(parsed.Named("text").empty()) << svg;
    EXPECT_EQ(parsed.Named("use").size(), 5u) << svg;
    // Five different characters need five outline definitions, one for each use.
    EXPECT_EQ(Count(svg, " id=\"glyph"), 5u) << svg;
    // An empty path would draw nothing and still pass the counts above. The leading space keeps an
    // id attribute from matching.
    EXPECT_EQ(Count(svg, " d=\"\""), 0u) << svg;
}

TEST_F(SvgTest, DoubleByteTextIsOneCharacterWithTheNodesColour) {
    ASSERT_TRUE(SetDoubleByteCodePage(932));
    ceq* c = celem_char::Create(3, 0x82A0);
    c->color = 2;
    ASSERT_TRUE(SvgOfTree(Row({c})));
    const std::vector<SvgElement> texts = parsed.Named("text");
    ASSERT_EQ(texts.size(), 1u) << svg;
    // The two-byte code gives one character, U+3042, which takes three bytes in UTF-8.
    EXPECT_EQ(texts[0].Text(), "\xE3\x81\x82");
    // A colour is a hash mark and six hexadecimal digits, seven characters in all.
    EXPECT_EQ(texts[0].Attr("fill").size(), 7u);
    EXPECT_EQ(Count(svg, "&#12354;"), 1u) << svg;
}

TEST_F(SvgTest, BarAccentOfKind22IsTwoRectangles) {
    ASSERT_TRUE(SvgOf("\\B{\\C(x)}"));
    // The accent goes into a document of its own, and the checks read that one. The equation
    // loaded above serves the writer.
    csvg_document doc;
    ceq* accent = celem_accent::Create(2, 22);
    accent->param = 16;
    epsf_t item;
    item.node = accent;
    // The sides are left, top, right and bottom in 1/32 pt: x is 64 / 32 = 2, the width 320 / 32 =
    // 10, the top 96 / 32 = 3 and the bottom 160 / 32 = 5.
    item.rect.Set(64, 96, 384, 160);
    csvg_writer writer(&eq);
    writer.WriteAccent(doc, doc.GetRootElement(), &eq, &item);
    // The item merely points at the accent, so the test frees it itself, and not before the writer
    // is done with it.
    ceq::DeleteTree(accent);
    SvgDocument out;
    std::string text;
    ASSERT_TRUE(doc.Write(false, "", text));
    ASSERT_TRUE(out.Parse(text));
    const std::vector<SvgElement> rects = out.Named("rect");
    ASSERT_EQ(rects.size(), 2u);
    for (const SvgElement& r : rects) {
        EXPECT_EQ(r.Attr("x"), "2");
        EXPECT_EQ(r.Attr("width"), "10");
        EXPECT_EQ(r.Attr("height"), "0.5");
        // A stroke would add to the bar on each side and make it thicker than its height says.
        EXPECT_EQ(r.Attr("stroke-width"), "0");
    }
    EXPECT_EQ(rects[0].Attr("y"), "3");
    EXPECT_EQ(rects[1].Attr("y"), "4.5");  // 0.5 pt above the item's bottom at 5 pt
}

TEST_F(SvgTest, BoxBackgroundsAndUnderline) {
    for (uint32_t background : {0u, 1u, 2u}) {
        SCOPED_TRACE(background);
        ceq* inner = Row({Letter('a')});
        inner->background = background;
        ASSERT_TRUE(SvgOfTree(Row({inner})));
        // Backgrounds 0 and 1 draw no rectangle here, and 2 draws one.
        EXPECT_EQ(parsed.Named("rect").size(), background == 2 ? 1u : 0u) << svg;
    }
    // An underlined box gets its rule and no background.
    ceq* inner = Row({Letter('a'), Letter('b')});
    inner->background = 2;
    inner->flags |= ceq::kFlagRuleUnderLine;
    ASSERT_TRUE(SvgOfTree(Row({inner})));
    const std::vector<SvgElement> rects = parsed.Named("rect");
    // Background 2 drew a rectangle in the loop above, so drawing both it and the rule would give
    // two. The shape, wider than high, points to the rule.
    ASSERT_EQ(rects.size(), 1u) << svg;
    EXPECT_GT(std::strtof(rects[0].Attr("width").c_str(), nullptr),
              std::strtof(rects[0].Attr("height").c_str(), nullptr));
}

// A down arrow (as files from other programs hold it in a fence) is the right arrow turned to run down its box:
// one filled outline, its tip at the middle of the bottom, its shaft up to the top, within the box's width.
TEST_F(SvgTest, StretchyDownArrowIsTheRightArrowTurned) {
    ASSERT_TRUE(SvgOf("\\B{\\C(x)}"));
    csvg_document doc;
    ceq* arrow = ceq::Create(ceq::kStretchy, 27, 0);
    epsf_t item;
    item.node = arrow;
    // In 1/32 pt this box is 3.125 pt wide and 18.75 pt high.
    item.rect.Set(0, 0, 100, 600);
    csvg_writer writer(&eq);
    writer.WriteElement(doc, doc.GetRootElement(), &eq, &item);
    ceq::DeleteTree(arrow);
    std::string text;
    ASSERT_TRUE(doc.Write(false, "", text));
    // The tip is at 1.5625, half the width, printed as 1.562, and at the full height of 18.750.
    // The shaft runs between 1.289 and 1.836, evenly about that middle, up to 0. The barbs reach x
    // 0 and 3.125, the sides of the box, and the path ends on its first point, which closes the
    // outline.
    EXPECT_EQ(text,
              "<svg><path d=\"M 1.289 15.625 L 0.000 14.062 L 1.562 18.750 L 3.125 14.062 L 1.836 15.625 L 1.836 "
              "0.000 L 1.289 0.000 L 1.289 15.625\" fill=\"#000000\" stroke=\"#000000\" stroke-width=\"0.1\"/></svg>");
}

TEST_F(SvgTest, GreyViewMakesEveryColourGrey) {
    for (bool grey : {false, true}) {
        SCOPED_TRACE(grey);
        SetGrayMode(grey);
        ceq* a = Letter('a');
        a->color = 150;
        ceq* box = Row({Letter('b')});
        box->background = 150;
        // The plus sign turns the lambda into a function pointer. The callback gives the equation
        // a colour entry numbered 150, the number that the letter and the box background refer to.
        ASSERT_TRUE(SvgOfTree(Row({a, box}), +[](ceqn& e) {
            color_unit_t red = ceqn_color_table::BuiltIn(2);
            red.id = 150;
            e.colors.Add(&red);
        }));
        size_t colours = 0;
        size_t greys = 0;
        for (const SvgElement& e : parsed.children) {
            for (const char* attr : {"fill", "stroke"}) {
                const std::string c = e.Attr(attr);
                // The length test passes over attributes that are absent and values such as
                // "none".
                if (c.size() == 7) {
                    ++colours;
                    // A colour is grey when its red, green and blue pairs are equal, as in
                    // #4c4c4c.
                    greys += c.substr(1, 2) == c.substr(3, 2) && c.substr(3, 2) == c.substr(5, 2) ? 1 : 0;
                }
            }
        }
        // Without a least number of colours, an empty drawing would pass the grey check with zero
        // equal to zero.
        EXPECT_GE(colours, 4u) << svg;
        if (grey) {
            EXPECT_EQ(greys, colours) << svg;
        } else {
            // Black is grey by this test too, so without the grey view it is enough that some
            // colour is not.
            EXPECT_LT(greys, colours) << svg;
        }
    }
    // The mode set in the loop outlasts the test, so it is loaded again for the tests that follow.
    LoadGrayMode();
}

TEST_F(SvgTest, RefusedWhileAnotherExportRunsAndForNull) {
    // The marker text shows that a refused or failed export leaves the caller's string alone.
    std::string out = "kept";
    EXPECT_FALSE(svg_write_equation(nullptr, "QXF..qxf", out));
    EXPECT_EQ(out, "kept");
    ASSERT_TRUE(LoadQxf(eq, QxfOf("\\B{\\C(x)}")));
    {
        // The scope stands for an export in progress. It ends with the block, so that the
        // allocation failure below is not hidden behind the same refusal.
        epsf_export_scope running(&eq);
        ASSERT_TRUE(running.Ok());
        EXPECT_FALSE(svg_write_equation(&eq, "QXF..qxf", out));
        EXPECT_EQ(out, "kept");
    }
    epsf_fail_item_allocation_at(1);
    EXPECT_FALSE(svg_write_equation(&eq, "QXF..qxf", out));
    // Zero turns the forced failure off again before anything else exports.
    epsf_fail_item_allocation_at(0);
    EXPECT_EQ(out, "kept");
    // The export works at another zoom, so a failure halfway must still put the old one back.
    EXPECT_EQ(eq.zoom, 100u);
}

}  // namespace

namespace {

TEST_F(SvgTest, FittedGlyphIsScaledOntoItsRectangle) {
    ASSERT_TRUE(SvgOf("\\B{\\C(x)}"));
    csvg_document doc;
    mychar glyph;
    glyph.face = "QXTimes";
    glyph.style = 1;
    glyph.size = 12;
    glyph.code = ')';
    // Measuring at 3200 gives the bounds in 1/32 pt, the unit of the target rectangle.
    glyph.Measure(3200.0f);
    const int32_t gw = glyph.bounds.Width();
    const int32_t gh = glyph.bounds.Height();
    ASSERT_GT(gw, 1);
    ASSERT_GT(gh, 1);
    myrect target;
    // The target is twice as wide and three times as high as the glyph, so the expected scales are
    // exactly 2 and 3.
    target.Set(320, 640, 320 + 2 * gw, 640 + 3 * gh);
    // The frame that normally declares this prefix is not written here, and the use element needs
    // it for xlink:href.
    doc.GetRootElement().SetAttribute("xmlns:xlink", "http://www.w3.org/1999/xlink");
    csvg_writer writer(&eq);
    writer.WriteFittedGlyph(doc, doc.GetRootElement(), target, "QXTimes", 1, 12, ')', 2);
    SvgDocument out;
    std::string text;
    ASSERT_TRUE(doc.Write(false, "", text));
    ASSERT_TRUE(out.Parse(text));
    // A glyph of the program's own face with no character of its own: its outline, stretched.
    const std::vector<SvgElement> uses = out.Named("use");
    ASSERT_EQ(uses.size(), 1u);
    EXPECT_EQ(uses[0].Attr("xlink:href"), "#" + writer.OutlineGlyphId("QXTimes", 1, ')'));
    float sx = 0, sy = 0, x = 0, y = 0, em = 0;
    // Five conversions show that the transform has the expected form. The translation stands after
    // the first scale and is multiplied by it: scale(2 3) translate(5 7) moves the origin to 10
    // 21. Hence the position checks below compare x * 2 and y * 3.
    ASSERT_EQ(std::sscanf(uses[0].Attr("transform").c_str(), "scale(%f %f) translate(%f %f) scale(%f)", &sx, &sy, &x,
                          &y, &em),
              5)
        << uses[0].Attr("transform");
    EXPECT_EQ(sx, 2.0f);
    EXPECT_EQ(sy, 3.0f);
    // The outline is drawn in thousandths of the font size, and 12 / 1000 is 0.012.
    EXPECT_FLOAT_EQ(em, 0.012f);
    // In the scaled space the glyph's origin is the rectangle's left less the scaled bearing, and its bottom.
    EXPECT_NEAR(x * 2, (320 - glyph.bearing * 2.0 / 3.0) * 0.03125, 0.01);
    EXPECT_NEAR(y * 3, (640 + 3 * gh + glyph.bounds.top * 3 + 1) * 0.03125, 0.01);
}

}  // namespace
}  // namespace QX_TEST_FILE
