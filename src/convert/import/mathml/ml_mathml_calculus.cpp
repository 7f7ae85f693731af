// Content MathML calculus: integrals, ordinary and partial derivatives, the vector operators, sums, products and
// limits, with their bound variables, limits, conditions and domains.
#include <string>
#include <vector>

#include <algorithm>

#include "convert/import/mathml/ml_mathml.h"
#include "convert/tree/ml_accent.h"
#include "convert/tree/ml_error.h"
#include "convert/tree/ml_fraction.h"
#include "convert/tree/ml_integral.h"
#include "convert/tree/ml_largeop.h"
#include "convert/tree/ml_script.h"

namespace {

// These literals name the place of a failure for MlReportError and for the append helpers. They
// have static lifetime, so a callee may keep the pointer.
constexpr const char* kReadInt = "CMlMathML::ReadInt";
constexpr const char* kReadDiff = "CMlMathML::ReadDiff";
constexpr const char* kReadPartialDiff = "CMlMathML::ReadPartialDiff";
constexpr const char* kReadDivergence = "CMlMathML::ReadDivergence";
constexpr const char* kReadSum = "CMlMathML::ReadSum";
constexpr const char* kReadLimit = "CMlMathML::ReadLimit";
constexpr const char* kReadChildNode = "CMlMathML::ReadChildNode";

// These are symbol numbers, not code points: the partial sign is 373 here, while U+2202 is 8706.
// The trailing comments give the code points, so the two must not be interchanged.
constexpr int32_t kPartialSign = 373;  // U+2202
constexpr int32_t kNabla = 301;        // U+2207
constexpr int32_t kMiddleDot = 129;    // U+00B7
constexpr int32_t kTimesSign = 464;    // U+00D7
constexpr int32_t kRightArrow = 401;   // U+2192
constexpr int32_t kSumSign = 450;      // U+2211
constexpr int32_t kProductSign = 389;  // U+220F

// Accepts digits only. Text with a sign, a point or a letter, such as "-1", "1.5" or "2n", is not
// decimal, and PartialOrder keeps it as a symbolic term. The empty string is refused as well, so a
// caller that gives it a meaning must test for it first.
bool IsDecimal(const std::string& text) {
    if (text.empty()) {
        return false;
    }
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

// The order of a partial derivative from the degrees of its bound variables: the degrees that are no numbers,
// joined by "+", then the sum of the numeric ones (a variable without degree counts 1).
class PartialOrder {
public:
    // The empty test has to come first, because IsDecimal refuses the empty string and the degree
    // would otherwise become an empty symbolic term. The degrees "2", "n" and "" leave the digits
    // at 2 + 1 = 3 and the symbolic part at "n", which Text() gives as "n+3".
    void Add(const std::string& degree) {
        if (degree.empty()) {
            AddNumber("1");
        } else if (IsDecimal(degree)) {
            AddNumber(degree);
        } else {
            symbolic_ += (symbolic_.empty() ? "" : "+") + degree;
        }
    }
    // Walks the digits from the highest down and drops leading zeros, which degrees such as "007"
    // leave behind. A zero sum disappears beside a symbolic part but is written as "0" when it
    // stands alone, so the result is not empty in either case.
    std::string Text() const {
        std::string number;
        for (auto digit = digits_.rbegin(); digit != digits_.rend(); ++digit) {
            if (!number.empty() || *digit != 0) {
                number.push_back(static_cast<char>('0' + *digit));
            }
        }
        if (symbolic_.empty()) {
            return number.empty() ? std::string("0") : number;
        }
        return number.empty() ? symbolic_ : symbolic_ + "+" + number;
    }

private:
    // Adds in place, lowest digit first: a number costs its own length and the carries it starts, so degrees of
    // any length add up in linear time.
    void AddNumber(const std::string& number) {
        uint8_t carry = 0;
        size_t i = 0;
        // Runs on past the end of the number while a carry is left. Adding "3" to a stored 9 gives
        // 12: digit 2 stays in place, and the carry makes a second pass that appends a 1, so
        // digits_ holds {2, 1}, which reads as 12.
        for (; i < number.size() || carry != 0; ++i) {
            if (i == digits_.size()) {
                digits_.push_back(0);
            }
            // The largest value is 9 + 1 + 9 = 19, so it fits in uint8_t and the carry is at most
            // 1.
            uint8_t digit = digits_[i] + carry;
            if (i < number.size()) {
                digit += static_cast<uint8_t>(number[number.size() - 1 - i] - '0');
            }
            digits_[i] = digit % 10;
            carry = digit / 10;
        }
    }

    std::string symbolic_;
    std::vector<uint8_t> digits_;
};

}  // namespace

// Writes the base alone when there is no superscript, so that no script template with an empty
// slot is made. As in the readers below, the && chain stops at the first failure and false goes up
// to the caller; what was already appended to the target is not taken back here.
bool CMlMathML::AppendScripted(const std::string& base, const std::string& superscript, const CMlAttribute& style,
                               CMlTemplate* target, const char* location) {
    if (superscript.empty()) {
        return CreateCharacter(base, 0, style, target);
    }
    CMlMultiScript* scripts = AppendPostScript(17, style, target, location);
    return scripts != nullptr && CreateCharacter(base, 0, style, scripts->GetBase()) &&
           CreateCharacter(superscript, 0, style, scripts->GetPostSuperscript(0));
}

// Chooses the template variant and the position of the integrand first and appends to the target
// only afterwards, so the structural errors reported here leave the target untouched. Variant 30
// has no limits, 31 a lower one and 32 both.
bool CMlMathML::ReadInt(const CMlXMLNode& /*op*/, const CMlXMLNodeList& list, const CMlAttribute& style,
                        CMlTemplate* target, uint32_t start) {
    BoundVariable bvar;
    if (!GetFirstBvar(list, start, bvar)) {
        return false;
    }
    const int32_t total = CountElements(list, start);
    CMlXMLNode lowlimit;
    CMlXMLNode uplimit;
    CMlXMLNode lower;
    CMlXMLNode upper;
    int32_t variant = 30;
    // Positions are counted from 1, beginning at start, on the same scale as the results of
    // FindChildElement and the total. For bvar, lowlimit, uplimit and a body, the limits stand at
    // 2 and 3, so the integrand is element 4.
    int32_t integrand = 1;
    const int32_t lowAt = FindChildElement(list, "lowlimit", -1, start, lowlimit);
    const int32_t upAt = FindChildElement(list, "uplimit", -1, start, uplimit);
    int32_t at = -1;
    // The two limits count only as a pair. A condition is tried next, then a domainofapplication,
    // then an interval; the first match decides, and "at" keeps its position.
    if (lowAt != -1 && upAt != -1) {
        variant = 32;
        lower = lowlimit;
        upper = uplimit;
        integrand = std::max(lowAt, upAt) + 1;  // the limits in either order
    } else if ((at = FindChildElement(list, "condition", -1, start, lower)) != -1 ||
               (at = FindChildElement(list, "domainofapplication", -1, start, lower)) != -1) {
        variant = 31;
        integrand = at + 1;
    } else if (CMlXMLNode interval; (at = FindChildElement(list, "interval", -1, start, interval)) != -1) {
        // Both ends of the interval are the limits; an interval of one end has none.
        const CMlXMLNodeList ends = interval.GetChildNodes();
        if (!GetElementAt(ends, 1, 0, lower) || !GetElementAt(ends, 2, 0, upper)) {
            MlReportError(MlErrIllegalMathML, kReadInt);
            return false;
        }
        variant = 32;
        // With no domain of any kind, a single element is accepted, and it is the integrand at
        // position 1.
        integrand = at + 1;
    } else if (total != 1) {
        MlReportError(MlErrIllegalMathML, kReadInt);
        return false;
    }
    // Catches a qualifier with nothing after it: with a condition as the last of two elements,
    // integrand is 3 and total is 2.
    if (variant != 30 && total < integrand) {
        MlReportError(MlErrIllegalMathML, kReadInt);
        return false;
    }

    auto* integral = Append<CMlIntegral>(kReadInt, &style, target, variant, static_cast<uint8_t>(1), 0, 1);
    if (integral == nullptr) {
        return false;
    }
    // The variant guards these reads, because lower and upper are filled only by the branches that
    // set variant 31 or 32.
    if (variant != 30 && !ReadNode(lower, style, integral->GetLowerLimit(), nullptr, nullptr, 0)) {
        return false;
    }
    if (variant == 32 && !ReadNode(upper, style, integral->GetUpperLimit(), nullptr, nullptr, 0)) {
        return false;
    }
    if (!ReadChildNode(list, style, integral->GetIntegrand(), integrand, start)) {
        return false;
    }
    // The differential goes into the integrand's own template, after the body, which is why it is
    // written last. Without a bound variable there is nothing to add and the result is true.
    return !bvar.Found ||
           (CreateCharacter("d", 0, style, integral->GetIntegrand()) &&
            CreateCharacter(bvar.Variable, 0, style, integral->GetIntegrand()));
}

bool CMlMathML::ReadDiff(const CMlXMLNode& /*op*/, const CMlXMLNodeList& list, const CMlAttribute& style,
                         CMlTemplate* target, uint32_t start) {
    BoundVariable bvar;
    if (!GetFirstBvar(list, start, bvar)) {
        MlReportError(MlErrIllegalMathML, kReadDiff);
        return false;
    }
    if (bvar.Found) {
        // Leibniz's form: d (to the degree) and the function over d and the variable (to the degree).
        auto* fraction = Append<CMlFraction>(kReadDiff, &style, target, 6, -1);
        // The bound variable is expected as element 1 and the function as element 2. For the
        // variable x of degree 2 and the function f, the denominator becomes d x² and the
        // numerator d² f; the same degree is written in both places.
        return fraction != nullptr && CreateCharacter("d", 0, style, fraction->GetDenominator()) &&
               AppendScripted(bvar.Variable, bvar.Degree, style, fraction->GetDenominator(), kReadDiff) &&
               AppendScripted("d", bvar.Degree, style, fraction->GetNumerator(), kReadDiff) &&
               ReadChildNode(list, style, fraction->GetNumerator(), 2, start);
    }

    // Without a bound variable the prime: over a name of one text, else after the whole operand.
    CMlXMLNode operand;
    // With no variable in front, the operand is element 1 here, not 2 as in the form above.
    if (!GetElementAt(list, 1, start, operand)) {
        MlReportError(MlErrIllegalMathML, kReadDiff);
        return false;
    }
    std::string first;
    uint32_t character = 0;
    int32_t texts = 0;
    if (!GetNodeText(operand, first, character, texts)) {
        MlReportError(MlErrIllegalMathML, kReadDiff);
        return false;
    }
    if (texts == 1) {
        auto* accent = Append<CMlAccent>(kReadDiff, &style, target, 1, 5, -1);
        // The name is placed in the accent's content before FitAccentToBase is called, since the
        // fit depends on what stands there.
        return accent != nullptr && CreateCharacter(GetTextPiece(operand), 0, style, accent->GetContent()) &&
               FitAccentToBase(*accent, 50);
    }
    // A compound operand keeps its size, with the prime after it as a superscript.
    CMlMultiScript* scripts = AppendPostScript(17, style, target, kReadDiff);
    return scripts != nullptr && ReadNode(operand, style, scripts->GetBase(), nullptr, nullptr, 0) &&
           CreateCharacter("'", 0, style, scripts->GetPostSuperscript(0));
}

bool CMlMathML::ReadPartialDiff(const CMlXMLNode& /*op*/, const CMlXMLNodeList& list, const CMlAttribute& style,
                                CMlTemplate* target, uint32_t start) {
    // Also serves as a flag: it stays null until the first bvar that yields a variable, and a null
    // value after the loop selects the index list form.
    CMlFraction* fraction = nullptr;
    PartialOrder order;
    int32_t bvars = 0;
    // One walk over the elements: the k-th "bvar" looked up anew for each k would cost a walk per variable.
    for (const CMlXMLNode& element : GetElements(list, start)) {
        if (!element.IsNamed("bvar")) {
            continue;
        }
        // Counted before the Found test, because a bvar without a variable still occupies a
        // position, and the function is located by this count.
        ++bvars;
        BoundVariable bvar;
        if (!ReadBvar(element, bvar.Variable, bvar.Code, bvar.Degree, bvar.Found)) {
            return false;
        }
        if (!bvar.Found) {
            continue;
        }
        if (fraction == nullptr) {
            fraction = Append<CMlFraction>(kReadPartialDiff, &style, target, 6, -1);
            if (fraction == nullptr) {
                return false;
            }
        }
        order.Add(bvar.Degree);
        if (!CreateSymbol(kPartialSign, style, fraction->GetDenominator()) ||
            !AppendScripted(bvar.Variable, bvar.Degree, style, fraction->GetDenominator(), kReadPartialDiff)) {
            return false;
        }
    }

    if (fraction == nullptr) {
        // An index list: D with the indices below, then the function.
        CMlMultiScript* scripts = AppendPostScript(16, style, target, kReadPartialDiff);
        // Element 1 becomes the subscript of D. Element 2 goes into the target itself, after the
        // script template.
        return scripts != nullptr && CreateCharacter("D", 0, style, scripts->GetBase()) &&
               ReadChildNode(list, style, scripts->GetPostSubscript(0), 1, start) &&
               ReadChildNode(list, style, target, 2, start);
    }

    std::string total;
    bool explicitDegree = false;
    // A degree given for the whole derivative takes precedence; the sum gathered from the
    // variables is used only when there is none.
    if (!GetDegreeValue(list, start, total, explicitDegree)) {
        return false;
    }
    if (!explicitDegree) {
        total = order.Text();
    }
    // The function follows the variables and, if present, the explicit degree. Two variables put
    // it at element 3, or at element 4 with a degree.
    const int32_t function = bvars + (explicitDegree ? 2 : 1);
    CMlTemplate* numerator = fraction->GetNumerator();
    // First order is shown by the bare sign, without a superscript. An empty total can come only
    // from an explicit degree, as PartialOrder::Text() does not return an empty string.
    if (total.empty() || total == "1") {
        if (!CreateSymbol(kPartialSign, style, numerator)) {
            return false;
        }
    } else {
        CMlMultiScript* scripts = AppendPostScript(17, style, numerator, kReadPartialDiff);
        if (scripts == nullptr || !CreateSymbol(kPartialSign, style, scripts->GetBase())) {
            return false;
        }
        // The order can be longer than one character, as in "n+3" or "12", and is written one
        // character at a time.
        for (const std::string& character : SplitCharacters(total)) {
            if (!CreateCharacter(character, 0, style, scripts->GetPostSuperscript(0))) {
                return false;
            }
        }
    }
    // The function follows the fraction in the target, whereas ReadDiff puts it into the
    // numerator.
    return ReadChildNode(list, style, target, function, start);
}

// The name selects what follows the nabla: a superscript 2 for "laplacian", a dot for
// "divergence", a cross for "curl". Any other name gets the bare nabla.
bool CMlMathML::ReadDivergence(const CMlXMLNode& /*op*/, const CMlXMLNodeList& list, const CMlAttribute& style,
                               CMlTemplate* target, const std::string& name, uint32_t start) {
    if (name == "laplacian") {
        CMlMultiScript* scripts = AppendPostScript(17, style, target, kReadDivergence);
        if (scripts == nullptr || !CreateSymbol(kNabla, style, scripts->GetBase()) ||
            !CreateCharacter("2", 0, style, scripts->GetPostSuperscript(0))) {
            return false;
        }
    } else if (!CreateSymbol(kNabla, style, target) ||
               (name == "divergence" && !CreateSymbol(kMiddleDot, style, target)) ||
               (name == "curl" && !CreateSymbol(kTimesSign, style, target))) {
        return false;
    }
    // Every element from start on is an operand, read in order. An empty list leaves the operator
    // alone and still succeeds.
    for (const CMlXMLNode& operand : GetElements(list, start)) {
        if (!ReadNode(operand, style, target, nullptr, nullptr, 0)) {
            return false;
        }
    }
    return true;
}

// Variant 35 has no limits, 36 has one below and 37 has both. The order of the tests that pick the
// variant must match the order of the branches that fill the template further down, otherwise a
// slot could be filled that the variant does not provide for.
bool CMlMathML::ReadSum(const CMlXMLNode& /*op*/, const CMlXMLNodeList& list, const CMlAttribute& style,
                        CMlTemplate* target, const std::string& name, uint32_t start) {
    const int32_t count = CountElements(list, start);
    BoundVariable bvar;
    if (!GetFirstBvar(list, start, bvar)) {
        return false;
    }
    CMlXMLNode lowlimit;
    CMlXMLNode uplimit;
    CMlXMLNode condition;
    const int32_t lowAt = FindChildElement(list, "lowlimit", -1, start, lowlimit);
    const int32_t upAt = FindChildElement(list, "uplimit", -1, start, uplimit);
    const int32_t conditionAt = FindChildElement(list, "condition", -1, start, condition);
    std::string domain;
    int32_t domainAt = -1;
    if (!GetDomainOfApplicationValue(list, start, domain, domainAt)) {
        return false;
    }
    int32_t variant = 35;
    if (lowAt != -1) {
        variant = upAt != -1 ? 37 : 36;
    } else if (conditionAt != -1 || domainAt != -1) {
        variant = 36;
    } else if (count != 1) {
        MlReportError(MlErrIllegalMathML, kReadSum);
        return false;
    }

    // Any name other than "sum" gives the product sign.
    auto* sum = Append<CMlSum>(kReadSum, &style, target, variant, name == "sum" ? kSumSign : kProductSign);
    if (sum == nullptr) {
        return false;
    }
    CMlTemplate* below = sum->GetLowerLimit();
    int32_t operand = 1;
    if (lowAt != -1) {
        // The lower limit holds only the starting value, so the variable and "=" are written in
        // front of it: i with the limit 1 gives "i=1".
        if (bvar.Found && !(CreateCharacter(bvar.Variable, 0, style, below) && CreateCharacter("=", 0, style, below))) {
            return false;
        }
        if (!ReadNode(lowlimit, style, below, nullptr, nullptr, 0)) {
            return false;
        }
        operand = lowAt + 1;
        if (upAt != -1) {
            if (!ReadNode(uplimit, style, sum->GetUpperLimit(), nullptr, nullptr, 0)) {
                return false;
            }
            operand = std::max(lowAt, upAt) + 1;  // the limits in either order
        }
    } else if (conditionAt != -1) {
        // The condition names the variable itself.
        if (!ReadNode(condition, style, below, nullptr, nullptr, 0)) {
            return false;
        }
        operand = conditionAt + 1;
    } else if (domainAt != -1) {
        // A domain element can be found and yet give empty text; the space below then stays blank,
        // but the operand is still looked for after that element.
        if (!domain.empty() && !CreateCharacter(domain, 0, style, below)) {
            return false;
        }
        operand = domainAt + 1;
    }
    return ReadChildNode(list, style, sum->GetOperand(), operand, start);
}

// When several qualifiers are present, the condition is preferred to the lowlimit, the reverse of
// ReadSum. The operand follows the script in the target and is not part of it.
bool CMlMathML::ReadLimit(const CMlXMLNode& /*op*/, const CMlXMLNodeList& list, const CMlAttribute& style,
                          CMlTemplate* target, uint32_t start) {
    BoundVariable bvar;
    if (!GetFirstBvar(list, start, bvar)) {
        return false;
    }
    CMlXMLNode lowlimit;
    CMlXMLNode condition;
    const int32_t lowAt = FindChildElement(list, "lowlimit", -1, start, lowlimit);
    const int32_t conditionAt = FindChildElement(list, "condition", -1, start, condition);
    std::string domain;
    int32_t domainAt = -1;
    if (!GetDomainOfApplicationValue(list, start, domain, domainAt)) {
        return false;
    }
    if (conditionAt == -1 && lowAt == -1 && domainAt == -1) {
        // Nothing says where the variable goes, nor where the operand stands.
        MlReportError(MlErrIllegalMathML, kReadChildNode);
        return false;
    }

    auto* script = Append<CMlScript>(kReadLimit, &style, target, 28);
    if (script == nullptr || !CreateCharacter("lim", 0, style, script->GetBase())) {
        return false;
    }
    CMlTemplate* below = script->GetLower();
    // The operand follows every qualifier, whichever of them is read.
    const int32_t operand = std::max({conditionAt, lowAt, domainAt}) + 1;
    // The check above guarantees that at least one position is not -1, so the maximum is a real
    // one. With a variable at 1 and a lowlimit at 2, the operand is element 3.
    if (conditionAt != -1) {
        if (!ReadNode(condition, style, below, nullptr, nullptr, 0)) {
            return false;
        }
    } else if (lowAt != -1) {
        // As in ReadSum, the variable is supplied here because the lowlimit holds only the value
        // approached: x with the limit 0 gives "x→0".
        if (bvar.Found &&
            !(CreateCharacter(bvar.Variable, 0, style, below) && CreateSymbol(kRightArrow, style, below))) {
            return false;
        }
        if (!ReadNode(lowlimit, style, below, nullptr, nullptr, 0)) {
            return false;
        }
    } else if (!domain.empty() && !CreateCharacter(domain, 0, style, below)) {
        return false;
    }
    return ReadChildNode(list, style, target, operand, start);
}
