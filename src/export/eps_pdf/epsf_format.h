// Formatting of EPS lines: printf into the text, and the factor from layout units at the export zoom to points.
#pragma once

#include "foundation/mystring.h"

// One layout unit at the export zoom of 3200 percent is 1/32 point.
inline constexpr double kEpsfScale = 0.03125;

// Appends the printf-formatted text (of any length) to `out`.
void epsf_appendf(mystring& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
