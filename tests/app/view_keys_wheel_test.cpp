// The view's key rows beyond caret movement (Shift+^ and Shift+_, Shift+Enter, the zoom steps, the Menu-key
// palette keys, Close All), the palettes a press in the view resets, and the wheel, through the real window.
#include "app_fixture.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include "app/framework/palette_view_type.h"
#include "model/ceqn_table.h"
#include "ui/frames/colour/colour_bar.h"
#include "ui/frames/colour/colour_list.h"
#include "ui/frames/frame_bars.h"
#include "ui/frames/palettes/palette_bars.h"
#include "ui/frames/palettes/palette_zoom.h"
#include "ui/frames/palettes/tool_palette.h"

namespace apptest {
namespace QX_TEST_FILE {
namespace {

// Sends key, mouse and wheel events to the view and checks what they do to the engine's text and
// zoom, the palettes and the scroll positions. Text flattens the first line to a string in which
// '#' stands for anything that is not a character, so a typed sign and a built template are easy
// to tell apart. MenuKey sends press and release separately, which lets a test type other keys
// while the key is held. Wheel delivers its event to the viewport even when the pointer is
// elsewhere, so passing it on to another widget is left to the application.
class ViewKeysTest : public AppTest {
protected:
    ceqn_editor* E() const { return Doc()->Engine(); }
    // The root's first line: characters as themselves, anything else as '#'.
    std::string Text() const {
        std::string out;
        for (const ceq* n = E()->GetRoot()->firstChild; n != nullptr; n = n->next) {
            if (n->kind != ceq::kChar) {
                out += '#';
            } else if (n->subtype == 2) {
                // For subtype 2 the param is an index into the symbol table, not a character code.
                // The cast keeps one byte, which is enough for the ASCII that these tests type.
                out += static_cast<char>(ceqn_table::GetSymbol(n->param).code);
            } else {
                out += static_cast<char>(n->param);
            }
        }
        return out;
    }
    void Char(char c, Qt::KeyboardModifiers modifiers) { QTest::keyClick(View(), c, modifiers); }
    void MenuKey(bool down) {
        QKeyEvent key(down ? QEvent::KeyPress : QEvent::KeyRelease, Qt::Key_Menu, Qt::NoModifier);
        QCoreApplication::sendEvent(View(), &key);
    }
    // The result is null when the bar's palette is of another type, so check it before use.
    CToolPalette* Palette(bool templates) const {
        if (templates) {
            return dynamic_cast<CToolPalette*>(Frame()->Bars().TemplatePaletteBar()->Palette());
        }
        return dynamic_cast<CToolPalette*>(Frame()->Bars().SymbolPaletteBar()->Palette());
    }
    // A wheel turn over the view at a global point.
    void Wheel(int32_t delta, Qt::KeyboardModifiers modifiers, QPoint global = QPoint(-1, -1)) {
        QWidget* port = View()->viewport();
        // The local point is fixed. Only the global one tells which widget is under the pointer,
        // and a negative x stands for the same spot in the viewport.
        const QPointF at(10, 10);
        QWheelEvent wheel(at, global.x() < 0 ? port->mapToGlobal(at) : QPointF(global), QPoint(), QPoint(0, delta),
                          Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(port, &wheel);
    }
};

TEST_F(ViewKeysTest, ShiftCaretAndUnderscoreMakeScriptsAfterAnElementOnly) {
    Start();
    // In the empty box there is no element to script: the character is typed.
    Char('^', Qt::ShiftModifier);
    EXPECT_EQ(Text(), "^");
    // Empties the box again, so that the x below is the one element the next script can attach to.
    Key(Qt::Key_Backspace);
    Keys("x");
    Char('^', Qt::ShiftModifier);
    ASSERT_EQ(Text(), "x#");
    const ceq* script = E()->GetRoot()->firstChild->next;
    EXPECT_EQ(script->kind, ceq::kTemplate);
    EXPECT_NE(E()->currentBox, E()->GetRoot()) << "the caret is in the superscript";
    EXPECT_EQ(E()->currentBox->parent, script);
    EXPECT_TRUE(Doc()->IsModified());
    Keys("2");
    // Leaves the superscript, so that the underscore applies on the root line, behind the
    // template.
    Key(Qt::Key_Right);
    Char('_', Qt::ShiftModifier);
    ASSERT_EQ(Text(), "x##");
    EXPECT_NE(E()->GetRoot()->firstChild->next->next->subtype, script->subtype) << "a subscript, not a superscript";
    // Without Shift the characters are typed.
    Key(Qt::Key_Right);
    Char('^', Qt::NoModifier);
    EXPECT_EQ(Text(), "x##^");
}

TEST_F(ViewKeysTest, ShiftEnterConvertsTheTexLeftOfTheCaret) {
    Start();
    Keys("x");
    // Sent without Shift, so the sign is typed as text and no script is made.
    Key(Qt::Key_AsciiCircum);
    Keys("2");
    ASSERT_EQ(Text(), "x^2");
    Key(Qt::Key_Return, Qt::ShiftModifier);
    ASSERT_EQ(Text(), "x#");
    EXPECT_EQ(E()->GetRoot()->firstChild->next->kind, ceq::kTemplate);
    // The saved content is checked too: the typed sign must be gone from the document, not just
    // from the first line.
    EXPECT_EQ(ContentOf(Doc()).find('^'), std::string::npos);
    // One undo brings the typed TeX back.
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Text(), "x^2");

