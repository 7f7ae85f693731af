// The environment stack and the operations that reshape the nodes the TeX-dialect actions build. Every walk over a
// sibling list is a loop; the operands that nest inside one row are held to kYyMaxOperandNesting levels, so the
// tree stays as deep as the parser's stack allows plus a bounded amount.
#include <new>
#include <utility>
#include <vector>

#include "elements/celem_box.h"
#include "model/ceq.h"
#include "model/ceqn.h"
#include "model/ceqn_table.h"
#include "model/info.h"
#include "templates/box_template.h"
#include "templates/matrix.h"
#include "templates/template_common.h"
#include "texdialect/tex_build.h"

mystack<yyenv_t*> yy_env_stack;
yyenv_t* yy_current_env = nullptr;

yyenv_t* yyenv_new() {
    auto* env = new (std::nothrow) yyenv_t();
    if (env == nullptr) {
        throw kQxErrOutOfMemory;
    }
    return env;
}

void yyenv_free(yyenv_t* env) { delete env; }

void yy_env_clear() {
    while (yy_env_stack.GetCount() > 0) {
        yyenv_free(yy_env_stack.Pop());
    }
    yy_current_env = nullptr;
}

namespace {

bool IsBox(const ceq* n) { return n != nullptr && n->kind == ceq::kBox; }
bool IsMark(const ceq* n) { return n != nullptr && n->kind == ceq::kAlignMark; }

// Cuts the nodes from `first` to `last` (one run of a sibling list) out of their list; they keep no parent.
void CutRun(ceq* first, ceq* last) {
    ceq* before = first->previous;
    ceq* after = last->next;
    if (before != nullptr) {
        before->next = after;
    } else if (first->parent != nullptr && first->parent->firstChild == first) {
        first->parent->firstChild = after;
    }
    if (after != nullptr) {
        after->previous = before;
    }
    first->previous = nullptr;
    last->next = nullptr;
    for (ceq* n = first; n != nullptr; n = n->next) {
        n->parent = nullptr;
    }
}

// The pile of an equation template the reader made for a bare pile of a row, when the list is that template
// alone; null otherwise.
ceq* BarePileOf(ceq* list, uint32_t marks = kYyBarePile) {
    if (list == nullptr || list->next != nullptr || list->previous != nullptr || list->kind != ceq::kTemplate ||
        list->subtype != 51 || (list->flags & marks) == 0) {
        return nullptr;
    }
    ceq* box = list->firstChild;
    ceq* pile = box != nullptr && box->kind == ceq::kBox ? box->firstChild : nullptr;
    return pile != nullptr && pile->kind == ceq::kMultiBox && pile->next == nullptr ? pile : nullptr;
}

// Appends a list to a slot's children. A pile that stood bare as the whole operand or cell becomes the slot
// itself, in the place of the empty slot box of a template or matrix column (the lines of a pile stay boxes).
// The node that is the slot afterwards.
ceq* GiveToSlot(ceq* slot, ceq* list, uint32_t marks = kYyBarePile) {
    if (slot == nullptr || list == nullptr) {
        return slot;
    }
    if (slot->firstChild == nullptr) {
        ceq* pile = slot->kind == ceq::kBox && slot->parent != nullptr &&
                            (slot->parent->kind == ceq::kTemplate || slot->parent->kind == ceq::kRowBox)
                        ? BarePileOf(list, marks)
                        : nullptr;
        if (pile != nullptr) {
            ceq::Unlink(pile);
            ceq::DeleteTree(list);
            ceq::InsertListBefore(slot, pile);
            ceq::Unlink(slot);
            ceq::DeleteTree(slot);
            return pile;
        }
        ceq::SetChildren(slot, list);
    } else {
        ceq::AppendSiblings(slot->firstChild, list);
    }
    return slot;
}

// The left and right operand slots of an infix template.
void InfixSlots(ceq* t, ceq** left, ceq** right) {
    *left = nullptr;
    *right = nullptr;
    switch (t->subtype) {
        case 6:
        case 7:
            *right = ceq::GetChildAt(t, 0);
            *left = ceq::GetChildAt(t, 1);
            return;
        case 0: {
            ceq* pile = ceq::GetChildAt(t, 0);
            if (pile != nullptr && pile->kind == ceq::kMultiBox) {
                *left = ceq::GetChildAt(pile, 0);
                *right = ceq::GetChildAt(pile, 1);
            }
            return;
        }
        default:
            *left = ceq::GetChildAt(t, 0);
            *right = ceq::GetChildAt(t, 1);
            return;
    }
}

// The content of a box that stands beside an operator, taken out of the list (the box is deleted).
ceq* TakeBoxContent(ceq* box) { return ceq::Unwrap(box); }

int32_t FunctionWordIndex(const ceq* n);
uint32_t FunctionWordLength(const ceq* n, int32_t index);

// How a node stands to the operand of a big operator or integral before it, as the LaTeX reader takes the body of
// one: an opening bracket takes the nodes up to its partner, a bar those up to the next bar of its kind, a closing
// bracket, a relation or a punctuation sign stays outside, anything else is the operand by itself.
enum class operand_role : uint8_t { element, opening, closing, outside, bar, doubleBar };

operand_role OperandRoleOf(const ceq* n) {
    if (n->kind != ceq::kChar || ceq::HasAccents(n)) {
        return operand_role::element;
    }
    if (n->subtype == 0) {
        switch (n->param) {
            case '(': case '[': case '{': return operand_role::opening;
            case ')': case ']': case '}': return operand_role::closing;
            case '|': return operand_role::bar;
            case ',': case ';': case '.': case '!': case '?': case '=': case '<': case '>': return operand_role::outside;
            default: return operand_role::element;
        }
    }
    if (n->subtype != 2 || n->param >= ceqn_table::kSymbolCount) {
        return operand_role::element;
    }
    const ceqn_symbol& symbol = ceqn_table::GetSymbol(n->param);
    const std::string_view name = symbol.name != nullptr ? std::string_view(symbol.name) : std::string_view();
    static constexpr std::string_view kOpenings[] = {"\\langle", "\\lbrace", "\\lfloor", "\\lceil"};
    static constexpr std::string_view kClosings[] = {"\\rangle", "\\rbrace", "\\rfloor", "\\rceil"};
    for (const std::string_view opening : kOpenings) {
        if (name == opening) {
            return operand_role::opening;
        }
    }
    for (const std::string_view closing : kClosings) {
        if (name == closing) {
            return operand_role::closing;
        }
    }
    if (name == "\\vert") {
        return operand_role::bar;
    }
    if (name == "\\Vert") {
        return operand_role::doubleBar;
    }
    // A relation or punctuation sign by the class it is set in.
    const uint32_t spacingClass = (n->flags & ceq::kFlagOwnSpacingClass) != 0 ? n->spacingClass : symbol.spacingClass;
    return spacingClass == 4 || spacingClass == 7 ? operand_role::outside : operand_role::element;
}

// A character of the row without accents: the byte given, or a digit.
bool IsPlainChar(const ceq* n, uint32_t code) {
    return n != nullptr && n->kind == ceq::kChar && n->subtype == 0 && n->param == code && !ceq::HasAccents(n);
}
bool IsDigitChar(const ceq* n) {
    return n != nullptr && n->kind == ceq::kChar && n->subtype == 0 && n->param >= '0' && n->param <= '9' &&
           !ceq::HasAccents(n);
}

// The script templates that stand right after a node (its scripts), the last of them; the node itself when none.
ceq* WithScripts(ceq* n) {
    while (n->next != nullptr && n->next->kind == ceq::kTemplate && n->next->subtype >= 15 &&
           n->next->subtype <= 17) {
        n = n->next;
    }
    return n;
}

// The last node of the operand that starts at `first` (no mark, no box), null where `first` stays outside: one
// element with its scripts (a function word's letters together), a bracket or bar with everything up to its
// partner, a big operator with its own operand. Without a partner the operand runs to the end of the run.
ceq* OperandEnd(ceq* first) {
    ceq* n = first;
    for (uint32_t depth = 0;; ++depth) {
        const operand_role role = OperandRoleOf(n);
        if (role == operand_role::closing || role == operand_role::outside) {
            return n == first ? nullptr : n->previous;
        }
        if (role == operand_role::opening || role == operand_role::bar || role == operand_role::doubleBar) {
            int32_t open = 0;
            ceq* last = n;
            for (ceq* m = n; m != nullptr && !IsMark(m); m = m->next) {
                last = m;
                const operand_role each = OperandRoleOf(m);
                if (role == operand_role::opening) {
                    open += each == operand_role::opening ? 1 : each == operand_role::closing ? -1 : 0;
                } else if (each == role) {
                    open += m == n ? 1 : -1;
                }
                if (open == 0) {
                    return WithScripts(m);
                }
            }
            return last;
        }
        if (n->kind == ceq::kChar && n->subtype == 0 && n->style == 1 && (n->flags & ceq::kFlagOwnStyle) == 0) {
            // A function word's letters: the name they were read as, else the run of them.
            const int32_t index = FunctionWordIndex(n);
            uint32_t length = index >= 0 ? FunctionWordLength(n, index) : 0;
            ceq* last = n;
            if (length > 0) {
                while (--length > 0) {
                    last = last->next;
                }
            } else {
                while (last->next != nullptr && last->next->kind == ceq::kChar && last->next->subtype == 0 &&
                       last->next->style == 1 && (last->next->flags & ceq::kFlagOwnStyle) == 0) {
                    last = last->next;
                }
            }
            return WithScripts(last);
        }
        if (IsDigitChar(n)) {
            // A number: its digits, with a point between two of them.
            ceq* last = n;
            while (last->next != nullptr && (IsDigitChar(last->next) ||
                                             (IsPlainChar(last->next, '.') && IsDigitChar(last->next->next)))) {
                last = last->next;
            }
            return WithScripts(last);
        }
        ceq* last = WithScripts(n);
        // A big operator that takes the operand after it takes it along.
        if ((n->flags & kYyTakesFollowing) == 0 || last != n || n->next == nullptr || IsMark(n->next) ||
            depth >= kYyMaxOperandNesting) {
            return last;
        }
        if (n->next->kind == ceq::kBox) {
            return n->next;
        }
        ceq* following = n->next;
        if (const operand_role after = OperandRoleOf(following);
            after == operand_role::closing || after == operand_role::outside) {
            return n;
        }
        n = following;
    }
}

}  // namespace

