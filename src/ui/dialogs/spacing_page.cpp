/*
 * Builds the spacing settings of an equation as one page that hosts a nested sheet: a series of
 * table-driven sub-pages plus a page for the TeX spacing rule. Each sub-page creates its rows from
 * the shared field tables, loads them from the active equation, and then checks or converts a
 * number as its text or unit changes. Edited rows stay in the controls until ReadRows collects
 * them as index, unit and value, whereas the TeX rule page writes its function spacings and comma
 * option straight into the equation. Sub-pages must be created and loaded before they take part in
 * reading or writing, and quiet_ keeps programmatic filling from being taken for user input. The
 * host page also replaces the sheet's tab bar with a multi-row icon strip and grows the window
 * until the largest sub-page fits.
 */
#include "ui/dialogs/spacing_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QLabel>
#include <QTimer>
#include <QPainter>
#include <QResizeEvent>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QAbstractItemView>
#include <QLayout>

#include <algorithm>
#include <span>
#include <string>

#include "app/app_modes.h"
#include "app/framework/dialog_items.h"
#include "app/framework/resources.h"
#include "app/quintalex_doc.h"
#include "editing/ceqn_editor.h"
#include "model/ceqn.h"
#include "model/ceqn_table.h"
#include "platform/messages.h"
#include "platform/text_routines.h"
#include "ui/dialogs/spacing_pictures.h"

namespace {

// The least size of a sub-page in dialog units; BuildControls and PlaceRowsAndPreview raise the
// minimum when the texts need more room.
constexpr int kPageWidthUnits = 250;
constexpr int kPageHeightUnits = 192;
// The left edge of the previews.
constexpr int kPreviewLeftUnits = 165;
// The order carries meaning: a unit code is the list position plus one, so "%" is unit 1, "mm" is
// unit 4 and "pica" is unit 6. Loading, checking, converting and reading all rely on this offset.
constexpr const char* kUnitNames[] = {"%", "pt", "q", "mm", "inch", "pica"};
// The message of the width check (the percent range's text).
constexpr uint32_t kWidthMessageKind = 0;
// The limit itself still passes: CheckRow rejects a width above it or below zero.
constexpr float kWidthLimitPoints = 2835.0f;

// At most the first n characters of a field, as the program's bytes.

// Where the rows, notes and headings of a page stand (dialog units of the page font).
struct PageText {
    SpacingPageKind page;
    int x;
    int y;
    int cx;
    // A height above 10 units also marks the text as word-wrapped. For such a note this is the
    // least height, as BuildControls raises it to what the wrapped lines need.
    int cy;
    const char* text;
};
constexpr PageText kNotes[] = {
    {kSpacingScript, 7, 125, 155, 27,
     "These fields are for super/subscripts that come left or right to a 'character'."},
    {kSpacingScript2, 7, 147, 155, 27,
     "These fields are for super/subscripts that come after a template, like fence, fraction, ..."},
    {kSpacingSum, 7, 121, 155, 18, "(0: auto calculation, small value: stay outside)"},
    {kSpacingAccent, 7, 94, 155, 10, "Template Accents"},
    {kSpacingText, 7, 121, 155, 27,
     "If 'Min. Line gap' or 'Min. Sub line gap' is 0, it allows overlapping between two lines."},
    {kSpacingEnlarging, 7, 15, 155, 26,
     "When a proper sized symbol is not available, stretch it instead of switching to overlapped stitches until "
     "it is longer than:"},
    {kSpacingEnlarging, 7, 84, 155, 18, "(Set 0 to let Quintalex decide automatically for the best result)"},
    {kSpacingBounding, 7, 150, 155, 27, "(0%: No Overprint command, 1~limit: OFF, limit~: Overprint ON)"},
};

// The top of the row at a position of a page's field order.
int RowTop(SpacingPageKind page, int position) {
    // Rows are 13 units apart, so position 3 on an ordinary page stands at 15 + 39 = 54. The
    // Enlarging page starts at 41 because its first note fills the space from 15 to 41.
    int y = (page == kSpacingEnlarging ? 41 : 15) + 13 * position;
    if (page == kSpacingAccent && position >= 6) {
        // Position 6 lands at 15 + 78 + 12 = 105, just under the heading that spans 94 to 104.
        y += 12;  // below the "Template Accents" heading
    }
    if (page == kSpacingBounding && position >= 6) {
        // Position 6 lands at 15 + 78 + 8 = 101; row 5 ends at 80 + 13 = 93 and the separator is
        // drawn at 96, between the two.
        y += 8;  // the EPS group below its separator
    }
    return y;
}

// The width a list needs to show each of its entries whole in its closed field (its frame and arrow included).
int ListWidthForEntries(const QComboBox& list) {
    // The option takes the list's present rectangle, so the list needs its geometry and its
    // entries before it is measured.
    QStyleOptionComboBox option;
    option.initFrom(&list);
    const QRect field = list.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &list);
    int widest = 0;
    for (int i = 0; i < list.count(); ++i) {
        widest = std::max(widest, list.fontMetrics().horizontalAdvance(list.itemText(i)));
    }
    // Width without the text area, plus the widest entry: a list 50 pixels wide with a 30-pixel
    // field and a 38-pixel entry needs 20 + 38 = 58. An empty list yields the frame and arrow
    // alone.
    return list.width() - field.width() + widest;
}

// The entries put in here let BuildControls measure the list; it clears them afterwards, and
// OnInitDialog fills the list again when there is an equation to load.
QComboBox* NewUnitList(QWidget* parent, bool percentOnly) {
    auto* list = new QComboBox(parent);
    if (percentOnly) {
        list->addItem(QStringLiteral("%"));
    } else {
        FillUnitCombo(list);
    }
    // The popup gets its own minimum width, since the closed list can be narrower than is
    // comfortable to pick from.
    list->view()->setMinimumWidth(60);
    return list;
}

// Draws preview k (1-based) of a page with its top-left corner at the origin, the key colour transparent; nothing
// for a number outside the previews or a picture nobody draws. A preview's picture is drawn the first time it
// shows.
void DrawPreview(QWidget& page, std::span<CTransparentBitmap> previews, int k, int32_t picture, QPoint origin) {
    if (k < 1 || k > static_cast<int>(previews.size())) {
        return;
    }
    CTransparentBitmap& preview = previews[static_cast<size_t>(k - 1)];
    // The picture number matters for the first load alone. Once slot k holds a bitmap, a different
    // number passed for the same k changes nothing.
    if (preview.IsNull() && !preview.LoadBitmap(picture)) {
        return;
    }
    QPainter painter(&page);
    preview.DrawTransparent(painter, 0, 0, kPreviewWidth, kPreviewHeight, origin.x(), origin.y(), kSpacingPictureKey);
}

