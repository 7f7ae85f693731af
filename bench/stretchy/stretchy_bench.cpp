// Fitting and drawing speed of the stretchy symbols with the real fonts. Targets (Release tree, median):
//  - at zoom 300, fitting 500 mixed symbols <= 15 ms; drawing them into a 1600 x 1200 image <= 40 ms;
//  - fitting 1,000 fences (half one sized design, half pieces) <= 30 ms; drawing them with 200 arrows and
//    200 frames into a 1600 x 1200 image <= 60 ms.
// QX_BENCH_SMOKE=1 shrinks the sets for the smoke run under ctest.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "../support/bench_util.h"
#include "editing/ceqn_editor.h"
#include "elements/ceqn_draw.h"
#include "model/ceq.h"
#include "model/info.h"
#include "platform/canvas/cairo_canvas.h"
#include "stretchy/arrow.h"
#include "stretchy/division.h"
#include "stretchy/fence.h"
#include "stretchy/frame.h"
#include "stretchy/harpoon.h"
#include "stretchy/horizontal.h"
#include "stretchy/integral.h"
#include "stretchy/radical.h"

namespace {

// Deletes whole trees by their roots and leaves the pointers in the vector dangling, so the
// destructors below call it last, when nothing uses the vectors again.
void DeleteTrees(const std::vector<ceq*>& trees) {
    for (ceq* t : trees) {
        ceq::DeleteTree(t);
    }
}

// Draws each stretchy symbol through the handler of its kind.
void DrawEach(const std::vector<ceq*>& nodes, Canvas* image, ceqn_draw* context, ceqn_editor* editor) {
    for (ceq* n : nodes) {
        // The handler is looked up again for every node on every pass, so the cost of the lookup
        // is part of the measured drawing time.
        ceqn::GetVariableHandler(n->subtype)->Draw(image, context, editor, n);
    }
}

// Runs `work` once to warm the fonts and glyph caches, then times it once per iteration.
template <class Work>
void WarmThenTime(benchmark::State& state, Work work) {
    // Runs before the timing loop starts, so it does not count. The work is repeated on the same
    // nodes, so it must give the same load on every pass.
    work();
    for (auto _ : state) {
        work();
        // Makes the compiler treat all memory as read here, so it cannot drop the stores made by
        // the work as unused.
        benchmark::ClobberMemory();
    }
}

// Makes the 1600 x 1200 image the drawing benchmarks draw into; skips the benchmark when it cannot.
bool MakeImage(benchmark::State& state, CairoCanvas& image) {
    if (!image.Create(1600, 1200)) {
        // Only marks the benchmark as skipped; the caller must still return by itself when it gets
        // false.
        state.SkipWithError("no image");
        return false;
    }
    return true;
}

// One template holder per symbol, with a laid-out content box of a size that varies from symbol to symbol.
struct Symbols {
    ceqn_editor editor{ceqn_editor::kBare};
    std::vector<ceq*> holders;
    std::vector<ceq*> nodes;
    // Parallel to the nodes: entry i is the content that node i is fitted to. A content is never
    // linked under its holder, so it needs its own deletion.
    std::vector<ceq*> contents;

    explicit Symbols(uint32_t count) {
        editor.zoom = 300;
        // Each of these 18 subtypes has a case in Fit; one added here without a case there would
        // fall to the default and stay unfitted.
        static const uint32_t kinds[] = {0, 1, 2, 15, 16, 17, 19, 20, 23, 25, 32, 35, 41, 42, 43, 44, 58, 62};
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t subtype = kinds[i % (sizeof kinds / sizeof kinds[0])];
            ceq* holder = ceq::Create(ceq::kTemplate, 0, 0);
            ceq* node = ceq::Create(ceq::kStretchy, subtype, 1);
            node->info = new cinfo_stretch();
            ceq* content = ceq::Create(ceq::kBox, 0, 0);
            // 37 shares no factor with 400, nor 53 with 300, so widths run through 20 to 419 and
            // heights through 30 to 329 without an early repeat. Symbol 11 gets 407 % 400 + 20 =
            // 27 by 583 % 300 + 30 = 313.
            const int32_t w = 20 + static_cast<int32_t>((i * 37) % 400);
            const int32_t h = 30 + static_cast<int32_t>((i * 53) % 300);
            content->box.Set(0, 0, w, h);
            content->ink.Set(0, 2, w, h);
            // The baseline lies three quarters down, rounded to a whole number: a height of 313
            // gives 939 / 4 = 234.
            content->baseline = h * 3 / 4;
            ceq::SetChildren(holder, node);
            holders.push_back(holder);
            nodes.push_back(node);
            contents.push_back(content);
        }
    }
    // The nodes are not deleted here by themselves, because each one hangs under its holder and a
    // second deletion would free it twice.
    ~Symbols() {
        DeleteTrees(contents);
        DeleteTrees(holders);
    }

