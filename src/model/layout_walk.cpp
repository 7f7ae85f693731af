// The layout walk: bottom-up layout of a whole subtree or of what an edit marked, the marking itself, flag and
// size recursion, and the small geometric operations the element layouts share.
#include <algorithm>
#include <vector>

#include "elements/celem_box.h"
#include "elements/celem_char.h"
#include "elements/celem_multibox.h"
#include "foundation/font/mychar.h"
#include "foundation/helpers.h"
#include "model/ceq.h"
#include "model/ceqn.h"
#include "model/element.h"
#include "model/info.h"
#include "model/layout_math.h"
#include "model/row_hints.h"
#include "templates/ctempl.h"

namespace {

constexpr uint32_t kRequested = ceq::kFlagLayoutRequested;  // 0x1000
constexpr uint32_t kLaidOut = ceq::kFlagLaidOut;            // 0x2000
constexpr uint32_t kPending = ceq::kFlagRelayoutPending;    // 0x4000
constexpr uint32_t kPainted = ceq::kFlagPaintValid;         // 0x8000

void MarkDone(ceq* node) { node->flags = (node->flags & ~(kRequested | kPending)) | kLaidOut; }

cinfo_box* BoxInfo(ceq* node) { return cinfo_box::Of(ceq::GetInfo(node)); }

cinfo_phantom* PhantomInfo(ceq* node) {
    ceq_info* info = ceq::GetInfo(node);
    return info != nullptr && info->IsKindOf(cinfo_phantom::kClassName) ? static_cast<cinfo_phantom*>(info)
                                                                         : nullptr;
}

bool IsPhantom(const ceq* node) { return node->kind == ceq::kVPhantom || node->kind == ceq::kHPhantom; }

void MoveToOrigin(ceq* node) { MoveRectTo(node->box, 0, 0); }

void PrefetchNode(const ceq* node) {
    const char* p = reinterpret_cast<const char*>(node);
    for (size_t at = 0; at < sizeof(ceq) + 63; at += 64) {  // a node need not start a cache line
        __builtin_prefetch(p + at, 1);
    }
}

// Lays out a kept slot's row again as a fresh layout places it, leaving its layout flags as they were.
void RestoreNaturalPlacement(ceqn* eq, ceq* slot) {
    const uint32_t mask = kRequested | kLaidOut | kPending;
    const uint32_t keep = slot->flags & mask;
    if (slot->firstChild == nullptr) {
        celem_box::LayoutEmpty(eq, slot);
    } else {
        slot->flags &= ~kLaidOut;
        celem_box::LayoutRow(eq, slot);
    }
    slot->flags = (slot->flags & ~mask) | keep;
}

// The glyph of a laid-out character reaches past its advance (an italic f).
bool Overhangs(const ceq* node) {
    const int64_t ink = static_cast<int64_t>(node->glyph.bounds.right) - node->glyph.bounds.left;
    return ink + node->glyph.bearing > node->glyph.advance;
}

bool IsPlainLetterWithoutAttributes(const ceq* node) {
    if (node == nullptr || node->kind != ceq::kChar || node->subtype != 0) {
        return false;
    }
    const uint32_t c = node->param;
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    return letter && (node->flags & ceq::kMaskExplicitAttrib) == 0;
}

// The first node whose layout an edit of n in box p may have changed, after re-running function recognition
// around it.
ceq* RecognitionStart(ceqn* equation, ceq* n, ceq* p) {
    if (equation == nullptr) {
        return n;
    }
    ceq* probe = n != nullptr ? n : p->firstChild;
    ceq* result = nullptr;
    if (IsPlainLetterWithoutAttributes(probe)) {
        result = equation->RecognizeFunctionAt(p, n);
        return result != nullptr ? result : n;
    }
    if (n != nullptr && IsPlainLetterWithoutAttributes(n->previous)) {
        result = equation->RecognizeFunctionAt(p, n->previous);
        if (n->next != nullptr) {
            equation->RecognizeFunctionAt(p, n->next);
        }
        return result != nullptr ? result : n;
    }
    return n;
}

// True when `node` is one of the parent's children (compared by address only: a recorded restart child may
// have been deleted since it was recorded).
bool IsChildOf(const ceq* parent, const ceq* node) {
    for (const ceq* c = parent->firstChild; c != nullptr; c = c->next) {
        if (c == node) {
            return true;
        }
    }
    return false;
}

// True when `a` stands at or before `b` in the same sibling list.
bool NotAfter(const ceq* a, const ceq* b) {
    for (const ceq* s = a; s != nullptr; s = s->next) {
        if (s == b) {
            return true;
        }
    }
    return false;
}

// Where a walk from `node` stands in a row's hints: the place of the node, or of the nearest sibling before it that
// the hints know (a node the edit inserted is not among them); 0 when none of the first few is.
size_t HintPlace(const row_walk_hints& hints, const ceq* node) {
    size_t back = 0;
    for (const ceq* n = node; n != nullptr && back < 4; n = n->previous, ++back) {
        const size_t at = hints.Find(n);
        if (at < hints.order.size()) {
            return at + back;
        }
    }
    return 0;
}

}  // namespace

