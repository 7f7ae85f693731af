// Node.js packages from the npm registry for the tests that read our copies with them (MathJax, KaTeX): each
// installed into a folder of its own in the build tree on first use.
#pragma once

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_tool.h"

// The node_modules folder of <build>/`folder` that holds `package`@`version` (`probe`, a file of the package, tells
// that it is there), installed when missing. Empty, with the reason in `why`, where node, npm or the network is
// missing; `scratch` takes the tools' output; `program` names what cannot be run without node.
inline std::filesystem::path NpmModules(const testtools::ScratchFolder& scratch, const std::string& folder,
                                        const std::string& package, const std::string& version,
                                        const std::filesystem::path& probe, const std::string& program,
                                        std::string& why) {
    namespace fs = std::filesystem;
    const fs::path modules = fs::path(QX_BIN_DIR).parent_path() / folder / "node_modules";
    const std::string out = (scratch.Path() / "node.out").string();
    if (!testtools::RunTool({"node", "--version"}, out).Started) {
        why = "node is not installed: " + program + " cannot be run";
        return {};
    }
    if (!fs::exists(modules / package / probe)) {
        const testtools::ToolResult install =
            testtools::RunTool({"npm", "install", "--prefix", modules.parent_path().string(), "--no-audit",
                                "--no-fund", "--silent", package + "@" + version},
                               out);
        if (install.Exit != 0 || !fs::exists(modules / package / probe)) {
            why = package + " could not be installed from the npm registry: " + install.Output;
            return {};
        }
    }
    return modules;
}

// The refusal of each formula, in order, by a script of the test data that reads LaTeX files with the modules of
// `modules` and prints "ok <file>" or "error <file> <message>" for each: "" where `program` reads the formula, else
// its message.
inline std::vector<std::string> NodeScriptRefusals(const testtools::ScratchFolder& scratch, const std::string& script,
                                                   const std::filesystem::path& modules,
                                                   const std::vector<std::string>& formulas,
                                                   const std::string& program) {
    std::vector<std::string> args = {"node", std::string(QX_TEST_DATA_DIR) + "/convert_import/" + script,
                                     modules.string()};
    std::vector<std::string> files;
    for (size_t k = 0; k < formulas.size(); ++k) {
        files.push_back(scratch.Write(program + std::to_string(k) + ".tex", formulas[k]));
        args.push_back(files.back());
    }
    const testtools::ToolResult run = scratch.Run(args);
    std::vector<std::string> refusals(formulas.size(), "(not read by " + program + ") " + run.Output);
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
