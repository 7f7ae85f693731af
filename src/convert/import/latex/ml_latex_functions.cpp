// The LaTeX readers of function names, the modulo forms, accents over an expression and delimiter pairs.
#include <algorithm>
#include <span>
#include <string_view>

#include "convert/import/latex/ml_latex.h"
#include "convert/import/latex/ml_latex_build.h"
#include "convert/import/latex/ml_latex_text.h"
#include "convert/tree/ml_accent.h"
#include "convert/tree/ml_fence.h"
#include "convert/tree/ml_row_space.h"
#include "convert/tree/ml_row_text.h"
#include "convert/tree/ml_vocab_unicode.h"
#include "foundation/function_names.h"

namespace {

constexpr const char* kReadTrigon = "CMlLatex::ReadTrigon";
constexpr const char* kReadMod = "CMlLatex::ReadMod";
// The style id of the Function style.
constexpr int32_t kFunctionStyleId = 1;

// Function names and "mod" stand upright.
CMlAttribute FunctionStyle(const CMlAttribute& style) {
    CMlAttribute own = style;
    own.StyleFlags = 1;
    own.Set = 1;
    return own;
}

struct NamedCode {
    std::string_view Name;
    int32_t Code;
};

constexpr NamedCode kAccents[] = {
    {"\\bar", 2},    {"\\vec", 3},   {"\\tilde", 4}, {"\\dot", 8},    {"\\ddot", 9},   {"\\dddot", 10},
    {"\\check", 11}, {"\\hat", 12},  {"\\breve", 13}, {"\\acute", 14}, {"\\grave", 15}, {"\\mathring", 20},
    {"\\mathaccent\"707D", 19},
};

constexpr NamedCode kDelimiters[] = {
    {"(", 3},           {")", 4},           {"[", 5},           {"]", 6},           {"\\{", 7},
    {"\\}", 8},         {"\\langle", 9},    {"\\rangle", 10},   {"\\lfloor", 11},   {"\\rfloor", 12},
    {"\\lceil", 13},    {"\\rceil", 14},    {"|", 22},          {"\\|", 24},        {"\\ulcorner", 63},
    {"\\urcorner", 64}, {"\\llcorner", 65}, {"\\lrcorner", 66}, {"\\ullcorner", 67}, {"\\ulrcorner", 68},
    // Their other names.
    {"\\lbrack", 5},     {"\\rbrack", 6},     {"\\lbrace", 7},     {"\\rbrace", 8},     {"\\vert", 22},
    {"\\lvert", 22},     {"\\rvert", 22},     {"\\Vert", 24},      {"\\lVert", 24},     {"\\rVert", 24},
    {"<", 9},             {">", 10},
    // The white square brackets (stmaryrd's and KaTeX's names).
    {"\\llbracket", 33}, {"\\rrbracket", 34}, {"\\lBrack", 33}, {"\\rBrack", 34},
};

int32_t FindCode(std::span<const NamedCode> rows, std::string_view name) {
    for (const NamedCode& row : rows) {
        if (row.Name == name) {
            return row.Code;
        }
    }
    return -1;
}

// A list of one character or one symbol: the one element the editor's accent marks. An accent over anything
// longer is the accent template over its box.
bool IsOneCharacterOrSymbol(const CMlLatexTokenList& list) {
    if (list.size() != 1) {
        return false;
    }
    const CMlLatexToken& token = list.front();
    return token.kind == MlLatexCharacter ||
           (token.kind == MlLatexCommand && CMlLatex::FindSymbolOfWord(token.name) != -1);
}

}  // namespace

bool MlLatexHoldsOneCharacter(const CMlTemplate& box) { return box.HoldsOneCharacter(); }

bool CMlLatex::ReadTrigon(Call& call) {
    const CMlAttribute own = FunctionStyle(call.Style);
    std::string_view name = std::string_view(call.Token.name).substr(1);
    if (name == "liminf" || name == "limsup") {
        if (!ReadText("lim", own, call.Parent)) {
            return false;
        }
        if (!MlLatexAppendSpace(kReadTrigon, call.Parent, 9)) {
            return false;
        }
        name = name.substr(3);
    }
    return ReadText(name, own, call.Parent);
}

