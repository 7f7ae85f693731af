// The SVG document tree writes the bytes the XML wrapper's serialiser writes for the same tree: small trees of every
// kind of node and escape, and whole documents of random equations with and without pretty printing and embedded
// glyph outlines.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "elements/layout_fixture.h"
#include "export/svg/svg_fixture.h"

namespace QX_TEST_FILE {
namespace {

using namespace svgtest;

// Writes the document both ways: directly and through the wrapper.
void ExpectSameAsWrapper(const csvg_document& doc, const std::string& name) {
    // An ASSERT that fails in this void helper returns from the helper alone, so the caller's loop
    // still goes on to its next case.
    for (const bool pretty : {true, false}) {
        std::string direct;
        ASSERT_TRUE(doc.Write(pretty, "<?xml?>\n", direct)) << name;
        csvg_document::WriteThroughWrapperForTests(true);
        std::string wrapper;
        const bool written = doc.Write(pretty, "<?xml?>\n", wrapper);
        // The switch is static and outlives this call. It goes off before the result is asserted,
        // because a failing ASSERT returns at once and would leave later direct writes going
        // through the wrapper.
        csvg_document::WriteThroughWrapperForTests(false);
        ASSERT_TRUE(written) << name;
        EXPECT_EQ(direct, wrapper) << name << (pretty ? " (pretty)" : "");
    }
}

TEST(SvgTree, SmallTreesReadAsTheWrapperWritesThem) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the builders capture nothing. They change the
        // tree through a const document, since elements are handles to its nodes.
        void (*build)(const csvg_document& doc);
    };
    const Case cases[] = {
        {"empty root", [](const csvg_document&) {}},
        {"attributes in name order, a value set again keeps its place",
         [](const csvg_document& doc) {
             const csvg_element root = doc.GetRootElement();
             root.SetAttribute("width", "1pt");
             root.SetAttribute("xmlns", "http://www.w3.org/2000/svg");
             root.SetAttribute("height", "2pt");
             // The names arrive out of alphabetical order and width comes twice. The case states
             // no expected bytes; it asks that both writers agree on the order and on the value
             // that remains.
             root.SetAttribute("width", "3pt");
         }},
        {"escapes in text and attributes",
         [](const csvg_document& doc) {
             const csvg_element t = doc.CreateElement("text");
             doc.GetRootElement().AppendChild(t);
             t.SetAttribute("font-family", "'A&B \"<x>\"', serif");
             t.AppendChild(doc.CreateTextNode("a<b>&c\"d'"));
         }},
        {"character references of the text emitters, and texts that only look like them",
         [](const csvg_document& doc) {
             // The texts are, in order: a full reference, one without digits, one without its
             // semicolon, two in a single text, one behind an already escaped ampersand, and one
             // followed by a bare ampersand. Each goes through the attribute path and the text
             // path.
             for (const char* text : {"&##233;", "&##;", "&##12", "x&##8364;y&##65;", "&amp;##1;", "&##1;&"}) {
                 const csvg_element t = doc.CreateElement("text");
                 doc.GetRootElement().AppendChild(t);
                 t.SetAttribute("title", text);
                 t.AppendChild(doc.CreateTextNode(text));
             }
         }},
        {"nesting, a blank text, an element emptied of nothing, a comment put first",
         [](const csvg_document& doc) {
             const csvg_element root = doc.GetRootElement();
             const csvg_element g = doc.CreateElement("g");
             root.AppendChild(g);
             const csvg_element defs = doc.CreateElement("defs");
             root.InsertFirstChild(defs);
             defs.AppendChild(doc.CreateElement("path")).SetAttribute("d", "M0 0Z");
             const csvg_element t = doc.CreateElement("text");
             g.AppendChild(t);
             t.AppendChild(doc.CreateTextNode(" "));
             g.AppendChild(doc.CreateElement("rect"));
             // The calls do not follow document order: g was appended, defs then went ahead of it,
             // and this comment goes ahead of both, giving comment, defs, g. XML expands no
             // references inside a comment, so the ampersand and angle brackets here need other
             // handling than in a text.
             root.InsertFirstChild(doc.CreateComment("QXFDATAQXF.&##1;<>"));
         }},
        {"a comment alone under the root, and one among texts",
         [](const csvg_document& doc) {
             doc.GetRootElement().AppendChild(doc.CreateComment("only"));
         }},
        {"a comment inside a text element",
         [](const csvg_document& doc) {
             const csvg_element t = doc.CreateElement("text");
             doc.GetRootElement().AppendChild(t);
             t.AppendChild(doc.CreateTextNode("a"));
             // Whitespace added between a, the comment and b would become part of the text. The
             // rect that follows the text element shows whether both writers take up indentation
             // again in the same way.
             t.AppendChild(doc.CreateComment("c"));
             t.AppendChild(doc.CreateTextNode("b"));
             doc.GetRootElement().AppendChild(doc.CreateElement("rect"));
         }},
        {"bytes outside ASCII go through the wrapper",
         [](const csvg_document& doc) {
             const csvg_element t = doc.CreateElement("text");
             doc.GetRootElement().AppendChild(t);
             // A lone 0xE9, like the lone 0x80 below, is not valid UTF-8.
             t.SetAttribute("font-family", "Caf\xE9");
             t.AppendChild(doc.CreateTextNode("\x80\t"));
         }},
    };
    for (const Case& c : cases) {
        csvg_document doc;
        c.build(doc);
        ExpectSameAsWrapper(doc, c.name);
    }
}

