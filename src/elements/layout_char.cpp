// Measuring characters and placing the accents that hang on them.
#include <algorithm>

#include "elements/celem_accent.h"
#include "model/symbol_codes.h"
#include "elements/celem_char.h"
#include "elements/layout_common.h"

using namespace qxlayout;

namespace {

// Measures character and symbol glyphs, then places accents around them and sets the box, ink and
// baseline of the whole. celem_char::Layout drives the work: it lays out the accents first because
// their sizes are needed, measures the character, places the accents above, beside and over it,
// and moves the result back to the origin. Coordinates grow downwards, so a higher accent has a
// smaller top and may be negative until that last move. An accent's box carries its position,
// while its ink stays relative to its own box.
struct GreekPair {
    uint8_t from;
    uint8_t to;
};
constexpr GreekPair kGreekFallback[] = {
    {67, 71},   {70, 90},   {71, 72},   {72, 81},   {74, 75},   {75, 76},   {76, 77},   {77, 78},
    {78, 88},   {81, 82},   {82, 83},   {83, 84},   {84, 85},   {85, 70},   {86, 67},   {87, 89},
    {88, 87},   {89, 161},  {90, 85},   {91, 98},   {92, 107},  {93, 121},  {99, 103},  {102, 101},
    {103, 122}, {105, 113}, {106, 74},  {107, 105}, {108, 107}, {109, 108}, {110, 109}, {111, 110},
    {112, 120}, {113, 111}, {114, 112}, {115, 118}, {116, 114}, {117, 182}, {118, 115}, {119, 86},
    {120, 116}, {121, 117}, {122, 102}, {123, 106}, {124, 99},  {125, 121}, {126, 119},
};
// Ties the table to its expected length, so adding or losing a pair stops the build until the
// count is changed as well.
static_assert(sizeof(kGreekFallback) / sizeof(kGreekFallback[0]) == 47);

// Face, style bits and point size of a node into its glyph, then measured at the zoom.
void MeasureGlyph(ceqn* eq, ceq* node, uint32_t code, bool doubleByte) {
    eq->GetNodeGlyphFace(node, node->glyph.face);
    node->glyph.style = eq->GetNodeFontStyle(node);
    const float ps = eq->GetNodeSymbolPointSize(node);
    // Without a positive point size the glyph keeps the size it already had.
    if (ps > 0) {
        node->glyph.size = ps;
    }
    node->glyph.code = code;
    node->glyph.doubleByte = doubleByte;
    // Measure comes last because it works on the face, style, size and code stored in the glyph
    // above.
    node->glyph.Measure(static_cast<float>(eq->zoom));
}

// Box, ink and baseline from the measured glyph and the least ascent A.
void PlaceGlyph(ceq* node, int32_t A) {
    // The glyph's bounds count upwards from the baseline, so bottom is the height above it. With A
    // = 10, top = -3 and bottom = 7, the ascent is 10 and the 10 high ink moves down by 3 to span
    // 3 to 13. The baseline at 10 then has 7 of ink above it and 3 below.
    const myrect& b = node->glyph.bounds;
    const int32_t upper = b.bottom;
    const int32_t ascent = std::max(A, upper);
    node->glyph.ascent = ascent;
    const int32_t bw = SatSub(b.right, b.left);
    const int32_t bh = SatSub(b.bottom, b.top);
    node->box.Set(0, 0, bw, SatAdd(ascent, node->glyph.descent));
    node->ink.Set(0, 0, bw, bh);
    MoveRectBy(node->ink, 0, SatSub(ascent, upper));
    node->baseline = ascent;
}

float NodePoints(ceqn* eq, const ceq* node) { return eq->GetSizeIndexPoints(ceq::GetSizeIndex(node)); }

// Grows box to cover r. Without bottomToo the bottom edge stays where it is, which the accents
// above and beside the character use so that they cannot deepen the box.
void Extend(myrect& box, const myrect& r, bool bottomToo) {
    box.left = std::min(box.left, r.left);
    box.top = std::min(box.top, r.top);
    box.right = std::max(box.right, r.right);
    if (bottomToo) {
        box.bottom = std::max(box.bottom, r.bottom);
    }
}

}  // namespace

