// The Insert of each template family: the family's Create, the sizes its children take and its receiving box.
// The accent templates (insert_accent.cpp) and the matrix (insert_matrix.cpp) have their own.
#include <cstdint>

#include "editing/ceqn_editor.h"
#include "model/ceq.h"
#include "model/info.h"
#include "model/settings.h"
#include "platform/profile.h"
#include "templates/arrow.h"
#include "templates/box_template.h"
#include "templates/division.h"
#include "templates/fence.h"
#include "templates/fraction.h"
#include "templates/horizontal_fence.h"
#include "templates/insert_template.h"
#include "templates/integral_box.h"
#include "templates/large_operator.h"
#include "templates/operator_box.h"
#include "templates/over_under_arrow.h"
#include "templates/root.h"
#include "templates/script.h"
#include "templates/under_over.h"
#include "templates/under_over_script.h"

using tmpl::InsertSimple;
using tmpl::slot_size;

namespace {

constexpr slot_size kSame = slot_size::same;
constexpr slot_size kScript = slot_size::script;
constexpr slot_size kSymbol = slot_size::symbol;

// Child index of the slot that receives the caret in the two-slot templates where "Western" picks it: the first
// listed child with "Western" 1, the second otherwise.
uint32_t WesternSlot(uint32_t westernChild, uint32_t otherChild) {
    return GetWesternSetting() == 1 ? westernChild : otherChild;
}

// The script alignment of a new script template, read from the profile by the current size index: "sbalign1"
// for the script sizes, "sbalign2" for the sub-script sizes, "sbalign" for any other. A mode outside 0..5 (the
// settings file is user-editable) reads as the default 0; the value is kept whatever it is.
void ReadScriptAlignment(const ceqn_editor* editor, ceq* node) {
    if (editor == nullptr || node == nullptr) {
        return;
    }
    cinfo_align* info = tmpl::AlignInfo(node);
    if (info == nullptr) {
        return;
    }
    const char* modeKey = "sbalign";
    const char* valueKey = "sbalignval";
    switch (editor->currentFormat.sizeIndex) {
        case 1:
        case 4:
        case 9:
            modeKey = "sbalign1";
            valueKey = "sbalign1val";
            break;
        case 2:
        case 10:
            modeKey = "sbalign2";
            valueKey = "sbalign2val";
            break;
        default:
            break;
    }
    const int mode = AppProfile().GetInt("QXSetting", modeKey, 0);
    info->mode = (mode >= 0 && mode <= 5) ? static_cast<uint32_t>(mode) : 0u;
    info->value = static_cast<int32_t>(AppProfile().GetInt("QXSetting", valueKey, 0));
}

bool InsertScript(ceqn_editor* editor, ceq_infoholder* holder, ceq* node) {
    ReadScriptAlignment(editor, node);
    return InsertSimple(editor, holder, node, {kScript, kScript}, 0);
}

}  // namespace

// ---- Fences: everything at the current size; the (left) slot receives ----

bool ctempl_left_right::Insert(ceqn_editor* e, ceq_infoholder* h, uint32_t left, uint32_t right) {
    return InsertSimple(e, h, Create(left, right), {}, 0);
}
bool ctempl_left::Insert(ceqn_editor* e, ceq_infoholder* h, uint32_t kind) { return InsertSimple(e, h, Create(kind), {}, 0); }
bool ctempl_right::Insert(ceqn_editor* e, ceq_infoholder* h, uint32_t kind) { return InsertSimple(e, h, Create(kind), {}, 0); }
bool ctempl_mid::Insert(ceqn_editor* e, ceq_infoholder* h, uint32_t separator) {
    return InsertSimple(e, h, Create(separator), {}, 0);
}

// ---- Horizontal fences: main slot, label at script size, brace ----

bool ctempl_upper_horizontal::Insert(ceqn_editor* e, ceq_infoholder* h, uint32_t kind) {
    return InsertSimple(e, h, Create(kind), {kSame, kScript, kSame}, 0);
}
bool ctempl_lower_horizontal::Insert(ceqn_editor* e, ceq_infoholder* h, uint32_t kind) {
    return InsertSimple(e, h, Create(kind), {kSame, kScript, kSame}, 0);
}

// ---- Fractions: the vertical forms hold the denominator first ----

bool ctempl_vertical_fraction::Insert(ceqn_editor* e, ceq_infoholder* h, uint32_t rule) {
    return InsertSimple(e, h, Create(rule), {}, WesternSlot(1, 0));
}
bool ctempl_script_vertical_fraction::Insert(ceqn_editor* e, ceq_infoholder* h) {
    // The template node itself stays as made; its parts are one script size down.
    return InsertSimple(e, h, Create(), {kScript, kScript, kScript}, WesternSlot(1, 0), true);
}
bool ctempl_diagonal_fraction::Insert(ceqn_editor* e, ceq_infoholder* h) { return InsertSimple(e, h, Create(), {}, 0); }
bool ctempl_script_diagonal_fraction::Insert(ceqn_editor* e, ceq_infoholder* h) {
    return InsertSimple(e, h, Create(), {kScript, kScript, kScript}, 0, true);
}
bool ctempl_slash_fraction::Insert(ceqn_editor* e, ceq_infoholder* h) { return InsertSimple(e, h, Create(), {}, 0); }

