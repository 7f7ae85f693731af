// End to end: an equation drawn by the drawing context is saved as each picture kind with its compressed QXF text
// and read back to the same text.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "editing/ceqn_editor.h"
#include "exchange/picture_carriers.h"
#include "exchange/qxf_text.h"
#include "exchange_test_util.h"
#include "foundation/myinputstream.h"
#include "foundation/qxzip.h"
#include "model/ceq.h"
#include "model/qxf_equation.h"
#include "model/qxf_reader.h"
#include "model/qxf_writer.h"
#include "platform/canvas/cairo_canvas.h"
#include "platform/clock.h"
#include "platform/fonts/program_fonts.h"
#include "platform/profile.h"
#include "support/read_file.h"
#include "support/render_png.h"

namespace QX_TEST_FILE {
namespace {

// Imports a sample equation, draws it once and packs its written text once; each picture format
// then has to carry that same payload through a file and give back the identical text. The
// comparison is with the text written from the imported tree, not with the source file, so
// differences in layout between the two don't matter.
TEST(EquationPictures, TheQxfTextComesBackFromEveryKind) {
    RegisterProgramFonts(std::string(QX_BIN_DIR) + "/Quintalex Fonts/PDF Fonts/");
    AppProfile().WriteInt("QXSetting", "CheckMissingFont", 0);
    FixedClock clock(LocalTime{2026, 12, 13, 4, 5, 6, 0});
    ScopedClock clockScope(clock);

    const std::string source = testfiles::ReadFile(std::string(QX_TEST_DATA_DIR) + "/qxf/content/every_element.qxf");
    ASSERT_FALSE(source.empty());
    ceqn_editor editor{ceqn_editor::kBare};
    ceqn_import_mgr reader;
    mybufferinputstream stream(source.data(), static_cast<uint32_t>(source.size()));
    ceq* root = reader.Import(&stream, 0, &editor);
    ASSERT_NE(root, nullptr);
    // The settings read with the equation go into the editor before the drawing and the writing,
    // as both work from the editor.
    QxfAdoptSettings(reader.settings, editor);
    // The editor's present tree is deleted before the imported root takes its place, as afterwards
    // nothing here would still point to it.
    ceq::DeleteTree(editor.root);
    editor.SetRoot(root);

    CairoCanvas canvas;
    std::string error;
    ASSERT_TRUE(RenderEquationToCanvas(editor, 100, canvas, &error)) << error;

    mystring written;
    ceqn_export_mgr writer;
    ASSERT_TRUE(writer.WriteDocument(&editor, written));
    const std::string qxf(std::as_const(written).c_str(), written.GetLength());
    ASSERT_FALSE(qxf.empty());
    size_t packedLength = 0;
    qxzip_holder* packed = qxzip_compress(qxf.data(), qxf.size(), &packedLength);
    ASSERT_NE(packed, nullptr);
    const std::string payload = EncodeQXFData(std::span<const uint8_t>(packed->data, packedLength));
    // The holder can go once the payload exists, because the encoded text is a string of its own.
    qxzip_free(packed);

    const struct {
        const char* name;
        // The four formats share these signatures, so a further format needs only another row.
        bool (*save)(const std::string&, const CairoCanvas&, std::string_view);
        bool (*read)(const std::string&, std::string&);
    } kinds[] = {
        {"equation.bmp", SaveBmpWithEquation, ReadBmpEquation},
        {"equation.jpg", SaveJpegWithEquation, ReadJpegEquation},
        {"equation.gif", SaveGifWithEquation, ReadGifEquation},
        {"equation.png", SavePngWithEquation, ReadPngEquation},
    };
    for (const auto& k : kinds) {
        const std::string path = exchangetest::Scratch(k.name);
        ASSERT_TRUE(k.save(path, canvas, payload)) << k.name;
        std::string carried;
        ASSERT_TRUE(k.read(path, carried)) << k.name;
        // JPEG and GIF give one byte more than the text; the decoder stops at the suffix.
        while (!carried.empty() && carried.back() == '\0') {
            carried.pop_back();
        }
        const std::vector<uint8_t> container = DecodeQXFData(carried);
        size_t length = 0;
        qxzip_holder* unpacked = qxzip_decompress(container.data(), container.size(), &length);
        ASSERT_NE(unpacked, nullptr) << k.name;
        // The unpacked data runs 10 bytes past the text, so 510 bytes mean a text of 500. Without
        // this check a shorter result would make the unsigned length - 10 wrap to a huge size.
        ASSERT_GE(length, 10u);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(unpacked->data), length - 10), qxf) << k.name;
        qxzip_free(unpacked);
    }
    ceq::DeleteTree(editor.root);
    // The root is cleared after its tree is deleted so that the editor isn't left with a dangling
    // pointer when it is destroyed.
    editor.SetRoot(nullptr);
    AppProfile().DeleteKey("QXSetting", "CheckMissingFont");
}

}  // namespace
}  // namespace QX_TEST_FILE
