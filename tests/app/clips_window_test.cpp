// The clips window through the real main window: Make a Clip, the cards and their pictures, inserting, copying,
// dragging and dropping, renaming, deleting and sorting clips, the count and sort labels and the folder manager.
#include "app_fixture.h"

#include <QClipboard>
#include <QDockWidget>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QUrl>

#include "app/equation_clipboard.h"
#include "app/framework/drag_source.h"
#include "app/framework/modal_runner.h"
#include "editing/caction_copy.h"
#include "elements/ceqn_draw.h"
#include "exchange/equation_metafile.h"
#include "platform/canvas/cairo_canvas.h"
#include "platform/clipboard.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "ui/frames/clips/clip_rules.h"
#include "ui/frames/clips/clips_palette.h"
#include "ui/frames/clips/clips_window.h"
#include "ui/frames/combos/separator_combo.h"
#include "ui/frames/frame_bars.h"

namespace apptest {
namespace QX_TEST_FILE {
namespace {

namespace fs = std::filesystem;

// Written out as a literal, so the drag test fails if the application's drags stop offering this
// type.
const char kMime[] = "application/x-quintalex-qxf";

// A whole QXF text around an equation's content.
std::string Q(const std::string& content) { return qxftest::Text("", content); }

// Adds the clips folder and ways to work its palette with files, mouse and drag events. Clips that
// a test writes before Start() are there when the palette first loads its folder; later files show
// once their folder is chosen again.
class ClipsTest : public AppTest {
protected:
    // A failed assertion here makes the test framework skip the test body, so no test writes its
    // clips under an empty path.
    void SetUp() override {
        AppTest::SetUp();
        std::string path;
        ASSERT_TRUE(GetClipsFolder(path));
        clips_ = path;
    }
    // The hook outlives a single test. Clearing it here also covers a test that stopped at a
    // failed assertion, which would otherwise leave its hook to the tests after it.
    void TearDown() override {
        clips::SetRemoveClipHookForTests(nullptr);
        AppTest::TearDown();
    }
    CMacroItemDialogBar* Window() const { return Frame()->Bars().ClipsWindow(); }
    CMacroPalette* Palette() const { return Frame()->Bars().ClipsPalette(); }
    // Gives the palette a client area of the size.
    void SizePalette(int w, int h) {
        // The scroll bar takes its width from the palette's, so it is added on top to leave w
        // pixels for the cards. The events are processed at once so that cell positions read next
        // belong to the new size.
        Palette()->resize(w + Palette()->ScrollBar()->sizeHint().width(), h);
        QCoreApplication::processEvents();
    }
    // The cell depends on the number of columns, so tests set the palette's size before they use
    // this point for the mouse.
    QPoint CellCentre(int index) const {
        const myrect r = Palette()->ItemCell(index);
        return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    // Takes just the equation's content and wraps it into a whole QXF text. Clips.lst is not
    // touched; a test that needs a fixed order writes that file itself. An empty folder puts the
    // clip in the top folder.
    void WriteClip(const std::string& name, const std::string& text, const std::string& folder = {}) {
        WriteFile(fs::path(clips_) / folder / (name + ".qxc"), clips::EncodeClipFile(Q(text)));
    }
    // A QXF text of a small equation.
    std::string ClipText(const char* keys) {
        // Types the keys into the open document, writes the selected whole as text and deletes it
        // again. The document must be empty beforehand, or its old content would become part of
        // the clip; it is empty again afterwards, so calls can follow one another.
        Keys(keys);
        Key(Qt::Key_A, Qt::ControlModifier);
        mystring text;
        EXPECT_TRUE(WriteSelectionText(Doc()->Engine(), text));
        Key(Qt::Key_Delete);
        return std::string(text.c_str(), text.GetLength());
    }
    std::vector<std::string> Names() const { return Palette()->Names(); }
    std::string Count() const { return Window()->CountLabel()->text().toStdString(); }
    // Sends enter, move and drop in the order a real drag does. The accepted flag reports the
    // answer to the enter event, not what became of the drop.
    void Drop(QWidget* target, QPoint at, const QMimeData& data, bool* accepted = nullptr) {
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        if (accepted != nullptr) {
            *accepted = enter.isAccepted();
        }
        // A target that refuses the enter event gets no move or drop, as in a real drag.
        if (!enter.isAccepted()) {
            return;
        }
        QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &move);
        QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &drop);
    }
    // Presses on a card and moves with the button held.
    void PressAndMove(int index, QPoint offset) {
        // Leaves the button down: the caller sends the release, so that the next press starts from
        // a clean state.
        const QPoint at = CellCentre(index);
        QTest::mousePress(Palette(), Qt::LeftButton, Qt::NoModifier, at);
        // For a move, the changed button is NoButton and the held one goes into the button state.
        // Without LeftButton there the event would describe a hover, not a drag.
        QMouseEvent move(QEvent::MouseMove, QPointF(at + offset), Palette()->mapToGlobal(QPointF(at + offset)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(Palette(), &move);
    }

    std::string clips_;
};

TEST_F(ClipsTest, MakeAClipStoresTheSelectionUnderNewNames) {
    Start();
    Keys("x+1");
    Key(Qt::Key_A, Qt::ControlModifier);
    mystring selection;
    ASSERT_TRUE(WriteSelectionText(Doc()->Engine(), selection));
    const std::string text(selection.c_str(), selection.GetLength());
    // Making a clip leaves the equation's selection in place, so the key can be repeated without
    // selecting again.
    for (int i = 0; i < 3; ++i) {
        Key(Qt::Key_M, Qt::ControlModifier);
    }
    // Named after the window, the untitled one's title too.
    EXPECT_EQ(Names(), (std::vector<std::string>{"Equation-1", "Equation-1-1", "Equation-1-2"}));
    // The three files differ in name alone: each holds the encoded text of the same selection.
    for (const char* name : {"Equation-1.qxc", "Equation-1-1.qxc", "Equation-1-2.qxc"}) {
        EXPECT_EQ(ReadFile(fs::path(clips_) / name), clips::EncodeClipFile(text)) << name;
    }
    EXPECT_EQ(Count(), "   3 clips");
    // The newest clip, at index 2, becomes the selected one.
    EXPECT_EQ(Palette()->Selection(), 2);

    // Without a selection the command does nothing.
    Key(Qt::Key_End);
    // End has dropped the selection, so there is nothing to store and the count stays at 3.
    Key(Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(Palette()->Count(), 3);
}

TEST_F(ClipsTest, NewNamesSkipTakenFilesAndFailuresAddNothing) {
    // Takes the name the second clip would get. The first Ctrl+M makes Equation-1, and the second
    // passes over the taken Equation-1-1 to Equation-1-2.
    WriteClip("Equation-1-1", "\\B{\\C(y)}");
    Start();
    Keys("x");
    Key(Qt::Key_A, Qt::ControlModifier);
    Key(Qt::Key_M, Qt::ControlModifier);
    Key(Qt::Key_M, Qt::ControlModifier);
    EXPECT_TRUE(fs::exists(fs::path(clips_) / "Equation-1.qxc"));
    EXPECT_TRUE(fs::exists(fs::path(clips_) / "Equation-1-2.qxc"));
    const int before = Palette()->Count();
    TakeMessages();
    // A clip whose file cannot be written is not shown.
    InjectWriteFaultForTests(0);
    Key(Qt::Key_M, Qt::ControlModifier);
    // Switched off before the checks, so the fault cannot reach later writes. With -1 and -2
    // taken, the failed clip would have been Equation-1-3, which is why that file is looked for
    // below.
    InjectWriteFaultForTests(kNoWriteFault);
    EXPECT_EQ(Palette()->Count(), before);
    EXPECT_EQ(TakeMessages(), (std::vector<std::string>{"Could not save the clip."}));
    EXPECT_FALSE(fs::exists(fs::path(clips_) / "Equation-1-3.qxc"));
    // A text that holds no equation is refused silently.
    EXPECT_FALSE(Palette()->AddClip("not an equation"));
    EXPECT_EQ(Palette()->Count(), before);
}

TEST_F(ClipsTest, FolderLoadsInOrderAndKeepsSpelling) {
    WriteClip("a", "\\B{\\C(a)}");
    WriteClip("b", "\\B{\\C(b)}");
    WriteClip("c", "\\B{\\C(c)}");
    WriteClip("Alpha", "\\B{\\C(d)}");
    // The list names b twice, has an entry that leads out of the folder and omits c. Loading keeps
    // the first b, ignores ../x and puts the unlisted c at the end: b, a, Alpha, c.
    WriteFile(fs::path(clips_) / "Clips.lst", "b\na\nb\nAlpha\n../x\n");
    Start();
    EXPECT_EQ(Names(), (std::vector<std::string>{"b", "a", "Alpha", "c"}));
    EXPECT_EQ(Count(), "   4 clips");
    EXPECT_EQ(Palette()->Selection(), 0);
    // "Alpha" renames and deletes through its own file.
    Palette()->SelectItem(2);
    Palette()->BeginRename();
    Palette()->RenameEdit()->setPlainText(QStringLiteral("Beta"));
    Palette()->EndRename(true);
    EXPECT_EQ(Names()[2], "Beta");
    EXPECT_TRUE(fs::exists(fs::path(clips_) / "Beta.qxc"));
    // At 0 the delete command asks nothing, so no answer has to be queued.
    AppProfile().WriteInt("QXSetting", "Check", 0);
    Palette()->RunCommand(CMacroPalette::kCmdDelete);
    EXPECT_FALSE(fs::exists(fs::path(clips_) / "Beta.qxc"));
    EXPECT_EQ(Names(), (std::vector<std::string>{"b", "a", "c"}));
    // The order is written when the palette leaves the folder.
    Window()->OnFolderChosen(0);
    // The rewritten list holds the clips as shown: the repeated b, ../x and the deleted clip are
    // gone, and c has gained its place.
    EXPECT_EQ(ReadFile(fs::path(clips_) / "Clips.lst"), "b\na\nc\n");
}

TEST_F(ClipsTest, CardShowsTheEquationAsDrawn) {
    Start();
    const std::string text = ClipText("x");
    ASSERT_TRUE(Palette()->AddClip(text));
    const QImage card = Palette()->Item(Palette()->Count() - 1).card;
    ASSERT_EQ(card.size(), QSize(110, 85));

    // Draws the same text a second time, straight from the equation engine, as the reference for
    // the card's pixels.
    std::unique_ptr<EquationSnapshot> snapshot = EquationSnapshot::Read(text, 300);
    ASSERT_NE(snapshot, nullptr);
    const myrect box = snapshot->Root()->box;
    CairoCanvas canvas;
    ASSERT_TRUE(canvas.Create(box.Width(), box.Height()));
    // Moves the equation's top left corner to canvas pixel (0, 0), so the loops below can count
    // from zero whatever the box's position.
    canvas.SetWindowOrigin(box.left, box.top);
    canvas.SetBkMode(BackgroundMode::Transparent);
    ceqn_draw draw(&snapshot->Engine());
    draw.DrawBox(&canvas, snapshot->Root());
    const clips::CardFit fit = clips::FitCardPicture(box.Width(), box.Height());
    // Pixels can be compared one to one only at scale 1; a scaled picture has no matching pixel
    // for each drawn one.
    ASSERT_EQ(fit.scale, 1.0f);
    int ink = 0;
    for (int y = 0; y < box.Height(); ++y) {
        for (int x = 0; x < box.Width(); ++x) {
            // The stride is in bytes, so the row offset is added before the cast to 32-bit pixels.
            const auto* line = reinterpret_cast<const uint32_t*>(canvas.Data() + y * canvas.Stride());
            // Drops the top byte on both sides, so that just the colours are compared.
            const QRgb drawn = line[x] & 0xFFFFFFu;
            const QRgb p = card.pixel(fit.x + x, fit.y + y);
            ASSERT_EQ(p & 0xFFFFFFu, drawn) << x << "," << y;
            // Counts dark pixels, since two blank pictures would also match everywhere.
            ink += qGray(drawn) < 128 ? 1 : 0;
        }
    }
    EXPECT_GT(ink, 10);
    // Outside the card face the key colour is transparent.
    EXPECT_EQ(qAlpha(card.pixel(0, 0)), 0);

    // A wide equation is scaled into the card's room.
    ASSERT_TRUE(Palette()->AddClip(ClipText("a+b+c+d+e+f+g+h+i+j+k")));
    const QImage wide = Palette()->Item(Palette()->Count() - 1).card;
    for (int y = 0; y < 85; ++y) {
        for (int x = 0; x < 110; ++x) {
            // The picture's room starts 12 pixels in from the card's left and top edges.
            const bool inRoom = x >= 12 && x < 12 + clips::kFitWidth && y >= 12 && y < 12 + clips::kFitHeight;
            // Opaque pixels outside the room must be light, because dark ones would be equation
            // strokes that spilled over. Transparent pixels are passed over, as their colour does
            // not show.
            if (!inRoom && qAlpha(wide.pixel(x, y)) == 255) {
                EXPECT_GT(qGray(wide.pixel(x, y)), 150) << x << "," << y;
            }
        }
    }
}

TEST_F(ClipsTest, DoubleClickInsertsOneUndoableStep) {
    WriteClip("sum", "\\B{\\C(a+b)}");
    Start();
    Keys("x");
    const std::string before = ContentOf(Doc());
    // Reset after typing, so that a set flag below can come from the insertion alone.
    Doc()->SetModifiedFlag(false);
    SizePalette(260, 300);
    QTest::mouseDClick(Palette(), Qt::LeftButton, Qt::NoModifier, CellCentre(0));
    // The clip's a joins the typed x in one character run, which shows that it went in at the
    // caret after x.
    EXPECT_NE(ContentOf(Doc()).find("\\C(xa)"), std::string::npos) << ContentOf(Doc());
    EXPECT_TRUE(Doc()->IsModified());
    // A single undo must bring back the exact content, though the clip inserted several
    // characters.
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ContentOf(Doc()), before);
    // A double click beside the cards inserts nothing.
    QTest::mouseDClick(Palette(), Qt::LeftButton, Qt::NoModifier, QPoint(250, 290));
    EXPECT_EQ(ContentOf(Doc()), before);
}

TEST_F(ClipsTest, CopyHandsTheTextInEveryFormat) {
    WriteClip("sum", "\\B{\\C(a+b)}");
    Start();
    RecordingEquationClipboard clipboard;
    // No card is clicked first: the first clip is selected once the folder has loaded, and the
    // command works on the selection.
    Palette()->RunCommand(CMacroPalette::kCmdCopy);
    ASSERT_EQ(clipboard.copies.size(), 1u);
    EXPECT_EQ(clipboard.copies[0].qxf, Q("\\B{\\C(a+b)}"));
    // 255 has all eight low bits set, so none of the formats they select is left out.
    EXPECT_EQ(clipboard.copies[0].mask, 255u);
}

TEST_F(ClipsTest, DragsCarryTheirOwnDataAndMoveCards) {
    for (const char* name : {"a", "b", "c", "d"}) {
        WriteClip(name, std::string("\\B{\\C(") + name + ")}");
    }
    WriteFile(fs::path(clips_) / "Clips.lst", "a\nb\nc\nd\n");
    Start();
    SizePalette(260, 300);
    // Known text to compare with later: a drag must carry its data by itself and leave the
    // clipboard alone.
    QGuiApplication::clipboard()->setText(QStringLiteral("keep me"));
    RecordingDragSource source;
    bool flagDuringDrag = false;
    QPoint dropAt;
    // Runs while the palette's drag is still in progress, which is the one moment when the drag
    // flag can be seen set. It reads dropAt by reference, so each case sets the target before it
    // calls PressAndMove.
    source.onDrop = [&](const QMimeData& data, Qt::DropActions) {
        flagDuringDrag = EquationDragFlag;
        Drop(Palette(), dropAt, data);
        return Qt::CopyAction;
    };

    // "d" dropped on "b" (two before it) moves there, selected.
    QTest::mouseClick(Palette(), Qt::LeftButton, Qt::NoModifier, CellCentre(3));
    dropAt = CellCentre(1);
    // Three pixels of movement are enough to start a drag. From a, b, c, d, card 3 is taken out
    // and put in at index 1, giving a, d, b, c.
    PressAndMove(3, QPoint(3, 0));
    ASSERT_EQ(source.drags.size(), 1u);
    EXPECT_TRUE(source.drags[0].Data(QString::fromLatin1(kMime)).contains("\\C(d)"));
    EXPECT_TRUE(flagDuringDrag);
    EXPECT_FALSE(EquationDragFlag);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("keep me"));
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "d", "b", "c"}));
    EXPECT_EQ(Palette()->Selection(), 1);
    QTest::mouseRelease(Palette(), Qt::LeftButton, Qt::NoModifier, CellCentre(1));