// ---- Walk ----

void ceqn::LayoutNode(ceq* node) {
    if (node == nullptr) {
        return;
    }
    if (node->firstChild != nullptr) {
        switch (node->kind) {
            case ceq::kBox:
                celem_box::instance.Layout(this, node);
                break;
            case ceq::kMultiBox:
                celem_multibox::instance.Layout(this, node);
                break;
            case ceq::kTemplate: {
                // Template layouts may set a slot's baseline to their own rule (a fence or bar centring it, an
                // operand centred on the axis), and whether they do can hang on the other slots. A slot kept from
                // an earlier layout (not visited in this walk) may still carry such a baseline, so its row is
                // placed again first: every layout starts from the slots' natural placement.
                for (ceq* c = node->firstChild; c != nullptr; c = c->next) {
                    if (c->visited == 0 && c->kind == ceq::kBox && BoxInfo(c) != nullptr) {
                        RestoreNaturalPlacement(this, c);
                    }
                    MoveToOrigin(c);
                }
                const ceqn_element* handler = GetTemplateHandler(node->subtype);
                if (handler != nullptr) {
                    handler->Layout(this, node);
                }
                for (ceq* c = node->firstChild; c != nullptr; c = c->next) {
                    MarkDone(c);
                }
                break;
            }
            default:
                break;
        }
    } else if ((node->flags & kLaidOut) != 0) {
        switch (node->kind) {
            case ceq::kBox:
                celem_box::instance.Layout(this, node);
                node->flags &= ~kPending;
                break;
            case ceq::kFill:
                node->box.right = node->box.left;  // a fill is never widened by a layout
                break;
            case ceq::kStretchy:
                node->box.Set(0, 0, 0, 0);  // its template sizes it
                break;
            case ceq::kChar:
                celem_char::instance.Layout(this, node);
                break;
            default:
                MoveToOrigin(node);
                break;
        }
    } else {
        switch (node->kind) {
            case ceq::kBox:
                celem_box::instance.Layout(this, node);
                MarkDone(node);
                break;
            case ceq::kMultiBox:
            case ceq::kRowBox:
            case ceq::kTemplate:
            case ceq::kStretchy:
            case ceq::kWideSymbol:
            case ceq::kLineSpace:
                break;
            default: {
                const ceqn_element* handler = GetElementHandlerForKind(node->kind);
                if (handler != nullptr) {
                    handler->Layout(this, node);
                }
                break;
            }
        }
    }
    node->visited = 1;
}

void ceqn::LayoutBoxFull(ceq* node) {
    if (node == nullptr) {
        return;
    }
    node->flags = (node->flags & ~kLaidOut) | kRequested | kPending;
    if (node->kind == ceq::kBox) {
        cinfo_box* info = BoxInfo(node);
        if (info == nullptr) {
            return;
        }
        info->restart = nullptr;
    }
    for (ceq* c = node->firstChild; c != nullptr; c = c->next) {
        c->flags = (c->flags & ~kLaidOut) | kRequested | kPending;
        c->visited = 0;
        // The child's layout reads and writes the rest of the node soon: have all its lines on the way now.
        PrefetchNode(c);
    }
    if (!IsPhantom(node)) {
        for (ceq* c = node->firstChild; c != nullptr; c = c->next) {
            if (c->visited == 0) {
                LayoutBoxFull(c);
            }
        }
    }
    LayoutNode(node);
    if (node->kind == ceq::kBox || node->kind == ceq::kTemplate) {
        for (ceq* c = node->firstChild; c != nullptr; c = c->next) {
            c->flags &= ~kPending;
        }
    }
    node->flags = (node->flags & ~kRequested) | kLaidOut;
}

