#include "foundation/font/mychar.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>

#include "platform/fonts/font_service.h"

namespace {

bool IsOwnFace(std::string_view face) { return face.size() >= 2 && face[0] == 'Q' && face[1] == 'X'; }

int32_t Saturate(int64_t v) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// What one measurement wrote, under everything it was looked up by.
struct measured_glyph {
    uint32_t stamp = 0;  // the pass it belongs to; 0 never
    uint32_t code = 0;
    int32_t pixelHeight = 0;
    uint8_t bits = 0;  // 1 bold, 2 italic, 4 double-byte, 8 the metrics were read
    uint8_t quality = 0;
    uint8_t faceLength = 0;
    char face[kFontFaceMaxBytes] = {};
    int32_t ascent = 0;
    int32_t descent = 0;
    float externalLeading = 0;
    int32_t advance = 0;
    int32_t bearing = 0;
    myrect bounds;
};

// Two slots a hash: a glyph goes into the first, and the glyph there moves to the second. A large equation
// measures some hundreds of different glyphs (stretchy pieces at many heights among them); only the slots used
// are ever touched.
struct measured_glyph_memo {
    static constexpr uint32_t kSlots = 4096;
    measured_glyph slots[kSlots];
    uint32_t stamp = 0;
};

thread_local uint32_t t_measurePassDepth = 0;
thread_local std::unique_ptr<measured_glyph_memo> t_measureMemo;

uint32_t MeasuredGlyphSlot(std::string_view face, uint32_t bits, int32_t pixelHeight, uint32_t code) {
    uint32_t h = 2166136261u;
    for (const char c : face) {
        h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    }
    h = (h ^ bits) * 16777619u;
    h = (h ^ static_cast<uint32_t>(pixelHeight)) * 16777619u;
    h ^= code * 0x9E3779B1u;
    h ^= h >> 15;
    return h & (measured_glyph_memo::kSlots - 2);
}

}  // namespace

mychar_measure_pass::mychar_measure_pass() noexcept {
    if (t_measurePassDepth++ != 0) {
        return;
    }
    measured_glyph_memo* memo = t_measureMemo.get();
    if (memo == nullptr) {
        t_measureMemo.reset(new (std::nothrow) measured_glyph_memo);
        return;
    }
    if (++memo->stamp == 0) {
        // The stamps went round: forget every slot by hand once.
        for (measured_glyph& g : memo->slots) {
            g.stamp = 0;
        }
        memo->stamp = 1;
    }
}

mychar_measure_pass::~mychar_measure_pass() { --t_measurePassDepth; }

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
    const int32_t pixelHeight = FontPixelHeight(size, scale);
    const uint8_t quality = GetTextQuality();
    measured_glyph_memo* memo = t_measurePassDepth != 0 ? t_measureMemo.get() : nullptr;
    if (memo == nullptr) {
        return MeasureOnService(faceName, pixelHeight, quality);
    }
    const uint32_t bits = (IsBold() ? 1u : 0u) | (IsItalic() ? 2u : 0u) | (doubleByte ? 4u : 0u);
    measured_glyph* pair = &memo->slots[MeasuredGlyphSlot(faceName, bits, pixelHeight, code)];
    for (int k = 0; k < 2; ++k) {
        const measured_glyph& slot = pair[k];
        if (slot.stamp == memo->stamp && slot.code == code && slot.pixelHeight == pixelHeight &&
            (slot.bits & 7u) == bits && slot.quality == quality && slot.faceLength == faceName.size() &&
            std::memcmp(slot.face, faceName.data(), faceName.size()) == 0) {
            if ((slot.bits & 8u) == 0) {
                return false;
            }
            ascent = slot.ascent;
            descent = slot.descent;
            externalLeading = slot.externalLeading;
            advance = slot.advance;
            bearing = slot.bearing;
            bounds = slot.bounds;
            return true;
        }
    }
    const bool ok = MeasureOnService(faceName, pixelHeight, quality);
    if (pair[0].stamp == memo->stamp) {
        pair[1] = pair[0];
    }
    measured_glyph& slot = pair[0];
    slot.stamp = memo->stamp;
    slot.code = code;
    slot.pixelHeight = pixelHeight;
    slot.bits = static_cast<uint8_t>(bits | (ok ? 8u : 0u));
    slot.quality = quality;
    slot.faceLength = static_cast<uint8_t>(faceName.size());
    std::memcpy(slot.face, faceName.data(), faceName.size());
    slot.ascent = ascent;
    slot.descent = descent;
    slot.externalLeading = externalLeading;
    slot.advance = advance;
    slot.bearing = bearing;
    slot.bounds = bounds;
    return ok;
}

bool mychar::MeasureOnService(std::string_view faceName, int32_t pixelHeight, uint8_t quality) {
    const uint32_t measured = doubleByte ? code : SubstituteMeasuredCode(code, faceName);

    FontService& fonts = ReferenceFonts();
    const FontHandle handle = fonts.Open(faceName, IsBold(), IsItalic(), pixelHeight, quality);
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
