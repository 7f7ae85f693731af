// Speed of the TeX-dialect reader: the lexer alone and the whole import (rewrite, lexer, parser with its
// pass-through actions) over a pasted text of many formulas, the lookup of control words, and the building of the
// equation tree with its size pass over one long formula. Counter "MiB_per_s" is the text read per second.
// QX_BENCH_SMOKE=1 shrinks the text for the smoke run under ctest.
#include <benchmark/benchmark.h>

#include <string>

#include "model/ceq.h"
#include "support/bench_util.h"
#include "texdialect/tex_actions.h"
#include "texdialect/tex_build.h"
#include "texdialect/tex_lexer.h"
#include "texdialect/tex_reader.h"

namespace {

using qxbench::Smoke;

// `count` formulas of mixed constructs, about 150 bytes each, in one text.
std::string Text(int count) {
    std::string text = "Pasted text before the first formula.\n";
    for (int i = 0; i < count; ++i) {
        text += "$$x_{" + std::to_string(i) + "}^2 + \\frac{a+b}{\\sqrt[3]{c}} - \\sum_{k=1}^n \\alpha_k \\left( y "
                "\\right] \\int\\!\\!\\int f\\,dx \\quad \\hat{z}' \\cr w & v$$ and text\n";
    }
    return text;
}

void BM_LexOnly(benchmark::State& state) {
    const std::string text = Text(Smoke() ? 20 : static_cast<int>(state.range(0)));
    int64_t tokens = 0;
    for (auto _ : state) {
        yy_input.Assign(text.data(), text.size());
        yy_reader_init();
        while (yylex() > 0) {
            ++tokens;
        }
        yy_reader_cleanup(true);
    }
    benchmark::DoNotOptimize(tokens);
    state.counters["MiB_per_s"] = benchmark::Counter(static_cast<double>(text.size()) * state.iterations() / 1048576.0,
                                                     benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LexOnly)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_Import(benchmark::State& state) {
    const std::string text = Text(Smoke() ? 20 : static_cast<int>(state.range(0)));
    bool accepted = true;
    for (auto _ : state) {
        yy_input.Assign(text.data(), text.size());
        accepted = tex_import() && accepted;
    }
    if (!accepted) {
        state.SkipWithError("the text was not accepted");
    }
    state.counters["MiB_per_s"] = benchmark::Counter(static_cast<double>(text.size()) * state.iterations() / 1048576.0,
                                                     benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Import)->Arg(5000)->Unit(benchmark::kMillisecond);

// One formula of `items` items in one row, each cycling through characters, a fraction, scripts, a sum over a
// group and a group; a line break every 50 items.
std::string TreeText(int items) {
    static const char* const kItems[] = {"abc+d", "{x+1 \\over y}", "x_{i}^{2}", "\\sum_{k=1}^n {a_k b}", "{p q r}"};
    std::string text = "$$";
    for (int i = 0; i < items; ++i) {
        text += kItems[i % 5];
        text += (i % 50 == 49) ? " \\cr " : " ";
    }
    return text + "$$";
}

void BM_TreeAndSizes(benchmark::State& state) {
    const std::string text = TreeText(Smoke() ? 200 : static_cast<int>(state.range(0)));
    bool built = true;
    qxbench::ResetPeak();
    for (auto _ : state) {
        yy_input.Assign(text.data(), text.size());
        ceq* root = tex_import_tree();
        built = built && root != nullptr;
        yy_set_size(0, root);
        yy_free_siblings(root);
    }
    yy_clear_entries();
    if (!built) {
        state.SkipWithError("the text was not accepted");
    }
    state.counters["MiB_per_s"] = benchmark::Counter(static_cast<double>(text.size()) * state.iterations() / 1048576.0,
                                                     benchmark::Counter::kIsRate);
    state.counters["peak_MiB"] = qxbench::PeakMiB();
}
BENCHMARK(BM_TreeAndSizes)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

void BM_LookupWords(benchmark::State& state) {
    const mystring words[] = {mystring("\\alpha"), mystring("\\frac"), mystring("\\longrightarrow"),
                              mystring("\\unknownword"), mystring("\\Biggl"), mystring("\\xoiiint")};
    int64_t found = 0;
    for (auto _ : state) {
        for (const mystring& w : words) {
            found += yy_lookup_keyword(w) >= 0 ? 1 : 0;
            found += yy_lookup_symbol(w) >= 0 ? 1 : 0;
        }
    }
    benchmark::DoNotOptimize(found);
}
BENCHMARK(BM_LookupWords);

}  // namespace

BENCHMARK_MAIN();
