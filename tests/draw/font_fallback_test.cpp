// Characters the program's fonts lack are drawn from a system font that has them: a picture of ā, ъ (as its
// code point and as the double-byte character of code page 932), ℝ and 𝐀 in a text face shows ink in every
// character's cell, and each measures as its own glyph rather than as the box of a missing one.
#include <gtest/gtest.h>

#include <memory>

#include "foundation/font/mychar.h"
#include "platform/canvas/cairo_canvas.h"
#include "platform/codepage.h"
#include "platform/fonts/fake_font_service.h"
#include "platform/fonts/font_service.h"
#include "support/unmapped_character.h"

namespace QX_TEST_FILE {
namespace {

struct drawn_char {
    uint32_t code;
    bool doubleByte;
};

TEST(FontFallback, EveryCharacterShowsInk) {
    ScopedReferenceFonts fonts(MakeSystemFontService());
    ASSERT_TRUE(SetDoubleByteCodePage(932));
    const drawn_char chars[] = {{0x0101, false}, {0x044A, false}, {0x848C, true}, {0x211D, false}, {0x1D400, false}};
    constexpr int32_t kCell = 60;
    CairoCanvas canvas;
    ASSERT_TRUE(canvas.Create(kCell * static_cast<int32_t>(std::size(chars)), kCell));
    const CanvasFont font{"Times New Roman", false, false, 40, 2};
    for (size_t i = 0; i < std::size(chars); ++i) {
        canvas.DrawChar(font, static_cast<int32_t>(i) * kCell + 10, 45, chars[i].code, chars[i].doubleByte);
    }
    for (size_t i = 0; i < std::size(chars); ++i) {
        SCOPED_TRACE(chars[i].code);
        size_t ink = 0;
        for (int32_t y = 0; y < kCell; ++y) {
            for (int32_t x = static_cast<int32_t>(i) * kCell; x < static_cast<int32_t>(i + 1) * kCell; ++x) {
                ink += canvas.Pixel(x, y) != kCanvasWhite ? 1 : 0;
            }
        }
        EXPECT_GT(ink, 20u);

        // Measured as its glyph, not as the box a missing glyph measures as.
        mychar m;
        m.face = "Times New Roman";
        m.size = 12.0f;
        m.code = chars[i].code;
        m.doubleByte = chars[i].doubleByte;
        ASSERT_TRUE(m.Measure(400.0f));
        mychar missing = m;
        missing.code = testfonts::UnmappedCharacter();  // a character no installed font has
        missing.doubleByte = false;
        ASSERT_TRUE(missing.Measure(400.0f));
        EXPECT_NE(m.bounds, missing.bounds);
    }
}

// A character no installed font has still measures as the box of a missing glyph and draws nothing.
TEST(FontFallback, ACharacterNoFontHasStaysMissing) {
    ScopedReferenceFonts fonts(MakeSystemFontService());
    FontService& service = ReferenceFonts();
    const FontHandle face = service.Open("Times New Roman", false, false, 40, 2);
    FontGlyphMetrics gm;
    FontGlyphPath path;
    const char32_t unmapped = testfonts::UnmappedCharacter();
    ASSERT_NE(unmapped, 0u) << "every candidate character is mapped by an installed font";
    EXPECT_FALSE(service.GlyphMetrics(face, unmapped, false, gm));
    EXPECT_FALSE(service.GlyphOutline(face, unmapped, false, path));
    EXPECT_TRUE(service.GlyphMetrics(face, 0x1D400, false, gm));
    EXPECT_TRUE(service.GlyphOutline(face, 0x1D400, false, path));
    EXPECT_FALSE(path.ops.empty());
}

}  // namespace
}  // namespace QX_TEST_FILE
