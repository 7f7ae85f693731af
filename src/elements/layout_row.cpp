// Row layout: children of a box side by side on one baseline, with the class-based gaps and pair rules between
// neighbours.
#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "elements/celem_box.h"
#include "model/symbol_codes.h"
#include "elements/layout_common.h"
#include "model/element.h"
#include "model/info.h"
#include "model/row_hints.h"
#include "templates/ctempl.h"

using namespace qxlayout;

namespace {

bool IsInvisible(const ceq* n) {
    return n->kind == ceq::kAlignMark || n->kind == ceq::kVPhantom || n->kind == ceq::kAscentStrut ||
           n->kind == ceq::kDescentStrut;
}
bool IsInvisibleForBase(const ceq* n) { return IsInvisible(n) || n->kind == ceq::kStrut; }

bool IsWordClass(uint32_t c) { return c == 0 || c == 9 || c == 10; }
bool IsRowScriptSize(uint32_t s) { return s == 1 || s == 2 || s == 10; }
bool IsRowChar(const ceq* n) {
    return n != nullptr && n->kind == ceq::kChar && (n->subtype == 0 || n->subtype == 2 || n->subtype == 3);
}

const ceqn_element* TemplateHandler(const ceq* t) { return ceqn::GetTemplateHandler(t->subtype); }
// A template's class on each side is its kind's, or the class of its own where it has one (a sized bar read as a
// relation, "\\bigm|"); a side that joins its neighbour (a script's, an accent's: class 8) stays so.
uint32_t TemplateSideClass(const ceq* t, uint32_t kindClass) {
    return OwnClass(t) && kindClass != 8 ? t->spacingClass : kindClass;
}
uint32_t TemplateLeftClass(const ceq* t) {
    const ceqn_element* h = TemplateHandler(t);
    return TemplateSideClass(t, h != nullptr ? h->LeftSpacingClass() : 0);
}
uint32_t TemplateRightClass(const ceq* t) {
    const ceqn_element* h = TemplateHandler(t);
    return TemplateSideClass(t, h != nullptr ? h->RightSpacingClass() : 0);
}

// Everything a pair rule needs of the row the left node stands in.
struct Row {
    ceqn* eq;
    float S;          // points of the size index of the left node's parent
    float full;       // the full size as a divisor
    bool scaled;      // the parent's size index is neither 0 nor 3

