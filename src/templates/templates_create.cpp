// Creation of the templates: each Create returns a new unlinked template with its children in child order, their
// box subtypes and size indices, and its info record. Size index and colour of the template stay 0. A kind
// outside a family's list gives the family's first listed kind (fences: the fallback fence).
#include <cstdint>
#include <initializer_list>

#include "elements/celem_accent.h"
#include "elements/celem_box.h"
#include "elements/celem_integral.h"
#include "elements/celem_largeop.h"
#include "model/ceq.h"
#include "model/info.h"
#include "model/settings.h"
#include "templates/accent_template.h"
#include "templates/arrow.h"
#include "templates/box_template.h"
#include "templates/division.h"
#include "templates/fence.h"
#include "templates/fraction.h"
#include "templates/horizontal_fence.h"
#include "templates/integral_box.h"
#include "templates/large_operator.h"
#include "templates/operator_box.h"
#include "templates/over_under_arrow.h"
#include "templates/root.h"
#include "templates/script.h"
#include "templates/template_common.h"
#include "templates/under_over.h"
#include "templates/under_over_script.h"

namespace {

// Fallback fence's stretchy number.
constexpr uint32_t kFallbackFence = 0xFFFFFFFFu;

// Plain linear scan, enough for the short lists used here. An empty list gives false, but Listed
// dereferences the first element, so lists passed there need at least one kind.
bool In(uint32_t kind, std::initializer_list<uint32_t> list) {
    for (uint32_t k : list) {
        if (k == kind) {
            return true;
        }
    }
    return false;
}

// The kind when the list has it, else the list's first kind.
uint32_t Listed(uint32_t kind, std::initializer_list<uint32_t> list) { return In(kind, list) ? kind : *list.begin(); }

// Unlike Listed, an unknown fence does not turn into another real kind: it becomes kFallbackFence,
// which goes to MakeStretchy as the stretchy number. The two ranges include their ends, so 3, 14,
// 63 and 68 are kept, while 15 (a horizontal kind) and 62 become the fallback.
uint32_t FenceKind(uint32_t kind) {
    const bool accepted = (kind >= 3 && kind <= 14) || In(kind, {22, 24, 33, 34, 39, 40, 57}) || (kind >= 63 && kind <= 68);
    return accepted ? kind : kFallbackFence;
}

// A slot box (or null child marker) description.
struct slot {
    // Box subtype given to celem_box::Create; this file uses 0, 1, 2 and 4.
    uint32_t subtype;
    // Size index given to the box. It is absolute, which works because a new template has size
    // index 0.
    uint32_t size;
};

// The template with its slot boxes, then the extra children in order. Null when any part cannot be made.
ceq* Build(uint32_t number, bool withAlign, std::initializer_list<slot> slots, std::initializer_list<ceq*> extras) {
    // The slots come first and the extras after them, and this order is a contract: kFamilies
    // describes the children by position, and both re-sizing and QXF reading follow it. The extras
    // were made by the caller before this call, so Build takes them over whether or not it
    // succeeds.
    ceq* node = tmpl::MakeTemplate(number, withAlign);
    ceq* last = nullptr;
    bool ok = node != nullptr;
    for (const slot& s : slots) {
        // The && stops the chain at the first failure: once ok is false, no further box is
        // created, so there is none to clean up.
        ok = ok && tmpl::Attach(node, last, celem_box::Create(s.subtype, s.size));
    }
    for (ceq* extra : extras) {
        if (ok) {
            ok = tmpl::Attach(node, last, extra);
        } else {
            // After an earlier failure the remaining extras have no parent that could free them,
            // so they are deleted here. If the first extra of ctempl_left_right fails to attach,
            // the second one ends up on this branch.
            ceq::DeleteTree(extra);
        }
    }
    return ok ? node : nullptr;
}

ceq* WithAlign(ceq* node, uint32_t align) {
    // A template without an align record is left as it is. The node is returned unchanged so that
    // the call can wrap Build in a single return statement.
    if (cinfo_align* info = tmpl::AlignInfo(node)) {
        info->align = align;
    }
    return node;
}

ceq* WithMode(ceq* node, uint32_t mode) {
    // Counterpart of WithAlign for the fences, whose setting is stored in mode and not in align.
    // The QXF reader likewise puts the second parameter item of a fence into mode.
    if (cinfo_align* info = tmpl::AlignInfo(node)) {
        info->mode = mode;
    }
    return node;
}

// Lets a null element through, so that a failed creation reaches Build and is handled there. Only
// the size field is written.
ceq* AtSize(ceq* node, uint32_t size) {
    if (node != nullptr) {
        node->size = size;
    }
    return node;
}

// The pairs are {subtype, size index}. They correspond to B(0), B(1, C), B(2, C) and B(4, Y) in
// the QXF table.
constexpr slot kMain{0, 0};
constexpr slot kLower{1, 1};
constexpr slot kUpper{2, 1};
// The operator box has size index 3, the same index that IntegralSign and OperatorBox give to
// their signs.
constexpr slot kOperatorSlot{4, 3};

}  // namespace

