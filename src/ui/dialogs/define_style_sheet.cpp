/*
 * Runs a modal sheet whose four pages edit the style settings of the active document. On the first
 * show it creates the pages, takes the saved copy from the document, starts the working copy from
 * it and adds the buttons. Data then flows from pages to working copy (ApplyPages) and on to the
 * document, or from a settings record back into the pages (FillPages). The gap block is the
 * exception: it is edited in the document itself, so OK and FillPages treat it apart. The space
 * kinds belong to the application and are saved and restored beside the record.
 */
#include "ui/dialogs/define_style_sheet.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>
#include <string>

#include "app/app_modes.h"
#include "app/framework/dialog_items.h"
#include "app/framework/modal_runner.h"
#include "app/framework/resources.h"
#include "app/quintalex_app.h"
#include "app/quintalex_doc.h"
#include "app/quintalex_view.h"
#include "editing/ceqn_editor.h"
#include "foundation/myinputstream.h"
#include "model/arrow_presets.h"
#include "model/qxf_equation.h"
#include "model/qxf_reader.h"
#include "model/settings.h"
#include "platform/messages.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/text_routines.h"
#include "ui/dialogs/shape_page.h"
#include "ui/dialogs/size_page.h"
#include "ui/dialogs/spacing_page.h"
#include "ui/dialogs/style_page.h"

namespace {

// Start position and size only; OnInitDialog enlarges the sheet when its pages need more room.
constexpr int kLeft = 100;
constexpr int kTop = 100;
constexpr int kWidth = 337;
constexpr int kHeight = 290;
constexpr int kButtonFontPixels = 12;  // 9 points on a 96 dpi screen
// The settings files are a few kilobytes; anything far larger is no settings file.
constexpr size_t kSettingsFileLimit = 1u << 20;
// The check box of the size page that shows the option word, and the one of the second script page.
constexpr int kOptionBox = 1370;
constexpr uint32_t kFontSetCount = 3;  // factory font sets; the list's fourth entry keeps the document's
constexpr int kDocumentFontSet = 3;
constexpr uint32_t kScriptOverBarIndex = 143;

CDefineStyleSheet::DefineCommand& DefineHook() {
    // One hook shared by all sheets, built on first use. While it is empty it tests false and OnOK
    // calls the engine's own command.
    static CDefineStyleSheet::DefineCommand hook;
    return hook;
}

// The application's loaded kinds and the kinds typing reads, together.
void SetApplicationSpaceKinds(int16_t space, int16_t shiftSpace) {
    // The settings are read, changed in two fields and written back whole, so the other fields
    // keep their values. Without an application object only the kinds used for typing change.
    if (CQuintalexApp* app = CQuintalexApp::Instance()) {
        CQuintalexApp::Settings settings = app->GetSettings();
        settings.Space2 = space;
        settings.SpaceShift = shiftSpace;
        app->SetSettings(settings);
    }
    SetSpaceKindSettings(space, shiftSpace);
}

void SelectSpaceKind(QComboBox* list, uint32_t kind) {
    if (list != nullptr) {
        list->setCurrentIndex(static_cast<int>(SpaceKindToListIndex(kind)));
    }
}

// A list's position for a 1-based design number; none for a number the list lacks.
void SelectDesign(QComboBox* list, int32_t design) {
    if (list != nullptr) {
        // In a list of 3, design 3 selects position 2, while designs 0 and 4 select nothing (-1).
        // ApplyPages skips a list at -1, so the working design survives a number the list cannot
        // show.
        list->setCurrentIndex(design >= 1 && design <= list->count() ? design - 1 : -1);
    }
}

// The factory font set whose 16 names are those given, else the document's own set.
int FontSetOf(const mystring (&fonts)[qxf_settings::kFonts]) {
    // Sets are tried in order and the first full match wins. One differing name ends the inner
    // loop and rules that set out; with fonts that fail all three sets the result is 3, the
    // document's entry.
    for (uint32_t set = 0; set < kFontSetCount; ++set) {
        bool same = true;
        for (uint32_t j = 0; j < qxf_settings::kFonts && same; ++j) {
            same = !(fonts[j] != ceqn_table::GetDefaultFont2(set, j));
        }
        if (same) {
            return static_cast<int>(set);
        }
    }
    return kDocumentFontSet;
}

}  // namespace

