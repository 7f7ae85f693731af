// The stretchy-symbol handler objects and their table, indexed by stretchy number.
#include "stretchy/fence.h"
#include "stretchy/corner.h"
#include "stretchy/angle_bar.h"
#include "stretchy/arrow.h"
#include "stretchy/harpoon.h"
#include "stretchy/horizontal.h"
#include "stretchy/stroke.h"
#include "stretchy/frame.h"
#include "stretchy/radical.h"
#include "stretchy/division.h"
#include "stretchy/integral.h"

#include <cassert>

// Defines one constant handler object per stretchy class and turns a stretchy number into a
// pointer to the matching one. A caller passes the number to GetVariableTableEntry and then works
// through the virtual methods of ceqn_element, handing in the node on each call, so what belongs
// to a single symbol lives in its node and not in these shared objects. The constinit keyword
// makes the compiler reject an object that would need run-time initialization, so the table can be
// used even while other static objects are being constructed. Several numbers share a handler, so
// a number cannot be recovered from an object's address alone.
constinit const cvariable_sqrt cvariable_sqrt::instance;
// The four integral classes, 1, 2, 43 and 44, differ from the plain ones in that their nodes keep
// a repeat count in the parameter. The count is per node, so this one object serves single, double
// and triple signs.
constinit const cvariable_integral cvariable_integral::instance;
constinit const cvariable_ointegral cvariable_ointegral::instance;
constinit const cvariable_lparen cvariable_lparen::instance;
constinit const cvariable_rparen cvariable_rparen::instance;
constinit const cvariable_lbracket cvariable_lbracket::instance;
constinit const cvariable_rbracket cvariable_rbracket::instance;
constinit const cvariable_lbrace cvariable_lbrace::instance;
constinit const cvariable_rbrace cvariable_rbrace::instance;
constinit const cvariable_langle cvariable_langle::instance;
constinit const cvariable_rangle cvariable_rangle::instance;
constinit const cvariable_lfloor cvariable_lfloor::instance;
constinit const cvariable_rfloor cvariable_rfloor::instance;
constinit const cvariable_lceil cvariable_lceil::instance;
constinit const cvariable_rceil cvariable_rceil::instance;
constinit const cvariable_overbrace cvariable_overbrace::instance;
constinit const cvariable_underbrace cvariable_underbrace::instance;
constinit const cvariable_overbracket cvariable_overbracket::instance;
constinit const cvariable_underbracket cvariable_underbracket::instance;
constinit const cvariable_overparen cvariable_overparen::instance;
constinit const cvariable_underparen cvariable_underparen::instance;
constinit const cvariable_slash cvariable_slash::instance;
constinit const cvariable_vertical_line cvariable_vertical_line::instance;
constinit const cvariable_horizontal_line cvariable_horizontal_line::instance;
constinit const cvariable_vertical_double_line cvariable_vertical_double_line::instance;
// Stands in the table at 25, 60 and 61. Its Create takes no number and makes subtype 25, so a node
// built through entry 60 or 61 has subtype 25 and is written as "(25)".
constinit const cvariable_horizontal_double_line cvariable_horizontal_double_line::instance;
constinit const cvariable_uparrow cvariable_uparrow::instance;
constinit const cvariable_downarrow cvariable_downarrow::instance;
constinit const cvariable_updownarrow cvariable_updownarrow::instance;
constinit const cvariable_leftarrow cvariable_leftarrow::instance;
constinit const cvariable_rightarrow cvariable_rightarrow::instance;
constinit const cvariable_leftrightarrow cvariable_leftrightarrow::instance;
constinit const cvariable_division cvariable_division::instance;
// Besides its own nodes, this class covers the written form of the fallback fence, which goes out
// under number 33.
constinit const cvariable_lbbracket cvariable_lbbracket::instance;
constinit const cvariable_rbbracket cvariable_rbbracket::instance;
constinit const cvariable_rdivision cvariable_rdivision::instance;
constinit const cvariable_backslash cvariable_backslash::instance;
constinit const cvariable_cross cvariable_cross::instance;
// Its Create needs a frame style, and the style is held in the node's cinfo_boxstyle, so
// differently styled boxes still share this object.
constinit const cvariable_box cvariable_box::instance;
constinit const cvariable_lopenbracket cvariable_lopenbracket::instance;
constinit const cvariable_ropenbracket cvariable_ropenbracket::instance;
constinit const cvariable_overtilde cvariable_overtilde::instance;
constinit const cvariable_overhat cvariable_overhat::instance;
constinit const cvariable_oint_arrow_r cvariable_oint_arrow_r::instance;
constinit const cvariable_oint_arrow_l cvariable_oint_arrow_l::instance;
constinit const cvariable_sright_lleft_arrows cvariable_sright_lleft_arrows::instance;
constinit const cvariable_lright_sleft_arrows cvariable_lright_sleft_arrows::instance;
constinit const cvariable_lright_lleft_arrows cvariable_lright_lleft_arrows::instance;
constinit const cvariable_sright_lleft_harpoons cvariable_sright_lleft_harpoons::instance;
constinit const cvariable_lright_sleft_harpoons cvariable_lright_sleft_harpoons::instance;
constinit const cvariable_lright_lleft_harpoons cvariable_lright_lleft_harpoons::instance;
constinit const cvariable_left_harpoon_up cvariable_left_harpoon_up::instance;
constinit const cvariable_left_harpoon_down cvariable_left_harpoon_down::instance;
constinit const cvariable_right_harpoon_up cvariable_right_harpoon_up::instance;
constinit const cvariable_right_harpoon_down cvariable_right_harpoon_down::instance;
constinit const cvariable_angle_division cvariable_angle_division::instance;
constinit const cvariable_angle_division_variable cvariable_angle_division_variable::instance;
constinit const cvariable_vertical_triple_line cvariable_vertical_triple_line::instance;
constinit const cvariable_horizontal_triple_line cvariable_horizontal_triple_line::instance;
constinit const cvariable_horizontal_transparent_line cvariable_horizontal_transparent_line::instance;
constinit const cvariable_rsqrt cvariable_rsqrt::instance;
// Stands in the table at both 63 and 69. A node made through entry 69 has subtype 63 and is
// written as "(63)".
constinit const cvariable_ulcorner cvariable_ulcorner::instance;
constinit const cvariable_urcorner cvariable_urcorner::instance;
constinit const cvariable_llcorner cvariable_llcorner::instance;
constinit const cvariable_lrcorner cvariable_lrcorner::instance;
constinit const cvariable_ullcorner cvariable_ullcorner::instance;
constinit const cvariable_ulrcorner cvariable_ulrcorner::instance;
// The fallback fence. Its position in the table is 70, but its nodes carry subtype 0xFFFFFFFF, so
// here the subtype cannot serve as the index: looking it up directly falls outside the table. In
// text it appears as 33.
constinit const cvariable_unknown cvariable_unknown::instance;

