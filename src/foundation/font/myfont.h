// A font by face name, style bits and point size, measured on the reference font service (the platform object's
// measuring context).
//
// Measuring opens the face at the pixel height FontPixelHeight(size, scale): the em height in pixels at 72 pixels
// per inch and the given zoom percentage. The metrics keep the classic meanings (see platform/fonts/font_service.h):
// ascent and descent from the face's Windows ascent and descent, external leading from its line gap.
#pragma once

#include <cstdint>
#include <string_view>

#include "foundation/mystring.h"

inline constexpr uint32_t kFontStyleBold = 1;
inline constexpr uint32_t kFontStyleItalic = 2;

// Longest face name a font is opened with; longer names are cut.
inline constexpr uint32_t kFontFaceMaxBytes = 31;

// The pixel em height of `size` points at zoom `scale` percent: RoundToInt(size * scale / 100), at least 1 (a
// tiny font must not open at the default size) and at most 65535. Measuring, layout and drawing all use this one
// function, so a glyph is drawn at the height it was measured at.
int32_t FontPixelHeight(float size, float scale);

// The quality every measured character's font is opened with: the setting "AntiAliasingOFF" of section
// "QXSetting" (default 2, proof; the options store 3, no anti-aliasing, when it is switched off), read on first
// use. A stored value outside the font qualities 0..6 counts as 2. It changes no metric, only how glyphs are drawn.
uint8_t GetTextQuality();
// The settings loader and the options dialog set it; ReloadTextQuality reads the profile again.
void SetTextQuality(int32_t quality);
void ReloadTextQuality();

class myfont {
public:
    myfont() = default;
    // The size is taken only when it is > 0.
    myfont(const mystring& face, uint32_t style, float size);
    myfont(const char* face, uint32_t style, float size);
    myfont(const myfont&) = default;
    myfont& operator=(const myfont&) = default;
    ~myfont();

    // add false: the new size is `size`; add true: the old size + `size`. A result <= 0 (or not a number) is
    // refused and the old size stays. True when the size was set.
    bool SetSize(float size, bool add);

    // Copies face, style, ascent, descent and external leading into `target`, and the size only when this
    // font's size is > 0.
    void CopyTo(myfont& target) const;

    // Fills ascent, descent and external leading at zoom `scale` percent. When the face's metrics cannot be read,
    // nothing changes and the result is false.
    bool Measure(float scale);

    bool IsBold() const { return (style & kFontStyleBold) != 0; }
    bool IsItalic() const { return (style & kFontStyleItalic) != 0; }

    mystring face;
    uint32_t style = 0;   // bit 0 bold, bit 1 italic
    float size = 0;       // points; > 0 once set
    int32_t ascent = 0;
    int32_t descent = 0;
    float externalLeading = 0;

protected:
    // The face bytes a font is opened with: up to the first NUL, at most 31 bytes.
    std::string_view OpenFaceName() const;
};
