// Speed of the MathML reader's way in. Target (Release tree, one core): MlCheckMathML on a 4 MiB XHTML page of
// 20,000 small math elements takes at most 1.5 times CreateByXML of that page alone (the count adds the text's
// preparation, the entity DTD, the nesting checks and the walk over the math elements to the parse). Counter
// "xml_peak_MiB" is the most the parser and the document held during the call.
// QX_BENCH_SMOKE=1 shrinks the page for the smoke run under ctest.
#include <benchmark/benchmark.h>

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

}  // namespace

BENCHMARK_MAIN();
