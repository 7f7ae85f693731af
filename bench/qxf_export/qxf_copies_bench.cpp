// The window's four text copies of real formulas (Release tree, one core): texmath's LaTeX test formulas, read into
// QXF once (each content under the editor's header, with the attribute blocks the paste gives its characters), then
// written in each iteration as MathML, AMS-LaTeX, AsciiMath and speech text, all of a class in each iteration; the
// four read the document through the converters' QXF parser. The formulas fall in three classes by the size of their
// QXF content: c1 up to 150 bytes, c2 up to 500, c3 above (0: every formula).
//
// Target: each copy of the large formulas (c3) at or under the instructions of the parser before a character
// block's positions were asked for. Compare trees side by side with the same inputs: QX_BENCH_QXF_OUT=file writes
// the documents this tree reads and QX_BENCH_QXF_IN=file reads them instead of the LaTeX. For instruction counts run
// one benchmark under callgrind with --benchmark_min_time=0 (QX_BENCH_ROUNDS=n makes one iteration n rounds of the
// class).
//
// Counters: corpus_classes.h. QX_BENCH_SMOKE=1 runs a few formulas for the smoke run.
#include <benchmark/benchmark.h>

#include <string>

#include "convert/export/ml_entry_points.h"
#include "support/corpus_classes.h"

namespace {

bool MathMLCopy(const std::string& qxf, std::string& out) {
    static const MlMathMLOptions options = [] {
        MlMathMLOptions o;
        o.CompactFormat = 1;
        return o;
    }();
    return MlConvertQxfToMathML(qxf, out, options, "", "", "");
}

bool LatexCopy(const std::string& qxf, std::string& out) {
    static const MlLatexOptions options = [] {
        MlLatexOptions o;
        o.CompactFormat = 1;
        o.Flavour = 1;
        o.WarningComment = 1;
        return o;
    }();
    return MlConvertQxfToLatex(qxf, out, options, "", "", "");
}

bool AsciiMathCopy(const std::string& qxf, std::string& out) {
    static const MlAsciiMathOptions options = [] {
        MlAsciiMathOptions o;
        o.CompactFormat = 1;
        return o;
    }();
    return MlConvertQxfToAsciiMath(qxf, out, options);
}

bool SpeechCopy(const std::string& qxf, std::string& out) {
    static const MlMathSpeechOptions options = [] {
        MlMathSpeechOptions o;
        o.CompactFormat = 1;
        return o;
    }();
    return MlConvertQxfToMathSpeech(qxf, out, options);
}

template <bool (*Copy)(const std::string&, std::string&)>
void BM_Copy(benchmark::State& state) {
    qxbench::RunAll(state, qxbench::ClassTexts(static_cast<int>(state.range(0)), nullptr), Copy);
}

}  // namespace

BENCHMARK_TEMPLATE(BM_Copy, MathMLCopy)->Name("BM_MathMLCopy")->Arg(0)->Arg(3)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Copy, LatexCopy)->Name("BM_AmsLatexCopy")->Arg(0)->Arg(3)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Copy, AsciiMathCopy)->Name("BM_AsciiMathCopy")->Arg(0)->Arg(3)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Copy, SpeechCopy)->Name("BM_SpeechCopy")->Arg(0)->Arg(3)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
