// The equation metafile: its frame and records, the comment that carries the equation, and the readers of
// enhanced and old Windows metafiles that find that comment again.
#include <gtest/gtest.h>

#include <uemf.h>
#include <uemf_safe.h>

#include <cstring>
#include <fstream>
#include <optional>
#include <tuple>
#include <string>
#include <utility>

#include "editing/ceqn_editor.h"
#include "exchange/equation_metafile.h"
#include "exchange/metafile_reader.h"
#include "exchange_test_util.h"
#include "foundation/qxzip.h"
#include "model/ceq.h"
#include "model/qxf_writer.h"
#include "platform/canvas/cairo_canvas.h"
#include "platform/canvas/emf_canvas.h"
#include "platform/clock.h"
#include "platform/fonts/program_fonts.h"
#include "platform/profile.h"
#include "support/read_file.h"

namespace QX_TEST_FILE {
using namespace std::string_literals;

namespace {

// Copies the four bytes out with memcpy because the fields read here can lie at odd offsets, such
// as the length at commentAt + 21. The value is in host byte order, and the offset isn't checked,
// so the caller must know that at + 4 is within the string.
uint32_t U32(const std::string& b, size_t at) {
    uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}
// Put32 and Put16 append in host byte order, which matches the little-endian metafile formats only
// on a little-endian machine.
void Put32(std::string& out, uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); }
void Put16(std::string& out, uint16_t v) { out.append(reinterpret_cast<const char*>(&v), 2); }

std::string Source() {
    return testfiles::ReadFile(std::string(QX_TEST_DATA_DIR) + "/qxf/content/every_element.qxf");
}

class EquationMetafileTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterProgramFonts(std::string(QX_BIN_DIR) + "/Quintalex Fonts/PDF Fonts/");
        AppProfile().WriteInt("QXSetting", "CheckMissingFont", 0);
    }
    // The clock must be declared before the scope that refers to it: members are built in this
    // order and destroyed in reverse, so the scope ends while its clock still exists.
    FixedClock clock_{LocalTime{2026, 12, 13, 4, 5, 6, 0}};
    ScopedClock clockScope_{clock_};
};

