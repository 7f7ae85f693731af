// The TeX dialect's export of opened equations, Rounds() times an iteration, as the dialect benchmarks time it.
#pragma once

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "editing/ceqn_editor.h"
#include "support/corpus_classes.h"
#include "texdialect/tex_writer.h"

namespace qxbench {

// Exports every equation Rounds() times an iteration; sets the counters "formulas", "out_bytes" (one round's) and
// "s_per_formula".
inline void ExportTexRounds(benchmark::State& state, const std::vector<std::unique_ptr<ceqn_editor>>& engines) {
    const int rounds = Rounds();
    size_t bytes = 0;
    std::string out;
    for (auto _ : state) {
        for (int round = 0; round < rounds; ++round) {
            bytes = 0;
            for (const auto& engine : engines) {
                out.clear();
                tex_export(out, engine.get());
                bytes += out.size();
                benchmark::DoNotOptimize(out.data());
            }
        }
    }
    state.counters["formulas"] = static_cast<double>(engines.size());
    state.counters["out_bytes"] = static_cast<double>(bytes);
    state.counters["s_per_formula"] = benchmark::Counter(static_cast<double>(engines.size() * rounds),
                                                          benchmark::Counter::kIsIterationInvariantRate |
                                                              benchmark::Counter::kInvert);
}

}  // namespace qxbench
