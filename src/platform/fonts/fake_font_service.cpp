/*
 * Answers font queries from tables in memory, so tests need no font files. Open resolves a name
 * and style to a face index and stores it with the clamped height; later queries pass their handle
 * through Find, look the code up as a character and scale the font units. Faces must be added
 * before Open, because a handle keeps the face chosen then. A scope object at the end swaps a
 * service in as the reference and back out.
 */
#include "platform/fonts/fake_font_service.h"

#include "foundation/helpers.h"

#include "platform/fonts/code_mapping.h"

#include <algorithm>

namespace {

// Derives the box from the character modulo 13. 'A' (65) has k = 0: advance 400, x from 20 to 370,
// top 650. 'B' has k = 1: advance 425, x from 30 to 395, top 660. Bold widens both advance and box
// by 40; italic leaves the advance alone and lets the box overhang it by 30.
FakeGlyph StandardGlyph(char32_t ch, bool bold, bool italic) {
    FakeGlyph g;
    const int32_t k = static_cast<int32_t>(ch % 13);
    g.advance = 400 + 25 * k + (bold ? 40 : 0);
    g.xMin = 20 + (k % 3) * 10 + (italic ? 30 : 0);
    g.xMax = g.advance - 30 + (italic ? 60 : 0);
    const bool descends = ch == 'g' || ch == 'j' || ch == 'p' || ch == 'q' || ch == 'y' || ch == ',' || ch == ';';
    g.yMin = descends ? -180 : 0;
    g.yMax = (ch >= 'a' && ch <= 'z') ? 460 + 10 * (k % 4) : 650 + 10 * (k % 5);
    // Dashes and the minus sign become a thin bar above the baseline, replacing the heights set
    // above.
    if (ch == '-' || ch == 0x2013 || ch == 0x2014 || ch == 0x2212) {
        g.yMin = 230;
        g.yMax = 290;
    }
    return g;
}

}  // namespace

FakeFace FakeFace::Standard(std::string family, bool bold, bool italic) {
    FakeFace f;
    f.family = std::move(family);
    f.bold = bold;
    f.italic = italic;
    f.units.unitsPerEm = 1000;
    f.units.hasOs2 = true;
    f.units.winAscent = 800;
    f.units.winDescent = 200;
    f.units.avgCharWidth = 500;
    f.units.hheaAscender = 800;
    f.units.hheaDescender = -200;
    f.units.hheaLineGap = 0;
    for (uint32_t code = 0x21; code < 0x100; ++code) {
        const char32_t ch = CodeToCharacter(code, false);
        // Bytes without a character are skipped, and so are the delete code and the no-break
        // space, which gets its blank glyph below.
        if (ch != 0 && code != 0x7F && code != 0xA0) {
            f.glyphs[ch] = StandardGlyph(ch, bold, italic);
        }
    }
    for (char32_t ch = 0x391; ch <= 0x3C9; ++ch) {
        // U+03A2 is unassigned in Unicode, a gap inside the Greek capitals.
        if (ch != 0x3A2) {
            f.glyphs[ch] = StandardGlyph(ch, bold, italic);
        }
    }
    for (char32_t ch : {U'\u2202', U'\u2211', U'\u221E', U'\u2212', U'\u2264', U'\u2265', U'\u2260', U'\u00B1'}) {
        f.glyphs[ch] = StandardGlyph(ch, bold, italic);
    }
    FakeGlyph blank;
    blank.advance = 250;
    blank.hasContours = false;
    f.glyphs[U' '] = blank;
    f.glyphs[U'\u00A0'] = blank;
    return f;
}

void FakeFontService::AddFace(FakeFace face) {
    // The first family becomes the fallback unless one was set before. The name must be read
    // before the face is moved away.
    if (fallback_.empty()) {
        fallback_ = face.family;
    }
    faces_.push_back(std::move(face));
}