// The font and size of every sub-page.
void SetUpSubPage(PropertyPage& page) {
    // The font goes first, because the dialog units converted on the next line are those of the
    // page's font.
    page.setFont(UiFont(kDialogFace, false, kDialogFontPixels));
    page.setMinimumSize(page.MapDialogRect(QRect(0, 0, kPageWidthUnits, kPageHeightUnits)).size());
}

}  // namespace

// Appends without clearing, so a list that already has entries must be cleared first or it would
// hold the units twice and break the position-to-unit rule.
void FillUnitCombo(QComboBox* list) {
    if (list == nullptr) {
        return;
    }
    for (const char* name : kUnitNames) {
        list->addItem(LatinText(name));
    }
}

// Needs both an active document and an active view; otherwise the result is null and callers leave
// their controls empty or skip the write. The pages look the equation up at each use instead of
// keeping the pointer, so they follow the active document.
ceqn* ActiveSpacingEquation() {
    CQuintalexDoc* doc = GetActiveQuintalexDoc();
    if (doc == nullptr || GetActiveQuintalexView() == nullptr) {
        return nullptr;
    }
    return doc->Engine();
}

CElidingComboBox::CElidingComboBox(QWidget* parent) : QComboBox(parent) {
    // The shown text depends on the entry and on the width, so the tip is refreshed here and in
    // resizeEvent.
    connect(this, &QComboBox::currentIndexChanged, this, [this] { UpdateTip(); });
}

// Measures with the style's own edit field, the same text that paintEvent draws, so the comparison
// in UpdateTip agrees with what the user sees.
QString CElidingComboBox::ShownText() const {
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    return fontMetrics().elidedText(option.currentText, Qt::ElideRight, field.width());
}

void CElidingComboBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The frame and arrow are drawn first with the unchanged option; the text is then replaced by
    // its cut version for the label alone, so currentText() keeps the whole entry.
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    option.currentText = ShownText();
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

void CElidingComboBox::resizeEvent(QResizeEvent* event) {
    QComboBox::resizeEvent(event);
    UpdateTip();
}

// A tip appears just when the entry is cut short; the empty string removes a tip left by an
// earlier, longer entry.
void CElidingComboBox::UpdateTip() { setToolTip(ShownText() != currentText() ? currentText() : QString()); }

void CSpacingField::focusOutEvent(QFocusEvent* event) {
    // The base class finishes its own handling first, so the callback sees the field as it stands
    // after that and may replace its text.
    CNumEdit::focusOutEvent(event);
    if (onFocusOut) {
        onFocusOut();
    }
}

// ---- Spacing sub-page ----

CSpacingSubPage::CSpacingSubPage(SpacingPageKind kind)
    : PropertyPage(LatinText(GetSpacingPageText(kind).heading)), kind_(kind) {
    // Registration comes before any preview is loaded; the slots sized below stay empty until
    // DrawPreview first needs them.
    RegisterSpacingPictures();
    SetUpSubPage(*this);
    previews_.resize(static_cast<size_t>(GetSpacingPageText(kind).previewCount));
}

// Maps a 1-based preview number to a picture, or 0 when there is none. On the Bounding page six
// consecutive numbers belong to the baseline choices: kBaselineFirstPreview + 2 gives
// kBaselinePreviews[2]. Other numbers are matched against the row number in the table.
int32_t CSpacingSubPage::PreviewPicture(int k) const {
    if (k < 1 || k > GetSpacingPageText(kind_).previewCount) {
        return 0;
    }
    if (kind_ == kSpacingBounding && k >= kBaselineFirstPreview && k < kBaselineFirstPreview + 6) {
        return kBaselinePreviews[k - kBaselineFirstPreview];
    }
    for (const SpacingRow& row : SpacingRows()) {
        if (row.page == kind_ && row.row == k) {
            return row.preview;
        }
    }
    return 0;
}

