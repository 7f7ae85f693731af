/*
 * Runs the palettes' group buttons and the windows that open from them. CToolPalette lays out and
 * draws a face for each group that has room, and a press opens the group's drop-down in
 * CToolPopup; groups without room go to CToolOverflow, behind an extension button, which hands its
 * clicks back to the palette. The palette keeps the shared state: openGroup_ is the group whose
 * drop-down shows, popupOpen_ makes pointer moves switch groups, and layoutValid_ must be cleared
 * when sizes or groups change. ResetHover closes everything. Geometry is classic or per zoom, by
 * the view type of the process.
 */
#include "ui/frames/palettes/tool_palette.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QToolTip>
#include <QWindow>

#include "app/app_modes.h"
#include "app/framework/palette_view_type.h"
#include "app/framework/system_colors.h"
#include "app/framework/ui_fonts.h"
#include "platform/clipboard_formats.h"
#include "platform/clock.h"
#include "ui/frames/frame_bars.h"
#include "ui/frames/mainframe.h"
#include "ui/frames/palettes/palette_group_table.h"
#include "ui/frames/palettes/palette_pictures.h"
#include "ui/frames/palettes/palette_zoom.h"

namespace {

constexpr uint32_t kCloseAfterMs = 500;

bool Classic() { return PaletteViewType() == kPaletteViewClassic; }

}  // namespace

// Gives a reference only when the format is present, the bytes decode and the decoded kind, group
// and item pass the range check; a failure of any of the three gives nullopt, so callers need no
// range check of their own.
std::optional<PaletteItemRef> DecodePaletteItem(const QMimeData& data) {
    const QString type = QString::fromLatin1(kMimeQuintalexItem.data(), static_cast<int>(kMimeQuintalexItem.size()));
    if (!data.hasFormat(type)) {
        return std::nullopt;
    }
    const QByteArray bytes = data.data(type);
    const auto item = DecodePaletteItem(bytes.constData(), static_cast<size_t>(bytes.size()));
    if (!item) {
        return std::nullopt;
    }
    const PaletteItemRef ref{item->kind, item->group, item->item};
    if (!IsPaletteItemInRange(ref)) {
        return std::nullopt;
    }
    return ref;
}

// ---- CToolPopup ----

namespace {

// The drop-downs' windows: tool windows of the palette's window, which the window manager hides, shows and
// stacks with it, on its workspace; they never take the activation.
constexpr Qt::WindowFlags kDropDownFlags = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus;

constexpr int32_t kMostPutBacks = 3;  // for each showing

}  // namespace

void PalettePlacedWindow::ShowAt(QPoint place) {
    place_ = place;
    // Each showing gets a fresh count of corrections, since KeepPlace stops for good once the
    // count reaches kMostPutBacks.
    putBack_ = 0;
    window_.move(place);
    // Minimized with its owner by the window manager, then hidden by the palette, the window keeps that state; shown
    // in it, it would ask the manager to minimize it again, and its owner with it.
    if (window_.windowState().testFlag(Qt::WindowMinimized)) {
        window_.setWindowState(window_.windowState() & ~Qt::WindowMinimized);
    }
    window_.show();
    // The native window may not exist before the first show, so the signals are connected only
    // after it, and watching_ keeps later showings from connecting them twice. The connections are
    // queued so that KeepPlace runs after the move has been fully handled, not in the middle of
    // it.
    if (!watching_ && window_.windowHandle() != nullptr) {
        watching_ = true;
        QWindow* handle = window_.windowHandle();
        QObject::connect(handle, &QWindow::xChanged, &window_, [this] { KeepPlace(); }, Qt::QueuedConnection);
        QObject::connect(handle, &QWindow::yChanged, &window_, [this] { KeepPlace(); }, Qt::QueuedConnection);
    }
}

// Moves the window back to place_ when something else has moved it. Each correction can itself
// raise another position change, so the count ends the exchange after three instead of letting
// both sides move the window in turn without end.
void PalettePlacedWindow::KeepPlace() {
    QWindow* handle = window_.windowHandle();
    if (!window_.isVisible() || handle == nullptr || putBack_ >= kMostPutBacks ||
        (handle->position() == place_ && window_.pos() == place_)) {
        return;
    }
    ++putBack_;
    if (window_.pos() != place_) {
        window_.move(place_);
    } else {
        // Here the widget already reports place_ and only its native window stands elsewhere, so
        // the native window is moved directly.
        handle->setPosition(place_);
    }
}

CToolPopup::CToolPopup(QWidget* owner) : CPaletteItemWindow(owner, kDropDownFlags) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
}

void CToolPopup::SetGroup(uint32_t kind, uint32_t group) {
    kind_ = kind;
    group_ = group;
}

PaletteSize CToolPopup::Picture() const {
    return bitmap_ != nullptr ? PaletteSize{bitmap_->GetWidth(), bitmap_->GetHeight()} : PaletteSize{};
}

// Keeps the pointer to the bitmap without owning it; the palette passes the drop-down of one of
// its groups, which lives as long as that group. The window is sized for the picture before it is
// placed, and the item frames and labels left from the group shown before are dropped. Because
// labels_ is cleared here, DrawShortcutLabels has to be called after this.
void CToolPopup::ShowAt(int32_t x, int32_t y, CTransparentBitmap* bitmap) {
    bitmap_ = bitmap;
    const PaletteSize size = Classic() ? ClassicDropDownWindowSize(ClassicScale(zoomPercent_), Picture())
                                       : PerZoomDropDownWindowSize(Picture());
    setFixedSize(size.cx, size.cy);
    ClearFrames();
    labels_ = false;
    placed_.ShowAt(QPoint(x, y + 2));
    // Going from one group to another finds the window already visible, where showing it again
    // paints nothing, so the new picture is painted explicitly.
    repaint();
}

