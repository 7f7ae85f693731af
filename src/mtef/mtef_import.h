// The entry of the direct MathType import: MTEF data, binary or in its 6-bit text form, into a whole QXF text.
#pragma once

#include <cstddef>

#include "foundation/mystring.h"

// Reads MTEF data of versions 1 to 4 and 101 and appends the whole QXF text (information, settings from the
// model's defaults, content) to out. True only when that text loads with the model's QXF reader. On false out is
// emptied (except when the text form could not be decoded, where it is left as it was) and MtefState() keeps the
// first failure with its byte offset. Nothing is shown either way.
bool mtef_import(const void* data, size_t length, bool isText, mystring& out);