ceq* yy_make_box(ceq* node) {
    if (ceq::IsAnyBox(node)) {
        return node;
    }
    ceq* box = celem_box::Create(0, 0);
    if (box == nullptr) {
        return nullptr;
    }
    if (node != nullptr) {
        ceq::SetChildren(box, node);
    }
    return box;
}

ceq* yy_box_content(ceq* node) {
    if (node == nullptr) {
        return nullptr;
    }
    if (node->kind == ceq::kBox) {
        return ceq::Unwrap(node);
    }
    if (node->kind == ceq::kMultiBox) {
        ceq* t = ctempl_equation::Create(nullptr);
        if (t == nullptr) {
            return nullptr;
        }
        ceq::SetChildren(t->firstChild, node);
        return t;
    }
    return node;
}

ceq* yy_flatten_boxes(ceq* node) {
    if (node == nullptr) {
        return nullptr;
    }
    ceq* survivor = nullptr;
    for (ceq* n = ceq::FirstSibling(node); n != nullptr;) {
        if (n->kind != ceq::kBox) {
            survivor = n;
            n = n->next;
            continue;
        }
        ceq* kids = n->firstChild;
        n->firstChild = nullptr;
        ceq* following = n->next;
        if (kids != nullptr) {
            ceq::InsertListBefore(n, kids);
            following = kids;  // the spliced children are looked at too
        }
        ceq::Delete(n);
        n = following;
    }
    return survivor != nullptr ? ceq::FirstSibling(survivor) : nullptr;
}