    Row(ceqn* e, const ceq* left) : eq(e) {
        S = ParentSizePoints(e, left);
        full = e->GetFullSizeDivisor();
        const uint32_t ps = ceq::GetSizeIndex(left->parent != nullptr ? left->parent : left);
        scaled = ps != 0 && ps != 3;
    }
    int32_t E(uint32_t entry) const { return eq->GetSpacingPixels(entry, S); }
    float RawWidth(uint32_t kind) const { return eq->GetSpaceWidth(kind, eq->ApplyZoom(S)); }
    // The width of a space kind between characters: scaled to the row, rounded once.
    int32_t Width(uint32_t kind) const {
        float w = RawWidth(kind);
        if (scaled) {
            w = w * S / full;
        }
        return RoundToInt(w);
    }
    // The same as the template rules take it: rounded before and after the scaling.
    int32_t TemplateWidth(uint32_t kind) const {
        int32_t w = RoundToInt(RawWidth(kind));
        if (scaled) {
            w = RoundToInt(static_cast<float>(w) * S / full);
        }
        return w;
    }
    // The function-style gap replaces `gap` when it is wider.
    uint32_t FunctionRule(uint32_t gap, uint32_t namedSize, uint32_t leftSize) const {
        if (IsRowScriptSize(namedSize) && (eq->GetOptionWord() & ceqn::kOptionNoFunctionSpacingInScripts) != 0) {
            return gap;
        }
        const uint32_t g2 = eq->GetGapKind(11, 0, leftSize);
        return RawWidth(g2) > RawWidth(gap) ? g2 : gap;
    }
};

int32_t HeightStrutWidth(const ceq* left) {
    const ceq* p = left->previous;
    if (p != nullptr && p->kind == ceq::kHeightStrut) {
        return SignedWidth(p->ink);
    }
    return -1;
}

// The advance of a pair of characters of the subtypes `lf` and `rf` that is settled before any gap is looked at:
// 0 for a pair of other kinds, the width of a height strut standing before the left one. Empty when the gap
// decides.
std::optional<int32_t> SettledAdvance(ceqn* eq, const ceq* left, uint32_t lf, const ceq* right, uint32_t rf) {
    if (eq == nullptr || !IsCharOf(left, lf) || !IsCharOf(right, rf)) {
        return 0;
    }
    const int32_t strut = HeightStrutWidth(left);
    if (strut >= 0) {
        return strut;
    }
    return std::nullopt;
}

// The natural gap of a character pair and the gap x made of it and the space width w.
int32_t GapX(const ceq* left, const ceq* right, int32_t w) {
    const int32_t n = SatSub(SatAdd(SignedWidth(left->box), right->ink.left), left->ink.right);
    return w >= 0 ? std::max(n, w) : SatAdd(n, w);
}

int32_t Base(const ceq* left, const ceq* right) {
    return SatAdd(SatSub(left->glyph.advance, left->glyph.bearing), right->glyph.bearing);
}

int32_t FormA(const Row& row, const ceq* left, const ceq* right, int32_t w, int32_t x) {
    const int32_t base = Base(left, right);
    const int32_t lw = SignedWidth(left->box);
    if (!HasAccents(left)) {
        return HasAccentAt(right, 0) ? SatAdd(lw, row.E(102)) : SatAdd(base, x);
    }
    const int32_t p = HasAccentAt(left, 1) ? static_cast<int16_t>(row.E(102)) : 0;
    if (!HasAccentAt(right, 0)) {
        if (SignedWidth(left->ink) == lw && right->ink.left == 0) {
            return SatAdd(p, SatAdd(base, x));
        }
        return SatAdd(SatAdd(right->glyph.bearing, lw), SatAdd(p, w));
    }
    return SatAdd(lw, row.E(102));
}

int32_t FormB(const Row& row, const ceq* left, const ceq* right, int32_t w, int32_t x) {
    const int32_t base = Base(left, right);
    const int32_t lw = SignedWidth(left->box);
    if (!HasAccents(left)) {
        return SatAdd(base, x);
    }
    const int32_t p = HasAccentAt(left, 1) ? static_cast<int16_t>(row.E(102)) : 0;
    if (SignedWidth(left->ink) == lw && right->ink.left == 0) {
        return SatAdd(p, SatAdd(base, x));
    }
    if (!HasAccents(right)) {
        return SatAdd(SatAdd(p, lw), SatAdd(right->glyph.bearing, w));
    }
    return SatAdd(lw, p);
}

// Left classes by the form of the left node.
uint32_t CharLeftClass(const ceq* left) {
    if (OwnClass(left)) {
        return left->spacingClass;
    }
    const uint32_t lc = CharCodeClass(left);
    return (lc == 3 && left->previous == nullptr) ? 2 : lc;
}
uint32_t DbcsClass(const ceq* n) { return OwnClass(n) ? n->spacingClass : 0; }
uint32_t SymbolLeftClass(const ceq* left) {
    if (OwnClass(left)) {
        return left->spacingClass;
    }
    const uint32_t c = SymbolClass(left);
    if (c != 3) {
        return c;
    }
    const ceq* prev = left->previous;
    if (prev == nullptr) {
        return 2;
    }
    if (IsCharOf(prev, 2)) {
        const uint32_t pc = SymbolClass(prev);
        if (pc == 3 || pc == 4) {
            return 2;
        }
    }
    return c;
}

// A sign that ends a script row is ordinary there.
bool IsTrailingScriptSign(const ceq* sym) {
    return (sym->param == symbol_codes::kPlus || sym->param == symbol_codes::kMinus) && sym->next == nullptr &&
           IsRowScriptSize(sym->size);
}

// The first (or last) visible child of a template's first box, when the base-box rule applies; null otherwise.
ceq* BaseChild(const ceq* templ, bool last) {
    ceq* b = ceq::GetEnclosingBox(templ->firstChild);
    if (b == nullptr || b->parent == nullptr || b->parent->kind == ceq::kMultiBox ||
        b->parent->kind == ceq::kRowBox) {
        return nullptr;
    }
    if (!last) {
        for (ceq* v = b->firstChild; v != nullptr; v = v->next) {
            if (!IsInvisibleForBase(v)) {
                return v;
            }
        }
        return nullptr;
    }
    for (ceq* v = ceq::LastSibling(b->firstChild); v != nullptr; v = v->previous) {
        if (!IsInvisibleForBase(v)) {
            return v;
        }
    }
    return nullptr;
}

// The left edge of v within the template: v's own and every ancestor's below the template.
int32_t OffsetIn(const ceq* v, const ceq* templ) {
    int32_t o = 0;
    for (const ceq* a = v; a != nullptr && a != templ; a = a->parent) {
        o = SatAdd(o, a->box.left);
    }
    return o;
}

// Base-box rule with a template on the right; sets *out and returns true when it applies.
bool LeadingBase(ceqn* eq, ceq* left, ceq* right, int32_t* out) {
    if (!celem_box::LeadsWithBase(eq, right)) {
        return false;
    }
    ceq* v = BaseChild(right, false);
    if (v == nullptr) {
        return false;
    }
    const int32_t a = celem_box::PairAdvance(eq, left, v);
    const int32_t o = OffsetIn(v, right);
    *out = o < a ? a : SignedWidth(left->box);
    return true;
}

// The advance of a template on the left that ends with its base child v: the pair v and `right` decide when
// their advance reaches past the template. q is added as the right-accent template asks.
int32_t AdvancePastBase(ceqn* eq, ceq* left, ceq* v, ceq* right, int32_t q) {
    const int32_t a = celem_box::PairAdvance(eq, v, right);
    const int32_t o = OffsetIn(v, left);
    const int32_t lw = SignedWidth(left->box);
    return SatSub(lw, o) < a ? SatAdd(q, SatAdd(o, a)) : SatAdd(lw, q);
}

// Base-box rule with a template on the left; q is added as the right-accent template asks.
bool TrailingBase(ceqn* eq, ceq* left, ceq* right, int32_t q, int32_t* out) {
    if (!celem_box::EndsWithBase(eq, left)) {
        return false;
    }
    ceq* v = BaseChild(left, true);
    if (v == nullptr) {
        return false;
    }
    *out = AdvancePastBase(eq, left, v, right, q);
    return true;
}

// Common frame of the pairs of two characters.
enum class Form { A, B };

int32_t CharPair(ceqn* eq, ceq* left, ceq* right, uint32_t gap, Form form) {
    Row row(eq, left);
    const int32_t w = row.Width(gap);
    const int32_t x = GapX(left, right, w);
    return form == Form::A ? FormA(row, left, right, w, x) : FormB(row, left, right, w, x);
}

int32_t ScaledWeight(ceqn* eq, float points, float weight) { return TruncToInt(eq->ScaleToSize(points, weight)); }

// The superscript and subscript weights of a character beside a script template, scaled to P points; none for a
// style past the four the tables hold. `first` picks the side in the tables: 0 for a template before the
// character, 4 for one after it.
struct ScriptWeights {
    int32_t sup = 0;
    int32_t sub = 0;
};
ScriptWeights CharScriptWeights(ceqn* eq, const ceq* c, float P, uint32_t first) {
    ScriptWeights w;
    const uint32_t style = eq->GetNodeFontStyle(c);
    if (style <= 3) {
        w.sup = ScaledWeight(eq, P, ceqn_table::GetSuperscriptWeight(c->param).weights[first + style]);
        w.sub = ScaledWeight(eq, P, ceqn_table::GetSubscriptWeight(c->param).weights[first + style]);
    }
    return w;
}

// Character on the left of a template: the shared steps of the three left forms (the form is the character's
// subtype: 0 one-byte, 2 symbol, 3 double-byte).
int32_t CharBeforeTemplate(ceqn* eq, ceq* left, ceq* right, uint32_t form) {
    if (eq == nullptr || !IsCharOf(left, form) || !IsTemplate(right)) {
        return 0;
    }
    const int32_t strut = HeightStrutWidth(left);
    if (strut >= 0) {
        return strut;
    }
    int32_t based = 0;
    if (LeadingBase(eq, left, right, &based)) {
        return based;
    }
    Row row(eq, left);
    const uint32_t leftSize = ceq::GetSizeIndex(left);
    const uint32_t t = right->subtype;
    uint32_t L = form == 0 ? CharLeftClass(left) : (form == 3 ? DbcsClass(left) : SymbolLeftClass(left));
    bool scriptDone = false;
    int32_t x = 0;
    if (t >= 15 && t <= 20) {
        const int32_t e15 = row.E(15);
        const int32_t e62 = row.E(62);
        if (form == 0 && IsWordClass(L)) {
            const float P = static_cast<float>(RoundToInt(eq->GetNodePointSize(left)));
            const auto [sup, sub] = CharScriptWeights(eq, left, P, 4);
            switch (t) {
                case 17: x = SatSub(e15, sup); break;
                case 16: x = SatSub(e62, sub); break;
                case 15: x = SatSub(std::max(e15, e62), std::min(sup, sub)); break;
                case 20: x = e15; break;
                case 19: x = e62; break;
                default: x = std::max(e15, e62); break;
            }
            scriptDone = true;
        } else if (form == 3) {
            x = (t == 15 || t == 18) ? std::max(e15, e62) : e62;
            scriptDone = true;
        } else if (form == 2 && IsWordClass(L)) {
            x = (t == 16 || t == 19) ? e62 : ((t == 17 || t == 20) ? e15 : std::max(e15, e62));
            scriptDone = true;
        }
    }
    if (!scriptDone) {
        uint32_t gap = eq->GetGapKind(L, TemplateLeftClass(right), leftSize);
        if (form == 0 && left->style == 1) {
            gap = row.FunctionRule(gap, leftSize, leftSize);
        }
        x = row.TemplateWidth(gap);
    }
    const int32_t lw = SignedWidth(left->box);
    if (form == 0) {
        if (HasAccents(left) && SignedWidth(left->ink) != lw) {
            return SatAdd(lw, x);
        }
        return SatAdd(SatSub(left->glyph.advance, left->glyph.bearing), x);
    }
    const int32_t p = HasAccentAt(left, 1) ? static_cast<int16_t>(row.E(102)) : 0;
    if (HasAccents(left) && SignedWidth(left->ink) != lw) {
        return SatAdd(SatAdd(lw, x), p);
    }
    return SatAdd(SatAdd(SatSub(left->glyph.advance, left->glyph.bearing), x), p);
}

// How far the accented character before a subscript template (`sub`) reaches past it, when its accent makes it
// wider than its advance over the template and the template together; 0 otherwise.
int32_t AccentOverhang(ceqn* eq, ceq* sub) {
    ceq* prev = sub->previous;
    if (!IsCharOf(prev, 0) || !HasAccentAt(prev, 1)) {
        return 0;
    }
    const int16_t d = static_cast<int16_t>(
        SatSub(SatSub(SignedWidth(prev->box), celem_box::AdvanceCharTemplate(eq, prev, sub)), SignedWidth(sub->box)));
    return d > 0 ? d : 0;
}

// Template on the left of a character: form 0 one-byte, 2 symbol, 3 double-byte.
int32_t TemplateBeforeChar(ceqn* eq, ceq* left, ceq* right, uint32_t form) {
    if (eq == nullptr || !IsTemplate(left) || !IsCharOf(right, form)) {
        return 0;
    }
    Row row(eq, left);
    const uint32_t t = left->subtype;
    int32_t q = 0;
    if (form == 0 && t == 50) {
        q = static_cast<int16_t>(SatAdd(row.E(102), right->glyph.bearing));
    }
    int32_t based = 0;
    if (TrailingBase(eq, left, right, q, &based)) {
        return based;
    }
    int32_t x = 0;
    bool scriptDone = false;
    uint32_t R = 0;
    if (form == 0) {
        R = OwnClass(right) ? right->spacingClass : CharCodeClass(right);
        if (t >= 15 && t <= 20 && IsWordClass(R) && right->style != 1) {
            const float P = eq->GetNodePointSize(right);
            const auto [sup, sub] = CharScriptWeights(eq, right, P, 0);
            switch (t) {
                case 15: x = std::max(row.E(16), row.E(63)); break;
                case 16: x = row.E(63); break;
                case 17: x = row.E(16); break;
                case 20: x = SatSub(row.E(103), sup); break;
                case 19: x = SatSub(row.E(104), sub); break;
                default: x = SatSub(std::max(row.E(103), row.E(104)), std::min(sup, sub)); break;
            }
            scriptDone = true;
        }
    } else if (form == 3) {
        R = DbcsClass(right);
        if (t >= 15 && t <= 20) {
            x = (t == 16 || t == 19) ? row.E(63) : row.E(16);
            scriptDone = true;
        }
    } else {
        R = OwnClass(right) ? right->spacingClass : SymbolClass(right);
    }
    if (!scriptDone) {
        uint32_t gap = eq->GetGapKind(TemplateRightClass(left), R, ceq::GetSizeIndex(left));
        if (form == 0 && right->style == 1) {
            gap = row.FunctionRule(gap, ceq::GetSizeIndex(right), ceq::GetSizeIndex(left));
        }
        const int32_t w = row.Width(gap);
        const int32_t r = right->ink.left;
        x = w >= 0 ? std::max(r, w) : SatAdd(r, w);
        if (form == 0 && t == 50) {
            x = SatAdd(x, row.E(102));
        }
    }
    if (form == 0 && t == 16) {
        x = SatAdd(x, AccentOverhang(eq, left));
    }
    return SatAdd(SatAdd(SignedWidth(left->box), right->glyph.bearing), x);
}

}  // namespace

