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
    int dialectReadings_ = 0;
};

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
        // The stroked phi for \\phi, the open one for \\varphi. (The LaTeX reader gives most small Greek letters
        // a style of their own, which the dialect does not: only the rows are compared.)
        {"$$\\phi + \\varphi$$", "\\S(503)\\S(378)\\S", false},
        {"$$\\Phi+\\phi_1+\\varphi^2$$", "\\S(32)", false},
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

}  // namespace
}  // namespace QX_TEST_FILE
