// The clips palette with the program's fonts (Release targets): opening a folder of 200 clips of about 50 nodes
// each, every card drawn once (median <= 10 ms per card, "ms_per_card"; <= 2.5 s in all); repainting the palette
// from the cards it keeps (median <= 5 ms); and the heap a card keeps (<= 40 KB, "bytes_per_card").
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "editing/ceqn_editor.h"
#include "platform/folders.h"
#include "platform/fonts/program_fonts.h"
#include "support/counting_heap.h"
#include "support/qt_bench_main.h"
#include "ui/frames/clips/clip_rules.h"
#include "ui/frames/clips/clips_palette.h"

namespace {

// 200 clips; a smoke run makes do with 10.
int Clips() {
    static const int n = std::getenv("QX_BENCH_SMOKE") != nullptr ? 10 : 200;
    return n;
}

std::string g_sandbox;
void RemoveSandbox() {
    std::error_code ec;
    std::filesystem::remove_all(g_sandbox, ec);
}

// About 50 nodes: a row of eight fractions joined by plus signs.
std::string ClipText(int n) {
    std::string content = "\\B{";
    for (int i = 0; i < 8; ++i) {
        content += "\\T(6){\\B{\\C(a" + std::to_string((n + i) % 10) + "b)}\\B{\\C(cd)}\\V(23)}\\C(+)";
    }
    content += "\\C(x)}";
    return "\\INFORMATION\r{\r\\VERSION(5, 7, 0)\r}\r\\SETTING\r{\r}\r\\CONTENT\r{\r" + content + "\r}\r";
}

// A private user-data folder whose default clip folder holds the clips.
std::string Prepare() {
    static const std::string folder = [] {
        RegisterProgramFonts(std::string(QX_BIN_DIR) + "/Quintalex Fonts/PDF Fonts/");
        ceqn_editor first;  // the insertion handlers register with the first engine
        char templ[] = "/tmp/qxclips-XXXXXX";
        const char* dir = mkdtemp(templ);
        if (dir == nullptr) {
            return std::string();
        }
        g_sandbox = dir;
        std::atexit(RemoveSandbox);
        setenv("XDG_DOCUMENTS_DIR", dir, 1);
        std::string clips;
        if (!GetClipsFolder(clips)) {
            return std::string();
        }
        for (int i = 0; i < Clips(); ++i) {
            std::ofstream out(clips + "c" + std::to_string(i) + ".qxc", std::ios::binary);
            out << clips::EncodeClipFile(ClipText(i));
        }
        return clips;
    }();
    return folder;
}

// A 400 x 600 palette showing the clip folder; null (the run skipped) without one.
std::unique_ptr<CMacroPalette> OpenPalette(benchmark::State& state) {
    if (Prepare().empty()) {
        state.SkipWithError("no clip folder");
        return nullptr;
    }
    auto palette = std::make_unique<CMacroPalette>();
    palette->resize(400, 600);
    palette->Create(nullptr);
    return palette;
}

void BM_OpenFolder200Clips(benchmark::State& state) {
    std::unique_ptr<CMacroPalette> palette = OpenPalette(state);
    if (palette == nullptr) {
        return;
    }
    double ms = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        palette->OpenFolder({});
        benchmark::DoNotOptimize(palette->Count());
        ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    if (palette->Count() != Clips()) {
        state.SkipWithError("not every clip was shown");
    }
    state.counters["ms_per_card"] = ms / Clips();
}

void BM_RepaintCachedCards(benchmark::State& state) {
    std::unique_ptr<CMacroPalette> palette = OpenPalette(state);
    if (palette == nullptr) {
        return;
    }
    QImage target(400, 600, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        palette->render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
}

void BM_CardHeap(benchmark::State& state) {
    std::unique_ptr<CMacroPalette> palette = OpenPalette(state);
    if (palette == nullptr) {
        return;
    }
    size_t kept = 0;
    for (auto _ : state) {
        palette->OpenFolder("none");  // an empty folder: nothing kept
        const size_t before = heap::Live();
        palette->OpenFolder({});
        kept = heap::Live() - before;
    }
    state.counters["bytes_per_card"] = static_cast<double>(kept) / Clips();
}

BENCHMARK(BM_OpenFolder200Clips)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RepaintCachedCards)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_CardHeap)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv); }
