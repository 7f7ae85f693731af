#include "convert/tree/ml_fraction.h"

#include "convert/tree/ml_asciimath_names.h"
#include "convert/tree/ml_error.h"
#include "convert/tree/ml_format.h"

namespace {

bool HasOneBox(int32_t variant) { return variant == 13 || variant == 54 || variant == 60; }

// The long divisions' signs grow with the dividend as the window's do: a parenthesis before the dividend, sized
// by \left with a null delimiter after the dividend, and the bar over (under, when reversed) both; the angle
// division's slash the same way, over the bar under its content. The null delimiter's space is taken back, so that
// the dividend ends where the bar does and a quotient set flush right over (under) it ends over its last digit:
// TeX's \nulldelimiterspace, or where the web's renderers read the copy, which know no such name, its width in
// their fonts.
std::string DivisionSign(const char* line, const std::string& dividend, bool web, char sign = ')') {
    return std::string(line) + "{\\left" + sign + "\\," + dividend + "\\right." +
           (web ? "\\kern-0.12em}" : "\\kern-\\nulldelimiterspace}");
}

// The quotient and the long division's sign, each at the formula's size, the quotient flush right over the sign
// (under it when reversed). In LaTeX one column of an array that stands on the dividend's baseline ([b], [t]), or is
// centred ([c]) where the window centres the division, without the space TeX puts beside a column. The web's
// renderers read no position and centre an array: there the centred division is the plain column, and the one on
// the baseline the sign with the quotient over (under) it, as wide as the sign by a phantom of it and ending where
// it ends, in the formula's style.
std::string DivisionColumn(const std::string& quotient, const std::string& sign, bool reversed, bool centred,
                           bool web) {
    if (web && !centred) {
        return std::string(reversed ? "\\underset" : "\\overset") + "{\\textstyle\\hphantom{" + sign +
               "}\\mathllap{" + quotient + "}}{" + sign + "}";
    }
    const char* head = web        ? "\\begin{array}{r}"
                       : centred  ? "\\begin{array}[c]{@{}r@{}}"
                       : reversed ? "\\begin{array}[t]{@{}r@{}}"
                                  : "\\begin{array}[b]{@{}r@{}}";
    return head + (reversed ? sign + "\\\\" + quotient : quotient + "\\\\" + sign) + "\\end{array}";
}

}  // namespace

CMlFraction::CMlFraction(int32_t variant, int32_t barCode) : variant_(variant), barCode_(barCode) {
    Kind = MlKindFraction;
    first_ = new CMlBox();
    AddChild(first_);
    if (!HasOneBox(variant)) {
        second_ = new CMlBox();
        AddChild(second_);
    }
}

int32_t CMlFraction::GetBarCode() const {
    if (barCode_ != -1) {
        return barCode_;
    }
    switch (variant_) {
        case 6:
        case 7:
            return 23;
        case 8:
        case 9:
        case 10:
            return 21;
        case 13:
        case 14:
            return 32;
        case 54:
        case 55:
            return 35;
        case 60:
            return 55;
        default:
            return -1;
    }
}

bool CMlFraction::HoldsScript(const CMlBase* child) const {
    return (variant_ == 7 || variant_ == 9) && child != nullptr && (child == first_ || child == second_);
}

void CMlFraction::ApplyScriptSize(int32_t& level, double& scriptSize, const std::string& scriptUnit,
                                  double& scriptScriptSize, const std::string& scriptScriptUnit) {
    if (variant_ != 7 && variant_ != 9) {
        CMlTemplate::ApplyScriptSize(level, scriptSize, scriptUnit, scriptScriptSize, scriptScriptUnit);
        return;
    }
    ++level;
    first_->ApplyScriptSize(level, scriptSize, scriptUnit, scriptScriptSize, scriptScriptUnit);
    if (second_ != nullptr) {
        second_->ApplyScriptSize(level, scriptSize, scriptUnit, scriptScriptSize, scriptScriptUnit);
    }
    --level;
}

std::string CMlFraction::GenerateQxf(const MlConvertOptions& options) {
    const std::string mac = GenerateQxfAttributeForMac(options);
    const std::string f = first_->GenerateQxf(options);
    const std::string s = second_ != nullptr ? second_->GenerateQxf(options) : std::string();
    std::string body;
    if (variant_ == 8 || variant_ == 9 || variant_ == 10) {
        body = f + s;
    } else if (variant_ == 52) {
        body = options.Platform == 1 && options.TargetVersion >= 554 ? s + f : f + s;
    } else {
        body = s + f;
    }
    const std::string tail = variant_ == 52 ? std::string("}")
                                            : "\\V" + GenerateQxfAttribute(options, 1, true) + "(" +
                                                  MlFormatInt(GetBarCode()) + ")}";
    const std::string align = align_ != 0 ? "," + MlFormatInt(align_) : std::string();
    return "\\T" + mac + "(" + MlFormatInt(variant_) + align + "){" + body + tail;
}

