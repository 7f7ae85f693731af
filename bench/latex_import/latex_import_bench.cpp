// Speed of the LaTeX reader. Targets (Release tree, one core): a segment of repeated blocks (characters, symbols,
// groups, scripts, sums with limits, fractions, roots, fences, accents, a 2x2 matrix; groups at most 6 deep) of
// 20,000 elements converts at 3 MB/s or more, one of 200,000 elements in at most 12 times that time; each 1 MiB
// worst case (every other byte "$", 10,000 segments counted, braces 200 deep around a long row) in under 1 s; the
// largest accepted array (32 x 32) in under 10 ms and a 1 MiB array body of 32 rows whose cells hold runs of
// 32-row pmatrix environments in under 1 s; 2,000 short formulas of 10 to 80 characters, each converted to QXF
// and on to MathML as users convert them, at 20,000 or more a second ("formulas_per_s"); large bases under and over
// texts at or under the instructions of the reader before it looked for the long divisions' signs in them
// (callgrind, --benchmark_min_time=0). Counters: "MB_per_s" of
// the LaTeX text, the process's "peak_MiB" and, for a conversion, "heap_peak_MiB": the most the heap held above
// its level at the start of a conversion.
// QX_BENCH_SMOKE=1 shrinks the texts for the smoke run under ctest.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include <vector>

#include "convert/export/ml_entry_points.h"
#include "convert/import/ml_import_entry_points.h"
#include "convert/tree/ml_context.h"
#include "convert/tree/ml_error.h"
#include "convert/tree/ml_matrix.h"
#include "support/bench_util.h"
#include "support/counting_heap.h"
#include "support/editor_header.h"

