// Deep copies: the same QXF as the source and no node or record shared with it.
#include <set>

#include "editing/editing_fixture.h"
#include "elements/celem_accent.h"
#include "elements/celem_box.h"
#include "elements/celem_char.h"
#include "elements/celem_vphantom.h"
#include "model/info.h"

namespace editing_test {
namespace QX_TEST_FILE {
namespace {

// Every node and record reachable from a node: children, accents, phantom content and matrix lines.
void Collect(const ceq* n, std::set<const void*>& out) {
    // Null is accepted, so the calls below can pass a phantom's content or a matrix line's node
    // without testing it first.
    if (n == nullptr) {
        return;
    }
    // Nodes and records go into one set by address, so a part reached by two paths counts once.
    out.insert(n);
    if (n->info != nullptr) {
        out.insert(n->info);
        if (n->info->IsKindOf(cinfo_char::kClassName)) {
            // Accents hang from the character's record and are linked through nextAccent, so the
            // child walk at the end would miss them.
            for (const ceq* a = static_cast<const cinfo_char*>(n->info)->accentChain; a; a = a->nextAccent) {
                Collect(a, out);
            }
        } else if (n->info->IsKindOf(cinfo_phantom::kClassName)) {
            Collect(static_cast<const cinfo_phantom*>(n->info)->content, out);
        } else if (n->info->IsKindOf(cinfo_matrix::kClassName)) {
            const auto* m = static_cast<const cinfo_matrix*>(n->info);
            // Both arrays are walked to kLines, and places that hold no line add nothing.
            for (uint32_t i = 0; i < cinfo_matrix::kLines; ++i) {
                Collect(m->hlines[i].node, out);
                Collect(m->vlines[i].node, out);
            }
        }
    }
    for (const ceq* c = n->firstChild; c != nullptr; c = c->next) {
        Collect(c, out);
    }
}

::testing::AssertionResult ShareNothing(const ceq* a, const ceq* b) {
    // Two checks are needed: the first finds a pointer present in both trees, the second a part
    // that was dropped or doubled. The second compares counts only, so the callers also compare
    // the QXF text of copy and source.
    std::set<const void*> sa;
    std::set<const void*> sb;
    Collect(a, sa);
    Collect(b, sb);
    for (const void* p : sb) {
        if (sa.count(p) != 0) {
            return ::testing::AssertionFailure() << "a node or record is shared";
        }
    }
    if (sa.size() != sb.size()) {
        return ::testing::AssertionFailure() << sa.size() << " parts copied as " << sb.size();
    }
    return ::testing::AssertionSuccess();
}

using CloneTest = EngineTest;

TEST_F(CloneTest, AMatrixWithPartitionLinesCopiesWhole) {
    Load("\\B{\\T(47,3,3,0,1){\\HL(23,0,0,2)\\HL(23,1,1,2)\\VL(22,0,0,2)\\VL(22,1,1,2)"
         "\\R(1,0){\\B{\\C(a)}\\B{\\C(b)}\\B{\\C(c)}}\\R(1,0){\\B{\\C(d)}\\B{}\\B{\\C(f)}}"
         "\\R(1,0){\\B{\\C(g)}\\B{\\C(h)}\\B{\\C(i)}}}}");
    ceq* matrix = e->GetRoot()->firstChild;
    ASSERT_EQ(matrix->subtype, 47u);
    const auto* m = static_cast<const cinfo_matrix*>(matrix->info);
    // These two guards make sure the source really has line nodes in both directions; without them
    // the test could pass on a matrix with none to copy.
    ASSERT_NE(m->hlines[1].node, nullptr);
    ASSERT_NE(m->vlines[0].node, nullptr);
    ceq* copy = ceqn_editor::CloneElement(matrix);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(qxftest::WriteElement(copy), qxftest::WriteElement(matrix));
    EXPECT_TRUE(ShareNothing(matrix, copy));
    const auto* c = static_cast<const cinfo_matrix*>(copy->info);
    // The line's node has to point back to the copied matrix. ShareNothing does not follow parent
    // links, so a node still pointing at the source would get past it.
    EXPECT_EQ(c->hlines[1].node->parent, copy);
    EXPECT_EQ(qxtest::TreeInvariants().CheckTree(copy), "");
    ceq::DeleteTree(copy);  // and the source with the engine: LeakSanitizer watches both
}

TEST_F(CloneTest, ACharacterKeepsItsAccentsAtTheirPlaces) {
    Load("\\B{\\C(x)}");
    ceq* x = e->GetRoot()->firstChild;
    PlaceCaret(e->GetRoot(), x);
    // The arrays are read in pairs: kind 16 goes to place 0, 5 to place 1, 12 to place 2 and 0 to
    // place 4. Place 3 stays free, so a copy that packed the accents together would leave
    // accents[4] null and fail below.
    const uint32_t kinds[] = {16, 5, 12, 0};
    const uint32_t positions[] = {0, 1, 2, 4};
    for (int i = 0; i < 4; ++i) {
        ceq_infoholder holder;
        ASSERT_TRUE(celem_accent::Insert(e.get(), &holder, x, positions[i], kinds[i]));
    }
    e->FinishEdit(x, true);
    ceq* copy = ceqn_editor::CloneElement(x);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(qxftest::WriteElement(copy), qxftest::WriteElement(x));
    EXPECT_TRUE(ShareNothing(x, copy));
    const auto* info = static_cast<const cinfo_char*>(copy->info);
    for (uint32_t p : positions) {
        ASSERT_NE(info->accents[p], nullptr) << p;
        // An accent's subtype equals its index in the accents array, and its parent is the
        // character; the copy must keep both.
        EXPECT_EQ(info->accents[p]->subtype, p);
        EXPECT_EQ(info->accents[p]->parent, copy);
    }
    EXPECT_EQ(qxtest::TreeInvariants().CheckTree(copy), "");
    ceq::DeleteTree(copy);
}

TEST_F(CloneTest, APhantomCopiesItsContentAndOneWithoutContentCannotBeCopied) {
    // The phantom is built by hand and never put in the engine's tree, so this test has to delete
    // it along with the copy.
    ceq* content = celem_box::Create(0, 0);
    ASSERT_NE(content, nullptr);
    ceq::SetChildren(content, celem_char::Create(0, 'q'));
    ceq* phantom = celem_vphantom::Create(content, 0);
    ASSERT_NE(phantom, nullptr);
    ceq* copy = ceqn_editor::CloneElement(phantom);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(qxftest::WriteElement(copy), qxftest::WriteElement(phantom));
    const ceq* copied = static_cast<const cinfo_phantom*>(copy->info)->content;
    ASSERT_NE(copied, nullptr);
    // The content is reached through the record and not as a child, so its parent link is checked
    // separately.
    EXPECT_EQ(copied->parent, copy);
    EXPECT_EQ(qxftest::WriteElement(const_cast<ceq*>(copied)), qxftest::WriteElement(content));
    EXPECT_TRUE(ShareNothing(phantom, copy));
    ceq::DeleteTree(copy);

    // Once detached, the content can no longer be reached through the phantom, so the two are
    // deleted separately below.
    static_cast<cinfo_phantom*>(phantom->info)->content = nullptr;
    EXPECT_EQ(ceqn_editor::CloneElement(phantom), nullptr);
    ceq::DeleteTree(content);
    ceq::DeleteTree(phantom);
    EXPECT_EQ(ceqn_editor::CloneElement(nullptr), nullptr);
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace editing_test