namespace {

// The position alone gives an entry its number; the trailing comments are not checked by the
// compiler. Inserting or removing a line in the middle shifts the later symbols to wrong numbers,
// so a new handler goes at the end together with a larger kVariableHandlerCount. Too many entries
// for the count fail to compile, but too few compile and leave null pointers at the end. Apart
// from the shared entries 60, 61 and 69 and the fallback at 70, the index equals the subtype that
// the class's Create gives its nodes.
const ceqn_element* const kVariableTable[kVariableHandlerCount] = {
    &cvariable_sqrt::instance,  // 0
    &cvariable_integral::instance,  // 1
    &cvariable_ointegral::instance,  // 2
    &cvariable_lparen::instance,  // 3
    &cvariable_rparen::instance,  // 4
    &cvariable_lbracket::instance,  // 5
    &cvariable_rbracket::instance,  // 6
    &cvariable_lbrace::instance,  // 7
    &cvariable_rbrace::instance,  // 8
    &cvariable_langle::instance,  // 9
    &cvariable_rangle::instance,  // 10
    &cvariable_lfloor::instance,  // 11
    &cvariable_rfloor::instance,  // 12
    &cvariable_lceil::instance,  // 13
    &cvariable_rceil::instance,  // 14
    &cvariable_overbrace::instance,  // 15
    &cvariable_underbrace::instance,  // 16
    &cvariable_overbracket::instance,  // 17
    &cvariable_underbracket::instance,  // 18
    &cvariable_overparen::instance,  // 19
    &cvariable_underparen::instance,  // 20
    &cvariable_slash::instance,  // 21
    &cvariable_vertical_line::instance,  // 22
    &cvariable_horizontal_line::instance,  // 23
    &cvariable_vertical_double_line::instance,  // 24
    &cvariable_horizontal_double_line::instance,  // 25
    &cvariable_uparrow::instance,  // 26
    &cvariable_downarrow::instance,  // 27
    &cvariable_updownarrow::instance,  // 28
    &cvariable_leftarrow::instance,  // 29
    &cvariable_rightarrow::instance,  // 30
    &cvariable_leftrightarrow::instance,  // 31
    &cvariable_division::instance,  // 32
    &cvariable_lbbracket::instance,  // 33
    &cvariable_rbbracket::instance,  // 34
    &cvariable_rdivision::instance,  // 35
    &cvariable_backslash::instance,  // 36
    &cvariable_cross::instance,  // 37
    &cvariable_box::instance,  // 38
    &cvariable_lopenbracket::instance,  // 39
    &cvariable_ropenbracket::instance,  // 40
    &cvariable_overtilde::instance,  // 41
    &cvariable_overhat::instance,  // 42
    &cvariable_oint_arrow_r::instance,  // 43
    &cvariable_oint_arrow_l::instance,  // 44
    &cvariable_sright_lleft_arrows::instance,  // 45
    &cvariable_lright_sleft_arrows::instance,  // 46
    &cvariable_lright_lleft_arrows::instance,  // 47
    &cvariable_sright_lleft_harpoons::instance,  // 48
    &cvariable_lright_sleft_harpoons::instance,  // 49
    &cvariable_lright_lleft_harpoons::instance,  // 50
    &cvariable_left_harpoon_up::instance,  // 51
    &cvariable_left_harpoon_down::instance,  // 52
    &cvariable_right_harpoon_up::instance,  // 53
    &cvariable_right_harpoon_down::instance,  // 54
    &cvariable_angle_division::instance,  // 55
    &cvariable_angle_division_variable::instance,  // 56
    &cvariable_vertical_triple_line::instance,  // 57
    &cvariable_horizontal_triple_line::instance,  // 58
    &cvariable_horizontal_transparent_line::instance,  // 59
    &cvariable_horizontal_double_line::instance,  // 60
    &cvariable_horizontal_double_line::instance,  // 61
    &cvariable_rsqrt::instance,  // 62
    &cvariable_ulcorner::instance,  // 63
    &cvariable_urcorner::instance,  // 64
    &cvariable_llcorner::instance,  // 65
    &cvariable_lrcorner::instance,  // 66
    &cvariable_ullcorner::instance,  // 67
    &cvariable_ulrcorner::instance,  // 68
    &cvariable_ulcorner::instance,  // 69
    &cvariable_unknown::instance,  // 70
};

}  // namespace

// The returned pointer refers to a static object, so it stays valid for the whole run and must not
// be deleted. Because the number is unsigned, one comparison covers both ends: a negative value
// converted on the way in becomes very large and is refused.
const ceqn_element* GetVariableTableEntry(uint32_t number) {
    // Catches a wrong number during development. With NDEBUG defined the assertion disappears, and
    // the test in the return statement is what remains.
    assert(number < kVariableHandlerCount);
    // Repeats the bound so that a build without assertions gives null instead of reading past the
    // table. Callers that pass numbers taken from a node or from text have to allow for that null.
    return number < kVariableHandlerCount ? kVariableTable[number] : nullptr;
}
