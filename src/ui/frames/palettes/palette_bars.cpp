/*
 * Provides the widgets that carry palettes: bars docked in the main window and detached windows
 * that show one group's items. A bar turns its stored sizes, its dock side and the zoom into Qt
 * size hints, and on a resize places the palette inside itself. A palette bar docked at the top or
 * bottom also grows by further rows, as many as the main window's height leaves room for. In a
 * detached window, CFloatDialogBar owns the frame, title strip and grips, while CToolFloat draws
 * the items and lays them out again at each width. The current view type chooses between classic
 * and per-zoom geometry at each call, and a detached window takes its sizes only after Create.
 */
#include "ui/frames/palettes/palette_bars.h"

#include <QMainWindow>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QToolBar>
#include <QPixmap>
#include <QVBoxLayout>
#include <QToolButton>
#include <QStyle>
#include <QSizeGrip>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <climits>

#include "app/app_modes.h"
#include "app/framework/palette_view_type.h"
#include "app/framework/system_colors.h"
#include "app/framework/window_metrics.h"
#include "ui/frames/palettes/palette_geometry.h"
#include "ui/frames/palettes/palette_pictures.h"
#include "ui/frames/palettes/palette_zoom.h"
#include "ui/frames/palettes/tool_palette.h"
#include "ui/frames/palettes/user_item_palette.h"

namespace {

BarDock DockOfArea(int area) {
    switch (area) {
    case Qt::BottomToolBarArea:  // the dock window areas have the same values
        return BarDock::Bottom;
    case Qt::LeftToolBarArea:
        return BarDock::Left;
    case Qt::RightToolBarArea:
        return BarDock::Right;
    default:
        return BarDock::Top;
    }
}

// The search begins at the parent, so the bar itself is not considered; a null bar or one outside
// a main window gives null.
QMainWindow* MainWindowOf(const QWidget* bar) {
    for (QWidget* w = bar != nullptr ? bar->parentWidget() : nullptr; w != nullptr; w = w->parentWidget()) {
        if (auto* window = qobject_cast<QMainWindow*>(w)) {
            return window;
        }
    }
    return nullptr;
}

void PaintFace(QPainter& painter, const QRect& r) { painter.fillRect(r, ToQColor(SystemColor(kColor3dFace))); }

// The work area (the screen less its panels) of the screen that shows most of `rect`, else the primary screen's.
QRect FloatWorkAreaOf(const QRect& rect) {
    QRect area;
    int64_t shown = 0;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect common = screen->availableGeometry().intersected(rect);
        const int64_t n = common.isEmpty() ? 0 : int64_t{common.width()} * common.height();
        // Strictly greater, so of two screens showing equal parts the first listed is kept.
        if (n > shown) {
            shown = n;
            area = screen->availableGeometry();
        }
    }
    if (shown == 0) {
        // Reached when the rectangle lies on no screen. With no screen at all the area stays
        // empty, and KeptInWorkArea then leaves the window where it is.
        const QScreen* screen = QGuiApplication::primaryScreen();
        area = screen != nullptr ? screen->availableGeometry() : QRect();
    }
    return area;
}

// A 3-D frame: highlight along the left and top edges, shadow along the right and bottom ones.
void Paint3dFrame(QPainter& painter, const QRect& r, int width = 1) {
    const QColor light = ToQColor(SystemColor(kColor3dHilight));
    const QColor shadow = ToQColor(SystemColor(kColor3dShadow));
    // Only the light sides take the given width; the shadow is one pixel wide. The shadow is
    // painted last and so covers the top right and bottom left corners.
    painter.fillRect(QRect(r.left(), r.top(), r.width(), width), light);
    painter.fillRect(QRect(r.left(), r.top(), width, r.height()), light);
    painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), shadow);
    painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), shadow);
}

}  // namespace

BarDock DockOfBar(const QWidget* bar) {
    // The walk starts at the widget itself, so it works for a dock window as well as for a bar
    // inside one, and the nearest tool bar or dock window decides. Whatever has neither above it,
    // up to its top-level window, counts as floating.
    for (const QWidget* w = bar; w != nullptr; w = w->parentWidget()) {
        if (const auto* toolBar = qobject_cast<const QToolBar*>(w)) {
            if (toolBar->isFloating()) {
                return BarDock::Floating;
            }
            const QMainWindow* window = MainWindowOf(toolBar);
            // The cast is needed because Qt's query takes a non-const pointer; the tool bar is not
            // changed.
            return window != nullptr ? DockOfArea(window->toolBarArea(const_cast<QToolBar*>(toolBar)))
                                     : BarDock::Floating;
        }
        if (const auto* dock = qobject_cast<const QDockWidget*>(w)) {
            if (dock->isFloating()) {
                return BarDock::Floating;
            }
            const QMainWindow* window = MainWindowOf(dock);
            return window != nullptr ? DockOfArea(window->dockWidgetArea(const_cast<QDockWidget*>(dock)))
                                     : BarDock::Floating;
        }
        if (w->isWindow()) {
            break;
        }
    }
    return BarDock::Floating;
}

