// texmath's documents by class, for the benchmarks that compare a copy and its paste side by side: the formulas
// fall in three classes by the size of their QXF content (c1 up to 150 bytes, c2 up to 500, c3 above; 0: every
// formula). Trees compared take the same inputs: the documents through QX_BENCH_QXF_IN/OUT (texmath_documents.h)
// and a copy's texts through the files a benchmark names. QX_BENCH_ROUNDS=n makes one iteration n rounds of a
// class, for instruction counts under callgrind.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "convert/tree/ml_context.h"
#include "support/bench_util.h"
#include "support/texmath_documents.h"

namespace qxbench {

inline size_t ContentBytes(const std::string& qxf) {
    const size_t at = qxf.find("\\CONTENT");
    return at == std::string::npos ? qxf.size() : qxf.size() - at;
}

// The class of a document by its content's size: 1, 2 or 3.
inline int ClassOf(const std::string& qxf) {
    const size_t bytes = ContentBytes(qxf);
    return bytes <= 150 ? 1 : bytes <= 500 ? 2 : 3;
}

inline int Rounds() {
    const char* text = std::getenv("QX_BENCH_ROUNDS");
    return text != nullptr ? std::max(1, std::atoi(text)) : 1;
}

// The copy of every document in the documents' order, an empty text where `copy` fails: read from the file the
// variable `in` names when it is set, else made and written to the file the variable `out` names when that is set.
template <typename Copy>
std::vector<std::string> CopiesOfDocuments(const char* in, const char* out, Copy copy) {
    static constexpr char kSeparator = '\x1e';
    std::vector<std::string> all;
    if (const char* file = std::getenv(in)) {
        std::ifstream stream(file, std::ios::binary);
        for (std::string text; std::getline(stream, text, kSeparator);) {
            all.push_back(text);
        }
        return all;
    }
    for (const std::string& qxf : TexmathDocuments()) {
        std::string text;
        if (!copy(qxf, text)) {
            text.clear();
        }
        MlResetConversionContext();
        all.push_back(std::move(text));
    }
    if (const char* file = std::getenv(out)) {
        std::ofstream stream(file, std::ios::binary);
        for (const std::string& text : all) {
            stream << text << kSeparator;
        }
    }
    return all;
}

// The inputs of a class (0 for all): the documents, or their copies where `copies` is given.
inline std::vector<std::string> ClassTexts(int wanted, const std::vector<std::string>* copies) {
    const std::vector<std::string>& documents = TexmathDocuments();
    std::vector<std::string> texts;
    for (size_t i = 0; i < documents.size(); ++i) {
        if (wanted != 0 && ClassOf(documents[i]) != wanted) {
            continue;
        }
        const std::string& text =
            copies == nullptr ? documents[i] : (i < copies->size() ? (*copies)[i] : std::string());
        if (text.empty()) {
            continue;
        }
        texts.push_back(text);
        if (Smoke() && texts.size() >= 3) {
            break;
        }
    }
    return texts;
}

// Runs `convert` over every text of a class, Rounds() times an iteration. Counters: "formulas", "refused" (the
// texts `convert` refused: trees compared may refuse different ones), "bytes" (the text written or read in one
// round) and "s_per_formula".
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

}  // namespace qxbench
