// The MathML reader: one math element of a MathML text (bare, or inside an XHTML page) into the conversion tree
// and out as QXF text; besides, the count of the math elements of a text, and the comment and the annotations
// an earlier export stored beside one.
//
// The text is parsed through the XML wrapper, which reads no file but the entity DTD the options name and caps
// entity expansion; a document nested deeper than kMaxElementDepth elements is refused before anything walks it,
// so the recursive element readers stay within a fixed stack. Element names are compared with the namespace
// prefix of the math element removed (CMlXMLNode::SetPrefix). Texts of the element readers are UTF-8; the
// comment and the annotations come back as code page 1252 bytes, as QXF holds them.
#pragma once

#include <cstdint>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "convert/import/common/ml_reader_frame.h"
#include "convert/tree/ml_error.h"
#include "convert/tree/ml_xml.h"

class CMlAccent;
class CMlFence;
class CMlMultiScript;
class CMlXMLDocument;

class CMlMathML : public CMlReaderFrame {
public:
    // Deepest nesting of elements a document may have (the document element is level 1).
    static constexpr uint32_t kMaxElementDepth = 256;
    // The symbol of the element sign (U+2208).
    static constexpr int32_t kElementSign = 226;
    // Texts whose elements could nest deeper than this, judged from the text before parsing, are not parsed.
    static constexpr uint64_t kMaxParsedNesting = 4096;
    // Most math elements CheckMathML counts; it stops there.
    static constexpr uint16_t kMaxCount = 65535;

    explicit CMlMathML(const MlConvertOptions& options);

    // Reads the math element the options' MathNumber selects into the tree; OutputQxf then writes it.
    bool ReadMathML(std::string_view text);
    // The comment right before the math element the options' MathNumber selects (blank text between them passed
    // over), and the texts of its first "annotation" elements of the encodings "Quintalex" and "TeX". Builds no
    // tree.
    bool GetQxfData(std::string_view text, std::string& comment, std::string& qxfAnnotation,
                    std::string& texAnnotation);
    // The number of math elements of the text (those inside another math element not counted), at most
    // kMaxCount. Builds no tree.
    bool CheckMathML(std::string_view text, uint16_t& count);

    // The math element whose 1-based position among the math elements of the document (in document order, none
    // looked for inside a math element) is mathIndex, starting the count at `counter`. `name` receives the name of
    // the element found.
    static bool FindMathElement(const CMlXMLNode& node, CMlXMLNode& element, std::string& name, int32_t mathIndex,
                                int32_t& counter);
    static bool IsMathElementName(const std::string& name);

    // --- text preparation (public for the tests) ---
    // The DTD the text is parsed with: a path ending in "mathml.dtd" (any letter case) as it stands, else the
    // folder + "/" (when not empty and not ending in one) + "MATHML.DTD".
    static std::string GetDtdReference(const std::string& dtdPath);
    // The text with a document type declaration naming the DTD reference. Without a declaration of its own the
    // text gets "<!DOCTYPE math SYSTEM ...>" (after a leading XML declaration, which stays). With one, the
    // declaration keeps its internal subset and gets the DTD reference as its external identifier; with
    // `replace` it is also renamed "math" and the first "<?xml-stylesheet" instruction becomes a comment. XML
    // processing instructions after the declaration become comments. False when `replace` is on and the
    // declaration does not end.
    static bool PrepareText(std::string_view text, const std::string& dtdReference, bool replace, std::string& out);

    // --- element dispatch ---
    // Reads one node into the target: an element by its name, anything else ignored. `next` is the element after
    // it among its siblings (null when none), which a reader may take into itself and then sets *consumed.
    bool ReadNode(const CMlXMLNode& node, const CMlAttribute& style, CMlTemplate* target, const CMlXMLNode* next,
                  bool* consumed, int32_t rightToLeft);
    // Reads every element of the list from the start index on, offering each its following element.
    bool ReadChildren(const CMlXMLNodeList& list, const CMlAttribute& style, CMlTemplate* target, uint32_t start,
                      int32_t rightToLeft);
    // Reads the n-th (1-based) element of the list from the start index; error 5 when there is none.
    bool ReadChildNode(const CMlXMLNodeList& list, const CMlAttribute& style, CMlTemplate* target, int32_t position,
                       uint32_t start);
    bool ReadSemantics(const CMlXMLNode& node, const CMlAttribute& style, CMlTemplate* target);
    // The first text child of the first "annotation" element of that encoding at or below the node, as code page
    // 1252 bytes.
    static bool FindAnnotation(const CMlXMLNode& node, const std::string& encoding, std::string& text);

