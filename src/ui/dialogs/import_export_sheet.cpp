/*
 * Builds the property sheet for the import and export options, with seven pages over one working
 * copy held by the sheet. Pages show that copy in LoadFromValues and write their controls back to
 * it in OnOK, while the two image rates and the PNG resolution go straight to the profile. The
 * MTEF switch appears on three pages, so a click writes it at once and all three show it again.
 * The factory button replaces the copy and reloads the pages. OK first checks the speech link and
 * keeps the sheet open when it is refused.
 */
#include "ui/dialogs/import_export_sheet.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "app/framework/dialog_items.h"
#include "app/framework/resources.h"
#include "platform/folders.h"
#include "platform/messages.h"
#include "platform/profile.h"

namespace {

// The two rates serve three times: for a stored rate out of range, for a field that holds no
// usable number, and as the texts the factory button writes.
constexpr int kDefaultCopyRate = 100;
constexpr int kDefaultExportRate = 200;
constexpr int kDefaultPngRes = 72;
// The rate fields take no more characters than this.
constexpr int kRateTextLimit = 15;

// Runs parallel to kRateValues. The General page finds a stored rate in the values and selects the
// text at the same position, so an entry added to one list needs its partner in the other.
constexpr const char* kRates[] = {"50%", "100%", "125%", "150%", "200%", "300%"};
constexpr int kRateValues[] = {50, 100, 125, 150, 200, 300};

struct Resolution {
    const char* text;
    int value;
};
// The number is kept as item data, so entries may stand in any order but for the first, which is
// shown when the stored resolution matches none. Zero is a real choice here, not a missing value.
constexpr Resolution kResolutions[] = {
    {"72 dpi", 72},   {"144 dpi", 144}, {"216 dpi", 216}, {"288 dpi", 288}, {"360 dpi", 360},
    {"576 dpi", 576}, {"96 dpi", 96},   {"100 dpi", 100}, {"150 dpi", 150}, {"200 dpi", 200},
    {"300 dpi", 300}, {"600 dpi", 600}, {"No Resolution info", 0},
};

struct TextKind {
    const char* text;
    int kind;
};
// ClipboardTextIdx stores these numbers and not the list position. They skip 6, so the entry at
// position 5 has kind 7, and the page has to look them up with findData.
constexpr TextKind kTextKinds[] = {{"MathML", 1},    {"AMS LaTeX", 2},       {"LaTeX", 3},
                                   {"Plain TeX", 4}, {"MediaWIKI TeXvc", 5}, {"Quintalex QXF", 7}};

// The position decides the bit in LaTeXExpPackages: color.sty is 2, latexsym.sty 4 and
// eurosym.sty, the ninth, 512. A new package belongs at the end, since moving an entry changes the
// meaning of masks already stored.
constexpr const char* kPackages[] = {"color.sty",   "latexsym.sty",  "mathabx.sty",    "txfonts.sty", "pxfonts.sty",
                                     "wasysym.sty", "MnSymbol.sty",  "mathdesign.sty", "eurosym.sty"};

// Program texts are code page 1252 bytes.

// A label shows an ampersand where the program's text doubles it.
QString LabelText(const char* text) { return LatinText(text).replace(QStringLiteral("&&"), QStringLiteral("&")); }

// A folder path kept as the file system's bytes, shown as the file system names it.
QString ShowPath(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

// The rate a field holds: its leading integer once a final "%" became a blank; the default when it holds none,
// and the default with a hand beep when the number lies outside 50 to 300 (or beyond the range of an int) or has
// a fraction.
int RateFromText(QString text, int fallback) {
    // With the sign turned into a blank, "150%" is read as "150 " and strtol stops after the 150.
    if (!text.isEmpty() && text.endsWith(QLatin1Char('%'))) {
        text[text.size() - 1] = QLatin1Char(' ');
    }
    const std::string bytes = text.toStdString();
    const char* p = bytes.c_str();
    // Skips the white space strtol itself would skip, so that the digit test below looks at the
    // same character strtol starts with.
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) {
        ++p;
    }
    const char* start = p;
    if (*p == '+' || *p == '-') {
        ++p;
    }
    // A text without a leading number, such as "abc" or a lone "-", falls back without a beep.
    if (*p < '0' || *p > '9') {
        return fallback;
    }
    // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would make
    // a good rate look out of range.
    errno = 0;
    char* end = nullptr;
    // Parsing begins at the sign, so "-100" is read as -100 and refused instead of passing as 100.
    const long value = std::strtol(start, &end, 10);
    const bool inRange = errno != ERANGE && value >= INT_MIN && value <= INT_MAX && value >= 50 && value <= 300;
    // A rate with a fraction ("150,5" or "150.5") is no whole percent: refused, never cut to its integer.
    const bool fraction = (*end == '.' || *end == ',') && end[1] >= '0' && end[1] <= '9';
    // "40" and "150.5" beep and give the default. "150." is taken as 150, because no digit follows
    // the point.
    if (!inRange || fraction) {
        Messages().Beep(kBeepStop);
        return fallback;
    }
    return static_cast<int>(value);
}

// One picker shared by all sheets, created empty on first use. While it is empty PickFolder opens
// the Qt folder dialog.
CImportExportSheet::FolderPicker& PickerHook() {
    static CImportExportSheet::FolderPicker picker;
    return picker;
}

// The third text of the Speech page names the page the default link speaks through.
QString SpeechPageAddress() {
    // Cuts the link at its first question mark, so the page's address is shown without the query
    // behind it. A link without one is returned whole.
    QString link = LatinText(kDefaultSpeechLink);
    const qsizetype query = link.indexOf(QLatin1Char('?'));
    return query >= 0 ? link.left(query) : link;
}

}  // namespace

// ---- Wrapping check box ----

namespace {

// Where the text of a wrapping check box starts: after the box and the style's spacing.
int WrappedTextLeft(const QCheckBox& box, const QStyleOptionButton& option) {
    // QRect::right() is the last pixel inside the rectangle, hence the 1 at the end: a box 13
    // pixels wide from 0 ends at 12, and with a spacing of 6 the text starts at 19.
    const QRect indicator = box.style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, &box);
    return indicator.right() + box.style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, &box) + 1;
}

// Shared by heightForWidth and paintEvent. Measuring and drawing need the same flags, or the
// height would not match the lines drawn.
constexpr int kWrappedTextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic;

}  // namespace

