// The palette pictures: their sizes, the looks, drawing on request, and items drawn as their insertion handlers
// build them with the program's fonts.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/framework/palette_view_type.h"
#include "app/framework/resources.h"
#include "editing/ceqn_editor.h"
#include "editing/palette/palette_dialogs.h"
#include "editing/palette/palette_groups.h"
#include "elements/celem_box.h"
#include "elements/ceqn_draw.h"
#include "model/ceq.h"
#include "model/qxf_writer.h"
#include "platform/canvas/cairo_canvas.h"
#include "platform/fonts/program_fonts.h"
#include "platform/messages.h"
#include "templates/fraction.h"
#include "ui/frames/controls/transparent_bitmap.h"
#include "ui/frames/palettes/palette_geometry.h"
#include "ui/frames/palettes/palette_item_painter.h"
#include "ui/frames/palettes/palette_pictures.h"

namespace QX_TEST_FILE {
namespace {

constexpr int32_t kFractionDropDown = 2515;  // template group 1, level 0
constexpr int32_t kFractionFace = 2356;
constexpr int32_t kMatrixDropDown = 2585;    // template group 13, level 0

CanvasColor FromQRgb(QRgb c) { return CanvasRgb(qRed(c), qGreen(c), qBlue(c)); }

// Pixels of a rectangle of the picture that differ from `colour`.
int CountOther(const QImage& image, const myrect& r, CanvasColor colour) {
    int n = 0;
    for (int32_t y = r.top; y < r.bottom; ++y) {
        for (int32_t x = r.left; x < r.right; ++x) {
            n += FromQRgb(image.pixel(x, y)) != colour ? 1 : 0;
        }
    }
    return n;
}

// The bounding box of the pixels of a rectangle that differ from `colour` (empty when none).
myrect InkBox(const QImage& image, const myrect& r, CanvasColor colour) {
    myrect box(r.right, r.bottom, r.left, r.top);
    for (int32_t y = r.top; y < r.bottom; ++y) {
        for (int32_t x = r.left; x < r.right; ++x) {
            if (FromQRgb(image.pixel(x, y)) != colour) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x + 1);
                box.bottom = std::max(box.bottom, y + 1);
            }
        }
    }
    return box;
}

// Template group 1 for these tests: a fraction for `fractionItem`, nothing for every other item.
uint32_t g_fractionItem = 0;
uint32_t g_testCalls = 0;
class TestFractionHandler final : public ceqn_do {
public:
    using ceqn_do::ceqn_do;
    bool InsertItem(uint32_t item, ceq_infoholder& holder) override {
        ++g_testCalls;
        return item == g_fractionItem && ctempl_vertical_fraction::Insert(editor, &holder, 23);
    }
};

std::unique_ptr<ceqn_do> MakeTestFraction(ceqn_editor* e) { return std::make_unique<TestFractionHandler>(e); }
std::unique_ptr<ceqn_do> MakeRealFraction(ceqn_editor* e) { return std::make_unique<cdo_fraction>(e); }

// A dialog service that counts every dialog it is asked for.
class CountingDialogs final : public palette_dialog_service {
public:
    bool RunFenceTypeDialog(ceqn_editor&, fence_type_choice*) override {
        ++calls;
        return false;
    }
    void RunHorizontalFenceTypeDialog(ceqn_editor&) override { ++calls; }
    bool ChangeFenceType(ceqn_editor&, int16_t, int16_t) override {
        ++calls;
        return false;
    }
    int calls = 0;
};

class PalettePicturesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(RegisterProgramFonts(std::string(QX_BIN_DIR) + "/Quintalex Fonts/PDF Fonts/"));
        // The handlers register with the first engine; a test's handler must come after them.
        ceqn_editor first;
    }
    void SetUp() override { PalettePictures::Forget(); }
    void TearDown() override {
        ceqn_editor::RegisterPaletteHandler(false, 1, MakeRealFraction);
        g_fractionItem = 0;
        PalettePictures::Forget();
    }
};

TEST_F(PalettePicturesTest, SizesOfEveryPicture) {
    for (uint32_t kind = 0; kind < 2; ++kind) {
        for (uint32_t group = 0; group < kPaletteGroupCount; ++group) {
            const PaletteGroupRecord* g = FindPaletteGroup(kind, group);
            EXPECT_EQ(PalettePictures::Size(g->classicFace), (PaletteSize{32, 32}));
            EXPECT_EQ(PalettePictures::Size(g->classicDropDown),
                      (PaletteSize{30 * g->classicColumns + 3, 30 * g->classicRows + 3}));
            for (uint32_t level = 0; level < kPaletteZoomLevels; ++level) {
                const PaletteMetrics& m = PaletteLevelMetrics(level);
                const int32_t k = static_cast<int32_t>(level);
                EXPECT_EQ(PalettePictures::Size(g->faceBase + k), (PaletteSize{m.item, m.height}));
                EXPECT_EQ(PalettePictures::Size(g->dropDownBase + k),
                          (PaletteSize{g->columns * (m.item + m.gap) - m.gap + 2 * m.margin,
                                       g->rows * (m.height + m.gap) - m.gap + 2 * m.margin}))
                    << g->handler << " level " << level;
            }
        }
    }
    EXPECT_EQ(PalettePictures::Size(2484), (PaletteSize{0, 0}));
    // Drawn pictures have those sizes: the arrow drop-down at levels 0 and 3 (8 x 12 items of 96 x 108), the
    // classic fence drop-down.
    EXPECT_EQ(PalettePictures::Draw(2500, kPaletteViewLightGrey).size(), QSize(276, 460));
    const QImage arrows3 = PalettePictures::Draw(2503, kPaletteViewDarkGrey);
    EXPECT_EQ(arrows3.size(), QSize(8 * 102 - 6 + 20, 12 * 114 - 6 + 20));
    EXPECT_EQ(PerZoomDropDownCells(PaletteLevelMetrics(3), PaletteSize{arrows3.width(), arrows3.height()}),
              (PaletteCells{8, 12}));
    EXPECT_EQ(PalettePictures::Draw(192, kPaletteViewClassic).size(), QSize(123, 183));
    EXPECT_TRUE(PalettePictures::Draw(9999, kPaletteViewLightGrey).isNull());
}