// ---- Fences ----

ceq* ctempl_left_right::Create(uint32_t left, uint32_t right) {
    // Each side is checked on its own, so Create(3, 15) keeps 3 on the left and gets the fallback
    // fence on the right. The children are the box, the left fence and the right fence.
    ceq* l = tmpl::MakeStretchy(FenceKind(left));
    ceq* r = tmpl::MakeStretchy(FenceKind(right));
    return WithMode(Build(0, true, {kMain}, {l, r}), tmpl::ValignSetting());
}

// The box is the first child even though the fence stands to its left: child order is not visual
// order. FirstSubBox returns the first child and so lands on the content.
ceq* ctempl_left::Create(uint32_t kind) {
    return WithMode(Build(1, true, {kMain}, {tmpl::MakeStretchy(FenceKind(kind))}), tmpl::ValignSetting());
}

ceq* ctempl_right::Create(uint32_t kind) {
    return WithMode(Build(2, true, {kMain}, {tmpl::MakeStretchy(FenceKind(kind))}), tmpl::ValignSetting());
}

// Separators have their own list and do not use the fallback fence: a kind other than 22, 24 or 57
// becomes 22. The two equal boxes come before the bar.
ceq* ctempl_mid::Create(uint32_t separator) {
    ceq* bar = tmpl::MakeStretchy(Listed(separator, {22, 24, 57}));
    return WithMode(Build(5, true, {kMain, kMain}, {bar}), tmpl::ValignSetting());
}

// ---- Horizontal fences ----

ceq* ctempl_upper_horizontal::Create(uint32_t kind) {
    // Upper kinds are odd and lower kinds even, so 16 passed here becomes 15. The label box is
    // made with subtype 1, whereas the QXF reader gives the label of template 3 subtype 2; code
    // that looks for the label should go by its position.
    return WithAlign(Build(3, true, {kMain, kLower}, {tmpl::MakeStretchy(Listed(kind, {15, 17, 19}))}),
                     GetRalignSetting());
}

ceq* ctempl_lower_horizontal::Create(uint32_t kind) {
    return WithAlign(Build(4, true, {kMain, kLower}, {tmpl::MakeStretchy(Listed(kind, {16, 18, 20}))}),
                     GetRalignSetting());
}

// ---- Fractions ----

ceq* ctempl_vertical_fraction::Create(uint32_t rule) {
    ceq* line = tmpl::MakeStretchy(In(rule, {25, 58, 59}) ? rule : 23);
    // Returning here avoids making a template and two boxes that would have no line.
    if (line == nullptr) {
        return nullptr;
    }
    return WithAlign(Build(6, true, {kMain, kMain}, {line}), GetRalignSetting());
}

ceq* ctempl_script_vertical_fraction::Create() {
    // Denominator first.
    return WithAlign(Build(7, true, {kLower, kUpper}, {tmpl::MakeStretchy(23)}), GetRalignSetting());
}

ceq* ctempl_diagonal_fraction::Create() {
    return WithAlign(Build(8, true, {kMain, kMain}, {tmpl::MakeStretchy(21)}), GetRalignSetting());
}

ceq* ctempl_script_diagonal_fraction::Create() {
    // Numerator first.
    return WithAlign(Build(9, true, {kUpper, kLower}, {tmpl::MakeStretchy(21)}), GetRalignSetting());
}

