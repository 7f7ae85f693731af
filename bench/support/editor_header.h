// The editor's document header from the test data (QX_BENCH_DATA_DIR), for benchmarks that build QXF text around
// a content of their own.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace qxbench {

// Everything of the sample document before its content.
inline std::string EditorHeader() {
    std::ifstream in(std::string(QX_BENCH_DATA_DIR) + "/convert_export/header_compact.qxf", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string all = text.str();
    return all.substr(0, all.find("\\CONTENT"));
}

// The editor's header followed by a content section holding `content`.
inline std::string EditorDocument(const std::string& content) {
    return EditorHeader() + "\\CONTENT\r{\r" + content + "\r}\r";
}

}  // namespace qxbench