// ---- COccupiedBar ----

COccupiedBar::COccupiedBar(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

bool COccupiedBar::Create(QWidget* parent, const QString& title, QSize size) {
    // Skipped when the parent is already right, because setParent hides the widget even then.
    if (parent != nullptr && parentWidget() != parent) {
        setParent(parent);
    }
    setWindowTitle(title);
    sizes_.Create(size.width(), size.height());
    updateGeometry();
    return true;
}

// Outside a main window there is no dock row to measure, so the length given at creation serves
// instead.
int32_t COccupiedBar::RowWidth() const {
    const QMainWindow* window = MainWindowOf(this);
    return window != nullptr ? window->width() : sizes_.horzLength;
}

int32_t COccupiedBar::ColumnHeight() const {
    const QMainWindow* window = MainWindowOf(this);
    return window != nullptr ? window->height() : sizes_.vertLength;
}

BarExtent COccupiedBar::Layout(BarDock dock, bool stretch, bool horizontal) const {
    return OccupiedFixedLayout(sizes_, dock, stretch, horizontal, RowWidth(), ColumnHeight());
}

// A docked bar asks for its floating width as its length, not for the whole row, so bars can share
// a row. After Create with 150 by 40 the plain bar hints 150 by 40 at the top and 40 by 150 at the
// left.
QSize COccupiedBar::sizeHint() const {
    const BarDock dock = Dock();
    const BarExtent floating = Layout(BarDock::Floating, false, true);
    if (dock == BarDock::Floating) {
        return QSize(floating.cx, floating.cy);
    }
    if (::IsHorzDocked(dock)) {
        return QSize(floating.cx, Layout(dock, false, true).cy);
    }
    return QSize(Layout(dock, false, false).cx, floating.cx);
}

// The docked size serves as the smallest floating size. A docked bar may shrink to 32 along its
// row, but its thickness is held at the hint.
QSize COccupiedBar::minimumSizeHint() const {
    const BarDock dock = Dock();
    if (dock == BarDock::Floating) {
        return QSize(sizes_.dockedCx, sizes_.dockedCy);
    }
    const QSize hint = sizeHint();
    return ::IsHorzDocked(dock) ? QSize(kFloatBarMinimum, hint.height()) : QSize(hint.width(), kFloatBarMinimum);
}

// The whole rectangle must be filled first: the constructor sets WA_OpaquePaintEvent, so Qt does
// not clear the background.
void COccupiedBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintFace(painter, rect());
    const BarDock dock = Dock();
    if (dock != BarDock::Floating) {
        // The ridge along the leading edge.
        const QRect ridge = ::IsHorzDocked(dock) ? QRect(1, 0, 3, height()) : QRect(0, 1, width(), 3);
        Paint3dFrame(painter, ridge);
    }
    // Painted after the ridge, so the outer frame covers the ridge's ends.
    Paint3dFrame(painter, rect());
}

// ---- Palette bars ----

CPaletteItemBar::CPaletteItemBar(PaletteBarKind kind, QWidget* parent)
    : COccupiedBar(parent), kind_(kind), palette_(new QWidget(this)) {
    // An empty widget holds the place until SetPalette is called, so palette_ can be used without
    // a null test.
    palette_->setObjectName(QStringLiteral("palette"));
}

// Takes ownership: the former palette is deleted and the new one becomes a child. Null is ignored,
// and so is the palette already held, which would otherwise be deleted and then used.
void CPaletteItemBar::SetPalette(QWidget* palette) {
    if (palette == nullptr || palette == palette_) {
        return;
    }
    const QRect place = palette_->geometry();
    delete palette_;
    palette_ = palette;
    palette_->setParent(this);
    // The new palette takes over the old place because no resize event need follow, and it must be
    // shown since setParent hides it.
    palette_->setGeometry(place);
    palette_->show();
}

