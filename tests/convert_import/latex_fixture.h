// Cases of the LaTeX reader: a segment read into the tree and dumped one line per element, and the QXF text the
// entry point gives, which the editor's reader must open.
#pragma once

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "convert_import/reader_exports.h"
#include "convert/export/ml_entry_points.h"
#include "convert/export/qxf_parser.h"
#include "convert/import/latex/ml_latex.h"
#include "convert/tree/ml_vocab_tables.h"
#include "convert_export/qxf_tree_dump.h"
#include "convert/import/ml_import_entry_points.h"
#include "convert_import/mathml_cases.h"

inline MlConvertOptions LatexTarget(uint16_t version = 842, uint16_t platform = 0) {
    MlConvertOptions options = ImportOptions();
    options.DtdPath.clear();
    options.TargetVersion = version;
    options.Platform = platform;
    return options;
}

// The tree of the first segment; a failed read starts with "FAIL <code> <location>".
inline std::string LatexTree(const std::string& text, const MlConvertOptions& options = LatexTarget()) {
    MlResetConversionContext();
    CMlLatex reader(options);
    bool back = false;
    std::string backText;
    std::string out;
    if (!reader.ReadLatex(text, back, backText)) {
        out = "FAIL " + std::to_string(CMlError::Instance().GetCode()) + " " + CMlError::Instance().GetDetail() +
              "\n";
    }
    return out + DumpTop(reader);
}

// The QXF text of the entry point, which the editor's reader must open.
inline std::string LatexQxf(const std::string& text, const MlConvertOptions& options = LatexTarget()) {
    MlResetConversionContext();
    std::string qxf;
    bool back = false;
    std::string backText;
    if (!MlConvertLatexToQxf(text, qxf, options, back, backText)) {
        ADD_FAILURE() << text << ": " << CMlError::Instance().GetDetail();
        return "FAIL";
    }
    EXPECT_TRUE(qxfuzz::EditorRead(qxf)) << text;
    NoteReaderQxf(qxf);
    return qxf;
}

struct LatexCase {
    const char* Text;
    const char* Expected;
    uint16_t Version = 842;
    uint16_t Platform = 0;
};

inline void RunLatexCases(const std::vector<LatexCase>& cases) {
    for (const LatexCase& c : cases) {
        SCOPED_TRACE(c.Text);
        const std::string tree = LatexTree(c.Text, LatexTarget(c.Version, c.Platform));
        EXPECT_EQ(tree, c.Expected);
        if (tree.rfind("FAIL", 0) != 0) {
            LatexQxf(c.Text, LatexTarget(c.Version, c.Platform));
        }
    }
}


// The details of the warnings the last read reported, each with the reader's one message.
inline std::vector<std::string> LatexWarnings() {
    std::vector<std::string> details;
    for (const CMlWarning::Record& record : CMlWarning::GetInstance().GetRecords()) {
        EXPECT_EQ(record.Message, "The Command was ignored");
        details.push_back(record.Detail);
    }
    return details;
}

// The tree the converters' parser reads from QXF text, style fields aside.
inline std::string LatexRoundTripShape(const std::string& qxf) {
    MlMathMLOptions options;
    options.CompactFormat = 1;
    CMlQxf parser(options, "", "", "");
    EXPECT_TRUE(parser.ReadQxf(qxf)) << qxf << CMlError::Instance().GetCode() << CMlError::Instance().GetDetail();
    std::string dump = parser.GetTopEquation() != nullptr ? QxfDumpTree(*parser.GetTopEquation()) : "";
    return std::regex_replace(dump, std::regex(" (set|f|si|size|font)=[^ \n]*"), "");
}

// The text without its line ends.
inline std::string WithoutLineEnds(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c != '\r' && c != '\n') {
            out += c;
        }
    }
    return out;
}

// The content block of the entry point's QXF text.
inline std::string LatexContentOf(const std::string& qxf) {
    const size_t open = qxf.find('{', qxf.find("\\CONTENT"));
    const size_t close = qxf.rfind('}');
    EXPECT_TRUE(open != std::string::npos && close != std::string::npos && close > open);
    return open != std::string::npos && close != std::string::npos && close > open
               ? qxf.substr(open + 1, close - open - 1)
               : std::string();
}

// The content block of a QXF text without the line ends around it.
inline std::string LatexContentTrimmed(const std::string& qxf) {
    const std::string content = LatexContentOf(qxf);
    const size_t first = content.find_first_not_of("\r\n");
    const size_t last = content.find_last_not_of("\r\n");
    return first == std::string::npos ? std::string() : content.substr(first, last - first + 1);
}

// The content block of the entry point's QXF text for a LaTeX text, without the line ends around it.
inline std::string LatexContentBare(const std::string& text) { return LatexContentTrimmed(LatexQxf(text)); }

// The LaTeX kinds the window copies and saves: plain, AMS, MediaWiki and the clipboard's AMS text.
struct LatexKind {
    const char* Name;
    uint16_t Flavour;
    uint32_t Packages;
};
inline constexpr LatexKind kLatexKinds[] = {
    {"LaTeX", 0, 0}, {"AMS-LaTeX", 1, 0}, {"MediaWiki", 2, 0}, {"clipboard", 4, MlLatexPackageAms}};

// The QXF text written as one LaTeX kind of the project's export (flavour and packages as the options hold them).
inline std::string LatexExportedAs(const std::string& qxf, uint16_t flavour, uint32_t packages) {
    MlLatexOptions options;
    options.CompactFormat = 1;
    options.Flavour = flavour;
    options.Packages = packages;
    std::string latex;
    EXPECT_TRUE(MlConvertQxfToLatex(qxf, latex, options, "", "", "")) << CMlError::Instance().GetDetail();
    return latex;
}

// The QXF text written as the AMS LaTeX of the project's export, bare.
inline std::string LatexExported(const std::string& qxf) { return LatexExportedAs(qxf, 4, MlPackageAms); }

// The QXF text written as the project's MathML, compact.
inline std::string MathMLExported(const std::string& qxf) {
    MlMathMLOptions options;
    options.CompactFormat = 1;
    std::string mathml;
    EXPECT_TRUE(MlConvertQxfToMathML(qxf, mathml, options, "", "", "")) << CMlError::Instance().GetDetail();
    return mathml;
}
