/*
 * Lets the user choose a font, bold and italic for each style row at each of the input box sizes.
 * The constructor copies the active equation's styles into styles_, and the controls show one
 * level of that copy at a time. ShowLevel moves data from the copy to the controls, while
 * OnFontChange and OnStyleBoxClicked move it back, all using the index 11 * level + row. Two flags
 * keep these directions apart: showing_ mutes the font lists while code sets them, and loaded_
 * mutes the level list until it is filled.
 */
#include "ui/dialogs/style_page.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

#include <vector>

#include "app/app_modes.h"
#include "app/framework/dialog_items.h"
#include "app/quintalex_doc.h"
#include "editing/ceqn_editor.h"
#include "model/ceqn.h"
#include "platform/fonts/font_service.h"
#include "ui/frames/controls/font_combo_box.h"

// The ids cannot be computed from the row: the list ids jump (1036, 1047, 1039), and Numbers and
// Text interleave their check boxes (1382 and 1384, 1383 and 1385).
const StyleRowSpec kStyleRows[kStyleRowCount] = {
    {"Math", 1032, 1370, 1371},       {"Function", 1033, 1372, 1373},  {"Variables", 1034, 1374, 1375},
    {"L.C. Greek", 1035, 1376, 1377}, {"U.C. Greek", 1036, 1378, 1379}, {"Vector", 1047, 1380, 1381},
    {"Numbers", 1039, 1382, 1384},    {"Text", 1040, 1383, 1385},       {"User 1", 1041, 1386, 1387},
    {"User 2", 1139, 1388, 1389},     {"Operator + - = < >", 1140, 1390, 1391},
};

namespace {

constexpr int kNameLimit = 255;   // characters of a style's name searched for
constexpr int kFaceLimit = 127;   // characters of a chosen face kept
// The position in this array is the level that Level() returns, and so the factor in the style
// index.
constexpr const char* kLevels[kStyleLevelCount] = {"Normal boxes", "Sub boxes", "Sub-Sub boxes"};
constexpr const char* kFontSets[4] = {"Factory Setting", "QX Quintalex Fonts(Legacy setting)",
                                      "QXa Quintalex Fonts(Same fonts in Sub/Sub-sub boxes)",
                                      "Document defined set of Operators & Symbols fonts"};

}  // namespace

// Later edits change this page's own copy and not the equation's styles. Without an active
// document the entries keep their initial values.
CDefineStylePage::CDefineStylePage() : PropertyPage(QStringLiteral("Define Style")) {
    setFont(UiFont(kDialogFace, false, kDialogFontPixels));
    setMinimumSize(MapDialogRect(QRect(0, 0, 261, 225)).size());
    if (CQuintalexDoc* doc = GetActiveQuintalexDoc()) {
        ceqn* equation = doc->Engine();
        for (uint32_t i = 0; i < styles_.size(); ++i) {
            const ceqn_style* style = equation->GetStyle(i);
            styles_[i].face.assign(style->face.c_str(), style->face.GetLength());
            styles_[i].bits = style->bits;
        }
    }
}

// A page destroyed before OnInitDialog has no lists yet, hence the null test. Lists that do exist
// are still alive here, because Qt deletes child widgets only later, in the base class destructor.
CDefineStylePage::~CDefineStylePage() {
    for (CFontComboBoxEx* list : fonts_) {
        if (list != nullptr) {
            list->ClearFonts();
        }
    }
}

