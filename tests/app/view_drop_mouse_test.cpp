// Drops on the equation view and the view's own drags and pop-up menu, through synthetic Qt events on the
// viewport.
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

#include "app/app_fixture.h"
#include "app/equation_clipboard.h"
#include "app/framework/drag_source.h"
#include "editing/caction_copy.h"
#include "platform/clipboard_formats.h"

namespace apptest {
namespace QX_TEST_FILE {
namespace {

// The length is passed along because a string_view need not end in a zero byte.
QString Q(std::string_view s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }

// Events are sent synchronously to the viewport, so each helper returns with the view's reaction
// already complete. DragOver and Drop are separate steps, which lets a test inspect the view
// between the last move and the drop.
class ViewDropTest : public AppTest {
protected:
    void TearDown() override {
        // The runner is static and outlives the test, while the lambda installed in the menu test
        // captures that test's locals by reference. It is cleared before the fixture is torn down
        // so that no later menu calls into a dead stack frame.
        CQuintalexView::SetPopupMenuRunner(nullptr);
        AppTest::TearDown();
    }
    ceqn_editor* E() const { return Doc()->Engine(); }
    QWidget* Port() const { return View()->viewport(); }
    // A point a fraction across a node, in its vertical middle, in client coordinates.
    QPoint Across(const ceq* n, double fx) const {
        myrect box;
        myrect ink;
        ceq::GetRects(n, box, ink);
        // Node boxes are in equation coordinates: subtracting the scroll origin and adding the
        // margin gives the viewport point. With a box from 10 to 30, fx 0.5 and no scrolling, x is
        // 20 plus kMargin. The cast truncates, so 0.99 of that width gives 19 and stays inside the
        // box.
        return QPoint(box.left + static_cast<int32_t>((box.right - box.left) * fx) - E()->scrollOrigin.x +
                          CQuintalexView::kMargin,
                      (box.top + box.bottom) / 2 - E()->scrollOrigin.y + CQuintalexView::kMargin);
    }
    // Returns the action the view chose for the move, or IgnoreAction if it refused. Acceptance is
    // checked first because a refused event can still carry a drop action. The enter event's own
    // answer is not looked at.
    Qt::DropAction DragOver(const QMimeData& data, QPoint at) {
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(Port(), &enter);
        QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(Port(), &move);
        return move.isAccepted() ? move.dropAction() : Qt::IgnoreAction;
    }
    // Sends only the drop, so a test calls DragOver first. The drop is delivered even after a
    // refused move, which makes the view's drop handler prove that it refuses the data by itself.
    bool Drop(const QMimeData& data, QPoint at) {
        QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(Port(), &drop);
        return drop.isAccepted();
    }
    // Characters of the root's first line, in order.
    std::vector<ceq*> Characters() const {
        // Only the sibling chain under the root is walked, so characters nested inside templates
        // are not found. An empty equation gives an empty vector.
        std::vector<ceq*> out;
        for (ceq* c = E()->GetRoot()->firstChild; c != nullptr; c = c->next) {
            if (c->kind == ceq::kChar) {
                out.push_back(c);
            }
        }
        return out;
    }
};

TEST_F(ViewDropTest, DroppedTextIsCutAtTheLimitAndFilesAreRefused) {
    Start();
    QMimeData text;
    text.setData(Q(kMimeText), QByteArray(30000, 'a'));
    EXPECT_EQ(DragOver(text, QPoint(5, 5)), Qt::CopyAction);
    // The timer runs from the accepted drag until the drop ends it.
    EXPECT_TRUE(View()->DragTimerOn());
    EXPECT_TRUE(Drop(text, QPoint(5, 5)));
    EXPECT_FALSE(View()->DragTimerOn());
    const std::string content = ContentOf(Doc());
    // Of the 30000 letters 20480 arrive and 9520 are cut off. Counting works because the markup
    // around the text adds no 'a' of its own.
    EXPECT_EQ(std::count(content.begin(), content.end(), 'a'), 20480);
    EXPECT_TRUE(Doc()->IsModified());

    // Files go to the main frame, even when the drag offers text as well (the frame takes none but equations).
    CQuintalexDoc* doc = Doc();
    const std::string before = ContentOf(doc);
    QMimeData files;
    files.setData(QStringLiteral("text/uri-list"), QByteArray("file:///nonexistent/a.txt\r\n"));
    files.setData(Q(kMimeText), QByteArray("y"));
    EXPECT_EQ(DragOver(files, QPoint(5, 5)), Qt::IgnoreAction);
    EXPECT_FALSE(Drop(files, QPoint(5, 5)));
    // The same document pointer shows that the refused file did not open a new document in place
    // of this one.
    EXPECT_EQ(Doc(), doc);
    EXPECT_EQ(ContentOf(doc), before);
}

TEST_F(ViewDropTest, ADroppedEquationLandsExactlyAtTheCaretOfTheLastMove) {
    Start();
    // The equation of another view: "sin" as three variables, which typing would make a function.
    Show("\\B{\\C(sin)}");
    ASSERT_EQ(Characters().size(), 3u);
    const uint32_t variableStyle = Characters()[0]->style;
    E()->SelectAll();
    mystring qxf;
    // The selection is written out before the next Show replaces the equation it comes from.
    ASSERT_TRUE(WriteSelectionText(E(), qxf));

    Show("\\B{\\C(ab)\\S(187)\\C(c)}");
    const std::string before = ContentOf(Doc());
    QMimeData data;
    data.setData(Q(kMimeQuintalex), QByteArray(qxf.c_str(), static_cast<qsizetype>(qxf.GetLength())));
    // Plain text is offered beside the equation, so the style check below also shows that the
    // equation format wins.
    data.setData(Q(kMimeText), QByteArray("sin"));
    // The caret follows the pointer: over 'c', then back to the right half of 'b'.
    ceq* first = E()->GetRoot()->firstChild;
    ASSERT_NE(first, nullptr);
    ceq* last = ceq::LastSibling(first);
    EXPECT_EQ(DragOver(data, Across(last, 0.9)), Qt::CopyAction);
    // The node first is 'a', and 0.99 of its width is at its right edge, so the caret goes between
    // 'a' and 'b'. The earlier move over 'c' must leave no trace in the result.
    EXPECT_EQ(DragOver(data, Across(first, 0.99)), Qt::CopyAction);
    // The drop point itself is not used.
    EXPECT_TRUE(Drop(data, QPoint(1, 1)));
    // Between 'a' and 'b', where the last move left the caret.
    EXPECT_EQ(ContentOf(Doc()), "\\B{\\C(a)\\C(sin)\\C(b)\\S(187)\\C(c)}");
    // The dropped letters keep the variable style they were dragged with.
    for (ceq* c = first; c != nullptr; c = c->next) {
        // The target equation has none of these three letters, so a match can only be a dropped
        // node. Starting at first is enough because the insertion comes after it.
        if (c->kind == ceq::kChar && (c->param == 's' || c->param == 'i' || c->param == 'n')) {
            EXPECT_EQ(c->style, variableStyle) << static_cast<char>(c->param);
        }
    }
    EXPECT_TRUE(Doc()->IsModified());
    // A single undo must bring back the whole earlier content, so the drop counts as one step.
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ContentOf(Doc()), before);
}

TEST_F(ViewDropTest, APaletteItemInsertsItsTemplateAndBadItemsChangeNothing) {
    Start();
    QMimeData fraction;
    // The fields are kind, group and item, four bytes each with the low byte first: {0, 1, 0}
    // becomes 00000000 01000000 00000000 in hex, 12 bytes in all.
    const auto bytes = EncodePaletteItem({0, 1, 0});
    fraction.setData(Q(kMimeQuintalexItem), QByteArray(reinterpret_cast<const char*>(bytes.data()), 12));
    EXPECT_EQ(DragOver(fraction, QPoint(5, 5)), Qt::CopyAction);
    EXPECT_TRUE(Drop(fraction, QPoint(5, 5)));
    EXPECT_NE(ContentOf(Doc()).find("\\T(6"), std::string::npos) << ContentOf(Doc());
    EXPECT_TRUE(Doc()->IsModified());

    // Eleven bytes, a group past the last, a kind that is neither template nor symbol: refused at once, and the
    // document stays unmodified.
    Show("\\B{\\C(a)}");
    Doc()->SetModifiedFlag(false);
    // The document and the engine each keep their own modified state, and the fraction drop above
    // has already set the document's. Both are cleared so that the checks in the loop can only see
    // changes made by a bad item.
    E()->modified = 0;
    const std::string before = ContentOf(Doc());
    const auto group18 = EncodePaletteItem({0, 18, 0});
    const auto kind2 = EncodePaletteItem({2, 1, 0});
    // Explicit sizes are needed because the encoded items contain zero bytes, which would end a
    // plain C string early. The first entry is the valid fraction item without its last byte.
    for (const QByteArray& bad : {QByteArray(reinterpret_cast<const char*>(bytes.data()), 11),
                                  QByteArray(reinterpret_cast<const char*>(group18.data()), 12),
                                  QByteArray(reinterpret_cast<const char*>(kind2.data()), 12)}) {
        QMimeData item;
        item.setData(Q(kMimeQuintalexItem), bad);
        EXPECT_EQ(DragOver(item, QPoint(5, 5)), Qt::IgnoreAction) << bad.toHex().toStdString();
        EXPECT_FALSE(Drop(item, QPoint(5, 5))) << bad.toHex().toStdString();
        EXPECT_EQ(ContentOf(Doc()), before);
        EXPECT_FALSE(Doc()->IsModified());
        EXPECT_EQ(E()->modified, 0);
    }
}

TEST_F(ViewDropTest, AForeignDragNeverReadsTheClipboard) {
    Start();
    Show("\\B{\\C(a)}");
    // The clipboard holds ordinary text, so a handler that fell back to it for an unknown format
    // would change the equation and fail the content check.
    QGuiApplication::clipboard()->setText("keep");
    const std::string before = ContentOf(Doc());
    QMimeData other;
    other.setData(QStringLiteral("application/x-other"), QByteArray("data"));
    EXPECT_EQ(DragOver(other, QPoint(5, 5)), Qt::IgnoreAction);
    EXPECT_FALSE(Drop(other, QPoint(5, 5)));
    EXPECT_EQ(ContentOf(Doc()), before);
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("keep"));
}

TEST_F(ViewDropTest, PressingInTheSelectionAndMovingDragsItsEquationButNotOntoItself) {
    Start();
    Show("\\B{\\C(xy)}");
    Key(Qt::Key_A, Qt::ControlModifier);
    mystring expected;
    ASSERT_TRUE(WriteSelectionText(E(), expected));
    RecordingDragSource drags;
    bool outMeanwhile = false;
    // Both results start at the value that fails the test, so a callback that never runs cannot
    // pass unnoticed.
    Qt::DropAction ontoItself = Qt::CopyAction;
    // The callback runs inside the drag, while the move event is still being handled. That is the
    // one moment when the dragging flags are set, so they are sampled here and checked again as
    // cleared afterwards.
    drags.onDrop = [&](const QMimeData& data, Qt::DropActions) {
        outMeanwhile = View()->DraggingOut() && EquationDragFlag;
        ontoItself = DragOver(data, QPoint(5, 5));
        return Qt::IgnoreAction;
    };
    const QPoint at = Across(E()->GetRoot()->firstChild, 0.5);
    QTest::mousePress(Port(), Qt::LeftButton, Qt::NoModifier, at);
    // The press only arms the drag. The move that follows is a single pixel, and that already has
    // to start it.
    EXPECT_TRUE(View()->DragArmed());
    EXPECT_TRUE(drags.drags.empty());
    // A move has no button that caused it, so the held left button appears only in the button
    // state.
    QMouseEvent move(QEvent::MouseMove, QPointF(at + QPoint(1, 0)), Port()->mapToGlobal(QPointF(at + QPoint(1, 0))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Port(), &move);
    ASSERT_EQ(drags.drags.size(), 1u);
    EXPECT_EQ(drags.drags[0].Data(Q(kMimeQuintalex)).toStdString(),
              std::string(expected.c_str(), expected.GetLength()));
    EXPECT_EQ(drags.drags[0].origin, View());
    EXPECT_TRUE(outMeanwhile);
    EXPECT_EQ(ontoItself, Qt::IgnoreAction);
    EXPECT_FALSE(View()->DraggingOut());
    EXPECT_FALSE(EquationDragFlag);
    EXPECT_FALSE(View()->DragArmed());
    QTest::mouseRelease(Port(), Qt::LeftButton, Qt::NoModifier, at + QPoint(1, 0));

    // Without a selection to write the press stays armed and nothing is dragged.
    Show("\\B{}");
    // The first drag is still on record and would make the emptiness check below fail.
    drags.drags.clear();
    QTest::mousePress(Port(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QCoreApplication::sendEvent(Port(), &move);
    EXPECT_TRUE(drags.drags.empty());
}

TEST_F(ViewDropTest, RightReleaseOpensTheViewMenuAndTheMenuKeyNothing) {
    Start();
    Show("\\B{\\C(a)}");
    std::vector<std::pair<std::string, bool>> items;
    int shown = 0;
    // The runner stands in for showing the menu, so the test does not block on a pop-up. It copies
    // texts and enabled states out, and clears the list first so that a second opening does not
    // add to the first.
    CQuintalexView::SetPopupMenuRunner([&](QMenu& menu, QPoint) {
        ++shown;
        items.clear();
        for (QAction* a : menu.actions()) {
            // Submenus are flattened one level: their entries are listed, but neither their titles
            // nor top-level separators are. The expected count of 23 depends on this.
            if (QMenu* sub = a->menu()) {
                for (QAction* s : sub->actions()) {
                    items.emplace_back(s->text().toStdString(), s->isEnabled());
                }
            } else if (!a->isSeparator()) {
                items.emplace_back(a->text().toStdString(), a->isEnabled());
            }
        }
    });
    // Gives 1 for enabled, 0 for disabled and -1 for absent, so a missing entry is not mistaken
    // for a disabled one. The text must match exactly, including ampersands, tabs and the trailing
    // space in "Cu&t ".
    auto state = [&](const std::string& text) {
        for (const auto& item : items) {
            if (item.first == text) {
                return item.second ? 1 : 0;
            }
        }
        return -1;
    };
    QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(5, 5), Port()->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(Port(), &key);
    EXPECT_EQ(shown, 0);

    QTest::mouseClick(Port(), Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(shown, 1);
    // This is an assertion because front and back below need a list that is not empty.
    ASSERT_EQ(items.size(), 23u);
    EXPECT_EQ(items.front().first, "&Undo");
    EXPECT_EQ(items.back().first, "Preferences...");
    for (const char* text : {"MathML", "LaTeX", "Wolfram Alpha"}) {
        EXPECT_EQ(state(text), 0) << text;
    }
    EXPECT_EQ(state("Cu&t "), 0);  // nothing selected
    EXPECT_EQ(state("Preferences..."), 1);
    // An update entry's text replaces the item's: speaking reads the whole equation without a selection.
    EXPECT_EQ(state("Sp&eak All\tCtrl+Alt+Shift+T"), 1);

    E()->SelectAll();
    // The menu is opened again because the recorded states are a snapshot: the new selection shows
    // up only in a fresh run of the runner.
    QTest::mouseClick(Port(), Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(state("Cu&t "), 1);
    EXPECT_EQ(state("Sp&eak Selection\tCtrl+Alt+Shift+T"), 1);
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace apptest
