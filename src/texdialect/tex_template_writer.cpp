// The TeX-dialect writers of the templates, one per template number: the dialect's control words for the
// structure and its slots in braces, in the order the dialect reader takes them back.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "foundation/function_names.h"
#include "convert/tree/ml_fence.h"
#include "model/ceq.h"
#include "model/ceqn_table.h"
#include "model/info.h"
#include "templates/template_common.h"
#include "texdialect/tex_writer.h"

namespace {

using writer_fn = void (*)(std::string& out, const ceq* t);

// Slot n of a template, counted from 1 as the writers name them; null past the last child.
const ceq* NthSlot(const ceq* t, int n) {
    const ceq* c = t->firstChild;
    for (int i = 1; c != nullptr && i < n; ++i) {
        c = c->next;
    }
    return c;
}

void Slot(std::string& out, const ceq* t, int n) { tex_write_slot(out, NthSlot(t, n)); }

// The stretchy number of child n; 0 when the child is no stretchy symbol.
uint32_t StretchyOf(const ceq* t, int n) {
    const ceq* c = NthSlot(t, n);
    return c != nullptr && c->kind == ceq::kStretchy ? c->subtype : 0;
}

// The radical or bar variant of the template's alignment record (a long division's alignment: 1 centred).
uint32_t RadicalForm(const ceq* t) {
    const cinfo_align* info = tmpl::AlignInfo(t);
    return info != nullptr ? info->align : 0;
}

uint32_t BarVariant(const ceq* t) {
    const cinfo_align* info = tmpl::AlignInfo(t);
    return info != nullptr ? info->mode : 0;
}

// D(n): a fence delimiter; "." for none.
void Delimiter(std::string& out, const ceq* t, int n) {
    switch (StretchyOf(t, n)) {
        case 3: out += '('; break;
        case 4: out += ')'; break;
        case 5: out += '['; break;
        case 6: out += ']'; break;
        case 7: out += "\\{"; break;
        case 8: out += "\\}"; break;
        case 9: out += '<'; break;
        case 10: out += '>'; break;
        case 11: out += "\\lfloor"; break;
        case 12: out += "\\rfloor"; break;
        case 13: out += "\\lceil"; break;
        case 14: out += "\\rceil"; break;
        case 22: out += '|'; break;
        case 24: case 57: out += "\\|"; break;
        // The arrows, which TeX's \left and \right grow as they grow the brackets.
        case 26: out += "\\uparrow"; break;
        case 27: out += "\\downarrow"; break;
        case 28: out += "\\updownarrow"; break;
        // The white square brackets: two of TeX's brackets, by words defined in front.
        case 33:
            out += "\\lbbracket";
            tex_note_form("the white square bracket", "two brackets (\\lbbracket, \\rbbracket)");
            break;
        case 34:
            out += "\\rbbracket";
            tex_note_form("the white square bracket", "two brackets (\\lbbracket, \\rbbracket)");
            break;
        case 63: case 64: case 65: case 66: out += kTexCorners[StretchyOf(t, n) - 63].word; break;
        default: out += '.'; break;
    }
}

// Before the left word of a fence with a corner for a side: the word that loads the corners' font for TeX.
void CornerFonts(std::string& out, const ceq* t, int first, int last) {
    for (int n = first; n <= last; ++n) {
        const uint32_t sign = StretchyOf(t, n);
        if (sign >= 63 && sign <= 66) {
            out += kTexCornerFontsWord;
            return;
        }
    }
}

// N(n): the TeX name of a large operator's symbol.
void OperatorName(std::string& out, const ceq* t, int n) {
    const ceq_info* info = ceq::GetInfo(NthSlot(t, n));
    if (info != nullptr && info->IsKindOf(cinfo_largeop::kClassName)) {
        out += ceqn_table::GetSymbol(static_cast<const cinfo_largeop*>(info)->symbol).name;
    }
}

// A(n): a long arrow, made an operator for plain TeX, which sets limits only on one ("\mathop%", a line end and
// the arrow in braces; the reader takes the arrow alone).
// "\\mathop" for plain TeX alone, which sets limits only on an operator: a TeX-only mark after it tells the reader
// to pass it over.
void TexOnlyOperator(std::string& out) {
    out += "\\mathop";
    tex_write_mark(out, tex_mark_kind::TexOnly);
}

void Arrow(std::string& out, const ceq* t, int n) {
    const char* arrow = nullptr;
    switch (StretchyOf(t, n)) {
        case 29: arrow = "\\longleftarrow"; break;
        case 30: arrow = "\\longrightarrow"; break;
        case 31: arrow = "\\longleftrightarrow"; break;
        default: return;
    }
    TexOnlyOperator(out);
    out += '{';
    out += arrow;
    out += '}';
}

void Accent(std::string& out, const ceq* t, int n) {
    const ceq* c = NthSlot(t, n);
    if (c != nullptr && c->kind == ceq::kAccent) {
        tex_write_accent(out, c);
    }
}

void Integral(std::string& out, const ceq* t, int n) { tex_write_template_integral(out, NthSlot(t, n)); }

// ---- Fences ----

// The words of a fence's sides by its sizing: "\\left" for the baseline-aligned balanced, semi-fixed and fixed
// heights, "\\bleft" for the baseline-aligned adjusted one, "\\cleft" for the centred ones.
uint32_t FenceWordKind(const ceq* t) {
    switch (BarVariant(t)) {
        case 1: return 1;
        case 2: case 4: return 2;
        default: return 0;
    }
}

// A fence of a fixed height above the text's (sizing 5 with a height level): TeX's size word nearest to it
// ("\\Big"), else null.
const char* FixedSizeWord(const ceq* t) {
    const cinfo_align* info = tmpl::AlignInfo(t);
    return info != nullptr && info->mode == 5 ? MlFenceTexSizeOfLevel(info->value) : nullptr;
}

// The left word, and a sizing its word does not read back as by its number in a comment after it ("\left%3" and a
// line end), where TeX sets nothing of it. A fence of a fixed height is TeX's size word nearest to it, which TeX sets
// at that size ("\Bigl"), with the height level in a comment after it where it lies between two words' levels.
std::string LeftWord(const ceq* t) {
    if (const char* size = FixedSizeWord(t)) {
        std::string word = std::string(size) + 'l';
        if (const int32_t level = tmpl::AlignInfo(t)->value; level != MlFenceLevelOfTexSize(size)) {
            tex_write_mark(word, tex_mark_kind::Sizing, std::to_string(level));
        }
        return word;
    }
    static const char* const kWords[] = {"\\left", "\\bleft", "\\cleft"};
    const uint32_t kind = FenceWordKind(t);
    std::string word = kWords[kind];
    const uint32_t variant = BarVariant(t);
    // Read as TeX (a copy without its signature, a LaTeX file), a bare "\\left" is the growing pair every reader of
    // LaTeX makes (the semi-fixed sizing): the balanced sizing is named too, so that the signed copy keeps it.
    const bool balanced = variant == 0 && tmpl::AlignInfo(t) != nullptr;
    if ((variant != kind || balanced) && variant <= 9) {
        tex_write_mark(word, tex_mark_kind::Sizing, std::string(1, static_cast<char>('0' + variant)));
    }
    return word;
}

std::string RightWord(const ceq* t) {
    if (const char* size = FixedSizeWord(t)) {
        return std::string(size) + 'r';
    }
    static const char* const kWords[] = {"\\right", "\\bright", "\\cright"};
    return kWords[FenceWordKind(t)];
}

void LeftRight(std::string& out, const ceq* t) {
    CornerFonts(out, t, 2, 3);
    out += LeftWord(t);
    Delimiter(out, t, 2);
    Slot(out, t, 1);
    out += RightWord(t);
    Delimiter(out, t, 3);
}

void LeftOnly(std::string& out, const ceq* t) {
    CornerFonts(out, t, 2, 2);
    out += LeftWord(t);
    Delimiter(out, t, 2);
    Slot(out, t, 1);
    out += RightWord(t);
    out += '.';
}

// A sized delimiter alone of the relation's class of its own, at one of TeX's sizes: TeX's relation of that size
// ("\\bigm|").
bool IsSizedRelation(const ceq* t) {
    const ceq* content = NthSlot(t, 1);
    const char* size = FixedSizeWord(t);
    return (t->flags & ceq::kFlagOwnSpacingClass) != 0 && t->spacingClass == 4 && size != nullptr &&
           tmpl::AlignInfo(t)->value == MlFenceLevelOfTexSize(size) && content != nullptr &&
           content->firstChild == nullptr;
}

void RightOnly(std::string& out, const ceq* t) {
    if (IsSizedRelation(t)) {
        out += FixedSizeWord(t);
        out += 'm';
        Delimiter(out, t, 2);
        return;
    }
    CornerFonts(out, t, 2, 2);
    out += LeftWord(t);
    out += '.';
    Slot(out, t, 1);
    out += RightWord(t);
    Delimiter(out, t, 2);
}

void Mid(std::string& out, const ceq* t) {
    static const char* const kParallel[] = {"\\parallel", "\\bparallel", "\\cparallel"};
    static const char* const kMid[] = {"\\mid", "\\bmid", "\\cmid"};
    const uint32_t bar = StretchyOf(t, 3);
    const uint32_t variant = FenceWordKind(t);
    out += '{';
    Slot(out, t, 1);
    out += (bar == 24 || bar == 57) ? kParallel[variant] : kMid[variant];
    Slot(out, t, 2);
    out += '}';
}

// ---- Fractions and roots ----

// "{" slot a, the word, slot b "}".
template <int A, int B>
void Infix(std::string& out, const ceq* t, const char* word) {
    out += '{';
    Slot(out, t, A);
    out += word;
    Slot(out, t, B);
    out += '}';
}

// A fraction at a script or script-script size has a bar as much thinner as the window draws it: TeX's rule at
// every size is the maths extension font's, which "\\above" and its thickness set otherwise.
void Fraction(std::string& out, const ceq* t) {
    const ceq* bar = NthSlot(t, 3);
    const std::string rule = bar != nullptr && bar->kind == ceq::kStretchy &&
                                     (bar->flags & ceq::kFlagOwnPointSize) != 0
                                 ? tex_rule_at_point_size(bar->own.pointSize)
                                 : std::string();
    Infix<2, 1>(out, t, rule.empty() ? "\\over" : ("\\above" + rule).c_str());
}
void ScriptFraction(std::string& out, const ceq* t) { Infix<2, 1>(out, t, "\\tover"); }
// Plain TeX has no diagonal fraction: the words defined in front set the fraction on a slash.
void NoteDiagonal() { tex_note_form("the diagonal fraction", "a fraction on a slash (\\diag)"); }
void Diagonal(std::string& out, const ceq* t) {
    Infix<1, 2>(out, t, "\\diag");
    NoteDiagonal();
}
void ScriptDiagonal(std::string& out, const ceq* t) {
    Infix<1, 2>(out, t, "\\tdiag");
    NoteDiagonal();
}
void SlashFraction(std::string& out, const ceq* t) { Infix<1, 2>(out, t, "\\slash"); }

// The closed root: plain TeX's root, by the word defined in front.
void NoteClosedRoot(const ceq* t) {
    if (RadicalForm(t) == 1) {
        tex_note_form("the closed root", "TeX's root (\\sqrt)");
    }
}

void SquareRoot(std::string& out, const ceq* t) {
    NoteClosedRoot(t);
    out += RadicalForm(t) == 1 ? "\\csqrt" : "\\sqrt";
    Slot(out, t, 1);
}

void RootOf(std::string& out, const ceq* t) {
    const bool closed = RadicalForm(t) == 1;
    NoteClosedRoot(t);
    if (tex_root_form == 0) {
        out += closed ? "\\croot" : "\\root";
        Slot(out, t, 2);
        out += "\\of";
        Slot(out, t, 1);
        return;
    }
    out += closed ? "\\csqrt" : "\\sqrt";
    const size_t at = out.size();
    Slot(out, t, 2);
    // A braced index goes in brackets; a pile (it starts with a CR) keeps its braces.
    if (at < out.size() && out[at] == '{') {
        out[at] = '[';
        if (out.back() == '}') {
            out.back() = ']';
        }
    }
    Slot(out, t, 1);
}

// ---- Words before slots ----

// The long divisions, built from a parenthesis and a bar by the words defined in front.
void Division(std::string& out, const ceq* t) {
    tex_note_form("the long division", "a parenthesis and a bar (\\division)");
    out += "\\division";
    Slot(out, t, 1);
}

// A long division with its quotient the window centres on the line (alignment 1) is the centred word.
void DivisionQuotient(std::string& out, const ceq* t) {
    if (RadicalForm(t) == 1) {
        tex_note_form("the long division", "a parenthesis and a bar (\\cdivision)");
        out += "\\cdivision";
        Slot(out, t, 1);
    } else {
        Division(out, t);
    }
    out += '^';
    Slot(out, t, 2);
}

void RDivision(std::string& out, const ceq* t) {
    tex_note_form("the long division", "a parenthesis and a bar (\\rdivision)");
    out += "\\rdivision";
    Slot(out, t, 1);
}

void RDivisionQuotient(std::string& out, const ceq* t) {
    if (RadicalForm(t) == 1) {
        tex_note_form("the long division", "a parenthesis and a bar (\\crdivision)");
        out += "\\crdivision";
        Slot(out, t, 1);
    } else {
        RDivision(out, t);
    }
    out += '_';
    Slot(out, t, 2);
}

void AngleDivision(std::string& out, const ceq* t) {
    tex_note_form("the angle division", "a slash and a bar (\\angledivision)");
    out += "\\angledivision";
    Slot(out, t, 1);
}

void OverBrace(std::string& out, const ceq* t) {
    out += "\\overbrace";
    Slot(out, t, 1);
    out += '^';
    Slot(out, t, 2);
}

void UnderBrace(std::string& out, const ceq* t) {
    out += "\\underbrace";
    Slot(out, t, 1);
    out += '_';
    Slot(out, t, 2);
}

// ---- Scripts ----

bool IsLetterByte(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The function names of the model that set their limits under and over them in display style.
constexpr size_t kLimitsNameCount = [] {
    size_t n = 0;
    for (const function_names::name_row& row : function_names::kRows) {
        n += row.limits_below ? 1 : 0;
    }
    return n;
}();
constexpr std::array<std::string_view, kLimitsNameCount> kLimitsNames = [] {
    std::array<std::string_view, kLimitsNameCount> names{};
    size_t n = 0;
    for (const function_names::name_row& row : function_names::kRows) {
        if (row.limits_below) {
            names[n++] = row.name;
        }
    }
    return names;
}();

// Whether the script template stands right after a function name that plain TeX sets with limits in display math
// ("\\lim", "\\max", "\\mathop{\\rm argmax}"...): the window sets the script beside the name, and so must TeX.
bool AfterLimitsName(const std::string& out, const ceq* t) {
    const ceq* before = t->previous;
    if (before == nullptr || before->kind != ceq::kChar || before->subtype != 0 || before->style != 1) {
        return false;
    }
    // The letters the text ends with ("}" after them for an operator word's form), and what stands before them.
    const std::string_view written(out);
    const bool closed = written.ends_with('}');
    const size_t end = written.size() - (closed ? 1 : 0);
    size_t start = end;
    constexpr size_t kLongestName = 16;
    while (start > 0 && end - start <= kLongestName && IsLetterByte(written[start - 1])) {
        --start;
    }
    const std::string_view name = written.substr(start, end - start);
    if (name.empty() || end - start > kLongestName) {
        return false;
    }
    const std::string_view lead = written.substr(0, start);
    if (closed) {
        if (!lead.ends_with(kTexOperatorOpen)) {
            return false;
        }
        const function_names::word_row* word = function_names::FindOperatorWord(name);
        return word != nullptr && word->limits_below;
    }
    if (!lead.ends_with('\\')) {
        return false;
    }
    return std::find(kLimitsNames.begin(), kLimitsNames.end(), name) != kLimitsNames.end();
}

// The script words and the first script slot, then "^" and the second script slot when there is one.
void Scripts(std::string& out, const ceq* t, const char* first, int firstSlot, int secondSlot) {
    if (AfterLimitsName(out, t)) {
        out += "\\nolimits";
    }
    out += first;
    Slot(out, t, firstSlot);
    if (secondSlot > 0) {
        out += '^';
        Slot(out, t, secondSlot);
    }
}

void SubSup(std::string& out, const ceq* t) { Scripts(out, t, "_", 1, 2); }
void Sub(std::string& out, const ceq* t) { Scripts(out, t, "_", 1, 0); }
void Sup(std::string& out, const ceq* t) { Scripts(out, t, "^", 1, 0); }
// Scripts before a base. Right after a group (a script of the item before, say) a blank keeps them apart from it:
// LaTeX readers take "x_{i}{}^{2}" for a second script of x.
void LeftScripts(std::string& out, const ceq* t, const char* first, int secondSlot) {
    if (!out.empty() && out.back() == '}') {
        out += ' ';
    }
    Scripts(out, t, first, 1, secondSlot);
}
void LeftSubSup(std::string& out, const ceq* t) { LeftScripts(out, t, "{}_", 2); }
void LeftSub(std::string& out, const ceq* t) { LeftScripts(out, t, "{}_", 0); }
void LeftSup(std::string& out, const ceq* t) { LeftScripts(out, t, "{}^", 0); }

// Plain TeX sets limits only on an operator: a "\mathop" for TeX alone makes the base one.
void UnderOver(std::string& out, const ceq* t) {
    TexOnlyOperator(out);
    Slot(out, t, 1);
    Scripts(out, t, "\\limits_", 2, 3);
}
void Under(std::string& out, const ceq* t) {
    TexOnlyOperator(out);
    Slot(out, t, 1);
    Scripts(out, t, "\\limits_", 2, 0);
}
void Over(std::string& out, const ceq* t) {
    TexOnlyOperator(out);
    Slot(out, t, 1);
    Scripts(out, t, "\\limits^", 2, 0);
}

void Op(std::string& out, const ceq* t, const char* scripts, int secondSlot) {
    out += "\\mathop";
    Slot(out, t, 1);
    Scripts(out, t, scripts, 2, secondSlot);
}
void OpSubSup(std::string& out, const ceq* t) { Op(out, t, "_", 3); }
void OpSub(std::string& out, const ceq* t) { Op(out, t, "_", 0); }
void OpSup(std::string& out, const ceq* t) { Op(out, t, "^", 0); }
void OpUnderOver(std::string& out, const ceq* t) { Op(out, t, "\\limits_", 3); }
void OpUnder(std::string& out, const ceq* t) { Op(out, t, "\\limits_", 0); }
void OpOver(std::string& out, const ceq* t) { Op(out, t, "\\limits^", 0); }

// ---- Integrals and big operators: the sign, its limits, then the operand (slot 1) ----

using sign_fn = void (*)(std::string& out, const ceq* t, int n);

// The sign of child `signChild`, the script words with slot 2 (and "^" with slot `secondSlot` when given; no
// scripts for a null word), then the operand.
void SignedOperand(std::string& out, const ceq* t, sign_fn sign, int signChild, const char* scripts, int secondSlot) {
    sign(out, t, signChild);
    if (scripts != nullptr) {
        Scripts(out, t, scripts, 2, secondSlot);
    }
    Slot(out, t, 1);
}

void IntBox(std::string& out, const ceq* t) { SignedOperand(out, t, Integral, 2, nullptr, 0); }
void IntSub(std::string& out, const ceq* t) { SignedOperand(out, t, Integral, 3, "_", 0); }
void IntSubSup(std::string& out, const ceq* t) { SignedOperand(out, t, Integral, 4, "_", 3); }
void IntUnder(std::string& out, const ceq* t) { SignedOperand(out, t, Integral, 3, "\\limits_", 0); }
void IntUnderOver(std::string& out, const ceq* t) { SignedOperand(out, t, Integral, 4, "\\limits_", 3); }
void OpBox(std::string& out, const ceq* t) { SignedOperand(out, t, OperatorName, 2, nullptr, 0); }
void OpSubBox(std::string& out, const ceq* t) { SignedOperand(out, t, OperatorName, 3, "\\nolimits_", 0); }
void OpSubSupBox(std::string& out, const ceq* t) { SignedOperand(out, t, OperatorName, 4, "\\nolimits_", 3); }
void OpUnderBox(std::string& out, const ceq* t) { SignedOperand(out, t, OperatorName, 3, "\\limits_", 0); }
void OpUnderOverBox(std::string& out, const ceq* t) { SignedOperand(out, t, OperatorName, 4, "\\limits_", 3); }

// ---- Arrows, over and under marks ----

void ArrowUnderOver(std::string& out, const ceq* t) {
    Arrow(out, t, 3);
    Scripts(out, t, "\\limits_", 1, 2);
}
void ArrowUnder(std::string& out, const ceq* t) {
    Arrow(out, t, 2);
    Scripts(out, t, "\\limits_", 1, 0);
}
void ArrowOver(std::string& out, const ceq* t) {
    Arrow(out, t, 2);
    Scripts(out, t, "\\limits^", 1, 0);
}

// The word of child 2's stretchy number from a list of (number, word) pairs, then slot 1.
struct marked_word {
    uint32_t stretchy;
    const char* word;
};

template <size_t N>
void MarkedSlot(std::string& out, const ceq* t, const marked_word (&words)[N]) {
    const uint32_t kind = StretchyOf(t, 2);
    for (const marked_word& w : words) {
        if (w.stretchy == kind) {
            out += w.word;
            break;
        }
    }
    Slot(out, t, 1);
}

// A harpoon over or under the slot, by the word defined in front; false for an arrow template of another sign.
bool Harpoon(std::string& out, const ceq* t) {
    const uint32_t kind = StretchyOf(t, 2);
    for (const tex_harpoon_word& h : kTexHarpoonWords) {
        if (h.templ == t->subtype && h.stretchy == kind) {
            out += h.word;
            Slot(out, t, 1);
            return true;
        }
    }
    return false;
}

void UnderArrow(std::string& out, const ceq* t) {
    static constexpr marked_word kWords[] = {
        {29, "\\underleftarrow"}, {30, "\\underrightarrow"}, {31, "\\underleftrightarrow"}};
    if (!Harpoon(out, t)) {
        MarkedSlot(out, t, kWords);
    }
}
void OverArrow(std::string& out, const ceq* t) {
    static constexpr marked_word kWords[] = {
        {29, "\\overleftarrow"}, {30, "\\overrightarrow"}, {31, "\\overleftrightarrow"}};
    if (!Harpoon(out, t)) {
        MarkedSlot(out, t, kWords);
    }
}
// The brackets and parens over and under their argument: plain TeX has none, the definitions in front build them.
void NoteBuiltMark(const ceq* t) {
    switch (StretchyOf(t, 2)) {
        case 17: tex_note_form("the over bracket", "a bracket of rules (\\overbracket)"); break;
        case 18: tex_note_form("the under bracket", "a bracket of rules (\\underbracket)"); break;
        case 19: tex_note_form("the over paren", "an arc of the brace's ends (\\overparen)"); break;
        case 20: tex_note_form("the under paren", "an arc of the brace's ends (\\underparen)"); break;
        default: break;
    }
}
void UnderMark(std::string& out, const ceq* t) {
    static constexpr marked_word kWords[] = {{16, "\\underbrace"}, {18, "\\underbracket"}, {20, "\\underparen"},
                                             {23, "\\underline"},  {25, "\\undereq"}};
    MarkedSlot(out, t, kWords);
    NoteBuiltMark(t);
}
void OverMark(std::string& out, const ceq* t) {
    // A stretched hat (a pasted \widehat) is the dialect's wide hat.
    static constexpr marked_word kWords[] = {{15, "\\overbrace"}, {17, "\\overbracket"}, {19, "\\overparen"},
                                             {23, "\\overline"},  {25, "\\overeq"},       {42, "\\widehat"},
                                             {41, "\\widetilde"}};
    MarkedSlot(out, t, kWords);
    NoteBuiltMark(t);
}

// ---- Matrix ----

// The alignment of a column: its own, else centred.
uint32_t ColumnAlign(const ceq* column) {
    const ceq_info* info = ceq::GetInfo(column);
    return info != nullptr && info->IsKindOf(cinfo_multibox::kClassName)
               ? static_cast<const cinfo_multibox*>(info)->first
               : 1;
}

// The letters of the columns for "\\alignedmatrix" (l flush left, c centred, r flush right), which a definition in
// front makes plain TeX's \\matrix with those columns; "" when every column is centred, as plain TeX's \\matrix sets
// them.
std::string ColumnLetters(const ceq* const* columns, uint32_t count) {
    std::string letters;
    bool centred = true;
    for (uint32_t c = 0; c < count; ++c) {
        const uint32_t align = ColumnAlign(columns[c]);
        centred = centred && align != 0 && align != 2;
        letters += align == 0 ? 'l' : align == 2 ? 'r' : 'c';
    }
    return centred ? std::string() : letters;
}

// The columns (matrix column nodes, left to right) and their cells, each count held to the grid of 32; the rows
// are as many as the longest column has cells, and a shorter column leaves its lower cells empty.
void Matrix(std::string& out, const ceq* t) {
    constexpr uint32_t kGrid = 32;
    const ceq* columns[kGrid] = {};
    uint32_t columnCount = 0;
    uint32_t rows = 0;
    for (const ceq* c = t->firstChild; c != nullptr && columnCount < kGrid; c = c->next) {
        if (c->kind != ceq::kRowBox) {
            continue;
        }
        columns[columnCount++] = c;
        uint32_t cells = 0;
        for (const ceq* cell = c->firstChild; cell != nullptr && cells < kGrid; cell = cell->next) {
            ++cells;
        }
        rows = std::max(rows, cells);
    }
    const ceq_info* info = ceq::GetInfo(t);
    const auto* record = info != nullptr && info->IsKindOf(cinfo_matrix::kClassName)
                             ? static_cast<const cinfo_matrix*>(info)
                             : nullptr;
    // Plain TeX's "\matrix" takes the group of rows right after it: the dialect's alignment words stand in a
    // comment between them ("\matrix%\eqleft\eqtop" and a line end).
    // The rules between the columns the window draws (none right of the last): "|" between the columns' letters of
    // "\\ruledmatrix", which a definition in front makes an alignment whose rows touch, each a strut high, so that
    // the rules run on from row to row; the alignment digits carry them to the dialect's reader. A rule that runs
    // down some of the rows only is "!" between the letters, and a flag for each row and such rule after a ":"
    // tells TeX in which rows it stands; the digits carry its first and last row ("|0.2.").
    struct column_rule {
        bool present = false;
        uint32_t first = 0;
        uint32_t last = 0;
        bool Partial(uint32_t rowCount) const { return first > 0 || last + 1 < rowCount; }
        bool In(uint32_t row) const { return present && row >= first && row <= last; }
    };
    bool ruled = false;
    bool partial = false;
    column_rule ruleRight[kGrid] = {};
    for (uint32_t c = 0; record != nullptr && rows > 0 && c + 1 < columnCount && c + 1 < record->columns; ++c) {
        uint32_t a = 0;
        uint32_t b = 0;
        ceq* node = nullptr;
        record->GetVLine(c, &a, &b, &node);
        // The window draws the rows from the smaller end to the greater, held to the grid, and nothing for a rule
        // that begins below it.
        const uint32_t first = std::min(a, b);
        if (node == nullptr || first >= rows) {
            continue;
        }
        ruleRight[c] = {true, first, std::min(std::max(a, b), rows - 1)};
        ruled = true;
        partial = partial || ruleRight[c].Partial(rows);
    }
    // The reader's digits hold a rule's rows where they fit in one of its words: else the rules run the whole
    // height, the nearest form.
    std::string own;
    bool differs = false;
    for (uint32_t c = 0; c < columnCount; ++c) {
        const uint32_t align = ColumnAlign(columns[c]);
        differs = differs || align != (record != nullptr ? record->columnAlign : 1);
        own += static_cast<char>('0' + std::min<uint32_t>(align, 9));
        if (ruleRight[c].present) {
            own += '|';  // a rule right of the column
            if (ruleRight[c].Partial(rows)) {
                own += std::to_string(ruleRight[c].first) + '.' + std::to_string(ruleRight[c].last) + '.';
            }
        }
    }
    constexpr size_t kMostDigits = 120;
    if (partial && own.size() > kMostDigits) {
        tex_note_form("rules between the columns of some rows of a large matrix", "rules the whole height");
        partial = false;
        own.clear();
        for (uint32_t c = 0; c < columnCount; ++c) {
            ruleRight[c].first = 0;
            ruleRight[c].last = rows - 1;
            own += static_cast<char>('0' + std::min<uint32_t>(ColumnAlign(columns[c]), 9));
            own += ruleRight[c].present ? "|" : "";
        }
    }
    const std::string letters = ColumnLetters(columns, columnCount);
    if (ruled) {
        std::string withRules;
        for (uint32_t c = 0; c < columnCount; ++c) {
            const uint32_t align = ColumnAlign(columns[c]);
            withRules += align == 0 ? 'l' : align == 2 ? 'r' : 'c';
            if (ruleRight[c].present) {
                withRules += ruleRight[c].Partial(rows) ? '!' : '|';
            }
        }
        if (partial) {
            // Row by row, a flag for each rule of some rows, left to right: 1 where it stands in the row.
            withRules += ':';
            for (uint32_t r = 0; r < rows; ++r) {
                for (uint32_t c = 0; c < columnCount; ++c) {
                    if (ruleRight[c].present && ruleRight[c].Partial(rows)) {
                        withRules += ruleRight[c].In(r) ? '1' : '0';
                    }
                }
            }
        }
        out += "\\ruledmatrix{";
        out += withRules;
        out += '}';
    } else if (letters.empty()) {
        out += "\\matrix";
    } else {
        // Columns set flush left or right, as the window sets them.
        out += "\\alignedmatrix{";
        out += letters;
        out += '}';
    }
    std::string words;
    if (record != nullptr) {
        if (record->columnAlign == 0) {
            words += "\\eqleft";
        } else if (record->columnAlign == 2) {
            words += "\\eqright";
        }
        if (record->rowAlign == 1) {
            words += "\\eqtop";
        } else if (record->rowAlign == 2) {
            words += "\\eqbottom";
        }
    }
    // Columns whose own alignment differs from the matrix's are named column by column.
    if (differs || ruled) {
        // The matrix's own alignment stays named outside the columns' ("\matrix%\eqcenter\eqalign210").
        if (record != nullptr && record->columnAlign != 0 && record->columnAlign != 2) {
            words += "\\eqcenter";
        }
        words += "\\eqalign";
        words += own;
    }
    if (!words.empty()) {
        tex_write_mark(out, tex_mark_kind::Words, words);
    }
    out += '{';
    out += kTexLineEnd;
    if (rows == 0) {
        out += '}';
        return;
    }
    // The next cell of each column, walked down row by row.
    const ceq* next[kGrid] = {};
    for (uint32_t c = 0; c < columnCount; ++c) {
        next[c] = columns[c]->firstChild;
    }
    // Rows stand bare between the row ends, as TeX's alignments take them (a row in braces would hide its "&"
    // from the alignment); the rows of one column keep their braces, which tell a cell's own lines from the rows.
    const bool braced = columnCount == 1;
    for (uint32_t r = 0; r < rows; ++r) {
        if (braced) {
            out += '{';
        }
        // The row's extra space below it: the greatest a cell of the row asks for (the window draws that).
        const ceq* spaced = nullptr;
        float spaceValue = 0.0f;
        for (uint32_t c = 0; c < columnCount; ++c) {
            if (c > 0) {
                out += '&';
            }
            const ceq* cell = next[c];
            if (cell == nullptr) {
                continue;
            }
            next[c] = cell->next;
            if (cell->kind == ceq::kBox) {
                tex_write_box(out, cell, false, false);
            } else if (cell->kind == ceq::kMultiBox) {
                tex_write_pile(out, cell, false, true);
            }
            if (const cinfo_box* info = cinfo_box::Of(cell->info); info != nullptr) {
                const float points = info->spaceAfter.Convert(cunit::kPoint, 12.0f);
                if (!tex_space_after_length(cell).empty() && (spaced == nullptr || points > spaceValue)) {
                    spaced = cell;
                    spaceValue = points;
                }
            }
        }
        if (braced) {
            out += '}';
        }
        out += "\\cr";
        out += kTexLineEnd;
        if (r + 1 >= rows) {
            continue;
        }
        // And the next row's space above it: the greatest a cell of that row asks for.
        const ceq* spacedBelow = nullptr;
        float aboveValue = 0.0f;
        for (uint32_t c = 0; c < columnCount; ++c) {
            const cinfo_box* info = next[c] != nullptr ? cinfo_box::Of(next[c]->info) : nullptr;
            if (info != nullptr && info->spaceBefore.value != 0.0f) {
                const float points = info->spaceBefore.Convert(cunit::kPoint, 12.0f);
                if (spacedBelow == nullptr || points > aboveValue) {
                    spacedBelow = next[c];
                    aboveValue = points;
                }
            }
        }
        const std::string space = tex_space_between(spaced, spacedBelow);
        if (!space.empty() && ruled && space.front() != '-') {
            // Between the touching rows of a ruled matrix, a row of that height whose cells hold nothing but the
            // rules that run on from the row above to the row below: the rules are not broken there.
            for (uint32_t c = 0; c < columnCount; ++c) {
                out += c > 0 ? "&\\omit" : "\\omit\\vrule height" + space + " width0pt";
                if (ruleRight[c].In(r) && ruleRight[c].In(r + 1)) {
                    out += "\\hfil\\hskip.5em\\vrule";
                }
            }
            out += "\\cr";
            out += kTexLineEnd;
        } else if (!space.empty()) {
            out += "\\noalign{\\vskip";
            out += space;
            out += '}';
            out += kTexLineEnd;
        }
        // A rule below the row (between it and the next: the window draws none below the last) across the
        // alignment, as TeX rules an alignment between its rows.
        if (record != nullptr && r + 1 < record->rows && record->GetHLineNode(r) != nullptr) {
            uint32_t a = 0;
            uint32_t b = 0;
            ceq* node = nullptr;
            record->GetHLine(r, &a, &b, &node);
            if (std::min(a, b) > 0 || std::max(a, b) + 1 < columnCount) {
                tex_note_form("a rule between two rows under some of the columns", "a rule across the matrix");
            }
            out += "\\noalign{\\hrule}";
            out += kTexLineEnd;
        }
    }
    out += '}';
}

// ---- The rest ----

void LeftAccent(std::string& out, const ceq* t) {
    Accent(out, t, 2);
    const size_t at = out.size();
    Slot(out, t, 1);
    // An accent over nothing ("\hat{}") reads as the accent's character alone: an empty group stands under it.
    if (std::string_view(out).substr(at) == "{}") {
        out.insert(at + 1, "{}");
    }
}
void RightAccent(std::string& out, const ceq* t) {
    Slot(out, t, 1);
    Accent(out, t, 2);
}
void Equation(std::string& out, const ceq* t) { Slot(out, t, 1); }

// Whether the template is the two parts of a binomial coefficient: alone in parentheses.
bool IsBinomial(const ceq* t) {
    const ceq* box = t->parent;
    const ceq* fence = box != nullptr ? box->parent : nullptr;
    return t->previous == nullptr && t->next == nullptr && box != nullptr && box->kind == ceq::kBox &&
           fence != nullptr && fence->kind == ceq::kTemplate && fence->subtype == 0 && fence->firstChild == box &&
           StretchyOf(fence, 2) == 3 && StretchyOf(fence, 3) == 4;
}

// The first slot stands over the second, both at the size round them, as the window draws them: TeX's fraction
// without a rule, "{" slot 1 "\atop" slot 2 "}" (\buildrel would set the upper part at the size of a script).
// A binomial's parts keep the word defined in front that sets them so, which the dialect's reader takes for
// \buildrel.
void Buildrel(std::string& out, const ceq* t) {
    if (IsBinomial(t)) {
        out += kTexBinomialPartsWord;
        Slot(out, t, 1);
        out += "\\over";
        Slot(out, t, 2);
        return;
    }
    out += '{';
    Slot(out, t, 1);
    out += "\\atop";
    Slot(out, t, 2);
    out += '}';
}

void Wide(std::string& out, const ceq* t) {
    static const int32_t hat = yy_lookup_symbol(mystring("\\widehat"));
    static const int32_t triangle = yy_lookup_symbol(mystring("\\widetriangle"));
    const ceq* symbol = NthSlot(t, 2);
    if (symbol != nullptr) {
        // A wide symbol node keeps its symbol row as its subtype.
        const auto row = static_cast<int64_t>(symbol->subtype);
        if (hat >= 0 && row == hat) {
            out += "\\widehat";
        } else if (triangle >= 0 && row == triangle) {
            out += "\\widetriangle";
            tex_note_form("the wide triangle", "a triangle over (\\widetriangle)");
        }
    }
    Slot(out, t, 1);
}

// Templates the dialect has no word for: a marker the reader passes over, and the content.
void Unsupported(std::string& out, const ceq* t) {
    out += "\\unsupported_template";
    Slot(out, t, 1);
    tex_note_form("a construct the dialect has no form for", "its content alone");
}

// A stroke through the content: the word of its kind, which a definition in front draws with signs and rules laid
// over the content; the slanted strokes do not grow with it.
void Negate(std::string& out, const ceq* t) {
    const uint32_t kind = StretchyOf(t, 2);
    for (const tex_strike_word& w : kTexStrikeWords) {
        if (w.stretchy == kind) {
            out += w.word;
            Slot(out, t, 1);
            tex_note_form("a stroke through", "signs and rules laid over (" + std::string(w.word) + ")");
            return;
        }
    }
    Unsupported(out, t);
}

// A framed box: plain TeX's frame of rules, by a word defined in front, which the dialect's reader takes back; the
// frames of some of its sides, the ellipse and the rectangle with round ends likewise, by their own words (the two
// outlines plain TeX has no curve for noted as the nearest form). A circle round the content: plain TeX's big circle
// laid over it, by a word defined in front; the rounded and shaped outlines get the frame of rules, each noted as
// the nearest form.
void Boxed(std::string& out, const ceq* t) {
    const ceq* frame = NthSlot(t, 2);
    const ceq_info* info = ceq::GetInfo(frame);
    const bool styled = frame != nullptr && frame->kind == ceq::kStretchy && info != nullptr &&
                        info->IsKindOf(cinfo_boxstyle::kClassName);
    const uint32_t style = styled ? static_cast<const cinfo_boxstyle*>(info)->style : 0;
    for (const tex_frame_word& w : kTexFrameWords) {
        if (style == static_cast<uint32_t>(w.style)) {
            out += w.word;
            Slot(out, t, 1);
            if (w.sides == 0) {
                tex_note_form(style == 8 ? "an ellipse" : "a rectangle with round ends",
                              std::string(style == 8 ? "parentheses round its content ("
                                                     : "parentheses round its content, rules over and under it (") +
                                  std::string(w.word) + ")");
            }
            return;
        }
    }
    if (style == static_cast<uint32_t>(kTexCircleFrame)) {
        out += kTexCircleWord;
        Slot(out, t, 1);
        tex_note_form("a circle", "the big circle laid over its content (\\circled)");
        return;
    }
    out += "\\boxed";
    Slot(out, t, 1);
    tex_note_form(style == 0 || style == 6 ? "a box" : "a frame of another outline", "a frame of rules (\\boxed)");
}

// By template number. The mirrored roots (61, 62) write as the roots.
constexpr writer_fn kWriters[64] = {
    LeftRight,    LeftOnly,       RightOnly,   OverBrace,        UnderBrace,    Mid,           Fraction,
    ScriptFraction, Diagonal,     ScriptDiagonal, SlashFraction, SquareRoot,    RootOf,        Division,
    DivisionQuotient, SubSup,     Sub,         Sup,              LeftSubSup,    LeftSub,       LeftSup,
    UnderOver,    Under,          Over,        OpSubSup,         OpSub,         OpSup,         OpUnderOver,
    OpUnder,      OpOver,         IntBox,      IntSub,           IntSubSup,     IntUnder,      IntUnderOver,
    OpBox,        OpSubBox,       OpSubSupBox, OpUnderBox,       OpUnderOverBox, ArrowUnderOver, ArrowUnder,
    ArrowOver,    UnderArrow,     OverArrow,   UnderMark,        OverMark,      Matrix,        LeftAccent,
    LeftAccent,   RightAccent,    Equation,    Buildrel,         Wide,          RDivision,     RDivisionQuotient,
    Negate,       Boxed,          Unsupported, Unsupported,      AngleDivision, SquareRoot,    RootOf,
    Unsupported,
};

}  // namespace

void tex_write_template(std::string& out, const ceq* node) {
    if (node != nullptr && node->kind == ceq::kTemplate && node->subtype < 64) {
        kWriters[node->subtype](out, node);
    }
}
