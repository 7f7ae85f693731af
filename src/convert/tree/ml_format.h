// Text helpers of the conversion layer: numbers written the same way whatever the process locale, and the
// ASCII-only character tests every converter uses.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// "%d"
std::string MlFormatInt(int64_t value);
// "%.1f" (C locale)
std::string MlFormatFixed1(double value);
// "#%06x": '#' and the colour as six lower-case hexadecimal digits
std::string MlFormatHexColor(uint32_t rgb);
// A double as an output stream writes it by default: six significant digits, no trailing zeros ("%g").
std::string MlFormatG6(double value);
// Lower-case hexadecimal digits of a value, no prefix ("%x").
std::string MlFormatHex(uint32_t value);

inline bool MlIsAsciiUpper(char c) { return c >= 'A' && c <= 'Z'; }
inline bool MlIsAsciiLower(char c) { return c >= 'a' && c <= 'z'; }
inline bool MlIsAsciiLetter(char c) { return MlIsAsciiUpper(c) || MlIsAsciiLower(c); }
inline bool MlIsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
inline bool MlIsAsciiLetterOrDigit(char c) { return MlIsAsciiLetter(c) || MlIsAsciiDigit(c); }

// Whether `what` stands in `text` at `at` (false past the end).
inline bool MlStandsAt(std::string_view text, size_t at, std::string_view what) {
    return at <= text.size() && text.size() - at >= what.size() && text.compare(at, what.size(), what) == 0;
}

// Saturating conversions of a double to an integer (NaN gives 0).
int32_t MlSaturateToInt32(double value);
int64_t MlSaturateToInt64(double value);

