// The LaTeX element sequence: a group's text cut into tokens, bases paired with their scripts, and every other
// token run through the reader of its kind.
#include <algorithm>
#include <utility>
#include <new>
#include <span>

#include "convert/import/latex/ml_latex.h"
#include "convert/import/latex/ml_latex_build.h"
#include "convert/import/latex/ml_latex_text.h"
#include "convert/tree/ml_accent.h"
#include "convert/tree/ml_error.h"
#include "convert/tree/ml_fence.h"
#include "convert/tree/ml_integral.h"
#include "convert/tree/ml_largeop.h"
#include "convert/tree/ml_multiline.h"
#include "convert/tree/ml_script.h"
#include "convert/tree/ml_strike.h"
#include "convert/tree/ml_row_space.h"
#include "convert/tree/ml_row_text.h"
#include "convert/tree/ml_vocab_symbols.h"
#include "convert/tree/ml_vocab_unicode.h"
#include "foundation/function_names.h"
#include "foundation/plain_tex_forms.h"

namespace {

constexpr const char* kReadElements = "CMlLatex::ReadElements";
constexpr const char* kReadScript = "CMlLatex::ReadScript";
constexpr const char* kReadSymbol = "CMlLatex::ReadSymbol";

// Targets from this version on have integrals and big operators with limits, and multi-scripts.
constexpr uint16_t kLimitTemplatesVersion = 510;

bool IsScript(const CMlLatexToken& token) {
    return token.kind == MlLatexSubscript || token.kind == MlLatexSuperscript;
}

// The scripts after the token at `i`: a subscript, a superscript or both in either order; the index after them.
size_t LatexScriptsAfter(const CMlLatexTokenList& tokens, size_t i, const CMlLatexToken*& subscript,
                         const CMlLatexToken*& superscript) {
    const CMlLatexToken& first = tokens[i + 1];
    const bool pair = i + 2 < tokens.size() && IsScript(tokens[i + 2]) && tokens[i + 2].kind != first.kind;
    const CMlLatexToken* second = pair ? &tokens[i + 2] : nullptr;
    subscript = first.kind == MlLatexSubscript ? &first : second;
    superscript = first.kind == MlLatexSuperscript ? &first : second;
    return i + (pair ? 3 : 2);
}

// The letters of the upright word that fills a group, as plain LaTeX writes an operator name inside \mathop
// ("\mathrm{Var}", "\rm Var"); empty for anything else.
std::string_view UprightWordOf(std::string_view group) {
    const std::string_view text = MlLatexTrimView(group);
    for (const std::string_view command : {std::string_view("\\mathrm"), std::string_view("\\rm")}) {
        if (!text.starts_with(command) ||
            (text.size() > command.size() && MlIsAsciiLetterByte(text[command.size()]))) {
            continue;
        }
        std::string_view word = MlLatexTrimView(text.substr(command.size()));
        if (word.size() >= 2 && word.front() == '{' && word.back() == '}') {
            word = MlLatexTrimView(word.substr(1, word.size() - 2));
        } else if (command == "\\mathrm") {
            return {};  // \mathrm takes its argument in braces here
        }
        const bool letters = !word.empty() && std::all_of(word.begin(), word.end(), MlIsAsciiLetterByte);
        return letters ? word : std::string_view();
    }
    return {};
}

// Gives the elements a token made the class of TeX's class command before it, when the token is done with.
struct ClassOfToken {
    CMlTemplate* Row;
    uint32_t From;
    int32_t SpacingClass;
    ~ClassOfToken() {
        if (SpacingClass >= 0) {
            MlKeepRowClass(*Row, From, SpacingClass);
        }
    }
};

constexpr int32_t kMathOpClass = 1;  // the class \mathop gives

// Whether the group is the form of a sign built of others (PlainSignFormOfClassForm) whose class command gives the
// class.
bool IsBuiltSignOfClass(std::string_view group, int32_t spacingClass) {
    const plain_sign_form* built = PlainSignFormOfClassForm(MlLatexTrimView(group));
    return built != nullptr && MlTexClassOfCommand(built->form.substr(0, built->form.find('{'))) == spacingClass;
}
constexpr int32_t kOrdinaryClass = 0;  // TeX's class of a group

// Whether the token is a quote mark, which maths reads as a prime (f' is f^{\prime}).
bool IsPrimeMark(const CMlLatexToken& token) { return token.kind == MlLatexCharacter && token.name == "'"; }

// Whether the token at `at` is the character `name` written right after the token before it.
bool JoinsAs(const CMlLatexTokenList& tokens, size_t at, std::string_view name) {
    return at < tokens.size() && tokens[at].kind == MlLatexCharacter && tokens[at].name == name &&
           !tokens[at].blankBefore;
}

// The character TeX's text ligatures make of the tokens from `at` on, and how many tokens it takes: `` and '' the
// double quotation marks, ` and ' the single ones, -- and --- the en and em dashes, !` and ?` the inverted
// exclamation and question marks. Empty when the token starts none.
std::string_view TextLigature(const CMlLatexTokenList& tokens, size_t at, size_t& used) {
    const CMlLatexToken& token = tokens[at];
    used = 1;
    if (token.kind != MlLatexCharacter) {
        return {};
    }
    if (token.name == "`" || token.name == "'") {
        const bool doubled = JoinsAs(tokens, at + 1, token.name);
        used = doubled ? 2 : 1;
        return token.name == "`" ? (doubled ? "\u201C" : "\u2018") : (doubled ? "\u201D" : "\u2019");
    }
    if (token.name == "-" && JoinsAs(tokens, at + 1, "-")) {
        used = JoinsAs(tokens, at + 2, "-") ? 3 : 2;
        return used == 3 ? "\u2014" : "\u2013";
    }
    if ((token.name == "!" || token.name == "?") && JoinsAs(tokens, at + 1, "`")) {
        used = 2;
        return token.name == "!" ? "\u00A1" : "\u00BF";
    }
    return {};
}

// Whether primes written as quote marks after the token are its own: not after an operator, a relation, an
// opening or a punctuation mark (a+'x), where the prime stands alone.
bool TakesPrimes(const CMlLatexToken& token) {
    if (token.kind != MlLatexCharacter) {
        return token.kind != MlLatexComment && token.kind != MlLatexOperator;
    }
    return token.name != "'" && token.name.find_first_of(",;:([{|") == std::string::npos &&
           MlGetOperatorSymbolId(token.name) == -1;
}

// The scripts after the base at `i`, with the quote marks among them when `primes` (maths): TeX reads a run of
// quote marks right after the base or its subscript as a superscript of as many \prime, which a superscript right
// after the run continues (f'_1 and f_1' are f_1^{\prime}, f''^2 is f^{\prime\prime2}). That superscript is made
// in `primed`. A subscript, a superscript or both in either order; the index after them.
size_t LatexScriptsAndPrimesAfter(const CMlLatexTokenList& tokens, size_t i, bool primes,
                                  const CMlLatexToken*& subscript, const CMlLatexToken*& superscript,
                                  CMlLatexToken& primed) {
    subscript = nullptr;
    superscript = nullptr;
    size_t marks = 0;
    bool run = true;  // a quote mark still belongs to the run
    size_t j = i + 1;
    for (; j < tokens.size(); ++j) {
        const CMlLatexToken& token = tokens[j];
        if (primes && run && superscript == nullptr && IsPrimeMark(token)) {
            ++marks;
            continue;
        }
        run = marks == 0;
        if (token.kind == MlLatexSubscript && subscript == nullptr) {
            subscript = &token;
        } else if (token.kind == MlLatexSuperscript && superscript == nullptr) {
            superscript = &token;
        } else {
            break;
        }
    }
    if (marks > 0) {
        std::string text;
        text.reserve(marks * 6 + 1);
        for (size_t k = 0; k < marks; ++k) {
            text += "\\prime";
        }
        if (superscript != nullptr) {
            text += ' ';
            text += MlLatexArgument(*superscript, 0);
        }
        primed.kind = MlLatexSuperscript;
        primed.name = "^";
        primed.arguments.assign(1, std::move(text));
        superscript = &primed;
    }
    return j;
}

// Whether the text before `end` ends in a control word, whose name the blanks after it end (they are no space).
bool LatexEndsInControlWord(std::string_view text, size_t end) {
    size_t at = end;
    while (at > 0 && MlIsAsciiLetterByte(text[at - 1])) {
        --at;
    }
    if (at == end || at == 0 || text[at - 1] != '\\') {
        return false;
    }
    // An even run of backslashes before the letters is escaped backslashes, not a command.
    return MlLatexEscaped(text, at);
}

// The end of the number whose first digit ends before `pos`: the digits that follow, then a decimal point with
// at least one digit after it and those digits.
size_t LatexNumberEnd(std::string_view text, size_t pos) {
    auto digitsFrom = [&](size_t at) {
        while (at < text.size() && MlIsAsciiDigitByte(text[at])) {
            ++at;
        }
        return at;
    };
    pos = digitsFrom(pos);
    if (pos + 1 < text.size() && text[pos] == '.' && MlIsAsciiDigitByte(text[pos + 1])) {
        pos = digitsFrom(pos + 1);
    }
    return pos;
}

// The command name a base token is: the command, or the one command a group holds and nothing else; empty for
// any other token.
// The integral command a group stands for when it holds integral signs joined by negative spaces, with the circle
// or arrow the LaTeX exports draw over them where LaTeX has no sign of its own (\int\!\!\!\int is \iint, the
// same with a circle \oiint, \int with a circling arrow the arrowed contour sign); empty for anything else.
std::string JoinedIntegralName(std::string_view group) {
    // The circle and arrow forms the exports write over the joined signs.
    static constexpr std::string_view kCircles[] = {"\\bigcirc", "\\circ"};
    static constexpr std::string_view kSpaces[] = {"\\!", "\\,", "\\;"};
    int32_t signs = 0;
    bool circle = false;
    std::string_view arrow;
    size_t i = 0;
    while (i < group.size()) {
        const std::string_view rest = group.substr(i);
        if (group[i] == ' ') {
            ++i;
            continue;
        }
        if (rest.starts_with("\\int") && (rest.size() == 4 || !MlIsAsciiLetterByte(rest[4]))) {
            ++signs;
            i += 4;
            continue;
        }
        bool matched = false;
        for (const std::string_view space : kSpaces) {
            if (rest.starts_with(space)) {
                i += space.size();
                matched = true;
                break;
            }
        }
        if (matched) {
            continue;
        }
        // A circle in a size box: \mbox{<size command>\lower0.3ex\hbox{$\circ$}}.
        constexpr std::string_view kBoxOpen = "\\mbox{\\";
        constexpr std::string_view kBoxClose = "\\lower0.3ex\\hbox{$\\circ$}}";
        if (!circle && rest.starts_with(kBoxOpen)) {
            size_t end = kBoxOpen.size();
            while (end < rest.size() && MlIsAsciiLetterByte(rest[end])) {
                ++end;
            }
            if (end > kBoxOpen.size() && rest.substr(end).starts_with(kBoxClose)) {
                circle = true;
                i += end + kBoxClose.size();
                continue;
            }
        }
        for (const std::string_view mark : kCircles) {
            if (!circle && rest.starts_with(mark) &&
                (rest.size() == mark.size() || !MlIsAsciiLetterByte(rest[mark.size()]))) {
                circle = true;
                i += mark.size();
                matched = true;
                break;
            }
        }
        for (const std::string_view mark : {std::string_view("\\circlearrowright"), std::string_view("\\circlearrowleft")}) {
            if (!matched && arrow.empty() && rest.starts_with(mark) &&
                (rest.size() == mark.size() || !MlIsAsciiLetterByte(rest[mark.size()]))) {
                arrow = mark;
                i += mark.size();
                matched = true;
            }
        }
        if (!matched) {
            return std::string();
        }
    }
    if (!arrow.empty()) {
        return signs == 1 && !circle ? (arrow == "\\circlearrowright" ? "\\ointclockwise" : "\\ointctrclockwise")
                                     : std::string();
    }
    if (signs == 2 || signs == 3) {
        return circle ? (signs == 2 ? "\\oiint" : "\\oiiint") : (signs == 2 ? "\\iint" : "\\iiint");
    }
    return std::string();
}

// How a token stands to the body of a big operator before it: an opening bracket takes the tokens up to its
// partner, a closing bracket, a relation or a punctuation sign stays outside, anything else is the body.
enum class BodyRole { kElement, kOpening, kClosing, kOutside };

BodyRole BodyRoleOf(const CMlLatexToken& token) {
    static constexpr std::string_view kOpenings[] = {"(", "[", "{", "\\langle", "\\lbrace", "\\lbrack", "\\lfloor",
                                                     "\\lceil", "\\lvert", "\\lVert", "\\lgroup", "\\llbracket"};
    static constexpr std::string_view kClosings[] = {")", "]", "}", "\\rangle", "\\rbrace", "\\rbrack", "\\rfloor",
                                                     "\\rceil", "\\rvert", "\\rVert", "\\rgroup", "\\rrbracket"};
    static constexpr std::string_view kPunctuation[] = {",", ";", ".", "!", "?", "\\ldotp", "\\cdotp"};
    if (token.kind != MlLatexCharacter && token.kind != MlLatexCommand) {
        return BodyRole::kElement;
    }
    const std::string_view name = token.name;
    const auto listed = [&](std::span<const std::string_view> names) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    if (listed(kOpenings)) {
        return BodyRole::kOpening;
    }
    if (listed(kClosings)) {
        return BodyRole::kClosing;
    }
    if (listed(kPunctuation) || name == "\\not" || CMlMultiLine::LeadingRelationLength(name) == name.size()) {
        return BodyRole::kOutside;
    }
    return BodyRole::kElement;
}

// Whether a token may take what follows it as its body: a command (an integral or a big operator), a group of
// joined integral signs, or limits stacked on such an operator ("\\underset", "\\overset").
bool TakesBody(const CMlLatexToken& token) {
    constexpr uint32_t kStackedScript = 52;
    return token.kind == MlLatexCommand || token.kind == kStackedScript ||
           (token.kind == MlLatexGroup && !JoinedIntegralName(token.name).empty());
}

std::string LatexOperatorName(const CMlLatexToken& base) {
    if (base.kind == MlLatexCommand) {
        return base.name;
    }
    if (base.kind != MlLatexGroup) {
        return std::string();
    }
    if (std::string joined = JoinedIntegralName(base.name); !joined.empty()) {
        return joined;
    }
    std::string inner = CMlLatex::Trim(base.name);
    bool word = inner.size() > 1 && inner[0] == '\\';
    for (size_t i = 1; i < inner.size() && word; ++i) {
        word = MlIsAsciiLetterByte(inner[i]);
    }
    return word ? inner : std::string();
}

// Puts a depth counter back to its value when the scope ends.
struct DepthRestore {
    int32_t& Depth;
    int32_t Value;
    ~DepthRestore() { Depth = Value; }
};

// The inside of the braced group at `pos` when its closing brace ends the text, blanks after it aside. In text
// (`blanksCount`) the blanks around the group are word spaces of their own: the group is the whole text only with
// none before or after it.
bool WholeGroup(std::string_view text, size_t pos, std::string_view& inside, bool blanksCount) {
    if (pos >= text.size() || text[pos] != '{' || (blanksCount && pos != 0)) {
        return false;
    }
    const size_t close = MlLatexClosingBracket(text, pos + 1, '{', '}');
    if (close >= text.size()) {
        return false;
    }
    size_t after = close + 1;
    if (!blanksCount) {
        MlSkipBlanks(text, after);
    }
    if (after < text.size()) {
        return false;
    }
    inside = text.substr(pos + 1, close - pos - 1);
    return true;
}

}  // namespace

