// The element of the conversion tree: a kind code, the owning parent and a style record, the ten generator slots
// through which an element writes itself in every notation, and the generator helpers all elements share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <ostream>
#include <string>
#include <string_view>

#include "convert/tree/ml_options.h"
#include "convert/tree/ml_xml.h"

// A text of the style record: the unit of its size and its font name. Nearly every element leaves both empty,
// and the few texts in use (the unit words of the settings) repeat in every element with a size, so a text is one
// pointer to an interned copy: null while empty, copied and compared as a pointer, never freed. The set of
// interned texts grows only with texts never seen before.
class MlStyleText {
public:
    MlStyleText() = default;
    MlStyleText(std::string_view text) : text_(Intern(text)) {}  // NOLINT(google-explicit-constructor)
    MlStyleText(const std::string& text) : text_(Intern(text)) {}  // NOLINT(google-explicit-constructor)
    MlStyleText(const char* text) : text_(Intern(text)) {}  // NOLINT(google-explicit-constructor)
    MlStyleText& operator=(std::string_view text) {
        text_ = Intern(text);
        return *this;
    }
    MlStyleText& operator=(const std::string& text) { return *this = std::string_view(text); }
    MlStyleText& operator=(const char* text) { return *this = std::string_view(text); }

    const std::string& str() const { return text_ != nullptr ? *text_ : Empty(); }
    operator const std::string&() const { return str(); }  // NOLINT(google-explicit-constructor)
    bool empty() const { return text_ == nullptr; }
    void clear() { text_ = nullptr; }

    friend bool operator==(const MlStyleText& a, const MlStyleText& b) { return a.text_ == b.text_; }
    friend bool operator==(const MlStyleText& a, std::string_view b) { return a.str() == b; }
    friend bool operator==(const MlStyleText& a, const char* b) { return a.str() == b; }
    friend bool operator==(const MlStyleText& a, const std::string& b) { return a.str() == b; }
    friend std::ostream& operator<<(std::ostream& out, const MlStyleText& text) { return out << text.str(); }

private:
    // The interned copy of a text; null for the empty text.
    static const std::string* Intern(std::string_view text);

    // The empty text, made on first use: a static object here could be asked for before it is built.
    static const std::string& Empty() {
        static const std::string empty;
        return empty;
    }

    const std::string* text_ = nullptr;
};

// The style record of one element. A default record is neutral: not set, no nudge, black with colour id 0, no size
// (-1.0), style bits, font index and style index unset (-1).
class CMlAttribute {
public:
    CMlAttribute() = default;
    CMlAttribute(const CMlAttribute&) = default;
    CMlAttribute& operator=(const CMlAttribute&) = default;
    ~CMlAttribute() = default;

    // Same style (set flag and nudges not compared); an italic record also equals a plain one whose font name
    // is this one's + " Italic" (in that direction only).
    bool operator==(const CMlAttribute& other) const;
    bool operator!=(const CMlAttribute& other) const { return !(*this == other); }
    // Whether a following character with `other`'s style may join a run of this style.
    bool IsCompatible(const CMlAttribute& other) const;

    // Every element holds one record: the members are ordered to leave no padding between them.
    MlStyleText Unit;           // unit of Size: empty for points, "%" for a percentage, else a unit word
    MlStyleText FontName;
    double Size = -1.0;         // -1.0 unset
    int32_t NudgeX = 0;         // nudge units: 220 per em
    int32_t NudgeY = 0;         // nudge units: 140 per ex, positive moves down
    uint32_t Color = 0;         // 0xRRGGBB
    int32_t ColorId = 0;        // id in the settings' colour list
    int32_t StyleFlags = -1;    // 1 plain, 2 bold, 4 italic; -1 unset
    int32_t FontIndex = -1;     // index in the QXF font list
    int32_t StyleIndex = -1;    // QXF style number; 33-37 name alphabet styles
    uint8_t Set = 0;            // 1 when the record holds the element's own style
    // Not 0 when the text asked for Size (a size command, a sized delimiter, a MathML size attribute): the number a
    // reader gave that ask, which every element read under it shares. A reader leaves any other size to the place
    // where the element stands, and gives an asked size to the script level it was asked at: the scripts under it
    // keep their ratio to it.
    uint16_t SizeAsked = 0;
};

