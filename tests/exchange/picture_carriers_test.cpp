/*
 * Checks that an equation's text can ride inside BMP, JPEG, GIF and PNG pictures and be read back.
 * A table gives each format its save, insert and read functions, so the same checks run over all
 * four; small helpers draw the picture, make a real payload and place hand-made bytes in scratch
 * files. The tests compare exact file endings, move tags across the scan window's borders, feed
 * damaged carriers to the readers, and make writes fail to see that the old file survives. The PNG
 * background setting lives in the shared profile, so the fixture removes it after each test.
 */
#include "exchange/picture_carriers.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "exchange/file_buffer.h"
#include "exchange/png_transparency.h"
#include "exchange/raster_image.h"
#include "exchange/qxf_text.h"
#include "exchange_test_util.h"
#include "foundation/qxzip.h"
#include "platform/canvas/cairo_canvas.h"
#include "platform/folders.h"
#include "platform/profile.h"
#include "support/read_file.h"

namespace QX_TEST_FILE {
namespace {

namespace fs = std::filesystem;
using exchangetest::BigEndian32;
using exchangetest::Scratch;
using testfiles::ReadFile;

enum class Kind { Bmp, Jpeg, Gif, Png };

// The three functions take their paths in different roles: `save` gets the destination and a
// canvas, `insert` gets the plain picture's path and then the destination, and `read` gets the
// picture and fills its second argument.
struct KindInfo {
    Kind kind;
    const char* name;
    bool (*save)(const std::string&, const CairoCanvas&, std::string_view);
    bool (*insert)(const std::string&, const std::string&, std::string_view);
    bool (*read)(const std::string&, std::string&);
};

const KindInfo kKinds[] = {
    {Kind::Bmp, "bmp", SaveBmpWithEquation, AppendEquationToBmp, ReadBmpEquation},
    {Kind::Jpeg, "jpg", SaveJpegWithEquation, InsertEquationIntoJpeg, ReadJpegEquation},
    {Kind::Gif, "gif", SaveGifWithEquation, InsertEquationIntoGif, ReadGifEquation},
    {Kind::Png, "png", SavePngWithEquation, InsertEquationIntoPng, ReadPngEquation},
};

// The "QXF." text of the compressed QXF text of a real equation.
std::string EquationPayload() {
    const std::string qxf = ReadFile(std::string(QX_TEST_DATA_DIR) + "/qxf/document.qxf");
    // EXPECT rather than ASSERT, since a fatal assertion returns without a value and cannot stand
    // in a function that returns a string.
    EXPECT_FALSE(qxf.empty());
    size_t length = 0;
    qxzip_holder* holder = qxzip_compress(qxf.data(), qxf.size(), &length);
    EXPECT_NE(holder, nullptr);
    // The span only points into the holder's memory, so the text has to be encoded before the
    // holder is freed.
    const std::string text = EncodeQXFData(std::span<const uint8_t>(holder->data, length));
    qxzip_free(holder);
    return text;
}

// A small picture: black strokes and a grey edge on white.
void Draw(CairoCanvas& canvas) {
    // At 40 pixels wide a 24-bit row takes 120 bytes, already a multiple of 4, so the BMP size
    // worked out in the carrier test needs no row padding. Rectangles exclude their right and
    // bottom edges: the black bar fills rows 4 to 7 and the grey edge only row 8.
    ASSERT_TRUE(canvas.Create(40, 24));
    canvas.FillRect({4, 4, 30, 8}, CanvasBrush::Solid(kCanvasBlack));
    canvas.FillRect({4, 8, 30, 9}, CanvasBrush::Solid(CanvasRgb(200, 200, 200)));
    canvas.FillRect({10, 12, 14, 20}, CanvasBrush::Solid(CanvasRgb(180, 30, 30)));
}

// Takes ints so that values such as 0xFF can be listed without a narrowing error, and pushes them
// one by one so that zero bytes stay in the string.
std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) {
        s.push_back(static_cast<char>(v));
    }
    return s;
}

