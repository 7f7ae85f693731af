// Speed and memory of reading QXF text into a conversion tree. Target (Release tree, one core): the editor's
// header plus a flat row of element commands (characters, symbols, Unicode characters, spaces, struts, boxes
// nested at most six deep, attached scripts, alignment marks) read at 40 MB/s or more of QXF input for 20,000
// elements, and 200,000 elements in at most 12 times that time. Counters: "MB_per_s", "elements", the heap the
// finished tree holds ("heap_MiB") and the process peak while reading ("peak_MiB", VmHWM reset before each read).
// QX_BENCH_SMOKE=1 shrinks the sizes for the smoke run under ctest.
#include <benchmark/benchmark.h>

#include <string>

#include "qxf_read/read_measure.h"
#include "support/bench_util.h"
#include "support/editor_header.h"

namespace {

using qxbench::Smoke;

// The editor's header with a content of about `elements` elements.
std::string QxfText(int elements, int& built) {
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
    return qxbench::EditorDocument(content);
}

void ReadQxf(benchmark::State& state) {
    const int requested = Smoke() ? 200 : static_cast<int>(state.range(0));
    int built = 0;
    const std::string text = QxfText(requested, built);
    qxbench::MeasureReads(state, text, [](const CMlBase&) {});
    state.counters["elements"] = built;
}
BENCHMARK(ReadQxf)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
