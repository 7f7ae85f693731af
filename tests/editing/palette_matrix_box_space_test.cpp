// The matrix, box, space, strut and mark groups beyond what the item table checks: the shapes of the matrices, the
// matrix and frame-corner dialogs with their presets, the frame change that records itself, the widths-of-spaces
// item, and the spaced hyphen taken back and put in again as one step.
#include <optional>
#include <string>
#include <vector>

#include "editing/caction_template.h"
#include "editing/editing_fixture.h"
#include "editing/palette/palette_dialogs.h"
#include "editing/palette/palette_groups.h"
#include "model/ceq.h"
#include "model/info.h"

namespace editing_test {
namespace QX_TEST_FILE {
namespace {

using namespace palette;

// A dialog service that answers from the test and remembers what it was shown.
class ScriptedDialogs final : public palette_dialog_service {
public:
    std::optional<ctempl_matrix::spec> RunMatrixDialog(ceqn_editor&, uint32_t rows, uint32_t columns) override {
        shown.push_back({rows, columns});
        return matrix;
    }
    std::optional<frame_corner_choice> RunFrameCornerDialog(ceqn_editor&, uint32_t preset, bool found) override {
        presets.push_back({preset, found});
        return frame;
    }
    bool ChangeFrameType(ceqn_editor& engine, uint32_t style) override {
        frameChanges.push_back(style);
        // What the frame command does to the tree, without a history entry of its own here.
        ceq* box = ceq::FindTemplateOfSubtype(engine.caretElement != nullptr ? engine.caretElement
                                                                             : engine.currentBox,
                                              57);
        static_cast<cinfo_boxstyle*>(ceq::GetInfo(box->firstChild->next))->style = style;
        return true;
    }
    void OpenSpacingSheet() override { ++spacingSheets; }

    std::optional<ctempl_matrix::spec> matrix;
    std::optional<frame_corner_choice> frame;
    std::vector<std::pair<uint32_t, uint32_t>> shown;   // rows, columns
    std::vector<std::pair<uint32_t, bool>> presets;     // style, framed box found
    std::vector<uint32_t> frameChanges;
    int spacingSheets = 0;
};

class PaletteGroupTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SetPaletteDialogs(&dialogs_);
    }
    void TearDown() override {
        SetPaletteDialogs(nullptr);
        EngineTest::TearDown();
    }
    // The rows of each column of the matrix node.
    static std::vector<uint32_t> ColumnHeights(ceq* matrix) {
        std::vector<uint32_t> heights;
        for (ceq* column = matrix->firstChild; column != nullptr; column = column->next) {
            heights.push_back(ceq::CountSiblings(column->firstChild));
        }
        return heights;
    }
    static uint32_t FrameStyle(ceq* box) {
        ceq_info* info = ceq::GetInfo(box->firstChild->next);
        EXPECT_TRUE(info != nullptr && info->IsKindOf(cinfo_boxstyle::kClassName));
        return static_cast<cinfo_boxstyle*>(info)->style;
    }

