// The LaTeX readers that change spacing, position or style: fixed spaces, "\hspace", kerns and shifts, font and
// colour commands, text and verbatim material, and the style and size commands at the start of a group.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string_view>
#include <utility>

#include "convert/import/latex/ml_latex.h"
#include "convert/import/latex/ml_latex_build.h"
#include "convert/import/latex/ml_latex_text.h"
#include "convert/tree/ml_latex_plain.h"
#include "convert/tree/ml_row_space.h"
#include "convert/tree/ml_vocab_symbols.h"
#include "convert/tree/ml_vocab_unicode.h"
#include "foundation/c_locale.h"
#include "foundation/helpers.h"
#include "foundation/text_words.h"
#include "platform/codepage.h"

namespace {

constexpr const char* kReadMSpace = "CMlLatex::ReadMSpace";

// Plain text whose whole argument, its braces and the blanks at its ends aside, keeps the reading it has outside
// text: one function name the window knows ("Im", "Re", "sin") stays the upright name, and one sign beyond the
// code pages that TeX sets only in text ("\\mbox{\xEF\xBE\x9F}", as the LaTeX copies write it) stays that sign.
bool KeepsItsOwnReading(std::string_view text) {
    text = text_words::Whole(text);
    if (MlIsKnownFunctionName(text)) {
        return true;
    }
    size_t length = 0;
    const uint32_t code = text.empty() ? 0 : MlLatexDecode(text, 0, length);
    const uint32_t byte = code < 0x80 ? 0 : UnicodeToCp1252(code);
    return length == text.size() && code >= 0x80 && (!MlIsScriptLetter(code) || code >= 0x3000) &&
           (byte > 0xFF || Cp1252ToUnicode(byte) != code);
}

// Kerns and shifts exist from these versions on.
bool HasNudges(int32_t platform, int32_t version) {
    return platform == 0 ? version >= 370 : platform == 1 ? version >= 570 : true;
}

// The alphabet styles exist from these versions on: double-struck, calligraphic, Fraktur, sans-serif and
// typewriter, numbered from kDoubleStruckStyle in that order.
bool HasAlphabets(int32_t platform, int32_t version) {
    return platform == 0 ? version >= 372 : platform == 1 ? version >= 585 : false;
}
constexpr int32_t kDoubleStruckStyle = 33;
constexpr int32_t kCalligraphicStyle = 34;

// Style flags as a number to change: unset counts as none.
int32_t Flags(const CMlAttribute& style) { return style.StyleFlags == -1 ? 0 : style.StyleFlags; }

// A decimal number at the start of the text, blanks and a sign allowed before it; 0 when none stands there. A
// number too large for a double comes back infinite.
double ReadNumber(std::string_view text) {
    size_t pos = 0;
    MlSkipBlanks(text, pos);
    bool negative = false;
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) {
        negative = text[pos] == '-';
        ++pos;
    }
    double value = 0.0;
    const char* first = text.data() + pos;
    const auto result = std::from_chars(first, text.data() + text.size(), value, std::chars_format::fixed);
    if (result.ec == std::errc::result_out_of_range) {
        // Too small underflows to 0; too large is infinite: a digit other than 0 before the point.
        size_t at = pos;
        while (at < text.size() && text[at] == '0') {
            ++at;
        }
        value = at < text.size() && MlIsAsciiDigitByte(text[at]) ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (result.ec != std::errc()) {
        value = 0.0;
    }
    return negative ? -value : value;
}

struct ColorName {
    std::string_view Name;
    uint32_t Rgb;
};

constexpr ColorName kColorNames[] = {
    {"aqua", 0x00FFFF},  {"black", 0x000000}, {"blue", 0x0000FF},   {"fuchsia", 0xFF00FF},
    {"gray", 0x808080},  {"green", 0x008000}, {"lime", 0x00FF00},   {"maroon", 0x800000},
    {"navy", 0x000080},  {"olive", 0x808000}, {"purple", 0x800080}, {"red", 0xFF0000},
    {"silver", 0xC0C0C0}, {"teal", 0x008080}, {"white", 0xFFFFFF},  {"yellow", 0xFFFF00},
    {"cyan", 0x00FFFF},  {"magenta", 0xFF00FF},
};

// The colour of a web colour "#rrggbb" or "#rgb" (lower case); false for any other text.
bool HexColor(std::string_view text, uint32_t& rgb) {
    if (text.size() != 7 && text.size() != 4) {
        return false;
    }
    if (text[0] != '#') {
        return false;
    }
    uint32_t value = 0;
    for (const char c : text.substr(1)) {
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0) {
            return false;
        }
        value = value << 4 | static_cast<uint32_t>(digit);
    }
    if (text.size() == 4) {
        // Each digit stands for a channel of twice it ("#f80" is "#ff8800").
        value = (value >> 8 & 0xF) * 0x110000 | (value >> 4 & 0xF) * 0x1100 | (value & 0xF) * 0x11;
    }
    rgb = value;
    return true;
}

