// MathJax 3 from the npm registry for the tests that read the exports with it: installed into the build tree on
// first use.
#pragma once

#include <filesystem>
#include <string>

#include "convert_import/npm_fixture.h"
#include "support/run_tool.h"

// The node_modules folder that holds mathjax-full 3.2.2, installed there when missing. Empty, with the reason in
// `why`, where node, npm or the network is missing; `scratch` takes the tools' output.
inline std::filesystem::path MathJaxModules(const testtools::ScratchFolder& scratch, std::string& why) {
    return NpmModules(scratch, "mathjax", "mathjax-full", "3.2.2", "js/mathjax.js", "MathJax 3", why);
}
