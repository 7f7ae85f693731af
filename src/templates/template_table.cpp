// The template handler objects and their table, indexed by template number.
#include "templates/fence.h"
#include "templates/horizontal_fence.h"
#include "templates/fraction.h"
#include "templates/root.h"
#include "templates/division.h"
#include "templates/script.h"
#include "templates/under_over_script.h"
#include "templates/large_operator.h"
#include "templates/integral_box.h"
#include "templates/operator_box.h"
#include "templates/arrow.h"
#include "templates/over_under_arrow.h"
#include "templates/under_over.h"
#include "templates/matrix.h"
#include "templates/accent_template.h"
#include "templates/box_template.h"

#include <cassert>

// Defines one immutable handler object per template class and maps a template number to the
// address of its handler. GetTemplateTableEntry is the way in: it checks the number, then reads
// kTemplateTable, whose entries point to the common base ceqn_element. Because constinit demands
// constant initialization, the objects exist before any dynamic initializer runs in another
// translation unit, and a constructor that cannot be evaluated at compile time stops the build.
// The handlers are const and shared, so the state of a particular template belongs in its ceq
// node. The order of these definitions has no effect; the order inside the table does.
constinit const ctempl_left_right ctempl_left_right::instance;
constinit const ctempl_left ctempl_left::instance;
constinit const ctempl_right ctempl_right::instance;
constinit const ctempl_upper_horizontal ctempl_upper_horizontal::instance;
constinit const ctempl_lower_horizontal ctempl_lower_horizontal::instance;
constinit const ctempl_mid ctempl_mid::instance;
constinit const ctempl_vertical_fraction ctempl_vertical_fraction::instance;
constinit const ctempl_script_vertical_fraction ctempl_script_vertical_fraction::instance;
constinit const ctempl_diagonal_fraction ctempl_diagonal_fraction::instance;
constinit const ctempl_script_diagonal_fraction ctempl_script_diagonal_fraction::instance;
constinit const ctempl_slash_fraction ctempl_slash_fraction::instance;
constinit const ctempl_sqrt ctempl_sqrt::instance;
constinit const ctempl_root_of ctempl_root_of::instance;
constinit const ctempl_division ctempl_division::instance;
constinit const ctempl_division_quotient ctempl_division_quotient::instance;
constinit const ctempl_subscript_superscript ctempl_subscript_superscript::instance;
constinit const ctempl_subscript ctempl_subscript::instance;
constinit const ctempl_superscript ctempl_superscript::instance;
constinit const ctempl_lsubscript_lsuperscript ctempl_lsubscript_lsuperscript::instance;
constinit const ctempl_lsubscript ctempl_lsubscript::instance;
constinit const ctempl_lsuperscript ctempl_lsuperscript::instance;
constinit const ctempl_under_over_script ctempl_under_over_script::instance;
constinit const ctempl_under_script ctempl_under_script::instance;
constinit const ctempl_over_script ctempl_over_script::instance;
constinit const ctempl_op_sub_super ctempl_op_sub_super::instance;
constinit const ctempl_op_sub ctempl_op_sub::instance;
constinit const ctempl_op_super ctempl_op_super::instance;
constinit const ctempl_op_under_over ctempl_op_under_over::instance;
constinit const ctempl_op_under ctempl_op_under::instance;
constinit const ctempl_op_over ctempl_op_over::instance;
constinit const ctempl_int_box ctempl_int_box::instance;
constinit const ctempl_int_sub_box ctempl_int_sub_box::instance;
constinit const ctempl_int_sub_super_box ctempl_int_sub_super_box::instance;
constinit const ctempl_int_under_box ctempl_int_under_box::instance;
constinit const ctempl_int_under_over_box ctempl_int_under_over_box::instance;
constinit const ctempl_op_box ctempl_op_box::instance;
constinit const ctempl_op_sub_box ctempl_op_sub_box::instance;
constinit const ctempl_op_sub_super_box ctempl_op_sub_super_box::instance;
constinit const ctempl_op_under_box ctempl_op_under_box::instance;
constinit const ctempl_op_under_over_box ctempl_op_under_over_box::instance;
constinit const ctempl_arrow_under_over_box ctempl_arrow_under_over_box::instance;
constinit const ctempl_arrow_under_box ctempl_arrow_under_box::instance;
constinit const ctempl_arrow_over_box ctempl_arrow_over_box::instance;
constinit const ctempl_underarrow ctempl_underarrow::instance;
constinit const ctempl_overarrow ctempl_overarrow::instance;
constinit const ctempl_under ctempl_under::instance;
constinit const ctempl_over ctempl_over::instance;
// The matrix has a handler object and table entry 47 like the others, but not the shared QXF code:
// its row in kFamilies is an empty placeholder with no children, and the macro list in
// templates_qxf.cpp goes from 46 straight to 48.
constinit const ctempl_matrix ctempl_matrix::instance;
constinit const ctempl_left_accent ctempl_left_accent::instance;
constinit const ctempl_upper_accent ctempl_upper_accent::instance;
constinit const ctempl_right_accent ctempl_right_accent::instance;
constinit const ctempl_equation ctempl_equation::instance;
constinit const ctempl_buildrel ctempl_buildrel::instance;
constinit const ctempl_wide ctempl_wide::instance;
constinit const ctempl_rdivision ctempl_rdivision::instance;
constinit const ctempl_rdivision_quotient ctempl_rdivision_quotient::instance;
constinit const ctempl_negate ctempl_negate::instance;
constinit const ctempl_box ctempl_box::instance;
constinit const ctempl_slot_full ctempl_slot_full::instance;
constinit const ctempl_slot_symbol ctempl_slot_symbol::instance;
constinit const ctempl_angle_division ctempl_angle_division::instance;
// Related classes need not have neighbouring numbers. ctempl_sqrt and ctempl_root_of are 11 and
// 12, while ctempl_rsqrt and ctempl_rroot_of are 61 and 62, so the number has to be taken from the
// table position and not from the family.
constinit const ctempl_rsqrt ctempl_rsqrt::instance;
constinit const ctempl_rroot_of ctempl_rroot_of::instance;
constinit const ctempl_centerarrow ctempl_centerarrow::instance;