TEST_F(EquationMetafileTest, TheMetafileFramesTheRootAndEndsWithTheEquation) {
    auto snapshot = EquationSnapshot::Read(Source(), 100);
    ASSERT_NE(snapshot, nullptr);
    ceqn_editor& engine = snapshot->Engine();
    for (uint32_t entry = 57; entry <= 60; ++entry) {
        engine.spacing[entry].value = 0;
    }
    // Both values differ from what the picture is drawn with (zoom 100 is passed below), so the
    // checks after the call would notice if the writer left its own values in the engine.
    engine.showControls = 1;
    engine.zoom = 250;
    std::string emf;
    ASSERT_TRUE(WriteEmfWithEquation(&engine, 100, nullptr, emf));
    // The switches and zoom are the engine's again.
    EXPECT_EQ(engine.zoom, 250u);
    EXPECT_EQ(engine.showControls, 1);
    // The writer has put zoom 250 back, so the layout is redone at 100 to measure the box at the
    // zoom the metafile is drawn at.
    engine.zoom = 100;
    engine.ForceLayoutBox(engine.root);
    // Frame: the picture's bounds at 72 pixels per inch, in hundredths of a millimetre: the ink drawn, as every
    // picture of the equation is bounded; with "Use Minimum Bounding Box" off the root's full frame.
    for (const bool minimum : {true, false}) {
        SCOPED_TRACE(minimum ? "ink" : "full frame");
        AppProfile().WriteInt("ImpExpOptions", "EPSUseMinBoundingBox", minimum ? 1 : 0);
        std::string framed;
        ASSERT_TRUE(WriteEmfWithEquation(&engine, 100, nullptr, framed));
        AppProfile().DeleteKey("ImpExpOptions", "EPSUseMinBoundingBox");
        const myrect box = minimum ? engine.GetPictureBounds(engine.root, true) : engine.root->box;
        ASSERT_GE(framed.size(), 108u);
        // The frame in an enhanced metafile header starts at byte 24 as left, top, right, bottom.
        // A box 100 pixels wide gives 100 * 2540 / 72 = 3527, as the integer division drops the
        // fraction.
        EXPECT_EQ(static_cast<int32_t>(U32(framed, 24)), 0);
        EXPECT_EQ(static_cast<int32_t>(U32(framed, 32)), box.Width() * 2540 / 72);
        EXPECT_EQ(static_cast<int32_t>(U32(framed, 36)), box.Height() * 2540 / 72);
    }

    ASSERT_GE(emf.size(), 108u);
    EXPECT_EQ(U32(emf, 0), 1u);
    // Byte 48 of the header holds the length of the whole metafile, so the count must include the
    // comment added after the drawing.
    EXPECT_EQ(U32(emf, 48), emf.size());

    // Every record is sound; the last before the end is the comment of n + 13 bytes.
    std::vector<std::pair<size_t, uint32_t>> records;
    uint32_t types = 0;
    for (size_t at = 0; at + 8 <= emf.size();) {
        // Here size holds the record's type and recordSize its length in bytes, both taken from
        // the eight bytes that open every record.
        const uint32_t size = U32(emf, at);
        const uint32_t recordSize = U32(emf, at + 4);
        // At least 8 bytes keeps the walk moving forward, and the next check keeps the copy and
        // the next step inside the data.
        ASSERT_GE(recordSize, 8u);
        ASSERT_LE(recordSize, emf.size() - at);
        std::string record = emf.substr(at, recordSize);
        EXPECT_NE(U_emf_record_safe(record.data()), 0) << "record type " << size << " at " << at;
        records.push_back({at, size});
        // The OR makes this a flag and not a count: it stays 1 however many text records follow.
        types |= size == U_EMR_EXTTEXTOUTW ? 1u : 0u;
        at += recordSize;
    }
    // The record count in the header includes the header itself and the end record, as does the
    // list built here.
    EXPECT_EQ(U32(emf, 52), records.size());
    EXPECT_EQ(types, 1u) << "text is written as text";
    ASSERT_GE(records.size(), 3u);
    EXPECT_EQ(records.back().second, static_cast<uint32_t>(U_EMR_EOF));
    const auto [commentAt, commentType] = records[records.size() - 2];
    ASSERT_EQ(commentType, static_cast<uint32_t>(U_EMR_COMMENT));
    // The data of a comment record starts at byte 12, after type, size and data length. The 9-byte
    // tag puts the equation's length n at 12 + 9 = 21, and tag, length and text together make 9 +
    // 4 + n = n + 13 bytes.
    const uint32_t cbData = U32(emf, commentAt + 8);
    EXPECT_EQ(emf.substr(commentAt + 12, 9), "Quintalex");
    EXPECT_EQ(cbData, U32(emf, commentAt + 21) + 13);

    // The reader and the scan give back exactly the equation's text.
    mystring written;
    ceqn_export_mgr writer;
    ASSERT_TRUE(writer.WriteDocument(&engine, written));
    const std::string path = exchangetest::Scratch("equation.wmf");
    ASSERT_TRUE(WriteEmfWithEquation(&engine, 100, &path, emf));
    std::string qxf;
    std::string error;
    ASSERT_TRUE(ReadMetafileEquation(path, qxf, error)) << error;
    EXPECT_EQ(qxf, std::string(written.c_str(), written.GetLength()));
}

// The bitmap has the margins around the picture's bounds: the ink drawn, or with "Use Minimum Bounding Box" off the
// root's full frame.
TEST_F(EquationMetafileTest, TheBitmapHasTheMarginsAroundTheRoot) {
    auto snapshot = EquationSnapshot::Read(Source(), 100);
    ASSERT_NE(snapshot, nullptr);
    ceqn_editor& engine = snapshot->Engine();
    const myrect margins = GetEquationMargins(&engine, 2, 200);
    for (const bool minimum : {true, false}) {
        SCOPED_TRACE(minimum ? "ink" : "full frame");
        AppProfile().WriteInt("ImpExpOptions", "EPSUseMinBoundingBox", minimum ? 1 : 0);
        CairoCanvas bitmap;
        // The result is kept and tested only after the key is deleted, since a failed ASSERT
        // leaves the test at once and would leave the setting behind for later tests.
        const bool made = MakeEquationBitmap(&engine, snapshot->Root(), 200, bitmap);
        AppProfile().DeleteKey("ImpExpOptions", "EPSUseMinBoundingBox");
        ASSERT_TRUE(made);
        // The box has to be measured at the zoom the bitmap was made with, or its pixels could not
        // be added to margins computed for 200.
        engine.zoom = 200;
        engine.ForceLayoutBox(engine.root);
        const myrect box = minimum ? engine.GetPictureBounds(engine.root, true) : engine.root->box;
        EXPECT_EQ(bitmap.Width(), box.Width() + margins.left + margins.right);
        EXPECT_EQ(bitmap.Height(), box.Height() + margins.top + margins.bottom);
        EXPECT_EQ(bitmap.Pixel(0, 0), kCanvasWhite);
    }
    // Without an engine the margins are all zero.
    EXPECT_EQ(GetEquationMargins(nullptr, 2, 100), (myrect{0, 0, 0, 0}));
}

