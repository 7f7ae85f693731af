// The speech-text reader: the program's own spoken-English words for an equation ("fraction a over b end
// fraction") back into the conversion tree, one line per "newline", and out as QXF text.
//
// Each word is a construct word, a modifier, a symbol name, an operator, a punctuation or function word, or a
// character with its style words; a construct reads its parts up to their closing words (the separator "," ends
// any last part). The constructs recurse with their nesting; a text nested deeper than kMaxDepth constructs is
// refused (18 at "CMlMathSpeech::ReadElement") before the stack can run out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <new>
#include <string>
#include <string_view>

#include "convert/import/common/ml_reader_frame.h"
#include "convert/tree/ml_error.h"

// One word read, made fresh for each element.
struct CMlMathSpeechWord {
    int32_t Kind = -1;         // -1: no word, or a character stepped over
    int32_t ModifierCode = 0;  // kind 17
    int32_t SymbolId = -1;     // kind 26; for an operator word, the symbol the same words name
    std::string Text;          // kind 27
    CMlAttribute Style;        // the current style, changed by style words
};

class CMlScript;

class CMlMathSpeech : public CMlReaderFrame {
public:
    // Deepest nesting of constructs a text may have.
    static constexpr int32_t kMaxDepth = 256;
    // Most cells a table is built with, and most rows or columns.
    static constexpr int64_t kMaxTableCells = 100000;
    static constexpr int64_t kMaxTableSide = 32;  // what the editor's matrix holds

    explicit CMlMathSpeech(const MlConvertOptions& options);

    // Reads the whole text into a new tree; OutputQxf then writes it.
    bool ReadMathSpeech(std::string_view text);

    bool ReadTop(std::string_view text, const CMlAttribute& style, CMlTemplate* root);
    // Reads one word and the construct it opens into the box.
    bool ReadElement(std::string_view text, size_t& pos, const CMlAttribute& style, CMlTemplate* box);
    // Reads one word; false when there is none (end of the text).
    bool ReadWord(std::string_view text, size_t& pos, CMlMathSpeechWord& word);
    static bool ReadStyleWord(std::string_view text, size_t& pos, CMlAttribute& style);

    // --- constructs ---
    bool ReadFence(std::string_view text, size_t& pos, const CMlAttribute& style, CMlTemplate* box);
    bool ReadFraction(std::string_view text, size_t& pos, const CMlMathSpeechWord& word, const CMlAttribute& style,
                      CMlTemplate* box);
    bool ReadRoot(std::string_view text, size_t& pos, const CMlMathSpeechWord& word, const CMlAttribute& style,
                  CMlTemplate* box);
    bool ReadSubSpuer(std::string_view text, size_t& pos, const CMlMathSpeechWord& word, const CMlAttribute& style,
                      CMlTemplate* box);
    bool ReadUnderOver(std::string_view text, size_t& pos, const CMlMathSpeechWord& word, const CMlAttribute& style,
                       CMlTemplate* box);
    bool ReadTable(std::string_view text, size_t& pos, const CMlAttribute& style, CMlTemplate* box);
    bool ReadThrough(std::string_view text, size_t& pos, const CMlAttribute& style, CMlTemplate* box);
    bool ReadScript(std::string_view text, size_t& pos, const CMlMathSpeechWord& word, const CMlAttribute& style,
                    CMlTemplate* box);
    bool ReadModifier(const CMlMathSpeechWord& word, const CMlAttribute& style, CMlTemplate* box);
    bool ReadIntegral(std::string_view text, size_t& pos, const CMlMathSpeechWord& word, const CMlAttribute& style,
                      CMlTemplate* box);
    bool ReadSum(std::string_view text, size_t& pos, const CMlMathSpeechWord& word, const CMlAttribute& style,
                 CMlTemplate* box);
    bool ReadSymbol(const CMlMathSpeechWord& word, const CMlAttribute& style, CMlTemplate* box);
    bool ReadCharacter(const CMlMathSpeechWord& word, CMlTemplate* box);
    bool ReadSpace(CMlTemplate* box);
    bool ReadSlash(std::string_view text, size_t& pos, const CMlAttribute& style, CMlTemplate* box);

    bool CreateCharacter(const std::string& text, const CMlAttribute& style, CMlTemplate* box);
    bool CreateSymbol(int32_t id, const CMlAttribute& style, CMlTemplate* box);
    CMlAttribute GetCharacterStyle(std::string_view text, const CMlAttribute& style) const;

private:
    // How a part ended: at the index of its stop text, or one of these.
    enum : int32_t { kPartEnd = -1, kPartFailed = -2, kPartSeparator = -3 };
    // Reads elements into the box until a stop text (or, for a last part, the separator) begins the text at the
    // position; the stop is consumed.
    int32_t ReadPart(std::string_view text, size_t& pos, const CMlAttribute& style, CMlTemplate* box,
                     std::initializer_list<std::string_view> stops, bool lastPart);
    // A failure the reading goes on after: its report becomes the warning "The Equation was not converted" and
    // the error record is emptied.
    static void Tolerate();
    // Integral signs and big operators: the limits after the sign, into the two boxes; the template for no limit,
    // a lower limit under "sub", both under "sub" ... "super", a lower limit under "under", both under "under"
    // ... "over" (0 to 4). False when an element of a limit failed.
    bool ReadLimits(std::string_view text, size_t& pos, const CMlAttribute& style, CMlTemplate* lower,
                    CMlTemplate* upper, int32_t& form);

    // A decoration word of the under (or over) table after the script's base, followed by the end of the text,
    // the closing word or the separator: the script (the box's last element) is replaced by the decoration
    // holding the base's elements, and the closing word or separator is consumed. 1 done, 0 failed, -1 when no
    // decoration stands there.
    int32_t ReadDecoration(std::string_view text, size_t& pos, bool under, std::string_view closing,
                           CMlScript* script, const CMlAttribute& style, CMlTemplate* box, const char* location);

    template <class T, class... Args>
    T* Append(const char* location, const CMlAttribute& style, CMlTemplate* box, Args... args) {
        T* element = new (std::nothrow) T(args...);
        if (element == nullptr) {
            MlReportError(MlErrMemory, location);
            return nullptr;
        }
        box->AddChild(element);
        element->SetStyle(style);
        return element;
    }

    std::string separator_ = ",";
    int32_t depth_ = 0;
    // Set by a construct that fails because the text ends inside it (a sign without its body, a fence without
    // delimiters): on a single line what was read before stays, with a warning.
    bool truncated_ = false;
};
