// "Application-wide Preferences": the zoom of new windows, text anti-aliasing, the caret order in fractions and
// the behaviour switches of section "QXSetting". OK writes the profile and the application's loaded copies of the
// settings; Cancel (after Factory Setting too) writes nothing.
#pragma once

#include <QDialog>

#include <cstdint>
#include <string>

class QCheckBox;
class QComboBox;
class QRadioButton;

// The time of the last update check as "LastCheckUpdate2" holds it: "%m/%d/%Y %H:%M:%S" in local time.
std::string FormatCheckTime(int64_t seconds);
// False for a text of another form.
bool ParseCheckTime(const std::string& text, int64_t* seconds);

class CPreferenceDlg : public QDialog {
public:
    static constexpr int kZoomList = 1117;
    static constexpr int kAntiAliasingOff = 1392;
    static constexpr int kWestern = 1083;
    static constexpr int kEastern = 1084;
    static constexpr int kKeepSelection = 1275;
    static constexpr int kConfirmDelete = 1370;
    static constexpr int kAlertFormat = 1274;
    static constexpr int kMissingFonts = 1276;
    static constexpr int kAutoSave = 1277;
    static constexpr int kAutoRecover = 1138;
    static constexpr int kNotifyUpdate = 1139;
    static constexpr int kFactorySetting = 1093;
    static constexpr const char* kConfirmWarning =
        "UnChecking this option allows deleting buttons from the palette\nwithout confirmation. please be careful "
        "if this option is off.";  // 57659

    explicit CPreferenceDlg(QWidget* parent = nullptr);

    // Each run shows the profile and the loaded settings afresh.
    void showEvent(QShowEvent* event) override;
    void accept() override;

    void OnFactorySetting();

private:
    QCheckBox* Check(int id) const;

    QComboBox* zoom_ = nullptr;
    QRadioButton* western_ = nullptr;
    QRadioButton* eastern_ = nullptr;
};
