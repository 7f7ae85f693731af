// The program's side of the comparison with other LaTeX converters (bench/peers/run_peers.sh): every formula of a
// file, one a line, converted as a user converts it, by size class of the LaTeX text. LaTeX to MathML: the LaTeX
// reader's QXF text under the editor's header and the MathML writer. LaTeX to SVG: the reader's QXF text read
// into an equation, laid out and written as an SVG document (the equation's data embedded, as a saved file holds
// it). The file is QX_PEERS_FORMULAS, else formulas.txt beside this source. Argument: the size class (0: up to 50
// bytes, 1: 51 to 200, 2: 201 to 1,000, 3: more). Counters: "formulas" of the class and "us_per_formula", the
// mean time of one formula. A class without formulas is skipped.
// BM_PeersQxfToLatex: the LaTeX export alone (AMS-LaTeX and plain LaTeX, second argument 1 and 0) of the formulas
// of a size class, read into the editor's QXF documents beforehand.
// BM_PeersQxfToLatexArrays: the same export of arrays and matrices of every kind from 2 x 2 to 8 x 8 (some 1,000
// cells that begin with letters, digits, commands, relations and scripts), aligned relations and cases: the cost
// of writing a matrix's cells (argument: AMS-LaTeX 1, plain LaTeX 0).
// BM_PeersSvgOutlineOverText: the SVG document with glyph outlines (the default) against its text form (outlines
// off), side by side on the formulas of a size class (first argument; 4 for every formula of the file), either
// written from the equations laid out beforehand (second argument 0) or converted from their LaTeX text (1). Target:
// the outline form at most 1.25 x the text form in every class and over the whole file.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "convert/export/ml_entry_points.h"
#include "convert/import/ml_import_entry_points.h"
#include "convert/tree/ml_context.h"
#include "convert/tree/ml_error.h"
#include "export/svg/svg_file.h"
#include "foundation/myinputstream.h"
#include "model/ceqn.h"
#include "model/qxf_reader.h"
#include "support/editor_header.h"
#include "support/svg_side_by_side.h"

namespace {

constexpr size_t kClassLimits[] = {50, 200, 1000};
// The argument that stands for every formula of the file, whatever its size.
constexpr size_t kEveryClass = std::size(kClassLimits) + 1;

size_t SizeClass(size_t bytes) {
    size_t c = 0;
    while (c < std::size(kClassLimits) && bytes > kClassLimits[c]) {
        ++c;
    }
    return c;
}

std::string FormulaFile() {
    const char* chosen = std::getenv("QX_PEERS_FORMULAS");
    return chosen != nullptr && *chosen != '\0' ? std::string(chosen) : std::string(QX_PEERS_DIR) + "/formulas.txt";
}

// The formulas of one size class, without their line ends.
std::vector<std::string> Formulas(size_t sizeClass) {
    std::ifstream in(FormulaFile(), std::ios::binary);
    std::vector<std::string> out;
    std::string line;
    while (std::getline(in, line)) {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) {
            line.pop_back();
        }
        if (!line.empty() && (sizeClass == kEveryClass || SizeClass(line.size()) == sizeClass)) {
            out.push_back(line);
        }
    }
    return out;
}

bool ToQxf(const std::string& formula, std::string& qxf) {
    bool back = false;
    std::string backText;
    return MlConvertLatexToQxf("$" + formula + "$", qxf, qxbench::LatexReaderOptions(), back, backText);
}

// The reader's QXF text as the editor holds it once loaded: its content under the editor's header.
bool ToMathML(const std::string& formula, std::string& qxf, std::string& mathml) {
    static const std::string header = qxbench::EditorHeader();
    std::string document;
    if (!ToQxf(formula, qxf) || !qxbench::ContentUnderHeader(header, qxf, document)) {
        return false;
    }
    MlMathMLOptions options;
    options.CompactFormat = 1;
    return MlConvertQxfToMathML(document, mathml, options, "", "", "");
}

