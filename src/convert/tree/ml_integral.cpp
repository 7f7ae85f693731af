/*
 * Writes one integral node out as MathML, QXF, LaTeX, AsciiMath, Wolfram text or spoken words.
 * Apart from QXF, which writes the stored numbers back as they are, the generators first have
 * Classify turn those numbers into one of four sign forms, and stop with an error on any other.
 * They then choose a sign for the form, where the plain and contour forms also depend on the count
 * of joined signs, place the limits and add the integrand. Variant 30 has no limits, 31 and 32 set
 * them beside the sign, and 33 and 34 set them under and over it.
 */
#include "convert/tree/ml_integral.h"

#include "convert/tree/ml_tmpl2_support.h"

#include "convert/tree/ml_context.h"
#include "convert/tree/ml_asciimath_names.h"
#include "convert/tree/ml_error.h"
#include "convert/tree/ml_format.h"
#include "convert/tree/ml_limits.h"
#include "convert/tree/ml_preference.h"
#include "convert/tree/ml_vocab_symbols.h"

namespace {

const char* const kBetterOutput = "For better output";
const char* const kLatexLocation = "CMlIntegral::GenerateLatex";

// Package sets of the LaTeX signs.
constexpr uint32_t kMultipleIntegralPackages = MlLatexPackageAms | MlLatexPackageMathabx | MlLatexPackageTxfonts |
                                               MlLatexPackagePxfonts | MlLatexPackageWasysym |
                                               MlLatexPackageMnSymbol;
constexpr uint32_t kDoubleContourPackages = MlLatexPackageMathabx | MlLatexPackageTxfonts | MlLatexPackagePxfonts |
                                            MlLatexPackageWasysym | MlLatexPackageMnSymbol |
                                            MlLatexPackageMathdesign;
// Mathabx, wasysym and MnSymbol count for the double contour sign but not for the triple one. With
// wasysym alone, a count of 2 gives \oiint while a count of 3 falls back to a sign built from
// single integrals.
constexpr uint32_t kTripleContourPackages = MlLatexPackageTxfonts | MlLatexPackagePxfonts | MlLatexPackageMathdesign;
// This set only words the package notice. GenerateLatex tests its two parts one after the other,
// because the MnSymbol branch writes different command names from the other three packages.
constexpr uint32_t kArrowContourPackages = kTripleContourPackages | MlLatexPackageMnSymbol;

// The circle of a contour drawn over joined signs is this much larger than the text around it.
constexpr double kCircleScale = 1.6;

}  // namespace

CMlIntegral::CMlIntegral(int32_t variant, uint8_t fixedSign, int32_t signKind, int32_t count)
    : variant_(variant), fixedSign_(fixedSign), signKind_(signKind), count_(count) {
    // All three boxes are made whatever the variant, so the generators use them without a null
    // test and SetVariant can bring in limits later. The children stand in the order integrand,
    // upper, lower, whereas QXF writes the lower limit before the upper.
    integrand_ = new CMlBox();
    AddChild(integrand_);
    upper_ = new CMlBox();
    AddChild(upper_);
    lower_ = new CMlBox();
    AddChild(lower_);
}

// The two numberings overlap, so the kind means nothing without fixedSign_: kind 1 is a contour
// for a fixed sign and the plain integral for a stretchy one, and kind 0 is valid only for a fixed
// sign.
CMlIntegral::SignClass CMlIntegral::Classify() const {
    if (IsFixed()) {
        switch (signKind_) {
            case 0: return kPlain;
            case 1: return kContour;
            case 2: return kClockwise;
            case 3: return kAnticlockwise;
            default: return kInvalid;
        }
    }
    // The stretchy signs the editor builds: the integral (1), the contour integral (2) and the two arrow contours.
    switch (signKind_) {
        case 1: return kPlain;
        case 2: return kContour;
        case 43: return kClockwise;
        case 44: return kAnticlockwise;
        default: return kInvalid;
    }
}

bool CMlIntegral::HoldsScript(const CMlBase* child) const {
    // Compares addresses only, so the integrand gives false, and so does a node nested deeper
    // inside one of the limits.
    return child != nullptr && (child == upper_ || child == lower_);
}

