// What the drop-down and the detached window have in common: a window of palette items where the item under the
// pointer is framed, a click inserts the item into the active equation and pressing and moving drags it.
#pragma once

#include <QPoint>
#include <QWidget>

#include <cstdint>
#include <optional>

#include "foundation/myrect.h"

class QPainter;

// The rectangle no button or item is framed at.
inline const myrect kNoPaletteRect(-1, -1, -1, -1);

// The frame a button or item is marked with.
enum class PaletteFrame : uint8_t { None, Hover, Pressed };

// Paints a button's or item's frame: raised (2-pixel edges of the system colour `lightIndex` at the left and top,
// shadow at the right and bottom) or sunken (shadow at the left and top, highlight at the right and bottom).
void PaintPaletteFrame(QPainter& painter, const myrect& r, PaletteFrame frame, int lightIndex);

// Inserts a palette item into the active document by its kind: 0 a template, 1 a symbol. With Alt held the item
// goes to the user palette instead and nothing is inserted. False when
// nothing was inserted (no active document or view, Alt held, another kind).
bool InsertPaletteItem(uint32_t kind, uint32_t group, uint32_t item, Qt::KeyboardModifiers modifiers);

// Starts the drag of one palette item (12 bytes under the item type); false when the drag could not start.
bool StartPaletteItemDrag(uint32_t kind, uint32_t group, uint32_t item, QObject* origin);

class CPaletteItemWindow : public QWidget {
public:
    explicit CPaletteItemWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

    // The frame rectangle of an item; false when the item is beyond the picture's grid.
    virtual bool GetItemRect(uint32_t item, myrect& out) const = 0;
    virtual std::optional<uint32_t> ItemAt(int32_t x, int32_t y) const = 0;
    bool StartItemDrag(uint32_t item) { return StartPaletteItemDrag(kind_, group_, item, this); }

    uint32_t Kind() const { return kind_; }
    uint32_t Group() const { return group_; }
    const myrect& HoverRect() const { return hover_; }

protected:
    // An item shows its name (PaletteItemToolTip) as its tool tip.
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

    // After a click on an item: the window holding the active equation gets the keyboard back.
    void GiveKeysToEquation();
    // Paints the frame of the hovered or pressed item; `hoverLight` colours the raised frame's light edges.
    void PaintItemFrame(QPainter& painter, int hoverLight) const;
    // No item framed or hovered.
    void ClearFrames();
    void SetFrame(const myrect& r, PaletteFrame frame);

    uint32_t kind_ = 0;
    uint32_t group_ = 0;
    bool buttonDown_ = false;

private:
    QPoint downPoint_;
    bool dragging_ = false;
    bool dragged_ = false;  // a drag ran since the button went down
    myrect hover_ = kNoPaletteRect;
    myrect framed_ = kNoPaletteRect;
    PaletteFrame frame_ = PaletteFrame::None;
};
