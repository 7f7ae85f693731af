// The Help menu's commands, the update check and the start-up switches of the command line.
#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <cstdio>
#include <string>

#include "app/about_dialog.h"
#include "app/app_modes.h"
#include "app/framework/modal_runner.h"
#include "app/startup_services.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/desktop_registration.h"
#include "platform/messages.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "ui/dialogs/notice_tips.h"
#include "ui/dialogs/preference_dialog.h"
#include "ui/frames/mainframe.h"

namespace {

constexpr uint32_t kCmdAbout = 57664;
constexpr uint32_t kCmdHomePage = 32840;
constexpr uint32_t kCmdShortcutKeys = 32841;
constexpr uint32_t kCmdCheckForUpdate = 59403;
// Seven days in seconds, 604800, the unit in which UnixTime counts.
constexpr int64_t kUpdateInterval = 7 * 24 * 60 * 60;
constexpr const char* kEmbeddingUnavailable = "OLE embedding is not available on Linux.";

// The hooks hand out a reference to a function-local static, so a setter and a later reader share
// one object, built on first use. An empty function means that the built-in behaviour applies.
UpdateFetcher& FetcherHook() {
    static UpdateFetcher fetcher;
    return fetcher;
}

CQuintalexApp::PageOpener& OpenerHook() {
    static CQuintalexApp::PageOpener opener;
    return opener;
}

CQuintalexApp::StartupTips& TipsHook() {
    static CQuintalexApp::StartupTips tips;
    return tips;
}

// "/name" or "-name", ASCII case ignored.
bool IsSwitch(const QString& argument, const char* name) {
    // The size test comes first, so that reading argument[0] is valid for an empty argument; a
    // lone "/" or "-" is no switch either.
    return argument.size() > 1 && (argument[0] == QLatin1Char('/') || argument[0] == QLatin1Char('-')) &&
           argument.mid(1).compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// A page shipped beside the program, as a file URL.
QString HelpPageUrl(const char* name) {
    const QString path = QString::fromStdString(GetProgramFolder()) + QStringLiteral("resources/help/") +
                         QString::fromLatin1(name);
    // The path is made absolute because the browser may run in another working directory. Full
    // encoding turns a space in the folder name into %20, so the URL stays one unbroken word.
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded);
}

void ShowNoBrowser(const QString& url) {
    Messages().Show(Utf8ToCp1252Text(("No web browser is set up to open " + url + ".").toStdString()));
}

void OpenPage(const QString& url) {
    if (OpenerHook()) {
        OpenerHook()(url);
        return;
    }
    // The desktop's opener hands the page to the browser; without one, or when it finds no browser, the user is
    // told once. The URL is one argument; no shell sees it.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        ShowNoBrowser(url);
        return;
    }
    // The process lives on the heap with the application as parent, because start returns at once
    // and the opener outlives this call. One of the two handlers below deletes it when it is done.
    auto* process = new QProcess(QCoreApplication::instance());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    // This handler covers each opener that did start: a crash or a non-zero exit code brings the
    // message, and the object is released in either case.
    QObject::connect(process, &QProcess::finished, process, [process, url](int code, QProcess::ExitStatus status) {
        if (status != QProcess::NormalExit || code != 0) {
            ShowNoBrowser(url);
        }
        process->deleteLater();
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, url](QProcess::ProcessError error) {
        // A process that fails to start never emits finished, so the message and the release
        // happen here. Other errors are left alone: a crash also emits finished, and handling it
        // twice would show the message twice.
        if (error == QProcess::FailedToStart) {
            ShowNoBrowser(url);
            process->deleteLater();
        }
    });
    process->start(opener, {url});
}

}  // namespace

// Defined outside the unnamed namespace, unlike the other hooks, so code in other source files can
// link to it.
CQuintalexApp::RecoveryReopener& RecoveryReopenerHook() {
    static CQuintalexApp::RecoveryReopener reopener;
    return reopener;
}

void ShowStartupTips() {
    // An installed hook replaces the dialog entirely; nothing modal is run then.
    if (TipsHook()) {
        TipsHook()();
        return;
    }
    CTipsDlgQX tips(nullptr);
    RunModal(tips);
}

void CQuintalexApp::SetUpdateFetcher(UpdateFetcher fetcher) { FetcherHook() = std::move(fetcher); }
void CQuintalexApp::SetPageOpener(PageOpener opener) { OpenerHook() = std::move(opener); }
void CQuintalexApp::OpenWebPage(const QString& url) { OpenPage(url); }
void CQuintalexApp::SetRecoveryReopener(RecoveryReopener reopener) { RecoveryReopenerHook() = std::move(reopener); }
void CQuintalexApp::SetStartupTips(StartupTips tips) { TipsHook() = std::move(tips); }

std::string CQuintalexApp::UpdateHost() { return AppProfile().GetString("QXSetting", "UpdateHost", ""); }