// Looks the code up once and does not follow chains: 67 gives 71, although 71 has an entry of its
// own leading to 72. Codes that are not in the table come back unchanged.
uint16_t celem_char::GreekFallbackCode(uint16_t code) {
    for (const GreekPair& p : kGreekFallback) {
        if (p.from == code) {
            return p.to;
        }
    }
    return code;
}

void celem_char::MeasurePlain(ceqn* eq, ceq* node) {
    if (eq == nullptr || node == nullptr) {
        return;
    }
    // The least ascent comes from the size alone, so a low character still gets the same minimum
    // height above its baseline as its neighbours of that size.
    const int32_t A = TruncToInt(AscentShare(eq, NodePoints(eq, node)));
    MeasureGlyph(eq, node, node->param, node->subtype == 3);
    PlaceGlyph(node, A);
}

void celem_char::MeasureSymbol(ceqn* eq, ceq* node) {
    if (eq == nullptr || node == nullptr) {
        return;
    }
    const float P = NodePoints(eq, node);
    const int32_t A = TruncToInt(AscentShare(eq, P));
    const int32_t D = TruncToInt(DescentShare(eq, P));
    uint16_t code = eq->GetEffectiveSymbol(node->param).code;
    // Only nodes with Greek style 3 or 4 are remapped, and only if their font is not the own Greek
    // font; in that font the code is already the right one.
    if ((node->style == 3 || node->style == 4) && !eq->IsOwnGreekFont(node)) {
        code = GreekFallbackCode(code);
    }
    MeasureGlyph(eq, node, code, false);
    PlaceGlyph(node, A);
    // Tests the symbol id in param, not the glyph code, which may have been remapped above.
    switch (node->param) {
        case symbol_codes::kDivide:
        case symbol_codes::kEqual:
        case symbol_codes::kMinus:
        case symbol_codes::kPlus:
        case symbol_codes::kTimes:
            // centred between the least ascent and the descent
            node->baseline = SatAdd(SatSub(SatAdd(node->ink.top, node->ink.bottom) / 2, SatAdd(D, A) / 2), A);
            break;
        default:
            break;
    }
}

