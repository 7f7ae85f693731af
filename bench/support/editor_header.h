// The editor's document header from the test data (QX_BENCH_DATA_DIR), for benchmarks that build QXF text around
// a content of their own.
#pragma once

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "convert/import/ml_import_entry_points.h"

namespace qxbench {

// Everything of the sample document before its content.
inline std::string EditorHeader() {
    std::ifstream in(std::string(QX_BENCH_DATA_DIR) + "/convert_export/header_compact.qxf", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string all = text.str();
    return all.substr(0, all.find("\\CONTENT"));
}

// The options the editor reads LaTeX with.
inline MlConvertOptions LatexReaderOptions() { return MlEditorImportOptions(); }

// The content of a reader's QXF text under the editor's `header`, as the editor holds it once loaded; false when
// the text has no content section.
inline bool ContentUnderHeader(const std::string& header, const std::string& qxf, std::string& document) {
    const size_t open = qxf.find('{', qxf.find("\\CONTENT"));
    const size_t close = qxf.rfind('}');
    if (open == std::string::npos || close == std::string::npos || close <= open) {
        return false;
    }
    document = header;
    document.append("\\CONTENT\r{\r").append(qxf, open + 1, close - open - 1).append("\r}\r");
    return true;
}

// The editor's header followed by a content section holding `content`.
inline std::string EditorDocument(const std::string& content) {
    return EditorHeader() + "\\CONTENT\r{\r" + content + "\r}\r";
}

// Documents that trees compared side by side take alike: QX_BENCH_QXF_IN=file reads them (kept apart by a record
// separator) instead of making them; otherwise `make` makes them and QX_BENCH_QXF_OUT=file writes them for the
// other tree.
template <typename Make>
std::vector<std::string> SideBySideDocuments(Make make) {
    static constexpr char kSeparator = '\x1e';
    std::vector<std::string> all;
    if (const char* in = std::getenv("QX_BENCH_QXF_IN")) {
        std::ifstream file(in, std::ios::binary);
        for (std::string text; std::getline(file, text, kSeparator);) {
            all.push_back(text);
        }
        return all;
    }
    all = make();
    if (const char* out = std::getenv("QX_BENCH_QXF_OUT")) {
        std::ofstream file(out, std::ios::binary);
        for (const std::string& text : all) {
            file << text << kSeparator;
        }
    }
    return all;
}

}  // namespace qxbench
