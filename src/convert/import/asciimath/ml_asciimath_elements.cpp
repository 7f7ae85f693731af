// The AsciiMath reader's elements: the element sequence with its scripts, and one element per token kind.
#include "convert/import/asciimath/ml_asciimath.h"
#include "convert/import/common/ml_reader_styles.h"
#include "convert/import/mathml/ml_mathml.h"
#include "convert/tree/ml_accent.h"
#include "convert/tree/ml_arrow.h"
#include "convert/tree/ml_asciimath_names.h"
#include "convert/tree/ml_fence.h"
#include "convert/tree/ml_fraction.h"
#include "convert/tree/ml_integral.h"
#include "convert/tree/ml_largeop.h"
#include "convert/tree/ml_matrix.h"
#include "convert/tree/ml_root.h"
#include "convert/tree/ml_row_text.h"
#include "convert/tree/ml_row_space.h"
#include "convert/tree/ml_script.h"
#include "convert/tree/ml_strike.h"
#include "convert/tree/ml_underover.h"
#include "convert/tree/ml_vocab_symbols.h"
#include "convert/tree/ml_vocab_unicode.h"
#include "convert/tree/ml_vocab_words.h"
#include "foundation/function_names.h"
#include "foundation/plain_tex_forms.h"
#include "platform/codepage.h"

namespace {

constexpr const char* kReadScript = "CMlAsciiMath::ReadScript";
constexpr const char* kReadFraction = "CMlAsciiMath::ReadFraction";
constexpr const char* kReadRoot = "CMlAsciiMath::ReadRoot";
constexpr const char* kReadUnderOver = "CMlAsciiMath::ReadUnderOver";
constexpr const char* kReadAccentUpper = "CMlAsciiMath::ReadAccentUpper";
constexpr const char* kReadArray = "CMlAsciiMath::ReadArray";
constexpr const char* kReadLongArrow = "CMlAsciiMath::ReadLongArrow";
constexpr const char* kReadMSpace = "CMlAsciiMath::ReadMSpace";
constexpr const char* kCreateFence = "CMlAsciiMath::CreateFence";
constexpr const char* kAsciiMathCreateSymbol = "CMlAsciiMath::CreateSymbol";
constexpr const char* kAsciiMathCreateCharacter = "CMlAsciiMath::CreateCharacter";
constexpr const char* kReadSymbol = "CMlAsciiMath::ReadSymbol";

using Token = CMlAsciiMathToken;

const std::string& Argument(const Token& token, size_t index) {
    static const std::string kNone;
    return index < token.Arguments.size() ? token.Arguments[index] : kNone;
}

struct Code {
    std::string_view Text;
    int32_t Value;
};

constexpr Code kLongArrowCodes[] = {{"larr", 29}, {"rarr", 30}, {"harr", 31}};

template <size_t N>
int32_t Lookup(std::string_view text, const Code (&table)[N]) {
    for (const Code& row : table) {
        if (row.Text == text) {
            return row.Value;
        }
    }
    return -1;
}

// The code of what the editor builds of a bracket, an accent keyword or a space keyword; -1 when none.
int32_t BuiltCode(std::string_view name) {
    const MlAsciiMathReading* reading = MlAsciiMathReadingOf(name);
    return reading != nullptr ? reading->Code : -1;
}

// A font name ending in the word (with the blank before it).
bool EndsWithWord(const std::string& name, std::string_view word) {
    return name.size() > word.size() && name.compare(name.size() - word.size(), word.size(), word) == 0 &&
           name[name.size() - word.size() - 1] == ' ';
}

// The accent a mark set over a base stands for: the marks the copy sets over their base where AsciiMath has no
// accent word (three dots, caron, breve, acute, grave, reversed prime, double acute, ring), as the copy writes
// them and in MathJax's spacing forms of the acute and grave accents; -1 for any other text.
int32_t MarkAccent(std::string_view mark) {
    if (mark == "\xCB\x8B") {
        return 15;  // U+02CB, the grave accent
    }
    if (mark == "\xCB\x8A") {
        return 14;  // U+02CA, the acute accent
    }
    static const std::vector<std::pair<std::string, int32_t>> kMarks = [] {
        std::vector<std::pair<std::string, int32_t>> marks;
        for (const int32_t code : {10, 11, 13, 14, 16, 19, 20}) {
            if (const uint32_t c = MlCodeOfNumericEntity(MlGetAccentEntityName(code, 0)); c != 0) {
                marks.emplace_back(MlAsciiMathCharacterText(c), code);
            }
        }
        return marks;
    }();
    for (const auto& [text, code] : kMarks) {
        if (!text.empty() && text == mark) {
            return code;
        }
    }
    return -1;
}

// A vertical arrow that a fence may have, by one text that reads as it: an AsciiMath name or the character.
struct ArrowText {
    std::string Text;
    int32_t Code;
};

const std::vector<ArrowText>& ArrowTexts() {
    static const std::vector<ArrowText> texts = [] {
        std::vector<ArrowText> all;
        for (const MlAsciiMathNameRow& row : MlAsciiMathNames()) {
            if (const int32_t code = MlAsciiMathArrowFenceCode(MlAsciiMathNameCharacter(row.Name)); code >= 0) {
                all.push_back({std::string(row.Name), code});
            }
        }
        for (int32_t code = 0; code < 128; ++code) {
            if (const uint32_t c = MlAsciiMathArrowFenceCharacter(code); c != 0) {
                all.push_back({MlCodePointUtf8(c), code});
            }
        }
        return all;
    }();
    return texts;
}

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// An invisible group that opens or closes with a vertical arrow, as the copy writes a fence of arrows (AsciiMath
// has no bracket of an arrow): the arrows' fence codes (-1 for a side without an arrow) and the content between
// them. False where neither side is such an arrow: one that takes a script or a fraction sign, or the one arrow of
// the group alone.
bool ArrowFence(std::string_view inner, int32_t& open, int32_t& close, std::string_view& content) {
    size_t begin = 0;
    size_t end = inner.size();
    while (begin < end && IsBlank(inner[begin])) {
        ++begin;
    }
    while (end > begin && IsBlank(inner[end - 1])) {
        --end;
    }
    open = -1;
    close = -1;
    // The longest text at each side: "uparrow" before a shorter name it might begin with.
    size_t openLength = 0;
    size_t closeLength = 0;
    for (const ArrowText& arrow : ArrowTexts()) {
        const std::string_view text = arrow.Text;
        if (text.size() > openLength && inner.substr(begin, end - begin).starts_with(text)) {
            open = arrow.Code;
            openLength = text.size();
        }
        if (text.size() > closeLength && inner.substr(begin, end - begin).ends_with(text)) {
            close = arrow.Code;
            closeLength = text.size();
        }
    }
    // The opening arrow is no part of a longer name there, and takes no script.
    if (open >= 0) {
        size_t after = begin + openLength;
        if (MlAsciiMathNameLength(inner.substr(begin)) > openLength) {
            open = -1;
        }
        while (after < end && IsBlank(inner[after])) {
            ++after;
        }
        if (after < end && (inner[after] == '^' || inner[after] == '_' || inner[after] == '/')) {
            open = -1;
        }
    }
    // The closing arrow is no script, fraction part or argument of what stands before it.
    if (close >= 0) {
        size_t before = end - closeLength;
        while (before > begin && IsBlank(inner[before - 1])) {
            --before;
        }
        if (before > begin && (inner[before - 1] == '^' || inner[before - 1] == '_' || inner[before - 1] == '/')) {
            close = -1;
        }
        // The one arrow of the group is its opening arrow, or no fence's when nothing else stands there.
        if (open >= 0 && end - closeLength < begin + openLength) {
            close = -1;
        }
    }
    if (open < 0 && close < 0) {
        return false;
    }
    const size_t from = open >= 0 ? begin + openLength : begin;
    const size_t to = close >= 0 ? end - closeLength : end;
    if (from >= to && (open < 0 || close < 0)) {
        return false;
    }
    content = inner.substr(from, to > from ? to - from : 0);
    return true;
}

}  // namespace