void CDefineStylePage::BuildControls() {
    auto label = [this](const char* text, int x, int y, int cx) {
        auto* item = new QLabel(QString::fromLatin1(text), this);
        item->setGeometry(MapDialogRect(QRect(x, y, cx, 8)));
    };
    label("For Input box size :", 7, 9, 70);
    auto* levels = new QComboBox(this);
    SetDlgItemId(levels, kLevelList);
    levels->setGeometry(MapDialogRect(QRect(80, 7, 90, 13)));
    label("Predefined Style", 7, 26, 80);
    label("Font", 92, 26, 40);
    label("Bold", 205, 26, 20);
    label("Italic", 228, 26, 25);
    for (int k = 0; k < kStyleRowCount; ++k) {
        // Rows are 15 dialog units apart: the Operator row, k = 10, starts at 187 and its list
        // ends at 200, just above the font set list at 204.
        const int y = 37 + 15 * k;
        label(kStyleRows[k].label, 7, y + 2, 82);
        fonts_[static_cast<size_t>(k)] = new CFontComboBoxEx(this);
        SetDlgItemId(fonts_[static_cast<size_t>(k)], kStyleRows[k].fontList);
        fonts_[static_cast<size_t>(k)]->setGeometry(MapDialogRect(QRect(90, y, 110, 13)));
        auto* bold = new QCheckBox(this);
        SetDlgItemId(bold, kStyleRows[k].bold);
        bold->setGeometry(MapDialogRect(QRect(208, y + 2, 10, 10)));
        auto* italic = new QCheckBox(this);
        SetDlgItemId(italic, kStyleRows[k].italic);
        italic->setGeometry(MapDialogRect(QRect(232, y + 2, 10, 10)));
        // Fires for changes made by code as well as by the user. Without the showing_ test, merely
        // displaying a style whose face is not in the list would overwrite that face with an empty
        // one.
        connect(fonts_[static_cast<size_t>(k)], &QComboBox::currentIndexChanged, this, [this, k] {
            if (!showing_) {
                OnFontChange(k);
            }
        });
        // Unlike toggled, clicked is not emitted by setChecked, so ShowLevel can set the boxes
        // without a guard.
        connect(bold, &QCheckBox::clicked, this, [this, k] { OnStyleBoxClicked(k); });
        connect(italic, &QCheckBox::clicked, this, [this, k] { OnStyleBoxClicked(k); });
    }
    // One ampersand shows.
    label("Operators & Symbols:", 7, 206, 80);
    auto* sets = new QComboBox(this);
    SetDlgItemId(sets, kFontSetList);
    sets->setGeometry(MapDialogRect(QRect(90, 204, 160, 13)));
    connect(levels, &QComboBox::currentIndexChanged, this, [this] {
        // Adding the first item to an empty combo box already selects it and emits this signal;
        // loaded_ holds ShowLevel back until the setup is complete.
        if (loaded_) {
            ShowLevel();
        }
    });
}

// Builds the entries once and gives the same set to every list. BuildControls must have created
// the lists, as they are used without a null test.
void CDefineStylePage::FillFontLists() {
    std::vector<FontListModel::Entry> entries;
    for (FontFamilyEntry& family : ReferenceFonts().FamilyFormats()) {
        if (family.name.empty() || family.name[0] == '@') {
            continue;  // vertical-writing families
        }
        // OpenType fonts with CFF outlines are entered just like TrueType ones; Type 1 families
        // are listed without that mark. The name is moved out, so it must not be read after this
        // switch.
        switch (family.format) {
            case FontFamilyFormat::kTrueType:
            case FontFamilyFormat::kOpenTypeCff:
                entries.push_back({std::move(family.name), true, kFontTypeTrueType});
                break;
            case FontFamilyFormat::kType1:
                entries.push_back({std::move(family.name), false, 0});
                break;
            case FontFamilyFormat::kBitmap:
                break;  // raster fonts are not offered
        }
    }
    for (CFontComboBoxEx* list : fonts_) {
        list->AddFonts(entries);
    }
}