    // "a" dropped after the last card goes to the end; dropped on itself nothing changes.
    QTest::mouseClick(Palette(), Qt::LeftButton, Qt::NoModifier, CellCentre(0));
    // This point lies inside the 260 by 300 client area but below the cards.
    dropAt = QPoint(200, 280);
    PressAndMove(0, QPoint(0, 3));
    EXPECT_EQ(Names(), (std::vector<std::string>{"d", "b", "c", "a"}));
    QTest::mouseRelease(Palette(), Qt::LeftButton);
    // The card a now has index 3, so here it is dropped on its own cell.
    dropAt = CellCentre(3);
    PressAndMove(3, QPoint(2, 2));
    EXPECT_EQ(Names(), (std::vector<std::string>{"d", "b", "c", "a"}));
    QTest::mouseRelease(Palette(), Qt::LeftButton);
    // The drops are answered with CopyAction, yet a drag within the palette moves the card and
    // adds no second one.
    EXPECT_EQ(Palette()->Count(), 4);
}

TEST_F(ClipsTest, DropsFromOutsideBecomeClipsAndFileListsAreRefused) {
    WriteClip("a", "\\B{\\C(a)}");
    WriteClip("b", "\\B{\\C(b)}");
    WriteFile(fs::path(clips_) / "Clips.lst", "a\nb\n");
    Start();
    SizePalette(260, 300);
    QMimeData equation;
    equation.setData(QString::fromLatin1(kMime), QByteArray::fromStdString(Q("\\B{\\C(z)}")));
    bool accepted = false;
    Drop(Palette(), CellCentre(1), equation, &accepted);
    EXPECT_TRUE(accepted);
    // Dropped on b at index 1, the new clip goes in before it. Its name is just a number suffix
    // like the one in Equation-1-1, with nothing in front.
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "-1", "b"}));
    EXPECT_EQ(ReadFile(fs::path(clips_) / "-1.qxc"), clips::EncodeClipFile(Q("\\B{\\C(z)}")));
    // No insertion mark may remain after the drop; -1 means there is none.
    EXPECT_EQ(Palette()->InsertionMark(), -1);

    QMimeData files;
    // This data offers an equation as well, so the refusal comes from the file list and not from a
    // lack of usable data.
    files.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/x.qxf"))});
    files.setData(QString::fromLatin1(kMime), QByteArray::fromStdString(Q("\\B{\\C(w)}")));
    Drop(Palette(), CellCentre(0), files, &accepted);
    EXPECT_FALSE(accepted);
    QMimeData text;
    text.setText(QStringLiteral("x+1"));
    Drop(Palette(), CellCentre(0), text, &accepted);
    EXPECT_FALSE(accepted);
    EXPECT_EQ(Palette()->Count(), 3);
}

