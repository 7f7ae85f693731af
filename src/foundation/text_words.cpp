/*
 * Sorts the characters of plain text into roles, strips a word of blanks and braces, and decides
 * whether a function name stands; the case tests know ASCII letters only.
 */
#include "foundation/text_words.h"

namespace text_words {

namespace {

bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }

std::string_view Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    const size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

}  // namespace

role RoleOf(uint32_t code) {
    if (code == ' ' || code == '\t' || code == '\r' || code == '\n' || code == 0xA0) {
        return role::word_space;
    }
    // Tab and the line ends also lie below 0x20, so the blanks must be tested before this.
    if (code < 0x20 || code == 0x7F) {
        return role::nothing;
    }
    return role::character;
}

std::string_view Whole(std::string_view text) {
    text = Trimmed(text);
    if (text.size() >= 2 && text.front() == '{' && text.back() == '}') {
        text = Trimmed(text.substr(1, text.size() - 2));
    }
    return text;
}

bool NameStands(std::string_view letters, size_t length) {
    // "Re" before "x" fails, while "Re" alone stands: the test against the size keeps
    // letters[length] inside the text.
    return !(length > 0 && length < letters.size() && IsUpper(letters[0]) && IsLower(letters[length]));
}

}  // namespace text_words
