// Screen rendering speed. Targets (Release tree): the first render of a 1,000-node equation at zoom 300 into fresh
// images <= 30 ms, the fonts warmed by one measuring pass; a repaint with no change draws no node and only copies
// (Render, PresentImage and BlitTo). Counters: "nodes_drawn" per render.
// QX_BENCH_SMOKE=1 shrinks the equation for the smoke run under ctest.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "editing/ceqn_editor.h"
#include "elements/ceqn_draw.h"
#include "model/ceq.h"
#include "model/info.h"
#include "platform/canvas/cairo_canvas.h"

namespace {

bool Smoke() {
    const char* v = std::getenv("QX_BENCH_SMOKE");
    return v != nullptr && v[0] == '1';
}

// A root box holding rows (boxes) of characters placed from their measured glyphs at zoom 300: 1,000 nodes in
// all (960 characters in 40 rows).
struct Equation {
    ceqn_editor editor;
    uint32_t nodes = 0;

    explicit Equation(uint32_t characters) {
        editor.zoom = 300;
        ceq* root = ceq::Create(ceq::kBox, 0, 0);
        root->info = new cinfo_box();
        editor.SetRoot(root);
        const uint32_t perRow = 24;
        int32_t y = 0;
        int32_t width = 0;
        ceq* lastRow = nullptr;
        nodes = 1;
        for (uint32_t done = 0; done < characters;) {
            ceq* row = ceq::Create(ceq::kBox, 0, 0);
            row->info = new cinfo_box();
            row->parent = root;
            if (lastRow == nullptr) {
                root->firstChild = row;
            } else {
                lastRow->next = row;
                row->previous = lastRow;
            }
            lastRow = row;
            ++nodes;
            int32_t x = 0;
            ceq* last = nullptr;
            for (uint32_t i = 0; i < perRow && done < characters; ++i, ++done) {
                const uint32_t code = "abcdefghijklmnopqrstuvwxyz+=()0123456789"[done % 40];
                ceq* c = ceq::Create(ceq::kChar, 0, code);
                c->info = new cinfo_char();
                c->parent = row;
                myfont font;
                editor.GetNodeFont(c, font);
                c->glyph.face = font.face;
                c->glyph.style = font.style;
                c->glyph.size = font.size;
                c->glyph.code = static_cast<uint16_t>(code);
                c->glyph.Measure(100.0f);  // the size is already zoomed
                const int32_t h = c->glyph.ascent + c->glyph.descent;
                c->box = {x, 0, x + c->glyph.advance, h};
                c->ink = {0, 0, c->glyph.advance, h};
                c->baseline = c->glyph.ascent;
                x += c->glyph.advance;
                if (last == nullptr) {
                    row->firstChild = c;
                } else {
                    last->next = c;
                    c->previous = last;
                }
                last = c;
                ++nodes;
                row->box = {0, y, x, y + h};
                row->ink = {0, 0, x, h};
            }
            width = std::max(width, x);
            y = row->box.bottom + 6;
        }
        root->box = {0, 0, width, y};
        root->ink = {0, 0, width, y};
        editor.viewRect = {0, 0, width + 20, y + 20};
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
