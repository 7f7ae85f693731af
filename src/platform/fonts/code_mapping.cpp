#include "platform/fonts/code_mapping.h"

#include "foundation/helpers.h"
#include "platform/codepage.h"

char32_t CodeToCharacter(uint32_t code, bool doubleByte) {
    if (doubleByte) {
        return code <= 0xFFFFu ? static_cast<char32_t>(DoubleByteToUnicode(static_cast<uint16_t>(code))) : 0;
    }
    if (code < 0x100u) {
        return static_cast<char32_t>(Cp1252ToUnicode(code));
    }
    if (code > 0x10FFFFu || (code >= 0xD800u && code <= 0xDFFFu)) {
        return 0;
    }
    return static_cast<char32_t>(code);
}

std::string Cp1252NameToUtf8(std::string_view name) {
    std::string out;
    out.reserve(name.size() + 8);
    for (const char c : name) {
        const uint32_t ch = Cp1252ToUnicode(static_cast<unsigned char>(c));
        if (ch == 0) {
            continue;  // NUL and the five unassigned bytes carry no character
        }
        AppendUtf8(out, ch);
    }
    return out;
}

bool Utf8NameToCp1252(std::string_view name, std::string& out) {
    out.clear();
    size_t pos = 0;
    while (pos < name.size()) {
        const uint32_t ch = NextUtf8(name, pos);  // malformed bytes give U+FFFD, which no byte carries
        const uint32_t byte = UnicodeToCp1252(ch);
        if (ch == 0 || byte > 0xFF || (byte >= 0x80 && byte <= 0x9F && ch < 0x100)) {
            return false;  // no byte of code page 1252 carries it
        }
        out.push_back(static_cast<char>(byte));
    }
    return true;
}
