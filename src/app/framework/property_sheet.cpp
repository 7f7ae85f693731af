/*
 * Runs tabbed dialogs whose pages build their controls late. Showing the sheet or changing tabs
 * leads to OnCurrentChanged, which remembers the page, builds it once through EnsureCreated and
 * then tells it that it is active. Tab changes made while the sheet is not visible block the tab
 * widget's signals, and startPage_ carries the choice over to showEvent. OK visits the pages in
 * tab order and skips those not built.
 */
#include "app/framework/property_sheet.h"

#include <QShowEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/framework/modal_runner.h"
#include "app/framework/text_fitting.h"

// ---- Page ----

PropertyPage::PropertyPage(const QString& title, const QIcon& icon) : title_(title), icon_(icon) {}

QPoint PropertyPage::MapDialogPoint(QPoint dialogUnits) const {
    return DialogUnitsToPixels(DialogUnitsOf(font()), dialogUnits);
}

QRect PropertyPage::MapDialogRect(const QRect& dialogUnits) const {
    return DialogUnitsToPixels(DialogUnitsOf(font()), dialogUnits);
}

void PropertyPage::EnsureCreated() {
    if (created_) {
        return;
    }
    // Set before OnInitDialog, so that a call from there back to this page, such as through
    // CreatePage, returns at once instead of building twice.
    created_ = true;
    OnInitDialog();
    FitTextsToControls(this);
    // The page is already on screen: what it built shows with it, unless it was hidden on purpose.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Qt does not show children added to a visible parent by itself. The attribute is set once
        // show or hide was called on the child, so a control hidden in OnInitDialog stays hidden.
        if (!child->isWindow() && !child->testAttribute(Qt::WA_WState_ExplicitShowHide)) {
            child->show();
        }
    }
}

// ---- Sheet ----

PropertySheet::PropertySheet(const QString& caption, QWidget* parent, bool nested)
    : QDialog(parent), tabs_(new QTabWidget(this)), buttons_(new QVBoxLayout), nested_(nested) {
    // A QDialog is a window even with a parent; the plain widget flag embeds it there.
    if (nested_) {
        setWindowFlags(Qt::Widget);
    }
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addLayout(buttons_);
    if (nested_) {
        layout->setContentsMargins(0, 0, 0, 0);
    }
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) { OnCurrentChanged(index); });
}

PropertySheet::~PropertySheet() = default;

void PropertySheet::AddPage(PropertyPage* page) {
    if (page == nullptr) {
        return;
    }
    page->sheet_ = this;
    pages_.push_back(page);
    // Adding the first tab makes it current; building waits until the sheet shows.
    const QSignalBlocker blocker(tabs_);
    if (page->Icon().isNull()) {
        tabs_->addTab(page, page->Title());
    } else {
        tabs_->addTab(page, page->Icon(), page->Title());
    }
}

PropertyPage* PropertySheet::GetPage(int index) const {
    return index >= 0 && index < GetPageCount() ? pages_[static_cast<size_t>(index)] : nullptr;
}

int PropertySheet::GetActiveIndex() const { return isVisible() ? tabs_->currentIndex() : startPage_; }

void PropertySheet::SetActivePage(int index) {
    if (index < 0 || index >= GetPageCount()) {
        return;
    }
    startPage_ = index;
    if (isVisible()) {
        // The signal runs OnCurrentChanged, which builds and activates the page; choosing the tab
        // that is already current emits nothing.
        tabs_->setCurrentIndex(index);
    } else {
        const QSignalBlocker blocker(tabs_);
        tabs_->setCurrentIndex(index);
    }
}

void PropertySheet::CreatePage(int index) {
    if (PropertyPage* page = GetPage(index)) {
        page->EnsureCreated();
    }
}

void PropertySheet::SetIconTabs(QSize tabSize) {
    for (int i = 0; i < GetPageCount(); ++i) {
        tabs_->setTabText(i, QString());
        tabs_->setTabToolTip(i, pages_[static_cast<size_t>(i)]->Title());
    }
    tabs_->setIconSize(tabSize);
    tabs_->tabBar()->setStyleSheet(
        QStringLiteral("QTabBar::tab { width: %1px; height: %2px; }").arg(tabSize.width()).arg(tabSize.height()));
    tabs_->tabBar()->setExpanding(false);
}

DialogBaseUnits PropertySheet::BaseUnits() const { return DialogUnitsOf(font()); }

void PropertySheet::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, as when a minimised window is restored,
    // and must not activate the page again.
    if (event->spontaneous()) {
        return;
    }
    {
        // Selected silently and then handled by the direct call below: the signal would not come
        // when startPage_ is already current, and would activate the page a second time when it is
        // not.
        const QSignalBlocker blocker(tabs_);
        tabs_->setCurrentIndex(startPage_);
    }
    OnCurrentChanged(tabs_->currentIndex());
}

void PropertySheet::OnCurrentChanged(int index) {
    PropertyPage* page = GetPage(index);
    if (page == nullptr || !isVisible()) {
        return;
    }
    startPage_ = index;
    page->EnsureCreated();
    page->OnSetActive();
}

void PropertySheet::RunOkHandlers() {
    for (PropertyPage* page : pages_) {
        if (page->IsCreated()) {
            page->OnOK();
        }
    }
}

void PropertySheet::accept() {
    RunOkHandlers();
    if (!nested_) {
        QDialog::accept();
    }
}

void PropertySheet::reject() {
    // QDialog turns Escape into reject; a nested sheet ignores it, or it would vanish from its
    // page.
    if (!nested_) {
        QDialog::reject();
    }
}

int PropertySheet::DoModal() { return RunModal(*this); }
