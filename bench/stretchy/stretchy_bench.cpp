// Fitting and drawing speed of the stretchy symbols with the real fonts at zoom 300. Targets (Release tree,
// median): fitting 500 mixed symbols <= 15 ms; drawing them into a 1600 x 1200 image <= 40 ms.
// QX_BENCH_SMOKE=1 shrinks the set for the smoke run under ctest.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "../support/bench_util.h"
#include "editing/ceqn_editor.h"
#include "elements/ceqn_draw.h"
#include "model/ceq.h"
#include "model/info.h"
#include "platform/canvas/cairo_canvas.h"
#include "stretchy/division.h"
#include "stretchy/horizontal.h"
#include "stretchy/integral.h"
#include "stretchy/radical.h"

namespace {

// One template holder per symbol, with a laid-out content box of a size that varies from symbol to symbol.
struct Symbols {
    ceqn_editor editor;
    std::vector<ceq*> holders;
    std::vector<ceq*> nodes;
    std::vector<ceq*> contents;

    explicit Symbols(uint32_t count) {
        editor.zoom = 300;
        static const uint32_t kinds[] = {0, 1, 2, 15, 16, 17, 19, 20, 23, 25, 32, 35, 41, 42, 43, 44, 58, 62};
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t subtype = kinds[i % (sizeof kinds / sizeof kinds[0])];
            ceq* holder = ceq::Create(ceq::kTemplate, 0, 0);
            ceq* node = ceq::Create(ceq::kStretchy, subtype, 1);
            node->info = new cinfo_stretch();
            ceq* content = ceq::Create(ceq::kBox, 0, 0);
            const int32_t w = 20 + static_cast<int32_t>((i * 37) % 400);
            const int32_t h = 30 + static_cast<int32_t>((i * 53) % 300);
            content->box.Set(0, 0, w, h);
            content->ink.Set(0, 2, w, h);
            content->baseline = h * 3 / 4;
            ceq::SetChildren(holder, node);
            holders.push_back(holder);
            nodes.push_back(node);
            contents.push_back(content);
        }
    }
    ~Symbols() {
        for (ceq* c : contents) {
            ceq::DeleteTree(c);
        }
        for (ceq* h : holders) {
            ceq::DeleteTree(h);
        }
    }

    void Fit() {
        for (size_t i = 0; i < nodes.size(); ++i) {
            ceq* n = nodes[i];
            ceq* c = contents[i];
            c->box.Set(0, 0, c->box.Width(), c->box.Height());
            switch (n->subtype) {
                case 0: cvariable_sqrt::Stretch(&editor, n, c); break;
                case 62: cvariable_rsqrt::Stretch(&editor, n, c); break;
                case 1: case 2: case 43: case 44: cvariable_integral::Stretch(&editor, n, c); break;
                case 15: cvariable_overbrace::Stretch(&editor, n, c); break;
                case 16: cvariable_underbrace::Stretch(&editor, n, c); break;
                case 17: cvariable_overbracket::Stretch(&editor, n, c); break;
                case 19: cvariable_overparen::Stretch(&editor, n, c); break;
                case 20: cvariable_underparen::Stretch(&editor, n, c); break;
                case 41: cvariable_overtilde::Stretch(&editor, n, c); break;
                case 42: cvariable_overhat::Stretch(&editor, n, c); break;
                case 23: cvariable_horizontal_line::Stretch(&editor, n, c->box.Width(), 3); break;
                case 25: cvariable_horizontal_double_line::Stretch(&editor, n, c->box.Width(), 3); break;
                case 58: cvariable_horizontal_triple_line::Stretch(&editor, n, c->box.Width(), 3); break;
                case 32: cvariable_division::Stretch(&editor, n, c, 0, 15); break;
                case 35: cvariable_rdivision::Stretch(&editor, n, c, 0, 0, 15); break;
                default: break;
            }
        }
    }

    // Placed on a grid over the image, as the drawing walk would place them.
    void Place() {
        for (size_t i = 0; i < nodes.size(); ++i) {
            ceq* n = nodes[i];
            const int32_t x = static_cast<int32_t>((i % 25) * 64);
            const int32_t y = static_cast<int32_t>((i / 25 % 20) * 60);
            n->box.Set(x, y, x + n->box.Width(), y + n->box.Height());
        }
    }
};

uint32_t SymbolCount() {
    return qxbench::Smoke() ? 36 : 500;
}

void BM_StretchMixed(benchmark::State& state) {
    Symbols s(SymbolCount());
    s.Fit();  // warms the fonts
    for (auto _ : state) {
        s.Fit();
        benchmark::ClobberMemory();
    }
    state.counters["symbols"] = static_cast<double>(s.nodes.size());
}
BENCHMARK(BM_StretchMixed)->Unit(benchmark::kMillisecond);

void BM_DrawMixed(benchmark::State& state) {
    Symbols s(SymbolCount());
    s.Fit();
    s.Place();
    ceqn_draw context(&s.editor);
    CairoCanvas image;
    if (!image.Create(1600, 1200)) {
        state.SkipWithError("no image");
        return;
    }
    for (ceq* n : s.nodes) {
        ceqn::GetVariableHandler(n->subtype)->Draw(&image, &context, &s.editor, n);  // warms the glyph caches
    }
    for (auto _ : state) {
        for (ceq* n : s.nodes) {
            ceqn::GetVariableHandler(n->subtype)->Draw(&image, &context, &s.editor, n);
        }
        benchmark::ClobberMemory();
    }
    state.counters["symbols"] = static_cast<double>(s.nodes.size());
}
BENCHMARK(BM_DrawMixed)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