// ---- Roots: radicand, (index at script size), sign ----

bool ctempl_sqrt::Insert(ceqn_editor* e, ceq_infoholder* h) { return InsertSimple(e, h, Create(), {}, 0); }
bool ctempl_root_of::Insert(ceqn_editor* e, ceq_infoholder* h) {
    return InsertSimple(e, h, Create(), {kSame, kScript, kSame}, 0);
}
bool ctempl_rsqrt::Insert(ceqn_editor* e, ceq_infoholder* h) { return InsertSimple(e, h, Create(), {}, 0); }
bool ctempl_rroot_of::Insert(ceqn_editor* e, ceq_infoholder* h) {
    return InsertSimple(e, h, Create(), {kSame, kScript, kSame}, 0);
}

// ---- Long divisions: the dividend receives ----

bool ctempl_division::Insert(ceqn_editor* e, ceq_infoholder* h) { return InsertSimple(e, h, Create(), {}, 0); }
bool ctempl_division_quotient::Insert(ceqn_editor* e, ceq_infoholder* h) { return InsertSimple(e, h, Create(), {}, 0); }

// ---- Scripts: every slot at script size, alignment from the settings ----

bool ctempl_subscript_superscript::Insert(ceqn_editor* e, ceq_infoholder* h) { return InsertScript(e, h, Create()); }
bool ctempl_subscript::Insert(ceqn_editor* e, ceq_infoholder* h) { return InsertScript(e, h, Create()); }
bool ctempl_superscript::Insert(ceqn_editor* e, ceq_infoholder* h) { return InsertScript(e, h, Create()); }
bool ctempl_lsubscript_lsuperscript::Insert(ceqn_editor* e, ceq_infoholder* h) { return InsertScript(e, h, Create()); }
bool ctempl_lsubscript::Insert(ceqn_editor* e, ceq_infoholder* h) { return InsertScript(e, h, Create()); }
bool ctempl_lsuperscript::Insert(ceqn_editor* e, ceq_infoholder* h) { return InsertScript(e, h, Create()); }

// ---- Under and over scripts: main box, script-size under and over boxes; buildrel's two full boxes ----

bool ctempl_under_over_script::Insert(ceqn_editor* e, ceq_infoholder* h) {
    return InsertSimple(e, h, Create(), {kSame, kScript, kScript}, 0);
}
bool ctempl_under_script::Insert(ceqn_editor* e, ceq_infoholder* h) {
    return InsertSimple(e, h, Create(), {kSame, kScript}, 0);
}
bool ctempl_over_script::Insert(ceqn_editor* e, ceq_infoholder* h) {
    return InsertSimple(e, h, Create(), {kSame, kScript}, 0);
}
bool ctempl_buildrel::Insert(ceqn_editor* e, ceq_infoholder* h) {
    return InsertSimple(e, h, Create(), {}, WesternSlot(0, 1));
}

// ---- Limits on a written operator: operator box at symbol size, limits at script size ----

bool ctempl_op_sub_super::Insert(ceqn_editor* e, ceq_infoholder* h) {
    return InsertSimple(e, h, Create(), {kSymbol, kScript, kScript}, 0);
}
bool ctempl_op_sub::Insert(ceqn_editor* e, ceq_infoholder* h) { return InsertSimple(e, h, Create(), {kSymbol, kScript}, 0); }
bool ctempl_op_super::Insert(ceqn_editor* e, ceq_infoholder* h) {
    return InsertSimple(e, h, Create(), {kSymbol, kScript}, 0);
}
bool ctempl_op_under_over::Insert(ceqn_editor* e, ceq_infoholder* h) {
    return InsertSimple(e, h, Create(), {kSymbol, kScript, kScript}, 0);
}
bool ctempl_op_under::Insert(ceqn_editor* e, ceq_infoholder* h) {
    return InsertSimple(e, h, Create(), {kSymbol, kScript}, 0);
}
bool ctempl_op_over::Insert(ceqn_editor* e, ceq_infoholder* h) { return InsertSimple(e, h, Create(), {kSymbol, kScript}, 0); }

// ---- Integral boxes: integrand, limits at script size, the sign at symbol size ----

