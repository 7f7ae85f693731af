// The font build script itself: the cache serves a second build without fontforge and with the same bytes, fontforge
// leaves the user's folders alone, a missing source names its Debian package, and a layout table that breaks the code
// rules is refused.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "fontfiles/fontfiles_support.h"
#include "support/read_file.h"

namespace QX_TEST_FILE {
using namespace qxfonttest;
namespace fs = std::filesystem;

namespace {

using testfiles::ReadFile;

void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

class FontBuild : public ::testing::Test {
protected:
    void SetUp() override {
        // The test process runs in a private, empty cache folder.
        const char* cache = std::getenv("XDG_CACHE_HOME");
        ASSERT_NE(cache, nullptr);
        root_ = fs::path(cache) / "fontbuild";
        fs::create_directories(root_);
        poison_ = root_ / "poison";
        fs::create_directories(poison_);
        WriteFile(poison_ / "fontforge.py", "raise ImportError('fontforge must not run here')\n");
        config_ = root_ / "config";
        home_ = root_ / "home";
        fs::create_directories(config_);
        fs::create_directories(home_);
    }

    // The script runs with a configuration and a home folder of the test's own, which must stay empty.
    CommandResult Script(const std::string& args, bool without_fontforge = false) const {
        std::string env = "XDG_CONFIG_HOME=" + Quote(config_.string()) + " HOME=" + Quote(home_.string()) + " ";
        if (without_fontforge) {
            env += "PYTHONPATH=" + Quote(poison_.string()) + " ";
        }
        return RunCommand(env + Quote(QX_FONT_PYTHON) + " " + Quote(QX_FONT_SCRIPT) + " " + args + " 2>&1");
    }

    bool UserFoldersEmpty() const {
        return fs::is_empty(config_) && fs::is_empty(home_);
    }

    fs::path root_;
    fs::path poison_;
    fs::path config_;
    fs::path home_;
};

TEST_F(FontBuild, CacheServesARebuildWithoutFontforgeAndTheBytesMatch) {
    const std::string cache = (root_ / "cache").string();
    const std::string table = Quote(QX_FONT_TABLE);
    // With an empty cache the group has to be generated, which needs fontforge.
    const auto refused = Script("--table " + table + " --group fermat --out " + Quote((root_ / "x").string()) +
                                    " --cache " + Quote(cache),
                                true);
    EXPECT_NE(refused.status, 0) << refused.output;

    const auto first = Script("--table " + table + " --group fermat --out " + Quote((root_ / "a").string()) +
                              " --cache " + Quote(cache));
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_NE(first.output.find("generated"), std::string::npos) << first.output;
    // fontforge keeps its preferences in a folder of the build's own, never in the user's configuration folder.
    EXPECT_TRUE(UserFoldersEmpty());

    const auto second = Script("--table " + table + " --group fermat --out " + Quote((root_ / "b").string()) +
                                   " --cache " + Quote(cache),
                               true);
    ASSERT_EQ(second.status, 0) << second.output;
    EXPECT_NE(second.output.find("cached"), std::string::npos) << second.output;

    for (const char* name : {"QXaFermat.ttf", "QXaFermat-Bold.ttf"}) {
        const std::string built = ReadFile(fs::path(FontDir()) / name);
        ASSERT_FALSE(built.empty()) << name;
        EXPECT_EQ(ReadFile(root_ / "a" / name), built) << name << " differs from the build tree's";
        EXPECT_EQ(ReadFile(root_ / "b" / name), built) << name;
    }
}

TEST_F(FontBuild, MissingSourceNamesItsPackage) {
    std::string text = ReadFile(QX_FONT_TABLE);
    const std::string from = "/usr/share/fonts/opentype/stix/STIXGeneral-Regular.otf";
    const auto pos = text.find(from);
    ASSERT_NE(pos, std::string::npos);
    text.replace(pos, from.size(), (root_ / "absent" / "STIXGeneral-Regular.otf").string());
    WriteFile(root_ / "layout.tsv", text);
    const auto r = Script("--table " + Quote((root_ / "layout.tsv").string()) + " --group arrow --out " +
                          Quote((root_ / "out").string()) + " --cache " + Quote((root_ / "c").string()));
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.output.find("install the Debian package fonts-stix"), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(root_ / "out" / "QXArrow.ttf"));
}

TEST_F(FontBuild, TableBreakingTheCodeRulesIsRefused) {
    struct Case {
        const char* row;
        const char* message;
    };
    const Case cases[] = {
        {"glyph\tfermat\t0x80\tchar\tU+0041", "may not be used"},          // no standard-encoding character
        {"glyph\tfermat\t0xA0\tchar\tU+0041", "may not be used"},
        {"glyph\tfermat\t0xD0\tchar\tU+0041", "may not be used"},          // measured as a stretched dash
        {"glyph\tfermat\t0xD1\tchar\tU+0041", "may not be used"},
        {"glyph\tetc\t0xA8\tchar\tU+0041", "share the carrier"},           // U+00A4 already reaches 0xA4
        {"glyph\tvariablef\t0x21\tchar\tU+0041", "both a symbol row and a glyph row"},
        {"glyph\tarrow\t0x20\tchar\tU+0020", "outside the allowed codes"},  // space only in text faces
    };
    const std::string base = ReadFile(QX_FONT_TABLE);
    for (const auto& c : cases) {
        WriteFile(root_ / "bad.tsv", base + c.row + "\n");
        const auto r = Script("--table " + Quote((root_ / "bad.tsv").string()) + " --list groups");
        EXPECT_NE(r.status, 0) << c.row;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.row << ": " << r.output;
    }
    const auto good = Script("--table " + Quote(QX_FONT_TABLE) + " --list groups");
    EXPECT_EQ(good.status, 0) << good.output;
}

}  // namespace
}  // namespace QX_TEST_FILE
