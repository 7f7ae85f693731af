// Printing with the program's fonts on Qt's offscreen platform: a page of 2,000 nodes (one line of characters and
// operators) printed to a PDF file at 300 dpi, from the layout at the printer's zoom to the closed file.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QPrinter>

#include <cstdlib>

#include "app/view_printing.h"
#include "editing/ceqn_editor.h"
#include "support/editor_window.h"
#include "support/qt_bench_main.h"

namespace {

bool Smoke() { return std::getenv("QX_BENCH_SMOKE") != nullptr; }
int NodeCount() { return Smoke() ? 200 : 2000; }

void BM_PrintPageToPdf(benchmark::State& state) {
    BenchEditorWindow w;
    if (!w.Start(state) || !w.Load(state, NodeCount())) {
        return;
    }
    QPrinter& printer = w.app.Printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QDir::temp().filePath(QStringLiteral("qx_print_bench.pdf")));
    printer.setResolution(300);
    uint32_t pages = 0;
    for (auto _ : state) {
        pages = PrintEquation(*w.doc->Engine(), printer);
    }
    QFile::remove(printer.outputFileName());
    if (pages != 1) {
        state.SkipWithError("the equation did not print on one page");
    }
}
BENCHMARK(BM_PrintPageToPdf)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv); }
