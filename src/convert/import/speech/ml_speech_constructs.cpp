// The speech-text reader's constructs: each word that opens one reads its parts up to their closing words.
#include <charconv>
#include <string>

#include "convert/tree/ml_format.h"
#include "convert/import/speech/ml_speech.h"
#include "convert/tree/ml_accent.h"
#include "convert/tree/ml_fence.h"
#include "convert/tree/ml_fraction.h"
#include "convert/tree/ml_integral.h"
#include "convert/tree/ml_largeop.h"
#include "convert/tree/ml_matrix.h"
#include "convert/tree/ml_root.h"
#include "convert/tree/ml_row_space.h"
#include "convert/tree/ml_script.h"
#include "convert/tree/ml_strike.h"
#include "convert/tree/ml_underover.h"
#include "convert/tree/ml_vocab_symbols.h"
#include "convert/tree/ml_vocab_words.h"

namespace {

// These names are the location argument of every error report made here. ReadDecoration is handed
// its caller's name, so a failed allocation there is reported under the construct being read.
constexpr const char* kReadFraction = "CMlMathSpeech::ReadFraction";
constexpr const char* kReadFence = "CMlMathSpeech::ReadFence";
constexpr const char* kReadSubSpuer = "CMlMathSpeech::ReadSubSpuer";
constexpr const char* kReadUnderOver = "CMlMathSpeech::ReadUnderOver";
constexpr const char* kReadScript = "CMlMathSpeech::ReadScript";
constexpr const char* kReadSlash = "CMlMathSpeech::ReadSlash";
constexpr const char* kReadSpace = "CMlMathSpeech::ReadSpace";
constexpr const char* kReadRoot = "CMlMathSpeech::ReadRoot";
constexpr const char* kReadIntegral = "CMlMathSpeech::ReadIntegral";
constexpr const char* kReadSum = "CMlMathSpeech::ReadSum";
constexpr const char* kReadModifier = "CMlMathSpeech::ReadModifier";
constexpr const char* kReadSymbol = "CMlMathSpeech::ReadSymbol";
constexpr const char* kReadTable = "CMlMathSpeech::ReadTable";
constexpr const char* kReadThrough = "CMlMathSpeech::ReadThrough";

// Name is matched at the reading position, which then moves on by its length; Code is what
// SetDelimiters receives.
struct FenceWord {
    std::string_view Name;
    int32_t Code;
};

// The first match wins, but no name here is the beginning of another, so the order is free.
// Right-hand shapes stand here too, which lets a fence open with "right bracket" (6).
constexpr FenceWord kOpenings[] = {
    {"left parenthesis", 3}, {"left bracket", 5},          {"left brace", 7},           {"left anglebracket", 9},
    {"vertical line", 22},   {"double vertical line", 24}, {"triple vertical line", 57}, {"right bracket", 6},
    {"left barred bracket", 33}, {"left floor", 11},       {"right floor", 12},         {"left ceil", 13},
    {"right ceil", 14},
};
// Several words stand in both tables with the same code, such as "vertical line" (22). Only the
// place tells them apart: ReadFence tries kOpenings once at the start and this table before each
// element. A name added here therefore stops being readable as plain content directly inside a
// fence.
constexpr FenceWord kClosings[] = {
    {"right parenthesis", 4}, {"right bracket", 6},         {"right brace", 8},           {"right anglebracket", 10},
    {"vertical line", 22},    {"double vertical line", 24}, {"triple vertical line", 57}, {"left bracket", 5},
    {"right barred bracket", 34}, {"left floor", 11},       {"right floor", 12},          {"left ceil", 13},
    {"right ceil", 14},
};

// Template and Code go unchanged to the CMlUnderOver that ReadDecoration builds.
struct Decoration {
    std::string_view Name;
    int32_t Template;
    int32_t Code;
};

// The code names the shape and the template the side: "bar" is 23 in both tables, with template 45
// here and 46 in kOver. The arrows have templates of their own, 43 here and 44 there.
constexpr Decoration kUnder[] = {
    {"bar", 45, 23},          {"under curly bracket", 45, 16}, {"under parenthesis", 45, 20},
    {"under bracket", 45, 18}, {"right arrow", 43, 30},        {"left arrow", 43, 29},
    {"right left arrow", 43, 31},
};
constexpr Decoration kOver[] = {
    {"bar", 46, 23},  {"over curly bracket", 46, 15}, {"over parenthesis", 46, 19}, {"over bracket", 46, 17},
    {"tilda", 46, 41}, {"hat", 46, 42},               {"right arrow", 44, 30},      {"left arrow", 44, 29},
    {"right left arrow", 44, 31},
};

// Modifier codes 2 to 13: the accent's position class and code.
constexpr int32_t kModifierAccents[][2] = {
    {2, 2}, {2, 3}, {2, 4}, {2, 8}, {2, 9}, {2, 10}, {2, 12}, {2, 21}, {1, 5}, {1, 6}, {1, 7}, {1, 21},
};

// True when the box holds one character or one symbol, the one element the editor's accent marks.
bool HoldsOneCharacter(const CMlTemplate& box) {
    // When there is no sole element the pointer is null, every cast below gives null, and the
    // answer is false.
    const CMlBase* sole = box.GetSoleElement();
    if (const auto* run = dynamic_cast<const CMlCharacter*>(sole); run != nullptr) {
        // A run with WideText set is one character of two units, any other is one unit. A run "ab"
        // without WideText has size 2 against 1 and does not count.
        return run->Text.size() == (run->WideText != 0 ? 2u : 1u);
    }
    return dynamic_cast<const CMlSymbol*>(sole) != nullptr || dynamic_cast<const CMlUnicode*>(sole) != nullptr;
}

// Moves the box's last element (when it has one) into `to`.
void MoveLast(CMlTemplate* box, CMlTemplate* to) {
    // An empty box is no error: `to` simply stays empty, so an "over" with nothing before it gets
    // an empty base.
    const int32_t count = box->GetChildCount();
    if (count > 0) {
        CMlBase* last = box->GetChild(static_cast<uint32_t>(count - 1));
        // The element is detached before it is added elsewhere, so it never hangs in two boxes.
        // This relies on RemoveLastChild letting go of the element without deleting it.
        box->RemoveLastChild();
        to->AddChild(last);
    }
}

// Moves every element of `from` into `to`, in order.
void MoveAll(CMlTemplate* from, CMlTemplate* to) {
    // The pointers are collected first because the source is emptied before the first element is
    // added to its new place. Callers delete the source's owner afterwards, so nothing may be left
    // behind in it.
    std::vector<CMlBase*> elements;
    for (int32_t i = 0; i < from->GetChildCount(); ++i) {
        elements.push_back(from->GetChild(static_cast<uint32_t>(i)));
    }
    from->RemoveAllChildren();
    for (CMlBase* element : elements) {
        to->AddChild(element);
    }
}

// The decoration of the table standing at the position and followed, after blanks, by the end of the text, the
// closing word or the separator; null when none.
template <size_t N>
const Decoration* FindDecoration(std::string_view text, size_t pos, const Decoration (&table)[N],
                                 std::string_view closing, std::string_view separator) {
    // A name that matches but is followed by something else does not end the search. With closing
    // "end over", "bar end over" is a decoration, while "bar plus c end over" finds none and is
    // left to be read as an ordinary limit.
    for (const Decoration& row : table) {
        if (!MlStandsAt(text, pos, row.Name)) {
            continue;
        }
        // The look ahead works on a copy of the position; the caller moves past the name itself
        // once a row is returned.
        size_t after = pos + row.Name.size();
        MlSkipBlanks(text, after);
        if (after >= text.size() || MlStandsAt(text, after, closing) || MlStandsAt(text, after, separator)) {
            return &row;
        }
    }
    return nullptr;
}

// The leading decimal digits of the text, saturating at `limit` + 1.
int64_t LeadingCount(std::string_view text, int64_t limit) {
    // With limit 32, "32" gives 32 and "999" stops at 99 and gives 33, so a caller sees "too
    // large" without the sum ever growing far. Text without a leading digit gives 0.
    int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            break;
        }
        value = value * 10 + (c - '0');
        if (value > limit) {
            return limit + 1;
        }
    }
    return value;
}

}  // namespace

