// The Size and Style menus through the real window: fixed sizes and steps in the user's size unit, the marks of
// style, size index and face, the automatic-style switches, and the toolbar's font and the colour window's
// operations.
#include "app_fixture.h"

#include <QAction>
#include <QMenu>

#include "app/size_commands.h"
#include "model/unit.h"

namespace apptest {
namespace QX_TEST_FILE {
namespace {

// Compared as a whole with the one message a fixed size gives when nothing is selected, so the
// blank line and the closing line break count as well.
constexpr const char* kSelectFirst =
    "Please select a part before you apply this command.\n\nQuintalex automatically applies the default setting "
    "while typing. So some settings should be applied after typing.\n";

// The tests act through keys and menu actions and then look from two sides: the router for labels,
// marks and enabled state, the engine for what really happened to the characters.
class SizeStyleTest : public AppTest {
protected:
    ceqn_editor* E() { return Doc()->Engine(); }
    // Asks the router afresh on every call, so a label or mark can be read right after the
    // engine's state has changed, without an update pass or an opened menu.
    CmdUI Ui(uint32_t id) { return app_->Router().Query(id); }
    std::string Label(uint32_t id) { return Ui(id).Text().toStdString(); }
    bool Checked(uint32_t id) { return Ui(id).IsChecked(); }
    // The point size of each character of the top box.
    std::vector<float> Sizes() {
        std::vector<float> out;
        // Walks only the direct children of the root. Characters inside a template's own boxes are
        // not reached, so the tests that use this type flat text such as "ab".
        for (ceq* n = E()->GetRoot()->firstChild; n != nullptr; n = n->next) {
            out.push_back(E()->GetNodeSymbolPointSize(n));
        }
        return out;
    }
    // Types the text and selects all of it.
    void TypeAndSelect(const char* text) {
        Keys(text);
        Key(Qt::Key_A, Qt::ControlModifier);
        // A fatal assertion leaves only this helper, not the test that called it; later failures
        // in the same test may just follow from a selection that was never made.
        ASSERT_EQ(E()->hasSelection, 1);
    }
    void Menu(uint32_t id) {
        QAction* action = app_->Router().Action(id);
        ASSERT_NE(action, nullptr) << id;
        // trigger() does nothing on a disabled action, so the enabled state has to be brought up
        // to date first. Otherwise the click would be judged by the state of the last update.
        app_->Router().UpdateActions();
        action->trigger();
    }
};

TEST_F(SizeStyleTest, FixedItemsReadInTheSizeUnit) {
    Start();
    TypeAndSelect("ab");
    // Column i belongs to command 32862 + i, so each row covers 32862 to 32871. In the pica row,
    // for example, column 6 is command 32868 and reads "1p0", which is one pica and no points.
    struct {
        uint32_t unit;
        const char* texts[10];
    } const cases[] = {
        {cunit::kPoint, {"6 pt", "7 pt", "8 pt", "9 pt", "10 pt", "11 pt", "12 pt", "14 pt", "18 pt", "24 pt"}},
        {cunit::kQ, {"7 q", "9 q", "10 q", "11 q", "12 q", "13 q", "14 q", "15 q", "16 q", "24 q"}},
        {cunit::kMillimetre, {"2 mm", "2.5 mm", "3 mm", "3.5 mm", "4 mm", "4.5 mm", "5 mm", "6 mm", "7 mm", "8 mm"}},
        {cunit::kInch,
         {"0.075 in", "0.1 in", "0.125 in", "0.15 in", "0.175 in", "0.2 in", "0.225 in", "0.25 in", "0.3 in",
          "0.35 in"}},
        {cunit::kPica, {"0p6", "0p7", "0p8", "0p9", "0p10", "0p11", "1p0", "1p2", "1p6", "2p0"}},
        {cunit::kPercent, {"??", "??", "??", "??", "??", "??", "??", "??", "??", "??"}},
    };
    for (const auto& c : cases) {
        E()->sizeUnit = c.unit;
        for (uint32_t i = 0; i < 10; ++i) {
            EXPECT_EQ(Label(32862 + i), c.texts[i]) << c.unit << " " << i;
        }
    }
    // The menu shows the relabelled items when it opens.
    E()->sizeUnit = cunit::kMillimetre;
    app_->Router().UpdateMenu(Frame()->SizeMenu());
    // Reads the text stored in the action itself, unlike Label, which asks the router. It is right
    // only if UpdateMenu has carried the new unit's label over.
    EXPECT_EQ(app_->Router().Action(32863)->text().toStdString(), "2.5 mm");
}

TEST_F(SizeStyleTest, AFixedSizeAppliesItsUnitsValueAndUndoesInOneStep) {
    Start();
    TypeAndSelect("ab");
    const std::string before = QxfOf(Doc());
    E()->sizeUnit = cunit::kMillimetre;
    Menu(32863);  // 2.5 mm
    // 2.5 mm at 2.83465 points each is about 7.087 points. Sizes are compared exactly, so the
    // product must come out as the same float the command stores.
    const float expected = 2.5f * 2.83465f;
    EXPECT_EQ(Sizes(), (std::vector<float>{expected, expected}));
    EXPECT_TRUE(Checked(32863));
    EXPECT_FALSE(Checked(32862));
    // A single Ctrl+Z must bring back the whole earlier text. Were each character's size a step of
    // its own, one of the two would still be changed here.
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(QxfOf(Doc()), before);

    E()->sizeUnit = cunit::kPica;
    Key(Qt::Key_A, Qt::ControlModifier);
    Menu(32868);  // 1p0
    // One pica is 12 points, a whole number, so this size carries no conversion factor.
    EXPECT_EQ(Sizes(), (std::vector<float>{12.0f, 12.0f}));
    EXPECT_TRUE(Checked(32868));
    EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(SizeStyleTest, UnderThePercentUnitAFixedSizeAppliesItsPoints) {
    Start();
    TypeAndSelect("ab");
    E()->sizeUnit = cunit::kPercent;
    Menu(32862);
    EXPECT_EQ(Sizes(), (std::vector<float>{6.0f, 6.0f})) << "6 points, not 6 percent of nothing";
    EXPECT_EQ(Label(32862), "??");
    // Both characters now have exactly the 6 points of item 32862, and still no item is marked,
    // because marks are judged in the current unit and percent matches none.
    for (uint32_t id = 32862; id <= 32871; ++id) {
        EXPECT_FALSE(Checked(id)) << id;
    }
    EXPECT_EQ(Label(32912), "??");
}

TEST_F(SizeStyleTest, WithoutASelectionFixedSizesExplainAndStepsAreDisabled) {
    Start();
    Keys("ab");
    const std::string before = QxfOf(Doc());
    const uint32_t steps = E()->actionManager.undoCount;
    // Empties the list, so that the next call returns only what the command itself reports.
    TakeMessages();
    // A fixed size stays enabled without a selection. If it were disabled, trigger() would do
    // nothing and the explanation would never appear.
    Menu(32866);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{kSelectFirst});
    EXPECT_EQ(QxfOf(Doc()), before);
    // An equal text alone would not reveal an empty undo step; the count does.
    EXPECT_EQ(E()->actionManager.undoCount, steps);
    for (uint32_t id : {32912u, 32913u, 32914u, 32915u}) {
        EXPECT_FALSE(Ui(id).IsEnabled()) << id;
    }
    // The key of a disabled step is dropped silently: no change, and no message such as the fixed
    // sizes give.
    Key(Qt::Key_Period, Qt::ControlModifier);
    EXPECT_EQ(QxfOf(Doc()), before);
    EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(SizeStyleTest, StepsStopBelow128AndAt3Points) {
    Start();
    TypeAndSelect("ab");
    // 127.5 + 1 is 128.5 and passes the upper limit, so the whole step is refused, while 127.5 +
    // 0.1 is 127.6 and the fine step stays open.
    Doc()->SetSelectionSize(127.5, false);
    ASSERT_EQ(Sizes(), (std::vector<float>{127.5f, 127.5f}));
    EXPECT_FALSE(Ui(32912).IsEnabled());
    const std::string at127 = QxfOf(Doc());
    Key(Qt::Key_Period, Qt::ControlModifier);
    EXPECT_EQ(QxfOf(Doc()), at127) << "a disabled step does nothing";
    EXPECT_TRUE(Ui(32913).IsEnabled());
    Key(Qt::Key_Greater, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FLOAT_EQ(Sizes()[0], 127.6f);

    // The lower end works the same way: 3.5 - 1 is 2.5, below 3, but 3.5 - 0.1 is 3.4.
    Doc()->SetSelectionSize(3.5, false);
    EXPECT_FALSE(Ui(32914).IsEnabled());
    EXPECT_TRUE(Ui(32915).IsEnabled());
    Key(Qt::Key_Less, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FLOAT_EQ(Sizes()[0], 3.4f);

    // Parts of different sizes: every step is allowed and adds to each part's own size.
    Key(Qt::Key_End);  // the first press ends the selection
    Key(Qt::Key_End);
    // Selects only the "b" and sets it to 12; the lines after it do the same from the left for the
    // "a" with 10.
    Key(Qt::Key_Left, Qt::ShiftModifier);
    Doc()->SetSelectionSize(12, false);
    Key(Qt::Key_Home);
    Key(Qt::Key_Home);
    Key(Qt::Key_Right, Qt::ShiftModifier);
    Doc()->SetSelectionSize(10, false);
    ASSERT_EQ(Sizes(), (std::vector<float>{10.0f, 12.0f}));
    Key(Qt::Key_A, Qt::ControlModifier);
    // 10 and 12 have no common size to hold against the limits, so the step is offered. It then
    // adds to each character: 10 becomes 11 and 12 becomes 13.
    EXPECT_TRUE(Ui(32912).IsEnabled());
    Key(Qt::Key_Period, Qt::ControlModifier);
    EXPECT_EQ(Sizes(), (std::vector<float>{11.0f, 13.0f}));
}

TEST_F(SizeStyleTest, StepLabelsAndExactMarks) {
    Start();
    TypeAndSelect("ab");
    struct {
        uint32_t unit;
        const char* larger;
        const char* finer;
    } const cases[] = {
        {cunit::kPoint, "+1 pt\tCtrl+.", "+0.1 pt\tCtrl+Shift+."},
        {cunit::kMillimetre, "+0.5 mm\tCtrl+.", "+0.05 mm\tCtrl+Shift+."},
        {cunit::kInch, "+0.01 in\tCtrl+.", "+0.001 in\tCtrl+Shift+."},
        {cunit::kQ, "+1 q\tCtrl+.", "+0.1 q\tCtrl+Shift+."},
        {cunit::kPica, "+1 pt", "+0.1 pt"},
    };
    // Under picas the steps are counted in points and their labels carry no key text; the other
    // four units name their keys after a tab.
    for (const auto& c : cases) {
        E()->sizeUnit = c.unit;
        EXPECT_EQ(Label(32912), c.larger);
        EXPECT_EQ(Label(32913), c.finer);
    }
    E()->sizeUnit = cunit::kPoint;
    EXPECT_EQ(Label(32914), "-1 pt\tCtrl+,");
    Doc()->SetSelectionSize(6, false);
    EXPECT_TRUE(Checked(32862));
    // A mark needs the exact size. 6 marks the first item, but being off by 0.0001 already marks
    // none of the ten.
    Doc()->SetSelectionSize(6.0001, false);
    for (uint32_t id = 32862; id <= 32871; ++id) {
        EXPECT_FALSE(Checked(id)) << id;
    }
}

TEST_F(SizeStyleTest, StyleAndSizeIndexMarksFollowTheSelection) {
    Start();
    TypeAndSelect("x2");
    const uint32_t styleIds[] = {32778, 32779, 32780, 32781, 32782, 32783, 32960,
                                 32961, 32985, 32986, 32987, 32988, 32989};
    // The letter and the digit were typed with different styles, so no single style describes the
    // selection and none may be marked.
    for (uint32_t id : styleIds) {
        EXPECT_FALSE(Checked(id)) << "Variable and Number mixed: " << id;
    }
    EXPECT_TRUE(Checked(32784)) << "both at full size";
    // Gives both characters one style, after which exactly one of the listed commands, 32989, is
    // marked.
    ASSERT_TRUE(E()->DoEqStyle(37));
    for (uint32_t id : styleIds) {
        EXPECT_EQ(Checked(id), id == 32989) << id;
    }
    EXPECT_FALSE(Ui(32990).IsEnabled());
    EXPECT_TRUE(Ui(32989).IsEnabled());

    // A subscript's content has size index 1.
    Key(Qt::Key_End);
    Key(Qt::Key_L, Qt::ControlModifier);
    Keys("n");
    // Selects back to the start of the subscript's own slot, so the selection holds only the "n"
    // and the marks describe its size index instead of that of the line.
    Key(Qt::Key_Home, Qt::ShiftModifier);
    ASSERT_EQ(E()->hasSelection, 1);
    EXPECT_TRUE(Checked(32785));
    EXPECT_FALSE(Checked(32784));
}

TEST_F(SizeStyleTest, FaceItemsNeedASelectionAndMarkTheFaceBits) {
    Start();
    TypeAndSelect("12");  // numbers are upright
    Key(Qt::Key_B, Qt::ControlModifier);
    Key(Qt::Key_End);
    ASSERT_EQ(E()->hasSelection, 0);
    // Without a selection the face items cannot be used, but their marks still follow the format
    // at the caret: 32799 is disabled and checked at the same time.
    for (uint32_t id : {32799u, 32798u, 32943u, 32872u}) {
        EXPECT_FALSE(Ui(id).IsEnabled()) << id;
    }
    EXPECT_TRUE(Checked(32799)) << "the caret stands after bold text";
    EXPECT_FALSE(Checked(32872));

    Key(Qt::Key_A, Qt::ControlModifier);
    // The text has only one of the two faces that 32943 stands for. The command adds the missing
    // one and keeps the other, so all three marks are on afterwards and 32872 stays off.
    Menu(32943);  // bold only: both on
    EXPECT_TRUE(Ui(32799).IsEnabled());
    EXPECT_TRUE(Checked(32799));
    EXPECT_TRUE(Checked(32798));
    EXPECT_TRUE(Checked(32943));
    EXPECT_FALSE(Checked(32872));

    // One update pass computes the current format once, however many items read it.
    const uint32_t before = Doc()->FormatComputations();
    app_->Router().UpdateActions();
    EXPECT_EQ(Doc()->FormatComputations(), before + 1);
}

TEST_F(SizeStyleTest, AutomaticStylesSwitchInTheProfileAndTyping) {
    Start();
    EXPECT_TRUE(Checked(32814));
    Keys("2");
    // Kept across the typing below, which appends siblings after this node. It must not be used
    // once the application has been reset.
    const ceq* first = E()->GetRoot()->firstChild;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->style, 6u) << "a Number while the switch is on";
    Menu(32814);
    // The default passed here is 1, the opposite of the expected value, so a key that was never
    // written fails the check. The later read passes 0 for the same reason.
    EXPECT_EQ(AppProfile().GetInt("QXSetting", "AutoStyle_Number", 1), 0);
    EXPECT_EQ(app_->GetSettings().AutoStyle_Number, 0);
    EXPECT_FALSE(Checked(32814));
    EXPECT_TRUE(Ui(32814).IsEnabled());
    Keys("x3");
    ASSERT_NE(first->next, nullptr);
    ASSERT_NE(first->next->next, nullptr);
    EXPECT_EQ(first->next->style, 2u) << "letters are still variables";
    EXPECT_NE(first->next->next->style, 6u) << "the digit is no Number now";

    // A new run on that profile keeps it off.
    app_.reset();
    QCoreApplication::processEvents();
    ReloadAppProfile();
    Start();
    EXPECT_EQ(app_->GetSettings().AutoStyle_Number, 0);
    EXPECT_FALSE(Checked(32814));
    Menu(32814);
    EXPECT_EQ(AppProfile().GetInt("QXSetting", "AutoStyle_Number", 0), 1);
    EXPECT_TRUE(Checked(32813));
}

TEST_F(SizeStyleTest, FontAndColourOperations) {
    Start();
    TypeAndSelect("ab");
    const std::string before = QxfOf(Doc());
    // A refused name returns false and must leave the equation's text exactly as it was.
    EXPECT_FALSE(Doc()->SetSelectionFont(QStringLiteral("Ar")));
    EXPECT_EQ(QxfOf(Doc()), before);
    ASSERT_TRUE(Doc()->SetSelectionFont(QStringLiteral("DejaVu Sans")));
    mystring face;
    ASSERT_TRUE(E()->GetSelectionFace(face));
    EXPECT_STREQ(face.c_str(), "DejaVu Sans");
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(QxfOf(Doc()), before);

    Key(Qt::Key_A, Qt::ControlModifier);
    ASSERT_TRUE(Doc()->ApplyColorFromBar1(3));
    for (const ceq* n = E()->GetRoot()->firstChild; n != nullptr; n = n->next) {
        // With a selection the first colour bar colours each selected character, and one undo
        // takes all of them back.
        EXPECT_EQ(n->color, 3u);
    }
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(QxfOf(Doc()), before);

    // Ends the selection. The second bar then works on the box that holds the caret and the third
    // on the whole document's background.
    Key(Qt::Key_End);
    ASSERT_TRUE(Doc()->ApplyColorFromBar2(2));
    EXPECT_EQ(E()->currentBox->background, 2u);
    // The colour value alone is not enough: the box's flag must be set as well.
    EXPECT_NE(E()->currentBox->flags & ceq::kFlagBackground, 0u);
    ASSERT_TRUE(Doc()->ApplyColorFromBar3(2));
    EXPECT_EQ(E()->background, 2u);

    // A document without a view does nothing.
    CQuintalexDoc lone;
    // Read before the calls instead of assumed, so the check holds whatever background a fresh
    // document starts with.
    const uint32_t background = lone.Engine()->background;
    EXPECT_FALSE(lone.ApplyColorFromBar3(2));
    EXPECT_FALSE(lone.ApplyColorFromBar2(2));
    EXPECT_FALSE(lone.ApplyColorFromBar1(3));
    EXPECT_EQ(lone.Engine()->background, background);
    // Also rules out an undo step recorded by a call that returned false.
    EXPECT_EQ(lone.Engine()->actionManager.undoCount, 0u);
}

TEST(SizeCommands, StepLimitsAndPoints) {
    using namespace size_commands;
    // Both ids must be in the step table, since the results are dereferenced at once.
    const SizeStep& larger = *FindSizeStep(32912);
    const SizeStep& smaller = *FindSizeStep(32914);
    // The result of the step is what is tested: 127 + 1 reaches 128 and is refused, 126.9 + 1 is
    // 127.9 and passes. The lower limit includes its own value, so 4 - 1 = 3 passes and 3.9 - 1 =
    // 2.9 does not.
    EXPECT_FALSE(StepAllowed(larger, true, 127.0f, 1.0)) << "128 itself is refused";
    EXPECT_TRUE(StepAllowed(larger, true, 126.9f, 1.0));
    EXPECT_TRUE(StepAllowed(smaller, true, 4.0f, -1.0)) << "3 itself is allowed";
    EXPECT_FALSE(StepAllowed(smaller, true, 3.9f, -1.0));
    EXPECT_TRUE(StepAllowed(larger, false, 500.0f, 1.0)) << "no common size, no limit";
    EXPECT_EQ(StepPoints(larger, cunit::kPercent), 0.0) << "percent steps add nothing";
    EXPECT_FLOAT_EQ(static_cast<float>(StepPoints(larger, cunit::kMillimetre)), 0.5f * 2.83465f);
    EXPECT_EQ(AppliedPoints(*FindFixedSize(32868), cunit::kPica), 12.0f);
    // 9 is none of the known units, and the lookup falls back to points instead of failing.
    EXPECT_EQ(AppliedPoints(*FindFixedSize(32862), 9), 6.0f) << "an unknown unit takes the point column";
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace apptest
