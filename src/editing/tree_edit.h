// Small relinking steps the removal commands share. Unlike the walks of tree_walk.h they change links; each keeps
// the four links and the parent of every node it moves consistent.
#pragma once

class ceq;
class ceqn_editor;

namespace tree_edit {

// `replacement` takes `old`'s place among its siblings, under its parent, or as the engine's root; `old` is left
// without sibling and parent links (its children stay).
void TakePlace(ceqn_editor* editor, ceq* old, ceq* replacement);
// Every node of the list from `first` on gets `parent`.
void SetParentOfList(ceq* first, ceq* parent);
// Ends the children of `box` after `at`; with no `at` the box is left empty. The cut-off nodes keep their links.
void CutAfter(ceq* box, ceq* at);
// Links a list (if any) into `box` after `at`, or at its front with no `at`; the list's tail is not linked on.
void LinkAfter(ceq* box, ceq* at, ceq* list);
// Deletes a detached list of siblings, each node once with its subtree.
void DeleteList(ceq* first);
// Deletes one detached node with its subtree after clearing its sibling and parent links.
void DeleteDetached(ceq* node);

}  // namespace tree_edit