// Runs in a fixed order: rows first, then PlaceRowsAndPreview, which gives the preview frame its
// geometry, then the check box and notes that are placed around it, and last the signal
// connections. Connecting at the end keeps the temporary entries used for measuring from reaching
// the handlers.
void CSpacingSubPage::BuildControls() {
    auto* heading = new QLabel(LatinText(GetSpacingPageText(kind_).heading), this);
    heading->setGeometry(MapDialogRect(QRect(7, 3, 155, 10)));
    frame_ = new QFrame(this);
    SetDlgItemId(frame_, kPreviewFrameId);
    // The frame just marks where the preview goes; paintEvent draws the picture on the page
    // itself, so a visible frame would cover it.
    frame_->hide();

    const std::span<const int16_t> order = SpacingFieldOrder(kind_);
    std::vector<QLabel*> rowLabels;
    // Controls are created in field order, which Qt also takes as the default tab order.
    for (int position = 0; position < static_cast<int>(order.size()); ++position) {
        const int y = RowTop(kind_, position);
        if (order[static_cast<size_t>(position)] == kBaselineListId && kind_ == kSpacingBounding) {
            auto* label = new QLabel(QStringLiteral("Baseline Location"), this);
            label->setGeometry(MapDialogRect(QRect(7, y + 2, 60, 8)));
            baseline_ = new CElidingComboBox(this);
            SetDlgItemId(baseline_, kBaselineListId);
            baseline_->setGeometry(MapDialogRect(QRect(70, y, 80, 13)));
            // These entries are here for measuring and are cleared again below.
            for (const char* choice : kBaselineChoices) {
                baseline_->addItem(LatinText(choice));
            }
            // Wide enough for its longest choice, up to the previews: it starts earlier when it needs to, never
            // over its label's text. A choice that still does not fit shows cut short with an ellipsis.
            const QRect place = baseline_->geometry();
            const int limit = MapDialogPoint(QPoint(kPreviewLeftUnits - 4, 0)).x();
            const int needed = ListWidthForEntries(*baseline_);
            // QRect::right() is left + width - 1, hence the + 1: a list at 140 that is 160 wide
            // has right() 299 and ends at 300.
            if (place.left() + needed > place.right() + 1) {
                const int labelEnd = label->x() + label->fontMetrics().horizontalAdvance(label->text()) +
                                     MapDialogPoint(QPoint(3, 0)).x();
                // Moves the list left just as far as needed, but not over the label. With the
                // label ending at 100, the list at 140 and the limit at 322, a need of 200 gives
                // left 122 at full width; a need of 250 would give 72, so left becomes 100 and the
                // width is held to 222.
                const int left = std::max(labelEnd, std::min(place.left(), limit - needed));
                baseline_->setGeometry(left, place.top(), std::min(needed, limit - left), place.height());
                // The label gives up the space the list has taken, so the two do not overlap.
                label->resize(std::min(label->width(), left - label->x()), label->height());
            }
            baseline_->clear();  // filled when the page loads from a document
            baseline_->view()->setMinimumWidth(170);
            // The filter reports focus, which switches the preview; the same holds for the row
            // controls below.
            baseline_->installEventFilter(this);
            continue;
        }
        const SpacingRow* spec = nullptr;
        for (const SpacingRow& row : SpacingRows()) {
            if (row.page == kind_ && row.field == order[static_cast<size_t>(position)]) {
                spec = &row;
            }
        }
        // A field ID without a table row on this page gets no controls, but its position still
        // takes up a row's height.
        if (spec == nullptr) {
            continue;
        }
        Row row;
        row.spec = spec;
        auto* label = new QLabel(LatinText(ceqn_table::GetSpacingLabel(spec->index)), this);
        // The label spans 7 to 99, one unit short of the field at 100. PlaceRowsAndPreview widens
        // this column when a text needs more.
        label->setGeometry(MapDialogRect(QRect(7, y + 2, 92, 8)));
        // A label too long for its place keeps a gap before the field when the page is fitted to its texts.
        label->setContentsMargins(0, 0, MapDialogPoint(QPoint(3, 0)).x(), 0);
        // The page is the Qt parent and owns the controls; Row holds plain pointers to them.
        row.field = new CSpacingField(this);
        SetDlgItemId(row.field, spec->field);
        row.field->setMaxLength(kSpacingFieldLimit);
        row.field->setGeometry(MapDialogRect(QRect(100, y, 25, 13)));
        row.field->installEventFilter(this);
        row.units = NewUnitList(this, spec->percentOnly);
        SetDlgItemId(row.units, spec->list);
        row.units->setGeometry(MapDialogRect(QRect(125, y, 25, 13)));
        // Each unit shows whole ("mm", "inch").
        row.units->resize(std::max(ListWidthForEntries(*row.units), row.units->width()), row.units->height());
        row.units->clear();  // filled when the page loads from a document
        row.units->installEventFilter(this);
        // rows_ and rowLabels grow together, since PlaceRowsAndPreview pairs them by index.
        rows_.push_back(row);
        rowLabels.push_back(label);
    }
    // From here on frame_ has its final place, which the check box below is measured against.
    PlaceRowsAndPreview(rowLabels);
    if (kind_ == kSpacingBounding) {
        auto* line = new QFrame(this);
        line->setFrameShape(QFrame::HLine);
        line->setGeometry(MapDialogRect(QRect(7, RowTop(kind_, 6) - 5, 155, 2)));
    }
    if (kind_ == kSpacingScript2) {
        script2Box_ = new QCheckBox(QStringLiteral("Apply Char's 'Sub/Superscript Bfr gaps' for Under/Over Bars"), this);
        SetDlgItemId(script2Box_, 1370);
        script2Box_->setGeometry(MapDialogRect(QRect(7, RowTop(kind_, 8) + 2, 155, 12)));
        // Its text whole: beside the preview when there is room, else below it.
        const QRect preview = frame_->geometry();
        // The horizontal gap kept between the box and the preview.
        const int gap = MapDialogPoint(QPoint(4, 4)).x();
        QRect box = script2Box_->geometry();
        box.setWidth(std::max(box.width(), script2Box_->sizeHint().width()));
        // The box moves when it would both reach the preview sideways and start above the
        // preview's lower edge. A box that is short enough or already lower stays where it is.
        if (box.right() + gap > preview.left() && box.top() <= preview.bottom()) {
            box.moveTop(preview.bottom() + 1 + MapDialogPoint(QPoint(0, 2)).y());
        }
        script2Box_->setGeometry(box);
    }
    // The notes come after the rows and the check box, because a wrapped note looks at the
    // controls already placed and moves below those it would cover.
    for (const PageText& note : kNotes) {
        if (note.page == kind_) {
            auto* label = new QLabel(LatinText(note.text), this);
            label->setWordWrap(note.cy > 10);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            QRect place = MapDialogRect(QRect(note.x, note.y, note.cx, note.cy));
            if (label->wordWrap()) {
                // As high as its lines at its width, and below any control that stands in its way (the check
                // box that went below the preview).
                place.setHeight(std::max(place.height(), label->heightForWidth(place.width())));
                const int gap = MapDialogPoint(QPoint(0, 2)).y();
                for (const QWidget* other : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                    // Labels are left out because headings and notes may lie close together, and
                    // frame_ because it is a hidden placeholder.
                    if (other != label && other != frame_ && qobject_cast<const QLabel*>(other) == nullptr &&
                        other->geometry().intersects(place)) {
                        place.moveTop(other->geometry().bottom() + 1 + gap);
                    }
                }
            }
            label->setGeometry(place);
        }
    }
    // The page is high enough for everything on it: no note loses its last line at the page's edge.
    int bottom = 0;
    for (const QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // frame_ is hidden, yet its area is painted, so it counts towards the height like a shown
        // control.
        if (!child->isHidden() || child == frame_) {
            bottom = std::max(bottom, child->geometry().bottom() + 1);
        }
    }
    setMinimumHeight(std::max(minimumHeight(), bottom + MapDialogPoint(QPoint(0, 4)).y()));

    // Each row checks its number on every change and converts it when its unit changes.
    for (Row& row : rows_) {
        // The lambdas keep pointers into rows_, so no row may be added or removed after this loop:
        // a reallocation would leave them dangling.
        Row* r = &row;
        connect(row.field, &QLineEdit::textChanged, this, [this, r] { CheckRow(*r); });
        row.field->onFocusOut = [this, r] { ApplyLowerBound(*r); };
        connect(row.units, &QComboBox::currentIndexChanged, this, [this, r] {
            // Under quiet_ the text already belongs to the new unit; converting it here would
            // change a value that was just loaded or written.
            if (!quiet_) {
                ChangeUnit(*r);
            }
        });
    }
    if (baseline_ != nullptr) {
        connect(baseline_, &QComboBox::currentIndexChanged, this, [this](int selection) {
            // Clearing the list reports -1, which leaves the current preview alone.
            if (selection >= 0) {
                ShowPreview(selection + kBaselineFirstPreview);
            }
        });
    }
}

