// Speed and memory of reading template-heavy QXF text into a conversion tree: every template family (fences,
// horizontal and middle fences, fractions, two-slot accents, roots, scripts, integrals, large operators, long
// arrows, under/over decorations, matrices with ruling lines, wide accents, strike-through, framed boxes),
// nested at most six deep. Target (Release tree, one core): 40 MB/s or more of QXF input at 20,000 elements,
// and 200,000 elements in at most 12 times that time. Counters: "MB_per_s", "elements" (every element of the
// finished tree), the heap the tree holds ("heap_MiB") and the process peak while reading ("peak_MiB", VmHWM
// reset before each read). QX_BENCH_SMOKE=1 shrinks the sizes for the smoke run under ctest.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "convert/export/qxf_parser.h"
#include "convert/tree/ml_context.h"
#include "convert/tree/ml_error.h"
#include "qxf_read/read_measure.h"
#include "support/bench_util.h"
#include "support/editor_header.h"
#include "support/ml_count.h"

namespace {

using qxbench::Smoke;

// One unit of every family; the matrix holds a framed box, the fraction a root (depth six with the content box).
const char* const kUnit =
    "\\T(0){\\B{\\C(x)}\\V(3)\\V(4)}"
    "\\T(3){\\B{\\C(a)}\\B{\\C(b)}\\V(15)}"
    "\\T(5){\\B{\\C(a)}\\B{\\C(b)}\\V(7)}"
    "\\T(6){\\B{\\C(d)}\\B{\\T(12){\\B{\\C(x)}\\B{\\C(3)}\\V(0)}}\\V(23)}"
    "\\T(49){\\B{\\C(x)}\\A(1,5)}"
    "\\T(24){\\B{\\C(b)}\\B{\\C(l)}\\B{\\C(u)}}"
    "\\T(32){\\B{\\C(f)}\\B{\\C(a)}\\B{\\C(b)}\\I(0,2)}"
    "\\T(39){\\B{\\C(o)}\\B{\\C(l)}\\B{\\C(u)}\\L[,,,3](450,1)}"
    "\\T(40){\\B{\\C(u)}\\B{\\C(o)}\\V(30)}"
    "\\T(45){\\B{\\C(a)}\\V(16)}"
    "\\T(47,2,2,0,0){\\HL(23,0,0,1)\\VL(22,0,0,1)\\R(0,2){\\B{\\C(a)}\\B{\\C(b)}}"
    "\\R(0,2){\\B{\\C(c)}\\B{\\T(57){\\B{\\C(d)}\\V(38,2)}}}}"
    "\\T(53){\\B{\\C(x)}\\VS(523)}"
    "\\T(56){\\B{\\C(x)}\\V(21)}"
    "\\C(+)";

std::string QxfText(int units) {
    std::string content = "\\B{";
    for (int i = 0; i < units; ++i) {
        content += kUnit;
    }
    content += "}";
    return qxbench::EditorDocument(content);
}

// Elements of the tree built from `units` units.
int64_t ElementsOf(int units) {
    MlResetConversionContext();
    CMlQxfLtx parser(MlLatexOptions{1}, "", "", "");
    return parser.ReadQxf(QxfText(units)) ? qxbench::CountMlElements(*parser.GetTopEquation()) : 0;
}

void ReadTemplates(benchmark::State& state) {
    const int requested = Smoke() ? 200 : static_cast<int>(state.range(0));
    // Units enough for the requested number of elements.
    const int64_t perUnit = ElementsOf(2) - ElementsOf(1);
    if (perUnit <= 0) {
        state.SkipWithError(CMlError::Instance().GetDetail().c_str());
        return;
    }
    const int units = static_cast<int>((requested + perUnit - 1) / perUnit);
    const std::string text = QxfText(units);
    int64_t elements = 0;
    // Counting the tree's elements is not timed.
    qxbench::MeasureReads(state, text, [&elements](const CMlBase& top) { elements = qxbench::CountMlElements(top); });
    state.counters["elements"] = static_cast<double>(elements);
}
BENCHMARK(ReadTemplates)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
