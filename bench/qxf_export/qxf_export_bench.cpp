// Speed and memory of the export conversions from QXF text. Target (Release tree, one core): the editor's header
// plus a flat row of repeated blocks (characters, symbols, spaces, fraction, indexed root, sum with limits,
// scripts, 2x2 matrix, fence, under/over, one chain nested six deep) converted to MathML, LaTeX, AsciiMath and
// speech text at 20 MB/s or more of QXF input for 20,000 tree elements, and 200,000 elements in at most 12 times
// that time. Counters: "MB_per_s", "elements", "peak_MiB" (VmHWM reset before each run), "alloc_per_byte" (bytes
// allocated per input byte), "front_share": the share of the time spent after reading, in generating the notation
// (for MathML building and serialising the XML document), and "read_MB_per_s": the speed of reading the QXF text
// into the conversion tree alone. QX_BENCH_SMOKE=1 shrinks the sizes for the smoke run under ctest.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <new>
#include <string>

#include "support/bench_util.h"
#include "support/editor_header.h"
#include "support/ml_count.h"
#include "convert/export/ml_entry_points.h"
#include "convert/export/qxf_parser.h"
#include "convert/tree/ml_error.h"

namespace {

size_t g_allocated = 0;

}  // namespace

// The replacement allocation functions: every form takes its block from malloc and gives it back with free, which
// the compiler cannot see through its own notion of matching new and delete.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t size) {
    g_allocated += size;
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](size_t size) { return ::operator new(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    g_allocated += size;
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](size_t size, const std::nothrow_t& tag) noexcept { return ::operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

// One block of the row; its element count is measured once from a parsed tree.
const char* const kBlock =
    "\\C(xy)\\S(57)\\SP(3)\\C(+)"
    "\\T(6){\\B{\\C(a)}\\B{\\C(b)}\\V(23)}"
    "\\T(12){\\B{\\C(x)}\\B{\\C(3)}\\V(0)}"
    "\\T(39){\\B{\\C(x)}\\B{\\C(i=1)}\\B{\\C(n)}\\L(450,1)}"
    "\\T(24){\\B{\\C(b)}\\B{\\C(l)}\\B{\\C(u)}}"
    "\\T(47,2,2,0,0){\\R(0,2){\\B{\\C(a)}\\B{\\C(b)}}\\R(0,2){\\B{\\C(c)}\\B{\\C(d)}}}"
    "\\T(0){\\B{\\C(x)}\\V(3)\\V(4)}"
    "\\T(44){\\B{\\C(x)}\\V(30)}"
    "\\T(6){\\B{\\T(11){\\B{\\T(0){\\B{\\T(24){\\B{\\C(y)}\\B{\\C(1)}\\B{\\C(2)}}}\\V(3)\\V(4)}}\\V(0)}}"
    "\\B{\\C(2)}\\V(23)}";

std::string WithContent(const std::string& content) { return qxbench::EditorDocument("\\B{" + content + "}"); }

size_t ElementsPerBlock() {
    static const size_t count = [] {
        MlMathMLOptions options;
        options.CompactFormat = 1;
        CMlQxf parser(options, "", "", "");
        if (!parser.ReadQxf(WithContent(kBlock))) {
            std::fprintf(stderr, "block not read: %s\n", CMlError::Instance().GetDetail().c_str());
            std::abort();
        }
        // Minus the top element and the row around the block.
        return static_cast<size_t>(qxbench::CountMlElements(*parser.GetTopEquation()) - 2);
    }();
    return count;
}

std::string QxfText(int64_t elements, size_t& built) {
    std::string content;
    built = 0;
    while (static_cast<int64_t>(built) < elements) {
        content += kBlock;
        built += ElementsPerBlock();
    }
    return WithContent(content);
}

enum class Notation { MathML, Latex, AsciiMath, Speech };

// The options of each notation's conversion, also given to the parser that reads the text alone.
MlMathMLOptions BenchMathMLOptions() {
    MlMathMLOptions o;
    o.CompactFormat = 1;
    o.Format = 2;
    o.WarningComment = 1;
    o.HTMLHeader = 1;
    o.IndentOutput = 1;
    o.MinimizeAttr = 1;
    return o;
}

MlLatexOptions BenchLatexOptions() {
    MlLatexOptions o;
    o.CompactFormat = 1;
    o.Flavour = 1;
    o.WarningComment = 1;
    o.DocumentClass = 1;
    return o;
}

MlAsciiMathOptions BenchAsciiMathOptions() {
    MlAsciiMathOptions o;
    o.CompactFormat = 1;
    return o;
}

MlMathSpeechOptions BenchSpeechOptions() {
    MlMathSpeechOptions o;
    o.CompactFormat = 1;
    o.ReadByWord = 1;
    o.ReadByWholeNumber = 1;
    o.DashBetween = 1;
    return o;
}

bool Convert(Notation notation, const std::string& qxf, std::string& out) {
    switch (notation) {
    case Notation::MathML:
        return MlConvertQxfToMathML(qxf, out, BenchMathMLOptions(), "Gen", "", "");
    case Notation::Latex:
        return MlConvertQxfToLatex(qxf, out, BenchLatexOptions(), "Gen", "", "");
    case Notation::AsciiMath:
        return MlConvertQxfToAsciiMath(qxf, out, BenchAsciiMathOptions());
    case Notation::Speech:
    default:
        return MlConvertQxfToMathSpeech(qxf, out, BenchSpeechOptions());
    }
}

// Seconds the notation's parser takes to read the text into its conversion tree (the tree is freed untimed).
template <class Parser>
double TimedRead(Parser& parser, const std::string& qxf) {
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(parser.ReadQxf(qxf));
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double ReadSeconds(Notation notation, const std::string& qxf) {
    switch (notation) {
    case Notation::MathML: {
        CMlQxf parser(BenchMathMLOptions(), "Gen", "", "");
        return TimedRead(parser, qxf);
    }
    case Notation::Latex: {
        CMlQxfLtx parser(BenchLatexOptions(), "Gen", "", "");
        return TimedRead(parser, qxf);
    }
    case Notation::AsciiMath: {
        CMlQxfAsciiMath parser(BenchAsciiMathOptions());
        return TimedRead(parser, qxf);
    }
    case Notation::Speech:
    default: {
        CMlQxfMathSpeech parser(BenchSpeechOptions());
        return TimedRead(parser, qxf);
    }
    }
}

void Export(benchmark::State& state, Notation notation) {
    const int64_t requested = qxbench::Smoke() ? 300 : state.range(0);
    size_t built = 0;
    const std::string qxf = QxfText(requested, built);
    std::string out;
    double readSeconds = 0;
    double convertSeconds = 0;
    size_t allocated = 0;
    int64_t runs = 0;
    qxbench::ResetPeak();
    for (auto _ : state) {
        const size_t before = g_allocated;
        const auto start = std::chrono::steady_clock::now();
        const bool ok = Convert(notation, qxf, out);
        convertSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!ok) {
            state.SkipWithError(CMlError::Instance().GetDetail().c_str());
            return;
        }
        allocated += g_allocated - before;
        ++runs;
        benchmark::DoNotOptimize(out.data());
    }
    // The reading alone, timed after the conversions so that it leaves their memory as they left it.
    const int64_t reads = qxbench::Smoke() ? 1 : std::clamp<int64_t>(runs, 1, 10);
    for (int64_t r = 0; r < reads; ++r) {
        readSeconds += ReadSeconds(notation, qxf);
    }
    const double bytes = static_cast<double>(qxf.size());
    state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
    state.counters["MB_per_s"] = benchmark::Counter(bytes / 1e6 * static_cast<double>(state.iterations()),
                                                    benchmark::Counter::kIsRate);
    state.counters["elements"] = static_cast<double>(built);
    state.counters["peak_MiB"] = qxbench::PeakMiB();
    state.counters["alloc_per_byte"] = runs == 0 ? 0 : static_cast<double>(allocated) / runs / bytes;
    const double readEach = readSeconds / static_cast<double>(reads);
    const double convertEach = runs == 0 ? 0 : convertSeconds / static_cast<double>(runs);
    state.counters["front_share"] = convertEach <= 0 ? 0 : 1.0 - readEach / convertEach;
    state.counters["read_MB_per_s"] = readEach <= 0 ? 0 : bytes / 1e6 / readEach;
}

}  // namespace

int main(int argc, char** argv) {
    const std::pair<const char*, Notation> notations[] = {{"ExportMathML", Notation::MathML},
                                                          {"ExportLatex", Notation::Latex},
                                                          {"ExportAsciiMath", Notation::AsciiMath},
                                                          {"ExportSpeech", Notation::Speech}};
    for (const auto& [name, notation] : notations) {
        benchmark::internal::Benchmark* b =
            benchmark::RegisterBenchmark(name, [n = notation](benchmark::State& state) { Export(state, n); });
        b->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);
        if (qxbench::Smoke()) {
            b->Iterations(1);
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
