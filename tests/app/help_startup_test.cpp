// The rest of the start-up (update check when due, recovery and tips, the voice, the command-line switches), the
// Help menu's commands through the window, and the handwriting insertion over a fake back-end.
#include "app_fixture.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QUrl>

#include "app/about_dialog.h"
#include "app/framework/modal_runner.h"
#include "app/math_input.h"
#include "exchange/update_check.h"
#include "platform/desktop_registration.h"
#include "platform/speech/voice.h"
#include "support/loopback_server.h"

namespace apptest {
namespace QX_TEST_FILE {
namespace {

// Fixture for the start-up tests. Before a test runs it fixes the clock and swaps the update
// fetcher for one that records each request and answers from fields, so no test reaches a real
// host unless it removes that fetcher. Tests write settings into the profile first and call
// Start() afterwards, because start-up reads them then. What the program did is read back from
// recorded calls, captured messages and the profile.
class StartupTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // Every due date in the tests is counted from this moment: 5 March 2018, 14:07:09.
        clock_.SetTime(LocalTime{2018, 3, 5, 14, 7, 9, 0});
        // Installed before any Start(), since the automatic check runs during it. The lambda holds
        // this fixture's pointer and reads fetchRelease_ and fetchResult_ at the call, so a test
        // can change the answer between two starts.
        CQuintalexApp::SetUpdateFetcher([this](const std::string& host, const std::string& os,
                                               const std::string& name, ProductRelease& release) {
            fetched_.push_back(host + "|" + os + "|" + name);
            release = fetchRelease_;
            return fetchResult_;
        });
    }
    // The hooks are static and outlive the fixture, while the lambdas in them refer to the fixture
    // or to locals of a test body. They are cleared before the base class tears down, so nothing
    // later calls into dead objects.
    void TearDown() override {
        CQuintalexApp::SetUpdateFetcher(nullptr);
        CQuintalexApp::SetPageOpener(nullptr);
        CQuintalexApp::SetRecoveryReopener(nullptr);
        AppTest::TearDown();
    }
    // Compares the whole text, mnemonic ampersand and trailing dots included. Gives null when no
    // entry matches, so a caller that dereferences the result relies on the entry being there.
    QAction* HelpItem(const char* text) const {
        for (QAction* action : Frame()->HelpMenu()->actions()) {
            if (action->text() == QLatin1String(text)) {
                return action;
            }
        }
        return nullptr;
    }

