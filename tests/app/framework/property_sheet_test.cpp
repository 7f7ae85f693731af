// Property sheets driven offscreen: pages built when first shown, OK handlers of the built pages in tab order,
// nested sheets, icon tabs and dialog units.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

#include <string>
#include <vector>

#include "app/framework/modal_runner.h"
#include "app/framework/property_sheet.h"

namespace QX_TEST_FILE {
namespace {

// A page that logs what happens to it.
class LogPage : public PropertyPage {
public:
    // The base class is initialised before the members, so the title is taken from name before
    // name is moved into name_. The log is kept by reference and has to outlive the page.
    LogPage(std::string name, std::vector<std::string>& log) : PropertyPage(QString::fromStdString(name)), name_(std::move(name)), log_(log) {}
    int inits = 0;
    // Null until OnInitDialog() has run, which lets OnOK() tell a built page from one never shown.
    QLineEdit* edit = nullptr;

    void OnInitDialog() override {
        ++inits;
        log_.push_back("init " + name_);
        auto* layout = new QVBoxLayout(this);
        edit = new QLineEdit(this);
        layout->addWidget(edit);
    }
    // A built page logs a space and its text, so an empty edit gives "ok p2 " with a trailing
    // space. A page never built would log "ok p2" without it.
    void OnOK() override { log_.push_back("ok " + name_ + (edit != nullptr ? " " + edit->text().toStdString() : "")); }

private:
    std::string name_;
    std::vector<std::string>& log_;
};

// A sheet with three logging pages and its own OK and Cancel buttons. The log is declared before
// the sheet, so it is destroyed after it, and the pages' references stay valid throughout the
// sheet's life.
struct Sheet {
    std::vector<std::string> log;
    PropertySheet sheet{QStringLiteral("Define Style")};
    LogPage* pages[3];
    Sheet() {
        for (int i = 0; i < 3; ++i) {
            pages[i] = new LogPage("p" + std::to_string(i), log);
            sheet.AddPage(pages[i]);
        }
        auto* ok = new QPushButton(QStringLiteral("OK"));
        auto* cancel = new QPushButton(QStringLiteral("Cancel"));
        // The buttons are supplied from outside and merely trigger accept() and reject(); running
        // the pages' handlers is left to the sheet.
        QObject::connect(ok, &QPushButton::clicked, &sheet, &PropertySheet::accept);
        QObject::connect(cancel, &QPushButton::clicked, &sheet, &PropertySheet::reject);
        sheet.ButtonArea()->addWidget(ok);
        sheet.ButtonArea()->addWidget(cancel);
        okButton = ok;
        cancelButton = cancel;
    }
    // Clicks the middle of the tab as a user would, so the page changes through the tab bar's own
    // signals rather than through SetActivePage().
    void ClickTab(int index) {
        QTabBar* bar = sheet.Tabs()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(index).center());
    }
    QPushButton* okButton;
    QPushButton* cancelButton;
};

TEST(PropertySheet, PagesAreBuiltWhenFirstShownAndOkRunsOnlyBuiltPagesInTabOrder) {
    Sheet s;
    s.sheet.SetActivePage(2);
    EXPECT_TRUE(s.log.empty());  // nothing is built before the sheet shows
    s.sheet.show();
    EXPECT_EQ(s.log, (std::vector<std::string>{"init p2"}));
    EXPECT_EQ(s.sheet.GetActiveIndex(), 2);
    EXPECT_FALSE(s.pages[0]->IsCreated());
    s.ClickTab(0);
    EXPECT_TRUE(s.pages[0]->IsCreated());
    EXPECT_FALSE(s.pages[1]->IsCreated());
    // Leaving page 0 and returning shows it a second time, yet its init count must stay 1.
    s.ClickTab(2);
    s.ClickTab(0);
    EXPECT_EQ(s.pages[0]->inits, 1);
    QTest::keyClicks(s.pages[0]->edit, QStringLiteral("12"));
    s.log.clear();
    QTest::mouseClick(s.okButton, Qt::LeftButton);
    // Page 2 was built first but is listed second, as the order follows the tabs and not the
    // visits. Page 1 was never shown, so its handler does not run.
    EXPECT_EQ(s.log, (std::vector<std::string>{"ok p0 12", "ok p2 "}));
    EXPECT_EQ(s.sheet.result(), QDialog::Accepted);
    EXPECT_FALSE(s.sheet.isVisible());
}

TEST(PropertySheet, CancelRunsNoHandler) {
    Sheet s;
    s.sheet.show();
    // With two pages built there are two handlers that Cancel could wrongly run.
    s.ClickTab(1);
    s.log.clear();
    QTest::mouseClick(s.cancelButton, Qt::LeftButton);
    EXPECT_TRUE(s.log.empty());
    EXPECT_EQ(s.sheet.result(), QDialog::Rejected);
}

TEST(PropertySheet, RunModallyThroughTheRunner) {
    // The runner is not passed to the sheet; constructing it is enough for DoModal() to go through
    // it.
    ScriptedModalRunner runner;
    Sheet s;
    s.sheet.SetActivePage(1);
    // Runs while the sheet is open, so the click builds page 2 in time for its handler to take
    // part. Returning Accepted closes the sheet by way of its OK handlers.
    runner.Queue([&s](QDialog& dialog) {
        EXPECT_EQ(&dialog, &s.sheet);
        s.ClickTab(2);
        QTest::keyClicks(s.pages[2]->edit, QStringLiteral("x"));
        return static_cast<int>(QDialog::Accepted);
    });
    EXPECT_EQ(s.sheet.DoModal(), QDialog::Accepted);
    EXPECT_EQ(s.log, (std::vector<std::string>{"init p1", "init p2", "ok p1 ", "ok p2 x"}));
    ASSERT_EQ(runner.shown.size(), 1u);
    EXPECT_EQ(runner.shown[0].title, QStringLiteral("Define Style"));
}

// A page holding a sheet of its own that hands OK on.
class NestingPage : public PropertyPage {
public:
    explicit NestingPage(std::vector<std::string>& log) : PropertyPage(QStringLiteral("outer")), log_(log) {}
    PropertySheet* inner = nullptr;
    void OnInitDialog() override {
        auto* layout = new QVBoxLayout(this);
        // The last argument embeds the sheet in the page; a QDialog given just a parent would
        // still open as a window of its own.
        inner = new PropertySheet(QString(), this, true);
        inner->AddPage(new LogPage("a", log_));
        inner->AddPage(new LogPage("b", log_));
        layout->addWidget(inner);
    }
    void OnOK() override {
        log_.push_back("ok outer");
        // Accepting the outer sheet calls the handlers of its own pages, so the inner pages hear
        // of OK only because this page passes it on.
        inner->RunOkHandlers();
    }

private:
    std::vector<std::string>& log_;
};

TEST(PropertySheet, SheetsNestInPages) {
    std::vector<std::string> log;
    PropertySheet sheet(QStringLiteral("Options"));
    auto* page = new NestingPage(log);
    sheet.AddPage(page);
    sheet.show();
    ASSERT_NE(page->inner, nullptr);
    EXPECT_FALSE(page->inner->isWindow());
    // Showing the outer sheet builds its page, which in turn shows the inner sheet and builds that
    // sheet's first page. Page "b" waits for its click.
    EXPECT_EQ(log, (std::vector<std::string>{"init a"}));
    QTabBar* bar = page->inner->Tabs()->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(1).center());
    log.clear();
    sheet.accept();
    EXPECT_EQ(log, (std::vector<std::string>{"ok outer", "ok a ", "ok b "}));
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
}

