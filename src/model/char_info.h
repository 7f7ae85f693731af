// The character record of a node.
#pragma once

#include "model/ceq.h"
#include "model/info.h"

// The character record of a node, or null when it carries none.
inline cinfo_char* CharInfoOf(const ceq* node) {
    if (node == nullptr || node->info == nullptr || !node->info->IsKindOf(cinfo_char::kClassName)) {
        return nullptr;
    }
    return static_cast<cinfo_char*>(node->info);
}
