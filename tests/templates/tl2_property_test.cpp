// Random equations holding fence, mid, horizontal fence, root, division, under and over bar and matrix templates,
// mixed with integral, operator box and arrow templates: after every seeded edit the incremental layout places every
// node as a full layout of the same tree does.
#include <gtest/gtest.h>

#include "../elements/layout_fixture.h"

namespace QX_TEST_FILE {
namespace {

using namespace qxtest;

uint32_t CountFamilies(const ceq* n) {
    uint32_t k = 0;
    for (; n != nullptr; n = n->next) {
        if (n->kind == ceq::kTemplate) {
            switch (n->subtype) {
                case 0: case 1: case 2: case 3: case 4: case 5: case 11: case 12: case 13: case 14: case 45:
                case 46: case 47: case 54: case 55: case 60: case 61: case 62: ++k; break;
                default: break;
            }
        }
        k += CountFamilies(n->firstChild);
    }
    return k;
}

class TemplateProperty : public ::testing::Test {
protected:
    void SetUp() override { fonts_ = UseFixtureFonts(); }
    std::unique_ptr<ScopedReferenceFonts> fonts_;
};

TEST_F(TemplateProperty, IncrementalEqualsFullWithFenceRootDivisionBarAndMatrixTemplates) {
    uint32_t templates = 0;
    // Seeds 1-120, and 309: a matrix cell kept from an earlier layout must not keep the earlier column alignment.
    std::vector<uint32_t> seeds;
    for (uint32_t seed = 1; seed <= 120; ++seed) {
        seeds.push_back(seed);
    }
    seeds.push_back(309);
    for (const uint32_t seed : seeds) {
        ceqn e;
        Generator gen(seed, Generator::kFenceRootDivisionBarMatrixTemplates | Generator::kIntegralOperatorArrowTemplates);
        e.SetRoot(gen.Equation(60, 8));
        templates += CountFamilies(e.root);
        e.zoom = 100 + 50 * (seed % 4);
        e.ForceLayoutBox(e.root);
        e.paintedZoom = e.zoom;
        for (int step = 0; step < 40; ++step) {
            const std::string what = gen.Edit(e, e.root);
            const auto [incremental, full] = IncrementalThenFull(e);
            ASSERT_EQ(incremental.size(), full.size());
            for (size_t i = 0; i < full.size(); ++i) {
                const bool same = incremental[i].box == full[i].box && incremental[i].ink == full[i].ink &&
                                  incremental[i].baseline == full[i].baseline;
                ASSERT_TRUE(same) << "seed " << seed << " step " << step << " edit " << what << " node " << i
                                  << " kind " << full[i].node->kind << " subtype " << full[i].node->subtype
                                  << "\n" << DumpTree(e.root);
            }
        }
    }
    EXPECT_GE(templates, 60u);
}

}  // namespace
}  // namespace QX_TEST_FILE