    // Calls the Stretch of each symbol's class directly by subtype. The arguments differ by
    // family: most take the content box, while the three horizontal lines take just its width.
    void Fit() {
        for (size_t i = 0; i < nodes.size(); ++i) {
            ceq* n = nodes[i];
            ceq* c = contents[i];
            // Moves the content back to the origin and keeps its size, so a position left by an
            // earlier pass cannot carry into this one.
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
            // 25 columns of 64 by 20 rows of 60 cover the 1600 x 1200 image exactly. Symbol 27
            // goes to column 2, row 1, at (128, 60); symbol 500 would wrap back to the first cell.
            const int32_t x = static_cast<int32_t>((i % 25) * 64);
            const int32_t y = static_cast<int32_t>((i / 25 % 20) * 60);
            // Keeps the size that fitting gave the symbol and changes just its position, so Fit
            // has to run first. Nothing clips a symbol to its cell, so a wide one overlaps its
            // neighbours.
            n->box.Set(x, y, x + n->box.Width(), y + n->box.Height());
        }
    }
};

// The smoke count of 36 gives two symbols of each of the 18 subtypes, so a short run still passes
// through every case of Fit.
uint32_t SymbolCount() {
    return qxbench::Smoke() ? 36 : 500;
}

void BM_StretchMixed(benchmark::State& state) {
    Symbols s(SymbolCount());
    WarmThenTime(state, [&s] { s.Fit(); });
    state.counters["symbols"] = static_cast<double>(s.nodes.size());
}
BENCHMARK(BM_StretchMixed)->Unit(benchmark::kMillisecond);

void BM_DrawMixed(benchmark::State& state) {
    Symbols s(SymbolCount());
    // Fitting and placing happen once, outside the timed work, so the result covers drawing alone.
    s.Fit();
    s.Place();
    // Holds a pointer to the editor inside the symbols, so it is declared after them and destroyed
    // before them.
    ceqn_draw context(&s.editor);
    CairoCanvas image;
    if (!MakeImage(state, image)) {
        return;
    }
    WarmThenTime(state, [&] { DrawEach(s.nodes, &image, &context, &s.editor); });
    state.counters["symbols"] = static_cast<double>(s.nodes.size());
}
BENCHMARK(BM_DrawMixed)->Unit(benchmark::kMillisecond);

// Fences, arrows and frames at 12 pt and zoom 100, each in its own template holder.
struct FencesArrowsFrames {
    ceqn_editor editor{ceqn_editor::kBare};
    std::vector<ceq*> holders;
    std::vector<ceq*> fences;
    // Matched to the fences by index, as the lengths are to the arrows and the frame contents to
    // the frames; each pair must be added together.
    std::vector<ceq*> fenceContents;
    std::vector<ceq*> arrows;
    std::vector<uint32_t> lengths;
    std::vector<ceq*> frames;
    std::vector<ceq*> frameContents;

    // The ink is one unit smaller than the box at top and bottom: a height of 6 gives ink from 1
    // to 5 and a baseline at 18 / 4 = 4.
    static ceq* Content(int32_t w, int32_t h) {
        ceq* c = ceq::Create(ceq::kBox, 0, 0);
        c->box.Set(0, 0, w, h);
        c->ink.Set(0, 1, w, h - 1);
        c->baseline = h * 3 / 4;
        return c;
    }
    // Puts the node under a new holder, which is recorded for deletion, and hands the same node
    // back so the call can be nested in a push_back.
    ceq* Hold(ceq* node) {
        ceq* holder = ceq::Create(ceq::kTemplate, 0, 0);
        holder->info = new cinfo_align();
        ceq::SetChildren(holder, node);
        holders.push_back(holder);
        return node;
    }