// ---- Gap kinds ----

uint32_t ceqn::GetGapKind(uint32_t left, uint32_t right, uint32_t sizeIndex) const {
    if (sizeIndex >= kSizeCount || GetSizeSwitchWord(sizeIndex) == 1) {
        return 0;
    }
    if (left >= kGapRows) {
        left = 0;
    }
    if (right >= kGapColumns) {
        right = 0;
    }
    if (left == 9 || left == 10) {
        left = 0;
    }
    if (right == 9 || right == 10) {
        right = 0;
    }
    const int32_t g = GetGap(left, right);
    return g < 0 ? 0 : static_cast<uint32_t>(g);
}

float ceqn::GetFullSizeDivisor() const {
    const float full = GetFullSizePoints();
    return (std::isfinite(full) && full >= 1.0f) ? full : 12.0f;
}

float ceqn::WorkOutSizeIndexPoints(uint32_t sizeIndex) {
    const float points = GetSize(sizeIndex)->Convert(cunit::kPoint, GetFullSizePoints());
    if (walkDepth_ != 0 && sizeIndex < kSizeCount) {
        sizePoints_[sizeIndex] = points;
        sizePointsKnown_ |= 1u << sizeIndex;
    }
    return points;
}

int32_t ceqn::GetSpacingPixels(uint32_t entry, float basePoints) {
    const cunit* u = GetSpacing(entry);
    return RoundToInt(UnitToZoomedPoints(u->unit, u->value, basePoints));
}

