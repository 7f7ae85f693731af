// Display math of a LaTeX file: opened in the window (the TeX dialect's reader) it is the same equation as the same
// text pasted (the LaTeX reader), each name with the glyph TeX gives it, every character kept.
#include "app_fixture.h"

#include <QClipboard>
#include <QGuiApplication>

#include <string>

#include "texdialect/tex_writer.h"

namespace QX_TEST_FILE {
namespace {

using apptest::AppTest;
using apptest::ContentOf;
using apptest::WriteFile;

class OpenedPastedTexTest : public AppTest {
protected:
    // The content of the equation a .tex file holding the text opens as.
    std::string Opened(const std::string& name, const std::string& text) {
        WriteFile(Path(name), text);
        CQuintalexDoc* doc = app_->OpenDocumentFile(QPath(name));
        EXPECT_NE(doc, nullptr) << text;
        return doc != nullptr ? ContentOf(doc) : std::string();
    }
    // The content of a new document the text (UTF-8) is pasted into.
    std::string Pasted(const std::string& text) {
        app_->Router().Execute(57600);
        QGuiApplication::clipboard()->setText(QString::fromUtf8(text.c_str()));
        Key(Qt::Key_V, Qt::ControlModifier);
        return ContentOf(Doc());
    }
};

TEST_F(OpenedPastedTexTest, OpenedDisplayMathIsThePastedEquation) {
    Start();
    const struct {
        const char* Text;
        const char* Holds;  // a piece of the equation's QXF content
    } cases[] = {
        // The tie is a space, not a tilde.
        {"$$a~b$$", "\\C(a)\\SP("},
        // The double dagger and the dagger, binary signs as TeX sets them, and the ordinary ones.
        {"$$\\ddagger$$", "\\S(159)"},
        {"$$a\\dagger b \\ddagger c\\dag \\ddag$$", "\\S(155)\\C(b)\\S(159)\\C(c)\\S(154,158)"},
        // The index of a root written with a blank before its bracket.
        {"$$\\sqrt [3] a$$", "\\T(12"},
        {"$$\\sqrt[3]{a}+\\sqrt [n] {b}$$", "\\T(12"},
        // Characters beyond code page 1252 kept.
        {"$$\\text{数学} x$$", "\\W["},
        {"$$x+\\text{Ω and ∀}$$", "(8704)"},
        // The stroked phi for \\phi, the open one for \\varphi.
        {"$$\\phi + \\varphi$$", "](375)"},
        {"$$\\Phi+\\phi_1$$", "\\S(503)"},
        {"$$x^{\\text{é}}=\\alpha$$", "(233)"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        const std::string opened = Opened("display" + std::to_string(n++) + ".tex", c.Text);
        EXPECT_NE(opened.find(c.Holds), std::string::npos) << opened;
        EXPECT_EQ(opened.find('?'), std::string::npos) << opened;
        EXPECT_EQ(opened.find('~'), std::string::npos) << opened;
        EXPECT_EQ(opened, Pasted(c.Text));
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
