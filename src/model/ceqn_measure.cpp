// Measurements the layouts and the stretchy handlers choose by: the integral sign's width, Greek faces, and
// whether a stretchy symbol is drawn as one glyph, from pieces, or as one of its sized designs.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "foundation/font/mychar.h"
#include "foundation/helpers.h"
#include "model/ceqn.h"

namespace {

// The subtraction runs in 64 bits because two extreme 32-bit bounds could overflow a signed int;
// only the difference is narrowed.
int32_t BoundsHeight(const mychar& c) {
    return static_cast<int32_t>(static_cast<int64_t>(c.bounds.bottom) - c.bounds.top);
}

int32_t BoundsWidth(const mychar& c) {
    return static_cast<int32_t>(static_cast<int64_t>(c.bounds.right) - c.bounds.left);
}

}  // namespace

// Takes face and code from the symbol's effective row, and bold and size from the node; the mask
// drops every other style bit. A size of zero or less leaves the size that out already has.
void ceqn::MeasureSymbolGlyph(const ceq* node, uint32_t symbolId, uint32_t variant, mychar& out) {
    const ceqn_symbol row = GetEffectiveSymbol(symbolId);
    out.face = *GetFontName(row.fontSlot);
    out.style = GetNodeFontStyle(node) & kFontStyleBold;
    // Fractions of a point are cut here, so 12.7 measures as 12, while GetIntegralSignWidth keeps
    // them.
    const float size = std::trunc(GetNodePointSize(node));
    if (size > 0) {
        out.SetSize(size, false);
    }
    // The sized designs of a symbol are read from consecutive codes, variant 0 being the row's
    // own.
    out.code = static_cast<uint16_t>(row.code + variant);
    out.doubleByte = false;
    out.Measure(100.0f);
}

int32_t ceqn::GetIntegralSignWidth(const ceq* node) {
    if (node == nullptr) {
        return 0;
    }
    const ceqn_symbol& row = ceqn_table::GetIntegralSymbol(0);
    mychar glyph;
    glyph.face = *GetFontName(row.fontSlot);
    glyph.style = (GetNodeFontStyle(node) & kFontStyleBold) != 0 ? kFontStyleBold : 0;
    const float size = GetNodePointSize(node);
    if (size > 0) {
        glyph.SetSize(size, false);
    }
    glyph.code = row.code;
    glyph.Measure(100.0f);
    // The spacing entry is a percentage with a floor of one half: 75 gives 0.75 and 30 gives 0.5,
    // so an advance of 200 returns 150 or 100. The negated test also turns a NaN into 0.5.
    double f = GetSpacing(kSpacingIntegralCircle)->value / 100.0;
    if (!(f > 0.5)) {
        f = 0.5;
    }
    return TruncToInt(glyph.advance * f);
}

bool ceqn::IsOwnGreekFont(const ceq* node) {
    if (node == nullptr) {
        return false;
    }
    // The name as the node's style gives it, read in place (the text ends at its first NUL, as a copy would).
    const char* text = GetNodeFontNameText(node);
    // The tests stop at the first mismatch, so text + 2 is not touched for a name shorter than two
    // characters. "Greek" may stand anywhere after the prefix.
    return text[0] == 'Q' && text[1] == 'X' && std::strstr(text + 2, "Greek") != nullptr;
}

// ---- One glyph or more ----

bool ceqn::StretchVerticalHelperA(const ceq* node, uint32_t symbolId, uint32_t variant) {
    if (node == nullptr) {
        return false;
    }
    const float s = SizeEntryPoints(node);
    const cunit* limitEntry =
        GetSpacing(symbolId == ceqn_table::kXintId ? kSpacingVariableIntegrals : kSpacingVerticalFences);
    int32_t limit = RoundToInt(UnitToZoomedPoints(limitEntry->unit, limitEntry->value, s));
    const int32_t h = node->box.Height();
    // The point size at the current zoom decides before the limit does: at 12 points and 200
    // percent, a box 23 high returns true here and one 24 high goes on.
    if (s * static_cast<float>(zoom) / 100.0f > static_cast<float>(h)) {
        return true;
    }
    if (limit == 0) {
        mychar glyph;
        MeasureSymbolGlyph(node, symbolId, variant, glyph);
        limit = BoundsHeight(glyph);
    }
    return limit > h;
}

// Same test as the vertical one, on widths and with a floor of one and a half times the size: 12
// points at 100 percent return true below 18.
bool ceqn::StretchHorizontalHelperA(const ceq* node, uint32_t symbolId, uint32_t variant) {
    if (node == nullptr) {
        return false;
    }
    const float s = SizeEntryPoints(node);
    const cunit* limitEntry = GetSpacing(kSpacingHorizontalFences);
    int32_t limit = RoundToInt(UnitToZoomedPoints(limitEntry->unit, limitEntry->value, s));
    const int32_t w = node->box.Width();
    if (1.5f * s * static_cast<float>(zoom) / 100.0f > static_cast<float>(w)) {
        return true;
    }
    if (limit == 0) {
        mychar glyph;
        MeasureSymbolGlyph(node, symbolId, variant, glyph);
        limit = BoundsWidth(glyph);
    }
    return limit > w;
}