// The stored sizes stay unscaled; Layout applies the percentage in the classic view. Multiplying
// sizes_ here as well would scale them twice.
void CPaletteItemBar::SetZoomPercent(int32_t percent) {
    zoomPercent_ = percent;
    if (auto* palette = dynamic_cast<CToolPalette*>(palette_)) {
        palette->SetZoomPercent(percent);
    } else if (auto* user = dynamic_cast<CUserItemPalette*>(palette_)) {
        user->SetZoomPercent(percent);
    }
    updateGeometry();
}

BarExtent CPaletteItemBar::PaletteSize() const {
    const PaletteMetrics m = PaletteZoom::Get().Metrics(0);
    const auto* user = dynamic_cast<const CUserItemPalette*>(palette_);
    // A user item palette reports its own size. The per-zoom rules cover the other bars, and a
    // user item bar whose palette is not yet set.
    const ::PaletteSize size = user != nullptr                        ? user->GetPaletteSize()
                               : kind_ == PaletteBarKind::UserItem ? PerZoomUserPaletteSize(m, 0)
                                                                   : PerZoomPaletteSize(m);
    return {size.cx, size.cy};
}

// Call this after the zoom level has changed, as the new sizes are read from the current metrics.
// They are stored before the palette reloads and before the rows are counted again.
void CPaletteItemBar::RecalcForZoom() {
    const BarExtent size = PaletteSize();
    sizes_.floatWidth = size.cx;
    sizes_.floatHeight = size.cy;
    sizes_.horzLength = size.cx;
    sizes_.horzThickness = size.cy;
    // Docked at a side the palette stands upright, so its height becomes the bar's width: a
    // palette of 300 by 40 makes a bar 40 wide.
    sizes_.vertThickness = size.cy;
    if (auto* palette = dynamic_cast<CToolPalette*>(palette_)) {
        palette->ReloadBitmapsForZoom();
    } else if (auto* user = dynamic_cast<CUserItemPalette*>(palette_)) {
        user->RecalcForZoom();
    }
    // A wrap height is never negative, so -1 differs from any result and UpdateWrapHeight is sure
    // to store one and ask for a new layout. Readers use max(wrapHeight_, 0) so that -1 counts as
    // no further rows.
    wrapHeight_ = -1;  // the rows again at the new size
    UpdateWrapHeight();
    updateGeometry();
}

// The further rows are added after the zoom scaling, as their height comes from the palette's own
// row pitch in pixels. A thickness of 40 with two further rows of 20 becomes 80.
BarExtent CPaletteItemBar::Layout(BarDock dock, bool stretch, bool horizontal) const {
    BarExtent extent = PaletteBarFixedLayout(kind_, sizes_, dock, stretch, horizontal, RowWidth(), ColumnHeight(),
                                             PaletteViewType() == kPaletteViewClassic, zoomPercent_);
    if (::IsHorzDocked(dock) && horizontal) {
        extent.cy += std::max(wrapHeight_, 0);
    }
    return extent;
}

// The further rows are left out so that the main window can still shrink to one row per bar.
// UpdateWrapHeight relies on this: it measures the room above the window's smallest height, and
// rows counted there would use up the very room they need.
QSize CPaletteItemBar::minimumSizeHint() const {
    QSize least = COccupiedBar::minimumSizeHint();
    if (::IsHorzDocked(Dock())) {
        least.setHeight(least.height() - std::max(wrapHeight_, 0));
    }
    return least;
}