// Kinds whose readers are not listed here are dropped with a warning.
const std::array<CMlLatex::Reader, MlLatexKindCount> CMlLatex::Readers = [] {
    std::array<Reader, MlLatexKindCount> readers{};
    readers.fill(&CMlLatex::ReadIgnored);
    readers[MlLatexGroup] = &CMlLatex::ReadGroup;
    readers[MlLatexCommand] = &CMlLatex::ReadSymbol;
    readers[MlLatexCharacter] = &CMlLatex::ReadCharacters;
    readers[MlLatexInlineMath] = &CMlLatex::ReadInlineMath;
    readers[MlLatexOperator] = &CMlLatex::ReadOperatorClass;
    readers[MlLatexComment] = &CMlLatex::ReadNothing;
    readers[35] = &CMlLatex::ReadFirstArgument;           // "\ooalign"
    readers[MlLatexMathChoice] = &CMlLatex::ReadMathChoice;
    readers[36] = &CMlLatex::ReadMBox;                     // "\hbox": text, as "\mbox"
    readers[37] = &CMlLatex::ReadMBoxWithWarning;          // "\hbox to": the width is dropped
    readers[41] = &CMlLatex::ReadMBoxWithWarning;          // "\raisebox"
    readers[42] = &CMlLatex::ReadMBoxWithWarning;          // "\makebox"
    readers[43] = &CMlLatex::ReadFirstArgumentWithWarning; // "\smash"
    readers[44] = &CMlLatex::ReadNothing;                  // "\rule"
    readers[45] = &CMlLatex::ReadNothing;                  // "\fboxsep"
    readers[46] = &CMlLatex::ReadNothing;                  // "\label"
    readers[2] = &CMlLatex::ReadFraction;
    readers[3] = &CMlLatex::ReadFBox;
    readers[4] = &CMlLatex::ReadRoot;
    readers[5] = &CMlLatex::ReadCube;
    readers[6] = &CMlLatex::ReadFourthRoot;
    readers[7] = &CMlLatex::ReadUnderOver;
    readers[8] = &CMlLatex::ReadUnderOverArrow;
    readers[9] = &CMlLatex::ReadAccentUpper;
    readers[12] = &CMlLatex::ReadAlign;
    readers[13] = &CMlLatex::ReadStackrel;
    readers[14] = &CMlLatex::ReadTrigon;
    readers[15] = &CMlLatex::ReadMod;
    readers[16] = &CMlLatex::ReadNegativeThinSpace;
    readers[17] = &CMlLatex::ReadMSpace;
    readers[18] = &CMlLatex::ReadHSpace;
    readers[MlLatexFence] = &CMlLatex::ReadLeftRight;
    readers[20] = &CMlLatex::ReadArrayOrDivision;
    readers[21] = &CMlLatex::ReadVerbatim;
    readers[22] = &CMlLatex::ReadStackrel;
    readers[26] = &CMlLatex::ReadMBox;
    readers[28] = &CMlLatex::ReadFont;
    readers[29] = &CMlLatex::ReadColor;
    readers[30] = &CMlLatex::ReadPhantom;
    readers[33] = &CMlLatex::ReadKern;
    readers[38] = &CMlLatex::ReadLap;
    readers[39] = &CMlLatex::ReadRaiseLower;
    readers[40] = &CMlLatex::ReadRaiseLower;
    readers[MlLatexDisplayStyle] = &CMlLatex::ReadDisplayStyle;
    readers[48] = &CMlLatex::ReadAligned;
    readers[49] = &CMlLatex::ReadAligned;
    readers[50] = &CMlLatex::ReadMatrix;
    readers[51] = &CMlLatex::ReadLongArrow;
    readers[52] = &CMlLatex::ReadUnderOverSet;
    readers[53] = &CMlLatex::ReadTextMode;
    readers[MlLatexFraction] = &CMlLatex::ReadOver;
    readers[MlLatexLines] = &CMlLatex::ReadArrayCR;
    readers[MlLatexBinom] = &CMlLatex::ReadBinom;
    readers[MlLatexGenfrac] = &CMlLatex::ReadGenfrac;
    readers[MlLatexOperatorName] = &CMlLatex::ReadOperatorName;
    readers[MlLatexCancel] = &CMlLatex::ReadCancel;
    readers[MlLatexSubstack] = &CMlLatex::ReadSubstack;
    readers[MlLatexMuSpace] = &CMlLatex::ReadMuSpace;
    readers[MlLatexFourDots] = &CMlLatex::ReadFourDots;
    readers[MlLatexTag] = &CMlLatex::ReadTag;
    return readers;
}();

