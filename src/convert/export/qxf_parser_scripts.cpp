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
    CMlMultiScript* scripts = CMlMultiScript::Create(static_cast<int32_t>(preCount), static_cast<int32_t>(postCount));
    if (scripts == nullptr) {
        Fail(MlErrIllegalQxf, "ReadMultiScript");
        return false;
    }
    container->AddChild(scripts);
    // The base's last command gives the style.
    QxfCommand command;
    std::string_view lastBaseCommand;
    for (size_t pos = 0; ScanCommand(base, pos, command);) {
        lastBaseCommand = command.Text;
    }
    if (!lastBaseCommand.empty()) {
        CMlAttribute style;
        ReadSymbolAttribute(lastBaseCommand, templateOptions, style);
        scripts->SetStyle(style);
    }
    if (!ReadContent(base, scripts->GetBase())) {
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
