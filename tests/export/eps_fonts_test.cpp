// The faces an EPS text carries: ghostscript draws a saved file with its own faces as the PDF export draws the
// same equation, the PDF converter and the EPS reader read such a file as before, the faces are cut down to the
// glyphs the body shows, and a damaged font file is not carried.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "elements/layout_fixture.h"
#include "exchange/file_readers.h"
#include "export/eps_fixture.h"
#include "export/eps_pdf/epsf_prolog.h"
#include "export/eps_pdf/epsf_type42.h"
#include "export/eps_pdf/pdf_converter.h"
#include "model/ceqn_table.h"
#include "platform/fonts/program_fonts.h"
#include "platform/text_routines.h"
#include "support/ink_compare.h"
#include "support/pasted_latex.h"
#include "support/read_file.h"
#include "support/render_png.h"
#include "support/run_tool.h"

namespace QX_TEST_FILE {
namespace {

using namespace epstest;
namespace fs = std::filesystem;

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) {
        ++n;
    }
    return n;
}

// The text without its font resources and their header lines: the text as it was before faces were carried.
std::string WithoutFonts(const std::string& full) {
    return std::regex_replace(WithoutFontResources(full),
                              std::regex("%%DocumentSuppliedResources: [^\r]*\r(%%\\+ font [^\r]*\r)*"), "");
}

// The names after "%%DocumentFonts: " and its "%%+ " lines.
std::vector<std::string> DocumentFonts(const std::string& full) {
    std::vector<std::string> out;
    const std::regex line("(%%DocumentFonts: |%%\\+ )([^ \r]+)\r");
    const std::string header = full.substr(0, full.find("%%EndComments"));
    for (std::sregex_iterator it(header.begin(), header.end(), line), end; it != end; ++it) {
        out.push_back((*it)[2]);
    }
    return out;
}

// The font resource of a face, "" when the text has none.
std::string ResourceOf(const std::string& full, const std::string& face) {
    const size_t begin = full.find("%%BeginResource: font " + face + "\r");
    const size_t end = begin == std::string::npos ? begin : full.find("%%EndResource\r", begin);
    return end == std::string::npos ? std::string() : full.substr(begin, end - begin);
}

std::vector<uint8_t> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Ghostscript's messages about fonts it had to look for or replace.
void ExpectNoFontSearch(const testtools::ToolResult& r) {
    EXPECT_EQ(r.Exit, 0) << r.Output;
    for (const char* word : {"Substituting", "Can't find", "Error", "Warning"}) {
        EXPECT_EQ(r.Output.find(word), std::string::npos) << word << " in\n" << r.Output;
    }
}

// A TrueType font of `count` glyphs after an empty .notdef, each a zigzag of 800 points (4 KB), reached from the
// characters "A" onwards: more glyph data than one string of a Type 42 font holds.
std::vector<uint8_t> LargeGlyphFont(uint32_t count) {
    const auto put16 = [](std::vector<uint8_t>& b, uint32_t v) {
        b.push_back(static_cast<uint8_t>(v >> 8));
        b.push_back(static_cast<uint8_t>(v));
    };
    const auto put32 = [&](std::vector<uint8_t>& b, uint32_t v) {
        put16(b, v >> 16);
        put16(b, v & 0xFFFF);
    };
    constexpr uint32_t kPoints = 800;
    std::vector<uint8_t> glyph;
    for (const uint32_t v : {1u, 0u, 0u, 800u, 400u, kPoints - 1, 0u}) {  // contours, box, end point, no code
        put16(glyph, v);
    }
    glyph.insert(glyph.end(), kPoints, 0x01);  // on the curve, two-byte x and y
    for (uint32_t i = 0; i < kPoints; ++i) {
        put16(glyph, 1);
    }
    for (uint32_t i = 0; i < kPoints; ++i) {
        put16(glyph, i % 2 == 0 ? 400 : 0x10000 - 400);
    }
    glyph.resize((glyph.size() + 3) & ~size_t{3}, 0);
    std::vector<uint8_t> glyf;
    std::vector<uint8_t> loca;
    std::vector<uint8_t> hmtx;
    for (uint32_t g = 0; g <= count; ++g) {
        put32(loca, static_cast<uint32_t>(glyf.size()));
        put16(hmtx, 900);
        put16(hmtx, 0);
        if (g > 0) {
            glyf.insert(glyf.end(), glyph.begin(), glyph.end());
        }
    }
    put32(loca, static_cast<uint32_t>(glyf.size()));
    std::vector<uint8_t> head(54, 0);
    head[1] = 1;  // version 1.0
    head[12] = 0x5F, head[13] = 0x0F, head[14] = 0x3C, head[15] = 0xF5;
    head[18] = 1000 >> 8, head[19] = 1000 & 0xFF;  // units per em
    head[40] = 800 >> 8, head[41] = 800 & 0xFF, head[42] = 400 >> 8, head[43] = 400 & 0xFF;
    head[51] = 1;  // long glyph offsets
    std::vector<uint8_t> hhea(36, 0);
    hhea[1] = 1;
    hhea[34] = static_cast<uint8_t>((count + 1) >> 8), hhea[35] = static_cast<uint8_t>(count + 1);
    std::vector<uint8_t> maxp;
    for (const uint32_t v : {1u, 0u, count + 1, kPoints, 1u, 0u, 0u, 2u, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 0u}) {
        put16(maxp, v);
    }
    std::vector<uint8_t> cmap;
    for (const uint32_t v : {0u, 1u, 3u, 1u, 0u, 12u, 4u, 32u, 0u, 4u, 4u, 1u, 0u}) {  // one (3,1) subtable, 2 runs
        put16(cmap, v);
    }
    for (const uint32_t v : {'A' + count - 1, 0xFFFFu, 0u, uint32_t{'A'}, 0xFFFFu, (1u - 'A') & 0xFFFF, 1u, 0u, 0u}) {
        put16(cmap, v);
    }
    const std::pair<const char*, std::vector<uint8_t>*> tables[] = {{"cmap", &cmap}, {"glyf", &glyf}, {"head", &head},
                                                                    {"hhea", &hhea}, {"hmtx", &hmtx}, {"loca", &loca},
                                                                    {"maxp", &maxp}};
    std::vector<uint8_t> file;
    for (const uint32_t v : {0x0001u, 0x0000u, 7u, 64u, 2u, 48u}) {
        put16(file, v);
    }
    size_t offset = 12 + 16 * std::size(tables);
    for (const auto& [tag, data] : tables) {
        file.insert(file.end(), tag, tag + 4);
        put32(file, 0);
        put32(file, static_cast<uint32_t>(offset));
        put32(file, static_cast<uint32_t>(data->size()));
        offset += (data->size() + 3) & ~size_t{3};
    }
    for (const auto& [tag, data] : tables) {
        file.insert(file.end(), data->begin(), data->end());
        file.resize((file.size() + 3) & ~size_t{3}, 0);
    }
    return file;
}