CDefineStyleSheet::CDefineStyleSheet(int32_t captionId, QWidget* parent, int selectPage)
    : PropertySheet(QString::fromLatin1(LoadStringResource(captionId).c_str()), parent),
      spacing_(new CDefineSpacingPage),
      style_(new CDefineStylePage),
      size_(new CDefineSizePage),
      shape_(new CDefineShapePage) {
    // The order of these calls gives the pages their positions, which must agree with kSpacingPage
    // to kShapePage: SetActivePage and the creation orders address pages by number.
    AddPage(spacing_);
    AddPage(style_);
    AddPage(size_);
    AddPage(shape_);
    SetActivePage(selectPage);
    setGeometry(kLeft, kTop, kWidth, kHeight);
}

CDefineStyleSheet::~CDefineStyleSheet() {
    // A sheet destroyed while still shown no longer reaches this class's hideEvent, so the
    // application filter is taken off here.
    if (filtering_) {
        qApp->removeEventFilter(this);
    }
}

void CDefineStyleSheet::SetDefineCommandForTests(DefineCommand command) { DefineHook() = std::move(command); }

int CDefineStyleSheet::DoModal() {
    // A start page outside 0 to 3 falls back to Spacing: 7 opens page 0. ActivateAllPages applies
    // the same rule on the first show.
    SetActivePage(startPage >= kSpacingPage && startPage <= kShapePage ? startPage : kSpacingPage);
    return RunModal(*this);
}

QPushButton* CDefineStyleSheet::Button(int id) const {
    // Ids start at 1 and slots at 0, so id 6 reads slot 5, and 0 or 7 gives null. A valid id also
    // gives null until CreateButtons has run, which it does not when there is no equation to edit.
    return id >= 1 && id <= static_cast<int>(buttons_.size()) ? buttons_[static_cast<size_t>(id - 1)] : nullptr;
}

// ---- Opening ----

void CDefineStyleSheet::showEvent(QShowEvent* event) {
    // Set-up runs once, at the first show that does not come from the window system. The pages are
    // created before the base class handles the event; OnInitDialog measures them afterwards.
    const bool first = !event->spontaneous() && !initialised_;
    if (first) {
        initialised_ = true;
        ActivateAllPages();
    }
    PropertySheet::showEvent(event);
    if (first) {
        OnInitDialog();
    }
    // The filter is installed at every show and removed at every hide; filtering_ keeps the two
    // calls paired, so a hidden sheet intercepts no keys.
    if (!filtering_) {
        qApp->installEventFilter(this);
        filtering_ = true;
    }
}

void CDefineStyleSheet::hideEvent(QHideEvent* event) {
    if (filtering_) {
        qApp->removeEventFilter(this);
        filtering_ = false;
    }
    PropertySheet::hideEvent(event);
}

void CDefineStyleSheet::ActivateAllPages() {
    // Row n is the creation order for start page n. Each row names all four pages and ends with
    // the start page, so starting at 1 creates 3, 0, 2, 1. All are created at once because
    // ApplyPages and FillPages skip a page that does not exist yet.
    static constexpr int kOrders[4][4] = {{3, 2, 1, 0}, {3, 0, 2, 1}, {3, 0, 1, 2}, {0, 2, 1, 3}};
    const int start = startPage >= kSpacingPage && startPage <= kShapePage ? startPage : kSpacingPage;
    for (int page : kOrders[start]) {
        CreatePage(page);
    }
    SetActivePage(start);
}

