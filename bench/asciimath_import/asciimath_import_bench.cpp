// Speed of the AsciiMath reader through its entry point. Targets (Release tree, one core): a text of repeated
// blocks (characters, symbols, fractions, roots, scripts, a sum with limits, a 2 x 2 matrix, fences; nesting at
// most 6) reads at 3 MB/s or more at 20,000 elements, and 200,000 elements take at most 12 times as long; 1 MiB
// of "CC" aliases and 1 MiB of a long row inside 100 nested parentheses each read in under a second; 20,000
// elements of names read whole (functions, sign names, stacking words and braces) read at the blocks' speed. Counters:
// MB_per_s, elements and peak_MiB (the process's peak resident set during the runs).
// QX_BENCH_SMOKE=1 shrinks the texts for the smoke run under ctest.
#include <benchmark/benchmark.h>

#include <string>

#include "convert/import/asciimath/ml_asciimath.h"
#include "convert/import/ml_import_entry_points.h"
#include "convert/tree/ml_context.h"
#include "convert/tree/ml_error.h"
#include "support/bench_util.h"
#include "support/import_bench.h"

namespace {

using qxbench::Smoke;

constexpr const char* kBlock =
    "x_i^2 + alpha/beta - sqrt(x+1) + root(3)(y) + sum_(k=1)^n k + ((a,b),(c,d)) + |x-1| + [a+b]/(c-d) ";

MlConvertOptions Options() {
    MlConvertOptions options;
    options.CompactFormat = 1;
    options.TargetVersion = 842;
    return options;
}

// The elements one block gives, the top element left out.
int32_t ElementsPerBlock() {
    MlResetConversionContext();
    CMlAsciiMath reader(Options());
    if (!reader.ReadAsciiMath(kBlock)) {
        return 1;
    }
    return static_cast<int32_t>(qxbench::CountMlElements(*reader.GetTopEquation()) - 1);
}

void Run(benchmark::State& state, const std::string& text, double elements) {
    qxbench::RunImport(state, &MlConvertAsciiMathToQxf, text, Options(), elements);
}

void BM_Blocks(benchmark::State& state) {
    qxbench::RunBlocks(state, &MlConvertAsciiMathToQxf, kBlock, ElementsPerBlock(), Options());
}
BENCHMARK(BM_Blocks)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

void BM_Aliases(benchmark::State& state) {
    const size_t size = Smoke() ? 10240 : 1024 * 1024;
    std::string text;
    while (text.size() + 3 <= size) {
        text += "CC ";
    }
    Run(state, text, static_cast<double>(text.size() / 3));
}
BENCHMARK(BM_Aliases)->Unit(benchmark::kMillisecond);

void BM_DeepRow(benchmark::State& state) {
    const size_t size = Smoke() ? 10240 : 1024 * 1024;
    constexpr int kDepth = 100;
    std::string open;
    std::string close;
    for (int i = 0; i < kDepth; ++i) {
        open += "a+(";
        close += ")";
    }
    std::string row;
    while (row.size() + open.size() + close.size() + 2 <= size) {
        row += "a+";
    }
    Run(state, open + row + "b" + close, static_cast<double>(row.size()));
}
BENCHMARK(BM_DeepRow)->Unit(benchmark::kMillisecond);

// Names read by the longest match (functions, the reference reader's sign names, stacking words, braces), bars
// inside brackets and denominators with scripts: 20,000 elements.
void BM_Names(benchmark::State& state) {
    constexpr std::string_view kNames =
        "arccos x + coth y + pm ne cdot leq infty + overset(w)(rarr) + obrace(a+b)^n + (1/2)^(|x-1/2|) + a/b^2 ";
    MlResetConversionContext();
    CMlAsciiMath reader(Options());
    const double perBlock =
        reader.ReadAsciiMath(kNames) ? static_cast<double>(qxbench::CountMlElements(*reader.GetTopEquation()) - 1) : 1;
    const int32_t blocks = Smoke() ? 20 : static_cast<int32_t>(20000 / perBlock) + 1;
    std::string text;
    for (int32_t i = 0; i < blocks; ++i) {
        text += kNames;
    }
    Run(state, text, perBlock * blocks);
}
BENCHMARK(BM_Names)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
