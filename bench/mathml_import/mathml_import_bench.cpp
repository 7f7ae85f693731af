// Speed of the MathML reader's way in. Target (Release tree, one core): MlCheckMathML on a 4 MiB XHTML page of
// 20,000 small math elements takes at most 1.5 times CreateByXML of that page alone (the count adds the text's
// preparation, the entity DTD, the nesting checks and the walk over the math elements to the parse). Counter
// "xml_peak_MiB" is the most the parser and the document held during the call.
// Conversion (BM_Convert): one math element of presentation MathML (tokens, bracketed rows, fractions, roots,
// scripts, under/over, 3 by 3 tables; nesting at most 8) through MlConvertMathMLToQxf: 1 MiB in at most 150 ms,
// 8 MiB (just under the input limit) in at most 10 times that; "heap_peak_MiB" (the most the heap held above its
// level at the start of a conversion) at most 64 MiB for 1 MiB.
// QX_BENCH_SMOKE=1 shrinks the page and the texts for the smoke run under ctest.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

#include "convert/import/ml_import_entry_points.h"
#include "convert/tree/ml_context.h"
#include "convert/tree/ml_error.h"
#include "convert/tree/ml_xml.h"
#include "platform/resources.h"
#include "support/bench_util.h"
#include "support/counting_heap.h"