TEST_F(PalettePicturesTest, EveryGroupHasItsPicturesThroughTheRegistry) {
    PalettePictures::Register();
    for (uint32_t kind = 0; kind < 2; ++kind) {
        for (uint32_t group = 0; group < kPaletteGroupCount; ++group) {
            for (bool face : {true, false}) {
                const int32_t classic = PalettePictureIdOf(kind, group, face, true, 0);
                const int32_t perZoom = PalettePictureIdOf(kind, group, face, false, 0);
                for (int32_t id : {classic, perZoom}) {
                    const QImage image = LoadBitmapResource(id);
                    const PaletteSize size = PalettePictures::Size(id);
                    EXPECT_EQ(image.size(), QSize(size.cx, size.cy)) << id;
                }
            }
        }
    }
}

TEST_F(PalettePicturesTest, DrawnOnFirstRequestAndKeptPerViewType) {
    PalettePictures::Register();
    EXPECT_EQ(PalettePictures::KeptCount(), 0u);  // registering draws nothing
    const QImage first = LoadBitmapResource(kFractionDropDown);
    EXPECT_EQ(first.size(), QSize(72, 156));
    EXPECT_EQ(PalettePictures::KeptCount(), 1u);
    // The transparent pictures of the palettes see the key colour exactly where the picture has no item.
    CTransparentBitmap bitmap(first);
    const QImage& keyed = bitmap.Keyed(kPaletteKeyColor);
    EXPECT_EQ(qAlpha(keyed.pixel(1, 1)), 0);
    EXPECT_EQ(qAlpha(keyed.pixel(10, 10)), 255);
    const QImage again = PalettePictures::Get(kFractionDropDown, PaletteViewType());
    EXPECT_EQ(again.cacheKey(), first.cacheKey());
    EXPECT_EQ(PalettePictures::KeptCount(), 1u);
    const QImage dark = PalettePictures::Get(kFractionDropDown, kPaletteViewDarkGrey);
    const QImage light = PalettePictures::Get(kFractionDropDown, kPaletteViewLightGrey);
    EXPECT_NE(dark.pixel(10, 10), light.pixel(10, 10));
    EXPECT_EQ(PalettePictures::KeptCount(), 2u);
    // A classic picture looks the same in every view type and is kept once.
    PalettePictures::Get(193, kPaletteViewLightGrey);
    PalettePictures::Get(193, kPaletteViewDarkGrey);
    EXPECT_EQ(PalettePictures::KeptCount(), 3u);
}

TEST_F(PalettePicturesTest, LooksMapInkAndPaper) {
    const PaletteLook classic = PaletteLookFor(true, kPaletteViewDarkGrey);
    const PaletteLook light = PaletteLookFor(false, kPaletteViewLightGrey);
    const PaletteLook dark = PaletteLookFor(false, kPaletteViewDarkGrey);
    EXPECT_EQ(PaletteLookFor(false, kPaletteViewClassic).paper, light.paper);
    const struct {
        const PaletteLook* look;
        CanvasColor drawn;
        CanvasColor expected;
    } cases[] = {
        {&classic, kCanvasWhite, kPaletteKeyColor},
        {&classic, CanvasRgb(240, 240, 240), kPaletteKeyColor},
        {&classic, kCanvasBlack, kCanvasBlack},
        {&light, kCanvasWhite, light.paper},
        {&light, kCanvasBlack, light.ink},
        {&dark, kCanvasWhite, dark.paper},
        {&dark, kCanvasBlack, dark.ink},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PaletteLookPixel(*c.look, c.drawn), c.expected) << std::hex << c.drawn;
    }
    // Light ink on dark paper and the reverse: a half-covered pixel lies between the two.
    const CanvasColor half = PaletteLookPixel(dark, CanvasRgb(128, 128, 128));
    EXPECT_GT(CanvasRed(half), CanvasRed(dark.paper));
    EXPECT_LT(CanvasRed(half), CanvasRed(dark.ink));
    // No mix of the classic look is ever the key colour.
    for (uint32_t v = 0; v < 256; v += 5) {
        const CanvasColor mixed = PaletteLookPixel(classic, CanvasRgb(v, 0, v));
        EXPECT_NE(mixed, CanvasRgb(254, 0, 254));
    }
}

