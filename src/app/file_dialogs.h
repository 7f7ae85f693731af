// The file dialogs of the program, built on Qt's own file dialog (never the desktop's), so that the naming panel of
// Save As fits into its layout and tests can drive them offscreen.
//
// `CKSFileDialog` shows the file kinds as filters numbered from 1: each filter shows its text exactly and lists
// the files its pattern list names; it opens at the screen centre moved 230 pixels left and 180 up, modal over the
// main window. `CNamingMacroSaveFileDialog` is the Save As dialog: a panel below the standard controls chooses the
// default or a user-defined file-name format, whose expansion is proposed as the file name.
#pragma once

#include <QFileDialog>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <vector>

#include "app/file_kinds.h"
#include "app/name_format.h"

class FileKindProxy;
class QLineEdit;
class QRadioButton;

// Dialog flags.
enum FileDialogFlags : uint32_t {
    kFileDialogOverwritePrompt = 0x1,  // a save asks before it replaces a file
    kFileDialogPathMustExist = 0x2,    // a save needs an existing folder
    kFileDialogHideReadOnly = 0x4,     // no read-only choice (the dialog never offers one)
};

// The folder the file dialogs start in unless the settings or the document give one: the folder of the last file
// chosen in a file dialog of this run, else the user's documents folder (the XDG documents folder), else the home
// folder; never the process's current folder.
QString FileDialogStartFolder();
// The user's documents folder when it exists, else the home folder.
QString DocumentsOrHomeFolder();
// A file was chosen in a file dialog: its folder is where the next dialogs of this run start (an empty name
// forgets it).
void RememberFileDialogFolder(const QString& chosenFile);

class CKSFileDialog : public QFileDialog {
    Q_OBJECT

public:
    // Where the dialog opens, from the centre of the screen.
    static constexpr int kLeftOfCentre = 230;
    static constexpr int kAboveCentre = 180;

    // An open dialog (openMode) accepts any name, existing or not; a save dialog adds the chosen filter's
    // extension to a name typed without one.
    CKSFileDialog(bool openMode, const QString& fileName, uint32_t flags, std::vector<FileKindFilter> filters,
                  QWidget* owner);
    ~CKSFileDialog() override;

    // The window the dialog is modal over.
    void SetOwner(QWidget* owner);
    // Runs the dialog: 1 when it ended with OK, 2 otherwise. The keyboard focus goes back where it was.
    virtual int DoModal();

    // The chosen filter, from 1. Set before DoModal to preselect one (any other value preselects the first).
    int32_t GetFilterIndex() const;
    void SetFilterIndex(int32_t index);
    // The chosen file: the full path, and its name alone.
    QString GetPathName() const;
    QString GetFileName() const;
    // The file-name box.
    QLineEdit* FileNameBox() const;

protected:
    // The checks of the flags before the dialog takes the name.
    void accept() override;

private:
    // Lists the chosen filter's files and, for a save, makes its extension the one added to a bare name.
    void UseFilter();

    std::vector<FileKindFilter> filters_;
    uint32_t flags_;
    QString chosen_;  // the file the dialog ended with
    FileKindProxy* proxy_;
    QPointer<QWidget> owner_;
};

class CNamingMacroSaveFileDialog : public CKSFileDialog {
    Q_OBJECT

public:
    // The naming options come from the import/export options; fileName is the document's title.
    CNamingMacroSaveFileDialog(bool useDefaultFormat, const QString& nameFormat, int32_t nextValue,
                               bool useDefaultFolder, const QString& defaultFolder, const QString& fileName,
                               uint32_t flags, std::vector<FileKindFilter> filters, QWidget* parent);

    int DoModal() override;

    // The name the panel's choices give, with the local time read once.
    QString ExpandNameFormat();
    // Puts that name into the file-name box.
    void UpdateFileNameBox();
    // The naming choices to store after OK.
    NamingChoice CheckNumberMacro();

protected:
    void accept() override;

private:
    void OnInitDialog();
    // Reads the panel into the fields.
    void ReadPanel();

    int formatChoice_;  // 0 the default format, 1 the user-defined one
    QString nameFormat_;
    int32_t nextValue_;
    bool useDefaultFolder_;
    QString defaultFolder_;
    QString documentName_;
    QRadioButton* defaultFormat_;
    QRadioButton* userFormat_;
    QLineEdit* nextValueEdit_;
    QLineEdit* formatEdit_;
};
