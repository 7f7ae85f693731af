// The palette tab strip: rows, balancing, stretching and the enlarged current tab, laid out with a fixed text
// measure; the tab bar switching its two palettes by a click.
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QTest>

#include "ui/frames/palettes/tab_bar.h"
#include "ui/frames/palettes/tool_palette.h"

namespace QX_TEST_FILE {
namespace {

// "Template" 50 pixels wide, "Symbol" 40, the font 13 high: tabs of 66 x 21 and 56 x 21.
TabLabelSize Measure(const QString& label) { return {label == QLatin1String("Template") ? 50 : 40, 13}; }

struct Strip {
    explicit Strip(int width) {
        tabs.SetTextMeasure(Measure);
        tabs.Create(nullptr, QRect(0, 0, width, 71), 1004);
        tabs.AddTab(QStringLiteral("Template"), &pages[0]);
        tabs.AddTab(QStringLiteral("Symbol"), &pages[1]);
    }
    QWidget pages[2];
    CToolTab tabs;
};

TEST(TabStrip, WideStripHasOneRowWithTheCurrentTabEnlarged) {
    Strip strip(600);
    EXPECT_EQ(strip.tabs.GetCurSel(), 0);
    // Enlarged twice (the layout and the addition): left, top and right out by 4, the label right by 4.
    EXPECT_EQ(strip.tabs.GetTabRect(0), myrect(0, 0, 74, 25));
    EXPECT_EQ(strip.tabs.GetLabelRect(0), myrect(12, 4, 62, 25));
    EXPECT_EQ(strip.tabs.GetTabRect(1), myrect(71, 4, 127, 25));
    EXPECT_EQ(strip.tabs.GetPageRect(), myrect(4, 29, 594, 67));
}

TEST(TabStrip, NarrowStripBreaksIntoTwoStretchedRows) {
    Strip strip(100);  // W = 98: "Symbol" no longer fits beside "Template"
    const myrect first = strip.tabs.GetTabRect(0);
    const myrect second = strip.tabs.GetTabRect(1);
    EXPECT_GT(second.top, first.top + 2);
    EXPECT_EQ(second.left, 4);
    // Both rows reach the right edge.
    EXPECT_EQ(second.right, 97);
    EXPECT_GE(first.right, 97);
    EXPECT_EQ(strip.tabs.GetPageRect().top, second.bottom + 4);
}

TEST(TabStrip, TinyStripsLayOutWithoutNegativeWidths) {
    for (int width : {2, 1, 0, 3, 20}) {
        Strip strip(width);
        for (int i = 0; i < 2; ++i) {
            const myrect r = strip.tabs.GetTabRect(i);
            EXPECT_GE(r.right - r.left, 0) << width << " " << i;
        }
    }
    // A row whose widths sum to 0 is left as it is.
    std::vector<TabPlace> tabs(2);
    tabs[0].tab = myrect(4, 4, 4, 25);
    tabs[1].tab = myrect(5, 4, 5, 25);
    StretchTabRow(tabs, 0, 1, 0, 0);
    EXPECT_EQ(tabs[0].tab, myrect(4, 4, 4, 25));
    EXPECT_EQ(tabs[1].tab, myrect(5, 4, 5, 25));
}

TEST(TabStrip, BalancingMovesTabsDownToTheLastRow) {
    // Five tabs of 56 in W = 198: rows of three and two; the last row takes nothing (its half space is 26).
    std::vector<TabLabelSize> labels(5, TabLabelSize{40, 13});
    const TabStripLayout layout = LayoutTabStrip(labels, myrect(0, 0, 200, 100), -1);
    ASSERT_EQ(layout.tabs.size(), 5u);
    EXPECT_EQ(layout.tabs[3].tab.left, 4);
    EXPECT_GT(layout.tabs[3].tab.top, layout.tabs[2].tab.top);
    // Stretched: every row ends at the right edge.
    EXPECT_EQ(layout.tabs[2].tab.right, 197);
    EXPECT_EQ(layout.tabs[4].tab.right, 197);
}

TEST(TabBar, ClickingATabSwapsThePagesInTheSameRectangle) {
    CTabDialogBar bar;
    ASSERT_TRUE(bar.Create(nullptr, QStringLiteral("Tab"), QSize(600, 75)));
    bar.resize(600, 75);
    bar.show();
    CToolTab* tabs = bar.Tabs();
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->Id(), 1004);
    EXPECT_EQ(tabs->GetTabCount(), 2);
    EXPECT_EQ(tabs->GetTabWindow(0), bar.Templates());
    EXPECT_EQ(tabs->GetTabWindow(1), bar.Symbols());
    EXPECT_EQ(bar.Templates()->Id(), 1000);
    EXPECT_EQ(bar.Symbols()->Id(), 1001);
    EXPECT_EQ(tabs->ShownPage(), 0);
    EXPECT_TRUE(bar.Templates()->isVisible());
    EXPECT_FALSE(bar.Symbols()->isVisible());
    const QRect page = bar.Templates()->geometry();

    const myrect symbol = tabs->GetTabRect(1);
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, QPoint(symbol.left + 5, symbol.top + 5));
    EXPECT_EQ(tabs->GetCurSel(), 1);
    EXPECT_EQ(tabs->ShownPage(), 1);
    EXPECT_FALSE(bar.Templates()->isVisible());
    EXPECT_TRUE(bar.Symbols()->isVisible());
    EXPECT_EQ(bar.Symbols()->geometry(), page);

    // The selected tab clicked changes nothing.
    const myrect selected = tabs->GetTabRect(1);
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, QPoint(selected.left + 5, selected.top + 5));
    EXPECT_EQ(tabs->GetCurSel(), 1);
    EXPECT_EQ(tabs->GetTabRect(1), selected);
    EXPECT_TRUE(bar.Symbols()->isVisible());
}

}  // namespace
}  // namespace QX_TEST_FILE
