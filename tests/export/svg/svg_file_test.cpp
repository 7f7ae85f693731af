// Saving as SVG and opening such files: the round trip through the two entries, the comment the reader looks for,
// files it refuses and hostile XML.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "convert/tree/ml_xml.h"
#include "elements/celem_accent.h"
#include "elements/celem_char.h"
#include "export/svg/svg_file.h"
#include "export/svg/svg_fixture.h"
#include "platform/paths.h"
#include "support/run_tool.h"

namespace QX_TEST_FILE {
namespace {

using namespace svgtest;
namespace fs = std::filesystem;

// Reads in binary mode so that comparisons see the exact bytes on disk. A file that cannot be
// opened gives an empty string, not an error.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Checks the shape of the byte sequences: a lead byte must be followed by as many continuation
// bytes as it announces. Raw E9 80 followed by '&', as in kEveryKind, fails: E9 asks for two
// continuation bytes, and '&' (26) is not one. Double-byte text copied unconverted into the file
// is caught this way.
bool IsUtf8(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // n is the number of continuation bytes still to come. 9 marks a byte that cannot start a
        // sequence: a stray continuation byte (80 to BF), or F8 and above.
        const size_t n = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : 9;
        if (n == 9) {
            return false;
        }
        for (size_t k = 1; k <= n; ++k) {
            // The bounds test comes first, so a sequence cut off by the end of the string fails
            // without reading past it.
            if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        i += n + 1;
    }
    return true;
}

// Every element kind the writer draws without the shape table: characters, symbols, double-byte text, accents
// (glyph and bars), a large operator, a wide symbol, boxes with a background and an underline, scripts and a
// fraction, in colour.
const char* const kEveryKind =
    "\\B{\\C(x)\\S(57)\\C(+)\\T(15){\\B{\\C(i)}\\B{\\C(2)}}\\T(39,0){\\B{\\C(a)}\\B{\\C(k)\\C(=)\\C(1)}\\B{\\C(n)}"
    "\\L(450,1)}\\C(\xE9\x80&<>)}";

class SvgFileTest : public SvgTest {
protected:
    testtools::ScratchFolder dir{"svg-file-"};
    std::string Path(const char* name) const { return (dir.Path() / name).string(); }
    // Saves, checks the file and opens it again; the QXF text the open gives.
    std::string RoundTrip(const char* name) {
        const std::string path = Path(name);
        std::string error;
        EXPECT_TRUE(svg_save_file(&eq, path, error)) << error;
        const std::string bytes = ReadAll(path);
        EXPECT_TRUE(IsUtf8(bytes));
        // A second parser, independent of the program's own, has to accept the file as well.
        const testtools::ToolResult lint = dir.Run({"xmllint", "--noout", path});
        EXPECT_EQ(lint.Exit, 0) << lint.Output;
        SvgDocument doc;
        EXPECT_TRUE(doc.Parse(bytes));
        EXPECT_FALSE(doc.children.empty());
        // EXPECT_FALSE records a failure but does not stop, so this guard keeps children[0] from
        // being read on an empty list.
        if (!doc.children.empty()) {
            EXPECT_EQ(doc.children[0].name, "#comment");
            const std::string comment = doc.children[0].node.GetNodeValue();
            // rfind with position 0 can only match at the start, which makes this a prefix test.
            EXPECT_EQ(comment.rfind("QXFDATAQXF.", 0), 0u);
            EXPECT_EQ(comment.substr(comment.size() - 4), ".qxf");
        }
        std::string qxf;
        EXPECT_TRUE(svg_open_file(path, qxf, error)) << error;
        return qxf;
    }
    // The QXF text the writer gives for the equation now in eq. Tests compare a reopened file with
    // this text and not with the content they loaded, so the writer's own spelling and header are
    // on both sides.
    std::string QxfText() {
        mystring text;
        ceqn_export_mgr writer;
        EXPECT_TRUE(writer.WriteDocument(&eq, text));
        return std::string(text.c_str(), text.GetLength());
    }
};

TEST_F(SvgFileTest, RoundTripThroughTheEntries) {
    for (const char* content : {"\\B{\\C(a+b)}", kEveryKind}) {
        SCOPED_TRACE(content);
        ASSERT_TRUE(LoadQxf(eq, QxfOf(content)));
        const std::string expected = QxfText();
        EXPECT_EQ(RoundTrip("equation.svg"), expected);
    }
    // The tree kinds QXF content cannot spell here: double-byte text, a bar accent, boxes with backgrounds and rules.
    ceq* underlined = Row({Letter('u')});
    underlined->flags |= ceq::kFlagRuleUnderLine;
    ceq* shaded = Row({Letter('v')});
    shaded->background = 2;
    ceq* accented = Letter('w');
    ceq::AttachAccentAt2(accented, celem_accent::Create(2, 22));
    // Loading the tree replaces the equation of the loop above, so the expected text has to be
    // taken again afterwards.
    ASSERT_TRUE(LoadTree(Row({underlined, shaded, accented, celem_char::Create(3, 0x82A0)})));
    const std::string expected = QxfText();
    EXPECT_EQ(RoundTrip("tree.svg"), expected);
}

// The documents that together hold every template and element of the format (the reader's fuzz seeds): each
// opens again as the same QXF text, stretchy shapes and all, though the drawing leaves those out for now.
TEST_F(SvgFileTest, RoundTripOfEveryTemplateAndElement) {
    // Counts the seeds so that an empty directory, where the loop body never runs, cannot pass as
    // a success.
    size_t opened = 0;
    for (const fs::directory_entry& seed : fs::directory_iterator(fs::path(QX_TEST_DATA_DIR) / "fuzz" / "qxf")) {
        SCOPED_TRACE(seed.path().filename().string());
        ASSERT_TRUE(LoadQxf(eq, ReadAll(seed.path().string())));
        const std::string expected = QxfText();
        EXPECT_EQ(RoundTrip("seed.svg"), expected);
        ++opened;
    }
    EXPECT_GE(opened, 5u);
}

TEST_F(SvgFileTest, FailedDocumentKeepsTheOldFile) {
    ASSERT_TRUE(LoadQxf(eq, QxfOf("\\B{\\C(x)}")));
    const std::string path = dir.Write("old.svg", "old contents");
    std::string error;
    svg_fail_document_creation_for_tests(true);
    EXPECT_FALSE(svg_save_file(&eq, path, error));
    // The switch stays on until it is turned off, so it is reset before anything else is checked;
    // otherwise the later saves would fail for this reason too.
    svg_fail_document_creation_for_tests(false);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(ReadAll(path), "old contents");
    // A write that fails halfway keeps it too.
    InjectWriteFaultForTests(10);
    EXPECT_FALSE(svg_save_file(&eq, path, error));
    InjectWriteFaultForTests(kNoWriteFault);
    EXPECT_EQ(ReadAll(path), "old contents");
    // With both faults off, the same equation saves to the same path, which shows that the faults
    // caused the two refusals.
    EXPECT_TRUE(svg_save_file(&eq, path, error)) << error;
    EXPECT_NE(ReadAll(path), "old contents");
}

TEST_F(SvgFileTest, OpenRefusesShortDamagedAndForeignFiles) {
    ASSERT_TRUE(LoadQxf(eq, QxfOf("\\B{\\C(x)}")));
    std::string qxf = "unchanged";
    std::string error;
    // Two runs of 60 spaces make each case after the first longer than 99 bytes, so that it is
    // refused for its own defect and not for its length.
    const std::string pad(60, ' ');
    struct Case {
        const char* name;
        std::string text;
    };
    const std::string shortFile = "<svg><!--QXFDATA" + EquationData(eq).substr(0, 40) + "--></svg>";
    const Case cases[] = {
        {"99 bytes", std::string("<svg>") + std::string(88, ' ') + "</svg>"},
        {"no comment", "<svg>" + pad + "<g/>" + pad + "</svg>"},
        {"not XML", "<svg>" + pad + "<!--QXFDATAQXF.abc.qxf-->" + pad},
        {"only the marker", "<svg>" + pad + "<!--QXFDATA-->" + pad + "</svg>"},
        {"damaged data", "<svg>" + pad + "<!--QXFDATAQXF.0123456789abcdef0123456789.qxf-->" + pad + "</svg>"},
    };
    // Guards the count in the first case: 5 + 88 + 6 = 99 bytes.
    EXPECT_EQ(cases[0].text.size(), 99u);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_FALSE(svg_open_file(dir.Write("bad.svg", k.text), qxf, error));
        EXPECT_FALSE(error.empty());
        // A refused file must leave the caller's text alone; qxf is shared by all the cases, so
        // one stray write would show here.
        EXPECT_EQ(qxf, "unchanged");
    }
    EXPECT_FALSE(svg_open_file(Path("missing.svg"), qxf, error));
    EXPECT_FALSE(error.empty());
}

TEST_F(SvgFileTest, OnlyTheRootsFirstMarkedCommentCounts) {
    ASSERT_TRUE(SvgOf("\\B{\\C(x)}"));
    const std::string data = EquationData(eq);
    std::string out;
    ASSERT_TRUE(svg_read_qxfdata(svg, out));
    EXPECT_EQ(out, data);
    const std::string pad(60, ' ');
    struct Case {
        const char* name;
        std::string text;
        bool found;
        const char* data;
    };
    // The comment must be a direct child of the root and start with the marker in capitals.
    // Unmarked comments and elements before it are skipped, and the first marked one wins. The
    // reader returns what follows the marker without judging it: "QXFDATAone" gives "one".
    const Case cases[] = {
        {"inside a group", "<svg><g><!--QXFDATAQXF.a.qxf--></g>" + pad + "</svg>", false, ""},
        {"lower case", "<svg><!--qxfdataQXF.a.qxf-->" + pad + "</svg>", false, ""},
        {"first of two", "<svg><!--other--><!--QXFDATAone--><!--QXFDATAtwo-->" + pad + "</svg>", true, "one"},
        {"after elements", "<svg><rect/><!--QXFDATAlate-->" + pad + "</svg>", true, "late"},
        {"outside the root", "<!--QXFDATAbefore--><svg>" + pad + "</svg>", false, ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::string got = "unchanged";
        EXPECT_EQ(svg_read_qxfdata(k.text, got), k.found);
        EXPECT_EQ(got, k.found ? k.data : "unchanged");
    }
}

TEST_F(SvgFileTest, HostileXmlFailsCleanlyWithoutOpeningFiles) {
    const std::string secret = dir.Write("secret.txt", "QXFDATAQXF.secret.qxf");
    const uint64_t opened = CMlXMLDocument::GetOpenedFileCount();
    // Each entity from b to k holds ten references to the one before it, so &k; stands for 10^10
    // copies of a's ten bytes, about 100 GB if it were expanded.
    std::string laughsText = "<?xml version=\"1.0\"?><!DOCTYPE svg [<!ENTITY a \"QXFDATAlol\">";
    char prev = 'a';
    for (char c = 'b'; c <= 'k'; ++c) {
        laughsText += std::string("<!ENTITY ") + c + " \"";
        for (int i = 0; i < 10; ++i) {
            laughsText += std::string("&") + prev + ";";
        }
        laughsText += "\">";
        prev = c;
    }
    laughsText += "]><svg><!--x--><text>&k;</text></svg>";
    const std::string laughs = laughsText;
    // The marked comment comes before the nesting and would read as "deep", so only the 5000
    // levels can be the reason for refusing it.
    std::string deep = "<svg><!--QXFDATAdeep-->";
    for (int i = 0; i < 5000; ++i) {
        deep += "<g>";
    }
    for (int i = 0; i < 5000; ++i) {
        deep += "</g>";
    }
    deep += "</svg>";
    // Both external documents name a file that really exists, so a parser that followed the
    // reference would succeed in opening it and raise the count compared at the end.
    const std::string external = "<?xml version=\"1.0\"?><!DOCTYPE svg [<!ENTITY e SYSTEM \"file://" + secret +
                                 "\">]><svg><text>&e;</text></svg>";
    const std::string externalDtd = "<?xml version=\"1.0\"?><!DOCTYPE svg SYSTEM \"" + secret +
                                    "\"><svg><text>x</text></svg>";
    // Each text goes through both entries, the reader on a string and the opening of a file, and
    // neither may touch out.
    for (const std::string* text : {&laughs, &external, &externalDtd}) {
        std::string out = "unchanged";
        EXPECT_FALSE(svg_read_qxfdata(*text, out));
        EXPECT_EQ(out, "unchanged");
        std::string error;
        EXPECT_FALSE(svg_open_file(dir.Write("hostile.svg", *text), out, error));
        EXPECT_EQ(out, "unchanged");
    }
    // A document nested far deeper than any the program writes is refused, its comment unread.
    std::string out = "unchanged";
    EXPECT_FALSE(svg_read_qxfdata(deep, out));
    EXPECT_EQ(out, "unchanged");
    // The count is taken before the first parse and must not have moved, although svg_open_file
    // has read three SVG files from disk in between: those reads are not part of it.
    EXPECT_EQ(CMlXMLDocument::GetOpenedFileCount(), opened);
}

}  // namespace
}  // namespace QX_TEST_FILE
