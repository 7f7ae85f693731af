// Paste: what the clipboard (or the paste channel) holds, recognised and turned into QXF text, inserted as one
// step. The stages run in a fixed order and the first that yields QXF text wins:
//   1 a dropped equation;  2 the selected characters read as TeX (Convert TeX);  3 a one-character text, or the
//   whole text for Paste as Text, typed;  4 the program's own flavour, an embedded object, a metafile or a PNG
//   that carries an equation;  5 the text, tried as MathType text, wiki, bracketed TeX, MathML (with its
//   annotations), QXF carried as text or plain, percent-encoded dollars, links (typed), speech or AsciiMath,
//   LaTeX and last the TeX dialect. A text nothing converts is typed in. MathType text that cannot be read is
//   tried further without its data lines, so that the TeX which MathType writes after them is still pasted.
// Text from the clipboard is UTF-8: the MathML and LaTeX readers take it as it is, the others (and typing) take it
// in code page 1252.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "convert/import/latex/ml_latex_text.h"
#include "convert/import/ml_import_entry_points.h"
#include "convert/tree/ml_error.h"
#include "editing/commands/caction_paste.h"
#include "editing/commands/paste_channel.h"
#include "editing/commands/paste_converters.h"
#include "exchange/data_object_translator.h"
#include "exchange/qxf_text.h"
#include "foundation/qxzip.h"
#include "model/ceq.h"
#include "model/ceqn_table.h"
#include "model/qxf_writer.h"
#include "platform/clipboard.h"
#include "platform/clipboard_formats.h"
#include "foundation/helpers.h"
#include "platform/codepage.h"
#include "texdialect/tex_build.h"
#include "texdialect/tex_lexer.h"
#include "texdialect/tex_reader.h"
#include "platform/folders.h"
#include "platform/keyboard.h"
#include "platform/messages.h"
#include "platform/profile.h"
#include "platform/text_routines.h"

namespace {

constexpr std::string_view kUnreadable = "The equation could not be pasted: its data is damaged or not complete.";
constexpr std::string_view kTooLong =
    "Can not Paste as Text. Text is too long.\nPlease try again with 500 bytes or shorter text.";

bool Contains(std::string_view text, std::string_view needle) { return text.find(needle) != std::string_view::npos; }

// True when an XML element of MathML stands in the text from `from` on: a tag whose name begins with "m"
// (presentation markup), a content-markup container or token ("apply", "ci", "cn", ...), or any empty element
// ("<power/>"). The LaTeX a wiki's math element holds has none of these.
bool HoldsMathMLElement(std::string_view text, size_t from) {
    static constexpr std::string_view kContent[] = {"apply", "ci",   "cn",     "csymbol", "cs",     "semantics",
                                                    "bind",  "bvar", "share",  "cerror",  "set",    "list",
                                                    "vector", "matrix", "interval", "lambda", "piecewise", "declare"};
    for (size_t at = text.find('<', from); at != std::string_view::npos; at = text.find('<', at + 1)) {
        size_t end = at + 1;
        while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) != 0 || text[end] == '-' ||
                                     text[end] == ':')) {
            ++end;
        }
        if (end == at + 1 || end >= text.size() || std::isalpha(static_cast<unsigned char>(text[at + 1])) == 0) {
            continue;
        }
        std::string_view name = text.substr(at + 1, end - at - 1);
        if (const size_t colon = name.rfind(':'); colon != std::string_view::npos) {
            name = name.substr(colon + 1);
        }
        const char after = text[end];
        if (after != '>' && after != '/' && after != ' ' && after != '\t' && after != '\r' && after != '\n') {
            continue;
        }
        if (name.starts_with('m') || text.compare(end, 2, "/>") == 0 ||
            std::find(std::begin(kContent), std::end(kContent), name) != std::end(kContent)) {
            return true;
        }
    }
    return false;
}

// The bytes of a flavour; nothing when it is not offered or cannot be read.
std::optional<std::string> ReadFlavour(const ClipboardData* clip, std::string_view name) {
    std::string bytes;
    if (clip == nullptr || !clip->HasFormat(name) || !clip->GetData(name, bytes)) {
        return std::nullopt;
    }
    return bytes;
}

