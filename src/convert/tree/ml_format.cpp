/*
 * Turns numbers into text and narrows doubles to integers, with no state shared between the
 * functions. The text comes from std::to_chars, which ignores the locale, so the decimal separator
 * is always a point.
 */
#include "convert/tree/ml_format.h"

#include <charconv>
#include <cmath>
#include <limits>


std::string MlFormatInt(int64_t value) {
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

std::string MlFormatFixed1(double value) {
    // The largest finite double needs 309 integer digits, plus sign, point and one decimal, so a
    // small buffer would not do.
    char buf[400];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 1);
    if (res.ec != std::errc()) {
        return "0.0";
    }
    return std::string(buf, res.ptr);
}

std::string MlFormatHex(uint32_t value) {
    char buf[16];
    auto res = std::to_chars(buf, buf + sizeof buf, value, 16);
    return std::string(buf, res.ptr);
}

std::string MlFormatHexColor(uint32_t rgb) {
    std::string hex = MlFormatHex(rgb);
    // Pads on the left to six digits: 0xff gives "ff", then "#0000ff". A value above 0xffffff
    // keeps its extra digits.
    if (hex.size() < 6) {
        hex.insert(0, 6 - hex.size(), '0');
    }
    return "#" + hex;
}

std::string MlFormatG6(double value) {
    char buf[64];
    // Six significant digits without trailing zeros: 0.5 stays "0.5", 1234567 becomes
    // "1.23457e+06".
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 6);
    if (res.ec != std::errc()) {
        return "0";
    }
    return std::string(buf, res.ptr);
}

int32_t MlSaturateToInt32(double value) {
    // NaN fails both comparisons below, and casting it or an out-of-range double is undefined, so
    // these checks must precede the cast.
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= 2147483647.0) {
        return std::numeric_limits<int32_t>::max();
    }
    if (value <= -2147483648.0) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(value);
}

int64_t MlSaturateToInt64(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= 9.2233720368547748e18) {
        return std::numeric_limits<int64_t>::max();
    }
    if (value <= -9.2233720368547758e18) {
        return std::numeric_limits<int64_t>::min();
    }
    // Truncates toward zero: -2.7 gives -2.
    return static_cast<int64_t>(value);
}