// The reader's QXF text of the formula read into `equation` and laid out.
bool ToEquation(const std::string& formula, std::string& qxf, ceqn& equation) {
    if (!ToQxf(formula, qxf)) {
        return false;
    }
    {
        ceqn_import_mgr settings;
        mybufferinputstream stream(qxf.data(), static_cast<uint32_t>(qxf.size()));
        if (!settings.ImportSettings(&stream, &equation)) {
            return false;
        }
    }
    ceqn_import_mgr reader;
    mybufferinputstream stream(qxf.data(), static_cast<uint32_t>(qxf.size()));
    ceq* root = reader.Import(&stream, 0, &equation);
    if (root == nullptr) {
        return false;
    }
    equation.SetRoot(root);
    equation.ForceLayoutBox(root);
    return true;
}

bool ToSvg(const std::string& formula, std::string& qxf, std::string& svg) {
    ceqn equation;
    if (!ToEquation(formula, qxf, equation)) {
        return false;
    }
    std::string error;
    return svg_equation_document(&equation, svg, error);
}

template <class Convert>
void Run(benchmark::State& state, Convert&& convert) {
    const std::vector<std::string> formulas = Formulas(static_cast<size_t>(state.range(0)));
    if (formulas.empty()) {
        state.SkipWithError("no formulas of this size class");
        return;
    }
    std::string qxf;
    std::string out;
    for (const std::string& f : formulas) {  // the caches warm, and every formula must convert
        if (!convert(f, qxf, out)) {
            state.SkipWithError(("not converted: " + f + ": " + CMlError::Instance().GetDetail()).c_str());
            return;
        }
    }
    for (auto _ : state) {
        for (const std::string& f : formulas) {
            convert(f, qxf, out);
            benchmark::DoNotOptimize(out.data());
        }
    }
    const double n = static_cast<double>(formulas.size());
    state.counters["formulas"] = n;
    state.counters["us_per_formula"] =
        benchmark::Counter(n / 1e6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_PeersLatexToMathML(benchmark::State& state) { Run(state, &ToMathML); }
BENCHMARK(BM_PeersLatexToMathML)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_PeersLatexToSvg(benchmark::State& state) { Run(state, &ToSvg); }
BENCHMARK(BM_PeersLatexToSvg)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// The LaTeX export of the formulas in the kind `flavour`, read into the editor's QXF documents beforehand.
void ExportLatex(benchmark::State& state, const std::vector<std::string>& formulas, uint16_t flavour) {
    if (formulas.empty()) {
        state.SkipWithError("no formulas of this size class");
        return;
    }
    static const std::string header = qxbench::EditorHeader();
    MlLatexOptions options;
    options.CompactFormat = 1;
    options.Flavour = flavour;
    std::vector<std::string> documents;
    std::string qxf;
    std::string latex;
    for (const std::string& f : formulas) {  // every formula must convert, and the caches warm
        documents.emplace_back();
        if (!ToQxf(f, qxf) || !qxbench::ContentUnderHeader(header, qxf, documents.back()) ||
            !MlConvertQxfToLatex(documents.back(), latex, options, "", "", "")) {
            state.SkipWithError(("not converted: " + f + ": " + CMlError::Instance().GetDetail()).c_str());
            return;
        }
    }
    for (auto _ : state) {
        for (const std::string& document : documents) {
            MlConvertQxfToLatex(document, latex, options, "", "", "");
            benchmark::DoNotOptimize(latex.data());
        }
    }
    const double n = static_cast<double>(formulas.size());
    state.counters["formulas"] = n;
    state.counters["us_per_formula"] =
        benchmark::Counter(n / 1e6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_PeersQxfToLatex(benchmark::State& state) {
    ExportLatex(state, Formulas(static_cast<size_t>(state.range(0))), static_cast<uint16_t>(state.range(1)));
}
BENCHMARK(BM_PeersQxfToLatex)
    ->ArgNames({"class", "ams"})
    ->ArgsProduct({{0, 1, 2, 3}, {1, 0}})
    ->Unit(benchmark::kMillisecond);

// Matrices of each kind and size, their cells chosen in turn from kinds that begin differently (I and J stand for
// the cell's row and column), then aligned relations and cases.
std::vector<std::string> ArrayFormulas() {
    static constexpr std::string_view kCells[] = {
        "a_{IJ}", "x^{I}+J", "\\frac{I}{J}", "=I+y_{J}", "\\leq Iz_{J}", "\\alpha_{I}\\beta_{J}", "I.J", "\\sqrt{I}J",
        "\\sin x_{I}^{J}", "-I/J", "\\Longleftrightarrow b_{I}", "{}^{I}C_{J}",
    };
    const auto cell = [](size_t kind, size_t i, size_t j) {
        std::string text;
        for (const char c : kCells[kind % std::size(kCells)]) {
            text += c == 'I' ? static_cast<char>('0' + i) : c == 'J' ? static_cast<char>('0' + j) : c;
        }
        return text;
    };
    std::vector<std::string> formulas;
    for (size_t n = 2; n <= 8; ++n) {
        for (const std::string_view environment : {"pmatrix", "bmatrix", "vmatrix", "matrix", "array"}) {
            std::string body;
            for (size_t i = 0; i < n; ++i) {
                for (size_t j = 0; j < n; ++j) {
                    body += j > 0 ? "&" : i > 0 ? "\\\\" : "";
                    body += cell(3 * i + 7 * j + n, i, j);
                }
            }
            const std::string name(environment);
            const std::string columns = name == "array" ? "{" + std::string(n, 'c') + "}" : "";
            formulas.push_back("\\begin{" + name + "}" + columns + body + "\\end{" + name + "}");
        }
        std::string aligned;
        std::string cases;
        for (size_t i = 0; i < n; ++i) {
            aligned += (i > 0 ? "\\\\" : "") + cell(i, i, n) + "&" + (i % 2 == 0 ? "=" : "\\leq ") + cell(i + 1, n, i);
            cases += (i > 0 ? "\\\\" : "") + cell(i + 2, i, i) + "&x>" + std::to_string(i);
        }
        formulas.push_back("\\begin{aligned}" + aligned + "\\end{aligned}");
        formulas.push_back("f(x)=\\begin{cases}" + cases + "\\end{cases}");
    }
    return formulas;
}

void BM_PeersQxfToLatexArrays(benchmark::State& state) {
    static const std::vector<std::string> formulas = ArrayFormulas();
    ExportLatex(state, formulas, static_cast<uint16_t>(state.range(0)));
}
BENCHMARK(BM_PeersQxfToLatexArrays)->ArgNames({"ams"})->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_PeersSvgOutlineOverText(benchmark::State& state) {
    qxbench::UseProgramFonts();
    const std::vector<std::string> formulas = Formulas(static_cast<size_t>(state.range(0)));
    if (formulas.empty()) {
        state.SkipWithError("no formulas of this size class");
        return;
    }
    const bool convert = state.range(1) != 0;
    std::vector<std::unique_ptr<ceqn>> equations;
    std::string qxf;
    for (const std::string& f : formulas) {
        equations.push_back(std::make_unique<ceqn>());
        if (!ToEquation(f, qxf, *equations.back())) {
            state.SkipWithError(("not converted: " + f + ": " + CMlError::Instance().GetDetail()).c_str());
            return;
        }
    }
    std::string svg;
    std::string error;
    const auto write = [&] {
        bool ok = true;
        if (convert) {
            for (const std::string& f : formulas) {
                ok = ToSvg(f, qxf, svg) && ok;
                benchmark::DoNotOptimize(svg.data());
            }
        } else {
            for (const std::unique_ptr<ceqn>& equation : equations) {
                ok = svg_equation_document(equation.get(), svg, error) && ok;
                benchmark::DoNotOptimize(svg.data());
            }
        }
        return ok;
    };
    for (const bool outlines : {false, true}) {  // the caches of both forms warm
        const qxbench::SvgOutlines option(outlines);
        write();
    }
    qxbench::SvgOutlineOverText(state, write);
    state.counters["formulas"] = static_cast<double>(formulas.size());
}
BENCHMARK(BM_PeersSvgOutlineOverText)
    ->ArgNames({"class", "convert"})
    ->ArgsProduct({{0, 1, 2, 3, static_cast<int64_t>(kEveryClass)}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
