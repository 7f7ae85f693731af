/*
 * Draws a combo box's group lines from an item delegate that asks the box for its rows at each
 * paint. Positions are stored as given and resolved against the current entry count, so entries
 * added later move the lines counted from the end.
 */
#include "ui/frames/combos/separator_combo.h"

#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

#include "ui/frames/combos/format_combo_rules.h"

namespace {

constexpr int kMargin = 1;  // horizontal and bottom

class SeparatorDelegate : public QStyledItemDelegate {
public:
    // The box is also the delegate's parent, so box_ stays valid for as long as the delegate
    // lives.
    explicit SeparatorDelegate(CSeparatorComboBox* box) : QStyledItemDelegate(box), box_(box) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QSize size = QStyledItemDelegate::sizeHint(option, index);
        return QSize(size.width(), size.height() + box_->ExtraItemHeight());
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyledItemDelegate::paint(painter, option, index);
        const std::vector<int> rows = box_->SeparatorRows();
        if (std::find(rows.begin(), rows.end(), index.row()) == rows.end()) {
            return;
        }
        painter->save();
        painter->setPen(QPen(QColor(0, 0, 0), 1, Qt::DotLine));
        const QRect r = option.rect;
        // QRect::bottom() is top + height - 1: a row 20 pixels high at 0 gets its line at y 18.
        const int y = r.bottom() - kMargin;
        painter->drawLine(r.left() + kMargin, y, r.right() - kMargin, y);
        painter->restore();
    }

private:
    CSeparatorComboBox* box_;
};

}  // namespace

CSeparatorComboBox::CSeparatorComboBox(QWidget* parent) : QComboBox(parent) {
    setItemDelegate(new SeparatorDelegate(this));
}

void CSeparatorComboBox::AddSeparator(int index) { positions_.push_back(index); }

// With 5 entries, -1 becomes -1 + 5 - 1 = 3, the line above the last entry.
std::vector<int> CSeparatorComboBox::SeparatorRows() const { return format_combos::SeparatorRows(positions_, count()); }