// Tries the name itself, then its substitute, then the fallback family, and gives an index into
// faces_ or -1. Within a family the exact style wins, then the first regular face, then the first
// face of any style: with only regular and bold present, bold italic gets the regular one.
int FakeFontService::ResolveFace(std::string_view face, bool bold, bool italic) const {
    auto pick = [&](std::string_view family) {
        int any = -1;
        int regular = -1;
        for (size_t i = 0; i < faces_.size(); ++i) {
            if (!AsciiEqualNoCase(faces_[i].family, family)) {
                continue;
            }
            if (faces_[i].bold == bold && faces_[i].italic == italic) {
                return static_cast<int>(i);
            }
            if (!faces_[i].bold && !faces_[i].italic && regular < 0) {
                regular = static_cast<int>(i);
            }
            if (any < 0) {
                any = static_cast<int>(i);
            }
        }
        return regular >= 0 ? regular : any;
    };
    int index = pick(face);
    if (index < 0) {
        index = pick(SubstituteFontFamily(face));
    }
    if (index < 0) {
        index = pick(fallback_);
    }
    return index;
}

FontHandle FakeFontService::Open(std::string_view face, bool bold, bool italic, int32_t pixelHeight,
                                 uint8_t quality) {
    // A face name ends at its first NUL, so bytes behind it affect neither the search nor the log.
    const size_t nul = face.find('\0');
    if (nul != std::string_view::npos) {
        face = face.substr(0, nul);
    }
    const int32_t h = std::clamp(pixelHeight, kMinFontPixelHeight, kMaxFontPixelHeight);
    // The log keeps the height as asked, while the instance gets the clamped one: a request for 0
    // is logged as 0 and measured at 1.
    log_.push_back(OpenRecord{std::string(face), bold, italic, pixelHeight, quality});
    instances_.push_back(Instance{ResolveFace(face, bold, italic), h, quality});
    // The handle is the instance's index plus one, which keeps id 0 free for "no font".
    return FontHandle{static_cast<uint32_t>(instances_.size())};
}

// Null for id 0, for an id past the last instance and for an instance that found no face. The
// pointer holds only until the next Open, which may move the instances.
const FakeFontService::Instance* FakeFontService::Find(FontHandle font) const {
    if (font.id == 0 || font.id > instances_.size()) {
        return nullptr;
    }
    const Instance* inst = &instances_[font.id - 1];
    return inst->face >= 0 ? inst : nullptr;
}

bool FakeFontService::TextMetrics(FontHandle font, FontTextMetrics& out) {
    const Instance* inst = Find(font);
    // An unreadable face fails here and in GlyphMetrics, but GlyphOutline does not look at the
    // flag.
    if (inst == nullptr || !faces_[static_cast<size_t>(inst->face)].textMetricsReadable) {
        return false;
    }
    out = ScaleTextMetrics(faces_[static_cast<size_t>(inst->face)].units, inst->pixelHeight);
    return true;
}

// The instance must come from Find, since its face index is used unchecked.
const FakeGlyph* FakeFontService::FindGlyph(const Instance& inst, uint32_t code, bool doubleByte) const {
    const char32_t ch = CodeToCharacter(code, doubleByte);
    if (ch == 0) {
        return nullptr;
    }
    const FakeFace& face = faces_[static_cast<size_t>(inst.face)];
    auto it = face.glyphs.find(ch);
    return it == face.glyphs.end() ? nullptr : &it->second;
}

bool FakeFontService::GlyphMetrics(FontHandle font, uint32_t code, bool doubleByte, FontGlyphMetrics& out) {
    const Instance* inst = Find(font);
    if (inst == nullptr || !faces_[static_cast<size_t>(inst->face)].textMetricsReadable) {
        return false;
    }
    const FakeGlyph* g = FindGlyph(*inst, code, doubleByte);
    if (g == nullptr) {
        return false;
    }
    FontGlyphUnits u;
    u.advance = g->advance;
    u.hasContours = g->hasContours;
    u.xMin = g->xMin;
    u.yMin = g->yMin;
    u.xMax = g->xMax;
    u.yMax = g->yMax;
    out = ScaleGlyphMetrics(u, faces_[static_cast<size_t>(inst->face)].units.unitsPerEm, inst->pixelHeight);
    return true;
}

