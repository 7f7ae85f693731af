// The check of the program's fonts through the application's start-up: the first document's engine checks the
// font slots of its settings against the installed families once per process.
#include "app_fixture.h"

#include <memory>
#include <string>
#include <vector>

#include "model/qxf_equation.h"
#include "platform/fonts/fake_font_service.h"

namespace apptest {
namespace QX_TEST_FILE {
namespace {

const char* const kSecondMessage =
    "One or more of required Quintalex fonts are not installed properly.\nPlease install Quintalex fonts again by "
    "using the installer.\n\nMissing font checking can be turned On/Off from Preferences dialog.\n\n";

class FontCheckAppTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        ceqn_editor::ResetStartupForTests();  // a process that has made no engine yet
    }
    void TearDown() override {
        AppTest::TearDown();
        fonts_.reset();
        AppProfile().DeleteKey("QXSetting", "CheckMissingFont");
    }
    // The installed families: the program's faces except those left out, and the text faces.
    void Install(const std::vector<std::string>& leftOut) {
        fonts_.reset();
        auto fake = std::make_unique<FakeFontService>();
        for (const char* f : {"QXCenturyNew", "QXCenturyOldGreek", "QXArrow", "QXBinary", "QXNegate", "QXRelation",
                              "QXVariable2", "QXEtc", "QXExtra", "QXVariableF", "Times New Roman", "Courier New"}) {
            if (std::find(leftOut.begin(), leftOut.end(), f) == leftOut.end()) {
                fake->AddFace(FakeFace::Standard(f));
            }
        }
        fonts_ = std::make_unique<ScopedReferenceFonts>(std::move(fake));
    }

    std::unique_ptr<ScopedReferenceFonts> fonts_;
};

TEST_F(FontCheckAppTest, AMissingFontIsReportedOnceForTheFirstDocumentOnly) {
    Install({"QXExtra"});
    Start();
    EXPECT_EQ(TakeMessages(), (std::vector<std::string>{
                                  "The following Quintalex fonts are not found.  \n\n  QXExtra \n\n", kSecondMessage}));
    Key(Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(app_->GetDocManager()->AllDocuments().size(), 2u);
    EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(FontCheckAppTest, AVariantOfTheSettingsIsReplacedByItsInstalledPartnerSilently) {
    // Default settings that name the first member of a variant pair in slot 9.
    std::string settings = ReadFile(std::string(QX_TEST_DATA_DIR) + "/../../resources/settings/DefaultSetting7.5.qxd");
    const std::string from = "\\qf(9,QXVariable2)";
    const size_t at = settings.find(from);
    ASSERT_NE(at, std::string::npos);
    settings.replace(at, from.size(), "\\qf(9,QXVariable)");
    const std::filesystem::path path = QxfDefaultSettingsPath();
    ASSERT_FALSE(path.empty());
    std::filesystem::create_directories(path.parent_path());
    WriteFile(path, settings);
    Install({});
    Start();
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_EQ(std::string(Doc()->Engine()->GetFontName(9)->c_str()), "QXVariable2");
}

TEST_F(FontCheckAppTest, SwitchedOffNothingIsChecked) {
    AppProfile().WriteInt("QXSetting", "CheckMissingFont", 0);
    Install({"QXExtra", "QXArrow"});
    Start();
    EXPECT_TRUE(TakeMessages().empty());
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace apptest