// Decides how many rows the palette may show and how much the bar grows for them. If the width
// calls for 4 rows of 20 pixels and the room is 50, two further rows fit, so the limit is 3 rows
// and the wrap height 40.
void CPaletteItemBar::UpdateWrapHeight() {
    auto* palette = dynamic_cast<CToolPalette*>(palette_);
    int32_t wrap = 0;
    if (palette != nullptr && isVisible() && ::IsHorzDocked(Dock())) {
        // The palette's width in the bar, as PalettePlacement gives it to a wide docked bar.
        const int32_t paletteWidth = std::max(width() - 12, 1);
        const int32_t pitch = std::max(palette->RowPitch(), 1);
        int32_t further = palette->RowsFor(paletteWidth) - 1;
        if (const QMainWindow* window = MainWindowOf(this)) {
            // The room beyond the window's smallest height (which leaves every further row out), less what the
            // other palette bars' further rows take of it.
            int64_t room = int64_t{window->height()} - window->minimumSizeHint().height();
            // The room is shared by all palette bars under the same window, so a bar that wrapped
            // earlier keeps its rows and this one gets what is left.
            for (const QWidget* child : window->findChildren<QWidget*>()) {
                const auto* other = dynamic_cast<const CPaletteItemBar*>(child);
                if (other != nullptr && other != this) {
                    room -= std::max(other->wrapHeight_, 0);
                }
            }
            // Whole rows only, and no room or negative room gives none. The clamp needs RowsFor to
            // have returned at least 1, or its upper bound would fall below 0.
            further = static_cast<int32_t>(std::clamp<int64_t>(room / pitch, 0, further));
        }
        palette->SetRowLimit(1 + further);
        wrap = further * pitch;
    } else if (palette != nullptr) {
        // Floating, docked at a side or hidden, the palette may use as many rows as it needs and
        // the bar adds nothing.
        palette->SetRowLimit(INT32_MAX);
    }
    // The new layout resizes the bar, which leads back here; stopping at an unchanged value ends
    // that circle.
    if (wrap != wrapHeight_) {
        wrapHeight_ = wrap;
        updateGeometry();
    }
}

// Rows are counted only for a visible bar, so showing it is a moment to count them. The main
// window above may have changed since the last time, so the event filter moves from the old one to
// the new one.
void CPaletteItemBar::showEvent(QShowEvent* event) {
    COccupiedBar::showEvent(event);
    QWidget* window = MainWindowOf(this);
    if (window != watchedWindow_) {
        if (watchedWindow_ != nullptr) {
            watchedWindow_->removeEventFilter(this);
        }
        watchedWindow_ = window;
        if (window != nullptr) {
            window->installEventFilter(this);
        }
    }
    UpdateWrapHeight();
}

bool CPaletteItemBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == watchedWindow_ && event->type() == QEvent::Resize) {
        const auto* resize = static_cast<QResizeEvent*>(event);
        // Only the height changes the room for further rows; a change of width reaches the bar
        // through its own resizeEvent.
        if (resize->size().height() != resize->oldSize().height()) {
            UpdateWrapHeight();
        }
    }
    // The event is only observed and goes on to the window as usual.
    return COccupiedBar::eventFilter(watched, event);
}

void CPaletteItemBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The row limit is set for the new width before the palette gets its new geometry, so the
    // palette is not laid out with the old limit.
    UpdateWrapHeight();
    const std::optional<myrect> place = PalettePlacement(width(), height(), Dock() == BarDock::Floating);
    // While the bar has no width or no height, the palette keeps its last place.
    if (!place) {
        return;
    }
    palette_->setGeometry(place->left, place->top, place->right - place->left, place->bottom - place->top);
    palette_->raise();
    if (kind_ != PaletteBarKind::UserItem) {
        RefreshPalettes(0xFFFFFFFFu);  // no drop-down stays open over a moved palette
    }
}

// The position is in screen coordinates. True means the pointer is over the bar, even if there is
// no user item palette to scroll, so the caller can tell whose wheel turn it was.
bool CUserItemDialogBar::ScrollByWheel(int32_t steps, int32_t screenX, int32_t screenY) {
    const QRect window(mapToGlobal(QPoint(0, 0)), size());
    if (!window.contains(screenX, screenY)) {
        return false;
    }
    if (auto* user = dynamic_cast<CUserItemPalette*>(Palette())) {
        user->ScrollBy(steps);
    }
    return true;
}

// ---- CToolFloat ----

