// The style numbers a character carries, and the character codes the style rules test.
#pragma once

#include <cstdint>

namespace char_style {

inline constexpr uint32_t kFunction = 1;
inline constexpr uint32_t kVariable = 2;
inline constexpr uint32_t kLowerGreek = 3;
inline constexpr uint32_t kUpperGreek = 4;
inline constexpr uint32_t kVector = 5;
inline constexpr uint32_t kNumber = 6;
inline constexpr uint32_t kText = 7;
inline constexpr uint32_t kOperator = 10;

inline constexpr bool IsAsciiLetter(uint32_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
inline constexpr bool IsAsciiDigit(uint32_t c) { return c >= '0' && c <= '9'; }

}  // namespace char_style
