// Characters and words of text pasted into the window: every character the reader is given stays (halfwidth
// katakana, which the double-byte code page holds as single bytes, and a tab in a MathML token, which is a blank of
// the text), TeX's text ligatures are the characters TeX prints for them, and the words our own LaTeX writes
// (\slash, \mathinner{..}, \lozenge) read as what they stand for. Each case goes through the window's Paste
// command; the window's LaTeX copies are pasted back, and pdflatex sets them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <regex>
#include <string>

#include "convert/export/ml_entry_points.h"
#include "convert/tree/ml_context.h"
#include "convert/tree/ml_error.h"
#include "convert_import/pasted_window_content.h"
#include "foundation/helpers.h"
#include "model/settings.h"
#include "convert_export/qxf_fixture.h"
#include "convert_import/latex_fixture.h"
#include "support/run_tool.h"
#include "support/window_paste.h"

namespace QX_TEST_FILE {
namespace {

// The window's content after `text` is pasted, without the line ends around it; the saved document opens again
// as the same.
std::string Pasted(const std::string& text, std::string* saved = nullptr) {
    const std::string document = PastedDocument(text);
    if (saved != nullptr) {
        *saved = document;
    }
    return LatexContentTrimmed(document);
}

// The content without the attribute blocks: the elements and their characters alone.
std::string Bare(const std::string& content) {
    static const std::regex blocks(R"(\[[^\]]*\])");
    return std::regex_replace(content, blocks, "");
}

// The window's copy as plain LaTeX (0) or AMS-LaTeX (1), the line ends around it dropped.
std::string Copy(const std::string& saved, uint16_t flavour) {
    const std::string latex = LatexExportedAs(saved, flavour, 0);
    const size_t first = latex.find_first_not_of("\r\n");
    const size_t last = latex.find_last_not_of("\r\n");
    return first == std::string::npos ? std::string() : latex.substr(first, last - first + 1);
}

constexpr const char* kReplacementCharacter = "\xEF\xBF\xBD";

// Every character of the text is kept: the halfwidth katakana in maths, in \text and \mbox and in MathML tokens,
// and a tab in a MathML token as a blank. Both LaTeX copies write no replacement character and read back as the
// same characters.
TEST(PastedTextWords, EveryCharacterIsKept) {
    const struct {
        const char* Pasted;
        const char* Bare;  // the window's content, attribute blocks aside
        bool ReadsBack;    // the LaTeX copies paste back as the same characters
    } cases[] = {
        {"$a \xEF\xBD\xB1 b$", "\\B{\\C(a)\\u(65393)\\C(b)}", true},
        {"\\text{\xEF\xBD\xB1\xEF\xBD\xB2\xEF\xBD\xB3} x", "\\B{\\u(65393,65394,65395)\\C(x)}", true},
        {"\\mbox{\xEF\xBD\xB1\xEF\xBD\xB2}", "\\B{\\u(65393,65394)}", true},
        {"$\\alpha\xEF\xBE\x9F\xEF\xBD\xA1$", "\\B{\\S(57)\\u(65439,65377)}", true},
        {"<math><mi>&#xFF71;</mi></math>", "\\B{\\u(65393)}", true},
        {"<math><mtext>&#xFF71;&#xFF72;</mtext><mi>x</mi></math>", "\\B{\\u(65393,65394)\\C(x)}", true},
        {"<math><mtext>a&#x9;b</mtext></math>", "\\B{\\C(a)\\SP(12)\\C(b)}", false},
        {"<math><mtext>a&#x9;&#xA;b</mtext></math>", "\\B{\\C(a)\\SP(12)\\C(b)}", false},
        {"<math><mi>a&#x9;b</mi></math>", "\\B{\\C(a)\\C( )\\C(b)}", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Pasted);
        std::string saved;
        const std::string content = Bare(Pasted(c.Pasted, &saved));
        EXPECT_EQ(content, c.Bare);
        for (const uint16_t flavour : {uint16_t{0}, uint16_t{1}}) {
            const std::string copy = Copy(saved, flavour);
            SCOPED_TRACE(copy);
            EXPECT_EQ(copy.find(kReplacementCharacter), std::string::npos);
            EXPECT_EQ(copy.find('\t'), std::string::npos);
            if (c.ReadsBack) {
                EXPECT_EQ(Bare(Pasted(copy)), content);
            }
        }
    }
}

struct TextCase {
    const char* Pasted;
    const char* Bare;   // the window's content, attribute blocks aside
    const char* Shown;  // what pdflatex prints for the plain LaTeX copy, blanks aside; "" not compared
};

// TeX's text ligatures and the words our writers write, with what TeX prints for each.
const TextCase kTextCases[] = {
    {"\\text{a -- b}", "\\B{\\C(a)\\SP(12)\\u(8211)\\SP(12)\\C(b)}", "a\xE2\x80\x93" "b"},
    {"\\text{a --- b}", "\\B{\\C(a)\\SP(12)\\u(8212)\\SP(12)\\C(b)}", "a\xE2\x80\x94" "b"},
    {"\\text{a - b}", "\\B{\\C(a)\\SP(12)\\C(-)\\SP(12)\\C(b)}", "a-b"},
    {"\\text{a \xE2\x80\x93 b}", "\\B{\\C(a)\\SP(12)\\u(8211)\\SP(12)\\C(b)}", "a\xE2\x80\x93" "b"},
    {"\\mathrm{a}\\;\\text{--}\\;\\mathrm{b}", "\\B{\\C(a)\\SP(12)\\u(8211)\\SP(12)\\C(b)}", "a\xE2\x80\x93" "b"},
    {"\\text{don't}", "\\B{\\C(don)\\u(8217)\\C(t)}", "don\xE2\x80\x99t"},
    {"\\text{``quoted''}", "\\B{\\u(8220)\\C(quoted)\\u(8221)}", "\xE2\x80\x9Cquoted\xE2\x80\x9D"},
    {"{a}\\slash{2}", "\\B{\\C(a)\\C(/)\\C(2)}", "a/2"},
    {"a\\mathinner{..}b", "\\B{\\C(a)\\S(679)\\C(b)}", ""},
    {"<math><mi>a</mi><mo>&#x2025;</mo><mi>b</mi></math>", "\\B{\\C(a)\\S(679)\\C(b)}", ""},
    {"\\lozenge\\diamond", "\\B{\\S(281,8)}", ""},
    {"<math><mo>&#x25CA;</mo><mo>&#x22C4;</mo></math>", "\\B{\\S(281,8)}", ""},
};

// The ligatures and words read as what TeX prints, and every LaTeX copy of the window reads back as the same.
TEST(PastedTextWords, TexTextReadsAsTexPrintsIt) {
    for (const TextCase& c : kTextCases) {
        SCOPED_TRACE(c.Pasted);
        std::string saved;
        const std::string content = Pasted(c.Pasted, &saved);
        EXPECT_EQ(Bare(content), c.Bare);
        for (const uint16_t flavour : {uint16_t{0}, uint16_t{1}}) {
            const std::string copy = Copy(saved, flavour);
            SCOPED_TRACE(copy);
            EXPECT_EQ(copy.find("{\\backslash}"), std::string::npos);
            EXPECT_EQ(Pasted(copy), content);
        }
    }
    // The inverted marks TeX prints for !` and ?` in text.
    EXPECT_EQ(Bare(Pasted("$\\text{!`a ?`b}$")), "\\B{\\u(161)\\C(a)\\SP(12)\\u(191)\\C(b)}");
    EXPECT_EQ(Bare(Pasted("$\\text{?`a}\\alpha$")), "\\B{\\u(191)\\C(a)\\S(57)}");
    // A bevelled fraction of MathML is copied as plain LaTeX's slash, which reads back as the slash, not as letters.
    std::string saved;
    Pasted("<math><mfrac bevelled=\"true\"><mi>a</mi><mn>2</mn></mfrac></math>", &saved);
    EXPECT_EQ(Bare(Pasted(Copy(saved, 0))), "\\B{\\C(a)\\C(/)\\C(2)}");
}

// A word of text is one text in every copy: its apostrophe and quotation marks, and its letters beyond the code
// page, stand in the text's style, MathML writes one "mtext", LaTeX one text group in TeX's ligatures, and each
// LaTeX copy pastes back as the same.
TEST(PastedTextWords, AWordOfTextIsOneTextInEveryCopy) {
    const struct {
        const char* Pasted;
        const char* MathML;  // the text's token in the MathML copy
        const char* Ams;     // the text group of the AMS-LaTeX copy
    } cases[] = {
        {"\\text{don't}+x", "<mtext>don&#x2019;t</mtext>", "\\text{don't}"},
        {"\\text{``quoted''}", "<mtext>&#x201c;quoted&#x201d;</mtext>", "\\text{``quoted''}"},
        {"\\text{caf\xC3\xA9}", "<mtext>caf&#xe9;</mtext>", "\\text{caf\xC3\xA9}"},
        {"\\text{ (\xC4\x91i\xE1\xBB\x81u ph\xE1\xBA\xA3i).}", "<mtext>&#xA0;(&#x111;i&#x1ec1;u&#xA0;ph&#x1ea3;i).</mtext>",
         "\\text{ (\xC4\x91i\xE1\xBB\x81u ph\xE1\xBA\xA3i).}"},
        {"\\text{l\xE1\xBA\xA1i}", "<mtext>l&#x1ea1;i</mtext>", "\\text{l\xE1\xBA\xA1i}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Pasted);
        std::string saved;
        const std::string content = Pasted(c.Pasted, &saved);
        const std::string mathml = MathMLExported(saved);
        EXPECT_NE(mathml.find(c.MathML), std::string::npos) << mathml;
        EXPECT_EQ(std::count(mathml.begin(), mathml.end(), '<') - 1, std::count(mathml.begin(), mathml.end(), '>') - 1);
        EXPECT_EQ(mathml.find("<mo>&#x2019;</mo>"), std::string::npos) << mathml;
        EXPECT_NE(Copy(saved, 1).find(c.Ams), std::string::npos) << Copy(saved, 1);
        for (const uint16_t flavour : {uint16_t{0}, uint16_t{1}}) {
            const std::string copy = Copy(saved, flavour);
            SCOPED_TRACE(copy);
            EXPECT_EQ(Pasted(copy), content);
        }
    }
}

// The window's content after `words` is typed, one character at a time, and given the Text style; the space bar
// is set to type the word space, the blank between words of text.
std::string TypedAsText(const std::string& words) {
    constexpr int32_t kWordSpace = 12;
    const uint32_t space = GetSpaceKindSetting(false);
    const uint32_t shiftSpace = GetSpaceKindSetting(true);
    SetSpaceKindSettings(kWordSpace, static_cast<int32_t>(shiftSpace));
    const testtools::WindowDocument window = testtools::window_detail::InWindow(std::string(), [&](ceqn_editor& e) {
        for (size_t pos = 0; pos < words.size();) {
            const auto lead = static_cast<unsigned char>(words[pos]);
            const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
            uint32_t code = length == 1 ? lead : lead & (0xFFu >> (length + 1));
            for (size_t k = 1; k < length; ++k) {
                code = (code << 6) | (static_cast<unsigned char>(words[pos + k]) & 0x3F);
            }
            pos += length;
            e.TypeChar(CodePointToCharCode(code));
        }
        EXPECT_TRUE(e.SelectAll());
        EXPECT_TRUE(e.DoEqStyle(7));
    });
    SetSpaceKindSettings(static_cast<int32_t>(space), static_cast<int32_t>(shiftSpace));
    MlResetConversionContext();
    EXPECT_EQ(window.Reopened, window.Saved) << words;
    return LatexContentTrimmed(window.Saved);
}

// Words pasted as text in any notation are what the window holds when they are typed with the Text style, and
// each copy writes them as one text run that pastes back the same.
TEST(PastedTextWords, TextPastedInAnyNotationIsTheTypedText) {
    const struct {
        const char* Words;     // typed with the Text style
        const char* Latex;     // the same as LaTeX
        const char* MathML;    // ... as MathML
        const char* AsciiMath; // ... as AsciiMath
    } cases[] = {
        {"\xD0\xB4\xD0\xB0 \xCE\xB1\xCE\xB2", "\\text{\xD0\xB4\xD0\xB0 \xCE\xB1\xCE\xB2}",
         "<math><mtext>\xD0\xB4\xD0\xB0 \xCE\xB1\xCE\xB2</mtext></math>", "\"\xD0\xB4\xD0\xB0 \xCE\xB1\xCE\xB2\""},
        {"don\xE2\x80\x99t", "\\text{don't}", "<math><mtext>don&#x2019;t</mtext></math>", "\"don\xE2\x80\x99t\""},
        {" (\xC4\x91i\xE1\xBB\x81u ph\xE1\xBA\xA3i).", "\\text{ (\xC4\x91i\xE1\xBB\x81u ph\xE1\xBA\xA3i).}",
         "<math><mtext> (\xC4\x91i\xE1\xBB\x81u ph\xE1\xBA\xA3i).</mtext></math>",
         "\" (\xC4\x91i\xE1\xBB\x81u ph\xE1\xBA\xA3i).\""},
        {"caf\xC3\xA9 x", "\\text{caf\xC3\xA9 x}", "<math><mtext>caf\xC3\xA9 x</mtext></math>", "\"caf\xC3\xA9 x\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Latex);
        const std::string typed = TypedAsText(c.Words);
        for (const char* pasted : {c.Latex, c.MathML, c.AsciiMath}) {
            SCOPED_TRACE(pasted);
            std::string saved;
            EXPECT_EQ(Pasted(pasted, &saved), typed);
            const std::string mathml = MathMLExported(saved);
            EXPECT_NE(mathml.find("<mtext"), std::string::npos) << mathml;
            EXPECT_EQ(mathml.find("<mtext"), mathml.rfind("<mtext")) << mathml;
            EXPECT_EQ(mathml.find("<mi>"), std::string::npos) << mathml;
            const std::string ams = Copy(saved, 1);
            EXPECT_EQ(ams.find("\\text{"), ams.rfind("\\text{")) << ams;
            EXPECT_NE(ams.find("\\text{"), std::string::npos) << ams;
            const std::string ascii = AsciiMathOf(saved);
            EXPECT_EQ(std::count(ascii.begin(), ascii.end(), '"'), 2) << ascii;
            for (const std::string& copy : {mathml, ams, ascii}) {
                SCOPED_TRACE(copy);
                EXPECT_EQ(Pasted(copy), typed);
            }
        }
    }
}

// Text of an East Asian script, which the double-byte code page holds, is text in every copy and comes back the
// same from each.
TEST(PastedTextWords, DoubleByteTextIsTextInEveryCopy) {
    const std::string word = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E";  // three ideographs
    std::string saved;
    const std::string content = Pasted("$\\text{" + word + "} = y$", &saved);
    ASSERT_NE(content.find("\\W[,,,7,"), std::string::npos) << content;
    const std::string mathml = MathMLExported(saved);
    EXPECT_NE(mathml.find("<mtext>&#x65e5;&#x672c;&#x8a9e;</mtext>"), std::string::npos) << mathml;
    const std::string ams = Copy(saved, 1);
    EXPECT_NE(ams.find("\\text{" + word + "}"), std::string::npos) << ams;
    const std::string ascii = AsciiMathOf(saved);
    EXPECT_NE(ascii.find("\"" + word + "\""), std::string::npos) << ascii;
    for (const std::string& copy : {mathml, ams, ascii}) {
        SCOPED_TRACE(copy);
        EXPECT_EQ(Pasted(copy), content);
    }
}

// Signs typed or pasted as text in the Text style are saved as they reopen.
TEST(PastedTextWords, SignsAsTextReopenAsSaved) {
    for (const char* typed : {"a+b", "x=1-y", "(a)"}) {
        SCOPED_TRACE(typed);
        EXPECT_NE(TypedAsText(typed), "");
    }
    for (const char* pasted : {"<math><mtext>+</mtext></math>", "<math><mi>a</mi><mtext>=</mtext></math>",
                               "$\\text{+}$", "`\"+\"`"}) {
        EXPECT_NE(Pasted(pasted), "") << pasted;
    }
}

// pdflatex sets each plain LaTeX copy without an error and prints the characters the window holds.
TEST(PastedTextWords, PdflatexPrintsWhatTheWindowHolds) {
    testtools::ScratchFolder scratch("qx_text_words_");
    for (const char* tool : {"pdflatex", "pdftotext"}) {
        if (!testtools::RunTool({tool, "-v"}, (scratch.Path() / "probe.out").string()).Started) {
            QX_SKIP_WITHOUT_TOOL(std::string(tool) + " is not installed");
        }
    }
    int n = 0;
    for (const TextCase& c : kTextCases) {
        SCOPED_TRACE(c.Pasted);
        std::string saved;
        Pasted(c.Pasted, &saved);
        const std::string copy = Copy(saved, 0);
        SCOPED_TRACE(copy);
        const std::string name = "w" + std::to_string(n++);
        const std::string file = scratch.Write(
            name + ".tex", "\\documentclass{article}\\usepackage{amsmath}\\usepackage{amssymb}\\pagestyle{empty}"
                           "\\begin{document}\n" + copy + "\n\\end{document}\n");
        scratch.Run({"pdflatex", "-interaction=nonstopmode", "-output-directory=" + scratch.Path().string(), file});
        std::ifstream log(scratch.Path() / (name + ".log"));
        std::string errors;
        for (std::string line; std::getline(log, line);) {
            if (line.starts_with("! ")) {
                errors += line + "\n";
            }
        }
        EXPECT_EQ(errors, "");
        const testtools::ToolResult text = scratch.Run({"pdftotext", (scratch.Path() / (name + ".pdf")).string(), "-"});
        EXPECT_EQ(text.Exit, 0) << text.Output;
        if (*c.Shown != '\0') {
            std::string shown;
            for (const char ch : text.Output) {
                if (ch != ' ' && ch != '\n' && ch != '\f') {
                    shown += ch;
                }
            }
            EXPECT_EQ(shown, c.Shown);
        }
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