// What the body shows in each face, read back from its text as a PostScript interpreter follows it: the faces of
// its font selections, each with the bytes of its strings and the names of its glyph arrays; a show after
// "grestore" in the face in force before the matching "gsave".
epsf_face_uses FaceUseOfBody(std::string_view body) {
    epsf_face_uses faces;
    constexpr size_t kMaxSaved = 4096;
    std::string current;
    std::vector<std::string> saved;
    std::string lastName;
    std::string strings;
    std::vector<std::string> names;
    int arrays = 0;
    const auto delimiter = [](char c) {
        return c == ' ' || c == '\r' || c == '\n' || c == '\t' || c == '\f' || c == '\0' ||
               std::string_view("()<>[]{}/%").find(c) != std::string_view::npos;
    };
    size_t at = 0;
    while (at < body.size()) {
        const char c = body[at];
        if (c == '%') {
            while (at < body.size() && body[at] != '\r' && body[at] != '\n') {
                ++at;
            }
        } else if (c == '(') {
            // A string: its bytes, with the escapes of PostScript strings read.
            int depth = 1;
            ++at;
            while (at < body.size() && depth > 0) {
                char b = body[at++];
                if (b == '\\' && at < body.size()) {
                    const char e = body[at++];
                    if (e >= '0' && e <= '7') {
                        unsigned v = static_cast<unsigned>(e - '0');
                        for (int k = 0; k < 2 && at < body.size() && body[at] >= '0' && body[at] <= '7'; ++k) {
                            v = v * 8 + static_cast<unsigned>(body[at++] - '0');
                        }
                        strings += static_cast<char>(v & 0xFF);
                    } else if (e == '\r' || e == '\n') {
                        if (e == '\r' && at < body.size() && body[at] == '\n') {
                            ++at;
                        }
                    } else {
                        const std::string_view from = "nrtbf";
                        const size_t k = from.find(e);
                        strings += k == std::string_view::npos ? e : "\n\r\t\b\f"[k];
                    }
                    continue;
                }
                if (b == '(') {
                    ++depth;
                } else if (b == ')' && --depth == 0) {
                    break;
                }
                strings += b;
            }
        } else if (c == '<') {
            // A hex string is never shown in a face.
            const size_t end = body.find('>', at);
            at = end == std::string_view::npos ? body.size() : end + 1;
        } else if (c == '[') {
            ++arrays;
            ++at;
        } else if (c == ']') {
            arrays = std::max(0, arrays - 1);
            ++at;
        } else if (delimiter(c) && c != '/') {
            ++at;
        } else {
            const bool literal = c == '/';
            const size_t start = literal ? at + 1 : at;
            at = start;
            while (at < body.size() && !delimiter(body[at])) {
                ++at;
            }
            const std::string_view token = body.substr(start, at - start);
            if (literal) {
                (arrays > 0 ? names.emplace_back(token) : lastName.assign(token));
            } else if (token == "BUZ0sf" || token == "BUZ0vsf") {
                current = lastName;
                faces[current];
            } else if (token == "gsave") {
                if (saved.size() < kMaxSaved) {
                    saved.push_back(current);
                }
            } else if (token == "grestore") {
                if (!saved.empty()) {
                    current = std::move(saved.back());
                    saved.pop_back();
                }
            } else if (token == "BUZ0sh" || token == "BUZ0bsh" || token == "BUZ0gsh" || token == "BUZ0gls" ||
                       token == "show" || token == "glyphshow") {
                if (!current.empty()) {
                    epsf_face_use& use = faces[current];
                    for (const char b : strings) {
                        use.codes.set(static_cast<uint8_t>(b));
                    }
                    use.glyphNames.insert(names.begin(), names.end());
                }
                strings.clear();
                names.clear();
            }
        }
    }
    return faces;
}

class EpsFontsTest : public EpsTest {
protected:
    // Ghostscript on its own: no font of the system or of the program's folder can stand in for a missing face.
    testtools::ToolResult Ghostscript(const std::string& eps, const std::string& png) {
        return dir.Run({"gs", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dNOPLATFONTS", "-dEPSCrop", "-sDEVICE=png16m",
                        "-r288", "-sOutputFile=" + png, eps, "-c", "showpage"});
    }
    std::string Failures(const std::string& name) const {
        const fs::path failures = fs::path(QX_BIN_DIR) / "eps-fonts-failures";
        fs::create_directories(failures);
        return (failures / name).string();
    }

    testtools::ScratchFolder dir{"eps-fonts-"};
};

// A sum, a fraction, a root and alpha: ghostscript looks for no face and draws what the PDF export of the same
// equation draws. The file reopens as the equation and converts to the same PDF as the text without the faces.
TEST_F(EpsFontsTest, GhostscriptDrawsTheSavedFileAsThePdfExport) {
    const std::string qxf = testtools::QxfOfPastedLatex("\\sum_{k=1}^{n}\\frac{\\alpha}{\\sqrt{k}}");
    ASSERT_FALSE(qxf.empty());
    ASSERT_TRUE(LoadQxf(eq, qxf));
    ASSERT_TRUE(WriteLoaded());
    const std::string eps = dir.Write("sum.eps", full);

    const std::string vector = (dir.Path() / "sum-eps.png").string();
    ExpectNoFontSearch(Ghostscript(eps, vector));
    const std::string pdf = (dir.Path() / "sum.pdf").string();
    std::string failure;
    ASSERT_TRUE(pdf_save_equation(&eq, pdf, failure)) << failure;
    const std::string prefix = (dir.Path() / "sum-pdf").string();
    const testtools::ToolResult r = dir.Run({"pdftoppm", "-png", "-r", "288", "-singlefile", pdf, prefix});
    ASSERT_EQ(r.Exit, 0) << r.Output;
    const InkComparison c = CompareInk(prefix + ".png", vector, Failures("sum"), InkToleranceAtZoom(400));
    EXPECT_TRUE(c.match) << c.message;

    // Every listed face carried once, listed as supplied, and defined before the body selects it.
    const std::vector<std::string> faces = DocumentFonts(full);
    ASSERT_GE(faces.size(), 3u);
    std::string supplied = "%%DocumentSuppliedResources: font " + faces[0] + "\r";
    for (size_t i = 1; i < faces.size(); ++i) {
        supplied += "%%+ font " + faces[i] + "\r";
    }
    EXPECT_NE(full.find(supplied), std::string::npos) << full.substr(0, full.find("%%QXFDataBegin"));
    EXPECT_LT(full.find(supplied), full.find("%%EndComments"));
    for (const std::string& face : faces) {
        SCOPED_TRACE(face);
        EXPECT_EQ(Count(full, "%%BeginResource: font " + face + "\r"), 1u);
        EXPECT_LT(full.find("%%BeginResource: font " + face + "\r"), full.find("/" + face + " BUZ0s"));
        EXPECT_LT(full.find("/QXDEF save def"), full.find("%%BeginResource: font " + face + "\r"));
    }
    // The sum's face holds the one glyph shown, the sign at "/" named by its character, and is far smaller than
    // its file.
    const std::string sum = ResourceOf(full, "QXVariable2");
    ASSERT_FALSE(sum.empty());
    EXPECT_EQ(Count(sum, " put\r"), 1u);
    EXPECT_NE(sum.find("\rdup 47 /uni2211 put\r"), std::string::npos);
    EXPECT_NE(sum.find("/CharStrings 2 dict"), std::string::npos);
    EXPECT_EQ(sum.find("/FontInfo"), std::string::npos) << "the name says its text";
    EXPECT_LT(sum.size(), FileBytes(GetProgramFontsFolder() + "QXVariable2.ttf").size() / 2);

    // Opened again: the equation of the block.
    std::string opened;
    std::string error;
    ASSERT_TRUE(ReadEpsFile(eps, false, [&opened](const std::string& text) { opened = text; return true; }, error))
        << error;
    mystring written;
    ceqn_export_mgr writer;
    ASSERT_TRUE(writer.WriteDocument(&eq, written));
    EXPECT_EQ(opened, std::string(written.c_str(), written.GetLength()));

    // The converter passes over the faces: the same PDF from the text with and without them.
    const std::string bare = WithoutFonts(full);
    ASSERT_EQ(bare.find("%%BeginResource"), std::string::npos);
    ASSERT_EQ(bare.find("%%DocumentSuppliedResources"), std::string::npos);
    // The text the PDF save converts names the faces only: the text above without them.
    mystring named;
    mystring namedBody;
    ASSERT_TRUE(epsf_write_equation(&eq, named, namedBody, false));
    EXPECT_EQ(std::string(named.c_str(), named.GetLength()), bare);
    EXPECT_EQ(std::string(namedBody.c_str(), namedBody.GetLength()), body);
    std::string pdfs[2];
    for (int i = 0; i < 2; ++i) {
        const std::string path = (dir.Path() / ("converted" + std::to_string(i) + ".pdf")).string();
        cpdf_converter converter(i == 0 ? full : bare, body);
        ASSERT_TRUE(converter.ConvertEps(path)) << pdf_error_text();
        pdfs[i] = testfiles::ReadFile(path);
    }
    EXPECT_FALSE(pdfs[0].empty());
    EXPECT_EQ(pdfs[0], pdfs[1]);
    EXPECT_EQ(testfiles::ReadFile(pdf), pdfs[0]);
}

