// Property sheets: a dialog of tabbed pages. Each page builds its controls the first time it is shown; OK runs
// the OK handler of every page built so far, in tab order, and Cancel runs none. The sheet has no Apply or Help
// button: the caller places its own button row. A sheet can also sit inside a page (nested), where it is a plain
// child widget and the enclosing page hands on OK.
#pragma once

#include <QDialog>
#include <QIcon>
#include <QString>
#include <QWidget>

#include <vector>

#include "app/framework/ui_fonts.h"

class PropertySheet;
class QTabWidget;
class QVBoxLayout;

class PropertyPage : public QWidget {
public:
    explicit PropertyPage(const QString& title = QString(), const QIcon& icon = QIcon());
    const QString& Title() const { return title_; }
    const QIcon& Icon() const { return icon_; }
    bool IsCreated() const { return created_; }
    PropertySheet* Sheet() const { return sheet_; }
    // Dialog units of the page's font to pixels.
    QPoint MapDialogPoint(QPoint dialogUnits) const;
    QRect MapDialogRect(const QRect& dialogUnits) const;

    // Builds the page's controls; called once, when the page is first shown.
    virtual void OnInitDialog() {}
    // The sheet was ended with OK (only for pages that were built).
    virtual void OnOK() {}
    // The page became the shown page (after OnInitDialog the first time).
    virtual void OnSetActive() {}

private:
    friend class PropertySheet;
    void EnsureCreated();

    QString title_;
    QIcon icon_;
    PropertySheet* sheet_ = nullptr;
    bool created_ = false;
};

class PropertySheet : public QDialog {
public:
    // A dialog of its own (parent: the owner window), or, with `nested`, a child widget inside a page.
    explicit PropertySheet(const QString& caption, QWidget* parent = nullptr, bool nested = false);
    ~PropertySheet() override;

    // Adds a page (owned by the sheet from here on) after the others.
    void AddPage(PropertyPage* page);
    int GetPageCount() const { return static_cast<int>(pages_.size()); }
    PropertyPage* GetPage(int index) const;
    int GetActiveIndex() const;
    PropertyPage* GetActivePage() const { return GetPage(GetActiveIndex()); }
    // The page shown first (before the sheet is shown) or now.
    void SetActivePage(int index);
    // Builds a page now, even before the sheet is shown (a sheet that reads every page's controls needs them all
    // built); nothing for a page that was built already.
    void CreatePage(int index);
    // Tabs that show only their page's icon, all of one fixed size.
    void SetIconTabs(QSize tabSize);
    QTabWidget* Tabs() const { return tabs_; }
    // Where the caller puts its buttons (below the pages).
    QVBoxLayout* ButtonArea() const { return buttons_; }
    DialogBaseUnits BaseUnits() const;

    // Runs the OK handlers of the built pages in tab order (a nested sheet's enclosing page calls this from its
    // own OnOK).
    void RunOkHandlers();
    // OK and Cancel of the dialog.
    void accept() override;
    void reject() override;
    // The sheet run modally (through the program's modal runner).
    int DoModal();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnCurrentChanged(int index);

    QTabWidget* tabs_;
    QVBoxLayout* buttons_;
    std::vector<PropertyPage*> pages_;
    int startPage_ = 0;
    bool nested_;
};
