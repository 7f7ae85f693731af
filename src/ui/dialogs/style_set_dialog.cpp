/*
 * Runs the style-set dialog, whose list mirrors the set files of one folder. Run first saves the
 * active equation's settings and fills the list, then hands over to the modal loop. The button
 * handlers turn the selected row into a name, the name into a path through PathOf, and change the
 * file before the list. Preview and Apply share ApplySelected, which reads a set completely before
 * it touches the equation. Cancel writes the saved copy back, so that copy must be taken before a
 * preview can run.
 */
#include "ui/dialogs/style_set_dialog.h"

#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "app/app_modes.h"
#include "app/framework/dialog_items.h"
#include "app/framework/modal_runner.h"
#include "app/framework/resources.h"
#include "app/framework/ui_fonts.h"
#include "app/quintalex_doc.h"
#include "app/quintalex_view.h"
#include "editing/ceqn_editor.h"
#include "foundation/helpers.h"
#include "foundation/myinputstream.h"
#include "model/qxf_equation.h"
#include "model/qxf_reader.h"
#include "model/qxf_writer.h"
#include "platform/messages.h"
#include "platform/paths.h"
#include "platform/text_routines.h"
#include "ui/dialogs/dialog_buttons.h"
#include "ui/dialogs/spacing_page.h"
#include "ui/frames/controls/custom_controls.h"

namespace {

constexpr const char* kExtension = ".qxs";
// Must equal the length of kExtension: FillList cuts this many characters off a file name, and
// PathOf puts the extension back on.
constexpr int kExtensionLength = 4;
constexpr int kFontPixels = 12;  // "MS Sans Serif" 9 on a 96 dpi screen

constexpr const char* kIntro =
    "Before creating a 'New' StyleSet or 'Reassign' settings to an existing list, please make sure that you have the "
    "desired settings in the current topmost editor window correctly.";
constexpr const char* kCopies =
    "'New' or 'Reassign' button copies the following settings from the current window and stores the values as a "
    "StyleSet: all values specified in Define Spacing, Style, Size and Shape panes in the Equation Preferences "
    "dialog, and Document color list.";
constexpr const char* kDefaultNote = "'Make Default' applies the selected StyleSet item to all upcoming new equation windows.";

std::string Message(int32_t id) { return LoadStringResource(id); }

// A name the file system keeps as one plain, visible file name of the folder.
bool IsPlainFileName(const QString& name) {
    // The limit counts encoded bytes, not characters: in UTF-8 a name of 100 two-byte letters is
    // exactly 200 bytes and passes, one more letter fails. With the extension a name reaches 204
    // bytes at most, below the 255 that common Linux file systems allow.
    const QByteArray bytes = QFile::encodeName(name);
    if (bytes.isEmpty() || bytes.size() > CStyleSetDlg::kNameLimit || bytes.startsWith('.')) {
        return false;  // "." and ".." begin with a period too
    }
    for (const char c : bytes) {
        // Plain char may be signed; without the cast the bytes of non-ASCII letters would be
        // negative, fall below 0x20 and be refused as control characters.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F || c == '/') {
            return false;
        }
    }
    // A name the file system cannot give back as it was typed would name another file.
    return QFile::decodeName(bytes) == name;
}

// Makes the file changes of the list: each reports failure, never half done.
bool MoveFile(const std::string& from, const std::string& to) {
    // The new name must not replace a file of that name that the list does not show.
    return QFile::rename(QFile::decodeName(QByteArray::fromStdString(from)),
                         QFile::decodeName(QByteArray::fromStdString(to)));
}

}  // namespace

void ShowFileMessage(const char* text, const std::string& path) {
    Messages().Show(std::string(text) + "\n\n   " + path + "   \n");
}

// ---- Name dialogs ----

CStyleSetNameDlg::CStyleSetNameDlg(const char* title, const char* label, int fieldId, QWidget* parent)
    : QDialog(parent), field_(new QLineEdit(this)) {
    setWindowTitle(QString::fromLatin1(title));
    setFont(UiFont("MS Sans Serif", false, kFontPixels));
    SetDlgItemId(field_, fieldId);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QString::fromLatin1(label), this));
    layout->addWidget(field_);
    layout->addWidget(MakeOkCancel(this));
    // Wide enough that the title bar shows the whole title.
    setMinimumWidth(fontMetrics().horizontalAdvance(windowTitle()) + 120);
}

