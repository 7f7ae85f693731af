/*
 * Picks a default text font from the locale set in the environment. The locale value is first
 * reduced to a name the font tables use as key, then the table of the platform is searched for it.
 */
#include "convert/tree/ml_line_string.h"

#include <cstdlib>

namespace {

struct LocaleFont {
    const char* locale;
    const char* font;
};

// The keys must stay equal to the names MlGetUserLocaleName returns, since the lookup compares
// whole strings.
const LocaleFont kWindowsFonts[] = {
    {"Japanese_Japan.932", "MS UI Gothic"},
    {"Korean_Korea.949", "GulimChe"},
};

// The Mac's Japanese font is named in code page 932.
const LocaleFont kMacFonts[] = {
    {"Japanese_Japan.932",
     "\x83\x71\x83\x89\x83\x4D\x83\x6D\x8A\x70\x83\x53\x20\x50\x72\x6F\x20\x57\x33"},
    {"Korean_Korea.949", "AppleMyungjo"},
};

template <size_t N>
std::string Lookup(const LocaleFont (&table)[N], const std::string& name) {
    for (const LocaleFont& row : table) {
        if (name == row.locale) {
            return row.font;
        }
    }
    return "";
}

}  // namespace

std::string MlGetWindowsFontForLocale(const std::string& localeName) { return Lookup(kWindowsFonts, localeName); }

std::string MlGetMacFontForLocale(const std::string& localeName) { return Lookup(kMacFonts, localeName); }

std::string MlGetUserLocaleName() {
    std::string value;
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* v = std::getenv(name);
        // A variable set to nothing counts as unset: an empty LC_ALL with LANG "ko_KR.UTF-8" still
        // gives the Korean name.
        if (v != nullptr && *v != '\0') {
            value = v;
            break;
        }
    }
    if (value.empty()) {
        return "C";
    }
    // Only the first two characters count, in lower case; a shorter value such as "C" simply
    // compares unequal.
    if (value.compare(0, 2, "ja") == 0) {
        return "Japanese_Japan.932";
    }
    if (value.compare(0, 2, "ko") == 0) {
        return "Korean_Korea.949";
    }
    return value;
}

std::string MlGetLocaleTextFont(uint16_t platform) {
    const std::string locale = MlGetUserLocaleName();
    return platform == 1 ? MlGetMacFontForLocale(locale) : MlGetWindowsFontForLocale(locale);
}
