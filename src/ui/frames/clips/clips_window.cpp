/*
 * Fills a floating bar with a folder box, the clip palette, a count and a sort label, and runs the
 * dialogs that change the named clip folders on disk. Choosing a row makes the palette open that
 * folder; the palette's signals then bring the labels up to date. Row 1 opens the manager, which
 * asks for names through the name dialog. That dialog does the disk work itself while it closes,
 * so the manager changes its list only after the disk has changed. Folder names travel as
 * file-system bytes kept beside the displayed text, and disk calls get those bytes.
 */
#include "ui/frames/clips/clips_window.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QResizeEvent>

#include <vector>

#include "app/framework/dialog_items.h"
#include "app/framework/modal_runner.h"
#include "app/framework/resources.h"
#include "app/framework/ui_fonts.h"
#include "foundation/helpers.h"
#include "platform/folders.h"
#include "platform/messages.h"
#include "ui/frames/combos/separator_combo.h"

namespace {

// Gives text for display only. Items that show a folder also carry the original bytes, because
// decoding and encoding again need not return the same name.
QString Decode(const std::string& bytes) {
    return QFile::decodeName(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

std::string Encode(const QString& text) {
    const QByteArray bytes = QFile::encodeName(text);
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

QString String(uint32_t id) { return QString::fromStdString(LoadStringResource(static_cast<int32_t>(id))); }

void Show(uint32_t id) { Messages().Show(LoadStringResource(static_cast<int32_t>(id))); }

}  // namespace

// ---- CMacroItemDialogBar ----

CMacroItemDialogBar::CMacroItemDialogBar(QWidget* parent) : COccupiedBar(parent) {}

bool CMacroItemDialogBar::Create(QWidget* parent, QSize size) {
    if (!COccupiedBar::Create(parent, QStringLiteral("Clips"), size)) {
        return false;
    }
    // The smallest floating size is kept by the width and height rules below, not by the window: a stored
    // smaller size is still honoured and put right when the layout is saved.
    floating_ = size;
    const QFont guiFont = QFontDatabase::systemFont(QFontDatabase::GeneralFont);

    folderBox_ = new CSeparatorComboBox(this);
    folderBox_->setObjectName(QString::number(kFolderBoxId));
    folderBox_->setGeometry(0, 0, 200, 100);
    // Rows 0 and 1 are fixed: OnFolderChosen tells them apart by index and RefreshFolderBox keeps
    // the first two when it rebuilds the rest.
    folderBox_->addItem(String(59504));
    folderBox_->addItem(String(59505));
    folderBox_->setFont(guiFont);
    RefreshFolderBox();
    // Qt emits activated only for a choice by the user, so the setCurrentIndex calls in this class
    // do not lead back into OnFolderChosen.
    connect(folderBox_, &QComboBox::activated, this, [this](int index) { OnFolderChosen(index); });

    palette_ = new CMacroPalette(this);
    palette_->Create(this);
    // The labels do not exist yet at this point. A signal that arrives early does nothing, because
    // both handlers test their label for null first.
    connect(palette_, &CMacroPalette::countChanged, this, [this] { UpdateCount(); });
    connect(palette_, &CMacroPalette::sortChanged, this, [this] { UpdateSortLabel(); });

    countLabel_ = new QLabel(this);
    countLabel_->setObjectName(QStringLiteral("clipCount"));
    countLabel_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    countLabel_->setGeometry(0, 0, 110, 20);
    countLabel_->setFont(guiFont);
    sortLabel_ = new QLabel(this);
    sortLabel_->setObjectName(QString::number(kSortLabelId));
    sortLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    sortLabel_->setGeometry(0, 0, 140, 20);
    sortLabel_->setFont(guiFont);
    // A QLabel has no click signal, so eventFilter watches its mouse events instead.
    sortLabel_->installEventFilter(this);

    UpdateCount();
    UpdateSortLabel();
    const QFontMetrics metrics(countLabel_->font());
    // Reserves room for four digits, a space and string 59503, so that resizeEvent can place the
    // label without measuring the current count.
    countLabelWidth_ = metrics.horizontalAdvance(QStringLiteral("0000 ") + String(59503));
    if (countLabelWidth_ <= 0) {
        countLabelWidth_ = 50;
    }
    return true;
}

// The test covers the whole window, so a turn over the folder box or the labels scrolls the
// palette too. False means that the window is hidden or the point lies outside it.
bool CMacroItemDialogBar::ScrollIfUnderPoint(int32_t steps, QPoint screenPoint) {
    if (!isVisible() || !QRect(mapToGlobal(QPoint(0, 0)), size()).contains(screenPoint)) {
        return false;
    }
    palette_->ScrollBy(steps);
    return true;
}

void CMacroItemDialogBar::UpdateCount() {
    if (countLabel_ != nullptr) {
        countLabel_->setText(QString::fromStdString(
            clips::FormatClipCount(palette_->Count(), LoadStringResource(59502), LoadStringResource(59503))));
    }
}

// Empties the count while another folder is being opened, so the old folder's number is not left
// standing; UpdateCount fills it again.
void CMacroItemDialogBar::ClearCount() {
    if (countLabel_ != nullptr) {
        countLabel_->clear();
    }
}

void CMacroItemDialogBar::UpdateSortLabel() {
    if (sortLabel_ == nullptr) {
        return;
    }
    sortLabel_->setText(String(palette_->Descending() ? 59501 : 59500));
    // The label is anchored at the right, so a new text with another width needs a new left edge.
    PlaceSortLabel(width(), height());
}

// Keeps the text's right edge 10 pixels inside the window: at width 300 a text 80 wide starts at
// 210 and ends at 290. At most 256 characters are measured. Called both for a new text and for a
// new window size.
void CMacroItemDialogBar::PlaceSortLabel(int width, int height) {
    const QFontMetrics metrics(sortLabel_->font());
    const int textWidth = metrics.horizontalAdvance(sortLabel_->text().left(256));
    sortLabel_->setGeometry(width - textWidth - 10, height - 22, textWidth, 20);
    sortLabel_->update();
}

void CMacroItemDialogBar::RefreshFolderBox() {
    std::vector<std::string> folders;
    ListClipGroups(folders);
    // Removes from the end until just the two fixed rows are left, then adds the valid folders
    // found now.
    while (folderBox_->count() > 2) {
        folderBox_->removeItem(folderBox_->count() - 1);
    }
    bool appended = false;
    for (const std::string& folder : folders) {
        if (!clips::IsValidClipFolderName(folder)) {
            continue;
        }
        folderBox_->addItem(Decode(folder), QByteArray(folder.data(), static_cast<qsizetype>(folder.size())));
        appended = true;
    }
    if (appended) {
        folderBox_->AddSeparator(1);
    }
    // This moves the box only. The palette keeps its folder until a caller opens another one.
    folderBox_->setCurrentIndex(0);
}

void CMacroItemDialogBar::OnFolderChosen(int index) {
    if (index == 1) {
        CMacroItemFolderDialog manager(this);
        if (RunModal(manager) == QDialog::Accepted) {
            RefreshFolderBox();
        }
        // The manager row is a command and not a folder, so it never stays chosen. Setting the
        // index to 0 as well makes the code below open the default folder, and box and palette
        // agree again.
        folderBox_->setCurrentIndex(0);
        index = 0;
    }
    ClearCount();
    if (index <= 0) {
        palette_->OpenFolder({});
    } else {
        // Takes the name from the item's bytes and not from its text; the empty name above stands
        // for the default folder.
        const QByteArray folder = folderBox_->itemData(index).toByteArray();
        palette_->OpenFolder(std::string(folder.constData(), static_cast<size_t>(folder.size())));
    }
    UpdateCount();
    UpdateSortLabel();
}

QSize CMacroItemDialogBar::CalcDynamicLayout(int32_t length, bool lengthY) {
    if (lengthY) {
        floating_.setHeight(length);
    } else {
        floating_.setWidth(clips::SnapClipsWidth(length, floating_.width(), kSmallestSize));
        palette_->ScrollBy(palette_->FirstRow());  // back to the first row
    }
    // Applies to both sides whichever was dragged: with 200 by 300, dragging the height to 100
    // gives 200 by 160.
    floating_ = floating_.expandedTo(QSize(kSmallestSize, kSmallestSize));
    palette_->update();
    return floating_;
}

void CMacroItemDialogBar::resizeEvent(QResizeEvent* event) {
    COccupiedBar::resizeEvent(event);
    const int cx = event->size().width();
    const int cy = event->size().height();
    // A resize can arrive before Create has made the children, and then there is nothing to place.
    if (cx == 0 || cy == 0 || palette_ == nullptr) {
        return;
    }
    const int d = 4;  // the window always floats
    folderBox_->setGeometry(d, 2, cx - d - 4, folderBox_->sizeHint().height());
    // The palette gets what the other rows leave: 34 pixels above and 24 below. In a window of 300
    // by 400 it is 292 by 342 and ends at 376, two pixels above the labels at 378. Below a height
    // of 58 it shrinks to nothing, not to a negative height.
    palette_->setGeometry(d, 34, cx - d - 4, std::max(0, cy - 58));
    countLabel_->setGeometry(0, cy - 22, countLabelWidth_, 20);
    PlaceSortLabel(cx, cy);
}

bool CMacroItemDialogBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == sortLabel_ && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // The label text is not changed here; that is left to the palette's sortChanged signal.
        // Returning true keeps the release from the label itself.
        palette_->ToggleSort();
        return true;
    }
    return COccupiedBar::eventFilter(watched, event);
}

// ---- CMacroItemFolderNameDialog ----

CMacroItemFolderNameDialog::CMacroItemFolderNameDialog(const QString& title, const QString& prompt,
                                                       const std::string& name, QWidget* parent)
    : QDialog(parent), initial_(name), name_(name) {
    if (!GetClipsFolder(clipsFolder_)) {
        clipsFolder_.clear();
    }
    setWindowTitle(title);
    setFont(UiFont("MS Shell Dlg", false, kDialogFontPixels));
    // The units come from the font, so setFont has to run first. Positions below are in dialog
    // units and grow with the font.
    const DialogBaseUnits units = DialogUnitsOf(font());
    const auto place = [&units](QWidget* control, int x, int y, int cx, int cy) {
        control->setGeometry(DialogUnitsToPixels(units, QRect(x, y, cx, cy)));
    };
    setFixedSize(DialogUnitsToPixels(units, QRect(0, 0, 240, 75)).size());
    auto* label = new QLabel(prompt, this);
    SetDlgItemId(label, kPromptId);
    place(label, 10, 7, 217, 14);
    edit_ = new QLineEdit(Decode(name), this);
    SetDlgItemId(edit_, kNameId);
    place(edit_, 10, 26, 221, 14);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    place(line, 0, 47, 239, 1);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    SetDlgItemId(ok, 1);
    ok->setDefault(true);
    place(ok, 121, 55, 50, 14);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    SetDlgItemId(cancel, 2);
    place(cancel, 181, 55, 50, 14);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    edit_->setFocus();
}

// The OK button reaches this override because accept is virtual. An empty initial_ means create,
// anything else means rename. The disk call returns 0 for success or the id of the message to
// show, and on failure the dialog stays open for another try. Name() holds the last attempt even
// then, so callers read it only after Accepted.
void CMacroItemFolderNameDialog::accept() {
    name_ = Encode(edit_->text());
    if (name_.empty()) {
        Show(59515);
        return;
    }
    const uint32_t failure = initial_.empty() ? clips::CreateClipFolder(clipsFolder_, name_)
                                              : clips::RenameClipFolder(clipsFolder_, initial_, name_);
    if (failure != 0) {
        Show(failure);
        return;
    }
    QDialog::accept();
}

// ---- CMacroItemFolderDialog ----

CMacroItemFolderDialog::CMacroItemFolderDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Manage Clip forders"));
    setFont(UiFont("MS Shell Dlg", false, kDialogFontPixels));
    const DialogBaseUnits units = DialogUnitsOf(font());
    const auto place = [&units](QWidget* control, int x, int y, int cx, int cy) {
        control->setGeometry(DialogUnitsToPixels(units, QRect(x, y, cx, cy)));
    };
    setFixedSize(DialogUnitsToPixels(units, QRect(0, 0, 201, 213)).size());
    list_ = new QListWidget(this);
    SetDlgItemId(list_, kListId);
    // The list sorts by the displayed text, so an added item finds its own place and a row number
    // says nothing about when it was added.
    list_->setSortingEnabled(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    place(list_, 9, 9, 182, 158);
    const auto button = [&](int id, const char* text, int x, int y) {
        auto* b = new QPushButton(QString::fromLatin1(text), this);
        SetDlgItemId(b, id);
        place(b, x, y, 50, 14);
        // Buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
        // the focused one. Here Enter is meant for Close.
        b->setAutoDefault(false);
        return b;
    };
    new_ = button(kNewId, "New", 11, 168);
    rename_ = button(kRenameId, "Rename", 75, 168);
    delete_ = button(kDeleteId, "Delete", 139, 168);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    place(line, 9, 187, 182, 1);
    QPushButton* close = button(1, "Close", 140, 194);
    close->setDefault(true);
    connect(new_, &QPushButton::clicked, this, [this] { OnNew(); });
    connect(rename_, &QPushButton::clicked, this, [this] { OnRename(); });
    connect(delete_, &QPushButton::clicked, this, [this] { OnDelete(); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(list_, &QListWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });

    std::vector<std::string> folders;
    ListClipGroups(folders);
    for (const std::string& folder : folders) {
        // The same test as in the folder box, so both show the same set of folders.
        if (clips::IsValidClipFolderName(folder)) {
            auto* item = new QListWidgetItem(Decode(folder));
            item->setData(Qt::UserRole, QByteArray(folder.data(), static_cast<qsizetype>(folder.size())));
            list_->addItem(item);
        }
    }
    UpdateButtons();
}

// Ids count within one dialog: 1282 is Rename here but the edit field in the name dialog. Other
// ids, Close among them, give null.
QPushButton* CMacroItemFolderDialog::Button(int id) const {
    switch (id) {
    case kNewId:
        return new_;
    case kRenameId:
        return rename_;
    case kDeleteId:
        return delete_;
    default:
        return nullptr;
    }
}

void CMacroItemFolderDialog::UpdateButtons() {
    const bool selected = !list_->selectedItems().isEmpty();
    rename_->setEnabled(selected);
    delete_->setEnabled(selected);
}

// An empty result means that no row is selected, and the callers then do nothing.
std::string CMacroItemFolderDialog::SelectedName() const {
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    if (selected.isEmpty()) {
        return {};
    }
    const QByteArray bytes = selected.front()->data(Qt::UserRole).toByteArray();
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

void CMacroItemFolderDialog::OnNew() {
    CMacroItemFolderNameDialog dialog(String(59508), String(59506), {}, this);
    if (RunModal(dialog) != QDialog::Accepted) {
        return;
    }
    auto* item = new QListWidgetItem(Decode(dialog.Name()));
    item->setData(Qt::UserRole, QByteArray(dialog.Name().data(), static_cast<qsizetype>(dialog.Name().size())));
    // While the list's signals are blocked, UpdateButtons does not run and the buttons keep their
    // state.
    const QSignalBlocker block(list_);
    list_->addItem(item);
}

void CMacroItemFolderDialog::OnRename() {
    const std::string name = SelectedName();
    if (name.empty()) {
        return;
    }
    CMacroItemFolderNameDialog dialog(String(59514), String(59507), name, this);
    if (RunModal(dialog) != QDialog::Accepted) {
        return;
    }
    const QSignalBlocker block(list_);
    // Deleting the item also takes it out of the list. There is a selected row, since SelectedName
    // gave a name and the dialog was modal in between.
    delete list_->selectedItems().front();
    auto* item = new QListWidgetItem(Decode(dialog.Name()));
    item->setData(Qt::UserRole, QByteArray(dialog.Name().data(), static_cast<qsizetype>(dialog.Name().size())));
    list_->addItem(item);
}

void CMacroItemFolderDialog::OnDelete() {
    const std::string name = SelectedName();
    if (name.empty()) {
        return;
    }
    // The order is ask, find the folder, delete on disk, then drop the row. A refusal or failure
    // on the way leaves the row in place.
    if (Messages().Ask(LoadStringResource(59513), MessageButtons::OkCancel) != kMessageOk) {
        return;
    }
    std::string clipsFolder;
    if (!GetClipsFolder(clipsFolder)) {
        return;
    }
    if (!clips::DeleteClipFolder(clipsFolder, name)) {
        Show(clips::kFolderNotDeleted);
        return;
    }
    const QSignalBlocker block(list_);
    delete list_->selectedItems().front();
}
