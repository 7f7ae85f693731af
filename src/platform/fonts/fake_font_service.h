// A table-driven font service for unit tests: exact, machine-independent numbers.
//
// Faces are given in font units (as a font file's tables hold them) and go through the same scaling and rounding
// code as the real service. Glyphs are keyed by character, so the code-to-character mapping is exercised too.
// Every Open is logged.
#pragma once

#include "platform/fonts/font_service.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

struct FakeGlyph {
    int32_t advance = 0;
    int32_t xMin = 0;
    int32_t yMin = 0;
    int32_t xMax = 0;
    int32_t yMax = 0;
    bool hasContours = true;
};

struct FakeFace {
    std::string family;  // code page 1252 bytes
    bool bold = false;
    bool italic = false;
    FontFaceUnits units;
    bool textMetricsReadable = true;
    std::map<char32_t, FakeGlyph> glyphs;

    // A ready-made face with units per em 1000, win ascent 800, win descent 200, average width 500, and glyphs
    // for every character of code page 1252 plus Greek and a few math characters, each of a width and height
    // computed from its character so that neighbouring characters differ. The space (and U+00A0) has no contours.
    static FakeFace Standard(std::string family, bool bold = false, bool italic = false);
};

class FakeFontService final : public FontService {
public:
    struct OpenRecord {
        std::string face;
        bool bold = false;
        bool italic = false;
        int32_t pixelHeight = 0;
        uint8_t quality = 0;
    };

    FakeFontService() = default;

    // Adds a face; its family joins the installed families in the order faces are added.
    void AddFace(FakeFace face);
    // A family listed with a format of its own (no faces: it is only listed). Families of added faces list as
    // TrueType.
    void AddFamily(std::string family, FontFamilyFormat format) { families_.push_back({std::move(family), format}); }
    // The family an unknown face falls back to (default: the first face added).
    void SetFallbackFamily(std::string family) { fallback_ = std::move(family); }

    const std::vector<OpenRecord>& OpenLog() const { return log_; }
    void ClearLog() { log_.clear(); }

    FontHandle Open(std::string_view face, bool bold, bool italic, int32_t pixelHeight, uint8_t quality) override;
    bool TextMetrics(FontHandle font, FontTextMetrics& out) override;
    bool GlyphMetrics(FontHandle font, uint32_t code, bool doubleByte, FontGlyphMetrics& out) override;
    bool GlyphOutline(FontHandle font, uint32_t code, bool doubleByte, FontGlyphPath& out) override;
    std::string ResolvedFile(FontHandle font) override;
    uint8_t Quality(FontHandle font) override;
    bool RegisterFontFolder(const std::string& path) override;

    const std::vector<std::string>& RegisteredFolders() const { return folders_; }

protected:
    bool ListFamilies(std::vector<std::string>& out) override;
    bool ListFamilyFormats(std::vector<FontFamilyEntry>& out) override;

private:
    struct Instance {
        int face = -1;
        int32_t pixelHeight = 1;
        uint8_t quality = 0;
    };
    const Instance* Find(FontHandle font) const;
    int ResolveFace(std::string_view face, bool bold, bool italic) const;
    const FakeGlyph* FindGlyph(const Instance& inst, uint32_t code, bool doubleByte) const;

    std::vector<FakeFace> faces_;
    std::vector<FontFamilyEntry> families_;
    std::string fallback_;
    std::vector<Instance> instances_;
    std::vector<OpenRecord> log_;
    std::vector<std::string> folders_;
};

// Puts a service in place of the reference service for a scope and restores the previous one after.
class ScopedReferenceFonts {
public:
    explicit ScopedReferenceFonts(std::unique_ptr<FontService> service);
    ~ScopedReferenceFonts();
    ScopedReferenceFonts(const ScopedReferenceFonts&) = delete;
    ScopedReferenceFonts& operator=(const ScopedReferenceFonts&) = delete;

    FontService& service() { return *current_; }

private:
    FontService* current_;
    std::unique_ptr<FontService> previous_;
};
