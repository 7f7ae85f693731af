// One character in a font, with the glyph metrics the layout rules use.
#pragma once

#include <cstdint>
#include <string_view>

#include "foundation/font/myfont.h"
#include "foundation/myrect.h"

// The program's dash codes: 0x12D is a figure dash as wide as '0', 0x1D0 an en dash as wide as 'n', 0x1D1 an em
// dash as wide as 'M'; all three are drawn from the hyphen. In the program's own "QX" faces the bytes 0xD0 and 0xD1
// are those dashes too; in any other face they are the code page 1252 characters Ð and Ñ, as every export draws
// them.
inline constexpr uint16_t kCodeFigureDash = 0x12D;
inline constexpr uint16_t kCodeEnDash = 0x1D0;
inline constexpr uint16_t kCodeEmDash = 0x1D1;

// The code whose glyph stands for `code` in `face` (the dashes above; every other code is itself).
uint32_t SubstituteMeasuredCode(uint32_t code, std::string_view face);
// The reference letter whose width a dash takes ('0', 'n' or 'M'), or 0 when `code` is no such dash.
uint16_t DashWidthReference(uint32_t code, std::string_view face);

// While one of these lives on a thread, glyph measurements on that thread are remembered: a code measured again
// in the same face, style bits, pixel height and text quality takes the metrics of the first measurement instead
// of asking the font service again. A layout walk measures the same few glyphs for node after node; the walk
// holds a pass for its duration. Passes nest; the outermost one forgets what an earlier pass remembered, so fonts
// registered or replaced between two walks are always seen. Nothing may change the font service while a pass
// lives.
class mychar_measure_pass {
public:
    mychar_measure_pass() noexcept;
    ~mychar_measure_pass();
    mychar_measure_pass(const mychar_measure_pass&) = delete;
    mychar_measure_pass& operator=(const mychar_measure_pass&) = delete;
};

class mychar : public myfont {
public:
    mychar() = default;
    mychar(const mychar&) = default;
    mychar& operator=(const mychar&) = default;
    ~mychar();

    void GetBounds(myrect& out) const { out = bounds; }
    void SetBounds(const myrect& r) { bounds = r; }
    void SetBounds(int32_t left, int32_t top, int32_t right, int32_t bottom) { bounds.Set(left, top, right, bottom); }

    // Code, double-byte flag, advance, bearing and bounds, then the font part as myfont::CopyTo does.
    void CopyFrom(const mychar& other);
    void CopyTo(mychar& target) const;

    // Fills ascent, descent, external leading, advance, bearing and bounds for the code at zoom `scale` percent.
    // When the face's metrics cannot be read nothing changes and the result is false. A code the face does not
    // map measures as a box of the average width (advance = average width, bounds (0, 0, average width, height)).
    // The code is the caller's again afterwards.
    bool Measure(float scale);

    uint32_t code = 0;  // up to 0x10FFFF and the literal forms of foundation/helpers.h
    bool doubleByte = false;  // the code is lead byte x 256 + trail byte in the double-byte code page
    int32_t advance = 0;
    int32_t bearing = 0;      // x of the glyph's origin (left side bearing)
    // The glyph box relative to its origin on the baseline, y up: left, top = the lower edge, right,
    // bottom = the upper edge.
    myrect bounds;

private:
    bool MeasureOnService(std::string_view faceName, int32_t pixelHeight, uint8_t quality);
};
