// The characters of a whole LaTeX document's body that its fonts cannot set: pdflatex stops on a character its UTF-8
// input has not set up ("not set up for use with LaTeX") or whose command the OT1 encoding lacks ("\\dj unavailable
// in encoding OT1"). The document's preamble declares each such character with "\\DeclareUnicodeCharacter", as a
// form LaTeX prints: accents of the OT1 fonts over a Latin letter, LaTeX's name of the sign in maths, a letter
// built of rules, or else the character's code in brackets, a stand-in that shows where it stands.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "convert/tree/ml_options.h"

class CMlLineString;

// Whether LaTeX with its default fonts (OT1 text, the text companion signs) sets the character as it stands in text.
bool MlLatexSetsCharacter(uint32_t code);

// The form the preamble declares for a character LaTeX does not set, good in text and in maths; `standIn` tells
// whether it is the stand-in rather than a form of the character.
std::string MlLatexDeclaredForm(uint32_t code, bool& standIn);

// Adds the "\\DeclareUnicodeCharacter" lines for the characters of the LaTeX text outside its comments that LaTeX does
// not set, in the order of their codes; with the warning "For better output" for each character and, where the
// options ask for warning comments, one comment line in front. Nothing where LaTeX sets every character.
void MlAddLatexUnicodeDeclarations(std::string_view latex, const MlLatexOptions& options, CMlLineString& lines);
