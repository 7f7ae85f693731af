#include "convert/tree/ml_row_text.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <unordered_map>

#include "convert/tree/ml_format.h"
#include "convert/tree/ml_latex_plain.h"
#include "convert/tree/ml_multiline.h"
#include "convert/tree/ml_template.h"
#include "convert/tree/ml_vocab_symbols.h"
#include "convert/tree/ml_vocab_words.h"
#include "convert/tree/ml_vocab_unicode.h"
#include "foundation/helpers.h"
#include "platform/codepage.h"

namespace {

// True when the text ends in a backslash and one or more letters, and that backslash is not itself the second
// half of a "\\" (after "\\" the letters are plain text of their own).
bool EndsInControlWord(std::string_view text) {
    size_t start = text.size();
    while (start > 0 && MlIsAsciiLetter(text[start - 1])) {
        --start;
    }
    if (start == text.size()) {
        return false;
    }
    size_t backslashes = 0;
    while (start > backslashes && text[start - 1 - backslashes] == '\\') {
        ++backslashes;
    }
    return backslashes % 2 == 1;
}

}  // namespace

std::string MlEscapeWithBackslash(std::string_view text, char character) {
    std::string out;
    out.reserve(text.size() + 4);
    for (const char c : text) {
        if (c == character) {
            out += '\\';
        }
        out += c;
    }
    return out;
}

std::string MlEscapeQxfText(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 4);
    for (const char c : text) {
        switch (c) {
        case '\\': case ',': case '(': case ')': case '{': case '}': case '[': case ']':
            out += '\\';
            break;
        default:
            break;
        }
        out += c;
    }
    return out;
}

std::string MlEscapeLatexText(std::string_view text, bool inMbox) {
    std::string out;
    out.reserve(text.size() + 8);
    for (const char c : text) {
        switch (c) {
        case '$': case '%': case '_': case '}': case '&': case '#': case '{':
            out += '\\';
            out += c;
            break;
        // The backslash and the blank as characters, by the backslash of text and TeX's control space in braces,
        // which the reader takes back as those characters ("\\backslash" is a sign, a blank nothing).
        case '\\':
            out += inMbox ? "\\mbox{\\textbackslash{}}" : "\\text{\\textbackslash{}}";
            break;
        case ' ':
            out += "{\\ }";
            break;
        case '^':
            out += "{\\hat{}}";
            break;
        case '~':
            out += "{\\sim}";
            break;
        default:
            out += c;
            break;
        }
    }
    return out;
}

std::string MlLatexTextModeOfUtf8(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size() + 8);
    MlAppendLatexTextMode(out, utf8);
    return out;
}

bool MlLatexTextLigatureJoins(char before, char after) {
    switch (after) {
    case '-': return before == '-';
    case '\'': return before == '\'';
    case '`': return before == '`' || before == '!' || before == '?';
    default: return false;
    }
}

void MlAppendLatexTextMode(std::string& out, std::string_view utf8, bool forWeb) {
    for (size_t at = 0; at < utf8.size(); ++at) {
        const char c = utf8[at];
        // The no-break space is TeX's tie, which every engine sets (lualatex's default font has no glyph for the
        // character).
        if (c == kMlNoBreakSpaceUtf8[0] && utf8.substr(at).starts_with(kMlNoBreakSpaceUtf8)) {
            out += '~';
            ++at;
            continue;
        }
        // A sign that would form one of the text font's ligatures with the sign before it ("--", "''", "!`")
        // stands apart from it: text prints the characters it holds.
        if (!out.empty() && MlLatexTextLigatureJoins(out.back(), c)) {
            out += kMlLatexTextSignsApart;
        }
        switch (c) {
        case '\\': out += "\\textbackslash{}"; break;
        case '^': out += "\\textasciicircum{}"; break;
        case '~': out += "\\textasciitilde{}"; break;
        case '<': out += forWeb ? "<" : "\\textless{}"; break;
        case '>': out += forWeb ? ">" : "\\textgreater{}"; break;
        case '|': out += forWeb ? "|" : "\\textbar{}"; break;
        case '{': case '}': case '$': case '%': case '_': case '&': case '#':
            out += '\\';
            out += c;
            break;
        default:
            if (static_cast<unsigned char>(c) >= 0x20) {
                out += c;
            }
            break;
        }
    }
}

