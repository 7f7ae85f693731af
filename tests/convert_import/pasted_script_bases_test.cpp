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

// The first child of every script element (msub, msup, msubsup, mmultiscripts) in document order, and of every
// power and selector in content markup (the second child of their apply).
void CollectBases(const XmlNode& node, std::vector<std::string>& bases) {
    const std::string& n = node.Name;
    if ((n == "msub" || n == "msup" || n == "msubsup" || n == "mmultiscripts") && !node.Children.empty()) {
        bases.push_back(Shape(node.Children[0]));
    }
    if (n == "apply" && node.Children.size() >= 2 &&
        (node.Children[0].Name == "power" || node.Children[0].Name == "selector")) {
        bases.push_back(Shape(node.Children[1]));
    }
    for (const XmlNode& child : node.Children) {
        CollectBases(child, bases);
    }
}

std::string BasesOfMathML(const std::string& mathml, uint16_t contentMarkup = 0) {
    XmlNode root;
    XmlWalk walk(mathml);
    EXPECT_TRUE(walk.Read(root)) << mathml;
    std::vector<std::string> bases;
    CollectBases(root, bases);
    std::string out;
    for (const std::string& base : bases) {
        out += (out.empty() ? "" : " | ") + base;
    }
    (void)contentMarkup;
    return out;
}

struct Pasted {
    std::string Saved;  // the document the window saves
    std::string Tex;    // the window's TeX-dialect export
};

// The text pasted as a user pastes it; the saved document opens again as the same.
Pasted PasteIntoWindow(const std::string& text) {
    Pasted out;
    const testtools::WindowDocument window = testtools::window_detail::InWindow(std::string(), [&](ceqn_editor& engine) {
        MemoryClipboardData clip;
        const ScopedClipboardReader clipScope(clip);
        clip.Set(kMimeText, text);
        const PasteChannelScope channel;
        EXPECT_TRUE(engine.Paste()) << text;
        tex_export(out.Tex, &engine);
    });
    EXPECT_EQ(window.Reopened, window.Saved) << text;
    out.Saved = window.Saved;
    MlResetConversionContext();
    return out;
}

std::string Content(const std::string& qxf) {
    const std::string content = LatexContentOf(qxf);
    const size_t first = content.find_first_not_of("\r\n");
    const size_t last = content.find_last_not_of("\r\n");
    return first == std::string::npos ? std::string() : content.substr(first, last - first + 1);
}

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
    MlLatexOptions options;
    options.CompactFormat = 1;
    options.Flavour = flavour;
    options.Packages = packages;
    std::string latex;
    EXPECT_TRUE(MlConvertQxfToLatex(qxf, latex, options, "", "", "")) << CMlError::Instance().GetDetail();
    return Bare(latex);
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

TEST(PastedScriptBases, Explore) {
    for (const char* text : {"ax^2+bx+c=0", "E=mc^2", "3xy_i", "\\alpha\\beta^2", "x_{n+1}=rx_n(1-x_n)", "\\sin^2 x",
                             "123^2", "2.5^2", "f(x)^2", "\\mathrm{Var}^2", "x_i^2", "\\mathrm{ab}^2", "\\text{if }x^2", "(a+b)^2", "\\mathit{abc}^2", "x\\sin^2", "a\\left(b\\right)^2", "\\mathbb{AB}^2", "{}_1^2ab^3", "12.5x3^2"}) {
        const Pasted p = PasteIntoWindow(text);
        std::printf("== %s\nQXF  %s\nMML  %s\nCMML %s\nAMS  %s\nLTX  %s\nWIKI %s\nASCI %s\nWOLF %s\nSPCH %s\nTEX  %s\n",
                    text, Content(p.Saved).c_str(), BasesOfMathML(MathML(p.Saved, 0)).c_str(),
                    BasesOfMathML(MathML(p.Saved, 1)).c_str(), Latex(p.Saved, 1, 0).c_str(),
                    Latex(p.Saved, 0, 0).c_str(), Latex(p.Saved, 2, 0).c_str(), AsciiMath(p.Saved).c_str(),
                    WolframAlpha(p.Saved).c_str(), Speech(p.Saved).c_str(), p.Tex.c_str());
        std::printf("TEX< %s\nAMS< %s\nASC< %s\n", Content(PasteIntoWindow(p.Tex).Saved).c_str(),
                    Content(PasteIntoWindow(Latex(p.Saved, 1, 0)).Saved).c_str(),
                    Content(PasteIntoWindow(AsciiMath(p.Saved)).Saved).c_str());
        std::printf("%s\n", MathML(p.Saved, 1).c_str());
    }
}

}  // namespace
