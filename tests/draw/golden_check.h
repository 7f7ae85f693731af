// The golden-picture check the drawing tests share: render into golden-actual/ under the build folder, then
// compare with tests/data/golden/ (or take the picture again when QX_REGENERATE_GOLDENS is set).
#pragma once

#include <filesystem>
#include <string>

struct GoldenFolders {
    bool regenerate = false;
    std::filesystem::path goldens;
    std::filesystem::path actualDir;
};

// Registers the program's own fonts and makes the folder of the actual pictures.
GoldenFolders PrepareGoldenFolders();

// Where the picture of the named case is rendered to.
std::string ActualPicturePath(const GoldenFolders& folders, const std::string& name);

// Compares the rendered picture with its golden (or copies it over the golden when regenerating). A missing
// golden is a fatal failure: call it under ASSERT_NO_FATAL_FAILURE.
void CheckGoldenPicture(const GoldenFolders& folders, const std::string& name);

// A template equation given as the content of a QXF file.
struct QxfGolden {
    const char* name;
    const char* content;
};

// Renders every case at zoom 300 and checks it against its golden picture.
template <std::size_t N>
void CheckQxfGoldens(const QxfGolden (&cases)[N]);
void CheckQxfGoldens(const QxfGolden* cases, std::size_t count);

template <std::size_t N>
void CheckQxfGoldens(const QxfGolden (&cases)[N]) {
    CheckQxfGoldens(cases, N);
}
