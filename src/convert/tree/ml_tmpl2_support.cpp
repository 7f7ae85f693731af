/*
 * Supplies the fallback text for constructs a notation cannot express, recording a warning each
 * time, and names decoration kinds by number.
 */
#include "convert/tree/ml_tmpl2_support.h"

#include "convert/tree/ml_base.h"
#include "convert/tree/ml_error.h"

std::string MlLatexNotConverted(const std::string& detail, const MlLatexOptions& options) {
    std::string result;
    if (options.WarningComment == 1) {
        result = CMlBase::MakeLatexComment(kMlNotConverted, detail, options.NewLine);
    }
    // Outside the option test, so the warning is recorded even when no comment is written.
    MlReportWarning(kMlNotConverted, detail);
    return result;
}

std::string MlTextNotConverted(const std::string& detail) {
    MlReportWarning(kMlNotConverted, detail);
    return std::string();
}

std::string MlVariableKindName(int kind) {
    const bool odd = kind % 2 != 0;
    // Kinds 79 to 82 fall between the ranges, so they match neither test and get the last name.
    if (odd && ((kind >= 69 && kind <= 77) || (kind >= 83 && kind <= 89))) {
        return "under variable";
    }
    if (!odd && ((kind >= 70 && kind <= 78) || (kind >= 84 && kind <= 90))) {
        return "over variable";
    }
    return "under-over variable";
}