void CToolPopup::Hide() {
    labels_ = false;
    buttonDown_ = false;
    hide();
}

bool CToolPopup::GetItemRect(uint32_t item, myrect& out) const {
    const double s = ClassicScale(zoomPercent_);
    const PaletteMetrics m = PaletteZoom::Get().Metrics(0);
    const PaletteCells cells = Classic() ? ClassicDropDownCells(s, Picture()) : PerZoomDropDownCells(m, Picture());
    // The column test comes first because it guards the division: a picture with no cells has no
    // items. With 5 columns, item 7 falls in column 2 of row 1, and it is refused if there is only
    // one row.
    if (cells.columns <= 0 || item / static_cast<uint32_t>(cells.columns) >= static_cast<uint32_t>(cells.rows)) {
        return false;
    }
    const auto column = static_cast<int32_t>(item % static_cast<uint32_t>(cells.columns));
    const auto row = static_cast<int32_t>(item / static_cast<uint32_t>(cells.columns));
    out = Classic() ? ClassicDropDownFrame(s, column, row) : PerZoomDropDownFrame(m, column, row);
    return true;
}

// Takes window coordinates and uses the same scale or metrics as GetItemRect, so an item is found
// where its frame is drawn.
std::optional<uint32_t> CToolPopup::ItemAt(int32_t x, int32_t y) const {
    const PaletteSize client{width(), height()};
    return Classic() ? ClassicDropDownItemAt(ClassicScale(zoomPercent_), Picture(), client, mypoint(x, y))
                     : PerZoomDropDownItemAt(PaletteZoom::Get().Metrics(0), Picture(), client, mypoint(x, y));
}

void CToolPopup::DrawShortcutLabels() {
    labels_ = true;
    repaint();
}

void CToolPopup::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), SystemQColor(kColor3dFace));
    PaintPaletteFrame(painter, myrect(0, 0, width() - 1, height() - 1), PaletteFrame::Hover, kColor3dHilight);
    if (bitmap_ != nullptr) {
        const mypoint at = DropDownPictureOrigin();
        bitmap_->Draw(painter, at.x, at.y, kPaletteKeyColor);
    }
    PaintItemFrame(painter, kColor3dHilight);
    if (labels_) {
        const std::vector<PaletteLabel> labels =
            Classic() ? ClassicDropDownLabels(ClassicScale(zoomPercent_), Picture())
                      : PerZoomDropDownLabels(PaletteZoom::Get().Metrics(0), Picture());
        const double scale = Classic() ? ClassicScale(zoomPercent_) : PaletteZoom::Get().GetScale(0);
        painter.setFont(UiFont("Arial", false, PaletteLabelFontHeight(scale)));
        painter.setPen(Qt::black);
        for (const PaletteLabel& label : labels) {
            const QRect r = ToQRect(label.rect);
            painter.fillRect(r, QColor(255, 222, 0));
            painter.drawText(r, Qt::AlignRight | Qt::AlignBottom, QString(QChar::fromLatin1(label.character)));
        }
    }
}

// ---- CToolOverflow ----

namespace {

constexpr int32_t kOverflowPad = 3;  // between the window's edge and its buttons

}  // namespace

CToolOverflow::CToolOverflow(CToolPalette& palette) : QWidget(&palette, kDropDownFlags), palette_(palette) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
}

int32_t CToolOverflow::Columns(size_t groups) const {
    if (groups == 0) {
        return 1;
    }
    // As many as stand on a row of the palette, and enough to keep the window about as wide as it is high.
    int32_t square = 1;
    // For 10 groups this stops at 4, because 3 x 3 = 9 is too few. If the palette holds 6 buttons
    // in a row the window gets 6 columns; for 3 groups it would get 3, as the result is limited to
    // the number of groups.
    while (static_cast<size_t>(square) * static_cast<size_t>(square) < groups) {
        ++square;
    }
    const int32_t perRow = palette_.ButtonsPerRow(palette_.width());
    return static_cast<int32_t>(std::min<size_t>(groups, static_cast<size_t>(std::max(perRow, square))));
}

// Rows are rounded up, so 10 groups in 6 columns take (10 + 6 - 1) / 6 = 2 rows; no groups still
// give a window of one button. The last column and row count by the button's size and not by the
// pitch, which leaves only the pad at the far edges.
QSize CToolOverflow::SizeFor(size_t groups) const {
    const int32_t columns = Columns(groups);
    const int32_t rows = static_cast<int32_t>((std::max<size_t>(groups, 1) + static_cast<size_t>(columns) - 1) /
                                              static_cast<size_t>(columns));
    const QSize button = palette_.ButtonSize();
    const QPoint pitch = palette_.ButtonPitch();
    return QSize(2 * kOverflowPad + (columns - 1) * pitch.x() + button.width(),
                 2 * kOverflowPad + (rows - 1) * pitch.y() + button.height());
}