    ScriptedDialogs dialogs_;
};

TEST_F(PaletteGroupTest, MatrixItemsTakeRowsThenColumnsAndPutTheCaretInTheFirstCell) {
    const struct {
        uint32_t item;
        std::vector<uint32_t> columns;  // cells per column
    } cases[] = {{0, {2}}, {1, {1, 1}}, {4, {1, 1, 1}}, {6, {4}}, {7, {1, 1, 1, 1}}, {8, {4, 4, 4, 4}}};
    for (const auto& c : cases) {
        SCOPED_TRACE("item " + std::to_string(c.item));
        Load("\\B{}");
        ASSERT_TRUE(e->InsertTemplate(kMatrixGroup, c.item));
        ceq* matrix = Child(e->GetRoot(), 0);
        ASSERT_EQ(matrix->subtype, 47u);
        EXPECT_EQ(ColumnHeights(matrix), c.columns);
        EXPECT_EQ(e->currentBox, matrix->firstChild->firstChild);
        EXPECT_EQ(Invariants(), "");
    }
    EXPECT_TRUE(dialogs_.shown.empty());
}

TEST_F(PaletteGroupTest, MatrixDialogItemsShowTheirShapeAndInsertWhatOkGives) {
    Load("\\B{}");
    const std::string before = Qxf();
    for (uint32_t item : {9u, 10u, 11u}) {
        EXPECT_FALSE(e->InsertTemplate(kMatrixGroup, item));  // cancelled
    }
    using shape = std::pair<uint32_t, uint32_t>;
    EXPECT_EQ(dialogs_.shown, (std::vector<shape>{{4, 1}, {1, 4}, {4, 4}}));
    EXPECT_DOC_EQ(Qxf(), before);
    EXPECT_FALSE(e->actionManager.CanUndo());

    ctempl_matrix::spec chosen;
    chosen.rows = 2;
    chosen.columns = 3;
    chosen.hlines[0] = {1, 0, 2};  // a line below the first row
    dialogs_.matrix = chosen;
    ASSERT_TRUE(e->InsertTemplate(kMatrixGroup, 10));
    EXPECT_EQ(dialogs_.shown.back(), (shape{1, 4}));
    ceq* matrix = Child(e->GetRoot(), 0);
    EXPECT_EQ(ColumnHeights(matrix), (std::vector<uint32_t>{2, 2, 2}));
    EXPECT_EQ(e->actionManager.undoCount, 1u);
    const std::string after = Qxf();
    ASSERT_TRUE(e->actionManager.Undo());
    EXPECT_DOC_EQ(Qxf(), before);
    ASSERT_TRUE(e->actionManager.Redo());
    EXPECT_DOC_EQ(Qxf(), after);
    EXPECT_EQ(Invariants(), "");
}

TEST_F(PaletteGroupTest, TheFrameCornerDialogPresetsTheEnclosingFrameAndItsChangeRecordsNoPaletteStep) {
    // A box framed in style 5 with "a" in it, the caret after the a.
    Load("\\B{}");
    ASSERT_TRUE(e->InsertTemplate(kBoxGroup, 1));
    e->TypeChar('a');
    ceq* box = Child(e->GetRoot(), 0);
    ASSERT_EQ(FrameStyle(box), 5u);
    const uint32_t steps = e->actionManager.undoCount;
    dialogs_.frame = frame_corner_choice{12, true};
    EXPECT_FALSE(e->InsertTemplate(kBoxGroup, 9));
    using preset = std::pair<uint32_t, bool>;
    EXPECT_EQ(dialogs_.presets.back(), (preset{5, true}));
    EXPECT_EQ(dialogs_.frameChanges, std::vector<uint32_t>{12});
    EXPECT_EQ(FrameStyle(box), 12u);
    EXPECT_EQ(Child(e->GetRoot(), 1), nullptr);  // nothing inserted
    EXPECT_EQ(e->actionManager.undoCount, steps);

    // The caret right after the box counts as in it; unticked, a new box goes in.
    PlaceCaret(e->GetRoot(), box);
    dialogs_.frame = frame_corner_choice{3, false};
    ASSERT_TRUE(e->InsertTemplate(kBoxGroup, 9));
    EXPECT_EQ(dialogs_.presets.back(), (preset{12, true}));
    EXPECT_EQ(FrameStyle(Child(e->GetRoot(), 1)), 3u);
    EXPECT_EQ(e->actionManager.undoCount, steps + 1);

    // With a selection the dialog does not look for a frame.
    ceq* inner = box->firstChild;
    Select(inner, nullptr, inner, inner->firstChild);
    dialogs_.frame = std::nullopt;
    const std::string before = Qxf();
    EXPECT_FALSE(e->InsertTemplate(kBoxGroup, 9));
    EXPECT_EQ(dialogs_.presets.back(), (preset{10, false}));
    EXPECT_DOC_EQ(Qxf(), before);
    EXPECT_EQ(Invariants(), "");
}

TEST_F(PaletteGroupTest, OutsideAnyFrameTheDialogPresetsTenAndInsertsTheChosenStyle) {
    Load("\\B{\\C(x)}");
    PlaceCaret(e->GetRoot(), Child(e->GetRoot(), 0));
    const std::string before = Qxf();
    // Ticked without a frame to change: the box is inserted all the same; styles past 36 are refused.
    for (uint32_t style : {37u, 30u}) {
        dialogs_.frame = frame_corner_choice{style, true};
        EXPECT_EQ(e->InsertTemplate(kBoxGroup, 9), style == 30u);
    }
    using preset = std::pair<uint32_t, bool>;
    EXPECT_EQ(dialogs_.presets, (std::vector<preset>{{10, false}, {10, false}}));
    EXPECT_TRUE(dialogs_.frameChanges.empty());
    ceq* box = Child(e->GetRoot(), 1);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->subtype, 57u);
    EXPECT_EQ(FrameStyle(box), 30u);
    EXPECT_EQ(e->actionManager.undoCount, 1u);
    ASSERT_TRUE(e->actionManager.Undo());
    EXPECT_DOC_EQ(Qxf(), before);
}