// ---- Box layout ----

namespace {

// A child the walk laid out in this layout, or one still marked: the walk clears `visited` on the children from
// the row's restart on and sets it on each it lays out.
bool ChangedInThisLayout(const ceq* c) {
    return c->visited != 0 || !ceqn::IsLayoutClean(c);
}

// The advance of `c` left as the last placement gave it: c, the two nodes before it, the nodes up to the next
// visible one and the one after that (a sign ending the row) are all unchanged, and the last placement did not
// saturate. Sets *advance to it.
bool KeptAdvance(const ceq* c, bool changedBefore, int32_t* advance) {
    if (changedBefore || ChangedInThisLayout(c) || c->next == nullptr) {
        return false;
    }
    const ceq* r = c->next;
    for (; r != nullptr; r = r->next) {
        if (ChangedInThisLayout(r)) {
            return false;
        }
        if (!IsInvisible(r)) {
            break;
        }
    }
    if (r != nullptr && r->next != nullptr && ChangedInThisLayout(r->next)) {
        return false;
    }
    const int32_t to = c->next->box.left;
    if (to == std::numeric_limits<int32_t>::max() || to == std::numeric_limits<int32_t>::min()) {
        return false;
    }
    const int64_t d = static_cast<int64_t>(to) - c->box.left;
    if (d > std::numeric_limits<int32_t>::max() || d < std::numeric_limits<int32_t>::min()) {
        return false;
    }
    *advance = static_cast<int32_t>(d);
    return true;
}

// The row's height and ink as its children give them, one child at a time.
struct RowExtentOfChildren {
    int32_t h = 0;
    ceq::InkUnion children;

    // Returns the child's extent (ceq::InkUnion).
    myrect Add(const ceq* c) {
        h = std::max(h, c->box.bottom);
        return children.Add(c);
    }
};

// Clears the layout marks of the changed children from s0 on, up to the first one that was not marked.
struct RowMarksFromRestart {
    const ceq* s0;
    bool marking = false;
    bool marked = false;

