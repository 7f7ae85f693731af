// "Equation Preferences": the style-definition sheet over the active document's style record. Four pages
// (Define Spacing, Define Style, Define Size, Define Shape) show the record; the sheet keeps the record as it was
// when it opened (the saved copy) and a working copy that it fills from the pages whenever a button needs them.
// Preview writes the working copy into the document at once, OK through one undoable command, Cancel writes the
// saved copy back, Make Default writes the working copy and stores the document's settings as the file new
// equations start from. Factory Setting and Use Default refill every page from the built-in tables or from that
// file. Enter runs OK and Esc Cancel from any control of the sheet; closing its window cancels.
#pragma once

#include <QPointer>

#include <array>
#include <cstdint>
#include <functional>

#include "app/framework/property_sheet.h"
#include "model/ceqn_table.h"
#include "ui/dialogs/style_record.h"

class QPushButton;
class CDefineSpacingPage;
class CDefineStylePage;
class CDefineSizePage;
class CDefineShapePage;
class qxf_settings;

// The sheet's caption string.
inline constexpr int32_t kStyleSheetCaption = 57660;

class CDefineStyleSheet : public PropertySheet {
public:
    // The sheet's own buttons.
    static constexpr int kFactorySettingButton = 1;
    static constexpr int kMakeDefaultButton = 2;
    static constexpr int kUseDefaultButton = 3;
    static constexpr int kOkButton = 4;
    static constexpr int kCancelButton = 5;
    static constexpr int kPreviewButton = 6;
    // The pages by position.
    static constexpr int kSpacingPage = 0;
    static constexpr int kStylePage = 1;
    static constexpr int kSizePage = 2;
    static constexpr int kShapePage = 3;
    // Shown when the style-sheet command could not be recorded.
    static constexpr const char* kApplyFailed =
        "The new settings could not be applied to the equation. The equation keeps its settings.";

    // The sheet with its four pages; caption: a string id. The opener sets startPage before running it.
    CDefineStyleSheet(int32_t captionId, QWidget* parent, int selectPage);
    ~CDefineStyleSheet() override;

    // The page shown first (0 Spacing, 1 Style, 2 Size, 3 Shape; anything else counts as 0).
    int startPage = 0;

    // The sheet run modally; the opener ignores the result.
    int DoModal();

    void OnPreview();
    void OnOK();
    void OnCancel();
    void OnMakeDefault();
    void OnFactorySetting();
    void OnUseDefault();
    // The dialog's own OK and Cancel (title bar, a test's runner) are the sheet's.
    void accept() override { OnOK(); }
    void reject() override { OnCancel(); }

    CDefineSpacingPage* SpacingPage() const { return spacing_; }
    CDefineStylePage* StylePage() const { return style_; }
    CDefineSizePage* SizePage() const { return size_; }
    CDefineShapePage* ShapePage() const { return shape_; }
    QPushButton* Button(int id) const;

    // Tests: the command OK records in place of the engine's style-sheet command (empty: the engine's).
    using DefineCommand = std::function<bool(ceqn_editor& engine, const ceqn_style_sheet& sheet)>;
    static void SetDefineCommandForTests(DefineCommand command);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnInitDialog();
    void ActivateAllPages();
    void CreateButtons();
    void LoadSavedCopy();
    void RestoreSavedCopy();
    // The pages' values are usable (no size of 0 or below, no spacing row under its bound); a page that holds
    // one says so and the sheet stays as it is.
    bool PagesValid();
    void ApplyPages();
    void ChooseArrowHeads(ceqn& equation) const;
    void WriteWorkingShapes(ceqn& equation) const;
    // The page controls from a settings record (the factory tables or the default-settings file).
    void FillPages(const qxf_settings& settings, bool factory);

    ceqn_table tables_;
    StyleRecord saved_;
    StyleRecord working_;
    int16_t savedSpace_ = 5;
    int16_t workingSpace_ = 5;
    int16_t savedShiftSpace_ = 6;
    int16_t workingShiftSpace_ = 6;
    int16_t fontSet_ = 0;
    std::array<QPushButton*, 6> buttons_{};
    CDefineSpacingPage* spacing_;
    CDefineStylePage* style_;
    CDefineSizePage* size_;
    CDefineShapePage* shape_;
    bool initialised_ = false;
    bool filtering_ = false;
};