bool CMlFraction::GenerateMathML(CMlXMLDocument& document, const CMlXMLElement& parent, uint8_t contentMarkup,
                                 uint8_t, const MlMathMLOptions& options) {
    static const int32_t kKnown[] = {6, 7, 8, 9, 10, 13, 14, 52, 54, 55, 60};
    bool known = false;
    for (int32_t v : kKnown) {
        known = known || v == variant_;
    }
    if (!known) {
        return true;
    }
    auto box = [&](CMlBox* b, const CMlXMLElement& into, uint8_t row = 1) {
        return b == nullptr || b->GenerateMathML(document, into, 0, row, options);
    };
    auto make = [&](const CMlXMLNode& into, const char* name) {
        CMlXMLElement e = document.CreateElement(name);
        into.AppendChild(e);
        return e;
    };
    // The row ")" or "/" and the box under a bottom rule: the reversed and angle divisions.
    auto bottomEnclosure = [&](const CMlXMLElement& into, const char* mark, uint8_t row) {
        CMlXMLElement enclose = make(into, "menclose");
        enclose.SetAttribute("notation", "bottom");
        CMlXMLElement mrow = make(enclose, "mrow");
        CMlXMLElement mi = make(mrow, "mi");
        mi.AppendChild(document.CreateTextNode(mark));
        return box(first_, mrow, row);
    };
    const CMlXMLElement target = GenerateMathMLStyle(contentMarkup, document, parent, 1);
    switch (variant_) {
        case 6:
        case 7:
            if (variant_ == 6 && (GetBarCode() == 25 || GetBarCode() == 58)) {
                CMlXMLElement under = make(target, "munderover");
                CMlXMLElement mi = make(under, "mi");
                if (GetBarCode() == 25) {
                    mi.AppendChild(document.CreateTextNode("="));
                } else {
                    AppendTextNode("#x2261", document, mi);
                }
                return box(second_, under) && box(first_, under);
            } else {
                CMlXMLElement frac = make(target, "mfrac");
                return box(first_, frac) && box(second_, frac);
            }
        case 8:
        case 9:
        case 10:
        case 52: {
            CMlXMLElement frac = make(target, "mfrac");
            if (variant_ == 52) {
                frac.SetAttribute("linethickness", "0");
            } else {
                frac.SetAttribute("bevelled", "true");
            }
            return box(first_, frac) && box(second_, frac);
        }
        case 13: {
            CMlXMLElement enclose = make(target, "menclose");
            enclose.SetAttribute("notation", "longdiv");
            return box(first_, enclose);
        }
        case 54:
            return bottomEnclosure(target, ")", 1);
        case 60:
            return bottomEnclosure(target, "/", 1);
        default: {  // 14 and 55: a two-row table
            CMlXMLElement table = make(target, "mtable");
            table.SetAttribute("columnspacing", "0pt");
            table.SetAttribute("rowspacing", "0pt");
            if (align_ == 1) {
                // Centred on the line, as MathML sets a table by default; said so that it reads back as centred.
                table.SetAttribute("align", "axis");
            }
            auto cell = [&]() {
                CMlXMLElement td = make(make(table, "mtr"), "mtd");
                td.SetAttribute("columnalign", "right");
                return td;
            };
            if (variant_ == 14) {
                if (!box(first_, cell())) {
                    return false;
                }
                CMlXMLElement enclose = make(cell(), "menclose");
                enclose.SetAttribute("notation", "longdiv");
                return box(second_, enclose);
            }
            if (!bottomEnclosure(cell(), ")", 0)) {
                return false;
            }
            return box(second_, cell());
        }
    }
}

void CMlFraction::ApplySmallSize(const MlLatexOptions& options) {
    const bool smallByCommand = variant_ == 7 && (options.Packages & MlLatexPackageAms) != 0;
    if ((variant_ != 7 && variant_ != 9) || smallByCommand) {
        return;
    }
    const CMlAttribute inherited = GetInheritedAttribute();
    // The helper leaves an unset inherited size unset, so such a fraction keeps the size it has.
    const CMlAttribute scaled = GetScaledInheritedAttribute(0.7);
    if (variant_ == 7 && Style->Set != 0) {
        if (Style->Size == inherited.Size) {
            EditStyle().Size = scaled.Size;
        }
        return;
    }
    SetStyle(scaled);
}

