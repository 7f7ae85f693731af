/*
 * Scales font units to whole pixels, keeps the installed-font lists of a service and gives access
 * to the one reference service. The scaling functions hold no state, so services that feed them
 * equal units get equal metrics. CollectInstalledFonts fills the lists that IsFontInstalled
 * searches, while FamilyFormats enumerates anew and leaves them alone.
 */
#include "platform/fonts/font_service.h"

#include <unordered_map>

#include "foundation/helpers.h"

#include "foundation/myvm.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Converting an out-of-range double to an integer is undefined in C++, so the limits are tested
// first. NaN would pass both comparisons and needs its own test.
int32_t SaturateToInt(double v) {
    if (std::isnan(v)) {
        return 0;
    }
    if (v >= static_cast<double>(std::numeric_limits<int32_t>::max())) {
        return std::numeric_limits<int32_t>::max();
    }
    if (v <= static_cast<double>(std::numeric_limits<int32_t>::min())) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(v);
}

// units x h / units per em, in double (exact for every integer table value: the quotient of two representable
// integers is correctly rounded).
double ToPixels(double units, int32_t pixelHeight, uint16_t unitsPerEm) {
    // A face that gives 0 units per em is treated as having 1000, which avoids a division by zero.
    return units * static_cast<double>(pixelHeight) / static_cast<double>(unitsPerEm == 0 ? 1000 : unitsPerEm);
}

int32_t RoundPixels(double units, int32_t pixelHeight, uint16_t unitsPerEm) {
    // Halves go upwards: 2.5 gives 3 and -2.5 gives -2.
    return SaturateToInt(std::floor(ToPixels(units, pixelHeight, unitsPerEm) + 0.5));
}

int32_t ClampHeight(int32_t h) { return std::clamp(h, kMinFontPixelHeight, kMaxFontPixelHeight); }

}  // namespace

FontTextMetrics ScaleTextMetrics(const FontFaceUnits& u, int32_t pixelHeight) {
    const int32_t h = ClampHeight(pixelHeight);
    FontTextMetrics m;
    int64_t ascentUnits;
    int64_t descentUnits;
    int64_t leadingUnits;
    // A font whose OS/2 table carries no Windows ascent or descent at all is measured like one without the table.
    if (u.hasOs2 && static_cast<int64_t>(u.winAscent) + u.winDescent > 0) {
        ascentUnits = u.winAscent;
        descentUnits = u.winDescent;
        const int64_t hheaHeight = static_cast<int64_t>(u.hheaAscender) - u.hheaDescender;
        // Only the part of the line gap that the Windows height does not already cover remains.
        // With a gap of 60, Windows height 1100 and hhea height 1050, 10 units are left.
        leadingUnits = std::max<int64_t>(0, u.hheaLineGap - ((ascentUnits + descentUnits) - hheaHeight));
    } else {
        ascentUnits = u.hheaAscender;
        // The stored descender is negative below the baseline, so -200 becomes a descent of 200.
        // Widening first keeps the negation from overflowing.
        descentUnits = -static_cast<int64_t>(u.hheaDescender);
        leadingUnits = std::max<int32_t>(0, u.hheaLineGap);
    }
    m.ascent = RoundPixels(static_cast<double>(ascentUnits), h, u.unitsPerEm);
    m.descent = RoundPixels(static_cast<double>(descentUnits), h, u.unitsPerEm);
    // Adds the rounded parts rather than rounding the sum, so height always matches them. Ascent
    // 850 and descent 250 at 10 pixels and 1000 units per em give 9 + 3 = 12, not 11.
    m.height = SaturateToInt(static_cast<double>(m.ascent) + m.descent);
    m.internalLeading = std::max(0, SaturateToInt(static_cast<double>(m.height) - h));
    m.externalLeading = RoundPixels(static_cast<double>(leadingUnits), h, u.unitsPerEm);
    m.aveCharWidth = RoundPixels(u.avgCharWidth, h, u.unitsPerEm);
    return m;
}

FontGlyphMetrics ScaleGlyphMetrics(const FontGlyphUnits& g, uint16_t unitsPerEm, int32_t pixelHeight) {
    const int32_t h = ClampHeight(pixelHeight);
    FontGlyphMetrics m;
    m.cellIncX = RoundPixels(g.advance, h, unitsPerEm);
    m.cellIncY = 0;
    if (!g.hasContours) {
        m.blackBoxX = 1;
        m.blackBoxY = 1;
        m.originX = 0;
        m.originY = 0;
        return m;
    }
    // Edges round outwards so that the box holds the whole outline: x from 20 to 395 at 10 pixels
    // and 1000 units per em is 0.2 to 3.95, giving 0 to 4.
    const int32_t left = SaturateToInt(std::floor(ToPixels(g.xMin, h, unitsPerEm)));
    const int32_t right = SaturateToInt(std::ceil(ToPixels(g.xMax, h, unitsPerEm)));
    const int32_t bottom = SaturateToInt(std::floor(ToPixels(g.yMin, h, unitsPerEm)));
    const int32_t top = SaturateToInt(std::ceil(ToPixels(g.yMax, h, unitsPerEm)));
    // The difference of two saturated edges can exceed 32 bits, so it is taken in 64 and then
    // clamped. An outline without width still reports 1.
    const int64_t width = static_cast<int64_t>(right) - left;
    const int64_t height = static_cast<int64_t>(top) - bottom;
    m.blackBoxX = static_cast<uint32_t>(std::clamp<int64_t>(width, 1, std::numeric_limits<int32_t>::max()));
    m.blackBoxY = static_cast<uint32_t>(std::clamp<int64_t>(height, 1, std::numeric_limits<int32_t>::max()));
    m.originX = left;
    m.originY = top;
    return m;
}