void CSpacingSubPage::PlaceRowsAndPreview(const std::vector<QLabel*>& labels) {
    // The labels' column is as wide as its longest text, so that every label shows whole on its line; the fields
    // and unit lists follow it.
    int shift = 0;
    // The largest shortfall is applied to the whole column. With two labels 150 pixels wide that
    // need 140 and 171, the shift is 21 and both rows move by it, so the fields stay aligned.
    // Starting from 0 means the column is not narrowed.
    for (QLabel* label : labels) {
        const QMargins margins = label->contentsMargins();
        const int need = std::max(label->fontMetrics().horizontalAdvance(label->text()) + margins.left() +
                                      margins.right(),
                                  label->sizeHint().width());
        shift = std::max(shift, need - label->width());
    }
    int rowsRight = 0;
    for (size_t i = 0; i < rows_.size(); ++i) {
        // labels[i] must belong to rows_[i]; BuildControls pushes both in the same step.
        labels[i]->resize(labels[i]->width() + shift, labels[i]->height());
        rows_[i].field->move(rows_[i].field->pos() + QPoint(shift, 0));
        rows_[i].units->move(rows_[i].units->pos() + QPoint(shift, 0));
        rowsRight = std::max(rowsRight, rows_[i].units->geometry().right() + 1);
    }
    // The baseline list is not part of rows_, but it too can push the preview to the right.
    if (baseline_ != nullptr) {
        rowsRight = std::max(rowsRight, baseline_->geometry().right() + 1);
    }
    // The preview stands at its place or, when the rows reach further, right of them; the page is wide enough for
    // it, so that the sheet shows the whole picture.
    const QPoint place = MapDialogPoint(QPoint(kPreviewLeftUnits, 15));
    const int left = std::max(place.x(), rowsRight + MapDialogPoint(QPoint(4, 0)).x());
    frame_->setGeometry(left, place.y(), kPreviewWidth, kPreviewHeight);
    const int width = frame_->geometry().right() + 1 + MapDialogPoint(QPoint(5, 0)).x();
    // The least width covers the right edge of the preview plus a margin;
    // CDefineSpacingPage::WholeSize later reads it to size the window.
    setMinimumWidth(std::max(minimumWidth(), width));
}

void CSpacingSubPage::OnInitDialog() {
    // Space for the largest possible number of rows is taken up front, so the Row addresses stay
    // put while rows are added.
    rows_.reserve(SpacingFieldOrder(kind_).size());
    BuildControls();
    ceqn* equation = ActiveSpacingEquation();
    if (equation == nullptr) {
        return;  // no document: every control stays empty
    }
    // From here the lower bound applies and the page takes part in reading and writing. Without an
    // equation the flag stays false, so empty fields are not corrected or read as values.
    loaded_ = true;
    // Adding the first entry to an empty list selects it and emits a change, which must not start
    // a unit conversion.
    quiet_ = true;
    for (Row& row : rows_) {
        if (row.spec->percentOnly) {
            row.units->addItem(QStringLiteral("%"));
        } else {
            FillUnitCombo(row.units);
        }
    }
    for (Row& row : rows_) {
        // Works on a copy, so converting to percent for display leaves the equation's own value as
        // it is.
        const cunit stored = *equation->GetSpacing(row.spec->index);
        std::string text = FormatValueText(stored.value);
        if (row.spec->percentOnly) {
            // A percent row always shows and stores percent: another stored unit shows as the same length in
            // percent of the full size.
            if (stored.unit != cunit::kPercent) {
                ConvertSizeString(text, kSpacingFieldLimit + 1, stored.unit, cunit::kPercent);
            }
            row.units->setCurrentIndex(0);
            row.remembered = cunit::kPercent;
        } else {
            // Units 1 to 6 become positions 0 to 5, so 4 selects "mm". Any other code leaves the
            // list without a selection, while remembered keeps the stored code.
            row.units->setCurrentIndex(stored.unit >= 1 && stored.unit <= 6 ? static_cast<int>(stored.unit) - 1 : -1);
            row.remembered = stored.unit;
        }
        // The unit must be selected before the text is set, because the check triggered by the
        // text reads the selection.
        row.field->setText(LatinText(text));  // the loaded text passes the row's check
    }
    if (baseline_ != nullptr) {
        // Filling the list selects its first entry: the page still opens on its first preview.
        const QSignalBlocker blocker(baseline_);
        for (const char* choice : kBaselineChoices) {
            baseline_->addItem(LatinText(choice));
        }
        const float stored = equation->GetSpacing(kBaselineIndex)->value;
        // The stored float is a 1-based choice: 3.0 selects entry 2, and anything outside 1 to 6
        // selects nothing.
        const int entry = stored >= 1.0f && stored <= 6.0f ? static_cast<int>(stored) - 1 : -1;
        baseline_->setCurrentIndex(entry);
    }
    if (script2Box_ != nullptr) {
        script2Box_->setChecked(false);
        script2Box_->setEnabled(false);  // nothing reads it
    }
    quiet_ = false;
}

// Sets the text through the normal signal path, so a row's check runs as if it had been typed. An
// ID without a line edit on this page is ignored.
void CSpacingSubPage::SetFieldText(int32_t controlId, std::string_view text) {
    if (auto* field = GetDlgItem<QLineEdit>(this, controlId)) {
        field->setText(LatinText(std::string(text)));
    }
}

// Runs on each text change, including changes it makes itself, so a correction must either satisfy
// its own test or be shielded from the nested call. The kClamp branch relies on the first, kWidth
// on acceptReset_.
void CSpacingSubPage::CheckRow(Row& row) {
    switch (row.spec->check) {
        case SpacingCheck::kNone:
            return;
        case SpacingCheck::kRange: {
            const int selection = row.units->currentIndex();
            if (selection < 0) {
                return;
            }
            const float value = ParseSizeString(FieldLatinBytes(row.field, 9));
            // The list position doubles as the kind of number to check, so the allowed range
            // follows the selected unit.
            ValidateDialogNumber(*this, static_cast<uint32_t>(selection), value, row.spec->field);
            return;
        }
        case SpacingCheck::kClamp: {
            // Only the upper bound holds while typing: every prefix of an allowed number lies below it. The lower
            // bound is applied when the field is left and when the sheet reads the row.
            const float value = ParseSizeString(FieldLatinBytes(row.field, kSpacingFieldLimit));
            // Setting the upper bound calls this method again; the text then equals the bound, is
            // no longer above it, and the recursion ends.
            if (value > row.spec->high) {
                row.field->setText(QString::number(row.spec->high));
            }
            return;
        }
        case SpacingCheck::kWidth: {
            // Set while the reset below is under way, so the nested check returns at once and the
            // message appears once.
            if (acceptReset_) {
                return;
            }
            const int selection = row.units->currentIndex();
            const float value = ParseSizeString(FieldLatinBytes(row.field, kSpacingFieldLimit));
            if (value == 0.0f || selection < 0) {
                return;
            }
            // The list position plus one is the unit code, and comparing in points lets one limit
            // serve all the units.
            const float points = cunit(static_cast<uint32_t>(selection) + 1, value).ToPoints(12.0f);
            if (points < 0.0f || points > kWidthLimitPoints) {
                acceptReset_ = true;
                row.field->setText(QStringLiteral("100"));
                acceptReset_ = false;
                // Shown last, when the field and the flag are settled, because a message can let
                // other events run.
                Messages().Show(GetDialogNumberRange(kWidthMessageKind)->message);
            }
            return;
        }
    }
}