void CMlFraction::WriteLatex(std::string& out, const MlLatexOptions& options) {
    // The common fractions are written in place; the others as GenerateLatex builds them.
    const char* command = nullptr;
    if (variant_ == 6) {
        command = "\\frac";
    } else if (variant_ == 7) {
        command = (options.Packages & MlLatexPackageAms) != 0 ? "\\tfrac" : "\\frac";
    } else {
        out += GenerateLatex(options);
        return;
    }
    const size_t start = out.size();
    out += command;
    WriteLatexGroup(out, first_, '{', '}', options);
    if (second_ != nullptr) {
        WriteLatexGroup(out, second_, '{', '}', options);
    }
    ApplySmallSize(options);
    ApplyLatexAttributeAt(out, start, options);
}

std::string CMlFraction::GenerateLatex(const MlLatexOptions& options) {
    if (variant_ == 6 || variant_ == 7) {
        std::string text;
        WriteLatex(text, options);
        return text;
    }
    const std::string a = WrapBracket(first_->GenerateLatex(options), 1);
    const std::string b = second_ != nullptr ? WrapBracket(second_->GenerateLatex(options), 1) : std::string();
    const bool plain = options.Flavour == 0 || options.Flavour == 1;
    // What the web's renderers read: MediaWiki's and the bare text.
    const bool web = !plain || options.Bare;
    // Two parts stacked without a line: TeX's \atop, or where amsmath is loaded its own form, as amsmath warns of
    // \atop ("Foreign command").
    const bool ams = MlLatexHasAms(options);
    const auto stacked = [ams](const std::string& upper, const std::string& lower) {
        return ams ? "\\genfrac{}{}{0pt}{}" + upper + lower : "{" + upper + "\\atop" + lower + "}";
    };
    std::string text;
    switch (variant_) {
        case 8:
        case 9:
            text = plain ? "\\raise0.7ex\\hbox{$" + a + "$}\\!\\!\\left/{}\\right.\\!\\!\\lower0.7ex\\hbox{$" + b +
                               "$}"
                         : "{}^" + a + "\\!\\!\\diagup\\!\\!{}_" + b + "\\;";
            break;
        case 10:
            text = a + (plain ? "\\slash" : "\\diagup") + b;
            break;
        case 13:
            text = DivisionSign("\\overline", a, web);
            break;
        case 14:
            text = second_ != nullptr ? DivisionColumn(a, DivisionSign("\\overline", b, web), false, align_ == 1, web)
                                      : DivisionSign("\\overline", a, web);
            break;
        case 52:
            // Two parts without a line (a binomial's). The web's renderers take TeX's \atop; a one-column array
            // would read back as the matrix the web kinds write so.
            text = plain ? stacked(a, b) : "{" + a + "\\atop" + b + "}";
            break;
        case 54:
            text = DivisionSign("\\underline", a, web);
            break;
        case 55:
            // A variant changed after the element was built may lack its quotient's box.
            text = second_ != nullptr ? DivisionColumn(b, DivisionSign("\\underline", a, web), true, align_ == 1, web)
                                      : DivisionSign("\\underline", a, web);
            break;
        case 60:
            text = DivisionSign("\\underline", a, web, '/');
            break;
        default:
            MlReportError(MlErrLogic, "CMlFraction::GenerateLatex");
            return std::string();
    }
    ApplySmallSize(options);
    return GenerateLatexAttribute(text, options);
}

std::string CMlFraction::GenerateAsciiMath(const MlAsciiMathOptions& options) {
    std::string text;
    AppendAsciiMath(text, options);
    return text;
}

void CMlFraction::AppendAsciiMath(std::string& out, const MlAsciiMathOptions& options) {
    const bool slanted = variant_ == 8 || variant_ == 9 || variant_ == 10;
    if (variant_ == 52 && second_ != nullptr) {
        // Two parts without a line between them (a binomial in its parentheses): the column of the two parts,
        // AsciiMath's one-column table.
        out += "{:(";
        AppendAsciiMathCell(out, first_, options);
        out += "),(";
        AppendAsciiMathCell(out, second_, options);
        out += "):}";
        return;
    }
    if (variant_ == 13 || variant_ == 14 || variant_ == 54 || variant_ == 55 || variant_ == 60) {
        AppendAsciiMathDivision(out, options);
        return;
    }
    if (variant_ != 6 && variant_ != 7 && !slanted) {
        MlReportWarning(kNotConverted, "fraction");
        return;
    }
    if (!slanted) {
        AppendAsciiMathParenthesised(out, first_, options);
        out += '/';
        if (second_ != nullptr) {
            AppendAsciiMathParenthesised(out, second_, options);
        }
        return;
    }
    first_->AppendAsciiMath(out, options);
    out += "//";
    if (second_ != nullptr) {
        second_->AppendAsciiMath(out, options);
    }
}

