// Template groups 6 to 9: integrals, sums, other large operators and limits.
#include <iterator>

#include "editing/palette/palette_groups.h"
#include "elements/celem_char.h"
#include "platform/keyboard.h"
#include "templates/box_template.h"
#include "templates/integral_box.h"
#include "templates/large_operator.h"
#include "templates/operator_box.h"
#include "templates/under_over_script.h"

namespace {

// Turns an item number from one of four palette groups into one builder call at the engine's
// caret. The integral, sum and large-operator handlers split the number into a run and a position
// in it: the run picks the sign and the count, the position picks the layout through IntegralOfRun
// or OperatorOfRun. The limit handler maps its items one to one. The holder goes straight on to
// the builder, whose result is returned as it is; an unlisted number returns false before any
// builder is called.
constexpr uint32_t kIntegralSign = 0;
constexpr uint32_t kContourIntegral = 1;
constexpr uint32_t kSymbolSum = 450;
// The operators of the large-operator group, one run of five items each.
constexpr uint32_t kLargeOperators[] = {389, 145, 84, 86};
constexpr uint32_t kRun = 5;

// The five integral layouts in palette order: no limits, below, subscript, below and above, both scripts.
bool IntegralOfRun(ceqn_editor* e, ceq_infoholder& holder, uint32_t member, uint32_t kind, uint32_t count) {
    // Shift is sampled once per insertion and reaches all five layouts alike.
    const uint32_t variable = Keyboard().IsShiftDown() ? 1 : 0;
    switch (member) {
        case 0: return ctempl_int_box::Insert(e, &holder, variable, kind, count);
        case 1: return ctempl_int_under_box::Insert(e, &holder, variable, kind, count);
        case 2: return ctempl_int_sub_box::Insert(e, &holder, variable, kind, count);
        case 3: return ctempl_int_under_over_box::Insert(e, &holder, variable, kind, count);
        case 4: return ctempl_int_sub_super_box::Insert(e, &holder, variable, kind, count);
        default: return false;
    }
}

// The five operator layouts in palette order: no limits, below, below and above, subscript, both scripts.
bool OperatorOfRun(ceqn_editor* e, ceq_infoholder& holder, uint32_t member, uint32_t symbol) {
    // Positions 2 and 3 mean other layouts than in IntegralOfRun: subscript is 3 here and 2 there.
    switch (member) {
        case 0: return ctempl_op_box::Insert(e, &holder, symbol, 1);
        case 1: return ctempl_op_under_box::Insert(e, &holder, symbol, 1);
        case 2: return ctempl_op_under_over_box::Insert(e, &holder, symbol, 1);
        case 3: return ctempl_op_sub_box::Insert(e, &holder, symbol, 1);
        case 4: return ctempl_op_sub_super_box::Insert(e, &holder, symbol, 1);
        default: return false;
    }
}

}  // namespace

bool cdo_integral::InsertItem(uint32_t item, ceq_infoholder& holder) {
    if (item < kRun) {
        return IntegralOfRun(editor, holder, item, kIntegralSign, 1);
    }
    // The second run repeats the layouts with count 2: item 7 becomes member 2, the subscript
    // layout.
    if (item < 2 * kRun) {
        return IntegralOfRun(editor, holder, item - kRun, kIntegralSign, 2);
    }
    // Item 16 becomes member 1, the contour sign with a limit below.
    if (item >= 3 * kRun && item < 4 * kRun) {
        return IntegralOfRun(editor, holder, item - 3 * kRun, kContourIntegral, 1);
    }
    return false;  // 10 to 14 and beyond
}

bool cdo_sum::InsertItem(uint32_t item, ceq_infoholder& holder) {
    if (item < kRun) {
        return OperatorOfRun(editor, holder, item, kSymbolSum);
    }
    // The item after the five layouts inserts the same symbol as a plain character, with no
    // template around it.
    if (item == kRun) {
        return celem_char::InsertChar(editor, &holder, 2, kSymbolSum);
    }
    return false;
}

bool cdo_largeop::InsertItem(uint32_t item, ceq_infoholder& holder) {
    // Four symbols times five layouts give items 0 to 19, and the test keeps the array index in
    // range. Item 13 takes symbol 13 / 5 = 2, id 84, in layout 13 % 5 = 3, subscript.
    if (item < std::size(kLargeOperators) * kRun) {
        return OperatorOfRun(editor, holder, item % kRun, kLargeOperators[item / kRun]);
    }
    return false;
}

bool cdo_limit::InsertItem(uint32_t item, ceq_infoholder& holder) {
    ceqn_editor* e = editor;
    switch (item) {
        case 0: return ctempl_over_script::Insert(e, &holder);
        case 1: return ctempl_under_script::Insert(e, &holder);
        case 2: return ctempl_under_over_script::Insert(e, &holder);
        case 3: return ctempl_slot_full::Insert(e, &holder);
        case 4: return ctempl_op_super::Insert(e, &holder);
        case 5: return ctempl_op_sub::Insert(e, &holder);
        case 6: return ctempl_op_sub_super::Insert(e, &holder);
        case 7: return ctempl_slot_symbol::Insert(e, &holder);
        case 8: return ctempl_op_over::Insert(e, &holder);
        case 9: return ctempl_op_under::Insert(e, &holder);
        case 10: return ctempl_op_under_over::Insert(e, &holder);
        case 11: return ctempl_buildrel::Insert(e, &holder);
        default: return false;
    }
}
