// The installed-font list behind the document's and the engine's font checks, and folder registration.
#include <gtest/gtest.h>

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/fonts/fake_font_service.h"
#include "platform/fonts/font_service.h"

namespace QX_TEST_FILE {
namespace {

namespace fs = std::filesystem;

// The questions go through the free functions, which are answered by the system service held in
// scope for the length of the test. The rows expecting true therefore need the Liberation and
// DejaVu fonts on the machine that runs it.
TEST(InstalledFonts, SystemFamiliesAreFoundByExactName) {
    ScopedReferenceFonts scope(MakeSystemFontService());
    ASSERT_TRUE(CollectInstalledFonts());
    const struct {
        const char* face;
        bool installed;
    } cases[] = {
        {"Liberation Serif", true},
        {"Liberation Mono", true},
        {"DejaVu Sans", true},
        {"Times New Roman", true},  // answered by Liberation Serif
        {"Arial", true},
        {"Courier New", true},
        {"liberation serif", false},  // case counts
        {"Liberation Serif ", false},
        {"NoSuchFace", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsFontInstalled(c.face), c.installed) << c.face;
    }
    // none_of also holds for an empty list, so it is the rows expecting true above that show the
    // list has content.
    const auto& installed = ReferenceFonts().InstalledFontList();
    EXPECT_TRUE(std::none_of(installed.begin(), installed.end(), [](const std::string& n) { return n.empty() || n[0] == '@'; }));
}

TEST(InstalledFonts, ASecondQueryIsAnsweredFromTheFoundList) {
    auto owned = std::make_unique<FakeFontService>();
    FakeFontService& fake = *owned;
    fake.AddFace(FakeFace::Standard("Liberation Serif"));
    fake.AddFace(FakeFace::Standard("@Vertical Face"));
    fake.AddFace(FakeFace::Standard("QXa Pascal"));
    fake.AddFace(FakeFace::Standard("QXa Pascal", true));  // the family twice
    // The scope takes ownership here. The reference taken beforehand still names the same object,
    // so the test can go on adding faces and reading its lists while the free functions query it.
    ScopedReferenceFonts scope(std::move(owned));

    // Without an explicit collection the first query collects.
    EXPECT_TRUE(IsFontInstalled("QXa Pascal"));
    // Only names that were asked for and found enter this list, so one successful query leaves one
    // entry although more faces are installed.
    EXPECT_EQ(fake.FoundFontList(), std::vector<std::string>({"QXa Pascal"}));
    // Four added faces give three names: the '@' face is left out, the two QXa Pascal faces become
    // one, and Times New Roman joins because Liberation Serif is present to answer for it. The
    // comparison also fixes the order.
    EXPECT_EQ(fake.InstalledFontList(),
              std::vector<std::string>({"Liberation Serif", "QXa Pascal", "Times New Roman"}));

    // A face added after the collection is not seen until the list is collected again, but found names stay found.
    fake.AddFace(FakeFace::Standard("Late Face"));
    EXPECT_FALSE(IsFontInstalled("Late Face"));
    EXPECT_TRUE(IsFontInstalled("QXa Pascal"));
    // Neither the miss nor the repeated hit adds an entry.
    EXPECT_EQ(fake.FoundFontList().size(), 1u);
    EXPECT_FALSE(IsFontInstalled("@Vertical Face"));
    EXPECT_FALSE(IsFontInstalled("Arial"));  // Liberation Sans is not there
    EXPECT_TRUE(IsFontInstalled("Times New Roman"));
    // Names stand in the order they were first found, and the three misses have left nothing
    // behind.
    EXPECT_EQ(fake.FoundFontList(), std::vector<std::string>({"QXa Pascal", "Times New Roman"}));

    ASSERT_TRUE(CollectInstalledFonts());
    EXPECT_TRUE(IsFontInstalled("Late Face"));
}

TEST(InstalledFonts, ARegisteredFolderIsListedByFontconfig) {
    ScopedReferenceFonts scope(MakeSystemFontService());
    // Opening a face and asking for its resolved file gives a real font file to copy, without a
    // fixed system path in the test.
    const std::string source = ReferenceFonts().ResolvedFile(ReferenceFonts().Open("Liberation Serif", false, false, 12, 2));
    ASSERT_FALSE(source.empty());
    // The process id keeps test processes running at the same time out of each other's folder.
    const fs::path folder = fs::temp_directory_path() / ("qx-fontdir-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path copy = folder / "QxCopy-Regular.ttf";
    fs::copy_file(source, copy, fs::copy_options::overwrite_existing);

    EXPECT_FALSE(RegisterFontFolder(""));
    ASSERT_TRUE(RegisterFontFolder(folder.string()));

    // An empty pattern matches every font, and the object set asks for the file path alone. The
    // null configuration means fontconfig's current one, so the copy shows up only if registration
    // reached that configuration.
    FcPattern* pat = FcPatternCreate();
    FcObjectSet* os = FcObjectSetBuild(FC_FILE, nullptr);
    FcFontSet* set = FcFontList(nullptr, pat, os);
    bool listed = false;
    for (int i = 0; set != nullptr && i < set->nfont; ++i) {
        FcChar8* file = nullptr;
        // The returned string belongs to the pattern inside the set, so it is compared before the
        // set is destroyed and is not freed here.
        if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) == FcResultMatch &&
            fs::path(reinterpret_cast<const char*>(file)) == copy) {
            listed = true;
        }
    }
    if (set != nullptr) FcFontSetDestroy(set);
    FcObjectSetDestroy(os);
    FcPatternDestroy(pat);
    EXPECT_TRUE(listed) << copy;

