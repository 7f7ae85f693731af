// The symbol element (a symbol-table id) and the Unicode character element (a 16-bit code point): table
// lookups in every notation, "?" tokens and warnings for what a notation lacks.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "convert/tree/ml_asciimath_names.h"
#include "convert/tree/ml_context.h"
#include "convert/tree/ml_error.h"
#include "convert/tree/ml_format.h"
#include "convert/tree/ml_latex_plain.h"
#include "convert/tree/ml_preference.h"
#include "convert/tree/ml_row_text.h"
#include "convert/tree/ml_script.h"
#include "convert/tree/ml_vocab_symbols.h"
#include "convert/tree/ml_vocab_unicode.h"
#include "foundation/plain_tex_forms.h"

namespace {

const char kSymbolNotSupported[] = "The Symbol is not supported. Converted to '?'";
const char kSymbolNotConverted[] = "The Symbol was not converted";
const char kUnicodeNotSupported[] = "The Unicode is not supported. Converted to '?'";
const char kUnicodeNotConverted[] = "The Unicode was not converted";

// The MathML of one symbol-like token: an optional strut padding, "mo" (or "ci" under content markup) and the
// style attributes that differ from the inherited style. An entity of "?" becomes a "?" reference, reported.
void WriteSymbolToken(CMlBase& element, std::string entity, uint32_t code, int32_t number, int32_t strutKind,
                      int32_t spacingClass, const char* message, CMlXMLDocument& document,
                      const CMlXMLElement& parent, uint8_t contentMarkup, const MlMathMLOptions& options,
                      uint32_t mark = 0, bool plainSaid = false) {
    if (entity == "?") {
        code = 0;
        entity = "#x003F";
        if (options.WarningComment == 1) {
            CMlBase::AppendCodeComment(message, number, document, parent);
        }
        MlReportWarning2(message, number);
    }

    CMlXMLElement target = parent;
    bool content = contentMarkup == 1;
    if (strutKind >= 4 && strutKind <= 6) {
        CMlXMLElement root = element.CreateMathMLRoot(contentMarkup, document, parent);
        CMlXMLElement padded = document.CreateElement("mpadded");
        root.AppendChild(padded);
        if (strutKind == 4) {
            padded.SetAttribute("lspace", ".5 width");
            padded.SetAttribute("width", "2 width");
        } else if (strutKind == 5) {
            padded.SetAttribute("width", "2 width");
        } else {
            padded.SetAttribute("lspace", "1 width");
        }
        target = padded;
        content = false;
    }

    // A letter (alpha, the double-struck R) is an identifier, everything else an operator.
    const char* kind = code != 0 ? MlTokenOfCode(code) : "mo";
    CMlXMLElement token = document.CreateElement(content ? "ci" : kind);
    target.AppendChild(token);
    bool colorDiffers = false, sizeDiffers = false, styleDiffers = false;
    element.DiffInheritedStyle(colorDiffers, sizeDiffers, styleDiffers, false, true);
    CMlXMLElement node = token;
    if (content && (colorDiffers || sizeDiffers || styleDiffers)) {
        node = document.CreateElement("mi");
        token.AppendChild(node);
    }
    const std::string variant =
        element.GetTokenVariant(styleDiffers, std::string_view(kind) == "mi", options.MinimizeAttr != 0);
    if (!variant.empty()) {
        node.SetAttribute("mathvariant", variant);
    } else if (plainSaid && std::string_view(kind) == "mo" && !content && element.Style->Set == 1 &&
               element.Style->StyleFlags == 1) {
        // A sign in the plain face of its own (a sign of text, "\text{\textregistered}") says so: a bare operator
        // reads back as the sign in the operator's style.
        node.SetAttribute("mathvariant", "normal");
    }
    // A size given in percent is the script level's own, which MathML applies by itself.
    if (sizeDiffers && element.Style->Size > 0.0 && element.Style->Unit != "%") {
        node.SetAttribute("mathsize", element.GetSizeString());
    }
    if (colorDiffers && element.Style->Color != 0) {
        node.SetAttribute("mathcolor", element.GetColorString());
    }
    if (std::string_view(kind) == "mo" && !content) {
        // A sign of a class of its own (TeX's a{+}b, \mathrel{\triangleleft}) asks for the spaces of that class.
        if (const MlOperatorSpaces spaces = MlOperatorSpacesOfClass(element, spacingClass); spaces.Left != nullptr) {
            node.SetAttribute("lspace", spaces.Left);
            node.SetAttribute("rspace", spaces.Right);
        }
    }
    CMlBase::AppendTextNode(entity, document, node);
    // A sign no single character holds: the combining mark after its character (a named entity holds both).
    if (mark != 0 && entity.starts_with("#x")) {
        CMlBase::AppendTextNode(MlEntityText(kMlNoName, 1, 0, mark), document, node);
    }
}

// The LaTeX of a name that was not converted: nothing, or the comment line; the warning either way.
std::string NotConvertedLatex(const char* message, int32_t number, uint32_t packages,
                              const MlLatexOptions& options) {
    std::string location = MlFormatInt(number);
    if (options.Flavour == 0 || options.Flavour == 1) {
        location += CMlBase::GetLatexPackageNotice(packages);
    }
    MlReportWarning(message, location);
    if (options.WarningComment == 1) {
        return CMlBase::MakeLatexComment(message, location, options.NewLine);
    }
    return std::string();
}

// The name a text notation gives a symbol, else the symbol's character itself; nothing (with the warning) for a
// symbol that has neither.
std::string TextNameOrCharacter(std::string name, int32_t symbolId) {
    if (name != "?") {
        return name;
    }
    const uint32_t character = MlGetSymbolUnicode(symbolId);
    if (character >= 0x20 && MlIsWritableCodePoint(character)) {
        const uint32_t mark = MlGetSymbolMark(symbolId);
        return MlCodePointUtf8(character) + (mark != 0 ? MlCodePointUtf8(mark) : std::string());
    }
    MlReportWarning(kSymbolNotConverted, MlFormatInt(symbolId));
    return std::string();
}

// Whether the LaTeX name is a ligature of the text fonts (`` '' -- --- and the inverted marks !` ?`), which TeX
// forms in text only.
bool IsTextLigature(std::string_view name) {
    return !name.empty() && name != "?" && name.find_first_not_of("`'-!?") == std::string_view::npos;
}

// The degree sign's LaTeX: a ring raised as a superscript of what stands before it.
constexpr std::string_view kDegreeLatex = "^{\\circ}";

// Whether the element is the first item of a superscript (after a base, before one, or over it), rows inside
// rows included. A superscript raises what it holds already: the degree sign there is the ring alone, where
// "^{\circ}" would raise it again as a second, smaller superscript.
bool OpensSuperscript(const CMlBase& element) {
    const CMlBase* child = &element;
    for (int depth = 0; depth < 64; ++depth) {
        const CMlBase* parent = child->GetParent();
        if (parent == nullptr) {
            return false;
        }
        if (parent->Kind == MlKindBox) {
            const CMlTemplate* row = parent->AsTemplate();
            if (row == nullptr || row->GetChildCount() == 0 || row->GetChild(0) != child) {
                return false;
            }
            child = parent;
            continue;
        }
        if (const auto* script = dynamic_cast<const CMlMultiScript*>(parent)) {
            return script->HoldsSuperscript(child);
        }
        const auto* script = dynamic_cast<const CMlScript*>(parent);
        return script != nullptr && script->HoldsSuperscript(child);
    }
    return false;
}

// The symbol's LaTeX name where it stands: the degree sign that opens a superscript is the ring alone; a Greek
// capital written as its Latin twin ("\\mathrm{A}") is that letter where it is italic, which the style then says.
std::string LatexNameHere(std::string name, const CMlBase& element) {
    if (name == kDegreeLatex && OpensSuperscript(element)) {
        return "\\circ";
    }
    if (constexpr std::string_view kUpright = "\\mathrm{"; name.size() == kUpright.size() + 2 &&
                                                            (element.Style->StyleFlags & 4) != 0 &&
                                                            element.Style->StyleFlags > 0 &&
                                                            element.Style->Set == 1 && name.starts_with(kUpright)) {
        name.erase(0, kUpright.size());
        name.pop_back();
    }
    return name;
}

// A sign's form as WriteLatexFormOfSign writes it (after the AMS-LaTeX choice), and its note's detail and comment
// line ("" where there is nothing to tell); `Written` is false where the sign has no form.
struct SignFormEntry {
    bool Written = false;
    // A character element of the sign came to its form before: every name lookup ahead of it found nothing.
    bool CharacterCameHere = false;
    MlLatexSignForm Form;
    // Kept once for every warning that tells it.
    std::shared_ptr<const std::string> NoteDetail;
    std::string NoteComment;
};

// The sign's form where the kind has no name for it at hand, worked out once per sign on each thread for the options
// at hand: a table of signs or a long row writes the same signs over and over, and the name lookups behind a form
// cost far more than writing it. The table starts again when the options that decide a form change.
SignFormEntry& LatexFormOfSign(uint32_t character, uint32_t mark, int32_t symbolId, const MlLatexOptions& options) {
    struct Table {
        uint16_t Flavour = 0xFFFF;
        uint32_t Packages = 0;
        uint16_t WarningComment = 0;
        bool Bare = false;
        bool Document = false;
        std::string NewLine;
        std::unordered_map<uint64_t, SignFormEntry> Entries;
    };
    thread_local Table table;
    const bool document = MlLatexWritesDocument(options);
    if (table.Flavour != options.Flavour || table.Packages != options.Packages ||
        table.WarningComment != options.WarningComment || table.Bare != options.Bare || table.Document != document ||
        table.NewLine != options.NewLine) {
        table.Entries.clear();
        table.Flavour = options.Flavour;
        table.Packages = options.Packages;
        table.WarningComment = options.WarningComment;
        table.Bare = options.Bare;
        table.Document = document;
        table.NewLine = options.NewLine;
    }
    // Code points and marks below 2^21, symbol numbers far below it.
    const uint64_t key = static_cast<uint64_t>(character & 0x1FFFFF) |
                         (static_cast<uint64_t>(mark & 0x1FFFFF) << 21) |
                         (static_cast<uint64_t>(static_cast<uint32_t>(symbolId + 1) & 0x1FFFFF) << 42);
    // A text of ever new signs keeps the table to the size of a few blocks of them.
    constexpr size_t kMostEntries = 8192;
    if (table.Entries.size() >= kMostEntries && table.Entries.find(key) == table.Entries.end()) {
        table.Entries.clear();
    }
    const auto [at, made] = table.Entries.try_emplace(key);
    SignFormEntry& entry = at->second;
    if (!made) {
        return entry;
    }
    MlLatexSignForm form = MlPlainLatexFormOfSign(character, mark, symbolId, options);
    if (form.Latex.empty()) {
        return entry;
    }
    // A letter of a styled alphabet (the mathematical alphanumerics, the italic h of Planck's constant): its
    // alphabet command reads back as the plain letter in that face, not as the character.
    const bool alphanumeric = PlainLetterOf(character).alphabet != nullptr;
    if (options.Flavour == 1 && (form.LooksOtherwise || form.Packages != 0 || alphanumeric) && character != 0x2025 &&
        !form.Latex.starts_with("\\mbox{")) {
        // AMS-LaTeX keeps the character where plain LaTeX's form is another sign or a package's command, and says
        // so where LaTeX does not set it; the two-dot leader and the signs of text have forms that read back.
        if (MlLatexReadsCharacter(character) || MlIsScriptLetter(character)) {
            return entry;
        }
        form = MlLatexSignForm{};
        form.Latex = MlLatexCharacterInMaths(character, mark, options);
        form.AsCharacter = !MlLatexSetsSignAsText(character, mark, options);
    }
    entry.Written = true;
    entry.Form = std::move(form);
    if (entry.Form.Noted() && !entry.Form.Provided) {
        if (std::string detail = MlLatexFormNoteDetail(character, mark, entry.Form, options); !detail.empty()) {
            if (options.WarningComment == 1) {
                entry.NoteComment = CMlBase::MakeLatexComment(kMlLatexFormNote, detail, options.NewLine);
            }
            entry.NoteDetail = std::make_shared<const std::string>(std::move(detail));
        }
    }
    return entry;
}

// Appends the element's sign in the form the plain kinds give it (MlPlainLatexFormOfSign) with the element's style,
// followed by the note that says what it became where it is not the sign's own command at hand. False (and nothing
// written) when there is none.
bool WriteLatexFormOfSign(const CMlBase& element, const SignFormEntry& entry, uint32_t character, uint32_t mark,
                          const MlLatexOptions& options, std::string& text) {
    if (!entry.Written) {
        return false;
    }
    static const std::string kRing = "\\circ";
    const std::string& latex =
        entry.Form.Latex == kDegreeLatex && OpensSuperscript(element) ? kRing : entry.Form.Latex;
    if (element.Style->Set == 0) {
        text += latex;  // no style of its own to wrap it in
    } else {
        text += element.GenerateLatexAttribute(latex, options);
    }
    if (!entry.Form.Noted()) {
        return true;
    }
    if (entry.Form.Provided) {
        text += MlNoteLatexForm(character, mark, entry.Form, options);
        return true;
    }
    // What the note records of the packages it names (a document's preamble loads a common one) is recorded for
    // each sign written.
    MlLatexLoadsPackageOf(entry.Form.Packages, options);
    if (entry.NoteDetail != nullptr) {
        CMlWarning::GetInstance().AddShared(kMlLatexFormNote, entry.NoteDetail);
        text += entry.NoteComment;
    }
    return true;
}

bool WriteLatexFormOfSign(const CMlBase& element, uint32_t character, uint32_t mark, int32_t symbolId,
                          const MlLatexOptions& options, std::string& text) {
    return WriteLatexFormOfSign(element, LatexFormOfSign(character, mark, symbolId, options), character, mark,
                                options, text);
}

// MediaWiki: a sign built of TeX's own in its class command (the proportion "\mathrel{:\kern-.1em:}"), which the
// web's renderers draw where their fonts lack the character and which reads back as the sign, with the note that
// tells the form. False (nothing written) for a character with no such form.
bool WriteWebClassForm(const CMlBase& element, uint32_t character, const MlLatexOptions& options,
                       std::string& text) {
    const plain_sign_form* row = PlainSignClassFormOfCode(character);
    if (row == nullptr) {
        return false;
    }
    MlLatexSignForm form;
    form.Latex = row->form;
    form.LooksOtherwise = row->looksOtherwise;
    text += element.Style->Set == 0 ? form.Latex : element.GenerateLatexAttribute(form.Latex, options);
    if (form.Noted()) {
        text += MlNoteLatexForm(character, 0, form, options);
    }
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// CMlSymbol

CMlSymbol::CMlSymbol(int32_t symbolId, int32_t strutKind) : SymbolId(symbolId), StrutKind(strutKind) {
    Kind = MlKindSymbol;
}

bool CMlSymbol::GenerateMathML(CMlXMLDocument& document, const CMlXMLElement& parent, uint8_t contentMarkup,
                               uint8_t /*groupInRow*/, const MlMathMLOptions& options) {
    WriteSymbolToken(*this, MlGetEntityNameById(SymbolId, options.Entity),
                     MlCodeOfNumericEntity(MlGetEntityNameById(SymbolId, 0)), SymbolId, StrutKind,
                     SpacingClass, kSymbolNotSupported, document, parent, contentMarkup, options, MlGetSymbolMark(SymbolId));
    return true;
}

std::string CMlSymbol::GenerateQxf(const MlConvertOptions& options) {
    MlConversionContext& context = MlContext();
    if (SymbolId > context.MaxSymbolId) {
        // The target version lacks the symbol: a red "?" marks the place. The record becomes the element's own
        // style, or the attribute list carrying the colour would not be written.
        EditStyle().Set = 1;
        EditStyle().Color = context.UnknownSymbolColor;
        if (context.CurrentPreference != nullptr) {
            EditStyle().ColorId = context.CurrentPreference->GetColorIndex(Style->Color, true, options.Platform);
        }
        return "\\C" + GenerateQxfAttribute(options, 0, true) + "(?)";
    }
    return "\\S" + WithQxfSpacingClass(GenerateQxfAttribute(options, 0, true), SpacingClass) + "(" +
           MlFormatInt(SymbolId) + ")";
}

namespace {

constexpr int32_t kOpeningClass = 5;
constexpr int32_t kClosingClass = 6;

// A symbol row's command as the kind writes it; empty where the kind has none. MediaWiki's renderers know the text
// commands of the rows (\dag, \pounds, \unlhd, \Join ...) and amsmath's \text, not LaTeX's \mbox: a command in an
// \mbox is written in \text there ("\text{\textquoteleft}"), which reads back as the same sign.
std::string SymbolCommandHere(std::string name, const MlLatexOptions& options) {
    if (options.Flavour != 2 || name.find("\\mbox") == std::string::npos) {
        return name;
    }
    constexpr std::string_view kBox = "\\mbox{";
    if (name.starts_with(kBox) && name.find("\\mbox", kBox.size()) == std::string::npos) {
        return "\\text" + name.substr(kBox.size() - 1);
    }
    return std::string();
}

}  // namespace

bool MlLatexNamesBarsOfClass(int32_t spacingClass, const MlLatexOptions& options) {
    return (spacingClass == kOpeningClass || spacingClass == kClosingClass) && MlLatexHasAms(options);
}

const char* MlLatexBarOfClass(uint32_t code, int32_t spacingClass, const MlLatexOptions& options) {
    if (!MlLatexNamesBarsOfClass(spacingClass, options)) {
        return nullptr;
    }
    const bool opening = spacingClass == kOpeningClass;
    switch (code) {
    case '|': return opening ? "\\lvert" : "\\rvert";
    case 0x2016: return opening ? "\\lVert" : "\\rVert";
    default: return nullptr;
    }
}

std::string CMlSymbol::GenerateLatex(const MlLatexOptions& options) {
    if (MlLatexNamesBarsOfClass(SpacingClass, options) && MlGetSymbolMark(SymbolId) == 0) {
        if (const char* bar = MlLatexBarOfClass(MlGetSymbolUnicode(SymbolId), SpacingClass, options)) {
            return GenerateLatexAttribute(bar, options);
        }
    }
    if (SpacingClass >= 0 && !MlSpacedAsClass(*this, SpacingClass)) {
        // A sign of a class of its own (\mathbin{\alpha}) is written in TeX's class command.
        if (const std::string_view command = MlTexClassCommand(SpacingClass); !command.empty()) {
            return MlLatexInClassCommand(command, SpacingClass, [&] { return GenerateLatex(options); });
        }
    }
    uint32_t packages = 0;
    std::string name = GetLatexName(SymbolId, options.Packages, packages);
    if (name == "?") {
        name = GetLatexOverride(SymbolId);
    }
    if (name != "?") {
        name = SymbolCommandHere(std::move(name), options);
        name = name.empty() ? "?" : name;
    }
    if (name == "?" && MlGetSymbolMark(SymbolId) == 0) {
        // A sign only a package names is written by a form of LaTeX's own signs where the package is not at hand,
        // on which TeX does not stop.
        if (const MlPackageCharacter* sign = MlFindPackageCharacter(MlGetSymbolUnicode(SymbolId)); sign != nullptr) {
            return GenerateLatexAttribute(MlPackageCharacterLatex(*sign, options.Packages), options);
        }
    }
    // Plain LaTeX and the bare text: the command of a package that has the sign (loaded by the document or named in
    // the note), LaTeX's command of the same meaning, a built form, or the character, so that no sign is lost.
    // AMS-LaTeX takes the same choice for a sign amsmath has no name for (below).
    if (name == "?" && !MlLatexHasAms(options)) {
        if (std::string text; WriteLatexFormOfSign(*this, MlGetSymbolUnicode(SymbolId), MlGetSymbolMark(SymbolId),
                                                   SymbolId, options, text)) {
            return text;
        }
        return NotConvertedLatex(kSymbolNotConverted, SymbolId, packages, options);
    }
    if (name == "?") {
        // A symbol without a command (or whose package is not at hand) is written by the command of its character,
        // else as its character: the export is UTF-8, and a character lost would change the formula.
        const uint32_t character = MlGetSymbolUnicode(SymbolId);
        if ((options.Flavour == 1 || options.Flavour == 2) && MlGetSymbolMark(SymbolId) == 0) {
            if (std::string command = MlLatexNameOfCharacter(character, options); !command.empty()) {
                return GenerateLatexAttribute(command, options);
            }
        }
        if (std::string text; options.Flavour == 2 && MlGetSymbolMark(SymbolId) == 0 &&
                              WriteWebClassForm(*this, character, options, text)) {
            return text;
        }
        if (std::string text; options.Flavour == 1 && WriteLatexFormOfSign(*this, character, MlGetSymbolMark(SymbolId),
                                                                           SymbolId, options, text)) {
            return text;
        }
        if (character >= 0x20 && MlIsWritableCodePoint(character)) {
            return GenerateLatexAttribute(MlLatexCharacterInMaths(character, MlGetSymbolMark(SymbolId), options),
                                          options);
        }
        return NotConvertedLatex(kSymbolNotConverted, SymbolId, packages, options);
    }
    // A letter of the text fonts is text.
    if (MlLatexWritesSignsAsText(options) && MlLatexIsTextOnlyWord(name)) {
        return GenerateLatexAttribute("\\mbox{" + name + "}", options);
    }
    // Operators and relations stand bare ("a+b"), so that TeX spaces them as what they are.
    return GenerateLatexAttribute(LatexNameHere(std::move(name), *this), options);
}

namespace {

// A letter that AsciiMath's bold sets in bold: Latin and Greek letters and the letter-like partial and nabla.
bool IsBoldableLetter(uint32_t code) {
    return (code < 0x80 && MlIsAsciiLetter(static_cast<char>(code))) || (code >= 0x391 && code <= 0x3F6) ||
           code == 0x2202 || code == 0x2207;
}

// AsciiMath's text of the symbol's character under the table's name for it; empty where the symbol has no
// character of its own (none, or one with a mark after it) or AsciiMath has no text for it.
std::string SymbolCharacterText(int32_t id) {
    const uint32_t character = MlGetSymbolUnicode(id);
    if (character < 0x20 || MlGetSymbolMark(id) != 0) {
        return std::string();
    }
    return MlAsciiMathCharacterText(character, CMlSymbol::GetAsciiMathName(id));
}

// The same text, worked out once per symbol number on each thread: a formula writes a few symbols over and over,
// and the name lookups behind the text cost more than writing it.
const std::string& KeptSymbolCharacterText(int32_t id) {
    constexpr int32_t kKept = 1024;  // past the table's largest number
    thread_local std::vector<std::string> texts;
    thread_local std::vector<uint8_t> known;
    if (id < 0 || id >= kKept) {
        thread_local std::string other;
        other = SymbolCharacterText(id);
        return other;
    }
    if (known.empty()) {
        texts.resize(kKept);
        known.assign(kKept, 0);
    }
    const auto at = static_cast<size_t>(id);
    if (known[at] == 0) {
        texts[at] = SymbolCharacterText(id);
        known[at] = 1;
    }
    return texts[at];
}

}  // namespace

void CMlSymbol::AppendAsciiMath(std::string& out, const MlAsciiMathOptions& /*options*/) {
    // The table's name where AsciiMath reads it as the symbol's character, else AsciiMath's own name of the
    // character, else the character.
    if (const std::string& text = KeptSymbolCharacterText(SymbolId); !text.empty()) {
        // A bold letter (a bold Greek letter) is AsciiMath's bold of it, which has no bold italic.
        if (Style->Set != 0 && Style->StyleFlags > 0 && (Style->StyleFlags & 2) != 0 &&
            IsBoldableLetter(MlGetSymbolUnicode(SymbolId))) {
            if ((Style->StyleFlags & 4) != 0) {
                MlAsciiMathNearestForm("bold italic " + text, "bold");
            }
            out += " bb(";
            out += text;
            out += ") ";
            return;
        }
        out += ' ';
        out += text;
        out += ' ';
        return;
    }
    out += ' ';
    const std::string name = GetAsciiMathName(SymbolId);
    if (name == "?" && MlGetSymbolMark(SymbolId) != 0) {
        // A sign with a mark after it, which MathJax reads bare as two signs: quoted text, which it reads whole and
        // the editor's reader reads as the symbol.
        if (const std::string sign = TextNameOrCharacter(name, SymbolId); !sign.empty()) {
            out += '"' + sign + '"';
            out += ' ';
            return;
        }
    }
    out += TextNameOrCharacter(name, SymbolId);
    out += ' ';
}

std::string CMlSymbol::GenerateAsciiMath(const MlAsciiMathOptions& options) {
    std::string text;
    AppendAsciiMath(text, options);
    return text;
}

std::string CMlSymbol::GenerateWolframAlpha(const MlAsciiMathOptions& /*options*/) {
    return " " + TextNameOrCharacter(GetWolframAlphaName(SymbolId), SymbolId) + " ";
}

std::string CMlSymbol::GenerateMathSpeech(const MlMathSpeechOptions& options) {
    const std::string words = GetSpeechName(SymbolId, GetSpeechSeparator(options));
    const std::string result = JoinSpeechWords(words, options, 0);
    if (result == "?") {
        MlReportWarning(kSymbolNotConverted, MlFormatInt(SymbolId));
        return std::string();
    }
    return result;
}

// ---------------------------------------------------------------------------------------------------------------
// CMlUnicode

CMlUnicode::CMlUnicode(uint32_t code, int32_t strutKind) : Code(code), StrutKind(strutKind) {}

bool CMlUnicode::GenerateMathML(CMlXMLDocument& document, const CMlXMLElement& parent, uint8_t contentMarkup,
                                uint8_t /*groupInRow*/, const MlMathMLOptions& options) {
    WriteSymbolToken(*this, GetEntityName(Code, options.Entity), Code, static_cast<int32_t>(Code), StrutKind,
                     SpacingClass, kUnicodeNotSupported, document, parent, contentMarkup, options, 0, true);
    return true;
}

std::string CMlUnicode::GenerateQxf(const MlConvertOptions& options) {
    // The items are 16-bit units: a code point above U+FFFF is its surrogate pair.
    std::string items;
    if (Code > 0xFFFF && Code <= 0x10FFFF) {
        items = MlFormatInt(static_cast<int32_t>(0xD800 + ((Code - 0x10000) >> 10))) + "," +
                MlFormatInt(static_cast<int32_t>(0xDC00 + ((Code - 0x10000) & 0x3FF)));
    } else {
        items = MlFormatInt(static_cast<int32_t>(Code));
    }
    return "\\u" + WithQxfSpacingClass(GenerateQxfAttribute(options, 0, true), SpacingClass) + "(" + items + ")";
}

std::string CMlUnicode::GenerateLatex(const MlLatexOptions& options) {
    std::string text;
    WriteLatex(text, options);
    return text;
}

void CMlUnicode::WriteLatex(std::string& out, const MlLatexOptions& options) {
    // A character whose name lookups below all found nothing before (they depend on the code and the options alone)
    // goes to its form at once: a table of signs asks the same ones over and over.
    if (const SignFormEntry& known = LatexFormOfSign(Code, 0, -1, options);
        known.CharacterCameHere && WriteLatexFormOfSign(*this, known, Code, 0, options, out)) {
        return;
    }
    uint32_t packages = 0;
    std::string name = GetLatexName(Code, options.Packages, packages);
    if (IsTextLigature(name)) {
        // Quotes and dashes are ligatures of the text fonts: in math they would be primes and minus signs.
        out += GenerateLatexAttribute("\\text{" + name + "}", options);
        return;
    }
    // MediaWiki: a sign of text in the text face (as "\text{\textregistered}" pastes) is written by its text command
    // again, which its renderers know; the character alone reads back as a sign of the maths, and they lack some.
    if (options.Flavour == 2 && name.starts_with("\\text{") && Style->Set != 0 && Style->StyleFlags == 1) {
        out += GenerateLatexAttribute(name, options);
        return;
    }
    // A sign LaTeX sets in text only is the character in an \mbox in both kinds, before amsmath's text of it (whose
    // text commands print the ASCII tilde and circumflex in lualatex).
    if (name.starts_with("\\text{") && MlLatexSetsSignAsText(Code, 0, options)) {
        out += GenerateLatexAttribute(MlLatexCharacterInMaths(Code, 0, options), options);
        return;
    }
    if (options.Flavour == 1 && name != "?") {
        out += GenerateLatexAttribute(LatexNameHere(std::move(name), *this), options);
        return;
    }
    // A double-struck or fraktur capital where LaTeX has no such alphabet (nor reads the character): the alphabet of
    // the packages that have it, with the note that names them.
    int32_t alphabet = 0;
    const char capital = MlGetAlphabetCapital(Code, alphabet);
    if (capital != 0 && (alphabet == 33 || alphabet == 35) && !LatexHasAlphabets(options)) {
        const std::string written = std::string(alphabet == 33 ? "\\mathbb{" : "\\mathfrak{") + capital + "}";
        std::string text = GenerateLatexAttribute(written, options);
        NoteAlphabetPackages(text, MlCodePointUtf8(Code), written, options);
        out += text;
        return;
    }
    // The command of the symbol the character is, or of its letter of an alphabet.
    if (const int32_t id = MlFindSymbolByLookAlike(Code); id != -1) {
        uint32_t symbolPackages = 0;
        // MediaWiki writes no text command of the symbol rows (\pounds, \mbox{...}) for a character: the character
        // reads back as itself, the command as the symbol.
        const std::string command = CMlSymbol::GetLatexName(id, options.Packages, symbolPackages);
        if (command != "?" && !command.empty() && !(options.Flavour == 2 && MlIsLatexTextCommand(command))) {
            // bare, as the symbol itself is written
            out += GenerateLatexAttribute(LatexNameHere(command, *this), options);
            return;
        }
    }
    // A sign a package names: its command where the package is at hand, else the form of LaTeX's own signs.
    if (const MlPackageCharacter* sign = MlFindPackageCharacter(Code); sign != nullptr) {
        out += GenerateLatexAttribute(MlPackageCharacterLatex(*sign, options.Packages), options);
        return;
    }
    if (capital != 0) {
        static const char* const kAlphabets[] = {"\\mathbb{", "\\mathcal{", "\\mathfrak{"};
        out += GenerateLatexAttribute(std::string(kAlphabets[alphabet - 33]) + capital + "}", options);
        return;
    }
    if (!MlIsWritableCodePoint(Code) || Code < 0x20) {
        out += NotConvertedLatex(kUnicodeNotConverted, static_cast<int32_t>(Code), packages, options);
        return;
    }
    if (!MlLatexHasAms(options)) {
        // Plain LaTeX and the bare text, as for a symbol of the character (the character where LaTeX reads it).
        if (WriteLatexFormOfSign(*this, Code, 0, -1, options, out)) {
            LatexFormOfSign(Code, 0, -1, options).CharacterCameHere = true;
            return;
        }
    }
    // AMS-LaTeX and MediaWiki: the command of a character no symbol names (amssymb's and LaTeX's, which the web's
    // renderers know too); AMS-LaTeX else the form plain LaTeX gives it.
    if (options.Flavour == 1 || options.Flavour == 2) {
        if (std::string command = MlLatexNameOfCharacter(Code, options); !command.empty()) {
            out += GenerateLatexAttribute(command, options);
            return;
        }
    }
    if (options.Flavour == 2 && WriteWebClassForm(*this, Code, options, out)) {
        return;
    }
    if (options.Flavour == 1) {
        if (WriteLatexFormOfSign(*this, Code, 0, -1, options, out)) {
            LatexFormOfSign(Code, 0, -1, options).CharacterCameHere = true;
            return;
        }
    }
    // MediaWiki: a relation no package names is TeX's relation struck through, which KaTeX sets as it does the
    // character and which reads back as the relation (the character alone would read as an ordinary sign).
    if (options.Flavour == 2 && PlainIsStruckRelation(Code)) {
        out += GenerateLatexAttribute(std::string(PlainSignFormOfCode(Code)->form), options);
        return;
    }
    // Any other character as itself: letters of other scripts and signs LaTeX sets in text only as text, everything
    // else in math.
    out += GenerateLatexAttribute(MlLatexCharacterInMaths(Code, 0, options), options);
    // MediaWiki, as the bare text: a sign TeX's fonts lack is noted (the web's renderers draw it in whatever face
    // the browser finds, or not at all).
    if (options.Flavour == 2 && !MlIsScriptLetter(Code) && !MlLatexReadsCharacter(Code)) {
        MlLatexSignForm form;
        form.Latex = MlCodePointUtf8(Code);
        form.AsCharacter = true;
        out += MlNoteLatexForm(Code, 0, form, options);
    }
}

namespace {

// The name the text notations give the character: its own row's, its symbol's, or the character itself (a
// look-alike's name would read back as the look-alike).
std::string UnicodeTextName(uint32_t code, std::string (*symbolName)(int32_t)) {
    const std::string name = MlGetUnicodeTextName(code);
    if (name != "?") {
        return name;
    }
    if (const int32_t id = MlFindSymbolByUnicode(code); id != -1 && symbolName != nullptr) {
        const std::string symbol = symbolName(id);
        if (symbol != "?" && !symbol.empty()) {
            return symbol;
        }
    }
    if (!MlIsWritableCodePoint(code) || code < 0x20) {
        MlReportWarning(kUnicodeNotConverted, MlFormatInt(static_cast<int32_t>(code)));
        return std::string();
    }
    return MlCodePointUtf8(code);
}

std::string AsciiMathNameOf(int32_t id) { return CMlSymbol::GetAsciiMathName(id); }
std::string WolframNameOf(int32_t id) { return CMlSymbol::GetWolframAlphaName(id); }

}  // namespace

std::string CMlUnicode::GenerateAsciiMath(const MlAsciiMathOptions& /*options*/) {
    // The name the tables give the character where AsciiMath reads it as the character, else AsciiMath's own
    // name of it, else the character.
    if (Code >= 0x20 && MlIsWritableCodePoint(Code)) {
        std::string name = MlGetUnicodeTextName(Code);
        if (name == "?") {
            if (const int32_t id = MlFindSymbolByUnicode(Code); id != -1) {
                name = CMlSymbol::GetAsciiMathName(id);
            }
        }
        return MlAsciiMathCharacterText(Code, name);
    }
    return UnicodeTextName(Code, &AsciiMathNameOf);
}

std::string CMlUnicode::GenerateWolframAlpha(const MlAsciiMathOptions& /*options*/) {
    return UnicodeTextName(Code, &WolframNameOf);
}

std::string CMlUnicode::GenerateMathSpeech(const MlMathSpeechOptions& options) {
    const std::string separator = GetSpeechSeparator(options);
    if (const int32_t id = MlFindSymbolByUnicode(Code); id != -1 && MlGetUnicodeTextName(Code) == "?") {
        const std::string words = JoinSpeechWords(CMlSymbol::GetSpeechName(id, separator), options, 0);
        if (words != "?" && !words.empty()) {
            return words;
        }
    }
    return UnicodeTextName(Code, nullptr);
}
