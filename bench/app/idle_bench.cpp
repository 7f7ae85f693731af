// The idle window's work, with the program's fonts at zoom 300 on Qt's offscreen platform: one tick of every timer
// an idle window runs (the idle timer that keeps the command states up to date, the caret blink and its paint, the
// autosave tick), nothing changed in between, on an empty equation (Arg(0)) and after a paste of about 1 MB of
// typed text (Arg(1)). The two cost alike: nothing of the idle work walks the equation.
//
// For instruction counts run one benchmark under callgrind with --toggle-collect=*MeasuredIdleTicks*,
// --benchmark_min_time=1x and QX_BENCH_TICKS=n (n ticks in the one iteration, counted after 4 that settle the
// window). Counters: "nodes" (the equation's), "updates" (idle ticks that brought the command states up to date:
// none), "renders" (renderings of the equation: none), "paints" (the view's window painted: the caret's blinks).
// QX_BENCH_SMOKE=1 pastes 10 KB instead.
//
// BM_CommandStateRefresh is one bringing up to date of the command states with nothing changed since the last (what
// follows a key or a click that changed nothing the states read), empty and after the same paste.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>

#include <cstdlib>
#include <string>

#include "app/framework/command_router.h"
#include "editing/ceqn_editor.h"
#include "model/ceq.h"
#include "platform/clock.h"
#include "support/editor_window.h"
#include "support/qt_bench_main.h"
#include "ui/frames/mainframe.h"

namespace {

bool Smoke() { return std::getenv("QX_BENCH_SMOKE") != nullptr; }

int Ticks() {
    const char* n = std::getenv("QX_BENCH_TICKS");
    return n != nullptr && std::atoi(n) > 0 ? std::atoi(n) : 1;
}

size_t CountNodes(const ceq* node) {
    size_t n = 0;
    for (const ceq* c = node; c != nullptr; c = c->next) {
        n += 1 + CountNodes(c->firstChild);
    }
    return n;
}

constexpr uint32_t kBlinkMs = 500;

// About 1 MB of text (x+x+...+y), pasted with Ctrl+V as a user does; the caret ends after it. False (the benchmark
// skipped) when the paste gave nothing.
bool PasteText(BenchEditorWindow& w, benchmark::State& state) {
    const int pairs = Smoke() ? 5000 : 500000;
    QString text;
    text.reserve(2 * pairs + 1);
    for (int i = 0; i < pairs; ++i) {
        text += QStringLiteral("x+");
    }
    text += QLatin1Char('y');
    auto* data = new QMimeData();
    data->setText(text);
    QGuiApplication::clipboard()->setMimeData(data);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::sendEvent(w.view, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::sendEvent(w.view, &release);
    if (w.doc->Engine()->GetRoot()->firstChild == nullptr) {
        state.SkipWithError("the paste gave nothing");
        return false;
    }
    return true;
}

// `ticks` ticks of the idle window's timers: the idle timer, the caret blink (the clock moved on by the blink time)
// and the autosave timer, then the paint the blink asked for.
void RunIdleTicks(CMainFrame& frame, CQuintalexView& view, FixedClock& clock, uint32_t& tick,
                                    int ticks) {
    for (int i = 0; i < ticks; ++i) {
        tick += kBlinkMs;
        clock.SetTick(tick);
        frame.OnIdle();
        view.OnBlinkTimer();
        frame.OnTimer(CMainFrame::kAutosaveTimerId);
        QCoreApplication::processEvents();  // the view paints what the blink asked for
    }
}

// The ticks measured, after the window settled. Not inlined: callgrind counts them alone with
// --toggle-collect=*MeasuredIdleTicks*.
[[gnu::noinline]] void MeasuredIdleTicks(CMainFrame& frame, CQuintalexView& view, FixedClock& clock, uint32_t& tick,
                                         int ticks) {
    RunIdleTicks(frame, view, clock, tick, ticks);
}

void BM_IdleTick(benchmark::State& state) {
    // The caret blinks at every tick: the clock moves on by the blink time from one to the next.
    FixedClock clock(LocalTime{2024, 3, 5, 14, 7, 9, 0}, 1000);
    clock.SetCaretBlinkMs(kBlinkMs);
    const ScopedClock scoped(clock);
    BenchEditorWindow w;
    if (!w.Start(state)) {
        return;
    }
    w.view->parentWidget()->resize(900, 500);
    w.view->setFocus();
    CMainFrame* frame = w.app.MainFrame();
    if (frame == nullptr) {
        state.SkipWithError("no main frame");
        return;
    }
    frame->SetAutosaveIntervalForTests(24 * 60 * 60 * 1000);  // the benchmark runs the ticks itself
    if (state.range(0) == 1 && !PasteText(w, state)) {
        return;
    }
    // The window settles: the first ticks bring the states up to date after the paste.
    uint32_t tick = 1000;
    RunIdleTicks(*frame, *w.view, clock, tick, 4);
    const uint64_t updates = frame->IdleUpdates();
    const uint32_t renders = w.view->Renders();
    const uint32_t paints = w.view->Paints();
    const int ticks = Ticks();
    for (auto _ : state) {
        MeasuredIdleTicks(*frame, *w.view, clock, tick, ticks);
    }
    state.counters["nodes"] = static_cast<double>(CountNodes(w.doc->Engine()->GetRoot()));
    state.counters["updates"] = static_cast<double>(frame->IdleUpdates() - updates);
    state.counters["renders"] = static_cast<double>(w.view->Renders() - renders);
    state.counters["paints"] = static_cast<double>(w.view->Paints() - paints);
    for (Document* doc : w.app.GetDocManager()->AllDocuments()) {
        doc->SetModifiedFlag(false);
    }
}
BENCHMARK(BM_IdleTick)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One bringing up to date of every command's state (what follows each key and click), with nothing changed since
// the last: on an empty equation (Arg(0)) and with the caret at the end of a pasted row of about 1 MB of text
// (Arg(1)). The states worked out from the equation are kept between changes: the two cost alike.
void BM_CommandStateRefresh(benchmark::State& state) {
    BenchEditorWindow w;
    if (!w.Start(state)) {
        return;
    }
    if (state.range(0) == 1 && !PasteText(w, state)) {
        return;
    }
    CommandRouter& router = w.app.Router();
    router.UpdateActions();
    for (auto _ : state) {
        router.UpdateActions();
    }
    state.counters["nodes"] = static_cast<double>(CountNodes(w.doc->Engine()->GetRoot()));
    for (Document* doc : w.app.GetDocManager()->AllDocuments()) {
        doc->SetModifiedFlag(false);
    }
}
BENCHMARK(BM_CommandStateRefresh)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv); }