// Same boxes and same stretchy number 21 as ctempl_diagonal_fraction. Only the template number, 10
// against 8, tells them apart, and through it the handler.
ceq* ctempl_slash_fraction::Create() {
    return WithAlign(Build(10, true, {kMain, kMain}, {tmpl::MakeStretchy(21)}), GetRalignSetting());
}

// ---- Roots ----

ceq* ctempl_sqrt::Create() { return WithAlign(Build(11, true, {kMain}, {tmpl::MakeStretchy(0)}), GetRalignSetting()); }

// The main box comes first and the small box second, although the small one is the index of the
// root. The stretchy is last.
ceq* ctempl_root_of::Create() {
    return WithAlign(Build(12, true, {kMain, kLower}, {tmpl::MakeStretchy(0)}), GetRalignSetting());
}

// The 62 is a stretchy number, not a template number; it is unrelated to template 62, which
// ctempl_rroot_of builds with this same stretchy.
ceq* ctempl_rsqrt::Create() {
    return WithAlign(Build(61, true, {kMain}, {tmpl::MakeStretchy(62)}), GetRalignSetting());
}

ceq* ctempl_rroot_of::Create() {
    return WithAlign(Build(62, true, {kMain, kLower}, {tmpl::MakeStretchy(62)}), GetRalignSetting());
}

// ---- Divisions ----

ceq* ctempl_division::Create() {
    return WithAlign(Build(13, true, {kMain}, {tmpl::MakeStretchy(32)}), GetRalignSetting());
}

ceq* ctempl_division_quotient::Create() {
    return WithAlign(Build(14, true, {kMain, kMain}, {tmpl::MakeStretchy(32)}), GetRalignSetting());
}

// ---- Scripts ----

ceq* ctempl_subscript_superscript::Create() { return Build(15, true, {kLower, kUpper}, {}); }
// Script templates hold only the script boxes, with no main box for the base. They carry an align
// record, but Create sets nothing in it; the QXF reader fills its mode and value.
ceq* ctempl_subscript::Create() { return Build(16, true, {kLower}, {}); }
ceq* ctempl_superscript::Create() { return Build(17, true, {kUpper}, {}); }
ceq* ctempl_lsubscript_lsuperscript::Create() { return Build(18, true, {kLower, kUpper}, {}); }
ceq* ctempl_lsubscript::Create() { return Build(19, true, {kLower}, {}); }
ceq* ctempl_lsuperscript::Create() { return Build(20, true, {kUpper}, {}); }

// ---- Under and over scripts ----

ceq* ctempl_under_over_script::Create() { return Build(21, false, {kMain, kLower, kUpper}, {}); }
ceq* ctempl_under_script::Create() { return WithAlign(Build(22, true, {kMain, kLower}, {}), GetRalignSetting()); }
// Made here without an align record, whereas template 23 read from QXF gets one, so code that
// handles this template has to test the record before using it.
ceq* ctempl_over_script::Create() { return Build(23, false, {kMain, kUpper}, {}); }
ceq* ctempl_buildrel::Create() { return WithAlign(Build(52, true, {kMain, kMain}, {}), GetRalignSetting()); }

// ---- Large-operator templates ----

ceq* ctempl_op_sub_super::Create() { return Build(24, false, {kOperatorSlot, kLower, kUpper}, {}); }
// In templates 24 to 29 the operator is itself a box, and it is the first child. In the operator
// boxes 35 to 39 it is a celem_largeop and the last child.
ceq* ctempl_op_sub::Create() { return Build(25, false, {kOperatorSlot, kLower}, {}); }
ceq* ctempl_op_super::Create() { return Build(26, false, {kOperatorSlot, kUpper}, {}); }
ceq* ctempl_op_under_over::Create() { return Build(27, false, {kOperatorSlot, kLower, kUpper}, {}); }
ceq* ctempl_op_under::Create() { return Build(28, false, {kOperatorSlot, kLower}, {}); }
ceq* ctempl_op_over::Create() { return Build(29, false, {kOperatorSlot, kUpper}, {}); }

// ---- Integral boxes ----