void yy_remove_align_marks(ceq* multibox) {
    if (multibox == nullptr || multibox->kind != ceq::kMultiBox) {
        return;
    }
    for (ceq* line = multibox->firstChild; line != nullptr; line = line->next) {
        for (ceq* n = line->firstChild; n != nullptr;) {
            ceq* next = n->next;
            if (IsMark(n)) {
                ceq::Delete(n);
            }
            n = next;
        }
    }
}

ceq* yy_take_following(ceq* node) {
    if (node == nullptr) {
        return nullptr;
    }
    ceq* head = ceq::FirstSibling(node);
    // The lists still to walk, with the nesting depth of operands they lie in; the slots that took an operand are
    // flattened at the end.
    std::vector<std::pair<ceq*, uint32_t>> work{{head, 0}};
    std::vector<ceq*> slots;
    while (!work.empty()) {
        auto [n, depth] = work.back();
        work.pop_back();
        for (; n != nullptr; n = n->next) {
            if ((n->flags & kYyTakesFollowing) == 0) {
                continue;
            }
            n->flags &= ~kYyTakesFollowing;
            ceq* next = n->next;
            ceq* slot = n->firstChild;
            if (next == nullptr || IsMark(next) || slot == nullptr || depth >= kYyMaxOperandNesting) {
                continue;
            }
            ceq* operand = nullptr;
            if (next->kind == ceq::kBox) {
                operand = TakeBoxContent(next);
            } else if (ceq* last = OperandEnd(next); last != nullptr) {
                CutRun(next, last);
                operand = next;
            }
            if (operand != nullptr) {
                slot = GiveToSlot(slot, operand);
                if (slot->kind == ceq::kBox) {
                    work.emplace_back(slot->firstChild, depth + 1);
                    slots.push_back(slot);
                }
            }
        }
    }
    // The operands' letter runs that spell function names are marked as a group's are where it closes.
    for (ceq* slot : slots) {
        yy_flatten_boxes(slot->firstChild);
        yy_mark_function_words(slot);
    }
    return yy_flatten_boxes(head);
}