void CToolOverflow::ShowFrom(size_t first, QPoint anchor) {
    // Limiting first_ to the group count keeps the unsigned subtraction below from wrapping round.
    first_ = std::min(first, palette_.GroupCount());
    hover_ = -1;
    open_ = -1;
    const QSize size = SizeFor(palette_.GroupCount() - first_);
    setFixedSize(size);
    QPoint at = anchor;
    const QScreen* screen = QGuiApplication::screenAt(anchor);
    if (screen == nullptr) {
        screen = palette_.screen();
    }
    if (screen != nullptr) {
        const QRect area = screen->availableGeometry();
        // The inner min pulls the window back from the right edge, and the outer max then has the
        // last word, so a window wider than the screen starts at its left edge. QRect::right is
        // the last column inside the rectangle, hence the + 1. The next line does the same for the
        // height.
        at.setX(std::max(std::min(at.x(), area.right() + 1 - size.width()), area.left()));
        at.setY(std::max(std::min(at.y(), area.bottom() + 1 - size.height()), area.top()));
    }
    placed_.ShowAt(at);
    raise();
    update();
}

void CToolOverflow::Hide() {
    hover_ = -1;
    open_ = -1;
    hide();
}

// The argument is the group's index in the palette, not its position in this window. With first_ =
// 7 and 5 columns, group 13 is the seventh button here and stands in column 1 of row 1. Groups
// that have a button on the palette itself get the empty rectangle.
myrect CToolOverflow::ButtonRect(size_t group) const {
    if (group < first_ || group >= palette_.GroupCount()) {
        return kNoPaletteRect;
    }
    const auto columns = static_cast<size_t>(Columns(palette_.GroupCount() - first_));
    const auto column = static_cast<int32_t>((group - first_) % columns);
    const auto row = static_cast<int32_t>((group - first_) / columns);
    const QSize button = palette_.ButtonSize();
    const QPoint pitch = palette_.ButtonPitch();
    const int32_t left = kOverflowPad + column * pitch.x();
    const int32_t top = kOverflowPad + row * pitch.y();
    return myrect(left, top, left + button.width(), top + button.height());
}

std::optional<size_t> CToolOverflow::GroupAt(int32_t x, int32_t y) const {
    for (size_t g = first_; g < palette_.GroupCount(); ++g) {
        if (ButtonRect(g).HoldsPixel(x, y)) {
            return g;
        }
    }
    return std::nullopt;
}

// Only records which button is drawn pressed; the palette opens and closes the drop-down itself
// and reports the result here.
void CToolOverflow::SetOpenGroup(int32_t group) {
    if (group != open_) {
        open_ = group;
        update();
    }
}

bool CToolOverflow::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const auto group = GroupAt(help->pos().x(), help->pos().y());
        // Without a group the name is the empty string, so the branch that dereferences group is
        // entered only when there is one.
        const char* name =
            group ? PaletteGroupName(static_cast<uint32_t>(palette_.Kind()), static_cast<uint32_t>(*group)) : "";
        if (*name != '\0') {
            QToolTip::showText(help->globalPos(), QString::fromLatin1(name), this, ToQRect(ButtonRect(*group)));
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    return QWidget::event(event);
}

void CToolOverflow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), SystemQColor(kColor3dFace));
    PaintPaletteFrame(painter, myrect(0, 0, width() - 1, height() - 1), PaletteFrame::Hover, kColor3dHilight);
    for (size_t g = first_; g < palette_.GroupCount(); ++g) {
        palette_.DrawFace(painter, g, GroupFaceOrigin(ButtonRect(g)));
    }
    // The open group's pressed frame takes the place of the hover frame, so moving over other
    // buttons shows nothing while a drop-down is open.
    if (open_ >= 0) {
        PaintPaletteFrame(painter, ButtonRect(static_cast<size_t>(open_)), PaletteFrame::Pressed, kColor3dHilight);
    } else if (hover_ >= 0) {
        PaintPaletteFrame(painter, ButtonRect(static_cast<size_t>(hover_)), PaletteFrame::Hover, kColor3dHilight);
    }
}

void CToolOverflow::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    const auto group = GroupAt(p.x(), p.y());
    if (!group) {
        return;
    }
    // A right press or a left press with Ctrl tears the group off at once, on the press. On the
    // palette's own buttons the right button does so on release.
    const bool tearOff = event->button() == Qt::RightButton ||
                         (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ControlModifier) != 0);
    if (tearOff) {
        const myrect r = ButtonRect(*group);
        palette_.TearOffGroupAt(*group, mapToGlobal(QPoint(r.left, r.bottom + 1)));
        return;
    }
    if (event->button() != Qt::LeftButton) {
        return;
    }
    // A press on the group that is already open closes its drop-down and leaves this window open;
    // a press on another group switches to that one.
    if (palette_.OpenGroup() == static_cast<int32_t>(*group)) {
        palette_.CloseOverflowDropDown();
    } else {
        palette_.OpenOverflowGroup(*group);
    }
}

void CToolOverflow::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    const auto group = GroupAt(p.x(), p.y());
    const int32_t under = group ? static_cast<int32_t>(*group) : -1;
    // Only a click opens another group: the way from a button to its drop-down crosses the buttons below it.
    if (under != hover_) {
        hover_ = under;
        update();
    }
}

void CToolOverflow::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    if (hover_ >= 0) {
        hover_ = -1;
        update();
    }
}

// ---- CToolPalette ----

CToolPalette::CToolPalette(QWidget* parent)
    : QWidget(parent),
      popup_(std::make_unique<CToolPopup>(this)),
      overflow_(std::make_unique<CToolOverflow>(*this)) {
    setMouseTracking(true);
    // paintEvent fills the whole rectangle first, as this attribute requires, and Qt then skips
    // erasing the background.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The drop-down takes no focus: Escape reaches whatever has it, and is looked at here first.
    if (QCoreApplication* app = QCoreApplication::instance()) {
        app->installEventFilter(this);
    }
}