// The style record of an element, read through it as through a pointer (`element->Style->Size`); the element
// changes it (CMlBase::EditStyle, CMlBase::SetStyle). Most elements have no style of their own and share the
// neutral record, and elements of a tree storage given the same record share one copy in the storage; an element
// that changes its record keeps one of its own: in its tree storage when it lies in one, else on the heap. An
// element is then 48 bytes smaller than with the record inside it.
class MlElementStyle {
public:
    MlElementStyle() = default;
    MlElementStyle(const MlElementStyle&) = delete;
    MlElementStyle& operator=(const MlElementStyle&) = delete;

    const CMlAttribute* operator->() const { return record_; }
    const CMlAttribute& operator*() const { return *record_; }
    operator const CMlAttribute&() const { return *record_; }  // NOLINT(google-explicit-constructor)
    const CMlAttribute* get() const { return record_; }

private:
    friend class CMlBase;
    static const CMlAttribute kNeutral;

    CMlAttribute* record_ = const_cast<CMlAttribute*>(&kNeutral);
};

// Nudge units of one em and one ex; the LaTeX writer and reader share them.
constexpr double kMlNudgeUnitsPerEm = 220.0;
constexpr double kMlNudgeUnitsPerEx = 140.0;

// Nudge units per LaTeX length unit: em 220, ex 140, pt 50, in 3613.5, cm 1422.64, mm 142.264, pc 600; 1.0 for
// any other unit text.
double MlGetLatexUnitFactor(const std::string& unit);

class CMlCharacter;
class CMlTemplate;
class CMlUnicode;
class MlTreeStorage;

// Kind codes of the elements.
enum : int32_t {
    MlKindOther = 0,
    MlKindTop = 1,
    MlKindMultiLine = 2,
    MlKindBox = 3,
    MlKindSymbol = 4,
    MlKindSpace = 5,
    MlKindFence = 6,
    MlKindAccent = 7,
    MlKindUnderOver = 8,
    MlKindCharacter = 9,
    MlKindScript = 10,
    MlKindMultiScript = 11,
    MlKindFraction = 12,
};

class CMlBase {
public:
    CMlBase();
    virtual ~CMlBase();
    CMlBase(const CMlBase&) = delete;
    CMlBase& operator=(const CMlBase&) = delete;

    // Elements of every kind come from the tree storage current on the thread (convert/tree/ml_tree_storage.h),
    // else from the node pools (foundation/node_pool.h): a conversion builds and frees a tree of hundreds of
    // thousands of them, which then lies in consecutive memory instead of over the heap.
    static void* operator new(size_t size);
    static void* operator new(size_t size, const std::nothrow_t&) noexcept;
    // Deleting an element destroys it and gives its block back to the pools; a block of a tree storage stays
    // with the storage.
    static void operator delete(CMlBase* element, std::destroying_delete_t) noexcept;
    // The block of an element whose constructor failed.
    static void operator delete(void* block) noexcept;
    static void operator delete(void* block, const std::nothrow_t&) noexcept;

