// The alignment dialogs of the template at the caret: Fence Alignment, Large Operator Alignment, Vertical
// Alignment for Templates and Sub/Superscript box alignment. Each shows its choice in the document on Preview,
// keeps it on OK, puts the start value back on Cancel (each a recorded command), and keeps a user default in
// section "QXSetting" that new templates take.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/dialogs/element_dialog.h"

class CAlignmentChoiceDialog : public CElementDialog {
    Q_OBJECT

public:
    uint32_t GetValue() const { return value_; }

protected:
    CAlignmentChoiceDialog(QWidget* parent, const char* caption, int widthUnits, int heightUnits, uint32_t value);
    // One radio per value, from `firstId` on, in value order.
    QRadioButton* AddChoice(int id, const char* text, int x, int y, int cx, int cy = 10);
    // Checks the radio of a value; none for a value without one.
    void ShowValue(uint32_t value);
    // The value of the first checked radio; `none` when no radio is checked.
    uint32_t FirstChecked(uint32_t none) const;

    uint32_t value_;
    uint32_t startValue_;
    QButtonGroup* choices_ = nullptr;
    std::vector<QRadioButton*> radios_;
};

class CFenceDlg : public CAlignmentChoiceDialog {
    Q_OBJECT

public:
    static constexpr uint32_t kFactoryValue = 2;
    CFenceDlg(QWidget* parent, uint32_t value);

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
};

class CLargeOpDlg : public CAlignmentChoiceDialog {
    Q_OBJECT

public:
    CLargeOpDlg(QWidget* parent, uint32_t value);

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    void Apply(uint32_t value);
};

class CRootDlg : public CAlignmentChoiceDialog {
    Q_OBJECT

public:
    CRootDlg(QWidget* parent, uint32_t value);

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
};

class CScriptBoxAlignment : public CElementDialog {
    Q_OBJECT

public:
    static constexpr int kIdLevelList = 1189;
    static constexpr int kIdShift = 1193;
    static constexpr int kIdShiftUnit = 1194;
    static constexpr int kIdFirstRadio = 1280;
    static constexpr int kIdPreview = 1198;
    static constexpr int kIdFactory = 1195;
    static constexpr int kIdUseDefault = 1196;
    static constexpr int kIdMakeDefault = 1197;

    CScriptBoxAlignment(QWidget* parent, uint32_t level, uint32_t option, int32_t shift);
    uint32_t GetOption() const { return option_; }
    int32_t GetShift() const { return shift_; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    void ShowOption(uint32_t option);
    void EnableShift(bool on);
    // The shift the field holds, held to -100..100; the field shows the held value.
    int32_t ReadShift();

    uint32_t option_;
    uint32_t startOption_;
    uint32_t level_;
    int32_t shift_;
    int32_t startShift_;
    QButtonGroup* choices_ = nullptr;
    std::vector<QRadioButton*> radios_;
};
