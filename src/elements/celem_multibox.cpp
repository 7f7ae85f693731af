/*
 * Makes a multi-line box as a node plus its record; when the record cannot be allocated, the node
 * is deleted again.
 */
#include "elements/celem_multibox.h"

#include <new>

#include "model/ceq.h"
#include "model/info.h"

ceq* celem_multibox::Create(uint32_t alignment, uint32_t second) {
    ceq* node = ceq::Create(ceq::kMultiBox, 0, 0);
    if (node == nullptr) {
        return nullptr;
    }
    node->info = new (std::nothrow) cinfo_multibox(alignment, second);
    if (node->info == nullptr) {
        delete node;
        return nullptr;
    }
    return node;
}
