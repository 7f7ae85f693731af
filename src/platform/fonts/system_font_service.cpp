// The font service over FreeType (metrics and outlines) and fontconfig (finding faces).
//
// Everything is measured in font units from the unhinted outlines and scaled by the shared code of
// font_service.cpp, so the numbers do not depend on the FreeType build's hinting or on the machine.
#include "platform/fonts/font_service.h"

#include "platform/codepage.h"
#include "platform/fonts/code_mapping.h"

#include <fontconfig/fontconfig.h>
#include <sys/stat.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_BBOX_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

// Outlines are worked on in 1/64 font units, so that emboldening and shearing keep their fractions.
constexpr double kSub = 64.0;
constexpr double kItalicShear = 0.2;

struct FileFace {
    std::string path;
    int index = 0;
    bool identified = false;  // `file` holds the file's identity when it was opened (glyph and styles left 0)
    FontGlyphSource file;
    FT_Face face = nullptr;
    FontFaceUnits units;
    bool symbolCmap = false;  // only a symbol (3,0) cmap: byte codes live at 0xF000 + byte
};

struct StyledFace {
    int file = -1;  // index into files_, -1 when nothing could be found
    bool synthBold = false;
    bool synthItalic = false;
    // glyph index -> font-unit metrics; a missing outline is recorded as hasContours = false
    std::unordered_map<uint32_t, FontGlyphUnits> glyphs;
};

struct CachedGlyph {
    bool ok = false;
    FontGlyphMetrics metrics;
};

struct Instance {
    int styled = -1;
    int32_t pixelHeight = 1;
    uint8_t quality = 0;
    bool metricsOk = false;
    FontTextMetrics metrics;
    // (code, double-byte) -> scaled metrics
    std::unordered_map<uint32_t, CachedGlyph> glyphs;
};

// Ranks a font of a family against the asked style: lower is better.
int StyleDistance(int weight, int slant, int width, bool bold, bool italic) {
    const int wantWeight = bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR;
    const bool isItalic = slant != FC_SLANT_ROMAN;
    int score = std::abs(weight - wantWeight);
    if (isItalic != italic) {
        score += 100000;
    }
    score += std::abs(width - FC_WIDTH_NORMAL) * 4;
    return score;
}

// The fonts one look-up searches: fontconfig's system and application fonts, and the fonts of the folders
// registered with the service, which it keeps itself (see RegisterFontFolder). Holds the configuration for the
// look-up's length.
class SearchedFonts {
public:
    explicit SearchedFonts(FcFontSet* own) {
        FcInitBringUptoDate();  // fonts installed meanwhile, as fontconfig's own look-ups see them
        config_ = FcConfigReference(nullptr);
        if (config_ != nullptr) {
            for (const FcSetName name : {FcSetSystem, FcSetApplication}) {
                if (FcFontSet* set = FcConfigGetFonts(config_, name); set != nullptr) {
                    sets_[count_++] = set;
                }
            }
        }
        if (own != nullptr && own->nfont > 0) {
            sets_[count_++] = own;
        }
    }
    ~SearchedFonts() {
        if (config_ != nullptr) {
            FcConfigDestroy(config_);
        }
    }
    SearchedFonts(const SearchedFonts&) = delete;
    SearchedFonts& operator=(const SearchedFonts&) = delete;

    FcConfig* Config() const { return config_; }
    FcFontSet** Sets() { return sets_; }
    int Count() const { return count_; }

private:
    FcConfig* config_ = nullptr;
    FcFontSet* sets_[3] = {};
    int count_ = 0;
};

class SystemFontService final : public FontService {
public:
    SystemFontService() {
        if (FT_Init_FreeType(&library_) != 0) {
            library_ = nullptr;
        }
        fcOk_ = FcInit() == FcTrue;
        folderFonts_ = fcOk_ ? FcFontSetCreate() : nullptr;
    }

    ~SystemFontService() override {
        if (folderFonts_ != nullptr) {
            FcFontSetDestroy(folderFonts_);
        }
        for (FileFace& f : files_) {
            if (f.face != nullptr) {
                FT_Done_Face(f.face);
            }
        }
        if (library_ != nullptr) {
            FT_Done_FreeType(library_);
        }
    }