// The equation of a "QXF." text (its form ends at the first ".qxf" after the marker): decoded and unpacked.
bool DecodeCarried(std::string_view text, std::string& qxf) {
    const size_t end = text.find(".qxf", 4);
    const std::vector<uint8_t> packed = DecodeQXFData(text.substr(0, end == std::string_view::npos ? end : end + 4));
    if (packed.empty()) {
        return false;
    }
    size_t length = 0;
    qxzip_holder* unpacked = qxzip_decompress(packed.data(), packed.size(), &length);
    if (unpacked == nullptr) {
        return false;
    }
    // The length field counts 10 bytes beyond the text.
    qxf.assign(reinterpret_cast<const char*>(unpacked->data), length >= 10 ? length - 10 : 0);
    qxzip_free(unpacked);
    return !qxf.empty();
}

// The text holds exactly one character.
bool IsOneCharacter(const std::string& text) {
    if (text.empty()) {
        return false;
    }
    size_t pos = 0;
    NextUtf8(text, pos);
    return pos == text.size();
}

std::string Lowered(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

std::string_view Trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// The text without its MathType data: every run of lines from the one that opens the data ("MathType!MTEF!", or
// "MathType@MTEF@") to the one that closes it ("MathType!End!", or "MathType@End@"), or to the end of the text
// when none closes it.
std::string WithoutMathTypeData(std::string text) {
    for (const char mark : {'!', '@'}) {
        const std::string open = std::string("MathType") + mark + "MTEF" + mark;
        const std::string close = std::string("MathType") + mark + "End" + mark;
        for (size_t at = text.find(open); at != std::string::npos; at = text.find(open, at)) {
            const size_t lineStart = text.find_last_of("\r\n", at);
            const size_t from = lineStart == std::string::npos ? 0 : lineStart + 1;
            const size_t end = text.find(close, at + open.size());
            const size_t lineEnd = end == std::string::npos ? end : text.find_first_of("\r\n", end);
            if (lineEnd == std::string::npos) {
                text.erase(from);
                break;
            }
            // The line break after the closing line goes with it (CR LF as one).
            const size_t to = text.compare(lineEnd, 2, "\r\n") == 0 ? lineEnd + 2 : lineEnd + 1;
            text.erase(from, to - from);
            at = from;
        }
    }
    return text;
}

// "%24...%24": every "%" and the two characters after it become the byte they spell (0 a blank).
std::string DecodePercentDollars(const std::string& text) {
    const size_t first = text.find("%24");
    const size_t last = text.rfind("%24");
    if (first == std::string::npos || last == first) {
        return text;
    }
    const std::string stretch = text.substr(first, last + 3 - first);
    if (stretch.size() < 6) {
        return text;
    }
    std::string decoded;
    for (size_t i = 0; i < stretch.size(); ++i) {
        if (stretch[i] == '%' && i + 2 < stretch.size()) {
            const int value = HexDigitValue(stretch[i + 1]) * 16 + HexDigitValue(stretch[i + 2]);
            decoded += value == 0 ? ' ' : static_cast<char>(value);
            i += 2;
        } else {
            decoded += stretch[i];
        }
    }
    return decoded;
}

enum class latex_result { converted, failed, exhausted };

// The LaTeX reader, again on the segment it hands back ("$$" display math) with its "$$" pair made "\[" and "\]",
// so that it stays display math, until it reads a segment itself or no "$$" is left.
latex_result ConvertLatexRepeated(std::string text, const MlConvertOptions& options, std::string& qxf) {
    constexpr std::string_view pair = "$$";
    constexpr std::string_view open = "\\[";
    constexpr std::string_view close = "\\]";
    const PasteConverters& convert = ThePasteConverters();
    // Each round takes a "$$" out of the text, so the count of its characters bounds the rounds.
    for (size_t round = 0; round <= text.size() + 1; ++round) {
        bool more = false;
        std::string rest;
        std::string out;
        if (!convert.latex(text, out, options, more, rest)) {
            return latex_result::failed;
        }
        if (!more) {
            qxf = std::move(out);
            return latex_result::converted;
        }
        const size_t a = rest.find(pair);
        if (a == std::string::npos) {
            return latex_result::exhausted;
        }
        rest.replace(a, pair.size(), open);
        const size_t b = rest.find(pair, a + open.size());
        if (b != std::string::npos) {
            rest.replace(b, pair.size(), close);
        }
        text = std::move(rest);
    }
    return latex_result::exhausted;
}

// Tells the user that the text cannot be read as LaTeX (labelled `label`), where the reader has no reading of it
// whole, though it would read a part.
void ShowUnreadableLatex(std::string_view label) {
    MlReportError(MlErrIllegalLatex, "MlConvertLatexToQxf");
    ShowImportError(label);
}

// Formulas with text around and between them, as one formula that holds the text in text boxes: "$a$ and $b$"
// becomes "$a\text{ and }b$". A comment sign in the text is the character (the reader takes no comment around the
// formulas of a text that is no whole document).
std::string FormulasWithTextBetween(std::string_view text, const MlLatexMathLayout& layout) {
    std::string out = "$";
    const auto addText = [&](std::string_view between) {
        if (between.find_first_not_of(" \t\r\n") == std::string_view::npos) {
            out += between;
            return;
        }
        out += "\\text{";
        for (size_t at = 0; at < between.size(); ++at) {
            if (between[at] == '%' && !MlLatexEscaped(between, at)) {
                out += '\\';
            }
            out += between[at];
        }
        out += '}';
    };
    size_t from = 0;
    for (const MlLatexMathPlace& place : layout.Segments) {
        addText(text.substr(from, place.Open - from));
        out += text.substr(place.Begin, place.End - place.Begin);
        from = place.Close;
    }
    addText(text.substr(from));
    out += '$';
    return out;
}

// Display math of the TeX dialect and nothing else: dollars ("$" or "$$") at the two ends of the text, none escaped,
// no dollar between them and no comment, which would take the closing dollars in ("$a % b$"); only then does the
// dialect's reading of the maths between them hold every character of the text.
bool IsLoneDisplayMath(std::string_view text) {
    const size_t ends = text.starts_with("$$") && text.ends_with("$$") ? 2 : 1;
    if (text.size() < 2 * ends || text.front() != '$' || text.back() != '$' ||
        MlLatexEscaped(text, text.size() - 1)) {
        return false;
    }
    const std::string_view inside = text.substr(ends, text.size() - 2 * ends);
    for (size_t at = inside.find_first_of("$%"); at != std::string_view::npos; at = inside.find_first_of("$%", at + 1)) {
        if (!MlLatexEscaped(inside, at)) {
            return false;
        }
    }
    return true;
}

// A tree of the TeX-dialect reader as a whole QXF text with the engine's settings and title; the tree is freed.
bool WriteTexTree(ceqn_editor& e, ceq* tree, std::string& qxf) {
    if (tree == nullptr) {
        return false;
    }
    struct restore_root {
        ceqn_editor& engine;
        ceq* saved;
        ~restore_root() { engine.SetRoot(saved); }
    } guard{e, e.GetRoot()};
    // The white of the text's phantoms goes with the text as the LaTeX reader's white does; the paste then merges
    // it into the equation's table as it merges that.
    struct remove_white {
        ceqn_editor& engine;
        uint32_t id = 0;
        ~remove_white() {
            if (id != 0) {
                engine.colors.RemoveById(id);
            }
        }
    } white{e};
    bool ok = false;
    try {
        ok = tex_adopt_white(e, tree, &white.id);
        e.SetRoot(tree);
        ceqn_export_mgr writer;
        mystring out;
        ok = ok && writer.WriteDocument(&e, out);
        qxf.assign(out.c_str(), out.GetLength());
    } catch (uint32_t) {
        ok = false;
    }
    guard.engine.SetRoot(guard.saved);
    FreeTexDialectTree(tree);
    return ok && !qxf.empty();
}

}  // namespace

