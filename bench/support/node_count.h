// Node counts of equation trees for the benchmark counters.
#pragma once

#include <cstdint>

#include "model/ceq.h"

namespace qxbench {

// Every node of the list starting at n, children included.
inline uint32_t CountNodes(const ceq* n) {
    uint32_t k = 0;
    for (; n != nullptr; n = n->next) {
        k += 1 + CountNodes(n->firstChild);
    }
    return k;
}

}  // namespace qxbench