// A handler that fills item 0 with a fraction and item 1 with nothing: cell 0 holds exactly what the drawing
// context draws for that fraction at the fitted zoom, cell 1 stays the key colour.
TEST_F(PalettePicturesTest, CellHoldsWhatTheDrawingContextDrawsForTheItem) {
    ceqn_editor::RegisterPaletteHandler(false, 1, MakeTestFraction);
    const QImage picture = PalettePictures::Draw(kFractionDropDown, kPaletteViewLightGrey);
    ASSERT_EQ(picture.size(), QSize(72, 156));
    const PaletteMetrics& m = PaletteLevelMetrics(0);
    const PaletteLook look = PaletteLookFor(false, kPaletteViewLightGrey);
    const myrect cell0 = PerZoomPictureItemRect(m, 0, 0);
    const myrect cell1 = PerZoomPictureItemRect(m, 1, 0);
    EXPECT_EQ(CountOther(picture, cell1, kPaletteKeyColor), 0);
    // Outside the items every pixel is the key colour.
    EXPECT_EQ(CountOther(picture, myrect(0, 0, 72, m.margin), kPaletteKeyColor), 0);
    EXPECT_EQ(CountOther(picture, myrect(cell0.right, 0, cell1.left, 156), kPaletteKeyColor), 0);

    // The zoom the item was fitted at: the largest from 100 down at which the fraction fits with its margin.
    PaletteItemPainter painter;
    ASSERT_TRUE(painter.Build(PaletteItemRef{0, 1, 0}));
    CairoCanvas scratch;
    ASSERT_TRUE(scratch.Create(72, 156));
    const uint32_t zoom = painter.Paint(scratch, cell0, 100);
    ASSERT_GE(zoom, kPaletteMinItemZoom);
    ASSERT_LE(zoom, 100u);
    EXPECT_LE(painter.Extent().Width(), cell0.Width() - 2);
    EXPECT_LE(painter.Extent().Height(), cell0.Height() - 2);

    // The same fraction in an engine of its own, drawn by the drawing context on white.
    ceqn_editor engine;
    {
        ceq_infoholder holder;
        ASSERT_TRUE(ctempl_vertical_fraction::Insert(&engine, &holder, 23));
    }
    engine.zoom = zoom;
    engine.ForceLayoutBox(engine.root);
    ceq* root = engine.root;
    constexpr int32_t kPad = 20;
    CairoCanvas expected;
    ASSERT_TRUE(expected.Create(root->box.Width() + 2 * kPad, root->box.Height() + 2 * kPad));
    expected.SetBkMode(BackgroundMode::Transparent);
    expected.SetWindowOrigin(root->box.left - kPad, root->box.top - kPad);
    ceqn_draw draw(&engine);
    draw.DrawBox(&expected, root);

    // Same ink, pixel for pixel, in the light grey look; the rest of the cell is the tile.
    myrect drawn(expected.Width(), expected.Height(), 0, 0);
    for (int32_t y = 0; y < expected.Height(); ++y) {
        for (int32_t x = 0; x < expected.Width(); ++x) {
            if (expected.Pixel(x, y) != kCanvasWhite) {
                drawn = myrect(std::min(drawn.left, x), std::min(drawn.top, y), std::max(drawn.right, x + 1),
                               std::max(drawn.bottom, y + 1));
            }
        }
    }
    const myrect inked = InkBox(picture, cell0, look.paper);
    ASSERT_GT(drawn.Width(), 4);
    ASSERT_EQ(inked.Width(), drawn.Width());
    ASSERT_EQ(inked.Height(), drawn.Height());
    int differing = 0;
    for (int32_t y = 0; y < drawn.Height(); ++y) {
        for (int32_t x = 0; x < drawn.Width(); ++x) {
            const CanvasColor want = PaletteLookPixel(look, expected.Pixel(drawn.left + x, drawn.top + y));
            differing += FromQRgb(picture.pixel(inked.left + x, inked.top + y)) != want ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0);
    // Centred in the cell, with a pixel to spare on every side.
    EXPECT_GE(inked.left, cell0.left + 1);
    EXPECT_LE(inked.right, cell0.right - 1);
    EXPECT_LE(std::abs((inked.left - cell0.left) - (cell0.right - inked.right)), 2);
    EXPECT_LE(std::abs((inked.top - cell0.top) - (cell0.bottom - inked.bottom)), 2);
}

TEST_F(PalettePicturesTest, FaceShowsTheFirstItemThatInsertsSomething) {
    ceqn_editor::RegisterPaletteHandler(false, 1, MakeTestFraction);
    g_fractionItem = 3;
    EXPECT_EQ(PalettePictures::FaceItem(0, 1), 3);
    const QImage face = PalettePictures::Draw(kFractionFace, kPaletteViewLightGrey);
    ASSERT_EQ(face.size(), QSize(32, 36));
    EXPECT_GT(CountOther(face, myrect(0, 0, 32, 36), PaletteLookFor(false, kPaletteViewLightGrey).paper), 10);
    EXPECT_EQ(CountOther(face, myrect(0, 0, 32, 36), kPaletteKeyColor), 32 * 36);
    const QImage classicFace = PalettePictures::Draw(158, kPaletteViewLightGrey);
    ASSERT_EQ(classicFace.size(), QSize(32, 32));
    EXPECT_GT(CountOther(classicFace, myrect(0, 0, 32, 32), kPaletteKeyColor), 10);
    // A group whose handler inserts nothing has an empty face.
    g_fractionItem = 1000;
    EXPECT_EQ(PalettePictures::FaceItem(0, 1), -1);
    EXPECT_EQ(CountOther(PalettePictures::Draw(kFractionFace, kPaletteViewDarkGrey), myrect(0, 0, 32, 36),
                         kPaletteKeyColor),
              0);
}

// The ink of a picture, read from its indexes: the coverage summed over all pixels; of the pixels at least a quarter
// covered, their bounding box, how many separate marks (8-connected runs) they make, and in each column the
// distance from the first to the last of them.
struct PictureInk {
    myrect box;
    double area = 0;
    int marks = 0;
    std::vector<int> columnSpans;
};

PictureInk MeasureInk(const QImage& picture) {
    const int w = picture.width();
    const int h = picture.height();
    std::vector<uint8_t> inked(static_cast<size_t>(w) * h, 0);
    PictureInk ink;
    ink.box = myrect(w, h, 0, 0);
    std::vector<int> top(w, h), bottom(w, 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int index = picture.pixelIndex(x, y);
            if (index == kPaletteKeyIndex) {
                continue;
            }
            const double cover = static_cast<double>(index - 1) / kPaletteInkLevels;
            ink.area += cover;
            if (cover >= 0.25) {
                inked[static_cast<size_t>(y) * w + x] = 1;
                ink.box = myrect(std::min(ink.box.left, x), std::min(ink.box.top, y), std::max(ink.box.right, x + 1),
                                 std::max(ink.box.bottom, y + 1));
                top[x] = std::min(top[x], y);
                bottom[x] = std::max(bottom[x], y + 1);
            }
        }
    }
    for (int x = 0; x < w; ++x) {
        ink.columnSpans.push_back(std::max(0, bottom[x] - top[x]));
    }
    std::vector<std::pair<int, int>> stack;
    for (int start = 0; start < w * h; ++start) {
        if (inked[start] != 1) {
            continue;
        }
        ++ink.marks;
        inked[start] = 2;
        stack.emplace_back(start % w, start / w);
        while (!stack.empty()) {
            const auto [x, y] = stack.back();
            stack.pop_back();
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx;
                    const int ny = y + dy;
                    if (nx >= 0 && ny >= 0 && nx < w && ny < h && inked[static_cast<size_t>(ny) * w + nx] == 1) {
                        inked[static_cast<size_t>(ny) * w + nx] = 2;
                        stack.emplace_back(nx, ny);
                    }
                }
            }
        }
    }
    return ink;
}