namespace {

// The position is the template number, and nothing in the syntax ties the two together. ctempl_mid
// is the sixth entry, so it is number 5, the same 5 that its Create passes to Build and that its
// QX_TEMPLATE_SLOTS_IMPL line gives. An entry inserted in the middle would shift all later numbers
// and pair nodes with the wrong handlers, so a new template goes at the end, with
// kTemplateHandlerCount raised. Too many entries fail to compile; too few compile, and leave null
// pointers at the end.
const ceqn_element* const kTemplateTable[kTemplateHandlerCount] = {
    &ctempl_left_right::instance,
    &ctempl_left::instance,
    &ctempl_right::instance,
    &ctempl_upper_horizontal::instance,
    &ctempl_lower_horizontal::instance,
    &ctempl_mid::instance,
    &ctempl_vertical_fraction::instance,
    &ctempl_script_vertical_fraction::instance,
    &ctempl_diagonal_fraction::instance,
    &ctempl_script_diagonal_fraction::instance,
    &ctempl_slash_fraction::instance,
    &ctempl_sqrt::instance,
    &ctempl_root_of::instance,
    &ctempl_division::instance,
    &ctempl_division_quotient::instance,
    &ctempl_subscript_superscript::instance,
    &ctempl_subscript::instance,
    &ctempl_superscript::instance,
    &ctempl_lsubscript_lsuperscript::instance,
    &ctempl_lsubscript::instance,
    &ctempl_lsuperscript::instance,
    &ctempl_under_over_script::instance,
    &ctempl_under_script::instance,
    &ctempl_over_script::instance,
    &ctempl_op_sub_super::instance,
    &ctempl_op_sub::instance,
    &ctempl_op_super::instance,
    &ctempl_op_under_over::instance,
    &ctempl_op_under::instance,
    &ctempl_op_over::instance,
    &ctempl_int_box::instance,
    &ctempl_int_sub_box::instance,
    &ctempl_int_sub_super_box::instance,
    &ctempl_int_under_box::instance,
    &ctempl_int_under_over_box::instance,
    &ctempl_op_box::instance,
    &ctempl_op_sub_box::instance,
    &ctempl_op_sub_super_box::instance,
    &ctempl_op_under_box::instance,
    &ctempl_op_under_over_box::instance,
    &ctempl_arrow_under_over_box::instance,
    &ctempl_arrow_under_box::instance,
    &ctempl_arrow_over_box::instance,
    &ctempl_underarrow::instance,
    &ctempl_overarrow::instance,
    &ctempl_under::instance,
    &ctempl_over::instance,
    &ctempl_matrix::instance,
    &ctempl_left_accent::instance,
    &ctempl_upper_accent::instance,
    &ctempl_right_accent::instance,
    &ctempl_equation::instance,
    &ctempl_buildrel::instance,
    &ctempl_wide::instance,
    &ctempl_rdivision::instance,
    &ctempl_rdivision_quotient::instance,
    &ctempl_negate::instance,
    &ctempl_box::instance,
    &ctempl_slot_full::instance,
    &ctempl_slot_symbol::instance,
    &ctempl_angle_division::instance,
    &ctempl_rsqrt::instance,
    &ctempl_rroot_of::instance,
    &ctempl_centerarrow::instance,
};

}  // namespace

// Returns a pointer to a shared static object, which the caller must not delete. The last number,
// kTemplateHandlerCount - 1, gives ctempl_centerarrow; kTemplateHandlerCount itself is already out
// of range.
const ceqn_element* GetTemplateTableEntry(uint32_t number) {
    // The assert disappears when NDEBUG is defined, so it only catches a bad number during
    // development.
    assert(number < kTemplateHandlerCount);
    // The range is tested again so that a build without asserts returns null for a bad number and
    // does not read past the table. Callers that take the number from input have to handle that
    // null.
    return number < kTemplateHandlerCount ? kTemplateTable[number] : nullptr;
}