    std::vector<std::string> fetched_;
    int fetchResult_ = kFetchFound;
    // The same version, release number and date as the About box lines expected below (v8.42-r32,
    // Mar. 5, 2018). An automatic check that finds it therefore has nothing newer to report and
    // shows no message.
    ProductRelease fetchRelease_{842, 32, 2018, 3, 5};
};

TEST_F(StartupTest, AutomaticUpdateCheckRunsEverySevenDaysAndStoresItsTime) {
    struct Case {
        const char* what;
        const char* host;        // "UpdateHost", or null
        const char* last;        // "LastCheckUpdate2", or null
        const char* autoCheck;   // "AutoCheckUpdate2", or null
        int result;              // what the fetcher answers
        bool checks;
        const char* storedAfter;  // "LastCheckUpdate2" afterwards, or null when none is there
        const char* shown;        // the message shown, or null
    };
    // The limit is inclusive. From 02/26/2018 14:07:09 to the fixed clock is exactly 7 days
    // (February 2018 has 28), so the check runs; a stored time one second later leaves 6 days
    // 23:59:59 and it does not. A time with month 13 counts as now, but the bad text stays in the
    // profile.
    const Case cases[] = {
        {"empty profile", nullptr, nullptr, nullptr, kFetchFound, false, nullptr, nullptr},
        {"a host but no time: the time is now", "updates.test", nullptr, nullptr, kFetchFound, false, nullptr,
         nullptr},
        {"exactly 7 days", "updates.test", "02/26/2018 14:07:09", nullptr, kFetchFound, true, "03/05/2018 14:07:09",
         nullptr},
        {"6 days 23:59:59", "updates.test", "02/26/2018 14:07:10", nullptr, kFetchFound, false,
         "02/26/2018 14:07:10", nullptr},
        {"a broken time counts as now", "updates.test", "13/40/2018 10:00:00", nullptr, kFetchFound, false,
         "13/40/2018 10:00:00", nullptr},
        {"a failed check stores the time", "updates.test", "01/01/2018 00:00:00", nullptr, kFetchNoConnection, true,
         "03/05/2018 14:07:09", kNoConnection},
        {"no host: no check", nullptr, "01/01/2018 00:00:00", nullptr, kFetchFound, false, "01/01/2018 00:00:00",
         nullptr},
        {"switched off", "updates.test", "01/01/2018 00:00:00", "0", kFetchFound, false, "01/01/2018 00:00:00",
         nullptr},
    };
    for (const Case& c : cases) {
        Profile& p = AppProfile();
        // The profile survives from one case to the next, so a time or host left by the previous
        // case would decide this one. Null in the table means the key is absent, which differs
        // from an empty value.
        for (const char* key : {"UpdateHost", "LastCheckUpdate2", "AutoCheckUpdate2"}) {
            p.DeleteKey("QXSetting", key);
        }
        if (c.host != nullptr) {
            p.WriteString("QXSetting", "UpdateHost", c.host);
        }
        if (c.last != nullptr) {
            p.WriteString("QXSetting", "LastCheckUpdate2", c.last);
        }
        if (c.autoCheck != nullptr) {
            p.WriteString("QXSetting", "AutoCheckUpdate2", c.autoCheck);
        }
        fetched_.clear();
        fetchResult_ = c.result;
        Start();
        EXPECT_EQ(fetched_.size(), c.checks ? 1u : 0u) << c.what;
        // EXPECT does not stop the test, so the second condition keeps the index off an empty list
        // when the check did not run. Cases that check all have a host, so the string is never
        // built from null.
        if (c.checks && !fetched_.empty()) {
            EXPECT_EQ(fetched_[0], std::string(c.host) + "|win|Quintalex Mini Edition") << c.what;
        }
        // Presence is tested apart from the value, because GetString with an empty default would
        // not tell a missing key from an empty one.
        EXPECT_EQ(p.Has("QXSetting", "LastCheckUpdate2"), c.storedAfter != nullptr) << c.what;
        if (c.storedAfter != nullptr) {
            EXPECT_EQ(p.GetString("QXSetting", "LastCheckUpdate2", ""), c.storedAfter) << c.what;
        }
        const std::vector<std::string> shown = TakeMessages();
        if (c.shown != nullptr) {
            ASSERT_EQ(shown.size(), 1u) << c.what;
            EXPECT_EQ(shown[0], c.shown) << c.what;
        } else {
            EXPECT_TRUE(shown.empty()) << c.what << ": " << (shown.empty() ? "" : shown[0]);
        }
        // The menu command is there only with a host.
        app_->Router().UpdateActions();
        // Depends on the host alone: in the "switched off" case the automatic check is disabled,
        // yet the command stays enabled.
        EXPECT_EQ(app_->Router().Action(59403)->isEnabled(), c.host != nullptr) << c.what;
        // Destroys the program before the next case rewrites the settings, so every case is a
        // start of its own.
        app_.reset();
        QCoreApplication::processEvents();
    }
    // The time a check stores reads back as that time at the next start.
    AppProfile().WriteString("QXSetting", "LastCheckUpdate2", "03/05/2018 14:07:09");
    Start();
    EXPECT_EQ(app_->LastCheckUpdate(), GetClock().UnixTime());
}

TEST_F(StartupTest, HelpMenuShowsAboutOpensThePagesAndChecksForUpdates) {
    // The canned answer is what the last message is built from: version 843 and build 5 become
    // v8.43.5, and 04152018, month first, becomes 04/15/2018.
    testnet::LoopbackServer server(
        "HTTP/1.0 200 OK\r\n\r\n<?xml version=\"1.0\"?><v><product os=\"win\" name=\"Quintalex Mini Edition\">"
        "<version>843</version><build>5</build><releasedate>04152018</releasedate></product></v>");
    CQuintalexApp::SetUpdateFetcher(nullptr);  // the real download, from the loopback server
    AppProfile().WriteString("QXSetting", "UpdateHost", server.Host());
    std::vector<QString> opened;
    CQuintalexApp::SetPageOpener([&](const QString& url) { opened.push_back(url); });
    Start();
    EXPECT_TRUE(fetched_.empty());
    std::vector<std::string> texts;
    for (QAction* action : Frame()->HelpMenu()->actions()) {
        if (!action->isSeparator()) {
            texts.push_back(action->text().toStdString());
        }
    }
    // Comparing whole lists checks the order and that there are no extra entries, as well as the
    // texts.
    EXPECT_EQ(texts, (std::vector<std::string>{"Ti&p of the day...", "&About Quintalex...", "Quintalex &HomePage",
                                               "Quintalex &Shortcut Keys", "Check for Update..."}));

    // About: its caption, its close button, the two lines drawn inside their rectangles only.
    ScriptedModalRunner runner;
    QImage shot;
    QString closeText;
    QRect closeRect;
    // Queued before the command is triggered, because the dialog is modal and can be examined only
    // while it is open. Text, geometry and picture are copied into locals for the checks that
    // follow.
    runner.Queue([&](QDialog& dialog) {
        closeText = dialog.findChild<QPushButton*>()->text();
        closeRect = dialog.findChild<QPushButton*>()->geometry();
        // A fixed format without alpha lets pixels be compared as plain values.
        shot = dialog.grab().toImage().convertToFormat(QImage::Format_RGB32);
        return QDialog::Accepted;
    });
    // Emits the signal a menu sends when it is about to open, so whatever is connected to it runs
    // without a popup on screen.
    Frame()->HelpMenu()->aboutToShow();
    ASSERT_NE(HelpItem("&About Quintalex..."), nullptr);
    HelpItem("&About Quintalex...")->trigger();
    ASSERT_EQ(runner.shown.size(), 1u);
    EXPECT_EQ(runner.shown[0].title.toStdString(), "Quintalex Mini v8.4");
    EXPECT_EQ(closeText.toStdString(), "Close");
    EXPECT_EQ(CAboutDlg::VersionLine().toStdString(), "Version No. : Quintalex Mini v8.4  (v8.42-r32)");
    EXPECT_EQ(CAboutDlg::BuildDateLine().toStdString(), "Build Date : Mar. 5, 2018");
    // bottom() is the last row inside the rectangle, so the image needs one row more for the scan
    // to cover the whole date line.
    ASSERT_GE(shot.height(), CAboutDlg::BuildDateRect().bottom() + 1);
    // Below the picture the background is plain except for the two lines and the button.
    const QRgb paper = shot.pixel(shot.width() - 2, CAboutDlg::kPictureHeight + 1);
    int inkVersion = 0, inkDate = 0, inkElsewhere = 0;
    for (int y = CAboutDlg::kPictureHeight; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            // The button's rectangle is widened by 2 pixels on each side, so drawing right at its
            // edge does not count as stray ink.
            if (shot.pixel(x, y) == paper || closeRect.adjusted(-2, -2, 2, 2).contains(x, y)) {
                continue;
            }
            if (CAboutDlg::VersionRect().contains(x, y)) {
                ++inkVersion;
            } else if (CAboutDlg::BuildDateRect().contains(x, y)) {
                ++inkDate;
            } else {
                ++inkElsewhere;
            }
        }
    }
    // The lower limits ask for real text rather than a few specks, while ink elsewhere must be
    // exactly zero, so a line running out of its rectangle fails.
    EXPECT_GT(inkVersion, 50);
    EXPECT_GT(inkDate, 30);
    EXPECT_EQ(inkElsewhere, 0);
    // The picture is drawn, not blank.
    EXPECT_NE(shot.pixel(10, 10), shot.pixel(CAboutDlg::kPictureWidth / 2, 60));

