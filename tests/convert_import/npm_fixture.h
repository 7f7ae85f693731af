// Node.js packages from the npm registry for the tests that read our copies with them (MathJax, KaTeX): each
// installed into a folder of its own in the build tree on first use.
#pragma once

#include <filesystem>
#include <string>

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
