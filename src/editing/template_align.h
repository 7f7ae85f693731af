// The template families whose alignment value the alignment commands change at the caret (template numbers), for
// the engine's exchange operations, the command rules and the dialogs.
#pragma once

#include <cstdint>

namespace tmpl_align {

// Fences: left-right, left, right and middle fences (the fence alignment mode, the first value).
inline constexpr uint32_t kFenceTemplates[] = {0, 1, 2, 5};
// Fractions, roots, divisions, boxes, over and under templates (the second value).
inline constexpr uint32_t kAlignedTemplates[] = {3,  4,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                                                 43, 44, 45, 46, 54, 55, 57, 60, 61, 62};
// The script templates (the first and the third value).
inline constexpr uint32_t kScriptTemplates[] = {15, 16, 17, 18, 19, 20};
// Integrals and operators with boxes (the second value).
inline constexpr uint32_t kOperatorTemplates[] = {30, 31, 32, 33, 34, 35, 36, 37, 38, 39};

// Fences with a type that can be changed: left-right, left and right fences.
inline constexpr uint32_t kFenceTypeTemplates[] = {0, 1, 2};
// The integral templates; their sign is the last of 2 (30), 3 (31, 33) or 4 (32, 34) children.
inline constexpr uint32_t kIntegralTemplates[] = {30, 31, 32, 33, 34};
// Operators with limits: the script forms, then the under-over forms.
inline constexpr uint32_t kLimitScriptTemplates[] = {24, 25, 26, 31, 32, 36, 37};
inline constexpr uint32_t kLimitUnderOverTemplates[] = {27, 28, 29, 33, 34, 38, 39};
inline constexpr uint32_t kLimitTemplates[] = {31, 32, 33, 34, 36, 37, 38, 39, 25, 26, 24, 28, 29, 27};
inline constexpr uint32_t kMatrixTemplates[] = {47};

}  // namespace tmpl_align
