// "StyleSet": named style sets, each a file of the style-sets folder ("<name>.qxs") holding an equation's
// settings without content. The dialog makes sets from the active equation (New), writes it over a set
// (Reassign), renames and deletes sets, previews a set on the active equation, applies one (Apply) and makes one
// the file new equations start from (Make Default). Cancel puts back the settings the equation had when the
// dialog opened. Names are file names: a name that could leave the folder, hide the file or not be written is
// refused, and every file change is made before the list shows it, so the list never names a set it lacks.
#pragma once

#include <QDialog>
#include <QString>

#include <cstdint>
#include <string>

#include "ui/dialogs/style_record.h"

class CIconListBox;
class QLineEdit;
class QPushButton;
class ceqn;
class qxf_settings;

// The small dialogs that ask for a name: "StyleSet Name" (New) and "New StyleSet Name" (Rename). OK takes the
// field's text.
class CStyleSetNameDlg : public QDialog {
public:
    CStyleSetNameDlg(const char* title, const char* label, int fieldId, QWidget* parent = nullptr);
    QString text;
    QLineEdit* Field() const { return field_; }
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* field_;
};

class CStyleSetNewDlg : public CStyleSetNameDlg {
public:
    static constexpr int kNameField = 1115;
    explicit CStyleSetNewDlg(QWidget* parent = nullptr)
        : CStyleSetNameDlg("StyleSet Name", "Enter a StyleSet Name:", kNameField, parent) {}
};

class CStyleSetRenameDlg : public CStyleSetNameDlg {
public:
    static constexpr int kNameField = 1116;
    explicit CStyleSetRenameDlg(QWidget* parent = nullptr)
        : CStyleSetNameDlg("New StyleSet Name", "Enter a New StyleSet Name:", kNameField, parent) {}
};

class CStyleSetDlg : public QDialog {
public:
    static constexpr int kList = 1113;
    static constexpr int kNew = 1106;
    static constexpr int kReassign = 1108;
    static constexpr int kRename = 1110;
    static constexpr int kDelete = 1111;
    static constexpr int kMakeDefault = 1112;
    static constexpr int kPreview = 1105;
    static constexpr int kApply = 1;
    static constexpr int kCancel = 2;
    // Messages (string ids).
    static constexpr int32_t kEnterName = 57654;
    static constexpr int32_t kSelectItem = 57655;
    static constexpr int32_t kNameExists = 57656;
    static constexpr int32_t kConfirmDelete = 57658;
    static constexpr const char* kNameNotAllowed =
        "A StyleSet name becomes a file name: it may not begin with a period, hold a slash or control characters, "
        "or be longer than 200 bytes. Use another name.";
    static constexpr const char* kNotFoundOrInvalid = "The specified StyleSet file is not found or invalid.";
    // The longest name, in bytes of the file name.
    static constexpr int kNameLimit = 200;
    // Style-set files larger than this are no settings file.
    static constexpr size_t kFileLimit = 1u << 20;

    explicit CStyleSetDlg(QWidget* parent = nullptr);
    ~CStyleSetDlg() override;

    // Opens the dialog afresh (saved copy of the active equation's settings, the sets of the folder) and runs it
    // modally.
    int Run();

    void OnNew();
    void OnReassign();
    void OnRename();
    void OnDelete();
    void OnMakeDefault();
    void OnPreview();
    void OnListFocus();
    // Apply and Cancel.
    void accept() override;
    void reject() override;

    // True (after its message) for a name the list may not take: empty, not a plain file name, or the same text
    // as an item other than the item `renaming` in mode 2 (1 New, 2 Rename).
    bool IsNameRejected(const QString& name, int mode, int renaming);
    // Writes the equation's settings to the path (through a temporary beside it); false when it fails.
    static bool WriteStyleSetFile(ceqn* equation, const std::string& path);
    void SaveDocumentSettings();
    void RestoreDocumentSettings();

    CIconListBox* List() const { return list_; }
    QPushButton* Button(int id) const;
    // The style-sets folder (ending with '/') and the path of a set's name; empty for a name that is no plain
    // file name or when there is no folder.
    static std::string Folder();
    static std::string PathOf(const QString& name);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void InitDialog();
    void FillList();
    // Runs a name dialog until it gives a name the list takes (true) or is cancelled (false); the name is trimmed
    // of blanks.
    bool AskName(CStyleSetNameDlg& dialog, int mode, int renaming, QString& name);
    // The selected item's row, or -1 after message 57655.
    int SelectedRow();
    // Inserts a name where the sorted list keeps it; its row.
    int InsertSorted(const QString& name);
    // Reads a set whole and checks that its settings read to their end; false after the message naming it.
    bool ReadStyleSet(const QString& name, std::string& bytes, qxf_settings* settings);
    // Reads the selected set into the active equation; false when nothing was applied.
    bool ApplySelected();

    StyleRecord saved_;
    bool savedTaken_ = false;
    CIconListBox* list_;
    bool listFocused_ = false;
};

// A file-change message: the text, the path in a line of its own.
void ShowFileMessage(const char* text, const std::string& path);
