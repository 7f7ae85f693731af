// The "Font" dialog for a selection that may mix faces, styles and sizes, and the "Other Size" dialog that asks
// for one point size in any unit. Both feed the engine's font command; what they leave unchosen stays as it is.
#pragma once

#include <QDialog>
#include <QString>

#include <cstdint>

class QComboBox;
class QLabel;
class QLineEdit;

// A size typed into either dialog is refused on OK outside this range (points).
inline constexpr float kMinDialogPointSize = 1.0f;
inline constexpr float kMaxDialogPointSize = 127.0f;
inline constexpr const char* kDialogSizeRangeMessage = "Please enter a size between 1.0 and 127.0 pt.";

// The font the dialog opens with: an empty face, a style of -1 or a size of 0 stand for a mixed selection.
struct FontDialogStart {
    QString face;
    int32_t styleBits = 0;  // 1 bold, 2 italic
    float pointSize = 0.0f;
};

class CFontDlg1 : public QDialog {
public:
    static constexpr int kFaceCombo = 1136;
    static constexpr int kStyleCombo = 1137;
    static constexpr int kSizeCombo = 1138;
    static constexpr const char* kSample = "AaBbcde YyZz 0123";

    explicit CFontDlg1(const FontDialogStart& start, QWidget* parent = nullptr);

    // The face or style of the selection is mixed: that combo box opens empty. Called before the run.
    void SetFaceMixed() { faceMixed_ = true; }
    void SetStyleMixed() { styleMixed_ = true; }

    // After OK: what was chosen (a combo box left empty is not), and the values.
    bool IsFaceChosen() const { return !faceMixed_; }
    bool IsStyleChosen() const { return !styleMixed_; }
    bool IsSizeChosen() const { return !sizeMixed_; }
    float GetExtraValue() const { return size_; }
    QString Face() const { return face_; }
    uint16_t StyleBits() const { return styleBits_; }

    // The combo boxes get their values and lose the selection of what is mixed.
    void showEvent(QShowEvent* event) override;
    void accept() override;

private:
    void UpdateSample();

    QComboBox* faceBox_ = nullptr;
    QComboBox* styleBox_ = nullptr;
    QComboBox* sizeBox_ = nullptr;
    QLabel* sample_ = nullptr;
    FontDialogStart start_;
    bool faceMixed_ = false;
    bool styleMixed_ = false;
    bool sizeMixed_ = false;
    bool initialised_ = false;
    float size_ = 0.0f;
    QString face_;
    uint16_t styleBits_ = 0;
};

class COtherSizeDlg : public QDialog {
public:
    static constexpr int kValueEdit = 1020;
    static constexpr int kUnitList = 1032;

    explicit COtherSizeDlg(QWidget* parent = nullptr);

    // Before each run: the field shows the current size in points; false (the dialog is not to run) without an
    // active document.
    bool Prepare(bool haveDocument, float currentPoints);
    // After OK: the size in points.
    float SizePoints() const { return sizePoints_; }

    void accept() override;

private:
    void OnValueEdited();
    void OnUnitChanged();
    uint32_t ChosenUnit() const;

    QComboBox* units_ = nullptr;
    QLineEdit* value_ = nullptr;
    float sizePoints_ = 0.0f;
    uint32_t shownUnit_ = 2;
};
