// A program face copied with a character map of the characters its glyphs stand for: FreeType reads the copy, finds
// the glyphs at those characters and no longer at their carriers, and names it as asked; bad input gives nothing.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/fonts/character_map_copy.h"

namespace QX_TEST_FILE {
namespace {

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class CharacterMapCopyTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(FT_Init_FreeType(&library_), 0); }
    void TearDown() override {
        for (FT_Face f : faces_) {
            FT_Done_Face(f);
        }
        FT_Done_FreeType(library_);
    }
    FT_Face Open(const std::string& bytes) {
        kept_.push_back(bytes);
        FT_Face face = nullptr;
        const std::string& b = kept_.back();
        if (FT_New_Memory_Face(library_, reinterpret_cast<const FT_Byte*>(b.data()), static_cast<FT_Long>(b.size()), 0,
                               &face) != 0) {
            return nullptr;
        }
        faces_.push_back(face);
        return face;
    }
    // The glyph of a character in the face's Unicode map, else in its symbol map at the private-use row.
    static FT_UInt Glyph(FT_Face face, char32_t c) {
        if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) == 0) {
            if (const FT_UInt g = FT_Get_Char_Index(face, c); g != 0) {
                return g;
            }
        }
        if (FT_Select_Charmap(face, FT_ENCODING_MS_SYMBOL) == 0) {
            return FT_Get_Char_Index(face, c < 0x100 ? 0xF000 + c : c);
        }
        return 0;
    }

    FT_Library library_ = nullptr;
    std::vector<FT_Face> faces_;
    std::vector<std::string> kept_;
};

TEST_F(CharacterMapCopyTest, GlyphsKeepTheirIndicesUnderTheNewCharacters) {
    const std::string bytes = ReadBytes(std::string(QX_FONT_DIR) + "/QXGreek.ttf");
    FT_Face original = Open(bytes);
    ASSERT_NE(original, nullptr);
    const FT_UInt sigma = Glyph(original, 'S');
    const FT_UInt alpha = Glyph(original, 'a');
    ASSERT_NE(sigma, 0u);
    ASSERT_NE(alpha, 0u);

    // The first pair of a character counts; glyph 0, U+FFFF and a surrogate are left out.
    const std::string copy = TrueTypeWithCharacterMap(
        bytes, {{0x3A3, static_cast<uint16_t>(sigma)}, {0x3B1, static_cast<uint16_t>(alpha)}, {0x3B1, 7},
                {0x3B2, 0}, {0xFFFF, 3}, {0xD800, 4}},
        "QXGreek Text", "Regular");
    ASSERT_FALSE(copy.empty());
    FT_Face face = Open(copy);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->num_glyphs, original->num_glyphs);
    EXPECT_STREQ(face->family_name, "QXGreek Text");
    EXPECT_STREQ(face->style_name, "Regular");
    EXPECT_STREQ(FT_Get_Postscript_Name(face), "QXGreekText-Regular");
    ASSERT_EQ(FT_Select_Charmap(face, FT_ENCODING_UNICODE), 0);
    EXPECT_EQ(FT_Get_Char_Index(face, 0x3A3), sigma);
    EXPECT_EQ(FT_Get_Char_Index(face, 0x3B1), alpha);
    for (const char32_t absent : {char32_t{'S'}, char32_t{'a'}, char32_t{0xF053}, char32_t{0x3B2}, char32_t{0xD800}}) {
        EXPECT_EQ(FT_Get_Char_Index(face, absent), 0u) << static_cast<uint32_t>(absent);
    }
    // Every character that maps lands on its glyph, whichever way FreeType walks the map.
    FT_UInt glyph = 0;
    std::vector<FT_ULong> mapped;
    for (FT_ULong c = FT_Get_First_Char(face, &glyph); glyph != 0; c = FT_Get_Next_Char(face, c, &glyph)) {
        mapped.push_back(c);
    }
    EXPECT_EQ(mapped, (std::vector<FT_ULong>{0x3A3, 0x3B1}));
    // The outlines are the original's.
    ASSERT_EQ(FT_Load_Glyph(face, sigma, FT_LOAD_NO_SCALE), 0);
    const FT_Pos width = face->glyph->metrics.horiAdvance;
    ASSERT_EQ(FT_Load_Glyph(original, sigma, FT_LOAD_NO_SCALE), 0);
    EXPECT_EQ(width, original->glyph->metrics.horiAdvance);

    // The whole file's checksum is the fixed number the format asks for.
    uint32_t sum = 0;
    for (size_t i = 0; i + 4 <= copy.size(); i += 4) {
        sum += (uint32_t{static_cast<uint8_t>(copy[i])} << 24) | (uint32_t{static_cast<uint8_t>(copy[i + 1])} << 16) |
               (uint32_t{static_cast<uint8_t>(copy[i + 2])} << 8) | static_cast<uint8_t>(copy[i + 3]);
    }
    EXPECT_EQ(copy.size() % 4, 0u);
    EXPECT_EQ(sum, 0xB1B0AFBAu);
}

TEST_F(CharacterMapCopyTest, BadInputGivesNothing) {
    const std::string bytes = ReadBytes(std::string(QX_FONT_DIR) + "/QXGreek.ttf");
    ASSERT_GT(bytes.size(), 200u);
    EXPECT_EQ(TrueTypeWithCharacterMap("", {}, "F", "Regular"), "");
    EXPECT_EQ(TrueTypeWithCharacterMap(bytes, {}, "", "Regular"), "");
    EXPECT_EQ(TrueTypeWithCharacterMap(bytes, {}, "F", ""), "");
    // Not TrueType, a directory longer than the file, a table beyond its end.
    std::string otto = bytes;
    otto.replace(0, 4, "OTTO");
    EXPECT_EQ(TrueTypeWithCharacterMap(otto, {}, "F", "Regular"), "");
    EXPECT_EQ(TrueTypeWithCharacterMap(bytes.substr(0, 40), {}, "F", "Regular"), "");
    std::string far = bytes;
    far[12 + 8] = '\x7F';  // the first table's offset
    EXPECT_EQ(TrueTypeWithCharacterMap(far, {}, "F", "Regular"), "");
}

}  // namespace
}  // namespace QX_TEST_FILE
