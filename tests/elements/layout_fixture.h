// Building equations in memory for layout tests and benchmarks: node makers, a fixed fake face, a seeded random
// tree generator with the edits the editing engine makes, and a text dump of a tree.
#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "model/ceq.h"
#include "model/ceqn.h"
#include "model/info.h"
#include "model/qxf_writer.h"
#include "elements/celem_widesymbol.h"
#include "platform/fonts/code_mapping.h"
#include "platform/fonts/fake_font_service.h"
#include "templates/accent_template.h"
#include "templates/box_template.h"
#include "templates/fraction.h"
#include "templates/large_operator.h"
#include "templates/script.h"
#include "templates/under_over_script.h"
#include "stretchy/integral.h"
#include "templates/matrix.h"
#include "templates/template_common.h"

namespace qxtest {

// One face for every name: 12 units per em, so at 12 px (12 pt, zoom 100) a font unit is a pixel. Ascent 10,
// descent 2. Every glyph is advance 6 with ink from x 1 to 5 and y 0 to 7, except: 'f' reaches past its advance
// (ink 0 to 8), digits are full width (0 to 6, height 8), '-' '+' '=' are flat (y 2 to 6), the hat (code 0x5E)
// is 4 wide and 2 tall.
inline FakeFace FixtureFace(const char* family = "Fixture") {
    FakeFace f;
    f.family = family;
    f.units.unitsPerEm = 12;
    f.units.hasOs2 = true;
    f.units.winAscent = 10;
    f.units.winDescent = 2;
    f.units.avgCharWidth = 6;
    f.units.hheaAscender = 10;
    f.units.hheaDescender = -2;
    f.units.hheaLineGap = 0;
    auto put = [&f](uint32_t code, FakeGlyph g) {
        const char32_t ch = CodeToCharacter(code, false);
        if (ch != 0) {
            f.glyphs[ch] = g;
        }
    };
    for (uint32_t code = 0x21; code < 0x100; ++code) {
        put(code, FakeGlyph{6, 1, 0, 5, 7, true});
    }
    for (uint32_t d = '0'; d <= '9'; ++d) {
        put(d, FakeGlyph{6, 0, 0, 6, 8, true});
    }
    put('f', FakeGlyph{6, 0, 0, 8, 7, true});
    for (uint32_t c : {'-', '+', '='}) {
        put(c, FakeGlyph{6, 1, 2, 5, 6, true});
    }
    put(0x5E, FakeGlyph{4, 0, 0, 4, 2, true});
    FakeGlyph blank;
    blank.advance = 3;
    blank.hasContours = false;
    f.glyphs[U' '] = blank;
    return f;
}

inline std::unique_ptr<ScopedReferenceFonts> UseFixtureFonts(FakeFontService** out = nullptr) {
    auto fake = std::make_unique<FakeFontService>();
    fake->AddFace(FixtureFace());
    if (out != nullptr) {
        *out = fake.get();
    }
    return std::make_unique<ScopedReferenceFonts>(std::move(fake));
}

// ---- Node makers (unlinked nodes; the caller links and owns them) ----

inline ceq* Box(uint32_t size = 0) {
    ceq* b = ceq::Create(ceq::kBox, 0, 0);
    b->info = new cinfo_box();
    b->size = size;
    return b;
}
inline ceq* Char(uint32_t code, uint32_t size = 0) {
    ceq* c = ceq::Create(ceq::kChar, 0, code);
    c->info = new cinfo_char();
    c->size = size;
    return c;
}
inline ceq* Symbol(uint32_t id, uint32_t size = 0) {
    ceq* c = ceq::Create(ceq::kChar, 2, id);
    c->info = new cinfo_char();
    c->size = size;
    return c;
}
inline ceq* Accent(uint32_t position, uint32_t kind, uint32_t symbolId) {
    ceq* a = ceq::Create(ceq::kAccent, position, symbolId);
    auto* info = new cinfo_accent();
    info->kind = kind;
    a->info = info;
    return a;
}
inline ceq* Element(uint32_t kind, uint32_t subtype = 0, uint32_t param = 0) {
    return ceq::Create(kind, subtype, param);
}
inline ceq* Counted(uint32_t kind, uint32_t subtype, uint32_t symbol, uint32_t count) {
    ceq* n = ceq::Create(kind, subtype, 0);
    auto* info = new cinfo_largeop();
    info->symbol = symbol;
    info->count = count;
    n->info = info;
    return n;
}
inline ceq* MultiBox(uint32_t alignment) {
    ceq* m = ceq::Create(ceq::kMultiBox, 0, 0);
    m->info = new cinfo_multibox(alignment, 0);
    return m;
}
inline ceq* Template(uint32_t number) { return ceq::Create(ceq::kTemplate, number, 0); }

// Appends children to a parent in order; returns the parent.
inline ceq* With(ceq* parent, std::initializer_list<ceq*> children) {
    for (ceq* c : children) {
        if (parent->firstChild == nullptr) {
            ceq::SetChildren(parent, c);
        } else {
            ceq::AppendSiblings(parent->firstChild, c);
        }
    }
    return parent;
}
inline ceq* Row(const char* text, uint32_t size = 0) {
    ceq* b = Box(size);
    for (const char* p = text; *p != 0; ++p) {
        With(b, {Char(static_cast<unsigned char>(*p), size)});
    }
    return b;
}
inline ceq* Child(ceq* parent, int index) {
    ceq* c = parent->firstChild;
    for (int i = 0; i < index && c != nullptr; ++i) {
        c = c->next;
    }
    return c;
}

// Makes `root` the equation's root, deleting the tree held before unless it is `root` itself, and lays it out in
// full; returns `root`.
inline ceq* LayOutAsRoot(ceqn& eq, ceq* root) {
    if (eq.root != nullptr && eq.root != root) {
        ceq::Delete(eq.root);
    }
    eq.SetRoot(root);
    eq.ForceLayoutBox(root);
    return root;
}

// ---- Text dump ----

inline void Dump(const ceq* n, std::ostringstream& out) {
    for (; n != nullptr; n = n->next) {
        out << "\\k" << n->kind << "(" << n->subtype << "," << n->param << ")[s" << n->size << ",y" << n->style
            << (n->flags & ceq::kFlagOwnSpacingClass ? ",c" + std::to_string(n->spacingClass) : std::string()) << "]";
        const cinfo_char* ci = n->info != nullptr && n->info->IsKindOf(cinfo_char::kClassName)
                                   ? static_cast<const cinfo_char*>(n->info)
                                   : nullptr;
        if (ci != nullptr) {
            for (const ceq* a = ci->accentChain; a != nullptr; a = a->nextAccent) {
                out << "\\A(" << a->subtype << "," << a->param << ")";
            }
        }
        if (n->firstChild != nullptr) {
            out << "{";
            Dump(n->firstChild, out);
            out << "}";
        }
    }
}
// The tree as QXF content text, followed by a plain dump (kinds, subtypes, params) that also shows what the
// text format does not keep.
inline std::string DumpTree(const ceq* root) {
    std::ostringstream out;
    try {
        ceqn_export_mgr writer;
        mystring text;
        if (writer.WriteContent(const_cast<ceq*>(root), text)) {
            out << text.c_str() << "\n";
        }
    } catch (uint32_t) {
        out << "(no QXF text)\n";
    }
    Dump(root, out);
    return out.str();
}

// ---- Snapshots ----

struct Placement {
    const ceq* node;
    myrect box;
    myrect ink;
    int32_t baseline;
};
inline void Snapshot(const ceq* n, std::vector<Placement>& out) {
    for (; n != nullptr; n = n->next) {
        out.push_back({n, n->box, n->ink, n->baseline});
        const cinfo_char* ci = n->info != nullptr && n->info->IsKindOf(cinfo_char::kClassName)
                                   ? static_cast<const cinfo_char*>(n->info)
                                   : nullptr;
        if (ci != nullptr) {
            for (const ceq* a = ci->accentChain; a != nullptr; a = a->nextAccent) {
                out.push_back({a, a->box, a->ink, a->baseline});
            }
        }
        Snapshot(n->firstChild, out);
    }
}

// Lays the tree out as far as its edits marked it, then again in full; the placements after each.
struct LayoutPair {
    std::vector<Placement> incremental;
    std::vector<Placement> full;
};
inline LayoutPair IncrementalThenFull(ceqn& e) {
    LayoutPair out;
    e.LayoutBox(e.root);
    Snapshot(e.root, out.incremental);
    e.ForceLayoutBox(e.root);
    Snapshot(e.root, out.full);
    return out;
}

// ---- Random equations ----

// Symbols the generator uses: plus, minus, equal, times, alpha, a Greek capital, sum.
inline constexpr uint32_t kGeneratedSymbols[] = {378, 291, 187, 464, 57, 14, 450, 169};
inline constexpr char kGeneratedChars[] = "abxyzf0123456789+-=(),.:;<>*^|/";

class Generator {
public:
    // Template families the random equations may hold besides the leaves.
    static constexpr uint32_t kIntegralOperatorArrowTemplates = 0x1;
    static constexpr uint32_t kFenceRootDivisionBarMatrixTemplates = 0x2;