bool CMlLatex::ReadOperatorName(Call& call) {
    std::string name = Trim(MlLatexArgument(call.Token, 0));
    if (name.size() >= 2 && name.front() == '{' && name.back() == '}') {
        name = name.substr(1, name.size() - 2);
    }
    return ReadOperatorWord(std::move(name), call);
}

bool CMlLatex::ReadOperatorWord(std::string name, Call& call) {
    // A name of letters is one function name, as \sin is; anything else is read as written, upright.
    const bool letters = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    });
    CMlAttribute own = FunctionStyle(call.Style);
    if (!letters) {
        return ReadElements(name, own, call.Parent, call.TextMode, false, 0);
    }
    // An operator word, which the window does not take from its letters (\\lcm, \\operatorname{rank}), is in the
    // Function style of its own, as the window's function names are, and so is a name of the window's own that TeX
    // names otherwise (\\operatorname{Re}: \\Re is the blackletter R); any other word stays upright letters.
    if (function_names::FindOperatorWord(name) != nullptr || MlIsKnownFunctionName(name)) {
        own.StyleIndex = kFunctionStyleId;
    }
    return ReadText(name, own, call.Parent);
}

bool CMlLatex::ReadMod(Call& call) {
    // The spaces are TeX's (LaTeX's and amsmath's definitions), each as the window's space of that command: the
    // quad before \mod, \pmod and \pod (18mu in display), the two thin spaces after amsmath's "mod", the 6mu
    // after \pmod's, the 5mu on either side of \bmod's.
    const CMlAttribute own = FunctionStyle(call.Style);
    const std::string_view name = call.Token.name;
    auto space = [&](int32_t kind) { return MlLatexAppendSpace(kReadMod, call.Parent, kind); };
    auto latexSpace = [&](const char* command) {
        const int32_t kind = CMlSpace::FindLatexSpace(command, Options.Platform, Options.TargetVersion);
        return kind == -1 || space(kind);
    };
    constexpr int32_t kThirdOfEm = 5;
    if (name == "\\bmod") {
        return space(kThirdOfEm) && ReadText("mod", own, call.Parent) && space(kThirdOfEm);
    }
    if (!latexSpace("\\quad")) {
        return false;
    }
    if (name == "\\mod") {
        // The quad parts the name from the letter before it: that letter stays a variable of its own.
        return ReadText("mod", own, call.Parent) && latexSpace("\\,") && latexSpace("\\,");
    }
    if (!ReadText("(", call.Style, call.Parent) ||
        (name == "\\pmod" && !(ReadText("mod", own, call.Parent) && space(kThirdOfEm)))) {
        return false;
    }
    return ReadElements(MlLatexArgument(call.Token, 0), call.Style, call.Parent, call.TextMode, false, 0) &&
           ReadText(")", call.Style, call.Parent);
}

bool CMlLatex::ReadAccentUpper(Call& call) {
    const int32_t code = FindCode(kAccents, call.Token.name);
    const std::string& argument = MlLatexArgument(call.Token, 0);
    // A hat or tilde over nothing is the character itself ("{\\hat{}}" is how a caret is written in maths).
    if ((code == 12 || code == 4) && MlLatexTrimView(argument) == "{}") {
        return ReadText(code == 12 ? "^" : "~", call.Style, call.Parent);
    }
    // The accent marks its content directly when that is one character or symbol (the editor's accent marks one
    // character); over more it is the accent template over the content's box.
    int32_t templateNumber = 49;
    CMlLatexTokenList list;
    if (GetElementList(argument, list, false)) {
        if (IsOneCharacterOrSymbol(list)) {
            templateNumber = -1;
        } else if (list.size() == 1 && list.front().kind == MlLatexGroup) {
            CMlLatexTokenList inner;
            if (GetElementList(list.front().name, inner, false) && IsOneCharacterOrSymbol(inner)) {
                templateNumber = -1;
            }
        }
    }
    auto* accent =
        MlLatexAppend<CMlAccent>("CMlLatex::ReadAccentUpper", call.Style, call.Parent, 2, code, templateNumber);
    if (accent == nullptr || !ReadElements(argument, call.Style, accent->GetContent(), call.TextMode, true, 0)) {
        return false;
    }
    // A word that became more than one character ("\\hat{\\sum}" is a sum with its limits) takes the template too.
    if (!MlLatexHoldsOneCharacter(*accent->GetContent())) {
        accent->SetTemplateNumber(49);
    }
    return true;
}

