// Equations of the stretchy shapes for the render comparisons of the vector exports: line-drawn shapes, frames,
// glyph-built fences, horizontal braces and integrals, each built as a tree of filled templates.
#pragma once

#include <initializer_list>

#include "export/eps_fixture.h"
#include "templates/arrow.h"
#include "templates/box_template.h"
#include "templates/division.h"
#include "templates/fence.h"
#include "templates/fraction.h"
#include "templates/horizontal_fence.h"
#include "templates/integral_box.h"
#include "templates/matrix.h"
#include "templates/over_under_arrow.h"
#include "templates/root.h"
#include "templates/under_over.h"

namespace shapecases {

using namespace epstest;

struct RenderCase {
    const char* name;
    const char* content;              // QXF content, or null
    ceq* (*build)();                  // the tree, when there is no content
    void (*prepare)(ceqn&) = nullptr;
};

// ---- Line-drawn shapes ----

// Fills every empty slot box of a template with a letter, so that each shape stretches over some content.
inline ceq* Filled(ceq* t) {
    for (ceq* c = t->firstChild; c != nullptr; c = c->next) {
        if (c->kind == ceq::kBox && c->firstChild == nullptr) {
            ceq::SetChildren(c, Letter('x'));
        } else if (c->kind == ceq::kTemplate) {
            Filled(c);
        }
    }
    return t;
}

// A row of templates, each filled.
inline ceq* RowOf(std::initializer_list<ceq*> templates) {
    ceq* row = Row({});
    ceq* first = nullptr;
    for (ceq* t : templates) {
        Filled(t);
        if (first == nullptr) {
            first = t;
        } else {
            ceq::AppendSiblings(first, t);
        }
    }
    ceq::SetChildren(row, first);
    return row;
}

// Framed boxes of the given styles with a grey background.
inline ceq* Frames(uint32_t from, uint32_t to) {
    ceq* row = Row({});
    ceq* first = nullptr;
    for (uint32_t style = from; style <= to; ++style) {
        ceq* box = Filled(ctempl_box::Create(style));
        for (ceq* c = box->firstChild; c != nullptr; c = c->next) {
            if (c->kind == ceq::kStretchy) {
                c->background = 150;
            }
        }
        if (first == nullptr) {
            first = box;
        } else {
            ceq::AppendSiblings(first, box);
        }
    }
    ceq::SetChildren(row, first);
    return row;
}

inline ceq* SolidMatrix() {
    ctempl_matrix::spec m;
    m.rows = 2;
    m.columns = 2;
    m.vlines[0] = {1, 0, 1};
    m.hlines[0] = {1, 0, 1};
    return ctempl_matrix::CreateFromSpec(m);
}

// Shapes whose EPS text draws what the screen draws. Both are laid out at the export's zoom, so that the comparison
// sees the drawing and not the rounding of a smaller zoom.
const RenderCase kLineCases[] = {
    {"fraction_bars", nullptr,
     [] { return RowOf({ctempl_vertical_fraction::Create(0), ctempl_left_right::Create(24, 24), ctempl_mid::Create(57)}); },
     nullptr},
    {"long_division_strokes", nullptr,
     [] { return RowOf({ctempl_division::Create(), ctempl_negate::Create(21), ctempl_negate::Create(37)}); }, nullptr},
    {"matrix_lines", nullptr, [] { return RowOf({SolidMatrix()}); }, nullptr},
    {"arrows", nullptr,
     [] {
         return RowOf({ctempl_arrow_under_over_box::Create(29), ctempl_arrow_under_over_box::Create(30),
                       ctempl_arrow_under_over_box::Create(31), ctempl_arrow_under_over_box::Create(45),
                       ctempl_arrow_under_over_box::Create(46), ctempl_arrow_under_over_box::Create(47)});
     },
     nullptr},
    {"harpoons", nullptr,
     [] {
         return RowOf({ctempl_arrow_under_over_box::Create(48), ctempl_arrow_under_over_box::Create(49),
                       ctempl_arrow_under_over_box::Create(50), ctempl_overarrow::Create(51),
                       ctempl_underarrow::Create(52), ctempl_overarrow::Create(53), ctempl_underarrow::Create(54)});
     },
     nullptr},
    // Fences of vertical arrows, as files from other programs hold them: up and down around a letter, up-down
    // around a fraction, a down arrow alone in the left-fence template.
    {"vertical_arrow_fences",
     "\\B{\\T(0,0){\\B{\\C(x)}\\V(26)\\V(27)}\\T(0,0){\\B{\\T(6){\\B{\\C(a)}\\B{\\C(b)}\\V(23)}}\\V(28)"
     "\\V(28)}\\T(1,0){\\B{\\C(y)}\\V(27)}}",
     nullptr, nullptr},
#define QX_FRAME_CASE(n) {"frame_" #n, nullptr, [] { return Frames(n, n); }, AddGrey},
    QX_FRAME_CASE(0) QX_FRAME_CASE(1) QX_FRAME_CASE(2) QX_FRAME_CASE(3) QX_FRAME_CASE(4) QX_FRAME_CASE(5)
    QX_FRAME_CASE(6) QX_FRAME_CASE(11) QX_FRAME_CASE(12) QX_FRAME_CASE(13) QX_FRAME_CASE(14) QX_FRAME_CASE(15)
};

// Shapes whose EPS geometry is defined apart from the screen's: radicals with their own tail, angle brackets and
// corners stroked on the item's edges, the circle centred at W/2 from the top, the ellipse and the rounded frames
// without inset. Their ink box stays within 2 points of the screen's.
const RenderCase kOwnGeometryCases[] = {
    {"roots", nullptr,
     [] { return RowOf({ctempl_sqrt::Create(), ctempl_root_of::Create(), ctempl_rsqrt::Create()}); }, nullptr},
    {"angles_corners", nullptr,
     [] {
         return RowOf({ctempl_left_right::Create(9, 10), ctempl_left_right::Create(63, 64),
                        ctempl_left_right::Create(65, 66), ctempl_left_right::Create(67, 68)});
     },
     nullptr},
    QX_FRAME_CASE(7) QX_FRAME_CASE(8) QX_FRAME_CASE(9) QX_FRAME_CASE(10)
#undef QX_FRAME_CASE
};


// ---- Glyph-built shapes ----

// A matrix column of `rows` letters: content tall enough for every fence and integral to be assembled from pieces.
inline ceq* Column(uint32_t rows) {
    ctempl_matrix::spec m;
    m.rows = rows;
    m.columns = 1;
    return Filled(ctempl_matrix::CreateFromSpec(m));
}

// The template with its first slot holding `content` (a letter when null), every other slot filled.
inline ceq* Holding(ceq* t, ceq* content) {
    if (content != nullptr && t != nullptr && t->firstChild != nullptr) {
        ceq::SetChildren(t->firstChild, content);
    }
    return Filled(t);
}

// Every fence pair around a letter (one sized design each) or around a tall column (pieces).
inline ceq* Fences(bool tall) {
    const auto fence = [tall](uint32_t left, uint32_t right) {
        return Holding(ctempl_left_right::Create(left, right), tall ? Column(6) : nullptr);
    };
    return RowOf({fence(3, 4), fence(5, 6), fence(7, 8), fence(11, 12), fence(13, 14), fence(33, 34), fence(39, 40)});
}

// A run of letters wide enough for the horizontal shapes to be assembled from pieces.
inline ceq* Wide() {
    ceq* first = nullptr;
    for (int i = 0; i < 14; ++i) {
        ceq* c = Letter(i % 2 == 0 ? 'x' : 'y');
        if (first == nullptr) {
            first = c;
        } else {
            ceq::AppendSiblings(first, c);
        }
    }
    return first;
}

inline ceq* Horizontals(bool wide) {
    return RowOf({Holding(ctempl_upper_horizontal::Create(15), wide ? Wide() : nullptr),
                  Holding(ctempl_lower_horizontal::Create(16), wide ? Wide() : nullptr),
                  Holding(ctempl_upper_horizontal::Create(17), wide ? Wide() : nullptr),
                  Holding(ctempl_lower_horizontal::Create(18), wide ? Wide() : nullptr),
                  Holding(ctempl_upper_horizontal::Create(19), wide ? Wide() : nullptr),
                  Holding(ctempl_lower_horizontal::Create(20), wide ? Wide() : nullptr),
                  Holding(ctempl_over::Create(41), wide ? Wide() : nullptr),
                  Holding(ctempl_over::Create(42), wide ? Wide() : nullptr)});
}

// Integral templates: stretchy signs (stretchy 1) or integral elements (0) of each kind, one to three signs.
inline ceq* Integrals(uint32_t stretchy, bool tall) {
    return RowOf({Holding(ctempl_int_box::Create(stretchy, 0, 1), tall ? Column(5) : nullptr),
                  Holding(ctempl_int_box::Create(stretchy, 1, 2), tall ? Column(5) : nullptr),
                  Holding(ctempl_int_box::Create(stretchy, 2, 3), tall ? Column(5) : nullptr),
                  Holding(ctempl_int_box::Create(stretchy, 3, 1), tall ? Column(5) : nullptr),
                  Holding(ctempl_int_box::Create(stretchy, 0, 3), tall ? Column(5) : nullptr)});
}

// Integral templates without the arrowed kinds: plain signs and contour rings over one to three signs.
inline ceq* RingIntegrals(uint32_t stretchy, bool tall) {
    return RowOf({Holding(ctempl_int_box::Create(stretchy, 0, 1), tall ? Column(5) : nullptr),
                  Holding(ctempl_int_box::Create(stretchy, 1, 1), tall ? Column(5) : nullptr),
                  Holding(ctempl_int_box::Create(stretchy, 1, 2), tall ? Column(5) : nullptr),
                  Holding(ctempl_int_box::Create(stretchy, 1, 3), tall ? Column(5) : nullptr),
                  Holding(ctempl_int_box::Create(stretchy, 0, 3), tall ? Column(5) : nullptr)});
}

// A case with the number of glyphs its EPS text fits into rectangles (BUZ0vsf lines): every shape drawn as one
// sized design, or none but the wide tilde and hat and the integral arrows when the content is tall or wide.
struct GlyphCase {
    RenderCase render;
    size_t fitted;
};

const GlyphCase kGlyphCases[] = {
    {{"fences_one_glyph", nullptr, [] { return Fences(false); }, nullptr}, 14},
    {{"fences_pieces", nullptr, [] { return Fences(true); }, nullptr}, 0},
    {{"horizontal_one_glyph", nullptr, [] { return Horizontals(false); }, nullptr}, 8},
    {{"horizontal_pieces", nullptr, [] { return Horizontals(true); }, nullptr}, 2},
};

// Integrals with their contour rings and arrows, compared where a screen pixel is a quarter point: the screen
// strokes a ring one pixel wide, the EPS text 0.219 points. Ten signs and two arrows; two arrows alone.
const GlyphCase kIntegralCases[] = {
    {{"integrals_one_glyph", nullptr, [] { return Integrals(1, false); }, nullptr}, 12},
    {{"integrals_pieces", nullptr, [] { return Integrals(1, true); }, nullptr}, 2},
    {{"integral_elements", nullptr, [] { return Integrals(0, false); }, nullptr}, 2},
};

}  // namespace shapecases
