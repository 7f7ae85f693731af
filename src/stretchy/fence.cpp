// Fitting the glyph-built fences to their content. All fifteen classes run one routine; the member table says what
// differs: the sized-design row and how many larger designs it has, the pieces, how the assembled width is taken,
// whether the chosen design is measured again, and how modes 3 and 5 place the baseline.
//
// Draw paints what the last fit chose, so it needs only the record and the box.
//
// Every length is summed in double or 64 bits and converted once, saturating: the level comes from files and may be
// any 32-bit number, spacing values may be huge, and the zoom may be 0.
#include <cmath>
#include <cstdint>

#include "foundation/font/mychar.h"
#include "foundation/font/myfont.h"
#include "model/ceq.h"
#include "model/ceqn.h"
#include "model/ceqn_table.h"
#include "model/info.h"
#include "model/unit.h"
#include "editing/ceqn_editor.h"
#include "elements/ceqn_draw.h"
#include "stretchy/corner.h"
#include "stretchy/fence.h"
#include "stretchy/stretch_common.h"

namespace {

using stretchy::DesignCode;
using stretchy::Round;
using stretchy::Sat;
using stretchy::Trunc;

// Where the width of an assembled fence comes from. The two brace choices combine several pieces,
// because a brace's middle piece sticks out past its ends; the other three take the width of a
// single glyph.
enum class WidthFrom { TopPiece, BottomPiece, BaseGlyph, LeftBrace, RightBrace };

// The entries below are filled by position, so adding or moving a field shifts the values after it
// in each of them. The piece rows stand in the order top, extension, bottom, middle, which is not
// the order in which the brace calls take them.
struct FenceMember {
    uint32_t glyphRow;
    uint32_t designs;  // larger designs after the base one
    uint32_t top;
    uint32_t extension;
    uint32_t bottom;
    uint32_t middle;  // braces only; 0 for three-piece fences
    WidthFrom width;
    // When false, the box keeps the base design's width even if a larger design is chosen.
    bool variantMeasured;
    bool roundedSize;     // the parentheses round the symbol point size
    bool floatingMode3;   // the left parenthesis halves the height difference in floating point
    bool mode5AsMode0;    // the parentheses sit on the axis in mode 5
};

// Read by position: row 282 holds the base design, which has 4 larger ones; rows 369, 368 and 367
// are the top, the extension and the bottom; 0 says there is no middle piece.
constexpr FenceMember kLparen{282, 4, 369, 368, 367, 0, WidthFrom::TopPiece, true, true, true, true};
constexpr FenceMember kRparen{410, 4, 372, 371, 370, 0, WidthFrom::BottomPiece, true, true, false, true};
constexpr FenceMember kLbracket{244, 2, 121, 120, 119, 0, WidthFrom::BottomPiece, true, false, false, false};
constexpr FenceMember kRbracket{395, 2, 124, 123, 122, 0, WidthFrom::BottomPiece, true, false, false, false};
// Unlike its right partner, this one keeps the base design's width for the larger designs.
constexpr FenceMember kLbbracket{242, 2, 75, 74, 73, 0, WidthFrom::BottomPiece, false, false, false, false};
constexpr FenceMember kRbbracket{393, 2, 78, 77, 76, 0, WidthFrom::BottomPiece, true, false, false, false};
constexpr FenceMember kLopen{531, 2, 534, 533, 532, 0, WidthFrom::BottomPiece, true, false, false, false};
constexpr FenceMember kRopen{535, 2, 538, 537, 536, 0, WidthFrom::BottomPiece, true, false, false, false};
constexpr FenceMember kLbrace{243, 2, 114, 112, 111, 113, WidthFrom::LeftBrace, true, false, false, false};
constexpr FenceMember kRbrace{394, 2, 118, 116, 115, 117, WidthFrom::RightBrace, true, false, false, false};
// A floor has no top end, so its extension row serves as the top piece too, and its bottom row is
// the square bracket's. The ceilings mirror this: they use the bracket's top row, and the
// extension row again as the bottom.
constexpr FenceMember kLfloor{266, 2, 120, 120, 119, 0, WidthFrom::BaseGlyph, true, false, false, false};
constexpr FenceMember kRfloor{397, 2, 123, 123, 122, 0, WidthFrom::BaseGlyph, true, false, false, false};
constexpr FenceMember kLceil{245, 2, 121, 120, 120, 0, WidthFrom::BaseGlyph, false, false, false, false};
constexpr FenceMember kRceil{396, 2, 124, 123, 123, 0, WidthFrom::BaseGlyph, false, false, false, false};
// Corners are sized with the left white bracket's metrics and keep its base width in every form.
constexpr FenceMember kCorner{242, 2, 75, 74, 73, 0, WidthFrom::BaseGlyph, false, false, false, false};
// Holds the same values as the left white bracket, so a fence with an unknown subtype is fitted
// and drawn like that one.
constexpr FenceMember kUnknown{242, 2, 75, 74, 73, 0, WidthFrom::BottomPiece, false, false, false, false};

int32_t BoundsWidth(const mychar& c) { return Sat(static_cast<int64_t>(c.bounds.right) - c.bounds.left); }

constexpr uint32_t kStackTemplate = 52;  // two full-size parts stacked without a rule (buildrel)

// Whether the fenced content is a binomial's: one stack of two full-size parts without a rule, alone in the slot.
// From 300 % up, two rows of letters are taller than the point size by less than one and a half increments, so the
// semi-fixed height, rounded to the nearest increment, would stop almost half an increment short of their ink: the
// binomial's fences take the next whole increment instead.
bool IsBinomialStack(const ceq* content) {
    // Anything beside the stack, even one more node, makes this false, and the height is then
    // rounded to the nearest increment as for other content.
    const ceq* c = content->firstChild;
    return c != nullptr && c->next == nullptr && c->kind == ceq::kTemplate && c->subtype == kStackTemplate;
}

// A symbol row's glyph in the node's style at `size` points (kept when not above 0), measured at the zoom.
void MeasureRow(ceqn& eq, const ceq* node, uint32_t row, float size, mychar& out) {
    // Face, style, size and code have to be in place before Measure, whose bounds and bearing feed
    // the width. The target may be the node's own glyph with values from an earlier fit, so
    // doubleByte is cleared as well.
    const ceqn_symbol sym = eq.GetEffectiveSymbol(row);
    out.face = *eq.GetFontName(sym.fontSlot);
    out.style = eq.GetNodeFontStyle(node);
    if (size > 0) {
        out.SetSize(size, false);
    }
    out.code = sym.code;
    out.doubleByte = false;
    out.Measure(static_cast<float>(eq.zoom));
}

// Works in a fixed order: lengths, height by alignment mode, one glyph or pieces, width, baseline.
// Later steps read the box and glyph that earlier ones set, so they cannot be swapped. A null
// argument or a node without a parent leaves everything as it was.
void FitFence(const FenceMember& m, ceqn* eq, ceq* node, ceq* content) {
    if (eq == nullptr || node == nullptr || node->parent == nullptr || content == nullptr) {
        return;
    }
    const double z = static_cast<double>(eq->zoom) / 100.0;
    const double pt = eq->GetSize(node->size)->Convert(cunit::kPoint, eq->GetFullSizePoints());
    const double ptz = pt * z;

    const int64_t hc = static_cast<int64_t>(content->box.bottom) - content->box.top;
    const int64_t ic = static_cast<int64_t>(content->ink.bottom) - content->ink.top;
    const int64_t bc = content->ink.bottom;
    const int64_t cb = content->baseline;

    const cunit* overhang = eq->GetSpacing(0);
    int64_t gap = Round(eq->UnitToZoomedPoints(overhang->unit, overhang->value, static_cast<float>(pt)));
    // A negative overhang must not shrink the fence below two zoomed pixels. With z 1, ink height
    // 10 and gap -6 the sum would be -2, so the gap becomes (2 - 10) / 2 = -4 and the sum is 2
    // again.
    if (gap < 0 && static_cast<double>(ic + 2 * gap) < 2.0 * z) {
        gap = Trunc((2.0 * z - static_cast<double>(ic)) * 0.5);
    }
    const cunit* step = eq->GetSpacing(84);
    const double inc = eq->UnitToZoomedPoints(step->unit, step->value, static_cast<float>(pt));
    // Spacing 98 is read as a plain percentage, the share of the point size below the baseline.
    // With ptz 12 and p 25, a is 9 and d is 9 - 6 = 3: the distance from the middle of a full-size
    // box down to its baseline.
    const double p = eq->GetSpacing(98)->value;
    const double a = ptz * (100.0 - p) / 100.0;
    const double d = a - (a + ptz * p / 100.0) * 0.5;

    const uint32_t style = eq->GetNodeFontStyle(node);
    float sym = eq->GetNodeSymbolPointSize(node);
    if (m.roundedSize) {
        sym = static_cast<float>(Round(sym));
    }

    MeasureRow(*eq, node, m.glyphRow, sym, node->glyph);
    // Kept apart because the glyph's code is replaced below when a larger design is measured, and
    // DesignCode has to start from the base one.
    const uint16_t baseCode = node->glyph.code;
    node->box.left = 0;
    node->box.top = 0;

    // Mode 6 stands for a parent without alignment info. It matches no case below, so the height
    // and the baseline stay as the node had them, and only the design and the width are fitted.
    uint32_t mode = 6;
    int32_t level = 0;
    ceq_info* parentInfo = ceq::GetInfo(node->parent);
    if (parentInfo != nullptr && parentInfo->IsKindOf(cinfo_align::kClassName)) {
        const auto* align = static_cast<const cinfo_align*>(parentInfo);
        mode = align->mode;
        level = align->value;
    }
    // The product is taken in double because the level can be any 32-bit number; it may also be
    // negative and make the fence smaller.
    const double levelInc = static_cast<double>(level) * inc;
    const int64_t l = Round(levelInc);

    const bool binomial = IsBinomialStack(content);
    const int64_t middle2 = stretchy::SemiFixedMiddle2(content, ptz);
    int64_t h = 0;
    bool heightSet = true;
    // Modes 0 to 2 follow the content's size, modes 3 and 4 grow from the point size in
    // increments, and mode 5 ignores the content's height. The overhang counts twice in each, for
    // top and bottom, and the level is added once.
    switch (mode) {
        case 0:
            h = hc + 2 * gap + l;
            break;
        case 1:
        case 2:
            h = bc + 2 * gap + l;
            break;
        case 3:
        case 4: {
            int64_t extra = 0;
            // The increment is 0 at zoom 0, and dividing by it would give no usable number of
            // steps.
            if (inc > 0) {
                // With ptz 40, inc 10 and ink height 54, steps is 1.4: ordinary content gets one
                // increment and a height of 50 before overhang and level, a binomial gets two and
                // 60.
                const double steps = (static_cast<double>(ic) - ptz) / inc;
                // A binomial's fences take the increments that cover both of its parts.
                const double whole = binomial ? std::ceil(steps) : static_cast<double>(Round(steps));
                extra = Round(whole * inc);
                // Content smaller than the point size gives negative steps; the fence then stays
                // at the point size.
                if (extra < 0) {
                    extra = 0;
                }
            }
            h = static_cast<int64_t>(Trunc(ptz)) + 2 * gap + l + extra;
            break;
        }
        case 5:
            h = static_cast<int64_t>(Trunc(ptz)) + 2 * gap + l;
            break;
        default:
            heightSet = false;
            break;
    }
    if (heightSet) {
        int32_t height = Sat(h);
        // A negative level or overhang can bring the height to 0 or below, so two zoomed pixels
        // are the least it may be.
        if (static_cast<double>(height) < 2.0 * z) {
            height = Trunc(2.0 * z);
        }
        node->box.bottom = height;
    }

    cinfo_stretch* info = stretchy::StretchRecord(node);
    // The height has to be in the box by now, as these helpers get the node and no height of their
    // own. Pieces are used when the first helper declines a single glyph and the pieces also fit
    // the height; if they do not fit, the choice falls back to one glyph.
    bool oneGlyph = eq->StretchVerticalHelperA(node, m.glyphRow, m.designs);
    if (!oneGlyph) {
        oneGlyph = m.middle != 0 ? !eq->PiecesFitHeight4(node, m.top, m.middle, m.bottom, m.extension)
                                 : !eq->PiecesFitHeight3(node, m.top, m.extension, m.bottom);
    }
    int32_t width = 0;
    if (oneGlyph) {
        uint32_t v = eq->StretchVerticalHelperB(node, m.glyphRow, m.designs);
        // Design numbers run from 0, the base, to m.designs, so a higher answer is brought down to
        // the largest design.
        if (v > m.designs) {
            v = m.designs;
        }
        if (info != nullptr) {
            // DrawFence reads these two fields to repeat the choice. The record can be null, and
            // the width and baseline are fitted all the same.
            info->oneGlyph = 1;
            info->variant = v;
        }
        if (m.variantMeasured) {
            node->glyph.code = DesignCode(baseCode, v, m.designs);
            node->glyph.Measure(static_cast<float>(eq->zoom));
        }
        width = BoundsWidth(node->glyph);
    } else {
        if (info != nullptr) {
            info->oneGlyph = 0;
            info->variant = 0;
        }
        switch (m.width) {
            case WidthFrom::TopPiece:
            case WidthFrom::BottomPiece: {
                mychar piece;
                MeasureRow(*eq, node, m.width == WidthFrom::TopPiece ? m.top : m.bottom, sym, piece);
                width = BoundsWidth(piece);
                break;
            }
            case WidthFrom::BaseGlyph:
                width = BoundsWidth(node->glyph);
                break;
            case WidthFrom::LeftBrace: {
                // This overwrites the node's base glyph with the top piece. The width is the top
                // piece's plus the distance by which the middle piece starts further left: width
                // 6, bearing 4 and a middle bearing of 1 give 9.
                MeasureRow(*eq, node, m.top, sym, node->glyph);
                mychar middle;
                MeasureRow(*eq, node, m.middle, sym, middle);
                width = Sat(static_cast<int64_t>(BoundsWidth(node->glyph)) + node->glyph.bearing - middle.bearing);
                break;
            }
            case WidthFrom::RightBrace: {
                MeasureRow(*eq, node, m.top, sym, node->glyph);
                mychar middle;
                MeasureRow(*eq, node, m.middle, sym, middle);
                // The extension piece is measured in the middle piece's face.
                mychar extension;
                extension.face = middle.face;
                extension.style = style;
                if (sym > 0) {
                    extension.SetSize(sym, false);
                }
                extension.code = eq->GetEffectiveSymbol(m.extension).code;
                extension.Measure(static_cast<float>(eq->zoom));
                // The middle and top pieces share the stem, which is as wide as the extension, so
                // it is taken off once: 7 + 6 - 2 = 11.
                width = Sat(static_cast<int64_t>(BoundsWidth(middle)) + BoundsWidth(node->glyph) -
                            BoundsWidth(extension));
                break;
            }
        }
    }
    // The box starts at 0, so its right edge equals the width. The whole box counts as ink,
    // whatever the glyph's own bounds are.
    node->box.right = width;
    node->ink = node->box;

    const double hNow = static_cast<double>(node->box.bottom);
    switch (mode) {
        case 0:
            // The fence's middle lies d above the baseline. With height 20 and d 3 the baseline is
            // at 13, and the middle at 10.
            node->baseline = Trunc(hNow * 0.5 + d);
            break;
        case 1:
            // The height has grown by the whole level, so half of it goes above the content and
            // half below: cb 12, gap 2 and levelInc 6 give 17.
            node->baseline = Sat(cb + gap + Round(levelInc * 0.5));
            break;
        case 2:
            // This mode also moves the content's own baseline, so that content and fence are both
            // centred on the axis. The caller's content node is changed here.
            content->baseline = Trunc(static_cast<double>(hc) * 0.5 + d);
            node->baseline = Trunc(hNow * 0.5 + d);
            break;
        case 3:
            // middle2 is twice the content's middle, so halving its difference from the height
            // lines up the two middles. The two forms part on odd differences: with cb 14, middle2
            // 30 and height 25, floating point gives 11.5, cut to 11, while the integer form gives
            // 14 - 2 = 12.
            if (m.floatingMode3) {
                node->baseline = Trunc(static_cast<double>(cb) - (static_cast<double>(middle2) - hNow) * 0.5);
            } else {
                node->baseline = Sat(cb - (middle2 - static_cast<int64_t>(node->box.bottom)) / 2);
            }
            break;
        case 4:
            stretchy::CentreOnMinus(*eq, node, sym, node->box.bottom, middle2, content, node->baseline);
            break;
        case 5:
            if (m.mode5AsMode0) {
                node->baseline = Trunc(hNow * 0.5 + d);
            } else {
                // The part of the level above the baseline follows the same percentage as the
                // point size. With a 9, gap 1, levelInc 4 and p 25 the baseline is 9 + 1 + 3 = 13.
                node->baseline = Trunc(a + static_cast<double>(gap) + levelInc * (100.0 - p) / 100.0);
            }
            break;
        default:
            break;
    }
}

// Drawing finds its member by subtype while fitting finds it by class, so both must lead to the
// same entry, or the pieces drawn will not match the width fitted. Corners are absent because they
// are drawn as lines.
const FenceMember* MemberOf(uint32_t subtype) {
    switch (subtype) {
        case 3: return &kLparen;
        case 4: return &kRparen;
        case 5: return &kLbracket;
        case 6: return &kRbracket;
        case 7: return &kLbrace;
        case 8: return &kRbrace;
        case 11: return &kLfloor;
        case 12: return &kRfloor;
        case 13: return &kLceil;
        case 14: return &kRceil;
        case 33: return &kLbbracket;
        case 34: return &kRbbracket;
        case 39: return &kLopen;
        case 40: return &kRopen;
        case 0xFFFFFFFFu: return &kUnknown;
        default: return nullptr;
    }
}

}  // namespace

