// The error and warning handlers every libpng structure of the exchange library is created with: an error leaves
// the library through a long jump to the caller's png_jmpbuf (no message is printed), a warning is ignored.
#pragma once

#include <png.h>

[[noreturn]] inline void PngErrorJump(png_structp png, png_const_charp) { png_longjmp(png, 1); }
inline void PngIgnoreWarning(png_structp, png_const_charp) {}
