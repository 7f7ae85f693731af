/*
 * Fills, draws and searches the toolbar's list of font names. ListableFaces reduces the font
 * service's families to names with a type, FillFontList ranks them by the user's collation and
 * hands them to the FontBoxList inside the model, and the delegate draws each row from the model's
 * roles. The list keeps names as code page 1252 bytes, so text is converted on its way to and from
 * Qt. Changes to the list are bracketed by BeginChange and EndChange, after which the box sets its
 * selection or its text again.
 */
#include "ui/frames/combos/font_name_combo.h"

#include <QCollator>
#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>
#include <unordered_map>

#include "app/framework/resources.h"
#include "app/framework/system_colors.h"
#include "platform/codepage.h"
#include "platform/fonts/font_service.h"
#include "ui/frames/controls/transparent_bitmap.h"

namespace {

constexpr int kGlyphWidth = 15;
constexpr int kItemHeight = 15;
// Leaves two pixels between the 15-pixel glyph and the name.
constexpr int kTextLeft = 17;

QString ShownName(const std::string& cp1252) { return QString::fromStdString(Cp1252TextToUtf8(cp1252)); }

// Two glyphs on the key colour: a small printer (device fonts) and "TT" (TrueType fonts).
QImage DrawFontGlyphs(int32_t id) {
    if (id != kFontGlyphsPicture) {
        return QImage();
    }
    QImage image(2 * kGlyphWidth, kItemHeight, QImage::Format_RGB32);
    // The key colour must equal the one the delegate passes to DrawTransparent, or the background
    // would show.
    image.fill(qRgb(255, 0, 255));
    QPainter p(&image);
    // Image 0: a printer.
    p.fillRect(4, 2, 7, 4, QColor(255, 255, 255));
    p.setPen(QColor(0, 0, 0));
    p.drawRect(4, 2, 6, 4);
    p.fillRect(2, 6, 11, 5, QColor(128, 128, 128));
    // With a one-pixel pen drawRect covers one pixel more each way than its size, so 10 by 4 rims
    // the 11 by 5 fill exactly.
    p.drawRect(2, 6, 10, 4);
    p.fillRect(4, 11, 7, 2, QColor(0, 0, 0));
    // Image 1: two letters T, grey behind and black in front.
    auto letterT = [&p](int x, int y, QColor colour) {
        p.fillRect(x, y, 7, 2, colour);
        p.fillRect(x + 2, y, 3, 8, colour);
    };
    letterT(kGlyphWidth + 1, 2, QColor(128, 128, 128));
    letterT(kGlyphWidth + 6, 5, QColor(0, 0, 0));
    return image;
}

// Paints a row from the model's roles: background first, then glyph and name, then the double line
// that closes the recent group. A row without a type, such as the blank entry, gets the background
// alone.
class FontBoxDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width() + kTextLeft, kItemHeight);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        painter->save();
        const QRect r = option.rect;
        const bool selected = (option.state & QStyle::State_Selected) != 0;
        painter->fillRect(r, ToQColor(SystemColor(selected ? kColorHighlight : kColorWindow)));
        painter->setPen(ToQColor(SystemColor(selected ? kColorHighlightText : kColorWindowText)));
        const QVariant type = index.data(FontBoxModel::kTypeRole);
        if (type.isValid()) {
            // Built once, at the first row painted. The picture has to be registered before it can
            // be loaded, hence the order inside.
            static CTransparentBitmap glyphs = [] {
                RegisterFontGlyphsPicture();
                return CTransparentBitmap(LoadBitmapResource(kFontGlyphsPicture));
            }();
            const int image = type.toUInt() == 1 ? 1 : 0;
            glyphs.DrawTransparent(*painter, image * kGlyphWidth, 0, kGlyphWidth, kItemHeight, r.left(), r.top(),
                                   CanvasRgb(255, 0, 255));
            painter->setFont(option.font);
            const QFontMetrics metrics(option.font);
            painter->drawText(QRect(r.left() + kTextLeft, r.top(), r.width() - kTextLeft, r.height()),
                              Qt::AlignLeft | Qt::AlignVCenter, index.data(Qt::DisplayRole).toString());
            // The line under the recent names.
            const QModelIndex next = index.sibling(index.row() + 1, 0);
            // True only for the last recent row: this one is recent and the next is not, or there
            // is no next row.
            if (index.data(FontBoxModel::kRecentRole).toBool() &&
                !(next.isValid() && next.data(FontBoxModel::kRecentRole).toBool())) {
                // Leaves room for the second line two pixels lower. In a row 15 high the first
                // line sits at most 12 below the top, and the second then falls on the row's last
                // pixel line, 14.
                const int y = r.top() + std::min(metrics.height(), r.height() - 3);
                painter->drawLine(r.left(), y, r.right(), y);
                painter->drawLine(r.left(), y + 2, r.right(), y + 2);
            }
        }
        painter->restore();
    }
};

}  // namespace

void RegisterFontGlyphsPicture() {
    // The static local makes the registration run once however often the function is called.
    static const bool registered = [] {
        RegisterBitmapGenerator(kFontGlyphsPicture, kFontGlyphsPicture, DrawFontGlyphs);
        return true;
    }();
    (void)registered;
}

