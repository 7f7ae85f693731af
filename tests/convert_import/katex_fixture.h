// KaTeX from the npm registry for the tests that read the LaTeX copies meant for the web with it: installed into
// the build tree on first use.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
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

// How far a formula KaTeX sets inline reaches over and under its baseline, in em: the tallest and deepest of the
// struts its HTML gives each part.
struct KatexExtent {
    double Height = 0.0;
    double Depth = 0.0;
};

// The extent of each formula, in order; a formula KaTeX refuses fails the test and has no extent.
inline std::vector<KatexExtent> KatexExtents(const testtools::ScratchFolder& scratch,
                                             const std::filesystem::path& modules,
                                             const std::vector<std::string>& formulas) {
    std::vector<std::string> args = {"node", std::string(QX_TEST_DATA_DIR) + "/convert_import/katex_html.js",
                                     modules.string()};
    std::vector<std::string> files;
    for (size_t k = 0; k < formulas.size(); ++k) {
        files.push_back(scratch.Write("extent" + std::to_string(k) + ".tex", formulas[k]));
        args.push_back(files.back());
    }
    const testtools::ToolResult run = scratch.Run(args);
    std::vector<KatexExtent> extents(formulas.size());
    std::vector<bool> seen(formulas.size(), false);
    std::istringstream lines(run.Output);
    for (std::string line; std::getline(lines, line);) {
        for (size_t k = 0; k < files.size(); ++k) {
            if (!line.starts_with("html " + files[k] + " ")) {
                continue;
            }
            seen[k] = true;
            static constexpr std::string_view kStrut = "class=\"strut\" style=\"height:";
            for (size_t at = line.find(kStrut); at != std::string::npos; at = line.find(kStrut, at + 1)) {
                size_t end = at + kStrut.size();
                const double height = std::stod(line.substr(end), &end);
                extents[k].Height = std::max(extents[k].Height, height);
                static constexpr std::string_view kAlign = "em;vertical-align:";
                const size_t after = at + kStrut.size() + end;
                if (line.compare(after, kAlign.size(), kAlign) == 0) {
                    extents[k].Depth = std::max(extents[k].Depth, -std::stod(line.substr(after + kAlign.size())));
                }
            }
        }
    }
    for (size_t k = 0; k < formulas.size(); ++k) {
        EXPECT_TRUE(seen[k]) << formulas[k] << "\n" << run.Output;
    }
    return extents;
}