// Replaces a value below the row's lower bound by that bound. It waits until the field is left or
// read: with a bound of 50, the 5 typed on the way to 55 must survive. A page that has not loaded
// keeps its empty fields.
void CSpacingSubPage::ApplyLowerBound(Row& row) {
    if (row.spec->check != SpacingCheck::kClamp || !loaded_) {
        return;
    }
    const float value = ParseSizeString(FieldLatinBytes(row.field, kSpacingFieldLimit));
    if (value < row.spec->low) {
        row.field->setText(QString::number(row.spec->low));
    }
}

// Rewrites the number so that it keeps its length in the new unit. The list already shows the new
// unit, so remembered is the one place that still knows the old one; it has to be updated after
// the conversion, and WriteRow and OnInitDialog must keep it in step.
void CSpacingSubPage::ChangeUnit(Row& row) {
    const int selection = row.units->currentIndex();
    if (selection < 0) {
        return;
    }
    const auto unit = static_cast<uint32_t>(selection) + 1;
    const uint32_t target = row.spec->percentOnly ? cunit::kPercent : unit;
    std::string text = FieldLatinBytes(row.field, 9);
    ConvertSizeString(text, 10, row.remembered, target);
    row.field->setText(LatinText(text));  // runs the row's check with the new unit
    row.remembered = target;
}

// Any number is accepted here; one without a preview leaves the area blank, since DrawPreview
// ignores it.
void CSpacingSubPage::ShowPreview(int k) {
    preview_ = k;
    update();
}

// Shows the preview of the row whose number field or unit list gains focus. The event is passed on
// to the base class, so the control still receives its focus normally.
bool CSpacingSubPage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        if (watched == baseline_) {
            if (baseline_->currentIndex() >= 0) {
                ShowPreview(baseline_->currentIndex() + kBaselineFirstPreview);
            }
        } else {
            for (const Row& row : rows_) {
                if (watched == row.field || watched == row.units) {
                    ShowPreview(row.spec->row);
                }
            }
        }
    }
    return PropertyPage::eventFilter(watched, event);
}

QPoint CSpacingSubPage::PreviewOrigin() const {
    // The fallback covers a call made before BuildControls has created the frame.
    return frame_ != nullptr ? frame_->geometry().topLeft() : MapDialogPoint(QPoint(165, 15));
}

void CSpacingSubPage::paintEvent(QPaintEvent* event) {
    PropertyPage::paintEvent(event);
    DrawPreview(*this, previews_, preview_, PreviewPicture(preview_), PreviewOrigin());
}

// The pointer refers into rows_ and holds as long as no row is added; null means the index belongs
// to another page.
CSpacingSubPage::Row* CSpacingSubPage::FindRow(uint32_t index) {
    for (Row& row : rows_) {
        if (row.spec->index == index) {
            return &row;
        }
    }
    return nullptr;
}

uint32_t CSpacingSubPage::RememberedUnit(uint32_t index) const {
    for (const Row& row : rows_) {
        if (row.spec->index == index) {
            return row.remembered;
        }
    }
    // No row on this page has the index; 0 is not one of the listed unit codes, which start at 1.
    return 0;
}

// Checks the lower bounds and stops at the first field that breaks one. That field is corrected,
// brought into view and focused, yet the result is false, so the user sees the new number first;
// the next call finds it valid. Other kinds of check do not count here, and a page that never
// loaded is valid.
bool CSpacingSubPage::FieldsValid() {
    if (!loaded_) {
        return true;
    }
    for (Row& row : rows_) {
        if (row.spec->check != SpacingCheck::kClamp) {
            continue;
        }
        if (ParseSizeString(FieldLatinBytes(row.field, kSpacingFieldLimit)) < row.spec->low) {
            ApplyLowerBound(row);
            if (Sheet() != nullptr) {
                // The page is made active before the field takes focus, so the focus does not go
                // to a control on a hidden page.
                Sheet()->SetActivePage(Sheet()->Tabs()->indexOf(this));
            }
            row.field->setFocus();
            return false;
        }
    }
    return true;
}

// Appends to out without clearing it, so one vector can gather several pages. Lower bounds are
// applied first, as a field may still hold an unfinished number when it is read.
void CSpacingSubPage::ReadRows(std::vector<SpacingRowValue>& out) {
    for (Row& row : rows_) {
        ApplyLowerBound(row);
        const int selection = row.units->currentIndex();
        const float value = ParseSizeString(FieldLatinBytes(row.field, kSpacingFieldLimit));
        // The unit is the list position plus one: "mm" at position 3 gives 4, and a list without a
        // selection gives 0.
        out.push_back({row.spec->index, static_cast<uint32_t>(selection + 1), value});
    }
    if (baseline_ != nullptr) {
        // The choice travels as the value, 1 for the first entry and 0 for none; its unit slot is
        // 0, as it is not a length.
        out.push_back({kBaselineIndex, 0, static_cast<float>(baseline_->currentIndex() + 1)});
    }
}

// Puts a value into the controls, not into the equation. False means that the index is not on this
// page, which lets CDefineSpacingPage::WriteRow try the next one.
bool CSpacingSubPage::WriteRow(uint32_t index, float value, uint32_t unit) {
    if (index == kBaselineIndex && baseline_ != nullptr) {
        baseline_->setCurrentIndex(value >= 1.0f && value <= 6.0f ? static_cast<int>(value) - 1 : -1);
        return true;
    }
    Row* row = FindRow(index);
    if (row == nullptr) {
        return false;
    }
    std::string text = FormatValueText(value);
    // A percent row has a single list entry, so a value in another unit is converted before it is
    // shown.
    if (row->spec->percentOnly && unit != cunit::kPercent) {
        ConvertSizeString(text, kSpacingFieldLimit + 1, unit, cunit::kPercent);
    }
    // Keeps ChangeUnit from converting the field's old text. The new text is set afterwards, so
    // its check sees the new unit.
    quiet_ = true;
    row->units->setCurrentIndex(row->spec->percentOnly ? 0 : static_cast<int>(unit) - 1);
    quiet_ = false;
    row->remembered = row->spec->percentOnly ? cunit::kPercent : unit;
    row->field->setText(LatinText(text));
    return true;
}

// ---- TeX spacing rule page ----

namespace {
// The position in this table is what SpaceKindFromListIndex and SpaceKindToListIndex translate, so
// a reordered entry would show and store a different spacing.
constexpr const char* kSpacingChoices[kSpacingChoiceCount] = {
    "Space char of the font", "1/16 Em Space", "1/8 Em Space",  "1/6 Em Space",   "1/4 Em Space", "1/3 Em Space",
    "1/2 Em Space",           "Full Em Space", "'n' space",     "1/2 'n' space",  "1/16 Full Size",
    "1/8 Full Size",          "1/6 Full Size", "1/4 Full Size", "1/3 Full Size",  "1/2 Full Size", "Full Size",
    "0 pt",                   "0.5 pt",        "1 pt",          "2 pt",           "3 pt",         "4 pt",
    "0.5 q",                  "1 q",           "2 q",           "3 q",            "4 q",          "5 q"};
}  // namespace

