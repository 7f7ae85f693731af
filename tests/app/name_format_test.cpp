// The file-name formats of Save As and the file kinds of the file prompts, without any window.
#include <gtest/gtest.h>

#include <string>

#include "app/file_kinds.h"
#include "app/name_format.h"
#include "platform/profile.h"

namespace QX_TEST_FILE {
namespace {

const LocalTime kMorning{2018, 3, 5, 10, 4, 9, 0};

TEST(NameFormat, MacrosExpand) {
    const struct {
        const char* format;
        const char* document;
        int32_t next;
        LocalTime time;
        const char* expected;
    } cases[] = {
        {"{Y}{M2}{D2}", "a", 1, kMorning, "20180305"},
        {"{Y}-{M}-{D}", "a", 1, kMorning, "2018-3-5"},
        {"{Y2}", "a", 1, LocalTime{1999, 12, 31, 23, 59, 59, 0}, "00"},
        {"{Y2}", "a", 1, kMorning, "18"},
        {"{Y2}", "a", 1, LocalTime{2105, 1, 1, 0, 0, 0, 0}, "105"},
        {"{H2}{m}{S}", "a", 1, kMorning, "1049"},
        {"{H}{m2}{S2}", "a", 1, kMorning, "100409"},
        {"eq{#}", "a", 29999, kMorning, "eq29999"},
        {"{DOCNAME}-{#3}", "Equation-1", 7, kMorning, "Equation-1-007"},
        {"{#}x{#2}", "a", 5, kMorning, "5x05"},
        {"{#3}", "a", 12345, kMorning, "12345"},
        // A counter of any other form stops the counting; a "{#}" after it reads "{#1}".
        {"{#12}", "a", 5, kMorning, "{#12}"},
        {"{#0}{#2}", "a", 5, kMorning, "{#0}{#2}"},
        {"{#x}{#}", "a", 5, kMorning, "{#x}{#1}"},
        {"{#2}{#", "a", 5, kMorning, "05{#"},
        // Inserted text is never expanded again: the expansion ends and keeps the name as it is.
        {"{DOCNAME}-x", "{DOCNAME}", 1, kMorning, "{DOCNAME}-x"},
        {"{DOCNAME}{#}", "{#}{Y}%s", 4, kMorning, "{#}{Y}%s4"},
        {"{DOC{DOCNAME}NAME}", "x", 1, kMorning, "{DOCxNAME}"},
        {"{{Y}}{y}{}", "a", 1, kMorning, "{2018}{y}{}"},
        {"", "a", 1, kMorning, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExpandNameFormat(c.format, c.document, c.next, c.time), c.expected) << c.format;
    }
}

TEST(NameFormat, NextValueAfterOk) {
    const struct {
        bool userDefined;
        const char* format;
        int32_t next;
        int32_t expected;
    } cases[] = {
        {true, "{DOCNAME}-{#3}", 7, 8},
        {true, "eq{#}", 29999, 1},   // 30,000 is the first value that wraps
        {true, "eq{#}", 29998, 29999},
        {true, "{#12}", 7, 7},       // not a counter
        {true, "{#x}{#}", 7, 8},     // a "{#}" anywhere counts
        {true, "{Y}", 7, 7},
        {false, "{#}", 7, 7},        // the default format uses no number
        {false, "{#}", 30000, 1},
        {true, "{#9}", 2147483647, 1},
    };
    for (const auto& c : cases) {
        const NamingChoice choice = CheckNumberMacro(c.userDefined, c.format, c.next);
        EXPECT_EQ(choice.nextValue, c.expected) << c.format << " " << c.next;
        EXPECT_EQ(choice.useDefaultFormat, !c.userDefined);
        EXPECT_EQ(choice.format, c.format);
    }
    for (int32_t stored : {0, -3, 30000, 2000000000}) {
        EXPECT_EQ(NormalizeNameCounter(stored), 1) << stored;
    }
    EXPECT_EQ(NormalizeNameCounter(29999), 29999);
    EXPECT_EQ(DocumentNameOfTitle("a.qxf"), "a");
    EXPECT_EQ(DocumentNameOfTitle("a.b.qxf"), "a.b");
    EXPECT_EQ(DocumentNameOfTitle("Equation-1"), "Equation-1");
}

TEST(FileKinds, NameKindFromThePath) {
    const struct {
        const char* path;
        NamedKind kind;
    } cases[] = {
        {"/x.png/eq.qxf", NamedKind::Qxf}, {"/a.tex/b.png", NamedKind::Png}, {"notes.txt", NamedKind::TeX},
        {"x.dat", NamedKind::None},        {"A.PDF", NamedKind::Pdf},        {"c.QXC", NamedKind::Qxf},
        {"p.jpeg", NamedKind::Jpeg},       {"m.mathml", NamedKind::MathML},  {"s.mathtxt", NamedKind::Speech},
        {"a.amath", NamedKind::AsciiMath}, {"d.svg", NamedKind::Svg},        {"x.svg.txt", NamedKind::Svg},
        {"w.wmf", NamedKind::Metafile},    {"f.lat", NamedKind::TeX},        {"g.gif", NamedKind::Gif},
        {"r.eps", NamedKind::Eps},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NamedKindOf(c.path), c.kind) << c.path;
    }
}

// The content decides before the name: signatures, QXF text at 0, 4 (clip) or 28 (native data), markup, text.
TEST(FileKinds, ContentFromTheFirstBytes) {
    const std::string qxf = "\\INFORMATION{\\CREATOR(x)}";
    std::string native(28, '\0');
    native[2] = 1;
    const struct {
        std::string head;
        FileContent content;
    } cases[] = {
        {"", FileContent::Empty},
        {qxf, FileContent::Qxf},
        {"\xEF\xBB\xBF \r\n" + qxf, FileContent::Qxf},
        {std::string("\x20\0\0\0", 4) + qxf, FileContent::Clip},
        {native + qxf, FileContent::Native},
        {"\x89PNG\r\n\x1A\nrest", FileContent::Png},
        {"\xFF\xD8\xFF\xE0", FileContent::Jpeg},
        {"GIF89a...", FileContent::Gif},
        {std::string("BM\x10\0\0\0\0\0\0\0\x36\0\0\0", 14) + std::string(20, '\0'), FileContent::Bmp},
        {"BM is a text", FileContent::Text},
        {"%PDF-1.4\n", FileContent::Pdf},
        {"%!PS-Adobe-3.0 EPSF-3.0\n", FileContent::Eps},
        {"\xC5\xD0\xD3\xC6", FileContent::Eps},
        {std::string("\x01\0\0\0", 4) + std::string(36, '\x01') + " EMF", FileContent::Metafile},
        {"\xD7\xCD\xC6\x9A\0\0", FileContent::Metafile},
        {"<?xml version=\"1.0\"?>\n<!-- c -->\n<svg xmlns=\"x\"/>", FileContent::Svg},
        {"<svg:svg>", FileContent::Svg},
        {"<html><body><math><mi>x</mi></math></body></html>", FileContent::MathML},
        {"<m:math xmlns:m=\"x\"/>", FileContent::MathML},
        {"<html><body><mathematics/></body></html>", FileContent::Text},
        {"$x^2$", FileContent::Text},
        {std::string("\x01\x02\x03\xFE", 4), FileContent::Binary},
        {std::string("\0abc", 4), FileContent::Binary},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FileContentOf(c.head, c.head.size() + (c.head.empty() ? 0 : 10)), c.content) << c.head;
    }
    EXPECT_EQ(FileContentOf("abc", 0), FileContent::Empty);
}