// ---- The readers ----

std::string Comment(std::string_view data) {
    std::string r;
    // Records are padded to a multiple of four bytes, but the data length keeps the unpadded
    // count. For 18 bytes of data, padded is 20, the record size 32 and the data length 18.
    const uint32_t padded = (static_cast<uint32_t>(data.size()) + 3) & ~3u;
    Put32(r, U_EMR_COMMENT);
    Put32(r, 12 + padded);
    Put32(r, static_cast<uint32_t>(data.size()));
    r.append(data);
    r.append(padded - data.size(), '\0');
    return r;
}

std::string Tagged(std::string_view payload, uint32_t n) {
    std::string d = "Quintalex";
    // The stated length is passed apart from the payload so that a case can claim more bytes than
    // it supplies.
    Put32(d, n);
    d.append(payload);
    return d;
}

// An enhanced metafile of the records between a header and the end record.
std::string Emf(const std::string& body) {
    EmfCanvas canvas(10, 10);
    std::string whole = canvas.Finish();  // header + end record
    // The header's own size field shows where the body can be spliced in. The header's byte and
    // record totals still describe the empty picture, so these tests need a parser that accepts
    // them as they are.
    const uint32_t headerSize = U32(whole, 4);
    return whole.substr(0, headerSize) + body + whole.substr(headerSize);
}

// A Windows metafile: the 18-byte header and the records, then the end record.
std::string Wmf(const std::vector<std::string>& comments) {
    std::string r;
    Put16(r, 1);
    Put16(r, 9);
    Put16(r, 0x300);
    Put32(r, 0);
    Put16(r, 0);
    Put32(r, 0);
    Put16(r, 0);
    for (const std::string& c : comments) {
        std::string data = c;
        // Record sizes are counted in 16-bit words, so odd data gets a filler byte, while the byte
        // count written below stays that of the comment itself.
        if (data.size() % 2 != 0) {
            data.push_back('\0');
        }
        // Size, function, escape number and byte count take 10 bytes, or 5 words. The 16 bytes of
        // Tagged("wmf", 3) add 8, which makes 13.
        Put32(r, static_cast<uint32_t>(5 + data.size() / 2));
        Put16(r, 0x0626);
        Put16(r, 15);
        Put16(r, static_cast<uint16_t>(c.size()));
        r += data;
    }
    Put32(r, 3);
    Put16(r, 0);
    return r;
}

std::string Placeable(int16_t l, int16_t t, int16_t r, int16_t b, uint16_t unitsPerInch, const std::string& wmf) {
    std::string h;
    Put32(h, kPlaceableMetafileKey);
    Put16(h, 0);
    for (int16_t v : {l, t, r, b}) {
        Put16(h, static_cast<uint16_t>(v));
    }
    Put16(h, unitsPerInch);
    Put32(h, 0);
    // The checksum is left at 0, and the placeable parser is expected to take the file all the
    // same.
    Put16(h, 0);
    return h + wmf;
}

