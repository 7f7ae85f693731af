// The glyphs of the program's faces in SVG: characters as Unicode text, outlines where no character is known or the
// option asks to embed them.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "export/svg/svg_fixture.h"

namespace {

using namespace svgtest;

// The outline paths of the "defs" element by id, with their path data.
std::vector<std::pair<std::string, std::string>> OutlinesOf(const SvgDocument& doc) {
    std::vector<std::pair<std::string, std::string>> out;
    const std::vector<SvgElement> defs = doc.Named("defs");
    if (defs.empty()) {
        return out;
    }
    for (CMlXMLNode p = defs[0].node.GetFirstChild(); !p.IsNull(); p = p.GetNextSibling()) {
        if (p.GetNodeType() == 1 && p.GetNodeName() == "path") {
            out.emplace_back(p.GetAttributeUtf8("id"), p.GetAttributeUtf8("d"));
        }
    }
    return out;
}

// Outlines are the default, as no other machine has the program's faces; a stored "off" (or any value but 1)
// writes the glyphs as text.
TEST_F(SvgTest, OutlinesByDefaultAndTypedTextStaysTextWhileTheOptionIsOff) {
    ASSERT_TRUE(SvgOfTree(Row({WithFace(Letter('x'), "QXTimes", 0)})));
    EXPECT_TRUE(parsed.Named("text").empty()) << svg;
    ASSERT_EQ(parsed.Named("use").size(), 1u) << svg;
    ASSERT_EQ(parsed.Named("defs").size(), 1u) << svg;
    for (const int32_t off : {0, 2}) {
        auto text = SvgOption("SVGExportEmbedQXFonts", off);
        ASSERT_TRUE(SvgOfTree(Row({WithFace(Letter('x'), "QXTimes", 0)})));
        EXPECT_TRUE(parsed.Named("defs").empty()) << svg;
        EXPECT_TRUE(parsed.Named("use").empty()) << svg;
        ASSERT_EQ(parsed.Named("text").size(), 1u);
        EXPECT_EQ(parsed.Named("text")[0].Text(), "x");
    }
}

// With the option on every glyph is drawn from its outline, which every viewer shows without the program's
// fonts: one path per glyph and style in "defs", used where the glyph stands.
TEST_F(SvgTest, EmbeddedGlyphsAreOutlinePaths) {
    auto on = SvgOption("SVGExportEmbedQXFonts", 1);
    ASSERT_TRUE(SvgOfTree(Row({WithFace(Letter('x'), "QXTimes", 0), WithFace(Letter('+'), "QXTimes", 0),
                               WithFace(Letter('x'), "QXTimes", 0), WithFace(Letter('x'), "QXTimes", 1)})));
    ASSERT_GE(parsed.children.size(), 2u);
    EXPECT_EQ(parsed.children[0].name, "#comment");
    EXPECT_EQ(parsed.children[1].name, "defs");
    EXPECT_TRUE(parsed.Named("text").empty()) << svg;
    const std::vector<SvgElement> uses = parsed.Named("use");
    ASSERT_EQ(uses.size(), 4u) << svg;
    // The same glyph twice is one path; the bold x is another.
    const auto outlines = OutlinesOf(parsed);
    ASSERT_EQ(outlines.size(), 3u) << svg;
    EXPECT_EQ(uses[0].Attr("xlink:href"), "#" + outlines[0].first);
    EXPECT_EQ(uses[2].Attr("xlink:href"), uses[0].Attr("xlink:href"));
    EXPECT_NE(uses[3].Attr("xlink:href"), uses[0].Attr("xlink:href"));
    for (const auto& [id, d] : outlines) {
        EXPECT_EQ(d.rfind("M", 0), 0u) << id << " " << d;
        EXPECT_NE(d.find('Z'), std::string::npos) << id;
    }
    for (const SvgElement& use : uses) {
        EXPECT_EQ(use.Attr("transform").rfind("translate(", 0), 0u) << use.Attr("transform");
    }
}

// The program's symbol faces hold their characters at private codes: the SVG text carries the character a symbol
// stands for, its face first and a generic family after.
TEST_F(SvgTest, SymbolsAreTheirUnicodeCharacters) {
    auto text = SvgOption("SVGExportEmbedQXFonts", 0);  // glyphs as text
    ASSERT_TRUE(SvgOf("\\B{\\S(57)\\C(+)\\S(81)\\S(58)}"));
    std::vector<std::string> characters;
    for (const SvgElement& text : parsed.Named("text")) {
        characters.push_back(text.Text());
        EXPECT_NE(text.Attr("font-family").find(", serif"), std::string::npos) << text.Attr("font-family");
    }
    std::sort(characters.begin(), characters.end());
    // +, alpha, beta and the amalgamation sign, whatever the order of the drawing.
    EXPECT_EQ(characters, (std::vector<std::string>{"+", "\xCE\xB1", "\xCE\xB2", "\xE2\xA8\xBF"})) << svg;
    EXPECT_EQ(svg_font_family("Courier New"), "'Courier New', monospace");
    EXPECT_EQ(svg_font_family("QXCenturyOldGreek"), "QXCenturyOldGreek, serif");
    EXPECT_EQ(svg_font_family("Arial"), "Arial, sans-serif");
}

}  // namespace
