// Speed of the LaTeX reader on sized delimiters. Target (Release tree, one core): a segment of 64,000 openings
// "\bigl( x " without a closing partner reads in at most the time of 64,000 pairs "\bigl( x \bigr)": each opening
// is paired or left over in one pass over the text, not in a search of the rest of the text per opening.
// Counters: "MB_per_s" of the LaTeX text and "elements", the openings read.
// QX_BENCH_SMOKE=1 shrinks the texts a hundredfold for the smoke run under ctest.
#include <benchmark/benchmark.h>

#include <string>

#include "convert/import/ml_import_entry_points.h"
#include "support/editor_header.h"
#include "support/import_bench.h"

namespace {

using qxbench::Smoke;

std::string Repeated(const char* block, int64_t count) {
    std::string text = "$";
    for (int64_t i = 0; i < count; ++i) {
        text += block;
    }
    return text + "$";
}

bool ConvertLatex(const std::string& text, std::string& qxf, const MlConvertOptions& options) {
    bool handedBack = false;
    std::string handedBackText;
    return MlConvertLatexToQxf(text, qxf, options, handedBack, handedBackText);
}

void Fences(benchmark::State& state, const char* block) {
    const int64_t count = Smoke() ? state.range(0) / 100 : state.range(0);
    qxbench::RunImport(state, ConvertLatex, Repeated(block, count), qxbench::LatexReaderOptions(),
                       static_cast<double>(count));
}

// Openings without a closing partner: each is a size word before its delimiter.
void BM_LatexUnpairedSizedDelimiters(benchmark::State& state) { Fences(state, "\\bigl( x "); }
BENCHMARK(BM_LatexUnpairedSizedDelimiters)->Arg(16000)->Arg(64000)->Unit(benchmark::kMillisecond);

// Pairs: each a fence around its letter.
void BM_LatexPairedSizedDelimiters(benchmark::State& state) { Fences(state, "\\bigl( x \\bigr)"); }
BENCHMARK(BM_LatexPairedSizedDelimiters)->Arg(16000)->Arg(64000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
