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

// A window the palette shows at a screen point, kept there while it is shown. A window manager that takes such a
// window back after it was hidden can leave Qt taking it to stand at 0,0 while the screen shows it in place (its
// clicks, tips and drags would then miss): moved anywhere else while shown, the window is put back, a few times at
// most for each showing, so that a manager that holds it elsewhere is not fought.
class PalettePlacedWindow {
public:
    explicit PalettePlacedWindow(QWidget& window) : window_(window) {}
    // Moves the window's top left corner to a screen point and shows it there.
    void ShowAt(QPoint place);

private:
    void KeepPlace();

    QWidget& window_;
    QPoint place_;
    int32_t putBack_ = 0;
    bool watching_ = false;
};

// The drop-down of a palette: a frameless tool window shown without activation or focus, so the palette row keeps
// the pointer while it is open. It is owned by the palette's window (the window manager keeps it with that window);
// the palette closes it when its window is minimized or goes, and when the program loses the activation.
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
    PalettePlacedWindow placed_{*this};
};

class CToolPalette;

// The groups a docked palette has no room for: a frameless tool window, shown without activation or focus below
// the palette's extension button, holding the face buttons of the groups that stand past the palette's last shown
// row. A click on a face opens the group's drop-down below the window, under the face's column; a right click (or
// Ctrl+click) tears the group off. Owned and closed as the drop-down is.
class CToolOverflow : public QWidget {
public:
    explicit CToolOverflow(CToolPalette& palette);

    // Shows the buttons of the groups from `first` to the last, with the window's top left corner at `anchor` in
    // screen coordinates, moved as far as it must to stand whole on the screen holding the anchor.
    void ShowFrom(size_t first, QPoint anchor);
    void Hide();
    size_t FirstGroup() const { return first_; }
    // A group's button in the window; nothing (kNoPaletteRect) for a group the window does not hold.
    myrect ButtonRect(size_t group) const;
    std::optional<size_t> GroupAt(int32_t x, int32_t y) const;
    // The columns of buttons for a number of groups.
    int32_t Columns(size_t groups) const;
    // Marks the button of the group whose drop-down is open (none for -1).
    void SetOpenGroup(int32_t group);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // The size the buttons of the groups take.
    QSize SizeFor(size_t groups) const;

    CToolPalette& palette_;
    size_t first_ = 0;
    int32_t hover_ = -1;
    int32_t open_ = -1;
    PalettePlacedWindow placed_{*this};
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
    // When the shown rows cannot hold every group, the last place of the last shown row holds the extension
    // button instead, which opens the overflow window with the groups from there on. The groups whose buttons
    // stand on the palette (all of them when they fit), and the extension button (nothing when every group fits).
    size_t GroupsOnBar();
    myrect ExtensionRect();
    // The overflow window, and opening it below the extension button (false when every group fits).
    CToolOverflow& Overflow() { return *overflow_; }
    bool OpenOverflow();
    // Opens the drop-down of a group held by the overflow window below it, under the group's button there (the
    // window open).
    bool OpenOverflowGroup(size_t group);
    // Closes the drop-down opened from the overflow window; the window stays open.
    void CloseOverflowDropDown();
    void LayoutGroups();
    bool GetGroupRectAt(int32_t x, int32_t y, myrect& out);
    myrect ButtonRect(size_t group);
    bool OpenPopupAt(int32_t x, int32_t y);
    bool HitTestGroup(int32_t x, int32_t y);
    // Closes the drop-down and the overflow window and takes the frames and labels away.
    void ResetHover();
    // Shows the group shortcut labels until the next change of the row.
    void DrawShortcutLabels();
    void ClearShortcutLabels();
    bool ShortcutLabelsShown() const { return labels_; }
    void TearOffGroup(int32_t x, int32_t y);
    // Tears a group off into its detached window, opened at a point on the screen.
    void TearOffGroupAt(size_t group, QPoint anchor);
    virtual void InsertItem(uint32_t group, uint32_t item) = 0;

    // A group's face and drop-down pictures (the group must exist).
    const CTransparentBitmap& Face(size_t group) const { return groups_[group]->face; }
    const CTransparentBitmap& DropDown(size_t group) const { return groups_[group]->dropDown; }
    // Draws a group's face with its top left corner at a point.
    void DrawFace(QPainter& painter, size_t group, mypoint at);
    // The size of a group button, and how far apart the buttons stand along a row and from row to row.
    QSize ButtonSize() const;
    QPoint ButtonPitch() const;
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
    void hideEvent(QHideEvent* event) override;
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
    void EnsureLayout();
    // Opens a group's drop-down with its top left corner below a point on the screen.
    void ShowDropDown(size_t group, QPoint anchor);
    void PaintExtension(QPainter& painter, const myrect& r) const;
    // Whether an object is the palette's window or a window that one stands over (a floating bar's main window).
    bool HoldsPalette(const QObject* object) const;

    std::vector<std::unique_ptr<Group>> groups_;
    std::unique_ptr<CToolPopup> popup_;
    std::unique_ptr<CToolOverflow> overflow_;
    size_t onBar_ = 0;              // the groups whose buttons stand on the palette
    myrect extension_ = kNoPaletteRect;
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