void celem_char::Layout(ceqn* eq, ceq* node) const {
    if (eq == nullptr || node == nullptr) {
        return;
    }
    cinfo_char* info = CharInfo(node);
    ceq* chain = info != nullptr ? info->accentChain : nullptr;
    // Accents must be measured before the placement below, which reads the width and height of
    // their boxes.
    for (ceq* a = chain; a != nullptr; a = a->nextAccent) {
        celem_accent::instance.Layout(eq, a);
    }
    if (node->subtype == 2) {
        MeasureSymbol(eq, node);
    } else {
        MeasurePlain(eq, node);
    }
    if (chain != nullptr) {
        const float P = NodePoints(eq, node);
        const int32_t e37 = eq->GetSpacingPixels(37, P);
        const int32_t e39 = eq->GetSpacingPixels(39, P);
        const int32_t e40 = eq->GetSpacingPixels(40, P);
        const int32_t e47 = std::max(eq->GetSpacingPixels(47, P), 1);
        const int32_t e100 = eq->GetSpacingPixels(100, P);
        const int32_t e101 = eq->GetSpacingPixels(101, P);
        const float z = eq->ApplyZoom(1.0f);
        const int32_t point = TruncToInt(z);
        myrect& box = node->box;
        // ink is a copy and box a reference: accents are placed against the character's unchanged
        // ink while the node's own box grows around them.
        const myrect ink = node->ink;
        const int32_t iw = SatSub(ink.right, ink.left);
        const int32_t ih = SatSub(ink.bottom, ink.top);
        // Cuts the box to the bottom of the ink, so the descent space that PlaceGlyph added is not
        // kept under an accented character.
        box.Set(0, 0, SignedWidth(box), ink.bottom);
        // When style bit 2 is set, the first accent and those stacked on it shift right by half of
        // s, which is 15% of the point size at the current zoom.
        const int32_t s = (node->glyph.style & 2) != 0 ? TruncToInt(eq->ApplyZoom(P * 0.15f)) : 0;

        // above
        bool first = true;
        int32_t lastTop = 0;
        for (ceq* a = chain; a != nullptr; a = a->nextAccent) {
            if (a->subtype != 2) {
                continue;
            }
            const int32_t aw = SignedWidth(a->box);
            const int32_t ah = SignedHeight(a->box);
            int32_t x;
            int32_t lower;
            if (first) {
                // The sum is done in 64 bits so that extreme widths cannot overflow. With iw = 10,
                // s = 2 and aw = 6 the accent starts 3 to the right of the ink's left edge.
                x = SatAdd(ink.left, RoundToInt(static_cast<float>(static_cast<int64_t>(iw) + s - aw) * 0.5f));
                // The smaller value is the higher position, so the accent clears the ink by e40
                // and also stays at least e37 above the baseline. With ink.top = 5, e40 = 2,
                // baseline = 12 and e37 = 8, it picks 3 over 4.
                lower = std::min(SatSub(ink.top, e40), SatSub(node->baseline, e37));
                first = false;
            } else {
                x = SatAdd(box.left, RoundToInt(static_cast<float>(static_cast<int64_t>(iw) + s - aw) * 0.5f));
                // Each further accent stands one zoomed point above the top of the one before, so
                // the order of the chain is the stacking order.
                lower = SatSub(lastTop, point);
            }
            MoveRectTo(a->box, x, SatSub(lower, ah));
            lastTop = a->box.top;
            Extend(box, a->box, false);
        }
        // left and right
        int32_t leftEdge = SatSub(ink.left, e101);
        int32_t rightEdge = SatAdd(ink.right, e100);
        for (ceq* a = chain; a != nullptr; a = a->nextAccent) {
            const int32_t aw = SignedWidth(a->box);
            const int32_t ah = SignedHeight(a->box);
            const int32_t lower = SatSub(node->baseline, e39);
            if (a->subtype == 0) {
                MoveRectTo(a->box, SatSub(leftEdge, aw), SatSub(lower, ah));
                // The edge moves outwards past the accent just placed. With ink.left = 0, e101 = 1
                // and a width of 3, the accent covers -4 to -1 and the next one must end at -5.
                leftEdge = SatSub(a->box.left, e101);
            } else if (a->subtype == 1) {
                MoveRectTo(a->box, rightEdge, SatSub(lower, ah));
                rightEdge = SatAdd(a->box.right, e100);
            } else {
                continue;
            }
            Extend(box, a->box, false);
        }
        // over
        for (ceq* a = chain; a != nullptr; a = a->nextAccent) {
            if (a->subtype != 4) {
                continue;
            }
            ceq_info* ai = ceq::GetInfo(a);
            // The value used for a missing or foreign info matches no case below, so such an
            // accent is neither moved nor added to the box.
            const uint32_t kind = ai != nullptr && ai->IsKindOf(cinfo_accent::kClassName)
                                      ? static_cast<cinfo_accent*>(ai)->kind
                                      : 0xFFFFFFFFu;
            switch (kind) {
                case 0:
                case 17:
                case 18: {
                    a->box = a->ink;
                    const int32_t w = SignedWidth(a->box);
                    const int32_t h = SignedHeight(a->box);
                    MoveRectTo(a->box, SatAdd(ink.left, SatSub(iw, w) / 2), SatAdd(ink.top, SatSub(ih, h) / 2));
                    break;
                }
                case 1:
                case 22: {
                    // These kinds are drawn as a bar across the full ink width, centred
                    // vertically. With e47 = 1 and z = 1, kind 1 is 1 high and kind 22 is 3 high.
                    const int32_t h = kind == 1 ? e47 : TruncToInt(2.0f * static_cast<float>(e47) + z);
                    a->ink.Set(0, 0, iw, h);
                    a->box = a->ink;
                    MoveRectTo(a->box, ink.left, SatAdd(ink.top, SatSub(ih, h) / 2));
                    break;
                }
                case 23:
                case 24: {
                    // The upright counterpart: the bar is centred horizontally and reaches one
                    // zoomed point beyond the ink at each end, so ink 10 high at z = 1 gives a bar
                    // 12 high.
                    const int32_t w = kind == 23 ? e47 : TruncToInt(2.0f * static_cast<float>(e47) + z);
                    const int32_t h = TruncToInt(static_cast<float>(ih) + 2.0f * z);
                    a->ink.Set(0, 0, w, h);
                    a->box = a->ink;
                    MoveRectTo(a->box, SatAdd(ink.left, SatSub(iw, w) / 2), TruncToInt(static_cast<float>(ink.top) - z));
                    break;
                }
                default:
                    continue;
            }
            Extend(box, a->box, true);
        }
        // to the origin
        const int32_t dx = box.left;
        const int32_t dy = box.top;
        for (ceq* a = chain; a != nullptr; a = a->nextAccent) {
            if (a->subtype <= 2 || a->subtype == 4) {
                MoveRectBy(a->box, SatSub(0, dx), SatSub(0, dy));
            }
        }
        node->baseline = SatSub(node->baseline, dy);
        MoveRectBy(node->ink, SatSub(0, dx), SatSub(0, dy));
        MoveRectBy(box, SatSub(0, dx), SatSub(0, dy));
        for (ceq* a = chain; a != nullptr; a = a->nextAccent) {
            if (a->subtype <= 2 || a->subtype == 4) {
                // The accent's ink is relative to its box, so the two tops are added to bring it
                // into the node's coordinates before comparing.
                node->ink.top = std::min(node->ink.top, SatAdd(a->box.top, a->ink.top));
            }
        }
    }
    const ceq* prev = node->previous;
    if (prev != nullptr && prev->kind == ceq::kHeightStrut) {
        const int32_t sw = SignedWidth(prev->ink);
        const int32_t bw = SignedWidth(node->box);
        // The box is widened to the strut's ink width but never narrowed, and its left edge stays
        // put. With a strut of 20 and a box and ink of 12, param 3 moves the ink right by 4 to
        // centre it and param 5 by 8 to align it right; other values leave it at the left.
        node->box.right = SatAdd(node->box.left, std::max(sw, bw));
        const int32_t nbw = SignedWidth(node->box);
        const int32_t niw = SignedWidth(node->ink);
        if (prev->param == 3) {
            MoveRectBy(node->ink, SatSub(nbw, niw) / 2, 0);
        } else if (prev->param == 5) {
            MoveRectBy(node->ink, SatSub(nbw, niw), 0);
        }
    }
}