TEST(MetafileReader, TheScanFindsTheRightComment) {
    // A later good comment replaces an earlier one, but a bad length ends the scan: in the fifth
    // case "no" is sound and still not captured. The length 0xFFFFFFF8 plus 13 wraps to 5 in 32
    // bits, so a check on such a sum would pass it. Bytes before the tag, like the "x", are not
    // part of the capture.
    const struct {
        const char* name;
        std::string file;
        std::string equation;  // what is captured
        std::string mathType;
    } cases[] = {
        {"two tagged comments give the second",
         Emf(Comment(Tagged("one", 3)) + Comment("x" + Tagged("two!", 4))), Tagged("two!", 4), ""},
        {"a tag at the very end", Emf(Comment("abcQuintalex")), "", ""},
        {"a length past the record", Emf(Comment(Tagged("abc", 0xFFFFFFF8u))), "", ""},
        {"a length one past the record", Emf(Comment(Tagged("abc", 4))), "", ""},
        {"an earlier capture stays when a later comment is bad",
         Emf(Comment(Tagged("ok", 2)) + Comment(Tagged("abc", 0xFFFFFFF8u)) + Comment(Tagged("no", 2))),
         Tagged("ok", 2), ""},
        {"a lone MathType comment", Emf(Comment("MathType\0\0\x10\0"s)), "", "MathType\0\0\x10\0"s},
        {"a plain Windows metafile's comment", Wmf({"MathType\0\0\x10\0"s, Tagged("wmf", 3)}), Tagged("wmf", 3), ""},
    };
    for (const auto& c : cases) {
        // An enhanced metafile opens with record type 1 in four bytes, while the header from Wmf
        // has a 9 in its third byte, so four bytes tell them apart.
        const std::optional<EnhMetafile> metafile =
            c.file.compare(0, 4, "\x01\0\0\0"s) == 0 ? ParseEnhMetafile(c.file) : ParsePlainWmf(c.file);
        ASSERT_TRUE(metafile.has_value()) << c.name;
        const MetafileCapture capture = ScanMetafileComments(*metafile);
        EXPECT_EQ(capture.equation, c.equation) << c.name;
        EXPECT_EQ(capture.mathType, c.mathType) << c.name;
    }
}

TEST(MetafileReader, KindsAndPictureSizes) {
    const std::string wmf = Wmf({Tagged("abc", 3)});
    const std::optional<EnhMetafile> plain = ParsePlainWmf(wmf);
    ASSERT_TRUE(plain.has_value());
    // A plain file states no picture size, so the fixed extent of 1000 by 1000 is expected.
    EXPECT_EQ((std::tuple{plain->mode, plain->xExt, plain->yExt}), (std::tuple{8u, 1000, 1000}));

    const std::optional<EnhMetafile> placeable = ParsePlaceableWmf(Placeable(0, 0, 1440, 720, 1440, wmf));
    ASSERT_TRUE(placeable.has_value());
    // 1440 units at 1440 per inch are one inch, or 2540 hundredths of a millimetre; 720 units give
    // 1270.
    EXPECT_EQ((std::tuple{placeable->mode, placeable->xExt, placeable->yExt}), (std::tuple{8u, 2540, 1270}));
    EXPECT_EQ(ScanMetafileComments(*placeable).equation, Tagged("abc", 3));
    // Zero units per inch gives no size to compute, so the file is refused.
    EXPECT_FALSE(ParsePlaceableWmf(Placeable(0, 0, 1440, 720, 0, wmf)).has_value());
    EXPECT_FALSE(ParsePlainWmf(Placeable(0, 0, 1440, 720, 1440, wmf)).has_value());

    // A record of size 0 ends the walk; what was read before stays.
    std::string zero = Emf(Comment(Tagged("abc", 3)));
    // A walk that steps by the record's size would stay on this record forever. Parsing still
    // succeeds, but the comment behind it must not be found.
    std::string broken = Emf(std::string("\x46\0\0\0\0\0\0\0", 8) + Comment(Tagged("late", 4)));
    const std::optional<EnhMetafile> cut = ParseEnhMetafile(broken);
    ASSERT_TRUE(cut.has_value());
    EXPECT_TRUE(ScanMetafileComments(*cut).equation.empty());
    // Despite its name, zero has no record of size 0; it is the sound counterpart, whose comment
    // is found.
    EXPECT_EQ(ScanMetafileComments(*ParseEnhMetafile(zero)).equation, Tagged("abc", 3));

    // Files through the path loaders.
    const std::string path = exchangetest::Scratch("placeable.wmf");
    {
        // The inner block closes the stream, so the bytes are in the file before the loaders open
        // it.
        std::ofstream out(path, std::ios::binary);
        out << Placeable(0, 0, 1440, 720, 1440, wmf);
    }
    // The general loader also takes a placeable file, whereas the plain loader refuses the same
    // bytes.
    EXPECT_TRUE(LoadEnhMetaFileFromPath(path).has_value());
    EXPECT_TRUE(LoadPlaceableWmfAsEnh(path).has_value());
    EXPECT_FALSE(LoadPlainWmfAsEnh(path).has_value());
    EXPECT_FALSE(LoadEnhMetaFileFromPath(path + ".missing").has_value());
}

}  // namespace
}  // namespace QX_TEST_FILE