namespace {

// Where the brace group the text ends in opens (the "{" of its closing "}"), or npos when the text does not end in
// a whole group. Escaped braces do not count.
size_t LastGroupOpening(std::string_view text) {
    if (text.size() < 2 || text.back() != '}' || text[text.size() - 2] == '\\') {
        return std::string_view::npos;
    }
    int depth = 0;
    for (size_t i = text.size(); i-- > 0;) {
        const char c = text[i];
        if ((c == '{' || c == '}') && i > 0 && text[i - 1] == '\\') {
            --i;  // an escaped brace
            continue;
        }
        if (c == '}') {
            ++depth;
        } else if (c == '{' && --depth == 0) {
            return i;
        }
    }
    return std::string_view::npos;
}

// Whether the text ends in a whole "\text{...}" group.
bool LatexEndsInTextGroup(std::string_view text) {
    const size_t open = LastGroupOpening(text);
    return open != std::string_view::npos && text.substr(0, open).ends_with("\\text");
}

// Whether the text ends in a script: a group "^{...}" or "_{...}" ("\limits^{...}" too).
bool LatexEndsInScript(std::string_view text) {
    const size_t open = LastGroupOpening(text);
    return open != std::string_view::npos && open > 0 && (text[open - 1] == '^' || text[open - 1] == '_');
}

// A piece that begins with a script of its own (the degree sign "^{\circ}", a prime) after a script: TeX takes
// "x^{2}^{\circ}" for a double superscript and stops, so the piece's script stands on an empty base, after the
// first script as the window draws it.
bool NeedsEmptyBase(std::string_view before, std::string_view piece) {
    return !piece.empty() && (piece.front() == '^' || piece.front() == '_' || piece.front() == '\'') &&
           LatexEndsInScript(before);
}

// Scripts before a base ("{}^{14}C") right after a scripted item would read as more scripts of that item: a blank
// keeps them apart, and TeX sets the two alike.
bool NeedsBlankBeforeLeftScript(std::string_view before, std::string_view piece) {
    return (piece.starts_with("{}^") || piece.starts_with("{}_")) && LatexEndsInScript(before);
}

}  // namespace

namespace {

// Text groups side by side are one group: a run of words is set as one text.
constexpr std::string_view kLatexTextGroup = "\\text{";

// Two texts joined at `joint`: signs on either side that would form a ligature of the text font stay apart.
void KeepTextSignsApart(std::string& text, size_t joint) {
    if (joint > 0 && joint < text.size() && MlLatexTextLigatureJoins(text[joint - 1], text[joint])) {
        text.insert(joint, kMlLatexTextSignsApart);
    }
}

}  // namespace

void MlJoinLatexAt(std::string& text, size_t start) {
    const std::string_view before(text.data(), start);
    const std::string_view piece = std::string_view(text).substr(start);
    if (piece.starts_with(kLatexTextGroup) && LatexEndsInTextGroup(before)) {
        // The closing brace before and the opening of the piece's group go.
        text.erase(start - 1, 1 + kLatexTextGroup.size());
        KeepTextSignsApart(text, start - 1);
        return;
    }
    if (NeedsEmptyBase(before, piece)) {
        text.insert(start, "{}");
        return;
    }
    if (NeedsBlankBeforeLeftScript(before, piece)) {
        text.insert(start, 1, ' ');
        return;
    }
    if (!piece.empty() && MlIsAsciiLetter(piece.front()) && EndsInControlWord(before)) {
        text.insert(start, 1, ' ');
    }
}

void MlAppendLatex(std::string& text, std::string_view piece) {
    constexpr std::string_view kTextGroup = kLatexTextGroup;
    if (piece.starts_with(kTextGroup) && LatexEndsInTextGroup(text)) {
        text.pop_back();
        const size_t joint = text.size();
        text += piece.substr(kTextGroup.size());
        KeepTextSignsApart(text, joint);
        return;
    }
    if (NeedsEmptyBase(text, piece)) {
        text += "{}";
    } else if (NeedsBlankBeforeLeftScript(text, piece)) {
        text += ' ';
    } else if (!piece.empty() && MlIsAsciiLetter(piece.front()) && EndsInControlWord(text)) {
        text += ' ';
    }
    text += piece;
}