// Lists what stands in the program's temporary folder. Tests expect it to be empty after both
// successful and failed saves, so any intermediate file left behind makes them fail.
std::vector<std::string> TemporaryFiles() {
    std::vector<std::string> names;
    std::string folder;
    if (GetTemporaryFolder(folder)) {
        for (const auto& entry : fs::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
    }
    return names;
}

class PictureCarriers : public ::testing::Test {
protected:
    // The profile outlasts a single test, so a white background left set would change the PNGs of
    // the tests that follow.
    void TearDown() override { AppProfile().DeleteKey("ImpExpOptions", "PNGWhiteBackground"); }
};

TEST_F(PictureCarriers, EachKindEndsWithItsCarrierAndReadsBack) {
    const std::string payload = EquationPayload();
    const size_t n = payload.size();
    CairoCanvas canvas;
    Draw(canvas);
    for (const KindInfo& k : kKinds) {
        SCOPED_TRACE(k.name);
        const std::string path = Scratch(std::string("carrier.") + k.name);
        ASSERT_TRUE(k.save(path, canvas, payload));
        const std::string file = ReadFile(path);
        ASSERT_GT(file.size(), n + 40);
        std::string expectedEnd;
        switch (k.kind) {
            case Kind::Bmp: {
                expectedEnd = "QuintaleQXF " + payload;
                // The header's file size still describes the plain picture.
                EXPECT_EQ(file.compare(0, 2, "BM"), 0);
                const uint32_t declared = static_cast<uint8_t>(file[2]) | static_cast<uint8_t>(file[3]) << 8 |
                                          static_cast<uint8_t>(file[4]) << 16 | static_cast<uint8_t>(file[5]) << 24;
                // The tag "QuintaleQXF " with its space is 12 bytes; taking it and the payload off
                // leaves the plain picture, 14 + 40 + 2880 = 2934 bytes.
                EXPECT_EQ(declared, file.size() - 12 - n);
                EXPECT_EQ(declared, 14u + 40u + 24u * 40u * 3u);
                break;
            }
            case Kind::Jpeg:
                // A JPEG segment length counts its own two bytes, the 9-byte tag, the payload and
                // the closing zero: 2 + 9 + n + 1 = n + 12. A payload of 300 bytes would give 312,
                // written high byte first as 01 38. FF D9 then ends the image.
                expectedEnd = Bytes({0xFF, 0xFE, static_cast<int>((n + 12) >> 8), static_cast<int>((n + 12) & 0xFF)}) +
                              "Quintalex" + payload + Bytes({0x00, 0xFF, 0xD9});
                break;
            case Kind::Gif:
                // 21 FF opens an application extension and 0B is the length of its 11-letter name.
                // The payload follows the FF byte in one run, and after it come the zero and the
                // trailer 3B.
                expectedEnd = Bytes({0x00, 0x21, 0xFF, 0x0B}) + "QuintaleQXF" + Bytes({0xFF}) + payload +
                              Bytes({0x00, 0x3B});
                EXPECT_EQ(file.compare(0, 6, "GIF89a"), 0);
                break;
            case Kind::Png: {
                const std::string data = "Quintalex" + std::string(1, '\0') + payload;
                const std::string typed = "tEXt" + data;
                // A PNG chunk's CRC covers the type and the data but not the length, so it is
                // taken over `typed`.
                const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()));
                // The length counts the 9-letter keyword, its zero and the payload, n + 10. The
                // two high bytes are fixed at zero, so this expectation holds only while n + 10
                // fits in 16 bits.
                expectedEnd = Bytes({0, 0, static_cast<int>((n + 10) >> 8), static_cast<int>((n + 10) & 0xFF)}) + typed +
                              Bytes({static_cast<int>(crc >> 24), static_cast<int>((crc >> 16) & 0xFF),
                                     static_cast<int>((crc >> 8) & 0xFF), static_cast<int>(crc & 0xFF)}) +
                              Bytes({0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82});
                EXPECT_TRUE(exchangetest::PngCheckPasses(path));
                break;
            }
        }
        ASSERT_GE(file.size(), expectedEnd.size());
        EXPECT_EQ(file.substr(file.size() - expectedEnd.size()), expectedEnd);

        std::string read;
        ASSERT_TRUE(k.read(path, read));
        // The JPEG and GIF readers hand back the zero that closes the carrier along with the
        // payload, so callers get one byte more than was saved.
        const bool trailingZero = k.kind == Kind::Jpeg || k.kind == Kind::Gif;
        EXPECT_EQ(read, trailingZero ? payload + std::string(1, '\0') : payload);
    }
    EXPECT_TRUE(TemporaryFiles().empty());
}