// The runs of neighbouring columns whose ink spans at least `percent` of the ink's height, as [first, last).
std::vector<std::pair<int, int>> TallColumns(const PictureInk& ink, int percent) {
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < static_cast<int>(ink.columnSpans.size()); ++x) {
        if (100 * ink.columnSpans[x] < percent * ink.box.Height()) {
            continue;
        }
        if (!runs.empty() && runs.back().second == x) {
            runs.back().second = x + 1;
        } else {
            runs.emplace_back(x, x + 1);
        }
    }
    return runs;
}

// The face pictures of a template group at every size a palette shows them: the classic face and the faces of the
// four levels.
std::vector<int32_t> TemplateFaceIds(uint32_t group) {
    const PaletteGroupRecord* g = FindPaletteGroup(0, group);
    std::vector<int32_t> ids{g->classicFace};
    for (uint32_t level = 0; level < kPaletteZoomLevels; ++level) {
        ids.push_back(g->faceBase + static_cast<int32_t>(level));
    }
    return ids;
}

// Every template group's face, at every size, is about as large as the fraction's face with its two slots: a fair
// share of its ink's bounding box and of its ink, inside the picture with a pixel to spare.
TEST_F(PalettePicturesTest, EveryTemplateFaceHasAboutAsMuchInkAsTheFractions) {
    ScriptedMessageSink sink;
    ScopedMessageSink scoped(sink);
    const std::vector<int32_t> fraction = TemplateFaceIds(1);
    for (size_t size = 0; size < fraction.size(); ++size) {
        const PictureInk reference = MeasureInk(PalettePictures::Draw(fraction[size], kPaletteViewLightGrey));
        ASSERT_GT(reference.area, 20) << "size " << size;
        for (uint32_t group = 0; group < kPaletteGroupCount; ++group) {
            const QImage face = PalettePictures::Draw(TemplateFaceIds(group)[size], kPaletteViewLightGrey);
            const PictureInk ink = MeasureInk(face);
            SCOPED_TRACE(std::string(PaletteGroupName(0, group)) + " at size " + std::to_string(size));
            ASSERT_GT(ink.box.Width(), 0);
            EXPECT_GE(3 * ink.box.Width() * ink.box.Height(), reference.box.Width() * reference.box.Height());
            EXPECT_GE(2 * ink.area, reference.area);
            EXPECT_GE(ink.box.left, 1);
            EXPECT_GE(ink.box.top, 1);
            EXPECT_LE(ink.box.right, face.width() - 1);
            EXPECT_LE(ink.box.bottom, face.height() - 1);
        }
    }
    EXPECT_TRUE(sink.beeps.empty());
}

// The groups whose first item shows little of the group draw a sample of it on their faces, whose parts stay
// apart at every size: a base and its two script slots, a letter and its accent, two slots with a gap between
// them, a letter with the strut beside it standing above and below it, two lines of letters, relations and digits.
TEST_F(PalettePicturesTest, FaceSamplesShowTheirParts) {
    for (uint32_t group : {2u, 3u, 15u, 16u, 17u}) {
        PaletteItemPainter painter;
        EXPECT_TRUE(painter.BuildFaceSample(0, group)) << group;
        for (const int32_t id : TemplateFaceIds(group)) {
            const PictureInk ink = MeasureInk(PalettePictures::Draw(id, kPaletteViewDarkGrey));
            SCOPED_TRACE(std::string(PaletteGroupName(0, group)) + " picture " + std::to_string(id));
            const int width = ink.box.Width();
            switch (group) {
                case 2: EXPECT_GE(ink.marks, 3); break;
                case 3: EXPECT_GE(ink.marks, 2); break;
                case 17: EXPECT_GE(ink.marks, 6); break;
                case 15: {
                    const auto boxes = TallColumns(ink, 50);
                    EXPECT_EQ(boxes.size(), 2u);
                    if (boxes.size() >= 2) {
                        EXPECT_GE(4 * (boxes[1].first - boxes[0].second), width);
                    }
                    break;
                }
                case 16: {
                    const auto strut = TallColumns(ink, 90);
                    EXPECT_EQ(strut.size(), 1u);
                    if (strut.size() == 1) {
                        EXPECT_LE(3 * (strut[0].second - strut[0].first), width);
                        EXPECT_GE(2 * (strut[0].first - ink.box.left), width);
                    }
                    break;
                }
            }
        }
    }
    // The other groups' faces show their first items.
    PaletteItemPainter painter;
    EXPECT_FALSE(painter.BuildFaceSample(0, 1));
    EXPECT_FALSE(painter.BuildFaceSample(1, 2));
    EXPECT_EQ(painter.Engine().GetRoot()->firstChild, nullptr);
}

