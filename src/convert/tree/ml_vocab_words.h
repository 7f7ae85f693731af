// Spoken words of function names ("sin" / "sine") and punctuation ("(" / "left parenthesis"), in both
// directions.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The character element's word lookups. The element itself is a conversion-tree element; these are its
// static parts and depend only on their arguments.
class CMlCharacter {
public:
    // The spoken word of the function or punctuation row whose name is the whole text; "" when none.
    static std::string GetFunctionWord(std::string_view text);
    static std::string GetPunctuationWord(std::string_view text);
    // The name of the first row whose spoken word stands at `position` and ends there at a blank or the end
    // of the text; `position` then moves past the word. "" and `position` unchanged when none.
    static std::string MatchFunctionWord(std::string_view text, std::size_t& position);
    static std::string MatchPunctuationWord(std::string_view text, std::size_t& position);
};
