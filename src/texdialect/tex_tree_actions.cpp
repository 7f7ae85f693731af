// The actions of the TeX-dialect grammar that build the equation tree: environments and the parse result, lines and
// rows, leaf elements, spaces, font switches, accents, and every template the dialect names.
//
// An action that fails must leave its right side as it found it (the parser frees it then). So each action first
// makes every node it needs (a `fresh` list frees them when something fails), and only then links the right side's
// nodes into its value; nothing fails after the first link.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "convert/tree/ml_fence.h"
#include "elements/celem_accent.h"
#include "elements/celem_align.h"
#include "elements/celem_box.h"
#include "elements/celem_char.h"
#include "elements/celem_hfill.h"
#include "elements/celem_integral.h"
#include "elements/celem_largeop.h"
#include "elements/celem_mathstrut.h"
#include "elements/celem_multibox.h"
#include "elements/celem_space.h"
#include "elements/celem_vphantom.h"
#include "elements/celem_widesymbol.h"
#include "foundation/helpers.h"
#include "foundation/myvm.h"
#include "foundation/text_words.h"
#include "model/ceq.h"
#include "model/ceqn.h"
#include "model/color_use.h"
#include "model/ceqn_table.h"
#include "model/char_styles.h"
#include "model/glyph.h"
#include "model/info.h"
#include "templates/box_template.h"
#include "templates/fence.h"
#include "templates/fraction.h"
#include "templates/template_common.h"
#include "templates/under_over_script.h"
#include "texdialect/tex_actions.h"
#include "texdialect/tex_build.h"
#include "texdialect/tex_lexer.h"
#include "texdialect/tex_reader.h"

namespace {

ceq* g_result = nullptr;
// Whether the text read so far held a "\\phantom" with content.
bool g_phantomsRead = false;
// How many big operators (kYyStyleLimits) and lone fixed fences (kYyLoneSizedFence) of the text wait to be settled:
// a text without any is spared the walks that settle them, which on a large tree cost more than reading it.
size_t g_styleLimitsWaiting = 0;
size_t g_sizedFencesWaiting = 0;

void FreeList(ceq* node) { yy_free_siblings(node); }

// Nodes an action made that are not linked yet: freed when the action fails before it links them.
class fresh {
public:
    fresh() = default;
    fresh(const fresh&) = delete;
    fresh& operator=(const fresh&) = delete;
    ~fresh() {
        for (ceq* node : nodes_) {
            FreeList(node);
        }
    }
    ceq* Add(ceq* node) {
        if (node == nullptr) {
            throw kQxErrOutOfMemory;
        }
        try {
            nodes_.push_back(node);
        } catch (...) {
            FreeList(node);
            throw;
        }
        return node;
    }
    // From here on the action links them: nothing is freed any more.
    void Keep() { nodes_.clear(); }

private:
    std::vector<ceq*> nodes_;
};

bool IsEmptyBox(const ceq* n) { return n != nullptr && n->kind == ceq::kBox && n->firstChild == nullptr; }

// ---- Environments ----

yyenv_t* Env() {
    yy_current_env = yy_env_stack.Top();
    return yy_current_env;
}

void PushEnv(yyenv_t* env) {
    if (!yy_env_stack.Push(env)) {
        yyenv_free(env);
        throw kQxErrOutOfMemory;
    }
    yy_current_env = env;
}

// Pops and frees the innermost record; the new top becomes current.
void PopEnv() {
    yyenv_free(yy_env_stack.Pop());
    yy_current_env = yy_env_stack.GetCount() > 0 ? yy_env_stack.Top() : nullptr;
}

void ApplyEnv(ceq* list) { yy_apply_env(list, Env()); }
void ApplyEnvNode(ceq* node) { yy_apply_env_node(node, Env()); }

// The content of a "\\phantom": every letter, sign and accent of the list and of what it holds gets the phantom's
// colour, as the LaTeX reader colours a phantom's content; rows, slots, templates and spaces keep none.
void PaintPhantom(ceq* first) {
    for (ceq* node = first; node != nullptr; node = node->next) {
        switch (node->kind) {
            case ceq::kChar:
            case ceq::kAccent:
            case ceq::kStretchy:
            case ceq::kLargeOp:
            case ceq::kWideSymbol:
            case ceq::kIntegral:
                node->color = kYyPhantomColor;
                node->flags |= ceq::kFlagOwnColor;
                break;
            default: break;
        }
        if (node->kind == ceq::kChar && node->info != nullptr && node->info->IsKindOf(cinfo_char::kClassName)) {
            for (ceq* accent = static_cast<cinfo_char*>(node->info)->accentChain; accent != nullptr;
                 accent = accent->nextAccent) {
                accent->color = kYyPhantomColor;
                accent->flags |= ceq::kFlagOwnColor;
            }
        }
        PaintPhantom(node->firstChild);
    }
}

// ---- Making nodes ----

ceq* NewBox(fresh& f) { return f.Add(celem_box::Create(0, 0)); }

// The extra space a line break gives the line before it ("\\noalign{\\vskip...}" after the break).
void SetSpaceAfter(ceq* line, const yy_value& lineBreak) {
    if (cinfo_box* info = cinfo_box::Of(line->info); info != nullptr && lineBreak.lineBreak.space != 0.0f) {
        info->spaceAfter = cunit(static_cast<uint32_t>(lineBreak.lineBreak.unit), lineBreak.lineBreak.space);
    }
}

// The space after a stand-in line goes to the line it stands for.
void TakeSpaceAfter(ceq* line, const ceq* standIn) {
    const cinfo_box* from = cinfo_box::Of(standIn->info);
    cinfo_box* to = cinfo_box::Of(line->info);
    if (from != nullptr && to != nullptr && from->spaceAfter.value != 0.0f) {
        to->spaceAfter = from->spaceAfter;
    }
}

// The box an argument becomes: the argument itself when it is a box or multi-line box, else a new box that
// FillBox gives the argument's list later.
ceq* PrepBox(fresh& f, ceq* arg) { return ceq::IsAnyBox(arg) ? arg : NewBox(f); }
void FillBox(ceq* box, ceq* arg) {
    if (box != arg && arg != nullptr) {
        ceq::SetChildren(box, arg);
    }
}

// A bare template as the model keeps it: with its alignment record when templates of that number carry one.
ceq* NewTemplate(fresh& f, uint32_t number) {
    return f.Add(tmpl::MakeTemplate(number, tmpl::CarriesAlignRecord(number)));
}

ceq* NewAlignedTemplate(fresh& f, uint32_t number) {
    ceq* t = NewTemplate(f, number);
    if (tmpl::AlignInfo(t) == nullptr) {
        t->info = new (std::nothrow) cinfo_align();
        if (t->info == nullptr) {
            throw kQxErrOutOfMemory;
        }
    }
    return t;
}

// Links single nodes as a template's children, in order (null entries are skipped).
void SetSlots(ceq* t, std::initializer_list<ceq*> children) {
    ceq* last = nullptr;
    for (ceq* c : children) {
        if (c == nullptr) {
            continue;
        }
        c->parent = t;
        c->previous = last;
        c->next = nullptr;
        if (last == nullptr) {
            t->firstChild = c;
        } else {
            last->next = c;
        }
        last = c;
    }
}

void SetMode(ceq* t, uint32_t mode) {
    if (cinfo_align* info = tmpl::AlignInfo(t)) {
        info->mode = mode;
    }
}

void SetRadicalForm(ceq* t, uint32_t form) {
    if (cinfo_align* info = tmpl::AlignInfo(t)) {
        info->align = form;
    }
}

cinfo_char* CharInfo(ceq* node) {
    ceq_info* info = ceq::GetInfo(node);
    return info != nullptr && info->IsKindOf(cinfo_char::kClassName) ? static_cast<cinfo_char*>(info) : nullptr;
}

// A run of nodes made one by one (index 0 to count - 1); the last of them, null for none. A node that cannot be
// made frees the run and throws.
template <typename Make>
ceq* MakeRun(uint32_t count, Make&& make) {
    ceq* last = nullptr;
    for (uint32_t i = 0; i < count; ++i) {
        ceq* node = make(i);
        if (node == nullptr) {
            FreeList(last);
            throw kQxErrOutOfMemory;
        }
        if (last != nullptr) {
            last->next = node;
            node->previous = last;
        }
        last = node;
    }
    return last;
}

// The character a byte of the dialect gives: "+", "-" and "=" are symbols, letters variables, digits numbers.
ceq* CharOfByte(unsigned char c) {
    uint32_t row = 0;
    switch (c) {
        case '+': row = 378; break;
        case '-': row = 291; break;
        case '=': row = 187; break;
        default: break;
    }
    if (row != 0) {
        return celem_char::Create(2, row);
    }
    ceq* node = celem_char::Create(0, c);
    if (node != nullptr) {
        if (std::isalpha(c) != 0 && c < 0x80) {
            node->style = 2;
        } else if (c >= '0' && c <= '9') {
            node->style = 6;
        }
    }
    return node;
}

// The window's space between two words of text, the one the LaTeX reader gives a blank of plain text ("\\;").
constexpr uint32_t kTextWordSpace = 12;

// Bytes of plain text (the argument of "\\text"), as every reader reads plain text (text_words.h): each character in
// the Text style as its own, the blank byte the lexer puts for the blanks between words a word space (a no-break
// space the text names, "\\hbox{~}", stays that character). Null for no bytes.
ceq* TextOfBytes(std::string_view bytes) {
    return MakeRun(static_cast<uint32_t>(bytes.size()), [&](uint32_t i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte == ' ') {
            return celem_space::Create(kTextWordSpace);
        }
        // "+" and "=" are the signs in text too, as the LaTeX reader and the window's own text read them.
        ceq* c = byte == '+' || byte == '=' ? CharOfByte(byte) : celem_char::Create(0, byte);
        if (c != nullptr) {
            c->style = char_style::kText;
            c->flags |= ceq::kFlagOwnStyle;
        }
        return c;
    });
}