bool CMlLatex::ScriptTokens(const CMlLatexToken& script, CMlLatexTokenList& list) {
    if (!GetElementList(MlLatexArgument(script, 0), list, false)) {
        return false;
    }
    if (list.size() == 1 && list.front().kind == MlLatexGroup) {
        CMlLatexTokenList inner;
        if (!GetElementList(list.front().name, inner, false)) {
            return false;
        }
        list = std::move(inner);
    }
    return true;
}

int32_t CMlLatex::DegreeSignOf(const CMlLatexToken& superscript) {
    CMlLatexTokenList list;
    if (superscript.name != "^" || !ScriptTokens(superscript, list) || list.size() != 1 ||
        list.front().kind != MlLatexCommand || list.front().name != "\\circ") {
        return -1;
    }
    return MlLatexFindSymbolByKey("\\degree");
}

int32_t CMlLatex::PrimeAccentCode(const CMlLatexToken& superscript) {
    CMlLatexTokenList list;
    if (!ScriptTokens(superscript, list)) {
        return -1;
    }
    constexpr size_t kMostPrimes = 3;
    if (list.empty() || list.size() > kMostPrimes) {
        return -1;
    }
    for (const CMlLatexToken& token : list) {
        if (token.kind != MlLatexCommand || token.name != "\\prime") {
            return -1;
        }
    }
    // U+2032, U+2033 and U+2034 are the prime, double prime and triple prime.
    return MlGetPrimeAccentCode(0x2031 + static_cast<uint32_t>(list.size()), Options.Platform, Options.TargetVersion);
}

bool CMlLatex::TakesLabelsUnderOver(const CMlLatexToken& base) {
    return base.kind != MlLatexCharacter && base.kind != MlLatexGroup &&
           (base.name == "\\underbrace" || base.name == "\\overbrace");
}

int32_t CMlLatex::GetFenceCode(std::string_view delimiter) { return FindCode(kDelimiters, delimiter); }

CMlFence* CMlLatex::CreateFence(std::string_view open, std::string_view close, const CMlAttribute& style,
                                CMlTemplate* parent, bool& success) {
    success = false;
    const bool noOpen = open == ".";
    const bool noClose = close == ".";
    if (noOpen && noClose) {
        return nullptr;
    }
    const int32_t openCode = noOpen ? -1 : GetFenceCode(open);
    const int32_t closeCode = noClose ? -1 : GetFenceCode(close);
    if ((!noOpen && openCode == -1) || (!noClose && closeCode == -1)) {
        return nullptr;
    }
    success = true;
    const int32_t sides = noOpen ? 2 : noClose ? 1 : 0;
    return MlLatexAppend<CMlFence>("CMlLatex::CreateFence", style, parent, sides, openCode, closeCode);
}

