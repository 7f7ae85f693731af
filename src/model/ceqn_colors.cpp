// Colour ids of a subtree: remapping, collecting, and merging a pasted subtree's colour table into the equation's.
#include <cstdio>
#include <cstring>

#include "foundation/helpers.h"
#include "model/ceqn.h"
#include "model/info.h"
#include "model/color_use.h"

namespace {

constexpr uint32_t kBoxTemplate = 57;
constexpr uint32_t kSameNameAndChannels = ceqn_color_table::kMatchName | ceqn_color_table::kMatchRgb |
                                          ceqn_color_table::kMatchCmyk | ceqn_color_table::kMatchGray;

bool HasBackground(const ceq* node) {
    return node->kind == ceq::kBox || node->kind == ceq::kStretchy;
}

// The line nodes of a matrix template, each table walked no further than its 32 entries whatever counts a file
// has set.
template <typename Fn>
void ForEachMatrixLine(const ceq* node, Fn&& fn) {
    if (node->kind != ceq::kTemplate || node->subtype != ceq::kMatrixTemplate || node->info == nullptr ||
        !node->info->IsKindOf(cinfo_matrix::kClassName)) {
        return;
    }
    const auto* m = static_cast<const cinfo_matrix*>(node->info);
    const uint32_t rows = m->rows < cinfo_matrix::kLines ? m->rows : cinfo_matrix::kLines;
    const uint32_t columns = m->columns < cinfo_matrix::kLines ? m->columns : cinfo_matrix::kLines;
    for (uint32_t i = 0; i < rows; ++i) {
        if (ceq* line = m->GetHLineNode(i)) {
            fn(line);
        }
    }
    for (uint32_t i = 0; i < columns; ++i) {
        if (ceq* line = m->GetVLineNode(i)) {
            fn(line);
        }
    }
}

void AddId(myarray<uint32_t>& ids, uint32_t id) {
    const uint32_t* items = ids.GetItems();
    for (uint32_t i = 0; i < ids.GetCount(); ++i) {
        if (items[i] == id) {
            return;
        }
    }
    ids.Append(&id, 1);
}

// "%s - %d" within a colour name's 63 bytes: the base is shortened so that the suffix always fits.
void NumberedName(const char* base, uint32_t n, char out[color_unit_t::kNameBytes]) {
    char suffix[16];
    const int suffixLength = std::snprintf(suffix, sizeof(suffix), " - %u", n);
    const size_t room = color_unit_t::kNameBytes - 1 - static_cast<size_t>(suffixLength);
    const size_t baseLength = strnlen(base, color_unit_t::kNameBytes - 1);
    const size_t keep = baseLength < room ? baseLength : room;
    std::memcpy(out, base, keep);
    std::memcpy(out + keep, suffix, static_cast<size_t>(suffixLength) + 1);
}

}  // namespace

void ceqn::RemapColorIds(ceq* first, uint32_t oldId, uint32_t newId) {
    for (ceq* node = first; node != nullptr;) {
        if (node->color == oldId) {
            node->color = newId;
        }
        if (HasBackground(node) && node->background >= 2 && node->background == oldId) {
            node->background = newId;
        }
        if (node->kind == ceq::kChar) {
            for (ceq* accent = node->info != nullptr && node->info->IsKindOf(cinfo_char::kClassName)
                                   ? static_cast<cinfo_char*>(node->info)->accentChain
                                   : nullptr;
                 accent != nullptr; accent = accent->nextAccent) {
                if (accent->color == oldId) {
                    accent->color = newId;
                }
            }
        }
        ForEachMatrixLine(node, [&](ceq* line) {
            if (line->color == oldId) {
                line->color = newId;
            }
        });
        RemapColorIds(node->firstChild, oldId, newId);
        node = node->next;
        if (node == first) {
            break;
        }
    }
}

