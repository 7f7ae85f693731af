// The glyph definitions of the program's own fonts: the used-glyph record the text emitters fill and the "defs"
// element that holds the outline paths of the glyphs drawn as outlines, built from the faces' own outlines.
#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "export/svg/svg_writer.h"
#include "platform/fonts/font_service.h"

void csvg_writer::AddUsedGlyph(const std::string& face, uint32_t code) {
    for (csvg_glyph_use& use : used_) {
        if (use.face == face) {
            if (std::find(use.codes.begin(), use.codes.end(), code) == use.codes.end()) {
                use.codes.push_back(code);
            }
            return;
        }
    }
    used_.push_back(csvg_glyph_use{face, {code}});
}

std::string csvg_writer::OutlineGlyphId(const std::string& face, uint32_t style, uint32_t code) {
    for (const csvg_outline_glyph& glyph : outlines_) {
        if (glyph.code == code && glyph.style == style && glyph.face == face) {
            return glyph.id;
        }
    }
    outlines_.push_back(csvg_outline_glyph{face, style, code, "glyph" + std::to_string(outlines_.size())});
    return outlines_.back().id;
}

namespace {

// The em the outlines are written at (units of 1/1000 em).
constexpr int32_t kOutlineEm = 1000;

// The outline as SVG path data, y down. Empty for a blank glyph.
std::string FormatPathData(const FontGlyphPath& path) {
    std::string d;
    size_t at = 0;
    const auto point = [&](char command, size_t count) {
        if (at + count > path.points.size()) {
            at = path.points.size();
            return;
        }
        d += command;
        for (size_t i = 0; i < count; ++i, ++at) {
            d += csvg_writer::NumberText(static_cast<float>(path.points[at].x));
            d += ' ';
            d += csvg_writer::NumberText(static_cast<float>(-path.points[at].y));
            d += i + 1 < count ? " " : "";
        }
    };
    for (const FontGlyphPath::Op op : path.ops) {
        switch (op) {
        case FontGlyphPath::Op::MoveTo: point('M', 1); break;
        case FontGlyphPath::Op::LineTo: point('L', 1); break;
        case FontGlyphPath::Op::QuadTo: point('Q', 2); break;
        case FontGlyphPath::Op::CubicTo: point('C', 3); break;
        case FontGlyphPath::Op::Close: d += 'Z'; break;
        }
    }
    return d;
}

// The path data of the glyphs written before, kept for the documents that follow: formatting the outline numbers
// is most of the cost of a glyph drawn from its outline. Where the font service tells the glyph's source (the font
// file's identity, the face in it, the glyph and the made-up styles), the text is kept under that source and the
// outline is loaded only the first time: a glyph of another file, a file changed since or made-up styles of their
// own never get a text made from other outlines, whatever face name leads to them. Otherwise an entry is found by
// face, style bits and code, and its text is used only when the outline the service gives now is, point for
// point, the one the text was made from. The record holds a whole corpus of documents (thousands of glyphs); only
// past kMostGlyphs entries or kMostBytes of text does it start afresh.
class KeptPathData {
public:
    // The path data of the glyph. `outline` is scratch room.
    const std::string& Get(const std::string& face, uint32_t style, uint32_t code, FontGlyphPath& outline) {
        FontService& fonts = ReferenceFonts();
        const FontHandle font = fonts.Open(face, (style & 1u) != 0, (style & 2u) != 0, kOutlineEm, 2);
        FontGlyphSource source;
        if (fonts.GlyphSource(font, code, false, source)) {
            if (const auto found = bySource_.find(source); found != bySource_.end()) {
                return found->second;
            }
            LoadOutline(fonts, font, code, outline);
            std::string text = FormatPathData(outline);
            MakeRoom(text.size());
            bytes_ += text.size();
            return bySource_.emplace(source, std::move(text)).first->second;
        }
        LoadOutline(fonts, font, code, outline);
        key_.assign(face);
        key_.push_back('\0');
        const uint32_t numbers[3] = {style, static_cast<uint32_t>(kOutlineEm), code};
        key_.append(reinterpret_cast<const char*>(numbers), sizeof numbers);
        auto found = byOutline_.find(key_);
        if (found != byOutline_.end() && SameOutline(found->second, outline)) {
            return found->second.text;
        }
        if (found != byOutline_.end()) {
            bytes_ -= std::min(bytes_, found->second.text.size());
            byOutline_.erase(found);
        }
        std::string text = FormatPathData(outline);
        MakeRoom(text.size());
        bytes_ += text.size();
        Entry& entry = byOutline_.emplace(key_, Entry{}).first->second;
        entry.ops = outline.ops;
        entry.points = outline.points;
        entry.text = std::move(text);
        return entry.text;
    }
    uint64_t Loads() const { return loads_; }
    void Forget() {
        bySource_.clear();
        byOutline_.clear();
        bytes_ = 0;
    }

private:
    // More glyphs or more text than this start the record afresh.
    static constexpr size_t kMostGlyphs = 65536;
    static constexpr size_t kMostBytes = size_t{64} << 20;