CToolFloat::CToolFloat(QWidget* parent) : CPaletteItemWindow(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

bool CToolFloat::Create(QWidget* parent, uint32_t kind, uint32_t group, int32_t pictureId) {
    kind_ = kind;
    group_ = group;
    pictureId_ = pictureId;
    if (parent != nullptr && parentWidget() != parent) {
        setParent(parent);
    }
    // The order counts: the picture is loaded and scaled before GetImageSize reads its width and
    // height, and any item frame of a former picture is dropped.
    image_.LoadBitmap(pictureId);
    image_.SetScale(zoomPercent_);
    ClearFrames();
    const BarExtent size = GetImageSize();
    resize(size.cx, size.cy);
    update();
    return true;
}

QSize CToolFloat::sizeHint() const {
    const BarExtent size = GetImageSize();
    return QSize(size.cx, size.cy);
}

// Only the picture's scale changes here; the widget keeps its size until
// CFloatDialogBar::SetZoomPercent calls RecalcSizes.
void CToolFloat::SetZoomPercent(int32_t percent) {
    zoomPercent_ = percent;
    image_.SetScale(percent);
}

BarExtent CToolFloat::GetImageSize() const {
    const ::PaletteSize picture{image_.GetWidth(), image_.GetHeight()};
    const ::PaletteSize size = PaletteViewType() == kPaletteViewClassic
                                   ? ClassicDetachedImageSize(ClassicScale(zoomPercent_), picture)
                                   : PerZoomDetachedImageSize(picture);
    return {size.cx, size.cy};
}

// The grid as drawn in the picture, whatever the widget's width. Layout gives the grid at the
// present width, and the two together tell where each item has moved.
PaletteCells CToolFloat::PictureCells() const {
    return PaletteViewType() == kPaletteViewClassic
               ? ClassicDetachedCells(ClassicScale(zoomPercent_), Picture())
               : PerZoomDetachedCells(PaletteZoom::Get().Metrics(1), Picture());
}

PaletteCells CToolFloat::Layout() const {
    return PaletteViewType() == kPaletteViewClassic
               ? ClassicDetachedLayout(ClassicScale(zoomPercent_), Picture(), width())
               : PerZoomDetachedLayout(PaletteZoom::Get().Metrics(1), Picture(), width());
}

// The smallest size that shows the items at the given width. ContentMinimum passes 0 to learn the
// narrowest width and then asks again with a real width for the height.
BarExtent CToolFloat::MinimumFor(int32_t width) const {
    const ::PaletteSize size = PaletteViewType() == kPaletteViewClassic
                                   ? ClassicDetachedMinimum(ClassicScale(zoomPercent_), Picture(), width)
                                   : PerZoomDetachedMinimum(PaletteZoom::Get().Metrics(1), Picture(), width);
    return {size.cx, size.cy};
}

// Both the cell's place in the picture and its place in the widget come from here, so a copied
// cell has the same size in both.
myrect CToolFloat::CellFrame(int32_t column, int32_t row) const {
    return PaletteViewType() == kPaletteViewClassic
               ? ClassicDetachedFrame(ClassicScale(zoomPercent_), column, row)
               : PerZoomDetachedFrame(PaletteZoom::Get().Metrics(1), column, row);
}

void CToolFloat::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintFace(painter, rect());
    Paint3dFrame(painter, rect().adjusted(0, 0, -1, -1), 2);
    const PaletteCells cells = PictureCells();
    const PaletteCells laid = Layout();
    // With the picture's own number of columns nothing has moved, and the picture can be drawn in
    // one piece.
    if (laid.columns == cells.columns) {
        image_.DrawTransparent(painter, 0, 0, image_.GetWidth(), image_.GetHeight(), 0, 0, kPaletteKeyColor);
    } else {
        // Narrower than the picture: each cell of the picture is copied to its place in the fewer columns.
        const BarExtent size = GetImageSize();
        QPixmap picture(std::max(size.cx, 1), std::max(size.cy, 1));
        // Starts transparent so that the parts in the key colour let the face painted below show
        // through.
        picture.fill(Qt::transparent);
        {
            // The inner block ends this painter before the pixmap is drawn from; a pixmap should
            // not be read while a painter is still active on it.
            QPainter into(&picture);
            image_.DrawTransparent(into, 0, 0, image_.GetWidth(), image_.GetHeight(), 0, 0, kPaletteKeyColor);
        }
        const int32_t count = cells.columns * cells.rows;
        // Items keep their number and only change cell. From 6 columns to 4, item 7 is taken from
        // column 1 of row 1 and put in column 3 of row 1.
        for (int32_t i = 0; i < count; ++i) {
            const myrect from = CellFrame(i % cells.columns, i / cells.columns);
            const myrect to = CellFrame(i % laid.columns, i / laid.columns);
            painter.drawPixmap(QPoint(to.left, to.top), picture,
                               QRect(from.left, from.top, from.right - from.left, from.bottom - from.top));
        }
    }
    // Drawn last, so the frame around an item lies over the picture.
    PaintItemFrame(painter, kColor3dFace);
}

void CToolFloat::resizeEvent(QResizeEvent* event) {
    CPaletteItemWindow::resizeEvent(event);
    // The items stand elsewhere at another width: no frame stays where an item was.
    ClearFrames();
    update();
}