bool CToolPalette::eventFilter(QObject* watched, QEvent* event) {
    // The filter sits on the application object and so sees the events of all its widgets. With
    // neither window open there is nothing to close, and this test lets those events pass at
    // little cost.
    if (!popup_->isVisible() && !overflow_->isVisible()) {
        return QWidget::eventFilter(watched, event);
    }
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        ResetHover();
        return true;  // the key closed the drop-down and does nothing else
    }
    // The drop-down leaves with its window: when the program loses the activation (another program's window was
    // activated) and when the palette's window, or the window that one floats over, is minimized.
    if ((event->type() == QEvent::ApplicationStateChange &&
         QGuiApplication::applicationState() != Qt::ApplicationActive) ||
        (event->type() == QEvent::WindowStateChange && HoldsPalette(watched) &&
         static_cast<QWidget*>(watched)->isMinimized())) {
        ResetHover();
    }
    return QWidget::eventFilter(watched, event);
}

// Climbs from the palette's own window to the window that one belongs to, and so on up to the top.
// A true answer also proves that the object is a QWidget, which the cast in eventFilter depends
// on, so it must be asked before the cast.
bool CToolPalette::HoldsPalette(const QObject* object) const {
    for (const QWidget* w = window(); w != nullptr;
         w = w->parentWidget() != nullptr ? w->parentWidget()->window() : nullptr) {
        if (w == object) {
            return true;
        }
    }
    return false;
}

bool CToolPalette::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const QPoint p = static_cast<QHelpEvent*>(event)->pos();
        const auto group = GroupAt(p.x(), p.y());
        const char* name = group ? PaletteGroupName(static_cast<uint32_t>(kind_), static_cast<uint32_t>(*group)) : "";
        // The extension button belongs to no group and has no name in the group table, so it is
        // tested separately and gets its own text.
        if (!group && ExtensionRect().HoldsPixel(p.x(), p.y())) {
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), QStringLiteral("More groups"), this,
                               ToQRect(extension_));
            return true;
        }
        if (*name != '\0') {
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), QString::fromLatin1(name), this,
                               ToQRect(ButtonRect(*group)));
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    return QWidget::event(event);
}

CToolPalette::~CToolPalette() {
    // The events of the windows going with the palette are not looked at.
    if (QCoreApplication* app = QCoreApplication::instance()) {
        app->removeEventFilter(this);
    }
}

bool CToolPalette::Create(QWidget* parent, int32_t id) {
    if (parent != nullptr && parentWidget() != parent) {
        setParent(parent);
    }
    id_ = id;
    // setParent hides a widget, so the show has to come after it.
    show();
    return true;
}

// Adds a classic group: one face and one drop-down, fitted to the zoom by scaling the bitmaps.
// Only the first id of each array is filled and perZoom stays unset, so ReloadBitmapsForZoom
// passes the group over.
void CToolPalette::AddGroup(int32_t faceId, int32_t dropDownId) {
    auto group = std::make_unique<Group>();
    group->faceIds[0] = faceId;
    group->dropDownIds[0] = dropDownId;
    group->face.LoadBitmap(faceId);
    group->dropDown.LoadBitmap(dropDownId);
    group->face.SetScale(zoomPercent_);
    group->dropDown.SetScale(zoomPercent_);
    groups_.push_back(std::move(group));
    layoutValid_ = false;
}

// Adds a group that has a separate picture for each zoom level. All four ids are kept so that
// ReloadBitmapsForZoom can load another pair later; now only the pair of the docked level is
// loaded.
void CToolPalette::AddGroup(const int32_t faceIds[4], const int32_t dropDownIds[4]) {
    auto group = std::make_unique<Group>();
    group->perZoom = true;
    for (int i = 0; i < 4; ++i) {
        group->faceIds[i] = faceIds[i];
        group->dropDownIds[i] = dropDownIds[i];
    }
    // PaletteZoom's levels can be written directly, so the level is limited before it indexes the
    // four ids.
    const uint32_t level = std::min(PaletteZoom::Get().GetLevel(0), kPaletteZoomLevels - 1);
    group->face.LoadBitmap(faceIds[level]);
    group->dropDown.LoadBitmap(dropDownIds[level]);
    groups_.push_back(std::move(group));
    layoutValid_ = false;
}

void CToolPalette::SetZoomPercent(int32_t percent) {
    zoomPercent_ = percent;
    // The drop-down works out its own window size, cells and labels from the percent, so it has to
    // hold the same value as the palette.
    popup_->SetZoomPercent(percent);
    for (auto& group : groups_) {
        group->face.SetScale(percent);
        group->dropDown.SetScale(percent);
    }
    layoutValid_ = false;
    update();
}

// To be called after the level in PaletteZoom has changed, because the level is read here. The
// hover rectangle belongs to the old button sizes and is dropped.
void CToolPalette::ReloadBitmapsForZoom() {
    const uint32_t level = std::min(PaletteZoom::Get().GetLevel(0), kPaletteZoomLevels - 1);
    for (auto& group : groups_) {
        if (group->perZoom) {
            group->face.LoadBitmap(group->faceIds[level]);
            group->dropDown.LoadBitmap(group->dropDownIds[level]);
        }
    }
    hover_ = kNoPaletteRect;
    LayoutGroups();
    // The layout just made used the widget's present size; marking it stale makes the next reader
    // lay out again.
    layoutValid_ = false;
    update();
}

PaletteSize CToolPalette::GetPaletteSize() const { return PerZoomPaletteSize(PaletteZoom::Get().Metrics(0)); }

