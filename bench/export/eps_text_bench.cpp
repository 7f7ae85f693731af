// Speed and memory of the EPS text of an equation (Release tree). Targets: the EPS text of a laid-out 20,000-node
// equation (text, scripts, fractions, fences and the generator's other templates) <= 40 ms beyond its two layouts
// (the export zoom and back), and a peak heap beyond what the layouts take <= 3 x the text size; writing the text
// with the faces it carries costs at most 1.25 times the text that names them only.
//
// BM_EpsText: each iteration times the two layouts on their own and the whole writer, and reports the difference;
// "text_bytes" is the size of the full text, "peak_ratio" the writer's peak heap beyond the layouts' over that
// size, "items_ratio" the peak of the layout at the export zoom with the draw items alone over that size.
//
// BM_EpsFacesCost: the text with its faces and the text naming them only, side by side in each iteration, for a
// random equation of 200, 2,000 and 20,000 nodes and for short formulas read from LaTeX (one to three faces each,
// all written in every iteration). "faces_ratio" is the time with the faces over the time without, "faces_ratio_
// beyond_layouts" the same with the two layouts of each writer call taken off both; "faces_ms"/"names_ms" are the
// times of one iteration, "faces_bytes"/"names_bytes" the text sizes and "carried" the faces carried.
//
// BM_EpsTextTexmathCorpus: the EPS texts of texmath's LaTeX test formulas, all written in each iteration (the
// writer's numbers that are no whole thirty-seconds, glyph outlines and sizes, without a locale switch each).
// QX_BENCH_SMOKE=1 shrinks the equations for the smoke run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../../tests/elements/layout_fixture.h"
#include "../../tests/support/pasted_latex.h"
#include "export/eps_pdf/epsf_writer.h"
#include "foundation/myinputstream.h"
#include "model/qxf_equation.h"
#include "model/qxf_reader.h"
#include "platform/messages.h"
#include "support/bench_util.h"
#include "support/counting_heap.h"
#include "support/node_count.h"
#include "support/texmath_formulas.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

void BM_EpsText(benchmark::State& state) {
    qxtest::Generator gen(4242, qxtest::Generator::kIntegralOperatorArrowTemplates |
                                    qxtest::Generator::kFenceRootDivisionBarMatrixTemplates);
    gen.UseTemplates(2, 8);
    ceqn eq;
    eq.SetRoot(gen.Equation(qxbench::Smoke() ? 2000 : 20000));
    eq.ForceLayoutBox(eq.root);
    ScriptedMessageSink sink;  // the unresolved-font warning of the generator's faces
    ScopedMessageSink useSink(sink);
    {
        mystring full;
        mystring body;
        epsf_write_equation(&eq, full, body);  // the resolver's first scan and the glyph caches
    }
    size_t textBytes = 0;
    double peakRatio = 0;
    double layoutMs = 0;
    for (auto _ : state) {
        const size_t before = heap::Live();
        heap::ResetPeak();
        const auto t0 = Clock::now();
        const uint32_t zoom = eq.zoom;
        eq.zoom = 3200;
        eq.ForceLayoutBox(eq.root);
        eq.zoom = zoom;
        eq.ForceLayoutBox(eq.root);
        const auto t1 = Clock::now();
        const size_t layoutPeak = heap::Peak() - before;

        mystring full;
        mystring body;
        heap::ResetPeak();
        const auto t2 = Clock::now();
        const bool ok = epsf_write_equation(&eq, full, body);
        const auto t3 = Clock::now();
        const size_t writePeak = heap::Peak() - before;
        if (!ok) {
            state.SkipWithError("the EPS text was not written");
            break;
        }
        textBytes = full.GetLength();
        const size_t beyond = writePeak > layoutPeak ? writePeak - layoutPeak : 0;
        peakRatio = textBytes == 0 ? 0 : static_cast<double>(beyond) / static_cast<double>(textBytes);
        layoutMs = Seconds(t0, t1) * 1000;
        state.SetIterationTime(std::max(0.0, Seconds(t2, t3) - Seconds(t0, t1)));
    }
    // What the draw items alone take (with the layout at the export zoom), against the same text size.
    double itemsRatio = 0;
    {
        const size_t before = heap::Live();
        heap::ResetPeak();
        epsf_export_scope scope(&eq);
        itemsRatio = textBytes == 0 ? 0 : static_cast<double>(heap::Peak() - before) / static_cast<double>(textBytes);
    }
    state.counters["items_ratio"] = itemsRatio;
    state.counters["nodes"] = qxbench::CountNodes(eq.root);
    state.counters["text_bytes"] = static_cast<double>(textBytes);
    state.counters["peak_ratio"] = peakRatio;
    state.counters["layouts_ms"] = layoutMs;
}
BENCHMARK(BM_EpsText)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- With the faces and without, side by side ----

