// Format changes of the selection: which nodes each per-node change reaches, the relative point size, the
// alignment of multi-line boxes and matrices, and the reset of moved content to the format of its place.
#include <string>

#include "editing/editing_fixture.h"
#include "model/ceqn.h"
#include "model/ceqn_table.h"
#include "model/info.h"

namespace editing_test {
namespace QX_TEST_FILE {
namespace {

// Each test loads a small document from text, selects part of it, makes one change through the
// engine and then reads the fields and flags of the nodes directly. Node pointers fetched before a
// change are read again after it, so the tests count on changes being made in place; after a Load
// the nodes are looked up anew. Where the document is checked as a whole, Relayout() runs first
// and Invariants() must then return an empty string. The two helpers at file level find a script
// slot and a symbol id, and report a failure when they find none.
class SelectionFormatTest : public EngineTest {
protected:
    // Selects the whole content of the root box as a range from its start.
    void SelectAllOfRoot() {
        // The null start element stands for the place before the first child, while the end
        // element is the last one included, so the two together take in all children of the root.
        ceq* root = e->GetRoot();
        Select(root, nullptr, root, ceq::LastSibling(root->firstChild));
    }
    void Relayout() { e->FinishEdit(nullptr, true); }
    // The script slot of the superscript that follows the root's first child.
    ceq* ScriptSlot() {
        // The slot is found by its shape: the first child of the template that is a box with
        // content. Empty boxes and symbols are passed over, and a missing second child of the root
        // simply ends the search.
        ceq* t = Child(e->GetRoot(), 1);
        for (ceq* c = t != nullptr ? t->firstChild : nullptr; c != nullptr; c = c->next) {
            if (c->kind == ceq::kBox && c->firstChild != nullptr) {
                return c;
            }
        }
        // ADD_FAILURE records the failure without leaving the function, which ASSERT macros cannot
        // do in a function that returns a value. The root is returned so that callers still get a
        // node they can read.
        ADD_FAILURE() << "no script slot";
        return e->GetRoot();
    }
};

// The first symbol id whose glyph code is `code`.
uint32_t SymbolShowing(uint16_t code) {
    // The scan goes upwards, so the lowest matching id wins when several symbols share a code. The
    // 0 returned after a failure is no marker of its own; only the recorded failure tells it from
    // a real id.
    for (uint32_t id = 0; id < ceqn_table::kSymbolCount; ++id) {
        if (ceqn_table::GetSymbol(id).code == code) {
            return id;
        }
    }
    ADD_FAILURE() << "no symbol shows " << code;
    return 0;
}

TEST_F(SelectionFormatTest, StylesThirtyThreeAndThirtyFourTakeOnlyLettersAndUpperCaseLetters) {
    const struct {
        // One row gives the style to apply and which of the three characters take it. Style 5 is
        // the contrast: it reaches the digit too, so the refusals under 33 and 34 come from the
        // style and not from the node.
        uint32_t style;
        bool a, B, one;
    } rows[] = {{34, false, true, false}, {33, true, true, false}, {5, true, true, true}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.style);
        // Loading again for each row clears the styles and flags left by the row before; the old
        // styles are then read from the fresh nodes.
        Load("\\B{\\C(aB1)}");
        ceq* root = e->GetRoot();
        const uint32_t before[3] = {Child(root, 0)->style, Child(root, 1)->style, Child(root, 2)->style};
        SelectAllOfRoot();
        e->ApplyStyleToSelection(r.style);
        const bool want[3] = {r.a, r.B, r.one};
        for (int i = 0; i < 3; ++i) {
            ceq* c = Child(root, i);
            EXPECT_EQ(c->style, want[i] ? r.style : before[i]) << i;
            EXPECT_EQ((c->flags & ceq::kFlagOwnStyle) != 0, want[i]) << i;
            // This check does not depend on want[i]. Under style 34 the "a" and the "1" keep their
            // style and still lose the paint flag.
            EXPECT_EQ(c->flags & ceq::kFlagPaintValid, 0u) << "every node reached is marked";
        }
        Relayout();
        EXPECT_EQ(Invariants(), "");
    }
}

TEST_F(SelectionFormatTest, AStyleDropsTheOwnFaceAndBitsOfTheCharacters) {
    Load("\\B{\\C[,,,,,0,,4,,](x)}");
    ceq* x = e->GetRoot()->firstChild;
    // Without this guard the zero checks below could pass on a character that had nothing of its
    // own to lose.
    ASSERT_NE(x->flags & (ceq::kFlagOwnFace | ceq::kFlagOwnStyleBits), 0u);
    SelectAllOfRoot();
    e->ApplyStyleToSelection(3);
    EXPECT_EQ(x->style, 3u);
    EXPECT_EQ(x->flags & (ceq::kFlagOwnFace | ceq::kFlagOwnStyleBits), 0u);
    // The stored values must go along with the flags, not just be hidden by them.
    EXPECT_TRUE(x->own.face.IsEmpty());
    EXPECT_EQ(x->own.styleBits, 0u);
}

TEST_F(SelectionFormatTest, ItalicOverABoldFenceLeavesTheFenceBoldAndMakesTheContentItalic) {
    Load("\\B{\\T(0,2){\\B{\\C(x)}\\V[,,,,,,,2,,,](3)\\V(4)}}");
    ceq* fence = e->GetRoot()->firstChild;
    // Child 0 of the fence is its content box; children 1 and 2 are the symbols. Only the left
    // symbol is loaded with bold, so the two show separately what a change leaves alone and what
    // it adds.
    ceq* x = Child(fence, 0)->firstChild;
    ceq* left = Child(fence, 1);
    ceq* right = Child(fence, 2);
    ASSERT_EQ(e->GetNodeFontStyle(left), kFontStyleBold);
    SelectAllOfRoot();
    // The first argument picks the bits, the second turns them on or off. Here 2 is italic and,
    // further down, 1 is bold.
    e->ApplyStyleBitsToSelection(2, 1);
    // Comparing for equality, not with a mask, also proves that no italic bit was added to the
    // symbol. The content is tested with a mask because only its italic bit matters.
    EXPECT_EQ(e->GetNodeFontStyle(left), kFontStyleBold);
    EXPECT_EQ(e->GetNodeFontStyle(right), 0u);
    EXPECT_EQ(e->GetNodeFontStyle(x) & 2u, 2u);
    EXPECT_NE(x->flags & ceq::kFlagOwnStyleBits, 0u);
    // Bold reaches the symbols; taking it off again clears it.
    e->ApplyStyleBitsToSelection(1, 1);
    EXPECT_EQ(e->GetNodeFontStyle(right), kFontStyleBold);
    e->ApplyStyleBitsToSelection(1, 0);
    // The left symbol had its bold from the loaded text, not from the change before, and loses it
    // all the same.
    EXPECT_EQ(e->GetNodeFontStyle(left), 0u);
    Relayout();
    EXPECT_EQ(Invariants(), "");
}

TEST_F(SelectionFormatTest, AFaceReachesPlainCharactersAndOnlyTheKeySymbolsAmongSymbols) {
    // The ids are looked up by glyph code, so the test does not depend on the order of the symbol
    // table.
    const uint32_t equals = SymbolShowing('=');
    const uint32_t letter = SymbolShowing('x');
    Load("\\B{\\C(a)\\S(" + std::to_string(equals) + "," + std::to_string(letter) + ")}");
    ceq* root = e->GetRoot();
    ceq* a = Child(root, 0);
    ceq* eq = Child(root, 1);
    ceq* x = Child(root, 2);
    // Both symbols have the same subtype, so the different outcome for "=" and "x" must come from
    // the symbol itself.
    ASSERT_EQ(eq->subtype, 2u);
    ASSERT_EQ(x->subtype, 2u);
    mystring xFace;
    // The face is read before the change, as the symbol has to keep exactly this one.
    e->GetNodeFontName(x, xFace);
    SelectAllOfRoot();
    e->ApplyFaceToSelection(mystring("Courier New"));
    mystring face;
    for (ceq* n : {a, eq}) {
        e->GetNodeFontName(n, face);
        EXPECT_EQ(std::string(face.c_str()), "Courier New");
        EXPECT_NE(n->flags & ceq::kFlagOwnFace, 0u);
        EXPECT_EQ(n->style, 0u);
    }
    EXPECT_EQ(x->flags & ceq::kFlagOwnFace, 0u);
    e->GetNodeFontName(x, face);
    EXPECT_TRUE(face == xFace);
    // An empty face changes nothing.
    e->ApplyFaceToSelection(mystring());
    e->GetNodeFontName(a, face);
    EXPECT_EQ(std::string(face.c_str()), "Courier New");
    Relayout();
    EXPECT_EQ(Invariants(), "");
}

TEST_F(SelectionFormatTest, PointSizesAbsoluteAndRelativeKeepTheOldSizeForNoPositiveResult) {
    // All sizes start from 12. Relative 1 gives 13 and -1 gives 11; -12 would give 0 and -20 would
    // give -8, so both keep 12. Absolute -3 and 0 are not positive either and keep 12, while 9.5
    // is taken as it is.
    const struct {
        float size;
        uint8_t relative;
        float want;
    } rows[] = {{1, 1, 13}, {-1, 1, 11}, {-12, 1, 12}, {-20, 1, 12}, {-3, 0, 12}, {9.5f, 0, 9.5f}, {0, 0, 12}};
    for (const auto& r : rows) {
        SCOPED_TRACE(std::to_string(r.size) + (r.relative != 0 ? " relative" : " absolute"));
        Load("\\B{\\C(x)}");
        ceq* x = e->GetRoot()->firstChild;
        ASSERT_EQ(e->GetNodeSymbolPointSize(x), 12.0f);
        // The flag is set by hand so that the check for its removal below has something to remove.
        x->flags |= ceq::kFlagOwnSize;
        SelectAllOfRoot();
        e->ApplyPointSizeToSelection(r.size, r.relative);
        EXPECT_EQ(e->GetNodeSymbolPointSize(x), r.want);
        // For a size of 0 only the resulting size is checked. The other rows include those whose
        // size stays 12, such as relative -12, and there the flags change although the size does
        // not.
        if (r.size != 0) {
            EXPECT_NE(x->flags & ceq::kFlagOwnPointSize, 0u) << "the flag is set all the same";
            EXPECT_EQ(x->flags & ceq::kFlagOwnSize, 0u);
        }
    }
}

TEST_F(SelectionFormatTest, ASizeIndexReachesEveryNodeAndDropsTheOwnPointSize) {
    Load("\\B{\\C[,,,,,,14,,,](x)\\T(6){\\B{\\C(a)}\\B{\\C(b)}\\V(23)}}");
    SelectAllOfRoot();
    // This mirrors the point size test: a size index sets kFlagOwnSize and drops
    // kFlagOwnPointSize, so a node does not keep both as its own.
    e->ApplySizeToSelection(1);
    ceq* root = e->GetRoot();
    ceq* x = Child(root, 0);
    EXPECT_EQ(x->size, 1u);
    EXPECT_EQ(x->flags & ceq::kFlagOwnPointSize, 0u);
    EXPECT_NE(x->flags & ceq::kFlagOwnSize, 0u);
    // The index must arrive at the template node itself and also at the character inside its first
    // slot, two levels further down.
    ceq* fraction = Child(root, 1);
    EXPECT_EQ(fraction->size, 1u);
    EXPECT_EQ(Child(fraction, 0)->firstChild->size, 1u);
    Relayout();
    EXPECT_EQ(Invariants(), "");
}

TEST_F(SelectionFormatTest, AColourSkipsSpacesAndReachesTheRest) {
    Load("\\B{\\C(a)\\SP(5)\\C(b)}");
    SelectAllOfRoot();
    e->ApplyColorToSelection(3);
    ceq* root = e->GetRoot();
    EXPECT_EQ(Child(root, 0)->color, 3u);
    // The space keeps colour 0 and gets no flag, yet "b" behind it is coloured, so skipping a node
    // must not end the walk.
    EXPECT_EQ(Child(root, 1)->color, 0u);
    EXPECT_EQ(Child(root, 1)->flags & ceq::kFlagOwnColor, 0u);
    EXPECT_EQ(Child(root, 2)->color, 3u);
}

TEST_F(SelectionFormatTest, ChangesOverTwoLinesReachTheTailTheLinesBetweenAndTheHead) {
    Load("\\M(1,0){\\B{\\C(ab)}\\B{\\C(cd)}\\B{\\C(ef)}\\B{\\C(gh)}}");
    ceq* M = e->GetRoot();
    ceq* l1 = Child(M, 0);
    ceq* l4 = Child(M, 3);
    // From after "a" on the first line to after "g" on the last, the selection made bottom-up.
    Select(l4, Child(l4, 0), l1, Child(l1, 0));
    e->ApplySizeToSelection(2);
    const char* want = "abcdefgh";
    // One size per letter of the string above. Only "a", before the upper end, and "h", after the
    // lower end, stay at 0; "b" to "g" get 2.
    const uint32_t sizes[] = {0, 2, 2, 2, 2, 2, 2, 0};
    int i = 0;
    for (ceq* line = M->firstChild; line != nullptr; line = line->next) {
        // The counter runs on across the lines, so both arrays are read in document order and the
        // loaded text must hold exactly eight characters. Comparing the letters shows that the
        // change left their order alone.
        for (ceq* c = line->firstChild; c != nullptr; c = c->next, ++i) {
            EXPECT_EQ(c->param, static_cast<uint32_t>(want[i]));
            EXPECT_EQ(c->size, sizes[i]) << want[i];
        }
    }
    Relayout();
    EXPECT_EQ(Invariants(), "");
}

TEST_F(SelectionFormatTest, AlignmentIsFalseWithoutAMultiLineBoxOrMatrixAndTrueForOneAlreadySet) {
    Load("\\B{\\C(ab)}");
    SelectAllOfRoot();
    EXPECT_FALSE(e->SetSelectionAlignment(3, 1, 1));

    Load("\\B{\\C(a)\\T(6){\\M(1,0){\\B{\\C(x)}\\B{\\C(y)}}\\B{\\C(z)}\\V(23)}}");
    // The multi-line box sits in a slot of a template, so selecting the root's content finds it
    // only by going down into nested nodes.
    ceq* M = Child(e->GetRoot(), 1)->firstChild;
    auto* record = static_cast<cinfo_multibox*>(M->info);
    SelectAllOfRoot();
    EXPECT_FALSE(e->SetSelectionAlignment(4, 1, 1)) << "a mask without either bit";
    // The arguments are the mask, the horizontal and the vertical value. With the horizontal bit
    // alone, 1 goes into `first` and the 7 is ignored.
    EXPECT_TRUE(e->SetSelectionAlignment(ceqn_editor::kAlignHorizontal, 1, 7));
    EXPECT_EQ(record->first, 1u);
    EXPECT_EQ(record->second, 0u) << "the vertical value is not in the mask";
    EXPECT_TRUE(e->SetSelectionAlignment(ceqn_editor::kAlignHorizontal, 1, 7)) << "the same values again";
    // A one-box range whose two ends are the same element holds nothing.
    ceq* root = e->GetRoot();
    Select(root, Child(root, 0), root, Child(root, 0));
    EXPECT_FALSE(e->SetSelectionAlignment(3, 2, 2));
    // The refused call asked for 2; the record still holds the 1 from before, so a false answer
    // also means that nothing was written.
    EXPECT_EQ(record->first, 1u);
    Relayout();
    EXPECT_EQ(Invariants(), "");
}

TEST_F(SelectionFormatTest, AlignmentReachesEveryColumnOfAMatrixAndTheCaretFormTheNearestOwner) {
    Load("\\B{\\T(47,2,2,0,0,0){\\R(1,0){\\B{\\C(a)}\\M(1,0){\\B{\\C(b)}\\B{\\C(c)}}}\\R(1,0){\\B{}\\B{}}}}");
    ceq* matrix = e->GetRoot()->firstChild;
    auto* m = static_cast<cinfo_matrix*>(matrix->info);
    ceq* cell = Child(Child(matrix, 0), 1);
    // The kind is asserted before the cast below, because the type of the record behind `info`
    // depends on it.
    ASSERT_EQ(cell->kind, ceq::kMultiBox);
    auto* cellRecord = static_cast<cinfo_multibox*>(cell->info);
    SelectAllOfRoot();
    EXPECT_TRUE(e->SetSelectionAlignment(3, 2, 1));
    EXPECT_EQ(m->columnAlign, 2u);
    EXPECT_EQ(m->rowAlign, 1u);
    // Each column has a record of its own beside that of the matrix. Here 2 must be found as
    // columnAlign and in each `first`, 1 as rowAlign and in each `second`.
    for (ceq* column = matrix->firstChild; column != nullptr; column = column->next) {
        const auto* r = static_cast<const cinfo_multibox*>(column->info);
        EXPECT_EQ(r->first, 2u);
        EXPECT_EQ(r->second, 1u);
    }
    EXPECT_EQ(cellRecord->first, 2u) << "the multi-line cell inside is set too";

    // The caret in the multi-line cell: the cell changes, not the matrix.
    PlaceCaret(cell->firstChild, nullptr);
    EXPECT_TRUE(e->SetCaretAlignment(3, 3, 3));
    EXPECT_EQ(cellRecord->first, 3u);
    EXPECT_EQ(cellRecord->second, 3u);
    EXPECT_EQ(m->columnAlign, 2u);
    uint32_t v = 0;
    // The getter looks for the same nearest owner as the setter: it gives the 3 of the cell, not
    // the 2 of the matrix around it.
    ASSERT_TRUE(e->GetCaretHAlign(&v));
    EXPECT_EQ(v, 3u);
    // The caret in an ordinary cell: the matrix.
    PlaceCaret(Child(Child(matrix, 0), 0), nullptr);
    // Both values are 0 but the mask holds only the vertical bit, so rowAlign becomes 0 and
    // columnAlign keeps its 2.
    EXPECT_TRUE(e->SetCaretAlignment(ceqn_editor::kAlignVertical, 0, 0));
    EXPECT_EQ(m->rowAlign, 0u);
    EXPECT_EQ(m->columnAlign, 2u);
    // Outside any: false; with a selection: false.
    Load("\\B{\\C(a)}");
    PlaceCaret(e->GetRoot(), nullptr);
    EXPECT_FALSE(e->SetCaretAlignment(3, 1, 1));
    SelectAllOfRoot();
    EXPECT_FALSE(e->SetCaretAlignment(3, 1, 1));
}

TEST_F(SelectionFormatTest, ResetGivesTheBoxSizeAndDropsOwnFaceAndSizeButKeepsTheColour) {
    Load("\\B{\\C(a)\\T(17){\\B{\\C[,,,,,0,14,,3,](x)}}}");
    ceq* script = ScriptSlot();
    ASSERT_EQ(script->size, 1u);
    ceq* x = script->firstChild;
    ASSERT_NE(x, nullptr);
    // A size that differs from the slot's is forced on the character. Reset must then take 1 from
    // the box that holds it, not leave the 0.
    x->size = 0;
    x->flags |= ceq::kFlagOwnSize;
    Select(script, nullptr, script, x);
    e->ResetSelectionFormat();
    EXPECT_EQ(x->size, 1u);
    EXPECT_EQ(x->flags & (ceq::kFlagOwnFace | ceq::kFlagOwnPointSize | ceq::kFlagOwnSize), 0u);
    EXPECT_TRUE(x->own.face.IsEmpty());
    EXPECT_EQ(x->color, 3u);
    EXPECT_NE(x->flags & ceq::kFlagOwnColor, 0u);
    Relayout();
    EXPECT_EQ(Invariants(), "");
}

TEST_F(SelectionFormatTest, ResetOfAWholeSlotKeepsTheSizeItsTemplateGivesIt) {
    Load("\\B{\\C(a)\\T(17){\\B{\\C[,,0,,,,,,,](x)}}}");
    ceq* script = ScriptSlot();
    ASSERT_EQ(script->size, 1u);
    ceq* x = script->firstChild;
    ASSERT_EQ(x->size, 0u);
    Select(script, nullptr, script, nullptr);  // the whole box
    e->ResetSelectionFormat();
    // With the whole box selected the slot itself is part of the selection. It must keep its 1,
    // and the character inside, loaded with 0, must take that value from it.
    EXPECT_EQ(script->size, 1u);
    EXPECT_EQ(x->size, 1u);
    Relayout();
    EXPECT_EQ(Invariants(), "");
}

TEST_F(SelectionFormatTest, NothingHappensWithoutASelection) {
    Load("\\B{\\C(ab)}");
    // The document text is the measure here: none of the calls may alter it, and only the
    // alignment call reports the refusal through its result.
    const std::string before = Qxf();
    PlaceCaret(e->GetRoot(), e->GetRoot()->firstChild);
    e->ApplySizeToSelection(2);
    e->ApplyColorToSelection(3);
    e->ApplyStyleToSelection(4);
    e->ResetSelectionFormat();
    EXPECT_FALSE(e->SetSelectionAlignment(3, 1, 1));
    EXPECT_DOC_EQ(Qxf(), before);
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace editing_test