void CDefineStylePage::OnInitDialog() {
    BuildControls();
    showing_ = true;
    FillFontLists();
    for (CFontComboBoxEx* list : fonts_) {
        // Clears any selection that filling the list may have made, so a page without a document
        // shows no font.
        list->setCurrentIndex(-1);
    }
    showing_ = false;
    // Without a document or view the level list stays empty and loaded_ stays false; Level() then
    // answers 0.
    if (GetActiveQuintalexDoc() == nullptr || GetActiveQuintalexView() == nullptr) {
        return;
    }
    for (const char* level : kLevels) {
        LevelList()->addItem(QString::fromLatin1(level));
    }
    LevelList()->setCurrentIndex(0);
    for (const char* set : kFontSets) {
        FontSetList()->addItem(QString::fromLatin1(set));
    }
    // Widens only the drop-down, so long entries can be read while the closed box keeps its size.
    FontSetList()->view()->setMinimumWidth(310);
    FontSetList()->setCurrentIndex(0);
    loaded_ = true;
    // Needed explicitly, because the index changes above came while loaded_ was still false.
    ShowLevel();
}

// An empty list has index -1; mapping that to 0 keeps 11 * level + row from going negative.
int CDefineStylePage::Level() const {
    const int level = LevelList() != nullptr ? LevelList()->currentIndex() : 0;
    return level >= 0 && level < kStyleLevelCount ? level : 0;
}

void CDefineStylePage::ShowLevel() {
    const int v = Level();
    showing_ = true;
    for (int k = 0; k < kStyleRowCount; ++k) {
        // For example, Vector (row 5) in the sub boxes (level 1) is style 11 * 1 + 5 = 16.
        const PageStyle& style = styles_[static_cast<size_t>(11 * v + k)];
        CFontComboBoxEx* list = fonts_[static_cast<size_t>(k)];
        list->setCurrentIndex(list->FindFace(std::string_view(style.face).substr(0, kNameLimit)));
        // Bit 1 is bold and bit 2 is italic, so a value of 3 checks both boxes.
        BoldBox(k)->setChecked((style.bits & 1) != 0);
        ItalicBox(k)->setChecked((style.bits & 2) != 0);
    }
    showing_ = false;
}

// With no entry selected the stored face becomes empty. Otherwise the name is cut to the limit and
// kept as Latin-1 bytes.
void CDefineStylePage::OnFontChange(int row) {
    if (row < 0 || row >= kStyleRowCount) {
        return;
    }
    const QString text = fonts_[static_cast<size_t>(row)]->currentIndex() >= 0
                             ? fonts_[static_cast<size_t>(row)]->currentText().left(kFaceLimit)
                             : QString();
    styles_[static_cast<size_t>(11 * Level() + row)].face = text.toLatin1().toStdString();
}

// Reads both boxes whichever was clicked, and other bits do not survive: a stored 5 shown as bold
// becomes 3 once italic is checked.
void CDefineStylePage::OnStyleBoxClicked(int row) {
    if (row < 0 || row >= kStyleRowCount) {
        return;
    }
    // The word is replaced whole.
    styles_[static_cast<size_t>(11 * Level() + row)].bits =
        (BoldBox(row)->isChecked() ? 1u : 0u) | (ItalicBox(row)->isChecked() ? 2u : 0u);
}

// Also null for a valid row as long as BuildControls has not run.
CFontComboBoxEx* CDefineStylePage::FontList(int row) const {
    return row >= 0 && row < kStyleRowCount ? fonts_[static_cast<size_t>(row)] : nullptr;
}
QComboBox* CDefineStylePage::LevelList() const { return GetDlgItem<QComboBox>(this, kLevelList); }
QComboBox* CDefineStylePage::FontSetList() const { return GetDlgItem<QComboBox>(this, kFontSetList); }
// Neither box getter checks the row before it indexes kStyleRows, so callers must pass one in
// range, as the click handler does by testing first.
QCheckBox* CDefineStylePage::BoldBox(int row) const { return GetDlgItem<QCheckBox>(this, kStyleRows[row].bold); }
QCheckBox* CDefineStylePage::ItalicBox(int row) const {
    return GetDlgItem<QCheckBox>(this, kStyleRows[row].italic);
}
