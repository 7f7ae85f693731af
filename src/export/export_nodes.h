// What both vector exports read of a node the same way: its info record of a given class, and the symbol row of
// each accent kind drawn as a glyph.
#pragma once

#include <cstdint>

#include "model/ceq.h"
#include "model/info.h"

// The node's info record when it is of class Info; null otherwise.
template <typename Info>
const Info* ExportInfoOf(const ceq* node) {
    const ceq_info* info = ceq::GetInfo(node);
    return info != nullptr && info->IsKindOf(Info::kClassName) ? static_cast<const Info*>(info) : nullptr;
}

// The symbol row of an accent kind drawn as a glyph; 0 for the bar kinds (1, 22, 23, 24) and kinds above 29.
inline uint32_t AccentSymbolRow(uint32_t kind) {
    constexpr uint32_t kRows[30] = {
        320, 0,   71,  518, 463, 388, 176, 475, 171, 161,  // 0-9
        160, 132, 217, 125, 54,  209, 110, 70,  146, 176,  // 10-19
        543, 544, 0,   0,   0,   55,  283, 412, 398, 267,  // 20-29
    };
    return kind < 30 ? kRows[kind] : 0;
}
