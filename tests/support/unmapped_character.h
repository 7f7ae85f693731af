// A character that no font installed on this machine maps, asked of fontconfig, for the tests of what the program
// does with a character it cannot draw. A desktop's fallback fonts (CJK, symbol and emoji fonts) map many ordinary
// characters, so the candidates are a noncharacter and the last private-use codes, which fonts leave alone.
#pragma once

#include <fontconfig/fontconfig.h>

namespace testfonts {

// The first candidate no installed font maps; 0 when every candidate is mapped by some font.
inline char32_t UnmappedCharacter() {
    for (const char32_t code : {char32_t{0x10FFFD}, char32_t{0xFDD0}, char32_t{0xFFFFD}, char32_t{0xFDEF}}) {
        FcPattern* pattern = FcPatternCreate();
        FcCharSet* wanted = FcCharSetCreate();
        FcCharSetAddChar(wanted, static_cast<FcChar32>(code));
        FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
        FcObjectSet* objects = FcObjectSetBuild(FC_FILE, nullptr);
        FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
        const int count = fonts != nullptr ? fonts->nfont : 0;
        if (fonts != nullptr) {
            FcFontSetDestroy(fonts);
        }
        FcObjectSetDestroy(objects);
        FcCharSetDestroy(wanted);
        FcPatternDestroy(pattern);
        if (count == 0) {
            return code;
        }
    }
    return 0;
}

}  // namespace testfonts