// Group-start commands after the size commands, in the order they are tried; matched by their characters alone.
enum class StyleAction {
    Display, Text, Script, ScriptScript, BoldMath, Bold, Italic, Roman, Ignored, Calligraphic, DoubleStruck
};
struct StyleCommand {
    std::string_view Name;
    StyleAction Action;
};
constexpr StyleCommand kStyleCommands[] = {
    {"\\displaystyle", StyleAction::Display},
    {"\\textstyle", StyleAction::Text},
    {"\\scriptstyle", StyleAction::Script},
    {"\\scriptscriptstyle", StyleAction::ScriptScript},
    {"\\boldmath", StyleAction::BoldMath},
    {"\\bf", StyleAction::Bold},
    {"\\it", StyleAction::Italic},
    {"\\rm", StyleAction::Roman},
    {"\\sf", StyleAction::Ignored},
    {"\\tt", StyleAction::Ignored},
    {"\\sl", StyleAction::Ignored},
    {"\\em", StyleAction::Ignored},
    // The old spellings of the alphabets, which switch to the end of the group as "\\bf" does.
    {"\\cal", StyleAction::Calligraphic},
    {"\\Bbb", StyleAction::DoubleStruck},
};

void ScaleSize(CMlAttribute& style, double factor, uint16_t ask) {
    if (style.Size > 0.0) {
        style.Size *= factor;
        style.SizeAsked = ask;
    }
}

}  // namespace

bool MlLatexAppendSpace(const char* location, CMlTemplate* parent, int32_t kind) {
    auto* space = new (std::nothrow) CMlSpace(kind);
    if (space == nullptr) {
        MlReportError(MlErrMemory, location);
        return false;
    }
    parent->AddChild(space);
    return true;
}

int32_t CMlLatex::GetLength(std::string_view number, std::string_view unit) {
    const double length = ReadNumber(number) * MlGetLatexUnitFactor(std::string(unit));
    if (std::isnan(length)) {
        return 0;
    }
    constexpr double kMost = std::numeric_limits<int32_t>::max();
    constexpr double kLeast = std::numeric_limits<int32_t>::min();
    return length >= kMost ? std::numeric_limits<int32_t>::max()
           : length <= kLeast ? std::numeric_limits<int32_t>::min()
                              : static_cast<int32_t>(length);
}

uint32_t CMlLatex::GetRgbColor(std::string_view rgb) {
    uint32_t components[3] = {0, 0, 0};
    const size_t first = rgb.find(',');
    const size_t second = first == std::string_view::npos ? first : rgb.find(',', first + 1);
    const std::string_view texts[3] = {
        rgb.substr(0, first),
        first == std::string_view::npos ? std::string_view() : rgb.substr(first + 1, second - first - 1),
        second == std::string_view::npos ? std::string_view() : rgb.substr(second + 1),
    };
    for (size_t i = 0; i < 3; ++i) {
        double value = ReadNumber(texts[i]);
        value = std::isnan(value) ? 0.0 : value < 0.0 ? 0.0 : value > 1.0 ? 1.0 : value;
        components[i] = static_cast<uint32_t>(value * 255.0);
    }
    return components[0] << 16 | components[1] << 8 | components[2];
}

bool CMlLatex::ReadMSpace(Call& call) {
    if (call.Token.name == "\\negthinspace") {
        return ReadNegativeThinSpace(call);
    }
    // TeX's tie in maths is the no-break space, the character LaTeX reads as the tie: it reads as that character
    // does, which the LaTeX copies write back as the tie.
    if (call.Token.name == "~" && call.TextMode != 1) {
        return ReadCodePoint(0xA0, call.Style, call.Parent);
    }
    const int32_t kind = CMlSpace::FindLatexSpace(call.Token.name, Options.Platform, Options.TargetVersion);
    if (kind == -1) {
        return ReadIgnored(call);
    }
    return MlLatexAppendSpace(kReadMSpace, call.Parent, kind);
}

