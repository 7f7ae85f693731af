// Start-up registration of the program's own fonts: before it none of the faces is installed; after it all 42
// families are, and a face opened by name and style resolves to its file in the program's folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "fontfiles/fontfiles_support.h"
#include "platform/fonts/font_service.h"
#include "platform/fonts/program_fonts.h"

using namespace qxfonttest;

namespace {

TEST(ProgramFonts, RegistrationMakesEveryFamilyInstalled) {
    // A fresh reference service for this process (each test runs in a process of its own).
    auto previous = ReplaceReferenceFonts(MakeSystemFontService());
    const LayoutTable table = ReadLayoutTable(QX_FONT_TABLE);
    std::set<std::string> families;
    for (const auto& f : table.Files()) {
        families.insert(f.family);
    }
    ASSERT_EQ(families.size(), 42u);

    EXPECT_FALSE(IsFontInstalled("QXArrow"));
    EXPECT_FALSE(IsFontInstalled("QXa Variable2 Bold"));

    // The test program sits in the build tree's bin folder, beside the generated fonts.
    const std::string folder = GetProgramFontsFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(std::filesystem::equivalent(folder, FontDir())) << folder;
    ASSERT_TRUE(RegisterProgramFonts());
    for (const auto& family : families) {
        EXPECT_TRUE(IsFontInstalled(family)) << family;
    }

    struct Case {
        const char* face;
        bool bold;
        bool italic;
        const char* file;
    };
    const Case cases[] = {
        {"QXArrow", true, true, "QXArrow-BoldItalic.ttf"},
        {"QXArrow", false, false, "QXArrow.ttf"},
        {"QXa Greek", false, true, "QXaGreek-Italic.ttf"},
        {"QXVariable2 Bold", false, false, "QXVariable2Bold.ttf"},
        {"QXa Fraktur", true, false, "QXaFraktur-Bold.ttf"},
    };
    for (const auto& c : cases) {
        const FontHandle h = ReferenceFonts().Open(c.face, c.bold, c.italic, 100, 2);
        const std::string resolved = ReferenceFonts().ResolvedFile(h);
        ASSERT_FALSE(resolved.empty()) << c.face;
        EXPECT_TRUE(std::filesystem::equivalent(resolved, folder + c.file)) << c.face << " -> " << resolved;
    }
    ReplaceReferenceFonts(std::move(previous));
}

TEST(ProgramFonts, MissingFolderIsReportedAndNothingIsInstalled) {
    // What the system has before (a registration earlier in this process stays for the process), then a fresh
    // service that looks again after the failed registrations.
    auto previous = ReplaceReferenceFonts(MakeSystemFontService());
    const bool installedBefore = IsFontInstalled("QXArrow");
    ReplaceReferenceFonts(MakeSystemFontService());
    EXPECT_FALSE(RegisterProgramFonts(FontDir() + "/no such folder/"));
    EXPECT_FALSE(RegisterProgramFonts(""));
    EXPECT_EQ(IsFontInstalled("QXArrow"), installedBefore);
    ReplaceReferenceFonts(std::move(previous));
}

}  // namespace
