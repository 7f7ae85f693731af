// The LaTeX reader: the n-th math segment of a LaTeX text (a pasted formula or a whole document) into the
// conversion tree and out as QXF text; besides, the count of the math segments of a text and the comment header
// the program's own LaTeX export writes.
//
// The reader builds no syntax tree. It cuts a text into tokens, one element at a time; every token carries the raw
// source text of its arguments, which the readers read again, as texts of their own. The text is UTF-8 (a byte
// that starts no valid sequence stands for its Windows-1252 character); letters and digits are the ASCII ones and
// the process locale is neither read nor set. Group reading and the tokenizer's reading of arguments are bounded
// in depth, so that the recursion stays within a fixed stack whatever the input.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "convert/import/common/ml_reader_frame.h"

class CMlFence;

// One token: a command with the raw texts of its arguments, a group, a character, inline math or a comment.
struct CMlLatexToken {
    // A command code 2 to 54 of the command tables, or one of the kinds below.
    uint32_t kind = 0;
    // The command name as the table writes it, the character, the group's inner text or the inline math text.
    std::string name;
    // The closing text of an enclosure ("\right", "\end{array}" ...); empty otherwise.
    std::string closeName;
    // Optional arguments in order; a dimension command's number and unit first; a fence pair's two delimiters;
    // the text after "\over" of "\buildrel"; the position argument of "\begin{array}".
    std::vector<std::string> options;
    // The trimmed source text of each mandatory argument, braces kept; an enclosure's body (for "\begin{array}"
    // the column layout argument, then the rest of the body); the two sides of "\over" and "\atop"; the rows of a
    // "\cr" list.
    std::vector<std::string> arguments;
    // Blanks stood before the token in its group's text (text mode keeps them as a space).
    bool blankBefore = false;
};

// The tokens of a text in order. A list packed as it goes (a group's elements, see CMlLatex::GetElementList)
// holds its first kKeptTokens tokens as they are and packs the rest into one buffer of their bytes; a packed token
// is unpacked when it is first asked for, and the group reader lets go of the tokens behind it. A segment of
// hundreds of thousands of elements so holds a few bytes a token instead of all of its tokens at once (they were
// the greater part of the memory reading it took). Tokens are held in a deque: a token handed out stays in place
// while later ones are unpacked.
class CMlLatexTokenList {
public:
    static constexpr size_t kKeptTokens = 1024;

    size_t size() const { return packedCount_ == 0 ? base_ + window_.size() : kept_ + packedCount_; }
    bool empty() const { return size() == 0; }
    // Token i (< size()), not one let go of.
    const CMlLatexToken& operator[](size_t i) const;
    const CMlLatexToken& front() const { return (*this)[0]; }
    // The tokens held (all of them, but for a packed list).
    std::deque<CMlLatexToken>::const_iterator begin() const { return window_.begin(); }
    std::deque<CMlLatexToken>::const_iterator end() const { return window_.end(); }

    void clear();
    void push_back(CMlLatexToken&& token) { window_.push_back(std::move(token)); }

    // Makes the list an empty one that packs the tokens added past the first kKeptTokens.
    void PackAsItGoes();
    // Adds a token: as it is while fewer than kKeptTokens are held, else packed (the token is left as it was).
    void Add(CMlLatexToken&& token);
    // Lets go of the tokens before i (on a packed list): nothing refers to them any more.
    void ReleaseBefore(size_t i) const;

private:
    void Pack(const CMlLatexToken& token);
    CMlLatexToken Unpack() const;

    mutable std::deque<CMlLatexToken> window_;
    mutable size_t base_ = 0;      // the index of window_'s first token
    size_t kept_ = 0;              // the tokens held as they were before the first one packed
    size_t packedCount_ = 0;
    std::string packed_;           // the packed tokens in order
    mutable size_t unpackAt_ = 0;  // where the next token to unpack starts in packed_
    bool packs_ = false;
};