    // The two pages: file URLs of pages that exist beside the program.
    HelpItem("Quintalex &HomePage")->trigger();
    HelpItem("Quintalex &Shortcut Keys")->trigger();
    // The addresses are stored in the order of the two commands, which the index checks below rely
    // on.
    ASSERT_EQ(opened.size(), 2u);
    for (const QString& url : opened) {
        const QUrl parsed(url);
        EXPECT_TRUE(parsed.isLocalFile()) << url.toStdString();
        EXPECT_TRUE(QFile::exists(parsed.toLocalFile())) << url.toStdString();
    }
    EXPECT_TRUE(opened[0].endsWith(QLatin1String("/resources/help/index.html")));
    EXPECT_TRUE(opened[1].endsWith(QLatin1String("/resources/help/WinShortcut.html")));

    // Check for Update asks the host and always answers.
    TakeMessages();
    // The enabled state is refreshed by this pass, so it has to come before the check of the
    // action.
    app_->Router().UpdateActions();
    ASSERT_TRUE(HelpItem("Check for Update...")->isEnabled());
    HelpItem("Check for Update...")->trigger();
    // Checked right after the trigger without waiting: download and answer both finish inside the
    // command.
    ASSERT_EQ(sink_.messages.size(), 1u);
    EXPECT_EQ(sink_.messages[0].caption, "Quintalex Mini : Check for Update");
    // rfind with position 0 can match only at the start, so this is a "starts with" test that
    // leaves the rest of the message open.
    EXPECT_EQ(sink_.messages[0].text.rfind("The latest version v8.43.5, released on 04/15/2018 is available.", 0),
              0u);
    EXPECT_EQ(server.Request().rfind("GET /verschk/versionwin.xml HTTP/1.0\r\n", 0), 0u);
}