namespace {

// Packed tokens: each number in 7-bit groups, the low group first and a high bit on every group but the last;
// each text as its length and its bytes.
void PackLatexNumber(std::string& out, size_t n) {
    while (n >= 0x80) {
        out += static_cast<char>((n & 0x7F) | 0x80);
        n >>= 7;
    }
    out += static_cast<char>(n);
}

void PackLatexText(std::string& out, const std::string& text) {
    PackLatexNumber(out, text.size());
    out += text;
}

size_t UnpackLatexNumber(const std::string& in, size_t& at) {
    size_t n = 0;
    for (unsigned shift = 0;; shift += 7) {
        const auto byte = static_cast<unsigned char>(in[at++]);
        n |= static_cast<size_t>(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0) {
            return n;
        }
    }
}

std::string UnpackLatexText(const std::string& in, size_t& at) {
    const size_t length = UnpackLatexNumber(in, at);
    std::string text(in, at, length);
    at += length;
    return text;
}

}  // namespace

const CMlLatexToken& CMlLatexTokenList::operator[](size_t i) const {
    while (base_ + window_.size() <= i) {
        window_.push_back(Unpack());
    }
    return window_[i - base_];
}

void CMlLatexTokenList::clear() {
    window_.clear();
    base_ = 0;
    kept_ = 0;
    packedCount_ = 0;
    packed_.clear();
    unpackAt_ = 0;
    packs_ = false;
}

void CMlLatexTokenList::PackAsItGoes() {
    clear();
    packs_ = true;
}

void CMlLatexTokenList::Add(CMlLatexToken&& token) {
    if (!packs_ || (packedCount_ == 0 && window_.size() < kKeptTokens)) {
        window_.push_back(std::move(token));
        return;
    }
    if (packedCount_ == 0) {
        kept_ = window_.size();
    }
    Pack(token);
    ++packedCount_;
}

void CMlLatexTokenList::Pack(const CMlLatexToken& token) {
    PackLatexNumber(packed_, token.kind * 2 + (token.blankBefore ? 1 : 0));
    PackLatexText(packed_, token.name);
    PackLatexText(packed_, token.closeName);
    PackLatexNumber(packed_, token.options.size());
    for (const std::string& option : token.options) {
        PackLatexText(packed_, option);
    }
    PackLatexNumber(packed_, token.arguments.size());
    for (const std::string& argument : token.arguments) {
        PackLatexText(packed_, argument);
    }
}

CMlLatexToken CMlLatexTokenList::Unpack() const {
    CMlLatexToken token;
    const size_t kindAndBlank = UnpackLatexNumber(packed_, unpackAt_);
    token.kind = static_cast<uint32_t>(kindAndBlank / 2);
    token.blankBefore = (kindAndBlank & 1) != 0;
    token.name = UnpackLatexText(packed_, unpackAt_);
    token.closeName = UnpackLatexText(packed_, unpackAt_);
    token.options.resize(UnpackLatexNumber(packed_, unpackAt_));
    for (std::string& option : token.options) {
        option = UnpackLatexText(packed_, unpackAt_);
    }
    token.arguments.resize(UnpackLatexNumber(packed_, unpackAt_));
    for (std::string& argument : token.arguments) {
        argument = UnpackLatexText(packed_, unpackAt_);
    }
    return token;
}

