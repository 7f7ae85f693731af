// The bars the palettes live in: the occupied bar (a face-coloured bar of fixed docked and floating sizes, with a
// ridge along its leading edge while docked), the template, symbol and user-item bars that hold a palette, the
// content of a detached palette window (the group's picture on the face colour) and the detached window itself,
// a window that only ever floats.
#pragma once

#include <QDockWidget>
#include <QPointer>
#include <QSizeGrip>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <optional>

#include "foundation/myrect.h"
#include "ui/frames/palettes/palette_geometry.h"
#include "ui/frames/palettes/palette_item_window.h"

#include "ui/frames/controls/transparent_bitmap.h"
#include "ui/frames/palettes/bar_rules.h"

// Where a bar widget is: found from the toolbar or dock window holding it (a bar held by neither floats).
BarDock DockOfBar(const QWidget* bar);

class COccupiedBar : public QWidget {
public:
    explicit COccupiedBar(QWidget* parent = nullptr);

    // Takes the title and the sizes: lengths size.cx, thicknesses size.cy, floating size.
    bool Create(QWidget* parent, const QString& title, QSize size);
    void SetDockedSize(int32_t cx, int32_t cy) { sizes_.SetDockedSize(cx, cy); }
    bool IsHorzDocked() const { return ::IsHorzDocked(DockOfBar(this)); }
    BarDock Dock() const { return DockOfBar(this); }
    const OccupiedBarSizes& Sizes() const { return sizes_; }

    // The size the bar takes where it is now, by the rules of its class; `stretch` gives the stretch length.
    BarExtent CalcFixedLayout(bool stretch, bool horizontal) const { return Layout(Dock(), stretch, horizontal); }
    // A docked bar asks for its floating length; its row or column gives it the rest.
    QSize sizeHint() const override;
    // A docked bar gives way along its row (the window is never held wider by it); a floating one can be sized
    // down to the docked size pair.
    QSize minimumSizeHint() const override;

protected:
    // The fixed layout at a place.
    virtual BarExtent Layout(BarDock dock, bool stretch, bool horizontal) const;
    void paintEvent(QPaintEvent* event) override;
    // The width of the frame's top dock row and the height of its left dock column.
    int32_t RowWidth() const;
    int32_t ColumnHeight() const;

    OccupiedBarSizes sizes_;
};

// A bar holding a palette (template, symbol or user item). Until a palette lands, the bar holds an empty area of
// the palette's size, placed as the palette will be.
class CPaletteItemBar : public COccupiedBar {
public:
    CPaletteItemBar(PaletteBarKind kind, QWidget* parent = nullptr);
    PaletteBarKind Kind() const { return kind_; }
    QWidget* Palette() const { return palette_; }
    // Puts the palette into the bar in place of the empty area (the bar owns it).
    void SetPalette(QWidget* palette);

    // Classic view: the zoom the palette is drawn at.
    void SetZoomPercent(int32_t percent);
    int32_t ZoomPercent() const { return zoomPercent_; }
    // Grey views: the sizes of the palette at the docked palettes' zoom level.
    void RecalcForZoom();
    // The palette's size at the docked palettes' current zoom level.
    virtual BarExtent PaletteSize() const;

    // What a bar docked along the top or bottom edge adds to its thickness for the rows its palette's group
    // buttons wrap onto at the bar's width (0 while they stand in one row). The further rows take only the
    // height the window has beyond its smallest one and beyond the further rows of its other palette bars: a bar
    // shows as many of them as fit, and more when the window grows taller.
    int32_t WrapHeight() const { return wrapHeight_; }
    // The rows past the first are asked for, never held: the window's smallest height leaves them out.
    QSize minimumSizeHint() const override;

protected:
    BarExtent Layout(BarDock dock, bool stretch, bool horizontal) const override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // The window's height changes the room for the further rows.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The wrap height again for the bar's width and the window's room; the bar asks for its new size when it
    // changed.
    void UpdateWrapHeight();

    PaletteBarKind kind_;
    int32_t wrapHeight_ = 0;
    QPointer<QWidget> watchedWindow_;
    int32_t zoomPercent_ = 100;
    QWidget* palette_;
};