TEST_F(PictureCarriers, PngIsTransparentUnlessAWhiteBackgroundIsAsked) {
    CairoCanvas canvas;
    Draw(canvas);
    const std::string path = Scratch("transparent.png");
    for (int white : {0, 1}) {
        AppProfile().WriteInt("ImpExpOptions", "PNGWhiteBackground", white);
        ASSERT_TRUE(SavePngWithEquation(path, canvas, "QXF.abc.qxf"));
        int w = 0, h = 0;
        std::vector<uint8_t> rgba;
        ASSERT_TRUE(exchangetest::DecodePngFile(path, w, h, rgba));
        ASSERT_EQ(w, 40);
        // Four bytes per pixel with alpha last: index 3 is the top left corner, and (8 * 40 + 5) *
        // 4 + 3 is column 5 of row 8, in the grey edge.
        EXPECT_EQ(rgba[3], white == 1 ? 255 : 0);                    // white corner
        EXPECT_EQ(rgba[(5 * 40 + 5) * 4 + 3], 255);                  // black stroke
        EXPECT_EQ(rgba[(8 * 40 + 5) * 4 + 3], white == 1 ? 255 : 110);  // grey edge
        EXPECT_TRUE(exchangetest::PngCheckPasses(path));
    }
}

// The PNG made in memory is, byte for byte, what the separate steps make of the plain picture's file: made
// transparent (unless a white background is asked), then given the carrier.
TEST_F(PictureCarriers, ThePngMadeInMemoryEqualsTheStepsOnFiles) {
    CairoCanvas canvas;
    Draw(canvas);
    canvas.SelectBrush(CanvasBrush::Solid(CanvasRgb(40, 90, 200)));
    canvas.Ellipse({18, 2, 38, 22});
    const std::string payload = EquationPayload();
    RasterImage plain;
    ASSERT_TRUE(plain.CreateFromBitmap(canvas, -1));
    for (int white : {0, 1}) {
        SCOPED_TRACE(white);
        AppProfile().WriteInt("ImpExpOptions", "PNGWhiteBackground", white);
        const std::string plainPath = Scratch("steps-plain.png");
        const std::string stepsPath = Scratch("steps.png");
        ASSERT_TRUE(plain.SaveToFile(plainPath, RasterImage::kPng));
        // The steps on files follow `white` here by hand, while MakePngWithEquation gets no such
        // argument and has to follow the profile. Transparency comes before the carrier, in the
        // order the comparison expects.
        if (white == 0) {
            ASSERT_TRUE(MakePngFileTransparent(plainPath));
        }
        ASSERT_TRUE(InsertEquationIntoPng(plainPath, stepsPath, payload));
        std::vector<uint8_t> made;
        ASSERT_TRUE(MakePngWithEquation(canvas, payload, made));
        EXPECT_EQ(std::string(made.begin(), made.end()), ReadFile(stepsPath));
    }
    // Filled beforehand, so that the empty result shows a failed call clearing its output.
    std::vector<uint8_t> made{1, 2, 3};
    EXPECT_FALSE(MakePngWithEquation(CairoCanvas(), payload, made));
    EXPECT_TRUE(made.empty());
}

