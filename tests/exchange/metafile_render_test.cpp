// The equation metafile as another program sees it: Inkscape renders the written EMF of short equations, with the
// program's fonts made known to fontconfig, and its ink lies where the Cairo drawing of the same equation puts it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "editing/ceqn_editor.h"
#include "exchange/equation_metafile.h"
#include "platform/canvas/cairo_canvas.h"
#include "platform/fonts/program_fonts.h"
#include "platform/profile.h"
#include "support/ink_compare.h"
#include "support/run_tool.h"

namespace QX_TEST_FILE {
namespace {

namespace fs = std::filesystem;

// True when an executable of the name stands in a folder of PATH.
bool OnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "";
    size_t at = 0;
    while (at <= folders.size()) {
        const size_t end = std::min(folders.find(':', at), folders.size());
        const std::string folder = folders.substr(at, end - at);
        if (!folder.empty() && ::access((fs::path(folder) / name).c_str(), X_OK) == 0) {
            return true;
        }
        at = end + 1;
    }
    return false;
}

// Sets an environment variable for the life of the object and puts the old value back after.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name); old != nullptr) {
            old_ = old;
        }
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

struct RenderCase {
    const char* name;
    const char* content;
};

// Inkscape's metafile import gathers the text records standing on one baseline into one line of text and spaces it
// by its own measure, which moves later glyphs of a line by up to 3 pixels at 100 %; and it crashes on faces
// without a space glyph (the program's symbol faces). So every case keeps one glyph to a line, in the program's
// text faces, and the lines, rules and fence shapes around them: what is checked is the metafile's frame, mapping,
// origin, font sizes, baselines and paths.
const RenderCase kCases[] = {
    {"letter", "\\B{\\C(x)}"},
    {"fraction", "\\B{\\T(6){\\B{\\C(b)}\\B{\\C(a)}\\V(23)}}"},
    {"fences", "\\B{\\T(0,2){\\B{\\C(x)}\\V(3)\\V(4)}}"},
    {"fenced_fraction", "\\B{\\T(0,2){\\B{\\T(6){\\B{\\C(b)}\\B{\\C(a)}\\V(23)}}\\V(3)\\V(4)}}"},
};

std::string QxfOf(const std::string& content) {
    return "\\INFORMATION{\\VERSION(5, 7, 0)}\\SETTING{}\\CONTENT{" + content + "}";
}

class MetafileRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterProgramFonts(std::string(QX_BIN_DIR) + "/Quintalex Fonts/PDF Fonts/");
        AppProfile().WriteInt("QXSetting", "CheckMissingFont", 0);
    }

    testtools::ScratchFolder dir_{"metafile-render-"};
};

// Both pictures are drawn at the zoom: the metafile's frame measures the picture at 72 pixels per inch, so Inkscape
// exports it at 72 dots per inch to the size of the Cairo picture.
TEST_F(MetafileRenderTest, InkscapeDrawsTheInkWhereCairoDoes) {
    if (!OnPath("inkscape")) {
        QX_SKIP_WITHOUT_TOOL("inkscape is not installed");
    }
    struct Rendered {
        std::string name;
        std::string cairo;
        std::string emf;
        std::string inkscape;
    };
    const std::string conf = dir_.Write(
        "fonts.conf", std::string("<?xml version=\"1.0\"?><fontconfig><include ignore_missing=\"yes\">/etc/fonts/"
                                  "fonts.conf</include><dir>") +
                          QX_BIN_DIR + "/Quintalex Fonts/PDF Fonts</dir><cachedir>" +
                          (dir_.Path() / "cache").string() + "</cachedir></fontconfig>");
    for (const uint32_t zoom : {100u, 400u}) {
        SCOPED_TRACE(zoom);
        std::vector<Rendered> rendered;
        for (const RenderCase& k : kCases) {
            SCOPED_TRACE(k.name);
            auto snapshot = EquationSnapshot::Read(QxfOf(k.content), zoom);
            ASSERT_NE(snapshot, nullptr);
            const std::string name = std::string(k.name) + "-" + std::to_string(zoom);
            const std::string emf = (dir_.Path() / (name + ".emf")).string();
            std::string bytes;
            ASSERT_TRUE(WriteEmfWithEquation(&snapshot->Engine(), zoom, &emf, bytes));
            CairoCanvas bitmap;
            ASSERT_TRUE(MakeEquationBitmap(&snapshot->Engine(), snapshot->Root(), zoom, bitmap));
            const std::string cairo = (dir_.Path() / (name + "-cairo.png")).string();
            ASSERT_TRUE(bitmap.WritePng(cairo));
            rendered.push_back({name, cairo, emf, (dir_.Path() / (name + "-inkscape.png")).string()});
        }

        // One Inkscape run opens and exports every metafile in turn (given several files at once, it crashes).
        const ScopedEnv fonts("FONTCONFIG_FILE", conf);
        std::string actions =
            "export-area-page;export-dpi:72;export-background:white;export-background-opacity:1;export-type:png";
        for (const Rendered& r : rendered) {
            actions += ";file-open:" + r.emf + ";export-filename:" + r.inkscape + ";export-do;file-close";
        }
        const std::vector<std::string> args = {"inkscape", "--actions=" + actions};
        const testtools::ToolResult result = dir_.Run(args);
        ASSERT_EQ(result.Exit, 0) << result.Output;

        for (const Rendered& r : rendered) {
            SCOPED_TRACE(r.name);
            InkBox cairo;
            InkBox inkscape;
            ASSERT_TRUE(FindInkBox(r.cairo, cairo));
            ASSERT_TRUE(FindInkBox(r.inkscape, inkscape)) << result.Output;
            EXPECT_NEAR(inkscape.left, cairo.left, 2);
            EXPECT_NEAR(inkscape.top, cairo.top, 2);
            EXPECT_NEAR(inkscape.right, cairo.right, 2);
            EXPECT_NEAR(inkscape.bottom, cairo.bottom, 2);
        }
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
