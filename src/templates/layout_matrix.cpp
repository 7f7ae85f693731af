// Layout of the matrix template: columns of cells aligned within each column, rows on common baselines, and the
// partition lines of the record placed halfway into the gaps between columns and rows.
#include <cmath>

#include "elements/celem_box.h"
#include "elements/celem_multibox.h"
#include "foundation/helpers.h"
#include "templates/layout_template.h"
#include "templates/matrix.h"

using namespace qxtlayout;

namespace {

constexpr uint32_t kMax = cinfo_matrix::kLines;

// The grid as laid out: at most the record's columns and rows, and only the columns and cells present.
struct grid {
    ceq* columns[kMax] = {};
    ceq* cells[kMax][kMax] = {};
    uint32_t nc = 0;
    uint32_t nr = 0;
};

void Collect(ceq* t, const cinfo_matrix& m, grid& g) {
    const uint32_t wantColumns = m.columns < kMax ? m.columns : kMax;
    const uint32_t wantRows = m.rows < kMax ? m.rows : kMax;
    uint32_t deepest = 0;
    for (ceq* c = t->firstChild; c != nullptr && g.nc < wantColumns; c = c->next) {
        uint32_t j = 0;
        for (ceq* cell = c->firstChild; cell != nullptr && j < wantRows; cell = cell->next) {
            g.cells[g.nc][j++] = cell;
        }
        deepest = j > deepest ? j : deepest;
        g.columns[g.nc++] = c;
    }
    g.nr = deepest;
}

// Orders a line's two ends and keeps the part inside 0..count-1; false when none of it is inside.
bool ClampEnds(uint32_t a, uint32_t b, uint32_t count, uint32_t* first, uint32_t* last) {
    const uint32_t lo = a < b ? a : b;
    const uint32_t hi = a < b ? b : a;
    if (count == 0 || lo >= count) {
        return false;
    }
    *first = lo;
    *last = hi < count ? hi : count - 1;
    return true;
}

bool IsBoxWithRecord(ceq* node) {
    const ceq_info* info = ceq::GetInfo(node);
    return info != nullptr && info->IsKindOf(cinfo_box::kClassName);
}

void MarkLaidOut(ceq* line) {
    line->ink.Set(0, 0, SignedWidth(line->box), SignedHeight(line->box));
    line->flags = (line->flags & ~(ceq::kFlagLayoutRequested | ceq::kFlagRelayoutPending)) | ceq::kFlagLaidOut;
}

void Empty(ceq* line) {
    line->box.Set(0, 0, 0, 0);
    line->ink.Set(0, 0, 0, 0);
}

int32_t HalfGap(int32_t from, int32_t to) { return Half(SatSub(to, from)); }

// The line spacing a row's cells ask for (in points at size p), as a line of a multi-line box asks for it: the
// greatest space after the cells of the row (`after`) or before them; 0 where none asks.
float RowSpace(const grid& g, uint32_t row, bool after, float p) {
    float most = 0.0f;
    for (uint32_t i = 0; i < g.nc; ++i) {
        ceq* cell = g.cells[i][row];
        const ceq_info* info = cell != nullptr ? ceq::GetInfo(cell) : nullptr;
        if (info == nullptr || !info->IsKindOf(cinfo_box::kClassName)) {
            continue;
        }
        const auto* box = static_cast<const cinfo_box*>(info);
        const cunit& space = after ? box->spaceAfter : box->spaceBefore;
        if (space.value != 0.0f) {
            const float points = space.Convert(cunit::kPoint, p);
            most = most == 0.0f || points > most ? points : most;
        }
    }
    return most;
}

// Where a rule across cells first..last of a run of n cells begins and ends: half way into the gap beside an
// inner end, `over` beyond an outer one; the end is pulled back by the rule's thickness.
struct RuleSpan {
    int32_t start;
    int32_t end;
};
template <class CellStart, class CellEnd>
RuleSpan SpanAcross(uint32_t first, uint32_t last, uint32_t n, CellStart cellStart, CellEnd cellEnd, int32_t th,
                    int32_t over) {
    RuleSpan r;
    r.start = first > 0 ? SatSub(cellStart(first), HalfGap(cellEnd(first - 1), cellStart(first)))
                        : SatSub(cellStart(0), over);
    r.end = last + 1 < n ? SatSub(SatAdd(cellEnd(last), HalfGap(cellEnd(last), cellStart(last + 1))), th)
                         : SatAdd(SatSub(cellEnd(last), th), over);
    return r;
}

}  // namespace