void CMlIntegral::ApplyScriptSize(int32_t& level, double& scriptSize, const std::string& scriptUnit,
                                  double& scriptScriptSize, const std::string& scriptScriptUnit) {
    integrand_->ApplyScriptSize(level, scriptSize, scriptUnit, scriptScriptSize, scriptScriptUnit);
    // The caller shares level by reference, so it is raised for the limits alone and put back
    // afterwards. Starting from 0, the integrand is sized at 0, both limits at 1, and the caller
    // sees 0 again; without the decrement whatever is sized next would come out one level too
    // deep.
    ++level;
    upper_->ApplyScriptSize(level, scriptSize, scriptUnit, scriptScriptSize, scriptScriptUnit);
    lower_->ApplyScriptSize(level, scriptSize, scriptUnit, scriptScriptSize, scriptScriptUnit);
    --level;
}

bool CMlIntegral::GenerateMathML(CMlXMLDocument& document, const CMlXMLElement& parent, uint8_t contentMarkup,
                                 uint8_t, const MlMathMLOptions& options) {
    uint32_t character = 0;
    // A count outside 1 to 3 takes the single sign.
    const int32_t joined = count_ >= 1 && count_ <= 3 ? count_ - 1 : 0;
    switch (Classify()) {
        // Joined signs have consecutive code points: a plain count of 2 gives 0x222B + 1 = 0x222C,
        // and a contour count of 3 gives 0x222E + 2 = 0x2230. The arrow contours ignore the count.
        case kPlain: character = 0x222B + joined; break;
        case kContour: character = 0x222E + joined; break;
        case kClockwise: character = 0x2232; break;
        case kAnticlockwise: character = 0x2233; break;
        // Leaves before anything is attached to the parent, so a refused sign adds no empty
        // elements to the document.
        case kInvalid:
            MlReportError(MlErrIllegalMathML, "CMlIntegral::GenerateMathML");
            return false;
    }
    const std::string entity = MlGetEntityNameByUnicode(character, options.Entity);
    const CMlXMLElement target = GenerateMathMLStyle(contentMarkup, document, parent, 1);
    CMlXMLElement row = document.CreateElement("mrow");
    target.AppendChild(row);
    // The helper takes the placement counted from 0, so variant 34 passes 4. A variant outside 30
    // to 34 skips the sign by short-circuit and still writes the integrand. The row is already
    // attached at this point, so a failure in the sign or the integrand leaves it there partly
    // filled.
    if (variant_ >= 30 && variant_ <= 34 &&
        !MlAppendSignWithLimits(document, row, variant_ - 30, entity, lower_, upper_, options, !IsFixed())) {
        return false;
    }
    return integrand_->GenerateMathML(document, row, 0, 1, options);
}

std::string CMlIntegral::GenerateQxf(const MlConvertOptions& options) {
    // The template number comes first, then the rows in the order integrand, lower, upper, and the
    // sign record last. Attributes aside, variant 32 with a fixed sign of kind 0 and count 1 gives
    // \T(32){, the three rows and \I(0,1)}. The kind is not classified here, so a sign the other
    // notations refuse is still written.
    return "\\T" + GenerateQxfAttributeForMac(options) + "(" + MlFormatInt(variant_) + "){" +
           integrand_->GenerateQxf(options) + (variant_ != 30 ? lower_->GenerateQxf(options) : std::string()) +
           (HasUpper() ? upper_->GenerateQxf(options) : std::string()) + (IsFixed() ? "\\I" : "\\V") +
           GenerateQxfAttribute(options, 1, true) + "(" + MlFormatInt(signKind_) + "," + MlFormatInt(count_) + ")}";
}

