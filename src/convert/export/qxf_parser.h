// The QXF parser of the export converters: an equation's whole QXF text (creator, settings, content) in, a
// conversion tree under a CMlTopEquation out. One parser serves the four output notations; CMlQxf (MathML),
// CMlQxfLtx (LaTeX), CMlQxfAsciiMath (AsciiMath and Wolfram Alpha input) and CMlQxfMathSpeech (speech text) are
// its variants, which differ only where the small table of QxfVariantInfo says so.
//
// Texts are read as bytes (code page 1252). The scanners work on views into the parser's own copy of the text,
// so reading allocates only the elements it builds.
#pragma once

#include <array>
#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "convert/tree/ml_base.h"
#include "convert/tree/ml_context.h"
#include "convert/tree/ml_information.h"
#include "convert/tree/ml_options.h"
#include "convert/tree/ml_preference.h"
#include "convert/tree/ml_template.h"
#include "convert/tree/ml_tree_storage.h"

class CMlMatrix;
class CMlMultiLine;

enum class QxfVariant : uint8_t { MathML = 0, Latex = 1, AsciiMath = 2, Speech = 3 };

// Everything in which the four variants differ.
struct QxfVariantInfo {
    const char* ClassName;            // first half of every location text
    bool ReadsNudges;                 // attribute positions 0 and 1; a template's own nudge reaches its symbol
    bool PublishesPreference;         // the settings become the conversion's current settings
    bool SetsLatexBaseSize;
    bool TopKeepsUnit;                // the top record keeps the unit text of the full size
    bool AppliesScriptSize;
    bool NumberedCreatorErrors;       // "ReadQxf 1", "2", "3" for the creator's platform and version
    bool CommentForUnsupported;       // an unsupported command leaves a comment element (warning-comment option)
    bool MapsTemplateVariants;        // templates 60, 61, 62 read as 54, 11, 12 (60 kept where KeepsAngleDivision)
    bool CentreArrowWarning;          // template 63 has its own warning
    bool PlainFlagForLetters;         // a letter styled by a plain style id is marked explicitly plain (1)
    bool GreekSymbolFlags;            // a Greek letter with a plain block becomes italic (plain on a Mac)
    const char* ParameterSizeLocation; // empty "\T" parameter list in the template reader
    const char* MatrixSizeLocation;   // matrix template with fewer than five parameters
    bool ReadsFractionSymbol = false; // template 6 takes its bar symbol from its third command
    bool KeepsAngleDivision = false;  // template 60 stays the angle division, which the writer has a form of
};

const QxfVariantInfo& QxfGetVariantInfo(QxfVariant variant);

// The parts of one command: "\name[Options](Parameters){Body}", or one of "&", "#", "|" as the name.
struct QxfCommandInfo {
    std::string_view Name;
    std::string_view Options;
    std::string_view Parameters;
    std::string_view Body;
};

// One command item of a content text with its parts.
struct QxfCommand {
    std::string_view Text;
    QxfCommandInfo Info;
};

// One line of a matrix being read: a horizontal line under row Index from column First to Last, or a vertical
// line right of column Index from row First to Last.
struct QxfMatrixLine {
    int32_t Index = 0;
    int32_t First = 0;
    int32_t Last = 0;
};

class CMlQxfParser;
class CMlMultiScript;

// What a template reader is handed: the template number (after the variant's mapping), the "\T" command's
// attribute block, its parameters and its slot group.
struct QxfTemplateCall {
    int32_t Number = 0;
    std::string_view Options;
    const std::vector<std::string_view>* Parameters = nullptr;
    std::string_view Body;
    CMlTemplate* Container = nullptr;
};

using QxfTemplateReader = bool (CMlQxfParser::*)(const QxfTemplateCall& call);

// Families of template numbers and the reader of each; a family without a reader is refused as malformed
// text (error 3 at "<class>::ReadTemplate") rather than skipped.
struct QxfTemplateFamily {
    const char* Name;
    std::array<int16_t, 12> Numbers;  // -1 ends the list
    QxfTemplateReader Reader;
};
extern const std::vector<QxfTemplateFamily>& QxfTemplateFamilies();

class CMlQxfParser {
public:
    // Deepest nesting of content the reader accepts (the equation's content is level 1).
    static constexpr int32_t kMaxContentDepth = 256;
    // Longest names kept from the settings: style faces, fonts, colours.
    static constexpr size_t kMaxStyleFontName = 254;
    static constexpr size_t kMaxFontName = 127;
    static constexpr size_t kMaxColorName = 255;

