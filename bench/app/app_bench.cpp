// A key press and release in the editor window, to the repainted screen image and viewport: a 2,000-node
// equation at zoom 300 with the program's fonts, on Qt's offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/app_modes.h"
#include "app/quintalex_app.h"
#include "app/quintalex_doc.h"
#include "app/quintalex_view.h"
#include "editing/ceqn_editor.h"
#include "foundation/myinputstream.h"
#include "platform/messages.h"

namespace {

int NodeCount() { return std::getenv("QX_BENCH_SMOKE") != nullptr ? 200 : 2000; }

void BM_KeyPressToRepaintedImage(benchmark::State& state) {
    ScriptedMessageSink sink;
    ScopedMessageSink scoped(sink);
    CQuintalexApp app;
    if (!app.InitInstance({})) {
        state.SkipWithError("the editor did not start");
        return;
    }
    QCoreApplication::processEvents();
    CQuintalexDoc* doc = GetActiveQuintalexDoc();
    CQuintalexView* view = GetActiveQuintalexView();
    if (doc == nullptr || view == nullptr) {
        state.SkipWithError("no equation window");
        return;
    }
    view->parentWidget()->resize(900, 500);
    // One line of characters and operators, with the caret at its end.
    std::string content = "\\INFORMATION\r{\r\\VERSION(5, 7, 0)\r}\r\\SETTING\r{\r}\r\\CONTENT\r{\r\\B{";
    const int nodes = NodeCount();
    for (int i = 0; i < nodes; ++i) {
        content += (i % 4 == 3) ? "\\S(187)" : (i % 2 == 0 ? "\\C(x)" : "\\C(2)");
    }
    content += "}\r}\r";
    mybufferinputstream stream(content.data(), static_cast<uint32_t>(content.size()));
    if (doc->LoadFromQxfStream(&stream) != 1) {
        state.SkipWithError("the equation was not read");
        return;
    }
    ceqn_editor* e = doc->Engine();
    ceq* last = e->currentBox != nullptr ? e->currentBox->firstChild : nullptr;
    while (last != nullptr && last->next != nullptr) {
        last = last->next;
    }
    e->caretElement = last;
    e->UpdateCaretRect();
    doc->OnRefresh();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QCoreApplication::sendEvent(view, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QCoreApplication::sendEvent(view, &release);
        view->viewport()->repaint();  // the viewport copies the screen image
    }
    state.counters["renders"] = static_cast<double>(view->Renders());
}
BENCHMARK(BM_KeyPressToRepaintedImage)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    QApplication qt(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