MlConvertOptions PasteConvertOptions() {
    MlConvertOptions options = MlEditorImportOptions(static_cast<uint16_t>(GetImpExpOption("CompactFormat", 1)));
    options.OmitAsterisk = static_cast<uint16_t>(GetImpExpOption("AsciiMathOmitAsterisk", 0));
    options.SkipSpeechCheck = 0;
    return options;
}

bool caction_paste::Do() {
    if (!MayRun()) {
        return false;
    }
    const PasteChannel& channel = ThePasteChannel();
    if (channel.droppedQxf) {
        return Insert(source{*channel.droppedQxf, true});
    }
    if (channel.convertSelection && editor->hasSelection != 0) {
        return FromSelection();
    }
    std::string text;
    if (channel.droppedText) {
        text = *channel.droppedText;
    } else {
        const ClipboardData* clip = GetClipboardReader();
        if (std::optional<std::string> plain = ReadFlavour(clip, kMimeText)) {
            if (channel.asText) {
                return TypeText(*plain);
            }
            if (IsOneCharacter(*plain)) {
                return TypeText(*plain);
            }
            text = std::move(*plain);
        }
        source found;
        if (FromFlavours(found)) {
            return Insert(found);
        }
        if (std::optional<std::string> mathml = ReadFlavour(clip, kMimeMathML)) {
            text = std::move(*mathml);
        }
    }
    if (text.empty() || (text.size() == 1 && static_cast<signed char>(text[0]) <= 0x21)) {
        return false;
    }
    return FromText(text);
}

