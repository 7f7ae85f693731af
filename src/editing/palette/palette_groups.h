// The palette insertion handlers of the 18 template groups and the 18 symbol groups: each builds the items of one palette group at
// the engine's caret through the element and template builders and leaves in the holder what its command needs
// to take the insertion back. An item number a group does not list builds nothing and returns false silently.
#pragma once

#include <cstdint>
#include <span>

#include "editing/ceqn_editor.h"

// Registers the handlers of every palette group built here with the engine's handler factories; runs once per
// process, from the first engine's construction, before that engine makes its handlers.
void RegisterPaletteHandlers();

// Template group 0: fence pairs, single fences, the middle bar and the fence-type dialog.
class cdo_fence final : public ceqn_do {
public:
    using ceqn_do::ceqn_do;
    bool InsertItem(uint32_t item, ceq_infoholder& holder) override;
};

// Template group 1: fractions.
class cdo_fraction final : public ceqn_do {
public:
    using ceqn_do::ceqn_do;
    bool InsertItem(uint32_t item, ceq_infoholder& holder) override;
};

// Template group 2: sub- and superscripts, and a superscript filled with 2, 3 or -1.
class cdo_sbspscript final : public ceqn_do {
public:
    using ceqn_do::ceqn_do;
    bool InsertItem(uint32_t item, ceq_infoholder& holder) override;
};

// Template group 3: accents on the element before the caret, and taking a character's accents off.
class cdo_accent final : public ceqn_do {
public:
    using ceqn_do::ceqn_do;
    bool InsertItem(uint32_t item, ceq_infoholder& holder) override;
};

// Template group 4: strokes through the character before the caret and negation templates.
class cdo_negate final : public ceqn_do {
public:
    using ceqn_do::ceqn_do;
    bool InsertItem(uint32_t item, ceq_infoholder& holder) override;
};

// Template group 5: radicals and long divisions.
class cdo_root final : public ceqn_do {
public:
    using ceqn_do::ceqn_do;
    bool InsertItem(uint32_t item, ceq_infoholder& holder) override;
};

// Template group 6: integrals; Shift held makes the sign grow with the content.
class cdo_integral final : public ceqn_do {
public:
    using ceqn_do::ceqn_do;
    bool InsertItem(uint32_t item, ceq_infoholder& holder) override;
};

// Template group 7: sums.
class cdo_sum final : public ceqn_do {
public:
    using ceqn_do::ceqn_do;
    bool InsertItem(uint32_t item, ceq_infoholder& holder) override;
};

// Template group 8: products, coproducts, intersections and unions.
class cdo_largeop final : public ceqn_do {
public:
    using ceqn_do::ceqn_do;
    bool InsertItem(uint32_t item, ceq_infoholder& holder) override;
};

// Template group 9: limits and script-like constructions.
class cdo_limit final : public ceqn_do {
public:
    using ceqn_do::ceqn_do;
    bool InsertItem(uint32_t item, ceq_infoholder& holder) override;
};

// Template group 10: bars, braces, brackets and parentheses over or under a slot.
class cdo_overbar final : public ceqn_do {
public:
    using ceqn_do::ceqn_do;
    bool InsertItem(uint32_t item, ceq_infoholder& holder) override;
};

// Template group 11: arrows and harpoons over or under a slot.
class cdo_overarrow final : public ceqn_do {
public:
    using ceqn_do::ceqn_do;
    bool InsertItem(uint32_t item, ceq_infoholder& holder) override;
};

// Template group 12: long arrows with label slots.
class cdo_longarrow final : public ceqn_do {
public:
    using ceqn_do::ceqn_do;
    bool InsertItem(uint32_t item, ceq_infoholder& holder) override;
};

// Template group 13: matrices of fixed shapes and of the shape the matrix dialog gives.
class cdo_matrix final : public ceqn_do {
public:
    using ceqn_do::ceqn_do;
    bool InsertItem(uint32_t item, ceq_infoholder& holder) override;
};

// Template group 14: framed boxes, and the frame-corner dialog that inserts one or reframes the box around the
// caret.
class cdo_box final : public ceqn_do {
public:
    using ceqn_do::ceqn_do;
    bool InsertItem(uint32_t item, ceq_infoholder& holder) override;
};

// Template group 15: spaces, the spaced hyphen, two spacing characters and the widths of the spaces.
class cdo_space final : public ceqn_do {
public:
    using ceqn_do::ceqn_do;
    bool InsertItem(uint32_t item, ceq_infoholder& holder) override;
};

// Template group 16: struts.
class cdo_phantom final : public ceqn_do {
public:
    using ceqn_do::ceqn_do;
    bool InsertItem(uint32_t item, ceq_infoholder& holder) override;
};

// Template group 17: the alignment mark.
class cdo_align final : public ceqn_do {
public:
    using ceqn_do::ceqn_do;
    bool InsertItem(uint32_t item, ceq_infoholder& holder) override;
};

// Symbol groups 0 to 14: item k inserts the k-th symbol id of the group's list, in the style the symbol builder
// chooses for it.
class cdo_symbol_list : public ceqn_do {
public:
    bool InsertItem(uint32_t item, ceq_infoholder& holder) override;

protected:
    cdo_symbol_list(ceqn_editor* owner, std::span<const uint16_t> ids) : ceqn_do(owner), ids_(ids) {}

private:
    std::span<const uint16_t> ids_;
};

