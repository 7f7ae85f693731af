/*
 * Writes a base with scripts in seven output notations. One element has a single base, one lower
 * box and one upper box; the other has a row of positions before the base and a row after it, each
 * position with a subscript and a superscript box. A kind number decides which boxes are written
 * and where: 15 to 17 after the base, 18 to 20 before it, 21 to 29 for the single element. Each
 * writer asks the boxes for their own text or nodes and joins the results in the order its
 * notation needs. Every box exists from construction on, whether or not the kind uses it.
 */
#include "convert/tree/ml_script.h"

#include <new>

#include "convert/tree/ml_asciimath_names.h"
#include "convert/tree/ml_error.h"
#include "convert/tree/ml_format.h"
#include "convert/tree/ml_row_text.h"
#include "convert/tree/ml_underover.h"
#include "convert/tree/ml_vocab_symbols.h"
#include "convert/tree/ml_vocab_words.h"

namespace {

// An over script whose box holds only the four dots above (symbol 676), which LaTeX writes "\ddddot".
bool ScriptBoxIsFourDots(const CMlBox* box) {
    constexpr int32_t kFourDotsSymbol = 676;
    // A dynamic_cast of a null pointer gives null, so a missing box, a box that yields no sole
    // element and a sole element of another type all end in the same "no".
    const auto* symbol = box != nullptr ? dynamic_cast<const CMlSymbol*>(box->GetSoleElement()) : nullptr;
    return symbol != nullptr && symbol->SymbolId == kFourDotsSymbol;
}

// A base that is an under or over brace alone (decoration templates 45 and 46 with stretchy kinds 16 and 15): TeX
// sets the scripts of \underbrace and \overbrace under and over it as its labels, "\underbrace{a+b}_{n}".
bool ScriptBoxIsBrace(const CMlBox* box) {
    const auto* brace = box != nullptr ? dynamic_cast<const CMlUnderOver*>(box->GetSoleElement()) : nullptr;
    // Number and stretchy kind have to match as a pair: 45 with 16, or 46 with 15. Template 45
    // with kind 15 is not treated as a brace, and its scripts are written in the ordinary way.
    return brace != nullptr && ((brace->TemplateNumber == 45 && brace->SymbolKind == 16) ||
                                (brace->TemplateNumber == 46 && brace->SymbolKind == 15));
}

// The scripts before the base, the base and the scripts after it, for a notation that writes a script as "_" or
// "^" and the script's text after what it stands on. The scripts before the base stand on preBase, each script
// after the first position on an empty "{}"; script gives a script box's text and baseText the base's, asked for
// once the scripts before the base are written.
template <typename Script, typename Base>
std::string ChainScripts(const CMlMultiScript& element, const char* preBase, Script script, Base baseText) {
    // With script texts "{a}" and "{b}" in a position of kind 18, base text "X" and a position of
    // kind 17 holding "{c}", the result is "{}_{a}^{b}X^{c}" when preBase is "{}".
    std::string text;
    for (int32_t i = 0; i < element.GetPreCount(); ++i) {
        switch (element.GetPreScriptKind(i)) {
            case 18:
                text += preBase;
                text += "_" + script(element.GetPreSubscript(i)) + "^" + script(element.GetPreSuperscript(i));
                break;
            case 19:
                text += preBase;
                text += "_" + script(element.GetPreSubscript(i));
                break;
            case 20:
                text += preBase;
                text += "^" + script(element.GetPreSuperscript(i));
                break;
            // A kind outside 18 to 20, such as the 0 of a position whose kind was not set, writes
            // nothing at all, not even preBase, so no stray empty group is left in the text.
            default: break;
        }
    }
    const std::string base = baseText();
    // The loop below writes the base together with the first position's scripts; with no position
    // after the base it does not run, so the base has to be added here.
    if (element.GetPostCount() == 0) {
        text += base;
    }
    for (int32_t j = 0; j < element.GetPostCount(); ++j) {
        const int32_t k = element.GetPostScriptKind(j);
        if (k < 15 || k > 17) {
            continue;
        }
        // Later positions need an atom of their own. Kinds 16 and 16 on "X" give "X_{a}{}_{b}";
        // without the "{}" TeX would stop at a double subscript, and a subscript followed by a
        // superscript would merge into one position.
        text += j == 0 ? base : std::string("{}");
        if (k == 15) text += "_" + script(element.GetPostSubscript(j)) + "^" + script(element.GetPostSuperscript(j));
        if (k == 16) text += "_" + script(element.GetPostSubscript(j));
        if (k == 17) text += "^" + script(element.GetPostSuperscript(j));
    }
    return text;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// CMlScript

CMlScript::CMlScript(int32_t templateNumber) : templateNumber_(templateNumber) {
    // All three boxes are made for every kind, which is why the methods below use lower_ and
    // upper_ without a null test. Their order as children is base, lower, upper.
    Kind = MlKindScript;
    base_ = new CMlBox();
    AddChild(base_);
    lower_ = new CMlBox();
    AddChild(lower_);
    upper_ = new CMlBox();
    AddChild(upper_);
}

// The kinds run in threes, each in the order both scripts, lower alone, upper alone: 21 to 23, 24
// to 26 and 27 to 29. Kind 25, for example, uses the lower box and not the upper one. A number
// outside the range uses neither.
bool CMlScript::UsesLower() const {
    switch (templateNumber_) {
        case 21: case 22: case 24: case 25: case 27: case 28: return true;
        default: return false;
    }
}

bool CMlScript::UsesUpper() const {
    switch (templateNumber_) {
        case 21: case 23: case 24: case 26: case 27: case 29: return true;
        default: return false;
    }
}

// The test compares addresses of the direct children only and ignores the kind: the lower box
// counts as a script even in kind 23, which does not write it. An element deeper inside a script
// box gives false.
bool CMlScript::HoldsScript(const CMlBase* child) const {
    return child != nullptr && (child == lower_ || child == upper_);
}

void CMlScript::ApplyScriptSize(int32_t& level, double& scriptSize, const std::string& scriptUnit,
                                double& scriptScriptSize, const std::string& scriptScriptUnit) {
    // The base stays at the level of the element around it, while both scripts go one deeper. The
    // level is a reference shared with the caller, so it must be lowered again at the end:
    // entering with 0 sizes the base at 0 and the scripts at 1, and the caller's next sibling is
    // at 0 again.
    base_->ApplyScriptSize(level, scriptSize, scriptUnit, scriptScriptSize, scriptScriptUnit);
    ++level;
    lower_->ApplyScriptSize(level, scriptSize, scriptUnit, scriptScriptSize, scriptScriptUnit);
    upper_->ApplyScriptSize(level, scriptSize, scriptUnit, scriptScriptSize, scriptScriptUnit);
    --level;
}

bool CMlScript::GenerateMathML(CMlXMLDocument& document, const CMlXMLElement& parent, uint8_t contentMarkup,
                               uint8_t, const MlMathMLOptions& options) {
    static const char* const kElements[] = {"munderover", "munder", "mover",  "msubsup", "msub",
                                            "msup",       "munderover", "munder", "mover"};
    // This range test also guards the table lookup below, which uses the number minus 21 as its
    // index: 21 gives "munderover", 24 "msubsup" and 29 "mover". It comes before the root is made,
    // so an unknown number leaves the document as it was.
    if (templateNumber_ < 21 || templateNumber_ > 29) {
        return true;  // nothing to write
    }
    const CMlXMLElement target = CreateMathMLRoot(contentMarkup, document, parent);
    CMlXMLElement element = document.CreateElement(kElements[templateNumber_ - 21]);
    target.AppendChild(element);
    CMlXMLElement baseParent = element;
    // Kinds 24 to 29 have an enlarged base. Only the base goes inside the "mstyle"; the scripts
    // are appended to the outer element, so they keep their own size and remain its second and
    // third child.
    if (templateNumber_ >= 24) {
        CMlXMLElement style = document.CreateElement("mstyle");
        element.AppendChild(style);
        style.SetAttribute("mathsize", templateNumber_ == 26 ? "145%" : "140%");
        style.SetAttribute("displaystyle", "true");
        baseParent = style;
    }
    if (!base_->GenerateMathML(document, baseParent, 0, 1, options)) {
        return false;
    }
    // MathML tells base, lower and upper script apart by position alone, so they must be appended
    // in this order. The first box that fails ends the work with false, and the nodes appended
    // until then stay in the tree.
    if (UsesLower() && !lower_->GenerateMathML(document, element, 0, 1, options)) {
        return false;
    }
    return !UsesUpper() || upper_->GenerateMathML(document, element, 0, 1, options);
}

std::string CMlScript::GenerateQxf(const MlConvertOptions& options) {
    // The boxes follow each other inside one pair of braces with no separator added here, so the
    // kind number is what says which of them are present: kind 22 writes "\T(22){", the base, the
    // lower box and "}", with any Mac attribute standing before the number.
    return "\\T" + GenerateQxfAttributeForMac(options) + "(" + MlFormatInt(templateNumber_) + "){" +
           base_->GenerateQxf(options) + (UsesLower() ? lower_->GenerateQxf(options) : std::string()) +
           (UsesUpper() ? upper_->GenerateQxf(options) : std::string()) + "}";
}

void CMlScript::WriteLatex(std::string& out, const MlLatexOptions& options) {
    // Each kind writes the boxes it uses in the order GenerateLatex asks for their texts: base, lower, upper.
    const bool plain = options.Flavour == 0 || options.Flavour == 1;
    // A lead that stays null means the kind writes no such script. Both null marks a number
    // outside 21 to 29, which is then left to GenerateLatex.
    const char* lowerLead = nullptr;
    const char* upperLead = nullptr;
    switch (templateNumber_) {
        case 21: case 27: lowerLead = "\\limits_"; upperLead = "^"; break;
        case 22: case 28: lowerLead = "\\limits_"; break;
        case 23: case 29: upperLead = "\\limits^"; break;
        case 24: lowerLead = "\\nolimits_"; upperLead = "^"; break;
        case 25: lowerLead = "\\nolimits_"; break;
        case 26: upperLead = "\\nolimits^"; break;
        default: break;
    }
    const bool nolimits = templateNumber_ >= 24 && templateNumber_ <= 26;
    const bool fourDots = templateNumber_ == 23 && MlLatexHasAms(options) && !MlLatexIsForWeb(options) &&
                          ScriptBoxIsFourDots(upper_);
    const bool braceLabels = templateNumber_ >= 21 && templateNumber_ <= 23 && ScriptBoxIsBrace(base_);
    const bool webFourDots = templateNumber_ == 23 && MlLatexIsForWeb(options) && ScriptBoxIsFourDots(upper_);
    if ((lowerLead == nullptr && upperLead == nullptr) || (!plain && !nolimits && !fourDots) || braceLabels ||
        webFourDots) {
        out += GenerateLatex(options);
        return;
    }
    if (templateNumber_ >= 24 && templateNumber_ <= 29) {
        // Recomputed from the ancestors on every call, so a second call writes the same text.
        base_->SetStyle(GetScaledInheritedAttribute(1.4));
    }
    // The text in `out` may already hold earlier elements; this offset marks where the present one
    // begins, so that the attribute step at the end can tell them apart.
    const size_t start = out.size();
    out += fourDots ? "\\ddddot" : "\\mathop";
    WriteLatexGroup(out, base_, '{', '}', options);
    if (UsesLower()) {
        out += lowerLead;
        WriteLatexGroup(out, lower_, '{', '}', options);
    }
    // "\ddddot" draws the dots itself, so the upper box is not written as well; otherwise they
    // would appear twice.
    if (UsesUpper() && !fourDots) {
        out += upperLead;
        WriteLatexGroup(out, upper_, '{', '}', options);
    }
    ApplyLatexAttributeAt(out, start, options);
}

std::string CMlScript::GenerateLatex(const MlLatexOptions& options) {
    if (templateNumber_ >= 24 && templateNumber_ <= 29) {
        // Recomputed from the ancestors on every call, so a second call writes the same text.
        base_->SetStyle(GetScaledInheritedAttribute(1.4));
    }
    // The texts are used below as arguments of TeX commands and as scripts, so each is wrapped
    // before it is joined. The base text is taken only after its style has been set above, since
    // the enlargement has to be in place when the base writes itself.
    const std::string b = WrapBracket(base_->GenerateLatex(options), 1);
    const std::string l = UsesLower() ? WrapBracket(lower_->GenerateLatex(options), 1) : std::string();
    const bool fourDots = templateNumber_ == 23 && MlLatexHasAms(options) && ScriptBoxIsFourDots(upper_);
    // The web's renderers lack amsmath's \ddddot (KaTeX) and the combining four dots' glyph: the four dots over
    // the base, which they all set and which reads back as the sign.
    if (templateNumber_ == 23 && MlLatexIsForWeb(options) && ScriptBoxIsFourDots(upper_)) {
        return GenerateLatexAttribute("\\overset{....}" + b, options);
    }
    const std::string u =
        UsesUpper() && !fourDots ? WrapBracket(upper_->GenerateLatex(options), 1) : std::string();
    const bool plain = options.Flavour == 0 || options.Flavour == 1;
    if (templateNumber_ >= 21 && templateNumber_ <= 23 && ScriptBoxIsBrace(base_)) {
        // The brace's own scripts: no group around it, which would set them beside it.
        return GenerateLatexAttribute(base_->GenerateLatex(options) + (UsesLower() ? "_" + l : std::string()) +
                                          (UsesUpper() ? "^" + u : std::string()),
                                      options);
    }
    std::string body;
    switch (templateNumber_) {
        case 21:
        case 27:
            body = plain ? "\\mathop" + b + "\\limits_" + l + "^" + u
                         : "\\underset" + l + "{\\overset" + u + b + "}";
            break;
        case 22:
        case 28:
            body = plain ? "\\mathop" + b + "\\limits_" + l : "\\underset" + l + b;
            break;
        case 23:
            if (fourDots) {
                body = "\\ddddot" + b;
                break;
            }
            [[fallthrough]];
        case 29:
            body = plain ? "\\mathop" + b + "\\limits^" + u : "\\overset" + u + b;
            break;
        case 24:
            // "\mathop" makes the base an operator, whose scripts TeX would move under and over it
            // in display style; "\nolimits" keeps them beside it, which is what distinguishes
            // kinds 24 to 26 from 27 to 29.
            body = "\\mathop" + b + "\\nolimits_" + l + "^" + u;
            break;
        case 25:
            body = "\\mathop" + b + "\\nolimits_" + l;
            break;
        case 26:
            body = "\\mathop" + b + "\\nolimits^" + u;
            break;
        default:
            break;
    }
    return GenerateLatexAttribute(body, options);
}

std::string CMlScript::GenerateAsciiMath(const MlAsciiMathOptions& options) {
    std::string text;
    AppendAsciiMath(text, options);
    return text;
}

void CMlScript::AppendAsciiMath(std::string& out, const MlAsciiMathOptions& options) {
    switch (templateNumber_) {
        case 24:
        case 25:
        case 26: {
            // The element is built in a string of its own and joined to `out` in one step, so the
            // joining rule looks at the finished piece. A null box tells the helper that this kind
            // has no such script.
            std::string text = base_->GenerateAsciiMath(options);
            AppendAsciiMathScripts(text, templateNumber_ != 26 ? lower_ : nullptr,
                                   templateNumber_ != 25 ? upper_ : nullptr, options);
            MlAppendAsciiMath(out, text);
            return;
        }
        case 21:
        case 27:
        case 22:
        case 28:
        case 23:
        case 29: {
            // The scripts under and over the base: AsciiMath's "underset(L)(B)" and "overset(U)(B)", written in
            // full.
            const bool under = templateNumber_ != 23 && templateNumber_ != 29;
            const bool over = templateNumber_ != 22 && templateNumber_ != 28;
            std::string text;
            if (under) {
                text += "underset";
                AppendAsciiMathArgument(text, lower_, options);
            }
            // With both scripts the "overset" form is the second argument of "underset", so it
            // needs parentheses around it: L, U and B give "underset(L)(overset(U)(B))". With one
            // script the base itself is that argument and no extra pair is written.
            if (under && over) {
                text += '(';
            }
            if (over) {
                text += "overset";
                AppendAsciiMathArgument(text, upper_, options);
            }
            AppendAsciiMathArgument(text, base_, options);
            if (under && over) {
                text += ')';
            }
            MlAppendAsciiMath(out, text);
            return;
        }
        default:
            return;
    }
}

std::string CMlScript::GenerateWolframAlpha(const MlAsciiMathOptions& options) {
    // Inside the bracketed function forms the blanks around a text are trimmed, so a base of " lim
    // " becomes "UnderScript[lim,...]". In the "_" and "^" forms the base is joined untrimmed and
    // the scripts are put in parentheses, so that a longer script stays whole.
    auto t = [&](CMlBox* box) { return TrimBlanks(box->GenerateWolframAlpha(options)); };
    auto p = [&](CMlBox* box) { return WrapParenthesis(box->GenerateWolframAlpha(options)); };
    switch (templateNumber_) {
        case 21:
        case 27:
            return "UnderOverScript[" + t(base_) + "," + t(lower_) + "," + t(upper_) + "]";
        case 22:
        case 28:
            return "UnderScript[" + t(base_) + "," + t(lower_) + "]";
        case 23:
        case 29:
            return "OverScript[" + t(base_) + "," + t(upper_) + "]";
        case 24:
            return base_->GenerateWolframAlpha(options) + "_" + p(lower_) + "^" + p(upper_);
        case 25:
            return base_->GenerateWolframAlpha(options) + "_" + p(lower_);
        case 26:
            return base_->GenerateWolframAlpha(options) + "^" + p(upper_);
        default:
            return std::string();
    }
}

std::string CMlScript::GenerateMathSpeech(const MlMathSpeechOptions& options) {
    // Kinds 21 to 26 (27 to 29 speak as 21 to 23): the opening word, the word before each script box the kind
    // uses (null for a box it does not use) and the closing words.
    struct SpeechForm {
        const char* opening;
        const char* lowerWord;
        const char* upperWord;
        const char* closing;
    };
    static constexpr SpeechForm kForms[] = {
        {"underoverscript", "under", "over", "end underoverscript"},
        {"underscript", "under", nullptr, "end underscript"},
        {"overscript", nullptr, "over", "end overscript"},
        {"subsuperscript", "sub", "super", "end subsuperscript"},
        {"subscript", "sub", nullptr, "end subscript"},
        {"superscript", nullptr, "super", "end superscript"},
    };
    auto j = [&](const char* words, int32_t mode) { return JoinSpeechWords(words, options, mode); };
    // Kinds 27 to 29 differ from 21 to 23 in the size of the base, which is not spoken, so they
    // share the words: 28 becomes 22, and index 1 of the table. The range test that follows keeps
    // the index between 0 and 5.
    const int32_t n = templateNumber_ >= 27 && templateNumber_ <= 29 ? templateNumber_ - 6 : templateNumber_;
    if (n < 21 || n > 26) {
        return std::string();
    }
    const SpeechForm& form = kForms[n - 21];
    // The boxes are spoken from the last to the first (upper, lower, base), the order in which the warnings of
    // elements inside them are reported.
    const std::string upper =
        form.upperWord != nullptr ? j(form.upperWord, 3) + upper_->GenerateMathSpeech(options) : std::string();
    const std::string lower =
        form.lowerWord != nullptr ? j(form.lowerWord, 3) + lower_->GenerateMathSpeech(options) : std::string();
    const std::string base = base_->GenerateMathSpeech(options);
    // The parts are put together in reading order, unlike the order in which they were asked for.
    // Kind 22 speaks the opening, the base, "under" and the lower box. The closing words are
    // spoken only when AllEndClause is 1; otherwise a comma marks the end.
    return j(form.opening, 2) + base + lower + upper +
           (options.AllEndClause == 1 ? j(form.closing, 1) : std::string(","));
}

bool CMlScript::IsLimBase(const MlAsciiMathOptions& options, std::string& range) {
    // Only the kinds with a lower script alone can be a limit with its range. `range` is assigned
    // only when the answer is true, so a caller must not read it after false.
    if (templateNumber_ != 22 && templateNumber_ != 28) {
        return false;
    }
    // The blanks belong to the comparison: the base has to give exactly this text, so a name with
    // anything beside it in the box is not taken as a limit.
    if (base_->GenerateWolframAlpha(options) != " lim ") {
        return false;
    }
    range = lower_->GenerateWolframAlpha(options);
    return true;
}

// ---------------------------------------------------------------------------------------------------------------
// CMlMultiScript

CMlMultiScript* CMlMultiScript::Create(int32_t preCount, int32_t postCount) {
    // The counts are checked before construction because the constructor casts them to size_t,
    // where a negative count would become a huge vector size. Callers must expect null for a count
    // below 0 or above kMaxPositions.
    if (preCount < 0 || postCount < 0 || preCount > kMaxPositions || postCount > kMaxPositions) {
        return nullptr;
    }
    return new CMlMultiScript(preCount, postCount);
}

CMlMultiScript::CMlMultiScript(int32_t preCount, int32_t postCount)
    : preCount_(preCount),
      postCount_(postCount),
      preKinds_(static_cast<size_t>(preCount), 0),
      postKinds_(static_cast<size_t>(postCount), 0),
      preSub_(static_cast<size_t>(preCount), nullptr),
      preSup_(static_cast<size_t>(preCount), nullptr),
      postSub_(static_cast<size_t>(postCount), nullptr),
      postSup_(static_cast<size_t>(postCount), nullptr) {
    // Every position starts with kind 0, which is no script kind, and its real kind has to be set
    // afterwards. Until then the MathML and AsciiMath writers pass over it.
    Kind = MlKindMultiScript;
    AdoptIntoStorage();
    base_ = new CMlBox();
    AddChild(base_);
    // Each position gets both boxes whatever its kind will be, so the loops in the methods below
    // need no null test. The children stand in the order base, then the subscript and superscript
    // of each position before it, then those of each position after it.
    for (int32_t i = 0; i < preCount; ++i) {
        preSub_[i] = new CMlBox();
        AddChild(preSub_[i]);
        preSup_[i] = new CMlBox();
        AddChild(preSup_[i]);
    }
    for (int32_t j = 0; j < postCount; ++j) {
        postSub_[j] = new CMlBox();
        AddChild(postSub_[j]);
        postSup_[j] = new CMlBox();
        AddChild(postSup_[j]);
    }
}

void CMlMultiScript::SetPreScriptKind(int32_t index, int32_t kind) {
    // An index outside the row is ignored without a report. The kind itself is stored unchecked,
    // so it is for the writers to deal with a number they do not know.
    if (index >= 0 && index < preCount_) {
        preKinds_[index] = kind;
    }
}

void CMlMultiScript::SetPostScriptKind(int32_t index, int32_t kind) {
    if (index >= 0 && index < postCount_) {
        postKinds_[index] = kind;
    }
}

int32_t CMlMultiScript::GetPreScriptKind(int32_t index) const {
    // An index outside the row gives 0, the same answer as for a position whose kind was not set;
    // a caller cannot tell the two apart.
    return index >= 0 && index < preCount_ ? preKinds_[index] : 0;
}

int32_t CMlMultiScript::GetPostScriptKind(int32_t index) const {
    return index >= 0 && index < postCount_ ? postKinds_[index] : 0;
}

CMlBox* CMlMultiScript::GetPreSubscript(int32_t index) const {
    // The box is returned even when the position's kind does not use it, so a result that is not
    // null does not mean there is a subscript to write. The kind has to be asked as well.
    return index >= 0 && index < preCount_ ? preSub_[index] : nullptr;
}

CMlBox* CMlMultiScript::GetPreSuperscript(int32_t index) const {
    return index >= 0 && index < preCount_ ? preSup_[index] : nullptr;
}

CMlBox* CMlMultiScript::GetPostSubscript(int32_t index) const {
    return index >= 0 && index < postCount_ ? postSub_[index] : nullptr;
}

CMlBox* CMlMultiScript::GetPostSuperscript(int32_t index) const {
    return index >= 0 && index < postCount_ ? postSup_[index] : nullptr;
}

bool CMlMultiScript::HoldsScript(const CMlBase* child) const {
    // Any pointer but null and the base counts as a script here, so the answer has a meaning only
    // for a child of this element. CMlScript, by contrast, compares with its script boxes.
    return child != nullptr && child != base_;
}

bool CMlMultiScript::HoldsSuperscript(const CMlBase* child) const {
    if (child == nullptr) {
        return false;
    }
    for (int32_t i = 0; i < preCount_; ++i) {
        if (child == preSup_[i]) {
            // Being the upper box is not enough; the kind has to use it. In a position of kind 19,
            // a subscript alone, the upper box exists but gives false.
            return preKinds_[i] == 18 || preKinds_[i] == 20;
        }
    }
    for (int32_t j = 0; j < postCount_; ++j) {
        if (child == postSup_[j]) {
            return postKinds_[j] == 15 || postKinds_[j] == 17;
        }
    }
    return false;
}

void CMlMultiScript::ApplyScriptSize(int32_t& level, double& scriptSize, const std::string& scriptUnit,
                                     double& scriptScriptSize, const std::string& scriptScriptUnit) {
    base_->ApplyScriptSize(level, scriptSize, scriptUnit, scriptScriptSize, scriptScriptUnit);
    // Scripts before and after the base share one level, one deeper than the base, and boxes the
    // kinds leave unused are sized too. The level is restored at the end for the caller, which
    // shares the variable.
    ++level;
    for (int32_t i = 0; i < preCount_; ++i) {
        preSub_[i]->ApplyScriptSize(level, scriptSize, scriptUnit, scriptScriptSize, scriptScriptUnit);
        preSup_[i]->ApplyScriptSize(level, scriptSize, scriptUnit, scriptScriptSize, scriptScriptUnit);
    }
    for (int32_t j = 0; j < postCount_; ++j) {
        postSub_[j]->ApplyScriptSize(level, scriptSize, scriptUnit, scriptScriptSize, scriptScriptUnit);
        postSup_[j]->ApplyScriptSize(level, scriptSize, scriptUnit, scriptScriptSize, scriptScriptUnit);
    }
    --level;
}

bool CMlMultiScript::GenerateMathML(CMlXMLDocument& document, const CMlXMLElement& parent, uint8_t contentMarkup,
                                    uint8_t, const MlMathMLOptions& options) {
    const CMlXMLElement target = CreateMathMLRoot(contentMarkup, document, parent);
    auto box = [&](CMlBox* b, const CMlXMLElement& into) { return b->GenerateMathML(document, into, 0, 1, options); };
    // A script with nothing before it stands on an empty row, as TeX's "{}^3" does, not on a space.
    auto baseBox = [&](const CMlXMLElement& into) {
        if (base_->GetChildCount() == 0) {
            into.AppendChild(document.CreateElement("mrow"));
            return true;
        }
        return box(base_, into);
    };
    auto none = [&](const CMlXMLElement& into) {
        into.AppendChild(document.CreateElement("none"));
        return true;
    };
    // A single position after the base has an element of its own in MathML. Everything else,
    // including an element with no position at all, is written as "mmultiscripts".
    if (preCount_ == 0 && postCount_ == 1) {
        const int32_t kind = postKinds_[0];
        const char* name = kind == 17 ? "msup" : kind == 16 ? "msub" : kind == 15 ? "msubsup" : nullptr;
        if (name == nullptr) {
            return true;
        }
        CMlXMLElement element = document.CreateElement(name);
        target.AppendChild(element);
        if (!baseBox(element)) {
            return false;
        }
        // The subscript comes before the superscript because "msubsup" reads its children by
        // position. Kind 17 skips this step, and kind 16 stops after it.
        if (kind != 17 && !box(postSub_[0], element)) {
            return false;
        }
        return kind == 16 || box(postSup_[0], element);
    }
    CMlXMLElement element = document.CreateElement("mmultiscripts");
    target.AppendChild(element);
    if (!baseBox(element)) {
        return false;
    }
    // One position: both scripts, or the one its kind holds and "none" in place of the other.
    auto position = [&](int32_t kind, int32_t both, CMlBox* sub, CMlBox* sup) {
        // The same code serves both sides, because the kinds follow one pattern from `both` on:
        // 15, 16, 17 after the base and 18, 19, 20 before it. "mmultiscripts" reads its children
        // in pairs, so an absent script needs its "none"; without it each later script would slip
        // into the wrong place.
        if (kind == both) {
            return box(sub, element) && box(sup, element);
        }
        if (kind == both + 1) {
            return box(sub, element) && none(element);
        }
        if (kind == both + 2) {
            return none(element) && box(sup, element);
        }
        return true;
    };
    for (int32_t j = 0; j < postCount_; ++j) {
        if (!position(postKinds_[j], 15, postSub_[j], postSup_[j])) {
            return false;
        }
    }
    // This empty marker separates the pairs after the base from those before it, so the positions
    // after the base must be written first even though they are drawn last. It is left out when
    // nothing follows it.
    if (preCount_ > 0) {
        element.AppendChild(document.CreateElement("mprescripts"));
    }
    for (int32_t i = 0; i < preCount_; ++i) {
        if (!position(preKinds_[i], 18, preSub_[i], preSup_[i])) {
            return false;
        }
    }
    return true;
}

std::string CMlMultiScript::GenerateQxf(const MlConvertOptions& options) {
    const std::string mac = GenerateQxfAttributeForMac(options);
    std::string text;
    for (int32_t i = 0; i < preCount_; ++i) {
        const int32_t k = preKinds_[i];
        // Each position is a template of its own that holds only its scripts; the base is not
        // inside any of them but stands bare between those before it and those after it.
        text += "\\T" + mac + "(" + MlFormatInt(k) + "){" +
                (k == 18 || k == 19 ? preSub_[i]->GenerateQxf(options) : std::string()) +
                (k != 19 ? preSup_[i]->GenerateQxf(options) : std::string()) + "}";
    }
    const std::string base = base_->GenerateQxf(options);
    // Three characters at the front and one at the end of the box's text are its own wrapping,
    // taken off so that the base's content stands directly in the row: of 10 characters the 6 from
    // index 3 on are kept. The size test keeps the unsigned subtraction from wrapping round and
    // substr from throwing on a shorter text.
    if (base.size() >= 4) {
        text += base.substr(3, base.size() - 4);
    }
    for (int32_t j = 0; j < postCount_; ++j) {
        const int32_t k = postKinds_[j];
        text += "\\T" + mac + "(" + MlFormatInt(k) + "){" +
                (k == 15 || k == 16 ? postSub_[j]->GenerateQxf(options) : std::string()) +
                (k != 16 ? postSup_[j]->GenerateQxf(options) : std::string()) + "}";
    }
    return text;
}

std::string CMlMultiScript::GenerateLatex(const MlLatexOptions& options) {
    auto w = [&](CMlBox* b) { return WrapBracket(b->GenerateLatex(options), 1); };
    auto baseText = [&] {
        // An operator name takes the scripts on itself ("\sin^{2}"): in a group of its own it would be an ordinary
        // atom and lose its operator spacing. A name whose scripts LaTeX sets under and over it in display style
        // keeps them beside it, as drawn.
        const auto* name = base_->GetChildCount() == 1 ? dynamic_cast<const CMlCharacter*>(base_->GetChild(0))
                                                       : nullptr;
        // A binary sign, a relation or a punctuation sign takes them on itself too ("=_{n}"): a group would make
        // it an ordinary atom, without the space TeX puts around its class, and it reads back so. It stands
        // bare where it is one token, on which the scripts stand alone.
        if (base_->GetChildCount() == 1 && MlSignKeepsTexClassAlone(*base_->GetChild(0))) {
            // A sign whose text is longer than one token is not returned here, since the scripts
            // would attach to its last token alone. It goes on to the tests below, which put it in
            // a group unless it is an operator name.
            if (std::string sign = base_->GenerateLatex(options); MlLatexIsOneToken(sign)) {
                return sign;
            }
        }
        // The attribute test matters because a name that carries a colour or style is written with
        // more than the name itself, and the scripts would then no longer stand directly on the
        // operator.
        if (name == nullptr || !name->IsLatexOperatorName() || !base_->LatexAttributeAddsNothing(options)) {
            return w(base_);
        }
        std::string text = base_->GenerateLatex(options);
        // For a name such as "\lim" with the subscript "{n}" the result is "\lim\nolimits_{n}".
        // Scripts before the base stand on their own "{}", so they alone do not call for it.
        if (name->IsLatexLimitsName() && postCount_ > 0) {
            text += "\\nolimits";
        }
        return text;
    };
    return GenerateLatexAttribute(ChainScripts(*this, "{}", w, baseText), options);
}

std::string CMlMultiScript::GenerateAsciiMath(const MlAsciiMathOptions& options) {
    // Scripts before the base stand on AsciiMath's empty group, which draws nothing; so does an empty base.
    std::string text;
    for (int32_t i = 0; i < preCount_; ++i) {
        const int32_t kind = preKinds_[i];
        // The kind is tested before the empty group is written, so a skipped position leaves
        // nothing behind. Kind 18 with a and b gives "{::}_(a)^(b)".
        if (kind < 18 || kind > 20) {
            continue;
        }
        MlAppendAsciiMath(text, "{::}");
        if (kind != 20) {
            text += '_';
            AppendAsciiMathParenthesised(text, preSub_[i], options);
        }
        if (kind != 19) {
            text += '^';
            AppendAsciiMathParenthesised(text, preSup_[i], options);
        }
    }
    std::string base = base_->GetChildCount() == 0 ? std::string("{::}") : base_->GenerateAsciiMath(options);
    for (int32_t j = 0; j < postCount_; ++j) {
        const int32_t kind = postKinds_[j];
        if (kind < 15 || kind > 17) {
            continue;
        }
        // The scripts are added to the base's string rather than to `text`, so that they attach to
        // the base; the finished piece is then joined to the scripts before it in one step.
        AppendAsciiMathScripts(base, kind != 17 ? postSub_[j] : nullptr, kind != 16 ? postSup_[j] : nullptr,
                               options);
    }
    MlAppendAsciiMath(text, base);
    return text;
}

std::string CMlMultiScript::GenerateWolframAlpha(const MlAsciiMathOptions& options) {
    // This notation is written only for one position after the base. In any other case the whole
    // element, its base included, is left out and a warning is reported.
    if (preCount_ != 0 || postCount_ != 1) {
        MlReportWarning(kNotConverted, "mid");
        return std::string();
    }
    std::string base = base_->GenerateWolframAlpha(options);
    // Without the parentheses a power on a base of several parts would bind to the last part only:
    // "a+b" with the exponent 2 has to become "(a+b)^(2)".
    if (!base_->HasSingleScriptChild()) {
        base = "(" + base + ")";
    }
    auto p = [&](CMlBox* b) { return WrapParenthesis(b->GenerateWolframAlpha(options)); };
    switch (postKinds_[0]) {
        case 17:
            return base + "^" + p(postSup_[0]);
        case 16:
            // The name's trailing blank is dropped so that the parenthesis follows it at once, "
            // log(2)" instead of " log _(2)". The comparison succeeds only if the base was not put
            // in parentheses above.
            return base == " log " ? " log" + p(postSub_[0]) : base + "_" + p(postSub_[0]);
        case 15:
            return base + "_" + p(postSub_[0]) + "^" + p(postSup_[0]);
        default:
            return std::string();
    }
}

std::string CMlMultiScript::GenerateMathSpeech(const MlMathSpeechOptions& options) {
    if (preCount_ != 0 || postCount_ != 1) {
        MlReportWarning(kNotConverted, "script");
        return std::string();
    }
    const std::string base = base_->GenerateMathSpeech(options);
    auto j = [&](const char* words, int32_t mode) { return JoinSpeechWords(words, options, mode); };
    // The words right after the base; without a base they open the text, with no blank before them.
    auto lead = [&](const char* words, int32_t mode) { return j(words, base.empty() ? mode & 2 : mode); };
    auto end = [&](const char* words) { return options.AllEndClause == 1 ? j(words, 1) : std::string(","); };
    switch (postKinds_[0]) {
        case 17: {
            const std::string sup = postSup_[0]->GenerateMathSpeech(options);
            // Only a superscript spoken as exactly "2" or "3" gets its short word: x with "2" is
            // "x squared ", while x with "n" is "x to the power of n,". The longer form ends in a
            // comma whatever AllEndClause says.
            if (sup == "2") {
                return base + lead("squared", 1) + " ";
            }
            if (sup == "3") {
                return base + lead("cubed", 1);
            }
            return base + lead("to the power of", 3) + sup + ",";
        }
        case 16:
            return base + lead("sub", 3) + postSub_[0]->GenerateMathSpeech(options) + end("end sub");
        case 15:
            return base + lead("sub", 3) + postSub_[0]->GenerateMathSpeech(options) + j("super", 3) +
                   postSup_[0]->GenerateMathSpeech(options) + end("end subsuper");
        default:
            return std::string();
    }
}

bool CMlMultiScript::IsLogBase(const MlAsciiMathOptions& options) {
    // The same exact text, blanks included, is what GenerateWolframAlpha looks for in a subscript
    // position. A superscript beside the subscript (kind 15) or any position before the base makes
    // the answer false.
    return preCount_ == 0 && postCount_ == 1 && postKinds_[0] == 16 &&
           base_->GenerateWolframAlpha(options) == " log ";
}
