// The small controls of the palettes, the size bar and the dialogs: a picture named by its text, the nudge pad,
// the number edit and the icon list. Dialogs name the first two by class ("transparentbmp", "nudgebuttons").
#pragma once

#include <QLineEdit>
#include <QListWidget>
#include <QPainterPath>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>

#include "ui/frames/controls/transparent_bitmap.h"

// The pictures of the controls.
inline constexpr int32_t kNudgePadPicture = 1710;          // 59 x 60, the nine raised arrow keys
inline constexpr int32_t kNudgePadDisabledPicture = 1711;  // the same greyed
inline constexpr int32_t kNudgeHorizontalPicture = 1712;   // small left-right arrow
inline constexpr int32_t kNudgeVerticalPicture = 1713;     // small up-down arrow
// The key colour of "transparentbmp" pictures.
inline constexpr CanvasColor kBitmapItemKey = CanvasRgb(0, 128, 128);
// The message number the nudge pad's parent receives with a completed press.
inline constexpr uint32_t kNudgeMessage = 0x400 + 5;

// Start-up calls that make the two classes available to dialogs (and draw their pictures on demand). Both succeed,
// also when called again.
bool RegisterTransparentBitmapClass();
bool RegisterNudgeButtonsClass();
// A control of a registered class ("transparentbmp" or "nudgebuttons", ASCII case ignored) with its text and
// control id; null for a class that is not registered.
QWidget* CreateRegisteredControl(const QString& className, const QString& text, int controlId, QWidget* parent);

// Shows the picture whose id is the low 16 bits of the number its text starts with (the first 64 characters
// count; no number gives 0 and nothing is shown), centred, with the key colour RGB(0, 128, 128) transparent.
class CTransparentBitmapItem : public QWidget {
public:
    explicit CTransparentBitmapItem(const QString& text, QWidget* parent = nullptr);
    const QString& Text() const { return text_; }
    int32_t BitmapId() const { return id_; }
    const CTransparentBitmap& Bitmap() const { return bitmap_; }
    // Where the picture's top-left corner goes in the widget.
    QPoint PictureOrigin() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    int32_t id_ = 0;
    CTransparentBitmap bitmap_;
};

// The number a control text names: optional blanks, an optional sign and decimal digits, as many as fit into 32
// bits (more saturate); 0 when there are none. Only the first 64 characters are read.
int32_t ControlTextNumber(const QString& text);

// A nine-region pad: up-left, up, up-right, left, centre, right, down-left, down, down-right (0 to 8). Pressing a
// region and releasing on it emits Nudged((control id & 0xFFFF) | (region << 16)); releasing elsewhere emits
// nothing. Every press first emits ButtonDown (the frame closes the palette drop-downs on it).
class CNudgeButtonsItem : public QWidget {
    Q_OBJECT
public:
    explicit CNudgeButtonsItem(int controlId = 0, QWidget* parent = nullptr);
    int ControlId() const { return controlId_; }
    void SetControlId(int controlId) { controlId_ = controlId; }
    // The image's top-left corner in the widget.
    QPoint Origin() const;
    // The region under a widget point (pixel centres count), -1 for none; tested 0 to 8.
    int RegionAt(QPoint point) const;
    // A region's shape relative to the image origin.
    static const QPainterPath& RegionPath(int region);
    int PressedRegion() const { return pressed_; }
    bool ShownPressed() const { return shownPressed_; }
    QSize sizeHint() const override { return QSize(59, 60); }

Q_SIGNALS:
    void ButtonDown();
    void Nudged(quint32 code);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int controlId_;
    int pressed_ = -1;
    bool shownPressed_ = false;
};

// An edit box that refuses typed letters (a to z, A to Z) with the asterisk beep; every other key goes to the
// box. Pasted letters are not filtered; a key or a paste that would give a number a second decimal separator
// (SizeTextReadsWhole), which the number would stop at, is refused with the same beep.
// Refuses, with the asterisk beep, a key or a paste that would give a number of a size field a second decimal
// separator (SizeTextReadsWhole).
void KeepSizeTextWhole(QLineEdit* edit);

class CNumEdit : public QLineEdit {
public:
    explicit CNumEdit(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// A list of one-line texts, 16 pixels per item, drawn with the system colours. Each item carries a number (-1 when
// added); no image list is ever attached, so the numbers pick no pictures.
class CIconListBox : public QListWidget {
public:
    static constexpr int kItemHeight = 16;
    explicit CIconListBox(QWidget* parent = nullptr);
    // Appends a text; its index.
    int AddItem(const QString& text);
    // Inserts a text before an index (-1 appends); its index, or -1 when the index lies beyond the end.
    int InsertItem(int index, const QString& text);
    int GetItemData(int index) const;
    bool SetItemData(int index, int data);
};

// The pictures 1710 to 1713 (registered by the class registrations).
QImage DrawControlPicture(int32_t id);
