// Spoken words of function names ("sin" / "sine") and punctuation ("(" / "left parenthesis"), in both
// directions.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "convert/tree/ml_base.h"

// The character element's word lookups. The element itself is a conversion-tree element; these are its
// static parts and depend only on their arguments.
// The QXF style id of text.
inline constexpr int32_t kMlTextStyleId = 7;

class CMlCharacter : public CMlBase {
public:
    // A run of characters in code page 1252, or double-byte text when wideText is 1. A padding of 4 to 6 puts
    // space around the character in MathML (4 both sides, 5 after, 6 before).
    CMlCharacter(std::string text, uint8_t wideText, int32_t padding);

    CMlCharacter* AsCharacter() override { return this; }
    const CMlCharacter* AsCharacter() const override { return this; }

    bool GenerateMathML(CMlXMLDocument& document, const CMlXMLElement& parent, uint8_t contentMarkup,
                        uint8_t groupInRow, const MlMathMLOptions& options) override;
    std::string GenerateQxf(const MlConvertOptions& options) override;
    std::string GenerateLatex(const MlLatexOptions& options) override;
    // A run of plain ASCII without a style of its own to write is joined to `out` as it stands; anything else as
    // GenerateLatex writes it.
    void AppendLatex(std::string& out, const MlLatexOptions& options) override;
    std::string GenerateAsciiMath(const MlAsciiMathOptions& options) override;
    void AppendAsciiMath(std::string& out, const MlAsciiMathOptions& options) override;
    std::string GenerateWolframAlpha(const MlAsciiMathOptions& options) override;
    // A character speaks only through GenerateMathSpeechWithKind; its plain speech slot stays the base's.
    std::string GenerateMathSpeechWithKind(const MlMathSpeechOptions& options, int32_t& kind) override;