ceq* yy_resolve_infix(ceq* node) {
    if (node == nullptr) {
        return nullptr;
    }
    ceq* anchor = nullptr;
    ceq* lastInfix = nullptr;
    uint32_t lastDepth = 0;
    for (ceq* n = ceq::FirstSibling(node); n != nullptr; n = n->next) {
        anchor = n;
        if (n->kind == ceq::kBox) {
            ceq* kids = n->firstChild;
            if (kids != nullptr) {
                n->firstChild = nullptr;
                for (ceq* k = kids; k != nullptr; k = k->next) {
                    k->parent = nullptr;
                }
                ceq::SetChildren(n, yy_resolve_infix(kids));
            }
            continue;
        }
        if ((n->flags & (kYyTakesLeft | kYyTakesRight)) == 0) {
            continue;
        }
        const bool takesLeft = (n->flags & kYyTakesLeft) != 0;
        const bool takesRight = (n->flags & kYyTakesRight) != 0;
        n->flags &= ~(kYyTakesLeft | kYyTakesRight);
        ceq* left = nullptr;
        ceq* right = nullptr;
        InfixSlots(n, &left, &right);
        uint32_t depth = 1;
        ceq* prev = n->previous;
        if (takesLeft && left != nullptr && prev != nullptr && !IsMark(prev)) {
            ceq* first = prev;
            bool nests = false;
            while (first->previous != nullptr && !IsMark(first->previous)) {
                nests = nests || first == lastInfix;
                first = first->previous;
            }
            nests = nests || first == lastInfix;
            depth = nests ? lastDepth + 1 : 1;
            if (depth <= kYyMaxOperandNesting) {
                ceq* operand = nullptr;
                if (prev->kind == ceq::kBox) {
                    operand = TakeBoxContent(prev);
                } else {
                    CutRun(first, prev);
                    operand = yy_take_following(first);
                }
                yy_mark_function_words(GiveToSlot(left, operand));
            }
        }
        ceq* next = n->next;
        if (takesRight && right != nullptr && next != nullptr && !IsMark(next) && depth <= kYyMaxOperandNesting) {
            ceq* operand = nullptr;
            if (next->kind == ceq::kBox) {
                operand = TakeBoxContent(next);
                operand = operand != nullptr ? yy_resolve_infix(operand) : nullptr;
            } else {
                ceq* last = next;
                while (last->next != nullptr && !IsMark(last->next) && (last->next->flags & kYyTakesLeft) == 0) {
                    last = last->next;
                }
                CutRun(next, last);
                operand = yy_take_following(next);
            }
            yy_mark_function_words(GiveToSlot(right, operand));
        }
        lastInfix = n;
        lastDepth = depth;
    }
    return anchor != nullptr ? yy_take_following(anchor) : nullptr;
}

namespace {
// The stretchy kind of a matrix's row rules.
constexpr uint32_t kRowRule = 23;
}  // namespace

