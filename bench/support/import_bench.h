// The timed conversion of one text through a text reader's entry point, with its MB/s, element and peak-memory
// counters, for the text readers' benchmarks.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "convert/import/ml_import_entry_points.h"
#include "convert/tree/ml_context.h"
#include "convert/tree/ml_error.h"
#include "convert/tree/ml_template.h"
#include "support/ml_count.h"
#include "support/bench_util.h"

namespace qxbench {

// Times convert(text, qxf, options) over the benchmark's iterations; `elements` is reported as a counter.
template <class Convert>
void RunImport(benchmark::State& state, Convert convert, const std::string& text, const MlConvertOptions& options,
               double elements) {
    ResetPeak();
    std::string qxf;
    for (auto _ : state) {
        MlResetConversionContext();
        if (!convert(text, qxf, options)) {
            state.SkipWithError(CMlError::Instance().GetDetail().c_str());
            break;
        }
        benchmark::DoNotOptimize(qxf.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    state.counters["MB_per_s"] =
        benchmark::Counter(static_cast<double>(text.size()) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["elements"] = elements;
    state.counters["text_MiB"] = static_cast<double>(text.size()) / (1024.0 * 1024.0);
    state.counters["peak_MiB"] = PeakMiB();
}

// The blocks benchmark of a text reader: `block` repeated until the text holds the wanted elements (the
// benchmark's argument, a hundredth of it in the smoke run), each block giving `perBlock`, then timed.
template <class Convert>
void RunBlocks(benchmark::State& state, Convert convert, const char* block, int32_t perBlock,
               const MlConvertOptions& options) {
    const int64_t wanted = Smoke() ? state.range(0) / 100 : state.range(0);
    std::string text;
    int64_t blocks = 0;
    while (blocks * perBlock < wanted) {
        text += block;
        ++blocks;
    }
    RunImport(state, convert, text, options, static_cast<double>(blocks * perBlock));
}

}  // namespace qxbench