    Key(Qt::Key_A, Qt::ControlModifier);
    Key(Qt::Key_Delete);
    Keys("\\frac{a}{b}");
    Key(Qt::Key_Return, Qt::ShiftModifier);
    ASSERT_EQ(Text(), "#");
    EXPECT_EQ(E()->GetRoot()->firstChild->subtype, 6u) << "a fraction";
    // Nothing to convert: nothing changes and no line is added.
    Key(Qt::Key_A, Qt::ControlModifier);
    Key(Qt::Key_Delete);
    Keys("ab");
    // The whole content is compared, since a new line added by Enter would not show in Text, which
    // reads the first line only.
    const std::string before = ContentOf(Doc());
    Key(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(ContentOf(Doc()), before);
}

TEST_F(ViewKeysTest, ShiftPageKeysStepTheZoomAlongItsList) {
    Start();
    // The step goes to the neighbour on a fixed list. 250 and 310 are not on it, so they beep
    // instead of snapping to the nearest entry, and so do the two ends, 100 downwards and 3200
    // upwards.
    struct {
        uint32_t from;
        Qt::Key key;
        uint32_t to;  // 0: a beep, the zoom unchanged
    } const cases[] = {{300, Qt::Key_PageUp, 400},   {400, Qt::Key_PageUp, 600},    {1600, Qt::Key_PageUp, 3200},
                       {3200, Qt::Key_PageUp, 0},    {150, Qt::Key_PageUp, 200},    {250, Qt::Key_PageUp, 0},
                       {150, Qt::Key_PageDown, 100}, {100, Qt::Key_PageDown, 0},    {3200, Qt::Key_PageDown, 1600},
                       {600, Qt::Key_PageDown, 400}, {310, Qt::Key_PageDown, 0}};
    Keys("x+1");
    for (const auto& c : cases) {
        Doc()->SetZoom(static_cast<int32_t>(c.from));
        // Taken at the starting zoom, to compare with the layout after the key.
        const int32_t width = E()->GetRoot()->box.Width();
        // Cleared for each row, or a beep from an earlier row would count here.
        sink_.beeps.clear();
        Key(c.key, Qt::ShiftModifier);
        const uint32_t expected = c.to != 0 ? c.to : c.from;
        EXPECT_EQ(E()->zoom, expected) << c.from << " " << c.key;
        EXPECT_EQ(sink_.beeps, c.to != 0 ? std::vector<uint32_t>{} : std::vector<uint32_t>{kBeepStop}) << c.from;
        if (c.to != 0) {
            EXPECT_EQ(ZoomText(), std::to_string(c.to) + "%");
            EXPECT_NE(E()->GetRoot()->box.Width(), width) << "laid out at the new zoom";
        }
    }
    EXPECT_EQ(Text(), "x+1") << "the caret keys did not move or select";
    EXPECT_EQ(E()->hasSelection, 0);
    EXPECT_EQ(AppProfile().GetInt("QXSetting", "Zoom", -1), -1) << "the zoom is not stored";
}

TEST_F(ViewKeysTest, TheMenuKeyOpensPaletteGroupsAndItsReleaseTakesTheLabelsAway) {
    Start();
    CToolPalette* templates = Palette(true);
    CToolPalette* symbols = Palette(false);
    ASSERT_NE(templates, nullptr);
    ASSERT_NE(symbols, nullptr);
    MenuKey(true);
    EXPECT_TRUE(templates->ShortcutLabelsShown());
    EXPECT_TRUE(symbols->ShortcutLabelsShown());
    // Digits count from 1, so 3 opens group index 2.
    Keys("3");
    EXPECT_EQ(templates->OpenGroup(), 2) << "the third cell";
    EXPECT_TRUE(templates->Popup().isVisible());
    EXPECT_GT(templates->FramedRect().Width(), 0) << "its button is pressed";
    // The next key closes that group first, its button's frame with it; I is the symbol bar's first group.
    Keys("I");
    EXPECT_EQ(templates->OpenGroup(), -1);
    EXPECT_EQ(templates->FramedRect().Width(), 0);
    EXPECT_EQ(symbols->OpenGroup(), 0);
    // 0 stands for the tenth group, index 9, and comes after 9 as on the keyboard.
    Keys("0");
    EXPECT_EQ(templates->OpenGroup(), 9);
    // Letters carry on from the digits: with A at index 10, H is 10 + 7 = 17. I, the next letter,
    // goes to the symbol bar.
    Keys("H");
    EXPECT_EQ(templates->OpenGroup(), 17);
    MenuKey(false);
    EXPECT_FALSE(templates->ShortcutLabelsShown());
    EXPECT_FALSE(symbols->ShortcutLabelsShown());
    EXPECT_EQ(Text(), "") << "no key of a group was typed";
    // A press in the view closes what the keys opened.
    MenuKey(true);
    Keys("5");
    // The release removes the labels but leaves the group open, so it is the mouse press below
    // that closes it.
    MenuKey(false);
    ASSERT_EQ(templates->OpenGroup(), 4);
    QTest::mouseClick(View()->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    EXPECT_EQ(templates->OpenGroup(), -1);
    EXPECT_FALSE(templates->Popup().isVisible());

    // With the palette keys off the Menu key does nothing to the bars and the digit is typed.
    app_->SetPaletteKeysEnabled(false);
    MenuKey(true);
    EXPECT_FALSE(templates->ShortcutLabelsShown());
    Keys("3");
    EXPECT_EQ(templates->OpenGroup(), -1);
    MenuKey(false);
    EXPECT_EQ(Text(), "3");
}

TEST_F(ViewKeysTest, PaletteKeyPointsFollowThePaletteCells) {
    Start();
    const PaletteMetrics m = PaletteZoom::Get().Metrics(0);
    if (PaletteViewType() != kPaletteViewClassic) {
        // The point is the middle of the cell: group 2 has two whole cells before it plus half of
        // its own, hence 2.5.
        EXPECT_EQ(CQuintalexView::PaletteGroupKeyX(2), static_cast<int32_t>((m.item + m.gap) * 2.5));
        EXPECT_EQ(CQuintalexView::PaletteGroupKeyX(0), static_cast<int32_t>((m.item + m.gap) * 0.5));
    }
    // Holds for the rest of this scope, so the checks below use the classic metrics whatever view
    // type the test began with.
    const ScopedPaletteViewType classic{kPaletteViewClassic};
    CQuintalexApp::Settings settings = app_->GetSettings();
    settings.PaletteIconList2 = 150;
    app_->SetSettings(settings);
    // The cell is truncated before the multiplication: 1.5 x 33 = 49.5 becomes 49, and 49 x 2.5 =
    // 122.5 becomes 122. Truncating just once at the end would give 123.
    EXPECT_EQ(CQuintalexView::PaletteGroupKeyX(2), static_cast<int32_t>(49 * 2.5)) << "trunc(1.5 x 33) a cell";
}

TEST_F(ViewKeysTest, CloseAllClosesEveryUnmodifiedDocument) {
    Start();
    // Each run adds a document to the one that Start opened, which makes three.
    app_->Router().Execute(57600);
    app_->Router().Execute(57600);
    ASSERT_EQ(app_->GetDocManager()->AllDocuments().size(), 3u);
    ASSERT_TRUE(app_->Router().Execute(32902));
    // Objects handed to deleteLater stay alive until their event is delivered. No event loop runs
    // here, so those events are sent by hand before the documents are counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(app_->GetDocManager()->AllDocuments().empty());
    EXPECT_EQ(Doc(), nullptr);
}

// ---- The wheel ----

TEST_F(ViewKeysTest, CtrlWheelZoomsWithinOneToFourHundredPercent) {
    Start();
    Keys("x+1");
    // A notch is a delta of 120 and changes the zoom by 100, or by 10 with Shift. A step that
    // would end outside 1 to 400 is dropped, not clamped: 100 - 100 = 0 leaves 100. Two notches
    // are taken one at a time, so 300 goes to 400 and only the step to 500 is lost.
    struct {
        uint32_t from;
        int32_t delta;
        Qt::KeyboardModifiers modifiers;
        uint32_t to;
    } const cases[] = {
        {300, 120, Qt::ControlModifier, 400},
        {400, 120, Qt::ControlModifier, 400},
        {300, 120, Qt::ControlModifier | Qt::ShiftModifier, 310},
        {300, -120, Qt::ControlModifier | Qt::ShiftModifier, 290},
        {200, -120, Qt::ControlModifier, 100},
        {100, -120, Qt::ControlModifier, 100},
        {600, -120, Qt::ControlModifier, 600},  // beyond the range a step leaving it does nothing
        {300, 240, Qt::ControlModifier, 400},   // two notches: the second would leave the range
        {100, 240, Qt::ControlModifier, 300},
    };
    for (const auto& c : cases) {
        Doc()->SetZoom(static_cast<int32_t>(c.from));
        Wheel(c.delta, c.modifiers);
        EXPECT_EQ(E()->zoom, c.to) << c.from << " " << c.delta;
        if (c.to != c.from) {
            EXPECT_EQ(ZoomText(), std::to_string(c.to) + "%");
        }
    }
    // Half notches add up: the second of two zooms once.
    Doc()->SetZoom(200);
    // Half a notch is remembered and not rounded: 60 changes nothing, and the next 60 completes
    // 120 for one step from 200 to 300.
    Wheel(60, Qt::ControlModifier);
    EXPECT_EQ(E()->zoom, 200u);
    Wheel(60, Qt::ControlModifier);
    EXPECT_EQ(E()->zoom, 300u);
    // The screen shows the new zoom at once: the root's size and the scroll range follow.
    const int32_t width = E()->GetRoot()->box.Width();
    Wheel(120, Qt::ControlModifier);
    EXPECT_GT(E()->GetRoot()->box.Width(), width);
    EXPECT_EQ(AppProfile().GetInt("QXSetting", "Zoom", -1), -1) << "the zoom is not stored";
}

TEST_F(ViewKeysTest, APlainWheelScrollsTheViewOrTheBarUnderThePointer) {
    Start();
    // Enough lines to overflow the viewport; without a scroll range the wheel would have nothing
    // to move.
    for (int i = 0; i < 30; ++i) {
        Keys("x");
        Key(Qt::Key_Return);
    }
    // Back to the top, since typing has moved the view along with the caret.
    Key(Qt::Key_Home, Qt::ControlModifier);
    ASSERT_EQ(E()->scrollOrigin.y, 0);
    ASSERT_GT(View()->verticalScrollBar()->maximum(), 0);
    Wheel(-120, Qt::NoModifier);
    EXPECT_GT(E()->scrollOrigin.y, 0) << "a notch down scrolls the view";
    const int32_t scrolled = E()->scrollOrigin.y;

    // Over the colour window's list the list scrolls, not the view.
    Frame()->Bars().ColorBar()->show();
    // Lets the bar be laid out, so that mapToGlobal below gives the list's real place on the
    // screen.
    QCoreApplication::processEvents();
    CColorListDialogBar* colours = Frame()->Bars().ColourWindow();
    ASSERT_NE(colours, nullptr);
    CColorList* list = colours->ApplicationList();
    // The extra colours make the list longer than its window, so that it can scroll. They are
    // copies of one built-in colour that differ in name.
    for (int i = 0; i < 20; ++i) {
        color_unit_t c = ceqn_color_table::BuiltIn(2);
        c.SetName(("Extra " + std::to_string(i)).c_str());
        uint32_t id = 0;
        ASSERT_TRUE(list->AddColor(c, &id));
    }
    ASSERT_EQ(list->FirstRow(), 0);
    // The list also gathers half notches: the first -60 moves nothing and the second completes one
    // row.
    Wheel(-60, Qt::NoModifier, list->mapToGlobal(QPoint(20, 20)));
    EXPECT_EQ(list->FirstRow(), 0) << "half a notch";
    Wheel(-60, Qt::NoModifier, list->mapToGlobal(QPoint(20, 20)));
    EXPECT_EQ(list->FirstRow(), 1);
    // The view must not move as well: a turn goes either to the list or to the view.
    EXPECT_EQ(E()->scrollOrigin.y, scrolled);
    // A hidden window takes nothing.
    Frame()->Bars().ColorBar()->hide();
    // The same screen point as before, but the list is hidden, so the full notch goes to the view
    // and the list keeps its row.
    Wheel(-120, Qt::NoModifier, list->mapToGlobal(QPoint(20, 20)));
    EXPECT_EQ(list->FirstRow(), 1);
    EXPECT_GT(E()->scrollOrigin.y, scrolled);
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace apptest