namespace {

// The commands that LaTeX, latexsym and amssymb define as binary signs, in byte order.
constexpr std::string_view kLatexBinarySigns[] = {
    "\\Cap", "\\Cup", "\\amalg", "\\ast", "\\barwedge", "\\bigcirc", "\\bigtriangledown", "\\bigtriangleup",
    "\\boxdot", "\\boxminus", "\\boxplus", "\\boxtimes", "\\bullet", "\\cap", "\\cdot", "\\circ", "\\circledast",
    "\\circledcirc", "\\circleddash", "\\cup", "\\curlyvee", "\\curlywedge", "\\dagger", "\\ddagger", "\\diamond",
    "\\div", "\\divideontimes", "\\dotplus", "\\doublebarwedge", "\\gtrdot", "\\intercal", "\\leftthreetimes",
    "\\lessdot", "\\lhd", "\\ltimes", "\\mp", "\\odot", "\\ominus", "\\oplus", "\\oslash", "\\otimes", "\\pm", "\\rhd",
    "\\rightthreetimes", "\\rtimes", "\\setminus", "\\smallsetminus", "\\sqcap", "\\sqcup", "\\star", "\\times",
    "\\triangleleft", "\\triangleright", "\\unlhd", "\\unrhd", "\\uplus", "\\vee", "\\veebar", "\\wedge", "\\wr",
};
static_assert(std::is_sorted(std::begin(kLatexBinarySigns), std::end(kLatexBinarySigns)));

// TeX's class command for the math text when it is one binary sign or one relation; "" for anything else. A
// relation is what the aligned writers and the reader take for one (the symbol table's relations and arrows), so
// that the bold sign is spaced as the window spaces it.
std::string_view LatexSignClass(std::string_view math) {
    if (CMlMultiLine::IsLoneRelationLatex(math) || math.starts_with("\\not\\") || math.starts_with("\\not ")) {
        return "\\mathrel";
    }
    if (math.size() == 1) {
        switch (math[0]) {
        case '+': case '-': case '*': return "\\mathbin";
        default: return {};
        }
    }
    if (std::binary_search(std::begin(kLatexBinarySigns), std::end(kLatexBinarySigns), math)) {
        return "\\mathbin";
    }
    return {};
}

}  // namespace

std::string MlPlainLatexBold(std::string_view math) {
    static constexpr std::string_view kStyles[] = {"\\displaystyle", "\\textstyle", "\\scriptstyle",
                                                   "\\scriptscriptstyle"};
    std::string text = "\\mathchoice";
    for (const std::string_view style : kStyles) {
        text += "{\\mbox{\\boldmath$";
        text += style;
        MlAppendLatex(text, math);
        text += "$}}";
    }
    const std::string_view signClass = LatexSignClass(math);
    return signClass.empty() ? text : std::string(signClass) + "{" + text + "}";
}

namespace {

struct TexClassCommand {
    std::string_view Command;
    int32_t SpacingClass;
};
constexpr TexClassCommand kTexClassCommands[] = {
    {"\\mathord", 0},   {"\\mathop", 1},    {"\\mathbin", 3},   {"\\mathrel", 4},
    {"\\mathopen", 5},  {"\\mathclose", 6}, {"\\mathpunct", 7}, {"\\mathinner", 8},
};

constexpr int32_t kOrdinaryClass = 0;

// Letters and digits are TeX's ordinary atoms.
int32_t TexClassOf(int32_t spacingClass) { return spacingClass == 9 || spacingClass == 10 ? kOrdinaryClass : spacingClass; }

}  // namespace

int32_t MlTexClassOfCommand(std::string_view command) {
    for (const TexClassCommand& row : kTexClassCommands) {
        if (row.Command == command) {
            return row.SpacingClass;
        }
    }
    return -1;
}

std::string_view MlTexClassCommand(int32_t spacingClass) {
    for (const TexClassCommand& row : kTexClassCommands) {
        if (row.SpacingClass == spacingClass) {
            return row.Command;
        }
    }
    return {};
}

