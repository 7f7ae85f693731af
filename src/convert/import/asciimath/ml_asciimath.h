// The AsciiMath reader: back-quoted and "amath" ... "endamath" segments of a text (or the whole text) into the
// conversion tree, one line per segment line, and out as QXF text.
//
// A text is split into tokens (aliases, bracket groups, symbols, keywords with their arguments, quoted text,
// font prefixes and single characters), the longest name at a place deciding as the notation's reference reader
// decides; the element sequence attaches sub- and superscripts, and each token becomes its element. An alias is
// matched without rewriting the text: its replacement is read as the token's
// text while the token's source keeps the written form. The readers recurse with the nesting of the text; a
// text nested deeper than kMaxDepth levels is refused (17 at "CMlAsciiMath::ReadElements") before the stack
// can run out. The element sequence of a long text reads its tokens as they come, a few ahead of the element it
// builds, once the whole text has been checked to split: a long row never holds all its tokens at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "convert/import/common/ml_reader_frame.h"
#include "convert/tree/ml_error.h"

class CMlFence;

// One token of a text, copied by value in token lists.
struct CMlAsciiMathToken {
    // Token kinds.
    enum : int32_t {
        kArgument = 1,      // "(" ... ")" read as an argument: text and source are the inner text
        kFraction = 2,      // "/"
        kSlashFraction = 3, // "//"
        kRoot = 4,          // "sqrt" or "root"
        kUnderline = 5,     // "ul"
        kAccent = 6,
        kSubscript = 7,     // "_"
        kSuperscript = 8,   // "^"
        kSpace = 9,
        kBracketGroup = 10,
        kSymbol = 11,
        kCharacters = 12,
        kMatrix = 13,
        kStackrel = 14,
        kFunctionWord = 15,
        kText = 16,
        kEmpty = 17,        // read as nothing
        kUnderset = 18,     // "underset": a text under a base
        kBrace = 19,        // a brace or arc over or under the argument, or a stroke through it ("cancel")
        kFencedWord = 20,   // "abs", "floor", "ceil", "norm": the argument between the word's fences
        kStyledGroup = 21,  // a font prefix's bracketed argument: its text read as elements in the token's style
        kColored = 22,      // "color": the second argument in the colour the first names ("class", "id": as it is)
    };

    CMlAsciiMathToken() = default;
    CMlAsciiMathToken(const CMlAsciiMathToken&) = default;
    CMlAsciiMathToken& operator=(const CMlAsciiMathToken&) = default;
    CMlAsciiMathToken(CMlAsciiMathToken&&) noexcept = default;
    CMlAsciiMathToken& operator=(CMlAsciiMathToken&&) noexcept = default;

    int32_t Kind = kEmpty;
    // The symbol of a symbol token; -1 for the other kinds.
    int32_t SymbolId = -1;
    // The name of a keyword or symbol, the characters of a run, the content of a bracket group read from an
    // alias's replacement. Content() is the text to read for a group.
    std::string Text;
    // A bracket group's inner text as a view of the text the token was split from: a token list is read while
    // that text lives, and a group is not copied once per level of nesting.
    std::string_view Inner;
    bool InnerInText = false;
    // The text the token was read from, leading blanks and arguments included (brackets of a group too); kept
    // for tokens read as arguments. The tokens of a split know their place in the text instead: [Begin, End).
    std::string Source;
    size_t Begin = 0;
    size_t End = 0;
    // A bracket group's opening and closing text (views of the bracket tables).
    std::string_view Open;
    std::string_view Close;
    // A matrix's row and column counts.
    int64_t Rows = 0;
    int64_t Columns = 0;
    // The sources of a keyword's arguments; a matrix's cell texts row by row. A fraction's are [denominator,
    // numerator].
    std::vector<std::string> Arguments;
    // The style of a character run.
    CMlAttribute Style;
    // A font prefix's quoted argument (bb"don't"): one text in the prefix's style, whatever it holds.
    bool QuotedRun = false;
    // A keyword at the end of its text, its missing arguments read as empty: "hat" alone is the accent over
    // nothing, "x_" x with an empty subscript.
    bool MissingArgument = false;

    std::string_view Content() const { return InnerInText ? Inner : std::string_view(Text); }
};

using CMlAsciiMathTokens = std::vector<CMlAsciiMathToken>;

class CMlAsciiMath : public CMlReaderFrame {
    class TokenStream;  // below, with the reader's own helpers
    // The tokens after the one being read, from which an integral or big operator takes its body; `Used` counts
    // the tokens it took.
    struct Rest {
        TokenStream& Tokens;
        size_t Index;
        size_t Used = 0;
    };

public:
    // Deepest nesting of element sequences and keyword arguments a text may have.
    static constexpr int32_t kMaxDepth = 256;

