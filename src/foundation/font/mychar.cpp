#include "foundation/font/mychar.h"

#include <algorithm>
#include <limits>

#include "platform/fonts/font_service.h"

namespace {

bool IsOwnFace(std::string_view face) { return face.size() >= 2 && face[0] == 'Q' && face[1] == 'X'; }

int32_t Saturate(int64_t v) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

uint32_t SubstituteMeasuredCode(uint32_t code, std::string_view face) {
    switch (code) {
        case kCodeFigureDash:
        case kCodeEnDash:
        case kCodeEmDash:
            return 0x2D;
        case 0xD0:
            return IsOwnFace(face) ? 0x2D : 0x96;
        case 0xD1:
            return IsOwnFace(face) ? 0x2D : 0x97;
        default:
            return code;
    }
}

uint16_t DashWidthReference(uint32_t code, std::string_view face) {
    if (code == kCodeFigureDash) {
        return '0';
    }
    if (code == kCodeEnDash || (code == 0xD0 && IsOwnFace(face))) {
        return 'n';
    }
    if (code == kCodeEmDash || (code == 0xD1 && IsOwnFace(face))) {
        return 'M';
    }
    return 0;
}

mychar::~mychar() = default;

void mychar::CopyFrom(const mychar& other) {
    if (&other == this) {
        return;
    }
    code = other.code;
    doubleByte = other.doubleByte;
    advance = other.advance;
    bearing = other.bearing;
    bounds = other.bounds;
    other.myfont::CopyTo(*this);
}

void mychar::CopyTo(mychar& target) const { target.CopyFrom(*this); }

bool mychar::Measure(float scale) {
    // The code itself is never changed: the glyph measured is looked up from it, so the caller's code stays.
    const std::string_view faceName = OpenFaceName();
    const uint32_t measured = doubleByte ? code : SubstituteMeasuredCode(code, faceName);

    FontService& fonts = ReferenceFonts();
    const FontHandle handle =
        fonts.Open(faceName, IsBold(), IsItalic(), FontPixelHeight(size, scale), GetTextQuality());
    FontTextMetrics tm;
    if (!fonts.TextMetrics(handle, tm)) {
        return false;
    }
    ascent = tm.ascent;
    descent = tm.descent;
    externalLeading = static_cast<float>(tm.externalLeading);

    FontGlyphMetrics gm;
    if (!fonts.GlyphMetrics(handle, measured, doubleByte, gm)) {
        advance = tm.aveCharWidth;
        bearing = 0;
        bounds.Set(0, 0, tm.aveCharWidth, tm.height);
    } else if (gm.blackBoxX == 1 && gm.blackBoxY == 1 && gm.originY == 0) {
        // A blank glyph such as a space.
        advance = gm.cellIncX;
        bearing = 0;
        bounds.Set(0, 0, tm.aveCharWidth, tm.ascent);
    } else {
        advance = gm.cellIncX;
        bearing = gm.originX;
        bounds.Set(0, Saturate(static_cast<int64_t>(gm.originY) - gm.blackBoxY), Saturate(gm.blackBoxX), gm.originY);
    }

    // The program's dashes take the width of a reference letter and keep the hyphen's vertical extent.
    const uint16_t reference = doubleByte ? 0 : DashWidthReference(code, faceName);
    FontGlyphMetrics rm;
    if (reference != 0 && fonts.GlyphMetrics(handle, reference, false, rm)) {
        advance = rm.cellIncX;
        bearing = rm.originX;
        bounds.Set(0, bounds.top, Saturate(rm.blackBoxX), bounds.bottom);
    }
    return true;
}
