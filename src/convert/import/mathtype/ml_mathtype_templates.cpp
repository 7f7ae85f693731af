// The template records of both MTEF versions: the selector tables and one reader per template kind, each making
// its element, reading the slots into its boxes and the template characters into its styles. The MTEF 3 readers
// are the MTEF 5 ones with their own variation codes; both build through the same element helpers.
//
// Every reader reads, without building, exactly the records it reads when building (its slots, then its
// characters), so that a template read over leaves the rest of the equation in step.

#include <new>

#include "convert/import/mathtype/ml_mathtype.h"
#include "convert/import/mathtype/ml_mathtype_internal.h"
#include "convert/tree/ml_arrow.h"
#include "convert/tree/ml_error.h"
#include "convert/tree/ml_fence.h"
#include "convert/tree/ml_fraction.h"
#include "convert/tree/ml_frame.h"
#include "convert/tree/ml_integral.h"
#include "convert/tree/ml_largeop.h"
#include "convert/tree/ml_root.h"
#include "convert/tree/ml_row_box.h"
#include "convert/tree/ml_script.h"
#include "convert/tree/ml_strike.h"
#include "convert/tree/ml_underover.h"
#include "convert/tree/ml_vocab_unicode.h"

using namespace mathtype_detail;

namespace {

// Turns the template records of an equation into tree elements. ReadTemplate uses the selector as
// an index into the table of the MTEF version and calls that row's reader with a TemplateCall; the
// reader decodes the variation bits and either reads the records over, refuses the variation or
// calls a Make helper. The helper adds the element to its parent first and then fills its boxes
// from the slots, in record order. State passes through the shared cursor, so each path has to
// take the same number of records and stop in front of the template's END, which ReadTemplate
// takes, unless the reader reports it as read over.
constexpr const char* kV5Par = "CMlMathType::Read_v5_ParBoxClass";
constexpr const char* kV5Interval = "CMlMathType::Read_v5_templ_interval";
constexpr const char* kV5Root = "CMlMathType::Read_v5_templ_root";
constexpr const char* kV5Fract = "CMlMathType::Read_v5_templ_fract";
constexpr const char* kV5Ubar = "CMlMathType::Read_v5_templ_ubar";
constexpr const char* kV5Obar = "CMlMathType::Read_v5_templ_obar";
constexpr const char* kV5Arrow = "CMlMathType::Read_v5_templ_arrow";
constexpr const char* kV5Integ = "CMlMathType::Read_v5_templ_integ";
constexpr const char* kV5BigOp = "CMlMathType::Read_v5_BigOpBoxClass";
constexpr const char* kV5Intop = "CMlMathType::Read_v5_templ_intop";
constexpr const char* kV5Sumop = "CMlMathType::Read_v5_templ_sumop";
constexpr const char* kV5Lim = "CMlMathType::Read_v5_templ_lim";
constexpr const char* kV5HFence = "Read_v5_HFenceBoxClass";
constexpr const char* kV5Ldiv = "CMlMathType::Read_v5_templ_ldiv";
constexpr const char* kV5Sub = "CMlMathType::Read_v5_templ_sub";
constexpr const char* kV5Sup = "CMlMathType::Read_v5_templ_sup";
constexpr const char* kV5Subsup = "CMlMathType::Read_v5_templ_subsup";
constexpr const char* kV5Dirac = "CMlMathType::Read_v5_templ_dirac";
constexpr const char* kV5Vec = "CMlMathType::Read_v5_templ_vec";
constexpr const char* kV5Hat = "CMlMathType::Read_v5_HatBoxClass";
constexpr const char* kV5Strike = "CMlMathType::Read_v5_templ_strike";
constexpr const char* kV5Box = "CMlMathType::Read_v5_templ_box";
constexpr const char* kV3Par = "CMlMathType::Read_v3_ParBoxClass";
constexpr const char* kV3Root = "CMlMathType::Read_v3_templ_root";
constexpr const char* kV3Fract = "CMlMathType::Read_v3_templ_fract";
constexpr const char* kV3Script = "CMlMathType::Read_v3_templ_script";
constexpr const char* kV3Ubar = "CMlMathType::Read_v3_templ_ubar";
constexpr const char* kV3Obar = "CMlMathType::Read_v3_templ_obar";
constexpr const char* kV3Arrow = "CMlMathType::Read_v3_templ_arrow";
constexpr const char* kV3Integ = "CMlMathType::Read_v3_templ_integ";
constexpr const char* kV3HFence = "Read_v3_HFenceBoxClass";
constexpr const char* kV3BigOp = "CMlMathType::Read_v3_BigOpBoxClass";
constexpr const char* kV3Ldiv = "CMlMathType::Read_v3_templ_ldiv";
constexpr const char* kV3Dirac = "CMlMathType::Read_v3_templ_dirac";
constexpr const char* kV3Uarrow = "CMlMathType::Read_v3_templ_uarrow";
constexpr const char* kV3Oarrow = "CMlMathType::Read_v3_templ_oarrow";
constexpr const char* kV3Oarc = "CMlMathType::Read_v3_templ_oarc";

bool Has(int32_t variation, int32_t bits) { return (variation & bits) == bits; }

}  // namespace

using M = CMlMathType;

// The selector is the index, so the order of the rows is fixed by the format and a row cannot be
// moved or left out. A and B mean what the row's reader makes of them: opening and closing
// delimiter for ParBoxClass, upper and lower code for HFenceBoxClass, the character alone in A for
// BigOpBoxClass and HatBoxClass.
const CMlMathType::TemplateRow CMlMathType::kV5Templates[38] = {
    {&M::Read_v5_ParBoxClass, 9, 10},      // angle brackets
    {&M::Read_v5_ParBoxClass, 3, 4},       // parentheses
    {&M::Read_v5_ParBoxClass, 7, 8},       // braces
    {&M::Read_v5_ParBoxClass, 5, 6},       // brackets
    {&M::Read_v5_ParBoxClass, 22, 22},     // vertical bars
    {&M::Read_v5_ParBoxClass, 24, 24},     // double vertical bars
    {&M::Read_v5_ParBoxClass, 11, 12},     // floor
    {&M::Read_v5_ParBoxClass, 13, 14},     // ceiling
    {&M::Read_v5_ParBoxClass, 33, 34},     // double brackets
    {&M::Read_v5_templ_interval, 0, 0},    // interval
    {&M::Read_v5_templ_root, 0, 0},        // root
    {&M::Read_v5_templ_fract, 0, 0},       // fraction
    {&M::Read_v5_templ_ubar, 0, 0},        // under bar
    {&M::Read_v5_templ_obar, 0, 0},        // over bar
    {&M::Read_v5_templ_arrow, 0, 0},       // arrow with text
    {&M::Read_v5_templ_integ, 0, 0},       // integral
    {&M::Read_v5_BigOpBoxClass, 450, 0},   // sum
    {&M::Read_v5_BigOpBoxClass, 389, 0},   // product
    {&M::Read_v5_BigOpBoxClass, 145, 0},   // coproduct
    {&M::Read_v5_BigOpBoxClass, 86, 0},    // union
    {&M::Read_v5_BigOpBoxClass, 84, 0},    // intersection
    {&M::Read_v5_templ_intop, 0, 0},       // integral-style operator
    {&M::Read_v5_templ_sumop, 0, 0},       // sum-style operator
    {&M::Read_v5_templ_lim, 0, 0},         // limit
    {&M::Read_v5_HFenceBoxClass, 15, 16},  // horizontal brace
    {&M::Read_v5_HFenceBoxClass, 17, 18},  // horizontal bracket
    {&M::Read_v5_templ_ldiv, 0, 0},        // long division
    {&M::Read_v5_templ_sub, 0, 0},         // subscript
    {&M::Read_v5_templ_sup, 0, 0},         // superscript
    {&M::Read_v5_templ_subsup, 0, 0},      // sub- and superscript
    {&M::Read_v5_templ_dirac, 0, 0},       // bra-ket
    {&M::Read_v5_templ_vec, 0, 0},         // vector arrow
    {&M::Read_v5_HatBoxClass, 41, 0},      // tilde
    {&M::Read_v5_HatBoxClass, 42, 0},      // hat
    {&M::Read_v5_HatBoxClass, 19, 0},      // arc
    {&M::Read_v5_HatBoxClass, 17, 0},      // status bracket
    {&M::Read_v5_templ_strike, 0, 0},      // strike-through
    {&M::Read_v5_templ_box, 0, 0},         // box
};