namespace {

// Calls fn(id) for every colour id a node, the nodes after it on its level and all their descendants use: every
// node's colour, the background of boxes and stretchy symbols, the colours of a character's accents and of a
// matrix's lines, and the background of a box template's frame. Stops as soon as fn returns true, and returns
// whether it did.
template <typename Fn>
bool VisitColorIds(const ceq* first, Fn&& fn) {
    for (const ceq* node = first; node != nullptr;) {
        if (fn(node->color)) {
            return true;
        }
        if (HasBackground(node) && node->background >= 2 && fn(node->background)) {
            return true;
        }
        if (node->kind == ceq::kChar && node->info != nullptr && node->info->IsKindOf(cinfo_char::kClassName)) {
            for (const ceq* accent = static_cast<const cinfo_char*>(node->info)->accentChain; accent != nullptr;
                 accent = accent->nextAccent) {
                if (fn(accent->color)) {
                    return true;
                }
            }
        }
        bool found = false;
        ForEachMatrixLine(node, [&](const ceq* line) { found = found || fn(line->color); });
        if (found) {
            return true;
        }
        if (node->kind == ceq::kTemplate && node->subtype == kBoxTemplate && node->firstChild != nullptr &&
            node->firstChild->next != nullptr && node->firstChild->next->background >= 2 &&
            fn(node->firstChild->next->background)) {
            return true;
        }
        if (VisitColorIds(node->firstChild, fn)) {
            return true;
        }
        node = node->next;
        if (node == first) {
            break;
        }
    }
    return false;
}

}  // namespace

void ceqn::CollectColorIds(ceq* first, myarray<uint32_t>& ids) {
    VisitColorIds(first, [&](uint32_t id) {
        AddId(ids, id);
        return false;
    });
}

bool IsColorIdUsed(uint32_t colorId, const ceq* node) {
    return VisitColorIds(node, [colorId](uint32_t id) { return id == colorId; });
}

void ceqn::MergeColorTable(ceqn_color_table* other, ceq* subtree) {
    if (other == nullptr) {
        return;
    }
    // Move the pasted ids out of the way first, so that no id of either table is taken for another colour.
    color_unit_t c;
    for (uint32_t i = 0; i < other->GetCount(); ++i) {
        if (!other->GetAt(i, &c)) {
            continue;
        }
        const uint32_t temporary = ToggleColorHighByte(c.id);
        RemapColorIds(subtree, c.id, temporary);
        c.id = temporary;
        other->SetAt(i, &c);
    }
    if (other->GetCount() == 0) {
        return;
    }
    myarray<uint32_t> used;
    CollectColorIds(subtree, used);

    for (uint32_t u = 0; u < used.GetCount(); ++u) {
        const uint32_t temporary = used.GetItems()[u];
        uint32_t index = 0;
        if (!other->FindById(temporary, &c, &index)) {
            continue;
        }
        uint32_t target = ToggleColorHighByte(temporary);
        uint32_t found = 0;
        if (colors.FindMatch(&c, &found, ceqn_color_table::kMatchName | ceqn_color_table::kMatchRgb)) {
            target = found;
        } else if (colors.FindMatch(&c, &found, ceqn_color_table::kMatchName)) {
            // A colour of that name with other channels: the pasted one goes in as "name - 2", "name - 3", ...,
            // reusing a numbered colour that already has its channels. Every candidate name differs from the
            // others, so among count + 2 of them one is free.
            color_unit_t numbered = c;
            const uint32_t limit = colors.GetCount() + 2;
            for (uint32_t n = 2; n <= limit; ++n) {
                NumberedName(c.name, n, numbered.name);
                if (colors.FindMatch(&numbered, &found, kSameNameAndChannels)) {
                    target = found;
                    break;
                }
                if (!colors.FindMatch(&numbered, &found, ceqn_color_table::kMatchName)) {
                    if (colors.AddNew(&numbered, &found)) {
                        target = found;
                    }
                    break;
                }
            }
        } else {
            color_unit_t added = c;
            if (colors.AddNew(&added, &found)) {
                target = found;
            }
        }
        RemapColorIds(subtree, temporary, target);
        c.id = target;
        other->SetAt(index, &c);
    }
}