void FillSpacingChoices(QComboBox* list) {
    if (list == nullptr) {
        return;
    }
    for (const char* choice : kSpacingChoices) {
        list->addItem(LatinText(choice));
    }
}

namespace {

// The position of a class is its row or column in the equation's gaps table, as ShowClassPair uses
// the selections directly as indices.
constexpr const char* kSpacingClasses[] = {"Ordinary character", "Large operator", "Single operator",
                                           "Binary operator",    "Relation",       "Opening",
                                           "Closing",            "Punctuation",    "Inner Template"};
// A row of gaps beyond the nine classes: column 0 holds the space around a function, column 1 the
// space inside it, and column 10 the word with the comma bit.
constexpr int kFunctionRow = 11;
constexpr uint32_t kCommaBit = 0x4;

// The lower 16 bits of an entry name the space; the upper bits are ignored, so 0x00030005 is
// looked up as 5.
int ListPositionOf(int32_t entry) { return static_cast<int>(SpaceKindToListIndex(static_cast<uint32_t>(entry) & 0xFFFF)); }

}  // namespace

CPageTeXRule::CPageTeXRule() : PropertyPage(LatinText(GetSpacingPageText(kSpacingTeXRule).heading)) {
    RegisterSpacingPictures();
    SetUpSubPage(*this);
}

// Creates the controls, connects them, and then lets ShowGapBlock fill them. As the handlers are
// live by then, the filling depends on quiet_ to stay without effect.
void CPageTeXRule::OnInitDialog() {
    auto label = [this](const char* text, int x, int y, int cx) {
        auto* item = new QLabel(LatinText(text), this);
        item->setGeometry(MapDialogRect(QRect(x, y, cx, 8)));
    };
    label(GetSpacingPageText(kSpacingTeXRule).heading, 7, 3, 155);
    label("Define spacing (TeX rule) between parts:", 7, 15, 155);
    const struct {
        int id;
        const char* label;
        int y;
    } lists[5] = {{kLeftList, "Left part", 27},
                  {kRightList, "Right part", 42},
                  {kBetweenList, "In-between Spacing", 57},
                  {kAroundFunctionList, "Before/After Function:", 130},
                  {kInsideFunctionList, "Betwn Function chars:", 145}};
    for (int i = 0; i < 5; ++i) {
        label(lists[i].label, 7, lists[i].y + 2, 70);
        lists_[i] = new QComboBox(this);
        SetDlgItemId(lists_[i], lists[i].id);
        lists_[i]->setGeometry(MapDialogRect(QRect(78, lists[i].y, 82, 13)));
    }
    const struct {
        int id;
        const char* text;
        int y;
    } boxes[3] = {{kAlphaBox, "Separate Alpha and Numeric from Ordinary", 74},
                  {kCommaBox, "Treat Comma(,) as a Decimal Separator", 86},
                  {kScriptBox, "Do not apply in Sub/Superscript box", 98}};
    for (int i = 0; i < 3; ++i) {
        boxes_[i] = new QCheckBox(LatinText(boxes[i].text), this);
        SetDlgItemId(boxes_[i], boxes[i].id);
        boxes_[i]->setGeometry(MapDialogRect(QRect(7, boxes[i].y, 155, 10)));
    }
    frame_ = new QFrame(this);
    SetDlgItemId(frame_, kPreviewFrameId);
    frame_->setGeometry(MapDialogRect(QRect(166, 4, 80, 108)));
    frame_->hide();
    // The separator runs below the class preview, which may reach further down than its frame.
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    QRect place = MapDialogRect(QRect(7, 112, 236, 2));
    // The picture has a fixed pixel size while the frame follows dialog units, so the line takes
    // the lower of the two positions.
    place.moveTop(std::max(place.top(), frame_->y() + kPreviewHeight + 1));
    line->setGeometry(place);
    label("Spacing for Function style:", 7, 118, 155);
    auto* picture = new CTransparentBitmapItem(QString::number(kFunctionPicture), this);
    picture->setGeometry(MapDialogRect(QRect(165, 118, 80, 40)));

    // Both class lists share one preview area, which shows the class changed last. Class 0 is
    // preview 1, and a cleared selection gives 0, which draws nothing.
    for (QComboBox* classes : {lists_[0], lists_[1]}) {
        connect(classes, &QComboBox::currentIndexChanged, this, [this](int selection) {
            if (!quiet_) {
                preview_ = selection + 1;
                update();
                ShowClassPair();
            }
        });
    }
    connect(lists_[3], &QComboBox::currentIndexChanged, this, [this](int p) { StoreFunctionSpacing(0, p); });
    connect(lists_[4], &QComboBox::currentIndexChanged, this, [this](int p) { StoreFunctionSpacing(1, p); });
    // clicked is emitted for user action and not for setChecked, so showing the stored option in
    // ShowGapBlock does not write it back.
    connect(boxes_[1], &QCheckBox::clicked, this, [this](bool on) { StoreCommaOption(on); });

    ShowGapBlock();
}

// Refills the lists from the active equation and goes back to the first class pair. Before the
// controls exist, or without an equation, it does nothing.
void CPageTeXRule::ShowGapBlock() {
    ceqn* equation = ActiveSpacingEquation();
    if (equation == nullptr || lists_[0] == nullptr) {
        return;  // the lists stay empty
    }
    // Without this, adding the first entry to the function lists would select position 0 and
    // StoreFunctionSpacing would overwrite the equation's spacings before they are read below.
    quiet_ = true;
    for (int i = 0; i < 5; ++i) {
        lists_[i]->clear();
    }
    for (const char* name : kSpacingClasses) {
        lists_[0]->addItem(LatinText(name));
        lists_[1]->addItem(LatinText(name));
    }
    for (int i = 2; i < 5; ++i) {
        FillSpacingChoices(lists_[i]);
    }
    lists_[0]->setCurrentIndex(0);
    lists_[1]->setCurrentIndex(0);
    lists_[2]->setCurrentIndex(ListPositionOf(equation->gaps[0][0]));
    lists_[3]->setCurrentIndex(ListPositionOf(equation->gaps[kFunctionRow][0]));
    lists_[4]->setCurrentIndex(ListPositionOf(equation->gaps[kFunctionRow][1]));
    boxes_[1]->setChecked((equation->GetOptionWord() & kCommaBit) != 0);
    lists_[2]->setEnabled(false);  // it only shows the space of the chosen pair
    boxes_[0]->setChecked(false);
    boxes_[0]->setEnabled(false);
    boxes_[2]->setChecked(false);
    boxes_[2]->setEnabled(false);
    quiet_ = false;
}

