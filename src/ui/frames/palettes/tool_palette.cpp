#include "ui/frames/palettes/tool_palette.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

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

CToolPopup::CToolPopup(QWidget* owner)
    : CPaletteItemWindow(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus) {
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

void CToolPopup::ShowAt(int32_t x, int32_t y, CTransparentBitmap* bitmap) {
    bitmap_ = bitmap;
    const PaletteSize size = Classic() ? ClassicDropDownWindowSize(ClassicScale(zoomPercent_), Picture())
                                       : PerZoomDropDownWindowSize(Picture());
    setFixedSize(size.cx, size.cy);
    move(x, y + 2);
    ClearFrames();
    labels_ = false;
    show();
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
    if (cells.columns <= 0 || item / static_cast<uint32_t>(cells.columns) >= static_cast<uint32_t>(cells.rows)) {
        return false;
    }
    const auto column = static_cast<int32_t>(item % static_cast<uint32_t>(cells.columns));
    const auto row = static_cast<int32_t>(item / static_cast<uint32_t>(cells.columns));
    out = Classic() ? ClassicDropDownFrame(s, column, row) : PerZoomDropDownFrame(m, column, row);
    return true;
}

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

// ---- CToolPalette ----

CToolPalette::CToolPalette(QWidget* parent) : QWidget(parent), popup_(std::make_unique<CToolPopup>(this)) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The drop-down takes no focus: Escape reaches whatever has it, and is looked at here first.
    if (QCoreApplication* app = QCoreApplication::instance()) {
        app->installEventFilter(this);
    }
}

bool CToolPalette::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
        popup_->isVisible()) {
        ResetHover();
        return true;  // the key closed the drop-down and does nothing else
    }
    return QWidget::eventFilter(watched, event);
}

bool CToolPalette::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const QPoint p = static_cast<QHelpEvent*>(event)->pos();
        const auto group = GroupAt(p.x(), p.y());
        const char* name = group ? PaletteGroupName(static_cast<uint32_t>(kind_), static_cast<uint32_t>(*group)) : "";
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

CToolPalette::~CToolPalette() = default;

bool CToolPalette::Create(QWidget* parent, int32_t id) {
    if (parent != nullptr && parentWidget() != parent) {
        setParent(parent);
    }
    id_ = id;
    show();
    return true;
}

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

void CToolPalette::AddGroup(const int32_t faceIds[4], const int32_t dropDownIds[4]) {
    auto group = std::make_unique<Group>();
    group->perZoom = true;
    for (int i = 0; i < 4; ++i) {
        group->faceIds[i] = faceIds[i];
        group->dropDownIds[i] = dropDownIds[i];
    }
    const uint32_t level = std::min(PaletteZoom::Get().GetLevel(0), kPaletteZoomLevels - 1);
    group->face.LoadBitmap(faceIds[level]);
    group->dropDown.LoadBitmap(dropDownIds[level]);
    groups_.push_back(std::move(group));
    layoutValid_ = false;
}

void CToolPalette::SetZoomPercent(int32_t percent) {
    zoomPercent_ = percent;
    popup_->SetZoomPercent(percent);
    for (auto& group : groups_) {
        group->face.SetScale(percent);
        group->dropDown.SetScale(percent);
    }
    layoutValid_ = false;
    update();
}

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
    layoutValid_ = false;
    update();
}

PaletteSize CToolPalette::GetPaletteSize() const { return PerZoomPaletteSize(PaletteZoom::Get().Metrics(0)); }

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
    if (pitch <= 0 || width < first + side) {
        return 1;
    }
    return 1 + (width - first - side) / pitch;
}

int32_t CToolPalette::RowsFor(int32_t width) const {
    const auto groups = static_cast<int32_t>(groups_.size());
    const int32_t perRow = ButtonsPerRow(width);
    return groups == 0 ? 1 : (groups + perRow - 1) / perRow;
}

void CToolPalette::SetRowLimit(int32_t rows) {
    rows = std::max(rows, 1);
    if (rows != rowLimit_) {
        rowLimit_ = rows;
        layoutValid_ = false;
        update();
    }
}

int32_t CToolPalette::ShownRows() const { return std::min(RowsFor(width()), rowLimit_); }

int32_t CToolPalette::RowPitch() const {
    if (Classic()) {
        return PaletteRound(33 * ClassicScale(zoomPercent_));
    }
    const PaletteMetrics m = PaletteZoom::Get().Metrics(0);
    return m.height + 2 * m.gap;
}

void CToolPalette::LayoutGroups() {
    const double s = ClassicScale(zoomPercent_);
    const PaletteMetrics m = PaletteZoom::Get().Metrics(0);
    const int32_t perRow = ButtonsPerRow(width());
    const int32_t pitch = RowPitch();
    // The height of one row: what the palette has less the rows below the first.
    const int32_t rowHeight = height() - (ShownRows() - 1) * pitch;
    for (size_t i = 0; i < groups_.size(); ++i) {
        const auto column = static_cast<int32_t>(i) % perRow;
        const auto row = static_cast<int32_t>(i) / perRow;
        myrect button = Classic() ? ClassicGroupButton(s, rowHeight, column) : PerZoomGroupButton(m, rowHeight, column);
        button.Offset(0, row * pitch);
        groups_[i]->button = button;
    }
}

myrect CToolPalette::ButtonRect(size_t group) {
    if (!layoutValid_) {
        LayoutGroups();
        layoutValid_ = true;
    }
    return group < groups_.size() ? groups_[group]->button : kNoPaletteRect;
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
    out = group ? groups_[*group]->button : kNoPaletteRect;
    return group.has_value();
}