// The words of a text, one blank between them.
std::string Words(const std::string& text) {
    std::string out;
    std::istringstream in(text);
    for (std::string word; in >> word;) {
        out += (out.empty() ? "" : " ") + word;
    }
    return out;
}

// The characters of a UTF-8 text but blanks, in code order: the text whatever order a reader puts its pieces in.
std::u32string SortedCharacters(const std::string& text) {
    std::u32string out;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t c = n == 1 ? lead : lead & (0x7F >> n);
        for (size_t k = 1; k < n && i + k < text.size(); ++k) {
            c = c << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        if (c != ' ') {
            out += c;
        }
        i += n;
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The saved file through ghostscript's PDF writer (as ps2pdf, epstopdf and the EPS import of drawing programs take
// it) reads as the equation: pdftotext gives the text of the PDF export of the same equation, the characters the
// program's faces hold at carrier codes included, and the glyphs drawn are those of the PDF export.
TEST_F(EpsFontsTest, PdfOfTheSavedFileReadsAsTheEquation) {
    struct Case {
        const char* latex;
        const char* text;  // pdftotext's words, "" to compare the characters with the PDF export's only
    };
    const Case cases[] = {
        {"a\\pm b+\\Gamma(\\beta)\\alpha\\cdot x", "a \u00b1 b + \u0393 (\u03b2) \u03b1 \u00b7 x"},
        {"\\sum_{k=1}^{n}\\frac{\\alpha}{\\sqrt{k}}\\leq\\infty", ""},
        {"x\\times y\\neq\\Omega\\partial\\varphi\\in\\mathbb{R}", ""},
        // Two glyphs of one character in one face (\ngeq and \ngeqq, the second named with a suffix) and a
        // character beyond 16 bits.
        {"\\Bbbk+x\\ngeq y\\ngeqq z+a\\notin B\\not\\in C",
         "\U0001d55c+x \u2271 y \u2271 z+a \u2209 B \u2209 C"},
        // Signs of a character and the combining stroke, and letters beyond 16 bits.
        {"\\ngeqslant a\\nleqslant\\mathbb{k}\\mathfrak{g}\\mathcal{A}",
         "\u2a7e\u0338 a \u2a7d\u0338 \U0001d55c\U0001d524\U0001d49c"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.latex);
        const std::string qxf = testtools::QxfOfPastedLatex(k.latex);
        ASSERT_FALSE(qxf.empty());
        ASSERT_TRUE(LoadQxf(eq, qxf));
        ASSERT_TRUE(WriteLoaded());
        const std::string eps = dir.Write("formula.eps", full);
        const std::string converted = (dir.Path() / "formula-eps.pdf").string();
        const testtools::ToolResult r = dir.Run({"ps2pdf", "-dEPSCrop", eps, converted});
        ASSERT_EQ(r.Exit, 0) << r.Output;
        const std::string pdf = (dir.Path() / "formula.pdf").string();
        std::string failure;
        ASSERT_TRUE(pdf_save_equation(&eq, pdf, failure)) << failure;

        std::string texts[2];
        for (int i = 0; i < 2; ++i) {
            const std::string out = (dir.Path() / ("text" + std::to_string(i) + ".txt")).string();
            const testtools::ToolResult t = dir.Run({"pdftotext", "-enc", "UTF-8", i == 0 ? converted : pdf, out});
            ASSERT_EQ(t.Exit, 0) << t.Output;
            texts[i] = Words(testfiles::ReadFile(out));
        }
        // pdftotext orders the pieces of a two-dimensional formula as their places in the page stream fall.
        EXPECT_FALSE(texts[1].empty());
        EXPECT_TRUE(SortedCharacters(texts[0]) == SortedCharacters(texts[1])) << texts[0] << "\n" << texts[1];
        if (k.text[0] != '\0') {
            EXPECT_EQ(texts[0], k.text);
        }

        // Drawn as the PDF export draws it.
        const std::string a = (dir.Path() / "eps-page").string();
        const std::string b = (dir.Path() / "pdf-page").string();
        for (const auto& [from, to] : {std::pair{converted, a}, std::pair{pdf, b}}) {
            const testtools::ToolResult p = dir.Run({"pdftoppm", "-png", "-r", "288", "-singlefile", from, to});
            ASSERT_EQ(p.Exit, 0) << p.Output;
        }
        const InkComparison c = CompareInk(b + ".png", a + ".png", Failures("text"), InkToleranceAtZoom(400));
        EXPECT_TRUE(c.match) << c.message;
    }
}

// The characters of sorted `a` that sorted `b` lacks, each as often as it lacks them.
std::u32string Missing(const std::u32string& a, const std::u32string& b) {
    std::u32string out;
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
    return out;
}

// "U+XXXX" of each character, separated by blanks.
std::string CodesOf(const std::u32string& text) {
    std::string out;
    char code[16];
    for (const char32_t c : text) {
        std::snprintf(code, sizeof code, "%sU+%04X", out.empty() ? "" : " ", static_cast<unsigned>(c));
        out += code;
    }
    return out;
}

// The words pdftotext reads in a PDF file.
std::string PdfWords(const testtools::ScratchFolder& dir, const std::string& pdf) {
    const std::string out = pdf + ".txt";
    const testtools::ToolResult t = dir.Run({"pdftotext", "-enc", "UTF-8", pdf, out});
    EXPECT_EQ(t.Exit, 0) << t.Output;
    return Words(testfiles::ReadFile(out));
}

// Every symbol of the table in one row, saved and made into a PDF by ghostscript, reads word for word as the PDF
// export: no glyph falls back to its carrier character.
TEST_F(EpsFontsTest, PdfOfTheSymbolTableReadsAsThePdfExport) {
    std::string content = "\\B{";
    for (uint32_t id = 0; id < ceqn_table::kSymbolCount; ++id) {
        content += "\\S(" + std::to_string(id) + ")";
    }
    ASSERT_TRUE(Write(content + "}"));
    const std::string eps = dir.Write("symbols.eps", full);
    const std::string converted = (dir.Path() / "symbols-eps.pdf").string();
    const testtools::ToolResult r = dir.Run({"ps2pdf", "-dEPSCrop", eps, converted});
    ASSERT_EQ(r.Exit, 0) << r.Output;
    const std::string pdf = (dir.Path() / "symbols.pdf").string();
    std::string failure;
    ASSERT_TRUE(pdf_save_equation(&eq, pdf, failure)) << failure;
    const std::string exported = PdfWords(dir, pdf);
    EXPECT_GE(SortedCharacters(exported).size(), ceqn_table::kSymbolCount);
    EXPECT_EQ(PdfWords(dir, converted), exported);
}

// Every code of the program's faces that stands for a character, shown from its carried face and made into a PDF
// by ghostscript, reads as the same code in a PDF of the converter: the faces' alternates of one character (the
// sized delimiters, look-alike relations, the glyphs that stand for no character), characters beyond 16 bits and
// signs of a character and a combining mark included.
TEST_F(EpsFontsTest, EveryCodeOfTheProgramFacesReadsThroughGhostscriptAsInThePdfExport) {
    // A face of each glyph group.
    const char* const faces[] = {"QXTimes",  "QXCenturyNew", "QXTextBook", "QXGreek",    "QXCenturyOldGreek",
                                 "QXArrow",  "QXBinary",     "QXNegate",   "QXRelation", "QXEtc",
                                 "QXExtra",  "QXVariable",   "QXVariableF", "QXaFermat", "QXaPascal",
                                 "QXaFraktur"};
    const std::string folder = GetProgramFontsFolder();
    constexpr uint32_t kPerRow = 16;
    constexpr double kStep = 30.0;
    std::string fonts;
    std::string resources;
    std::string shows;
    double y = kStep;
    size_t shown = 0;
    for (const char* face : faces) {
        SCOPED_TRACE(face);
        epsf_face_use use;
        shows += "12.000 /" + std::string(face) + " BUZ0sf\r";
        uint32_t k = 0;
        for (uint32_t code = 0x21; code < 256; ++code) {
            if (ProgramFontCharacter(face, static_cast<uint8_t>(code)) == 0) {
                continue;
            }
            use.codes.set(code);
            char line[64];
            std::snprintf(line, sizeof line, "(\\%03o) %.3f %.3f BUZ0sh\r", code, kStep * (1 + k % kPerRow), y);
            shows += line;
            if (++k % kPerRow == 0) {
                y += kStep;
            }
        }
        ASSERT_GT(k, 0u);
        shown += k;
        y += k % kPerRow == 0 ? 0 : kStep;
        ASSERT_TRUE(epsf_type42_resource_of_file(face, folder + face + ".ttf", use, resources));
        fonts += (fonts.empty() ? "%%DocumentFonts: " : "%%+ ") + std::string(face) + "\r";
    }
    const double width = kStep * (kPerRow + 1);
    const double height = y + kStep;

    // The converter's PDF of the body.
    char dimensions[96];
    std::snprintf(dimensions, sizeof dimensions, "%%%%Dimensions: H=%.4fin, W=%.4fin\r", height / 72, width / 72);
    const std::string pdf = (dir.Path() / "codes.pdf").string();
    cpdf_converter converter("%!PS-Adobe-3.0 EPSF-3.0\r" + fonts + dimensions +
                                 "%%QXFDataBegin\r%%QXFDataEnd\r%%EndComments\r",
                             shows);
    ASSERT_TRUE(converter.ConvertEps(pdf)) << pdf_error_text();

    // The same body under the carried faces, through ghostscript.
    char box[96];
    std::snprintf(box, sizeof box, "%%%%BoundingBox: 0 0 %d %d\r", static_cast<int>(width), static_cast<int>(height));
    std::string eps = "%!PS-Adobe-3.0 EPSF-3.0\r" + std::string(box) + "%%EndComments\r" + resources +
                      epsf_prolog_text_of(kPrologFonts) + epsf_prolog_text_of(kPrologShow);
    eps += "0 " + std::to_string(static_cast<int>(height)) + " translate 1 -1 scale\r" + shows + "showpage\r";
    const std::string converted = (dir.Path() / "codes-eps.pdf").string();
    const testtools::ToolResult r = dir.Run({"ps2pdf", "-dEPSCrop", dir.Write("codes.eps", eps), converted});
    ASSERT_EQ(r.Exit, 0) << r.Output;

    // pdftotext orders glyphs of different heights as their places in the page stream fall.
    const std::u32string exported = SortedCharacters(PdfWords(dir, pdf));
    const std::u32string read = SortedCharacters(PdfWords(dir, converted));
    EXPECT_GE(exported.size(), shown);
    EXPECT_EQ(CodesOf(Missing(read, exported)), "") << "read by ghostscript's PDF, not the export's";
    EXPECT_EQ(CodesOf(Missing(exported, read)), "") << "read by the export's PDF, not ghostscript's";
}

// The text with its line ends shown as line feeds.
std::string Printable(std::string text) {
    std::replace(text.begin(), text.end(), '\r', '\n');
    return text;
}

// Each glyph of a carried face has a name of its own; a name that does not say the glyph's text by itself (the
// second glyph of one character, a character beyond 16 bits, a character and its combining stroke) finds it in the
// font's GlyphNames2Unicode dictionary, and a face whose names all say their text has none.
TEST_F(EpsFontsTest, NamesThatDoNotSayTheirTextAreDecodedInTheFont) {
    const std::string folder = GetProgramFontsFolder();
    struct Case {
        const char* face;
        std::vector<uint8_t> codes;         // ascending
        std::vector<std::string> encoding;  // the names of the codes
        const char* decodings;              // the dictionary's entries, "" for none
    };
    const Case cases[] = {
        // \ngeq, \ngeqq (drawn as another glyph of the same character), \ngeqslant, \notin and a variant of it.
        {"QXNegate",
         {0x32, 0x33, 0x34, 0x3C, 0x5F},
         {"uni2271", "uni2271.alt1", "uni2A7E0338", "uni2209", "uni2209.alt1"},
         "/GlyphNames2Unicode 3 dict dup begin\r/uni2209.alt1 <2209> def\r/uni2271.alt1 <2271> def\r"
         "/uni2A7E0338 <2A7E0338> def\rend def\r"},
        // The variant alone keeps the plain name.
        {"QXNegate", {0x33}, {"uni2271"}, ""},
        // \Bbbk, beyond 16 bits.
        {"QXEtc", {0x21}, {"u1D55C"}, "/GlyphNames2Unicode 1 dict dup begin\r/u1D55C <D835DD5C> def\rend def\r"},
        // Greek capitals at the Latin letters' codes, the text faces' minus sign at the hyphen's code and a letter
        // of the standard encoding.
        {"QXGreek", {0x41, 0x47}, {"uni0391", "uni0397"}, ""},
        {"QXTimes", {0x2D, 0x61}, {"uni2212", "a"}, ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.face + std::string(" ") + k.encoding.back());
        epsf_face_use use;
        for (const uint8_t code : k.codes) {
            use.codes.set(code);
        }
        std::string resource;
        ASSERT_TRUE(epsf_type42_resource_of_file(k.face, folder + k.face + ".ttf", use, resource));
        std::string encoding;
        for (size_t i = 0; i < k.codes.size(); ++i) {
            encoding += "dup " + std::to_string(k.codes[i]) + " /" + k.encoding[i] + " put\r";
        }
        EXPECT_NE(resource.find("for\r" + encoding + "readonly def\r"), std::string::npos)
            << Printable(resource.substr(0, 900));
        // Every name of the encoding a glyph of its own.
        const std::set<std::string> names(k.encoding.begin(), k.encoding.end());
        EXPECT_EQ(names.size(), k.encoding.size());
        EXPECT_NE(resource.find("/CharStrings " + std::to_string(names.size() + 1) + " dict"), std::string::npos);
        if (k.decodings[0] == '\0') {
            EXPECT_EQ(resource.find("/FontInfo"), std::string::npos);
        } else {
            EXPECT_NE(resource.find("\r/FontInfo 1 dict dup begin\r" + std::string(k.decodings) +
                                    "end def\r/Encoding "),
                      std::string::npos)
                << Printable(resource.substr(0, 900));
        }
    }
}

// A character set in a face of its own (style bits 0).
ceq* InFace(ceq* node, const char* face) {
    node->flags |= ceq::kFlagOwnFace | ceq::kFlagOwnStyleBits;
    node->own.face = face;
    node->own.styleBits = 0;
    return node;
}

// An omega set in a face of the system whose own glyph names spell it otherwise (Liberation Serif and Sans, which
// stand in for Times New Roman and Arial, call it "Omegagreek"): the body shows it by the name "Omega", the face
// carries that name through its character map, and ghostscript, with no font to fall back on, draws the omega as
// the window draws it.
TEST_F(EpsFontsTest, GlyphTheFaceNamesOtherwiseIsCarried) {
    ASSERT_TRUE(RenderLayoutAvailable());
    struct Case {
        const char* carried;
        ceq* (*build)();
    };
    const Case cases[] = {
        {"LiberationSerif", [] { return Row({InFace(Letter(0x3A9), "Times New Roman")}); }},
        {"LiberationSans", [] { return Row({InFace(Letter(0x3A9), "Arial")}); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.carried);
        ASSERT_TRUE(LoadCase(nullptr, k.build, nullptr));
        ASSERT_TRUE(WriteLoaded());
        ASSERT_NE(body.find("/" + std::string(k.carried) + " BUZ0sf\r"), std::string::npos) << Printable(body);
        ASSERT_NE(body.find("\r[/Omega] "), std::string::npos) << Printable(body);
        const std::string resource = ResourceOf(full, k.carried);
        ASSERT_FALSE(resource.empty()) << Printable(WithoutFontResources(full));
        EXPECT_NE(resource.find("\r/Omega 1 def\r"), std::string::npos) << Printable(resource.substr(0, 800));
        EXPECT_NE(resource.find("/CharStrings 2 dict"), std::string::npos);
        // Readers of the glyph list take "Omega" for the ohm sign: the font says which character it shows.
        EXPECT_NE(resource.find("\r/GlyphNames2Unicode 1 dict dup begin\r/Omega <03A9> def\rend def\r"),
                  std::string::npos);

        const std::string name = std::string(k.carried) + "-omega";
        const std::string eps = dir.Write(name + ".eps", full);
        const std::string vector = (dir.Path() / (name + "-eps.png")).string();
        ExpectNoFontSearch(Ghostscript(eps, vector));
        mystring qxf;
        ceqn_export_mgr writer;
        ASSERT_TRUE(writer.WriteDocument(&eq, qxf));
        const std::string screen = (dir.Path() / (name + "-screen.png")).string();
        std::string error;
        ASSERT_TRUE(RenderQxfToPng(std::string(qxf.c_str(), qxf.GetLength()), 400, screen, &error)) << error;
        InkBox box;
        ASSERT_TRUE(FindInkBox(screen, box));
        const InkComparison c = CompareInk(screen, vector, Failures(name), InkToleranceAtZoom(400));
        EXPECT_TRUE(c.match) << c.message;
    }
}

// The characters in a face of their own, one row.
ceq* RowInFace(const std::set<uint32_t>& characters, const char* face) {
    ceq* first = nullptr;
    for (const uint32_t c : characters) {
        ceq* letter = InFace(Letter(c), face);
        if (first == nullptr) {
            first = letter;
        } else {
            ceq::AppendSiblings(first, letter);
        }
    }
    ceq* row = celem_box::Create(0, 0);
    ceq::SetChildren(row, first);
    return row;
}

// Every character the body writes by a glyph name of its tables (the Mac OS Roman characters and the keys of the
// Unicode name table), set in a face of the system that the text carries, reads in the PDF ghostscript makes of it
// as in the PDF export. A character whose name would read as another one ("Eth" for U+0110) is drawn from its
// outline beside its code points instead and is left out.
TEST_F(EpsFontsTest, GlyphNamesOfTheBodyReadThroughGhostscriptAsInThePdfExport) {
    std::set<uint32_t> characters;
    for (uint32_t byte = 0x80; byte < 0x100; ++byte) {
        characters.insert(MacRomanToUnicode(static_cast<uint8_t>(byte)));
    }
    const epsf_glyph_name_t* rows = epsf_unicode_glyph_names();
    for (uint32_t i = 0; i < kEpsfUnicodeGlyphNameRows; ++i) {
        if (rows[i].code > 0x7F) {
            characters.insert(rows[i].code);
        }
    }
    ASSERT_TRUE(WriteTree(RowInFace(characters, "Times New Roman")));
    const std::regex outlined("\r<([0-9A-F]{4})> ");
    for (std::sregex_iterator it(body.begin(), body.end(), outlined), end; it != end; ++it) {
        characters.erase(static_cast<uint32_t>(std::stoul((*it)[1], nullptr, 16)));
    }
    ASSERT_GT(characters.size(), 140u);

    ASSERT_TRUE(WriteTree(RowInFace(characters, "Times New Roman")));
    ASSERT_EQ(body.find(" BUZ0osh\r"), std::string::npos) << "every character by its name";
    ASSERT_NE(body.find("/LiberationSerif BUZ0sf\r"), std::string::npos);
    ASSERT_FALSE(ResourceOf(full, "LiberationSerif").empty());
    const std::string eps = dir.Write("names.eps", full);
    const std::string converted = (dir.Path() / "names-eps.pdf").string();
    const testtools::ToolResult r = dir.Run({"ps2pdf", "-dEPSCrop", eps, converted});
    ASSERT_EQ(r.Exit, 0) << r.Output;
    const std::string pdf = (dir.Path() / "names.pdf").string();
    std::string failure;
    ASSERT_TRUE(pdf_save_equation(&eq, pdf, failure)) << failure;
    const std::u32string exported = SortedCharacters(PdfWords(dir, pdf));
    const std::u32string read = SortedCharacters(PdfWords(dir, converted));
    EXPECT_GE(exported.size(), characters.size() - 10);  // less the blanks
    EXPECT_EQ(CodesOf(Missing(read, exported)), "") << "read by ghostscript's PDF, not the export's";
    EXPECT_EQ(CodesOf(Missing(exported, read)), "") << "read by the export's PDF, not ghostscript's";
}

// A face the body selects but shows nothing in (a character drawn from its outline) is listed as a document font
// and not carried; the faces that show something are carried as before.
TEST_F(EpsFontsTest, FaceThatShowsNothingIsNotCarried) {
    ASSERT_TRUE(WriteTree(Row({Letter('x'), InFace(Letter(0x101), "Times New Roman")})));
    ASSERT_NE(body.find("/LiberationSerif BUZ0sf\r"), std::string::npos) << body;
    ASSERT_NE(body.find("<0101> "), std::string::npos) << body;
    const std::vector<std::string> listed = DocumentFonts(full);
    ASSERT_EQ(listed.size(), 2u);
    ASSERT_EQ(listed[1], "LiberationSerif");
    EXPECT_EQ(ResourceOf(full, "LiberationSerif"), "");
    EXPECT_EQ(full.find("font LiberationSerif\r"), std::string::npos);
    EXPECT_FALSE(ResourceOf(full, listed[0]).empty());
    EXPECT_NE(full.find("%%DocumentSuppliedResources: font " + listed[0] + "\r%%Baseline"), std::string::npos);

    // Nothing shown in any face: nothing carried and no supplied resources listed.
    ASSERT_TRUE(WriteTree(Row({InFace(Letter(0x101), "Times New Roman")})));
    EXPECT_EQ(DocumentFonts(full), std::vector<std::string>{"LiberationSerif"});
    EXPECT_EQ(full.find("%%BeginResource"), std::string::npos);
    EXPECT_EQ(full.find("%%DocumentSuppliedResources"), std::string::npos);
}

// The faces carried are those the body shows something in, read back from the body's text, each cut down to what
// the text shows in it: random equations of every template family (characters, symbols, accents, large operators,
// fences and the stretchy shapes drawn from glyphs), pasted formulas and characters of the system's faces, each
// glyph in a string by itself and in runs.
TEST_F(EpsFontsTest, CarriedFacesAreTheFacesTheBodyShows) {
    const std::string folder = GetProgramFontsFolder();
    const auto check = [&](const std::string& what) {
        SCOPED_TRACE(what);
        const epsf_face_uses read = FaceUseOfBody(body);
        std::string supplied;
        for (const std::string& face : DocumentFonts(full)) {
            SCOPED_TRACE(face);
            const auto use = read.find(face);
            const std::string path = pdf_font_file_of(face, folder);
            std::string want;
            if (use != read.end() && !use->second.Empty() && !path.empty()) {
                ASSERT_TRUE(epsf_type42_resource(face, FileBytes(path), use->second, want));
                supplied += (supplied.empty() ? "%%DocumentSuppliedResources: font " : "%%+ font ") + face + "\r";
            }
            EXPECT_EQ(ResourceOf(full, face), want.empty() ? want : want.substr(0, want.size() - 14));
        }
        const size_t from = full.find("%%DocumentSuppliedResources: ");
        const size_t to = full.find("%%Baseline: ");
        ASSERT_NE(to, std::string::npos);
        EXPECT_EQ(from == std::string::npos ? std::string() : full.substr(from, to - from), supplied);
    };
    for (uint32_t seed = 1; seed <= 4; ++seed) {
        qxtest::Generator gen(seed, qxtest::Generator::kIntegralOperatorArrowTemplates |
                                        qxtest::Generator::kFenceRootDivisionBarMatrixTemplates);
        gen.UseTemplates(seed * 5, 6);
        ASSERT_TRUE(WriteTree(gen.Equation(300 * seed)));
        check("random equation " + std::to_string(seed));
    }
    for (const char* latex : {"\\sum_{k=1}^{n}\\frac{\\alpha}{\\sqrt{k}}",
                              "\\left(\\int_0^\\infty e^{-x^2}\\,dx\\right)^2=\\frac{\\pi}{4}",
                              "\\overbrace{a+b}^{n}\\underbrace{c-d}_{m}\\widehat{xy}\\overrightarrow{AB}",
                              "\\text{caf\u00e9 \u2013 na\u00efve}\\;\\Omega\\star\\ast\\ngeqq\\varsubsetneqq",
                              "\\begin{pmatrix}1&0\\\\0&1\\end{pmatrix}\\lfloor x\\rfloor\\langle y\\rangle"}) {
        const std::string qxf = testtools::QxfOfPastedLatex(latex);
        ASSERT_FALSE(qxf.empty()) << latex;
        ASSERT_TRUE(LoadQxf(eq, qxf));
        ASSERT_TRUE(WriteLoaded());
        check(latex);
    }
    for (const int byChar : {1, 0}) {
        ScopedOption runs("EPSByChar", byChar);
        ASSERT_TRUE(WriteTree(Row({InFace(Letter(0x3A9), "Times New Roman"), InFace(Letter(0xE9), "Times New Roman"),
                                   InFace(Letter('x'), "Times New Roman"), InFace(Letter(0x101), "Arial"),
                                   InFace(Letter(0x96), "Arial"), Letter(0xD0), Letter('('), Letter(0x2212)})));
        check("system faces, by character " + std::to_string(byChar));
    }
}

// A face's file is read and parsed once while it stays as it is, and read again when it changes: the resource
// then holds the new file's glyphs.
TEST_F(EpsFontsTest, ChangedFaceFileIsReadAgain) {
    const fs::path path = dir.Path() / "face.ttf";
    const std::vector<uint8_t> small = LargeGlyphFont(2);
    const std::vector<uint8_t> large = LargeGlyphFont(3);
    const auto store = [&](const std::vector<uint8_t>& bytes, int64_t secondsAgo) {
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::seconds(secondsAgo));
    };
    epsf_face_use use;
    use.codes.set('C');
    const auto resource = [&] {
        std::string out;
        EXPECT_TRUE(epsf_type42_resource_of_file("Zigzag", path.string(), use, out));
        return out;
    };
    const auto direct = [&](const std::vector<uint8_t>& bytes) {
        std::string out;
        EXPECT_TRUE(epsf_type42_resource("Zigzag", bytes, use, out));
        return out;
    };

    store(small, 100);
    const uint64_t reads = epsf_font_file_reads();
    EXPECT_EQ(resource(), direct(small));  // 'C' is beyond its two glyphs: .notdef only
    EXPECT_EQ(resource(), direct(small));
    EXPECT_EQ(epsf_font_file_reads(), reads + 1);

    // Another size.
    store(large, 100);
    EXPECT_EQ(resource(), direct(large));
    EXPECT_NE(direct(large), direct(small));
    EXPECT_EQ(epsf_font_file_reads(), reads + 2);

    // The same size, written again later.
    std::vector<uint8_t> other = large;
    const std::string zigzag = direct(large);
    other[other.size() - 7] ^= 0x01;  // a y of the last glyph
    store(other, 10);
    EXPECT_EQ(resource(), direct(other));
    EXPECT_NE(direct(other), zigzag);
    EXPECT_EQ(epsf_font_file_reads(), reads + 3);
    EXPECT_EQ(resource(), direct(other));
    EXPECT_EQ(epsf_font_file_reads(), reads + 3);

    // Replaced: another file renamed over it.
    const fs::path next = dir.Path() / "next.ttf";
    std::ofstream(next, std::ios::binary).write(reinterpret_cast<const char*>(small.data()),
                                                static_cast<std::streamsize>(small.size()));
    fs::last_write_time(next, fs::file_time_type::clock::now() - std::chrono::seconds(50));
    fs::rename(next, path);
    EXPECT_EQ(resource(), direct(small));
    EXPECT_EQ(epsf_font_file_reads(), reads + 4);
    // And changed again in place after that.
    store(large, 5);
    EXPECT_EQ(resource(), direct(large));
    EXPECT_EQ(epsf_font_file_reads(), reads + 5);

    // Gone: nothing appended.
    fs::remove(path);
    std::string out = "kept";
    EXPECT_FALSE(epsf_type42_resource_of_file("Zigzag", path.string(), use, out));
    EXPECT_EQ(out, "kept");
}

// A face's path that is a link: pointed at another face between two documents, the second carries the new face,
// though both files have one size and one time (only the file the link leads to tells them apart); pointed back,
// the first face again. Each document looks at the file once, and an unchanged link reads nothing.
TEST_F(EpsFontsTest, LinkedFacePointedElsewhereIsReadAgain) {
    const std::vector<uint8_t> first = LargeGlyphFont(3);
    std::vector<uint8_t> second = first;
    second[second.size() - 7] ^= 0x01;  // a y of the last glyph: the same size
    const auto written = fs::file_time_type::clock::now() - std::chrono::seconds(100);
    const auto store = [&](const char* name, const std::vector<uint8_t>& bytes) {
        const fs::path at = dir.Path() / name;
        std::ofstream(at, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                  static_cast<std::streamsize>(bytes.size()));
        fs::last_write_time(at, written);
        return at;
    };
    const fs::path a = store("first.ttf", first);
    const fs::path b = store("second.ttf", second);
    const fs::path link = dir.Path() / "face.ttf";
    const auto pointAt = [&](const fs::path& target) {
        fs::remove(link);
        fs::create_symlink(target, link);
    };
    epsf_face_use use;
    use.codes.set('C');
    const auto document = [&] {
        std::string out;
        EXPECT_TRUE(epsf_type42_resource_of_file("Zigzag", link.string(), use, out));
        return out;
    };
    const auto direct = [&](const std::vector<uint8_t>& bytes) {
        std::string out;
        EXPECT_TRUE(epsf_type42_resource("Zigzag", bytes, use, out));
        return out;
    };
    ASSERT_NE(direct(first), direct(second));

    pointAt(a);
    const uint64_t reads = epsf_font_file_reads();
    EXPECT_EQ(document(), direct(first));
    EXPECT_EQ(document(), direct(first));
    EXPECT_EQ(epsf_font_file_reads(), reads + 1);

    pointAt(b);
    EXPECT_EQ(document(), direct(second));
    EXPECT_EQ(epsf_font_file_reads(), reads + 2);
    EXPECT_EQ(document(), direct(second));
    EXPECT_EQ(epsf_font_file_reads(), reads + 2);

    // A link to the link, pointed back at the first face.
    const fs::path inner = dir.Path() / "inner.ttf";
    fs::create_symlink(a, inner);
    pointAt(inner);
    EXPECT_EQ(document(), direct(first));
    EXPECT_EQ(epsf_font_file_reads(), reads + 3);

    // A link that leads nowhere: nothing appended.
    pointAt(dir.Path() / "missing.ttf");
    std::string out = "kept";
    EXPECT_FALSE(epsf_type42_resource_of_file("Zigzag", link.string(), use, out));
    EXPECT_EQ(out, "kept");
}

// A glyph built from others (U with dieresis, in a face of the system) keeps its parts: the cut-down face draws it
// as ghostscript draws it from the whole font file.
TEST_F(EpsFontsTest, ComposedGlyphKeepsItsParts) {
    const std::string path = "/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf";
    const std::vector<uint8_t> file = FileBytes(path);
    ASSERT_FALSE(file.empty()) << path;
    epsf_face_use use;
    use.glyphNames = {"Udieresis"};
    std::string resource;
    ASSERT_TRUE(epsf_type42_resource("LiberationSerif", file, use, resource));
    const std::string show = "/LiberationSerif findfont 60 scalefont setfont 10 20 moveto /Udieresis glyphshow\r";
    const std::string header = "%!PS-Adobe-3.0 EPSF-3.0\r%%BoundingBox: 0 0 80 80\r";
    const std::string cut = dir.Write("cut.eps", header + resource + show);
    const std::string whole = dir.Write("whole.eps", header + show);
    const std::string cutPng = (dir.Path() / "cut.png").string();
    const std::string wholePng = (dir.Path() / "whole.png").string();
    ExpectNoFontSearch(Ghostscript(cut, cutPng));
    const testtools::ToolResult r =
        dir.Run({"gs", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dEPSCrop", "-sDEVICE=png16m", "-r288",
                 "-sFONTPATH=" + fs::path(path).parent_path().string(), "-sOutputFile=" + wholePng, whole, "-c",
                 "showpage"});
    ASSERT_EQ(r.Exit, 0) << r.Output;
    const InkComparison c = CompareInk(wholePng, cutPng, Failures("udieresis"));
    EXPECT_TRUE(c.match) << c.message;
}

// Glyph data beyond one string is split between glyphs: every string of the font is shorter than 65535 bytes, even,
// and ends where a table or a glyph ends; ghostscript draws every glyph.
TEST_F(EpsFontsTest, LongGlyphDataSplitsBetweenGlyphs) {
    constexpr uint32_t kGlyphs = 24;
    const std::vector<uint8_t> file = LargeGlyphFont(kGlyphs);
    epsf_face_use use;
    std::string shown;
    for (uint32_t i = 0; i < kGlyphs; ++i) {
        use.codes.set('A' + i);
        shown += static_cast<char>('A' + i);
    }
    std::string resource;
    ASSERT_TRUE(epsf_type42_resource("Zigzag", file, use, resource));

    // The strings of the array, and the font they make.
    std::vector<std::vector<uint8_t>> strings;
    const size_t array = resource.find("/sfnts [");
    ASSERT_NE(array, std::string::npos);
    for (size_t at = resource.find('<', array); at != std::string::npos; at = resource.find('<', at)) {
        const size_t end = resource.find('>', at);
        std::vector<uint8_t> bytes;
        std::string digits;
        for (size_t i = at + 1; i < end; ++i) {
            if (resource[i] != '\r') {
                digits += resource[i];
            }
        }
        for (size_t i = 0; i + 1 < digits.size(); i += 2) {
            bytes.push_back(static_cast<uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
        }
        strings.push_back(bytes);
        at = end;
    }
    ASSERT_GE(strings.size(), 2u);
    std::vector<uint8_t> font;
    std::vector<size_t> ends;
    for (const std::vector<uint8_t>& s : strings) {
        EXPECT_LT(s.size(), 65535u);
        EXPECT_EQ(s.size() % 2, 0u);
        font.insert(font.end(), s.begin(), s.end());
        ends.push_back(font.size());
    }
    // Where a string may end: after the directory, a table or a glyph.
    const auto u32 = [&font](size_t at) {
        return uint32_t{font[at]} << 24 | uint32_t{font[at + 1]} << 16 | uint32_t{font[at + 2]} << 8 | font[at + 3];
    };
    const size_t tables = static_cast<size_t>(font[4] << 8 | font[5]);
    std::set<size_t> cuts = {12 + 16 * tables};
    size_t glyf = 0;
    size_t loca = 0;
    for (size_t i = 0; i < tables; ++i) {
        const size_t record = 12 + 16 * i;
        const std::string tag(font.begin() + static_cast<std::ptrdiff_t>(record),
                              font.begin() + static_cast<std::ptrdiff_t>(record + 4));
        cuts.insert(u32(record + 8) + ((u32(record + 12) + 3) & ~3u));
        if (tag == "glyf") {
            glyf = u32(record + 8);
        } else if (tag == "loca") {
            loca = u32(record + 8);
        }
    }
    ASSERT_NE(glyf, 0u);
    ASSERT_NE(loca, 0u);
    for (uint32_t g = 0; g <= kGlyphs + 1; ++g) {
        cuts.insert(glyf + u32(loca + 4 * g));
    }
    for (const size_t end : ends) {
        EXPECT_TRUE(cuts.contains(end)) << end;
    }

    const std::string eps = dir.Write("zigzag.eps", "%!PS-Adobe-3.0 EPSF-3.0\r%%BoundingBox: 0 0 600 40\r" + resource +
                                                        "/Zigzag findfont 24 scalefont setfont 0 5 moveto (" + shown +
                                                        ") show\r");
    const std::string png = (dir.Path() / "zigzag.png").string();
    ExpectNoFontSearch(Ghostscript(eps, png));
    InkBox box;
    ASSERT_TRUE(FindInkBox(png, box));
    // 24 advances of 0.9 em at 24 points, at 288 dpi: the last glyph drawn too.
    EXPECT_GT(box.right - box.left, 4 * (kGlyphs - 1) * 24 * 9 / 10 - 8);
}

// The recorder takes a shown code as the string "(\\%03o)" holds it: a code above 0777 writes more than three octal
// digits, and PostScript reads the first three as a byte and the rest as characters. Shows before a selection
// count for no face; a face selected again adds to what it showed.
TEST(EpsFaceRecorder, TakesShowsAsTheBodyHoldsThem) {
    epsf_face_recorder r;
    std::string body;
    const auto show = [&](uint32_t code) {
        r.ShowCode(code);
        char text[32];
        std::snprintf(text, sizeof text, "(\\%03o) 1 2 BUZ0sh\r", code);
        body += text;
    };
    const auto select = [&](const char* face) {
        r.Select(face);
        body += std::string("12.000 /") + face + " BUZ0sf\r";
    };
    show('q');
    select("A");
    for (const uint32_t code : {0u, 7u, 'A' + 0u, 0377u, 0400u, 0777u, 01000u, 01234u, 0xFFFFu}) {
        show(code);
    }
    select("B");
    r.ShowName("alpha");
    r.ShowByte(' ');
    body += "[/alpha] 1 2 BUZ0gsh\r( ) 1 2 BUZ0sh\r";
    select("A");
    r.ShowName("summation");
    r.ShowName("summation");
    body += "[/summation/summation] 1 2 BUZ0gsh\r";
    select("C");
    const epsf_face_uses read = FaceUseOfBody(body);
    ASSERT_EQ(r.Uses().size(), 3u);
    EXPECT_TRUE(r.Uses().at("C").Empty());
    for (const auto& [face, use] : read) {
        SCOPED_TRACE(face);
        ASSERT_TRUE(r.Uses().contains(face));
        EXPECT_EQ(r.Uses().at(face).codes, use.codes);
        EXPECT_EQ(r.Uses().at(face).glyphNames, use.glyphNames);
    }
    EXPECT_FALSE(r.Uses().at("A").codes.test('q'));
    EXPECT_TRUE(r.Uses().at("A").codes.test('4'));  // the fourth digit of 01234
}

// A font file whose tables or glyphs do not lie where its directory says is not carried, and nothing is written.
TEST_F(EpsFontsTest, DamagedFontFileIsNotCarried) {
    const std::vector<uint8_t> good = FileBytes(GetProgramFontsFolder() + "QXVariable2.ttf");
    ASSERT_GT(good.size(), 1000u);
    epsf_face_use use;
    use.codes.set('/');
    std::string out;
    ASSERT_TRUE(epsf_type42_resource("QXVariable2", good, use, out));
    ASSERT_FALSE(out.empty());

    const auto u16 = [](const std::vector<uint8_t>& b, size_t at) {
        return static_cast<uint32_t>(b[at] << 8 | b[at + 1]);
    };
    const auto u32 = [&](const std::vector<uint8_t>& b, size_t at) { return u16(b, at) << 16 | u16(b, at + 2); };
    const auto put32 = [](std::vector<uint8_t>& b, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (24 - 8 * i));
        }
    };
    // The directory record of a table.
    const auto record = [&](const char* tag) {
        for (size_t i = 0; i < u16(good, 4); ++i) {
            if (std::equal(tag, tag + 4, good.begin() + static_cast<std::ptrdiff_t>(12 + 16 * i))) {
                return 12 + 16 * i;
            }
        }
        ADD_FAILURE() << "no table " << tag;
        return size_t{0};
    };
    const std::vector<uint8_t> damaged[] = {
        // The directory cut short.
        std::vector<uint8_t>(good.begin(), good.begin() + 40),
        // The glyph table reaching past the file.
        [&] {
            std::vector<uint8_t> b = good;
            put32(b, record("glyf") + 12, static_cast<uint32_t>(b.size()));
            return b;
        }(),
        // A table starting past the file.
        [&] {
            std::vector<uint8_t> b = good;
            put32(b, record("hmtx") + 8, static_cast<uint32_t>(b.size() + 16));
            return b;
        }(),
        // A glyph offset past the glyph table.
        [&] {
            std::vector<uint8_t> b = good;
            const size_t loca = u32(b, record("loca") + 8);
            const bool longOffsets = b[u32(b, record("head") + 8) + 51] != 0;
            if (longOffsets) {
                put32(b, loca + 4, 0x7FFFFFF0u);
            } else {
                b[loca + 2] = 0x7F;
            }
            return b;
        }(),
        // A glyph count of 0.
        [&] {
            std::vector<uint8_t> b = good;
            const size_t maxp = u32(b, record("maxp") + 8);
            b[maxp + 4] = b[maxp + 5] = 0;
            return b;
        }(),
        // A licence that forbids embedding.
        [&] {
            std::vector<uint8_t> b = good;
            const size_t os2 = u32(b, record("OS/2") + 8);
            b[os2 + 8] = 0;
            b[os2 + 9] = 2;
            return b;
        }(),
    };
    for (size_t i = 0; i < std::size(damaged); ++i) {
        SCOPED_TRACE(i);
        std::string text = "kept";
        EXPECT_FALSE(epsf_type42_resource("QXVariable2", damaged[i], use, text));
        EXPECT_EQ(text, "kept");
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
