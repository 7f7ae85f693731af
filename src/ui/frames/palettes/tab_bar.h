// The palette tab bar: an owner-drawn tab strip (`HTabCtrl`) whose tabs each show one page window (`CToolTab`),
// held by the bar (`CTabDialogBar`) with the tabs "Template" and "Symbol" over the two palettes.
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

#include "ui/frames/palettes/palette_bars.h"
#include "ui/frames/palettes/tab_layout.h"

class CTemplatePalette;
class CSymbolPalette;

class HTabCtrl : public QWidget {
public:
    explicit HTabCtrl(QWidget* parent = nullptr);

    bool Create(QWidget* parent, const QRect& rect, int32_t id);
    void AddTab(const QString& label, QWidget* page);
    void SetCurSel(int32_t index);
    int32_t GetCurSel() const { return current_; }
    int32_t GetTabCount() const { return static_cast<int32_t>(tabs_.size()); }
    QWidget* GetTabWindow(int32_t index) const;
    myrect GetPageRect() const { return page_; }
    myrect GetTabRect(int32_t index) const;
    myrect GetLabelRect(int32_t index) const;
    int32_t Id() const { return id_; }

    // Lays the tabs out.
    void LayoutTabs();
    // Lays the tabs out and enlarges the current one.
    void LayoutAndEnlargeCurrent();
    // How wide a label is and how high the font is; the window's font by default.
    using TextMeasure = std::function<TabLabelSize(const QString&)>;
    void SetTextMeasure(TextMeasure measure) { measure_ = std::move(measure); }

    static constexpr QRgb kSelectedText = 0x0000FF;
    static constexpr QRgb kNormalText = 0x323232;

protected:
    virtual void OnTabChanged(int32_t index);
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Tab {
        QString label;
        QWidget* page = nullptr;
        TabPlace place;
    };
    void DrawTab(QPainter& painter, const Tab& tab, bool current) const;

    std::vector<Tab> tabs_;
    int32_t current_ = 0;
    myrect page_;
    int32_t id_ = 0;
    TextMeasure measure_;
};

class CToolTab : public HTabCtrl {
public:
    explicit CToolTab(QWidget* parent = nullptr) : HTabCtrl(parent) {}
    int32_t ShownPage() const { return shown_; }

protected:
    void OnTabChanged(int32_t index) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int32_t shown_ = -1;
};

class CTabDialogBar : public COccupiedBar {
public:
    explicit CTabDialogBar(QWidget* parent = nullptr);
    ~CTabDialogBar() override;
    // The bar with its title and sizes, the tab strip (id 1004) and the two palettes on it.
    bool Create(QWidget* parent, const QString& title, QSize size);
    CToolTab* Tabs() const { return tabs_; }
    CTemplatePalette* Templates() const { return templates_; }
    CSymbolPalette* Symbols() const { return symbols_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    CTemplatePalette* templates_ = nullptr;
    CSymbolPalette* symbols_ = nullptr;
    CToolTab* tabs_ = nullptr;
};
