// The Preferences dialog, the tip of the day and the once-only notice through the real window, over an empty
// profile in a temporary folder and the fixed clock.
#include "app_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "app/framework/dialog_items.h"
#include "app/framework/modal_runner.h"
#include "foundation/font/myfont.h"
#include "platform/paths.h"
#include "ui/dialogs/notice_tips.h"
#include "ui/dialogs/preference_dialog.h"

namespace apptest {
namespace QX_TEST_FILE {
namespace {

// Each test queues a lambda in a ScriptedModalRunner before giving the command that opens a
// dialog. The lambda acts as the user on the live dialog, and its return value is the dialog's
// result. Expectations inside a lambda count only if the dialog really opened, which is why the
// tests also check runner.shown.
class PreferencesTipsTest : public AppTest {
protected:
    // The tips time source, the write fault and the text quality are set through free functions,
    // not through the fixture, so they are put back here before the next test starts. Quality 2 is
    // what the dialog stores with its anti-aliasing box cleared.
    void TearDown() override {
        SetTipsFileTimeSource(nullptr);
        InjectWriteFaultForTests(kNoWriteFault);
        SetTextQuality(2);
        AppTest::TearDown();
    }
    // Triggers the command through its QAction, as a menu click does. The actions are updated
    // first, because Qt ignores trigger() on an action that is explicitly disabled. A failed
    // ASSERT here leaves only this helper, so the calling test goes on.
    void Menu(uint32_t id) {
        QAction* action = app_->Router().Action(id);
        ASSERT_NE(action, nullptr) << id;
        app_->Router().UpdateActions();
        action->trigger();
    }
    static QCheckBox* Box(QDialog& d, int id) { return GetDlgItem<QCheckBox>(&d, id); }
    // The default of -99 is a value none of these tests store, so a missing key cannot pass for a
    // stored 0 or 1.
    static int Int(const char* key, int otherwise = -99) { return AppProfile().GetInt("QXSetting", key, otherwise); }
    // Raw bytes rather than single keys, so that a comparison of before and after notices a change
    // to any key.
    static std::string ProfileFile() {
        std::string bytes;
        std::string error;
        ReadFileLimited(AppProfile().Path(), bytes, error, 1 << 20);
        return bytes;
    }
    // A tips file with the given lines and creation time.
    void WriteTips(const std::string& text, int64_t created) {
        const std::string path = TipsFilePath();
        ASSERT_FALSE(path.empty());
        WriteFile(path, text);
        // The creation time comes from this hook, so a test can choose it freely. The lambda holds
        // its own copy of the time because it is called after this method has returned, and it
        // stays in force until the next WriteTips or TearDown.
        SetTipsFileTimeSource([created](const std::string&, int64_t* seconds) {
            *seconds = created;
            return true;
        });
    }
    static std::string Tip(QDialog& d) { return GetDlgItem<QLabel>(&d, CTipsDlgQX::kTipText)->text().toStdString(); }
    static QPushButton* Next(QDialog& d) { return GetDlgItem<QPushButton>(&d, CTipsDlgQX::kNextTip); }
};

TEST_F(PreferencesTipsTest, PreferencesOfAnEmptyProfileAndCancel) {
    Start();
    // Taken after Start, so anything start-up itself writes is not mistaken for a write by the
    // dialog.
    const std::string before = ProfileFile();
    ScriptedModalRunner runner;
    runner.Queue([](QDialog& d) {
        EXPECT_EQ(GetDlgItem<QComboBox>(&d, CPreferenceDlg::kZoomList)->currentText().toStdString(), "300%");
        const std::pair<int, bool> states[] = {
            {CPreferenceDlg::kAntiAliasingOff, false}, {CPreferenceDlg::kKeepSelection, true},
            {CPreferenceDlg::kConfirmDelete, true},    {CPreferenceDlg::kAlertFormat, false},
            {CPreferenceDlg::kMissingFonts, true},     {CPreferenceDlg::kAutoSave, false},
            {CPreferenceDlg::kAutoRecover, false},     {CPreferenceDlg::kNotifyUpdate, true},
        };
        // The states of a profile without keys. The id in the failure text tells which box
        // differs.
        for (const auto& [id, on] : states) {
            EXPECT_EQ(Box(d, id)->isChecked(), on) << id;
        }
        EXPECT_FALSE(Box(d, CPreferenceDlg::kNotifyUpdate)->isEnabled());
        EXPECT_TRUE(GetDlgItem<QRadioButton>(&d, CPreferenceDlg::kWestern)->isChecked());
        EXPECT_FALSE(GetDlgItem<QRadioButton>(&d, CPreferenceDlg::kEastern)->isChecked());
        // The two radios keep each other exclusive.
        GetDlgItem<QRadioButton>(&d, CPreferenceDlg::kEastern)->click();
        EXPECT_FALSE(GetDlgItem<QRadioButton>(&d, CPreferenceDlg::kWestern)->isChecked());
        // Factory Setting, then Cancel: nothing is written.
        Box(d, CPreferenceDlg::kAutoSave)->setChecked(true);
        // The button must undo both edits made above, the ticked auto-save box and the Eastern
        // radio, on the controls alone.
        GetDlgItem<QPushButton>(&d, CPreferenceDlg::kFactorySetting)->click();
        EXPECT_FALSE(Box(d, CPreferenceDlg::kAutoSave)->isChecked());
        EXPECT_TRUE(GetDlgItem<QRadioButton>(&d, CPreferenceDlg::kWestern)->isChecked());
        return static_cast<int>(QDialog::Rejected);
    });
    // Ctrl+; reaches the dialog by the keyboard; the next test opens it by its command. The
    // scripted lambda has run by the time this returns.
    QTest::keyClick(View(), Qt::Key_Semicolon, Qt::ControlModifier);
    ASSERT_EQ(runner.shown.size(), 1u);
    EXPECT_EQ(runner.shown[0].title.toStdString(), "Application-wide Preferences");
    EXPECT_EQ(ProfileFile(), before);
}

TEST_F(PreferencesTipsTest, PreferencesOkWritesTheProfileAndTheLoadedSettings) {
    // Both values go in before Start, since the settings are loaded from the profile at start-up.
    // The stored zoom of 250 shows as 300% in the dialog, and OK then writes 300.
    AppProfile().WriteInt("QXSetting", "Zoom", 250);
    AppProfile().WriteInt("QXSetting", "AutoCheckUpdate2", 0);
    Start();
    ASSERT_EQ(app_->GetSettings().AutoCheckUpdate2, 0);
    ScriptedModalRunner runner;
    runner.Queue([this](QDialog& d) {
        EXPECT_EQ(GetDlgItem<QComboBox>(&d, CPreferenceDlg::kZoomList)->currentText().toStdString(), "300%");
        Box(d, CPreferenceDlg::kAntiAliasingOff)->click();
        // Drops whatever the click before may have reported, so the next check sees the
        // confirm-delete warning alone.
        TakeMessages();
        Box(d, CPreferenceDlg::kConfirmDelete)->click();  // cleared: the warning
        EXPECT_EQ(TakeMessages(), std::vector<std::string>{CPreferenceDlg::kConfirmWarning});
        Box(d, CPreferenceDlg::kConfirmDelete)->click();  // checked: nothing
        EXPECT_TRUE(TakeMessages().empty());
        // The third click leaves the box cleared, which is the 0 expected under "Check" after OK.
        Box(d, CPreferenceDlg::kConfirmDelete)->click();
        EXPECT_EQ(TakeMessages().size(), 1u) << "each clearing warns";
        Box(d, CPreferenceDlg::kAlertFormat)->click();
        GetDlgItem<QRadioButton>(&d, CPreferenceDlg::kEastern)->click();
        return static_cast<int>(QDialog::Accepted);
    });
    Menu(32875);
    ASSERT_EQ(runner.shown.size(), 1u);
    EXPECT_EQ(Int("Zoom"), 300);
    EXPECT_EQ(Int("AntiAliasingOFF"), 3);
    EXPECT_EQ(GetTextQuality(), 3);
    EXPECT_EQ(Int("Check"), 0);
    EXPECT_EQ(Int("AlertDiffFormat"), 1);
    EXPECT_EQ(Int("Western"), 0);
    // The script never touches the update box, yet OK turns the stored 0 into 1, both in the
    // profile and in the loaded settings.
    EXPECT_EQ(Int("AutoCheckUpdate2"), 1);
    // The running program's settings must follow the profile at once, without a restart.
    EXPECT_EQ(app_->GetSettings().Western, 0);
    EXPECT_EQ(app_->GetSettings().AlertDiffFormat, 1);
    EXPECT_EQ(app_->GetSettings().AntiAliasingOFF, 3);
    EXPECT_EQ(app_->GetSettings().AutoCheckUpdate2, 1);
    // 30 days before the fixed clock (5 March 2024, 14:07:09).
    EXPECT_EQ(AppProfile().GetString("QXSetting", "LastCheckUpdate2", ""), "02/04/2024 14:07:09");
    // 30 * 86400 is 2,592,000 seconds. February 2024 has 29 days, so 30 days back from 5 March is
    // 4 February.
    EXPECT_EQ(app_->LastCheckUpdate(), clock_.UnixTime() - 30 * 86400);
    int64_t parsed = 0;
    ASSERT_TRUE(ParseCheckTime("02/04/2024 14:07:09", &parsed));
    EXPECT_EQ(parsed, app_->LastCheckUpdate());

    // The next opening shows what was stored; anti-aliasing off again writes 2.
    runner.Queue([](QDialog& d) {
        EXPECT_TRUE(Box(d, CPreferenceDlg::kAntiAliasingOff)->isChecked());
        EXPECT_FALSE(Box(d, CPreferenceDlg::kConfirmDelete)->isChecked());
        EXPECT_TRUE(GetDlgItem<QRadioButton>(&d, CPreferenceDlg::kEastern)->isChecked());
        Box(d, CPreferenceDlg::kAntiAliasingOff)->click();
        return static_cast<int>(QDialog::Accepted);
    });
    Menu(32875);
    EXPECT_EQ(Int("AntiAliasingOFF"), 2);
    EXPECT_EQ(GetTextQuality(), 2);
}

TEST_F(PreferencesTipsTest, StartUpReadsTheLastCheckTime) {
    AppProfile().WriteString("QXSetting", "LastCheckUpdate2", "12/31/2023 23:59:58");
    Start();
    // The expected time is made by the same parser, then formatted back, so the text must survive
    // the round trip.
    int64_t expected = 0;
    ASSERT_TRUE(ParseCheckTime("12/31/2023 23:59:58", &expected));
    EXPECT_EQ(app_->LastCheckUpdate(), expected);
    EXPECT_EQ(FormatCheckTime(expected), "12/31/2023 23:59:58");
    // In turn: empty text, a month of 31, no time of day, a character left over at the end, and a
    // year before 1970.
    for (const char* bad : {"", "31/12/2023 10:00:00", "12/31/2023", "12/31/2023 10:00:00x", "1/1/1969 0:0:0"}) {
        // The 7 is a marker: a failed parse must leave the caller's value alone.
        int64_t out = 7;
        EXPECT_FALSE(ParseCheckTime(bad, &out)) << bad;
        EXPECT_EQ(out, 7) << bad;
    }
}

TEST_F(PreferencesTipsTest, TipsContinueWrapAndRestartForANewFile) {
    Start();
    // Lines starting with a semicolon or a space are skipped, so the first tip is "A". A tip keeps
    // its line end.
    WriteTips(";c\n x\nA\nB\nC\n", 1000000);
    ScriptedModalRunner runner;
    runner.Queue([](QDialog& d) {
        EXPECT_EQ(Tip(d), "A\n");
        Next(d)->click();
        EXPECT_EQ(Tip(d), "B\n");
        return static_cast<int>(QDialog::Accepted);
    });
    Menu(32903);
    ASSERT_EQ(runner.shown.size(), 1u);
    EXPECT_EQ(runner.shown[0].title.toStdString(), "Tip of the Day");
    EXPECT_EQ(Int("StartUp"), 0);
    // The first dialog ended on B, so this one starts at C: the place kept is the one after the
    // last tip shown.
    runner.Queue([](QDialog& d) {
        EXPECT_EQ(Tip(d), "C\n");
        Next(d)->click();
        EXPECT_EQ(Tip(d), "A\n") << "after the last tip the first";
        return static_cast<int>(QDialog::Rejected);
    });
    Menu(32903);
    EXPECT_EQ(AppProfile().GetString("QXSetting", "TimeStamp", ""), CtimeText(1000000));
    // Another creation time: the first tip again, and the new time stored.
    WriteTips(";c\nX\nY\n", 2000000);
    AppProfile().WriteInt("QXSetting", "FilePos", 3);
    runner.Queue([](QDialog& d) {
        EXPECT_EQ(Tip(d), "X\n");
        return static_cast<int>(QDialog::Rejected);
    });
    Menu(32903);
    EXPECT_EQ(AppProfile().GetString("QXSetting", "TimeStamp", ""), CtimeText(2000000));
    // A file of comments only: an empty tip, and no Next.
    WriteTips(";only\n comments\n", 3000000);
    runner.Queue([](QDialog& d) {
        EXPECT_EQ(Tip(d), "");
        EXPECT_FALSE(Next(d)->isEnabled());
        return static_cast<int>(QDialog::Rejected);
    });
    Menu(32903);
    // Counts all four openings, so no queued script was left unrun.
    ASSERT_EQ(runner.shown.size(), 4u);
}

TEST_F(PreferencesTipsTest, TipsStartUpBoxAndAMissingFile) {
    Start();
    const std::string path = TipsFilePath();
    ASSERT_FALSE(path.empty());
    std::filesystem::remove(path);
    // The copy of the program's own tips fails: the not-found text, no Next, no position stored.
    InjectWriteFaultForTests(0);
    ScriptedModalRunner runner;
    runner.Queue([](QDialog& d) {
        EXPECT_EQ(Tip(d), CTipsDlgQX::kFileNotFound);
        EXPECT_FALSE(Next(d)->isEnabled());
        return static_cast<int>(QDialog::Rejected);
    });
    Menu(32903);
    EXPECT_FALSE(AppProfile().Has("QXSetting", "FilePos"));
    InjectWriteFaultForTests(kNoWriteFault);
    // With the copy written the program's own first tip shows; unchecking the box and Close stores 1, Escape
    // stores nothing.
    runner.Queue([](QDialog& d) {
        // rfind from position 0 is a test for a prefix; the rest of the tip is left open.
        EXPECT_EQ(Tip(d).rfind("Ctrl+Shift+M opens the Matrix dialog", 0), 0u) << Tip(d);
        EXPECT_TRUE(Next(d)->isEnabled());
        Box(d, CTipsDlgQX::kShowAtStartUp)->click();
        return static_cast<int>(QDialog::Accepted);
    });
    Menu(32903);
    EXPECT_TRUE(std::filesystem::exists(path));
    // The stored value is the reverse of the box: 1 means do not show at start-up, 0 means show.
    EXPECT_EQ(Int("StartUp"), 1);
    EXPECT_TRUE(AppProfile().Has("QXSetting", "FilePos"));
    runner.Queue([](QDialog& d) {
        EXPECT_FALSE(Box(d, CTipsDlgQX::kShowAtStartUp)->isChecked());
        // Ticks the box again and leaves with Escape. Had the choice been stored, StartUp would be
        // back to 0.
        Box(d, CTipsDlgQX::kShowAtStartUp)->click();
        QTest::keyClick(&d, Qt::Key_Escape);
        return static_cast<int>(QDialog::Rejected);
    });
    Menu(32903);
    EXPECT_EQ(Int("StartUp"), 1);
}

TEST_F(PreferencesTipsTest, NoticeShowsUntilTheUserDeclines) {
    Start();
    ScriptedModalRunner runner;
    // The key holds the state: 0 keeps the box away, and other values let it show. Closing it
    // stores 1 with the box unticked and 0 with it ticked.
    AppProfile().WriteInt("QXSetting", "NoticeTest", 0);
    NoticeBox(nullptr).ShowOnce(QStringLiteral("text"), "NoticeTest");
    EXPECT_TRUE(runner.shown.empty()) << "key 0: never shown";

    AppProfile().WriteInt("QXSetting", "NoticeTest", 5);
    runner.Queue([](QDialog& d) {
        EXPECT_EQ(GetDlgItem<QLabel>(&d, NoticeBox::kText)->text().toStdString(), "text");
        return static_cast<int>(QDialog::Accepted);
    });
    NoticeBox(nullptr).ShowOnce(QStringLiteral("text"), "NoticeTest");
    ASSERT_EQ(runner.shown.size(), 1u);
    EXPECT_EQ(runner.shown[0].title.toStdString(), "Quintalex Notice");
    // The 5 has become 1, so the box will show again next time.
    EXPECT_EQ(Int("NoticeTest"), 1);
    // Nothing to cancel: an OK button only, and the choice is kept however the box is closed (Escape too).
    runner.Queue([](QDialog& d) {
        EXPECT_EQ(GetDlgItem<QPushButton>(&d, 2), nullptr);
        EXPECT_NE(GetDlgItem<QPushButton>(&d, 1), nullptr);
        Box(d, NoticeBox::kDoNotShow)->click();
        // Closed as rejected, yet the 0 is stored, unlike the tip dialog, where Escape drops the
        // choice.
        return static_cast<int>(QDialog::Rejected);
    });
    NoticeBox(nullptr).ShowOnce(QStringLiteral("text"), "NoticeTest");
    EXPECT_EQ(Int("NoticeTest"), 0);
    NoticeBox(nullptr).ShowOnce(QStringLiteral("text"), "NoticeTest");
    // Still two: the third call found the key at 0 and opened nothing.
    EXPECT_EQ(runner.shown.size(), 2u);
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace apptest