// The number of items comes from the picture and the position from the present layout. False
// leaves out as it was; testing the column count first also prevents a division by zero.
bool CToolFloat::GetItemRect(uint32_t item, myrect& out) const {
    const PaletteCells cells = PictureCells();
    const PaletteCells laid = Layout();
    if (laid.columns <= 0 || item >= static_cast<uint32_t>(cells.columns) * static_cast<uint32_t>(cells.rows)) {
        return false;
    }
    const auto column = static_cast<int32_t>(item % static_cast<uint32_t>(laid.columns));
    const auto row = static_cast<int32_t>(item / static_cast<uint32_t>(laid.columns));
    out = CellFrame(column, row);
    return true;
}

// Takes a point in the widget's own coordinates and uses the same view type, scale and metrics as
// the drawing, so an item is hit where it is shown.
std::optional<uint32_t> CToolFloat::ItemAt(int32_t x, int32_t y) const {
    const ::PaletteSize client{width(), height()};
    return PaletteViewType() == kPaletteViewClassic
               ? ClassicDetachedItemAt(ClassicScale(zoomPercent_), Picture(), client, mypoint(x, y))
               : PerZoomDetachedItemAt(PaletteZoom::Get().Metrics(1), Picture(), client, mypoint(x, y));
}

// ---- CFloatDialogBar ----

namespace {

// The title strip of a detached palette window: the group's name and a close button. The presses it leaves to the
// window (all but the button's) move the window.
class FloatTitleBar : public QWidget {
public:
    // The inset is the width of the corner grips, which lie over both ends of this strip; it keeps
    // the name and the button clear of them. The button takes no focus, so a click on it leaves
    // the keyboard where it was.
    FloatTitleBar(QDockWidget* bar, int inset) : QWidget(bar), inset_(inset), close_(new QToolButton(this)) {
        close_->setAutoRaise(true);
        close_->setFocusPolicy(Qt::NoFocus);
        close_->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton, nullptr, bar));
        close_->setToolTip(QStringLiteral("Close"));
        QObject::connect(close_, &QToolButton::clicked, bar, &QDockWidget::close);
    }
    QSize sizeHint() const override {
        const int h = std::max(fontMetrics().height() + 4, 16);
        // Wide enough for both insets, the square button and a little of the name.
        return QSize(2 * inset_ + 2 * h, h);
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void resizeEvent(QResizeEvent*) override {
        const int side = std::max(height() - 2, 1);
        close_->setGeometry(width() - inset_ - side, 1, side, side);
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Window));
        // The right side gives up the inset and one strip height for the button, and a longer name
        // is cut with an ellipsis.
        const QRect text = rect().adjusted(inset_, 0, -(inset_ + height()), 0);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(parentWidget()->windowTitle(), Qt::ElideRight, text.width()));
    }

private:
    int inset_;
    QToolButton* close_;
};

// A corner grip of a detached palette window. It sizes the window itself, by the window's own rule (the smallest
// height depends on the width), where a window system's sizing knows only one smallest size.
class FloatGrip : public QSizeGrip {
public:
    // Corners are numbered 0 top left, 1 top right, 2 bottom left and 3 bottom right, as
    // PlaceGrips and SizedFromCorner take them.
    FloatGrip(CFloatDialogBar* bar, int corner) : QSizeGrip(bar), bar_(bar), corner_(corner) {}

protected:
    // The base class is not called, as it would start its own sizing or hand it to the window
    // system. Other buttons are ignored and so pass on to the parent.
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) {
            event->ignore();
            return;
        }
        pressed_ = true;
        // The geometry and pointer position at the press are kept, and each move is measured from
        // them. A pointer dragged past the smallest size and back therefore meets the edge again
        // at the same place.
        start_ = bar_->geometry();
        from_ = event->globalPosition().toPoint();
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        // The button state is checked too, so if the release never arrived, a later move without
        // the button does not size the window.
        if (!pressed_ || (event->buttons() & Qt::LeftButton) == 0) {
            return;
        }
        const QRect target = bar_->SizedFromCorner(corner_, start_, event->globalPosition().toPoint() - from_);
        if (target != bar_->geometry()) {
            bar_->setGeometry(target);
        }
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) {
            pressed_ = false;
        }
    }

private:
    CFloatDialogBar* bar_;
    int corner_;
    bool pressed_ = false;
    QRect start_;
    QPoint from_;
};

}  // namespace