// Short formulas as users paste them: one to three faces each (the program's text, variable and symbol faces).
constexpr const char* kFormulas[] = {
    "x^2+y^2=z^2",
    "E=mc^2",
    "\\frac{a}{b}",
    "\\sqrt{x+1}",
    "\\alpha+\\beta=\\gamma",
    "\\sum_{i=1}^{n} i=\\frac{n(n+1)}{2}",
    "\\int_0^1 f(x)\\,dx",
    "a_n=\\frac{1}{n^2}",
    "\\lim_{x\\to 0}\\frac{\\sin x}{x}=1",
    "f(x)=\\cos\\theta",
    "x\\in A\\cup B",
    "\\Delta t\\le\\varepsilon",
    "(a+b)^2=a^2+2ab+b^2",
    "y=mx+c",
    "\\pi r^2",
    "P(A|B)=\\frac{P(B|A)P(A)}{P(B)}",
};

// The equation of QXF text, laid out at 100 %; null when it cannot be read.
std::unique_ptr<ceqn> EquationOf(const std::string& qxf) {
    auto eq = std::make_unique<ceqn>();
    ceqn_import_mgr reader;
    mybufferinputstream stream(qxf.data(), static_cast<uint32_t>(qxf.size()));
    ceq* root = reader.Import(&stream, 0, eq.get());
    if (root == nullptr) {
        return nullptr;
    }
    QxfAdoptSettings(reader.settings, *eq);
    ceq::DeleteTree(eq->root);
    eq->SetRoot(root);
    eq->zoom = 100;
    eq->ForceLayoutBox(root);
    return eq;
}

size_t Count(const mystring& text, const char* part) {
    const std::string_view t(text.c_str(), text.GetLength());
    size_t n = 0;
    for (size_t at = t.find(part); at != std::string_view::npos; at = t.find(part, at + 1)) {
        ++n;
    }
    return n;
}

// Times both texts of every equation in each iteration, in alternating order.
void FacesCost(benchmark::State& state, const std::vector<std::unique_ptr<ceqn>>& equations) {
    ScriptedMessageSink sink;
    ScopedMessageSink useSink(sink);
    double names = 0;
    double faces = 0;
    double layouts = 0;
    size_t namesBytes = 0;
    size_t facesBytes = 0;
    size_t carried = 0;
    uint64_t iterations = 0;
    const auto write = [](ceqn& eq, bool carry, size_t& bytes, size_t* resources) {
        mystring full;
        mystring body;
        const auto t0 = Clock::now();
        const bool ok = epsf_write_equation(&eq, full, body, carry);
        const double s = Seconds(t0, Clock::now());
        bytes += full.GetLength();
        if (resources != nullptr) {
            *resources += Count(full, "%%BeginResource: font ");
        }
        return ok ? s : -1.0;
    };
    for (const auto& eq : equations) {  // the caches: the resolver, the glyphs and the faces' files
        size_t ignored = 0;
        write(*eq, true, ignored, nullptr);
        write(*eq, false, ignored, nullptr);
    }
    for (auto _ : state) {
        double withFaces = 0;
        double namesOnly = 0;
        double layout = 0;
        size_t fb = 0;
        size_t nb = 0;
        size_t c = 0;
        for (const auto& eq : equations) {
            const bool facesFirst = (iterations & 1) == 0;
            const double a = write(*eq, facesFirst, facesFirst ? fb : nb, facesFirst ? &c : nullptr);
            const double b = write(*eq, !facesFirst, facesFirst ? nb : fb, facesFirst ? nullptr : &c);
            if (a < 0 || b < 0) {
                state.SkipWithError("the EPS text was not written");
                return;
            }
            withFaces += facesFirst ? a : b;
            namesOnly += facesFirst ? b : a;
            // The two layouts each writer call makes (the export zoom and back).
            const auto t0 = Clock::now();
            const uint32_t zoom = eq->zoom;
            eq->zoom = 3200;
            eq->ForceLayoutBox(eq->root);
            eq->zoom = zoom;
            eq->ForceLayoutBox(eq->root);
            layout += Seconds(t0, Clock::now());
        }
        state.SetIterationTime(withFaces);
        faces += withFaces;
        names += namesOnly;
        layouts += layout;
        facesBytes = fb;
        namesBytes = nb;
        carried = c;
        ++iterations;
    }
    if (iterations == 0) {
        return;
    }
    const double n = static_cast<double>(iterations);
    state.counters["faces_ms"] = faces / n * 1000;
    state.counters["names_ms"] = names / n * 1000;
    state.counters["layouts_ms"] = layouts / n * 1000;
    state.counters["faces_ratio"] = names > 0 ? faces / names : 0;
    state.counters["faces_ratio_beyond_layouts"] = names > layouts ? (faces - layouts) / (names - layouts) : 0;
    state.counters["faces_bytes"] = static_cast<double>(facesBytes);
    state.counters["names_bytes"] = static_cast<double>(namesBytes);
    state.counters["carried"] = static_cast<double>(carried);
    state.counters["equations"] = static_cast<double>(equations.size());
}

