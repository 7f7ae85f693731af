// Element counts of conversion trees for the benchmark counters.
#pragma once

#include <cstdint>

#include "convert/tree/ml_template.h"

namespace qxbench {

// The element and every element below it.
inline int64_t CountMlElements(const CMlBase& element) {
    int64_t count = 1;
    if (const auto* parent = dynamic_cast<const CMlTemplate*>(&element)) {
        for (int32_t i = 0; i < parent->GetChildCount(); ++i) {
            count += CountMlElements(*parent->GetChild(static_cast<uint32_t>(i)));
        }
    }
    return count;
}

}  // namespace qxbench
