#include "foundation/helpers.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>

#include "foundation/c_locale.h"
#include "foundation/mystring.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/profile.h"

int32_t MulDiv(int32_t a, int32_t b, int32_t c) {
    if (c == 0) {
        return -1;
    }
    const int64_t product = static_cast<int64_t>(a) * b;
    // |product| <= 2^62 and |c| <= 2^31, so the rounded magnitude stays well inside int64.
    const int64_t num = product < 0 ? -product : product;
    const int64_t den = c < 0 ? -static_cast<int64_t>(c) : c;
    const int64_t magnitude = (num + den / 2) / den;
    if (magnitude > INT32_MAX) {
        return -1;
    }
    const bool negative = (product < 0) != (c < 0) && magnitude != 0;
    return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

int32_t GetDeviceResolutionX() { return kDeviceResolution; }
int32_t GetDeviceResolutionY() { return kDeviceResolution; }

namespace {

// Unicode code points of the Windows-1252 bytes 0x80..0x9F; 0 where the code page assigns nothing.
constexpr uint16_t kCp1252High[32] = {
    0x20AC, 0x0000, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x0000, 0x017D, 0x0000,  // 88-8F
    0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x0000, 0x017E, 0x0178,  // 98-9F
};

}  // namespace

uint32_t Cp1252ToUnicode(uint32_t code) {
    if (code >= 0x80 && code <= 0x9F) {
        return kCp1252High[code - 0x80];
    }
    return code;
}

uint32_t UnicodeToCp1252(uint32_t code) {
    // The table's characters lie below the trade mark sign (U+2122), the last of them.
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF) || code > 0x2122) {
        return code;
    }
    for (uint32_t i = 0; i < 32; ++i) {
        if (kCp1252High[i] != 0 && kCp1252High[i] == code) {
            return 0x80 + i;
        }
    }
    return code;
}

uint32_t CodePointToCharCode(uint32_t codePoint) {
    if (codePoint == 0x12D || codePoint == 0x1D0 || codePoint == 0x1D1) {
        return kLiteralCodeBase + codePoint;
    }
    return UnicodeToCp1252(codePoint);
}

uint32_t CharCodeToCodePoint(uint32_t code) {
    if (code >= kLiteralCodeBase) {
        return code - kLiteralCodeBase;
    }
    return code < 0x100 ? Cp1252ToUnicode(code) : code;
}

uint32_t ToggleColorHighByte(uint32_t value) {
    if ((value & 0xFF000000u) == 0) {
        return value | 0xFF000000u;
    }
    return value & 0x00FFFFFFu;
}

uint32_t ColorToGray(uint32_t color) {
    const double red = static_cast<double>(color & 0xFF);
    const double green = static_cast<double>((color >> 8) & 0xFF);
    const double blue = static_cast<double>((color >> 16) & 0xFF);
    // The sum lies in 0 .. 255, so the conversion cannot overflow.
    const uint32_t g = static_cast<uint32_t>(green * 0.59 + red * 0.3 + blue * 0.11) & 0xFF;
    return g | (g << 8) | (g << 16);
}

namespace {

// -1 until read from the profile.
int g_grayMode = -1;

}  // namespace

void LoadGrayMode() { g_grayMode = AppProfile().GetInt("QXSetting", "SColorInGray", 1) != 0 ? 1 : 0; }

bool IsGrayMode() {
    if (g_grayMode < 0) {
        LoadGrayMode();
    }
    return g_grayMode == 1;
}

void SetGrayMode(bool on) { g_grayMode = on ? 1 : 0; }

uint32_t ApplyGrayMode(uint32_t color) { return IsGrayMode() ? ColorToGray(color) : color; }

uint32_t HashText31(std::string_view text) {
    uint32_t h = 0;
    for (size_t i = text.size(); i > 0; --i) {
        h = h * 31u + static_cast<unsigned char>(text[i - 1]);
    }
    return h;
}

uint32_t HashText31(const mystring& text) {
    const mystring& bytes = text;  // the const view: every byte up to the length, NULs included
    return HashText31(std::string_view(bytes.c_str(), bytes.GetLength()));
}

