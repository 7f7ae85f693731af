// The main window's part of the format boxes: their notifications and the display of the format at the caret.
#include <QAbstractItemView>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QStandardItemModel>
#include <QTimer>

#include <string>
#include <vector>

#include "app/app_modes.h"
#include "app/framework/command_router.h"
#include "app/quintalex_app.h"
#include "app/quintalex_doc.h"
#include "editing/ceqn_editor.h"
#include "model/ceq.h"
#include "model/qxf_equation.h"
#include "model/unit.h"
#include "platform/codepage.h"
#include "platform/size_fields.h"
#include "ui/frames/combos/flat_combo_box.h"
#include "ui/frames/combos/font_name_combo.h"
#include "ui/frames/combos/format_combo_rules.h"
#include "ui/frames/edit_bar.h"
#include "ui/frames/frame_bars.h"
#include "ui/frames/mainframe.h"
#include "ui/frames/size_info_bar.h"

namespace {

CMainFrame::StyleSetImporter& Importer() {
    static CMainFrame::StyleSetImporter importer;
    return importer;
}

// Enter in the size box's edit applies the typed size; the key goes no further.
class EnterFilter : public QObject {
public:
    EnterFilter(QObject* parent, std::function<void()> apply) : QObject(parent), apply_(std::move(apply)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                apply_();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> apply_;
};

// Escape, Enter and Return in a format box (its list closed) hand the keyboard back to the equation once the box
// has handled the key, so that typing goes on into the equation and never picks entries.
class BoxFocusReturner : public QObject {
public:
    BoxFocusReturner(QObject* parent, std::function<void()> giveBack)
        : QObject(parent), giveBack_(std::move(giveBack)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
                QTimer::singleShot(0, this, [this] { giveBack_(); });
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> giveBack_;
};

}  // namespace

QComboBox* CMainFrame::ZoomBox() const { return zoomBox_; }

void CMainFrame::SetStyleSetImporter(StyleSetImporter importer) { Importer() = std::move(importer); }

bool CMainFrame::HasStyleSetImporter() { return static_cast<bool>(Importer()); }

void CMainFrame::FocusActiveView() {
    if (View* view = ActiveView()) {
        view->setFocus();
    }
}

void CMainFrame::ConnectFormatBoxes() {
    CEditBar* bar = bars_ != nullptr ? bars_->EditBar() : nullptr;
    if (bar == nullptr || bar->FontBox() == nullptr) {
        return;
    }
    QObject::connect(bar->FontBox(), &QComboBox::activated, this, [this](int index) { OnFontBoxPicked(index); });
    QObject::connect(bar->StyleBox(), &QComboBox::activated, this, [this](int index) { OnStyleBoxPicked(index); });
    QObject::connect(bar->SizeBox(), &QComboBox::activated, this, [this](int index) { OnSizeBoxPicked(index); });
    bar->SizeBox()->SetDropDownHandler([this] { OnSizeBoxDropDown(); });
    bar->SizeBox()->lineEdit()->installEventFilter(new EnterFilter(this, [this] { ApplyTypedSize(); }));
    auto* returner = new BoxFocusReturner(this, [this] { FocusActiveView(); });
    for (QComboBox* box : {static_cast<QComboBox*>(bar->FontBox()), static_cast<QComboBox*>(bar->StyleBox()),
                           static_cast<QComboBox*>(bar->SizeBox()), static_cast<QComboBox*>(bar->StyleSetBox()),
                           static_cast<QComboBox*>(zoomBox_)}) {
        if (box == nullptr) {
            continue;
        }
        box->installEventFilter(returner);
        if (box->lineEdit() != nullptr) {
            box->lineEdit()->installEventFilter(returner);
        }
    }
    bar->StyleSetBox()->SetDropDownHandler([this] { OnStyleSetDropDown(); });
    QObject::connect(bar->StyleSetBox(), &QComboBox::activated, this,
                     [this](int index) { OnStyleSetPicked(index); });
    // The file names are listed only while the list is open; a pick is handled before they go.
    bar->StyleSetBox()->SetCloseUpHandler([this] { QTimer::singleShot(0, this, [this] { RemoveStyleSetFiles(); }); });
    // The size window follows the active document, and empties when the last one closes.
    QObject::connect(MdiArea(), &QMdiArea::subWindowActivated, this,
                     [this] { QTimer::singleShot(0, this, [this] { UpdateSizeBar(); }); });
}

// ---- Notifications ----

void CMainFrame::OnFontBoxPicked(int index) {
    CEditBar* bar = bars_->EditBar();
    HFontComboBox* box = bar->FontBox();
    if (index < 0 || index >= box->count()) {
        return;
    }
    const QString face = box->itemText(index);
    box->MoveToRecent(face);
    FocusActiveView();
    if (CQuintalexDoc* doc = GetActiveQuintalexDoc()) {
        doc->SetSelectionFont(face);  // names shorter than 3 characters (the blank entry) change nothing
    }
}

void CMainFrame::OnStyleBoxPicked(int index) {
    if (GetActiveQuintalexDoc() == nullptr) {
        return;
    }
    // The menu item's command: it acts exactly when the menu item would.
    router_.Execute(format_combos::StyleItemCommand(index));
    FocusActiveView();
}

void CMainFrame::OnSizeBoxPicked(int index) {
    CQuintalexDoc* doc = GetActiveQuintalexDoc();
    if (doc == nullptr) {
        return;
    }
    // The item's value in the document's unit, whatever the list shows.
    doc->SetSelectionSize(format_combos::SizeItemPoints(doc->Engine()->sizeUnit, index), false);
    doc->UpdateFormatCombos();
    FocusActiveView();
}

void CMainFrame::OnSizeBoxDropDown() {
    HFlatComboBox* box = bars_->EditBar()->SizeBox();
    CQuintalexDoc* doc = GetActiveQuintalexDoc();
    const QSignalBlocker block(box);
    const QString text = box->currentText();
    box->clear();
    if (doc == nullptr) {
        box->addItem(QStringLiteral(" "));
        box->setEditText(text);
        return;
    }
    for (const std::string& item : format_combos::SizeListTexts(doc->Engine()->sizeUnit)) {
        box->addItem(QString::fromStdString(item));
    }
    ShowPointSize(doc->Engine(), doc->Engine()->currentFormat.pointSize);
}

void CMainFrame::ApplyTypedSize() {
    CQuintalexDoc* doc = GetActiveQuintalexDoc();
    if (doc == nullptr) {
        return;
    }
    std::string text = Utf8ToCp1252Text(bars_->EditBar()->SizeBox()->currentText().toStdString());
    text.resize(std::min<size_t>(text.size(), format_combos::kMaxTypedSize));
    const float value = ParseSizeString(text);
    const float points = cunit(doc->Engine()->sizeUnit, value).ToPoints(0.0f);
    if (points != 0.0f) {
        doc->SetSelectionSize(points, false);
        doc->UpdateFormatCombos();
    }
    FocusActiveView();
}

void CMainFrame::OnStyleSetDropDown() {
    std::string folder;
    if (!QxfStyleSetsFolder(folder)) {
        return;
    }
    RemoveStyleSetFiles();
    CStyleSetComboBox* box = bars_->EditBar()->StyleSetBox();
    const QDir dir(QFile::decodeName(folder.c_str()));
    std::vector<std::string> files;
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
        files.push_back(QFile::encodeName(name).toStdString());
    }
    const bool enabled = HasStyleSetImporter();
    auto* model = qobject_cast<QStandardItemModel*>(box->model());
    for (const std::string& name : format_combos::StyleSetNames(files)) {
        box->addItem(QFile::decodeName(name.c_str()));
        if (!enabled && model != nullptr) {
            if (QStandardItem* item = model->item(box->count() - 1)) {
                item->setEnabled(false);
            }
        }
    }
}

void CMainFrame::RemoveStyleSetFiles() {
    CStyleSetComboBox* box = bars_->EditBar()->StyleSetBox();
    while (box->count() > format_combos::kStyleSetFixed) {
        box->removeItem(box->count() - 1);
    }
}

void CMainFrame::OnStyleSetPicked(int index) {
    CStyleSetComboBox* box = bars_->EditBar()->StyleSetBox();
    CQuintalexDoc* doc = GetActiveQuintalexDoc();
    if (doc == nullptr || index < 0 || index >= box->count()) {
        return;
    }
    const QString text = box->itemText(index);
    const format_combos::StyleSetChoice choice =
        format_combos::ChooseStyleSet(index, QFile::encodeName(text).toStdString());
    if (choice.showFirst) {
        box->setCurrentIndex(0);
    }
    std::string folder;
    switch (choice.action) {
    case format_combos::StyleSetAction::None:
        break;
    case format_combos::StyleSetAction::Dialog:
        router_.Execute(format_combos::kStyleSetDialogCommand);
        break;
    case format_combos::StyleSetAction::Factory:
        doc->Engine()->LoadDefaultTables();
        doc->OnRefresh();
        break;
    case format_combos::StyleSetAction::DefaultFile:
    case format_combos::StyleSetAction::File:
        if (Importer() && QxfStyleSetsFolder(folder)) {
            Importer()(*doc, folder + choice.file);
        }
        break;
    }
    RemoveStyleSetFiles();
    // A letter typed next must reach the equation, never pick another style set.
    FocusActiveView();
}

// ---- Showing the format ----

namespace {

// The size box shows a point size in the engine's unit (nothing for 0), on the list item it begins when there is one.
void ShowSizeInBox(HFlatComboBox* box, const ceqn_editor& engine, float points, bool embeddedFrame) {
    const std::string text =
        format_combos::SizeDisplayText(points, engine.sizeUnit, engine.GetFullSizePoints(), embeddedFrame);
    const QSignalBlocker block(box);
    if (text.empty()) {
        box->setEditText(QString());
        return;
    }
    std::vector<std::string> items;
    for (int i = 0; i < box->count(); ++i) {
        items.push_back(box->itemText(i).toStdString());
    }
    const int found = format_combos::FindPrefix(std::vector<std::string_view>(items.begin(), items.end()), text);
    if (found >= 0) {
        box->setCurrentIndex(found);
    }
    box->setEditText(QString::fromStdString(text));
}

}  // namespace

void CMainFrame::ShowPointSize(ceqn_editor* engine, float points) {
    if (engine == nullptr || GetActiveQuintalexDoc() == nullptr) {
        return;
    }
    ShowSizeInBox(bars_->EditBar()->SizeBox(), *engine, points, false);
}

void ShowFormatOnEditBar(CEditBar& bar, ceqn_editor& engine, bool showSize, bool embeddedFrame) {
    if (bar.FontBox() == nullptr) {
        return;
    }
    const ceqn_current_format& format = engine.currentFormat;
    const int item = format_combos::FontStyleItem(format.fontStyle);
    if (item >= 0) {
        bar.StyleBox()->setCurrentIndex(item);
    }
    // A size not shared by the whole selection shows as none.
    if (showSize) {
        ShowSizeInBox(bar.SizeBox(), engine,
                      (format.knownMask & ceqn_current_format::kKnownPointSize) != 0 ? format.pointSize : 0.0f,
                      embeddedFrame);
    }
    const std::string face(format.face.c_str(), std::min<size_t>(format.face.GetLength(), 128));
    bar.FontBox()->SelectFace(face);
}

void CMainFrame::UpdateSizeBar() {
    if (bars_ != nullptr && bars_->SizeInfo() != nullptr) {
        bars_->SizeInfo()->UpdateValues();
    }
}

void CMainFrame::UpdateFormatCombos(ceqn_editor* engine) {
    if (engine == nullptr) {
        return;
    }
    engine->formatStale = 1;
    engine->UpdateCurrentFormat();
    const ceqn_current_format& format = engine->currentFormat;
    // The style at the caret in the status bar.
    if (const auto pane = format_combos::StylePaneText(
            format.styleIndex, (format.knownMask & ceqn_current_format::kKnownStyle) != 0)) {
        stylePaneText_ = QString::fromStdString(*pane);
        promptPane_->setAlignment(Qt::AlignCenter);
        promptPane_->setText(stylePaneText_.mid(1));
    }
    if (CEditBar* bar = bars_->EditBar()) {
        ShowFormatOnEditBar(*bar, *engine, GetActiveQuintalexDoc() != nullptr, false);
    }
    SetZoomCombo(engine->zoom);
    if (colourHook_) {
        static constexpr uint32_t kBoxTemplate = 57;
        ceq* box = engine->currentBox;
        ceq* frame = ceq::FindTemplateOfSubtypes(box, &kBoxTemplate, 1);
        ceq* background = box;
        if (frame != nullptr && frame->firstChild != nullptr) {
            background = frame->firstChild->next;
        }
        colourHook_(format_combos::ShownColourId(format.colourId, format.knownMask),
                    background != nullptr ? background->background : 0, engine->hasSelection != 0);
    }
    UpdateSizeBar();
}
