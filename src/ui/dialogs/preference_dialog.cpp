/*
 * Lets the user edit application-wide settings and converts the update-check time to and from
 * text. The constructor just builds the controls and tags them with ids; showEvent fills them, and
 * accept writes them back. Zoom, the delete confirmation and auto recovery are read from the
 * profile, text quality from its own getter, and the other stored choices from the application's
 * loaded settings, so accept has to update both stores to keep them in step. Most check boxes have
 * no member of their own and are reached through Check by id.
 */
#include "ui/dialogs/preference_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cstdio>
#include <ctime>

#include "app/framework/dialog_items.h"
#include "app/framework/resources.h"
#include "app/quintalex_app.h"
#include "foundation/font/myfont.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/profile.h"
#include "ui/dialogs/dialog_buttons.h"

namespace {

// The position in this table is the position in the combo box, for filling, showing and storing
// alike. The loops and checks below use a fixed count of 5, so a change in length must be made
// there too.
const int kZooms[] = {100, 150, 200, 300, 400};
// Index 3 is 300, the same value showEvent takes when the profile has no zoom.
constexpr int kDefaultZoomIndex = 3;
constexpr int64_t kThirtyDays = 30 * 24 * 60 * 60;

}  // namespace

// Returns an empty text when the time cannot be turned into local time. The struct counts months
// from 0 and years from 1900, so tm_mon 2, tm_mday 5 and tm_year 124 print as 03/05/2024.
std::string FormatCheckTime(int64_t seconds) {
    const time_t t = static_cast<time_t>(seconds);
    struct tm local {};
    if (localtime_r(&t, &local) == nullptr) {
        return std::string();
    }
    char text[48];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", local.tm_mon + 1, local.tm_mday,
                  local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

bool ParseCheckTime(const std::string& text, int64_t* seconds) {
    int month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0;
    char end = 0;
    // The extra %c catches anything after the seconds: a clean text yields 6 conversions, while
    // one more character, even a blank, yields 7 and is refused.
    if (std::sscanf(text.c_str(), "%d/%d/%d %d:%d:%d%c", &month, &day, &year, &hour, &minute, &second, &end) != 6 ||
        month < 1 || month > 12 || day < 1 || day > 31 || year < 1970 || year > 9999 || hour < 0 || hour > 23 ||
        minute < 0 || minute > 59 || second < 0 || second > 60) {
        return false;
    }
    struct tm local {};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // Lets mktime find out whether daylight saving applies on that date; 0 would read a summer
    // time as standard time and shift it by the difference.
    local.tm_isdst = -1;
    const time_t t = mktime(&local);
    // mktime reports failure as -1; the caller's variable is left untouched here, as it is for a
    // malformed text.
    if (t == static_cast<time_t>(-1)) {
        return false;
    }
    *seconds = static_cast<int64_t>(t);
    return true;
}

CPreferenceDlg::CPreferenceDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Application-wide Preferences"));
    auto* top = new QVBoxLayout(this);

    auto* view = new QGroupBox(QStringLiteral("Default View options"), this);
    auto* viewRow = new QHBoxLayout(view);
    viewRow->addWidget(new QLabel(QStringLiteral("View rate for New Window:"), view));
    zoom_ = new QComboBox(view);
    for (int zoom : kZooms) {
        zoom_->addItem(QString::asprintf("%d%%", zoom));
    }
    SetDlgItemId(zoom_, kZoomList);
    viewRow->addWidget(zoom_);
    top->addWidget(view);

    auto* antiAliasing = new QCheckBox(QStringLiteral("Turn Off Anti-Aliasing for Text"), this);
    // No pointer is kept for this box, so the id is the one way showEvent and accept can find it.
    SetDlgItemId(antiAliasing, kAntiAliasingOff);
    top->addWidget(antiAliasing);

    auto* order = new QGroupBox(QStringLiteral("Cursor Movement Order (in Fraction style templates)"), this);
    auto* orderBox = new QVBoxLayout(order);
    western_ = new QRadioButton(QStringLiteral("Western - Numerator first"), order);
    eastern_ = new QRadioButton(QStringLiteral("Eastern - Denominator first"), order);
    // Two groups of their own: the dialog keeps them exclusive.
    western_->setAutoExclusive(false);
    eastern_->setAutoExclusive(false);
    SetDlgItemId(western_, kWestern);
    SetDlgItemId(eastern_, kEastern);
    orderBox->addWidget(western_);
    orderBox->addWidget(eastern_);
    // Without auto-exclusion a click on the checked button would uncheck it, so the handler sets
    // both states itself. setChecked emits no clicked signal, so the two handlers do not call each
    // other.
    connect(western_, &QRadioButton::clicked, this, [this] {
        eastern_->setChecked(false);
        western_->setChecked(true);
    });
    connect(eastern_, &QRadioButton::clicked, this, [this] {
        eastern_->setChecked(true);
        western_->setChecked(false);
    });
    top->addWidget(order);

    auto* misc = new QGroupBox(QStringLiteral("Miscellaneous"), this);
    auto* miscBox = new QVBoxLayout(misc);
    const struct {
        int id;
        const char* text;
    } checks[] = {
        {kKeepSelection, "Keep the selection when inserting a template"},
        {kConfirmDelete, "Confirm before deleting Buttons from UserItem"},
        {kAlertFormat, "Alert different file format version when opening files"},
        {kMissingFonts, "Check missing fonts while launching or opening files"},
        {kAutoSave, "Auto Save equations when Quintalex app is suspended"},
        {kAutoRecover, "Auto Recovery for unsaved windows after crash"},
    };
    for (const auto& c : checks) {
        auto* box = new QCheckBox(QString::fromLatin1(c.text), misc);
        SetDlgItemId(box, c.id);
        miscBox->addWidget(box);
    }
    miscBox->addWidget(new QLabel(QStringLiteral("(shift key while launching discards unrecovered files.)"), misc));
    auto* notify = new QCheckBox(QStringLiteral("Notify if a newer version is available for download"), misc);
    SetDlgItemId(notify, kNotifyUpdate);
    miscBox->addWidget(notify);
    top->addWidget(misc);
    top->addWidget(new QLabel(QStringLiteral("Some changes will be applied when opening a new window."), this));

    auto* buttons = new QHBoxLayout;
    auto* factory = new QPushButton(QStringLiteral("&Factory Setting"), this);
    SetDlgItemId(factory, kFactorySetting);
    buttons->addWidget(factory);
    buttons->addStretch();
    buttons->addWidget(MakeOkCancel(this));
    top->addLayout(buttons);
    connect(factory, &QPushButton::clicked, this, [this] { OnFactorySetting(); });
    // Clearing the confirmation warns each time; checking it says nothing.
    connect(Check(kConfirmDelete), &QCheckBox::clicked, this, [](bool checked) {
        if (!checked) {
            Messages().Show(LoadStringResource(57659));
        }
    });
}