TEST(FileKinds, ExtensionsAsThePromptsSeeThem) {
    for (const char* name :
         {"a.qxf", "a.mml", "a.latex", "a.mathml", "a.mathtxt", "a.123456789", ".qxf", "a.\u00e9\u00e9\u00e9\u00e9"}) {
        EXPECT_TRUE(HasOpenExtension(name)) << name;
    }
    for (const char* name :
         {"a", "a.b", "Equation-1", ".qx", "abc.12345678", "a.12345678901", "abcd", "\u00e9.\u00e9\u00e9"}) {
        EXPECT_FALSE(HasOpenExtension(name)) << name;
    }
    EXPECT_EQ(FileNamePart("/a.b/cd"), "cd");
    EXPECT_EQ(FileNamePart("cd"), "cd");
}

TEST(FileKinds, FilterLists) {
    const auto open = OpenKindFilters();
    ASSERT_EQ(open.size(), 13u);
    EXPECT_EQ(open[0].text, "Quintalex file (*.qxf)");
    EXPECT_EQ(open[0].patterns, "*.qxf;*.qxc");
    EXPECT_EQ(open[8].text, "MathML file (*.html, *.htm, *.xml, *.mml, *.mathml)");
    EXPECT_EQ(open[8].extension, ".html");
    EXPECT_EQ(open[9].text, "TeX file (*.tex, *.lat, *.latex, *.txt)");
    EXPECT_EQ(open[12].extension, "");
    AppProfile().WriteInt("ImpExpOptions", "MathMLExpHTMLHeader", 0);
    EXPECT_EQ(OpenKindFilters()[8].text, "MathML file (*.xml, *.mml, *.mathml, *.html, *.htm)");
    EXPECT_EQ(OpenKindFilters()[8].extension, ".xml");
    AppProfile().WriteInt("ImpExpOptions", "MathMLExpHTMLHeader", 1);
    AppProfile().WriteInt("ImpExpOptions", "MathMLImpUseMathBlockForMSWord", 1);
    EXPECT_EQ(OpenKindFilters()[8].extension, ".xml");
    AppProfile().DeleteKey("ImpExpOptions", "MathMLImpUseMathBlockForMSWord");
    AppProfile().DeleteKey("ImpExpOptions", "MathMLExpHTMLHeader");

    const auto& save = SaveKindFilters();
    ASSERT_EQ(save.size(), 10u);
    EXPECT_EQ(save[7].text, "AsciiMath file (*.txt, *.amath)");
    EXPECT_EQ(save[9].text, "EPS file (*.eps)");
    for (size_t i = 0; i < 9; ++i) {
        EXPECT_EQ(save[i].kind, static_cast<int32_t>(i + 1));
    }
    EXPECT_EQ(SaveKindExtension(9), ".mathtxt");
    EXPECT_EQ(SaveKindExtension(kSaveKindEps), ".eps");
    EXPECT_EQ(SaveKindExtension(kSaveKindPdf), ".pdf");
    EXPECT_EQ(SaveKindExtension(0), "");
    EXPECT_EQ(SaveKindExtension(12), "");
}

