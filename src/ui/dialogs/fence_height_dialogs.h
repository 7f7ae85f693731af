// Adjust Fence Height (the height level of the fence at the caret and the document's fence increment) and Adjust
// Line Spacing (the leading and trailing space of the line at the caret and the document's minimum gap between
// lines). Both show their change in the document while open; Cancel puts back what they changed.
#pragma once

#include <cstdint>

#include "model/unit.h"
#include "ui/dialogs/element_dialog.h"

class ceq;

class CAdjustFenceHeight : public CElementDialog {
    Q_OBJECT

public:
    static constexpr int kIdLevel = 1201;
    static constexpr int kIdEachEnd = 1202;
    static constexpr int kIdDisplayUnit = 1203;
    static constexpr int kIdTotal = 1204;
    static constexpr int kIdChangeIncrement = 1200;
    static constexpr int kIdIncrement = 1205;
    static constexpr int kIdIncrementUnit = 1206;
    static constexpr int kIdPreview = 1199;
    static constexpr int kIncrementEntry = 84;

    // `step` the fence's height level, `fence` the fence template (may be null); with `pickOnly` the dialog never
    // changes the fence and only gives the chosen level.
    CAdjustFenceHeight(QWidget* parent, int32_t step, ceq* fence, bool pickOnly);

    int32_t GetStep() const { return step_; }

    void UpdateHeightDisplay();
    void OnPreview();

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    int32_t ChosenLevel() const;
    // Writes the typed increment into the document when its box is checked.
    void WriteIncrementIfChecked();
    cunit TypedIncrement() const;

    int32_t step_;
    cunit savedIncrement_;
    ceq* fence_;
    bool pickOnly_;
};

class CAdjustLineSpacing : public CElementDialog {
    Q_OBJECT

public:
    static constexpr int kIdLeading = 1020;
    static constexpr int kIdTrailing = 1027;
    static constexpr int kIdGap = 1028;
    static constexpr int kIdLeadingUnit = 1032;
    static constexpr int kIdTrailingUnit = 1033;
    static constexpr int kIdGapUnit = 1034;
    static constexpr int kIdPreview = 2250;

    explicit CAdjustLineSpacing(QWidget* parent);

    uint32_t GapIndex() const { return gapIndex_; }
    virtual void OnPreview();

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    struct Row {
        int edit;
        int list;
        uint32_t firstUnit;  // unit code of list position 0
        uint32_t shownUnit;
    };
    void OnUnitChanged(Row& row);
    void OnValueChanged(const Row& row);
    float ReadRow(const Row& row) const;
    uint32_t RowUnit(const Row& row) const;
    // Applies the three fields (Preview and OK).
    void Apply();

    Row rows_[3];
    uint32_t gapIndex_ = 65;
    cunit savedLeading_;
    cunit savedTrailing_;
    cunit savedGap_;
    bool started_ = false;
};
