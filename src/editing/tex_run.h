// The TeX run before the caret: the typed characters Convert TeX (and Shift+Enter) turn into an equation. A run is
// made of characters and spaces; '$', '\' and '{' start TeX, '^' and '_' are script marks that take the node
// before them along.
#pragma once

class ceq;
class ceqn_editor;

namespace tex_run {

// '$', '\' or '{' as a typed (not symbol-table) character.
bool IsStartMark(const ceq* node);
// '^' or '_' as a typed character.
bool IsScriptMark(const ceq* node);

// Without a selection: selects the run that ends at the first character or space left of the caret and begins at
// its leftmost mark (the node before a script mark). False, with nothing changed, when no character or space
// lies left of the caret or the run holds no mark. With a selection: true, the selection is kept.
bool SelectTexRunAtCaret(ceqn_editor& engine);

// Whether Convert TeX can act: a selection that starts at a TeX start mark or has a mark among the characters and
// spaces from the element before it; without a selection, a mark among the characters and spaces from the caret
// element leftwards. The answer is kept in the engine until the equation, the caret or the selection changes.
bool CanConvertTex(const ceqn_editor& engine);

}  // namespace tex_run