class CTemplateItemDialogBar : public CPaletteItemBar {
public:
    explicit CTemplateItemDialogBar(QWidget* parent = nullptr) : CPaletteItemBar(PaletteBarKind::Template, parent) {}
};
class CSymbolItemDialogBar : public CPaletteItemBar {
public:
    explicit CSymbolItemDialogBar(QWidget* parent = nullptr) : CPaletteItemBar(PaletteBarKind::Symbol, parent) {}
};
class CUserItemDialogBar : public CPaletteItemBar {
public:
    explicit CUserItemDialogBar(QWidget* parent = nullptr) : CPaletteItemBar(PaletteBarKind::UserItem, parent) {}
    // The view's wheel: when the screen point lies on the bar, its palette scrolls by the wheel steps (toward the
    // start for a turn away from the user) and the turn is taken.
    bool ScrollByWheel(int32_t steps, int32_t screenX, int32_t screenY);
};

// The content of a detached palette window: the group's drop-down picture at (0, 0) over the face colour inside a
// raised frame, the key colour transparent.
class CToolFloat : public CPaletteItemWindow {
public:
    explicit CToolFloat(QWidget* parent = nullptr);
    bool Create(QWidget* parent, uint32_t kind, uint32_t group, int32_t pictureId);
    // Classic view: the zoom the picture is stretched by.
    void SetZoomPercent(int32_t percent);
    int32_t ZoomPercent() const { return zoomPercent_; }
    // The image size of the group's detached window: the picture stretched by the zoom in the classic view, as
    // it is in the grey views.
    BarExtent GetImageSize() const;
    QSize sizeHint() const override;
    int32_t PictureId() const { return pictureId_; }
    const CTransparentBitmap& Image() const { return image_; }

    // The frame rectangle of an item of the detached window's grid (at the detached windows' zoom level).
    bool GetItemRect(uint32_t item, myrect& out) const override;
    std::optional<uint32_t> ItemAt(int32_t x, int32_t y) const override;

    // The cells of the picture, and the same cells laid out for the window's width (fewer columns when it is
    // narrower than the picture).
    PaletteCells PictureCells() const;
    PaletteCells Layout() const;
    // The smallest size that shows every item whole at a width: one column wide at least, and as high as the
    // rows the items then take. Nothing (0, 0) without a picture.
    BarExtent MinimumFor(int32_t width) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    ::PaletteSize Picture() const { return {image_.GetWidth(), image_.GetHeight()}; }
    // The frame of the cell at a column and row of the window.
    myrect CellFrame(int32_t column, int32_t row) const;

    int32_t pictureId_ = 0;
    int32_t zoomPercent_ = 100;
    CTransparentBitmap image_;
};

// A detached palette window: always floating, opened with its content's picture as the client area below a title
// strip of its own; the user sizes it by grips at its four corners and the items flow into the new width. It never
// becomes smaller than the smallest floating window, nor so small that a row of items is cut off.
class CFloatDialogBar : public QDockWidget {
public:
    explicit CFloatDialogBar(QWidget* parent = nullptr);
    bool Create(QWidget* parent, uint32_t kind, uint32_t group, int32_t pictureId, const QString& title);
    bool IsCreated() const { return created_; }
    void SetZoomPercent(int32_t percent);
    // The sizes again from the content (after the detached windows' zoom level changed).
    void RecalcSizes();
    const FloatBarSizes& Sizes() const { return sizes_; }
    CToolFloat* Content() const { return content_; }
    // The sizing grips: top left, top right, bottom left, bottom right.
    QSizeGrip* Grip(int corner) const {
        return corner >= 0 && corner < 4 ? grips_[static_cast<size_t>(corner)] : nullptr;
    }
    // The smallest size of the items' area at a width of the window's items' area.
    QSize ContentMinimum(int width) const;
    // The window's rectangle when the grip at `corner` (as Grip) of a window at `start` moved by `by`: the
    // opposite corner stays, and the size keeps to the smallest one (every row shown at the new width).
    QRect SizedFromCorner(int corner, const QRect& start, QPoint by) const;
    // Sizes the items' area to `size` as far as the smallest size at that width allows (a size from the
    // settings), at most as large as the screen's work area.
    void SetFloatingSize(BarExtent size);
    // Moves the window (never sizes it) so that the work area of the screen showing most of it shows all of it;
    // a window larger than the work area keeps its top left corner there.
    void KeepOnScreen();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // What the window adds around its content's client area.
    QSize Chrome() const;
    void PlaceGrips();
    // The items' smallest size for a width of them becomes the window's.
    void HoldMinimum(int contentWidth);

    static constexpr int kFloatGripSize = 8;  // the side of a corner grip, in pixels

    CToolFloat* content_;
    FloatBarSizes sizes_;
    bool created_ = false;
    int grip_ = kFloatGripSize;
    std::array<QSizeGrip*, 4> grips_{};
};