    FontHandle Open(std::string_view face, bool bold, bool italic, int32_t pixelHeight, uint8_t quality) override {
        const size_t nul = face.find('\0');
        if (nul != std::string_view::npos) {
            face = face.substr(0, nul);
        }
        const int32_t h = std::clamp(pixelHeight, kMinFontPixelHeight, kMaxFontPixelHeight);
        openKey_.assign(face);
        openKey_.push_back('\0');
        openKey_.push_back(static_cast<char>((bold ? 1 : 0) | (italic ? 2 : 0)));
        openKey_.push_back(static_cast<char>(quality));
        openKey_.append(reinterpret_cast<const char*>(&h), sizeof h);
        // A layout opens the same font for node after node: the last one answers without hashing the key.
        if (lastOpened_.id != 0 && openKey_ == lastOpenKey_) {
            return lastOpened_;
        }
        auto it = opened_.find(openKey_);
        if (it != opened_.end()) {
            lastOpenKey_ = openKey_;
            lastOpened_ = it->second;
            return it->second;
        }
        auto inst = std::make_unique<Instance>();
        inst->styled = Resolve(face, bold, italic);
        inst->pixelHeight = h;
        inst->quality = quality;
        const StyledFace& sf = styled_[static_cast<size_t>(inst->styled)];
        if (sf.file >= 0) {
            inst->metricsOk = true;
            inst->metrics = ScaleTextMetrics(files_[static_cast<size_t>(sf.file)].units, h);
        }
        instances_.push_back(std::move(inst));
        const FontHandle handle{static_cast<uint32_t>(instances_.size())};
        opened_.emplace(openKey_, handle);
        lastOpenKey_ = openKey_;
        lastOpened_ = handle;
        return handle;
    }

    bool TextMetrics(FontHandle font, FontTextMetrics& out) override {
        Instance* inst = Find(font);
        if (inst == nullptr || !inst->metricsOk) {
            return false;
        }
        out = inst->metrics;
        return true;
    }

    bool GlyphMetrics(FontHandle font, uint32_t code, bool doubleByte, FontGlyphMetrics& out) override {
        Instance* inst = Find(font);
        if (inst == nullptr || !inst->metricsOk) {
            return false;
        }
        const uint32_t key = (code & 0x7FFFFFFFu) | (doubleByte ? 0x80000000u : 0u);
        auto it = inst->glyphs.find(key);
        if (it == inst->glyphs.end()) {
            CachedGlyph c;
            StyledFace& sf = styled_[static_cast<size_t>(inst->styled)];
            const FileFace& ff = files_[static_cast<size_t>(sf.file)];
            FontGlyphUnits units;
            uint32_t gi = GlyphIndex(ff, code, doubleByte);
            if (gi != 0 && GlyphUnits(sf, gi, units)) {
                c.ok = true;
                c.metrics = ScaleGlyphMetrics(units, ff.units.unitsPerEm, inst->pixelHeight);
            } else if (const int fallback = FallbackFace(inst->styled, code, doubleByte, gi); fallback >= 0) {
                // A character the face lacks comes from a system font that has it, at the same pixel height.
                StyledFace& other = styled_[static_cast<size_t>(fallback)];
                if (GlyphUnits(other, gi, units)) {
                    c.ok = true;
                    c.metrics = ScaleGlyphMetrics(units, files_[static_cast<size_t>(other.file)].units.unitsPerEm,
                                                  inst->pixelHeight);
                }
            }
            it = inst->glyphs.emplace(key, c).first;
        }
        if (!it->second.ok) {
            return false;
        }
        out = it->second.metrics;
        return true;
    }