// Kind 1 is the form with "over" and "end fraction"; any other kind is the vertical division,
// whose parts are divided by "with result". The element is in the box before its parts are read,
// so failure paths leave it there and do not delete it.
bool CMlMathSpeech::ReadFraction(std::string_view text, size_t& pos, const CMlMathSpeechWord& word,
                                 const CMlAttribute& style, CMlTemplate* box) {
    if (word.Kind == 1) {
        auto* fraction = Append<CMlFraction>(kReadFraction, style, box, 6, -1);
        if (fraction == nullptr) {
            return false;
        }
        // This is not a last part, so the separator does not end the numerator; only "over" or the
        // end of the text does.
        const int32_t end = ReadPart(text, pos, style, fraction->GetNumerator(), {"over"}, false);
        if (end == kPartFailed) {
            return false;
        }
        // The denominator is read only when "over" was found (stop index 0). If the text ended
        // first, the fraction stays with an empty denominator and the reading succeeds. A failure
        // inside the denominator is tolerated, whereas one in the numerator fails the construct.
        if (end == 0 &&
            ReadPart(text, pos, style, fraction->GetDenominator(), {"end fraction"}, true) == kPartFailed) {
            Tolerate();
        }
        return true;
    }
    auto* fraction = Append<CMlFraction>(kReadFraction, style, box, 14, -1);
    if (fraction == nullptr) {
        return false;
    }
    // Stop index 0 means a result follows, and index 1 or the separator means the division ends
    // without one. If the text just ends, neither branch below applies and the element keeps
    // template 14.
    const int32_t end =
        ReadPart(text, pos, style, fraction->GetNumerator(), {"with result", "end vertical division"}, true);
    if (end == kPartFailed) {
        return false;
    }
    if (end == 1 || end == kPartSeparator) {
        // A division without quotient has the one row: the division takes the place of the element made for both.
        auto* division = new (std::nothrow) CMlFraction(13, -1);
        if (division == nullptr) {
            MlReportError(MlErrMemory, kReadFraction);
            return false;
        }
        // The contents must leave the old element before it is deleted. RemoveLastChild then takes
        // out the right element because reading the part added only to the numerator, so the
        // fraction is still last in the box.
        MoveAll(fraction->GetNumerator(), division->GetNumerator());
        box->RemoveLastChild();
        delete fraction;
        box->AddChild(division);
        division->SetStyle(style);
    } else if (end == 0 &&
               ReadPart(text, pos, style, fraction->GetDenominator(), {"end vertical division"}, true) ==
                   kPartFailed) {
        Tolerate();
    }
    return true;
}