void ctempl_matrix::Layout(ceqn* eq, ceq* t) const {
    if (eq == nullptr || t == nullptr) {
        return;
    }
    ceq_info* info = ceq::GetInfo(t);
    if (info == nullptr || !info->IsKindOf(cinfo_matrix::kClassName)) {
        return;
    }
    cinfo_matrix& m = *static_cast<cinfo_matrix*>(info);
    const float p = SizePoints(eq, t);
    const int32_t colGap = TruncToInt(EntryAt(eq, 18, p));
    const int32_t rowGap = TruncToInt(EntryAt(eq, 17, p));
    const int32_t hOver = RoundToInt(EntryAt(eq, 20, p));
    const int32_t vOver = RoundToInt(EntryAt(eq, 21, p));
    const int32_t th = Max(RoundToInt(EntryAt(eq, 19, p)), 1);
    const int32_t minGap = RoundToInt(EntryAt(eq, 93, p));
    const FontMetrics fm = PrepareTemplateFont(eq, t, 0);
    const int64_t fontHeight = static_cast<int64_t>(fm.ascent) + fm.descent;

    grid g;
    Collect(t, m, g);
    const uint32_t nc = g.nc;
    const uint32_t nr = g.nr;

    // Cells aligned across each column, each column by its own alignment (the matrix's, unless the column was
    // given one of its own: the columns of aligned equations alternate right and left); row baselines from the
    // deepest cell baseline. Rows are placed by the matrix's row alignment, which each column's record follows.
    int32_t base[kMax] = {};
    for (uint32_t i = 0; i < nc; ++i) {
        ceq* col = g.columns[i];
        uint32_t columnAlign = m.columnAlign;
        if (ceq_info* ci = ceq::GetInfo(col); ci != nullptr && ci->IsKindOf(cinfo_multibox::kClassName)) {
            auto* mb = static_cast<cinfo_multibox*>(ci);
            columnAlign = mb->first;
            mb->second = m.rowAlign;
        }
        // Cells start from their natural placement, so that aligning twice gives what aligning once gives: a
        // cell kept from an earlier layout (its column or the cell itself not laid out in this walk) may carry
        // the earlier alignment and is placed again.
        for (ceq* cell = col->firstChild; cell != nullptr; cell = cell->next) {
            const bool kept = col->visited == 0 || cell->visited == 0;
            if (kept && cell->kind == ceq::kBox && cell->firstChild != nullptr && IsBoxWithRecord(cell)) {
                const uint32_t mask = ceq::kFlagLaidOut | ceq::kFlagRelayoutPending | ceq::kFlagLayoutRequested;
                const uint32_t keep = cell->flags & mask;
                cell->flags &= ~ceq::kFlagLaidOut;
                celem_box::LayoutRow(eq, cell);
                cell->flags = (cell->flags & ~mask) | keep;
            }
            MoveRectTo(cell->box, 0, 0);
        }
        celem_multibox::AlignRows(eq, col, columnAlign);
        for (uint32_t j = 0; j < nr; ++j) {
            if (const ceq* cell = g.cells[i][j]; cell != nullptr) {
                base[j] = Max(base[j], cell->baseline);
            }
        }
    }
    int32_t depth[kMax] = {};
    int32_t height[kMax] = {};
    int32_t widest = 0;
    for (uint32_t j = 0; j < nr; ++j) {
        for (uint32_t i = 0; i < nc; ++i) {
            if (const ceq* cell = g.cells[i][j]; cell != nullptr) {
                const int32_t s = SatSub(base[j], cell->baseline);
                depth[j] = Max(depth[j], SatAdd(cell->ink.bottom, s));
                height[j] = Max(height[j], SatAdd(SignedHeight(cell->box), s));
            }
        }
    }
    for (uint32_t i = 0; i < nc; ++i) {
        for (const ceq* cell = g.columns[i]->firstChild; cell != nullptr; cell = cell->next) {
            widest = Max(widest, cell->box.right);
        }
    }

    // Row tops: baselines a row gap apart, and each row at least the line gap below the one above; then the extra
    // space the cells' line spacing asks for between two rows (a row's "\\[2pt]" in LaTeX), of which a negative
    // length takes the baselines' distance down to the line gap at most.
    int32_t top[kMax] = {};
    for (uint32_t j = 1; j < nr; ++j) {
        const int32_t byBaseline = SatAdd(SatSub(SatAdd(top[j - 1], base[j - 1]), base[j]), rowGap);
        const int32_t above = height[j - 1] > fontHeight ? depth[j - 1] : height[j - 1];
        const int32_t byGap = SatAdd(SatAdd(top[j - 1], above), minGap);
        const float asked = RowSpace(g, j - 1, true, p) + RowSpace(g, j, false, p);
        const int32_t extra = asked != 0.0f && std::isfinite(asked) ? RoundToInt(eq->ApplyZoom(asked)) : 0;
        top[j] = Max(SatAdd(byBaseline, extra), SatAdd(byGap, Max(extra, 0)));
    }
    for (uint32_t i = 0; i < nc; ++i) {
        for (uint32_t j = 0; j < nr; ++j) {
            ceq* cell = g.cells[i][j];
            if (cell == nullptr) {
                continue;
            }
            switch (m.rowAlign) {
                case 0: MoveRectBy(cell->box, 0, SatSub(SatAdd(top[j], base[j]), cell->baseline)); break;
                case 1: MoveRectBy(cell->box, 0, top[j]); break;
                case 2: MoveRectBy(cell->box, 0, SatSub(SatAdd(top[j], depth[j]), cell->ink.bottom)); break;
                default: break;
            }
        }
        ceq::FitBoxToChildren(g.columns[i]);
        ceq::FitInkToChildren(g.columns[i]);
    }

    int32_t x = 0;
    myrect ccol[kMax];
    for (uint32_t i = 0; i < nc; ++i) {
        ceq* col = g.columns[i];
        MoveRectBy(col->box, x, 0);
        x = SatAdd(x, SatAdd(m.sameWidth != 0 ? widest : SignedWidth(col->box), colGap));
        ccol[i] = col->box;
        if (m.sameWidth != 0) {
            ccol[i].right = SatAdd(ccol[i].left, widest);
        }
    }
    int32_t rtop[kMax] = {};
    int32_t rbot[kMax] = {};
    for (uint32_t j = 0; j < nr; ++j) {
        bool any = false;
        for (uint32_t i = 0; i < nc; ++i) {
            if (const ceq* cell = g.cells[i][j]; cell != nullptr) {
                const int32_t ct = SatAdd(g.columns[i]->box.top, cell->box.top);
                const int32_t cb = SatAdd(g.columns[i]->box.top, cell->box.bottom);
                rtop[j] = any ? Min(rtop[j], ct) : ct;
                rbot[j] = any ? Max(rbot[j], cb) : cb;
                any = true;
            }
        }
    }

    // Lines below rows and right of columns; those on the last row or column, or wholly outside the grid, are
    // kept in the record with an empty box.
    bool hLaid[kMax] = {};
    bool vLaid[kMax] = {};
    int32_t mL = 0;
    int32_t mT = 0;
    for (uint32_t i = 0; i < kMax; ++i) {
        ceq* line = m.GetHLineNode(i);
        if (line == nullptr) {
            continue;
        }
        uint32_t a = 0;
        uint32_t b = 0;
        m.GetHLine(i, &a, &b, &line);
        uint32_t c1 = 0;
        uint32_t c2 = 0;
        if (i + 1 >= nr || !ClampEnds(a, b, nc, &c1, &c2)) {
            Empty(line);
            continue;
        }
        const RuleSpan span = SpanAcross(
            c1, c2, nc, [&](uint32_t k) { return ccol[k].left; }, [&](uint32_t k) { return ccol[k].right; }, th,
            hOver);
        const int32_t left = span.start;
        const int32_t right = span.end;
        const int64_t y = (static_cast<int64_t>(rtop[i]) + depth[i] + rtop[i + 1] - th) / 2;
        line->box.Set(left, 0, right, th);
        MoveRectBy(line->box, 0, SatInt(y));
        line->param = static_cast<uint32_t>(th);
        hLaid[i] = true;
        mL = Min(mL, line->box.left);
    }
    for (uint32_t j = 0; j < kMax; ++j) {
        ceq* line = m.GetVLineNode(j);
        if (line == nullptr) {
            continue;
        }
        uint32_t a = 0;
        uint32_t b = 0;
        m.GetVLine(j, &a, &b, &line);
        uint32_t r1 = 0;
        uint32_t r2 = 0;
        if (j + 1 >= nc || !ClampEnds(a, b, nr, &r1, &r2)) {
            Empty(line);
            continue;
        }
        const RuleSpan span = SpanAcross(
            r1, r2, nr, [&](uint32_t k) { return rtop[k]; }, [&](uint32_t k) { return rbot[k]; }, th, vOver);
        const int32_t lineTop = span.start;
        const int32_t lineBottom = span.end;
        const int64_t lx = (static_cast<int64_t>(ccol[j].right) + ccol[j + 1].left - th) / 2;
        line->box.Set(0, lineTop, th, lineBottom);
        MoveRectBy(line->box, SatInt(lx), 0);
        line->param = static_cast<uint32_t>(th);
        vLaid[j] = true;
        mT = Min(mT, line->box.top);
    }
    if (mL != 0 || mT != 0) {
        const int32_t dx = SatSub(0, mL);
        const int32_t dy = SatSub(0, mT);
        for (uint32_t i = 0; i < nc; ++i) {
            MoveRectBy(g.columns[i]->box, dx, dy);
        }
        for (uint32_t i = 0; i < kMax; ++i) {
            if (hLaid[i]) {
                MoveRectBy(m.hlines[i].node->box, dx, dy);
            }
            if (vLaid[i]) {
                MoveRectBy(m.vlines[i].node->box, dx, dy);
            }
        }
    }

    ceq::FitBoxToChildren(t);
    for (uint32_t i = 0; i < kMax; ++i) {
        for (ceq* line : {hLaid[i] ? m.hlines[i].node : nullptr, vLaid[i] ? m.vlines[i].node : nullptr}) {
            if (line != nullptr) {
                MarkLaidOut(line);
                t->box.right = Max(t->box.right, line->box.right);
                t->box.bottom = Max(t->box.bottom, line->box.bottom);
            }
        }
    }
    t->ink = t->box;

    // An odd number of rows: the middle row's baseline in the first column that holds it; an even number: the
    // math axis at the middle of the matrix.
    t->baseline = 0;
    bool placed = false;
    if (nr % 2 == 1) {
        const uint32_t mid = nr / 2;
        for (uint32_t i = 0; i < nc && !placed; ++i) {
            if (const ceq* cell = g.cells[i][mid]; cell != nullptr) {
                t->baseline = SatAdd(SatAdd(g.columns[i]->box.top, cell->box.top), cell->baseline);
                placed = true;
            }
        }
    }
    if (!placed) {
        const double a = eq->ApplyZoom(p);
        const double pct = eq->GetSpacing(98)->value;
        const int64_t ha = TruncToInt(a * (100.0 - pct) / 100.0);
        const int64_t hd = TruncToInt(a * pct / 100.0);
        t->baseline = SatInt((static_cast<int64_t>(t->box.top) + t->box.bottom) / 2 - (ha + hd) / 2 + ha);
    }
}
