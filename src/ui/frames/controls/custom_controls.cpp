/*
 * Puts small custom controls into dialogs and palettes: a picture, a pad of nine keys, a number
 * box and a text list. A dialog gets the first two through CreateRegisteredControl, which knows a
 * class only after its registration call has set a flag. The pad's nine shapes serve drawing, hit
 * testing and the pressed look alike, so these must share one origin. A press stores the key,
 * moves switch its pressed look, and release reports it if that look is still on. The number box
 * filters letters at the key event and other text through a validator.
 */
#include "ui/frames/controls/custom_controls.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QValidator>

#include <algorithm>
#include <limits>

#include "app/app_modes.h"
#include "app/framework/dialog_items.h"
#include "app/framework/resources.h"
#include "app/framework/system_colors.h"
#include "foundation/helpers.h"
#include "platform/messages.h"
#include "platform/size_fields.h"

namespace {

constexpr int kNudgeImageWidth = 59;
constexpr int kNudgeImageHeight = 60;

bool g_bitmapClass = false;
bool g_nudgeClass = false;

// The static makes the lambda run on the first call only, so both registrations and both widget
// constructors can call this freely.
void RegisterControlPictures() {
    static const bool registered = [] {
        RegisterBitmapGenerator(kNudgePadPicture, kNudgeVerticalPicture, DrawControlPicture);
        return true;
    }();
    (void)registered;
}

QPainterPath Polygon(std::initializer_list<QPoint> points) {
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    QPolygon polygon;
    for (const QPoint& p : points) {
        polygon << p;
    }
    path.addPolygon(QPolygonF(polygon));
    path.closeSubpath();
    return path;
}

// Row by row from up-left (0) to down-right (8), in pixels of the 59 by 60 picture. The order is
// fixed: it is the number Nudged reports and the index of the arrow angles in DrawPad.
std::array<QPainterPath, 9> MakeRegions() {
    std::array<QPainterPath, 9> regions;
    regions[0] = Polygon({{4, 3}, {14, 3}, {19, 8}, {8, 19}, {3, 14}, {3, 4}});
    regions[1] = Polygon({{31, 0}, {38, 7}, {38, 14}, {21, 14}, {21, 7}, {28, 0}});
    regions[2] = Polygon({{57, 4}, {57, 14}, {52, 19}, {41, 8}, {45, 3}, {56, 3}});
    regions[3] = Polygon({{0, 29}, {7, 22}, {14, 22}, {14, 39}, {7, 39}, {0, 32}});
    regions[4].setFillRule(Qt::OddEvenFill);
    regions[4].addEllipse(QRectF(20, 21, 19, 19));  // the ellipse in (20, 21)-(39, 40)
    regions[5] = Polygon({{58, 32}, {51, 39}, {44, 39}, {44, 22}, {51, 22}, {58, 29}});
    regions[6] = Polygon({{2, 56}, {2, 46}, {7, 41}, {18, 52}, {13, 57}, {3, 57}});
    regions[7] = Polygon({{28, 59}, {21, 52}, {21, 46}, {38, 46}, {38, 52}, {31, 59}});
    regions[8] = Polygon({{56, 57}, {47, 57}, {42, 52}, {53, 41}, {57, 45}, {57, 56}});
    return regions;
}

// The item painter of the icon list.
class IconListDelegate final : public QStyledItemDelegate {
public:
    // Passing the list as parent makes it delete this delegate, so list_ stays valid as long as
    // the delegate is in use.
    explicit IconListDelegate(QListWidget* list) : QStyledItemDelegate(list), list_(list) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), CIconListBox::kItemHeight);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QRect item = option.rect;
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        const bool enabled = list_->isEnabled();
        painter->save();
        painter->fillRect(item, ToQColor(SystemColor(selected ? kColorHighlight : kColorWindow)));
        // Selection is tested first: a selected row keeps the highlight text colour even while the
        // list is disabled.
        const CanvasColor text = selected  ? SystemColor(kColorHighlightText)
                                 : enabled ? SystemColor(kColorWindowText)
                                           : SystemColor(kColorGrayText);
        painter->setPen(ToQColor(text));
        QRect textRect = item;
        textRect.setTop(item.top() + 2);
        painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextExpandTabs,
                          index.data(Qt::DisplayRole).toString());
        if (option.state.testFlag(QStyle::State_HasFocus)) {
            QPen pen(ToQColor(text));
            pen.setStyle(Qt::DotLine);
            painter->setPen(pen);
            painter->setBrush(Qt::NoBrush);
            // A one pixel pen draws a rectangle one pixel wider and taller than its size, so the
            // frame is shrunk to stay inside the row.
            painter->drawRect(item.adjusted(0, 0, -1, -1));
        }
        painter->restore();
    }

