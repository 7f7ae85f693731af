#include "ui/frames/palettes/palette_bars.h"

#include <QMainWindow>
#include <QMoveEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QToolBar>

#include <algorithm>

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

QMainWindow* MainWindowOf(const QWidget* bar) {
    for (QWidget* w = bar != nullptr ? bar->parentWidget() : nullptr; w != nullptr; w = w->parentWidget()) {
        if (auto* window = qobject_cast<QMainWindow*>(w)) {
            return window;
        }
    }
    return nullptr;
}

void PaintFace(QPainter& painter, const QRect& r) { painter.fillRect(r, ToQColor(SystemColor(kColor3dFace))); }

// A 3-D frame: highlight along the left and top edges, shadow along the right and bottom ones.
void Paint3dFrame(QPainter& painter, const QRect& r, int width = 1) {
    const QColor light = ToQColor(SystemColor(kColor3dHilight));
    const QColor shadow = ToQColor(SystemColor(kColor3dShadow));
    painter.fillRect(QRect(r.left(), r.top(), r.width(), width), light);
    painter.fillRect(QRect(r.left(), r.top(), width, r.height()), light);
    painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), shadow);
    painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), shadow);
}

}  // namespace

BarDock DockOfBar(const QWidget* bar) {
    for (const QWidget* w = bar; w != nullptr; w = w->parentWidget()) {
        if (const auto* toolBar = qobject_cast<const QToolBar*>(w)) {
            if (toolBar->isFloating()) {
                return BarDock::Floating;
            }
            const QMainWindow* window = MainWindowOf(toolBar);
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
    if (parent != nullptr && parentWidget() != parent) {
        setParent(parent);
    }
    setWindowTitle(title);
    sizes_.Create(size.width(), size.height());
    updateGeometry();
    return true;
}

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

QSize COccupiedBar::minimumSizeHint() const {
    const BarDock dock = Dock();
    if (dock == BarDock::Floating) {
        return QSize(sizes_.dockedCx, sizes_.dockedCy);
    }
    const QSize hint = sizeHint();
    return ::IsHorzDocked(dock) ? QSize(kFloatBarMinimum, hint.height()) : QSize(hint.width(), kFloatBarMinimum);
}

void COccupiedBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintFace(painter, rect());
    const BarDock dock = Dock();
    if (dock != BarDock::Floating) {
        // The ridge along the leading edge.
        const QRect ridge = ::IsHorzDocked(dock) ? QRect(1, 0, 3, height()) : QRect(0, 1, width(), 3);
        Paint3dFrame(painter, ridge);
    }
    Paint3dFrame(painter, rect());
}

// ---- Palette bars ----

CPaletteItemBar::CPaletteItemBar(PaletteBarKind kind, QWidget* parent)
    : COccupiedBar(parent), kind_(kind), palette_(new QWidget(this)) {
    palette_->setObjectName(QStringLiteral("palette"));
}

void CPaletteItemBar::SetPalette(QWidget* palette) {
    if (palette == nullptr || palette == palette_) {
        return;
    }
    const QRect place = palette_->geometry();
    delete palette_;
    palette_ = palette;
    palette_->setParent(this);
    palette_->setGeometry(place);
    palette_->show();
}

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
    const ::PaletteSize size = user != nullptr                        ? user->GetPaletteSize()
                               : kind_ == PaletteBarKind::UserItem ? PerZoomUserPaletteSize(m, 0)
                                                                   : PerZoomPaletteSize(m);
    return {size.cx, size.cy};
}

void CPaletteItemBar::RecalcForZoom() {
    const BarExtent size = PaletteSize();
    sizes_.floatWidth = size.cx;
    sizes_.floatHeight = size.cy;
    sizes_.horzLength = size.cx;
    sizes_.horzThickness = size.cy;
    sizes_.vertThickness = size.cy;
    if (auto* palette = dynamic_cast<CToolPalette*>(palette_)) {
        palette->ReloadBitmapsForZoom();
    } else if (auto* user = dynamic_cast<CUserItemPalette*>(palette_)) {
        user->RecalcForZoom();
    }
    updateGeometry();
}

BarExtent CPaletteItemBar::Layout(BarDock dock, bool stretch, bool horizontal) const {
    return PaletteBarFixedLayout(kind_, sizes_, dock, stretch, horizontal, RowWidth(), ColumnHeight(),
                                 PaletteViewType() == kPaletteViewClassic, zoomPercent_);
}

void CPaletteItemBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const std::optional<myrect> place = PalettePlacement(width(), height(), Dock() == BarDock::Floating);
    if (!place) {
        return;
    }
    palette_->setGeometry(place->left, place->top, place->right - place->left, place->bottom - place->top);
    palette_->raise();
    if (kind_ != PaletteBarKind::UserItem) {
        RefreshPalettes(0xFFFFFFFFu);  // no drop-down stays open over a moved palette
    }
}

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