std::string CMlIntegral::GenerateLatex(const MlLatexOptions& options) {
    const SignClass sign = Classify();
    if (sign == kInvalid) {
        MlReportError(MlErrLogic, kLatexLocation);
        return std::string();
    }
    const uint32_t packages = options.Packages;
    const bool mediaWiki = options.Flavour != 0 && options.Flavour != 1;
    const bool ams = (packages & MlLatexPackageAms) != 0;
    auto any = [packages](uint32_t set) { return (packages & set) != 0; };
    // The size command of the circle drawn over joined contour signs.
    auto circleSize = [this]() {
        const CMlPreference& preference = MlCurrentPreference();
        // The inherited size comes back already scaled, so only the fallback multiplies by
        // kCircleScale itself: a base size of 10 asks for the command of size 16.
        double size = GetScaledInheritedAttribute(kCircleScale).Size;
        if (size <= 0.0) {
            // No ancestor sets a size: the text has the base size of the conversion.
            size = preference.GetLatexBaseSize() * kCircleScale;
        }
        return preference.GetLatexSizeCommand(size);
    };

    // Stays empty for a plain or contour sign with a count outside 1 to 3; variant 30 then writes
    // the integrand alone, without a \mathop around nothing.
    std::string text;
    std::string label;       // set for a sign with a better-output note or one that is not converted
    uint32_t notePackages = 0;
    bool converted = true;
    switch (sign) {
        case kPlain:
            if (count_ == 1) {
                text = "\\int";
            } else if (count_ == 2 || count_ == 3) {
                if (any(kMultipleIntegralPackages)) {
                    text = count_ == 2 ? "\\iint" : "\\iiint";
                } else {
                    // Each \! is a negative space of a sixth of an em, so three of them draw
                    // neighbouring signs half an em closer together.
                    text = count_ == 2 ? R"(\int\!\!\!\int)" : R"(\int\!\!\!\int\!\!\!\int)";
                    label = count_ == 2 ? "double integral" : "triple integral";
                    notePackages = kMultipleIntegralPackages;
                }
            }
            break;
        case kContour:
            if (count_ == 1) {
                text = "\\oint";
            } else if (count_ == 2) {
                if (mediaWiki) {
                    text = R"(\int\!\!\!\!\!\int\!\!\!\!\!\!\!\!\!\!\!\;\;\bigcirc)";
                } else if (any(kDoubleContourPackages)) {
                    text = "\\oiint";
                } else {
                    // LaTeX size commands belong to text mode, so the circle sits in an \mbox and
                    // goes back to math with $\circ$. The brace opened at the end of the first
                    // piece is closed in the last one, after the size command, so the pieces must
                    // be changed together.
                    text = ams ? R"(\int\!\!\!\!\!\!\int\!\!\!\!\!\!\!\mbox{)" + circleSize() +
                                     R"(\lower0.3ex\hbox{$\circ$}}\,)"
                               : R"(\int\!\!\!\!\!\!\int\!\!\!\!\circ\,)";
                    label = "double contour integral";
                    notePackages = kDoubleContourPackages;
                }
            } else if (count_ == 3) {
                if (mediaWiki) {
                    text = R"(\int\!\!\!\!\!\int\!\!\!\!\!\int\!\!\!\!\!\!\!\!\!\!\!\!\;\;\bigcirc)";
                } else if (any(kTripleContourPackages)) {
                    text = "\\oiiint";
                } else {
                    text = ams ? R"(\int\!\!\!\!\!\!\!\;\int\!\!\!\!\!\!\!\;\int\!\!\!\!\!\!\!\!\mbox{)" +
                                     circleSize() + R"(\lower0.3ex\hbox{$\circ$}}\,)"
                               : R"(\int\!\!\!\!\!\!\!\;\int\!\!\!\!\!\!\!\;\int\!\!\!\!\circ\,)";
                    label = "triple contour integral";
                    notePackages = kTripleContourPackages;
                }
            }
            break;
        case kClockwise:
        case kAnticlockwise: {
            const bool clockwise = sign == kClockwise;
            if (mediaWiki) {
                text = clockwise ? R"(\int\!\!\!\!\!\!\!\circlearrowright)" : R"(\int\!\!\!\!\!\!\!\circlearrowleft)";
            } else if (any(kTripleContourPackages)) {
                text = clockwise ? "\\ointclockwise" : "\\ointctrclockwise";
            } else if (any(MlLatexPackageMnSymbol)) {
                text = clockwise ? "\\lcircleleftint" : "\\rcirclerightint";
            } else {
                // Without a package of the sign the contour integral stands for it, named in the warning.
                converted = false;
                // The label stays empty here, so an arrow contour is reported through the note in
                // front of the integral and not through the better-output block at the end.
                text = "\\oint";
                notePackages = kArrowContourPackages;
            }
            break;
        }
        case kInvalid:
            break;
    }

    std::string note;
    if (!converted) {
        // The whole integral is written, with the contour sign for the arrowed one: the warning says so.
        note = MlLatexNearestForm(sign == kClockwise ? "right arrow integral" : "left arrow integral", text,
                                  GetLatexPackageNotice(notePackages), options);
    }

    const std::string integrand = WrapBracket(integrand_->GenerateLatex(options), 1);
    const std::string lower = HasLower() ? MlLatexLimitGroup(*lower_, options) : std::string();
    const std::string upper = HasUpper() ? MlLatexLimitGroup(*upper_, options) : std::string();
    std::string body;
    switch (variant_) {
        case 30:
            // A built sign is one operator, as the sign with limits is (and reads back as the one sign).
            body = (text.empty() || MlIsLatexControlWord(text) ? text : "\\mathop{" + text + "}") + integrand;
            break;
        case 31:
        case 32: {
            // An integral sign places its limits beside it by itself; a built sign is told to.
            const char* beside = MlIsLatexControlWord(text) ? "" : "\\nolimits";
            body = MlLatexOperatorWithLimits(text, beside, lower, upper) + integrand;
            break;
        }
        case 33:
        case 34:
            body = mediaWiki ? (variant_ == 33 ? "\\underset" + lower + "{" + text + "}"
                                               : "\\underset" + lower + "{\\overset" + upper + "{" + text + "}}") +
                                   integrand
                             : MlLatexOperatorWithLimits(text, "\\limits", lower, upper) + integrand;
            break;
        // An unknown variant leaves the body empty, although the integrand has been generated by
        // now and has raised its warnings.
        default: break;
    }
    // The comment follows the integrand and needs WarningComment at 1, while the warning is
    // reported either way. It comes after those of the integrand and limits, which were generated
    // earlier.
    if (!label.empty()) {
        const std::string detail = label + GetLatexPackageNotice(notePackages);
        if (options.WarningComment == 1) {
            body += MakeLatexComment(kBetterOutput, detail, options.NewLine);
        }
        MlReportWarning(kBetterOutput, detail);
    }
    // The note goes in front of whatever GenerateLatexAttribute makes of the body, so it is not
    // enclosed with it.
    return note + GenerateLatexAttribute(body, options);
}