TEST_F(ClipsTest, DragOverTheEdgesScrollsOneRowPer200Ms) {
    for (int i = 0; i < 12; ++i) {
        // Two-digit numbers, c10 to c21, give names of equal length and enough rows to scroll.
        WriteClip("c" + std::to_string(10 + i), "\\B{\\C(x)}");
    }
    Start();
    SizePalette(260, 250);
    // Far more rows than twelve clips can fill, so the palette stops at its last scroll position,
    // which is the starting point for the steps below.
    Palette()->ScrollBy(-100);
    const int last = Palette()->FirstRow();
    ASSERT_GT(last, 0);
    Palette()->DragScroll(QPoint(50, 10));
    EXPECT_EQ(Palette()->FirstRow(), last - 1);
    // Time comes from the test's clock. At 100 ms the same position scrolls nothing; after a
    // further 100 ms the next step is allowed, this time downwards at the bottom edge, which
    // returns to the last position.
    clock_.Advance(100);
    Palette()->DragScroll(QPoint(50, 10));
    EXPECT_EQ(Palette()->FirstRow(), last - 1);
    clock_.Advance(100);
    Palette()->DragScroll(QPoint(50, 240));
    EXPECT_EQ(Palette()->FirstRow(), last);
}

TEST_F(ClipsTest, GridSortAndLabels) {
    for (const char* name : {"Beta", "alpha", "Gamma"}) {
        WriteClip(name, "\\B{\\C(x)}");
    }
    // Forty wide letters make a label too long for a card. The name is left out of Clips.lst, so
    // it loads after the listed ones.
    WriteClip(std::string(40, 'w'), "\\B{\\C(x)}");
    WriteFile(fs::path(clips_) / "Clips.lst", "Beta\nalpha\nGamma\n");
    Start();
    SizePalette(260, 300);
    EXPECT_EQ(Palette()->Columns(), 2);
    EXPECT_EQ(Palette()->Rows(), 3);
    SizePalette(100, 300);
    // At least one column remains even when the client area is narrower than a card's 110 pixels;
    // grabbing the palette also has it paint at that width.
    EXPECT_EQ(Palette()->Columns(), 1);
    EXPECT_FALSE(Palette()->grab().isNull());
    SizePalette(260, 300);
    // The window does not take the asked size as it stands: 300 comes back as 279, while 100 and
    // 90 are both raised to 164. With true the length is a height, and 40 is raised to 160.
    EXPECT_EQ(Window()->CalcDynamicLayout(300, false).width(), 279);
    EXPECT_EQ(Window()->CalcDynamicLayout(100, false).width(), 164);
    EXPECT_EQ(Window()->CalcDynamicLayout(90, false).width(), 164);
    EXPECT_EQ(Window()->CalcDynamicLayout(40, true).height(), 160);

    const QString label = Palette()->LabelText(std::string(40, 'w'));
    EXPECT_TRUE(label.endsWith(QStringLiteral("...")));
    // The text is measured in the label's own font, with the three dots included.
    EXPECT_LT(QFontMetrics(Palette()->LabelFont()).horizontalAdvance(label), 99);

    Palette()->RunCommand(CMacroPalette::kCmdAscend);
    // The order ignores case: by character codes Beta and Gamma would come before alpha.
    EXPECT_EQ(Names(), (std::vector<std::string>{"alpha", "Beta", "Gamma", std::string(40, 'w')}));
    EXPECT_EQ(Window()->SortLabel()->text(), QStringLiteral("Ascending View"));
    Palette()->RunCommand(CMacroPalette::kCmdDescend);
    EXPECT_EQ(Names(), (std::vector<std::string>{std::string(40, 'w'), "Gamma", "Beta", "alpha"}));
    EXPECT_EQ(Window()->SortLabel()->text(), QStringLiteral("Descending View"));
    // A click on the sort label turns the order round.
    QTest::mouseClick(Window()->SortLabel(), Qt::LeftButton);
    EXPECT_EQ(Names().front(), "alpha");
}

