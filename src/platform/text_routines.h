// Small routines on texts, characters, date stamps and the system version that the dialogs, palettes and
// exporters share.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Text in the system's single-byte code page (code page 1252) as UTF-8.
std::string AnsiToUtf8(std::string_view text);

// "0".."9" give 0..9, "A".."F" and "a".."f" give 10..15, anything else 0.
int32_t HexDigitValue(int ch);

// Compares two texts byte by byte as unsigned values, the ASCII letters A..Z taken as a..z: 0 equal, -1 when a
// comes first, 1 when b does. A text that is a prefix of the other comes first.
int32_t CompareTextNoCase(std::string_view a, std::string_view b);

// True when the text holds ',', '(' or ')'; a missing text counts as holding one (the colour window refuses such
// names), an empty one does not.
bool HasCommaOrBracket(const char* text);
bool HasCommaOrBracket(std::string_view text);

// Removes leading and trailing blanks (0x20 only) in place.
void TrimSpaces(std::string& text);

// The current local time (from the platform clock) as "%4d.%d.%d %02d:%02d": year, month, day, hour, minute.
void FormatDateTimeShort(std::string& out);

// The Mac OS Roman byte of a Unicode code: codes below 0x80 unchanged, else the byte 0x80..0xFF that stands for
// the code, or 0 when there is none (the glyph names of PostScript output).
uint16_t UnicodeToCodePageChar(uint16_t code);
// The Unicode code of a Mac OS Roman byte (bytes below 0x80 unchanged).
uint16_t MacRomanToUnicode(uint8_t byte);

// The TeX class drop-down lists the 29 classes (codes 0..28) in its own order at positions 0..29: the list
// position of a class code (5 for a code outside 0..28) and the class code at a list position (0 for a position
// no class takes: 27 and any above 29).
uint32_t TeXClassToComboIndex(uint32_t classCode);
uint32_t TeXClassFromComboIndex(uint32_t position);

// The 29 spacing choices of the TeX spacing rule page ("Space char of the font", "1/16 Em Space", ... "5 q") are
// the same table read the other way round: the list position of a space kind (0 for a kind the list lacks,
// 27 among them) and the space kind at a list position (5 outside 0..28).
uint32_t SpaceKindToListIndex(uint32_t kind);
uint32_t SpaceKindFromListIndex(uint32_t position);

// The version tests of the program's callers: the system counts as version 5.2 (the oldest that version code 8
// stands for), so a test for 5.2 or below holds and a test for 6.0 or above does not.
bool IsWindowsVersionAtLeast(uint32_t major, uint32_t minor);
