// Speed and memory of text measuring on the real fonts. Targets (Release tree): a warm mychar::Measure over 200
// repeated face/style/size/code combinations <= 1 us per call; the first Open of a face <= 20 ms; measuring codes
// 32-255 in 10 faces x 4 styles x 20 pixel heights keeps the process under 200 MiB (counter "peak_MiB").
// QX_BENCH_SMOKE=1 shrinks the sizes for the smoke run under ctest.
#include <benchmark/benchmark.h>

#include "support/bench_util.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "foundation/font/mychar.h"
#include "platform/fonts/font_service.h"

namespace {

using qxbench::Smoke;
using qxbench::PeakMiB;

const char* const kFaces[] = {"Times New Roman", "Arial",       "Courier New",     "Liberation Serif",
                              "Liberation Sans", "Liberation Mono", "DejaVu Sans", "DejaVu Serif",
                              "DejaVu Sans Mono", "NoSuchFace"};

void BM_WarmMeasure(benchmark::State& state) {
    std::vector<mychar> chars;
    const float sizes[] = {9.0f, 10.5f, 12.0f, 18.0f, 24.0f};
    for (int i = 0; i < 200; ++i) {
        mychar c;
        c.face = kFaces[i % 6];
        c.style = static_cast<uint32_t>((i / 6) % 4);
        c.size = sizes[(i / 24) % 5];
        c.code = static_cast<uint16_t>(i % 3 == 0 ? 0x1D1 : 'A' + (i * 7) % 58);
        c.Measure(300.0f);  // warm the caches
        chars.push_back(c);
    }
    size_t i = 0;
    for (auto _ : state) {
        mychar& c = chars[i];
        benchmark::DoNotOptimize(c.Measure(300.0f));
        benchmark::DoNotOptimize(c.advance);
        i = i + 1 == chars.size() ? 0 : i + 1;
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_WarmMeasure);

void BM_FirstOpen(benchmark::State& state) {
    ReferenceFonts().CollectInstalledFonts();  // fontconfig's own start-up is not the face's
    size_t face = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<FontService> fonts = MakeSystemFontService();
        state.ResumeTiming();
        const FontHandle h = fonts->Open(kFaces[face % 9], face % 2 == 1, false, 16, 2);
        FontTextMetrics tm;
        FontGlyphMetrics gm;
        benchmark::DoNotOptimize(fonts->TextMetrics(h, tm));
        benchmark::DoNotOptimize(fonts->GlyphMetrics(h, 'x', false, gm));
        state.PauseTiming();
        fonts.reset();
        state.ResumeTiming();
        ++face;
    }
}
BENCHMARK(BM_FirstOpen)->Unit(benchmark::kMillisecond);

void BM_ManyFacesMemory(benchmark::State& state) {
    const int faces = Smoke() ? 2 : 10;
    const int heights = Smoke() ? 2 : 20;
    for (auto _ : state) {
        std::unique_ptr<FontService> previous = ReplaceReferenceFonts(MakeSystemFontService());
        mychar c;
        for (int f = 0; f < faces; ++f) {
            c.face = kFaces[f];
            for (uint32_t style = 0; style < 4; ++style) {
                c.style = style;
                for (int h = 0; h < heights; ++h) {
                    c.size = 6.0f + 3.0f * static_cast<float>(h);
                    for (uint16_t code = 32; code < 256; ++code) {
                        c.code = code;
                        benchmark::DoNotOptimize(c.Measure(100.0f));
                    }
                }
            }
        }
        ReplaceReferenceFonts(std::move(previous));
    }
    state.counters["peak_MiB"] = PeakMiB();
}
BENCHMARK(BM_ManyFacesMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
