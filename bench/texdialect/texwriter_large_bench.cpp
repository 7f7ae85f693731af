// Speed of the TeX-dialect writer on large formulas (Release tree, one core), the "Plain TeX" text of each written in
// every iteration: Arg(0) one long row of texmath's LaTeX test formulas joined kRepeat times over (a long
// derivation), Arg(1) tables of signs: a row of every character of a Unicode block each (Greek, Latin extended,
// punctuation, letter-like signs, arrows, operators, technical signs, the mathematical alphanumerics), which the
// writer gives plain TeX's nearest forms. Compare trees side by side with the same texmath documents
// (QX_BENCH_QXF_OUT=file in one tree, QX_BENCH_QXF_IN=file in the other). For instruction counts run under
// callgrind with QX_BENCH_ROUNDS=n (n rounds of the exports in one iteration) and --benchmark_min_time=0 (one
// iteration).
//
// Counters: "formulas", "in_bytes" (the contents' size), "out_bytes" (the text written in one round) and
// "s_per_formula". QX_BENCH_SMOKE=1 writes a small formula of each kind for the smoke run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "editing/ceqn_editor.h"
#include "support/bench_util.h"
#include "support/editor_header.h"
#include "support/tex_export_rounds.h"
#include "support/texmath_documents.h"
#include "texdialect/tex_writer.h"

namespace {

constexpr int kRepeat = 8;

// The content section of a document: the text between its braces.
std::string ContentOf(const std::string& qxf) {
    const size_t open = qxf.find('{', qxf.find("\\CONTENT"));
    const size_t close = qxf.rfind('}');
    if (open == std::string::npos || close == std::string::npos || close <= open) {
        return std::string();
    }
    std::string content = qxf.substr(open + 1, close - open - 1);
    while (!content.empty() && (content.front() == '\r' || content.front() == '\n')) {
        content.erase(0, 1);
    }
    while (!content.empty() && (content.back() == '\r' || content.back() == '\n')) {
        content.pop_back();
    }
    return content;
}

// The one-line texmath formulas joined into one row, kRepeat times over.
std::vector<std::string> JoinedRows() {
    std::string row;
    for (const std::string& qxf : qxbench::TexmathDocuments()) {
        const std::string content = ContentOf(qxf);
        if (content.size() >= 4 && content.compare(0, 3, "\\B{") == 0 && content.back() == '}') {
            row.append(content, 3, content.size() - 4);
        }
    }
    std::string all;
    for (int i = 0; i < (qxbench::Smoke() ? 1 : kRepeat); ++i) {
        all += row;
    }
    return {"\\B{" + all + "}"};
}

// A row of every character of each block, code points above U+FFFF as their two surrogates.
std::vector<std::string> SignTables() {
    static constexpr std::pair<uint32_t, uint32_t> kBlocks[] = {
        {0x0100, 0x024F}, {0x0370, 0x03FF}, {0x2000, 0x206F}, {0x2100, 0x214F}, {0x2190, 0x21FF},
        {0x2200, 0x22FF}, {0x2300, 0x23FF}, {0x25A0, 0x25FF}, {0x27C0, 0x27EF}, {0x2900, 0x297F},
        {0x2980, 0x29FF}, {0x2A00, 0x2AFF}, {0x1D400, 0x1D7FF},
    };
    std::vector<std::string> contents;
    for (const auto& [first, last] : kBlocks) {
        std::string units;
        const uint32_t end = qxbench::Smoke() ? first + 8 : last + 1;
        for (uint32_t code = first; code < end; ++code) {
            if (!units.empty()) {
                units += ',';
            }
            if (code > 0xFFFF) {
                units += std::to_string(0xD800 + ((code - 0x10000) >> 10)) + ',' +
                         std::to_string(0xDC00 + ((code - 0x10000) & 0x3FF));
            } else {
                units += std::to_string(code);
            }
        }
        contents.push_back("\\B{\\C(x)\\u(" + units + ")\\C(y)}");
    }
    return contents;
}

// The documents of the argument: the joined rows (0) or the tables of signs (1).
std::vector<std::string> LargeDocuments(int kind) {
    const std::string header = qxbench::EditorHeader();
    std::vector<std::string> documents;
    for (const std::string& content : kind == 0 ? JoinedRows() : SignTables()) {
        documents.push_back(header + "\\CONTENT\r{\r" + content + "\r}\r");
    }
    return documents;
}

std::vector<std::unique_ptr<ceqn_editor>> Opened(int kind, size_t& inBytes) {
    std::vector<std::unique_ptr<ceqn_editor>> engines;
    inBytes = 0;
    for (const std::string& qxf : LargeDocuments(kind)) {
        auto engine = qxbench::OpenedScratch(qxf);
        if (!engine) {
            continue;
        }
        inBytes += ContentOf(qxf).size();
        engines.push_back(std::move(engine));
    }
    return engines;
}

void ExportLarge(benchmark::State& state) {
    size_t inBytes = 0;
    const std::vector<std::unique_ptr<ceqn_editor>> engines = Opened(static_cast<int>(state.range(0)), inBytes);
    if (engines.empty()) {
        state.SkipWithError("no formula was opened");
        return;
    }
    qxbench::ExportTexRounds(state, engines);
    state.counters["in_bytes"] = static_cast<double>(inBytes);
}
BENCHMARK(ExportLarge)->Name("BM_TexDialectLargeFormulas")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