int32_t MlByteSpacingClass(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
        return 9;
    }
    if (c >= '0' && c <= '9') {
        return 10;
    }
    static constexpr struct {
        std::string_view Bytes;
        int32_t Class;
    } kByteClasses[] = {{"([{", 5}, {")]}", 6}, {"*+-^|", 3}, {",:;", 7}, {"<=>", 4}};
    for (const auto& row : kByteClasses) {
        if (row.Bytes.find(c) != std::string_view::npos) {
            return row.Class;
        }
    }
    return kOrdinaryClass;
}

namespace {

// The TeX class a sign of the symbol table is spaced as by its LaTeX name: a relation, a binary sign or an ordinary
// one. Asked of every symbol a copy writes with a class, so each thread keeps the answers it found.
int32_t SymbolTexClass(int32_t symbolId) {
    thread_local std::unordered_map<int32_t, int32_t> t_classes;
    if (const auto found = t_classes.find(symbolId); found != t_classes.end()) {
        return found->second;
    }
    uint32_t packages = 0;
    std::string name = CMlSymbol::GetLatexName(symbolId, ~0u, packages);
    if (name == "?") {
        name = CMlSymbol::GetLatexOverride(symbolId);  // the operator signs "=", "+" and "-"
    }
    const std::string_view command = LatexSignClass(name);
    const int32_t texClass = command.empty() ? kOrdinaryClass : MlTexClassOfCommand(command);
    t_classes.emplace(symbolId, texClass);
    return texClass;
}

}  // namespace

bool MlSpacedAsClass(const CMlBase& element, int32_t spacingClass) {
    const int32_t wanted = TexClassOf(spacingClass);
    if (element.Kind == MlKindCharacter) {
        const auto& character = static_cast<const CMlCharacter&>(element);
        if (character.WideText != 0) {
            return wanted == kOrdinaryClass;
        }
        return std::all_of(character.Text.begin(), character.Text.end(),
                           [&](char c) { return TexClassOf(MlByteSpacingClass(c)) == wanted; });
    }
    // A symbol's row is a relation, a binary sign or an ordinary one (a letter), as its LaTeX name says; a code
    // point is spaced as its byte, as the symbol of its character, or else as an ordinary sign.
    int32_t symbolId = -1;
    if (element.Kind == MlKindSymbol) {
        symbolId = static_cast<const CMlSymbol&>(element).SymbolId;
    } else if (const auto* unicode = dynamic_cast<const CMlUnicode*>(&element)) {
        if (unicode->Code < 0x80) {
            return TexClassOf(MlByteSpacingClass(static_cast<char>(unicode->Code))) == wanted;
        }
        symbolId = MlFindSymbolByUnicode(unicode->Code);
    }
    if (symbolId == -1) {
        return wanted == kOrdinaryClass;
    }
    return SymbolTexClass(symbolId) == wanted;
}

namespace {

// Letters in the look the text gives letters (no style record of their own: italic), which the QXF readers would
// style by themselves: the readers take a spacing class as saying nothing of the letters' style, and so would find
// a function name in them ("\mathrel{sin}" is TeX's italic s, i and n, never the function sin).
bool LettersOfTheirDefaultLook(const CMlCharacter& character) {
    return character.Style->Set == 0 && character.WideText == 0 && !character.Text.empty() &&
           std::all_of(character.Text.begin(), character.Text.end(), [](char c) { return MlIsAsciiLetter(c); });
}

// The record that writes the Variable style, the letters' italic, as the characters' own ("\C[,,,2](sin)").
const CMlAttribute& VariableStyleOfTheirOwn() {
    static const CMlAttribute style = [] {
        constexpr int32_t kVariableStyleId = 2;
        CMlAttribute record;
        record.Set = 1;
        record.StyleIndex = kVariableStyleId;
        return record;
    }();
    return style;
}

}  // namespace

void MlKeepRowClass(CMlTemplate& row, uint32_t from, int32_t spacingClass) {
    if (spacingClass < 0) {
        return;
    }
    for (uint32_t k = from; k < static_cast<uint32_t>(row.GetChildCount()); ++k) {
        CMlBase* element = row.GetChild(k);
        const auto own = static_cast<int8_t>(MlSpacedAsClass(*element, spacingClass) ? -1 : spacingClass);
        if (auto* character = dynamic_cast<CMlCharacter*>(element)) {
            character->SpacingClass = own;
            if (own != -1 && LettersOfTheirDefaultLook(*character)) {
                character->SetStyle(VariableStyleOfTheirOwn());
            }
        } else if (auto* symbol = dynamic_cast<CMlSymbol*>(element)) {
            symbol->SpacingClass = own;
        } else if (auto* unicode = dynamic_cast<CMlUnicode*>(element)) {
            unicode->SpacingClass = own;
        }
    }
}

