// The "Define Spacing" page of the style-definition sheet: a nested sheet of eighteen icon tabs. Seventeen
// sub-pages show the active equation's spacing values as a number and a unit each, with a preview of what the
// focused row measures; they check what is typed and convert the number when the unit changes, and never write
// the equation: the style-definition sheet reads their rows back. The eighteenth, the TeX spacing rule page,
// shows the class-gap matrix and writes the function spacings and the comma option into the equation at once.
#pragma once

#include <QComboBox>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "app/framework/property_sheet.h"
#include "platform/size_fields.h"
#include "ui/dialogs/spacing_rows.h"
#include "ui/frames/controls/custom_controls.h"
#include "ui/frames/controls/transparent_bitmap.h"

class QCheckBox;
class QFrame;
class QLabel;
class QToolButton;
class ceqn;

// The key colour of the spacing previews and of the tab strip.
inline constexpr CanvasColor kSpacingPictureKey = CanvasRgb(255, 0, 255);
// The tab strip picture: 18 icons of 30 x 30 side by side.
inline constexpr int32_t kSpacingTabStrip = 250;
inline constexpr int kPreviewFrameId = 2270;
inline constexpr int kPreviewWidth = 120;
inline constexpr int kPreviewHeight = 179;
// Number fields take no more characters than the sheet reads.
inline constexpr int kSpacingFieldLimit = 126;

// Fills a unit list with "%", "pt", "q", "mm", "inch", "pica" (position p is unit code p + 1); nothing for none.
void FillUnitCombo(QComboBox* list);

// Fills a list with the 29 spacing choices ("Space char of the font" ... "5 q"); position p stands for the space
// kind SpaceKindFromListIndex(p).
inline constexpr int kSpacingChoiceCount = 29;
void FillSpacingChoices(QComboBox* list);

// A spacing value as a row holds it: the spacing index, the unit code and the value.
struct SpacingRowValue {
    uint32_t index;
    uint32_t unit;
    float value;
};

// A drop-down list that shows a current entry too long for its closed field cut short with an ellipsis, the whole
// entry as its tooltip (the open list shows every entry whole).
class CElidingComboBox : public QComboBox {
public:
    explicit CElidingComboBox(QWidget* parent = nullptr);
    // The current entry as the closed field shows it.
    QString ShownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void UpdateTip();
};

// The number field of a spacing row: a number edit that tells its page when it loses the focus.
class CSpacingField : public CNumEdit {
public:
    using CNumEdit::CNumEdit;
    std::function<void()> onFocusOut;

protected:
    void focusOutEvent(QFocusEvent* event) override;
};

// One sub-page of spacing rows, driven by the row table.
class CSpacingSubPage : public PropertyPage, public DialogFields {
public:
    explicit CSpacingSubPage(SpacingPageKind kind);
    SpacingPageKind Kind() const { return kind_; }

    // Fills the rows from the active document (nothing without an active document and view).
    void OnInitDialog() override;
    bool Loaded() const { return loaded_; }

    // The preview shown now (1-based) and the picture id of preview k (0 outside the page's previews).
    int CurrentPreview() const { return preview_; }
    int32_t PreviewPicture(int k) const;
    // Where the preview's top-left corner goes.
    QPoint PreviewOrigin() const;

    // ---- Rows for the style-definition sheet ----
    // Every row of the page (index, unit = selection + 1, value of the field's number; lower bounds applied
    // first), and on the export page the Baseline Location (index 121, unit 0, value selection + 1).
    void ReadRows(std::vector<SpacingRowValue>& out);
    // Shows a value in the row of a spacing index (unit u selected, value text, u remembered); false when the
    // page has no such row. Index 121 selects the Baseline Location entry value - 1.
    bool WriteRow(uint32_t index, float value, uint32_t unit);
    // The unit a row's number is expressed in now; 0 for an index the page does not show.
    uint32_t RememberedUnit(uint32_t index) const;
    // False when a row holds a number below its lower bound: the row is raised to the bound (as leaving the
    // field does) and gets the focus, so that the sheet applies nothing until the user sees the number.
    bool FieldsValid();

    // DialogFields: a check's reset text for a field of this page.
    void SetFieldText(int32_t controlId, std::string_view text) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Row {
        const SpacingRow* spec = nullptr;
        CSpacingField* field = nullptr;
        QComboBox* units = nullptr;
        uint32_t remembered = 0;
    };
    void BuildControls();
    // Places the row columns after the widest row label and the preview right of the rows.
    void PlaceRowsAndPreview(const std::vector<QLabel*>& labels);
    void CheckRow(Row& row);
    void ApplyLowerBound(Row& row);
    void ChangeUnit(Row& row);
    void ShowPreview(int k);
    Row* FindRow(uint32_t index);

    SpacingPageKind kind_;
    int preview_ = 1;
    std::vector<CTransparentBitmap> previews_;
    std::vector<Row> rows_;
    QComboBox* baseline_ = nullptr;
    QCheckBox* script2Box_ = nullptr;
    QFrame* frame_ = nullptr;
    bool loaded_ = false;
    bool quiet_ = false;        // the page itself is setting controls: no unit conversion
    bool acceptReset_ = false;  // the width check's reset text passes without a new test
};