namespace stretchy {

void DrawFence(Canvas& dc, ceqn_draw& context, ceqn& eq, const ceq* node) {
    if (node == nullptr) {
        return;
    }
    const FenceMember* m = MemberOf(node->subtype);
    if (m == nullptr) {
        return;
    }
    DrawFrame frame(dc, eq, node, DrawFrame::Kind::Glyph);
    const cinfo_stretch* record = StretchRecord(node);
    ceq* target = const_cast<ceq*>(node);
    // Without a record there is no chosen design to repeat, so the fence is put together from its
    // pieces.
    if (record == nullptr || !record->IsOneGlyph()) {
        if (m->middle != 0) {
            context.DrawVerticalBrace(&dc, target, m->top, m->middle, m->bottom, m->extension);
        } else {
            context.DrawVerticalPieces(&dc, target, m->top, m->extension, m->bottom);
        }
        return;
    }
    mychar glyph;
    // Only the font of this glyph is used, so its code is passed as 0; the real code is worked out
    // from the recorded design in the DrawGlyph call.
    SetSymbolGlyph(eq, node, m->glyphRow, 0, eq.GetNodePointSize(node), glyph);
    myfont font;
    static_cast<const myfont&>(glyph).CopyTo(font);
    context.DrawGlyph(&dc, font, node->box, DesignCode(eq.GetEffectiveSymbol(m->glyphRow).code, record->variant, m->designs));
}

}  // namespace stretchy

