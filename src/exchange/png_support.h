// What every libpng structure of the exchange library is made with: errors leave the library through a long jump
// to the caller's png_jmpbuf (no message is printed) and warnings are ignored. The frame that calls setjmp holds
// no object with a destructor.
#pragma once

#include <png.h>



[[noreturn]] inline void PngErrorJump(png_structp png, png_const_charp) { png_longjmp(png, 1); }
inline void PngIgnoreWarning(png_structp, png_const_charp) {}

// A write structure with those handlers and its info structure (default compression, unfiltered rows); false, with nothing left to release, when either
// cannot be had.
inline bool CreatePngWriter(png_structp& png, png_infop& info) {
    png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngErrorJump, PngIgnoreWarning);
    if (png == nullptr) {
        return false;
    }
    info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // Rows are stored unfiltered: pictures of equations are mostly flat background, where trying every filter on
    // every row costs more time than it saves bytes.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    return true;
}