// While it lives, the tokenizer pairs the sized delimiters ("\\bigl(" ... "\\bigr)") of `text` once per kind of
// delimiter, on the first opening it meets, instead of searching the rest of the text for each opening: a text of
// many openings without a partner is read in one pass. GetElementList holds one for the text it cuts; scopes nest.
class CMlLatexSizedPairs {
public:
    explicit CMlLatexSizedPairs(std::string_view text);
    ~CMlLatexSizedPairs();
    CMlLatexSizedPairs(const CMlLatexSizedPairs&) = delete;
    CMlLatexSizedPairs& operator=(const CMlLatexSizedPairs&) = delete;

    // Whether the opening of the enclosure row at `at` of the text has its closing partner after it: a closing
    // pairs with the latest opening before it that no other closing took, so that an opening left over is a size
    // word of its own.
    static bool Paired(std::string_view text, size_t at, size_t rowIndex);

private:
    struct Row {
        size_t Index;
        std::vector<size_t> Openings;  // the paired openings, in text order
    };
    std::string_view text_;
    CMlLatexSizedPairs* previous_;
    std::vector<Row> rows_;
    static thread_local CMlLatexSizedPairs* current_;
};

// Token kinds that are not command codes.
enum : uint32_t {
    MlLatexGroup = 1,        // a braced group
    MlLatexSubscript = 10,   // "_", "\limits_", "\nolimits_"
    MlLatexSuperscript = 11, // "^", "\limits^", "\nolimits^"
    MlLatexFence = 19,       // "\left" ... "\right" and the "\bigl" family
    MlLatexCommand = 23,     // a symbol name, or a backslash command no table knows
    MlLatexCharacter = 24,   // one character
    MlLatexMathChoice = 25,  // "\mathchoice"
    MlLatexInlineMath = 27,  // "$...$" inside math
    MlLatexOperator = 31,    // "\mathop" and its kin
    MlLatexComment = 34,     // "%" to the line end
    MlLatexDisplayStyle = 47,
    MlLatexFraction = 54,    // "\over", "\atop" over a whole group
    MlLatexLines = 55,       // a "\cr" line list
    MlLatexBinom = 56,       // "\binom", "\dbinom", "\tbinom"
    MlLatexGenfrac = 57,     // "\genfrac"
    MlLatexOperatorName = 58,  // "\operatorname", "\operatorname*"
    MlLatexCancel = 59,      // "\cancel", "\bcancel", "\xcancel"
    MlLatexSubstack = 60,    // "\substack"
    MlLatexMuSpace = 61,     // "\mspace"
    MlLatexFourDots = 62,    // "\ddddot"
    MlLatexTag = 63,         // "\tag", "\tag*"
    MlLatexKindCount = 64,
};

// The math delimiters a segment is found between, in the order that decides ties.
struct MlLatexDelimiter {
    std::string_view Open;
    std::string_view Close;
    uint32_t Mode;  // 0 display ("$$", handed back), 1 display, 2 inline, 3 "<math>"
};
extern const std::array<MlLatexDelimiter, 8> MlLatexDelimiters;

class CMlLatex : public CMlReaderFrame {
public:
    // Deepest nesting of group reads (the segment itself is level 1).
    static constexpr int32_t kMaxGroupDepth = 256;
    // Deepest nesting of arguments the tokenizer reads inside one token (as \sqrt\sqrt...x or x^^^...).
    static constexpr int32_t kMaxTokenDepth = 256;
    // The operator flag "\mathop" sets (its kin set 1).
    static constexpr uint8_t kMathOpFlag = 2;
    // Most segments CountMath counts.
    static constexpr uint16_t kMaxCount = 65535;

    // Style classes: the index of the default style record a new character or symbol is compared with.
    enum : int32_t {
        kClassOther = 0,   // neither letter nor digit; the operator characters; symbols outside both sets
        kClassLetter = 2,  // letters; the starting style of the equation
        kClassSmallGreek = 3,
        kClassCapitalGreek = 4,
        kClassDigit = 6,
        kClassPlain = 7,   // letters in plain style; text-mode material
    };

