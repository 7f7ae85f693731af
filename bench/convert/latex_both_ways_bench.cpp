// The AMS-LaTeX copy and the LaTeX paste of real formulas side by side (Release tree, one core): texmath's LaTeX test
// formulas, read into QXF once (each content under the editor's header); the copy writes each document as the
// window's AMS-LaTeX copy, the paste reads each copy back as the window reads pasted LaTeX, all of a class in each
// iteration (classes and counters: corpus_classes.h).
//
// Compare trees side by side with the same inputs: QX_BENCH_QXF_OUT=file writes the documents this tree reads and
// QX_BENCH_QXF_IN=file reads them instead of the LaTeX; QX_BENCH_LATEX_OUT=file writes this tree's copies and
// QX_BENCH_LATEX_IN=file pastes those instead. For instruction counts run one benchmark under callgrind with
// --benchmark_min_time=0 and QX_BENCH_ROUNDS=n. QX_BENCH_SMOKE=1 runs a few formulas for the smoke run.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "convert/export/ml_entry_points.h"
#include "convert/import/ml_import_entry_points.h"
#include "support/corpus_classes.h"
#include "support/editor_header.h"

namespace {

// The window's AMS-LaTeX copy.
bool Copy(const std::string& qxf, std::string& latex) {
    MlLatexOptions options;
    options.CompactFormat = 1;
    options.Flavour = 1;
    options.WarningComment = 1;
    return MlConvertQxfToLatex(qxf, latex, options, "", "", "");
}

bool Paste(const std::string& latex, std::string& qxf) {
    static const MlConvertOptions options = qxbench::LatexReaderOptions();
    bool handedBack = false;
    std::string rest;
    return MlConvertLatexToQxf(latex, qxf, options, handedBack, rest);
}

const std::vector<std::string>& Copies() {
    static const std::vector<std::string> copies =
        qxbench::CopiesOfDocuments("QX_BENCH_LATEX_IN", "QX_BENCH_LATEX_OUT", Copy);
    return copies;
}

void BM_AmsLatexCopy(benchmark::State& state) {
    qxbench::RunAll(state, qxbench::ClassTexts(static_cast<int>(state.range(0)), nullptr), Copy);
}

void BM_LatexPaste(benchmark::State& state) {
    qxbench::RunAll(state, qxbench::ClassTexts(static_cast<int>(state.range(0)), &Copies()), Paste);
}

}  // namespace

BENCHMARK(BM_AmsLatexCopy)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LatexPaste)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