    // True for "*", "+", "-", "/", "<" and ">".
    static bool IsOperatorChar(char c);
    // Set, with an alphabet style index (33 double-struck to 37 typewriter): written letter by letter.
    bool IsStyled() const;
    // Set, in the text style (or upright words in a font of their own), single-byte and without padding: written
    // in MathML as text ("mtext"), together with the text-style characters beside it.
    bool IsTextStyle() const;
    // Text in UTF-8 as a text group of LaTeX: \text, or \mbox without AMS-LaTeX; with `sizeCommand` ("\\large") the text is set at that size inside its group
    // (braced, so that a text group joined to it keeps its own size).
    static std::string LatexTextOfUtf8(const std::string& utf8, const MlLatexOptions& options,
                                       std::string_view sizeCommand = {});
    // Text in UTF-8 as a text group in the look of `look` (a character of the text): its colour, its size and its
    // nudges. The print kinds set the size inside the group, where LaTeX takes a size command; the web's kinds
    // set it around the group, in maths, where their renderers take it (MathJax reads a text group's content as
    // plain text).
    static std::string LatexTextInLook(const CMlBase& look, const std::string& utf8, const MlLatexOptions& options);
    // A run of text (code page 1252) as AsciiMath's quoted text, with a blank on each side.
    static std::string AsciiMathText(const std::string& text);
    // The same of text in UTF-8.
    static std::string AsciiMathTextOfUtf8(const std::string& utf8);
    // One "mtext" holding `text` (this character's run and those of its text-style neighbours), with this
    // character's attributes; blanks are kept.
    void WriteMathMLText(CMlXMLDocument& document, const CMlXMLElement& target, const std::string& text,
                         const MlMathMLOptions& options) const;
    // The same with the attributes of `look`, the first element of a text run (a character, or a character given
    // by its code point: "да" typed in the text style).
    static void WriteMathMLText(const CMlBase& look, CMlXMLDocument& document, const CMlXMLElement& target,
                                std::u16string_view text, const MlMathMLOptions& options);
    // A function name ("sin") in the function look: single-byte, upright or plain, in no alphabet and not text.
    bool IsFunctionNameLook() const;
    // A function name with nothing of its own beyond the function look (no colour, size, nudge or font other than
    // the function style's): QXF writes it as the editor stores a name typed in the window, without an attribute
    // list, so that the editor recognises the name and gives it the function style, spacing and look.
    bool IsPlainFunctionName() const;
    // A run of ASCII digits with the plain number look: no alphabet, text or double-byte form and no padding.
    bool IsPlainDigits() const;
    // A word of two or more ASCII letters whose italic is its own: LaTeX writes it "\mathit{single}", as its
    // letters side by side would read as letters a function name may be found in ("sin gle").
    bool IsItalicWord() const;
    // One "mn" holding `number` (this character's digits, a decimal point and the digits after it), with this
    // character's attributes.
    void WriteMathMLNumber(CMlXMLDocument& document, const CMlXMLElement& target, const std::string& number,
                           const MlMathMLOptions& options) const {
        WriteMathMLToken(document, target, number, options);
    }
    // The row tells a character which elements stand right before and after it (null at either end): a run of
    // upright letters that a letter beyond ASCII continues ("Gr" of "Größe") is part of that word, written as
    // letters and not as an operator name.
    void SetWordNeighbours(const CMlBase* before, const CMlBase* after);
    // A function name, or a word of letters kept as one upright run in the function style: written as one
    // operator name ("\sin", "\operatorname{Var}", "\mathop{\mathrm{Var}}\nolimits"), which takes a script
    // on itself ("\sin^{2}").
    bool IsLatexOperatorName() const;
    // An operator name that LaTeX writes as its own command setting its scripts under and over it in display
    // style ("\lim", "\max", "\Pr"): beside it, as the window draws them, they follow "\nolimits".
    bool IsLatexLimitsName() const;
    // Whether a name that begins with a capital has a lower-case letter right after it in its row, so that the
    // editor would read the two as one word.
    bool JoinsNextWord() const;
    // The row tells a character which element stands right after it (null at the end) as it writes its children,
    // so that JoinsNextWord need not look for the character among them.
    void SetNextInRow(const CMlBase* next);

private:
    // An empty "mtext" with the attributes of `look`, appended to `target`.
    static CMlXMLElement CreateMathMLText(const CMlBase& look, CMlXMLDocument& document, const CMlXMLElement& target,
                                          const MlMathMLOptions& options);
    // Upright or unstyled in the function style (style 1), as a function name is held.
    bool InFunctionStyle() const;
    // amsmath's name of each bar of a run of vertical bars that keeps an opening or closing class ("\\lvert");
    // null for any other run (asked of every character written: a run that opens with no bar is answered here).
    const char* LatexBarName(const MlLatexOptions& options) const {
        return WideText == 0 && !Text.empty() && Text.front() == '|' ? LatexBarNameOfBars(options) : nullptr;
    }
    const char* LatexBarNameOfBars(const MlLatexOptions& options) const;
    // TeX's class command that gives the run its own spacing class where its characters give another
    // ("\\mathrel" around a word pasted as a relation); "" when none is needed.
    std::string_view LatexClassCommand(const MlLatexOptions& options) const;
    static bool StartsWithSmallLetter(const CMlBase* element);
    int8_t beforeSmallLetter_ = -1;  // set by SetNextInRow; -1 until the row has told
    void WriteMathMLToken(CMlXMLDocument& document, const CMlXMLElement& target, const std::string& text,
                          const MlMathMLOptions& options) const;
    void SetTokenSizeAndColor(const CMlXMLElement& node, bool sizeDiffers, bool colorDiffers) const {
        SetTokenSizeAndColor(*this, node, sizeDiffers, colorDiffers);
    }
    static void SetTokenSizeAndColor(const CMlBase& look, const CMlXMLElement& node, bool sizeDiffers,
                                     bool colorDiffers);
    void AppendTokenText(CMlXMLDocument& document, const CMlXMLElement& node, const std::string& text) const;

public:
    // The two small members first: they fit the last bytes of the base element, and the character its block.
    uint8_t WideText = 0;
    int8_t SpacingClass = -1;   // the editor's spacing class the character keeps (CMlBase::WithQxfSpacingClass)
    bool InLongerWord = false;  // see SetWordNeighbours
    bool OwnItalic = false;     // italic is the run's own attribute (\mathit, Italic chosen), not a letter's default
    int32_t Padding = 0;
    std::string Text;

    // The spoken word of the function or punctuation row whose name is the whole text; "" when none.
    static std::string GetFunctionWord(std::string_view text);
    static std::string GetPunctuationWord(std::string_view text);
    // The name of the first row whose spoken word stands at `position` and ends there at a blank or the end
    // of the text; `position` then moves past the word. "" and `position` unchanged when none.
    static std::string MatchFunctionWord(std::string_view text, std::size_t& position);
    static std::string MatchPunctuationWord(std::string_view text, std::size_t& position);
};