// Measures the text in the width left beside the box, in a rectangle too high to limit it. The
// width is kept at 1 or more for a very narrow widget, and the result is at least one line high so
// that the box has room.
int CWrappingCheckBox::heightForWidth(int width) const {
    QStyleOptionButton option;
    initStyleOption(&option);
    const int left = WrappedTextLeft(*this, option);
    const QRect lines =
        fontMetrics().boundingRect(QRect(0, 0, std::max(width - left, 1), 1 << 20), kWrappedTextFlags, option.text);
    return std::max(lines.height(), fontMetrics().height());
}

// The style is asked for the box alone, with the text taken out of the option, and the text is
// then drawn here with word wrap.
void CWrappingCheckBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString shown = option.text;
    option.text.clear();
    // The box is drawn beside the first line; the text fills the rest of the width.
    option.rect.setHeight(fontMetrics().height());
    painter.drawControl(QStyle::CE_CheckBox, option);
    // The text is put back before the left edge is worked out, so that the style is asked with the
    // same text as in heightForWidth.
    option.text = shown;
    const int left = WrappedTextLeft(*this, option);
    const QRect textRect(left, 0, width() - left, height());
    // Text drawn by hand does not grey by itself, so a disabled box takes its pen from the
    // disabled colours.
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(textRect, kWrappedTextFlags, shown);
}

// ---- Page base ----

CImportExportPage::CImportExportPage(const char* caption, const char* fontFace, int widthUnits, int heightUnits)
    : PropertyPage(LatinText(caption)) {
    // Page sizes and control positions are given in dialog units; MapDialogRect turns them into
    // pixels here and in Place.
    setFont(UiFont(fontFace, false, kDialogFontPixels));
    setMinimumSize(MapDialogRect(QRect(0, 0, widthUnits, heightUnits)).size());
}

// Gives the sheet's own working copy, not a copy of it, so a write is seen by the other pages at
// once. It needs the owner, which is why the sheet calls SetSheet before a page can be built.
ImpExpOptionValues& CImportExportPage::Values() const { return owner_->WorkingValues(); }

// The Add helpers create their controls without a parent. This call makes the page the parent, and
// with that the owner that deletes them.
QWidget* CImportExportPage::Place(QWidget* control, int x, int y, int cx, int cy) {
    control->setParent(this);
    control->setGeometry(MapDialogRect(QRect(x, y, cx, cy)));
    return control;
}

QCheckBox* CImportExportPage::AddCheck(int id, const char* text, int x, int y, int cx, int cy) {
    // A height above 10 units asks for the wrapping kind. The long texts of the MathType page pass
    // 20 for this reason, and FitContents leaves such a box at its width.
    QCheckBox* box = cy > 10 ? new CWrappingCheckBox(LatinText(text)) : new QCheckBox(LatinText(text));
    SetDlgItemId(box, id);
    Place(box, x, y, cx, cy);
    return box;
}

QRadioButton* CImportExportPage::AddRadio(int id, const char* text, int x, int y, int cx, int cy) {
    auto* button = new QRadioButton(LatinText(text));
    SetDlgItemId(button, id);
    Place(button, x, y, cx, cy);
    return button;
}

void CImportExportPage::AddGroup(const char* text, int x, int y, int cx, int cy) {
    // The box is a sibling of the controls it frames, not their parent, so all positions on a page
    // are relative to the page.
    auto* group = new QGroupBox(LatinText(text));
    Place(group, x, y, cx, cy);
    group->lower();  // under the controls it frames
}

void CImportExportPage::AddLabel(const char* text, int x, int y, int cx, int cy) {
    auto* label = new QLabel(LabelText(text));
    // A height above 8 units turns word wrap on. FitContents widens labels without wrap and leaves
    // the wrapped ones as they were placed.
    label->setWordWrap(cy > 8);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Place(label, x, y, cx, cy);
}

// The callers store the chosen position itself as the option's value, so the order of the items is
// part of the saved format.
QComboBox* CImportExportPage::AddDropList(int id, std::initializer_list<const char*> items, int x, int y, int cx) {
    auto* list = new QComboBox;
    SetDlgItemId(list, id);
    for (const char* item : items) {
        list->addItem(LatinText(item));
    }
    Place(list, x, y, cx, 14);
    return list;
}

// Works in two passes. The first widens one-line controls and finds the rightmost edge, and the
// second stretches the group boxes to it. It has to run after the last control is placed, since it
// looks at the children present at that moment.
void CImportExportPage::FitContents() {
    // Texts wider than their place in the page's font get the room they need; the page and its group boxes widen
    // with them.
    int right = minimumWidth() - MapDialogPoint(QPoint(7, 0)).x();
    const QList<QWidget*> children = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) {
        const auto* label = qobject_cast<QLabel*>(child);
        // Wrapping check boxes and labels with word wrap are left out, because their size hint is
        // no measure of the width they need.
        const bool oneLine = qobject_cast<QCheckBox*>(child) != nullptr ||
                             qobject_cast<QRadioButton*>(child) != nullptr || (label != nullptr && !label->wordWrap());
        if (oneLine && dynamic_cast<CWrappingCheckBox*>(child) == nullptr &&
            child->sizeHint().width() > child->width()) {
            child->resize(child->sizeHint().width(), child->height());
        }
        // Group boxes do not count for the edge, as they follow it. The 6 units leave a gap
        // between a control and the frame around it.
        if (qobject_cast<QGroupBox*>(child) == nullptr) {
            right = std::max(right, child->geometry().right() + MapDialogPoint(QPoint(6, 0)).x());
        }
    }
    const int margin = MapDialogPoint(QPoint(7, 0)).x();
    if (right + margin > minimumWidth()) {
        setMinimumWidth(right + margin);
    }
    // Needs the final edge, so it cannot be merged into the loop above. The 1 makes up for
    // QRect::right(): a box at x 10 that should end at 399 gets a width of 390.
    for (QWidget* child : children) {
        if (qobject_cast<QGroupBox*>(child) != nullptr && child->geometry().right() < right) {
            child->resize(right - child->x() + 1, child->height());
        }
    }
}

// A stored index outside the list shows an empty box and not a wrong entry. Together with
// ChosenIndex this keeps unknown values: a stored 7 in a list of three shows nothing and is still
// 7 after OK, unless the user picks an entry.
void CImportExportPage::ShowIndex(QComboBox* list, int index) {
    list->setCurrentIndex(index >= 0 && index < list->count() ? index : -1);
}

// Gives the stored value back when nothing is selected, so that -1 does not reach the options.
int16_t CImportExportPage::ChosenIndex(const QComboBox* list, int16_t stored) {
    const int index = list->currentIndex();
    return index >= 0 ? static_cast<int16_t>(index) : stored;
}

// ---- General ----

