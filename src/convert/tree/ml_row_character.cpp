// The character element: a run of plain characters written as MathML tokens, QXF "\C" or "\W" text, LaTeX,
// AsciiMath, Wolfram Alpha input and spoken words.
//
// Letters, capitals and digits are the ASCII ones, tested without the process locale; bytes of the upper half
// of the code page are no letters, so speech passes a text that begins with one through unchanged.

#include <algorithm>
#include <iterator>
#include <span>
#include <string_view>

#include "convert/tree/ml_asciimath_names.h"
#include "convert/tree/ml_context.h"
#include "convert/tree/ml_format.h"
#include "convert/tree/ml_latex_plain.h"
#include "convert/tree/ml_preference.h"
#include "convert/tree/ml_row_text.h"
#include "convert/tree/ml_template.h"
#include "convert/tree/ml_vocab_symbols.h"
#include "convert/tree/ml_vocab_unicode.h"
#include "convert/tree/ml_vocab_words.h"
#include "foundation/function_names.h"
#include "foundation/helpers.h"
#include "platform/codepage.h"

namespace {

char LowerAscii(char c) { return MlIsAsciiUpper(c) ? static_cast<char>(c - 'A' + 'a') : c; }

bool ContainsAsciiLetter(const std::string& text) {
    for (const char c : text) {
        if (MlIsAsciiLetter(c)) {
            return true;
        }
    }
    return false;
}

// Four of the function names are no function command of LaTeX or of its usual packages: "\cosec" and "\cov"
// would stop any reader at an undefined control sequence, "\Im" is the blackletter symbol for the imaginary part,
// not the upright name, and "\mod" is amsmath's modulo form, which takes an argument and sets a quad before the
// name (the row writes it where its spaces stand around the name; LaTeX's "\bmod" is a binary sign's).
bool IsLatexFunctionCommand(const std::string& name) {
    return name != "cosec" && name != "cov" && name != "Im" && name != "mod";
}

// The function commands LaTeX defines to set their scripts under and over them in display style.
bool IsLatexLimitsCommand(const std::string& name) {
    const std::span<const function_names::name_row> rows = function_names::Rows();
    return std::any_of(rows.begin(), rows.end(), [&](const function_names::name_row& row) {
        return row.limits_below && row.in_other_notations && row.name == name;
    });
}

std::string PadWithBlanks(const std::string& text) {
    return ContainsAsciiLetter(text) ? " " + text + " " : text;
}

// Appends the text as PadWithBlanks gives it.
void AppendPaddedWithBlanks(std::string& out, const std::string& text) {
    const bool padded = ContainsAsciiLetter(text);
    if (padded) {
        out += ' ';
    }
    out += text;
    if (padded) {
        out += ' ';
    }
}

}  // namespace

CMlCharacter::CMlCharacter(std::string text, uint8_t wideText, int32_t padding)
    : WideText(wideText), Padding(padding), Text(std::move(text)) {
    Kind = MlKindCharacter;
    // The text is not changed after this; a short one lies in the element itself.
    if (OwnsBlock(Text)) {
        AdoptIntoStorage();
    }
}

bool CMlCharacter::IsOperatorChar(char c) {
    return c == '*' || c == '+' || c == '-' || c == '/' || c == '<' || c == '>';
}

bool CMlCharacter::IsStyled() const {
    return Style->Set != 0 && Style->StyleIndex != -1 && (Style->StyleIndex & 32) != 0;
}

// ---------------------------------------------------------------------------------------------------------------
// MathML