class CPageFence : public CSpacingSubPage {
public:
    CPageFence() : CSpacingSubPage(kSpacingFence) {}
};
class CPageFract : public CSpacingSubPage {
public:
    CPageFract() : CSpacingSubPage(kSpacingFract) {}
};
class CPageLimit : public CSpacingSubPage {
public:
    CPageLimit() : CSpacingSubPage(kSpacingLimit) {}
};
class CPageScript : public CSpacingSubPage {
public:
    CPageScript() : CSpacingSubPage(kSpacingScript) {}
};
class CPageScript2 : public CSpacingSubPage {
public:
    CPageScript2() : CSpacingSubPage(kSpacingScript2) {}
};
class CPageRoot : public CSpacingSubPage {
public:
    CPageRoot() : CSpacingSubPage(kSpacingRoot) {}
};
class CPageRoot2 : public CSpacingSubPage {
public:
    CPageRoot2() : CSpacingSubPage(kSpacingRoot2) {}
};
class CPageSum : public CSpacingSubPage {
public:
    CPageSum() : CSpacingSubPage(kSpacingSum) {}
};
class CPageMatrix : public CSpacingSubPage {
public:
    CPageMatrix() : CSpacingSubPage(kSpacingMatrix) {}
};
class CPageArrow : public CSpacingSubPage {
public:
    CPageArrow() : CSpacingSubPage(kSpacingArrow) {}
};
class CPageOver : public CSpacingSubPage {
public:
    CPageOver() : CSpacingSubPage(kSpacingOver) {}
};
class CPageBox : public CSpacingSubPage {
public:
    CPageBox() : CSpacingSubPage(kSpacingBox) {}
};
class CPageNot : public CSpacingSubPage {
public:
    CPageNot() : CSpacingSubPage(kSpacingNot) {}
};
class CPageAccent : public CSpacingSubPage {
public:
    CPageAccent() : CSpacingSubPage(kSpacingAccent) {}
};
class CPageText : public CSpacingSubPage {
public:
    CPageText() : CSpacingSubPage(kSpacingText) {}
};
class CPageEnlarging : public CSpacingSubPage {
public:
    CPageEnlarging() : CSpacingSubPage(kSpacingEnlarging) {}
};
class CPageBounding : public CSpacingSubPage {
public:
    CPageBounding() : CSpacingSubPage(kSpacingBounding) {}
};

// The TeX spacing rule page: the space between two spacing classes, and the function spacings and the comma
// option, which it writes into the active equation at once.
class CPageTeXRule : public PropertyPage {
public:
    static constexpr int kLeftList = 1032;
    static constexpr int kRightList = 1033;
    static constexpr int kBetweenList = 1034;
    static constexpr int kAroundFunctionList = 1035;
    static constexpr int kInsideFunctionList = 1036;
    static constexpr int kAlphaBox = 1370;
    static constexpr int kCommaBox = 1371;
    static constexpr int kScriptBox = 1372;
    static constexpr int32_t kFirstPreview = 1662;  // previews 1 to 11 are pictures 1662 to 1672
    static constexpr int32_t kFunctionPicture = 1568;

    CPageTeXRule();
    void OnInitDialog() override;
    // Shows the active equation's gap block again (after Factory Setting or Use Default changed it).
    void ShowGapBlock();
    int CurrentPreview() const { return preview_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void ShowClassPair();
    void StoreFunctionSpacing(int column, int position);
    void StoreCommaOption(bool on);

    int preview_ = 1;
    std::array<CTransparentBitmap, 11> previews_;
    QComboBox* lists_[5] = {};
    QCheckBox* boxes_[3] = {};
    QFrame* frame_ = nullptr;
    bool quiet_ = false;
};

// The equation the pages show: the active document's, when there is an active document and view.
ceqn* ActiveSpacingEquation();

// The icon tabs of the Spacing page in rows: tab i sits in row i / columns, column i % columns, each width x 34.
class CSpacingTabStrip : public QWidget {
public:
    explicit CSpacingTabStrip(QWidget* parent);
    void AddTab(const QIcon& icon, const QString& tip);
    // Places the tabs in `rows` rows of tabs `width` wide.
    void Arrange(int rows, int width);
    void SetCurrent(int index);
    int Count() const { return static_cast<int>(tabs_.size()); }
    QToolButton* Tab(int index) const;
    std::function<void(int)> onSelected;

private:
    std::vector<QToolButton*> tabs_;
};

class CDefineSpacingPage : public PropertyPage {
public:
    static constexpr int kWidth = 233;
    static constexpr int kHeight = 168;

    CDefineSpacingPage();
    void OnInitDialog() override;

    PropertySheet* NestedSheet() const { return nested_; }
    CSpacingSubPage* SubPage(SpacingPageKind kind) const;
    CPageTeXRule* TeXRulePage() const { return texRule_; }
    SpacingTabLayout TabLayout() const { return tabLayout_; }
    CSpacingTabStrip* TabStrip() const { return strip_; }

    // The size at which every sub-page shows whole below the strip of tabs (after OnInitDialog).
    QSize WholeSize() const;

    // Every row of every built sub-page, for the style-definition sheet.
    std::vector<SpacingRowValue> ReadRows() const;
    // Shows a value in the row of a spacing index on whichever built sub-page has it; false when none has.
    bool WriteRow(uint32_t index, float value, uint32_t unit);
    // Every built sub-page's rows are usable (CSpacingSubPage::FieldsValid); the first one that is not keeps
    // its message.
    bool FieldsValid() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void ArrangeTabs(int width);
    // Grows the window holding the page by what the page lacks of its whole size, and keeps it at least that large.
    void GrowWindowToWholeSize();

    PropertySheet* nested_;
    CSpacingTabStrip* strip_ = nullptr;
    std::array<CSpacingSubPage*, kSpacingTeXRule> pages_{};
    CPageTeXRule* texRule_ = nullptr;
    SpacingTabLayout tabLayout_{1, 0};
};