std::string CMlIntegral::GenerateAsciiMath(const MlAsciiMathOptions& options) {
    // AsciiMath has words for the single signs; every other sign is its character, which AsciiMath takes too.
    static constexpr uint32_t kPlainSigns[] = {0x222B, 0x222C, 0x222D};
    static constexpr uint32_t kContourSigns[] = {0x222E, 0x222F, 0x2230};
    uint32_t sign = 0;
    switch (Classify()) {
        case kPlain:
        case kContour:
            if (count_ >= 1 && count_ <= 3) {
                // Counts start at 1 and the tables at 0, so a contour count of 3 reads index 2,
                // which is 0x2230. The range test above keeps the index inside the table.
                sign = (Classify() == kPlain ? kPlainSigns : kContourSigns)[count_ - 1];
            }
            break;
        case kClockwise: sign = 0x2232; break;
        case kAnticlockwise: sign = 0x2233; break;
        case kInvalid:
            MlReportError(MlErrLogic, kLatexLocation);
            return std::string();
    }
    // With no sign chosen the text starts empty, and the limits and the integrand are still added
    // to it.
    std::string text = sign != 0 ? MlAsciiMathCharacterText(sign) : std::string();
    switch (variant_) {
        case 30: break;
        case 31:
        case 33:
            text += '_';
            AppendAsciiMathParenthesised(text, lower_, options);
            break;
        case 32:
        case 34:
            text += '_';
            AppendAsciiMathParenthesised(text, lower_, options);
            text += '^';
            AppendAsciiMathParenthesised(text, upper_, options);
            break;
        default: return std::string();
    }
    // Taken before the integrand is appended, so that MlJoinAsciiMathAt is given the seam between
    // the sign with its limits and the integrand. An index stays valid when the string grows,
    // where a pointer into it might not.
    const size_t at = text.size();
    integrand_->AppendAsciiMath(text, options);
    MlJoinAsciiMathAt(text, at);
    return text;
}

