// Speed of the LaTeX reader. Targets (Release tree, one core): a segment of repeated blocks (characters, symbols,
// groups, scripts, sums with limits; groups at most 6 deep) of 20,000 elements converts at 3 MB/s or more, one of
// 200,000 elements in at most 12 times that time; each 1 MiB worst case (every other byte "$", 10,000 segments
// counted, braces 200 deep around a long row) in under 1 s. Counters: "MB_per_s" of the LaTeX text and the
// process's "peak_MiB".
// QX_BENCH_SMOKE=1 shrinks the texts for the smoke run under ctest.
#include <benchmark/benchmark.h>

#include <string>

#include "convert/import/ml_import_entry_points.h"
#include "convert/tree/ml_context.h"
#include "convert/tree/ml_error.h"
#include "support/bench_util.h"

namespace {

using qxbench::Smoke;

// One block of 18 elements: a multi-script, characters, operator symbols, a symbol, a group, a sum with limits and
// its operand, a script without base, and a group six deep.
constexpr const char* kBlock = "a_{i}^{2} + \\alpha {b c} \\sum\\limits_{k=1}^{n} x_k - {{{{{y}}}}} ";
constexpr int kBlockElements = 18;

std::string Segment(int elements) {
    std::string text = "$";
    for (int i = 0; i < elements / kBlockElements; ++i) {
        text += kBlock;
    }
    text += "$";
    return text;
}

constexpr size_t kMiB = 1024 * 1024;

MlConvertOptions Options() {
    MlConvertOptions options;
    options.CompactFormat = 1;
    options.Platform = 0;
    options.TargetVersion = 842;
    options.MathNumber = 1;
    return options;
}

void Convert(benchmark::State& state, const std::string& text) {
    qxbench::ResetPeak();
    const MlConvertOptions options = Options();
    std::string qxf;
    for (auto _ : state) {
        bool back = false;
        std::string backText;
        if (!MlConvertLatexToQxf(text, qxf, options, back, backText)) {
            state.SkipWithError(CMlError::Instance().GetDetail().c_str());
            break;
        }
        benchmark::DoNotOptimize(qxf.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    state.counters["MB_per_s"] = benchmark::Counter(static_cast<double>(text.size()) / 1e6,
                                                    benchmark::Counter::kIsIterationInvariantRate);
    state.counters["text_MiB"] = static_cast<double>(text.size()) / kMiB;
    state.counters["peak_MiB"] = qxbench::PeakMiB();
}

void BM_LatexSegment(benchmark::State& state) {
    const int elements = Smoke() ? static_cast<int>(state.range(0) / 100) : static_cast<int>(state.range(0));
    Convert(state, Segment(elements));
}
BENCHMARK(BM_LatexSegment)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

size_t WorstSize() { return Smoke() ? kMiB / 64 : kMiB; }

// Every other byte a "$": the reader converts the first segment, the count goes through all of them.
std::string Dollars() {
    std::string text;
    while (text.size() < WorstSize()) {
        text += "a$";
    }
    return text;
}

// 10,000 segments in 1 MiB of text.
std::string ManySegments() {
    const size_t each = WorstSize() / 10000;
    std::string text;
    for (int i = 0; i < 10000; ++i) {
        text += "$x_i$";
        text.append(each > 5 ? each - 5 : 0, ' ');
    }
    return text;
}

// A long row inside braces 200 deep.
std::string DeepBraces() {
    std::string row;
    while (row.size() + 402 < WorstSize()) {
        row += "a+b ";
    }
    return "$" + std::string(200, '{') + row + std::string(200, '}') + "$";
}

void Count(benchmark::State& state, const std::string& text) {
    qxbench::ResetPeak();
    const MlConvertOptions options = Options();
    uint16_t count = 0;
    for (auto _ : state) {
        MlCountLatexMath(text, options, count, true);
        benchmark::DoNotOptimize(count);
    }
    state.counters["segments"] = count;
    state.counters["text_MiB"] = static_cast<double>(text.size()) / kMiB;
    state.counters["peak_MiB"] = qxbench::PeakMiB();
}

void BM_WorstDollarsConvert(benchmark::State& state) { Convert(state, Dollars()); }
BENCHMARK(BM_WorstDollarsConvert)->Unit(benchmark::kMillisecond);
void BM_WorstDollarsCount(benchmark::State& state) { Count(state, Dollars()); }
BENCHMARK(BM_WorstDollarsCount)->Unit(benchmark::kMillisecond);
void BM_WorstManySegmentsCount(benchmark::State& state) { Count(state, ManySegments()); }
BENCHMARK(BM_WorstManySegmentsCount)->Unit(benchmark::kMillisecond);
void BM_WorstDeepBracesConvert(benchmark::State& state) { Convert(state, DeepBraces()); }
BENCHMARK(BM_WorstDeepBracesConvert)->Unit(benchmark::kMillisecond);
void BM_WorstDeepBracesCount(benchmark::State& state) { Count(state, DeepBraces()); }
BENCHMARK(BM_WorstDeepBracesCount)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