void CDefineStyleSheet::OnInitDialog() {
    // The sheet is at least as wide as its widest page and a margin.
    int widest = 0;
    for (int i = 0; i < GetPageCount(); ++i) {
        const PropertyPage* page = GetPage(i);
        // A page may hold children beyond its minimum width, so both are measured; right() is the
        // last pixel inside, hence the + 1. A widest page of 330 asks for 350, more than the
        // initial 337, and the sheet grows.
        widest = std::max({widest, page->minimumWidth(), page->childrenRect().right() + 1});
    }
    if (width() < widest + 20) {
        resize(widest + 20, height());
    }
    // Large enough, now and at its smallest, for every spacing sub-page to show whole.
    if (spacing_->IsCreated()) {
        // The layout is brought up to date first, so that the spacing page's size below reflects
        // the width just set. A page of 300 x 200 that needs 320 x 180 then lacks 20 x 0: a
        // surplus in one direction never shrinks the sheet.
        if (QLayout* sheetLayout = layout()) {
            sheetLayout->activate();
        }
        const QSize lack = (spacing_->WholeSize() - spacing_->size()).expandedTo(QSize(0, 0));
        const QSize whole = size() + lack;
        setMinimumSize(minimumSize().expandedTo(whole));
        resize(size().expandedTo(whole));
    }
    LoadSavedCopy();
    if (ActiveSpacingEquation() == nullptr) {
        return;  // nothing to edit: the sheet stays without its buttons
    }
    // The working copy starts equal to the saved one, so whatever the pages cannot supply later
    // keeps its opening value.
    working_ = saved_;
    workingSpace_ = savedSpace_;
    workingShiftSpace_ = savedShiftSpace_;
    CreateButtons();
}

void CDefineStyleSheet::CreateButtons() {
    static constexpr struct {
        int id;
        const char* text;
        int row;
        int column;
    } kButtons[] = {{kFactorySettingButton, "&Factory Setting", 0, 0}, {kMakeDefaultButton, "&Make Default", 0, 1},
                    {kUseDefaultButton, "&Use Default", 0, 2},         {kPreviewButton, "&Preview", 1, 0},
                    {kOkButton, "OK", 1, 1},                           {kCancelButton, "Cancel", 1, 2}};
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(7);
    grid->setVerticalSpacing(5);
    const QFont font = UiFont("MS Shell Dlg", false, kButtonFontPixels);
    for (const auto& b : kButtons) {
        auto* button = new QPushButton(QString::fromLatin1(b.text), this);
        SetDlgItemId(button, b.id);
        button->setFont(font);
        button->setAutoDefault(false);  // Enter is the sheet's OK wherever the focus is
        grid->addWidget(button, b.row, b.column);
        buttons_[static_cast<size_t>(b.id - 1)] = button;
        // The sheet is already visible at this point, and Qt leaves a child added to a visible
        // parent hidden until it is shown explicitly.
        button->show();
    }
    ButtonArea()->addLayout(grid);
    // Button() reads the slots filled by the loop above, so the connections have to come after it.
    connect(Button(kFactorySettingButton), &QPushButton::clicked, this, [this] { OnFactorySetting(); });
    connect(Button(kMakeDefaultButton), &QPushButton::clicked, this, [this] { OnMakeDefault(); });
    connect(Button(kUseDefaultButton), &QPushButton::clicked, this, [this] { OnUseDefault(); });
    connect(Button(kOkButton), &QPushButton::clicked, this, [this] { OnOK(); });
    connect(Button(kCancelButton), &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(Button(kPreviewButton), &QPushButton::clicked, this, [this] { OnPreview(); });
}

bool CDefineStyleSheet::eventFilter(QObject* watched, QEvent* event) {
    // An application filter sees the events of every object. The widget test makes the cast valid,
    // and the window test limits the keys to this sheet: a drop-down list that is open is a window
    // of its own and keeps its Enter and Esc.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                OnOK();
                return true;
            case Qt::Key_Escape:
                OnCancel();
                return true;
            default:
                break;
        }
    }
    return PropertySheet::eventFilter(watched, event);
}

// ---- Copies ----

void CDefineStyleSheet::LoadSavedCopy() {
    CQuintalexDoc* doc = GetActiveQuintalexDoc();
    if (doc == nullptr) {
        return;
    }
    // The record comes from the document and the two space kinds from the application's typing
    // settings. RestoreSavedCopy returns each to the same place.
    saved_ = StyleRecord::From(*doc->Engine());
    savedSpace_ = static_cast<int16_t>(GetSpaceKindSetting(false));
    savedShiftSpace_ = static_cast<int16_t>(GetSpaceKindSetting(true));
}

