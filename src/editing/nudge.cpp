// Nudging: the user offset of single nodes (1/32 point, each axis within the limit), the moves of the selection
// by one screen pixel, the absolute nudge of the selection, the nudge the selection shares, and the upkeep of the
// equation's register of nudged nodes.
#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <unordered_set>
#include <vector>

#include "editing/ceqn_editor.h"
#include "editing/selection_walk.h"
#include "foundation/helpers.h"
#include "model/ceq.h"
#include "model/info.h"
#include "platform/messages.h"

namespace {

// Sets a node's nudge and keeps the register in step.
void PutNudge(ceqn_nudge_list& nudges, ceq* node, mypoint value) {
    const bool wasZero = node->nudge.IsZero();
    node->nudge = value;
    if (value.IsZero()) {
        if (!wasZero) {
            nudges.Remove(node);
        }
    } else if (wasZero) {
        nudges.Set(node);
    }
}

int32_t HoldToLimit(int32_t v, bool* beyond) {
    if (v > ceqn_editor::kNudgeLimit) {
        *beyond = true;
        return ceqn_editor::kNudgeLimit;
    }
    if (v < -ceqn_editor::kNudgeLimit) {
        *beyond = true;
        return -ceqn_editor::kNudgeLimit;
    }
    return v;
}

// Every node of the tree from `root` in tree order: children, accent chains, hidden phantom contents and matrix
// lines. Iterative, so that a deep tree costs no stack.
template <class Visit>
void ForEachTreeNode(ceq* root, Visit&& visit) {
    std::vector<ceq*> pending;
    if (root != nullptr) {
        pending.push_back(root);
    }
    while (!pending.empty()) {
        ceq* n = pending.back();
        pending.pop_back();
        visit(n);
        // Pushed in reverse, so that they come out in order.
        const size_t mark = pending.size();
        for (ceq* c = n->firstChild; c != nullptr; c = c->next) {
            pending.push_back(c);
        }
        ceq_info* info = n->info;
        if (info != nullptr) {
            if (n->kind == ceq::kChar && info->IsKindOf(cinfo_char::kClassName)) {
                for (ceq* a = static_cast<cinfo_char*>(info)->accentChain; a != nullptr; a = a->nextAccent) {
                    pending.push_back(a);
                }
            } else if (n->kind == ceq::kVPhantom && info->IsKindOf(cinfo_phantom::kClassName)) {
                if (ceq* content = static_cast<cinfo_phantom*>(info)->content) {
                    pending.push_back(content);
                }
            } else if (n->kind == ceq::kTemplate && n->subtype == ceq::kMatrixTemplate &&
                       info->IsKindOf(cinfo_matrix::kClassName)) {
                const auto* m = static_cast<cinfo_matrix*>(info);
                for (uint32_t i = 0; i < cinfo_matrix::kLines; ++i) {
                    if (m->hlines[i].node != nullptr) {
                        pending.push_back(m->hlines[i].node);
                    }
                    if (m->vlines[i].node != nullptr) {
                        pending.push_back(m->vlines[i].node);
                    }
                }
            }
        }
        std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(mark), pending.end());
    }
}

}  // namespace

int32_t ceqn_editor::NudgeStep() const {
    const uint32_t z = zoom < 1 ? 100 : zoom;
    return RoundToInt(3200.0f / static_cast<float>(z));
}

bool ceqn_editor::NudgeNodeBy(ceq* node, int32_t dx, int32_t dy) {
    if (node == nullptr) {
        return false;
    }
    if (std::abs(node->nudge.x + dx) > kNudgeLimit) {
        Messages().Beep(kBeepStop);
        dx = 0;
    }
    if (std::abs(node->nudge.y + dy) > kNudgeLimit) {
        Messages().Beep(kBeepStop);
        dy = 0;
    }
    if (dx == 0 && dy == 0) {
        return false;
    }
    PutNudge(nudges, node, mypoint(node->nudge.x + dx, node->nudge.y + dy));
    ceqn::SetFlagsRecursive(node, ceq::kFlagLaidOut | ceq::kFlagPaintValid, false);
    return true;
}

void ceqn_editor::SetNodeNudge(ceq* node, int32_t x, int32_t y) {
    if (node == nullptr) {
        return;
    }
    bool beyond = false;
    x = HoldToLimit(x, &beyond);
    y = HoldToLimit(y, &beyond);
    if (beyond) {
        Messages().Beep(kBeepStop);
    }
    PutNudge(nudges, node, mypoint(x, y));
    ceqn::SetFlagsRecursive(root, ceq::kFlagPaintValid, false);
}

bool ceqn_editor::NudgeEqualsInTree(const ceq* node, mypoint point) {
    if (node == nullptr) {
        return true;
    }
    bool same = true;
    ForEachTreeNode(const_cast<ceq*>(node), [&same, point](ceq* n) {
        if (n->nudge != point) {
            same = false;
        }
    });
    return same;
}

