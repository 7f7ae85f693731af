/*
 * Turns equation content into pictures and holds each against a stored one. CheckQxfGoldens wraps
 * the content in a minimal QXF document, renders it and passes on only the folders and the case
 * name. CheckGoldenPicture rebuilds the picture's path from that name, so the rendering must come
 * first.
 */
#include "golden_check.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/fonts/program_fonts.h"
#include "support/render_png.h"

namespace fs = std::filesystem;

GoldenFolders PrepareGoldenFolders() {
    RegisterProgramFonts(std::string(QX_BIN_DIR) + "/Quintalex Fonts/PDF Fonts/");
    GoldenFolders folders;
    // Only the variable's presence counts: QX_REGENERATE_GOLDENS=0 regenerates too.
    folders.regenerate = std::getenv("QX_REGENERATE_GOLDENS") != nullptr;
    folders.goldens = fs::path(QX_TEST_DATA_DIR) / "golden";
    folders.actualDir = fs::path(QX_BIN_DIR) / "golden-actual";
    fs::create_directories(folders.actualDir);
    return folders;
}

std::string ActualPicturePath(const GoldenFolders& folders, const std::string& name) {
    return (folders.actualDir / (name + ".png")).string();
}

void CheckGoldenPicture(const GoldenFolders& folders, const std::string& name) {
    const std::string actual = ActualPicturePath(folders, name);
    const fs::path golden = folders.goldens / (name + ".png");
    if (folders.regenerate) {
        fs::create_directories(folders.goldens);
        // Without overwrite_existing, copying onto a golden that already exists would be an error.
        fs::copy_file(actual, golden, fs::copy_options::overwrite_existing);
        return;
    }
    ASSERT_TRUE(fs::exists(golden)) << "no golden picture " << golden
                                    << ": take it with the regenerate_goldens target and check it by eye";
    const PngComparison r =
        ComparePng(actual, golden.string(), (folders.actualDir / (name + "-diff.png")).string());
    // A mismatch is non-fatal, so CheckQxfGoldens goes on to the remaining cases.
    EXPECT_TRUE(r.match) << name << ": " << r.message << "; actual picture " << actual;
}

void CheckQxfGoldens(const QxfGolden* cases, std::size_t count) {
    ASSERT_TRUE(RenderLayoutAvailable());
    const GoldenFolders folders = PrepareGoldenFolders();
    for (std::size_t i = 0; i < count; ++i) {
        const QxfGolden& k = cases[i];
        const std::string qxf =
            std::string("\\INFORMATION{\\VERSION(5, 7, 0)}\\SETTING{}\\CONTENT{") + k.content + "}";
        const std::string actual = ActualPicturePath(folders, k.name);
        std::string error;
        ASSERT_TRUE(RenderQxfToPng(qxf, 300, actual, &error)) << k.name << ": " << error;
        // ASSERT_TRUE in the callee returns only from the callee; this wrapper makes a missing
        // golden end the loop as well.
        ASSERT_NO_FATAL_FAILURE(CheckGoldenPicture(folders, k.name));
    }
}
