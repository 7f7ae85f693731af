// Building the Style page's eleven font lists from 3,000 installed families of a fake font service (TrueType,
// CFF, Type 1 and bitmap families, some listed twice in another case). Target: median <= 100 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/fonts/fake_font_service.h"
#include "support/qt_bench_main.h"
#include "ui/dialogs/style_page.h"
#include "ui/frames/controls/font_combo_box.h"

namespace {

std::unique_ptr<FakeFontService> ManyFamilies(int count) {
    auto fake = std::make_unique<FakeFontService>();
    fake->AddFace(FakeFace::Standard("Liberation Serif"));
    const FontFamilyFormat formats[] = {FontFamilyFormat::kTrueType, FontFamilyFormat::kOpenTypeCff,
                                        FontFamilyFormat::kTrueType, FontFamilyFormat::kType1,
                                        FontFamilyFormat::kBitmap};
    for (int i = 1; i < count; ++i) {
        // Names in no particular order, so that sorting has work to do.
        std::string name = "Family " + std::to_string((i * 7919) % 100000);
        if (i % 50 == 0) {
            name = "FAMILY " + std::to_string(((i - 1) * 7919) % 100000);  // a repeat in another case
        }
        fake->AddFamily(std::move(name), formats[i % 5]);
    }
    return fake;
}

void BM_StylePageFontLists(benchmark::State& state) {
    ScopedReferenceFonts fonts(ManyFamilies(3000));
    size_t listed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto page = std::make_unique<CDefineStylePage>();
        state.ResumeTiming();
        page->OnInitDialog();
        listed = static_cast<size_t>(page->FontList(10)->count());
        state.PauseTiming();
        page.reset();
        state.ResumeTiming();
    }
    state.counters["entries"] = static_cast<double>(listed);
}

BENCHMARK(BM_StylePageFontLists)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv); }