std::string CMlIntegral::GenerateWolframAlpha(const MlAsciiMathOptions& options) {
    std::string name;
    const char* detail = nullptr;
    const SignClass sign = Classify();
    if (sign == kInvalid) {
        MlReportError(MlErrLogic, kLatexLocation);
        return std::string();
    }
    if (sign == kPlain || sign == kContour) {
        const bool plain = sign == kPlain;
        if (count_ == 1) {
            name = plain ? "int" : "\\[ContourIntegral]";
        } else if (count_ == 2) {
            name = plain ? "int int" : "\\[DoubleContourIntegral]";
        } else if (count_ == 3) {
            // No triple sign: the integrals are joined, a contour sign stands alone (named in the warning).
            detail = plain ? "integral" : "contour integral";
            name = plain ? "int int int" : "\\[ContourIntegral]";
        }
    } else {
        name = sign == kClockwise ? "\\[ClockwiseContourIntegral]" : "\\[CounterClockwiseContourIntegral]";
        if (!IsFixed()) {
            detail = sign == kClockwise ? "right arrow integral" : "left arrow integral";
        }
    }
    // Reported before the integrand is generated, so the warning about the sign precedes any that
    // come from inside it.
    if (detail != nullptr) {
        MlReportWarning(kNotConverted, detail);
    }
    const std::string integrand = integrand_->GenerateWolframAlpha(options);
    if (variant_ == 30) {
        return name + integrand;
    }
    if (variant_ < 31 || variant_ > 34) {
        return std::string();
    }
    // Variants 31 to 34 share one wording, as the text does not tell limits beside the sign from
    // limits under it. A single plain integral of variant 32 with integrand x and limits 0 and 1
    // gives "int x from 0 to 1"; variants 31 and 33 end in \[Infinity] instead.
    const std::string lower = TrimBlanks(lower_->GenerateWolframAlpha(options));
    const std::string upper = HasUpper() ? TrimBlanks(upper_->GenerateWolframAlpha(options)) : "\\[Infinity]";
    return name + " " + integrand + " from " + lower + " to " + upper;
}

std::string CMlIntegral::GenerateMathSpeech(const MlMathSpeechOptions& options) {
    static const char* const kWords[] = {"integral", "double integral", "triple integral"};
    // The contour integrals over a curve, a closed surface and a closed volume.
    static const char* const kContourWords[] = {"contour integral", "surface integral", "volume integral"};
    const char* sign = nullptr;
    switch (Classify()) {
        case kPlain:
            if (count_ >= 1 && count_ <= 3) {
                sign = kWords[count_ - 1];
            }
            break;
        case kContour:
            if (count_ >= 1 && count_ <= 3) {
                sign = kContourWords[count_ - 1];
            }
            break;
        case kClockwise: sign = "clockwise contour integral"; break;
        case kAnticlockwise: sign = "anticlockwise contour integral"; break;
        case kInvalid:
            MlReportError(MlErrLogic, kLatexLocation);
            return std::string();
    }
    const std::string words = sign != nullptr ? JoinSpeechWords(sign, options, 0) : std::string();
    auto j = [&](const char* w) { return JoinSpeechWords(w, options, 3); };
    const std::string integrand = integrand_->GenerateMathSpeech(options);
    if (variant_ == 30) {
        return words + " " + integrand;
    }
    std::string text;
    // Each case that reaches the final return sets this, and the default case leaves the method
    // first, so j is not handed a null pointer.
    const char* closing = nullptr;
    switch (variant_) {
        case 31: text = words + j("sub") + lower_->GenerateMathSpeech(options); closing = "end sub"; break;
        case 32:
            text = words + j("sub") + lower_->GenerateMathSpeech(options) + j("super") +
                   upper_->GenerateMathSpeech(options);
            closing = "end subsuper";
            break;
        case 33: text = words + j("under") + lower_->GenerateMathSpeech(options); closing = "end under"; break;
        case 34:
            text = words + j("under") + lower_->GenerateMathSpeech(options) + j("over") +
                   upper_->GenerateMathSpeech(options);
            closing = "end underover";
            break;
        default: return std::string();
    }
    // With AllEndClause at 1, variant 32 is spoken as the sign, "sub", the lower limit, "super",
    // the upper limit, "end subsuper" and the integrand. Otherwise a comma takes the place of the
    // closing words and parts the last limit from the integrand.
    return text + (options.AllEndClause == 1 ? j(closing) : std::string(",")) + integrand;
}