// Callers use the result without testing it, so an id passed here must have been given to a check
// box in the constructor.
QCheckBox* CPreferenceDlg::Check(int id) const { return GetDlgItem<QCheckBox>(this, id); }

void CPreferenceDlg::showEvent(QShowEvent* event) {
    const Profile& profile = AppProfile();
    const int zoom = profile.GetInt(kSettingSection, "Zoom", 300);
    // A stored zoom that is not in the table, such as 250, matches nothing and leaves the default
    // of 300 selected.
    int index = kDefaultZoomIndex;
    for (int i = 0; i < 5; ++i) {
        if (kZooms[i] == zoom) {
            index = i;
        }
    }
    zoom_->setCurrentIndex(index);
    Check(kConfirmDelete)->setChecked(profile.GetInt(kSettingSection, "Check", 1) != 0);
    // Without an application object the default-constructed settings are shown.
    CQuintalexApp::Settings loaded;
    if (const CQuintalexApp* app = CQuintalexApp::Instance()) {
        loaded = app->GetSettings();
    }
    western_->setChecked(loaded.Western != 0);
    eastern_->setChecked(loaded.Western == 0);
    Check(kAntiAliasingOff)->setChecked(GetTextQuality() == 3);
    Check(kAutoRecover)->setChecked(profile.GetInt(kSettingSection, "CheckAutoRecover2", 0) != 0);
    Check(kAlertFormat)->setChecked(loaded.AlertDiffFormat != 0);
    Check(kMissingFonts)->setChecked(loaded.CheckMissingFont != 0);
    Check(kKeepSelection)->setChecked(loaded.KeepSelection != 0);
    Check(kAutoSave)->setChecked(loaded.AutoSaveWhenSuspended != 0);
    // Shown ticked and locked whatever is stored, so accept finds it on after the dialog has been
    // shown.
    Check(kNotifyUpdate)->setChecked(true);
    Check(kNotifyUpdate)->setEnabled(false);
    QDialog::showEvent(event);
}