bool CMlCharacter::GenerateMathML(CMlXMLDocument& document, const CMlXMLElement& parent, uint8_t contentMarkup,
                                  uint8_t /*groupInRow*/, const MlMathMLOptions& options) {
    CMlXMLElement target = parent;
    bool content = contentMarkup == 1;
    if (Padding >= 4 && Padding <= 6) {
        CMlXMLElement root = CreateMathMLRoot(contentMarkup, document, parent);
        CMlXMLElement padded = document.CreateElement("mpadded");
        root.AppendChild(padded);
        if (Padding == 4) {
            padded.SetAttribute("lspace", ".5 width");
            padded.SetAttribute("width", "2 width");
        } else if (Padding == 5) {
            padded.SetAttribute("width", "2 width");
        } else {
            padded.SetAttribute("lspace", "1 width");
        }
        target = padded;
        content = false;
    }

    if (IsStyled()) {
        const int32_t index = Style->StyleIndex;
        for (const char byte : Text) {
            std::string entity = "?";
            if (index == 33) {
                entity = MlGetDoubleStruckEntityName(byte, options.Entity);
            } else if (index == 34) {
                entity = MlGetScriptEntityName(byte, options.Entity);
            } else if (index == 35) {
                entity = MlGetFrakturEntityName(byte, options.Entity);
            } else if (index == 36 || index == 37) {
                // Sans-serif and typewriter have no entities; the letter is written upright.
                EditStyle().StyleFlags = 1;
            }
            const bool noEntity = entity == "?";
            // The letters of an alphabet are identifiers, with or without a character of their own.
            CMlXMLElement token = document.CreateElement(content ? "ci" : MlIsAsciiDigit(byte) ? "mn" : "mi");
            target.AppendChild(token);

            bool colorDiffers = false, sizeDiffers = false, styleDiffers = false;
            DiffInheritedStyle(colorDiffers, sizeDiffers, styleDiffers, false, true);
            CMlXMLElement node = token;
            if (content && (colorDiffers || sizeDiffers)) {
                node = document.CreateElement("mi");
                token.AppendChild(node);
            }
            if (noEntity && !content) {
                // A letter the alphabet has no character for asks MathML for the alphabet.
                static const char* const kAlphabets[] = {"double-struck", "script", "fraktur", "sans-serif",
                                                         "monospace"};
                if (index >= 33 && index <= 37) {
                    node.SetAttribute("mathvariant", kAlphabets[index - 33]);
                }
            } else if (content && (noEntity || styleDiffers) && Style->StyleFlags != 0) {
                const std::string variant = GetStyleString();
                if (!variant.empty() && options.MinimizeAttr == 0) {
                    node.SetAttribute("mathvariant", variant);
                }
            }
            SetTokenSizeAndColor(node, sizeDiffers, colorDiffers);
            if (!noEntity) {
                AppendTextNode(entity, document, node);
            } else {
                AppendCharacters(std::string_view(&byte, 1), document, node);
            }
        }
        return true;
    }

    if (!content) {
        if (IsTextStyle()) {
            WriteMathMLText(document, target, Text, options);
            return true;
        }
        // A run of letters that names no function is a product of one-letter identifiers ("dx"); numbers and
        // function names stay whole.
        const bool functionStyle =
            InFunctionStyle() && std::all_of(Text.begin(), Text.end(), [](char c) { return MlIsAsciiLetter(c); });
        const bool whole = Text.size() < 2 || WideText == 1 || MlIsAsciiDigit(Text[0]) || MlIsFunctionName(Text) ||
                           functionStyle;
        if (whole) {
            WriteMathMLToken(document, target, Text, options);
            return true;
        }
        // The tokens stand for one element: alone in its parent (a script, a limit) they are one row.
        const auto* parentRow = dynamic_cast<const CMlTemplate*>(GetParent());
        CMlXMLElement row = target;
        if (parentRow == nullptr || parentRow->GetChildCount() == 1) {
            row = document.CreateElement("mrow");
            target.AppendChild(row);
        }
        for (const char byte : Text) {
            WriteMathMLToken(document, row, std::string(1, byte), options);
        }
        return true;
    }

    const char first = Text.empty() ? '\0' : Text[0];
    const bool digit = MlIsAsciiDigit(first);
    CMlXMLElement token = document.CreateElement(digit ? "cn" : "ci");
    target.AppendChild(token);

    bool colorDiffers = false, sizeDiffers = false, styleDiffers = false;
    DiffInheritedStyle(colorDiffers, sizeDiffers, styleDiffers, false, true);
    CMlXMLElement node = token;
    if (colorDiffers || sizeDiffers || styleDiffers) {
        node = document.CreateElement(digit ? "mn" : "mi");
        token.AppendChild(node);
    }
    if (styleDiffers && Style->StyleFlags != 0) {
        const std::string variant = GetStyleString();
        if (!variant.empty() && options.MinimizeAttr == 0) {
            node.SetAttribute("mathvariant", variant);
        }
    }
    SetTokenSizeAndColor(node, sizeDiffers, colorDiffers);
    AppendTokenText(document, node, Text);
    return true;
}

bool CMlCharacter::IsFunctionNameLook() const {
    if (WideText != 0 || Padding != 0 || !MlIsFunctionName(Text)) {
        return false;
    }
    if (Style->Set == 0) {
        return true;
    }
    const int32_t flags = Style->StyleFlags;
    const int32_t index = Style->StyleIndex;
    return (flags == -1 || flags == 0 || flags == 1) && index != kMlTextStyleId && (index == -1 || (index & 32) == 0);
}

bool CMlCharacter::IsPlainFunctionName() const {
    if (!IsFunctionNameLook()) {
        return false;
    }
    if (Style->Set == 0) {
        return true;
    }
    constexpr int32_t kFunctionStyleId = 1;
    const CMlAttribute& s = *Style;
    if (s.NudgeX != 0 || s.NudgeY != 0 || s.ColorId != 0 || s.Size != -1.0 ||
        (s.StyleIndex != -1 && s.StyleIndex != kFunctionStyleId)) {
        return false;
    }
    if (s.FontIndex == -1) {
        return true;
    }
    // The font the readers name for upright words: the one of the function style is no font of its own.
    const CMlPreference& preference = MlCurrentPreference();
    CMlPreference::StyleRecord function;
    if (!preference.GetStyle(kFunctionStyleId, function)) {
        return false;
    }
    for (const CMlPreference::FontRecord& font : preference.Fonts) {
        if (font.Id == s.FontIndex) {
            return font.Name == function.FontName;
        }
    }
    return false;
}

