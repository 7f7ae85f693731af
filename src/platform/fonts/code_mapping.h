// From the program's character codes to characters: the one mapping that measuring, drawing and export use.
#pragma once

#include <cstdint>

// The Unicode character a code stands for, or 0 when it stands for none.
//  - A double-byte character (lead byte x 256 + trail byte) goes through the configured double-byte code page.
//  - Any other code below 0x100 is a byte of code page 1252 (0x97 is U+2014; the five unassigned bytes give 0).
//  - Any other code from 0x100 up is a Unicode code point, kLiteralCodeBase plus one the literal form of the
//    code points the dashes occupy (foundation/helpers.h).
// The special dash codes are replaced before this mapping (see SubstituteMeasuredCode in mychar.h).
char32_t CodeToCharacter(uint32_t code, bool doubleByte);