    bool GlyphOutline(FontHandle font, uint32_t code, bool doubleByte, FontGlyphPath& out) override {
        out.Clear();
        Instance* inst = Find(font);
        if (inst == nullptr || !inst->metricsOk) {
            return false;
        }
        uint32_t gi = 0;
        const int styled = GlyphFace(*inst, code, doubleByte, gi);
        if (styled < 0) {
            return false;
        }
        const StyledFace& sf = styled_[static_cast<size_t>(styled)];
        const FileFace& ff = files_[static_cast<size_t>(sf.file)];
        if (!LoadOutline(sf, gi)) {
            return false;
        }
        const double scale = static_cast<double>(inst->pixelHeight) /
                             (static_cast<double>(ff.units.unitsPerEm == 0 ? 1000 : ff.units.unitsPerEm) * kSub);
        struct Ctx {
            FontGlyphPath* path;
            double scale;
            bool open;
        } ctx{&out, scale, false};
        FT_Outline_Funcs funcs{};
        funcs.move_to = [](const FT_Vector* to, void* user) -> int {
            auto* c = static_cast<Ctx*>(user);
            if (c->open) {
                c->path->ops.push_back(FontGlyphPath::Op::Close);
            }
            c->path->ops.push_back(FontGlyphPath::Op::MoveTo);
            c->path->points.push_back({static_cast<double>(to->x) * c->scale, static_cast<double>(to->y) * c->scale});
            c->open = true;
            return 0;
        };
        funcs.line_to = [](const FT_Vector* to, void* user) -> int {
            auto* c = static_cast<Ctx*>(user);
            c->path->ops.push_back(FontGlyphPath::Op::LineTo);
            c->path->points.push_back({static_cast<double>(to->x) * c->scale, static_cast<double>(to->y) * c->scale});
            return 0;
        };
        funcs.conic_to = [](const FT_Vector* control, const FT_Vector* to, void* user) -> int {
            auto* c = static_cast<Ctx*>(user);
            c->path->ops.push_back(FontGlyphPath::Op::QuadTo);
            for (const FT_Vector* v : {control, to}) {
                c->path->points.push_back({static_cast<double>(v->x) * c->scale, static_cast<double>(v->y) * c->scale});
            }
            return 0;
        };
        funcs.cubic_to = [](const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) -> int {
            auto* c = static_cast<Ctx*>(user);
            c->path->ops.push_back(FontGlyphPath::Op::CubicTo);
            for (const FT_Vector* v : {c1, c2, to}) {
                c->path->points.push_back({static_cast<double>(v->x) * c->scale, static_cast<double>(v->y) * c->scale});
            }
            return 0;
        };
        if (FT_Outline_Decompose(&ff.face->glyph->outline, &funcs, &ctx) != 0) {
            out.Clear();
            return false;
        }
        if (ctx.open) {
            out.ops.push_back(FontGlyphPath::Op::Close);
        }
        return true;
    }

    bool GlyphSource(FontHandle font, uint32_t code, bool doubleByte, FontGlyphSource& out) override {
        Instance* inst = Find(font);
        if (inst == nullptr || !inst->metricsOk) {
            return false;
        }
        // The face GlyphOutline takes the glyph from; the handle's face with glyph 0 (no outline) when none has it.
        uint32_t gi = 0;
        int styled = GlyphFace(*inst, code, doubleByte, gi);
        if (styled < 0) {
            styled = inst->styled;
            gi = 0;
        }
        const StyledFace& sf = styled_[static_cast<size_t>(styled)];
        const FileFace& ff = files_[static_cast<size_t>(sf.file)];
        if (!ff.identified) {
            return false;
        }
        out = ff.file;
        out.glyph = gi;
        out.syntheticBold = sf.synthBold;
        out.syntheticItalic = sf.synthItalic;
        return true;
    }

    std::string ResolvedFile(FontHandle font) override {
        Instance* inst = Find(font);
        if (inst == nullptr) {
            return {};
        }
        const StyledFace& sf = styled_[static_cast<size_t>(inst->styled)];
        return sf.file >= 0 ? files_[static_cast<size_t>(sf.file)].path : std::string();
    }

    uint8_t Quality(FontHandle font) override {
        Instance* inst = Find(font);
        return inst != nullptr ? inst->quality : 0;
    }

    bool RegisterFontFolder(const std::string& path) override {
        if (!fcOk_ || path.empty()) {
            return false;
        }
        if (FcConfigAppFontAddDir(nullptr, reinterpret_cast<const FcChar8*>(path.c_str())) != FcTrue) {
            return false;
        }
        // The folder's fonts are kept by the service too: fontconfig's application fonts do not last. The
        // toolkit clears them all whenever it removes a font of its own (the face copies a print adds), and a new
        // configuration (fonts installed while the program runs) starts without them. A face asked for after
        // that would resolve to another family: a symbol face's codes drawn as that family's letters.
        KeepFolderFonts(path, 0);
        // Faces asked for before may resolve differently now; handles already given out stay as they are.
        resolved_.clear();
        opened_.clear();
        lastOpened_ = FontHandle{};
        fallbacks_.clear();
        return true;
    }

protected:
    bool ListFamilies(std::vector<std::string>& out) override {
        if (!fcOk_) {
            return false;
        }
        FcPattern* pat = FcPatternCreate();
        FcPatternAddBool(pat, FC_OUTLINE, FcTrue);
        FcObjectSet* os = FcObjectSetBuild(FC_FAMILY, nullptr);
        SearchedFonts searched(folderFonts_);
        FcFontSet* fs = FcFontSetList(searched.Config(), searched.Sets(), searched.Count(), pat, os);
        FcObjectSetDestroy(os);
        FcPatternDestroy(pat);
        if (fs == nullptr) {
            return false;
        }
        std::string name;
        for (int i = 0; i < fs->nfont; ++i) {
            FcChar8* family = nullptr;
            for (int n = 0; FcPatternGetString(fs->fonts[i], FC_FAMILY, n, &family) == FcResultMatch; ++n) {
                // Documents name faces in code page 1252 or, for East Asian faces, in the double-byte code page;
                // a name neither can carry can never be asked for.
                const char* utf8 = reinterpret_cast<const char*>(family);
                bool allMapped = false;
                name = Utf8ToCp1252Text(utf8, &allMapped);
                if (!allMapped) {
                    name = Utf8ToDoubleByteText(utf8, &allMapped);
                }
                if (allMapped) {
                    out.push_back(name);
                }
            }
        }
        FcFontSetDestroy(fs);
        return true;
    }