QSize CToolPalette::ButtonSize() const {
    const myrect b = Classic() ? ClassicGroupButton(ClassicScale(zoomPercent_), 0, 0)
                               : PerZoomGroupButton(PaletteZoom::Get().Metrics(0), 0, 0);
    return QSize(b.Width(), b.Height());
}

// The distance between the left edges of two neighbouring buttons, taken from the geometry
// functions, and the distance between rows. Neither is allowed to be less than the button itself,
// so the buttons of the overflow window cannot overlap.
QPoint CToolPalette::ButtonPitch() const {
    int32_t pitch = 0;
    if (Classic()) {
        const double s = ClassicScale(zoomPercent_);
        pitch = ClassicGroupButton(s, 0, 1).left - ClassicGroupButton(s, 0, 0).left;
    } else {
        const PaletteMetrics m = PaletteZoom::Get().Metrics(0);
        pitch = PerZoomGroupButton(m, 0, 1).left - PerZoomGroupButton(m, 0, 0).left;
    }
    return QPoint(std::max(pitch, ButtonSize().width()), std::max(RowPitch(), ButtonSize().height()));
}

void CToolPalette::DrawFace(QPainter& painter, size_t group, mypoint at) {
    if (group < groups_.size()) {
        groups_[group]->face.Draw(painter, at.x, at.y, kPaletteKeyColor);
    }
}

int32_t CToolPalette::ButtonsPerRow(int32_t width) const {
    // Button i of one row: its left edge at `first` + i `pitch`, `side` wide.
    int32_t first = 0, pitch = 0, side = 0;
    if (Classic()) {
        const double s = ClassicScale(zoomPercent_);
        const myrect b = ClassicGroupButton(s, 0, 0);
        first = b.left;
        pitch = ClassicGroupButton(s, 0, 1).left - b.left;
        side = b.Width();
    } else {
        const PaletteMetrics m = PaletteZoom::Get().Metrics(0);
        const myrect b = PerZoomGroupButton(m, 0, 0);
        first = b.left;
        pitch = PerZoomGroupButton(m, 0, 1).left - b.left;
        side = b.Width();
    }
    // A palette too narrow for even one button still counts as holding one. The result is
    // therefore at least 1, and RowsFor and LayoutGroups can divide by it.
    if (pitch <= 0 || width < first + side) {
        return 1;
    }
    // With first = 4, pitch = 40 and side = 36, a width of 200 gives 1 + 160 / 40 = 5: the fifth
    // button starts at 164 and ends exactly at 200. One pixel less gives 4.
    return 1 + (width - first - side) / pitch;
}

int32_t CToolPalette::RowsFor(int32_t width) const {
    const auto groups = static_cast<int32_t>(groups_.size());
    const int32_t perRow = ButtonsPerRow(width);
    // Rounds up: 11 groups at 5 to a row need 3 rows. An empty palette still counts as one row.
    return groups == 0 ? 1 : (groups + perRow - 1) / perRow;
}

void CToolPalette::SetRowLimit(int32_t rows) {
    rows = std::max(rows, 1);
    if (rows != rowLimit_) {
        rowLimit_ = rows;
        layoutValid_ = false;
        // The groups move between the palette and the overflow window: nothing stays open over them.
        if (popup_->isVisible() || overflow_->isVisible()) {
            ResetHover();
        }
        update();
    }
}

int32_t CToolPalette::ShownRows() const { return std::min(RowsFor(width()), rowLimit_); }

int32_t CToolPalette::RowPitch() const {
    if (Classic()) {
        return PaletteRound(33 * ClassicScale(zoomPercent_));
    }
    const PaletteMetrics m = PaletteZoom::Get().Metrics(0);
    // At docked level 0 this is 36 + 2 x 2 = 40.
    return m.height + 2 * m.gap;
}

void CToolPalette::LayoutGroups() {
    const double s = ClassicScale(zoomPercent_);
    const PaletteMetrics m = PaletteZoom::Get().Metrics(0);
    const int32_t perRow = ButtonsPerRow(width());
    const int32_t pitch = RowPitch();
    // The height of one row: what the palette has less the rows below the first.
    const int32_t shown = ShownRows();
    // With 3 rows shown, a pitch of 40 and a height of 120, one row has 120 - 80 = 40. The
    // geometry functions place a button within a single row of this height, and the offset below
    // moves it down to its own row.
    const int32_t rowHeight = height() - (shown - 1) * pitch;
    // The places on the shown rows; when they are too few, the last of them is the extension button's.
    const size_t places = static_cast<size_t>(perRow) * static_cast<size_t>(shown);
    const bool overflows = groups_.size() > places;
    // With 12 groups and 2 rows of 5 there are 10 places: groups 0 to 8 stay on the palette, the
    // tenth place becomes the extension button, and groups 9 to 11 get no rectangle and open from
    // the overflow window.
    onBar_ = overflows ? places - 1 : groups_.size();
    extension_ = kNoPaletteRect;
    for (size_t i = 0; i < groups_.size(); ++i) {
        const auto column = static_cast<int32_t>(i) % perRow;
        const auto row = static_cast<int32_t>(i) / perRow;
        myrect button = Classic() ? ClassicGroupButton(s, rowHeight, column) : PerZoomGroupButton(m, rowHeight, column);
        button.Offset(0, row * pitch);
        if (overflows && i == onBar_) {
            extension_ = button;
        }
        groups_[i]->button = i < onBar_ ? button : kNoPaletteRect;
    }
}

// Layout is put off until a rectangle is asked for, so several changes in a row cost one layout.
// Code that reads button, onBar_ or extension_ directly must have come through here first.
void CToolPalette::EnsureLayout() {
    if (!layoutValid_) {
        LayoutGroups();
        layoutValid_ = true;
    }
}

