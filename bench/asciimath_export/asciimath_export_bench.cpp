// Speed of the AsciiMath export of real formulas (Release tree, one core): texmath's LaTeX test formulas, read into
// QXF once (each content under the editor's header), then all written as AsciiMath in each iteration. Target: within 1.10 times the time of the export
// before characters beyond ASCII were written by AsciiMath's own names (measure both trees side by side with the
// same QXF texts: QX_BENCH_QXF_OUT=file writes the texts this tree reads, QX_BENCH_QXF_IN=file reads them instead
// of the LaTeX).
//
// BM_AsciiMathTexmathCorpus: every formula; BM_AsciiMathTexmathLong: the formulas whose QXF content is over 200
// bytes. Counters: "formulas", "out_bytes" (the AsciiMath written in one iteration) and "s_per_formula".
// QX_BENCH_SMOKE=1 runs a few formulas for the smoke run.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../../tests/support/pasted_latex.h"
#include "convert/export/ml_entry_points.h"
#include "convert/tree/ml_context.h"
#include "convert/tree/ml_error.h"
#include "support/bench_util.h"
#include "support/editor_header.h"
#include "support/texmath_documents.h"

namespace {

const std::vector<std::string>& QxfTexts() { return qxbench::TexmathDocuments(); }

// The size of the content: the text after the header and the settings.
size_t ContentBytes(const std::string& qxf) {
    const size_t at = qxf.find("\\CONTENT");
    return at == std::string::npos ? qxf.size() : qxf.size() - at;
}

void ExportAll(benchmark::State& state, size_t longerThan) {
    std::vector<std::string> texts;
    for (const std::string& qxf : QxfTexts()) {
        if (ContentBytes(qxf) > longerThan) {
            texts.push_back(qxf);
        }
        if (qxbench::Smoke() && texts.size() >= 3) {
            break;
        }
    }
    if (texts.empty()) {
        state.SkipWithError("no formula was read");
        return;
    }
    MlAsciiMathOptions options;
    options.CompactFormat = 1;
    size_t bytes = 0;
    std::string out;
    for (auto _ : state) {
        bytes = 0;
        for (const std::string& qxf : texts) {
            if (!MlConvertQxfToAsciiMath(qxf, out, options)) {
                state.SkipWithError(CMlError::Instance().GetDetail().c_str());
                return;
            }
            bytes += out.size();
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.counters["formulas"] = static_cast<double>(texts.size());
    state.counters["out_bytes"] = static_cast<double>(bytes);
    state.counters["s_per_formula"] = benchmark::Counter(static_cast<double>(texts.size()),
                                                          benchmark::Counter::kIsIterationInvariantRate |
                                                              benchmark::Counter::kInvert);
}

void BM_AsciiMathTexmathCorpus(benchmark::State& state) { ExportAll(state, 0); }
BENCHMARK(BM_AsciiMathTexmathCorpus)->Unit(benchmark::kMicrosecond);

void BM_AsciiMathTexmathLong(benchmark::State& state) { ExportAll(state, 200); }
BENCHMARK(BM_AsciiMathTexmathLong)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