bool CToolPalette::OpenPopupAt(int32_t x, int32_t y) {
    const auto group = GroupAt(x, y);
    if (!group || static_cast<int32_t>(*group) == openGroup_) {
        return false;
    }
    openGroup_ = static_cast<int32_t>(*group);
    const myrect& button = groups_[*group]->button;
    const QPoint anchor = mapToGlobal(QPoint(button.left, button.bottom + 1));
    popup_->SetGroup(static_cast<uint32_t>(kind_), static_cast<uint32_t>(*group));
    popup_->ShowAt(anchor.x(), anchor.y(), &groups_[*group]->dropDown);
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
            const myrect now = ButtonRect(i);
            x = (now.left + now.right) / 2;
            y = (now.top + now.bottom) / 2;
            break;
        }
    }
    if (!OpenPopupAt(x, y)) {
        return false;
    }
    popupOpen_ = true;
    popup_->DrawShortcutLabels();
    return true;
}

QPoint CToolPalette::GroupKeyPoint(int32_t k) const {
    const int32_t x = Classic() ? ClassicGroupKeyX(ClassicScale(zoomPercent_), k)
                                : PerZoomGroupKeyX(PaletteZoom::Get().Metrics(0), k);
    return QPoint(x, 24);
}

void CToolPalette::ResetHover() {
    popupOpen_ = false;
    openGroup_ = -1;
    popup_->Hide();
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
    if (group) {
        SetFrame(kNoPaletteRect, PaletteFrame::None);
        const myrect& button = groups_[*group]->button;
        const QPoint anchor = mapToGlobal(QPoint(button.left, button.bottom + 1));
        if (FrameBars* bars = FrameBarsInUse()) {
            bars->ShowDetachedPalette(static_cast<uint32_t>(kind_), static_cast<uint32_t>(*group), anchor);
        }
    }
    RefreshPalettes(static_cast<uint32_t>(-1));
}

void CToolPalette::SetFrame(const myrect& r, PaletteFrame frame) {
    framed_ = r;
    frame_ = frame;
    update();
}

void CToolPalette::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), SystemQColor(kColor3dFace));
    if (!layoutValid_) {
        LayoutGroups();
        layoutValid_ = true;
    }
    for (auto& group : groups_) {
        const mypoint at = GroupFaceOrigin(group->button);
        group->face.Draw(painter, at.x, at.y, kPaletteKeyColor);
    }
    PaintPaletteFrame(painter, framed_, frame_, kColor3dHilight);
    if (labels_) {
        const char* chars = kind_ == 1 ? kSymbolGroupShortcutChars : kTemplateGroupShortcutChars;
        const double scale = Classic() ? ClassicScale(zoomPercent_) : PaletteZoom::Get().GetScale(0);
        painter.setFont(UiFont("Arial", false, PaletteLabelFontHeight(scale)));
        painter.setPen(Qt::black);
        for (size_t i = 0; i < groups_.size() && i < kPaletteGroupCount; ++i) {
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
    if (!popupOpen_) {
        OpenPopupAt(p.x(), p.y());
        openTime_ = GetClock().TickMs();
        hover_ = kNoPaletteRect;
        popupOpen_ = true;
    } else {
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
    event->ignore();
}

void CToolPalette::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    myrect under;
    GetGroupRectAt(p.x(), p.y(), under);
    if (popupOpen_) {
        if (!under.IsFlat() && !(under == hover_)) {
            hover_ = under;
        }
        OpenPopupAt(p.x(), p.y());
        return;
    }
    if (!(under == hover_)) {
        hover_ = under;
        SetFrame(under, under.IsFlat() ? PaletteFrame::None : PaletteFrame::Hover);
    }
}

void CToolPalette::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    if (event->button() == Qt::RightButton) {
        TearOffGroup(p.x(), p.y());
        return;
    }
    if (event->button() != Qt::LeftButton) {
        return;
    }
    buttonDown_ = false;
    if (popupOpen_ && GetClock().TickMs() - openTime_ > kCloseAfterMs) {
        ResetHover();
        popupOpen_ = false;
    }
}

void CToolPalette::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutValid_ = false;
}

// ---- The two palettes ----

namespace {

void AddGroupsOf(CToolPalette& palette, uint32_t kind) {
    for (uint32_t g = 0; g < kPaletteGroupCount; ++g) {
        const PaletteGroupRecord* record = FindPaletteGroup(kind, g);
        if (record == nullptr) {
            continue;
        }
        if (Classic()) {
            palette.AddGroup(record->classicFace, record->classicDropDown);
        } else {
            int32_t faces[4], dropDowns[4];
            for (int32_t k = 0; k < 4; ++k) {
                faces[k] = record->faceBase + k;
                dropDowns[k] = record->dropDownBase + k;
            }
            palette.AddGroup(faces, dropDowns);
        }
    }
    palette.SetKind(static_cast<int32_t>(kind));
}

}  // namespace

CTemplatePalette::CTemplatePalette(QWidget* parent) : CToolPalette(parent) { AddGroupsOf(*this, 0); }

void CTemplatePalette::InsertItem(uint32_t group, uint32_t item) {
    InsertPaletteItem(0, group, item, QApplication::keyboardModifiers());
}

CSymbolPalette::CSymbolPalette(QWidget* parent) : CToolPalette(parent) { AddGroupsOf(*this, 1); }

void CSymbolPalette::InsertItem(uint32_t group, uint32_t item) {
    InsertPaletteItem(1, group, item, QApplication::keyboardModifiers());
}
