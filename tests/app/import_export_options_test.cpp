// The import/export options of the running editor: loaded at start, answering the QXF writer from memory, and
// written back only at the normal end of the program.
#include "app_fixture.h"

#include "platform/folders.h"
#include "platform/import_export_options.h"

namespace apptest {
namespace QX_TEST_FILE {
namespace {

class OptionsTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        ReloadAppProfile();
        AppProfile().DeleteKey("ImpExpOptions", "CompactFormat");
    }
    // The settings block of the equation saved to a file.
    std::string SavedText(const std::string& name) {
        Keys("x+1");
        EXPECT_TRUE(Doc()->DoSave(QPath(name), true));
        return ReadFile(Path(name));
    }
};

TEST_F(OptionsTest, TheStoredCompactFormatDecidesTheKeywordsOfSavedFiles) {
    const struct {
        const char* stored;  // null: no key
        bool compact;
    } cases[] = {{"0", false}, {"1", true}, {nullptr, true}, {"2", false}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored != nullptr ? c.stored : "none");
        if (c.stored != nullptr) {
            AppProfile().WriteString("ImpExpOptions", "CompactFormat", c.stored);
        } else {
            AppProfile().DeleteKey("ImpExpOptions", "CompactFormat");
        }
        Start();
        EXPECT_EQ(CImportExportOptions::Loaded(), &app_->ImportExportOptions());
        const std::string text = SavedText("compact" + std::to_string(++n) + ".qxf");
        EXPECT_EQ(text.find("\\st(") != std::string::npos, c.compact);
        EXPECT_EQ(text.find("\\STYLE(") != std::string::npos, !c.compact);
        app_.reset();
        EXPECT_EQ(CImportExportOptions::Loaded(), nullptr);
    }
}

TEST_F(OptionsTest, OptionsReachTheProfileOnlyAtTheNormalEnd) {
    Start();
    CImportExportOptions& options = app_->ImportExportOptions();
    EXPECT_EQ(options.GetDefaultPathSaveAs(), GetDocumentsFolder());
    ImpExpOptionValues v = options.GetValues();
    v.ClipboardWMF = 0;
    options.SetValues(v);
    options.UseDefaultPathStyleSet = 1;
    EXPECT_EQ(GetImpExpOption("ClipboardWMF", 1), 0);
    EXPECT_FALSE(AppProfile().Has("ImpExpOptions", "ClipboardWMF"));
    EXPECT_EQ(app_->ExitInstance(3), 3);
    EXPECT_EQ(AppProfile().GetString("ImpExpOptions", "ClipboardWMF", ""), "0");
    EXPECT_EQ(AppProfile().GetString("ImpExpOptions", "UseDefaultPathStyleSet", ""), "1");
    app_.reset();

    // The next start reads what the last one wrote, from the file.
    ReloadAppProfile();
    Start();
    EXPECT_EQ(app_->ImportExportOptions().GetValues().ClipboardWMF, 0);
    EXPECT_EQ(app_->ImportExportOptions().UseDefaultPathStyleSet, 1);
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace apptest
