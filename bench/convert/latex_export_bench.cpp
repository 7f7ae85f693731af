// Speed of the LaTeX export of the formulas users write: the texmath corpus of LaTeX test formulas, read into QXF
// text once, then written in each iteration as the plain LaTeX kind (the window's "LaTeX" copy, with its warning
// comments), as AMS-LaTeX and as the clipboard's bare text; the plain and AMS kinds also on the longest tenth of the
// formulas. Counters: "MB_per_s" of QXF input, "formulas" and "latex_bytes" (the size of all
// the texts written).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../../tests/support/pasted_latex.h"
#include "convert/export/ml_entry_points.h"
#include "support/bench_util.h"
#include "support/texmath_formulas.h"

namespace {

// The content the reader made of the formula, in the document of the test fixture (the settings a window's
// document carries), as the window copies it; "" when the reader refused the formula.
std::string InDocument(const std::string& qxf) {
    static const std::string header = [] {
        std::ifstream file(std::string(QX_BENCH_DATA_DIR) + "/convert_export/header_compact.qxf", std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }();
    const std::string from = "\\CONTENT\r{\r";
    const size_t at = header.find(from);
    size_t begin = qxf.find("\\CONTENT");
    const size_t end = qxf.rfind('}');
    if (at == std::string::npos || begin == std::string::npos || end == std::string::npos) {
        return std::string();
    }
    begin = qxf.find('{', begin) + 1;
    if (begin > end) {
        return std::string();
    }
    return header.substr(0, at + from.size()) + qxf.substr(begin, end - begin) + "\r}\r";
}

// The QXF texts of the corpus's formulas, read once.
const std::vector<std::string>& CorpusQxf() {
    static const std::vector<std::string> all = [] {
        std::vector<std::string> texts;
        for (const std::string& latex : qxbench::TexmathFormulas()) {
            if (std::string qxf = InDocument(testtools::QxfOfPastedLatex(latex)); !qxf.empty()) {
                texts.push_back(std::move(qxf));
            }
        }
        return texts;
    }();
    return all;
}

// The longest tenth of the corpus's formulas (by their QXF text), where the cost of each sign written shows most.
const std::vector<std::string>& LongestQxf() {
    static const std::vector<std::string> longest = [] {
        std::vector<std::string> texts = CorpusQxf();
        std::stable_sort(texts.begin(), texts.end(),
                         [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
        texts.resize((texts.size() + 9) / 10);
        return texts;
    }();
    return longest;
}

void LatexExport(benchmark::State& state, uint16_t flavour, bool longest = false) {
    const std::vector<std::string>& texts = longest ? LongestQxf() : CorpusQxf();
    if (texts.empty()) {
        state.SkipWithError("no formula of the corpus was read");
        return;
    }
    MlLatexOptions options;
    options.CompactFormat = 1;
    options.Flavour = flavour;
    options.WarningComment = 1;
    size_t inputBytes = 0;
    for (const std::string& qxf : texts) {
        inputBytes += qxf.size();
    }
    size_t written = 0;
    std::string latex;
    for (auto _ : state) {
        written = 0;
        for (const std::string& qxf : texts) {
            if (!MlConvertQxfToLatex(qxf, latex, options, "", "", "")) {
                state.SkipWithError("a formula was not written");
                return;
            }
            written += latex.size();
            benchmark::DoNotOptimize(latex.data());
        }
    }
    state.counters["MB_per_s"] =
        benchmark::Counter(static_cast<double>(inputBytes) * static_cast<double>(state.iterations()) / 1e6,
                           benchmark::Counter::kIsRate);
    state.counters["formulas"] = static_cast<double>(texts.size());
    state.counters["latex_bytes"] = static_cast<double>(written);
}

void BM_PlainLatexTexmathCorpus(benchmark::State& state) { LatexExport(state, 0); }
void BM_AmsLatexTexmathCorpus(benchmark::State& state) { LatexExport(state, 1); }
void BM_BareLatexTexmathCorpus(benchmark::State& state) { LatexExport(state, 4); }
void BM_PlainLatexTexmathLongest(benchmark::State& state) { LatexExport(state, 0, true); }
void BM_AmsLatexTexmathLongest(benchmark::State& state) { LatexExport(state, 1, true); }

}  // namespace

BENCHMARK(BM_PlainLatexTexmathCorpus)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AmsLatexTexmathCorpus)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareLatexTexmathCorpus)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainLatexTexmathLongest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AmsLatexTexmathLongest)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