    // --- utilities of the element readers ---
    static int32_t CountElements(const CMlXMLNodeList& list, uint32_t start);
    static bool GetElementAt(const CMlXMLNodeList& list, int32_t position, uint32_t start, CMlXMLNode& out);
    // Position of the occurrence-th element named `name` (occurrence -1: the first) among the elements from the
    // start index; -1 when there is none.
    static int32_t FindChildElement(const CMlXMLNodeList& list, const std::string& name, int32_t occurrence,
                                    uint32_t start, CMlXMLNode& out);
    static int32_t CountBvars(const CMlXMLNodeList& list, uint32_t start);
    // The first non-blank character of the node's text children (at any depth, entity references read like their
    // replacement text) as UTF-8 (empty for U+2062) and as its code point; `count` grows by one per text child
    // that holds a non-blank character, and the walk stops once it reaches 2 (none, one or several). Pass a count
    // of 0 to have the first character stored.
    static bool GetNodeText(const CMlXMLNode& node, std::string& text, uint32_t& character, int32_t& count);
    // The text without leading and trailing blanks, carriage returns and line feeds.
    static std::string TrimText(const std::string& text);
    // Appends symbol `id` with the style record, keeping explicit only what differs from the default style of
    // its letter kind. An id outside the symbol table appends a red "?" character instead, with the warning
    // "The Tag is not supported. Converted to '?'" and `detail` (the entity name or "U+XXXX" the id came from).
    bool CreateSymbol(int32_t id, const CMlAttribute& style, CMlTemplate* target, const std::string& detail = "");
    // Appends a fence of the two delimiters (either may be empty); null with error 5 when neither is given or one
    // has no fence code.
    CMlFence* CreateFence(const std::string& openText, const std::string& closeText, uint32_t openCode,
                          uint32_t closeCode, const CMlAttribute& style, CMlTemplate* target);
    static int32_t GetFenceCode(const std::string& text, uint32_t code);
    // Bracket operators ("mo" holding one of ( ) { } [ ]) from the start index: how many; and the position of
    // the n-th with its text and character (-1 when there are fewer).
    static int32_t GetNumOfFenceCharacter(const CMlXMLNodeList& list, uint32_t start);
    static int32_t GetNumOfFenceCharacter(const CMlXMLNodeList& list, uint32_t start, int32_t n, std::string& text,
                                          uint32_t& code);
    // The whole trimmed text of the first text piece of the first "degree" (or "domainofapplication") element
    // from the start index.
    static bool GetDegreeValue(const CMlXMLNodeList& list, uint32_t start, std::string& text, bool& found);
    static bool GetDomainOfApplicationValue(const CMlXMLNodeList& list, uint32_t start, std::string& text,
                                            int32_t& position);

    // The colour id of red in the settings, added when new.
    int32_t RedColorId();

    // --- style attributes ---
    // Applies the element's style attributes to the record: "mathvariant", "mathsize", "mathcolor", "fontsize",
    // "fontweight" with "fontstyle", "color", "fontfamily", in this order; a later one overwrites an earlier one.
    void GetStyleAttributes(const CMlXMLNode& node, CMlAttribute& style);
    // "#" and hexadecimal digits (no short form; at most 0xFFFFFF), or one of the 16 lower-case colour names;
    // anything else is black.
    static uint32_t GetColorValue(const std::string& value);
    // A number of ASCII digits and "." with a unit, or a named size, into the record's size in points: "em", "ex"
    // and "%" of the size that applies at the node (a script's own size inside a script), "px" at 96 per inch,
    // "pt", "pc", "in", "cm", "mm", a bare number in points; "small", "normal" and "big" a step down, the size
    // that applies and a step up. Any other value leaves the size as it was, with a warning.
    void GetSizeValue(const std::string& value, CMlAttribute& style, const CMlXMLNode* node = nullptr);
    // The size in points that applies to an element of that record at the node (the node may be null).
    double SizeThatApplies(const CMlAttribute& style, const CMlXMLNode* node) const;
    // The settings' full size in points (12 when the settings have none).
    double BaseSizeInPoints() const;
    // How many script positions (a script, limit or root index) stand between the node and the math element.
    static int32_t ScriptLevelOf(const CMlXMLNode& node);

