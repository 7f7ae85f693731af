// MathJax 3 from the npm registry for the tests that read the exports with it: installed into the build tree on
// first use.
#pragma once

#include <filesystem>
#include <string>

#include "support/run_tool.h"

// The node_modules folder that holds mathjax-full 3.2.2, installed there when missing. Empty, with the reason in
// `why`, where node, npm or the network is missing; `scratch` takes the tools' output.
inline std::filesystem::path MathJaxModules(const testtools::ScratchFolder& scratch, std::string& why) {
    namespace fs = std::filesystem;
    const fs::path modules = fs::path(QX_BIN_DIR).parent_path() / "mathjax" / "node_modules";
    const std::string out = (scratch.Path() / "node.out").string();
    if (!testtools::RunTool({"node", "--version"}, out).Started) {
        why = "node is not installed: MathJax 3 cannot be run";
        return {};
    }
    if (!fs::exists(modules / "mathjax-full" / "js" / "mathjax.js")) {
        const testtools::ToolResult install =
            testtools::RunTool({"npm", "install", "--prefix", modules.parent_path().string(), "--no-audit",
                                "--no-fund", "--silent", "mathjax-full@3.2.2"},
                               out);
        if (install.Exit != 0 || !fs::exists(modules / "mathjax-full" / "js" / "mathjax.js")) {
            why = "mathjax-full could not be installed from the npm registry: " + install.Output;
            return {};
        }
    }
    return modules;
}
