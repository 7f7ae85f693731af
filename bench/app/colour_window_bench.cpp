// The colour window on Qt's offscreen platform: the format refresh's share on every keystroke, that is the colour
// at the caret handed over and the shown window repainted, with 500 colours in each list. The program's files go
// to a temporary home folder.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDockWidget>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "editing/ceqn_editor.h"
#include "support/editor_window.h"
#include "support/qt_bench_main.h"
#include "ui/frames/colour/colour_bar.h"
#include "ui/frames/frame_bars.h"
#include "ui/frames/mainframe.h"

namespace {

bool Smoke() { return std::getenv("QX_BENCH_SMOKE") != nullptr; }

void AddColours(ceqn_color_table& table, int count) {
    for (int i = 0; i < count; ++i) {
        color_unit_t c = ceqn_color_table::BuiltIn(2 + i % 7);
        c.SetName(("Colour number " + std::to_string(i) + (i % 5 == 0 ? " with a rather long name" : "")).c_str());
        c.channels[0] = static_cast<uint16_t>(i * 131);
        uint32_t id = 0;
        table.AddNew(&c, &id);
    }
}

void BM_SetCurrentColorsAndRepaint(benchmark::State& state) {
    BenchEditorWindow w;
    if (!w.Start(state)) {
        return;
    }
    CMainFrame* frame = w.app.MainFrame();
    CColorListDialogBar* bar = frame->Bars().ColourWindow();
    if (bar == nullptr) {
        state.SkipWithError("no colour window");
        return;
    }
    AddColours(bar->ApplicationColors(), 500);
    ceqn_color_table& docColours = w.doc->Engine()->colors;
    AddColours(docColours, 500);
    bar->SetDocumentColors(&docColours);
    frame->Bars().ColorBar()->show();
    QCoreApplication::processEvents();
    // The caret's colour alternates between two of the document's colours, each selected in turn.
    color_unit_t a, b;
    docColours.GetAt(10, &a);
    docColours.GetAt(400, &b);
    bar->DocumentList()->SelectById(a.id);
    bool flip = false;
    for (auto _ : state) {
        bar->SetCurrentColors(static_cast<int32_t>(flip ? a.id : b.id), 0);
        bar->repaint();
        flip = !flip;
    }
    state.counters["colours"] = static_cast<double>(docColours.GetCount());
    // The program's list is left as it was found.
    bar->ApplicationColors().RemoveAll();
    bar->ApplicationColors().AddDefaults();
}
BENCHMARK(BM_SetCurrentColorsAndRepaint)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(Smoke() ? 5 : 300)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

}  // namespace

int main(int argc, char** argv) {
    // A home of its own, so that the program's colour file and profile of the user stay untouched.
    std::string folder = (std::filesystem::temp_directory_path() / "qx-colour-bench-XXXXXX").string();
    if (mkdtemp(folder.data()) != nullptr) {
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DOCUMENTS_DIR"}) {
            setenv(name, folder.c_str(), 1);
        }
    }
    const int result = RunQtBenchmarks(argc, argv);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return result;
}
