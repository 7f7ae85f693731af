// KaTeX from the npm registry for the tests that read the LaTeX copies meant for the web with it: installed into
// the build tree on first use.
#pragma once

#include <filesystem>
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
    return NodeScriptRefusals(scratch, "katex_check.js", modules, formulas, "KaTeX");
}
