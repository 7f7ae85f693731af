// Multi-line boxes: the lines stacked with their spacing, aligned horizontally, and the block's baseline.
#include <algorithm>
#include <array>
#include <vector>

#include "elements/celem_box.h"
#include "elements/celem_multibox.h"
#include "elements/layout_common.h"

using namespace qxlayout;

namespace {

// Lays out a block of lines in two stages, first across and then down. celem_multibox::Layout
// returns the lines to x 0, lets AlignRows choose one alignment, stacks the lines baseline by
// baseline, and finally derives the block's box, baseline and ink. Line boxes are in the block's
// coordinates and element boxes in their line's, so an alignment may move a whole line or only the
// elements inside it. After elements move, FitLineRight must bring the line's right edge up to
// date, because the block is fitted around the lines afterwards.
constexpr uint32_t kPainted = ceq::kFlagPaintValid;
constexpr uint32_t kMaxAlignedLines = 100;

// These size indexes take the line gap and least distance from entries 56 and 66, the others from
// 55 and 65.
bool IsLineScriptSize(uint32_t s) { return s == 1 || s == 2 || s == 4 || s == 9 || s == 10; }

// Rounds down for negative values too: -3 gives -2, where plain division would give -1.
int32_t FloorHalf(int64_t v) { return SatInt(v >= 0 ? v / 2 : -((-v + 1) / 2)); }

// Box right and ink right of a line from its last element.
void FitLineRight(ceq* line) {
    // Only the last element sets the right edges, so this must run after the elements have moved.
    // An empty line keeps its edges.
    ceq* last = ceq::LastSibling(line->firstChild);
    if (last == nullptr) {
        return;
    }
    line->box.right = SatAdd(line->box.left, last->box.right);
    line->ink.right = SatAdd(last->ink.right, last->box.left);
}

// Moves the elements from `from` up to but not including `until`; a null `until` runs to the end
// of the line.
void MoveElements(ceq* from, ceq* until, int32_t dx) {
    for (ceq* e = from; e != nullptr && e != until; e = e->next) {
        MoveRectBy(e->box, dx, 0);
        e->flags &= ~kPainted;
    }
}

// Finds the marks standing directly in the line, left to right; those nested deeper in an element
// are not seen.
std::vector<ceq*> MarksOf(ceq* line) {
    std::vector<ceq*> marks;
    for (ceq* e = line->firstChild; e != nullptr; e = e->next) {
        if (e->kind == ceq::kAlignMark) {
            marks.push_back(e);
        }
    }
    return marks;
}

void SetLineLeft(ceq* line, int32_t left) {
    // A line that already stands there keeps its paint flag.
    if (line->box.left != left) {
        MoveRectTo(line->box, left, line->box.top);
        line->flags &= ~kPainted;
    }
}

// The marks part of the alignment; with `resetLefts`, lines go to x 0 when no line has marks.
void AlignMarks(ceqn* eq, ceq* node, bool resetLefts) {
    std::vector<std::vector<ceq*>> marks;
    size_t M = 0;
    for (ceq* line = node->firstChild; line != nullptr; line = line->next) {
        // Lines without marks get an empty entry too, so that index i below stays in step with the
        // lines.
        marks.push_back(MarksOf(line));
        M = std::max(M, marks.back().size());
    }
    if (M == 0) {
        if (resetLefts) {
            for (ceq* line = node->firstChild; line != nullptr; line = line->next) {
                SetLineLeft(line, 0);
            }
        }
        return;
    }
    // c[k] first collects the widest stretch leading up to mark k, then becomes that mark's common
    // x. Stretches of 30 and 20 in one line and 10 and 50 in another give 30 and 50, which add up
    // to positions 30 and 80.
    std::vector<int32_t> c(M, 0);
    for (const auto& lm : marks) {
        for (size_t k = 0; k < lm.size(); ++k) {
            ceq* mark = lm[k];
            ceq* before = mark->previous;
            // Measured from the element before the mark and its advance; the mark's own left edge
            // serves only when it opens the line.
            int32_t x = before != nullptr ? SatAdd(before->box.left, celem_box::NodeAdvance(eq, before)) : mark->box.left;
            if (k > 0) {
                x = SatSub(x, lm[k - 1]->box.left);
            }
            c[k] = std::max(c[k], x);
        }
    }
    for (size_t k = 1; k < M; ++k) {
        c[k] = SatAdd(c[k], c[k - 1]);
    }
    size_t i = 0;
    for (ceq* line = node->firstChild; line != nullptr; line = line->next, ++i) {
        const auto& lm = marks[i];
        for (size_t k = 0; k < lm.size(); ++k) {
            // Each stretch moves by its own distance, since the next mark is outside the moved
            // range and still has its old position. In the example above, the second line's marks
            // at 10 and 60 both move by 20, while in the first line only the second mark moves,
            // from 50 to 80.
            const int32_t d = SatSub(c[k], lm[k]->box.left);
            if (d != 0) {
                MoveElements(lm[k], k + 1 < lm.size() ? lm[k + 1] : nullptr, d);
                if (lm[k]->previous != nullptr) {
                    lm[k]->previous->flags &= ~kPainted;
                }
            }
        }
        if (!lm.empty()) {
            FitLineRight(line);
        }
    }
}

bool IsStrut(const ceq* n) {
    return n->kind == ceq::kStrut || n->kind == ceq::kAscentStrut || n->kind == ceq::kDescentStrut ||
           n->kind == ceq::kHeightStrut;
}

}  // namespace