    explicit Generator(uint32_t seed, uint32_t families = kIntegralOperatorArrowTemplates)
        : rng_(seed), families_(families) {}

    // From now on, `percent` of the elements a row receives (in Equation, RandomRow and inserting edits) are
    // templates of the fraction, script, under/over script, limit, accent and box families, their slots filled
    // with short rows that nest further templates up to `maxDepth` deep. 0 (the default) makes none.
    void UseTemplates(uint32_t percent, uint32_t maxDepth = 8) {
        templatePercent_ = percent;
        maxDepth_ = maxDepth;
    }

    uint32_t Pick(uint32_t n) { return std::uniform_int_distribution<uint32_t>(0, n - 1)(rng_); }

    // One element of the kinds a row holds, leaves only.
    ceq* Leaf(uint32_t size) {
        const uint32_t r = Pick(100);
        if (r < 50) {
            ceq* c = Char(static_cast<unsigned char>(kGeneratedChars[Pick(sizeof(kGeneratedChars) - 1)]), size);
            c->style = Pick(4) == 0 ? 1 : 2;
            if (Pick(8) == 0) {
                AddAccent(c);
            }
            return c;
        }
        if (r < 65) {
            ceq* s = Symbol(kGeneratedSymbols[Pick(std::size(kGeneratedSymbols))], size);
            if (Pick(10) == 0) {
                AddAccent(s);
            }
            return s;
        }
        if (r < 72) {
            ceq* s = Element(ceq::kSpace, Pick(40));
            s->size = size;
            return s;
        }
        if (r < 76) {
            return Element(ceq::kAlignMark);
        }
        if (r < 80) {
            const uint32_t kinds[] = {ceq::kStrut, ceq::kAscentStrut, ceq::kDescentStrut, ceq::kFill, ceq::kTab};
            ceq* n = Element(kinds[Pick(5)]);
            n->size = size;
            return n;
        }
        if (r < 83) {
            ceq* n = Element(ceq::kHeightStrut, 0, 3 + Pick(3));
            n->size = size;
            return n;
        }
        if (r < 88) {
            ceq* n = Counted(ceq::kLargeOp, Pick(2) == 0 ? 450 : 376, 0, Pick(5));
            n->size = size;
            return n;
        }
        if (r < 92) {
            ceq* n = Counted(ceq::kIntegral, Pick(4), 0, Pick(5));
            n->size = Pick(2) == 0 ? 3 : size;
            return n;
        }
        if (r < 95 && depth_ < 2 && (families_ & kIntegralOperatorArrowTemplates) != 0) {
            ++depth_;
            ceq* n = IntegralOperatorOrArrowTemplate(size);
            --depth_;
            return n;
        }
        if (r >= 96 && depth_ < 2 && (families_ & kFenceRootDivisionBarMatrixTemplates) != 0) {
            ++depth_;
            ceq* n = FenceRootDivisionBarOrMatrixTemplate(size);
            --depth_;
            return n;
        }
        ceq* c = Element(ceq::kChar, 3, 0x8140 + Pick(8));
        c->info = new cinfo_char();
        c->size = size;
        return c;
    }