// Plain text that is one function name alone ("\\text{sin}", "\\text{Re}") keeps the reading the LaTeX reader gives
// it: the name's letters upright in the face of the Function style, as the window shows them outside text. False,
// nothing changed, for any other text.
bool ReadAsFunctionName(ceq* box) {
    std::string letters;
    for (const ceq* n = box->firstChild; n != nullptr; n = n->next) {
        if (n->kind != ceq::kChar || n->subtype != 0 || n->style != char_style::kText || n->param > 0x7F ||
            !char_style::IsAsciiLetter(n->param) || n->firstChild != nullptr || ceq::HasAccents(n)) {
            return false;
        }
        letters += static_cast<char>(n->param);
    }
    if (letters.empty() || (yy_lookup_function(letters) < 0 && letters != "Re")) {
        return false;
    }
    const ceqn_style& function = ceqn_table::GetDefaultStyle(char_style::kFunction);
    for (ceq* n = box->firstChild; n != nullptr; n = n->next) {
        n->style = char_style::kVariable;
        n->flags &= ~ceq::kFlagOwnStyle;
        n->own.face = function.face;
        n->own.styleBits = 0;
        n->flags |= ceq::kFlagOwnFace | ceq::kFlagOwnStyleBits;
    }
    return true;
}

// A double-byte character in the text style. A lead byte without its second byte (the text ended) stays an
// ordinary character of that byte: a zero byte cannot stand in the written equation.
ceq* DoubleByteChar(uint32_t code) {
    ceq* c = (code & 0xFFu) == 0 ? celem_char::Create(0, code >> 8) : celem_char::Create(3, code);
    if (c != nullptr) {
        c->style = 7;
    }
    return c;
}

uint32_t TextLength(const yy_value& v) {
    uint32_t n = 0;
    while (n < kYyTextMax && v.text[n] != '\0') {
        ++n;
    }
    return n;
}

ceq* LastOf(ceq* node) { return ceq::LastSibling(node); }

// ---- Rows and lines ----

// What a line of a multi-line box may need, made before the action links anything: a box, and an equation template
// for a pile that stands alone in the line (a line is always a box).
struct line_parts {
    ceq* box = nullptr;
    ceq* pile = nullptr;
};

line_parts PrepLine(fresh& f) {
    line_parts p;
    p.box = NewBox(f);
    p.pile = f.Add(ctempl_equation::Create(nullptr));
    return p;
}

bool IsSingle(const ceq* n) { return n != nullptr && n->next == nullptr && n->previous == nullptr; }

// The line that holds a list; the parts it does not need are freed.
ceq* MakeLine(const line_parts& p, ceq* list) {
    if (IsSingle(list) && list->kind == ceq::kBox) {
        ceq::DeleteTree(p.box);
        ceq::DeleteTree(p.pile);
        return list;
    }
    if (IsSingle(list) && list->kind == ceq::kMultiBox) {
        ceq::SetChildren(p.pile->firstChild, list);
        ceq::SetChildren(p.box, p.pile);
        return p.box;
    }
    ceq::DeleteTree(p.pile);
    if (list != nullptr) {
        ceq::SetChildren(p.box, list);
    }
    return p.box;
}

// The value of `lines` after a line break is the last line of its multi-line box, so that the next line is linked
// without a walk over the lines before it; the box itself is what the value stands for.
ceq* LinesValue(ceq* lines) {
    return lines != nullptr && lines->parent != nullptr && lines->parent->kind == ceq::kMultiBox ? lines->parent
                                                                                                  : lines;
}

// Links a list of lines after a line; the last of them.
ceq* LinkLinesAfter(ceq* last, ceq* lines) {
    ceq* multi = last->parent;
    last->next = lines;
    lines->previous = last;
    for (; lines != nullptr; lines = lines->next) {
        lines->parent = multi;
        last = lines;
    }
    return last;
}

// Puts a pile that stands in a row (not alone) into an equation template, in its place.
void WrapPileInPlace(ceq* pile, ceq* t) {
    ceq::InsertListBefore(pile, t);
    ceq::Unlink(pile);
    ceq::SetChildren(t->firstChild, pile);
}

int RowAppend(yy_value* result, yy_value* rhs) {
    ceq* row = rhs[0].node;
    ceq* item = rhs[1].node;
    fresh f;
    if (row == nullptr && item == nullptr) {
        result->node = NewBox(f);
        f.Keep();
        return 1;
    }
    if (item == nullptr) {
        result->node = row;
        return 1;
    }
    if (row == nullptr) {
        result->node = item;
        return 1;
    }
    ceq* rowTail = row->next == nullptr ? row : LastOf(row);
    ceq* itemHead = ceq::FirstSibling(item);
    const bool wrapRow = rowTail->kind == ceq::kMultiBox;
    const bool wrapItem = itemHead->kind == ceq::kMultiBox && itemHead->next == nullptr;
    ceq* rowPile = wrapRow ? f.Add(ctempl_equation::Create(nullptr)) : nullptr;
    ceq* itemPile = wrapItem ? f.Add(ctempl_equation::Create(nullptr)) : nullptr;
    f.Keep();
    if (rowPile != nullptr) {
        WrapPileInPlace(rowTail, rowPile);
        rowPile->flags |= kYyBarePile;
        rowTail = rowPile;
    }
    if (itemPile != nullptr) {
        ceq::SetChildren(itemPile->firstChild, itemHead);
        itemPile->flags |= kYyBarePile;
        itemHead = itemPile;
    }
    rowTail->next = itemHead;
    itemHead->previous = rowTail;
    ceq* last = itemHead;
    for (ceq* n = itemHead; n != nullptr; n = n->next) {
        n->parent = rowTail->parent;
        last = n;
    }
    result->node = last;
    return 1;
}

// ---- Accents ----

void AttachAt(uint32_t position, ceq* character, ceq* accent) {
    switch (position) {
        case 0: ceq::AttachAccentAt0(character, accent); break;
        case 1: ceq::AttachAccentAt1(character, accent); break;
        case 2: ceq::AttachAccentAt2(character, accent); break;
        default: ceq::AttachAccentAt4(character, accent); break;
    }
}

// The character a mark goes on: the base's own node when the base is not a box (first or last of its list), or a
// box's only node when that is a character; null when the mark needs a template.
ceq* AccentTarget(ceq* base, bool last) {
    if (base->kind == ceq::kBox) {
        ceq* only = base->firstChild;
        return only != nullptr && only->next == nullptr && CharInfo(only) != nullptr ? only : nullptr;
    }
    if (base->kind == ceq::kMultiBox) {
        return nullptr;
    }
    ceq* n = last ? LastOf(base) : ceq::FirstSibling(base);
    return n->kind == ceq::kChar && CharInfo(n) != nullptr ? n : nullptr;
}

// Productions 182 (mark after the base, position 1) and 183 (accent before the base).
int AccentAction(yy_value* result, ceq* accent, ceq* base, bool after) {
    if (base == nullptr) {
        FreeList(accent);
        result->node = nullptr;
        return 1;
    }
    const uint32_t position = after ? 1 : accent->subtype;
    ceq* target = AccentTarget(base, after);
    if (target != nullptr) {
        if (base->kind == ceq::kBox) {
            ceq::Unwrap(base);  // the box goes; its only character stays
        }
        // The window's bold of an accented letter makes the letter bold in its italic and the accent bold alone:
        // in a bold italic group the accent takes the bold.
        if ((accent->flags & ceq::kFlagOwnStyleBits) != 0 && accent->own.styleBits == 3u) {
            accent->own.styleBits = 1u;
        }
        AttachAt(position, target, accent);
        result->node = target;
        return 1;
    }
    if (position == 4) {
        // A stroke through a group of several nodes is dropped.
        fresh f;
        ceq* box = PrepBox(f, base);
        f.Keep();
        FillBox(box, base);
        FreeList(accent);
        result->node = box;
        return 1;
    }
    fresh f;
    ceq* t = NewTemplate(f, after ? 50 : (position == 0 ? 48 : 49));
    ceq* box = PrepBox(f, base);
    f.Keep();
    FillBox(box, base);
    SetSlots(t, {box, accent});
    ApplyEnvNode(t);
    result->node = t;
    return 1;
}

// ---- Template recipes ----

enum class part_kind : uint8_t { none, arg, node, stretchy, empty };

struct part {
    part_kind kind;
    uint8_t value;  // the right-side index (arg, node) or the stretchy subtype
};

constexpr part A(uint8_t i) { return {part_kind::arg, i}; }
constexpr part N(uint8_t i) { return {part_kind::node, i}; }
constexpr part V(uint8_t subtype) { return {part_kind::stretchy, subtype}; }

struct recipe {
    uint8_t number;
    part parts[4];
};

// Builds a template from a recipe: arguments boxed, signs made, right-side nodes taken as they are.
// `frame` is the shape of a frame the recipe makes (its second value).
ceq* Build(const recipe& r, yy_value* rhs, fresh& f, uint32_t frame = 0) {
    ceq* t = NewTemplate(f, r.number);
    ceq* made[4] = {};
    for (int i = 0; i < 4; ++i) {
        const part& p = r.parts[i];
        switch (p.kind) {
            case part_kind::arg: made[i] = PrepBox(f, rhs[p.value].node); break;
            case part_kind::node: made[i] = rhs[p.value].node; break;
            case part_kind::stretchy: made[i] = f.Add(tmpl::MakeStretchy(p.value, frame)); break;
            case part_kind::empty: made[i] = NewBox(f); break;
            case part_kind::none: break;
        }
    }
    f.Keep();
    for (int i = 0; i < 4; ++i) {
        if (r.parts[i].kind == part_kind::arg) {
            FillBox(made[i], rhs[r.parts[i].value].node);
        }
    }
    SetSlots(t, {made[0], made[1], made[2], made[3]});
    ApplyEnvNode(t);
    return t;
}

int BuildAction(yy_value* result, yy_value* rhs, const recipe& r, uint32_t frame = 0) {
    fresh f;
    result->node = Build(r, rhs, f, frame);
    return 1;
}

// Side scripts after a base: the base's content followed by the script template; left scripts when the base is
// an empty box.
// The scripts are the right side's values at `subAt` and `supAt` (-1 where the production has none; a script that
// built nothing still gets its slot).
int SideScripts(yy_value* result, yy_value* rhs, ceq* base, int subAt, int supAt) {
    const bool left = IsEmptyBox(base);
    uint32_t number = 0;
    if (subAt >= 0 && supAt >= 0) {
        number = left ? 18 : 15;
    } else if (subAt >= 0) {
        number = left ? 19 : 16;
    } else {
        number = left ? 20 : 17;
    }
    ceq* sub = subAt >= 0 ? rhs[subAt].node : nullptr;
    ceq* sup = supAt >= 0 ? rhs[supAt].node : nullptr;
    fresh f;
    ceq* t = NewTemplate(f, number);
    ceq* subBox = subAt >= 0 ? PrepBox(f, sub) : nullptr;
    ceq* supBox = supAt >= 0 ? PrepBox(f, sup) : nullptr;
    ceq* pile = base != nullptr && base->kind == ceq::kMultiBox ? f.Add(ctempl_equation::Create(nullptr)) : nullptr;
    f.Keep();
    FillBox(subBox, sub);
    FillBox(supBox, sup);
    SetSlots(t, {subBox, supBox});
    ApplyEnvNode(t);
    ceq* content = nullptr;
    if (pile != nullptr) {
        ceq::SetChildren(pile->firstChild, base);
        content = pile;
    } else if (base != nullptr && base->kind == ceq::kBox) {
        content = ceq::Unwrap(base);
    } else {
        content = base;
    }
    if (content != nullptr) {
        ceq* tail = LastOf(content);
        tail->next = t;
        t->previous = tail;
        t->parent = tail->parent;
    }
    result->node = t;
    return 1;
}

