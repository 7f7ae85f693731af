/*
 * Runs a table of rows, each a number field and a unit list, and keeps number and unit consistent
 * while either changes. Typing leads to CheckRange, where the range check can put text back
 * through SetFieldText; a new unit leads to ChangeUnit, which converts the number and so triggers
 * the same check. The flags quiet_ and checking_ keep the page's own writes from being handled as
 * the user's. The sheet fills rows with WriteRow, asks FieldsValid and collects the result with
 * ReadRows, while focus alone decides which preview is painted.
 */
#include "ui/dialogs/size_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>

#include "app/app_modes.h"
#include "app/framework/dialog_items.h"
#include "app/framework/resources.h"
#include "app/quintalex_doc.h"
#include "editing/ceqn_editor.h"
#include "model/ceqn.h"
#include "platform/messages.h"
#include "ui/dialogs/sample_pictures.h"
#include "ui/dialogs/spacing_rows.h"

// Columns are label, field id, list id, size index and preview picture. Row order is not index
// order: the sixth row has size index 10 and the seventh has 5, so a size index must go through
// FindRow. The three user sizes share one picture.
const SizeRowSpec kSizeRows[kSizeRowCount] = {
    {"Full size", 1020, 1032, 0, 246},          {"Subscript size", 1027, 1033, 1, 302},
    {"Sub-subscript size", 1028, 1034, 2, 303}, {"Symbol size", 1029, 1035, 3, 304},
    {"Sub-symbol size", 1030, 1036, 4, 305},    {"Subsub-Subscript", 1031, 1047, 10, 306},
    {"User 1 size", 1037, 1039, 5, 307},        {"User 2 size", 1038, 1040, 6, 307},
    {"User 3 size", 1021, 1041, 7, 307},        {"Integral Symbol", 1022, 1139, 8, 308},
    {"Integral Sub-Symbol", 1023, 1140, 9, 309},
};

namespace {

constexpr int kFieldLimit = 126;
constexpr int kFullSizeRow = 0;
constexpr int kUser3Row = 8;
constexpr CanvasColor kPreviewKey = CanvasRgb(255, 0, 255);

// What each preview shows: a sample with the sized part's height marked.
struct SizePicture {
    int32_t id;
    const char* content;
    const char* node;
};
// The last column is the path of the part to measure. In 302, "1.0" takes the root's second child,
// the \T part, and then its first child, which holds the i.
constexpr SizePicture kPictures[] = {
    {246, "\\B{\\C(x)\\C(+)\\C(y)}", "0"},
    {302, "\\B{\\C(x)\\T(16){\\B{\\C(i)}}}", "1.0"},
    {303, "\\B{\\C(x)\\T(16){\\B{\\C(i)\\T(16){\\B{\\C(j)}}}}}", "1.0.1.0"},
    {304, "\\B{\\T(35){\\B{\\C(x)}\\L(450,1)}}", "0.1"},
    {305, "\\B{\\C(x)\\T(16){\\B{\\T(35){\\B{\\C(k)}\\L(450,1)}}}}", "1.0.0.1"},
    {306, "\\B{\\C(x)\\T(16){\\B{\\C(i)\\T(16){\\B{\\C(j)\\T(16){\\B{\\C(k)}}}}}}}", "1.0.1.0.1.0"},
    {307, "\\B{\\C(A)\\C(b)\\C(c)}", "0"},
    {308, "\\B{\\T(30){\\B{\\C(f)}\\I(0,1)}}", "0.1"},
    {309, "\\B{\\C(x)\\T(16){\\B{\\T(30){\\B{\\C(f)}\\I(0,1)}}}}", "1.0.0.1"},
};

QImage DrawSizePicture(int32_t id) {
    for (const SizePicture& p : kPictures) {
        if (p.id == id) {
            // Both edges belong to the same node, so the dimension line spans exactly its height.
            const SampleMark mark{{p.node, SampleSide::kTop}, {p.node, SampleSide::kBottom}};
            return DrawSampleCard(CDefineSizePage::kPreviewSide, CDefineSizePage::kPreviewSide, p.content, &mark, 1);
        }
    }
    return QImage();
}

}  // namespace

void RegisterSizePictures() {
    static const bool registered = [] {
        // Picture 246 stands apart from the run 302 to 309, so it is registered as a range of one.
        RegisterBitmapGenerator(246, 246, DrawSizePicture);
        RegisterBitmapGenerator(302, 309, DrawSizePicture);
        return true;
    }();
    (void)registered;
}

CDefineSizePage::CDefineSizePage() : PropertyPage(QStringLiteral("Define Size")) {
    RegisterSizePictures();
    setFont(UiFont(kDialogFace, false, kDialogFontPixels));
    setMinimumSize(MapDialogRect(QRect(0, 0, 261, 225)).size());
    for (int i = 0; i < kSizeRowCount; ++i) {
        // The pointer must lead into kSizeRows itself, because UnitOf and WriteRow recognise the
        // full size row by comparing addresses.
        rows_[static_cast<size_t>(i)].spec = &kSizeRows[i];
    }
}

