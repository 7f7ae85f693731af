// Equations saved as PDF through the save entry: one page of the page box plus the margin, every listed font
// embedded, the ink of the screen drawing, and the equation block right after the library's last byte.
#include <algorithm>
#include <filesystem>
#include <iterator>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "export/eps_fixture.h"
#include "export/eps_pdf/pdf_converter.h"
#include "export/shape_cases.h"
#include "model/qxf_writer.h"
#include "platform/codepage.h"
#include "support/ink_compare.h"
#include "support/pasted_latex.h"
#include "support/text_characters.h"
#include "support/read_file.h"
#include "support/render_png.h"
#include "support/run_tool.h"
#include "templates/arrow.h"
#include "templates/fence.h"
#include "templates/fraction.h"
#include "templates/horizontal_fence.h"
#include "templates/integral_box.h"
#include "templates/root.h"

namespace QX_TEST_FILE {
namespace {

using namespace epstest;
using namespace shapecases;
namespace fs = std::filesystem;

struct PdfCase {
    const char* name;
    const char* content;  // QXF content, or null
    ceq* (*build)();      // the tree, when there is no content
    void (*prepare)(ceqn&);
    int byChar;           // EPSByChar
    int tolerance = 0;    // 0 the ink comparison's own; kGlyphs; kOwnGeometry
    bool utf8 = false;    // glyph names beyond the 8-bit table: a CID font of the UTF-8 form
};

// Glyph-built shapes and filled arrows: the viewer's rasteriser and the hairline outline of a filled path (the
// replay paints fills with the thinnest stroke) thicken their edges by a pixel.
constexpr int kGlyphs = 1;
// Shapes the EPS text draws with its own geometry (the radicals' tails, the ovals and rounded frames, which it
// places a little apart from the screen's): their ink box stays within 2 points of the screen's.
constexpr int kOwnGeometry = 2;

InkTolerance ToleranceOf(int kind) {
    InkTolerance t = InkToleranceAtZoom(400);
    if (kind == kGlyphs) {
        t.boxSlack = 5;
        t.reach = 3;
        t.maxStray = 0.02;
    } else if (kind == kOwnGeometry) {
        t.boxSlack = 8;
        t.maxStray = 1.0;
    }
    return t;
}

const PdfCase kCases[] = {
    {"sum", "\\B{\\C(a+b)}", nullptr, nullptr, 1},
    {"scripts", "\\B{\\C(x)\\T(15){\\B{\\C(i)}\\B{\\C(2)}}}", nullptr, nullptr, 1},
    {"fraction", nullptr, [] { return RowOf({ctempl_vertical_fraction::Create(0)}); }, nullptr, 1},
    {"roots", nullptr, [] { return RowOf({ctempl_sqrt::Create(), ctempl_root_of::Create()}); }, nullptr, 1,
     kOwnGeometry},
    {"parentheses_one_glyph", nullptr, [] { return RowOf({Holding(ctempl_left_right::Create(3, 4), nullptr)}); },
     nullptr, 1, kGlyphs},
    {"parentheses_pieces", nullptr, [] { return RowOf({Holding(ctempl_left_right::Create(3, 4), Column(6))}); },
     nullptr, 1, kGlyphs},
    {"braces", nullptr,
     [] {
         return RowOf({Holding(ctempl_left_right::Create(7, 8), nullptr),
                       Holding(ctempl_upper_horizontal::Create(15), nullptr)});
     },
     nullptr, 1, kGlyphs},
    {"integrals", nullptr,
     [] { return RowOf({ctempl_int_box::Create(1, 0, 1), ctempl_int_box::Create(1, 1, 1)}); }, nullptr, 1, kGlyphs},
    {"frame_0", nullptr, [] { return Frames(0, 0); }, AddGrey, 1},
    {"frame_5", nullptr, [] { return Frames(5, 5); }, AddGrey, 1},
    // Ovals and rounded frames with their fills: the corners follow their arcs.
    {"frame_8", nullptr, [] { return Frames(8, 8); }, AddGrey, 1, kOwnGeometry},
    {"frame_9", nullptr, [] { return Frames(9, 9); }, AddGrey, 1, kOwnGeometry},
    {"frame_10", nullptr, [] { return Frames(10, 10); }, AddGrey, 1, kOwnGeometry},
    {"frame_11", nullptr, [] { return Frames(11, 11); }, AddGrey, 1},
    {"frame_29", nullptr, [] { return Frames(29, 29); }, AddGrey, 1, kOwnGeometry},
    {"matrix_lines", nullptr, [] { return RowOf({SolidMatrix()}); }, nullptr, 1},
    {"long_left_arrow", nullptr, [] { return RowOf({ctempl_arrow_under_over_box::Create(30)}); }, nullptr, 1, kGlyphs},
    {"accent_and_minus", nullptr, [] { return Row({Letter(0xE9), Letter(0x2212), Letter('x')}); }, nullptr, 1, 0,
     true},
    {"text_spaces_by_char", "\\B{\\C(a b  c)}", nullptr, nullptr, 1},
    {"text_spaces_one_string", "\\B{\\C(a b  c)}", nullptr, nullptr, 0},
};

struct PdfPage {
    double width = 0;
    double height = 0;
    int pages = 0;
};

PdfPage PageOf(const testtools::ToolResult& info) {
    PdfPage p;
    std::istringstream lines(info.Output);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("Pages:", 0) == 0) {
            p.pages = std::stoi(line.substr(6));
        } else if (line.rfind("Page size:", 0) == 0) {
            std::istringstream in(line.substr(10));
            std::string x;
            in >> p.width >> x >> p.height;
        }
    }
    return p;
}

