// The characters of a whole LaTeX document's body that its fonts cannot set: pdflatex stops on a character its UTF-8
// input has not set up ("not set up for use with LaTeX") or whose command the OT1 encoding lacks ("\\dj unavailable
// in encoding OT1"). The document's preamble declares each such character with "\\DeclareUnicodeCharacter", as a
// form LaTeX prints: accents of the OT1 fonts over a Latin letter, LaTeX's name of the sign in maths, a letter
// built of rules, or else the character's code in brackets, a stand-in that shows where it stands. lualatex, which
// reads UTF-8 itself and sets text in a font of its own, has no "\\DeclareUnicodeCharacter": the preamble defines it
// there, and also declares the few characters pdflatex sets but lualatex's font lacks, so that both print the same.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "convert/tree/ml_options.h"

class CMlLineString;

// The form the preamble declares for a character LaTeX does not set, good in text and in maths; `standIn` tells
// whether it is the stand-in rather than a form of the character.
std::string MlLatexDeclaredForm(uint32_t code, bool& standIn);

// Adds the "\\DeclareUnicodeCharacter" lines for the characters of the LaTeX text outside its comments that LaTeX does
// not set, in the order of their codes; with the warning "For better output" for each character and, where the
// options ask for warning comments, one comment line in front. Nothing where LaTeX sets every character.
void MlAddLatexUnicodeDeclarations(std::string_view latex, const MlLatexOptions& options, CMlLineString& lines);