void CDefineSizePage::BuildControls() {
    auto* group = new QGroupBox(QStringLiteral("Predefined Math Sizes"), this);
    group->setGeometry(MapDialogRect(QRect(7, 5, 166, 178)));
    for (int i = 0; i < kSizeRowCount; ++i) {
        Row& row = rows_[static_cast<size_t>(i)];
        const int y = 18 + 14 * i;
        auto* label = new QLabel(QString::fromLatin1(row.spec->label), this);
        label->setGeometry(MapDialogRect(QRect(14, y + 2, 82, 8)));
        row.field = new CSpacingField(this);
        SetDlgItemId(row.field, row.spec->field);
        row.field->setMaxLength(kFieldLimit);
        row.field->setGeometry(MapDialogRect(QRect(98, y, 36, 13)));
        row.field->installEventFilter(this);
        row.units = new QComboBox(this);
        SetDlgItemId(row.units, row.spec->list);
        row.units->setGeometry(MapDialogRect(QRect(136, y, 32, 13)));
        row.units->installEventFilter(this);
        // A disabled field is skipped by CheckAboveZero, but ReadRows still returns its value.
        if (i == kUser3Row) {
            row.field->setEnabled(false);
            row.units->setEnabled(false);
        }
    }
    integralBox_ = new QCheckBox(QStringLiteral("Separate Size for Integral Symbol"), this);
    SetDlgItemId(integralBox_, kIntegralBox);
    integralBox_->setGeometry(MapDialogRect(QRect(14, 190, 160, 10)));
    frame_ = new QWidget(this);
    SetDlgItemId(frame_, kFrameId);
    frame_->setGeometry(MapDialogRect(QRect(178, 18, 80, 80)));
    // The widget is never shown; it only keeps the place that PreviewOrigin reads.
    frame_->hide();

    for (Row& row : rows_) {
        // The handlers keep this pointer for the life of the page, which works because rows_ is a
        // fixed array whose elements do not move.
        Row* r = &row;
        connect(row.field, &QLineEdit::textChanged, this, [this, r] { CheckRange(*r); });
        row.field->onFocusOut = [this, r] {
            // The old text is already back when the message appears. Without a document the fields
            // are empty, and loaded_ keeps them from raising it.
            if (loaded_ && !CheckAboveZero(*r)) {
                Messages().Show(LoadStringResource(kSizeAboveZeroMessage));
            }
        };
        connect(row.units, &QComboBox::currentIndexChanged, this, [this, r] {
            if (!quiet_) {
                ChangeUnit(*r);
            }
        });
    }
}

void CDefineSizePage::OnInitDialog() {
    BuildControls();
    CQuintalexDoc* doc = GetActiveQuintalexDoc();
    if (doc == nullptr) {
        return;  // nothing filled
    }
    ceqn* equation = doc->Engine();
    // Filling a list selects its first item and signals a change, which would otherwise start a
    // conversion of an empty field.
    quiet_ = true;
    for (Row& row : rows_) {
        FillUnitCombo(row.units);
    }
    // From here on the first entry of this list is unit 2, not 1; UnitOf and WriteRow allow for
    // that shift.
    rows_[kFullSizeRow].units->removeItem(0);  // no percent for the full size
    quiet_ = false;
    // Must come before the loop, since WriteRow refuses to write while the page is not loaded.
    loaded_ = true;
    for (size_t i = 0; i < rows_.size(); ++i) {
        Row& row = rows_[i];
        const cunit stored = *equation->GetSizeUnit(row.spec->sizeIndex);
        WriteRow(row.spec->sizeIndex, stored.value, stored.unit);
    }
    integralBox_->setChecked(false);
}

uint32_t CDefineSizePage::UnitOf(const Row& row) const {
    const int selection = row.units->currentIndex();
    if (selection < 0) {
        return 0;
    }
    // Unit codes start at 1, and 0 means no selection. List row 0 is therefore unit 1 in most rows
    // but unit 2 for the full size.
    return static_cast<uint32_t>(selection) + (row.spec == &kSizeRows[kFullSizeRow] ? 2 : 1);
}

void CDefineSizePage::SetFieldText(int32_t controlId, std::string_view text) {
    if (auto* field = GetDlgItem<QLineEdit>(this, controlId)) {
        field->setText(LatinText(std::string(text)));
    }
}

void CDefineSizePage::CheckRange(Row& row) {
    // A check that resets the field changes its text and so signals again; this stops the second
    // round.
    if (checking_) {
        return;
    }
    const uint32_t unit = UnitOf(row);
    if (unit == 0) {
        return;
    }
    // Every prefix of an allowed number stays within the unit's range, so the range holds on every change.
    checking_ = true;
    // The unit goes in as a number from 0, one below its code.
    ValidateDialogNumber(*this, unit - 1, ParseSizeString(FieldLatinBytes(row.field, 9)), row.spec->field);
    checking_ = false;
}

