/*
 * Runs the open and save dialogs on top of Qt's own file dialog. The chosen file kind sets the
 * patterns of a proxy model and, when saving, the extension of the name; accept() then checks the
 * folder and asks about replacing before Qt may close the dialog. The folder of the last chosen
 * file is shared within the run and becomes the next start folder. The naming variant adds a panel
 * and rebuilds the file name at each change. DoModal fills that panel, so this dialog must be run
 * through DoModal, not exec().
 */
#include "app/file_dialogs.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QSortFilterProxyModel>

#include "app/framework/dialog_items.h"
#include "app/framework/modal_runner.h"
#include "foundation/helpers.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/folders.h"
#include "platform/messages.h"
#include "platform/paths.h"

// Lists folders and the files whose names match one of the chosen filter's patterns (without regard to case).
// The dialog's own name filters would take the patterns from the filter text's parentheses instead.
class FileKindProxy : public QSortFilterProxyModel {
public:
    explicit FileKindProxy(QObject* parent) : QSortFilterProxyModel(parent) {}

    void SetPatterns(const std::string& patterns) {
        patterns_.clear();
        // For example "*.tex;*.txt" gives two expressions. Each must match the whole name, so
        // A.TEX passes and a.tex.bak does not. Empty parts are dropped; with no pattern at all
        // only folders are listed.
        for (const QString& pattern : QString::fromStdString(patterns).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            patterns_.push_back(QRegularExpression::fromWildcard(pattern.trimmed(), Qt::CaseInsensitive));
        }
        // Without this the rows would keep the verdict of the former patterns.
        invalidateFilter();
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (files == nullptr) {
            return true;
        }
        const QModelIndex index = files->index(row, 0, parent);
        // Folders pass whatever their names, or the user could not move through them.
        if (files->isDir(index)) {
            return true;
        }
        const QString name = files->fileName(index);
        for (const QRegularExpression& pattern : patterns_) {
            if (pattern.match(name).hasMatch()) {
                return true;
            }
        }
        return false;
    }

private:
    std::vector<QRegularExpression> patterns_;
};

// ---- Start folder ----

namespace {

// The folder of the last file chosen in a file dialog of this run; empty before the first.
QString& RunFolder() {
    static QString folder;
    return folder;
}

}  // namespace

// Tries the documents folder, then the home folder, each only if it exists as a folder, and last
// Qt's own idea of home, so the result is not empty merely because a setting is missing.
QString DocumentsOrHomeFolder() {
    const QString documents = QString::fromStdString(GetDocumentsFolder());
    if (!documents.isEmpty() && QFileInfo(documents).isDir()) {
        return QDir(documents).absolutePath();
    }
    const QString home = QString::fromStdString(GetHomeFolder());
    return !home.isEmpty() && QFileInfo(home).isDir() ? QDir(home).absolutePath() : QDir::homePath();
}

QString FileDialogStartFolder() {
    const QString& folder = RunFolder();
    // Tested again on each use, because the folder may have been deleted since it was remembered.
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : DocumentsOrHomeFolder();
}

void RememberFileDialogFolder(const QString& chosenFile) {
    // An empty path forgets the folder, so the next dialog starts in the documents again.
    RunFolder() = chosenFile.isEmpty() ? QString() : QFileInfo(chosenFile).absolutePath();
}

// ---- CKSFileDialog ----

CKSFileDialog::CKSFileDialog(bool openMode, const QString& fileName, uint32_t flags,
                             std::vector<FileKindFilter> filters, QWidget* owner)
    : QFileDialog(owner), filters_(std::move(filters)), flags_(flags), proxy_(new FileKindProxy(this)),
      owner_(owner) {
    // The proxy model and the child widgets found by name below exist only in Qt's own dialog, not
    // in the platform's.
    setOption(QFileDialog::DontUseNativeDialog, true);
    // Replacing a file is asked in accept(), through the program's messages.
    setOption(QFileDialog::DontConfirmOverwrite, true);
    setAcceptMode(openMode ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // Lets a typed name through that does not exist yet, as saving requires.
    setFileMode(QFileDialog::AnyFile);
    setProxyModel(proxy_);
    // Never the process's current folder: the folder of this run's last file, else the user's documents.
    setDirectory(FileDialogStartFolder());
    QStringList texts;
    for (const FileKindFilter& filter : filters_) {
        texts.push_back(QString::fromStdString(filter.text));
    }
    // Must come before UseFilter, which finds the current kind by comparing the selected filter's
    // text with these.
    setNameFilters(texts);
    // The name is the one Qt gives its own box. If it is not found, the dialog still works but
    // does not follow a change of kind.
    if (auto* combo = findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))) {
        // After the dialog's own handling of the change.
        connect(combo, &QComboBox::activated, this, [this] { UseFilter(); });
    }
    // The signal above comes from a user's choice only, so the first filter has to be applied by
    // hand; SetFilterIndex does the same for its own change.
    UseFilter();
    // What the dialog ended with; its selection may change once it is hidden.
    connect(this, &QFileDialog::filesSelected, this, [this](const QStringList& files) {
        chosen_ = files.isEmpty() ? QString() : files.front();
        // An empty result must not wipe out the remembered folder.
        if (!chosen_.isEmpty()) {
            RememberFileDialogFolder(chosen_);
        }
    });
    // Done after UseFilter, so the given name keeps its own extension until a kind is chosen.
    if (!fileName.isEmpty()) {
        FileNameBox()->setText(fileName);
    }
}

