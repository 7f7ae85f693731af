// The FreeType and fontconfig service on the Liberation and DejaVu fonts the program depends on.
#include <gtest/gtest.h>

#include <fontconfig/fontconfig.h>
#include <sys/stat.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/font/mychar.h"
#include "platform/fonts/fake_font_service.h"
#include "platform/fonts/font_service.h"
#include "support/unmapped_character.h"

namespace QX_TEST_FILE {
namespace {

// Only the last path component is compared, so the expectations hold wherever the fonts are
// installed.
std::string FileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// A path that cannot be opened gives an empty vector and no error, so the caller has to check the
// size before it reads tables.
std::vector<unsigned char> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Numbers in an sfnt file are stored high byte first. Access goes through at(), so an offset past
// the end throws and fails the test instead of reading stray memory.
uint32_t Be16(const std::vector<unsigned char>& b, size_t at) { return (uint32_t{b.at(at)} << 8) | b.at(at + 1); }
uint32_t Be32(const std::vector<unsigned char>& b, size_t at) { return (Be16(b, at) << 16) | Be16(b, at + 2); }

// The offset of a table in an sfnt file, read from its table directory.
size_t TableOffset(const std::vector<unsigned char>& font, const char tag[4]) {
    // The table count is at byte 4 and the directory starts at byte 12. Each record is 16 bytes:
    // tag, checksum, offset and length, so the offset is 8 bytes into the record.
    const uint32_t count = Be16(font, 4);
    for (uint32_t i = 0; i < count; ++i) {
        const size_t rec = 12 + 16 * size_t{i};
        if (std::equal(tag, tag + 4, font.begin() + static_cast<std::ptrdiff_t>(rec))) {
            return Be32(font, rec + 8);
        }
    }
    // The failure is recorded but does not stop the test, because a fatal assertion cannot be used
    // in a function that returns a value. The 0 only lets the caller go on.
    ADD_FAILURE() << "no table " << std::string(tag, 4);
    return 0;
}

// Reads the expected advance straight from FreeType, with a library instance of its own, so the
// number does not depend on the service being tested. It gives -1 if the library, the face or the
// glyph fails to load.
int32_t AdvanceInFontUnits(const std::string& path, char32_t ch) {
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    int32_t advance = -1;
    if (FT_Init_FreeType(&lib) == 0) {
        if (FT_New_Face(lib, path.c_str(), 0, &face) == 0) {
            // Without scaling, FreeType reports the metrics in font units, so no pixel size has to
            // be set on the face first.
            if (FT_Load_Char(face, ch, FT_LOAD_NO_SCALE) == 0) {
                advance = static_cast<int32_t>(face->glyph->metrics.horiAdvance);
            }
            // The face belongs to the library and is released before it. The nesting makes sure
            // that only what was opened is closed.
            FT_Done_Face(face);
        }
        FT_Done_FreeType(lib);
    }
    return advance;
}

// All tests of the suite share one service, made before the first test and deleted after the last.
// A test therefore can't assume that a font is being opened for the first time, and must not leave
// the service in a state that changes another test's result.
class SystemFonts : public ::testing::Test {
protected:
    // release() hands ownership to the raw pointer, which is why the teardown deletes it by hand.
    static void SetUpTestSuite() { service_ = MakeSystemFontService().release(); }
    static void TearDownTestSuite() {
        delete service_;
        service_ = nullptr;
    }
    static FontService& Fonts() { return *service_; }

    // The height of 20 and the quality of 2 are arbitrary here, as the tests only ask which file a
    // face and style lead to.
    static std::string ResolvedName(const char* face, bool bold, bool italic) {
        return FileName(Fonts().ResolvedFile(Fonts().Open(face, bold, italic, 20, 2)));
    }

