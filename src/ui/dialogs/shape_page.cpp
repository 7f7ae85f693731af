/*
 * Fills the page from the active document and keeps the arrow spins, their number labels and the
 * preview in step. An arrow click runs from CArrowSpin::stepBy to OnSpinDelta, which judges the
 * new number and updates label and preview before the spin itself takes the value. A preset goes
 * the other way: its numbers are written straight into the spins, and RefreshArrowFields then
 * copies them out. BuildControls must run before anything reads a spin or list, and loaded_ stays
 * false until OnInitDialog has filled them, which holds back the preset handler and the design
 * pictures.
 */
#include "ui/dialogs/shape_page.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

#include <utility>

#include "app/app_modes.h"
#include "app/framework/dialog_items.h"
#include "app/framework/resources.h"
#include "app/quintalex_app.h"
#include "app/quintalex_doc.h"
#include "editing/ceqn_editor.h"
#include "model/ceqn.h"
#include "platform/text_routines.h"
#include "ui/dialogs/arrow_preview.h"
#include "ui/dialogs/sample_pictures.h"
#include "ui/dialogs/spacing_page.h"

namespace {

// Serves both as the size the samples are drawn at and as the area paintEvent copies, so the two
// stay equal.
constexpr int kPictureSide = 38;
constexpr CanvasColor kPictureKey = CanvasRgb(255, 0, 255);

struct SpinSpec {
    int id;
    const char* label;
    int step;    // each arrow click moves the number by this much
    int low;     // the limits; 0 for the ones that follow another spin
    int high;
};
// Height and thickness hold each other: the height never below the thickness, the thickness never above it.
constexpr SpinSpec kSpins[5] = {
    {CDefineShapePage::kHeightSpin, "Arrow Height:", 2, 0, 122},
    {CDefineShapePage::kPeakSpin, "Peak Distance:", 1, 0, 140},
    {CDefineShapePage::kCenterSpin, "Center Distance:", 1, 1, 140},
    {CDefineShapePage::kThicknessSpin, "Line Thickness:", 2, 2, 0},
    {CDefineShapePage::kScaleSpin, "Real size Scale:", 1, 1, 50},
};

// The result also indexes spins_ and numbers_, because BuildControls creates both in table order.
// An unknown id gives -1, which callers must test before indexing.
int SpinEntry(int id) {
    for (int i = 0; i < 5; ++i) {
        if (kSpins[i].id == id) {
            return i;
        }
    }
    return -1;
}

QString ScaleText(int n) { return QStringLiteral("1/%1").arg(n); }

constexpr const char* kSumSample = "\\B{\\T(35){\\B{}\\L(450,1)}}";
constexpr const char* kIntegralSample = "\\B{\\T(30){\\B{}\\I(0,1)}}";

// Design numbers start at 1 while list rows start at 0, hence the k + 1 passed below and the - 1
// in OnInitDialog.
void UseSumDesign(ceqn_editor& e, int design) { e.sumStyle = static_cast<uint32_t>(design); }
void UseIntegralDesign(ceqn_editor& e, int design) { e.intStyle = static_cast<uint32_t>(design); }

// The position of the id in its array picks the design: 1702 is kSumPictures[1], so it is drawn
// with sumStyle 2. An id in neither array gives a null image.
QImage DrawShapePicture(int32_t id) {
    for (int k = 0; k < 2; ++k) {
        if (CDefineShapePage::kSumPictures[k] == id) {
            return DrawSampleInk(kPictureSide, kPictureSide, kSumSample, 300, UseSumDesign, k + 1);
        }
    }
    for (int k = 0; k < 3; ++k) {
        if (CDefineShapePage::kIntegralPictures[k] == id) {
            return DrawSampleInk(kPictureSide, kPictureSide, kIntegralSample, 300, UseIntegralDesign, k + 1);
        }
    }
    return QImage();
}

}  // namespace

// The static initialiser runs on the first call only, so every page can call this from its
// constructor. The ranges repeat the ids of kSumPictures and kIntegralPictures and must change
// together with them.
void RegisterShapePictures() {
    static const bool registered = [] {
        RegisterBitmapGenerator(1701, 1702, DrawShapePicture);
        RegisterBitmapGenerator(1706, 1708, DrawShapePicture);
        return true;
    }();
    (void)registered;
}

// ---- Spins ----

