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
#include "ui/frames/palettes/palette_item_window.h"

// The palette item a drop carries under the item type: exactly 12 bytes naming a cell of a group's grid; nothing
// for anything else.
std::optional<PaletteItemRef> DecodePaletteItem(const QMimeData& data);

// The drop-down of a palette: a frameless tool window shown without activation or focus, so the palette row keeps
// the pointer while it is open.
class CToolPopup : public CPaletteItemWindow {
public:
    explicit CToolPopup(QWidget* owner);

    void SetGroup(uint32_t kind, uint32_t group);
    // Shows the bitmap (owned by the palette) at (x, y + 2) in screen coordinates, sized by the geometry.
    void ShowAt(int32_t x, int32_t y, CTransparentBitmap* bitmap);
    void Hide();
    void SetZoomPercent(int32_t percent) { zoomPercent_ = percent; }

    bool GetItemRect(uint32_t item, myrect& out) const override;
    std::optional<uint32_t> ItemAt(int32_t x, int32_t y) const override;
    // Shows the item shortcut labels until the drop-down is shown again or hidden.
    void DrawShortcutLabels();
    bool LabelsShown() const { return labels_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PaletteSize Picture() const;

    CTransparentBitmap* bitmap_ = nullptr;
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
    // The group buttons flow into rows: as many stand on a row as fit the palette's width (one at least), the
    // rest wrap onto the rows below, each row a row pitch lower. The first row stands where the one row of a
    // palette wide enough for every group stands; the palette grows by a row pitch for each further row.
    int32_t ButtonsPerRow(int32_t width) const;
    int32_t RowsFor(int32_t width) const;
    int32_t RowPitch() const;
    // The rows the palette shows at most (its bar gives it no more height than that); the buttons of the rows
    // below stand outside the palette until it shows more rows.
    void SetRowLimit(int32_t rows);
    // The rows the buttons stand on at the palette's width, as far as the row limit shows them.
    int32_t ShownRows() const;
    void LayoutGroups();
    bool GetGroupRectAt(int32_t x, int32_t y, myrect& out);
    myrect ButtonRect(size_t group);
    bool OpenPopupAt(int32_t x, int32_t y);
    bool HitTestGroup(int32_t x, int32_t y);
    void ResetHover();
    // Shows the group shortcut labels until the next change of the row.
    void DrawShortcutLabels();
    void ClearShortcutLabels();
    bool ShortcutLabelsShown() const { return labels_; }
    void TearOffGroup(int32_t x, int32_t y);
    virtual void InsertItem(uint32_t group, uint32_t item) = 0;

    // A group's face and drop-down pictures (the group must exist).
    const CTransparentBitmap& Face(size_t group) const { return groups_[group]->face; }
    const CTransparentBitmap& DropDown(size_t group) const { return groups_[group]->dropDown; }
    // A group's drop-down picture for other windows that draw its items; null for a group that does not exist.
    CTransparentBitmap* DropDownPicture(size_t group) {
        return group < groups_.size() ? &groups_[group]->dropDown : nullptr;
    }
    CToolPopup& Popup() { return *popup_; }
    bool PopupOpen() const { return popupOpen_; }
    int32_t OpenGroup() const { return openGroup_; }
    const myrect& HoverRect() const { return hover_; }
    // The button framed now (hovered or pressed); empty when none is.
    const myrect& FramedRect() const { return framed_; }
    // The point at which the palette keys hit group k (0 to 17): where group k stands in one row. HitTestGroup
    // opens the group whose button stands there in one row, on whatever row it stands now.
    QPoint GroupKeyPoint(int32_t k) const;

protected:
    // Escape anywhere closes an open drop-down; a group's button shows the group's name as its tool tip.
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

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
    int32_t rowLimit_ = INT32_MAX;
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
