// AsciiMath pasted into the window reads as the notation's reference reader (MathJax 3.2.2's AsciiMath input)
// reads it: tests/data/convert_import/asciimath_mathjax.tsv holds MathJax's MathML of each text, and the window's
// MathML export of the pasted text has its tokens and structure. asciimath_mathjax.js beside the table writes it
// again with MathJax from npm.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "convert/export/ml_entry_points.h"
#include "convert/tree/ml_context.h"
#include "convert/tree/ml_vocab_unicode.h"
#include "convert_import/latex_fixture.h"
#include "support/window_paste.h"

namespace QX_TEST_FILE {
namespace {

std::string PastedMathML(const std::string& text, std::string* content = nullptr) {
    const testtools::WindowDocument window = testtools::PasteInWindow(text);
    EXPECT_EQ(window.Reopened, window.Saved) << text;
    MlResetConversionContext();
    if (content != nullptr) {
        for (const char c : LatexContentOf(window.Saved)) {
            if (c != '\r' && c != '\n') {
                *content += c;
            }
        }
    }
    MlMathMLOptions options;
    options.CompactFormat = 1;
    std::string mathml;
    EXPECT_TRUE(MlConvertQxfToMathML(window.Saved, mathml, options, "", "", "")) << text;
    MlResetConversionContext();
    return mathml;
}

// A token's text with references resolved, blanks and invisible operators dropped; the bar MathJax writes for a
// lone "|" (U+2223), the minus sign and the marks below read as what they stand for.
std::string TokenText(const std::string& raw) {
    std::string text;
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '&') {
            if (raw[i] != ' ') {
                text += raw[i];
            }
            continue;
        }
        const size_t end = raw.find(';', i);
        const std::string name = raw.substr(i + 1, end - i - 1);
        i = end;
        uint32_t c = 0;
        if (name == "lt" || name == "gt" || name == "amp") {
            c = name == "lt" ? '<' : name == "gt" ? '>' : '&';
        } else {
            const bool hex = name[1] == 'x';
            c = static_cast<uint32_t>(std::stoul(name.substr(hex ? 2 : 1), nullptr, hex ? 16 : 10));
        }
        // The same marks as the program's MathML writes them: the tilde, arc and hat accents, the double bar, the
        // angle brackets and the double-struck capitals that MathJax writes as a style of the letter.
        static constexpr std::pair<uint32_t, uint32_t> kSame[] = {
            {0x2223, '|'},    {0x2212, '-'},    {0x02DC, '~'},    {0xFE35, 0x23DC}, {0x2016, 0x2225},
            {0x2102, 'C'},    {0x2115, 'N'},    {0x211A, 'Q'},    {0x211D, 'R'},    {0x2124, 'Z'},
            {0x2329, 0x27E8}, {0x232A, 0x27E9}, {0x0302, '^'},
        };
        for (const auto& [from, to] : kSame) {
            if (c == from) {
                c = to;
                break;
            }
        }
        if (c == 0x2061 || c == 0x2062 || c == 0x2063 || c == 0xA0) {
            continue;
        }
        if (c == 0xA8) {
            text += "..";  // the double-dot accent as MathJax writes it
            continue;
        }
        text += MlCodePointUtf8(c);
    }
    return text;
}

// The tokens and structure of a MathML text: the texts of the token elements, and each layout element with its
// arguments in braces (under and over as sub- and superscripts; an empty argument written as a space is empty);
// rows, styles and fence elements are no structure (an mfenced writes its open and close texts).
std::string Shape(const std::string& mathml) {
    struct Node {
        std::string Name;
        std::vector<std::string> Parts;
        std::string Text;
        std::string Open;
        std::string Close;
    };
    auto flat = [](const std::string& n) {
        return n == "mrow" || n == "mstyle" || n == "math" || n == "mfenced" || n == "semantics" || n == "top";
    };
    auto token = [](const std::string& n) { return n == "mi" || n == "mo" || n == "mn" || n == "mtext"; };
    auto canonical = [](const std::string& n) {
        return n == "munder" ? std::string("msub") : n == "mover" ? "msup" : n == "munderover" ? "msubsup" : n;
    };
    std::vector<Node> stack{{"top", {}, "", "", ""}};
    auto emit = [&](const std::string& s) {
        Node& top = stack.back();
        if (flat(top.Name)) {
            top.Text += s;
        } else {
            top.Parts.push_back(s);
        }
    };
    for (size_t i = 0; i < mathml.size();) {
        if (mathml[i] != '<') {
            const size_t end = std::min(mathml.find('<', i), mathml.size());
            if (token(stack.back().Name)) {
                stack.back().Text += mathml.substr(i, end - i);
            }
            i = end;
            continue;
        }
        const size_t end = mathml.find('>', i);
        const std::string tag = mathml.substr(i + 1, end - i - 1);
        i = end + 1;
        if (tag.empty() || tag[0] == '?' || tag[0] == '!') {
            continue;  // declarations
        }
        if (tag.back() == '/') {
            // An empty element (a space) is no token; standing as an argument of its own, the argument empty.
            if (!flat(stack.back().Name) && !token(stack.back().Name)) {
                emit("");
            }
            continue;
        }
        const bool closing = tag[0] == '/';
        const std::string name = tag.substr(closing ? 1 : 0, tag.find(' ') - (closing ? 1 : 0));
        if (!closing) {
            Node node{name, {}, "", "", ""};
            auto attribute = [&](const std::string& key, const char* fallback) {
                const size_t at = tag.find(" " + key + "=\"");
                return at == std::string::npos
                           ? std::string(fallback)
                           : TokenText(tag.substr(at + key.size() + 3,
                                                  tag.find('"', at + key.size() + 3) - at - key.size() - 3));
            };
            if (name == "mfenced") {
                node.Open = attribute("open", "(");
                node.Close = attribute("close", ")");
            }
            stack.push_back(node);
            continue;
        }
        if (stack.size() < 2) {
            break;
        }
        Node node = std::move(stack.back());
        stack.pop_back();
        if (token(node.Name)) {
            emit(TokenText(node.Text));
        } else if (flat(node.Name)) {
            emit(node.Open + node.Text + node.Close);
        } else {
            std::string s = "<" + canonical(node.Name) + ">";
            for (const std::string& part : node.Parts) {
                s += "{" + part + "}";
            }
            emit(s);
        }
    }
    return stack.front().Text;
}

