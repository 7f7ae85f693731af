// The glyph definitions: the used glyphs of the program's faces copied out of their SVG font documents, and the
// font documents themselves.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "export/svg/svg_fixture.h"
#include "model/startup_tables.h"

namespace {

using namespace svgtest;

// The fonts of the "defs" element: for each, its id and its children's names and glyph "unicode" values.
struct DefinedFont {
    std::string id;
    std::vector<std::string> children;  // element names; a glyph as "glyph:" + its unicode
};

std::vector<DefinedFont> FontsOf(const SvgDocument& doc) {
    std::vector<DefinedFont> out;
    const std::vector<SvgElement> defs = doc.Named("defs");
    if (defs.empty()) {
        return out;
    }
    for (CMlXMLNode f = defs[0].node.GetFirstChild(); !f.IsNull(); f = f.GetNextSibling()) {
        if (f.GetNodeType() != 1) {
            continue;
        }
        DefinedFont font{f.GetAttributeUtf8("id"), {}};
        for (CMlXMLNode c = f.GetFirstChild(); !c.IsNull(); c = c.GetNextSibling()) {
            if (c.GetNodeType() == 1) {
                const std::string name = c.GetNodeName();
                font.children.push_back(name == "glyph" ? name + ":" + c.GetAttributeUtf8("unicode") : name);
            }
        }
        out.push_back(font);
    }
    return out;
}

TEST_F(SvgTest, NoDefinitionsWhileTheOptionIsOff) {
    ASSERT_TRUE(SvgOfTree(Row({WithFace(Letter('x'), "QXTimes", 0)})));
    EXPECT_TRUE(parsed.Named("defs").empty()) << svg;
}

TEST_F(SvgTest, DefinitionsHoldExactlyTheUsedGlyphs) {
    auto on = SvgOption("SVGExportEmbedQXFonts", 1);
    ASSERT_TRUE(SvgOfTree(Row({WithFace(Letter('x'), "QXTimes", 0), WithFace(Letter('+'), "QXTimes", 0),
                               WithFace(Letter('1'), "QXTimes", 0)})));
    ASSERT_GE(parsed.children.size(), 2u);
    EXPECT_EQ(parsed.children[0].name, "#comment");
    EXPECT_EQ(parsed.children[1].name, "defs");
    const std::vector<DefinedFont> fonts = FontsOf(parsed);
    ASSERT_EQ(fonts.size(), 1u) << svg.substr(0, 2000);
    EXPECT_EQ(fonts[0].id, "QXTimes");
    // Document order of the font: "+" (0x2B) before "1" before "x".
    EXPECT_EQ(fonts[0].children,
              (std::vector<std::string>{"font-face", "missing-glyph", "glyph:+", "glyph:1", "glyph:x"}));

    // A bold letter adds the bold face; an accented letter brings its face's whole glyph set.
    ASSERT_TRUE(SvgOfTree(Row({WithFace(Letter('x'), "QXTimes", 0), WithFace(Letter('x'), "QXTimes", 1),
                               WithFace(Letter(0xE9), "QXTimes", 2)})));
    const std::vector<DefinedFont> more = FontsOf(parsed);
    ASSERT_EQ(more.size(), 3u);
    EXPECT_EQ(more[0].id, "QXTimes");
    EXPECT_EQ(more[0].children.size(), 3u);
    EXPECT_EQ(more[1].id, "QXTimes-bold");
    EXPECT_EQ(more[1].children.size(), 3u);
    EXPECT_EQ(more[2].id, "QXTimes-italic");
    EXPECT_GT(more[2].children.size(), 60u);  // the whole set after the used glyphs
}

TEST_F(SvgTest, SystemFontsGiveAnEmptyDefinitionsElement) {
    auto on = SvgOption("SVGExportEmbedQXFonts", 1);
    ASSERT_TRUE(SvgOfTree(Row({WithFace(Letter('x'), "Liberation Serif", 0)})));
    const std::vector<SvgElement> defs = parsed.Named("defs");
    ASSERT_EQ(defs.size(), 1u);
    EXPECT_TRUE(defs[0].node.GetFirstChild().IsNull());
}

TEST(SvgFontDocuments, EveryRowLoadsAndParsesUnderItsOwnName) {
    for (const startup_tables::svg_font_face& row : startup_tables::svg_font_faces) {
        SCOPED_TRACE(row.name);
        std::string text;
        ASSERT_TRUE(svg_load_font_document(row.resource, text));
        CMlXMLDocument doc;
        ASSERT_TRUE(doc.CreateByXML(text, std::string(), false));
        const CMlXMLElement root = doc.GetRootElement();
        EXPECT_EQ(root.GetNodeName(), "font");
        EXPECT_EQ(root.GetAttributeUtf8("id"), row.name);
        size_t glyphs = 0;
        std::vector<std::string> order;
        for (CMlXMLNode c = root.GetFirstChild(); !c.IsNull(); c = c.GetNextSibling()) {
            if (c.GetNodeType() == 1) {
                order.push_back(c.GetNodeName());
                glyphs += c.GetNodeName() == "glyph" ? 1 : 0;
            }
        }
        ASSERT_GE(order.size(), 3u);
        EXPECT_EQ(order[0], "font-face");
        EXPECT_EQ(order[1], "missing-glyph");
        EXPECT_GT(glyphs, 10u);
        EXPECT_EQ(glyphs + 2, order.size());
    }
    std::string text;
    EXPECT_FALSE(svg_load_font_document(0, text));
}

}  // namespace
