// The "Define Size" page of the style-definition sheet: the equation's eleven sizes as a number and a unit each,
// checked as the user types, converted when the unit changes, with a preview of what the focused row sizes. A size
// must stay above 0: a number of 0 or below is refused when its field is left and when the sheet asks the page.
// The page never writes the document; the sheet reads its rows.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "app/framework/property_sheet.h"
#include "platform/size_fields.h"
#include "ui/dialogs/spacing_page.h"
#include "ui/frames/controls/transparent_bitmap.h"

class QCheckBox;
class QComboBox;

// The message of a size of 0 or below.
inline constexpr int32_t kSizeAboveZeroMessage = 59401;

struct SizeRowSpec {
    const char* label;
    int16_t field;
    int16_t list;
    uint8_t sizeIndex;
    int16_t preview;  // picture id
};
inline constexpr int kSizeRowCount = 11;
extern const SizeRowSpec kSizeRows[kSizeRowCount];

// A size as a row holds it: the size index, the unit code and the value.
struct SizeRowValue {
    uint32_t index;
    uint32_t unit;
    float value;
};

class CDefineSizePage : public PropertyPage, public DialogFields {
public:
    static constexpr int kFrameId = 2270;
    static constexpr int kIntegralBox = 1370;
    static constexpr int kPreviewSide = 120;

    CDefineSizePage();
    void OnInitDialog() override;
    bool Loaded() const { return loaded_; }

    // The row (1 to 11) whose preview shows; 0 before any has the focus.
    int CurrentPreview() const { return preview_; }
    QPoint PreviewOrigin() const;

    // ---- For the style-definition sheet ----
    // False when a row holds a size of 0 or below: that row gets back the text it was last filled with, after
    // one message.
    bool FieldsValid();
    // Every row (size index, unit code, value of the field's number).
    std::vector<SizeRowValue> ReadRows() const;
    // Shows a size in the row of a size index (unit selected, value text, unit remembered); false for no row.
    bool WriteRow(uint32_t index, float value, uint32_t unit);
    uint32_t RememberedUnit(uint32_t index) const;

    // DialogFields: a check's reset text.
    void SetFieldText(int32_t controlId, std::string_view text) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Row {
        const SizeRowSpec* spec = nullptr;
        CSpacingField* field = nullptr;
        QComboBox* units = nullptr;
        uint32_t remembered = 0;
        QString filled;  // the text the page last put in the field
    };
    void BuildControls();
    void CheckRange(Row& row);
    bool CheckAboveZero(Row& row);
    void ChangeUnit(Row& row);
    void Fill(Row& row, const std::string& text);
    Row* FindRow(uint32_t index);
    uint32_t UnitOf(const Row& row) const;

    std::array<Row, kSizeRowCount> rows_{};
    CTransparentBitmap picture_;
    QCheckBox* integralBox_ = nullptr;
    QWidget* frame_ = nullptr;
    int preview_ = 0;
    bool loaded_ = false;
    bool quiet_ = false;     // the page sets a list itself: no conversion
    bool checking_ = false;  // a check is resetting a field: no second check
};

// Registers the drawing of the size previews (once).
void RegisterSizePictures();
