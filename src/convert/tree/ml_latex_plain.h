// Characters that the LaTeX being written has no name for: LaTeX's own command of the same meaning, or a form built
// of LaTeX's signs, so that the text compiles with the packages it names (none for plain LaTeX).
#pragma once

#include <cstdint>
#include <string>

#include "convert/tree/ml_options.h"

struct MlLatexSignForm {
    std::string Latex;
    // The form looks otherwise than the character (another sign of the same meaning, or one built of others).
    bool LooksOtherwise = false;
};

// The form of the character in the kind's LaTeX: the name another symbol of the same character has there, else
// LaTeX's command of the same meaning or a built form. False when there is none.
bool MlLatexFormOfCharacter(uint32_t code, const MlLatexOptions& options, MlLatexSignForm& form);

// Whether LaTeX's UTF-8 input reads the character (not a letter) in maths: ASCII and a few signs. Any other sign
// written as itself stops TeX.
bool MlLatexReadsCharacter(uint32_t code);

// The warning "For better output" that the character is written as `latex` (with the notice of the packages that
// name it), and the comment line when the options ask for one.
std::string MlNoteLatexForm(uint32_t code, const std::string& latex, uint32_t packages, const MlLatexOptions& options);