// Without the desktop's opener, or with one that finds no browser, a page command says so once.
TEST_F(StartupTest, PagesThatCannotOpenSaySo) {
    Start();
    const QByteArray path = qgetenv("PATH");
    const std::filesystem::path bin = dir_ / "bin";
    std::filesystem::create_directories(bin);
    // The empty string stands for no xdg-open at all; the other is a script that starts but ends
    // with exit code 3.
    for (const char* opener : {"", "exit 3"}) {
        std::filesystem::remove(bin / "xdg-open");
        if (*opener != '\0') {
            WriteFile(bin / "xdg-open", std::string("#!/bin/sh\n") + opener + "\n");
            std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
        }
        // PATH holds only the test's folder, so an installed xdg-open cannot be found. The script
        // still runs, as it names /bin/sh by full path and exit is built into the shell.
        qputenv("PATH", QByteArray::fromStdString(bin.string()));
        TakeMessages();
        HelpItem("Quintalex &Shortcut Keys")->trigger();
        // The failure may be reported after the command has returned, so events are processed for
        // up to 10 seconds.
        const bool said = QTest::qWaitFor([&] { return !sink_.messages.empty(); }, 10000);
        // Restored before the assertion, which leaves the function on failure and would otherwise
        // leave the narrowed PATH to later tests.
        qputenv("PATH", path);
        ASSERT_TRUE(said) << opener;
        const std::vector<std::string> shown = TakeMessages();
        ASSERT_EQ(shown.size(), 1u) << opener;
        EXPECT_EQ(shown[0].rfind("No web browser is set up to open file://", 0), 0u) << shown[0];
        EXPECT_NE(shown[0].find("WinShortcut.html."), std::string::npos) << shown[0];
    }
}

TEST_F(StartupTest, RecoveryBeforeTheDocumentsAndTipsAfterTheWindow) {
    struct Case {
        int recover;
        int startUp;
    };
    // Each setting is seen both ways. StartUp works in reverse: 0 shows the tips and 1 suppresses
    // them.
    for (const Case c : {Case{1, 0}, Case{0, 1}}) {
        AppProfile().WriteInt("QXSetting", "CheckAutoRecover2", c.recover);
        AppProfile().WriteInt("QXSetting", "StartUp", c.startUp);
        int reopened = 0, tips = 0;
        // An impossible count, so the 0 expected later can come only from the reopener having run.
        size_t documentsAtReopen = 99;
        bool visibleAtTips = false;
        CQuintalexApp::SetRecoveryReopener([&](CMainFrame&) {
            ++reopened;
            documentsAtReopen = CQuintalexApp::Instance()->GetDocManager()->AllDocuments().size();
        });
        CQuintalexApp::SetStartupTips([&] {
            ++tips;
            visibleAtTips = CQuintalexApp::Instance()->MainFrame()->isVisible();
        });
        Start();
        EXPECT_EQ(reopened, c.recover);
        EXPECT_EQ(tips, c.startUp == 0 ? 1 : 0);
        if (c.recover == 1) {
            EXPECT_EQ(documentsAtReopen, 0u) << "before the shell command's document";
        }
        if (c.startUp == 0) {
            EXPECT_TRUE(visibleAtTips);
        }
        app_.reset();
        QCoreApplication::processEvents();
    }
}