    virtual ~CMlQxfParser();
    CMlQxfParser(const CMlQxfParser&) = delete;
    CMlQxfParser& operator=(const CMlQxfParser&) = delete;

    // Reads a whole QXF text; true when the header, the settings and the whole content were read. A second call
    // replaces everything the first one built.
    bool ReadQxf(std::string_view text);

    QxfVariant GetVariant() const { return variant_; }
    const QxfVariantInfo& GetVariantInfo() const { return *info_; }
    CMlTopEquation* GetTopEquation() const { return TopEquation.get(); }
    CMlPreference* GetPreference() const { return Preference.get(); }
    CMlInformation* GetInformation() const { return Information.get(); }
    const CMlAttribute& GetStyleAttribute(int32_t styleId) const { return StyleAttributes.at(styleId); }
    uint16_t GetCreatorPlatform() const { return CreatorPlatform; }
    uint16_t GetCreatorVersion() const { return CreatorVersion; }

    // --- scanners (bytes; a missing group is empty, an unclosed group runs to the end) ---
    // Kind 1 "(" ")", kind 2 "{" "}", any other kind "[" "]".
    static std::string_view GetGroup(int32_t kind, std::string_view text, size_t& pos);
    static void SkipGroup(int32_t kind, std::string_view text, size_t& pos);
    static std::string_view GetName(std::string_view text, size_t& pos);
    static void SkipName(std::string_view text, size_t& pos);
    static std::vector<std::string_view> SplitCommands(std::string_view text);
    static std::vector<std::string_view> SplitParameters(std::string_view text);
    // The same splits into a caller's list (emptied first), so a reader can reuse its storage.
    static void SplitCommandsInto(std::string_view text, std::vector<QxfCommand>& out);
    // The next command of the text from pos, which ends past it; false, with pos at the end, when none is left.
    static bool ScanCommand(std::string_view text, size_t& pos, QxfCommand& command);
    static void SplitParametersInto(std::string_view text, std::vector<std::string_view>& out);
    // Leading blanks, a sign and digits, saturated to 32 bits; 0 when no digit follows.
    static int32_t ReadInt(std::string_view text);
    // Leading blanks, a sign, digits, a point and an exponent; 0 when the text does not begin with a number.
    static double ReadDecimal(std::string_view text);

    bool GetCommandInfo(std::string_view text, QxfCommandInfo& out) const;
    // `spacingClass`, when given, receives the spacing class a sign keeps as its own, at position 4 of the block
    // (0 to 11, the classes the editor lays out); -1 when the block gives none or one outside them.
    bool ReadAttribute(std::string_view text, CMlAttribute& out, int8_t* spacingClass = nullptr) const;
    // The attributes of the symbol command ("\V", "\I", "\L") that closes a template's content. Variants that
    // read nudges also carry the non-zero nudges of the template's own attribute block over.
    bool ReadSymbolAttribute(std::string_view command, std::string_view templateOptions, CMlAttribute& out) const;
    // The same for a command whose parts the scanner has found already (ScanCommand gives the parts GetCommandInfo
    // finds in the command's text).
    bool ReadSymbolAttribute(const QxfCommandInfo& info, std::string_view templateOptions, CMlAttribute& out) const;

    // --- matrix lines ---
    // Kind 23 adds a horizontal line, any other kind a vertical one; fewer than four items is error 3.
    bool SetMatrixLine(int32_t kind, std::string_view text);
    void ClearMatrixLines();
    bool HasHorizontalLine(int32_t a, int32_t b) const;
    bool HasVerticalLine(int32_t a, int32_t b) const;
    const std::vector<QxfMatrixLine>& GetHorizontalLines() const { return HorizontalLines; }
    const std::vector<QxfMatrixLine>& GetVerticalLines() const { return VerticalLines; }

    // --- content ---
    bool ReadContent(std::string_view text, CMlTemplate* container);
    bool ReadTemplate(std::string_view parameters, std::string_view options, std::string_view body,
                      CMlTemplate* container);
    bool ReadSlot(int32_t number, std::string_view options, std::string_view body, CMlTemplate* container);