bool CDefineSizePage::CheckAboveZero(Row& row) {
    // A field last filled with 12 in which the user types 0 gets 12 back, and the result is false.
    if (!row.field->isEnabled() || ParseSizeString(FieldLatinBytes(row.field, kFieldLimit)) > 0.0f) {
        return true;
    }
    // The restored text must not start a range check of its own.
    checking_ = true;
    row.field->setText(row.filled);
    checking_ = false;
    return false;
}

bool CDefineSizePage::FieldsValid() {
    if (!loaded_) {
        return true;
    }
    bool valid = true;
    for (Row& row : rows_) {
        // The call stands before && so that every row is checked and restored even after an
        // earlier one failed; the other order would skip the rest.
        valid = CheckAboveZero(row) && valid;
    }
    if (!valid) {
        Messages().Show(LoadStringResource(kSizeAboveZeroMessage));
    }
    return valid;
}

void CDefineSizePage::ChangeUnit(Row& row) {
    const uint32_t unit = UnitOf(row);
    if (unit == 0) {
        return;
    }
    std::string text = FieldLatinBytes(row.field, 9);
    // The list already shows the new unit, so only remembered still tells which unit the text is
    // in. It may be overwritten only after the conversion.
    ConvertSizeString(text, 10, row.remembered, unit);
    row.field->setText(LatinText(text));  // the row's check runs
    row.remembered = unit;
}

void CDefineSizePage::Fill(Row& row, const std::string& text) {
    // Kept apart from the field, so CheckAboveZero has a text to return to whatever the user types
    // later.
    row.filled = LatinText(text);
    row.field->setText(row.filled);  // through the change path: the row's check runs
}

CDefineSizePage::Row* CDefineSizePage::FindRow(uint32_t index) {
    for (Row& row : rows_) {
        if (row.spec->sizeIndex == index) {
            return &row;
        }
    }
    return nullptr;
}

bool CDefineSizePage::WriteRow(uint32_t index, float value, uint32_t unit) {
    Row* row = FindRow(index);
    if (row == nullptr || !loaded_) {
        return false;
    }
    const uint32_t first = row->spec == &kSizeRows[kFullSizeRow] ? 2 : 1;
    quiet_ = true;
    // The unit is selected before the text is written, because writing starts a range check that
    // reads the list. Unit 3 is row 1 for the full size and row 2 elsewhere. A unit the list lacks
    // selects nothing, and the check is then skipped.
    row->units->setCurrentIndex(unit >= first && unit <= 6 ? static_cast<int>(unit - first) : -1);
    quiet_ = false;
    // Stored even when the list cannot show it, so RememberedUnit can return a code that UnitOf
    // would report as 0.
    row->remembered = unit;
    Fill(*row, FormatValueText(value));
    return true;
}

uint32_t CDefineSizePage::RememberedUnit(uint32_t index) const {
    for (const Row& row : rows_) {
        if (row.spec->sizeIndex == index) {
            return row.remembered;
        }
    }
    return 0;
}

std::vector<SizeRowValue> CDefineSizePage::ReadRows() const {
    std::vector<SizeRowValue> out;
    if (!loaded_) {
        return out;
    }
    for (const Row& row : rows_) {
        // Entries follow the rows, not the size indexes, so readers must use the index in each.
        // The unit is 0 where nothing is selected.
        out.push_back({row.spec->sizeIndex, UnitOf(row), ParseSizeString(FieldLatinBytes(row.field, kFieldLimit))});
    }
    return out;
}

bool CDefineSizePage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        for (size_t i = 0; i < rows_.size(); ++i) {
            if (watched == rows_[i].field || watched == rows_[i].units) {
                // Counted from 1, since 0 means no row has had the focus yet. Nothing resets it
                // when the focus leaves, so the last preview stays.
                preview_ = static_cast<int>(i) + 1;
                update();
            }
        }
    }
    return PropertyPage::eventFilter(watched, event);
}

QPoint CDefineSizePage::PreviewOrigin() const {
    // The fallback repeats the frame's position from BuildControls and serves until the frame
    // exists; the two must agree.
    return frame_ != nullptr ? frame_->geometry().topLeft() : MapDialogPoint(QPoint(178, 18));
}

void CDefineSizePage::paintEvent(QPaintEvent* event) {
    PropertyPage::paintEvent(event);
    // The range test comes first and guards the table access to its right.
    if (preview_ < 1 || preview_ > kSizeRowCount || !picture_.LoadBitmap(kSizeRows[preview_ - 1].preview)) {
        return;
    }
    QPainter painter(this);
    // The source area reaches below the picture; the picture clips it.
    const QPoint origin = PreviewOrigin();
    picture_.DrawTransparent(painter, 0, 0, kPreviewSide, 179, origin.x(), origin.y(), kPreviewKey);
}