// Whether a base takes its scripts as limits: its last node is a character in the function style whose
// function-name entry takes limits.
bool TakesLimits(ceq* base) {
    if (base == nullptr || ceq::IsAnyBox(base)) {
        return false;
    }
    ceq* last = LastOf(base);
    const cinfo_char* info = CharInfo(last);
    if (last->kind != ceq::kChar || last->style != 1 || info == nullptr || info->function < 0) {
        return false;
    }
    const ceqn_function* entry = ceqn_table::GetFunction(static_cast<uint32_t>(info->function));
    return entry != nullptr && entry->value == 0;
}

int ArgScripts(yy_value* result, yy_value* rhs, int limits, int sub, int sup) {
    ceq* base = rhs[0].node;
    const bool asLimits = limits >= 0 ? rhs[limits].number == TK_limits : TakesLimits(base);
    if (!asLimits) {
        return SideScripts(result, rhs, base, sub, sup);
    }
    const auto subPart = static_cast<uint8_t>(sub);
    const auto supPart = static_cast<uint8_t>(sup);
    if (sub >= 0 && sup >= 0) {
        return BuildAction(result, rhs, {21, {A(0), A(subPart), A(supPart)}});
    }
    if (sub >= 0) {
        return BuildAction(result, rhs, {22, {A(0), A(subPart)}});
    }
    return BuildAction(result, rhs, {23, {A(0), A(supPart)}});
}

// ---- Big operators ----

struct bigop_form {
    int8_t limits, sub, sup;
    uint8_t integral, integralLimits, oper, operLimits;
};

// Productions 201 to 207: where the limits token and the scripts stand, and the templates of each family.
constexpr bigop_form kBigOpForms[7] = {
    {-1, -1, -1, 30, 30, 35, 35},  // 201 sign alone
    {-1, 2, -1, 31, 31, 36, 36},   // 202 sign _ a
    {-1, 2, 4, 32, 32, 37, 37},    // 203 sign _ a ^ b
    {-1, 4, 2, 32, 32, 37, 37},    // 204 sign ^ b _ a
    {1, 3, -1, 31, 33, 36, 38},    // 205 sign limits _ a
    {1, 3, 5, 32, 34, 37, 39},     // 206 sign limits _ a ^ b
    {1, 5, 3, 32, 34, 37, 39},     // 207 sign limits ^ b _ a
};

int BigOperator(int rule, yy_value* result, yy_value* rhs) {
    const bigop_form& form = kBigOpForms[rule - 201];
    ceq* signs = rhs[0].node;
    if (signs == nullptr) {
        throw kQxErrOutOfMemory;
    }
    ceq* sign = LastOf(signs);
    const bool integral = sign->kind == ceq::kIntegral || sign->kind == ceq::kStretchy;
    const bool withLimits = form.limits >= 0 && rhs[form.limits].number == TK_limits;
    const uint32_t number = integral ? (withLimits ? form.integralLimits : form.integral)
                                     : (withLimits ? form.operLimits : form.oper);
    fresh f;
    ceq* t = NewTemplate(f, number);
    ceq* operand = NewBox(f);
    ceq* sub = form.sub >= 0 ? PrepBox(f, rhs[form.sub].node) : nullptr;
    ceq* sup = form.sup >= 0 ? PrepBox(f, rhs[form.sup].node) : nullptr;
    // Signs of a longer run than one sign holds stand before it, each in a template of its own.
    uint32_t extra = 0;
    for (ceq* s = ceq::FirstSibling(signs); s != sign; s = s->next) {
        ++extra;
    }
    std::vector<ceq*> lone(extra, nullptr);
    std::vector<ceq*> loneBox(extra, nullptr);
    for (uint32_t i = 0; i < extra; ++i) {
        lone[i] = NewTemplate(f, integral ? 30 : 35);
        loneBox[i] = NewBox(f);
    }
    f.Keep();
    if (form.sub >= 0) {
        FillBox(sub, rhs[form.sub].node);
    }
    if (form.sup >= 0) {
        FillBox(sup, rhs[form.sup].node);
    }
    ceq* before = nullptr;
    ceq* s = ceq::FirstSibling(signs);
    for (uint32_t i = 0; i < extra; ++i) {
        ceq* following = s->next;
        s->next = nullptr;
        s->previous = nullptr;
        SetSlots(lone[i], {loneBox[i], s});
        ApplyEnvNode(lone[i]);
        if (before != nullptr) {
            before->next = lone[i];
            lone[i]->previous = before;
        }
        before = lone[i];
        s = following;
    }
    sign->previous = nullptr;
    SetSlots(t, {operand, sub, sup, sign});
    ApplyEnvNode(t);
    t->flags |= kYyTakesFollowing;
    if (!integral && form.limits < 0 && form.sub >= 0) {
        t->flags |= kYyStyleLimits;
        ++g_styleLimitsWaiting;
    }
    if (before != nullptr) {
        before->next = t;
        t->previous = before;
    }
    result->node = t;
    return 1;
}

// Whether slot `index` of a template of number `number` is set in the style of the template itself: the content
// of fences, roots, bars, accents, frames and the operand of an integral or big operator. TeX sets every other
// part (a fraction's, a script, a limit, a label, a matrix cell, a root's index) in text style or smaller.
bool KeepsStyle(uint32_t number, uint32_t index) {
    switch (number) {
        case 5: return true;  // both sides of the middle bar
        case 0: case 1: case 2: case 3: case 4: case 11: case 12: case 45: case 46: case 48: case 49: case 50:
        case 51: case 53: case 56: case 57: case 61: case 62:
            return index == 0;
        default:
            return number >= 30 && number <= 39 && index == 0;
    }
}

// Settles the big operators marked kYyStyleLimits in the tree under `root`: in display style (display maths, outside
// every part TeX sets smaller and every size word of the writer's, which TeX sets in text style or smaller) their
// scripts are limits under and over them, elsewhere beside them, as they already are. So only the parts in display
// style are walked; a mark left on an operator elsewhere changes nothing (the model ignores the reader's marks).
void SettleStyleLimits(ceq* root, bool display) {
    if (g_styleLimitsWaiting == 0) {
        return;
    }
    g_styleLimitsWaiting = 0;
    if (!display) {
        return;
    }
    std::vector<ceq*> work{root};
    while (!work.empty()) {
        ceq* list = work.back();
        work.pop_back();
        for (ceq* n = list; n != nullptr; n = n->next) {
            if ((n->flags & ceq::kFlagOwnSize) != 0) {
                continue;  // a size word of the writer's: text style or smaller below it
            }
            if (n->kind == ceq::kTemplate) {
                if ((n->flags & kYyStyleLimits) != 0) {
                    n->flags &= ~kYyStyleLimits;
                    if (n->subtype == 36 || n->subtype == 37) {
                        n->subtype += 2;
                    }
                }
                // Only the first slot keeps the template's style, but both sides of the middle bar do.
                uint32_t index = 0;
                for (ceq* slot = n->firstChild; slot != nullptr && (index == 0 || n->subtype == 5);
                     slot = slot->next, ++index) {
                    if (KeepsStyle(n->subtype, index) && ceq::IsAnyBox(slot) && slot->firstChild != nullptr) {
                        work.push_back(slot->firstChild);
                    }
                }
            } else if (n->firstChild != nullptr && ceq::IsAnyBox(n)) {
                work.push_back(n->firstChild);
            }
        }
    }
}

// Whether the text read now is display maths: its first dollar is doubled.
bool DisplayMath() {
    const std::string_view text(std::as_const(yy_input).c_str(), yy_input.GetLength());
    const size_t dollar = text.find('$');
    return dollar != std::string_view::npos && text.compare(dollar, 2, "$$") == 0;
}

// ---- Infix operators ----

int Infix(int rule, yy_value* result) {
    fresh f;
    ceq* t = nullptr;
    switch (rule) {
        case 184: case 185: case 186: case 187: case 188: case 189: {
            t = f.Add(ctempl_mid::Create((rule - 184) % 2 == 0 ? 22 : 24));
            SetMode(t, static_cast<uint32_t>((rule - 184) / 2));
            break;
        }
        case 190: t = f.Add(ctempl_slash_fraction::Create()); break;
        case 191: t = f.Add(ctempl_diagonal_fraction::Create()); break;
        case 192: t = f.Add(ctempl_script_diagonal_fraction::Create()); break;
        case 193: case 194: case 196: t = f.Add(ctempl_vertical_fraction::Create(23)); break;
        case 195: t = f.Add(ctempl_script_vertical_fraction::Create()); break;
        // TeX's fraction without a rule sets both parts at one size, one over the other: the two stacked parts.
        case 197: t = f.Add(ctempl_buildrel::Create()); break;
        default: {  // 198 \brace, 199 \choose, 200 \brack
            static constexpr uint32_t kFences[3][2] = {{7, 8}, {3, 4}, {5, 6}};
            t = f.Add(ctempl_left_right::Create(kFences[rule - 198][0], kFences[rule - 198][1]));
            ceq* second = NewBox(f);
            if (ceq::CreateMultiBoxFor(t->firstChild, 1, 0) == nullptr) {
                throw kQxErrOutOfMemory;
            }
            f.Keep();
            ceq::AppendSiblings(t->firstChild->firstChild, second);
            break;
        }
    }
    f.Keep();
    t->flags |= kYyTakesLeft | kYyTakesRight;
    ApplyEnvNode(t);
    result->node = t;
    return 1;
}

// ---- Delimited fractions ----

