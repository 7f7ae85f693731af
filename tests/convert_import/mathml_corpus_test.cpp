// Published MathML from Debian packages through the reader and back: every math element of blahtexml's XHTML
// example and of MathJax's MathML test page converts, the editor opens the QXF, the MathML export of that QXF is
// well-formed for xmllint and reads back to the same elements, numbers and texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "convert/export/ml_entry_points.h"
#include "convert/import/mathml/ml_mathml.h"
#include "convert/import/ml_import_entry_points.h"
#include "convert/tree/ml_root.h"
#include "convert_import/import_fixture.h"
#include "convert_import/mathml_cases.h"
#include "fuzz/fuzz_targets.h"
#include "support/run_tool.h"

namespace QX_TEST_FILE {
namespace {

constexpr const char* kBlahtexPage = "/usr/share/doc/blahtexml/examples/HTML+MathML.xml";
constexpr const char* kMathJaxPage = "/usr/share/javascript/mathjax/test/sample-mml.html";

// A shape as the export can keep it: the export writes a run of letters as one identifier per letter (what MathML
// means by "ax"), which reads back as one character each, and a superscript of such a run is a superscript template;
// neighbouring letters of one style are joined again by their text (their style fields stay and are compared), and
// that superscript named as the script template the reader makes of one letter.
// A line of the shape with the style fields the two readers record alike: a character's, symbol's or Unicode
// character's kind, style flags (upright, bold, italic) and style index. The set flag is dropped (the MathML reader turns it off for a
// style equal to the default record of its kind, which the QXF reader keeps set), and so are the fields of the
// other elements, whose records the readers fill in different ways.
std::string LetterStyleOnly(const std::string& line) {
    const size_t fields = line.find(" k=");
    if (fields == std::string::npos) {
        return line;
    }
    const size_t start = line.find_first_not_of(' ');
    const bool letter = line.compare(start, 5, "Char ") == 0 || line.compare(start, 7, "Symbol ") == 0 ||
                        line.compare(start, 8, "Unicode ") == 0;
    if (!letter) {
        return line.substr(0, fields);
    }
    std::string out = line;
    const size_t set = out.find(" set=", fields);
    if (set != std::string::npos) {
        const size_t end = out.find(' ', set + 1);
        out.erase(set, end == std::string::npos ? std::string::npos : end - set);
    }
    // Plain (1) is neither bold nor italic, as no flag (0) is: MathML writes both as upright.
    const size_t plain = out.find(" f=1 ", fields);
    if (plain != std::string::npos) {
        out.replace(plain, 5, " f=0 ");
    }
    // Text the readers read leaves its bits to the text style (-1), which the QXF reader spells out: upright.
    const size_t text = out.find(" f=-1 si=7", fields);
    if (text != std::string::npos) {
        out.replace(text, 10, " f=0 si=7");
    }
    return out;
}

std::string ComparableShape(const std::string& shape) {
    std::vector<std::string> lines;
    size_t from = 0;
    while (from < shape.size()) {
        const size_t end = shape.find('\n', from);
        lines.push_back(shape.substr(from, end == std::string::npos ? std::string::npos : end - from));
        from = end == std::string::npos ? shape.size() : end + 1;
    }
    // A line of letters: its indentation, its text and what follows the text (the strut and the style fields).
    const auto letters = [](const std::string& line, std::string& indent, std::string& text, std::string& fields) {
        const size_t at = line.find("Char \"");
        const size_t close = at == std::string::npos ? at : line.find("\" strut=0", at + 6);
        if (close == std::string::npos || line.find_first_not_of(' ') != at) {
            return false;
        }
        text = line.substr(at + 6, close - at - 6);
        indent = line.substr(0, at);
        fields = line.substr(close + 1);
        return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return std::isalpha(c) != 0; });
    };
    std::string out;
    std::string pendingIndent;
    std::string pendingFields;
    std::string pending;
    const auto flush = [&] {
        if (!pending.empty()) {
            out += pendingIndent + "Char \"" + pending + "\"" + pendingFields + "\n";
            pending.clear();
        }
    };
    for (std::string line : lines) {
        line = LetterStyleOnly(line);
        std::string indent;
        std::string text;
        std::string fields;
        if (letters(line, indent, text, fields)) {
            if (!pending.empty() && (indent != pendingIndent || fields != pendingFields)) {
                flush();
            }
            pendingIndent = indent;
            pendingFields = fields;
            pending += text;
            continue;
        }
        flush();
        const size_t multi = line.find("MultiScript pre=[] post=[17]");
        if (multi != std::string::npos) {
            line = line.substr(0, multi) + "Script t=26";
        }
        out += line + "\n";
    }
    flush();
    return out;
}

class MathMLCorpus : public ImportTest {
protected:
    static MlConvertOptions Options(uint16_t mathNumber) {
        MlConvertOptions options = ImportOptions(mathNumber, 1);
        options.DtdPath = ShippedDtdFolder();
        return options;
    }