// The ink of the cells of a drop-down picture whose items insert something, as MeasureInk reads it.
struct CellInk {
    uint32_t item = 0;
    double area = 0;
    int64_t box = 0;  // the ink's bounding box, in pixels
};

std::vector<CellInk> MeasureDropDownCells(uint32_t kind, uint32_t group, uint32_t level, int64_t& cellArea) {
    const PaletteGroupRecord* g = FindPaletteGroup(kind, group);
    const QImage picture = PalettePictures::Draw(g->dropDownBase + static_cast<int32_t>(level), kPaletteViewLightGrey);
    const PaletteMetrics& m = PaletteLevelMetrics(level);
    cellArea = int64_t{m.item} * m.height;
    std::vector<CellInk> cells;
    PaletteItemPainter painter;
    for (int32_t r = 0; r < g->rows; ++r) {
        for (int32_t c = 0; c < g->columns; ++c) {
            const uint32_t item = static_cast<uint32_t>(r * g->columns + c);
            if (!painter.Build(PaletteItemRef{kind, group, item})) {
                continue;
            }
            const myrect rect = PerZoomPictureItemRect(m, c, r);
            const PictureInk ink = MeasureInk(picture.copy(rect.left, rect.top, rect.Width(), rect.Height()));
            cells.push_back({item, ink.area, int64_t{std::max(0, ink.box.Width())} * std::max(0, ink.box.Height())});
        }
    }
    return cells;
}

template <typename T>
T Median(std::vector<T> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? T{} : values[values.size() / 2];
}

// Every drop-down cell whose item inserts something can be read at every palette level: measured against the
// fraction group's cells at the same level, a group's median cell has at least 40 % of their median ink and an ink
// box of at least a twentieth of the cell, and no cell has less than a fifth of their ink.
TEST_F(PalettePicturesTest, EveryDropDownCellIsLegibleAtEveryLevel) {
    ScriptedMessageSink sink;
    ScopedMessageSink scoped(sink);
    for (uint32_t level = 0; level < kPaletteZoomLevels; ++level) {
        int64_t cellArea = 0;
        std::vector<double> fractionInk;
        for (const CellInk& cell : MeasureDropDownCells(0, 1, level, cellArea)) {
            fractionInk.push_back(cell.area);
        }
        const double reference = Median(fractionInk);
        ASSERT_GT(reference, 20) << "level " << level;
        for (uint32_t kind = 0; kind < 2; ++kind) {
            for (uint32_t group = 0; group < kPaletteGroupCount; ++group) {
                const std::vector<CellInk> cells = MeasureDropDownCells(kind, group, level, cellArea);
                SCOPED_TRACE(std::string(PaletteGroupName(kind, group)) + " at level " + std::to_string(level));
                ASSERT_FALSE(cells.empty());
                std::vector<double> inks;
                std::vector<int64_t> boxes;
                for (const CellInk& cell : cells) {
                    inks.push_back(cell.area);
                    boxes.push_back(cell.box);
                    EXPECT_GE(5 * cell.area, reference) << "item " << cell.item << ": ink " << cell.area << " of "
                                                        << reference;
                }
                EXPECT_GE(Median(inks) / reference, 0.4) << "median ink " << Median(inks) << " of " << reference;
                EXPECT_GE(20 * Median(boxes), cellArea) << "median ink box " << Median(boxes) << " of " << cellArea;
            }
        }
    }
    EXPECT_TRUE(sink.beeps.empty());
}

// The items that show only beside something are built there: a script after its base letter (a left script
// before it), a space and an alignment mark between two framed slots, a strut after a framed slot.
TEST_F(PalettePicturesTest, ScriptSpaceStrutAndAlignmentItemsStandAmongFramedSlots) {
    const struct {
        uint32_t group, item;
        std::vector<uint32_t> kinds;  // the kinds of the root box's children, in order
    } cases[] = {
        {2, 0, {ceq::kChar, ceq::kTemplate}},
        {2, 8, {ceq::kChar, ceq::kTemplate}},
        {2, 4, {ceq::kTemplate, ceq::kChar}},
        {15, 6, {ceq::kBox, ceq::kSpace, ceq::kBox}},
        {16, 0, {ceq::kBox, ceq::kStrut}},
        {17, 0, {ceq::kBox, ceq::kAlignMark, ceq::kBox}},
    };
    for (const auto& c : cases) {
        PaletteItemPainter painter;
        ASSERT_TRUE(painter.Build(PaletteItemRef{0, c.group, c.item})) << c.group << "/" << c.item;
        std::vector<uint32_t> kinds;
        for (const ceq* child = painter.Engine().GetRoot()->firstChild; child != nullptr; child = child->next) {
            kinds.push_back(child->kind);
            if (child->kind == ceq::kBox) {
                EXPECT_EQ(child->firstChild, nullptr) << "a slot is empty";
            }
        }
        EXPECT_EQ(kinds, c.kinds) << c.group << "/" << c.item;
    }
    // An item its group does not list still builds nothing.
    PaletteItemPainter painter;
    EXPECT_FALSE(painter.Build(PaletteItemRef{0, 15, 22}));
    EXPECT_EQ(painter.Engine().GetRoot()->firstChild, nullptr);
}