int DelimitedFraction(int rule, yy_value* result, yy_value* rhs) {
    ceq* first = rhs[0].node;
    ceq* d1 = rhs[2].node;
    ceq* d2 = rhs[3].node;
    ceq* second = rhs[rule == 210 ? 5 : 4].node;
    fresh f;
    ceq* outer = NewAlignedTemplate(f, 0);
    ceq* outerBox = NewBox(f);
    if (rule == 208) {
        ceq* fraction = NewAlignedTemplate(f, 6);
        ceq* bar = f.Add(tmpl::MakeStretchy(23));
        ceq* a = PrepBox(f, second);
        ceq* b = PrepBox(f, first);
        f.Keep();
        FillBox(a, second);
        FillBox(b, first);
        SetSlots(fraction, {a, b, bar});
        ApplyEnvNode(fraction);
        ceq::SetChildren(outerBox, fraction);
    } else {
        ceq* parens = f.Add(ctempl_left_right::Create(3, 4));
        ceq* pile = f.Add(celem_multibox::Create(1, 0));
        ceq* line1 = NewBox(f);
        ceq* line2 = NewBox(f);
        ceq* equation = f.Add(ctempl_equation::Create(nullptr));
        f.Keep();
        ceq::MergeBoxInto(line1, first);
        ceq::MergeBoxInto(line2, second);
        ceq::AppendSiblings(line1, line2);
        ceq::SetChildren(pile, line1);
        ceq::SetChildren(equation->firstChild, pile);
        ceq::SetChildren(parens->firstChild, equation);
        ApplyEnvNode(pile);
        ApplyEnvNode(equation);
        ApplyEnvNode(parens);
        ceq::SetChildren(outerBox, parens);
    }
    SetSlots(outer, {outerBox, d1, d2});
    ApplyEnvNode(outer);
    result->node = outer;
    return 1;
}

// ---- Fences ----

uint32_t FenceSizeKind(int32_t left, int32_t right) {
    if (left == TK_bleft && right == TK_bright) {
        return 1;
    }
    if (left == TK_cleft && right == TK_cright) {
        return 2;
    }
    // In the dialect's own text "\left" is the baseline-aligned balanced fence its writer writes so; in any other
    // text it is TeX's growing pair, the semi-fixed fence every reader of LaTeX makes of it (a pasted "\left(").
    constexpr uint32_t kBalanced = 0;
    constexpr uint32_t kSemiFixed = 3;
    return yy_text_own() ? kBalanced : kSemiFixed;
}

int FenceAction(int rule, yy_value* result, yy_value* rhs) {
    fresh f;
    ceq* t = nullptr;
    if (rule == 276) {
        t = Build({0, {A(2), N(1), N(4)}}, rhs, f);
    } else if (rule == 277) {
        t = Build({2, {A(2), N(4)}}, rhs, f);
    } else {
        t = Build({1, {A(2), N(1)}}, rhs, f);
    }
    // The left word's own sizing, named by a mark; a size word's fixed height at its level; else the sizing its
    // words give.
    const int32_t sizing = rhs[0].fence.sizing;
    if (sizing > 0) {
        SetMode(t, static_cast<uint32_t>(sizing - 1));
    } else if (rhs[0].fence.level > 0) {
        SetMode(t, 5);
        if (cinfo_align* info = tmpl::AlignInfo(t)) {
            info->value = rhs[0].fence.level;
        }
    } else {
        SetMode(t, FenceSizeKind(rhs[0].fence.word, rhs[3].number));
    }
    result->node = t;
    return 1;
}

// The fence sign of a delimiter that stands alone after a size word: a bracket, brace, angle, floor, ceiling or bar
// the window's fences draw (the LaTeX reader's delimiters); 0 for any other node.
uint32_t FenceSignOf(const ceq* n) {
    if (n == nullptr || n->kind != ceq::kChar || ceq::HasAccents(n)) {
        return 0;
    }
    if (n->subtype == 0) {
        switch (n->param) {
            case '(': return 3;
            case ')': return 4;
            case '[': return 5;
            case ']': return 6;
            case '{': return 7;
            case '}': return 8;
            case '|': return 22;
            default: return 0;
        }
    }
    if (n->subtype != 2 || n->param >= ceqn_table::kSymbolCount || ceqn_table::GetSymbol(n->param).name == nullptr) {
        return 0;
    }
    static constexpr std::pair<std::string_view, uint32_t> kSigns[] = {
        {"\\langle", 9}, {"\\rangle", 10}, {"\\lfloor", 11}, {"\\rfloor", 12}, {"\\lceil", 13},
        {"\\rceil", 14}, {"\\vert", 22},   {"\\Vert", 24},    {"\\lbrace", 7},  {"\\rbrace", 8},
    };
    const std::string_view name = ceqn_table::GetSymbol(n->param).name;
    for (const auto& [word, sign] : kSigns) {
        if (name == word) {
            return sign;
        }
    }
    return 0;
}

// A size word ("\\big" to "\\Bigg", productions 110 to 113, and their relation forms "\\bigm" to "\\Biggm", 114 to
// 117) before a lone delimiter: a fence of that fixed height with nothing inside, an opening one for an opening sign
// after a size word, else a closing one, as the LaTeX reader makes it; a relation form's fence has the relation's
// class of its own ("\\bigm|" is spaced as a relation) and pairs with no other. The word sizes the delimiter alone,
// and the rest of a run of characters it starts follows the fence. False, nothing done, where the atom starts with
// no such delimiter.
bool LoneSizedFence(int rule, yy_value* result, ceq* atom) {
    ceq* first = atom != nullptr ? ceq::FirstSibling(atom) : nullptr;
    const uint32_t sign = FenceSignOf(first);
    if (sign == 0) {
        return false;
    }
    static constexpr std::string_view kSizeWords[4] = {"\\big", "\\Big", "\\bigg", "\\Bigg"};
    const bool opening = rule <= 113 && MlIsOpeningFenceCode(static_cast<int32_t>(sign));
    fresh f;
    ceq* t = NewTemplate(f, opening ? 1 : 2);
    ceq* content = NewBox(f);
    ceq* delimiter = f.Add(tmpl::MakeStretchy(sign));
    f.Keep();
    SetSlots(t, {content, delimiter});
    SetMode(t, 5);
    if (cinfo_align* info = tmpl::AlignInfo(t)) {
        info->value = MlFenceLevelOfTexSize(kSizeWords[(rule - 110) % 4]);
    }
    ApplyEnvNode(t);
    if (rule >= 114) {
        t->spacingClass = 4;
        t->flags |= ceq::kFlagOwnSpacingClass;
    } else {
        t->flags |= kYyLoneSizedFence;
        ++g_sizedFencesWaiting;
    }
    ceq* rest = first->next;
    first->next = nullptr;
    FreeList(first);
    if (rest != nullptr) {
        rest->previous = t;
        t->next = rest;
    }
    result->node = rest != nullptr ? atom : t;
    return true;
}

// The delimiter of a lone fixed fence (its second child).
ceq* FenceDelimiter(ceq* t) { return t->firstChild != nullptr ? t->firstChild->next : nullptr; }

uint32_t FenceLevel(const ceq* t) {
    const cinfo_align* info = tmpl::AlignInfo(t);
    return info != nullptr ? info->value : 0;
}

// Joins the lone fixed fences of a row (see kYyLoneSizedFence): an opening one and the next closing one of the same
// height take what stands between them, a bar opens where no opening one waits, inner pairs first; the marks are
// cleared.
void PairSizedFences(ceq* box) {
    if (g_sizedFencesWaiting == 0) {
        return;
    }
    if (box->kind == ceq::kMultiBox) {
        for (ceq* line = box->firstChild; line != nullptr; line = line->next) {
            if (line->kind == ceq::kBox) {
                PairSizedFences(line);
            }
        }
        return;
    }
    std::vector<ceq*> waiting;
    for (ceq* n = box->firstChild; n != nullptr;) {
        ceq* next = n->next;
        if (n->kind != ceq::kTemplate || (n->flags & kYyLoneSizedFence) == 0) {
            n = next;
            continue;
        }
        n->flags &= ~kYyLoneSizedFence;
        --g_sizedFencesWaiting;
        if (n->subtype == 1) {
            waiting.push_back(n);
            n = next;
            continue;
        }
        ceq* delimiter = FenceDelimiter(n);
        if (!waiting.empty() && FenceLevel(waiting.back()) == FenceLevel(n) && delimiter != nullptr) {
            ceq* open = waiting.back();
            waiting.pop_back();
            // What stands between them goes into the opening one's content, the closing sign beside its own.
            if (open->next != n) {
                ceq* first = open->next;
                ceq* last = n->previous;
                open->next = n;
                n->previous = open;
                first->previous = nullptr;
                last->next = nullptr;
                ceq::SetChildren(open->firstChild, first);
            }
            ceq::Unlink(delimiter);
            // An opening fence, or a bar that opened, becomes the pair: its sign the left one.
            ceq* openSign = FenceDelimiter(open);
            open->subtype = 0;
            if (openSign != nullptr) {
                openSign->next = delimiter;
                delimiter->previous = openSign;
                delimiter->next = nullptr;
                delimiter->parent = open;
            }
            ceq::Unlink(n);
            ceq::DeleteTree(n);
            n = next;
            continue;
        }
        if (delimiter != nullptr && delimiter->kind == ceq::kStretchy &&
            (delimiter->subtype == 22 || delimiter->subtype == 24)) {
            waiting.push_back(n);
        }
        n = next;
    }
}

// ---- Matrices ----

// The alignments named for the lines of a group that a matrix may be built of: the digits a column, and for a
// group of one line (which has no record of its own to hold them) the lines' horizontal and vertical alignment, -1
// where none was named. The group's pointer is the key, and the list is emptied whenever a parse starts or ends and
// whenever a matrix is built.
struct named_alignments {
    const ceq* group = nullptr;
    std::string digits;
    int32_t horizontal = -1;
    int32_t vertical = -1;
};

std::vector<named_alignments>& ColumnAlignments() {
    static std::vector<named_alignments> list;
    return list;
}

named_alignments& AlignmentsOf(const ceq* group) {
    std::vector<named_alignments>& list = ColumnAlignments();
    for (named_alignments& entry : list) {
        if (entry.group == group) {
            return entry;
        }
    }
    list.push_back({group, std::string(), -1, -1});
    return list.back();
}

void RememberColumnAlignments(const ceq* group, const char* digits) { AlignmentsOf(group).digits = digits; }

named_alignments TakeColumnAlignments(const ceq* group) {
    named_alignments named;
    for (const named_alignments& entry : ColumnAlignments()) {
        if (entry.group == group) {
            named = entry;
        }
    }
    ColumnAlignments().clear();
    return named;
}