// Reads an optional opening delimiter, then elements until a closing delimiter, "close", the
// separator or the end of the text. One of the two delimiters may be missing, but not both.
bool CMlMathSpeech::ReadFence(std::string_view text, size_t& pos, const CMlAttribute& style, CMlTemplate* box) {
    // The 3 and 4 are only starting values; SetDelimiters replaces them once the real delimiters
    // are known.
    auto* fence = Append<CMlFence>(kReadFence, style, box, 0, 3, 4);
    if (fence == nullptr) {
        return false;
    }
    MlSkipBlanks(text, pos);
    int32_t openCode = -1;
    for (const FenceWord& word : kOpenings) {
        if (MlStandsAt(text, pos, word.Name)) {
            openCode = word.Code;
            pos += word.Name.size();
            break;
        }
    }
    int32_t closeCode = -1;
    // Set only when the text runs out before any closing word, so that the failure below can tell
    // a cut-off fence from one closed without delimiters.
    bool ended = false;
    while (true) {
        MlSkipBlanks(text, pos);
        if (pos >= text.size()) {
            ended = true;
            break;
        }
        // Tested before the closing delimiters and the elements. A "close" reached here leaves
        // closeCode at -1, which makes a fence open on the right.
        if (MlStandsAt(text, pos, "close")) {
            pos += 5;
            break;
        }
        if (MlStandsAt(text, pos, separator_)) {
            pos += separator_.size();
            break;
        }
        const FenceWord* closing = nullptr;
        for (const FenceWord& word : kClosings) {
            if (MlStandsAt(text, pos, word.Name)) {
                closing = &word;
                break;
            }
        }
        // After a closing delimiter only "close", the separator or the end of the text may follow.
        // Anything else fails the fence instead of being taken as more content.
        if (closing != nullptr) {
            closeCode = closing->Code;
            pos += closing->Name.size();
            MlSkipBlanks(text, pos);
            if (MlStandsAt(text, pos, "close")) {
                pos += 5;
            } else if (MlStandsAt(text, pos, separator_)) {
                pos += separator_.size();
            } else if (pos < text.size()) {
                MlReportError(MlErrNotMathSpeech, kReadFence);
                return false;
            }
            break;
        }
        // The loop gets on only through this call, so it ends only if ReadElement moves the
        // position forward or fails.
        if (!ReadElement(text, pos, style, fence->GetContent())) {
            return false;
        }
    }
    if (openCode < 0 && closeCode < 0) {
        truncated_ = ended;
        MlReportError(MlErrNotMathSpeech, kReadFence);
        return false;
    }
    // The first argument is 2 without an opening, 1 without a closing and 0 with both. "left brace
    // x close" gives 1, 7, -1.
    fence->SetDelimiters(openCode < 0 ? 2 : closeCode < 0 ? 1 : 0, openCode, closeCode);
    return true;
}

