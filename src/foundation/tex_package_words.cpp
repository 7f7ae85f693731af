/*
 * Finds rows of the package word table by word or by character, and rewrites a row's "\def" as a
 * "\providecommand".
 */
#include "foundation/tex_package_words.h"

const tex_package_word* TexPackageWordOf(std::string_view word) {
    for (const tex_package_word& row : kTexPackageWords) {
        if (row.word == word) {
            return &row;
        }
    }
    return nullptr;
}

const tex_package_word* TexPackageWordOfCode(uint32_t code) {
    // The stroke rows have code 0, so without this test a search for 0 would return "\cancel".
    if (code == 0) {
        return nullptr;
    }
    for (const tex_package_word& row : kTexPackageWords) {
        if (row.code == code) {
            return &row;
        }
    }
    return nullptr;
}

std::string TexProvideCommand(const tex_package_word& row) {
    // "\def" + word, then the parameters "#1#2..." up to the body's brace.
    const std::string_view definition = row.definition;
    // For "\cancel" this starts at 4 + 7 = 11, counts "#1" and stops at the brace at 13, which
    // gives "[1]".
    size_t at = 4 + row.word.size();
    int parameters = 0;
    while (at + 1 < definition.size() && definition[at] == '#') {
        ++parameters;
        at += 2;
    }
    std::string out = "\\providecommand{";
    out += row.word;
    out += '}';
    if (parameters > 0) {
        out += '[';
        out += static_cast<char>('0' + parameters);
        out += ']';
    }
    out += definition.substr(at);
    return out;
}
