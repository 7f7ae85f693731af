// KaTeX from the npm registry for the tests that read the LaTeX copies meant for the web with it: installed into
// the build tree on first use.
#pragma once

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "convert_import/npm_fixture.h"
#include "support/run_tool.h"

// The node_modules folder that holds katex 0.16.11, installed there when missing. Empty, with the reason in `why`,
// where node, npm or the network is missing; `scratch` takes the tools' output.
inline std::filesystem::path KatexModules(const testtools::ScratchFolder& scratch, std::string& why) {
    return NpmModules(scratch, "katex", "katex", "0.16.11", "dist/katex.js", "KaTeX", why);
}

// KaTeX's refusal of each formula, in order: "" where it reads the formula, else its message.
inline std::vector<std::string> KatexRefusals(const testtools::ScratchFolder& scratch,
                                              const std::filesystem::path& modules,
                                              const std::vector<std::string>& formulas) {
    std::vector<std::string> args = {"node", std::string(QX_TEST_DATA_DIR) + "/convert_import/katex_check.js",
                                     modules.string()};
    std::vector<std::string> files;
    for (size_t k = 0; k < formulas.size(); ++k) {
        files.push_back(scratch.Write("katex" + std::to_string(k) + ".tex", formulas[k]));
        args.push_back(files.back());
    }
    const testtools::ToolResult run = scratch.Run(args);
    std::vector<std::string> refusals(formulas.size(), "(not read by KaTeX) " + run.Output);
    std::istringstream lines(run.Output);
    for (std::string line; std::getline(lines, line);) {
        for (size_t k = 0; k < files.size(); ++k) {
            if (line == "ok " + files[k]) {
                refusals[k].clear();
            } else if (line.starts_with("error " + files[k] + " ")) {
                refusals[k] = line.substr(7 + files[k].size());
            }
        }
    }
    return refusals;
}