TEST_F(ClipsTest, RenameChecksTheNameAndEscapeCancels) {
    WriteClip("a", "\\B{\\C(a)}");
    WriteClip("b", "\\B{\\C(b)}");
    WriteFile(fs::path(clips_) / "Clips.lst", "a\nb\n");
    Start();
    SizePalette(260, 300);
    Palette()->SelectItem(0);
    // Renames the selected card. Moving the focus may already end the rename, and the explicit
    // call then has to do nothing more: the checks below expect exactly one message for each
    // refused name.
    const auto rename = [&](const QString& text) {
        Palette()->RunCommand(CMacroPalette::kCmdRename);
        EXPECT_TRUE(Palette()->Renaming());
        Palette()->RenameEdit()->setPlainText(text);
        Palette()->setFocus();
        Palette()->EndRename(true);  // as the editor's focus loss does
    };
    TakeMessages();
    // An empty name, a path separator, the parent folder, a leading dot and the name of another
    // clip are all refused.
    for (const char* bad : {"", "a/b", "..", ".x", "b"}) {
        rename(QString::fromLatin1(bad));
        EXPECT_EQ(TakeMessages(), (std::vector<std::string>{"Can't rename the clip."})) << bad;
        EXPECT_EQ(Names()[0], "a");
    }
    // The attempt to take the name b must not have moved a's file or overwritten b's.
    EXPECT_EQ(ReadFile(fs::path(clips_) / "a.qxc"), clips::EncodeClipFile(Q("\\B{\\C(a)}")));
    EXPECT_EQ(ReadFile(fs::path(clips_) / "b.qxc"), clips::EncodeClipFile(Q("\\B{\\C(b)}")));

    // Just the first line of the editor's text becomes the name.
    rename(QStringLiteral("new\nline"));
    EXPECT_EQ(Names()[0], "new");
    EXPECT_TRUE(fs::exists(fs::path(clips_) / "new.qxc"));
    EXPECT_FALSE(fs::exists(fs::path(clips_) / "a.qxc"));

    // Escape in the editor keeps the old name.
    Palette()->RunCommand(CMacroPalette::kCmdRename);
    Palette()->RenameEdit()->setPlainText(QStringLiteral("other"));
    QTest::keyClick(Palette()->RenameEdit(), Qt::Key_Escape);
    EXPECT_FALSE(Palette()->Renaming());
    EXPECT_EQ(Names()[0], "new");
    EXPECT_FALSE(fs::exists(fs::path(clips_) / "other.qxc"));
}

