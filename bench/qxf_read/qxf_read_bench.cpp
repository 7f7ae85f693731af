// Speed and memory of reading QXF text into a conversion tree. Target (Release tree, one core): the editor's
// header plus a flat row of element commands (characters, symbols, Unicode characters, spaces, struts, boxes
// nested at most six deep, attached scripts, alignment marks) read at 40 MB/s or more of QXF input for 20,000
// elements, and 200,000 elements in at most 12 times that time. Counters: "MB_per_s", "elements", the heap the
// finished tree holds ("heap_MiB") and the process peak while reading ("peak_MiB", VmHWM reset before each read).
// QX_BENCH_SMOKE=1 shrinks the sizes for the smoke run under ctest.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "convert/export/qxf_parser.h"
#include "support/bench_util.h"
#include "convert/tree/ml_context.h"
#include "convert/tree/ml_error.h"

namespace {

using qxbench::PeakMiB;
using qxbench::ResetPeak;
using qxbench::Smoke;

double HeapMiB() { return static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0); }

// The editor's header with a content of about `elements` elements.
std::string QxfText(int elements, int& built) {
    std::ifstream in(std::string(QX_BENCH_DATA_DIR) + "/convert_export/header_compact.qxf", std::ios::binary);
    std::ostringstream header;
    header << in.rdbuf();
    std::string text = header.str();
    text = text.substr(0, text.find("\\CONTENT"));
    // One unit: 24 elements (the multi-script counts its base, its rows and their characters).
    static const char* const kUnit =
        "\\C(x)\\S(57)\\u(8364)\\SP(3)\\MSA\\C(ab)\\C(a1)\\C[,,,,,,,2](sin)\\W(AB)&"
        "\\B{\\C(y)\\B{\\C(2)\\B{\\S(0)\\B{\\C(z)\\B{\\u(65)}}}}}"
        "\\C(n)\\T(16){\\B{\\C(i)}}";
    built = 0;
    std::string content = "\\B{";
    while (built < elements) {
        content += kUnit;
        built += 24;
    }
    content += "}";
    return text + "\\CONTENT\r{\r" + content + "\r}\r";
}

void ReadQxf(benchmark::State& state) {
    const int requested = Smoke() ? 200 : static_cast<int>(state.range(0));
    int built = 0;
    const std::string text = QxfText(requested, built);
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
        state.PauseTiming();  // reading is measured, not the release of the tree
        heap = HeapMiB() - before;
        const double now = PeakMiB();
        peak = now > peak ? now : peak;
        parser.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    state.counters["elements"] = built;
    state.counters["input_KiB"] = static_cast<double>(text.size()) / 1024.0;
    state.counters["heap_MiB"] = heap;
    state.counters["peak_MiB"] = peak;
}
BENCHMARK(ReadQxf)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