// The view points either into the constant table or at the caller's own bytes, so it must not
// outlive those.
std::string_view SubstituteFontFamily(std::string_view face) {
    for (const FontSubstitute& s : kFontSubstitutes) {
        if (AsciiEqualNoCase(face, s.asked)) {
            return s.family;
        }
    }
    return face;
}

bool FontService::CollectInstalledFonts() {
    std::vector<std::string> names;
    const bool ok = ListFamilies(names);
    installed_.clear();
    installedSet_.clear();
    // Earlier hits are dropped as well, or a family that has since gone would still count as
    // installed.
    found_.clear();
    for (std::string& name : names) {
        // In Windows font lists a leading '@' marks the vertical-writing variant of a family.
        if (name.empty() || name[0] == '@') {
            continue;
        }
        if (installedSet_.insert(name).second) {
            installed_.push_back(std::move(name));
        }
    }
    // The Windows names the program asks for are answered by their substitutes.
    for (const FontSubstitute& s : kFontSubstitutes) {
        // The set insertion runs only when the substitute is present, and it fails when the asked
        // name is itself installed, so no name is listed twice.
        if (installedSet_.count(s.family) != 0 && installedSet_.insert(s.asked).second) {
            installed_.push_back(s.asked);
        }
    }
    // Set even after a failed enumeration, so IsFontInstalled does not enumerate again on each
    // call.
    collected_ = true;
    return ok;
}

std::vector<FontFamilyEntry> FontService::FamilyFormats() {
    std::vector<FontFamilyEntry> all;
    ListFamilyFormats(all);
    // The better format has the lower rank.
    auto rank = [](FontFamilyFormat f) {
        switch (f) {
            case FontFamilyFormat::kTrueType:
            case FontFamilyFormat::kOpenTypeCff:
                return 0;
            case FontFamilyFormat::kType1:
                return 1;
            case FontFamilyFormat::kBitmap:
                return 2;
        }
        return 2;
    };
    std::vector<FontFamilyEntry> out;
    std::unordered_map<std::string, size_t> seen;
    seen.reserve(all.size());
    for (FontFamilyEntry& entry : all) {
        if (entry.name.empty()) {
            continue;
        }
        // The map holds each name's index in `out`; the size before the push is the index the new
        // entry gets.
        const auto [at, added] = seen.emplace(entry.name, out.size());
        if (added) {
            out.push_back(std::move(entry));
        } else if (rank(entry.format) < rank(out[at->second].format)) {
            // Only the format changes, so the family keeps its first place. A bitmap entry
            // followed by a TrueType one becomes TrueType; formats of equal rank keep the first.
            out[at->second].format = entry.format;
        }
    }
    // The Windows faces the default styles name are offered under their own names wherever their metric twins are
    // installed: the boxes show the stored name, and the twin draws and measures it.
    for (const FontSubstitute& s : kFontSubstitutes) {
        const auto twin = seen.find(s.family);
        if (twin != seen.end() && seen.count(s.asked) == 0) {
            // The format is read before the insertions, which can invalidate the iterator and move
            // the entries.
            const FontFamilyFormat format = out[twin->second].format;
            seen.emplace(s.asked, out.size());
            out.push_back({s.asked, format});
        }
    }
    return out;
}

bool FontService::IsFontInstalled(std::string_view face) {
    // Names confirmed earlier are answered from this list without building a key string.
    for (const std::string& name : found_) {
        if (name == face) {
            return true;
        }
    }
    if (!collected_) {
        CollectInstalledFonts();
    }
    std::string key(face);
    if (installedSet_.count(key) == 0) {
        return false;
    }
    found_.push_back(std::move(key));
    return true;
}

// ---- The reference service -------------------------------------------------------------------------------------

FontService& ReferenceFonts() {
    myvm_pc& vm = GetVM();
    FontService* fonts = vm.Fonts();
    if (fonts == nullptr) {
        vm.SetFonts(MakeSystemFontService());
        fonts = vm.Fonts();
    }
    return *fonts;
}

// The caller receives the old service and owns it. Handles opened on it mean nothing to the new
// one.
std::unique_ptr<FontService> ReplaceReferenceFonts(std::unique_ptr<FontService> service) {
    return GetVM().SetFonts(std::move(service));
}

bool RegisterFontFolder(const std::string& path) { return ReferenceFonts().RegisterFontFolder(path); }

bool CollectInstalledFonts() { return ReferenceFonts().CollectInstalledFonts(); }

bool IsFontInstalled(std::string_view face) { return ReferenceFonts().IsFontInstalled(face); }