// Changes the controls alone; nothing is stored until accept. The two lists together cover all the
// check boxes, and a new one missing from both would keep its state here.
void CPreferenceDlg::OnFactorySetting() {
    zoom_->setCurrentIndex(kDefaultZoomIndex);
    for (int id : {kAutoRecover, kAlertFormat, kAntiAliasingOff, kAutoSave}) {
        Check(id)->setChecked(false);
    }
    for (int id : {kKeepSelection, kConfirmDelete, kMissingFonts, kNotifyUpdate}) {
        Check(id)->setChecked(true);
    }
    western_->setChecked(true);
    eastern_->setChecked(false);
}

void CPreferenceDlg::accept() {
    Profile& profile = AppProfile();
    // Has to be a named object: it lives to the end of accept and so spans all the profile writes
    // below, where a temporary would end at once.
    const Profile::Batch batch(profile);
    const int index = zoom_->currentIndex();
    // currentIndex is -1 when nothing is selected; the stored zoom then stays.
    if (index >= 0 && index < 5) {
        profile.WriteInt(kSettingSection, "Zoom", kZooms[index]);
    }
    auto on = [this](int id) { return Check(id)->isChecked() ? 1 : 0; };
    profile.WriteInt(kSettingSection, "Check", on(kConfirmDelete));
    // Despite its name the profile key holds a quality of 3 or 2, not a flag; showEvent ticks the
    // box when the quality is 3.
    const int32_t quality = on(kAntiAliasingOff) != 0 ? 3 : 2;
    SetTextQuality(quality);
    profile.WriteInt(kSettingSection, "AntiAliasingOFF", quality);
    profile.WriteInt(kSettingSection, "Western", western_->isChecked() ? 1 : 0);
    profile.WriteInt(kSettingSection, "CheckAutoRecover2", on(kAutoRecover));
    profile.WriteInt(kSettingSection, "AlertDiffFormat", on(kAlertFormat));
    profile.WriteInt(kSettingSection, "KeepSelection", on(kKeepSelection));
    profile.WriteInt(kSettingSection, "AutoSaveWhenSuspended", on(kAutoSave));
    profile.WriteInt(kSettingSection, "CheckMissingFont", on(kMissingFonts));
    CQuintalexApp* app = CQuintalexApp::Instance();
    // A full copy is taken and handed back below, so the settings this dialog does not edit keep
    // their values.
    CQuintalexApp::Settings loaded = app != nullptr ? app->GetSettings() : CQuintalexApp::Settings();
    // Compares with the setting as it was before this OK, so it has to come before
    // loaded.AutoCheckUpdate2 is overwritten. It holds when the check goes from off to on.
    if (on(kNotifyUpdate) != 0 && loaded.AutoCheckUpdate2 == 0) {
        // Checking again is due at once.
        const int64_t last = GetClock().UnixTime() - kThirtyDays;
        profile.WriteString(kSettingSection, "LastCheckUpdate2", FormatCheckTime(last));
        if (app != nullptr) {
            app->SetLastCheckUpdate(last);
        }
    }
    profile.WriteInt(kSettingSection, "AutoCheckUpdate2", on(kNotifyUpdate));
    if (app != nullptr) {
        // showEvent reads these from the application, not the profile, so without this copy the
        // next opening would show the old choices.
        loaded.AntiAliasingOFF = quality;
        loaded.Western = western_->isChecked() ? 1 : 0;
        loaded.AlertDiffFormat = on(kAlertFormat);
        loaded.KeepSelection = on(kKeepSelection);
        loaded.AutoSaveWhenSuspended = on(kAutoSave);
        loaded.CheckMissingFont = on(kMissingFonts);
        loaded.AutoCheckUpdate2 = on(kNotifyUpdate);
        app->SetSettings(loaded);
    }
    QDialog::accept();
}
