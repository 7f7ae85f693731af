// The user item palette: the user's own row of favourite template and symbol items in the user-item bar. A click
// inserts an entry into the active equation as one undoable step; entries are dragged to reorder them, dropped
// in from the palettes, deleted with Alt+click or the context menu, scrolled with the scroll bar and the wheel,
// and kept in "UserItemList.qxd" of the user-data folder (read once after the bar is made, written when the
// palette goes).
#pragma once

#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <vector>

#include "foundation/myrect.h"
#include "ui/frames/palettes/palette_geometry.h"
#include "ui/frames/palettes/palette_item_window.h"
#include "ui/frames/palettes/user_item_list.h"

class CToolPalette;
class QScrollBar;

class CUserItemPalette : public QWidget {
public:
    static constexpr uint32_t kDeleteCommandId = 32894;
    static constexpr uint32_t kAutoScrollMs = 200;

    explicit CUserItemPalette(QWidget* parent = nullptr);
    ~CUserItemPalette() override;

    // Makes the palette a child of the bar with a control id (1000).
    bool Create(QWidget* parent, int32_t id);
    int32_t Id() const { return id_; }
    // The palettes whose drop-down pictures show the entries (the tab bar's template and symbol palettes).
    void SetSourcePalettes(CToolPalette* templates, CToolPalette* symbols);
    // Classic view: the zoom the entries are drawn at.
    void SetZoomPercent(int32_t percent);
    int32_t ZoomPercent() const { return zoomPercent_; }
    // Grey views: the cells again for the docked palettes' zoom level.
    void RecalcForZoom();
    // The palette's size at the docked palettes' zoom level for its entries.
    PaletteSize GetPaletteSize() const;

    // ---- The file ----
    void LoadItemList();
    void SaveItemList();
    // The file's path; empty when the user-data folder cannot be had.
    static std::string ItemListPath();

    // ---- Entries ----
    const UserItemList& List() const { return list_; }
    // Adds an entry (before the drop mark during a drop); an entry already in the list or naming no cell of
    // its group's grid is not added.
    bool AddItem(uint32_t kind, uint32_t group, uint32_t item);
    // Moves an entry before the drop mark.
    bool MoveItem(uint32_t kind, uint32_t group, uint32_t item);
    bool AddItemFromStrings(std::string_view kind, std::string_view group, std::string_view item);
    // Deletes the entry under the last pointer position, asking first when "Check" is 1 (0 deletes at once,
    // other values delete nothing); false when no entry is there.
    bool DeleteItemAtCursor();
    // Clears the drop mark and repaints.
    void Refresh();
    // Moves the first visible entry back by n (forward for negative n) and repaints.
    void ScrollBy(int32_t n);
    // During a drag: one step toward the start or the end while the point is in a scroll zone, at most once per
    // 200 ms.
    void AutoScroll(int32_t x, int32_t y);
    // During a drag: the drop mark from the entry under the point (the entry count when none).
    void UpdateDropMark(int32_t x, int32_t y);

    // ---- Cells ----
    bool ItemAt(PaletteItemRef& out, int32_t x, int32_t y);
    bool CellRectAt(myrect& out, int32_t x, int32_t y);
    bool IndexAt(int32_t& out, int32_t x, int32_t y);
    void LayoutCells(bool force);
    const std::vector<myrect>& Cells() const { return cells_; }
    int32_t FirstVisible() const { return firstVisible_; }
    int32_t DropMark() const { return list_.DropMark(); }
    const PaletteScrollZones& Zones() const { return zones_; }
    QScrollBar* ScrollBar() const { return scrollBar_; }
    // The client area above the scroll bar.
    PaletteSize ClientSize() const;
    bool OwnDragRunning() const { return ownDrag_; }
    const myrect& HoverRect() const { return hover_; }
    // The context menu while it is shown.
    QMenu* ContextMenu() const { return menu_; }
    // Starts the drag of an entry; false when it could not start.
    bool StartItemDrag(uint32_t kind, uint32_t group, uint32_t item);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void OnScrollAction(int action);
    void SetFrame(const myrect& r, PaletteFrame frame);
    // The picture of an entry and where it goes in a cell; nothing when it has none.
    struct EntryPicture;
    std::optional<EntryPicture> PictureOf(const PaletteItemRef& ref, const myrect& cell) const;
    // Whether a drag over the palette may drop here; the item it carries.
    std::optional<PaletteItemRef> DropItem(const QDropEvent& event) const;
    void StopAutoScroll();

    int32_t id_ = 0;
    UserItemList list_;
    bool listLoaded_ = false;
    bool saveAllowed_ = true;
    int32_t firstVisible_ = 0;
    myrect layoutRect_;
    bool laidOut_ = false;
    std::vector<myrect> cells_;
    PaletteScrollZones zones_;
    QPointer<CToolPalette> templates_;
    QPointer<CToolPalette> symbols_;
    bool buttonDown_ = false;
    QPoint downPoint_;
    bool ownDrag_ = false;
    myrect hover_ = kNoPaletteRect;
    myrect framed_ = kNoPaletteRect;
    PaletteFrame frame_ = PaletteFrame::None;
    QPoint lastPoint_{-1, -1};
    int32_t dragSource_ = -1;
    uint32_t lastScrollTick_ = 0;
    int32_t zoomPercent_ = 100;
    QScrollBar* scrollBar_ = nullptr;
    bool settingBar_ = false;
    QPointer<QMenu> menu_;
    QTimer autoScroll_;
    QPoint dragPoint_;
};

// The user item palette of the frame in use (the main frame, or the embedded run's frame); null when none.
CUserItemPalette* FrameUserItemPalette();