MlOperatorSpaces MlOperatorSpacesOfClass(const CMlBase& element, int32_t spacingClass) {
    // The values KaTeX writes for TeX's spaces (a relation's, which it leaves to the dictionary, to four places),
    // which the MathML reader reads back as the class.
    switch (spacingClass) {
    case kOrdinaryClass: return {"0em", "0em"};  // TeX's 1{,}5, a{+}b: no space on either side
    case 3: return MlSpacedAsClass(element, 3) ? MlOperatorSpaces{} : MlOperatorSpaces{"0.22em", "0.22em"};
    case 4: return MlSpacedAsClass(element, 4) ? MlOperatorSpaces{} : MlOperatorSpaces{"0.2778em", "0.2778em"};
    case 7: return MlSpacedAsClass(element, 7) ? MlOperatorSpaces{} : MlOperatorSpaces{"0em", "0.17em"};
    default: return {};
    }
}

bool MlSignKeepsTexClassAlone(const CMlBase& element) {
    int8_t own = -1;
    if (const auto* character = dynamic_cast<const CMlCharacter*>(&element)) {
        own = character->SpacingClass;
    } else if (const auto* symbol = dynamic_cast<const CMlSymbol*>(&element)) {
        own = symbol->SpacingClass;
    } else if (const auto* unicode = dynamic_cast<const CMlUnicode*>(&element)) {
        own = unicode->SpacingClass;
    } else {
        return false;
    }
    // The classes TeX spaces a sign by that an ordinary atom would lose: a binary sign, a relation, punctuation.
    constexpr int32_t kKept[] = {3, 4, 7};
    return std::any_of(std::begin(kKept), std::end(kKept), [&](int32_t texClass) {
        return own >= 0 ? TexClassOf(own) == texClass : MlSpacedAsClass(element, texClass);
    });
}

bool MlLatexIsOneToken(std::string_view latex) {
    if (latex.empty()) {
        return false;
    }
    if (latex[0] == '\\') {
        // A control symbol ("\|"), or a control word and nothing after its letters.
        if (latex.size() == 2) {
            return !MlIsAsciiLetter(latex[1]);
        }
        return std::all_of(latex.begin() + 1, latex.end(), [](char c) { return MlIsAsciiLetter(c); });
    }
    // One character, none that TeX reads as a group, a script, a comment or a shift of mode.
    size_t pos = 0;
    NextUtf8(latex, pos);
    return pos == latex.size() && std::string_view("{}%^_&#~$ ").find(latex[0]) == std::string_view::npos;
}