// Also indexed by the selector, with meanings of its own: selector 13 is the root here and the
// over bar in MTEF 5. Some readers test call.Selector against row positions (6 to 12 for brackets,
// 21 to 24 for integrals, odd or even from 29 on for the large operators), so these rows and those
// tests must change together.
const CMlMathType::TemplateRow CMlMathType::kV3Templates[49] = {
    {&M::Read_v3_ParBoxClass, 9, 10},     // angle brackets
    {&M::Read_v3_ParBoxClass, 3, 4},      // parentheses
    {&M::Read_v3_ParBoxClass, 7, 8},      // braces
    {&M::Read_v3_ParBoxClass, 5, 6},      // brackets
    {&M::Read_v3_ParBoxClass, 22, 22},    // vertical bars
    {&M::Read_v3_ParBoxClass, 24, 24},    // double vertical bars
    {&M::Read_v3_ParBoxClass, 11, 12},    // floor
    {&M::Read_v3_ParBoxClass, 13, 14},    // ceiling
    {&M::Read_v3_ParBoxClass, 5, 5},      // left brackets on both sides
    {&M::Read_v3_ParBoxClass, 6, 6},      // right brackets on both sides
    {&M::Read_v3_ParBoxClass, 6, 5},      // right bracket, left bracket
    {&M::Read_v3_ParBoxClass, 5, 4},      // bracket, parenthesis
    {&M::Read_v3_ParBoxClass, 3, 6},      // parenthesis, bracket
    {&M::Read_v3_templ_root, 0, 0},       // root
    {&M::Read_v3_templ_fract, 0, 0},      // fraction
    {&M::Read_v3_templ_script, 0, 0},     // scripts
    {&M::Read_v3_templ_ubar, 0, 0},       // under bar
    {&M::Read_v3_templ_obar, 0, 0},       // over bar
    {&M::Read_v3_templ_arrow, 29, 0},     // arrow with text, left
    {&M::Read_v3_templ_arrow, 30, 0},     // right
    {&M::Read_v3_templ_arrow, 31, 0},     // both ways
    {&M::Read_v3_templ_integ, 1, 1},      // integrals: group, sign count
    {&M::Read_v3_templ_integ, 1, 2},
    {&M::Read_v3_templ_integ, 1, 3},
    {&M::Read_v3_templ_integ, 0, 1},      // integrals with limits below and above
    {&M::Read_v3_templ_integ, 0, 2},
    {&M::Read_v3_templ_integ, 0, 3},
    {&M::Read_v3_HFenceBoxClass, 3, 15},  // upper horizontal brace: template, code
    {&M::Read_v3_HFenceBoxClass, 4, 16},  // lower horizontal brace
    {&M::Read_v3_BigOpBoxClass, 450, 0},  // sum, limits below and above
    {&M::Read_v3_BigOpBoxClass, 450, 0},  // sum, limits beside
    {&M::Read_v3_BigOpBoxClass, 389, 0},  // product
    {&M::Read_v3_BigOpBoxClass, 389, 0},
    {&M::Read_v3_BigOpBoxClass, 145, 0},  // coproduct
    {&M::Read_v3_BigOpBoxClass, 145, 0},
    {&M::Read_v3_BigOpBoxClass, 86, 0},   // union
    {&M::Read_v3_BigOpBoxClass, 86, 0},
    {&M::Read_v3_BigOpBoxClass, 84, 0},   // intersection
    {&M::Read_v3_BigOpBoxClass, 84, 0},
    {&M::Read_v3_templ_lim, 0, 0},        // limit
    {&M::Read_v3_templ_ldiv, 0, 0},       // long division
    {&M::Read_v3_templ_slfract, 0, 0},    // slash fraction
    {&M::Read_v3_templ_intop, 0, 0},      // integral-style operator
    {&M::Read_v3_templ_sumop, 0, 0},      // sum-style operator
    {&M::Read_v3_templ_lscript, 0, 0},    // left scripts
    {&M::Read_v3_templ_dirac, 0, 0},      // bra-ket
    {&M::Read_v3_templ_uarrow, 0, 0},     // under arrow
    {&M::Read_v3_templ_oarrow, 0, 0},     // over arrow
    {&M::Read_v3_templ_oarc, 0, 0},       // over arc
};

// --- the frame of every template ---

int CMlMathType::ReadTemplate(std::span<const TemplateRow> table, const char* location, int32_t level,
                              uint8_t options, int32_t selector, int32_t variation, int32_t templateOptions,
                              const CMlAttribute& given, CMlAttribute& style, Parent* parent, int build) {
    // A selector outside the table is no error: the template is read over and the equation goes on
    // without it.
    if (selector < 0 || static_cast<size_t>(selector) >= table.size()) {
        return ReadOverTemplate();
    }
    const TemplateRow& row = table[static_cast<size_t>(selector)];
    TemplateCall call;
    call.Level = level;
    call.Options = options;
    call.Selector = selector;
    call.Variation = variation;
    call.TemplateOptions = templateOptions;
    call.A = row.A;
    call.B = row.B;
    call.Into = parent;
    call.Build = build;
    // The template element keeps the nudge in its style, while its slots get the style without it.
    call.Content = ContentStyle(style, given);
    // Three outcomes: kTemplateReadOver when the reader has consumed the whole template, 1 when it
    // stands in front of the END, and anything else for a failure.
    const int read = (this->*row.Read)(call, style);
    if (read == kTemplateReadOver) {
        return 1;  // its END read too
    }
    if (read != 1) {
        return -1;
    }
    cursor_.ReadByte();  // the END that closes the template
    return Checked(location, 1);
}

// Has to be called before the first slot is read, since it reads over the whole rest of the
// template. The special result then keeps ReadTemplate from taking a further byte as the END,
// which would already belong to the next record.
int CMlMathType::RefuseVariation(const char* /*location*/) {
    // A variation this program has no template for: the template is left out with a warning and its records are
    // read over, as for a selector without a template, so that the equation goes on.
    return ReadOverTemplate() == 1 ? kTemplateReadOver : -1;
}

// A null box reads the slot without building it, so a helper can pass null for a slot its element
// has no place for and still stay in step. Any result but 1 is a failure, an END included, because
// the template promises a record here. The style is passed by reference, so a caller that hands
// the same style to several slots shares it between them.
int CMlMathType::ReadSlot(CMlAttribute& style, Parent* box) {
    return ReadElement(style, box, box != nullptr ? 1 : 0) == 1 ? 1 : -1;
}

// Reads a template character for its style alone. The attribute records in front of it are applied
// to a copy, which goes to the element, to the output parameter or to both; the character record
// itself is then read without being built, because the element already knows its sign from its
// code.
int CMlMathType::Read_v5_attributeOfElement(const CMlAttribute& style, CMlBase* element, CMlAttribute* apply) {
    CMlAttribute copy = style;
    if (ReadAttributes(copy, 0) == -1) {
        return -1;
    }
    if (element != nullptr) {
        element->SetStyle(copy);
    }
    if (apply != nullptr) {
        *apply = copy;
    }
    return ReadElement(copy, nullptr, 0) == 1 ? 1 : -1;
}