// The node is not tested here because DrawFence returns on null itself.
#define QX_FENCE_DRAW(cls)                                                                          \
    void cls::Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const {          \
        if (dc != nullptr && context != nullptr && editor != nullptr) {                             \
            stretchy::DrawFence(*dc, *context, *editor, node);                                      \
        }                                                                                           \
    }

// The generated bodies are alike: the node's subtype, not the class, decides which fence appears.
QX_FENCE_DRAW(cvariable_lparen)
QX_FENCE_DRAW(cvariable_rparen)
QX_FENCE_DRAW(cvariable_lbracket)
QX_FENCE_DRAW(cvariable_rbracket)
QX_FENCE_DRAW(cvariable_lbrace)
QX_FENCE_DRAW(cvariable_rbrace)
QX_FENCE_DRAW(cvariable_lfloor)
QX_FENCE_DRAW(cvariable_rfloor)
QX_FENCE_DRAW(cvariable_lceil)
QX_FENCE_DRAW(cvariable_rceil)
QX_FENCE_DRAW(cvariable_lbbracket)
QX_FENCE_DRAW(cvariable_rbbracket)
QX_FENCE_DRAW(cvariable_lopenbracket)
QX_FENCE_DRAW(cvariable_ropenbracket)
QX_FENCE_DRAW(cvariable_unknown)