    // The class of the signs only a package names (amssymb's \Vvdash, mathabx's \VDash): relations, as their
    // packages define them, in the numbering of the editor's spacing classes.
    static constexpr int32_t kPackageSignClass = 4;

    explicit CMlLatex(const MlConvertOptions& options);

    // --- the reader (segments, header, count) ---
    // Reads the segment the options' MathNumber selects into the tree; OutputQxf then writes it. A "$$" segment
    // is not read: it comes back wrapped in "$$" with `handedBack` set, and the tree stays empty.
    bool ReadLatex(std::string_view text, bool& handedBack, std::string& handedBackText);
    // The values of the "%Translator ", "%Quintalex " and "%TeX " comment lines of the selected segment.
    bool ReadHeader(std::string_view text, std::string& translator, std::string& version, std::string& tex,
                    bool& handedBack, std::string& handedBackText);
    // The number of math segments; with `fallBack` a text without any counts as one when it reads as inline math.
    // Always true; the search's failure stays recorded.
    bool CountMath(std::string_view text, uint16_t& count, bool fallBack);
    // The n-th (1-based) math segment, its delimiters' math mode, with comments stripped and lines joined when
    // asked; with `testOnly` only whether it is there. Error 10 when there are fewer segments, 8 when a segment
    // does not close.
    static bool FindMath(std::string_view text, std::string& segment, uint32_t& mode, int32_t n, bool stripComments,
                         bool testOnly);
    uint32_t GetMathMode() const { return mathMode_; }
    // Where the maths segments stand in the text (at most kMaxCount of them), each as the places of its opening
    // text, its maths, the end of its maths and the end of its closing text; `closed` is false when the search
    // ends at an opening that no closing text follows. Reports nothing.
    static void FindLayout(std::string_view text, std::vector<std::array<size_t, 4>>& places, bool& closed);

    // --- the tokenizer ---
    // One element at the position: a group, else a token of GetCommand. `noToken` (when given) is set when the
    // element fails only because no token begins at the position (nothing is reported then).
    static bool GetNextElement(std::string_view text, size_t& pos, CMlLatexToken& token, bool* noToken = nullptr,
                               int32_t depth = 0);
    static bool GetCommand(std::string_view text, size_t& pos, CMlLatexToken& token, bool* noToken = nullptr,
                           int32_t depth = 0);
    // The inside of the bracket pair at the position (kind 1 parentheses, 2 braces, else square brackets),
    // trimmed; empty when no opening bracket stands there.
    static std::string GetInsideBracket(std::string_view text, size_t& pos, int32_t kind);
    // The body up to the closing text that balances the opening texts inside it.
    static bool GetInsideEnclose(std::string_view text, std::string_view open, std::string_view close,
                                 std::string& body, size_t& pos);
    static bool GetOptionalArgument(std::string_view text, size_t& pos, std::string& argument);
    // The text without leading and trailing spaces and control bytes.
    static std::string Trim(std::string_view text);
    static bool GetFenceCharacter(std::string_view text, size_t& pos, std::string& delimiter);
    static bool GetSizeParameter(std::string_view text, size_t& pos, std::string& number, std::string& unit);

    // --- the element sequence ---
    // The tokens of a text, with the "\over"/"\atop" and "\cr" list rules. Blanks at the end end the list; a
    // character no token begins is passed over with a warning; any other element that cannot be read fails.
    // With `warn` false the characters passed over are not reported (a list made only to look at its shape).
    // With `pack` a long list packs its tokens as it goes (CMlLatexTokenList::PackAsItGoes).
    bool GetElementList(std::string_view text, CMlLatexTokenList& list, bool warn = true, bool pack = false);
    // Reads a group's text into the parent box.
    bool ReadElements(std::string_view text, const CMlAttribute& style, CMlTemplate* parent, int32_t textMode,
                      bool resetOffset, uint8_t multiLine);

    // The tokens after the one being read, from which an integral or big operator takes its body; `Used` counts
    // the tokens it took.
    struct Rest {
        const CMlLatexTokenList& Tokens;
        size_t Index;
        size_t Used = 0;
    };