bool caction_paste::Insert(const source& found) {
    insert_mode mode;
    mode.minimumLength = true;
    mode.recognize = !found.native;
    if (InsertQxf(found.qxf, mode)) {
        return true;
    }
    if (readFailed_) {
        Messages().Show(kUnreadable);
    }
    return false;
}

bool caction_paste::TypeText(const std::string& text) {
    if (text.size() > kMaxTypedText) {
        Messages().Show(kTooLong);
        return false;
    }
    ceqn_editor* e = editor;
    bool afterReturn = false;
    size_t pos = 0;
    while (pos < text.size()) {
        const uint32_t u = NextUtf8(text, pos);
        if (u == 0) {
            break;
        }
        // A line ends at CR, LF or CR LF.
        if (u == '\r' || u == '\n') {
            if (u == '\r' || !afterReturn) {
                e->Return();
            }
            afterReturn = u == '\r';
            continue;
        }
        afterReturn = false;
        if (u == 0xFFFD) {
            Messages().Beep(kBeepDefault);  // a byte that is no UTF-8
            continue;
        }
        // A character of code page 1252 is its byte; any other is kept as its code point.
        e->TypeChar(CodePointToCharCode(u));
    }
    return true;
}

bool caction_paste::FromSelection() {
    ceqn_editor* e = editor;
    ceqn_position sel;
    if (!e->GetOrderedSelection(sel) || sel.startBox == nullptr) {
        return false;
    }
    ceq* first = sel.startElement != nullptr ? sel.startElement->next : sel.startBox->firstChild;
    while (first != nullptr && first->kind != ceq::kChar) {
        first = first->next;
    }
    if (first == nullptr) {
        Messages().Beep(kBeepNothingToInsert);
        return false;
    }
    std::string tex;  // code page 1252
    if (!(first->subtype != 2 && first->param == '$')) {
        tex += '$';
    }
    ceq* box = sel.startBox;
    for (ceq* n = first;;) {
        if (n == nullptr) {
            if (box == sel.endBox || box->next == nullptr) {
                break;
            }
            box = box->next;
            n = box->firstChild;
            continue;
        }
        if (n->kind == ceq::kChar && n->subtype == 2) {
            if (n->param < ceqn_table::kSymbolCount) {
                const ceqn_symbol& symbol = ceqn_table::GetSymbol(n->param);
                if (symbol.code == '+' || symbol.code == '-' || symbol.code == '=') {
                    tex += static_cast<char>(symbol.code);
                } else if (symbol.name != nullptr) {
                    // The name TeX sets the symbol's glyph by, which the dialect reads back as that symbol.
                    const std::string_view glyphName = tex_glyph_name(symbol.name);
                    tex += glyphName.empty() ? std::string_view(symbol.name) : glyphName;
                }
            }
        } else if (n->kind == ceq::kChar) {
            tex += static_cast<char>(n->param & 0xFF);
        } else if (n->kind == ceq::kSpace) {
            tex += ' ';
        }
        if (n == sel.endElement) {
            break;
        }
        n = n->next;
    }
    if (tex.back() != '$') {
        tex += '$';
    }

    const PasteConverters& convert = ThePasteConverters();
    const MlConvertOptions options = PasteConvertOptions();
    std::string text = Cp1252TextToUtf8(tex);
    // The selection is converted whole or not at all: the reader reads the first formula alone, which would leave
    // the rest out ("\text{$x$}$+y" read as x). Formulas with text between them ("$a$ and $b$") are read as the
    // one formula TeX sets of them, the text in a text box; a dollar that no partner closes leaves TeX no reading,
    // and the user, told that the selection cannot be read, keeps it as it is.
    if (const MlLatexMathLayout layout = MlFindLatexMath(text);
        !layout.Segments.empty() && !(layout.FirstIsWhole && layout.Closed)) {
        if (!layout.Closed) {
            ShowUnreadableLatex("TeX");
            return false;
        }
        text = FormulasWithTextBetween(text, layout);
    }
    for (size_t round = 0; round <= tex.size(); ++round) {
        bool more = false;
        std::string rest;
        std::string out;
        if (!convert.latex(text, out, options, more, rest)) {
            // Told that the selection cannot be read, the user keeps it as it is: the TeX dialect's reading of
            // it would keep a part and drop the rest.
            ShowImportError("TeX");
            return false;
        }
        if (!more) {
            return Insert(source{std::move(out), false});
        }
        if (Keyboard().IsCapsLockOn()) {
            break;
        }
        const size_t a = rest.find('$');
        if (a == std::string::npos) {
            break;
        }
        rest[a] = ' ';
        const size_t b = rest.find('$', a + 2);
        if (b != std::string::npos) {
            rest[b] = ' ';
        }
        text = std::move(rest);
    }
    bool read = false;
    const bool inserted = InsertTex(ReadTexDisplayMath(tex, PasteConvertOptions()), read);
    if (read) {
        return inserted;
    }
    Messages().Beep(kBeepNothingToInsert);
    return false;
}