#undef QX_FENCE_DRAW

namespace stretchy {

int32_t CornerLineWidth(ceqn& eq, const ceq* node) {
    if (node == nullptr) {
        return 1;
    }
    const double pt = TemplatePoints(eq, node);
    double t = ZoomedSpacing(eq, 3, pt);
    if ((eq.GetNodeFontStyle(node) & kFontStyleBold) != 0) {
        // The bold factor is applied before the single rounding: 2.9 with a spacing 99 of 50 is
        // 4.35 and gives 4.
        t *= 1.0 + SpacingNumber(eq, 99) / 100.0;
    }
    const int32_t w = Round(t);
    return w < 1 ? 1 : w;
}

void DrawCorner(Canvas& dc, ceqn& eq, const ceq* node) {
    if (node == nullptr || node->subtype < 63 || node->subtype > 68) {
        return;
    }
    // The line width comes from the last fit and is held between 1 and the largest signed 32-bit
    // value, since it is narrowed to int32_t for the frame.
    const int64_t w = node->param <= 1 ? 1 : (node->param > 0x7FFFFFFFu ? 0x7FFFFFFF : node->param);
    const int64_t h = w / 2;
    const int64_t l = node->box.left, t = node->box.top, r = node->box.right, b = node->box.bottom;
    const int64_t width = r - l;
    DrawFrame frame(dc, eq, node, DrawFrame::Kind::Lines, static_cast<int32_t>(w));
    auto path = [&dc](int64_t x0, int64_t y0, int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
        dc.MoveTo(Sat(x0), Sat(y0));
        dc.LineTo(Sat(x1), Sat(y1));
        dc.LineTo(Sat(x2), Sat(y2));
    };
    // Points are set in by half the line width so that the stroke stays inside the box edges. Both
    // arms take their length from the box's width: with a box 20 wide and 60 tall at 0, 0 and w 4,
    // the line runs (18, 2), (2, 2), (2, 18), and the lower 40 pixels stay empty.
    const auto upperLeft = [&] { path(r - h, t + h, l + h, t + h, l + h, t + width - h); };
    const auto upperRight = [&] { path(l + h, t + h, r - h, t + h, r - h, t + width - h); };
    const auto lowerLeft = [&] { path(l + h, b - width + h, l + h, b - h, r - h, b - h); };
    const auto lowerRight = [&] { path(l + h, b - h, r - h, b - h, r - h, b - width + h); };
    switch (node->subtype) {
        case 63: upperLeft(); break;
        case 64: upperRight(); break;
        case 65: lowerLeft(); break;
        case 66: lowerRight(); break;
        case 67: upperLeft(); lowerLeft(); break;
        // The range test at the top leaves only 68 for this case.
        default: upperRight(); lowerRight(); break;
    }
}

}  // namespace stretchy