// The text member goes into the field at each showing, because AskName runs the same dialog object
// again after a refused name. Selecting it all lets the user type straight over it.
void CStyleSetNameDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    field_->setText(text);
    field_->selectAll();
    field_->setFocus();
}

// Only OK copies the field back; after Cancel the text member still holds what it held before.
void CStyleSetNameDlg::accept() {
    text = field_->text();
    QDialog::accept();
}

// ---- The dialog ----

CStyleSetDlg::CStyleSetDlg(QWidget* parent) : QDialog(parent), list_(new CIconListBox(this)) {
    setWindowTitle(QStringLiteral("StyleSet"));
    setFont(UiFont("MS Sans Serif", false, kFontPixels));
    // Positions below are in dialog units, which depend on the font, so setFont has to come before
    // this line.
    const DialogBaseUnits units = DialogUnitsOf(font());
    auto place = [&units](QWidget* control, int x, int y, int cx, int cy) {
        control->setGeometry(DialogUnitsToPixels(units, QRect(x, y, cx, cy)));
    };
    auto label = [this, &place](const char* text, int x, int y, int cx, int cy) {
        auto* item = new QLabel(QString::fromLatin1(text), this);
        item->setWordWrap(true);
        item->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        place(item, x, y, cx, cy);
    };
    setFixedSize(DialogUnitsToPixels(units, QRect(0, 0, 226, 218)).size());
    label(kIntro, 7, 5, 212, 26);
    SetDlgItemId(list_, kList);
    place(list_, 7, 34, 128, 100);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    // The filter lets the dialog see the list gain the focus, which is what enables the four
    // buttons that need a set.
    list_->installEventFilter(this);
    // Buttons are created in table order, after the list, and Qt's default Tab order follows
    // creation.
    const struct {
        int id;
        const char* text;
        int x;
        int y;
    } buttons[] = {{kNew, "&New", 143, 34},         {kReassign, "&Reassign", 143, 52},
                   {kRename, "Rename", 143, 70},    {kDelete, "&Delete", 143, 88},
                   {kMakeDefault, "&Make Default", 143, 106}, {kPreview, "&Preview", 7, 198},
                   {kApply, "Apply", 85, 198},     {kCancel, "Cancel", 163, 198}};
    for (const auto& b : buttons) {
        auto* button = new QPushButton(QString::fromLatin1(b.text), this);
        SetDlgItemId(button, b.id);
        place(button, b.x, b.y, b.id == kApply || b.id == kCancel || b.id == kPreview ? 56 : 76, 14);
        // Push buttons in a QDialog are auto-default unless told otherwise, and a focused one
        // would then take the Enter key. Clearing the flag on the others leaves Enter to Apply.
        button->setAutoDefault(b.id == kApply);
        button->setDefault(b.id == kApply);
    }
    label(kCopies, 7, 139, 212, 34);
    label(kDefaultNote, 7, 176, 212, 18);
    // Button finds its control by id, so these connections must come after the loop that gives out
    // the ids.
    connect(Button(kNew), &QPushButton::clicked, this, [this] { OnNew(); });
    connect(Button(kReassign), &QPushButton::clicked, this, [this] { OnReassign(); });
    connect(Button(kRename), &QPushButton::clicked, this, [this] { OnRename(); });
    connect(Button(kDelete), &QPushButton::clicked, this, [this] { OnDelete(); });
    connect(Button(kMakeDefault), &QPushButton::clicked, this, [this] { OnMakeDefault(); });
    connect(Button(kPreview), &QPushButton::clicked, this, [this] { OnPreview(); });
    connect(Button(kApply), &QPushButton::clicked, this, [this] { accept(); });
    connect(Button(kCancel), &QPushButton::clicked, this, [this] { reject(); });
}

CStyleSetDlg::~CStyleSetDlg() = default;

QPushButton* CStyleSetDlg::Button(int id) const { return GetDlgItem<QPushButton>(this, id); }

int CStyleSetDlg::Run() {
    InitDialog();
    return RunModal(*this);
}