void CMlLatexTokenList::ReleaseBefore(size_t i) const {
    if (!packs_) {
        return;
    }
    while (!window_.empty() && base_ < i) {
        window_.pop_front();
        ++base_;
    }
}

bool CMlLatex::GetElementList(std::string_view text, CMlLatexTokenList& list, bool warn, bool pack) {
    list.clear();
    if (pack) {
        list.PackAsItGoes();
    }
    const CMlLatexSizedPairs pairs(text);
    // The lines a row break ("\\\\", "\\cr", "\\newline") ends, with the extra space each break asks for, and where
    // the line after the last break starts.
    std::vector<std::string> lines;
    std::vector<std::string> lineSpaces;
    size_t lineStart = 0;
    size_t count = 0;
    CMlLatexToken token;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t before = pos;
        MlSkipBlanks(text, pos);
        if (pos >= text.size()) {
            break;  // blanks at the end end the list
        }
        const size_t start = pos;
        // A fresh token; what a packed token held keeps its room for the next.
        token.kind = 0;
        token.name.clear();
        token.closeName.clear();
        token.options.clear();
        token.arguments.clear();
        token.blankBefore = false;
        bool noToken = false;
        if (!GetNextElement(text, pos, token, &noToken)) {
            if (!noToken) {
                return false;
            }
            // A character no token begins with is passed over.
            const size_t length = MlLatexCharacterLength(text, start);
            if (warn) {
                MlReportWarning(kMlLatexIgnored, std::string(text.substr(start, length)));
            }
            pos = start + length;
            continue;
        }
        if (token.kind == MlLatexCharacter && token.name.size() == 1 && MlIsAsciiDigitByte(token.name[0])) {
            // A number is one element: its digits, and a decimal point between digits with the digits after it
            // ("12.34", as TeX sets it, without space after the point).
            pos = LatexNumberEnd(text, pos);
            token.name.assign(text.substr(start, pos - start));
        }
        if (token.kind == MlLatexFraction) {
            // "\over" and "\atop" take the whole group: what stands before the name and what follows it.
            token.arguments = {std::string(text.substr(0, start)), std::string(text.substr(pos))};
            list.clear();
            list.push_back(std::move(token));
            return true;
        }
        if (token.kind == 29 && token.name == "\\color") {
            // "\\color{red}" colours the rest of its group.
            token.arguments.push_back(std::string(text.substr(pos)));
            pos = text.size();
        }
        if (count > 0 && token.kind == MlLatexCommand && IsGroupStyleWord(token.name)) {
            // A style or size command within the group acts on the rest of it: the rest is read as a group of
            // its own that starts with the command.
            token.kind = MlLatexGroup;
            token.name = std::string(text.substr(start));
            pos = text.size();
        }
        token.blankBefore = start != before && !LatexEndsInControlWord(text, before);
        if (token.kind == MlLatexCommand &&
            (token.name == kMlLatexRowBreak || token.name == "\\cr" || token.name == "\\newline")) {
            // A row break ends a line, as KaTeX and MathJax break the line there; the break itself makes nothing.
            lines.emplace_back(MlLatexTrimView(text.substr(lineStart, start - lineStart)));
            lineSpaces.push_back(token.options.empty() ? std::string() : token.options.front());
            lineStart = pos;
            continue;
        }
        ++count;
        list.Add(std::move(token));
    }
    if (!lines.empty()) {
        // The lines the breaks end, and the rest when it holds anything, become one list of lines; a break that
        // ends the only line changes nothing.
        if (const std::string_view rest = text.substr(std::min(lineStart, text.size()));
            !MlLatexTrimView(rest).empty()) {
            lines.emplace_back(MlLatexTrimView(rest));
            lineSpaces.emplace_back();
        }
        if (lines.size() >= 2) {
            CMlLatexToken rows;
            rows.kind = MlLatexLines;
            rows.arguments = std::move(lines);
            rows.options = std::move(lineSpaces);
            list.clear();
            list.push_back(std::move(rows));
        }
    } else if (count == 0) {
        // An empty group is an empty list of lines, which adds nothing.
        CMlLatexToken rows;
        rows.kind = MlLatexLines;
        list.clear();
        list.push_back(std::move(rows));
    }
    return true;
}

