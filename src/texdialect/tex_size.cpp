// The size pass over a tree the TeX-dialect reader built, and the explicit sizes of \mathstyle and the size
// prefixes. The slots of each template take the size their role asks for; the routine of a template is data: the
// steps of its subtype, in order.
#include <cstdint>

#include "model/ceq.h"
#include "model/ceqn.h"
#include "model/info.h"
#include "texdialect/tex_build.h"

namespace {

constexpr uint32_t kSizeGiven = ceq::kFlagOwnSize;

enum class step_kind : uint8_t {
    none,
    pass,       // yy_set_size over the slot
    set,        // the slot's own size only; a slot carrying 0x2 is left alone
    force,      // the slot's own size, even when it carries 0x2
    integral,   // an integral sign: a stretchy one takes s, another the symbol size (unless it carries 0x2)
    oper,       // a large operator: the symbol size (unless it carries 0x2)
    columns,    // the matrix: each column the template's size, each cell box passed s
};

enum class size_of : uint8_t { same, script, symbol };

struct size_step {
    step_kind kind;
    uint8_t slot;
    size_of size;
};

struct size_routine {
    uint8_t mark;  // 1 marks the template, 2 the template and every slot
    size_step steps[4];
};

constexpr size_step P(uint8_t slot, size_of s = size_of::same) { return {step_kind::pass, slot, s}; }
constexpr size_step S(uint8_t slot) { return {step_kind::set, slot, size_of::same}; }
constexpr size_step F(uint8_t slot) { return {step_kind::force, slot, size_of::same}; }
constexpr size_step I(uint8_t slot) { return {step_kind::integral, slot, size_of::same}; }
constexpr size_step O(uint8_t slot) { return {step_kind::oper, slot, size_of::symbol}; }
constexpr size_step kColumns{step_kind::columns, 0, size_of::same};
constexpr size_of C = size_of::script;
constexpr size_of Y = size_of::symbol;

// By template subtype 0 to 57.
constexpr size_routine kRoutines[58] = {
    {2, {S(1), S(2), P(0)}},              // 0 fence pair: content, left, right
    {1, {P(0), S(1)}},                    // 1 left fence
    {0, {P(0), S(1)}},                    // 2 right fence
    {1, {P(1, C), S(2), P(0)}},           // 3 brace above with a label
    {1, {P(1, C), S(2), P(0)}},           // 4 brace below with a label
    {1, {P(0), S(2), P(1)}},              // 5 mid fence
    {1, {P(0), P(1), S(2)}},              // 6 fraction: denominator, numerator, bar
    {0, {P(0, C), P(1, C), S(2)}},        // 7 script fraction
    {0, {P(0), P(1), S(2)}},              // 8 diagonal fraction
    {0, {P(0, C), P(1, C), S(2)}},        // 9 script diagonal fraction
    {1, {P(0), S(2), P(1)}},              // 10 slash fraction
    {1, {S(1), P(0)}},                    // 11 square root
    {1, {S(2), P(1, C), P(0)}},           // 12 root with index
    {0, {P(0)}},                          // 13 long division
    {0, {P(0), P(1)}},                    // 14 long division with quotient
    {0, {P(0, C), P(1, C)}},              // 15 both scripts
    {0, {P(0, C)}},                       // 16
    {0, {P(0, C)}},                       // 17
    {0, {P(0, C), P(1, C)}},              // 18 both left scripts
    {0, {P(0, C)}},                       // 19
    {0, {P(0, C)}},                       // 20
    {0, {P(0), P(1, C), P(2, C)}},        // 21 under and over script
    {0, {P(0), P(1, C)}},                 // 22
    {0, {P(0), P(1, C)}},                 // 23
    {0, {P(0, Y), P(1, C), P(2, C)}},     // 24 operator with two scripts
    {0, {P(0, Y), P(1, C)}},              // 25
    {0, {P(0, Y), P(1, C)}},              // 26
    {0, {P(0, Y), P(1, C), P(2, C)}},     // 27
    {0, {P(0, Y), P(1, C)}},              // 28
    {0, {P(0, Y), P(1, C)}},              // 29
    {0, {I(1), P(0)}},                    // 30 integral alone: operand, sign
    {0, {I(2), P(1, C), P(0)}},           // 31
    {0, {I(3), P(1, C), P(2, C), P(0)}},  // 32
    {0, {I(2), P(1, C), P(0)}},           // 33
    {0, {I(3), P(1, C), P(2, C), P(0)}},  // 34
    {0, {O(1), P(0)}},                    // 35 operator alone: operand, sign
    {0, {O(2), P(1, C), P(0)}},           // 36
    {0, {O(3), P(1, C), P(2, C), P(0)}},  // 37
    {0, {O(2), P(1, C), P(0)}},           // 38
    {0, {O(3), P(1, C), P(2, C), P(0)}},  // 39
    {0, {P(0, C), P(1, C), S(2)}},        // 40 arrow with both scripts
    {0, {S(1), P(0, C)}},                 // 41 arrow with one script
    {0, {S(1), P(0, C)}},                 // 42
    {0, {S(1), P(0)}},                    // 43 arrow under
    {0, {S(1), P(0)}},                    // 44 arrow over
    {0, {P(0), S(1)}},                    // 45
    {0, {P(0), S(1)}},                    // 46
    {0, {kColumns}},                      // 47 matrix
    {0, {P(0), S(1)}},                    // 48
    {0, {P(0), S(1)}},                    // 49
    {0, {P(0), S(1)}},                    // 50
    {0, {P(0)}},                          // 51 equation
    {0, {P(0), P(1)}},                    // 52 buildrel
    {0, {P(0), S(1)}},                    // 53 wide accent
    {0, {P(0)}},                          // 54
    {0, {P(0), P(1)}},                    // 55
    {0, {P(0), F(1)}},                    // 56
    {0, {P(0), F(1)}},                    // 57
};

uint32_t SizeOf(size_of kind, uint32_t s) {
    switch (kind) {
        case size_of::script: return ceqn::ScriptSizeOf(s);
        case size_of::symbol: return ceqn::SymbolSizeOf(s);
        case size_of::same: break;
    }
    return s;
}

ceq* Slot(ceq* t, uint32_t index) {
    ceq* c = t->firstChild;
    for (; c != nullptr && index > 0; --index) {
        c = c->next;
    }
    return c;
}

void SizeAccents(uint32_t s, ceq* character) {
    ceq_info* info = ceq::GetInfo(character);
    if (info == nullptr || !info->IsKindOf(cinfo_char::kClassName)) {
        return;
    }
    for (ceq* a = static_cast<cinfo_char*>(info)->accentChain; a != nullptr; a = a->nextAccent) {
        a->size = s;
    }
}

void SizePhantom(uint32_t s, ceq* phantom) {
    ceq_info* info = ceq::GetInfo(phantom);
    if (info == nullptr || !info->IsKindOf(cinfo_phantom::kClassName)) {
        return;
    }
    ceq* content = static_cast<cinfo_phantom*>(info)->content;
    if (content != nullptr && (content->flags & kSizeGiven) == 0) {
        content->size = s;
        yy_set_size(s, content);
    }
}

void SizeTemplate(uint32_t s, ceq* t) {
    if (t->subtype >= sizeof kRoutines / sizeof kRoutines[0]) {
        return;
    }
    const size_routine& routine = kRoutines[t->subtype];
    if (routine.mark != 0) {
        t->visited = 1;
        if (routine.mark == 2) {
            for (ceq* c = t->firstChild; c != nullptr; c = c->next) {
                c->visited = 1;
            }
        }
    }
    for (const size_step& step : routine.steps) {
        if (step.kind == step_kind::none) {
            break;
        }
        if (step.kind == step_kind::columns) {
            for (ceq* column = t->firstChild; column != nullptr; column = column->next) {
                if ((column->flags & kSizeGiven) == 0) {
                    column->size = ceq::GetSizeIndex(t);
                }
                for (ceq* cell = column->firstChild; cell != nullptr; cell = cell->next) {
                    yy_set_size(s, cell);
                }
            }
            continue;
        }
        ceq* slot = Slot(t, step.slot);
        if (slot == nullptr) {
            continue;
        }
        const uint32_t size = SizeOf(step.size, s);
        switch (step.kind) {
            case step_kind::pass:
                yy_set_size(size, slot);
                break;
            case step_kind::set:
                if ((slot->flags & kSizeGiven) == 0) {
                    slot->size = size;
                }
                break;
            case step_kind::force:
                slot->size = size;
                break;
            case step_kind::integral:
                if ((slot->flags & kSizeGiven) == 0) {
                    slot->size = slot->kind == ceq::kStretchy ? s : ceqn::SymbolSizeOf(s);
                }
                break;
            case step_kind::oper:
                if ((slot->flags & kSizeGiven) == 0) {
                    slot->size = size;
                }
                break;
            case step_kind::none:
            case step_kind::columns:
                break;
        }
    }
}

}  // namespace