CImportExportGeneralPage::CImportExportGeneralPage() : CImportExportPage("General", "MS Sans Serif", 250, 277) {}

void CImportExportGeneralPage::OnInitDialog() {
    AddGroup("Clipboard format (Put this format when Copied or Cut)", 7, 4, 236, 58);
    ole_ = AddCheck(1303, "OLE format", 15, 16, 100);
    wmf_ = AddCheck(1229, "WMF format", 125, 16, 110);
    bitmap_ = AddCheck(1238, "PNG && Bitmap format", 15, 29, 100);
    text_ = AddCheck(1230, "A text based Math expression", 15, 44, 108);
    textKind_ = new QComboBox;
    SetDlgItemId(textKind_, 1231);
    for (const TextKind& kind : kTextKinds) {
        // The kind travels with the item as its data; OnOK reads it from there.
        textKind_->addItem(LatinText(kind.text), kind.kind);
    }
    // Starts without a choice, since a combo box selects its first item by itself. LoadFromValues
    // sets the real one.
    textKind_->setCurrentIndex(-1);
    Place(textKind_, 125, 42, 110, 14);

    AddGroup("Image rate for Copy && Export", 7, 66, 236, 46);
    auto addRate = [this](int id, int y, int stored) {
        auto* list = new QComboBox;
        SetDlgItemId(list, id);
        list->setEditable(true);
        // A typed rate is not to become an entry of the list when Enter is pressed.
        list->setInsertPolicy(QComboBox::NoInsert);
        list->lineEdit()->setMaxLength(kRateTextLimit);
        for (const char* rate : kRates) {
            list->addItem(LatinText(rate));
        }
        int index = -1;
        for (int i = 0; i < static_cast<int>(std::size(kRateValues)); ++i) {
            if (kRateValues[i] == stored) {
                index = i;
            }
        }
        // A rate that is none of the presets gets an entry of its own. For 175 the search leaves
        // -1, "175%" is added after the six presets, and index 6 is selected.
        if (index < 0) {
            list->addItem(QString::asprintf("%d%%", stored));
            index = list->count() - 1;
        }
        list->setCurrentIndex(index);
        Place(list, 135, y, 50, 14);
        return list;
    };
    // The rates are kept in the profile and not in the working values, so they are read while the
    // page is built and LoadFromValues does not touch them.
    auto storedRate = [](const char* key, int fallback) {
        const int32_t value = AppProfile().GetInt(kSettingSection, key, fallback);
        return value < 50 || value > 800 ? fallback : value;
    };
    AddLabel("Image size for Copy && OLE :", 15, 80, 118);
    copyRate_ = addRate(1258, 78, storedRate("CopyRate", kDefaultCopyRate));
    AddLabel("(50 ~ 300%)", 190, 80, 50);
    AddLabel("Image size for Export && Convert :", 15, 96, 118);
    exportRate_ = addRate(1259, 94, storedRate("ExportRate", kDefaultExportRate));
    AddLabel("(50 ~ 300%)", 190, 96, 50);

    AddGroup("More options for Vector(WMF, OLE) formats and PNG format", 7, 116, 236, 76);
    fontVector_ = AddRadio(1234, "Font based Vector image - requires used fonts on target computers", 15, 128, 225);
    bitmapVector_ = AddRadio(1235, "Bitmap based Vector image - does not require fonts to display", 15, 141, 225);
    // The ids 0 and 1 equal the values of OLE_Format2, though loading and saving go by the buttons
    // themselves.
    auto* vectorGroup = new QButtonGroup(this);
    vectorGroup->addButton(fontVector_, 0);
    vectorGroup->addButton(bitmapVector_, 1);
    pngWhite_ = AddCheck(1278, "Apply White background color in PNG if Transparent", 15, 156, 225);
    AddLabel("Set PNG Image Resolution :", 15, 174, 100);
    pngRes_ = new QComboBox;
    SetDlgItemId(pngRes_, 1301);
    int32_t res = AppProfile().GetInt(kSettingSection, "PNGRes", kDefaultPngRes);
    // The lower limit is 0 and not a real resolution, because 0 is stored for the entry without
    // resolution info.
    if (res < 0 || res > 1200) {
        res = kDefaultPngRes;
    }
    // Entry 0, 72 dpi, stays selected when no entry has the stored value. A stored 250 passes the
    // range check but is shown as 72 dpi.
    int resIndex = 0;
    for (int i = 0; i < static_cast<int>(std::size(kResolutions)); ++i) {
        pngRes_->addItem(LatinText(kResolutions[i].text), kResolutions[i].value);
        if (kResolutions[i].value == res) {
            resIndex = i;
        }
    }
    pngRes_->setCurrentIndex(resIndex);
    Place(pngRes_, 120, 172, 90, 14);

    AddGroup("EPS Export", 7, 196, 236, 78);
    epsRgb_ = AddCheck(1232, "Use RGB color instead of CMYK when saving in EPS format", 15, 207, 225);
    epsByChar_ = AddCheck(1233, "Save string by char, not by word, when saving in EPS format", 15, 219, 225);
    epsTiff_ = AddCheck(1236, "Include TIFF preview image", 15, 231, 225);
    epsMathML_ = AddCheck(1237, "Include MathML data in EPS file", 15, 243, 225);
    epsMinBox_ = AddCheck(1240, "Use Minimum Bounding Box instead of Full sized frame for image size", 15, 255, 225);
    AddLabel("(when exporting EPS, PDF and other bitmap images)", 27, 265, 210);
    FitContents();
    LoadFromValues();
}

void CImportExportGeneralPage::LoadFromValues() {
    // The factory button calls this on all pages, also on those whose controls do not exist yet.
    // Such a page loads the values at the end of its OnInitDialog.
    if (!IsCreated() || ole_ == nullptr) {
        return;
    }
    const ImpExpOptionValues& v = Values();
    ShowCheck(ole_, v.ClipboardOLE);
    ShowCheck(wmf_, v.ClipboardWMF);
    ShowCheck(bitmap_, v.ClipboardBITMAP);
    ShowCheck(text_, v.ClipboardText);
    // findData gives -1 for a kind that is not listed, which leaves the box empty; OnOK then keeps
    // the stored kind.
    textKind_->setCurrentIndex(textKind_->findData(static_cast<int>(v.ClipboardTextIdx)));
    // Any value but 0 or 1 checks neither button, and OnOK leaves the field alone in that case.
    fontVector_->setChecked(v.OLE_Format2 == 0);
    bitmapVector_->setChecked(v.OLE_Format2 == 1);
    ShowCheck(pngWhite_, v.PNGWhiteBackground);
    ShowCheck(epsRgb_, v.EPSRGBColor);
    ShowCheck(epsByChar_, v.EPSByChar);
    ShowCheck(epsTiff_, v.EPSIncludeTIFF);
    ShowCheck(epsMathML_, v.EPSIncludeMathML);
    ShowCheck(epsMinBox_, v.EPSUseMinBoundingBox);
}

