/*
 * Paints and drives one scrolling list over a colour table: Create builds the scroll bar, SetTable
 * attaches the table, and the input handlers change firstRow_ or selection_ before asking for a
 * repaint. Clamp is the meeting point: it brings both fields back into range for the current count
 * and height, then sets the scroll bar from them. Row geometry comes from colour_rules, and
 * painting and hit testing share it, so a click lands on the row that was drawn. The table can
 * change without the list being told, which is why painting compares counts first.
 */
#include "ui/frames/colour/colour_list.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

#include "app/framework/dialog_items.h"
#include "app/app_modes.h"
#include "app/framework/resources.h"
#include "app/framework/ui_fonts.h"
#include "platform/codepage.h"

namespace {

// Eight points are 8 / 72 inch, which at 96 dpi is 10.67 pixels, taken as 11.
constexpr int kListFontPixels = 11;  // Arial 8 on a 96 dpi screen

// An id without a picture gives a null image. The spot mark starts out transparent so that the
// swatch under it shows at its four cut corners; the model marks are opaque squares.
QImage DrawListPicture(int32_t id) {
    if (id == kColourListPictureSpot) {
        QImage dot(4, 4, QImage::Format_ARGB32);
        dot.fill(Qt::transparent);
        QPainter p(&dot);
        p.fillRect(1, 0, 2, 4, QColor(32, 32, 32));
        p.fillRect(0, 1, 4, 2, QColor(32, 32, 32));
        return dot;
    }
    QImage image(10, 10, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    switch (id) {
    case kColourListPictureRgb:  // three bars
        p.fillRect(0, 0, 3, 10, QColor(255, 0, 0));
        p.fillRect(3, 0, 4, 10, QColor(0, 160, 0));
        p.fillRect(7, 0, 3, 10, QColor(0, 0, 255));
        break;
    case kColourListPictureCmyk:  // four squares
        p.fillRect(0, 0, 5, 5, QColor(0, 255, 255));
        p.fillRect(5, 0, 5, 5, QColor(255, 0, 255));
        p.fillRect(0, 5, 5, 5, QColor(255, 255, 0));
        p.fillRect(5, 5, 5, 5, QColor(0, 0, 0));
        break;
    case kColourListPictureGray:  // a ramp
        for (int x = 0; x < 10; ++x) {
            // The ramp runs from 255 at x = 0 down to 30 at x = 9, so v stays a valid channel
            // value.
            const int v = 255 - x * 25;
            p.fillRect(x, 0, 1, 10, QColor(v, v, v));
        }
        break;
    default:
        return QImage();
    }
    return image;
}

}  // namespace

void RegisterColourListPictures() {
    // The static initialiser runs the registration once per process, however many lists are
    // created.
    static const bool registered = [] {
        RegisterBitmapGenerator(kColourListPictureRgb, kColourListPictureSpot, DrawListPicture);
        return true;
    }();
    (void)registered;
}

CColorList::CColorList(QWidget* parent) : QWidget(parent) {}

bool CColorList::Create(QWidget* parent, uint32_t id) {
    RegisterColourListPictures();
    setParent(parent);
    setObjectName(QString::number(id));
    setFont(UiFont("Arial", false, kListFontPixels));
    // This promises Qt that the widget paints all its pixels itself: paintEvent fills the client
    // area, and the scroll bar covers the strip to its right.
    setAttribute(Qt::WA_OpaquePaintEvent);
    table_ = nullptr;
    selection_ = -1;
    firstRow_ = 0;
    scroll_ = new QScrollBar(Qt::Vertical, this);
    QObject::connect(scroll_, &QScrollBar::valueChanged, this, [this](int value) {
        // UpdateScrollBar sets range and value, and either call can emit valueChanged; without
        // this test the handler would re-enter Clamp in the middle of that update.
        if (updatingScroll_) {
            return;
        }
        firstRow_ = value;
        Clamp();
        update();
    });
    // setParent hides a widget, so it has to be shown again.
    show();
    return true;
}

void CColorList::SetTable(ceqn_color_table* table) {
    table_ = table;
    selection_ = -1;
    firstRow_ = 0;
    Clamp();
    update();
}

bool CColorList::GetSelectedColor(color_unit_t* out) const {
    if (out == nullptr) {
        return false;
    }
    if (table_ == nullptr || selection_ < 0 || !table_->GetAt(static_cast<uint32_t>(selection_), out)) {
        *out = color_unit_t{};
        out->id = static_cast<uint32_t>(-1);
        return false;
    }
    return true;
}

uint32_t CColorList::GetSelectedCode() const {
    color_unit_t c;
    return GetSelectedColor(&c) ? code_ : 0;
}

void CColorList::ClearSelection() {
    selection_ = -1;
    update();
}

void CColorList::SelectById(uint32_t id) {
    uint32_t index = 0;
    if (table_ != nullptr && table_->FindById(id, nullptr, &index)) {
        selection_ = static_cast<int32_t>(index);
        // The chosen colour is brought into sight.
        if (selection_ < firstRow_ || selection_ >= firstRow_ + VisibleRows()) {
            // The view must move before Clamp runs, since Clamp would otherwise pull the selection
            // to the nearest visible row. With 20 colours, 8 rows and index 17, firstRow_ becomes
            // 17, Clamp lowers it to 12, and rows 12 to 19 still include the selection.
            firstRow_ = selection_;
            Clamp();
        }
        update();
    }
}

bool CColorList::GetColorById(uint32_t id, color_unit_t* out) const {
    return table_ != nullptr && table_->FindById(id, out);
}

bool CColorList::FindColor(const color_unit_t& record, uint32_t* outId, uint32_t mask) const {
    return table_ != nullptr && table_->FindMatch(&record, outId, mask);
}

bool CColorList::AddColor(const color_unit_t& record, uint32_t* outId) {
    if (table_ == nullptr) {
        return false;
    }
    const bool added = colour_rules::AddUniqueColor(*table_, record, outId);
    Clamp();
    update();
    return added;
}

void CColorList::UpdateColor(const color_unit_t& record) {
    if (table_ != nullptr) {
        table_->Update(&record);
    }
    update();
}

void CColorList::RemoveColor(const color_unit_t& record) {
    if (table_ != nullptr) {
        table_->RemoveById(record.id);
    }
    // The selection is an index, and a removal can shift the entries behind it, so it is dropped
    // whichever colour went.
    selection_ = -1;
    Clamp();
    update();
}

void CColorList::ScrollBy(int32_t steps) {
    // From first row 5, two steps give 3. A selection that scrolls out of view is moved by Clamp
    // to the nearest visible row, and no signal reports that.
    firstRow_ -= steps;
    Clamp();
    update();
}

colour_rules::ListRect CColorList::Client() const {
    const int bar = scroll_ != nullptr ? scroll_->width() : 0;
    return colour_rules::ListRect{0, 0, std::max(0, width() - bar), height()};
}

std::vector<colour_rules::ListRect> CColorList::Rows() const { return colour_rules::ListRows(Client()); }

int32_t CColorList::VisibleRows() const { return static_cast<int32_t>(Rows().size()); }

void CColorList::Clamp() {
    const int32_t count = table_ != nullptr ? static_cast<int32_t>(table_->GetCount()) : 0;
    const int32_t visible = VisibleRows();
    // firstRow_ is settled first because the selection is measured against it. The test against
    // count must also precede KeepSelectionVisible, which does not know the count and would turn
    // an outdated index into some visible row.
    firstRow_ = colour_rules::ClampFirstRow(firstRow_, count, visible);
    if (selection_ >= count) {
        selection_ = -1;
    }
    selection_ = colour_rules::KeepSelectionVisible(selection_, firstRow_, visible);
    // An empty table gives 0 and no table gives -1, the same coding paintEvent uses for its
    // comparison.
    shownCount_ = table_ != nullptr ? count : -1;
    UpdateScrollBar();
}

void CColorList::UpdateScrollBar() {
    if (scroll_ == nullptr) {
        return;
    }
    const int32_t count = table_ != nullptr ? static_cast<int32_t>(table_->GetCount()) : 0;
    const colour_rules::ListScroll s = colour_rules::ListScrollInfo(table_ != nullptr, count, firstRow_, VisibleRows());
    updatingScroll_ = true;
    // The bar's positions run from the minimum to the maximum less one page.
    const int top = std::max(s.minimum, s.maximum - s.page + 1);
    // For 20 colours and 8 visible rows, ListScrollInfo gives maximum 20 and page 9, so top is 20
    // - 9 + 1 = 12, the same limit that ClampFirstRow puts on the first row.
    scroll_->setRange(s.minimum, top);
    scroll_->setPageStep(std::max(1, s.page - 1));
    scroll_->setSingleStep(1);
    scroll_->setValue(s.position);
    scroll_->setEnabled(top > s.minimum);
    updatingScroll_ = false;
}

void CColorList::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (scroll_ != nullptr) {
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        scroll_->setGeometry(width() - bar, 0, bar, height());
    }
    // Clamp comes after the bar has its new geometry, because the visible rows follow from the new
    // size.
    Clamp();
}