// The base is not moved: it stays in the box in front of the scripts element, whose own base
// remains empty. ReadModifier recognises a script standing after its base by exactly this.
bool CMlMathSpeech::ReadSubSpuer(std::string_view text, size_t& pos, const CMlMathSpeechWord& word,
                                 const CMlAttribute& style, CMlTemplate* box) {
    CMlMultiScript* scripts = CMlMultiScript::Create(0, 1);
    if (scripts == nullptr) {
        MlReportError(MlErrMemory, kReadSubSpuer);
        return false;
    }
    box->AddChild(scripts);
    scripts->SetStyle(style);
    std::string_view closing = "end super";
    if (word.Kind == 6) {
        // The kind follows what is found: 16 for a subscript alone, 15 once "super" follows it, 17
        // for a superscript alone. "sub i end sub" stops at index 0 and keeps 16; "sub i super 2
        // end subsuper" stops at index 1, becomes 15 and changes the closing words.
        scripts->SetPostScriptKind(0, 16);
        const int32_t end = ReadPart(text, pos, style, scripts->GetPostSubscript(0), {"end sub", "super"}, true);
        if (end == kPartFailed) {
            return false;
        }
        // Besides "end sub", the separator and the end of the text also finish the subscript here.
        if (end != 1) {
            return true;
        }
        scripts->SetPostScriptKind(0, 15);
        closing = "end subsuper";
    } else {
        scripts->SetPostScriptKind(0, 17);
    }
    if (ReadPart(text, pos, style, scripts->GetPostSuperscript(0), {closing}, true) == kPartFailed) {
        Tolerate();
    }
    return true;
}

// The script must be the last child of the box. After a result of 1 it has been deleted, so the
// caller must return without touching it again.
int32_t CMlMathSpeech::ReadDecoration(std::string_view text, size_t& pos, bool under, std::string_view closing,
                                      CMlScript* script, const CMlAttribute& style, CMlTemplate* box,
                                      const char* location) {
    // The blanks stay skipped even when no decoration is found and -1 is returned.
    MlSkipBlanks(text, pos);
    // The tables differ in length and so in type, which is why the choice is made between two
    // calls and not between two tables.
    const Decoration* decoration = under ? FindDecoration(text, pos, kUnder, closing, separator_)
                                         : FindDecoration(text, pos, kOver, closing, separator_);
    if (decoration == nullptr) {
        return -1;
    }
    pos += decoration->Name.size();
    // Made before anything is moved, so when memory runs out the script still stands in the box
    // with its base.
    auto* line = new (std::nothrow) CMlUnderOver(decoration->Template, decoration->Code);
    if (line == nullptr) {
        MlReportError(MlErrMemory, location);
        return 0;
    }
    MoveAll(script->GetBase(), line->Box);
    box->RemoveLastChild();
    delete script;
    box->AddChild(line);
    line->SetStyle(style);
    // FindDecoration has already checked what follows, so if neither test below matches, the text
    // is at its end.
    MlSkipBlanks(text, pos);
    if (MlStandsAt(text, pos, closing)) {
        pos += closing.size();
    } else if (MlStandsAt(text, pos, separator_)) {
        pos += separator_.size();
    }
    return 1;
}

// The base comes before the word: it is the element last added to the box, taken out again. "x
// over bar end over" therefore becomes a decoration 46 with code 23 around x.
bool CMlMathSpeech::ReadUnderOver(std::string_view text, size_t& pos, const CMlMathSpeechWord& word,
                                  const CMlAttribute& style, CMlTemplate* box) {
    const bool under = word.Kind == 8;
    auto* script = new (std::nothrow) CMlScript(under ? 22 : 23);
    if (script == nullptr) {
        MlReportError(MlErrMemory, kReadUnderOver);
        return false;
    }
    // The base must be taken before the script is added, since otherwise MoveLast would pick up
    // the script itself. That is why Append, which adds at once, is not used here.
    MoveLast(box, script->GetBase());
    box->AddChild(script);
    script->SetStyle(style);
    const std::string_view closing = under ? "end under" : "end over";
    if (const int32_t decorated = ReadDecoration(text, pos, under, closing, script, style, box, kReadUnderOver);
        decorated >= 0) {
        return decorated == 1;
    }
    std::string_view overClosing = closing;
    if (under) {
        // "under a end under" stops at index 0 and keeps template 22. "under a over b end
        // underover" stops at index 1, so the template becomes 21 and the upper part gets its own
        // closing words.
        const int32_t end = ReadPart(text, pos, style, script->GetLower(), {"end under", "over"}, true);
        if (end == kPartFailed) {
            return false;
        }
        if (end != 1) {
            return true;
        }
        script->SetTemplateNumber(21);
        overClosing = "end underover";
    }
    if (ReadPart(text, pos, style, script->GetUpper(), {overClosing}, true) == kPartFailed) {
        Tolerate();
    }
    return true;
}