// The names of the "%%DocumentFonts:" and "%%+" lines.
std::vector<std::string> DocumentFonts(const std::string& full) {
    std::vector<std::string> out;
    std::istringstream lines(full.substr(0, full.find("%%EndComments")));
    std::string line;
    bool list = false;
    while (std::getline(lines, line, '\r')) {
        if (line.rfind("%%DocumentFonts: ", 0) == 0) {
            list = true;
            out.push_back(line.substr(17));
        } else if (list && line.rfind("%%+ ", 0) == 0) {
            out.push_back(line.substr(4));
        } else {
            list = false;
        }
    }
    return out;
}

class PdfRenderTest : public EpsTest {
protected:
    testtools::ScratchFolder dir{"pdf-render-"};

    // Saves the loaded equation as PDF; the file's path.
    std::string Save(const std::string& name) {
        const std::string path = (dir.Path() / (name + ".pdf")).string();
        std::string failure;
        EXPECT_TRUE(pdf_save_equation(&eq, path, failure)) << failure;
        return path;
    }

    // The page rendered at 288 dpi in grey; the picture's path (PNG, else PGM).
    std::string Render(const std::string& pdf, const std::string& name, bool png = true) {
        const std::string prefix = (dir.Path() / (name + "-pdf")).string();
        std::vector<std::string> args = {"pdftoppm", "-r", "288", "-gray", "-singlefile", pdf, prefix};
        if (png) {
            args.insert(args.begin() + 1, "-png");
        }
        const testtools::ToolResult r = dir.Run(args);
        EXPECT_EQ(r.Exit, 0) << r.Output;
        return prefix + (png ? ".png" : ".pgm");
    }
};

