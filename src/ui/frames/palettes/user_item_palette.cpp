/*
 * Shows the user's entries as one horizontal row of cells above a scroll bar, and lets the user
 * insert, drag, reorder and delete them. LayoutCells is the hub: hit tests, scrolling and painting
 * call it first, and it rebuilds the cells when needed, clamps firstVisible_ and sets the scroll
 * bar to match. Cell i shows entry firstVisible_ + i. Mouse handlers record points that later
 * steps read, and drag events set the list's drop mark, which painting shows and a drop uses up.
 * The list is written back on destruction, but only after a load that permits it.
 */
#include "ui/frames/palettes/user_item_palette.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

#include "app/app_modes.h"
#include "app/framework/palette_view_type.h"
#include "app/framework/system_colors.h"
#include "foundation/helpers.h"
#include "platform/clock.h"
#include "platform/folders.h"
#include "platform/messages.h"
#include "platform/profile.h"
#include "ui/frames/frame_bars.h"
#include "ui/frames/palettes/palette_bars.h"
#include "ui/frames/palettes/palette_pictures.h"
#include "ui/frames/palettes/palette_zoom.h"
#include "ui/frames/palettes/tool_palette.h"

namespace {

bool Classic() { return PaletteViewType() == kPaletteViewClassic; }

}  // namespace

// What one cell needs for painting. The bitmap belongs to the source palette and is only borrowed,
// so it must not be deleted or kept here.
struct CUserItemPalette::EntryPicture {
    CTransparentBitmap* bitmap = nullptr;
    PaletteItemPlacement placement;
    QRect drawn;  // where the picture lands
};

// Null when there are no bars, no user item bar, or when the bar's palette is of another type.
CUserItemPalette* FrameUserItemPalette() {
    FrameBars* bars = FrameBarsInUse();
    CUserItemDialogBar* bar = bars != nullptr ? bars->UserItemPaletteBar() : nullptr;
    return bar != nullptr ? dynamic_cast<CUserItemPalette*>(bar->Palette()) : nullptr;
}

CUserItemPalette::CUserItemPalette(QWidget* parent)
    : QWidget(parent), scrollBar_(new QScrollBar(Qt::Horizontal, this)) {
    setMouseTracking(true);
    // Qt does not clear the background of an opaque widget, so paintEvent has to fill the whole
    // area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAcceptDrops(true);
    scrollBar_->setFocusPolicy(Qt::NoFocus);
    // actionTriggered reports slider actions and not plain setValue calls, which LayoutCells makes
    // on every pass.
    QObject::connect(scrollBar_, &QScrollBar::actionTriggered, this, [this](int action) { OnScrollAction(action); });
    autoScroll_.setInterval(50);
    // The timer repeats the scroll at the last drag point while the pointer rests; AutoScroll
    // limits the actual pace.
    QObject::connect(&autoScroll_, &QTimer::timeout, this, [this] { AutoScroll(dragPoint_.x(), dragPoint_.y()); });
}

CUserItemPalette::~CUserItemPalette() { SaveItemList(); }

bool CUserItemPalette::Create(QWidget* parent, int32_t id) {
    // setParent hides a widget, so show() has to come after it.
    if (parent != nullptr && parentWidget() != parent) {
        setParent(parent);
    }
    id_ = id;
    show();
    return true;
}

// Entries hold no pictures of their own: PictureOf takes those of kind 0 from the first palette
// and those of kind 1 from the second. While a source is null, its entries keep their cells but
// paint blank.
void CUserItemPalette::SetSourcePalettes(CToolPalette* templates, CToolPalette* symbols) {
    templates_ = templates;
    symbols_ = symbols;
    update();
}

void CUserItemPalette::SetZoomPercent(int32_t percent) {
    zoomPercent_ = percent;
    // Makes the next LayoutCells rebuild the cells in either view type; the client size alone
    // would not show that the zoom has changed.
    laidOut_ = false;
    update();
}

void CUserItemPalette::RecalcForZoom() {
    // A forced layout rebuilds the cells only outside the classic view.
    LayoutCells(true);
    for (CToolPalette* source : {templates_.data(), symbols_.data()}) {
        if (source != nullptr) {
            source->ReloadBitmapsForZoom();
        }
    }
    // The remembered rectangles belong to the old cell layout and would frame the wrong place.
    hover_ = kNoPaletteRect;
    framed_ = kNoPaletteRect;
    frame_ = PaletteFrame::None;
    update();
}

