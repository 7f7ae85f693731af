// The commands of a web renderer's support table pasted into the window: every row's example reads into its
// nearest construct (a symbol, an alphabet, a template, text), and no command is left as its backslash and letters
// but the few no table can know. The shapes of a representative set are checked element by element.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "convert_import/pasted_window_content.h"
#include "support/read_file.h"

namespace QX_TEST_FILE {
namespace {

// The window's content after the text is pasted (the saved document).
std::string PastedWindowContent(const std::string& text) {
    const testtools::WindowDocument window = testtools::PasteInWindow(text);
    MlResetConversionContext();
    return LatexContentOf(window.Saved);
}

// The words a pasted line left as a backslash and letters in the window's content: a backslash character (which
// the content writes doubled) and the letters after it, in its element or in the character element after it.
std::set<std::string> WordsLeft(const std::string& content) {
    static const std::regex word(R"(\\\\(?:\)\\C(?:\[[^\]]*\])?\()?([A-Za-z]+))");
    std::set<std::string> words;
    for (auto it = std::sregex_iterator(content.begin(), content.end(), word); it != std::sregex_iterator(); ++it) {
        words.insert("\\" + (*it)[1].str());
    }
    return words;
}

// Words a row may leave, each with why: what no table can know stays visible with its warning.
struct Left {
    const char* Row;   // a piece of the row
    const char* Word;
};
const Left kLeft[] = {
    // A picture from the web: the editor holds no images.
    {"\\includegraphics", "\\inclu"},
    // Verbatim text is the text as written, its backslash and all.
    {"\\verb!\\frac a b!", "\\frac"},
};

bool MayLeave(const std::string& row, const std::string& word) {
    for (const Left& left : kLeft) {
        if (row.find(left.Row) != std::string::npos && word.rfind(left.Word, 0) == 0) {
            return true;
        }
    }
    return false;
}

TEST(PastedKatexCommands, EverySupportedRowReadsIntoAConstruct) {
    const std::string rows =
        testfiles::ReadFile(std::string(QX_TEST_DATA_DIR) + "/convert_import/katex/support_examples.txt");
    std::istringstream lines(rows);
    std::string line;
    int count = 0;
    std::string left;
    while (std::getline(lines, line)) {
        if (line.empty()) {
            continue;
        }
        ++count;
        for (const std::string& word : WordsLeft(PastedWindowContent(line))) {
            if (!MayLeave(line, word)) {
                left += line + "  ->  " + word + "\n";
            }
        }
    }
    EXPECT_EQ(count, 983);
    EXPECT_EQ(left, "");
}

// The content without the attribute blocks: the elements and their characters alone.
std::string Bare(const std::string& content) {
    static const std::regex blocks(R"(\[[^\]]*\])");
    std::string bare;
    for (const char c : std::regex_replace(content, blocks, "")) {
        if (c != '\r' && c != '\n') {
            bare += c;
        }
    }
    return bare;
}

// The words that stand for other LaTeX read as that LaTeX: the same document, element for element.
TEST(PastedKatexCommands, ShortNamesReadAsWhatTheyStandFor) {
    const struct {
        const char* Word;
        const char* Same;
    } cases[] = {
        {"\\bm{\\beta}+\\pmb x", "\\boldsymbol{\\beta}+\\boldsymbol x"},
        {"\\R^n\\times\\N\\times\\Z\\times\\Complex", "\\mathbb{R}^n\\times\\mathbb{N}\\times\\mathbb{Z}\\times\\mathbb{C}"},
        {"a\\lt b\\gt c", "a<b>c"},
        {"\\alef\\larr\\Rarr\\hearts\\sub\\isin\\infin\\plusmn\\empty",
         "\\aleph\\leftarrow\\Rightarrow\\heartsuit\\subset\\in\\infty\\pm\\emptyset"},
        {"\\intop_0^1 f\\,dx", "\\int_0^1 f\\,dx"},
        {"\\varGamma(x)", "\\mathit{\\Gamma}(x)"},
        {"\\operatornamewithlimits{argmax}_x f", "\\operatorname*{argmax}_x f"},
        {"x\\enspace y\\space z\\nobreakspace w", "x\\hspace{0.5em}y\\ z~w"},
        {"\\mathnormal{ab}+\\emph{cd}+\\textmd{ef}", "{ab}+\\textit{cd}+\\textrm{ef}"},
        {"\\begin{pmatrix*}[r]0&-1\\\\-1&0\\end{pmatrix*}", "\\begin{pmatrix}0&-1\\\\-1&0\\end{pmatrix}"},
        {"\\begin{Vmatrix*}[r]a&b\\end{Vmatrix*}", "\\begin{Vmatrix}a&b\\end{Vmatrix}"},
        {"\\matrix{a&b\\cr c&d}", "\\begin{matrix}a&b\\\\c&d\\end{matrix}"},
        {"\\pmatrix{1&0\\cr0&1\\cr}", "\\begin{pmatrix}1&0\\\\0&1\\end{pmatrix}"},
        {"|x|=\\cases{x&x>0\\cr -x&x\\le0}", "|x|=\\begin{cases}x&x>0\\\\-x&x\\le0\\end{cases}"},
        {"\\overgroup{AB}+\\widecheck{x}", "\\overparen{AB}+\\check{x}"},
        {"A\\xtofrom[b]{a}B", "A\\xrightleftharpoons[b]{a}B"},
        {"\\enclose{longdiv}{123}", "\\longdiv{123}"},
        {"\\enclose{circle}[mathcolor=red]{x}", "\\textcircled{x}"},
        {"\\enclose{updiagonalstrike}{x}", "\\cancel{x}"},
        {"\\href{https://katex.org/}{x+1}", "x+1"},
        {"\\htmlClass{foo}{x}\\htmlId{bar}{y}", "xy"},
        {"\\lcm(a,b)+\\rank A+\\tr B+\\sgn x+\\diag(d)",
         "\\operatorname{lcm}(a,b)+\\operatorname{rank}A+\\operatorname{tr}B+\\operatorname{sgn}x+"
         "\\operatorname{diag}(d)"},
        {"\\char\"263A+\\char`x", "\xE2\x98\xBA+\\char`x"},
        {"\\bra{\\psi}\\ket{\\phi}", "\\langle\\psi\\vert\\vert\\phi\\rangle"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Word);
        EXPECT_EQ(Bare(PastedWindowContent(c.Word)), Bare(PastedWindowContent(c.Same)));
    }
}

// The constructs themselves: a symbol, an alphabet, a template, text.
TEST(PastedKatexCommands, EachWordBecomesItsConstruct) {
    const struct {
        const char* Text;
        const char* Bare;  // the window's content, attribute blocks aside
    } cases[] = {
        {"\\bm{\\beta}", "\\B{\\S(81)}"},
        {"\\R", "\\B{\\C(R)}"},
        {"x\\coloneqq y", "\\B{\\C(x)\\u(8788)\\C(y)}"},
        {"\\textcircled{a}", "\\B{\\T(57){\\B{\\C(a)}\\V(38,7)}}"},
        {"\\longdiv{123}", "\\B{\\T(13){\\B{\\C(123)}\\V(32)}}"},
        {"a_{\\angl n}", "\\B{\\C(a)\\T(16){\\B{\\T(57){\\B{\\C(n)}\\V(38,2)}}}}"},
        {"\\copyright\\TeX", "\\B{\\u(169)\\C(TeX)}"},
        {"\\lcm(a,b)", "\\B{\\C(lcm)\\C(\\()\\C(a)\\C(\\,)\\C(b)\\C(\\))}"},
        {"\\injlim_{i} A_i", "\\B{\\C(inj)\\SP(9)\\C(lim)\\T(16){\\B{\\C(i)}}\\C(A)\\T(16){\\B{\\C(i)}}}"},
        {"\\text{\\sout{abc}}", "\\B{\\T(56){\\B{\\C(abc)}\\V(23)}}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(Bare(PastedWindowContent(c.Text)), c.Bare);
    }
    // The bold symbol is bold, the letter of the alphabet in its alphabet, the operator name upright: the styles
    // of \boldsymbol, \mathbb and \operatorname.
    EXPECT_EQ(PastedWindowContent("\\bm{\\beta}"), PastedWindowContent("\\boldsymbol{\\beta}"));
    EXPECT_NE(PastedWindowContent("\\bm{\\beta}"), PastedWindowContent("\\beta"));
    EXPECT_EQ(PastedWindowContent("\\R"), PastedWindowContent("\\mathbb{R}"));
    EXPECT_NE(PastedWindowContent("\\R"), PastedWindowContent("R"));
    EXPECT_EQ(PastedWindowContent("\\rank A"), PastedWindowContent("\\operatorname{rank}A"));
    EXPECT_NE(PastedWindowContent("\\rank A"), PastedWindowContent("rank A"));
}

}  // namespace
}  // namespace QX_TEST_FILE