TEST_F(ClipsTest, DeleteAsksAsSetAndKeepsClipsItCannotRemove) {
    WriteClip("a", "\\B{\\C(a)}");
    WriteClip("b", "\\B{\\C(b)}");
    WriteClip("c", "\\B{\\C(c)}");
    WriteFile(fs::path(clips_) / "Clips.lst", "a\nb\nc\n");
    Start();
    // "Check" 1: Cancel keeps clip and file.
    sink_.QueueAnswer(kMessageCancel);
    // The answer is queued beforehand because the question is put and answered inside this call.
    // The first card is selected after loading, so this is about a.
    Palette()->RunCommand(CMacroPalette::kCmdDelete);
    EXPECT_EQ(Names().size(), 3u);
    EXPECT_TRUE(fs::exists(fs::path(clips_) / "a.qxc"));
    // Any other value asks as 1 does.
    AppProfile().WriteInt("QXSetting", "Check", 5);
    // Drops the question from the cancelled attempt, so the check below sees the second one alone.
    TakeMessages();
    sink_.QueueAnswer(kMessageOk);
    Palette()->RunCommand(CMacroPalette::kCmdDelete);
    EXPECT_EQ(TakeMessages(), (std::vector<std::string>{"Do you really want to delete this item?"}));
    EXPECT_EQ(Names(), (std::vector<std::string>{"b", "c"}));
    EXPECT_FALSE(fs::exists(fs::path(clips_) / "a.qxc"));
    EXPECT_EQ(Count(), "   2 clips");
    // "Check" 0: no question.
    AppProfile().WriteInt("QXSetting", "Check", 0);
    // Makes the removal report a failure. The clip must then stay in the list, or it would vanish
    // from view while its file remained.
    clips::SetRemoveClipHookForTests([](const std::string&) { return clips::RemoveResult::Failed; });
    Palette()->RunCommand(CMacroPalette::kCmdDelete);
    EXPECT_EQ(TakeMessages(), (std::vector<std::string>{"Can't remove clip and qxc-file."}));
    EXPECT_EQ(Names(), (std::vector<std::string>{"b", "c"}));
    clips::SetRemoveClipHookForTests(nullptr);
    // The clip after the deleted one becomes selected, so the command can be repeated without
    // choosing a card.
    Palette()->RunCommand(CMacroPalette::kCmdDelete);
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_EQ(Names(), (std::vector<std::string>{"c"}));
    EXPECT_EQ(Count(), "   1 clip");
    Palette()->RunCommand(CMacroPalette::kCmdDelete);
    // The label uses the plural from two clips on; zero reads "clip" as one does.
    EXPECT_EQ(Count(), "   0 clip");
}