    // --- token elements and rows ---
    // "mi", "mn", "mo", "mtext", "mglyph": their text and entity references. An integral or large-operator sign
    // takes `next` into its body when given and then sets *consumed.
    bool ReadTokenElement(const CMlXMLNode& node, const CMlAttribute& style, CMlTemplate* target,
                          const CMlXMLNode* next, bool* consumed);
    // Whether the node is an "mi" of two or more ASCII letters that names a function before the next element:
    // one that an "mo" holding U+2061 applies, or a known name in capitals ("Im", "Pr", "Re"). A known name in
    // small letters is a function wherever it stands and needs no style of its own.
    static bool NamesAppliedFunction(const CMlXMLNode& node, const CMlXMLNode* next);
    // One text node of a token element; `mathVariant` is the element's "mathvariant" value.
    bool ReadTextNode(const CMlXMLNode& node, const CMlAttribute& style, CMlTemplate* target, const CMlXMLNode* next,
                      bool* consumed, const std::string& mathVariant);
    // Appends UTF-8 text: one character element for ASCII text without "=", "+" and "-", else one element per
    // character (symbols for those the symbol table knows). The second argument is not used.
    bool CreateCharacter(const std::string& text, int32_t unused, const CMlAttribute& style, CMlTemplate* target);
    // One character element of a run of code page 1252 text (the text style inside an "mtext").
    bool CreateRun(const std::string& text, const CMlAttribute& style, CMlTemplate* target);
    // "ms": its text between the quotes its attributes give (a double quote each by default), one upright run.
    bool ReadMs(const CMlXMLNode& node, const CMlAttribute& style, CMlTemplate* target);
    // "mtext": its text, with a word space for blanks that open or close it (text keeps its blanks).
    bool ReadMText(const CMlXMLNode& node, const CMlAttribute& style, CMlTemplate* target);
    // "maction": the child its "selection" names (the first by default, and when the number names no child).
    bool ReadMAction(const CMlXMLNode& node, const CMlAttribute& style, CMlTemplate* target);
    // A row; its bracket operators are paired into fences.
    bool ReadMRow(const CMlXMLNode& node, const CMlAttribute& style, CMlTemplate* target);
    // The bracket operators of a row, each with its 1-based position among the elements.
    struct FenceCharacter {
        int32_t Position = 0;
        std::string Text;
        uint32_t Code = 0;
    };
    // How an element of a row stands to a fence: an operator that says it opens or closes one (form "prefix" or
    // "postfix" with fence or stretchy "true"; KaTeX's fence operator first or last in its row, or inside it one
    // that only opens or only closes; MathJax's opening and closing operators first and last in an inner row).
    enum class FenceSide : uint8_t { kNone, kOpening, kClosing };
    // The side of an "mo" standing first or last (or neither) in its row; `code` its one character where the
    // caller knows it (null: looked up when needed).
    static FenceSide SideOfFenceOperator(const CMlXMLNode& node, bool first, bool last, bool innerRow,
                                         const uint32_t* code);
    // The elements[first, end) of a row, every fence operator among them paired with its own partner into a
    // fence around what lies between (one without a partner takes the rest of the range, or what comes before it
    // in the range); with `brackets` (the row's bracket operators) the brackets between the fences are paired as
    // ReadBracketRange pairs them (null: an inferred row, such as the math element's, leaves them characters).
    // `partners` holds each paired operator's partner (npos for none).
    bool ReadRowRange(const std::vector<CMlXMLNode>& elements, const std::vector<FenceSide>& sides,
                      const std::vector<size_t>& partners, size_t first, size_t end, const CMlAttribute& style,
                      CMlTemplate* target, int32_t rightToLeft, const std::vector<FenceCharacter>* brackets);
    // The fence operators of a row when `fences` is set (`sides`, each paired with its partner in `partners`),
    // and its bracket operators into `brackets` when given, in one pass; false, the two left empty, when the row
    // has no fence operator.
    static bool PairFenceOperators(const std::vector<CMlXMLNode>& elements, bool fences, bool innerRow,
                                   std::vector<FenceSide>& sides, std::vector<size_t>& partners,
                                   std::vector<FenceCharacter>* brackets);
    // The elements[first, end) of a row with its bracket operators paired into fences; `known` the row's bracket
    // operators where the caller found them (null: looked for in the range).
    bool ReadBracketRange(const std::vector<CMlXMLNode>& elements, size_t first, size_t end,
                          const CMlAttribute& style, CMlTemplate* target, int32_t rightToLeft,
                          const std::vector<FenceCharacter>* known = nullptr);
    // One delimiter of a fence: its text (empty: none), its first character and the operator that holds it (null
    // for an attribute's text).
    struct Delimiter {
        std::string Text;
        uint32_t Code = 0;
        const CMlXMLNode* Node = nullptr;
    };
    // The delimiter an operator holds: its one character (or "||", "|||"); an empty text for an empty operator,
    // and false for an operator holding anything else.
    static bool DelimiterOf(const CMlXMLNode& node, Delimiter& delimiter);
    // Opens a fence of the two delimiters in the target, `box` its content box, or no fence (`box` the target)
    // when neither is one a fence draws. A delimiter no fence draws stands as its character at its place: the
    // opening one is added here, the closing one by CloseDelimited after the content.
    bool OpenDelimited(const Delimiter& open, const Delimiter& close, const CMlAttribute& fenceStyle,
                       const CMlAttribute& style, CMlTemplate* target, CMlTemplate*& box);
    bool CloseDelimited(const Delimiter& close, const CMlAttribute& style, CMlTemplate* target);
    // Whether a fence draws the delimiter.
    static bool IsDrawnDelimiter(const Delimiter& delimiter);
    // The style of a fence: the row's, with the size a delimiter operator asks for of its own (mathsize or
    // fontsize on the "mo").
    CMlAttribute FenceStyleOf(const CMlAttribute& style, const CMlXMLNode* open, const CMlXMLNode* close);