int MatrixAction(int rule, yy_value* result, yy_value* rhs) {
    ceq* group = rhs[1].node;
    fresh f;
    ceq* fence = rule == 301 ? f.Add(ctempl_left_right::Create(3, 4)) : nullptr;
    // Only a group whose alignments were named holds them (a later group at a freed one's place does not).
    const bool given = group != nullptr && (group->flags & kYyAlignGiven) != 0;
    const named_alignments named = given ? TakeColumnAlignments(group) : named_alignments{};
    ColumnAlignments().clear();
    const std::string& columns = named.digits;
    ceq* matrix = yy_build_matrix(group);  // the group is unchanged when this fails
    if (matrix == nullptr) {
        if (rule == 300) {
            // "\matrix" before lines that make no matrix (one cell, too many rows or columns) is dropped, as
            // anywhere else: the lines stay as they were written.
            result->node = group;
            return 1;
        }
        return -1;
    }
    // A matrix of one line takes the alignments named for that line as a matrix of lines takes its lines'.
    if (named.horizontal >= 0 || named.vertical >= 0) {
        if (matrix->info != nullptr && matrix->info->IsKindOf(cinfo_matrix::kClassName)) {
            auto* record = static_cast<cinfo_matrix*>(matrix->info);
            if (named.horizontal >= 0) {
                record->columnAlign = static_cast<uint32_t>(named.horizontal);
            }
            if (named.vertical >= 0) {
                record->rowAlign = static_cast<uint32_t>(named.vertical);
            }
        }
        for (ceq* column = matrix->firstChild; named.horizontal >= 0 && column != nullptr; column = column->next) {
            if (column->info != nullptr && column->info->IsKindOf(cinfo_multibox::kClassName)) {
                static_cast<cinfo_multibox*>(column->info)->first = static_cast<uint32_t>(named.horizontal);
            }
        }
    }
    // The columns' own alignments, where the text names them, and the rules between columns ("|" after a column's
    // digit), each down the whole matrix, or from the first row to the last its numbers after it give ("|0.2.").
    auto* record = matrix->info != nullptr && matrix->info->IsKindOf(cinfo_matrix::kClassName)
                       ? static_cast<cinfo_matrix*>(matrix->info)
                       : nullptr;
    size_t c = 0;
    uint32_t index = 0;  // the column's place, from 0
    for (ceq* column = matrix->firstChild; column != nullptr && c < columns.size(); column = column->next, ++index) {
        if (column->info != nullptr && column->info->IsKindOf(cinfo_multibox::kClassName)) {
            static_cast<cinfo_multibox*>(column->info)->first = static_cast<uint32_t>(columns[c] - '0');
        }
        ++c;
        if (c < columns.size() && columns[c] == '|') {
            ++c;
            // A row's number: its digits and the point after them; -1, nothing taken, for none.
            const auto rowNumber = [&]() -> int32_t {
                size_t end = c;
                while (end < columns.size() && end - c < 3 && columns[end] >= '0' && columns[end] <= '9') {
                    ++end;
                }
                if (end == c || end >= columns.size() || columns[end] != '.') {
                    return -1;
                }
                int32_t value = 0;
                for (; c < end; ++c) {
                    value = value * 10 + (columns[c] - '0');
                }
                c = end + 1;
                return value;
            };
            const size_t before = c;
            int32_t first = rowNumber();
            int32_t last = first >= 0 ? rowNumber() : -1;
            if (first < 0 || last < 0) {
                c = before;
                first = 0;
                last = -1;
            }
            if (record != nullptr && index + 1 < record->columns && record->rows > 0) {
                constexpr uint32_t kColumnRule = 22;
                ceq* line = tmpl::MakeStretchy(kColumnRule);
                if (line == nullptr) {
                    ceq::DeleteTree(matrix);
                    return -1;
                }
                line->parent = matrix;
                const uint32_t lastRow = record->rows - 1;
                const auto top = std::min(static_cast<uint32_t>(first), lastRow);
                const uint32_t bottom = last < 0 ? lastRow : std::min(static_cast<uint32_t>(last), lastRow);
                record->SetVLine(index, std::min(top, bottom), std::max(top, bottom), line);
            }
        }
    }
    f.Keep();
    ApplyEnvNode(matrix);
    if (fence != nullptr) {
        ceq::SetChildren(fence->firstChild, matrix);
        ApplyEnvNode(fence);
        result->node = fence;
    } else {
        result->node = matrix;
    }
    return 1;
}

// ---- Tables of simple productions ----

struct leaf_sign {
    uint8_t kind;  // 0 large operator, 1 integral, 2 stretchy integral
    uint16_t value;  // symbol, integral form or stretchy subtype
    uint8_t count;
};

// Productions 86 to 109.
constexpr leaf_sign kBigSigns[24] = {
    {0, 450, 1}, {1, 0, 1}, {1, 0, 2}, {1, 0, 3}, {1, 1, 1}, {1, 1, 2}, {1, 1, 3}, {0, 389, 1},
    {0, 145, 1}, {0, 84, 1}, {0, 86, 1}, {0, 90, 1}, {0, 95, 1}, {0, 96, 1}, {0, 87, 1}, {0, 89, 1},
    {0, 88, 1}, {0, 94, 1}, {2, 1, 1}, {2, 1, 2}, {2, 1, 3}, {2, 2, 1}, {2, 2, 2}, {2, 2, 3},
};

// Productions 118 to 135: the fence signs' stretchy subtypes.
constexpr uint8_t kFenceSigns[18] = {3, 4, 5, 6, 33, 34, 7, 8, 9, 10, 22, 24, 11, 12, 13, 14, 13, 14};


// Productions 142 to 162: accent position and kind.
struct accent_def {
    uint8_t position;
    uint8_t kind;
};
constexpr accent_def kAccents[21] = {
    {2, 12}, {2, 11}, {2, 4}, {2, 14}, {2, 15}, {2, 8}, {2, 9}, {2, 10}, {2, 2}, {2, 3}, {2, 13},
    {4, 0},  {4, 1},  {0, 16}, {1, 12}, {1, 11}, {1, 4}, {1, 14}, {1, 8}, {1, 9}, {1, 10},
};

// Productions 241 to 247: the spacing classes of \mathord ... \mathpunct.
constexpr uint8_t kSpacingClasses[7] = {0, 1, 3, 4, 5, 6, 7};

// Keyword values: productions 138 to 141 and 164 to 177.
constexpr int32_t kKeywordTokens[] = {TK_LEADLIMITS, TK_LEADNOLIMITS, TK_limits, TK_nolimits};
constexpr int32_t kLeftFences[7] = {TK_left, TK_bleft, TK_cleft, TK_bigl, TK_Bigl, TK_biggl, TK_458};
constexpr int32_t kRightFences[7] = {TK_right, TK_bright, TK_cright, TK_bigr, TK_Bigr, TK_biggr, TK_459};

// Productions 264 to 267 and 280 to 298 that a recipe builds.
struct recipe_rule {
    int rule;
    recipe r;
};
constexpr recipe_rule kRecipes[] = {
    {235, {13, {A(1), V(32)}}},
    {236, {14, {A(1), A(3), V(32)}}},
    {237, {14, {A(1), A(4), V(32)}}},
    {238, {54, {A(1), V(35)}}},
    {239, {55, {A(1), A(3), V(35)}}},
    {240, {55, {A(1), A(4), V(35)}}},
    {320, {60, {A(1), V(55)}}},  // the angle division
    // The long divisions with their quotients, centred on the line.
    {321, {14, {A(1), A(3), V(32)}}},
    {322, {14, {A(1), A(4), V(32)}}},
    {323, {55, {A(1), A(3), V(35)}}},
    {324, {55, {A(1), A(4), V(35)}}},
    {264, {46, {A(1), V(15)}}},
    {265, {3, {A(1), A(3), V(15)}}},
    {266, {45, {A(1), V(16)}}},
    {267, {4, {A(1), A(3), V(16)}}},
    {268, {53, {A(1), N(0)}}},
    {279, {1, {A(1), V(7)}}},
    {280, {6, {A(2), A(1), V(23)}}},
    {281, {6, {A(2), A(1), V(23)}}},
    {282, {6, {A(2), A(1), V(23)}}},
    {283, {7, {A(2), A(1), V(23)}}},
    {284, {44, {A(1), V(29)}}},
    {285, {44, {A(1), V(30)}}},
    {286, {44, {A(1), V(31)}}},
    {287, {43, {A(1), V(29)}}},
    {288, {43, {A(1), V(30)}}},
    {289, {43, {A(1), V(31)}}},
    {290, {46, {A(1), V(23)}}},
    {309, {46, {A(1), V(41)}}},  // the stretched tilde
    {310, {46, {A(1), V(42)}}},  // the stretched hat
    {311, {57, {A(1), V(38)}}},  // the framed box
    {291, {46, {A(1), V(25)}}},
    {292, {45, {A(1), V(23)}}},
    {293, {45, {A(1), V(25)}}},
    {294, {46, {A(1), V(17)}}},
    {295, {45, {A(1), V(18)}}},
    {296, {46, {A(1), V(19)}}},
    {297, {45, {A(1), V(20)}}},
    {298, {52, {A(1), A(3)}}},  // the part over the relation is the first slot, drawn on top
    // Leading scripts: 211 to 218.
    {211, {15, {A(1), A(3)}}},
    {212, {15, {A(3), A(1)}}},
    {213, {16, {A(1)}}},
    {214, {17, {A(1)}}},
    {215, {15, {A(2), A(4)}}},
    {216, {15, {A(4), A(2)}}},
    {217, {16, {A(2)}}},
    {218, {17, {A(2)}}},
    // \operatornamewithlimits: 223 to 226.
    {223, {21, {A(1), A(5), A(3)}}},
    {224, {21, {A(1), A(3), A(5)}}},
    {225, {23, {A(1), A(3)}}},
    {226, {22, {A(1), A(3)}}},
    // Long arrows with labels: 256 to 263.
    {256, {40, {A(4), A(2), N(0)}}},
    {257, {40, {A(2), A(4), N(0)}}},
    {258, {42, {A(2), N(0)}}},
    {259, {41, {A(2), N(0)}}},
    {260, {40, {A(5), A(3), N(0)}}},
    {261, {40, {A(3), A(5), N(0)}}},
    {262, {42, {A(3), N(0)}}},
    {263, {41, {A(3), N(0)}}},
};

const recipe* FindRecipe(int rule) {
    for (const recipe_rule& r : kRecipes) {
        if (r.rule == rule) {
            return &r.r;
        }
    }
    return nullptr;
}

