// The texmath corpus of LaTeX test formulas the benchmarks write and draw (QX_BENCH_DATA_DIR names the tests' data).
#pragma once

#include <fstream>
#include <string>
#include <vector>

namespace qxbench {

// The blocks of texmath's LaTeX test formulas, a line "%%" between two; the comment lines left out.
inline std::vector<std::string> TexmathFormulas() {
    std::ifstream file(std::string(QX_BENCH_DATA_DIR) + "/convert_import/texmath/formulas.tex");
    std::vector<std::string> formulas(1);
    std::string line;
    while (std::getline(file, line)) {
        if (line == "%%") {
            formulas.emplace_back();
        } else if (!line.starts_with("%")) {
            formulas.back() += line + "\n";
        }
    }
    std::erase_if(formulas, [](const std::string& f) { return f.find_first_not_of(" \n") == std::string::npos; });
    return formulas;
}

}  // namespace qxbench