    // --- layout elements ---
    bool ReadMFrac(const CMlXMLNode& node, const CMlAttribute& style, CMlTemplate* target);
    bool ReadMRoot(const CMlXMLNode& node, const CMlAttribute& style, CMlTemplate* target, bool squareRoot,
                   int32_t rightToLeft);
    bool ReadMEnclose(const CMlXMLNode& node, const CMlAttribute& style, CMlTemplate* target);
    bool ReadMSpace(const CMlXMLNode& node, CMlTemplate* target);
    // A MathML length (a number and its unit, or a named space) in points where an em is `size` points; false
    // for a text that is none.
    static bool LengthInPoints(std::string_view text, double size, double& points);
    // Points of one unit of a length MathML names in absolute terms; 0 for any other unit.
    static double UnitPoints(std::string_view unit);
    bool ReadMStyle(const CMlXMLNode& node, const CMlAttribute& style, CMlTemplate* target);
    bool ReadMPhantom(const CMlXMLNode& node, const CMlAttribute& style, CMlTemplate* target);
    bool ReadMFenced(const CMlXMLNode& node, const CMlAttribute& style, CMlTemplate* target);
    // One entry per character of the UTF-8 text, spaces dropped.
    static std::vector<std::string> SplitCharacters(const std::string& text);

    // --- scripts, under and over scripts, multiscripts and tables ---
    // "msub" (subscript), "msup" (superscript), "msubsup" (both). A base that is an integral or large-operator
    // sign with a lower limit takes `next` into its body when given and then sets *consumed.
    bool ReadMScript(const CMlXMLNode& node, const CMlAttribute& style, CMlTemplate* target, bool subscript,
                     bool superscript, const CMlXMLNode* next, bool* consumed);
    // "munder" (under), "mover" (over), "munderover" (both); `next` and `consumed` as for ReadMScript.
    bool ReadMUnderOver(const CMlXMLNode& node, const CMlAttribute& style, CMlTemplate* target, bool under,
                        bool over, const CMlXMLNode* next, bool* consumed);
    bool ReadMMultiScript(const CMlXMLNode& node, const CMlAttribute& style, CMlTemplate* target);
    // "mtable": a multi-line equation when it is the whole equation and has one column, else a matrix (with a
    // one-column matrix of the row labels beside it in a labelled table). A table of no cells adds nothing.
    bool ReadMTable(const CMlXMLNode& node, const CMlAttribute& style, CMlTemplate* target);
    // The long division with its quotient (14) and the reversed one (55) as the MathML copies write them: a table
    // of two rows of one cell each without spacing, the quotient over the long division's enclosure, or the
    // reversed division's enclosure over the quotient. False, with nothing read, for any other table; else
    // `read` tells whether the division was read.
    bool ReadDivisionTable(const CMlXMLNode& table, const CMlAttribute& style, CMlTemplate* target, bool& read);
    // The rules an enclosure draws along the edges of the table it holds, for the next "mtable" read.
    struct TableEdges {
        bool Top = false;
        bool Bottom = false;
    };
    // The edge rules of an "menclose" of side notations ("top", "bottom", "left", "right") around one table, as
    // MathJax and KaTeX write a rule before the first row or after the last; false for any other enclosure.
    static bool FindTableEdges(const CMlXMLNode& enclose, TableEdges& edges);
    // The reversed long division (54) or the angle division (60) as the MathML copies write them: a bottom line
    // around a row whose first element is the identifier ")" or "/", the sign, before the content. `row` is the
    // element whose children hold the sign and the content, `after` the index of the first child after the sign;
    // 0 for any other enclosure.
    static int32_t DivisionOverBottomLine(const CMlXMLNode& enclose, CMlXMLNode& row, uint32_t& after);
    // The words of the text between spaces (character 32 only), empty words dropped.
    static std::vector<std::string> SplitWords(const std::string& text);