void CImportExportGeneralPage::SetRateTexts(const QString& copyRate, const QString& exportRate) {
    // Both rate boxes are made in the same OnInitDialog, so one test covers the two.
    if (copyRate_ != nullptr) {
        copyRate_->setEditText(copyRate);
        exportRate_->setEditText(exportRate);
    }
}

void CImportExportGeneralPage::OnOK() {
    ImpExpOptionValues& v = Values();
    v.ClipboardOLE = ole_->isChecked() ? 1 : 0;
    v.ClipboardWMF = wmf_->isChecked() ? 1 : 0;
    v.ClipboardBITMAP = bitmap_->isChecked() ? 1 : 0;
    v.ClipboardText = text_->isChecked() ? 1 : 0;
    // An empty box means that the stored kind was not in the list, so it is left as it is.
    if (textKind_->currentIndex() >= 0) {
        v.ClipboardTextIdx = static_cast<int16_t>(textKind_->currentData().toInt());
    }
    if (fontVector_->isChecked()) {
        v.OLE_Format2 = 0;
    } else if (bitmapVector_->isChecked()) {
        v.OLE_Format2 = 1;
    }
    v.PNGWhiteBackground = pngWhite_->isChecked() ? 1 : 0;
    v.EPSRGBColor = epsRgb_->isChecked() ? 1 : 0;
    v.EPSByChar = epsByChar_->isChecked() ? 1 : 0;
    v.EPSIncludeTIFF = epsTiff_->isChecked() ? 1 : 0;
    v.EPSIncludeMathML = epsMathML_->isChecked() ? 1 : 0;
    v.EPSUseMinBoundingBox = epsMinBox_->isChecked() ? 1 : 0;

    Profile& profile = AppProfile();
    Profile::Batch batch(profile);
    // The rate fields are free text and are parsed here for the first time. A text that
    // RateFromText refuses is replaced by the default and does not stop OK.
    profile.WriteInt(kSettingSection, "CopyRate", RateFromText(copyRate_->currentText(), kDefaultCopyRate));
    profile.WriteInt(kSettingSection, "ExportRate", RateFromText(exportRate_->currentText(), kDefaultExportRate));
    // The item data is written and not the position, so the profile holds the dpi number itself,
    // or 0 for no resolution info.
    profile.WriteInt(kSettingSection, "PNGRes", pngRes_->currentIndex() >= 0 ? pngRes_->currentData().toInt() : kDefaultPngRes);
}

// ---- The shared MathType switch ----

void CImportExportMtefPage::SetMtefBox(QCheckBox* box) {
    mtef_ = box;
    // clicked is sent for the user's click and not when code checks the box. With toggled, showing
    // the new state on the other pages would come back into this handler.
    QObject::connect(box, &QCheckBox::clicked, this, [this](bool checked) {
        // Written at the click and not in OnOK. Three pages show this one value, and if each wrote
        // its own box on OK, the last page would win.
        Values().MathTypeImpMTEF = checked ? 1 : 0;
        Owner()->ShowMtefEverywhere();
    });
}

void CImportExportMtefPage::ShowMtef() {
    // The box is missing while the page has not been built, and ShowMtefEverywhere asks all three
    // pages.
    if (mtef_ != nullptr) {
        ShowCheck(mtef_, Values().MathTypeImpMTEF);
    }
}

// ---- MathML ----

CImportExportMathMLPage::CImportExportMathMLPage() : CImportExportMtefPage("MathML", "MS Sans Serif", 250, 277) {}

void CImportExportMathMLPage::OnInitDialog() {
    AddGroup("MathML Export ", 7, 4, 236, 150);
    AddLabel("Export format :", 15, 18, 60);
    format_ = AddDropList(1208, {"MathML 2.0 - No namespace", "MathML 2.0 - m:namespace", "MathML 2.0 - namespace attr"},
                          80, 16, 150);
    AddLabel("Output Entity :", 15, 34, 60);
    entity_ = AddDropList(1209, {"Use UNICODE", "Use Entity in xhtml-math-f.dtd", "Use Entity in mathml.dtd"}, 80,
                          32, 150);
    // The index into checks_ has to match kMathMLChecks; the control ids are out of sequence and
    // play no part in it. Entries 3, 6 and 7 stand in the export group although their fields have
    // Imp in their names.
    checks_[0] = AddCheck(1210, "Include Quintalex data(.qxf) annotation", 15, 50, 225);
    checks_[1] = AddCheck(1211, "Include TeX annotation in the output", 15, 62, 225);
    checks_[2] = AddCheck(1212, "Use Contents Markup instead of Presentation, if possible", 15, 74, 225);
    checks_[3] = AddCheck(1241, "Just use <math> block for better results when pasted in MS Word", 15, 86, 225);
    checks_[4] = AddCheck(1213, "Include HTML Header for better Browser compatibility", 15, 98, 225);
    checks_[5] = AddCheck(1214, "Insert Warning comments in place where happened", 15, 110, 225);
    checks_[6] = AddCheck(1242, "Format and Indent output", 15, 122, 225);
    checks_[7] = AddCheck(1245, "Minimize the use of mathvariant && mathsize attr for default style", 15, 134, 225);
    AddGroup("MathML Import ", 7, 158, 236, 76);
    checks_[8] = AddCheck(1215, "Open all <math> tags in each window if more than one", 15, 170, 225);
    checks_[9] = AddCheck(1216, "Use Quintalex data(.qxf) annotation if found", 15, 182, 225);
    checks_[10] = AddCheck(1217, "Use TeX annotation if found, instead of parsing MathML", 15, 194, 225);
    // This box is not in checks_: it belongs to the shared switch, so the numbering goes on with
    // 11 after it.
    SetMtefBox(AddCheck(1218, "Use MathType(tm) annotation if found, instead of parsing MathML", 15, 206, 225));
    checks_[11] = AddCheck(1219, "Ignore DTD path located over the internet, for fast reading", 15, 218, 225);
    AddLabel(" (if ignored, some symbols defined in DTD may not be converted)", 27, 228, 210);
    AddGroup("SVG Export (Scalable Vector Graphics) ", 7, 238, 236, 36);
    checks_[12] = AddCheck(1239, "Embed used Quintalex fonts in SVG file", 15, 249, 225);
    checks_[13] = AddCheck(1243, "Add XML declaration header for compatibility: <?xml ~?>", 15, 261, 225);
    FitContents();
    LoadFromValues();
}