namespace {

void FitCorner(ceqn* eq, ceq* node, ceq* content) {
    if (eq == nullptr || node == nullptr || node->parent == nullptr || content == nullptr) {
        return;
    }
    // The line width is needed by DrawCorner, and FitFence does not set it. The null tests above
    // come first because the width is worked out before FitFence makes its own.
    node->param = static_cast<uint32_t>(stretchy::CornerLineWidth(*eq, node));
    FitFence(kCorner, eq, node, content);
}

}  // namespace

// Fit and draw for a corner class. The context is not tested, as DrawCorner does not take it, and
// a null node is turned away there.
#define QX_CORNER(cls)                                                                              \
    void cls::Stretch(ceqn* eq, ceq* node, ceq* content) { FitCorner(eq, node, content); }          \
    void cls::Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const {          \
        if (dc != nullptr && editor != nullptr) {                                                   \
            stretchy::DrawCorner(*dc, *editor, node);                                               \
        }                                                                                           \
    }

QX_CORNER(cvariable_ulcorner)
QX_CORNER(cvariable_urcorner)
QX_CORNER(cvariable_llcorner)
QX_CORNER(cvariable_lrcorner)
QX_CORNER(cvariable_ullcorner)
QX_CORNER(cvariable_ulrcorner)

#undef QX_CORNER