    // The element children of the list from the start index, in order.
    static std::vector<CMlXMLNode> GetElements(const CMlXMLNodeList& list, uint32_t start);
    // Whether the box holds one character or one symbol, looking through boxes that hold one box.
    static bool HoldsOneCharacter(const CMlTemplate& box);
    // The bracket operators of the list from the start index.
    static std::vector<FenceCharacter> GetFenceCharacters(const CMlXMLNodeList& list, uint32_t start);
    // Whether the element is a bracket operator ("mo" holding one of ( ) { } [ ], alone or in a bracket row of
    // MathJax's), with its text and character.
    static bool BracketOperatorOf(const CMlXMLNode& node, std::string& text, uint32_t& code);
    // Whether the text is one of ( ) { } [ ].
    static bool IsBracketText(const std::string& text);
    // The position (0-based) of the closing bracket carrying a script ("(a+b)^2"'s "msup" on ")") that closes the
    // opening bracket at `opening`; nullopt when another bracket closes it, or none.
    static std::optional<size_t> ScriptedPartner(const std::vector<CMlXMLNode>& elements, size_t opening,
                                                 size_t end = SIZE_MAX);

    // --- content markup ---
    // The whole trimmed text of the node's first text piece that holds a visible character (at any depth).
    static std::string GetTextPiece(const CMlXMLNode& node);
    // "U+" and the character's code in four (or, above U+FFFF, six) hexadecimal digits: how a warning names it.
    static std::string CodeDetail(uint32_t code);
    // "apply" and "reln": the operator's reader, the application in parentheses where its parent needs them.
    bool ReadApply(const CMlXMLNode& node, const CMlAttribute& style, CMlTemplate* target);
    // A script pair of the kind (16 subscript, 17 superscript) after a base, appended with the style; null with
    // error 1 at `location` when it cannot be made.
    static CMlMultiScript* AppendPostScript(int32_t kind, const CMlAttribute& style, CMlTemplate* target,
                                            const char* location);
    // Whether an "apply" goes into parentheses, decided from its parent's operator and its own.
    static bool NeedsParentheses(const CMlXMLNode& node);
    // The operator readers take the operator element, the children of the "apply", the style, the target and the
    // index just after the operator; operand k is the k-th element from there.
    bool ReadCsymbolApply(const CMlXMLNode& op, const CMlXMLNodeList& list, const CMlAttribute& style,
                          CMlTemplate* target, uint32_t start);
    bool ReadFnApply(const CMlXMLNode& op, const CMlXMLNodeList& list, const CMlAttribute& style,
                     CMlTemplate* target, uint32_t start);
    // The elements at the positions first to last (from the start index) in one pair of parentheses, separated
    // by ","; nothing when first is beyond last.
    bool ReadArguments(const CMlXMLNodeList& list, const CMlAttribute& style, CMlTemplate* target, uint32_t start,
                       int32_t first, int32_t last);
    // The n-th "bvar" from the start index: the whole trimmed text of its variable, the variable's first
    // character and the text of its "degree" (empty without one). `found` stays false when there is no such
    // "bvar"; false with error 5 when the "bvar" has no readable variable.
    bool GetBvarValue(const CMlXMLNodeList& list, uint32_t start, int32_t n, std::string& variable,
                      uint32_t& code, std::string& degree, bool& found);
    // The same for one "bvar" element.
    bool ReadBvar(const CMlXMLNode& bvar, std::string& variable, uint32_t& code, std::string& degree, bool& found);
    // The first "bvar" from the start index, as GetBvarValue reads it.
    struct BoundVariable {
        std::string Variable;
        std::string Degree;
        uint32_t Code = 0;
        bool Found = false;
    };
    bool GetFirstBvar(const CMlXMLNodeList& list, uint32_t start, BoundVariable& bvar);
    // The variables of every "bvar" among the elements, "," between them.
    bool WriteBoundVariables(const std::vector<CMlXMLNode>& elements, const CMlAttribute& style,
                             CMlTemplate* target);
    bool ReadCN(const CMlXMLNode& node, const CMlAttribute& style, CMlTemplate* target);
    bool ReadCI(const CMlXMLNode& node, const CMlAttribute& style, CMlTemplate* target);
    bool ReadConstant(const CMlXMLNode& node, const CMlAttribute& style, const std::string& name,
                      CMlTemplate* target);
    bool ReadInterval(const CMlXMLNode& node, const CMlAttribute& style, CMlTemplate* target);
    bool ReadLambda(const CMlXMLNode& node, const CMlAttribute& style, CMlTemplate* target);
    bool ReadPiecewise(const CMlXMLNode& node, const CMlAttribute& style, CMlTemplate* target);
    bool ReadVector(const CMlXMLNode& node, const CMlAttribute& style, CMlTemplate* target);
    bool ReadMatrix(const CMlXMLNode& node, const CMlAttribute& style, CMlTemplate* target);
    bool ReadFn(const CMlXMLNode& node, const CMlAttribute& style, CMlTemplate* target);
    bool ReadDomainOfApplication(const CMlXMLNode& node, const CMlAttribute& style, CMlTemplate* target);
    // The operators of content markup.
    bool ReadDivide(const CMlXMLNodeList& list, const CMlAttribute& style, CMlTemplate* target, uint32_t start);
    bool ReadPower(const CMlXMLNodeList& list, const CMlAttribute& style, CMlTemplate* target, uint32_t start);
    bool ReadRoot(const CMlXMLNodeList& list, const CMlAttribute& style, CMlTemplate* target, uint32_t start);
    bool ReadQuotient(const CMlXMLNodeList& list, const CMlAttribute& style, CMlTemplate* target, uint32_t start);
    bool ReadFactorial(const CMlXMLNodeList& list, const CMlAttribute& style, CMlTemplate* target, uint32_t start);
    bool ReadMaxMin(const CMlXMLNodeList& list, const CMlAttribute& style, CMlTemplate* target, uint32_t start,
                    const std::string& name);
    bool ReadNaryOperator(const CMlXMLNodeList& list, const CMlAttribute& style, CMlTemplate* target,
                          uint32_t start, const std::string& name);
    bool ReadNot(const CMlXMLNodeList& list, const CMlAttribute& style, CMlTemplate* target, uint32_t start);
    bool ReadAbs(const CMlXMLNodeList& list, const CMlAttribute& style, CMlTemplate* target, uint32_t start);
    bool ReadConjugate(const CMlXMLNodeList& list, const CMlAttribute& style, CMlTemplate* target, uint32_t start);
    bool ReadFloorCeiling(const CMlXMLNodeList& list, const CMlAttribute& style, CMlTemplate* target,
                          uint32_t start, const std::string& name);
    bool ReadFactorof(const CMlXMLNodeList& list, const CMlAttribute& style, CMlTemplate* target, uint32_t start);
    bool ReadTendsto(const CMlXMLNode& op, const CMlXMLNodeList& list, const CMlAttribute& style,
                     CMlTemplate* target, uint32_t start);
    bool ReadInverse(const CMlXMLNodeList& list, const CMlAttribute& style, CMlTemplate* target, uint32_t start);
    bool ReadDomain(const CMlXMLNodeList& list, const CMlAttribute& style, CMlTemplate* target, uint32_t start,
                    const std::string& name);
    // Calculus: integrals, derivatives, the vector operators, sums, products and limits.
    bool ReadInt(const CMlXMLNode& op, const CMlXMLNodeList& list, const CMlAttribute& style, CMlTemplate* target,
                 uint32_t start);
    bool ReadDiff(const CMlXMLNode& op, const CMlXMLNodeList& list, const CMlAttribute& style, CMlTemplate* target,
                  uint32_t start);
    // The order of the derivative adds up the degrees of the bound variables (one without degree counts 1):
    // the degrees that are no numbers first, joined by "+", then the sum of the numbers; a "degree" of the
    // application itself overrides it.
    bool ReadPartialDiff(const CMlXMLNode& op, const CMlXMLNodeList& list, const CMlAttribute& style,
                         CMlTemplate* target, uint32_t start);
    bool ReadDivergence(const CMlXMLNode& op, const CMlXMLNodeList& list, const CMlAttribute& style,
                        CMlTemplate* target, const std::string& name, uint32_t start);
    bool ReadSum(const CMlXMLNode& op, const CMlXMLNodeList& list, const CMlAttribute& style, CMlTemplate* target,
                 const std::string& name, uint32_t start);
    bool ReadLimit(const CMlXMLNode& op, const CMlXMLNodeList& list, const CMlAttribute& style, CMlTemplate* target,
                   uint32_t start);
    // Quantifiers, unions and intersections, exponentials and logarithms, statistics, matrix operators, named
    // functions and identifiers applied as functions.
    bool ReadForall(const CMlXMLNode& op, const CMlXMLNodeList& list, const CMlAttribute& style,
                    const std::string& name, CMlTemplate* target, uint32_t start);
    bool ReadUnionIntersect(const CMlXMLNode& op, const CMlXMLNodeList& list, const CMlAttribute& style,
                            CMlTemplate* target, const std::string& name, uint32_t start);
    bool ReadExp(const CMlXMLNode& op, const CMlXMLNodeList& list, const CMlAttribute& style, CMlTemplate* target,
                 uint32_t start);
    bool ReadLn(const CMlXMLNode& op, const CMlXMLNodeList& list, const CMlAttribute& style, const std::string& name,
                CMlTemplate* target, uint32_t start);
    bool ReadLog(const CMlXMLNode& op, const CMlXMLNodeList& list, const CMlAttribute& style, CMlTemplate* target,
                 uint32_t start);
    bool ReadMean(const CMlXMLNode& op, const CMlXMLNodeList& list, const CMlAttribute& style, CMlTemplate* target,
                  const std::string& name, uint32_t start);
    bool ReadTranspose(const CMlXMLNode& op, const CMlXMLNodeList& list, const CMlAttribute& style,
                       CMlTemplate* target, uint32_t start);
    bool ReadSelector(const CMlXMLNode& op, const CMlXMLNodeList& list, const CMlAttribute& style,
                      CMlTemplate* target, uint32_t start);
    bool ReadDeterminant(const CMlXMLNode& op, const CMlXMLNodeList& list, const CMlAttribute& style,
                         CMlTemplate* target, uint32_t start);
    bool ReadGcdLcm(const CMlXMLNode& op, const CMlXMLNodeList& list, const CMlAttribute& style,
                    CMlTemplate* target, const std::string& name, uint32_t start);
    bool ReadArgRealImaginary(const CMlXMLNode& op, const CMlXMLNodeList& list, const CMlAttribute& style,
                              CMlTemplate* target, const std::string& name, uint32_t start);
    // Applied, the name and its operand (several in one pair of parentheses); standing alone (the element's own
    // children, start 0), the name.
    bool ReadTrigFunction(const CMlXMLNode& node, const CMlXMLNodeList& list, const CMlAttribute& style,
                          CMlTemplate* target, const std::string& name, uint32_t start);
    bool ReadCiApply(const CMlXMLNode& op, const CMlXMLNodeList& list, const CMlAttribute& style,
                     CMlTemplate* target, uint32_t start);
    // "set" and "list": braces or brackets around the elements, or around the bound variables, "|" and the
    // condition.
    bool ReadSetList(const CMlXMLNode& node, const CMlAttribute& style, CMlTemplate* target, const std::string& name);
    // The elements at the positions first to last with the separator (a symbol when its id is not -1, else the
    // text) between each two; error 5 for a position without element.
    bool ReadSeparated(const std::vector<CMlXMLNode>& elements, int32_t first, int32_t last,
                       const std::string& separator, int32_t separatorSymbol, const CMlAttribute& style,
                       CMlTemplate* target);
    // The base text, with the superscript text in a script pair when it is not empty; error 1 at `location` when
    // the pair cannot be made.
    bool AppendScripted(const std::string& base, const std::string& superscript, const CMlAttribute& style,
                        CMlTemplate* target, const char* location);

private:
    // A new element of the target made from `args`, given the style when one is passed; null with error 1
    // ("memory allocation error") at `location` when it cannot be made.
    template <class T, class... Args>
    T* Append(const char* location, const CMlAttribute* style, CMlTemplate* target, Args... args) {
        T* element = new (std::nothrow) T(args...);
        if (element == nullptr) {
            MlReportError(MlErrMemory, location);
            return nullptr;
        }
        target->AddChild(element);
        if (style != nullptr) {
            element->SetStyle(*style);
        }
        return element;
    }
    // The text and entity reference children of a token element (or of an entity reference) in order; `found`
    // is set when there is one.
    bool ReadTokenText(const CMlXMLNode& node, const CMlAttribute& style, CMlTemplate* target, const CMlXMLNode* next,
                       bool* consumed, const std::string& mathVariant, bool& found);
    // The text of a token that holds elements, when they are nothing but tokens of text and rows of them without
    // a style of their own, all their texts joined; false for any other token (one without elements too).
    static bool JoinedTokenText(const CMlXMLNode& node, std::string& text, int32_t depth);
    // The text of a token element (one text node of it, or the joined text above).
    bool ReadTokenString(std::string value, const CMlAttribute& style, CMlTemplate* target,
                         const CMlXMLNode* next, bool* consumed, const std::string& mathVariant);
    // What the one character of a token stands for beyond itself: the bar a divides or parallel sign is where it
    // is no relation (its text, else null), or the italic of a Greek capital alone in an identifier (in `style`).
    static const char* ReadingOfSoleCharacter(const CMlXMLNode& token, uint32_t code, CMlAttribute& style);
    // An entity reference of a token element: the symbol of its name, else its replacement text.
    bool ReadEntityReference(const CMlXMLNode& node, const CMlAttribute& style, CMlTemplate* target,
                             const CMlXMLNode* next, bool* consumed, const std::string& mathVariant);
    // One character outside ASCII of a split text: its symbol, else the character in code page 1252 or the
    // double-byte code page, else "?".
    bool CreateWideCharacter(uint32_t code, const std::string& utf8, const CMlAttribute& style, CMlTemplate* target);
    // The element children of the node from `first` to `last` (1-based, inclusive) into the target.
    bool ReadElementRange(const std::vector<CMlXMLNode>& elements, int32_t first, int32_t last,
                          const CMlAttribute& style, CMlTemplate* target);