bool CMlLatex::ReadElements(std::string_view text, const CMlAttribute& style, CMlTemplate* parent, int32_t textMode,
                            bool resetOffset, uint8_t multiLine) {
    const DepthRestore restore{groupDepth_, groupDepth_};
    if (groupDepth_ >= kMaxGroupDepth) {
        MlReportError(MlErrIllegalLatex, kReadElements);
        return false;
    }
    ++groupDepth_;
    const auto firstChild = static_cast<uint32_t>(parent->GetChildCount());
    size_t pos = 0;
    // Text mode keeps the blanks between words: each run is one word space, as TeX sets it.
    const bool keepBlanks = textMode == 1;
    auto isBlankAt = [](std::string_view t, size_t at) {
        size_t skipped = at;
        MlSkipBlanks(t, skipped);
        return skipped != at;
    };
    auto appendBlank = [&] {
        const int32_t kind = CMlSpace::FindLatexSpace("\\ ", Options.Platform, Options.TargetVersion);
        return kind == -1 || MlLatexAppendSpace(kReadElements, parent, kind);
    };
    MlSkipBlanks(text, pos);
    CMlAttribute own = style;
    if (resetOffset) {
        own.NudgeX = 0;
        own.NudgeY = 0;
    }
    // A text that is one braced group is read as the group's text one level deeper, as its only token would be
    // read, without copying the group's text for each level.
    std::string_view inside;
    while (WholeGroup(text, pos, inside, keepBlanks)) {
        if (groupDepth_ >= kMaxGroupDepth) {
            MlReportError(MlErrIllegalLatex, kReadElements);
            return false;
        }
        ++groupDepth_;
        own.NudgeX = 0;  // no kern stands before the only token
        text = inside;
        pos = 0;
        MlSkipBlanks(text, pos);
    }
    const uint32_t savedMode = mathMode_;
    const uint8_t savedLevel = scriptLevel_;
    const bool savedBoldMath = boldMath_;
    uint32_t display = mathMode_;
    bool mathStyle = false;
    const std::string_view rest = ReadStyleCommands(text, pos, own, display, mathStyle);
    mathMode_ = display;

    CMlLatexTokenList tokens;
    if (!GetElementList(rest, tokens, true, true)) {
        return false;
    }
    if (mathStyle && tokens.size() == 1 && tokens[0].kind == MlLatexFraction) {
        // "{\displaystyle a \over b}": the style commands stand in the numerator, the fraction in the group's style.
        overNumeratorStyle_ = CurrentStyle();
        mathMode_ = savedMode;
        scriptLevel_ = savedLevel;
    }
    if (keepBlanks && !tokens.empty() && isBlankAt(text, 0) && !appendBlank()) {
        return false;
    }
    const size_t count = tokens.size();
    uint8_t operatorFlag = 0;
    int32_t kern = 0;
    uint8_t permission = multiLine;
    CMlLatexToken emptyBase;
    emptyBase.kind = MlLatexGroup;
    CMlLatexToken primeWord;
    primeWord.kind = MlLatexCommand;
    primeWord.name = "\\prime";
    CMlLatexToken primed;  // the superscript that quote marks after a base make
    const bool maths = textMode != 1;
    for (size_t i = 0; i < count; ++i) {
        // Whether a script, or in maths a quote mark after a base (its prime), stands right before this token
        // (read before the tokens before i are let go of).
        const bool afterScript =
            i > 0 && (IsScript(tokens[i - 1]) || (maths && i > 1 && IsPrimeMark(tokens[i - 1])));
        tokens.ReleaseBefore(i);
        own.NudgeX = kern;
        kern = 0;
        // A quote mark with no base before it is the prime alone.
        const CMlLatexToken& token = textMode != 1 && IsPrimeMark(tokens[i]) ? primeWord : tokens[i];
        // What the token makes takes the class of TeX's class command before it (\mathrel{\text{or}}); \mathop over
        // an upright word makes a function name, which is spaced as one already.
        // A sign built of others in its own class command is the sign, of the class it has by itself.
        const int32_t tokenClass = std::exchange(pendingClass_, -1);
        const ClassOfToken classOfToken{
            parent, static_cast<uint32_t>(parent->GetChildCount()),
            (tokenClass == kMathOpClass && token.kind == MlLatexGroup && !UprightWordOf(token.name).empty()) ||
                    (tokenClass >= 0 && token.kind == MlLatexGroup && IsBuiltSignOfClass(token.name, tokenClass))
                ? -1
                : tokenClass};
        if (keepBlanks && i > 0 && token.blankBefore && !appendBlank()) {
            return false;
        }

        // Scripts without a base ("^3 x", "{}^{14}C"): TeX sets them on an empty base, so they stand before
        // what follows them, as scripts before its base. An empty base right after a script continues the
        // scripted item before it instead: x_i{}^2 is the x's subscript, then its superscript, set one after the
        // other (how a script after a subscript is written), and the 2 stays there, not before what follows. A
        // blank before the empty base keeps its scripts before what follows (x_i {}^{14}C).
        const bool emptyGroup = token.kind == MlLatexGroup && Trim(token.name).empty() && i + 1 < count &&
                                IsScript(tokens[i + 1]);
        if (IsScript(token) || emptyGroup) {
            const size_t first = emptyGroup ? i + 1 : i;
            const CMlLatexToken& script = tokens[first];
            const CMlLatexToken* second = first + 1 < count ? &tokens[first + 1] : nullptr;
            const bool pair = second != nullptr && IsScript(*second) && second->kind != script.kind;
            const CMlLatexToken* subscript = script.kind == MlLatexSubscript ? &script : pair ? second : nullptr;
            const CMlLatexToken* superscript = script.kind == MlLatexSuperscript ? &script : pair ? second : nullptr;
            const size_t after = first + (pair ? 2 : 1);
            if (const int32_t degree = pair || superscript == nullptr ? -1 : DegreeSignOf(*superscript);
                degree != -1) {
                // The degree sign before what follows (^{\circ}C), as the ring alone is after a base.
                if (!CreateSymbol(degree, 0, own, parent)) {
                    MlReportError(MlErrMemory, kReadElements);
                    return false;
                }
                i = after - 1;
                operatorFlag = 0;
                continue;
            }
            const bool continuesScripts = emptyGroup && afterScript && !token.blankBefore;
            if (after < count && !IsScript(tokens[after]) && !continuesScripts &&
                Options.TargetVersion >= kLimitTemplatesVersion) {
                // The base keeps the scripts that follow it as its own.
                Scripts post;
                size_t next = after + 1;
                if (next < count && IsScript(tokens[next])) {
                    next = LatexScriptsAfter(tokens, after, post.Subscript, post.Superscript);
                }
                Rest following{tokens, next};
                if (!ReadPreScripts(tokens[after], {subscript, superscript}, post, own, parent, textMode,
                                    following)) {
                    return false;
                }
                i = next - 1 + following.Used;
            } else {
                if (!ReadScript(emptyBase, subscript, superscript, own, parent, textMode, operatorFlag, nullptr)) {
                    return false;
                }
                i = after - 1;
            }
            operatorFlag = 0;
            continue;
        }

        // A base with its scripts, or with primes written as quote marks (a prime alone takes none).
        const bool primes = maths && &token != &primeWord && TakesPrimes(token);
        if (i + 1 < count && (IsScript(tokens[i + 1]) || (primes && IsPrimeMark(tokens[i + 1])))) {
            const CMlLatexToken* subscript = nullptr;
            const CMlLatexToken* superscript = nullptr;
            const size_t after = LatexScriptsAndPrimesAfter(tokens, i, primes, subscript, superscript, primed);
            Rest following{tokens, after};
            if (!ReadScript(token, subscript, superscript, own, parent, textMode, operatorFlag, &following)) {
                return false;
            }
            i = after - 1 + following.Used;
            operatorFlag = 0;
            continue;
        }

        // Text reads TeX's ligatures as the characters TeX prints for them, characters of the text.
        if (size_t used = 0; !maths) {
            if (const std::string_view ligature = TextLigature(tokens, i, used); !ligature.empty()) {
                if (!ReadTextModeCharacters(ligature, own, parent)) {
                    return false;
                }
                i += used - 1;
                operatorFlag = 0;
                continue;
            }
        }

        // Any other token goes to the reader of its kind; a command may take what follows it as its body.
        Rest following{tokens, i + 1};
        Call call{token, own, parent, textMode, permission, operatorFlag, count, kern,
                  TakesBody(token) ? &following : nullptr};
        if (!ReadCommand(call)) {
            return false;
        }
        i += following.Used;
        if (kern != 0 && own.NudgeX != 0) {
            kern += own.NudgeX;  // consecutive kerns add up
        }
    }
    pendingClass_ = -1;  // a class command that ends the group stands before nothing
    overNumeratorStyle_ = -1;
    if (keepBlanks && count > 0) {
        size_t end = rest.size();
        while (end > 0 && isBlankAt(rest, end - 1)) {
            --end;
        }
        if (end < rest.size() && !LatexEndsInControlWord(rest, end) && !appendBlank()) {
            return false;
        }
    }
    // "\\big( x \\big)": the sized delimiters the row holds one by one enclose what stands between them.
    if (maths) {
        MlPairSizedFences(*parent, firstChild);
    }
    mathMode_ = savedMode;
    scriptLevel_ = savedLevel;
    boldMath_ = savedBoldMath;
    return true;
}

bool CMlLatex::ReadCommand(Call& call) {
    call.Kern = 0;
    const uint32_t kind = call.Token.kind;
    if (kind == 20 || kind == 48 || kind == 49 || kind == MlLatexLines) {
        // Only an environment that is the only token of its group may become a multi-line element.
        if (call.TokenCount != 1) {
            call.MultiLine = 0;
        }
    }
    const Reader reader = kind < Readers.size() ? Readers[kind] : &CMlLatex::ReadIgnored;
    if (IsDisplayEnvironment(call.Token)) {
        // The lines of a displayed equation are display math wherever the environment was found.
        const MathModeScope display(*this, kDisplayMode, 0);
        return (this->*reader)(call);
    }
    return (this->*reader)(call);
}

bool CMlLatex::IsDisplayEnvironment(const CMlLatexToken& token) {
    static constexpr std::string_view kDisplayed[] = {
        "\\begin{equation}", "\\begin{equation*}", "\\begin{align}",     "\\begin{align*}",
        "\\begin{alignat}",  "\\begin{alignat*}",  "\\begin{gather}",    "\\begin{gather*}",
        "\\begin{multline}", "\\begin{multline*}", "\\begin{flalign}",   "\\begin{flalign*}",
    };
    const uint32_t kind = token.kind;
    if (kind != 36 && kind != 48 && kind != 49) {
        return false;
    }
    return std::find(std::begin(kDisplayed), std::end(kDisplayed), token.name) != std::end(kDisplayed);
}

bool CMlLatex::TakesDisplayLimits(const CMlLatexToken& base, uint8_t operatorFlag) const {
    if (operatorFlag != 0) {
        return true;
    }
    if (base.kind == MlLatexOperatorName) {
        return base.name == "\\operatorname*";
    }
    constexpr uint32_t kFunctionName = 14;  // the function names \arccos ... \tan
    const std::string name = base.kind == kFunctionName ? base.name : LatexOperatorName(base);
    if (name.empty()) {
        return false;
    }
    // The names TeX defines as operators with their limits under and over them in display math (\lim, \max,
    // \det ...); \sin, \log and the other names keep their scripts at the side.
    bool limits = false;
    if (name[0] == '\\' && function_names::IsFunctionWord(std::string_view(name).substr(1), &limits) && limits) {
        return true;
    }
    // The big operators; the integrals keep their limits at the side, as TeX sets them.
    MlBigOperatorRecord bigOperator{};
    return MlGetBigOperatorRecordByLatexName(name, Options.Platform, Options.TargetVersion, bigOperator);
}

