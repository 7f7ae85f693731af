#include "app/framework/text_fitting.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace {

// What a control's text needs across and down at its present width; a zero width means the text need not be
// looked at across (wrapped labels), a zero height that it need not be looked at down.
struct TextNeed {
    int width = 0;
    int height = 0;
};

QString ShownText(const QString& text) {
    QString shown = text;
    shown.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    shown.remove(QLatin1Char('&'));
    shown.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return shown;
}

bool NeedOf(const QWidget* widget, TextNeed& need) {
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        if (label->text().isEmpty() || label->textFormat() == Qt::RichText || !label->pixmap().isNull()) {
            return false;
        }
        const int margins = 2 * label->margin() + label->contentsMargins().left() + label->contentsMargins().right() +
                            std::max(0, label->indent());
        if (label->wordWrap()) {
            need.height = label->heightForWidth(label->width());
            return need.height > 0;
        }
        // Every line of the text must fit across, with the room the label itself asks for its text (its ink may
        // reach a pixel beyond the advance).
        int widest = 0;
        for (const QString& line : ShownText(label->text()).split(QLatin1Char('\n'))) {
            widest = std::max(widest, label->fontMetrics().horizontalAdvance(line));
        }
        need.width = std::max(widest + margins, label->sizeHint().width());
        return true;
    }
    if (qobject_cast<const QCheckBox*>(widget) != nullptr || qobject_cast<const QRadioButton*>(widget) != nullptr) {
        const auto* button = static_cast<const QAbstractButton*>(widget);
        if (button->text().isEmpty()) {
            return false;
        }
        // A button whose text wraps needs lines down, as a wrapped label does.
        if (button->hasHeightForWidth()) {
            need.height = button->heightForWidth(button->width());
            return need.height > 0;
        }
        need.width = button->sizeHint().width();
        return true;
    }
    if (const auto* button = qobject_cast<const QPushButton*>(widget)) {
        if (button->text().isEmpty()) {
            return false;
        }
        // The text and a little room on either side; the style's wider minimum is not asked for.
        need.width = button->fontMetrics().horizontalAdvance(ShownText(button->text())) + 8;
        return true;
    }
    if (const auto* group = qobject_cast<const QGroupBox*>(widget)) {
        if (group->title().isEmpty()) {
            return false;
        }
        need.width = group->fontMetrics().horizontalAdvance(ShownText(group->title())) + 16;
        return true;
    }
    return false;
}

// Whether a layout of the parent places the widget.
bool PlacedByLayout(const QWidget* widget) {
    const QWidget* parent = widget->parentWidget();
    return parent != nullptr && parent->layout() != nullptr && parent->layout()->indexOf(widget) >= 0;
}

std::vector<QWidget*> PlacedChildren(QWidget* root) {
    std::vector<QWidget*> children;
    for (QWidget* child : root->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->isWindow() && !PlacedByLayout(child)) {
            children.push_back(child);
        }
    }
    return children;
}

// Makes `widget` longer by `excess` across (widening) or down (growing taller): what starts beyond its far edge
// moves along, what spans that edge grows with it.
void GrowAlong(QWidget* widget, int excess, Qt::Orientation along, const std::vector<QWidget*>& siblings) {
    const bool across = along == Qt::Horizontal;
    const QSize step = across ? QSize(excess, 0) : QSize(0, excess);
    const int edge = across ? widget->geometry().right() : widget->geometry().bottom();
    for (QWidget* sibling : siblings) {
        if (sibling == widget) {
            continue;
        }
        const QRect r = sibling->geometry();
        if ((across ? r.left() : r.top()) > edge) {
            sibling->move(r.topLeft() + QPoint(step.width(), step.height()));
        } else if ((across ? r.right() : r.bottom()) >= edge) {
            sibling->resize(r.size() + step);
        }
    }
    widget->resize(widget->size() + step);
}

}  // namespace

void FitTextsToControls(QWidget* root) {
    if (root == nullptr) {
        return;
    }
    std::vector<QWidget*> children = PlacedChildren(root);
    if (children.empty()) {
        return;
    }
    QRect before;
    for (QWidget* child : children) {
        before |= child->geometry();
    }
    // Across first, left to right, so that a moved control is measured where it ends up; then down.
    std::sort(children.begin(), children.end(),
              [](const QWidget* a, const QWidget* b) { return a->x() < b->x(); });
    for (QWidget* child : children) {
        TextNeed need;
        if (NeedOf(child, need) && need.width > child->width()) {
            GrowAlong(child, need.width - child->width(), Qt::Horizontal, children);
        }
    }
    std::sort(children.begin(), children.end(),
              [](const QWidget* a, const QWidget* b) { return a->y() < b->y(); });
    for (QWidget* child : children) {
        TextNeed need;
        if (NeedOf(child, need) && need.height > child->height()) {
            GrowAlong(child, need.height - child->height(), Qt::Vertical, children);
        }
    }
    QRect after;
    for (QWidget* child : children) {
        after |= child->geometry();
    }
    const int wider = std::max(0, after.right() - before.right());
    const int taller = std::max(0, after.bottom() - before.bottom());
    if (wider == 0 && taller == 0) {
        return;
    }
    // The dialog (or page) grows by what its controls grew; a fixed size stays fixed at the new size.
    const QSize grown = root->size() + QSize(wider, taller);
    if (root->minimumSize() == root->maximumSize()) {
        root->setFixedSize(grown);
    } else {
        root->setMinimumSize(root->minimumSize().expandedTo(grown));
        root->resize(root->size().expandedTo(grown));
    }
    if (QWidget* window = root->window(); window != root) {
        window->adjustSize();
        window->resize(window->size().expandedTo(window->sizeHint()));
    }
}

QStringList TextsThatDoNotFit(QWidget* root) {
    QStringList cut;
    if (root == nullptr) {
        return cut;
    }
    std::vector<QWidget*> all = {root};
    for (QWidget* child : root->findChildren<QWidget*>()) {
        all.push_back(child);
    }
    for (QWidget* widget : all) {
        if (!widget->isVisibleTo(root->window()) && widget != root) {
            continue;
        }
        TextNeed need;
        if (!NeedOf(widget, need)) {
            continue;
        }
        QString text;
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            text = label->text();
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
            text = button->text();
        } else if (const auto* group = qobject_cast<const QGroupBox*>(widget)) {
            text = group->title();
        }
        if (need.width > widget->width()) {
            cut << QStringLiteral("%1 '%2': needs %3 px across, has %4 px")
                       .arg(QString::fromLatin1(widget->metaObject()->className()), text)
                       .arg(need.width)
                       .arg(widget->width());
        }
        if (need.height > widget->height()) {
            cut << QStringLiteral("%1 '%2': needs %3 px down, has %4 px")
                       .arg(QString::fromLatin1(widget->metaObject()->className()), text)
                       .arg(need.height)
                       .arg(widget->height());
        }
    }
    return cut;
}
