/*
 * Paints the frames of palette items and turns the mouse into insertions, drags and tool tips. The
 * subclass supplies the layout through ItemAt and GetItemRect; the base class keeps which
 * rectangle is framed, which one was last hovered, and whether the button is down. A press frames
 * the item, and the next move to another point over an item starts a drag. A release over an item
 * without such a drag goes to InsertPaletteItem, which updates the document's modified flag and
 * the view, after which the keyboard returns to the equation.
 */
#include "ui/frames/palettes/palette_item_window.h"

#include <QHelpEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <memory>
#include <utility>

#include "app/app_modes.h"
#include "app/framework/drag_source.h"
#include "app/framework/system_colors.h"
#include "app/quintalex_doc.h"
#include "app/quintalex_view.h"
#include "editing/ceqn_editor.h"
#include "platform/clipboard_formats.h"
#include "platform/messages.h"
#include "ui/frames/palettes/palette_item_painter.h"
#include "ui/frames/palettes/user_item_palette.h"

void PaintPaletteFrame(QPainter& painter, const myrect& r, PaletteFrame frame, int lightIndex) {
    if (r.IsFlat() || frame == PaletteFrame::None) {
        return;
    }
    // QRect's right() and bottom() are the last pixel inside, so the edges drawn there stay within
    // r: with left 10 and right 30 the right edge falls on column 29.
    const QRect q(r.left, r.top, r.right - r.left, r.bottom - r.top);
    if (frame == PaletteFrame::Hover) {
        const QColor light = SystemQColor(lightIndex);
        painter.fillRect(QRect(q.left(), q.top(), q.width(), 2), light);
        painter.fillRect(QRect(q.left(), q.top(), 2, q.height()), light);
        painter.fillRect(QRect(q.left(), q.bottom(), q.width(), 1), SystemQColor(kColor3dShadow));
        painter.fillRect(QRect(q.right(), q.top(), 1, q.height()), SystemQColor(kColor3dShadow));
    } else {
        // The sunken frame takes both its colours from the system, so lightIndex has no effect
        // here.
        painter.fillRect(QRect(q.left(), q.top(), q.width(), 1), SystemQColor(kColor3dShadow));
        painter.fillRect(QRect(q.left(), q.top(), 1, q.height()), SystemQColor(kColor3dShadow));
        painter.fillRect(QRect(q.left(), q.bottom(), q.width(), 1), SystemQColor(kColor3dHilight));
        painter.fillRect(QRect(q.right(), q.top(), 1, q.height()), SystemQColor(kColor3dHilight));
    }
}

bool InsertPaletteItem(uint32_t kind, uint32_t group, uint32_t item, Qt::KeyboardModifiers modifiers) {
    if ((modifiers & Qt::AltModifier) != 0) {
        // Alt+click gives the item to the user palette instead.
        if (CUserItemPalette* user = FrameUserItemPalette()) {
            user->AddItem(kind, group, item);
        }
        return false;
    }
    CQuintalexDoc* doc = GetActiveQuintalexDoc();
    CQuintalexView* view = GetActiveQuintalexView();
    if (doc == nullptr || view == nullptr || doc->Engine() == nullptr) {
        return false;
    }
    ceqn_editor* engine = doc->Engine();
    bool inserted = false;
    if (kind == 0) {
        inserted = engine->InsertTemplate(group, item);
    } else if (kind == 1) {
        inserted = engine->InsertSymbol(group, item);
    } else {
        return false;
    }
    // The flag is taken from the engine even when the insertion was refused, so the document
    // always mirrors the engine's own state.
    doc->SetModifiedFlag(engine->modified != 0);
    view->UpdateScrollSizes();
    view->PresentSequence();
    return inserted;
}

bool StartPaletteItemDrag(uint32_t kind, uint32_t group, uint32_t item, QObject* origin) {
    const auto bytes = EncodePaletteItem(PaletteItemData{kind, group, item});
    auto data = std::make_unique<QMimeData>();
    data->setData(QString::fromLatin1(kMimeQuintalexItem.data(), static_cast<int>(kMimeQuintalexItem.size())),
                  QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size())));
    // The mime data is handed over with the move and must not be used after this call.
    DragSource::Start(std::move(data), Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, origin);
    return true;
}