// Builds the window without a picture. Until Create sets created_, RecalcSizes returns at once and
// resizeEvent only places the grips.
CFloatDialogBar::CFloatDialogBar(QWidget* parent) : QDockWidget(parent), content_(new CToolFloat) {
    // Sized from all four corners by grips a pointer can find, and with a title strip of its own: the window
    // looks and sizes the same on every window system (the dock window's own frame is a pixel wide).
    grip_ = std::max(style()->pixelMetric(QStyle::PM_DockWidgetFrameWidth, nullptr, this), kFloatGripSize);
    // The strip gets the grip width as its inset, so grip_ has to be settled before this line.
    setTitleBarWidget(new FloatTitleBar(this, grip_));
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, grip_);  // the band below the items that holds the lower grips
    layout->setSpacing(0);
    // The items widget was made without a parent; the layout makes it a child of the holder, which
    // the dock window then owns.
    layout->addWidget(content_);
    setWidget(holder);
    for (size_t corner = 0; corner < grips_.size(); ++corner) {
        grips_[corner] = new FloatGrip(this, static_cast<int>(corner));
        grips_[corner]->resize(grip_, grip_);
    }
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    // A floating window that never takes the keyboard, as the drop-down: it holds nothing to type into, and a
    // window manager that made it active on a click (before or after the click gave the keys back) kept the keys
    // typed next from the equation. The flag is set while the window is hidden (it floats hidden when made).
    QObject::connect(this, &QDockWidget::topLevelChanged, this, [this](bool floating) {
        // Nothing is done once the flag is set, so floating again does not hide and show the
        // window needlessly.
        if (floating && !windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus)) {
            const bool shown = isVisible();
            setWindowFlag(Qt::WindowDoesNotAcceptFocus);  // hides a shown window
            if (shown) {
                show();
            }
        }
    });
}

bool CFloatDialogBar::Create(QWidget* parent, uint32_t kind, uint32_t group, int32_t pictureId,
                             const QString& title) {
    if (parent != nullptr && parentWidget() != parent) {
        setParent(parent);
    }
    setWindowTitle(title);
    // The holder is already the parent of the items, so this only loads the picture and sizes
    // them.
    if (!content_->Create(widget(), kind, group, pictureId)) {
        return false;
    }
    // Set before RecalcSizes, which does nothing without it.
    created_ = true;
    RecalcSizes();
    return true;
}

void CFloatDialogBar::SetZoomPercent(int32_t percent) {
    // The picture is rescaled first because RecalcSizes reads its new size.
    content_->SetZoomPercent(percent);
    RecalcSizes();
}

// What the window needs beyond the items. With a frame of 1, a strip of 20 and a grip band of 8 it
// is 2 across and 30 down.
QSize CFloatDialogBar::Chrome() const {
    // The floating window's frame on each side, its title strip above the items and the grip band below them.
    const int frame = style()->pixelMetric(QStyle::PM_DockWidgetFrameWidth, nullptr, this);
    return QSize(2 * frame, titleBarWidget()->sizeHint().height() + 2 * frame + grip_);
}

void CFloatDialogBar::RecalcSizes() {
    if (!created_) {
        return;
    }
    const BarExtent image = content_->GetImageSize();
    sizes_.FromImage(image.cx, image.cy);
    // As large as the user likes; as small as a floating window can be while every row shows.
    const QSize content = QSize(image.cx, image.cy).expandedTo(ContentMinimum(image.cx));
    // The minimum is replaced before the resize, since Qt does not size a widget below its minimum
    // and the one of a larger former picture would hold it back.
    HoldMinimum(content.width());
    content_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    content_->resize(content);
    // The size it floats at: the picture is the client area, the title strip and the grips come on top.
    resize(content + Chrome());
}

// The narrowest width does not depend on the argument but the height does: fewer columns mean more
// rows. A width below the narrowest is measured as the narrowest, and neither side falls below 1.
QSize CFloatDialogBar::ContentMinimum(int width) const {
    const QSize floating = Metrics().MinimumFloatingSize();
    const BarExtent smallest = FloatBarSmallestFloating(floating.width(), floating.height());
    const int narrowest = std::max({smallest.cx, content_->MinimumFor(0).cx, 1});
    const BarExtent rows = content_->MinimumFor(std::max(width, narrowest));
    return QSize(narrowest, std::max({smallest.cy, rows.cy, 1}));
}

void CFloatDialogBar::HoldMinimum(int contentWidth) {
    const QSize minimum = ContentMinimum(contentWidth);
    // Called on each resize of the window, so an unchanged minimum is left alone.
    if (content_->minimumSize() != minimum) {
        content_->setMinimumSize(minimum);
    }
}

