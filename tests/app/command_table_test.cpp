// The document's command table through the real window: its menus, its keys (by virtual key, ahead of the view's
// own key rows), and the rule that a disabled command's keys do nothing.
#include "app_fixture.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>

#include <map>
#include <set>

#include "app/document_command_table.h"
#include "app/virtual_keys.h"
#include "platform/clipboard.h"
#include "support/menu_keys.h"

namespace apptest {
namespace QX_TEST_FILE {
namespace {

// Every action of a menu and its submenus.
void Collect(QMenu* menu, std::vector<QAction*>& out) {
    for (QAction* a : menu->actions()) {
        // An action that opens a submenu is followed, not listed, so the result holds the
        // submenu's entries but never its title. Separators are dropped, which leaves only actions
        // that stand for an item.
        if (a->menu() != nullptr) {
            Collect(a->menu(), out);
        } else if (!a->isSeparator()) {
            out.push_back(a);
        }
    }
}

// Flattens the whole menu bar in menu order. An action placed in two menus comes out twice, and
// the count of one per id in the tests below depends on that. An entry of the bar itself that
// opens no menu is left out.
std::vector<QAction*> MenuActions(QMenuBar* bar) {
    std::vector<QAction*> out;
    for (QAction* a : bar->actions()) {
        if (a->menu() != nullptr) {
            Collect(a->menu(), out);
        }
    }
    return out;
}

// Ids whose menu text is not compared with the table's text; they must still have an action and
// stand in a menu once. The range is inclusive, so 32862 and 32871 both belong to it.
bool IsSizeLabel(uint32_t id) { return (id >= 32862 && id <= 32871) || id == 32912 || id == 32914; }

// A target asked first that enables every id it knows and records what runs.
class Recorder : public CommandTarget {
public:
    // Both handlers are needed: the update handler enables the id whatever the document's state,
    // and the command handler notes it instead of changing the document. The command handler
    // captures this, so the recorder must outlive every key sent through the router.
    void Know(uint32_t id) {
        OnUpdate(id, [](CmdUI& ui) { ui.Enable(); });
        OnCommand(id, [this, id] { ran.push_back(id); });
    }
    // Ids in the order they ran, repeats included, so a key that ran its command twice shows as
    // two entries. Tests clear it before each key they judge.
    std::vector<uint32_t> ran;
};

class CommandTableTest : public AppTest {
protected:
    // The recorders are locals of the test bodies and are already destroyed here, so the router
    // must drop its pointer to one before the base class takes the application down.
    void TearDown() override {
        if (app_) {
            app_->Router().SetFirstTarget(nullptr);
        }
        AppTest::TearDown();
    }
    ceqn_editor* E() { return Doc()->Engine(); }
    // Reads only the top-level siblings under the root, so characters inside a fraction or other
    // nested structure do not appear. Each param is narrowed to a char, which suits the plain
    // letters typed here.
    std::string Characters() {
        std::string out;
        for (const ceq* n = E()->GetRoot()->firstChild; n != nullptr; n = n->next) {
            if (n->kind == ceq::kChar) {
                out += static_cast<char>(n->param);
            }
        }
        return out;
    }
};

TEST_F(CommandTableTest, EveryIdWithTextIsOneMenuActionAndTheOthersStandInNoMenu) {
    Start();
    const std::vector<QAction*> actions = MenuActions(Frame()->menuBar());
    // Number of menu places per id. Looking up an id that no menu holds inserts and yields 0,
    // which is what the rows without a text are checked against.
    std::map<uint32_t, int> counts;
    for (QAction* a : actions) {
        ++counts[a->data().toUInt()];
    }
    for (const command_table::Row& row : command_table::Rows()) {
        QAction* action = app_->Router().Action(row.id);
        // This row is passed over before the check for an action, so it may lack one; it only has
        // to be absent from the menus.
        if (row.id == 57610) {
            EXPECT_EQ(counts[row.id], 0) << "Update is the embedded window's";
            continue;
        }
        ASSERT_NE(action, nullptr) << row.id;
        // A row without a text has passed the check above, so its action exists in the router even
        // though no menu shows it.
        if (row.text == nullptr) {
            EXPECT_EQ(counts[row.id], 0) << row.id;
            continue;
        }
        EXPECT_EQ(counts[row.id], 1) << row.id;
        // Speak and the line items take their text from the equation at every update.
        const bool relabelled = row.id == 33000 || row.id == 33101 || row.id == 33104;
        if (!IsSizeLabel(row.id) && !relabelled) {
            EXPECT_EQ(action->text().toStdString(), row.text) << row.id;
        }
    }
    EXPECT_EQ(app_->Router().Action(32927)->text().toStdString(), "&Paste as Text\tCtrl+Shift+V");
    EXPECT_EQ(app_->Router().Action(33106)->text().toStdString(), "   &Max. Box Wide");
    EXPECT_EQ(app_->Router().Action(32876)->text().toStdString(), "Palette &Keys with the Menu Key");
    // Prompts: the status text before the line break, the tooltip after it.
    EXPECT_EQ(app_->Router().Action(32789)->toolTip().toStdString(), "Align Left for multi-lined equation");
    EXPECT_TRUE(app_->Router().Action(32789)->statusTip().isEmpty());
    // The automatic styles stand in a submenu of the Style menu.
    std::vector<QAction*> style;
    Collect(Frame()->StyleMenu(), style);
    // Looks an action up by the id in its data, in a list that already includes the submenus. The
    // Size menu check below searches that menu's direct entries only.
    const auto has = [&style](uint32_t id) {
        return std::any_of(style.begin(), style.end(), [id](QAction* a) { return a->data().toUInt() == id; });
    };
    EXPECT_TRUE(has(32812) && has(32813) && has(32814) && has(32780));
    EXPECT_TRUE(Frame()->SizeMenu()->actions().contains(app_->Router().Action(32862)));
}

TEST_F(CommandTableTest, NoTwoItemsOfAMenuShareAnAccessKeyUnlessBothTextsAreFixed) {
    Start();
    // The check gives two lists: clashes nobody listed, and listed groups the menus no longer
    // match. A change of a menu text can therefore fail this test in either direction.
    const menukeys::Findings found = menukeys::Check(Frame()->menuBar());
    EXPECT_TRUE(found.unexpected.empty()) << ::testing::PrintToString(found.unexpected);
    // Each listed group still stands in its menu as listed, so that the list says what the menus hold.
    EXPECT_TRUE(found.unmet.empty()) << ::testing::PrintToString(found.unmet);
    // Save As and Save Copy As answer to different keys.
    EXPECT_NE(menukeys::AccessKey(app_->Router().Action(57604)->text()),
              menukeys::AccessKey(app_->Router().Action(32881)->text()));
}

TEST_F(CommandTableTest, KeysReachTheIdsTheirTextsShow) {
    Start();
    Keys("ab");
    Recorder recorder;
    // Knowing every row's id makes each command enabled for the recorder, so the outcome depends
    // on the key binding alone and not on the selection or the clipboard.
    for (const command_table::Row& row : command_table::Rows()) {
        recorder.Know(row.id);
    }
    app_->Router().SetFirstTarget(&recorder);
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        uint32_t id;
    } const cases[] = {
        {Qt::Key_Percent, Qt::ControlModifier | Qt::ShiftModifier, 32811},
        {Qt::Key_5, Qt::ControlModifier | Qt::AltModifier, 32874},
        {Qt::Key_5, Qt::ControlModifier, 32938},
        {Qt::Key_Period, Qt::ControlModifier, 32912},
        {Qt::Key_Greater, Qt::ControlModifier | Qt::ShiftModifier, 32913},
        {Qt::Key_Comma, Qt::ControlModifier, 32914},
        {Qt::Key_Less, Qt::ControlModifier | Qt::ShiftModifier, 32915},
        {Qt::Key_Semicolon, Qt::ControlModifier, 32875},
        {Qt::Key_Exclam, Qt::ControlModifier | Qt::ShiftModifier, 32946},
        {Qt::Key_Dollar, Qt::ControlModifier | Qt::ShiftModifier, 32949},
        {Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier, 32927},
        {Qt::Key_V, Qt::ControlModifier, 57637},
        {Qt::Key_U, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier, 32963},
        {Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier, 33000},
        {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, 57644},
        {Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier, 32872},
    };
    // Comparing the whole list catches a key that runs nothing, the wrong id or the same id twice.
    // Shift matters: Ctrl with Key_5 must give 32938, while Ctrl+Shift with Key_Percent must give
    // 32811.
    for (const Case& c : cases) {
        recorder.ran.clear();
        Key(c.key, c.modifiers);
        EXPECT_EQ(recorder.ran, std::vector<uint32_t>{c.id}) << c.id;
    }
    // Keys another key row of the view serves stay display text.
    const Case shownOnly[] = {{Qt::Key_C, Qt::ControlModifier, 57634},
                              {Qt::Key_Y, Qt::ControlModifier, 32824},
                              {Qt::Key_Delete, Qt::NoModifier, 32825},
                              {Qt::Key_Return, Qt::ShiftModifier, 32922}};
    // The recorder is still the first target, so an empty list means the router sent no command
    // for the key.
    for (const Case& c : shownOnly) {
        recorder.ran.clear();
        Key(c.key, c.modifiers);
        EXPECT_TRUE(recorder.ran.empty()) << c.id;
    }
    // The view's own Ctrl+M row sends Make a Clip, once.
    recorder.ran.clear();
    Key(Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(recorder.ran, std::vector<uint32_t>{32819});
}

// No two items of the window take the same keys: every key a menu item shows runs that item (but the keys another
// key row of the view serves), and the keys bound to ids without a text are none of them.
TEST_F(CommandTableTest, NoKeysAreBoundTwice) {
    Start();
    CommandRouter& router = app_->Router();
    std::map<std::pair<uint32_t, uint32_t>, uint32_t> shown;
    for (QAction* a : MenuActions(Frame()->menuBar())) {
        // The keys are what follows the tab: "&Paste as Text\tCtrl+Shift+V" gives "Ctrl+Shift+V".
        // An item without a tab, or with a text there that does not parse as keys, claims no keys
        // and is skipped.
        const qsizetype tab = a->text().indexOf(QLatin1Char('\t'));
        uint32_t key = 0;
        uint32_t modifiers = 0;
        const uint32_t id = a->data().toUInt();
        if (tab < 0 || !CommandRouter::ParseKeys(a->text().mid(tab + 1), key, modifiers)) {
            continue;
        }
        // emplace keeps the first owner of a key and hands it back, so a second item with the same
        // keys fails unless it carries the same id.
        const auto [it, added] = shown.emplace(std::make_pair(key, modifiers), id);
        EXPECT_TRUE(added || it->second == id) << a->text().toStdString() << " and id " << it->second;
        // Keys that are only shown still went into the map above, so two items claiming them are
        // found, but the router is not expected to have them bound.
        if (!command_table::KeysShownOnly(id)) {
            EXPECT_EQ(router.AcceleratorForKey(key, modifiers), id) << a->text().toStdString();
        }
    }
    // Runs after the map is complete, so each extra key is compared with the keys of all the
    // menus.
    for (const command_table::ExtraKey& extra : command_table::ExtraKeys()) {
        EXPECT_EQ(shown.count({extra.virtualKey, extra.modifiers}), 0u) << extra.id;
        EXPECT_EQ(router.AcceleratorForKey(extra.virtualKey, extra.modifiers), extra.id);
    }
    // The nudges' keys are among them, on the nudges.
    EXPECT_EQ(router.AcceleratorForKey(vk::kLeft, vk::kModAlt), 32953u);
    EXPECT_EQ(router.AcceleratorForKey(vk::kRight, vk::kModAlt), 32954u);
    EXPECT_EQ(router.AcceleratorForKey(vk::kUp, vk::kModAlt), 32955u);
    EXPECT_EQ(router.AcceleratorForKey(vk::kDown, vk::kModAlt), 32956u);
    EXPECT_EQ(router.AcceleratorForKey(vk::kHome, vk::kModAlt), 32957u);
}

TEST_F(CommandTableTest, TheViewsOwnKeyRowsStillServeTheirKeys) {
    Start();
    Keys("ab");
    // Moves the caret from the end to between the two letters, so Delete has the b in front of it.
    Key(Qt::Key_Left);
    Key(Qt::Key_Delete);
    EXPECT_EQ(Characters(), "a") << "Del before b";
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Characters(), "ab");
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Characters(), "a") << "Ctrl+Y redoes";