    void Pass(ceq* c) {
        if (c == s0 && !marked) {
            marking = true;
            marked = true;
        }
        if (marking) {
            if (ceqn::IsLayoutClean(c)) {
                marking = false;
            } else {
                c->flags = (c->flags & ~(ceq::kFlagLayoutRequested | ceq::kFlagRelayoutPending)) | ceq::kFlagLaidOut;
            }
        }
    }
};

// The notes of a long row's placement after a local edit (model/row_hints.h), written over those of its last
// placement as the walk goes: the walk fetches ahead from the last order before it writes over it.
class RowPlacementNotes {
public:
    RowPlacementNotes(cinfo_box* info, const ceq* row) : info_(info), row_(row) {
        if (info_ != nullptr && !info_->hints) {
            info_->hints = std::make_unique<row_walk_hints>();
        }
        h_ = info_ != nullptr ? info_->hints.get() : nullptr;
        last_ = h_ != nullptr ? h_->order.size() : 0;
    }
    // The number of children before `start` whose notes from the last placement stand as they are, on the
    // baseline `guess` the row has: the walk can begin at `start` with what they reach. 0 when it cannot.
    size_t KeptBefore(const ceq* start, int32_t guess) const {
        if (h_ == nullptr || start == row_->firstChild || !h_->Exact(row_->firstChild) || !h_->vertical ||
            h_->baseline != guess) {
            return 0;
        }
        const size_t k = h_->Find(start);
        return k < h_->order.size() ? k : 0;
    }
    // What the first `k` children reach.
    const row_walk_hints::reach& Reach(size_t k) const { return h_->upTo[k - 1]; }
    void Ahead(size_t at) const {
        if (at < last_) {
            h_->Ahead(at);
        }
    }
    // Notes the child at place `at` where the placement put it.
    void Note(size_t at, ceq* c, const myrect& inkExtent) {
        if (h_ == nullptr) {
            return;
        }
        row_walk_hints::reach r{c->box.right, c->baseline, std::max(0, c->box.bottom), inkExtent.left,
                                inkExtent.top, inkExtent.right, inkExtent.bottom};
        if (at > 0) {
            const row_walk_hints::reach& p = h_->upTo[at - 1];
            r = {std::max(p.right, r.right), std::max(p.baseline, r.baseline), std::max(p.bottom, r.bottom),
                 std::min(p.inkLeft, r.inkLeft), std::min(p.inkTop, r.inkTop), std::max(p.inkRight, r.inkRight),
                 std::max(p.inkBottom, r.inkBottom)};
        }
        Put(h_->order, at, c);
        Put(h_->left, at, c->box.left);
        Put(h_->upTo, at, r);
    }
    // Ends the notes after `count` children on `baseline` (`vertical` false when the children were put onto
    // another baseline after they were noted); the notes of the first `kept` places were left as the last
    // placement wrote them (KeptBefore). A short row keeps none.
    void Finish(size_t count, size_t kept, int32_t baseline, bool vertical) {
        if (h_ == nullptr) {
            return;
        }
        if (count < row_walk_hints::kMinChildren) {
            info_->hints.reset();
            return;
        }
        h_->order.resize(count);
        h_->left.resize(count);
        h_->upTo.resize(count);
        h_->lowestLeft.resize(count);
        int32_t lowest = h_->left[count - 1];
        for (size_t i = count; i-- > 0;) {
            lowest = std::min(lowest, h_->left[i]);
            // Before the kept places' end the left edges are those of the last placement: once the smallest one
            // from a place on is what it was, so is every one before it.
            if (i < kept && h_->lowestLeft[i] == lowest) {
                break;
            }
            h_->lowestLeft[i] = lowest;
        }
        h_->first = row_->firstChild;
        h_->baseline = baseline;
        h_->exact = true;
        h_->vertical = vertical;
    }

private:
    template <class T>
    static void Put(std::vector<T>& v, size_t at, const T& value) {
        if (at < v.size()) {
            v[at] = value;
        } else {
            v.push_back(value);
        }
    }
    cinfo_box* info_;
    const ceq* row_;
    row_walk_hints* h_ = nullptr;
    size_t last_ = 0;  // children in the last placement's order
};

// A row placed other than by a local edit's placement: its notes no longer stand for its children.
void HintsNotExact(cinfo_box* info) {
    if (info != nullptr && info->hints) {
        info->hints->exact = false;
    }
}

// The row after a local edit (ceqn::LayoutAfterLocalEdit), in one walk over its children: from `start` on, a child
// whose neighbourhood the edit left alone keeps the advance the last placement gave it, read from its and its next
// sibling's old boxes before they move, so only the changed children and their neighbours are measured again (the
// children before `s0` count as changed). Every child goes onto the baseline the row had, and only when the walk
// finds another one is the row put onto it in a second walk. The walk leaves `visited` clear on every child, so
// that the next local edit tells the children it lays out from the others. A long row's children before `start`
// are not walked when the last placement's notes give what they reach (RowPlacementNotes): the edit left them
// alone, on the same baseline.
void LayoutRowAfterLocalEdit(ceqn* eq, ceq* node, cinfo_box* info, const ceq* s0, ceq* start, int32_t A) {
    const int32_t guess = node->baseline;
    int32_t B = A;
    int32_t x = start == node->firstChild ? 0 : start->box.left;
    RowExtentOfChildren extent;
    RowMarksFromRestart marks{s0};
    RowPlacementNotes notes(info, node);
    bool placing = false;
    bool before = true;    // not yet at s0
    bool changed1 = true;  // the node before c changed
    bool changed2 = true;  // the one before that
    size_t at = notes.KeptBefore(start, guess);
    const size_t kept = at;
    ceq* c = node->firstChild;
    if (at > 0) {
        const row_walk_hints::reach& r = notes.Reach(at);
        B = std::max(B, r.baseline);
        extent.h = r.bottom;
        extent.children.ink.Set(r.inkLeft, r.inkTop, r.inkRight, r.inkBottom);
        extent.children.first = false;
        c = start;
    }
    for (; c != nullptr; c = c->next, ++at) {
        notes.Ahead(at);
        if (c == start) {
            placing = true;
        }
        if (c == s0) {
            before = false;
        }
        if (placing) {
            const bool changed = before || ChangedInThisLayout(c);
            int32_t advance = 0;
            const bool kept = !before && KeptAdvance(c, changed1 || changed2, &advance);
            MoveRectTo(c->box, x, c->box.top);
            x = SatAdd(x, kept ? advance : celem_box::NodeAdvance(eq, c));
            changed2 = changed1;
            changed1 = changed;
        }
        B = std::max(B, c->baseline);
        MoveRectTo(c->box, c->box.left, SatSub(guess, c->baseline));
        notes.Note(at, c, extent.Add(c));
        marks.Pass(c);
        if (c->visited != 0) {
            c->visited = 0;
        }
    }
    notes.Finish(at, kept, guess, B == guess);
    if (B != guess) {
        extent = RowExtentOfChildren{};
        const row_walk_hints* hints = info->hints.get();
        at = 0;
        for (ceq* d = node->firstChild; d != nullptr; d = d->next, ++at) {
            if (hints != nullptr) {
                hints->Ahead(at);
            }
            MoveRectTo(d->box, d->box.left, SatSub(B, d->baseline));
            extent.Add(d);
        }
    }
    node->box.Set(0, 0, std::max(x, 0), extent.h);
    node->baseline = B;
    node->ink = extent.children.ink;
}

}  // namespace

void celem_box::Layout(ceqn* equation, ceq* node) const {
    if (equation == nullptr || node == nullptr) {
        return;
    }
    if (node->firstChild == nullptr) {
        LayoutEmpty(equation, node);
    } else {
        LayoutRow(equation, node);
    }
}

void celem_box::LayoutEmpty(ceqn* eq, ceq* node) {
    if (eq == nullptr || node == nullptr || node->firstChild != nullptr) {
        return;
    }
    HintsNotExact(BoxInfo(node));
    const float P = eq->GetSizeIndexPoints(ceq::GetSizeIndex(node));
    const float A = AscentShare(eq, P);
    const float D = DescentShare(eq, P);
    eq->GetNodeFontName(node, node->glyph.face);
    node->glyph.style = eq->GetNodeFontStyle(node);
    const float ps = eq->GetNodeSymbolPointSize(node);
    if (ps > 0) {
        node->glyph.size = ps;
    }
    node->glyph.Measure(static_cast<float>(eq->zoom));
    const float sum = A + D;
    node->box.Set(0, 0, TruncToInt(A * 0.5f), TruncToInt(sum));
    node->ink.Set(1, 0, SignedWidth(node->box), SatSub(SignedHeight(node->box), 1));
    node->baseline = TruncToInt(A);
}