myrect CToolPalette::ButtonRect(size_t group) {
    EnsureLayout();
    return group < groups_.size() ? groups_[group]->button : kNoPaletteRect;
}

size_t CToolPalette::GroupsOnBar() {
    EnsureLayout();
    return onBar_;
}

myrect CToolPalette::ExtensionRect() {
    EnsureLayout();
    return extension_;
}

bool CToolPalette::OpenOverflow() {
    EnsureLayout();
    // A flat extension rectangle means that all groups have room on the palette and there is
    // nothing to open.
    if (extension_.IsFlat()) {
        return false;
    }
    // An open drop-down hangs from a button on the palette, so it is closed before the overflow
    // window comes up.
    if (popup_->isVisible()) {
        popup_->Hide();
        openGroup_ = -1;
    }
    overflow_->ShowFrom(onBar_, mapToGlobal(QPoint(extension_.left, extension_.bottom + 1)));
    SetFrame(extension_, PaletteFrame::Pressed);
    return true;
}

bool CToolPalette::OpenOverflowGroup(size_t group) {
    EnsureLayout();
    if (group < onBar_ || group >= groups_.size()) {
        return false;
    }
    // The window has to be open before its ButtonRect is asked, because ShowFrom sets the first
    // group that rectangle counts from. OpenOverflow also resets the open group, so the drop-down
    // is shown and marked only afterwards.
    if (!overflow_->isVisible() && !OpenOverflow()) {
        return false;
    }
    // Below the window, under the group's column: the drop-down covers none of the window's buttons.
    const myrect r = overflow_->ButtonRect(group);
    ShowDropDown(group, overflow_->mapToGlobal(QPoint(r.left, overflow_->height())));
    overflow_->SetOpenGroup(static_cast<int32_t>(group));
    return true;
}

// Closes the drop-down but leaves the overflow window and the pressed frame of the extension
// button as they are. Clearing popupOpen_ stops pointer moves over the palette from opening
// groups.
void CToolPalette::CloseOverflowDropDown() {
    popup_->Hide();
    openGroup_ = -1;
    popupOpen_ = false;
    overflow_->SetOpenGroup(-1);
}

// The index must be valid, as groups_ is read without a check. The popup is told its group before
// it is shown, since showing it also paints it.
void CToolPalette::ShowDropDown(size_t group, QPoint anchor) {
    openGroup_ = static_cast<int32_t>(group);
    popup_->SetGroup(static_cast<uint32_t>(kind_), static_cast<uint32_t>(group));
    popup_->ShowAt(anchor.x(), anchor.y(), &groups_[group]->dropDown);
}

std::optional<size_t> CToolPalette::GroupAt(int32_t x, int32_t y) {
    for (size_t i = 0; i < groups_.size(); ++i) {
        if (ButtonRect(i).HoldsPixel(x, y)) {
            return i;
        }
    }
    return std::nullopt;
}

bool CToolPalette::GetGroupRectAt(int32_t x, int32_t y, myrect& out) {
    const auto group = GroupAt(x, y);
    // GroupAt has already brought the layout up to date, so the button can be read directly. A
    // miss writes the empty rectangle, which callers test with IsFlat.
    out = group ? groups_[*group]->button : kNoPaletteRect;
    return group.has_value();
}

bool CToolPalette::OpenPopupAt(int32_t x, int32_t y) {
    const auto group = GroupAt(x, y);
    // False means either no button under the point or a group that is already open. The second
    // case lets mouseMoveEvent call this for every move without showing the same drop-down again.
    if (!group || static_cast<int32_t>(*group) == openGroup_) {
        return false;
    }
    // A group on the palette and the overflow window are not open together.
    overflow_->Hide();
    const myrect& button = groups_[*group]->button;
    ShowDropDown(*group, mapToGlobal(QPoint(button.left, button.bottom + 1)));
    SetFrame(button, PaletteFrame::Pressed);
    return true;
}

bool CToolPalette::HitTestGroup(int32_t x, int32_t y) {
    // The keys' point names a group by where its button stands in one row; it opens on the row it stands now.
    const double s = ClassicScale(zoomPercent_);
    const PaletteMetrics m = PaletteZoom::Get().Metrics(0);
    const int32_t rowHeight = height() - (ShownRows() - 1) * RowPitch();
    for (size_t i = 0; i < groups_.size(); ++i) {
        const auto k = static_cast<int32_t>(i);
        const myrect inOneRow = Classic() ? ClassicGroupButton(s, rowHeight, k) : PerZoomGroupButton(m, rowHeight, k);
        if (inOneRow.HoldsPixel(x, y)) {
            if (i >= GroupsOnBar()) {
                // A group the palette has no room for opens from the overflow window.
                if (static_cast<int32_t>(i) == openGroup_ || !OpenOverflowGroup(i)) {
                    return false;
                }
                popupOpen_ = true;
                popup_->DrawShortcutLabels();
                return true;
            }
            const myrect now = ButtonRect(i);
            // The point is replaced by the middle of the button where it really stands, which
            // OpenPopupAt then finds by the ordinary hit test. For a group in the second row the
            // original point would lie beyond the end of the first.
            x = (now.left + now.right) / 2;
            y = (now.top + now.bottom) / 2;
            break;
        }
    }
    if (!OpenPopupAt(x, y)) {
        return false;
    }
    popupOpen_ = true;
    // This has to follow the opening, because showing the drop-down clears its labels.
    popup_->DrawShortcutLabels();
    return true;
}