bool CMlCharacter::IsPlainDigits() const {
    if (WideText != 0 || Text.empty() || (Padding >= 4 && Padding <= 6) || IsStyled() || IsTextStyle()) {
        return false;
    }
    return std::all_of(Text.begin(), Text.end(), [](char c) { return MlIsAsciiDigit(c); });
}

bool CMlCharacter::IsTextStyle() const {
    if (Style->Set == 0 || WideText != 0 || (Padding >= 4 && Padding <= 6)) {
        return false;
    }
    if (Style->StyleIndex == kMlTextStyleId) {
        return true;
    }
    // Upright words in a font of their own and no style (what the readers make of "\text" and "\mathrm") are
    // text too; numbers and function names in such a font stay what they are.
    return Style->StyleIndex == -1 && Style->FontIndex >= 0 && (Style->StyleFlags == 0 || Style->StyleFlags == 1) &&
           ContainsAsciiLetter(Text) && !MlIsFunctionName(Text);
}

void CMlCharacter::SetTokenSizeAndColor(const CMlBase& look, const CMlXMLElement& node, bool sizeDiffers,
                                        bool colorDiffers) {
    if (sizeDiffers && look.Style->Size > 0.0 && look.Style->Unit != "%") {
        node.SetAttribute("mathsize", look.GetSizeString());
    }
    if (colorDiffers && look.Style->Color != 0) {
        node.SetAttribute("mathcolor", look.GetColorString());
    }
}

void CMlCharacter::AppendTokenText(CMlXMLDocument& document, const CMlXMLElement& node,
                                   const std::string& text) const {
    if (WideText == 1) {
        // Double-byte text goes to the document as the characters of the configured double-byte code page.
        AppendCharacters(MlDoubleByteToUtf16(text), document, node);
    } else {
        AppendCharacters(text, document, node);
    }
}

void CMlCharacter::WriteMathMLToken(CMlXMLDocument& document, const CMlXMLElement& target, const std::string& text,
                                    const MlMathMLOptions& options) const {
    // A number that begins with its point (".25", the part of a number after an alignment point) is a number.
    const bool pointFirst = text.size() > 1 && text[0] == '.' && MlIsAsciiDigit(text[1]);
    const auto first = static_cast<unsigned char>(text.empty() ? 0 : pointFirst ? text[1] : text[0]);
    // Double-byte characters of the text style are text ("ж" of an "mtext"); others are identifiers.
    const bool wideText = WideText == 1 && Style->Set != 0 && Style->StyleIndex == kMlTextStyleId;
    const char* kind = wideText         ? "mtext"
                       : WideText == 1  ? "mi"
                       : first == ' '   ? "mtext"
                                        : MlTokenOfCode(Cp1252ToUnicode(first));
    const std::string_view kindName(kind);
    CMlXMLElement token = document.CreateElement(kind);
    target.AppendChild(token);
    bool colorDiffers = false, sizeDiffers = false, styleDiffers = false;
    DiffInheritedStyle(colorDiffers, sizeDiffers, styleDiffers, false, true);
    const bool oneLetter = kindName == "mi" && text.size() == 1;
    const std::string variant = kindName == "mtext" ? std::string()
                                                    : GetTokenVariant(styleDiffers, oneLetter, options.MinimizeAttr != 0);
    if (!variant.empty()) {
        token.SetAttribute("mathvariant", variant);
    }
    SetTokenSizeAndColor(token, sizeDiffers, colorDiffers);
    if (kindName == "mo") {
        // A sign of a class of its own (TeX's 1{,}5, \mathrel{-}) asks for the spaces of that class.
        if (const MlOperatorSpaces spaces = MlOperatorSpacesOfClass(*this, SpacingClass); spaces.Left != nullptr) {
            token.SetAttribute("lspace", spaces.Left);
            token.SetAttribute("rspace", spaces.Right);
        }
    }
    if (kindName == "mtext" && !wideText) {
        // A blank of its own would be trimmed away as white space; a no-break space keeps its width.
        AppendTextNode("#xA0", document, token);
    } else {
        AppendTokenText(document, token, text);
    }
}

CMlXMLElement CMlCharacter::CreateMathMLText(const CMlBase& look, CMlXMLDocument& document,
                                             const CMlXMLElement& target, const MlMathMLOptions& options) {
    CMlXMLElement token = document.CreateElement("mtext");
    target.AppendChild(token);
    bool colorDiffers = false, sizeDiffers = false, styleDiffers = false;
    look.DiffInheritedStyle(colorDiffers, sizeDiffers, styleDiffers, false, true);
    const std::string variant = look.GetTokenVariant(styleDiffers, false, options.MinimizeAttr != 0);
    if (!variant.empty()) {
        token.SetAttribute("mathvariant", variant);
    }
    SetTokenSizeAndColor(look, token, sizeDiffers, colorDiffers);
    return token;
}