void celem_accent::Layout(ceqn* eq, ceq* node) const {
    if (eq == nullptr || node == nullptr) {
        return;
    }
    ceq_info* info = ceq::GetInfo(node);
    const uint32_t kind =
        info != nullptr && info->IsKindOf(cinfo_accent::kClassName) ? static_cast<cinfo_accent*>(info)->kind : 0;
    // Line kinds must be split off before param is read as a symbol id, because for them param is
    // overwritten with a thickness at the end of this method.
    const bool line = kind == 1 || kind == 22 || kind == 23 || kind == 24;
    if (!line) {
        node->glyph.style = eq->GetNodeFontStyle(node);
        const float ps = eq->GetNodeSymbolPointSize(node);
        if (ps > 0) {
            node->glyph.size = ps;
        }
        node->glyph.code = eq->GetEffectiveSymbol(node->param).code;
        eq->GetNodeFontName(node, node->glyph.face);
        node->glyph.doubleByte = false;
        node->glyph.Measure(static_cast<float>(eq->zoom));
        const myrect& b = node->glyph.bounds;
        node->box.Set(0, 0, SatSub(b.right, b.left), SatSub(b.bottom, b.top));
        node->ink = node->box;
        return;
    }
    // A line accent stands in its character's box; its param becomes the line thickness.
    if (node->parent != nullptr) {
        node->box = node->parent->box;
    }
    const ceq* owner = node->parent;
    const float base = eq->GetSizeIndexPoints(ceq::GetSizeIndex(owner != nullptr ? owner : node));
    const cunit* u = eq->GetSpacing(7);
    // The spacing is resolved against the size of the character that owns the accent, or of the
    // accent itself if it has no parent. A negative result is stored as 0 because param is
    // unsigned and would otherwise wrap to a huge thickness.
    const int32_t t = RoundToInt(eq->UnitToZoomedPoints(u->unit, u->value, base));
    node->param = t < 0 ? 0u : static_cast<uint32_t>(t);
}