namespace {

using qxbench::Smoke;

// An XHTML page of `count` small math elements in paragraphs, about 210 bytes each.
std::string Page(int count) {
    std::string page = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>t</title></head><body>\n";
    for (int i = 0; i < count; ++i) {
        page += "<p>Line ";
        page += std::to_string(i);
        page += ": <math xmlns=\"http://www.w3.org/1998/Math/MathML\"><mrow><msup><mi>x</mi><mn>2</mn></msup>"
                "<mo>+</mo><mfrac><mi>&#x3b1;</mi><mn>";
        page += std::to_string(i % 97);
        page += "</mn></mfrac><mo>&#x2212;</mo><mi>y</mi></mrow></math></p>\n";
    }
    page += "</body></html>\n";
    return page;
}

// The program's entity DTD in a temporary folder, as the reader finds it in the user-data folder.
class DtdFolder {
public:
    DtdFolder() {
        char pattern[] = "/tmp/qx_bench_dtd_XXXXXX";
        if (mkdtemp(pattern) != nullptr) {
            folder_ = pattern;
            std::string dtd;
            LoadResourceText(kMathMLDtdResource, dtd);
            std::ofstream(folder_ + "/MATHML.DTD", std::ios::binary) << dtd;
        }
    }
    ~DtdFolder() {
        std::remove((folder_ + "/MATHML.DTD").c_str());
        rmdir(folder_.c_str());
    }
    const std::string& Path() const { return folder_; }

private:
    std::string folder_;
};

int Count() { return Smoke() ? 200 : 20000; }

void BM_CreateByXML(benchmark::State& state) {
    const std::string page = Page(Count());
    for (auto _ : state) {
        CMlXMLDocument::ResetMemoryPeak();
        CMlXMLDocument doc;
        if (!doc.CreateByXML(page)) {
            state.SkipWithError("CreateByXML failed");
            break;
        }
        state.counters["xml_peak_MiB"] = static_cast<double>(CMlXMLDocument::GetMemoryPeak()) / (1024.0 * 1024.0);
    }
    state.counters["page_MiB"] = static_cast<double>(page.size()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_CreateByXML)->Unit(benchmark::kMillisecond);

void BM_CheckMathML(benchmark::State& state) {
    const DtdFolder dtd;
    const std::string page = Page(Count());
    MlConvertOptions options;
    options.Platform = 0;
    options.TargetVersion = 842;
    options.DtdPath = dtd.Path();
    options.MathNumber = 1;
    uint16_t count = 0;
    for (auto _ : state) {
        CMlXMLDocument::ResetMemoryPeak();
        if (!MlCheckMathML(page, options, count)) {
            state.SkipWithError(CMlError::Instance().GetDetail().c_str());
            break;
        }
        state.counters["xml_peak_MiB"] = static_cast<double>(CMlXMLDocument::GetMemoryPeak()) / (1024.0 * 1024.0);
    }
    state.counters["math_elements"] = count;
    state.counters["page_MiB"] = static_cast<double>(page.size()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_CheckMathML)->Unit(benchmark::kMillisecond);

// One block of the conversion text: a quadratic formula, a sum with limits and a subscripted body, a bracketed
// row, an over bar and a 3 by 3 table beside them. The deepest path is math, mrow, mfrac, mrow, msqrt, msup, mi.
constexpr const char* kBlock =
    "<mrow><mi>x</mi><mo>=</mo><mfrac><mrow><mo>&#x2212;</mo><mi>b</mi><mo>&#xB1;</mo><msqrt><msup><mi>b</mi>"
    "<mn>2</mn></msup><mo>&#x2212;</mo><mn>4</mn><mi>a</mi><mi>c</mi></msqrt></mrow><mrow><mn>2</mn><mi>a</mi>"
    "</mrow></mfrac><mo>+</mo><munderover><mo>&#x2211;</mo><mrow><mi>k</mi><mo>=</mo><mn>1</mn></mrow><mi>n</mi>"
    "</munderover><msub><mi>a</mi><mi>k</mi></msub><mo>+</mo><mrow><mo>(</mo><mi>y</mi><mo>+</mo><mn>1</mn>"
    "<mo>)</mo></mrow><mover><mi>z</mi><mo>&#xAF;</mo></mover><mo>&#x2212;</mo><mmultiscripts><mi>F</mi>"
    "<mi>i</mi><mi>j</mi></mmultiscripts><mo>,</mo><mtable><mtr><mtd><mn>1</mn></mtd><mtd><mi>p</mi></mtd><mtd>"
    "<mn>0</mn></mtd></mtr><mtr><mtd><mi>q</mi></mtd><mtd><mn>1</mn></mtd><mtd><mn>0</mn></mtd></mtr><mtr><mtd>"
    "<mn>0</mn></mtd><mtd><mn>0</mn></mtd><mtd><msup><mi>r</mi><mn>2</mn></msup></mtd></mtr></mtable></mrow>\n";

// A math element of blocks, `size` bytes at most.
std::string ConversionText(size_t size) {
    const std::string open = "<math xmlns=\"http://www.w3.org/1998/Math/MathML\">\n";
    const std::string close = "</math>\n";
    const std::string block = kBlock;
    std::string text = open;
    while (text.size() + block.size() + close.size() <= size) {
        text += block;
    }
    return text + close;
}

void BM_Convert(benchmark::State& state) {
    const DtdFolder dtd;
    const size_t mib = static_cast<size_t>(state.range(0));
    // 8 MiB stands for the largest text the reader takes: just under its input limit.
    const size_t size = mib >= 8 ? kMaxMathMLBytes - 4096 : mib * 1024 * 1024;
    const std::string text = ConversionText(Smoke() ? size / 256 : size);
    MlConvertOptions options;
    options.CompactFormat = 1;
    options.Platform = 0;
    options.TargetVersion = 842;
    options.DtdPath = dtd.Path();
    options.MathNumber = 1;
    std::string qxf;
    size_t peak = 0;
    size_t xmlPeak = 0;
    for (auto _ : state) {
        qxf.clear();
        qxf.shrink_to_fit();
        MlResetConversionContext();
        const size_t start = heap::Live();
        heap::ResetPeak();
        CMlXMLDocument::ResetMemoryPeak();
        if (!MlConvertMathMLToQxf(text, qxf, options)) {
            state.SkipWithError(CMlError::Instance().GetDetail().c_str());
            break;
        }
        peak = std::max(peak, heap::Peak() - start);
        xmlPeak = std::max(xmlPeak, CMlXMLDocument::GetMemoryPeak());
        benchmark::DoNotOptimize(qxf.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    state.counters["MB_per_s"] =
        benchmark::Counter(static_cast<double>(text.size()) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["text_MiB"] = static_cast<double>(text.size()) / (1024.0 * 1024.0);
    state.counters["qxf_MiB"] = static_cast<double>(qxf.size()) / (1024.0 * 1024.0);
    state.counters["heap_peak_MiB"] = static_cast<double>(peak) / (1024.0 * 1024.0);
    state.counters["xml_peak_MiB"] = static_cast<double>(xmlPeak) / (1024.0 * 1024.0);
}
BENCHMARK(BM_Convert)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