namespace {

// AsciiMath's empty group in its invisible brackets ("{::}"), which draws nothing.
bool IsEmptyGroup(const CMlAsciiMathToken& token) {
    return token.Kind == CMlAsciiMathToken::kBracketGroup && token.Open == "{:" && token.Close == ":}" &&
           token.Content().find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// Whether the token is a base that scripts before it may stand on: not a script, a fraction's sign, or the
// numerator a fraction read already.
bool TakesScriptsBefore(const CMlAsciiMathToken& token) {
    return token.Kind != CMlAsciiMathToken::kSubscript && token.Kind != CMlAsciiMathToken::kSuperscript &&
           token.Kind != CMlAsciiMathToken::kFraction && token.Kind != CMlAsciiMathToken::kSlashFraction &&
           token.Kind != CMlAsciiMathToken::kEmpty;
}

}  // namespace

int32_t CMlAsciiMath::GetFenceCode(std::string_view bracket) { return BuiltCode(bracket); }

bool CMlAsciiMath::ReadElements(std::string_view text, const CMlAttribute& style, CMlTemplate* box, bool matrixMode) {
    const DepthGuard guard(depth_);
    if (!guard.Entered()) {
        return false;
    }
    if (Token matrix; matrixMode && ReadMatrixRows(text, matrix)) {
        return ReadElement(matrix, style, box, nullptr);
    }
    // The whole text must split before any element is built: a token that fails is the text's report. A short
    // text is split whole; a long one is checked first and then read a few tokens ahead of its elements.
    TokenStream tokens(*this, text, style, 0);
    if (!(text.size() <= kSplitWhole ? tokens.ReadToEnd() : TokenStream(*this, text, style, 0).ReadThrough())) {
        return false;
    }
    size_t i = 0;
    while (const Token* current = tokens.At(i)) {
        tokens.Release(i);
        const Token& token = *current;
        if ((token.Kind == Token::kSubscript || token.Kind == Token::kSuperscript) && token.MissingArgument) {
            // A script sign with neither base nor argument ("(_)", "underset(_)(A)") is the sign itself, as
            // MathJax reads it.
            Token sign;
            sign.Kind = Token::kCharacters;
            sign.Text = token.Text;
            sign.Style = token.Style;
            if (!ReadCharacter(sign, box)) {
                return false;
            }
            ++i;
            continue;
        }
        if (token.Kind == Token::kSubscript || token.Kind == Token::kSuperscript) {
            // Scripts of an empty base.
            const Token* sub = nullptr;
            const Token* sup = nullptr;
            const int32_t other = token.Kind == Token::kSubscript ? Token::kSuperscript : Token::kSubscript;
            (token.Kind == Token::kSubscript ? sub : sup) = &token;
            size_t used = 1;
            if (const Token* second = tokens.At(i + 1); second != nullptr && second->Kind == other) {
                (other == Token::kSubscript ? sub : sup) = second;
                used = 2;
            }
            Token empty;
            empty.Kind = Token::kArgument;
            if (!ReadScript(empty, sub, sup, style, box, nullptr)) {
                return false;
            }
            i += used;
            continue;
        }
        Rest rest{tokens, i};
        if (!ReadScriptedElement(rest, style, box)) {
            return false;
        }
        i += rest.Used;
    }
    return !tokens.Failed();
}

bool CMlAsciiMath::ReadScriptedElement(Rest& rest, const CMlAttribute& style, CMlTemplate* box) {
    TokenStream& tokens = rest.Tokens;
    const size_t i = rest.Index;
    rest.Used = 0;
    const Token* base = tokens.At(i);
    if (base == nullptr) {
        return true;
    }
    auto kindAt = [&](size_t k) {
        const Token* token = tokens.At(k);
        return token != nullptr ? token->Kind : -1;
    };
    const Token* sub = nullptr;
    const Token* sup = nullptr;
    size_t used = 1;
    if (kindAt(i + 1) == Token::kSubscript) {
        sub = tokens.At(i + 1);
        used = 2;
        if (kindAt(i + 2) == Token::kSuperscript) {
            sup = tokens.At(i + 2);
            used = 3;
        }
    } else if (kindAt(i + 1) == Token::kSuperscript) {
        sup = tokens.At(i + 1);
        used = 2;
        if (kindAt(i + 2) == Token::kSubscript) {
            sub = tokens.At(i + 2);
            used = 3;
        }
    }
    // Scripts on AsciiMath's empty group stand before what follows them, as scripts before its base ({::}_p F),
    // as TeX sets scripts on an empty base: the base's own scripts after it are its scripts after it.
    if (const Token* following = tokens.At(i + used); (sub != nullptr || sup != nullptr) && IsEmptyGroup(*base) &&
                                                      following != nullptr && TakesScriptsBefore(*following)) {
        size_t at = i + used + 1;
        const Token* postSub = nullptr;
        const Token* postSup = nullptr;
        for (int n = 0; n < 2; ++n) {
            if (kindAt(at) == Token::kSubscript && postSub == nullptr) {
                postSub = tokens.At(at++);
            } else if (kindAt(at) == Token::kSuperscript && postSup == nullptr) {
                postSup = tokens.At(at++);
            }
        }
        const bool post = postSub != nullptr || postSup != nullptr;
        CMlMultiScript* scripts = CMlMultiScript::Create(1, post ? 1 : 0);
        if (scripts == nullptr) {
            MlReportError(MlErrMemory, kReadScript);
            return false;
        }
        box->AddChild(scripts);
        scripts->SetStyle(style);
        scripts->SetPreScriptKind(0, sub != nullptr && sup != nullptr ? 18 : sub != nullptr ? 19 : 20);
        auto read = [&](const Token* script, CMlTemplate* into) {
            return script == nullptr || ReadElements(Argument(*script, 0), style, into, false);
        };
        if (!IsEmptyGroup(*following) && !ReadElement(*following, style, scripts->GetBase(), nullptr)) {
            return false;
        }
        if (!read(sub, scripts->GetPreSubscript(0)) || !read(sup, scripts->GetPreSuperscript(0))) {
            return false;
        }
        if (post) {
            scripts->SetPostScriptKind(0, postSub != nullptr && postSup != nullptr ? 15 : postSub != nullptr ? 16 : 17);
            if (!read(postSub, scripts->GetPostSubscript(0)) || !read(postSup, scripts->GetPostSuperscript(0))) {
                return false;
            }
        }
        rest.Used = at - i;
        return true;
    }
    Rest next{tokens, i + used};
    if (sub != nullptr || sup != nullptr) {
        if (!ReadScript(*base, sub, sup, style, box, &next)) {
            return false;
        }
    } else if (!ReadElement(*base, style, box, base->Kind == Token::kSymbol ? &next : nullptr)) {
        return false;
    }
    rest.Used = used + next.Used;
    return true;
}

bool CMlAsciiMath::ReadBody(Rest& rest, const CMlAttribute& style, CMlTemplate* body) {
    rest.Used = 0;
    const Token* first = rest.Tokens.At(rest.Index);
    if (first == nullptr || first->Kind == Token::kSubscript || first->Kind == Token::kSuperscript) {
        return true;
    }
    // Scripts on the empty group stand before what follows them, not in the body.
    if (const Token* second = rest.Tokens.At(rest.Index + 1);
        IsEmptyGroup(*first) && second != nullptr &&
        (second->Kind == Token::kSubscript || second->Kind == Token::kSuperscript)) {
        return true;
    }
    // A fraction's numerator is read with the fraction, where its sign stands; the tokens it was read from stand
    // before the sign as nothing (a base and its script at most). The body is then the whole fraction:
    // sum_(n=0)^oo (x^n)/(n!) sums the fraction, not an empty body followed by it.
    size_t numerator = 0;
    while (numerator < 2 && rest.Tokens.At(rest.Index + numerator) != nullptr &&
           rest.Tokens.At(rest.Index + numerator)->Kind == Token::kEmpty) {
        ++numerator;
    }
    const Token* sign = numerator > 0 ? rest.Tokens.At(rest.Index + numerator) : nullptr;
    if (sign == nullptr || (sign->Kind != Token::kFraction && sign->Kind != Token::kSlashFraction)) {
        numerator = 0;
    }
    // Bodies nest (sum sum sum ... x): each level counts as one.
    const DepthGuard guard(depth_);
    if (!guard.Entered()) {
        return false;
    }
    Rest from{rest.Tokens, rest.Index + numerator};
    if (!ReadScriptedElement(from, style, body)) {
        return false;
    }
    rest.Used = numerator + from.Used;
    return true;
}

bool CMlAsciiMath::ReadElement(const Token& token, const CMlAttribute& style, CMlTemplate* box, Rest* rest) {
    if (rest != nullptr) {
        rest->Used = 0;
    }
    switch (token.Kind) {
    case Token::kArgument:
        return ReadElements(token.Content(), style, box, false);
    case Token::kFraction:
    case Token::kSlashFraction:
        return ReadFraction(token, style, box);
    case Token::kRoot:
        return ReadRoot(token, style, box);
    case Token::kUnderline:
        return ReadUnderOver(token, style, box);
    case Token::kAccent:
        return ReadAccentUpper(token, style, box);
    case Token::kSpace:
        return ReadMSpace(token, box);
    case Token::kBracketGroup:
        return ReadBracketGroup(token, style, box);
    case Token::kSymbol:
        return ReadSymbol(token, style, box, rest);
    case Token::kCharacters:
        return ReadCharacter(token, box);
    case Token::kMatrix:
        return ReadArray(token, style, box);
    case Token::kStackrel:
        return ReadLongArrow(token, style, box);
    case Token::kFunctionWord:
        return ReadFunctionWord(token, style, box);
    case Token::kText:
        return ReadText(token, style, box);
    case Token::kUnderset:
        return ReadUnderset(token, style, box);
    case Token::kBrace:
        return ReadBrace(token, style, box);
    case Token::kFencedWord:
        return ReadFencedWord(token, style, box);
    case Token::kStyledGroup: {
        // The prefix's style without a size: the elements take the size of where they stand.
        CMlAttribute styled = token.Style;
        styled.Size = -1.0;
        return ReadElements(token.Text, styled, box, false);
    }
    case Token::kColored:
        return ReadColored(token, style, box);
    case Token::kSubscript:
    case Token::kSuperscript:
        MlReportWarning("The Command was ignored", token.Text);
        return true;
    default:
        return true;
    }
}

bool CMlAsciiMath::ReadScript(const Token& base, const Token* subscript, const Token* superscript,
                              const CMlAttribute& style, CMlTemplate* box, Rest* rest) {
    if (rest != nullptr) {
        rest->Used = 0;
    }
    const CMlAsciiMathTokens split = TokenizeQuietly(base.Content(), style);
    const bool emptyRun = split.size() == 1 && split[0].Kind == Token::kCharacters && split[0].Text.empty();
    const std::string& lower = subscript != nullptr ? Argument(*subscript, 0) : Argument(base, SIZE_MAX);
    const std::string& upper = superscript != nullptr ? Argument(*superscript, 0) : Argument(base, SIZE_MAX);
    auto readScripts = [&](CMlTemplate* lowerBox, CMlTemplate* upperBox) {
        return (subscript == nullptr || ReadElements(lower, style, lowerBox, false)) &&
               (superscript == nullptr || ReadElements(upper, style, upperBox, false));
    };
    auto readBody = [&](CMlTemplate* body) { return rest == nullptr || ReadBody(*rest, style, body); };

    const std::string first = split.empty() ? std::string() : split[0].Text;
    const int32_t platform = Options.Platform;
    const int32_t version = Options.TargetVersion;
    MlIntegralRecord integral{};
    MlBigOperatorRecord bigOperator{};
    const bool integralName = MlGetIntegralRecordByAsciiMathName(first, platform, version, integral);
    const bool operatorName =
        !integralName && MlGetBigOperatorRecordByAsciiMathName(first, platform, version, bigOperator);
    // A compound base is drawn at the size around it with its scripts after it at script size, whatever the
    // target, as the same formula typed as LaTeX. Only an older target's compound base that opens with an integral
    // or a large operator takes the operator-script layouts, whose base is set larger.
    const bool compound = IsCompound(split);
    const bool operatorBase = compound && version < 510 && (integralName || operatorName);
    // A brace takes its scripts under and over it, as labels.
    if (base.Kind == Token::kBrace && base.Text.find("brace") != std::string::npos) {
        const int32_t number = subscript != nullptr && superscript != nullptr ? 21 : subscript != nullptr ? 22 : 23;
        auto* script = Append<CMlScript>(kReadScript, style, box, number);
        return script != nullptr && ReadElement(base, style, script->GetBase(), nullptr) &&
               readScripts(script->GetLower(), script->GetUpper());
    }
    if (operatorBase || emptyRun) {
        const int32_t number = subscript != nullptr && superscript != nullptr ? 24 : subscript != nullptr ? 25 : 26;
        auto* script = Append<CMlScript>(kReadScript, style, box, number);
        return script != nullptr && ReadElement(base, style, script->GetBase(), nullptr) &&
               readScripts(script->GetLower(), script->GetUpper());
    }
    // A sign with limits is a lone integral or operator name; one that opens a longer base is a letter of that
    // base, which keeps every token (the scripts then stand after the whole base).
    if (subscript != nullptr && !compound) {
        if (integralName) {
            auto* sign = Append<CMlIntegral>(kReadScript, style, box, superscript != nullptr ? 32 : 31,
                                             static_cast<uint8_t>(integral.fixedSign), integral.kind, integral.count);
            return sign != nullptr && readScripts(sign->GetLowerLimit(), sign->GetUpperLimit()) &&
                   readBody(sign->GetIntegrand());
        }
        if (operatorName) {
            auto* sign =
                Append<CMlSum>(kReadScript, style, box, superscript != nullptr ? 37 : 36, bigOperator.symbolId);
            return sign != nullptr && readScripts(sign->GetLowerLimit(), sign->GetUpperLimit()) &&
                   readBody(sign->GetOperand());
        }
    }
    CMlMultiScript* scripts = CMlMultiScript::Create(0, 1);
    if (scripts == nullptr) {
        MlReportError(MlErrMemory, kReadScript);
        return false;
    }
    box->AddChild(scripts);
    scripts->SetStyle(style);
    scripts->SetPostScriptKind(0, subscript != nullptr && superscript != nullptr ? 15 : subscript != nullptr ? 16 : 17);
    return ReadElement(base, style, scripts->GetBase(), nullptr) &&
           readScripts(scripts->GetPostSubscript(0), scripts->GetPostSuperscript(0));
}

bool CMlAsciiMath::ReadFraction(const Token& token, const CMlAttribute& style, CMlTemplate* box) {
    auto* fraction =
        Append<CMlFraction>(kReadFraction, style, box, token.Kind == Token::kSlashFraction ? 10 : 6, -1);
    if (fraction == nullptr || !ReadElements(Argument(token, 0), style, fraction->GetDenominator(), false)) {
        return false;
    }
    return token.Arguments.size() < 2 || ReadElements(token.Arguments[1], style, fraction->GetNumerator(), false);
}

bool CMlAsciiMath::ReadRoot(const Token& token, const CMlAttribute& style, CMlTemplate* box) {
    if (token.Arguments.size() >= 2) {
        auto* root = Append<CMlRoot>(kReadRoot, style, box, 12);
        return root != nullptr && ReadElements(token.Arguments[0], style, root->GetIndex(), false) &&
               ReadElements(token.Arguments[1], style, root->GetRadicand(), false);
    }
    auto* root = Append<CMlRoot>(kReadRoot, style, box, 11);
    return root != nullptr && ReadElements(Argument(token, 0), style, root->GetRadicand(), false);
}

bool CMlAsciiMath::ReadUnderOver(const Token& token, const CMlAttribute& style, CMlTemplate* box) {
    auto* line = Append<CMlUnderOver>(kReadUnderOver, style, box, 45, 23);
    return line != nullptr && ReadElements(Argument(token, 0), style, line->Box, false);
}

bool CMlAsciiMath::ReadAccentUpper(const Token& token, const CMlAttribute& style, CMlTemplate* box) {
    const int32_t code = BuiltCode(token.Text);
    if (code < 0) {
        MlReportError(MlErrNotAsciiMath, kReadAccentUpper);
        return false;
    }
    // AsciiMath's bar (and overline) is a line over its whole argument, as MathJax draws it: over more than one
    // character the line over the content; over one character the editor's bar accent.
    constexpr int32_t kBarAccent = 2;
    if (code == kBarAccent && IsCompound(TokenizeQuietly(Argument(token, 0), style))) {
        auto* line = Append<CMlUnderOver>(kReadUnderOver, style, box, 46, 23);
        return line != nullptr && ReadElements(Argument(token, 0), style, line->Box, false);
    }
    return ReadAccentOver(code, Argument(token, 0), style, box);
}

bool CMlAsciiMath::ReadAccentOver(int32_t code, std::string_view base, const CMlAttribute& style, CMlTemplate* box) {
    const bool wide = IsCompound(TokenizeQuietly(base, style));
    auto* accent = Append<CMlAccent>(kReadAccentUpper, style, box, 2, code, wide ? 49 : -1);
    if (accent == nullptr || !ReadElements(base, style, accent->GetContent(), false)) {
        return false;
    }
    // A word that became more than one character ("hat(sum)" is a sum with its limits) takes the template too.
    if (!accent->GetContent()->HoldsOneCharacter()) {
        accent->SetTemplateNumber(49);
    }
    return true;
}

bool CMlAsciiMath::ReadArray(const Token& token, const CMlAttribute& style, CMlTemplate* box) {
    const int64_t rows = token.Rows;
    const int64_t columns = token.Columns;
    // A grid the matrix is not built for is the text's fault, found before anything is allocated.
    if (rows < 0 || columns < 0 || rows > CMlMatrix::kMaxEditorLines || columns > CMlMatrix::kMaxEditorLines ||
        rows * columns > CMlMatrix::kMaxCells || token.Arguments.size() < static_cast<size_t>(rows * columns)) {
        MlReportError(MlErrNotAsciiMath, kReadArray);
        return false;
    }
    std::unique_ptr<CMlMatrix> made =
        CMlMatrix::Create(static_cast<int32_t>(rows), static_cast<int32_t>(columns), 0, 1);
    if (made == nullptr) {
        MlReportError(MlErrMemory, kReadArray);
        return false;
    }
    CMlMatrix* matrix = made.release();
    box->AddChild(matrix);
    matrix->SetStyle(style);
    for (int32_t row = 0; row < rows; ++row) {
        for (int32_t column = 0; column < columns; ++column) {
            const size_t index = static_cast<size_t>(row) * static_cast<size_t>(columns) + static_cast<size_t>(column);
            if (!ReadElements(token.Arguments[index], style, matrix->GetCell(row, column), false)) {
                return false;
            }
            matrix->SetLine(row, column, 1, 0, 0, 0);
        }
    }
    return true;
}

bool CMlAsciiMath::ReadLongArrow(const Token& token, const CMlAttribute& style, CMlTemplate* box) {
    // A mark the editor has as an accent is that accent over the base.
    if (const int32_t accent = MarkAccent(MlTrimText(Argument(token, 0))); accent >= 0) {
        return ReadAccentOver(accent, Argument(token, 1), style, box);
    }
    const int32_t code = Lookup(MlTrimText(Argument(token, 1)), kLongArrowCodes);
    if (code < 0) {
        // Over any other base the text stands over it as its upper script.
        auto* script = Append<CMlScript>(kReadLongArrow, style, box, 23);
        return script != nullptr && ReadElements(Argument(token, 1), style, script->GetBase(), false) &&
               ReadElements(Argument(token, 0), style, script->GetUpper(), false);
    }
    auto* arrow = Append<CMlLongArrow>(kReadLongArrow, style, box, 42, code);
    return arrow != nullptr && ReadElements(Argument(token, 0), style, arrow->overBox, false);
}

bool CMlAsciiMath::ReadUnderset(const Token& token, const CMlAttribute& style, CMlTemplate* box) {
    if (const int32_t code = Lookup(MlTrimText(Argument(token, 1)), kLongArrowCodes); code >= 0) {
        auto* arrow = Append<CMlLongArrow>(kReadLongArrow, style, box, 41, code);
        return arrow != nullptr && ReadElements(Argument(token, 0), style, arrow->underBox, false);
    }
    auto* script = Append<CMlScript>(kReadLongArrow, style, box, 22);
    return script != nullptr && ReadElements(Argument(token, 1), style, script->GetBase(), false) &&
           ReadElements(Argument(token, 0), style, script->GetLower(), false);
}

bool CMlAsciiMath::ReadBrace(const Token& token, const CMlAttribute& style, CMlTemplate* box) {
    // Template 46 over the base, 45 under it; the stretchy kinds of the brace and the parenthesis.
    static constexpr struct {
        std::string_view Word;
        int32_t Template;
        int32_t Kind;
    } kBraces[] = {{"obrace", 46, 15},  {"overbrace", 46, 15}, {"ubrace", 45, 16},
                   {"underbrace", 45, 16}, {"overarc", 46, 19}, {"overparen", 46, 19}};
    for (const auto& row : kBraces) {
        if (row.Word == token.Text) {
            auto* brace = Append<CMlUnderOver>(kReadUnderOver, style, box, row.Template, row.Kind);
            return brace != nullptr && ReadElements(Argument(token, 0), style, brace->Box, false);
        }
    }
    // "cancel": the diagonal stroke of the strike-through template.
    auto* strike = Append<CMlThrough>(kReadUnderOver, style, box, 21, -1);
    return strike != nullptr && ReadElements(Argument(token, 0), style, strike->contentBox, false);
}

bool CMlAsciiMath::ReadColored(const Token& token, const CMlAttribute& style, CMlTemplate* box) {
    if (token.Text != "color") {
        return ReadElements(Argument(token, 1), style, box, false);
    }
    // A colour name or #rrggbb, as MathML writes colours.
    std::string name = MlTrimText(Argument(token, 0));
    for (char& c : name) {
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    CMlAttribute colored = style;
    colored.Color = CMlMathML::GetColorValue(name);
    colored.ColorId = Preference->GetColorIndex(colored.Color, true, Options.Platform);
    colored.Set = 1;
    colored.Size = -1.0;  // the size of where the text stands
    return ReadElements(Argument(token, 1), colored, box, false);
}

bool CMlAsciiMath::ReadFencedWord(const Token& token, const CMlAttribute& style, CMlTemplate* box) {
    // The fence codes of the bars, the floor, the ceiling and the double bar.
    const std::string_view word = token.Text;
    const int32_t open = word == "floor" ? 11 : word == "ceil" ? 13 : word == "norm" ? 24 : 22;
    const int32_t close = word == "floor" ? 12 : word == "ceil" ? 14 : word == "norm" ? 24 : 22;
    auto* fence = Append<CMlFence>(kCreateFence, style, box, 0, open, close);
    return fence != nullptr && ReadElements(Argument(token, 0), style, fence->GetContent(), false);
}

bool CMlAsciiMath::ReadMSpace(const Token& token, CMlTemplate* box) {
    auto* space = new (std::nothrow) CMlSpace(BuiltCode(token.Text));
    if (space == nullptr) {
        MlReportError(MlErrMemory, kReadMSpace);
        return false;
    }
    box->AddChild(space);
    return true;
}

bool CMlAsciiMath::ReadBracketGroup(const Token& token, const CMlAttribute& style, CMlTemplate* box) {
    const std::string_view inner = token.Content();
    if (token.Open.empty() || token.Close.empty()) {
        return ReadElements(inner, style, box, true);
    }
    const std::string_view open = token.Open;
    const std::string_view close = token.Close;
    if (open == "{:" && close == ":}") {
        int32_t openArrow = -1;
        int32_t closeArrow = -1;
        if (std::string_view content; ArrowFence(inner, openArrow, closeArrow, content)) {
            // The window's fences draw no arrow: the arrows are the signs at the fence's places, spaced as an
            // opening and a closing delimiter, as the LaTeX paste of "\\left\\uparrow" gives them.
            constexpr int32_t kOpeningClass = 5;
            constexpr int32_t kClosingClass = 6;
            const size_t contentAt = static_cast<size_t>(content.data() - inner.data());
            const std::string_view before = inner.substr(0, contentAt);
            const std::string_view after = inner.substr(contentAt + content.size());
            auto first = static_cast<uint32_t>(box->GetChildCount());
            if (openArrow >= 0) {
                if (!ReadElements(before, style, box, false)) {
                    return false;
                }
                MlKeepRowClass(*box, first, kOpeningClass);
            }
            if (!content.empty() && !ReadElements(content, style, box, true)) {
                return false;
            }
            first = static_cast<uint32_t>(box->GetChildCount());
            if (closeArrow >= 0) {
                if (!ReadElements(after, style, box, false)) {
                    return false;
                }
                MlKeepRowClass(*box, first, kClosingClass);
            }
            return true;
        }
        return inner.empty() || ReadElements(inner, style, box, true);
    }
    CMlFence* fence = CreateFence(open, close, style, box);
    // Round rows in braces are a set of pairs, not a matrix.
    Token rows;
    const bool pairs = close == "}" && ReadMatrixText(inner, rows, '(', ')');
    return fence != nullptr && ReadElements(inner, style, fence->GetContent(), !pairs);
}

CMlFence* CMlAsciiMath::CreateFence(std::string_view open, std::string_view close, const CMlAttribute& style,
                                    CMlTemplate* box) {
    int32_t sides = 0;
    if (open == "{:") {
        sides = 2;
    } else if (close == ":}") {
        sides = 1;
    }
    const int32_t openCode = open == "{:" ? -1 : GetFenceCode(open);
    const int32_t closeCode = close == ":}" ? -1 : GetFenceCode(close);
    return Append<CMlFence>(kCreateFence, style, box, sides, openCode, closeCode);
}

bool CMlAsciiMath::ReadSymbol(const Token& token, const CMlAttribute& style, CMlTemplate* box, Rest* rest) {
    if (rest != nullptr) {
        rest->Used = 0;
    }
    auto readBody = [&](CMlTemplate* body) { return rest == nullptr || ReadBody(*rest, style, body); };
    MlIntegralRecord integral{};
    if (MlGetIntegralRecordByAsciiMathName(token.Text, Options.Platform, Options.TargetVersion, integral)) {
        auto* sign = Append<CMlIntegral>(kReadSymbol, style, box, 30, static_cast<uint8_t>(integral.fixedSign),
                                         integral.kind, integral.count);
        return sign != nullptr && readBody(sign->GetIntegrand());
    }
    MlBigOperatorRecord bigOperator{};
    if (MlGetBigOperatorRecordByAsciiMathName(token.Text, Options.Platform, Options.TargetVersion, bigOperator)) {
        auto* sign = Append<CMlSum>(kReadSymbol, style, box, 35, bigOperator.symbolId);
        return sign != nullptr && readBody(sign->GetOperand());
    }
    std::string name;
    const int32_t id = token.SymbolId >= 0 ? token.SymbolId : MlMatchAsciiMathSymbol(token.Text, name);
    if (id < 0) {
        return ReadCharacter(token, box);
    }
    return CreateSymbol(id, style, box);
}

bool CMlAsciiMath::CreateSymbol(int32_t id, const CMlAttribute& style, CMlTemplate* box) {
    // A letter family (bbb, cc, ...) is a style of letters: a sign keeps its own face.
    CMlAttribute own = style;
    if (own.StyleIndex >= 33 && own.StyleIndex <= 37) {
        own.StyleIndex = -1;
    }
    return Append<CMlSymbol>(kAsciiMathCreateSymbol, MlSymbolStyle(DefaultStyles, id, own), box, id, 0) != nullptr;
}

bool CMlAsciiMath::ReadFunctionWord(const Token& token, const CMlAttribute& style, CMlTemplate* box) {
    CMlAttribute upright = style;
    upright.Set = 1;
    upright.StyleFlags = 0;
    if (function_names::FindOperatorWord(token.Text) != nullptr) {
        // A name the window does not take from its letters ("lcm", "sech") is in the function style of its own.
        constexpr int32_t kFunctionStyleId = 1;
        upright.StyleIndex = kFunctionStyleId;
        upright.StyleFlags = 1;
    }
    return CreateCharacter(token.Text, upright, box);
}

bool CMlAsciiMath::ReadText(const Token& token, const CMlAttribute& style, CMlTemplate* box) {
    CMlAttribute upright = style;
    upright.Set = 1;
    upright.StyleFlags = 0;
    upright.StyleIndex = kMlTextStyleId;
    return CreateCharacter(Argument(token, 0), upright, box);
}

bool CMlAsciiMath::ReadCharacter(const Token& token, CMlTemplate* box) {
    if (token.QuotedRun) {
        return CreateTextRun(token.Text, token.Style, box);
    }
    const int32_t before = box->GetChildCount();
    if (!CreateCharacter(token.Text, token.Style, box)) {
        return false;
    }
    // A relation no name stands for (U+2249, not approximately) is an operator MathJax reads as a relation: the
    // window spaces it as one.
    size_t pos = 0;
    const uint32_t code = token.Text.empty() ? 0 : NextTextCharacter(token.Text, pos);
    if (pos == token.Text.size() && PlainIsStruckRelation(code) && box->GetChildCount() == before + 1) {
        if (auto* sign = dynamic_cast<CMlUnicode*>(box->GetChild(static_cast<uint32_t>(before))); sign != nullptr) {
            constexpr int32_t kRelation = 4;
            sign->SpacingClass = kRelation;
        }
    }
    return true;
}

bool CMlAsciiMath::CreateCharacter(const std::string& text, const CMlAttribute& style, CMlTemplate* box) {
    if (text.empty()) {
        return true;  // an empty run ("" or text()) shows nothing
    }
    if (style.Set == 1 && style.StyleIndex == kMlTextStyleId) {
        // Quoted text is one text whatever it holds, as the window's Text style holds it.
        return AppendText(text, style, box, kAsciiMathCreateCharacter);
    }
    return AppendTextCharacters(text, style, box, kAsciiMathCreateCharacter, [&](const std::string& run) {
        return Append<CMlCharacter>(kAsciiMathCreateCharacter, GetCharacterStyle(run, style), box, run, 0, 0) != nullptr;
    });
}

bool CMlAsciiMath::CreateTextRun(std::string_view text, const CMlAttribute& style, CMlTemplate* box) {
    // Quoted text is one text whatever it holds: a quotation mark, a dash or a letter of another script is a
    // character of the word, in the text's style, never a sign or a symbol of its own.
    std::string run;  // code page 1252 bytes
    const auto flush = [&] {
        if (run.empty()) {
            return true;
        }
        const bool made =
            Append<CMlCharacter>(kAsciiMathCreateCharacter, GetCharacterStyle(run, style), box, run, 0, 0) != nullptr;
        run.clear();
        return made;
    };
    for (size_t pos = 0; pos < text.size();) {
        const size_t at = pos;
        const uint32_t code = NextTextCharacter(text, pos);
        if (code < 0x80) {
            run += static_cast<char>(code);
            continue;
        }
        bool mapped = false;
        const std::string single = Utf8ToCp1252Text(text.substr(at, pos - at), &mapped);
        if (mapped && single.size() == 1) {
            run += single;
            continue;
        }
        if (!flush()) {
            return false;
        }
        // A character the code page lacks: a double-byte character in the text font, else its code point.
        CMlAttribute own = GetCharacterStyle(std::string_view(), style);
        if (const uint16_t wide = UnicodeToTwoByteCode(code); wide != 0) {
            if (!TextFont.empty()) {
                own.Set = 1;
                own.FontName = TextFont;
                own.FontIndex = Preference->GetFontIndex(TextFont, true);
            }
            const std::string bytes{static_cast<char>(wide >> 8), static_cast<char>(wide & 0xFF)};
            if (Append<CMlCharacter>(kAsciiMathCreateCharacter, own, box, bytes, uint8_t{1}, 0) == nullptr) {
                return false;
            }
        } else if (Append<CMlUnicode>(kAsciiMathCreateCharacter, own, box, code, 0) == nullptr) {
            return false;
        }
    }
    return flush();
}

CMlAttribute CMlAsciiMath::GetCharacterStyle(std::string_view text, const CMlAttribute& style) const {
    CMlAttribute result;
    const CMlAttribute& compared = MlBeginRunStyle(DefaultStyles, text, style, result);
    // Quoted text and the text command are text, as the window holds the text it writes so.
    if (style.Set == 1 && style.StyleIndex == kMlTextStyleId) {
        result.StyleIndex = kMlTextStyleId;
    }
    // An operator word keeps the function style it is read in, which no default gives.
    if (constexpr int32_t kFunctionStyleId = 1; style.Set == 1 && style.StyleIndex == kFunctionStyleId) {
        result.Set = 1;
        result.StyleIndex = kFunctionStyleId;
        result.StyleFlags = style.StyleFlags;
    }
    // A style word at the end of the font name stands for the flag: a flag that is set makes the word say it
    // twice, so the flag goes; else the word goes. The first word found is the only one fitted.
    const std::string name = result.FontName.str();
    std::string fitted = name;
    static constexpr std::pair<std::string_view, int32_t> kWords[] = {{"Bold Italic", 6}, {"Italic", 4}, {"Bold", 2}};
    for (const auto& [word, bits] : kWords) {
        if (!EndsWithWord(name, word)) {
            continue;
        }
        if (result.StyleFlags != -1 && (result.StyleFlags & bits) == bits) {
            result.StyleFlags &= ~bits;
        } else {
            fitted.resize(fitted.size() - word.size() - 1);
        }
        break;
    }
    if (fitted != name) {
        result.FontName = fitted;
    }
    // A colour given to the text ("color(red)(x)") stays.
    if (style.ColorId != 0) {
        result.Color = style.Color;
        result.ColorId = style.ColorId;
    }
    MlSettleRunStyle(result, compared);
    // A run with a style of its own takes the size of where it stands: in a script, the script's size.
    if (result.Set == 1) {
        result.Size = -1.0;
    }
    return result;
}