ceq* yy_build_matrix(ceq* group) {
    if (!ceq::IsAnyBox(group)) {
        return nullptr;
    }
    uint32_t horizontal = 1;
    uint32_t vertical = 0;
    // The lines: the multi-line box's line boxes, or the box itself as the only line.
    std::vector<ceq*> lines;
    if (group->kind == ceq::kMultiBox) {
        if ((group->flags & kYyAlignGiven) != 0 && group->info != nullptr &&
            group->info->IsKindOf(cinfo_multibox::kClassName)) {
            const auto* record = static_cast<const cinfo_multibox*>(group->info);
            horizontal = record->first;
            vertical = record->second;
        }
        for (ceq* line = group->firstChild; line != nullptr && lines.size() < cinfo_matrix::kLines; line = line->next) {
            lines.push_back(line);
        }
        if (lines.size() >= cinfo_matrix::kLines) {
            return nullptr;
        }
    } else {
        lines.push_back(group);
    }
    // Count first, so that a refusal leaves the group as it was.
    uint32_t columns = 0;
    for (ceq* line : lines) {
        uint32_t cells = 1;
        for (ceq* n = line->firstChild; n != nullptr && cells < cinfo_matrix::kLines; n = n->next) {
            cells += IsMark(n) ? 1 : 0;
        }
        columns = cells > columns ? cells : columns;
    }
    const auto rows = static_cast<uint32_t>(lines.size());
    if (rows == 0 || columns >= cinfo_matrix::kLines || (group->kind == ceq::kBox && columns < 2)) {
        return nullptr;
    }
    std::vector<ceq*> cells(static_cast<size_t>(columns) * rows, nullptr);
    ceq* matrix = ctempl_matrix::Create(columns, rows, horizontal, vertical);
    if (matrix == nullptr) {
        return nullptr;
    }
    uint32_t c = 0;
    for (ceq* column = matrix->firstChild; column != nullptr && c < columns; column = column->next, ++c) {
        uint32_t r = 0;
        for (ceq* cell = column->firstChild; cell != nullptr && r < rows; cell = cell->next, ++r) {
            cells[static_cast<size_t>(r) * columns + c] = cell;
        }
    }
    // The rules between the rows, across the whole matrix; none below the last row, which the window does not draw.
    auto* record = matrix->info != nullptr && matrix->info->IsKindOf(cinfo_matrix::kClassName)
                       ? static_cast<cinfo_matrix*>(matrix->info)
                       : nullptr;
    for (uint32_t r = 0; record != nullptr && r + 1 < rows; ++r) {
        if ((lines[r]->flags & kYyRuleBelow) == 0) {
            continue;
        }
        ceq* rule = tmpl::MakeStretchy(kRowRule);
        if (rule == nullptr) {
            ceq::DeleteTree(matrix);
            return nullptr;
        }
        rule->parent = matrix;
        record->SetHLine(r, 0, columns - 1, rule);
    }
    // A line's extra space below it ("\noalign{\vskip6pt}" after its "\cr") is its row's: the row's first cell
    // keeps it as its line spacing below.
    for (uint32_t r = 0; r < rows; ++r) {
        const cinfo_box* from = cinfo_box::Of(lines[r]->info);
        cinfo_box* to = cells[static_cast<size_t>(r) * columns] != nullptr
                            ? cinfo_box::Of(cells[static_cast<size_t>(r) * columns]->info)
                            : nullptr;
        if (from != nullptr && to != nullptr && from->spaceAfter.value != 0.0f) {
            to->spaceAfter = from->spaceAfter;
        }
    }
    for (uint32_t r = 0; r < rows; ++r) {
        ceq* line = lines[r];
        ceq* n = line->firstChild;
        uint32_t k = 0;
        while (n != nullptr) {
            ceq* first = n;
            ceq* last = nullptr;
            while (n != nullptr && !IsMark(n)) {
                last = n;
                n = n->next;
            }
            ceq* mark = n;
            n = n != nullptr ? n->next : nullptr;
            if (last != nullptr) {
                CutRun(first, last);
                // A one-column matrix's line in its row braces: a pile there is the cell's.
                GiveToSlot(cells[static_cast<size_t>(r) * columns + k], first,
                           columns == 1 ? kYyBarePile | kYyGroupPile : kYyBarePile);
            }
            if (mark != nullptr) {
                ceq::Delete(mark);
                ++k;
            }
        }
    }
    ceq::DeleteTree(group);
    return matrix;
}

namespace {

// The function-name entry of a letter made from a function word (`\Pr`): Function style that is not its own, with
// the name's index; -1 for any other node.
int32_t FunctionWordIndex(const ceq* n) {
    if (n->kind != ceq::kChar || n->style != 1 || (n->flags & ceq::kFlagOwnStyle) != 0 || n->info == nullptr ||
        !n->info->IsKindOf(cinfo_char::kClassName)) {
        return -1;
    }
    return static_cast<const cinfo_char*>(n->info)->function;
}

// The letters of a function word from `n` on: the name's length when that many letters of the word follow.
uint32_t FunctionWordLength(const ceq* n, int32_t index) {
    const ceqn_function* entry = ceqn_table::GetFunction(static_cast<uint32_t>(index));
    const uint32_t length = entry != nullptr ? entry->name.GetLength() : 0;
    uint32_t count = 0;
    for (const ceq* letter = n; letter != nullptr && count < length && FunctionWordIndex(letter) == index;
         letter = letter->next) {
        ++count;
    }
    return count == length ? length : 0;
}

// A letter of a word in the Variable style.
bool IsVariableLetter(const ceq* n) {
    return n != nullptr && n->kind == ceq::kChar && n->subtype == 0 && n->style == 2 &&
           ((n->param >= 'a' && n->param <= 'z') || (n->param >= 'A' && n->param <= 'Z'));
}

}  // namespace