CPaletteItemWindow::CPaletteItemWindow(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {
    // Without tracking, Qt sends moves only while a button is held, and no item would be framed on
    // hover.
    setMouseTracking(true);
}

void CPaletteItemWindow::PaintItemFrame(QPainter& painter, int hoverLight) const {
    PaintPaletteFrame(painter, framed_, frame_, frame_ == PaletteFrame::Hover ? hoverLight : kColor3dHilight);
}

// Schedules no repaint, unlike SetFrame, so a caller whose window stays visible has to update it.
// Clearing hover_ as well lets the next move over the same item frame it again.
void CPaletteItemWindow::ClearFrames() {
    hover_ = kNoPaletteRect;
    framed_ = kNoPaletteRect;
    frame_ = PaletteFrame::None;
}

void CPaletteItemWindow::SetFrame(const myrect& r, PaletteFrame frame) {
    framed_ = r;
    frame_ = frame;
    update();
}

void CPaletteItemWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    buttonDown_ = true;
    // A drag that ended without a release over an item leaves this set; clearing it here keeps the
    // next click from being swallowed.
    dragged_ = false;
    downPoint_ = event->position().toPoint();
    if (QWidget* view = GetActiveQuintalexView()) {
        view->setFocus(Qt::MouseFocusReason);
    } else if (parentWidget() != nullptr) {
        parentWidget()->setFocus(Qt::MouseFocusReason);
    }
    myrect r;
    if (const auto item = ItemAt(downPoint_.x(), downPoint_.y()); item && GetItemRect(*item, r)) {
        SetFrame(r, PaletteFrame::Pressed);
    }
}

void CPaletteItemWindow::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    const auto item = ItemAt(p.x(), p.y());
    myrect r;
    if (!item || !GetItemRect(*item, r)) {
        return;
    }
    // A single pixel of movement is enough. The item dragged is the one under the pointer now,
    // which may differ from the one pressed.
    if (buttonDown_ && !dragging_ && p != downPoint_) {
        SetFrame(kNoPaletteRect, PaletteFrame::None);
        // Set before the drag starts, so that a move delivered while it is still running cannot
        // start a second one.
        dragging_ = true;
        dragged_ = true;
        if (!StartItemDrag(*item)) {
            Messages().Show("Could not register Quintalex equation to the Clipboard.");
        }
        dragging_ = false;
        buttonDown_ = false;
        return;
    }
    // Comparing with the last hovered rectangle avoids a repaint for each move within one item.
    if (!(r == hover_)) {
        hover_ = r;
        if (!buttonDown_) {
            SetFrame(r, PaletteFrame::Hover);
        }
    }
}

void CPaletteItemWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    buttonDown_ = false;
    const QPoint p = event->position().toPoint();
    const auto item = ItemAt(p.x(), p.y());
    // A release that ends a press which became a drag inserts nothing (the drop did the work).
    if (!item || std::exchange(dragged_, false)) {
        return;
    }
    SetFrame(kNoPaletteRect, PaletteFrame::None);
    // The result is ignored: after an Alt+click or a refused insertion the palettes are still
    // refreshed and the keyboard is still handed back.
    InsertPaletteItem(kind_, group_, *item, event->modifiers());
    RefreshPalettes(static_cast<uint32_t>(-1));
    GiveKeysToEquation();
}

void CPaletteItemWindow::GiveKeysToEquation() {
    // A torn-off window became the active window when it was clicked; the keys typed next belong to the
    // equation, as after a click in a drop-down (which never takes the keyboard).
    QWidget* view = GetActiveQuintalexView();
    if (view == nullptr || window() == view->window()) {
        return;
    }
    view->window()->activateWindow();
    view->setFocus(Qt::MouseFocusReason);
}

bool CPaletteItemWindow::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip) {
        return QWidget::event(event);
    }
    const auto* help = static_cast<QHelpEvent*>(event);
    const std::optional<uint32_t> item = ItemAt(help->pos().x(), help->pos().y());
    myrect cell;
    const std::string tip = item && GetItemRect(*item, cell) ? PaletteItemToolTip({kind_, group_, *item}) : std::string();
    // Between items, or over an item without a name, a tip still showing from a neighbour is taken
    // down.
    if (tip.empty()) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    // Passing the cell's rectangle makes Qt hide the tip as soon as the pointer leaves the cell.
    QToolTip::showText(help->globalPos(), QString::fromLatin1(tip.c_str()), this,
                       QRect(cell.left, cell.top, cell.right - cell.left, cell.bottom - cell.top));
    return true;
}
