// A 281 x 464 palette picture with its key colour drawn through CTransparentBitmap onto a widget-sized canvas
// image: copied 1:1 in the grey views (target: median <= 0.5 ms) and stretched to 150 % in the classic view
// (target: median <= 1 ms). The counter "masks" is how many key masks the picture built over the whole run (1).
#include <benchmark/benchmark.h>

#include <QPainter>

#include "app/framework/palette_view_type.h"
#include "app/framework/widget_canvas.h"
#include "support/qt_bench_main.h"
#include "ui/frames/controls/transparent_bitmap.h"

namespace {

constexpr CanvasColor kKey = CanvasRgb(255, 0, 255);

// A palette-like picture: cells of symbols on the key colour.
QImage PalettePicture() {
    QImage image(281, 464, QImage::Format_RGB32);
    image.fill(qRgb(255, 0, 255));
    QPainter painter(&image);
    painter.setPen(Qt::black);
    for (int y = 0; y < 464; y += 29) {
        for (int x = 0; x < 281; x += 28) {
            painter.fillRect(x + 3, y + 3, 18, 20, QColor(40 + x % 200, 90, 160 + y % 90));
            painter.drawLine(x + 5, y + 12, x + 20, y + 12);
        }
    }
    return image;
}

void DrawPicture(benchmark::State& state, int32_t viewType) {
    ScopedPaletteViewType view(viewType);
    CTransparentBitmap bitmap(PalettePicture());
    bitmap.SetScale(150);
    WidgetCanvas surface;
    if (!surface.Fit(QSize(640, 720))) {
        state.SkipWithError("no canvas image");
        return;
    }
    QImage target = surface.Image();
    for (auto _ : state) {
        QPainter painter(&target);
        bitmap.Draw(painter, 4, 4, kKey);
        painter.end();
        benchmark::DoNotOptimize(target.constBits());
    }
    state.counters["masks"] = static_cast<double>(bitmap.MaskBuilds());
}

void BM_TransparentPictureGrey(benchmark::State& state) { DrawPicture(state, kPaletteViewLightGrey); }
void BM_TransparentPictureClassic150(benchmark::State& state) { DrawPicture(state, kPaletteViewClassic); }

BENCHMARK(BM_TransparentPictureGrey)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_TransparentPictureClassic150)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv); }