// Writes a file: `before` filler bytes, the bytes, then `after` filler bytes.
std::string Placed(const std::string& name, size_t before, const std::string& bytes, size_t after = 16) {
    const std::string path = Scratch(name);
    std::string file(before, 'z');
    file += bytes;
    file.append(after, 'z');
    EXPECT_TRUE(WriteBufferToFile(std::vector<uint8_t>(file.begin(), file.end()), path));
    return path;
}

TEST_F(PictureCarriers, ATagIsFoundAcrossEveryWindowBorder) {
    const std::string payload = "QXF.payload.qxf";
    const std::string png = Bytes({0, 0, 0, static_cast<int>(payload.size() + 10)}) + "tEXtQuintalex" +
                            std::string(1, '\0') + payload;
    // A 12-byte tag at border - 12 ends exactly on the border, and at border + 3 it starts behind
    // it, so the 16 positions cover every split in between. The second border lies 8 bytes short
    // of two full windows, one byte less than the 9-letter "Quintalex".
    for (size_t border : {kCarrierScanWindow, 2 * kCarrierScanWindow - 8}) {
        for (size_t tagAt = border - 12; tagAt <= border + 3; ++tagAt) {
            // PNG: the tag stands 8 bytes into the chunk.
            const std::string path = Placed("border.png", tagAt - 8, png);
            std::string read;
            ASSERT_TRUE(ReadPngEquation(path, read)) << tagAt;
            EXPECT_EQ(read, payload);
            // No filler after the BMP carrier: it stores no length and its payload runs to the end
            // of the file, so trailing bytes would be read as payload.
            const std::string bmp = Placed("border.bmp", tagAt, "QuintaleQXF " + payload, 0);
            ASSERT_TRUE(ReadBmpEquation(bmp, read)) << tagAt;
            EXPECT_EQ(read, payload);
        }
    }
}