namespace {

using qxbench::Smoke;

// One block of 34 elements: a multi-script, characters, operator symbols, a symbol, a group, a sum with limits and
// its operand, a script without base, a group six deep, a fraction, a root with its index, a fence, an accent and
// a 2x2 matrix in parentheses.
constexpr const char* kBlock = "a_{i}^{2} + \\alpha {b c} \\sum\\limits_{k=1}^{n} x_k - {{{{{y}}}}} \\frac{a}{b} "
                               "\\sqrt[3]{x} \\left( y \\right) \\bar{z} \\begin{pmatrix} 1 & 0 \\\\ 0 & 1 "
                               "\\end{pmatrix} ";
constexpr int kBlockElements = 34;

std::string Segment(int elements) {
    std::string text = "$";
    for (int i = 0; i < elements / kBlockElements; ++i) {
        text += kBlock;
    }
    text += "$";
    return text;
}

constexpr size_t kMiB = 1024 * 1024;

MlConvertOptions Options() { return qxbench::LatexReaderOptions(); }

void Convert(benchmark::State& state, const std::string& text) {
    qxbench::ResetPeak();
    const MlConvertOptions options = Options();
    std::string qxf;
    size_t heapPeak = 0;
    for (auto _ : state) {
        bool back = false;
        std::string backText;
        const size_t start = heap::Live();
        heap::ResetPeak();
        if (!MlConvertLatexToQxf(text, qxf, options, back, backText)) {
            state.SkipWithError(CMlError::Instance().GetDetail().c_str());
            break;
        }
        heapPeak = std::max(heapPeak, heap::Peak() - start);
        benchmark::DoNotOptimize(qxf.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    state.counters["MB_per_s"] = benchmark::Counter(static_cast<double>(text.size()) / 1e6,
                                                    benchmark::Counter::kIsIterationInvariantRate);
    state.counters["text_MiB"] = static_cast<double>(text.size()) / kMiB;
    state.counters["peak_MiB"] = qxbench::PeakMiB();
    state.counters["heap_peak_MiB"] = static_cast<double>(heapPeak) / kMiB;
}

void BM_LatexSegment(benchmark::State& state) {
    const int elements = Smoke() ? static_cast<int>(state.range(0) / 100) : static_cast<int>(state.range(0));
    Convert(state, Segment(elements));
}
BENCHMARK(BM_LatexSegment)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

size_t WorstSize() { return Smoke() ? kMiB / 64 : kMiB; }

// Every other byte a "$": the reader converts the first segment, the count goes through all of them.
std::string Dollars() {
    std::string text;
    while (text.size() < WorstSize()) {
        text += "a$";
    }
    return text;
}

// 10,000 segments in 1 MiB of text.
std::string ManySegments() {
    const size_t each = WorstSize() / 10000;
    std::string text;
    for (int i = 0; i < 10000; ++i) {
        text += "$x_i$";
        text.append(each > 5 ? each - 5 : 0, ' ');
    }
    return text;
}

// A long row inside braces 200 deep.
std::string DeepBraces() {
    std::string row;
    while (row.size() + 402 < WorstSize()) {
        row += "a+b ";
    }
    return "$" + std::string(200, '{') + row + std::string(200, '}') + "$";
}

void Count(benchmark::State& state, const std::string& text) {
    qxbench::ResetPeak();
    const MlConvertOptions options = Options();
    uint16_t count = 0;
    for (auto _ : state) {
        MlCountLatexMath(text, options, count, true);
        benchmark::DoNotOptimize(count);
    }
    state.counters["segments"] = count;
    state.counters["text_MiB"] = static_cast<double>(text.size()) / kMiB;
    state.counters["peak_MiB"] = qxbench::PeakMiB();
}

void BM_WorstDollarsConvert(benchmark::State& state) { Convert(state, Dollars()); }
BENCHMARK(BM_WorstDollarsConvert)->Unit(benchmark::kMillisecond);
void BM_WorstDollarsCount(benchmark::State& state) { Count(state, Dollars()); }
BENCHMARK(BM_WorstDollarsCount)->Unit(benchmark::kMillisecond);
void BM_WorstManySegmentsCount(benchmark::State& state) { Count(state, ManySegments()); }
BENCHMARK(BM_WorstManySegmentsCount)->Unit(benchmark::kMillisecond);
void BM_WorstDeepBracesConvert(benchmark::State& state) { Convert(state, DeepBraces()); }
BENCHMARK(BM_WorstDeepBracesConvert)->Unit(benchmark::kMillisecond);
void BM_WorstDeepBracesCount(benchmark::State& state) { Count(state, DeepBraces()); }
BENCHMARK(BM_WorstDeepBracesCount)->Unit(benchmark::kMillisecond);

// The largest array the reader accepts (the editor's matrix holds 32 rows and 32 columns) of one-letter cells.
std::string LargeArray() {
    const int side = CMlMatrix::kMaxEditorLines;
    std::string text = "$\\begin{array}{" + std::string(static_cast<size_t>(side), 'c') + "}";
    for (int r = 0; r < side; ++r) {
        for (int c = 0; c < side; ++c) {
            text += c == 0 ? " x" : " & x";
        }
        text += " \\\\";
    }
    return text + " \\end{array}$";
}

// 1 MiB of an array of the largest accepted row count whose first cells each hold a run of pmatrix environments
// of as many rows: the outer separators lie beyond every nested environment.
std::string NestedRows() {
    const int side = CMlMatrix::kMaxEditorLines;
    std::string nested = "\\begin{pmatrix}";
    for (int i = 0; i < side; ++i) {
        nested += " a & b \\\\";
    }
    nested += " \\end{pmatrix}";
    const size_t perRow = WorstSize() / static_cast<size_t>(side);
    std::string cell;
    while (cell.size() + nested.size() + 1 < perRow) {
        cell += " " + nested;
    }
    std::string text = "$\\begin{array}{cc}";
    for (int r = 0; r < side; ++r) {
        text += cell + " & e \\\\";
    }
    return text + " \\end{array}$";
}

void BM_LatexLargeArray(benchmark::State& state) { Convert(state, LargeArray()); }
BENCHMARK(BM_LatexLargeArray)->Unit(benchmark::kMillisecond);
void BM_LatexNestedRows(benchmark::State& state) { Convert(state, NestedRows()); }
BENCHMARK(BM_LatexNestedRows)->Unit(benchmark::kMillisecond);

// Large bases under and over texts: each block sets a long row (about 1,000 bytes) under a text with \\overset, over
// one with \\underset and \\stackrel, and as a group with limits under it, and a chain of \\overset 16 deep whose
// every base holds the rest of the chain; 100 blocks. The reader asks each base whether it is a long division's
// sign before it reads it.
std::string StackedLargeBases() {
    std::string row;
    for (int i = 0; i < 40; ++i) {
        row += "a_{i}^{2} + \\frac{a}{b} - ";
    }
    std::string chain = "x";
    for (int i = 0; i < 16; ++i) {
        chain = "y + \\overset{" + std::to_string(i) + "}{" + chain + "}";
    }
    std::string text = "$";
    for (int i = 0; i < (Smoke() ? 2 : 100); ++i) {
        text += "\\overset{k}{" + row + "} \\underset{n}{" + row + "} \\stackrel{d}{" + row + "} {" + row +
                "}\\limits_{j} + " + chain + " + ";
    }
    return text + "x$";
}

void BM_LatexStackedLargeBases(benchmark::State& state) { Convert(state, StackedLargeBases()); }
BENCHMARK(BM_LatexStackedLargeBases)->Unit(benchmark::kMillisecond);

// Formulas of 10 to 80 characters as users type them: fractions, scripts, Greek letters, sums with limits,
// roots, fences and small matrices, in 2,000 combinations.
std::vector<std::string> ShortFormulas() {
    const char* const pieces[] = {
        "\\frac{a}{b}", "x^{2}", "a_{i}", "\\alpha", "\\beta+\\gamma", "\\sum_{i=1}^{n} i",
        "\\sqrt{x}", "\\sqrt[3]{y}", "\\left( x+1 \\right)", "\\begin{pmatrix} a & b \\\\ c & d \\end{pmatrix}",
        "=", "+", "\\int_0^1 f", "\\pi r^2", "e^{i\\theta}",
    };
    const size_t count = Smoke() ? 200 : 2000;
    std::vector<std::string> formulas;
    uint32_t state = 12345;
    auto next = [&state]() {
        state = state * 1103515245u + 12345u;
        return (state >> 16) & 0x7FFF;
    };
    while (formulas.size() < count) {
        std::string text;
        const size_t length = 10 + next() % 71;
        while (text.size() < length) {
            std::string piece = pieces[next() % std::size(pieces)];
            if (text.size() + piece.size() > 80) {
                break;
            }
            text += piece;
        }
        if (text.size() >= 10) {
            formulas.push_back("$" + text + "$");
        }
    }
    return formulas;
}

// With argument 0 only the LaTeX reader's part: each formula to QXF text.
void BM_LatexShortFormulasToMathML(benchmark::State& state) {
    qxbench::ResetPeak();
    const bool toMathML = state.range(0) != 0;
    const std::vector<std::string> formulas = ShortFormulas();
    const MlConvertOptions options = Options();
    MlMathMLOptions mathOptions;
    mathOptions.CompactFormat = 1;
    const std::string header = qxbench::EditorHeader();
    std::string qxf;
    std::string mathml;
    std::string document;
    for (auto _ : state) {
        for (const std::string& formula : formulas) {
            bool back = false;
            std::string backText;
            // The equation as the editor holds it once it has loaded the reader's QXF text: the content under the
            // editor's settings.
            const bool converted = MlConvertLatexToQxf(formula, qxf, options, back, backText) &&
                                   (!toMathML || qxbench::ContentUnderHeader(header, qxf, document));
            if (!converted || (toMathML && !MlConvertQxfToMathML(document, mathml, mathOptions, "", "", ""))) {
                state.SkipWithError((formula + ": " + CMlError::Instance().GetDetail()).c_str());
                return;
            }
            benchmark::DoNotOptimize(mathml.data());
        }
    }
    state.counters["formulas_per_s"] = benchmark::Counter(static_cast<double>(formulas.size()),
                                                          benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peak_MiB"] = qxbench::PeakMiB();
}
BENCHMARK(BM_LatexShortFormulasToMathML)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