TEST(PropertySheet, IconTabsHaveOneFixedSize) {
    std::vector<std::string> log;
    PropertySheet sheet(QStringLiteral("Sizes"));
    QPixmap picture(16, 16);
    // A new QPixmap has undefined contents until it is filled.
    picture.fill(Qt::red);
    for (int i = 0; i < 3; ++i) {
        sheet.AddPage(new PropertyPage(QStringLiteral("Page %1 with a long title").arg(i), QIcon(picture)));
    }
    sheet.SetIconTabs(QSize(40, 30));
    sheet.show();
    QTabBar* bar = sheet.Tabs()->tabBar();
    for (int i = 0; i < 3; ++i) {
        // The text is gone from the tab, so long titles cannot widen it; they move to the tooltip
        // instead.
        EXPECT_TRUE(bar->tabText(i).isEmpty());
        EXPECT_EQ(bar->tabRect(i).size(), QSize(40, 30)) << i;
    }
    EXPECT_EQ(bar->tabToolTip(1), QStringLiteral("Page 1 with a long title"));
}

TEST(PropertySheet, PagesMapDialogUnitsWithTheirFont) {
    PropertyPage page;
    page.setFont(UiFont("MS Shell Dlg", false, 11));
    const DialogBaseUnits units = DialogUnitsOf(page.font());
    // A horizontal dialog unit is a quarter of x and a vertical one an eighth of y; adding 2 and 4
    // rounds to the nearest pixel. With x 7 and y 15, 44 units give 310 / 4 = 77 and 664 / 8 = 83.
    EXPECT_EQ(page.MapDialogRect(QRect(0, 0, 44, 44)),
              QRect(0, 0, (44 * units.x + 2) / 4, (44 * units.y + 4) / 8));
}

}  // namespace
}  // namespace QX_TEST_FILE