    FencesArrowsFrames(uint32_t fenceCount, uint32_t arrowCount, uint32_t frameCount) {
        // The list has 14 entries, an even number, so the index keeps its parity through the
        // modulo: subtypes at even places get the short content below, those at odd places the
        // tall one.
        static const uint32_t fenceKinds[] = {3, 4, 5, 6, 7, 8, 11, 12, 13, 14, 33, 34, 39, 40};
        for (uint32_t i = 0; i < fenceCount; ++i) {
            const uint32_t subtype = fenceKinds[i % (sizeof fenceKinds / sizeof fenceKinds[0])];
            ceq* node = ceq::Create(ceq::kStretchy, subtype, 0);
            node->info = new cinfo_stretch();
            fences.push_back(Hold(node));
            // Even fences hold content below the point size (one sized design), odd ones tall content (pieces).
            const int32_t h = i % 2 == 0 ? 6 + static_cast<int32_t>(i % 7) : 60 + static_cast<int32_t>((i * 53) % 300);
            // Even fences get heights from 6 to 12 and odd ones from 60 to 359. Fence 0 is 20 wide
            // and 6 high, fence 1 is 57 wide and 60 + 53 = 113 high.
            fenceContents.push_back(Content(20 + static_cast<int32_t>((i * 37) % 200), h));
        }
        static const uint32_t arrowKinds[] = {29, 30, 31, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54};
        for (uint32_t i = 0; i < arrowCount; ++i) {
            const uint32_t subtype = arrowKinds[i % (sizeof arrowKinds / sizeof arrowKinds[0])];
            arrows.push_back(Hold(ceq::Create(ceq::kStretchy, subtype, 0)));
            // An arrow is fitted to a plain length from 20 to 319 and has no content box. Arrow 8
            // gets 328 % 300 + 20 = 48.
            lengths.push_back(20 + (i * 41) % 300);
        }
        for (uint32_t i = 0; i < frameCount; ++i) {
            // The argument runs through 0 to 15, so any 16 frames in a row use each value once.
            frames.push_back(Hold(cvariable_box::Create(i % 16)));
            frameContents.push_back(Content(20 + static_cast<int32_t>((i * 29) % 200), 14 + static_cast<int32_t>(i % 40)));
        }
    }
    ~FencesArrowsFrames() {
        DeleteTrees(fenceContents);
        DeleteTrees(frameContents);
        DeleteTrees(holders);
    }

    void FitFences() {
        for (size_t i = 0; i < fences.size(); ++i) {
            ceq* n = fences[i];
            ceq* c = fenceContents[i];
            switch (n->subtype) {
                case 3: cvariable_lparen::Stretch(&editor, n, c); break;
                case 4: cvariable_rparen::Stretch(&editor, n, c); break;
                case 5: cvariable_lbracket::Stretch(&editor, n, c); break;
                case 6: cvariable_rbracket::Stretch(&editor, n, c); break;
                case 7: cvariable_lbrace::Stretch(&editor, n, c); break;
                case 8: cvariable_rbrace::Stretch(&editor, n, c); break;
                case 11: cvariable_lfloor::Stretch(&editor, n, c); break;
                case 12: cvariable_rfloor::Stretch(&editor, n, c); break;
                case 13: cvariable_lceil::Stretch(&editor, n, c); break;
                case 14: cvariable_rceil::Stretch(&editor, n, c); break;
                case 33: cvariable_lbbracket::Stretch(&editor, n, c); break;
                case 34: cvariable_rbbracket::Stretch(&editor, n, c); break;
                case 39: cvariable_lopenbracket::Stretch(&editor, n, c); break;
                // Takes subtype 40, the one entry of the fence list without its own case. A
                // subtype added to the list would also land here until it gets a case.
                default: cvariable_ropenbracket::Stretch(&editor, n, c); break;
            }
        }
    }

