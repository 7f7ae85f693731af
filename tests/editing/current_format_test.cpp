// The current-format record of a selection and the selection queries behind it.
#include <string>

#include "editing/editing_fixture.h"
#include "model/info.h"

namespace editing_test {
namespace QX_TEST_FILE {
namespace {

using F = ceqn_current_format;

class CurrentFormatTest : public EngineTest {
protected:
    // The null start element stands for the place before the first element, so the selection runs
    // over the whole root box however many elements it has.
    void SelectRoot() {
        ceq* root = e->GetRoot();
        Select(root, nullptr, root, ceq::LastSibling(root->firstChild));
    }
};

TEST_F(CurrentFormatTest, AtTheCaretEveryAttributeIsKnownAndTheAlignmentInsideAMultiLineBox) {
    Load("\\B{\\C(x)}");
    PlaceCaret(e->GetRoot(), e->GetRoot()->firstChild);
    EXPECT_EQ(e->currentFormat.styleIndex, 2u);
    EXPECT_EQ(e->currentFormat.pointSize, 12.0f);
    // No UpdateCurrentFormat call is needed here: the record is read straight after PlaceCaret.
    // This mask and the 0xFF below differ in one bit, 0x80, which is set once the caret stands in
    // a line of a multi-line box.
    EXPECT_EQ(e->currentFormat.knownMask, 0x7Fu);
    Load("\\M(1,0){\\B{\\C(x)}\\B{}}");
    PlaceCaret(e->GetRoot()->firstChild, e->GetRoot()->firstChild->firstChild);
    EXPECT_EQ(e->currentFormat.knownMask, 0xFFu);
}

TEST_F(CurrentFormatTest, ASelectionOfDifferentStylesHasNoCommonStyleAndIsComputedAtEveryCall) {
    Load("\\B{\\C(x2)}");
    ceq* root = e->GetRoot();
    ceq* x = Child(root, 0);
    ceq* two = Child(root, 1);
    // The test rests on the letter and the digit getting different styles when loaded.
    ASSERT_NE(x->style, two->style);
    SelectRoot();
    e->UpdateCurrentFormat();
    // Style index 0 goes with a cleared kKnownStyle bit; the size is still shared, so its bit
    // stays set.
    EXPECT_EQ(e->currentFormat.styleIndex, 0u);
    EXPECT_EQ(e->currentFormat.knownMask & F::kKnownStyle, 0u);
    EXPECT_NE(e->currentFormat.knownMask & F::kKnownSize, 0u);
    // With a selection the stale flag stays at 1 even after an update, which is why the direct
    // change to a node's style below is picked up without any notice to the engine.
    EXPECT_EQ(e->formatStale, 1);
    // A second call sees the change made in between.
    two->style = x->style;
    e->UpdateCurrentFormat();
    EXPECT_EQ(e->currentFormat.styleIndex, x->style);
    EXPECT_NE(e->currentFormat.knownMask & F::kKnownStyle, 0u);
    EXPECT_EQ(e->formatStale, 1);
}

TEST_F(CurrentFormatTest, ASelectionHoldingAFractionSharesSizeAndColourOnly) {
    Load("\\B{\\C(a)\\T(6){\\B{\\C(x)}\\B{\\C(y)}\\V(23)}}");
    SelectRoot();
    // A marker value no element here uses, so the check further down can tell a size left alone
    // from one written again.
    e->currentFormat.pointSize = 7.0f;
    e->UpdateCurrentFormat();
    const uint32_t mask = e->currentFormat.knownMask;
    // kKnownPointSize is a different bit from kKnownSize: the first is clear here while the second
    // is set.
    for (uint32_t bit : {F::kKnownFace, F::kKnownPointSize, F::kKnownFontStyle, F::kKnownStyle,
                         F::kKnownAlignment}) {
        EXPECT_EQ(mask & bit, 0u) << bit;
    }
    EXPECT_NE(mask & F::kKnownSize, 0u);
    EXPECT_NE(mask & F::kKnownColor, 0u);
    // The two fields behave differently when nothing is shared: the face is emptied, the point
    // size keeps its old value.
    EXPECT_TRUE(e->currentFormat.face.IsEmpty());
    EXPECT_EQ(e->currentFormat.pointSize, 7.0f) << "no common size leaves the size as it was";
    // The queries one by one: the size is shared whatever the elements are; the face is not.
    uint32_t size = 9;
    // The variable starts at 9, so reading 0 afterwards proves that the query wrote it.
    EXPECT_TRUE(e->GetSelectionSize(&size));
    EXPECT_EQ(size, 0u);
    mystring face;
    EXPECT_FALSE(e->GetSelectionFace(face));
    // The letter a alone has a face.
    ceq* root = e->GetRoot();
    // Ending at the first child leaves the fraction outside the selection.
    Select(root, nullptr, root, Child(root, 0));
    EXPECT_TRUE(e->GetSelectionFace(face));
    EXPECT_FALSE(face.IsEmpty());
}

TEST_F(CurrentFormatTest, PointSizesCompareExactly) {
    // The x has no size of its own and takes 12, so a gap of 0.0001 is enough to lose the common
    // size. Further down an explicit 12 on y matches the inherited 12 on x.
    Load("\\B{\\C(x)\\C[,,,,,,12.0001,,,](y)}");
    SelectRoot();
    e->currentFormat.pointSize = 5.0f;
    e->UpdateCurrentFormat();
    EXPECT_EQ(e->currentFormat.knownMask & F::kKnownPointSize, 0u);
    EXPECT_EQ(e->currentFormat.pointSize, 5.0f);
    float points = 0;
    EXPECT_FALSE(e->GetSelectionPointSize(&points));
    Load("\\B{\\C(x)\\C[,,,,,,12,,,](y)}");
    SelectRoot();
    ASSERT_TRUE(e->GetSelectionPointSize(&points));
    EXPECT_EQ(points, 12.0f);
}

TEST_F(CurrentFormatTest, SelectionAlignmentComesFromTheMultiLineBoxesAndMatricesInside) {
    // None inside: false with the found flag clear.
    Load("\\B{\\C(ab)}");
    SelectRoot();
    uint8_t found = 9;
    uint32_t v = 9;
    // A false result has two meanings, told apart by the found flag: 0 means there was nothing to
    // ask, 1 means that the values found disagree.
    EXPECT_FALSE(e->GetSelectionHAlign(&found, &v));
    EXPECT_EQ(found, 0);
    // Two multi-line boxes that agree, then disagree.
    Load("\\B{\\T(6){\\M(2,1){\\B{\\C(a)}\\B{\\C(b)}}\\B{\\C(c)}\\V(23)}\\T(11,0){\\M(2,3){\\B{\\C(d)}\\B{}}\\V(0)}}");
    SelectRoot();
    // The boxes are \M(2,1) and \M(2,3): the first numbers agree, giving horizontal 2, while the
    // second are 1 and 3, so the vertical query fails with found at 1.
    ASSERT_TRUE(e->GetSelectionHAlign(&found, &v));
    EXPECT_EQ(found, 1);
    EXPECT_EQ(v, 2u);
    EXPECT_FALSE(e->GetSelectionVAlign(&found, &v));
    EXPECT_EQ(found, 1);
    e->UpdateCurrentFormat();
    EXPECT_EQ(e->currentFormat.alignH, 2u);
    // The vertical value that is not shared reads 0 although the alignment bit is set, so the bit
    // alone does not say that both values are common.
    EXPECT_EQ(e->currentFormat.alignV, 0u);
    EXPECT_NE(e->currentFormat.knownMask & F::kKnownAlignment, 0u) << "one shared value is enough";
    // A part selection has none.
    ceq* root = e->GetRoot();
    ceq* t = Child(root, 0);
    Select(root, nullptr, root, t);
    e->caretElement = Child(t, 2);
    // An ordinary selection is made first, then the caret element is replaced by the fraction's
    // third child, which turns it into a part selection.
    ASSERT_TRUE(e->IsPartSelection());
    EXPECT_FALSE(e->GetSelectionHAlign(&found, &v));
}

TEST_F(CurrentFormatTest, AMultiLineMatrixCellReportsItsOwnAlignment) {
    Load("\\B{\\T(47,2,2,0,1,2){\\R(1,0){\\B{\\C(a)}\\M(3,0){\\B{\\C(b)}\\B{\\C(c)}}}\\R(1,0){\\B{}\\B{}}}}");
    ceq* matrix = e->GetRoot()->firstChild;
    // Row 0, second cell: the multi-line box \M(3,0), whose own 3 is expected below.
    ceq* cell = Child(Child(matrix, 0), 1);
    PlaceCaret(cell->firstChild, nullptr);
    EXPECT_EQ(e->currentFormat.alignH, 3u);
    EXPECT_EQ(e->currentFormat.knownMask, 0xFFu);
    // The first cell is a plain box with no alignment of its own, so the values come from the
    // matrix's record.
    PlaceCaret(Child(Child(matrix, 0), 0), nullptr);
    const auto* m = static_cast<const cinfo_matrix*>(matrix->info);
    EXPECT_EQ(e->currentFormat.alignH, m->columnAlign);
    EXPECT_EQ(e->currentFormat.alignV, m->rowAlign);
}

TEST_F(CurrentFormatTest, MaskBitsAreSetAndCleared) {
    uint32_t word = 0x10;
    // The last argument chooses between setting and clearing. Setting 0x03 in 0x10 gives 0x13;
    // clearing 0x11 from that leaves 0x02, so bits outside the mask are kept.
    ceqn_editor::SetMaskBits(word, 0x03, 1);
    EXPECT_EQ(word, 0x13u);
    ceqn_editor::SetMaskBits(word, 0x11, 0);
    EXPECT_EQ(word, 0x02u);
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace editing_test