    // A fence, mid, horizontal fence, root, division, under or over bar or matrix template (0-5, 11-14, 45-47,
    // 54, 55, 60-62) with short random slots, a random alignment, mode and level, and matrices of up to 3 x 3
    // with lines, some of whose ends lie outside the grid.
    ceq* FenceRootDivisionBarOrMatrixTemplate(uint32_t size) {
        static const uint32_t numbers[] = {0, 1, 2, 3, 4, 5, 11, 12, 13, 14, 45, 46, 47, 54, 55, 60, 61, 62};
        static const uint32_t fences[] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 22, 24, 33, 34, 39, 40, 57, 63, 68};
        const uint32_t number = numbers[Pick(std::size(numbers))];
        const uint32_t script = ceqn::ScriptSizeOf(size);
        auto slot = [this](uint32_t s) { return RandomRow(Pick(4), s); };
        auto stretchy = [size](uint32_t kind) {
            ceq* v = tmpl::MakeStretchy(kind);
            v->size = size;
            return v;
        };
        auto pick = [this](std::initializer_list<uint32_t> kinds) { return *(kinds.begin() + Pick(static_cast<uint32_t>(kinds.size()))); };
        if (number == 47) {
            const uint32_t columns = 1 + Pick(3);
            const uint32_t rows = 1 + Pick(3);
            ceq* t = ctempl_matrix::Create(columns, rows, Pick(7), Pick(3));
            t->size = size;
            for (ceq* col = t->firstChild; col != nullptr; col = col->next) {
                col->size = size;
                for (ceq* cell = col->firstChild; cell != nullptr; cell = cell->next) {
                    cell->size = size;
                    for (uint32_t k = Pick(3); k > 0; --k) {
                        With(cell, {Leaf(size)});
                    }
                }
            }
            auto* m = static_cast<cinfo_matrix*>(t->info);
            m->sameWidth = static_cast<uint8_t>(Pick(2));
            for (uint32_t k = Pick(4); k > 0; --k) {
                const bool horizontal = Pick(2) == 0;
                ceq* line = ceq::Create(ceq::kStretchy, horizontal ? 23 : 22, 0);
                line->parent = t;
                const uint32_t index = Pick(4);
                const uint32_t a = Pick(5);
                const uint32_t b = Pick(5);
                ceq* old = horizontal ? m->GetHLineNode(index) : m->GetVLineNode(index);
                if (horizontal) {
                    m->SetHLine(index, a, b, line);
                } else {
                    m->SetVLine(index, a, b, line);
                }
                ceq::Delete(old);
            }
            return t;
        }
        ceq* t = Template(number);
        t->size = size;
        auto* info = new cinfo_align();
        info->align = Pick(3);
        info->mode = Pick(7);
        info->value = static_cast<int32_t>(Pick(5)) - 2;
        t->info = info;
        switch (number) {
            case 0: With(t, {slot(size), stretchy(fences[Pick(std::size(fences))]), stretchy(fences[Pick(std::size(fences))])}); break;
            case 1:
            case 2: With(t, {slot(size), stretchy(fences[Pick(std::size(fences))])}); break;
            case 5: With(t, {slot(size), slot(size), stretchy(pick({22, 24, 57}))}); break;
            case 3: With(t, {slot(size), slot(script), stretchy(pick({15, 17, 19}))}); break;
            case 4: With(t, {slot(size), slot(script), stretchy(pick({16, 18, 20}))}); break;
            case 11: With(t, {slot(size), stretchy(0)}); break;
            case 61: With(t, {slot(size), stretchy(62)}); break;
            case 12: With(t, {slot(size), slot(script), stretchy(0)}); break;
            case 62: With(t, {slot(size), slot(script), stretchy(62)}); break;
            case 13: With(t, {slot(size), stretchy(32)}); break;
            case 54: With(t, {slot(size), stretchy(35)}); break;
            case 60: With(t, {slot(size), stretchy(pick({55, 56}))}); break;
            case 14: With(t, {slot(size), slot(size), stretchy(32)}); break;
            case 55: With(t, {slot(size), slot(size), stretchy(35)}); break;
            case 45: With(t, {slot(size), stretchy(pick({16, 18, 20, 23, 25}))}); break;
            default: With(t, {slot(size), stretchy(pick({15, 17, 19, 23, 25, 41, 42}))}); break;
        }
        return t;
    }

