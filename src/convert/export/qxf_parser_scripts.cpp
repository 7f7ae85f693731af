// The reader of attached scripts: a base with the script templates (15 to 20) that stand before and after it, and
// with the prime symbols after it.
#include <algorithm>
#include <memory>
#include <new>
#include <string_view>
#include <vector>

#include "convert/export/qxf_parser.h"
#include "convert/tree/ml_accent.h"
#include "convert/tree/ml_error.h"
#include "convert/tree/ml_format.h"
#include "convert/tree/ml_row_text.h"
#include "convert/tree/ml_script.h"
#include "convert/tree/ml_vocab_symbols.h"
#include "convert/tree/ml_vocab_unicode.h"
#include "convert/tree/ml_vocab_words.h"

namespace {

// The symbol-table rows of the prime, the double prime and the triple prime, and the accent code of one prime
// (the double and triple prime follow it).
constexpr int32_t kPrimeSymbol = 388;
constexpr int32_t kDoublePrimeSymbol = 176;
constexpr int32_t kTriplePrimeSymbol = 475;
constexpr int32_t kPrimeAccent = 5;
constexpr int32_t kMostPrimes = 3;

int32_t PrimesOfSymbol(int32_t id) {
    return id == kPrimeSymbol ? 1 : id == kDoublePrimeSymbol ? 2 : id == kTriplePrimeSymbol ? 3 : 0;
}

// How much of a character run a prime after it marks: all of a number or a function name, else the last
// character (x and f of "xf'" are two letters); 0 when the run ends in no letter, digit or closing bracket (a
// prime after "+" or "(" stands on nothing) or is text.
size_t PrimedLength(const CMlCharacter& run) {
    const std::string& text = run.Text;
    if (text.empty() || run.WideText != 0 || run.Padding != 0 || run.IsTextStyle()) {
        return 0;
    }
    if (run.IsPlainDigits() || run.IsFunctionNameLook()) {
        return text.size();
    }
    const auto last = static_cast<unsigned char>(text.back());
    const bool letter = MlIsAsciiLetterOrDigit(static_cast<char>(last)) || last >= 0xC0;
    return letter || last == ')' || last == ']' || last == '}' || last == '|' ? 1 : 0;
}

// Whether a prime after the element stands on it: an identifier symbol (alpha), a character of its own, or a
// structure (fence, script, accent, decoration, fraction, box); never a space, an operator or a mark.
bool TakesPrime(const CMlBase& element) {
    switch (element.Kind) {
    case MlKindSymbol: {
        const uint32_t code = MlGetSymbolUnicode(static_cast<const CMlSymbol&>(element).SymbolId);
        return code != 0 && std::string_view(MlTokenOfCode(code)) == "mi";
    }
    case MlKindFence:
    case MlKindAccent:
    case MlKindUnderOver:
    case MlKindScript:
    case MlKindMultiScript:
    case MlKindFraction:
    case MlKindBox:
        return true;
    default:
        return false;
    }
}

// Whether the character run is a word that stands whole: text, a function name, an italic word of its own, or
// upright letters in a font of their own or in the Function style (\operatorname{Var}, \lcm).
bool IsWholeWord(const CMlCharacter& run) {
    if (run.IsTextStyle() || run.IsFunctionNameLook() || run.IsItalicWord()) {
        return true;
    }
    const CMlAttribute& style = *run.Style;
    constexpr int32_t kFunctionStyleId = 1;
    return style.Set != 0 && (style.StyleIndex == -1 || style.StyleIndex == kFunctionStyleId) &&
           (style.StyleFlags == 0 || style.StyleFlags == 1) &&
           run.Text.size() >= 2 && std::all_of(run.Text.begin(), run.Text.end(), [](char c) {
               return MlIsAsciiLetter(c);
           });
}

// Where the item before a script begins among the elements one run of characters or symbols made (the children
// of `row`), as TeX and MathML read the item before "^": a word that stands whole, a number with its decimal
// point, a closing bracket with what it closes, else the last character. The cut is a child and an offset into
// its text.
struct RunCut {
    uint32_t Child = 0;
    size_t Offset = 0;
};

RunCut LastItemOfRun(const CMlTemplate& row) {
    const auto count = static_cast<uint32_t>(row.GetChildCount());
    const CMlBase* lastElement = row.GetChild(count - 1);
    const auto* last = lastElement->Kind == MlKindCharacter ? static_cast<const CMlCharacter*>(lastElement) : nullptr;
    if (last == nullptr || last->WideText != 0 || last->Padding != 0 || last->Text.empty()) {
        return {count - 1, 0};
    }
    if (last->IsTextStyle()) {
        // The characters of a text run are one word, however they were split by class.
        uint32_t k = count - 1;
        while (k > 0) {
            const CMlBase* before = row.GetChild(k - 1);
            if (before->Kind != MlKindCharacter || !static_cast<const CMlCharacter*>(before)->IsTextStyle()) {
                break;
            }
            --k;
        }
        return {k, 0};
    }
    if (IsWholeWord(*last)) {
        return {count - 1, 0};
    }
    // The run's characters one by one, with where each stands; an element of another kind (a dash of two bytes)
    // is one character that is no letter, digit or bracket.
    struct Position {
        char Byte;
        uint32_t Child;
        size_t Offset;
    };
    std::vector<Position> chars;
    for (uint32_t k = 0; k < count; ++k) {
        const CMlBase* element = row.GetChild(k);
        const auto* run = element->Kind == MlKindCharacter ? static_cast<const CMlCharacter*>(element) : nullptr;
        if (run == nullptr || run->WideText != 0 || run->Text.empty()) {
            chars.push_back({'\0', k, 0});
            continue;
        }
        for (size_t i = 0; i < run->Text.size(); ++i) {
            chars.push_back({run->Text[i], k, i});
        }
    }
    size_t q = chars.size() - 1;
    const char end = chars[q].Byte;
    auto digitAt = [&](size_t i) { return MlIsAsciiDigit(chars[i].Byte); };
    if (MlIsAsciiDigit(end)) {
        while (q > 0 && digitAt(q - 1)) {
            --q;
        }
        if (q >= 2 && chars[q - 1].Byte == '.' && digitAt(q - 2)) {
            q -= 2;
            while (q > 0 && digitAt(q - 1)) {
                --q;
            }
        }
    } else if (end == ')' || end == ']') {
        const char open = end == ')' ? '(' : '[';
        int depth = 0;
        for (size_t i = chars.size(); i-- > 0;) {
            depth += chars[i].Byte == end ? 1 : chars[i].Byte == open ? -1 : 0;
            if (depth == 0) {
                q = i;
                break;
            }
        }
    }
    return {chars[q].Child, chars[q].Offset};
}

}  // namespace