// Called for each Run, so the saved copy and the list are taken anew whenever the dialog opens.
// New, Preview, Apply and Cancel are not disabled here.
void CStyleSetDlg::InitDialog() {
    SaveDocumentSettings();
    FillList();
    for (int id : {kDelete, kReassign, kRename, kMakeDefault}) {
        Button(id)->setEnabled(false);
    }
    // The mark must be cleared before OnListFocus, which otherwise returns at once. A list that
    // already has the focus gets no new FocusIn event, hence the direct call.
    listFocused_ = false;
    if (list_->hasFocus()) {
        OnListFocus();
    }
}

bool CStyleSetDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_ && event->type() == QEvent::FocusIn) {
        OnListFocus();
    }
    // The event is passed on in either case, so the list still does its own focus handling.
    return QDialog::eventFilter(watched, event);
}

// Works once per opening: the buttons stay enabled when the focus leaves the list. Focus does not
// mean a selection, so the handlers still ask SelectedRow.
void CStyleSetDlg::OnListFocus() {
    if (listFocused_) {
        return;
    }
    listFocused_ = true;
    for (int id : {kDelete, kReassign, kRename, kMakeDefault}) {
        Button(id)->setEnabled(true);
    }
}

// ---- Files and names ----

std::string CStyleSetDlg::Folder() {
    std::string folder;
    return QxfStyleSetsFolder(folder) ? folder : std::string();
}

// Gives, for example, folder "/x/sets/" and name "Thin" the path "/x/sets/Thin.qxs". Callers must
// be ready for an empty result.
std::string CStyleSetDlg::PathOf(const QString& name) {
    const std::string folder = Folder();
    if (folder.empty() || !IsPlainFileName(name)) {
        return std::string();
    }
    const std::string path = folder + QFile::encodeName(name).toStdString() + kExtension;
    // One plain name below the folder: the path cannot lie anywhere else.
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // The folder ends with a slash, so parent_path only strips that slash: "/x/sets/" becomes
    // "/x/sets", which is also the parent of "/x/sets/Thin.qxs".
    if (parent != std::filesystem::path(folder).parent_path()) {
        return std::string();
    }
    return path;
}

void CStyleSetDlg::FillList() {
    list_->clear();
    const std::string folder = Folder();
    if (folder.empty()) {
        return;
    }
    std::vector<QString> names;
    std::error_code ec;
    // With the error code passed, a folder that cannot be opened gives an end iterator, and the
    // list stays empty.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string file = entry.path().filename().string();
        // A file called just ".qxs" has 4 characters and is skipped, since its name would be
        // empty. The size test also keeps the subtraction after it from wrapping below zero. For
        // "a.qxs" the size is 5 and the comparison starts at 1.
        if (file.size() <= static_cast<size_t>(kExtensionLength) ||
            file.compare(file.size() - kExtensionLength, kExtensionLength, kExtension) != 0) {
            continue;
        }
        std::error_code typeError;
        if (!entry.is_regular_file(typeError)) {
            continue;
        }
        const QString name = QFile::decodeName(QByteArray::fromStdString(file.substr(0, file.size() - kExtensionLength)));
        // The same rule as in PathOf, so the list does not offer a name that PathOf would refuse.
        if (IsPlainFileName(name)) {
            names.push_back(name);
        }
    }
    for (const QString& name : names) {
        InsertSorted(name);
    }
}

int CStyleSetDlg::InsertSorted(const QString& name) {
    // The order of a sorted list box: letter case ignored first, then the exact text.
    int row = 0;
    while (row < list_->count()) {
        const QString other = list_->item(row)->text();
        // "Alpha" and "alpha" are equal when folded, so the exact comparison decides and puts
        // "Alpha" first, capital letters having the lower codes.
        const int folded = QString::compare(name, other, Qt::CaseInsensitive);
        if (folded < 0 || (folded == 0 && QString::compare(name, other, Qt::CaseSensitive) < 0)) {
            break;
        }
        ++row;
    }
    return list_->InsertItem(row, name);
}