void CDefineStyleSheet::RestoreSavedCopy() {
    ceqn* equation = ActiveSpacingEquation();
    if (equation == nullptr) {
        return;
    }
    saved_.Put(*equation);
    SetApplicationSpaceKinds(savedSpace_, savedShiftSpace_);
}

bool CDefineStyleSheet::PagesValid() {
    // Pages not yet created hold no input and pass. Size is checked before Spacing, so with errors
    // on both the size page comes to the front first. Callers stop on false before they change
    // anything.
    if (size_->IsCreated() && !size_->FieldsValid()) {
        SetActivePage(kSizePage);
        return false;
    }
    if (spacing_->IsCreated() && !spacing_->FieldsValid()) {
        Messages().Beep(kBeepStop);
        SetActivePage(kSpacingPage);
        return false;
    }
    return true;
}

void CDefineStyleSheet::ApplyPages() {
    if (ActiveSpacingEquation() == nullptr) {
        return;
    }
    StyleRecord& w = working_;
    // A row or list without a usable choice keeps the working value.
    if (spacing_->IsCreated()) {
        for (const SpacingRowValue& row : spacing_->ReadRows()) {
            if (row.index >= ceqn::kSpacingCount) {
                continue;
            }
            // The baseline row in unit 0 changes only the number and leaves the stored unit alone.
            // A value of 0.5 is below the bound of 1 and is dropped. Other rows need a unit from
            // kPercent to kPica and replace both unit and value.
            if (row.index == kBaselineIndex && row.unit == 0) {
                if (row.value >= 1.0f) {
                    w.tables.spacing[row.index].value = row.value;
                }
            } else if (row.unit >= cunit::kPercent && row.unit <= cunit::kPica) {
                w.tables.spacing[row.index] = cunit(row.unit, row.value);
            }
        }
    }
    if (style_->IsCreated() && style_->Loaded()) {
        const auto& styles = style_->Styles();
        for (uint32_t i = 0; i < ceqn::kStyleCount; ++i) {
            w.tables.styles[i].face.Assign(styles[i].face.data(), styles[i].face.size());
            w.tables.styles[i].bits = styles[i].bits;
        }
        // The fourth entry brings back the fonts the document had at opening, even after a factory
        // set was chosen in between. With no selection (-1) neither branch runs and the working
        // fonts stay.
        const int set = style_->FontSetList()->currentIndex();
        fontSet_ = static_cast<int16_t>(set);
        for (uint32_t j = 0; j < ceqn::kFontCount; ++j) {
            if (set == kDocumentFontSet) {
                w.fonts[j] = saved_.fonts[j];
            } else if (set >= 0 && set < static_cast<int>(kFontSetCount)) {
                w.fonts[j] = ceqn_table::GetDefaultFont2(static_cast<uint32_t>(set), j);
            }
        }
    }
    if (size_->IsCreated()) {
        for (const SizeRowValue& row : size_->ReadRows()) {
            if (row.index < ceqn::kSizeCount && row.unit >= cunit::kPercent && row.unit <= cunit::kPica) {
                w.tables.sizes[row.index] = cunit(row.unit, row.value);
            }
        }
    }
    if (shape_->IsCreated() && shape_->Loaded()) {
        // List positions start at 0 and designs at 1, so position 2 of the sum list becomes
        // sumStyle 3; SelectDesign does the reverse. A list without a selection leaves the working
        // value as it is.
        const int space = shape_->List(CDefineShapePage::kSpaceList)->currentIndex();
        const int shiftSpace = shape_->List(CDefineShapePage::kShiftSpaceList)->currentIndex();
        if (space >= 0) {
            workingSpace_ = static_cast<int16_t>(SpaceKindFromListIndex(static_cast<uint32_t>(space)));
            AppProfile().WriteInt(kSettingSection, "Space2", workingSpace_);
        }
        if (shiftSpace >= 0) {
            workingShiftSpace_ = static_cast<int16_t>(SpaceKindFromListIndex(static_cast<uint32_t>(shiftSpace)));
            AppProfile().WriteInt(kSettingSection, "SpaceShift", workingShiftSpace_);
        }
        const int sum = shape_->List(CDefineShapePage::kSumList)->currentIndex();
        const int integral = shape_->List(CDefineShapePage::kIntegralList)->currentIndex();
        if (sum >= 0) {
            w.sumStyle = static_cast<uint32_t>(sum) + 1;
        }
        if (integral >= 0) {
            w.intStyle = static_cast<uint32_t>(integral) + 1;
        }
        // The heads are always built from the five spin numbers here; whether a preset replaces
        // them is decided later, in ChooseArrowHeads.
        BuildArrowHeads(shape_->SpinNumbers(), w.leftArrow, w.rightArrow);
    }
}