    // An integral box, operator box, long arrow or vector arrow template (30-44, 63) with short random slots.
    ceq* IntegralOperatorOrArrowTemplate(uint32_t size) {
        static const uint32_t numbers[] = {30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 63};
        const uint32_t number = numbers[Pick(std::size(numbers))];
        ceq* t = Template(number);
        t->size = size;
        auto* info = new cinfo_align();
        info->align = Pick(3);
        t->info = info;
        const uint32_t script = ceqn::ScriptSizeOf(size);
        auto slot = [this](uint32_t s) { return RandomRow(Pick(4), s); };
        if (number <= 39) {
            With(t, {slot(size)});
            // 30 and 35 have no limits; 32, 34, 37 and 39 two; the others one.
            const uint32_t kind = number % 5;
            const uint32_t limits = kind == 0 ? 0 : (kind == 2 || kind == 4 ? 2 : 1);
            for (uint32_t i = 0; i < limits; ++i) {
                With(t, {slot(script)});
            }
            ceq* sign = nullptr;
            if (number >= 35) {
                sign = Counted(ceq::kLargeOp, 450, 450, Pick(5));
            } else if (Pick(2) == 0) {
                const int64_t count = Pick(4);
                switch (Pick(4)) {
                    case 0: sign = cvariable_integral::Create(count); break;
                    case 1: sign = cvariable_ointegral::Create(count); break;
                    case 2: sign = cvariable_oint_arrow_r::Create(count); break;
                    default: sign = cvariable_oint_arrow_l::Create(count); break;
                }
            } else {
                sign = Counted(ceq::kIntegral, Pick(4), 0, Pick(5));
            }
            sign->size = ceqn::SymbolSizeOf(size);
            With(t, {sign});
        } else if (number <= 42) {
            if (number != 42) {
                With(t, {slot(script)});
            }
            if (number != 41) {
                With(t, {slot(script)});
            }
            static const uint32_t kinds[] = {29, 30, 31, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54};
            ceq* arrow = ceq::Create(ceq::kStretchy, kinds[Pick(std::size(kinds))], 0);
            arrow->size = size;
            With(t, {arrow});
        } else {
            static const uint32_t kinds[] = {29, 30, 31, 51, 52, 53, 54};
            With(t, {slot(size)});
            ceq* arrow = ceq::Create(ceq::kStretchy, kinds[Pick(std::size(kinds))], 0);
            arrow->size = size;
            With(t, {arrow});
        }
        return t;
    }

