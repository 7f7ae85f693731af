// Matrix template: columns apart by the widest cell, row tops by baseline gap and least line gap, the baseline
// for odd and even row counts, partition lines halfway into the gaps, and records that do not match the columns
// present or hold line ends outside the grid.
#include "templates/matrix.h"
#include "tlayout1_fixture.h"

namespace tlayout_test {
namespace QX_TEST_FILE {
namespace {

cinfo_matrix& Record(ceq* t) { return *static_cast<cinfo_matrix*>(t->info); }

ceq* Column(ceq* t, uint32_t i) { return Child(t, static_cast<int>(i)); }
ceq* Cell(ceq* t, uint32_t i, uint32_t j) { return Child(Column(t, i), static_cast<int>(j)); }

// A matrix of columns x rows whose cells hold the given texts, column by column.
ceq* Grid(uint32_t columns, uint32_t rows, std::initializer_list<const char*> texts, uint32_t columnAlign = 1,
          uint32_t rowAlign = 0) {
    ceq* t = ctempl_matrix::Create(columns, rows, columnAlign, rowAlign);
    auto it = texts.begin();
    for (uint32_t i = 0; i < columns; ++i) {
        for (uint32_t j = 0; j < rows && it != texts.end(); ++j, ++it) {
            ceq* cell = Cell(t, i, j);
            for (const char* p = *it; *p != 0; ++p) {
                With(cell, {Char(static_cast<unsigned char>(*p))});
            }
        }
    }
    return t;
}

ceq* AddLine(ceq* t, bool horizontal, uint32_t index, uint32_t first, uint32_t last) {
    ceq* line = Stretchy(horizontal ? 23 : 22);
    line->parent = t;
    if (horizontal) {
        Record(t).SetHLine(index, first, last, line);
    } else {
        Record(t).SetVLine(index, first, last, line);
    }
    return line;
}

TEST_F(TemplateLayout, SameWidthColumnsAdvanceByTheWidestCell) {
    ceq* t = Grid(2, 2, {"a", "abcd", "ab", "x"});
    Record(t).sameWidth = 1;
    Lay(With(Box(), {t}));
    int32_t widest = 0;
    for (uint32_t i = 0; i < 2; ++i) {
        for (uint32_t j = 0; j < 2; ++j) {
            widest = std::max(widest, Cell(t, i, j)->box.right);
        }
    }
    EXPECT_EQ(Column(t, 0)->box.left, 0);
    EXPECT_EQ(Column(t, 1)->box.left, widest + 7);
    // Row 1's top: baselines 15 apart, or the row's height (not taller than the font) and the line gap 1.
    const ceq* c00 = Cell(t, 0, 0);
    const ceq* c01 = Cell(t, 0, 1);
    const int32_t h0 = SignedHeight(c00->box);
    EXPECT_EQ(c01->box.top - c01->baseline + c00->baseline, std::max(15, h0 + 1));
    EXPECT_EQ(Cell(t, 1, 1)->box.top + Cell(t, 1, 1)->baseline, c01->box.top + c01->baseline);
    // Two rows: the baseline lies 5 below the middle (the axis of 12 pt).
    EXPECT_EQ(t->baseline, t->box.bottom / 2 + 5);
    EXPECT_EQ(t->ink, t->box);
}

// A cell's line spacing (a row's "\\[6pt]" pasted from LaTeX) moves the rows below it apart by that much: the
// greatest space after the row's cells and before the next row's; a negative one brings them closer, down to the
// least line gap.
TEST_F(TemplateLayout, CellLineSpacingMovesTheRowsApart) {
    const auto baselines = [](ceq* t) {
        const ceq* c00 = Cell(t, 0, 0);
        const ceq* c01 = Cell(t, 0, 1);
        return c01->box.top + c01->baseline - (c00->box.top + c00->baseline);
    };
    const auto spacing = [](ceq* cell) { return static_cast<cinfo_box*>(cell->info); };
    ceq* plain = Grid(2, 2, {"a", "b", "c", "d"});
    Lay(With(Box(), {plain}));
    const int32_t normal = baselines(plain);
    const int32_t normalHeight = SignedHeight(plain->box);  // the next Lay deletes the grid
    EXPECT_EQ(normal, 15);

    ceq* after = Grid(2, 2, {"a", "b", "c", "d"});
    spacing(Cell(after, 0, 0))->spaceAfter = cunit(cunit::kPoint, 6.0f);
    spacing(Cell(after, 1, 0))->spaceAfter = cunit(cunit::kPoint, 2.0f);  // the row's greatest counts
    spacing(Cell(after, 1, 1))->spaceBefore = cunit(cunit::kPoint, 3.0f);
    Lay(With(Box(), {after}));
    EXPECT_EQ(baselines(after), normal + 9);
    // Both columns keep their rows on one baseline.
    EXPECT_EQ(Cell(after, 1, 1)->box.top + Cell(after, 1, 1)->baseline,
              Cell(after, 0, 1)->box.top + Cell(after, 0, 1)->baseline);
    EXPECT_EQ(SignedHeight(after->box), normalHeight + 9);

    ceq* closer = Grid(2, 2, {"a", "b", "c", "d"});
    spacing(Cell(closer, 0, 0))->spaceAfter = cunit(cunit::kPoint, -40.0f);
    Lay(With(Box(), {closer}));
    const int32_t h0 = SignedHeight(Cell(closer, 0, 0)->box);
    EXPECT_EQ(baselines(closer), h0 + 1);
}

TEST_F(TemplateLayout, OddRowCountTakesTheMiddleRowsBaseline) {
    ceq* t = Grid(3, 3, {"a", "b", "c", "d", "e", "f", "g", "h", "i"});
    Lay(With(Box(), {t}));
    const ceq* mid = Cell(t, 0, 1);
    EXPECT_EQ(t->baseline, Column(t, 0)->box.top + mid->box.top + mid->baseline);
    // Without the same-width flag each column advances by its own width plus the gap.
    EXPECT_EQ(Column(t, 1)->box.left, Column(t, 0)->box.right + 7);
}

TEST_F(TemplateLayout, FullWidthLineReachesTheOverhangAndMovesTheGrid) {
    ceq* t = Grid(2, 2, {"a", "b", "c", "d"});
    ceq* h = AddLine(t, true, 0, 0, 1);
    Lay(With(Box(), {t}));
    const ceq* first = Column(t, 0);
    const ceq* last = Column(t, 1);
    EXPECT_EQ(first->box.left, 1);
    EXPECT_EQ(h->box.left, first->box.left - 1);
    EXPECT_EQ(h->box.right, last->box.right);
    EXPECT_EQ(SignedHeight(h->box), 1);
    EXPECT_EQ(h->param, 1u);
    EXPECT_EQ(h->ink, myrect(0, 0, SignedWidth(h->box), 1));
    EXPECT_EQ(h->flags & (ceq::kFlagLayoutRequested | ceq::kFlagRelayoutPending | ceq::kFlagLaidOut),
              ceq::kFlagLaidOut);
    // Halfway between row 0's ink and row 1's top.
    const int32_t rtop0 = std::min(Cell(t, 0, 0)->box.top, Cell(t, 1, 0)->box.top);
    const int32_t rtop1 = std::min(Cell(t, 0, 1)->box.top, Cell(t, 1, 1)->box.top);
    const int32_t k0 = std::max(Cell(t, 0, 0)->ink.bottom, Cell(t, 1, 0)->ink.bottom);
    EXPECT_EQ(h->box.top, (rtop0 + k0 + rtop1 - 1) / 2);
    EXPECT_GE(t->box.right, h->box.right);
}

TEST_F(TemplateLayout, InnerLinesStopHalfwayIntoTheNextGap) {
    ceq* t = Grid(3, 3, {"a", "b", "c", "d", "e", "f", "g", "h", "i"});
    ceq* h = AddLine(t, true, 1, 1, 1);
    ceq* v = AddLine(t, false, 0, 0, 2);
    Lay(With(Box(), {t}));
    const ceq* c0 = Column(t, 0);
    const ceq* c1 = Column(t, 1);
    const ceq* c2 = Column(t, 2);
    EXPECT_EQ(h->box.left, c1->box.left - (c1->box.left - c0->box.right) / 2);
    EXPECT_EQ(h->box.right, c1->box.right + (c2->box.left - c1->box.right) / 2 - 1);
    EXPECT_EQ(SignedWidth(v->box), 1);
    EXPECT_EQ(v->box.left, (c0->box.right + c1->box.left - 1) / 2);
    // The vertical line overhangs the top by entry 21 (0): the grid does not move down.
    EXPECT_EQ(c0->box.top, 0);
    EXPECT_EQ(v->box.top, std::min({Cell(t, 0, 0)->box.top, Cell(t, 1, 0)->box.top, Cell(t, 2, 0)->box.top}));
    EXPECT_EQ(v->box.bottom, c0->box.bottom - 1);
}

TEST_F(TemplateLayout, TopOverhangDoesNotLiftTheOddBaselineOffTheMiddleRow) {
    eq.GetSpacing(21)->unit = cunit::kPoint;
    eq.GetSpacing(21)->value = 4;
    ceq* t = Grid(2, 3, {"a", "b", "c", "d", "e", "f"});
    AddLine(t, false, 0, 0, 2);
    Lay(With(Box(), {t}));
    const ceq* col = Column(t, 0);
    const ceq* mid = Cell(t, 0, 1);
    EXPECT_EQ(col->box.top, 4);
    EXPECT_EQ(t->baseline, col->box.top + mid->box.top + mid->baseline);
}

TEST_F(TemplateLayout, LinesOnTheLastRowOrColumnAreKeptWithAnEmptyBox) {
    ceq* t = Grid(2, 2, {"a", "b", "c", "d"});
    ceq* h = AddLine(t, true, 1, 0, 1);
    ceq* v = AddLine(t, false, 1, 0, 1);
    ceq* outside = AddLine(t, true, 0, 5, 9);
    h->box.Set(3, 3, 9, 9);
    Lay(With(Box(), {t}));
    for (ceq* line : {h, v, outside}) {
        EXPECT_EQ(line->box, myrect(0, 0, 0, 0));
        EXPECT_EQ(line->ink, myrect(0, 0, 0, 0));
    }
    EXPECT_EQ(Record(t).GetHLineNode(1), h);
    EXPECT_EQ(Column(t, 0)->box.left, 0);
}

TEST_F(TemplateLayout, RecordLargerThanTheColumnsPresentLaysOutWhatIsThere) {
    // A 3 x 3 record holding 2 columns, the second one cell short, and a line from column 0 to column 40.
    ceq* t = Grid(3, 3, {"a", "b", "c", "d", "e", "f", "g", "h", "i"});
    ceq* third = Column(t, 2);
    ceq::Unlink(third);
    ceq::DeleteTree(third);
    ceq* shortCell = Cell(t, 1, 2);
    ceq::Unlink(shortCell);
    ceq::DeleteTree(shortCell);
    ceq* h = AddLine(t, true, 0, 0, 40);
    ceq* v = AddLine(t, false, 0, 40, 1);
    Lay(With(Box(), {t}));
    const ceq* c0 = Column(t, 0);
    const ceq* c1 = Column(t, 1);
    EXPECT_EQ(c0->box.left, 1);
    EXPECT_EQ(c1->box.left, c0->box.right + 7);
    // The line's far end is the last column present.
    EXPECT_EQ(h->box.left, c0->box.left - 1);
    EXPECT_EQ(h->box.right, c1->box.right);
    // Ends 40 and 1 ordered and clamped: rows 1 to 2.
    EXPECT_GT(SignedHeight(v->box), 0);
    EXPECT_EQ(v->box.bottom, c0->box.top + Cell(t, 0, 2)->box.bottom - 1);
    // The middle row's baseline.
    EXPECT_EQ(t->baseline, c0->box.top + Cell(t, 0, 1)->box.top + Cell(t, 0, 1)->baseline);
}

TEST_F(TemplateLayout, RowAlignmentsPlaceCellsInTheirRow) {
    for (uint32_t rowAlign : {0u, 1u, 2u}) {
        ceq* t = Grid(2, 1, {"a", "y"}, 1, rowAlign);
        // A taller second cell: a fraction.
        ceq* frac = With(Tmpl(6), {Row("b"), Row("c"), Stretchy(23)});
        With(Cell(t, 1, 0), {frac});
        Lay(With(Box(), {t}));
        const ceq* a = Cell(t, 0, 0);
        const ceq* b = Cell(t, 1, 0);
        switch (rowAlign) {
            case 0: EXPECT_EQ(a->box.top + a->baseline, b->box.top + b->baseline); break;
            case 1: EXPECT_EQ(a->box.top, b->box.top); break;
            default: EXPECT_EQ(a->box.top + a->ink.bottom, b->box.top + b->ink.bottom); break;
        }
    }
}

// Each column aligns its cells by its own alignment (aligned equations: right, then left); the record keeps it
// through any number of layouts, and its row alignment follows the matrix's. Columns that carry the matrix's
// alignment lay out as the matrix's alignment alone would.
TEST_F(TemplateLayout, ColumnsAlignTheirCellsByTheirOwnAlignment) {
    ceq* t = Grid(2, 2, {"a", "bcd", "x", "yzw"}, 1, 0);
    auto own = [&](uint32_t i) { return static_cast<cinfo_multibox*>(Column(t, i)->info); };
    own(0)->first = 2;
    own(1)->first = 0;
    own(1)->second = 2;
    ceq* root = With(Box(), {t});
    for (int pass = 0; pass < 2; ++pass) {
        Lay(root);
        EXPECT_EQ(Cell(t, 0, 0)->box.right, Cell(t, 0, 1)->box.right);
        EXPECT_EQ(Cell(t, 1, 0)->box.left, Cell(t, 1, 1)->box.left);
        EXPECT_NE(Cell(t, 0, 0)->box.left, Cell(t, 0, 1)->box.left);
        EXPECT_EQ(own(0)->first, 2u);
        EXPECT_EQ(own(1)->first, 0u);
        EXPECT_EQ(own(1)->second, 0u);
    }
    for (uint32_t align : {0u, 1u, 2u}) {
        ceq* same = Grid(2, 2, {"a", "bcd", "x", "yzw"}, align, 0);
        Lay(With(Box(), {same}));
        for (uint32_t i = 0; i < 2; ++i) {
            const ceq* top = Cell(same, i, 0);
            const ceq* bottom = Cell(same, i, 1);
            const int32_t gap = align == 0   ? bottom->box.left - top->box.left
                                : align == 2 ? bottom->box.right - top->box.right
                                             : (bottom->box.left + bottom->box.right) - (top->box.left + top->box.right);
            EXPECT_LE(std::abs(gap), align == 1 ? 1 : 0) << align;
        }
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace tlayout_test
