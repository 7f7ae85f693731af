// What a word of text is: the one rule the readers of every notation, the TeX dialect's reader and the window's
// recognition of function names share.
//
// Plain text ("\text{...}" in LaTeX and in the dialect, the window's Text style) is read word by word: every
// character stands for itself, in the text's style; the blanks between two characters, and those at either end, are
// one word space each; control characters stand for nothing. A function name is part of such text, never a name cut
// out of its words ("constant", "using the maximal tangent"), except where the whole text is that name alone
// ("\text{sin}" is the name sin). In a run of letters the window reads as maths (typing, its automatic styles, the
// letters a reader gives it) a function name stands wherever the letters spell it, unless it begins with a capital
// and a lower-case letter goes on after it: the name is then the start of a longer word ("Re" in "Rex").
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace text_words {

// What a character is in plain text.
enum class role : uint8_t {
    character,   // a character of a word
    word_space,  // a blank: a space, a tab, a line end or a no-break space
    nothing,     // a control character
};
role RoleOf(uint32_t code);

// The text as one word: without the blanks at its ends and, when it is braced as a whole, without its braces and
// the blanks inside them ("{ sin }" is "sin"). A function name is read as that name in plain text only when this is
// the name.
std::string_view Whole(std::string_view text);

// Whether a function name of `length` letters that `letters` begin with stands as a name in maths: false when it
// begins with a capital and a lower-case letter goes on after it.
bool NameStands(std::string_view letters, size_t length);

}  // namespace text_words
