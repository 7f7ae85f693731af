// MathJax 3 from the npm registry for the tests that read the exports with it: installed into the build tree on
// first use.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "convert_import/npm_fixture.h"
#include "support/run_tool.h"

// The node_modules folder that holds mathjax-full 3.2.2, installed there when missing. Empty, with the reason in
// `why`, where node, npm or the network is missing; `scratch` takes the tools' output.
inline std::filesystem::path MathJaxModules(const testtools::ScratchFolder& scratch, std::string& why) {
    return NpmModules(scratch, "mathjax", "mathjax-full", "3.2.2", "js/mathjax.js", "MathJax 3", why);
}

// MathJax's refusal of each LaTeX formula, in order, read by its TeX input with every package a page has (an unknown
// command is an error, not red text): "" where it reads the formula, else its message.
inline std::vector<std::string> MathJaxTexRefusals(const testtools::ScratchFolder& scratch,
                                                   const std::filesystem::path& modules,
                                                   const std::vector<std::string>& formulas) {
    return NodeScriptRefusals(scratch, "mathjax_tex_check.js", modules, formulas, "MathJax");
}