TEST_F(StartupTest, SwitchesEndTheStartWithoutAWindow) {
    const std::string data = GetDataHome();
    ASSERT_FALSE(data.empty());
    for (const char* embedding : {"/Embedding", "-embedding", "/AUTOMATION"}) {
        // InitInstance is called directly because these switches make it return false, with no
        // main frame created.
        app_ = std::make_unique<CQuintalexApp>();
        testing::internal::CaptureStderr();
        EXPECT_FALSE(app_->InitInstance({QString::fromLatin1(embedding)}));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "OLE embedding is not available on Linux.\n");
        EXPECT_EQ(app_->MainFrame(), nullptr);
        EXPECT_FALSE(IsRunningEmbedded());
        EXPECT_FALSE(IsServerStartup());
        app_.reset();
    }
    app_ = std::make_unique<CQuintalexApp>();
    // Registration comes first and its files are confirmed, so their absence after /unregister
    // shows that they were removed.
    EXPECT_FALSE(app_->InitInstance({QStringLiteral("/reg")}));
    EXPECT_EQ(app_->MainFrame(), nullptr);
    EXPECT_TRUE(std::filesystem::exists(DesktopEntryPath(data)));
    EXPECT_TRUE(std::filesystem::exists(MimePackagePath(data)));
    EXPECT_NE(ReadFile(DesktopEntryPath(data)).find("Exec=\""), std::string::npos);
    app_.reset();
    app_ = std::make_unique<CQuintalexApp>();
    EXPECT_FALSE(app_->InitInstance({QStringLiteral("/unregister")}));
    EXPECT_EQ(app_->MainFrame(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(DesktopEntryPath(data)));
    EXPECT_FALSE(std::filesystem::exists(MimePackagePath(data)));
    app_.reset();
    // A normal start registers nothing.
    Start();
    // The entry was confirmed gone above, so one found here could only come from this start.
    EXPECT_FALSE(std::filesystem::exists(DesktopEntryPath(data)));
}

// A silent voice that counts its destruction through a reference, so the counter must outlive it.
// A count above 1 would mean more voices were released than the test expects to be made.
class CountingVoice final : public SpeechVoice {
public:
    explicit CountingVoice(int& released) : released_(released) {}
    ~CountingVoice() override { ++released_; }
    bool StopAndPurge() override { return true; }
    bool SpeakAsync(const std::string&) override { return true; }

private:
    int& released_;
};

TEST_F(StartupTest, VoiceLivesFromFirstUseToExitAndIsReleasedOnce) {
    int released = 0;
    int made = 0;
    SetVoiceFactory([&] {
        ++made;
        return std::unique_ptr<SpeechVoice>(new CountingVoice(released));
    });
    Start();
    EXPECT_EQ(g_pSpVoice, nullptr) << "a start opens no voice";
    EXPECT_EQ(made, 0);
    std::string why;
    ASSERT_TRUE(app_->OpenVoice(why));
    ASSERT_NE(g_pSpVoice, nullptr);
    EXPECT_TRUE(app_->OpenVoice(why));
    EXPECT_EQ(made, 1) << "opened once";
    // The voice is released here, at the normal end; destroying the program afterwards must leave
    // the count at 1.
    EXPECT_EQ(app_->ExitInstance(0), 0);
    EXPECT_EQ(g_pSpVoice, nullptr);
    EXPECT_EQ(released, 1);
    app_.reset();
    EXPECT_EQ(released, 1) << "released once";
    // No engine: no voice, and nothing said until Speak asks for it.
    SetVoiceFactory([] { return std::unique_ptr<SpeechVoice>(); });
    Start();
    EXPECT_FALSE(app_->OpenVoice(why));
    EXPECT_EQ(g_pSpVoice, nullptr);
    EXPECT_TRUE(TakeMessages().empty());
}