// The x depends on k alone and takes no account of rows. That is the form HitTestGroup expects,
// and it is not a place on a palette with several rows.
QPoint CToolPalette::GroupKeyPoint(int32_t k) const {
    const int32_t x = Classic() ? ClassicGroupKeyX(ClassicScale(zoomPercent_), k)
                                : PerZoomGroupKeyX(PaletteZoom::Get().Metrics(0), k);
    return QPoint(x, 24);
}

// Closes both windows and clears the open group, the frame and the shortcut labels. It may be
// called with nothing open; a repaint is then requested only if a frame or labels were still
// showing.
void CToolPalette::ResetHover() {
    popupOpen_ = false;
    openGroup_ = -1;
    popup_->Hide();
    overflow_->Hide();
    // The pressed frame of a group the keys opened has no hover rectangle: both go.
    if (!hover_.IsFlat() || !framed_.IsFlat()) {
        hover_ = kNoPaletteRect;
        SetFrame(kNoPaletteRect, PaletteFrame::None);
    }
    if (labels_) {
        labels_ = false;
        update();
    }
}

void CToolPalette::DrawShortcutLabels() {
    labels_ = true;
    repaint();
}

void CToolPalette::ClearShortcutLabels() {
    labels_ = false;
    update();
}

void CToolPalette::TearOffGroup(int32_t x, int32_t y) {
    const auto group = GroupAt(x, y);
    if (!group) {
        RefreshPalettes(static_cast<uint32_t>(-1));
        return;
    }
    const myrect& button = groups_[*group]->button;
    TearOffGroupAt(*group, mapToGlobal(QPoint(button.left, button.bottom + 1)));
}

// The palettes are refreshed in any case, but a detached palette appears only for a valid group
// and when there are frame bars. The frame is dropped first, so the button does not stay pressed
// after its group has been torn off.
void CToolPalette::TearOffGroupAt(size_t group, QPoint anchor) {
    if (group < groups_.size()) {
        SetFrame(kNoPaletteRect, PaletteFrame::None);
        if (FrameBars* bars = FrameBarsInUse()) {
            bars->ShowDetachedPalette(static_cast<uint32_t>(kind_), static_cast<uint32_t>(group), anchor);
        }
    }
    RefreshPalettes(static_cast<uint32_t>(-1));
}

void CToolPalette::PaintExtension(QPainter& painter, const myrect& r) const {
    // Two chevrons pointing on along the row.
    const int32_t side = std::max<int32_t>(std::min(r.Width(), r.Height()) / 6, 2);
    const int32_t cx = (r.left + r.right) / 2;
    const int32_t cy = (r.top + r.bottom) / 2;
    QPen pen(SystemQColor(kColorWindowText));
    pen.setWidth(std::max(side / 2, 1));
    painter.setPen(pen);
    for (const int32_t x : {cx - side, cx + 1}) {
        painter.drawLine(x - side / 2, cy - side, x + side / 2, cy);
        painter.drawLine(x + side / 2, cy, x - side / 2, cy + side);
    }
}

// The palette holds a single frame, so setting a new one removes the last. The empty rectangle
// with PaletteFrame::None clears it.
void CToolPalette::SetFrame(const myrect& r, PaletteFrame frame) {
    framed_ = r;
    frame_ = frame;
    update();
}

void CToolPalette::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), SystemQColor(kColor3dFace));
    EnsureLayout();
    for (size_t i = 0; i < onBar_; ++i) {
        const mypoint at = GroupFaceOrigin(groups_[i]->button);
        groups_[i]->face.Draw(painter, at.x, at.y, kPaletteKeyColor);
    }
    if (!extension_.IsFlat()) {
        PaintExtension(painter, extension_);
    }
    // The frame goes over the faces, and the labels below go over both.
    PaintPaletteFrame(painter, framed_, frame_, kColor3dHilight);
    if (labels_) {
        const char* chars = kind_ == 1 ? kSymbolGroupShortcutChars : kTemplateGroupShortcutChars;
        const double scale = Classic() ? ClassicScale(zoomPercent_) : PaletteZoom::Get().GetScale(0);
        painter.setFont(UiFont("Arial", false, PaletteLabelFontHeight(scale)));
        painter.setPen(Qt::black);
        // The characters are looked up by group index, so the loop is bound by kPaletteGroupCount
        // as well as by the groups on the palette. Groups in the overflow window have no button to
        // label.
        for (size_t i = 0; i < onBar_ && i < kPaletteGroupCount; ++i) {
            const myrect r = Classic() ? ClassicGroupLabelRect(scale, groups_[i]->button, kind_ == 1)
                                       : PerZoomGroupLabelRect(PaletteZoom::Get().Metrics(0), groups_[i]->button);
            painter.fillRect(ToQRect(r), QColor(255, 222, 0));
            painter.drawText(ToQRect(r), Qt::AlignRight | Qt::AlignBottom, QString(QChar::fromLatin1(chars[i])));
        }
    }
}