bool CMlLatex::ReadMuSpace(Call& call) {
    const std::string& argument = MlLatexArgument(call.Token, 0);
    size_t pos = 0;
    const std::string inner = argument.size() >= 2 && argument.front() == '{' ? argument.substr(1, argument.size() - 2)
                                                                             : argument;
    // A length in mu: its digits, then "mu".
    while (pos < inner.size() && (MlIsAsciiDigitByte(inner[pos]) || inner[pos] == '.' || inner[pos] == '-' ||
                                  inner[pos] == '+' || inner[pos] == ' ')) {
        ++pos;
    }
    const std::string number = inner.substr(0, pos);
    const double mu = ParseDoubleCLocale(number.c_str());
    char em[32];
    FormatFixedCLocale(em, sizeof em, mu / 18.0, 4);
    const int32_t kind = mu > 0 ? CMlSpace::FindSpaceByWidth(em, "em", Options.Platform, Options.TargetVersion) : -1;
    if (kind == -1) {
        return ReadIgnored(call);
    }
    return MlLatexAppendSpace(kReadMSpace, call.Parent, kind);
}

bool CMlLatex::ReadHSpace(Call& call) {
    const std::string& argument = MlLatexArgument(call.Token, 0);
    int32_t kind = CMlSpace::FindLatexSpace("\\hspace" + argument, Options.Platform, Options.TargetVersion);
    if (kind == -1) {
        size_t pos = argument.empty() ? 0 : 1;
        std::string number;
        std::string unit;
        if (!GetSizeParameter(argument, pos, number, unit)) {
            return false;
        }
        kind = CMlSpace::FindSpaceByWidth(number, unit, Options.Platform, Options.TargetVersion);
        if (kind == -1) {
            return ReadIgnored(call);
        }
    }
    return MlLatexAppendSpace(kReadMSpace, call.Parent, kind);
}

bool CMlLatex::ReadNegativeThinSpace(Call& call) {
    // The editor's negative space of -2 pt, a sixth of the 12-point em: the space the window keeps for "\\!".
    constexpr int32_t kNegativeThinSpace = 33;
    call.Kern = 0;
    return MlLatexAppendSpace(kReadMSpace, call.Parent, kNegativeThinSpace);
}

bool CMlLatex::ReadKern(Call& call) {
    call.Kern = 0;
    if (call.Token.options.size() < 2 || !HasNudges(Options.Platform, Options.TargetVersion)) {
        return ReadIgnored(call);
    }
    if (call.Token.options[1] == "mu") {
        // 18 mu make an em.
        char em[32];
        FormatFixedCLocale(em, sizeof em, ParseDoubleCLocale(call.Token.options[0].c_str()) / 18.0, 4);
        call.Kern = GetLength(em, "em");
        return true;
    }
    call.Kern = GetLength(call.Token.options[0], call.Token.options[1]);
    return true;
}

bool CMlLatex::ReadRaiseLower(Call& call) {
    if (call.Token.options.size() < 2) {
        return ReadIgnored(call);
    }
    CMlAttribute own = call.Style;
    if (!HasNudges(Options.Platform, Options.TargetVersion)) {
        MlReportWarning(kMlLatexIgnored, call.Token.name);
    } else {
        const int32_t length = GetLength(call.Token.options[0], call.Token.options[1]);
        // Raising moves up: the negated length, held within 32 bits.
        own.NudgeY = call.Token.kind == 39 ? (length == std::numeric_limits<int32_t>::min()
                                                  ? std::numeric_limits<int32_t>::max()
                                                  : -length)
                                           : length;
    }
    return ReadElements(MlLatexArgument(call.Token, 0), own, call.Parent, call.TextMode, false, 0);
}

