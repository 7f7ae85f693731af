// Writing and reading QXF text of large equations: nested rows of boxes, a third of them with attribute blocks.
// Reports MB/s each way (bytes of QXF text), time per node, heap bytes per node after Import and the peak heap.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "elements/celem_box.h"
#include "foundation/myinputstream.h"
#include "foundation/mystring.h"
#include "model/ceq.h"
#include "model/qxf_reader.h"
#include "model/qxf_settings.h"
#include "model/qxf_writer.h"

#include "support/bench_util.h"
#include "support/counting_heap.h"
#include "support/qxf_document.h"
#include "support/tree_build.h"

namespace {

using qxbench::Smoke;

uint32_t Scaled(int64_t n) { return static_cast<uint32_t>(Smoke() ? n / 100 : n); }

// An equation of `count` boxes: rows of up to eight boxes, each nested box holding the next row.
ceq* MakeEquation(uint32_t count) {
    ceq* root = celem_box::Create(0, 0);
    uint32_t made = 1;
    std::vector<ceq*> queue{root};  // boxes are filled breadth first
    size_t at = 0;
    while (made < count && at < queue.size()) {
        ceq* parent = queue[at++];
        ceq* last = nullptr;
        for (int i = 0; i < 8 && made < count; ++i) {
            ceq* box = celem_box::Create(0, 0);
            if (made % 3 == 0) {
                box->nudge.x = static_cast<int32_t>(made % 17) - 8;
                box->flags |= ceq::kFlagOwnColor;
                box->color = 128 + made % 5;
            }
            last = qxbench::AppendChild(parent, last, box);
            queue.push_back(box);
            ++made;
        }
    }
    return root;
}

qxf_settings Settings() {
    qxf_settings s;
    for (uint32_t i = 0; i < qxf_settings::kStyles; ++i) {
        s.styles[i].face = "Times New Roman";
    }
    s.arrowLeft.SetLeftArrow(80, 120, 80, 14, 33);
    s.arrowRight.SetRightArrow(80, 120, 80, 14, 33);
    qxf_color normal;
    normal.name = "Normal Text";
    normal.model = 3;
    s.colors.push_back(normal);
    return s;
}

void BM_Write(benchmark::State& state) {
    const uint32_t count = Scaled(state.range(0));
    ceq* root = MakeEquation(count);
    const qxf_settings settings = Settings();
    size_t bytes = 0;
    for (auto _ : state) {
        ceqn_export_mgr writer;
        mystring out;
        writer.WriteDocument(settings, mystring(), root, out);
        bytes = out.GetLength();
        benchmark::DoNotOptimize(out.c_str());
    }
    ceq::DeleteTree(root);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["nodes"] = count;
    // Seconds per node, shown with an SI prefix (n for nanoseconds).
    state.counters["time_per_node"] =
        benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Write)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

void BM_Import(benchmark::State& state) {
    const uint32_t count = Scaled(state.range(0));
    const std::string text = qxbench::DocumentTextOf(MakeEquation(count), Settings());
    const qxf_settings settings = Settings();
    double heapPerNode = 0;
    double peak = 0;
    for (auto _ : state) {
        const size_t before = heap::Live();
        heap::ResetPeak();
        ceqn_import_mgr reader(settings);
        mybufferinputstream stream(text.data(), static_cast<uint32_t>(text.size()));
        ceq* root = reader.Import(&stream, 0);
        if (root == nullptr) {
            state.SkipWithError("import failed");
            break;
        }
        heapPerNode = static_cast<double>(heap::Live() - before) / count;
        peak = static_cast<double>(heap::Peak() - before);
        state.PauseTiming();
        ceq::DeleteTree(root);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.counters["nodes"] = count;
    state.counters["heap_bytes_per_node"] = heapPerNode;
    state.counters["peak_heap_MiB"] = peak / (1024.0 * 1024.0);
    // Seconds per node, shown with an SI prefix (n for nanoseconds).
    state.counters["time_per_node"] =
        benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Import)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
