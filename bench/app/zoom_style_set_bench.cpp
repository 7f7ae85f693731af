// A zoom command on a 2,000-node equation up to the presented image, and a style set read into a 5,000-node
// document with its full relayout, both in the real window on Qt's offscreen platform with the program's fonts.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "editing/ceqn_editor.h"
#include "model/qxf_writer.h"
#include "support/editor_window.h"
#include "support/qt_bench_main.h"

namespace {

bool Smoke() { return std::getenv("QX_BENCH_SMOKE") != nullptr; }

void BM_ZoomCommand(benchmark::State& state) {
    BenchEditorWindow w;
    if (!w.Start(state) || !w.Load(state, Smoke() ? 200 : 2000)) {
        return;
    }
    w.doc->OnRefresh();
    QCoreApplication::processEvents();
    bool wide = false;
    for (auto _ : state) {
        // Alternating between 100% and 150% so that every step renders at a new zoom.
        if (wide) {
            w.doc->OnZoom100();
        } else {
            w.doc->OnZoom150();
        }
        wide = !wide;
    }
    state.counters["zoom"] = static_cast<double>(w.doc->Engine()->zoom);
}
BENCHMARK(BM_ZoomCommand)->Unit(benchmark::kMillisecond)->Iterations(60);

void BM_ImportStyleSetFile(benchmark::State& state) {
    BenchEditorWindow w;
    if (!w.Start(state) || !w.Load(state, Smoke() ? 500 : 5000)) {
        return;
    }
    ceqn_export_mgr writer;
    mystring settings;
    if (!writer.WriteSettingsOnly(w.doc->Engine(), settings)) {
        state.SkipWithError("no settings text");
        return;
    }
    const std::string path = QDir::tempPath().toStdString() + "/qx_bench_style_set.qxs";
    {
        std::ofstream out(path, std::ios::binary);
        out.write(settings.c_str(), settings.GetLength());
    }
    const QString file = QString::fromStdString(path);
    for (auto _ : state) {
        if (!w.doc->ImportStyleSetFile(file)) {
            state.SkipWithError("the style set was refused");
            break;
        }
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_ImportStyleSetFile)->Unit(benchmark::kMillisecond)->Iterations(60);

}  // namespace

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv); }