// The matrix items that open a dialog are drawn from their texts: no handler runs, no dialog opens, no beep.
TEST_F(PalettePicturesTest, DialogItemsAreDrawnFromTheirTexts) {
    CountingDialogs dialogs;
    SetPaletteDialogs(&dialogs);
    ScriptedMessageSink sink;
    ScopedMessageSink scoped(sink);
    ceqn_editor::RegisterPaletteHandler(false, 1, MakeTestFraction);
    g_testCalls = 0;
    const QImage matrices = PalettePictures::Draw(kMatrixDropDown, kPaletteViewLightGrey);
    SetPaletteDialogs(nullptr);
    ASSERT_EQ(matrices.size(), QSize(3 * 34 - 2 + 6, 5 * 38 - 2 + 6));
    const PaletteMetrics& m = PaletteLevelMetrics(0);
    const myrect cell9 = PerZoomPictureItemRect(m, 0, 3);
    const myrect cell10 = PerZoomPictureItemRect(m, 1, 3);
    const myrect cell11 = PerZoomPictureItemRect(m, 2, 3);
    const CanvasColor paper = PaletteLookFor(false, kPaletteViewLightGrey).paper;
    EXPECT_GT(CountOther(matrices, cell9, paper), 10);
    EXPECT_EQ(CountOther(matrices, cell9, kPaletteKeyColor), cell9.Width() * cell9.Height());
    // Three different matrices.
    EXPECT_NE(InkBox(matrices, cell9, paper).Width(), InkBox(matrices, cell10, paper).Width());
    EXPECT_GT(CountOther(matrices, cell11, paper), CountOther(matrices, cell9, paper));
    EXPECT_EQ(dialogs.calls, 0);
    EXPECT_TRUE(sink.messages.empty());
    EXPECT_TRUE(sink.beeps.empty());
    // The fence item that opens the fence-type dialog, through the real fence handler's group.
    const QImage fences = PalettePictures::Draw(2535, kPaletteViewLightGrey);
    EXPECT_GT(CountOther(fences, PerZoomPictureItemRect(m, 3, 5), paper), 10);
    EXPECT_EQ(dialogs.calls, 0);
    for (const PaletteItemRef item : {PaletteItemRef{0, 0, 23}, PaletteItemRef{0, 10, 24}, PaletteItemRef{0, 10, 27},
                                      PaletteItemRef{0, 13, 9}, PaletteItemRef{0, 13, 11}, PaletteItemRef{0, 14, 9},
                                      PaletteItemRef{0, 15, 41}}) {
        PaletteItemPainter painter;
        EXPECT_TRUE(painter.Build(item)) << item.group << "/" << item.item;
        EXPECT_GT(painter.Extent().Width(), 0);
    }
    EXPECT_EQ(PaletteDialogItemQxf(PaletteItemRef{0, 13, 8}), nullptr);
}

// Every cell that the registered handlers fill holds ink; a refused item beeps nowhere while it is drawn.
TEST_F(PalettePicturesTest, EveryCellTheHandlersFillHasInk) {
    ScriptedMessageSink sink;
    ScopedMessageSink scoped(sink);
    const PaletteMetrics& m = PaletteLevelMetrics(0);
    const PaletteLook look = PaletteLookFor(false, kPaletteViewDarkGrey);
    ceqn_editor engine;
    int filled = 0;
    for (uint32_t kind = 0; kind < 2; ++kind) {
        for (uint32_t group = 0; group < kPaletteGroupCount; ++group) {
            const PaletteGroupRecord* g = FindPaletteGroup(kind, group);
            const QImage picture = PalettePictures::Draw(g->dropDownBase, kPaletteViewDarkGrey);
            for (int32_t r = 0; r < g->rows; ++r) {
                for (int32_t c = 0; c < g->columns; ++c) {
                    const uint32_t item = static_cast<uint32_t>(r * g->columns + c);
                    if (PaletteDialogItemQxf(PaletteItemRef{kind, group, item}) != nullptr) {
                        continue;
                    }
                    ceq* empty = celem_box::Create(0, 0);
                    ASSERT_NE(empty, nullptr);
                    engine.ReplaceEquation(empty);
                    const bool inserts = kind == 0 ? engine.InsertTemplate(group, item) : engine.InsertSymbol(group, item);
                    if (inserts) {
                        ++filled;
                        EXPECT_GT(CountOther(picture, PerZoomPictureItemRect(m, c, r), look.paper), 0)
                            << g->handler << " item " << item;
                    }
                }
            }
        }
    }
    EXPECT_GT(filled, 50);  // the template groups 0 to 12 at least
    sink.Clear();
    PalettePictures::Draw(2490, kPaletteViewLightGrey);  // accents: handlers that refuse beep
    EXPECT_TRUE(sink.beeps.empty());
}

}  // namespace

