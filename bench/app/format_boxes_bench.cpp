// The format boxes on Qt's offscreen platform: showing the format at the caret of a 2,000-node equation with
// 1,000 more families in the font box and the size window shown (the current format recomputed each time), and
// filling a font box with 1,000 families.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDockWidget>

#include <cstdlib>
#include <string>

#include "editing/ceqn_editor.h"
#include "model/ceq.h"
#include "platform/fonts/fake_font_service.h"
#include "support/editor_window.h"
#include "support/qt_bench_main.h"
#include "ui/frames/combos/font_name_combo.h"
#include "ui/frames/edit_bar.h"
#include "ui/frames/frame_bars.h"
#include "ui/frames/mainframe.h"

namespace {

bool Smoke() { return std::getenv("QX_BENCH_SMOKE") != nullptr; }

// 1,000 families of mixed kinds and names.
void AddFamilies(FakeFontService& fonts, int count) {
    for (int i = 0; i < count; ++i) {
        const FontFamilyFormat format = i % 7 == 0 ? FontFamilyFormat::kType1 : FontFamilyFormat::kTrueType;
        fonts.AddFamily("Family " + std::to_string((i * 7919) % 10007) + (i % 3 == 0 ? " Bold" : ""), format);
    }
}

void BM_UpdateFormatCombos(benchmark::State& state) {
    BenchEditorWindow w;
    if (!w.Start(state) || !w.Load(state, Smoke() ? 200 : 2000)) {
        return;
    }
    CMainFrame* frame = w.app.MainFrame();
    FakeFontService extra;
    AddFamilies(extra, 1000);
    frame->Bars().EditBar()->FontBox()->FillFontList(extra);
    frame->Bars().SizeBar()->show();
    ceqn_editor* e = w.doc->Engine();
    // The caret in the middle of the line.
    ceq* node = e->currentBox != nullptr ? e->currentBox->firstChild : nullptr;
    for (int i = 0; node != nullptr && i < (Smoke() ? 100 : 1000); ++i) {
        node = node->next;
    }
    e->caretElement = node;
    e->UpdateCaretRect();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        frame->UpdateFormatCombos(e);
    }
    state.counters["fonts"] = static_cast<double>(frame->Bars().EditBar()->FontBox()->count());
}
BENCHMARK(BM_UpdateFormatCombos)->Unit(benchmark::kMicrosecond)->Iterations(500)->Repetitions(5)->ReportAggregatesOnly();

void BM_FillFontBox(benchmark::State& state) {
    FakeFontService fonts;
    AddFamilies(fonts, 1000);
    for (auto _ : state) {
        HFontComboBox box;
        box.FillFontList(fonts);
        benchmark::DoNotOptimize(box.count());
    }
}
BENCHMARK(BM_FillFontBox)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(5)->ReportAggregatesOnly();

}  // namespace

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv); }