// Each record gets a fresh style that is thrown away, so nothing read here reaches the surrounding
// content. A count of 0 reads nothing and succeeds, which MakeLongArrow needs for an arrow of one
// character.
int CMlMathType::Read_v5_SkipElements(int32_t n) {
    for (int32_t i = 0; i < n; ++i) {
        CMlAttribute style;
        if (ReadElement(style, nullptr, 0) != 1) {
            return -1;
        }
    }
    return 1;
}

// --- element helpers ---

int CMlMathType::ParBox(const TemplateCall& call, CMlAttribute& style, bool open, bool close,
                        bool closeTakesTemplateStyle) {
    // Shared by both versions, so the location depends on the version being read. The records are
    // the slot, then one character for each delimiter that is present.
    const char* location = IsV3() ? kV3Par : kV5Par;
    // Kind 0 has both delimiters, 1 the opening one alone, 2 the closing one alone; the absent
    // side gets the code -1.
    const int32_t kind = open && close ? 0 : open ? 1 : 2;
    auto* fence = Add(new (std::nothrow) CMlFence(kind, open ? call.A : -1, close ? call.B : -1), style, call.Into,
                      location);
    if (fence == nullptr) {
        return -1;
    }
    CMlAttribute content = call.Content;
    if (ReadSlot(content, fence->GetContent()) != 1) {
        return -1;
    }
    // In this form both character records are read over together, and the closing delimiter is
    // given the template's own style in place of the style in front of its character.
    if (closeTakesTemplateStyle) {
        if (Read_v5_SkipElements(2) != 1) {
            return -1;
        }
        fence->SetCloseAttribute(style);
        return 1;
    }
    // A delimiter's own style: a size or colour record in front of its character styles it alone.
    CMlAttribute own;
    if (open) {
        if (Read_v5_attributeOfElement(style, nullptr, &own) != 1) {
            return -1;
        }
        fence->SetOpenAttribute(own);
    }
    if (close) {
        if (Read_v5_attributeOfElement(style, nullptr, &own) != 1) {
            return -1;
        }
        fence->SetCloseAttribute(own);
    }
    return 1;
}

// Takes two slots in every case. Without a second slot in the element, as for long division
// template 13, the denominator's record is still read, but not built. Both slots share one style,
// so a size record in the first can carry over to the second.
int CMlMathType::MakeFraction(const TemplateCall& call, CMlAttribute& style, int32_t variant, bool secondSlot,
                              const char* location) {
    auto* fraction = Add(new (std::nothrow) CMlFraction(variant, -1), style, call.Into, location);
    if (fraction == nullptr) {
        return -1;
    }
    CMlAttribute content = call.Content;
    if (ReadSlot(content, fraction->GetNumerator()) != 1) {
        return -1;
    }
    return ReadSlot(content, secondSlot ? fraction->GetDenominator() : nullptr);
}

// The record holds the radicand first and the index second, and has no character after them.
// Template 12 is the root with an index; for 11 the index slot is read over.
int CMlMathType::MakeRoot(const TemplateCall& call, CMlAttribute& style, int32_t templateNumber,
                          const char* location) {
    auto* root = Add(new (std::nothrow) CMlRoot(templateNumber), style, call.Into, location);
    if (root == nullptr) {
        return -1;
    }
    CMlAttribute content = call.Content;
    if (ReadSlot(content, root->GetRadicand()) != 1) {
        return -1;
    }
    // The index is set in the script size, as a SUB record before it gives it; a size record of its own still
    // decides.
    if (Read_type_size(content, 1) != 1) {
        return -1;
    }
    return ReadSlot(content, templateNumber == 12 ? root->GetIndex() : nullptr);
}

// A bar has a single slot and no character record, so the bar keeps the template's style.
int CMlMathType::MakeBar(const TemplateCall& call, CMlAttribute& style, int32_t templateNumber, int32_t code,
                         const char* location) {
    auto* bar = Add(new (std::nothrow) CMlUnderOver(templateNumber, code), style, call.Into, location);
    if (bar == nullptr) {
        return -1;
    }
    CMlAttribute content = call.Content;
    return ReadSlot(content, bar->Box);
}

// Reads the upper slot, the lower slot and then the characters. The first character's style is
// applied to the whole arrow and the others are read over, so the total is 2 + characters, the
// number the readers skip when they do not build.
int CMlMathType::MakeLongArrow(const TemplateCall& call, CMlAttribute& style, int32_t templateNumber,
                               int32_t code, bool overSlot, bool underSlot, int32_t characters,
                               const char* location) {
    auto* arrow = Add(new (std::nothrow) CMlLongArrow(templateNumber, code), style, call.Into, location);
    if (arrow == nullptr) {
        return -1;
    }
    CMlAttribute content = call.Content;
    if (ReadSlot(content, overSlot ? arrow->overBox : nullptr) != 1 ||
        ReadSlot(content, underSlot ? arrow->underBox : nullptr) != 1 ||
        Read_v5_attributeOfElement(style, arrow, nullptr) != 1) {
        return -1;
    }
    return Read_v5_SkipElements(characters - 1);
}

// Reads the integrand, the lower limit, the upper limit and then extra + count sign records, which
// matches the 3 + extra + count of the callers. The number and kind of the signs go to the
// constructor, so the sign characters themselves carry nothing that is needed here.
int CMlMathType::MakeIntegral(const TemplateCall& call, CMlAttribute& style, int32_t templateNumber, uint8_t fixed,
                              int32_t kind, int32_t count, bool lowerSlot, bool upperSlot, int32_t extra,
                              const char* location) {
    auto* integral = Add(new (std::nothrow) CMlIntegral(templateNumber, fixed, kind, count), style, call.Into,
                         location);
    if (integral == nullptr) {
        return -1;
    }
    CMlAttribute content = call.Content;
    if (ReadSlot(content, integral->GetIntegrand()) != 1) {
        return -1;
    }
    // The limits in the size of the settings' first script size.
    CMlAttribute limits = content;
    limits.Size = GetPreferenceSize(1, 2, baseSize_);
    limits.Unit = "pt";
    if (ReadSlot(limits, lowerSlot ? integral->GetLowerLimit() : nullptr) != 1 ||
        ReadSlot(limits, upperSlot ? integral->GetUpperLimit() : nullptr) != 1) {
        return -1;
    }
    // The sign characters (and a contour's own record).
    return Read_v5_SkipElements(extra + count);
}

// Four records: the operand, the lower limit, the upper limit and the operator character. The
// operator is drawn from call.A, the code in the table row, so its record only supplies the style.
int CMlMathType::MakeBigOp(const TemplateCall& call, CMlAttribute& style, int32_t templateNumber, bool lowerSlot,
                           bool upperSlot, const char* location) {
    auto* sum = Add(new (std::nothrow) CMlSum(templateNumber, call.A), style, call.Into, location);
    if (sum == nullptr) {
        return -1;
    }
    CMlAttribute content = call.Content;
    if (ReadSlot(content, sum->GetOperand()) != 1 ||
        ReadSlot(content, lowerSlot ? sum->GetLowerLimit() : nullptr) != 1 ||
        ReadSlot(content, upperSlot ? sum->GetUpperLimit() : nullptr) != 1) {
        return -1;
    }
    return Read_v5_attributeOfElement(style, sum, nullptr);
}