namespace {

// The accent group's first item takes the accents off the letter before the caret: its cell shows the letter it
// leaves, drawn from a letter that had an accent, and its tool tip says what it does.
TEST_F(PalettePicturesTest, TheAccentRemovalCellShowsALetterAndSaysWhatItDoes) {
    ScriptedMessageSink sink;
    ScopedMessageSink scoped(sink);
    PaletteItemPainter painter;
    ASSERT_TRUE(painter.Build(PaletteItemRef{0, 3, 0}));
    const ceq* root = painter.Engine().GetRoot();
    ASSERT_NE(root->firstChild, nullptr);
    EXPECT_EQ(root->firstChild->kind, ceq::kChar);
    EXPECT_EQ(root->firstChild->param, static_cast<uint32_t>('x'));
    EXPECT_EQ(root->firstChild->next, nullptr);

    const PaletteGroupRecord* accents = FindPaletteGroup(0, 3);
    ASSERT_NE(accents, nullptr);
    const PaletteMetrics& m = PaletteLevelMetrics(0);
    const PaletteLook look = PaletteLookFor(false, kPaletteViewDarkGrey);
    const QImage picture = PalettePictures::Draw(accents->dropDownBase, kPaletteViewDarkGrey);
    const myrect cell0 = PerZoomPictureItemRect(m, 0, 0);
    const myrect cell3 = PerZoomPictureItemRect(m, 3 % accents->columns, 3 / accents->columns);
    EXPECT_GT(CountOther(picture, cell0, look.paper), 10);
    // The bare letter: less ink than the same letter with its bar.
    EXPECT_LT(CountOther(picture, cell0, look.paper), CountOther(picture, cell3, look.paper));
    EXPECT_TRUE(sink.beeps.empty());
    EXPECT_EQ(PaletteItemToolTip(PaletteItemRef{0, 3, 0}), "Remove Accents");
    EXPECT_EQ(PaletteItemToolTip(PaletteItemRef{0, 3, 3}), "Accents");
}

// A symbol's tooltip is its command; a variant drawn apart from a neighbour by size, lines or design says how.
TEST_F(PalettePicturesTest, VariantTooltipsNameWhatDiffers) {
    const struct {
        uint32_t group, item;
        const char* tip;
    } cases[] = {
        {3, 0, "\\subset"},
        {3, 24, "\\subsetsmall (small \\subset)"},
        {3, 27, "\\cupsmall (small \\cup)"},
        {4, 0, "\\nsubset"},
        {4, 2, "\\nsubsetsmall (small \\nsubset)"},
        {4, 20, "\\nsubseteq (one line under the relation)"},
        {4, 22, "\\nsubseteqq (two lines under the relation)"},
        {6, 8, "\\lneq"},
        {12, 16, "\\hbar (h with a level bar)"},
        {12, 17, "\\hslash (h with a slanted stroke)"},
        {12, 18, "\\hbarwide (upright h with a wide bar)"},
        {13, 12, "\\euro (euro sign)"},
        {13, 13, "\\euro2 (narrow euro sign)"},
        {13, 14, "\\euro3 (wide euro sign)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PaletteItemToolTip(PaletteItemRef{1, c.group, c.item}), c.tip) << c.group << " " << c.item;
    }
}

}  // namespace


namespace {

// What a built item holds, as the QXF content text of its scratch equation (without the header, whose date moves).
std::string BuiltText(PaletteItemPainter& painter) {
    ceqn_export_mgr writer;
    mystring out;
    writer.WriteDocument(&painter.Engine(), out);
    const std::string whole(out.c_str(), out.GetLength());
    const size_t content = whole.find("\\CONTENT");
    return content == std::string::npos ? whole : whole.substr(content);
}

// The pixels of two cells of a picture whose colours lie far apart (a quarter of the ink's range or more).
int CellsApart(const QImage& picture, const myrect& a, const myrect& b) {
    int apart = 0;
    for (int32_t y = 0; y < a.Height(); ++y) {
        for (int32_t x = 0; x < a.Width(); ++x) {
            const int p = qGray(picture.pixel(a.left + x, a.top + y));
            const int q = qGray(picture.pixel(b.left + x, b.top + y));
            apart += std::abs(p - q) >= 48 ? 1 : 0;
        }
    }
    return apart;
}

// The source and the steps each symbol row's glyph was made by, from the fonts' layout table: rows made alike from
// one character (\nin, \ninlslash and \ninrslash ...) hold the same glyph, while a variant made smaller, narrower
// or struck through from its neighbour's character (\ninsmall, \euro2 ...) does not.
std::map<uint32_t, std::string> SymbolCharacters() {
    std::map<uint32_t, std::string> characters;
    std::ifstream table(std::string(QX_TEST_DATA_DIR) + "/../../resources/fonts/layout.tsv");
    std::string line;
    while (std::getline(table, line)) {
        std::vector<std::string> fields;
        std::stringstream split(line);
        for (std::string field; std::getline(split, field, '\t');) {
            fields.push_back(field);
        }
        if (fields.size() > 6 && fields[0] == "symbol") {
            characters[static_cast<uint32_t>(std::stoul(fields[1]))] =
                fields[6] + "\t" + (fields.size() > 7 ? fields[7] : std::string());
        }
    }
    return characters;
}

// The symbol row a built item holds alone ("\CONTENT{\B{\S(id)}}"); -1 for anything else.
int64_t LoneSymbol(std::string built) {
    built.erase(std::remove_if(built.begin(), built.end(), [](char c) { return c == '\r' || c == '\n'; }),
                built.end());
    const std::string head = "\\CONTENT{\\B{\\S(";
    if (built.rfind(head, 0) != 0) {
        return -1;
    }
    const size_t close = built.find(')', head.size());
    if (close == std::string::npos || built.compare(close, 3, ")}}") != 0) {
        return -1;
    }
    return std::stoll(built.substr(head.size(), close - head.size()));
}

// Cells that still draw alike although their items differ, for causes outside the palette pictures: the accents
// 3 and 27 are the same arrow in the fonts; Alpha and Lambda differ by a crossbar. `level` -1 stands for every
// level, the items {0, 0} for every pair of the group.
struct StillAlike {
    uint32_t kind, group;
    int32_t level;
    uint32_t first, second;
};
constexpr StillAlike kStillAlike[] = {
    {0, 3, -1, 4, 21},
    {1, 0, -1, 0, 10},
};

bool StillLooksAlike(uint32_t kind, uint32_t group, uint32_t level, uint32_t first, uint32_t second) {
    for (const StillAlike& a : kStillAlike) {
        if (a.kind == kind && a.group == group && (a.level < 0 || static_cast<uint32_t>(a.level) == level) &&
            ((a.first == 0 && a.second == 0) || (a.first == first && a.second == second))) {
            return true;
        }
    }
    return false;
}

// Each drop-down cell shows its own item, at 100 % and at 200 %: in every group, template and symbol, no two cells
// draw the same picture, or pictures a few pixels apart, unless their items build the same equation or symbols
// that the fonts draw from one character. The script
// slots stand where each script goes, the arrows over and under a slot point their own ways, every space tells its
// width, and every symbol is drawn from its own glyph.
TEST_F(PalettePicturesTest, NoTwoCellsOfAGroupLookAlikeUnlessTheirItemsDoTheSame) {
    ScriptedMessageSink sink;
    ScopedMessageSink scoped(sink);
    // QX_ALIKE_DIR names a folder for every group's picture and for the pairs found alike, one PNG a pair; with it
    // the pairs known to look alike are reported too.
    const char* dumpDir = std::getenv("QX_ALIKE_DIR");
    std::map<uint32_t, std::string> characters = SymbolCharacters();
    ASSERT_FALSE(characters.empty());
    for (uint32_t level : {0u, 2u}) {
        const PaletteMetrics& m = PaletteLevelMetrics(level);
        // Apart by more than a stroke's end: at least a hundred-and-fiftieth of the cell at 100 % (8 pixels). The
        // rules and arrow shafts stay about a pixel thick at every size, so what tells two cells apart (an arrow's
        // head, a matrix's short rules) grows with the cell's width, not with its area: so does the bound.
        const PaletteMetrics& base = PaletteLevelMetrics(0);
        const int least = base.item * base.height / 150 * m.item / base.item;
        for (uint32_t kind = 0; kind < 2; ++kind) {
            for (uint32_t group = 0; group < kPaletteGroupCount; ++group) {
                const PaletteGroupRecord* g = FindPaletteGroup(kind, group);
                const QImage picture =
                    PalettePictures::Draw(g->dropDownBase + static_cast<int32_t>(level), kPaletteViewLightGrey);
                if (dumpDir != nullptr) {
                    picture.save(QString::asprintf("%s/k%u-g%u-l%u.png", dumpDir, kind, group, level));
                }
                struct Drawn {
                    uint32_t item;
                    myrect rect;
                    std::string built;
                };
                std::vector<Drawn> cells;
                PaletteItemPainter painter;
                for (int32_t r = 0; r < g->rows; ++r) {
                    for (int32_t c = 0; c < g->columns; ++c) {
                        const uint32_t item = static_cast<uint32_t>(r * g->columns + c);
                        if (painter.Build(PaletteItemRef{kind, group, item})) {
                            cells.push_back({item, PerZoomPictureItemRect(m, c, r), BuiltText(painter)});
                        }
                    }
                }
                for (size_t i = 0; i < cells.size(); ++i) {
                    for (size_t j = i + 1; j < cells.size(); ++j) {
                        if (cells[i].built == cells[j].built) {
                            continue;
                        }
                        // Two symbols whose glyphs the fonts made from one character insert that character's look.
                        const int64_t si = LoneSymbol(cells[i].built);
                        const int64_t sj = LoneSymbol(cells[j].built);
                        for (const int64_t s : {si, sj}) {
                            EXPECT_TRUE(s < 0 || characters.count(static_cast<uint32_t>(s)) != 0)
                                << "symbol " << s << " is no row of the fonts' layout table";
                        }
                        if (si >= 0 && sj >= 0 && characters.count(static_cast<uint32_t>(si)) != 0 &&
                            characters[static_cast<uint32_t>(si)] == characters[static_cast<uint32_t>(sj)]) {
                            continue;
                        }
                        const int apart = CellsApart(picture, cells[i].rect, cells[j].rect);
                        if (dumpDir == nullptr && StillLooksAlike(kind, group, level, cells[i].item, cells[j].item)) {
                            continue;
                        }
                        EXPECT_GE(apart, least) << PaletteGroupName(kind, group) << " (kind " << kind << ", group "
                                                << group << ") at level " << level << ": items " << cells[i].item
                                                << " and " << cells[j].item << " are " << apart
                                                << " pixels apart; they build\n  " << cells[i].built << "\n  "
                                                << cells[j].built;
                        if (apart < least && dumpDir != nullptr) {
                            const myrect& a = cells[i].rect;
                            const myrect& b = cells[j].rect;
                            QImage pair(a.Width() * 2 + 4, a.Height(), QImage::Format_RGB32);
                            pair.fill(Qt::white);
                            for (int32_t y = 0; y < a.Height(); ++y) {
                                for (int32_t x = 0; x < a.Width(); ++x) {
                                    pair.setPixel(x, y, picture.pixel(a.left + x, a.top + y));
                                    pair.setPixel(a.Width() + 4 + x, y, picture.pixel(b.left + x, b.top + y));
                                }
                            }
                            pair.save(QString::asprintf("%s/k%u-g%u-l%u-%u-%u.png", dumpDir, kind, group, level,
                                                        cells[i].item, cells[j].item));
                        }
                    }
                }
            }
        }
    }
    EXPECT_TRUE(sink.beeps.empty());
}

}  // namespace
}  // namespace QX_TEST_FILE