bool CMlLatex::ReadFont(Call& call) {
    CMlAttribute own = call.Style;
    const std::string_view written = call.Token.name;
    // The text forms of the alphabets set text in the alphabet's face; \textnormal and \textup are upright.
    // "\\mathscr" is the script alphabet, which the program holds as the calligraphic one.
    const std::string_view name = written == "\\mathscr"                               ? "\\mathcal"
                                  : written == "\\texttt"                              ? "\\mathtt"
                                  : written == "\\textsf"                              ? "\\mathsf"
                                  : written == "\\textnormal" || written == "\\textup" ? "\\textrm"
                                                                                       : written;
    bool changed = false;
    bool boldSymbol = false;
    if (name == "\\mathbf" || name == "\\textbf") {
        own.StyleFlags = (Flags(own) & ~4) | 2;
        changed = true;
    } else if (name == "\\boldsymbol" || name == "\\bold") {
        // Bold as TeX sets its symbols: letters bold italic, digits and signs bold upright, Greek bold in the
        // Greek letters' own style.
        own.StyleFlags = Flags(own) | 2;
        changed = true;
        boldSymbol = true;
    } else if (name == "\\mathit" || name == "\\textit") {
        own.StyleFlags = Flags(own) | 4;
        changed = true;
    } else if (name == "\\mathrm" || name == "\\textrm") {
        own.StyleFlags = 1;
        changed = true;
    } else {
        constexpr std::string_view kAlphabets[] = {"\\mathbb", "\\mathcal", "\\mathfrak", "\\mathsf", "\\mathtt"};
        const bool alphabets = HasAlphabets(Options.Platform, Options.TargetVersion);
        for (size_t i = 0; i < std::size(kAlphabets) && alphabets; ++i) {
            if (name == kAlphabets[i]) {
                own.StyleFlags = 1;
                own.StyleIndex = kDoubleStruckStyle + static_cast<int32_t>(i);
                changed = true;
            }
        }
    }
    if (changed) {
        own.Set = 1;
    }
    // \textbf and its kin set text: their blanks stay.
    const int32_t mode = written.starts_with("\\text") ? 1 : call.TextMode;
    const bool outerBoldSymbol = boldSymbol_;
    boldSymbol_ = boldSymbol_ || boldSymbol;
    // \textrm, \textnormal and \textup are plain text as \text is; the other text faces keep their own.
    const bool outerPlain = plainText_;
    const int32_t outerTextMath = textMathStyle_;
    if (written.starts_with("\\text")) {
        const std::string argument = MlLatexArgument(call.Token, 0);
        plainText_ = name == "\\textrm" && !KeepsItsOwnReading(argument);
        // In maths amsmath sets the text font commands as \text; within text they change the font alone.
        if (call.TextMode != 1) {
            textMathStyle_ = TextMathStyle();
        }
    }
    const bool read = ReadElements(MlLatexArgument(call.Token, 0), own, call.Parent, mode, false, 0);
    boldSymbol_ = outerBoldSymbol;
    plainText_ = outerPlain;
    textMathStyle_ = outerTextMath;
    return read;
}

bool CMlLatex::ReadColor(Call& call) {
    if (call.Token.name == "\\colorbox") {
        // A background colour the program cannot hold: the content stays, in its own colour.
        MlReportWarning(kMlLatexIgnored, call.Token.name);
        return ReadElements(MlLatexArgument(call.Token, 1), call.Style, call.Parent, call.TextMode, false, 0);
    }
    CMlAttribute own = call.Style;
    std::string colourText = MlLatexArgument(call.Token, 0);
    if (!colourText.empty() && colourText[0] == '{') {
        size_t pos = 0;
        colourText = GetInsideBracket(colourText, pos, 2);
    }
    for (char& c : colourText) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    uint32_t color = 0;
    if (call.Token.options.empty() && HexColor(colourText, color)) {
        // a web colour, as KaTeX and MathJax take it
    } else if (call.Token.options.empty()) {
        for (const ColorName& row : kColorNames) {
            if (row.Name == colourText) {
                color = row.Rgb;
                break;
            }
        }
    } else if (call.Token.options[0] == "rgb" || call.Token.options[0] == "RGB") {
        color = GetRgbColor(colourText);
    }
    own.Color = color;
    own.ColorId = Preference->GetColorIndex(color, true, Options.Platform);
    return ReadElements(MlLatexArgument(call.Token, 1), own, call.Parent, call.TextMode, false, 0);
}

bool CMlLatex::ReadTextBox(std::string_view text, const CMlAttribute& style, CMlTemplate* parent, bool resetOffset,
                           bool plain, bool amsText) {
    // Text stands upright: plain style, not merely the italic bit cleared, which letters would take back.
    CMlAttribute own = style;
    own.StyleFlags = (Flags(own) & ~4) == 0 ? 1 : Flags(own) & ~4;
    own.Set = 1;
    const bool outerPlain = plainText_;
    plainText_ = plain && !KeepsItsOwnReading(text);
    const int32_t outerTextMath = textMathStyle_;
    if (amsText) {
        textMathStyle_ = TextMathStyle();
    }
    const bool read = ReadElements(text, own, parent, 1, resetOffset, 0);
    plainText_ = outerPlain;
    textMathStyle_ = outerTextMath;
    return read;
}