bool CMlLatex::ReadBody(Rest& rest, const CMlAttribute& style, CMlTemplate* body, int32_t textMode) {
    rest.Used = 0;
    const CMlLatexTokenList& tokens = rest.Tokens;
    const size_t first = rest.Index;
    if (first >= tokens.size() || IsScript(tokens[first])) {
        return true;
    }
    const bool maths = textMode != 1;
    const BodyRole role = maths ? BodyRoleOf(tokens[first]) : BodyRole::kElement;
    if (role == BodyRole::kClosing || role == BodyRole::kOutside) {
        return true;  // the sign stands after the operator, spaced as it is
    }
    // A bar opens an absolute value or a norm whose partner is the next bar of its kind (|x_i|^2).
    const CMlLatexToken& lead = tokens[first];
    const bool bar = maths && (lead.kind == MlLatexCharacter || lead.kind == MlLatexCommand) &&
                     (lead.name == "|" || lead.name == "\\vert" || lead.name == "\\|" || lead.name == "\\Vert");
    if (role == BodyRole::kElement && !bar) {
        return ReadBodyElement(rest, style, body, textMode);
    }
    // An opening bracket: the body runs to its partner, which takes its scripts ((x_i-\bar x)^2); brackets of
    // any kind pair ([0,1)), a bar pairs with its like. Without a partner the body runs to the end.
    const auto step = [&](size_t j) {
        if (bar) {
            return j == first ? 1 : tokens[j].kind == lead.kind && tokens[j].name == lead.name ? -1 : 0;
        }
        const BodyRole each = BodyRoleOf(tokens[j]);
        return each == BodyRole::kOpening ? 1 : each == BodyRole::kClosing ? -1 : 0;
    };
    int32_t depth = 0;
    size_t at = first;
    do {
        Rest element{tokens, at};
        if (!ReadBodyElement(element, style, body, textMode)) {
            return false;
        }
        if (element.Used == 0) {
            break;  // a script without a base of its own ({}^2) stays outside
        }
        // The brackets of all the element took count (a nested operator's body holds pairs of its own).
        for (size_t j = at; j < at + element.Used && j < tokens.size(); ++j) {
            depth += step(j);
        }
        at += element.Used;
    } while (depth > 0 && at < tokens.size());
    rest.Used = at - first;
    return true;
}

bool CMlLatex::ReadBodyElement(Rest& rest, const CMlAttribute& style, CMlTemplate* body, int32_t textMode,
                               const CMlLatexToken* instead) {
    rest.Used = 0;
    const CMlLatexTokenList& tokens = rest.Tokens;
    const size_t i = rest.Index;
    if (i >= tokens.size() || IsScript(tokens[i])) {
        return true;
    }
    const CMlLatexToken& token = instead != nullptr ? *instead : tokens[i];
    const bool maths = textMode != 1 && TakesPrimes(token);
    const bool scripted =
        i + 1 < tokens.size() && (IsScript(tokens[i + 1]) || (maths && IsPrimeMark(tokens[i + 1])));
    if (scripted && token.kind == MlLatexGroup && Trim(token.name).empty()) {
        return true;
    }
    // Bodies nest (\sum\sum\sum ... x): each level counts as a group.
    const DepthRestore restore{groupDepth_, groupDepth_};
    if (groupDepth_ >= kMaxGroupDepth) {
        MlReportError(MlErrIllegalLatex, kReadElements);
        return false;
    }
    ++groupDepth_;
    if (scripted) {
        const CMlLatexToken* subscript = nullptr;
        const CMlLatexToken* superscript = nullptr;
        CMlLatexToken primed;
        const size_t after = LatexScriptsAndPrimesAfter(tokens, i, maths, subscript, superscript, primed);
        Rest next{tokens, after};
        if (!ReadScript(token, subscript, superscript, style, body, textMode, 0, &next)) {
            return false;
        }
        rest.Used = after - i + next.Used;
    } else {
        uint8_t permission = 0;
        uint8_t flag = 0;
        int32_t kern = 0;  // a kern before the body's end has nothing to shift inside the body
        Rest next{tokens, i + 1};
        Call call{token, style, body, textMode, permission, flag, 1, kern, TakesBody(token) ? &next : nullptr};
        if (!ReadCommand(call)) {
            return false;
        }
        rest.Used = 1 + next.Used;
    }
    // Primes belong to the body they follow (f' in \oint_C f'(z)), with scripts of their own.
    const size_t end = i + rest.Used;
    if (end < tokens.size() && tokens[end].kind == MlLatexCharacter && tokens[end].name == "'") {
        Rest prime{tokens, end};
        if (!ReadBodyElement(prime, style, body, textMode)) {
            return false;
        }
        rest.Used += prime.Used;
    }
    return true;
}