    // A child of a script element: the node, its element count, and the count of its text pieces holding a
    // visible character with the first of those characters (code 0 when there is none).
    struct Part {
        CMlXMLNode Node;
        int32_t Elements = 0;
        int32_t Leaves = 0;
        uint32_t Code = 0;
    };
    // The element child at the 1-based position; error 5 at `location` when there is none.
    static bool GetPart(const CMlXMLNodeList& children, int32_t position, Part& part, const char* location);
    // Reads the element child at the 1-based position into the box; error 5 at `location` when there is none.
    bool ReadPart(const CMlXMLNodeList& children, int32_t position, const CMlAttribute& style, CMlTemplate* box,
                  const char* location);
    // Reads `next`, when given, into the body box of an integral or a large operator and sets *consumed. A
    // closing bracket, a relation or a punctuation sign is no body; an opening bracket takes the elements after
    // it up to its partner (ReadBracketBody).
    bool ReadBody(const CMlXMLNode* next, bool* consumed, const CMlAttribute& style, CMlTemplate* box);
    bool ReadBracketBody(const CMlXMLNode& opening, const CMlAttribute& style, CMlTemplate* box);
    // Reads elements[first, end) of a row in order, each offered the one after it as its next.
    bool ReadRowElements(const std::vector<CMlXMLNode>& elements, size_t first, size_t end,
                         const CMlAttribute& style, CMlTemplate* target, int32_t rightToLeft);
    // The elements of the row being read that stand after the one offered as the next: Count of them from First,
    // of which Taken were read as bodies of bodies (CMlMathML::ReadBody).
    struct RowFollowers {
        const CMlXMLNode* First = nullptr;
        size_t Count = 0;
        size_t Taken = 0;
    };
    RowFollowers followers_;
    // How many fences of rows' fence operators are being read, one within the other (ReadRowRange).
    uint32_t fenceDepth_ = 0;
    TableEdges tableEdges_;
    // The token element whose text is read next (ReadTokenString and ReadEntityReference take it, so that the
    // elements read inside that text see none).
    const CMlXMLNode* tokenNode_ = nullptr;
    // Set while the text of an "mtext" is read: its runs of characters are text.
    bool readingText_ = false;
    // Set while an "mtext" beside such an operator (see below) is read: its hair spaces take in the operator's.
    bool besideSpacedOperator_ = false;
    // True when an element sibling of the node is an "mo" holding elements with a binary operator's spaces.
    static bool BesideSpacedOperator(const CMlXMLNode& node);
    // Set while a token that states its own size inside a script is read: the size is the token's own even where
    // it equals the full size, which the script would not give it.
    bool sizeInScript_ = false;
    // The form of the "mo" whose text is being read, which decides whether a large-operator sign in it opens a
    // large operator: kAnyForm outside an "mo"; kLargeOp and kNotLarge as its largeop attribute says, kOperator
    // without one.
    enum class OperatorForm { kAnyForm, kOperator, kLargeOp, kNotLarge };
    OperatorForm operatorForm_ = OperatorForm::kAnyForm;
    // The form of an "mo", by its largeop attribute.
    static OperatorForm FormOfOperator(const CMlXMLNode& node);
    // True when the character stands for an integral or a large operator in the "mo" being read: an integral
    // sign always; a large-operator sign unless largeop is false. Signs that are also binary operators (the
    // intersection, the union and the circled and square ones) are binary, before an operand or between two,
    // unless largeop is true; in the base of a script or of an under- and overscript they open the operator.
    bool IsSignHere(uint32_t code) const;
    // The targets that hold the alphabet styles (double-struck, script, fraktur, sans-serif and typewriter
    // letters of either case).
    bool HasAlphabetStyles() const {
        return Options.Platform == 0 ? Options.TargetVersion >= 372 : Options.TargetVersion >= 585;
    }
    // The Mac targets from version 510 on, which lay out scripts on a compound base themselves.
    bool IsLateMacTarget() const;
    // True when the character is an integral or a large-operator sign of the target: a compound base that opens
    // with one takes the operator-script layouts.
    bool OpensWithOperatorSign(uint32_t code) const;
    // The editor's accent command marks one character (the rest of a run it is given stands after the accent): an
    // accent whose content is more than one character or symbol becomes the accent template of the given number
    // (48 left, 49 over, 50 right) over its box. Always true.
    static bool FitAccentToBase(CMlAccent& accent, int32_t templateNumber);

    // Prepares and parses the text into `document` and checks its nesting; reports at `location`.
    bool Parse(std::string_view text, CMlXMLDocument& document, const char* location);
    // A warning for an element no reader takes; reading goes on.
    static bool Unsupported(const std::string& name);
};
