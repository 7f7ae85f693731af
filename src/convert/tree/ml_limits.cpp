/*
 * Writes an operator sign and its limits, as MathML nodes or as LaTeX text. The MathML side builds
 * straight into the caller's row and lets each limit box append itself. The LaTeX side joins
 * strings: a limit box is first turned into a braced group, and the groups are then set after the
 * sign.
 */
#include "convert/tree/ml_limits.h"

#include "convert/tree/ml_format.h"
#include "convert/tree/ml_matrix.h"

bool MlAppendSignWithLimits(CMlXMLDocument& document, const CMlXMLElement& row, int32_t form,
                            const std::string& entity, CMlBox* lower, CMlBox* upper, const MlMathMLOptions& options,
                            bool stretchy) {
    static const char* const kScripts[] = {nullptr, "msub", "msubsup", "munder", "munderover"};
    CMlXMLElement holder = row;
    if (form != 0) {
        // The form is used as an index unchecked, so a value outside 0 to 4 reads past the table.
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
    // MathML tells base, lower and upper apart by child order alone, so the sign goes in first. A
    // null limit is fine where the form does not use it. On failure the nodes appended so far stay
    // in the row.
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
    // "\sum", "\limits", "{i=1}" and "{n}" give "\sum\limits_{i=1}^{n}"; without limits the
    // placement is dropped.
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

std::string MlLatexLimitGroup(CMlBox& box, const MlLatexOptions& options) {
    const auto* stack = dynamic_cast<const CMlMatrix*>(box.GetSoleElement());
    if (MlLatexHasAms(options) && stack != nullptr && stack->IsCentredStack()) {
        // Lines stacked under or over an operator are set at the limit's size, as "\substack" sets them.
        std::string lines;
        for (int32_t r = 0; r < stack->GetRows(); ++r) {
            if (r > 0) {
                lines += "\\\\";
            }
            // Marks where this row begins, so that a leading "[" or "*" can be braced; TeX would
            // otherwise take it as an argument of the row break.
            const size_t cell = lines.size();
            lines += stack->GetCell(r, 0)->GenerateLatex(options);
            CMlMatrix::GuardRowStart(lines, cell);
        }
        return "{\\substack{" + lines + "}}";
    }
    return "{" + box.GenerateLatex(options) + "}";
}
