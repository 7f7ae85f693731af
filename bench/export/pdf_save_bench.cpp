// Speed of saving an equation as PDF (Release tree). Target: a laid-out 2,000-node equation (text, scripts,
// fractions, fences and the generator's other templates) saved as a PDF file <= 300 ms. Each iteration times the
// EPS text, the fonts (the header pass alone), the replay (both passes less the header pass) and the save (the
// library's bytes, the appended block and the file); "file_bytes" is the size of the PDF file.
// QX_BENCH_SMOKE=1 shrinks the equation for the smoke run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <unistd.h>

#include "../../tests/elements/layout_fixture.h"
#include "export/eps_pdf/epsf_writer.h"
#include "export/eps_pdf/pdf_converter.h"
#include "platform/messages.h"
#include "platform/paths.h"
#include "support/bench_util.h"
#include "support/node_count.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count() * 1000; }

void BM_PdfSave(benchmark::State& state) {
    qxtest::Generator gen(4242, qxtest::Generator::kIntegralOperatorArrowTemplates |
                                    qxtest::Generator::kFenceRootDivisionBarMatrixTemplates);
    gen.UseTemplates(2, 8);
    ceqn eq;
    eq.SetRoot(gen.Equation(qxbench::Smoke() ? 300 : 2000));
    eq.ForceLayoutBox(eq.root);
    ScriptedMessageSink sink;  // the unresolved-font warning of the generator's faces
    ScopedMessageSink useSink(sink);
    const std::string path =
        (std::filesystem::temp_directory_path() / ("qx-pdf-bench-" + std::to_string(::getpid()) + ".pdf")).string();
    {
        std::string failure;
        pdf_save_equation(&eq, path, failure);  // the resolver's first scan and the glyph caches
    }
    double eps = 0, fonts = 0, replay = 0, save = 0;
    size_t fileBytes = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        mystring full;
        mystring body;
        epsf_SetColorMode(1);
        const bool written = epsf_write_equation(&eq, full, body, false);
        const auto t1 = Clock::now();
        const std::string fullText(full.c_str(), full.GetLength());
        const std::string bodyText(body.c_str(), body.GetLength());
        bool ok = written;
        Clock::time_point t2, t3, t4;
        {
            cpdf_converter header(fullText, "");
            ok = ok && header.FindPdfFontsFolder();
            std::unique_ptr<cpdf_page> page = pdf_new_library_page();
            ok = ok && page != nullptr && header.Interpret(*page);
            t2 = Clock::now();
        }
        {
            cpdf_converter converter(fullText, bodyText);
            ok = ok && converter.FindPdfFontsFolder();
            std::unique_ptr<cpdf_page> page = pdf_new_library_page();
            const auto r0 = Clock::now();
            ok = ok && page != nullptr && converter.Interpret(*page);
            t3 = Clock::now();
            std::string pdf;
            ok = ok && page->SaveToBytes(pdf) && converter.AppendEquationData(pdf) && WriteFileReplacing(path, pdf);
            t4 = Clock::now();
            fileBytes = pdf.size();
            replay = Ms(r0, t3) - Ms(t1, t2);
        }
        if (!ok) {
            state.SkipWithError(("the PDF file was not written: " + pdf_error_text()).c_str());
            break;
        }
        eps = Ms(t0, t1);
        fonts = Ms(t1, t2);
        save = Ms(t3, t4);
        state.SetIterationTime((eps + fonts + std::max(0.0, replay) + save) / 1000);
    }
    std::filesystem::remove(path);
    state.counters["nodes"] = qxbench::CountNodes(eq.root);
    state.counters["eps_ms"] = eps;
    state.counters["fonts_ms"] = fonts;
    state.counters["replay_ms"] = replay;
    state.counters["save_ms"] = save;
    state.counters["file_bytes"] = static_cast<double>(fileBytes);
}
BENCHMARK(BM_PdfSave)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