    // --- element readers ---
    bool ReadBox(std::string_view body, CMlTemplate* container);
    bool ReadAlign(CMlTemplate* container);
    bool ReadMultiBox(std::string_view parameters, std::string_view body, CMlTemplate* container);
    // A line-spacing command ("\LS(setting,unit,value)") of a box: the space below a line of a multi-line
    // element, read when the box is that line (or the one box it holds); the others change nothing written.
    bool ReadLineSpace(std::string_view parameters, CMlTemplate* container);
    bool ReadAccent(std::string_view options, std::string_view parameters, std::string_view body,
                    CMlTemplate* container);
    // Leaves the first character of the content under the accent and moves what follows it into the container.
    bool KeepFirstCharacterUnderAccent(CMlTemplate* content, CMlTemplate* container);
    bool ReadCharacter(std::string_view options, std::string_view parameters, int32_t strut, CMlTemplate* container);
    // One run of one-byte characters of a "\C" command: one element when its characters are of one class, else
    // one element per character; each keeps the spacing class of the command's block (-1 none). A run that spells
    // a function name is that function, upright, where the command's block (characterBlock_) says nothing of the
    // letters' style.
    bool ReadCharacterRun(std::string_view run, const CMlAttribute& block, int8_t spacingClass, int32_t strut,
                          CMlTemplate* container);
    bool ReadDoubleByteCharacter(std::string_view options, std::string_view parameters, int32_t strut,
                                 CMlTemplate* container);
    bool ReadSymbol(std::string_view options, std::string_view parameters, int32_t strut, CMlTemplate* container);
    // Prime symbols right after a base (f' pasted as plain text, or the primes typed after a letter) are the prime
    // accent on that base, which the exports write as TeX and MathML write a prime: "f'" and an msup of the base.
    // `taken` tells whether the symbol command was read so; false only on a memory error.
    bool ReadPrimesAfterBase(std::string_view options, std::string_view parameters, CMlTemplate* container,
                             bool& taken);
    bool ReadUnicode(std::string_view options, std::string_view parameters, int32_t strut, CMlTemplate* container);
    bool ReadSpace(std::string_view parameters, CMlTemplate* container);
    // A base with the scripts attached before and after it; templateOptions is the attribute text whose nudges
    // reach the base's symbol (empty from the content reader).
    bool ReadMultiScript(std::string_view base, std::string_view templateOptions, std::string_view pre,
                         std::string_view post, CMlTemplate* container);
    // With the combining long solidus alone as the scripts' base, the character before it in `row` joins it there.
    bool TakeNegatedCharacter(CMlTemplate* row, CMlMultiScript* scripts);
    // Of the run of characters or symbols the base of the scripts (the row's last child) holds, moves all but the
    // last item (a letter, a number, a word that stands whole, a bracketed group) into the row before them.
    bool MoveRunBeforeScripts(CMlTemplate* row, CMlMultiScript* scripts);

    // --- template readers (one element per "\T" command; the element is attached before its slots are read) ---
    bool ReadFence(const QxfTemplateCall& call);
    bool ReadUpperLowerHorizontal(const QxfTemplateCall& call);
    bool ReadMid(const QxfTemplateCall& call);
    bool ReadFraction(const QxfTemplateCall& call);
    bool ReadAccent2(const QxfTemplateCall& call);
    bool ReadRoot(const QxfTemplateCall& call);
    bool ReadScript(const QxfTemplateCall& call);
    bool ReadIntegral(const QxfTemplateCall& call);
    bool ReadSum(const QxfTemplateCall& call);
    bool ReadLongArrow(const QxfTemplateCall& call);
    bool ReadUnderOver(const QxfTemplateCall& call);
    bool ReadMatrix(const QxfTemplateCall& call);
    bool ReadWide(const QxfTemplateCall& call);
    bool ReadNegate(const QxfTemplateCall& call);
    bool ReadTempBox(const QxfTemplateCall& call);

    // Records an error at "<class>::<operation>".
    void Fail(int32_t code, std::string_view operation) const;
    std::string Location(std::string_view operation) const;

protected:
    CMlQxfParser(QxfVariant variant, uint16_t compactFormat, bool warningComment);

private:
    // ReadAttribute's reading of a block that is not empty, into the neutral record `out`.
    bool ReadAttributeItems(std::string_view text, CMlAttribute& out, int8_t* spacingClass) const;
    bool ReadSettings(std::string_view settings, int32_t foldedVersion);
    // The settings block's records into the fresh Preference.
    bool ParseSettings(std::string_view settings, int32_t foldedVersion);
    bool FailQxf(int32_t code, const char* suffix = nullptr);
    void FillStyleAttributes(uint32_t defaultColor);
    int32_t CharacterFlags(const CMlAttribute& block, int32_t characterClass) const;
    bool TemplateNumberOf(const QxfCommandInfo& info, bool& isTemplate, int32_t& number) const;
    // Drops the tree and gives its storage back.
    void ReleaseTree();