void celem_box::LayoutRow(ceqn* eq, ceq* node) {
    if (eq == nullptr || node == nullptr || node->firstChild == nullptr) {
        return;
    }
    cinfo_box* info = BoxInfo(node);
    const bool incremental = (node->flags & ceq::kFlagLaidOut) != 0;
    const float P = eq->GetSizeIndexPoints(ceq::GetSizeIndex(node));
    const int32_t A = TruncToInt(AscentShare(eq, P));
    // After a local edit every row laid out is on the marked path, and its restart was set by this edit's
    // marking: a child of the row.
    const bool local = incremental && eq->localEditLayout && info != nullptr;
    // Pass 1: baseline over every child, placing from `start` on. The children before the first changed one
    // count towards the baseline on the way to it (those counted twice change nothing).
    int32_t B = A;
    ceq* s0 = node->firstChild;
    if (local && info->restart != nullptr) {
        s0 = info->restart;
    } else if (incremental && info != nullptr && info->restart != nullptr) {
        for (ceq* c = node->firstChild; c != nullptr; c = c->next) {
            if (c == info->restart) {  // by address: a recorded child may have been deleted since
                s0 = c;
                break;
            }
            B = std::max(B, c->baseline);
        }
    }
    // The advances of the two visible nodes before the first changed one look at it (its class, whether it ends
    // the row), so placing starts there.
    ceq* start = s0;
    // The lines of a multi-line box are aligned after their layout, so a kept prefix may stand aligned: a line is
    // always placed from its start.
    const bool line = node->parent != nullptr && node->parent->kind == ceq::kMultiBox;
    if (incremental && !line) {
        int visible = 0;
        while (start->previous != nullptr && visible < 2) {
            start = start->previous;
            if (!IsInvisible(start)) {
                ++visible;
            }
        }
        while (start->previous != nullptr && IsInvisible(start->previous)) {
            start = start->previous;
        }
    } else {
        start = node->firstChild;
    }
    if (local && !line) {
        LayoutRowAfterLocalEdit(eq, node, info, s0, start, A);
        info->restart = nullptr;
        node->flags = (node->flags & ~(ceq::kFlagLayoutRequested | ceq::kFlagRelayoutPending)) | ceq::kFlagLaidOut;
        return;
    }
    HintsNotExact(info);
    int32_t x = start == node->firstChild ? 0 : start->box.left;
    for (ceq* c = start; c != nullptr; c = c->next) {
        B = std::max(B, c->baseline);
        MoveRectTo(c->box, x, c->box.top);
        x = SatAdd(x, NodeAdvance(eq, c));
    }
    // Pass 2: every child onto the baseline; height, ink and the flags of the changed children.
    RowExtentOfChildren extent;
    RowMarksFromRestart marks{s0};
    for (ceq* c = node->firstChild; c != nullptr; c = c->next) {
        MoveRectTo(c->box, c->box.left, SatSub(B, c->baseline));
        extent.Add(c);
        marks.Pass(c);
    }
    node->flags = (node->flags & ~(ceq::kFlagLayoutRequested | ceq::kFlagRelayoutPending)) | ceq::kFlagLaidOut;
    if (info != nullptr) {
        info->restart = nullptr;
    }
    node->box.Set(0, 0, std::max(x, 0), extent.h);
    node->baseline = B;
    node->ink = extent.children.ink;  // the children's extents, as FitInkToChildren gives them
}

// ---- Advances ----

int32_t celem_box::NodeAdvance(ceqn* eq, ceq* node) {
    if (node == nullptr || IsInvisible(node)) {
        return 0;
    }
    ceq* right = node->next;
    while (right != nullptr && IsInvisible(right)) {
        right = right->next;
    }
    return PairAdvance(eq, node, right);
}

int32_t celem_box::PairAdvance(ceqn* eq, ceq* left, ceq* right) {
    if (eq == nullptr || left == nullptr || left->parent == nullptr) {
        return 0;
    }
    const int32_t lw = SignedWidth(left->box);
    if (right == nullptr) {
        if (left->kind == ceq::kChar && EntryValue(eq, 123) == 1.0f) {
            return std::max(lw, SatSub(left->glyph.advance, left->glyph.bearing));
        }
        return lw;
    }
    const bool leftChar = left->kind == ceq::kChar;
    const bool rightChar = right->kind == ceq::kChar;
    const bool leftTempl = left->kind == ceq::kTemplate;
    const bool rightTempl = right->kind == ceq::kTemplate;
    if ((leftChar || leftTempl) && (rightChar || rightTempl)) {
        if ((leftChar && !IsRowChar(left)) || (rightChar && !IsRowChar(right))) {
            return lw;
        }
        if (leftTempl) {
            if (rightTempl) {
                return AdvanceTemplateTemplate(eq, left, right);
            }
            switch (right->subtype) {
                case 0: return AdvanceTemplateChar(eq, left, right);
                case 2: return AdvanceTemplateSymbol(eq, left, right);
                default: return AdvanceTemplateDbcs(eq, left, right);
            }
        }
        const uint32_t rs = rightTempl ? 4 : right->subtype;
        switch (left->subtype) {
            case 0:
                return rs == 0 ? AdvanceCharChar(eq, left, right)
                               : rs == 2 ? AdvanceCharSymbol(eq, left, right)
                                         : rs == 3 ? AdvanceCharDbcs(eq, left, right)
                                                   : AdvanceCharTemplate(eq, left, right);
            case 2:
                return rs == 0 ? AdvanceSymbolChar(eq, left, right)
                               : rs == 2 ? AdvanceSymbolSymbol(eq, left, right)
                                         : rs == 3 ? AdvanceSymbolDbcs(eq, left, right)
                                                   : AdvanceSymbolTemplate(eq, left, right);
            default:
                return rs == 0 ? AdvanceDbcsChar(eq, left, right)
                               : rs == 2 ? AdvanceDbcsSymbol(eq, left, right)
                                         : rs == 3 ? AdvanceDbcsDbcs(eq, left, right)
                                                   : AdvanceDbcsTemplate(eq, left, right);
        }
    }
    if ((IsRowChar(left) || leftTempl) && right->kind == ceq::kSpace) {
        if (right->subtype == 0) {
            return TruncToInt(static_cast<float>(lw) - eq->ApplyZoom(1.0f));
        }
        if (leftTempl && right->subtype >= 30 && right->subtype <= 39) {
            const float sp = ParentSizePoints(eq, left);
            return TruncToInt(static_cast<float>(lw) + eq->GetSpaceWidth(right->subtype, eq->ApplyZoom(sp)));
        }
        return lw;
    }
    if (left->kind == ceq::kSpace) {
        return lw;  // signed: a negative space pulls the next node back
    }
    if (left->kind == ceq::kHeightStrut && !rightChar) {
        return SignedWidth(left->ink);
    }
    return lw;
}

