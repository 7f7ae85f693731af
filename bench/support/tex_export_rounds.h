// The TeX dialect's export of opened equations, Rounds() times an iteration, as the dialect benchmarks time it.
#pragma once

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "editing/ceqn_editor.h"
#include "foundation/myinputstream.h"
#include "model/qxf_equation.h"
#include "model/qxf_reader.h"
#include "support/corpus_classes.h"
#include "texdialect/tex_writer.h"

namespace qxbench {

// The document opened in an engine of its own, as the window opens a file; null when it does not read.
inline std::unique_ptr<ceqn_editor> OpenedScratch(const std::string& qxf) {
    auto engine = std::make_unique<ceqn_editor>(ceqn_editor::kScratch);
    ceqn_import_mgr reader(QxfBuiltInSettings());
    mybufferinputstream stream(qxf.data(), static_cast<uint32_t>(qxf.size()));
    ceq* root = reader.Import(&stream, 0, engine.get());
    if (root == nullptr) {
        return nullptr;
    }
    if (!engine->ReplaceEquation(root, &reader.settings)) {
        ceq::DeleteTree(root);
        return nullptr;
    }
    return engine;
}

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
