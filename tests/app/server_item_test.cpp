// The embedded-object presentation of a document's equation: the "MathType" comment, then the vector drawing or
// the bitmap's pixels, the fixed extent, and the document left as it was.
#include "app_fixture.h"

#include <uemf.h>

#include <cstring>

#include <QRect>

#include "app/server_item.h"
#include "elements/ceqn_draw.h"
#include "platform/canvas/cairo_canvas.h"
#include "platform/canvas/emf_canvas.h"
#include "platform/import_export_options.h"

namespace apptest {
namespace QX_TEST_FILE {
namespace {

uint32_t U32(const std::string& b, size_t at) {
    uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

// The records of a metafile as (offset, type).
std::vector<std::pair<size_t, uint32_t>> Records(const std::string& emf) {
    std::vector<std::pair<size_t, uint32_t>> out;
    for (size_t at = 0; at + 8 <= emf.size() && U32(emf, at + 4) >= 8;) {
        out.push_back({at, U32(emf, at)});
        at += U32(emf, at + 4);
    }
    return out;
}

class ServerItemTest : public AppTest {
protected:
    void SetFormat(int16_t format) {
        ImpExpOptionValues values = app_->ImportExportOptions().GetValues();
        values.OLE_Format2 = format;
        app_->ImportExportOptions().SetValues(values);
    }
    std::string Draw(CQuintalexSrvrItem& item) {
        int32_t w = 0, h = 0, sx = 0, sy = 0;
        EXPECT_TRUE(item.MeasurePicture(w, h));
        EmfCanvas canvas(w, h);
        EXPECT_TRUE(item.OnDrawEx(&canvas, CQuintalexSrvrItem::kAspectContent, sx, sy));
        EXPECT_EQ(sx, w * 2540 / 72);
        EXPECT_EQ(sy, h * 2540 / 72);
        return canvas.Finish();
    }
};

TEST_F(ServerItemTest, ThePictureStartsWithTheCommentAndKeepsTheDocument) {
    Start();
    Keys("x+1");
    ceqn_editor* e = Doc()->Engine();
    const uint32_t zoom = e->zoom;
    const uint8_t controls = e->showControls;
    const uint8_t emptySlots = e->showEmptySlots;
    const std::string qxf = QxfOf(Doc());
    CQuintalexSrvrItem item(Doc());

    // The vector picture: the comment, then text in the equation's faces.
    SetFormat(0);
    const std::string vector = Draw(item);
    const auto records = Records(vector);
    ASSERT_GE(records.size(), 3u);
    ASSERT_EQ(records[1].second, static_cast<uint32_t>(U_EMR_COMMENT));
    EXPECT_EQ(U32(vector, records[1].first + 8), 12u);
    EXPECT_EQ(vector.substr(records[1].first + 12, 10), std::string("MathType\0\0", 10));
    size_t texts = 0, pixels = 0;
    std::vector<std::string> faces;
    for (const auto& [at, type] : records) {
        texts += type == U_EMR_EXTTEXTOUTW ? 1 : 0;
        pixels += type == U_EMR_SETPIXELV ? 1 : 0;
        if (type == U_EMR_EXTCREATEFONTINDIRECTW) {
            std::string face;
            for (size_t i = 0; i < 32; ++i) {
                const char c = vector[at + 12 + 28 + 2 * i];
                if (c == 0) {
                    break;
                }
                face.push_back(c);
            }
            faces.push_back(face);
        }
    }
    EXPECT_EQ(texts, 3u);
    EXPECT_EQ(pixels, 0u);
    ASSERT_FALSE(faces.empty());
    for (const std::string& face : faces) {
        bool known = false;
        for (const mystring& f : e->fonts) {
            known = known || face == std::string(f.c_str(), f.GetLength());
        }
        EXPECT_TRUE(known) << face;
    }

    // The bitmap picture: the comment and one pixel record per pixel that is not white.
    SetFormat(1);
    const std::string bitmap = Draw(item);
    size_t pixelRecords = 0;
    texts = 0;
    for (const auto& [at, type] : Records(bitmap)) {
        pixelRecords += type == U_EMR_SETPIXELV ? 1 : 0;
        texts += type == U_EMR_EXTTEXTOUTW ? 1 : 0;
    }
    int32_t w = 0, h = 0;
    ASSERT_TRUE(item.MeasurePicture(w, h));
    e->zoom = 100;
    e->showControls = e->showEmptySlots = 0;
    e->ForceLayoutBox(e->root);
    CairoCanvas image;
    ASSERT_TRUE(image.Create(w, h));
    image.SetWindowOrigin(e->root->box.left - 1, e->root->box.top - 1);
    image.SetBkMode(BackgroundMode::Transparent);
    ceqn_draw draw(e);
    draw.DrawInRect(&image, e->root->box);
    size_t inked = 0;
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            inked += image.Pixel(x, y) != kCanvasWhite ? 1 : 0;
        }
    }
    e->zoom = zoom;
    e->showControls = controls;
    e->showEmptySlots = emptySlots;
    e->ForceLayoutBox(e->root);
    EXPECT_GT(inked, 0u);
    EXPECT_EQ(pixelRecords, inked);
    EXPECT_EQ(texts, 0u);
    EXPECT_EQ(bitmap.substr(Records(bitmap)[1].first + 12, 8), "MathType");