void CColorList::paintEvent(QPaintEvent*) {
    // Colours added or removed behind the list's back (a paste, an undo) bring the scroll bar up to date.
    const int32_t count = table_ != nullptr ? static_cast<int32_t>(table_->GetCount()) : -1;
    if (count != shownCount_) {
        Clamp();
    }
    QPainter p(this);
    const colour_rules::ListRect c = Client();
    const QRect client(c.left, c.top, c.right - c.left, c.bottom - c.top);
    p.fillRect(client, Qt::white);
    p.setPen(QColor(0, 0, 0));
    p.drawRect(client.adjusted(0, 0, -1, -1));
    if (table_ == nullptr) {
        return;
    }
    const QFontMetrics metrics(font());
    const std::vector<colour_rules::ListRect> rows = Rows();
    for (size_t r = 0; r < rows.size(); ++r) {
        const int32_t index = firstRow_ + static_cast<int32_t>(r);
        color_unit_t color;
        if (index >= count || !table_->GetAt(static_cast<uint32_t>(index), &color)) {
            break;
        }
        const colour_rules::ListRect& row = rows[r];
        p.fillRect(QRect(row.left, row.top, row.right - row.left, row.bottom - row.top + 1),
                   index == selection_ ? QColor(200, 200, 255) : QColor(255, 255, 255));
        // A name may fill its whole array, so this local copy is terminated before it is read as a
        // C string.
        color.name[color_unit_t::kNameBytes - 1] = '\0';
        // Text starts at row.left + 1, so with this width it ends by row.right - 23, two pixels
        // before the swatch.
        const int room = row.right - row.left - 24;
        const std::string name = colour_rules::FitName(
            color.name, [&metrics, room](std::string_view text) { return metrics.horizontalAdvance(Cp1252QString(text)) <= room; });
        p.setPen(QColor(0, 0, 0));
        p.drawText(QRect(row.left + 1, row.top, row.right - 14 - row.left - 1, row.bottom - row.top),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, Cp1252QString(name));
        const QRect swatch(row.right - 21, row.top, 9, row.bottom - row.top);
        QPainterPath path;
        path.addRect(swatch);
        p.fillPath(path, QColor(colour_rules::RedOf(color.rgb), colour_rules::GreenOf(color.rgb),
                                colour_rules::BlueOf(color.rgb)));
        p.setPen(QColor(0, 0, 0));
        p.drawRect(swatch.adjusted(0, 0, -1, -1));
        const int32_t icon = color.IsRgb() ? kColourListPictureRgb
                             : color.model == color_unit_t::kModelCmyk ? kColourListPictureCmyk
                                                                       : kColourListPictureGray;
        p.drawImage(QPoint(row.right - 10, row.top + 2), LoadBitmapResource(icon));
        // The dot lies inside the swatch and so has to be drawn after it.
        if (colour_rules::Separation(color) == colour_rules::kSeparationSpot) {
            p.drawImage(QPoint(row.right - 18, row.top + 5), LoadBitmapResource(kColourListPictureSpot));
        }
    }
}

