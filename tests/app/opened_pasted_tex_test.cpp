// Display math of a LaTeX file that the LaTeX reader hands to the TeX dialect's route (a second formula): opened in
// the window it is the same equation as the same text pasted (the LaTeX reader), each name with the glyph TeX gives
// it, every character kept.
#include "app_fixture.h"

#include <QClipboard>
#include <QGuiApplication>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "editing/commands/paste_converters.h"

namespace QX_TEST_FILE {
namespace {

using apptest::AppTest;
using apptest::ContentOf;
using apptest::WriteFile;

class OpenedPastedTexTest : public AppTest {
protected:
    // The content of the equation the text opens as in a LaTeX file, where it is the file's second display formula:
    // the LaTeX reader hands that one to the TeX dialect's route, which opens it in a window of its own.
    std::string Opened(const std::string& name, const std::string& text) {
        WriteFile(Path(name), "$$x$$\n" + text + "\n");
        // The dialect's reader, counted.
        PasteConverters converters = DefaultPasteConverters();
        converters.texDialect = [this](const std::string& tex) {
            ++dialectReadings_;
            return DefaultPasteConverters().texDialect(tex);
        };
        ScopedPasteConverters scope(converters);
        CQuintalexDoc* first = app_->OpenDocumentFile(QPath(name));
        EXPECT_NE(first, nullptr) << text;
        CQuintalexDoc* second = Doc();
        EXPECT_TRUE(second != nullptr && second != first) << text;
        return first != nullptr && second != nullptr && second != first ? ContentOf(second) : std::string();
    }
    // The content of a new document the text (UTF-8) is pasted into.
    std::string Pasted(const std::string& text) {
        app_->Router().Execute(57600);
        QGuiApplication::clipboard()->setText(QString::fromUtf8(text.c_str()));
        Key(Qt::Key_V, Qt::ControlModifier);
        return ContentOf(Doc());
    }
    // The whole equation copied with Ctrl+C as the text kind `kind` alone (3 LaTeX, 2 AMS LaTeX, 5 MediaWiki, 4
    // Plain TeX).
    std::string CopyAs(int kind) {
        CopyTextAlone(kind);
        Key(Qt::Key_A, Qt::ControlModifier);
        Key(Qt::Key_C, Qt::ControlModifier);
        return QGuiApplication::clipboard()->text().toStdString();
    }
    // The content of the equation a TeX file holding the text alone opens as (a copy saved as a file).
    std::string OpenedAlone(const std::string& name, const std::string& text) {
        WriteFile(Path(name), text);
        CQuintalexDoc* doc = app_->OpenDocumentFile(QPath(name));
        EXPECT_NE(doc, nullptr) << text;
        return doc != nullptr ? ContentOf(doc) : std::string();
    }
    // A window holding the equation of the QXF content, opened from a file as a saved equation is.
    std::string OpenContent(const std::string& name, const std::string& content) {
        WriteFile(Path(name), "\\INFORMATION\r{\r\\VERSION(5, 7, 0)\r}\r\\SETTING\r{\r}\r\\CONTENT\r{\r" + content +
                                  "\r}\r");
        CQuintalexDoc* doc = app_->OpenDocumentFile(QPath(name));
        EXPECT_NE(doc, nullptr) << content;
        return doc != nullptr ? ContentOf(doc) : std::string();
    }
    int dialectReadings_ = 0;
};

// The text TeX reads: every comment (from "%" to the line's end) left out.
std::string WithoutComments(const std::string& text) {
    static const std::regex comment("%[^\\n]*\\n?");
    return std::regex_replace(text, comment, "");
}

// The text without the dialect's signature, as a user copying only the formula takes it.
std::string Unsigned(std::string text) {
    const std::string signature = "%Quintalex-TeX\n";
    if (const size_t at = text.find(signature); at != std::string::npos) {
        text.erase(at, signature.size());
    }
    return text;
}

// The symbol rows of an equation's content, in order ("\\S(154,158)" holds two).
std::vector<int> SymbolRows(const std::string& content) {
    std::vector<int> rows;
    static const std::regex symbol(R"(\\S(\[[^\]]*\])?\(([0-9,]+)\))");
    for (auto it = std::sregex_iterator(content.begin(), content.end(), symbol); it != std::sregex_iterator(); ++it) {
        std::stringstream ids((*it)[2].str());
        for (std::string id; std::getline(ids, id, ',');) {
            rows.push_back(std::stoi(id));
        }
    }
    return rows;
}

TEST_F(OpenedPastedTexTest, OpenedDisplayMathIsThePastedEquation) {
    Start();
    const struct {
        const char* Text;
        const char* Holds;  // a piece of the equation's QXF content
        bool Whole;         // the whole content is the paste's (else its symbols are, in order)
    } cases[] = {
        // The tie is a space, not a tilde, as LaTeX reads it: the no-break space in maths, a word space in text.
        {"$$a~b$$", "\\C(a)\\u(160)\\C(b)", true},
        {"$$\\text{a~b}+c$$", "\\S(378)", true},
        {"$$\\text{a~~b}$$", "\\SP(12)", true},
        // The double dagger and the dagger, binary signs as TeX sets them, and the ordinary ones.
        {"$$\\ddagger$$", "\\S(159)", true},
        {"$$a\\dagger b \\ddagger c\\dag \\ddag$$", "\\S(155)\\C(b)\\S(159)\\C(c)\\S(154,158)", true},
        // The index of a root written with a blank before its bracket.
        {"$$\\sqrt [3] a$$", "\\T(12", true},
        {"$$\\sqrt[3]{a}+\\sqrt [n] {b}$$", "\\T(12", true},
        // Characters beyond code page 1252 kept.
        {"$$\\text{数学} x$$", "\\W[", true},
        {"$$x+\\text{Ω and ∀}$$", "(8704)", true},
        {"$$x^{\\text{é}}+1$$", "(233)", true},
        // The stroked phi for \\phi, the open one for \\varphi, each in the small Greek letters' own face.
        {"$$\\phi + \\varphi$$", "\\S(503)\\S(378)\\S", true},
        {"$$\\Phi+\\phi_1+\\varphi^2$$", "\\S(32)", true},
        {"$$\\alpha+\\beta_1+\\omega^2$$", "\\S(57)\\S(378)", true},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        const int before = dialectReadings_;
        const std::string opened = Opened("display" + std::to_string(n++) + ".tex", c.Text);
        EXPECT_GT(dialectReadings_, before) << "the dialect's route was not taken";
        EXPECT_NE(opened.find(c.Holds), std::string::npos) << opened;
        EXPECT_EQ(opened.find('?'), std::string::npos) << opened;
        EXPECT_EQ(opened.find('~'), std::string::npos) << opened;
        const std::string pasted = Pasted(c.Text);
        EXPECT_EQ(SymbolRows(opened), SymbolRows(pasted)) << opened << "\n" << pasted;
        if (c.Whole) {
            EXPECT_EQ(opened, pasted);
        }
    }
}

// A small Greek letter typed in the window (Ctrl+G, then its key) carries no style of its own: it is drawn in the
// small Greek letters' style, italic as TeX sets it. Opened from a file and pasted it is that letter.
TEST_F(OpenedPastedTexTest, AGreekLetterIsTheOneTypedInTheWindow) {
    Start();
    app_->Router().Execute(57600);
    Key(Qt::Key_G, Qt::ControlModifier);
    Key(Qt::Key_A);
    const std::string typed = ContentOf(Doc());
    ASSERT_EQ(typed, "\\B{\\S(57)}");
    EXPECT_EQ(Opened("alpha.tex", "$$\\alpha$$"), typed);
    EXPECT_EQ(Pasted("\\alpha"), typed);
    EXPECT_EQ(Pasted("$\\alpha$"), typed);
    // Made bold in the window, it is bold italic: TeX's bold symbol of it.
    Key(Qt::Key_A, Qt::ControlModifier);
    Key(Qt::Key_B, Qt::ControlModifier);
    const std::string bold = ContentOf(Doc());
    EXPECT_EQ(bold, "\\B{\\S[,,,,,,,6,,](57)}");
    EXPECT_EQ(Pasted("\\boldsymbol{\\alpha}"), bold);
    EXPECT_EQ(Opened("boldalpha.tex", "$$\\boldsymbol{\\alpha}$$"), bold);
}

// Names of letters, signs, accents and functions, each a file's second display formula and pasted: the same
// equation, attribute for attribute.
TEST_F(OpenedPastedTexTest, EveryNameOpensAsItsPaste) {
    Start();
    const char* const names[] = {
        // The small Greek letters and their variants.
        "\\alpha", "\\beta", "\\gamma", "\\delta", "\\epsilon", "\\varepsilon", "\\zeta", "\\eta", "\\theta",
        "\\vartheta", "\\iota", "\\kappa", "\\lambda", "\\mu", "\\nu", "\\xi", "\\pi", "\\varpi", "\\rho",
        "\\varrho", "\\sigma", "\\varsigma", "\\tau", "\\upsilon", "\\phi", "\\varphi", "\\chi", "\\psi", "\\omega",
        // The capitals.
        "\\Gamma", "\\Delta", "\\Theta", "\\Lambda", "\\Xi", "\\Pi", "\\Sigma", "\\Upsilon", "\\Phi", "\\Psi",
        "\\Omega",
        // Greek letters with scripts and in a row of letters.
        "x_\\alpha+\\beta^{2}", "a\\gamma b\\delta", "\\lambda\\mu\\nu",
        // Letter-like signs.
        "\\ell", "\\hbar", "\\partial", "\\nabla", "\\infty", "\\aleph", "\\emptyset", "\\wp",
        // Binary signs and relations.
        "a\\pm b", "a\\mp b", "a\\times b", "a\\div b", "a\\cdot b", "a\\circ b", "a\\cup b", "a\\cap b",
        "a\\leq b", "a\\geq b", "a\\neq b", "a\\approx b", "a\\equiv b", "a\\sim b", "a\\simeq b", "a\\propto b",
        "a\\in B", "A\\subset B", "A\\supseteq B", "a\\rightarrow b", "a\\Rightarrow b",
        "a\\leftrightarrow b", "a\\mapsto b", "a\\ll b", "a\\perp b", "a\\parallel b",
        // Quantifiers, dots, large signs.
        "\\forall x\\exists y", "a_1,\\ldots,a_n", "a+\\cdots+b", "\\int_0^1 f",
        // Accents.
        "\\hat{a}", "\\bar{x}", "\\vec{v}", "\\dot{x}", "\\ddot{x}", "\\tilde{n}", "\\check{c}", "\\acute{e}",
        "\\grave{e}", "\\breve{u}", "\\hat{\\alpha}", "\\bar\\beta", "\\widehat{ab}", "\\overline{ab}",
        "\\underline{ab}",
        // Functions.
        "\\sin x", "\\cos\\theta", "\\tan x", "\\log x", "\\ln x", "\\exp x", "\\det A", "\\max_i a_i",
        "\\lim_{n} a_n", "\\arcsin x", "\\sinh x",
        // TeX's letters for the real and imaginary parts, and the rows the window's palettes give ∉ and →.
        "\\Re z+\\Im w", "\\Re(z)", "a\\notin B", "f:A\\to B", "x\\to\\infty",
        // Big operators in display style take their limits under and over them, beside them where \\nolimits says
        // so and in a fraction; the operand is what the LaTeX reader takes as the body.
        "\\sum_{i=1}^{n} a_i", "\\prod_{k=0}^{m} x_k+y", "\\bigcup_{i} A_i", "\\sum\\nolimits_{i}^{n} x",
        "\\frac{\\sum_i^n x}{2}", "\\sum_i (a+b)^2 c", "\\sum_{i} |x_i|^2 y", "\\sum_i\\sum_j a_{ij} b",
        "\\sum_i 2.5x", "\\sum_k = 0",
        // Integrals: the integrand is the one element after the sign; the thin space of the differential.
        "\\int_0^1 x\\,dx", "\\int f(x)\\,dx", "\\int\\sin x\\,dx", "\\int_0^1 \\frac{1}{x} dx",
        // TeX's spaces.
        "a\\quad b\\qquad c\\;d\\>e\\,f",
        // The bold symbol's letters bold italic, a small Greek one too; \\mathbf's Greek letter bold upright.
        "\\boldsymbol{\\alpha}+\\boldsymbol{x}+\\mathbf{\\alpha}",
    };
    int n = 0;
    for (const char* name : names) {
        const std::string text = std::string("$$") + name + "$$";
        SCOPED_TRACE(text);
        const int before = dialectReadings_;
        const std::string opened = Opened("name" + std::to_string(n++) + ".tex", text);
        EXPECT_GT(dialectReadings_, before) << "the dialect's route was not taken";
        EXPECT_EQ(opened, Pasted(text));
    }
}

// A LaTeX document's display math (the file a user writes, with its class and its document) opens as the paste of
// the same formula, big operators' limits under and over them as TeX sets them.
TEST_F(OpenedPastedTexTest, ADocumentsDisplayMathOpensAsItsPaste) {
    Start();
    int n = 0;
    for (const char* math : {"\\sum_{k=1}^n k", "a+\\sum_{i} x_i+\\int_0^1 x\\,dx", "\\prod_{k=0}^{m} x_k"}) {
        const std::string text = std::string("$$") + math + "$$";
        SCOPED_TRACE(text);
        const std::string name = "document" + std::to_string(n++) + ".tex";
        WriteFile(Path(name), "\\documentclass{article}\n\\begin{document}\n" + text + "\n\\end{document}\n");
        CQuintalexDoc* opened = app_->OpenDocumentFile(QPath(name));
        ASSERT_NE(opened, nullptr);
        const std::string content = ContentOf(opened);
        EXPECT_EQ(content, Pasted(text));
    }
}

// A delimiter after a size word (\\big ... \\Bigg) opened and pasted: a fence of that fixed height, alone where it
// has no partner (the bar of an evaluation), else round what stands up to its partner. The LaTeX reader states the
// sign's size, which the dialect leaves to the equation: that block is left out of both.
TEST_F(OpenedPastedTexTest, SizedDelimitersOpenAsTheirPaste) {
    Start();
    const auto withoutStatedSize = [](std::string content) {
        static const std::string stated = "\\V[,,,,,,012,,,,]";
        for (size_t at = content.find(stated); at != std::string::npos; at = content.find(stated, at)) {
            content.replace(at, stated.size(), "\\V");
        }
        return content;
    };
    const struct {
        const char* Text;
        const char* Holds;
    } cases[] = {
        {"F(x)\\Big|_a^b", "\\T(2,5,3){\\B{}\\V(22)}\\T(15)"},
        {"\\big( x \\big)", "\\T(0,5,1){\\B{\\C(x)}\\V(3)\\V(4)}"},
        {"\\Bigg[ x \\Bigg]", "\\T(0,5,8)"},
        {"\\big| x \\big|y", "\\T(0,5,1){\\B{\\C(x)}\\V(22)\\V(22)}\\C(y)"},
        {"\\Big( a \\big( b \\big) c \\Big)", "\\T(0,5,3){\\B{\\C(a)\\T(0,5,1)"},
        {"\\Big| x\\big| y\\Big|", "\\T(2,5,1)"},
        {"\\big\\langle x\\big\\rangle", "\\T(0,5,1){\\B{\\C(x)}\\V(9)\\V(10)}"},
        // TeX's double bar "\\|" after a size word is a fence as "\\Vert" is.
        {"\\big\\| x\\big\\|", "\\T(0,5,1){\\B{\\C(x)}\\V(24)\\V(24)}"},
        {"\\Bigl\\| x\\Bigr\\|+y", "\\T(0,5,3){\\B{\\C(x)}\\V(24)\\V(24)}\\S(378)\\C(y)"},
        // The relation forms keep their height and are relations (a class of their own), which pair with nothing.
        {"a \\bigm| b", "\\C(a)\\T[,,,,4,,,,,](2,5,1){\\B{}\\V(22)}\\C(b)"},
        {"\\big| a \\bigm| b \\big|",
         "\\T(0,5,1){\\B{\\C(a)\\T[,,,,4,,,,,](2,5,1){\\B{}\\V(22)}\\C(b)}\\V(22)\\V(22)}"},
        {"\\Bigm( x", "\\T[,,,,4,,,,,](2,5,3){\\B{}\\V(3)}\\C(x)"},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string text = std::string("$$") + c.Text + "$$";
        SCOPED_TRACE(text);
        const std::string opened = withoutStatedSize(Opened("sized" + std::to_string(n++) + ".tex", text));
        EXPECT_NE(opened.find(c.Holds), std::string::npos) << opened;
        EXPECT_EQ(opened, withoutStatedSize(Pasted(text)));
    }
}

// TeX's growing pair "\\left ... \\right" is one fence on both routes, the semi-fixed one every reader of LaTeX
// makes; TeX's "\\|" is the ordinary double bar "\\Vert" names, a fence only after "\\left" and the like.
TEST_F(OpenedPastedTexTest, FencePairsAndDoubleBarsOpenAsTheirPaste) {
    Start();
    const struct {
        const char* Text;
        const char* Holds;
    } cases[] = {
        {"\\left(a\\right)", "\\B{\\T(0,3){\\B{\\C(a)}\\V(3)\\V(4)}}"},
        {"\\left(\\frac{a}{b}\\right)+\\left[x\\right]", "\\S(378)\\T(0,3){\\B{\\C(x)}\\V(5)\\V(6)}"},
        {"\\left( x\\right.", "\\T(1,3){\\B{\\C(x)}\\V(3)}"},
        {"\\left. x\\right|_0", "\\T(2,3){\\B{\\C(x)}\\V(22)}"},
        {"\\left\\| x\\right\\|", "\\T(0,3){\\B{\\C(x)}\\V(24)\\V(24)}"},
        {"a\\|b", "\\B{\\C(a)\\S(50)\\C(b)}"},
        {"\\|x\\|_2+\\Vert y\\Vert", "\\B{\\S(50)\\C(x)\\S(50)\\T(16){\\B{\\C(2)}}\\S(378)\\S(50)\\C(y)\\S(50)}"},
        {"\\left(\\|v\\|\\right)", "\\T(0,3){\\B{\\S(50)\\C(v)\\S(50)}\\V(3)\\V(4)}"},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string text = std::string("$$") + c.Text + "$$";
        SCOPED_TRACE(text);
        const int before = dialectReadings_;
        const std::string opened = Opened("fence" + std::to_string(n++) + ".tex", text);
        EXPECT_GT(dialectReadings_, before) << "the dialect's route was not taken";
        EXPECT_NE(opened.find(c.Holds), std::string::npos) << opened;
        EXPECT_EQ(opened, Pasted(text));
    }
}

// The pasted pair's copy of every text kind writes "\\left(...\\right)" and reads back as the same fence, pasted and
// (the Plain TeX copy, the dialect's own text) opened from a file, with its signature and without it. A balanced
// fence (as files and other programs' equations hold it) keeps its sizing in the Plain TeX copy, which names it.
TEST_F(OpenedPastedTexTest, ACopyOfAFencePairReadsBackAsItself) {
    Start();
    const std::string pasted = Pasted("\\left(a\\right)");
    ASSERT_EQ(pasted, "\\B{\\T(0,3){\\B{\\C(a)}\\V(3)\\V(4)}}");
    int n = 0;
    for (const int kind : {3, 2, 5, 4}) {
        SCOPED_TRACE(kind);
        OpenContent("pair" + std::to_string(n) + ".qxf", pasted);
        const std::string copy = CopyAs(kind);
        EXPECT_NE(WithoutComments(copy).find("\\left({a}\\right)"), std::string::npos) << copy;
        EXPECT_EQ(Pasted(copy), pasted) << copy;
        EXPECT_EQ(Pasted(Unsigned(copy)), pasted) << copy;
        if (kind == 4) {
            EXPECT_EQ(OpenedAlone("paircopy.tex", copy), pasted) << copy;
            EXPECT_EQ(Opened("pairbare.tex", Unsigned(copy)), pasted) << copy;
        }
        ++n;
    }
    const std::string balanced = "\\B{\\T(0,0){\\B{\\C(a)}\\V(3)\\V(4)}}";
    ASSERT_EQ(OpenContent("balanced.qxf", balanced), balanced);
    const std::string copy = CopyAs(4);
    EXPECT_NE(copy.find("\\left%@sizing 0\n("), std::string::npos) << copy;
    EXPECT_EQ(Pasted(copy), balanced) << copy;
}

// A function word the window holds in the Function style (Re, rank, sgn): each text kind's copy, the Plain TeX one
// without its signature too, pastes back as that function word; opened from a file and pasted, TeX's operator form of
// it is the function word on both routes, \\mathrm of it upright letters.
TEST_F(OpenedPastedTexTest, FunctionWordsOfACopyPasteAsFunctionWords) {
    Start();
    const std::string function = "\\C[,,,1,";  // letters in the Function style
    int n = 0;
    for (const char* word : {"Re", "rank", "sgn", "Im"}) {
        SCOPED_TRACE(word);
        const std::string held = std::string("\\B{\\C[,,,1,,,,,,](") + word + ")\\C(z)}";
        for (const int kind : {3, 2, 5, 4}) {
            SCOPED_TRACE(kind);
            OpenContent("word" + std::to_string(n++) + ".qxf", held);
            const std::string copy = Unsigned(CopyAs(kind));
            EXPECT_EQ(Pasted(copy), std::string("\\B{\\C[,,,1,,,,1,,](") + word + ")\\C(z)}") << copy;
        }
        const std::string text = std::string("$$\\mathop{\\rm ") + word + "}\\nolimits z$$";
        const std::string opened = Opened("operator" + std::to_string(n++) + ".tex", text);
        EXPECT_TRUE(opened.starts_with("\\B{" + function)) << opened;
        const std::string pasted = Pasted(text);
        EXPECT_TRUE(pasted.starts_with("\\B{" + function) || pasted.starts_with(std::string("\\B{\\C(") + word + ")"))
            << pasted;
    }
    // \\operatorname of Re is the function word; \\mathrm of it stays upright letters.
    EXPECT_EQ(Pasted("\\operatorname{Re} z"), "\\B{\\C[,,,1,,,,1,,](Re)\\C(z)}");
    EXPECT_EQ(Pasted("\\mathop{\\mathrm{Re}}\\nolimits z"), "\\B{\\C[,,,1,,,,1,,](Re)\\C(z)}");
    EXPECT_EQ(Pasted("\\mathrm{Re}z"), "\\B{\\C[,,,,,0,,1,,](Re)\\C(z)}");
}

}  // namespace
}  // namespace QX_TEST_FILE