namespace {

// Only the value 1 selects a stretchy sign; 0, 2 or anything else makes a celem_integral, which
// gets the kind unfiltered.
ceq* IntegralSign(uint32_t stretchy, uint32_t kind, uint32_t count) {
    ceq* sign = nullptr;
    if (stretchy == 1) {
        static constexpr uint32_t kStretchyKinds[4] = {1, 2, 43, 44};
        // Translates the integral kind into a stretchy number: kind 2 gives 43, and a kind of 4 or
        // more, such as 7, falls back to entry 0 and gives 1.
        sign = tmpl::MakeStretchy(kStretchyKinds[kind < 4 ? kind : 0], count);
    } else {
        sign = celem_integral::Create(kind, count);
    }
    return AtSize(sign, 3);
}

// Integral boxes take their alignment from LopalignSetting, as the operator boxes do, not from
// GetRalignSetting. The sign is attached after all the slots.
ceq* IntegralBox(uint32_t number, std::initializer_list<slot> slots, uint32_t stretchy, uint32_t kind, uint32_t count) {
    return WithAlign(Build(number, true, slots, {IntegralSign(stretchy, kind, count)}), tmpl::LopalignSetting());
}

}  // namespace

ceq* ctempl_int_box::Create(uint32_t stretchy, uint32_t kind, uint32_t count) {
    return IntegralBox(30, {kMain}, stretchy, kind, count);
}
ceq* ctempl_int_sub_box::Create(uint32_t stretchy, uint32_t kind, uint32_t count) {
    return IntegralBox(31, {kMain, kLower}, stretchy, kind, count);
}
ceq* ctempl_int_sub_super_box::Create(uint32_t stretchy, uint32_t kind, uint32_t count) {
    return IntegralBox(32, {kMain, kLower, kUpper}, stretchy, kind, count);
}
// Has the same children as ctempl_int_sub_box. Whether the limit stands beside or under the sign
// follows from the number alone, 33 against 31.
ceq* ctempl_int_under_box::Create(uint32_t stretchy, uint32_t kind, uint32_t count) {
    return IntegralBox(33, {kMain, kLower}, stretchy, kind, count);
}
ceq* ctempl_int_under_over_box::Create(uint32_t stretchy, uint32_t kind, uint32_t count) {
    return IntegralBox(34, {kMain, kLower, kUpper}, stretchy, kind, count);
}

// ---- Operator boxes ----

namespace {

// Parallel to IntegralBox, but with a single kind of sign, so symbol and count go straight to
// celem_largeop::Create.
ceq* OperatorBox(uint32_t number, std::initializer_list<slot> slots, uint32_t symbol, uint32_t count) {
    ceq* op = AtSize(celem_largeop::Create(symbol, count), 3);
    return WithAlign(Build(number, true, slots, {op}), tmpl::LopalignSetting());
}

}  // namespace

ceq* ctempl_op_box::Create(uint32_t symbol, uint32_t count) { return OperatorBox(35, {kMain}, symbol, count); }
ceq* ctempl_op_sub_box::Create(uint32_t symbol, uint32_t count) { return OperatorBox(36, {kMain, kLower}, symbol, count); }
ceq* ctempl_op_sub_super_box::Create(uint32_t symbol, uint32_t count) {
    return OperatorBox(37, {kMain, kLower, kUpper}, symbol, count);
}
ceq* ctempl_op_under_box::Create(uint32_t symbol, uint32_t count) {
    return OperatorBox(38, {kMain, kLower}, symbol, count);
}
ceq* ctempl_op_under_over_box::Create(uint32_t symbol, uint32_t count) {
    return OperatorBox(39, {kMain, kLower, kUpper}, symbol, count);
}

// ---- Arrows with text ----

namespace {

// The first entry is also the default, so moving 29 changes what an unknown arrow becomes: kind 51
// gives 29 in all three templates below. The list has static storage and can be passed by value
// without its elements being copied.
constexpr std::initializer_list<uint32_t> kLongArrows = {29, 30, 31, 45, 46, 47, 48, 49, 50};

}  // namespace

