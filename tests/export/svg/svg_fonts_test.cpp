// The glyphs of the program's faces in SVG: characters as Unicode text, outlines where no character is known or the
// option asks to embed them.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "export/svg/svg_fixture.h"
#include "platform/fonts/fake_font_service.h"

namespace QX_TEST_FILE {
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

// A letter in its own face, style bits and point size.
ceq* StyledLetter(uint32_t code, const char* face, uint32_t styleBits, float pointSize) {
    ceq* c = WithFace(Letter(code), face, styleBits);
    c->flags |= ceq::kFlagOwnPointSize;
    c->own.pointSize = pointSize;
    return c;
}

// The path data of a glyph is kept from one document to the next. The same letter in other faces, styles and sizes
// must each keep their own outline: every document written after the others is what it is written alone.
TEST_F(SvgTest, KeptOutlinesNeverServeAnotherFaceStyleOrSize) {
    struct Case {
        const char* face;
        uint32_t style;
        float size;
    };
    const Case cases[] = {{"QXTimes", 0, 12}, {"QXTimes", 1, 20}, {"QXTimes", 2, 12}, {"QXTimes", 3, 7},
                          {"QXCenturyOld", 0, 12}, {"QXCenturyOld", 1, 30}, {"QXTextBook", 0, 9}};
    const auto write = [&](const Case& c) {
        std::string out;
        EXPECT_TRUE(LoadTree(
            Row({StyledLetter('g', c.face, c.style, c.size), StyledLetter('2', c.face, c.style, c.size)})));
        EXPECT_TRUE(svg_write_equation(&eq, "QXF.data", out));
        return out;
    };
    std::vector<std::string> alone;
    for (const Case& c : cases) {
        svg_forget_kept_outlines_for_tests();
        alone.push_back(write(c));
    }
    // The faces and styles draw the letters differently, so a path served for the wrong one shows.
    std::vector<std::string> paths;
    for (const std::string& text : alone) {
        ASSERT_TRUE(parsed.Parse(text)) << text;
        const auto outlines = OutlinesOf(parsed);
        ASSERT_EQ(outlines.size(), 2u) << text;
        paths.push_back(outlines[0].second);
    }
    for (size_t i = 0; i < paths.size(); ++i) {
        for (size_t j = i + 1; j < paths.size(); ++j) {
            EXPECT_NE(paths[i], paths[j]) << cases[i].face << " " << cases[i].style << " / " << cases[j].face << " "
                                          << cases[j].style;
        }
    }
    svg_forget_kept_outlines_for_tests();
    for (int round = 0; round < 2; ++round) {
        for (size_t i = 0; i < std::size(cases); ++i) {
            EXPECT_EQ(write(cases[i]), alone[i]) << "round " << round << ": " << cases[i].face << " style "
                                                 << cases[i].style << " size " << cases[i].size;
        }
    }
    for (size_t i = std::size(cases); i-- > 0;) {
        EXPECT_EQ(write(cases[i]), alone[i]) << "backwards: " << cases[i].face << " style " << cases[i].style;
    }
}

// Another font service (or a font registered since) may draw a face of the same name otherwise: the kept path data
// of that name is not used for it, and the first service's outline comes back with that service.
TEST_F(SvgTest, KeptOutlinesFollowTheFontService) {
    const auto pathOfX = [&] {
        std::string out;
        EXPECT_TRUE(LoadTree(Row({WithFace(Letter('x'), "QXTimes", 0)})));
        EXPECT_TRUE(svg_write_equation(&eq, "QXF.data", out));
        EXPECT_TRUE(parsed.Parse(out)) << out;
        const auto outlines = OutlinesOf(parsed);
        return outlines.size() == 1 ? outlines[0].second : std::string();
    };
    const std::string real = pathOfX();
    ASSERT_NE(real.find_first_of("QC"), std::string::npos) << real;  // the face's curves
    std::string fake;
    {
        auto service = std::make_unique<FakeFontService>();
        service->AddFace(FakeFace::Standard("QXTimes"));
        ScopedReferenceFonts fonts(std::move(service));
        fake = pathOfX();
    }
    // The table-driven face draws every glyph as its box: one closed four-corner contour.
    EXPECT_EQ(fake.find_first_of("QC"), std::string::npos) << fake;
    EXPECT_EQ(std::count(fake.begin(), fake.end(), 'L'), 3) << fake;
    EXPECT_EQ(pathOfX(), real);
}

}  // namespace

namespace {

// Every byte of several of the program's faces in each style, one document a face and style: thousands of glyphs,
// as a corpus of formulas draws.
constexpr const char* kCorpusFaces[] = {"QXTimes",  "QXCenturyNew", "QXCenturyOld", "QXCenturyOldGreek", "QXGreek",
                                        "QXTextBook", "QXEtc",      "QXExtra",      "QXRelation",      "QXBinary",
                                        "QXArrow",  "QXNegate",     "QXaCentury",   "QXaFraktur"};
constexpr size_t kCorpusDocuments = std::size(kCorpusFaces) * 4;

std::string CorpusDocument(SvgTest& t, size_t n) {
    const char* face = kCorpusFaces[n / 4];
    const auto style = static_cast<uint32_t>(n % 4);
    ceq* first = nullptr;
    for (uint32_t code = 0x21; code <= 0xFF; code = code == 0x7E ? 0xA1 : code + 1) {
        ceq* c = WithFace(Letter(code), face, style);
        if (first == nullptr) {
            first = c;
        } else {
            ceq::AppendSiblings(first, c);
        }
    }
    ceq* row = Row({});
    ceq::SetChildren(row, first);
    std::string text;
    EXPECT_TRUE(t.LoadTree(row));
    EXPECT_TRUE(svg_write_equation(&t.eq, "QXF.data", text));
    return text;
}

}  // namespace

// The kept path data holds a corpus of thousands of glyphs: written again, every document is the same text and no
// outline is loaded from the font service a second time; a document written from an empty record is the same too.
TEST_F(SvgTest, KeptOutlinesHoldACorpusAndAreNotLoadedAgain) {
    svg_forget_kept_outlines_for_tests();
    const uint64_t before = svg_kept_outline_loads_for_tests();
    std::vector<std::string> first;
    for (size_t n = 0; n < kCorpusDocuments; ++n) {
        first.push_back(CorpusDocument(*this, n));
    }
    const uint64_t loaded = svg_kept_outline_loads_for_tests() - before;
    EXPECT_GT(loaded, 5000u) << "the corpus must pass the 4,096 glyphs a smaller record held";
    for (size_t n = 0; n < kCorpusDocuments; ++n) {
        EXPECT_EQ(CorpusDocument(*this, n), first[n]) << "document " << n;
    }
    EXPECT_EQ(svg_kept_outline_loads_for_tests() - before, loaded) << "outlines loaded again";
    for (const size_t n : {size_t{0}, kCorpusDocuments / 2, kCorpusDocuments - 1}) {
        svg_forget_kept_outlines_for_tests();
        EXPECT_EQ(CorpusDocument(*this, n), first[n]) << "document " << n << " alone";
    }
}
}  // namespace QX_TEST_FILE
