// A LaTeX document set by pdflatex for the tests that print the LaTeX copies.
#pragma once

#include <fstream>
#include <string>

#include "support/run_tool.h"

// Sets the document as <name>.tex in the scratch folder with pdflatex: the lines of its log that report an error
// ("! ") or a character its fonts lack ("Missing character"); "" when it set the document cleanly. Its PDF is
// <name>.pdf there.
inline std::string PdflatexFaults(const testtools::ScratchFolder& scratch, const std::string& name,
                                  const std::string& document) {
    const std::string file = scratch.Write(name + ".tex", document);
    scratch.Run({"pdflatex", "-interaction=nonstopmode", "-output-directory=" + scratch.Path().string(), file});
    std::ifstream log(scratch.Path() / (name + ".log"));
    std::string faults;
    for (std::string line; std::getline(log, line);) {
        if (line.starts_with("! ") || line.find("Missing character") != std::string::npos) {
            faults += line + "\n";
        }
    }
    return faults;
}