ceq* ctempl_arrow_under_over_box::Create(uint32_t kind) {
    return WithAlign(Build(40, true, {kLower, kUpper}, {tmpl::MakeStretchy(Listed(kind, kLongArrows))}),
                     GetRalignSetting());
}
ceq* ctempl_arrow_under_box::Create(uint32_t kind) {
    return WithAlign(Build(41, true, {kLower}, {tmpl::MakeStretchy(Listed(kind, kLongArrows))}), GetRalignSetting());
}
ceq* ctempl_arrow_over_box::Create(uint32_t kind) {
    return WithAlign(Build(42, true, {kUpper}, {tmpl::MakeStretchy(Listed(kind, kLongArrows))}), GetRalignSetting());
}

// ---- Over and under arrows ----

ceq* ctempl_underarrow::Create(uint32_t kind) {
    return WithAlign(Build(43, true, {kMain}, {tmpl::MakeStretchy(Listed(kind, {29, 30, 31, 52, 54}))}),
                     GetRalignSetting());
}
// Differs from ctempl_underarrow only in the last two kinds, 51 and 53 here against 52 and 54
// there. A kind from the other list becomes 29.
ceq* ctempl_overarrow::Create(uint32_t kind) {
    return WithAlign(Build(44, true, {kMain}, {tmpl::MakeStretchy(Listed(kind, {29, 30, 31, 51, 53}))}),
                     GetRalignSetting());
}

// ---- Under and over embellishments ----

ceq* ctempl_under::Create(uint32_t kind) {
    return WithAlign(Build(45, true, {kMain}, {tmpl::MakeStretchy(Listed(kind, {16, 18, 20, 23, 25}))}),
                     GetRalignSetting());
}
// Shares 23 and 25 with ctempl_under; the remaining kinds belong to one side only. An unknown kind
// becomes 15 here and 16 there.
ceq* ctempl_over::Create(uint32_t kind) {
    return WithAlign(Build(46, true, {kMain}, {tmpl::MakeStretchy(Listed(kind, {15, 17, 19, 23, 25, 41, 42}))}),
                     GetRalignSetting());
}

// ---- Accent templates ----

ceq* ctempl_left_accent::Create(uint32_t kind) { return Build(48, false, {kMain}, {celem_accent::Create(0, kind)}); }
// The first argument of celem_accent::Create does not follow the template numbers: 48, 49 and 50
// pass 0, 2 and 1. It cannot be computed from the number.
ceq* ctempl_upper_accent::Create(uint32_t kind) { return Build(49, false, {kMain}, {celem_accent::Create(2, kind)}); }
ceq* ctempl_right_accent::Create(uint32_t kind) { return Build(50, false, {kMain}, {celem_accent::Create(1, kind)}); }

// ---- Box, negate, equation and slots ----

ceq* ctempl_box::Create(uint32_t frameStyle) {
    // The frame style is passed on as the second argument of MakeStretchy, the place where
    // IntegralSign passes its count, and it is not checked here.
    return WithAlign(Build(57, true, {kMain}, {tmpl::MakeStretchy(38, frameStyle)}), GetRalignSetting());
}

ceq* ctempl_negate::Create(uint32_t kind) {
    return Build(56, false, {kMain}, {tmpl::MakeStretchy(Listed(kind, {21, 22, 23, 24, 25, 36, 37}))});
}

// Takes over the list: on success its elements become the content of the main box, and on failure
// they are deleted here, so the caller must not use or free them afterwards.
ceq* ctempl_equation::Create(ceq* list) {
    ceq* node = Build(51, false, {kMain}, {});
    if (node == nullptr) {
        while (list != nullptr) {
            // The link has to be read before DeleteTree destroys the element that holds it.
            ceq* next = list->next;
            ceq::DeleteTree(list);
            list = next;
        }
        return nullptr;
    }
    if (list != nullptr) {
        // The caller may pass an element from the middle of a chain. With A, B, C linked and B
        // passed, the walk goes back to A, so all three become children.
        while (list->previous != nullptr) {
            list = list->previous;
        }
        // The list goes under the main box, the only child of the template, and not under the
        // template itself. A null list leaves the box as Build made it.
        ceq::SetChildren(node->firstChild, list);
    }
    return node;
}

ceq* ctempl_slot_full::Create() { return Build(58, false, {kMain}, {}); }
ceq* ctempl_slot_symbol::Create() { return Build(59, false, {kOperatorSlot}, {}); }