CKSFileDialog::~CKSFileDialog() = default;

void CKSFileDialog::SetOwner(QWidget* owner) {
    owner_ = owner;
    // The flags are passed again because setParent with the owner alone would clear them and embed
    // the dialog in the owner as a plain child.
    setParent(owner, windowFlags());
}

QLineEdit* CKSFileDialog::FileNameBox() const { return findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); }

// Counts from 1; 0 means that there are no filters. A selected text that matches none counts as
// the first, and of two equal texts the first is reported.
int32_t CKSFileDialog::GetFilterIndex() const {
    const QString chosen = selectedNameFilter();
    for (size_t i = 0; i < filters_.size(); ++i) {
        if (QString::fromStdString(filters_[i].text) == chosen) {
            return static_cast<int32_t>(i) + 1;
        }
    }
    return filters_.empty() ? 0 : 1;
}

void CKSFileDialog::SetFilterIndex(int32_t index) {
    if (filters_.empty()) {
        return;
    }
    // An index out of range selects the first filter: of three filters, 2 gives filters_[1], while
    // 0 and 9 both give filters_[0].
    const size_t at = index >= 1 && static_cast<size_t>(index) <= filters_.size() ? static_cast<size_t>(index - 1) : 0;
    selectNameFilter(QString::fromStdString(filters_[at].text));
    UseFilter();
}

void CKSFileDialog::UseFilter() {
    const int32_t index = GetFilterIndex();
    if (index < 1) {
        return;
    }
    const FileKindFilter& filter = filters_[static_cast<size_t>(index - 1)];
    // The dialog's own filtering lets everything through; the proxy decides.
    if (auto* files = findChild<QFileSystemModel*>()) {
        files->setNameFilters({});
    }
    proxy_->SetPatterns(filter.patterns);
    if (acceptMode() == QFileDialog::AcceptSave) {
        // Drops the leading dot, ".txt" to "txt", because QFileInfo::suffix, compared below, comes
        // without one.
        const QString extension = QString::fromStdString(filter.extension).mid(1);
        setDefaultSuffix(extension);
        // A name with an extension takes the chosen kind's (the dialog's own would come from the filter text's
        // parentheses, "txt," for the AsciiMath filter).
        if (QLineEdit* box = FileNameBox(); box != nullptr && !extension.isEmpty()) {
            QString name = box->text();
            const QString suffix = QFileInfo(name).suffix();
            // With the kind "txt", "sum.png" becomes "sum.txt". A plain "sum" stays as typed and
            // gets its extension from the default suffix later. The comparison heeds case, so
            // "sum.TXT" becomes "sum.txt".
            if (!suffix.isEmpty() && suffix != extension) {
                name.chop(suffix.size());
                box->setText(name + extension);
            }
        }
    }
}

QString CKSFileDialog::GetPathName() const {
    // chosen_ is filled only once Qt has accepted. Before that, as in accept(), the answer is the
    // dialog's present selection.
    if (!chosen_.isEmpty()) {
        return chosen_;
    }
    const QStringList files = selectedFiles();
    return files.isEmpty() ? QString() : files.front();
}

QString CKSFileDialog::GetFileName() const { return QFileInfo(GetPathName()).fileName(); }

