// The font service: the program's text measuring and glyph outlines, in place of a display device context.
//
// Every number here has the meaning the layout rules were written against (the classic Windows text and glyph
// metrics), computed from the font files' own tables so that the results are the same on every machine:
//
//  - A font is opened at a pixel height h that is its em height (what a negative LOGFONT height asks for).
//  - ascent and descent are the OS/2 usWinAscent and usWinDescent scaled by h / units per em and rounded; height is
//    ascent + descent; internal leading is height - h; the average character width comes from xAvgCharWidth.
//    External leading is max(0, hhea lineGap - ((winAscent + winDescent) - (hhea ascender - hhea descender))),
//    scaled. A font without an OS/2 table (or with zero Windows ascent and descent) uses the hhea ascender,
//    descender and line gap instead.
//  - Glyph metrics come from the unhinted outline: the black box is the outline's exact bounds scaled to pixels,
//    floored (left, bottom) and ceiled (right, top); the origin is (left, top) with y growing upwards; the cell
//    increment is the rounded advance. A glyph without contours (a space) reports a 1 x 1 box at origin (0, 0).
//    A code the face does not map is a failure, never the .notdef box.
//  - Bold and italic use the family's real faces when they exist; otherwise bold is synthesised by emboldening the
//    outline by em / 24 (the advance grows by as much) and italic by a shear of 0.2.
//
// Character codes are the program's codes, mapped to characters by CodeToCharacter (code_mapping.h); the service
// applies that one mapping for measuring and outlines alike.
//
// The service is single-threaded: handles, caches and the installed-font lists are owned by one service object.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

// An opened font: a face resolved for a style at one pixel height. Opening never fails; a handle whose face could
// not be found anywhere answers every query with failure.
struct FontHandle {
    uint32_t id = 0;
    friend bool operator==(FontHandle a, FontHandle b) { return a.id == b.id; }
};

struct FontTextMetrics {
    int32_t ascent = 0;
    int32_t descent = 0;
    int32_t height = 0;            // ascent + descent
    int32_t internalLeading = 0;   // height - em height (never negative)
    int32_t externalLeading = 0;
    int32_t aveCharWidth = 0;
};

struct FontGlyphMetrics {
    uint32_t blackBoxX = 0;   // width of the black box in pixels, at least 1
    uint32_t blackBoxY = 0;   // height of the black box in pixels, at least 1
    int32_t originX = 0;      // left edge of the black box, relative to the pen position
    int32_t originY = 0;      // top edge of the black box above the baseline (y grows upwards)
    int32_t cellIncX = 0;     // horizontal advance
    int32_t cellIncY = 0;     // always 0 for horizontal text
};

// A glyph outline in pixels, y up, relative to the pen position on the baseline. Each contour starts with a MoveTo
// and is closed.
struct FontGlyphPath {
    enum class Op : uint8_t { MoveTo, LineTo, QuadTo, CubicTo, Close };
    struct Point {
        double x = 0;
        double y = 0;
    };
    std::vector<Op> ops;
    std::vector<Point> points;  // MoveTo/LineTo take 1 point, QuadTo 2, CubicTo 3, Close none

    void Clear() {
        ops.clear();
        points.clear();
    }
};

// Where a glyph's outline comes from, known without loading it: the font file as the file system identified it when
// the service opened it (device, inode, size, times of the last modification and change), the face in that file,
// the glyph (0: none, the code is not mapped) and the styles the service makes up for a face that lacks them. Glyphs
// of equal sources have equal outlines at equal pixel heights, whatever face name, service or font registration led
// to them.
struct FontGlyphSource {
    uint64_t device = 0;
    uint64_t inode = 0;
    uint64_t size = 0;
    int64_t modified = 0;  // nanoseconds since the epoch
    int64_t changed = 0;
    int32_t faceIndex = 0;
    uint32_t glyph = 0;
    bool syntheticBold = false;
    bool syntheticItalic = false;
    bool operator==(const FontGlyphSource&) const = default;
};

// Font metrics in font units, as the face's tables hold them. The real and the fake service both feed these
// through the same scaling code below.
struct FontFaceUnits {
    uint16_t unitsPerEm = 1000;
    bool hasOs2 = true;
    int32_t winAscent = 0;
    int32_t winDescent = 0;
    int32_t avgCharWidth = 0;
    int32_t hheaAscender = 0;
    int32_t hheaDescender = 0;  // negative below the baseline, as stored in the hhea table
    int32_t hheaLineGap = 0;
};

// One glyph in font units (fractions appear after synthetic emboldening or shearing).
struct FontGlyphUnits {
    double advance = 0;
    bool hasContours = false;
    double xMin = 0;
    double yMin = 0;
    double xMax = 0;
    double yMax = 0;
};

// Pixel heights the services accept.
inline constexpr int32_t kMinFontPixelHeight = 1;
inline constexpr int32_t kMaxFontPixelHeight = 65535;

FontTextMetrics ScaleTextMetrics(const FontFaceUnits& units, int32_t pixelHeight);
FontGlyphMetrics ScaleGlyphMetrics(const FontGlyphUnits& glyph, uint16_t unitsPerEm, int32_t pixelHeight);