// Save As and Save Copy As: the kind a typed extension shows wins over the filter; any other name takes the
// filter's extension and kind.
TEST(FileKinds, OneRuleForBothSavePrompts) {
    const struct {
        const char* typed;
        int32_t filter;
        const char* path;
        int32_t kind;
    } cases[] = {
        {"/d/x.svg", 6, "/d/x.svg", 7},          {"/d/x", 6, "/d/x.png", 6},
        {"/d/eq.final", 6, "/d/eq.final.png", 6}, {"/d/rich.eps", 1, "/d/rich.eps", kSaveKindEps},
        {"/d/r", kSaveKindEps, "/d/r.eps", kSaveKindEps},
        {"/d/A.PNG", 1, "/d/A.PNG", 6},           {"/d/eq.mml", 1, "/d/eq.mml", kSaveKindMathML},
        {"/d/eq.tex", 8, "/d/eq.tex", kSaveKindAmsLatex},
        {"/d/eq.pdf", 1, "/d/eq.pdf", kSaveKindPdf}, {"/x.png/eq", 1, "/x.png/eq.qxf", 1},
        {"/d/v1.2", 2, "/d/v1.2.wmf", 2},         {"/d/n.", 0, "/d/n..qxf", 1},
    };
    for (const auto& c : cases) {
        std::string path = c.typed;
        EXPECT_EQ(SettleSaveKind(path, c.filter), c.kind) << c.typed;
        EXPECT_EQ(path, c.path) << c.typed;
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