    // With an error code the removal doesn't throw, so a failed cleanup can't fail the test.
    std::error_code ec;
    fs::remove_all(folder, ec);
}

}  // namespace

namespace {

// The two mixed families arrive in opposite orders, Fixed as bitmap then Type 1 and Nimbus Roman
// as Type 1 then bitmap. Both must end as Type 1, so neither "first wins" nor "last wins" would
// pass.
TEST(FamilyFormats, EachFamilyOnceWithItsBestFormat) {
    auto owned = std::make_unique<FakeFontService>();
    FakeFontService& fake = *owned;
    fake.AddFamily("Fixed", FontFamilyFormat::kBitmap);
    fake.AddFamily("Nimbus Roman", FontFamilyFormat::kType1);
    fake.AddFace(FakeFace::Standard("Arial"));
    fake.AddFace(FakeFace::Standard("Arial", true));       // a second face of the family
    fake.AddFamily("Fixed", FontFamilyFormat::kType1);      // an outline file of the bitmap family
    fake.AddFamily("Nimbus Roman", FontFamilyFormat::kBitmap);
    const std::vector<FontFamilyEntry> families = fake.FamilyFormats();
    ASSERT_EQ(families.size(), 3u);
    // Arial was added after the other two families yet comes first: the result is ordered by name.
    EXPECT_EQ(families[0].name, "Arial");
    EXPECT_EQ(families[0].format, FontFamilyFormat::kTrueType);
    EXPECT_EQ(families[1].name, "Fixed");
    EXPECT_EQ(families[1].format, FontFamilyFormat::kType1);
    EXPECT_EQ(families[2].name, "Nimbus Roman");
    EXPECT_EQ(families[2].format, FontFamilyFormat::kType1);
}

TEST(FamilyFormats, SystemFamiliesCarryTheirFormat) {
    ScopedReferenceFonts scope(MakeSystemFontService());
    const std::vector<FontFamilyEntry> families = ReferenceFonts().FamilyFormats();
    const auto liberation = std::find_if(families.begin(), families.end(),
                                         [](const FontFamilyEntry& f) { return f.name == "Liberation Serif"; });
    // This must stop the test on failure, since the next line dereferences the iterator.
    ASSERT_NE(liberation, families.end());
    EXPECT_EQ(liberation->format, FontFamilyFormat::kTrueType);
    // The Windows faces of the default styles are listed under their own names, answered by their twins.
    for (const char* windows : {"Times New Roman", "Arial", "Courier New"}) {
        const auto named = std::find_if(families.begin(), families.end(),
                                        [windows](const FontFamilyEntry& f) { return f.name == windows; });
        ASSERT_NE(named, families.end()) << windows;
        EXPECT_EQ(named->format, FontFamilyFormat::kTrueType) << windows;
    }
    for (const FontFamilyEntry& f : families) {
        EXPECT_FALSE(f.name.empty());
        // Each name is counted over the whole list, itself included, so 1 means it has no
        // duplicate anywhere, adjacent or not.
        EXPECT_EQ(std::count_if(families.begin(), families.end(),
                                [&f](const FontFamilyEntry& g) { return g.name == f.name; }),
                  1)
            << f.name;
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
