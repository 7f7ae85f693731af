// Speed of the MathType reader: bare MTEF 5 equations of 20,000 and 200,000 records (characters with size, colour
// and font records, piles, matrices and embellished characters) through MlConvertMathTypeToQxf, and the same
// equations written as MTEF text lines. Targets (Release tree, one core): at least 4 MB/s of MTEF at 20,000
// records, and at most 12 times that time at 200,000; the text form decodes in linear time. Counters: "MB_per_s"
// of MTEF (of text for the text form) and "peak_MiB", the process's peak resident set.
// The template equations (fractions, roots, scripts, integrals, fences and fractions nested six deep) are read
// in MTEF 5 and in MTEF 3 with the same targets.
// QX_BENCH_SMOKE=1 shrinks the equations for the smoke run under ctest.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "convert/import/mathtype/ml_mathtype.h"
#include "convert/import/ml_import_entry_points.h"
#include "convert/tree/ml_context.h"
#include "convert/tree/ml_error.h"
#include "foundation/sixbit.h"
#include "support/bench_util.h"

namespace {

using Bytes = std::vector<uint8_t>;

void Append(Bytes& out, std::initializer_list<uint8_t> bytes) { out.insert(out.end(), bytes); }

// A bare MTEF 5 equation of about `records` records in one line.
Bytes Equation(int records) {
    Bytes out = {5, 1, 0, 6, 0, 'B', 0, 0};
    Append(out, {16, 0, 0xE8, 3, 0, 0, 0, 0});           // COLOR_DEF red
    Append(out, {16, 0, 0, 0, 0xE8, 3, 0, 0});           // COLOR_DEF green
    Append(out, {17, 1, 'T', 'i', 'm', 'e', 's', 0});    // FONT_DEF
    Append(out, {1, 0});                                 // LINE
    int made = 4;
    for (int i = 0; made < records; ++i) {
        const auto letter = static_cast<uint8_t>('a' + i % 26);
        switch (i % 8) {
            case 0: Append(out, {2, 0, 0x83, letter, 0}); made += 1; break;
            case 1: Append(out, {9, 101, 0x80, 0x01, 2, 0, 0x83, letter, 0, 10}); made += 3; break;
            case 2: Append(out, {15, static_cast<uint8_t>(1 + i % 3), 2, 0, 0x81, letter, 0}); made += 2; break;
            case 3: Append(out, {8, 1, 3, 2, 0, 0x83, letter, 0, 8, 1, 0}); made += 3; break;
            case 4:  // a pile of two lines
                Append(out, {4, 0, 2, 1, 1, 0, 2, 0, 0x88, '1', 0, 0, 1, 0, 2, 0, 0x83, letter, 0, 0, 0});
                made += 7;
                break;
            case 5:  // a 2 x 2 matrix
                Append(out, {5, 0, 0, 2, 1, 2, 2, 0, 0});
                for (int c = 0; c < 4; ++c) {
                    Append(out, {1, 0, 2, 0, 0x88, static_cast<uint8_t>('1' + c), 0, 0});
                }
                Append(out, {0});
                made += 14;
                break;
            case 6: Append(out, {2, 1, 0x83, letter, 0, 6, 0, 2, 6, 0, 5, 0}); made += 4; break;
            default: Append(out, {2, 4, 0x84, 0xB1, 0x03, 0x61}); made += 1; break;
        }
    }
    Append(out, {0, 0});
    return out;
}

// Records of either MTEF version, counting what they write.
class Writer {
public:
    explicit Writer(int version) : v5_(version == 5) {}
    void Char(uint8_t c) {
        if (v5_) {
            Append(out_, {2, 0, 0x83, c, 0});
        } else {
            Append(out_, {2, 0x83, c, 0});
        }
        ++records_;
    }
    template <class Content>
    void Line(Content content) {
        if (v5_) {
            Append(out_, {1, 0});
        } else {
            Append(out_, {1});
        }
        content();
        End();
        ++records_;
    }
    template <class Content>
    void Template(uint8_t selector, uint8_t variation, Content content) {
        if (v5_) {
            Append(out_, {3, 0, selector, variation, 0});
        } else {
            Append(out_, {3, selector, variation, 0});
        }
        content();
        End();
        ++records_;
    }
    void End() {
        out_.push_back(0);
        ++records_;
    }
    void Nested(int depth, uint8_t fraction, uint8_t letter) {
        if (depth == 0) {
            Line([&] { Char(letter); });
            return;
        }
        Line([&] {
            Template(fraction, 0, [&] {
                Nested(depth - 1, fraction, letter);
                Line([&] { Char('b'); });
            });
        });
    }
    bool V5() const { return v5_; }
    int Records() const { return records_; }
    Bytes& Out() { return out_; }

private:
    bool v5_;
    int records_ = 0;
    Bytes out_;
};

// An equation of about `records` records of templates, in MTEF 5 or 3.
Bytes TemplateEquation(int version, int records) {
    Writer w(version);
    if (w.V5()) {
        Append(w.Out(), {5, 1, 0, 6, 0, 'B', 0, 0});
    } else {
        Append(w.Out(), {3, 1, 1, 3, 0});
    }
    const bool v5 = w.V5();
    w.Line([&] {
        for (int i = 0; w.Records() < records; ++i) {
            const auto letter = static_cast<uint8_t>('a' + i % 26);
            auto slot = [&](uint8_t c) { w.Line([&] { w.Char(c); }); };
            switch (i % 6) {
                case 0:  // a fraction
                    w.Template(v5 ? 11 : 14, 0, [&] { slot(letter); slot('2'); });
                    break;
                case 1:  // a root with its index
                    w.Template(v5 ? 10 : 13, 1, [&] { slot(letter); slot('3'); });
                    break;
                case 2:  // sub- and superscript
                    w.Char(letter);
                    w.Template(v5 ? 29 : 15, 2, [&] { slot('i'); slot('2'); });
                    break;
                case 3:  // an integral with both limits
                    w.Template(v5 ? 15 : 24, v5 ? 0x31 : 0, [&] { slot(letter); slot('0'); slot('1'); w.Char('i'); });
                    break;
                case 4:  // parentheses
                    w.Template(1, v5 ? 3 : 0, [&] { slot(letter); w.Char('('); w.Char(')'); });
                    break;
                default:  // fractions nested six deep
                    w.Nested(6, v5 ? 11 : 14, letter);
                    break;
            }
        }
    });
    return std::move(w.Out());
}

// The equation as MTEF text lines of 76 characters.
std::string TextForm(const Bytes& mtef) {
    std::string text = "MathType!MTEF!5!1!+-\n";
    size_t column = 0;
    for (size_t at = 0; at < mtef.size(); at += 3) {
        uint8_t bytes[3] = {};
        for (size_t k = 0; k < 3 && at + k < mtef.size(); ++k) {
            bytes[k] = mtef[at + k];
        }
        uint8_t values[4];
        SixBitUnpack(bytes, values);
        for (const uint8_t v : values) {
            text.push_back(SixBitCharacter(v));
            if (++column == 76) {
                text.push_back('\n');
                column = 0;
            }
        }
    }
    text += "!\n";
    return text;
}

MlConvertOptions Options() {
    MlConvertOptions options;
    options.Platform = 0;
    options.TargetVersion = 842;
    options.MathNumber = 1;
    return options;
}

void Run(benchmark::State& state, const void* data, size_t size) {
    const MlConvertOptions options = Options();
    qxbench::ResetPeak();
    std::string qxf;
    for (auto _ : state) {
        if (!MlConvertMathTypeToQxf(data, size, qxf, options)) {
            state.SkipWithError(CMlError::Instance().GetDetail().c_str());
            break;
        }
        benchmark::DoNotOptimize(qxf.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size));
    state.counters["MB_per_s"] = benchmark::Counter(static_cast<double>(size) / 1e6,
                                                    benchmark::Counter::kIsIterationInvariantRate);
    state.counters["input_MB"] = static_cast<double>(size) / 1e6;
    state.counters["peak_MiB"] = qxbench::PeakMiB();
    MlResetConversionContext();
}

int Records(int64_t wanted) { return qxbench::Smoke() ? static_cast<int>(wanted / 100) : static_cast<int>(wanted); }

void BM_BareMtef(benchmark::State& state) {
    const Bytes mtef = Equation(Records(state.range(0)));
    Run(state, mtef.data(), mtef.size());
}
BENCHMARK(BM_BareMtef)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

void BM_TextLines(benchmark::State& state) {
    const std::string text = TextForm(Equation(Records(state.range(0))));
    Run(state, text.data(), text.size());
}
BENCHMARK(BM_TextLines)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

void BM_Templates(benchmark::State& state) {
    const Bytes mtef = TemplateEquation(static_cast<int>(state.range(0)), Records(state.range(1)));
    Run(state, mtef.data(), mtef.size());
}
BENCHMARK(BM_Templates)
    ->Args({5, 20000})
    ->Args({5, 200000})
    ->Args({3, 20000})
    ->Args({3, 200000})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
