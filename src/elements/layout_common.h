// Quantities the element layouts share: sizes in points, spacing entries in pixels, spacing classes.
#pragma once

#include <cstdint>

#include "foundation/helpers.h"
#include "model/ceq.h"
#include "model/ceqn.h"
#include "model/ceqn_table.h"
#include "model/info.h"
#include "model/layout_math.h"

namespace qxlayout {

inline bool IsCharOf(const ceq* n, uint32_t subtype) {
    return n != nullptr && n->kind == ceq::kChar && n->subtype == subtype;
}
inline bool IsTemplate(const ceq* n) { return n != nullptr && n->kind == ceq::kTemplate; }
inline bool IsTemplateOf(const ceq* n, uint32_t number) { return IsTemplate(n) && n->subtype == number; }

inline cinfo_char* CharInfo(const ceq* n) {
    ceq_info* info = ceq::GetInfo(n);
    return info != nullptr && info->IsKindOf(cinfo_char::kClassName) ? static_cast<cinfo_char*>(info) : nullptr;
}
// The box record of a box node (its line spacing and layout restart); null for a node without one.
inline cinfo_box* BoxInfo(const ceq* n) { return cinfo_box::Of(ceq::GetInfo(n)); }
inline bool HasAccents(const ceq* n) {
    const cinfo_char* c = CharInfo(n);
    return c != nullptr && c->accentChain != nullptr;
}
inline bool HasAccentAt(const ceq* n, uint32_t position) {
    const cinfo_char* c = CharInfo(n);
    return c != nullptr && position < cinfo_char::kAccentPositions && c->accents[position] != nullptr;
}

// The value of a spacing entry as stored (switches and percentages read it so).
inline float EntryValue(ceqn* eq, uint32_t entry) { return eq->GetSpacing(entry)->value; }

// Ascent share of a zoomed size: trunc(z * (100 - e98) / 100), and the descent share.
inline float AscentShare(ceqn* eq, float points) {
    return eq->ApplyZoom(points) * (100.0f - EntryValue(eq, 98)) / 100.0f;
}
inline float DescentShare(ceqn* eq, float points) { return eq->ApplyZoom(points) * EntryValue(eq, 98) / 100.0f; }

// Points of the size index of a node's parent (a root node uses its own).
inline float ParentSizePoints(ceqn* eq, const ceq* node) {
    const ceq* p = node->parent != nullptr ? node->parent : node;
    return eq->GetSizeIndexPoints(ceq::GetSizeIndex(p));
}

// The spacing class of a symbol id.
inline uint32_t SymbolClass(const ceq* n) { return ceqn_table::GetSymbol(n->param).spacingClass; }
inline bool OwnClass(const ceq* n) { return (n->flags & ceq::kFlagOwnSpacingClass) != 0; }
// The class a one-byte character takes by its code. A hyphen of text joins the words beside it: it is an ordinary
// character, never a binary or single operator.
inline uint32_t CharCodeClass(const ceq* n) {
    return ceqn::IsTextHyphen(n) ? 0 : ceqn_table::GetCharClass(n->param);
}

}  // namespace qxlayout