// Four records again, but here the operator can be any character and the table has no code for it.
// Its record, the last one, is therefore built as content, and the base gets filled after the
// limits.
int CMlMathType::MakeOpScript(const TemplateCall& call, CMlAttribute& style, int32_t templateNumber,
                              bool lowerSlot, bool upperSlot, const char* location) {
    auto* script = Add(new (std::nothrow) CMlScript(templateNumber), style, call.Into, location);
    if (script == nullptr) {
        return -1;
    }
    CMlAttribute content = call.Content;
    if (ReadSlot(content, nullptr) != 1 || ReadSlot(content, lowerSlot ? script->GetLower() : nullptr) != 1 ||
        ReadSlot(content, upperSlot ? script->GetUpper() : nullptr) != 1) {
        return -1;
    }
    // The operator character is the base.
    return ReadSlot(content, script->GetBase());
}

// Three slots and no character: the base, the lower limit, the upper limit. A limit that the
// variation does not have is read without being built.
int CMlMathType::MakeLimit(const TemplateCall& call, CMlAttribute& style, int32_t templateNumber, bool lowerSlot,
                           bool upperSlot, const char* location) {
    auto* script = Add(new (std::nothrow) CMlScript(templateNumber), style, call.Into, location);
    if (script == nullptr) {
        return -1;
    }
    CMlAttribute content = call.Content;
    if (ReadSlot(content, script->GetBase()) != 1 ||
        ReadSlot(content, lowerSlot ? script->GetLower() : nullptr) != 1) {
        return -1;
    }
    return ReadSlot(content, upperSlot ? script->GetUpper() : nullptr);
}

// Reads the body, then the label, then the character whose style the brace or bracket takes.
int CMlMathType::MakeHFence(const TemplateCall& call, CMlAttribute& style, int32_t templateNumber, int32_t code,
                            const char* location) {
    auto* fence = Add(new (std::nothrow) CMlUpperLowerHorizontal(templateNumber, code), style, call.Into, location);
    if (fence == nullptr) {
        return -1;
    }
    CMlAttribute content = call.Content;
    if (ReadSlot(content, fence->bodyBox) != 1 || ReadSlot(content, fence->labelBox) != 1) {
        return -1;
    }
    return Read_v5_attributeOfElement(style, fence, nullptr);
}

// Builds one pair of scripts, either before or after the base, and reads the subscript slot before
// the superscript slot. Both slots are in the record even for a lone subscript or superscript; the
// unused one is read over. The base is no part of this record.
int CMlMathType::MakeScripts(const TemplateCall& call, CMlAttribute& style, bool before, int32_t kind,
                             bool subSlot, bool supSlot, const char* location) {
    auto* scripts = Add(CMlMultiScript::Create(before ? 1 : 0, before ? 0 : 1), style, call.Into, location);
    if (scripts == nullptr) {
        return -1;
    }
    // The kind is set on the side that was created, since the other side has no pair with index 0.
    if (before) {
        scripts->SetPreScriptKind(0, kind);
    } else {
        scripts->SetPostScriptKind(0, kind);
    }
    CMlAttribute content = call.Content;
    Parent* sub = before ? scripts->GetPreSubscript(0) : scripts->GetPostSubscript(0);
    Parent* sup = before ? scripts->GetPreSuperscript(0) : scripts->GetPostSuperscript(0);
    if (ReadSlot(content, subSlot ? sub : nullptr) != 1) {
        return -1;
    }
    return ReadSlot(content, supSlot ? sup : nullptr);
}

int CMlMathType::MakeDirac(const TemplateCall& call, CMlAttribute& style, bool left, bool right,
                           const char* location) {
    // Both sides present make five records (two slots, three characters); one side makes four (two
    // slots, two characters). Codes 9 and 10 are the angle brackets and 22 is the vertical bar, as
    // in the table's rows.
    CMlAttribute content = call.Content;
    if (left && right) {
        auto* fence = Add(new (std::nothrow) CMlFence(0, 9, 10), style, call.Into, location);
        if (fence == nullptr) {
            return -1;
        }
        // The bar is added inside the fence and holds both halves, so the two slots go to its left
        // and right boxes and not to the fence itself.
        auto* mid = Add(new (std::nothrow) CMlMid(22), style, fence->GetContent(), location);
        if (mid == nullptr || ReadSlot(content, mid->GetLeft()) != 1 || ReadSlot(content, mid->GetRight()) != 1 ||
            Read_v5_attributeOfElement(style, fence, nullptr) != 1 ||
            Read_v5_attributeOfElement(style, mid, nullptr) != 1) {
            return -1;
        }
        return Read_v5_SkipElements(1);
    }
    // With one side the fence pairs an angle bracket with the bar: 9 and 22 for the left form, 22
    // and 10 for the right one.
    auto* fence = Add(new (std::nothrow) CMlFence(0, left ? 9 : 22, left ? 22 : 10), style, call.Into, location);
    if (fence == nullptr) {
        return -1;
    }
    // The record has both slots even in this case. The left form keeps the first and reads the
    // second over, the right form the other way round.
    if (ReadSlot(content, left ? fence->GetContent() : nullptr) != 1 ||
        ReadSlot(content, left ? nullptr : fence->GetContent()) != 1) {
        return -1;
    }
    // The fence takes its style from the angle bracket's character, which comes first in the left
    // form and second in the right one. The bar's record is read over in its place to keep the
    // count.
    if (left) {
        return Read_v5_attributeOfElement(style, fence, nullptr) == 1 ? Read_v5_SkipElements(1) : -1;
    }
    return Read_v5_SkipElements(1) == 1 ? Read_v5_attributeOfElement(style, fence, nullptr) : -1;
}

// The character flag separates the versions: the MTEF 5 callers have a character record after the
// slot, the MTEF 3 callers have the slot alone. A wrong flag would either take the template's END
// as a character or leave a record in front of it.
int CMlMathType::MakeUnderOver(const TemplateCall& call, CMlAttribute& style, int32_t templateNumber, int32_t code,
                               bool character, const char* location) {
    auto* made = Add(new (std::nothrow) CMlUnderOver(templateNumber, code), style, call.Into, location);
    if (made == nullptr) {
        return -1;
    }
    CMlAttribute content = call.Content;
    if (ReadSlot(content, made->Box) != 1) {
        return -1;
    }
    return character ? Read_v5_attributeOfElement(style, made, nullptr) : 1;
}

// --- MTEF 5 ---

int CMlMathType::Read_v5_ParBoxClass(const TemplateCall& call, CMlAttribute& style) {
    // Bit 1 stands for the opening delimiter and bit 2 for the closing one. When read over, the
    // count is the slot plus the characters present: variation 3 has three records, variation 1
    // has two.
    const bool open = Has(call.Variation, 1);
    const bool close = Has(call.Variation, 2);
    if (call.Build != 1) {
        return Read_v5_SkipElements(open && close ? 3 : 2);
    }
    if (!open && !close) {
        return RefuseVariation(kV5Par);
    }
    return ParBox(call, style, open, close, false);
}

// Each end has its own four bits, the left one in the low half. A value is an index into kCodes,
// where 3 and 4 are the parentheses and 5 and 6 the brackets. Variation 0x12 has left 2 and right
// 1, so codes 5 and 4: a bracket on the left and a parenthesis on the right.
int CMlMathType::Read_v5_templ_interval(const TemplateCall& call, CMlAttribute& style) {
    if (call.Build != 1) {
        return Read_v5_SkipElements(3);
    }
    static constexpr int32_t kCodes[] = {3, 4, 5, 6};
    const int32_t left = call.Variation & 0x0F;
    const int32_t right = (call.Variation >> 4) & 0x0F;
    // The table has four codes while four bits reach 15, so larger values must be refused before
    // the lookup.
    if (left > 3 || right > 3) {
        return RefuseVariation(kV5Interval);
    }
    auto* fence = Add(new (std::nothrow) CMlFence(0, kCodes[left], kCodes[right]), style, call.Into, kV5Interval);
    if (fence == nullptr) {
        return -1;
    }
    CMlAttribute content = call.Content;
    if (ReadSlot(content, fence->GetContent()) != 1) {
        return -1;
    }
    // The fence gets one style for both delimiters: that of the first character if left is not 0,
    // otherwise that of the second. The other record is read over, so that two are taken either
    // way.
    if (left != 0) {
        return Read_v5_attributeOfElement(style, fence, nullptr) == 1 ? Read_v5_SkipElements(1) : -1;
    }
    return Read_v5_SkipElements(1) == 1 ? Read_v5_attributeOfElement(style, fence, nullptr) : -1;
}

