// The SVG text of short equations rendered by rsvg-convert, with the program's fonts made known to fontconfig,
// matches the screen drawing of the same equations.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "elements/celem_accent.h"
#include "elements/celem_multibox.h"
#include "export/svg/svg_fixture.h"
#include "model/qxf_writer.h"
#include "support/ink_compare.h"
#include "support/render_png.h"
#include "support/run_tool.h"

namespace {

using namespace svgtest;
namespace fs = std::filesystem;

struct RenderCase {
    const char* name;
    const char* content;  // QXF content, or null
    ceq* (*build)();      // the tree, when there is no content
    void (*prepare)(ceqn&) = nullptr;
};

const RenderCase kCases[] = {
    {"letters", "\\B{\\C(x+y=z)}", nullptr},
    {"digits", "\\B{\\C(2x-31,5.)}", nullptr},
    {"greek", "\\B{\\S(57)\\S(58)\\C(+)\\S(59)}", nullptr},
    {"scripts", "\\B{\\C(x)\\T(15){\\B{\\C(i)}\\B{\\C(2)}}\\C(+)\\C(y)}", nullptr},
    {"accents", nullptr, [] { return Row({WithAccents(Letter('a'), {2, 12}), Letter('+'), WithAccents(Letter('b'), {8})}); }},
    {"function", "\\B{\\C(f(t)=2t)}", nullptr},
    {"large_operator", "\\B{\\T(39,0){\\B{\\C(a)}\\B{\\C(k)\\C(=)\\C(1)}\\B{\\C(n)}\\L(450,1)}}", nullptr},
    {"background_underline", nullptr,
     [] {
         ceq* block = celem_multibox::Create(0, 0);
         ceq* first = Row({Letter('a'), Letter('='), Letter('b')});
         first->flags |= ceq::kFlagRuleUnderBlock;
         ceq* second = Row({Letter('c'), Letter('+'), Letter('d')});
         second->background = 150;
         ceq::AppendSiblings(first, second);
         ceq::SetChildren(block, first);
         return Row({block});
     },
     AddGrey},
    {"text_spaces", "\\B{\\C(a b  c)}", nullptr},
    {"accented_letters", nullptr, [] { return Row({Letter(0xE9), Letter(0xDC), Letter('('), Letter('x'), Letter(')')}); }},
};

constexpr uint32_t kZoom = 800;
const char* const kDpi = "576";

class SvgRenderTest : public SvgTest {
protected:
    void Load(const RenderCase& k) {
        if (k.content != nullptr) {
            ASSERT_TRUE(LoadQxf(eq, QxfOf(k.content)));
            return;
        }
        // The tree goes through its QXF text first, so that both drawings start from the same equation.
        ASSERT_TRUE(LoadTree(k.build(), k.prepare));
        mystring text;
        ceqn_export_mgr writer;
        ASSERT_TRUE(writer.WriteDocument(&eq, text));
        ASSERT_TRUE(LoadQxf(eq, std::string(text.c_str(), text.GetLength())));
    }
};

TEST_F(SvgRenderTest, RsvgMatchesTheScreen) {
    ASSERT_TRUE(RenderLayoutAvailable());
    testtools::ScratchFolder dir("svg-render-");
    // fontconfig of the system plus the program's own fonts.
    const std::string conf = dir.Write(
        "fonts.conf", std::string("<?xml version=\"1.0\"?><fontconfig><include ignore_missing=\"yes\">/etc/fonts/"
                                  "fonts.conf</include><dir>") +
                          QX_FONT_DIR + "</dir><cachedir>" + (dir.Path() / "cache").string() +
                          "</cachedir></fontconfig>");
    const char* saved = std::getenv("FONTCONFIG_FILE");
    const std::string keep = saved != nullptr ? saved : "";
    ::setenv("FONTCONFIG_FILE", conf.c_str(), 1);
    // One point is one pixel at 100 %: kDpi is the screen drawing at kZoom.
    ScopedSetting rate("QXSetting", "ExportRate", 100);
    const fs::path failures = fs::path(QX_BIN_DIR) / "svg-render-failures";
    for (const RenderCase& k : kCases) {
        SCOPED_TRACE(k.name);
        Load(k);
        ASSERT_TRUE(WriteSvg());
        mystring qxf;
        ceqn_export_mgr writer;
        ASSERT_TRUE(writer.WriteDocument(&eq, qxf));
        const std::string name = k.name;
        const std::string screen = (dir.Path() / (name + "-screen.png")).string();
        std::string error;
        ASSERT_TRUE(RenderQxfToPng(std::string(qxf.c_str(), qxf.GetLength()), kZoom, screen, &error)) << error;
        const std::string file = dir.Write(name + ".svg", AnsiToUtf8(svg));
        const std::string vector = (dir.Path() / (name + "-svg.png")).string();
        const testtools::ToolResult r = dir.Run({"rsvg-convert", "--dpi-x", kDpi, "--dpi-y", kDpi,
                                                 "--background-color", "white", "-o", vector, file});
        ASSERT_EQ(r.Exit, 0) << r.Output;
        fs::create_directories(failures);
        const InkComparison c = CompareInk(screen, vector, (failures / name).string());
        EXPECT_TRUE(c.match) << c.message << "; pictures in " << failures;
    }
    if (saved != nullptr) {
        ::setenv("FONTCONFIG_FILE", keep.c_str(), 1);
    } else {
        ::unsetenv("FONTCONFIG_FILE");
    }
}

}  // namespace