    void AddAccent(ceq* c) {
        static const uint32_t kinds[][2] = {{12, 217}, {5, 388}, {1, 290}, {0, 320}, {22, 0}, {24, 0}, {8, 171}, {16, 110}};
        const auto& k = kinds[Pick(8)];
        uint32_t position = 2;
        if (k[0] == 5) {
            position = 1;
        } else if (k[0] == 1 || k[0] == 0 || k[0] == 22 || k[0] == 24) {
            position = 4;
        } else if (k[0] == 16) {
            position = 0;
        }
        ceq* a = Accent(position, k[0], k[1]);
        a->size = c->size;
        switch (position) {
            case 0: ceq::AttachAccentAt0(c, a); break;
            case 1: ceq::AttachAccentAt1(c, a); break;
            case 4: ceq::AttachAccentAt4(c, a); break;
            default: ceq::AttachAccentAt2(c, a); break;
        }
    }

    ceq* RandomRow(uint32_t length, uint32_t size) {
        ceq* b = Box(size);
        for (uint32_t i = 0; i < length; ++i) {
            With(b, {Item(size, 0)});
        }
        return b;
    }

    // A leaf, or (as UseTemplates asks) a template whose slots nest to at most the maximum depth.
    ceq* Item(uint32_t size, uint32_t depth) {
        if (templatePercent_ > 0 && depth < maxDepth_ && Pick(100) < templatePercent_) {
            if (ceq* t = RandomTemplate(size, depth + 1); t != nullptr) {
                return t;
            }
        }
        return Leaf(size);
    }