void celem_multibox::CentreRows(ceqn* eq, ceq* node) {
    if (node == nullptr) {
        return;
    }
    int32_t W = 0;
    for (ceq* line = node->firstChild; line != nullptr; line = line->next) {
        W = std::max(W, SignedWidth(line->box));
    }
    for (ceq* line = node->firstChild; line != nullptr; line = line->next) {
        // The spare width is halved towards zero: widths 100 and 61 put the narrower line at 19.
        SetLineLeft(line, SatSub(W, SignedWidth(line->box)) / 2);
    }
}

void celem_multibox::AlignRight(ceqn* eq, ceq* node) {
    if (node == nullptr) {
        return;
    }
    int32_t W = 0;
    for (ceq* line = node->firstChild; line != nullptr; line = line->next) {
        W = std::max(W, SignedWidth(line->box));
    }
    for (ceq* line = node->firstChild; line != nullptr; line = line->next) {
        // The lines are set flush right first; the mark passes below then work from these
        // positions.
        SetLineLeft(line, SatSub(W, SignedWidth(line->box)));
    }
    std::vector<std::vector<ceq*>> marks;
    size_t M = 0;
    for (ceq* line = node->firstChild; line != nullptr; line = line->next) {
        marks.push_back(MarksOf(line));
        M = std::max(M, marks.back().size());
    }
    // Marks are paired from the right end, so k = 1 is the last mark of every line that has one,
    // however many come before it.
    for (size_t k = 1; k <= M; ++k) {
        int32_t m = 100000;
        size_t i = 0;
        for (ceq* line = node->firstChild; line != nullptr; line = line->next, ++i) {
            if (marks[i].size() < k) {
                continue;
            }
            ceq* mark = marks[i][marks[i].size() - k];
            // The mark's place in the block: the line's left edge plus the end of the element
            // before the mark.
            const int32_t x = mark->previous != nullptr ? SatAdd(line->box.left, mark->previous->box.right)
                                                        : SatAdd(line->box.left, mark->box.left);
            m = std::min(m, x);
        }
        i = 0;
        for (ceq* line = node->firstChild; line != nullptr; line = line->next, ++i) {
            if (marks[i].size() < k) {
                continue;
            }
            ceq* mark = marks[i][marks[i].size() - k];
            int32_t d;
            if (mark->previous != nullptr) {
                // The mark is put at the very edge its position was measured from.
                MoveRectTo(mark->box, mark->previous->box.right, mark->box.top);
                mark->flags &= ~kPainted;
                d = SatAdd(SatSub(mark->previous->box.right, m), line->box.left);
            } else {
                d = SatAdd(SatSub(mark->box.left, m), line->box.left);
            }
            if (d != 0) {
                // d is how far the mark stands to the right of the leftmost one, m. What follows
                // the mark moves right by d inside the line while the line moves left by d, so the
                // mark lands on m and the text after it stays put. With marks at 60 and 45, the
                // first line has d = 15: its mark goes to 45 and its right-hand part does not
                // move.
                MoveElements(mark->next, nullptr, d);
                FitLineRight(line);
                MoveRectBy(line->box, SatSub(0, d), 0);
                line->flags &= ~kPainted;
            }
        }
        int32_t smallest = 0;
        for (ceq* line = node->firstChild; line != nullptr; line = line->next) {
            smallest = std::min(smallest, line->box.left);
        }
        // Moving all lines by the same amount keeps them aligned and brings the leftmost back to
        // 0.
        if (smallest < 0) {
            for (ceq* line = node->firstChild; line != nullptr; line = line->next) {
                MoveRectBy(line->box, SatSub(0, smallest), 0);
            }
        }
    }
    node->flags &= ~kPainted;
}