    bool ListFamilyFormats(std::vector<FontFamilyEntry>& out) override {
        if (!fcOk_) {
            return false;
        }
        FcPattern* pat = FcPatternCreate();
        FcObjectSet* os = FcObjectSetBuild(FC_FAMILY, FC_FONTFORMAT, FC_OUTLINE, nullptr);
        SearchedFonts searched(folderFonts_);
        FcFontSet* fs = FcFontSetList(searched.Config(), searched.Sets(), searched.Count(), pat, os);
        FcObjectSetDestroy(os);
        FcPatternDestroy(pat);
        if (fs == nullptr) {
            return false;
        }
        for (int i = 0; i < fs->nfont; ++i) {
            FcBool outline = FcFalse;
            FcPatternGetBool(fs->fonts[i], FC_OUTLINE, 0, &outline);
            FcChar8* format = nullptr;
            const std::string kind = FcPatternGetString(fs->fonts[i], FC_FONTFORMAT, 0, &format) == FcResultMatch
                                         ? reinterpret_cast<const char*>(format)
                                         : "";
            FontFamilyFormat f = FontFamilyFormat::kType1;
            if (!outline) {
                f = FontFamilyFormat::kBitmap;
            } else if (kind == "TrueType") {
                f = FontFamilyFormat::kTrueType;
            } else if (kind == "CFF") {
                f = FontFamilyFormat::kOpenTypeCff;
            }
            FcChar8* family = nullptr;
            for (int n = 0; FcPatternGetString(fs->fonts[i], FC_FAMILY, n, &family) == FcResultMatch; ++n) {
                bool allMapped = false;
                std::string name = Utf8ToCp1252Text(reinterpret_cast<const char*>(family), &allMapped);
                if (allMapped) {
                    out.push_back({std::move(name), f});
                }
            }
        }
        FcFontSetDestroy(fs);
        return true;
    }

private:
    Instance* Find(FontHandle font) {
        if (font.id == 0 || font.id > instances_.size()) {
            return nullptr;
        }
        return instances_[font.id - 1].get();
    }

    // (face, bold, italic) -> index into styled_.
    int Resolve(std::string_view face, bool bold, bool italic) {
        std::string key(face);
        key.push_back('\0');
        key.push_back(static_cast<char>((bold ? 1 : 0) | (italic ? 2 : 0)));
        auto it = resolved_.find(key);
        if (it != resolved_.end()) {
            return it->second;
        }
        StyledFace sf;
        // Face names are code page 1252 bytes; a name written in the double-byte code page (an East Asian face)
        // is tried that way too.
        const bool highBytes = std::any_of(face.begin(), face.end(), [](char c) { return (c & 0x80) != 0; });
        if (!FindInFamily(Cp1252TextToUtf8(SubstituteFontFamily(face)), bold, italic, sf) &&
            !(highBytes && FindInFamily(DoubleByteTextToUtf8(face), bold, italic, sf)) &&
            !FindInFamily("Liberation Serif", bold, italic, sf)) {
            MatchSerif(bold, italic, sf);
        }
        // Reuse an equal styled face so glyph caches are shared between names that resolve alike.
        for (size_t i = 0; i < styled_.size(); ++i) {
            const StyledFace& o = styled_[i];
            if (o.file == sf.file && o.synthBold == sf.synthBold && o.synthItalic == sf.synthItalic) {
                resolved_.emplace(std::move(key), static_cast<int>(i));
                return static_cast<int>(i);
            }
        }
        styled_.push_back(std::move(sf));
        const int index = static_cast<int>(styled_.size() - 1);
        resolved_.emplace(std::move(key), index);
        return index;
    }

