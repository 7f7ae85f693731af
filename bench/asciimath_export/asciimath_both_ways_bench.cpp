// The AsciiMath copy and paste of real formulas side by side (Release tree, one core): texmath's LaTeX test
// formulas, read into QXF once (each content under the editor's header); the copy writes each document as
// AsciiMath, the paste reads each copy back into QXF, all of a class in each iteration. The formulas fall in three
// classes by the size of their QXF content: c1 up to 150 bytes, c2 up to 500, c3 above (0: every formula).
//
// Targets: the paste at or under the instructions of the reader before its names came from AsciiMath's one list,
// and the copy within 1.10 times the time of the writer before text runs were written as one text. Compare trees
// side by side with the same inputs: QX_BENCH_QXF_OUT=file writes the documents this tree reads and
// QX_BENCH_QXF_IN=file reads them instead of the LaTeX; QX_BENCH_ASCIIMATH_OUT=file writes this tree's copies and
// QX_BENCH_ASCIIMATH_IN=file pastes those instead. For instruction counts run one benchmark under callgrind with
// --benchmark_min_time=0 (QX_BENCH_ROUNDS=n makes one iteration n rounds of the class).
//
// Counters: corpus_classes.h. QX_BENCH_SMOKE=1 runs a few formulas for the smoke run.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "convert/export/ml_entry_points.h"
#include "convert/import/ml_import_entry_points.h"
#include "support/corpus_classes.h"

namespace {

MlAsciiMathOptions CopyOptions() {
    MlAsciiMathOptions options;
    options.CompactFormat = 1;
    return options;
}

MlConvertOptions PasteOptions() {
    MlConvertOptions options;
    options.CompactFormat = 1;
    options.TargetVersion = 842;
    return options;
}

// The AsciiMath copy of every document, in the documents' order (an empty text where the copy fails).
const std::vector<std::string>& Copies() {
    static const std::vector<std::string> copies = qxbench::CopiesOfDocuments(
        "QX_BENCH_ASCIIMATH_IN", "QX_BENCH_ASCIIMATH_OUT",
        [](const std::string& qxf, std::string& text) { return MlConvertQxfToAsciiMath(qxf, text, CopyOptions()); });
    return copies;
}

void BM_AsciiMathCopy(benchmark::State& state) {
    const MlAsciiMathOptions options = CopyOptions();
    qxbench::RunAll(state, qxbench::ClassTexts(static_cast<int>(state.range(0)), nullptr),
                    [&](const std::string& qxf, std::string& out) {
                        return MlConvertQxfToAsciiMath(qxf, out, options);
                    });
}

void BM_AsciiMathPaste(benchmark::State& state) {
    const MlConvertOptions options = PasteOptions();
    qxbench::RunAll(state, qxbench::ClassTexts(static_cast<int>(state.range(0)), &Copies()),
                    [&](const std::string& text, std::string& out) {
                        return MlConvertAsciiMathToQxf(text, out, options);
                    });
}

BENCHMARK(BM_AsciiMathCopy)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AsciiMathPaste)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