bool caction_paste::InsertTex(TexDisplayReading reading, bool& read, bool whole) {
    if (whole && reading.leftOut) {
        FreeTexDialectTree(reading.tree);
        read = false;
        return false;
    }
    std::string qxf;
    read = reading.tree != nullptr ? WriteTexTree(*editor, reading.tree, qxf) : !reading.qxf.empty();
    if (!read) {
        return false;
    }
    const bool inserted = Insert(source{reading.tree != nullptr ? std::move(qxf) : std::move(reading.qxf), false});
    if (inserted && !reading.warning.empty()) {
        Messages().Show(reading.warning);
    }
    return inserted;
}

bool caction_paste::FromFlavours(source& found) {
    const ClipboardData* clip = GetClipboardReader();
    if (clip == nullptr) {
        return false;
    }
    if (std::optional<std::string> own = ReadFlavour(clip, kMimeQuintalex)) {
        found = source{std::move(*own), true};
        return true;
    }
    if ((clip->HasFormat(kFormatEmbeddedObject) || clip->HasFormat(kFormatEmbedSource)) &&
        clip->HasFormat(kFormatObjectDescriptor)) {
        CDataObjectTranslator translator;
        std::string qxf;
        if (translator.GetEquationFromDataObject(clip, qxf)) {
            found = source{std::move(qxf), false};
            return true;
        }
    }
    if (std::optional<std::string> picture = ReadFlavour(clip, kMimeMetafile)) {
        const size_t at = picture->size() > 4000 ? picture->find("\\INFORMATION") : std::string::npos;
        if (at != std::string::npos) {
            const size_t end = picture->find('\0', at);
            found = source{picture->substr(at, end == std::string::npos ? end : end - at), true};
            return true;
        }
    }
    if (std::optional<std::string> png = ReadFlavour(clip, kMimePng)) {
        constexpr std::string_view kKeyword = "tEXtQuintalex";
        const size_t at = png->find(kKeyword);
        if (at != std::string::npos && at >= 4) {
            const auto* p = reinterpret_cast<const uint8_t*>(png->data()) + at - 4;
            const uint64_t field = (uint64_t{p[0]} << 24) | (uint64_t{p[1]} << 16) | (uint64_t{p[2]} << 8) | p[3];
            const uint64_t start = uint64_t{at} + kKeyword.size() + 1;  // after the keyword's zero byte
            if (field >= 110 && start <= png->size() && field - 10 <= png->size() - start) {
                std::string qxf;
                if (DecodeCarried(std::string_view(*png).substr(start, field - 10), qxf)) {
                    found = source{std::move(qxf), true};
                    return true;
                }
            }
        }
    }
    return false;
}