    // The generator slots. The defaults write nothing (GenerateMathML appends nothing and succeeds).
    virtual bool GenerateMathML(CMlXMLDocument& document, const CMlXMLElement& parent, uint8_t contentMarkup,
                                uint8_t groupInRow, const MlMathMLOptions& options);
    virtual std::string GenerateQxf(const MlConvertOptions& options);
    // Appends the text GenerateQxf gives to `out`. A row and a fence write their content straight into `out`,
    // so that a long row nested deep is not copied once per level.
    virtual void AppendQxf(std::string& out, const MlConvertOptions& options) { out += GenerateQxf(options); }
    // Below the first script level, an element with its own style but no size takes the script size (level 2) or
    // the second script size (deeper levels).
    virtual void ApplyScriptSize(int32_t& level, double& scriptSize, const std::string& scriptUnit,
                                 double& scriptScriptSize, const std::string& scriptScriptUnit);
    virtual std::string GenerateLatex(const MlLatexOptions& options);
    // Joins the text GenerateLatex gives to `out` as a row joins its children's texts (MlAppendLatex). A row of no
    // style of its own writes its children straight into `out`, so that a long row nested deep is not copied once
    // per level.
    virtual void AppendLatex(std::string& out, const MlLatexOptions& options);
    // Appends the text GenerateLatex gives to `out` as it stands, without a joining rule. The elements a formula
    // is mostly made of write their parts straight into `out` instead of a text per part.
    virtual void WriteLatex(std::string& out, const MlLatexOptions& options) { out += GenerateLatex(options); }
    virtual std::string GenerateAsciiMath(const MlAsciiMathOptions& options);
    // Appends the text GenerateAsciiMath gives to `out`; a row writes its children straight into `out`.
    virtual void AppendAsciiMath(std::string& out, const MlAsciiMathOptions& options) {
        out += GenerateAsciiMath(options);
    }
    virtual std::string GenerateWolframAlpha(const MlAsciiMathOptions& options);
    virtual std::string GenerateMathSpeech(const MlMathSpeechOptions& options);
    // Joins the text GenerateMathSpeech gives onto a row's speech `out` (the row's own text from `start` on): after
    // one blank when the row's text is not empty, nothing when the element says nothing. A row writes its
    // children straight into `out`.
    virtual void AppendMathSpeech(std::string& out, size_t start, const MlMathSpeechOptions& options);
    // Appends the text GenerateMathSpeech gives to `out` as it stands. The elements a formula is mostly made of
    // write their parts straight into `out` instead of a text per part.
    virtual void WriteMathSpeech(std::string& out, const MlMathSpeechOptions& options) {
        out += GenerateMathSpeech(options);
    }
    // With force set, the element takes the colour and colour id as its own style.
    virtual void SetColor(uint32_t color, int32_t colorId, uint8_t force);
    // Unset style bits become 0, except in the text style, whose own style names them.
    virtual void ResetStyle();
    // Speech words and their class (0 other, 1 a number, 2 a word of letters) for the row that joins runs of
    // characters. The default is the element's own speech with class 0; characters override it.
    virtual std::string GenerateMathSpeechWithKind(const MlMathSpeechOptions& options, int32_t& kind);
    // Queries a row asks its children while writing Wolfram Alpha input. A script answers IsLimBase when it is a
    // limit ("lim" with a range below) and hands back the range; a multi-script answers IsLogBase when its base
    // is "log", whose argument then goes in parentheses. Other elements answer false.
    virtual bool IsLimBase(const MlAsciiMathOptions& /*options*/, std::string& /*range*/) { return false; }
    virtual bool IsLogBase(const MlAsciiMathOptions& /*options*/) { return false; }

    // The element as a template (an element with children), or null: what dynamic_cast<CMlTemplate*> gives,
    // without its cost on the paths that ask for every character written.
    virtual CMlTemplate* AsTemplate() { return nullptr; }
    virtual const CMlTemplate* AsTemplate() const { return nullptr; }
    // Whether the element is a template whose own sign (a big operator's, a fixed integral's) is drawn at the
    // window's symbol size of its place rather than the size of the text around it: a size asked for the template
    // keeps that ratio.
    virtual bool DrawsSignAtSymbolSize() const { return false; }
    // The element as a character, or null: what dynamic_cast<CMlCharacter*> gives, as cheaply.
    virtual CMlCharacter* AsCharacter() { return nullptr; }
    virtual const CMlCharacter* AsCharacter() const { return nullptr; }
    // The element as a character given by its code point, or null: what dynamic_cast<const CMlUnicode*> gives, as
    // cheaply.
    virtual const CMlUnicode* AsUnicode() const { return nullptr; }

