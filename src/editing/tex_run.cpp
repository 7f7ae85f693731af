/*
 * Looks for typed TeX left of the caret, either to select it or to tell whether a conversion has
 * anything to work on. Both paths share the mark tests and treat a run as an unbroken chain of
 * character and space siblings. SelectTexRunAtCaret writes the engine's selection fields, while
 * CanConvertTex leaves them alone and writes only its memo.
 */
#include "editing/tex_run.h"

#include "editing/ceqn_editor.h"
#include "model/ceq.h"

namespace tex_run {
namespace {

// Symbol-table characters (form 2) carry a table index, not a character code.
constexpr uint32_t kSymbolForm = 2;

// The form test matters because a symbol with table index 36 would otherwise pass for '$', whose
// code is 36.
bool IsTypedChar(const ceq* node, uint32_t code) {
    return node != nullptr && node->kind == ceq::kChar && node->subtype != kSymbolForm && node->param == code;
}

bool IsRunNode(const ceq* node) { return node != nullptr && (node->kind == ceq::kChar || node->kind == ceq::kSpace); }

bool IsMark(const ceq* node) { return IsStartMark(node) || IsScriptMark(node); }

// Walks from `node` through characters and spaces by `step` and tells whether a mark comes first.
template <class Step>
bool MarkInRun(const ceq* node, Step step) {
    for (; IsRunNode(node); node = step(node)) {
        if (IsMark(node)) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool IsStartMark(const ceq* node) {
    return IsTypedChar(node, '$') || IsTypedChar(node, '\\') || IsTypedChar(node, '{');
}

bool IsScriptMark(const ceq* node) { return IsTypedChar(node, '^') || IsTypedChar(node, '_'); }

bool SelectTexRunAtCaret(ceqn_editor& e) {
    if (e.hasSelection != 0) {
        return true;
    }
    ceq* last = e.caretElement;
    while (last != nullptr && !IsRunNode(last)) {
        last = last->previous;
    }
    if (last == nullptr) {
        return false;
    }
    ceq* first = nullptr;
    // The walk goes on past a found mark so that the leftmost one wins. For x^2+\a it first takes
    // the backslash, then at '^' moves `first` back to x.
    for (ceq* n = last; IsRunNode(n); n = n->previous) {
        if (IsStartMark(n)) {
            first = n;
        } else if (IsScriptMark(n)) {
            // The base of a script may be a node of any kind, such as a template; a script mark
            // that opens the box stands for itself.
            first = n->previous != nullptr ? n->previous : n;
        }
    }
    if (first == nullptr || e.currentBox == nullptr) {
        return false;
    }
    // The from end is the element before the run, null when the run opens the box; the to end is
    // the last element included.
    e.selFromBox = e.selToBox = e.currentBox;
    e.selFromElement = first->previous;
    e.selToElement = last;
    e.hasSelection = 1;
    return true;
}

namespace {

bool WorkOutCanConvertTex(const ceqn_editor& e) {
    auto left = [](const ceq* n) { return n->previous; };
    auto right = [](const ceq* n) { return n->next; };
    if (e.hasSelection == 0) {
        return MarkInRun(e.caretElement, left);
    }
    ceqn_position sel;
    if (!e.GetOrderedSelection(sel) || sel.startBox == nullptr) {
        return false;
    }
    const ceq* firstSelected = sel.startElement != nullptr ? sel.startElement->next : sel.startBox->firstChild;
    if (IsStartMark(firstSelected)) {
        return true;
    }
    // The walk starts at the element before the selection, so a script mark there counts too.
    const ceq* from = sel.startElement != nullptr ? sel.startElement : sel.startBox->firstChild;
    return MarkInRun(from, right);
}

}  // namespace

bool CanConvertTex(const ceqn_editor& e) {
    // The walk covers the whole run before the caret; the command states ask again after every key and click.
    ceqn_caret_memo& memo = e.convertTexMemo;
    const ceqn_caret_state now = e.CaretState();
    // `known` covers the first call, when the stored state means nothing yet.
    if (!memo.known || memo.state != now) {
        memo.answer = WorkOutCanConvertTex(e);
        memo.state = now;
        memo.known = true;
    }
    return memo.answer;
}

}  // namespace tex_run