private:
    QListWidget* list_;
};

constexpr int kItemDataRole = Qt::UserRole;

}  // namespace

// ---- Registration ----

bool RegisterTransparentBitmapClass() {
    RegisterControlPictures();
    g_bitmapClass = true;
    return true;
}

bool RegisterNudgeButtonsClass() {
    RegisterControlPictures();
    g_nudgeClass = true;
    return true;
}

// The picture control takes only the text and the pad only the control id; the other argument is
// dropped.
QWidget* CreateRegisteredControl(const QString& className, const QString& text, int controlId, QWidget* parent) {
    const std::string name = className.toStdString();
    if (g_bitmapClass && AsciiEqualNoCase(name, "transparentbmp")) {
        return new CTransparentBitmapItem(text, parent);
    }
    if (g_nudgeClass && AsciiEqualNoCase(name, "nudgebuttons")) {
        return new CNudgeButtonsItem(controlId, parent);
    }
    return nullptr;
}

// ---- Picture window ----

int32_t ControlTextNumber(const QString& text) {
    const QString head = text.left(64);
    int i = 0;
    while (i < head.size() && (head[i] == QLatin1Char(' ') || head[i] == QLatin1Char('\t'))) {
        ++i;
    }
    bool negative = false;
    if (i < head.size() && (head[i] == QLatin1Char('-') || head[i] == QLatin1Char('+'))) {
        negative = head[i] == QLatin1Char('-');
        ++i;
    }
    int64_t value = 0;
    for (; i < head.size() && head[i] >= QLatin1Char('0') && head[i] <= QLatin1Char('9'); ++i) {
        // Capping at 2147483648, one above the largest int32, keeps the 64-bit sum from
        // overflowing on long digit runs and still lets "-2147483648" through; the clamp below
        // brings a positive one down to 2147483647.
        value = std::min<int64_t>(value * 10 + (head[i].unicode() - '0'),
                                  static_cast<int64_t>(std::numeric_limits<int32_t>::max()) + 1);
    }
    if (negative) {
        value = -value;
    }
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

CTransparentBitmapItem::CTransparentBitmapItem(const QString& text, QWidget* parent)
    : QWidget(parent), text_(text) {
    RegisterControlPictures();
    // Only the low 16 bits count: "65537" names picture 1 and "-1" names 65535.
    id_ = ControlTextNumber(text) & 0xFFFF;
    bitmap_.LoadBitmap(id_);
}

QPoint CTransparentBitmapItem::PictureOrigin() const {
    return QPoint(std::max((width() - bitmap_.GetWidth()) >> 1, 0), std::max((height() - bitmap_.GetHeight()) >> 1, 0));
}

QSize CTransparentBitmapItem::sizeHint() const {
    return bitmap_.IsNull() ? QSize(0, 0) : QSize(bitmap_.GetWidth(), bitmap_.GetHeight());
}

void CTransparentBitmapItem::paintEvent(QPaintEvent*) {
    if (bitmap_.IsNull()) {
        return;
    }
    QPainter painter(this);
    const QPoint origin = PictureOrigin();
    bitmap_.DrawUnscaled(painter, origin.x(), origin.y(), kBitmapItemKey);
}

// ---- Nudge pad ----

CNudgeButtonsItem::CNudgeButtonsItem(int controlId, QWidget* parent) : QWidget(parent), controlId_(controlId) {
    RegisterControlPictures();
    // A press on the pad closes every palette drop-down.
    connect(this, &CNudgeButtonsItem::ButtonDown, this, [] { RefreshPalettes(static_cast<uint32_t>(-1)); });
}

const QPainterPath& CNudgeButtonsItem::RegionPath(int region) {
    static const std::array<QPainterPath, 9> regions = MakeRegions();
    static const QPainterPath none;
    // An index outside 0 to 8 gives a shared empty path, which contains no point; the references
    // stay valid because both objects are static.
    return region >= 0 && region < 9 ? regions[static_cast<size_t>(region)] : none;
}

QPoint CNudgeButtonsItem::Origin() const {
    // Not held at 0 as in the picture control: in a widget 49 wide this gives -5, cropping the pad
    // equally on both sides.
    return QPoint((width() - kNudgeImageWidth) >> 1, (height() - kNudgeImageHeight) >> 1);
}

int CNudgeButtonsItem::RegionAt(QPoint point) const {
    // Adding half a pixel tests the pixel's centre, off the horizontal and vertical edges, which
    // lie on whole numbers. At origin (0, 0), point (29, 30) becomes (29.5, 30.5), the middle of
    // the round key, region 4.
    const QPointF local = QPointF(point - Origin()) + QPointF(0.5, 0.5);
    for (int region = 0; region < 9; ++region) {
        if (RegionPath(region).contains(local)) {
            return region;
        }
    }
    return -1;
}

void CNudgeButtonsItem::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const QImage image = LoadBitmapResource(isEnabled() ? kNudgePadPicture : kNudgePadDisabledPicture);
    const QPoint origin = Origin();
    if (!image.isNull()) {
        painter.drawImage(origin, image);
    }
    if (pressed_ >= 0 && shownPressed_) {
        // Pressed: the destination AND NOT grey darkens the key.
        painter.setRenderHint(QPainter::Antialiasing, false);
        // NOT 128 is 127, so each channel loses its top bit: face 192 becomes 64, white 255
        // becomes 127 and black stays 0.
        painter.setCompositionMode(QPainter::RasterOp_NotSourceAndDestination);
        painter.fillPath(RegionPath(pressed_).translated(origin), QColor(128, 128, 128));
    }
}

