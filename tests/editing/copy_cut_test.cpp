// Copy, Copy As and Cut: the flavour masks handed to the clipboard, the refusals that leave it untouched, and Cut
// as one undo step whose copy is exactly what it removed.
#include <string>

#include "editing/caction_copy.h"
#include "editing/commands/paste_channel.h"
#include "editing/editing_fixture.h"
#include "platform/clipboard.h"
#include "platform/clipboard_formats.h"

namespace editing_test {
namespace QX_TEST_FILE {
namespace {

class CopyCutTest : public EngineTest {
protected:
    void TearDown() override {
        for (const char* key : {"ClipboardOLE", "ClipboardWMF", "ClipboardBITMAP", "ClipboardText", "ClipboardTextIdx"}) {
            AppProfile().DeleteKey("ImpExpOptions", key);
        }
        EngineTest::TearDown();
    }
    // The selection's QXF text as the writer gives it for the ordered selection.
    static std::string ContentOf(const std::string& qxf) { return Tail(qxf); }

    RecordingEquationClipboard clipboard_;
};

TEST_F(CopyCutTest, CopyMasksFollowTheOptions) {
    Load("\\B{\\C(ab)}");
    ceq* root = e->GetRoot();
    auto copyMask = [&]() -> uint32_t {
        Select(root, nullptr, root, Child(root, 1));
        clipboard_.copies.clear();
        EXPECT_TRUE(e->Copy());
        EXPECT_EQ(clipboard_.copies.size(), 1u);
        return clipboard_.copies.empty() ? 0 : clipboard_.copies.back().mask;
    };
    EXPECT_EQ(copyMask(), 0x3FF0u);
    AppProfile().WriteInt("ImpExpOptions", "ClipboardOLE", 1);
    EXPECT_EQ(copyMask(), 0x3FFFu);
    AppProfile().DeleteKey("ImpExpOptions", "ClipboardOLE");
    AppProfile().WriteInt("ImpExpOptions", "ClipboardWMF", 0);
    AppProfile().WriteInt("ImpExpOptions", "ClipboardBITMAP", 0);
    EXPECT_EQ(copyMask(), 0xF0u);
    AppProfile().DeleteKey("ImpExpOptions", "ClipboardWMF");
    AppProfile().DeleteKey("ImpExpOptions", "ClipboardBITMAP");

    AppProfile().WriteInt("ImpExpOptions", "ClipboardText", 1);
    const struct {
        int index;
        uint32_t added;
    } texts[] = {{1, 0x400000}, {2, 0x40000}, {3, 0x20000}, {4, 0x10000}, {5, 0x80000}, {7, 0x800000}, {6, 0}, {0, 0}};
    for (const auto& t : texts) {
        AppProfile().WriteInt("ImpExpOptions", "ClipboardTextIdx", t.index);
        EXPECT_EQ(copyMask(), 0x3FF0u | t.added) << t.index;
    }
    AppProfile().DeleteKey("ImpExpOptions", "ClipboardTextIdx");
    EXPECT_EQ(copyMask(), 0x3FF0u | 0x400000u);  // the index defaults to MathML

    const struct {
        uint16_t flavour;
        uint32_t mask;
    } latex[] = {{0, 0x200F0}, {1, 0x400F0}, {2, 0x800F0}, {4, 0x1000F0}, {8, 0x3000F0}, {3, 0x200F0}, {9, 0x200F0}};
    for (const auto& l : latex) {
        clipboard_.copies.clear();
        EXPECT_TRUE(e->CopyAsLaTeX(l.flavour));
        ASSERT_EQ(clipboard_.copies.size(), 1u);
        EXPECT_EQ(clipboard_.copies[0].mask, l.mask) << l.flavour;
    }
    clipboard_.copies.clear();
    EXPECT_TRUE(e->CopyAsAsciiMath());
    EXPECT_TRUE(e->CopyAsMathSpeech());
    ASSERT_EQ(clipboard_.copies.size(), 2u);
    EXPECT_EQ(clipboard_.copies[0].mask, 0x10000F0u);
    EXPECT_EQ(clipboard_.copies[1].mask, 0x20000F0u);
    // Every copy carried the same selection text.
    mystring text;
    ASSERT_TRUE(WriteSelectionText(e.get(), text));
    EXPECT_EQ(clipboard_.copies[0].qxf, qxftest::Str(text));
}

TEST_F(CopyCutTest, CopiesRefuseWithoutAWholeSelectionAndLeaveTheClipboardAlone) {
    Load("\\B{\\C(a)\\T(6){\\B{}\\B{\\C(y)}\\V(23)}}");
    ceq* root = e->GetRoot();
    ceq* fraction = Child(root, 1);
    ceq* numerator = fraction->firstChild;
    auto allRefuse = [&](const char* what) {
        SCOPED_TRACE(what);
        EXPECT_FALSE(e->Copy());
        EXPECT_FALSE(e->CopyAsLaTeX(0));
        EXPECT_FALSE(e->CopyAsAsciiMath());
        EXPECT_FALSE(e->CopyAsMathSpeech());
        EXPECT_FALSE(e->Cut());
        EXPECT_TRUE(clipboard_.copies.empty());
        EXPECT_EQ(e->actionManager.undoCount, 0u);
    };
    PlaceCaret(root, Child(root, 0));
    allRefuse("no selection");
    Select(numerator, nullptr, numerator, nullptr);
    allRefuse("an empty box");
    // A part of a template held as the caret element (Alt+click on the fraction bar).
    Select(root, fraction->firstChild->next->next, root, fraction->firstChild->next->next);
    allRefuse("a part selection");
}

TEST_F(CopyCutTest, CopyLeavesTheTypingRunOpen) {
    Load("\\B{}");
    Type("a");
    ceq* root = e->GetRoot();
    e->Copy();  // no selection: refused, but the run goes on
    Type("b");
    EXPECT_EQ(e->actionManager.undoCount, 1u);
    Select(root, nullptr, root, Child(root, 1));
    e->actionManager.mergeOpen = 1;
    EXPECT_TRUE(e->Copy());
    EXPECT_EQ(e->actionManager.mergeOpen, 1);
    EXPECT_EQ(e->actionManager.undoCount, 1u);
}

TEST_F(CopyCutTest, CutCopiesRemovesAndUndoesAsOneStep) {
    Load("\\B{\\C(abcd)}");
    ceq* root = e->GetRoot();
    const std::string before = Qxf();
    Select(root, Child(root, 2), root, Child(root, 0));
    mystring expected;
    ASSERT_TRUE(WriteSelectionText(e.get(), expected));
    EXPECT_TRUE(e->Cut());
    ASSERT_EQ(clipboard_.copies.size(), 1u);
    EXPECT_EQ(clipboard_.copies[0].qxf, qxftest::Str(expected));
    EXPECT_EQ(clipboard_.copies[0].mask, 0x3FF0u);
    EXPECT_EQ(Content(), "\\B{\\C(ad)}");
    EXPECT_EQ(e->hasSelection, 0);
    EXPECT_EQ(e->actionManager.undoCount, 1u);
    EXPECT_EQ(e->actionManager.GetUndoTop()->typeId, ceqn_action::kCut);
    const std::string after = Qxf();
    ASSERT_TRUE(e->actionManager.Undo());
    EXPECT_DOC_EQ(Qxf(), before);
    EXPECT_EQ(e->hasSelection, 1);
    EXPECT_EQ(Invariants(), "");
    ASSERT_TRUE(e->actionManager.Redo());
    EXPECT_DOC_EQ(Qxf(), after);
    EXPECT_EQ(Invariants(), "");
    ASSERT_TRUE(e->actionManager.Undo());
    EXPECT_DOC_EQ(Qxf(), before);

    // A clipboard that fails: nothing is removed or recorded.
    clipboard_.result = false;
    const uint32_t undoCount = e->actionManager.undoCount;
    EXPECT_FALSE(e->Cut());
    EXPECT_DOC_EQ(Qxf(), before);
    EXPECT_EQ(e->actionManager.undoCount, undoCount);
}

TEST_F(CopyCutTest, NoClipboardInstalledCopiesNothing) {
    Load("\\B{\\C(ab)}");
    ceq* root = e->GetRoot();
    EquationClipboard* previous = SetEquationClipboard(nullptr);
    Select(root, nullptr, root, Child(root, 1));
    EXPECT_FALSE(e->Copy());
    EXPECT_FALSE(e->Cut());
    EXPECT_EQ(Content(), "\\B{\\C(ab)}");
    SetEquationClipboard(previous);
}

TEST_F(CopyCutTest, TheCopyHoldsWhatCutRemovesWhateverTheEdgesSay) {
    // x, a, a negative space, b: selected from after b back to after x. The negative space pulls b left of x.
    Load("\\B{\\C(xa)\\SP(3)\\C(b)}");
    ceq* root = e->GetRoot();
    ceq* x = Child(root, 0);
    ceq* b = Child(root, 3);
    b->box.left = x->box.left - 5;
    b->box.right = x->box.left - 1;
    Select(root, b, root, x);
    EXPECT_TRUE(e->Cut());
    ASSERT_EQ(clipboard_.copies.size(), 1u);
    const std::string copied = clipboard_.copies[0].qxf;
    EXPECT_EQ(Content(), "\\B{\\C(x)}");
    EXPECT_NE(copied.find("\\B{\\C(a)\\SP(3)\\C(b)}"), std::string::npos) << ContentOf(copied);
}

TEST_F(CopyCutTest, MultiLineSelectionsCopyWhatCutRemoves) {
    // The multi-line box itself: copied whole, empty lines included; Cut leaves an empty box.
    Load("\\M(1,0){\\B{\\C(ab)}\\B{}}");
    Select(e->GetRoot(), nullptr, e->GetRoot(), nullptr);
    ASSERT_TRUE(e->Cut());
    ASSERT_EQ(clipboard_.copies.size(), 1u);
    EXPECT_NE(clipboard_.copies[0].qxf.find("\\M(1,0){\\B{\\C(ab)}\\B{}}"), std::string::npos)
        << ContentOf(clipboard_.copies[0].qxf);
    EXPECT_EQ(Content(), "\\B{}");

    // Select All ends at the start of the empty last line: the line break is not selected, nor removed.
    clipboard_.copies.clear();
    Load("\\M(1,0){\\B{\\C(ab)}\\B{}}");
    e->SelectAll();
    ASSERT_TRUE(e->Cut());
    ASSERT_EQ(clipboard_.copies.size(), 1u);
    EXPECT_NE(clipboard_.copies[0].qxf.find("{\r\\B{\\C(ab)}}"), std::string::npos) << ContentOf(clipboard_.copies[0].qxf);
    EXPECT_EQ(Content(), "\\M(1,0){\\B{}\\B{}}");

    // From the middle of line 1 to the middle of line 2, picked upwards.
    clipboard_.copies.clear();
    Load("\\M(1,0){\\B{\\C(ab)}\\B{\\C(cd)}}");
    ceq* one = Child(e->GetRoot(), 0);
    ceq* two = Child(e->GetRoot(), 1);
    Select(two, two->firstChild, one, one->firstChild);
    ASSERT_TRUE(e->Cut());
    ASSERT_EQ(clipboard_.copies.size(), 1u);
    EXPECT_NE(clipboard_.copies[0].qxf.find("\\M(1,0){\\B{\\C(b)}\\B{\\C(c)}}"), std::string::npos)
        << ContentOf(clipboard_.copies[0].qxf);
    EXPECT_EQ(Content(), "\\B{\\C(ad)}");
}

// The lines' spacing goes with the line breaks a selection holds: a line's space below it stays with the line
// whose break is copied, and pasting the copy elsewhere gives the pasted lines their spaces again.
TEST_F(CopyCutTest, LineSpacesGoWithTheLinesCopiedAndPasted) {
    const std::string lines = "\\M(1,0){\\B{\\LS(2,2,6)\\C(ab)}\\B{\\LS(1,4,1.5)\\LS(2,1,50)\\C(cd)}\\B{\\C(ef)}}";
    // From the middle of line 1 to the middle of line 3: line 1's break and line 2 whole.
    Load(lines);
    ceq* one = Child(e->GetRoot(), 0);
    ceq* three = Child(e->GetRoot(), 2);
    Select(one, one->firstChild, three, three->firstChild);
    ASSERT_TRUE(e->Copy());
    ASSERT_EQ(clipboard_.copies.size(), 1u);
    const std::string copied = clipboard_.copies[0].qxf;
    EXPECT_NE(copied.find("\\M(1,0){\\B{\\LS(2,2,6)\\C(b)}\\B{\\LS(1,4,1.5)\\LS(2,1,50)\\C(cd)}\\B{\\C(e)}}"),
              std::string::npos)
        << ContentOf(copied);

    // The copy pasted into an empty equation: the lines and their spaces as copied.
    Load("\\B{}");
    MemoryClipboardData clip;
    const ScopedClipboardReader reader(clip);
    clip.Set(kMimeQuintalex, copied);
    {
        const PasteChannelScope channel;
        ASSERT_TRUE(e->Paste());
    }
    EXPECT_EQ(Content(), "\\M(1,0){\\B{\\LS(2,2,6)\\C(b)}\\B{\\LS(1,4,1.5)\\LS(2,1,50)\\C(cd)}\\B{\\C(e)}}");

    // Within one line the selection holds no break, and no spacing goes with it.
    clipboard_.copies.clear();
    Load(lines);
    one = Child(e->GetRoot(), 0);
    Select(one, nullptr, one, one->firstChild);
    ASSERT_TRUE(e->Copy());
    ASSERT_EQ(clipboard_.copies.size(), 1u);
    EXPECT_EQ(clipboard_.copies[0].qxf.find("\\LS"), std::string::npos) << ContentOf(clipboard_.copies[0].qxf);
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace editing_test