    // One math element of a page: converted, opened by the editor, exported, checked by xmllint and read back.
    // Returns the shape of the tree the first read built.
    std::string RoundTrip(const std::string& page, uint16_t mathNumber) {
        std::string qxf;
        MlResetConversionContext();
        if (!MlConvertMathMLToQxf(page, qxf, Options(mathNumber))) {
            ADD_FAILURE() << "code " << ErrorCode() << " at " << ErrorAt();
            return "";
        }
        // The editor opens the QXF and writes the document with its own settings, which the export reads.
        std::string written;
        EXPECT_TRUE(qxfuzz::EditorRead(qxf, &written)) << qxf;

        MlResetConversionContext();
        std::string shape;
        {
            CMlMathML reader(Options(mathNumber));
            EXPECT_TRUE(reader.ReadMathML(page)) << ErrorAt();
            shape = ShapeOfTop(reader.GetTopEquation());
            const CMlTopEquation* top = reader.GetTopEquation();
            for (int32_t i = 0; top != nullptr && i < top->GetChildCount(); ++i) {
                FindRoots(*top->GetChild(static_cast<uint32_t>(i)));
            }
        }
        std::string expected;
        {
            MlConversionScope scope;
            auto parser = QxfMakeParser(QxfVariant::MathML);
            EXPECT_TRUE(parser->ReadQxf(written)) << ErrorAt() << "\n" << written;
            expected = ShapeOfTop(parser->GetTopEquation(), true);
        }

        MlMathMLOptions exportOptions;
        exportOptions.CompactFormat = 1;
        exportOptions.Entity = 0;
        std::string exported;
        MlResetConversionContext();
        if (!MlConvertQxfToMathML(written, exported, exportOptions, "", "", "")) {
            ADD_FAILURE() << "export: " << ErrorAt() << "\n" << written;
            return shape;
        }
        const std::string file = scratch_.Write("math.xml", exported);
        const testtools::ToolResult lint = scratch_.Run({"xmllint", "--noout", "--nonet", file});
        EXPECT_EQ(lint.Exit, 0) << lint.Output << exported;
        EXPECT_EQ(lint.Output, "");

        MlResetConversionContext();
        CMlMathML back(Options(1));
        EXPECT_TRUE(back.ReadMathML(exported)) << ErrorAt() << "\n" << exported;
        EXPECT_EQ(ComparableShape(ShapeOfTop(back.GetTopEquation(), true)), ComparableShape(expected)) << exported;
        return shape;
    }

    // The shapes of the radicands of the roots in the tree, in order.
    void FindRoots(const CMlBase& element) {
        if (const auto* root = dynamic_cast<const CMlRoot*>(&element)) {
            std::string radicand;
            Shape(*root->GetRadicand(), 0, false, radicand);
            radicands_.push_back(radicand);
        }
        if (const auto* parent = dynamic_cast<const CMlTemplate*>(&element)) {
            for (int32_t i = 0; i < parent->GetChildCount(); ++i) {
                FindRoots(*parent->GetChild(static_cast<uint32_t>(i)));
            }
        }
    }

    std::vector<std::string> radicands_;
    testtools::ScratchFolder scratch_{"qx_mathml_corpus_"};
};

// Each math element of the XHTML page, read by its index.
TEST_F(MathMLCorpus, BlahtexmlExamplePage) {
    const std::string page = ImportReadFile(kBlahtexPage);
    ASSERT_FALSE(page.empty()) << "Debian package blahtexml";
    uint16_t count = 0;
    ASSERT_TRUE(MlCheckMathML(page, Options(1), count));
    ASSERT_EQ(count, 7);
    for (uint16_t n = 1; n <= count; ++n) {
        SCOPED_TRACE("math element " + std::to_string(n));
        EXPECT_NE(RoundTrip(page, n), "");
    }
    // The distance sqrt(x^2 + y^2) keeps both squares under its radical.
    ASSERT_FALSE(radicands_.empty());
    EXPECT_EQ(radicands_[0],
              "Box\n"
              "  MultiScript pre=[] post=[17]\n    Box\n      Char \"x\" strut=0\n    Box\n    Box\n"
              "      Char \"2\" strut=0\n"
              "  Symbol 378 strut=0\n"
              "  MultiScript pre=[] post=[17]\n    Box\n      Char \"y\" strut=0\n    Box\n    Box\n"
              "      Char \"2\" strut=0\n");
}

// Each math element of the HTML page, cut out and read alone.
TEST_F(MathMLCorpus, MathJaxTestPage) {
    const std::string page = ImportReadFile(kMathJaxPage);
    ASSERT_FALSE(page.empty()) << "Debian package libjs-mathjax";
    std::vector<std::string> elements;
    for (size_t at = page.find("<math"); at != std::string::npos; at = page.find("<math", at)) {
        const size_t end = page.find("</math>", at);
        ASSERT_NE(end, std::string::npos);
        elements.push_back(page.substr(at, end + 7 - at));
        at = end;
    }
    ASSERT_EQ(elements.size(), 3u);
    for (size_t n = 0; n < elements.size(); ++n) {
        SCOPED_TRACE("math element " + std::to_string(n + 1));
        EXPECT_NE(RoundTrip(elements[n], 1), "");
    }
    // The quadratic formula keeps b squared, the minus, 4, a and c under its radical.
    ASSERT_EQ(radicands_.size(), 1u);
    EXPECT_EQ(radicands_[0],
              "Box\n"
              "  MultiScript pre=[] post=[17]\n    Box\n      Char \"b\" strut=0\n    Box\n    Box\n"
              "      Char \"2\" strut=0\n"
              "  Symbol 291 strut=0\n  Char \"4\" strut=0\n  Char \"a\" strut=0\n  Char \"c\" strut=0\n");
}

}  // namespace
}  // namespace QX_TEST_FILE
