// Speed of the TeX-dialect writer on real formulas (Release tree, one core): texmath's LaTeX test formulas, read
// into QXF and opened as the window opens a document once, then all written as the "Plain TeX" text in each
// iteration. The formulas fall in three classes by the size of their QXF content: c1 up to 150 bytes, c2 up to 500,
// c3 above. Compare trees side by side with the same documents: QX_BENCH_QXF_OUT=file writes the documents this
// tree opens, QX_BENCH_QXF_IN=file opens those instead of reading the LaTeX. For instruction counts run one class
// under callgrind with --benchmark_min_time=1x (or QX_BENCH_ROUNDS=n, that many exports of the class and no timing
// loop beyond one iteration).
//
// Counters: "formulas", "out_bytes" (the text written in one iteration) and "s_per_formula". QX_BENCH_SMOKE=1
// writes a few formulas for the smoke run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "editing/ceqn_editor.h"
#include "support/bench_util.h"
#include "support/editor_header.h"
#include "support/corpus_classes.h"
#include "support/tex_export_rounds.h"
#include "texdialect/tex_writer.h"

namespace {

const std::vector<std::string>& Documents() { return qxbench::TexmathDocuments(); }

// The documents of a class (0 for all) opened as the window opens them.
std::vector<std::unique_ptr<ceqn_editor>> Opened(int wanted) {
    std::vector<std::unique_ptr<ceqn_editor>> engines;
    for (const std::string& qxf : Documents()) {
        if (wanted != 0 && qxbench::ClassOf(qxf) != wanted) {
            continue;
        }
        auto engine = qxbench::OpenedScratch(qxf);
        if (!engine) {
            continue;
        }
        engines.push_back(std::move(engine));
        if (qxbench::Smoke() && engines.size() >= 3) {
            break;
        }
    }
    return engines;
}

void ExportAll(benchmark::State& state) {
    const std::vector<std::unique_ptr<ceqn_editor>> engines = Opened(static_cast<int>(state.range(0)));
    if (engines.empty()) {
        state.SkipWithError("no formula was opened");
        return;
    }
    qxbench::ExportTexRounds(state, engines);
}
// 0: every formula; 1 to 3: the classes.
BENCHMARK(ExportAll)->Name("BM_TexDialectTexmath")->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