    int32_t GetKind() const { return Kind; }
    CMlBase* GetParent() const { return Parent; }

    // --- shared generator helpers ---
    CMlXMLElement CreateMathMLRoot(uint8_t contentMarkup, CMlXMLDocument& document, const CMlXMLElement& parent);
    CMlXMLElement GenerateMathMLStyle(uint8_t contentMarkup, CMlXMLDocument& document, const CMlXMLElement& parent,
                                      uint8_t flag);
    // Compares the element's record with the one it inherits, sizes as given (GivenSize). With `scriptLevels`
    // (MathML, whose renderers set scripts smaller) an element inside a script, below its nearest ancestor with a
    // record of its own, inherits the script size of its level; without it (the TeX kinds) an element in a slot
    // drawn smaller than that ancestor, when the ancestor is a big operator or an integral whose size is written,
    // inherits that size in the ratio of the window's sizes of the two levels, as a size asked for it reads back.
    void DiffInheritedStyle(bool& colorDiffers, bool& sizeDiffers, bool& styleDiffers, bool compareStyleIndex,
                            bool scriptLevels = false) const;
    // The script level of the element's place: 1 in the text of the equation, one more inside each slot that its
    // template draws smaller.
    int32_t PlaceLevel() const;
    // The size the element gives what it holds, as a size asked for it reads back: its own size (-1 for none), but
    // a big operator's or a fixed integral's sign stands at the symbol size of its place, so its template gives the
    // size of the text there, to a tenth of a point.
    double GivenSize() const {
        // Asked of every element written: the kinds that draw no sign of their own answer at once.
        if (!(Style->Size > 0.0) || Kind == MlKindCharacter || Kind == MlKindSymbol || Kind == MlKindBox ||
            Kind == MlKindSpace || !DrawsSignAtSymbolSize()) {
            return Style->Size;
        }
        return GivenSizeOfSign();
    }
    double GivenSizeOfSign() const;  // GivenSize of a template
    // Whether the TeX kinds write the element's size, which then reads back as a size asked for it.
    bool WritesOwnSize() const;
    // The record of the nearest ancestor whose record is set; the neutral record when none is.
    CMlAttribute GetInheritedAttribute() const;
    // GetInheritedAttribute with its size multiplied by factor; an unset or non-positive size stays as it is.
    CMlAttribute GetScaledInheritedAttribute(double factor) const;
    std::string GetColorString() const;
    std::string GetSizeString() const;
    std::string GetStyleString() const;
    // The "mathvariant" a MathML token of this element needs. A one-letter identifier, which MathML draws italic,
    // gets its style's variant ("normal" for a plain style) unless that is italic, which is written only where the
    // style differs from the inherited one and `minimize` is false; any other token gets the style's variant only
    // there. Empty when the element has no style of its own.
    std::string GetTokenVariant(bool styleDiffers, bool italicByDefault, bool minimize) const;
    static void AppendTextNode(const std::string& text, CMlXMLDocument& document, const CMlXMLElement& parent);
    // Appends a text node holding the characters of `text` (code page 1252 bytes, or UTF-16), every one of them
    // as itself. A text node of the generators is MathML text in which "&" begins a reference ("&#x2261;" of
    // AppendTextNode), and the MathML front end's last pass turns the document writer's "&amp;" back into "&":
    // so every "&" of the characters goes in as "&amp;" and comes out as one escaped ampersand, whatever the
    // style or alphabet. The document writer escapes "<" and ">" itself. With `keepBlanks`, every blank is a
    // no-break space, which is not trimmed from the ends of a token.
    static void AppendCharacters(std::string_view text, CMlXMLDocument& document, const CMlXMLElement& parent,
                                 bool keepBlanks = false);
    static void AppendCharacters(std::u16string_view text, CMlXMLDocument& document, const CMlXMLElement& parent,
                                 bool keepBlanks = false);
    static void AppendCodeComment(const std::string& message, int32_t code, CMlXMLDocument& document,
                                  const CMlXMLElement& parent);
    std::string GenerateQxfAttribute(const MlConvertOptions& options, int32_t mode, bool sizeFlag) const;
    static std::string GenerateQxfAttributeFromStyle(const MlConvertOptions& options, const CMlAttribute& style,
                                                     int32_t mode, bool sizeFlag);
    std::string GenerateQxfAttributeForMac(const MlConvertOptions& options) const;
    // The attribute list `attributes` (as the writers above give it, possibly empty) with the spacing class at its
    // position, 4: the class the editor's row layout then takes for the character instead of the one its code
    // gives (0 ordinary, 1 large operator, 3 binary operator, 4 relation, 5 opening, 6 closing, 7 punctuation).
    // A class of -1 leaves the list as it is.
    static std::string WithQxfSpacingClass(std::string attributes, int32_t spacingClass);
    // GenerateQxfAttribute for a record given as argument.
    static std::string GenerateQxfAttributeOf(const MlConvertOptions& options, const CMlAttribute& style, int32_t mode,
                                              bool sizeFlag);
    std::string GenerateLatexAttribute(const std::string& text, const MlLatexOptions& options) const;
    // The text at the element's size where `sized` (its size differs from the one around it) and moved by its
    // nudges, as GenerateLatexAttribute writes them after the colour and the style: the print kinds set a size in
    // a box of text mode and shift up or down with TeX's own commands; the web's kinds set the size in maths and
    // write a vertical nudge with the note alone (their renderers share no shift). A horizontal nudge is a kern.
    std::string GenerateLatexSizeAndNudges(std::string text, bool sized, const MlLatexOptions& options) const;
    // The command that sets the element's own size in LaTeX ("\\large").
    std::string LatexSizeCommand() const;
    // The text in the element's colour where it differs from the one around it: the colour package's command, or
    // a phantom for white where the kind has no colour.
    std::string GenerateLatexColor(const std::string& text, const MlLatexOptions& options) const;
    // Whether GenerateLatexAttribute gives its text as it stands: no style of its own, or none that differs from
    // the inherited one in what LaTeX writes (colour, style, size, nudge).
    bool LatexAttributeAddsNothing(const MlLatexOptions& options) const;
    // GenerateLatexAttribute applied to the text written into `out` from `start` on.
    void ApplyLatexAttributeAt(std::string& out, size_t start, const MlLatexOptions& options) const;
    // Writes the element's LaTeX between an opening and a closing bracket, as WrapBracket puts it there. The
    // element's text is independent of what stands before the bracket.
    static void WriteLatexGroup(std::string& out, CMlBase* element, char opening, char closing,
                                const MlLatexOptions& options) {
        out += opening;
        element->WriteLatex(out, options);
        out += closing;
    }
    static std::string WrapBracket(const std::string& text, int32_t mode);
    static std::string GetLatexPackageNotice(uint32_t packages);
    // The packages that give LaTeX the double-struck and fraktur alphabets (AMS-LaTeX, txfonts, pxfonts).
    static uint32_t LatexAlphabetPackages();
    // Whether a double-struck or fraktur letter is written in its alphabet: any LaTeX but plain LaTeX and
    // AMS-LaTeX, and those with one of the alphabet packages.
    static bool LatexHasAlphabets(const MlLatexOptions& options);
    // Reports the note that `shown` (a letter, or the alphabet's name) is written as `written`, which one of the
    // alphabet packages gives, and appends it to `text` as a comment line when the options ask for warning comments;
    // nothing where the whole document loads one of them.
    static void NoteAlphabetPackages(std::string& text, const std::string& shown, const std::string& written,
                                     const MlLatexOptions& options);
    static std::string MakeLatexComment(const std::string& first, const std::string& second,
                                        const std::string& third);
    static std::string WrapParenthesis(const std::string& text);
    // Appends the element's AsciiMath in parentheses, which AsciiMath takes as one argument and drops; a single
    // letter or digit stands bare.
    static void AppendAsciiMathParenthesised(std::string& out, CMlBase* element, const MlAsciiMathOptions& options);
    // Appends a subscript and a superscript (either may be null) to the AsciiMath `base`. The scripts take the
    // whole base: a base of more than one AsciiMath expression stands in AsciiMath's invisible group first.
    static void AppendAsciiMathScripts(std::string& base, CMlBase* subscript, CMlBase* superscript,
                                       const MlAsciiMathOptions& options);
    // Appends the element's AsciiMath in parentheses, always: the argument of an AsciiMath command.
    static void AppendAsciiMathArgument(std::string& out, CMlBase* element, const MlAsciiMathOptions& options);
    // Appends the element's AsciiMath as a cell of an AsciiMath table, "{:(a,b),(c,d):}": a cell with a comma of
    // its own stands in AsciiMath's invisible group, which keeps its comma from separating cells.
    static void AppendAsciiMathCell(std::string& out, CMlBase* element, const MlAsciiMathOptions& options);
    static std::string TrimBlanks(const std::string& text);
    static std::string StripParentheses(const std::string& text);
    static std::string GetSpeechSeparator(const MlMathSpeechOptions& options);
    static std::string JoinSpeechWords(const std::string& words, const MlMathSpeechOptions& options, int32_t mode);
    // Appends the text JoinSpeechWords gives.
    static void AppendSpeechWords(std::string& out, std::string_view words, const MlMathSpeechOptions& options,
                                  int32_t mode);
    // Appends JoinSpeechWords(words, options, 1) when every clause is closed by words, else a comma.
    static void AppendSpeechEnd(std::string& out, std::string_view words, const MlMathSpeechOptions& options) {
        if (options.AllEndClause == 1) {
            AppendSpeechWords(out, words, options, 1);
        } else {
            out += ',';
        }
    }
    bool ParentHasChildOfKind(int32_t kind) const;

