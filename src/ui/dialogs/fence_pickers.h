// The pickers of the fence, over/under bar and frame palette items: Fence Types (the left and right symbol of a
// fence, with Symmetrical, "Change the current Fence" and the height level), Horizontal Bars and Fences (the upper
// and lower bar of an over or under template) and Frame Types and Corner Options (one of 37 frame styles). Each
// choice is a picture button; one exclusive group per side.
#pragma once

#include <QWidget>

#include <cstdint>
#include <vector>

#include "ui/dialogs/element_dialog.h"

class ceq;

// A side of picture buttons: ids firstId + i, pictures cut from strips of `perStrip` cells.
class CPictureButtonSide {
public:
    void Build(CElementDialog* dialog, int firstId, int count, int perStrip, const int* stripIds, int x, int y,
               int cellUnitsX, int cellUnitsY, int columns);
    QButtonGroup* Group() const { return group_; }
    QToolButton* Button(int index) const { return buttons_[static_cast<size_t>(index)]; }
    int Count() const { return static_cast<int>(buttons_.size()); }
    // The checked index, -1 when none.
    int Checked() const;
    // Checks one index (none for an index outside the side), without click signals.
    void Check(int index);
    void EnableAll(bool on);

private:
    QButtonGroup* group_ = nullptr;
    std::vector<QToolButton*> buttons_;
};

class CFenceTypeDlg : public CElementDialog {
    Q_OBJECT

public:
    static constexpr int kIdChangeCurrent = 3303;
    static constexpr int kIdSymmetrical = 3304;
    static constexpr int kIdHeight = 3305;
    static constexpr int kIdLeftFrame = 3307;
    static constexpr int kIdRightFrame = 3308;
    static constexpr int kFirstLeftId = 2100;
    static constexpr int kFirstRightId = 2200;

    CFenceTypeDlg(QWidget* parent, bool openedOnFence);

    // The kinds chosen (65535 for an empty side) and the height level; true when the fence at the caret is to
    // change instead of a new one being inserted.
    bool GetResult(uint16_t& leftKind, uint16_t& rightKind, int32_t& step) const;

    const CPictureButtonSide& LeftSide() const { return left_; }
    const CPictureButtonSide& RightSide() const { return right_; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void paintEvent(QPaintEvent* event) override;

private:
    void OnLeftClicked(int index);
    void OnRightClicked();
    void OnSymmetrical();
    void OnHeightButton();
    void LabelHeightButton();

    bool openedOnFence_;
    CPictureButtonSide left_;
    CPictureButtonSide right_;
    ceq* fence_ = nullptr;
    int32_t startStep_ = 0;
    int32_t step_ = 0;
    uint16_t leftKind_ = 65535;
    uint16_t rightKind_ = 65535;
    bool changeResult_ = false;
};

class CHorizontalFenceTypeDlg : public CElementDialog {
    Q_OBJECT

public:
    static constexpr int kIdChangeCurrent = 3303;
    static constexpr int kIdScriptBox = 3403;
    static constexpr int kIdWidth = 3404;

    CHorizontalFenceTypeDlg(QWidget* parent, bool openedOnTemplate);

    uint16_t UpperKind() const { return upperKind_; }
    uint16_t LowerKind() const { return lowerKind_; }
    bool ChangeResult() const { return changeResult_; }
    const CPictureButtonSide& UpperSide() const { return upper_; }
    const CPictureButtonSide& LowerSide() const { return lower_; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    bool openedOnTemplate_;
    CPictureButtonSide upper_;
    CPictureButtonSide lower_;
    ceq* template_ = nullptr;
    int32_t startStep_ = 0;
    int32_t step_ = 0;
    uint16_t upperKind_ = 65535;
    uint16_t lowerKind_ = 65535;
    bool changeResult_ = false;
};

class CFrameCornerDlg : public CElementDialog {
    Q_OBJECT

public:
    static constexpr int kIdChangeFrame = 3256;

    CFrameCornerDlg(QWidget* parent, uint32_t style, bool inFrame);

    uint32_t GetStyle() const { return style_; }
    bool ChangeResult() const { return changeResult_; }
    const CPictureButtonSide& Styles() const { return styles_; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    uint32_t style_;
    bool inFrame_;
    bool changeResult_ = false;
    CPictureButtonSide styles_;
};

// Installs the pickers of the fence, bar and frame palette items for the engine's palettes and registers the
// pictures of the element dialogs; a later call installs them again when another service took their place.
void InstallElementDialogs();
