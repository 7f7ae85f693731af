// One idle update pass of the window's menus and bars (the Edit, View and Format rules among them) with the caret
// 200 levels deep (100 nested fractions: a template and a box each) in a 5,000-node equation, on Qt's offscreen
// platform. The clipboard is not read during the passes: the counter "clipboard reads" stays 0.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <cstdlib>
#include <string>

#include "app/clipboard_offers.h"
#include "editing/ceqn_editor.h"
#include "foundation/myinputstream.h"
#include "model/ceq.h"
#include "support/editor_window.h"
#include "support/qt_bench_main.h"

namespace {

bool Smoke() { return std::getenv("QX_BENCH_SMOKE") != nullptr; }

// `depth` fractions each in the numerator of the one before, the innermost holding "z", after a line of plain
// characters that brings the equation to about `nodes` nodes.
std::string NestedEquation(int depth, int nodes) {
    std::string content = "\\INFORMATION\r{\r\\VERSION(5, 7, 0)\r}\r\\SETTING\r{\r}\r\\CONTENT\r{\r\\B{";
    const int plain = nodes - depth * 5 - 1;
    for (int i = 0; i < plain; ++i) {
        content += i % 2 == 0 ? "\\C(x)" : "\\C(2)";
    }
    for (int i = 0; i < depth; ++i) {
        content += "\\T(6){\\B{";
    }
    content += "\\C(z)";
    for (int i = 0; i < depth; ++i) {
        content += "}\\B{\\C(y)}\\V(23)}";
    }
    content += "}\r}\r";
    return content;
}

void BM_IdleUpdatePassDeepCaret(benchmark::State& state) {
    BenchEditorWindow w;
    if (!w.Start(state)) {
        return;
    }
    const std::string text = NestedEquation(Smoke() ? 20 : 100, Smoke() ? 500 : 5000);
    mybufferinputstream stream(text.data(), static_cast<uint32_t>(text.size()));
    if (w.doc->LoadFromQxfStream(&stream) != 1) {
        state.SkipWithError("the equation was not read");
        return;
    }
    ceqn_editor* e = w.doc->Engine();
    // The caret after the innermost "z".
    ceq* box = e->GetRoot();
    for (ceq* last = ceq::LastSibling(box->firstChild); last != nullptr && last->kind == ceq::kTemplate;
         last = ceq::LastSibling(box->firstChild)) {
        box = last->firstChild;
    }
    e->currentBox = box;
    e->caretElement = box->firstChild;
    e->formatStale = 1;
    w.doc->OnRefresh();
    QCoreApplication::processEvents();
    CommandRouter& router = w.app.Router();
    router.UpdateActions();
    const uint32_t reads = ClipboardFormats::Instance().Refreshes();
    int depth = 0;
    for (const ceq* n = box; n != nullptr; n = n->parent) {
        ++depth;
    }
    for (auto _ : state) {
        router.UpdateActions();
    }
    state.counters["depth"] = static_cast<double>(depth);
    state.counters["clipboard reads"] = static_cast<double>(ClipboardFormats::Instance().Refreshes() - reads);
}
BENCHMARK(BM_IdleUpdatePassDeepCaret)->Unit(benchmark::kMillisecond)->Iterations(500);

}  // namespace

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv); }
