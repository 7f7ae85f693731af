// The measured read shared by the QXF reading benchmarks.
#pragma once

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdint>
#include <memory>
#include <string>

#include "convert/export/qxf_parser.h"
#include "convert/tree/ml_context.h"
#include "convert/tree/ml_error.h"
#include "support/bench_util.h"

namespace qxbench {

inline double HeapMiB() { return static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0); }

// Reads `text` into a conversion tree once per iteration and times the reading only: `inspect` sees each finished
// tree and its release comes after, both untimed. Reports the bytes read and the counters "input_KiB", "heap_MiB"
// (the heap the finished tree holds) and "peak_MiB" (the highest process peak, VmHWM reset before each read).
template <class Inspect>
void MeasureReads(benchmark::State& state, const std::string& text, Inspect inspect) {
    double peak = 0;
    double heap = 0;
    for (auto _ : state) {
        MlResetConversionContext();
        ResetPeak();
        const double before = HeapMiB();
        auto parser = std::make_unique<CMlQxfLtx>(MlLatexOptions{1}, "", "", "");
        if (!parser->ReadQxf(text)) {
            state.SkipWithError(CMlError::Instance().GetDetail().c_str());
            break;
        }
        benchmark::DoNotOptimize(parser->GetTopEquation());
        state.PauseTiming();
        heap = HeapMiB() - before;
        const double now = PeakMiB();
        peak = now > peak ? now : peak;
        inspect(*parser->GetTopEquation());
        parser.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    state.counters["input_KiB"] = static_cast<double>(text.size()) / 1024.0;
    state.counters["heap_MiB"] = heap;
    state.counters["peak_MiB"] = peak;
}

}  // namespace qxbench