void CQuintalexApp::AddHelpCommands() {
    // The commands are registered before the main frame is looked at, so they exist even without
    // one. The menu is built only if the frame is already there when this method is called.
    OnCommand(kCmdAbout, [this] { OnAppAbout(); });
    OnCommand(kCmdHomePage, [this] { OnHomePage(); });
    OnCommand(kCmdShortcutKeys, [this] { OnShortcutKeys(); });
    OnCommand(kCmdCheckForUpdate, [this] { OnCheckForUpdate(); });
    // The host is read again at each update, so a changed setting enables or disables the command
    // without a restart.
    OnUpdate(kCmdCheckForUpdate, [](CmdUI& ui) { ui.Enable(!UpdateHost().empty()); });
    if (!mainFrame_) {
        return;
    }
    QMenu* help = mainFrame_->HelpMenu();
    if (help == nullptr) {
        help = mainFrame_->menuBar()->addMenu(QStringLiteral("&Help"));
        // Only a menu made here is connected here. Refreshing it just before it opens lets the
        // OnUpdate handler above grey out the update check.
        QObject::connect(help, &QMenu::aboutToShow, help, [this, help] { router_.UpdateMenu(help); });
    }
    struct Item {
        uint32_t id;
        const char* text;
    };
    const Item items[] = {{kCmdAbout, "&About Quintalex..."},
                          {kCmdHomePage, "Quintalex &HomePage"},
                          {kCmdShortcutKeys, "Quintalex &Shortcut Keys"},
                          {kCmdCheckForUpdate, "Check for Update..."}};
    // The separator sets these items off from those the menu already has; an empty menu gets none,
    // so it does not begin with a line.
    if (!help->actions().isEmpty()) {
        help->addSeparator();
    }
    for (const Item& item : items) {
        help->addAction(router_.AddAction(item.id, QString::fromLatin1(item.text), mainFrame_.get(), false));
    }
}

void CQuintalexApp::OnAppAbout() {
    // The picture is registered before the dialog is constructed, so it is already available to
    // it.
    RegisterAboutPicture();
    CAboutDlg about(GetMainFrameWnd());
    RunModal(about);
}

void CQuintalexApp::OnHomePage() { OpenPage(HelpPageUrl("index.html")); }

void CQuintalexApp::OnShortcutKeys() { OpenPage(HelpPageUrl("WinShortcut.html")); }

void CQuintalexApp::OnCheckForUpdate() { CheckForUpdate(false); }

// The menu command and the timed check meet here. The host is tested again because the menu
// command arrives without having tested it.
void CQuintalexApp::CheckForUpdate(bool automatic) {
    const std::string host = UpdateHost();
    if (host.empty()) {
        return;
    }
    ::CheckForUpdate(host, automatic, FetcherHook());
}

void CQuintalexApp::CheckForUpdateIfDue() {
    // Without an update host there is nothing to ask, and nothing is recorded.
    if (settings_.AutoCheckUpdate2 != 1 || UpdateHost().empty()) {
        return;
    }
    const int64_t now = GetClock().UnixTime();
    // With a last check at 1000000, a call at 1604799 returns and one at 1604800 goes on. A stored
    // time in the future, as after the clock was set back, holds checks off until seven days past
    // it.
    if (lastCheckUpdate_ + kUpdateInterval > now) {
        return;  // exactly 7 days is due
    }
    CheckForUpdate(true);
    // The time is recorded whatever came of the check, since CheckForUpdate returns no result; a
    // failed attempt also waits out the interval. The member serves this run and the profile entry
    // keeps the time for later ones.
    lastCheckUpdate_ = now;
    AppProfile().WriteString("QXSetting", "LastCheckUpdate2", FormatCheckTime(now));
}

// Returns true when a switch was dealt with, even if its work failed; the error then goes to
// stderr. The embedding switches get a pass of their own over all arguments, so "/reg /Embedding"
// prints the notice and registers nothing.
bool CQuintalexApp::HandleStartupSwitches(const QStringList& arguments) {
    for (const QString& argument : arguments) {
        // No container can start the program: it has no embedding server on Linux.
        if (IsSwitch(argument, "Embedding") || IsSwitch(argument, "Automation")) {
            std::fprintf(stderr, "%s\n", kEmbeddingUnavailable);
            return true;
        }
    }
    for (const QString& argument : arguments) {
        std::string error;
        // This comparison is exact, unlike IsSwitch: "-reg" and "/REG" do not match.
        if (argument == QLatin1String("/reg")) {
            // The desktop entry and the file type, for this program file.
            const std::string program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().toStdString();
            if (!RegisterDesktopIntegration(program, error)) {
                std::fprintf(stderr, "%s\n", error.c_str());
            }
            return true;
        }
        if (IsSwitch(argument, "unregister") || IsSwitch(argument, "unregserver")) {
            if (!UnregisterDesktopIntegration(error)) {
                std::fprintf(stderr, "%s\n", error.c_str());
            }
            return true;
        }
    }
    return false;
}
