// The window's TeX-dialect text ("Plain TeX") pasted back through the window: every equation the dialect writes
// (matrices and their column alignments, lines and their alignments, styles, sizes, the degree) reads as the same
// document, and the dialect's own text is read by the dialect's reader, not taken for LaTeX.
#include <gtest/gtest.h>

#include <string>

#include "convert/tree/ml_context.h"
#include "convert_export/qxf_fixture.h"
#include "convert_import/latex_fixture.h"
#include "platform/text_routines.h"
#include "support/window_paste.h"
#include "texdialect/tex_reader.h"
#include "texdialect/tex_writer.h"

namespace {

// The document's content, line ends dropped. A delimiter's size equal to the full size (which the LaTeX reader
// states) is the size the dialect leaves to the equation: it is left out on both sides.
std::string ContentOf(const std::string& qxf) {
    std::string content;
    for (const char c : LatexContentOf(qxf)) {
        if (c != '\r' && c != '\n') {
            content += c;
        }
    }
    constexpr std::string_view kFullSize = "\\V[,,,,,,012,,,,]";
    for (size_t at = content.find(kFullSize); at != std::string::npos; at = content.find(kFullSize, at)) {
        content.replace(at, kFullSize.size(), "\\V");
    }
    return content;
}

// The document the window holds after pasting the text.
std::string Pasted(const std::string& text) {
    const testtools::WindowDocument window = testtools::PasteInWindow(text);
    EXPECT_EQ(window.Reopened, window.Saved) << text;
    MlResetConversionContext();
    return window.Saved;
}

// The window's TeX-dialect text of a document, in UTF-8 as the clipboard's "Plain TeX" text carries it.
std::string DialectOf(const std::string& qxf) {
    std::string tex;
    testtools::window_detail::InWindow(qxf, [&](ceqn_editor& engine) { tex_export(tex, &engine); });
    return AnsiToUtf8(tex);
}

std::string WithoutLineEnds(std::string text) {
    std::string out;
    for (const char c : text) {
        if (c != '\r' && c != '\n') {
            out += c;
        }
    }
    return out;
}

struct RoundTrip {
    const char* Source;   // pasted as text, or "Q:" and a document's content
    const char* Dialect;  // the dialect's text, line ends dropped; "" not compared
};

const RoundTrip kRoundTrips[] = {
    // Matrices: a pasted derivation (right- and left-aligned columns), matrices in fences or alone, column and
    // row alignments of their own.
    {"\\begin{align*}(a+b)^2&=(a+b)(a+b)\\\\&=a^2+ab+ba+b^2\\end{align*}",
     "$$\\matrix\\eqright\\eqalign20{{(a+b)^{2}&=(a+b)(a+b)}\\cr{&=a^{2}+ab+ba+b^{2}}\\cr}$$"},
    {"\\begin{matrix}a&b\\\\c&d\\end{matrix}", "$$\\matrix{{a&b}\\cr{c&d}\\cr}$$"},
    {"\\begin{matrix}a&b&c\\\\d&e&f\\\\g&h&i\\end{matrix}", ""},
    {"\\begin{pmatrix}a&b\\\\c&d\\end{pmatrix}", "$$\\left3({\\matrix{{a&b}\\cr{c&d}\\cr}}\\right)$$"},
    // Scripts before a base, at the start and right after a scripted item.
    {"{}^{14}_{6}C+x_i {}^{2}y", "$${}_{6}^{14}{C}+x_{i} {}^{2}{y}$$"},
    // Fences of every sizing.
    {"\\left(\\frac{a}{b}\\right]+\\left.x\\right|", ""},
    {"Q:\\B{\\T(0,1){\\B{\\C(x)}\\V(3)\\V(4)}\\T(0,2){\\B{\\C(y)}\\V(5)\\V(6)}\\T(0,4){\\B{\\C(z)}\\V(3)"
     "\\V(4)}\\T(0,5){\\B{\\C(w)}\\V(3)\\V(4)}}",
     "$$\\bleft({x}\\bright)\\cleft[{y}\\cright]\\left4({z}\\right)\\left5({w}\\right)$$"},
    {"Q:\\B{\\T(47,2,2,2,0){\\R(0,2){\\B{\\C(a)}\\B{\\C(bb)}}\\R(0,2){\\B{\\C(cc)}\\B{\\C(d)}}}}",
     "$$\\matrix\\eqleft\\eqbottom{{a&cc}\\cr{bb&d}\\cr}$$"},
    {"Q:\\B{\\T(47,2,3,0,1){\\R(2,0){\\B{\\C(a)}\\B{\\C(b)}}\\R(1,0){\\B{\\C(c)}\\B{\\C(d)}}\\R(0,0){\\B{\\C(e)}"
     "\\B{\\C(f)}}}}",
     "$$\\matrix\\eqcenter\\eqalign210{{a&c&e}\\cr{b&d&f}\\cr}$$"},
    // Lines in every alignment, the vertical ones too.
    {"Q:\\M(0,0){\\B{\\C(x)\\S(378)\\C(1)\\S(187)\\C(2)}\\B{\\C(y)\\S(187)\\C(3)\\S(378)\\C(4)\\C(z)}}",
     "$${x+1=2}\\cr{y=3+4z}\\cr$$"},
    {"Q:\\M(1,0){\\B{\\C(x)\\S(378)\\C(1)\\S(187)\\C(2)}\\B{\\C(y)\\S(187)\\C(3)\\S(378)\\C(4)\\C(z)}}",
     "$$\\eqcenter{{x+1=2}\\cr{y=3+4z}\\cr}$$"},
    {"Q:\\M(2,0){\\B{\\C(x)\\S(378)\\C(1)\\S(187)\\C(2)}\\B{\\C(y)\\S(187)\\C(3)\\S(378)\\C(4)\\C(z)}}",
     "$$\\eqright{{x+1=2}\\cr{y=3+4z}\\cr}$$"},
    {"Q:\\M(3,0){\\B{\\C(x)\\S(378)\\C(1)\\S(187)\\C(2)}\\B{\\C(y)\\S(187)\\C(3)\\S(378)\\C(4)\\C(z)}}",
     "$$\\eqalign3{{x+1=2}\\cr{y=3+4z}\\cr}$$"},
    {"Q:\\M(4,0){\\B{\\C(x)\\S(187)\\C(2)}\\B{\\C(y)\\S(187)\\C(3)}}", "$$\\eqalign4{{x=2}\\cr{y=3}\\cr}$$"},
    {"Q:\\M(5,0){\\B{\\C(1.5)}\\B{\\C(10.25)}}", "$$\\eqalign5{{1.5}\\cr{10.25}\\cr}$$"},
    {"Q:\\M(6,0){\\B{\\C(a\\,b)}\\B{\\C(cc\\,d)}}", "$$\\eqalign6{{a,b}\\cr{cc,d}\\cr}$$"},
    {"Q:\\M(0,1){\\B{\\C(x)}\\B{\\C(y)}}", "$$\\eqtop{{x}\\cr{y}\\cr}$$"},
    {"Q:\\M(1,2){\\B{\\C(x)}\\B{\\C(yy)}}", "$$\\eqbottom\\eqcenter{{x}\\cr{yy}\\cr}$$"},
    // Styles, sizes and the degree.
    {"\\mathbf{v}\\cdot\\mathbf{w}", "$${\\bf v}\\cdot{\\bf w}$$"},
    {"\\textit{word}+\\mathrm{d}x", ""},
    {"\\text{if}\\,x", "$$\\font\\facea=\"QXCenturyNew\"{\\facea \\rm if}\\space9 x$$"},
    {"S_{\\text{new}}=\\mathrm{d}x", ""},
    {"\\alpha_i\\beta^j+\\mathbf{\\Gamma}", ""},
    {"{\\scriptstyle x}+y", "$${\\size8.4 x}+y$$"},
    {"\\Large x+\\tiny y", ""},
    {"x_{\\mathrm{max}}+\\sin^2 x", ""},
    {"30^{\\circ}+x^{2}", "$$30\\degree+x^{2}$$"},
    {"\\frac{a}{b}+\\overline{ab}+\\hat{x}+x'", ""},
    {"\\int_0^1 f(x)\\,dx+\\sum_{i=1}^n i", ""},
    {"x^2+\\sqrt[3]{y}+\\sqrt{z}", ""},
    // Every space kind the window holds reads back as its kind: LaTeX's spaces, the palette's, the negative ones;
    // a kind alone (no other word of the dialect in the text) and a kind before a digit.
    {"x\\,y\\:z\\;w\\quad a\\qquad b", "$$x\\space9 y\\space10 z\\space12 w\\space13 a\\space14 b$$"},
    {"Q:\\B{\\C(a)\\SP(0)\\C(b)\\SP(1)\\C(c)\\SP(2)\\C(d)\\SP(3)\\C(e)\\SP(4)\\C(f)\\SP(5)\\C(g)\\SP(6)\\C(h)\\SP(7)"
     "\\C(i)\\SP(8)\\C(j)\\SP(9)\\C(k)\\SP(10)\\C(l)\\SP(11)\\C(m)\\SP(12)\\C(n)\\SP(13)\\C(o)\\SP(14)\\C(p)\\SP(15)\\C(q)"
     "\\SP(16)\\C(r)\\SP(17)\\C(s)\\SP(18)\\C(t)\\SP(19)\\C(u)\\SP(20)\\C(v)\\SP(21)\\C(w)\\SP(22)\\C(x)\\SP(23)\\C(y)"
     "\\SP(24)\\C(z)\\SP(25)\\C(1)\\SP(26)\\C(2)\\SP(27)\\C(3)\\SP(28)\\C(4)\\SP(29)\\C(5)\\SP(30)\\C(6)\\SP(31)\\C(7)"
     "\\SP(32)\\C(8)\\SP(33)\\C(9)\\SP(34)\\C(0)\\SP(35)\\C(1)\\SP(36)\\C(2)\\SP(37)\\C(3)\\SP(38)\\C(4)\\SP(39)\\C(5)}",
     ""},
    {"Q:\\B{\\C(x)\\SP(7)\\C(y)}", "$$x\\space7 y$$"},
    {"Q:\\B{\\C(x)\\SP(6)\\C(2)\\SP(3)\\T(17){\\B{\\SP(8)\\C(n)}}}", "$$x\\space6 2\\space3 ^{\\space8 n}$$"},
    // Lines that are a slot or a matrix cell stay that slot's lines; lines in an equation template in a slot
    // stay in their template.
    {"Q:\\B{\\T(6){\\B{\\C(c)}\\M(0,0){\\B{\\C(a)}\\B{\\C(b)}}\\V(23)}}", "$${{{a}\\cr{b}\\cr}\\over{c}}$$"},
    {"Q:\\B{\\T(6){\\M(1,0){\\B{\\C(c)}\\B{\\C(d)}}\\M(2,0){\\B{\\C(a)}\\B{\\C(b)}}\\V(23)}}",
     "$${\\eqright{{a}\\cr{b}\\cr}\\over\\eqcenter{{c}\\cr{d}\\cr}}$$"},
    {"Q:\\B{\\T(6){\\B{\\C(c)}\\B{\\T(51){\\B{\\M(0,0){\\B{\\C(a)}\\B{\\C(b)}}}}}\\V(23)}}", ""},
    {"Q:\\B{\\T(47,2,2,2,0){\\R(0,2){\\M(2,0){\\B{\\C(a)}\\B{\\C(b)}}\\B{\\C(bb)}}\\R(0,2){\\B{\\C(cc)}"
     "\\M(0,0){\\B{\\C(d)}\\B{\\C(e)}}}}}",
     "$$\\matrix\\eqleft\\eqbottom{{\\eqright{{a}\\cr{b}\\cr}&cc}\\cr{bb&{{d}\\cr{e}\\cr}}\\cr}$$"},
    {"Q:\\B{\\T(47,2,2,2,0){\\R(0,2){\\B{\\T(51){\\B{\\M(2,0){\\B{\\C(a)}\\B{\\C(b)}}}}}\\B{\\C(bb)}}\\R(0,2){"
     "\\B{\\C(cc)}\\B{\\C(d)}}}}",
     ""},
    {"Q:\\B{\\T(51){\\B{\\M(0,0){\\B{\\C(a)}\\B{\\C(b)}}}}}", "$${{{a}\\cr{b}\\cr}}$$"},
    {"Q:\\B{\\T(47,2,1,0,1){\\R(1,0){\\M(0,0){\\B{\\C(a)}\\B{\\C(b)}}\\B{\\C(c)}}}}",
     "$$\\matrix{{{{a}\\cr{b}\\cr}}\\cr{c}\\cr}$$"},
    {"Q:\\B{\\T(47,2,1,0,1){\\R(1,0){\\B{\\T(51){\\B{\\M(0,0){\\B{\\C(a)}\\B{\\C(b)}}}}}\\B{\\C(c)}}}}", ""},
    {"Q:\\B{\\T(47,2,1,0,1){\\R(1,0){\\B{\\C(c)}\\M(1,0){\\B{\\C(a)}\\B{\\C(b)}}}}}", ""},
    {"Q:\\B{\\T(0,0){\\M(1,0){\\B{\\C(a)}\\B{\\C(b)}}\\V(3)\\V(4)}\\T(11,0){\\M(0,0){\\B{\\C(c)}\\B{\\C(d)}}\\V(0)}}", ""},
    // Integrals of two and three signs.
    {"\\iint x+\\iiint_0^1 y", "$$\\iint{x}+\\iiint_{0}^{1}{y}$$"},
    // The forcing sign by the name TeX gives it (\Vvdash is amssymb's triple-bar turnstile, another sign).
    {"Q:\\B{\\C(a)\\S(51)\\C(b)}", "$$a\\VDash b$$"},
};

// The window's dialect text of each document pasted back gives the same document.
TEST(PastedTexDialect, EveryEquationTheDialectWritesReadsBackTheSame) {
    for (const RoundTrip& c : kRoundTrips) {
        SCOPED_TRACE(c.Source);
        const std::string source = c.Source;
        const std::string first = source.starts_with("Q:") ? testtools::OpenInWindow(QxfWithContent(source.substr(2))).Saved
                                                           : Pasted(source);
        const std::string tex = DialectOf(first);
        SCOPED_TRACE(tex);
        if (*c.Dialect != '\0') {
            EXPECT_EQ(WithoutLineEnds(tex), c.Dialect);
        }
        EXPECT_TRUE(tex_is_dialect_text(tex) || tex.find('\\') == std::string::npos ||
                    tex.find("\\cr") == std::string::npos);
        EXPECT_EQ(ContentOf(Pasted(tex)), ContentOf(first));
    }
}

// The texts of the dialect as a user pastes them: a derivation's matrix, the program's lines.
TEST(PastedTexDialect, TheDialectsOwnTextIsNoLatex) {
    const struct {
        const char* Text;
        const char* Content;
    } cases[] = {
        {"$$\\matrix\\eqright{{(a+b)^{2}&=(a+b)(a+b)}\\cr{&=a^{2}+ab+ba+b^{2}}\\cr{&=a^{2}+2ab+b^{2}}\\cr}$$",
         "\\B{\\T(47,3,2,0,2){\\R(2,0){\\B{\\C(\\()\\C(a)\\S(378)\\C(b)\\C(\\))\\T(17){\\B{\\C(2)}}}\\B{}\\B{}}"
         "\\R(2,0){\\B{\\S(187)\\C(\\()\\C(a)\\S(378)\\C(b)\\C(\\)\\()\\C(a)\\S(378)\\C(b)\\C(\\))}"
         "\\B{\\S(187)\\C(a)\\T(17){\\B{\\C(2)}}\\S(378)\\C(ab)\\S(378)\\C(ba)\\S(378)\\C(b)\\T(17){\\B{\\C(2)}}}"
         "\\B{\\S(187)\\C(a)\\T(17){\\B{\\C(2)}}\\S(378)\\C(2)\\C(ab)\\S(378)\\C(b)\\T(17){\\B{\\C(2)}}}}}}"},
        {"$${x+1=2}\\cr{y=3+4z}\\cr$$",
         "\\M(0,0){\\B{\\C(x)\\S(378)\\C(1)\\S(187)\\C(2)}\\B{\\C(y)\\S(187)\\C(3)\\S(378)\\C(4)\\C(z)}}"},
        {"$$\\eqalign3{{x+1=2}\\cr{y=3+4z}\\cr}$$",
         "\\M(3,0){\\B{\\C(x)\\S(378)\\C(1)\\S(187)\\C(2)}\\B{\\C(y)\\S(187)\\C(3)\\S(378)\\C(4)\\C(z)}}"},
        // "\matrix" where no matrix can be made keeps what it holds.
        {"$$\\matrix{a}+b\\cr$$", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_TRUE(tex_is_dialect_text(c.Text));
        const std::string content = ContentOf(Pasted(c.Text));
        EXPECT_EQ(content.find("\\C(\\\\)"), std::string::npos) << content;
        if (*c.Content != '\0') {
            EXPECT_EQ(content, c.Content);
        }
    }
    // A template the dialect has no form for ("\\unsupported_template") leaves the text the dialect's: the face
    // and the spaces around it keep their kinds.
    {
        const std::string first = testtools::OpenInWindow(
            QxfWithContent("\\B{\\C[,,,,,0,,1,,](if)\\SP(12)\\T(56){\\B{\\S(187)}\\V(21)}\\SP(13)\\C(x)}")).Saved;
        const std::string content = ContentOf(Pasted(DialectOf(first)));
        EXPECT_TRUE(content.starts_with("\\B{\\C[,,,,,0,,1,,](if)\\SP(12)")) << content;
        EXPECT_TRUE(content.ends_with("\\SP(13)\\C(x)}")) << content;
    }
    // LaTeX between double dollars stays LaTeX's.
    for (const char* latex : {"$$x^2$$", "$$\\frac{a}{b}$$", "$$\\begin{matrix}a\\end{matrix}$$", "x\\cr y"}) {
        EXPECT_FALSE(tex_is_dialect_text(latex)) << latex;
    }
}

}  // namespace