void cvariable_lparen::Stretch(ceqn* eq, ceq* node, ceq* content) { FitFence(kLparen, eq, node, content); }
// Each class passes its own member; the entry named here must be the one MemberOf returns for the
// class's subtype.
void cvariable_rparen::Stretch(ceqn* eq, ceq* node, ceq* content) { FitFence(kRparen, eq, node, content); }
void cvariable_lbracket::Stretch(ceqn* eq, ceq* node, ceq* content) { FitFence(kLbracket, eq, node, content); }
void cvariable_rbracket::Stretch(ceqn* eq, ceq* node, ceq* content) { FitFence(kRbracket, eq, node, content); }
void cvariable_lbbracket::Stretch(ceqn* eq, ceq* node, ceq* content) { FitFence(kLbbracket, eq, node, content); }
void cvariable_rbbracket::Stretch(ceqn* eq, ceq* node, ceq* content) { FitFence(kRbbracket, eq, node, content); }
void cvariable_lopenbracket::Stretch(ceqn* eq, ceq* node, ceq* content) { FitFence(kLopen, eq, node, content); }
void cvariable_ropenbracket::Stretch(ceqn* eq, ceq* node, ceq* content) { FitFence(kRopen, eq, node, content); }
void cvariable_lbrace::Stretch(ceqn* eq, ceq* node, ceq* content) { FitFence(kLbrace, eq, node, content); }
void cvariable_rbrace::Stretch(ceqn* eq, ceq* node, ceq* content) { FitFence(kRbrace, eq, node, content); }
void cvariable_lfloor::Stretch(ceqn* eq, ceq* node, ceq* content) { FitFence(kLfloor, eq, node, content); }
void cvariable_rfloor::Stretch(ceqn* eq, ceq* node, ceq* content) { FitFence(kRfloor, eq, node, content); }
void cvariable_lceil::Stretch(ceqn* eq, ceq* node, ceq* content) { FitFence(kLceil, eq, node, content); }
void cvariable_rceil::Stretch(ceqn* eq, ceq* node, ceq* content) { FitFence(kRceil, eq, node, content); }
void cvariable_unknown::Stretch(ceqn* eq, ceq* node, ceq* content) { FitFence(kUnknown, eq, node, content); }