TEST_F(ClipsTest, FolderManagerMakesRenamesAndDeletesFolders) {
    Start();
    // Runs the queued functions in order, one for each modal dialog that opens. A name dialog
    // opened from inside the manager's function therefore takes the next entry, so the manager is
    // queued first and its name dialogs after it.
    ScriptedModalRunner runner;
    const auto typeName = [](const char* name) {
        return [name](QDialog& dialog) {
            auto* edit = static_cast<CMacroItemFolderNameDialog&>(dialog).NameEdit();
            edit->setText(QString::fromLatin1(name));
            dialog.accept();
            return dialog.result();
        };
    };
    // New "Algebra", then "../evil" (refused, then cancelled), then closed.
    runner.Queue([&](QDialog& dialog) {
        auto& manager = static_cast<CMacroItemFolderDialog&>(dialog);
        // Each call opens a name dialog: the first gets "Algebra", the second "../evil". The list
        // ends with one entry because the second is refused.
        manager.OnNew();
        manager.OnNew();
        EXPECT_EQ(manager.List()->count(), 1);
        dialog.accept();
        return static_cast<int>(QDialog::Accepted);
    });
    runner.Queue(typeName("Algebra"));
    runner.Queue([](QDialog& dialog) {
        static_cast<CMacroItemFolderNameDialog&>(dialog).NameEdit()->setText(QStringLiteral("../evil"));
        dialog.accept();  // refused: the dialog stays
        return static_cast<int>(QDialog::Rejected);
    });
    TakeMessages();
    // Row 1 opens the folder manager; row 0 is the top folder and the named folders start at row
    // 2.
    Window()->OnFolderChosen(1);
    EXPECT_EQ(TakeMessages(),
              (std::vector<std::string>{"Failed to create folder.\nPlease enter a valid folder name.\n"}));
    EXPECT_TRUE(fs::is_directory(fs::path(clips_) / "Algebra"));
    // A new folder starts with an empty order file.
    EXPECT_EQ(ReadFile(fs::path(clips_) / "Algebra" / "Clips.lst"), "");
    EXPECT_FALSE(fs::exists(fs::path(clips_).parent_path().parent_path() / "evil"));
    CSeparatorComboBox* box = Window()->FolderBox();
    ASSERT_EQ(box->count(), 3);
    EXPECT_EQ(box->itemText(2), QStringLiteral("Algebra"));
    EXPECT_EQ(box->SeparatorRows(), std::vector<int>{1});
    // The manager's row is not a folder, so the box goes back to row 0 and the palette to the top
    // folder, whose name is empty.
    EXPECT_EQ(box->currentIndex(), 0);
    EXPECT_EQ(Palette()->FolderName(), "");

    // A clip in the named folder shows when it is chosen.
    WriteClip("inside", "\\B{\\C(q)}", "Algebra");
    Window()->OnFolderChosen(2);
    EXPECT_EQ(Names(), std::vector<std::string>{"inside"});
    EXPECT_EQ(Count(), "   1 clip");

    // Renaming onto an existing folder is refused; Escape leaves the entries.
    fs::create_directory(fs::path(clips_) / "Geometry");
    runner.Queue([&](QDialog& dialog) {
        auto& manager = static_cast<CMacroItemFolderDialog&>(dialog);
        // Renaming needs a chosen folder, so the button is disabled until a row is selected.
        EXPECT_FALSE(manager.Button(CMacroItemFolderDialog::kRenameId)->isEnabled());
        manager.List()->setCurrentRow(0);
        EXPECT_TRUE(manager.Button(CMacroItemFolderDialog::kRenameId)->isEnabled());
        manager.OnRename();
        return static_cast<int>(QDialog::Rejected);
    });
    runner.Queue([](QDialog& dialog) {
        static_cast<CMacroItemFolderNameDialog&>(dialog).NameEdit()->setText(QStringLiteral("Geometry"));
        // The name is taken, so accepting fails with a message; the returned Rejected then ends
        // the dialog as a cancel would.
        dialog.accept();
        return static_cast<int>(QDialog::Rejected);
    });
    Window()->OnFolderChosen(1);
    EXPECT_EQ(TakeMessages(), (std::vector<std::string>{"Folder already exists"}));
    EXPECT_TRUE(fs::exists(fs::path(clips_) / "Algebra" / "inside.qxc"));
    EXPECT_EQ(box->count(), 3);  // not refilled after Escape
    // Algebra was showing before the manager was opened; even after Escape the palette is back at
    // the top folder.
    EXPECT_EQ(Palette()->FolderName(), "");

    // Deleting: a subfolder stops it; the files before it are gone.
    fs::create_directory(fs::path(clips_) / "Geometry" / "inner");
    runner.Queue([&](QDialog& dialog) {
        auto& manager = static_cast<CMacroItemFolderDialog&>(dialog);
        EXPECT_EQ(manager.List()->item(0)->text(), QStringLiteral("Algebra"));
        manager.List()->setCurrentRow(0);
        manager.OnDelete();
        // Algebra has gone together with its clip file, so Geometry is now the single entry, at
        // row 0.
        EXPECT_EQ(manager.List()->count(), 1);
        // The buttons stay as they were after a deletion.
        EXPECT_TRUE(manager.Button(CMacroItemFolderDialog::kDeleteId)->isEnabled());
        manager.List()->setCurrentRow(0);
        manager.OnDelete();
        // Geometry still holds the folder inner, so it cannot be removed and stays in the list.
        EXPECT_EQ(manager.List()->count(), 1);
        dialog.accept();
        return static_cast<int>(QDialog::Accepted);
    });
    // One answer for each of the two deletions, queued before the manager opens because both
    // questions come up inside OnFolderChosen.
    sink_.QueueAnswer(kMessageOk);
    sink_.QueueAnswer(kMessageOk);
    Window()->OnFolderChosen(1);
    EXPECT_FALSE(fs::exists(fs::path(clips_) / "Algebra"));
    EXPECT_TRUE(fs::exists(fs::path(clips_) / "Geometry"));
    // The questions are recorded as messages too, so just the last one is compared.
    EXPECT_EQ(TakeMessages().back(), "Failed to delete folder");
    // Closing with Accepted refills the box: still three rows, but with Geometry in the place of
    // Algebra.
    EXPECT_EQ(box->count(), 3);
    EXPECT_EQ(box->itemText(2), QStringLiteral("Geometry"));
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace apptest
