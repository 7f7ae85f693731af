/*
 * Turns program codes into Unicode characters, giving 0 for surrogates, values past U+10FFFF and
 * double-byte codes that do not fit 16 bits.
 */
#include "platform/fonts/code_mapping.h"

#include "foundation/helpers.h"
#include "platform/codepage.h"

char32_t CodeToCharacter(uint32_t code, bool doubleByte) {
    if (doubleByte) {
        return code <= 0xFFFFu ? static_cast<char32_t>(DoubleByteToUnicode(static_cast<uint16_t>(code))) : 0;
    }
    code = CharCodeToCodePoint(code);
    if (code > 0x10FFFFu || (code >= 0xD800u && code <= 0xDFFFu)) {
        return 0;
    }
    return static_cast<char32_t>(code);
}
