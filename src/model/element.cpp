/*
 * Moves a writer past a node whose handler emits no text.
 */
#include "model/element.h"

#include "model/ceq.h"

ceq* ceqn_element::Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const {
    return node != nullptr ? node->next : nullptr;
}
