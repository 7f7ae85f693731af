// Rows in which a control word of the LaTeX export meets the element after it: every function name followed by
// a letter, a digit and an operator, every symbol (and, for AMS-LaTeX, every Unicode character) whose LaTeX is one
// control word followed by a letter and by a row that begins with one, and Greek letters side by side. Shared by
// the export's own check and the check through pandoc.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "convert/export/ml_entry_points.h"
#include "convert/tree/ml_error.h"
#include "convert/tree/ml_vocab_symbols.h"
#include "convert/tree/ml_vocab_tables.h"
#include "convert/tree/ml_vocab_unicode.h"

struct LatexJoinCase {
    std::string Body;     // QXF content
    std::string Command;  // the control word the row puts before the follower, e.g. "\sin"
    std::string Follower; // "y", "2", "+" or "x"
    std::string Function; // the function name of a function-name row, else empty
};

// Every package the tables name, so that as many symbols as possible get their LaTeX text.
constexpr uint32_t kLatexJoinPackages = 0xFFF & ~MlPackageMathdesign;

inline bool LatexIsControlWord(const std::string& latex) {
    if (latex.size() < 2 || latex[0] != '\\') {
        return false;
    }
    for (size_t i = 1; i < latex.size(); ++i) {
        const char c = latex[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) {
            return false;
        }
    }
    return true;
}

// The LaTeX text the export writes for a function name in the flavour: the command itself, or, for the two
// names LaTeX has no command for, for "Im" (LaTeX's "\Im" is the blackletter symbol) and for "mod" alone (amsmath's
// "\mod" takes an argument, LaTeX's "\bmod" is a binary sign with its spaces), amsmath's operator name (every
// flavour has amsmath with the packages here).
inline std::string LatexFunctionCommand(const std::string& name, uint16_t /*flavour*/) {
    if (name == "cosec" || name == "cov" || name == "Im" || name == "mod") {
        return "\\operatorname{" + name + "}";
    }
    return "\\" + name;
}

inline std::vector<LatexJoinCase> LatexJoinCases(uint16_t flavour) {
    std::vector<LatexJoinCase> cases;
    for (const char* name : MlFunctionNameList) {
        const std::string command = LatexFunctionCommand(name, flavour);
        for (const char* follower : {"y", "2", "+"}) {
            cases.push_back({"\\B{\\C(" + std::string(name) + ")\\C(" + follower + ")}", command, follower, name});
        }
    }
    // The packages the conversion allows in each flavour: MediaWiki keeps only its own two.
    const uint32_t allowed = flavour == 2 ? MlPackageAms | 2u : kLatexJoinPackages;
    std::set<int32_t> seen;
    for (const MlSymbolRecord& row : MlSymbolTable) {
        if (!seen.insert(row.id).second) {
            continue;
        }
        uint32_t packages = 0;
        const std::string latex = CMlSymbol::GetLatexName(row.id, allowed, packages);
        if (!LatexIsControlWord(latex)) {
            continue;
        }
        const std::string symbol = "\\S(" + std::to_string(row.id) + ")";
        cases.push_back({"\\B{" + symbol + "\\C(x)}", latex, "x", ""});
        cases.push_back({"\\B{" + symbol + "\\B{\\C(x)}}", latex, "x", ""});
    }
    if (flavour == 1) {
        // Only AMS-LaTeX writes the characters of the Unicode table.
        for (const MlUnicodeRecord& row : MlUnicodeTable) {
            uint32_t packages = 0;
            const std::string latex = CMlUnicode::GetLatexName(row.unicode, allowed, packages);
            if (LatexIsControlWord(latex)) {
                cases.push_back({"\\B{\\u(" + std::to_string(row.unicode) + ")\\C(x)}", latex, "x", ""});
            }
        }
    }
    cases.push_back({"\\B{\\S(57)\\S(81)\\C(x)}", "\\beta", "x", ""});
    return cases;
}

// The LaTeX of one equation body in the flavour, without the delimiter lines around it.
inline std::string LatexJoinConvert(const std::string& qxf, uint16_t flavour,
                                    uint32_t packages = kLatexJoinPackages) {
    MlLatexOptions options;
    options.CompactFormat = 1;
    options.Flavour = flavour;
    options.WarningComment = 1;
    options.DocumentClass = 0;
    options.Packages = packages;
    std::string out;
    if (!MlConvertQxfToLatex(qxf, out, options, "", "", "")) {
        return "conversion failed: " + CMlError::Instance().GetDetail();
    }
    const size_t first = out.find('\n');
    const size_t last = out.rfind('\n', out.size() - 2);
    if (first == std::string::npos || last == std::string::npos || last <= first) {
        return out;
    }
    return out.substr(first + 1, last - first - 1);
}