PaletteSize CUserItemPalette::GetPaletteSize() const {
    return PerZoomUserPaletteSize(PaletteZoom::Get().Metrics(0), static_cast<uint32_t>(list_.Count()));
}

// ---- The file ----

std::string CUserItemPalette::ItemListPath() {
    std::string folder;
    if (!GetUserDataFolder(folder)) {
        return {};
    }
    // The name is appended as it is, so the folder has to end with its separator.
    return folder + kUserItemFileName;
}

// Entries are added to those already in the list. Without a path nothing is marked as loaded, and
// so nothing is saved later. A missing file still allows saving, which then creates it.
void CUserItemPalette::LoadItemList() {
    const std::string path = ItemListPath();
    if (path.empty()) {
        return;
    }
    listLoaded_ = true;
    list_.SetDropMark(-1);
    // A file that is there but cannot be read is left alone until the next run.
    saveAllowed_ = LoadUserItemFile(path, list_) != UserItemFileState::Unreadable;
    update();
}

void CUserItemPalette::SaveItemList() {
    // Without a load the list does not reflect the file, and writing it would replace the user's
    // entries.
    if (!listLoaded_ || !saveAllowed_) {
        return;
    }
    const std::string path = ItemListPath();
    if (!path.empty()) {
        SaveUserItemFile(path, list_);
    }
}

// ---- Entries ----

bool CUserItemPalette::AddItem(uint32_t kind, uint32_t group, uint32_t item) {
    const bool added = list_.Add(PaletteItemRef{kind, group, item});
    // The repaint does not depend on the result, since even a refused entry has cleared the drop
    // mark that may still be on screen.
    if (isEnabled()) {
        update();
    }
    return added;
}

bool CUserItemPalette::MoveItem(uint32_t kind, uint32_t group, uint32_t item) {
    const bool moved = list_.Move(PaletteItemRef{kind, group, item});
    if (isEnabled()) {
        update();
    }
    return moved;
}

bool CUserItemPalette::AddItemFromStrings(std::string_view kind, std::string_view group, std::string_view item) {
    const bool added = list_.AddFromStrings(kind, group, item);
    update();
    return added;
}

// Works on lastPoint_, so the caller has to record the pointer position first. True means that an
// entry was under that point, even when the user then declined the deletion.
bool CUserItemPalette::DeleteItemAtCursor() {
    int32_t index = -1;
    myrect cell;
    if (!IndexAt(index, lastPoint_.x(), lastPoint_.y()) || !CellRectAt(cell, lastPoint_.x(), lastPoint_.y())) {
        return false;
    }
    // With 1, the default, the user is asked; with 0 the entry goes at once; any other value
    // leaves the entry in the list.
    const int32_t check = AppProfile().GetInt("QXSetting", "Check", 1);
    if (check == 1) {
        if (Messages().Ask("Do you really want to delete this item?", MessageButtons::OkCancel) == kMessageOk) {
            list_.RemoveAt(index);
        } else {
            SetFrame(kNoPaletteRect, PaletteFrame::None);
        }
    } else if (check == 0) {
        list_.RemoveAt(index);
    }
    hover_ = kNoPaletteRect;
    update();
    return true;
}

void CUserItemPalette::Refresh() {
    list_.SetDropMark(-1);
    update();
}

// A positive n moves toward the start of the list. The 64-bit difference is clamped to 32 bits
// here, and LayoutCells brings it into the list's range: with 10 entries and 4 cells, position 5
// and n = -3 give 8, which becomes 6.
void CUserItemPalette::ScrollBy(int32_t n) {
    firstVisible_ = static_cast<int32_t>(std::clamp<int64_t>(int64_t{firstVisible_} - n, INT32_MIN, INT32_MAX));
    LayoutCells(false);
    update();
}

void CUserItemPalette::AutoScroll(int32_t x, int32_t y) {
    const uint32_t now = GetClock().TickMs();
    // The unsigned difference stays right when the tick counter wraps around. Only an actual
    // scroll restarts the interval.
    if (now - lastScrollTick_ < kAutoScrollMs) {
        return;
    }
    // Brings the scroll zones up to date before they are tested.
    LayoutCells(false);
    if (zones_.left.HoldsPixel(x, y)) {
        lastScrollTick_ = now;
        ScrollBy(1);
    } else if (zones_.right.HoldsPixel(x, y)) {
        lastScrollTick_ = now;
        ScrollBy(-1);
    }
}