bool FakeFontService::GlyphOutline(FontHandle font, uint32_t code, bool doubleByte, FontGlyphPath& out) {
    out.Clear();
    const Instance* inst = Find(font);
    if (inst == nullptr) {
        return false;
    }
    const FakeGlyph* g = FindGlyph(*inst, code, doubleByte);
    if (g == nullptr) {
        return false;
    }
    if (!g->hasContours) {
        return true;
    }
    // The outline is the glyph's bounds as one clockwise rectangle, as a TrueType outer contour runs.
    const double s = static_cast<double>(inst->pixelHeight) /
                     static_cast<double>(faces_[static_cast<size_t>(inst->face)].units.unitsPerEm);
    // The corners stay fractional, unlike the whole-pixel black box. 'A' of the standard face at
    // height 10 runs from x 0.2 to 3.7 here, while GlyphMetrics reports a box from 0 to 4.
    const FontGlyphPath::Point corners[4] = {
        {g->xMin * s, g->yMin * s}, {g->xMin * s, g->yMax * s}, {g->xMax * s, g->yMax * s}, {g->xMax * s, g->yMin * s}};
    out.ops = {FontGlyphPath::Op::MoveTo, FontGlyphPath::Op::LineTo, FontGlyphPath::Op::LineTo,
               FontGlyphPath::Op::LineTo, FontGlyphPath::Op::Close};
    out.points.assign(std::begin(corners), std::end(corners));
    return true;
}

std::string FakeFontService::ResolvedFile(FontHandle font) {
    const Instance* inst = Find(font);
    if (inst == nullptr) {
        return {};
    }
    const FakeFace& f = faces_[static_cast<size_t>(inst->face)];
    std::string name = "fake:" + f.family;
    // The suffix tells the style of the face found, not the style asked for.
    if (f.bold || f.italic) {
        name += '-';
        name += f.bold ? "Bold" : "";
        name += f.italic ? "Italic" : "";
    }
    return name;
}

uint8_t FakeFontService::Quality(FontHandle font) {
    // Find is not used here, so a handle that resolved to no face still reports its quality.
    if (font.id == 0 || font.id > instances_.size()) {
        return 0;
    }
    return instances_[font.id - 1].quality;
}

bool FakeFontService::RegisterFontFolder(const std::string& path) {
    if (path.empty()) {
        return false;
    }
    // The path is only recorded; no face is added.
    folders_.push_back(path);
    return true;
}

bool FakeFontService::ListFamilies(std::vector<std::string>& out) {
    // A family appears once per face added, so four styles give four entries;
    // CollectInstalledFonts drops the repeats.
    for (const FakeFace& f : faces_) {
        out.push_back(f.family);
    }
    for (const FontFamilyEntry& f : families_) {
        out.push_back(f.name);
    }
    return true;
}

bool FakeFontService::ListFamilyFormats(std::vector<FontFamilyEntry>& out) {
    for (const FakeFace& f : faces_) {
        out.push_back({f.family, FontFamilyFormat::kTrueType});
    }
    out.insert(out.end(), families_.begin(), families_.end());
    return true;
}

// The raw pointer is taken before the body moves the service away. From then on the platform
// object owns the service and current_ only borrows it.
ScopedReferenceFonts::ScopedReferenceFonts(std::unique_ptr<FontService> service) : current_(service.get()) {
    previous_ = ReplaceReferenceFonts(std::move(service));
}

// Putting the previous service back ends the scope's own one, so references from service() must
// not be used afterwards. Nested scopes must end in reverse order.
ScopedReferenceFonts::~ScopedReferenceFonts() { ReplaceReferenceFonts(std::move(previous_)); }
