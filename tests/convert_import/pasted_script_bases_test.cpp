// The base of a script after a run of characters, pasted into the window and written by every export: the last
// letter of a run of letters, a whole number, a whole function name or word, a bracket with what it closes. The
// window keeps the run as it was pasted (the QXF and so the picture stay), and the LaTeX and AsciiMath exports read
// back through the paste give the same bases.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "convert/export/ml_entry_points.h"
#include "convert/tree/ml_context.h"
#include "convert/tree/ml_error.h"
#include "convert_export/qxf_fixture.h"
#include "convert_import/latex_fixture.h"
#include "support/window_paste.h"
#include "texdialect/tex_writer.h"

namespace QX_TEST_FILE {
namespace {

// A small reader of the MathML the exports write: elements, their text, nothing else (attributes, comments and the
// XML declaration are passed over).
struct XmlNode {
    std::string Name;
    std::string Text;
    std::vector<XmlNode> Children;
};

class XmlWalk {
public:
    explicit XmlWalk(std::string_view text) : text_(text) {}

    // The document's elements under one unnamed root; false when a tag is not closed in order.
    bool Read(XmlNode& root) { return ReadChildren(root) && pos_ >= text_.size(); }

private:
    bool ReadChildren(XmlNode& parent) {
        while (pos_ < text_.size()) {
            if (text_[pos_] != '<') {
                const size_t end = text_.find('<', pos_);
                parent.Text += text_.substr(pos_, end - pos_);
                pos_ = end == std::string_view::npos ? text_.size() : end;
                continue;
            }
            if (text_.compare(pos_, 4, "<!--") == 0) {
                const size_t end = text_.find("-->", pos_);
                if (end == std::string_view::npos) {
                    return false;
                }
                pos_ = end + 3;
                continue;
            }
            const size_t close = text_.find('>', pos_);
            if (close == std::string_view::npos) {
                return false;
            }
            const std::string_view tag = text_.substr(pos_ + 1, close - pos_ - 1);
            pos_ = close + 1;
            if (tag.empty() || tag[0] == '?' || tag[0] == '!') {
                continue;
            }
            if (tag[0] == '/') {
                return parent.Name == tag.substr(1);
            }
            XmlNode child;
            const size_t nameEnd = tag.find_first_of(" \t\r\n/");
            child.Name = std::string(tag.substr(0, nameEnd));
            if (tag.back() != '/' && !ReadChildren(child)) {
                return false;
            }
            parent.Children.push_back(std::move(child));
        }
        return parent.Name.empty();
    }