void CDefineStyleSheet::ChooseArrowHeads(ceqn& equation) const {
    const int preset = shape_->IsCreated() ? shape_->List(CDefineShapePage::kPresetList)->currentIndex() : 0;
    const ceqn_glyph* left = GetPresetLeftArrow(preset);
    const ceqn_glyph* right = GetPresetRightArrow(preset);
    // Each side is decided on its own: the preset's glyph where there is one, else the head built
    // from the numbers. The working copy is not changed, so Make Default can still store the built
    // heads.
    equation.leftArrow = left != nullptr ? *left : working_.leftArrow;
    equation.rightArrow = right != nullptr ? *right : working_.rightArrow;
}

void CDefineStyleSheet::WriteWorkingShapes(ceqn& equation) const {
    // Arrow heads are left to the callers: Preview and OK go through ChooseArrowHeads, Make
    // Default takes the working heads.
    equation.sumStyle = working_.sumStyle;
    equation.intStyle = working_.intStyle;
}

// ---- Buttons ----

void CDefineStyleSheet::OnPreview() {
    if (!PagesValid()) {
        return;
    }
    ceqn* equation = ActiveSpacingEquation();
    if (equation == nullptr) {
        return;
    }
    // The pages are gathered first, then written straight into the equation without the command
    // that OK records. The sheet stays open, and Cancel can still put the saved copy back.
    ApplyPages();
    // The gap block is the document's already: the TeX rule page writes it there.
    working_.PutSpacing(*equation);
    working_.PutStyles(*equation);
    working_.PutSizes(*equation);
    working_.PutFonts(*equation);
    WriteWorkingShapes(*equation);
    SetApplicationSpaceKinds(workingSpace_, workingShiftSpace_);
    ChooseArrowHeads(*equation);
    RefreshActiveDocumentAfterSettings();
}

void CDefineStyleSheet::OnOK() {
    if (!PagesValid()) {
        return;
    }
    // done() is called directly because accept() is overridden to call OnOK and would recurse. The
    // sheet closes before the document is looked up, so OK without a document or view simply
    // closes it.
    done(QDialog::Accepted);
    CQuintalexDoc* doc = GetActiveQuintalexDoc();
    if (doc == nullptr || GetActiveQuintalexView() == nullptr) {
        return;
    }
    ApplyPages();
    ceqn_editor& engine = *doc->Engine();
    // The document goes back to the gap block it had when the sheet opened, so that the command keeps that one
    // for Undo; the working copy takes the block the TeX rule page built.
    for (uint32_t r = 0; r < ceqn::kGapRows; ++r) {
        for (uint32_t c = 0; c < ceqn::kGapColumns; ++c) {
            // If a cell was 10 at opening and the rule page made it 14, the working copy takes 14
            // and the document returns to 10. The two assignments must stay in this order, or the
            // user's value is lost.
            working_.tables.gaps[r][c] = engine.gaps[r][c];
            engine.gaps[r][c] = saved_.tables.gaps[r][c];
        }
    }
    const bool recorded = DefineHook() ? DefineHook()(engine, working_.tables) : engine.DefineStyleSheet(working_.tables);
    if (!recorded) {
        // Nothing half applied: the document keeps the block the user built and everything else it had.
        working_.PutGaps(engine);
        Messages().Show(kApplyFailed);
        return;
    }
    // The command receives only the tables. Designs, space kinds and arrow heads are written once
    // it has succeeded, so a failure leaves them untouched.
    WriteWorkingShapes(engine);
    SetApplicationSpaceKinds(workingSpace_, workingShiftSpace_);
    ChooseArrowHeads(engine);
    RefreshActiveDocumentAfterSettings();
}