void CMlCharacter::WriteMathMLText(CMlXMLDocument& document, const CMlXMLElement& target, const std::string& text,
                                   const MlMathMLOptions& options) const {
    // White space at either end of a token is trimmed away; no-break spaces keep the text's blanks.
    AppendCharacters(text, document, CreateMathMLText(*this, document, target, options), true);
}

void CMlCharacter::WriteMathMLText(const CMlBase& look, CMlXMLDocument& document, const CMlXMLElement& target,
                                   std::u16string_view text, const MlMathMLOptions& options) {
    AppendCharacters(text, document, CreateMathMLText(look, document, target, options), true);
}

// ---------------------------------------------------------------------------------------------------------------
// QXF, LaTeX, AsciiMath, Wolfram Alpha

std::string CMlCharacter::GenerateQxf(const MlConvertOptions& options) {
    // A function name the editor would recognise is written as typed: the editor then styles and spaces it as it
    // does a name typed in the window.
    static const CMlAttribute kNoStyle{};
    // A name the editor would not find by itself ("Pr" before "z") is written in the function style, upright,
    // which the editor keeps: it then draws the name apart from the letters after it.
    static const CMlAttribute kFunctionStyle = [] {
        CMlAttribute style;
        style.Set = 1;
        style.StyleIndex = 1;
        style.StyleFlags = 1;
        return style;
    }();
    std::string attributes;
    if (!IsPlainFunctionName()) {
        attributes = GenerateQxfAttribute(options, 0, true);
    } else {
        attributes = GenerateQxfAttributeOf(options, JoinsNextWord() ? kFunctionStyle : kNoStyle, 0, true);
    }
    attributes = WithQxfSpacingClass(std::move(attributes), SpacingClass);
    if (WideText == 1) {
        // A trail byte may be a bracket, comma or backslash: escaped like any other character text.
        return "\\W" + attributes + "(" + MlEscapeQxfText(Text) + ")";
    }
    return "\\C" + attributes + "(" + MlEscapeQxfText(Text) + ")";
}

bool CMlCharacter::InFunctionStyle() const {
    return Style->Set != 0 && Style->StyleIndex == 1 && Style->StyleFlags <= 1;
}

bool CMlCharacter::StartsWithSmallLetter(const CMlBase* element) {
    const auto* next = element != nullptr && element->Kind == MlKindCharacter
                           ? dynamic_cast<const CMlCharacter*>(element)
                           : nullptr;
    return next != nullptr && next->WideText == 0 && !next->Text.empty() && next->Text[0] >= 'a' && next->Text[0] <= 'z';
}

void CMlCharacter::SetNextInRow(const CMlBase* next) {
    beforeSmallLetter_ = !Text.empty() && MlIsAsciiUpper(Text[0]) && StartsWithSmallLetter(next) ? 1 : 0;
}

bool CMlCharacter::JoinsNextWord() const {
    // The editor takes a name that begins with a capital for a function only where no lower-case letter goes on
    // after it ("Re" in "Rex"); the name then keeps its style of its own.
    if (Text.empty() || !MlIsAsciiUpper(Text[0])) {
        return false;
    }
    if (beforeSmallLetter_ != -1) {
        return beforeSmallLetter_ == 1;
    }
    const auto* row = dynamic_cast<const CMlTemplate*>(GetParent());
    if (row == nullptr) {
        return false;
    }
    const int32_t count = row->GetChildCount();
    int32_t self = 0;
    while (self < count && row->GetChild(static_cast<uint32_t>(self)) != this) {
        ++self;
    }
    return self + 1 < count && StartsWithSmallLetter(row->GetChild(static_cast<uint32_t>(self + 1)));
}

bool CMlCharacter::IsItalicWord() const {
    return OwnItalic && WideText == 0 && Padding == 0 && Text.size() >= 2 &&
           std::all_of(Text.begin(), Text.end(), [](char c) { return MlIsAsciiLetter(c); });
}

bool CMlCharacter::IsLatexOperatorName() const {
    // A function name, and any word of letters kept as one upright run in the function style (what the readers
    // make of "\sin" and "\operatorname{sgn}"): one operator name, never letters set one by one.
    // The function style (index 1) is a name's own style too.
    const bool functionStyle = InFunctionStyle();
    const bool functionName = Style->Set != 0 && (Style->StyleFlags == 0 || functionStyle) && MlIsFunctionName(Text);
    const bool operatorWord = Style->Set != 0 && WideText == 0 && (Style->StyleIndex == -1 || functionStyle) &&
                              (Style->StyleFlags == 0 || Style->StyleFlags == 1) && Text.size() >= 2 &&
                              std::all_of(Text.begin(), Text.end(), [](char c) { return MlIsAsciiLetter(c); });
    return functionName || (operatorWord && !InLongerWord);
}

bool CMlCharacter::IsLatexLimitsName() const {
    return IsLatexOperatorName() && MlIsFunctionName(Text) && IsLatexFunctionCommand(Text) &&
           IsLatexLimitsCommand(Text);
}

