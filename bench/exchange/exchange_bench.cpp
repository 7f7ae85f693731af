// Pictures that carry the equation. Targets (Release tree): SavePngWithEquation of a 2,000 x 600 rendered equation
// (encode, graded transparency, carrier) <= 100 ms; ReadPngEquation on a 20 MB file <= 30 ms, holding no more than
// two scan windows besides the payload (counter "heap_peak_bytes" against "payload_bytes").
// QX_BENCH_SMOKE=1 shrinks the picture and the file for the smoke run under ctest.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "editing/ceqn_editor.h"
#include "elements/ceqn_draw.h"
#include "exchange/file_buffer.h"
#include "exchange/picture_carriers.h"
#include "exchange/qxf_text.h"
#include "foundation/myinputstream.h"
#include "foundation/qxzip.h"
#include "model/ceq.h"
#include "model/qxf_equation.h"
#include "model/qxf_reader.h"
#include "platform/canvas/cairo_canvas.h"
#include "platform/fonts/program_fonts.h"
#include "platform/profile.h"
#include "support/bench_util.h"
#include "support/counting_heap.h"

namespace {

using qxbench::Smoke;

std::string ReadText(const std::string& path) {
    std::vector<uint8_t> bytes;
    ReadFileToBuffer(path, bytes);
    return std::string(bytes.begin(), bytes.end());
}

std::string Scratch(const char* name) { return (std::filesystem::temp_directory_path() / name).string(); }

// The equation of the test data drawn at a zoom, tiled over an image of the given size; and its payload.
struct RenderedEquation {
    CairoCanvas canvas;
    std::string payload;

    RenderedEquation(int32_t width, int32_t height) {
        RegisterProgramFonts(std::string(QX_BIN_DIR) + "/Quintalex Fonts/PDF Fonts/");
        const std::string qxf = ReadText(std::string(QX_BENCH_DATA_DIR) + "/qxf/content/every_element.qxf");
        ceqn_editor editor{ceqn_editor::kBare};
        ceqn_import_mgr reader;
        mybufferinputstream stream(qxf.data(), static_cast<uint32_t>(qxf.size()));
        ceq* root = reader.Import(&stream, 0, &editor);
        canvas.Create(width, height);
        if (root != nullptr) {
            QxfAdoptSettings(reader.settings, editor);
            ceq::DeleteTree(editor.root);
            editor.SetRoot(root);
            editor.zoom = 200;
            editor.showEmptySlots = 0;
            editor.showControls = 0;
            editor.ForceLayoutBox(root);
            CairoCanvas one;
            if (one.Create(std::max(1, root->box.Width() + 8), std::max(1, root->box.Height() + 8))) {
                one.SetBkMode(BackgroundMode::Transparent);
                one.SetWindowOrigin(root->box.left - 4, root->box.top - 4);
                ceqn_draw draw(&editor);
                draw.DrawBox(&one, root);
                for (int32_t y = 0; y < height; y += one.Height()) {
                    for (int32_t x = 0; x < width; x += one.Width()) {
                        canvas.BitBlt(x, y, one.Width(), one.Height(), one, 0, 0);
                    }
                }
            }
            ceq::DeleteTree(editor.root);
            editor.SetRoot(nullptr);
        }
        size_t length = 0;
        qxzip_holder* packed = qxzip_compress(qxf.data(), qxf.size(), &length);
        if (packed != nullptr) {
            payload = EncodeQXFData(std::span<const uint8_t>(packed->data, length));
            qxzip_free(packed);
        }
    }
};

void BM_SavePngWithEquation(benchmark::State& state) {
    const bool smoke = Smoke();
    RenderedEquation eq(smoke ? 200 : 2000, smoke ? 60 : 600);
    const std::string path = Scratch("qx-bench-equation.png");
    for (auto _ : state) {
        if (!SavePngWithEquation(path, eq.canvas, eq.payload)) {
            state.SkipWithError("the picture was not written");
            break;
        }
    }
    std::error_code ec;
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(path, ec));
    state.counters["payload_bytes"] = static_cast<double>(eq.payload.size());
    std::remove(path.c_str());
}
BENCHMARK(BM_SavePngWithEquation)->Unit(benchmark::kMillisecond);

// A 20 MB PNG: the equation's picture with a large private chunk of random bytes before its carrier.
void BM_ReadPngEquation(benchmark::State& state) {
    const bool smoke = Smoke();
    RenderedEquation eq(smoke ? 100 : 400, smoke ? 30 : 120);
    const std::string plain = Scratch("qx-bench-plain.png");
    const std::string path = Scratch("qx-bench-large.png");
    AppProfile().WriteInt("ImpExpOptions", "PNGWhiteBackground", 1);
    const bool saved = SavePngWithEquation(plain, eq.canvas, "");
    AppProfile().DeleteKey("ImpExpOptions", "PNGWhiteBackground");
    std::vector<uint8_t> png;
    if (!saved || !ReadFileToBuffer(plain, png) || png.size() < 33 + 12) {
        state.SkipWithError("no plain picture");
        return;
    }
    // Drop the empty carrier written above (its chunk of 10 data bytes before IEND), then add the filler after
    // IHDR (8 + 25 bytes).
    png.erase(png.end() - 12 - 22, png.end() - 12);
    const size_t fill = (smoke ? size_t{1} : size_t{20}) << 20;
    std::vector<uint8_t> chunk = {static_cast<uint8_t>(fill >> 24), static_cast<uint8_t>(fill >> 16),
                                  static_cast<uint8_t>(fill >> 8), static_cast<uint8_t>(fill), 'q', 'x', 'P', 'd'};
    std::mt19937 random(20);
    for (size_t i = 0; i < fill; ++i) {
        chunk.push_back(static_cast<uint8_t>(random() % 251));
    }
    chunk.insert(chunk.end(), {0, 0, 0, 0});  // the CRC is not checked by the reader
    png.insert(png.begin() + 33, chunk.begin(), chunk.end());
    WriteBufferToFile(png, plain);
    if (!InsertEquationIntoPng(plain, path, eq.payload)) {
        state.SkipWithError("no carrier");
        return;
    }
    size_t peak = 0;
    for (auto _ : state) {
        heap::ResetPeak();
        const size_t live = heap::Live();
        std::string payload;
        if (!ReadPngEquation(path, payload)) {
            state.SkipWithError("no equation found");
            break;
        }
        peak = heap::Peak() - live;
    }
    std::error_code ec;
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(path, ec));
    state.counters["payload_bytes"] = static_cast<double>(eq.payload.size());
    state.counters["heap_peak_bytes"] = static_cast<double>(peak);
    std::remove(plain.c_str());
    std::remove(path.c_str());
}
BENCHMARK(BM_ReadPngEquation)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