void celem_multibox::AlignAtChar(ceqn* eq, ceq* node, uint32_t code, bool pad) {
    if (node == nullptr) {
        return;
    }
    // At most kMaxAlignedLines lines take part: their anchors stand on the stack.
    std::array<std::pair<ceq*, int32_t>, kMaxAlignedLines> anchorStore;
    size_t anchorCount = 0;
    int32_t A = 0;
    uint32_t count = 0;
    // Lines past the limit are not shifted to the anchor, though AlignMarks still handles them.
    for (ceq* line = node->firstChild; line != nullptr && count < kMaxAlignedLines; line = line->next, ++count) {
        int32_t x = 0;
        for (ceq* e = line->firstChild; e != nullptr; e = e->next) {
            if (e->kind != ceq::kChar) {
                continue;
            }
            // A symbol's param is a symbol id, not a character code, so symbols are left out of
            // this comparison.
            bool hit = e->param == code && e->subtype != 2;
            if (!hit && code == '=') {
                // For '=' a one-byte character or symbol of class 4 serves as well, whatever its
                // code.
                hit = (e->subtype == 0 && ceqn_table::GetCharClass(e->param) == 4) ||
                      (e->subtype == 2 && SymbolClass(e) == 4);
            }
            if (!hit) {
                continue;
            }
            const ceq* p = e->previous;
            // A character right after a space of subtype 0 or a strut is passed over, and the
            // search goes on along the line.
            if (p != nullptr && ((p->kind == ceq::kSpace && p->subtype == 0) || IsStrut(p))) {
                continue;
            }
            x = e->box.left;
            break;
        }
        anchorStore[anchorCount++] = {line, x};
        A = std::max(A, x);
    }
    for (size_t i = 0; i < anchorCount; ++i) {
        auto& [line, x] = anchorStore[i];
        // An x of 0 means that no anchor was found or that it opens the line. Without `pad` such a
        // line stays where it is; with it, the line is indented to the common anchor.
        if (!pad && x == 0) {
            continue;
        }
        if (x != A) {
            // The elements move, not the line: with anchors at 12 and 40, the first line's content
            // goes 28 to the right.
            MoveElements(line->firstChild, nullptr, SatSub(A, x));
            line->flags &= ~kPainted;
            FitLineRight(line);
        }
    }
    node->flags &= ~kPainted;
    // Comes after the shift, so that marks are lined up from the new element positions.
    AlignMarks(eq, node, true);
}

void celem_multibox::AlignAtMarks(ceqn* eq, ceq* node) {
    if (node == nullptr) {
        return;
    }
    AlignMarks(eq, node, true);
}

void celem_multibox::AlignRows(ceqn* eq, ceq* node, uint32_t kind) {
    if (node == nullptr) {
        return;
    }
    switch (kind) {
        case 1: CentreRows(eq, node); break;
        case 2: AlignRight(eq, node); break;
        case 3: AlignAtChar(eq, node, '=', false); break;
        case 4: AlignAtChar(eq, node, '=', true); break;
        case 5: AlignAtChar(eq, node, '.', false); break;
        case 6: AlignAtChar(eq, node, ',', false); break;
        // Kind 0 arrives here too, which Layout passes for a block without a cinfo_multibox
        // record.
        default: AlignAtMarks(eq, node); break;
    }
    for (ceq* line = node->firstChild; line != nullptr; line = line->next) {
        line->flags &= ~ceq::kFlagRelayoutPending;
    }
}

