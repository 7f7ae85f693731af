// Inserting characters in a chosen style, accents on a character, alignment marks and struts at the caret.
#include <memory>

#include "editing/caction_blockdelete.h"
#include "editing/editing_fixture.h"
#include "elements/celem_accent.h"
#include "elements/celem_align.h"
#include "elements/celem_char.h"
#include "elements/celem_mathstrut.h"
#include "elements/celem_mathstrut_ascent.h"
#include "elements/celem_mathstrut_descent.h"
#include "elements/celem_mathstrut_h.h"
#include "model/info.h"

namespace editing_test {
namespace QX_TEST_FILE {
namespace {

using InsertElementTest = EngineTest;

// The style passed in wins over the current format. The format below carries style bits of its
// own, and the character must come out with style 7, the own-style flag set and no trace of those
// bits.
TEST_F(InsertElementTest, ACharacterWithAChosenStyleOwnsThatStyleAndNoStyleBits) {
    Load("\\B{}");
    // Flag and value are set to something other than zero on purpose. With an empty format, the
    // two zero checks below would pass even if the insertion copied the format's style bits.
    e->currentFormat.attributeFlags = ceq::kFlagOwnStyleBits;
    e->currentFormat.fontStyle = 3;
    ceq_infoholder holder;
    ASSERT_TRUE(celem_char::InsertCharWithStyle(e.get(), &holder, 'x', 7));
    ceq* x = e->GetRoot()->firstChild;
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(e->caretElement, x);
    EXPECT_EQ(x->style, 7u);
    EXPECT_EQ(x->own.styleBits, 0u);
    EXPECT_NE(x->flags & ceq::kFlagOwnStyle, 0u);
    EXPECT_EQ(x->flags & ceq::kFlagOwnStyleBits, 0u);
    EXPECT_EQ(holder.GetKind(), ceq_infoholder::kCharacter);
    e->FinishEdit(e->CaretMarkNode(), true);
    EXPECT_EQ(Invariants(), "");
}

TEST_F(InsertElementTest, SymbolsAndDoubleByteCharactersTakeTheirStyles) {
    // The expected style depends on subtype and code together: both symbol rows have subtype 2,
    // yet code 57 gives style 3 and code 14 gives style 4. The holder kind follows the subtype,
    // with 2 recorded as a symbol and 3 as a character.
    const struct {
        uint32_t subtype, code, style, holderKind;
    } cases[] = {
        {2, 57, 3, ceq_infoholder::kSymbol},      // \alpha
        {2, 14, 4, ceq_infoholder::kSymbol},      // \Gamma
        {3, 0x8140, 7, ceq_infoholder::kCharacter},
    };
    for (const auto& c : cases) {
        Load("\\B{}");
        ceq_infoholder holder;
        ASSERT_TRUE(celem_char::InsertChar(e.get(), &holder, c.subtype, c.code));
        EXPECT_EQ(e->GetRoot()->firstChild->style, c.style) << c.code;
        EXPECT_EQ(holder.GetKind(), c.holderKind);
    }
}

TEST_F(InsertElementTest, StrutsGoInAtTheCaretAndWriteTheirWords) {
    const struct {
        // Captureless lambdas convert to this plain function pointer. The wrapping lets the height
        // strut, which needs a further argument, share one signature with the others.
        bool (*insert)(ceqn_editor*, ceq_infoholder*);
        const char* content;
    } cases[] = {
        {[](ceqn_editor* e, ceq_infoholder* h) { return celem_mathstrut::Insert(e, h); }, "\\B{\\C(a)\\MS\\C(b)}"},
        {[](ceqn_editor* e, ceq_infoholder* h) { return celem_mathstrut_ascent::Insert(e, h); },
         "\\B{\\C(a)\\MSA\\C(b)}"},
        {[](ceqn_editor* e, ceq_infoholder* h) { return celem_mathstrut_descent::Insert(e, h); },
         "\\B{\\C(a)\\MSD\\C(b)}"},
        {[](ceqn_editor* e, ceq_infoholder* h) { return celem_mathstrut_h::Insert(e, h, 4); },
         "\\B{\\C(a)\\MSH(4)\\C(b)}"},
    };
    for (const auto& c : cases) {
        Load("\\B{\\C(ab)}");
        // The caret stands after "a", so the strut splits the run: \C(ab) is written as \C(a), the
        // strut's word and \C(b).
        PlaceCaret(e->GetRoot(), e->GetRoot()->firstChild);
        // Cleared after loading, so that the 1 checked below can come from nothing but the
        // insertion.
        e->modified = 0;
        ceq_infoholder holder;
        ASSERT_TRUE(c.insert(e.get(), &holder));
        EXPECT_EQ(holder.GetKind(), ceq_infoholder::kPhantom);
        EXPECT_EQ(e->caretElement, holder.GetInsertedNode());
        EXPECT_EQ(e->modified, 1);
        e->FinishEdit(e->CaretMarkNode(), true);
        EXPECT_EQ(Content(), c.content);
        EXPECT_EQ(Invariants(), "");
    }
}

TEST_F(InsertElementTest, AStrutOverASelectionReplacesItAndTheRemovalRestoresIt) {
    Load("\\B{\\C(abc)}");
    const std::string before = Qxf();
    ceq* root = e->GetRoot();
    // The first end names the element before the selection and the second the last one in it.
    // After "a" up to "b" therefore selects just "b".
    Select(root, Child(root, 0), root, Child(root, 1));
    ceq_infoholder holder;
    ASSERT_TRUE(celem_mathstrut::Insert(e.get(), &holder));
    e->FinishEdit(e->CaretMarkNode(), true);
    EXPECT_EQ(Content(), "\\B{\\C(a)\\MS\\C(c)}");
    ceq* strut = holder.GetInsertedNode();
    // The insertion left the strut as the caret element. The caret has to move off it before the
    // delete, or it would point at a freed node.
    PlaceCaret(root, nullptr);
    ceq::Delete(strut);
    // Taking the removal out of the holder passes its ownership to the test. The strut is deleted
    // first, so that Undo finds "a" and "c" adjacent again and puts "b" back between them.
    std::unique_ptr<caction_blockdelete> removal(holder.TakeBlockDelete());
    ASSERT_NE(removal, nullptr);
    ASSERT_TRUE(removal->Undo());
    e->FinishEdit(root->firstChild, true);
    EXPECT_DOC_EQ(Qxf(), before);
    EXPECT_EQ(Invariants(), "");
}

TEST_F(InsertElementTest, AHeightStrutOutsideItsThreeAlignmentsIsRefused) {
    Load("\\B{}");
    // The strut test above inserts with 4, while these values on both sides of it are refused. The
    // streamed parameter names the one that fails.
    for (uint32_t param : {0u, 2u, 6u, 99u}) {
        ceq_infoholder holder;
        EXPECT_FALSE(celem_mathstrut_h::Insert(e.get(), &holder, param)) << param;
        EXPECT_EQ(e->GetRoot()->firstChild, nullptr);
    }
}

TEST_F(InsertElementTest, AnAccentHangsOnTheCharacterAtItsSize) {
    Load("\\B{\\C(x)}");
    ceq* x = e->GetRoot()->firstChild;
    PlaceCaret(e->GetRoot(), x);
    // Size and colour come from different places, and the test keeps them apart: 2 is written on
    // the character itself, 5 into the current format. The accent must take its size from the
    // character and its colour from the format.
    x->size = 2;
    e->currentFormat.colourId = 5;
    // The four accents go onto the same character, one per place, and stay there together. Place 3
    // is left out because the insertion refuses it, as the next test checks.
    for (uint32_t position : {0u, 1u, 2u, 4u}) {
        ceq_infoholder holder;
        ASSERT_TRUE(celem_accent::Insert(e.get(), &holder, x, position, 12));
        EXPECT_EQ(holder.GetKind(), ceq_infoholder::kAppendAccent);
        // The cast is valid because the kind checked just before says which record the holder
        // carries.
        auto* record = static_cast<cinfo_do_append_accent*>(holder.GetRecord());
        EXPECT_EQ(record->character, x);
        ceq* accent = record->accent;
        ASSERT_NE(accent, nullptr);
        EXPECT_EQ(accent->subtype, position);
        EXPECT_EQ(accent->size, 2u);
        EXPECT_EQ(accent->color, 5u);
        // The link runs both ways: the accent names the character as its parent, and the
        // character's info holds the accent in the entry numbered by its position, which is also
        // the accent's subtype.
        EXPECT_EQ(accent->parent, x);
        EXPECT_EQ(static_cast<cinfo_char*>(x->info)->accents[position], accent);
    }
    e->FinishEdit(e->CaretMarkNode(), true);
    EXPECT_EQ(Invariants(), "");
}

TEST_F(InsertElementTest, AccentRefusalsChangeNothing) {
    Load("\\B{\\C(x)\\SP(5)\\C(y)}");
    const std::string before = Qxf();
    ceq* root = e->GetRoot();
    ceq* x = Child(root, 0);
    // One holder serves the four refusals, so a single kNone check at the end shows that none of
    // them left a record behind.
    ceq_infoholder holder;
    PlaceCaret(root, Child(root, 1));
    EXPECT_FALSE(celem_accent::Insert(e.get(), &holder, Child(root, 1), 2, 12));  // a space
    EXPECT_FALSE(celem_accent::Insert(e.get(), &holder, x, 3, 12));              // no such place
    EXPECT_FALSE(celem_accent::Insert(e.get(), &holder, nullptr, 2, 12));
    Select(root, nullptr, root, x);
    EXPECT_FALSE(celem_accent::Insert(e.get(), &holder, x, 2, 12));  // a selection is active
    EXPECT_EQ(holder.GetKind(), ceq_infoholder::kNone);
    PlaceCaret(root, nullptr);
    EXPECT_DOC_EQ(Qxf(), before);
}

TEST_F(InsertElementTest, AMarkTakesStyleZeroAndOnlyTheExplicitSizeFlag) {
    Load("\\B{\\C(ab)}");
    PlaceCaret(e->GetRoot(), e->GetRoot()->firstChild);
    // Three explicit flags are offered and one may survive. The masked comparison below is an
    // equality, so it fails both when the size flag is lost and when the style or face flag comes
    // through.
    e->currentFormat.attributeFlags = ceq::kFlagOwnSize | ceq::kFlagOwnStyle | ceq::kFlagOwnFace;
    e->currentFormat.sizeIndex = 1;
    ceq_infoholder holder;
    ASSERT_TRUE(celem_align::Insert(e.get(), &holder));
    ceq* mark = Child(e->GetRoot(), 1);
    ASSERT_EQ(mark->kind, ceq::kAlignMark);
    EXPECT_EQ(e->caretElement, mark);
    EXPECT_EQ(mark->style, 0u);
    EXPECT_EQ(mark->size, 1u);
    EXPECT_EQ(mark->flags & ceq::kMaskExplicitAttrib, ceq::kFlagOwnSize);
    EXPECT_EQ(holder.GetKind(), ceq_infoholder::kSymbol);
    e->FinishEdit(e->CaretMarkNode(), true);
    EXPECT_EQ(Invariants(), "");
}

TEST_F(InsertElementTest, TwoMarksNeverStandSideBySide) {
    const struct {
        const char* content;
        int caretAfter;  // -1: the start of the box
    } cases[] = {
        {"\\B{\\C(a)&}", 1},          // after a mark
        {"\\B{\\C(a)&\\C(b)}", 0},    // before a mark
        {"\\B{&\\C(a)}", -1},         // at the start, before the leading mark
    };
    for (const auto& c : cases) {
        Load(c.content);
        const std::string before = Qxf();
        ceq* root = e->GetRoot();
        // A null caret element means the start of the box. In "a&b" index 0 puts the caret between
        // "a" and the mark, so the mark that forbids the insertion is the one after it.
        PlaceCaret(root, c.caretAfter < 0 ? nullptr : Child(root, c.caretAfter));
        ceq_infoholder holder;
        EXPECT_FALSE(celem_align::Insert(e.get(), &holder)) << c.content;
        EXPECT_EQ(holder.GetKind(), ceq_infoholder::kNone);
        EXPECT_DOC_EQ(Qxf(), before);
    }
    // A removed selection that would bring two marks together is put back.
    Load("\\B{&\\C(a)&}");
    const std::string before = Qxf();
    ceq* root = e->GetRoot();
    // Selects the "a" between the two marks. Without it they would be neighbours even before a
    // third one arrived.
    Select(root, Child(root, 0), root, Child(root, 1));
    ceq_infoholder holder;
    EXPECT_FALSE(celem_align::Insert(e.get(), &holder));
    PlaceCaret(root, nullptr);
    e->FinishEdit(root->firstChild, true);
    EXPECT_DOC_EQ(Qxf(), before);
    EXPECT_EQ(Invariants(), "");
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace editing_test