void ceqn::LayoutBoxIncremental(ceq* node) {
    if (node == nullptr) {
        return;
    }
    if (IsPhantom(node)) {
        cinfo_phantom* info = PhantomInfo(node);
        if (info != nullptr && info->content != nullptr && (info->content->flags & kLaidOut) == 0) {
            LayoutBoxIncremental(info->content);
        }
    } else {
        if (IsLayoutClean(node)) {
            // Every mark reaches up to the root (MarkDirtyUp), so nothing below a clean node asks for a layout.
            return;
        }
        ceq* start = node->firstChild;
        bool walked = false;
        if (node->kind == ceq::kBox) {
            cinfo_box* info = BoxInfo(node);
            if (info == nullptr) {
                return;
            }
            if (localEditLayout) {
                // The restart is this edit's, a child of the row. A child laid out since the last layout of the
                // row (a script's base) is clean again, and the row's layout tells the children laid out here
                // by `visited`, which it clears: one walk.
                if (info->restart != nullptr) {
                    start = info->restart;
                }
                const row_walk_hints* hints = info->hints.get();
                size_t at = hints != nullptr ? HintPlace(*hints, start) : 0;
                for (ceq* c = start; c != nullptr; c = c->next, ++at) {
                    if (hints != nullptr) {
                        hints->Ahead(at);
                    }
                    if ((c->flags & kLaidOut) == 0 || (c->flags & kPending) != 0) {
                        LayoutBoxIncremental(c);
                    }
                }
                walked = true;
            } else if (info->restart != nullptr && IsChildOf(node, info->restart)) {
                start = info->restart;
            }
        }
        if (!walked) {
            for (ceq* c = start; c != nullptr; c = c->next) {
                c->visited = 0;
            }
            for (ceq* c = start; c != nullptr; c = c->next) {
                if (c->visited == 0 && ((c->flags & kLaidOut) == 0 || (c->flags & kPending) != 0)) {
                    LayoutBoxIncremental(c);
                }
            }
        }
    }
    if ((node->flags & kRequested) == 0 && (node->flags & kLaidOut) != 0 && (node->flags & kPending) == 0) {
        node->flags = (node->flags & ~kRequested) | kLaidOut;
        return;
    }
    LayoutNode(node);
    node->flags = (node->flags & ~kRequested) | kLaidOut;
}

void ceqn::LayoutBox(ceq* box) {
    if (box == nullptr) {
        return;
    }
    const mychar_measure_pass pass;
    const walk_scope walk(*this);
    if (zoom != paintedZoom) {
        LayoutBoxFull(box);
    } else {
        LayoutBoxIncremental(box);
    }
    MarkDone(box);
}

void ceqn::LayoutAfterLocalEdit(ceq* box, bool wasClean) {
    localEditLayout = wasClean && zoom == paintedZoom;
    LayoutBox(box);
    localEditLayout = false;
}

void ceqn::ForceLayoutBox(ceq* box) {
    if (box == nullptr) {
        return;
    }
    const mychar_measure_pass pass;
    const walk_scope walk(*this);
    LayoutBoxFull(box);
    MarkDone(box);
}

// ---- Marking ----

