// The Edit and View menus through the real window: each item read after its menu's aboutToShow, the commands run
// by triggering the items; the clipboard is the application's.
#include "app_fixture.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>

#include "app/clipboard_offers.h"
#include "model/ceqn_table.h"
#include "model/unit.h"
#include "platform/clipboard.h"
#include "platform/clipboard_formats.h"

namespace apptest {
namespace QX_TEST_FILE {
namespace {

QString Mime(std::string_view name) { return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())); }

class EditViewTest : public AppTest {
protected:
    ceqn_editor* E() { return Doc()->Engine(); }
    // The item of an id in a menu, after the menu's aboutToShow.
    QAction* Item(QMenu* menu, uint32_t id) {
        QAction* action = app_->Router().Action(id);
        EXPECT_NE(action, nullptr) << id;
        EXPECT_TRUE(action != nullptr && menu->actions().contains(action)) << id;
        emit menu->aboutToShow();
        return action;
    }
    QAction* EditItem(uint32_t id) { return Item(Frame()->EditMenu(), id); }
    QAction* ViewItem(uint32_t id) { return Item(Frame()->ViewMenu(), id); }
    // Clicks an item of the Edit menu (nothing happens when it is disabled).
    void Edit(uint32_t id) { EditItem(id)->trigger(); }
    // An id with no menu item, as the idle pass reads it.
    CmdUI State(uint32_t id) { return app_->Router().Query(id); }
    std::string Text() {
        std::string out;
        for (const ceq* n = E()->GetRoot()->firstChild; n != nullptr; n = n->next) {
            if (n->kind != ceq::kChar) {
                out += '#';
            } else if (n->subtype == 2) {  // a symbol of the table
                out += static_cast<char>(ceqn_table::GetSymbol(n->param).code);
            } else {
                out += static_cast<char>(n->param);
            }
        }
        return out;
    }
    void SetClipboard(const std::vector<std::pair<std::string_view, QByteArray>>& flavours) {
        auto* data = new QMimeData();
        for (const auto& [name, bytes] : flavours) {
            data->setData(Mime(name), bytes);
        }
        QGuiApplication::clipboard()->setMimeData(data);
    }
};

TEST_F(EditViewTest, EditItemsFollowTheSelectionAndRunThroughTheMenu) {
    Start();
    QGuiApplication::clipboard()->clear();
    for (uint32_t id : {57642u, 57634u, 57635u, 32825u, 33112u, 32998u, 32999u}) {
        EXPECT_FALSE(EditItem(id)->isEnabled()) << id;
    }
    EXPECT_FALSE(Item(Frame()->FileMenu(), 32881)->isEnabled());
    QAction* speak = EditItem(33000);
    EXPECT_FALSE(speak->isEnabled());
    EXPECT_EQ(speak->text().toStdString(), "Sp&eak All\tCtrl+Alt+Shift+T");

    Keys("ab");
    Key(Qt::Key_Left, Qt::ShiftModifier);
    for (uint32_t id : {57642u, 57634u, 57635u, 32825u, 33112u, 32998u, 32999u}) {
        EXPECT_TRUE(EditItem(id)->isEnabled()) << id;
    }
    EXPECT_TRUE(Item(Frame()->FileMenu(), 32881)->isEnabled());
    EXPECT_TRUE(speak->isEnabled());
    EditItem(33000);
    EXPECT_EQ(speak->text().toStdString(), "Sp&eak Selection\tCtrl+Alt+Shift+T");

    Edit(57635);  // Cut
    EXPECT_EQ(Text(), "a");
    const QMimeData* offered = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(offered, nullptr);
    EXPECT_TRUE(offered->hasFormat(Mime(kMimeQuintalex)));
    EXPECT_TRUE(Doc()->IsModified());
    ASSERT_TRUE(EditItem(57637)->isEnabled());
    Edit(57637);  // Paste
    EXPECT_EQ(Text(), "ab");

    // Select All neither lays out nor renders; Delete then empties the equation.
    const uint32_t layouts = View()->Layouts();
    const uint32_t renders = View()->Renders();
    Edit(57642);
    EXPECT_EQ(E()->hasSelection, 1);
    EXPECT_EQ(View()->Layouts(), layouts);
    EXPECT_EQ(View()->Renders(), renders);
    Edit(32825);
    EXPECT_EQ(E()->GetRoot()->firstChild, nullptr);
    EXPECT_FALSE(EditItem(57642)->isEnabled());
    EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(EditViewTest, PasteItemsFollowTheOfferedFlavours) {
    Start();
    Keys("x");
    const struct {
        const char* what;
        std::vector<std::pair<std::string_view, QByteArray>> flavours;
        bool paste, pasteAsText;
    } cases[] = {
        {"empty", {}, false, false},
        {"plain text", {{kMimeText, "y+1"}}, true, true},
        {"a bitmap only", {{"image/bmp", "BM...."}}, false, false},
        {"a PNG picture", {{kMimePng, "\x89PNG...."}}, true, false},
        {"the program's own", {{kMimeQuintalex, "QXF"}}, true, false},
        {"an embedded object", {{kFormatEmbeddedObject, "...."}}, true, false},
    };
    for (const auto& c : cases) {
        if (c.flavours.empty()) {
            QGuiApplication::clipboard()->clear();
        } else {
            SetClipboard(c.flavours);
        }
        EXPECT_EQ(EditItem(57637)->isEnabled(), c.paste) << c.what;
        EXPECT_EQ(EditItem(32927)->isEnabled(), c.pasteAsText) << c.what;
    }
}

TEST_F(EditViewTest, UpdatePassesReadNoClipboardData) {
    Start();
    SetClipboard({{kMimeText, "y"}});
    ClipboardFormats& formats = ClipboardFormats::Instance();
    EditItem(57637);
    const uint32_t reads = formats.Refreshes();
    for (int i = 0; i < 5; ++i) {
        app_->Router().UpdateActions();
        EditItem(32927);
    }
    EXPECT_EQ(formats.Refreshes(), reads);
    SetClipboard({{"image/bmp", "BM"}});
    EXPECT_EQ(formats.Refreshes(), reads + 1) << "read once when the clipboard changed";
    EXPECT_FALSE(EditItem(57637)->isEnabled());
}

TEST_F(EditViewTest, FailedPasteAsTextLeavesThePasteChannelClear) {
    Start();
    Keys("xy");
    Edit(57642);
    Edit(57634);  // Copy
    const QByteArray qxf = QGuiApplication::clipboard()->mimeData()->data(Mime(kMimeQuintalex));
    ASSERT_FALSE(qxf.isEmpty());
    Key(Qt::Key_End);
    SetClipboard({{kMimeText, QByteArray(501, 'q')}, {kMimeQuintalex, qxf}});
    ASSERT_TRUE(EditItem(32927)->isEnabled());
    Edit(32927);
    const std::vector<std::string> messages = TakeMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("500 bytes"), std::string::npos) << messages[0];
    EXPECT_EQ(Text(), "xy");
    Edit(57637);
    EXPECT_EQ(Text(), "xyxy") << "the equation, not the text";
}

TEST_F(EditViewTest, ConvertTexTakesTheRunBeforeTheCaret) {
    Start();
    Keys("x");
    Key(Qt::Key_AsciiCircum);
    Keys("2");
    ASSERT_EQ(Text(), "x^2");
    ASSERT_TRUE(EditItem(32922)->isEnabled());
    Edit(32922);
    const std::string converted = ContentOf(Doc());
    ceq* x = E()->GetRoot()->firstChild;
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->kind, ceq::kChar);
    EXPECT_EQ(x->param, static_cast<uint32_t>('x'));
    ASSERT_NE(x->next, nullptr) << converted;
    EXPECT_EQ(x->next->kind, ceq::kTemplate) << converted;
    EXPECT_EQ(x->next->next, nullptr) << converted;
    EXPECT_NE(converted.find("\\C(2)"), std::string::npos) << converted;
    EXPECT_EQ(converted.find('^'), std::string::npos) << converted;

