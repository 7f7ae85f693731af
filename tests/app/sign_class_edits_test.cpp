// A sign with a spacing class of its own (a relation pasted by a name the symbol table has no row for, the bars of
// \lvert ... \rvert) keeps it through the window's edits: a template put round it, Math Default, cut and paste,
// undo and redo, save and reopen. It stays spaced as the window's own sign of that class, and the LaTeX copy
// writes the bars by the names that give them their class.
#include "app_fixture.h"

#include "support/row_gaps.h"
#include "support/run_tool.h"

#include <QClipboard>
#include <QGuiApplication>

#include <functional>
#include <string>
#include <vector>

namespace apptest {
namespace QX_TEST_FILE {
namespace {

using testtools::ClassGap;
using testtools::FindCharacter;

// The row from the letter A on (A, a sign, B, an opening sign, x, a closing sign) as the window lays it out.
struct Row {
    std::vector<int32_t> Classes;  // each node's own spacing class, -1 for none
    std::vector<int32_t> Gaps;     // ClassGap between each node and the next
};

class SignClassEditTest : public AppTest {
protected:
    // The LaTeX pasted into a new document.
    void PasteNew(const std::string& latex) {
        app_->Router().Execute(57600);
        QGuiApplication::clipboard()->setText(QString::fromStdString(latex));
        Key(Qt::Key_V, Qt::ControlModifier);
    }
    Row Look() const {
        Row row;
        const ceq* n = FindCharacter(Doc()->Engine()->GetRoot(), 'A');
        for (int i = 0; i < 6 && n != nullptr; ++i, n = n->next) {
            row.Classes.push_back((n->flags & ceq::kFlagOwnSpacingClass) != 0 ? static_cast<int32_t>(n->spacingClass)
                                                                             : -1);
            if (i < 5 && n->next != nullptr) {
                row.Gaps.push_back(ClassGap(n, n->next));
            }
        }
        return row;
    }
};

constexpr const char* kPasted = "A\\Vvdash B\\lvert x\\rvert";
// The same row with the window's own signs of those classes: a relation of the symbol table and parentheses.
constexpr const char* kReference = "A\\Vdash B(x)";
const std::vector<int32_t> kOwnClasses = {-1, 4, -1, 5, -1, 6};

// Each edit of the whole pasted row keeps the classes, and the row is spaced as the same edit spaces the row of
// the window's own signs; Undo gives back the row as pasted, Redo the edited one, and the edited document saved and
// opened again is the same.
TEST_F(SignClassEditTest, EditsKeepThePastedClasses) {
    Start();
    PasteNew(kPasted);
    const std::string pasted = ContentOf(Doc());
    const Row before = Look();
    ASSERT_EQ(before.Classes, kOwnClasses) << pasted;
    ASSERT_EQ(before.Gaps.size(), 5u) << pasted;
    EXPECT_GT(before.Gaps[0], 0) << pasted;  // the relation is spaced

    const struct {
        const char* Label;
        std::function<void()> Edit;
        int Undos;  // Undo steps back to the row as pasted
    } edits[] = {
        {"parentheses round it", [this] { Key(Qt::Key_9, Qt::ControlModifier); }, 1},
        {"a fraction round it", [this] { Key(Qt::Key_F, Qt::ControlModifier); }, 1},
        {"a superscript round it", [this] { Key(Qt::Key_H, Qt::ControlModifier); }, 1},
        {"Math Default", [this] { Key(Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier); }, 1},
        {"cut and pasted back",
         [this] {
             Key(Qt::Key_X, Qt::ControlModifier);
             Key(Qt::Key_V, Qt::ControlModifier);
         },
         2},
    };
    for (const auto& edit : edits) {
        SCOPED_TRACE(edit.Label);
        PasteNew(kReference);
        Key(Qt::Key_A, Qt::ControlModifier);
        edit.Edit();
        const Row reference = Look();
        ASSERT_EQ(reference.Gaps.size(), 5u) << ContentOf(Doc());

        PasteNew(kPasted);
        Key(Qt::Key_A, Qt::ControlModifier);
        edit.Edit();
        const std::string edited = ContentOf(Doc());
        const Row row = Look();
        EXPECT_EQ(row.Classes, kOwnClasses) << edited;
        EXPECT_EQ(row.Gaps, reference.Gaps) << edited;

        for (int i = 0; i < edit.Undos; ++i) {
            Key(Qt::Key_Z, Qt::ControlModifier);
        }
        EXPECT_EQ(ContentOf(Doc()), pasted);
        EXPECT_EQ(Look().Gaps, before.Gaps);
        for (int i = 0; i < edit.Undos; ++i) {
            Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        }
        EXPECT_EQ(ContentOf(Doc()), edited);

        const std::string name = std::string(edit.Label) + ".qxf";
        WriteFile(Path(name), QxfOf(Doc()));
        ASSERT_NE(app_->OpenDocumentFile(QPath(name)), nullptr);
        EXPECT_EQ(ContentOf(Doc()), edited);
        EXPECT_EQ(Look().Classes, kOwnClasses);
        EXPECT_EQ(Look().Gaps, reference.Gaps);
    }
}

// A character typed right after a pasted sign is what its key gives: the sign's class is the sign's own, not a
// format the next character takes on. It is spaced as after the window's own relation.
TEST_F(SignClassEditTest, ACharacterTypedAfterThePastedSignTakesNotItsClass) {
    Start();
    for (const char* typed : {"x", ",", "("}) {
        SCOPED_TRACE(typed);
        std::vector<int32_t> gaps;
        for (const char* latex : {"A\\Vvdash B", "A\\Vdash B"}) {
            PasteNew(latex);
            Key(Qt::Key_Home);
            Key(Qt::Key_Right);
            Key(Qt::Key_Right);
            Keys(typed);
            const ceq* c = FindCharacter(Doc()->Engine()->GetRoot(), static_cast<uint8_t>(*typed));
            ASSERT_NE(c, nullptr) << ContentOf(Doc());
            EXPECT_EQ(c->flags & ceq::kFlagOwnSpacingClass, 0u) << ContentOf(Doc());
            gaps.push_back(ClassGap(c->previous, c));
        }
        EXPECT_EQ(gaps[0], gaps[1]);
    }
}

// The LaTeX copies write the bars with an opening or closing class by the names that give them that class, the
// AMS-LaTeX document copied sets in pdflatex, and the copy pasted back (without the document carried beside the
// LaTeX) is the row as it was pasted.
TEST_F(SignClassEditTest, TheLatexCopyWritesTheBarsByTheirClass) {
    const testtools::ScratchFolder scratch("qx_bar_classes_");
    Start();
    SetOption("ClipboardText", 1);
    SetOption("LaTeXExpQXFAnno", 0);
    const std::string pasted = "a\\lvert x\\rvert+\\lVert y\\rVert";
    for (const int kind : {2, 5}) {  // AMS-LaTeX, MediaWiki
        SCOPED_TRACE(kind);
        SetOption("ClipboardTextIdx", kind);
        PasteNew(pasted);
        const std::string content = ContentOf(Doc());
        Key(Qt::Key_A, Qt::ControlModifier);
        Key(Qt::Key_C, Qt::ControlModifier);
        const std::string copied = QGuiApplication::clipboard()->text().toStdString();
        EXPECT_NE(copied.find("\\lvert x\\rvert"), std::string::npos) << copied;
        EXPECT_NE(copied.find("\\lVert y\\rVert"), std::string::npos) << copied;
        if (kind == 2) {
            const std::string file = scratch.Write("bars.tex", copied);
            const testtools::ToolResult run = scratch.Run(
                {"pdflatex", "-interaction=nonstopmode", "-halt-on-error", "-output-directory=" + scratch.Path().string(),
                 file});
            EXPECT_EQ(run.Exit, 0) << run.Output;
        }
        PasteNew(copied);
        EXPECT_EQ(ContentOf(Doc()), content) << copied;
    }
    // Bars of the ordinary class stay bars.
    SetOption("ClipboardTextIdx", 2);
    PasteNew("|x|+\\Vert y\\Vert");
    Key(Qt::Key_A, Qt::ControlModifier);
    Key(Qt::Key_C, Qt::ControlModifier);
    const std::string copied = QGuiApplication::clipboard()->text().toStdString();
    EXPECT_EQ(copied.find("\\lvert"), std::string::npos) << copied;
    EXPECT_EQ(copied.find("\\lVert"), std::string::npos) << copied;
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace apptest