    Key(Qt::Key_A, Qt::ControlModifier);
    // Empties the message list, so that the comparison below sees only what the failed copy
    // reports.
    TakeMessages();
    {
        // Makes the copy of the equation fail. The braces end its life before the later steps use
        // the clipboard.
        RecordingEquationClipboard failing;
        failing.result = false;
        Key(Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Could not register Quintalex equation to the Clipboard."});
    }
    // Nothing selected: Plain is disabled, so its keys change and type nothing.
    Key(Qt::Key_End);
    // The steps below mean nothing with a selection, since Plain could then be enabled; hence an
    // assertion that stops the test.
    ASSERT_EQ(E()->hasSelection, 0);
    const std::string text = QxfOf(Doc());
    // The undo count is compared as well as the text, because a command could record a step and
    // still leave the text equal.
    const uint32_t steps = E()->actionManager.undoCount;
    Key(Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QxfOf(Doc()), text);
    EXPECT_EQ(E()->actionManager.undoCount, steps);
    // An empty clipboard: Ctrl+V does nothing.
    QGuiApplication::clipboard()->clear();
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(QxfOf(Doc()), text);
    EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(CommandTableTest, KeysOfAnIdWithoutCommandGoOnToTheView) {
    Start();
    CommandRouter& router = app_->Router();
    // The test needs an id with no handler anywhere; the binding alone is added, and asserted, so
    // that the key does reach the router first.
    constexpr uint32_t kSpare = 40001;
    router.AddAccelerator('F', vk::kModCtrl, kSpare);
    ASSERT_EQ(router.AcceleratorForKey('F', vk::kModCtrl), kSpare);
    const std::string empty = ContentOf(Doc());
    Key(Qt::Key_F, Qt::ControlModifier);
    EXPECT_NE(ContentOf(Doc()), empty) << "the view's Ctrl+F row made a fraction";
    // Undo brings back the starting content, which the second half compares with.
    Key(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(ContentOf(Doc()), empty);
    // Same key and binding, but now a target handles the id: the command runs once and the view's
    // row no longer sees the key, so no fraction appears.
    Recorder recorder;
    recorder.Know(kSpare);
    router.SetFirstTarget(&recorder);
    Key(Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(recorder.ran, std::vector<uint32_t>{kSpare});
    EXPECT_EQ(ContentOf(Doc()), empty);
}

TEST(CommandKeys, MenuKeyTextsParseCaseInsensitively) {
    struct {
        const char* text;
        uint32_t key, modifiers;
    } const cases[] = {
        {"Ctrl+shift+V", 'V', vk::kModCtrl | vk::kModShift},
        {"Shift+Ctrl+Alt+T", 'T', vk::kModCtrl | vk::kModShift | vk::kModAlt},
        {"Ctrl+.", vk::kOemPeriod, vk::kModCtrl},
        {"Ctrl+;", vk::kOemSemicolon, vk::kModCtrl},
        {"Ctrl+,", vk::kOemComma, vk::kModCtrl},
        {"Del", vk::kDelete, 0},
        {"Shift+return", vk::kReturn, vk::kModShift},
        {"Ctrl+Alt+5", '5', vk::kModCtrl | vk::kModAlt},
        {"Alt+Left", vk::kLeft, vk::kModAlt},
        {"alt+right", vk::kRight, vk::kModAlt},
        {"Alt+Up", vk::kUp, vk::kModAlt},
        {"Alt+Down", vk::kDown, vk::kModAlt},
        {"Alt+Home", vk::kHome, vk::kModAlt},
    };
    // ParseKeys is static, so no window is started. The order of the modifiers does not matter
    // either: "Shift+Ctrl+Alt+T" gives T with all three bits set.
    for (const auto& c : cases) {
        uint32_t key = 0, modifiers = 0;
        ASSERT_TRUE(CommandRouter::ParseKeys(QString::fromLatin1(c.text), key, modifiers)) << c.text;
        EXPECT_EQ(key, c.key) << c.text;
        EXPECT_EQ(modifiers, c.modifiers) << c.text;
    }
    uint32_t key = 0, modifiers = 0;
    // An unknown modifier name makes the whole text fail; it is not dropped to leave a plain Q.
    EXPECT_FALSE(CommandRouter::ParseKeys(QStringLiteral("Hyper+Q"), key, modifiers));
    EXPECT_FALSE(CommandRouter::ParseKeys(QStringLiteral(""), key, modifiers));
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace apptest
