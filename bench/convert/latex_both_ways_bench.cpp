// The AMS-LaTeX copy and the LaTeX paste of real formulas side by side (Release tree, one core): texmath's LaTeX test
// formulas, read into QXF once (each content under the editor's header); the copy writes each document as the
// window's AMS-LaTeX copy, the paste reads each copy back as the window reads pasted LaTeX, all of a class in each
// iteration. The formulas fall in three classes by the size of their QXF content: c1 up to 150 bytes, c2 up to 500,
// c3 above (0: every formula).
//
// Compare trees side by side with the same inputs: QX_BENCH_QXF_OUT=file writes the documents this tree reads and
// QX_BENCH_QXF_IN=file reads them instead of the LaTeX; QX_BENCH_LATEX_OUT=file writes this tree's copies and
// QX_BENCH_LATEX_IN=file pastes those instead. For instruction counts run one benchmark under callgrind with
// --benchmark_min_time=1x (QX_BENCH_ROUNDS=n makes one iteration n rounds of the class).
//
// Counters: "formulas", "bytes" (the text written or read in one round) and "s_per_formula". QX_BENCH_SMOKE=1 runs
// a few formulas for the smoke run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "convert/export/ml_entry_points.h"
#include "convert/import/ml_import_entry_points.h"
#include "convert/tree/ml_context.h"
#include "support/bench_util.h"
#include "support/editor_header.h"
#include "support/texmath_documents.h"

namespace {

constexpr char kSeparator = '\x1e';

size_t ContentBytes(const std::string& qxf) {
    const size_t at = qxf.find("\\CONTENT");
    return at == std::string::npos ? qxf.size() : qxf.size() - at;
}

// The class of a document by its content's size: 1, 2 or 3.
int ClassOf(const std::string& qxf) {
    const size_t bytes = ContentBytes(qxf);
    return bytes <= 150 ? 1 : bytes <= 500 ? 2 : 3;
}

// The window's AMS-LaTeX copy.
MlLatexOptions CopyOptions() {
    MlLatexOptions options;
    options.CompactFormat = 1;
    options.Flavour = 1;
    options.WarningComment = 1;
    return options;
}

bool Copy(const std::string& qxf, std::string& latex) {
    return MlConvertQxfToLatex(qxf, latex, CopyOptions(), "", "", "");
}

bool Paste(const std::string& latex, std::string& qxf) {
    static const MlConvertOptions options = qxbench::LatexReaderOptions();
    bool handedBack = false;
    std::string rest;
    return MlConvertLatexToQxf(latex, qxf, options, handedBack, rest);
}

// The AMS-LaTeX copy of every document, in the documents' order (an empty text where the copy fails).
const std::vector<std::string>& Copies() {
    static const std::vector<std::string> copies = [] {
        std::vector<std::string> all;
        if (const char* in = std::getenv("QX_BENCH_LATEX_IN")) {
            std::ifstream file(in, std::ios::binary);
            for (std::string text; std::getline(file, text, kSeparator);) {
                all.push_back(text);
            }
            return all;
        }
        for (const std::string& qxf : qxbench::TexmathDocuments()) {
            std::string text;
            if (!Copy(qxf, text)) {
                text.clear();
            }
            MlResetConversionContext();
            all.push_back(std::move(text));
        }
        if (const char* out = std::getenv("QX_BENCH_LATEX_OUT")) {
            std::ofstream file(out, std::ios::binary);
            for (const std::string& text : all) {
                file << text << kSeparator;
            }
        }
        return all;
    }();
    return copies;
}

// The inputs of a class (0 for all): the documents, or their copies.
std::vector<std::string> ClassTexts(int wanted, bool copies) {
    const std::vector<std::string>& documents = qxbench::TexmathDocuments();
    std::vector<std::string> texts;
    for (size_t i = 0; i < documents.size(); ++i) {
        if (wanted != 0 && ClassOf(documents[i]) != wanted) {
            continue;
        }
        const std::string& text = copies ? (i < Copies().size() ? Copies()[i] : std::string()) : documents[i];
        if (text.empty()) {
            continue;
        }
        texts.push_back(text);
        if (qxbench::Smoke() && texts.size() >= 3) {
            break;
        }
    }
    return texts;
}

int Rounds() {
    const char* text = std::getenv("QX_BENCH_ROUNDS");
    return text != nullptr ? std::max(1, std::atoi(text)) : 1;
}

// Runs `convert` over every text of a class; a text the tree refuses counts as written empty (trees compared side
// by side may refuse different copies).
template <typename Convert>
void RunAll(benchmark::State& state, const std::vector<std::string>& texts, Convert convert) {
    if (texts.empty()) {
        state.SkipWithError("no formula was read");
        return;
    }
    const int rounds = Rounds();
    size_t bytes = 0;
    size_t refused = 0;
    std::string out;
    for (auto _ : state) {
        for (int round = 0; round < rounds; ++round) {
            bytes = 0;
            refused = 0;
            for (const std::string& text : texts) {
                out.clear();
                if (!convert(text, out)) {
                    ++refused;
                }
                bytes += out.size();
                benchmark::DoNotOptimize(out.data());
            }
        }
    }
    state.counters["formulas"] = static_cast<double>(texts.size());
    state.counters["refused"] = static_cast<double>(refused);
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["s_per_formula"] = benchmark::Counter(static_cast<double>(texts.size() * rounds),
                                                          benchmark::Counter::kIsIterationInvariantRate |
                                                              benchmark::Counter::kInvert);
}

void BM_AmsLatexCopy(benchmark::State& state) {
    RunAll(state, ClassTexts(static_cast<int>(state.range(0)), false), Copy);
}

void BM_LatexPaste(benchmark::State& state) {
    RunAll(state, ClassTexts(static_cast<int>(state.range(0)), true), Paste);
}

}  // namespace

BENCHMARK(BM_AmsLatexCopy)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LatexPaste)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