// Gives the window rectangle for a drag, with the opposite corner fixed. A window of 200 by 150 at
// (100, 100), dragged by (20, 10) from its top left corner, becomes 180 by 140 at (120, 110) if
// that is not below the minimum.
QRect CFloatDialogBar::SizedFromCorner(int corner, const QRect& start, QPoint by) const {
    const bool left = corner == 0 || corner == 2;
    const bool top = corner == 0 || corner == 1;
    const QSize chrome = Chrome();
    // Moving a left or top corner in the positive direction makes the window smaller, hence the
    // changed sign. The chrome is taken off because the minimum applies to the items alone.
    const int64_t wanted = int64_t{start.width()} + (left ? -int64_t{by.x()} : by.x()) - chrome.width();
    const int64_t high = int64_t{start.height()} + (top ? -int64_t{by.y()} : by.y()) - chrome.height();
    // The width is settled first because the smallest height depends on it. Half of Qt's largest
    // size as the upper bound leaves room to add the chrome again.
    const int width = static_cast<int>(std::clamp<int64_t>(wanted, ContentMinimum(0).width(), QWIDGETSIZE_MAX / 2));
    const int height =
        static_cast<int>(std::clamp<int64_t>(high, ContentMinimum(width).height(), QWIDGETSIZE_MAX / 2));
    QRect r(QPoint(0, 0), QSize(width, height) + chrome);
    // QRect::right is the last pixel inside, so one is added to get the edge that has to stay.
    r.moveLeft(left ? start.right() + 1 - r.width() : start.left());
    r.moveTop(top ? start.bottom() + 1 - r.height() : start.top());
    return r;
}

// Takes the size of the items, without the chrome. It is cut to the work area of the window's
// screen, but the minimum wins, so on a very small screen the window may be larger than the area.
void CFloatDialogBar::SetFloatingSize(BarExtent size) {
    const QRect area = FloatWorkAreaOf(frameGeometry());
    const QSize chrome = Chrome();
    const int most = std::max(area.width() - chrome.width(), 1);
    const int width = std::max(std::min(size.cx, most), ContentMinimum(0).width());
    const int height = std::max(std::min(size.cy, std::max(area.height() - chrome.height(), 1)),
                                ContentMinimum(width).height());
    // The minimum for this width goes in before the resize; the one of a narrower, taller layout
    // could otherwise refuse the new height.
    HoldMinimum(width);
    resize(QSize(width, height) + chrome);
}

void CFloatDialogBar::KeepOnScreen() {
    const QRect frame = frameGeometry();
    const QRect area = FloatWorkAreaOf(frame);
    // The far edges are computed as left plus width and top plus height, since QRect's right and
    // bottom are one less than the edges KeptInWorkArea expects.
    const myrect kept = KeptInWorkArea(myrect(frame.left(), frame.top(), frame.left() + frame.width(),
                                              frame.top() + frame.height()),
                                       myrect(area.left(), area.top(), area.left() + area.width(),
                                              area.top() + area.height()));
    if (QPoint(kept.left, kept.top) != frame.topLeft()) {
        move(kept.left, kept.top);  // a window's position is its frame's corner
    }
}

// The grips are siblings of the title strip and the items, so they are raised to stay reachable
// above both.
void CFloatDialogBar::PlaceGrips() {
    const int right = width() - grip_;
    const int bottom = height() - grip_;
    const QPoint corners[4] = {{0, 0}, {right, 0}, {0, bottom}, {right, bottom}};
    for (size_t i = 0; i < grips_.size(); ++i) {
        grips_[i]->setGeometry(QRect(corners[i], QSize(grip_, grip_)));
        grips_[i]->raise();
    }
}

void CFloatDialogBar::resizeEvent(QResizeEvent* event) {
    QDockWidget::resizeEvent(event);
    PlaceGrips();
    // Sized by other means than the grips (the window system, the program): the rows the new width takes stay
    // whole.
    if (created_) {
        HoldMinimum(content_->width());
    }
    // The user's sizing gives the floating size: what the items have of the window.
    if (isFloating() && created_) {
        // Only a floating window updates this size, so being stretched or squeezed in a dock does
        // not lose the size it floats at. The resize in RecalcSizes also arrives here and is
        // recorded in the same way.
        const QSize client = size() - Chrome();
        sizes_.floating = {std::max(client.width(), 1), std::max(client.height(), 1)};
    }
}
