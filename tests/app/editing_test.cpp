// Typing, Undo and Redo through keys and commands, and the view's drawing discipline.
#include "app_fixture.h"

#include <algorithm>
#include <functional>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QScreen>
#include <QScrollBar>

namespace apptest {
namespace QX_TEST_FILE {
namespace {

// What the view shows once pending events have run.
QImage ViewPicture(CQuintalexView* view) {
    QCoreApplication::processEvents();
    return view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

TEST_F(AppTest, TypedEquationUndoesAndRedoesThroughKeys) {
    Start();
    CQuintalexDoc* doc = Doc();
    const std::string empty = ContentOf(doc);
    Keys("y=2x+1");
    const std::string typed = ContentOf(doc);
    EXPECT_NE(typed, empty);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->Engine()->modified, 1);
    // The characters with their automatic styles and the two symbols.
    for (const char* part : {"y", "2", "x", "1"}) {
        EXPECT_NE(typed.find(part), std::string::npos) << typed;
    }
    CommandRouter& r = app_->Router();
    r.UpdateActions();
    EXPECT_TRUE(r.Action(57643)->isEnabled());

    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ContentOf(doc), empty) << "one Undo takes back the whole typing run";
    r.UpdateActions();
    EXPECT_FALSE(r.Action(57643)->isEnabled());
    EXPECT_TRUE(r.Action(57644)->isEnabled());

    Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(ContentOf(doc), typed);
    r.UpdateActions();
    EXPECT_FALSE(r.Action(57644)->isEnabled());
    EXPECT_TRUE(r.Action(57643)->isEnabled());