bool CMlLatex::ReadScript(const CMlLatexToken& base, const CMlLatexToken* subscript, const CMlLatexToken* superscript,
                          const CMlAttribute& style, CMlTemplate* parent, int32_t textMode, uint8_t operatorFlag,
                          Rest* following) {
    if (following != nullptr) {
        following->Used = 0;
    }
    bool limits = false;
    if (TakesLabelsUnderOver(base)) {
        limits = true;  // the label of a brace stands centred under (or over) it, whichever script carries it
    } else if (subscript != nullptr && subscript->name == "_") {
        limits = operatorFlag != 0 && mathMode_ != 2;
    } else if (subscript != nullptr && subscript->name == "\\limits_") {
        limits = true;
    } else {
        limits = superscript != nullptr && superscript->name == "\\limits^";
    }
    // In display math a large operator sets its limits under and over it unless \nolimits says otherwise; a
    // script of the formula's inline math, a fraction or a matrix cell keeps them at its side.
    const bool noLimits = (subscript != nullptr && subscript->name.starts_with("\\nolimits")) ||
                          (superscript != nullptr && superscript->name.starts_with("\\nolimits"));
    if (!limits && !noLimits && mathMode_ != kInlineMode && TakesDisplayLimits(base, operatorFlag)) {
        limits = true;
    }

    // The reversed long division's quotient as plain LaTeX writes it: the limit under the sign and the dividend
    // made an operator ("{\mathop{\underline{\big)\,24}}\limits_{3}}").
    if (std::string dividend; limits && subscript != nullptr && superscript == nullptr &&
                              ReversedDivisionOf(base, dividend)) {
        uint8_t permission = 0;
        uint8_t flag = 0;
        int32_t kern = 0;
        Call call{base, style, parent, textMode, permission, flag, 1, kern, nullptr};
        const std::string quotient = MlLatexArgument(*subscript, 0);
        return ReadLongDivision(call, 54, &quotient, dividend);
    }

    // Reads a script's text into a box of the new element; TeX sets scripts in script style, never in display.
    auto readArgument = [&](const CMlLatexToken* script, CMlBox* box) {
        const MathModeScope inScript(*this, kInlineMode, SmallerLevel());
        return script == nullptr || ReadElements(MlLatexArgument(*script, 0), style, box, textMode, true, 0);
    };
    // Runs one token into a box of the new element, on its own (an operator class before the base still
    // applies to it).
    auto dispatch = [&](const CMlLatexToken& token, CMlBox* box) {
        uint8_t permission = 0;
        uint8_t flag = operatorFlag;
        int32_t kern = 0;
        Call call{token, style, box, textMode, permission, flag, 1, kern, nullptr};
        return ReadCommand(call);
    };
    auto readLimits = [&](CMlBox* lower, CMlBox* upper) {
        return readArgument(subscript, lower) && readArgument(superscript, upper);
    };
    // The element after the scripts goes into the body of an integral or big operator.
    auto takeFollowing = [&](CMlBox* body) { return following == nullptr || ReadBody(*following, style, body, textMode); };
    const bool both = subscript != nullptr && superscript != nullptr;

    if (Options.TargetVersion >= kLimitTemplatesVersion && subscript != nullptr) {
        // An integral or big operator takes the place of a base that is that one command.
        const std::string name = LatexOperatorName(base);
        const int32_t platform = Options.Platform;
        const int32_t version = Options.TargetVersion;
        MlIntegralRecord integral{};
        MlBigOperatorRecord bigOperator{};
        if (!name.empty() && MlGetIntegralRecordByLatexName(name, platform, version, integral)) {
            const int32_t variant = superscript != nullptr ? (limits ? 34 : 32) : (limits ? 33 : 31);
            auto* sign = MlLatexAppend<CMlIntegral>(kReadScript, style, parent, variant,
                                                    static_cast<uint8_t>(integral.fixedSign), integral.kind,
                                                    integral.count);
            return sign != nullptr && readLimits(sign->GetLowerLimit(), sign->GetUpperLimit()) &&
                   takeFollowing(sign->GetIntegrand());
        }
        if (!name.empty() && MlGetBigOperatorRecordByLatexName(name, platform, version, bigOperator)) {
            const int32_t variant = superscript != nullptr ? (limits ? 39 : 37) : (limits ? 38 : 36);
            auto* sign = MlLatexAppend<CMlSum>(kReadScript, style, parent, variant, bigOperator.symbolId);
            return sign != nullptr && readLimits(sign->GetLowerLimit(), sign->GetUpperLimit()) &&
                   takeFollowing(sign->GetOperand());
        }
    }

    // The ring alone as a superscript is the degree sign after the base.
    if (superscript != nullptr && subscript == nullptr && !limits && !IsLimitsOperator(base)) {
        if (const int32_t degree = DegreeSignOf(*superscript); degree != -1) {
            uint8_t permission = 0;
            uint8_t flag = 0;
            int32_t kern = 0;
            Call call{base, style, parent, textMode, permission, flag, 1, kern, nullptr};
            if (!ReadCommand(call)) {
                return false;
            }
            if (!CreateSymbol(degree, 0, style, parent)) {
                MlReportError(MlErrMemory, kReadScript);
                return false;
            }
            return true;
        }
    }

    // A superscript of primes alone (x^{\prime}, how LaTeX writes f') is the prime accent right of the base: the
    // prime at its own size at the base's shoulder, where a script would shrink the small raised prime again.
    if (superscript != nullptr && subscript == nullptr && !limits && !IsLimitsOperator(base)) {
        if (const int32_t code = PrimeAccentCode(*superscript); code != -1) {
            // The mark has the size of where it stands: only what differs from a symbol's style is its own.
            auto* accent =
                MlLatexAppend<CMlAccent>(kReadScript, ReduceToClass(style, kClassOther), parent, 1, code, -1);
            if (accent == nullptr || !dispatch(base, accent->GetContent())) {
                return false;
            }
            if (!MlLatexHoldsOneCharacter(*accent->GetContent())) {
                accent->SetTemplateNumber(50);  // the prime template over a compound base
            }
            return true;
        }
    }

    if (Options.TargetVersion >= kLimitTemplatesVersion && !limits) {
        CMlMultiScript* scripts = CMlMultiScript::Create(0, 1);
        if (scripts == nullptr) {
            MlReportError(MlErrMemory, kReadScript);
            return false;
        }
        parent->AddChild(scripts);
        scripts->SetStyle(style);
        if (!dispatch(base, scripts->GetBase()) || !readArgument(subscript, scripts->GetPostSubscript(0)) ||
            !readArgument(superscript, scripts->GetPostSuperscript(0))) {
            return false;
        }
        scripts->SetPostScriptKind(0, both ? 15 : subscript != nullptr ? 16 : 17);
        return true;
    }

    const int32_t variant = limits ? (both ? 21 : subscript != nullptr ? 22 : 23)
                                   : (both ? 24 : subscript != nullptr ? 25 : 26);
    auto* script = MlLatexAppend<CMlScript>(kReadScript, style, parent, variant);
    return script != nullptr && dispatch(base, script->GetBase()) && readArgument(subscript, script->GetLower()) &&
           readArgument(superscript, script->GetUpper());
}

bool CMlLatex::IsLimitsOperator(const CMlLatexToken& base) const {
    const std::string name = LatexOperatorName(base);
    MlIntegralRecord integral{};
    MlBigOperatorRecord bigOperator{};
    return !name.empty() &&
           (MlGetIntegralRecordByLatexName(name, Options.Platform, Options.TargetVersion, integral) ||
            MlGetBigOperatorRecordByLatexName(name, Options.Platform, Options.TargetVersion, bigOperator));
}

bool CMlLatex::ReadPreScripts(const CMlLatexToken& base, Scripts before, Scripts after, const CMlAttribute& style,
                              CMlTemplate* parent, int32_t textMode, Rest& following) {
    following.Used = 0;
    const bool post = after.Subscript != nullptr || after.Superscript != nullptr;
    // An integral or big operator keeps its limits: it is read whole, with its body, as the base.
    const bool limits = post && IsLimitsOperator(base);
    CMlMultiScript* scripts = CMlMultiScript::Create(1, post && !limits ? 1 : 0);
    if (scripts == nullptr) {
        MlReportError(MlErrMemory, kReadScript);
        return false;
    }
    parent->AddChild(scripts);
    scripts->SetStyle(style);
    auto readArgument = [&](const CMlLatexToken* script, CMlBox* box) {
        const MathModeScope inScript(*this, kInlineMode, SmallerLevel());
        return script == nullptr || ReadElements(MlLatexArgument(*script, 0), style, box, textMode, true, 0);
    };
    auto kindOf = [](Scripts pair, int32_t both, int32_t lower, int32_t upper) {
        return pair.Subscript != nullptr && pair.Superscript != nullptr ? both : pair.Subscript != nullptr ? lower
                                                                                                           : upper;
    };
    if (limits) {
        if (!ReadScript(base, after.Subscript, after.Superscript, style, scripts->GetBase(), textMode, 0,
                        &following)) {
            return false;
        }
    } else {
        uint8_t permission = 0;
        uint8_t flag = 0;
        int32_t kern = 0;
        Call call{base, style, scripts->GetBase(), textMode, permission, flag, 1, kern,
                  base.kind == MlLatexCommand && !post ? &following : nullptr};
        if (!ReadCommand(call)) {
            return false;
        }
        if (post) {
            if (!readArgument(after.Subscript, scripts->GetPostSubscript(0)) ||
                !readArgument(after.Superscript, scripts->GetPostSuperscript(0))) {
                return false;
            }
            scripts->SetPostScriptKind(0, kindOf(after, 15, 16, 17));
        }
    }
    if (!readArgument(before.Subscript, scripts->GetPreSubscript(0)) ||
        !readArgument(before.Superscript, scripts->GetPreSuperscript(0))) {
        return false;
    }
    scripts->SetPreScriptKind(0, kindOf(before, 18, 19, 20));
    return true;
}

bool CMlLatex::ReadInlineMath(Call& call) {
    // Maths within text is maths: its letters italic again, or bold as \boldsymbol sets them under \boldmath.
    CMlAttribute own = call.Style;
    const bool boldMath = call.TextMode == 1 && boldMath_;
    if (call.TextMode == 1) {
        own.StyleFlags = boldMath ? 2 : 0;
    }
    // "$...$" is inline math, also within a displayed formula; within amsmath's \text in display style it is in
    // display style.
    const MathStyleScope inlineMath(*this, call.TextMode == 1 ? static_cast<MathStyle>(textMathStyle_) : kTextStyle);
    const bool outerBoldSymbol = boldSymbol_;
    boldSymbol_ = boldSymbol_ || boldMath;
    const bool read = ReadElements(call.Token.name, own, call.Parent, 2, false, 0);
    boldSymbol_ = outerBoldSymbol;
    return read;
}