TEST_F(PaletteGroupTest, TheWidthsOfTheSpacesItemOpensTheSheetAndLeavesDocumentAndHistoryAlone) {
    Load("\\B{\\C(xy)}");
    PlaceCaret(e->GetRoot(), Child(e->GetRoot(), 0));
    e->TypeChar('z');
    const std::string before = Qxf();
    const uint32_t steps = e->actionManager.undoCount;
    e->modified = 0;
    EXPECT_FALSE(e->InsertTemplate(kSpaceGroup, 41));
    EXPECT_EQ(dialogs_.spacingSheets, 1);
    EXPECT_DOC_EQ(Qxf(), before);
    EXPECT_EQ(e->actionManager.undoCount, steps);
    EXPECT_EQ(e->modified, 0);
}

TEST_F(PaletteGroupTest, TheSpacedHyphenIsOneStepWithTheSelectionItReplaced) {
    Load("\\B{\\C(axyb)}");
    ceq* root = e->GetRoot();
    const std::string before = Qxf();
    Select(root, Child(root, 0), root, Child(root, 2));  // "xy"
    ASSERT_TRUE(e->InsertTemplate(kSpaceGroup, 35));
    EXPECT_EQ(Content(), "\\B{\\C(a)\\SP(0)\\C(-)\\SP(0)\\C(b)}");
    ceq* hyphen = Child(root, 2);
    EXPECT_EQ(hyphen->param, uint32_t{'-'});
    EXPECT_EQ(hyphen->style, 7u);
    EXPECT_EQ(e->currentBox, root);
    EXPECT_EQ(e->caretElement, Child(root, 3));
    EXPECT_EQ(e->hasSelection, 0);
    EXPECT_EQ(e->actionManager.undoCount, 1u);
    EXPECT_EQ(Invariants(), "");
    const std::string after = Qxf();
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(e->actionManager.Undo());
        EXPECT_DOC_EQ(Qxf(), before);
        EXPECT_EQ(e->hasSelection, 1);  // "xy" comes back selected
        EXPECT_EQ(Invariants(), "");
        ASSERT_TRUE(e->actionManager.Redo());
        EXPECT_DOC_EQ(Qxf(), after);
        // The run comes back selected, its end at the second space.
        EXPECT_EQ(e->hasSelection, 1);
        EXPECT_EQ(e->selFromElement, Child(root, 0));
        EXPECT_EQ(e->selToElement, Child(root, 3));
        EXPECT_EQ(Invariants(), "");
    }
    // Undone and then dropped from the history by a new step: the command frees the run and the selection.
    ASSERT_TRUE(e->actionManager.Undo());
    PlaceCaret(root, Child(root, 0));
    ASSERT_TRUE(e->InsertTemplate(kAlignGroup, 0));
    EXPECT_FALSE(e->actionManager.CanRedo());

    // In an empty box: space, hyphen, space and the caret at the end.
    Load("\\B{}");
    ASSERT_TRUE(e->InsertTemplate(kSpaceGroup, 35));
    EXPECT_EQ(Content(), "\\B{\\SP(0)\\C(-)\\SP(0)}");
    EXPECT_EQ(e->caretElement, Child(e->GetRoot(), 2));
    ASSERT_TRUE(e->actionManager.Undo());
    EXPECT_EQ(Content(), "\\B{}");
    EXPECT_EQ(e->caretElement, nullptr);
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace editing_test