TEST_F(PdfRenderTest, SavedFilesMatchTheScreenAndCarryTheEquation) {
    ASSERT_TRUE(RenderLayoutAvailable());
    ScopedOption box("EPSUseMinBoundingBox", 0);
    for (const PdfCase& k : kCases) {
        SCOPED_TRACE(k.name);
        ScopedOption byChar("EPSByChar", k.byChar);
        ASSERT_TRUE(LoadCase(k.content, k.build, k.prepare));
        ASSERT_TRUE(WriteLoaded());
        const PageBox b = PageBoxOf(full);
        const std::string pdf = Save(k.name);
        const std::string bytes = testfiles::ReadFile(pdf);
        ASSERT_FALSE(bytes.empty());

        // One page of the page box, the EPS's bounding box with its pad, as every picture has it.
        const PdfPage page = PageOf(dir.Run({"pdfinfo", pdf}));
        EXPECT_EQ(page.pages, 1);
        EXPECT_NEAR(page.width, b.right - b.left, 0.01);
        EXPECT_NEAR(page.height, b.bottom - b.top, 0.01);

        // Every listed face embedded.
        const testtools::ToolResult fonts = dir.Run({"pdffonts", pdf});
        ASSERT_EQ(fonts.Exit, 0) << fonts.Output;
        for (const std::string& face : DocumentFonts(full)) {
            bool embedded = false;
            std::istringstream lines(fonts.Output);
            std::string line;
            while (std::getline(lines, line)) {
                // "HPDFAA+Name,Italic   TrueType   WinAnsi   yes ...": the subset tag and the style mark around the name.
                std::istringstream words(line);
                std::string name;
                words >> name;
                name = name.substr(name.find('+') + 1);
                name = name.substr(0, name.find(','));
                if (name == face && line.find(" TrueType ") != std::string::npos && line.find(" yes ") != std::string::npos) {
                    embedded = true;
                }
            }
            EXPECT_TRUE(embedded) << face << " in\n" << fonts.Output;
        }
        EXPECT_EQ(fonts.Output.find("CID TrueType") != std::string::npos, k.utf8) << fonts.Output;

        // The block right after the library's end-of-file line, and the equation back from it.
        const size_t begin = bytes.find("%%QXFDataBegin");
        ASSERT_NE(begin, std::string::npos);
        EXPECT_EQ(bytes.rfind("%%EOF\n", begin), begin - 6);
        EXPECT_EQ(bytes.size() - bytes.rfind("%%QXFDataEnd"), 12u);
        mystring qxf;
        ceqn_export_mgr writer;
        ASSERT_TRUE(writer.WriteDocument(&eq, qxf));
        EXPECT_EQ(ReadBack(bytes), std::string(qxf.c_str(), qxf.GetLength()));

        // The ink of the screen drawing at 400 %.
        const std::string screen = (dir.Path() / (std::string(k.name) + "-screen.png")).string();
        std::string error;
        ASSERT_TRUE(RenderQxfToPng(std::string(qxf.c_str(), qxf.GetLength()), 400, screen, &error)) << error;
        const fs::path failures = fs::path(QX_BIN_DIR) / "pdf-render-failures";
        fs::create_directories(failures);
        const InkComparison c = CompareInk(screen, Render(pdf, k.name), (failures / k.name).string(),
                                           ToleranceOf(k.tolerance));
        EXPECT_TRUE(c.match) << c.message << "; pictures in " << failures;
        if (!c.match) {
            fs::copy_file(pdf, failures / (std::string(k.name) + ".pdf"), fs::copy_options::overwrite_existing);
            std::ofstream(failures / (std::string(k.name) + ".eps"), std::ios::binary) << full << "showpage\r";
        }
    }
}

// A binary PGM picture in grey; ink is every pixel darker than 128.
struct GreyPicture {
    int width = 0;
    int height = 0;
    std::string pixels;
    bool Ink(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height &&
               static_cast<uint8_t>(pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]) <
                   128;
    }
};

GreyPicture ReadPgm(const std::string& pgm) {
    GreyPicture p;
    std::istringstream in(testfiles::ReadFile(pgm));
    std::string magic;
    int max = 0;
    in >> magic >> p.width >> p.height >> max;
    in.get();
    p.pixels.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (magic != "P5" || p.width <= 0 || p.height <= 0 ||
        p.pixels.size() < static_cast<size_t>(p.width) * static_cast<size_t>(p.height)) {
        return GreyPicture();
    }
    return p;
}

// The ink pixels of a binary PGM picture.
size_t InkPixels(const std::string& pgm) {
    const GreyPicture p = ReadPgm(pgm);
    size_t n = 0;
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            n += p.Ink(x, y) ? 1 : 0;
        }
    }
    return n;
}