bool ceq::MarkDirtyUp(ceq* node, ceqn* equation) {
    if (node == nullptr) {
        return false;
    }
    ceq* n = node;
    bool firstLevel = true;
    for (;;) {
        ceq* p = n->parent;
        if (p == nullptr || p->kind != kBox) {
            n->flags = (n->flags & ~kPainted) | kPending;
            if (p == nullptr) {
                return true;
            }
            n = p;
            firstLevel = false;
            continue;
        }
        ceq* s = (firstLevel || (n->flags & kRequested) != 0) ? RecognitionStart(equation, n, p) : n;
        if (s == nullptr || s->parent != p) {
            s = n;
        }
        while (s->previous != nullptr && s->previous->kind == kFill) {
            s->previous->flags &= ~kPainted;
            s = s->previous;
        }
        bool overhang = false;
        ceq* t = s->previous;
        if (t != nullptr && t->kind == kChar && Overhangs(t)) {
            t->flags = (t->flags & ~kPainted) | kPending;
            s = t;
            overhang = true;
        }
        t = s->previous;
        if (t != nullptr && !ceqn::IsLayoutClean(t)) {
            t->flags &= ~kPainted;
            s = t;
        }
        // Layouts that look at the previous sibling: a character takes its width from a height strut before it,
        // and a negative space is empty when it comes first. The node after the edited one is laid out again.
        if (ceq* after = n->next; after != nullptr) {
            const bool strutChar = after->kind == kChar && (n->kind == kHeightStrut ||
                                                            (n->previous != nullptr && n->previous->kind == kHeightStrut));
            const bool negativeSpace = after->kind == kSpace && after->subtype >= 30 && after->subtype <= 39;
            if (strutChar || negativeSpace) {
                after->flags = (after->flags & ~(kPainted | kLaidOut)) | kPending;
            }
        }
        // Script templates are placed against their base, the nearest other node before them (after them for
        // the left-hand ones, which come before it): those whose base this node is, or was, are laid out again.
        for (ceq* a = n->next; a != nullptr && PassedByScriptBaseSearch(a); a = a->next) {
            if (IsScriptTemplate(a) && a->subtype <= 17) {
                a->flags = (a->flags & ~kPainted) | kPending;
            }
        }
        for (ceq* b = n->previous; b != nullptr && PassedByScriptBaseSearch(b); b = b->previous) {
            if (IsScriptTemplate(b) && b->subtype >= 18) {
                b->flags = (b->flags & ~kPainted) | kPending;
                if (NotAfter(b, s)) {
                    s = b;
                }
            }
        }
        ceq* f = n->next;
        while (f != nullptr && f->kind == kFill) {
            f->flags = (f->flags & ~kPainted) | kPending;
            f = f->next;
        }
        while (f != nullptr && (f->flags & kLaidOut) == 0) {
            f = f->next;
        }
        if (f != nullptr && f->kind == kChar && (overhang || f->glyph.bearing < 0)) {
            f->flags &= ~kPainted;
        }
        cinfo_box* info = BoxInfo(p);
        if (info == nullptr) {
            return false;
        }
        // Several edits before one layout: the row restarts at the earliest of them.
        if (info->restart == nullptr || !IsChildOf(p, info->restart) || NotAfter(s, info->restart)) {
            info->restart = s;
        }
        n->flags = (n->flags & ~kPainted) | kPending;
        n = p;
        firstLevel = false;
    }
}

// ---- Flag and size recursion ----

void ceqn::RepaintAll() {
    paintedInEpoch = false;
    if (++paintEpoch == 0) {
        // The epoch wrapped: a node stamped 2^32 epochs ago would match again, so the flags go the long way.
        SetFlagsRecursive(root, kPainted, false);
    }
}

void ceqn::SetFlagsRecursive(ceq* node, uint32_t mask, bool set) {
    if (node == nullptr) {
        return;
    }
    auto apply = [mask, set](ceq* n) {
        if (n == nullptr) {
            return;
        }
        if (set) {
            n->flags |= mask;
        } else {
            if ((mask & kLaidOut) != 0) {
                n->flags |= kPending;
            }
            n->flags &= ~mask;
        }
    };
    ceq_info* info = node->info;
    if (node->kind == ceq::kVPhantom) {
        cinfo_phantom* ph = PhantomInfo(node);
        if (ph != nullptr) {
            SetFlagsRecursive(ph->content, mask, set);
        }
    } else if (node->kind == ceq::kTemplate && node->subtype == ceq::kMatrixTemplate) {
        if (info != nullptr && info->IsKindOf(cinfo_matrix::kClassName)) {
            auto* m = static_cast<cinfo_matrix*>(info);
            for (uint32_t i = 0; i < m->rows && i < cinfo_matrix::kLines; ++i) {
                apply(m->GetHLineNode(i));
            }
            for (uint32_t j = 0; j < m->columns && j < cinfo_matrix::kLines; ++j) {
                apply(m->GetVLineNode(j));
            }
        }
    } else if (node->kind == ceq::kChar) {
        if (info != nullptr && info->IsKindOf(cinfo_char::kClassName)) {
            for (ceq* a = static_cast<cinfo_char*>(info)->accentChain; a != nullptr; a = a->nextAccent) {
                apply(a);
            }
        }
    }
    for (ceq* c = node->firstChild; c != nullptr; c = c->next) {
        SetFlagsRecursive(c, mask, set);
    }
    apply(node);
}