bool CMlQxfParser::ReadMultiScript(std::string_view base, std::string_view templateOptions, std::string_view pre,
                                   std::string_view post, CMlTemplate* container) {
    // The lists of this level; the contents read below use the deeper levels' lists.
    ScriptLists& lists = LevelList(levelScripts_, depth_);
    SplitCommandsInto(pre, lists.Pre);
    SplitCommandsInto(post, lists.Post);
    const std::vector<QxfCommand>& preCommands = lists.Pre;
    const std::vector<QxfCommand>& postCommands = lists.Post;
    const auto preCount = static_cast<int64_t>(preCommands.size());
    const auto postCount = static_cast<int64_t>(postCommands.size());
    // Counts come from the text: the factory refuses more positions than it allows.
    if (preCount > CMlMultiScript::kMaxPositions || postCount > CMlMultiScript::kMaxPositions) {
        Fail(MlErrIllegalQxf, "ReadMultiScript");
        return false;
    }
    // The base's last command gives the style.
    QxfCommand command;
    std::string_view lastBaseCommand;
    std::string_view lastBaseName;
    for (size_t pos = 0; ScanCommand(base, pos, command);) {
        lastBaseCommand = command.Text;
        lastBaseName = command.Info.Name;
    }
    CMlMultiScript* scripts = CMlMultiScript::Create(static_cast<int32_t>(preCount), static_cast<int32_t>(postCount));
    if (scripts == nullptr) {
        Fail(MlErrIllegalQxf, "ReadMultiScript");
        return false;
    }
    container->AddChild(scripts);
    if (!lastBaseCommand.empty()) {
        CMlAttribute style;
        ReadSymbolAttribute(lastBaseCommand, templateOptions, style);
        scripts->SetStyle(style);
    }
    if (!ReadContent(base, scripts->GetBase())) {
        return false;
    }
    // A run of characters or symbols before the scripts stands in the row; only its last item (a letter, a
    // number, a word that stands whole) is their base, as the window draws the scripts after the run and as TeX
    // and MathML read "^" after it. Scripts before a base keep the whole run.
    const bool run = lastBaseName == "\\C" || lastBaseName == "\\S" || lastBaseName == "\\u";
    if (preCount == 0 && run && !MoveRunBeforeScripts(container, scripts)) {
        return false;
    }
    if (preCount == 0 && !TakeNegatedCharacter(container, scripts)) {
        return false;
    }

    // One side: kind 15 (18) reads a subscript and a superscript, 16 (19) a subscript, any other kind a
    // superscript; a template with fewer slots than its kind reads is malformed.
    auto readSide = [&](const std::vector<QxfCommand>& commands, bool before) {
        const int32_t both = before ? 18 : 15;
        const int32_t subOnly = before ? 19 : 16;
        for (size_t i = 0; i < commands.size(); ++i) {
            const auto position = static_cast<int32_t>(i);
            const QxfCommandInfo& info = commands[i].Info;
            const int32_t kind = ReadInt(info.Parameters);
            if (before) {
                scripts->SetPreScriptKind(position, kind);
            } else {
                scripts->SetPostScriptKind(position, kind);
            }
            // The first two slots are all a script reads.
            std::string_view slots[2];
            size_t slotCount = 0;
            for (size_t pos = 0; slotCount < 2 && ScanCommand(info.Body, pos, command);) {
                slots[slotCount++] = command.Text;
            }
            const size_t needed = kind == both ? 2 : 1;
            if (slotCount < needed) {
                Fail(MlErrIllegalQxf, "ReadMultiScript");
                return false;
            }
            CMlBox* sub = before ? scripts->GetPreSubscript(position) : scripts->GetPostSubscript(position);
            CMlBox* sup = before ? scripts->GetPreSuperscript(position) : scripts->GetPostSuperscript(position);
            if (kind == both) {
                if (!ReadContent(slots[0], sub) || !ReadContent(slots[1], sup)) {
                    return false;
                }
            } else if (!ReadContent(slots[0], kind == subOnly ? sub : sup)) {
                return false;
            }
        }
        return true;
    };
    return readSide(preCommands, true) && readSide(postCommands, false);
}

