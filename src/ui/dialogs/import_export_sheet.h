// The "Import/Export Options" sheet: seven pages over a working copy of the import/export options, with
// Factory Setting, Cancel and OK. The General page also keeps the picture rates and the PNG resolution of section
// "QXSetting", written to the profile when the sheet ends with OK. Nothing is stored on Cancel.
#pragma once

#include <QCheckBox>
#include <QString>

#include <cstdint>
#include <functional>
#include <string>

#include "app/framework/property_sheet.h"
#include "platform/import_export_options.h"

class CImportExportSheet;
class QButtonGroup;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

// A check box whose text wraps onto the lines its height gives it. Its height follows its width (the text wrapped
// beside the box), so that fitting makes it taller, never wider.
class CWrappingCheckBox : public QCheckBox {
public:
    explicit CWrappingCheckBox(const QString& text, QWidget* parent = nullptr) : QCheckBox(text, parent) {}
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    // A click anywhere on the box or its lines toggles it.
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

// What the pages share: the sheet, the page font and size in dialog units, and the working values.
class CImportExportPage : public PropertyPage {
public:
    CImportExportPage(const char* caption, const char* fontFace, int widthUnits, int heightUnits);
    // Moves the working values into the controls (when the page was built).
    virtual void LoadFromValues() = 0;
    void SetSheet(CImportExportSheet* sheet) { owner_ = sheet; }

protected:
    ImpExpOptionValues& Values() const;
    CImportExportSheet* Owner() const { return owner_; }

    // Controls placed in dialog units of the page font. Texts are as the program writes them ("&&" shows "&").
    QCheckBox* AddCheck(int id, const char* text, int x, int y, int cx, int cy = 10);
    QRadioButton* AddRadio(int id, const char* text, int x, int y, int cx, int cy = 10);
    void AddGroup(const char* text, int x, int y, int cx, int cy);
    void AddLabel(const char* text, int x, int y, int cx, int cy = 8);
    QComboBox* AddDropList(int id, std::initializer_list<const char*> items, int x, int y, int cx);
    QWidget* Place(QWidget* control, int x, int y, int cx, int cy);
    // After the controls were placed: one-line texts get the width they need, the page widens to hold them.
    void FitContents();

    // A drop-down list showing a stored index: no selection for an index outside the list.
    static void ShowIndex(QComboBox* list, int index);
    // The selected index, or the stored value when nothing is selected.
    static int16_t ChosenIndex(const QComboBox* list, int16_t stored);
    static void ShowCheck(QCheckBox* box, int32_t value) { box->setChecked(value == 1); }

private:
    CImportExportSheet* owner_ = nullptr;
};

class CImportExportGeneralPage : public CImportExportPage {
public:
    CImportExportGeneralPage();
    void OnInitDialog() override;
    void OnOK() override;
    void LoadFromValues() override;
    // The rate fields show these texts (Factory Setting).
    void SetRateTexts(const QString& copyRate, const QString& exportRate);

private:
    QCheckBox* ole_ = nullptr;
    QCheckBox* wmf_ = nullptr;
    QCheckBox* bitmap_ = nullptr;
    QCheckBox* text_ = nullptr;
    QComboBox* textKind_ = nullptr;
    QComboBox* copyRate_ = nullptr;
    QComboBox* exportRate_ = nullptr;
    QRadioButton* fontVector_ = nullptr;
    QRadioButton* bitmapVector_ = nullptr;
    QCheckBox* pngWhite_ = nullptr;
    QComboBox* pngRes_ = nullptr;
    QCheckBox* epsRgb_ = nullptr;
    QCheckBox* epsByChar_ = nullptr;
    QCheckBox* epsTiff_ = nullptr;
    QCheckBox* epsMathML_ = nullptr;
    QCheckBox* epsMinBox_ = nullptr;
};

// The pages with a box for the shared MathTypeImpMTEF switch: a click sets the working value at once and the
// other built pages follow.
class CImportExportMtefPage : public CImportExportPage {
public:
    using CImportExportPage::CImportExportPage;
    void ShowMtef();

protected:
    void SetMtefBox(QCheckBox* box);

private:
    QCheckBox* mtef_ = nullptr;
};

class CImportExportMathMLPage : public CImportExportMtefPage {
public:
    CImportExportMathMLPage();
    void OnInitDialog() override;
    void OnOK() override;
    void LoadFromValues() override;

private:
    QComboBox* format_ = nullptr;
    QComboBox* entity_ = nullptr;
    QCheckBox* checks_[14] = {};
};

class CImportExportTexPage : public CImportExportMtefPage {
public:
    CImportExportTexPage();
    void OnInitDialog() override;
    void OnOK() override;
    void LoadFromValues() override;

private:
    QCheckBox* checks_[5] = {};
    QComboBox* mathStyle_ = nullptr;
    QComboBox* newLine_ = nullptr;
    QListWidget* packages_ = nullptr;
};

class CImportExportMathTypePage : public CImportExportMtefPage {
public:
    CImportExportMathTypePage();
    void OnInitDialog() override;
    void OnOK() override;
    void LoadFromValues() override;

private:
    QCheckBox* mathML_ = nullptr;
};

class CImportExportAsciiMathPage : public CImportExportPage {
public:
    CImportExportAsciiMathPage();
    void OnInitDialog() override;
    void OnOK() override;
    void LoadFromValues() override;

private:
    QComboBox* delimiter_ = nullptr;
    QCheckBox* omitAsterisk_ = nullptr;
};

class CImportExportMathSpeechPage : public CImportExportPage {
public:
    CImportExportMathSpeechPage();
    void OnInitDialog() override;
    void OnOK() override;
    void LoadFromValues() override;
    // False when the third button is checked and the link is no plain web address; the field then has the focus.
    bool CheckLink();

private:
    void ApplyEndClauseRule();
    void ApplyLinkRule();