void CDefineStyleSheet::OnCancel() {
    // As in OnOK, done() avoids the overridden reject(), which leads back here. Closing the window
    // by its title bar takes this path too.
    done(QDialog::Rejected);
    RestoreSavedCopy();
    RefreshActiveDocumentAfterSettings();
}

void CDefineStyleSheet::OnMakeDefault() {
    if (!PagesValid()) {
        return;
    }
    CQuintalexDoc* doc = GetActiveQuintalexDoc();
    if (doc == nullptr || GetActiveQuintalexView() == nullptr) {
        return;
    }
    ApplyPages();
    // SaveDefaultStyleSet takes no settings as arguments and works from the document, so the
    // working copy has to be written there first.
    ceqn& equation = *doc->Engine();
    working_.PutSpacing(equation);
    working_.PutStyles(equation);
    working_.PutSizes(equation);
    working_.PutFonts(equation);
    WriteWorkingShapes(equation);
    // The heads the numbers build, whatever preset is chosen.
    equation.leftArrow = working_.leftArrow;
    equation.rightArrow = working_.rightArrow;
    AppProfile().WriteInt(kSettingSection, "Space2", workingSpace_);
    AppProfile().WriteInt(kSettingSection, "SpaceShift", workingShiftSpace_);
    doc->SaveDefaultStyleSet();
}

void CDefineStyleSheet::OnFactorySetting() {
    if (ActiveSpacingEquation() == nullptr) {
        return;
    }
    // The pages are refilled, but apart from the gap block nothing reaches the document until
    // Preview, OK or Make Default.
    FillPages(QxfBuiltInSettings(), true);
}

void CDefineStyleSheet::OnUseDefault() {
    if (ActiveSpacingEquation() == nullptr) {
        return;
    }
    const std::string path = QxfDefaultSettingsPath();
    // A missing file is an ordinary case and leads to the factory settings without a message; a
    // file that exists but cannot be read is reported below.
    if (path.empty() || !PathExists(path)) {
        OnFactorySetting();
        return;
    }
    std::string bytes;
    std::string error;
    // The file is read into a separate reader and the pages are filled only after the whole import
    // succeeds. An empty file counts as unreadable.
    ceqn_import_mgr reader;
    bool read = ReadFileLimited(path, bytes, error, kSettingsFileLimit) && !bytes.empty();
    if (read) {
        mybufferinputstream stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
        read = reader.ImportSettings(&stream);
    }
    if (!read) {
        // A file not read to the end of its settings would give a mix of its values and the reader's.
        Messages().Show("The default settings file\n\n   " + path +
                        "   \n\ncannot be read or is damaged. The factory settings are shown instead.");
        OnFactorySetting();
        return;
    }
    FillPages(reader.settings, false);
}

