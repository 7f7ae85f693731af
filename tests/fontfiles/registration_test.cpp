// Start-up registration of the program's own fonts: before it none of the faces is installed; after it all 42
// families are, and a face opened by name and style resolves to its file in the program's folder.
#include <gtest/gtest.h>

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "fontfiles/fontfiles_support.h"
#include "platform/fonts/font_service.h"
#include "platform/fonts/program_fonts.h"

namespace QX_TEST_FILE {
using namespace qxfonttest;

namespace {

// Keeps fontconfig's current configuration and the fonts the application added to it, and puts both back when it
// goes: a test that makes fontconfig forget them leaves the later tests of the program what they found.
class KeepFontconfig {
public:
    KeepFontconfig() : config_(FcConfigReference(nullptr)) {
        if (config_ == nullptr) {
            return;
        }
        if (FcFontSet* set = FcConfigGetFonts(config_, FcSetApplication); set != nullptr) {
            for (int i = 0; i < set->nfont; ++i) {
                FcChar8* file = nullptr;
                if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) == FcResultMatch && file != nullptr) {
                    files_.insert(reinterpret_cast<const char*>(file));
                }
            }
        }
    }
    ~KeepFontconfig() {
        if (config_ == nullptr) {
            return;
        }
        if (FcConfigGetCurrent() != config_) {
            FcConfigSetCurrent(config_);
        }
        FcConfigAppFontClear(config_);
        for (const std::string& file : files_) {
            FcConfigAppFontAddFile(config_, reinterpret_cast<const FcChar8*>(file.c_str()));
        }
        FcConfigDestroy(config_);  // the reference taken here; the configuration stays current
    }
    KeepFontconfig(const KeepFontconfig&) = delete;
    KeepFontconfig& operator=(const KeepFontconfig&) = delete;

    // The files of the fonts the application had added.
    static std::set<std::string> ApplicationFonts() {
        std::set<std::string> files;
        if (FcFontSet* set = FcConfigGetFonts(nullptr, FcSetApplication); set != nullptr) {
            for (int i = 0; i < set->nfont; ++i) {
                FcChar8* file = nullptr;
                if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) == FcResultMatch && file != nullptr) {
                    files.insert(reinterpret_cast<const char*>(file));
                }
            }
        }
        return files;
    }
    const std::set<std::string>& Files() const { return files_; }

private:
    FcConfig* config_;
    std::set<std::string> files_;
};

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

// fontconfig forgets the fonts an application added: the toolkit clears them all whenever it removes a font of its
// own (the face copies a print adds), and a new configuration (fonts installed meanwhile) starts without them.
// The program's faces stay found all the same: every Greek face in every style, asked for after that, resolves to
// its own file (not to a text face whose Latin letters stand at the Greek letters' codes) and draws its own glyph.
TEST(ProgramFonts, FacesStayFoundWhenFontconfigForgetsTheApplicationFonts) {
    const struct {
        const char* what;
        void (*forget)();
    } forgettings[] = {
        {"application fonts cleared", [] { FcConfigAppFontClear(nullptr); }},
        {"a new configuration", [] { ASSERT_EQ(FcInitReinitialize(), FcTrue); }},
    };
    const struct {
        const char* family;
        const char* file;
    } faces[] = {{"QXGreek", "QXGreek"}, {"QXa Greek", "QXaGreek"}, {"QXCenturyOldGreek", "QXCenturyOldGreek"}};
    const char* const styles[] = {"", "-Bold", "-Italic", "-BoldItalic"};
    const std::string folder = GetProgramFontsFolder();
    FcConfig* const configBefore = FcConfigGetCurrent();
    std::set<std::string> fontsBefore;
    {
        const KeepFontconfig kept;
        fontsBefore = kept.Files();
        auto previous = ReplaceReferenceFonts(MakeSystemFontService());
        for (const auto& forgetting : forgettings) {
            SCOPED_TRACE(forgetting.what);
            ReplaceReferenceFonts(MakeSystemFontService());
            ASSERT_TRUE(RegisterProgramFonts());
            FontService& fonts = ReferenceFonts();
            // The plain face drawn before, as the window does at start.
            ASSERT_FALSE(fonts.ResolvedFile(fonts.Open("QXGreek", false, false, 40, 2)).empty());
            forgetting.forget();
            for (const auto& face : faces) {
                for (int style = 0; style < 4; ++style) {
                    const bool bold = (style & 1) != 0;
                    const bool italic = (style & 2) != 0;
                    SCOPED_TRACE(std::string(face.family) + styles[style]);
                    const FontHandle h = fonts.Open(face.family, bold, italic, 40, 2);
                    const std::string resolved = fonts.ResolvedFile(h);
                    const std::string expected = folder + face.file + styles[style] + ".ttf";
                    ASSERT_FALSE(resolved.empty());
                    EXPECT_TRUE(std::filesystem::equivalent(resolved, expected)) << resolved;
                    // Alpha's code: the face's own glyph, not the serif text face's "a".
                    FontGlyphPath alpha;
                    FontGlyphPath latin;
                    ASSERT_TRUE(fonts.GlyphOutline(h, 'a', false, alpha));
                    ASSERT_TRUE(fonts.GlyphOutline(fonts.Open("Liberation Serif", bold, italic, 40, 2), 'a', false,
                                                   latin));
                    EXPECT_NE(alpha.points.size(), latin.points.size());
                }
            }
            // And the families are still listed with their format.
            const std::vector<FontFamilyEntry> families = fonts.FamilyFormats();
            EXPECT_TRUE(std::any_of(families.begin(), families.end(),
                                    [](const FontFamilyEntry& f) { return f.name == "QXa Greek"; }));
        }
        ReplaceReferenceFonts(std::move(previous));
    }
    // Fontconfig is as the test found it: the same configuration, holding the same application fonts.
    EXPECT_EQ(FcConfigGetCurrent(), configBefore);
    EXPECT_EQ(KeepFontconfig::ApplicationFonts(), fontsBefore);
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
}  // namespace QX_TEST_FILE