int CKSFileDialog::DoModal() {
    // A QPointer becomes null if the widget is destroyed while the dialog is open, so the focus is
    // given back only to a living one.
    const QPointer<QWidget> focus = QApplication::focusWidget();
    QScreen* screen = owner_ != nullptr ? owner_->screen() : QGuiApplication::primaryScreen();
    if (screen != nullptr) {
        const QRect area = screen->geometry();
        // Places the top left corner at fixed distances from the screen's centre. The screen's
        // origin is added for further screens: one 1920 wide that starts at x = 1920 has its
        // centre at 2880.
        move(area.x() + area.width() / 2 - kLeftOfCentre, area.y() + area.height() / 2 - kAboveCentre);
    }
    // With an owner only its window is blocked, otherwise the whole application.
    setWindowModality(owner_ != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
    const int result = RunModal(*this);
    if (focus != nullptr) {
        focus->setFocus();
    }
    // Callers get 1 for OK and 2 for everything else; these are not Qt's codes, where a rejected
    // dialog gives 0.
    return result == QDialog::Accepted ? 1 : 2;
}

void CKSFileDialog::accept() {
    if (acceptMode() == QFileDialog::AcceptSave) {
        const QFileInfo chosen(GetPathName());
        // An empty name or a folder skips the questions and is left to Qt's own accept.
        if (!chosen.fileName().isEmpty() && !chosen.isDir()) {
            // The folder comes first, since a file in a missing folder cannot exist. Returning
            // without the base call keeps the dialog open, so the name can be corrected.
            if ((flags_ & kFileDialogPathMustExist) != 0 && !chosen.absoluteDir().exists()) {
                Messages().Show(Utf8ToCp1252Text(
                    (chosen.fileName() + QStringLiteral("\nThe folder does not exist.\nCheck the folder name."))
                        .toStdString()));
                return;
            }
            if ((flags_ & kFileDialogOverwritePrompt) != 0 && chosen.exists()) {
                const std::string question =
                    (chosen.fileName() + QStringLiteral(" already exists.\nDo you want to replace it?")).toStdString();
                // Anything but a clear yes counts as no and leads back to the dialog.
                if (Messages().Ask(Utf8ToCp1252Text(question), MessageButtons::YesNo) != kMessageYes) {
                    return;
                }
            }
        }
    }
    // From here on Qt closes the dialog and emits filesSelected, which fills chosen_ and remembers
    // the folder.
    QFileDialog::accept();
}

// ---- CNamingMacroSaveFileDialog ----

CNamingMacroSaveFileDialog::CNamingMacroSaveFileDialog(bool useDefaultFormat, const QString& nameFormat,
                                                       int32_t nextValue, bool useDefaultFolder,
                                                       const QString& defaultFolder, const QString& fileName,
                                                       uint32_t flags, std::vector<FileKindFilter> filters,
                                                       QWidget* parent)
    : CKSFileDialog(false, fileName, flags, std::move(filters), parent), formatChoice_(useDefaultFormat ? 0 : 1),
      nameFormat_(nameFormat), nextValue_(nextValue), useDefaultFolder_(useDefaultFolder),
      defaultFolder_(defaultFolder), documentName_(fileName) {
    // The panel below the standard controls.
    auto* group = new QGroupBox(QStringLiteral("File name format"), this);
    group->setObjectName(QStringLiteral("namingPanel"));
    auto* grid = new QGridLayout(group);
    defaultFormat_ = new QRadioButton(QStringLiteral("Default format"), group);
    defaultFormat_->setObjectName(QStringLiteral("defaultFormat"));
    userFormat_ = new QRadioButton(QStringLiteral("User defined format"), group);
    userFormat_->setObjectName(QStringLiteral("userFormat"));
    auto* choice = new QButtonGroup(group);
    // The ids are the values of formatChoice_: 0 for the default format, 1 for the user's.
    choice->addButton(defaultFormat_, 0);
    choice->addButton(userFormat_, 1);
    auto* nextLabel = new QLabel(QStringLiteral("Next value for {#} :"), group);
    nextValueEdit_ = new QLineEdit(group);
    nextValueEdit_->setObjectName(QStringLiteral("nextValue"));
    // Digits only; nine of them keep the value within 32 bits.
    nextValueEdit_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), nextValueEdit_));
    BeepOnRefusedInput(nextValueEdit_);
    nextLabel->setBuddy(nextValueEdit_);
    formatEdit_ = new QLineEdit(group);
    formatEdit_->setObjectName(QStringLiteral("nameFormat"));
    auto* macros = new QLabel(QStringLiteral("Macros : {DOCNAME}{#}-{#5}{Y}{M}{D}{H}{m}{S}\n"
                                             "{Y2}{M2}{D2}{H2}{m2}{S2}"),
                              group);
    macros->setObjectName(QStringLiteral("macroHelp"));
    grid->addWidget(defaultFormat_, 0, 0, 1, 3);
    grid->addWidget(userFormat_, 1, 0);
    grid->addWidget(nextLabel, 1, 1, Qt::AlignRight);
    grid->addWidget(nextValueEdit_, 1, 2);
    grid->addWidget(formatEdit_, 2, 0, 1, 3);
    grid->addWidget(macros, 3, 0, 1, 3);
    // Adds the panel as a new last row across all columns of the dialog's own grid. Under another
    // kind of layout it would not be placed.
    if (auto* layout = qobject_cast<QGridLayout*>(this->layout())) {
        layout->addWidget(group, layout->rowCount(), 0, 1, layout->columnCount());
    }

    // The buttons use clicked, which setChecked does not emit, so filling the panel in code does
    // not set them off. The edits' textChanged does react to setText, hence the blockers in
    // OnInitDialog.
    connect(defaultFormat_, &QRadioButton::clicked, this, [this] { UpdateFileNameBox(); });
    connect(userFormat_, &QRadioButton::clicked, this, [this] { UpdateFileNameBox(); });
    connect(nextValueEdit_, &QLineEdit::textChanged, this, [this] { UpdateFileNameBox(); });
    connect(formatEdit_, &QLineEdit::textChanged, this, [this] { UpdateFileNameBox(); });
}

