// Caret movement through the engine's caret commands: entering and leaving templates and matrices, vertical moves
// by the goal column, Home in a slot, Tab and BackTab through slots and cells, the "Western" entry, Shift
// extension, collapse, Select All, the ordered selection and scrolling by a step.
#include "editing/editing_fixture.h"
#include "editing/caction_caret.h"
#include "editing/tree_walk.h"

namespace editing_test {
namespace QX_TEST_FILE {
namespace {

using CaretTest = EngineTest;

// A caret place written as "box path : element index" for readable failures: the path lists child indexes from
// the root; the element index is that of the caret element (-1 at the box start).
std::string Where(const ceqn_editor& e) {
    // Climbs from the caret's box and puts each index in front. The root has no parent and adds
    // nothing, so "/1/0:1" reads as child 1 of the root, its child 0, caret after element 1.
    std::string path;
    for (const ceq* n = e.currentBox; n != nullptr && n->parent != nullptr; n = n->parent) {
        path = "/" + std::to_string(ceq_walk::IndexInParent(n)) + path;
    }
    const int element = e.caretElement != nullptr ? static_cast<int>(ceq_walk::IndexInParent(e.caretElement)) : -1;
    return (path.empty() ? "root" : path) + ":" + std::to_string(element);
}

// One row of the movement table: the command is a pointer to a member function, so a single loop
// can run every kind of move.
struct move_case {
    const char* name;
    const char* content;
    std::string start;  // as Where writes it
    bool (ceqn_editor::*command)();
    std::string expected;
};

// Puts the caret at a place written as Where writes it.
void PlaceAt(EngineTest& t, ceqn_editor& e, const std::string& where) {
    // Splits at the last colon: the box path on the left, the element index on the right.
    const size_t colon = where.rfind(':');
    ceq* box = e.GetRoot();
    const std::string path = where.substr(0, colon);
    if (path != "root") {
        // Starts at 1 to skip the leading slash. For "/1/0" the parts are 1 and 0, each picking a
        // child of the box found so far.
        size_t at = 1;
        while (at <= path.size()) {
            const size_t slash = path.find('/', at);
            const std::string part = path.substr(at, slash == std::string::npos ? std::string::npos : slash - at);
            box = qxtest::Child(box, std::stoi(part));
            if (slash == std::string::npos) {
                break;
            }
            at = slash + 1;
        }
    }
    const int element = std::stoi(where.substr(colon + 1));
    // A negative index is the box start, which the editor stores as a null caret element.
    ceq* el = element < 0 ? nullptr : qxtest::Child(box, element);
    e.DropSelection();
    e.currentBox = box;
    e.caretElement = el;
    // The caret fields were written directly, so what depends on them has to be refreshed by hand:
    // format, caret rectangle and goal column. Without the last, a vertical move would aim at an
    // old column.
    e.formatStale = 1;
    e.UpdateCurrentFormat();
    e.UpdateCaretRect();
    e.UpdateGoalColumn();
    (void)t;
}

// Root children are x at 0, the fraction at 1 and y at 2. Inside the fraction, ab is slot 0 and cd
// is slot 1.
constexpr const char* kFraction = "\\B{\\C(x)\\T(6){\\B{\\C(ab)}\\B{\\C(cd)}\\V(23)}\\C(y)}";
// The matrix is root child 1 and its children are columns, so "/1/0/1" is column 0, row 1, the
// cell holding b.
constexpr const char* kMatrix =
    "\\B{\\C(x)\\T(47,2,2,0,1){\\R(1,0){\\B{\\C(a)}\\B{\\C(b)}}\\R(1,0){\\B{\\C(c)}\\B{\\C(d)}}}\\C(y)}";
// The matrix is the root's one child, so leaving it forward gives "root:0" and backward "root:-1".
constexpr const char* kEmptyMatrix = "\\B{\\T(47,2,2,0,1){\\R(1,0){\\B{}\\B{}}\\R(1,0){\\B{}\\B{}}}}";

TEST_F(CaretTest, MovesThroughTemplatesMatricesAndBoxes) {
    // Expected places follow the caret rule that an index names the element before it. Right from
    // "/1/1:1", after d, finds no more slots and lands at "root:1", just after the fraction.
    const move_case cases[] = {
        {"Right at the end of the last slot leaves the fraction", kFraction, "/1/1:1", &ceqn_editor::MoveRight,
         "root:1"},
        {"Left at the start of a slot leaves the fraction", kFraction, "/1/0:-1", &ceqn_editor::MoveLeft,
         "root:0"},
        {"Right into a matrix: top cell of the first column", kMatrix, "root:0", &ceqn_editor::MoveRight,
         "/1/0/0:-1"},
        {"Left into a matrix: end of the top cell of the last column", kMatrix, "root:1", &ceqn_editor::MoveLeft,
         "/1/1/0:0"},
        {"Right at the end of a cell: same row, next column", kMatrix, "/1/0/1:0", &ceqn_editor::MoveRight,
         "/1/1/1:-1"},
        {"Right at the end of the last column leaves the matrix", kMatrix, "/1/1/0:0", &ceqn_editor::MoveRight,
         "root:1"},
        {"Left at the start of a cell: same row, previous column", kMatrix, "/1/1/1:-1", &ceqn_editor::MoveLeft,
         "/1/0/1:0"},
        {"Down in a column: the cell below", kMatrix, "/1/0/0:0", &ceqn_editor::MoveDown, "/1/0/1:0"},
        {"Up in the top cell leaves the matrix", kMatrix, "/1/0/0:0", &ceqn_editor::MoveUp, "root:0"},
        {"Home in a numerator stops at its start", kFraction, "/1/0:1", &ceqn_editor::MoveHome, "/1/0:-1"},
        {"End in a numerator stops at its end", kFraction, "/1/0:-1", &ceqn_editor::MoveEnd, "/1/0:1"},
        {"Top from a slot: start of the equation", kFraction, "/1/1:0", &ceqn_editor::MoveTop, "root:-1"},
        {"Bottom from a slot: end of the equation", kFraction, "/1/0:0", &ceqn_editor::MoveBottom, "root:2"},
        {"Tab at the end of the top box goes to its start", "\\B{\\C(abc)}", "root:2", &ceqn_editor::Tab,
         "root:-1"},
        {"BackTab at the start of the top box goes to its end", "\\B{\\C(abc)}", "root:-1",
         &ceqn_editor::BackTab, "root:2"},
        {"Tab before b in a, b, c goes to the end", "\\B{\\C(abc)}", "root:0", &ceqn_editor::Tab, "root:2"},
        {"Tab before c goes to the end as well", "\\B{\\C(abc)}", "root:1", &ceqn_editor::Tab, "root:2"},
        {"Tab in a filled cell from its start goes to its end", kMatrix, "/1/0/0:-1", &ceqn_editor::Tab,
         "/1/0/0:0"},
        {"Up on the first line of a multi-line top box does nothing", "\\M(1,0){\\B{\\C(ab)}\\B{\\C(cd)}}",
         "/0:0", &ceqn_editor::MoveUp, "/0:0"},
        {"Down on its last line does nothing", "\\M(1,0){\\B{\\C(ab)}\\B{\\C(cd)}}", "/1:0",
         &ceqn_editor::MoveDown, "/1:0"},
        {"Right at the end of a line: start of the next", "\\M(1,0){\\B{\\C(ab)}\\B{\\C(cd)}}", "/0:1",
         &ceqn_editor::MoveRight, "/1:-1"},
    };
    for (const move_case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.content);
        PlaceAt(*this, *e, c.start);
        // Confirms that the start was reached, so a wrong path in the table is not mistaken for a
        // failed move.
        ASSERT_EQ(Where(*e), c.start);
        // True is expected even where the caret stays put, as for Up on the first line.
        EXPECT_TRUE((e.get()->*c.command)());
        EXPECT_EQ(Where(*e), c.expected);
        EXPECT_EQ(Invariants(), "");
    }
}

TEST_F(CaretTest, TabWalksAMatrixByColumnsAndBackTabInReverse) {
    Load(kEmptyMatrix);
    PlaceAt(*this, *e, "root:-1");
    // Down the first column, then down the second, then out. An empty cell is a single stop, since
    // its start and end coincide.
    const std::vector<std::string> forward = {"/0/0/0:-1", "/0/0/1:-1", "/0/1/0:-1", "/0/1/1:-1", "root:0"};
    for (const std::string& stop : forward) {
        ASSERT_TRUE(e->Tab());
        EXPECT_EQ(Where(*e), stop);
    }
    EXPECT_EQ(e->lastNavKind, 1);
    // Begins where the forward walk ended, behind the matrix, and takes the same cells in reverse.
    const std::vector<std::string> backward = {"/0/1/1:-1", "/0/1/0:-1", "/0/0/1:-1", "/0/0/0:-1", "root:-1"};
    for (const std::string& stop : backward) {
        ASSERT_TRUE(e->BackTab());
        EXPECT_EQ(Where(*e), stop);
    }
    EXPECT_EQ(e->lastNavKind, 2);
}

TEST_F(CaretTest, TheWesternSettingPicksTheSlotAFractionIsEnteredAt) {
    for (int western : {0, 1}) {
        SCOPED_TRACE(western);
        // Written before the moves, because the setting decides which slot they enter.
        AppProfile().WriteInt("QXSetting", "Western", western);
        Load(kFraction);
        PlaceAt(*this, *e, "root:0");
        ASSERT_TRUE(e->MoveRight());
        EXPECT_EQ(Where(*e), western == 0 ? "/1/0:-1" : "/1/1:-1");
        // Tab under "Western" 1 visits the second slot, then the first, then leaves.
        PlaceAt(*this, *e, "root:0");
        e->Tab();
        EXPECT_EQ(Where(*e), western == 0 ? "/1/0:-1" : "/1/1:-1");
        // From the start of a filled slot, Tab first goes to its end; it takes the third Tab to
        // reach the other slot.
        e->Tab();
        EXPECT_EQ(Where(*e), western == 0 ? "/1/0:1" : "/1/1:1");
        e->Tab();
        EXPECT_EQ(Where(*e), western == 0 ? "/1/1:-1" : "/1/0:-1");
    }
    // Removes the value so that it does not steer fraction entry afterwards.
    AppProfile().DeleteKey("QXSetting", "Western");
}

TEST_F(CaretTest, DownAndUpKeepTheGoalColumnOverAShortLine) {
    Load("\\M(1,0){\\B{\\C(abcdefghi)}\\B{\\C(ab)}\\B{\\C(abcdefghi)}}");
    // Index 6 is after g. The second line has two letters, so the caret stops at its end, index 1,
    // yet the kept column brings it back to index 6 on the third line.
    PlaceAt(*this, *e, "/0:6");
    const int32_t goal = e->goalX;
    ASSERT_TRUE(e->MoveDown());
    EXPECT_EQ(Where(*e), "/1:1");
    ASSERT_TRUE(e->MoveDown());
    EXPECT_EQ(Where(*e), "/2:6");
    ASSERT_TRUE(e->MoveUp());
    ASSERT_TRUE(e->MoveUp());
    EXPECT_EQ(Where(*e), "/0:6");
    EXPECT_EQ(e->goalX, goal);
    // Any other move takes the column from the caret again.
    ASSERT_TRUE(e->MoveLeft());
    // One letter to the left, the column is taken from the caret again and so must be smaller.
    EXPECT_LT(e->goalX, goal);
}

TEST_F(CaretTest, ShiftLeftAtASlotStartSelectsTheTemplateAndShiftRightAtItsEndNothing) {
    Load(kFraction);
    ceq* fraction = Child(e->GetRoot(), 1);
    // Plays the part of a Shift key press: flags on, anchor set, move, normalise, flags off. The
    // flags must be cleared at the end, or the later plain MoveLeft would extend the selection
    // instead of collapsing it.
    auto shifted = [this](bool (ceqn_editor::*command)()) {
        e->extendingSelection = e->shiftNavigation = 1;
        // The anchor is taken from the caret just when a selection begins; a second press keeps
        // it, so the selection grows.
        if (e->hasSelection == 0) {
            e->anchorBox = e->currentBox;
            e->anchorElement = e->caretElement;
        }
        (e.get()->*command)();
        e->NormalizeSelection();
        e->extendingSelection = e->shiftNavigation = 0;
    };
    PlaceAt(*this, *e, "/1/0:-1");
    e->anchorBox = nullptr;
    // The move leaves the slot while the anchor stays inside it. Normalising lifts both ends to
    // the root, and the selection becomes the whole fraction, from after x to after the fraction.
    shifted(&ceqn_editor::MoveLeft);
    ASSERT_EQ(e->hasSelection, 1);
    ceqn_position p;
    ASSERT_TRUE(e->GetOrderedSelection(p));
    EXPECT_EQ(p, (ceqn_position{e->GetRoot(), e->GetRoot(), fraction->previous, fraction}));
    // A further Shift+Left grows by the whole x.
    shifted(&ceqn_editor::MoveLeft);
    ASSERT_TRUE(e->GetOrderedSelection(p));
    // A null start element is the start of the root, so x is now included.
    EXPECT_EQ(p, (ceqn_position{e->GetRoot(), e->GetRoot(), nullptr, fraction}));
    // Left without Shift collapses to the start.
    ASSERT_TRUE(e->MoveLeft());
    EXPECT_EQ(e->hasSelection, 0);
    EXPECT_EQ(Where(*e), "root:-1");
    EXPECT_EQ(Invariants(), "");

    // At the end of the last slot, Shift and Right leave no selection, and the anchor is back to
    // null.
    PlaceAt(*this, *e, "/1/1:1");
    e->anchorBox = nullptr;
    shifted(&ceqn_editor::MoveRight);
    EXPECT_EQ(e->hasSelection, 0);
    EXPECT_EQ(e->anchorBox, nullptr);
}

TEST_F(CaretTest, CollapseOrdersByPlaceNotByEdgesAroundANegativeSpace) {
    // The negative space's right edge lies left of a's: the ends are still a, then the space.
    Load("\\B{\\C(a)\\SP(35)\\C(b)}");
    ceq* root = e->GetRoot();
    ceq* a = Child(root, 0);
    ceq* space = Child(root, 1);
    // Guards the premise: if the layout put the space's edge further right, ordering by edges
    // would pass as well and the test would prove nothing.
    ASSERT_LT(space->box.right, a->box.right);
    for (bool reversed : {false, true}) {
        SCOPED_TRACE(reversed);
        // The conditional is used as a statement, to call Select with the ends in either order.
        reversed ? Select(root, space, root, a) : Select(root, a, root, space);
        ASSERT_TRUE(e->MoveLeft());
        EXPECT_EQ(e->caretElement, a);
        // MoveLeft has collapsed the selection, so it is made again before the move to the right.
        reversed ? Select(root, space, root, a) : Select(root, a, root, space);
        ASSERT_TRUE(e->MoveRight());
        EXPECT_EQ(e->caretElement, space);
        EXPECT_EQ(Invariants(), "");
    }
}

TEST_F(CaretTest, TabAndUpCollapseASelectionToItsEndAndStart) {
    Load("\\B{\\C(abcd)}");
    ceq* root = e->GetRoot();
    // Given backwards, from after c to after a. Tab goes to the later end, index 2, and Up to the
    // earlier one, index 0, with no further step from there.
    Select(root, Child(root, 2), root, Child(root, 0));
    ASSERT_TRUE(e->Tab());
    EXPECT_EQ(Where(*e), "root:2");
    Select(root, Child(root, 2), root, Child(root, 0));
    ASSERT_TRUE(e->MoveUp());
    EXPECT_EQ(Where(*e), "root:0");
}

TEST_F(CaretTest, SelectAllTakesTheWholeEquationAndRefusesAnEmptyOne) {
    Load("\\B{}");
    EXPECT_FALSE(e->SelectAll());
    EXPECT_EQ(e->hasSelection, 0);
    Load("\\M(1,0){\\B{\\C(ab)}\\B{\\C(cd)}}");
    // Set by hand to show that selecting everything closes an open merge.
    e->actionManager.mergeOpen = 1;
    ASSERT_TRUE(e->SelectAll());
    EXPECT_EQ(e->actionManager.mergeOpen, 0);
    ceqn_position p;
    ASSERT_TRUE(e->GetOrderedSelection(p));
    ceq* first = Child(e->GetRoot(), 0);
    ceq* last = Child(e->GetRoot(), 1);
    // The ends lie in the first and last line, not in the root: from the start of ab to after d.
    EXPECT_EQ(p, (ceqn_position{first, last, nullptr, Child(last, 1)}));
    ASSERT_TRUE(e->MoveRight());
    EXPECT_EQ(Where(*e), "/1:1");
}

TEST_F(CaretTest, OrderedSelectionIsTheSameWhicheverEndCameFirst) {
    Load("\\M(1,0){\\B{\\C(abc)}\\B{\\C(de)}}");
    ceq* l0 = Child(e->GetRoot(), 0);
    ceq* l1 = Child(e->GetRoot(), 1);
    ceqn_position a;
    ceqn_position b;
    Select(l0, Child(l0, 0), l1, Child(l1, 1));
    ASSERT_TRUE(e->GetOrderedSelection(a));
    Select(l1, Child(l1, 1), l0, Child(l0, 0));
    ASSERT_TRUE(e->GetOrderedSelection(b));
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, (ceqn_position{l0, l1, Child(l0, 0), Child(l1, 1)}));
    // One box: only the from element set, and both elements null (the whole box).
    Select(l0, Child(l0, 1), l0, nullptr);
    ASSERT_TRUE(e->GetOrderedSelection(a));
    EXPECT_EQ(a, (ceqn_position{l0, l0, nullptr, Child(l0, 1)}));
    Select(l0, nullptr, l0, nullptr);
    ASSERT_TRUE(e->GetOrderedSelection(a));
    // With both elements null the end becomes the last child, c, so the whole line is covered.
    EXPECT_EQ(a, (ceqn_position{l0, l0, nullptr, Child(l0, 2)}));
    e->DropSelection();
    EXPECT_FALSE(e->GetOrderedSelection(a));
}

TEST_F(CaretTest, ScrollingByAStepStaysWithinTheContent) {
    Load("\\B{\\C(abcdefghij)}");
    const int32_t right = e->GetRoot()->box.right;
    // Content 2 pixels narrower than the window: the origin stays at 0 both ways.
    e->viewRect.Set(0, 0, right + 2, 10000);
    e->scrollOrigin = {0, 0};
    e->ScrollBy(5, 5);
    EXPECT_EQ(e->scrollOrigin, (mypoint{0, 0}));
    // Now 7 units of content do not fit. The first step gives 5; the second would give 10 and is
    // cut to 7.
    e->viewRect.Set(0, 0, right - 7, 10000);
    e->ScrollBy(5, 0);
    EXPECT_EQ(e->scrollOrigin.x, 5);
    e->ScrollBy(5, 0);
    EXPECT_EQ(e->scrollOrigin.x, 7);  // the far edge
    e->ScrollBy(-20, -20);
    EXPECT_EQ(e->scrollOrigin, (mypoint{0, 0}));
}

TEST_F(CaretTest, ACaretCommandRunsOnceAndIsNeverRecorded) {
    Load("\\B{\\C(ab)}");
    caction_left left(e.get());
    EXPECT_FALSE(left.undoable);
    EXPECT_EQ(left.typeId, ceqn_action::kLeft);
    EXPECT_TRUE(left.Do());
    // The same object refuses a second run, and it has no Undo either.
    EXPECT_FALSE(left.Do());
    EXPECT_FALSE(left.Undo());
    EXPECT_FALSE(e->actionManager.CanUndo());
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace editing_test