// The variation is compared as a whole number, so a value such as 2 is refused; the MTEF 3 reader
// looks at bit 1 alone.
int CMlMathType::Read_v5_templ_root(const TemplateCall& call, CMlAttribute& style) {
    if (call.Build != 1) {
        return Read_v5_SkipElements(2);
    }
    if (call.Variation != 0 && call.Variation != 1) {
        return RefuseVariation(kV5Root);
    }
    return MakeRoot(call, style, call.Variation == 1 ? 12 : 11, kV5Root);
}

int CMlMathType::Read_v5_templ_fract(const TemplateCall& call, CMlAttribute& style) {
    if (call.Build != 1) {
        return Read_v5_SkipElements(2);
    }
    // The tests run from the more specific to the less: 2 together with 4 has to be tried before 2
    // alone, which would match it too. Variation 0 gives 6, 1 gives 7, 2 gives 8, 3 gives 9 and 6
    // gives 10.
    int32_t variant = 6;
    if (Has(call.Variation, 1)) {
        variant = Has(call.Variation, 2) ? 9 : 7;
    } else if (Has(call.Variation, 2 | 4)) {
        variant = 10;
    } else if (Has(call.Variation, 2)) {
        variant = 8;
    }
    return MakeFraction(call, style, variant, true, kV5Fract);
}

// Template 45 puts the bar below and 46, in the over bar reader, above. Code 25 is chosen for a
// variation of exactly 1, and 23 for any other value.
int CMlMathType::Read_v5_templ_ubar(const TemplateCall& call, CMlAttribute& style) {
    if (call.Build != 1) {
        return Read_v5_SkipElements(1);
    }
    return MakeBar(call, style, 45, call.Variation == 1 ? 25 : 23, kV5Ubar);
}

int CMlMathType::Read_v5_templ_obar(const TemplateCall& call, CMlAttribute& style) {
    if (call.Build != 1) {
        return Read_v5_SkipElements(1);
    }
    return MakeBar(call, style, 46, call.Variation == 1 ? 25 : 23, kV5Obar);
}

// Bits 1 and 2 choose two arrows or a harpoon, 4 and 8 the slots above and below, 16 and 32 the
// direction. Variation 36 is 4 + 32: one arrow, code 30 to the right, text above, template 42, and
// three records in all.
int CMlMathType::Read_v5_templ_arrow(const TemplateCall& call, CMlAttribute& style) {
    const int32_t v = call.Variation;
    const bool twoArrows = Has(v, 1);
    const bool harpoon = Has(v, 2);
    // Two arrows and harpoons are drawn with two characters, so their templates have one record
    // more.
    const int32_t characters = twoArrows || harpoon ? 2 : 1;
    const int32_t over = 2 + characters;
    if (call.Build != 1) {
        return Read_v5_SkipElements(over);
    }
    int32_t code = 0;
    if (harpoon) {
        // The harpoon is tested first, so it wins over the two arrows if both bits are set.
        code = Has(v, 16) ? 49 : Has(v, 32) ? 48 : 50;
    } else if (!twoArrows) {
        // A single arrow without a direction has no code. It is left out with a warning, and its
        // records are read over one by one; the END stays for ReadTemplate.
        if (!Has(v, 16) && !Has(v, 32)) {
            Warn("long arrow");
            return Read_v5_SkipElements(over);
        }
        code = Has(v, 16 | 32) ? 31 : Has(v, 32) ? 30 : 29;
    } else {
        code = Has(v, 16) ? 46 : Has(v, 32) ? 45 : 47;
    }
    const bool above = Has(v, 4);
    const bool below = Has(v, 8);
    const int32_t platform = Options.Platform;
    const int32_t version = Options.TargetVersion;
    int32_t templateNumber = 0;
    bool supported = false;
    // The question put to the target depends on the slots: arrows with both texts and arrows with
    // one are checked by different functions.
    if (above && below) {
        templateNumber = 40;
        supported = MlIsSupportedByTarget(code, platform, version);
    } else if (above || below) {
        templateNumber = above ? 42 : 41;
        supported = MlIsSupportedByTarget7(code, platform, version);
    } else {
        return RefuseVariation(kV5Arrow);
    }
    if (!supported) {
        Warn("long arrow");
        return Read_v5_SkipElements(over);
    }
    return MakeLongArrow(call, style, templateNumber, code, above, below, characters, kV5Arrow);
}

// Bits 1 and 2 hold the number of signs, 4 and 8 the kind, 16 and 32 the limits, 64 their other
// placement and 0x100 the growing sign. Variation 0x135 is one contour sign that grows, with both
// limits: count 1, kind 1 raised to 2, fixed 0, template 32, and 3 + 1 + 1 = 5 records.
int CMlMathType::Read_v5_templ_integ(const TemplateCall& call, CMlAttribute& style) {
    const int32_t v = call.Variation;
    const int32_t count = v & 3;
    const int32_t kindBits = v & 12;
    // A contour sign has one record more.
    const int32_t extra = kindBits != 0 ? 1 : 0;
    const int32_t over = 3 + extra + count;
    if (call.Build != 1) {
        return Read_v5_SkipElements(over);
    }
    if (count == 0) {
        return RefuseVariation(kV5Integ);
    }
    static constexpr int32_t kKinds[] = {0, 1, 43, 44};
    // The two kind bits shifted down give 0 to 3, which is exactly the range of the table.
    int32_t kind = kKinds[kindBits >> 2];
    // The target is asked with the kind before it is raised for a growing sign, so the check has
    // to stay above that step.
    if (!MlIsIntegralSupported(kind, count, Options.Platform, Options.TargetVersion)) {
        Warn("Integral");
        return Read_v5_SkipElements(over);
    }
    // A plain or contour sign that grows with its integrand (0x100) is the growing sign, counted from 1, as the
    // direct import writes it; the contours with a direction always grow.
    const bool grows = Has(v, 0x100) && (kind == 0 || kind == 1);
    const uint8_t fixed = (kind == 0 || kind == 1) && !grows ? 1 : 0;
    if (grows) {
        ++kind;
    }
    const bool lower = Has(v, 16);
    const bool upper = Has(v, 32);
    int32_t templateNumber = 30;
    if (!Has(v, 64)) {
        templateNumber = lower && upper ? 32 : lower ? 31 : 30;
    } else {
        templateNumber = lower && upper ? 34 : lower ? 33 : 30;
    }
    // The slots follow from the template number and not from the bits: 30 has no limits, 31 and 33
    // have the lower one, 32 and 34 have both.
    const bool lowerSlot = templateNumber >= 31;
    const bool upperSlot = templateNumber == 32 || templateNumber == 34;
    return MakeIntegral(call, style, templateNumber, fixed, kind, count, lowerSlot, upperSlot, extra, kV5Integ);
}

// Variation bits 16 and 32 give the limits and 64 sets them below and above instead of beside.
// Variation 112 (16 + 32 + 64) gives template 39, 48 gives 37 and 0 gives 35. An upper limit alone
// has no template and is refused.
int CMlMathType::Read_v5_BigOpBoxClass(const TemplateCall& call, CMlAttribute& style) {
    if (call.Build != 1) {
        return Read_v5_SkipElements(4);
    }
    const int32_t v = call.Variation;
    const bool lower = Has(v, 16);
    const bool upper = Has(v, 32);
    if (upper && !lower) {
        return RefuseVariation(kV5BigOp);
    }
    int32_t templateNumber = 35;
    if (lower) {
        templateNumber = Has(v, 64) ? (upper ? 39 : 38) : (upper ? 37 : 36);
    }
    return MakeBigOp(call, style, templateNumber, lower, upper, kV5BigOp);
}

