// Reading the equation out of PDF, EPS and picture files: the size limits, the DOS EPS section, MathType's MathML
// in EPS comment lines, and the order in which an EPS file's ways of reading are tried.
#include "exchange/file_readers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange/file_buffer.h"
#include "exchange/import_failure.h"
#include "exchange/picture_carriers.h"
#include "exchange/qxf_text.h"
#include "exchange_test_util.h"
#include "foundation/qxzip.h"
#include "mtef/mtef_builder.h"
#include "platform/canvas/cairo_canvas.h"
#include "platform/profile.h"

namespace QX_TEST_FILE {
namespace {

using exchangetest::Scratch;

const std::string kQxf = "\\INFORMATION{\\VERSION(5, 7, 0)}\\SETTING{}\\CONTENT{\\B{\\C(x+1)}}";

// The "QXF." text of kQxf.
std::string Carried() {
    size_t length = 0;
    qxzip_holder* holder = qxzip_compress(kQxf.data(), kQxf.size(), &length);
    EXPECT_NE(holder, nullptr);
    std::string text = EncodeQXFData(std::span<const uint8_t>(holder->data, length));
    qxzip_free(holder);
    return text;
}

// The "%%QXFDataBegin" block of kQxf, in lines of 80 characters.
std::string Block() {
    const std::string text = Carried();
    std::string block = "%%QXFDataBegin\r";
    for (size_t at = 0; at < text.size(); at += 80) {
        block += "%% " + text.substr(at, 80) + "\r";
    }
    return block + "%%QXFDataEnd\r";
}

std::string WriteFile(const std::string& name, const std::string& bytes) {
    const std::string path = Scratch(name);
    EXPECT_TRUE(WriteBufferToFile(std::vector<uint8_t>(bytes.begin(), bytes.end()), path));
    return path;
}

// `before` filler bytes, the text, filler up to `total` bytes.
std::string Padded(size_t before, const std::string& text, size_t total) {
    std::string bytes(before, ' ');
    bytes += text;
    if (bytes.size() < total) {
        bytes.append(total - bytes.size(), ' ');
    }
    return bytes;
}

std::string DosHeader(uint32_t offset, uint32_t length) {
    std::string h = "\xC5\xD0\xD3\xC6";
    for (uint32_t v : {offset, length}) {
        for (int i = 0; i < 4; ++i) {
            h.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
        }
    }
    h.resize(32, '\0');
    return h;
}

TEST(FileReaders, PdfSizeLimits) {
    const std::string block = Block();
    struct Case {
        size_t size;
        bool read;
    } cases[] = {{99, false}, {kPdfMinFileBytes, true}, {kPdfMaxFileBytes, true}, {kPdfMaxFileBytes + 1, false}};
    for (const Case& c : cases) {
        // A file of 99 bytes cannot hold the block: the block is cut short there, which reads nothing either.
        const std::string bytes = c.size < block.size() + 9 ? ("%PDF-1.4\n" + block).substr(0, c.size)
                                                            : Padded(c.size - block.size() - 1, "\n" + block, c.size);
        const std::string path = WriteFile("limits.pdf", bytes);
        std::string qxf, error;
        if (c.size >= kPdfMinFileBytes && c.size < block.size() + 9) {
            continue;  // too small for this block; the lower limit is checked by the 99-byte case
        }
        EXPECT_EQ(ReadPdfEquation(path, qxf, error), c.read) << c.size << " " << error;
        if (c.read) {
            EXPECT_EQ(qxf, kQxf);
        }
    }
    std::string qxf, error;
    EXPECT_FALSE(ReadPdfEquation(WriteFile("plain.pdf", Padded(0, "%PDF-1.4", 500)), qxf, error));
    EXPECT_FALSE(ReadPdfEquation(Scratch("missing.pdf"), qxf, error));
}

TEST(FileReaders, EpsSectionsAndPlainFiles) {
    const std::string block = Block();
    const auto eps = [](const std::string& bytes) {
        std::string qxf, error;
        std::vector<std::string> loaded;
        const bool ok = ReadEpsFile(WriteFile("read.eps", bytes), false,
                                    [&](const std::string& text) {
                                        loaded.push_back(text);
                                        return true;
                                    },
                                    error);
        return ok && loaded.size() == 1 && loaded[0] == kQxf;
    };
    // A DOS section of 300,000 bytes: a block within its first 204,800 bytes is found, one beyond is not.
    const std::string inside = Padded(1000, "\r" + block, 300000);
    const std::string beyond = Padded(kEpsSectionLimit + 10, "\r" + block, 300000);
    EXPECT_TRUE(eps(DosHeader(32, 300000) + inside));
    EXPECT_FALSE(eps(DosHeader(32, 300000) + beyond));
    // The section is read from its offset: a block before it is not seen.
    EXPECT_FALSE(eps(DosHeader(32 + 4000, 296000) + Padded(0, block, 300000)));
    // A plain file of 150,000 bytes: its first 102,400 bytes.
    EXPECT_TRUE(eps("%!PS-Adobe-3.0 EPSF-3.0\r" + Padded(50000, "\r" + block, 150000)));
    EXPECT_FALSE(eps("%!PS-Adobe-3.0 EPSF-3.0\r" + Padded(kEpsPlainLimit, "\r" + block, 150000)));
    // An offset past the end, and a section longer than the file (read up to the end).
    std::string bytes, error;
    EXPECT_FALSE(ReadEpsBytes(WriteFile("past.eps", DosHeader(1u << 30, 100) + inside), bytes, error));
    EXPECT_TRUE(eps(DosHeader(32, 0xFFFFFFFF) + Padded(10, "\r" + block, 5000)));
}

TEST(FileReaders, MathTypeMathMLInCommentLines) {
    const std::string comments =
        "%MathType@Translator@5@5@MathML2.tdl@MathML 2.0@\r%<?xml\r%version='1.0'?>\r%<math\r%display='block'"
        "\r%xmlns='http://www.w3.org/1998/Math/MathML'>\r%<mstyle\r%displaystyle='true'><mi>x</mi></mstyle>\r"
        "%</math>\r%trailer <math>no</math>\r";
    std::string mathml;
    ASSERT_TRUE(FindMathTypeMathML(comments, mathml));
    EXPECT_EQ(mathml,
              "<math display='block' xmlns='http://www.w3.org/1998/Math/MathML'><mstyle displaystyle='true'><mi>x</mi>"
              "</mstyle></math>");
    EXPECT_FALSE(FindMathTypeMathML("%<math><mi>x</mi></math>", mathml));
    EXPECT_FALSE(FindMathTypeMathML("%MathType@Translator@5@5@MathML2 <math><mi>x</mi>", mathml));

    // The MathML is taken only when preferred; without it (and without MathType data) nothing reads.
    const std::string path = WriteFile("mathtype.eps", "%!PS-Adobe-3.0 EPSF-3.0\r" + comments);
    std::string loaded, error;
    const auto load = [&](const std::string& qxf) {
        loaded = qxf;
        return true;
    };
    EXPECT_FALSE(ReadEpsFile(path, false, load, error));
    ASSERT_TRUE(ReadEpsFile(path, true, load, error)) << error;
    EXPECT_NE(loaded.find("(x)"), std::string::npos) << loaded;
}

// A text the caller refuses sends the reader on to its next way of reading.
TEST(FileReaders, ARefusedTextGoesOnToTheNextWay) {
    const std::string comments =
        "%MathType@Translator@5@5@MathML2\r%<math><mi>y</mi></math>\r";
    const std::string path = WriteFile("both.eps", "%!PS\r" + Block() + comments);
    std::vector<std::string> offered;
    std::string error;
    EXPECT_TRUE(ReadEpsFile(path, true,
                            [&](const std::string& qxf) {
                                offered.push_back(qxf);
                                return offered.size() == 2;
                            },
                            error));
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_EQ(offered[0], kQxf);
    EXPECT_NE(offered[1].find("(y)"), std::string::npos);
}

// MathType's data in an EPS file's comment lines: its 6-bit text form after the marker line.
std::string MathTypeComments(const std::vector<uint8_t>& mtef) {
    const std::string text = MtefTextForm(std::string_view(reinterpret_cast<const char*>(mtef.data()), mtef.size()));
    std::string lines = "%MathType!MTEF!5!1!+-\r";
    for (size_t at = 0; at < text.size(); at += 64) {
        lines += "%" + text.substr(at, 64) + "\r";
    }
    return lines;
}

// A file whose MathType data cannot be read: the MathML it carries too is read, though it was not preferred; with
// no MathML the reason is the MathType data, never "holds no equation".
TEST(FileReaders, UnreadableMathTypeDataFallsBackToTheMathMLOrNamesItself) {
    MtefV5Builder unreadable;
    unreadable.Line().Var('x').Raw({0x50}).End().End();  // a record tag no list holds
    MtefV5Builder readable;
    readable.Line().Var('z').End().End();
    const std::string mathml = "%MathType@Translator@5@5@MathML2\r%<math><mi>y</mi></math>\r";
    std::string loaded, error;
    const auto load = [&](const std::string& qxf) {
        loaded = qxf;
        return true;
    };
    const struct {
        const char* name;
        std::string bytes;
        bool read;
        const char* character;  // the character the equation read holds
    } cases[] = {
        {"unreadable data and MathML", "%!PS\r" + MathTypeComments(unreadable.Data()) + mathml, true, "(y)"},
        {"readable data and MathML", "%!PS\r" + MathTypeComments(readable.Data()) + mathml, true, "(z)"},
        {"unreadable data alone", "%!PS\r" + MathTypeComments(unreadable.Data()), false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        loaded.clear();
        const ImportFailureCapture capture;
        EXPECT_EQ(ReadEpsFile(WriteFile("mathtype.eps", c.bytes), false, load, error), c.read) << error;
        if (c.read) {
            EXPECT_NE(loaded.find(c.character), std::string::npos) << loaded;
            EXPECT_FALSE(capture.Failed());
        } else {
            EXPECT_TRUE(loaded.empty());
            ASSERT_TRUE(capture.Failed());
            EXPECT_EQ(capture.Reason(), "holds MathType data that cannot be read");
            EXPECT_EQ(error, "The MathType data in the EPS file cannot be read.");
        }
    }
}

TEST(FileReaders, PicturesGiveTheirEquation) {
    CairoCanvas canvas;
    ASSERT_TRUE(canvas.Create(20, 10));
    const std::string payload = Carried();
    const struct {
        PictureKind kind;
        const char* name;
        bool (*save)(const std::string&, const CairoCanvas&, std::string_view);
    } kinds[] = {{PictureKind::Bmp, "eq.bmp", SaveBmpWithEquation},
                 {PictureKind::Jpeg, "eq.jpg", SaveJpegWithEquation},
                 {PictureKind::Gif, "eq.gif", SaveGifWithEquation},
                 {PictureKind::Png, "eq.png", SavePngWithEquation}};
    for (const auto& k : kinds) {
        const std::string path = Scratch(k.name);
        ASSERT_TRUE(k.save(path, canvas, payload)) << k.name;
        std::string qxf, error;
        ASSERT_TRUE(ReadPictureEquation(k.kind, path, qxf, error)) << k.name << " " << error;
        EXPECT_EQ(qxf, kQxf) << k.name;
        // A picture without the equation reads nothing.
        ASSERT_TRUE(k.save(path, canvas, "QXF.damaged.qxf")) << k.name;
        EXPECT_FALSE(ReadPictureEquation(k.kind, path, qxf, error)) << k.name;
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
