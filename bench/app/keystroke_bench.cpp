// A typed character to the repainted window, as the user sees it, at two sizes of the same kind of equation: the
// key through the window (the engine's typing, the layout, the render of the view's image and its presentation)
// and the viewport painted again where the key asked, as the event loop does next. The equation is a root row of
// repeated groups of letters, a stacked fraction and a superscript (about 20 nodes a group), the caret in the
// middle of the root row, the program's fonts at zoom 300 on Qt's offscreen platform. After each timed character a Backspace (untimed) takes it out
// again, so every iteration types into the same equation.
// Targets (Release tree, one core): <= 0.5 ms at 5,000 nodes, <= 1 ms at 50,000 nodes, and the larger equation
// within noise of the smaller one: the counter "ratio" of the 50,000-node run is its mean time over that of the
// 5,000-node run before it in the same program (0 when the smaller one did not run). The counter "nodes" gives
// the node count. QX_BENCH_SMOKE=1 shrinks the equations to 500 and 5,000 nodes.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QKeyEvent>

#include <chrono>
#include <cstdlib>
#include <string>

#include "app/quintalex_view.h"
#include "editing/ceqn_editor.h"
#include "model/ceq.h"
#include "support/editing_equation.h"
#include "support/editor_window.h"
#include "support/node_count.h"
#include "support/qt_bench_main.h"

namespace {

bool Smoke() { return std::getenv("QX_BENCH_SMOKE") != nullptr; }

// Mean seconds of one keystroke of the last smaller run, for the ratio of the larger one.
double g_smallerMean = 0;

void SendKey(QWidget* to, int key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(to, &release);
}

// Paints the part of the view's window that the key asked to have painted again, as the event loop does next.
void PaintWhatTheViewAsked(CQuintalexView* view) { view->viewport()->repaint(view->AskedToPaint()); }

void BM_KeystrokeToRepaintedWindow(benchmark::State& state) {
    const bool larger = state.range(0) != 0;
    const uint32_t nodes = (larger ? 50000u : 5000u) / (Smoke() ? 10u : 1u);
    BenchEditorWindow w;
    if (!w.Start(state)) {
        return;
    }
    w.view->parentWidget()->resize(900, 500);
    if (!w.LoadContent(state, qxbench::EditingEquationContent(nodes))) {
        return;
    }
    // The caret in the middle of the root row, scrolled into view.
    ceqn_editor* e = w.doc->Engine();
    ceq* root = e->GetRoot();
    ceq* at = root->firstChild;
    for (uint32_t i = ceq::CountSiblings(root->firstChild) / 2; i > 0 && at->next != nullptr; --i) {
        at = at->next;
    }
    e->currentBox = root;
    e->caretElement = at;
    e->UpdateCaretRect();
    e->ScrollCaretIntoView();
    w.doc->OnRefresh();
    QCoreApplication::processEvents();
    const double before = static_cast<double>(qxbench::CountNodes(e->GetRoot()));
    double seconds = 0;
    const uint32_t paints = w.view->Paints();
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        SendKey(w.view, Qt::Key_A, QStringLiteral("a"));
        PaintWhatTheViewAsked(w.view);  // the viewport copies what changed of the screen image
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.PauseTiming();
        SendKey(w.view, Qt::Key_Backspace, QString());
        PaintWhatTheViewAsked(w.view);
        state.ResumeTiming();
    }
    if (w.view->Paints() - paints < 2 * state.iterations()) {
        state.SkipWithError("a key did not have the window painted");
        return;
    }
    const double after = static_cast<double>(qxbench::CountNodes(e->GetRoot()));
    if (after != before) {
        state.SkipWithError("the Backspace did not take the typed character out");
        return;
    }
    const double mean = state.iterations() > 0 ? seconds / static_cast<double>(state.iterations()) : 0;
    if (!larger) {
        g_smallerMean = mean;
    } else {
        state.counters["ratio"] = g_smallerMean > 0 ? mean / g_smallerMean : 0;
    }
    state.counters["nodes"] = after;
}
// Argument 0: 5,000 nodes; 1: 50,000 nodes (run after the smaller one, whose mean its ratio divides).
BENCHMARK(BM_KeystrokeToRepaintedWindow)
    ->ArgName("larger")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);

}  // namespace

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv); }
