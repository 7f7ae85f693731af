// The palettes in the editor window on Qt's offscreen platform, with the program's fonts: sweeping the pointer
// over the template palette's 18 buttons with a drop-down open (each switch shows and paints the next group's
// drop-down), and a click on a drop-down item to the repainted view of a 2,000-node equation.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <cstdlib>
#include <optional>
#include <string>

#include "app/app_modes.h"
#include "app/quintalex_app.h"
#include "app/quintalex_doc.h"
#include "app/quintalex_view.h"
#include "editing/palette/palette_groups.h"
#include "foundation/myinputstream.h"
#include "platform/messages.h"
#include "support/editor_window.h"
#include "support/qt_bench_main.h"
#include "ui/frames/frame_bars.h"
#include "ui/frames/mainframe.h"
#include "ui/frames/palettes/palette_bars.h"
#include "ui/frames/palettes/tool_palette.h"

namespace {

// Only the variable's presence counts: QX_BENCH_SMOKE=0 also cuts the equation from 2,000 nodes to
// 200.
bool Smoke() { return std::getenv("QX_BENCH_SMOKE") != nullptr; }

// Delivers one mouse event synchronously, so the widget's handler has finished when this returns.
// The point is in the widget's own coordinates.
void Send(QWidget* w, QEvent::Type type, QPoint p, Qt::MouseButton button) {
    // Qt reports the buttons held after the event: a press includes its own button, a release no
    // longer does. A move therefore goes out with none held, as a hover and not a drag.
    const Qt::MouseButtons buttons =
        type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::MouseButtons(Qt::NoButton);
    QMouseEvent event(type, QPointF(p), QPointF(w->mapToGlobal(p)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}
void Click(QWidget* w, QPoint p) {
    Send(w, QEvent::MouseButtonPress, p, Qt::LeftButton);
    Send(w, QEvent::MouseButtonRelease, p, Qt::LeftButton);
}
QPoint Centre(const myrect& r) { return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2); }

// The editor window with the template palette in its bar.
struct window : BenchEditorWindow {
    CToolPalette* palette = nullptr;

    bool Open(benchmark::State& state) {
        if (!Start(state)) {
            return false;
        }
        // The pending show and layout events are delivered here, before a benchmark reads button
        // rectangles to aim its clicks.
        app.MainFrame()->show();
        QCoreApplication::processEvents();
        palette = dynamic_cast<CToolPalette*>(app.MainFrame()->Bars().TemplatePaletteBar()->Palette());
        if (palette == nullptr) {
            state.SkipWithError("no template palette");
            return false;
        }
        return true;
    }
};

void BM_DropDownSwitch(benchmark::State& state) {
    window w;
    if (!w.Open(state)) {
        return;
    }
    CToolPalette* palette = w.palette;
    const size_t groups = palette->GroupCount();
    // Opens group 0 before timing starts. The loop begins at group 1, so its first move already
    // goes to a different button.
    Click(palette, Centre(palette->ButtonRect(0)));
    if (!palette->Popup().isVisible()) {
        state.SkipWithError("the drop-down did not open");
        return;
    }
    size_t group = 0;
    for (auto _ : state) {
        // Wraps after the last group: with 18 groups, 17 is followed by 0.
        group = (group + 1) % groups;
        Send(palette, QEvent::MouseMove, Centre(palette->ButtonRect(group)), Qt::NoButton);
        // repaint() paints at once, where update() would only queue it, so the paint falls inside
        // the timed iteration.
        palette->Popup().repaint();
    }
    if (palette->OpenGroup() != static_cast<int32_t>(group)) {
        state.SkipWithError("the hover did not switch the drop-down");
    }
}
BENCHMARK(BM_DropDownSwitch)->Unit(benchmark::kMillisecond)->Iterations(180);

void BM_ItemClickToRepaintedView(benchmark::State& state) {
    window w;
    if (!w.Open(state) || !w.Load(state, Smoke() ? 200 : 2000)) {
        return;
    }
    CToolPalette* palette = w.palette;
    CToolPopup& popup = palette->Popup();
    const QPoint button = Centre(palette->ButtonRect(palette::kFractionGroup));
    int64_t inserted = 0;
    for (auto _ : state) {
        // Opening the drop-down is kept out of the time; what is measured is the item click and
        // the view's repaint.
        state.PauseTiming();
        Click(palette, button);  // open the fraction drop-down
        myrect item;
        // The rectangle is asked for only when the popup is visible, and item is used only if both
        // tests pass.
        const bool open = popup.isVisible() && popup.GetItemRect(2, item);
        state.ResumeTiming();
        if (!open) {
            state.SkipWithError("the fraction drop-down did not open");
            break;
        }
        Click(&popup, Centre(item));
        w.view->viewport()->repaint();
        state.PauseTiming();
        // Counts the clicks after which the document is marked modified. It is reported as a
        // counter and does not fail the run.
        inserted += w.doc->IsModified() ? 1 : 0;
        // Ctrl+Z: the equation keeps its size from one click to the next.
        QKeyEvent undo(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier);
        // Sent straight to the view, so the undo does not depend on which widget has the focus
        // after the click. Still untimed.
        QCoreApplication::sendEvent(w.view, &undo);
        state.ResumeTiming();
    }
    state.counters["inserted"] = static_cast<double>(inserted);
}
// The fixed count also bounds the untimed opening and undo work, which an automatic count would
// not take into account.
BENCHMARK(BM_ItemClickToRepaintedView)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv); }
