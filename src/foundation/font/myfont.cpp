/*
 * Turns a point size and zoom into a pixel height, keeps the process-wide text quality, and
 * measures a face's vertical metrics on the reference font service. Measure joins the parts: it
 * cuts the face name, computes the height, opens the font and stores the metrics it reads.
 * mychar::Measure uses the same helpers.
 */
#include "foundation/font/myfont.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "foundation/helpers.h"
#include "platform/fonts/font_service.h"
#include "platform/profile.h"

namespace {

// -1 until the setting has been read.
int32_t g_textQuality = -1;

}  // namespace

int32_t FontPixelHeight(float size, float scale) {
    // The product is taken in single precision, as the fields are declared; the quotient in double.
    const int32_t h = RoundToInt(static_cast<float>(size * scale / 100.0));
    return std::clamp(h, kMinFontPixelHeight, kMaxFontPixelHeight);
}

uint8_t GetTextQuality() {
    // SetTextQuality stores only 0..6, so after the first load the value is never negative and the
    // profile is not read again here.
    if (g_textQuality < 0) {
        ReloadTextQuality();
    }
    return static_cast<uint8_t>(g_textQuality);
}

void SetTextQuality(int32_t quality) { g_textQuality = (quality >= 0 && quality <= 6) ? quality : 2; }

void ReloadTextQuality() { SetTextQuality(AppProfile().GetInt("QXSetting", "AntiAliasingOFF", 2)); }

myfont::myfont(const mystring& faceName, uint32_t styleBits, float pointSize) : face(faceName), style(styleBits) {
    if (pointSize > 0) {
        size = pointSize;
    }
}

myfont::myfont(const char* faceName, uint32_t styleBits, float pointSize) : face(faceName), style(styleBits) {
    if (pointSize > 0) {
        size = pointSize;
    }
}

myfont::~myfont() = default;

bool myfont::SetSize(float newSize, bool add) {
    const float result = add ? size + newSize : newSize;
    // Written as a negation so that NaN, which fails every comparison, is refused too; size 10
    // with -10 added gives 0 and stays 10.
    if (!(result > 0)) {
        return false;
    }
    size = result;
    return true;
}

void myfont::CopyTo(myfont& target) const {
    if (&target == this) {
        return;
    }
    target.face = face;
    target.style = style;
    target.ascent = ascent;
    target.descent = descent;
    target.externalLeading = externalLeading;
    if (size > 0) {
        target.size = size;
    }
}

std::string_view myfont::OpenFaceName() const {
    const char* text = face.c_str();
    const size_t n = std::min<size_t>(face.GetLength(), kFontFaceMaxBytes);
    // The search stops at n, so a 40-byte name without a NUL yields 31 bytes. The view borrows the
    // text of face and must be used before face changes.
    const void* nul = std::memchr(text, '\0', n);
    return std::string_view(text, nul != nullptr ? static_cast<size_t>(static_cast<const char*>(nul) - text) : n);
}

bool myfont::Measure(float scale) {
    FontService& fonts = ReferenceFonts();
    const FontHandle handle = fonts.Open(OpenFaceName(), IsBold(), IsItalic(), FontPixelHeight(size, scale), 0);
    FontTextMetrics tm;
    // The metrics land in a local first, so a failed read leaves the fields as they were.
    if (!fonts.TextMetrics(handle, tm)) {
        return false;
    }
    ascent = tm.ascent;
    descent = tm.descent;
    externalLeading = static_cast<float>(tm.externalLeading);
    return true;
}