namespace {

// The MathML page's check boxes in the order of its controls.
int32_t ImpExpOptionValues::*const kMathMLChecks[14] = {
    &ImpExpOptionValues::MathMLExpQXFAnno,       &ImpExpOptionValues::MathMLExpTeXAnno,
    &ImpExpOptionValues::MathMLExpContentMarkup, &ImpExpOptionValues::MathMLImpUseMathBlockForMSWord,
    &ImpExpOptionValues::MathMLExpHTMLHeader,    &ImpExpOptionValues::MathExpWarningComment,
    &ImpExpOptionValues::MathMLImpIndentOutput,  &ImpExpOptionValues::MathMLImpMinimizeAttr,
    &ImpExpOptionValues::MathMLImpAllMathtags,   &ImpExpOptionValues::MathMLImpQXFAnno,
    &ImpExpOptionValues::MathMLImpTexAnno,       &ImpExpOptionValues::MathMLImpIgnoreDTDPath,
    &ImpExpOptionValues::SVGExportEmbedQXFonts,  &ImpExpOptionValues::SVGExportXMLHeader,
};

// Paired by position with checks_ of the TeX page: 0 to 2 are the export boxes, 3 and 4 the import
// boxes. A new box needs its entry here at the same index and a larger array size.
int32_t ImpExpOptionValues::*const kTexChecks[5] = {
    &ImpExpOptionValues::LaTeXExpQXFAnno,   &ImpExpOptionValues::LaTeXExpWarningComment,
    &ImpExpOptionValues::LaTeXExpDocumentClass, &ImpExpOptionValues::LaTeXImpAllBlocks,
    &ImpExpOptionValues::LaTeXImpQXFAnno,
};

}  // namespace

void CImportExportMathMLPage::LoadFromValues() {
    // The format list is the first control made, so a null pointer means that none of the others
    // can be used either.
    if (!IsCreated() || format_ == nullptr) {
        return;
    }
    const ImpExpOptionValues& v = Values();
    ShowIndex(format_, v.MathMLExpFormat);
    ShowIndex(entity_, v.MathMLExpEntity);
    // Entry i of the table names the field box i shows, and OnOK walks the same table in the other
    // direction. Loading and saving therefore cannot drift apart.
    for (size_t i = 0; i < std::size(kMathMLChecks); ++i) {
        ShowCheck(checks_[i], v.*kMathMLChecks[i]);
    }
    ShowMtef();
}

void CImportExportMathMLPage::OnOK() {
    ImpExpOptionValues& v = Values();
    // ChosenIndex gets the old value as well, so a list left empty does not change the option.
    v.MathMLExpFormat = ChosenIndex(format_, v.MathMLExpFormat);
    v.MathMLExpEntity = ChosenIndex(entity_, v.MathMLExpEntity);
    for (size_t i = 0; i < std::size(kMathMLChecks); ++i) {
        v.*kMathMLChecks[i] = checks_[i]->isChecked() ? 1 : 0;
    }
}

// ---- TeX ----

CImportExportTexPage::CImportExportTexPage() : CImportExportMtefPage(" TeX", "MS Sans Serif", 250, 235) {}

void CImportExportTexPage::OnInitDialog() {
    AddGroup("LaTeX Export", 7, 4, 236, 84);
    checks_[0] = AddCheck(1220, "Include Quintalex data(.qxf) annotation", 15, 16, 225);
    checks_[1] = AddCheck(1221, "Insert Warning comments in place where happened", 15, 28, 225);
    checks_[2] = AddCheck(1222, "Include \\document class command", 15, 40, 225);
    AddLabel("Math mode :", 15, 56, 60);
    mathStyle_ = AddDropList(1223, {"Inline Math style($...$)", "Display Math style(\\[...\\])"}, 80, 54, 150);
    AddLabel("New Line mark :", 15, 72, 60);
    newLine_ = AddDropList(1224, {"Mac OS X or Unix format(LF)", "Mac OS Classic format(CR)", "MS Windows format(CR+LF)"},
                           80, 70, 150);
    AddGroup("Package options for AMS LaTeX && LaTeX (multiple selectable)", 7, 92, 236, 92);
    AddLabel("Packages :", 15, 106, 60);
    packages_ = new QListWidget;
    SetDlgItemId(packages_, 1101);
    // In this mode a click toggles one package and leaves the others selected, so no modifier key
    // is needed to choose several.
    packages_->setSelectionMode(QAbstractItemView::MultiSelection);
    for (const char* package : kPackages) {
        packages_->addItem(LatinText(package));
    }
    Place(packages_, 80, 104, 150, 74);
    AddGroup("LaTeX Import", 7, 188, 236, 46);
    checks_[3] = AddCheck(1225, "Open all TeX blocks in each window if more than one found", 15, 198, 225);
    checks_[4] = AddCheck(1226, "Use Quintalex data(.qxf) annotation first if found", 15, 210, 225);
    SetMtefBox(AddCheck(1227, "Use MathType(tm) annotation if found, instead of parsing LaTeX", 15, 222, 225));
    FitContents();
    LoadFromValues();
}

void CImportExportTexPage::LoadFromValues() {
    if (!IsCreated() || packages_ == nullptr) {
        return;
    }
    const ImpExpOptionValues& v = Values();
    for (size_t i = 0; i < std::size(kTexChecks); ++i) {
        ShowCheck(checks_[i], v.*kTexChecks[i]);
    }
    ShowIndex(mathStyle_, v.LaTeXExpMathStyle);
    ShowIndex(newLine_, v.LaTeXExpNewLine);
    // Item i stands for bit 2^(i + 1).
    packages_->clearSelection();
    // A mask of 10, which is 2 + 8, selects items 0 and 2, color.sty and mathabx.sty. Bit 0 has no
    // item.
    for (int i = 0; i < packages_->count(); ++i) {
        const auto bit = static_cast<uint32_t>(1) << (i + 1);
        packages_->item(i)->setSelected((static_cast<uint32_t>(v.LaTeXExpPackages) & bit) != 0);
    }
    ShowMtef();
}