TEST_F(PdfRenderTest, NudgedCharacterKeepsItsInk) {
    ASSERT_TRUE(LoadQxf(eq, QxfOf("\\B{\\C(xy)}")));
    const size_t plain = InkPixels(Render(Save("plain"), "plain", false));
    NudgeFirstNode(eq, -20, -10);
    const size_t nudged = InkPixels(Render(Save("nudged"), "nudged", false));
    ASSERT_GT(plain, 100u);
    EXPECT_NEAR(static_cast<double>(nudged), static_cast<double>(plain), 0.05 * static_cast<double>(plain));
}

// Ovals and rounded frames keep their arcs: the corners of the ink box are blank while the middle of every side is
// inked (square corners would ink the corners).
TEST_F(PdfRenderTest, RoundedFramesKeepTheirCorners) {
    ASSERT_TRUE(RenderLayoutAvailable());
    ScopedOption box("EPSUseMinBoundingBox", 0);
    struct Case {
        const char* name;
        ceq* (*build)();
    };
    const Case cases[] = {
        {"oval", [] { return Frames(8, 8); }},
        {"stadium", [] { return Frames(9, 9); }},
        {"rounded", [] { return Frames(10, 10); }},
        {"concave", [] { return Frames(11, 11); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ASSERT_TRUE(LoadCase(nullptr, k.build, nullptr));
        const GreyPicture p = ReadPgm(Render(Save(k.name), k.name, false));
        int left = p.width, top = p.height, right = -1, bottom = -1;
        for (int y = 0; y < p.height; ++y) {
            for (int x = 0; x < p.width; ++x) {
                if (p.Ink(x, y)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
        ASSERT_GT(right - left, 20);
        ASSERT_GT(bottom - top, 20);
        for (const int x : {left, left + 1, right - 1, right}) {
            for (const int y : {top, top + 1, bottom - 1, bottom}) {
                EXPECT_FALSE(p.Ink(x, y)) << x << "," << y;
            }
        }
        const int midX = (left + right) / 2;
        const int midY = (top + bottom) / 2;
        EXPECT_TRUE(p.Ink(midX, top) || p.Ink(midX, top + 1));
        EXPECT_TRUE(p.Ink(midX, bottom) || p.Ink(midX, bottom - 1));
        EXPECT_TRUE(p.Ink(left, midY) || p.Ink(left + 1, midY));
        EXPECT_TRUE(p.Ink(right, midY) || p.Ink(right - 1, midY));
    }
}

// Characters the program's fonts lack: each shows ink where the screen draws it (from a system font that has it),
// and the text of the page is the characters (one beyond U+FFFF drawn from its outline in a span that carries it).
TEST_F(PdfRenderTest, CharactersBeyondTheProgramFontsShowAndExtract) {
    ASSERT_TRUE(RenderLayoutAvailable());
    ASSERT_TRUE(SetDoubleByteCodePage(932));
    ScopedOption box("EPSUseMinBoundingBox", 0);
    struct Case {
        const char* name;
        const char* content;
        const char* text;  // UTF-8
    };
    const Case cases[] = {
        {"a_macron", "\\B{\\u(257)}", "\xC4\x81"},
        {"hard_sign", "\\B{\\u(1098)}", "\xD1\x8A"},
        {"hard_sign_double_byte", "\\B{\\W(\x84\x8C)}", "\xD1\x8A"},
        // A run of double-byte characters (Cyrillic a, Greek alpha, the hard sign) reads as the run.
        {"double_byte_run", "\\B{\\W(\x84\x70\x83\xBF\x84\x8C)}", "\xD0\xB0\xCE\xB1\xD1\x8A"},
        // Hiragana a, i and u from the installed Japanese face.
        {"kana_run", "\\B{\\W(\x82\xA0\x82\xA2\x82\xA4)}", "\xE3\x81\x82\xE3\x81\x84\xE3\x81\x86"},
        {"double_struck_r", "\\B{\\u(8477)}", "\xE2\x84\x9D"},
        {"bold_capital_a", "\\B{\\u(55349,56320)}", "\xF0\x9D\x90\x80"},
        {"emoji", "\\B{\\u(55357,56832)}", "\xF0\x9F\x98\x80"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ASSERT_TRUE(LoadQxf(eq, QxfOf(k.content)));
        const std::string pdf = Save(k.name);
        EXPECT_GT(InkPixels(Render(pdf, k.name, false)), 40u);
        const testtools::ToolResult text = dir.Run({"pdftotext", pdf, "-"});
        ASSERT_EQ(text.Exit, 0) << text.Output;
        EXPECT_NE(text.Output.find(k.text), std::string::npos) << text.Output;
        EXPECT_EQ(text.Output.find("Syntax Error"), std::string::npos) << text.Output;
    }

    // The four side by side, as the screen draws them.
    ASSERT_TRUE(LoadQxf(eq, QxfOf("\\B{\\u(257)\\C( )\\W(\x84\x8C)\\C( )\\u(8477)\\C( )\\u(55349,56320)}")));
    const std::string pdf = Save("row");
    const testtools::ToolResult text = dir.Run({"pdftotext", pdf, "-"});
    for (const char* character : {"\xC4\x81", "\xD1\x8A", "\xE2\x84\x9D", "\xF0\x9D\x90\x80"}) {
        EXPECT_NE(text.Output.find(character), std::string::npos) << text.Output;
    }
    mystring qxf;
    ceqn_export_mgr writer;
    ASSERT_TRUE(writer.WriteDocument(&eq, qxf));
    const std::string screen = (dir.Path() / "row-screen.png").string();
    std::string error;
    ASSERT_TRUE(RenderQxfToPng(std::string(qxf.c_str(), qxf.GetLength()), 400, screen, &error)) << error;
    const fs::path failures = fs::path(QX_BIN_DIR) / "pdf-render-failures";
    fs::create_directories(failures);
    const InkComparison c = CompareInk(screen, Render(pdf, "row"), (failures / "beyond_fonts").string(),
                                       ToleranceOf(kGlyphs));
    EXPECT_TRUE(c.match) << c.message << "; pictures in " << failures;
}

// The program's faces hold their symbols at codes whose encoding characters are carriers (Sigma at "R", the sum at
// "/"): the page's text is the symbols, not the carriers.
TEST_F(PdfRenderTest, SymbolsOfTheProgramFacesExtractAsTheirCharacters) {
    ASSERT_TRUE(RenderLayoutAvailable());
    struct Case {
        const char* name;
        const char* content;
        const char* text;  // UTF-8
    };
    const Case cases[] = {
        {"capital_sigma", "\\B{\\S(41)}", "\xCE\xA3"},
        {"alpha", "\\B{\\S(57)}", "\xCE\xB1"},
        {"element_of", "\\B{\\S(226)}", "\xE2\x88\x88"},
        {"less_or_equal", "\\B{\\S(257)}", "\xE2\x89\xA4"},
        {"infinity", "\\B{\\S(227)}", "\xE2\x88\x9E"},
        {"plus_minus", "\\B{\\S(379)}", "\xC2\xB1"},
        {"summation", "\\B{\\S(450)}", "\xE2\x88\x91"},
        {"integral", "\\B{\\S(228)}", "\xE2\x88\xAB"},
        {"letters_around_a_symbol", "\\B{\\C(x)\\S(257)\\C(y)}", "x\xE2\x89\xA4y"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ASSERT_TRUE(LoadQxf(eq, QxfOf(k.content)));
        const std::string pdf = Save(k.name);
        EXPECT_GT(InkPixels(Render(pdf, k.name, false)), 10u);
        const testtools::ToolResult text = dir.Run({"pdftotext", pdf, "-"});
        ASSERT_EQ(text.Exit, 0) << text.Output;
        std::string compact;
        for (const char c : text.Output) {
            if (c != ' ' && c != '\n' && c != '\f') {
                compact += c;
            }
        }
        EXPECT_EQ(compact, k.text) << text.Output;
    }
}

// A pasted formula of sum, integral, relations and brackets: its page's text is the formula's characters, in order.
TEST_F(PdfRenderTest, APastedFormulaExtractsAsItsCharacters) {
    ASSERT_TRUE(RenderLayoutAvailable());
    const std::string qxf = testtools::QxfOfPastedLatex(testtools::kPdfTextFormula);
    ASSERT_FALSE(qxf.empty());
    ASSERT_TRUE(LoadQxf(eq, qxf));
    const std::string pdf = Save("formula");
    const testtools::ToolResult text = dir.Run({"pdftotext", pdf, "-"});
    ASSERT_EQ(text.Exit, 0) << text.Output;
    EXPECT_EQ(testtools::SortedCharacters(text.Output), testtools::PdfTextFormulaCharacters()) << text.Output;
}

TEST_F(PdfRenderTest, MissingProgramFontFailsWithItsText) {
    const fs::path empty = dir.Path() / "no-fonts";
    fs::create_directories(empty);
    ASSERT_TRUE(Write("\\B{\\C(x)}"));
    cpdf_converter c(full, body);
    c.SetPdfFontsFolder(empty.string() + "/");
    std::unique_ptr<cpdf_page> page = pdf_new_library_page();
    ASSERT_NE(page, nullptr);
    const std::string target = (dir.Path() / "x.pdf").string();
    EXPECT_FALSE(c.Convert(*page, target));
    EXPECT_EQ(pdf_save_failure_text(),
              "Saving PDF file failed : Error No.= 3 \n\n (Font file not found for the specified PS Font name.) \n");
    EXPECT_FALSE(fs::exists(target));
}

// A font file whose embedding licence forbids embedding (fsType bit 1).
void WriteRestrictedCopy(const std::string& from, const std::string& to) {
    std::string bytes = testfiles::ReadFile(from);
    const auto be16 = [&bytes](size_t at) {
        return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at]) << 8 | static_cast<uint8_t>(bytes[at + 1]));
    };
    const auto be32 = [&](size_t at) { return be16(at) << 16 | be16(at + 2); };
    const uint32_t tables = be16(4);
    for (uint32_t i = 0; i < tables; ++i) {
        const size_t entry = 12 + 16 * static_cast<size_t>(i);
        if (bytes.compare(entry, 4, "OS/2") == 0) {
            const size_t fsType = be32(entry + 8) + 8;
            bytes[fsType] = 0;
            bytes[fsType + 1] = 2;
        }
    }
    std::ofstream(to, std::ios::binary) << bytes;
}

TEST_F(PdfRenderTest, RefusedFirstFileThenALoadableVariantSaves) {
    const fs::path folder = dir.Path() / "fonts";
    fs::create_directories(folder);
    const std::string source = std::string(QX_FONT_DIR) + "/QXCenturyNew.ttf";
    WriteRestrictedCopy(source, (folder / "QXTest-Regular.ttf").string());
    fs::copy_file(source, folder / "QXTestRegular.ttf");
    const std::string block = "%%QXFDataBegin\r%% abc\r%%QXFDataEnd\r";
    const std::string target = (dir.Path() / "t.pdf").string();
    {
        cpdf_converter c("%%DocumentFonts: QXTest-Regular\r%%Dimensions: H=1in, W=1in\r" + block + "%%EndComments\r",
                         "12 /QXTest-Regular BUZ0sf\r(\\141) 1 20 BUZ0sh\r");
        c.SetPdfFontsFolder(folder.string() + "/");
        std::unique_ptr<cpdf_page> page = pdf_new_library_page();
        EXPECT_TRUE(c.Convert(*page, target)) << pdf_error_number();
        EXPECT_TRUE(fs::exists(target));
    }
    {
        // The refused file alone, selected in the body only: the library's number ends the conversion.
        cpdf_converter c("%%Dimensions: H=1in, W=1in\r" + block + "%%EndComments\r", "12 /QXTest-Regular BUZ0sf\r");
        fs::remove(folder / "QXTestRegular.ttf");
        c.SetPdfFontsFolder(folder.string() + "/");
        std::unique_ptr<cpdf_page> page = pdf_new_library_page();
        EXPECT_FALSE(c.Convert(*page, (dir.Path() / "u.pdf").string()));
        EXPECT_EQ(pdf_error_number(), 7);
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
