// Copy of a 5,000-node selection with the default options at copy rate 100 %: the QXF flavour, the PNG carrying the
// equation, the BMP, the metafile and the SVG document, built headless as the window's clipboard gets them.
// Targets (Release tree): the whole copy <= 150 ms; its WriteEmfWithEquation <= 30 ms. The counter
// "heap_peak_bytes" is the copy's peak heap. QX_BENCH_SMOKE=1 shrinks the selection for the smoke run under ctest.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/clipboard_flavours.h"
#include "editing/caction_copy.h"
#include "editing/ceqn_editor.h"
#include "exchange/equation_metafile.h"
#include "model/qxf_settings.h"
#include "model/qxf_equation.h"
#include "platform/fonts/program_fonts.h"
#include "support/bench_util.h"
#include "support/counting_heap.h"
#include "support/editing_equation.h"
#include "support/qxf_document.h"

namespace {

const std::string& SelectionText() {
    static const std::string text = [] {
        RegisterProgramFonts(std::string(QX_BIN_DIR) + "/Quintalex Fonts/PDF Fonts/");
        return qxbench::DocumentTextOf(qxbench::MakeEditingEquation(qxbench::Smoke() ? 200 : 5000),
                                       QxfBuiltInSettings());
    }();
    return text;
}

mystring AsMystring(const std::string& s) {
    mystring m;
    m.Assign(s.data(), s.size());
    return m;
}

void BM_CopyDefaultFlavours(benchmark::State& state) {
    const mystring qxf = AsMystring(SelectionText());
    const uint32_t mask = CopyFlavourMask();
    std::vector<ClipboardFlavour> flavours;
    heap::ResetPeak();
    const size_t before = heap::Live();
    for (auto _ : state) {
        if (!BuildEquationFlavours(qxf, mask, flavours)) {
            state.SkipWithError("the copy failed");
            return;
        }
        benchmark::DoNotOptimize(flavours.data());
    }
    state.counters["heap_peak_bytes"] = static_cast<double>(heap::Peak() - before);
    state.counters["flavours"] = static_cast<double>(flavours.size());
}
BENCHMARK(BM_CopyDefaultFlavours)->Unit(benchmark::kMillisecond);

void BM_WriteEmfWithEquation(benchmark::State& state) {
    auto snapshot = EquationSnapshot::Read(SelectionText(), 100);
    if (snapshot == nullptr) {
        state.SkipWithError("the equation could not be read");
        return;
    }
    std::string emf;
    for (auto _ : state) {
        if (!WriteEmfWithEquation(&snapshot->Engine(), 100, nullptr, emf)) {
            state.SkipWithError("the metafile failed");
            return;
        }
        benchmark::DoNotOptimize(emf.data());
    }
    state.counters["emf_bytes"] = static_cast<double>(emf.size());
}
BENCHMARK(BM_WriteEmfWithEquation)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
