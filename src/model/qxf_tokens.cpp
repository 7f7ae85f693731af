#include "model/qxf_tokens.h"

#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <limits>

#include "foundation/c_locale.h"
#include "foundation/helpers.h"
#include "foundation/mystring.h"
#include "foundation/myvm.h"

namespace qxf {

bool IsBlankItem(std::string_view item) {
    for (const char c : item) {
        if (!IsBlankByte(static_cast<unsigned char>(c)) && c != '\0') {
            return false;
        }
    }
    return true;
}

namespace {

// Checks a number item as ValidateNumber does and writes it without its blanks to `out`, which has room for the
// whole item; returns the length written.
size_t CompactNumberItem(std::string_view item, char* out) {
    size_t length = 0;
    bool digit = false;
    bool dot = false;
    bool minus = false;
    for (const char c : item) {
        const unsigned char b = static_cast<unsigned char>(c);
        if (b >= '0' && b <= '9') {
            digit = true;
        } else if (IsBlankByte(b)) {
            continue;
        } else if (b == '.') {
            if (dot) {
                throw kQxErrBadNumber;
            }
            dot = true;
        } else if (b == '-') {
            if (minus) {
                throw kQxErrBadNumber;
            }
            minus = true;
        } else {
            throw kQxErrBadNumber;
        }
        out[length++] = c;
    }
    if (!digit) {
        throw kQxErrBadNumber;
    }
    return length;
}

}  // namespace

std::string ValidateNumber(std::string_view item) {
    std::string out(item.size(), '\0');
    out.resize(CompactNumberItem(item, out.data()));
    return out;
}

int64_t ScanInteger(std::string_view text) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && text[i] == '-') {
        negative = true;
        ++i;
    }
    // Beyond this the value is far outside any field, so it saturates instead of overflowing.
    constexpr int64_t kCap = int64_t{1} << 40;
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        if (value < kCap) {
            value = value * 10 + (text[i] - '0');
        }
    }
    return negative ? -value : value;
}

double ScanReal(std::string_view text) {
    // The prefix a "%f" conversion takes: [-]digits[.digits]. Validated items hold no other bytes, and a '-'
    // after the first byte ends the number.
    size_t end = 0;
    if (end < text.size() && text[end] == '-') {
        ++end;
    }
    bool digits = false;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') {
        ++end;
        digits = true;
    }
    if (end < text.size() && text[end] == '.') {
        ++end;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9') {
            ++end;
            digits = true;
        }
    }
    if (!digits) {
        return 0.0;
    }
    double value = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + end, value, std::chars_format::fixed);
    if (result.ec != std::errc()) {
        return 0.0;
    }
    return value;
}

int64_t ItemToInt64(std::string_view item) {
    // Number items are short: they are checked on the stack.
    char compact[64];
    if (item.size() <= sizeof compact) {
        return ScanInteger(std::string_view(compact, CompactNumberItem(item, compact)));
    }
    return ScanInteger(ValidateNumber(item));
}

int32_t ItemToInt(std::string_view item) {
    const int64_t v = ItemToInt64(item);
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
        throw kQxErrFormat;
    }
    return static_cast<int32_t>(v);
}

float ItemToFloat(std::string_view item) {
    // The writer prints unit values with "%g", which gives an exponent for large and tiny values ("-2.14748e+09",
    // "1e-05"); such an item reads back as its mantissa scaled by the exponent.
    int64_t exponent = 0;
    bool hasExponent = false;
    const size_t e = item.find_first_of("eE");
    if (e != std::string_view::npos) {
        std::string_view tail = item.substr(e + 1);
        while (!tail.empty() && IsBlankByte(static_cast<unsigned char>(tail.back()))) {
            tail.remove_suffix(1);
        }
        bool negative = false;
        if (!tail.empty() && (tail[0] == '+' || tail[0] == '-')) {
            negative = tail[0] == '-';
            tail.remove_prefix(1);
        }
        if (tail.empty()) {
            throw kQxErrBadNumber;
        }
        for (const char c : tail) {
            if (c < '0' || c > '9') {
                throw kQxErrBadNumber;
            }
            if (exponent < 100000) {
                exponent = exponent * 10 + (c - '0');
            }
        }
        if (negative) {
            exponent = -exponent;
        }
        hasExponent = true;
        item = item.substr(0, e);
    }
    const std::string text = ValidateNumber(item);
    // Read as a float directly, as a "%f" conversion into a float field does.
    size_t end = 0;
    if (end < text.size() && text[end] == '-') {
        ++end;
    }
    bool digits = false;
    int64_t integerDigits = 0;   // significant digits before the point
    int64_t leadingZeros = 0;    // zeros after the point before the first significant digit
    bool significant = false;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') {
        significant = significant || text[end] != '0';
        integerDigits += significant ? 1 : 0;
        ++end;
        digits = true;
    }
    if (end < text.size() && text[end] == '.') {
        ++end;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9') {
            if (!significant && text[end] == '0') {
                ++leadingZeros;
            }
            significant = significant || text[end] != '0';
            ++end;
            digits = true;
        }
    }
    if (!digits) {
        return 0.0f;
    }
    std::string number = text.substr(0, end);
    if (hasExponent) {
        number += 'e';
        number += std::to_string(exponent);
    }
    float value = 0.0f;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value,
                                        hasExponent ? std::chars_format::general : std::chars_format::fixed);
    if (result.ec == std::errc::result_out_of_range) {
        // Beyond a float: too large takes the largest finite value of the sign, too small is zero.
        const int64_t magnitude = (integerDigits > 0 ? integerDigits : -leadingZeros) + exponent;
        if (!significant || magnitude <= 0) {
            return 0.0f;
        }
        return text[0] == '-' ? -std::numeric_limits<float>::max() : std::numeric_limits<float>::max();
    }
    if (result.ec != std::errc()) {
        return 0.0f;
    }
    return value;
}

void AppendEscaped(mystring& out, std::string_view text) {
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (IsSpecial(static_cast<unsigned char>(text[i]))) {
            out.Append(text.data() + start, i - start);
            out.AppendChar('\\');
            start = i;
        }
    }
    out.Append(text.data() + start, text.size() - start);
}

void AppendFormat(mystring& out, const char* format, ...) {
    // Numbers are always written with the C locale's decimal point, whatever locale the user runs.
    const CLocaleScope cLocale;
    char buffer[4096];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (n > 0) {
        out.Append(buffer, static_cast<size_t>(n) < sizeof buffer ? static_cast<size_t>(n) : sizeof buffer - 1);
    }
}

void AppendLineEnd(mystring& out) { out.AppendChar('\r'); }

void ReserveAhead(mystring& out, size_t more) {
    const size_t room = static_cast<size_t>(out.GetCapacity()) - out.GetLength();
    if (room >= more) {
        return;
    }
    size_t want = out.GetLength();
    if (want < more) {
        want = more;
    }
    if (want < 256) {
        want = 256;
    }
    out.Reserve(want);
}

}  // namespace qxf