void CToolPalette::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    if (event->button() == Qt::RightButton) {
        myrect r;
        // A right press only shows the button pressed; the tearing off waits for the release,
        // which looks up the group under the pointer again.
        if (GetGroupRectAt(p.x(), p.y(), r)) {
            SetFrame(r, PaletteFrame::Pressed);
        }
        return;
    }
    if (event->button() != Qt::LeftButton) {
        return;
    }
    if ((event->modifiers() & Qt::ControlModifier) != 0) {
        TearOffGroup(p.x(), p.y());
        return;
    }
    buttonDown_ = true;
    downPoint_ = p;
    // The other kind's bar palette closes its drop-down; this one is left alone.
    RefreshPalettes(static_cast<uint32_t>(static_cast<int32_t>(kind_ == 0 ? -2 : -3)));
    if (ExtensionRect().HoldsPixel(p.x(), p.y())) {
        // The extension button opens and closes the overflow window.
        const bool open = overflow_->isVisible();
        // Whether the window was open had to be read before this call, which hides it; otherwise a
        // second press would open it again instead of closing it.
        ResetHover();
        if (!open) {
            OpenOverflow();
        }
        return;
    }
    if (!popupOpen_) {
        OpenPopupAt(p.x(), p.y());
        // The release compares its own time with this one to tell a click from a press that was
        // held.
        openTime_ = GetClock().TickMs();
        hover_ = kNoPaletteRect;
        popupOpen_ = true;
    } else {
        // A press while a group is open closes it, on whichever group's button it lands.
        // popupOpen_ is false afterwards, so the release that follows does nothing more.
        ResetHover();
        popupOpen_ = false;
    }
}

void CToolPalette::contextMenuEvent(QContextMenuEvent* event) {
    // A right click on a group's button is the group's own: its release tears the group off. The bars' menu
    // keeps the rest of the bar.
    myrect r;
    if (event->reason() == QContextMenuEvent::Mouse && GetGroupRectAt(event->pos().x(), event->pos().y(), r)) {
        event->accept();
        return;
    }
    // An ignored event goes on to the parent widget, which is how the bars get to show their menu.
    event->ignore();
}

void CToolPalette::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    myrect under;
    // A miss has set under to the empty rectangle, so only then may the extension button take its
    // place.
    if (!GetGroupRectAt(p.x(), p.y(), under) && ExtensionRect().HoldsPixel(p.x(), p.y())) {
        under = extension_;
    }
    if (overflow_->isVisible() && !popupOpen_) {
        return;  // the extension button stays pressed while its window is open
    }
    if (popupOpen_) {
        // While a drop-down is open, hover_ follows the pointer from button to button but keeps
        // its value over the gaps. The frame is left to OpenPopupAt, which sets it when another
        // group opens.
        if (!under.IsFlat() && !(under == hover_)) {
            hover_ = under;
        }
        OpenPopupAt(p.x(), p.y());
        return;
    }
    // Tracking reports every small move, so a repaint is asked for only when the pointer enters
    // another rectangle or leaves one.
    if (!(under == hover_)) {
        hover_ = under;
        SetFrame(under, under.IsFlat() ? PaletteFrame::None : PaletteFrame::Hover);
    }
}

void CToolPalette::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    if (event->button() == Qt::RightButton) {
        // The group is the one under the pointer at the release; a release away from the buttons
        // tears nothing off.
        TearOffGroup(p.x(), p.y());
        return;
    }
    if (event->button() != Qt::LeftButton) {
        return;
    }
    buttonDown_ = false;
    // Pressed at 1000 ms and released at 1200 ms, the drop-down stays open, as 200 is within
    // kCloseAfterMs, and the next press closes it. Released at 1600 ms it closes, because the
    // button was held while looking.
    if (popupOpen_ && GetClock().TickMs() - openTime_ > kCloseAfterMs) {
        ResetHover();
        popupOpen_ = false;
    }
}

void CToolPalette::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // How many buttons fit in a row depends on the width, and their places within a row on the
    // height.
    layoutValid_ = false;
}

void CToolPalette::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Nothing stays open of a palette whose window went (the palette alone is hidden and shown again to redraw
    // it, its drop-down staying open).
    const QWidget* owner = window();
    if ((owner->isHidden() || !owner->isVisible()) && (popup_->isVisible() || overflow_->isVisible())) {
        ResetHover();
    }
}

// ---- The two palettes ----

namespace {

void AddGroupsOf(CToolPalette& palette, uint32_t kind) {
    for (uint32_t g = 0; g < kPaletteGroupCount; ++g) {
        const PaletteGroupRecord* record = FindPaletteGroup(kind, g);
        // The palette takes a group's position in groups_ for its number in the table, when it
        // names, draws, inserts or tears it off. A group left out here would shift the numbers of
        // those after it, so only groups at the end may be absent.
        if (record == nullptr) {
            continue;
        }
        if (Classic()) {
            palette.AddGroup(record->classicFace, record->classicDropDown);
        } else {
            int32_t faces[4], dropDowns[4];
            for (int32_t k = 0; k < 4; ++k) {
                // The pictures of the four levels have consecutive ids: a base of 500 would give
                // 500 to 503 for levels 0 to 3.
                faces[k] = record->faceBase + k;
                dropDowns[k] = record->dropDownBase + k;
            }
            palette.AddGroup(faces, dropDowns);
        }
    }
    palette.SetKind(static_cast<int32_t>(kind));
}

}  // namespace

// The view type is looked at while the groups are added, so it must be settled before a palette is
// constructed.
CTemplatePalette::CTemplatePalette(QWidget* parent) : CToolPalette(parent) { AddGroupsOf(*this, 0); }

void CTemplatePalette::InsertItem(uint32_t group, uint32_t item) {
    // The kind must be the one the constructor gave to AddGroupsOf. The modifier keys are taken as
    // Qt knows them at the moment of the call.
    InsertPaletteItem(0, group, item, QApplication::keyboardModifiers());
}

CSymbolPalette::CSymbolPalette(QWidget* parent) : CToolPalette(parent) { AddGroupsOf(*this, 1); }

void CSymbolPalette::InsertItem(uint32_t group, uint32_t item) {
    InsertPaletteItem(1, group, item, QApplication::keyboardModifiers());
}
