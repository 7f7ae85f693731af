// The palette insertion handlers of the template groups 0 to 12: each builds the items of one palette group at
// the engine's caret through the element and template builders and leaves in the holder what its command needs
// to take the insertion back. An item number a group does not list builds nothing and returns false silently.
#pragma once

#include <cstdint>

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

// Makes `content` (a detached sibling list, or null) the whole child list of `slot`; whatever the slot held
// before is deleted.
void ReplaceSlotContent(ceq* slot, ceq* content);

}  // namespace palette
