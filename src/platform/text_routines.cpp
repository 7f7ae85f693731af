/*
 * Converts, compares and formats short texts, and translates codes through two constant tables.
 * MacRomanToUnicode indexes the Mac Roman table and UnicodeToCodePageChar searches it backwards;
 * the class table serves the TeX class list and, read the other way round, the spacing list. The
 * routines keep no state between calls and need no order, though the date stamp depends on the
 * platform clock. A failed lookup gives an ordinary value (0 or 5), so a caller cannot tell a miss
 * from a real result.
 */
#include "platform/text_routines.h"

#include <algorithm>
#include <iterator>

#include "foundation/helpers.h"
#include "platform/clock.h"
#include "platform/codepage.h"

std::string AnsiToUtf8(std::string_view text) {
    // ASCII is the same bytes in UTF-8: runs of it are copied whole and only the bytes from 0x80 up are converted,
    // each as Cp1252TextToUtf8 converts it.
    const auto ascii = [](char c) { return static_cast<unsigned char>(c) < 0x80; };
    const auto first = std::find_if_not(text.begin(), text.end(), ascii);
    if (first == text.end()) {
        return std::string(text);
    }
    std::string out;
    // A quarter more than the input is only a guess that spares most regrowth; text with many high
    // bytes needs more, and append then grows the string.
    out.reserve(text.size() + text.size() / 4);
    auto at = first;
    out.append(text.begin(), first);
    while (at != text.end()) {
        const auto high = std::find_if_not(at, text.end(), ascii);
        out.append(at, high);
        if (high == text.end()) {
            break;
        }
        const auto b = static_cast<unsigned char>(*high);
        const uint32_t cp = Cp1252ToUnicode(b);
        // A byte for which the table gives 0 is written as the code point of its own value, so it
        // can never put a NUL into the text.
        AppendUtf8(out, cp != 0 ? cp : b);
        at = high + 1;
    }
    return out;
}

int32_t HexDigitValue(int ch) {
    if (ch >= '0' && ch <= '9') {
        return ch - '0';
    }
    if (ch >= 'A' && ch <= 'F') {
        return ch - 'A' + 10;
    }
    if (ch >= 'a' && ch <= 'f') {
        return ch - 'a' + 10;
    }
    return 0;
}

namespace {

unsigned char FoldAscii(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return (u >= 'A' && u <= 'Z') ? static_cast<unsigned char>(u + 32) : u;
}

}  // namespace

// Folding goes to lower case, which decides where the signs between 'Z' and 'a' sort: '_' (0x5F)
// comes before every letter, because 'A' is compared as 0x61.
int32_t CompareTextNoCase(std::string_view a, std::string_view b) {
    const size_t common = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < common; ++i) {
        const unsigned char x = FoldAscii(a[i]);
        const unsigned char y = FoldAscii(b[i]);
        if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    if (a.size() == b.size()) {
        return 0;
    }
    return a.size() < b.size() ? -1 : 1;
}

bool HasCommaOrBracket(std::string_view text) { return text.find_first_of(",()") != std::string_view::npos; }

bool HasCommaOrBracket(const char* text) {
    return text == nullptr || HasCommaOrBracket(std::string_view(text));
}

void TrimSpaces(std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        text.clear();
        return;
    }
    const size_t last = text.find_last_not_of(' ');
    // The tail goes first, since erasing the head would shift `last`. With "  ab " first is 2 and
    // last is 3: erase(4) leaves "  ab", then erase(0, 2) leaves "ab".
    text.erase(last + 1);
    text.erase(0, first);
}

void FormatDateTimeShort(std::string& out) {
    const LocalTime t = GetClock().Now();
    // Only hour and minute are padded with zeros: 7 March 2024, five past nine, gives "2024.3.7
    // 09:05", so the stamps do not sort as text.
    out = FormatCLocale(64, "%4d.%d.%d %02d:%02d", t.year, t.month, t.day, t.hour, t.minute);
}

namespace {

// Unicode values of the Mac OS Roman bytes 0x80..0xFF, as Apple publishes the mapping (0xDB the euro sign,
// 0xF0 the Apple logo in the private use area).
constexpr uint16_t kMacRomanHigh[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1,  // 80
    0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5, 0x00E7, 0x00E9, 0x00E8,  // 88
    0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3,  // 90
    0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC,  // 98
    0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6, 0x00DF,  // A0
    0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8,  // A8
    0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211,  // B0
    0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8,  // B8
    0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB,  // C0
    0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153,  // C8
    0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA,  // D0
    0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02,  // D8
    0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,  // E0
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4,  // E8
    0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC,  // F0
    0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,  // F8
};

// List position of each TeX class code 0..28.
constexpr uint8_t kTeXClassPositions[29] = {5,  25, 7,  2,  8,  3,  4,  6,  28, 29, 26, 9,  10, 11, 12,
                                            13, 14, 0,  23, 1,  15, 16, 17, 24, 18, 19, 20, 21, 22};

}  // namespace

uint16_t MacRomanToUnicode(uint8_t byte) { return byte < 0x80 ? byte : kMacRomanHigh[byte - 0x80]; }

uint16_t UnicodeToCodePageChar(uint16_t code) {
    if (code < 0x80) {
        return code;
    }
    // The index found plus 0x80 is the byte: 0x20AC stands at index 0x5B and gives 0xDB.
    for (uint16_t i = 0; i < 128; ++i) {
        if (kMacRomanHigh[i] == code) {
            return static_cast<uint16_t>(0x80 + i);
        }
    }
    return 0;
}

uint32_t TeXClassToComboIndex(uint32_t classCode) {
    // The fallback 5 is also the position of class 0, so an unknown code shows as class 0.
    return classCode < std::size(kTeXClassPositions) ? kTeXClassPositions[classCode] : 5;
}

uint32_t TeXClassFromComboIndex(uint32_t position) {
    for (uint32_t code = 0; code < std::size(kTeXClassPositions); ++code) {
        if (kTeXClassPositions[code] == position) {
            return code;
        }
    }
    return 0;
}

// The spacing table is the class table inverted: kind 0 is found at index 17, and
// SpaceKindFromListIndex(17) gives 0 again.
uint32_t SpaceKindToListIndex(uint32_t kind) { return TeXClassFromComboIndex(kind); }

uint32_t SpaceKindFromListIndex(uint32_t position) { return TeXClassToComboIndex(position); }

bool IsWindowsVersionAtLeast(uint32_t major, uint32_t minor) {
    constexpr uint32_t kMajor = 5;
    constexpr uint32_t kMinor = 2;
    // The minor number counts only when the major one is equal: 4.9 and 5.1 hold, 5.3 does not.
    return major < kMajor || (major == kMajor && minor <= kMinor);
}