bool CMlLatex::ReadGroupText(std::string_view text, Call& call, uint8_t multiLine) {
    return ReadElements(text, call.Style, call.Parent, call.TextMode, false, multiLine);
}

bool CMlLatex::ReadGroup(Call& call) {
    const bool operatorGroup = call.OperatorFlag == kMathOpFlag;
    const bool classGiven = call.OperatorFlag != 0;
    // An operator class before the group decides only the limits of a script after it.
    call.OperatorFlag = 0;
    // An upright word as \mathop's operand is an operator name: how plain LaTeX writes \operatorname.
    if (const std::string_view word = operatorGroup ? UprightWordOf(call.Token.name) : std::string_view();
        !word.empty()) {
        return ReadOperatorWord(std::string(word), call);
    }
    // Integral signs joined into one operator are the one sign of that many integrals.
    if (std::string joined = JoinedIntegralName(call.Token.name); !joined.empty()) {
        CMlLatexToken sign = call.Token;
        sign.kind = MlLatexCommand;
        sign.name = std::move(joined);
        Call signCall{sign,         call.Style,      call.Parent,     call.TextMode, call.MultiLine,
                      call.OperatorFlag, call.TokenCount, call.Kern, call.Following};
        return ReadSymbol(signCall);
    }
    // A sign built of others in TeX's class command, as the plain LaTeX copies write a sign LaTeX has no word for
    // (the proportion "\mathrel{:\kern-.1em:}"), is that sign.
    if (classGiven && call.TextMode != 1) {
        if (const plain_sign_form* built = PlainSignFormOfClassForm(MlLatexTrimView(call.Token.name))) {
            return ReadGroupText(MlCodePointUtf8(built->code), call, call.MultiLine);
        }
    }
    // A control space alone in braces in maths is the blank character, as the LaTeX copies write one ("\\ " alone
    // is a space of its own width).
    if (call.TextMode != 1 && !classGiven && (call.Token.name == "\\ " || call.Token.name == "\\")) {
        return ReadCodePoint(' ', call.Style, call.Parent, -1);
    }
    // A group is an ordinary atom in TeX: a sign alone in braces takes none of the space of its class ("1{,}5" is
    // the decimal comma, "{+}" a plus with no space around it), unless a class command before it gives another.
    static constexpr std::string_view kSigns = ",;:!?+-*/=<>|";
    if (const std::string_view inside = MlLatexTrimView(call.Token.name);
        call.TextMode != 1 && !classGiven && inside.size() == 1 && kSigns.find(inside[0]) != std::string_view::npos) {
        const auto from = static_cast<uint32_t>(call.Parent->GetChildCount());
        if (!ReadGroupText(inside, call, call.MultiLine)) {
            return false;
        }
        MlKeepRowClass(*call.Parent, from, kOrdinaryClass);
        return true;
    }
    return ReadGroupText(call.Token.name, call, call.MultiLine);
}

bool CMlLatex::ReadSymbol(Call& call) {
    if (call.Following != nullptr) {
        call.Following->Used = 0;
    }
    const CMlLatexToken& token = call.Token;
    // In text a word that names a letter ("\ss", "\AE") is that letter of the text, read as the letter typed there
    // is. A word a symbol row names ("\o" in "\mbox{\o}", as the LaTeX copies write that symbol) stays the symbol,
    // save a text command of a character of text ("\textless"), which is that character of the text.
    if (const uint32_t letter = call.TextMode != 1                      ? 0
                                : TextCharacterOfWord(token.name) != 0 ? TextCharacterOfWord(token.name)
                                : MlLatexFindSymbol(token.name) == -1  ? TextLetterOfWord(token.name)
                                                                       : 0;
        letter != 0) {
        return ReadTextModeCharacters(MlCodePointUtf8(letter), call.Style, call.Parent);
    }
    const int32_t platform = Options.Platform;
    const int32_t version = Options.TargetVersion;
    CMlBox* body = nullptr;
    MlIntegralRecord integral{};
    MlBigOperatorRecord bigOperator{};
    if (MlGetIntegralRecordByLatexName(token.name, platform, version, integral)) {
        auto* sign = MlLatexAppend<CMlIntegral>(kReadSymbol, call.Style, call.Parent, 30,
                                                static_cast<uint8_t>(integral.fixedSign), integral.kind,
                                                integral.count);
        if (sign == nullptr) {
            return false;
        }
        body = sign->GetIntegrand();
    } else if (MlGetBigOperatorRecordByLatexName(token.name, platform, version, bigOperator)) {
        auto* sign = MlLatexAppend<CMlSum>(kReadSymbol, call.Style, call.Parent, 35, bigOperator.symbolId);
        if (sign == nullptr) {
            return false;
        }
        body = sign->GetOperand();
    } else if (const int32_t id = MlLatexFindSymbol(token.name); id != -1) {
        if (!CreateSymbol(id, 0, call.Style, call.Parent)) {
            MlReportError(MlErrMemory, kReadSymbol);
            return false;
        }
        return true;
    } else {
        return ReadOtherWord(call);
    }
    return call.Following == nullptr || ReadBody(*call.Following, call.Style, body, call.TextMode);
}

bool CMlLatex::ReadCharacters(Call& call) {
    if (call.TextMode == 1) {
        return ReadTextModeCharacters(call.Token.name, call.Style, call.Parent);
    }
    // A sign written as its character keeps the class TeX gives it by its name (a package's sign, which the plain
    // forms of the LaTeX kinds read back as, is the package's relation).
    size_t length = 0;
    const uint32_t code = MlLatexDecode(call.Token.name, 0, length);
    if (const int32_t texClass = length == call.Token.name.size() ? TexClassOfCharacter(code) : -1; texClass != -1) {
        return ReadCodePoint(code, call.Style, call.Parent, texClass);
    }
    return ReadText(call.Token.name, call.Style, call.Parent);
}

bool CMlLatex::ReadOperatorClass(Call& call) {
    call.OperatorFlag = call.Token.name == "\\mathop" ? kMathOpFlag : 1;
    pendingClass_ = call.TextMode != 1 ? MlTexClassOfCommand(call.Token.name) : -1;
    return true;
}

bool CMlLatex::ReadNothing(Call& /*call*/) { return true; }

bool CMlLatex::ReadFirstArgument(Call& call) { return ReadGroupText(MlLatexArgument(call.Token, 0), call, 0); }

bool CMlLatex::ReadFirstArgumentWithWarning(Call& call) {
    MlReportWarning(kMlLatexIgnored, call.Token.name);
    return ReadGroupText(MlLatexArgument(call.Token, 0), call, 0);
}

bool CMlLatex::ReadMathChoice(Call& call) {
    std::string_view text = MlLatexArgument(call.Token, 1);
    // The argument as written, its braces included.
    constexpr std::string_view kBoldOpen = "{\\mbox{\\boldmath$\\textstyle";
    constexpr std::string_view kBoldClose = "$}}";
    if (text.starts_with(kBoldOpen) && text.ends_with(kBoldClose) &&
        text.size() > kBoldOpen.size() + kBoldClose.size()) {
        text = text.substr(kBoldOpen.size(), text.size() - kBoldOpen.size() - kBoldClose.size());
        return ReadGroupText("\\boldsymbol{" + std::string(text) + "}", call, 0);
    }
    // The branch of the style in force: display, text, script, scriptscript.
    return ReadGroupText(MlLatexArgument(call.Token, CurrentStyle()), call, 0);
}

bool CMlLatex::ReadIgnored(Call& call) {
    MlReportWarning(kMlLatexIgnored, call.Token.name);
    return true;
}