void CImportExportTexPage::OnOK() {
    ImpExpOptionValues& v = Values();
    for (size_t i = 0; i < std::size(kTexChecks); ++i) {
        v.*kTexChecks[i] = checks_[i]->isChecked() ? 1 : 0;
    }
    v.LaTeXExpMathStyle = ChosenIndex(mathStyle_, v.LaTeXExpMathStyle);
    v.LaTeXExpNewLine = ChosenIndex(newLine_, v.LaTeXExpNewLine);
    // The mask is built from zero out of the selected items, the reverse of the loop in
    // LoadFromValues: items 0 and 2 add 2 and 8 and give 10.
    int32_t packages = 0;
    for (int i = 0; i < packages_->count(); ++i) {
        if (packages_->item(i)->isSelected()) {
            packages += static_cast<int32_t>(1) << (i + 1);
        }
    }
    v.LaTeXExpPackages = packages;
}

// ---- MathType ----

CImportExportMathTypePage::CImportExportMathTypePage()
    : CImportExportMtefPage("MathType", "MS Sans Serif", 250, 235) {}

void CImportExportMathTypePage::OnInitDialog() {
    AddGroup("Converting priority when MathML found in EPS or Clipboard", 7, 4, 236, 110);
    // The height of 20 units makes this a wrapping check box, as the text does not fit on one
    // line.
    mathML_ = AddCheck(1228,
                       "When opening or pasting MathType(tm) equation, use MathML data over the native MTEF data, if "
                       "MathML data found",
                       15, 18, 225, 20);
    AddLabel(" (MathML data is not embedded in MathType 5.x files)", 27, 40, 210);
    AddLabel("(Native MTEF data is preferred. But MathML may output better result in a few cases. So if the Factory "
             "setting does not work well, MathML data can be tried by checking this option to see if it works "
             "better.)",
             15, 56, 220, 50);
    AddGroup("Converting priority when MTEF data found in MathML, LaTeX", 7, 120, 236, 62);
    SetMtefBox(AddCheck(1229,
                        "When opening or pasting MathML or LaTeX, use MathType(tm) native data instead of converting "
                        "MathML or TeX, if MTEF found",
                        15, 134, 225, 20));
    AddLabel(" (MathType generated MathML and TeX embeds MathType MTEF data)", 27, 158, 210, 16);
    FitContents();
    LoadFromValues();
}

void CImportExportMathTypePage::LoadFromValues() {
    if (!IsCreated() || mathML_ == nullptr) {
        return;
    }
    ShowCheck(mathML_, Values().MathTypeImpMathML);
    ShowMtef();
}

// Saves just the switch of this page; the MTEF box below it was already written when it was
// clicked.
void CImportExportMathTypePage::OnOK() { Values().MathTypeImpMathML = mathML_->isChecked() ? 1 : 0; }

// ---- AsciiMath ----

CImportExportAsciiMathPage::CImportExportAsciiMathPage()
    : CImportExportPage("AsciiMath", "MS Shell Dlg", 249, 170) {}

void CImportExportAsciiMathPage::OnInitDialog() {
    AddGroup("AsciiMath Export", 7, 4, 235, 36);
    AddLabel("Delimiter Type:", 15, 20, 60);
    // AsciiMathDelimiter holds the position in this list, so 0 means no delimiter and the order
    // has to stay.
    delimiter_ = AddDropList(1286, {"No delimiter", "` ... `", "amath ... endamath", "amath ..."}, 80, 18, 150);
    AddGroup("AsciiMath Import", 7, 46, 235, 30);
    omitAsterisk_ = AddCheck(1287, "Omit Asterisk(*) - do not insert Dot symbol", 15, 59, 220);
    FitContents();
    LoadFromValues();
}

void CImportExportAsciiMathPage::LoadFromValues() {
    if (!IsCreated() || delimiter_ == nullptr) {
        return;
    }
    ShowIndex(delimiter_, Values().AsciiMathDelimiter);
    ShowCheck(omitAsterisk_, Values().AsciiMathOmitAsterisk);
}

void CImportExportAsciiMathPage::OnOK() {
    ImpExpOptionValues& v = Values();
    // A stored delimiter outside the list shows as an empty box and is kept here.
    v.AsciiMathDelimiter = ChosenIndex(delimiter_, v.AsciiMathDelimiter);
    v.AsciiMathOmitAsterisk = omitAsterisk_->isChecked() ? 1 : 0;
}

// ---- Speech ----

CImportExportMathSpeechPage::CImportExportMathSpeechPage()
    : CImportExportPage("Speech", "MS Shell Dlg", 251, 235) {}

void CImportExportMathSpeechPage::OnInitDialog() {
    AddGroup("Speech Text Export", 7, 4, 237, 76);
    byWord_ = AddCheck(1293, "Read by Word for Variables and Text, not by each character", 15, 16, 225);
    wholeNumber_ = AddCheck(1294, "Read by Whole Number, not by each digit", 15, 28, 225);
    dash_ = AddCheck(1288, "Add a dash(-) between words for multi-words ", 15, 40, 225);
    allEnd_ = AddCheck(1295, "Add 'end~' clause for all nested blocks", 15, 52, 225);
    // Set in by 12 units because it depends on the box above: ApplyEndClauseRule enables it only
    // while that one is checked.
    lastEnd_ = AddCheck(1289, "Add 'end~' clause at the end of the last internal block", 27, 64, 213);
    AddLabel("Math Speech Text is a similar expression as Human reads Math in English.  (For example, a + b = c : "
             "a plus b equals c)",
             9, 86, 233, 18);
    AddLabel("It can be used by a TTS utility to read out. This is also useful for learning Math reading notation "
             "and various symbol names.",
             9, 106, 233, 18);
    // No page is built in until one is set: the text says so rather than naming one.
    const QString page = SpeechPageAddress();
    auto* visit = new QLabel(page.isEmpty() ? QStringLiteral("You can also paste the converted speech text into a "
                                                             "text-to-speech web page to hear it; none is built in.")
                                            : QStringLiteral("You can also paste the converted speech text into a "
                                                             "free text-to-speech web page to hear it: %1")
                                                  .arg(page));
    // The label has no dialog id, so the object name is the way to find it among the children.
    visit->setObjectName(QStringLiteral("speechPage"));
    visit->setWordWrap(true);
    visit->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Place(visit, 9, 126, 233, 26);
    AddGroup("Text-To-Speech (TTS)", 7, 156, 237, 74);
    useSystem_ = AddRadio(1290, "Use the OS built-in TTS to speak Math Text, if available", 15, 168, 225);
    useDefault_ = AddRadio(1291,
                           page.isEmpty() ? "Use the pre-defined link to speak the Math Speech Text (none is set)"
                                          : "Use the pre-defined link to speak the Math Speech Text",
                           15, 181, 225);
    useLink_ = AddRadio(1292, "Use this link to speak the Math Speech Text", 15, 194, 225);
    auto* group = new QButtonGroup(this);
    // The ids follow the values of MathSpeechUseLink: 0 for the system's speech, 1 for the
    // built-in link and 2 for the user's link.
    group->addButton(useSystem_, 0);
    group->addButton(useDefault_, 1);
    group->addButton(useLink_, 2);
    link_ = new QLineEdit;
    SetDlgItemId(link_, 1279);
    // The field stops at the length OnOK would cut the link to, so the user sees the limit while
    // typing.
    link_->setMaxLength(static_cast<int>(kMaxSpeechLinkLength));
    Place(link_, 27, 208, 210, 14);
    // These two signals come from the user's clicks. LoadFromValues checks boxes from code, which
    // sends neither, so it applies both rules itself.
    QObject::connect(group, &QButtonGroup::idClicked, this, [this](int) { ApplyLinkRule(); });
    QObject::connect(allEnd_, &QCheckBox::clicked, this, [this](bool) { ApplyEndClauseRule(); });
    FitContents();
    LoadFromValues();
}