std::vector<std::pair<std::string, uint32_t>> ListableFaces(FontService& fonts) {
    std::vector<std::pair<std::string, uint32_t>> faces;
    for (FontFamilyEntry& family : fonts.FamilyFormats()) {
        if (family.name.empty() || family.name[0] == '@') {
            continue;  // vertical-writing families
        }
        switch (family.format) {
        case FontFamilyFormat::kTrueType:
        // CFF outlines share type 1 with TrueType and so get the same glyph; Type 1 fonts get type
        // 2.
        case FontFamilyFormat::kOpenTypeCff:
            faces.emplace_back(std::move(family.name), 1);
            break;
        case FontFamilyFormat::kType1:
            faces.emplace_back(std::move(family.name), 2);
            break;
        case FontFamilyFormat::kBitmap:
            break;  // bitmap faces are not offered
        }
    }
    return faces;
}

// ---- Model ----

int FontBoxModel::rowCount(const QModelIndex& parent) const {
    // A flat list: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : static_cast<int>(list_.Items().size());
}

QVariant FontBoxModel::data(const QModelIndex& index, int role) const {
    const auto& items = list_.Items();
    if (!index.isValid() || index.row() < 0 || static_cast<size_t>(index.row()) >= items.size()) {
        return QVariant();
    }
    const format_combos::FontBoxList::Item& item = items[static_cast<size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return ShownName(item.name);
    case kRecentRole:
        return item.recent;
    case kTypeRole: {
        // An item carries only its name and recent flag, so the type is looked up by name. The
        // invalid value for the blank entry is what tells the delegate to draw no glyph.
        const format_combos::FontBoxList::Face* face = list_.FaceOf(item.name);
        return face != nullptr && item.name != format_combos::kBlankFontEntry ? QVariant(face->type) : QVariant();
    }
    default:
        return QVariant();
    }
}

// ---- Box ----

HFontComboBox::HFontComboBox(QWidget* parent) : HFlatComboBox(parent), model_(new FontBoxModel(this)) {
    // Model and delegate are children of the box and are freed with it; the view takes ownership
    // of neither.
    setModel(model_);
    MakeEditable();
    setItemDelegate(new FontBoxDelegate(this));
}

void HFontComboBox::FillFontList() { FillFontList(ReferenceFonts()); }

void HFontComboBox::FillFontList(FontService& fonts) {
    const std::vector<std::pair<std::string, uint32_t>> faces = ListableFaces(fonts);
    // Every name's place in the user's collation order, computed once.
    std::vector<std::string> names;
    // Names already listed are ranked along with the new ones, because Fill merges both groups
    // with the same comparison and a name without a rank would count as 0.
    names.reserve(faces.size() + model_->List().Items().size());
    for (const auto& face : faces) {
        names.push_back(face.first);
    }
    for (const auto& item : model_->List().Items()) {
        names.push_back(item.name);
    }
    QCollator collator;
    std::vector<QCollatorSortKey> keys;
    keys.reserve(names.size());
    for (const std::string& name : names) {
        keys.push_back(collator.sortKey(ShownName(name)));
    }
    // Indices are sorted instead of names, so that each name keeps its place beside its sort key.
    std::vector<size_t> order(names.size());
    for (size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::stable_sort(order.begin(), order.end(), [&keys](size_t a, size_t b) { return keys[a].compare(keys[b]) < 0; });
    std::unordered_map<std::string, size_t> rank;
    rank.reserve(order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        // emplace keeps the first rank of a name that occurs twice, as a face does when it is both
        // listed and reported again.
        rank.emplace(names[order[i]], i);
    }
    // Saved before the model reset, which may disturb the text in the edit.
    const QString text = currentText();
    model_->BeginChange();
    model_->List().Fill(faces, [&rank](const std::string& a, const std::string& b) { return rank[a] < rank[b]; });
    model_->EndChange();
    std::vector<std::string_view> views;
    for (const auto& item : model_->List().Items()) {
        views.push_back(item.name);
    }
    const int found = format_combos::FindPrefix(views, format_combos::kDefaultFace);
    if (found >= 0) {
        setCurrentIndex(found);
    } else {
        setEditText(text);
    }
}

void HFontComboBox::AppendBlank() { model_->AppendBlank(); }

bool HFontComboBox::MoveToRecent(const QString& face) {
    const std::string name = Utf8ToCp1252Text(face.toStdString());
    // Checked before the model is touched, so an unknown face causes no reset.
    if (model_->List().FaceOf(name) == nullptr) {
        return false;
    }
    model_->BeginChange();
    const int at = model_->List().Promote(name);
    model_->EndChange();
    // The reset drops the current index, so the promoted row, now at the top, is selected again.
    setCurrentIndex(at);
    return at >= 0;
}

bool HFontComboBox::SelectFace(std::string_view face) {
    // The blank entry is found only after AppendBlank has added it; until then an empty face
    // returns false.
    const int at = model_->List().Find(face.empty() ? std::string_view(format_combos::kBlankFontEntry) : face);
    if (at < 0) {
        return false;
    }
    if (at != currentIndex()) {
        // When the row is already current, only an edit text that has drifted from it is put back,
        // and no index change is made.
        setCurrentIndex(at);
    } else if (currentText() != itemText(at)) {
        setEditText(itemText(at));
    }
    return true;
}

CFontObj HFontComboBox::FontObj(const QString& face) const {
    const format_combos::FontBoxList::Face* f = model_->List().FaceOf(Utf8ToCp1252Text(face.toStdString()));
    // An unlisted face yields the default: not recent, type 0.
    return f != nullptr ? CFontObj{f->recent, f->type} : CFontObj{};
}

void HFontComboBox::hidePopup() {
    // The close-up handler runs inside this call, so it still sees the text that may be cleared
    // below.
    HFlatComboBox::hidePopup();
    // A text naming no entry is not left standing.
    if (lineEdit() != nullptr && findText(currentText(), Qt::MatchFixedString) < 0) {
        lineEdit()->setText(QString());
    }
}