// The file format of an installed family, as the font lists tell the kinds apart.
enum class FontFamilyFormat : uint8_t {
    kTrueType,     // TrueType outlines
    kOpenTypeCff,  // OpenType with CFF outlines
    kType1,        // PostScript Type 1 and other outline formats
    kBitmap,       // bitmap only
};
struct FontFamilyEntry {
    std::string name;  // code page 1252 bytes
    FontFamilyFormat format;
};

class FontService {
public:
    virtual ~FontService() = default;

    // Opens `face` (bytes in code page 1252 or, when no family has that name, in the double-byte code page; at
    // most 31 significant bytes, as a LOGFONT holds it) at the pixel
    // em height (clamped to 1..65535). `quality` is the LOGFONT quality (2 proof, 3 non-antialiased); it does not
    // change any metric, only how the glyphs are drawn.
    virtual FontHandle Open(std::string_view face, bool bold, bool italic, int32_t pixelHeight, uint8_t quality) = 0;

    // False, leaving `out` untouched, when the handle has no usable face.
    virtual bool TextMetrics(FontHandle font, FontTextMetrics& out) = 0;

    // False, leaving `out` untouched, when the face does not map the code or has no usable face.
    virtual bool GlyphMetrics(FontHandle font, uint32_t code, bool doubleByte, FontGlyphMetrics& out) = 0;

    // The glyph's contours; false (and `out` empty) when the code is not mapped. A blank glyph gives true and no
    // contours.
    virtual bool GlyphOutline(FontHandle font, uint32_t code, bool doubleByte, FontGlyphPath& out) = 0;

    // The source of the outline GlyphOutline gives for the code, glyph 0 when no face maps it (GlyphOutline then
    // fails); false when the service cannot tell (a service without font files), and then nothing may be assumed
    // about the outline.
    virtual bool GlyphSource(FontHandle font, uint32_t code, bool doubleByte, FontGlyphSource& out) {
        (void)font;
        (void)code;
        (void)doubleByte;
        (void)out;
        return false;
    }

    // The font file the handle resolved to (empty when none), for tests and diagnostics.
    virtual std::string ResolvedFile(FontHandle font) = 0;

    // The quality the handle was opened with.
    virtual uint8_t Quality(FontHandle font) = 0;

    // Adds the fonts of a folder to those the service sees (the program's own fonts at start), for the service's
    // life: whatever becomes of fontconfig's application fonts later, its faces stay found. False when the folder
    // cannot be added.
    virtual bool RegisterFontFolder(const std::string& path) = 0;

    // Collects the installed font family names once (call it at start, after the program's own folder is
    // registered). Fonts installed later are not seen until it is called again.
    bool CollectInstalledFonts();

    // True when the face name is among the collected families or was found before. Names are compared byte for
    // byte, case included. Collects the families first when that has not been done.
    bool IsFontInstalled(std::string_view face);

    const std::vector<std::string>& InstalledFontList() const { return installed_; }

    // Every installed family once, with its format, in enumeration order. A family with files of several formats
    // counts as its best one (TrueType or CFF, then other outlines, then bitmaps). Names that code page 1252
    // cannot carry are left out: faces are written into documents as those bytes. Read afresh on every call.
    std::vector<FontFamilyEntry> FamilyFormats();
    const std::vector<std::string>& FoundFontList() const { return found_; }

protected:
    // The family names of the outline fonts, every name a font carries, in enumeration order, as code page 1252
    // bytes (or, for a name that code page cannot carry, as bytes of the double-byte code page). False when nothing
    // can be enumerated.
    virtual bool ListFamilies(std::vector<std::string>& out) = 0;
    // Every family a font file carries with that file's format, repeats included, names as code page 1252 bytes
    // (names that code page cannot carry left out).
    virtual bool ListFamilyFormats(std::vector<FontFamilyEntry>& out) = 0;

private:
    bool collected_ = false;
    std::vector<std::string> installed_;
    std::unordered_set<std::string> installedSet_;
    std::vector<std::string> found_;
};

// The face names the program asks for by their Windows names and the families that answer them.
struct FontSubstitute {
    const char* asked;
    const char* family;
};
inline constexpr FontSubstitute kFontSubstitutes[] = {
    {"Times New Roman", "Liberation Serif"},
    {"Arial", "Liberation Sans"},
    {"Courier New", "Liberation Mono"},
};

// The family that answers `face` (ASCII case ignored, as the font mapper does), or `face` itself.
std::string_view SubstituteFontFamily(std::string_view face);

// The real service: FreeType and fontconfig.
std::unique_ptr<FontService> MakeSystemFontService();

// The reference service all measuring goes through. It is owned by the platform object and made on first use;
// tests swap in a fake with ReplaceReferenceFonts (or ScopedReferenceFonts in fake_font_service.h).
FontService& ReferenceFonts();
std::unique_ptr<FontService> ReplaceReferenceFonts(std::unique_ptr<FontService> service);

// The reference service's folder registration and installed-font check.
bool RegisterFontFolder(const std::string& path);
bool CollectInstalledFonts();
bool IsFontInstalled(std::string_view face);