    QxfVariant variant_;
    const QxfVariantInfo* info_;
    uint16_t compactFormat_;
    bool warningComment_;
    int32_t depth_ = 0;
    // Command lists of the content levels being read, one per level, kept to reuse their storage; the same for
    // the parameter lists of the templates being read. A level's lists are made when a read first reaches it;
    // the lists of the levels above stay where they are meanwhile.
    std::deque<std::vector<QxfCommand>> levelCommands_;
    std::deque<std::vector<std::string_view>> levelItems_;
    // The script templates before and after a base, per level.
    struct ScriptLists {
        std::vector<QxfCommand> Pre;
        std::vector<QxfCommand> Post;
    };
    std::deque<ScriptLists> levelScripts_;
    // The lists of the level being read (clamped to the levels the reader accepts).
    template <class List>
    static List& LevelList(std::deque<List>& lists, int32_t depth) {
        const auto level = static_cast<size_t>(std::clamp(depth, 0, kMaxContentDepth));
        if (lists.size() <= level) {
            lists.resize(level + 1);
        }
        return lists[level];
    }
    // The line of a multi-line element being read, whose box the line-spacing commands set; or the cell of a
    // matrix, whose line spacing below it is its row's extra space.
    struct LineBeingRead {
        CMlMultiLine* Lines = nullptr;
        CMlTemplate* Line = nullptr;
        int32_t Index = 0;
        CMlMatrix* Matrix = nullptr;
    };
    LineBeingRead lineBeingRead_;
    // Storage reused by the leaf readers (they do not nest) and by the attribute reader.
    std::vector<std::string_view> parameterItems_;
    mutable std::vector<std::string_view> attributeItems_;
    // The text of the attribute block of the "\C" command being read.
    std::string_view characterBlock_;
    // The elements of the tree; declared before the tree so that it outlives it.
    MlTreeStorage treeStorage_;

protected:
    std::vector<QxfMatrixLine> HorizontalLines;
    std::vector<QxfMatrixLine> VerticalLines;
    std::unique_ptr<CMlInformation> Information;
    std::unique_ptr<CMlPreference> Preference;
    std::unique_ptr<CMlTopEquation> TopEquation;
    std::string Text;
    std::array<CMlAttribute, 11> StyleAttributes{};
    uint16_t CreatorPlatform = 0;
    uint16_t CreatorVersion = 0;

private:
    // Declared last so it goes first: the published settings are withdrawn before they are deleted.
    std::optional<MlConversionScope> scope_;
};

// MathML output.
class CMlQxf : public CMlQxfParser {
public:
    CMlQxf(const MlMathMLOptions& options, std::string comment, std::string qxfAnnotation,
           std::string texAnnotation);

    MlMathMLOptions ExportOptions;
    std::string Comment;
    std::string QxfAnnotation;
    std::string TexAnnotation;
};

// LaTeX output. The constructor settles the package set: AMS-LaTeX adds the AMS packages, MediaWiki allows exactly
// the AMS packages and colour without warning comments, and mathdesign is dropped with a warning next to the AMS
// packages or MnSymbol.
class CMlQxfLtx : public CMlQxfParser {
public:
    CMlQxfLtx(const MlLatexOptions& options, std::string comment, std::string qxfAnnotation,
              std::string texAnnotation);

    MlLatexOptions ExportOptions;
    std::string Comment;
    std::string QxfAnnotation;
    std::string TexAnnotation;
};

// AsciiMath and Wolfram Alpha output.
class CMlQxfAsciiMath : public CMlQxfParser {
public:
    explicit CMlQxfAsciiMath(const MlAsciiMathOptions& options);

    MlAsciiMathOptions ExportOptions;
};

// Speech text output.
class CMlQxfMathSpeech : public CMlQxfParser {
public:
    explicit CMlQxfMathSpeech(const MlMathSpeechOptions& options);

    MlMathSpeechOptions ExportOptions;
};
