// Speed and memory of the SVG text of an equation (Release tree). Target: the SVG text of a laid-out 20,000-node
// equation at >= 3 MB/s, and 200,000 nodes in <= 12 x that time. Each iteration times the whole writer (the two
// layouts at the export zoom and back included); "bytes_per_second" is the text size over that time, "peak_mb" the
// writer's peak heap beyond what was live before.
// BM_SvgOutlineOverText writes the same equation with glyph outlines (the default) and as text (outlines off) side by
// side, either the writer alone (second argument 0) or the whole document a save writes (1: the QXF text, its
// compression and the UTF-8 conversion included). Target: the outline form at most 1.25 x the text form.
// BM_SvgOutlineOverTextManyGlyphs does the same on a series of documents whose glyphs together number thousands, as a
// corpus of formulas draws: every byte of fourteen of the program's faces in each of the four styles, one document a
// face and style, each written once per round: the kept outline paths must hold them all.
// QX_BENCH_SMOKE=1 shrinks the equations for the smoke run.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "../../tests/elements/layout_fixture.h"
#include "export/svg/svg_file.h"
#include "export/svg/svg_writer.h"
#include "foundation/font/myfont.h"
#include "support/bench_util.h"
#include "support/counting_heap.h"
#include "support/node_count.h"
#include "support/svg_side_by_side.h"

namespace {

void BM_SvgText(benchmark::State& state) {
    qxtest::Generator gen(4242, qxtest::Generator::kIntegralOperatorArrowTemplates |
                                    qxtest::Generator::kFenceRootDivisionBarMatrixTemplates);
    gen.UseTemplates(2, 8);
    ceqn eq;
    const auto nodes = static_cast<uint32_t>(state.range(0));
    eq.SetRoot(gen.Equation(qxbench::Smoke() ? nodes / 10 : nodes));
    eq.ForceLayoutBox(eq.root);
    const std::string data = "QXF.0123456789.qxf";
    {
        std::string warm;
        svg_write_equation(&eq, data, warm);  // the glyph caches
    }
    size_t textBytes = 0;
    size_t peak = 0;
    for (auto _ : state) {
        const size_t before = heap::Live();
        heap::ResetPeak();
        std::string text;
        if (!svg_write_equation(&eq, data, text) || text.empty()) {
            state.SkipWithError("the SVG text was not written");
            break;
        }
        peak = heap::Peak() - before;
        textBytes = text.size();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(textBytes));
    state.counters["nodes"] = qxbench::CountNodes(eq.root);
    state.counters["text_bytes"] = static_cast<double>(textBytes);
    state.counters["peak_mb"] = static_cast<double>(peak) / 1048576.0;
}
BENCHMARK(BM_SvgText)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

void BM_SvgOutlineOverText(benchmark::State& state) {
    qxbench::UseProgramFonts();
    qxtest::Generator gen(4242, qxtest::Generator::kIntegralOperatorArrowTemplates |
                                    qxtest::Generator::kFenceRootDivisionBarMatrixTemplates);
    gen.UseTemplates(2, 8);
    ceqn eq;
    const auto nodes = static_cast<uint32_t>(state.range(0));
    eq.SetRoot(gen.Equation(qxbench::Smoke() ? nodes / 10 : nodes));
    eq.ForceLayoutBox(eq.root);
    const bool whole = state.range(1) != 0;
    const std::string data = "QXF.0123456789.qxf";
    std::string text;
    std::string error;
    const auto write = [&] {
        text.clear();
        const bool ok = whole ? svg_equation_document(&eq, text, error) : svg_write_equation(&eq, data, text);
        return ok && !text.empty();
    };
    for (const bool outlines : {false, true}) {  // the glyph caches of both forms
        const qxbench::SvgOutlines option(outlines);
        write();
    }
    qxbench::SvgOutlineOverText(state, write);
    state.counters["nodes"] = qxbench::CountNodes(eq.root);
}
BENCHMARK(BM_SvgOutlineOverText)
    ->ArgNames({"nodes", "whole"})
    ->ArgsProduct({{20000, 200000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

void BM_SvgOutlineOverTextManyGlyphs(benchmark::State& state) {
    qxbench::UseProgramFonts();
    const char* const faces[] = {"QXTimes",    "QXCenturyNew", "QXCenturyOld", "QXCenturyOldGreek", "QXGreek",
                                 "QXTextBook", "QXEtc",        "QXExtra",      "QXRelation",        "QXBinary",
                                 "QXArrow",    "QXNegate",     "QXaCentury",   "QXaFraktur"};
    const uint32_t styles[] = {0, kFontStyleBold, kFontStyleItalic, kFontStyleBold | kFontStyleItalic};
    std::vector<std::unique_ptr<ceqn>> equations;
    size_t glyphs = 0;
    for (const char* face : faces) {
        for (const uint32_t style : styles) {
            ceq* row = qxtest::Box();
            for (uint32_t code = 0x21; code <= 0xFF; code = code == 0x7E ? 0xA1 : code + 1) {
                ceq* c = qxtest::Char(code);
                c->flags |= ceq::kFlagOwnFace | ceq::kFlagOwnStyleBits;
                c->own.face = face;
                c->own.styleBits = style;
                qxtest::With(row, {c});
                ++glyphs;
            }
            equations.push_back(std::make_unique<ceqn>());
            equations.back()->SetRoot(row);
            equations.back()->ForceLayoutBox(row);
            if (qxbench::Smoke()) {
                break;
            }
        }
    }
    std::string text;
    std::string error;
    const auto write = [&] {
        bool ok = true;
        for (const std::unique_ptr<ceqn>& equation : equations) {
            ok = svg_equation_document(equation.get(), text, error) && !text.empty() && ok;
            benchmark::DoNotOptimize(text.data());
        }
        return ok;
    };
    for (const bool outlines : {false, true}) {  // the glyph caches of both forms
        const qxbench::SvgOutlines option(outlines);
        write();
    }
    qxbench::SvgOutlineOverText(state, write);
    state.counters["documents"] = static_cast<double>(equations.size());
    state.counters["glyphs"] = static_cast<double>(glyphs);
}
BENCHMARK(BM_SvgOutlineOverTextManyGlyphs)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
