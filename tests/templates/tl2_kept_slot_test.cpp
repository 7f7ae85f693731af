// A template laid out again while one of its slots is kept from the layout before: the kept slot must not carry the
// baseline the template gave it last time. The mid bar in mode 4 centres its deeper slot; an accent under the
// other slot's character makes that one the deeper, so the slot centred before must come back to its own baseline.
#include <gtest/gtest.h>

#include "../elements/layout_fixture.h"
#include "template_support.h"

namespace QX_TEST_FILE {
namespace {

using namespace qxtest;

ceq* FindChar(ceq* n, uint32_t code) {
    for (; n != nullptr; n = n->next) {
        if (n->kind == ceq::kChar && n->param == code) {
            return n;
        }
        if (ceq* f = FindChar(n->firstChild, code); f != nullptr) {
            return f;
        }
    }
    return nullptr;
}

class KeptSlot : public ::testing::Test {
protected:
    void SetUp() override { fonts_ = UseFixtureFonts(); }
    std::unique_ptr<ScopedReferenceFonts> fonts_;
};

TEST_F(KeptSlot, MidBarDeeperSlotChangesWhileTheOtherSlotIsKept) {
    const char* cases[] = {
        "\\B{\\T(5,4,-2){\\B{\\C(6)}\\B{\\SP(32)}\\V(22)}}",
        "\\B{\\T(5,4,0){\\B{\\C(6)}\\B{\\C(x)}\\V(24)}}",
        "\\B{\\C(9)\\T(39,1){\\B{\\T(5,4,-2){\\B{\\C(6)}\\B{\\SP(32)}\\V(22)}}\\B{\\C(x)}\\B{\\C(-)}\\L(450,2)}}",
    };
    for (const char* text : cases) {
        for (uint32_t zoom : {100u, 150u, 200u}) {
            ceqn e;
            ceq* root = tmpltest::Read(text);
            ASSERT_NE(root, nullptr) << text;
            e.SetRoot(root);
            e.zoom = zoom;
            e.ForceLayoutBox(e.root);
            e.paintedZoom = e.zoom;

            ceq* c = FindChar(e.root, '6');
            ASSERT_NE(c, nullptr);
            ceq* a = Accent(2, 8, 171);
            a->size = c->size;
            ceq::AttachAccentAt2(c, a);
            ceqn::SetFlagsRecursive(c, 0xA000, false);
            ceq::MarkDirtyUp(c, &e);
            auto [incremental, full] = IncrementalThenFull(e);
            e.ForceLayoutBox(e.root);
            std::vector<Placement> again;
            Snapshot(e.root, again);

            ASSERT_EQ(incremental.size(), full.size());
            ASSERT_EQ(again.size(), full.size());
            for (size_t i = 0; i < full.size(); ++i) {
                for (const auto* other : {&incremental, &again}) {
                    const Placement& p = (*other)[i];
                    EXPECT_TRUE(p.box == full[i].box && p.ink == full[i].ink && p.baseline == full[i].baseline)
                        << text << " zoom " << zoom << " node " << i << (other == &again ? " (relaid)" : "")
                        << ": box (" << p.box.left << "," << p.box.top << "," << p.box.right << "," << p.box.bottom
                        << ") baseline " << p.baseline << ", full (" << full[i].box.left << "," << full[i].box.top
                        << "," << full[i].box.right << "," << full[i].box.bottom << ") baseline "
                        << full[i].baseline;
                }
            }
        }
    }
}

// A matrix whose column is aligned by moving its cells' contents: a cell kept while another cell of the column
// is edited is aligned from its natural placement again, not from where the alignment before left it.
TEST_F(KeptSlot, MatrixCellKeptWhileAnotherCellOfItsColumnChanges) {
    const char* text = "\\B{\\T(47,2,1,1,4,2){\\VL(22,0,1,1)\\R(4,1){\\B{\\C(yy<)}\\B{\\C(x)}}}}";
    ceqn e;
    ceq* root = tmpltest::Read(text);
    ASSERT_NE(root, nullptr);
    e.SetRoot(root);
    e.zoom = 100;
    e.ForceLayoutBox(e.root);
    e.paintedZoom = e.zoom;
    for (uint32_t step = 0; step < 3; ++step) {
        ceq* c = FindChar(e.root, '<');
        ASSERT_NE(c, nullptr);
        c->flags |= ceq::kFlagOwnSpacingClass;
        c->spacingClass = step % 2 == 0 ? 4 : 0;
        ceqn::SetFlagsRecursive(c, 0xA000, false);
        ceq::MarkDirtyUp(c, &e);
        const auto [incremental, full] = IncrementalThenFull(e);
        ASSERT_EQ(incremental.size(), full.size());
        for (size_t i = 0; i < full.size(); ++i) {
            const Placement& p = incremental[i];
            EXPECT_TRUE(p.box == full[i].box && p.ink == full[i].ink && p.baseline == full[i].baseline)
                << "step " << step << " node " << i << ": box (" << p.box.left << "," << p.box.top << ","
                << p.box.right << "," << p.box.bottom << "), full (" << full[i].box.left << "," << full[i].box.top
                << "," << full[i].box.right << "," << full[i].box.bottom << ")";
        }
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
