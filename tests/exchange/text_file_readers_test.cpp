// Reading MathML, LaTeX, AsciiMath and speech-text files: the program's own annotations before a conversion, the
// n-th equation of a file and its title, the TeX dialect's share of LaTeX files, the program's bytes of UTF-8 text,
// and the one message after every way of reading failed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/export/ml_entry_points.h"
#include "convert/import/ml_import_entry_points.h"
#include "exchange/file_buffer.h"
#include "exchange/file_readers.h"
#include "exchange/qxf_text.h"
#include "exchange_test_util.h"
#include "platform/messages.h"
#include "platform/profile.h"
#include "support/read_file.h"

namespace QX_TEST_FILE {
namespace {

using exchangetest::Scratch;

const std::string kQxf = "\\INFORMATION{\\VERSION(5, 7, 0)}\\SETTING{}\\CONTENT{\\B{\\C(x+1)}}";

std::string WriteFile(const std::string& name, const std::string& bytes) {
    const std::string path = Scratch(name);
    EXPECT_TRUE(WriteBufferToFile(std::vector<uint8_t>(bytes.begin(), bytes.end()), path));
    return path;
}

// An equation as the editor writes it, with the content given.
std::string QxfOf(const std::string& content) {
    const std::string header = testfiles::ReadFile(std::string(QX_TEST_DATA_DIR) + "/convert_export/header_compact.qxf");
    const std::string from = "\\CONTENT\r{\r";
    const size_t at = header.find(from);
    EXPECT_NE(at, std::string::npos);
    return header.substr(0, at + from.size()) + content + "\r}\r";
}

MlMathMLOptions MathMLOptions() {
    MlMathMLOptions o;
    o.CompactFormat = 1;
    o.Format = 2;
    return o;
}

MlLatexOptions LatexOptions() {
    MlLatexOptions o;
    o.CompactFormat = 1;
    o.Flavour = 1;
    return o;
}

// Records what a reader loads; refuses everything when told to.
struct Recorder {
    std::vector<std::string> qxf;
    std::vector<std::string> tex;
    bool accept = true;

    TextFileTarget Target() {
        TextFileTarget target;
        target.loadQxf = [this](const std::string& text) {
            qxf.push_back(text);
            return accept;
        };
        target.loadTexDialect = [this](const std::string& text) {
            tex.push_back(text);
            return accept;
        };
        return target;
    }
};

class TextFileReaders : public ::testing::Test {
protected:
    void SetUp() override { previous_ = SetMessageSink(&sink_); }
    void TearDown() override {
        SetMessageSink(previous_);
        for (const char* key : {"MathMLImpQXFAnno", "MathMLImpTexAnno", "LaTeXImpQXFAnno"}) {
            AppProfile().DeleteKey("ImpExpOptions", key);
        }
    }
    std::vector<std::string> Shown() {
        std::vector<std::string> texts;
        for (const auto& m : sink_.messages) {
            texts.push_back(m.text);
        }
        sink_.messages.clear();
        return texts;
    }