// What a node of a kind passes on of a size it was given: a box to its children, a template to its slots, a
// character to its accents, a phantom to its content; a multi-line box to its lines only when asked.
static void SizeParts(uint32_t s, ceq* node, bool lines) {
    switch (node->kind) {
        case ceq::kBox: yy_set_size(s, node); break;
        case ceq::kMultiBox:
            if (lines) {
                yy_set_size_lines(s, node);
            }
            break;
        case ceq::kTemplate: SizeTemplate(s, node); break;
        case ceq::kChar: SizeAccents(s, node); break;
        case ceq::kVPhantom: SizePhantom(s, node); break;
        default: break;
    }
}

void yy_set_size(uint32_t s, ceq* node) {
    if (node == nullptr || (node->flags & kSizeGiven) != 0) {
        return;
    }
    node->size = s;
    for (ceq* k = node->firstChild; k != nullptr; k = k->next) {
        if ((k->flags & kSizeGiven) == 0) {
            k->size = s;
            SizeParts(s, k, false);
        }
    }
}

void yy_set_size_lines(uint32_t s, ceq* multibox) {
    if (multibox == nullptr || (multibox->flags & kSizeGiven) != 0) {
        return;
    }
    multibox->size = s;
    for (ceq* line = multibox->firstChild; line != nullptr; line = line->next) {
        yy_set_size(s, line);
    }
}

void yy_set_size_node(uint32_t s, ceq* node) {
    if (node == nullptr || (node->flags & kSizeGiven) != 0) {
        return;
    }
    node->size = s;
    SizeParts(s, node, true);
}

void yy_mark_mathstyle(ceq* node) {
    if (node == nullptr) {
        return;
    }
    node->flags |= ceq::kFlagReaderMark;
    for (ceq* c = node->firstChild; c != nullptr; c = c->next) {
        yy_mark_mathstyle(c);
    }
}

void yy_apply_size(ceq* node, uint32_t s) {
    if (node == nullptr || (node->flags & kSizeGiven) != 0) {
        return;
    }
    if ((node->flags & ceq::kFlagReaderMark) != 0) {
        yy_set_size_node(s, node);
    } else {
        node->size = s;
        for (ceq* c = node->firstChild; c != nullptr; c = c->next) {
            yy_apply_size(c, s);
        }
    }
    node->flags |= kSizeGiven;
}
