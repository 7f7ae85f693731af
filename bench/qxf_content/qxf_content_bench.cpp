// Writing and reading the content of QXF text made of characters: 20,000 characters in 2,000 runs, one in
// twenty with an accent, and four times as many. Reports the time each way, the heap the write needs per byte of
// text, and what a read builds and needs beyond the tree per byte of text; and the time to delete what a read
// built.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "elements/celem_accent.h"
#include "elements/celem_box.h"
#include "elements/celem_char.h"
#include "foundation/myinputstream.h"
#include "foundation/mystring.h"
#include "model/ceq.h"
#include "model/qxf_equation.h"
#include "model/qxf_reader.h"
#include "model/qxf_settings.h"
#include "model/qxf_writer.h"
#include "support/bench_util.h"
#include "support/qxf_document.h"
#include "support/tree_build.h"

#include "support/counting_heap.h"

namespace {

// A row of `characters` letters in runs of ten: neighbouring runs differ in colour, so each is one "\C" element
// with its attribute block, and one character in twenty carries an accent.
ceq* MakeRow(uint32_t characters) {
    ceq* root = celem_box::Create(0, 0);
    ceq* last = nullptr;
    for (uint32_t i = 0; i < characters; ++i) {
        ceq* c = celem_char::Create(0, 'a' + i % 26);
        c->style = 2;
        c->color = 1 + (i / 10) % 2;
        if (i % 20 == 7) {
            ceq::AttachAccentAt2(c, celem_accent::Create(2, 12));
        }
        last = qxbench::AppendChild(root, last, c);
    }
    return root;
}

uint32_t Characters(const benchmark::State& state) {
    return static_cast<uint32_t>(qxbench::Smoke() ? state.range(0) / 100 : state.range(0));
}

void BM_WriteContent(benchmark::State& state) {
    const uint32_t count = Characters(state);
    ceq* root = MakeRow(count);
    size_t bytes = 0;
    double peak = 0;
    for (auto _ : state) {
        const size_t before = heap::Live();
        heap::ResetPeak();
        ceqn_export_mgr writer;
        mystring out;
        writer.WriteContent(root, out);
        bytes = out.GetLength();
        peak = static_cast<double>(heap::Peak() - before);
        benchmark::DoNotOptimize(out.c_str());
    }
    ceq::DeleteTree(root);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["characters"] = count;
    state.counters["text_bytes"] = static_cast<double>(bytes);
    // Working heap of the write (the text itself included) per byte of text.
    state.counters["peak_heap_per_text_byte"] = bytes > 0 ? peak / static_cast<double>(bytes) : 0;
}
BENCHMARK(BM_WriteContent)->Arg(20000)->Arg(80000)->Unit(benchmark::kMillisecond);

void BM_ReadContent(benchmark::State& state) {
    const uint32_t count = Characters(state);
    const std::string text = qxbench::DocumentTextOf(MakeRow(count), QxfBuiltInSettings());
    const qxf_settings settings = QxfBuiltInSettings();
    double transient = 0;
    double tree = 0;
    for (auto _ : state) {
        ceqn_import_mgr reader(settings);
        mybufferinputstream stream(text.data(), static_cast<uint32_t>(text.size()));
        const size_t before = heap::Live();
        heap::ResetPeak();
        ceq* root = reader.Import(&stream, 0);
        if (root == nullptr) {
            state.SkipWithError("import failed");
            break;
        }
        tree = static_cast<double>(heap::Live() - before);
        transient = static_cast<double>(heap::Peak() - heap::Live());
        state.PauseTiming();
        ceq::DeleteTree(root);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.counters["characters"] = count;
    state.counters["text_bytes"] = static_cast<double>(text.size());
    // The nodes built, and the working heap above them at the peak, per byte of text.
    state.counters["tree_bytes_per_text_byte"] = tree / static_cast<double>(text.size());
    state.counters["peak_work_per_text_byte"] = transient / static_cast<double>(text.size());
}
BENCHMARK(BM_ReadContent)->Arg(20000)->Arg(80000)->Unit(benchmark::kMillisecond);

// Deleting a tree as the read builds it, to check that it stays linear in the size of the tree.
void BM_DeleteTree(benchmark::State& state) {
    const uint32_t count = Characters(state);
    const std::string text = qxbench::DocumentTextOf(MakeRow(count), QxfBuiltInSettings());
    const qxf_settings settings = QxfBuiltInSettings();
    for (auto _ : state) {
        state.PauseTiming();
        ceqn_import_mgr reader(settings);
        mybufferinputstream stream(text.data(), static_cast<uint32_t>(text.size()));
        ceq* root = reader.Import(&stream, 0);
        if (root == nullptr) {
            state.SkipWithError("import failed");
            break;
        }
        state.ResumeTiming();
        ceq::DeleteTree(root);
    }
    state.counters["characters"] = count;
}
BENCHMARK(BM_DeleteTree)->Arg(20000)->Arg(80000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
