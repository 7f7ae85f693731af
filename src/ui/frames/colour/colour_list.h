// One scrolling list of named colours in the colour window: a row per colour with its name, a swatch, a mark of
// its colour model and, for a spot colour, a spot mark. The list shows a colour table it does not own, keeps a
// selection, and reports clicks and double clicks to the window with its notification code.
#pragma once

#include <QWidget>

#include <cstdint>
#include <vector>

#include "model/color_table.h"
#include "ui/frames/colour/colour_rules.h"

class QScrollBar;

// The pictures of the rows: the model marks (RGB and Web, CMYK, grey) and the spot mark.
inline constexpr int32_t kColourListPictureRgb = 3230;
inline constexpr int32_t kColourListPictureCmyk = 3231;
inline constexpr int32_t kColourListPictureGray = 3232;
inline constexpr int32_t kColourListPictureSpot = 3233;
void RegisterColourListPictures();

class CColorList : public QWidget {
    Q_OBJECT
public:
    explicit CColorList(QWidget* parent = nullptr);

    // Creates the list as a child of the parent with the control id (its object name).
    bool Create(QWidget* parent, uint32_t id);

    void SetTable(ceqn_color_table* table);
    ceqn_color_table* GetTable() const { return table_; }
    void SetNotifyCode(uint32_t code) { code_ = code; }
    uint32_t NotifyCode() const { return code_; }

    // The selected colour; false, with id -1 in the record, when nothing is selected.
    bool GetSelectedColor(color_unit_t* out) const;
    // The notification code while a colour is selected, else 0.
    uint32_t GetSelectedCode() const;
    int32_t Selection() const { return selection_; }
    void ClearSelection();
    // Selects the first colour with the id; nothing changes when there is none.
    void SelectById(uint32_t id);
    bool GetColorById(uint32_t id, color_unit_t* out) const;
    // A colour of the table matching the record under the mask; false without a table.
    bool FindColor(const color_unit_t& record, uint32_t* outId, uint32_t mask) const;
    // Adds a copy under a name unique in the table; false when nothing was added.
    bool AddColor(const color_unit_t& record, uint32_t* outId);
    void UpdateColor(const color_unit_t& record);
    void RemoveColor(const color_unit_t& record);
    // Moves the first row up by `steps` (down for negative steps), held in range.
    void ScrollBy(int32_t steps);

    int32_t FirstRow() const { return firstRow_; }
    int32_t VisibleRows() const;
    // The row rectangles of the list area, in the list's coordinates.
    std::vector<colour_rules::ListRect> Rows() const;
    QScrollBar* ScrollBar() const { return scroll_; }

signals:
    void colourClicked(uint32_t code);
    void colourDoubleClicked(uint32_t code);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The list area left of the scroll bar.
    colour_rules::ListRect Client() const;
    // The first row held in range and the selection kept in sight; the scroll bar follows.
    void Clamp();
    void UpdateScrollBar();
    // The index under a point, or -1.
    int32_t IndexAt(QPoint point) const;
    void Click(QPoint point, bool doubleClick);

    ceqn_color_table* table_ = nullptr;
    int32_t selection_ = -1;
    int32_t firstRow_ = 0;
    uint32_t code_ = 0;
    QScrollBar* scroll_ = nullptr;
    bool updatingScroll_ = false;
    int32_t shownCount_ = -1;  // the count the scroll bar was set for (-1 without a table)
};