void CUserItemPalette::UpdateDropMark(int32_t x, int32_t y) {
    // IndexAt leaves its output alone on a miss, so a point over no entry yields the entry count,
    // the mark for the end of the list.
    int32_t index = list_.CountInt();
    IndexAt(index, x, y);
    if (index != list_.DropMark()) {
        list_.SetDropMark(index);
        update();
    }
}

// ---- Cells ----

PaletteSize CUserItemPalette::ClientSize() const {
    // The height of the scroll bar is taken off, so cells never lie beneath it.
    return {width(), std::max(height() - scrollBar_->sizeHint().height(), 0)};
}

bool CUserItemPalette::CellRectAt(myrect& out, int32_t x, int32_t y) {
    LayoutCells(false);
    for (size_t i = 0; i < cells_.size(); ++i) {
        // Cells past the last entry do not count as hits: with 3 entries in 5 cells, the last two
        // behave like empty background.
        if (cells_[i].HoldsPixel(x, y) && firstVisible_ + static_cast<int64_t>(i) < list_.CountInt()) {
            out = cells_[i];
            return true;
        }
    }
    return false;
}

// The output is written only on a hit; UpdateDropMark relies on keeping its preset value
// otherwise.
bool CUserItemPalette::IndexAt(int32_t& out, int32_t x, int32_t y) {
    LayoutCells(false);
    for (size_t i = 0; i < cells_.size(); ++i) {
        const int64_t index = firstVisible_ + static_cast<int64_t>(i);
        if (cells_[i].HoldsPixel(x, y) && index < list_.CountInt()) {
            out = static_cast<int32_t>(index);
            return true;
        }
    }
    return false;
}

bool CUserItemPalette::ItemAt(PaletteItemRef& out, int32_t x, int32_t y) {
    int32_t index = -1;
    if (!IndexAt(index, x, y)) {
        return false;
    }
    out = list_.Entries()[static_cast<size_t>(index)];
    return true;
}

// The cells are rebuilt only when the client area changed, the layout was marked stale, or a
// rebuild is forced outside the classic view. The scroll position and the bar are adjusted on each
// call with a nonzero width, because the list may have grown or shrunk in the meantime.
void CUserItemPalette::LayoutCells(bool force) {
    const PaletteSize client = ClientSize();
    if (client.cx == 0) {
        return;
    }
    const myrect rect(0, 0, client.cx, client.cy);
    const bool changed = !laidOut_ || !(rect == layoutRect_);
    if (changed || (force && !Classic())) {
        cells_.clear();
        zones_ = {};
        // An area that is not wider than it is high gets no cells and no scroll zones, so nothing
        // in it can be hit.
        if (client.cx > client.cy) {
            const double s = ClassicScale(zoomPercent_);
            const PaletteMetrics m = PaletteZoom::Get().Metrics(0);
            const int32_t n = Classic() ? ClassicUserCellCount(s, client) : PerZoomUserCellCount(m, client);
            for (int32_t i = 0; i < n; ++i) {
                cells_.push_back(Classic() ? ClassicUserCell(s, client, i) : PerZoomUserCell(m, client, i));
            }
            zones_ = Classic() ? ClassicUserScrollZones(s, client) : PerZoomUserScrollZones(m, client);
        }
        layoutRect_ = rect;
        laidOut_ = true;
    }
    const int32_t cellCount = static_cast<int32_t>(cells_.size());
    // The outer max has to come last: 3 entries in 5 cells give an upper bound of -2, which must
    // end as 0. With 10 entries in 4 cells the row stops at 6, so the last cell stays filled.
    firstVisible_ = std::max(std::min(firstVisible_, list_.CountInt() - cellCount), 0);
    // While this is set, OnScrollAction ignores the bar, so adjusting it cannot be taken for
    // scrolling by the user.
    settingBar_ = true;
    scrollBar_->setRange(0, std::max(list_.CountInt() - cellCount, 0));
    scrollBar_->setPageStep(std::max(cellCount, 1));
    scrollBar_->setSingleStep(1);
    scrollBar_->setValue(firstVisible_);
    scrollBar_->setEnabled(list_.CountInt() > cellCount);
    settingBar_ = false;
}

