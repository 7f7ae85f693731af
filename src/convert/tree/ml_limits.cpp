#include "convert/tree/ml_limits.h"

#include "convert/tree/ml_format.h"

bool MlAppendSignWithLimits(CMlXMLDocument& document, const CMlXMLElement& row, int32_t form,
                            const std::string& entity, CMlBox* lower, CMlBox* upper, const MlMathMLOptions& options,
                            bool stretchy) {
    static const char* const kScripts[] = {nullptr, "msub", "msubsup", "munder", "munderover"};
    CMlXMLElement holder = row;
    if (form != 0) {
        holder = document.CreateElement(kScripts[form]);
        row.AppendChild(holder);
    }
    CMlXMLElement mo = document.CreateElement("mo");
    holder.AppendChild(mo);
    if (stretchy) {
        mo.SetAttribute("stretchy", "true");
    }
    CMlBase::AppendTextNode(entity, document, mo);
    const bool hasLower = form != 0;
    const bool hasUpper = form == 2 || form == 4;
    if (hasLower && !lower->GenerateMathML(document, holder, 0, 1, options)) {
        return false;
    }
    return !hasUpper || upper->GenerateMathML(document, holder, 0, 1, options);
}

bool MlIsLatexControlWord(const std::string& text) {
    if (text.size() < 2 || text[0] != '\\') {
        return false;
    }
    for (size_t i = 1; i < text.size(); ++i) {
        if (!MlIsAsciiLetter(text[i])) {
            return false;
        }
    }
    return true;
}

std::string MlLatexOperatorWithLimits(const std::string& sign, const char* placement, const std::string& lower,
                                      const std::string& upper) {
    std::string out = MlIsLatexControlWord(sign) ? sign : "\\mathop{" + sign + "}";
    if (!lower.empty() || !upper.empty()) {
        out += placement;
    }
    if (!lower.empty()) {
        out += "_" + lower;
    }
    if (!upper.empty()) {
        out += "^" + upper;
    }
    return out;
}