void celem_multibox::Layout(ceqn* eq, ceq* node) const {
    if (eq == nullptr || node == nullptr || node->firstChild == nullptr) {
        return;
    }
    const float p = eq->GetSizeIndexPoints(ceq::GetSizeIndex(node));
    // Entries in relative units are converted against p, the points of the block's own size index.
    auto zoomed = [eq, p](uint32_t entry) {
        const cunit* u = eq->GetSpacing(entry);
        return eq->UnitToZoomedPoints(u->unit, u->value, p);
    };
    const float o = zoomed(128);
    // `gap` runs from baseline to baseline, while `min` is the least distance between the bottom
    // of one line's box and the top of the next.
    int32_t gap;
    int32_t min;
    if (IsLineScriptSize(ceq::GetSizeIndex(node))) {
        gap = RoundToInt(zoomed(56));
        min = TruncToInt(zoomed(66));
    } else {
        gap = RoundToInt(zoomed(55));
        min = RoundToInt(zoomed(65));
    }

    // Lines start from their natural placement, so that aligning twice gives what aligning once gives. A line
    // laid out in this walk (visited) is placed naturally already; one kept from an earlier layout may carry the
    // earlier alignment and is placed again.
    for (ceq* line = node->firstChild; line != nullptr; line = line->next) {
        if (line->visited == 0 && line->kind == ceq::kBox && line->firstChild != nullptr && BoxInfo(line) != nullptr) {
            const uint32_t keep = line->flags;
            // Without this flag LayoutRow places the whole row afresh instead of keeping a prefix.
            line->flags &= ~ceq::kFlagLaidOut;
            celem_box::LayoutRow(eq, line);
            // LayoutRow sets the first of these flags and clears the other two, so their earlier
            // state is put back.
            line->flags = (line->flags & ~(ceq::kFlagLaidOut | ceq::kFlagRelayoutPending | ceq::kFlagLayoutRequested)) |
                          (keep & (ceq::kFlagLaidOut | ceq::kFlagRelayoutPending | ceq::kFlagLayoutRequested));
        }
        // The alignments below measure from x 0.
        MoveRectTo(line->box, 0, line->box.top);
    }

    uint32_t kind = 0;
    ceq_info* info = ceq::GetInfo(node);
    if (info != nullptr && info->IsKindOf(cinfo_multibox::kClassName)) {
        kind = static_cast<cinfo_multibox*>(info)->first;
    }
    AlignRows(eq, node, kind);

    bool rules = false;
    // y is the baseline the current line goes on, so the first line's top lands at its space
    // before, or at 0.
    int32_t y = node->firstChild->baseline;
    ceq* prev = nullptr;
    for (ceq* line = node->firstChild; line != nullptr; line = line->next) {
        const cinfo_box* li = BoxInfo(line);
        float before = li != nullptr ? li->spaceBefore.Convert(cunit::kPoint, p) : 0.0f;
        // A negative space would lift the first line above the block's top.
        if (prev == nullptr && before < 0) {
            before = 0;
        }
        float after = 0;
        if (prev != nullptr) {
            const cinfo_box* pi = BoxInfo(prev);
            after = pi != nullptr ? pi->spaceAfter.Convert(cunit::kPoint, p) : 0.0f;
        }
        // The space after the previous line and before this one are added first and rounded once.
        const int32_t z = RoundToInt(eq->ApplyZoom(before + after));
        MoveRectTo(line->box, line->box.left, SatSub(SatAdd(y, z), line->baseline));
        if (line->next != nullptr) {
            y = TruncToInt(static_cast<double>(y) + z + gap);
        }
        // Tall lines are pushed apart: with min 3, the previous bottom at 40 and this top at 38,
        // the line goes down by 5 to 43. y moves along, so the lines below keep their distance.
        if (min > 0 && prev != nullptr && prev->box.bottom > SatSub(line->box.top, min)) {
            const int32_t d = TruncToInt(static_cast<double>(min) + prev->box.bottom - line->box.top);
            MoveRectBy(line->box, 0, d);
            y = SatAdd(y, d);
        }
        if ((line->flags & (ceq::kFlagRuleUnderLine | ceq::kFlagRuleUnderBlock)) != 0) {
            rules = true;
        }
        prev = line;
    }
    ceq::FitBoxToChildren(node);

    uint32_t count = 0;
    for (ceq* line = node->firstChild; line != nullptr; line = line->next) {
        ++count;
    }
    // Only a block at the root reads the mode from entry 121; a nested one uses the middle.
    int32_t mode = 2;
    if (node->parent == nullptr) {
        mode = TruncToInt(EntryValue(eq, 121));
    }
    auto middle = [&]() -> int32_t {
        // With an odd count the middle line gives the baseline: the second of three.
        if (count % 2 == 1) {
            ceq* m = node->firstChild;
            for (uint32_t i = 0; i < count / 2; ++i) {
                m = m->next;
            }
            return SatAdd(m->box.top, m->baseline);
        }
        eq->GetNodeFontName(node, node->glyph.face);
        node->glyph.style = eq->GetNodeFontStyle(node);
        const float ps = eq->GetNodeSymbolPointSize(node);
        if (ps > 0) {
            node->glyph.size = ps;
        }
        // The qualified call runs the font's own Measure, not the glyph's; only ascent and descent
        // are used below.
        node->glyph.myfont::Measure(static_cast<float>(eq->zoom));
        const int32_t asc = node->glyph.ascent;
        const int32_t desc = node->glyph.descent;
        // With an even count, a line of the block's font is centred on the box. A box from 0 to 60
        // with ascent 12 and descent 4 gives 30 - 8 + 12 = 34.
        return SatAdd(SatSub(FloorHalf(static_cast<int64_t>(node->box.top) + node->box.bottom),
                             FloorHalf(static_cast<int64_t>(asc) + desc)),
                      asc);
    };
    // Modes 4 to 6 read the ink: fit it first, so that the block's baseline does not depend on the ink an earlier
    // layout left.
    ceq::FitInkToChildren(node);
    switch (mode) {
        case 1: node->baseline = SatAdd(node->firstChild->box.top, node->firstChild->baseline); break;
        case 3: {
            ceq* last = ceq::LastSibling(node->firstChild);
            node->baseline = SatAdd(last->box.top, last->baseline);
            break;
        }
        case 4: node->baseline = SatAdd(node->box.top, node->ink.bottom); break;
        case 5: node->baseline = SatAdd(node->box.top, node->ink.top); break;
        case 6:
            // Splits the ink's height by the ascent share: 40 high with entry 98 at 25 gives 30
            // below the box top.
            node->baseline = SatAdd(node->box.top, TruncToInt(static_cast<float>(SignedHeight(node->ink)) *
                                                              (100.0f - EntryValue(eq, 98)) / 100.0f));
            break;
        default: node->baseline = middle(); break;
    }

    ceq::FitInkToChildren(node);
    // Entry 128 widens the ink on both sides once any line carries a rule.
    if (rules && o > 0) {
        node->ink.left = TruncToInt(static_cast<float>(node->ink.left) - o);
        node->ink.right = TruncToInt(static_cast<float>(node->ink.right) + o);
    }
    const cinfo_box* fi = BoxInfo(node->firstChild);
    if (fi != nullptr) {
        const float before = fi->spaceBefore.Convert(cunit::kPoint, p);
        if (before > 0) {
            // The first line was already moved down by this space; the ink now covers it.
            node->ink.top = TruncToInt(static_cast<float>(node->ink.top) - eq->ApplyZoom(before));
        }
    }
    const cinfo_box* la = BoxInfo(ceq::LastSibling(node->firstChild));
    if (la != nullptr) {
        const float after = la->spaceAfter.Convert(cunit::kPoint, p);
        if (after > 0) {
            // The stacking never used the last line's space after, so it extends the ink but not
            // the box.
            node->ink.bottom = TruncToInt(static_cast<float>(node->ink.bottom) + eq->ApplyZoom(after));
        }
    }
    node->flags = (node->flags & ~ceq::kFlagRelayoutPending) | ceq::kFlagLaidOut;
}