// Here the base follows the opening word and is read as the first part, unlike ReadUnderOver and
// ReadSubSpuer, which find it already in the box.
bool CMlMathSpeech::ReadScript(std::string_view text, size_t& pos, const CMlMathSpeechWord& word,
                               const CMlAttribute& style, CMlTemplate* box) {
    struct Form {
        int32_t Template;
        std::string_view First;
        std::string_view Second;
        std::string_view Closing;
    };
    // The row is picked by Kind - 11, so the rows must keep the order of kinds 11 to 16; kind 15,
    // for example, is template 24 with "sub" and "super". An empty Second marks a form with a
    // single script.
    static constexpr Form kForms[] = {
        {26, "super", "", "end superscript"},     {25, "sub", "", "end subscript"},
        {23, "over", "", "end overscript"},       {22, "under", "", "end underscript"},
        {24, "sub", "super", "end subsuperscript"}, {21, "under", "over", "end underoverscript"},
    };
    const Form& form = kForms[word.Kind - 11];
    auto* script = Append<CMlScript>(kReadScript, style, box, form.Template);
    if (script == nullptr || ReadPart(text, pos, style, script->GetBase(), {form.First}, false) == kPartFailed) {
        return false;
    }
    // Only a single under or over script can turn out to be a decoration, so the forms with two
    // scripts skip the test.
    if (form.Template == 22 || form.Template == 23) {
        if (const int32_t decorated =
                ReadDecoration(text, pos, form.Template == 22, form.Closing, script, style, box, kReadScript);
            decorated >= 0) {
            return decorated == 1;
        }
    }
    const bool lowerFirst = form.Template == 25 || form.Template == 22 || form.Template == 24 || form.Template == 21;
    const bool both = !form.Second.empty();
    if (both) {
        if (ReadPart(text, pos, style, script->GetLower(), {form.Second}, false) == kPartFailed) {
            return false;
        }
        return ReadPart(text, pos, style, script->GetUpper(), {form.Closing}, true) != kPartFailed;
    }
    // Templates 25 and 22 fill the lower box, 26 and 23 the upper. A failure here fails the whole
    // construct, whereas ReadUnderOver tolerates one in its upper part.
    return ReadPart(text, pos, style, lowerFirst ? script->GetLower() : script->GetUpper(), {form.Closing}, true) !=
           kPartFailed;
}

// Binds one element on each side: in "a b slash c d" only b goes above and c below, while a and d
// stay in the box around it.
bool CMlMathSpeech::ReadSlash(std::string_view text, size_t& pos, const CMlAttribute& style, CMlTemplate* box) {
    auto* fraction = new (std::nothrow) CMlFraction(10, -1);
    if (fraction == nullptr) {
        MlReportError(MlErrMemory, kReadSlash);
        return false;
    }
    // Must come before the fraction is added, or the fraction would be moved into its own
    // numerator.
    MoveLast(box, fraction->GetNumerator());
    box->AddChild(fraction);
    fraction->SetStyle(style);
    return ReadElement(text, pos, style, fraction->GetDenominator());
}

bool CMlMathSpeech::ReadSpace(CMlTemplate* box) {
    auto* space = new (std::nothrow) CMlSpace(5);
    if (space == nullptr) {
        MlReportError(MlErrMemory, kReadSpace);
        return false;
    }
    box->AddChild(space);
    return true;
}