namespace {

// Whether the code is a quotation mark or an apostrophe a word of text stands between (what TeX's quote
// ligatures print: a word beside it is text, never an operator's name).
bool IsTextQuote(uint32_t code) {
    return code == 0x2018 || code == 0x2019 || code == 0x201C || code == 0x201D;
}

// Whether the element begins (or ends) with a letter beyond ASCII or a quotation mark: a letter or mark of code page
// 1252 above 0x7F in a character element, or a Unicode element holding one.
bool EdgeIsLetterBeyondAscii(const CMlBase* element, bool atStart) {
    if (element == nullptr) {
        return false;
    }
    if (element->Kind == MlKindCharacter) {
        const auto* character = static_cast<const CMlCharacter*>(element);
        if (character->WideText != 0 || character->Text.empty()) {
            return false;
        }
        const auto byte = static_cast<unsigned char>(atStart ? character->Text.front() : character->Text.back());
        return byte >= 0x80 && (MlIsScriptLetter(Cp1252ToUnicode(byte)) || IsTextQuote(Cp1252ToUnicode(byte)));
    }
    if (element->Kind != MlKindOther) {
        return false;
    }
    const auto* unicode = dynamic_cast<const CMlUnicode*>(element);
    return unicode != nullptr && (MlIsScriptLetter(unicode->Code) || IsTextQuote(unicode->Code));
}

}  // namespace

void CMlCharacter::SetWordNeighbours(const CMlBase* before, const CMlBase* after) {
    InLongerWord = Text.size() >= 2 && WideText == 0 &&
                   (EdgeIsLetterBeyondAscii(before, false) || EdgeIsLetterBeyondAscii(after, true));
}

namespace {

// Whether LaTeX takes the byte as it stands in maths: printable ASCII that is none of its special characters
// (MlLatexUtf8Text leaves a run of them as it is); a blank it passes over.
bool IsPlainLatexByte(char c) {
    if (c <= 0x20 || c > 0x7E) {
        return false;
    }
    switch (c) {
    case '$': case '%': case '_': case '}': case '&': case '#': case '{': case '\\': case '^': case '~':
        return false;
    default:
        return true;
    }
}

}  // namespace

const char* CMlCharacter::LatexBarNameOfBars(const MlLatexOptions& options) const {
    if (Text.find_first_not_of('|') != std::string::npos) {
        return nullptr;
    }
    return MlLatexBarOfClass('|', SpacingClass, options);
}

std::string_view CMlCharacter::LatexClassCommand(const MlLatexOptions& options) const {
    if (SpacingClass < 0 || LatexBarName(options) != nullptr || MlSpacedAsClass(*this, SpacingClass)) {
        return {};
    }
    return MlTexClassCommand(SpacingClass);
}

void CMlCharacter::AppendLatex(std::string& out, const MlLatexOptions& options) {
    const bool plainText = WideText == 0 && !Text.empty() && std::all_of(Text.begin(), Text.end(), IsPlainLatexByte) &&
                           LatexBarName(options) == nullptr && LatexClassCommand(options).empty();
    bool asItStands = plainText && !IsLatexOperatorName() && !IsItalicWord() &&
                      !(Style->Set != 0 && Style->StyleIndex == kMlTextStyleId);
    if (asItStands) {
        // GenerateLatexAttribute adds nothing: no colour it writes, no style, size or nudge of its own.
        asItStands = LatexAttributeAddsNothing(options);
    }
    if (asItStands) {
        MlAppendLatex(out, Text);
        return;
    }
    MlAppendLatex(out, GenerateLatex(options));
}

std::string CMlCharacter::GenerateLatex(const MlLatexOptions& options) {
    if (const std::string_view command = LatexClassCommand(options); !command.empty()) {
        return MlLatexInClassCommand(command, SpacingClass, [&] { return GenerateLatex(options); });
    }
    if (const char* bar = LatexBarName(options)) {
        std::string bars;
        for (size_t k = 0; k < Text.size(); ++k) {
            bars += bar;
        }
        return GenerateLatexAttribute(bars, options);
    }
    if (IsLatexOperatorName()) {
        // A name keeps its colour (a phantom's white too), size and nudges; its style is the name's own.
        // AMS-LaTeX and MediaWiki know \operatorname; plain LaTeX builds the operator from its letters the way its
        // own \sin is built.
        const std::string name = MlIsFunctionName(Text) && IsLatexFunctionCommand(Text) ? "\\" + Text
                                 : MlLatexHasAms(options) ? "\\operatorname{" + Text + "}"
                                                          : "\\mathop{\\mathrm{" + Text + "}}\\nolimits";
        if (Style->Set == 0) {
            return name;
        }
        bool colorDiffers = false, sizeDiffers = false, styleDiffers = false;
        DiffInheritedStyle(colorDiffers, sizeDiffers, styleDiffers, true);
        return GenerateLatexSizeAndNudges(GenerateLatexColor(name, options), sizeDiffers, options);
    }
    // A run in the text style is text, its blanks kept (runs side by side join into one group).
    if (Style->Set != 0 && Style->StyleIndex == kMlTextStyleId && WideText == 0) {
        // Its colour (a phantom's white stays out of sight), size and nudges are the run's.
        std::string utf8;
        for (const char c : Text) {
            const uint32_t cp = Cp1252ToUnicode(static_cast<unsigned char>(c));
            AppendUtf8(utf8, cp != 0 ? cp : 0xFFFD);
        }
        return LatexTextInLook(*this, utf8, options);
    }
    if (IsItalicWord()) {
        return GenerateLatexAttribute("\\mathit{" + Text + "}", options);
    }
    // LaTeX reads UTF-8: characters of the code pages are converted, letters of other scripts set as text.
    // Bare, like the symbols beside it: a brace group would make TeX treat an operator character as an ordinary
    // atom and drop its spacing. The row's joining keeps a letter apart from a control word before it.
    return GenerateLatexAttribute(MlLatexUtf8Text(Text, WideText == 1, MlLatexWritesSignsAsText(options)), options);
}