// Templates 24, 25 and 26 stand for both limits, the lower and the upper one. Without any limit
// there is no script to build, and the four records are read over.
int CMlMathType::Read_v5_templ_intop(const TemplateCall& call, CMlAttribute& style) {
    const bool lower = Has(call.Variation, 16);
    const bool upper = Has(call.Variation, 32);
    if (call.Build != 1 || (!lower && !upper)) {
        return Read_v5_SkipElements(4);
    }
    return MakeOpScript(call, style, lower && upper ? 24 : lower ? 25 : 26, lower, upper, kV5Intop);
}

// The same scheme as for the integral-style operator, with the templates 27 to 29.
int CMlMathType::Read_v5_templ_sumop(const TemplateCall& call, CMlAttribute& style) {
    const bool lower = Has(call.Variation, 16);
    const bool upper = Has(call.Variation, 32);
    if (call.Build != 1 || (!lower && !upper)) {
        return Read_v5_SkipElements(4);
    }
    return MakeOpScript(call, style, lower && upper ? 27 : lower ? 28 : 29, lower, upper, kV5Sumop);
}

int CMlMathType::Read_v5_templ_lim(const TemplateCall& call, CMlAttribute& style) {
    if (call.Build != 1) {
        return Read_v5_SkipElements(3);
    }
    const bool lower = Has(call.Variation, 16);
    const bool upper = Has(call.Variation, 32);
    if (!lower && !upper) {
        return RefuseVariation(kV5Lim);
    }
    // Bit 64 selects the group that starts at 27, otherwise 21; within a group the order is both
    // limits, lower, upper. Variation 80 (16 + 64) therefore gives 27 + 1 = 28.
    const int32_t first = Has(call.Variation, 64) ? 27 : 21;
    return MakeLimit(call, style, first + (lower && upper ? 0 : lower ? 1 : 2), lower, upper, kV5Lim);
}

// Bit 1 puts the sign on top, and that choice decides the code (A or B of the row), the support
// check and the template number (3 or 4) together.
int CMlMathType::Read_v5_HFenceBoxClass(const TemplateCall& call, CMlAttribute& style) {
    if (call.Build != 1) {
        return Read_v5_SkipElements(3);
    }
    const bool top = Has(call.Variation, 1);
    const int32_t code = top ? call.A : call.B;
    const bool supported = top ? MlIsSupportedByTarget3(code, Options.Platform, Options.TargetVersion)
                               : MlIsSupportedByTarget4(code, Options.Platform, Options.TargetVersion);
    if (!supported) {
        Warn("HFence");
        return Read_v5_SkipElements(3);
    }
    return MakeHFence(call, style, top ? 3 : 4, code, kV5HFence);
}

int CMlMathType::Read_v5_templ_ldiv(const TemplateCall& call, CMlAttribute& style) {
    if (call.Build != 1) {
        return Read_v5_SkipElements(2);
    }
    // The bit's sense is the opposite of MTEF 3: here a set bit 1 means that the second slot is
    // used, there a clear one does.
    const bool withDenominator = Has(call.Variation, 1);
    return MakeFraction(call, style, withDenominator ? 14 : 13, withDenominator, kV5Ldiv);
}

// The three script readers share one numbering: 15 for both scripts, 16 for the subscript, 17 for
// the superscript, and 3 more for the same forms in front of the base. Bit 1 of the variation
// means in front.
int CMlMathType::Read_v5_templ_sub(const TemplateCall& call, CMlAttribute& style) {
    if (call.Build != 1) {
        return Read_v5_SkipElements(2);
    }
    const bool before = Has(call.Variation, 1);
    return MakeScripts(call, style, before, before ? 19 : 16, true, false, kV5Sub);
}

int CMlMathType::Read_v5_templ_sup(const TemplateCall& call, CMlAttribute& style) {
    if (call.Build != 1) {
        return Read_v5_SkipElements(2);
    }
    const bool before = Has(call.Variation, 1);
    return MakeScripts(call, style, before, before ? 20 : 17, false, true, kV5Sup);
}

int CMlMathType::Read_v5_templ_subsup(const TemplateCall& call, CMlAttribute& style) {
    if (call.Build != 1) {
        return Read_v5_SkipElements(2);
    }
    const bool before = Has(call.Variation, 1);
    return MakeScripts(call, style, before, before ? 18 : 15, true, true, kV5Subsup);
}

// Bits 1 and 2 are the left and the right part. The count for reading over has to follow them,
// because the form with both parts has a third character.
int CMlMathType::Read_v5_templ_dirac(const TemplateCall& call, CMlAttribute& style) {
    const bool left = Has(call.Variation, 1);
    const bool right = Has(call.Variation, 2);
    if (call.Build != 1) {
        return Read_v5_SkipElements(left && right ? 5 : 4);
    }
    if (!left && !right) {
        return RefuseVariation(kV5Dirac);
    }
    return MakeDirac(call, style, left, right, kV5Dirac);
}

// Bits 1 and 2 are the directions, 4 puts the arrow below and 8 makes it a harpoon. Variation 9 (1
// + 8) gives code 51 above the content; 6 (2 + 4) gives code 30 below it.
int CMlMathType::Read_v5_templ_vec(const TemplateCall& call, CMlAttribute& style) {
    if (call.Build != 1) {
        return Read_v5_SkipElements(2);
    }
    const int32_t v = call.Variation;
    const bool under = Has(v, 4);
    const bool harpoon = Has(v, 8);
    const bool leftward = Has(v, 1);
    const bool rightward = Has(v, 2);
    int32_t code = 0;
    if (leftward && rightward && !harpoon) {
        code = 31;
    } else if (leftward && !rightward) {
        code = harpoon ? (under ? 52 : 51) : 29;
    } else if (rightward && !leftward) {
        code = harpoon ? (under ? 54 : 53) : 30;
    } else {
        Warn("vector");
        return Read_v5_SkipElements(2);
    }
    const bool supported = under ? MlIsSupportedByTarget2(code, Options.Platform, Options.TargetVersion)
                                 : MlIsSupportedByTarget6(code, Options.Platform, Options.TargetVersion);
    if (!supported) {
        Warn(under ? "Underarrow" : "Overarrow");
        return Read_v5_SkipElements(2);
    }
    return MakeUnderOver(call, style, under ? 43 : 44, code, true, kV5Vec);
}

// The accent's code comes from the table row, so tilde, hat, arc and status bracket differ in
// nothing else. The variation is not looked at.
int CMlMathType::Read_v5_HatBoxClass(const TemplateCall& call, CMlAttribute& style) {
    if (call.Build != 1) {
        return Read_v5_SkipElements(2);
    }
    if (!MlIsSupportedByTarget5(call.A, Options.Platform, Options.TargetVersion)) {
        Warn("Over equation");
        return Read_v5_SkipElements(2);
    }
    return MakeUnderOver(call, style, 46, call.A, true, kV5Hat);
}

int CMlMathType::Read_v5_templ_strike(const TemplateCall& call, CMlAttribute& style) {
    if (call.Build != 1) {
        return Read_v5_SkipElements(1);
    }
    const int32_t v = call.Variation;
    int32_t code = 0;
    // Bit 1 decides by itself, whatever the other bits say. Of the rest, 2 with 4 is tried before
    // either alone, since both single tests would match it as well.
    if (Has(v, 1)) {
        code = 23;
    } else if (Has(v, 2 | 4)) {
        code = 37;
    } else if (Has(v, 2)) {
        code = 21;
    } else if (Has(v, 4)) {
        code = 36;
    } else {
        return RefuseVariation(kV5Strike);
    }
    auto* strike = Add(new (std::nothrow) CMlThrough(code, -1), style, call.Into, kV5Strike);
    if (strike == nullptr) {
        return -1;
    }
    CMlAttribute content = call.Content;
    return ReadSlot(content, strike->contentBox);
}