    // One template of the families laid out by the fraction, script, under/over, limit, accent and box layouts,
    // at the given size, its slot boxes holding 0-3 items each.
    ceq* RandomTemplate(uint32_t size, uint32_t depth) {
        static const uint32_t kAccentKinds[] = {1, 5, 12, 16};
        ceq* t = nullptr;
        switch (Pick(26)) {
            case 0: t = ctempl_vertical_fraction::Create(Pick(3) == 0 ? 25 : 23); break;
            case 1: t = ctempl_script_vertical_fraction::Create(); break;
            case 2: t = ctempl_diagonal_fraction::Create(); break;
            case 3: t = ctempl_script_diagonal_fraction::Create(); break;
            case 4: t = ctempl_slash_fraction::Create(); break;
            case 5: case 6: t = ctempl_subscript_superscript::Create(); break;
            case 7: t = ctempl_subscript::Create(); break;
            case 8: case 9: t = ctempl_superscript::Create(); break;
            case 10: t = ctempl_lsubscript_lsuperscript::Create(); break;
            case 11: t = Pick(2) == 0 ? ctempl_lsubscript::Create() : ctempl_lsuperscript::Create(); break;
            case 12: t = ctempl_under_over_script::Create(); break;
            case 13: t = Pick(2) == 0 ? ctempl_under_script::Create() : ctempl_over_script::Create(); break;
            case 14: t = ctempl_buildrel::Create(); break;
            case 15: t = ctempl_op_sub_super::Create(); break;
            case 16: t = Pick(2) == 0 ? ctempl_op_sub::Create() : ctempl_op_super::Create(); break;
            case 17: t = ctempl_op_under_over::Create(); break;
            case 18: t = Pick(2) == 0 ? ctempl_op_under::Create() : ctempl_op_over::Create(); break;
            case 19: t = ctempl_left_accent::Create(kAccentKinds[Pick(4)]); break;
            case 20: t = ctempl_upper_accent::Create(kAccentKinds[Pick(4)]); break;
            case 21: t = ctempl_right_accent::Create(kAccentKinds[Pick(4)]); break;
            case 22: t = ctempl_box::Create(Pick(37)); break;
            case 23: {
                static const uint32_t kStrokes[] = {21, 22, 23, 24, 25, 36, 37};
                t = ctempl_negate::Create(kStrokes[Pick(7)]);
                break;
            }
            case 24:
                if (ceq* w = celem_widesymbol::Create(642); w != nullptr) {
                    t = Template(53);
                    With(t, {Box(size), w});
                }
                break;
            default: t = Pick(2) == 0 ? ctempl_slot_full::Create() : ctempl_slot_symbol::Create(); break;
        }
        if (t == nullptr) {
            return nullptr;
        }
        if (auto* a = t->info != nullptr && t->info->IsKindOf(cinfo_align::kClassName)
                          ? static_cast<cinfo_align*>(t->info)
                          : nullptr) {
            a->align = Pick(3);
            if (t->subtype >= 15 && t->subtype <= 20 && Pick(4) == 0) {
                a->mode = Pick(7);  // 6 lies outside the modes and lays out as 0
                a->value = static_cast<int32_t>(Pick(100));
            }
        }
        t->size = size;
        for (ceq* c = t->firstChild; c != nullptr; c = c->next) {
            if (c->kind == ceq::kBox) {
                const uint32_t n = Pick(4);
                for (uint32_t i = 0; i < n; ++i) {
                    With(c, {Item(c->size, depth)});
                }
            } else {
                c->size = size;
            }
        }
        return t;
    }

    // A root box whose children are rows of leaves and multi-line boxes of such rows, about `nodes` nodes.
    ceq* Equation(uint32_t nodes, uint32_t rowLength = 40) {
        ceq* root = Box(0);
        uint32_t made = 0;
        while (made < nodes) {
            const uint32_t r = Pick(10);
            if (r < 6) {
                ceq* leaf = Item(0, 0);
                With(root, {leaf});
                made += 1 + CountTree(leaf->firstChild);
            } else {
                ceq* m = MultiBox(Pick(7));
                const uint32_t lines = 1 + Pick(4);
                for (uint32_t i = 0; i < lines; ++i) {
                    ceq* line = RandomRow(1 + Pick(rowLength), Pick(3) == 0 ? 1 : 0);
                    auto* li = static_cast<cinfo_box*>(line->info);
                    li->spaceBefore = cunit(cunit::kPoint, static_cast<float>(static_cast<int>(Pick(9)) - 4));
                    li->spaceAfter = cunit(cunit::kPoint, static_cast<float>(Pick(5)));
                    if (Pick(5) == 0) {
                        line->flags |= ceq::kFlagRuleUnderLine;
                    }
                    made += 1 + CountTree(line->firstChild);
                    With(m, {line});
                }
                With(root, {m});
                ++made;
            }
        }
        return root;
    }