int CNamingMacroSaveFileDialog::DoModal() {
    OnInitDialog();
    return CKSFileDialog::DoModal();
}

void CNamingMacroSaveFileDialog::OnInitDialog() {
    // Has to happen before the name box is filled, because the default format uses this name as it
    // stands.
    documentName_ = QString::fromStdString(DocumentNameOfTitle(documentName_.toStdString()));
    // Overrides the start folder set by the base class only when it is wanted, given and present.
    if (useDefaultFolder_ && !defaultFolder_.isEmpty() && QFileInfo(defaultFolder_).isDir()) {
        setDirectory(defaultFolder_);
    }
    // The fields go into the panel without the edits' change handlers running half-way.
    const QSignalBlocker blockNext(nextValueEdit_);
    // Without the blockers, setting the next value would run UpdateFileNameBox, and its ReadPanel
    // would replace nameFormat_ with the still empty edit before the format has been shown.
    const QSignalBlocker blockFormat(formatEdit_);
    (formatChoice_ == 0 ? defaultFormat_ : userFormat_)->setChecked(true);
    nextValueEdit_->setText(QString::number(nextValue_));
    formatEdit_->setText(nameFormat_);
    // Stands in for the blocked handlers: one update once all fields are in place.
    UpdateFileNameBox();
}

void CNamingMacroSaveFileDialog::ReadPanel() {
    formatChoice_ = userFormat_->isChecked() ? 1 : 0;
    nameFormat_ = formatEdit_->text();
    bool ok = false;
    const int32_t value = nextValueEdit_->text().toInt(&ok);
    // An emptied field does not convert and counts as 0.
    nextValue_ = ok ? value : 0;
}

QString CNamingMacroSaveFileDialog::ExpandNameFormat() {
    // Reads the panel first, so the name fits what is on the screen, not what the constructor was
    // given.
    ReadPanel();
    if (formatChoice_ == 0) {
        return documentName_;
    }
    // The leading colons pick the free function; without them the name would mean this method,
    // which takes no arguments. The clock is read on each call, so time macros show the moment of
    // the last update.
    return QString::fromStdString(::ExpandNameFormat(nameFormat_.toStdString(), documentName_.toStdString(),
                                                     nextValue_, GetClock().Now()));
}

void CNamingMacroSaveFileDialog::UpdateFileNameBox() {
    const QString name = ExpandNameFormat();
    // A name in the box, not a file picked in the list, is what OK takes.
    if (auto* list = findChild<QListView*>(QStringLiteral("listView"))) {
        // Cleared before the text is set, so nothing the dialog does on a changed selection can
        // replace the new name.
        if (list->selectionModel() != nullptr) {
            list->selectionModel()->clear();
        }
    }
    FileNameBox()->setText(name);
}

NamingChoice CNamingMacroSaveFileDialog::CheckNumberMacro() {
    // Makes the check work on the fields as they stand, even before OK.
    ReadPanel();
    return ::CheckNumberMacro(formatChoice_ == 1, nameFormat_.toStdString(), nextValue_);
}

void CNamingMacroSaveFileDialog::accept() {
    // Stores the panel's values before the base class may close the dialog, so they can be read
    // from the members afterwards.
    ReadPanel();
    CKSFileDialog::accept();
}