CArrowSpin::CArrowSpin(CDefineShapePage* page, int id, QWidget* parent) : QSpinBox(parent), page_(page), id_(id) {
    SetDlgItemId(this, id);
    // Without a range of its own a QSpinBox clips at 99, which would cut a height of 122 or a
    // large number from the document.
    setRange(-32768, 32767);  // the page holds the limits
    // A typed number would not pass through stepBy and so would escape the page's limits.
    lineEdit()->setReadOnly(true);
}

// The page is asked with the old value, and the spin changes only after it agrees. With a height
// of 40, one click up proposes 40 + 1 * 2 = 42. Page Up sends ten steps at once, proposing 60, and
// such a jump is refused whole rather than cut to the limit.
void CArrowSpin::stepBy(int steps) {
    // The scale's range runs from 50 down to 1: its up arrow moves towards 1.
    const int delta = id_ == CDefineShapePage::kScaleSpin ? -steps : steps;
    const int entry = SpinEntry(id_);
    if (entry < 0 || page_ == nullptr || !page_->OnSpinDelta(id_, value(), delta)) {
        return;
    }
    setValue(value() + delta * kSpins[entry].step);
}

// Only the display differs: a scale showing 1/25 still has the value 25.
QString CArrowSpin::textFromValue(int value) const {
    return id_ == CDefineShapePage::kScaleSpin ? ScaleText(value) : QString::number(value);
}

// ---- Page ----

CDefineShapePage::CDefineShapePage() : PropertyPage(QStringLiteral("Define Shape")) {
    RegisterShapePictures();
    setFont(UiFont(kDialogFace, false, kDialogFontPixels));
    setMinimumSize(MapDialogRect(QRect(0, 0, 261, 225)).size());
    // The page needs its own copy because row 0 is overwritten with the document's numbers. One of
    // the copied entries must have a null name, since the list fill in OnInitDialog stops there.
    for (size_t i = 0; i < presets_.size(); ++i) {
        presets_[i] = kArrowPresets[i];
    }
}

void CDefineShapePage::BuildControls() {
    auto label = [this](const QString& text, int x, int y, int cx) {
        auto* item = new QLabel(text, this);
        item->setGeometry(MapDialogRect(QRect(x, y, cx, 8)));
        return item;
    };
    auto group = [this](const char* title, int x, int y, int cx, int cy) {
        auto* box = new QGroupBox(QString::fromLatin1(title), this);
        box->setGeometry(MapDialogRect(QRect(x, y, cx, cy)));
        // The controls inside the frame are siblings of the box, not its children, so it goes to
        // the bottom of the stack where it cannot cover them.
        box->lower();
    };
    auto list = [this](int id, int x, int y, int cx) {
        auto* combo = new QComboBox(this);
        SetDlgItemId(combo, id);
        combo->setGeometry(MapDialogRect(QRect(x, y, cx, 13)));
        return combo;
    };

    group("Default Space Width for Space bar key", 7, 5, 247, 44);
    label(QStringLiteral("Space bar key:"), 14, 19, 90);
    list(kSpaceList, 110, 17, 130);
    label(QStringLiteral("Shift + Space bar key:"), 14, 34, 90);
    list(kShiftSpaceList, 110, 32, 130);

    group("Template symbol shape", 7, 53, 247, 52);
    label(QStringLiteral("SUM (Sigma) Shape:"), 14, 67, 70);
    list(kSumList, 86, 65, 80);
    label(QStringLiteral("Integral Shape:"), 14, 85, 70);
    list(kIntegralList, 86, 83, 80);
    // The function is called at each paint, so the picture follows the list without being stored:
    // row 1 gives 1702. Before loading, or with no row chosen, it returns 0 and nothing is drawn.
    sumFrame_ = new CShapePicture(
        [this]() -> int32_t {
            const int k = List(kSumList)->currentIndex();
            return loaded_ && k >= 0 && k < 2 ? kSumPictures[k] : 0;
        },
        this);
    SetDlgItemId(sumFrame_, kSumFrame);
    sumFrame_->setGeometry(MapDialogRect(QRect(180, 66, 24, 24)));
    integralFrame_ = new CShapePicture(
        [this]() -> int32_t {
            const int k = List(kIntegralList)->currentIndex();
            return loaded_ && k >= 0 && k < 3 ? kIntegralPictures[k] : 0;
        },
        this);
    SetDlgItemId(integralFrame_, kIntegralFrame);
    integralFrame_->setGeometry(MapDialogRect(QRect(214, 66, 24, 24)));

    group("Arrow and Harpoon head shape", 7, 109, 247, 110);
    list(kPresetList, 14, 121, 110);
    // Row i of the table becomes spin i, number label i and label id kFirstNumberLabel + i. The
    // other methods rely on this shared order.
    for (int i = 0; i < 5; ++i) {
        const int y = 139 + 15 * i;
        label(QString::fromLatin1(kSpins[i].label), 14, y + 2, 62);
        spins_[static_cast<size_t>(i)] = new CArrowSpin(this, kSpins[i].id, this);
        spins_[static_cast<size_t>(i)]->setGeometry(MapDialogRect(QRect(78, y, 36, 12)));
        numbers_[static_cast<size_t>(i)] = label(QString(), 118, y + 2, 24);
        SetDlgItemId(numbers_[static_cast<size_t>(i)], kFirstNumberLabel + i);
    }
    preview_ = new CArrowPreviewItem(this);
    SetDlgItemId(preview_, kPreviewId);
    preview_->setGeometry(MapDialogRect(QRect(146, 139, 102, 40)));

    // A repaint is enough here, and harmless during filling, because the picture function tests
    // loaded_ itself.
    connect(List(kSumList), &QComboBox::currentIndexChanged, sumFrame_, [this] { sumFrame_->update(); });
    connect(List(kIntegralList), &QComboBox::currentIndexChanged, integralFrame_,
            [this] { integralFrame_->update(); });
    // Adding the first item to an empty combo box already signals an index change. The test keeps
    // that signal from writing preset numbers while the page is still being filled.
    connect(List(kPresetList), &QComboBox::currentIndexChanged, this, [this] {
        if (loaded_) {
            OnArrowPresetChange();
        }
    });
}