int32_t celem_box::AdvanceCharChar(ceqn* eq, ceq* left, ceq* right) {
    if (const std::optional<int32_t> settled = SettledAdvance(eq, left, 0, right, 0)) {
        return *settled;
    }
    const uint32_t lc = CharCodeClass(left);
    uint32_t L = CharLeftClass(left);
    uint32_t R;
    if (OwnClass(right)) {
        R = right->spacingClass;
    } else {
        const uint32_t rc = CharCodeClass(right);
        R = (rc == 3 && (lc == 3 || lc == 4)) ? 2 : rc;
    }
    if ((eq->GetOptionWord() & ceqn::kOptionCommaDecimalSeparator) != 0) {
        if (L == 10 && right->param == ',') {
            R = 0;
        } else if (R == 10 && left->param == ',') {
            L = 0;
        }
    }
    const uint32_t size = ceq::GetSizeIndex(left);
    uint32_t gap = eq->GetGapKind(L, R, size);
    Row row(eq, left);
    if (IsWordClass(L) && IsWordClass(R)) {
        const bool lf = left->style == 1;
        const bool rf = right->style == 1;
        if (lf && rf) {
            if (!(IsRowScriptSize(size) && (eq->GetOptionWord() & ceqn::kOptionNoFunctionSpacingInScripts) != 0)) {
                gap = eq->GetGapKind(11, 1, size);
            }
        } else if (lf != rf) {
            gap = row.FunctionRule(gap, size, size);
        }
    }
    return CharPair(eq, left, right, gap, Form::A);
}

int32_t celem_box::AdvanceCharDbcs(ceqn* eq, ceq* left, ceq* right) {
    if (const std::optional<int32_t> settled = SettledAdvance(eq, left, 0, right, 3)) {
        return *settled;
    }
    const uint32_t size = ceq::GetSizeIndex(left);
    uint32_t gap = eq->GetGapKind(CharLeftClass(left), DbcsClass(right), size);
    if (left->style == 1) {
        gap = Row(eq, left).FunctionRule(gap, size, size);
    }
    return CharPair(eq, left, right, gap, Form::A);
}

int32_t celem_box::AdvanceCharSymbol(ceqn* eq, ceq* left, ceq* right) {
    if (const std::optional<int32_t> settled = SettledAdvance(eq, left, 0, right, 2)) {
        return *settled;
    }
    const uint32_t lc = CharCodeClass(left);
    uint32_t R;
    if (OwnClass(right)) {
        R = right->spacingClass;
    } else if (IsTrailingScriptSign(right)) {
        R = 0;
    } else if ((lc == 3 || lc == 4) && SymbolClass(right) == 3) {
        R = 2;
    } else {
        R = SymbolClass(right);
    }
    const uint32_t size = ceq::GetSizeIndex(left);
    uint32_t gap = eq->GetGapKind(CharLeftClass(left), R, size);
    if (left->style == 1 && IsWordClass(R)) {
        gap = Row(eq, left).FunctionRule(gap, size, size);
    }
    return CharPair(eq, left, right, gap, Form::A);
}

int32_t celem_box::AdvanceCharTemplate(ceqn* eq, ceq* left, ceq* right) {
    return CharBeforeTemplate(eq, left, right, 0);
}

int32_t celem_box::AdvanceDbcsChar(ceqn* eq, ceq* left, ceq* right) {
    if (const std::optional<int32_t> settled = SettledAdvance(eq, left, 3, right, 0)) {
        return *settled;
    }
    const uint32_t R = OwnClass(right) ? right->spacingClass : CharCodeClass(right);
    const uint32_t size = ceq::GetSizeIndex(left);
    uint32_t gap = eq->GetGapKind(DbcsClass(left), R, size);
    if (right->style == 1) {
        gap = Row(eq, left).FunctionRule(gap, size, size);
    }
    return CharPair(eq, left, right, gap, Form::B);
}

int32_t celem_box::AdvanceDbcsDbcs(ceqn* eq, ceq* left, ceq* right) {
    if (const std::optional<int32_t> settled = SettledAdvance(eq, left, 3, right, 3)) {
        return *settled;
    }
    const uint32_t size = ceq::GetSizeIndex(left);
    const uint32_t gap = eq->GetGapKind(DbcsClass(left), DbcsClass(right), size);
    return CharPair(eq, left, right, gap, Form::B);
}

int32_t celem_box::AdvanceDbcsSymbol(ceqn* eq, ceq* left, ceq* right) {
    if (const std::optional<int32_t> settled = SettledAdvance(eq, left, 3, right, 2)) {
        return *settled;
    }
    const uint32_t R = OwnClass(right) ? right->spacingClass : SymbolClass(right);
    const uint32_t size = ceq::GetSizeIndex(left);
    uint32_t gap = eq->GetGapKind(DbcsClass(left), R, size);
    if (right->style == 1) {
        gap = Row(eq, left).FunctionRule(gap, ceq::GetSizeIndex(right), size);
    }
    return CharPair(eq, left, right, gap, Form::B);
}

int32_t celem_box::AdvanceDbcsTemplate(ceqn* eq, ceq* left, ceq* right) {
    return CharBeforeTemplate(eq, left, right, 3);
}

int32_t celem_box::AdvanceSymbolChar(ceqn* eq, ceq* left, ceq* right) {
    if (const std::optional<int32_t> settled = SettledAdvance(eq, left, 2, right, 0)) {
        return *settled;
    }
    uint32_t L;
    if (OwnClass(left)) {
        L = left->spacingClass;
    } else if (left->previous == nullptr) {
        if ((left->param == symbol_codes::kPlus || left->param == symbol_codes::kMinus) && IsRowScriptSize(left->size)) {
            L = 0;
        } else {
            L = SymbolClass(left) == 3 ? 2 : SymbolClass(left);
        }
    } else {
        L = SymbolClass(left);
    }
    const uint32_t R = OwnClass(right) ? right->spacingClass : CharCodeClass(right);
    const uint32_t size = ceq::GetSizeIndex(left);
    uint32_t gap = eq->GetGapKind(L, R, size);
    if (right->style == 1) {
        gap = Row(eq, left).FunctionRule(gap, size, size);
    }
    return CharPair(eq, left, right, gap, Form::A);
}

int32_t celem_box::AdvanceSymbolDbcs(ceqn* eq, ceq* left, ceq* right) {
    if (const std::optional<int32_t> settled = SettledAdvance(eq, left, 2, right, 3)) {
        return *settled;
    }
    uint32_t L;
    if (OwnClass(left)) {
        L = left->spacingClass;
    } else {
        L = SymbolClass(left);
        if (L == 3 && left->previous == nullptr) {
            L = 2;
        }
    }
    const uint32_t size = ceq::GetSizeIndex(left);
    const uint32_t gap = eq->GetGapKind(L, DbcsClass(right), size);
    return CharPair(eq, left, right, gap, Form::B);
}

