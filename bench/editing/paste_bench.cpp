// Speed of paste with the real fonts. Targets (Release tree): pasting a 5,000-node equation (rows of characters,
// fractions and scripts) from the program's own clipboard flavour end to end (the read, the splice, the full
// relayout, the caret update) <= 25 ms; its Undo <= 10 ms; a 500-character text that no reader converts, typed in
// character by character, <= 1.5 s. The counter "nodes" gives the pasted node count. QX_BENCH_SMOKE=1 shrinks the
// equation and the text.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "editing/ceqn_editor.h"
#include "editing/commands/paste_channel.h"
#include "editing/commands/paste_converters.h"
#include "model/qxf_writer.h"
#include "platform/clipboard.h"
#include "platform/clipboard_formats.h"
#include "support/bench_util.h"
#include "support/editing_equation.h"
#include "support/node_count.h"

namespace {

using qxbench::CountNodes;
using qxbench::Smoke;

// The QXF document of an equation of about `nodes` nodes, and its node count.
std::string EquationText(uint32_t nodes, double& count) {
    ceqn_editor source(ceqn_editor::kScratch);
    source.ReplaceEquation(qxbench::MakeEditingEquation(nodes));
    count = CountNodes(source.GetRoot());
    ceqn_export_mgr writer;
    mystring out;
    writer.WriteDocument(&source, out);
    return std::string(out.c_str(), out.GetLength());
}

struct PasteFixture {
    explicit PasteFixture(uint32_t nodes) {
        clip.Set(kMimeQuintalex, EquationText(nodes, count));
        engine = std::make_unique<ceqn_editor>();
    }
    MemoryClipboardData clip;
    ScopedClipboardReader scope{clip};
    std::unique_ptr<ceqn_editor> engine;
    double count = 0;
};

void BM_PasteEquation(benchmark::State& state) {
    PasteFixture f(Smoke() ? 500 : 5000);
    ceqn_editor& e = *f.engine;
    for (auto _ : state) {
        {
            const PasteChannelScope channel;
            benchmark::DoNotOptimize(e.Paste());
        }
        state.PauseTiming();
        e.actionManager.Undo();
        e.DropSelection();
        state.ResumeTiming();
    }
    state.counters["nodes"] = f.count;
}
BENCHMARK(BM_PasteEquation)->Unit(benchmark::kMillisecond);

void BM_UndoPaste(benchmark::State& state) {
    PasteFixture f(Smoke() ? 500 : 5000);
    ceqn_editor& e = *f.engine;
    for (auto _ : state) {
        state.PauseTiming();
        {
            const PasteChannelScope channel;
            e.Paste();
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(e.actionManager.Undo());
        state.PauseTiming();
        e.DropSelection();
        state.ResumeTiming();
    }
    state.counters["nodes"] = f.count;
}
// Each iteration pastes untimed first, which takes far longer than the timed Undo: a fixed count keeps the run short.
BENCHMARK(BM_UndoPaste)->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_TypedFallback(benchmark::State& state) {
    PasteConverters failing;
    failing.mathml = [](std::string_view, std::string&, const MlConvertOptions&) { return false; };
    failing.latex = [](std::string_view, std::string&, const MlConvertOptions&, bool&, std::string&) { return false; };
    failing.asciiMath = failing.mathml;
    failing.speech = failing.mathml;
    failing.mathType = [](const void*, size_t, std::string&, const MlConvertOptions&) { return false; };
    failing.isLatex = [](const std::string&) { return false; };
    failing.texDialect = [](const std::string&) -> ceq* { return nullptr; };
    const ScopedPasteConverters scope(failing);
    std::string text;
    while (text.size() < (Smoke() ? 50u : 500u)) {
        text += "abc def ";
    }
    text.resize(Smoke() ? 50 : 500);
    MemoryClipboardData clip;
    clip.Set(kMimeText, text);
    const ScopedClipboardReader reader(clip);
    for (auto _ : state) {
        state.PauseTiming();
        auto e = std::make_unique<ceqn_editor>();
        state.ResumeTiming();
        {
            const PasteChannelScope channel;
            benchmark::DoNotOptimize(e->Paste());
        }
        state.PauseTiming();
        e.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TypedFallback)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