std::string CMlCharacter::LatexTextInLook(const CMlBase& look, const std::string& utf8,
                                          const MlLatexOptions& options) {
    if (look.Style->Set == 0) {
        return LatexTextOfUtf8(utf8, options);
    }
    bool colorDiffers = false, sizeDiffers = false, styleDiffers = false;
    look.DiffInheritedStyle(colorDiffers, sizeDiffers, styleDiffers, true);
    const bool sizeInside = sizeDiffers && !MlLatexIsForWeb(options);
    const std::string text =
        LatexTextOfUtf8(utf8, options, sizeInside ? look.LatexSizeCommand() : std::string());
    return look.GenerateLatexSizeAndNudges(look.GenerateLatexColor(text, options), sizeDiffers && !sizeInside,
                                           options);
}

std::string CMlCharacter::LatexTextOfUtf8(const std::string& utf8, const MlLatexOptions& options,
                                          std::string_view sizeCommand) {
    std::string text = MlLatexWritesAmsText(options) ? "\\text{" : "\\mbox{";
    text.reserve(text.size() + utf8.size() + sizeCommand.size() + 4);
    std::string_view words = utf8;
    size_t blanksAfter = 0;
    if (!sizeCommand.empty()) {
        // The blanks the text opens and ends in (the word spaces beside it) stand outside the group of its size,
        // where TeX keeps them as the spaces between words.
        const size_t first = words.find_first_not_of(' ');
        const size_t leading = first == std::string_view::npos ? words.size() : first;
        text.append(leading, ' ');
        words.remove_prefix(leading);
        blanksAfter = words.size() - (words.find_last_not_of(' ') + 1);
        words.remove_suffix(blanksAfter);
        text.append(1, '{').append(sizeCommand).append(1, ' ');
    }
    // Quotation marks and dashes as TeX's text ligatures, which every text font sets (don't, ``quoted'', a--b); the
    // other signs as they stand. A kern keeps a sign apart from one it would form a ligature with (a--\kern0pt-b).
    // The web's renderers: the characters themselves (MathJax sets no ligatures in text, "---" is three hyphens).
    const bool forWeb = MlLatexIsForWeb(options);
    size_t plain = 0;  // where the signs not yet written begin
    for (size_t pos = 0; !forWeb && pos < words.size();) {
        const size_t at = pos;
        const uint32_t code = NextUtf8(words, pos);
        const char* ligature = code == 0x201C ? "``" : code == 0x201D ? "''" : code == 0x2018 ? "`"
                             : code == 0x2019 ? "'" : code == 0x2013 ? "--" : code == 0x2014 ? "---" : nullptr;
        if (ligature == nullptr) {
            continue;
        }
        MlAppendLatexTextMode(text, words.substr(plain, at - plain), forWeb);
        if (MlLatexTextLigatureJoins(text.back(), ligature[0])) {
            text += kMlLatexTextSignsApart;
        }
        text += ligature;
        plain = pos;
    }
    MlAppendLatexTextMode(text, words.substr(plain), forWeb);
    if (!sizeCommand.empty()) {
        text.append(1, '}').append(blanksAfter, ' ');
    }
    text += '}';
    return text;
}

namespace {

// A run of letters as AsciiMath reads it letter by letter: as it stands where no name lies within it, else one
// letter after another with blanks between them ("i n x", never the "in" of "inx").
std::string AsciiMathLetters(const std::string& letters) {
    if (MlAsciiMathReadsAsLetters(letters)) {
        return letters;
    }
    std::string text;
    for (const char c : letters) {
        if (!text.empty()) {
            text += ' ';
        }
        text += c;
    }
    return text;
}

// The text in AsciiMath's double quotes, which end at the next quote: a text holding one is AsciiMath's text
// command in parentheses (or brackets, or braces) that it does not hold. A text holding all four signs is written
// in pieces, each as long as one of the forms holds it, one after the other: AsciiMath reads them as one text.
std::string AsciiMathQuoted(const std::string& utf8) {
    static constexpr std::string_view kForms[][2] = {{"\"", "\""}, {"text(", ")"}, {"text[", "]"}, {"text{", "}"}};
    std::string out;
    for (size_t at = 0; at < utf8.size() || out.empty();) {
        size_t longest = 0;
        size_t chosen = 0;
        for (size_t f = 0; f < std::size(kForms); ++f) {
            const size_t end = std::min(utf8.find(kForms[f][1], at), utf8.size());
            if (end - at > longest || (at == utf8.size() && f == 0)) {
                longest = end - at;
                chosen = f;
            }
        }
        out += kForms[chosen][0];
        out.append(utf8, at, longest);
        out += kForms[chosen][1];
        at += longest;
        if (longest == 0) {
            break;  // the empty text
        }
    }
    return out;
}

}  // namespace

