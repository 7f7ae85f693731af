// The View menu's display switches and zooms, the stepping element commands, the extra styles and sizes and the
// rules between lines, each run through the window's action for its id (a menu item, a key or a bar all trigger
// that action).
#include "app_fixture.h"

#include <QAction>

#include "elements/ceqn_draw.h"
#include "foundation/helpers.h"
#include "model/info.h"
#include "platform/canvas/canvas.h"

namespace apptest {
namespace QX_TEST_FILE {
namespace {

// Runs each command against a live window and then reads its effect from the engine, the settings,
// the profile or the rendered pixels. Run takes the route of a user, where the update rules can
// block a command, while RunHandler calls the document's handler whatever those rules say. Start
// has to come first, since the router, the document and its engine are reached through what it
// sets up. The element tests load content with Show, put the caret inside it, and compare
// alignment fields, flags and the undo count before and after a command.
class ViewElementTest : public AppTest {
protected:
    ceqn_editor* E() { return Doc()->Engine(); }
    // Triggers the action of an id after an update pass, as a click on its item does.
    void Run(uint32_t id) {
        // A disabled QAction ignores trigger(), so a stale enabled state would turn the command
        // into a silent no-op.
        app_->Router().UpdateActions();
        QAction* action = app_->Router().Action(id);
        // A failed ASSERT leaves only this helper; the calling test carries on to its own checks.
        ASSERT_NE(action, nullptr) << id;
        action->trigger();
    }
    // Runs a command's own handler, past its update rule (items the rules keep disabled).
    void RunHandler(uint32_t id) {
        const auto* handler = Doc()->FindCommand(id);
        ASSERT_NE(handler, nullptr) << id;
        (*handler)();
    }
    // The caret after the first element of the first slot of the root's first template; the template.
    ceq* CaretInFirstTemplate() {
        // The loaded content must have a template directly under the root, as that of each caller
        // does, because t is used below without a null check.
        ceq* t = E()->GetRoot()->firstChild;
        while (t != nullptr && t->kind != ceq::kTemplate) {
            t = t->next;
        }
        ceq* slot = t->firstChild;
        // A template's child list can hold more than boxes, so the search goes on to the first one
        // that can take the caret.
        while (slot->kind != ceq::kBox) {
            slot = slot->next;
        }
        PlaceCaret(slot, slot->firstChild);
        return t;
    }
    // The cast is unchecked: use it only on elements whose info really is a cinfo_align, such as
    // the fences, scripts and operators below.
    static cinfo_align* Align(ceq* t) { return static_cast<cinfo_align*>(t->info); }
    uint32_t UndoSteps() { return E()->actionManager.undoCount; }
    // Pixels of the document's last rendered image with a colour of the kind.
    static int CountPixels(CQuintalexDoc* doc, bool (*kind)(CanvasColor)) {
        // Nothing is rendered here. A document that has not been redrawn since a switch changed
        // still gives its old count.
        const CairoCanvas* image = doc->GetView()->Draw().Front();
        int n = 0;
        for (int32_t y = 0; y < image->Height(); ++y) {
            for (int32_t x = 0; x < image->Width(); ++x) {
                n += kind(image->Pixel(x, y)) ? 1 : 0;
            }
        }
        return n;
    }
    // One channel must be above 200 and the other two below 80, so black, white and any grey fail:
    // white has all three at 255 and grey has them equal.
    static bool Blue(CanvasColor c) { return CanvasBlue(c) > 200 && CanvasRed(c) < 80 && CanvasGreen(c) < 80; }
    static bool Red(CanvasColor c) { return CanvasRed(c) > 200 && CanvasBlue(c) < 80 && CanvasGreen(c) < 80; }
};

// ---- Display switches ----

TEST_F(ViewElementTest, AFreshProfileShowsGreyAndNoGuides) {
    Start();
    EXPECT_EQ(app_->GetSettings().SColorInGray, 1);
    EXPECT_TRUE(IsGrayMode());
    const DrawViewOptions& o = DrawViewOptions::Shared();
    // The switches are 0 or 1, so the sum is 0 only when every one of them is off.
    EXPECT_EQ(o.SBound + o.SBaseLine + o.SCenterLine + o.SMBaseLine + o.SMCenterLine + o.SNestingLevel +
                  o.SNudgedParts + o.SInsBaseLine,
              0);
    Keys("ab");
    EXPECT_EQ(CountPixels(Doc(), Blue), 0);
    EXPECT_EQ(CountPixels(Doc(), Red), 0);
}

TEST_F(ViewElementTest, TheBoundsSwitchReachesEveryOpenDocument) {
    Start();
    CQuintalexDoc* first = Doc();
    Keys("ab");
    Key(Qt::Key_N, Qt::ControlModifier);
    CQuintalexDoc* second = Doc();
    ASSERT_NE(first, second);
    Keys("cd");
    EXPECT_EQ(CountPixels(second, Blue), 0);

    Run(32916);
    EXPECT_EQ(AppProfile().GetInt("QXSetting", "SBound", -1), 1);
    EXPECT_EQ(app_->GetSettings().SBound, 1);
    EXPECT_GT(CountPixels(second, Blue), 0);
    // The command redraws the active document; the other one picks up the shared switch when it is
    // refreshed.
    first->OnRefresh();  // its next render
    EXPECT_GT(CountPixels(first, Blue), 0);
    // The check mark is set by an update pass, not by the command itself.
    app_->Router().UpdateActions();
    EXPECT_TRUE(app_->Router().Action(32916)->isChecked());

    Run(32916);
    EXPECT_EQ(AppProfile().GetInt("QXSetting", "SBound", -1), 0);
    first->OnRefresh();
    EXPECT_EQ(CountPixels(first, Blue), 0);
    EXPECT_EQ(CountPixels(second, Blue), 0);
}

TEST_F(ViewElementTest, EitherMasterBaselineSwitchDrawsTheBaseline) {
    Start();
    Keys("ab");
    Run(32966);
    // The second switch is turned on inside the lambda, so the count is taken with both on.
    const int both = [&] {
        Run(32951);
        return CountPixels(Doc(), Red);
    }();
    EXPECT_GT(both, 0);
    Run(32966);  // "SMBaseLine" off, "SInsBaseLine" still on
    EXPECT_EQ(AppProfile().GetInt("QXSetting", "SMBaseLine", -1), 0);
    // An equal count shows that the two switches share one baseline: neither adds pixels of its
    // own, and one of them is enough to keep it.
    EXPECT_EQ(CountPixels(Doc(), Red), both);
    Run(32951);
    EXPECT_EQ(AppProfile().GetInt("QXSetting", "SInsBaseLine", -1), 0);
    EXPECT_EQ(CountPixels(Doc(), Red), 0);
}

TEST_F(ViewElementTest, GreyDisplayAndTheSwitchesKeptInTheProfile) {
    Start();
    RunHandler(32952);  // the menu keeps the item disabled
    EXPECT_EQ(AppProfile().GetInt("QXSetting", "SColorInGray", -1), 0);
    EXPECT_FALSE(IsGrayMode());
    RunHandler(32952);
    EXPECT_TRUE(IsGrayMode());
    const struct {
        uint32_t id;
        const char* key;
    } rows[] = {{32917, "SBaseLine"},     {32945, "SCenterLine"},   {32967, "SMCenterLine"},
                {32965, "SNestingLevel"}, {32958, "SNudgedParts"}};
    for (const auto& r : rows) {
        // Each key starts at 0, so the first run writes 1 and the second 0. The default of -1
        // would reveal a key that was never written.
        Run(r.id);
        EXPECT_EQ(AppProfile().GetInt("QXSetting", r.key, -1), 1) << r.key;
        Run(r.id);
        EXPECT_EQ(AppProfile().GetInt("QXSetting", r.key, -1), 0) << r.key;
    }
    // A later start reads what was written.
    AppProfile().WriteInt("QXSetting", "SNestingLevel", 1);
    // The value was written to the profile alone, so only a start that reads the profile can bring
    // it into the settings and the draw options.
    app_.reset();
    Start();
    EXPECT_EQ(DrawViewOptions::Shared().SNestingLevel, 1);
    EXPECT_EQ(app_->GetSettings().SNestingLevel, 1);
}

TEST_F(ViewElementTest, EmptySlotsAndTheWidthGuideBelongToOneDocument) {
    Start();
    CQuintalexDoc* first = Doc();
    Key(Qt::Key_N, Qt::ControlModifier);
    CQuintalexDoc* second = Doc();
    // The flag sits in each engine, unlike the bounds switch, so the first document keeps its 1
    // while the active one goes to 0.
    Run(32911);
    EXPECT_EQ(second->Engine()->showEmptySlots, 0);
    EXPECT_EQ(first->Engine()->showEmptySlots, 1);
    Run(32911);
    EXPECT_EQ(second->Engine()->showEmptySlots, 1);
    RunHandler(32959);
    EXPECT_EQ(second->Engine()->showMaxWidth, 1u);
    EXPECT_EQ(first->Engine()->showMaxWidth, 0u);
    RunHandler(32959);
    EXPECT_EQ(second->Engine()->showMaxWidth, 0u);
}

TEST_F(ViewElementTest, TheCaretSwitchHidesTheCaretAndBlinkingShowsNone) {
    Start();
    Keys("ab");
    ceqn_editor* e = E();
    ASSERT_EQ(e->caretPainted, 1);
    RunHandler(32877);
    EXPECT_EQ(GetCaretBlinkFlag(), 0u);
    // One tick could fall in the hidden half of a blink; several in a row show that the caret does
    // not come back.
    for (int tick = 0; tick < 4; ++tick) {
        clock_.Advance(1000);
        auto dc = View()->GetEquationDC();
        View()->Draw().BlinkCaret(dc->get());
        EXPECT_EQ(e->caretPainted, 0) << tick;
    }
    RunHandler(32877);
    EXPECT_EQ(GetCaretBlinkFlag(), 1u);
    // The caret is back at once, with no tick in between.
    EXPECT_EQ(e->caretPainted, 1);
}

// ---- Zoom ----

TEST_F(ViewElementTest, ZoomStepsAndFixedZoomsThroughTheMenuAndTheZoomBox) {
    Start();
    Keys("x+1");
    // Each row is start, command, result. 32949 adds 1, so 250 gives 251, but 400 stays at 400.
    // 32946 takes 300 to 200, yet 150 only to 100 and not to 50. The last four rows are fixed
    // zooms, which ignore the start value.
    const struct {
        uint32_t start;
        uint32_t id;
        uint32_t expected;
    } cases[] = {{150, 32946, 100}, {350, 32947, 400}, {400, 32949, 400}, {395, 32948, 400}, {250, 32949, 251},
                 {300, 32946, 200}, {300, 32849, 200}, {300, 32847, 100}, {100, 32848, 150}, {100, 32851, 400}};
    for (const auto& c : cases) {
        E()->DoViewRate(c.start);
        RunHandler(c.id);
        EXPECT_EQ(E()->zoom, c.expected) << c.id << " at " << c.start;
        EXPECT_EQ(E()->paintedZoom, c.expected) << c.id;
        EXPECT_EQ(ZoomText(), std::to_string(c.expected) + "%") << c.id;
    }
    // Through the View menu: "&200%" and the box shows it.
    E()->DoViewRate(300);
    Run(32849);
    EXPECT_EQ(E()->zoom, 200u);
    EXPECT_EQ(ZoomText(), "200%");
    EXPECT_EQ(AppProfile().GetInt("QXSetting", "Zoom", -1), -1) << "the zoom commands store no zoom";
    // The fixed entries of the zoom box run the same commands.
    QComboBox* box = Frame()->ZoomBox();
    // Looked up by text, so the test does not depend on the order of the box's entries.
    const int at = box->findText(QStringLiteral("150%"));
    ASSERT_GE(at, 0);
    const uint32_t renders = View()->Renders();
    Frame()->OnZoomSelected(at);
    EXPECT_EQ(E()->zoom, 150u);
    EXPECT_EQ(View()->Renders(), renders + 2) << "the zoom command's render and the refresh";
}

// ---- Element commands ----

TEST_F(ViewElementTest, FenceAlignmentCyclesAndHeightSteps) {
    Start();
    Show("\\B{\\T(0,2){\\B{\\C(a)\\C(+)\\C(b)}\\V(3)\\V(4)}}");
    ceq* fence = CaretInFirstTemplate();
    const uint32_t start = Align(fence)->mode;
    const uint32_t steps = UndoSteps();
    // The mode wraps after 5: from a start of 4 the six runs would give 5, 0, 1, 2, 3 and 4 again.
    // Each run adds one undo step.
    for (int i = 1; i <= 6; ++i) {
        Run(32918);
        EXPECT_EQ(Align(fence)->mode, (start + static_cast<uint32_t>(i)) % 6) << i;
        EXPECT_EQ(UndoSteps(), steps + static_cast<uint32_t>(i));
    }
    EXPECT_EQ(Align(fence)->mode, start);

    // Set directly, so no undo step is added and the steps below count from a known 3.
    Align(fence)->value = 3;
    const std::string before = QxfOf(Doc());
    Run(32971);
    EXPECT_EQ(Align(fence)->value, 4);
    EXPECT_NE(QxfOf(Doc()), before);
    Run(32972);
    EXPECT_EQ(Align(fence)->value, 3);
    Run(32971);
    // The value is 4 again at this point, so a result of 0 tells a reset from a step down, which
    // would give 3.
    Run(32973);
    EXPECT_EQ(Align(fence)->value, 0);
    // With a selection only the height steps act.
    PlaceCaret(fence->firstChild, fence->firstChild->firstChild->next);
    Key(Qt::Key_Left, Qt::ShiftModifier);
    ASSERT_EQ(E()->hasSelection, 1);
    const uint32_t mode = Align(fence)->mode;
    RunHandler(32918);
    EXPECT_EQ(Align(fence)->mode, mode);
    RunHandler(32971);
    EXPECT_EQ(Align(fence)->value, 1);
    E()->actionManager.Undo();
    EXPECT_EQ(Align(fence)->value, 0) << "one undo step";
}

TEST_F(ViewElementTest, TemplateScriptAndOperatorAlignmentsStep) {
    Start();
    Show("\\B{\\T(6){\\B{\\C(x)}\\B{\\C(y)}\\V(23)}}");
    ceq* root = CaretInFirstTemplate();
    for (uint32_t expected : {1u, 2u, 0u}) {
        Run(32919);
        EXPECT_EQ(Align(root)->align, expected);
    }
    // An out-of-range value restarts at 0. Plain wrapping would give (7 + 1) % 3 = 2.
    Align(root)->align = 7;
    Run(32919);
    EXPECT_EQ(Align(root)->align, 0u);

    Show("\\B{\\T(30){\\B{\\C(f)}\\I(0,2)}}");
    ceq* op = CaretInFirstTemplate();
    // This alignment has just two states, so two runs lead back to 1.
    Align(op)->align = 1;
    Run(32978);
    EXPECT_EQ(Align(op)->align, 0u);
    Run(32978);
    EXPECT_EQ(Align(op)->align, 1u);

    Show("\\B{\\C(a)\\T(17){\\B{\\C(b)}}}");
    ceq* script = CaretInFirstTemplate();
    Align(script)->mode = 1;
    Align(script)->value = 3;
    // From mode 1 the cycle runs through all six modes and back to 1, one undo step at a time.
    for (uint32_t expected : {2u, 3u, 4u, 5u, 0u, 1u}) {
        const uint32_t steps = UndoSteps();
        Run(32976);
        EXPECT_EQ(Align(script)->mode, expected);
        EXPECT_EQ(Align(script)->value, 3) << "the second value is kept";
        EXPECT_EQ(UndoSteps(), steps + 1);
    }
    // Here an out-of-range mode counts as 0 and steps to 1, whereas the template alignment above
    // falls back to 0 itself.
    Align(script)->mode = 7;
    Run(32976);
    EXPECT_EQ(Align(script)->mode, 1u);
}

TEST_F(ViewElementTest, UserAndExtraStylesAndSizesOverASelection) {
    Start();
    const struct {
        uint32_t id;
        uint32_t style;
    } styles[] = {{32960, 8}, {32961, 9}, {32985, 33}, {32986, 34}, {32987, 35}, {32988, 36}, {32989, 37}};
    for (const auto& s : styles) {
        // Loaded anew for each row, so a style left by the previous row cannot satisfy the check.
        Show("\\B{\\C(AB)}");
        E()->SelectAll();
        Run(s.id);
        // The current format is cached; marking it stale makes the update read it from the
        // selection again.
        E()->formatStale = 1;
        E()->UpdateCurrentFormat();
        EXPECT_EQ(E()->currentFormat.styleIndex, s.style) << s.id;
        EXPECT_TRUE(Doc()->IsModified()) << s.id;
    }
    const struct {
        uint32_t id;
        uint32_t size;
    } sizes[] = {{32962, 5}, {32963, 6}, {32964, 7}, {32784, 0}};
    Show("\\B{\\C(ab)}");
    // The rows share one content, so each size replaces the one before. Size 0 comes last because
    // there it has to undo a 7 and cannot pass by doing nothing.
    for (const auto& s : sizes) {
        E()->SelectAll();
        Run(s.id);
        E()->formatStale = 1;
        E()->UpdateCurrentFormat();
        EXPECT_EQ(E()->currentFormat.sizeIndex, s.size) << s.id;
    }
    const uint32_t steps = UndoSteps();
    const std::string before = QxfOf(Doc());
    RunHandler(32990);  // the Style menu's rules keep it disabled
    // The beep list is not cleared in this test, so a single entry also means that none of the
    // commands above beeped.
    EXPECT_EQ(sink_.beeps, (std::vector<uint32_t>{kBeepStop}));
    EXPECT_EQ(UndoSteps(), steps);
    EXPECT_EQ(QxfOf(Doc()), before);
}

TEST_F(ViewElementTest, RulesBetweenLines) {
    Start();
    for (const bool right : {false, true}) {
        Show(right ? "\\M(2,0){\\B{\\C(a)}\\B{\\C(b)}}" : "\\M(0,0){\\B{\\C(a)}\\B{\\C(b)}}");
        ceq* first = E()->GetRoot()->firstChild;
        PlaceCaret(first, first->firstChild);
        // The rule's width follows the first argument of \M: 0 gives the block rule, 2 the line
        // rule.
        const uint32_t rule = right ? ceq::kFlagRuleUnderLine : ceq::kFlagRuleUnderBlock;
        Run(33101);  // no line above the first
        // The mask covers bits 20 and 21, so a rule of the wrong width would show up as well.
        EXPECT_EQ(first->flags & 0x300000, 0u);
        const uint32_t steps = UndoSteps();
        Run(33104);
        EXPECT_EQ(first->flags & 0x300000, rule) << right;
        EXPECT_EQ(UndoSteps(), steps + 1);
        // The command is a toggle: a second run takes the rule away, as an undo step of its own.
        Run(33104);
        EXPECT_EQ(first->flags & 0x300000, 0u) << right;
        EXPECT_EQ(UndoSteps(), steps + 2);
    }
    // From the second line: the rule above hangs under the first, the fixed widths set theirs.
    ceq* first = E()->GetRoot()->firstChild;
    // The loop's last content, the one with \M(2,0), is still loaded, so the width chosen by
    // alignment would be the line rule.
    ceq* second = first->next;
    PlaceCaret(second, second->firstChild);
    Run(33102);
    EXPECT_EQ(first->flags & 0x300000, ceq::kFlagRuleUnderLine);
    Run(33103);
    EXPECT_EQ(first->flags & 0x300000, ceq::kFlagRuleUnderBlock);
    // The rule now has the block width, not the one this command would draw here. It is still
    // removed, so the toggle clears an existing rule of either width.
    Run(33101);
    EXPECT_EQ(first->flags & 0x300000, 0u);
    Run(33106);  // no line below the last
    EXPECT_EQ(second->flags & 0x300000, 0u);
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace apptest