void CDefineStyleSheet::FillPages(const qxf_settings& s, bool factory) {
    ceqn* equation = ActiveSpacingEquation();
    if (equation == nullptr) {
        return;
    }
    // The last cell of the gap block serves as the option word. Its box on the size page is
    // checked only by a factory fill with a nonzero word; a fill from the default file clears it.
    const uint32_t option = static_cast<uint32_t>(s.gaps[ceqn::kGapRows - 1][ceqn::kGapColumns - 1]);
    // Size page.
    if (size_->Loaded()) {
        for (uint32_t i = 0; i < ceqn::kSizeCount; ++i) {
            size_->WriteRow(i, s.sizes[i].value, s.sizes[i].unit);
        }
        if (auto* box = GetDlgItem<QCheckBox>(size_, kOptionBox)) {
            box->setChecked(factory && option != 0);
        }
    }
    // Style page.
    if (style_->Loaded()) {
        auto& styles = style_->Styles();
        for (uint32_t i = 0; i < ceqn::kStyleCount; ++i) {
            styles[i].face.assign(s.styles[i].face.c_str(), s.styles[i].face.GetLength());
            styles[i].bits = s.styles[i].bits;
        }
        {
            // The list's change signal is held back while the level is reset, and ShowLevel is
            // called once afterwards, when all the new styles are in place.
            const QSignalBlocker blocker(style_->LevelList());
            style_->LevelList()->setCurrentIndex(0);
        }
        style_->ShowLevel();
        // A factory fill selects set 0 outright. For the default file the set is found by
        // comparing font names, and fonts that match no set select the document's entry.
        style_->FontSetList()->setCurrentIndex(factory ? 0 : FontSetOf(s.fonts));
    }
    // Spacing sub-pages.
    if (spacing_->IsCreated()) {
        for (uint32_t i = 0; i < ceqn::kSpacingCount; ++i) {
            spacing_->WriteRow(i, s.spacing[i].value, s.spacing[i].unit);
        }
        if (auto* box = GetDlgItem<QCheckBox>(spacing_->SubPage(kSpacingScript2), kOptionBox)) {
            // This box follows the sign of a spacing value, whichever source the record came from:
            // 0 clears it and anything above 0 checks it.
            box->setChecked(s.spacing[kScriptOverBarIndex].value > 0.0f);
        }
    }
    // The gap block goes to the document and the working copy at once: the TeX rule page edits the document's.
    std::memcpy(equation->gaps, s.gaps, sizeof equation->gaps);
    std::memcpy(working_.tables.gaps, s.gaps, sizeof working_.tables.gaps);
    // The rule page is refreshed only after the copy above, because it works on the document's
    // block.
    if (spacing_->IsCreated() && spacing_->TeXRulePage() != nullptr && spacing_->TeXRulePage()->IsCreated()) {
        spacing_->TeXRulePage()->ShowGapBlock();
    }
    // Shape page.
    if (shape_->Loaded()) {
        // The space kinds are not taken from the record. A factory fill selects kinds 5 and 6; Use
        // Default reads them from the profile, with the same two numbers as fallbacks.
        if (factory) {
            SelectSpaceKind(shape_->List(CDefineShapePage::kSpaceList), 5);
            SelectSpaceKind(shape_->List(CDefineShapePage::kShiftSpaceList), 6);
        } else {
            SelectSpaceKind(shape_->List(CDefineShapePage::kSpaceList),
                            static_cast<uint32_t>(AppProfile().GetInt(kSettingSection, "Space2", 5)));
            SelectSpaceKind(shape_->List(CDefineShapePage::kShiftSpaceList),
                            static_cast<uint32_t>(AppProfile().GetInt(kSettingSection, "SpaceShift", 6)));
        }
        SelectDesign(shape_->List(CDefineShapePage::kSumList), s.sumStyle);
        SelectDesign(shape_->List(CDefineShapePage::kIntegralList), s.integralStyle);
        shape_->List(CDefineShapePage::kPresetList)->setCurrentIndex(0);
        // The numbers are recovered from the left head alone, and the preset returns to its first
        // entry. The two arrays run in parallel, so their order must match; the fields are
        // refreshed once, after all five spins are set.
        const ArrowNumbers n = ReadArrowNumbers(s.arrowLeft);
        const int numbers[5] = {n.height, n.peak, n.center, n.thickness, n.scale};
        const int spins[5] = {CDefineShapePage::kHeightSpin, CDefineShapePage::kPeakSpin,
                              CDefineShapePage::kCenterSpin, CDefineShapePage::kThicknessSpin,
                              CDefineShapePage::kScaleSpin};
        for (int i = 0; i < 5; ++i) {
            shape_->Spin(spins[i])->setValue(static_cast<int16_t>(numbers[i]));
        }
        shape_->RefreshArrowFields();
    }
}