std::u16string MlDoubleByteToUtf16(std::string_view bytes) {
    const std::string utf8 = DoubleByteTextToUtf8(bytes);
    std::u16string out;
    out.reserve(utf8.size());
    size_t pos = 0;
    while (pos < utf8.size()) {
        uint32_t cp = NextUtf8(utf8, pos);
        // Control characters other than tab, line feed and carriage return cannot stand in an XML text.
        if ((cp < 0x20 && cp != 0x09 && cp != 0x0A && cp != 0x0D) || cp == 0xFFFE || cp == 0xFFFF) {
            cp = 0xFFFD;
        }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

std::string MlLatexUtf8Text(std::string_view text, bool doubleByte, bool signsAsText) {
    std::string utf8;
    if (doubleByte) {
        utf8 = DoubleByteTextToUtf8(text);
    } else {
        utf8.reserve(text.size() + 8);
        for (const char c : text) {
            const uint32_t cp = Cp1252ToUnicode(static_cast<unsigned char>(c));
            AppendUtf8(utf8, cp != 0 || c == 0 ? cp : 0xFFFD);
        }
    }
    return MlLatexTextOfUtf8(utf8, signsAsText);
}

std::string MlLatexTextOfUtf8(std::string_view utf8, bool signsAsText) {
    const std::string escaped = MlEscapeLatexText(utf8, signsAsText);  // touches ASCII bytes only
    std::string out;
    out.reserve(escaped.size() + 8);
    bool inText = false;
    for (size_t pos = 0; pos < escaped.size();) {
        const size_t at = pos;
        uint32_t cp = NextUtf8(escaped, pos);
        // Letters of other scripts, and the dashes, which LaTeX sets in text mode only.
        const bool letter = MlIsScriptLetter(cp) || (cp >= 0x2010 && cp <= 0x2015);
        if (letter != inText) {
            out += letter ? "\\text{" : "}";
            inText = letter;
        }
        // A sign LaTeX sets in text only, each in an \mbox, which reads back as the sign.
        if (signsAsText && cp >= 0x80 && MlLatexIsTextOnlySign(cp)) {
            out += "\\mbox{";
            out += MlLatexTextModeOfUtf8(std::string_view(escaped).substr(at, pos - at));
            out += '}';
            continue;
        }
        if (cp < 0x20 || cp == 0x7F) {
            // A control character of a damaged text is no character LaTeX reads.
            AppendUtf8(out, 0xFFFD);
        } else if (cp == 0xA0) {
            out += '~';  // the no-break space as TeX's tie, which the reader reads back as the character
        } else if (cp < 0x80 || MlIsWritableCodePoint(cp)) {
            out.append(escaped, at, pos - at);
        } else {
            AppendUtf8(out, 0xFFFD);
        }
    }
    if (inText) {
        out += '}';
    }
    return out;
}

const char* MlTokenOfCode(uint32_t code) {
    if (code >= '0' && code <= '9') {
        return "mn";
    }
    if ((code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z')) {
        return "mi";
    }
    if (code < 0x80) {
        return "mo";
    }
    // Latin-1 letters (not the multiplication and division signs), the feminine and masculine ordinals and micro.
    if ((code >= 0xC0 && code <= 0xFF && code != 0xD7 && code != 0xF7) || code == 0xAA || code == 0xB5 ||
        code == 0xBA) {
        return "mi";
    }
    // Latin Extended letters, dotless i and j among them.
    if (code >= 0x100 && code <= 0x24F) {
        return "mi";
    }
    // Greek letters and their variant forms (not the signs and marks of the block).
    if ((code >= 0x391 && code <= 0x3A9) || (code >= 0x3B1 && code <= 0x3C9) || (code >= 0x3D0 && code <= 0x3F5)) {
        return "mi";
    }
    // Letter-like symbols: the double-struck, script and fraktur capitals, Planck's constants, ell, the Hebrew
    // letters; not the degree signs, the account marks or the arrows of the block.
    if ((code >= 0x2102 && code <= 0x2149 && code != 0x2103 && code != 0x2109 && code != 0x2116 && code != 0x2117 &&
         code != 0x211E && code != 0x2120 && code != 0x2122 && code != 0x2123 && code != 0x2125 && code != 0x2129 &&
         code != 0x212E && code != 0x213A && code != 0x213B && !(code >= 0x2140 && code <= 0x2144))) {
        return "mi";
    }
    if (code == 0x2202 || code == 0x2205 || code == 0x2207 || code == 0x221E) {
        return "mi";
    }
    if (code >= 0x1D7CE && code <= 0x1D7FF) {
        return "mn";
    }
    if (code >= 0x1D400 && code <= 0x1D7CB) {
        return "mi";
    }
    // Letters of the other scripts (Cyrillic, Armenian, Hebrew, ...) are identifiers like Latin and Greek ones.
    if (MlIsScriptLetter(code)) {
        return "mi";
    }
    return "mo";
}

uint32_t MlCodeOfNumericEntity(std::string_view entity) {
    if (entity.size() < 3 || entity[0] != '#' || (entity[1] != 'x' && entity[1] != 'X')) {
        return 0;
    }
    uint32_t code = 0;
    for (size_t i = 2; i < entity.size(); ++i) {
        const char c = entity[i];
        uint32_t digit = 0;
        if (c >= '0' && c <= '9') {
            digit = static_cast<uint32_t>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            digit = static_cast<uint32_t>(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            digit = static_cast<uint32_t>(c - 'A' + 10);
        } else {
            return 0;
        }
        if (code > 0x10FFFF) {
            return 0;
        }
        code = code * 16 + digit;
    }
    return code <= 0x10FFFF ? code : 0;
}