    explicit CMlAsciiMath(const MlConvertOptions& options);

    // Reads the whole text into a new tree; OutputQxf then writes it.
    bool ReadAsciiMath(std::string_view text);

    // Finds the math segments and lines of the text and reads each line.
    bool ReadTop(std::string_view text, const CMlAttribute& style, CMlTemplate* root);

    // Splits a text into tokens. With `matrixMode` the whole text is first tried as matrix rows. A token that
    // fails fails the split (false, its report standing); blanks at the end end the list. An empty list gets
    // one empty token.
    bool Tokenize(std::string_view text, const CMlAttribute& style, int32_t argumentMode, bool matrixMode,
                  CMlAsciiMathTokens& tokens);
    // Reads one token at `pos` and moves `pos` past it.
    bool GetNextElement(std::string_view text, size_t& pos, CMlAsciiMathToken& token, int32_t argumentMode);
    // Recognises the whole text as rows in `open` ... `close` separated by commas.
    static bool ReadMatrixText(std::string_view text, CMlAsciiMathToken& token, char open, char close);
    // The whole text as matrix rows in "(" ... ")", "[" ... "]" or "<" ... ">", tried in that order.
    static bool ReadMatrixRows(std::string_view text, CMlAsciiMathToken& token);

    // --- elements ---
    bool ReadElements(std::string_view text, const CMlAttribute& style, CMlTemplate* box, bool matrixMode);
    bool ReadElement(const CMlAsciiMathToken& token, const CMlAttribute& style, CMlTemplate* box, Rest* rest);
    bool ReadScript(const CMlAsciiMathToken& base, const CMlAsciiMathToken* subscript,
                    const CMlAsciiMathToken* superscript, const CMlAttribute& style, CMlTemplate* box, Rest* rest);
    // The body of an integral or big operator: the token that starts the rest with the scripts after it whole
    // (sum_(i=1)^n i^2 sums i^2); nothing when the rest starts with a script.
    bool ReadBody(Rest& rest, const CMlAttribute& style, CMlTemplate* body);
    // The token at the rest's index with the scripts after it; an integral or big operator there takes its body.
    bool ReadScriptedElement(Rest& rest, const CMlAttribute& style, CMlTemplate* box);
    bool ReadFraction(const CMlAsciiMathToken& token, const CMlAttribute& style, CMlTemplate* box);
    bool ReadRoot(const CMlAsciiMathToken& token, const CMlAttribute& style, CMlTemplate* box);
    bool ReadUnderOver(const CMlAsciiMathToken& token, const CMlAttribute& style, CMlTemplate* box);
    bool ReadAccentUpper(const CMlAsciiMathToken& token, const CMlAttribute& style, CMlTemplate* box);
    // The accent of the code over the elements of `base`.
    bool ReadAccentOver(int32_t code, std::string_view base, const CMlAttribute& style, CMlTemplate* box);
    bool ReadArray(const CMlAsciiMathToken& token, const CMlAttribute& style, CMlTemplate* box);
    bool ReadLongArrow(const CMlAsciiMathToken& token, const CMlAttribute& style, CMlTemplate* box);
    // "underset": a long arrow with the text under it, or the base with the text under it.
    bool ReadUnderset(const CMlAsciiMathToken& token, const CMlAttribute& style, CMlTemplate* box);
    // A brace over or under the argument.
    bool ReadBrace(const CMlAsciiMathToken& token, const CMlAttribute& style, CMlTemplate* box);
    // "color(red)(x)": x in that colour; "class" and "id" read their second argument as it is.
    bool ReadColored(const CMlAsciiMathToken& token, const CMlAttribute& style, CMlTemplate* box);
    // "abs", "floor" and "ceil": the argument in a fence.
    bool ReadFencedWord(const CMlAsciiMathToken& token, const CMlAttribute& style, CMlTemplate* box);
    bool ReadMSpace(const CMlAsciiMathToken& token, CMlTemplate* box);
    bool ReadBracketGroup(const CMlAsciiMathToken& token, const CMlAttribute& style, CMlTemplate* box);
    bool ReadSymbol(const CMlAsciiMathToken& token, const CMlAttribute& style, CMlTemplate* box, Rest* rest);
    bool ReadFunctionWord(const CMlAsciiMathToken& token, const CMlAttribute& style, CMlTemplate* box);
    bool ReadText(const CMlAsciiMathToken& token, const CMlAttribute& style, CMlTemplate* box);
    bool ReadCharacter(const CMlAsciiMathToken& token, CMlTemplate* box);
    CMlFence* CreateFence(std::string_view open, std::string_view close, const CMlAttribute& style, CMlTemplate* box);
    bool CreateSymbol(int32_t id, const CMlAttribute& style, CMlTemplate* box);
    bool CreateCharacter(const std::string& text, const CMlAttribute& style, CMlTemplate* box);
    // Text (quoted, or the text command's) as one run of the text style: every character a character of the text.
    bool CreateTextRun(std::string_view text, const CMlAttribute& style, CMlTemplate* box);
    // The style of a character run of `text` read with `style`.
    CMlAttribute GetCharacterStyle(std::string_view text, const CMlAttribute& style) const;
    static int32_t GetFenceCode(std::string_view bracket);

private:
    // The longest text whose tokens an element sequence holds all at once (a few megabytes of tokens at most);
    // a longer one is checked to split in a first pass and then read a few tokens ahead of its elements.
    static constexpr size_t kSplitWhole = 64 * 1024;