// ---- Pieces ----

bool ceqn::PiecesFitHeight3(const ceq* node, uint32_t top, uint32_t extension, uint32_t bottom) {
    if (node == nullptr) {
        return false;
    }
    mychar t, e, b;
    MeasureSymbolGlyph(node, top, 0, t);
    MeasureSymbolGlyph(node, extension, 0, e);
    MeasureSymbolGlyph(node, bottom, 0, b);
    // The room left by the end pieces must hold one whole extension. Height 100, bottom piece with
    // top 5 and ascent 25, and top piece with bottom 30 give 100 - 20 - 30 = 50, so an extension
    // 50 high fits and one of 51 does not.
    const int64_t room = static_cast<int64_t>(node->box.Height()) + (static_cast<int64_t>(b.bounds.top) - b.ascent) -
                         t.bounds.bottom;
    return BoundsHeight(e) <= room;
}

// The extension comes last here but second in PiecesFitHeight3; all are uint32_t ids, so a swap
// would compile silently.
bool ceqn::PiecesFitHeight4(const ceq* node, uint32_t top, uint32_t middle, uint32_t bottom, uint32_t extension) {
    if (node == nullptr) {
        return false;
    }
    mychar t, m, b, e;
    MeasureSymbolGlyph(node, top, 0, t);
    MeasureSymbolGlyph(node, middle, 0, m);
    MeasureSymbolGlyph(node, bottom, 0, b);
    MeasureSymbolGlyph(node, extension, 0, e);
    // The middle piece leaves two gaps, so the remaining room is halved and an extension must fit
    // into one half.
    const int64_t room = (static_cast<int64_t>(node->box.Height()) + b.bounds.top - b.ascent - m.ascent -
                          t.bounds.bottom) / 2;
    return BoundsHeight(e) <= room;
}

bool ceqn::PiecesFitWidth3(const ceq* node, uint32_t left, uint32_t extension, uint32_t right) {
    if (node == nullptr) {
        return false;
    }
    mychar l, e, r;
    MeasureSymbolGlyph(node, left, 0, l);
    MeasureSymbolGlyph(node, extension, 0, e);
    MeasureSymbolGlyph(node, right, 0, r);
    const int64_t room =
        static_cast<int64_t>(node->box.Width()) + l.bearing - r.bearing - l.advance - BoundsWidth(r);
    return BoundsWidth(e) <= room;
}

bool ceqn::PiecesFitWidth4(const ceq* node, uint32_t left, uint32_t middle, uint32_t right, uint32_t extension) {
    if (node == nullptr) {
        return false;
    }
    mychar l, m, r, e;
    MeasureSymbolGlyph(node, left, 0, l);
    MeasureSymbolGlyph(node, middle, 0, m);
    MeasureSymbolGlyph(node, right, 0, r);
    MeasureSymbolGlyph(node, extension, 0, e);
    const int64_t room = (static_cast<int64_t>(node->box.Width()) + l.bearing - r.bearing - m.advance - l.advance -
                          BoundsWidth(r)) / 2;
    return BoundsWidth(e) <= room;
}

// ---- Sized designs ----

namespace {

constexpr uint32_t kMaxVariant = 4;

// Returns the first design whose midpoint to the next one lies above the target. Sizes 10, 20 and
// 40 have midpoints 15 and 30, so a target of 14 picks 0, 15 picks 1 and 30 picks 2.
template <typename Extent>
uint32_t ChooseVariant(ceqn& equation, const ceq* node, uint32_t symbolId, uint32_t last, int32_t target,
                       Extent extent) {
    if (node == nullptr) {
        return 0;
    }
    // Keeps k inside sizes, which has kMaxVariant + 1 entries, whatever last the caller passes.
    const uint32_t n = last < kMaxVariant ? last : kMaxVariant;
    int32_t sizes[kMaxVariant + 1] = {};
    for (uint32_t k = 0; k <= n; ++k) {
        mychar glyph;
        equation.MeasureSymbolGlyph(node, symbolId, k, glyph);
        sizes[k] = extent(glyph);
    }
    for (uint32_t k = 0; k < n; ++k) {
        const int64_t middle = (static_cast<int64_t>(sizes[k]) + sizes[k + 1]) / 2;
        if (target < middle) {
            return k;
        }
    }
    return n;
}

}  // namespace

// The null test is needed here as well, because the height is read before ChooseVariant can check
// node.
uint32_t ceqn::StretchVerticalHelperB(const ceq* node, uint32_t symbolId, uint32_t lastVariant) {
    return ChooseVariant(*this, node, symbolId, lastVariant, node != nullptr ? node->box.Height() : 0, BoundsHeight);
}

uint32_t ceqn::StretchHorizontalHelperB(const ceq* node, uint32_t symbolId, uint32_t lastVariant) {
    return ChooseVariant(*this, node, symbolId, lastVariant, node != nullptr ? node->box.Width() : 0, BoundsWidth);
}