bool CStyleSetDlg::IsNameRejected(const QString& name, int mode, int renaming) {
    if (name.isEmpty()) {
        Messages().Show(Message(kEnterName));
        return true;
    }
    if (!IsPlainFileName(name)) {
        Messages().Show(kNameNotAllowed);
        return true;
    }
    for (int row = 0; row < list_->count(); ++row) {
        // The comparison is exact, so "Thin" and "thin" may stand side by side. In mode 2 the item
        // being renamed is passed over; an unchanged name is therefore accepted here and OnRename
        // deals with it.
        if ((mode != 2 || row != renaming) && list_->item(row)->text() == name) {
            Messages().Show(Message(kNameExists));
            return true;
        }
    }
    return false;
}

bool CStyleSetDlg::WriteStyleSetFile(ceqn* equation, const std::string& path) {
    if (equation == nullptr || path.empty()) {
        return false;
    }
    ceqn_export_mgr writer;
    mystring text;
    // The whole text is built in memory first, so when the writer fails the file at the path has
    // not been touched.
    if (!writer.WriteSettingsOnly(equation, text)) {
        return false;
    }
    return QxfWriteFileAtomically(path, text.c_str(), text.GetLength());
}

// The caller gets the raw bytes as well as the parsed settings: OnMakeDefault needs the first,
// ApplySelected the second. The settings are assigned only after a successful read.
bool CStyleSetDlg::ReadStyleSet(const QString& name, std::string& bytes, qxf_settings* settings) {
    const std::string path = PathOf(name);
    std::string error;
    // The tests run from left to right and stop at the first failure, so no read is tried without
    // a path. An empty file counts as invalid.
    bool read = !path.empty() && ReadFileLimited(path, bytes, error, kFileLimit) && !bytes.empty();
    if (read) {
        ceqn_import_mgr reader;
        mybufferinputstream stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
        read = reader.ImportSettings(&stream);
        if (read && settings != nullptr) {
            *settings = reader.settings;
        }
    }
    if (!read) {
        ShowFileMessage(kNotFoundOrInvalid, path.empty() ? name.toStdString() : path);
    }
    return read;
}

// Repeats until a name is accepted or the dialog is cancelled. The name is trimmed before it is
// checked, so one made of blanks alone is refused as empty. The refusal message comes from
// IsNameRejected.
bool CStyleSetDlg::AskName(CStyleSetNameDlg& dialog, int mode, int renaming, QString& name) {
    for (;;) {
        if (RunModal(dialog) != QDialog::Accepted) {
            return false;
        }
        std::string bytes = dialog.text.toStdString();
        TrimSpaces(bytes);
        name = QString::fromStdString(bytes);
        if (mode == 2) {
            dialog.text = name;  // asked again, Rename shows the trimmed name; New shows what was typed
        }
        if (!IsNameRejected(name, mode, renaming)) {
            return true;
        }
    }
}

int CStyleSetDlg::SelectedRow() {
    QListWidgetItem* item = list_->currentItem();
    // A list can have a current item that is not selected, so both conditions are tested.
    if (item == nullptr || !item->isSelected()) {
        Messages().Show(Message(kSelectItem));
        return -1;
    }
    return list_->row(item);
}

// ---- Saved copy ----

void CStyleSetDlg::SaveDocumentSettings() {
    if (ceqn* equation = ActiveSpacingEquation()) {
        saved_ = StyleRecord::From(*equation);
        savedTaken_ = true;
    }
}

void CStyleSetDlg::RestoreDocumentSettings() {
    ceqn* equation = ActiveSpacingEquation();
    // Without savedTaken_ the record still holds its default values, and putting those back would
    // overwrite the equation's real settings. The record has no background, which
    // ApplyStyleSetSettings leaves unchanged anyway.
    if (equation != nullptr && savedTaken_) {
        saved_.Put(*equation);
    }
}

// ---- Buttons ----

void CStyleSetDlg::OnNew() {
    ceqn* equation = ActiveSpacingEquation();
    if (equation == nullptr) {
        return;
    }
    CStyleSetNewDlg dialog(this);
    QString name;
    if (!AskName(dialog, 1, -1, name)) {
        return;
    }
    // The path can still be empty if there is no folder; WriteStyleSetFile then returns false and
    // the message appears.
    const std::string path = PathOf(name);
    // The file first: the list names only sets that exist.
    if (!WriteStyleSetFile(equation, path)) {
        ShowFileMessage("The StyleSet file could not be written:", path);
        return;
    }
    list_->setCurrentRow(InsertSorted(name));
}

