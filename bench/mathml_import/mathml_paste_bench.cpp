// The MathML paste of the web's converters (Release tree, one core): the MathML that KaTeX (0.19.1), MathJax
// (3.2.2) and pandoc's texmath write for real formulas, read as the window reads pasted MathML. The formulas are
// web_formulas.tex (KaTeX's and MathJax's MathML of them in katex_formulas.txt and mathjax_formulas.txt) and
// texmath's test formulas (tests/data/convert_import/texmath/mathml.txt). Each benchmark reads them one math
// element a formula ("alone"), all of one source joined in one math element ("joined", a large formula of every
// kind of row, token and fence), or that joined formula 32 times over ("large", about 300 KiB).
//
// Target: every benchmark at most the instructions of the reader before its rows paired fence operators and its
// tokens joined the texts of their elements (3611a1b), counted with callgrind over MlConvertMathMLToQxf alone
// (--toggle-collect) on the same files.
//
// Compare trees side by side with the same inputs (the files are read from the source tree the program was built
// from: copy them beside an older tree's). For instruction counts run one benchmark under callgrind with
// --benchmark_min_time=0 and QX_BENCH_ROUNDS=n (one iteration is n rounds). QX_BENCH_SMOKE=1 runs a few formulas
// for the smoke run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "convert/import/ml_import_entry_points.h"
#include "convert/tree/ml_context.h"
#include "convert/tree/ml_error.h"
#include "support/bench_util.h"

namespace {

using qxbench::Smoke;

// The math elements of a file, one a line.
std::vector<std::string> MathLines(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        if (line.starts_with("<math")) {
            lines.push_back(line);
        }
        if (Smoke() && lines.size() >= 3) {
            break;
        }
    }
    return lines;
}

std::vector<std::string> Source(int source) {
    switch (source) {
    case 0: return MathLines(std::string(QX_BENCH_MATHML_DIR) + "/katex_formulas.txt");
    case 1: return MathLines(std::string(QX_BENCH_MATHML_DIR) + "/mathjax_formulas.txt");
    default: return MathLines(std::string(QX_BENCH_DATA_DIR) + "/convert_import/texmath/mathml.txt");
    }
}

// The content of each math element, `times` over, in one math element.
std::string Joined(const std::vector<std::string>& formulas, int times) {
    std::string inner;
    for (const std::string& formula : formulas) {
        const size_t open = formula.find('>');
        const size_t close = formula.rfind("</math>");
        if (open != std::string::npos && close != std::string::npos && close > open) {
            inner += formula.substr(open + 1, close - open - 1);
        }
    }
    std::string text = "<math xmlns=\"http://www.w3.org/1998/Math/MathML\">";
    for (int i = 0; i < times; ++i) {
        text += inner;
    }
    return text + "</math>";
}

int Rounds() {
    const char* text = std::getenv("QX_BENCH_ROUNDS");
    return text != nullptr ? std::max(1, std::atoi(text)) : 1;
}

// Arguments: the source (0 KaTeX, 1 MathJax, 2 texmath) and the form (0 alone, 1 joined, 2 large).
void BM_PasteMathML(benchmark::State& state) {
    const std::vector<std::string> formulas = Source(static_cast<int>(state.range(0)));
    const int form = static_cast<int>(state.range(1));
    const std::vector<std::string> texts =
        form == 0 ? formulas : std::vector<std::string>{Joined(formulas, form == 1 || Smoke() ? 1 : 32)};
    if (formulas.empty()) {
        state.SkipWithError("no formula was read");
        return;
    }
    MlConvertOptions options;
    options.CompactFormat = 1;
    options.Platform = 0;
    options.TargetVersion = 842;
    options.MathNumber = 1;
    const int rounds = Rounds();
    std::string qxf;
    size_t bytes = 0;
    size_t refused = 0;
    for (auto _ : state) {
        for (int round = 0; round < rounds; ++round) {
            refused = 0;
            for (const std::string& text : texts) {
                qxf.clear();
                MlResetConversionContext();
                if (!MlConvertMathMLToQxf(text, qxf, options)) {
                    ++refused;
                }
                benchmark::DoNotOptimize(qxf.data());
            }
        }
    }
    for (const std::string& text : texts) {
        bytes += text.size();
    }
    state.counters["formulas"] = static_cast<double>(texts.size());
    state.counters["refused"] = static_cast<double>(refused);
    state.counters["text_KiB"] = static_cast<double>(bytes) / 1024.0;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * rounds * static_cast<int64_t>(bytes));
}
BENCHMARK(BM_PasteMathML)
    ->ArgsProduct({{0, 1, 2}, {0, 1, 2}})
    ->ArgNames({"source", "form"})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
