// A checker of the node tree's links and of the engine's caret and selection fields, for the editing tests:
// every child points back at its parent, sibling links agree both ways, a parent's first child has no previous
// sibling, no node is reached twice, accent chains hang on their character, the caret and the selection ends
// lie in the tree, and the register of nudged nodes holds exactly the nudged nodes. CheckEditor returns an empty text when everything holds, else one line per problem.
#pragma once

#include <sstream>
#include <string>
#include <unordered_set>

#include "editing/ceqn_editor.h"
#include "model/ceq.h"
#include "model/info.h"

namespace qxtest {

class TreeInvariants {
public:
    // The links of the tree under `root` (the root itself must stand alone).
    std::string CheckTree(const ceq* root) {
        problems_.str("");
        seen_.clear();
        if (root != nullptr) {
            if (root->parent != nullptr || root->next != nullptr || root->previous != nullptr) {
                Problem(root, "the root has a parent or siblings");
            }
            Walk(root, 0);
        }
        return problems_.str();
    }

    // The tree of the engine, and its caret and selection.
    std::string CheckEditor(const ceqn_editor& e) {
        std::string out = CheckTree(e.GetRoot());
        std::ostringstream more;
        auto inTree = [this](const ceq* n) { return n == nullptr || seen_.count(n) != 0; };
        if (e.hasSelection == 0) {
            if (e.currentBox == nullptr && e.GetRoot() != nullptr) {
                more << "no caret box\n";
            }
            if (e.currentBox != nullptr) {
                if (!inTree(e.currentBox)) {
                    more << "the caret box is not in the tree\n";
                } else if (e.currentBox->kind != ceq::kBox) {
                    more << "the caret box is of kind " << e.currentBox->kind << "\n";
                }
                if (e.caretElement != nullptr && e.caretElement->parent != e.currentBox) {
                    more << "the caret element is not a child of the caret box\n";
                }
            }
            if (e.selFromBox != nullptr || e.selToBox != nullptr || e.selFromElement != nullptr ||
                e.selToElement != nullptr) {
                more << "selection ends set without a selection\n";
            }
        } else {
            if (!inTree(e.selFromBox) || !inTree(e.selToBox) || e.selFromBox == nullptr || e.selToBox == nullptr) {
                more << "a selection box is missing or not in the tree\n";
            }
            // A part selection holds a part of a template or character in the box of that template or character.
            const bool part = e.selFromElement != nullptr && e.selFromElement == e.selToElement &&
                              e.selFromElement->parent != nullptr &&
                              (e.selFromElement->parent->kind == ceq::kTemplate ||
                               e.selFromElement->parent->kind == ceq::kChar) &&
                              e.selFromElement->parent->parent == e.selFromBox;
            if (!part && e.selFromElement != nullptr && e.selFromElement->parent != e.selFromBox) {
                more << "the selection's start element is not in its box\n";
            }
            if (!part && e.selToElement != nullptr && e.selToElement->parent != e.selToBox) {
                more << "the selection's end element is not in its box\n";
            }
        }
        // The register of nudged nodes holds exactly the nudged nodes of the tree (its nodes compared by address,
        // never read: one that left the tree may be freed).
        auto& nudges = const_cast<ceqn_nudge_list&>(e.nudges);
        for (const ceq_nudge* entry = nudges.First(); entry != nullptr; entry = nudges.Next(entry)) {
            if (seen_.count(entry->node) == 0) {
                more << "a registered nudged node is not in the tree\n";
            }
        }
        for (const ceq* n : seen_) {
            if (!n->nudge.IsZero() && !nudges.Contains(const_cast<ceq*>(n))) {
                more << "nudged node " << n->serial << " is not registered\n";
            }
        }
        return out + more.str();
    }

    size_t NodeCount() const { return seen_.size(); }

private:
    void Problem(const ceq* n, const char* what) {
        problems_ << "node " << n->serial << " (kind " << n->kind << "): " << what << "\n";
    }

    void Walk(const ceq* node, int depth) {
        if (depth > 4096) {
            Problem(node, "nesting too deep");
            return;
        }
        if (!seen_.insert(node).second) {
            Problem(node, "reached twice");
            return;
        }
        if (node->firstChild != nullptr && node->firstChild->previous != nullptr) {
            Problem(node, "its first child has a previous sibling");
        }
        for (const ceq* c = node->firstChild; c != nullptr; c = c->next) {
            if (c->parent != node) {
                Problem(c, "its parent link does not point at the parent that lists it");
            }
            if (c->next != nullptr && c->next->previous != c) {
                Problem(c, "its next sibling's previous link points elsewhere");
            }
            if (seen_.count(c) != 0) {
                Problem(c, "a sibling cycle");
                return;
            }
            Walk(c, depth + 1);
        }
        if (node->kind == ceq::kChar && node->info != nullptr && node->info->IsKindOf(cinfo_char::kClassName)) {
            for (const ceq* a = static_cast<const cinfo_char*>(node->info)->accentChain; a != nullptr;
                 a = a->nextAccent) {
                if (a->parent != node) {
                    Problem(a, "an accent that does not hang on its character");
                }
                if (!seen_.insert(a).second) {
                    Problem(a, "an accent reached twice");
                    break;
                }
            }
        }
    }

    std::ostringstream problems_;
    std::unordered_set<const ceq*> seen_;
};

}  // namespace qxtest