void CStyleSetDlg::OnReassign() {
    // The row is asked for first, so a missing selection is reported even when there is no active
    // equation.
    const int row = SelectedRow();
    ceqn* equation = ActiveSpacingEquation();
    if (row < 0 || equation == nullptr) {
        return;
    }
    const std::string path = PathOf(list_->item(row)->text());
    if (path.empty() || !PathExists(path)) {
        return;  // a set without its file stays as it is
    }
    if (!WriteStyleSetFile(equation, path)) {
        ShowFileMessage("The StyleSet file could not be written:", path);
    }
}

void CStyleSetDlg::OnRename() {
    const int row = SelectedRow();
    if (row < 0) {
        return;
    }
    const QString old = list_->item(row)->text();
    CStyleSetRenameDlg dialog(this);
    dialog.text = old;
    QString name;
    if (!AskName(dialog, 2, row, name)) {
        return;
    }
    // An unchanged name must stop here: QFile::rename fails when the target exists, and the user
    // would see an error for doing nothing.
    if (name == old) {
        return;
    }
    const std::string from = PathOf(old);
    const std::string to = PathOf(name);
    if (!from.empty() && PathExists(from) && !MoveFile(from, to)) {
        ShowFileMessage("The StyleSet file could not be renamed:", to);
        return;
    }
    // takeItem hands ownership of the item to the caller, so it has to be deleted here.
    delete list_->takeItem(row);
    list_->setCurrentRow(list_->InsertItem(row, name));
}

void CStyleSetDlg::OnDelete() {
    const int row = SelectedRow();
    if (row < 0) {
        return;
    }
    if (Messages().Ask(Message(kConfirmDelete), MessageButtons::OkCancel) != kMessageOk) {
        return;
    }
    const std::string path = PathOf(list_->item(row)->text());
    // A file that is already gone is no error, and its entry still leaves the list. If removing an
    // existing file fails, the entry stays.
    if (!path.empty() && PathExists(path) && std::remove(path.c_str()) != 0) {
        ShowFileMessage("The StyleSet file could not be deleted:", path);
        return;
    }
    delete list_->takeItem(row);
}

void CStyleSetDlg::OnMakeDefault() {
    const int row = SelectedRow();
    if (row < 0) {
        return;
    }
    std::string bytes;
    // The set is parsed only to check it, and the settings are dropped. Its bytes are then written
    // unchanged, so a set that does not read properly never replaces the default file.
    if (!ReadStyleSet(list_->item(row)->text(), bytes, nullptr)) {
        return;
    }
    const std::string path = QxfDefaultSettingsPath();
    if (path.empty() || !QxfWriteFileAtomically(path, bytes.data(), bytes.size())) {
        ShowFileMessage("The default settings file could not be written:", path);
    }
}

bool CStyleSetDlg::ApplySelected() {
    // Does its own selection test instead of calling SelectedRow, so that Apply without a
    // selection closes the dialog with no message.
    QListWidgetItem* item = list_->currentItem();
    if (item == nullptr || !item->isSelected()) {
        return false;
    }
    ceqn* equation = ActiveSpacingEquation();
    if (equation == nullptr) {
        return false;
    }
    std::string bytes;
    qxf_settings settings;
    // The read goes into a local object, so a missing or invalid file leaves the equation as it
    // was.
    if (!ReadStyleSet(item->text(), bytes, &settings)) {
        return false;
    }
    ApplyStyleSetSettings(settings, *equation);
    RefreshActiveDocumentAfterSettings();
    return true;
}

// The dialog stays open and saved_ is not renewed, so after several previews Cancel still goes
// back to the settings from the opening.
void CStyleSetDlg::OnPreview() { ApplySelected(); }

void CStyleSetDlg::accept() {
    // Whatever happens, Apply ends the dialog.
    ApplySelected();
    QDialog::accept();
}

// Escape arrives here too, since QDialog turns it into reject. The refresh must follow the
// restore, or the view would go on showing the previewed layout.
void CStyleSetDlg::reject() {
    QDialog::reject();
    RestoreDocumentSettings();
    RefreshActiveDocumentAfterSettings();
}