void BM_EpsFacesCost(benchmark::State& state) {
    const auto nodes = static_cast<uint32_t>(state.range(0));
    qxtest::Generator gen(4242, qxtest::Generator::kIntegralOperatorArrowTemplates |
                                    qxtest::Generator::kFenceRootDivisionBarMatrixTemplates);
    gen.UseTemplates(2, 8);
    std::vector<std::unique_ptr<ceqn>> equations;
    equations.push_back(std::make_unique<ceqn>());
    equations.back()->SetRoot(gen.Equation(qxbench::Smoke() ? std::min<uint32_t>(nodes, 2000) : nodes));
    equations.back()->ForceLayoutBox(equations.back()->root);
    FacesCost(state, equations);
    state.counters["nodes"] = qxbench::CountNodes(equations.back()->root);
}
BENCHMARK(BM_EpsFacesCost)->Arg(200)->Arg(2000)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_EpsFacesCostShortFormulas(benchmark::State& state) {
    std::vector<std::unique_ptr<ceqn>> equations;
    for (const char* latex : kFormulas) {
        std::unique_ptr<ceqn> eq = EquationOf(testtools::QxfOfPastedLatex(latex));
        if (eq == nullptr) {
            state.SkipWithError("a formula was not read");
            return;
        }
        equations.push_back(std::move(eq));
    }
    FacesCost(state, equations);
}
BENCHMARK(BM_EpsFacesCostShortFormulas)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- The texmath corpus ----

using qxbench::TexmathFormulas;

// The EPS texts of every formula of the corpus, pasted and laid out at 100 %, in each iteration: the texts users
// write, whose glyph positions, sizes and outline points are mostly no whole thirty-seconds and go through the
// writer's general number forms. "text_bytes" is the size of all the texts.
void BM_EpsTextTexmathCorpus(benchmark::State& state) {
    ScriptedMessageSink sink;
    ScopedMessageSink useSink(sink);
    std::vector<std::unique_ptr<ceqn>> equations;
    for (const std::string& latex : qxbench::TexmathFormulas()) {
        std::unique_ptr<ceqn> eq = EquationOf(testtools::QxfOfPastedLatex(latex));
        if (eq == nullptr) {
            state.SkipWithError("a formula was not read");
            return;
        }
        equations.push_back(std::move(eq));
    }
    if (equations.empty()) {
        state.SkipWithError("no formula of the corpus was found");
        return;
    }
    size_t bytes = 0;
    const auto writeAll = [&]() {
        bytes = 0;
        for (const auto& eq : equations) {
            mystring full;
            mystring body;
            if (!epsf_write_equation(eq.get(), full, body)) {
                return false;
            }
            bytes += full.GetLength();
        }
        return true;
    };
    writeAll();  // the caches: the resolver, the glyphs and the faces' files
    for (auto _ : state) {
        if (!writeAll()) {
            state.SkipWithError("the EPS text was not written");
            return;
        }
    }
    state.counters["equations"] = static_cast<double>(equations.size());
    state.counters["text_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_EpsTextTexmathCorpus)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