bool CMlQxfParser::MoveRunBeforeScripts(CMlTemplate* row, CMlMultiScript* scripts) {
    CMlBox* base = scripts->GetBase();
    const int32_t count = base->GetChildCount();
    if (count == 0) {
        return true;
    }
    const RunCut cut = LastItemOfRun(*base);
    if (cut.Child == 0 && cut.Offset == 0) {
        return true;
    }
    // The scripts are the row's last child.
    auto at = static_cast<uint32_t>(row->GetChildCount() - 1);
    if (cut.Offset != 0) {
        // The characters before the item go into the row as their own run.
        auto* split = static_cast<CMlCharacter*>(base->GetChild(cut.Child));
        auto* head = new (std::nothrow) CMlCharacter(split->Text.substr(0, cut.Offset), 0, split->Padding);
        if (head == nullptr) {
            Fail(MlErrMemory, "ReadMultiScript");
            return false;
        }
        row->InsertChild(at, head);
        head->SetStyle(*split->Style);
        head->OwnItalic = split->OwnItalic;
        split->Text.erase(0, cut.Offset);
    }
    std::vector<CMlBase*> elements(static_cast<size_t>(count));
    for (int32_t k = 0; k < count; ++k) {
        elements[static_cast<size_t>(k)] = base->GetChild(static_cast<uint32_t>(k));
    }
    base->RemoveAllChildren();
    for (uint32_t k = 0; k < elements.size(); ++k) {
        if (k < cut.Child) {
            row->InsertChild(at++, elements[k]);
        } else {
            base->AddChild(elements[k]);
        }
    }
    return true;
}