void CDefineShapePage::OnInitDialog() {
    // The controls are built even when there is no document, so Spin and List find them; loaded_
    // then stays false.
    BuildControls();
    CQuintalexDoc* doc = GetActiveQuintalexDoc();
    if (doc == nullptr) {
        return;  // nothing filled
    }
    ceqn* equation = doc->Engine();
    FillSpacingChoices(List(kSpaceList));
    FillSpacingChoices(List(kShiftSpaceList));
    // These two kinds stand when there is no application object to read settings from.
    int32_t space = 5;
    int32_t shiftSpace = 6;
    if (CQuintalexApp* app = CQuintalexApp::Instance()) {
        space = app->GetSettings().Space2;
        shiftSpace = app->GetSettings().SpaceShift;
    }
    List(kSpaceList)->setCurrentIndex(static_cast<int>(SpaceKindToListIndex(static_cast<uint32_t>(space))));
    List(kShiftSpaceList)->setCurrentIndex(static_cast<int>(SpaceKindToListIndex(static_cast<uint32_t>(shiftSpace))));
    List(kSumList)->addItems({QStringLiteral("Eastern shape"), QStringLiteral("Western shape")});
    // A stored style of 2 selects row 1; a style of 0 becomes -1, which leaves the list without a
    // selection.
    List(kSumList)->setCurrentIndex(static_cast<int>(equation->sumStyle) - 1);
    List(kIntegralList)->addItems({QStringLiteral("Normal shape"), QStringLiteral("Square shape"),
                                   QStringLiteral("Vertical shape")});
    List(kIntegralList)->setCurrentIndex(static_cast<int>(equation->intStyle) - 1);

    // Row 0 holds the document's head.
    const ArrowNumbers head = ReadArrowNumbers(equation->leftArrow);
    // Spin edits are not written back here, so choosing another preset and then row 0 again
    // restores the numbers read at opening, not the edited ones.
    presets_[0].numbers = head;
    for (int row = 0; presets_[static_cast<size_t>(row)].name != nullptr; ++row) {
        List(kPresetList)->addItem(QString::fromLatin1(presets_[static_cast<size_t>(row)].name));
    }
    List(kPresetList)->setCurrentIndex(0);
    const int numbers[5] = {head.height, head.peak, head.center, head.thickness, head.scale};
    for (int i = 0; i < 5; ++i) {
        // The cast keeps the low 16 bits as a signed number, so 65535 becomes -1 and the result
        // fits the range set in CArrowSpin.
        spins_[static_cast<size_t>(i)]->setValue(static_cast<int16_t>(numbers[i]));
    }
    // Set only after the lists and spins hold their values, so the signals sent while filling are
    // ignored.
    loaded_ = true;
    RefreshArrowFields();
}

