#include "foundation/font/mychar.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <memory>

#include "foundation/font/measure_pass.h"
#include "platform/fonts/font_service.h"

namespace {

bool IsOwnFace(std::string_view face) { return face.size() >= 2 && face[0] == 'Q' && face[1] == 'X'; }

int32_t Saturate(int64_t v) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// What one measurement wrote, under everything it was looked up by; one cache line.
struct alignas(64) measured_glyph {
    uint32_t stamp = 0;  // the pass it belongs to; 0 never
    uint32_t code = 0;
    int32_t pixelHeight = 0;
    uint8_t bits = 0;  // 1 bold, 2 italic, 4 double-byte, 8 the metrics were read
    uint8_t quality = 0;
    uint8_t face = 0;  // index into the pass's faces
    measured_metrics metrics;
};
static_assert(sizeof(measured_glyph) == 64);

// The face names a pass has met, so that a glyph is keyed by a small number instead of the name's bytes.
struct measured_face {
    uint8_t length = 0;
    char bytes[kFontFaceMaxBytes] = {};
};

// Two slots a hash: a glyph goes into the first, and the glyph there moves to the second. A large equation
// measures some hundreds of different glyphs (stretchy pieces at many heights among them); only the slots used
// are ever touched.
struct measured_glyph_memo {
    static constexpr uint32_t kSlots = 4096;
    static constexpr uint32_t kFaces = 64;
    measured_glyph slots[kSlots];
    measured_face faces[kFaces];
    uint32_t faceCount = 0;
    uint32_t lastFace = 0;
    uint32_t stamp = 1;
    // The pixel height worked out last, by the bits of the point size and zoom it was worked out for: a walk
    // measures glyph after glyph at the same few sizes.
    bool heightKnown = false;
    uint32_t heightSizeBits = 0;
    uint32_t heightScaleBits = 0;
    int32_t height = 0;

    int32_t PixelHeight(float size, float scale) {
        const uint32_t sizeBits = std::bit_cast<uint32_t>(size);
        const uint32_t scaleBits = std::bit_cast<uint32_t>(scale);
        if (!heightKnown || sizeBits != heightSizeBits || scaleBits != heightScaleBits) {
            height = FontPixelHeight(size, scale);
            heightSizeBits = sizeBits;
            heightScaleBits = scaleBits;
            heightKnown = true;
        }
        return height;
    }

    // True when `face` is the face the glyph before was measured in, whose name `openName` then gets: a face
    // the table holds has no NUL and at most kFontFaceMaxBytes bytes, so a name equal to it opens as itself.
    bool IsLastFace(const mystring& face, std::string_view& openName) const {
        if (lastFace >= faceCount) {
            return false;
        }
        const measured_face& f = faces[lastFace];
        const uint32_t n = face.GetLength();
        if (f.length != n || std::memcmp(f.bytes, face.c_str(), n) != 0) {
            return false;
        }
        openName = std::string_view(f.bytes, n);
        return true;
    }

    // The number of a face name in this pass; kFaces when the table is full (the glyph is then not remembered).
    uint32_t FaceNumber(std::string_view name) {
        auto same = [name](const measured_face& f) {
            return f.length == name.size() && std::memcmp(f.bytes, name.data(), name.size()) == 0;
        };
        if (lastFace < faceCount && same(faces[lastFace])) {
            return lastFace;
        }
        for (uint32_t i = 0; i < faceCount; ++i) {
            if (same(faces[i])) {
                lastFace = i;
                return i;
            }
        }
        if (faceCount == kFaces) {
            return kFaces;
        }
        measured_face& f = faces[faceCount];
        f.length = static_cast<uint8_t>(name.size());
        std::memcpy(f.bytes, name.data(), name.size());
        lastFace = faceCount;
        return faceCount++;
    }
};

thread_local uint32_t t_measurePassDepth = 0;
thread_local std::unique_ptr<measured_glyph_memo> t_measureMemo;
thread_local uint64_t t_measurePassNumber = 0;  // of the outermost pass, counted per thread

uint32_t MeasuredGlyphSlot(uint32_t face, uint32_t bits, int32_t pixelHeight, uint32_t code) {
    uint32_t h = (face << 3 | bits) * 0x85EBCA6Bu;
    h ^= static_cast<uint32_t>(pixelHeight) * 0xC2B2AE35u;
    h ^= code * 0x9E3779B1u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 13;
    return h & (measured_glyph_memo::kSlots - 2);
}

}  // namespace

mychar_measure_pass::mychar_measure_pass() noexcept {
    if (t_measurePassDepth++ != 0) {
        return;
    }
    ++t_measurePassNumber;
    measured_glyph_memo* memo = t_measureMemo.get();
    if (memo == nullptr) {
        t_measureMemo.reset(new (std::nothrow) measured_glyph_memo);
        return;
    }
    memo->faceCount = 0;
    memo->heightKnown = false;
    if (++memo->stamp == 0) {
        // The stamps went round: forget every slot by hand once.
        for (measured_glyph& g : memo->slots) {
            g.stamp = 0;
        }
        memo->stamp = 1;
    }
}

mychar_measure_pass::~mychar_measure_pass() { --t_measurePassDepth; }

uint64_t CurrentMeasurePass() noexcept {
    return t_measurePassDepth != 0 && t_measureMemo != nullptr ? t_measurePassNumber : 0;
}

uint32_t SubstituteMeasuredCode(uint32_t code, std::string_view face) {
    switch (code) {
        case kCodeFigureDash:
        case kCodeEnDash:
        case kCodeEmDash:
            return 0x2D;
        case 0xD0:
        case 0xD1:
            // Dashes only in the program's own faces, whose encoding puts them there; in any other face these bytes
            // are the characters of code page 1252 (Ð and Ñ), measured and drawn as such.
            return IsOwnFace(face) ? 0x2D : code;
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
    const uint8_t quality = GetTextQuality();
    measured_glyph_memo* memo = t_measurePassDepth != 0 ? t_measureMemo.get() : nullptr;
    if (memo == nullptr) {
        return MeasureOnService(OpenFaceName(), FontPixelHeight(size, scale), quality);
    }
    const int32_t pixelHeight = memo->PixelHeight(size, scale);
    std::string_view faceName;
    uint32_t face = memo->lastFace;
    if (!memo->IsLastFace(this->face, faceName)) {
        faceName = OpenFaceName();
        face = memo->FaceNumber(faceName);
    }
    if (face == measured_glyph_memo::kFaces) {
        return MeasureOnService(faceName, pixelHeight, quality);
    }
    const uint32_t bits = (IsBold() ? 1u : 0u) | (IsItalic() ? 2u : 0u) | (doubleByte ? 4u : 0u);
    measured_glyph* pair = &memo->slots[MeasuredGlyphSlot(face, bits, pixelHeight, code)];
    for (int k = 0; k < 2; ++k) {
        const measured_glyph& slot = pair[k];
        if (slot.stamp == memo->stamp && slot.code == code && slot.pixelHeight == pixelHeight &&
            (slot.bits & 7u) == bits && slot.quality == quality && slot.face == face) {
            if ((slot.bits & 8u) == 0) {
                return false;
            }
            slot.metrics.To(*this);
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
    slot.face = static_cast<uint8_t>(face);
    slot.metrics = measured_metrics::Of(*this);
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