    // Nodes of a sibling list and everything below it.
    static uint32_t CountTree(const ceq* n) {
        uint32_t k = 0;
        for (; n != nullptr; n = n->next) {
            k += 1 + CountTree(n->firstChild);
        }
        return k;
    }

    static uint32_t CountChildren(const ceq* n) {
        uint32_t k = 0;
        for (const ceq* c = n->firstChild; c != nullptr; c = c->next) {
            ++k;
        }
        return k;
    }

    // Every box of the tree (rows where an edit can happen).
    static void Boxes(ceq* n, std::vector<ceq*>& out) {
        for (; n != nullptr; n = n->next) {
            if (n->kind == ceq::kBox) {
                out.push_back(n);
            }
            Boxes(n->firstChild, out);
        }
    }

    // One edit as the engine makes it: the changed node gets its marks cleared (0xA000) and is marked up to the
    // root. Returns a description.
    std::string Edit(ceqn& eq, ceq* root) {
        std::vector<ceq*> boxes;
        Boxes(root, boxes);
        ceq* box = boxes[Pick(static_cast<uint32_t>(boxes.size()))];
        const uint32_t count = CountChildren(box);
        const uint32_t op = Pick(7);
        ceq* target = count > 0 ? Child(box, static_cast<int>(Pick(count))) : nullptr;
        std::ostringstream what;
        if (op <= 1 || target == nullptr || box->kind != ceq::kBox) {
            // insert a leaf (or template) before or after a child (or into an empty box)
            ceq* leaf = Item(box->size, Depth(box));
            if (target == nullptr) {
                ceq::SetChildren(box, leaf);
            } else if (Pick(2) == 0) {
                ceq::InsertListAfter(target, leaf);
            } else {
                ceq::InsertListBefore(target, leaf);
            }
            what << "insert kind " << leaf->kind;
            ceqn::SetFlagsRecursive(leaf, 0xA000, false);
            ceq::MarkDirtyUp(leaf, &eq);
            return what.str();
        }
        if (op == 2 && (target->kind != ceq::kMultiBox)) {
            // delete a child; the node after it (or the box) is marked
            ceq* mark = target->next != nullptr ? target->next : (target->previous != nullptr ? target->previous : box);
            ceq::Delete(target);
            what << "delete";
            ceqn::SetFlagsRecursive(mark == box ? box : mark, 0xA000, false);
            ceq::MarkDirtyUp(mark, &eq);
            return what.str();
        }
        if (op == 3 && target->kind == ceq::kChar) {
            AddAccent(target);
            what << "accent";
        } else if (op == 4) {
            target->style = Pick(12);
            what << "style";
        } else if (op == 5 && target->kind != ceq::kMultiBox) {
            eq.SetSizeRecursive(target, Pick(11));
            what << "size";
        } else {
            target->flags |= ceq::kFlagOwnSpacingClass;
            target->spacingClass = Pick(14);
            what << "class";
        }
        ceqn::SetFlagsRecursive(target, 0xA000, false);
        ceq::MarkDirtyUp(target, &eq);
        return what.str();
    }

private:
    // Templates above a node.
    static uint32_t Depth(const ceq* n) {
        uint32_t d = 0;
        for (; n != nullptr; n = n->parent) {
            d += n->kind == ceq::kTemplate ? 1 : 0;
        }
        return d;
    }

    std::mt19937 rng_;
    uint32_t families_;
    uint32_t templatePercent_ = 0;
    uint32_t maxDepth_ = 8;
    uint32_t depth_ = 0;  // templates being made around the current leaf
};

}  // namespace qxtest
