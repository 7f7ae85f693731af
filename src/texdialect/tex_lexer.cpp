#include "texdialect/tex_lexer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "convert/tree/ml_fence.h"
#include "editing/ceqn_editor.h"
#include "foundation/helpers.h"
#include "foundation/text_words.h"
#include "model/ceqn_table.h"
#include "texdialect/tex_reader.h"

mystring yy_input;
uint32_t yy_position = 0;
bool yy_started = false;
int32_t yy_last_token = 0;
int32_t yy_math_mode = TK_MATHCLOSE;
uint16_t yy_style_request = 0;

namespace {

// Whether the text read now is signed: its marks are read. Set by the lexer's reset from the text's ownership and
// cleared when the read ends, so that nothing of one text's ownership stays for another.
bool g_signedText = false;
// Whether the text read now is the dialect's own (signed, or holding a form only the dialect writes): it reads as
// the writer meant it, where another text reads as TeX sets it. Set and cleared with g_signedText.
bool g_ownText = false;

}  // namespace

bool yy_text_own() { return g_ownText; }

int16_t yy_compare_string(const yyfontdef_t* a, const yyfontdef_t* b) { return mystring::Compare(a->name, b->name); }
int16_t yyfontdef_compare(const yyfontdef_t* a, const yyfontdef_t* b) { return mystring::Compare(a->text, b->text); }
void yyfontdef_free(yyfontdef_t* def) { delete def; }

myrbtree<yyfontdef_t> yy_fontdefs(&yy_compare_string, &yyfontdef_free);

const yy_keyword yy_keywords[] = {
    {"\\Big", TK_Big}, {"\\Bigg", TK_457}, {"\\Biggl", TK_458}, {"\\Biggm", TK_460}, {"\\Biggr", TK_459},
    {"\\Bigl", TK_Bigl}, {"\\Bigm", TK_Bigm}, {"\\Bigr", TK_Bigr}, {"\\above", TK_above},
    {"\\abovewithdelims", TK_abovewithdelims}, {"\\acute", TK_acute},
    {"\\angledivision", TK_angledivision, true}, {"\\atop", TK_atop},
    {"\\atopwithdelims", TK_atopwithdelims}, {"\\bar", TK_bar}, {"\\bf", TK_bf}, {"\\big", TK_big},
    {"\\bigcap", TK_bigcap}, {"\\bigcup", TK_bigcup}, {"\\bigg", TK_bigg}, {"\\biggl", TK_biggl},
    {"\\biggm", TK_biggm}, {"\\biggr", TK_biggr}, {"\\bigl", TK_bigl}, {"\\bigm", TK_bigm},
    {"\\bigodot", TK_bigodot}, {"\\bigoplus", TK_bigoplus}, {"\\bigotimes", TK_bigotimes}, {"\\bigr", TK_bigr},
    {"\\bigsqcup", TK_bigsqcup}, {"\\biguplus", TK_biguplus}, {"\\bigvee", TK_bigvee}, {"\\bigwedge", TK_bigwedge},
    {"\\binom", TK_binom}, {"\\bleft", TK_bleft, true}, {"\\bmid", TK_bmid, true}, {"\\bordermatrix", TK_bordermatrix},
    {"\\bparallel", TK_bparallel, true}, {"\\bprime", TK_bprime, true}, {"\\brace", TK_brace}, {"\\brack", TK_brack},
    {"\\breve", TK_breve}, {"\\bright", TK_bright, true}, {"\\buildrel", TK_buildrel}, {"\\cases", TK_cases},
    {"\\cdivision", TK_cdivision, true},
    {"\\check", TK_check}, {"\\choose", TK_choose}, {"\\cleft", TK_cleft, true}, {"\\cmid", TK_cmid, true},
    {"\\coprod", TK_coprod}, {"\\cparallel", TK_cparallel, true}, {"\\cr", TK_cr, true},
    {"\\crdivision", TK_crdivision, true}, {"\\cright", TK_cright, true},
    {"\\croot", TK_croot, true}, {"\\csqrt", TK_csqrt, true}, {"\\dbinom", TK_dbinom}, {"\\dddot", TK_dddot},
    {"\\ddot", TK_ddot}, {"\\def", TK_def}, {"\\dfrac", TK_dfrac}, {"\\diag", TK_diag, true},
    {"\\displaylines", TK_displaylines}, {"\\displaystyle", TK_displaystyle}, {"\\division", TK_division, true},
    {"\\dot", TK_dot}, {"\\dover", TK_dover, true}, {"\\dvert", TK_dvert, true}, {"\\eqalign", TK_eqalign},
    {"\\eqalignno", TK_eqalignno}, {"\\eqbase", TK_eqbase, true}, {"\\eqbottom", TK_eqbottom, true},
    {"\\eqcenter", TK_eqcenter, true},
    {"\\eqleft", TK_eqleft, true}, {"\\eqright", TK_eqright, true}, {"\\eqtop", TK_eqtop, true},
    {"\\font", TK_font, true},
    {"\\frac", TK_frac}, {"\\fullstyle", TK_fullstyle, true}, {"\\gather", TK_gather, true}, {"\\gdef", TK_gdef},
    {"\\grave", TK_grave}, {"\\halign", TK_halign}, {"\\hat", TK_hat}, {"\\hfill", TK_hfill}, {"\\iiint", TK_iiint},
    {"\\iint", TK_iint}, {"\\int", TK_int}, {"\\it", TK_it}, {"\\langle", TK_langle},
    {"\\lbbracket", TK_lbbracket, true},
    {"\\lbrace", TK_lbrace}, {"\\lbracket", TK_lbracket}, {"\\lceil", TK_lceil}, {"\\left", TK_left},
    {"\\leqalignno", TK_leqalignno}, {"\\lfloor", TK_lfloor}, {"\\limits", TK_limits},
    {"\\longleftarrow", TK_longleftarrow}, {"\\longleftrightarrow", TK_longleftrightarrow},
    {"\\longrightarrow", TK_longrightarrow}, {"\\lopenbracket", TK_lopenbracket, true}, {"\\lparen", TK_lparen},
    {"\\mathbin", TK_mathbin}, {"\\mathclose", TK_mathclose}, {"\\mathop", TK_mathop}, {"\\mathopen", TK_mathopen},
    {"\\mathord", TK_mathord}, {"\\mathpunct", TK_mathpunct}, {"\\mathrel", TK_mathrel},
    {"\\mathstrut", TK_mathstrut}, {"\\mathstyle", TK_mathstyle, true}, {"\\matrix", TK_matrix, true},
    {"\\medspace", TK_medspace}, {"\\mid", TK_mid}, {"\\midbar", TK_midbar, true}, {"\\noalign", TK_noalign, true},
    {"\\nolimits", TK_nolimits}, {"\\not", TK_not}, {"\\of", TK_of, true}, {"\\oiiint", TK_oiiint},
    {"\\oiint", TK_oiint},
    {"\\oint", TK_oint}, {"\\operatorname", TK_operatorname},
    {"\\operatornamewithlimits", TK_operatornamewithlimits}, {"\\over", TK_over}, {"\\overbrace", TK_overbrace},
    {"\\overbracket", TK_overbracket}, {"\\overeq", TK_overeq, true}, {"\\overleftarrow", TK_overleftarrow},
    {"\\overleftrightarrow", TK_overleftrightarrow}, {"\\overline", TK_overline}, {"\\overparen", TK_overparen},
    {"\\overrightarrow", TK_overrightarrow}, {"\\overwithdelims", TK_overwithdelims}, {"\\parallel", TK_parallel},
    {"\\phantom", TK_vphantom}, {"\\pmatrix", TK_pmatrix}, {"\\prod", TK_prod}, {"\\qquad", TK_qquad},
    {"\\quad", TK_quad},
    {"\\rangle", TK_rangle}, {"\\rbbracket", TK_rbbracket, true}, {"\\rbrace", TK_rbrace}, {"\\rbracket", TK_rbracket},
    {"\\rceil", TK_rceil}, {"\\rdivision", TK_rdivision, true}, {"\\rfloor", TK_rfloor}, {"\\right", TK_right},
    {"\\rm", TK_rm}, {"\\root", TK_root}, {"\\ropenbracket", TK_ropenbracket, true}, {"\\rparen", TK_rparen},
    {"\\sb", TK_sb}, {"\\scriptscriptstyle", TK_scriptscriptstyle}, {"\\scriptstyle", TK_scriptstyle},
    {"\\scriptsymbolstyle", TK_scriptsymbolstyle, true}, {"\\size", TK_size, true}, {"\\skew", TK_skew},
    {"\\slash", TK_slash},
    {"\\sp", TK_sp}, {"\\space", TK_space}, {"\\sqrt", TK_sqrt}, {"\\struct", TK_struct, true}, {"\\sum", TK_sum},
    {"\\symbolstyle", TK_symbolstyle, true}, {"\\tbinom", TK_tbinom}, {"\\tdiag", TK_tdiag, true}, {"\\text", TK_text},
    {"\\textstyle", TK_textstyle}, {"\\tfrac", TK_tfrac}, {"\\thickfrac", TK_thickfrac, true},
    {"\\thickspace", TK_thickspace}, {"\\thinspace", TK_thinspace}, {"\\tilde", TK_tilde}, {"\\tover", TK_tover, true},
    {"\\underbrace", TK_underbrace}, {"\\underbracket", TK_underbracket}, {"\\undereq", TK_undereq, true},
    {"\\underleftarrow", TK_underleftarrow}, {"\\underleftrightarrow", TK_underleftrightarrow},
    {"\\underline", TK_underline}, {"\\underparen", TK_underparen}, {"\\underrightarrow", TK_underrightarrow},
    {"\\vec", TK_vec}, {"\\vert", TK_vert}, {"\\vfill", TK_vfill}, {"\\vphantom", TK_vphantom},
    {"\\widehat", TK_widehat}, {"\\widetriangle", TK_widetriangle, true}, {"\\xiiint", TK_xiiint, true},
    {"\\xiint", TK_xiint, true},
    {"\\xint", TK_xint, true}, {"\\xoiiint", TK_xoiiint, true}, {"\\xoiint", TK_xoiint, true},
    {"\\xoint", TK_xoint, true},
};