void CImportExportMathSpeechPage::LoadFromValues() {
    if (!IsCreated() || link_ == nullptr) {
        return;
    }
    const ImpExpOptionValues& v = Values();
    link_->setText(QString::fromStdString(v.SpeechDefaultLink));
    // On this page a box is checked for the value 1 and no other.
    byWord_->setChecked(v.MathSpeechReadByWord == 1);
    wholeNumber_->setChecked(v.MathSpeechReadByWholeNumber == 1);
    dash_->setChecked(v.MathSpeechDashBetween == 1);
    allEnd_->setChecked(v.MathSpeechAllEndClause == 1);
    lastEnd_->setChecked(v.MathSpeechEndClause == 1);
    if (v.MathSpeechUseLink == 0) {
        useSystem_->setChecked(true);
    } else if (v.MathSpeechUseLink == 2) {
        useLink_->setChecked(true);
    } else {
        useDefault_->setChecked(true);
    }
    // Has to come after the buttons and boxes are set, because both rules read their checked
    // state.
    ApplyLinkRule();
    ApplyEndClauseRule();
}

// The text stays in the field while it is disabled, so going back to this choice brings the link
// back.
void CImportExportMathSpeechPage::ApplyLinkRule() { link_->setEnabled(useLink_->isChecked()); }

void CImportExportMathSpeechPage::ApplyEndClauseRule() {
    if (!allEnd_->isChecked()) {
        // Clearing the box as well as disabling it makes OnOK save 0 for the dependent option. Its
        // former state is not remembered when the upper box is checked again.
        lastEnd_->setChecked(false);
        lastEnd_->setEnabled(false);
    } else {
        lastEnd_->setEnabled(true);
    }
}

bool CImportExportMathSpeechPage::CheckLink() {
    // A page that was not built has no edited link, and a link that is not in use may hold
    // anything. In both cases there is nothing to refuse.
    if (link_ == nullptr || !useLink_->isChecked() || IsAcceptableSpeechLink(link_->text().toStdString())) {
        return true;
    }
    // The whole text is selected so that the next key replaces the refused link. The message is
    // left to the sheet, which calls this twice.
    link_->setFocus();
    link_->selectAll();
    return false;
}

void CImportExportMathSpeechPage::OnOK() {
    ImpExpOptionValues& v = Values();
    v.MathSpeechReadByWord = byWord_->isChecked() ? 1 : 0;
    v.MathSpeechReadByWholeNumber = wholeNumber_->isChecked() ? 1 : 0;
    v.MathSpeechDashBetween = dash_->isChecked() ? 1 : 0;
    v.MathSpeechAllEndClause = allEnd_->isChecked() ? 1 : 0;
    v.MathSpeechEndClause = lastEnd_->isChecked() ? 1 : 0;
    if (useSystem_->isChecked()) {
        v.MathSpeechUseLink = 0;
    } else if (useLink_->isChecked()) {
        // The link is stored only when it is the chosen way to speak. Text typed before another
        // choice was made is dropped and the stored link stays.
        v.SpeechDefaultLink = link_->text().left(static_cast<int>(kMaxSpeechLinkLength)).toStdString();
        v.MathSpeechUseLink = 2;
    } else {
        v.MathSpeechUseLink = 1;
    }
}

// ---- Paths ----

namespace {

struct PathGroup {
    int check;
    const char* text;
    int field;
    int browse;
};
// The position is the folder number used throughout: 0 for Save As, 1 for batch conversion and 2
// for style sets. UseFolder, FolderText and the sheet's arrays count the same way.
constexpr PathGroup kPathGroups[3] = {
    {3138, "Use this as a default Path for 'Save As' dialog", 3139, 3140},
    {3141, "Use this as a Target Path for Batch Conversion", 3142, 3143},
    {3170, "Use this Path for StyleSet files", 3171, 3172},
};

}  // namespace

CImportExportPathPage::CImportExportPathPage() : CImportExportPage("Paths", "MS Sans Serif", 250, 136) {}

void CImportExportPathPage::OnInitDialog() {
    for (int i = 0; i < 3; ++i) {
        const PathGroup& g = kPathGroups[i];
        // The groups start at 4, 42 and 80 units and are 36 high, so the last one ends at 116,
        // just above the label at 118.
        const int top = 4 + i * 38;
        AddGroup("", 7, top, 236, 36);
        use_[i] = AddCheck(g.check, g.text, 15, top + 8, 220);
        folder_[i] = new QLineEdit;
        SetDlgItemId(folder_[i], g.field);
        // The path changes through Browse alone, which stores it in the sheet right away. That is
        // why OnOK does not read these fields.
        folder_[i]->setReadOnly(true);
        Place(folder_[i], 15, top + 20, 200, 12);
        auto* browse = new QPushButton(QStringLiteral("..."));
        SetDlgItemId(browse, g.browse);
        Place(browse, 219, top + 20, 18, 12);
        // The number is captured by value, as the loop variable is gone by the time the button is
        // clicked.
        QObject::connect(browse, &QPushButton::clicked, this, [this, i] { Browse(i); });
    }
    // Where the style sets are kept while the switch is off.
    std::string styleSets;
    if (LocateUserDataFolder(styleSets)) {
        // The name is appended without a separator, so the located folder is expected to end with
        // a slash. The result is only shown in the label.
        styleSets += "StyleSets/";
    }
    auto* label = new QLabel(QStringLiteral("(Default path:  %1 )").arg(ShowPath(styleSets)));
    label->setObjectName(QStringLiteral("defaultStyleSets"));
    label->setWordWrap(true);
    Place(label, 9, 118, 234, 16);
    FitContents();
    LoadFromValues();
}