void ceqn_editor::ForEachNudgeUnit(const std::function<void(ceq*)>& visit) const {
    if (hasSelection == 0) {
        return;
    }
    const selection_shape shape = GetSelectionShape(*this);
    using form = selection_shape::form;
    switch (shape.kind) {
        case form::none:
            return;
        case form::part:
        case form::wholeMultiBox:
        case form::wholeBox:
            visit(shape.node);
            return;
        case form::range:
            if (shape.node != nullptr && shape.node->firstChild == nullptr) {
                visit(shape.node);  // an empty box moves as a whole
                return;
            }
            [[fallthrough]];
        default:
            ForEachSelectedElement(shape, true, [&visit](ceq* n) {
                visit(n);
                return true;
            });
            return;
    }
}

namespace {

// After a selection nudge: each box holding moved units is laid out again from its first moved unit up (the units
// come in order, so the first of a run of one box is the place to restart from).
void MarkUnitsUp(const std::vector<ceq*>& units) {
    const ceq* box = nullptr;
    for (ceq* u : units) {
        if (u->parent != box || box == nullptr) {
            ceq::MarkDirtyUp(u);
        }
        box = u->parent;
    }
}

}  // namespace

bool ceqn_editor::NudgeSelectionBy(int32_t dx, int32_t dy) {
    std::vector<ceq*> units;
    ForEachNudgeUnit([&units](ceq* u) { units.push_back(u); });
    bool moved = false;
    for (ceq* u : units) {
        moved = NudgeNodeBy(u, dx, dy) || moved;
    }
    if (moved) {
        MarkUnitsUp(units);
    }
    return moved;
}

void ceqn_editor::SetSelectionNudge(int32_t x, int32_t y) {
    std::vector<ceq*> units;
    ForEachNudgeUnit([&units](ceq* u) { units.push_back(u); });
    bool beyond = false;
    x = HoldToLimit(x, &beyond);
    y = HoldToLimit(y, &beyond);
    if (beyond) {
        Messages().Beep(kBeepStop);
    }
    for (ceq* u : units) {
        PutNudge(nudges, u, mypoint(x, y));
        ceqn::SetFlagsRecursive(u, ceq::kFlagLaidOut | ceq::kFlagPaintValid, false);
    }
    ceqn::SetFlagsRecursive(root, ceq::kFlagPaintValid, false);
    MarkUnitsUp(units);
}

namespace {

bool Step(ceqn_editor& e, int32_t dx, int32_t dy) {
    if (e.hasSelection == 0) {
        return false;
    }
    const bool moved = e.IsPartSelection() ? e.NudgeNodeBy(e.caretElement, dx, dy) : e.NudgeSelectionBy(dx, dy);
    if (!moved) {
        return false;  // every unit at its limit: it beeped, and the equation is as it was
    }
    e.formatStale = 1;
    e.modified = 1;
    e.changedSinceAutosave = 1;
    return true;
}

}  // namespace

bool ceqn_editor::StepNudgeLeft() { return Step(*this, -NudgeStep(), 0); }
bool ceqn_editor::StepNudgeRight() { return Step(*this, NudgeStep(), 0); }
bool ceqn_editor::StepNudgeUp() { return Step(*this, 0, -NudgeStep()); }
bool ceqn_editor::StepNudgeDown() { return Step(*this, 0, NudgeStep()); }

bool ceqn_editor::GetSelectionNudge(mypoint& out) const {
    if (hasSelection == 0) {
        if (caretElement == nullptr) {
            return false;
        }
        out = caretElement->nudge;
        return true;
    }
    bool any = false;
    bool same = true;
    mypoint reference;
    ForEachNudgeUnit([&](ceq* u) {
        if (!same) {
            return;
        }
        if (!any) {
            any = true;
            reference = u->nudge;
        }
        if (u->nudge != reference) {
            same = false;
            return;
        }
        for (const ceq* c = u->firstChild; c != nullptr && same; c = c->next) {
            same = NudgeEqualsInTree(c, mypoint(0, 0));
        }
    });
    if (!any || !same) {
        return false;
    }
    out = reference;
    return true;
}

void ceqn_editor::SyncNudgeList() {
    std::vector<ceq*> inTree;
    ForEachTreeNode(root, [&inTree](ceq* n) {
        if (!n->nudge.IsZero()) {
            inTree.push_back(n);
        }
    });
    if (inTree.empty() && nudges.First() == nullptr) {
        return;
    }
    // The registered nodes are compared by address only: one that left the tree may be freed already.
    std::vector<ceq*> registered;
    for (const ceq_nudge* entry = nudges.First(); entry != nullptr; entry = nudges.Next(entry)) {
        registered.push_back(entry->node);
    }
    const std::unordered_set<ceq*> live(inTree.begin(), inTree.end());
    std::vector<ceq*> order;
    order.reserve(inTree.size());
    std::unordered_set<ceq*> kept;
    for (ceq* n : registered) {
        if (live.count(n) != 0 && kept.insert(n).second) {
            order.push_back(n);
        }
    }
    for (ceq* n : inTree) {
        if (kept.count(n) == 0) {
            order.push_back(n);
        }
    }
    if (order != registered) {
        nudges.Rebuild(order.data(), static_cast<uint32_t>(order.size()));
    }
}
