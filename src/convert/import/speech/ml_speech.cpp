// The speech-text reader's input side: the character check, the lines, the element loop, the words with their
// tables, and the characters and symbols.
#include "convert/tree/ml_format.h"
#include "convert/import/speech/ml_speech.h"

#include <array>
#include <vector>

#include "convert/import/common/ml_reader_styles.h"
#include "convert/tree/ml_multiline.h"
#include "convert/tree/ml_vocab_symbols.h"
#include "convert/tree/ml_vocab_tables.h"
#include "convert/tree/ml_vocab_unicode.h"
#include "convert/tree/ml_vocab_words.h"

namespace {

constexpr const char* kReadMathSpeech = "CMlMathSpeech::ReadMathSpeech";
constexpr const char* kReadTop = "CMlMathSpeech::ReadTop";
constexpr const char* kReadElement = "CMlMathSpeech::ReadElement";
constexpr const char* kSpeechCreateCharacter = "CMlMathSpeech::CreateCharacter";
constexpr const char* kSpeechCreateSymbol = "CMlMathSpeech::CreateSymbol";

struct Word {
    std::string_view Name;
    int32_t Value;
};

constexpr Word kModifiers[] = {
    {"squared", 0},     {"cubed", 1},           {"over bar", 2},         {"vector", 3},   {"over tilde", 4},
    {"over dot", 5},    {"over double dot", 6}, {"over triple dot", 7},  {"over hat", 8}, {"over degree", 9},
    {"prime", 10},      {"double prime", 11},   {"triple prime", 12},    {"degree", 13},
};
constexpr std::string_view kSquaredSymbols[] = {"squared dot", "squared minus", "squared plus", "squared times"};

constexpr Word kConstructs[] = {
    {"fraction", 1},         {"vertical division", 2}, {"superscript", 11}, {"subscript", 12},  {"overscript", 13},
    {"underscript", 14},     {"subsuperscript", 15},   {"underoverscript", 16}, {"sub", 6},     {"super", 5},
    {"over", 7},             {"under", 8},             {"squareroot", 3},   {"root index", 4},  {"table", 9},
    {"crossout", 10},        {"open", 0},              {"cuberoot", 30},    {"quadroot", 31},   {"to the power of", 5},
};

constexpr Word kOperators[] = {
    {"sum", 21},     {"integral", 18},     {"double integral", 19}, {"triple integral", 20}, {"product", 22},
    {"coproduct", 23}, {"intersection", 24}, {"union", 25},         {"space", 28},           {"slash", 29},
    // The contour integrals.
    {"contour integral", 32}, {"surface integral", 33}, {"volume integral", 34},
    {"clockwise contour integral", 35}, {"anticlockwise contour integral", 36},
};

constexpr MlStyleWord kStyleWords[] = {
    {"italic bold", 6, -1}, {"bold italic", 6, -1}, {"italic", 4, -1}, {"bold", 2, -1}, {"german", -1, 35},
};

// The word stands at `at` and a blank or the end of the text follows it.
bool WordAt(std::string_view text, size_t at, std::string_view word) {
    if (!MlStandsAt(text, at, word)) {
        return false;
    }
    const size_t after = at + word.size();
    return after == text.size() || text[after] == ' ';
}

bool IsBlankOrControl(unsigned char c) { return c <= 0x20 || c == 0x7F; }

bool IsAsciiLetterOrDigit(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The spoken names of the symbol table by their first byte, to pass over the table where no name can begin.
struct SpeechNames {
    std::array<std::vector<std::string_view>, 256> ByFirst;
    SpeechNames() {
        for (const MlSymbolRecord& row : MlSymbolTable) {
            const std::string_view name = row.speech != nullptr ? row.speech : "";
            if (!name.empty() && name != "?") {
                ByFirst[static_cast<unsigned char>(name[0])].push_back(name);
            }
        }
    }
};

int32_t MatchSymbol(std::string_view text, std::string& name) {
    static const SpeechNames names;
    if (text.empty()) {
        return -1;
    }
    bool possible = text.starts_with("symbol of ");
    for (std::string_view candidate : names.ByFirst[static_cast<unsigned char>(text[0])]) {
        if (possible) {
            break;
        }
        possible = text.starts_with(candidate);
    }
    return possible ? MlMatchSpeechSymbol(text, name) : -1;
}

}  // namespace

CMlMathSpeech::CMlMathSpeech(const MlConvertOptions& options)
    : CMlReaderFrame(options, "CMlMathSpeech", MlErrNotMathSpeech) {}

bool CMlMathSpeech::ReadMathSpeech(std::string_view text) {
    if (!BeginRead(kReadMathSpeech)) {
        return false;
    }
    CMlAttribute root;
    CMlAttribute working;
    MlTextReaderStyles(DefaultStyles, root, working);
    const MlTreeStorageScope storage(TreeStorage());
    TopEquation->SetStyle(root);
    depth_ = 0;
    std::string copy(text);
    for (char& c : copy) {
        if (c == '-') {
            c = ' ';
        }
    }
    if (Options.SkipSpeechCheck == 0) {
        // The words are ASCII; the characters they name may be of any script, written in UTF-8.
        const bool utf8 = MlValidUtf8(copy) == copy;
        for (const char c : copy) {
            const auto byte = static_cast<unsigned char>(c);
            if (!IsAsciiLetterOrDigit(byte) && byte != ' ' && byte != '\n' && byte != '\r' && byte != '\t' &&
                byte != ',' && byte != '.' && byte != '?' && !(byte >= 0x80 && utf8)) {
                MlReportError(MlErrNotMathSpeech, kReadTop);
                return false;
            }
        }
    }
    return ReadTop(copy, working, TopEquation.get());
}

bool CMlMathSpeech::ReadTop(std::string_view text, const CMlAttribute& style, CMlTemplate* root) {
    constexpr std::string_view kNewline = "newline";
    std::vector<std::string_view> lines;
    size_t pieceBegin = 0;
    for (size_t at = text.find(kNewline); at != std::string_view::npos; at = text.find(kNewline, pieceBegin)) {
        if (at > pieceBegin) {
            // The blank before the word goes with it; any other character stays on its line.
            const size_t end = IsBlankOrControl(static_cast<unsigned char>(text[at - 1])) ? at - 1 : at;
            lines.push_back(text.substr(pieceBegin, end - pieceBegin));
        }
        pieceBegin = at + kNewline.size();
    }
    if (pieceBegin < text.size()) {
        lines.push_back(text.substr(pieceBegin));
    }
    if (lines.empty()) {
        MlReportError(MlErrNotMathSpeech, kReadTop);
        return false;
    }
    if (lines.size() == 1) {
        const std::string_view line = lines[0];
        size_t pos = 0;
        while (pos < line.size()) {
            truncated_ = false;
            if (!ReadElement(line, pos, style, root)) {
                if (pos < line.size() || !truncated_) {
                    return false;
                }
                // A construct the text ends inside of: what was read stays, with a warning.
                Tolerate();
            }
        }
        return true;
    }
    if (lines.size() > static_cast<size_t>(CMlMultiLine::kMaxLines)) {
        MlReportError(MlErrNotMathSpeech, kReadTop);
        return false;
    }
    std::unique_ptr<CMlMultiLine> made = CMlMultiLine::Create(0, 0, static_cast<int32_t>(lines.size()));
    if (made == nullptr) {
        MlReportError(MlErrMemory, kReadTop);
        return false;
    }
    CMlMultiLine* multiLine = made.release();
    root->AddChild(multiLine);
    for (size_t n = 0; n < lines.size(); ++n) {
        auto* box = dynamic_cast<CMlTemplate*>(multiLine->GetLine(static_cast<int32_t>(n)));
        const std::string_view line = lines[n];
        size_t pos = 0;
        while (box != nullptr && pos < line.size()) {
            if (!ReadElement(line, pos, style, box)) {
                return false;
            }
        }
    }
    return true;
}

void CMlMathSpeech::Tolerate() {
    CMlError& error = CMlError::Instance();
    if (error.GetCode() != MlErrNone) {
        MlReportWarning("The Equation was not converted", error.GetDetail());
        error.Clear();
    }
}

bool CMlMathSpeech::ReadElement(std::string_view text, size_t& pos, const CMlAttribute& style, CMlTemplate* box) {
    MlSkipBlanks(text, pos);
    ++depth_;
    struct Leave {
        int32_t& depth;
        ~Leave() { --depth; }
    } leave{depth_};
    if (depth_ > kMaxDepth) {
        MlReportError(MlErrNotMathSpeech, kReadElement);
        return false;
    }
    CMlMathSpeechWord word;
    word.Style = style;
    if (!ReadWord(text, pos, word)) {
        return true;
    }
    switch (word.Kind) {
    case 0:
        return ReadFence(text, pos, style, box);
    case 1:
    case 2:
        return ReadFraction(text, pos, word, style, box);
    case 3:
    case 4:
    case 30:
    case 31:
        return ReadRoot(text, pos, word, style, box);
    case 5:
    case 6:
        return ReadSubSpuer(text, pos, word, style, box);
    case 7:
    case 8:
        return ReadUnderOver(text, pos, word, style, box);
    case 9:
        return ReadTable(text, pos, style, box);
    case 10:
        return ReadThrough(text, pos, style, box);
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
    case 16:
        return ReadScript(text, pos, word, style, box);
    case 17:
        return ReadModifier(word, style, box);
    case 18:
    case 19:
    case 20:
    case 32:
    case 33:
    case 34:
    case 35:
    case 36:
        return ReadIntegral(text, pos, word, style, box);
    case 21:
    case 22:
    case 23:
    case 24:
    case 25:
        return ReadSum(text, pos, word, style, box);
    case 26:
        return ReadSymbol(word, style, box);
    case 27:
        return ReadCharacter(word, box);
    case 28:
        return ReadSpace(box);
    case 29:
        return ReadSlash(text, pos, style, box);
    default:
        return true;  // a character stepped over
    }
}

bool CMlMathSpeech::ReadWord(std::string_view text, size_t& pos, CMlMathSpeechWord& word) {
    MlSkipBlanks(text, pos);
    if (pos >= text.size()) {
        return false;
    }
    // Modifiers. "squared" opens the names of four symbols; a modifier spoken "over ..." that the closing words
    // of an over script follow is that script's decoration.
    for (const Word& modifier : kModifiers) {
        if (!MlStandsAt(text, pos, modifier.Name)) {
            continue;
        }
        if (modifier.Value == 0) {
            bool symbol = false;
            for (std::string_view name : kSquaredSymbols) {
                symbol = symbol || MlStandsAt(text, pos, name);
            }
            if (symbol) {
                continue;
            }
        }
        if (modifier.Name.starts_with("over ")) {
            size_t after = pos + modifier.Name.size();
            MlSkipBlanks(text, after);
            if (MlStandsAt(text, after, "end over")) {
                continue;
            }
        }
        word.Kind = 17;
        word.ModifierCode = modifier.Value;
        pos += modifier.Name.size();
        return true;
    }
    for (const Word& construct : kConstructs) {
        if (WordAt(text, pos, construct.Name)) {
            word.Kind = construct.Value;
            pos += construct.Name.size();
            return true;
        }
    }
    std::string name;
    // The names of the operator words are those words, not symbols.
    auto isOperator = [](std::string_view found) {
        for (const Word& op : kOperators) {
            if (op.Name == found) {
                return true;
            }
        }
        return false;
    };
    const int32_t id = MatchSymbol(text.substr(pos), name);
    if (id >= 0 && !isOperator(name)) {
        const size_t after = pos + name.size();
        if (after == text.size() || text[after] == ' ' || text[after] == ',') {
            word.Kind = 26;
            word.SymbolId = id;
            pos = after;
            return true;
        }
    }
    for (const Word& op : kOperators) {
        if (WordAt(text, pos, op.Name)) {
            word.Kind = op.Value;
            // The symbol the same words name, for a sign that stands alone.
            word.SymbolId = id >= 0 && name == op.Name ? id : -1;
            pos += op.Name.size();
            return true;
        }
    }
    std::string character = CMlCharacter::MatchPunctuationWord(text, pos);
    if (character.empty()) {
        character = CMlCharacter::MatchFunctionWord(text, pos);
    }
    if (!character.empty()) {
        word.Kind = 27;
        word.Text = std::move(character);
        return true;
    }
    // A character with its style words.
    CMlAttribute style = word.Style;
    const bool styled = ReadStyleWord(text, pos, style);
    MlSkipBlanks(text, pos);
    bool capital = false;
    if (MlStandsAt(text, pos, "capital")) {
        capital = true;
        pos += 7;
        MlSkipBlanks(text, pos);
    }
    if (pos >= text.size()) {
        return true;  // a style word or "capital" with nothing after it
    }
    const auto c = static_cast<unsigned char>(text[pos]);
    if (c >= 0x80) {
        // A character of any other script, as written.
        const size_t at = pos;
        NextTextCharacter(text, pos);
        word.Kind = 27;
        word.Text.assign(text.substr(at, pos - at));
        if (styled) {
            word.Style = style;
        }
        return true;
    }
    ++pos;
    if (c < 33 || c > 126) {
        return true;  // stepped over
    }
    word.Kind = 27;
    word.Text.assign(1, static_cast<char>(capital && c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c));
    if (styled) {
        word.Style = style;
    }
    return true;
}

bool CMlMathSpeech::ReadStyleWord(std::string_view text, size_t& pos, CMlAttribute& style) {
    MlSkipBlanks(text, pos);
    return MlApplyStyleWord(text, pos, kStyleWords, style);
}

bool CMlMathSpeech::CreateCharacter(const std::string& text, const CMlAttribute& style, CMlTemplate* box) {
    return AppendTextCharacters(text, style, box, kSpeechCreateCharacter, [&](const std::string& run) {
        return Append<CMlCharacter>(kSpeechCreateCharacter, GetCharacterStyle(run, style), box, run, 0, 0) != nullptr;
    });
}

bool CMlMathSpeech::CreateSymbol(int32_t id, const CMlAttribute& style, CMlTemplate* box) {
    return Append<CMlSymbol>(kSpeechCreateSymbol, MlSymbolStyle(DefaultStyles, id, style), box, id, 0) != nullptr;
}

CMlAttribute CMlMathSpeech::GetCharacterStyle(std::string_view text, const CMlAttribute& style) const {
    CMlAttribute result;
    const CMlAttribute& compared = MlBeginRunStyle(DefaultStyles, text, style, result);
    MlSettleRunStyle(result, compared);
    return result;
}

int32_t CMlMathSpeech::ReadPart(std::string_view text, size_t& pos, const CMlAttribute& style, CMlTemplate* box,
                                std::initializer_list<std::string_view> stops, bool lastPart) {
    while (true) {
        MlSkipBlanks(text, pos);
        if (pos >= text.size()) {
            return kPartEnd;
        }
        int32_t index = 0;
        for (std::string_view stop : stops) {
            if (MlStandsAt(text, pos, stop)) {
                pos += stop.size();
                return index;
            }
            ++index;
        }
        if (lastPart && MlStandsAt(text, pos, separator_)) {
            pos += separator_.size();
            return kPartSeparator;
        }
        if (!ReadElement(text, pos, style, box)) {
            return kPartFailed;
        }
    }
}