TEST_F(PictureCarriers, ReadersCheckTheBytesAroundTheTag) {
    std::string read = "old";
    // A JPEG with "Quintalex" in another comment before the carrier carries none: the first tag decides.
    const std::string jpeg = Bytes({0xFF, 0xD8, 0xFF, 0xFE, 0x00, 0x14}) + "made by Quintalex" +
                             Bytes({0xFF, 0xFE, 0x00, 0x0F}) + "Quintalex" + "abc" + Bytes({0x00, 0xFF, 0xD9});
    EXPECT_FALSE(ReadJpegEquation(Placed("comment.jpg", 0, jpeg, 0), read));
    EXPECT_TRUE(read.empty());
    // The first comment takes 6 + 17 = 23 bytes, so cutting there leaves the second one in front.
    // Its length 0x0F is 2 + 9 + 3 + 1, which fits "abc" and the closing zero.
    EXPECT_TRUE(ReadJpegEquation(Placed("carrier.jpg", 0, jpeg.substr(23), 0), read));
    EXPECT_EQ(read, std::string("abc\0", 4));

    // Each row breaks one condition. "long.png" claims 200 bytes where 13 follow, and "short.png"
    // claims 9, less than the 10 that keyword and zero need. "start.png" has no room for a length
    // before its type. "short.jpg" gives 10, below the smallest possible 12, and "long.jpg" gives
    // 256, past the end. "intro.gif" has FE where FF belongs, and "end.gif" stops before any
    // closing bytes.
    const struct {
        const char* name;
        std::string bytes;
        bool (*read)(const std::string&, std::string&);
    } refused[] = {
        // A PNG length near 2^32 must not wrap the check against the file's end.
        {"huge.png", Bytes({0xFF, 0xFF, 0xFF, 0xF8}) + "tEXtQuintalex" + std::string(1, '\0') + "abc", ReadPngEquation},
        {"long.png", Bytes({0, 0, 0, 200}) + "tEXtQuintalex" + std::string(1, '\0') + "abc", ReadPngEquation},
        {"short.png", Bytes({0, 0, 0, 9}) + "tEXtQuintalex" + std::string(1, '\0') + "abc", ReadPngEquation},
        {"type.png", Bytes({0, 0, 0, 13}) + "zTXtQuintalex" + std::string(1, '\0') + "abc", ReadPngEquation},
        {"start.png", "tEXtQuintalex", ReadPngEquation},
        {"short.jpg", Bytes({0xFF, 0xFE, 0x00, 0x0A}) + "Quintalex" + "abc", ReadJpegEquation},
        {"long.jpg", Bytes({0xFF, 0xFE, 0x01, 0x00}) + "Quintalex" + "abc", ReadJpegEquation},
        {"intro.gif", Bytes({0x00, 0x21, 0xFE, 0x0B}) + "QuintaleQXF" + Bytes({0xFF, 'a', 0x00, 0x3B}), ReadGifEquation},
        {"end.gif", Bytes({0x00, 0x21, 0xFF, 0x0B}) + "QuintaleQXF" + Bytes({0xFF}), ReadGifEquation},
        {"none.bmp", "BM and nothing carried", ReadBmpEquation},
        {"tiny.bmp", "Quin", ReadBmpEquation},
    };
    for (const auto& r : refused) {
        // Set again for every row, so that each reader is shown to clear the output itself when it
        // refuses.
        read = "old";
        EXPECT_FALSE(r.read(Placed(r.name, 0, r.bytes, 0), read)) << r.name;
        EXPECT_TRUE(read.empty()) << r.name;
    }
    EXPECT_FALSE(ReadPngEquation(Scratch("missing.png"), read));
    // A folder in place of a file must be refused as well.
    EXPECT_FALSE(ReadBmpEquation(fs::temp_directory_path().string(), read));
    // The smallest GIF carrier: an empty payload gives the one byte after it.
    EXPECT_TRUE(ReadGifEquation(
        Placed("empty.gif", 0, Bytes({0x00, 0x21, 0xFF, 0x0B}) + "QuintaleQXF" + Bytes({0xFF, 0x00, 0x3B}), 0), read));
    EXPECT_EQ(read, std::string(1, '\0'));
}

TEST_F(PictureCarriers, APlainPictureThatIsNotCompleteIsRefused) {
    const std::string destination = Scratch("kept.pic");
    ASSERT_TRUE(WriteBufferToFile(std::vector<uint8_t>{'o', 'l', 'd'}, destination));
    // Sources that lack a proper ending: a JPEG has to end in FF D9, a GIF in 3B and a PNG in the
    // whole 12-byte IEND chunk. "short.png" has 11 of those bytes and "tail.png" has a wrong CRC.
    // A lone D9 or 3B is too short to count.
    const struct {
        const char* name;
        std::string source;
        bool (*insert)(const std::string&, const std::string&, std::string_view);
    } cases[] = {
        {"short.jpg", Bytes({0xD9}), InsertEquationIntoJpeg},
        {"tail.jpg", Bytes({0xFF, 0xD8, 0xFF, 0xD8}), InsertEquationIntoJpeg},
        {"short.gif", Bytes({0x3B}), InsertEquationIntoGif},
        {"tail.gif", "GIF89a" + Bytes({0x3B, 0x00}), InsertEquationIntoGif},
        {"short.png", Bytes({0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60}), InsertEquationIntoPng},
        {"tail.png", "\x89PNG\r\n\x1a\n" + Bytes({0, 0, 0, 0, 'I', 'E', 'N', 'D', 0, 0, 0, 0}), InsertEquationIntoPng},
        {"empty.bmp", "", AppendEquationToBmp},
    };
    for (const auto& c : cases) {
        const std::string source = Placed(c.name, 0, c.source, 0);
        EXPECT_FALSE(c.insert(source, destination, "QXF.abc.qxf")) << c.name;
        // The destination is checked after every refusal, because an insert that opened it before
        // checking the source would already have emptied it.
        EXPECT_EQ(ReadFile(destination), "old") << c.name;
        EXPECT_FALSE(c.insert(Scratch("no-such-source"), destination, "QXF.abc.qxf")) << c.name;
    }
    // A canvas without an image cannot be encoded: nothing is written.
    CairoCanvas empty;
    for (const KindInfo& k : kKinds) {
        EXPECT_FALSE(k.save(destination, empty, "QXF.abc.qxf")) << k.name;
        EXPECT_EQ(ReadFile(destination), "old") << k.name;
    }
    EXPECT_TRUE(TemporaryFiles().empty());
}