namespace {

constexpr int32_t kKeywordCount = static_cast<int32_t>(sizeof(yy_keywords) / sizeof(yy_keywords[0]));
static_assert(kKeywordCount == 197, "the dialect has 197 keywords");

// ---- Indices ----

struct Indices {
    int32_t keywordIndex[256];                                 // first keyword row per second byte, -1 for none
    int32_t symbolIndex[256];                                  // first sorted symbol entry per second byte
    std::vector<std::pair<std::string_view, int32_t>> symbols;  // TeX names of the symbol rows, in byte order
    int32_t vertRow = -1;
    int32_t dvertRow = -1;
    // The rows of the arrows a fence may have for a side, and the fence sign (stretchy number) of each.
    int32_t arrowRows[3] = {-1, -1, -1};
};
constexpr std::pair<std::string_view, int32_t> kFenceArrows[3] = {
    {"\\uparrow", 26}, {"\\downarrow", 27}, {"\\updownarrow", 28}};

Indices g_indices;
std::once_flag g_indexOnce;
int g_indexBuilds = 0;

bool ByteLess(std::string_view a, std::string_view b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
}

void BuildIndices() {
    std::fill(std::begin(g_indices.keywordIndex), std::end(g_indices.keywordIndex), -1);
    for (int32_t i = kKeywordCount - 1; i >= 0; --i) {
        g_indices.keywordIndex[static_cast<unsigned char>(yy_keywords[i].name[1])] = i;
    }
    g_indices.symbols.clear();
    g_indices.symbols.reserve(ceqn_table::kSymbolCount);
    for (uint32_t row = 0; row < ceqn_table::kSymbolCount; ++row) {
        const char* name = ceqn_table::GetSymbol(row).name;
        if (name != nullptr && name[0] == '\\' && name[1] != '\0') {
            g_indices.symbols.emplace_back(name, static_cast<int32_t>(row));
        }
    }
    std::stable_sort(g_indices.symbols.begin(), g_indices.symbols.end(),
                     [](const auto& a, const auto& b) { return ByteLess(a.first, b.first); });
    std::fill(std::begin(g_indices.symbolIndex), std::end(g_indices.symbolIndex), -1);
    for (int32_t i = static_cast<int32_t>(g_indices.symbols.size()) - 1; i >= 0; --i) {
        g_indices.symbolIndex[static_cast<unsigned char>(g_indices.symbols[i].first[1])] = i;
    }
    for (const auto& [name, row] : g_indices.symbols) {
        if (name == "\\vert") {
            g_indices.vertRow = row;
        } else if (name == "\\Vert") {
            g_indices.dvertRow = row;
        }
        for (size_t a = 0; a < std::size(kFenceArrows); ++a) {
            if (name == kFenceArrows[a].first) {
                g_indices.arrowRows[a] = row;
            }
        }
    }
    ++g_indexBuilds;
}

void EnsureIndices() { std::call_once(g_indexOnce, &BuildIndices); }

// Binary search for `key` among the rows lo .. hi - 1, whose names (nameAt) are in byte order; -1 when absent.
template <typename NameAt>
int32_t FindByName(int32_t lo, int32_t hi, std::string_view key, NameAt nameAt) {
    while (lo < hi) {
        const int32_t mid = lo + (hi - lo) / 2;
        const std::string_view name = nameAt(mid);
        if (name == key) {
            return mid;
        }
        if (ByteLess(name, key)) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    return -1;
}

}  // namespace

std::string_view tex_text_form_of(uint32_t point) {
    // By the character's byte in code page 1252: the writer asks for every such character it writes.
    static const auto kByByte = [] {
        std::array<std::string_view, 256> forms{};
        for (const tex_text_form& f : kTexTextForms) {
            std::string_view& form = forms[UnicodeToCp1252(f.point) & 0xFF];
            if (form.empty()) {
                form = f.form;
            }
        }
        return forms;
    }();
    const uint32_t byte = UnicodeToCp1252(point);
    return byte < 0x100 && Cp1252ToUnicode(byte) == point ? kByByte[byte] : std::string_view();
}

uint32_t tex_text_form_point(std::string_view form) {
    for (const tex_text_form& f : kTexTextForms) {
        if (f.form == form) {
            return f.point;
        }
    }
    return 0;
}

int32_t yy_keyword_count() { return kKeywordCount; }
int32_t yy_symbol_count() { return static_cast<int32_t>(ceqn_table::kSymbolCount); }

void yy_build_keyword_index() { EnsureIndices(); }
void yy_build_symbol_index() { EnsureIndices(); }
void yy_startup_hook(ceqn_editor&) { EnsureIndices(); }
int yy_index_builds() { return g_indexBuilds; }

int32_t yy_lookup_keyword(const mystring& word) {
    EnsureIndices();
    if (word.GetLength() < 2) {
        return -1;
    }
    const std::string_view w(word.c_str(), word.GetLength());
    int32_t lo = g_indices.keywordIndex[static_cast<unsigned char>(w[1])];
    if (lo < 0) {
        return -1;
    }
    int32_t hi = lo;
    while (hi < kKeywordCount && yy_keywords[hi].name[1] == w[1]) {
        ++hi;
    }
    return FindByName(lo, hi, w, [](int32_t row) { return std::string_view(yy_keywords[row].name); });
}

int32_t yy_lookup_symbol(const mystring& word) {
    EnsureIndices();
    if (word.GetLength() < 2) {
        return -1;
    }
    const std::string_view w(word.c_str(), word.GetLength());
    const int32_t first = g_indices.symbolIndex[static_cast<unsigned char>(w[1])];
    if (first < 0) {
        return -1;
    }
    const auto begin = g_indices.symbols.begin() + first;
    auto end = begin;
    while (end != g_indices.symbols.end() && end->first[1] == w[1]) {
        ++end;
    }
    const auto it = std::lower_bound(begin, end, w, [](const auto& entry, std::string_view key) {
        return ByteLess(entry.first, key);
    });
    return (it != end && it->first == w) ? it->second : -1;
}

namespace {

// Names of the symbol table whose glyph TeX sets by another name: the table's "\\phi" is the open phi (U+03C6), the
// glyph of TeX's "\\varphi", and its "\\varphi" the stroked phi (U+03D5), the glyph of TeX's "\\phi". Each pair
// is a table name and TeX's name for that row's glyph.
constexpr std::pair<std::string_view, std::string_view> kTexGlyphNames[] = {
    {"\\phi", "\\varphi"},
    {"\\varphi", "\\phi"},
};

// TeX's names whose glyph the table holds in two rows, each with the row the window's own input gives it (the
// symbol palettes insert the not-an-element sign of "\\ninrslash" and the arrow of "\\rightarrow"), which the
// LaTeX reader reads them as too. The other row of the glyph is written marked with its own name.
constexpr std::pair<std::string_view, std::string_view> kTexSharedNames[] = {
    {"\\notin", "\\ninrslash"},
    {"\\to", "\\rightarrow"},
};

}  // namespace

std::string_view tex_glyph_name(std::string_view name) {
    for (const auto& [own, tex] : kTexGlyphNames) {
        if (own == name) {
            return tex;
        }
    }
    return {};
}

int32_t yy_lookup_tex_symbol(const mystring& word) {
    const std::string_view w(std::as_const(word).c_str(), word.GetLength());
    for (const auto& [own, tex] : kTexGlyphNames) {
        if (tex == w) {
            mystring row;
            row.Assign(own.data(), static_cast<uint32_t>(own.size()));
            return yy_lookup_symbol(row);
        }
    }
    for (const auto& [tex, own] : kTexSharedNames) {
        if (tex == w) {
            mystring row;
            row.Assign(own.data(), static_cast<uint32_t>(own.size()));
            return yy_lookup_symbol(row);
        }
    }
    return yy_lookup_symbol(word);
}

size_t tex_group_end(std::string_view text, size_t from) {
    if (from >= text.size() || text[from] != '{') {
        return std::string_view::npos;
    }
    size_t depth = 0;
    for (size_t i = from; i < text.size(); ++i) {
        if (text[i] == '\\') {
            ++i;
        } else if (text[i] == '{') {
            ++depth;
        } else if (text[i] == '}' && --depth == 0) {
            return i + 1;
        }
    }
    return std::string_view::npos;
}

int32_t yy_lookup_function(std::string_view name) {
    if (name.empty()) {
        return -1;
    }
    // The model's names are in byte order.
    return FindByName(0, static_cast<int32_t>(ceqn_table::kFunctionCount), name, [](int32_t i) {
        const ceqn_function* f = ceqn_table::GetFunction(static_cast<uint32_t>(i));
        return std::string_view(f->name.c_str(), f->name.GetLength());
    });
}

namespace {

// A `\font` name or text as the reader keeps it: at most 127 bytes.
mystring CutToValue(const mystring& s) {
    mystring out;
    if (s.GetLength() > kYyTextMax) {
        out.Assign(s.c_str(), kYyTextMax);
    } else {
        out = s;
    }
    return out;
}

}  // namespace

bool yy_lookup_fontdef(const mystring& name, mystring& text) {
    if (name.IsEmpty()) {
        return false;
    }
    yyfontdef_t probe;
    probe.name = CutToValue(name);
    yyfontdef_t* found = nullptr;
    if (!yy_fontdefs.Find(&probe, &found) || found == nullptr) {
        return false;
    }
    text = found->text;
    return true;
}

// ---- Scanning helpers ----

namespace {

inline bool IsBlank(unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\0'; }
inline bool IsAsciiLetterByte(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
inline bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// The byte at p; only called for p below the length.
inline unsigned char ByteAt(const mystring& text, uint32_t p) { return static_cast<unsigned char>(text.GetAt(p)); }

inline bool IsLineEnd(unsigned char c) { return c == '\r' || c == '\n'; }

// The argument of a words mark, from q up to the line end: every word must be one of the dialect's keywords,
// symbols or font names (digits and points may follow it, a font definition its quoted face). Any other words
// mark is no mark: it stays a comment.
bool WordsMarkValid(const mystring& text, uint32_t q) {
    const uint32_t n = text.GetLength();
    const auto readWord = [&](mystring& word) {
        word.Assign("\\");
        ++q;
        while (q < n && IsAsciiLetterByte(ByteAt(text, q))) {
            word.AppendChar(static_cast<char>(ByteAt(text, q)));
            ++q;
        }
        return word.GetLength() > 1;
    };
    bool any = false;
    while (q < n && !IsLineEnd(ByteAt(text, q))) {
        const unsigned char c = ByteAt(text, q);
        if (c == ' ' || c == '\t') {
            ++q;
            continue;
        }
        mystring word;
        if (c != '\\' || !readWord(word)) {
            return false;
        }
        any = true;
        if (word == "\\font") {
            mystring name;
            if (q >= n || ByteAt(text, q) != '\\' || !readWord(name) || q + 1 >= n || ByteAt(text, q) != '=' ||
                ByteAt(text, q + 1) != '"') {
                return false;
            }
            q += 2;
            while (q < n && ByteAt(text, q) != '"' && !IsLineEnd(ByteAt(text, q))) {
                ++q;
            }
            if (q >= n || ByteAt(text, q) != '"') {
                return false;
            }
            ++q;
            continue;
        }
        mystring bare;
        bare.Assign(std::as_const(word).c_str() + 1, word.GetLength() - 1);
        mystring definition;
        if (yy_lookup_keyword(word) < 0 && yy_lookup_symbol(word) < 0 && !yy_lookup_fontdef(bare, definition)) {
            return false;
        }
        // A word's number; the alignment digits of a ruled matrix have a "|" after a column's digit.
        while (q < n && (IsDigit(ByteAt(text, q)) || ByteAt(text, q) == '.' ||
                         (ByteAt(text, q) == '|' && word == "\\eqalign" && IsDigit(ByteAt(text, q - 1))))) {
            ++q;
        }
    }
    return any;
}

}  // namespace

namespace {

// A comment runs from its "%" up to, not including, the next line end (or the end of the text).
size_t CommentLength(std::string_view text, size_t p) {
    size_t q = p;
    while (q < text.size() && !IsLineEnd(static_cast<unsigned char>(text[q]))) {
        ++q;
    }
    return q - p;
}

bool IsSignedText(std::string_view text) {
    size_t at = text.find('$');
    if (at == std::string_view::npos) {
        return false;
    }
    at += text.compare(at, 2, "$$") == 0 ? 2 : 1;
    if (text.compare(at, kTexSignature.size(), kTexSignature) != 0) {
        return false;
    }
    at += kTexSignature.size();
    return at < text.size() && IsLineEnd(static_cast<unsigned char>(text[at]));
}

// The inside of the group the text starts with ("" when it starts with none or the group does not close).
std::string_view GroupInside(std::string_view text) {
    const size_t end = tex_group_end(text, 0);
    return end == std::string_view::npos ? std::string_view() : text.substr(1, end - 2);
}

// The marker the writer puts before the content of a construct the dialect has no word for ("\\unsupported" and
// "_template").
constexpr std::string_view kUnsupportedWord = "unsupported";

// Whether the control word or symbol at `at` (its backslash; its letters end at `end`) is one of the dialect's own
// forms.
bool IsOwnForm(std::string_view text, size_t at, size_t end) {
    const std::string_view word = text.substr(at + 1, end - at - 1);
    if (word.empty()) {
        return end < text.size() && (text[end] == '0' || text[end] == '1');  // the dialect's own spaces
    }
    const std::string_view from = text.substr(at);
    const std::string_view after = text.substr(end);
    // An accent by its glyph's code and the framed box with its definition before it (as earlier copies wrote it),
    // which the LaTeX readers do not take.
    // The hyphen by its glyph's code as well.
    if (from.starts_with("\\mathaccent\"") || from.starts_with(kTexHyphenForm.substr(0, kTexHyphenForm.size() - 1)) ||
        from.starts_with(kBoxedDefinitionBefore) || from.starts_with(kTextDefinitionBefore) ||
        from.starts_with(kRuledMatrixDefinitionBefore)) {
        return true;
    }
    if ((word == "int" || word == "oint") && after.starts_with(kJoinedIntegral)) {
        return true;  // integral signs joined into one
    }
    if (word == "mathop" && (from.starts_with(kClockwiseArrow) || from.starts_with(kAnticlockwiseArrow))) {
        return true;  // the arrow of a contour sign
    }
    if (word == "def") {
        for (const tex_definition& d : kTexDefinitions) {
            if (from.starts_with(d.definition)) {
                return true;  // the definition of one of the dialect's words for plain TeX
            }
        }
    }
    if (word == "hbox" && tex_text_form_point(GroupInside(after)) != 0) {
        return true;  // a character of code page 1252 as the text plain TeX prints it from ("\\hbox{\\'e}")
    }
    if (word == "rm" || word == "bf" || word == "it") {
        // A style word before a symbol's name ("{\rm \alpha}"): the dialect styles the symbol, LaTeX not.
        const size_t next = after.find_first_not_of(' ');
        if (next != std::string_view::npos && next + 1 < after.size() && after[next] == '\\' &&
            IsAsciiLetterByte(static_cast<unsigned char>(after[next + 1]))) {
            return true;
        }
    }
    if (word == kUnsupportedWord) {
        return true;
    }
    mystring backslashed("\\");
    backslashed.Append(word.data(), static_cast<uint32_t>(word.size()));
    const int32_t row = yy_lookup_keyword(backslashed);
    return row >= 0 && yy_keywords[row].own;
}

}  // namespace

tex_ownership tex_text_ownership(std::string_view text) {
    tex_ownership owner;
    owner.signedText = IsSignedText(text);
    const size_t first = text.find_first_not_of(" \t\r\n");
    const size_t last = text.find_last_not_of(" \t\r\n");
    if (first == std::string_view::npos || last < first + 3 || text.compare(first, 2, "$$") != 0 ||
        text.compare(last - 1, 2, "$$") != 0) {
        return owner;
    }
    if (owner.signedText) {
        owner.dialect = true;
        return owner;
    }
    // In any other text a comment is a comment, as TeX reads it: the words in it do not count.
    for (size_t i = first; i < last; ++i) {
        const char c = text[i];
        if (c == '%') {
            i += CommentLength(text, i);
        } else if (c == '\\') {
            size_t end = i + 1;
            while (end < text.size() && IsAsciiLetterByte(static_cast<unsigned char>(text[end]))) {
                ++end;
            }
            if (IsOwnForm(text, i, end)) {
                owner.dialect = true;
                return owner;
            }
            // A control symbol's byte ("\\%") is neither a comment nor the start of a word.
            i = end > i + 1 ? end - 1 : i + 1;
        }
    }
    return owner;
}

uint32_t yy_comment_length(const mystring& text, uint32_t p) {
    return static_cast<uint32_t>(CommentLength(std::string_view(std::as_const(text).c_str(), text.GetLength()), p));
}

bool yy_read_mark(const mystring& text, uint32_t p, yy_mark& out) {
    const uint32_t n = text.GetLength();
    const std::string_view all(std::as_const(text).c_str(), n);
    if (p >= n || all.compare(p, kTexMarkStart.size(), kTexMarkStart) != 0) {
        return false;
    }
    const uint32_t start = p + static_cast<uint32_t>(kTexMarkStart.size());
    uint32_t q = start;
    while (q < n && IsAsciiLetterByte(ByteAt(text, q))) {
        ++q;
    }
    const std::string_view word = all.substr(start, q - start);
    const auto* found = std::find(std::begin(kTexMarkWords), std::end(kTexMarkWords), word);
    if (found == std::end(kTexMarkWords)) {
        return false;
    }
    const uint32_t end = q + yy_comment_length(text, q);
    if (end >= n) {
        return false;  // a mark ends with its line
    }
    out.kind = static_cast<tex_mark_kind>(found - std::begin(kTexMarkWords));
    if (q < end && ByteAt(text, q) != ' ') {
        return false;
    }
    out.argument = q < end ? all.substr(q + 1, end - q - 1) : std::string_view();
    out.end = end;
    const bool bare = out.kind == tex_mark_kind::TexOnly;
    return bare == out.argument.empty();
}

namespace {

bool IsHexDigit(unsigned char c) { return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }
uint32_t HexValue(unsigned char c) { return IsDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10; }

bool IsSpaceByte(unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

uint32_t SkipSpaces(const mystring& text, uint32_t q) {
    while (q < text.GetLength() && IsSpaceByte(ByteAt(text, q))) {
        ++q;
    }
    return q;
}

// TeX's words of the classes of maths.
constexpr std::string_view kClassWords[] = {"\\mathord", "\\mathop",   "\\mathbin",  "\\mathrel",
                                            "\\mathopen", "\\mathclose", "\\mathpunct"};

// One argument TeX takes, from q: a balanced group, a control word or symbol, or one byte; the position after
// it, or 0 when none stands there.
uint32_t SkipTexItem(const mystring& text, uint32_t q) {
    const uint32_t n = text.GetLength();
    if (q >= n) {
        return 0;
    }
    const unsigned char c = ByteAt(text, q);
    if (c == '{') {
        const size_t end = tex_group_end(std::string_view(text.c_str(), n), q);
        return end == std::string_view::npos ? 0 : static_cast<uint32_t>(end);
    }
    if (c == '\\') {
        if (q + 1 >= n) {
            return 0;
        }
        uint32_t r = q + 1;
        while (r < n && IsAsciiLetterByte(ByteAt(text, r))) {
            ++r;
        }
        return r == q + 1 ? q + 2 : r;
    }
    if (c == '}' || c == '$' || c == '%' || c == '&' || c == '^' || c == '_' || IsSpaceByte(c) || (c & 0x80) != 0) {
        return 0;
    }
    return q + 1;
}

}  // namespace

bool yy_read_marked_character(const mystring& text, uint32_t p, yy_marked_character& out) {
    yy_mark mark;
    if (!yy_read_mark(text, p, mark)) {
        return false;
    }
    out = yy_marked_character{};
    const std::string_view arg = mark.argument;
    // The argument as hex digits: false unless it is `least` to `most` of them.
    const auto hex = [&](size_t least, size_t most, uint32_t& code) {
        code = 0;
        if (arg.size() < least || arg.size() > most) {
            return false;
        }
        for (const char c : arg) {
            if (!IsHexDigit(static_cast<unsigned char>(c))) {
                return false;
            }
            code = code * 16 + HexValue(static_cast<unsigned char>(c));
        }
        return true;
    };
    uint32_t code = 0;
    switch (mark.kind) {
    case tex_mark_kind::DoubleByte:
        // Four hex digits, the lead byte from 0x80.
        if (!hex(4, 4, code) || code < 0x8000 || (code & 0xFF) == 0) {
            return false;
        }
        out.code = code;
        out.doubleByte = true;
        break;
    case tex_mark_kind::Code:
        // A code point beyond ASCII, or the tilde, which TeX reads as a tie, the backslash, which starts its words,
        // and the blank, which it passes over in maths.
        if (!hex(4, 6, code) || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) ||
            (code < 0xA0 && code != '~' && code != '\\' && code != ' ')) {
            return false;
        }
        out.code = code;
        break;
    case tex_mark_kind::Sign: {
        if (arg.size() < 2 || arg.size() > 64 || arg[0] != '\\') {
            return false;
        }
        const int32_t row = yy_lookup_symbol(mystring(std::string(arg).c_str()));
        if (row < 0) {
            return false;
        }
        out.row = row;
        break;
    }
    case tex_mark_kind::Alphabet: {
        const size_t blank = arg.find(' ');
        const auto* alphabet = std::find(std::begin(kTexAlphabetWords), std::end(kTexAlphabetWords),
                                         arg.substr(0, blank));
        // A letter, digit or sign of ASCII.
        if (alphabet == std::end(kTexAlphabetWords) || blank + 2 != arg.size() ||
            static_cast<unsigned char>(arg[blank + 1]) <= ' ' || static_cast<unsigned char>(arg[blank + 1]) >= 0x7F) {
            return false;
        }
        out.style = kTexFirstAlphabetStyle + static_cast<uint32_t>(alphabet - std::begin(kTexAlphabetWords));
        out.code = static_cast<unsigned char>(arg[blank + 1]);
        break;
    }
    default: return false;
    }
    const uint32_t n = text.GetLength();
    uint32_t q = mark.end;
    if (q >= n || (ByteAt(text, q) != '\r' && ByteAt(text, q) != '\n')) {
        return false;
    }
    q = SkipSpaces(text, q);
    for (const std::string_view word : kClassWords) {
        if (q + word.size() < n && std::string_view(std::as_const(text).c_str() + q, word.size()) == word &&
            !IsAsciiLetterByte(ByteAt(text, q + static_cast<uint32_t>(word.size())))) {
            q = SkipSpaces(text, q + static_cast<uint32_t>(word.size()));
            break;
        }
    }
    const uint32_t end = SkipTexItem(text, q);
    if (end == 0) {
        return false;
    }
    out.end = end;
    return true;
}

uint32_t yy_skip_blanks(const mystring& text, uint32_t p) {
    const uint32_t n = text.GetLength();
    uint32_t q = p;
    yy_mark mark;
    while (q < n) {
        const unsigned char c = ByteAt(text, q);
        if (c == '%') {
            // In a signed text, a mark is no comment to pass over.
            if (g_signedText && yy_read_mark(text, q, mark)) {
                break;
            }
            q += yy_comment_length(text, q);
        } else if (IsBlank(c)) {
            ++q;
        } else {
            break;
        }
    }
    return q > p ? q - p : 0;
}

uint32_t yy_alnum_length(const mystring& text, uint32_t p) {
    const uint32_t n = text.GetLength();
    uint32_t q = p;
    while (q < n && (IsAsciiLetterByte(ByteAt(text, q)) || IsDigit(ByteAt(text, q)))) {
        ++q;
    }
    return q > p ? q - p : 0;
}

int32_t yy_read_control_word(const mystring& text, uint32_t p, mystring& word) {
    word.Empty();
    const uint32_t n = text.GetLength();
    if (p >= n || ByteAt(text, p) != '\\') {
        return -1;
    }
    word.AppendChar('\\');
    if (p + 1 >= n) {
        return -1;
    }
    uint32_t q = p + 1;
    while (q < n && IsAsciiLetterByte(ByteAt(text, q))) {
        ++q;
    }
    if (q >= n && q > p + 1) {
        return -1;  // the text ends inside the letters
    }
    word.Append(text.c_str() + p + 1, q - p - 1);
    return static_cast<int32_t>(q - p);
}

uint32_t yy_read_delimited(const mystring& text, uint32_t p, char opening, char closing, mystring& out) {
    out.Empty();
    const uint32_t n = text.GetLength();
    if (p + 1 >= n || text.GetAt(p) != opening) {
        return 0;
    }
    int64_t depth = 0;
    uint32_t q = p + 1;
    while (q < n) {
        const char c = text.GetAt(q);
        if (c == closing && depth == 0) {
            return q - p + 1;
        }
        if (c == '\\' && q + 1 < n) {
            out.AppendChar(c);
            out.AppendChar(text.GetAt(q + 1));
            q += 2;
            continue;
        }
        if (c == '{') {
            ++depth;
        } else if (c == '}') {
            --depth;
        }
        out.AppendChar(c);
        ++q;
    }
    out.Empty();
    return 0;
}

int32_t yy_read_unit(const mystring& text, uint32_t& p) {
    static const struct {
        const char* name;
        int32_t code;
    } kUnits[] = {{"pt", 2}, {"mm", 4}, {"q", 3}, {"in", 5}, {"pc", 6}, {"pica", 6}};
    const uint32_t n = text.GetLength();
    for (const auto& unit : kUnits) {
        const uint32_t len = static_cast<uint32_t>(std::strlen(unit.name));
        if (p + len <= n && std::memcmp(text.c_str() + p, unit.name, len) == 0) {
            p += len;
            return unit.code;
        }
    }
    return 2;
}

float yy_read_number(const mystring& text, uint32_t& p) {
    const uint32_t n = text.GetLength();
    uint32_t q = p + yy_skip_blanks(text, p);
    std::string digits;
    if (q < n && ByteAt(text, q) == '-') {
        digits.push_back('-');
        ++q;
    } else if (q < n && ByteAt(text, q) == '+') {
        ++q;
    }
    const uint32_t start = q;
    if (q < n && IsDigit(ByteAt(text, q))) {
        while (q < n && (IsDigit(ByteAt(text, q)) || ByteAt(text, q) == '.')) {
            ++q;
        }
    } else if (q + 1 < n && ByteAt(text, q) == '.' && IsDigit(ByteAt(text, q + 1))) {
        ++q;
        while (q < n && IsDigit(ByteAt(text, q))) {
            ++q;
        }
    } else {
        p = q;
        return 0.0f;
    }
    digits.append(text.c_str() + start, q - start);
    p = q;
    yy_read_unit(text, p);
    double value = 0.0;
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Too many digits for a double: huge unless the text is a fraction of zeros.
        const size_t point = digits.find('.');
        const std::string whole = digits.substr(digits[0] == '-' ? 1 : 0, point);
        const bool huge = whole.find_first_not_of('0') != std::string::npos;
        value = huge ? (digits[0] == '-' ? -HUGE_VAL : HUGE_VAL) : 0.0;
    }
    if (value > static_cast<double>(FLT_MAX)) {
        return HUGE_VALF;
    }
    if (value < -static_cast<double>(FLT_MAX)) {
        return -HUGE_VALF;
    }
    return static_cast<float>(value);
}

bool yy_takes_one_char(int32_t token) {
    return token == TK_not || token == TK_midbar || token == TK_of || token == TK_sqrt ||
           (token >= TK_LEADSUB && token <= TK_sp) || (token >= TK_hat && token <= TK_breve) || token == TK_ring;
}

bool yy_is_big_operator(int32_t token) { return token >= TK_sum && token <= TK_biguplus; }

// ---- The token scanner ----

namespace {

// A step that dropped what it read: scan again.
constexpr int kDropped = -1000;
// The delimiter rule found nothing: go on with the byte rules.
constexpr int kNoDelimiter = -1001;

// The rest of a text, double-byte text or unknown name longer than a value holds, handed out in further tokens of
// the same kind.
std::string g_pending;
int g_pendingToken = 0;

bool IsLeftType(int32_t token) { return token >= TK_left && token <= TK_cright; }

bool IsDelimiterTaking(int32_t token) {
    return IsLeftType(token) || token == TK_bigl || token == TK_bigr || token == TK_Bigl || token == TK_Bigr ||
           token == TK_biggl || token == TK_biggr || token == TK_458 || token == TK_459;
}

// The delimiters still due after a `\...withdelims` token (it takes two), and whether the number of
// `\abovewithdelims` follows them.
int32_t g_delimitersDue = 0;
// Where the token read last starts.
uint32_t g_tokenStart = 0;
// The ends of the openings of the groups and math segments open, and the inside of the one closed last (from the
// end of its opening to the start of its closing).
std::vector<uint32_t> g_opens;
bool g_closed = false;
uint32_t g_closedFrom = 0;
uint32_t g_closedTo = 0;
bool g_numberDue = false;
// The braces for plain TeX alone (each followed by a TeX-only mark) open now: a closing brace so marked is the
// closing of one of them, any other closing brace an ordinary one.
uint32_t g_texOnlyGroups = 0;
// A TeX-only "\\mathop" was read last: an arrow in braces right after it is the arrow alone.
bool g_operatorArrowDue = false;
// Where the alignment mark after the "\\eqalign" read last stands (kNoMarkDue when none is due).
constexpr uint32_t kNoMarkDue = UINT32_MAX;
uint32_t g_alignMarkAt = kNoMarkDue;

// The first control word of the text the dialect does not know, with its position ("" when none).
std::string g_unknownWord;
uint32_t g_unknownAt = 0;

bool IsWithDelims(int32_t token) {
    return token == TK_atopwithdelims || token == TK_overwithdelims || token == TK_abovewithdelims;
}

bool IsSpacingKeyword(int32_t token) {
    return token == TK_thinspace || token == TK_medspace || token == TK_thickspace || token == TK_space ||
           token == TK_quad || token == TK_qquad;
}

// The groups open since the brace that opened the argument of a `\text` (0 outside any): plain text, whose runs of
// characters keep their word spaces.
uint32_t g_textDepth = 0;

// The tokens of a fence's delimiters, whose number is 0 unless it names an arrow (see ControlWord).
bool IsDelimiterToken(int token) {
    switch (token) {
        case TK_lparen: case TK_rparen: case TK_lbracket: case TK_rbracket: case TK_lbbracket: case TK_rbbracket:
        case TK_lbrace: case TK_rbrace: case TK_langle: case TK_rangle: case TK_vert: case TK_dvert:
        case TK_lfloor: case TK_rfloor: case TK_lceil: case TK_rceil: case TK_lopenbracket: case TK_ropenbracket:
            return true;
        default: return false;
    }
}

int Emit(int token) {
    if (IsDelimiterToken(token)) {
        yylval.number = 0;
    }
    const bool textArgument = yy_last_token == TK_text;
    yy_last_token = token;
    if (token == TK_LBRACE && (g_textDepth > 0 || textArgument)) {
        if (g_textDepth++ == 0) {
            yy_style_request |= kYyTextGroup;
        }
    } else if (token == TK_RBRACE && g_textDepth > 0) {
        --g_textDepth;
    } else if (token == TK_MATHOPEN || token == TK_MATHCLOSE) {
        g_textDepth = 0;
    }
    if (token == TK_LBRACE || token == TK_MATHOPEN) {
        g_opens.push_back(yy_position);
    } else if (token == TK_RBRACE || token == TK_MATHCLOSE) {
        g_closedFrom = g_opens.empty() ? 0 : g_opens.back();
        g_closedTo = g_tokenStart;
        g_closed = true;
        if (!g_opens.empty()) {
            g_opens.pop_back();
        }
    }
    return token;
}

int EmitChar(unsigned char c) {
    yylval.text[0] = static_cast<char>(c);
    yylval.text[1] = '\0';
    yylval.text[2] = '\0';
    return Emit(TK_CHAR);
}

// Hands out the next piece of a long run: at most 127 bytes.
int EmitPiece(const char* bytes, size_t size, int token) {
    const size_t take = std::min<size_t>(size, kYyTextMax);
    std::memcpy(yylval.text, bytes, take);
    yylval.text[take] = '\0';
    if (take < size) {
        g_pending.assign(bytes + take, size - take);
        g_pendingToken = token;
    } else {
        g_pending.clear();
        g_pendingToken = 0;
    }
    return Emit(token);
}

int EmitPending() {
    const std::string rest = std::move(g_pending);
    g_pending.clear();
    return EmitPiece(rest.data(), rest.size(), g_pendingToken);
}

uint32_t Length() { return yy_input.GetLength(); }
unsigned char At(uint32_t p) { return ByteAt(yy_input, p); }

// Whether a TeX-only mark stands at the position of a signed text; the position moves past it.
bool TexOnlyMarkHere() {
    yy_mark mark;
    if (!g_signedText || !yy_read_mark(yy_input, yy_position, mark) || mark.kind != tex_mark_kind::TexOnly) {
        return false;
    }
    yy_position = mark.end;
    return true;
}

void SkipBlanksHere() {
    if (yy_position < Length()) {
        yy_position += yy_skip_blanks(yy_input, yy_position);
    }
}

// "$" or "$$" at the position; consumed.
void ConsumeDollars() {
    yy_position += (yy_position + 1 < Length() && At(yy_position + 1) == '$') ? 2 : 1;
}

// Whether the blanks from q to end hold a word space of plain text: a blank before any comment (a comment takes its
// line end with it, as TeX reads it).
bool HoldsWordSpace(uint32_t q, uint32_t end) {
    for (; q < end && At(q) != '%'; ++q) {
        if (text_words::RoleOf(At(q)) == text_words::role::word_space) {
            return true;
        }
    }
    return false;
}

// In plain text: blanks stood between the token before (a brace or a character, not a control word, after which TeX
// passes blanks over) and the one being read.
bool g_wordSpaceBefore = false;

// A run of ordinary bytes, blanks and comments between them dropped, up to a stop byte, a high-bit byte or the end.
// In plain text (the argument of `\text`) the run is words of text: the blanks before it (after a brace or a
// character), between two of its bytes and after it are one blank byte each, a word space.
int Run(bool inMath) {
    const uint32_t n = Length();
    std::string run;
    uint32_t q = yy_position;
    const bool words = inMath && g_textDepth > 0;
    while (q < n) {
        const unsigned char c = At(q);
        if (c == '$' || c == '%') {
            break;
        }
        if (inMath && (c == '&' || c == '\'' || c == '\\' || c == '^' || c == '_' || c == '{' || c == '}' ||
                       (c == '~' && !words))) {
            break;
        }
        if (words && c == '~') {
            // A tie: a word space of its own, as TeX sets it and the LaTeX reader reads it.
            run.push_back(' ');
            ++q;
            continue;
        }
        if (words && text_words::RoleOf(c) != text_words::role::character) {
            // A blank TeX's reader does not pass over (a no-break space) is a word space of the text, a control
            // byte nothing.
            if (text_words::RoleOf(c) == text_words::role::word_space && (run.empty() || run.back() != ' ')) {
                run.push_back(' ');
            }
            ++q;
            continue;
        }
        if (words && run.empty() && g_wordSpaceBefore) {
            run.push_back(' ');
        }
        run.push_back(static_cast<char>(c));
        ++q;
        const uint32_t blanks = yy_skip_blanks(yy_input, q);
        if (words && blanks > 0 && q + blanks < n && HoldsWordSpace(q, q + blanks)) {
            run.push_back(' ');
        }
        q += blanks;
    }
    yy_position = q;
    if (run.empty()) {
        return kDropped;  // control bytes alone
    }
    if (run.size() == 1) {
        return EmitChar(static_cast<unsigned char>(run[0]));
    }
    return EmitPiece(run.data(), run.size(), TK_TEXT);
}

// Where the form TeX sets for the character marked last ends: the next token passes it over (0 when none is due).
uint32_t g_formEnd = 0;

// A mark that gives a character: its token, the form TeX sets for it due next. -1 where the mark gives no
// character the dialect knows: it is then a comment.
int MarkedCharacter() {
    yy_marked_character marked;
    if (!yy_read_marked_character(yy_input, yy_position, marked)) {
        return -1;
    }
    yy_mark mark;
    yy_read_mark(yy_input, yy_position, mark);
    yy_position = mark.end;
    g_formEnd = marked.end;
    // A mark leaves the token before it in force: the form after it takes its place.
    if (marked.row >= 0) {
        yylval.row = static_cast<uint32_t>(marked.row);
        return TK_SIGNMARK;
    }
    if (marked.doubleByte) {
        yylval.code = static_cast<uint16_t>(marked.code);
        return TK_DBMARK;
    }
    yylval.mark = yy_mark_char{marked.style, marked.code};
    return marked.style != 0 ? TK_ALPHABETMARK : TK_CODEMARK;
}

// The digits of an alignment mark: only digits, at most a value's text; "" for any other argument.
std::string_view AlignMarkDigits(const yy_mark& mark) {
    const std::string_view digits = mark.argument;
    const bool valid = digits.size() <= kYyTextMax &&
                       std::all_of(digits.begin(), digits.end(), [](char c) { return IsDigit(static_cast<unsigned char>(c)); });
    return valid ? digits : std::string_view();
}

// The mark at the position of a signed text: its token, or kDropped where it is passed over. A mark that stands
// where the writer puts none (an alignment or a TeX-only mark away from its word) is passed over as a comment.
int Mark() {
    yy_mark mark;
    if (!yy_read_mark(yy_input, yy_position, mark)) {
        yy_position += yy_comment_length(yy_input, yy_position);
        return kDropped;
    }
    switch (mark.kind) {
    case tex_mark_kind::Sign:
    case tex_mark_kind::Code:
    case tex_mark_kind::Alphabet:
    case tex_mark_kind::DoubleByte:
        if (const int token = MarkedCharacter(); token != -1) {
            return token;
        }
        break;
    case tex_mark_kind::Sizing:
    case tex_mark_kind::Space: {
        int32_t number = 0;
        const auto [ptr, ec] = std::from_chars(mark.argument.data(), mark.argument.data() + mark.argument.size(), number);
        // A sizing mark after a size word names a height level, up to the most a fence has.
        const int32_t most = mark.kind == tex_mark_kind::Sizing ? kMlFenceMostLevel + 1 : 40;
        if (ec == std::errc() && ptr == mark.argument.data() + mark.argument.size() && number >= 0 && number < most) {
            yylval.number = number;
            yy_position = mark.end;
            return mark.kind == tex_mark_kind::Sizing ? TK_SIZINGMARK : TK_SPACEMARK;
        }
        break;
    }
    case tex_mark_kind::Align:
        if (yy_position == g_alignMarkAt) {
            // The alignments of the "\\eqalign" right before.
            g_alignMarkAt = kNoMarkDue;
            const std::string_view digits = AlignMarkDigits(mark);
            std::memcpy(yylval.text, digits.data(), digits.size());
            yylval.text[digits.size()] = '\0';
            yy_position = mark.end;
            return TK_ALIGNMARK;
        }
        break;
    case tex_mark_kind::Words:
        if (WordsMarkValid(yy_input, static_cast<uint32_t>(mark.argument.data() - std::as_const(yy_input).c_str()))) {
            // The words are read on, up to the line end.
            yy_position = static_cast<uint32_t>(mark.argument.data() - std::as_const(yy_input).c_str());
            return kDropped;
        }
        break;
    default: break;
    }
    yy_position = mark.end;
    return kDropped;
}

// The position after "\\noalign{\\hrule}" (blanks allowed between its parts) when it stands at the reading position;
// 0 otherwise.
uint32_t RuleAfterBreak() {
    uint32_t at = yy_position;
    auto word = [&](std::string_view text) {
        while (at < Length() && (At(at) == ' ' || At(at) == '\t' || At(at) == '\r' || At(at) == '\n')) {
            ++at;
        }
        if (Length() - at < text.size()) {
            return false;
        }
        for (size_t i = 0; i < text.size(); ++i) {
            if (At(at + static_cast<uint32_t>(i)) != text[i]) {
                return false;
            }
        }
        at += static_cast<uint32_t>(text.size());
        return true;
    };
    // The closing brace right after "\\hrule" makes it a whole control word.
    return word("\\noalign") && word("{") && word("\\hrule") && word("}") ? at : 0;
}

// The position after "\\noalign{\\vskip" and a length "}" (blanks allowed between its parts) when it stands at the
// reading position, with the length in the window's units: TeX's points ("pt") and big points ("bp") as the
// window's points, millimetres, inches, and ems as a percentage of the size. 0 otherwise.
uint32_t SpaceAfterBreak(int32_t& unit, float& value) {
    uint32_t at = yy_position;
    const auto blanks = [&] {
        while (at < Length() && (At(at) == ' ' || At(at) == '\t' || At(at) == '\r' || At(at) == '\n')) {
            ++at;
        }
    };
    const auto word = [&](std::string_view text) {
        blanks();
        if (Length() - at < text.size() ||
            std::string_view(std::as_const(yy_input).c_str() + at, text.size()) != text) {
            return false;
        }
        at += static_cast<uint32_t>(text.size());
        return true;
    };
    // The row a ruled matrix has for that space in a signed text, which keeps its rules running on: its first
    // cell a rule of that height ("\\omit\\vrule height6pt width0pt"), its cells nothing but rules, up to its "\\cr".
    bool gapRow = false;
    if (!word("\\noalign") || !word("{") || !word("\\vskip")) {
        at = yy_position;
        if (!g_signedText || !word("\\omit") || !word("\\vrule") || !word("height")) {
            return 0;
        }
        gapRow = true;
    }
    blanks();
    const uint32_t start = at;
    while (at < Length() && (IsDigit(At(at)) || At(at) == '.' || (at == start && At(at) == '-'))) {
        ++at;
    }
    double number = 0.0;
    const char* first = std::as_const(yy_input).c_str() + start;
    if (at == start || std::from_chars(first, first + (at - start), number).ec != std::errc() ||
        !std::isfinite(number)) {
        return 0;
    }
    blanks();
    static constexpr struct {
        std::string_view name;
        int32_t unit;
        double factor;
    } kUnits[] = {{"pt", 2, 72.0 / 72.27}, {"bp", 2, 1.0}, {"mm", 4, 1.0}, {"in", 5, 1.0}, {"em", 1, 100.0}};
    for (const auto& u : kUnits) {
        const uint32_t from = at;
        if (word(u.name) && word(gapRow ? "width0pt" : "}")) {
            if (gapRow) {
                // The rest of the row: rules, fills and the cells' "&" alone.
                const std::string_view rest(std::as_const(yy_input).c_str() + at, Length() - at);
                const size_t end = rest.find("\\cr");
                if (end == std::string_view::npos ||
                    rest.substr(0, end).find_first_of("{}$#%") != std::string_view::npos) {
                    return 0;
                }
                at += static_cast<uint32_t>(end + 3);
            }
            // No line's space is longer than a hundred inches.
            unit = u.unit;
            value = static_cast<float>(std::clamp(number * u.factor, -7200.0, 7200.0));
            return at;
        }
        at = from;
    }
    return 0;
}

// A line break (two backslashes or `\cr`, already consumed): it closes the segment or group it ends.
int LineBreak() {
    SkipBlanksHere();
    // A rule between the rows of an alignment ("\\noalign{\\hrule}" after the break) marks the break: the row
    // before it is ruled below. Extra space there ("\\noalign{\\vskip6pt}") is the space after that row.
    yylval.lineBreak.rule = 0;
    yylval.lineBreak.unit = 2;
    yylval.lineBreak.space = 0.0f;
    for (int part = 0; part < 2; ++part) {
        if (const uint32_t end = RuleAfterBreak(); end != 0 && yylval.lineBreak.rule == 0) {
            yy_position = end;
            yylval.lineBreak.rule = 1;
            SkipBlanksHere();
        }
        int32_t unit = 2;
        float value = 0.0f;
        if (const uint32_t end = SpaceAfterBreak(unit, value); end != 0 && yylval.lineBreak.space == 0.0f) {
            yy_position = end;
            yylval.lineBreak.unit = unit;
            yylval.lineBreak.space = value;
            SkipBlanksHere();
        }
    }
    if (yy_position < Length() && At(yy_position) == '$') {
        ConsumeDollars();
        return Emit(TK_MATHCLOSE);
    }
    if (yy_position < Length() && At(yy_position) == '}') {
        ++yy_position;
        return Emit(TK_RBRACE);
    }
    return Emit(TK_cr);
}

// The decimal integer after `\above`, with its decimals ("0.28pt") and the letters and digits that follow it (a
// unit).
int AboveNumber() {
    const uint32_t n = Length();
    uint32_t q = yy_position;
    bool negative = false;
    if (q + 1 < n && (At(q) == '-' || At(q) == '+') && IsDigit(At(q + 1))) {
        negative = At(q) == '-';
        ++q;
    }
    if (q < n && IsDigit(At(q))) {
        int64_t value = 0;
        while (q < n && IsDigit(At(q))) {
            value = std::min<int64_t>(value * 10 + (At(q) - '0'), int64_t{1} << 32);
            ++q;
        }
        yylval.number = TruncToInt(static_cast<double>(negative ? -value : value));
        if (q + 1 < n && (At(q) == '.' || At(q) == ',') && IsDigit(At(q + 1))) {
            ++q;
            while (q < n && IsDigit(At(q))) {
                ++q;
            }
        }
    } else {
        q = yy_position;
    }
    q += yy_alnum_length(yy_input, q);
    yy_position = q;
    return Emit(TK_NUMBER);
}

// After a delimiter-taking token: the delimiter bytes.
int Delimiter() {
    const unsigned char c = At(yy_position);
    int token = 0;
    switch (c) {
    case '(': token = TK_lparen; break;
    case ')': token = TK_rparen; break;
    case '[': token = TK_lbracket; break;
    case ']': token = TK_rbracket; break;
    case '<': token = TK_langle; break;
    case '>': token = TK_rangle; break;
    case '|': token = TK_vert; break;
    case '.': token = TK_dot; break;
    case '\\': {
        if (yy_position + 1 >= Length()) {
            return -1;
        }
        const unsigned char d = At(yy_position + 1);
        token = d == '{' ? TK_lbrace : (d == '|' ? TK_dvert : (d == '}' ? TK_rbrace : 0));
        if (token != 0) {
            yy_position += 2;
            return Emit(token);
        }
        return kNoDelimiter;
    }
    default: return kNoDelimiter;
    }
    ++yy_position;
    return Emit(token);
}

// `\font\name="text"`: a definition for this parse, dropped as a token.
int FontDefinition() {
    uint32_t q = yy_position;
    q += yy_skip_blanks(yy_input, q);
    mystring word;
    const int32_t length = yy_read_control_word(yy_input, q, word);
    if (length < 0) {
        return -1;
    }
    q += static_cast<uint32_t>(length);
    q += yy_skip_blanks(yy_input, q);
    if (q >= Length() || At(q) != '=') {
        return -1;
    }
    ++q;
    q += yy_skip_blanks(yy_input, q);
    mystring text;
    const uint32_t spanned = yy_read_delimited(yy_input, q, '"', '"', text);
    if (spanned == 0) {
        return -1;
    }
    yy_position = q + spanned;
    mystring name;
    name.Assign(std::as_const(word).c_str() + 1, word.GetLength() - 1);
    yyfontdef_t probe;
    probe.name = CutToValue(name);
    yyfontdef_t* found = nullptr;
    if (yy_fontdefs.Find(&probe, &found) && found != nullptr) {
        found->text = CutToValue(text);
    } else {
        auto* def = new yyfontdef_t;
        def->name = probe.name;
        def->text = CutToValue(text);
        if (!yy_fontdefs.Insert(def)) {
            delete def;
        }
    }
    return kDropped;
}

// `\size` with its number (an optional "="); the number is truncated toward zero.
int SizeValue() {
    uint32_t q = yy_position;
    q += yy_skip_blanks(yy_input, q);
    if (q < Length() && At(q) == '=') {
        ++q;
        q += yy_skip_blanks(yy_input, q);
    }
    if (q >= Length()) {
        return -1;
    }
    const unsigned char c = At(q);
    if (!IsDigit(c) && c != '+' && c != '-' && c != '.') {
        return -1;
    }
    const float value = yy_read_number(yy_input, q);
    yy_position = q;
    yylval.number = TruncToInt(static_cast<double>(value));
    yylval.size.exact = value;
    return TK_size;
}

// `\matrix` before its group (or an alignment word) builds a matrix of the group's lines; anywhere else it is
// dropped.
int MatrixWord() {
    uint32_t q = yy_position;
    q += yy_skip_blanks(yy_input, q);
    if (q < Length() && (At(q) == '{' || At(q) == '\\' || At(q) == '%')) {
        return Emit(TK_matrix);
    }
    return kDropped;
}

// The matrix word of a signed text whose columns TeX sets flush left or right ("\\alignedmatrix{lcr}", a letter a
// column, defined in front for TeX): the columns' letters are TeX's, the word is "\\matrix" for the reader, whose
// alignments follow it in a mark. 0, nothing consumed, for any other word or text.
// "\\ruledmatrix{c|c}" likewise, the rules between its letters for TeX (the alignment digits after the word carry
// them for the reader).
int AlignedMatrixWord(const mystring& word) {
    const std::string_view name(std::as_const(word).c_str(), word.GetLength());
    const bool ruled = name == "\\ruledmatrix";
    if (!g_signedText || (name != "\\alignedmatrix" && !ruled)) {
        return 0;
    }
    const uint32_t n = Length();
    uint32_t q = yy_position;
    if (q >= n || At(q) != '{') {
        return 0;
    }
    ++q;
    const uint32_t first = q;
    while (q < n && (At(q) == 'l' || At(q) == 'c' || At(q) == 'r' ||
                     (ruled && q > first && (At(q) == '|' || At(q) == '!')))) {
        ++q;
    }
    // A ruled matrix's flags for TeX of the rules of some rows, after a colon.
    if (ruled && q > first && q < n && At(q) == ':') {
        ++q;
        while (q < n && (At(q) == '0' || At(q) == '1')) {
            ++q;
        }
    }
    if (q == first || q >= n || At(q) != '}') {
        return 0;
    }
    yy_position = q + 1;
    return MatrixWord();
}

// `\eqalign` followed by digits names alignments: a pile's horizontal alignment (one digit), or a matrix's
// column alignments (one digit a column); the digits are the token's text. Without digits the word is dropped
// (and remembered as the last token).
// The writer puts the digits in an alignment mark right after the word, where TeX sets nothing of them: the word is
// then a token with no digits, and the mark the token after it (TK_ALIGNMARK).
int AlignmentDigits() {
    uint32_t q = yy_position;
    yy_mark mark;
    if (g_signedText && yy_read_mark(yy_input, q, mark) && mark.kind == tex_mark_kind::Align) {
        if (AlignMarkDigits(mark).empty()) {
            // Any other alignment mark names none: the word is dropped, the mark passed over as a comment.
            yy_last_token = TK_eqalign;
            return kDropped;
        }
        g_alignMarkAt = q;
        yylval.text[0] = '\0';
        return Emit(TK_eqalign);
    }
    q += yy_skip_blanks(yy_input, q);
    uint32_t count = 0;
    // In a signed text a "|" after a column's digit is a rule right of that column (a ruled matrix's), and the
    // rows of a rule that stands in some rows follow it, each row's number ended by a point ("|0.2.").
    while (q + count < Length() && count < kYyTextMax &&
           (IsDigit(At(q + count)) ||
            (g_signedText && count > 0 && At(q + count) == '|' && IsDigit(At(q + count - 1))) ||
            (g_signedText && count > 0 && At(q + count) == '.' && IsDigit(At(q + count - 1))))) {
        ++count;
    }
    if (count == 0) {
        yy_last_token = TK_eqalign;
        return kDropped;
    }
    std::memcpy(yylval.text, std::as_const(yy_input).c_str() + q, count);
    yylval.text[count] = '\0';
    yy_position = q + count;
    return Emit(TK_eqalign);
}

// How many integral signs stand from the position on, after the sign just read: each further `\int`, explicit
// spaces between them dropped (the writer joins them with "\!\!\!"), up to `limit` signs in all. The position
// moves past the signs counted; -1 when a backslash ends the text.
int32_t JoinedSigns(int32_t limit) {
    const uint32_t n = Length();
    int32_t count = 1;
    uint32_t q = yy_position;
    while (count < limit) {
        const uint32_t r = q + yy_skip_blanks(yy_input, q);
        if (r >= n || At(r) != '\\') {
            break;
        }
        if (r + 1 >= n) {
            return -1;
        }
        const unsigned char d = At(r + 1);
        if (std::strchr(" !,01;>", d) != nullptr && d != '\0') {
            q = r + 2;
            continue;
        }
        if (!IsAsciiLetterByte(d)) {
            break;
        }
        mystring word;
        const int32_t length = yy_read_control_word(yy_input, r, word);
        if (length < 0) {
            return -1;
        }
        if (word == "\\int") {
            ++count;
            q = r + static_cast<uint32_t>(length);
            continue;
        }
        const int32_t row = yy_lookup_keyword(word);
        if (row >= 0 && IsSpacingKeyword(yy_keywords[row].token)) {
            q = r + static_cast<uint32_t>(length);
            continue;
        }
        break;
    }
    yy_position = q;  // past the last sign counted, and the spaces after it
    return count;
}

// `\int` and the integral signs written right after it.
int IntegralCount() {
    const int32_t count = JoinedSigns(INT32_MAX);
    if (count < 0) {
        return -1;
    }
    yylval.number = count;
    return Emit(TK_int);
}

// A contour sign (`\oint`) and the signs joined to it: the contour integral of that many signs (up to three). The
// token's number is the sign's decoration: 1 the contour, 2 and 3 its clockwise and anticlockwise arrows.
int ContourCount(int32_t decoration) {
    const int32_t count = JoinedSigns(3);
    if (count < 0) {
        return -1;
    }
    yylval.number = decoration;
    return Emit(count == 1 ? TK_oint : count == 2 ? TK_oiint : TK_oiiint);
}

// `\mathop` that starts the arrow the writer draws across a contour sign, right before its `\oint`: the arrowed
// contour sign. 0, nothing consumed, for any other `\mathop`.
int ArrowedContour() {
    constexpr std::string_view kMathop = "\\mathop";
    constexpr std::string_view kContour = "\\oint";
    const std::string_view rest(std::as_const(yy_input).c_str() + yy_position, Length() - yy_position);
    for (const std::string_view arrow : {kClockwiseArrow, kAnticlockwiseArrow}) {
        const std::string_view marker = arrow.substr(kMathop.size());
        if (rest.starts_with(marker) && rest.substr(marker.size()).starts_with(kContour) &&
            (rest.size() == marker.size() + kContour.size() ||
             !IsAsciiLetterByte(static_cast<unsigned char>(rest[marker.size() + kContour.size()])))) {
            yy_position += static_cast<uint32_t>(marker.size() + kContour.size());
            return ContourCount(arrow == kClockwiseArrow ? 2 : 3);
        }
    }
    return 0;
}

// `\mid` and `\parallel` right after a "}" are the bar of the template written "{" slot "\mid" slot "}"; anywhere
// else they are the relation symbols of those names, as TeX reads them (the writer puts a blank between a group
// and such a symbol).
int MidWord(int32_t token, const mystring& word, uint32_t start) {
    if (start > 0 && At(start - 1) == '}') {
        return Emit(token);
    }
    const int32_t row = yy_lookup_symbol(word);
    if (row < 0) {
        return Emit(token);
    }
    yylval.row = static_cast<uint32_t>(row);
    return Emit(TK_SYMBOL);
}

// The symbol row of a fence keyword's own name (`\dvert` stands for `\parallel`).
int32_t FenceSymbolRow(int32_t token, const mystring& word) {
    return yy_lookup_symbol(token == TK_dvert ? mystring("\\parallel") : word);
}

// The Function style's wrapper the writer puts around a function-style word whose backslash form would be a
// keyword or a symbol ("\rm{sum}", "\it{\bf{Im}}"): the word comes back as the function-style letters it was
// written for, a function name of the model as that name. 0, nothing consumed, where the style word opens no such
// wrapper: it is then the font switch.
int WrappedFunctionWord(int32_t token) {
    constexpr uint32_t kLongestWord = 40;  // longer than any keyword or symbol name
    const uint32_t n = Length();
    uint32_t p = yy_position;
    if (p >= n || At(p) != '{') {
        return 0;
    }
    ++p;
    uint32_t closings = 1;
    constexpr std::string_view kBoldOpen = "\\bf{";
    if (token == TK_it && n - p > kBoldOpen.size() &&
        std::string_view(std::as_const(yy_input).c_str() + p, kBoldOpen.size()) == kBoldOpen) {
        p += static_cast<uint32_t>(kBoldOpen.size());
        closings = 2;
    }
    const uint32_t start = p;
    while (p < n && p - start <= kLongestWord && IsAsciiLetterByte(At(p))) {
        ++p;
    }
    const uint32_t end = p;
    if (end == start || end - start > kLongestWord) {
        return 0;
    }
    for (uint32_t k = 0; k < closings; ++k, ++p) {
        if (p >= n || At(p) != '}') {
            return 0;
        }
    }
    const std::string_view name(std::as_const(yy_input).c_str() + start, end - start);
    mystring word("\\");
    word.Append(name.data(), static_cast<uint32_t>(name.size()));
    if (yy_lookup_keyword(word) < 0 && yy_lookup_symbol(word) < 0) {
        return 0;
    }
    yy_position = p;
    const int32_t function = yy_lookup_function(name);
    if (function >= 0) {
        yylval.row = static_cast<uint32_t>(function);
        return Emit(TK_FUNCNAME);
    }
    return EmitPiece(name.data(), name.size(), TK_CSNAME);
}

// `\mathop` with a word of letters in roman as its field ("\mathop{\rm lcm}\nolimits", plain TeX's form of its own
// operators, which the writer writes for the operator words and for letters in the Function style that spell no
// name): the word in the Function style, as the word's backslash form reads, a `\nolimits` after it taken with it
// (the window sets the scripts beside the word). 0, nothing consumed, for any other `\mathop`.
int OperatorWordForm() {
    constexpr uint32_t kLongestWord = 40;  // longer than any function word
    const std::string_view field = kTexOperatorOpen.substr(std::string_view("\\mathop").size());
    const std::string_view rest(std::as_const(yy_input).c_str() + yy_position, Length() - yy_position);
    if (!rest.starts_with(field)) {
        return 0;
    }
    size_t p = field.size();
    while (p < rest.size() && rest[p] == ' ') {
        ++p;
    }
    const size_t start = p;
    while (p < rest.size() && p - start <= kLongestWord && IsAsciiLetterByte(static_cast<unsigned char>(rest[p]))) {
        ++p;
    }
    if (p == start || p - start > kLongestWord || p >= rest.size() || rest[p] != '}') {
        return 0;
    }
    const std::string_view name = rest.substr(start, p - start);
    const int32_t function = yy_lookup_function(name);
    ++p;
    size_t noLimits = p;
    while (noLimits < rest.size() && rest[noLimits] == ' ') {
        ++noLimits;
    }
    if (rest.substr(noLimits).starts_with(kTexOperatorNoLimits) &&
        (noLimits + kTexOperatorNoLimits.size() == rest.size() ||
         !IsAsciiLetterByte(static_cast<unsigned char>(rest[noLimits + kTexOperatorNoLimits.size()])))) {
        p = noLimits + kTexOperatorNoLimits.size();
    }
    yy_position += static_cast<uint32_t>(p);
    if (function >= 0) {
        yylval.row = static_cast<uint32_t>(function);
        return Emit(TK_FUNCNAME);
    }
    return EmitPiece(name.data(), name.size(), TK_CSNAME);
}

// `\def` with the word it defines, its parameters and its braced body: the writer defines there, for plain TeX,
// the dialect's words that TeX has none of ("\def\degree{{}^\circ}"); the reader knows those words already and
// passes the definition over. 0, nothing consumed, where no whole definition stands.
int Definition() {
    const uint32_t n = Length();
    uint32_t q = yy_position;
    q += yy_skip_blanks(yy_input, q);
    if (q + 1 >= n || At(q) != '\\') {
        return 0;
    }
    ++q;
    if (IsAsciiLetterByte(At(q))) {
        while (q < n && IsAsciiLetterByte(At(q))) {
            ++q;
        }
    } else {
        ++q;  // a control symbol
    }
    // The parameter text ("#1", or a parameter after a delimiter, "_#1"), up to the body's brace.
    while (q < n && At(q) != '{' && At(q) != '}' && At(q) != '\\' && At(q) != '$' && At(q) != '%') {
        ++q;
    }
    mystring body;
    const uint32_t spanned = yy_read_delimited(yy_input, q, '{', '}', body);
    if (spanned == 0) {
        return 0;
    }
    yy_position = q + spanned;
    return kDropped;
}

// The long arrows the writer puts inside a TeX-only `\mathop` ("\mathop%@tex", a line end, "{\longrightarrow}",
// then "\limits"): plain TeX sets limits only on an operator.
constexpr std::pair<std::string_view, int> kOperatorArrows[] = {
    {"{\\longleftarrow}", TK_longleftarrow},
    {"{\\longrightarrow}", TK_longrightarrow},
    {"{\\longleftrightarrow}", TK_longleftrightarrow},
};

// `\mathop` followed by a TeX-only mark is for plain TeX alone, which sets `\limits` only on an operator: a token
// of its own (TK_TEXONLYOP), which leaves the token before it in force. 0, nothing consumed, for any other `\mathop`.
int TexOnlyOperator() {
    if (!TexOnlyMarkHere()) {
        return 0;
    }
    // Round braces that are TeX's alone too (a word in the Function style that TeX is to space as an operator),
    // the operator is passed over with them: what they hold stands as it is, wherever it stands.
    yy_mark mark;
    const uint32_t brace = yy_position + yy_skip_blanks(yy_input, yy_position);
    if (brace + 1 < Length() && At(brace) == '{' && yy_read_mark(yy_input, brace + 1, mark) &&
        mark.kind == tex_mark_kind::TexOnly) {
        return kDropped;
    }
    g_operatorArrowDue = true;
    return TK_TEXONLYOP;
}

// Right after a TeX-only operator, an arrow in braces is the arrow of an arrow template: its token. 0, nothing
// consumed, for anything else.
int OperatorArrow() {
    const std::string_view rest(std::as_const(yy_input).c_str() + yy_position, Length() - yy_position);
    for (const auto& [arrow, token] : kOperatorArrows) {
        if (rest.starts_with(arrow)) {
            yy_position += static_cast<uint32_t>(arrow.size());
            return Emit(token);
        }
    }
    return 0;
}

// A space word. Spaces right after a big operator are dropped, a space mark after them with them.
int SpaceWord(int32_t token) {
    if (!yy_is_big_operator(yy_last_token)) {
        return Emit(token);
    }
    yy_mark mark;
    if (g_signedText && yy_read_mark(yy_input, yy_position, mark) && mark.kind == tex_mark_kind::Space) {
        yy_position = mark.end;
    }
    return kDropped;
}

int Keyword(int32_t token, const mystring& word) {
    switch (token) {
    case TK_cr: return LineBreak();
    case TK_matrix: return MatrixWord();
    case TK_eqalign: return AlignmentDigits();
    case TK_struct:
    case TK_skew:
    case TK_vfill:
    case TK_textstyle:
    case TK_displaylines:
    case TK_displaystyle:
    case TK_eqalignno:
    case TK_leqalignno: yy_last_token = token; return kDropped;
    case TK_mathstyle: yy_style_request |= 1u; return Emit(token);
    case TK_scriptstyle:
    case TK_scriptscriptstyle:
        // TeX's style word for TeX alone, after a size mark of the same size: passed over, as every mark leaves the
        // token before it in force.
        if (TexOnlyMarkHere()) {
            return kDropped;
        }
        yy_style_request |= 2u;
        return Emit(token);
    case TK_fullstyle:
    case TK_symbolstyle:
    case TK_scriptsymbolstyle: yy_style_request |= 2u; return Emit(token);
    case TK_limits:
    case TK_nolimits: {
        const bool lead = yy_last_token == TK_MATHOPEN || yy_last_token == TK_LBRACE;
        return Emit(lead ? (token == TK_limits ? TK_LEADLIMITS : TK_LEADNOLIMITS) : token);
    }
    case TK_font: return FontDefinition();
    case TK_def:
    case TK_gdef: {
        if (const int definition = Definition(); definition != 0) {
            return definition;
        }
        return Emit(token);
    }
    case TK_size: return SizeValue();
    case TK_rm:
    case TK_bf:
    case TK_it: {
        if (const int wrapped = WrappedFunctionWord(token); wrapped != 0) {
            return wrapped;
        }
        yylval.number = token == TK_rm ? 1 : token == TK_bf ? 2 : 4;
        return token;
    }
    case TK_int: return IntegralCount();
    case TK_oint: return ContourCount(1);
    case TK_oiint:
    case TK_oiiint: yylval.number = 1; return Emit(token);
    case TK_mathop: {
        if (const int texOnly = TexOnlyOperator(); texOnly != 0) {
            return texOnly;
        }
        if (const int operatorWord = OperatorWordForm(); operatorWord != 0) {
            return operatorWord;
        }
        if (const int arrowed = ArrowedContour(); arrowed != 0) {
            return arrowed;
        }
        return Emit(token);
    }
    case TK_mid:
    case TK_parallel: return MidWord(token, word, yy_position - word.GetLength());
    case TK_vphantom:
        // The token's number tells the two phantoms apart: 0 "\vphantom" (the content's height alone), 1
        // "\phantom" (the content in its room, not shown).
        yylval.number = std::string_view(std::as_const(word).c_str(), word.GetLength()) == "\\phantom" ? 1 : 0;
        return Emit(token);
    case TK_lparen:
    case TK_rparen:
    case TK_lbracket:
    case TK_rbracket:
    case TK_lbrace:
    case TK_rbrace:
    case TK_langle:
    case TK_rangle:
    case TK_vert:
    case TK_dvert:
    case TK_lfloor:
    case TK_rfloor:
    case TK_lceil:
    case TK_rceil: {
        if (IsLeftType(yy_last_token)) {
            return Emit(token);
        }
        const int32_t row = FenceSymbolRow(token, word);
        if (row < 0) {
            return Emit(token);
        }
        yylval.row = static_cast<uint32_t>(row);
        return Emit(TK_SYMBOL);
    }
    default:
        if (IsSpacingKeyword(token)) {
            return SpaceWord(token);
        }
        return Emit(token);
    }
}

// Plain TeX's words for accents and over-marks the dialect has no keyword of its own for: `\mathaccent` with the
// code of an accent glyph and the word defined for the double acute (an accent of that kind on the next item, the
// token TK_ring with the accent's kind), `\widetilde` (a stretched tilde over its
// argument), `\boxed` (a frame round its argument): each a token of its own.
int PlainAccentWord(const mystring& word) {
    const std::string_view w(std::as_const(word).c_str(), word.GetLength());
    // The stretched tilde and hat over their argument, as the window holds a pasted \widetilde and \widehat.
    if (w == "\\widetilde" || w == "\\widehat") {
        return Emit(w == "\\widetilde" ? TK_widetilde : TK_stretchedhat);
    }
    // A framed box (its definition, in front or before the word, is passed over as every definition is).
    // The frame's number is its shape: 0 the box, the circle's shape for the circle round its argument.
    if (w == "\\boxed" || w == kTexCircleWord) {
        const int token = Emit(TK_boxed);
        yylval.number = w == kTexCircleWord ? kTexCircleFrame : 0;
        return token;
    }
    // The frames of some of a box's sides: the framed box of that frame style.
    for (const tex_frame_word& frame : kTexFrameWords) {
        if (w == frame.word) {
            const int token = Emit(TK_boxed);
            yylval.number = frame.style;
            return token;
        }
    }
    // The degree sign and the accents after their base, each an accent of its own after the character as the
    // primes are.
    static constexpr std::pair<std::string_view, int32_t> kFollowingAccents[] = {
        {"\\spdegree", 21}, {"\\sptilde", 4}, {"\\spdot", 8},  {"\\spddot", 9},
        {"\\spdddot", 10},  {"\\spcheck", 11}, {"\\sphat", 12}, {"\\spacute", 14},
        {"\\spbar", 2},     {"\\spbreve", 13}, {"\\spgrave", 15}, {"\\spdacute", 19}, {"\\spring", 20},
    };
    for (const auto& [following, kind] : kFollowingAccents) {
        if (w == following) {
            yylval.number = kind;
            return TK_PRIME;
        }
    }
    // A stroke through its argument: the negation template of the stroke's kind.
    for (const tex_strike_word& s : kTexStrikeWords) {
        if (w == s.word) {
            yylval.stroke = {56, static_cast<int32_t>(s.stretchy)};
            return Emit(TK_strike);
        }
    }
    // A harpoon over or under its argument: the template above the harpoon's kind.
    for (const tex_harpoon_word& h : kTexHarpoonWords) {
        if (w == h.word) {
            yylval.stroke = {static_cast<int32_t>(h.templ), static_cast<int32_t>(h.stretchy)};
            return Emit(TK_strike);
        }
    }
    // The double acute, by the word defined in front.
    if (w == kTexDoubleAcuteWord) {
        yylval.number = 19;
        return Emit(TK_ring);
    }
    if (w != "\\mathaccent") {
        return 0;
    }
    // The ring and the double acute, by their glyphs' codes in the text font.
    static constexpr std::pair<std::string_view, int32_t> kGlyphAccents[] = {{"\"7017", 20}, {"\"707D", 19}};
    const std::string_view rest(std::as_const(yy_input).c_str() + yy_position, Length() - yy_position);
    for (const auto& [glyph, kind] : kGlyphAccents) {
        if (rest.starts_with(glyph)) {
            yy_position += static_cast<uint32_t>(glyph.size());
            yylval.number = kind;
            return Emit(TK_ring);
        }
    }
    return 0;
}

// How many groups the braces read so far leave open, and the counts at which the arguments of the negated
// characters being read opened (kTexNegatedWord), the innermost last. A group read whole by another reading (a text
// box, a definition, a marked form) leaves the count as it was.
uint32_t g_braceDepth = 0;
std::vector<uint32_t> g_negatedDepths;

// The word of a negated character, its class word and the brace that opens its argument: nothing to the dialect,
// the argument's group noted, whose closing brace NegatedClose reads as the combining solidus. 0, nothing consumed,
// where no class word and brace follow the word.
int NegatedWord(const mystring& word) {
    if (std::string_view(std::as_const(word).c_str(), word.GetLength()) != kTexNegatedWord) {
        return 0;
    }
    uint32_t q = yy_position + yy_skip_blanks(yy_input, yy_position);
    mystring classWord;
    const int32_t length = yy_read_control_word(yy_input, q, classWord);
    const std::string_view named(std::as_const(classWord).c_str(), classWord.GetLength());
    if (length <= 0 || std::find(std::begin(kClassWords), std::end(kClassWords), named) == std::end(kClassWords)) {
        return 0;
    }
    q += static_cast<uint32_t>(length);
    q += yy_skip_blanks(yy_input, q);
    if (q >= Length() || At(q) != '{') {
        return 0;
    }
    g_negatedDepths.push_back(g_braceDepth++);
    yy_position = q + 1;
    return kDropped;
}

// At a closing brace just read: the combining solidus when it closes a negated character's argument, as a code
// mark whose form is nothing; 0 for any other brace. An argument whose group closed otherwise is forgotten.
int NegatedClose() {
    if (g_braceDepth > 0) {
        --g_braceDepth;
    }
    while (!g_negatedDepths.empty() && g_negatedDepths.back() > g_braceDepth) {
        g_negatedDepths.pop_back();
    }
    if (g_negatedDepths.empty() || g_negatedDepths.back() != g_braceDepth) {
        return 0;
    }
    g_negatedDepths.pop_back();
    yylval.mark = yy_mark_char{0, 0x338};
    g_formEnd = yy_position;
    // Like every mark, it leaves the token before it in force.
    return TK_CODEMARK;
}

// The hyphen by its glyph's code (kTexHyphenForm), with the blank after the number: the hyphen character. 0,
// nothing consumed, for any other "\\mathchar".
int HyphenCharacter(const mystring& word) {
    constexpr std::string_view kWord = "\\mathchar";
    if (std::string_view(std::as_const(word).c_str(), word.GetLength()) != kWord) {
        return 0;
    }
    const std::string_view code = kTexHyphenForm.substr(kWord.size(), kTexHyphenForm.size() - kWord.size() - 1);
    const std::string_view rest(std::as_const(yy_input).c_str() + yy_position, Length() - yy_position);
    if (!rest.starts_with(code)) {
        return 0;
    }
    yy_position += static_cast<uint32_t>(code.size());
    if (yy_position < Length() && At(yy_position) == ' ') {
        ++yy_position;
    }
    const int token = EmitChar('-');
    yylval.text[2] = kYyHyphenMark;
    return token;
}

// A character of code page 1252 in the text plain TeX prints it from, in "\\hbox{...}" ("\\hbox{\\'e}"): that
// character. 0, nothing consumed, for any other box.
int TextFormCharacter(const mystring& word) {
    if (std::string_view(std::as_const(word).c_str(), word.GetLength()) != "\\hbox" || yy_position >= Length() ||
        At(yy_position) != '{') {
        return 0;
    }
    mystring inside;
    const uint32_t spanned = yy_read_delimited(yy_input, yy_position, '{', '}', inside);
    const uint32_t point =
        spanned == 0 ? 0 : tex_text_form_point(std::string_view(std::as_const(inside).c_str(), inside.GetLength()));
    const uint32_t byte = UnicodeToCp1252(point);
    if (point == 0 || byte > 0xFF) {
        return 0;
    }
    yy_position += spanned;
    return EmitChar(static_cast<unsigned char>(byte));
}

int ControlWord() {
    mystring word;
    const int32_t length = yy_read_control_word(yy_input, yy_position, word);
    if (length < 0) {
        return -1;
    }
    yy_position += static_cast<uint32_t>(length);
    // The word defined in front that sets the sign after it in plain TeX's bold maths fonts: the sign's weight is
    // the font switch's before it, which TeX alone needs this word for.
    if (std::string_view(std::as_const(word).c_str(), word.GetLength()) == kTexBoldSignWord) {
        return kDropped;
    }
    // A binomial's parts, set by TeX at one size: "\buildrel" to the dialect.
    if (std::string_view(std::as_const(word).c_str(), word.GetLength()) == kTexBinomialPartsWord) {
        return Emit(TK_buildrel);
    }
    if (const int token = TextFormCharacter(word); token != 0) {
        return token;
    }
    if (const int token = HyphenCharacter(word); token != 0) {
        return token;
    }
    if (const int token = PlainAccentWord(word); token != 0) {
        return token;
    }
    if (const int token = AlignedMatrixWord(word); token != 0) {
        return token;
    }
    if (const int token = NegatedWord(word); token != 0) {
        return token;
    }
    const int32_t keyword = yy_lookup_keyword(word);
    if (keyword >= 0) {
        return Keyword(yy_keywords[keyword].token, word);
    }
    const std::string_view name(std::as_const(word).c_str() + 1, word.GetLength() - 1);
    const std::string_view whole(std::as_const(word).c_str(), word.GetLength());
    // The word that loads the corners' font is TeX's alone; a corner for a fence's side is a delimiter token whose
    // number names its fence sign.
    if (whole == kTexCornerFontsWord) {
        return kDropped;
    }
    if (IsLeftType(yy_last_token)) {
        for (const tex_corner& corner : kTexCorners) {
            if (whole == corner.word) {
                const int token = Emit(TK_lparen);
                yylval.number = corner.sign;
                return token;
            }
        }
    }
    // A word that is a symbol's name and a function name as well ("\\Re", "\\Im") is the symbol, as TeX sets
    // it (the writer writes the function words in TeX's operator form).
    const int32_t row = yy_lookup_tex_symbol(word);
    const int32_t function = row >= 0 ? -1 : yy_lookup_function(name);
    if (function >= 0) {
        yylval.row = static_cast<uint32_t>(function);
        return Emit(TK_FUNCNAME);
    }
    if (row >= 0) {
        if (IsLeftType(yy_last_token) && row == g_indices.dvertRow) {
            return Emit(TK_dvert);
        }
        if (IsLeftType(yy_last_token) && row == g_indices.vertRow) {
            return Emit(TK_vert);
        }
        if (IsLeftType(yy_last_token)) {
            // An arrow for a fence's side: a delimiter token whose number names the arrow's fence sign.
            for (size_t a = 0; a < std::size(kFenceArrows); ++a) {
                if (row == g_indices.arrowRows[a]) {
                    const int token = Emit(TK_lparen);
                    yylval.number = kFenceArrows[a].second;
                    return token;
                }
            }
        }
        yylval.row = static_cast<uint32_t>(row);
        return Emit(TK_SYMBOL);
    }
    mystring bare;
    bare.Assign(name.data(), name.size());
    mystring text;
    if (yy_lookup_fontdef(bare, text)) {
        const uint32_t take = std::min(text.GetLength(), kYyTextMax);
        std::memcpy(yylval.text, std::as_const(text).c_str(), take);
        yylval.text[take] = '\0';
        return TK_FONTNAME;
    }
    // The marker the writer puts before the content of a construct the dialect has no word for: passed over, the
    // content stands (TeX, given the definition in front, sets nothing of it either).
    static constexpr std::string_view kUnsupportedRest = "_template";
    if (name == kUnsupportedWord && yy_position + kUnsupportedRest.size() <= Length() &&
        std::string_view(std::as_const(yy_input).c_str() + yy_position, kUnsupportedRest.size()) == kUnsupportedRest) {
        yy_position += static_cast<uint32_t>(kUnsupportedRest.size());
        return kDropped;
    }
    // The words the writer puts where the dialect has no form of its own ("\\unsupported_template", the integrals
    // of four and five signs) are the dialect's: read as their letters, they do not make the text another reader's.
    static constexpr std::string_view kOwnUnread[] = {kUnsupportedWord, "xiiiint", "xiiiiint"};
    if (g_unknownWord.empty() && std::find(std::begin(kOwnUnread), std::end(kOwnUnread), name) == std::end(kOwnUnread)) {
        g_unknownWord.assign("\\").append(name.data(), name.size());
        g_unknownAt = yy_position;
    }
    return EmitPiece(name.data(), name.size(), TK_CSNAME);
}

int Backslash() {
    const uint32_t p = yy_position;
    if (p + 1 >= Length()) {
        return -1;
    }
    const unsigned char d = At(p + 1);
    int space = 0;
    switch (d) {
    case ' ': space = TK_space; break;
    case '!': space = TK_NEGSPACE; break;
    case ',': space = TK_thinspace; break;
    case '0': space = TK_SPACE0; break;
    case '1': space = TK_SPACE1; break;
    case ';': space = TK_thickspace; break;
    case '>': space = TK_medspace; break;
    default: break;
    }
    if (space != 0) {
        yy_position += 2;
        return SpaceWord(space);
    }
    switch (d) {
    case '$':
    case '&':
    case '#':
    case '%':
    case '\'':
    case '^':
    case '_':
    case '{':
    case '}': yy_position += 2; return EmitChar(d);
    case '\\': yy_position += 2; return LineBreak();
    case '|': {
        // TeX's "\\|" is "\\Vert": a fence after "\\left" and the like, else the ordinary double bar.
        yy_position += 2;
        if (IsLeftType(yy_last_token)) {
            return Emit(TK_dvert);
        }
        const int32_t row = yy_lookup_tex_symbol(mystring("\\Vert"));
        if (row < 0) {
            return Emit(TK_parallel);
        }
        yylval.row = static_cast<uint32_t>(row);
        return Emit(TK_SYMBOL);
    }
    default: return ControlWord();
    }
}

// One token at the position (blanks already skipped), or kDropped.
int MainStep() {
    const uint32_t p = yy_position;
    if (p >= Length()) {
        yy_position = Length() + 1;
        return Emit(TK_END);
    }
    const unsigned char c = At(p);
    if (std::exchange(g_operatorArrowDue, false)) {
        if (const int arrow = OperatorArrow(); arrow != 0) {
            return arrow;
        }
    }
    if (c == '%') {
        // A mark of a signed text (the blanks before stop only there).
        return Mark();
    }
    if (yy_math_mode != TK_MATHOPEN) {
        if (c == '$') {
            ConsumeDollars();
            yy_math_mode = TK_MATHOPEN;
            return Emit(TK_MATHOPEN);
        }
        if (yy_takes_one_char(yy_last_token)) {
            ++yy_position;
            return EmitChar(c);
        }
        return Run(false);
    }
    if (yy_last_token == TK_above || (g_numberDue && g_delimitersDue == 0)) {
        g_numberDue = false;
        return AboveNumber();
    }
    if (IsWithDelims(yy_last_token)) {
        g_delimitersDue = 2;
        g_numberDue = yy_last_token == TK_abovewithdelims;
    }
    if (g_delimitersDue > 0) {
        // Both delimiters of a `\...withdelims` stand right after it.
        const int token = Delimiter();
        if (token == kNoDelimiter) {
            g_delimitersDue = 0;
            g_numberDue = false;
        } else {
            --g_delimitersDue;
            return token;
        }
    } else if (IsDelimiterTaking(yy_last_token)) {
        const int token = Delimiter();
        if (token != kNoDelimiter) {
            return token;
        }
    }
    switch (c) {
    case '$':
        ConsumeDollars();
        yy_math_mode = TK_MATHCLOSE;
        // No group outlasts its maths.
        g_braceDepth = 0;
        g_negatedDepths.clear();
        return Emit(TK_MATHCLOSE);
    case '&': ++yy_position; return Emit(TK_AMP);
    case '{':
        ++yy_position;
        ++g_braceDepth;
        if (TexOnlyMarkHere()) {
            // Like every mark, the braces for TeX alone leave the token before them in force.
            ++g_texOnlyGroups;
            return TK_TEXONLYOPEN;
        }
        return Emit(TK_LBRACE);
    case '}':
        ++yy_position;
        if (const int slash = NegatedClose(); slash != 0) {
            return slash;
        }
        if (g_texOnlyGroups > 0 && TexOnlyMarkHere()) {
            --g_texOnlyGroups;
            return TK_TEXONLYCLOSE;
        }
        return Emit(TK_RBRACE);
    case '^':
        ++yy_position;
        return Emit(yy_last_token == TK_MATHOPEN || yy_last_token == TK_LBRACE ? TK_LEADSUP : TK_sp);
    case '_':
        ++yy_position;
        return Emit(yy_last_token == TK_MATHOPEN || yy_last_token == TK_LBRACE ? TK_LEADSUB : TK_sb);
    case '\'': {
        int32_t primes = 0;
        while (primes < 3 && yy_position < Length() && At(yy_position) == '\'') {
            ++primes;
            ++yy_position;
            SkipBlanksHere();
        }
        yylval.number = primes + 4;
        return TK_PRIME;
    }
    case '\\': return Backslash();
    case '~':
        // TeX's tie: in maths the no-break space, the character the LaTeX reader reads it as and a copy writes it
        // for (the writer never puts a bare tilde there: it writes the tilde sign as "{\sim}"); in plain text a
        // word space of the run.
        if (g_textDepth == 0) {
            ++yy_position;
            return EmitChar(0xA0);
        }
        [[fallthrough]];
    default:
        if (yy_takes_one_char(yy_last_token)) {
            ++yy_position;
            return EmitChar(c);
        }
        return Run(true);
    }
}

int NextToken() {
    if (!g_pending.empty()) {
        return EmitPending();
    }
    if (g_formEnd != 0) {
        // The form TeX sets for a marked character, which the mark before stands for.
        g_tokenStart = yy_position;
        yy_position = g_formEnd;
        g_formEnd = 0;
        return Emit(TK_MARKEDFORM);
    }
    if (Length() < 2) {
        return -1;
    }
    if (!yy_started) {
        int32_t at = -1;
        if (!yy_input.Find("$", 1, &at) || at < 0) {
            return TK_EOF;
        }
        yy_position = static_cast<uint32_t>(at);
        yy_started = true;
        return Emit(TK_START);
    }
    for (;;) {
        const uint32_t before = yy_position;
        SkipBlanksHere();
        g_wordSpaceBefore = g_textDepth > 0 && before < yy_position && HoldsWordSpace(before, yy_position) &&
                            (yy_last_token == TK_LBRACE || yy_last_token == TK_RBRACE || yy_last_token == TK_CHAR ||
                             yy_last_token == TK_TEXT);
        if (yy_last_token == TK_END) {
            return -1;
        }
        g_tokenStart = yy_position;
        const int token = MainStep();
        if (token != kDropped) {
            return token;
        }
    }
}

}  // namespace

void yy_lexer_reset() {
    yy_position = 0;
    yy_started = false;
    yy_last_token = 0;
    yy_math_mode = TK_MATHCLOSE;
    g_pending.clear();
    g_pendingToken = 0;
    g_delimitersDue = 0;
    g_numberDue = false;
    g_texOnlyGroups = 0;
    g_operatorArrowDue = false;
    g_alignMarkAt = kNoMarkDue;
    g_formEnd = 0;
    g_braceDepth = 0;
    g_negatedDepths.clear();
    g_tokenStart = 0;
    g_opens.clear();
    g_closed = false;
    g_closedFrom = 0;
    g_closedTo = 0;
    g_unknownWord.clear();
    g_unknownAt = 0;
    g_textDepth = 0;
    g_wordSpaceBefore = false;
    EnsureIndices();
    const std::string_view text(std::as_const(yy_input).c_str(), yy_input.GetLength());
    const tex_ownership owner = tex_text_ownership(text);
    g_signedText = owner.signedText;
    g_ownText = owner.signedText || owner.dialect;
}

void yy_lexer_finish() {
    g_signedText = false;
    g_ownText = false;
    g_textDepth = 0;
}

const std::string& yy_unknown_word() { return g_unknownWord; }
uint32_t yy_unknown_word_position() { return g_unknownAt; }
uint32_t yy_token_position() { return g_tokenStart; }

bool yy_last_closed_group(uint32_t& from, uint32_t& to) {
    from = g_closedFrom;
    to = g_closedTo;
    return g_closed;
}

int yylex() {
    if (yy_reader_failed()) {
        return -1;
    }
    try {
        return NextToken();
    } catch (uint32_t code) {
        yy_note_failure(static_cast<int32_t>(code), "the lexer stopped");
    } catch (int code) {
        yy_note_failure(code, "the lexer stopped");
    } catch (const std::bad_alloc&) {
        yy_note_failure(1, "the lexer ran out of memory");
    }
    return -1;
}
