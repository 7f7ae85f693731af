// Speed of the LaTeX copies of large formulas made of signs: a table of every character of a Unicode block of
// signs (arrows, operators, technical and geometric signs, letter-like and Greek letters, the mathematical
// alphanumerics), sixteen to a row, and the same signs as one long row; each formula read into QXF once and put
// under the editor's header, then written in each iteration as the window's AMS-LaTeX copy and its plain LaTeX copy.
// Signs without a command of their own cost most here: each is written in the form the plain kinds give it.
//
// Compare trees side by side with the same inputs: QX_BENCH_QXF_OUT=file writes the documents this tree reads and
// QX_BENCH_QXF_IN=file reads them instead of the LaTeX. For instruction counts run one benchmark under callgrind
// with --benchmark_min_time=0 and QX_BENCH_ROUNDS=n; QX_BENCH_LATEX_OUT=file writes the copies to file.0 and file.1.
// QX_BENCH_SMOKE=1 writes a few tables for the smoke run.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "convert/export/ml_entry_points.h"
#include "convert/import/ml_import_entry_points.h"
#include "convert/tree/ml_context.h"
#include "support/bench_util.h"
#include "support/editor_header.h"

namespace {

struct Block {
    uint32_t First;
    uint32_t Last;
};

// The blocks of signs, each read as one table and one row.
constexpr Block kBlocks[] = {
    {0x00A1, 0x00FF},   {0x0391, 0x03F6},   {0x2100, 0x214F},   {0x2190, 0x21FF},   {0x2200, 0x22FF},
    {0x2300, 0x23FF},   {0x25A0, 0x25FF},   {0x27C0, 0x27EF},   {0x27F0, 0x27FF},   {0x2900, 0x297F},
    {0x2980, 0x29FF},   {0x2A00, 0x2AFF},   {0x2B00, 0x2B59},   {0x1D400, 0x1D4FF}, {0x1D500, 0x1D5FF},
    {0x1D600, 0x1D6FF}, {0x1D700, 0x1D7FF},
};

void AppendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The characters of a block that LaTeX's reader takes in maths: no surrogates, no combining marks, no spaces.
std::vector<uint32_t> Signs(const Block& block) {
    std::vector<uint32_t> signs;
    for (uint32_t code = block.First; code <= block.Last; ++code) {
        if (code == 0xAD || code == 0x3A2 || (code >= 0x300 && code <= 0x36F)) {
            continue;
        }
        signs.push_back(code);
    }
    return signs;
}

// The LaTeX of the block as a table, sixteen signs to a row.
std::string Table(const Block& block) {
    constexpr size_t kColumns = 16;
    std::string latex = "\\begin{array}{" + std::string(kColumns, 'c') + "}";
    const std::vector<uint32_t> signs = Signs(block);
    for (size_t i = 0; i < signs.size(); ++i) {
        if (i != 0) {
            latex += i % kColumns == 0 ? " \\\\ " : " & ";
        }
        AppendUtf8(latex, signs[i]);
    }
    return latex + "\\end{array}";
}

// The LaTeX of the block's signs as one row, a letter between each two.
std::string Row(const Block& block) {
    std::string latex;
    for (const uint32_t code : Signs(block)) {
        AppendUtf8(latex, code);
        latex += 'x';
    }
    return latex;
}

const std::vector<std::string>& Documents() {
    static const std::vector<std::string> documents = qxbench::SideBySideDocuments([] {
        std::vector<std::string> all;
        const std::string header = qxbench::EditorHeader();
        const MlConvertOptions options = qxbench::LatexReaderOptions();
        for (const Block& block : kBlocks) {
            for (const std::string& latex : {Table(block), Row(block)}) {
                std::string qxf;
                bool handedBack = false;
                std::string rest;
                const bool read = MlConvertLatexToQxf(latex, qxf, options, handedBack, rest);
                MlResetConversionContext();
                if (std::string document; read && qxbench::ContentUnderHeader(header, qxf, document)) {
                    all.push_back(std::move(document));
                }
            }
            if (qxbench::Smoke() && all.size() >= 2) {
                break;
            }
        }
        return all;
    });
    return documents;
}

int Rounds() {
    const char* text = std::getenv("QX_BENCH_ROUNDS");
    return text != nullptr && std::atoi(text) > 0 ? std::atoi(text) : 1;
}

// Every document written as the kind, Rounds() times an iteration. Counters: "formulas" and "latex_bytes" (the
// text written in one round).
void Copy(benchmark::State& state, uint16_t flavour) {
    const std::vector<std::string>& documents = Documents();
    if (documents.empty()) {
        state.SkipWithError("no table was read");
        return;
    }
    MlLatexOptions options;
    options.CompactFormat = 1;
    options.Flavour = flavour;
    options.WarningComment = 1;
    const int rounds = Rounds();
    size_t written = 0;
    std::string latex;
    for (auto _ : state) {
        for (int round = 0; round < rounds; ++round) {
            written = 0;
            for (const std::string& qxf : documents) {
                latex.clear();
                if (!MlConvertQxfToLatex(qxf, latex, options, "", "", "")) {
                    state.SkipWithError("a table was not written");
                    return;
                }
                written += latex.size();
                benchmark::DoNotOptimize(latex.data());
            }
        }
    }
    // QX_BENCH_LATEX_OUT=file writes the copies of the last round, to compare what the trees write.
    if (const char* out = std::getenv("QX_BENCH_LATEX_OUT")) {
        std::ofstream file(std::string(out) + "." + std::to_string(flavour), std::ios::binary);
        for (const std::string& qxf : documents) {
            latex.clear();
            MlConvertQxfToLatex(qxf, latex, options, "", "", "");
            file << latex << '\x1e';
        }
    }
    state.counters["formulas"] = static_cast<double>(documents.size());
    state.counters["latex_bytes"] = static_cast<double>(written);
}

void BM_AmsLatexSignTables(benchmark::State& state) { Copy(state, 1); }
void BM_PlainLatexSignTables(benchmark::State& state) { Copy(state, 0); }

}  // namespace

BENCHMARK(BM_AmsLatexSignTables)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainLatexSignTables)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
