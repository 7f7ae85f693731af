// The "Define Shape" page of the style-definition sheet: the space kinds of the space bar and Shift+space bar,
// the sum and integral designs, and the arrow head as five numbers with a live preview and eleven presets. The
// page never writes the document; the sheet reads its controls.
#pragma once

#include <QSpinBox>

#include <array>
#include <cstdint>
#include <functional>

#include "app/framework/property_sheet.h"
#include "model/arrow_presets.h"
#include "ui/frames/controls/transparent_bitmap.h"

class QComboBox;
class QFrame;
class QLabel;
class CArrowPreviewItem;
class CDefineShapePage;

// A spin of the arrow numbers: each step asks the page, which refuses a step that leaves the limits (the value
// then stays as it was, silently). The scale spin runs the other way: its up arrow lowers the number.
class CArrowSpin : public QSpinBox {
public:
    CArrowSpin(CDefineShapePage* page, int id, QWidget* parent);
    void stepBy(int steps) override;

protected:
    StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }
    QString textFromValue(int value) const override;

private:
    CDefineShapePage* page_;
    int id_;
};

// Where a design picture stands: draws the picture its page names now, the key colour transparent.
class CShapePicture : public QWidget {
public:
    CShapePicture(std::function<int32_t()> picture, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<int32_t()> picture_;
    CTransparentBitmap bitmap_;
};

class CDefineShapePage : public PropertyPage {
public:
    static constexpr int kSpaceList = 1135;
    static constexpr int kShiftSpaceList = 1136;
    static constexpr int kSumList = 1138;
    static constexpr int kIntegralList = 1139;
    static constexpr int kPresetList = 1159;
    static constexpr int kHeightSpin = 1102;
    static constexpr int kPeakSpin = 1162;
    static constexpr int kCenterSpin = 1163;
    static constexpr int kThicknessSpin = 1164;
    static constexpr int kScaleSpin = 1165;
    static constexpr int kFirstNumberLabel = 1167;  // 1167 to 1171, one per spin
    static constexpr int kPreviewId = 1166;
    static constexpr int kSumFrame = 2271;
    static constexpr int kIntegralFrame = 2272;
    static constexpr int32_t kSumPictures[2] = {1701, 1702};
    static constexpr int32_t kIntegralPictures[3] = {1706, 1707, 1708};

    CDefineShapePage();
    void OnInitDialog() override;
    bool Loaded() const { return loaded_; }

    // Shows the spins' numbers in their labels and the preview; every spin enabled while "Document Setting" is
    // chosen.
    void RefreshArrowFields();
    // A preset chosen: its numbers in the spins; the spins enabled only for "Document Setting".
    void OnArrowPresetChange();
    // A step of a spin asked for: true (and the number shown) when the new number stays within its limits.
    bool OnSpinDelta(int id, int position, int delta);

    // ---- For the style-definition sheet ----
    CArrowSpin* Spin(int id) const;
    QComboBox* List(int id) const;
    // The five numbers the spins show, and the numbers of preset row 0 (the document's head when the page opened).
    ArrowNumbers SpinNumbers() const;
    const ArrowPreset& Preset(int row) const { return presets_[static_cast<size_t>(row)]; }
    // Every control holds a value the sheet can apply.
    bool FieldsValid() const { return true; }

private:
    void BuildControls();

    std::array<ArrowPreset, kArrowPresetCount + 1> presets_;
    std::array<CArrowSpin*, 5> spins_{};
    std::array<QLabel*, 5> numbers_{};
    CArrowPreviewItem* preview_ = nullptr;
    CShapePicture* sumFrame_ = nullptr;
    CShapePicture* integralFrame_ = nullptr;
    bool loaded_ = false;
};

// Registers the drawing of the sum and integral design pictures (once).
void RegisterShapePictures();