    // What a command reader is given: the token and the values that travel with the group read.
    struct Call {
        const CMlLatexToken& Token;
        const CMlAttribute& Style;
        CMlTemplate* Parent;
        int32_t TextMode;
        uint8_t& MultiLine;        // the group's multi-line permission
        uint8_t& OperatorFlag;     // set by "\mathop" (kMathOpFlag) and its kin (1)
        size_t TokenCount;         // tokens of the caller's sequence
        int32_t& Kern;             // the shift for the element that follows, in nudge units
        Rest* Following;           // the tokens after this one, or null
    };
    using Reader = bool (CMlLatex::*)(Call& call);
    // The reader of each token kind; kinds without a reader of their own are dropped with a warning.
    static const std::array<Reader, MlLatexKindCount> Readers;

    // Runs one token through the reader of its kind.
    bool ReadCommand(Call& call);
    bool ReadScript(const CMlLatexToken& base, const CMlLatexToken* subscript, const CMlLatexToken* superscript,
                    const CMlAttribute& style, CMlTemplate* parent, int32_t textMode, uint8_t operatorFlag,
                    Rest* following);
    // The body of an integral or big operator: the element that starts the rest, a token with the scripts that
    // follow it whole (so that a script after the body stays on the body, as in \sum_i i^2). Nothing is taken
    // when the rest starts with a script, or with an empty group that carries scripts ({}^2 after the limits
    // stays a script of its own).
    // An opening bracket takes the tokens up to its partner and the partner's scripts; a closing bracket, a
    // relation or a punctuation sign is no body (it stays after the operator).
    bool ReadBody(Rest& rest, const CMlAttribute& style, CMlTemplate* body, int32_t textMode);
    // One element of a body: a token with its scripts and the primes after it.
    // `instead` (when given) is read in place of the token, with the token's scripts.
    bool ReadBodyElement(Rest& rest, const CMlAttribute& style, CMlTemplate* body, int32_t textMode,
                         const CMlLatexToken* instead = nullptr);
    // Scripts that stand before `base` (a script without a base of its own sets on the token after it). The
    // base keeps its own scripts after it (`postSubscript`, `postSuperscript`): {}_2F_1 is F with a script on
    // each side. An integral or big operator as the base takes its limits and its body from `following`.
    struct Scripts {
        const CMlLatexToken* Subscript = nullptr;
        const CMlLatexToken* Superscript = nullptr;
    };
    bool ReadPreScripts(const CMlLatexToken& base, Scripts before, Scripts after, const CMlAttribute& style,
                        CMlTemplate* parent, int32_t textMode, Rest& following);
    bool ReadInlineMath(Call& call);

    // --- characters and symbols ---
    // Text into elements: one character element for a text of single-byte characters without "=", "+" and "-",
    // else one element per character.
    bool ReadText(std::string_view text, const CMlAttribute& style, CMlTemplate* parent);
    bool CreateSymbol(int32_t id, int32_t characterClass, const CMlAttribute& style, CMlTemplate* parent);
    // The style record a character gets: italic for a letter without a style of its own, then reduced to what
    // differs from the default style of its class.
    CMlAttribute GetCharacterAttribute(std::string_view text, const CMlAttribute& style);
    // The style record reduced to what differs from the default style of the class.
    CMlAttribute ReduceToClass(CMlAttribute style, int32_t styleClass) const;
    // Characters of text-mode material ("\\text", "\\mbox" ...): ASCII characters other than letters, and the
    // other signs of code page 1252 (dashes, quotation marks), stay characters of the text in its style (a hyphen
    // is no minus sign); anything else as ReadText reads it.
    bool ReadTextModeCharacters(std::string_view text, const CMlAttribute& style, CMlTemplate* parent);

