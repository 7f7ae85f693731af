// The PDF route: every file loads into the PDF library with embedding, a document showing every used code of every
// face saves, every face is listed as embedded, and every code renders with ink inside its own cell.
#include <gtest/gtest.h>

#include <hpdf.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "fontfiles/fontfiles_support.h"

namespace QX_TEST_FILE {
using namespace qxfonttest;

namespace {

// One grid serves both drawing and checking: a cell is 40 points wide, 80 pixels at 144 dpi, and a
// page is 640 points wide.
constexpr int kColumns = 16;
constexpr double kCell = 40;     // points
constexpr double kSize = 12;     // points
constexpr int kDpi = 144;

struct HpdfErrors {
    std::vector<std::string> list;
};

// libHaru calls this with the pointer given to HPDF_New, so the HpdfErrors object must outlive the
// document. It only records; the test decides by looking at the list.
void OnHpdfError(HPDF_STATUS error, HPDF_STATUS detail, void* data) {
    std::ostringstream s;
    s << "error 0x" << std::hex << error << " detail " << std::dec << detail;
    static_cast<HpdfErrors*>(data)->list.push_back(s.str());
}

struct Gray {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;
};

// A binary PGM as pdftoppm writes it.
bool ReadPgm(const std::string& path, Gray& out) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxval = 0;
    in >> magic >> out.width >> out.height >> maxval;
    // Takes exactly the one whitespace byte after maxval. Skipping whitespace instead could eat
    // pixel bytes that happen to have such values.
    in.get();
    if (magic != "P5" || maxval != 255 || out.width <= 0 || out.height <= 0) {
        return false;
    }
    out.pixels.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
    in.read(reinterpret_cast<char*>(out.pixels.data()), static_cast<std::streamsize>(out.pixels.size()));
    return static_cast<bool>(in);
}

// Carries the layout from drawing to checking: the entry at index i is PDF page i + 1, and a
// code's index gives its cell.
struct PageInfo {
    FontFile file;
    std::vector<uint32_t> codes;
    int rows = 0;
};

TEST(PdfFonts, EveryFaceEmbedsAndRendersEveryCode) {
    const LayoutTable table = ReadLayoutTable(QX_FONT_TABLE);
    // mkdtemp writes the unique name over the X's in place, so the string must be writable and dir
    // is taken from it afterwards.
    std::string templ = (std::filesystem::temp_directory_path() / "qx-pdf-fonts-XXXXXX").string();
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    const std::filesystem::path dir = templ;
    const std::string pdf_path = (dir / "faces.pdf").string();

    HpdfErrors errors;
    HPDF_Doc doc = HPDF_New(OnHpdfError, &errors);
    ASSERT_NE(doc, nullptr);
    std::vector<PageInfo> pages;
    for (const auto& file : table.Files()) {
        const char* name = HPDF_LoadTTFontFromFile(doc, file.path.c_str(), HPDF_TRUE);
        ASSERT_NE(name, nullptr) << file.path;
        ASSERT_TRUE(errors.list.empty()) << file.path << ": " << errors.list.front();
        HPDF_Font font = HPDF_GetFont(doc, name, nullptr);
        ASSERT_NE(font, nullptr) << file.path;
        // The library names the font by its PostScript name, marking bold and italic faces with a suffix.
        const std::string pdf_name = name;
        EXPECT_EQ(pdf_name.substr(0, pdf_name.find(',')), file.postscript);

        PageInfo info{file, {}, 0};
        for (const auto& [code, source] : table.GroupCodes(file.group)) {
            // A space has no ink and would fail the pixel check.
            if (code != 0x20) {
                info.codes.push_back(code);
            }
        }
        // Rounds up: 93 codes give (93 + 15) / 16 = 6 rows, a page 240 points high.
        info.rows = static_cast<int>((info.codes.size() + kColumns - 1) / kColumns);
        HPDF_Page page = HPDF_AddPage(doc);
        HPDF_Page_SetWidth(page, static_cast<HPDF_REAL>(kColumns * kCell));
        const double height = info.rows * kCell;
        HPDF_Page_SetHeight(page, static_cast<HPDF_REAL>(height));
        HPDF_Page_BeginText(page);
        HPDF_Page_SetFontAndSize(page, font, static_cast<HPDF_REAL>(kSize));
        for (size_t i = 0; i < info.codes.size(); ++i) {
            const int col = static_cast<int>(i % kColumns);
            const int row = static_cast<int>(i / kColumns);
            const char text[2] = {static_cast<char>(info.codes[i]), 0};
            // PDF coordinates start at the bottom, so rows are counted down from the page height.
            // On a page 240 high, row 0 has its baseline at 240 - 40 + 14 = 214, which is 14
            // points above the cell's lower edge and leaves room around a 12-point glyph.
            HPDF_Page_TextOut(page, static_cast<HPDF_REAL>(col * kCell + 12),
                              static_cast<HPDF_REAL>(height - (row + 1) * kCell + 14), text);
        }
        HPDF_Page_EndText(page);
        pages.push_back(info);
    }
    ASSERT_EQ(HPDF_SaveToFile(doc, pdf_path.c_str()), HPDF_OK);
    HPDF_Free(doc);
    ASSERT_TRUE(errors.list.empty()) << errors.list.front();

    // Every face is listed and embedded.
    const auto fonts = RunCommand("pdffonts " + Quote(pdf_path) + " 2>&1");
    ASSERT_EQ(fonts.status, 0) << fonts.output;
    for (const auto& page : pages) {
        bool found = false;
        std::istringstream lines(fonts.output);
        std::string line;
        while (std::getline(lines, line)) {
            std::istringstream words(line);
            std::vector<std::string> w;
            for (std::string x; words >> x;) {
                w.push_back(x);
            }
            // The type column may contain a space, so the embedded flag is counted from the end:
            // emb, sub, uni and the two numbers of the object ID are the last five words.
            if (w.size() >= 7) {
                std::string name = w[0];
                // Strips a subset tag before '+' and a style suffix after ',', leaving the bare
                // PostScript name.
                name = name.substr(name.find('+') == std::string::npos ? 0 : name.find('+') + 1);
                name = name.substr(0, name.find(','));
                if (name == page.file.postscript) {
                    found = true;
                    EXPECT_EQ(w[w.size() - 5], "yes") << line;
                }
            }
        }
        EXPECT_TRUE(found) << page.file.postscript << " not listed:\n" << fonts.output;
    }

    // Every code has ink in its cell: a glyph the viewer cannot reach shows the empty .notdef instead.
    const double scale = kDpi / 72.0;
    // Taking sixteen pages at a time and deleting images as they are checked bounds the disk space
    // used. pdftoppm counts pages from 1, so first = 16 asks for 17 to 32.
    for (size_t first = 0; first < pages.size(); first += 16) {
        const size_t last = std::min(pages.size(), first + 16);
        const std::string prefix = (dir / ("p" + std::to_string(first))).string();
        const auto r = RunCommand("pdftoppm -gray -r " + std::to_string(kDpi) + " -f " + std::to_string(first + 1) + " -l " +
                           std::to_string(last) + " " + Quote(pdf_path) + " " + Quote(prefix) + " 2>&1");
        ASSERT_EQ(r.status, 0) << r.output;
        std::vector<std::string> images;
        for (const auto& e : std::filesystem::directory_iterator(dir)) {
            const auto n = e.path().filename().string();
            // The hyphen ends the number, so neither another batch's images nor the PDF itself can
            // match.
            if (n.rfind("p" + std::to_string(first) + "-", 0) == 0) {
                images.push_back(e.path().string());
            }
        }
        // Directory order is unspecified. pdftoppm pads page numbers to equal width, so sorting by
        // name gives page order and images[p - first] belongs to pages[p].
        std::sort(images.begin(), images.end());
        ASSERT_EQ(images.size(), last - first);
        for (size_t p = first; p < last; ++p) {
            Gray img;
            ASSERT_TRUE(ReadPgm(images[p - first], img)) << images[p - first];
            const auto& page = pages[p];
            for (size_t i = 0; i < page.codes.size(); ++i) {
                const int col = static_cast<int>(i % kColumns);
                const int row = static_cast<int>(i / kColumns);
                const int x0 = static_cast<int>(col * kCell * scale);
                const int x1 = std::min(img.width, static_cast<int>((col + 1) * kCell * scale));
                // Image rows run down from the top, so the row is used as it is, unlike in the
                // drawing pass.
                const int y0 = static_cast<int>(row * kCell * scale);
                const int y1 = std::min(img.height, static_cast<int>((row + 1) * kCell * scale));
                int ink = 0;
                for (int y = y0; y < y1; ++y) {
                    for (int x = x0; x < x1; ++x) {
                        // Counts pixels darker than 224, so near-white smoothing at an edge is not
                        // taken for ink.
                        ink += img.pixels[static_cast<size_t>(y) * static_cast<size_t>(img.width) +
                                          static_cast<size_t>(x)] < 224;
                    }
                }
                EXPECT_GT(ink, 0) << page.file.postscript << " code 0x" << std::hex << page.codes[i];
            }
            std::filesystem::remove(images[p - first]);
        }
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace QX_TEST_FILE