// Stands in for the handwriting panel: it counts the calls and keeps the handler, through which
// the test plays the user's insert and close.
class FakePanel final : public MathInputBackend {
public:
    bool Show() override {
        ++shows;
        visible = true;
        return true;
    }
    bool Hide() override {
        ++hides;
        visible = false;
        return true;
    }
    bool IsVisible() const override { return visible; }
    bool Advise(CQXMathInputControlEventHandler* h) override {
        ++advises;
        // Stored even when the connection is refused, so only the returned value tells the control
        // that it failed.
        handler = h;
        return adviseWorks;
    }
    void Unadvise() override { handler = nullptr; }

    int shows = 0, hides = 0, advises = 0;
    bool visible = false;
    bool adviseWorks = true;
    CQXMathInputControlEventHandler* handler = nullptr;
};

TEST_F(StartupTest, HandwritingInsertsRecognisedMathMLAsOneStep) {
    // On Linux there is no panel: nothing is made and nothing happens.
    {
        MathInputControl none;
        EXPECT_FALSE(none.IsCreated());
        none.Show();
        EXPECT_FALSE(none.IsVisible());
    }
    // A view of the fake without ownership, which passes to the caller of the factory. It is valid
    // only while that control lives; the second control makes a new fake with fresh counts and the
    // pointer moves to it.
    FakePanel* panel = nullptr;
    SetMathInputBackendFactory([&] {
        auto fake = std::make_unique<FakePanel>();
        panel = fake.get();
        return fake;
    });
    Start();
    {
        MathInputControl control;
        ASSERT_NE(panel, nullptr);
        control.Show();
        control.Show();
        EXPECT_EQ(panel->advises, 1) << "advised once";
        EXPECT_EQ(panel->shows, 2);
        ASSERT_NE(panel->handler, nullptr);
        const std::string before = ContentOf(Doc());
        EXPECT_FALSE(Doc()->IsModified());
        // Two shows came before. The insertion hides the panel once and shows it again, which
        // gives 1 hide and 3 shows.
        EXPECT_TRUE(panel->handler->OnInsert(u"<math><mi>x</mi></math>"));
        EXPECT_EQ(panel->hides, 1);
        EXPECT_EQ(panel->shows, 3) << "shown again for the next formula";
        EXPECT_TRUE(Doc()->IsModified());
        const std::string after = ContentOf(Doc());
        EXPECT_NE(after, before);
        EXPECT_NE(after.find('x'), std::string::npos) << after;
        app_->Router().Execute(57643);  // one Undo takes it all away
        EXPECT_EQ(ContentOf(Doc()), before);
        EXPECT_TRUE(panel->handler->OnClose());
        EXPECT_FALSE(control.IsVisible());
        // Without a document nothing is inserted.
        app_->Router().Execute(32901);
        QCoreApplication::processEvents();
        ASSERT_EQ(Doc(), nullptr);
        EXPECT_FALSE(panel->handler->OnInsert(u"<math><mi>y</mi></math>"));
        TakeMessages();  // the question whether to save the closed equation
    }
    // A panel that refuses the connection says so and is asked again next time.
    {
        MathInputControl control;
        // Setting this after construction is early enough, because the connection is made in
        // Show() and not in the constructor.
        panel->adviseWorks = false;
        control.Show();
        control.Show();
        // A refused connection is not remembered as made: both calls try again, each gives its own
        // message, and the panel is never shown.
        EXPECT_EQ(panel->advises, 2);
        EXPECT_EQ(panel->shows, 0);
        const std::vector<std::string> shown = TakeMessages();
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(shown[0], "Math Input Panel is not available on this computer.");
    }
    // The factory's lambda refers to the local pointer above, so it must not stay installed after
    // this test.
    SetMathInputBackendFactory(nullptr);
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace apptest