bool CMlQxfParser::TakeNegatedCharacter(CMlTemplate* row, CMlMultiScript* scripts) {
    // A base of the combining long solidus alone: the character it negates, the last one before the scripts, joins
    // it there, as the scripts stand on the slashed character.
    CMlBox* base = scripts->GetBase();
    const int32_t count = row->GetChildCount();
    if (base->GetChildCount() != 1 || !MlIsNegatingMark(*base->GetChild(0)) || count < 2) {
        return true;
    }
    CMlBase* before = row->GetChild(static_cast<uint32_t>(count - 2));
    if (auto* run = before->AsCharacter(); run != nullptr && run->WideText == 0 && run->Text.size() >= 2) {
        if (MlIsFunctionName(run->Text)) {
            return true;
        }
        auto* single = new (std::nothrow) CMlCharacter(run->Text.substr(run->Text.size() - 1), 0, run->Padding);
        if (single == nullptr) {
            Fail(MlErrMemory, "ReadMultiScript");
            return false;
        }
        base->InsertChild(0, single);
        single->SetStyle(*run->Style);
        single->SpacingClass = run->SpacingClass;
        single->OwnItalic = run->OwnItalic;
        run->Text.pop_back();
        return true;
    }
    if (!MlTakesNegatingMark(*before)) {
        return true;
    }
    row->RemoveLastChild();
    row->RemoveLastChild();
    row->AddChild(scripts);
    base->InsertChild(0, before);
    return true;
}

bool CMlQxfParser::ReadPrimesAfterBase(std::string_view options, std::string_view parameters,
                                       CMlTemplate* container, bool& taken) {
    taken = false;
    const int32_t count = container->GetChildCount();
    // A prime of its own look (colour, size, nudge) keeps it as a symbol.
    if (count == 0 || !options.empty()) {
        return true;
    }
    int32_t primes = 0;
    const std::vector<std::string_view> items = SplitParameters(parameters);
    for (std::string_view item : items) {
        const int32_t n = PrimesOfSymbol(static_cast<int32_t>(ReadInt(item)));
        if (n == 0) {
            return true;
        }
        primes += n;
    }
    CMlBase* last = container->GetChild(static_cast<uint32_t>(count - 1));
    // Primes after primes: f' then another prime is f''.
    if (auto* accent = dynamic_cast<CMlAccent*>(last); accent != nullptr && accent->GetPosition() == 1 &&
                                                       accent->GetAccentCode() >= kPrimeAccent &&
                                                       accent->GetAccentCode() < kPrimeAccent + kMostPrimes) {
        const int32_t total = accent->GetAccentCode() - kPrimeAccent + 1 + primes;
        if (total <= kMostPrimes) {
            accent->SetAccentCode(kPrimeAccent + total - 1);
            taken = true;
        }
        return true;
    }
    if (items.empty() || primes > kMostPrimes) {
        return true;
    }
    auto* run = last->Kind == MlKindCharacter ? static_cast<CMlCharacter*>(last) : nullptr;
    const size_t primed = run != nullptr ? PrimedLength(*run) : 0;
    if (run == nullptr ? !TakesPrime(*last) : primed == 0) {
        return true;
    }
    auto* accent = new (std::nothrow) CMlAccent(1, kPrimeAccent + primes - 1, -1);
    if (accent == nullptr) {
        Fail(MlErrMemory, "ReadPrimesAfterBase");
        return false;
    }
    CMlBase* base = last;
    if (run != nullptr && primed < run->Text.size()) {
        // The run's last character goes under the prime; the characters before it stay in the row.
        auto* tail = new (std::nothrow) CMlCharacter(run->Text.substr(run->Text.size() - primed), 0, 0);
        if (tail == nullptr) {
            delete accent;
            Fail(MlErrMemory, "ReadPrimesAfterBase");
            return false;
        }
        tail->SetStyle(run->Style);
        run->Text.resize(run->Text.size() - primed);
        base = tail;
    } else {
        container->RemoveLastChild();
    }
    container->AddChild(accent);
    CMlAttribute style;
    ReadAttribute(options, style);
    accent->SetStyle(style);
    accent->GetContent()->AddChild(base);
    taken = true;
    return true;
}
