// The About box: the program's picture with its name and an equation, the version and the build date.
#pragma once

#include <QDialog>
#include <QRect>

class CAboutDlg : public QDialog {
public:
    static constexpr int kDialogId = 1472;
    static constexpr int kPictureId = 320;
    static constexpr int kPictureWidth = 458;
    static constexpr int kPictureHeight = 297;
    static constexpr const char* kTitle = "Quintalex Mini v8.4";
    // Where the two lines are drawn, in client pixels.
    static QRect VersionRect() { return QRect(QPoint(15, 300), QPoint(398, 314)); }
    static QRect BuildDateRect() { return QRect(QPoint(15, 315), QPoint(299, 329)); }
    // "Version No. : Quintalex Mini v8.4  (v8.42-r32)" and "Build Date : Mar. 5, 2018".
    static QString VersionLine();
    static QString BuildDateLine();

    explicit CAboutDlg(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Registers the drawing of the About picture with the program's pictures (once per process is enough).
void RegisterAboutPicture();