void ceqn::SetSizeRecursive(ceq* node, uint32_t sizeIndex) {
    if (node == nullptr) {
        return;
    }
    node->ResetForSize(sizeIndex);
    switch (node->kind) {
        case ceq::kBox:
            celem_box::instance.SetSize(node, sizeIndex);
            RecognizeFunctions(node);
            break;
        case ceq::kMultiBox:
            for (ceq* c = node->firstChild; c != nullptr; c = c->next) {
                celem_box::instance.SetSize(c, sizeIndex);
            }
            RecognizeFunctions(node);
            break;
        case ceq::kTemplate: {
            const ceqn_element* handler = GetTemplateHandler(node->subtype);
            if (handler != nullptr) {
                handler->SetSize(node, sizeIndex);
            }
            RecognizeFunctions(node);
            break;
        }
        case ceq::kChar: {
            ceq_info* info = node->info;
            if (info == nullptr || !info->IsKindOf(cinfo_char::kClassName)) {
                return;
            }
            for (ceq* a = static_cast<cinfo_char*>(info)->accentChain; a != nullptr; a = a->nextAccent) {
                a->ResetForSize(sizeIndex);
            }
            RecognizeFunctions(node);
            break;
        }
        case ceq::kVPhantom:
        case ceq::kHPhantom: {
            cinfo_phantom* ph = PhantomInfo(node);
            if (ph == nullptr || ph->content == nullptr) {
                return;
            }
            if ((ph->content->flags & ceq::kFlagOwnSize) == 0) {
                ph->content->ResetForSize(sizeIndex);
                celem_box::instance.SetSize(ph->content, sizeIndex);
            }
            RecognizeFunctions(node);
            break;
        }
        default:
            RecognizeFunctions(node);
            break;
    }
}

// ---- Geometry ----

uint32_t ceq::GetSizeIndex(const ceq* node) {
    if (node == nullptr) {
        return 0;
    }
    if (node->kind == kIntegral) {
        if (node->size == 3) {
            return 8;
        }
        if (node->size == 4) {
            return 9;
        }
    }
    return node->size;
}

void ceq::FitBoxToChildren(ceq* node) {
    if (node == nullptr || node->firstChild == nullptr) {
        return;
    }
    int32_t right = node->firstChild->box.right;
    int32_t bottom = node->firstChild->box.bottom;
    for (ceq* c = node->firstChild->next; c != nullptr; c = c->next) {
        right = std::max(right, c->box.right);
        bottom = std::max(bottom, c->box.bottom);
    }
    node->box.Set(0, 0, right, bottom);
}

myrect ceq::InkUnion::Add(const ceq* c) {
    myrect e;
    if (c->kind == kBox && c->firstChild == nullptr) {
        e = c->box;
    } else {
        e.Set(c->box.left, SatAdd(c->ink.top, c->box.top), c->box.right, SatAdd(c->ink.bottom, c->box.top));
    }
    if (first) {
        ink = e;
        first = false;
    } else {
        ink.left = std::min(ink.left, e.left);
        ink.top = std::min(ink.top, e.top);
        ink.right = std::max(ink.right, e.right);
        ink.bottom = std::max(ink.bottom, e.bottom);
    }
    return e;
}

void ceq::FitInkToChildren(ceq* node) {
    if (node == nullptr || node->firstChild == nullptr) {
        return;
    }
    InkUnion all;
    for (ceq* c = node->firstChild; c != nullptr; c = c->next) {
        all.Add(c);
    }
    node->ink = all.ink;
}

void ceq::GetRects(const ceq* node, myrect& box, myrect& ink) {
    if (node == nullptr) {
        box.Set(0, 0, 0, 0);
        ink.Set(0, 0, 0, 0);
        return;
    }
    box = node->box;
    ink = node->ink;
    for (const ceq* a = node->parent; a != nullptr; a = a->parent) {
        MoveRectBy(box, a->box.left, a->box.top);
    }
}

namespace {

int32_t NudgePixels(uint32_t zoom, int32_t nudge) {
    return RoundToInt(static_cast<float>(zoom) / 3200.0f * static_cast<float>(nudge));
}

}  // namespace

void ceqn::GetAbsoluteRects(const ceq* node, myrect& box, myrect& ink) const {
    ceq::GetRects(node, box, ink);
    for (const ceq* a = node; a != nullptr; a = a->parent) {
        MoveRectBy(box, NudgePixels(zoom, a->nudge.x), NudgePixels(zoom, a->nudge.y));
    }
}

void ceqn::GetBounds(myrect& box, myrect& ink) const {
    box.Set(0, 0, 0, 0);
    ink.Set(0, 0, 0, 0);
    if (root == nullptr) {
        return;
    }
    if (nudges.First() == nullptr) {
        // Nothing nudged: the root's own rectangles, without a walk.
        box = root->box;
        ink = root->ink;
        MoveRectBy(ink, root->box.left, root->box.top);
        return;
    }
    GetDrawnRects(root, box, ink);
}