// Row rectangles exist for the full visible height, so a point below the last colour can give an
// index past the end of the table; Click checks for that.
int32_t CColorList::IndexAt(QPoint point) const {
    const std::vector<colour_rules::ListRect> rows = Rows();
    for (size_t r = 0; r < rows.size(); ++r) {
        if (rows[r].Contains(point.x(), point.y())) {
            return firstRow_ + static_cast<int32_t>(r);
        }
    }
    return -1;
}

void CColorList::Click(QPoint point, bool doubleClick) {
    if (table_ == nullptr) {
        selection_ = -1;
        update();
        return;
    }
    const int32_t index = IndexAt(point);
    if (index >= 0 && index < static_cast<int32_t>(table_->GetCount())) {
        // The selection is set before the signal goes out, so a slot can read the clicked colour
        // with GetSelectedColor.
        selection_ = index;
        update();
        if (doubleClick) {
            emit colourDoubleClicked(code_);
        } else {
            emit colourClicked(code_);
        }
        return;
    }
    selection_ = -1;
    update();
}

void CColorList::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Any open palette drop-down closes first.
    RefreshPalettes(0xFFFFFFFFu);
    Click(event->position().toPoint(), false);
}

void CColorList::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    // Qt delivers an ordinary press before the double-click event, so a double click on a colour
    // emits colourClicked first and colourDoubleClicked second.
    Click(event->position().toPoint(), true);
}

void CColorList::wheelEvent(QWheelEvent* event) {
    // A standard wheel notch reports 120 and moves one row; turning the wheel away from the user
    // is positive and shows earlier colours.
    ScrollBy(event->angleDelta().y() / 120);
    event->accept();
}
