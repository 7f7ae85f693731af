#include "convert/tree/ml_underover.h"

#include "convert/tree/ml_row_text.h"

#include "convert/tree/ml_asciimath_names.h"
#include "convert/tree/ml_error.h"
#include "convert/tree/ml_format.h"
#include "convert/tree/ml_tmpl2_support.h"
#include "convert/tree/ml_vocab_symbols.h"

namespace {

// LaTeX conditions of a decoration.
enum LatexGate { kAnyFlavour, kAmsOnly, kMnSymbolOnly, kLatexFlavourOnly };

struct DecorationRow {
    int32_t templateNumber;
    int32_t kind;
    const char* name;      // the warning name wherever the notation has no form
    const char* latex;     // nullptr: no LaTeX
    LatexGate gate;
    const char* ascii;     // nullptr: no AsciiMath
    const char* wolfram;   // nullptr: no Wolfram Alpha symbol
    const char* speech;    // nullptr: not spoken
};

constexpr DecorationRow kDecorations[] = {
    {43, 29, "under left arrow", "\\underleftarrow", kAmsOnly, nullptr, "\\[LeftArrow]", "left arrow"},
    {43, 30, "under right arrow", "\\underrightarrow", kAmsOnly, nullptr, "\\[RightArrow]", "right arrow"},
    {43, 31, "under left right arrow", "\\underleftrightarrow", kAmsOnly, nullptr, "\\[LeftRightArrow]",
     "right left arrow"},
    {43, 52, "under left down harpoon", nullptr, kAnyFlavour, nullptr, "\\[DownLeftVector]", nullptr},
    {43, 54, "under right down harpoon", nullptr, kAnyFlavour, nullptr, "\\[DownRightVector]", nullptr},
    {44, 29, "over left arrow", "\\overleftarrow", kAnyFlavour, nullptr, "\\[LeftArrow]", "left arrow"},
    {44, 30, "over right arrow", "\\overrightarrow", kAnyFlavour, "vec", "\\[RightArrow]", "right arrow"},
    {44, 31, "over left right arrow", "\\overleftrightarrow", kAmsOnly, nullptr, "\\[LeftRightArrow]",
     "right left arrow"},
    {44, 51, "over left harpoon up", "\\overleftharpoon", kMnSymbolOnly, nullptr, "\\[LeftVector]", nullptr},
    {44, 53, "over right harpoon up", "\\overrightharpoon", kMnSymbolOnly, nullptr, "\\[RightVector]", nullptr},
    {45, 16, "under brace", "\\underbrace", kAnyFlavour, "ubrace", nullptr, "under curly bracket"},
    {45, 18, "under bracket", nullptr, kAnyFlavour, nullptr, nullptr, "under bracket"},
    {45, 20, "under parenthesis", nullptr, kAnyFlavour, nullptr, nullptr, "under parenthesis"},
    {45, 23, "under line", "\\underline", kAnyFlavour, "ul", nullptr, "bar"},
    {45, 25, "under double line", "\\underline{\\underline", kAnyFlavour, nullptr, nullptr, nullptr},
    {46, 15, "over brace", "\\overbrace", kAnyFlavour, "obrace", nullptr, "over curly bracket"},
    {46, 17, "over bracket", nullptr, kAnyFlavour, nullptr, nullptr, "over bracket"},
    {46, 19, "over parentheses", nullptr, kAnyFlavour, "overarc", nullptr, "over parenthesis"},
    {46, 23, "over line", "\\overline", kAnyFlavour, "bar", nullptr, "bar"},
    {46, 25, "over double line", "\\overline{\\overline", kAnyFlavour, nullptr, nullptr, nullptr},
    {46, 41, "over tilde", "\\widetilde", kLatexFlavourOnly, "tilde", nullptr, "tilda"},
    {46, 42, "over hat", "\\widehat", kAnyFlavour, "hat", nullptr, "hat"},
};

const DecorationRow* FindDecoration(int32_t templateNumber, int32_t kind) {
    for (const DecorationRow& row : kDecorations) {
        if (row.templateNumber == templateNumber && row.kind == kind) {
            return &row;
        }
    }
    return nullptr;
}

bool IsUnderOverTemplate(int32_t templateNumber) { return templateNumber >= 43 && templateNumber <= 46; }

bool IsLatexFlavour(const MlLatexOptions& options) { return options.Flavour == 0 || options.Flavour == 1; }

// Whether the kind writes a decoration whose command is gated: the LaTeX kinds where its package is chosen (or, for
// a command of LaTeX's own, always); MediaWiki, whose renderers know amsmath's arrows and the wide tilde, for those.
bool KindWritesGated(LatexGate gate, const MlLatexOptions& options) {
    switch (gate) {
    case kAnyFlavour: return true;
    case kLatexFlavourOnly: return IsLatexFlavour(options) || options.Flavour == 2;
    case kAmsOnly:
        return options.Flavour == 2 || (IsLatexFlavour(options) && (options.Packages & MlLatexPackageAms) != 0);
    case kMnSymbolOnly: return IsLatexFlavour(options) && (options.Packages & MlLatexPackageMnSymbol) != 0;
    }
    return false;
}

// The name of a decoration in warnings: its row's, or the kind rule's when the pair has no row.
std::string DecorationName(const DecorationRow* row, int32_t kind) {
    return row != nullptr ? std::string(row->name) : MlVariableKindName(kind);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// CMlUnderOver

CMlUnderOver::CMlUnderOver(int32_t templateNumber, int32_t symbolKind)
    : TemplateNumber(templateNumber), SymbolKind(symbolKind) {
    Kind = MlKindUnderOver;
    Box = new CMlBox();
    AddChild(Box);
}

namespace {

// The entity of a horizontal symbol as MathML writes it: the horizontal braces are U+23DE and U+23DF, not the
// vertical presentation forms U+FE37 and U+FE38 the symbol table carries for the readers.
std::string HorizontalSymbolEntity(int32_t kind, int32_t entityMode) {
    std::string entity = MlGetEntityNameById2(kind, entityMode);
    const uint32_t code = MlCodeOfNumericEntity(entity);
    if (code == 0xFE37) {
        entity = "#x23de";
    } else if (code == 0xFE38) {
        entity = "#x23df";
    }
    return entity;
}

}  // namespace

bool CMlUnderOver::GenerateMathML(CMlXMLDocument& document, const CMlXMLElement& parent, uint8_t contentMarkup,
                                  uint8_t, const MlMathMLOptions& options) {
    const std::string symbol = HorizontalSymbolEntity(SymbolKind, options.Entity);
    if (symbol == "?") {
        MlReportError(MlErrIllegalQxf, "CMlUnderOver::GenerateMathML");
        return false;
    }
    if (!IsUnderOverTemplate(TemplateNumber)) {
        return true;
    }
    CMlXMLElement target = GenerateMathMLStyle(contentMarkup, document, parent, 1);
    const bool under = TemplateNumber == 43 || TemplateNumber == 45;
    CMlXMLElement script = document.CreateElement(under ? "munder" : "mover");
    target.AppendChild(script);
    script.SetAttribute("accent", "true");
    if (!Box->GenerateMathML(document, script, 0, 1, options)) {
        return false;
    }
    // The mark spans its base, and says so: an arrow over one letter that does not stretch is the vector accent.
    CMlXMLElement mo = document.CreateElement("mo");
    mo.SetAttribute("stretchy", "true");
    script.AppendChild(mo);
    AppendTextNode(symbol, document, mo);
    return true;
}

std::string CMlUnderOver::GenerateQxf(const MlConvertOptions& options) {
    return "\\T" + GenerateQxfAttributeForMac(options) + "(" + MlFormatInt(TemplateNumber) + "){" +
           Box->GenerateQxf(options) + "\\V" + GenerateQxfAttribute(options, 1, true) + "(" +
           MlFormatInt(SymbolKind) + ")}";
}

void CMlUnderOver::WriteLatex(std::string& out, const MlLatexOptions& options) {
    // A decoration LaTeX writes is written in place; anything else as GenerateLatex builds it.
    const DecorationRow* row =
        IsUnderOverTemplate(TemplateNumber) ? FindDecoration(TemplateNumber, SymbolKind) : nullptr;
    bool writes = row != nullptr && row->latex != nullptr;
    writes = writes && KindWritesGated(row->gate, options);
    if (!writes) {
        out += GenerateLatex(options);
        return;
    }
    const size_t start = out.size();
    out += row->latex;
    WriteLatexGroup(out, Box, '{', '}', options);
    if (SymbolKind == 25) {
        out += '}';
    }
    ApplyLatexAttributeAt(out, start, options);
}

namespace {

// A symbol set over or under a base in the form a LaTeX kind has: amsmath's "\overset" and "\underset" where the
// kind has amsmath, else the base as an operator with the symbol as its limit, braced so that the whole keeps the
// spacing of an ordinary atom. `base` is a group already.
std::string LatexStacked(const std::string& symbol, const std::string& base, bool over,
                         const MlLatexOptions& options) {
    if (MlLatexHasAms(options)) {
        return (over ? "\\overset{" : "\\underset{") + symbol + "}" + base;
    }
    return "{\\mathop" + base + "\\limits" + (over ? "^{" : "_{") + symbol + "}}";
}

// The nearest LaTeX of a decoration the kind has no command for, so that the base is never lost: a bracket as the
// brace, an arc, arrow or harpoon set over or under the base, a wide tilde as the tilde accent, and for any other
// decoration the base alone. `became` names the form the decoration is written in, empty for the base alone.
std::string LatexDecorationFallback(int32_t templateNumber, int32_t kind, const std::string& base,
                                    const MlLatexOptions& options, std::string& became) {
    static constexpr struct {
        int32_t templateNumber;
        int32_t kind;
        const char* symbol;
    } kStacked[] = {
        {43, 29, "\\leftarrow"},      {43, 30, "\\rightarrow"},      {43, 31, "\\leftrightarrow"},
        {43, 52, "\\leftharpoondown"}, {43, 54, "\\rightharpoondown"}, {44, 31, "\\leftrightarrow"},
        {44, 51, "\\leftharpoonup"},   {44, 53, "\\rightharpoonup"},   {45, 20, "\\smile"},
        {46, 19, "\\frown"},
    };
    if (templateNumber == 46 && kind == 17) {
        became = "\\overbrace";
        return "\\overbrace" + base;
    }
    if (templateNumber == 45 && kind == 18) {
        became = "\\underbrace";
        return "\\underbrace" + base;
    }
    if (templateNumber == 46 && kind == 41) {
        became = "\\tilde";
        return "\\tilde" + base;
    }
    for (const auto& row : kStacked) {
        if (row.templateNumber == templateNumber && row.kind == kind) {
            const bool over = templateNumber == 44 || templateNumber == 46;
            became = std::string(row.symbol) + (over ? " over it" : " under it");
            return LatexStacked(row.symbol, base, over, options);
        }
    }
    became.clear();
    return base;
}

}  // namespace

std::string MlLatexDecoration(int32_t templateNumber, int32_t kind, const std::string& base,
                              const MlLatexOptions& options, std::string& note) {
    note.clear();
    const DecorationRow* row = FindDecoration(templateNumber, kind);
    std::string lost;    // the warning detail of a decoration the kind cannot write
    std::string notice;  // the packages that have its command
    if (row == nullptr || row->latex == nullptr) {
        lost = DecorationName(row, kind);
    } else if (KindWritesGated(row->gate, options)) {
        // written as it stands
    } else if (!IsLatexFlavour(options)) {
        lost = row->name;
    } else if (row->gate == kAmsOnly || row->gate == kMnSymbolOnly) {
        const uint32_t package = row->gate == kAmsOnly ? MlLatexPackageAms : MlLatexPackageMnSymbol;
        if ((options.Packages & package) == 0) {
            lost = row->name;
            notice = CMlBase::GetLatexPackageNotice(package);
        }
    }
    if (!lost.empty()) {
        // What the user typed under the decoration is written all the same; the warning names the form the
        // decoration became, or that it is lost.
        std::string became;
        const std::string text = LatexDecorationFallback(templateNumber, kind, base, options, became);
        note = became.empty() ? MlLatexNotConverted(lost + notice, options)
                              : MlLatexNearestForm(lost, became, notice, options);
        return text;
    }
    std::string body = row->latex + base;
    if (kind == 25) {
        body += "}";
    }
    return body;
}

std::string CMlUnderOver::GenerateLatex(const MlLatexOptions& options) {
    const std::string base = WrapBracket(Box->GenerateLatex(options), 1);
    if (!IsUnderOverTemplate(TemplateNumber)) {
        return GenerateLatexAttribute(std::string(), options);
    }
    std::string note;
    const std::string text = MlLatexDecoration(TemplateNumber, SymbolKind, base, options, note);
    return note + GenerateLatexAttribute(text, options);
}

std::string CMlUnderOver::GenerateAsciiMath(const MlAsciiMathOptions& options) {
    std::string text;
    AppendAsciiMath(text, options);
    return text;
}

void CMlUnderOver::AppendAsciiMath(std::string& out, const MlAsciiMathOptions& options) {
    if (!IsUnderOverTemplate(TemplateNumber)) {
        return;
    }
    const DecorationRow* row = FindDecoration(TemplateNumber, SymbolKind);
    std::string text;
    if (row != nullptr && row->ascii != nullptr) {
        text = row->ascii;
    } else {
        // A decoration AsciiMath has no word for: its character under or over the base, where AsciiMath
        // stretches it over the base as MathML does.
        const uint32_t code = MlCodeOfNumericEntity(MlGetEntityNameById2(SymbolKind, 0));
        const std::string character = code != 0 ? MlAsciiMathCharacterText(code) : std::string();
        if (character.empty()) {
            // Named in a warning; the base is written alone.
            MlAsciiMathNearestForm(DecorationName(row, SymbolKind), "without the decoration");
            AppendAsciiMathParenthesised(out, Box, options);
            return;
        }
        const bool under = TemplateNumber == 43 || TemplateNumber == 45;
        text = (under ? "underset(" : "overset(") + character + ")";
    }
    AppendAsciiMathArgument(text, Box, options);
    MlAppendAsciiMath(out, text);
}

std::string CMlUnderOver::GenerateWolframAlpha(const MlAsciiMathOptions& options) {
    const std::string base = TrimBlanks(Box->GenerateWolframAlpha(options));
    if (TemplateNumber == 43 || TemplateNumber == 44) {
        const DecorationRow* row = FindDecoration(TemplateNumber, SymbolKind);
        std::string symbol;
        if (row != nullptr && row->wolfram != nullptr) {
            symbol = row->wolfram;
        } else {
            MlReportWarning(kMlNotConverted, MlVariableKindName(SymbolKind));
        }
        return (TemplateNumber == 43 ? "UnderScript[" : "OverScript[") + base + "," + symbol + "]";
    }
    if (TemplateNumber == 45 || TemplateNumber == 46) {
        // No decoration under or over a base has a symbol: it is named in a warning and the base written alone.
        MlTextNotConverted(DecorationName(FindDecoration(TemplateNumber, SymbolKind), SymbolKind));
        return base;
    }
    return std::string();
}

void CMlUnderOver::WriteMathSpeech(std::string& out, const MlMathSpeechOptions& options) {
    if (!IsUnderOverTemplate(TemplateNumber)) {
        return;
    }
    const DecorationRow* row = FindDecoration(TemplateNumber, SymbolKind);
    if (row == nullptr || row->speech == nullptr) {
        // A decoration without words is named in a warning; the base is spoken alone.
        MlTextNotConverted(DecorationName(row, SymbolKind));
        Box->WriteMathSpeech(out, options);
        return;
    }
    const bool under = TemplateNumber == 43 || TemplateNumber == 45;
    AppendSpeechWords(out, under ? "underscript" : "overscript", options, 2);
    Box->WriteMathSpeech(out, options);
    AppendSpeechWords(out, under ? "under" : "over", options, 3);
    AppendSpeechWords(out, row->speech, options, 0);
    AppendSpeechEnd(out, under ? "end underscript" : "end overscript", options);
}

std::string CMlUnderOver::GenerateMathSpeech(const MlMathSpeechOptions& options) {
    std::string text;
    WriteMathSpeech(text, options);
    return text;
}

// ---------------------------------------------------------------------------------------------------------------
// CMlUpperLowerHorizontal

CMlUpperLowerHorizontal::CMlUpperLowerHorizontal(int32_t templateNumber_, int32_t symbolCode_)
    : templateNumber(templateNumber_), symbolCode(symbolCode_) {
    bodyBox = new CMlBox();
    AddChild(bodyBox);
    labelBox = new CMlBox();
    AddChild(labelBox);
}

std::string CMlUpperLowerHorizontal::GetFenceName() const {
    const bool above = templateNumber == 3;
    switch (symbolCode) {
    case 15: return above ? "horizontal over brace" : "under-over variable";
    case 16: return above ? "under-over variable" : "horizontal upder brace";
    case 17: return above ? "horizontal over bracket" : "under-over variable";
    case 18: return above ? "under-over variable" : "horizontal under bracket";
    case 19: return above ? "horizontal over parentheses" : "under-over variable";
    case 20: return above ? "under-over variable" : "horizontal under parentheses";
    default: return MlVariableKindName(symbolCode);
    }
}

bool CMlUpperLowerHorizontal::GenerateMathML(CMlXMLDocument& document, const CMlXMLElement& parent,
                                             uint8_t contentMarkup, uint8_t, const MlMathMLOptions& options) {
    const std::string symbol = HorizontalSymbolEntity(symbolCode, options.Entity);
    if (symbol == "?") {
        MlReportError(MlErrIllegalQxf, "CMlUpperLowerHorizontal::GenerateMathML");
        return false;
    }
    CMlXMLElement target = GenerateMathMLStyle(contentMarkup, document, parent, 1);
    const char* name = templateNumber == 3 ? "mover" : "munder";
    CMlXMLElement outer = document.CreateElement(name);
    target.AppendChild(outer);
    CMlXMLElement inner = document.CreateElement(name);
    outer.AppendChild(inner);
    if (!bodyBox->GenerateMathML(document, inner, 0, 1, options)) {
        return false;
    }
    CMlXMLElement mo = document.CreateElement("mo");
    inner.AppendChild(mo);
    AppendTextNode(symbol, document, mo);
    return labelBox->GenerateMathML(document, outer, 0, 1, options);
}

std::string CMlUpperLowerHorizontal::GenerateQxf(const MlConvertOptions& options) {
    return "\\T" + GenerateQxfAttributeForMac(options) + "(" + MlFormatInt(templateNumber) + "){" +
           bodyBox->GenerateQxf(options) + labelBox->GenerateQxf(options) + "\\V" +
           GenerateQxfAttribute(options, 1, true) + "(" + MlFormatInt(symbolCode) + ")}";
}

std::string CMlUpperLowerHorizontal::GenerateLatex(const MlLatexOptions& options) {
    const std::string body = WrapBracket(bodyBox->GenerateLatex(options), 1);
    const std::string label = WrapBracket(labelBox->GenerateLatex(options), 1);
    const bool latexFlavour = IsLatexFlavour(options);
    const bool above = templateNumber == 3;
    std::string text;
    if (above && symbolCode == 15) {
        text = latexFlavour ? "\\mathop{\\overbrace" + body + "}\\limits^" + label
                            : "\\overset" + label + "{\\overbrace" + body + "}";
    } else if (!above && symbolCode == 16) {
        text = latexFlavour ? "\\mathop{\\underbrace" + body + "}\\limits_" + label
                            : "\\underset" + label + "{\\underbrace" + body + "}";
    } else {
        // The fence is named in the warning; the body and the label are written all the same, a bracket as the
        // brace and a parenthesis as an arc on the body's side of the label.
        std::string decorated = body;
        std::string became;  // the form of the fence, which the warning names; empty where the body stands alone
        if (symbolCode >= 15 && symbolCode <= 18) {
            decorated = (above ? "{\\overbrace" : "{\\underbrace") + body + "}";
            became = above ? "\\overbrace with its label over it" : "\\underbrace with its label under it";
        } else if (symbolCode == 19 || symbolCode == 20) {
            const std::string arc = LatexStacked(above ? "\\frown" : "\\smile", body, above, options);
            decorated = arc.front() == '{' ? arc : "{" + arc + "}";
            became = above ? "\\frown over it, with its label over that" : "\\smile under it, with its label under that";
        }
        const std::string note = became.empty() ? MlLatexNotConverted(GetFenceName(), options)
                                                : MlLatexNearestForm(GetFenceName(), became, "", options);
        return note + GenerateLatexAttribute(
                          LatexStacked(label.substr(1, label.size() - 2), decorated, above, options), options);
    }
    return GenerateLatexAttribute(text, options);
}

// A brace with a label is AsciiMath's brace with the label as its script ("obrace(B)^(L)", which AsciiMath sets
// over the brace); a bracket or a parenthesis is its character over (under) the body, with the label over
// (under) that.
std::string CMlUpperLowerHorizontal::GenerateAsciiMath(const MlAsciiMathOptions& options) {
    const bool above = templateNumber == 3;
    std::string text;
    if (symbolCode == 15 || symbolCode == 16) {
        text = above ? "obrace" : "ubrace";
        AppendAsciiMathArgument(text, bodyBox, options);
        text += above ? '^' : '_';
        AppendAsciiMathParenthesised(text, labelBox, options);
        return text;
    }
    const uint32_t code = MlCodeOfNumericEntity(MlGetEntityNameById2(symbolCode, 0));
    const std::string character = code != 0 ? MlAsciiMathCharacterText(code) : std::string();
    if (character.empty()) {
        // Named in a warning; the body and the label are written one after the other.
        MlTextNotConverted(GetFenceName());
        return WrapParenthesis(bodyBox->GenerateAsciiMath(options)) + " " +
               WrapParenthesis(labelBox->GenerateAsciiMath(options));
    }
    const char* word = above ? "overset" : "underset";
    text = word;
    AppendAsciiMathArgument(text, labelBox, options);
    text += '(';
    text += word;
    text += '(' + character + ')';
    AppendAsciiMathArgument(text, bodyBox, options);
    text += ')';
    return text;
}

std::string CMlUpperLowerHorizontal::GenerateWolframAlpha(const MlAsciiMathOptions& options) {
    MlTextNotConverted(GetFenceName());
    return WrapParenthesis(TrimBlanks(bodyBox->GenerateWolframAlpha(options))) + " " +
           WrapParenthesis(TrimBlanks(labelBox->GenerateWolframAlpha(options)));
}

std::string CMlUpperLowerHorizontal::GenerateMathSpeech(const MlMathSpeechOptions& options) {
    MlTextNotConverted(GetFenceName());
    return bodyBox->GenerateMathSpeech(options) + " " + labelBox->GenerateMathSpeech(options);
}