bool CMlLatex::ReadSizedDelimiter(Call& call) {
    const CMlLatexToken& token = call.Token;
    const std::string& delimiter = token.options[0];
    const int32_t code = GetFenceCode(delimiter);
    const int32_t level = MlFenceLevelOfTexSize(token.name);
    if (code == -1 || level < 0) {
        return ReadElements(delimiter, call.Style, call.Parent, call.TextMode, false, 0);
    }
    // A delimiter of its own size ("\Big|", "\bigl(" without its partner) is a fence of that fixed height with
    // nothing inside: an opening one where the word or the sign says so, else a closing one. An opening and a
    // closing one of the same size in the same row become one fence around what stands between them (see
    // MlPairSizedFences).
    const bool opening = token.name.back() == 'l' || (token.name.back() != 'r' && token.name.back() != 'm' &&
                                                      MlIsOpeningFenceCode(code));
    // It keeps the size it is set in, in a script too, as a sized pair does.
    CMlAttribute style = call.Style;
    style.SizeAsked = NewSizeAsk();
    CMlFence* fence = MlLatexAppend<CMlFence>("CMlLatex::CreateFence", style, call.Parent, opening ? 1 : 2,
                                              opening ? code : -1, opening ? -1 : code);
    if (fence == nullptr) {
        return false;
    }
    fence->SetFixedHeight(level);
    if (token.name.back() == 'm') {
        // "\\bigm|" is TeX's relation of that size: spaced as one, and no partner of a pair.
        fence->SpacingClass = 4;
    }
    return true;
}

bool CMlLatex::ReadLeftRight(Call& call) {
    const CMlLatexToken& token = call.Token;
    const std::string& content = MlLatexArgument(token, 0);
    if (token.options.size() < 2) {
        MlReportWarning(kMlLatexIgnored, token.name);
        return ReadElements(content, call.Style, call.Parent, call.TextMode, false, 0);
    }
    const std::string& open = token.options[0];
    const std::string& close = token.options[1];
    // A delimiter the window's fences do not draw (an arrow, a slash, a backslash, a group's parenthesis) is the
    // character at its place, before or after the content; the other side stays the fence it is. A word that names
    // no character (a command after "\\left") is no delimiter: that side has none, with a warning.
    auto isCharacter = [](const std::string& delimiter) {
        return delimiter != "." && GetFenceCode(delimiter) == -1 && !delimiter.empty() &&
               (delimiter[0] != '\\' || NamesOneCharacter(delimiter));
    };
    const bool openCharacter = isCharacter(open);
    const bool closeCharacter = isCharacter(close);
    auto fenceSide = [&](const std::string& delimiter, bool character) {
        if (character || delimiter == "." || GetFenceCode(delimiter) != -1) {
            return character ? std::string(".") : delimiter;
        }
        MlReportWarning(kMlLatexIgnored, delimiter);
        return std::string(".");
    };
    // The character is spaced as the opening or closing delimiter it stands for, not as the arrow or sign it is.
    auto character = [&](const std::string& delimiter, int32_t spacingClass) {
        const auto before = static_cast<uint32_t>(call.Parent->GetChildCount());
        if (!ReadElements(delimiter, call.Style, call.Parent, call.TextMode, false, 0)) {
            return false;
        }
        MlKeepRowClass(*call.Parent, before, spacingClass);
        return true;
    };
    constexpr int32_t kOpeningClass = 5;
    constexpr int32_t kClosingClass = 6;
    if (openCharacter && !character(open, kOpeningClass)) {
        return false;
    }
    // A sized pair ("\\bigl" ... "\\Biggr") keeps the size it is set in, in a script too; "\\left" ... "\\right"
    // takes the size of its place.
    CMlAttribute style = call.Style;
    if (token.name != "\\left") {
        style.SizeAsked = NewSizeAsk();
    }
    bool success = false;
    CMlFence* fence =
        CreateFence(fenceSide(open, openCharacter), fenceSide(close, closeCharacter), style, call.Parent, success);
    if (success && fence == nullptr) {
        return false;
    }
    // A sized pair draws its delimiters at the height its word asks for, whatever it holds, as TeX does.
    if (const int32_t level = MlFenceLevelOfTexSize(token.name); fence != nullptr && level > 0) {
        fence->SetFixedHeight(level);
    }
    if (!success && !openCharacter && !closeCharacter) {
        // "\\left." ... "\\right.": no delimiter on either side, the content alone.
        MlReportWarning(kMlLatexIgnored, token.name);
    }
    const bool read = success ? ReadElements(content, call.Style, fence->GetContent(), call.TextMode, true, 0)
                              : ReadElements(content, call.Style, call.Parent, call.TextMode, false, 0);
    return read && (!closeCharacter || character(close, kClosingClass));
}
