// Space kinds measured in "QXTimes" through the reference font service, here the table-driven fake.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "foundation/font/mychar.h"
#include "model/unit.h"
#include "platform/fonts/fake_font_service.h"

namespace QX_TEST_FILE {
namespace {

// Units per em 1000: at 20 px one pixel is 50 units.
FakeFace TimesTable() {
    FakeFace f;
    f.family = "QXTimes";
    f.units.unitsPerEm = 1000;
    f.units.winAscent = 900;
    f.units.winDescent = 250;
    f.units.avgCharWidth = 480;
    f.units.hheaAscender = 900;
    f.units.hheaDescender = -250;
    f.glyphs[U' '] = FakeGlyph{250, 0, 0, 0, 0, false};  // advance 5 px
    f.glyphs[U'M'] = FakeGlyph{890, 50, 0, 840, 660};    // black box x 1..17: 16 px
    f.glyphs[U'n'] = FakeGlyph{520, 60, 0, 500, 460};    // black box x 1..10: 9 px
    return f;
}

class MeasuredSpaces : public ::testing::Test {
protected:
    void SetUp() override {
        auto fake = std::make_unique<FakeFontService>();
        FakeFace other = TimesTable();
        other.family = "Other Face";
        other.glyphs[U'M'] = FakeGlyph{2000, 0, 0, 2000, 660};
        fake->AddFace(other);  // the fallback: a wrong face would give other numbers
        fake->AddFace(TimesTable());
        scope_ = std::make_unique<ScopedReferenceFonts>(std::move(fake));
    }
    void TearDown() override { scope_.reset(); }

    std::unique_ptr<ScopedReferenceFonts> scope_;
};

TEST_F(MeasuredSpaces, EmAndNWidthsComeFromQXTimes) {
    const struct {
        uint32_t kind;
        float want;
    } cases[] = {
        {6, 16.0f},         {2, 16.0f / 6.0f}, {3, 16.0f / 3.0f}, {4, 8.0f},  {7, 2.0f},
        {8, 4.0f},          {25, 1.0f},        {5, 5.0f},         {28, 9.0f}, {29, 4.5f},
    };
    for (const auto& c : cases) {
        // The zoom enters only through the point size.
        EXPECT_FLOAT_EQ(GetSpaceKindWidth(c.kind, 20.0f, 300), c.want) << "kind " << c.kind;
    }

    // Kind 6 equals the bounds width of 'M' measured directly.
    mychar m;
    m.face = "QXTimes";
    m.size = 20.0f;
    m.code = 'M';
    m.Measure(100.0f);
    EXPECT_FLOAT_EQ(GetSpaceKindWidth(6, 20.0f, 100), static_cast<float>(m.bounds.right - m.bounds.left));
    // At 40 points everything doubles.
    EXPECT_FLOAT_EQ(GetSpaceKindWidth(6, 40.0f, 100), 32.0f);
}

TEST_F(MeasuredSpaces, LettersMeasuredInAPassServeOnlyThatPass) {
    const uint32_t kinds[] = {6, 28, 5, 2};
    const float sizes[] = {20.0f, 37.0f};
    auto widths = [&] {
        std::vector<float> out;
        for (const float size : sizes) {
            for (const uint32_t kind : kinds) {
                out.push_back(GetSpaceKindWidth(kind, size, 100));
            }
        }
        return out;
    };
    const std::vector<float> outside = widths();
    {
        const mychar_measure_pass pass;
        // Asked again and again, at two sizes, in the order row spacing asks: what a pass-free measurement gives.
        for (int round = 0; round < 3; ++round) {
            EXPECT_EQ(widths(), outside) << round;
        }
    }
    // Another service with a wider 'M' and a wider space: the next pass measures on it.
    auto wide = std::make_unique<FakeFontService>();
    FakeFace times = TimesTable();
    times.glyphs[U'M'] = FakeGlyph{1780, 50, 0, 1680, 660};
    times.glyphs[U' '] = FakeGlyph{500, 0, 0, 0, 0, false};
    wide->AddFace(times);
    const ScopedReferenceFonts swapped(std::move(wide));
    const std::vector<float> outsideWide = widths();
    EXPECT_NE(outsideWide, outside);
    const mychar_measure_pass pass;
    EXPECT_EQ(widths(), outsideWide);
    EXPECT_EQ(widths(), outsideWide);
}

}  // namespace
}  // namespace QX_TEST_FILE