void CPageTeXRule::ShowClassPair() {
    ceqn* equation = ActiveSpacingEquation();
    if (equation == nullptr) {
        return;
    }
    const int left = lists_[0]->currentIndex();
    const int right = lists_[1]->currentIndex();
    // The selections index gaps directly, so both are held within the table; -1, for no selection,
    // is turned away too.
    if (left >= 0 && left < static_cast<int>(ceqn::kGapRows) && right >= 0 && right < static_cast<int>(ceqn::kGapColumns)) {
        lists_[2]->setCurrentIndex(ListPositionOf(equation->gaps[left][right]));
    }
}

// Writes into the equation at once, with no later step to collect it. Changes made while filling,
// and a cleared selection, are ignored.
void CPageTeXRule::StoreFunctionSpacing(int column, int position) {
    ceqn* equation = ActiveSpacingEquation();
    if (quiet_ || equation == nullptr || position < 0) {
        return;
    }
    equation->gaps[kFunctionRow][column] = static_cast<int32_t>(SpaceKindFromListIndex(static_cast<uint32_t>(position)));
}

void CPageTeXRule::StoreCommaOption(bool on) {
    ceqn* equation = ActiveSpacingEquation();
    if (equation == nullptr) {
        return;
    }
    // A reference into the table, so the assignment changes the equation. Just the comma bit is
    // touched: 0x3 becomes 0x7 when switched on and returns to 0x3 when switched off.
    int32_t& word = equation->gaps[kFunctionRow][10];
    word = on ? static_cast<int32_t>(static_cast<uint32_t>(word) | kCommaBit)
              : static_cast<int32_t>(static_cast<uint32_t>(word) & ~kCommaBit);
}

void CPageTeXRule::paintEvent(QPaintEvent* event) {
    PropertyPage::paintEvent(event);
    if (frame_ != nullptr) {
        // The class pictures are numbered in sequence, so preview 3 uses kFirstPreview + 2.
        DrawPreview(*this, previews_, preview_, kFirstPreview + preview_ - 1, frame_->geometry().topLeft());
    }
}

// ---- Spacing page ----

// ---- Tab strip ----

namespace {
// The height of one strip row in pixels; WholeSize reckons with it as well and has to agree with
// Arrange.
constexpr int kTabHeight = 34;
}  // namespace

CSpacingTabStrip::CSpacingTabStrip(QWidget* parent) : QWidget(parent) {}

void CSpacingTabStrip::AddTab(const QIcon& icon, const QString& tip) {
    auto* tab = new QToolButton(this);
    tab->setIcon(icon);
    tab->setIconSize(QSize(30, 30));
    tab->setToolTip(tip);
    tab->setCheckable(true);
    // Buttons under the same parent exclude each other, so checking one releases the tab checked
    // before.
    tab->setAutoExclusive(true);
    tab->setFocusPolicy(Qt::TabFocus);
    const int index = static_cast<int>(tabs_.size());
    // The index is fixed when the tab is added, while onSelected is looked up at the click, so it
    // may be set after the tabs. SetCurrent emits no click, which keeps a page change from coming
    // back as a new selection.
    connect(tab, &QToolButton::clicked, this, [this, index] {
        if (onSelected) {
            onSelected(index);
        }
    });
    tabs_.push_back(tab);
}

void CSpacingTabStrip::Arrange(int rows, int width) {
    const int count = Count();
    rows = std::max(rows, 1);
    width = std::max(width, 1);
    // Rounds up, so that the tabs fit in the rows asked for, and may then fill fewer: 9 tabs in 4
    // rows give (9 + 3) / 4 = 3 columns, which take 3 rows and a height of 3 * 34 = 102. Without
    // tabs the height is 0.
    const int columns = std::max(1, (count + rows - 1) / rows);
    for (int i = 0; i < count; ++i) {
        tabs_[static_cast<size_t>(i)]->setGeometry((i % columns) * width, (i / columns) * kTabHeight, width, kTabHeight);
    }
    const int usedRows = (count + columns - 1) / columns;
    setFixedHeight(usedRows * kTabHeight);
}

void CSpacingTabStrip::SetCurrent(int index) {
    if (QToolButton* tab = Tab(index)) {
        tab->setChecked(true);
    }
}

QToolButton* CSpacingTabStrip::Tab(int index) const {
    // Null for an index out of range, which SetCurrent relies on when the sheet reports -1 for no
    // page.
    return index >= 0 && index < Count() ? tabs_[static_cast<size_t>(index)] : nullptr;
}

// ---- Spacing page ----

CDefineSpacingPage::CDefineSpacingPage()
    : PropertyPage(QStringLiteral("Define Spacing")), nested_(new PropertySheet(QString(), this, true)) {
    RegisterSpacingPictures();
    setFont(UiFont(kDialogFace, false, kDialogFontPixels));
    nested_->hide();
    // The order must follow SpacingPageKind, because SubPage uses the kind as an index. The same
    // order decides which icon of the tab strip bitmap a page gets, with the TeX rule page last.
    CSpacingSubPage* pages[kSpacingTeXRule] = {
        new CPageFence,  new CPageFract, new CPageLimit, new CPageScript, new CPageScript2, new CPageRoot,
        new CPageRoot2,  new CPageSum,   new CPageMatrix, new CPageArrow, new CPageOver,   new CPageBox,
        new CPageNot,    new CPageAccent, new CPageText, new CPageEnlarging, new CPageBounding};
    for (int i = 0; i < kSpacingTeXRule; ++i) {
        pages_[static_cast<size_t>(i)] = pages[i];
        nested_->AddPage(pages[i]);
    }
    texRule_ = new CPageTeXRule;
    nested_->AddPage(texRule_);
}

CSpacingSubPage* CDefineSpacingPage::SubPage(SpacingPageKind kind) const {
    // The TeX rule page is not a CSpacingSubPage, so its kind gives null.
    return kind < kSpacingTeXRule ? pages_[kind] : nullptr;
}

