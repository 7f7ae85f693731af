// Speed of the speech-text reader through its entry point. Targets (Release tree, one core): speech text of
// repeated constructs (fractions, roots, fences, sums with limits, a 2 x 2 table; nesting at most 6) reads at
// 3 MB/s or more at 20,000 elements, and 200,000 elements take at most 12 times as long; a 1 MiB line without
// "newline" reads in under a second and a 32 x 32 table, the largest the reader accepts, in under 10 ms.
// Counters: MB_per_s, elements and peak_MiB (the process's peak resident set during the runs).
// QX_BENCH_SMOKE=1 shrinks the texts for the smoke run under ctest.
#include <benchmark/benchmark.h>

#include <string>

#include "convert/import/ml_import_entry_points.h"
#include "convert/import/speech/ml_speech.h"
#include "convert/tree/ml_context.h"
#include "convert/tree/ml_error.h"
#include "convert/tree/ml_matrix.h"
#include "support/bench_util.h"
#include "support/import_bench.h"

namespace {

using qxbench::Smoke;

constexpr const char* kBlock =
    "fraction a plus b over c end fraction plus squareroot x end squareroot minus open left parenthesis x plus 1 "
    "right parenthesis close plus sum sub i equals 1 super n end subsuper i plus table 2 by 2 row 1 column 1 a "
    "column 2 b row 2 column 1 c column 2 d end table plus fraction squareroot fraction x over y end fraction end "
    "squareroot over 2 end fraction ";

MlConvertOptions Options() {
    MlConvertOptions options;
    options.CompactFormat = 1;
    options.TargetVersion = 842;
    options.SkipSpeechCheck = 1;
    return options;
}

int32_t ElementsPerBlock() {
    MlResetConversionContext();
    CMlMathSpeech reader(Options());
    if (!reader.ReadMathSpeech(kBlock)) {
        return 1;
    }
    return static_cast<int32_t>(qxbench::CountMlElements(*reader.GetTopEquation()) - 1);
}

void Run(benchmark::State& state, const std::string& text, double elements) {
    qxbench::RunImport(state, &MlConvertMathSpeechToQxf, text, Options(), elements);
}

void BM_Blocks(benchmark::State& state) {
    qxbench::RunBlocks(state, &MlConvertMathSpeechToQxf, kBlock, ElementsPerBlock(), Options());
}
BENCHMARK(BM_Blocks)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

void BM_LongLine(benchmark::State& state) {
    const size_t size = Smoke() ? 10240 : 1024 * 1024;
    std::string text;
    while (text.size() + 7 <= size) {
        text += "x plus ";
    }
    Run(state, text, static_cast<double>(text.size() / 7 * 2));
}
BENCHMARK(BM_LongLine)->Unit(benchmark::kMillisecond);

void BM_Table(benchmark::State& state) {
    // The largest table the reader accepts: the editor's matrix holds 32 rows and 32 columns.
    const int side = CMlMatrix::kMaxEditorLines;
    std::string text = "table " + std::to_string(side) + " by " + std::to_string(side);
    for (int r = 1; r <= side; ++r) {
        text += " row " + std::to_string(r);
        for (int c = 1; c <= side; ++c) {
            text += " column " + std::to_string(c) + " a";
        }
    }
    text += " end table";
    Run(state, text, static_cast<double>(side) * side);
}
BENCHMARK(BM_Table)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