    std::string_view text_;
    size_t pos_ = 0;
};

// An element as "name:text" for a token, "name(children)" for any other.
std::string Shape(const XmlNode& node) {
    if (node.Children.empty()) {
        return node.Name + ":" + node.Text;
    }
    std::string out = node.Name + "(";
    for (size_t i = 0; i < node.Children.size(); ++i) {
        out += (i == 0 ? "" : " ") + Shape(node.Children[i]);
    }
    return out + ")";
}

// The characters of an element and of all elements in it.
std::string TextOf(const XmlNode& node) {
    std::string out = node.Text;
    for (const XmlNode& child : node.Children) {
        out += TextOf(child);
    }
    return out;
}

// The first child of every script element (msub, msup, msubsup, mmultiscripts) in document order, as its shape or
// as its characters alone (the same base, whatever tokens a reader makes of it).
void CollectBases(const XmlNode& node, bool textOnly, std::vector<std::string>& bases) {
    const std::string& n = node.Name;
    if ((n == "msub" || n == "msup" || n == "msubsup" || n == "mmultiscripts") && !node.Children.empty()) {
        bases.push_back(textOnly ? TextOf(node.Children[0]) : Shape(node.Children[0]));
    }
    for (const XmlNode& child : node.Children) {
        CollectBases(child, textOnly, bases);
    }
}

std::string BasesOfMathML(const std::string& mathml, bool textOnly = false) {
    XmlNode root;
    XmlWalk walk(mathml);
    EXPECT_TRUE(walk.Read(root)) << mathml;
    std::vector<std::string> bases;
    CollectBases(root, textOnly, bases);
    std::string out;
    for (const std::string& base : bases) {
        out += (out.empty() ? "" : " | ") + base;
    }
    return out;
}

struct Pasted {
    std::string Saved;  // the document the window saves
    std::string Tex;    // the window's TeX-dialect export
};

// The text pasted as a user pastes it; the saved document opens again as the same.
Pasted PasteIntoWindow(const std::string& text) {
    Pasted out;
    const testtools::WindowDocument window =
        testtools::PasteInWindow(text, [&](ceqn_editor& engine) { tex_export(out.Tex, &engine); });
    EXPECT_EQ(window.Reopened, window.Saved) << text;
    out.Saved = window.Saved;
    MlResetConversionContext();
    return out;
}

std::string Content(const std::string& qxf) { return LatexContentTrimmed(qxf); }

std::string Bare(std::string text) {
    const size_t first = text.find_first_not_of("$\r\n");
    const size_t last = text.find_last_not_of("$\r\n");
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

std::string MathML(const std::string& qxf, uint16_t contentMarkup) {
    MlMathMLOptions options;
    options.CompactFormat = 1;
    options.ContentMarkup = contentMarkup;
    std::string mathml;
    EXPECT_TRUE(MlConvertQxfToMathML(qxf, mathml, options, "", "", "")) << CMlError::Instance().GetDetail();
    return mathml;
}

std::string Latex(const std::string& qxf, uint16_t flavour, uint32_t packages) {
    return Bare(LatexExportedAs(qxf, flavour, packages));
}

std::string AsciiMath(const std::string& qxf) {
    MlAsciiMathOptions options;
    options.CompactFormat = 1;
    std::string out;
    EXPECT_TRUE(MlConvertQxfToAsciiMath(qxf, out, options));
    return out;
}

std::string WolframAlpha(const std::string& qxf) {
    MlAsciiMathOptions options;
    options.CompactFormat = 1;
    std::string out;
    EXPECT_TRUE(MlConvertQxfToWolframAlpha(qxf, out, options));
    return out;
}

std::string Speech(const std::string& qxf) {
    MlMathSpeechOptions options;
    options.CompactFormat = 1;
    std::string out;
    EXPECT_TRUE(MlConvertQxfToMathSpeech(qxf, out, options));
    return out;
}

struct BaseCase {
    const char* Pasted;
    const char* Content;    // the QXF content the window holds (and draws): the run as pasted
    const char* Bases;      // the base of each script in the MathML, " | " between them
    const char* Latex;      // AMS-LaTeX
    const char* AsciiMath;
    const char* Wolfram;
    const char* Tex;        // the window's TeX-dialect export
    const char* Speech;     // the speech text: the script spoken after its base alone
};

const BaseCase kCases[] = {
    {"ax^2+bx+c=0", "\\B{\\C(ax)\\T(17){\\B{\\C(2)}}\\S(378)\\C(bx)\\S(378)\\C(c)\\S(187)\\C(0)}", "mi:x",
     "a{x}^{2}+bx+c=0", " a x ^2 + bx + c = 0", " a x ^2 + bx + c = 0", "$$ax^{2}+bx+c=0$$",
     "a x squared  plus b x plus c equals 0"},
    {"E=mc^2", "\\B{\\C(E)\\S(187)\\C(mc)\\T(17){\\B{\\C(2)}}}", "mi:c", "E=m{c}^{2}", " E = m c ^2", " E = m c ^2",
     "$$E=mc^{2}$$", "capital e equals m c squared "},
    {"3xy_i", "\\B{\\C(3)\\C(xy)\\T(16){\\B{\\C(i)}}}", "mi:y", "3x{y}_{i}", "3 x y _( i )", "3 x y _( i )",
     "$$3xy_{i}$$", "3 x y sub i"},
    {"\\alpha\\beta^2", "\\B{\\S(57,81)\\T(17){\\B{\\C(2)}}}", "mi:&#x3b2;", "\\alpha{\\beta}^{2}",
     " alpha beta ^2", " alpha beta ^2", "$$\\alpha\\beta^{2}$$", "alpha beta squared "},
    {"x_{n+1}=rx_n(1-x_n)",
     "\\B{\\C(x)\\T(16){\\B{\\C(n)\\S(378)\\C(1)}}\\S(187)\\C(rx)\\T(16){\\B{\\C(n)}}\\C(\\()\\C(1)\\S(291)\\C(x)"
     "\\T(16){\\B{\\C(n)}}\\C(\\))}",
     "mi:x | mi:x | mi:x", "{x}_{n+1}=r{x}_{n}(1-{x}_{n})", " x _( n + 1) = r x _( n )(1 - x _( n ))",
     " x _( n + 1) = r x _( n )(1 - x _( n ))", "$$x_{n+1}=rx_{n}(1-x_{n})$$",
     "x sub n plus 1, equals r x sub n, left parenthesis 1 minus x sub n, right parenthesis"},
    {"\\sin^2 x", "\\B{\\C(sin)\\T(17){\\B{\\C(2)}}\\C(x)}", "mi:sin", "\\sin^{2}x", " sin ^2 x ", " sin ^2 x ",
     "$$\\sin^{2}x$$", "sine squared  x"},
    {"x\\sin^2", "\\B{\\C(x)\\C(sin)\\T(17){\\B{\\C(2)}}}", "mi:sin", "x\\sin^{2}", " x sin ^2", " x sin ^2",
     "$$x\\sin^{2}$$", "x sine squared "},
    {"123^2", "\\B{\\C(123)\\T(17){\\B{\\C(2)}}}", "mn:123", "{123}^{2}", "123^2", "123^2", "$$123^{2}$$",
     "1 2 3 squared "},
    {"2.5^2", "\\B{\\C(2.5)\\T(17){\\B{\\C(2)}}}", "mrow(mn:2.5)", "{2.5}^{2}", "2.5^2", "(2.5)^2", "$$2.5^{2}$$",
     "2 . 5 squared "},
    {"12.5x3^2", "\\B{\\C(12.5)\\C(x)\\C(3)\\T(17){\\B{\\C(2)}}}", "mn:3", "12.5x{3}^{2}", "12.5 x 3^2",
     "12.5 x 3^2", "$$12.5x3^{2}$$", "1 2 . 5 x 3 squared "},
    {"f(x)^2", "\\B{\\C(f)\\T(0,3){\\B{\\C(x)}\\V(3)\\V(4)}\\T(17){\\B{\\C(2)}}}", "mrow(mo:( mi:x mo:))",
     "f{\\left({x}\\right)}^{2}", " f {:( x )^2:}", " f (( x ))^2", "$$%Quintalex-TeX\nf{\\left%@sizing 3\n({x}\\right)}^{2}$$",
     "f open left parenthesis x right parenthesis, squared "},
    {"\\mathrm{Ran}^2", "\\B{\\C[,,,,,0,,1,,](Ran)\\T(17){\\B{\\C(2)}}}", "mtext:Ran", "\\operatorname{Ran}^{2}",
     " \"Ran\" ^2", " Ran ^2", "$${\\rm Ran}^{2}$$", "capital r a n squared "},
    {"\\text{if }x^2", "\\B{\\C[,,,7,,,,,,](if)\\SP(12)\\C(x)\\T(17){\\B{\\C(2)}}}", "mi:x",
     "\\text{if }{x}^{2}", " \"if \" x ^2", " if x ^2", "$$%Quintalex-TeX\n\\def\\text#1{{\\ifnum\\fam<0 \\rm\\fi#1}}\\text{if}\\>%@space 12\nx^{2}$$", "i f x squared "},
    {"x_i^2", "\\B{\\C(x)\\T(15){\\B{\\C(i)}\\B{\\C(2)}}}", "mi:x", "{x}_{i}^{2}", " x _( i )^2", " x _( i )^2",
     "$$x_{i}^{2}$$", "x sub i super 2"},
};

// The pasted formula in the window and in each export: the window keeps the run as pasted; the MathML, in
// presentation and content markup, has the expected bases; the LaTeX and AsciiMath writers write them, and the
// speech text speaks each script right after its base.
TEST(PastedScriptBases, EachExportTakesTheLastItemOfTheRun) {
    for (const BaseCase& c : kCases) {
        SCOPED_TRACE(c.Pasted);
        const Pasted pasted = PasteIntoWindow(c.Pasted);
        const std::string& qxf = pasted.Saved;
        EXPECT_EQ(Content(qxf), c.Content);
        EXPECT_EQ(BasesOfMathML(MathML(qxf, 0)), c.Bases);
        EXPECT_EQ(BasesOfMathML(MathML(qxf, 1)), c.Bases);
        EXPECT_EQ(Latex(qxf, 1, 0), c.Latex);
        EXPECT_EQ(Latex(qxf, 4, MlLatexPackageAms), c.Latex);
        EXPECT_EQ(AsciiMath(qxf), c.AsciiMath);
        EXPECT_EQ(WolframAlpha(qxf), c.Wolfram);
        EXPECT_EQ(pasted.Tex, c.Tex);
        EXPECT_EQ(Speech(qxf), c.Speech);
    }
}

// Every LaTeX kind, the AsciiMath and the TeX dialect pasted back into the window read as the same formula: the
// same bases, and for LaTeX the same MathML.
TEST(PastedScriptBases, ExportsPastedBackReadTheSameBases) {
    for (const BaseCase& c : kCases) {
        SCOPED_TRACE(c.Pasted);
        const Pasted pasted = PasteIntoWindow(c.Pasted);
        const std::string mathml = MathML(pasted.Saved, 0);
        const struct {
            const char* Kind;
            std::string Text;
            bool SameTree;
        } exports[] = {
            {"LaTeX", Latex(pasted.Saved, 0, 0), true},
            {"AMS-LaTeX", Latex(pasted.Saved, 1, 0), true},
            {"MediaWiki", Latex(pasted.Saved, 2, 0), true},
            {"clipboard LaTeX", Latex(pasted.Saved, 4, MlLatexPackageAms), true},
            // AsciiMath has no styles and reads brackets as fences; TeX-dialect text keeps the run as the window
            // does.
            {"AsciiMath", AsciiMath(pasted.Saved), false},
            {"TeX dialect", pasted.Tex, false},
        };
        for (const auto& e : exports) {
            SCOPED_TRACE(std::string(e.Kind) + ": " + e.Text);
            const std::string back = MathML(PasteIntoWindow(e.Text).Saved, 0);
            if (e.SameTree) {
                EXPECT_EQ(back, mathml);
                EXPECT_EQ(BasesOfMathML(back), c.Bases);
            } else {
                EXPECT_EQ(BasesOfMathML(back, true), BasesOfMathML(mathml, true));
            }
        }
    }
}

// Runs as stored files hold them: brackets typed as characters, numbers, text, scripts before a base.
TEST(PastedScriptBases, RunsOfStoredFiles) {
    const struct {
        const char* Content;
        const char* Bases;
        const char* Latex;  // "" not compared
    } cases[] = {
        // A bracket typed as a character is the base with what it closes; one that closes nothing alone.
        {"\\B{\\C(f\\(x\\))\\T(17){\\B{\\C(2)}}}", "mrow(mo:( mi:x mo:))", "f{(x)}^{2}"},
        {"\\B{\\C(\\(a\\)\\(b\\))\\T(17){\\B{\\C(2)}}}", "mrow(mo:( mi:b mo:))", "(a){(b)}^{2}"},
        {"\\B{\\C(a\\))\\T(17){\\B{\\C(2)}}}", "mo:)", "a{)}^{2}"},
        {"\\B{\\C(x2)\\T(17){\\B{\\C(3)}}}", "mn:2", "x{2}^{3}"},
        {"\\B{\\C(x+)\\T(17){\\B{\\C(3)}}}", "mo:+", ""},
        // A number ends at a second point.
        {"\\B{\\C(1.2.3)\\T(17){\\B{\\C(4)}}}", "mrow(mn:2.3)", "1.{2.3}^{4}"},
        // Text stays one word, blanks and all.
        {"\\B{\\C[,,,7,,,,1,0,](if x)\\T(17){\\B{\\C(2)}}}", "mrow(mtext:if&#xA0;x)", ""},
        // A function name typed after letters is a command of its own; a word in italic of its own stays whole.
        {"\\B{\\C[,,,,,,,4,,](abc)\\T(17){\\B{\\C(2)}}}", "mrow(mi:a mi:b mi:c)", "{\\mathit{abc}}^{2}"},
        // Two scripts after one run: both stand on its last letter.
        {"\\B{\\C(ab)\\T(16){\\B{\\C(i)}}\\T(17){\\B{\\C(2)}}}", "mi:b", ""},
        // Scripts before a base keep the whole run as the base.
        {"\\B{\\T(20){\\B{\\C(1)}}\\C(ab)\\T(17){\\B{\\C(2)}}}", "mrow(mi:a mi:b)", ""},
        // A run of symbols: the last one.
        {"\\B{\\S(57,81)\\T(16){\\B{\\C(i)}}}", "mi:&#x3b2;", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Content);
        const std::string qxf = QxfWithContent(c.Content);
        EXPECT_EQ(BasesOfMathML(MathML(qxf, 0)), c.Bases);
        if (*c.Latex != '\0') {
            EXPECT_EQ(Latex(qxf, 1, 0), c.Latex);
        }
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