namespace {

void Unite(myrect& into, const myrect& r, bool& first) {
    if (first) {
        into = r;
        first = false;
        return;
    }
    into.left = std::min(into.left, r.left);
    into.top = std::min(into.top, r.top);
    into.right = std::max(into.right, r.right);
    into.bottom = std::max(into.bottom, r.bottom);
}

// A node that draws something of its own over its box besides its children, so that its box counts as ink: a
// matrix (its lines), a box with a background (filled over its whole box), a multi-line box with rules between its
// lines.
bool InksItsBox(const ceq* n) {
    if (n->kind == ceq::kMultiBox) {
        for (const ceq* line = n->firstChild; line != nullptr; line = line->next) {
            if ((line->flags & (ceq::kFlagRuleUnderLine | ceq::kFlagRuleUnderBlock)) != 0) {
                return true;
            }
        }
        return false;
    }
    return (n->kind == ceq::kTemplate && n->subtype == ceq::kMatrixTemplate) ||
           (n->kind == ceq::kBox && n->background >= 2);
}

// The node's own rectangles in its parent's frame: its box, and its ink placed in the box (an empty box, drawn
// nowhere, is taken whole, as the layout's union of extents takes it).
void OwnRects(const ceq* n, myrect& box, myrect& ink) {
    box = n->box;
    if (n->kind == ceq::kBox && n->firstChild == nullptr) {
        ink = n->box;
        return;
    }
    ink = n->ink;
    MoveRectBy(ink, n->box.left, n->box.top);
}

}  // namespace

void ceqn::GetDrawnRects(const ceq* top, myrect& box, myrect& ink, mypoint* shift) const {
    box.Set(0, 0, 0, 0);
    ink.Set(0, 0, 0, 0);
    if (shift != nullptr) {
        *shift = mypoint(0, 0);
    }
    if (top == nullptr) {
        return;
    }
    // One frame a node whose children are being taken: the union of what its children draw, in its own frame
    // (from its box's corner), and whether they all are drawn moved by one shift (`uniform`, the shift in
    // `moved`); `over`, where `covered`, the boxes drawn over below it (InksItsBox), which the layout's ink
    // rectangles do not hold. Iterative, so that a deep tree costs no stack.
    struct Frame {
        const ceq* node;
        const ceq* child;
        myrect box;
        myrect ink;
        mypoint moved;
        bool first;
        bool uniform;
        myrect over;
        bool covered;
    };
    // What a node draws, in its parent's frame, and the shift it is drawn moved by as a whole, if it is.
    struct Drawn {
        myrect box;
        myrect ink;
        mypoint moved;
        bool uniform;
        myrect over;
        bool covered;
    };
    const auto add = [this](Frame& f, const ceq* c, Drawn d) {
        mypoint total = d.moved;
        if (!c->nudge.IsZero()) {
            const int32_t dx = NudgePixels(zoom, c->nudge.x);
            const int32_t dy = NudgePixels(zoom, c->nudge.y);
            MoveRectBy(d.box, dx, dy);
            MoveRectBy(d.ink, dx, dy);
            MoveRectBy(d.over, dx, dy);
            total = mypoint(SatAdd(d.moved.x, dx), SatAdd(d.moved.y, dy));
        }
        if (d.covered) {
            bool none = !f.covered;
            Unite(f.over, d.over, none);
            f.covered = true;
        }
        if (!d.uniform || total.x != 0 || total.y != 0) {
            bool none = false;
            Unite(d.box, d.ink, none);  // a nudged element's box takes its ink, as far as it reaches
        }
        if (f.first) {
            f.moved = total;
        } else if (!d.uniform || total.x != f.moved.x || total.y != f.moved.y) {
            f.uniform = false;
        }
        f.uniform = f.uniform && d.uniform;
        bool first = f.first;
        Unite(f.box, d.box, f.first);
        Unite(f.ink, d.ink, first);
    };
    std::vector<Frame> stack;
    stack.push_back(Frame{top, top->firstChild, {}, {}, mypoint(0, 0), true, true, {}, false});
    while (true) {
        Frame& f = stack.back();
        if (f.child != nullptr) {
            const ceq* c = f.child;
            f.child = c->next;
            if (c->firstChild != nullptr) {
                stack.push_back(Frame{c, c->firstChild, {}, {}, mypoint(0, 0), true, true, {}, false});
            } else {
                Drawn d{{}, {}, mypoint(0, 0), true, {}, false};
                OwnRects(c, d.box, d.ink);
                add(f, c, d);
            }
            continue;
        }
        // Every child taken. A node whose content is drawn moved as one is drawn as the layout made it, moved
        // as far (not at all where nothing below it is nudged); else it is what its children draw, wherever
        // their nudges carry them, within its own box where it stands (the content left there). Either way its
        // own box is in the ink where it draws over its children.
        const ceq* n = f.node;
        Drawn d{{}, {}, mypoint(0, 0), f.uniform, {}, false};
        OwnRects(n, d.box, d.ink);
        if (f.uniform) {
            d.moved = f.moved;
            MoveRectBy(d.box, d.moved.x, d.moved.y);
            MoveRectBy(d.ink, d.moved.x, d.moved.y);
            // The layout's ink holds what the content draws, but not a box drawn over below: those are added.
            if (f.covered) {
                d.over = f.over;
                MoveRectBy(d.over, n->box.left, n->box.top);
                d.covered = true;
            }
            if (InksItsBox(n)) {
                bool none = !d.covered;
                Unite(d.over, d.box, none);
                d.covered = true;
            }
            if (d.covered) {
                bool first = false;
                Unite(d.ink, d.over, first);
            }
        } else {
            myrect b = f.box;
            myrect i = f.ink;
            MoveRectBy(b, n->box.left, n->box.top);
            MoveRectBy(i, n->box.left, n->box.top);
            bool first = false;
            Unite(d.box, b, first);
            if (InksItsBox(n)) {
                Unite(i, n->box, first);
            }
            d.ink = i;
        }
        stack.pop_back();
        if (stack.empty()) {
            box = d.box;
            ink = d.ink;
            if (shift != nullptr && d.uniform) {
                *shift = d.moved;
            }
            return;
        }
        add(stack.back(), n, d);
    }
}

