// The template and symbol palettes: a row of 18 group buttons, each opening its group's drop-down below it. A
// click on an item of the drop-down inserts it into the active equation as one undoable step; pressing and moving
// drags it; a right click (or Ctrl+click) on a button tears the group off into its detached window.
#pragma once

#include <QPoint>
#include <QWidget>

class QMimeData;
class QPainter;

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/myrect.h"
#include "ui/frames/controls/transparent_bitmap.h"
#include "ui/frames/palettes/palette_geometry.h"
#include "ui/frames/palettes/palette_group_table.h"

// The rectangle no button or item is framed at.
inline const myrect kNoPaletteRect(-1, -1, -1, -1);

// Inserts a palette item into the active document by its kind: 0 a template, 1 a symbol. With Alt held the item
// goes to the user palette instead (nothing until that palette exists) and nothing is inserted. False when
// nothing was inserted (no active document or view, Alt held, another kind).
bool InsertPaletteItem(uint32_t kind, uint32_t group, uint32_t item, Qt::KeyboardModifiers modifiers);

// Starts the drag of one palette item (12 bytes under the item type); false when the drag could not start.
bool StartPaletteItemDrag(uint32_t kind, uint32_t group, uint32_t item, QObject* origin);

// The palette item a drop carries under the item type: exactly 12 bytes naming a cell of a group's grid; nothing
// for anything else.
std::optional<PaletteItemRef> DecodePaletteItem(const QMimeData& data);

// The frame a button or item is marked with.
enum class PaletteFrame : uint8_t { None, Hover, Pressed };

// Paints a button's or item's frame: raised (2-pixel edges of the system colour `lightIndex` at the left and top,
// shadow at the right and bottom) or sunken (shadow at the left and top, highlight at the right and bottom).
void PaintPaletteFrame(QPainter& painter, const myrect& r, PaletteFrame frame, int lightIndex);

// The drop-down of a palette: a frameless tool window shown without activation or focus, so the palette row keeps
// the pointer while it is open.
class CToolPopup : public QWidget {
public:
    explicit CToolPopup(QWidget* owner);

    void SetGroup(uint32_t kind, uint32_t group);
    // Shows the bitmap (owned by the palette) at (x, y + 2) in screen coordinates, sized by the geometry.
    void ShowAt(int32_t x, int32_t y, CTransparentBitmap* bitmap);
    void Hide();
    void SetZoomPercent(int32_t percent) { zoomPercent_ = percent; }

    // The frame rectangle of an item; false when the item is beyond the picture's grid.
    bool GetItemRect(uint32_t item, myrect& out) const;
    std::optional<uint32_t> ItemAt(int32_t x, int32_t y) const;
    // Shows the item shortcut labels until the drop-down is shown again or hidden.
    void DrawShortcutLabels();
    bool StartItemDrag(uint32_t item);

    uint32_t Kind() const { return kind_; }
    uint32_t Group() const { return group_; }
    const myrect& HoverRect() const { return hover_; }
    bool LabelsShown() const { return labels_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    PaletteSize Picture() const;
    void SetFrame(const myrect& r, PaletteFrame frame);

    CTransparentBitmap* bitmap_ = nullptr;
    bool buttonDown_ = false;
    QPoint downPoint_;
    bool dragging_ = false;
    bool dragged_ = false;  // a drag ran since the button went down
    uint32_t kind_ = 0;
    uint32_t group_ = 0;
    myrect hover_ = kNoPaletteRect;
    myrect framed_ = kNoPaletteRect;
    PaletteFrame frame_ = PaletteFrame::None;
    int32_t zoomPercent_ = 100;
    bool labels_ = false;
};

class CToolPalette : public QWidget {
public:
    explicit CToolPalette(QWidget* parent = nullptr);
    ~CToolPalette() override;

    // Makes the palette a child of the parent with a control id (1000 template, 1001 symbol).
    bool Create(QWidget* parent, int32_t id);
    int32_t Id() const { return id_; }

    // Adds a group: its face and drop-down pictures of the classic view, or the first ids of its four per-zoom
    // faces and drop-downs (level k is base + k).
    void AddGroup(int32_t faceId, int32_t dropDownId);
    void AddGroup(const int32_t faceIds[4], const int32_t dropDownIds[4]);
    void SetKind(int32_t kind) { kind_ = kind; }
    int32_t Kind() const { return kind_; }
    size_t GroupCount() const { return groups_.size(); }

    void SetZoomPercent(int32_t percent);
    void ReloadBitmapsForZoom();
    PaletteSize GetPaletteSize() const;
    void LayoutGroups();
    bool GetGroupRectAt(int32_t x, int32_t y, myrect& out);
    myrect ButtonRect(size_t group);
    bool OpenPopupAt(int32_t x, int32_t y);
    bool HitTestGroup(int32_t x, int32_t y);
    void ResetHover();
    // Shows the group shortcut labels until the next change of the row.
    void DrawShortcutLabels();
    void TearOffGroup(int32_t x, int32_t y);
    virtual void InsertItem(uint32_t group, uint32_t item) = 0;

    CToolPopup& Popup() { return *popup_; }
    bool PopupOpen() const { return popupOpen_; }
    int32_t OpenGroup() const { return openGroup_; }
    const myrect& HoverRect() const { return hover_; }
    // The point at which the palette keys hit group k (0 to 17).
    QPoint GroupKeyPoint(int32_t k) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Group {
        int32_t faceIds[4] = {};
        int32_t dropDownIds[4] = {};
        bool perZoom = false;
        CTransparentBitmap face;
        CTransparentBitmap dropDown;
        myrect button;
    };
    std::optional<size_t> GroupAt(int32_t x, int32_t y);
    void SetFrame(const myrect& r, PaletteFrame frame);

    std::vector<std::unique_ptr<Group>> groups_;
    std::unique_ptr<CToolPopup> popup_;
    int32_t id_ = 0;
    bool layoutValid_ = false;
    bool buttonDown_ = false;
    bool popupOpen_ = false;
    uint32_t openTime_ = 0;
    QPoint downPoint_;
    int32_t openGroup_ = -1;
    int32_t kind_ = -1;
    myrect hover_ = kNoPaletteRect;
    myrect framed_ = kNoPaletteRect;
    PaletteFrame frame_ = PaletteFrame::None;
    int32_t zoomPercent_ = 100;
    bool labels_ = false;
};

class CTemplatePalette : public CToolPalette {
public:
    explicit CTemplatePalette(QWidget* parent = nullptr);
    void InsertItem(uint32_t group, uint32_t item) override;
};

class CSymbolPalette : public CToolPalette {
public:
    explicit CSymbolPalette(QWidget* parent = nullptr);
    void InsertItem(uint32_t group, uint32_t item) override;
};