// Kind 3 has no index (template 11); the others use template 12. Kind 4 reads the index from the
// text up to "root", kind 30 writes "3" into it and any remaining kind writes "4".
bool CMlMathSpeech::ReadRoot(std::string_view text, size_t& pos, const CMlMathSpeechWord& word,
                             const CMlAttribute& style, CMlTemplate* box) {
    if (word.Kind == 3) {
        auto* root = Append<CMlRoot>(kReadRoot, style, box, 11);
        if (root == nullptr) {
            return false;
        }
        if (ReadPart(text, pos, style, root->GetRadicand(), {"end squareroot"}, true) == kPartFailed) {
            Tolerate();
        }
        return true;
    }
    auto* root = Append<CMlRoot>(kReadRoot, style, box, 12);
    if (root == nullptr) {
        return false;
    }
    if (word.Kind == 4) {
        const int32_t end = ReadPart(text, pos, style, root->GetIndex(), {"root"}, false);
        if (end == kPartFailed) {
            return false;
        }
        MlSkipBlanks(text, pos);
        // An index is worth nothing without a radicand, so both "root" and some text after it are
        // required. Either one missing counts as a text that ended too early.
        if (end != 0 || pos >= text.size()) {
            truncated_ = true;
            MlReportError(MlErrNotMathSpeech, kReadRoot);
            return false;
        }
    } else if (!CreateCharacter(word.Kind == 30 ? "3" : "4", style, root->GetIndex())) {
        return false;
    }
    if (ReadPart(text, pos, style, root->GetRadicand(), {"end root"}, true) == kPartFailed) {
        Tolerate();
    }
    return true;
}

// Shared by ReadIntegral and ReadSum, which use `form` as an index into their five templates.
// Without "sub" or "under" nothing but blanks is consumed and both boxes stay empty.
bool CMlMathSpeech::ReadLimits(std::string_view text, size_t& pos, const CMlAttribute& style, CMlTemplate* lower,
                               CMlTemplate* upper, int32_t& form) {
    form = 0;
    MlSkipBlanks(text, pos);
    const bool sub = MlStandsAt(text, pos, "sub");
    if (!sub && !MlStandsAt(text, pos, "under")) {
        return true;
    }
    pos += sub ? 3 : 5;
    // The stop that leads on to the upper limit comes first here, so index 0 means "more follows"
    // and index 1 means closed, the reverse of the order in ReadSubSpuer.
    const int32_t end = ReadPart(text, pos, style, lower,
                                 {sub ? std::string_view("super") : std::string_view("over"),
                                  sub ? std::string_view("end sub") : std::string_view("end under")},
                                 true);
    if (end == kPartFailed) {
        return false;
    }
    // "sub" starts at 1 and "under" at 3, and an upper limit adds one: "under a over b end
    // underover" gives 3, then 4.
    form = sub ? 1 : 3;
    if (end == 0) {
        form += 1;
        if (ReadPart(text, pos, style, upper, {sub ? std::string_view("end subsuper") : std::string_view("end underover")},
                     true) == kPartFailed) {
            return false;
        }
    }
    return true;
}

bool CMlMathSpeech::ReadIntegral(std::string_view text, size_t& pos, const CMlMathSpeechWord& word,
                                 const CMlAttribute& style, CMlTemplate* box) {
    // The sign's kind (0 integral, 1 contour, 2 clockwise and 3 anticlockwise contour integral) and its count.
    const bool plain = word.Kind <= 20;
    // Kind 20 gives sign 0 with count 3, kind 33 gives sign 1 with count 2, and kind 35 gives sign
    // 2 with count 1.
    const int32_t kind = plain ? 0 : word.Kind <= 34 ? 1 : word.Kind - 33;
    const int32_t count = plain ? word.Kind - 17 : word.Kind <= 34 ? word.Kind - 31 : 1;
    // A copy is used for the look ahead, so the position stays where it was if the sign turns out
    // to stand alone.
    size_t after = pos;
    MlSkipBlanks(text, after);
    if (after >= text.size()) {
        // A contour sign alone is the symbol its words name, where one does ("contour integral").
        if (!plain && word.SymbolId >= 0) {
            return CreateSymbol(word.SymbolId, style, box);
        }
        // An integral sign needs its integrand.
        truncated_ = true;
        MlReportError(MlErrNotMathSpeech, kReadIntegral);
        return false;
    }
    // Template 30, the one without limits, is provisional: the limits need the sign's boxes to be
    // read into, and SetVariant sets the final template afterwards.
    auto* sign = Append<CMlIntegral>(kReadIntegral, style, box, 30, static_cast<uint8_t>(1), kind, count);
    int32_t form = 0;
    if (sign == nullptr || !ReadLimits(text, pos, style, sign->GetLowerLimit(), sign->GetUpperLimit(), form)) {
        return false;
    }
    static constexpr int32_t kTemplates[] = {30, 31, 32, 33, 34};
    sign->SetVariant(kTemplates[form]);
    MlSkipBlanks(text, pos);
    // Only the next element becomes the integrand; what follows it is read by the caller into the
    // outer box. A text that ends right after the limits is accepted with an empty integrand.
    return pos >= text.size() || ReadElement(text, pos, style, sign->GetIntegrand());
}

