// A pasted phantom in the window: its content keeps its room and stays invisible in every picture the window saves
// (SVG, EPS, PDF, PNG), whatever structure it holds, and every text export writes it so that its reader draws
// nothing there: MathML in white, LaTeX as a phantom where no colour package is chosen, AsciiMath in white.
#include "app_fixture.h"

#include <QClipboard>
#include <QGuiApplication>

#include <regex>

#include "app/text_exports.h"
#include "support/ink_compare.h"
#include "support/run_tool.h"

namespace apptest {
namespace QX_TEST_FILE {
namespace {

// A phantom of letters, and one of structures whose marks (a radical sign, fences, a vector accent, an integral
// sign, a brace) the window draws itself, and a function name.
constexpr const char* kLetters = "\\phantom{ab}+c";
constexpr const char* kStructures =
    "\\phantom{\\sqrt{x}\\left(a\\right)\\vec{F}\\int_0^1 x\\,dx\\overbrace{xy}\\frac{1}{2}\\sin\\theta}+c";

class PastedPhantomTest : public AppTest {
protected:
    // A new document holding the LaTeX as pasted.
    void Paste(const char* latex) {
        app_->Router().Execute(57600);
        QGuiApplication::clipboard()->setText(QString::fromLatin1(latex));
        Key(Qt::Key_V, Qt::ControlModifier);
    }
    // The PNG drawing of the picture saved through Save Copy As with the filter (PNG, SVG, PDF or EPS).
    std::string Drawn(int filter, const std::string& name) {
        static const char* const kExtensions[] = {"", "", "", ".pdf", "", "", "", ".png", ".svg", "", "", ".eps"};
        const std::string file = name + kExtensions[filter];
        SaveCopy(filter, QString::fromStdString(file));
        const std::string png = Path(name + "-drawn.png");
        testtools::ToolResult r;
        if (filter == 7) {
            return Path(file);
        } else if (filter == 8) {
            r = tools_.Run({"rsvg-convert", "--dpi-x", "288", "--dpi-y", "288", "--background-color", "white", "-o",
                            png, Path(file)});
        } else if (filter == 3) {
            r = tools_.Run({"pdftoppm", "-png", "-r", "288", "-singlefile", Path(file), Path(name + "-drawn")});
        } else {
            r = tools_.Run({"gs", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dEPSCrop", "-sDEVICE=pnggray", "-r288",
                            "-sOutputFile=" + png, Path(file), "-c", "showpage"});
        }
        EXPECT_EQ(r.Exit, 0) << r.Output;
        return png;
    }
    testtools::ScratchFolder tools_{"qx_phantom_"};
};

size_t InkOf(const std::string& png, InkBox* box = nullptr) {
    InkBox found;
    size_t ink = 0;
    EXPECT_TRUE(FindInkBox(png, found, &ink)) << png;
    if (box != nullptr) {
        *box = found;
    }
    return ink;
}

// Every picture of the pasted phantom shows the ink of "+c" alone, and the phantom keeps its room: the picture is
// as large as that of the same equation with the letters black. The SVG paints the phantom's glyphs and marks white, none dark.
TEST_F(PastedPhantomTest, PicturesShowNothingOfThePhantomAndKeepItsRoom) {
    AppProfile().WriteInt("QXSetting", "ExportRate", 100);
    Start();
    const struct {
        int Filter;
        const char* Kind;
    } kinds[] = {{8, "svg"}, {11, "eps"}, {3, "pdf"}, {7, "png"}};
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.Kind);
        Paste("+c");
        const std::string visible = Drawn(kind.Filter, std::string("visible-") + kind.Kind);
        // The pasted phantom's equation with its letters black.
        Paste(kLetters);
        const std::string black = std::regex_replace(ContentOf(Doc()), std::regex("\\[,,,,,,,,128,\\]"), "");
        ASSERT_EQ(black.find("128"), std::string::npos) << black;
        app_->Router().Execute(57600);
        Show(black);
        const std::string room = Drawn(kind.Filter, std::string("room-") + kind.Kind);
        for (const char* pasted : {kLetters, kStructures}) {
            SCOPED_TRACE(pasted);
            Paste(pasted);
            const std::string name = std::string(pasted == kLetters ? "letters-" : "structures-") + kind.Kind;
            const std::string drawn = Drawn(kind.Filter, name);
            const double ink = static_cast<double>(InkOf(drawn));
            const double expected = static_cast<double>(InkOf(visible));
            EXPECT_NEAR(ink, expected, 0.05 * expected) << drawn;
            if (pasted == kLetters) {
                GreyPicture withPhantom;
                GreyPicture withLetters;
                ASSERT_TRUE(ReadGreyPicture(drawn, withPhantom));
                ASSERT_TRUE(ReadGreyPicture(room, withLetters));
                EXPECT_NEAR(withPhantom.width, withLetters.width, 2);
                EXPECT_NEAR(withPhantom.height, withLetters.height, 2);
            }
            if (kind.Filter == 8) {
                // Of the paints of the file only those of "+" and "c" are dark.
                static const std::regex paint("(?:fill|stroke)=\"(#[0-9a-fA-F]{6})\"");
                const std::string svg = ReadFile(Path(name + ".svg"));
                int dark = 0;
                int white = 0;
                for (auto it = std::sregex_iterator(svg.begin(), svg.end(), paint); it != std::sregex_iterator();
                     ++it) {
                    ((*it)[1] == "#ffffff" ? white : dark) += 1;
                }
                EXPECT_EQ(dark, 2) << svg;
                EXPECT_GE(white, pasted == kLetters ? 2 : 10) << svg;
            }
        }
    }
}

// The text exports say that the content is not shown: the LaTeX kinds write the phantom where no colour package is
// chosen (pdflatex prints only "+c") and white with it, MathML colours the letters white, AsciiMath writes them in
// white.
TEST_F(PastedPhantomTest, TextExportsKeepThePhantomInvisible) {
    Start();
    for (const char* pasted : {kLetters, kStructures}) {
        SCOPED_TRACE(pasted);
        Paste(pasted);
        std::string mathml;
        ASSERT_TRUE(BuildTextFile(*Doc()->Engine(), 25, mathml));
        EXPECT_NE(mathml.find("mathcolor=\"#ffffff\""), std::string::npos) << mathml;
        std::string ascii;
        ASSERT_TRUE(BuildTextFile(*Doc()->Engine(), 8, ascii));
        EXPECT_NE(ascii.find("color(white)("), std::string::npos) << ascii;
        EXPECT_NE(ascii.substr(ascii.rfind(')')).find("+ c"), std::string::npos) << ascii;
        for (const int packages : {0, 2}) {
            SetOption("LaTeXExpPackages", packages);
            for (const int kind : {21, 22}) {
                SCOPED_TRACE(kind);
                std::string latex;
                ASSERT_TRUE(BuildTextFile(*Doc()->Engine(), kind, latex));
                EXPECT_NE(latex.find(packages == 0 ? "\\phantom{" : "\\color[rgb]{1,1,1}"), std::string::npos)
                    << latex;
                if (packages == 2 && latex.find("\\usepackage{color}") == std::string::npos) {
                    latex.insert(latex.find("\\begin{document}"), "\\usepackage{color}\n");
                }
                const std::string tex = tools_.Write("eq.tex", latex);
                const testtools::ToolResult run =
                    tools_.Run({"pdflatex", "-interaction=nonstopmode", "-halt-on-error",
                                "-output-directory=" + tools_.Path().string(), tex});
                ASSERT_EQ(run.Exit, 0) << run.Output << latex;
                if (packages == 0) {
                    // The phantom prints nothing (white letters would still be text of the page).
                    const testtools::ToolResult text =
                        tools_.Run({"pdftotext", (tools_.Path() / "eq.pdf").string(), "-"});
                    ASSERT_EQ(text.Exit, 0) << text.Output;
                    std::string printed;
                    for (const char c : text.Output) {
                        if (c != ' ' && c != '\n' && c != '\f') {
                            printed += c;
                        }
                    }
                    // "+c" and the page number.
                    EXPECT_EQ(printed.substr(0, printed.find_last_not_of("0123456789") + 1), "+c") << latex;
                }
            }
        }
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace apptest