void CToolFloat::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintFace(painter, rect());
    Paint3dFrame(painter, rect().adjusted(0, 0, -1, -1), 2);
    image_.DrawTransparent(painter, 0, 0, image_.GetWidth(), image_.GetHeight(), 0, 0, kPaletteKeyColor);
    PaintItemFrame(painter, kColor3dFace);
}

bool CToolFloat::GetItemRect(uint32_t item, myrect& out) const {
    const bool classic = PaletteViewType() == kPaletteViewClassic;
    const double s = ClassicScale(zoomPercent_);
    const PaletteMetrics m = PaletteZoom::Get().Metrics(1);
    const PaletteCells cells = classic ? ClassicDetachedCells(s, Picture()) : PerZoomDetachedCells(m, Picture());
    if (cells.columns <= 0 || item / static_cast<uint32_t>(cells.columns) >= static_cast<uint32_t>(cells.rows)) {
        return false;
    }
    const auto column = static_cast<int32_t>(item % static_cast<uint32_t>(cells.columns));
    const auto row = static_cast<int32_t>(item / static_cast<uint32_t>(cells.columns));
    out = classic ? ClassicDetachedFrame(s, column, row) : PerZoomDetachedFrame(m, column, row);
    return true;
}

std::optional<uint32_t> CToolFloat::ItemAt(int32_t x, int32_t y) const {
    const ::PaletteSize client{width(), height()};
    return PaletteViewType() == kPaletteViewClassic
               ? ClassicDetachedItemAt(ClassicScale(zoomPercent_), Picture(), client, mypoint(x, y))
               : PerZoomDetachedItemAt(PaletteZoom::Get().Metrics(1), Picture(), client, mypoint(x, y));
}

// ---- CFloatDialogBar ----

CFloatDialogBar::CFloatDialogBar(QWidget* parent) : QDockWidget(parent), content_(new CToolFloat) {
    setWidget(content_);
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
}

bool CFloatDialogBar::Create(QWidget* parent, uint32_t kind, uint32_t group, int32_t pictureId,
                             const QString& title) {
    if (parent != nullptr && parentWidget() != parent) {
        setParent(parent);
    }
    setWindowTitle(title);
    if (!content_->Create(this, kind, group, pictureId)) {
        return false;
    }
    created_ = true;
    RecalcSizes();
    return true;
}

void CFloatDialogBar::SetZoomPercent(int32_t percent) {
    content_->SetZoomPercent(percent);
    RecalcSizes();
}

void CFloatDialogBar::RecalcSizes() {
    if (!created_) {
        return;
    }
    const BarExtent image = content_->GetImageSize();
    sizes_.FromImage(image.cx, image.cy);
    // As small as the corner sizing lets a floating window become, and as large as the user likes.
    const QSize minimum = Metrics().MinimumFloatingSize();
    const BarExtent smallest = FloatBarSmallestFloating(minimum.width(), minimum.height());
    content_->setMinimumSize(std::max(smallest.cx, 1), std::max(smallest.cy, 1));
    content_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    content_->resize(image.cx, image.cy);
    resize(image.cx, image.cy);  // the size it floats at
}

QSize CFloatDialogBar::CornerSized(const QRect& before, const QRect& after) const {
    const bool left = after.left() != before.left();
    const bool top = after.top() != before.top();
    const FloatBarCorner corner = top ? (left ? FloatBarCorner::TopLeft : FloatBarCorner::TopRight)
                                      : (left ? FloatBarCorner::BottomLeft : FloatBarCorner::BottomRight);
    // The pointer holds the corner that moved.
    const int32_t x = left ? after.left() : after.left() + after.width();
    const int32_t y = top ? after.top() : after.top() + after.height();
    const myrect frame(before.left(), before.top(), before.left() + before.width(), before.top() + before.height());
    const QSize minimum = Metrics().MinimumFloatingSize();
    const int32_t caption = std::max(geometry().top() - frameGeometry().top(), 0);
    const BarExtent size = FloatBarCornerSize(corner, x, y, frame, minimum.width(), minimum.height(), caption);
    return QSize(size.cx, size.cy);
}

void CFloatDialogBar::moveEvent(QMoveEvent* event) {
    QDockWidget::moveEvent(event);
    lastFrame_ = frameGeometry();
}

void CFloatDialogBar::resizeEvent(QResizeEvent* event) {
    QDockWidget::resizeEvent(event);
    const QRect before = lastFrame_;
    lastFrame_ = frameGeometry();
    // Only the user's sizing (the window system's) follows the rule; the program sizes the window itself.
    if (!event->spontaneous() || !isFloating() || !created_ || before.isEmpty()) {
        return;
    }
    const QSize sized = CornerSized(before, lastFrame_);
    sizes_.floating = {sized.width(), sized.height()};
    if (sized != size()) {
        resize(sized);
    }
}