bool CMlMathSpeech::ReadSum(std::string_view text, size_t& pos, const CMlMathSpeechWord& word,
                            const CMlAttribute& style, CMlTemplate* box) {
    // Both arrays are indexed by Kind - 21 and must stay in step: kind 22 is "product" with 389.
    static constexpr std::string_view kNames[] = {"sum", "product", "coproduct", "intersection", "union"};
    static constexpr int32_t kIds[] = {450, 389, 145, 84, 86};
    const int32_t index = word.Kind - 21;
    size_t after = pos;
    MlSkipBlanks(text, after);
    // A sign with nothing after it becomes a plain symbol looked up by its name, and it fails as a
    // cut-off text only when no symbol has that name.
    if (after >= text.size()) {
        std::string name;
        const int32_t id = MlMatchSpeechSymbol(kNames[index], name);
        if (id < 0) {
            truncated_ = true;
            MlReportError(MlErrNotMathSpeech, kReadSum);
            return false;
        }
        return CreateSymbol(id, style, box);
    }
    auto* sign = Append<CMlSum>(kReadSum, style, box, 35, kIds[index]);
    int32_t form = 0;
    if (sign == nullptr || !ReadLimits(text, pos, style, sign->GetLowerLimit(), sign->GetUpperLimit(), form)) {
        return false;
    }
    static constexpr int32_t kTemplates[] = {35, 36, 37, 38, 39};
    sign->SetTemplateNumber(kTemplates[form]);
    MlSkipBlanks(text, pos);
    return pos >= text.size() || ReadElement(text, pos, style, sign->GetOperand());
}

// Codes 0 and 1 append a superscript "2" or "3" and leave the base where it is. Codes from 2 on
// wrap the element already read in an accent.
bool CMlMathSpeech::ReadModifier(const CMlMathSpeechWord& word, const CMlAttribute& style, CMlTemplate* box) {
    if (word.ModifierCode <= 1) {
        CMlMultiScript* scripts = CMlMultiScript::Create(0, 1);
        if (scripts == nullptr) {
            MlReportError(MlErrMemory, kReadModifier);
            return false;
        }
        box->AddChild(scripts);
        scripts->SetStyle(style);
        scripts->SetPostScriptKind(0, 17);
        return CreateCharacter(word.ModifierCode == 0 ? "2" : "3", style, scripts->GetPostSuperscript(0));
    }
    // With nothing in front to mark, the word is dropped without an error.
    if (box->GetChildCount() == 0) {
        return true;
    }
    // Codes 2 to 13 select rows 0 to 11; a higher code would read past the table.
    const int32_t* accent = kModifierAccents[word.ModifierCode - 2];
    auto* element = new (std::nothrow) CMlAccent(accent[0], accent[1], -1);
    if (element == nullptr) {
        MlReportError(MlErrMemory, kReadModifier);
        return false;
    }
    // The accent marks the last element; a script that stands after its base ("x squared") marks it with its
    // base.
    const int32_t count = box->GetChildCount();
    const auto* scripts = count >= 2 ? dynamic_cast<const CMlMultiScript*>(box->GetChild(static_cast<uint32_t>(count - 1)))
                                     : nullptr;
    // An empty base and no scripts in front show that the base is the element before. For "x
    // squared" the box holds x and the script; both are taken out and put into the accent in that
    // order. The count of at least two, checked above, keeps count - 2 valid.
    if (scripts != nullptr && scripts->GetPreCount() == 0 && scripts->GetBase()->GetChildCount() == 0) {
        CMlBase* base = box->GetChild(static_cast<uint32_t>(count - 2));
        CMlBase* script = box->GetChild(static_cast<uint32_t>(count - 1));
        box->RemoveLastChild();
        box->RemoveLastChild();
        element->GetContent()->AddChild(base);
        element->GetContent()->AddChild(script);
    } else {
        MoveLast(box, element->GetContent());
    }
    // Over more than one character it is the accent template (left, right or over its box).
    if (!HoldsOneCharacter(*element->GetContent())) {
        // Position class 1 gives template 50 and class 2 gives 49. An accent over "x squared"
        // comes here, since its content is two elements.
        element->SetTemplateNumber(accent[0] == 0 ? 48 : accent[0] == 1 ? 50 : 49);
    }
    box->AddChild(element);
    element->SetStyle(style);
    return true;
}