void CUserItemPalette::OnScrollAction(int action) {
    if (settingBar_) {
        return;
    }
    const int32_t cellCount = static_cast<int32_t>(cells_.size());
    // Qt reports the action before the bar's value changes, so the new position is worked out
    // here. The steps may overshoot, as with SliderToMaximum, which sets the entry count;
    // LayoutCells clamps the result and writes it back to the bar.
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: firstVisible_ -= 1; break;
    case QAbstractSlider::SliderSingleStepAdd: firstVisible_ += 1; break;
    case QAbstractSlider::SliderPageStepSub: firstVisible_ -= cellCount; break;
    case QAbstractSlider::SliderPageStepAdd: firstVisible_ += cellCount; break;
    case QAbstractSlider::SliderMove: firstVisible_ = scrollBar_->sliderPosition(); break;
    case QAbstractSlider::SliderToMinimum: firstVisible_ = 0; break;
    case QAbstractSlider::SliderToMaximum: firstVisible_ = list_.CountInt(); break;
    default: return;
    }
    LayoutCells(false);
    update();
}

// ---- Painting ----

std::optional<CUserItemPalette::EntryPicture> CUserItemPalette::PictureOf(const PaletteItemRef& ref,
                                                                           const myrect& cell) const {
    // Only kinds 0 and 1 have a source palette. An entry without a picture still takes up its cell
    // and can be hit, dragged and deleted.
    if (ref.kind > 1) {
        return std::nullopt;
    }
    CToolPalette* source = ref.kind == 0 ? templates_.data() : symbols_.data();
    // The list may hold a group that the source palette does not have, so the index is checked
    // before the picture is fetched.
    if (source == nullptr || ref.group >= source->GroupCount()) {
        return std::nullopt;
    }
    CTransparentBitmap* bitmap = source->DropDownPicture(ref.group);
    if (bitmap == nullptr || bitmap->IsNull()) {
        return std::nullopt;
    }
    const PaletteSize picture{bitmap->GetWidth(), bitmap->GetHeight()};
    const double s = ClassicScale(zoomPercent_);
    const std::optional<PaletteItemPlacement> placement =
        Classic() ? ClassicUserItemPicture(s, picture, ref.item, cell)
                  : PerZoomUserItemPicture(PaletteZoom::Get().Metrics(0), picture, ref.item, cell);
    if (!placement) {
        return std::nullopt;
    }
    EntryPicture out;
    out.bitmap = bitmap;
    out.placement = *placement;
    const myrect& src = placement->source;
    int32_t w = src.right - src.left, h = src.bottom - src.top;
    // In the classic view the bitmap is stretched when drawn, so the covered area grows with it: a
    // source 30 pixels wide at 150 percent covers 45. The 64-bit product keeps large values from
    // overflowing.
    if (Classic()) {
        w = static_cast<int32_t>(static_cast<int64_t>(w) * zoomPercent_ / 100);
        h = static_cast<int32_t>(static_cast<int64_t>(h) * zoomPercent_ / 100);
    }
    out.drawn = QRect(placement->destination.x, placement->destination.y, w, h);
    return out;
}

void CUserItemPalette::paintEvent(QPaintEvent*) {
    LayoutCells(false);
    QPainter painter(this);
    painter.fillRect(rect(), SystemQColor(kColor3dFace));
    const std::vector<PaletteItemRef>& entries = list_.Entries();
    QRect lastDrawn;
    bool lastWasDrawn = false;
    for (size_t i = 0; i < cells_.size(); ++i) {
        const int64_t index = firstVisible_ + static_cast<int64_t>(i);
        if (index >= list_.CountInt()) {
            break;
        }
        // Reset for each entry, so that after the loop it tells whether the last entry shown had a
        // picture; the end mark needs that picture's rectangle.
        lastWasDrawn = false;
        const std::optional<EntryPicture> picture = PictureOf(entries[static_cast<size_t>(index)], cells_[i]);
        if (!picture) {
            continue;
        }
        // The classic view stretches the picture by this palette's zoom; the source keeps its own.
        const int32_t savedScale = picture->bitmap->GetScale();
        picture->bitmap->SetScale(zoomPercent_);
        const myrect& src = picture->placement.source;
        picture->bitmap->DrawTransparent(painter, src.left, src.top, src.right - src.left, src.bottom - src.top,
                                         picture->placement.destination.x, picture->placement.destination.y,
                                         kPaletteKeyColor);
        // The bitmap is shared with the source palette, which would otherwise paint at this
        // palette's zoom.
        picture->bitmap->SetScale(savedScale);
        const QRect& r = picture->drawn;
        // A mark on an entry's index is a bar two pixels wide at the left edge of its picture,
        // since the drop goes in before it.
        if (index == list_.DropMark()) {
            painter.fillRect(QRect(r.left(), r.top(), 2, r.height()), Qt::black);
        }
        if (ownDrag_ && index == dragSource_) {
            painter.setPen(Qt::black);
            // With a one-pixel pen drawRect reaches one pixel past the width and height, so the
            // rectangle is made smaller to keep the outline on the picture.
            painter.drawRect(r.adjusted(0, 0, -1, -1));
        }
        lastDrawn = r;
        lastWasDrawn = true;
    }
    // A mark equal to the entry count has no cell to its right, so it is drawn at the right edge
    // of the last picture, and only when the end of the list is in view. QRect::right() is the
    // last pixel inside: for left 10 and width 30 it is 39, and the bar covers 38 and 39.
    if (!entries.empty() && list_.DropMark() == list_.CountInt() && lastWasDrawn &&
        firstVisible_ + static_cast<int64_t>(cells_.size()) >= list_.CountInt()) {
        painter.fillRect(QRect(lastDrawn.right() - 1, lastDrawn.top(), 2, lastDrawn.height()), Qt::black);
    }
    // Painted last so that the pictures do not cover it.
    PaintPaletteFrame(painter, framed_, frame_, kColor3dHilight);
}

