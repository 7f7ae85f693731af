// The once-only notice ("Quintalex Notice" with "Do not show again.") and the "Tip of the Day" dialog, which
// shows the tips of "tips.txt" in the style-sets folder one at a time and remembers where it stopped.
#pragma once

#include <QDialog>
#include <QString>

#include <memory>
#include <string>

#include "ui/dialogs/tips_reader.h"

class QCheckBox;
class QLabel;
class QPushButton;

class NoticeBox : public QDialog {
public:
    static constexpr int kText = 1151;
    static constexpr int kDoNotShow = 1150;

    explicit NoticeBox(QWidget* parent = nullptr);

    // Shows the text unless the profile key of section "QXSetting" holds 0; OK stores 0 under the key when "Do not
    // show again." is checked, else 1; Cancel stores nothing.
    void ShowOnce(const QString& text, const char* key);

private:
    QLabel* text_ = nullptr;
    QCheckBox* doNotShow_ = nullptr;
};

class CTipsDlgQX : public QDialog {
public:
    static constexpr int kPicture = 1127;
    static constexpr int kTipText = 1128;
    static constexpr int kNextTip = 1129;
    static constexpr int kShowAtStartUp = 1130;
    static constexpr const char* kDidYouKnow = "Did you know...";                       // 57645
    static constexpr const char* kFileNotFound =
        "Tips file not found in the [Quintalex User Data v7] directory.";              // 57646
    static constexpr const char* kReadTrouble = "Trouble reading the tips file";      // 57647

    // Prepares the first tip: the file is found (or written from the program's own copy), its time stamp
    // compared with the one stored, and the reading placed where the last run stopped.
    explicit CTipsDlgQX(QWidget* parent = nullptr);
    // Stores where the reading stands when a file was read.
    ~CTipsDlgQX() override;

    QString TipText() const;
    void ReadNextTip();
    void OnNextTip();

    // "&Close": stores "StartUp" from the check box. Escape stores nothing.
    void accept() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void ShowTip(const std::string& tip);

    std::unique_ptr<TipsReader> file_;
    QLabel* tip_ = nullptr;
    QCheckBox* showAtStartUp_ = nullptr;
    QPushButton* next_ = nullptr;
    QWidget* picture_ = nullptr;
    bool noTip_ = false;
};

// The full path of "tips.txt" in the style-sets folder; empty when the folder cannot be had.
std::string TipsFilePath();