bool CMlLatex::ReadMBox(Call& call) {
    // Plain LaTeX's \mbox holds the signs of text that amsmath's \text does ("\mbox{\texteuro}", "\mbox{?`}").
    const std::string text = MlLatexArgument(call.Token, 0);
    // The spacing circumflex or tilde alone in the box, as the LaTeX copies write them in maths ("\mbox{˜}"): upright
    // as amsmath's text of them reads, the sign the MathML operator is. Any other sign LaTeX sets in text only
    // ("\mbox{‱}") reads as plain text, as it is written.
    std::string_view inside = text;
    if (inside.size() >= 2 && inside.front() == '{' && inside.back() == '}') {
        inside = inside.substr(1, inside.size() - 2);
    }
    size_t end = 0;
    if (const uint32_t sign = inside.empty() ? 0 : NextUtf8(inside, end);
        end == inside.size() && MlLatexIsTextOnlySign(sign) && UnicodeToCp1252(sign) < 0x100) {
        return AppendTextSign(sign, call, "CMlLatex::ReadMBox");
    }
    if (const uint16_t code = MlFindUnicodeByLatexName("\\text" + text, Options.Platform, Options.TargetVersion);
        code != 0 && !MlIsScriptLetter(code)) {
        // The sign of the formula that LaTeX sets in text, styled as the character itself would be.
        return MlLatexAppend<CMlUnicode>("CMlLatex::ReadMBox", GetCharacterAttribute(std::string_view(), call.Style),
                                         call.Parent, code, 0) != nullptr;
    }
    // A letter of text the LaTeX copies put in a box in maths ("\mbox{\o}"), read as it reads in maths.
    if (MlLatexIsTextOnlyWord(text)) {
        return ReadElements(text, call.Style, call.Parent, call.TextMode, false, 0);
    }
    return ReadTextBox(text, call.Style, call.Parent, false, call.Token.name == "\\mbox");
}

bool CMlLatex::ReadMBoxWithWarning(Call& call) {
    MlReportWarning(kMlLatexIgnored, call.Token.name);
    return ReadMBox(call);
}

bool CMlLatex::ReadTextMode(Call& call) {
    const uint16_t code =
        MlFindUnicodeByLatexName(call.Token.name + MlLatexArgument(call.Token, 0), Options.Platform,
                                 Options.TargetVersion);
    if (code == 0) {
        return ReadTextBox(MlLatexArgument(call.Token, 0), call.Style, call.Parent, false, true, true);
    }
    // A letter ("\text{\o}", "\text{\'{a}}") is that letter of the text, as the same letter typed there is; only a
    // sign LaTeX sets in text stands as that sign.
    if (MlIsScriptLetter(code)) {
        return ReadTextBox(MlCodePointUtf8(code), call.Style, call.Parent, false, true, true);
    }
    return AppendTextSign(code, call, "CMlLatex::ReadTextMode");
}

bool CMlLatex::AppendTextSign(uint32_t code, const Call& call, const char* where) {
    if (MlLatexAppend<CMlUnicode>(where, TextFaceOf(call.Style), call.Parent, code, 0) == nullptr) {
        return false;
    }
    Preference->SetTextStyleFont(Options.Platform, Options.TargetVersion);
    return true;
}

bool CMlLatex::ReadVerbatim(Call& call) {
    CMlAttribute own = call.Style;
    own.StyleFlags = 1;
    return ReadText(MlLatexArgument(call.Token, 0), own, call.Parent);
}

bool CMlLatex::ReadTag(Call& call) {
    // The tag stands apart from the formula, upright, as the number of a displayed equation does.
    const int32_t quad = CMlSpace::FindLatexSpace("\\qquad", Options.Platform, Options.TargetVersion);
    if (quad != -1 && !MlLatexAppendSpace(kReadMSpace, call.Parent, quad)) {
        return false;
    }
    const bool parentheses = call.Token.name == "\\tag";
    CMlAttribute own = call.Style;
    own.StyleFlags = 1;
    own.Set = 1;
    return (!parentheses || ReadText("(", call.Style, call.Parent)) &&
           ReadElements(MlLatexArgument(call.Token, 0), own, call.Parent, 1, false, 0) &&
           (!parentheses || ReadText(")", call.Style, call.Parent));
}

bool CMlLatex::ReadDisplayStyle(Call& call) {
    return ReadElements("\\displaystyle " + MlLatexArgument(call.Token, 0), call.Style, call.Parent, call.TextMode,
                        false, 0);
}