    // --- command readers of this part ---
    bool ReadGroup(Call& call);
    bool ReadSymbol(Call& call);
    bool ReadCharacters(Call& call);
    // A control word no command table holds: a symbol by its other names, a size word dropped, \not, or the
    // word kept as upright text with a warning.
    bool ReadOtherWord(Call& call);
    // The letter a word names in text ("\ss", "\o", "\AE", "\i"); 0 for a word that names no letter.
    uint32_t TextLetterOfWord(std::string_view name) const;
    // The character of text a word names ("\textless", "\textemdash", "\L"); 0 for any other word. In text it
    // is that character of the text, as the character typed there is.
    static uint32_t TextCharacterOfWord(std::string_view name);
    // "\not" and what follows it: the negated symbol when there is one, a character with the combining long
    // solidus, else what follows struck through.
    bool ReadNegation(Call& call);
    // A text accent ("\\'e", "\\c{c}") over the letter after it: the accented letter, else the letter and the
    // combining mark; the mark alone when no letter follows.
    bool ReadTextAccent(Call& call, uint32_t mark);
    // One character by its code point into the parent box, as a character read from the text would be. A TeX
    // class (0 ordinary, 1 large operator, 3 binary operator, 4 relation, 5 opening, 6 closing, 7 punctuation)
    // that the character would not have by its code alone is kept as its own spacing class, so that the window
    // spaces it as TeX does; -1 keeps the class of the code. A character that is a symbol keeps its row's class
    // unless TeX's is one no row has (large operator, opening, closing, punctuation).
    bool ReadCodePoint(uint32_t code, const CMlAttribute& style, CMlTemplate* parent, int32_t texClass = -1);
    // TeX's class of a character beyond ASCII written as itself in maths, when no symbol row holds it: the class
    // of the names the reader knows for it (a package's sign, "\\lgroup" for U+27EE) when they agree; -1 else.
    static int32_t TexClassOfCharacter(uint32_t code);
    // The symbol a control word names directly, through an alias or by the symbol's key; -1 when none.
    static int32_t FindSymbolOfWord(std::string_view name);
    // Whether a control word names one character or symbol ("\\uparrow", "\\lgroup", "\\backslash").
    static bool NamesOneCharacter(std::string_view name);
    bool ReadOperatorClass(Call& call);
    bool ReadNothing(Call& call);
    bool ReadFirstArgument(Call& call);
    bool ReadFirstArgumentWithWarning(Call& call);
    // "\mathchoice{display}{text}{script}{scriptscript}": the form for the style where it stands, whose size the
    // tree gives by where it stands; the bold symbol of plain LaTeX ("\mbox{\boldmath$\textstyle ...$}" there)
    // reads as "\boldsymbol".
    bool ReadMathChoice(Call& call);
    // A command that is dropped: the warning "The Command was ignored" with its name; true.
    bool ReadIgnored(Call& call);

    // The style and size commands at the start of a group: the text to read from `pos` on; `display` is the
    // math mode in force, which "\displaystyle" changes (the four style commands set the script level, which the
    // group puts back when it ends). Blanks between commands are passed over, so that
    // {\bf \large x} takes both; the text returned starts after the last command taken. `mathStyle` is set when
    // one of the four style commands was taken.
    std::string_view ReadStyleCommands(std::string_view text, size_t pos, CMlAttribute& style, uint32_t& display,
                                       bool& mathStyle);
    // Whether the word is one of those style and size commands (which act on the rest of their group).
    bool IsGroupStyleWord(std::string_view word) const;