    struct Entry {
        std::vector<FontGlyphPath::Op> ops;
        std::vector<FontGlyphPath::Point> points;
        std::string text;
    };
    struct SourceHash {
        size_t operator()(const FontGlyphSource& s) const noexcept {
            uint64_t h = 0x9E3779B97F4A7C15ull;
            const auto mix = [&h](uint64_t v) { h = (h ^ v) * 0x100000001B3ull + (h >> 29); };
            mix(s.device);
            mix(s.inode);
            mix(s.size);
            mix(static_cast<uint64_t>(s.modified));
            mix(static_cast<uint64_t>(s.changed));
            mix(static_cast<uint64_t>(static_cast<uint32_t>(s.faceIndex)) << 32 | s.glyph);
            mix((s.syntheticBold ? 1u : 0u) | (s.syntheticItalic ? 2u : 0u));
            return static_cast<size_t>(h);
        }
    };

    // The glyph's outline at the em size; none for a code the face does not map, as a glyph without contours.
    void LoadOutline(FontService& fonts, FontHandle font, uint32_t code, FontGlyphPath& outline) {
        ++loads_;
        if (!fonts.GlyphOutline(font, code, false, outline)) {
            outline.Clear();
        }
    }

    void MakeRoom(size_t more) {
        if (bySource_.size() + byOutline_.size() >= kMostGlyphs || bytes_ + more > kMostBytes) {
            Forget();
        }
    }

    static_assert(sizeof(FontGlyphPath::Point) == 2 * sizeof(double), "points compared as bytes");
    static bool SameOutline(const Entry& entry, const FontGlyphPath& outline) {
        return entry.ops == outline.ops && entry.points.size() == outline.points.size() &&
               (entry.points.empty() || std::memcmp(entry.points.data(), outline.points.data(),
                                                    entry.points.size() * sizeof(FontGlyphPath::Point)) == 0);
    }

    std::unordered_map<FontGlyphSource, std::string, SourceHash> bySource_;
    std::unordered_map<std::string, Entry> byOutline_;
    size_t bytes_ = 0;
    uint64_t loads_ = 0;
    std::string key_;
};

thread_local KeptPathData t_keptPathData;

}  // namespace

void svg_forget_kept_outlines_for_tests() { t_keptPathData.Forget(); }
uint64_t svg_kept_outline_loads_for_tests() { return t_keptPathData.Loads(); }

void csvg_writer::WriteGlyphDefinitions(const csvg_document& doc, const csvg_element& root) {
    if (outlines_.empty()) {
        return;
    }
    const csvg_element defs = doc.CreateElement("defs");
    root.InsertFirstChild(defs);
    FontGlyphPath outline;
    for (const csvg_outline_glyph& glyph : outlines_) {
        const csvg_element path = doc.CreateElement("path");
        defs.AppendChild(path);
        path.SetAttribute("id", glyph.id);
        path.SetAttribute("d", t_keptPathData.Get(glyph.face, glyph.style, glyph.code, outline));
    }
}