void CUserItemPalette::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int barHeight = scrollBar_->sizeHint().height();
    // Uses the same height as ClientSize, so the bar begins where the cell area ends.
    scrollBar_->setGeometry(0, std::max(height() - barHeight, 0), width(), barHeight);
    LayoutCells(false);
}

// There is one frame for the whole palette; setting it on a cell takes it off the previous one.
void CUserItemPalette::SetFrame(const myrect& r, PaletteFrame frame) {
    framed_ = r;
    frame_ = frame;
    update();
}

// ---- Mouse ----

bool CUserItemPalette::StartItemDrag(uint32_t kind, uint32_t group, uint32_t item) {
    // mouseMoveEvent sets ownDrag_ just around this call, so it has to return only after the drag
    // has ended.
    return StartPaletteItemDrag(kind, group, item, this);
}

void CUserItemPalette::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    RefreshPalettes(3);
    // A press only arms the palette: moving away starts a drag, and releasing on the same point
    // inserts the entry.
    buttonDown_ = true;
    downPoint_ = event->position().toPoint();
    lastPoint_ = downPoint_;
    myrect cell;
    if (CellRectAt(cell, downPoint_.x(), downPoint_.y())) {
        SetFrame(cell, PaletteFrame::Pressed);
    }
}

void CUserItemPalette::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    lastPoint_ = p;
    // Without an active document there is neither hover frame nor drag.
    if (GetActiveQuintalexDoc() == nullptr) {
        return;
    }
    myrect cell;
    // Over empty space the press stays armed, so a drag can still begin once the pointer reaches
    // an entry.
    if (!CellRectAt(cell, p.x(), p.y())) {
        return;
    }
    if (buttonDown_ && !ownDrag_ && p != downPoint_) {
        SetFrame(kNoPaletteRect, PaletteFrame::None);
        int32_t index = -1;
        // The entry under the press point comes first; the one under the pointer serves only when
        // the press hit none.
        if (IndexAt(index, downPoint_.x(), downPoint_.y()) || IndexAt(index, p.x(), p.y())) {
            // A copy, because a drop on this same palette reorders the list while the drag is
            // still running.
            const PaletteItemRef ref = list_.Entries()[static_cast<size_t>(index)];
            dragSource_ = index;
            // Tells dropEvent to move the entry; adding it would be refused as a duplicate.
            ownDrag_ = true;
            RefreshPalettes(static_cast<uint32_t>(-1));
            if (!StartItemDrag(ref.kind, ref.group, ref.item)) {
                Messages().Show("Could not register Quintalex equation to the Clipboard.");
            }
            // The state is cleared however the drag ended, including a drop elsewhere or a
            // cancelled one.
            ownDrag_ = false;
            list_.SetDropMark(-1);
            StopAutoScroll();
            update();
        }
        // The press is used up by the drag, so a later move starts no second one and a later
        // release does not count as a click.
        buttonDown_ = false;
    }
    // The frame is renewed only when the pointer enters another cell, which spares a repaint on
    // each mouse move.
    if (!(cell == hover_)) {
        hover_ = cell;
        SetFrame(cell, PaletteFrame::Hover);
    }
}

