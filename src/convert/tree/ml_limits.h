// The MathML of the sign of an integral or a large operator together with its limits.
#pragma once

#include <cstdint>
#include <string>

#include "convert/tree/ml_row_box.h"

// Appends the sign to row as an "mo" holding entity, with the limits its form has: 0 the sign alone, 1 "msub"
// with the lower limit, 2 "msubsup" with both, 3 "munder" with the lower, 4 "munderover" with both (form must lie
// in 0 to 4). A stretchy sign's "mo" says so (stretchy="true"). False when a limit fails to convert.
bool MlAppendSignWithLimits(CMlXMLDocument& document, const CMlXMLElement& row, int32_t form,
                            const std::string& entity, CMlBox* lower, CMlBox* upper, const MlMathMLOptions& options,
                            bool stretchy = false);

// True for a backslash and letters only ("\\sum").
bool MlIsLatexControlWord(const std::string& text);

// The LaTeX of an operator with its limits: `sign` (a control word such as "\sum" stands bare, anything else in
// "\mathop{...}"), then `placement` ("\limits", "\nolimits" or empty for the sign's own placement) once, then
// "_" + lower when lower is not empty and "^" + upper when upper is not empty. Lower and upper are groups already
// ("{i=1}").
std::string MlLatexOperatorWithLimits(const std::string& sign, const char* placement, const std::string& lower,
                                      const std::string& upper);

// The group of a limit's LaTeX: "{\\substack{...}}" for lines stacked in a one-column matrix where amsmath is at
// hand, else the box's text in braces.
std::string MlLatexLimitGroup(CMlBox& box, const MlLatexOptions& options);