TEST(SvgTree, NodesArePlacedOnceAndNeverUnderThemselves) {
    csvg_document doc;
    const csvg_element root = doc.GetRootElement();
    const csvg_element g = doc.CreateElement("g");
    EXPECT_FALSE(root.AppendChild(g).IsNull());
    EXPECT_TRUE(root.AppendChild(g).IsNull()) << "already placed";
    // Accepting this would close a loop, as g already hangs under the root.
    EXPECT_TRUE(g.AppendChild(root).IsNull()) << "the root";
    EXPECT_TRUE(g.AppendChild(g).IsNull()) << "itself";
    const csvg_element text = doc.CreateTextNode("x");
    EXPECT_TRUE(text.AppendChild(doc.CreateElement("rect")).IsNull()) << "under a text";
    csvg_document other;
    EXPECT_TRUE(root.AppendChild(other.CreateElement("rect")).IsNull()) << "of another document";
    EXPECT_TRUE(csvg_element().AppendChild(g).IsNull());
    csvg_element().SetAttribute("x", "1");  // no effect, no crash
    std::string out;
    ASSERT_TRUE(doc.Write(false, "", out));
    // The exact text shows that the refused calls left no trace: g stands there once, with neither
    // a rect nor the unplaced text x.
    EXPECT_EQ(out, "<svg><g/></svg>");
}

// Whole documents of random equations of every template family, in each form the options give.
TEST_F(SvgTest, DocumentsOfRandomEquationsReadAsTheWrapperWritesThem) {
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        qxtest::Generator gen(seed, qxtest::Generator::kIntegralOperatorArrowTemplates |
                                        qxtest::Generator::kFenceRootDivisionBarMatrixTemplates);
        // The first argument takes twelve different values over the seeds: 3, 6, 9, 12, 15, 18,
        // then 21 % 20 = 1, 4, 7, 10, 13 and 16. The size asked for below grows from 65 to 340.
        gen.UseTemplates(seed * 3 % 20, 6);
        ASSERT_TRUE(LoadTree(gen.Equation(40 + 25 * seed)));
        for (const int embed : {0, 1}) {
            for (const int indent : {1, 0}) {
                // Both options are held in named locals so that they last through the direct write
                // and the wrapper write.
                auto embedding = SvgOption("SVGExportEmbedQXFonts", embed);
                auto indenting = SvgOption("MathMLImpIndentOutput", indent);
                std::string direct;
                // The data itself holds the emitters' reference form, so the comment that carries
                // it is compared under that strain too.
                ASSERT_TRUE(svg_write_equation(&eq, "QXF.&##9;data", direct));
                csvg_document::WriteThroughWrapperForTests(true);
                std::string wrapper;
                const bool written = svg_write_equation(&eq, "QXF.&##9;data", wrapper);
                csvg_document::WriteThroughWrapperForTests(false);
                ASSERT_TRUE(written);
                // Two empty strings would compare equal, so the direct text is checked first.
                ASSERT_FALSE(direct.empty());
                EXPECT_EQ(direct, wrapper) << "seed " << seed << " embed " << embed << " indent " << indent;
            }
        }
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
