#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace QX_TEST_FILE {
namespace {

// The conversion layer exchanges only QXF text with the editor: no file of src/convert may include a header of
// the editor's node tree, handlers or editing engine.
TEST(ConvertLayering, NoEditorHeadersInTheConversionLayer) {
    const std::filesystem::path src = std::filesystem::path(QX_TEST_DATA_DIR) / ".." / ".." / "src";
    const std::filesystem::path convert = src / "convert";
    ASSERT_TRUE(std::filesystem::is_directory(convert)) << convert;
    // The folder an #include line names ("model" for #include "model/x.h"), or the empty text.
    const auto includedFolder = [](const std::string& line) -> std::string {
        size_t i = line.find_first_not_of(" \t");
        if (i == std::string::npos || line[i] != '#') return "";
        i = line.find_first_not_of(" \t", i + 1);
        if (i == std::string::npos || line.compare(i, 7, "include") != 0) return "";
        i = line.find_first_not_of(" \t", i + 7);
        if (i == std::string::npos || (line[i] != '"' && line[i] != '<')) return "";
        const size_t slash = line.find('/', i + 1);
        return slash == std::string::npos ? "" : line.substr(i + 1, slash - i - 1);
    };
    const std::string forbidden[] = {"model", "elements", "templates", "stretchy", "editing"};
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(convert)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        const std::string ext = entry.path().extension().string();
        if (ext != ".h" && ext != ".cpp" && ext != ".hpp" && ext != ".inc") {
            continue;
        }
        ++files;
        std::ifstream in(entry.path());
        std::string line;
        int number = 0;
        while (std::getline(in, line)) {
            ++number;
            const std::string folder = includedFolder(line);
            for (const std::string& f : forbidden) {
                EXPECT_NE(folder, f) << entry.path() << ":" << number << ": " << line;
            }
        }
    }
    EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace QX_TEST_FILE