    // --- structures: fractions, boxes, roots, decorations, stacked and long arrows, phantoms, strikes ---
    bool ReadFraction(Call& call);
    bool ReadOver(Call& call);
    bool ReadFBox(Call& call);
    // A division sign with its dividend: the long division (`variant` 13), the reversed one (54) or the angle
    // division (60); with a quotient, over the long division (14) or under the reversed one (55). The quotient is
    // read as a limit is, or at the formula's size (`inCell`: the cell of an array, or the quotient the web's copy
    // sets flush right); `align` is the division's vertical alignment (1 centred).
    bool ReadLongDivision(Call& call, int32_t variant, const std::string* quotient, const std::string& dividend,
                          bool inCell = false, int32_t align = 0);
    // An array that is a long division with its quotient as the LaTeX copies write one, else the array.
    bool ReadArrayOrDivision(Call& call);
    // Whether the base is the reversed long division's sign alone (a group of it, or the bar itself), and its
    // dividend.
    static bool ReversedDivisionOf(const CMlLatexToken& base, std::string& dividend);
    bool ReadRoot(Call& call);
    bool ReadCube(Call& call);
    bool ReadFourthRoot(Call& call);
    bool ReadUnderOver(Call& call);
    bool ReadUnderOverArrow(Call& call);
    bool ReadStackrel(Call& call);
    // "\binom" and "\genfrac": a fraction without a bar (or with one) between delimiters.
    bool ReadBinom(Call& call);
    bool ReadGenfrac(Call& call);
    bool ReadCancel(Call& call);
    bool ReadSubstack(Call& call);
    bool ReadFourDots(Call& call);
    bool ReadPhantom(Call& call);
    bool ReadLap(Call& call);
    bool ReadLongArrow(Call& call);
    bool ReadUnderOverSet(Call& call);

    // --- spacing, kerns, shifts, fonts, colours and text ---
    bool ReadMSpace(Call& call);
    // "\mspace{3mu}": the space nearest to the width (18 mu make an em).
    bool ReadMuSpace(Call& call);
    // "\operatorname{name}": the name upright, as a function name.
    bool ReadOperatorName(Call& call);
    // The name of an operator name (its letters one function name, anything else read upright as written).
    bool ReadOperatorWord(std::string name, Call& call);
    bool ReadHSpace(Call& call);
    bool ReadNegativeThinSpace(Call& call);
    bool ReadKern(Call& call);
    bool ReadRaiseLower(Call& call);
    bool ReadFont(Call& call);
    bool ReadColor(Call& call);
    bool ReadMBox(Call& call);
    // "\\hbox to", "\\makebox" and "\\raisebox": the text, their dimensions dropped with a warning.
    bool ReadMBoxWithWarning(Call& call);
    // Text material ("\\mbox{...}", "\\hbox{...}", "\\fbox{...}"): upright, read in text mode; with `plain`
    // (\text, \mbox) its characters are text as the window's Text style holds it, unless the whole text is one
    // function name ("\\text{Im}"), which stays the upright name.
    // With `amsText` (amsmath's \text and the text font commands in maths) the maths within the text, and within
    // any box in it, is in display style where the text stands in display style, else in text style, as amsmath
    // sets it; any other box keeps the style the text around it gives its maths (text style outside any).
    bool ReadTextBox(std::string_view text, const CMlAttribute& style, CMlTemplate* parent, bool resetOffset = false,
                     bool plain = false, bool amsText = false);
    bool ReadTextMode(Call& call);
    // A sign of text ("\\text{\\textasciitilde}", "\\mbox{˜}") as the character in the face of text.
    bool AppendTextSign(uint32_t code, const Call& call, const char* where);
    bool ReadVerbatim(Call& call);
    // "\displaystyle" with an argument: the argument read as a group that starts with the command.
    bool ReadDisplayStyle(Call& call);
    // "\tag{...}": the tag as text after a quad, in parentheses ("\tag*" without them).
    bool ReadTag(Call& call);
    // The colour of an rgb value "r,g,b": each component (missing ones 0) clamped to 0..1, times 255.
    static uint32_t GetRgbColor(std::string_view rgb);
    // A length in nudge units: the number times the unit's factor, truncated and held within 32 bits.
    static int32_t GetLength(std::string_view number, std::string_view unit);

    // --- functions, modulo forms, accents and fences ---
    bool ReadTrigon(Call& call);
    bool ReadMod(Call& call);
    bool ReadAccentUpper(Call& call);
    bool ReadLeftRight(Call& call);
    // A size word with its own delimiter ("\\Big|", "\\bigl(" without a partner): a fence of a fixed height.
    bool ReadSizedDelimiter(Call& call);
    // A fence with the two delimiters; null, reporting nothing, with `success` false when a delimiter has no code
    // or both are "." (no delimiter); null with `success` true when it cannot be made (reported).
    CMlFence* CreateFence(std::string_view open, std::string_view close, const CMlAttribute& style,
                          CMlTemplate* parent, bool& success);
    // The stretchy code of a delimiter text; -1 for none.
    static int32_t GetFenceCode(std::string_view delimiter);