    // Redo is disabled now: its keys do nothing, and they do not reach the view's Ctrl+Z row.
    const uint32_t undoCount = doc->Engine()->actionManager.undoCount;
    Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(ContentOf(doc), typed);
    EXPECT_EQ(doc->Engine()->actionManager.undoCount, undoCount);
    EXPECT_FALSE(doc->Engine()->actionManager.CanRedo());
}

// Ctrl+Y and Ctrl+Shift+Z redo alike and leave the same picture in the view, the one a refresh (Ctrl+D) draws:
// a redone selection is drawn as a selection, never as a block of ink.
TEST_F(AppTest, RedoByEitherKeyPaintsWhatARefreshPaints) {
    // No blink between the pictures, however slowly the machine runs: they differ only by what redo drew.
    clock_.SetCaretBlinkMs(3600 * 1000);
    Start();
    auto shot = [this] { return ViewPicture(View()); };
    const struct {
        const char* label;
        std::function<void()> edit;
    } edits[] = {
        {"typing over a selection", [this] { Keys("c"); }},
        {"bold on a selection", [this] { app_->Router().Execute(32799); }},
        {"a fraction round a selection", [this] { Key(Qt::Key_F, Qt::ControlModifier); }},
        {"a root round a selection", [this] { Key(Qt::Key_R, Qt::ControlModifier); }},
        {"a cut selection", [this] { Key(Qt::Key_X, Qt::ControlModifier); }},
    };
    for (const auto& edit : edits) {
        SCOPED_TRACE(edit.label);
        app_->Router().Execute(57600);
        Keys("a+b");
        Key(Qt::Key_A, Qt::ControlModifier);
        edit.edit();
        Key(Qt::Key_Z, Qt::ControlModifier);
        Key(Qt::Key_Y, Qt::ControlModifier);
        const QImage byY = shot();
        const std::string afterY = QxfOf(Doc());
        Key(Qt::Key_Z, Qt::ControlModifier);
        Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        const QImage byShiftZ = shot();
        EXPECT_EQ(QxfOf(Doc()), afterY);
        EXPECT_TRUE(byY == byShiftZ);
        Key(Qt::Key_D, Qt::ControlModifier);
        EXPECT_TRUE(shot() == byShiftZ);
    }
}

// Keys typed and taken out anywhere in a row leave the picture a refresh (Ctrl+D) paints: the nodes after the
// caret move, an italic f leans over its neighbours, scripts follow their base, and a name becomes a function.
TEST_F(AppTest, TypedAndRemovedKeysPaintWhatARefreshPaints) {
    clock_.SetCaretBlinkMs(3600 * 1000);
    Start();
    auto shot = [this] { return ViewPicture(View()); };
    const struct {
        const char* label;
        int lefts;         // Left presses from the end of the row
        const char* keys;  // typed, then...
        int backspaces;    // ... Backspace presses
    } cases[] = {
        {"at the end", 0, "xf", 0},         {"before the last", 1, "fy", 0}, {"in the middle", 5, "ab", 1},
        {"after the script", 7, "f", 0},    {"a script's base", 8, "", 1},   {"the start", 40, "(", 0},
        {"a function name", 3, "n", 0},     {"taken out twice", 4, "", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        app_->Router().Execute(57600);
        QGuiApplication::clipboard()->setText(QStringLiteral("af\\frac{x}{y}f x^{2}fj+b\\sqrt{f}six"));
        Key(Qt::Key_V, Qt::ControlModifier);
        for (int i = 0; i < c.lefts; ++i) {
            Key(Qt::Key_Left);
        }
        Keys(c.keys);
        for (int i = 0; i < c.backspaces; ++i) {
            Key(Qt::Key_Backspace);
        }
        const QImage typed = shot();
        Key(Qt::Key_D, Qt::ControlModifier);
        EXPECT_TRUE(shot() == typed);
    }
}

// Keys in a long row paint only what is in view, what a refresh paints; scrolling after them, by a little (the
// nodes that stay in view are copied from the last frame) or by a lot (nodes the keys' renderings passed over come
// into view), paints what a refresh paints too.
TEST_F(AppTest, ScrollingAfterAKeyInALongRowPaintsWhatARefreshPaints) {
    clock_.SetCaretBlinkMs(3600 * 1000);
    Start();
    QString row;
    for (int i = 0; i < 60; ++i) {
        // AsciiMath: each subscript's braces stay drawn (a_{1} without the parentheses is LaTeX).
        row += QStringLiteral("a_({%1})+f").arg(i);
    }
    const int scrolls[] = {0, 24, -24, 400, -400, -5000};
    for (const int by : scrolls) {
        SCOPED_TRACE(by);
        app_->Router().Execute(57600);
        CQuintalexView* view = View();
        view->parentWidget()->resize(300, 200);
        QCoreApplication::processEvents();
        auto shot = [view] { return ViewPicture(view); };
        QGuiApplication::clipboard()->setText(row);
        Key(Qt::Key_V, Qt::ControlModifier);
        for (int i = 0; i < 90; ++i) {
            Key(Qt::Key_Left);
        }
        Keys("xy");
        Key(Qt::Key_Backspace);
        QScrollBar* bar = view->horizontalScrollBar();
        ASSERT_GT(bar->maximum(), 800);
        bar->setValue(std::clamp(bar->value() + by, 0, bar->maximum()));
        const QImage scrolled = shot();
        const int at = bar->value();
        Key(Qt::Key_D, Qt::ControlModifier);
        ASSERT_EQ(bar->value(), at);
        EXPECT_TRUE(shot() == scrolled);
    }
}

// What the window shows on the screen once pending events have run: only what the view asked to have painted
// again was painted since the last picture.
QImage WindowShows(CQuintalexView* view) {
    QCoreApplication::processEvents();
    QWidget* top = view->window();
    const QPoint at = view->viewport()->mapTo(top, QPoint(0, 0));
    return QGuiApplication::primaryScreen()
        ->grabWindow(top->winId(), at.x(), at.y(), view->viewport()->width(), view->viewport()->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// A key has the window paint again only what it changed, and the window then shows what its image holds, which
// is what a refresh paints: keys that move the rest of a long row, shrink a row, make it taller, take a line out
// and move the caret from line to line.
TEST_F(AppTest, KeysRepaintOnlyWhatChangedAndTheWindowShowsWhatARefreshPaints) {
    clock_.SetCaretBlinkMs(3600 * 1000);
    Start();
    // Wider than the view before the key and after it.
    const char* const kLongRow =
        "a_{1}+f a_{2}+f a_{3}+f a_{4}+f a_{5}+f a_{6}+f a_{7}+f a_{8}+f a_{9}+f a_{10}+f a_{11}+f a_{12}+f a_{13}+f";
    const struct {
        const char* label;
        const char* latex;
        int lefts;  // Left presses from the end of the pasted text
        std::function<void()> keys;
        bool part;  // the key asks for less than the whole view
    } cases[] = {
        {"typed in a long row", kLongRow, 12,
         [this] {
             Keys("x");  // the first key after the paste shows the scroll bar
             WindowShows(View());
             Keys("y");
         },
         true},
        {"Backspace at a row's end", "a+b+c", 0, [this] { Key(Qt::Key_Backspace); }, true},
        {"taken out in a long row", kLongRow, 12, [this] { Key(Qt::Key_Backspace); }, false},
        {"a fraction makes the row taller", "a+b", 1, [this] { Key(Qt::Key_F, Qt::ControlModifier); }, false},
        {"a new line", "a+b", 1, [this] { Key(Qt::Key_Return); }, false},
        {"the caret between lines", "a+b", 1,
         [this] {
             Key(Qt::Key_Return);
             WindowShows(View());
             Key(Qt::Key_Up);
             WindowShows(View());
             Key(Qt::Key_Down);
         },
         false},
        {"a line taken out", "a+b", 1,
         [this] {
             Key(Qt::Key_Return);
             WindowShows(View());
             Key(Qt::Key_Backspace);
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        app_->Router().Execute(57600);
        CQuintalexView* view = View();
        view->parentWidget()->resize(400, 260);
        QGuiApplication::clipboard()->setText(QString::fromLatin1(c.latex));
        Key(Qt::Key_V, Qt::ControlModifier);
        for (int i = 0; i < c.lefts; ++i) {
            Key(Qt::Key_Left);
        }
        WindowShows(view);
        c.keys();
        const QRect asked = view->AskedToPaint().boundingRect();
        EXPECT_FALSE(asked.isEmpty());
        if (c.part) {
            EXPECT_LT(asked.width() * asked.height(), view->viewport()->width() * view->viewport()->height() / 2)
                << asked.width() << "x" << asked.height();
        }
        const QImage shown = WindowShows(view);
        const QImage image = ViewPicture(view);
        EXPECT_TRUE(shown == image);
        Key(Qt::Key_D, Qt::ControlModifier);
        EXPECT_TRUE(ViewPicture(view) == image);
    }
}

// An inline sum pasted as LaTeX: its limits stand beside the sign, and a body they clear stays next to the sign
// between them, its ink meeting neither limit's; the body is what the reader makes of the text after the limits.
TEST_F(AppTest, APastedInlineSumKeepsAShortBodyBetweenItsLimits) {
    Start();
    const auto inkOf = [](const ceq* c) {
        return myrect(c->box.left + c->ink.left, c->box.top + c->ink.top, c->box.left + c->ink.right,
                      c->box.top + c->ink.bottom);
    };
    const auto meet = [](const myrect& a, const myrect& b) {
        return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
    };
    // The sum pasted into an empty equation.
    const auto pastedSum = [this](const char* latex) {
        Show("\\B{}");
        QGuiApplication::clipboard()->setText(QString::fromLatin1(latex));
        Key(Qt::Key_V, Qt::ControlModifier);
        ceq* sum = nullptr;
        for (ceq* n = Doc()->Engine()->GetRoot()->firstChild; n != nullptr; n = n->next) {
            if (n->kind == ceq::kTemplate && (n->subtype == 36 || n->subtype == 37)) {
                sum = n;
            }
        }
        return sum;
    };
    ceq* sum = pastedSum("\\sum_{j=1000}^{mmm} k");
    ASSERT_NE(sum, nullptr) << ContentOf(Doc());
    const ceq* body = sum->firstChild;
    ASSERT_NE(body, nullptr);
    ASSERT_NE(body->next, nullptr);
    // Body, lower limit, upper limit, sign: k right of the sign, left of j=1000 and mmm, clear of their ink.
    const ceq* sign = ceq::LastSibling(sum->firstChild);
    EXPECT_GT(body->box.left, sign->box.right) << ContentOf(Doc());
    for (const ceq* c = body->next; c != sign; c = c->next) {
        EXPECT_LT(body->box.left, c->box.right) << ContentOf(Doc());
        EXPECT_FALSE(meet(inkOf(body), inkOf(c))) << ContentOf(Doc());
    }

    // The body of a sum of squares is the square.
    sum = pastedSum("\\sum_{i=1}^n i^2");
    ASSERT_NE(sum, nullptr) << ContentOf(Doc());
    // The body's characters, a template as "T" followed by the characters of its slots.
    std::string bodyText;
    const auto letter = [](const ceq* c) { return c->kind == ceq::kChar ? static_cast<char>(c->param) : '?'; };
    for (const ceq* n = sum->firstChild->firstChild; n != nullptr; n = n->next) {
        if (n->kind != ceq::kTemplate) {
            bodyText += letter(n);
            continue;
        }
        bodyText += 'T';
        for (const ceq* slot = n->firstChild; slot != nullptr; slot = slot->next) {
            for (const ceq* c = slot->firstChild; c != nullptr; c = c->next) {
                bodyText += letter(c);
            }
        }
    }
    EXPECT_EQ(bodyText, "iT2") << ContentOf(Doc());
}

TEST_F(AppTest, CharactersOutsideTheCodePageAreTypedAsTheirCodePoints) {
    Start();
    CQuintalexDoc* doc = Doc();
    sink_.beeps.clear();
    auto typeText = [this](const char* utf8) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8(utf8));
        QCoreApplication::sendEvent(View(), &press);
    };
    typeText("\xe2\x88\x9e");      // U+221E
    typeText("\xf0\x9d\x90\x80");  // U+1D400, a surrogate pair in the key's text
    typeText("\xc3\xa9");          // U+00E9 is in the code page
    EXPECT_NE(ContentOf(doc).find("(8734,55349,56320,233)"), std::string::npos) << ContentOf(doc);
    EXPECT_TRUE(sink_.beeps.empty());
}

TEST_F(AppTest, EscapeIsConsumedAndAltBackspaceUndoes) {
    Start();
    CQuintalexDoc* doc = Doc();
    const std::string empty = ContentOf(doc);
    Keys("ab");
    Key(Qt::Key_Escape);
    EXPECT_NE(ContentOf(doc), empty);
    Key(Qt::Key_Backspace, Qt::AltModifier);
    EXPECT_EQ(ContentOf(doc), empty);
    Key(Qt::Key_Y, Qt::ControlModifier);  // the view's Ctrl+Y row redoes
    EXPECT_NE(ContentOf(doc), empty);
}

TEST_F(AppTest, PaintingOnlyCopiesTheScreenImage) {
    Start();
    CQuintalexView* view = View();
    Keys("a+b");
    QCoreApplication::processEvents();
    const uint32_t renders = view->Renders();
    const uint32_t layouts = view->Layouts();
    const uint32_t paints = view->Paints();
    for (int i = 0; i < 10; ++i) {
        view->viewport()->repaint();
    }
    EXPECT_GE(view->Paints(), paints + 10);
    EXPECT_EQ(view->Renders(), renders);
    EXPECT_EQ(view->Layouts(), layouts);
}

TEST_F(AppTest, ShrinkingRendersNothingAndGrowingRenders) {
    Start();
    CQuintalexView* view = View();
    QWidget* child = view->parentWidget();
    ASSERT_NE(child, nullptr);
    child->resize(500, 300);
    QCoreApplication::processEvents();
    uint32_t renders = view->Renders();
    child->resize(400, 250);
    QCoreApplication::processEvents();
    EXPECT_EQ(view->Renders(), renders) << "shrinking";
    EXPECT_EQ(view->ScreenImage()->Width(), view->viewport()->width());
    child->resize(600, 350);
    QCoreApplication::processEvents();
    EXPECT_GT(view->Renders(), renders) << "growing";
    EXPECT_EQ(view->ScreenImage()->Width(), view->viewport()->width());
}

TEST_F(AppTest, TypingPastTheRightEdgeScrollsTheCaretIntoView) {
    Start();
    CQuintalexView* view = View();
    view->parentWidget()->resize(300, 200);
    QCoreApplication::processEvents();
    ceqn_editor* e = Doc()->Engine();
    EXPECT_EQ(e->scrollOrigin.x, 0);
    Keys("abcdefghijklmnopqrstuvwxyzabcdefghij");
    const int32_t caretX = e->caretBoxRect.left + e->caretOffsetX;
    EXPECT_GT(caretX, e->viewRect.Width());
    EXPECT_GT(e->scrollOrigin.x, 0);
    EXPECT_GE(caretX, e->scrollOrigin.x);
    EXPECT_LE(caretX, e->scrollOrigin.x + e->viewRect.Width());
    // The bar shows the origin as far as its range reaches (the origin keeps a margin past the end).
    EXPECT_EQ(view->horizontalScrollBar()->value(),
              std::min(e->scrollOrigin.x, view->horizontalScrollBar()->maximum()));
    EXPECT_GT(view->horizontalScrollBar()->value(), 0);
    // Scrolling back renders from the new origin.
    const uint32_t renders = view->Renders();
    view->horizontalScrollBar()->setValue(0);
    EXPECT_EQ(e->scrollOrigin.x, 0);
    EXPECT_GT(view->Renders(), renders);
}

TEST_F(AppTest, FocusRunsTheCaretBlink) {
    Start();
    CQuintalexView* view = View();
    QFocusEvent in(QEvent::FocusIn);
    QCoreApplication::sendEvent(view, &in);
    EXPECT_TRUE(view->BlinkTimerOn());
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(view, &out);
    EXPECT_FALSE(view->BlinkTimerOn());
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace apptest