void CDefineSpacingPage::OnInitDialog() {
    // At least the page's own size; a sheet that already laid the page out larger keeps that size.
    move(0, 0);
    resize(std::max(width(), kWidth), std::max(height(), kHeight));
    nested_->setGeometry(rect());
    nested_->show();

    // Icon tabs only, in as many rows as keep them at least 34 pixels wide. The tab widget's own single row is
    // replaced by a strip of rows above the pages.
    QTabWidget* tabs = nested_->Tabs();
    const int pageCount = nested_->GetPageCount();
    const QImage strip = LoadBitmapResource(kSpacingTabStrip);
    strip_ = new CSpacingTabStrip(nested_);
    for (int i = 0; i < pageCount; ++i) {
        QIcon icon;
        if (!strip.isNull()) {
            // Each icon is a 30 by 30 piece of one wide bitmap, so page 4 starts at x = 120. The
            // 32-bit format with alpha is needed for reading the scan lines as QRgb and for
            // clearing pixels below.
            QImage image = strip.copy(i * 30, 0, 30, 30).convertToFormat(QImage::Format_ARGB32);
            for (int y = 0; y < image.height(); ++y) {
                auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
                for (int x = 0; x < image.width(); ++x) {
                    // The comparison leaves out alpha; pixels in this key colour become fully
                    // transparent.
                    if ((line[x] & 0xFFFFFF) == 0xFF00FF) {
                        line[x] = 0;
                    }
                }
            }
            icon = QIcon(QPixmap::fromImage(image));
            tabs->setTabIcon(i, icon);
        }
        strip_->AddTab(icon, nested_->GetPage(i)->Title());
    }
    nested_->SetIconTabs(QSize(34, 34));
    tabs->setIconSize(QSize(30, 30));
    tabs->tabBar()->hide();
    // A click goes to the sheet, and the sheet's page change comes back to check the tab. A page
    // switched by other means, as FieldsValid does, therefore also updates the strip.
    strip_->onSelected = [this](int index) { nested_->SetActivePage(index); };
    connect(tabs, &QTabWidget::currentChanged, strip_, [this](int index) { strip_->SetCurrent(index); });
    ArrangeTabs(width());
    // Made after the nested sheet was shown, the strip shows only when told to, whichever page the sheet opens on.
    strip_->show();

    // Every sub-page is built once, so that the sheet can read all of them; then the Fence page shows.
    for (int i = 0; i < pageCount; ++i) {
        // Creating a page builds and loads its controls. ReadRows and WriteRow skip pages that are
        // not created, so values on unopened pages would otherwise be left out.
        nested_->CreatePage(i);
    }
    nested_->SetActivePage(0);
    // Set directly, as the tab widget reports no change when the first page was already current.
    strip_->SetCurrent(0);
    nested_->move(0, 0);
}

void CDefineSpacingPage::showEvent(QShowEvent* event) {
    // The zero timer runs when control returns to the event loop, and having this page as its
    // context drops the call if the page is destroyed first.
    PropertyPage::showEvent(event);
    // Once its sheet has laid it out, the page lacks nothing of its whole size.
    QTimer::singleShot(0, this, [this] { GrowWindowToWholeSize(); });
}

void CDefineSpacingPage::GrowWindowToWholeSize() {
    QWidget* top = window();
    // Covers a timer that fires before the strip is built or after the page was hidden, and a page
    // that is itself the window.
    if (strip_ == nullptr || top == this || !isVisible()) {
        return;
    }
    // Each direction counts by itself: a need of 900 by 640 against a size of 850 by 700 lacks 50
    // by 0. The excess height does not offset the missing width.
    const QSize lack = (WholeSize() - size()).expandedTo(QSize(0, 0));
    if (lack == QSize(0, 0)) {
        return;
    }
    // The window grows by what the page lacks and is never made smaller than that again: no sub-page loses a line
    // at its edge.
    const QSize grown = top->size() + lack;
    top->setMinimumSize(top->minimumSize().expandedTo(grown));
    top->resize(top->size().expandedTo(grown));
}

QSize CDefineSpacingPage::WholeSize() const {
    // The largest sub-page, and what the nested sheet puts around the page it shows (the frame of its pages).
    QSize largest(0, 0);
    // The minimum sizes are final once each page has run BuildControls, which OnInitDialog sees to
    // for the whole sheet.
    for (int i = 0; i < nested_->GetPageCount(); ++i) {
        largest = largest.expandedTo(nested_->GetPage(i)->minimumSize());
    }
    const QWidget* shown = nested_->GetActivePage();
    // The shown page's parent is the area the tab widget gives to its pages; what the tab widget
    // has beyond that is frame. Without an active page the frame counts as nothing.
    const QSize around = shown != nullptr && shown->parentWidget() != nullptr
                             ? nested_->Tabs()->size() - shown->parentWidget()->size()
                             : QSize(0, 0);
    const int width = std::max(kWidth, largest.width() + around.width());
    // The strip above the pages, in as many rows as it takes at that width (never more at a larger one).
    const int count = strip_ != nullptr ? strip_->Count() : 0;
    int stripHeight = 0;
    if (count > 0) {
        const SpacingTabLayout tabs = ComputeSpacingTabLayout(width, count);
        // The same rounding as in CSpacingTabStrip::Arrange, so the height predicted here matches
        // the strip as it will be laid out.
        const int columns = std::max(1, (count + tabs.rows - 1) / tabs.rows);
        stripHeight = (count + columns - 1) / columns * kTabHeight;
    }
    return {width, std::max(kHeight, stripHeight + largest.height() + around.height())};
}

void CDefineSpacingPage::ArrangeTabs(int width) {
    if (strip_ == nullptr) {
        return;
    }
    tabLayout_ = ComputeSpacingTabLayout(width, strip_->Count());
    // Arrange fixes the strip's height, so it has to run before the height is used for the
    // geometry and for the layout's top margin.
    strip_->Arrange(tabLayout_.rows, tabLayout_.width);
    strip_->setGeometry(0, 0, width, strip_->height());
    if (QLayout* layout = nested_->layout()) {
        layout->setContentsMargins(0, strip_->height(), 0, 0);
        layout->activate();  // the pages stand below the strip's rows at once
    }
    // The strip overlaps the nested sheet's upper margin and must lie above its other children to
    // be seen and clicked.
    strip_->raise();
}

void CDefineSpacingPage::resizeEvent(QResizeEvent* event) {
    PropertyPage::resizeEvent(event);
    // The nested sheet exists from the constructor on, so an early resize is fine; ArrangeTabs
    // returns while there is no strip yet.
    nested_->setGeometry(0, 0, event->size().width(), event->size().height());
    nested_->raise();
    ArrangeTabs(event->size().width());
}

// Collects the rows of the loaded sub-pages in page order. The TeX rule page is not among them, as
// its changes are already in the equation.
std::vector<SpacingRowValue> CDefineSpacingPage::ReadRows() const {
    std::vector<SpacingRowValue> out;
    for (CSpacingSubPage* page : pages_) {
        if (page->IsCreated() && page->Loaded()) {
            page->ReadRows(out);
        }
    }
    return out;
}

// Stops at the first page with a bad field, since that page has just made itself active and
// focused the field; going on could move the user to another one.
bool CDefineSpacingPage::FieldsValid() const {
    for (CSpacingSubPage* page : pages_) {
        if (page->IsCreated() && !page->FieldsValid()) {
            return false;
        }
    }
    return true;
}

// Offers the value to the loaded pages in order, and the first page that has the index takes it.
// False means that no loaded page shows that spacing.
bool CDefineSpacingPage::WriteRow(uint32_t index, float value, uint32_t unit) {
    for (CSpacingSubPage* page : pages_) {
        if (page->IsCreated() && page->Loaded() && page->WriteRow(index, value, unit)) {
            return true;
        }
    }
    return false;
}