// Null for an unknown id, and also for a known one until BuildControls has run.
CArrowSpin* CDefineShapePage::Spin(int id) const {
    const int entry = SpinEntry(id);
    return entry >= 0 ? spins_[static_cast<size_t>(entry)] : nullptr;
}

QComboBox* CDefineShapePage::List(int id) const { return GetDlgItem<QComboBox>(this, id); }

ArrowNumbers CDefineShapePage::SpinNumbers() const {
    // The order is that of kSpins. The spins are read without a null test, so the controls must
    // exist.
    return {spins_[0]->value(), spins_[1]->value(), spins_[2]->value(), spins_[3]->value(), spins_[4]->value()};
}

void CDefineShapePage::RefreshArrowFields() {
    // One test covers all five, as BuildControls creates them together.
    if (spins_[0] == nullptr) {
        return;
    }
    for (int i = 0; i < 4; ++i) {
        numbers_[static_cast<size_t>(i)]->setText(QString::number(spins_[static_cast<size_t>(i)]->value()));
    }
    numbers_[4]->setText(ScaleText(spins_[4]->value()));
    // This method only enables. Disabling the spins for the other rows is left to
    // OnArrowPresetChange.
    if (List(kPresetList)->currentIndex() == 0) {
        for (CArrowSpin* spin : spins_) {
            spin->setEnabled(true);
        }
    }
    // The preview takes four numbers; the scale shows only in its label.
    if (preview_ != nullptr) {
        preview_->arrowHeight = spins_[0]->value();
        preview_->peakDistance = spins_[1]->value();
        preview_->centerDistance = spins_[2]->value();
        preview_->lineThickness = spins_[3]->value();
        preview_->update();
    }
}

void CDefineShapePage::OnArrowPresetChange() {
    const int k = List(kPresetList)->currentIndex();
    if (k < 0 || k >= kArrowPresetCount) {
        return;
    }
    const ArrowNumbers& n = presets_[static_cast<size_t>(k)].numbers;
    const int numbers[5] = {n.height, n.peak, n.center, n.thickness, n.scale};
    for (int i = 0; i < 5; ++i) {
        // setValue does not pass through stepBy, so preset numbers are not held to the limits of
        // OnSpinDelta.
        spins_[static_cast<size_t>(i)]->setValue(numbers[i]);
    }
    // Must follow the loop above, because it reads the numbers back from the spins.
    RefreshArrowFields();
    for (CArrowSpin* spin : spins_) {
        spin->setEnabled(k == 0);
    }
}

// Runs while the spin still holds its old value. With height 11 and thickness 10, a click up on
// thickness proposes 12, above the height, so the answer is false and nothing changes. At scale 25
// the up arrow arrives as delta -1, giving 24 and the label 1/24.
bool CDefineShapePage::OnSpinDelta(int id, int position, int delta) {
    const int entry = SpinEntry(id);
    if (entry < 0) {
        return false;
    }
    int low = kSpins[entry].low;
    int high = kSpins[entry].high;
    // The bound is read from the other spin at each step, so it moves as that spin moves.
    if (id == kHeightSpin) {
        low = spins_[3]->value();
    } else if (id == kThicknessSpin) {
        high = spins_[0]->value();
    }
    const int n = position + delta * kSpins[entry].step;
    if (n < low || n > high) {
        return false;
    }
    numbers_[static_cast<size_t>(entry)]->setText(id == kScaleSpin ? ScaleText(n) : QString::number(n));
    if (entry < 4 && preview_ != nullptr) {
        int numbers[4] = {spins_[0]->value(), spins_[1]->value(), spins_[2]->value(), spins_[3]->value()};
        // The spin has not taken the new number yet, so it replaces the old one here; otherwise
        // the preview would lag one click behind.
        numbers[entry] = n;
        preview_->arrowHeight = numbers[0];
        preview_->peakDistance = numbers[1];
        preview_->centerDistance = numbers[2];
        preview_->lineThickness = numbers[3];
        preview_->update();
    }
    return true;
}

CShapePicture::CShapePicture(std::function<int32_t()> picture, QWidget* parent)
    : QWidget(parent), picture_(std::move(picture)) {}

void CShapePicture::paintEvent(QPaintEvent*) {
    // An empty function counts as id 0, so a widget without a source paints nothing.
    const int32_t id = picture_ ? picture_() : 0;
    if (id == 0 || !bitmap_.LoadBitmap(id)) {
        return;
    }
    QPainter painter(this);
    bitmap_.DrawTransparent(painter, 0, 0, kPictureSide, kPictureSide, 0, 0, kPictureKey);
}