bool CMlMathSpeech::ReadSymbol(const CMlMathSpeechWord& word, const CMlAttribute& style, CMlTemplate* box) {
    if (!CreateSymbol(word.SymbolId, style, box)) {
        MlReportError(MlErrMemory, kReadSymbol);
        return false;
    }
    return true;
}

// Uses the style carried by the word, which style words may have changed, and not the style of the
// surrounding construct as ReadSymbol does.
bool CMlMathSpeech::ReadCharacter(const CMlMathSpeechWord& word, CMlTemplate* box) {
    return CreateCharacter(word.Text, word.Style, box);
}

// Reads the form "2 by 2 row 1 column 1 a column 2 b row 2 column 1 c column 2 d end table". The
// size comes first because the grid is made in full before any cell is read.
bool CMlMathSpeech::ReadTable(std::string_view text, size_t& pos, const CMlAttribute& style, CMlTemplate* box) {
    auto fail = [] {
        MlReportError(MlErrNotMathSpeech, kReadTable);
        return false;
    };
    MlSkipBlanks(text, pos);
    const size_t by = text.find("by", pos);
    if (by == std::string_view::npos) {
        return fail();
    }
    const size_t row = text.find("row", by + 2);
    if (row == std::string_view::npos) {
        return fail();
    }
    // The counts are read saturating, and a grid beyond the matrix's bounds is refused before it is made.
    const int64_t rows = LeadingCount(MlTrimBlanks(text.substr(pos, by - pos)), kMaxTableSide);
    const int64_t columns = LeadingCount(MlTrimBlanks(text.substr(by + 2, row - by - 2)), kMaxTableSide);
    // A missing or unreadable count arrives as 0 and one that is too large as 33, so both are
    // refused here.
    if (rows == 0 || columns == 0 || rows > kMaxTableSide || columns > kMaxTableSide ||
        rows * columns > kMaxTableCells) {
        return fail();
    }
    pos = by + 2;
    std::unique_ptr<CMlMatrix> made =
        CMlMatrix::Create(static_cast<int32_t>(rows), static_cast<int32_t>(columns), 0, 1);
    if (made == nullptr) {
        MlReportError(MlErrMemory, kReadTable);
        return false;
    }
    CMlMatrix* matrix = made.release();
    box->AddChild(matrix);
    matrix->SetStyle(style);
    auto rowMark = [](int64_t n) { return "row " + std::to_string(n); };
    auto columnMark = [](int64_t n) { return "column " + std::to_string(n); };
    // Finds the mark from the position on and moves past it; false when it is missing or nothing follows it.
    auto consume = [&](const std::string& mark) {
        // The mark is searched for from the position on, not expected right at it, so words
        // standing in between are passed over.
        const size_t at = text.find(mark, pos);
        if (at == std::string_view::npos || at + mark.size() >= text.size()) {
            return false;
        }
        pos = at + mark.size();
        return true;
    };
    if (!consume(rowMark(1))) {
        return fail();
    }
    for (int64_t r = 1; r <= rows; ++r) {
        // Only "column 1" has to be sought in each row. The later column marks and the next row
        // mark are consumed as the stop of the cell before them.
        if (pos >= text.size() || !consume(columnMark(1))) {
            return fail();
        }
        for (int64_t c = 1; c <= columns; ++c) {
            std::string stop;
            // In a table of 2 by 2 the stops are "column 2", "row 2", "column 2" and "end table".
            if (c < columns) {
                stop = columnMark(c + 1);
            } else if (r < rows) {
                stop = rowMark(r + 1);
            } else {
                stop = "end table";
            }
            CMlBox* cell = matrix->GetCell(static_cast<int32_t>(r - 1), static_cast<int32_t>(c - 1));
            // A text that ends inside a row leaves the remaining cells empty. That passes in the
            // last row, but in an earlier one the next row finds no text and the table fails.
            if (ReadPart(text, pos, style, cell, {stop}, true) == kPartFailed) {
                return false;
            }
        }
    }
    return true;
}

// The content also ends at the separator or the end of the text. A failure inside it fails the
// construct and is not tolerated.
bool CMlMathSpeech::ReadThrough(std::string_view text, size_t& pos, const CMlAttribute& style, CMlTemplate* box) {
    auto* through = Append<CMlThrough>(kReadThrough, style, box, 21, -1);
    return through != nullptr &&
           ReadPart(text, pos, style, through->contentBox, {"end crossout"}, true) != kPartFailed;
}
