// The nearest form in TeX's plain words of a sign or a styled letter that the TeX being written has no word for: one
// table for every writer of TeX (the plain LaTeX text and the program's Plain TeX text), so that a sign gets the
// same form whichever kind is written. A sign's form is made only of words that plain TeX and LaTeX both define,
// and shifts to no math of its own (no "$" but the escaped sign "\$"; what stands raised is an \hbox of text), so
// that a reader which passes a form over by its braces never meets the formula's end inside it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct plain_sign_form {
    uint32_t code;          // the character, 0 for a sign known only by its name
    std::string_view name;  // the sign's TeX name without its backslash, "" for none
    std::string_view form;
    bool looksOtherwise;    // the form is the sign in another look (a built form, a sign of the same meaning)
};

// The form of the character or of the named sign; null where the table has none.
const plain_sign_form* PlainSignFormOfCode(uint32_t code);
const plain_sign_form* PlainSignFormOfName(std::string_view name);

// Whether the character is a relation that no package has a word for, which TeX sets as the relation struck
// through ("\\not\\approx" for U+2249): a relation in every kind of TeX and in MathML's operator dictionary.
bool PlainIsStruckRelation(uint32_t code);

// The row of the character whose form is TeX's class command around `inner` (the inside of its braces), where the
// form builds the sign of other signs (the proportion's "\\mathrel{:\\kern-.1em:}"); null for any other text. A
// reader takes such a form for the sign it was written for.
const plain_sign_form* PlainSignFormOfClassForm(std::string_view inner);

// The row of the character whose form is a sign built of others in TeX's class command that PlainSignFormOfClassForm
// reads back, and which shifts nothing up or down (the proportion's "\\mathrel{:\\kern-.1em:}", not therefore's
// raised dots): the form the web's renderers draw as TeX does. Null for any other character.
const plain_sign_form* PlainSignClassFormOfCode(uint32_t code);

// Plain TeX's own word in maths for a character beyond ASCII that it sets by a word of the same sign (the spaces by
// the space of the nearest width, "\\pm" for the plus-minus sign, ...); "" for a character it has no such word for,
// whose nearest form, if any, PlainSignFormOfCode gives. No character has a row in both.
std::string_view PlainTexWordOfCode(uint32_t code);

// A letter or digit of a styled alphabet (the mathematical alphanumerics and the letter-like characters) by the face
// each kind of TeX has nearest: LaTeX's alphabet command (amssymb's for fraktur and double-struck) and plain TeX's
// face word. `latexSmall` and `plainSmall` stand for small letters where they differ from the capitals' (null
// otherwise): LaTeX has no double-struck and plain TeX no calligraphic small letters.
struct plain_alphabet {
    const char* latex;
    const char* latexSmall;
    bool latexOtherwise;  // LaTeX's command sets the letters in another look (bold for bold italic, ...)
    bool latexNeedsAms;
    const char* plain;       // "" for the maths italic letters
    const char* plainSmall;
};
struct plain_letter {
    const plain_alphabet* alphabet;  // null when the code is no such letter
    char letter;                     // 'A' to 'Z', 'a' to 'z' or '0' to '9'
};
plain_letter PlainLetterOf(uint32_t code);

// The text of a letter that TeX's text fonts set with their accents or as a letter of their own, or of a letter or
// sign built of the fonts' glyphs and rules: "" for a character with no such text. The accents are the text accents
// of plain TeX and LaTeX (the one nearest the letter first, each further one raised over it, the marks under the
// letter round the whole). Each kind of TeX prints two of them otherwise: LaTeX sets the ring by its word and the
// cedilla by its own character, which both its engines' fonts hold (lualatex's default font lacks the combining
// cedilla LaTeX's word sets there); plain TeX, which has no word for the ring, sets it by its glyph's code and the
// cedilla by its word, and takes no text that shifts to maths.
enum class tex_text_kind : uint8_t { latex, plain };
std::string TexLetterText(uint32_t code, tex_text_kind kind);