TEST_F(PictureCarriers, AFailedWriteKeepsTheExistingPicture) {
    CairoCanvas canvas;
    Draw(canvas);
    const std::string payload = EquationPayload();
    for (const KindInfo& k : kKinds) {
        const std::string path = Scratch(std::string("existing.") + k.name);
        ASSERT_TRUE(k.save(path, canvas, "QXF.first.qxf")) << k.name;
        const std::string before = ReadFile(path);
        {
            // The plain picture still fits; the destination with the payload does not.
            exchangetest::ScopedFileSizeLimit limit(before.size() + 64);
            // The first save carried 13 bytes, so with 64 bytes to spare the second fails only if
            // the real payload is longer than 77 bytes.
            EXPECT_FALSE(k.save(path, canvas, payload)) << k.name;
        }
        EXPECT_EQ(ReadFile(path), before) << k.name;
        size_t beside = 0;
        for (const auto& entry : fs::directory_iterator(fs::path(path).parent_path())) {
            // Counts names that begin with the picture's own name, so a leftover such as
            // "existing.bmp" with a suffix would raise the count to 2.
            beside += entry.path().filename().string().starts_with(fs::path(path).filename().string()) ? 1 : 0;
        }
        EXPECT_EQ(beside, 1u) << k.name;
    }
    EXPECT_TRUE(TemporaryFiles().empty());
}

TEST_F(PictureCarriers, AJpegPayloadBeyondOneCommentSegmentIsRefused) {
    CairoCanvas canvas;
    Draw(canvas);
    const std::string path = Scratch("limit.jpg");
    ASSERT_TRUE(WriteBufferToFile(std::vector<uint8_t>{'o', 'l', 'd'}, path));
    // 70000 + 12 is 70012, which cut to 16 bits would be stored as 4476, a plausible but wrong
    // length; so the save must refuse it and not write a shortened number.
    EXPECT_FALSE(SaveJpegWithEquation(path, canvas, std::string(70000, 'q')));
    EXPECT_EQ(ReadFile(path), "old");
    EXPECT_FALSE(SaveJpegWithEquation(path, canvas, std::string(kMaxJpegPayload + 1, 'q')));
    EXPECT_EQ(ReadFile(path), "old");
    // The segment length has 16 bits, so the limit can be at most 65535 - 12 = 65523. Saving
    // exactly the limit and one byte more pins the check on both sides.
    const std::string largest(kMaxJpegPayload, 'q');
    ASSERT_TRUE(SaveJpegWithEquation(path, canvas, largest));
    std::string read;
    ASSERT_TRUE(ReadJpegEquation(path, read));
    EXPECT_EQ(read, largest + std::string(1, '\0'));
    // The other kinds take it.
    const std::string png = Scratch("large.png");
    // A PNG chunk length has 32 bits, so 70010 fits in a single chunk.
    ASSERT_TRUE(SavePngWithEquation(png, canvas, std::string(70000, 'q')));
    ASSERT_TRUE(ReadPngEquation(png, read));
    EXPECT_EQ(read, std::string(70000, 'q'));
}

}  // namespace
}  // namespace QX_TEST_FILE
