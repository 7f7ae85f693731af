// Drawing the palette pictures with the program's fonts (Release targets): the 18 faces of the template palette at
// level 0 (median <= 15 ms); the symbol arrow drop-down of 96 items at level 0 (<= 40 ms) and level 3 (<= 120 ms),
// with the integral drop-down (40 items, handlers present) beside them for comparison; and every picture of one
// level and view type kept (heap bytes kept <= 30 MB, "kept_bytes").
#include <benchmark/benchmark.h>

#include <string>

#include "app/framework/palette_view_type.h"
#include "editing/ceqn_editor.h"
#include "platform/fonts/program_fonts.h"
#include "support/counting_heap.h"
#include "support/qt_bench_main.h"
#include "ui/frames/palettes/palette_pictures.h"

namespace {

void Prepare() {
    static const bool ready = [] {
        RegisterProgramFonts(std::string(QX_BIN_DIR) + "/Quintalex Fonts/PDF Fonts/");
        ceqn_editor first;  // the insertion handlers register with the first engine
        return true;
    }();
    (void)ready;
}

void BM_TemplateFacesLevel0(benchmark::State& state) {
    Prepare();
    for (auto _ : state) {
        for (uint32_t group = 0; group < kPaletteGroupCount; ++group) {
            QImage face = PalettePictures::Draw(PalettePictureIdOf(0, group, true, false, 0), kPaletteViewLightGrey);
            benchmark::DoNotOptimize(face.constBits());
        }
    }
}

void BM_DropDown(benchmark::State& state) {
    Prepare();
    const int32_t id = static_cast<int32_t>(state.range(0));
    QImage picture;
    for (auto _ : state) {
        picture = PalettePictures::Draw(id, kPaletteViewLightGrey);
        benchmark::DoNotOptimize(picture.constBits());
    }
    // How much of the picture the items cover (0 while the group has no handler).
    int64_t items = 0;
    for (int y = 0; y < picture.height(); ++y) {
        const uchar* line = picture.constScanLine(y);
        for (int x = 0; x < picture.width(); ++x) {
            items += line[x] != kPaletteKeyIndex ? 1 : 0;
        }
    }
    state.counters["item_pixels"] = static_cast<double>(items);
}

void BM_AllPicturesOfOneLevel(benchmark::State& state) {
    Prepare();
    const uint32_t level = static_cast<uint32_t>(state.range(0));
    size_t kept = 0;
    for (auto _ : state) {
        PalettePictures::Forget();
        const size_t before = heap::Live();
        for (uint32_t kind = 0; kind < 2; ++kind) {
            for (uint32_t group = 0; group < kPaletteGroupCount; ++group) {
                for (bool face : {true, false}) {
                    PalettePictures::Get(PalettePictureIdOf(kind, group, face, false, level), kPaletteViewDarkGrey);
                }
            }
        }
        kept = heap::Live() - before;
    }
    PalettePictures::Forget();
    state.counters["kept_bytes"] = static_cast<double>(kept);
}

BENCHMARK(BM_TemplateFacesLevel0)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
// 2500 / 2503: symbol arrows at levels 0 and 3; 2550 / 2553: template integrals at levels 0 and 3.
BENCHMARK(BM_DropDown)
    ->Arg(2500)
    ->Arg(2503)
    ->Arg(2550)
    ->Arg(2553)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_AllPicturesOfOneLevel)->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv); }
