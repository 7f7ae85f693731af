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
#include "convert/tree/ml_error.h"
#include "support/bench_util.h"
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
    static const std::vector<std::string> copies = [] {
        std::vector<std::string> all;
        if (const char* in = std::getenv("QX_BENCH_ASCIIMATH_IN")) {
            std::ifstream file(in, std::ios::binary);
            for (std::string text; std::getline(file, text, kSeparator);) {
                all.push_back(text);
            }
            return all;
        }
        for (const std::string& qxf : qxbench::TexmathDocuments()) {
            std::string text;
            if (!MlConvertQxfToAsciiMath(qxf, text, CopyOptions())) {
                text.clear();
            }
            MlResetConversionContext();
            all.push_back(std::move(text));
        }
        if (const char* out = std::getenv("QX_BENCH_ASCIIMATH_OUT")) {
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

template <typename Convert>
void RunAll(benchmark::State& state, const std::vector<std::string>& texts, Convert convert) {
    if (texts.empty()) {
        state.SkipWithError("no formula was read");
        return;
    }
    const int rounds = Rounds();
    size_t bytes = 0;
    std::string out;
    for (auto _ : state) {
        for (int round = 0; round < rounds; ++round) {
            bytes = 0;
            for (const std::string& text : texts) {
                if (!convert(text, out)) {
                    state.SkipWithError(CMlError::Instance().GetDetail().c_str());
                    return;
                }
                bytes += out.size();
                benchmark::DoNotOptimize(out.data());
            }
        }
    }
    state.counters["formulas"] = static_cast<double>(texts.size());
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["s_per_formula"] = benchmark::Counter(static_cast<double>(texts.size() * rounds),
                                                          benchmark::Counter::kIsIterationInvariantRate |
                                                              benchmark::Counter::kInvert);
}

void BM_AsciiMathCopy(benchmark::State& state) {
    const MlAsciiMathOptions options = CopyOptions();
    RunAll(state, ClassTexts(static_cast<int>(state.range(0)), false),
           [&](const std::string& qxf, std::string& out) { return MlConvertQxfToAsciiMath(qxf, out, options); });
}

void BM_AsciiMathPaste(benchmark::State& state) {
    const MlConvertOptions options = PasteOptions();
    RunAll(state, ClassTexts(static_cast<int>(state.range(0)), true),
           [&](const std::string& text, std::string& out) { return MlConvertAsciiMathToQxf(text, out, options); });
}

BENCHMARK(BM_AsciiMathCopy)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AsciiMathPaste)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