class cdo_ugreek final : public cdo_symbol_list {
public:
    explicit cdo_ugreek(ceqn_editor* owner);
};
class cdo_lgreek final : public cdo_symbol_list {
public:
    explicit cdo_lgreek(ceqn_editor* owner);
};
class cdo_arrow final : public cdo_symbol_list {
public:
    explicit cdo_arrow(ceqn_editor* owner);
};
class cdo_cup final : public cdo_symbol_list {
public:
    explicit cdo_cup(ceqn_editor* owner);
};
// Also items 32 to 35: a subset or superset sign struck through by a slash or a backslash.
class cdo_ncup final : public cdo_symbol_list {
public:
    explicit cdo_ncup(ceqn_editor* owner);
    bool InsertItem(uint32_t item, ceq_infoholder& holder) override;
};
class cdo_leq final : public cdo_symbol_list {
public:
    explicit cdo_leq(ceqn_editor* owner);
};
class cdo_nleq final : public cdo_symbol_list {
public:
    explicit cdo_nleq(ceqn_editor* owner);
};
class cdo_triangle final : public cdo_symbol_list {
public:
    explicit cdo_triangle(ceqn_editor* owner);
};
class cdo_dddot final : public cdo_symbol_list {
public:
    explicit cdo_dddot(ceqn_editor* owner);
};
class cdo_doteqdot final : public cdo_symbol_list {
public:
    explicit cdo_doteqdot(ceqn_editor* owner);
};
class cdo_pm final : public cdo_symbol_list {
public:
    explicit cdo_pm(ceqn_editor* owner);
};
class cdo_oplus final : public cdo_symbol_list {
public:
    explicit cdo_oplus(ceqn_editor* owner);
};
class cdo_therefore final : public cdo_symbol_list {
public:
    explicit cdo_therefore(ceqn_editor* owner);
};
class cdo_etc final : public cdo_symbol_list {
public:
    explicit cdo_etc(ceqn_editor* owner);
};
class cdo_shap final : public cdo_symbol_list {
public:
    explicit cdo_shap(ceqn_editor* owner);
};

// Symbol groups 15 to 17: item k (0 to 25) inserts the capital letter 'A' + k in the group's own style, which
// neither the automatic styles nor the current format's style or bold and italic change.
class cdo_styled_letters : public ceqn_do {
public:
    bool InsertItem(uint32_t item, ceq_infoholder& holder) override;

protected:
    cdo_styled_letters(ceqn_editor* owner, uint32_t style) : ceqn_do(owner), style_(style) {}

private:
    uint32_t style_;
};

class cdo_mathbb final : public cdo_styled_letters {
public:
    explicit cdo_mathbb(ceqn_editor* owner);
};
class cdo_mathcal final : public cdo_styled_letters {
public:
    explicit cdo_mathcal(ceqn_editor* owner);
};
class cdo_mathfrak final : public cdo_styled_letters {
public:
    explicit cdo_mathfrak(ceqn_editor* owner);
};

namespace palette {

// Template group numbers.
constexpr uint32_t kFenceGroup = 0;
constexpr uint32_t kFractionGroup = 1;
constexpr uint32_t kScriptGroup = 2;
constexpr uint32_t kAccentGroup = 3;
constexpr uint32_t kNegateGroup = 4;
constexpr uint32_t kRootGroup = 5;
constexpr uint32_t kIntegralGroup = 6;
constexpr uint32_t kSumGroup = 7;
constexpr uint32_t kLargeOpGroup = 8;
constexpr uint32_t kLimitGroup = 9;
constexpr uint32_t kOverbarGroup = 10;
constexpr uint32_t kOverarrowGroup = 11;
constexpr uint32_t kLongArrowGroup = 12;
constexpr uint32_t kMatrixGroup = 13;
constexpr uint32_t kBoxGroup = 14;
constexpr uint32_t kSpaceGroup = 15;
constexpr uint32_t kPhantomGroup = 16;
constexpr uint32_t kAlignGroup = 17;

// Symbol group numbers.
constexpr uint32_t kUpperGreekGroup = 0;
constexpr uint32_t kLowerGreekGroup = 1;
constexpr uint32_t kArrowGroup = 2;
constexpr uint32_t kSetGroup = 3;
constexpr uint32_t kNegatedSetGroup = 4;
constexpr uint32_t kOrderGroup = 5;
constexpr uint32_t kNegatedOrderGroup = 6;
constexpr uint32_t kTriangleGroup = 7;
constexpr uint32_t kDotsGroup = 8;
constexpr uint32_t kEquivalenceGroup = 9;
constexpr uint32_t kOperatorGroup = 10;
constexpr uint32_t kCircledGroup = 11;
constexpr uint32_t kLetterLikeGroup = 12;
constexpr uint32_t kMiscGroup = 13;
constexpr uint32_t kShapeGroup = 14;
constexpr uint32_t kBlackboardGroup = 15;
constexpr uint32_t kCalligraphicGroup = 16;
constexpr uint32_t kFrakturGroup = 17;

// Makes `content` (a detached sibling list, or null) the whole child list of `slot`; whatever the slot held
// before is deleted.
void ReplaceSlotContent(ceq* slot, ceq* content);

}  // namespace palette