    // --- arrays, aligned environments, matrices and line lists ---
    bool ReadArray(Call& call);
    bool ReadAligned(Call& call);
    bool ReadMatrix(Call& call);
    bool ReadAlign(Call& call);
    bool ReadArrayCR(Call& call);
    // The rows of an environment body ("\\" ends a row) and the cells of a row ("&" ends a cell); separators
    // inside a nested environment split nothing. An empty row is one blank; the rest after the last separator is a
    // row only when it is not blank, but always a cell.
    static std::vector<std::string_view> SplitRows(std::string_view text, size_t start);
    static std::vector<std::string_view> SplitCells(std::string_view text, size_t start);
    // The earliest opening of a nested environment at or after `from` and before `limit`, with its opening and
    // closing texts; npos when none.
    static size_t FindNestedEnvironment(std::string_view text, size_t from, size_t limit, std::string_view& open,
                                        std::string_view& close);

private:
    // Whether the base is an integral or big operator, which takes limits and a body.
    bool IsLimitsOperator(const CMlLatexToken& base) const;
    // The prime accent (5, 6, 7) of a superscript that holds one, two or three \prime and nothing else
    // (x^{\prime\prime}); -1 for any other superscript and where the target has no such accent.
    int32_t PrimeAccentCode(const CMlLatexToken& superscript);
    // The degree sign of a superscript that is the ring alone (30^{\circ}, how LaTeX writes 30°); -1 for any other.
    int32_t DegreeSignOf(const CMlLatexToken& superscript);
    // The tokens of a script's text, those of the one group it is when it is one.
    bool ScriptTokens(const CMlLatexToken& script, CMlLatexTokenList& list);
    // Whether the base takes its scripts under and over it, as TeX sets the label of \underbrace and \overbrace.
    static bool TakesLabelsUnderOver(const CMlLatexToken& base);
    // Whether the base takes its limits under and over it in display math: the big operators (not the integrals),
    // the names \lim, \max, \sup ... that TeX sets as such operators, "\operatorname*" and a base after
    // "\mathop" (`operatorFlag`).
    bool TakesDisplayLimits(const CMlLatexToken& base, uint8_t operatorFlag) const;
    // Whether the environment token sets its lines as display math (equation, align, gather, multline, flalign
    // and their starred forms), which the environments nested in them (aligned, split) then are too.
    static bool IsDisplayEnvironment(const CMlLatexToken& token);
    // The reader's math mode and script level for the life of the scope, put back when the scope ends.
    class MathModeScope {
    public:
        MathModeScope(CMlLatex& reader, uint32_t mode, uint8_t scriptLevel)
            : mode_(reader.mathMode_), level_(reader.scriptLevel_), savedMode_(reader.mathMode_),
              savedLevel_(reader.scriptLevel_) {
            mode_ = mode;
            level_ = scriptLevel;
        }
        ~MathModeScope() {
            mode_ = savedMode_;
            level_ = savedLevel_;
        }
        MathModeScope(const MathModeScope&) = delete;
        MathModeScope& operator=(const MathModeScope&) = delete;