void CNudgeButtonsItem::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Comes before the hit test, so a press between the keys closes the drop-downs too.
    Q_EMIT ButtonDown();
    const int region = RegionAt(event->position().toPoint());
    if (region < 0) {
        QWidget::mousePressEvent(event);
        return;
    }
    pressed_ = region;
    shownPressed_ = true;
    update();
}

void CNudgeButtonsItem::mouseMoveEvent(QMouseEvent* event) {
    if (pressed_ < 0) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    const QPointF local = event->position() - QPointF(Origin()) + QPointF(0.5, 0.5);
    // Only the key first pressed is tested; sliding onto a neighbour releases the look but never
    // presses the neighbour.
    const bool inside = RegionPath(pressed_).contains(local);
    if (inside != shownPressed_) {
        shownPressed_ = inside;
        update();
    }
}

void CNudgeButtonsItem::mouseReleaseEvent(QMouseEvent* event) {
    if (pressed_ < 0 || event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // State is copied and cleared before the signal, so a slot that runs at once finds the pad
    // idle.
    const int region = pressed_;
    const bool completed = shownPressed_;
    pressed_ = -1;
    shownPressed_ = false;
    update();
    if (completed) {
        // Id 1005 and region 5 give 5 * 65536 + 1005 = 328685.
        Q_EMIT Nudged((static_cast<quint32>(controlId_) & 0xFFFFu) | (static_cast<quint32>(region) << 16));
    }
}

void CNudgeButtonsItem::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) {
        // Disabling cancels a held key: the later release finds pressed_ at -1 and reports
        // nothing.
        if (!isEnabled()) {
            pressed_ = -1;
            shownPressed_ = false;
        }
        update();
    }
    QWidget::changeEvent(event);
}

// ---- Number edit ----

namespace {

class SizeTextValidator final : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        // Invalid, rather than Intermediate, makes QLineEdit refuse the change and keep its text.
        return SizeTextReadsWhole(input.toLatin1().toStdString()) ? Acceptable : Invalid;
    }
};

}  // namespace

void KeepSizeTextWhole(QLineEdit* edit) {
    edit->setValidator(new SizeTextValidator(edit));
    BeepOnRefusedInput(edit);
}

CNumEdit::CNumEdit(QWidget* parent) : QLineEdit(parent) { KeepSizeTextWhole(this); }

void CNumEdit::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    if (text.size() == 1) {
        const QChar c = text[0];
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))) {
            Messages().Beep(kBeepAsterisk);
            // Accepting the event keeps a refused letter from going on to the parent widget.
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

// ---- Icon list ----

CIconListBox::CIconListBox(QWidget* parent) : QListWidget(parent) {
    setItemDelegate(new IconListDelegate(this));
    setUniformItemSizes(true);
}

int CIconListBox::AddItem(const QString& text) { return InsertItem(-1, text); }

int CIconListBox::InsertItem(int index, const QString& text) {
    // With three items, -1 and 3 both append and return 3, while 4 is refused.
    if (index < -1 || index > count()) {
        return -1;
    }
    auto* item = new QListWidgetItem(text);
    item->setData(kItemDataRole, -1);
    const int at = index == -1 ? count() : index;
    insertItem(at, item);
    return at;
}

int CIconListBox::GetItemData(int index) const {
    const QListWidgetItem* it = item(index);
    // -1 stands both for no such row and for an item never given a number.
    return it != nullptr ? it->data(kItemDataRole).toInt() : -1;
}

bool CIconListBox::SetItemData(int index, int data) {
    QListWidgetItem* it = item(index);
    if (it == nullptr) {
        return false;
    }
    it->setData(kItemDataRole, data);
    return true;
}