void CMlFraction::AppendAsciiMathDivision(std::string& out, const MlAsciiMathOptions& options) {
    // AsciiMath draws no division sign: the parenthesis before the dividend as quoted text, which never closes a
    // group, the dividend under its bar (over its line when reversed) and the quotient over (under) it; the angle
    // division's slash and content over a line. Every character stays, and the warning says what was written. A
    // variant changed after the element was built may lack its second box: the form without a quotient.
    std::string text;
    const auto lined = [&](CMlBox* box, const char* line) {
        text += line;
        AppendAsciiMathParenthesised(text, box, options);
    };
    const auto scripted = [&](const char* keyword, CMlBox* script, CMlBox* box, const char* line) {
        text += keyword;
        AppendAsciiMathParenthesised(text, script, options);
        text += '(';
        lined(box, line);
        text += ')';
    };
    switch (variant_) {
        case 13:
            text = "\")\"";
            lined(first_, "bar");
            break;
        case 14:
            text = "\")\"";
            if (second_ != nullptr) {
                scripted("overset", first_, second_, "bar");
            } else {
                lined(first_, "bar");
            }
            break;
        case 54:
            text = "\")\"";
            lined(first_, "ul");
            break;
        case 55:
            text = "\")\"";
            if (second_ != nullptr) {
                scripted("underset", second_, first_, "ul");
            } else {
                lined(first_, "ul");
            }
            break;
        default:
            text = "ul(//";
            first_->AppendAsciiMath(text, options);
            MlJoinAsciiMathAt(text, 5);
            MlAppendAsciiMath(text, ")");
            break;
    }
    MlAsciiMathNearestForm(variant_ == 60 ? "angle division" : "long division",
                           variant_ == 60                    ? "with a slash over a line"
                           : variant_ == 54 || variant_ == 55 ? "with a parenthesis and a line under the dividend"
                                                              : "with a parenthesis and a bar over the dividend");
    if ((variant_ == 14 || variant_ == 55) && second_ != nullptr && align_ == 1) {
        // AsciiMath places nothing by the line: the division the window centres stands on the baseline.
        MlAsciiMathNearestForm("long division centred on the line", "on the baseline");
    }
    MlAppendAsciiMath(out, text);
}

std::string CMlFraction::GenerateWolframAlpha(const MlAsciiMathOptions& options) {
    if (variant_ < 6 || variant_ > 10) {
        MlReportWarning(kNotConverted, "fraction");
        return std::string();
    }
    std::string f = first_->GenerateWolframAlpha(options);
    std::string s = second_ != nullptr ? second_->GenerateWolframAlpha(options) : std::string();
    if (variant_ != 8 && variant_ != 9 && variant_ != 10) {
        f = WrapParenthesis(f);
        s = WrapParenthesis(s);
    }
    std::string result = f + "/" + s;
    if (result == "( d )/( dx )") {
        result = "d/dx";
    } else if (result == "( \\[PartialD] )/( \\[PartialD]  x )") {
        result = "D";
    }
    return result;
}

void CMlFraction::WriteMathSpeech(std::string& out, const MlMathSpeechOptions& options) {
    switch (variant_) {
        case 6:
        case 7:
            AppendSpeechWords(out, "fraction", options, 2);
            first_->WriteMathSpeech(out, options);
            AppendSpeechWords(out, "over", options, 3);
            if (second_ != nullptr) {
                second_->WriteMathSpeech(out, options);
            }
            AppendSpeechEnd(out, "end fraction", options);
            return;
        case 8:
        case 9:
        case 10:
            first_->WriteMathSpeech(out, options);
            AppendSpeechWords(out, "slash", options, 3);
            if (second_ != nullptr) {
                second_->WriteMathSpeech(out, options);
            }
            return;
        default:
            out += GenerateMathSpeech(options);
            return;
    }
}

std::string CMlFraction::GenerateMathSpeech(const MlMathSpeechOptions& options) {
    if (variant_ >= 6 && variant_ <= 10) {
        std::string text;
        WriteMathSpeech(text, options);
        return text;
    }
    auto end = [&](const char* words) {
        return options.AllEndClause == 1 ? JoinSpeechWords(words, options, 1) : std::string(",");
    };
    const std::string f = first_->GenerateMathSpeech(options);
    const std::string s = second_ != nullptr ? second_->GenerateMathSpeech(options) : std::string();
    switch (variant_) {
        case 13:
            return JoinSpeechWords("vertical division", options, 2) + f + end("end vertical division");
        case 14:
            return JoinSpeechWords("vertical division", options, 2) + s + JoinSpeechWords("with result", options, 3) +
                   f + end("end vertical division");
        default:
            MlReportWarning(kNotConverted, "fraction");
            return std::string();
    }
}