myrect ceqn::GetDrawnBox(const ceq* top) const {
    myrect box;
    myrect ink;
    GetDrawnRects(top, box, ink);
    return box;
}

myrect ceqn::GetPictureBounds(const ceq* top, bool minimum) const {
    myrect box;
    myrect ink;
    mypoint shift;
    GetDrawnRects(top, box, ink, &shift);
    if (top == nullptr || ink.right <= ink.left || ink.bottom <= ink.top) {
        return box;
    }
    if (minimum) {
        // The ink, and the baseline the picture is set on, where it is drawn: a sign that stands above the
        // baseline alone (=, a ring over =) keeps the baseline on the picture, as the pictures are placed by it and
        // a PDF reader takes no character whose baseline lies off the page.
        const int32_t baseline = SatAdd(SatAdd(top->box.top, top->baseline), shift.y);
        ink.top = std::min(ink.top, baseline);
        ink.bottom = std::max(ink.bottom, baseline);
        return ink;
    }
    bool first = false;
    Unite(box, ink, first);
    return box;
}

void ceqn::GetSpanRects(const ceq* first, const ceq* last, myrect& box, myrect& ink) const {
    box.Set(0, 0, 0, 0);
    ink.Set(0, 0, 0, 0);
    if (first == nullptr || last == nullptr || first->parent != last->parent) {
        return;
    }
    const ceq* a = first;
    const ceq* b = last;
    if (a->box.right > b->box.right) {
        std::swap(a, b);
    }
    myrect fb;
    myrect fi;
    GetAbsoluteRects(first, fb, fi);
    box = fb;
    int32_t inkTop = fi.top;
    int32_t inkBottom = fi.bottom;
    for (const ceq* s = a; s != nullptr; s = s->next) {
        myrect sb;
        myrect si;
        GetAbsoluteRects(s, sb, si);
        box.left = std::min(box.left, sb.left);
        box.top = std::min(box.top, sb.top);
        box.right = std::max(box.right, sb.right);
        box.bottom = std::max(box.bottom, sb.bottom);
        inkTop = std::min(inkTop, SatAdd(si.top, SatSub(sb.top, fb.top)));
        inkBottom = std::max(inkBottom, SatAdd(si.bottom, SatSub(sb.top, fb.top)));
        if (s == b) {
            break;
        }
    }
    ink.Set(0, inkTop, SignedWidth(box), inkBottom);
}

float ceqn::GetFenceHeightPercent(const ceq* node) const {
    if (node == nullptr || node->kind != ceq::kTemplate || zoom == 0) {
        return 0.0f;
    }
    const ceq* child = nullptr;
    if (node->subtype <= 2) {
        child = node->firstChild != nullptr ? node->firstChild->next : nullptr;
    } else if (node->subtype == 5) {
        child = node->firstChild != nullptr && node->firstChild->next != nullptr ? node->firstChild->next->next
                                                                                 : nullptr;
    }
    if (child == nullptr) {
        return 0.0f;
    }
    return static_cast<float>(SignedHeight(child->ink)) * 100.0f / static_cast<float>(zoom);
}