bool caction_paste::FromText(const std::string& original) {
    const PasteConverters& convert = ThePasteConverters();
    const MlConvertOptions options = PasteConvertOptions();
    std::string text = original;
    std::string out;

    if (Contains(text, "MathType!MTEF!") || Contains(text, "MathType@MTEF@")) {
        const std::string bytes = Utf8ToCp1252Text(text);
        if (convert.mathType(bytes.data(), bytes.size(), out, options)) {
            return Insert(source{std::move(out), false});
        }
        ShowImportError("MathType");
        // The order goes on without the data lines, which are no text to type: MathType's TeX translators write the
        // TeX after them. A MathML document that carries MathType data in an annotation is read whole as MathML.
        if (!Contains(text, "<math") && !Contains(text, "<m:math") && !Contains(text, "<mml:math")) {
            text = WithoutMathTypeData(std::move(text));
            if (Trimmed(text).empty()) {
                return false;
            }
        }
    }

    const size_t wiki = text.find("<math>");
    if (wiki != std::string::npos && !HoldsMathMLElement(text, wiki + 1)) {
        bool more = false;
        std::string rest;
        if (convert.latex(text, out, options, more, rest) && !more) {
            return Insert(source{std::move(out), false});
        }
        if (!more) {
            ShowImportError("Wiki equation");
        }
    } else if (const size_t bracket = text.find("[math]");
               bracket != std::string::npos && text.find("<m", bracket + 1) == std::string::npos) {
        const size_t from = bracket + 6;
        const size_t to = text.find("[/math", from);
        bool more = false;
        std::string rest;
        if (convert.latex(text.substr(from, to == std::string::npos ? to : to - from), out, options, more, rest) &&
            !more) {
            return Insert(source{std::move(out), false});
        }
        if (!more) {
            ShowImportError("Edmodo equation");
        }
    }

    if (Contains(text, "<math") || Contains(text, "<m:math") || Contains(text, "<mml:math")) {
        if (GetImpExpOption("MathMLImpQXFAnno", 1) != 0) {
            const size_t name = text.find("\"Quintalex\"");
            const size_t marker = name == std::string::npos ? name : text.find("QXF.", name);
            if (marker != std::string::npos && DecodeCarried(std::string_view(text).substr(marker), out)) {
                return Insert(source{std::move(out), true});
            }
        }
        if (GetImpExpOption("MathMLImpTexAnno", 0) != 0) {
            const size_t annotation = text.find("<annotation");
            const size_t tex = annotation == std::string::npos ? annotation : text.find("TeX\"", annotation);
            const size_t open = tex == std::string::npos ? tex : text.find('>', tex);
            const size_t close = open == std::string::npos ? open : text.find("</annotation", open);
            if (close != std::string::npos &&
                ConvertLatexRepeated(text.substr(open + 1, close - open - 1), options, out) ==
                    latex_result::converted) {
                return Insert(source{std::move(out), false});
            }
        }
        MlConvertOptions mathml = options;
        mathml.ReplaceDtd = static_cast<uint16_t>(GetImpExpOption("MathMLImpIgnoreDTDPath", 1));
        GetMathMLDtdPath(mathml.DtdPath);
        if (convert.mathml(text, out, mathml)) {
            return Insert(source{std::move(out), false});
        }
        ShowImportError("MathML");
    }

    if (GetImpExpOption("LaTeXImpQXFAnno", 1) != 0) {
        const size_t marker = text.find("QXF.");
        if (marker != std::string::npos && DecodeCarried(std::string_view(text).substr(marker), out)) {
            return Insert(source{std::move(out), false});
        }
    }

    if (const size_t info = text.find("\\INFORMATION"); info != std::string::npos) {
        const size_t content = text.find("\\CONTENT", info);
        if (content != std::string::npos && text.find("\\B", content) != std::string::npos) {
            return Insert(source{Utf8ToCp1252Text(text), true});
        }
    }

    text = DecodePercentDollars(text);

    if (text.size() < 250) {
        const std::string_view trimmed = Trimmed(text);
        if (trimmed == "^" || trimmed == "_" || trimmed.starts_with("http") || trimmed.starts_with("www") ||
            trimmed.starts_with("ftp")) {
            return TypeText(text);
        }
    }

    // Display math in the program's own TeX dialect is read by the dialect's reader before any LaTeX reading.
    if (tex_is_dialect_text(text)) {
        bool read = false;
        const bool inserted = InsertTex(ReadTexDisplayMathText(text, options), read);
        if (read) {
            return inserted;
        }
    }

    // The text is read as written: an inverted exclamation mark is that character ("\text{¡No!}").
    if (!convert.isLatex(text)) {
        const std::string lower = Lowered(text);
        bool speechFirst = false;
        for (const char* word :
             {"plus", "minus", "equals", "times", "multipl", "divide", "subtract", "square", " over ", "add"}) {
            speechFirst = speechFirst || Contains(lower, word);
        }
        // Both readers take characters of any script in UTF-8.
        const auto& first = speechFirst ? convert.speech : convert.asciiMath;
        const auto& second = speechFirst ? convert.asciiMath : convert.speech;
        if (first(text, out, options) || second(text, out, options)) {
            return Insert(source{std::move(out), false});
        }
    }

    // After its first formula the text holds a dollar that no partner closes ("$\mbox{$\mbox{b}}$+c$"): TeX has
    // no reading of it, and the formula alone would drop the rest without a word.
    const MlLatexMathLayout layout = MlFindLatexMath(text);
    const bool unclosed = !layout.Segments.empty() && !layout.Closed;
    switch (unclosed ? latex_result::failed : ConvertLatexRepeated(text, options, out)) {
        case latex_result::converted:
            // A formula that holds nothing to insert ("\[\]", "$ $") converts nothing: the text is typed.
            if (Insert(source{std::move(out), false})) {
                return true;
            }
            return !readFailed_ && TypeText(text);
        case latex_result::failed: {
            // The user is told that the text cannot be read as LaTeX. The TeX dialect still reads its own display
            // math, dollars around the whole text ("$s\hspace7ex k$"), when it leaves nothing out; any other text
            // is typed as it stands, every character kept, as a text nothing reads is: the dialect reads the maths
            // between its dollars alone and would drop the rest without a word ("a \$ b $ c" read as "bc").
            if (unclosed) {
                ShowUnreadableLatex("LaTeX");
            } else {
                ShowImportError("LaTeX");
            }
            if (IsLoneDisplayMath(Trimmed(text))) {
                bool read = false;
                if (InsertTex(ReadTexDisplayMathText(text, options), read, true)) {
                    return true;
                }
            }
            return TypeText(text);
        }
        case latex_result::exhausted:
            break;
    }

    bool read = false;
    const bool inserted = InsertTex(ReadTexDisplayMathText(text, options), read);
    if (read) {
        return inserted;
    }
    return TypeText(text);
}
