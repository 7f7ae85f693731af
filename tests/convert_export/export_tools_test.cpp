// The MathML output read by independent tools: xmllint checks that every text is well-formed XML with the math
// element in the MathML namespace and that named entities resolve through the XHTML plus MathML DTD; pandoc reads
// each equation as math. The tools are started as processes with argument lists, never through a shell. Also:
// every output is the same whatever the numeric locale.
#include "convert/export/ml_frontend_mathml.h"
#include "convert_export/export_test_support.h"
#include "convert_export/latex_join_cases.h"
#include "support/run_tool.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace QX_TEST_FILE {
namespace {

namespace fs = std::filesystem;

using testtools::ToolResult;

class ExportToolTest : public ExportTest {
protected:
    std::string WriteFile(const std::string& name, const std::string& text) { return scratch_.Write(name, text); }
    ToolResult Run(const std::vector<std::string>& args) { return scratch_.Run(args); }

    testtools::ScratchFolder scratch_{"qx_export_tools_"};
};

// The internal subset that gives a bare math text the entity sets of XHTML plus MathML, with the two names
// that the MathML 2.0 sets lack.
const char* const kEntitySubset =
    "<!DOCTYPE math [\n"
    "<!ENTITY % xhtml-math PUBLIC \"-//W3C//DTD XHTML 1.1 plus MathML 2.0//EN\" "
    "\"http://www.w3.org/Math/DTD/mathml2/xhtml-math11-f.dtd\">\n"
    "%xhtml-math;\n"
    "<!ENTITY neq \"&#x2260;\">\n"
    "<!ENTITY VERT \"&#x2016;\">\n"
    "]>\n";

std::vector<const ExportRow*> TableRows() {
    std::vector<const ExportRow*> rows;
    for (const ExportRow& row : ExportTable()) {
        rows.push_back(&row);
    }
    return rows;
}

TEST_F(ExportToolTest, XmllintAcceptsEveryOutput) {
    for (const ExportRow* row : TableRows()) {
        for (uint16_t entity : {0, 1, 2}) {
            for (uint16_t format : {2, 1}) {
                for (uint16_t page : {0, 1}) {
                    SCOPED_TRACE("row " + std::to_string(row->Number) + " entity " + std::to_string(entity) +
                                 " format " + std::to_string(format) + " page " + std::to_string(page));
                    MlMathMLOptions options = ExportMathMLOptions();
                    options.Entity = entity;
                    options.Format = format;
                    options.HTMLHeader = page;
                    options.IndentOutput = page;
                    std::string mathml;
                    ASSERT_TRUE(MlConvertQxfToMathML(QxfWithContent(row->Body), mathml, options, "Gen -- x", "a&b",
                                                     "\\sqrt{x}"));
                    if (entity == 0) {
                        const std::string file = WriteFile("out.xml", mathml);
                        const ToolResult check = Run({"xmllint", "--noout", "--nonet", file});
                        EXPECT_EQ(check.Exit, 0);
                        EXPECT_EQ(check.Output, "");
                        const ToolResult ns = Run({"xmllint", "--nonet", "--xpath",
                                                   "namespace-uri(//*[local-name()='math'])", file});
                        EXPECT_EQ(ns.Output, "http://www.w3.org/1998/Math/MathML\n");
                    } else {
                        const std::string file = WriteFile("out.xml", page ? mathml : kEntitySubset + mathml);
                        const ToolResult check = Run({"xmllint", "--noout", "--nonet", "--loaddtd", file});
                        EXPECT_EQ(check.Exit, 0);
                        EXPECT_EQ(check.Output, "");
                    }
                }
            }
        }
    }
}

TEST_F(ExportToolTest, XmllintReportsAnUndeclaredEntity) {
    // The check above is only worth something if a wrong name shows.
    const std::string file = WriteFile(
        "bad.xml", std::string(kEntitySubset) + "<math xmlns=\"http://www.w3.org/1998/Math/MathML\"><mo>&nosuchname;"
                                                "</mo></math>");
    const ToolResult check = Run({"xmllint", "--noout", "--nonet", "--loaddtd", file});
    EXPECT_NE(check.Output.find("nosuchname"), std::string::npos) << check.Output;
}

TEST_F(ExportToolTest, PandocReadsEveryEquationAsMath) {
    const std::pair<int, std::string> latexOf[] = {
        {3, "\"\\\\sqrt{x}\""}, {4, "\"\\\\sqrt[3]{x}\""}, {5, "\"\\\\sum\\\\limits_{i = 1}^{n}x\""}};
    for (const ExportRow* row : TableRows()) {
        SCOPED_TRACE("row " + std::to_string(row->Number));
        std::string mathml;
        ASSERT_TRUE(MlConvertQxfToMathML(QxfWithContent(row->Body), mathml, ExportMathMLOptions(), "", "", ""));
        const std::string file = WriteFile("out.html", "<p>" + mathml + "</p>");
        const ToolResult read = Run({"pandoc", "-f", "html", "-t", "native", file});
        EXPECT_EQ(read.Exit, 0) << read.Output;
        // Every formula is displayed, as the window sets it.
        EXPECT_NE(read.Output.find("Math DisplayMath"), std::string::npos) << read.Output;
        EXPECT_EQ(read.Output.find("Span"), std::string::npos) << read.Output;
        for (const auto& [number, latex] : latexOf) {
            if (number == row->Number) {
                EXPECT_NE(read.Output.find("Math DisplayMath " + latex), std::string::npos) << read.Output;
            }
        }
    }
}

// The token pandoc's MathML gives a function name: its letters ("Im" upright too, as the operator name it is
// written as), but "mod" for both modulus forms.
std::string PandocFunctionToken(const std::string& name) {
    if (name == "bmod" || name == "pmod") {
        return "mod";
    }
    return name;
}

// The paragraphs "Q<n> $formula$" read by pandoc as LaTeX into HTML with MathML; the paragraphs of the result
// by number, and the whole output (with pandoc's warnings) under the key -1.
std::map<int, std::string> PandocParagraphs(const std::vector<std::string>& formulas, const ToolResult& read) {
    std::map<int, std::string> paragraphs;
    paragraphs[-1] = read.Output;
    for (size_t i = 0; i < formulas.size(); ++i) {
        const std::string marker = "<p>Q" + std::to_string(i) + " ";
        const size_t at = read.Output.find(marker);
        if (at != std::string::npos) {
            paragraphs[static_cast<int>(i)] = read.Output.substr(at, read.Output.find("</p>", at) - at);
        }
    }
    return paragraphs;
}

TEST_F(ExportToolTest, PandocReadsEveryControlWordApartFromTheLetterAfterIt) {
    const auto readAll = [this](const std::vector<std::string>& formulas) {
        std::string text;
        for (size_t i = 0; i < formulas.size(); ++i) {
            text += "Q" + std::to_string(i) + " $" + formulas[i] + "$\n\n";
        }
        const std::string file = WriteFile("formulas.tex", text);
        const ToolResult read = Run({"pandoc", "-f", "latex", "-t", "html", "--mathml", "--wrap=none", file});
        EXPECT_EQ(read.Exit, 0) << read.Output;
        return PandocParagraphs(formulas, read);
    };
    const std::string failed = "Could not convert TeX math";
    for (uint16_t flavour : {0, 1, 2}) {
        SCOPED_TRACE("flavour " + std::to_string(flavour));
        const std::vector<LatexJoinCase> cases = LatexJoinCases(flavour);

        // A command pandoc does not read even on its own says nothing about what follows it.
        std::vector<std::string> commands;
        for (const LatexJoinCase& c : cases) {
            if (std::find(commands.begin(), commands.end(), c.Command) == commands.end()) {
                commands.push_back(c.Command);
            }
        }
        // Each with an empty group after it, for the commands that take an argument ("\pmod").
        std::vector<std::string> alone;
        for (const std::string& command : commands) {
            alone.push_back(command + "{}");
        }
        const std::string aloneOutput = readAll(alone).at(-1);
        std::set<std::string> unknown;
        for (const std::string& command : commands) {
            if (aloneOutput.find(failed + " " + command + "{},") != std::string::npos) {
                unknown.insert(command);
            }
        }
        for (const char* name : MlFunctionNameList) {
            EXPECT_EQ(unknown.count(LatexFunctionCommand(name, flavour)), 0u) << name;
        }

        std::vector<const LatexJoinCase*> read;
        std::vector<std::string> formulas;
        for (const LatexJoinCase& c : cases) {
            if (unknown.count(c.Command) == 0) {
                read.push_back(&c);
                formulas.push_back(LatexJoinConvert(QxfWithContent(c.Body), flavour));
            }
        }
        const std::map<int, std::string> html = readAll(formulas);
        EXPECT_EQ(html.at(-1).find(failed), std::string::npos) << html.at(-1).substr(0, 4000);

        // A function name followed by a letter is its own token, and the letter follows it.
        for (size_t i = 0; i < read.size(); ++i) {
            const LatexJoinCase& c = *read[i];
            if (c.Function.empty() || c.Follower != "y") {
                continue;
            }
            const auto paragraph = html.find(static_cast<int>(i));
            ASSERT_NE(paragraph, html.end()) << formulas[i];
            const size_t token = paragraph->second.find(">" + PandocFunctionToken(c.Function) + "</m");
            ASSERT_NE(token, std::string::npos) << formulas[i] << "\n" << paragraph->second;
            EXPECT_NE(paragraph->second.find("<mi>y</mi>", token), std::string::npos)
                << formulas[i] << "\n" << paragraph->second;
        }
    }
}

// Every output of the table and of the number-bearing variants, joined.
std::string AllOutputs() {
    std::string all;
    for (const ExportRow* row : TableRows()) {
        for (const std::string& qxf :
             {QxfWithContent(row->Body),
              QxfReplace(QxfReplace(QxfWithContent(row->Body), "\\sz(0,2,12)", "\\sz(0,2,10.5)"),
                         "\\COLOR(0,Normal Text,0.000000,0.000000,0.000000,1.0)",
                         "\\COLOR(0,Normal Text,0.500000,0.250000,0.000000,1.0)")}) {
            const ExportOutputs out = ExportConvertAll(qxf);
            all += out.MathML + out.Latex + out.AsciiMath + out.WolframAlpha + out.Speech;
            MlMathMLOptions options = ExportMathMLOptions();
            options.MinimizeAttr = 0;
            options.HTMLHeader = 1;
            options.IndentOutput = 1;
            std::string mathml;
            EXPECT_TRUE(MlConvertQxfToMathML(qxf, mathml, options, "Gen", "", ""));
            all += mathml;
            MlLatexOptions latex = ExportLatexOptions(0);
            latex.DocumentClass = 1;
            std::string document;
            EXPECT_TRUE(MlConvertQxfToLatex(qxf, document, latex, "Gen", "", ""));
            all += document;
        }
    }
    return all;
}

TEST_F(ExportToolTest, OutputsIgnoreTheNumericLocale) {
    const std::string before = AllOutputs();
    ASSERT_NE(before.find("10.5pt"), std::string::npos) << before;
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr)
        << "locale de_DE.UTF-8 is missing (scripts/test makes it)";
    const std::string after = AllOutputs();
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(after, before);
}

}  // namespace
}  // namespace QX_TEST_FILE