// ---- Numbers in the C locale ----
namespace {

// The C locale object, made once for the process; null when the C library cannot make one (the C locale is then
// the one every thread uses unless the process changed it).
locale_t ProcessCLocale() noexcept {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

// How many scopes the thread is inside: only the outermost switches the thread's locale and back.
thread_local int tCLocaleDepth = 0;

}  // namespace

CLocaleScope::CLocaleScope() noexcept {
    if (tCLocaleDepth++ > 0) {
        return;  // an outer scope of the thread has switched already
    }
    if (const locale_t c = ProcessCLocale(); c != static_cast<locale_t>(nullptr)) {
        previous_ = static_cast<void*>(uselocale(c));
    }
}

CLocaleScope::~CLocaleScope() {
    --tCLocaleDepth;
    if (previous_ != nullptr) {
        uselocale(static_cast<locale_t>(previous_));
    }
}

size_t FormatFixedCLocale(char* out, size_t size, double value, int precision) noexcept {
    if (out == nullptr || size == 0) {
        return 0;
    }
    // std::to_chars writes the digits printf writes in the C locale, never through the process's locale.
    char buffer[400];  // the longest fixed form of a double: 309 digits, sign, point and 17 decimals
    const std::to_chars_result r =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, std::clamp(precision, 0, 17));
    const size_t length = r.ec == std::errc() ? static_cast<size_t>(r.ptr - buffer) : 0;
    const size_t kept = std::min(length, size - 1);
    std::memcpy(out, buffer, kept);
    out[kept] = '\0';
    return kept;
}

std::string FixedCLocale(double value, int precision) {
    char buffer[400];
    const size_t n = FormatFixedCLocale(buffer, sizeof buffer, value, precision);
    return std::string(buffer, n);
}

double ParseDoubleCLocale(const char* text, char** end) noexcept {
    if (text == nullptr) {
        if (end != nullptr) {
            *end = nullptr;
        }
        return 0.0;
    }
    if (const locale_t c = ProcessCLocale(); c != static_cast<locale_t>(nullptr)) {
        return strtod_l(text, end, c);
    }
    return std::strtod(text, end);
}

namespace {

// Upper bound of one formatted text, whatever the caller asks.
constexpr size_t kMaxFormatBytes = 64u << 20;

std::string VFormatCLocale(size_t maxBytes, const char* format, va_list args) {
    std::string out;
    if (format == nullptr || maxBytes == 0) {
        return out;
    }
    if (maxBytes > kMaxFormatBytes) {
        maxBytes = kMaxFormatBytes;
    }
    CLocaleScope cLocale;
    char small[256];
    va_list again;
    va_copy(again, args);
    const int written = std::vsnprintf(small, sizeof small, format, args);
    if (written > 0) {
        const size_t kept = static_cast<size_t>(written) < maxBytes ? static_cast<size_t>(written) : maxBytes;
        if (static_cast<size_t>(written) < sizeof small) {
            out.assign(small, kept);
        } else {
            out.resize(kept + 1);
            std::vsnprintf(out.data(), out.size(), format, again);
            out.resize(kept);
        }
    }
    va_end(again);
    return out;
}

}  // namespace

std::string FormatCLocale(size_t maxBytes, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string out = VFormatCLocale(maxBytes, format, args);
    va_end(args);
    return out;
}

void FormatDateTimeLong(std::string& out) {
    const LocalTime t = GetClock().Now();
    out = FormatCLocale(64, "%d, %d, %4d, %02d:%02d:%02d", t.month, t.day, t.year, t.hour, t.minute, t.second);
}

void FormatDateTimeLong(mystring& out) {
    std::string text;
    FormatDateTimeLong(text);
    out.Empty();
    out.Append(text.data(), text.size());
}

int ShowMessageF(const char* format, ...) {
    // The message box text is limited to 1023 bytes, as the fixed buffer of old allowed.
    constexpr size_t kMaxMessageBytes = 1023;
    va_list args;
    va_start(args, format);
    const std::string text = VFormatCLocale(kMaxMessageBytes, format, args);
    va_end(args);
    return Messages().Show(text);
}

namespace {
bool g_serverStartup = false;
}  // namespace

bool IsRunningEmbedded() { return g_serverStartup; }
bool IsServerStartup() { return g_serverStartup; }
void SetServerStartupFlags() { g_serverStartup = true; }

int32_t GetWindowsVersionCode() { return 8; }

bool AsciiEqualNoCase(std::string_view a, std::string_view b) noexcept {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
        if (x != y) {
            return false;
        }
    }
    return true;
}