    QCheckBox* byWord_ = nullptr;
    QCheckBox* wholeNumber_ = nullptr;
    QCheckBox* dash_ = nullptr;
    QCheckBox* allEnd_ = nullptr;
    QCheckBox* lastEnd_ = nullptr;
    QRadioButton* useSystem_ = nullptr;
    QRadioButton* useDefault_ = nullptr;
    QRadioButton* useLink_ = nullptr;
    QLineEdit* link_ = nullptr;
};

class CImportExportPathPage : public CImportExportPage {
public:
    CImportExportPathPage();
    void OnInitDialog() override;
    void OnOK() override;
    void LoadFromValues() override;

private:
    void Browse(int folder);

    QCheckBox* use_[3] = {};
    QLineEdit* folder_[3] = {};
};

class CImportExportSheet : public PropertySheet {
public:
    enum Folder { kSaveAs = 0, kConvert = 1, kStyleSet = 2 };
    static constexpr int kFactorySettingId = 1000;

    // The sheet over the options (nothing of them changes here); the General page comes first on screen.
    CImportExportSheet(int captionId, const CImportExportOptions& options, QWidget* parent, int firstPage = 0);
    ~CImportExportSheet() override;

    ImpExpOptionValues GetValues() const { return values_; }
    int32_t GetUseDefaultPathSaveAs() const { return use_[kSaveAs]; }
    int32_t GetUseDefaultPathConvert() const { return use_[kConvert]; }
    int32_t GetUseDefaultPathStyleSet() const { return use_[kStyleSet]; }
    std::string GetDefaultPathSaveAs() const { return folders_[kSaveAs]; }
    std::string GetDefaultPathConvert() const { return folders_[kConvert]; }
    std::string GetDefaultPathStyleSet() const { return folders_[kStyleSet]; }

    void OnFactorySetting();
    // OK: refused (the sheet stays open) while the speech link is unusable.
    void accept() override;

    // The folder picker: returns the chosen folder, empty when cancelled. Tests replace it.
    using FolderPicker = std::function<QString(QWidget* parent, const QString& title, const QString& start)>;
    static void SetFolderPicker(FolderPicker picker);
    static QString PickFolder(QWidget* parent, const QString& start);

    // ---- What the pages share ----
    ImpExpOptionValues& WorkingValues() { return values_; }
    int32_t& UseFolder(int folder) { return use_[folder]; }
    std::string& FolderText(int folder) { return folders_[folder]; }
    // The shared MathTypeImpMTEF switch changed: every built page shows it.
    void ShowMtefEverywhere();

protected:
    void showEvent(QShowEvent* event) override;

private:
    ImpExpOptionValues values_;
    ImpExpOptionValues factory_;
    int32_t use_[3] = {};
    std::string folders_[3];
    int32_t factoryUse_[3] = {};
    int firstPage_;
    bool shown_ = false;
    QPushButton* factoryButton_ = nullptr;
    CImportExportGeneralPage* general_;
    CImportExportMathMLPage* mathML_;
    CImportExportTexPage* tex_;
    CImportExportMathTypePage* mathType_;
    CImportExportAsciiMathPage* asciiMath_;
    CImportExportMathSpeechPage* speech_;
    CImportExportPathPage* paths_;
};