// \mathop with scripts, 248 to 255: the template without and with \limits, and where the scripts stand.
struct mathop_form {
    int8_t limits, sub, sup;
    uint8_t plain, withLimits;
};
constexpr mathop_form kMathOps[8] = {
    {2, -1, 4, 26, 29},  // 248 \mathop a limits ^ b
    {2, 4, -1, 25, 28},  // 249 \mathop a limits _ b
    {2, 4, 6, 24, 27},   // 250
    {2, 6, 4, 24, 27},   // 251
    {-1, -1, 3, 26, 26}, // 252
    {-1, 3, -1, 25, 25}, // 253
    {-1, 3, 5, 24, 24},  // 254
    {-1, 5, 3, 24, 24},  // 255
};

// ---- The entry ----

int Leaf(int rule, yy_value* result, yy_value* rhs) {
    const yy_value& v = rhs[0];
    ceq* made = nullptr;
    const bool text = Env()->text;
    switch (rule) {
        case 66:
            if (text) {
                made = TextOfBytes(std::string_view(v.text, 1));
            } else if (v.text[0] == '-' && v.text[1] == '\0' && v.text[2] == kYyHyphenMark) {
                made = celem_char::Create(0, '-');  // the hyphen, which the window styles as text
            } else {
                made = CharOfByte(static_cast<unsigned char>(v.text[0]));
            }
            break;
        case 67:
            made = text ? TextOfBytes(std::string_view(v.text, TextLength(v))) : MakeRun(TextLength(v), [&](uint32_t i) {
                return CharOfByte(static_cast<unsigned char>(v.text[i]));
            });
            break;
        case 68: made = DoubleByteChar(v.code); break;
        case 304: made = celem_char::Create(2, v.row); break;
        case 305:
            // A character the writer marked by its code point, by the code the model keeps for it.
            made = celem_char::Create(0, CodePointToCharCode(v.mark.point));
            break;
        case 306:
            // A letter the writer marked with its alphabet: the style is the letter's own, as the palette gives it.
            made = celem_char::Create(0, v.mark.point);
            if (made != nullptr) {
                made->style = v.mark.style;
                made->flags |= ceq::kFlagOwnStyle;
            }
            break;
        case 307: made = DoubleByteChar(v.code); break;
        // An accent plain TeX sets by its glyph's code: the ring or the double acute, by its kind.
        case 308: made = celem_accent::Create(kAccents[0].position, v.number == 19 ? 19 : 20); break;
        case 69: {
            const uint32_t n = TextLength(v);
            made = MakeRun((n + 1) / 2, [&](uint32_t i) {
                const auto hi = static_cast<unsigned char>(v.text[2 * i]);
                const auto lo = 2 * i + 1 < n ? static_cast<unsigned char>(v.text[2 * i + 1]) : 0u;
                return DoubleByteChar(hi * 256u + lo);
            });
            break;
        }
        case 70: {
            const ceqn_function* entry = ceqn_table::GetFunction(v.row);
            if (entry == nullptr) {
                break;
            }
            const auto index = static_cast<int32_t>(v.row);
            made = MakeRun(entry->name.GetLength(), [&](uint32_t i) {
                ceq* c = celem_char::Create(0, static_cast<unsigned char>(entry->name.GetAt(i)));
                if (cinfo_char* info = CharInfo(c)) {
                    c->style = 1;
                    info->function = index;
                }
                return c;
            });
            break;
        }
        case 71:
            made = MakeRun(TextLength(v), [&](uint32_t i) {
                ceq* c = celem_char::Create(0, static_cast<unsigned char>(v.text[i]));
                if (cinfo_char* info = CharInfo(c)) {
                    c->style = 1;
                    c->flags |= ceq::kFlagOwnStyle;
                    info->function = -1;
                }
                return c;
            });
            if (made == nullptr) {
                result->node = nullptr;  // "\%" builds nothing
                return 1;
            }
            break;
        case 72: made = celem_char::Create(2, v.row); break;
        case 73: made = celem_mathstrut::Create(); break;
        case 82:
            // Two quads; in a text that is not the dialect's own, the one space of that width the LaTeX reader
            // gives.
            made = yy_text_own() ? MakeRun(2, [](uint32_t) { return celem_space::Create(6); })
                                    : celem_space::Create(14);
            break;
        case 136: made = celem_align::Create(); break;
        case 137: made = celem_hfill::Create(); break;
        default:
            if (rule >= 74 && rule <= 81) {
                // Productions 74 to 81 are the space words in order (82 is two quads). A text that is not the
                // dialect's own gets the kinds the LaTeX reader gives TeX's spaces.
                const tex_space_word& word = kTexSpaceWords[rule - 74];
                made = celem_space::Create(yy_text_own() || word.latexKind == kNoLatexKind ? word.kind
                                                                                            : word.latexKind);
            } else if (rule >= 118 && rule <= 135) {
                // A delimiter token whose number names an arrow (26 to 28) or a corner (63 to 66) stands for it.
                const bool named = (v.number >= 26 && v.number <= 28) || (v.number >= 63 && v.number <= 66);
                made = tmpl::MakeStretchy(named ? static_cast<uint32_t>(v.number) : kFenceSigns[rule - 118]);
            } else if (rule >= 142 && rule <= 162) {
                made = celem_accent::Create(kAccents[rule - 142].position, kAccents[rule - 142].kind);
            } else if (rule == 163) {
                made = celem_accent::Create(1, static_cast<uint32_t>(v.number));
            } else if (rule == 178 || rule == 179) {
                made = celem_widesymbol::Create(rule == 178 ? 523 : 525);
            }
            break;
    }
    if (made == nullptr) {
        if (rule == 67 || rule == 69 || rule == 70) {
            result->node = nullptr;  // an empty run
            return 1;
        }
        throw kQxErrOutOfMemory;
    }
    ApplyEnv(made);
    result->node = made;
    return 1;
}

// A run of \int signs written as one (\int\!\!\!\int): one integral of up to three signs; a longer run gives
// single signs side by side.
int IntegralRun(yy_value* result, int32_t count) {
    ceq* made = nullptr;
    if (count <= 3) {
        made = celem_integral::Create(0, count < 1 ? 1 : count);
    } else {
        made = MakeRun(static_cast<uint32_t>(count), [](uint32_t) { return celem_integral::Create(0, 1); });
    }
    if (made == nullptr) {
        throw kQxErrOutOfMemory;
    }
    ApplyEnv(made);
    result->node = made;
    return 1;
}

// "\\phantom": its content in its room, white, as the members of the row it stands in until the whole text is
// read; then WrapPhantoms puts them in a box of their own, as the LaTeX reader keeps a phantom's content (a box in a
// row while the text is read would stand for the whole row). An empty phantom is an empty group.
int PhantomAction(yy_value* result, ceq* arg) {
    if (arg == nullptr || IsEmptyBox(arg)) {
        fresh f;
        ceq* box = arg != nullptr ? arg : NewBox(f);
        f.Keep();
        result->node = box;
        return 1;
    }
    ceq* content = arg;
    if (ceq::IsAnyBox(arg)) {
        content = yy_box_content(arg);
        if (content == nullptr) {
            throw kQxErrOutOfMemory;  // the argument is as it was
        }
    }
    content = yy_flatten_boxes(content);
    g_phantomsRead = true;
    PaintPhantom(content);
    content->flags |= kYyPhantomFirst;
    ceq::LastSibling(content)->flags |= kYyPhantomLast;
    result->node = content;
    return 1;
}

// Puts each phantom's members, from the first to the last it marked, in a box of their own, everywhere below the
// node; marks without their partner in the same row are dropped.
void WrapPhantoms(ceq* parent) {
    for (ceq* n = parent->firstChild; n != nullptr; n = n->next) {
        if ((n->flags & kYyPhantomFirst) != 0) {
            ceq* last = n;
            while (last != nullptr && (last->flags & kYyPhantomLast) == 0) {
                last = last->next;
            }
            ceq* box = last != nullptr ? celem_box::Create(0, 0) : nullptr;
            if (box != nullptr) {
                n->flags &= ~kYyPhantomFirst;
                last->flags &= ~kYyPhantomLast;
                // The box takes the members' place in the row, and the members, in one piece, its place in them.
                ceq::InsertListBefore(n, box);
                box->next = last->next;
                if (last->next != nullptr) {
                    last->next->previous = box;
                }
                n->previous = nullptr;
                last->next = nullptr;
                ceq::SetChildren(box, n);
                n = box;
            }
        }
        n->flags &= ~(kYyPhantomFirst | kYyPhantomLast);
        WrapPhantoms(n);
    }
}

// Closes a formula, group or the input: pops its environment and boxes its lines (an empty box for none), with the
// letter runs that spell function names marked.
ceq* ClosingBox(ceq* lines) {
    fresh f;
    ceq* box = PrepBox(f, lines);
    PopEnv();
    f.Keep();
    FillBox(box, lines);
    PairSizedFences(box);
    yy_mark_function_words(box);
    return box;
}

