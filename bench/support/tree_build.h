// Building large equation trees for the benchmarks in time linear in their size.
#pragma once

#include "model/ceq.h"

namespace qxbench {

// Links `child` after `last`, the last child of `parent` so far (null when it has none); returns `child`, the
// new last child.
inline ceq* AppendChild(ceq* parent, ceq* last, ceq* child) {
    child->parent = parent;
    if (last == nullptr) {
        parent->firstChild = child;
    } else {
        last->next = child;
        child->previous = last;
    }
    return child;
}

}  // namespace qxbench