int CMlMathType::Read_v5_templ_box(const TemplateCall& call, CMlAttribute& style) {
    if (call.Build != 1) {
        return Read_v5_SkipElements(1);
    }
    // The sides (left 2, right 4, top 8, bottom 16); round corners (1) change nothing.
    static const struct {
        int32_t Sides;
        int32_t Frame;
    } kFrames[] = {{2 | 4 | 8 | 16, 0}, {2 | 8, 1}, {4 | 8, 2}, {2 | 16, 3}, {4 | 16, 4}};
    // The mask drops the corner bit and any higher ones, so variations 30 and 31 both give frame
    // 0. The table lists the full frame and the four corners made of two adjacent sides; one side,
    // three sides or two opposite ones match no row and are refused.
    const int32_t sides = call.Variation & (2 | 4 | 8 | 16);
    for (const auto& row : kFrames) {
        if (row.Sides == sides) {
            auto* box = Add(new (std::nothrow) CMlTempBox(row.Frame), style, call.Into, kV5Box);
            if (box == nullptr) {
                return -1;
            }
            CMlAttribute content = call.Content;
            return ReadSlot(content, box->contentBox);
        }
    }
    return RefuseVariation(kV5Box);
}

// --- MTEF 3 ---

int CMlMathType::Read_v3_ParBoxClass(const TemplateCall& call, CMlAttribute& style) {
    // Unlike the MTEF 5 bits, the low two bits are a number: 0 has both delimiters, 1 the opening
    // one, 2 the closing one.
    int32_t low = call.Variation & 3;
    // Floors, ceilings and the mixed bracket pairs (selectors 6 to 12) with both variation bits: both delimiters
    // around the slot, which keeps its content.
    if (low == 3 && call.Selector >= 6 && call.Selector <= 12) {
        // Done before the build test, so that reading over counts three records for these
        // templates as well.
        low = 0;
    }
    if (call.Build != 1) {
        return Read_v5_SkipElements(low == 0 ? 3 : 2);
    }
    if (low == 3) {
        return RefuseVariation(kV3Par);
    }
    // The last argument is true for the form with both delimiters, where the two characters are
    // read over and not used for their styles.
    return ParBox(call, style, low != 2, low != 1, low == 0);
}

int CMlMathType::Read_v3_templ_root(const TemplateCall& call, CMlAttribute& style) {
    if (call.Build != 1) {
        return Read_v5_SkipElements(2);
    }
    return MakeRoot(call, style, Has(call.Variation, 1) ? 12 : 11, kV3Root);
}

int CMlMathType::Read_v3_templ_fract(const TemplateCall& call, CMlAttribute& style) {
    if (call.Build != 1) {
        return Read_v5_SkipElements(2);
    }
    return MakeFraction(call, style, Has(call.Variation, 1) ? 7 : 6, true, kV3Fract);
}

int CMlMathType::Read_v3_templ_script(const TemplateCall& call, CMlAttribute& style) {
    // The low bits are a number: 0 the superscript, 1 the subscript, 2 both. So the subscript slot
    // is used unless it is 0 and the superscript slot unless it is 1. The limits, operators and
    // left scripts below are coded the same way.
    const int32_t low = call.Variation & 3;
    // Variation 3 has no meaning: its two slots are read over, so that the rest stays in step.
    if (call.Build != 1 || low == 3) {
        return Read_v5_SkipElements(2);
    }
    // The table has three entries, which holds only because 3 has returned above.
    static constexpr int32_t kKinds[] = {17, 16, 15};
    return MakeScripts(call, style, false, kKinds[low], low != 0, low != 1, kV3Script);
}

int CMlMathType::Read_v3_templ_ubar(const TemplateCall& call, CMlAttribute& style) {
    if (call.Build != 1) {
        return Read_v5_SkipElements(1);
    }
    return MakeBar(call, style, 45, Has(call.Variation, 1) ? 25 : 23, kV3Ubar);
}

int CMlMathType::Read_v3_templ_obar(const TemplateCall& call, CMlAttribute& style) {
    if (call.Build != 1) {
        return Read_v5_SkipElements(1);
    }
    return MakeBar(call, style, 46, Has(call.Variation, 1) ? 25 : 23, kV3Obar);
}

// The direction is fixed by the selector, whose row gives the code, so the variation only chooses
// between the templates 41 and 42. Two slots and one character make the three records.
int CMlMathType::Read_v3_templ_arrow(const TemplateCall& call, CMlAttribute& style) {
    if (call.Build != 1) {
        return Read_v5_SkipElements(3);
    }
    if (!MlIsSupportedByTarget(call.A, Options.Platform, Options.TargetVersion)) {
        Warn("long arrow");
        return Read_v5_SkipElements(3);
    }
    return MakeLongArrow(call, style, Has(call.Variation, 1) ? 41 : 42, call.A, true, true, 1, kV3Arrow);
}

// The selector fixes the number of signs, read from B of the row, and the variation picks the
// form. Selector 21 with variation 4 gives {31, 1}: template 31 with one contour sign. A contour
// has no additional record here, so the count is 3 + count and extra is 0.
int CMlMathType::Read_v3_templ_integ(const TemplateCall& call, CMlAttribute& style) {
    const int32_t count = call.B;
    if (call.Build != 1) {
        return Read_v5_SkipElements(3 + count);
    }
    // The template number and whether the sign is a contour, by selector and variation; 0 where none is listed.
    struct Form {
        int32_t Template;
        int32_t Kind;
    };
    Form form{0, 0};
    const int32_t v = call.Variation;
    switch (call.Selector) {
        case 21: {
            static constexpr Form kForms[] = {{30, 0}, {31, 0}, {32, 0}, {30, 1}, {31, 1}};
            // This selector uses three bits but lists five forms; 5 to 7 keep the zero template
            // and are refused below.
            if ((v & 7) < 5) {
                form = kForms[v & 7];
            }
            break;
        }
        case 22:
        case 23: {
            static constexpr Form kForms[] = {{30, 0}, {31, 0}, {30, 1}, {31, 1}};
            form = kForms[v & 3];
            break;
        }
        case 24: {
            static constexpr Form kForms[] = {{34, 0}, {33, 0}, {33, 1}, {0, 0}};
            form = kForms[v & 3];
            break;
        }
        // Selectors 25 and 26, the double and triple integrals with limits below and above.
        default: {
            static constexpr Form kForms[] = {{33, 1}, {33, 0}, {0, 0}, {0, 0}};
            form = kForms[v & 3];
            break;
        }
    }
    // Template 0 marks a combination without a form. It has to be caught before the support check,
    // which would look at its kind 0 as at a plain integral.
    if (form.Template == 0) {
        return RefuseVariation(kV3Integ);
    }
    if (!MlIsIntegralSupported(form.Kind, count, Options.Platform, Options.TargetVersion)) {
        Warn("Integral");
        return Read_v5_SkipElements(3 + count);
    }
    // Whether the sign grows comes from the template options here, while MTEF 5 has it in the
    // variation. A plain integral with the option set becomes fixed 0, kind 1.
    const uint8_t fixed = Has(call.TemplateOptions, 1) ? 0 : 1;
    // The growing signs count from 1 (1 the integral, 2 the contour); 0 would be the radical's.
    const int32_t kind = fixed == 1 ? form.Kind : form.Kind + 1;
    return MakeIntegral(call, style, form.Template, fixed, kind, count, true, true, 0, kV3Integ);
}