int32_t celem_box::AdvanceSymbolSymbol(ceqn* eq, ceq* left, ceq* right) {
    if (const std::optional<int32_t> settled = SettledAdvance(eq, left, 2, right, 2)) {
        return *settled;
    }
    const uint32_t L = SymbolLeftClass(left);
    uint32_t R;
    if (OwnClass(right)) {
        R = right->spacingClass;
    } else {
        R = SymbolClass(right);
        const uint32_t lc = SymbolClass(left);
        if (R == 3 && (lc == 3 || lc == 4)) {
            R = 2;
        }
    }
    const uint32_t size = ceq::GetSizeIndex(left);
    const uint32_t gap = eq->GetGapKind(L, R, size);
    return CharPair(eq, left, right, gap, Form::B);
}

int32_t celem_box::AdvanceSymbolTemplate(ceqn* eq, ceq* left, ceq* right) {
    return CharBeforeTemplate(eq, left, right, 2);
}

int32_t celem_box::AdvanceTemplateChar(ceqn* eq, ceq* left, ceq* right) {
    return TemplateBeforeChar(eq, left, right, 0);
}

int32_t celem_box::AdvanceTemplateDbcs(ceqn* eq, ceq* left, ceq* right) {
    return TemplateBeforeChar(eq, left, right, 3);
}

int32_t celem_box::AdvanceTemplateSymbol(ceqn* eq, ceq* left, ceq* right) {
    return TemplateBeforeChar(eq, left, right, 2);
}

int32_t celem_box::AdvanceTemplateTemplate(ceqn* eq, ceq* left, ceq* right) {
    if (eq == nullptr || !IsTemplate(left) || !IsTemplate(right)) {
        return 0;
    }
    const int32_t lw = SignedWidth(left->box);
    if (left->subtype == 57 && right->subtype == 57) {
        auto frameStyle = [](const ceq* t) -> int64_t {
            const ceq* second = t->firstChild != nullptr ? t->firstChild->next : nullptr;
            ceq_info* info = ceq::GetInfo(second);
            if (info == nullptr || !info->IsKindOf(cinfo_boxstyle::kClassName)) {
                return -1;
            }
            return static_cast<cinfo_boxstyle*>(info)->style;
        };
        const int64_t a = frameStyle(left);
        const int64_t b = frameStyle(right);
        if (a >= 0 && b >= 0 && a <= 6 && b <= 6) {
            return lw;  // framed boxes touch
        }
    }
    Row row(eq, left);
    const int32_t q = (left->subtype == 50 && right->subtype != 16) ? row.E(102) : 0;
    if (EndsWithBase(eq, left)) {
        ceq* v = BaseChild(left, true);
        if (v != nullptr) {
            return AdvancePastBase(eq, left, v, right, q);
        }
    } else if (LeadsWithBase(eq, right)) {
        ceq* v = BaseChild(right, false);
        if (v != nullptr) {
            const int32_t a = PairAdvance(eq, left, v);
            return lw < a ? SatAdd(q, a) : SatAdd(lw, q);
        }
    }
    if (left->subtype == 16 && right->subtype == 17) {
        const int32_t t = SatAdd(lw, row.E(118));
        return t > 0 ? t : 0;
    }
    const uint32_t gap = eq->GetGapKind(TemplateRightClass(left), TemplateLeftClass(right), ceq::GetSizeIndex(left));
    int32_t x = RoundToInt(row.RawWidth(gap));
    switch (left->subtype) {
        case 16: x = SatAdd(x, row.E(63)); break;
        case 17: x = SatAdd(x, row.E(16)); break;
        case 15: x = SatAdd(x, std::max(row.E(63), row.E(16))); break;
        default: break;
    }
    const bool curved = IsCurvedFence(left);
    const int32_t subGap = curved ? row.E(116) : row.E(90);
    const int32_t supGap = curved ? row.E(115) : row.E(89);
    switch (right->subtype) {
        case 16:
        case 19: x = subGap; break;
        case 17:
        case 20: x = supGap; break;
        case 15:
        case 18: x = std::max(subGap, supGap); break;
        default: break;
    }
    if (left->subtype == 50 && right->subtype != 16) {
        x = SatAdd(x, row.E(102));
    }
    if (left->subtype == 16) {
        x = SatAdd(x, AccentOverhang(eq, left));
    }
    if (TemplateRightClass(left) == 0) {
        return SatAdd(lw, x);
    }
    if (row.scaled) {
        return RoundToInt(static_cast<float>(lw) + static_cast<float>(x) * row.S / row.full);
    }
    return SatAdd(lw, x);
}

bool celem_box::IsCurvedFence(const ceq* node) {
    if (!IsTemplate(node)) {
        return false;
    }
    ceq* a = nullptr;
    ceq* b = nullptr;
    ceq* c = nullptr;
    ceq* delimiter = nullptr;
    if (node->subtype == 0) {
        if (!ctempl::GetThreeBoxesInOrder(node, &a, &b, &c)) {
            return false;
        }
        delimiter = c;
    } else if (node->subtype == 2) {
        if (!ctempl::GetTwoBoxes(node, &a, &b)) {
            return false;
        }
        delimiter = b;
    } else {
        return false;
    }
    return delimiter != nullptr && delimiter->kind == ceq::kStretchy &&
           (delimiter->subtype == 4 || delimiter->subtype == 8 || delimiter->subtype == 10);
}

bool celem_box::LeadsWithBase(ceqn* eq, const ceq* node) {
    if (!IsTemplate(node)) {
        return false;
    }
    switch (node->subtype) {
        case 21: case 22: case 23: case 48: case 49: case 50:
            return true;
        case 43: case 44: case 45: case 46: case 63:
            return eq != nullptr && EntryValue(eq, 143) == 1.0f;
        default:
            return false;
    }
}

bool celem_box::EndsWithBase(ceqn* eq, const ceq* node) {
    if (IsTemplate(node) && node->subtype >= 30 && node->subtype <= 39) {
        return true;
    }
    return LeadsWithBase(eq, node);
}
