/*
 * Paints a strip of tabs and switches the page window below it. A left press on a tab runs
 * SetCurSel, which lays the strip out again, and then OnTabChanged, where CToolTab hides the old
 * page and shows the new one in the page rectangle. The places computed by LayoutTabStrip are kept
 * with the tabs, and painting and hit testing read them from there, so every change of labels,
 * size or selection has to pass through a layout first. CTabDialogBar builds the strip with its
 * two palettes and keeps it fitted to the bar.
 */
#include "ui/frames/palettes/tab_bar.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>

#include "app/framework/system_colors.h"
#include "app/framework/ui_fonts.h"
#include "ui/frames/palettes/tool_palette.h"

namespace {

// The default GUI font of the windows.
QFont TabFont() { return UiFont("MS Shell Dlg", false, 11); }

}  // namespace

// ---- HTabCtrl ----

HTabCtrl::HTabCtrl(QWidget* parent) : QWidget(parent) {
    setFont(TabFont());
    setAutoFillBackground(false);
}

bool HTabCtrl::Create(QWidget* parent, const QRect& rect, int32_t id) {
    if (parent != nullptr && parentWidget() != parent) {
        setParent(parent);
    }
    id_ = id;
    setGeometry(rect);
    setFont(TabFont());
    // Qt holds back the resize event of a hidden widget until it is shown, so tabs that are
    // already there are laid out here at once.
    if (!tabs_.empty()) {
        LayoutAndEnlargeCurrent();
    }
    show();
    return true;
}

QWidget* HTabCtrl::GetTabWindow(int32_t index) const {
    return index >= 0 && index < GetTabCount() ? tabs_[static_cast<size_t>(index)].page : nullptr;
}

myrect HTabCtrl::GetTabRect(int32_t index) const {
    return index >= 0 && index < GetTabCount() ? tabs_[static_cast<size_t>(index)].place.tab : myrect();
}

myrect HTabCtrl::GetLabelRect(int32_t index) const {
    return index >= 0 && index < GetTabCount() ? tabs_[static_cast<size_t>(index)].place.label : myrect();
}

// With no tabs it returns early and page_ keeps its last value. Otherwise LayoutTabStrip gives one
// place for each label in the same order, which the copy by index relies on.
void HTabCtrl::LayoutTabs() {
    if (tabs_.empty()) {
        return;
    }
    std::vector<TabLabelSize> sizes;
    const QFontMetrics metrics(font());
    for (const Tab& t : tabs_) {
        sizes.push_back(measure_ ? measure_(t.label)
                                 : TabLabelSize{metrics.horizontalAdvance(t.label), metrics.ascent() + metrics.descent()});
    }
    const TabStripLayout layout = LayoutTabStrip(sizes, myrect(0, 0, width(), height()), current_);
    for (size_t i = 0; i < tabs_.size(); ++i) {
        tabs_[i].place = layout.tabs[i];
    }
    page_ = layout.page;
}

// Selecting current_ again only redoes the layout with the new tab in it. The page is neither
// shown nor placed here; in CToolTab that happens in OnTabChanged.
void HTabCtrl::AddTab(const QString& label, QWidget* page) {
    tabs_.push_back(Tab{label, page, {}});
    SetCurSel(current_);
}

// An index out of range is ignored, which keeps current_ valid for the unchecked lookups in
// painting. It neither repaints nor calls OnTabChanged; mousePressEvent does both itself.
void HTabCtrl::SetCurSel(int32_t index) {
    if (index < 0 || index >= GetTabCount()) {
        return;
    }
    current_ = index;
    LayoutAndEnlargeCurrent();
}

void HTabCtrl::LayoutAndEnlargeCurrent() {
    LayoutTabs();
    TabStripLayout layout;
    for (const Tab& t : tabs_) {
        layout.tabs.push_back(t.place);
    }
    // LayoutTabStrip has already moved the current tab's edges out by 2, so after a selection they
    // stand 4 out, while a plain LayoutTabs leaves them at 2.
    EnlargeTab(layout, current_);
    tabs_[static_cast<size_t>(current_)].place = layout.tabs[static_cast<size_t>(current_)];
}

void HTabCtrl::OnTabChanged(int32_t) {}