std::string CMlCharacter::AsciiMathText(const std::string& text) {
    std::string utf8;
    for (const char byte : text) {
        const uint32_t code = Cp1252ToUnicode(static_cast<unsigned char>(byte));
        utf8 += MlCodePointUtf8(code != 0 ? code : 0xFFFD);
    }
    return AsciiMathTextOfUtf8(utf8);
}

std::string CMlCharacter::AsciiMathTextOfUtf8(const std::string& utf8) {
    // Text is AsciiMath's quoted text, its blanks and signs kept.
    return " " + AsciiMathQuoted(utf8) + " ";
}

void CMlCharacter::AppendAsciiMath(std::string& out, const MlAsciiMathOptions& /*options*/) {
    if (WideText == 1) {
        // The characters of the double-byte code page; in the text style they are text, quoted as text is.
        const std::string utf8 = DoubleByteTextToUtf8(Text);
        if (Style->Set != 0 && Style->StyleIndex == kMlTextStyleId) {
            out += AsciiMathTextOfUtf8(utf8);
        } else {
            AppendPaddedWithBlanks(out, utf8);
        }
        return;
    }
    std::string result;
    if (IsTextStyle() && !(Style->StyleIndex == -1 && std::all_of(Text.begin(), Text.end(), MlIsAsciiLetter))) {
        out += AsciiMathText(Text);
        return;
    }
    if (IsStyled()) {
        // A letter of an alphabet: AsciiMath's font word before each letter or digit, a blank between them. A sign
        // has no face in AsciiMath: its own text (a prefix would take only its first character: "tt//" is a
        // typewriter "/" and a fraction sign).
        static const char* const kPrefixes[] = {"bbb", "cc", "fr", "sf", "tt"};
        const int32_t index = Style->StyleIndex;
        const char* prefix = index >= 33 && index <= 37 ? kPrefixes[index - 33] : "";
        for (const char byte : Text) {
            if (MlIsAsciiLetter(byte) || MlIsAsciiDigit(byte)) {
                if (!result.empty()) {
                    result += ' ';
                }
                result += prefix;
                result += byte;
                continue;
            }
            const uint32_t code = Cp1252ToUnicode(static_cast<unsigned char>(byte));
            const std::string text = MlAsciiMathCharacterText(code != 0 ? code : 0xFFFD);
            if (!result.empty()) {
                result += ' ';
            }
            MlAppendAsciiMath(result, text);
        }
    } else if (!Text.empty() && MlIsAsciiLetter(Text[0]) &&
               std::all_of(Text.begin(), Text.end(), [](char c) { return MlIsAsciiLetter(c); })) {
        switch (Style->StyleFlags) {
        case 4:
            result = AsciiMathLetters(Text);
            break;
        case 2:
            // Upright bold: AsciiMath's bold of the letters, which it sets upright. Not its bold of quoted text,
            // which MathJax reads as one text, not as the letters the window holds.
            result = "bb(" + AsciiMathLetters(Text) + ")";
            break;
        case 6:
            // AsciiMath has bold, not bold italic: the letters in bold, which AsciiMath sets upright.
            MlAsciiMathNearestForm("bold italic " + Text, "bold");
            result = "bb(" + AsciiMathLetters(Text) + ")";
            break;
        default:
            // A function name AsciiMath knows is written as it stands; any other word, and a name that would run
            // into the letter after it ("Pr z" reads P r z), is quoted as a word.
            result = (MlIsFunctionName(Text) || (InFunctionStyle() && function_names::FindOperatorWord(Text))) &&
                             MlIsAsciiMathFunctionWord(Text) && !JoinsNextWord()
                         ? Text
                         : AsciiMathQuoted(Text);
            break;
        }
    } else if (Style->Set != 0 && Style->StyleFlags == 2 && !Text.empty() && MlIsAsciiDigit(Text[0]) &&
               std::all_of(Text.begin(), Text.end(), [](char c) { return MlIsAsciiDigit(c) || c == '.'; })) {
        // A bold number: AsciiMath's bold of it.
        result = "bb(" + Text + ")";
    } else {
        // Digits and signs as they stand where AsciiMath reads them as themselves; letters of the code page and
        // signs AsciiMath writes otherwise by their AsciiMath text.
        bool afterSign = false;
        for (const char byte : Text) {
            const uint32_t code = Cp1252ToUnicode(static_cast<unsigned char>(byte));
            if (MlIsAsciiLetter(byte) || MlIsAsciiDigit(byte) || byte == '.') {
                // A number stays one number; a run of full stops stays stops, none three together, which
                // AsciiMath reads as the ellipsis.
                if (afterSign || byte == '.') {
                    MlAppendAsciiMath(result, std::string(1, byte));
                } else {
                    result += byte;
                }
                afterSign = false;
            } else {
                afterSign = true;
                std::string text = MlAsciiMathCharacterText(code != 0 ? code : 0xFFFD);
                if (text.size() > 1 && !result.empty()) {
                    result += ' ';
                }
                MlAppendAsciiMath(result, text);
            }
        }
    }
    AppendPaddedWithBlanks(out, result);
}

