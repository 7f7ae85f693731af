// The SVG font documents of the program's faces: made from the generated fonts without fontforge, the same bytes
// on every run, and the same bytes as the documents compiled into the program.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fontfiles/fontfiles_support.h"
#include "platform/resources.h"
#include "support/read_file.h"

using namespace qxfonttest;
namespace fs = std::filesystem;

namespace {

using testfiles::ReadFile;

TEST(SvgFontBuild, EveryRunWritesTheBytesCompiledIn) {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    ASSERT_NE(cache, nullptr);
    const fs::path root = fs::path(cache) / "svgfonts";
    // fontforge is kept out: the documents come from the TrueType files alone.
    const fs::path poison = root / "poison";
    fs::create_directories(poison);
    {
        std::ofstream(poison / "fontforge.py") << "raise ImportError('fontforge must not run here')\n";
    }
    for (const char* run : {"first", "second"}) {
        const CommandResult r = RunCommand("PYTHONPATH=" + Quote(poison.string()) + " " + Quote(QX_FONT_PYTHON) + " " +
                                           Quote(QX_FONT_SCRIPT) + " --table " + Quote(QX_FONT_TABLE) +
                                           " --svg-fonts " + Quote((root / run).string()) + " --fonts " +
                                           Quote(QX_FONT_DIR) + " 2>&1");
        ASSERT_EQ(r.status, 0) << r.output;
        EXPECT_NE(r.output.find("118 SVG font documents"), std::string::npos) << r.output;
    }
    for (uint32_t id = 2501; id <= 2618; ++id) {
        SCOPED_TRACE(id);
        const std::string name = "svgfont-" + std::to_string(id) + ".svg";
        const std::string first = ReadFile((root / "first" / name).string());
        ASSERT_FALSE(first.empty());
        EXPECT_EQ(first, ReadFile((root / "second" / name).string()));
        std::string compiled;
        ASSERT_TRUE(LoadResourceText(id, compiled));
        EXPECT_EQ(compiled, first);
    }
    fs::remove_all(root);
}

}  // namespace