bool ctempl_int_box::Insert(ceqn_editor* e, ceq_infoholder* h, uint32_t stretchy, uint32_t kind, uint32_t count) {
    return InsertSimple(e, h, Create(stretchy, kind, count), {kSame, kSymbol}, 0);
}
bool ctempl_int_sub_box::Insert(ceqn_editor* e, ceq_infoholder* h, uint32_t stretchy, uint32_t kind, uint32_t count) {
    return InsertSimple(e, h, Create(stretchy, kind, count), {kSame, kScript, kSymbol}, 0);
}
bool ctempl_int_sub_super_box::Insert(ceqn_editor* e, ceq_infoholder* h, uint32_t stretchy, uint32_t kind,
                                      uint32_t count) {
    return InsertSimple(e, h, Create(stretchy, kind, count), {kSame, kScript, kScript, kSymbol}, 0);
}
bool ctempl_int_under_box::Insert(ceqn_editor* e, ceq_infoholder* h, uint32_t stretchy, uint32_t kind,
                                  uint32_t count) {
    return InsertSimple(e, h, Create(stretchy, kind, count), {kSame, kScript, kSymbol}, 0);
}
bool ctempl_int_under_over_box::Insert(ceqn_editor* e, ceq_infoholder* h, uint32_t stretchy, uint32_t kind,
                                       uint32_t count) {
    return InsertSimple(e, h, Create(stretchy, kind, count), {kSame, kScript, kScript, kSymbol}, 0);
}

// ---- Operator boxes: operand, limits at script size, the operator at symbol size ----

bool ctempl_op_box::Insert(ceqn_editor* e, ceq_infoholder* h, uint32_t symbol, uint32_t count) {
    return InsertSimple(e, h, Create(symbol, count), {kSame, kSymbol}, 0);
}
bool ctempl_op_sub_box::Insert(ceqn_editor* e, ceq_infoholder* h, uint32_t symbol, uint32_t count) {
    return InsertSimple(e, h, Create(symbol, count), {kSame, kScript, kSymbol}, 0);
}
bool ctempl_op_sub_super_box::Insert(ceqn_editor* e, ceq_infoholder* h, uint32_t symbol, uint32_t count) {
    return InsertSimple(e, h, Create(symbol, count), {kSame, kScript, kScript, kSymbol}, 0);
}
bool ctempl_op_under_box::Insert(ceqn_editor* e, ceq_infoholder* h, uint32_t symbol, uint32_t count) {
    return InsertSimple(e, h, Create(symbol, count), {kSame, kScript, kSymbol}, 0);
}
bool ctempl_op_under_over_box::Insert(ceqn_editor* e, ceq_infoholder* h, uint32_t symbol, uint32_t count) {
    return InsertSimple(e, h, Create(symbol, count), {kSame, kScript, kScript, kSymbol}, 0);
}

// ---- Arrows with text: text boxes at script size, the arrow at symbol size ----

bool ctempl_arrow_under_over_box::Insert(ceqn_editor* e, ceq_infoholder* h, uint32_t kind) {
    // Lower text box first, then the upper one.
    return InsertSimple(e, h, Create(kind), {kScript, kScript, kSymbol}, WesternSlot(1, 0));
}
bool ctempl_arrow_under_box::Insert(ceqn_editor* e, ceq_infoholder* h, uint32_t kind) {
    return InsertSimple(e, h, Create(kind), {kScript, kSymbol}, 0);
}
bool ctempl_arrow_over_box::Insert(ceqn_editor* e, ceq_infoholder* h, uint32_t kind) {
    return InsertSimple(e, h, Create(kind), {kScript, kSymbol}, 0);
}

// ---- Over and under arrows: content box, the arrow at symbol size ----

bool ctempl_underarrow::Insert(ceqn_editor* e, ceq_infoholder* h, uint32_t kind) {
    return InsertSimple(e, h, Create(kind), {kSame, kSymbol}, 0);
}
bool ctempl_overarrow::Insert(ceqn_editor* e, ceq_infoholder* h, uint32_t kind) {
    return InsertSimple(e, h, Create(kind), {kSame, kSymbol}, 0);
}

// ---- Under and over embellishments: everything at the current size ----

bool ctempl_under::Insert(ceqn_editor* e, ceq_infoholder* h, uint32_t kind) { return InsertSimple(e, h, Create(kind), {}, 0); }
bool ctempl_over::Insert(ceqn_editor* e, ceq_infoholder* h, uint32_t kind) { return InsertSimple(e, h, Create(kind), {}, 0); }

// ---- Box, negate and slots ----

bool ctempl_box::Insert(ceqn_editor* e, ceq_infoholder* h, uint32_t frameStyle) {
    return InsertSimple(e, h, Create(frameStyle), {}, 0);
}
bool ctempl_negate::Insert(ceqn_editor* e, ceq_infoholder* h, uint32_t strokeKind) {
    return InsertSimple(e, h, Create(strokeKind), {}, 0);
}
bool ctempl_slot_full::Insert(ceqn_editor* e, ceq_infoholder* h) { return InsertSimple(e, h, Create(), {}, 0); }
bool ctempl_slot_symbol::Insert(ceqn_editor* e, ceq_infoholder* h) { return InsertSimple(e, h, Create(), {kSymbol}, 0); }