void CUserItemPalette::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const QPoint p = event->position().toPoint();
    lastPoint_ = p;
    // Cleared before the early returns, so the palette does not stay armed after the button is up.
    const bool wasDown = std::exchange(buttonDown_, false);
    if (GetActiveQuintalexDoc() == nullptr) {
        return;
    }
    // Alt with the left button deletes the entry instead of inserting it.
    if ((event->modifiers() & Qt::AltModifier) != 0) {
        DeleteItemAtCursor();
        return;
    }
    PaletteItemRef ref;
    // A click counts only when press and release share the same pixel and no drag came between,
    // since a drag has already cleared buttonDown_.
    if (wasDown && p == downPoint_ && ItemAt(ref, p.x(), p.y())) {
        if (InsertPaletteItem(ref.kind, ref.group, ref.item, Qt::NoModifier)) {
            RefreshPalettes(static_cast<uint32_t>(-1));
        }
    }
    myrect cell;
    if (CellRectAt(cell, p.x(), p.y())) {
        SetFrame(kNoPaletteRect, PaletteFrame::None);
    }
}

void CUserItemPalette::contextMenuEvent(QContextMenuEvent* event) {
    // The menu's command runs later and finds its entry through this point.
    lastPoint_ = event->pos();
    myrect cell;
    if (!CellRectAt(cell, lastPoint_.x(), lastPoint_.y())) {
        return;
    }
    delete menu_;
    menu_ = new QMenu(QStringLiteral("UserItem"), this);
    // popup() returns at once, so the menu has to outlive this call; it deletes itself when it
    // closes.
    menu_->setAttribute(Qt::WA_DeleteOnClose);
    QAction* remove = menu_->addAction(QStringLiteral("&Delete"));
    remove->setData(static_cast<uint32_t>(kDeleteCommandId));
    QObject::connect(remove, &QAction::triggered, this, [this] { DeleteItemAtCursor(); });
    menu_->popup(event->globalPos());
    event->accept();
}

void CUserItemPalette::wheelEvent(QWheelEvent* event) {
    // A wheel notch is 120 units. Turning away from the user is positive and moves toward the
    // start; -240 moves two entries toward the end.
    ScrollBy(event->angleDelta().y() / 120);
    event->accept();
}

// ---- Drops ----

std::optional<PaletteItemRef> CUserItemPalette::DropItem(const QDropEvent& event) const {
    const QMimeData* data = event.mimeData();
    if (data == nullptr || data->hasUrls()) {
        return std::nullopt;  // file lists are never taken
    }
    // An empty result makes the enter, move and drop handlers refuse data that holds no palette
    // item.
    return DecodePaletteItem(*data);
}

void CUserItemPalette::dragEnterEvent(QDragEnterEvent* event) {
    if (!DropItem(*event)) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void CUserItemPalette::dragMoveEvent(QDragMoveEvent* event) {
    if (!DropItem(*event)) {
        event->ignore();
        return;
    }
    const QPoint p = event->position().toPoint();
    UpdateDropMark(p.x(), p.y());
    // Kept for the timer, which has no event to take a position from.
    dragPoint_ = p;
    AutoScroll(p.x(), p.y());
    // While the pointer rests in a scroll zone the row goes on scrolling.
    if (zones_.left.HoldsPixel(p.x(), p.y()) || zones_.right.HoldsPixel(p.x(), p.y())) {
        // Starting a running timer would begin its interval anew, and a steady stream of moves
        // could keep it from firing.
        if (!autoScroll_.isActive()) {
            autoScroll_.start();
        }
    } else {
        StopAutoScroll();
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void CUserItemPalette::dragLeaveEvent(QDragLeaveEvent* event) {
    StopAutoScroll();
    // No drop will follow, so the insertion bar has to vanish.
    list_.SetDropMark(-1);
    update();
    event->accept();
}

void CUserItemPalette::dropEvent(QDropEvent* event) {
    StopAutoScroll();
    const std::optional<PaletteItemRef> ref = DropItem(*event);
    if (!ref) {
        list_.SetDropMark(-1);
        update();
        event->ignore();
        return;
    }
    // Covers a drop that arrives with no mark set; without one the entry would go to the end
    // wherever the pointer was.
    if (list_.DropMark() < 0) {
        const QPoint p = event->position().toPoint();
        UpdateDropMark(p.x(), p.y());
    }
    // Both calls use up the drop mark and repaint, so no cleanup is needed after them.
    if (ownDrag_) {
        MoveItem(ref->kind, ref->group, ref->item);
    } else {
        AddItem(ref->kind, ref->group, ref->item);
    }
    // Copy is reported for a move as well: MoveItem has already reordered the list, so the drag
    // source has nothing to remove.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void CUserItemPalette::StopAutoScroll() { autoScroll_.stop(); }