void CImportExportPathPage::LoadFromValues() {
    if (!IsCreated() || use_[0] == nullptr) {
        return;
    }
    for (int i = 0; i < 3; ++i) {
        // The switches and folders come from the sheet and not from Values(), since they are not
        // part of the option values.
        ShowCheck(use_[i], Owner()->UseFolder(i));
        folder_[i]->setText(ShowPath(Owner()->FolderText(i)));
    }
}

void CImportExportPathPage::Browse(int folder) {
    const QString chosen = CImportExportSheet::PickFolder(this, ShowPath(Owner()->FolderText(folder)));
    // An empty answer means that the user cancelled, and the old folder stays.
    if (chosen.isEmpty()) {
        return;
    }
    // The page keeps the other controls' states; the folder text is replaced.
    for (int i = 0; i < 3; ++i) {
        // LoadFromValues below sets all three boxes from the sheet. Without this copy it would
        // undo clicks made since the page was loaded.
        Owner()->UseFolder(i) = use_[i]->isChecked() ? 1 : 0;
    }
    // encodeName is the reverse of the decodeName in ShowPath, so a folder keeps its bytes on the
    // way through the dialog.
    Owner()->FolderText(folder) = QFile::encodeName(chosen).toStdString();
    LoadFromValues();
}

// Writes the switches alone; a chosen folder is already in the sheet.
void CImportExportPathPage::OnOK() {
    for (int i = 0; i < 3; ++i) {
        Owner()->UseFolder(i) = use_[i]->isChecked() ? 1 : 0;
    }
}

// ---- Sheet ----

CImportExportSheet::CImportExportSheet(int captionId, const CImportExportOptions& options, QWidget* parent,
                                       int firstPage)
    : PropertySheet(QString::fromLatin1(LoadStringResource(captionId)), parent),
      values_(options.GetValues()),
      factory_(CImportExportOptions::GetFactoryValues()),
      use_{options.UseDefaultPathSaveAs, options.UseDefaultPathConvert, options.UseDefaultPathStyleSet},
      folders_{options.GetDefaultPathSaveAs(), options.GetDefaultPathConvert(), options.GetDefaultPathStyleSet()},
      firstPage_(firstPage),
      general_(new CImportExportGeneralPage),
      mathML_(new CImportExportMathMLPage),
      tex_(new CImportExportTexPage),
      mathType_(new CImportExportMathTypePage),
      asciiMath_(new CImportExportAsciiMathPage),
      speech_(new CImportExportMathSpeechPage),
      paths_(new CImportExportPathPage) {
    // The order gives the page numbers, 0 for General up to 5 for Speech and 6 for Paths. The
    // constructor and accept() use 5 as a plain number, so a page put in before Speech changes
    // both.
    for (CImportExportPage* page : std::initializer_list<CImportExportPage*>{general_, mathML_, tex_, mathType_,
                                                                            asciiMath_, speech_, paths_}) {
        // Must come before the page is activated, because building a page reads the working values
        // through its owner.
        page->SetSheet(this);
        AddPage(page);
    }
    // The Speech page is built first; the General page is shown when the sheet opens.
    SetActivePage(5);
    Tabs()->setUsesScrollButtons(false);  // every tab in view

    auto* row = new QHBoxLayout;
    factoryButton_ = new QPushButton(QStringLiteral("&Factory Setting"));
    SetDlgItemId(factoryButton_, kFactorySettingId);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    SetDlgItemId(cancel, 2);
    auto* ok = new QPushButton(QStringLiteral("OK"));
    SetDlgItemId(ok, 1);
    // Enter presses OK, although it is the last of the three buttons made.
    ok->setDefault(true);
    row->addWidget(factoryButton_, 1);
    row->addSpacing(20);
    row->addWidget(cancel, 1);
    row->addSpacing(20);
    row->addWidget(ok, 1);
    ButtonArea()->addLayout(row);
    QObject::connect(factoryButton_, &QPushButton::clicked, this, [this] { OnFactorySetting(); });
    QObject::connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    QObject::connect(ok, &QPushButton::clicked, this, [this] { accept(); });
}

CImportExportSheet::~CImportExportSheet() = default;

void CImportExportSheet::showEvent(QShowEvent* event) {
    PropertySheet::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Neither these nor a later show may move the user back to the first page.
    if (!shown_ && !event->spontaneous()) {
        shown_ = true;
        SetActivePage(firstPage_);
    }
}

void CImportExportSheet::OnFactorySetting() {
    // Replaces the working copy alone. Nothing is written to the profile here, and the chosen
    // folders stay; of the paths, just the three switches are reset.
    values_ = factory_;
    for (int i = 0; i < 3; ++i) {
        use_[i] = factoryUse_[i];
    }
    // The rates are not part of the working values, so reloading the pages would not reset them.
    general_->SetRateTexts(QString::asprintf("%d%%", kDefaultCopyRate), QString::asprintf("%d%%", kDefaultExportRate));
    for (CImportExportPage* page : std::initializer_list<CImportExportPage*>{general_, mathML_, tex_, mathType_,
                                                                            asciiMath_, speech_, paths_}) {
        page->LoadFromValues();
    }
}

// Called after one of the three boxes was clicked and the value stored, so that the other two
// follow.
void CImportExportSheet::ShowMtefEverywhere() {
    mathML_->ShowMtef();
    tex_->ShowMtef();
    mathType_->ShowMtef();
}

void CImportExportSheet::accept() {
    // Checked before the base class accepts anything. A Speech page that was not built passes.
    if (!speech_->CheckLink()) {
        SetActivePage(5);
        speech_->CheckLink();  // the field takes the focus on the page now shown
        Messages().Show(
            "Please enter a web address starting with http:// or https:// (no blanks, at most 126 characters) as "
            "the link to speak the Math Speech Text.");
        // The sheet stays open with all entries as they were.
        return;
    }
    PropertySheet::accept();
}

// The picker stays in place for all later sheets. Setting an empty one brings the Qt dialog back.
void CImportExportSheet::SetFolderPicker(FolderPicker picker) { PickerHook() = std::move(picker); }

QString CImportExportSheet::PickFolder(QWidget* parent, const QString& start) {
    const QString title = QStringLiteral("Select a Directory");
    // A picker set from outside has to follow the rule of the Qt dialog: an empty string means
    // cancelled.
    if (PickerHook()) {
        return PickerHook()(parent, title, start);
    }
    return QFileDialog::getExistingDirectory(parent, title, start,
                                             QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
}
