/*
 * Keeps font names sorted and free of duplicates in a model and shows them in a combo box with a
 * mark before TrueType faces. Each name is folded to a lower-case key; the set keys_ refuses
 * repeats and the rows sort by the key, so keys_ and rows_ must change together. The combo box
 * only forwards to its model, whose row numbers are its indexes. The mark is drawn by a registered
 * generator, then turned into a shared icon on first use.
 */
#include "ui/frames/controls/font_combo_box.h"

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

#include "app/framework/resources.h"

namespace {

// Folds ASCII letters only, whatever the locale; accented letters differing in case stay different
// faces.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The TrueType mark: two overlapping letters T, grey behind and black in front, on the key colour.
QImage DrawTrueTypeMark(int32_t id) {
    if (id != kTrueTypeMarkPicture) {
        return QImage();
    }
    QImage image(20, 12, QImage::Format_RGB32);
    image.fill(qRgb(255, 0, 255));
    QPainter painter(&image);
    auto letterT = [&painter](int x, int y, QColor colour) {
        painter.fillRect(x, y, 9, 2, colour);
        // The stem sits centred under the bar. The T at (8, 3) covers columns 8 to 16 and rows 3
        // to 11, ending on the last row of the picture.
        painter.fillRect(x + 3, y, 3, 9, colour);
    };
    letterT(1, 0, QColor(128, 128, 128));
    letterT(8, 3, QColor(0, 0, 0));
    return image;
}

const QIcon& TrueTypeIcon() {
    static const QIcon icon = [] {
        // The generator must be known before the picture is loaded on the next line.
        RegisterFontTypePicture();
        QImage mark = LoadBitmapResource(kTrueTypeMarkPicture).convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < mark.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(mark.scanLine(y));
            for (int x = 0; x < mark.width(); ++x) {
                // The mask leaves out alpha, and 0 is a fully transparent pixel.
                if ((line[x] & 0xFFFFFF) == 0xFF00FF) {
                    line[x] = 0;
                }
            }
        }
        return QIcon(QPixmap::fromImage(mark));
    }();
    return icon;
}

const QIcon& BlankIcon() {
    static const QIcon icon = [] {
        // As large as the mark, so that plain names line up with marked ones.
        QPixmap blank(20, 12);
        blank.fill(Qt::transparent);
        return QIcon(blank);
    }();
    return icon;
}

}  // namespace

std::string FontFaceKey(std::string_view face) {
    std::string key(face);
    for (char& c : key) {
        c = Lower(c);
    }
    return key;
}

bool SameFontFace(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) {
            return false;
        }
    }
    return true;
}

void RegisterFontTypePicture() {
    static const bool registered = [] {
        RegisterBitmapGenerator(kTrueTypeMarkPicture, kTrueTypeMarkPicture, DrawTrueTypeMark);
        return true;
    }();
    (void)registered;
}

// ---- Model ----

bool FontListModel::RowLess(const Row& a, const Row& b) {
    return a.key != b.key ? a.key < b.key : a.entry.face < b.entry.face;
}

int FontListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant FontListModel::data(const QModelIndex& index, int role) const {
    const Entry* entry = At(index.row());
    if (entry == nullptr) {
        return QVariant();
    }
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return QString::fromLatin1(entry->face.data(), static_cast<qsizetype>(entry->face.size()));
        case Qt::DecorationRole:
            return entry->hasRecord && entry->type == kFontTypeTrueType ? TrueTypeIcon() : BlankIcon();
        case kTypeRole:
            return entry->hasRecord ? static_cast<int>(entry->type) : -1;
        default:
            return QVariant();
    }
}

// The pointer goes into rows_ and holds only until the next insertion or Clear.
const FontListModel::Entry* FontListModel::At(int row) const {
    return row >= 0 && row < static_cast<int>(rows_.size()) ? &rows_[static_cast<size_t>(row)].entry : nullptr;
}

int FontListModel::Insert(Entry entry) {
    std::string key = FontFaceKey(entry.face);
    if (!keys_.insert(key).second) {
        return -1;
    }
    Row fresh{std::move(entry), std::move(key)};
    // Found before beginInsertRows, which needs the row: "Courier" between "Arial" and "Times"
    // gives 1.
    const auto at = std::upper_bound(rows_.begin(), rows_.end(), fresh, RowLess);
    const int row = static_cast<int>(at - rows_.begin());
    beginInsertRows(QModelIndex(), row, row);
    rows_.insert(at, std::move(fresh));
    endInsertRows();
    return row;
}

void FontListModel::InsertMany(std::vector<Entry> entries) {
    const size_t before = rows_.size();
    rows_.reserve(before + entries.size());
    for (Entry& entry : entries) {
        std::string key = FontFaceKey(entry.face);
        // The first of several equal names wins, whether listed earlier or in this batch.
        if (keys_.insert(key).second) {
            rows_.push_back({std::move(entry), std::move(key)});
        }
    }
    // Nothing new means no reset, which would cost attached views their state.
    if (rows_.size() == before) {
        return;
    }
    beginResetModel();
    // Only the new tail is unsorted, so it is sorted alone and merged with the ordered front.
    std::sort(rows_.begin() + static_cast<ptrdiff_t>(before), rows_.end(), RowLess);
    std::inplace_merge(rows_.begin(), rows_.begin() + static_cast<ptrdiff_t>(before), rows_.end(), RowLess);
    endResetModel();
}

void FontListModel::Clear() {
    beginResetModel();
    rows_.clear();
    // Left filled, keys_ would refuse every cleared face on its next insertion.
    keys_.clear();
    endResetModel();
}

// ---- List ----

CFontComboBox::CFontComboBox(QWidget* parent) : QComboBox(parent), model_(new FontListModel(this)) {
    setModel(model_);
    setIconSize(QSize(20, 12));
}

int CFontComboBox::AddFont(std::string_view face, uint32_t type) {
    return model_->Insert({std::string(face), true, type});
}

int CFontComboBox::AddPlainFont(std::string_view face) { return model_->Insert({std::string(face), false, 0}); }

void CFontComboBox::AddFonts(std::vector<FontListModel::Entry> entries) { model_->InsertMany(std::move(entries)); }

void CFontComboBox::ClearFonts() { model_->Clear(); }

int32_t CFontComboBox::FontType(int index) const {
    const FontListModel::Entry* entry = model_->At(index);
    return entry != nullptr && entry->hasRecord ? static_cast<int32_t>(entry->type) : -1;
}

// keys_ tells only whether a face is listed, not where, so the rows are searched; the loop bound
// keeps At from returning null.
int CFontComboBox::FindFace(std::string_view face) const {
    for (int row = 0; row < model_->rowCount(); ++row) {
        if (SameFontFace(model_->At(row)->face, face)) {
            return row;
        }
    }
    return -1;
}