TEST(AsciiMathAsMathJaxReadsIt, PastedTextHasMathJaxTokensAndStructure) {
    std::ifstream table(std::string(QX_TEST_DATA_DIR) + "/convert_import/asciimath_mathjax.tsv");
    ASSERT_TRUE(table.good());
    int cases = 0;
    for (std::string line; std::getline(table, line);) {
        const size_t tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << line;
        const std::string text = line.substr(0, tab);
        SCOPED_TRACE(text);
        const std::string ours = PastedMathML(text);
        EXPECT_EQ(Shape(ours), Shape(line.substr(tab + 1))) << ours;
        ++cases;
    }
    EXPECT_GT(cases, 0);
}

// What the window holds of the forms MathJax reads otherwise than letter by letter or Greek.
TEST(AsciiMathAsMathJaxReadsIt, WordsLettersAndTextAsTheWindowHoldsThem) {
    const struct {
        const char* Pasted;
        const char* Content;
    } cases[] = {
        // A lone o is the letter, a quoted capital text.
        {"o", "\\B{\\C(o)}"},
        {"\"A\"", "\\B{\\C[,,,7,,,,,,](A)}"},
        // Function names read whole (the window knows them as its function names).
        {"arccos x", "\\B{\\C(arccos)\\C(x)}"},
        {"coth z", "\\B{\\C(coth)\\C(z)}"},
        // Long font names as the short ones.
        {"mathbb R", "\\B{\\C[,,,33,,,,1,,](R)}"},
        // A text over an arrow is the arrow's text; over anything else a script over it.
        {"overset(w)(rarr)", "\\B{\\T(42){\\B{\\C(w)}\\V(30)}}"},
        {"underset(w)(larr)", "\\B{\\T(41){\\B{\\C(w)}\\V(29)}}"},
        {"overset(w)(x)", "\\B{\\T(23){\\B{\\C(x)}\\B{\\C(w)}}}"},
        // A brace with its label.
        {"obrace(a)^n", "\\B{\\T(23){\\B{\\T(46){\\B{\\C(a)}\\V(15)}}\\B{\\C(n)}}}"},
        {"ubrace(a)", "\\B{\\T(45){\\B{\\C(a)}\\V(16)}}"},
        // Text, a font word's argument and coloured text in a script stand at the script's size.
        {"x_(\"ab\")", "\\B{\\C(x)\\T(16){\\B{\\C[,,,7,,,,,,](ab)}}}"},
        {"x_(bb(a/b))",
         "\\B{\\C(x)\\T(16){\\B{\\T(6){\\B{\\C[,,,,,,,2,,](b)}\\B{\\C[,,,,,,,2,,](a)}\\V[,,,,,,,2,,,](23)}}}}"},
        {"x_(color(red)(i))", "\\B{\\C(x)\\T(16){\\B{\\C[,,,,,,,4,128,](i)}}}"},
        // "bar" and "overline" draw a line over their whole argument: over more than one character the line over
        // the content, over one the bar accent.
        {"bar(24)", "\\B{\\T(46){\\B{\\C(24)}\\V(23)}}"},
        {"overline(x+y)", "\\B{\\T(46){\\B{\\C(x)\\S(378)\\C(y)}\\V(23)}}"},
        {"bar x", "\\B{\\A(2,2){\\C(x)}}"},
        // "cancel" strikes its argument through.
        {"cancel(z)", "\\B{\\T(56){\\B{\\C(z)}\\V(21)}}"},
        // A script sign with neither base nor argument, or as a script's argument, is the sign; an accent or a
        // script at the end takes an empty argument.
        {"underset(_)(A)", "\\B{\\T(22){\\B{\\C(A)}\\B{\\C(_)}}}"},
        {"(_)", "\\B{\\T(0,3){\\B{\\C(_)}\\V(3)\\V(4)}}"},
        {"x_^2", "\\B{\\C(x)\\T(16){\\B{\\C(^)}}\\C(2)}"},
        {"x_", "\\B{\\C(x)\\T(16){\\B{}}}"},
        {"hat", "\\B{\\T(49){\\B{}\\A(2,12)}}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Pasted);
        std::string content;
        PastedMathML(c.Pasted, &content);
        EXPECT_EQ(content, c.Content);
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