int CMlMathType::Read_v3_HFenceBoxClass(const TemplateCall& call, CMlAttribute& style) {
    if (call.Build != 1) {
        return Read_v5_SkipElements(3);
    }
    // The row's fields are used in another way than in MTEF 5: A is the template number itself, 3
    // above and 4 below, and B the code.
    const bool top = call.A == 3;
    const bool supported = top ? MlIsSupportedByTarget3(call.B, Options.Platform, Options.TargetVersion)
                               : MlIsSupportedByTarget4(call.B, Options.Platform, Options.TargetVersion);
    if (!supported) {
        Warn("HFence");
        return Read_v5_SkipElements(3);
    }
    return MakeHFence(call, style, call.A, call.B, kV3HFence);
}

int CMlMathType::Read_v3_BigOpBoxClass(const TemplateCall& call, CMlAttribute& style) {
    if (call.Build != 1) {
        return Read_v5_SkipElements(4);
    }
    const int32_t low = call.Variation & 3;
    int32_t templateNumber = 0;
    // The table alternates the two placements from selector 29 on, so odd means below and above,
    // even means beside. Moving the rows by one would swap them.
    if (call.Selector % 2 == 1) {
        // Limits below and above.
        static const char* const kNames[] = {"sum", "prod", "coprod", "union", "inter"};
        static constexpr int32_t kTemplates[] = {38, 39, 35};
        if (low == 3) {
            // The odd selectors run from 29 to 37, which gives the indices 0 to 4 for the five
            // names.
            return RefuseVariation(kNames[(call.Selector - 29) / 2]);
        }
        templateNumber = kTemplates[low];
    } else {
        // Selector 34 is the coproduct with limits beside, where the values 2 and 3 are refused;
        // the other even selectors look at bit 1 alone.
        if (call.Selector == 34 && low >= 2) {
            return RefuseVariation("icoprod");
        }
        templateNumber = Has(call.Variation, 1) ? 37 : 36;
    }
    return MakeBigOp(call, style, templateNumber, true, true, kV3BigOp);
}

int CMlMathType::Read_v3_templ_lim(const TemplateCall& call, CMlAttribute& style) {
    if (call.Build != 1) {
        return Read_v5_SkipElements(3);
    }
    const int32_t low = call.Variation & 3;
    if (low == 3) {
        return RefuseVariation("iinter");
    }
    // Value 0 has the upper limit, 1 the lower, 2 both, which is the reverse of the order of the
    // template numbers: 23, 22, 21.
    static constexpr int32_t kTemplates[] = {23, 22, 21};
    return MakeLimit(call, style, kTemplates[low], low != 0, low != 1, "iinter");
}

int CMlMathType::Read_v3_templ_ldiv(const TemplateCall& call, CMlAttribute& style) {
    if (call.Build != 1) {
        return Read_v5_SkipElements(2);
    }
    const bool withDenominator = !Has(call.Variation, 1);
    return MakeFraction(call, style, withDenominator ? 14 : 13, withDenominator, kV3Ldiv);
}

int CMlMathType::Read_v3_templ_slfract(const TemplateCall& call, CMlAttribute& style) {
    if (call.Build != 1) {
        return Read_v5_SkipElements(2);
    }
    const int32_t low = call.Variation & 3;
    if (low == 3) {
        return RefuseVariation("slfract");
    }
    // The same variants that the MTEF 5 fraction reader gives for 2, 2 + 4 and 1 + 2; both slots
    // are built in each of them.
    static constexpr int32_t kVariants[] = {8, 10, 9};
    return MakeFraction(call, style, kVariants[low], true, "slfract");
}

// Limits come from the low two bits as for the scripts, so value 2 gives template 24 with both.
// One of the two is present in each accepted variation, so the case without limits of the MTEF 5
// reader does not arise.
int CMlMathType::Read_v3_templ_intop(const TemplateCall& call, CMlAttribute& style) {
    if (call.Build != 1) {
        return Read_v5_SkipElements(4);
    }
    const int32_t low = call.Variation & 3;
    if (low == 3) {
        return RefuseVariation("intop");
    }
    static constexpr int32_t kTemplates[] = {26, 25, 24};
    return MakeOpScript(call, style, kTemplates[low], low != 0, low != 1, "intop");
}

int CMlMathType::Read_v3_templ_sumop(const TemplateCall& call, CMlAttribute& style) {
    if (call.Build != 1) {
        return Read_v5_SkipElements(4);
    }
    const int32_t low = call.Variation & 3;
    if (low == 3) {
        return RefuseVariation("intop");
    }
    static constexpr int32_t kTemplates[] = {29, 28, 27};
    return MakeOpScript(call, style, kTemplates[low], low != 0, low != 1, "intop");
}

int CMlMathType::Read_v3_templ_lscript(const TemplateCall& call, CMlAttribute& style) {
    if (call.Build != 1) {
        return Read_v5_SkipElements(2);
    }
    const int32_t low = call.Variation & 3;
    if (low == 3) {
        return RefuseVariation("lscript");
    }
    // The kinds in front of the base: 20 the superscript, 19 the subscript, 18 both, each 3 higher
    // than its partner in the script reader.
    static constexpr int32_t kKinds[] = {20, 19, 18};
    return MakeScripts(call, style, true, kKinds[low], low != 0, low != 1, "lscript");
}

// Value 0 has both parts, 1 the left one, and 2 and 3 the right one. Only 0 has the third
// character, hence five records against four.
int CMlMathType::Read_v3_templ_dirac(const TemplateCall& call, CMlAttribute& style) {
    const int32_t low = call.Variation & 3;
    if (call.Build != 1) {
        return Read_v5_SkipElements(low == 0 ? 5 : 4);
    }
    return MakeDirac(call, style, low != 2 && low != 3, low != 1, kV3Dirac);
}

int CMlMathType::Read_v3_templ_uarrow(const TemplateCall& call, CMlAttribute& style) {
    if (call.Build != 1) {
        return Read_v5_SkipElements(1);
    }
    const int32_t low = call.Variation & 3;
    if (low == 3) {
        return RefuseVariation(kV3Uarrow);
    }
    // The codes follow each other as the table's arrow rows list them: 29 left, 30 right, 31 both
    // ways. Value 3 must be refused first, or it would run on to 32.
    const int32_t code = 29 + low;
    if (!MlIsSupportedByTarget2(code, Options.Platform, Options.TargetVersion)) {
        Warn("Underarrow");
        return Read_v5_SkipElements(1);
    }
    // No character record follows the slot in this version, so the flag is false and one record is
    // read, as when reading over.
    return MakeUnderOver(call, style, 43, code, false, kV3Uarrow);
}

int CMlMathType::Read_v3_templ_oarrow(const TemplateCall& call, CMlAttribute& style) {
    if (call.Build != 1) {
        return Read_v5_SkipElements(1);
    }
    const int32_t low = call.Variation & 3;
    if (low == 3) {
        return RefuseVariation(kV3Oarrow);
    }
    // The same codes as for the under arrow, with another support check and template 44, which
    // sets the arrow above.
    const int32_t code = 29 + low;
    if (!MlIsSupportedByTarget6(code, Options.Platform, Options.TargetVersion)) {
        Warn("Overarrow");
        return Read_v5_SkipElements(1);
    }
    return MakeUnderOver(call, style, 44, code, false, kV3Oarrow);
}

int CMlMathType::Read_v3_templ_oarc(const TemplateCall& call, CMlAttribute& style) {
    if (call.Build != 1) {
        return Read_v5_SkipElements(1);
    }
    // Gives the element that the arc row of the MTEF 5 table gives, template 46 with code 19, but
    // without a character to take a style from.
    return MakeUnderOver(call, style, 46, 19, false, kV3Oarc);
}