void yy_mark_function_words(ceq* node) {
    if (!IsBox(node)) {
        return;
    }
    for (ceq* n = node->firstChild; n != nullptr;) {
        int32_t index = -1;
        uint32_t length = 0;
        // A function word keeps its style as its own where the equation's name matching would not give it back:
        // its letters carry attributes of their own, or a letter goes on after a name that begins with a
        // capital ("\Pr z").
        if (const int32_t word = FunctionWordIndex(n); word >= 0) {
            const uint32_t letters = FunctionWordLength(n, word);
            if (letters != 0) {
                const bool found = ceqn::MatchFunctionName(n, &index, &length) && index == word && length == letters;
                for (uint32_t k = 0; k < letters; ++k, n = n->next) {
                    n->flags |= found ? 0 : ceq::kFlagOwnStyle;
                }
                continue;
            }
        }
        if (n->kind == ceq::kChar && ceqn::MatchFunctionName(n, &index, &length) && length != 0 && n->style == 2) {
            // The whole word that holds the name keeps its style as its own, so that it stays one run of letters
            // ("second" is no "sec" before "ond").
            ceq* first = n;
            while (IsVariableLetter(first->previous)) {
                first = first->previous;
            }
            for (ceq* letter = first; letter != n; letter = letter->next) {
                letter->flags |= ceq::kFlagOwnStyle;
            }
            for (; n != nullptr && (length > 0 || IsVariableLetter(n)); n = n->next) {
                n->flags |= ceq::kFlagOwnStyle;
                length -= length > 0 ? 1 : 0;
            }
            continue;
        }
        n = n->next;
    }
}

void yy_apply_env_node(ceq* node, const yyenv_t* env) {
    if (node == nullptr || env == nullptr) {
        return;
    }
    node->own.face = env->font.face;
    if (env->font.size > 0) {
        node->own.pointSize = env->font.size;
        node->flags |= ceq::kFlagOwnPointSize;
        // A template is drawn at the size of its own signs (a fraction's bar, a root's sign, a fence), which the
        // equation keeps where the template keeps none: the size goes to those that have none of their own.
        if (node->kind == ceq::kTemplate) {
            for (ceq* c = node->firstChild; c != nullptr; c = c->next) {
                if (c->kind == ceq::kStretchy && (c->flags & ceq::kFlagOwnPointSize) == 0) {
                    c->own.pointSize = env->font.size;
                    c->flags |= ceq::kFlagOwnPointSize;
                }
            }
        }
    }
    node->own.styleBits = env->font.style;
    if (!env->font.face.IsEmpty()) {
        node->flags |= ceq::kFlagOwnFace;
    }
    if (env->font.style != 0 || env->styleGiven) {
        node->flags |= ceq::kFlagOwnStyleBits;
    }
}

void yy_apply_env(ceq* node, const yyenv_t* env) {
    for (ceq* n = ceq::FirstSibling(node); n != nullptr; n = n->next) {
        yy_apply_env_node(n, env);
    }
}

void yy_apply_text_style(ceq* node, uint32_t style) {
    if (node == nullptr || (node->flags & (ceq::kFlagReaderMark | ceq::kFlagOwnStyle)) != 0) {
        return;
    }
    node->style = style;
    for (ceq* c = node->firstChild; c != nullptr; c = c->next) {
        yy_apply_text_style(c, style);
    }
    node->flags |= ceq::kFlagOwnStyle;
    if ((node->flags & ceq::kFlagOwnStyleBits) == 0) {
        node->own.styleBits = 0;  // bits a style word gave stay
    }
}

void yy_apply_spacing_class(ceq* node, uint32_t spacingClass) {
    if (node == nullptr || (node->flags & (ceq::kFlagReaderMark | ceq::kFlagOwnSpacingClass)) != 0) {
        return;
    }
    node->spacingClass = spacingClass;
    for (ceq* c = node->firstChild; c != nullptr; c = c->next) {
        yy_apply_spacing_class(c, spacingClass);
    }
    node->flags |= ceq::kFlagOwnSpacingClass;
}