    // The document is as it was; the extent is fixed.
    EXPECT_EQ(e->zoom, zoom);
    EXPECT_EQ(e->showControls, controls);
    EXPECT_EQ(e->showEmptySlots, emptySlots);
    EXPECT_EQ(QxfOf(Doc()), qxf);
    int32_t sx = 0, sy = 0;
    EXPECT_TRUE(item.OnGetExtent(CQuintalexSrvrItem::kAspectContent, sx, sy));
    EXPECT_EQ(std::pair(sx, sy), std::pair(529, 317));
    EXPECT_FALSE(item.OnGetExtent(4, sx, sy));
    EmfCanvas other(10, 10);
    EXPECT_FALSE(item.OnDrawEx(&other, 4, sx, sy));
    EXPECT_FALSE(CQuintalexSrvrItem(nullptr).OnDraw(&other, sx, sy));
}

// What the picture of the bitmap kind shows: its pixel records' places, from the picture's top-left corner (the
// last window origin set before them), and the depth below the baseline that its comment gives, in pixels.
struct Presentation {
    int32_t width = 0;
    int32_t height = 0;
    int32_t depth = 0;
    int texts = 0;
    int pixels = 0;
    QRect extent;
};

Presentation Present(CQuintalexSrvrItem& item) {
    Presentation p;
    int32_t sx = 0, sy = 0;
    EXPECT_TRUE(item.MeasurePicture(p.width, p.height));
    EmfCanvas canvas(p.width, p.height);
    EXPECT_TRUE(item.OnDrawEx(&canvas, CQuintalexSrvrItem::kAspectContent, sx, sy));
    const std::string emf = canvas.Finish();
    int32_t ox = 0, oy = 0;
    for (const auto& [at, type] : Records(emf)) {
        if (type == U_EMR_COMMENT && emf.compare(at + 12, 8, "MathType") == 0) {
            p.depth = (static_cast<uint8_t>(emf[at + 22]) | static_cast<uint8_t>(emf[at + 23]) << 8) / 16;
        } else if (type == U_EMR_SETWINDOWORGEX) {
            ox = static_cast<int32_t>(U32(emf, at + 8));
            oy = static_cast<int32_t>(U32(emf, at + 12));
        } else if (type == U_EMR_SETPIXELV) {
            ++p.pixels;
            p.extent |= QRect(static_cast<int32_t>(U32(emf, at + 8)) - ox, static_cast<int32_t>(U32(emf, at + 12)) - oy,
                              1, 1);
        } else if (type == U_EMR_EXTTEXTOUTW) {
            ++p.texts;
        }
    }
    return p;
}

// A character nudged past the equation's box on each side, as a file holds it: the presentation grows towards
// it and takes it whole, its pixels as many as without the nudge and the margin kept around them, and the
// baseline stays where it is in the ink (the depth below it grows only with a nudge down). The vector picture
// writes every character too.
TEST_F(ServerItemTest, ThePresentationHoldsEveryNudgedCharacter) {
    AppProfile().WriteInt("QXSetting", "CopyRate", 300);
    Start();
    CQuintalexSrvrItem item(Doc());
    const std::string plainContent = "\\B{\\C(a)\\S(378)\\C(b)\\S(187)\\C(c)}";
    Show(plainContent);
    SetFormat(1);
    const Presentation plain = Present(item);
    ASSERT_GT(plain.pixels, 100);
    ASSERT_GT(plain.depth, 0);
    SetFormat(0);
    const int plainTexts = Present(item).texts;
    ASSERT_EQ(plainTexts, 5);  // a + b = c
    const struct {
        const char* from;
        const char* to;
        int dx;  // the side the picture grows on
        int dy;
    } cases[] = {
        {"\\C(c)", "\\C[220,](c)", 1, 0},
        {"\\C(c)", "\\C[,220](c)", 0, 1},
        {"\\C(a)", "\\C[-220,](a)", -1, 0},
        {"\\C(a)", "\\C[,-220](a)", 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to);
        std::string content = plainContent;
        content.replace(content.find(c.from), std::strlen(c.from), c.to);
        Show(content);
        ASSERT_NE(ContentOf(Doc()).find(std::string(c.to, std::strlen(c.to) - 4)), std::string::npos)
            << ContentOf(Doc());
        SetFormat(1);
        const Presentation p = Present(item);
        // 220 is 6.875 points, 21 pixels at 300 %: the picture grows by as much as the character's box passes
        // the equation's, on the nudge's axis only.
        const int32_t grown = c.dx != 0 ? p.width - plain.width : p.height - plain.height;
        EXPECT_GT(grown, 10);
        EXPECT_LE(grown, 21);
        EXPECT_EQ(c.dx != 0 ? p.height : p.width, c.dx != 0 ? plain.height : plain.width);
        EXPECT_NEAR(p.pixels, plain.pixels, plain.pixels / 20);
        EXPECT_EQ(p.depth, plain.depth + (c.dy > 0 ? p.height - plain.height : 0));
        // No ink comes nearer an edge than without the nudge.
        EXPECT_GE(p.extent.left(), plain.extent.left() - 1);
        EXPECT_GE(p.extent.top(), plain.extent.top() - 1);
        EXPECT_GE(p.width - p.extent.right(), plain.width - plain.extent.right() - 1);
        EXPECT_GE(p.height - p.extent.bottom(), plain.height - plain.extent.bottom() - 1);
        SetFormat(0);
        EXPECT_EQ(Present(item).texts, plainTexts);
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace apptest