void HTabCtrl::DrawTab(QPainter& painter, const Tab& tab, bool current) const {
    const myrect& r = tab.place.tab;
    painter.fillRect(ToQRect(r), SystemQColor(kColor3dFace));
    painter.setPen(SystemQColor(kColor3dHilight));
    const QPoint outline[] = {QPoint(r.left, r.bottom),      QPoint(r.left, r.top + 2),  QPoint(r.left + 2, r.top),
                              QPoint(r.right - 2, r.top),    QPoint(r.right, r.top + 2), QPoint(r.right, r.bottom)};
    painter.drawPolyline(outline, 6);
    painter.setPen(Qt::black);
    // These two black lines go over the light outline's right side, so they have to follow it.
    painter.drawLine(r.right, r.top + 2, r.right, r.bottom);
    painter.drawLine(r.right - 1, r.top + 1, r.right - 1, r.bottom);
    const myrect& l = tab.place.label;
    // The label's place is relative to its tab, so the tab's corner is added to get widget
    // coordinates.
    const QRect labelRect(r.left + l.left, r.top + l.top, l.right - l.left, l.bottom - l.top);
    painter.setPen(QColor(current ? kSelectedText : kNormalText));
    painter.setFont(font());
    const QString text = QFontMetrics(font()).elidedText(tab.label, Qt::ElideRight, std::max(labelRect.width(), 0));
    painter.drawText(labelRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
}

void HTabCtrl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), SystemQColor(kColor3dFace));
    if (tabs_.empty()) {
        return;
    }
    for (size_t i = 0; i < tabs_.size(); ++i) {
        if (static_cast<int32_t>(i) != current_) {
            DrawTab(painter, tabs_[i], false);
        }
    }
    // The current tab is drawn last because its enlarged rectangle overlaps its neighbours.
    DrawTab(painter, tabs_[static_cast<size_t>(current_)], true);
    const int32_t w = width() - 2;
    const int32_t b = tabs_.back().place.tab.bottom;
    const int32_t bottom = height() - 1;
    painter.setPen(SystemQColor(kColor3dHilight));
    painter.drawLine(0, b, w, b);
    painter.drawLine(0, b, 0, bottom);
    painter.setPen(SystemQColor(kColor3dShadow));
    painter.drawLine(w, b, w, bottom);
    painter.drawLine(0, bottom, w, bottom);
    const myrect& cur = tabs_[static_cast<size_t>(current_)].place.tab;
    // Enlarging leaves the bottom edge alone, so equal bottoms mean that the current tab stands in
    // the last row. The line under it is then wiped in the face colour and the tab opens into the
    // page.
    if (cur.bottom == b) {
        painter.setPen(SystemQColor(kColor3dFace));
        painter.drawLine(cur.left + 1, cur.bottom, cur.right - 1, cur.bottom);
    }
}

void HTabCtrl::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    if (event->button() != Qt::LeftButton) {
        return;
    }
    for (size_t i = 0; i < tabs_.size(); ++i) {
        if (tabs_[i].place.tab.HoldsPixel(p.x(), p.y())) {
            if (static_cast<int32_t>(i) != current_) {
                SetCurSel(static_cast<int32_t>(i));
                update();
                OnTabChanged(static_cast<int32_t>(i));
            }
            return;
        }
    }
}

void HTabCtrl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!tabs_.empty()) {
        LayoutTabs();
        update();
    }
}

// ---- CToolTab ----

void CToolTab::OnTabChanged(int32_t index) {
    if (GetTabCount() == 0) {
        return;
    }
    // shown_ starts at -1, for which GetTabWindow gives null, so the first call hides nothing.
    if (QWidget* old = GetTabWindow(shown_)) {
        old->hide();
    }
    if (QWidget* page = GetTabWindow(index)) {
        const myrect r = GetPageRect();
        page->setGeometry(ToQRect(r));
        page->raise();
        page->show();
        page->repaint();
    }
    shown_ = index;
}

void CToolTab::resizeEvent(QResizeEvent* event) {
    // The base class goes first because it refreshes the page rectangle that OnTabChanged then
    // reads.
    HTabCtrl::resizeEvent(event);
    OnTabChanged(GetCurSel());
}

// ---- CTabDialogBar ----

CTabDialogBar::CTabDialogBar(QWidget* parent) : COccupiedBar(parent) {}

CTabDialogBar::~CTabDialogBar() = default;

bool CTabDialogBar::Create(QWidget* parent, const QString& title, QSize size) {
    COccupiedBar::Create(parent, title, size);
    const int32_t d = Dock() == BarDock::Floating ? 4 : 8;
    tabs_ = new CToolTab(this);
    tabs_->Create(this, QRect(d, 2, std::max(width() - d, 0), std::max(height() - 4, 0)), 1004);
    templates_ = new CTemplatePalette;
    // The palette is made without a parent; its Create puts it under the strip, which then owns
    // it, and also shows it, hence the hide that follows.
    templates_->Create(tabs_, 1000);
    templates_->hide();
    symbols_ = new CSymbolPalette;
    symbols_->Create(tabs_, 1001);
    symbols_->hide();
    tabs_->AddTab(QStringLiteral("Template"), templates_);
    tabs_->AddTab(QStringLiteral("Symbol"), symbols_);
    return true;
}

void CTabDialogBar::resizeEvent(QResizeEvent* event) {
    COccupiedBar::resizeEvent(event);
    // The bar can be resized before Create has made the strip.
    if (tabs_ == nullptr) {
        return;
    }
    const int32_t d = Dock() == BarDock::Floating ? 4 : 8;
    const QSize s = event->size();
    // The wide margin is on the left of a horizontally docked bar and on top otherwise: with d =
    // 8, a 100 x 300 bar of the second sort gives the strip 96 x 292 at (2, 8).
    if (IsHorzDocked()) {
        tabs_->setGeometry(d, 2, std::max(s.width() - d, 0), std::max(s.height() - 4, 0));
    } else {
        tabs_->setGeometry(2, d, std::max(s.width() - 4, 0), std::max(s.height() - d, 0));
    }
    tabs_->raise();
}
