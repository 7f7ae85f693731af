// Equations for the export tests: the fixture face for every name, node makers and item listings.
#pragma once

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "elements/layout_fixture.h"
#include "export/eps_pdf/epsf_items.h"

namespace exporttest {

using namespace qxtest;

// One chain of the container: its items in chain order.
inline std::vector<std::vector<const epsf_t*>> Chains(const epsf_items& tree) {
    std::vector<std::vector<const epsf_t*>> out;
    tree.ForEach([&out](const epsf_t* head) {
        std::vector<const epsf_t*> chain;
        for (const epsf_t* i = head; i != nullptr; i = i->next) {
            chain.push_back(i);
        }
        out.push_back(chain);
    });
    return out;
}

inline std::vector<const epsf_t*> ItemsOfKind(const epsf_items& tree, uint32_t kind) {
    std::vector<const epsf_t*> out;
    for (const auto& chain : Chains(tree)) {
        for (const epsf_t* i : chain) {
            if (i->node->kind == kind) {
                out.push_back(i);
            }
        }
    }
    return out;
}

inline size_t ItemCount(const epsf_items& tree) {
    size_t n = 0;
    for (const auto& chain : Chains(tree)) {
        n += chain.size();
    }
    return n;
}

class ExportTest : public ::testing::Test {
protected:
    void SetUp() override { fonts_ = UseFixtureFonts(); }
    ceq* Lay(ceq* root) { return LayOutAsRoot(eq, root); }

    ceqn eq;

private:
    std::unique_ptr<ScopedReferenceFonts> fonts_;
};

}  // namespace exporttest
