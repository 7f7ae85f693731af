// Screen rendering speed. Targets (Release tree): the first render of a 1,000-node equation at zoom 300 into fresh
// images <= 30 ms, the fonts warmed by one measuring pass; a repaint with no change draws no node and only copies
// (Render, PresentImage and BlitTo). Counters: "nodes_drawn" per render.
// QX_BENCH_SMOKE=1 shrinks the equation for the smoke run under ctest.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "editing/ceqn_editor.h"
#include "elements/celem_box.h"
#include "elements/celem_char.h"
#include "elements/celem_multibox.h"
#include "elements/ceqn_draw.h"
#include "model/ceq.h"
#include "model/ceqn.h"
#include "model/info.h"
#include "platform/canvas/cairo_canvas.h"
#include "support/bench_util.h"

namespace {

using qxbench::Smoke;

// A root box holding a multi-line box of 40 lines of 24 characters (1,002 nodes), laid out at zoom 300 (which
// also warms the fonts).
struct Equation {
    ceqn_editor editor{ceqn_editor::kBare};
    uint32_t nodes = 0;

    explicit Equation(uint32_t characters) {
        editor.zoom = 300;
        const uint32_t perRow = 24;
        ceq* block = celem_multibox::Create(0, 0);
        ceq* lines = nullptr;
        nodes = 2;
        for (uint32_t done = 0; done < characters;) {
            ceq* list = nullptr;
            for (uint32_t i = 0; i < perRow && done < characters; ++i, ++done) {
                ceq* c = celem_char::Create(0, "abcdefghijklmnopqrstuvwxyz+=()0123456789"[done % 40]);
                if (list == nullptr) {
                    list = c;
                } else {
                    ceq::AppendSiblings(list, c);
                }
                ++nodes;
            }
            ceq* line = celem_box::Create(0, 0);
            ceq::SetChildren(line, list);
            ceqn::RecognizeFunctions(line);
            ++nodes;
            if (lines == nullptr) {
                lines = line;
            } else {
                ceq::AppendSiblings(lines, line);
            }
        }
        ceq::SetChildren(block, lines);
        ceq* root = celem_box::Create(0, 0);
        ceq::SetChildren(root, block);
        ceq::DeleteTree(editor.root);
        editor.SetRoot(root);
        editor.ForceLayoutBox(root);
        editor.viewRect = {0, 0, root->box.Width() + 20, root->box.Height() + 20};
    }
    ~Equation() {
        ceq::DeleteTree(editor.root);
        editor.SetRoot(nullptr);
    }
    void Invalidate(ceq* n) {
        for (; n != nullptr; n = n->next) {
            n->flags &= ~ceq::kFlagPaintValid;
            Invalidate(n->firstChild);
        }
    }
};

uint32_t Characters() { return Smoke() ? 40 : 960; }

void BM_FirstRender(benchmark::State& state) {
    Equation eq(Characters());
    uint32_t drawn = 0;
    for (auto _ : state) {
        state.PauseTiming();
        eq.Invalidate(eq.editor.root);
        eq.editor.previousViewRect = {};
        eq.editor.paintedZoom = 0;
        ceqn_draw draw(&eq.editor);
        if (!draw.CreateBuffers()) {
            state.SkipWithError("no images");
            break;
        }
        state.ResumeTiming();
        draw.Render();
        drawn = draw.NodesDrawn();
    }
    state.counters["nodes"] = eq.nodes;
    state.counters["nodes_drawn"] = drawn;
}
BENCHMARK(BM_FirstRender)->Unit(benchmark::kMillisecond);

void BM_RepaintWithoutChange(benchmark::State& state) {
    Equation eq(Characters());
    ceqn_draw draw(&eq.editor);
    if (!draw.CreateBuffers()) {
        state.SkipWithError("no images");
        return;
    }
    draw.Render();
    CairoCanvas window;
    window.Create(eq.editor.viewRect.Width() + 6, eq.editor.viewRect.Height() + 6);
    uint32_t drawn = 0;
    for (auto _ : state) {
        draw.ResetNodesDrawn();
        draw.Render();
        draw.PresentImage(&window);
        draw.BlitTo(&window, 0, 0);
        drawn = draw.NodesDrawn();
    }
    state.counters["nodes"] = eq.nodes;
    state.counters["nodes_drawn"] = drawn;
}
BENCHMARK(BM_RepaintWithoutChange)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