    // The style record to change; an element sharing the neutral record gets one of its own first. Throws
    // std::bad_alloc when there is no memory for it.
    CMlAttribute& EditStyle();
    // Replaces the whole style record. Throws std::bad_alloc when there is no memory for it.
    void SetStyle(const CMlAttribute& record);

    // The members are ordered so that the last bytes of an element's block are free for the first members of
    // the derived classes (the kind code takes two bytes for that).
    CMlBase* Parent = nullptr;  // the owning template; not owned
    MlElementStyle Style;
    int16_t Kind = MlKindOther;

private:
    static constexpr uint8_t kStored = 1;    // the element lies in a tree storage
    static constexpr uint8_t kOwnStyle = 2;  // its style record is its own, not shared
    uint8_t state_ = 0;

public:
    // Whether the element lies in a tree storage.
    bool IsStored() const { return (state_ & kStored) != 0; }

protected:
    // The tree storage the element lies in; null when none.
    MlTreeStorage* StorageOf() const;
    // For an element whose members own memory: in a tree storage, the storage destroys it when it releases
    // (MlTreeStorage::Adopt); elsewhere nothing.
    void AdoptIntoStorage();
    // Whether a text holds its characters in a memory block of its own rather than in itself.
    static bool OwnsBlock(const std::string& text) { return text.capacity() > std::string().capacity(); }

private:
    const CMlAttribute* FindSetAncestor() const;
    // The size a template whose sign stands at the symbol size gives an element below it (DiffInheritedStyle).
    double InheritedTurnedSize(const CMlBase* found, double given, bool scriptLevels) const;
};
