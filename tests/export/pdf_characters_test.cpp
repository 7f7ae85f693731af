// Characters of every kind saved as PDF through the save entry: the euro, the characters Windows-1252 keeps at
// 0x80-0x9F, Latin-1, Latin Extended-A, Greek, Cyrillic and Japanese, in the system's faces (Times New Roman and
// Arial stand-ins) and in the program's mathematics face with the screen's fallback. Each is drawn where the window
// draws it, and pdftotext reads the characters back without a warning.

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "elements/celem_multibox.h"
#include "export/eps_fixture.h"
#include "export/eps_pdf/pdf_converter.h"
#include "foundation/helpers.h"
#include "model/qxf_writer.h"
#include "support/ink_compare.h"
#include "support/pasted_latex.h"
#include "support/read_file.h"
#include "support/render_png.h"
#include "support/run_tool.h"
#include "support/text_characters.h"

namespace QX_TEST_FILE {
namespace {

using namespace epstest;
namespace fs = std::filesystem;

std::string Utf8(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// The text without blanks, line ends and page breaks, in its order.
std::string Compact(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c != ' ' && c != '\n' && c != '\r' && c != '\f' && c != '\t') {
            out += c;
        }
    }
    return out;
}

// The codes from..to, without those listed.
std::vector<uint32_t> Codes(uint32_t from, uint32_t to, std::initializer_list<uint32_t> without = {}) {
    std::vector<uint32_t> out;
    for (uint32_t c = from; c <= to; ++c) {
        if (std::find(without.begin(), without.end(), c) == without.end()) {
            out.push_back(c);
        }
    }
    return out;
}

std::vector<uint32_t> Join(std::initializer_list<std::vector<uint32_t>> parts) {
    std::vector<uint32_t> out;
    for (const auto& p : parts) {
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}

// ---- Glyph by glyph ----

using Picture = GreyPicture;

bool ReadPng(const std::string& path, Picture& out) { return ReadGreyPicture(path, out); }

// The rows of the `count` lines of a pile, as runs [first, last] of rows with ink: the runs of rows with ink
// with the smallest gaps between them joined (accents stand apart from their letters) until `count` are left.
std::vector<std::pair<int, int>> InkLines(const Picture& p, size_t count) {
    std::vector<std::pair<int, int>> bands;
    for (int y = 0; y < p.height; ++y) {
        bool ink = false;
        for (int x = 0; x < p.width && !ink; ++x) {
            ink = p.Ink(x, y);
        }
        if (!ink) {
            continue;
        }
        if (!bands.empty() && bands.back().second == y - 1) {
            bands.back().second = y;
        } else {
            bands.emplace_back(y, y);
        }
    }
    while (bands.size() > count) {
        size_t narrowest = 1;
        for (size_t i = 2; i < bands.size(); ++i) {
            if (bands[i].first - bands[i - 1].second < bands[narrowest].first - bands[narrowest - 1].second) {
                narrowest = i;
            }
        }
        bands[narrowest - 1].second = bands[narrowest].second;
        bands.erase(bands.begin() + static_cast<std::ptrdiff_t>(narrowest));
    }
    return bands;
}

// Whether each column of the rows top..bottom holds ink, for columns from `left` on.
std::vector<bool> InkColumns(const Picture& p, int left, int top, int bottom) {
    std::vector<bool> columns(static_cast<size_t>(std::max(0, p.width - left)), false);
    for (int x = left; x < p.width; ++x) {
        for (int y = std::max(0, top); y <= std::min(p.height - 1, bottom) && !columns[static_cast<size_t>(x - left)];
             ++y) {
            columns[static_cast<size_t>(x - left)] = p.Ink(x, y);
        }
    }
    return columns;
}

// The first run of ink columns of `a` (glyphs stand apart, separated by blanks) that has no ink of `b` within
// `reach` columns of it, as "columns x..y"; "" when every run has.
std::string RunWithoutInk(const std::vector<bool>& a, const std::vector<bool>& b, int reach) {
    const int n = static_cast<int>(a.size());
    for (int x = 0; x < n;) {
        if (!a[static_cast<size_t>(x)]) {
            ++x;
            continue;
        }
        int end = x;
        while (end + 1 < n && a[static_cast<size_t>(end + 1)]) {
            ++end;
        }
        bool met = false;
        for (int k = std::max(0, x - reach); k <= std::min(static_cast<int>(b.size()) - 1, end + reach) && !met; ++k) {
            met = b[static_cast<size_t>(k)];
        }
        if (!met) {
            return "columns " + std::to_string(x) + ".." + std::to_string(end);
        }
        x = end + 1;
    }
    return "";
}

// The first column with ink in the rows top..bottom; the width when there is none.
int InkLeft(const Picture& p, int top, int bottom) {
    for (int x = 0; x < p.width; ++x) {
        for (int y = std::max(0, top); y <= std::min(p.height - 1, bottom); ++y) {
            if (p.Ink(x, y)) {
                return x;
            }
        }
    }
    return p.width;
}

// The glyphs of two pictures of the same `count` lines, line by line: each run of ink columns of a line of either
// picture meets ink of the other picture's line, the lines aligned at their first ink. "" when they do, else where
// they do not.
std::string GlyphsApart(const Picture& window, const Picture& page, size_t count, int reach) {
    const std::vector<std::pair<int, int>> lines = InkLines(window, count);
    const std::vector<std::pair<int, int>> pageLines = InkLines(page, count);
    if (lines.size() != count || pageLines.size() != count) {
        return "lines of ink: " + std::to_string(lines.size()) + " in the window, " +
               std::to_string(pageLines.size()) + " in the PDF, " + std::to_string(count) + " written";
    }
    for (size_t i = 0; i < count; ++i) {
        const auto [top, bottom] = lines[i];
        const auto [pageTop, pageBottom] = pageLines[i];
        const std::vector<bool> a = InkColumns(window, InkLeft(window, top, bottom), top, bottom);
        const std::vector<bool> b = InkColumns(page, InkLeft(page, pageTop, pageBottom), pageTop, pageBottom);
        const std::string line = "line " + std::to_string(i + 1) + " of " + std::to_string(count) + ": ";
        if (std::string missing = RunWithoutInk(a, b, reach); !missing.empty()) {
            return line + "the window's glyph at " + missing + " has no ink in the PDF";
        }
        if (std::string extra = RunWithoutInk(b, a, reach); !extra.empty()) {
            return line + "the PDF's ink at " + extra + " has none in the window";
        }
    }
    return "";
}

class PdfCharactersTest : public EpsTest {
protected:
    testtools::ScratchFolder dir{"pdf-characters-"};

    // Saves the loaded equation as PDF through the save entry and checks the page against the window's picture
    // (as a whole, and glyph by glyph in each of its `lines`) and its text against `text` (UTF-8, without
    // blanks): pdftotext reads it and says nothing else.
    void SaveAndCheck(const std::string& name, const std::string& text, size_t lines = 1) {
        const std::string pdf = (dir.Path() / (name + ".pdf")).string();
        std::string failure;
        ASSERT_TRUE(pdf_save_equation(&eq, pdf, failure)) << failure;

        const std::string extracted = (dir.Path() / (name + ".txt")).string();
        const testtools::ToolResult read = dir.Run({"pdftotext", "-enc", "UTF-8", pdf, extracted});
        EXPECT_EQ(read.Exit, 0);
        EXPECT_EQ(read.Output, "") << "pdftotext's messages";
        EXPECT_EQ(Compact(testfiles::ReadFile(extracted)), text);

        mystring qxf;
        ceqn_export_mgr writer;
        ASSERT_TRUE(writer.WriteDocument(&eq, qxf));
        const std::string screen = (dir.Path() / (name + "-screen.png")).string();
        std::string error;
        ASSERT_TRUE(RenderQxfToPng(std::string(qxf.c_str(), qxf.GetLength()), 400, screen, &error)) << error;
        const std::string prefix = (dir.Path() / (name + "-pdf")).string();
        const testtools::ToolResult drawn = dir.Run({"pdftoppm", "-png", "-r", "288", "-gray", "-singlefile", pdf, prefix});
        ASSERT_EQ(drawn.Exit, 0) << drawn.Output;
        const fs::path failures = fs::path(QX_BIN_DIR) / "pdf-characters-failures";
        fs::create_directories(failures);
        InkTolerance tolerance = InkToleranceAtZoom(400);
        tolerance.boxSlack = 5;
        tolerance.reach = 3;
        tolerance.maxStray = 0.02;
        const InkComparison c = CompareInk(screen, prefix + ".png", (failures / name).string(), tolerance);
        EXPECT_TRUE(c.match) << c.message << "; pictures in " << failures;
        Picture window;
        Picture page;
        ASSERT_TRUE(ReadPng(screen, window));
        ASSERT_TRUE(ReadPng(prefix + ".png", page));
        EXPECT_EQ(GlyphsApart(window, page, lines, tolerance.reach), "");
        if (HasFailure()) {
            fs::copy_file(pdf, failures / (name + ".pdf"), fs::copy_options::overwrite_existing);
            fs::copy_file(screen, failures / (name + "-window.png"), fs::copy_options::overwrite_existing);
            fs::copy_file(prefix + ".png", failures / (name + "-page.png"), fs::copy_options::overwrite_existing);
        }
    }
};

// A character set in a face of its own (style bits 0).
ceq* InFace(ceq* node, const char* face) {
    if (face != nullptr) {
        node->flags |= ceq::kFlagOwnFace | ceq::kFlagOwnStyleBits;
        node->own.face = face;
        node->own.styleBits = 0;
    }
    return node;
}

constexpr size_t kLineLength = 8;

struct Sweep {
    const char* name;
    std::vector<uint32_t> codes;
};

const std::vector<Sweep>& Sweeps() {
    static const std::vector<Sweep> sweeps = {
        // The characters Windows-1252 keeps at 0x80-0x9F.
        {"windows_1252", {0x20AC, 0x201A, 0x192, 0x201E, 0x2026, 0x2020, 0x2021, 0x2C6, 0x2030, 0x160, 0x2039, 0x152,
                          0x17D, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x2DC, 0x2122, 0x161, 0x203A,
                          0x153, 0x17E, 0x178}},
        // Signs whose glyph names PDF's Mac Roman encoding and the faces read otherwise, and characters whose
        // glyph name stands for another character first.
        {"signs", {0xA4, 0x3A9, 0x2126, 0x3C0, 0xB5, 0x3BC, 0x2260, 0x221E, 0x2264, 0x2265, 0x2202, 0x2211, 0x220F,
                   0x222B, 0x221A, 0x2248, 0x2206, 0x25CA, 0x2C9, 0x110, 0x2010, 0x2012, 0x2015, 0x2215, 0x2219}},
        // No-break space and soft hyphen show no ink; the window draws the bytes of Eth and N tilde in a face of the
        // system as dashes.
        {"latin_1", Codes(0xA1, 0xFF, {0xAD, 0xD0, 0xD1})},
        {"latin_extended_a", Codes(0x100, 0x17F)},
        {"greek", Join({Codes(0x391, 0x3A9, {0x3A2}), Codes(0x3B1, 0x3C9)})},
        {"cyrillic", Join({Codes(0x410, 0x44F), {0x401, 0x451}})},
        {"japanese", {0x3042, 0x3044, 0x3046, 0x30AB, 0x30CA, 0x65E5, 0x672C, 0x8A9E}},
    };
    return sweeps;
}

// Every character of the sweeps, blank-separated, in a system face (its own face: Times New Roman and Arial, which
// the system stands in for with Liberation Serif and Sans) and in the mathematics face the variable style sets (the
// program's face, whose missing characters the screen takes from the system's faces).
TEST_F(PdfCharactersTest, EveryCharacterIsDrawnAndReadBack) {
    ASSERT_TRUE(RenderLayoutAvailable());
    ScopedOption box("EPSUseMinBoundingBox", 0);
    const char* const faces[] = {"Times New Roman", "Arial", nullptr};
    for (const char* face : faces) {
        for (const Sweep& s : Sweeps()) {
            if (face != nullptr && std::strcmp(face, "Arial") == 0 && std::strcmp(s.name, "signs") != 0 &&
                std::strcmp(s.name, "greek") != 0) {
                continue;  // Arial: the signs and Greek (its omega) only
            }
            const std::string name = std::string(face == nullptr ? "math" : face) + "-" + s.name;
            SCOPED_TRACE(name);
            // Lines of eight characters, each followed by a blank: glyphs apart, and a line short enough that
            // the window's positions, rounded at its zoom, keep within a pixel or two of the PDF's.
            std::string text;
            ceq* lines = nullptr;
            for (size_t at = 0; at < s.codes.size(); at += kLineLength) {
                ceq* line = celem_box::Create(0, 0);
                ceq* first = nullptr;
                for (size_t k = at; k < std::min(s.codes.size(), at + kLineLength); ++k) {
                    const uint32_t code = CodePointToCharCode(s.codes[k]);
                    for (ceq* c : {InFace(Letter(code), face), InFace(Letter(' '), face)}) {
                        if (first == nullptr) {
                            first = c;
                        } else {
                            ceq::AppendSiblings(first, c);
                        }
                    }
                    text += Utf8(s.codes[k]);
                }
                ceq::SetChildren(line, first);
                if (lines == nullptr) {
                    lines = line;
                } else {
                    ceq::AppendSiblings(lines, line);
                }
            }
            ceq* pile = celem_multibox::Create(0, 0);
            ceq::SetChildren(pile, lines);
            ASSERT_TRUE(LoadTree(Row({pile})));
            SaveAndCheck(name, text, (s.codes.size() + kLineLength - 1) / kLineLength);
        }
    }
}

// Pasted text style, whose face is a system face: the euro and a run of Latin Extended-A, Cyrillic and Japanese.
TEST_F(PdfCharactersTest, PastedTextStyleIsDrawnAndReadBack) {
    ASSERT_TRUE(RenderLayoutAvailable());
    ScopedOption box("EPSUseMinBoundingBox", 0);
    struct Case {
        const char* name;
        const char* latex;
        const char* text;
    };
    const Case cases[] = {
        {"euro", "\\text{\xE2\x82\xAC 5}", "\xE2\x82\xAC" "5"},
        {"scripts", "\\text{\xC5\xA0 \xC5\x81 \xD0\xB4 \xE6\x97\xA5 \xE2\x80\xB0}",
         "\xC5\xA0\xC5\x81\xD0\xB4\xE6\x97\xA5\xE2\x80\xB0"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const std::string qxf = testtools::QxfOfPastedLatex(k.latex);
        ASSERT_FALSE(qxf.empty());
        ASSERT_TRUE(LoadQxf(eq, qxf));
        SaveAndCheck(std::string("pasted-") + k.name, k.text);
    }
}

}  // namespace

namespace {

// In the EPS text a character is shown by its glyph name only when the name reads back as that character: Greek mu,
// D with stroke, the hyphen and the modifier macron, whose names stand for the micro sign, Eth, the hyphen-minus and
// the macron, go out by their code points with their outlines; the micro sign, Eth, L with stroke and the euro keep
// their names.
TEST_F(PdfCharactersTest, OnlyNamesThatReadBackAsTheCharacterAreWritten) {
    const struct {
        uint32_t codePoint;
        const char* written;
    } cases[] = {
        {0x3BC, "<03BC> "},       {0x110, "<0110> "},       {0x2010, "<2010> "},      {0x2C9, "<02C9> "},
        {0xB5, "[/mu] "},         {0xD0, "[/Eth] "},        {0x141, "[/Lslash] "},    {0x20AC, "[/Euro] "},
        {0x3A9, "[/Omega] "},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.written);
        ASSERT_TRUE(WriteTree(Row({InFace(Letter(CodePointToCharCode(k.codePoint)), "Times New Roman")})));
        EXPECT_NE(body.find(std::string("\r") + k.written), std::string::npos) << body;
        EXPECT_NE(body.find(k.written[0] == '<' ? " BUZ0osh\r" : " BUZ0gsh\r"), std::string::npos) << body;
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