    static FontService* service_;
};

FontService* SystemFonts::service_ = nullptr;

// The rows cover the Windows names, a name in lower case, families asked for by their own name,
// and the fallback. The fallback keeps the requested style: an unknown face in bold italic gives
// the serif bold italic file, not the regular one.
TEST_F(SystemFonts, WindowsFacesResolveToTheLiberationFiles) {
    const struct {
        const char* face;
        bool bold;
        bool italic;
        const char* file;
    } cases[] = {
        {"Times New Roman", false, false, "LiberationSerif-Regular.ttf"},
        {"Times New Roman", true, true, "LiberationSerif-BoldItalic.ttf"},
        {"times new roman", false, true, "LiberationSerif-Italic.ttf"},
        {"Arial", false, false, "LiberationSans-Regular.ttf"},
        {"Arial", true, false, "LiberationSans-Bold.ttf"},
        {"Arial", true, true, "LiberationSans-BoldItalic.ttf"},
        {"Courier New", false, false, "LiberationMono-Regular.ttf"},
        {"Courier New", false, true, "LiberationMono-Italic.ttf"},
        {"Courier New", true, true, "LiberationMono-BoldItalic.ttf"},
        {"Liberation Sans", true, false, "LiberationSans-Bold.ttf"},
        {"DejaVu Sans", false, false, "DejaVuSans.ttf"},
        {"DejaVu Sans", true, false, "DejaVuSans-Bold.ttf"},
        // Unknown faces, the program's own faces before their fonts are registered, and empty names fall back
        // to the serif face.
        {"NoSuchFace", false, false, "LiberationSerif-Regular.ttf"},
        {"NoSuchFace", true, true, "LiberationSerif-BoldItalic.ttf"},
        {"QXCenturyNew", false, true, "LiberationSerif-Italic.ttf"},
        {"", false, false, "LiberationSerif-Regular.ttf"},
    };
    for (const auto& c : cases) {
        // The message adds the face and style, since the file name alone would not tell which row
        // failed.
        EXPECT_EQ(ResolvedName(c.face, c.bold, c.italic), c.file)
            << c.face << (c.bold ? " bold" : "") << (c.italic ? " italic" : "");
    }
}

// Opened at a pixel height equal to the units per em, the scale factor is 1. Nothing is rounded,
// and the service's results can be compared directly with numbers read from the file's bytes.
TEST_F(SystemFonts, AtTheEmSizeInUnitsTheMetricsAreTheFilesOwnNumbers) {
    const FontHandle serif = Fonts().Open("Times New Roman", false, false, 20, 2);
    const std::string path = Fonts().ResolvedFile(serif);
    const std::vector<unsigned char> file = ReadFile(path);
    ASSERT_GT(file.size(), 100u);
    const size_t head = TableOffset(file, "head");
    const size_t os2 = TableOffset(file, "OS/2");
    // These are fixed positions in the tables: units per em at 18 in head, and average width at 2,
    // Windows ascent at 74 and Windows descent at 76 in OS/2. The average width is a signed field,
    // hence the cast to int16_t.
    const int32_t unitsPerEm = static_cast<int32_t>(Be16(file, head + 18));
    const auto avgCharWidth = static_cast<int16_t>(Be16(file, os2 + 2));
    const int32_t winAscent = static_cast<int32_t>(Be16(file, os2 + 74));
    const int32_t winDescent = static_cast<int32_t>(Be16(file, os2 + 76));
    // The size given to mychar further down is written as 2048, so the test stops here if the font
    // has a different em.
    ASSERT_EQ(unitsPerEm, 2048);

    FontTextMetrics tm;
    ASSERT_TRUE(Fonts().TextMetrics(Fonts().Open("Times New Roman", false, false, unitsPerEm, 2), tm));
    EXPECT_EQ(tm.ascent, winAscent);
    EXPECT_EQ(tm.descent, winDescent);
    EXPECT_EQ(tm.height, winAscent + winDescent);
    EXPECT_EQ(tm.aveCharWidth, avgCharWidth);

    // The same through mychar on the reference service: 2048 pt at 100 % is a pixel height of 2048.
    ScopedReferenceFonts scope(MakeSystemFontService());
    mychar m;
    m.face = "Times New Roman";
    m.size = 2048.0f;
    m.code = 'M';
    ASSERT_TRUE(m.Measure(100.0f));
    EXPECT_EQ(m.ascent, winAscent);
    EXPECT_EQ(m.descent, winDescent);
    // The advance at this size equals the unscaled advance, because one font unit is one pixel.
    EXPECT_EQ(m.advance, AdvanceInFontUnits(path, U'M'));

    // A space gives the blank-glyph box.
    m.code = ' ';
    ASSERT_TRUE(m.Measure(100.0f));
    EXPECT_EQ(m.advance, AdvanceInFontUnits(path, U' '));
    EXPECT_EQ(m.bearing, 0);
    // The box of a space is the average width by the ascent, without the descent. That differs
    // from the box of an unmapped code, which has the full text height.
    EXPECT_EQ(m.bounds, myrect(0, 0, avgCharWidth, winAscent));
}

// At a height of 37 the outline falls between pixels, so the box and the outline agree only to
// within a pixel. The letters include one that goes below the baseline, one with an accent above
// the capital, and a dash that lies clear of the baseline.
TEST_F(SystemFonts, GlyphBoxesEncloseTheOutline) {
    const FontHandle font = Fonts().Open("Times New Roman", false, false, 37, 2);
    for (const char32_t ch : {U'O', U'g', U'f', U'\u00C5', U'\u2014'}) {
        FontGlyphMetrics gm;
        FontGlyphPath path;
        // The em dash is asked for by its code page 1252 byte, 0x97, instead of its Unicode value.
        // The other characters have the same number in both.
        ASSERT_TRUE(Fonts().GlyphMetrics(font, ch == U'\u2014' ? 0x97 : ch, false, gm));
        ASSERT_TRUE(Fonts().GlyphOutline(font, ch == U'\u2014' ? 0x97 : ch, false, path));
        ASSERT_FALSE(path.points.empty());
        // The limits start inverted, so the first point replaces all four of them.
        double xMin = 1e9, xMax = -1e9, yMin = 1e9, yMax = -1e9;
        for (const auto& p : path.points) {
            xMin = std::min(xMin, p.x);
            xMax = std::max(xMax, p.x);
            yMin = std::min(yMin, p.y);
            yMax = std::max(yMax, p.y);
        }
        // Control points may lie outside the curve, but on-curve extremes bound the box within a pixel.
        EXPECT_LE(gm.originX, xMin + 1.0) << static_cast<uint32_t>(ch);
        // The box size is unsigned. Without the cast, adding it to a negative originX would be
        // done in unsigned arithmetic and give a huge value.
        EXPECT_GE(gm.originX + static_cast<int32_t>(gm.blackBoxX), xMax - 1.0) << static_cast<uint32_t>(ch);
        EXPECT_GE(gm.originY, yMax - 1.0) << static_cast<uint32_t>(ch);
        // y grows upwards and originY is the top edge, so the bottom edge is found by subtracting
        // the box height.
        EXPECT_LE(gm.originY - static_cast<int32_t>(gm.blackBoxY), yMin + 1.0) << static_cast<uint32_t>(ch);
        EXPECT_GT(gm.cellIncX, 0);
    }
    // 'O' has two contours, each a MoveTo ... Close.
    FontGlyphPath o;
    ASSERT_TRUE(Fonts().GlyphOutline(font, 'O', false, o));
    EXPECT_EQ(std::count(o.ops.begin(), o.ops.end(), FontGlyphPath::Op::MoveTo), 2);
    EXPECT_EQ(std::count(o.ops.begin(), o.ops.end(), FontGlyphPath::Op::Close), 2);

    // A space has no contours; an unmapped code has no glyph at all.
    FontGlyphMetrics gm;
    FontGlyphPath path;
    ASSERT_TRUE(Fonts().GlyphMetrics(font, ' ', false, gm));
    EXPECT_EQ(gm.blackBoxX, 1u);
    EXPECT_EQ(gm.blackBoxY, 1u);
    EXPECT_EQ(gm.originX, 0);
    EXPECT_EQ(gm.originY, 0);
    // A blank glyph succeeds with an empty path, while a missing glyph returns false. A caller
    // needs the return value to tell them apart, as the path is empty in both cases.
    EXPECT_TRUE(Fonts().GlyphOutline(font, ' ', false, path));
    EXPECT_TRUE(path.ops.empty());
    const char32_t unmapped = testfonts::UnmappedCharacter();
    // The helper returns 0 when it finds no suitable character, and the checks below would then
    // test something else.
    ASSERT_NE(unmapped, 0u) << "every candidate character is mapped by an installed font";
    EXPECT_FALSE(Fonts().GlyphMetrics(font, unmapped, false, gm));  // neither Liberation nor any fallback has it
    EXPECT_FALSE(Fonts().GlyphMetrics(font, 0x81, false, gm));      // unassigned in code page 1252
    EXPECT_FALSE(Fonts().GlyphOutline(font, unmapped, false, path));
    EXPECT_TRUE(path.ops.empty());
}

// GlyphMetrics fails for such a code, yet Measure succeeds and uses a box of the average width by
// the text height. The expected numbers come from the same reference service, where 12 pt at 100 %
// corresponds to a height of 12.
TEST_F(SystemFonts, AnUnmappedCodeMeasuresAsTheAverageWidthBox) {
    ScopedReferenceFonts scope(MakeSystemFontService());
    const char32_t unmapped = testfonts::UnmappedCharacter();
    ASSERT_NE(unmapped, 0u) << "every candidate character is mapped by an installed font";
    mychar m;
    m.face = "Arial";
    m.size = 12.0f;
    m.code = unmapped;
    ASSERT_TRUE(m.Measure(100.0f));
    FontTextMetrics tm;
    ASSERT_TRUE(ReferenceFonts().TextMetrics(ReferenceFonts().Open("Arial", false, false, 12, 2), tm));
    EXPECT_EQ(m.advance, tm.aveCharWidth);
    EXPECT_EQ(m.bearing, 0);
    EXPECT_EQ(m.bounds, myrect(0, 0, tm.aveCharWidth, tm.height));
    // Measuring leaves the code as it was and puts no substitute character in its place.
    EXPECT_EQ(m.code, unmapped);

    // An unknown face still measures, because it is opened as the fallback serif face.
    m.face = "NoSuchFace";
    m.code = 'x';
    ASSERT_TRUE(m.Measure(100.0f));
    EXPECT_GT(m.advance, 0);
    EXPECT_GT(m.ascent, 0);
}

TEST_F(SystemFonts, TheSameNumbersAtEveryOpenAndScaleWithTheHeight) {
    FontGlyphMetrics a;
    FontGlyphMetrics b;
    ASSERT_TRUE(Fonts().GlyphMetrics(Fonts().Open("Arial", true, false, 400, 2), 'W', false, a));
    ASSERT_TRUE(Fonts().GlyphMetrics(Fonts().Open("Arial", true, false, 400, 3), 'W', false, b));
    EXPECT_EQ(a.cellIncX, b.cellIncX);  // quality changes no metric
    EXPECT_EQ(a.blackBoxX, b.blackBoxX);
    FontGlyphMetrics small;
    ASSERT_TRUE(Fonts().GlyphMetrics(Fonts().Open("Arial", true, false, 40, 2), 'W', false, small));
    // The advance at 40 pixels is rounded by up to half a pixel, which becomes 5 once it is
    // multiplied by ten.
    EXPECT_NEAR(small.cellIncX * 10, a.cellIncX, 5);
    // Quality has no effect on the metrics but is still kept with the handle, so the two qualities
    // can't share one.
    EXPECT_EQ(Fonts().Quality(Fonts().Open("Arial", true, false, 400, 3)), 3);
    // Opening with the same arguments again gives the same handle, so handles can be compared for
    // equality.
    EXPECT_EQ(Fonts().Open("Arial", true, false, 400, 3), Fonts().Open("Arial", true, false, 400, 3));
}

// Heights are clamped to the range 1 to 65535 when a font is opened, so zero, negative and huge
// requests all give a usable font.
TEST_F(SystemFonts, HugeAndTinyHeightsStayInRange) {
    FontTextMetrics tm;
    ASSERT_TRUE(Fonts().TextMetrics(Fonts().Open("Arial", false, false, 0, 2), tm));  // opened at 1 pixel
    EXPECT_GE(tm.ascent, 0);
    // At 1 pixel the ascent and the descent are each rounded to 0 or 1 on their own, so their sum
    // may reach 2.
    EXPECT_LE(tm.height, 2);
    ASSERT_TRUE(Fonts().TextMetrics(Fonts().Open("Arial", false, false, INT32_MAX, 2), tm));
    // The two limits allow an ascent of roughly 0.76 to 1.07 of the 65535 pixel em, which a height
    // that was not clamped would far exceed.
    EXPECT_GT(tm.ascent, 50000);  // opened at 65535 pixels
    EXPECT_LT(tm.ascent, 70000);
    FontGlyphMetrics gm;
    ASSERT_TRUE(Fonts().GlyphMetrics(Fonts().Open("Arial", false, false, INT32_MIN, 2), 'W', false, gm));
    EXPECT_GE(gm.blackBoxX, 1u);
}

}  // namespace

// A glyph's source names the file, face, glyph and made-up styles its outline comes from, without loading it: the
// Windows name and the family it stands for share their glyphs, other letters, files and styles do not, a
// character the face lacks is the fallback face's, and equal sources give equal outlines.
TEST_F(SystemFonts, GlyphSourcesTellOutlinesApartWithoutLoadingThem) {
    // Every source in this test is taken at the same height and quality, so differences come only
    // from the face, the style and the code.
    const auto source = [](const char* face, bool bold, bool italic, uint32_t code, FontGlyphSource& out) {
        return Fonts().GlyphSource(Fonts().Open(face, bold, italic, 1000, 2), code, false, out);
    };
    FontGlyphSource times;
    FontGlyphSource liberation;
    ASSERT_TRUE(source("Times New Roman", false, false, 'A', times));
    ASSERT_TRUE(source("Liberation Serif", false, false, 'A', liberation));
    EXPECT_EQ(times, liberation);
    struct stat info {};
    // The expected inode and size come from the file system for the resolved path, which ties the
    // source to the file on disk and not to the face name used to ask for it.
    ASSERT_EQ(::stat(Fonts().ResolvedFile(Fonts().Open("Times New Roman", false, false, 1000, 2)).c_str(), &info), 0);
    EXPECT_EQ(times.inode, static_cast<uint64_t>(info.st_ino));
    EXPECT_EQ(times.size, static_cast<uint64_t>(info.st_size));
    EXPECT_FALSE(times.syntheticBold || times.syntheticItalic);

    FontGlyphSource other;
    ASSERT_TRUE(source("Times New Roman", false, false, 'B', other));
    // Two letters of one face differ in the glyph alone, as the next check of the inode shows.
    EXPECT_NE(other, times);
    EXPECT_EQ(other.inode, times.inode);
    ASSERT_TRUE(source("Times New Roman", true, false, 'A', other));
    EXPECT_NE(other.inode, times.inode) << "the bold file";
    ASSERT_TRUE(source("Arial", false, false, 'A', other));
    EXPECT_NE(other.inode, times.inode);

    // Made-up styles: a family with one file makes its bold and italic up, from the same glyph of the same file.
    FontGlyphSource plain;
    FontGlyphSource madeUp;
    ASSERT_TRUE(source("IPAMincho", false, false, 'A', plain));
    ASSERT_TRUE(source("IPAMincho", true, true, 'A', madeUp));
    EXPECT_EQ(madeUp.inode, plain.inode);
    EXPECT_EQ(madeUp.glyph, plain.glyph);
    EXPECT_TRUE(madeUp.syntheticBold && madeUp.syntheticItalic);

    // A kanji is not in the serif face: its source is the face the outline comes from.
    FontGlyphSource kanji;
    ASSERT_TRUE(source("Times New Roman", false, false, 0x6F22, kanji));
    // The face has no glyph for this character, so the source must name the fallback file. Naming
    // the requested face's file would give two different outlines the same identity.
    EXPECT_NE(kanji.inode, times.inode);
    FontGlyphPath fromTimes;
    FontGlyphPath fromMincho;
    ASSERT_TRUE(Fonts().GlyphOutline(Fonts().Open("Times New Roman", false, false, 1000, 2), 0x6F22, false, fromTimes));
    FontGlyphSource direct;
    // Which face serves as the fallback depends on the installed fonts. The outlines are compared
    // only if the fallback turns out to be this same glyph of IPAMincho.
    if (source("IPAMincho", false, false, 0x6F22, direct) && direct == kanji) {
        ASSERT_TRUE(Fonts().GlyphOutline(Fonts().Open("IPAMincho", false, false, 1000, 2), 0x6F22, false, fromMincho));
        EXPECT_EQ(fromTimes.ops, fromMincho.ops);
        EXPECT_EQ(fromTimes.points.size(), fromMincho.points.size());
    }
    // A code no installed face maps: the face's own file, no glyph, and no outline.
    ASSERT_TRUE(source("Times New Roman", false, false, 0x10FFFD, other));
    // GlyphSource succeeds even here, with glyph 0, so its success does not promise an outline.
    // Only GlyphOutline reports that there is none.
    EXPECT_EQ(other.inode, times.inode);
    EXPECT_EQ(other.glyph, 0u);
    EXPECT_FALSE(Fonts().GlyphOutline(Fonts().Open("Times New Roman", false, false, 1000, 2), 0x10FFFD, false,
                                      fromTimes));
}
}  // namespace QX_TEST_FILE
