// Small program-wide helpers: rounding, device resolution, code page 1252, colours, text hashes, date stamps and
// formatted message boxes.
#pragma once

#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

class mystring;

// Layout rounding: the value widened to double, plus 0.5, truncated toward zero (2.5 -> 3, -0.7 -> 0,
// -1.7 -> -1). Results beyond the 32-bit range saturate to INT32_MAX / INT32_MIN; NaN gives 0.
inline int32_t RoundToInt(float value) {
    const double v = static_cast<double>(value) + 0.5;
    if (std::isnan(v)) {
        return 0;
    }
    if (v >= 2147483648.0) {
        return INT32_MAX;
    }
    if (v <= -2147483649.0) {
        return INT32_MIN;
    }
    return static_cast<int32_t>(v);  // truncates toward zero
}

// Truncation toward zero; NaN gives 0, values beyond the 32-bit range INT32_MIN / INT32_MAX.
inline int32_t TruncToInt(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= 2147483647.0) {
        return INT32_MAX;
    }
    if (value <= -2147483648.0) {
        return INT32_MIN;
    }
    return static_cast<int32_t>(value);
}

// a * b / c with a 64-bit product, rounded to the nearest integer with halves away from zero. -1 when c is 0 or
// the result lies outside -2147483647 .. 2147483647.
int32_t MulDiv(int32_t a, int32_t b, int32_t c);

// Pixels per inch that layout and glyph drawing scale points against; one point is one pixel at 100 %.
constexpr int32_t kDeviceResolution = 72;
int32_t GetDeviceResolutionX();
int32_t GetDeviceResolutionY();

// Windows-1252: bytes 0x80..0x9F to their Unicode code points (0 for the five unassigned bytes); any other code
// is returned unchanged.
uint32_t Cp1252ToUnicode(uint32_t code);
// The inverse for the 27 assigned characters of 0x80..0x9F; every other code is returned unchanged.
uint32_t UnicodeToCp1252(uint32_t code);

// One-byte character codes (every character that is not a double-byte one or a symbol) and the code points
// they stand for. A code below 0x100 is a byte of code page 1252 and a code from 0x100 up a code point, except
// that the program's three dashes hold the values 0x12D, 0x1D0 and 0x1D1: the characters U+012D, U+01D0 and
// U+01D1 are kept as kLiteralCodeBase plus their code point instead.
inline constexpr uint32_t kLiteralCodeBase = 0x110000;
// The code of a code point: its code page 1252 byte, its literal form, or the code point itself.
uint32_t CodePointToCharCode(uint32_t codePoint);
// The code point of a code (0 for the five bytes code page 1252 leaves unassigned); no other check is made.
uint32_t CharCodeToCodePoint(uint32_t code);

// A high byte of 0 becomes 0xFF; any other high byte is cleared.
uint32_t ToggleColorHighByte(uint32_t value);

// Colours are 0x00BBGGRR. The grey of a colour: trunc(0.59 G + 0.3 R + 0.11 B) in double, kept to 8 bits, in all
// three channels (high byte 0).
uint32_t ColorToGray(uint32_t color);
// ColorToGray while the grey view option is on, else the colour unchanged.
uint32_t ApplyGrayMode(uint32_t color);
// The program-wide grey view option ("SColorInGray" of section "QXSetting", default 1, on when not 0). It is
// read from the profile on first use or by LoadGrayMode; SetGrayMode changes it for this run only.
bool IsGrayMode();
void SetGrayMode(bool on);
void LoadGrayMode();

// h = h * 31 + byte over the bytes from the last to the first, bytes unsigned; 0 for empty text.
uint32_t HashText31(std::string_view text);
uint32_t HashText31(const mystring& text);
inline uint32_t HashText31(const char* text) { return HashText31(std::string_view(text != nullptr ? text : "")); }

// The current local time (from the platform clock) as "%d, %d, %4d, %02d:%02d:%02d": month, day, year, hour,
// minute, second. The output is emptied first.
void FormatDateTimeLong(std::string& out);
void FormatDateTimeLong(mystring& out);

// Button results of message boxes.
constexpr int kMessageOk = 1;
constexpr int kMessageCancel = 2;
constexpr int kMessageYes = 6;
constexpr int kMessageNo = 7;

// printf-style message box with an OK button. The text is formatted in the C locale and cut at 1023 bytes;
// arguments are never read as a format. Returns the button result.
int ShowMessageF(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Formats like snprintf in the C locale whatever the process locale, into a std::string of at most
// maxBytes bytes (cut, never overflowing).
std::string FormatCLocale(size_t maxBytes, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Equality of two byte texts with the ASCII letters compared without case (other bytes compared as they are).
bool AsciiEqualNoCase(std::string_view a, std::string_view b) noexcept;

// True when the program was started for embedding or automation. One process-wide flag answers both
// questions; it is set once at start-up (SetServerStartupFlags) and never cleared.
bool IsRunningEmbedded();
bool IsServerStartup();
void SetServerStartupFlags();

// The Windows version class the program's version tests expect; always 8 (a modern system).
int32_t GetWindowsVersionCode();
