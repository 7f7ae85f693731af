// Helpers the decoration, arrow, table and enclosure elements share: the LaTeX result of a construct a notation
// cannot express, and a checked cell count.
#pragma once

#include <string>

#include "convert/tree/ml_options.h"

// The message every template element records when a notation cannot express it.
inline constexpr const char* kMlNotConverted = "The Equation was not converted";

// Records the warning "The Equation was not converted" with `detail`, and gives the LaTeX text that stands for the
// construct: the comment line "%" + message + ":" + detail + line end when the warning-comment option is 1, else
// nothing.
std::string MlLatexNotConverted(const std::string& detail, const MlLatexOptions& options);

// Records the warning "The Equation was not converted" with `detail` and gives the empty text.
std::string MlTextNotConverted(const std::string& detail);

// The warning name of a stretchy decoration kind that has no name of its own: "under variable" for the odd kinds
// 69 to 77 and 83 to 89, "over variable" for the even kinds 70 to 78 and 84 to 90, "under-over variable" else.
std::string MlVariableKindName(int kind);