    private:
        uint32_t& mode_;
        uint8_t& level_;
        uint32_t savedMode_;
        uint8_t savedLevel_;
    };
    // The script level one style smaller than the one in force: a script's.
    uint8_t SmallerLevel() const { return static_cast<uint8_t>(scriptLevel_ < 2 ? scriptLevel_ + 1 : 2); }
    // TeX's four styles, numbered as "\mathchoice" orders its branches.
    enum MathStyle : uint8_t { kDisplayStyle = 0, kTextStyle = 1, kScriptStyle = 2, kScriptScriptStyle = 3 };
    // The style in force: display only at script level 0 outside inline maths.
    MathStyle CurrentStyle() const {
        return scriptLevel_ > 0 ? static_cast<MathStyle>(kTextStyle + (scriptLevel_ < 2 ? scriptLevel_ : 2))
               : mathMode_ != kInlineMode ? kDisplayStyle
                                           : kTextStyle;
    }
    // The style amsmath's \text standing in the style in force gives the maths within it: display in display
    // style, else text.
    MathStyle TextMathStyle() const { return CurrentStyle() == kDisplayStyle ? kDisplayStyle : kTextStyle; }
    // The style of the numerator and denominator of a fraction set in `style`: text in display, script in text,
    // scriptscript below.
    static MathStyle FractionPartStyle(MathStyle style) {
        return style == kDisplayStyle ? kTextStyle : style == kTextStyle ? kScriptStyle : kScriptScriptStyle;
    }
    // The reader's style for the life of the scope, put back when the scope ends; display style keeps the math
    // mode when it is already a display mode.
    class MathStyleScope {
    public:
        MathStyleScope(CMlLatex& reader, MathStyle style)
            : scope_(reader,
                     style != kDisplayStyle          ? kInlineMode
                     : reader.mathMode_ != kInlineMode ? reader.mathMode_
                                                       : kDisplayMode,
                     static_cast<uint8_t>(style <= kTextStyle ? 0 : style - kTextStyle)) {}

    private:
        MathModeScope scope_;
    };
    // The math mode of material TeX sets in text style or smaller inside display math (scripts, the parts of a
    // fraction, the cells of a matrix): inline.
    static constexpr uint32_t kInlineMode = 2;
    static constexpr uint32_t kDisplayMode = 1;
    // A fraction of the variant from the token's two arguments, its parts one style smaller than the fraction's
    // own style: `ownStyle` (0 display ... 3 scriptscript, as \genfrac's style argument), else the style its
    // command sets ("\dfrac" display, "\tfrac" text) or the style in force.
    bool ReadFractionOf(Call& call, int32_t variant, const char* location, int32_t ownStyle = -1);
    // The text over or under a base that TeX sets as the base's limit ("\overset", "\stackrel", "\underset"):
    // read into the box in script style, as a script is.
    bool ReadLimitText(std::string_view text, const Call& call, CMlTemplate* box);
    // A group read of `text` with the call's style, parent and text mode.
    bool ReadGroupText(std::string_view text, Call& call, uint8_t multiLine);
    // One decoded character outside ASCII into the parent box.
    bool CreateWideCharacter(uint32_t code, std::string_view bytes, const CMlAttribute& style, CMlTemplate* parent);

    uint32_t mathMode_ = 2;
    // TeX's style below display and text: 0 display or text style (the math mode tells which), 1 script style, 2
    // scriptscript style.
    uint8_t scriptLevel_ = 0;
    // The style (a MathStyle) the style commands at the start of a group that is one "\over" (or "\atop" ...)
    // switch to: they stand in the numerator alone, the fraction in the group's style; -1 none.
    int32_t overNumeratorStyle_ = -1;
    // The style (a MathStyle) of the maths within the text being read ("\text{$x$}"): what amsmath's \text puts
    // in \everymath, which the boxes within it keep.
    int32_t textMathStyle_ = kTextStyle;
    // The matrix read next is the stack of "\substack", whose cells are in script style.
    bool scriptCells_ = false;
    int32_t groupDepth_ = 0;
    // Inside \boldsymbol or \bold: a letter whose style is bold alone is bold italic, as TeX sets it.
    bool boldSymbol_ = false;
    // The spacing class TeX's class command just read ("\\mathrel") gives the token after it; -1 none.
    int32_t pendingClass_ = -1;
    // Inside plain text (\text, \mbox, \textrm, \textnormal, \textup): its characters take the text style. The
    // font commands of text (\textit, \textbf ...) read their characters in their own face.
    bool plainText_ = false;
    // "\boldmath" in force to the end of the group: maths read inside it ("\mbox{\boldmath $\beta$}") is
    // bold as \boldsymbol sets it.
    bool boldMath_ = false;
};

// A text that begins with a UTF-8 byte-order mark without it.
std::string_view MlSkipByteOrderMark(std::string_view text);