int Rule(int rule, yy_value* result, yy_value* rhs) {
    if (rule != 4 && rule != 28 && rule != 30) {
        // An empty stack throws here, before the action has linked anything.
        Env();
    }
    switch (rule) {
        case 1: case 2: case 3: {
            // The whole input: its box (empty when it held nothing or only an error) is the parse result.
            ceq* box = ClosingBox(rule == 2 ? LinesValue(rhs[1].node) : nullptr);
            if (g_phantomsRead) {
                WrapPhantoms(box);
            }
            // The dialect's own texts write the side of every operator's scripts; another sets them as TeX does.
            SettleStyleLimits(box, DisplayMath() && !yy_text_own());
            FreeList(g_result);
            g_result = box;
            result->node = nullptr;
            return 1;
        }
        case 4: case 28: {
            PushEnv(yyenv_new());
            yy_style_request = 0;
            result->node = nullptr;
            return 1;
        }
        case 30: {
            yyenv_t* env = yyenv_new();
            yyenv_t* top = yy_env_stack.GetCount() > 0 ? yy_env_stack.Top() : nullptr;
            if (top != nullptr && !top->font.face.IsEmpty()) {
                env->font.face = top->font.face;
            }
            if ((yy_style_request & 1u) != 0) {
                env->font.face.Empty();
                env->font.style = 0;
            }
            env->text = (top != nullptr && top->text) || (yy_style_request & kYyTextGroup) != 0;
            if ((yy_style_request & kYyTextGroup) != 0 && top != nullptr) {
                // The argument of "\\text" keeps the bold or italic a style word gave before it ("{\\bf
                // \\text{...}}"), as plain TeX prints it.
                env->font.style = top->font.style;
                env->styleGiven = top->styleGiven;
            }
            PushEnv(env);
            yy_style_request = 0;
            result->node = nullptr;
            return 1;
        }
        case 10: {
            ceq* value = rhs[1].node;
            if (IsSingle(value) && value->kind == ceq::kMultiBox && value->parent == nullptr) {
                // A group around a pile alone is the pile in an equation template, as that template is written;
                // a pile's own braces hold its lines.
                fresh f;
                const line_parts parts = PrepLine(f);
                PopEnv();
                f.Keep();
                result->node = MakeLine(parts, value);
                if (result->node->firstChild != nullptr) {
                    result->node->firstChild->flags |= kYyGroupPile;
                }
                return 1;
            }
            // The template of a group that held a pile alone, in a group of its own: the template stands as it is.
            ceq* only = value != nullptr && value->kind == ceq::kBox ? value->firstChild : value;
            if (IsSingle(value) && IsSingle(only)) {
                only->flags &= ~kYyGroupPile;
            }
            result->node = ClosingBox(LinesValue(value));
            return 1;
        }
        case 6: case 8: case 9: case 27:
            result->node = ClosingBox(nullptr);
            return 1;
        case 7: {
            ceq* lines = LinesValue(rhs[1].node);
            PopEnv();
            yy_mark_function_words(lines);
            result->node = lines;
            return 1;
        }
        case 11: case 12: case 13: case 14: case 15: case 16: case 17: {
            fresh f;
            ceq* box = PrepBox(f, rhs[1].node);
            f.Keep();
            FillBox(box, rhs[1].node);
            if (rule == 11) {
                yy_mark_mathstyle(box);
            } else if (rule == 12) {
                if (!ReadAsFunctionName(box)) {
                    yy_apply_text_style(box, 7);
                }
            } else {
                yy_apply_size(box, static_cast<uint32_t>(rule - 13));
            }
            result->node = box;
            return 1;
        }
        case 18: case 19: case 20: case 21: case 22: case 23: case 24: case 25: case 26: case 315: {
            // "\eqalign" with its digits, or with them in the alignment mark after it.
            const char* digits = rule == 315 ? rhs[1].text : rhs[0].text;
            ceq* group = rule == 315 ? rhs[2].node : rhs[1].node;
            result->node = group;
            if (group != nullptr && group->kind != ceq::kMultiBox && rule != 18) {
                // One line: its alignments are kept for a matrix built of it.
                named_alignments& named = AlignmentsOf(group);
                group->flags |= kYyAlignGiven;
                if (rule == 19 || rule == 315) {
                    if (digits[0] >= '0' && digits[0] <= '9') {
                        named.digits = digits;
                        named.horizontal = digits[0] - '0';
                    }
                } else if (rule <= 23) {
                    static constexpr int32_t kHorizontal[4] = {0, 2, 1, 1};
                    named.horizontal = kHorizontal[rule - 20];
                } else {
                    static constexpr int32_t kVertical[3] = {1, 0, 2};
                    named.vertical = kVertical[rule - 24];
                }
                return 1;
            }
            if (group == nullptr || group->kind != ceq::kMultiBox || group->info == nullptr ||
                !group->info->IsKindOf(cinfo_multibox::kClassName)) {
                return 1;
            }
            auto* record = static_cast<cinfo_multibox*>(group->info);
            if ((rule == 19 || rule == 315) && digits[0] >= '0' && digits[0] <= '9') {
                // Alignments by number: the first is the lines' horizontal alignment; a matrix built of these
                // lines takes one a column.
                record->first = static_cast<uint32_t>(digits[0] - '0');
                group->flags |= kYyAlignGiven;
                RememberColumnAlignments(group, digits);
            } else if (rule <= 19 || rule == 315) {
                record->first = 0;
                record->second = 0;
                if (rule == 18) {
                    yy_remove_align_marks(group);
                }
            } else if (rule <= 23) {
                static constexpr uint32_t kHorizontal[4] = {0, 2, 1, 1};
                record->first = kHorizontal[rule - 20];
                group->flags |= kYyAlignGiven;
            } else {
                static constexpr uint32_t kVertical[3] = {1, 0, 2};
                record->second = kVertical[rule - 24];
                group->flags |= kYyAlignGiven;
            }
            return 1;
        }
        case 32: {
            result->node = yy_resolve_infix(rhs[0].node);
            return 1;
        }
        case 33: {
            ceq* breaks = rhs[0].node;
            fresh f;
            const line_parts parts = PrepLine(f);
            f.Keep();
            ceq* line = MakeLine(parts, yy_resolve_infix(rhs[1].node));
            ceq::Delete(breaks->firstChild);
            ceq* last = breaks->firstChild;
            while (last->next != nullptr) {
                last = last->next;
            }
            result->node = LinkLinesAfter(last, line);
            return 1;
        }
        case 34: {
            ceq* earlier = rhs[0].node;
            ceq* breaks = rhs[1].node;
            fresh f;
            // Earlier lines after a line break stand for their box by their last line; a pile that is the first row
            // alone is continued as well.
            const bool lastLine = earlier != nullptr && earlier->parent != nullptr && earlier->parent->kind == ceq::kMultiBox;
            const bool pile = !lastLine && IsSingle(earlier) && earlier->kind == ceq::kMultiBox;
            ceq* multi = lastLine ? earlier->parent : pile ? earlier : f.Add(celem_multibox::Create(0, 0));
            const line_parts first = lastLine || pile ? line_parts{} : PrepLine(f);
            const line_parts next = PrepLine(f);
            f.Keep();
            ceq* last = nullptr;
            if (lastLine) {
                last = earlier;
            } else if (pile) {
                last = LastOf(multi->firstChild);
            } else {
                ceq::SetChildren(multi, MakeLine(first, earlier));
                last = multi->firstChild;
            }
            // Two of the line-break box's lines go; the rest are the empty lines between the rows. The second
            // stands for the line before the first break: its rule goes to that line.
            ceq::Delete(breaks->firstChild);
            if (breaks->firstChild != nullptr && (breaks->firstChild->flags & kYyRuleBelow) != 0 && last != nullptr) {
                last->flags |= kYyRuleBelow;
            }
            if (breaks->firstChild != nullptr && last != nullptr) {
                TakeSpaceAfter(last, breaks->firstChild);
            }
            ceq::Delete(breaks->firstChild);
            ceq* empties = breaks->firstChild;
            breaks->firstChild = nullptr;
            ceq::DeleteTree(breaks);
            if (empties != nullptr) {
                last = LinkLinesAfter(last, empties);
            }
            result->node = LinkLinesAfter(last, MakeLine(next, yy_resolve_infix(rhs[2].node)));
            return 1;
        }
        case 35: {
            fresh f;
            ceq* multi = f.Add(celem_multibox::Create(0, 0));
            ceq* a = NewBox(f);
            ceq* b = NewBox(f);
            f.Keep();
            ceq::AppendSiblings(a, b);
            ceq::SetChildren(multi, a);
            // The line before break k is the box's line k (from 0, the first one a stand-in): its rule is its own.
            if (rhs[0].number != 0) {
                b->flags |= kYyRuleBelow;
            }
            SetSpaceAfter(b, rhs[0]);
            result->node = multi;
            return 1;
        }
        case 36: {
            fresh f;
            ceq* line = NewBox(f);
            f.Keep();
            if (rhs[1].number != 0) {
                line->flags |= kYyRuleBelow;
            }
            SetSpaceAfter(line, rhs[1]);
            ceq::AppendSiblings(rhs[0].node->firstChild, line);
            line->parent = rhs[0].node;
            result->node = rhs[0].node;
            return 1;
        }
        case 37:
            result->node = rhs[0].node;
            return 1;
        case 38:
            return RowAppend(result, rhs);
        case 47: {
            ceq* arrow = rhs[0].node;
            static constexpr uint32_t kCodes[3] = {275, 278, 276};
            const uint32_t index = arrow != nullptr && arrow->subtype >= 29 && arrow->subtype <= 31 ? arrow->subtype - 29 : 1;
            ceq* c = celem_char::Create(2, kCodes[index]);
            if (c == nullptr) {
                throw kQxErrOutOfMemory;
            }
            ApplyEnvNode(c);
            FreeList(arrow);
            result->node = c;
            return 1;
        }
        case 59: case 60: case 61: case 62: case 63: case 64: case 65: {
            yyenv_t* env = Env();
            switch (rule) {
                case 59: env->font.face.Assign(rhs[0].text, TextLength(rhs[0])); break;
                case 60: {
                    // The size as written, fractions of a point kept (a script's 8.4 pt); at most 10,000 pt.
                    const float exact = rhs[0].size.exact;
                    env->font.size = rhs[0].number >= 2 && std::isfinite(exact) && exact <= 10000.0f ? exact
                                     : rhs[0].number >= 2                                            ? 10000.0f
                                                                                                     : 12.0f;
                    break;
                }
                case 61: env->font.style = 0; env->styleGiven = true; break;
                case 62: env->font.style |= 1u; env->styleGiven = true; break;
                default: env->font.style |= 2u; env->styleGiven = true; break;
            }
            result->node = nullptr;
            return 1;
        }
        case 83: case 84: case 85: {
            ceq* arrow = tmpl::MakeStretchy(static_cast<uint32_t>(29 + rule - 83));
            if (arrow == nullptr) {
                throw kQxErrOutOfMemory;
            }
            result->node = arrow;
            return 1;
        }
        case 87:
            return IntegralRun(result, rhs[0].number);
        case 110: case 111: case 112: case 113: case 114: case 115: case 116: case 117: {
            if (LoneSizedFence(rule, result, rhs[1].node)) {
                return 1;
            }
            ceq* atom = rhs[1].node;
            for (ceq* n = ceq::FirstSibling(atom); n != nullptr; n = n->next) {
                yy_apply_spacing_class(n, rule <= 113 ? 0 : 4);
            }
            result->node = atom;
            return 1;
        }
        case 138: case 139: case 140: case 141:
            result->number = kKeywordTokens[rule - 138];
            return 1;
        case 182:
            return AccentAction(result, rhs[1].node, rhs[0].node, true);
        case 183:
            return AccentAction(result, rhs[0].node, rhs[1].node, false);
        case 201: case 202: case 203: case 204: case 205: case 206: case 207:
            return BigOperator(rule, result, rhs);
        case 208: case 209: case 210:
            return DelimitedFraction(rule, result, rhs);
        case 219: case 220: case 221: case 222: {
            static constexpr int kSub[4] = {3, 5, -1, 3};
            static constexpr int kSup[4] = {5, 3, 3, -1};
            const int sub = kSub[rule - 219];
            const int sup = kSup[rule - 219];
            return SideScripts(result, rhs, rhs[1].node, sub, sup);
        }
        case 227: return ArgScripts(result, rhs, -1, 4, 2);
        case 228: return ArgScripts(result, rhs, -1, 2, 4);
        case 229: return ArgScripts(result, rhs, -1, 2, -1);
        case 230: return ArgScripts(result, rhs, -1, -1, 2);
        case 231: return ArgScripts(result, rhs, 1, 3, 5);
        case 232: return ArgScripts(result, rhs, 1, 5, 3);
        case 233: return ArgScripts(result, rhs, 1, 3, -1);
        case 234: return ArgScripts(result, rhs, 1, -1, 3);
        case 241: case 242: case 243: case 244: case 245: case 246: case 247: {
            fresh f;
            ceq* box = PrepBox(f, rhs[1].node);
            f.Keep();
            FillBox(box, rhs[1].node);
            yy_apply_spacing_class(box, kSpacingClasses[rule - 241]);
            result->node = box;
            return 1;
        }
        case 248: case 249: case 250: case 251: case 252: case 253: case 254: case 255: {
            const mathop_form& m = kMathOps[rule - 248];
            const bool withLimits = m.limits >= 0 && rhs[m.limits].number == TK_limits;
            recipe r{withLimits ? m.withLimits : m.plain, {A(1)}};
            int i = 1;
            if (m.sub >= 0) {
                r.parts[i++] = A(static_cast<uint8_t>(m.sub));
            }
            if (m.sup >= 0) {
                r.parts[i++] = A(static_cast<uint8_t>(m.sup));
            }
            return BuildAction(result, rhs, r);
        }
        case 269: case 270: case 271: {
            fresh f;
            ceq* fence = f.Add(ctempl_left_right::Create(3, 4));
            ceq* rel = f.Add(ctempl_buildrel::Create());
            f.Keep();
            ceq::MergeBoxInto(rel->firstChild, rhs[1].node);
            ceq::MergeBoxInto(rel->firstChild->next, rhs[2].node);
            ceq::SetChildren(fence->firstChild, rel);
            ApplyEnvNode(rel);
            ApplyEnvNode(fence);
            result->node = fence;
            return 1;
        }
        case 272: case 274: {
            fresh f;
            ceq* t = Build({11, {A(1), V(0)}}, rhs, f);
            SetRadicalForm(t, rule == 274 ? 1 : 0);
            result->node = t;
            return 1;
        }
        case 273: case 275: {
            fresh f;
            ceq* t = NewTemplate(f, 12);
            ceq* radicand = PrepBox(f, rhs[3].node);
            ceq* index = NewBox(f);
            ceq* sign = f.Add(tmpl::MakeStretchy(0));
            f.Keep();
            FillBox(radicand, rhs[3].node);
            ceq* indexList = yy_resolve_infix(rhs[1].node);
            if (indexList != nullptr && ceq::IsAnyBox(indexList) && indexList->next == nullptr) {
                ceq::Delete(index);
                index = indexList;
            } else {
                FillBox(index, indexList);
            }
            SetSlots(t, {radicand, index, sign});
            SetRadicalForm(t, rule == 275 ? 1 : 0);
            ApplyEnvNode(t);
            result->node = t;
            return 1;
        }
        case 276: case 277: case 278:
            return FenceAction(rule, result, rhs);
        case 299: {
            ceq* arg = rhs[1].node;
            if (rhs[0].number == 1) {
                return PhantomAction(result, arg);
            }
            fresh f;
            if (arg == nullptr || IsEmptyBox(arg)) {
                ceq* box = arg != nullptr ? arg : NewBox(f);
                f.Keep();
                result->node = box;
                return 1;
            }
            ceq* box = PrepBox(f, arg);
            ceq* phantom = f.Add(celem_vphantom::Create(nullptr, 0));
            f.Keep();
            FillBox(box, arg);
            auto* info = static_cast<cinfo_phantom*>(phantom->info);
            ceq::DeleteTree(info->content);
            info->content = box;
            box->parent = phantom;
            ApplyEnvNode(phantom);
            result->node = phantom;
            return 1;
        }
        case 300: case 301: case 302:
            return MatrixAction(rule, result, rhs);
        case 316: case 317: case 318: case 319:
            // Braces and an operator for TeX alone: what they hold or precede stands as it is.
            result->node = rhs[1].node;
            return 1;
        default:
            break;
    }
    if (rule >= 164 && rule <= 170) {
        // TeX's size words ("\\bigl" to "\\Biggl") set a delimiter of a fixed height, at their level.
        static constexpr std::string_view kSizeWords[7] = {"", "", "", "\\bigl", "\\Bigl", "\\biggl", "\\Biggl"};
        result->fence.word = kLeftFences[rule - 164];
        result->fence.sizing = 0;
        result->fence.level = kSizeWords[rule - 164].empty() ? 0 : MlFenceLevelOfTexSize(kSizeWords[rule - 164]);
        return 1;
    }
    if (rule == 312) {
        // A sizing mark names the sizing of the left word before it (0 to 9, kept as 1 to 10), or after a size
        // word the fence's height level (where it lies between two words' levels).
        const int32_t word = rhs[0].fence.word;
        const int32_t sizing = rhs[1].number;
        result->fence = rhs[0].fence;
        if ((word == TK_left || word == TK_bleft || word == TK_cleft) && sizing >= 0 && sizing <= 9) {
            result->fence.sizing = sizing + 1;
        } else if (rhs[0].fence.level > 0 && sizing > 0 && sizing <= kMlFenceMostLevel) {
            result->fence.level = sizing;
        }
        return 1;
    }
    if (rule == 313) {
        // A space-kind mark gives the space before it its own kind.
        result->node = rhs[0].node;
        if (ceq* space = rhs[0].node; space != nullptr && space->kind == ceq::kSpace && rhs[1].number >= 0 &&
                                      rhs[1].number < 40) {
            space->subtype = static_cast<uint32_t>(rhs[1].number);
        }
        return 1;
    }
    if (rule >= 171 && rule <= 177) {
        result->number = kRightFences[rule - 171];
        return 1;
    }
    if (rule >= 86 && rule <= 109) {
        const leaf_sign& s = kBigSigns[rule - 86];
        // A contour sign's token carries its decoration: the contour, or one of its arrows.
        const bool arrowed = rule >= 90 && rule <= 92 && (rhs[0].number == 2 || rhs[0].number == 3);
        ceq* sign = s.kind == 0   ? celem_largeop::Create(s.value, 1)
                    : s.kind == 1 ? celem_integral::Create(arrowed ? static_cast<uint32_t>(rhs[0].number) : s.value, s.count)
                                  : tmpl::MakeStretchy(s.value, s.count);
        if (sign == nullptr) {
            throw kQxErrOutOfMemory;
        }
        ApplyEnvNode(sign);
        result->node = sign;
        return 1;
    }
    if (rule >= 184 && rule <= 200) {
        return Infix(rule, result);
    }
    if (rule == 314) {
        // A stroke through its argument: the negation template with the stroke its word names; a harpoon over or
        // under it: the template the word names above the harpoon.
        recipe strike{static_cast<uint8_t>(rhs[0].stroke.templ), {A(1), V(static_cast<uint8_t>(rhs[0].stroke.kind))}};
        return BuildAction(result, rhs, strike);
    }
    if (rule == 311) {
        // The framed box, or the circle or the frame of some sides its word names.
        const int32_t named = rhs[0].number;
        const bool known = named == kTexCircleFrame ||
                           std::any_of(std::begin(kTexFrameWords), std::end(kTexFrameWords),
                                       [named](const tex_frame_word& w) { return w.style == named; });
        return BuildAction(result, rhs, *FindRecipe(rule), known ? static_cast<uint32_t>(named) : 0u);
    }
    if (rule >= 321 && rule <= 324) {
        // The centred long divisions: alignment 1 in the template's record.
        const int status = BuildAction(result, rhs, *FindRecipe(rule));
        SetRadicalForm(result->node, 1);
        return status;
    }
    if (const recipe* r = FindRecipe(rule)) {
        return BuildAction(result, rhs, *r);
    }
    return Leaf(rule, result, rhs);
}

