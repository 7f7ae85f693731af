// Work in the editor window to the repainted screen image and viewport, with the program's fonts at zoom 300 on
// Qt's offscreen platform: a typed key and a Right-arrow press (2,000 nodes), one drag-selection step (the
// selection extended, rendered and presented), the click's hit test alone and one update pass of the menus and
// bars over a selection (5,000 nodes), one step of a text drag over the view (the caret following the pointer,
// 5,000 nodes) and one Ctrl+wheel zoom step to the presented image (2,000 nodes).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMimeData>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/app_modes.h"
#include "app/quintalex_app.h"
#include "app/quintalex_doc.h"
#include "app/quintalex_view.h"
#include "app/view_drop_target.h"
#include "editing/ceqn_editor.h"
#include "foundation/myinputstream.h"
#include "model/ceq.h"
#include "platform/messages.h"
#include "support/editor_window.h"
#include "support/qt_bench_main.h"

namespace {

bool Smoke() { return std::getenv("QX_BENCH_SMOKE") != nullptr; }
int NodeCount() { return Smoke() ? 200 : 2000; }

// The editor with one line of `nodes` characters and operators, the caret at its start.
struct window : BenchEditorWindow {
    bool Open(benchmark::State& state, int nodes) {
        if (!Start(state)) {
            return false;
        }
        view->parentWidget()->resize(900, 500);
        return Load(state, nodes);
    }
};

void BM_KeyPressToRepaintedImage(benchmark::State& state) {
    window w;
    if (!w.Open(state, NodeCount())) {
        return;
    }
    // The caret at the end of the line.
    ceqn_editor* e = w.doc->Engine();
    e->caretElement = e->currentBox != nullptr ? ceq::LastSibling(e->currentBox->firstChild) : nullptr;
    e->UpdateCaretRect();
    w.doc->OnRefresh();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QCoreApplication::sendEvent(w.view, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QCoreApplication::sendEvent(w.view, &release);
        w.view->viewport()->repaint();  // the viewport copies the screen image
    }
    state.counters["renders"] = static_cast<double>(w.view->Renders());
}
BENCHMARK(BM_KeyPressToRepaintedImage)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_RightArrowToRepaintedImage(benchmark::State& state) {
    window w;
    if (!w.Open(state, NodeCount())) {
        return;
    }
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
        QCoreApplication::sendEvent(w.view, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier);
        QCoreApplication::sendEvent(w.view, &release);
        w.view->viewport()->repaint();
    }
    state.counters["renders"] = static_cast<double>(w.view->Renders());
}
BENCHMARK(BM_RightArrowToRepaintedImage)->Unit(benchmark::kMillisecond)->Iterations(100);

void BM_DragStep(benchmark::State& state) {
    window w;
    if (!w.Open(state, NodeCount())) {
        return;
    }
    w.view->OnLButtonDown(QPoint(20, 20), Qt::NoModifier);
    int x = 100;
    for (auto _ : state) {
        x = x == 100 ? 400 : 100;
        w.view->OnMouseMove(QPoint(x, 20), true);  // extend, render, present
    }
    w.view->OnLButtonUp();
}
BENCHMARK(BM_DragStep)->Unit(benchmark::kMillisecond)->Iterations(100);

void BM_ClickAt(benchmark::State& state) {
    window w;
    if (!w.Open(state, Smoke() ? 500 : 5000)) {
        return;
    }
    ceqn_editor* e = w.doc->Engine();
    const ceq* root = e->GetRoot();
    const int32_t y = (root->box.top + root->box.bottom) / 2;
    const int32_t width = root->box.Width();
    int step = 0;
    for (auto _ : state) {
        const int32_t x = (++step % 2 == 0) ? width / 3 : (width * 3) / 4;
        benchmark::DoNotOptimize(e->ClickAt({x, y}));
    }
}
BENCHMARK(BM_ClickAt)->Unit(benchmark::kMicrosecond)->Iterations(2000);

// One update pass over every action of the window (menus and bars) with all of 5,000 nodes selected: the state
// of each item, the current format computed once.
void BM_UpdatePassOverSelection(benchmark::State& state) {
    window w;
    if (!w.Open(state, Smoke() ? 500 : 5000)) {
        return;
    }
    w.doc->Engine()->SelectAll();
    CommandRouter& router = w.app.Router();
    for (auto _ : state) {
        router.UpdateActions();
    }
    state.counters["format"] = static_cast<double>(w.doc->FormatComputations());
}
BENCHMARK(BM_UpdatePassOverSelection)->Unit(benchmark::kMillisecond)->Iterations(200);

// A drag of text passing over the view: each step moves the caret to the pointer.
void BM_DragOverStep(benchmark::State& state) {
    window w;
    if (!w.Open(state, Smoke() ? 500 : 5000)) {
        return;
    }
    QMimeData text;
    text.setText(QStringLiteral("x"));
    int x = 100;
    for (auto _ : state) {
        x = x == 100 ? 400 : 100;
        if (w.view->DropTarget().OnDragOver(&text, QPoint(x, 40)) != Qt::CopyAction) {
            state.SkipWithError("the drag was refused");
            break;
        }
    }
    w.view->DropTarget().OnDragLeave();
}
BENCHMARK(BM_DragOverStep)->Unit(benchmark::kMillisecond)->Iterations(500)->Repetitions(5)->ReportAggregatesOnly(true);

// Ctrl+wheel between 200 % and 300 %: the whole equation laid out again, rendered and presented.
void BM_CtrlWheelStep(benchmark::State& state) {
    window w;
    if (!w.Open(state, NodeCount())) {
        return;
    }
    w.doc->SetZoom(200);
    int32_t delta = -120;
    for (auto _ : state) {
        delta = -delta;
        w.view->OnMouseWheel(delta, Qt::ControlModifier, QPoint(0, 0));
    }
    const uint32_t zoom = w.doc->Engine()->zoom;
    if (zoom != 200 && zoom != 300) {
        state.SkipWithError("the wheel did not zoom");
    }
    state.counters["renders"] = static_cast<double>(w.view->Renders());
}
BENCHMARK(BM_CtrlWheelStep)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv); }