std::string CMlCharacter::GenerateAsciiMath(const MlAsciiMathOptions& options) {
    std::string text;
    AppendAsciiMath(text, options);
    return text;
}

std::string CMlCharacter::GenerateWolframAlpha(const MlAsciiMathOptions& /*options*/) {
    if (WideText == 1) {
        return PadWithBlanks(DoubleByteTextToUtf8(Text));
    }
    std::string result;
    if (IsStyled()) {
        const int32_t index = Style->StyleIndex;
        for (const char byte : Text) {
            if (index == 33 || index == 35) {
                const char* name = index == 33 ? "DoubleStruck" : "Gothic";
                result += "\\[";
                result += name;
                if (static_cast<unsigned char>(byte) <= 'Z') {
                    result += "Capital";
                    result += byte;
                } else {
                    // A small letter is named by its capital.
                    result += static_cast<char>(static_cast<unsigned char>(byte) - 32);
                }
                result += ']';
            } else {
                result += byte;
            }
        }
    } else {
        result = Text;
    }
    return PadWithBlanks(result);
}

// ---------------------------------------------------------------------------------------------------------------
// Speech

std::string CMlCharacter::GenerateMathSpeechWithKind(const MlMathSpeechOptions& options, int32_t& kind) {
    kind = 0;
    if (WideText == 1) {
        return DoubleByteTextToUtf8(Text);
    }
    const std::string sep = GetSpeechSeparator(options);
    const auto word = [&options](const std::string& words) { return JoinSpeechWords(words, options, 0); };
    const bool readByWord = options.ReadByWord == 1;

    if (IsStyled()) {
        std::string result;
        for (const char byte : Text) {
            std::string piece;
            const int32_t alphabet = Style->StyleIndex;
            if (const uint32_t letter = alphabet == 35 ? 0 : MlGetAlphabetCapitalCode(byte, alphabet); letter != 0) {
                piece = MlCodePointUtf8(letter);  // a double-struck or script capital, which has no word, as itself
            } else if (MlIsAsciiUpper(byte) && !readByWord) {
                piece = word("capital" + sep + LowerAscii(byte));
            } else {
                piece = std::string(1, byte);
            }
            if (Style->StyleIndex == 35) {
                piece = word("german" + sep) + piece;
            }
            if (!result.empty()) {
                result += ' ';
            }
            result += piece;
        }
        return result;
    }

    if (Text != ".") {
        const std::string function = GetFunctionWord(Text);
        if (!function.empty()) {
            return word(function);
        }
    }
    if (Text.empty()) {
        return std::string();
    }
    const auto firstByte = static_cast<unsigned char>(Text[0]);
    if (firstByte < 33 || firstByte > 126) {
        return Text;
    }

    const char first = Text[0];
    kind = MlIsAsciiLetter(first) ? 2 : (MlIsAsciiDigit(first) || first == '.') ? 1 : 0;
    std::string result;
    for (const char byte : Text) {
        std::string piece;
        if (MlIsAsciiUpper(byte) && !readByWord) {
            piece = word("capital" + sep + LowerAscii(byte));
            kind = 0;
        } else {
            piece = std::string(1, byte);
            if (byte != '.') {
                const std::string punctuation = GetPunctuationWord(piece);
                if (!punctuation.empty()) {
                    piece = word(punctuation);
                    kind = 0;
                }
            }
        }
        if (kind == 2 && !MlIsAsciiLetter(byte)) {
            kind = 0;
        } else if (kind == 1 && !MlIsAsciiDigit(byte) && byte != '.') {
            kind = 0;
        }
        if (Style->Set != 0) {
            if (Style->StyleFlags == 4 && !MlIsAsciiLetter(byte)) {
                piece = word("italic" + sep) + piece;
                kind = 0;
            } else if (Style->StyleFlags == 2) {
                piece = word("bold" + sep) + piece;
                kind = 0;
            } else if (Style->StyleFlags == 6) {
                piece = word("italic bold" + sep) + piece;
                kind = 0;
            }
        }
        if (!result.empty()) {
            result += ' ';
        }
        result += piece;
    }
    if ((readByWord && kind == 2) || (options.ReadByWholeNumber == 1 && kind == 1)) {
        std::string joined;
        joined.reserve(result.size());
        for (const char c : result) {
            if (c != ' ') {
                joined += c;
            }
        }
        result = joined;
    }
    return result;
}
