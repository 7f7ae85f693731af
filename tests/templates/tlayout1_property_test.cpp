// Seeded random equations with templates of the fraction, script, under/over, limit, accent and box families
// nested up to 8 deep, edited as the editing engine edits them: after every incremental layout each node is
// placed exactly as a full layout of the same tree places it.
#include <set>
#include <sstream>

#include "tlayout1_fixture.h"

namespace tlayout_test {
namespace QX_TEST_FILE {
namespace {

// The first node whose box, ink or baseline differs, described; empty when all agree.
std::string FirstDifference(const std::vector<Placement>& a, const std::vector<Placement>& b) {
    if (a.size() != b.size()) {
        return "node counts " + std::to_string(a.size()) + " and " + std::to_string(b.size());
    }
    // The first differing node none of whose descendants differ: where the difference starts.
    auto differs = [&](size_t i) {
        return a[i].box != b[i].box || a[i].ink != b[i].ink || a[i].baseline != b[i].baseline;
    };
    std::set<const ceq*> above;
    for (size_t i = 0; i < a.size(); ++i) {
        if (differs(i)) {
            for (const ceq* p = a[i].node->parent; p != nullptr; p = p->parent) {
                above.insert(p);
            }
        }
    }
    std::string shown;
    int count = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        if (differs(i) && above.count(a[i].node) == 0) {
            std::ostringstream out;
            const ceq* n = a[i].node;
            out << "node " << i << " kind " << n->kind << " subtype " << n->subtype;
            if (n->parent != nullptr) {
                out << " in kind " << n->parent->kind << " subtype " << n->parent->subtype;
            }
            out << ": incremental box (" << a[i].box.left << "," << a[i].box.top << "," << a[i].box.right << ","
                << a[i].box.bottom << ") bl " << a[i].baseline << ", full (" << b[i].box.left << "," << b[i].box.top
                << "," << b[i].box.right << "," << b[i].box.bottom << ") bl " << b[i].baseline;
            shown += out.str() + "\n";
            if (++count == 4) {
                break;
            }
        }
    }
    return shown;
}

uint32_t NodesInTemplates(const ceq* n, bool inside) {
    uint32_t k = 0;
    for (; n != nullptr; n = n->next) {
        k += inside ? 1 : 0;
        k += NodesInTemplates(n->firstChild, inside || n->kind == ceq::kTemplate);
    }
    return k;
}

TEST_F(TemplateLayout, IncrementalLayoutOfTemplatesEqualsFull) {
    uint32_t templated = 0;
    uint32_t total = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        ceqn e;
        Generator gen(seed);
        gen.UseTemplates(30, 8);
        e.SetRoot(gen.Equation(80, 8));
        e.zoom = 100 + 50 * (seed % 5);
        e.ForceLayoutBox(e.root);
        e.paintedZoom = e.zoom;
        templated += NodesInTemplates(e.root, false);
        total += Generator::CountTree(e.root);
        for (int step = 0; step < 30; ++step) {
            const std::string before = DumpTree(e.root);
            const std::string what = gen.Edit(e, e.root);
            const auto [incremental, full] = IncrementalThenFull(e);
            const std::string diff = FirstDifference(incremental, full);
            ASSERT_TRUE(diff.empty()) << "seed " << seed << " step " << step << " edit " << what << "\n"
                                      << diff << "\nbefore: " << before << "\nafter:  " << DumpTree(e.root);
        }
    }
    // The generator really puts a good share of the equation inside templates.
    EXPECT_GT(templated * 4, total);
}

// Laying the same tree out twice in full gives the same placements: no template reads what its own previous
// layout left behind.
TEST_F(TemplateLayout, RepeatedFullLayoutOfTemplatesIsStable) {
    for (uint32_t seed = 100; seed < 110; ++seed) {
        ceqn e;
        Generator gen(seed);
        gen.UseTemplates(40, 8);
        e.SetRoot(gen.Equation(120, 6));
        e.ForceLayoutBox(e.root);
        std::vector<Placement> first;
        Snapshot(e.root, first);
        e.ForceLayoutBox(e.root);
        std::vector<Placement> second;
        Snapshot(e.root, second);
        const std::string diff = FirstDifference(first, second);
        EXPECT_TRUE(diff.empty()) << "seed " << seed << "\n" << diff << "\n" << DumpTree(e.root);
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace tlayout_test
