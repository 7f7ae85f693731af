// Speed and memory of the XML wrapper. Targets (Release tree, one core): building 20,000 elements, each with a
// text node, and serialising them with GetXML(false) <= 50 ms; CreateByXML of 1 MB of MathML <= 80 ms with its
// peak memory <= 40 MiB. Two counters show memory: "parse_peak_MiB", the most the parser and the document held
// during the call (the memory the parse costs), which the target is for, and "peak_MiB", the peak resident set of
// the whole process (VmHWM reset before each parse), which adds some 16 MiB the parse does not control: the
// libraries the XML library loads and initialises (its network and TLS libraries among them), the 1 MiB input and
// the benchmark program itself.
// QX_BENCH_SMOKE=1 shrinks the sizes for the smoke run under ctest.
#include <benchmark/benchmark.h>

#include "support/bench_util.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "convert/tree/ml_context.h"
#include "convert/tree/ml_error.h"
#include "convert/tree/ml_xml.h"

namespace {

using qxbench::Smoke;
using qxbench::PeakMiB;
using qxbench::ResetPeak;

void BM_BuildAndSerialise(benchmark::State& state) {
    const int count = Smoke() ? 200 : 20000;
    size_t bytes = 0;
    for (auto _ : state) {
        CMlXMLDocument doc;
        if (!doc.CreateByRoot("math", "http://www.w3.org/1998/Math/MathML")) {
            state.SkipWithError("CreateByRoot failed");
            break;
        }
        CMlXMLElement row = doc.CreateElement("mrow");
        doc.GetRootElement().AppendChild(row);
        for (int i = 0; i < count; ++i) {
            CMlXMLElement mi = doc.CreateElement(i % 3 == 0 ? "mi" : i % 3 == 1 ? "mo" : "mn");
            mi.AppendChild(doc.CreateTextNode(i % 3 == 1 ? "+" : "x"));
            row.AppendChild(mi);
        }
        const std::string xml = doc.GetXML(false);
        bytes = xml.size();
        benchmark::DoNotOptimize(xml.data());
    }
    state.counters["elements"] = count;
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_BuildAndSerialise)->Unit(benchmark::kMillisecond);

std::string MathMLText(size_t target) {
    std::string xml = "<math xmlns=\"http://www.w3.org/1998/Math/MathML\">\n<mrow>\n";
    size_t n = 0;
    while (xml.size() < target) {
        xml += "  <msup><mi>x</mi><mn>";
        xml += std::to_string(n++ % 100);
        xml += "</mn></msup><mo>+</mo><mfrac><mi>&#x3b1;</mi><mn>2</mn></mfrac><mo>&#x2212;</mo>\n";
    }
    return xml + "</mrow>\n</math>\n";
}

void BM_ParseMathML(benchmark::State& state) {
    const std::string xml = MathMLText(Smoke() ? 20 * 1024 : 1024 * 1024);
    double peak = 0;
    double parsePeak = 0;
    for (auto _ : state) {
        ResetPeak();
        const size_t held = CMlXMLDocument::GetMemoryInUse();
        CMlXMLDocument::ResetMemoryPeak();
        CMlXMLDocument doc;
        if (!doc.CreateByXML(xml)) {
            state.SkipWithError(CMlError::Instance().GetDetail().c_str());
            break;
        }
        benchmark::DoNotOptimize(doc.GetRootElement().GetDOMNode());
        const double now = PeakMiB();
        peak = now > peak ? now : peak;
        const double parse = static_cast<double>(CMlXMLDocument::GetMemoryPeak() - held) / (1024.0 * 1024.0);
        parsePeak = parse > parsePeak ? parse : parsePeak;
    }
    state.counters["input_KiB"] = static_cast<double>(xml.size()) / 1024.0;
    state.counters["peak_MiB"] = peak;
    state.counters["parse_peak_MiB"] = parsePeak;
}
BENCHMARK(BM_ParseMathML)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
