// The floating "Size" window: the active equation's width, height and baseline and its four export margins, in
// the unit chosen on the window (pt, q, mm, inch or pica). Without a document the values are empty and the unit
// box is disabled.
#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <functional>

#include "ui/frames/combos/format_combo_rules.h"
#include "ui/frames/palettes/palette_bars.h"

class CQuintalexDoc;
class QComboBox;
class QLabel;

// The pictures of the window's values: width, height, baseline, then the top, left, right and bottom margins.
inline constexpr int32_t kSizeBarFirstPicture = 1720;
inline constexpr int32_t kSizeBarLastPicture = 1726;
void RegisterSizeBarPictures();

class CSizeInfoDialogBar : public COccupiedBar {
public:
    static constexpr uint32_t kBarId = 59397;
    static constexpr int kUnitBoxId = 1174;
    // The value texts' ids: width, height, baseline, top, left, right, bottom margin.
    static constexpr int kValueIds[7] = {1178, 1179, 1180, 1185, 1186, 1187, 1188};

    explicit CSizeInfoDialogBar(QWidget* parent = nullptr);

    // Builds the window's controls, titles it "Size", selects "pt" and shows the values.
    bool Create(QWidget* parent, uint32_t id);
    // Where the values come from (default: the active document).
    void SetDocumentSource(std::function<CQuintalexDoc*()> source) { source_ = std::move(source); }
    // Shows the values of the document now.
    void UpdateValues();

    QComboBox* UnitBox() const { return unitBox_; }
    // The texts of the seven values, in the order of kValueIds.
    std::array<QString, 7> ValueTexts() const;
    QLabel* Value(int id) const;

private:
    // Widens the values too narrow for their texts, and the window with them, so that every value shows whole;
    // the window keeps at least the size it was made with.
    void FitValues();

    std::function<CQuintalexDoc*()> source_;
    QSize madeSize_;
    int valueWidth_ = 0;
    int sureLength_ = -1;  // the longest value text the made width surely holds (-1: not worked out yet)
    QComboBox* unitBox_ = nullptr;
    std::array<QLabel*, 7> values_{};
};
