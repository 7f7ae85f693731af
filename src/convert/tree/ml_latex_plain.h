// Signs that the LaTeX being written has no name for at hand (plain LaTeX, the bare text of the clipboard): the
// command of a package that has the sign, LaTeX's own command of the same meaning, a form built of LaTeX's signs, or
// the character itself, so that no sign the window shows is lost.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "convert/tree/ml_options.h"
#include "foundation/tex_package_words.h"

class CMlLineString;

struct MlLatexSignForm {
    std::string Latex;
    // The form looks otherwise than the character (another sign of the same meaning, or one built of others).
    bool LooksOtherwise = false;
    // Packages any one of which the form needs (the command of a package that is not loaded); 0 for none.
    uint32_t Packages = 0;
    // The form is the character itself, which TeX sets only with a font that has it.
    bool AsCharacter = false;
    // The form is the word of a package a TeX installation may lack, which the whole document's preamble draws
    // (kTexPackageWords).
    bool Provided = false;
    // Whether the copy's notice must say what the sign became.
    bool Noted() const { return LooksOtherwise || Packages != 0 || AsCharacter || Provided; }
};

// The form of the character (followed by the combining `mark`, 0 for none) where the kind's LaTeX has no name for
// it at hand: the name another symbol of the character has there; the character where LaTeX reads it; the command
// of a package that has the sign (for the bare text only amssymb's and latexsym's, which web renderers know): the
// symbol's own (`symbolId`, -1 for a character), another symbol's of the character, or the character's; a letter of
// another script as text; LaTeX's command of the same meaning or a built form; else the character itself. Never
// empty for a character that can be written; empty for code 0 or a code point no text holds.
MlLatexSignForm MlPlainLatexFormOfSign(uint32_t code, uint32_t mark, int32_t symbolId, const MlLatexOptions& options);

// Whether LaTeX's UTF-8 input reads the character (not a letter) in maths: ASCII and a few signs. Any other sign
// written as itself stops TeX.
bool MlLatexReadsCharacter(uint32_t code);

// Whether LaTeX with its default fonts sets the character as it stands in text, in pdflatex and in lualatex alike
// (ASCII, and the characters LaTeX's UTF-8 input sets up with the text fonts).
bool MlLatexSetsCharacter(uint32_t code);

// Whether the character is a sign (not a letter, not a dash) beyond code page 1252 that LaTeX sets in text only: the
// LaTeX kinds write it in maths as "\\mbox{‱}", and the reader reads that back as the sign.
bool MlLatexIsTextOnlySign(uint32_t code);

// Whether the control word is a letter of LaTeX's text fonts that a symbol row names (\\o, \\O): in maths it prints
// nothing in lualatex, so the LaTeX kinds write it in an "\\mbox", and the reader reads that as the symbol.
bool MlLatexIsTextOnlyWord(std::string_view name);

// The character (with its combining `mark`, 0 for none) where the LaTeX kinds write it as itself in maths: a sign
// LaTeX sets in text only (the per mille, the numero sign, the spacing tilde: maths sets them in a font without them,
// or stops on them) in an "\mbox", which the reader reads back as the sign; anything else as MlLatexTextOfUtf8
// writes it. MediaWiki and the bare text, whose renderers read the character in maths, keep it as it stands.
std::string MlLatexCharacterInMaths(uint32_t code, uint32_t mark, const MlLatexOptions& options);

// Whether the kind writes the signs LaTeX sets in text only as text: the LaTeX kinds; MediaWiki and the bare text
// keep them as they stand.
inline bool MlLatexWritesSignsAsText(const MlLatexOptions& options) {
    return (options.Flavour == 0 || options.Flavour == 1) && !options.Bare;
}

// Whether MlLatexCharacterInMaths sets the character in text, where the fonts of LaTeX have it.
bool MlLatexSetsSignAsText(uint32_t code, uint32_t mark, const MlLatexOptions& options);

// The command of a character no symbol row names that LaTeX or a common package has (the corners, the moustaches,
// amsmath's fourfold integral): with the comment line of the note naming its package where the LaTeX being written
// does not load one (and the warning); empty for any other character.
std::string MlLatexNameOfCharacter(uint32_t code, const MlLatexOptions& options);

// Whether a command that needs one of `packages` (0 for none) compiles where it is written: one of them is among the
// chosen packages, or the text is a whole document and one of them is a common package, which its preamble then
// loads (amssymb before latexsym before the others; recorded in the options' record of what was used). False where
// only the notice can name them.
bool MlLatexLoadsPackageOf(uint32_t packages, const MlLatexOptions& options);

// Whether the LaTeX being written is a whole document, whose preamble draws the package's word where the package
// is missing: the word is then recorded for the preamble (in the options' record of what was used) and the warning
// "For better output" names the package that gives its real form, once per text. False for a formula alone, which keeps the word as it is.
bool MlLatexProvidesWord(const tex_package_word& row, const MlLatexOptions& options);

// Adds the preamble lines of the words recorded (MlLatexProvidesWord): each drawing as a "\providecommand", after
// the comment line of its warning where the options ask for warning comments.
void MlAddLatexProvidedWordLines(uint32_t provided, const MlLatexOptions& options, CMlLineString& lines);

// The message of the note of a form.
inline constexpr const char* kMlLatexFormNote = "For better output";

// The warning "For better output" that the character (with its mark) is written as the form, with the notice of the
// packages that name it, and the comment line when the options ask for one; nothing where the form is the sign's
// own command and the document loads its package.
std::string MlNoteLatexForm(uint32_t code, uint32_t mark, const MlLatexSignForm& form, const MlLatexOptions& options);
// The detail of that warning (for a form the preamble does not draw); "" where there is nothing to tell.
std::string MlLatexFormNoteDetail(uint32_t code, uint32_t mark, const MlLatexSignForm& form,
                                  const MlLatexOptions& options);