int32_t ceq::MaxBaselineOfSize(const ceq* first, uint32_t sizeIndex) {
    int32_t best = 0;
    bool found = false;
    struct Walker {
        uint32_t size;
        int32_t* best;
        bool* found;
        void Visit(const ceq* list, int32_t y, int depth) {
            if (depth > 512) {
                return;
            }
            for (const ceq* n = list; n != nullptr; n = n->next) {
                const int32_t top = SatAdd(y, n->box.top);
                if (n->kind == kBox && n->size == size) {
                    const int32_t v = SatAdd(top, n->baseline);
                    if (!*found || v > *best) {
                        *best = v;
                        *found = true;
                    }
                    Visit(n->firstChild, top, depth + 1);
                } else if (n->kind == kMultiBox || n->kind == kRowBox || n->kind == kTemplate || n->kind == kLargeOp) {
                    Visit(n->firstChild, top, depth + 1);
                }
            }
        }
    } walker{sizeIndex, &best, &found};
    walker.Visit(first, 0, 0);
    return found ? best : 0;
}

uint32_t ceq::RuleThicknessIndex(const ceq* node) {
    for (const ceq* a = node != nullptr ? node->parent : nullptr; a != nullptr; a = a->parent) {
        if (a->kind == kTemplate && a->subtype >= 6 && a->subtype <= 10) {
            return 8;
        }
    }
    return 7;
}

uint32_t ceq::LineThicknessSpacingIndex(const ceq* node) {
    if (node == nullptr) {
        return 7;
    }
    const ceq* p = node->parent;
    if (p != nullptr && p->kind == kTemplate && p->subtype >= 6 && p->subtype <= 10) {
        return 8;
    }
    if (node->kind == kTemplate && (node->subtype == 7 || node->subtype == 9)) {
        return 8;
    }
    if (p == nullptr || p->kind != kBox) {
        return 7;
    }
    const uint32_t s = GetSizeIndex(node);
    return (s == 1 || s == 2 || s == 10) ? 8 : 7;
}

bool ceq::PassedByScriptBaseSearch(const ceq* n) {
    switch (n->kind) {
        case ceq::kStrut:
        case ceq::kAlignMark:
        case ceq::kTab:
        case ceq::kSpace:
        case ceq::kFill:
        case ceq::kAscentStrut:
        case ceq::kDescentStrut:
            return true;
        default:
            return IsScriptTemplate(n);
    }
}

bool ceq::IsScriptTemplate(const ceq* node) {
    return node != nullptr && node->kind == kTemplate && node->subtype >= 15 && node->subtype <= 20;
}

bool ceq::GetOverTemplateBase(const ceq* box, int32_t* y) {
    if (box == nullptr || box->firstChild == nullptr) {
        return false;
    }
    int32_t over = 99999;
    int32_t templInk = 99999;
    int32_t other = 99999;
    bool any = false;
    for (const ceq* c = box->firstChild; c != nullptr; c = c->next) {
        ceq* first = nullptr;
        ceq* second = nullptr;
        if (c->kind == kTemplate && (c->subtype == 44 || c->subtype == 46) &&
            ctempl::GetTwoBoxes(c, &first, &second) && second != nullptr) {
            const int32_t v = SatAdd(SatAdd(c->box.top, second->box.top), second->baseline);
            if (v < over) {
                over = v;
                templInk = std::min(templInk, SatAdd(c->box.top, c->ink.top));
            }
            any = true;
        } else {
            other = std::min(other, SatAdd(c->box.top, c->ink.top));
        }
    }
    if (any && other >= templInk) {
        *y = over;
        return true;
    }
    return false;
}

bool ceq::GetUnderTemplateBase(const ceq* box, int32_t* y) {
    if (box == nullptr || box->firstChild == nullptr) {
        return false;
    }
    int32_t under = -99999;
    int32_t templInk = -99999;
    int32_t other = -99999;
    bool any = false;
    for (const ceq* c = box->firstChild; c != nullptr; c = c->next) {
        ceq* first = nullptr;
        ceq* second = nullptr;
        if (c->kind == kTemplate && (c->subtype == 43 || c->subtype == 45) &&
            ctempl::GetTwoBoxes(c, &first, &second) && second != nullptr) {
            const int32_t v = SatAdd(SatAdd(c->box.top, second->box.top), second->baseline);
            if (v > under) {
                under = v;
                templInk = std::max(templInk, SatAdd(c->box.top, c->ink.bottom));
            }
            any = true;
        } else {
            other = std::max(other, SatAdd(c->box.top, c->ink.bottom));
        }
    }
    if (any && other <= templInk) {
        *y = under;
        return true;
    }
    return false;
}