// The productions whose value is passed on unchanged, and the closing tokens, keep the parser's pass-through.
bool HasAction(int rule) {
    if ((rule >= 39 && rule <= 46) || (rule >= 48 && rule <= 58) || rule == 180 || rule == 181 || rule == 303) {
        return false;
    }
    return rule != 5 && rule != 29 && rule != 31;
}

void Reset(yy_reset_reason reason) {
    yy_env_clear();
    g_phantomsRead = false;
    g_styleLimitsWaiting = 0;
    g_sizedFencesWaiting = 0;
    ColumnAlignments().clear();
    if (reason != yy_reset_reason::Accepted) {
        FreeList(g_result);
        g_result = nullptr;
    }
}

}  // namespace

void yy_install_tree_actions() {
    for (int rule = 1; rule <= kYyRuleCount; ++rule) {
        yy_set_rule_entry(rule, HasAction(rule) ? &Rule : nullptr);
    }
    yy_set_reset_entry(&Reset);
}

ceq* yy_take_parse_result() {
    ceq* result = g_result;
    g_result = nullptr;
    return result;
}

ceq* tex_import_tree() {
    yy_install_tree_actions();
    if (!tex_import()) {
        return nullptr;
    }
    return yy_take_parse_result();
}

bool tex_adopt_white(ceqn& equation, ceq* tree, uint32_t* added) {
    if (added != nullptr) {
        *added = 0;
    }
    if (tree == nullptr || !IsColorIdUsed(kYyPhantomColor, tree)) {
        return true;
    }
    // The white the LaTeX reader gives a phantom, by the name and channels it carries into a paste.
    color_unit_t white{};
    white.SetName("Color 128");
    white.rgb = 0xFFFFFF;
    white.model = color_unit_t::kModelRgb;
    white.flag = 1;
    white.channels[0] = white.channels[1] = white.channels[2] = 0xFFFF;
    white.tint = 1.0f;
    white.extra = 1;
    uint32_t id = 0;
    if (!equation.colors.FindMatch(&white, &id, ceqn_color_table::kMatchName | ceqn_color_table::kMatchRgb)) {
        id = ceqn_color_table::kFirstNewId;
        while (equation.colors.FindById(id, nullptr)) {
            ++id;
        }
        white.id = id;
        if (!equation.colors.Add(&white)) {
            return false;
        }
        if (added != nullptr) {
            *added = id;
        }
    }
    ceqn::RemapColorIds(tree, kYyPhantomColor, id);
    return true;
}