    void FitArrowsAndFrames() {
        for (size_t i = 0; i < arrows.size(); ++i) {
            ceq* n = arrows[i];
            const uint32_t length = lengths[i];
            switch (n->subtype) {
                case 29: cvariable_leftarrow::Stretch(&editor, n, length); break;
                case 30: cvariable_rightarrow::Stretch(&editor, n, length); break;
                case 31: cvariable_leftrightarrow::Stretch(&editor, n, length); break;
                case 45: cvariable_sright_lleft_arrows::Stretch(&editor, n, length); break;
                case 46: cvariable_lright_sleft_arrows::Stretch(&editor, n, length); break;
                case 47: cvariable_lright_lleft_arrows::Stretch(&editor, n, length); break;
                case 48: cvariable_sright_lleft_harpoons::Stretch(&editor, n, length); break;
                case 49: cvariable_lright_sleft_harpoons::Stretch(&editor, n, length); break;
                case 50: cvariable_lright_lleft_harpoons::Stretch(&editor, n, length); break;
                case 51: cvariable_left_harpoon_up::Stretch(&editor, n, length); break;
                case 52: cvariable_left_harpoon_down::Stretch(&editor, n, length); break;
                case 53: cvariable_right_harpoon_up::Stretch(&editor, n, length); break;
                // Takes subtype 54, the last entry of the arrow list, in the same way as the
                // default for the fences.
                default: cvariable_right_harpoon_down::Stretch(&editor, n, length); break;
            }
        }
        for (size_t i = 0; i < frames.size(); ++i) {
            // Back to the origin with the size kept, so every call fits the frame to a content at
            // the same place.
            frameContents[i]->box.Set(0, 0, frameContents[i]->box.Width(), frameContents[i]->box.Height());
            cvariable_box::Stretch(&editor, frames[i], frameContents[i]);
        }
    }

    // Every symbol placed on a grid over a 1600 x 1200 image.
    void Place() {
        // One counter runs on through all three lists, so arrows follow the fences on the grid and
        // frames follow the arrows.
        size_t k = 0;
        auto place = [&k](ceq* n) {
            // The grid has 40 x 30 = 1200 cells of 40 x 40. In a full run 1000 fences and 200
            // arrows fill it, and the first frame, at k = 1200, wraps to row 0, column 0, so the
            // frames lie over the first 200 fences.
            const int32_t x = static_cast<int32_t>((k % 40) * 40);
            const int32_t y = static_cast<int32_t>((k / 40 % 30) * 40);
            n->box.Set(x, y, x + n->box.Width(), y + n->box.Height());
            ++k;
        };
        for (ceq* n : fences) place(n);
        for (ceq* n : arrows) place(n);
        for (ceq* n : frames) place(n);
    }

    void DrawAll(Canvas* image, ceqn_draw* context) {
        DrawEach(fences, image, context, &editor);
        DrawEach(arrows, image, context, &editor);
        for (ceq* n : frames) {
            // Frames all share one handler object, so they skip the lookup by subtype that the
            // fences and arrows go through.
            cvariable_box::instance.Draw(image, context, &editor, n);
        }
    }
};

// 28 fences are two of each of the 14 subtypes.
uint32_t FenceCount() { return qxbench::Smoke() ? 28 : 1000; }
// 16 is enough for all 13 arrow subtypes, three of them twice, and for each of the 16 frame
// arguments once.
uint32_t ArrowFrameCount() { return qxbench::Smoke() ? 16 : 200; }

void BM_StretchFences(benchmark::State& state) {
    FencesArrowsFrames s(FenceCount(), 0, 0);
    WarmThenTime(state, [&s] { s.FitFences(); });
    state.counters["fences"] = static_cast<double>(s.fences.size());
}
BENCHMARK(BM_StretchFences)->Unit(benchmark::kMillisecond);

void BM_DrawFencesArrowsFrames(benchmark::State& state) {
    FencesArrowsFrames s(FenceCount(), ArrowFrameCount(), ArrowFrameCount());
    // Place reads the fitted widths and heights, so both fitting calls must come before it.
    s.FitFences();
    s.FitArrowsAndFrames();
    s.Place();
    ceqn_draw context(&s.editor);
    CairoCanvas image;
    if (!MakeImage(state, image)) {
        return;
    }
    WarmThenTime(state, [&] { s.DrawAll(&image, &context); });
    // Comes to 1400 in a full run and 60 in the smoke run.
    state.counters["symbols"] = static_cast<double>(s.fences.size() + s.arrows.size() + s.frames.size());
}
BENCHMARK(BM_DrawFencesArrowsFrames)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