    ScriptedMessageSink sink_;
    MessageSink* previous_ = nullptr;
};

TEST(TextFileNames, NumberedTitles) {
    const struct {
        const char* path;
        int n;
        const char* title;
    } cases[] = {
        {"/d/eq.tex", 1, "/d/eq.tex"},   {"/d/eq.tex", 2, "/d/eq-2.tex"},     {"/d/eq.xml", 3, "/d/eq-3.xml"},
        {"/d/eq", 3, "/d/eq-3"},         {"/d.x/eq", 2, "/d-2.x/eq"},         {"/d/eq.final.tex", 2, "/d/eq.final-2.tex"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NumberedFileTitle(c.path, c.n), c.title) << c.path << " " << c.n;
    }
}

TEST(TextFileNames, TheFirstDollarPairsBecomeDisplayBrackets) {
    // The second search starts two characters after the first replacement: it finds the first formula's end.
    EXPECT_EQ(DisplayMathPairs("$$a$$ and $$b^2$$"), "\\[a\\] and $$b^2$$");
    EXPECT_EQ(DisplayMathPairs("x $$a"), "x \\[a");
    EXPECT_EQ(DisplayMathPairs("$$$$"), "\\[\\]");
    EXPECT_EQ(DisplayMathPairs("$a$"), "$a$");
}

TEST(TextFileNames, ProgramBytesOfUtf8AndCodePageText) {
    EXPECT_EQ(ProgramBytesOfText("a+b"), "a+b");
    EXPECT_EQ(ProgramBytesOfText("caf\xC3\xA9 \xE2\x82\xAC"), "caf\xE9 \x80");
    // Not UTF-8: already the program's bytes.
    EXPECT_EQ(ProgramBytesOfText("caf\xE9"), "caf\xE9");
}

TEST_F(TextFileReaders, MathMLAnnotationIsTrustedOverTheMathML) {
    // MathML whose own content (y) differs from the equation carried in its annotation (x+1).
    std::string mathml;
    ASSERT_TRUE(MlConvertQxfToMathML(QxfOf("\\B{\\C(y)}"), mathml, MathMLOptions(), "", PackQXFText(kQxf), ""));
    const std::string path = WriteFile("annotated.xml", mathml);
    Recorder reader;
    ASSERT_TRUE(ImportMathMLFile(path, 1, reader.Target()));
    ASSERT_EQ(reader.qxf.size(), 1u);
    EXPECT_EQ(reader.qxf[0], kQxf);

    // Without the option the MathML itself is read.
    AppProfile().WriteInt("ImpExpOptions", "MathMLImpQXFAnno", 0);
    reader.qxf.clear();
    ASSERT_TRUE(ImportMathMLFile(path, 1, reader.Target()));
    ASSERT_EQ(reader.qxf.size(), 1u);
    EXPECT_NE(reader.qxf[0].find("\\C(y)"), std::string::npos) << reader.qxf[0];
    EXPECT_TRUE(Shown().empty());
}

// A failure names the file and says a plain reason once: no routine's name, no doubled marks.
void ExpectPlainFailure(const std::string& shown, const std::string& file) {
    EXPECT_EQ(shown.rfind("\"" + file + "\" ", 0), 0u) << shown;
    EXPECT_EQ(shown.find(" from "), std::string::npos) << shown;
    EXPECT_EQ(shown.find("!!"), std::string::npos) << shown;
    EXPECT_EQ(shown.back(), '.') << shown;
    EXPECT_NE(shown[shown.size() - 2], '.') << shown;
}

TEST_F(TextFileReaders, NthMathMLEquationAndTheFailureMessage) {
    const std::string path = WriteFile("two.xml", "<html><body><math><mi>p</mi></math> and "
                                                  "<math><mi>q</mi></math></body></html>");
    int count = 0;
    ASSERT_TRUE(CountMathMLEquations(path, count));
    EXPECT_EQ(count, 2);
    Recorder reader;
    ASSERT_TRUE(ImportMathMLFile(path, 2, reader.Target()));
    ASSERT_EQ(reader.qxf.size(), 1u);
    EXPECT_NE(reader.qxf[0].find("\\C(q)"), std::string::npos) << reader.qxf[0];

    // Every way refused: one message naming the file when the conversion names no place.
    reader.accept = false;
    reader.qxf.clear();
    EXPECT_FALSE(ImportMathMLFile(path, 1, reader.Target()));
    EXPECT_EQ(reader.qxf.size(), 1u);
    const std::vector<std::string> shown = Shown();
    ASSERT_EQ(shown.size(), 1u);
    ExpectPlainFailure(shown[0], "two.xml");

    // Text that is not MathML at all: nothing loaded, nothing said (the open goes on to its next reader).
    const std::string plain = WriteFile("plain.xml", "just words");
    EXPECT_FALSE(ImportMathMLFile(plain, 1, reader.Target()));
    EXPECT_FALSE(CountMathMLEquations(plain, count));
    EXPECT_TRUE(Shown().empty());
}

TEST_F(TextFileReaders, LatexSegmentsAnnotationAndTheTexDialect) {
    const std::string path = WriteFile("two.tex", "$$a$$ and $$b^2$$");
    int count = 0;
    ASSERT_TRUE(CountLatexSegments(path, count));
    EXPECT_EQ(count, 2);
    EXPECT_TRUE(IsLatexTextFile(path));
    // The first formula became inline math, which the LaTeX reader reads itself; the second keeps its "$$" and
    // goes to the TeX dialect.
    Recorder first;
    ASSERT_TRUE(ImportLatexFile(path, 1, first.Target()));
    EXPECT_EQ(first.qxf.size(), 1u);
    EXPECT_TRUE(first.tex.empty());
    Recorder second;
    ASSERT_TRUE(ImportLatexFile(path, 2, second.Target()));
    EXPECT_TRUE(second.qxf.empty());
    ASSERT_EQ(second.tex.size(), 1u);
    EXPECT_NE(second.tex[0].find("b^2"), std::string::npos) << second.tex[0];

    // The program's own annotation line comes first.
    std::string latex;
    ASSERT_TRUE(MlConvertQxfToLatex(QxfOf("\\B{\\C(y)}"), latex, LatexOptions(), "", PackQXFText(kQxf), ""));
    ASSERT_NE(latex.find("%Quintalex "), std::string::npos) << latex;
    const std::string annotated = WriteFile("annotated.tex", latex);
    Recorder reader;
    ASSERT_TRUE(ImportLatexFile(annotated, 1, reader.Target()));
    ASSERT_EQ(reader.qxf.size(), 1u);
    EXPECT_EQ(reader.qxf[0], kQxf);
    AppProfile().WriteInt("ImpExpOptions", "LaTeXImpQXFAnno", 0);
    reader.qxf.clear();
    ASSERT_TRUE(ImportLatexFile(annotated, 1, reader.Target()));
    ASSERT_EQ(reader.qxf.size(), 1u);
    EXPECT_NE(reader.qxf[0].find("\\C(y)"), std::string::npos) << reader.qxf[0];

    // Refused: one message.
    reader.accept = false;
    EXPECT_FALSE(ImportLatexFile(annotated, 1, reader.Target()));
    const std::vector<std::string> shown = Shown();
    ASSERT_EQ(shown.size(), 1u);
    ExpectPlainFailure(shown[0], "annotated.tex");
}

TEST_F(TextFileReaders, AsciiMathAndSpeechFiles) {
    Recorder reader;
    const std::string ascii = WriteFile("eq.amath", "a+1");
    ASSERT_TRUE(ImportPlainTextFile(PlainTextNotation::AsciiMath, ascii, reader.Target().loadQxf));
    ASSERT_EQ(reader.qxf.size(), 1u);
    EXPECT_NE(reader.qxf[0].find("\\C(a)\\S(378)\\C(1)"), std::string::npos) << reader.qxf[0];
    const std::string speech = WriteFile("eq.mathtxt", "a plus 1");
    ASSERT_TRUE(ImportPlainTextFile(PlainTextNotation::Speech, speech, reader.Target().loadQxf));
    EXPECT_EQ(reader.qxf.size(), 2u);
    EXPECT_TRUE(Shown().empty());

    // Text AsciiMath cannot read: its message, naming the notation.
    const std::string bad = WriteFile("bad.amath", "");
    EXPECT_FALSE(ImportPlainTextFile(PlainTextNotation::AsciiMath, bad, reader.Target().loadQxf));
    std::vector<std::string> shown = Shown();
    ASSERT_EQ(shown.size(), 1u);
    ExpectPlainFailure(shown[0], "bad.amath");
    reader.accept = false;
    EXPECT_FALSE(ImportPlainTextFile(PlainTextNotation::Speech, speech, reader.Target().loadQxf));
    shown = Shown();
    ASSERT_EQ(shown.size(), 1u);
    ExpectPlainFailure(shown[0], "eq.mathtxt");

    // A missing file reads nothing and says nothing: the open's fallback reports it.
    EXPECT_FALSE(ImportPlainTextFile(PlainTextNotation::Speech, Scratch("missing.mathtxt"), reader.Target().loadQxf));
    EXPECT_TRUE(Shown().empty());
}

}  // namespace
}  // namespace QX_TEST_FILE