    // The leftmost start mark begins the run; what stands before it stays.
    Key(Qt::Key_A, Qt::ControlModifier);
    Key(Qt::Key_Delete);
    Keys("a+\\frac{1}{2}");
    ASSERT_EQ(Text(), "a+\\frac{1}{2}");
    Edit(32922);
    const std::string fraction = ContentOf(Doc());
    EXPECT_EQ(Text().substr(0, 2), "a+") << fraction;
    ASSERT_EQ(Text().size(), 3u) << fraction;
    EXPECT_EQ(E()->GetRoot()->firstChild->next->next->kind, ceq::kTemplate) << fraction;
    EXPECT_EQ(E()->GetRoot()->firstChild->next->next->subtype, 6u) << fraction;

    // The caret right after a template: nothing to convert.
    E()->currentBox = E()->GetRoot();
    E()->caretElement = E()->GetRoot()->firstChild->next->next;
    E()->hasSelection = 0;
    EXPECT_FALSE(EditItem(32922)->isEnabled());

    // A selection without marks up to the end of the line, and one that starts at "\".
    Key(Qt::Key_A, Qt::ControlModifier);
    Key(Qt::Key_Delete);
    Keys("xy");
    Key(Qt::Key_Home, Qt::ShiftModifier);
    EXPECT_FALSE(EditItem(32922)->isEnabled()) << "x and y hold no mark";
    Key(Qt::Key_End);
    Keys("\\z");
    Key(Qt::Key_Left, Qt::ShiftModifier);
    Key(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_TRUE(EditItem(32922)->isEnabled());
}

// Convert TeX converts the whole selection or nothing: a selection whose first formula ends before it does and
// a dollar after it that no partner closes is left as it was after the message; formulas with text between them
// are converted with that text, as TeX sets them; a formula in a text box stands inside the selection's formula.
TEST_F(EditViewTest, ConvertTexConvertsTheWholeSelectionOrNothing) {
    Start();
    for (const char* typed : {"\\text{$x$}$+y", "$x$costs$", "$a$+$b$c$"}) {
        SCOPED_TRACE(typed);
        Show("\\B{}");
        Keys(typed);
        ASSERT_EQ(Text(), typed);
        Key(Qt::Key_A, Qt::ControlModifier);
        const std::string before = ContentOf(Doc());
        ASSERT_TRUE(EditItem(32922)->isEnabled());
        Edit(32922);
        EXPECT_EQ(ContentOf(Doc()), before);
        EXPECT_EQ(Text(), typed);
        EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Error while importing TeX: the text cannot be read as TeX."});
    }
    const struct {
        const char* Typed;
        std::vector<const char*> Runs;  // the character runs of the converted equation, in order
    } converted[] = {
        {"a+\\text{if$b$}", {"(a)", "(if)", "(b)"}},
        {"$a$and$b^2$", {"(a)", "(and)", "(b)", "(2)"}},
        {"$x$,$y$", {"(x)", "(\\,)", "(y)"}},
        // Without a closing dollar of its own the selection gets one: "$x$costs$5$".
        {"$x$costs$5", {"(x)", "(costs)", "(5)"}},
    };
    for (const auto& c : converted) {
        SCOPED_TRACE(c.Typed);
        Show("\\B{}");
        Keys(c.Typed);
        Key(Qt::Key_A, Qt::ControlModifier);
        Edit(32922);
        const std::string content = ContentOf(Doc());
        EXPECT_TRUE(TakeMessages().empty());
        EXPECT_EQ(content.find('$'), std::string::npos) << content;
        EXPECT_EQ(content.find("text"), std::string::npos) << content;
        size_t at = 0;
        for (const char* run : c.Runs) {
            at = content.find(run, at);
            ASSERT_NE(at, std::string::npos) << run << " in " << content;
        }
    }
}

TEST_F(EditViewTest, ViewItemsShowZoomSwitchesNudgesAndMaximumWidth) {
    Start();
    Doc()->SetZoom(400);
    EXPECT_FALSE(ViewItem(32948)->isEnabled());
    EXPECT_EQ(ViewItem(32948)->text().toStdString(), "+ 1&0%\tCtrl+Shift+3");
    EXPECT_FALSE(State(32949).IsEnabled());
    EXPECT_TRUE(ViewItem(32946)->isEnabled());
    EXPECT_TRUE(ViewItem(32851)->isChecked());
    EXPECT_FALSE(ViewItem(32850)->isChecked());
    Doc()->SetZoom(150);
    EXPECT_TRUE(ViewItem(32848)->isChecked());
    EXPECT_FALSE(ViewItem(32851)->isChecked());
    EXPECT_FALSE(ViewItem(32946)->isEnabled());
    EXPECT_TRUE(ViewItem(32948)->isEnabled());

    CQuintalexApp::Settings settings = app_->GetSettings();
    settings.SNestingLevel = 1;
    app_->SetSettings(settings);
    EXPECT_TRUE(ViewItem(32965)->isChecked());
    EXPECT_FALSE(ViewItem(32966)->isChecked());
    EXPECT_EQ(ViewItem(32911)->isChecked(), E()->showEmptySlots != 0);
    for (uint32_t id : {32824u, 32952u}) {
        EXPECT_FALSE(ViewItem(id)->isEnabled()) << id;
        EXPECT_TRUE(ViewItem(id)->isChecked()) << id;
    }

    // The maximum-width mark goes off with a maximum width of 0.
    E()->showMaxWidth = 1;
    E()->GetSpacing(117)->value = 12.0f;
    EXPECT_TRUE(State(32959).IsEnabled());
    EXPECT_TRUE(State(32959).IsChecked());
    E()->GetSpacing(117)->value = 0.0f;
    EXPECT_FALSE(State(32959).IsEnabled());
    EXPECT_EQ(E()->showMaxWidth, 0u);

    // Reset Nudge: a selection with nudges.
    Keys("ab");
    EXPECT_FALSE(State(32957).IsEnabled()) << "no selection";
    EXPECT_FALSE(State(32954).IsEnabled());
    Key(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_FALSE(State(32957).IsEnabled());
    EXPECT_TRUE(State(32954).IsEnabled());
    ASSERT_TRUE(app_->Router().Execute(32954));
    EXPECT_TRUE(State(32957).IsEnabled());
}

TEST_F(EditViewTest, PaletteKeySwitchCopyAsPngAndSaveAndClose) {
    Start();
    // The palette-key switch flips and shows its state.
    ASSERT_TRUE(app_->PaletteKeysEnabled());
    QAction* keys = EditItem(32876);
    EXPECT_TRUE(keys->isEnabled());
    EXPECT_TRUE(keys->isChecked());
    keys->trigger();
    EXPECT_FALSE(app_->PaletteKeysEnabled());
    EXPECT_FALSE(EditItem(32876)->isChecked());
    EXPECT_FALSE(State(32877).IsEnabled());
    EXPECT_TRUE(State(32877).IsChecked());
    Edit(32876);
    EXPECT_TRUE(app_->PaletteKeysEnabled());

    // Copy As PNG asks for the PNG flavour alone, and does nothing on an empty slot.
    {
        RecordingEquationClipboard clipboard;
        Keys("ab");
        Key(Qt::Key_Left, Qt::ShiftModifier);
        Edit(33112);
        ASSERT_EQ(clipboard.copies.size(), 1u);
        EXPECT_EQ(clipboard.copies[0].mask, kClipPng);
        EXPECT_NE(clipboard.copies[0].qxf.find("\\C(b)"), std::string::npos) << clipboard.copies[0].qxf;

        Show("\\B{\\T(6){\\B{}\\B{}\\V(23)}}");
        ceq* numerator = E()->GetRoot()->firstChild->firstChild;
        E()->currentBox = numerator;
        E()->caretElement = nullptr;
        E()->selFromBox = E()->selToBox = numerator;
        E()->selFromElement = E()->selToElement = nullptr;
        E()->hasSelection = 1;
        ASSERT_TRUE(EditItem(33112)->isEnabled());
        Edit(33112);
        EXPECT_EQ(clipboard.copies.size(), 1u);
    }

    // Save and close: the modified titled document is saved, then the window goes.
    Key(Qt::Key_A, Qt::ControlModifier);
    Keys("z");
    ASSERT_TRUE(Doc()->DoSave(QPath("kept.qxf"), true));
    Keys("w");
    ASSERT_TRUE(Doc()->IsModified());
    ASSERT_TRUE(app_->Router().Execute(32882));
    QCoreApplication::processEvents();
    EXPECT_FALSE(Frame()->isVisible());
    EXPECT_NE(ReadFile(Path("kept.qxf")).find("\\C(zw)"), std::string::npos) << ReadFile(Path("kept.qxf"));
    EXPECT_TRUE(TakeMessages().empty());
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace apptest