    // The tokens of a text in order, read as they are asked for. A fraction's numerator is taken from the
    // tokens before it as soon as it is read (a base and two scripts at most), so a token is final once the three
    // after it are read; the stream reads that far ahead of the token asked for, and keeps only the tokens from
    // three before the last released index on.
    class TokenStream {
    public:
        TokenStream(CMlAsciiMath& reader, std::string_view text, const CMlAttribute& style, int32_t argumentMode)
            : reader_(reader), text_(text), style_(style), argumentMode_(argumentMode) {}

        // The token at `index`; null past the last token or when a token fails (Failed(), its report standing).
        // The token stays in place until released.
        const CMlAsciiMathToken* At(size_t index);
        // Tokens before `index` are asked for no more.
        void Release(size_t index);
        // Reads every token, keeping none: whether the whole text splits.
        bool ReadThrough();
        // Reads every token, keeping all.
        bool ReadToEnd();
        // Reads every token into `tokens` (one empty token for an empty text).
        bool ReadAll(CMlAsciiMathTokens& tokens);
        bool Failed() const { return failed_; }

    private:
        static constexpr size_t kFinalAfter = 3;
        bool ReadNext();
        void TakeNumerator();

        CMlAsciiMath& reader_;
        std::string_view text_;
        const CMlAttribute& style_;
        int32_t argumentMode_;
        size_t pos_ = 0;
        bool ended_ = false;
        bool failed_ = false;
        std::deque<CMlAsciiMathToken> window_;
        size_t first_ = 0;  // the index of window_.front()
    };

    // Counts one level of nesting for its lifetime; Entered() is false beyond kMaxDepth (17 reported).
    class DepthGuard {
    public:
        explicit DepthGuard(int32_t& depth) : depth_(depth) { ++depth_; }
        ~DepthGuard() { --depth_; }
        DepthGuard(const DepthGuard&) = delete;
        DepthGuard& operator=(const DepthGuard&) = delete;
        bool Entered() const;

    private:
        int32_t& depth_;
    };

    // Steps of GetNextElement: quoted text, a font prefix and the prefix's argument (false at the end of the
    // text or at a group that does not close, 17 reported).
    bool ReadQuotedText(std::string_view text, size_t& pos, CMlAttribute& style, std::string& out);
    // Moves `pos` past the scripts that follow it ("_" with an argument, then "^" with one; or "^" with one), as
    // a denominator takes them; false, `pos` unchanged, when none follows. Leaves the error record as it was.
    bool TakeScripts(std::string_view text, size_t& pos, const CMlAttribute& style);
    // The argument of "^", "_" or "/" that a minus sign begins: the sign with the element after it, as one
    // source text (x^-1, a/-b); false, `pos` unchanged, when no such sign stands at `pos`.
    bool ReadNegatedArgument(std::string_view text, size_t& pos, std::string_view keyword,
                             CMlAsciiMathToken& argument);
    bool ReadFontPrefix(std::string_view text, size_t& pos, CMlAttribute& style);
    bool GetAttributeModifee(std::string_view text, size_t& pos, CMlAttribute& style, std::string& out);

    // The same split for a decision only (is a base or accent argument compound): a failure reads as the
    // tokens before it and leaves the error record as it was.
    CMlAsciiMathTokens TokenizeQuietly(std::string_view text, const CMlAttribute& style);
    // Whether a split gives several tokens or one character run of two characters or more.
    static bool IsCompound(const CMlAsciiMathTokens& tokens);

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

    int32_t depth_ = 0;
    // Set while a text is only looked at (TokenizeQuietly): a keyword at its end fails there, as it did, rather
    // than taking an empty argument; the text is read in full elsewhere.
    bool lookingOnly_ = false;
};

// The text without leading and trailing blanks and control characters; empty when nothing else is left.
std::string MlTrimText(std::string_view text);
