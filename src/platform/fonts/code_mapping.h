// From the program's character codes to characters: the one mapping that measuring, drawing and export use.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The Unicode character a code stands for, or 0 when it stands for none.
//  - A double-byte character (lead byte x 256 + trail byte) goes through the configured double-byte code page.
//  - Any other code below 0x100 is a byte of code page 1252 (0x97 is U+2014; the five unassigned bytes give 0).
//  - Any other code from 0x100 up is a Unicode code point.
// The special dash codes are replaced before this mapping (see SubstituteMeasuredCode in mychar.h).
char32_t CodeToCharacter(uint32_t code, bool doubleByte);

// Face and family names cross the fontconfig boundary as UTF-8; the program keeps them as code page 1252 bytes.
std::string Cp1252NameToUtf8(std::string_view name);
// False when the name holds a character code page 1252 cannot carry (or is not valid UTF-8).
bool Utf8NameToCp1252(std::string_view name, std::string& out);