bool CMlLatex::IsGroupStyleWord(std::string_view word) const {
    double size = 0.0;
    if (Preference != nullptr && Preference->GetPointSizeFromLatex(std::string(word), 0, size) == static_cast<int32_t>(word.size())) {
        return true;
    }
    for (const StyleCommand& command : kStyleCommands) {
        if (command.Name == word) {
            return true;
        }
    }
    return false;
}

std::string_view CMlLatex::ReadStyleCommands(std::string_view text, size_t pos, CMlAttribute& style,
                                             uint32_t& display, bool& mathStyle) {
    mathStyle = false;
    MlSkipBlanks(text, pos);
    bool matched = false;
    while (pos < text.size() && text[pos] == '\\') {
        double size = 0.0;
        const int32_t sizeLength = Preference->GetPointSizeFromLatex(std::string(text.substr(pos, 16)), 0, size);
        if (sizeLength > 0) {
            style.Size = size;
            style.SizeAsked = NewSizeAsk();
            pos += static_cast<size_t>(sizeLength);
        } else {
            const StyleCommand* found = nullptr;
            for (const StyleCommand& command : kStyleCommands) {
                if (text.substr(pos).starts_with(command.Name) &&
                    (pos + command.Name.size() >= text.size() ||
                     !MlIsAsciiLetterByte(text[pos + command.Name.size()]))) {
                    found = &command;
                    break;
                }
            }
            if (found == nullptr) {
                break;
            }
            switch (found->Action) {
            case StyleAction::Display:
                // Display style sets large operators larger and their limits under and over them; letters,
                // their scripts and their sizes stay as in text style.
                display = 1;
                scriptLevel_ = 0;
                mathStyle = true;
                break;
            case StyleAction::Text:
                display = kInlineMode;
                scriptLevel_ = 0;
                mathStyle = true;
                break;
            case StyleAction::Script:
                ScaleSize(style, 0.7, NewSizeAsk());
                display = kInlineMode;
                scriptLevel_ = 1;
                mathStyle = true;
                break;
            case StyleAction::ScriptScript:
                ScaleSize(style, 0.5, NewSizeAsk());
                display = kInlineMode;
                scriptLevel_ = 2;
                mathStyle = true;
                break;
            case StyleAction::BoldMath:
                style.StyleFlags = Flags(style) | 6;
                boldMath_ = true;
                break;
            case StyleAction::Bold:
                style.StyleFlags = (Flags(style) & ~4) | 2;
                break;
            case StyleAction::Italic:
                style.StyleFlags = Flags(style) | 4;
                break;
            case StyleAction::Roman:
                style.StyleFlags = 1;
                break;
            case StyleAction::Ignored:
                MlReportWarning(kMlLatexIgnored, std::string(found->Name));
                break;
            case StyleAction::Calligraphic:
            case StyleAction::DoubleStruck:
                // As "\\mathcal" and "\\mathbb" set it, where the target has the alphabets.
                if (HasAlphabets(Options.Platform, Options.TargetVersion)) {
                    style.StyleFlags = 1;
                    style.StyleIndex = found->Action == StyleAction::DoubleStruck ? kDoubleStruckStyle
                                                                                   : kCalligraphicStyle;
                }
                break;
            }
            pos += found->Name.size();
        }
        matched = true;
        MlSkipBlanks(text, pos);
        // A group that ends the text after the commands is read for its inside, whose own commands act in turn:
        // {\rm {\bf E}} and \rm{\bf E} are a bold E, as TeX sets them.
        if (pos < text.size() && text[pos] == '{') {
            const size_t close = MlLatexClosingBracket(text, pos + 1, '{', '}');
            size_t after = close < text.size() ? close + 1 : close;
            MlSkipBlanks(text, after);
            size_t first = pos + 1;
            MlSkipBlanks(text, first);
            if (close < text.size() && after >= text.size() && first < close && text[first] == '\\') {
                text = text.substr(0, close);
                pos = first;
            }
        }
    }
    if (!matched) {
        return text;
    }
    style.Set = 1;
    // A command followed by one group that ends the text reads the group's inside.
    if (pos < text.size() && text[pos] == '{') {
        const size_t close = MlLatexClosingBracket(text, pos + 1, '{', '}');
        size_t after = close < text.size() ? close + 1 : close;
        MlSkipBlanks(text, after);
        if (close < text.size() && after >= text.size()) {
            return text.substr(pos + 1, close - pos - 1);
        }
    }
    return text.substr(pos);
}