    bool FindInFamily(const std::string& family, bool bold, bool italic, StyledFace& out) {
        if (!fcOk_ || family.empty()) {
            return false;
        }
        FcPattern* pat = FcPatternCreate();
        FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        FcPatternAddBool(pat, FC_OUTLINE, FcTrue);
        FcObjectSet* os = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_WEIGHT, FC_SLANT, FC_WIDTH, nullptr);
        SearchedFonts searched(folderFonts_);
        FcFontSet* fs = FcFontSetList(searched.Config(), searched.Sets(), searched.Count(), pat, os);
        FcObjectSetDestroy(os);
        FcPatternDestroy(pat);
        if (fs == nullptr) {
            return false;
        }
        struct Candidate {
            int score;
            std::string path;
            int index;
            int weight;
            int slant;
        };
        std::vector<Candidate> candidates;
        for (int i = 0; i < fs->nfont; ++i) {
            FcChar8* file = nullptr;
            if (FcPatternGetString(fs->fonts[i], FC_FILE, 0, &file) != FcResultMatch) {
                continue;
            }
            int index = 0;
            int weight = FC_WEIGHT_REGULAR;
            int slant = FC_SLANT_ROMAN;
            int width = FC_WIDTH_NORMAL;
            FcPatternGetInteger(fs->fonts[i], FC_INDEX, 0, &index);
            FcPatternGetInteger(fs->fonts[i], FC_WEIGHT, 0, &weight);
            FcPatternGetInteger(fs->fonts[i], FC_SLANT, 0, &slant);
            FcPatternGetInteger(fs->fonts[i], FC_WIDTH, 0, &width);
            candidates.push_back(Candidate{StyleDistance(weight, slant, width, bold, italic),
                                           reinterpret_cast<const char*>(file), index, weight, slant});
        }
        FcFontSetDestroy(fs);
        // Best style first; ties go to the smaller path, so the choice does not depend on the enumeration order.
        std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
            if (a.score != b.score) return a.score < b.score;
            if (a.path != b.path) return a.path < b.path;
            return a.index < b.index;
        });
        // A listed file may have gone or be unreadable: the next best one answers then.
        for (const Candidate& c : candidates) {
            const int file = LoadFile(c.path, c.index);
            if (file >= 0) {
                out.file = file;
                out.synthBold = bold && c.weight < FC_WEIGHT_DEMIBOLD;
                out.synthItalic = italic && c.slant == FC_SLANT_ROMAN;
                return true;
            }
        }
        return false;
    }

    // The last resort for a face no family answers: whatever fontconfig offers for a serif face.
    void MatchSerif(bool bold, bool italic, StyledFace& out) {
        if (!fcOk_) {
            return;
        }
        FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>("serif"));
        FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pat, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcPatternAddBool(pat, FC_OUTLINE, FcTrue);
        FcConfigSubstitute(nullptr, pat, FcMatchPattern);
        FcDefaultSubstitute(pat);
        FcResult result = FcResultNoMatch;
        SearchedFonts searched(folderFonts_);
        FcPattern* match = FcFontSetMatch(searched.Config(), searched.Sets(), searched.Count(), pat, &result);
        FcPatternDestroy(pat);
        if (match == nullptr) {
            return;
        }
        FcChar8* file = nullptr;
        int index = 0;
        int weight = FC_WEIGHT_REGULAR;
        int slant = FC_SLANT_ROMAN;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            FcPatternGetInteger(match, FC_INDEX, 0, &index);
            FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
            FcPatternGetInteger(match, FC_SLANT, 0, &slant);
            const int f = LoadFile(reinterpret_cast<const char*>(file), index);
            if (f >= 0) {
                out.file = f;
                out.synthBold = bold && weight < FC_WEIGHT_DEMIBOLD;
                out.synthItalic = italic && slant == FC_SLANT_ROMAN;
            }
        }
        FcPatternDestroy(match);
    }

    // The styled face a glyph of the instance is drawn from, and the glyph's index in it: the instance's own face,
    // else the system font that has the character; -1 when none has it.
    int GlyphFace(const Instance& inst, uint32_t code, bool doubleByte, uint32_t& glyph) {
        const int styled = inst.styled;
        glyph = GlyphIndex(files_[static_cast<size_t>(styled_[static_cast<size_t>(styled)].file)], code, doubleByte);
        return glyph != 0 ? styled : FallbackFace(styled, code, doubleByte, glyph);
    }

    // The styled face of a system font that has the character of a code the styled face `styled` lacks, with the
    // same synthetic bold and italic, and the glyph's index in it; -1 when no installed font has it. Answers are
    // kept per face and character.
    int FallbackFace(int styled, uint32_t code, bool doubleByte, uint32_t& glyph) {
        glyph = 0;
        const char32_t ch = CodeToCharacter(code, doubleByte);
        // Only characters beyond code page 1252: its bytes are the faces' own, symbol fonts' included.
        if (!fcOk_ || ch == 0 || styled < 0 || (!doubleByte && code < 0x100)) {
            return -1;
        }
        const uint64_t key = (static_cast<uint64_t>(styled) << 32) | static_cast<uint32_t>(ch);
        auto it = fallbacks_.find(key);
        if (it == fallbacks_.end()) {
            const StyledFace& base = styled_[static_cast<size_t>(styled)];
            const int found = FindFallback(base.file, base.synthBold, base.synthItalic, ch);
            it = fallbacks_.emplace(key, found).first;
        }
        if (it->second < 0) {
            return -1;
        }
        const FileFace& ff = files_[static_cast<size_t>(styled_[static_cast<size_t>(it->second)].file)];
        glyph = ff.symbolCmap ? 0 : FT_Get_Char_Index(ff.face, ch);
        return glyph != 0 ? it->second : -1;
    }

    int FindFallback(int baseFile, bool synthBold, bool synthItalic, char32_t ch) {
        FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>("serif"));
        FcCharSet* wanted = FcCharSetCreate();
        FcCharSetAddChar(wanted, static_cast<FcChar32>(ch));
        FcPatternAddCharSet(pat, FC_CHARSET, wanted);
        FcPatternAddBool(pat, FC_OUTLINE, FcTrue);
        FcConfigSubstitute(nullptr, pat, FcMatchPattern);
        FcDefaultSubstitute(pat);
        FcResult result = FcResultNoMatch;
        SearchedFonts searched(folderFonts_);
        FcFontSet* fs =
            FcFontSetSort(searched.Config(), searched.Sets(), searched.Count(), pat, FcFalse, nullptr, &result);
        FcPatternDestroy(pat);
        FcCharSetDestroy(wanted);
        int found = -1;
        for (int i = 0; fs != nullptr && i < fs->nfont && found < 0; ++i) {
            FcCharSet* has = nullptr;
            FcChar8* file = nullptr;
            FcBool outline = FcFalse;
            if (FcPatternGetCharSet(fs->fonts[i], FC_CHARSET, 0, &has) != FcResultMatch ||
                FcCharSetHasChar(has, static_cast<FcChar32>(ch)) != FcTrue ||
                FcPatternGetString(fs->fonts[i], FC_FILE, 0, &file) != FcResultMatch ||
                (FcPatternGetBool(fs->fonts[i], FC_OUTLINE, 0, &outline) == FcResultMatch && outline != FcTrue)) {
                continue;
            }
            int index = 0;
            FcPatternGetInteger(fs->fonts[i], FC_INDEX, 0, &index);
            const int f = LoadFile(reinterpret_cast<const char*>(file), index);
            if (f < 0 || f == baseFile || files_[static_cast<size_t>(f)].symbolCmap ||
                FT_Get_Char_Index(files_[static_cast<size_t>(f)].face, ch) == 0) {
                continue;
            }
            for (size_t s = 0; s < styled_.size() && found < 0; ++s) {
                const StyledFace& o = styled_[s];
                if (o.file == f && o.synthBold == synthBold && o.synthItalic == synthItalic) {
                    found = static_cast<int>(s);
                }
            }
            if (found < 0) {
                StyledFace sf;
                sf.file = f;
                sf.synthBold = synthBold;
                sf.synthItalic = synthItalic;
                styled_.push_back(std::move(sf));
                found = static_cast<int>(styled_.size() - 1);
            }
        }
        if (fs != nullptr) {
            FcFontSetDestroy(fs);
        }
        return found;
    }

    // Adds the fonts of a folder and of its subfolders (to a depth of 8) to those the service keeps, each file
    // and face once, as fontconfig's cache of the folder describes them.
    void KeepFolderFonts(const std::string& path, int depth) {
        if (folderFonts_ == nullptr || depth > 8) {
            return;
        }
        FcCache* cache = FcDirCacheRead(reinterpret_cast<const FcChar8*>(path.c_str()), FcFalse, nullptr);
        if (cache == nullptr) {
            return;
        }
        if (FcFontSet* set = FcCacheCopySet(cache); set != nullptr) {
            for (int i = 0; i < set->nfont; ++i) {
                FcPattern* font = set->fonts[i];
                FcChar8* file = nullptr;
                int index = 0;
                if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) {
                    continue;
                }
                FcPatternGetInteger(font, FC_INDEX, 0, &index);
                std::string key = reinterpret_cast<const char*>(file);
                key.push_back('\0');
                key += std::to_string(index);
                if (folderFiles_.insert(std::move(key)).second) {
                    FcPatternReference(font);
                    if (FcFontSetAdd(folderFonts_, font) != FcTrue) {
                        FcPatternDestroy(font);
                    }
                }
            }
            FcFontSetDestroy(set);
        }
        std::vector<std::string> subfolders;
        for (int i = 0; i < FcCacheNumSubdir(cache); ++i) {
            if (const FcChar8* sub = FcCacheSubdir(cache, i); sub != nullptr) {
                subfolders.emplace_back(reinterpret_cast<const char*>(sub));
            }
        }
        FcDirCacheUnload(cache);
        for (const std::string& sub : subfolders) {
            KeepFolderFonts(sub, depth + 1);
        }
    }

    // One FT_Face per font file (and face index).
    int LoadFile(const std::string& path, int index) {
        for (size_t i = 0; i < files_.size(); ++i) {
            if (files_[i].path == path && files_[i].index == index) {
                return static_cast<int>(i);
            }
        }
        if (library_ == nullptr) {
            return -1;
        }
        // The identity is taken before FreeType reads the file: a change in between gives another one later.
        struct stat info {};
        const bool known = ::stat(path.c_str(), &info) == 0;
        FT_Face face = nullptr;
        if (FT_New_Face(library_, path.c_str(), index, &face) != 0 || face == nullptr) {
            return -1;
        }
        if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
            FT_Done_Face(face);
            return -1;
        }
        FileFace ff;
        ff.path = path;
        ff.index = index;
        ff.face = face;
        if (known) {
            ff.file.device = static_cast<uint64_t>(info.st_dev);
            ff.file.inode = static_cast<uint64_t>(info.st_ino);
            ff.file.size = static_cast<uint64_t>(info.st_size);
            ff.file.modified = static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
            ff.file.changed = static_cast<int64_t>(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec;
            ff.file.faceIndex = index;
            ff.identified = true;
        }
        ff.units = ReadUnits(face);
        if (face->charmap == nullptr || face->charmap->encoding != FT_ENCODING_UNICODE) {
            if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) {
                ff.symbolCmap = FT_Select_Charmap(face, FT_ENCODING_MS_SYMBOL) == 0;
            }
        }
        files_.push_back(std::move(ff));
        return static_cast<int>(files_.size() - 1);
    }

    static FontFaceUnits ReadUnits(FT_Face face) {
        FontFaceUnits u;
        u.unitsPerEm = face->units_per_EM;
        const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
        const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        if (hhea != nullptr) {
            u.hheaAscender = hhea->Ascender;
            u.hheaDescender = hhea->Descender;
            u.hheaLineGap = hhea->Line_Gap;
        } else {
            u.hheaAscender = face->ascender;
            u.hheaDescender = face->descender;
            u.hheaLineGap = std::max(0, face->height - (face->ascender - face->descender));
        }
        if (os2 != nullptr && os2->version != 0xFFFFu) {
            u.hasOs2 = true;
            u.winAscent = os2->usWinAscent;
            u.winDescent = os2->usWinDescent;
            u.avgCharWidth = os2->xAvgCharWidth;
        } else {
            u.hasOs2 = false;
        }
        if (u.avgCharWidth <= 0) {
            // No usable average in the tables: the width of 'x', else half an em.
            const FT_UInt gi = FT_Get_Char_Index(face, 'x');
            u.avgCharWidth = u.unitsPerEm / 2;
            if (gi != 0 && FT_Load_Glyph(face, gi, FT_LOAD_NO_SCALE) == 0) {
                u.avgCharWidth = static_cast<int32_t>(face->glyph->metrics.horiAdvance);
            }
        }
        return u;
    }

    static uint32_t GlyphIndex(const FileFace& ff, uint32_t code, bool doubleByte) {
        const char32_t ch = CodeToCharacter(code, doubleByte);
        if (ff.symbolCmap) {
            // A symbol font keeps its glyphs at the byte codes, usually moved to 0xF000 + byte.
            const uint32_t raw = (!doubleByte && code < 0x100) ? code : static_cast<uint32_t>(ch);
            if (raw == 0) {
                return 0;
            }
            FT_UInt gi = FT_Get_Char_Index(ff.face, raw);
            if (gi == 0 && raw < 0x100) {
                gi = FT_Get_Char_Index(ff.face, 0xF000u + raw);
            }
            return gi;
        }
        if (ch == 0) {
            return 0;
        }
        return FT_Get_Char_Index(ff.face, ch);
    }

    // Loads the glyph's outline into the face's slot in 1/64 font units, emboldened and sheared as the styled face
    // asks. False when the glyph cannot be loaded or is not an outline.
    bool LoadOutline(const StyledFace& sf, uint32_t gi) {
        FileFace& ff = files_[static_cast<size_t>(sf.file)];
        if (FT_Load_Glyph(ff.face, gi, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP |
                                           FT_LOAD_IGNORE_TRANSFORM) != 0) {
            return false;
        }
        FT_GlyphSlot slot = ff.face->glyph;
        if (slot->format != FT_GLYPH_FORMAT_OUTLINE) {
            return false;
        }
        FT_Outline& outline = slot->outline;
        for (int i = 0; i < outline.n_points; ++i) {
            outline.points[i].x *= static_cast<FT_Pos>(kSub);
            outline.points[i].y *= static_cast<FT_Pos>(kSub);
        }
        if (sf.synthBold && outline.n_contours > 0) {
            FT_Outline_Embolden(&outline, EmboldenStrength(ff));
        }
        if (sf.synthItalic) {
            for (int i = 0; i < outline.n_points; ++i) {
                outline.points[i].x += static_cast<FT_Pos>(std::lround(kItalicShear * outline.points[i].y));
            }
        }
        return true;
    }

    static FT_Pos EmboldenStrength(const FileFace& ff) {
        return static_cast<FT_Pos>(std::lround(ff.units.unitsPerEm * kSub / 24.0));
    }

    bool GlyphUnits(StyledFace& sf, uint32_t gi, FontGlyphUnits& out) {
        auto it = sf.glyphs.find(gi);
        if (it != sf.glyphs.end()) {
            out = it->second;
            return true;
        }
        if (!LoadOutline(sf, gi)) {
            return false;
        }
        const FileFace& ff = files_[static_cast<size_t>(sf.file)];
        FT_GlyphSlot slot = ff.face->glyph;
        FontGlyphUnits g;
        g.advance = static_cast<double>(slot->metrics.horiAdvance);
        if (sf.synthBold) {
            g.advance += static_cast<double>(EmboldenStrength(ff)) / kSub;
        }
        if (slot->outline.n_contours > 0 && slot->outline.n_points > 0) {
            FT_BBox box{};
            FT_Outline_Get_BBox(&slot->outline, &box);
            g.hasContours = true;
            g.xMin = static_cast<double>(box.xMin) / kSub;
            g.yMin = static_cast<double>(box.yMin) / kSub;
            g.xMax = static_cast<double>(box.xMax) / kSub;
            g.yMax = static_cast<double>(box.yMax) / kSub;
        }
        sf.glyphs.emplace(gi, g);
        out = g;
        return true;
    }

    FT_Library library_ = nullptr;
    bool fcOk_ = false;
    std::vector<FileFace> files_;
    std::vector<StyledFace> styled_;
    std::vector<std::unique_ptr<Instance>> instances_;
    std::unordered_map<std::string, int> resolved_;
    std::unordered_map<std::string, FontHandle> opened_;
    // (styled face << 32 | character) -> styled face of the system font that draws it, -1 when none
    std::unordered_map<uint64_t, int> fallbacks_;
    // The fonts of the registered folders, and their files ("path\0index") so that each is kept once.
    FcFontSet* folderFonts_ = nullptr;
    std::unordered_set<std::string> folderFiles_;
    std::string openKey_;
    std::string lastOpenKey_;
    FontHandle lastOpened_{};
};

}  // namespace

std::unique_ptr<FontService> MakeSystemFontService() { return std::make_unique<SystemFontService>(); }
