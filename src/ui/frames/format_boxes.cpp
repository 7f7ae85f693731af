// The format boxes of either frame: their notifications and the display of the format at the caret.
#include "ui/frames/format_boxes.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include <QAbstractItemView>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QStatusBar>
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
#include "platform/messages.h"
#include "platform/size_fields.h"
#include "app/framework/ui_fonts.h"
#include "ui/frames/colour/colour_bar.h"
#include "ui/frames/combos/flat_combo_box.h"
#include "ui/frames/combos/font_name_combo.h"
#include "ui/frames/combos/format_combo_rules.h"
#include "ui/frames/edit_bar.h"
#include "ui/frames/frame_bars.h"
#include "ui/frames/mainframe.h"
#include "ui/frames/mainframe2.h"
#include "ui/frames/size_info_bar.h"

namespace {

FormatBoxes::StyleSetImporter& Importer() {
    static FormatBoxes::StyleSetImporter importer;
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

FormatBoxes::FormatBoxes(QMainWindow& frame, CommandRouter& router, FrameBars& bars, bool embedded,
                         DocumentSource document, ViewSource view)
    : QObject(&frame),
      frame_(frame),
      router_(router),
      bars_(bars),
      embedded_(embedded),
      document_(std::move(document)),
      view_(std::move(view)) {
    BuildStatusBar();
    ConnectBoxes();
}

FormatBoxes::~FormatBoxes() {
    // The toolbar may outlive these boxes' handlers while its frame is taken down.
    if (CEditBar* bar = editBar_.data(); bar != nullptr && bar->FontBox() != nullptr) {
        bar->SizeBox()->SetDropDownHandler(nullptr);
        bar->StyleSetBox()->SetDropDownHandler(nullptr);
        bar->StyleSetBox()->SetCloseUpHandler(nullptr);
    }
}

void FormatBoxes::SetStyleSetImporter(StyleSetImporter importer) { Importer() = std::move(importer); }

bool FormatBoxes::HasStyleSetImporter() { return static_cast<bool>(Importer()); }

FormatBoxes* FormatBoxes::Of(const QWidget* widget) {
    if (widget != nullptr) {
        if (auto* embedded = dynamic_cast<CMainFrame2*>(widget->window())) {
            return &embedded->Boxes();
        }
    }
    CMainFrame* frame = GetMainFrameWnd();
    return frame != nullptr ? &frame->Boxes() : nullptr;
}

QComboBox* FormatBoxes::ZoomBox() const { return zoomBox_; }

void FormatBoxes::FocusView() {
    if (QWidget* view = view_()) {
        view->setFocus();
    }
}

void FormatBoxes::BuildStatusBar() {
    QStatusBar* bar = frame_.statusBar();
    stylePane_ = new QLabel(bar);
    stylePane_->setMinimumWidth(100);
    bar->addWidget(stylePane_, 1);
    zoomBox_ = new CStatusCombo(bar);
    zoomBox_->Create(bar, kZoomBoxId, 55 + 20);
    QFont font(UiFontFamily("Sans Serif"));
    font.setPointSize(8);
    zoomBox_->setFont(font);
    for (const char* text : {"100%", "150%", "200%", "300%", "400%", "300%"}) {
        zoomBox_->addItem(QString::fromLatin1(text));
    }
    zoomBox_->setCurrentIndex(3);
    zoomBox_->setFocusPolicy(Qt::ClickFocus);
    QObject::connect(zoomBox_, &QComboBox::activated, this, [this](int index) { OnZoomSelected(index); });
    bar->addPermanentWidget(zoomBox_);
    emptyPane_ = new QLabel(bar);
    emptyPane_->setFixedWidth(55);
    bar->addPermanentWidget(emptyPane_);
}

void FormatBoxes::ConnectBoxes() {
    CEditBar* bar = bars_.EditBar();
    editBar_ = bar;
    if (bar == nullptr || bar->FontBox() == nullptr) {
        return;
    }
    QObject::connect(bar->FontBox(), &QComboBox::activated, this, [this](int index) { OnFontBoxPicked(index); });
    QObject::connect(bar->StyleBox(), &QComboBox::activated, this, [this](int index) { OnStyleBoxPicked(index); });
    QObject::connect(bar->SizeBox(), &QComboBox::activated, this, [this](int index) { OnSizeBoxPicked(index); });
    bar->SizeBox()->SetDropDownHandler([this] { OnSizeBoxDropDown(); });
    auto* returner = new BoxFocusReturner(this, [this] { FocusView(); });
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
    // The box holds the keyboard focus for its edit (the edit's focus goes to the box) and hands it the keys it
    // does not take itself, past the edit's own filters: Enter is caught at the box, and at the edit for keys sent
    // to it directly. Installed last, the filter sees the key before the one that hands the focus back.
    auto* enter = new EnterFilter(this, [this] { ApplyTypedSize(); });
    bar->SizeBox()->installEventFilter(enter);
    bar->SizeBox()->lineEdit()->installEventFilter(enter);
    bar->StyleSetBox()->SetDropDownHandler([this] { OnStyleSetDropDown(); });
    QObject::connect(bar->StyleSetBox(), &QComboBox::activated, this,
                     [this](int index) { OnStyleSetPicked(index); });
    // The file names are listed only while the list is open; a pick is handled before they go.
    bar->StyleSetBox()->SetCloseUpHandler([this] { QTimer::singleShot(0, this, [this] { RemoveStyleSetFiles(); }); });
}

// ---- The zoom box ----

void FormatBoxes::SetZoomCombo(uint32_t zoom) {
    const uint32_t fixed[] = {100, 150, 200, 300, 400};
    const auto at = std::find(std::begin(fixed), std::end(fixed), zoom);
    const bool listed = at != std::end(fixed);
    if (listed) {
        zoomBox_->setCurrentIndex(static_cast<int>(at - std::begin(fixed)));
    } else {
        if (zoomBox_->count() > 5) {
            zoomBox_->removeItem(5);
        }
        zoomBox_->addItem(QString::asprintf("%u%%", zoom));
        zoomBox_->setCurrentIndex(5);
    }
    // The focus goes back to the equation, whichever zoom is shown; in the embedded run's window only after a
    // zoom the list did not hold.
    if (embedded_ && listed) {
        return;
    }
    if (QWidget* view = view_(); view != nullptr && frame_.isActiveWindow()) {
        view->setFocus();
    }
}

void FormatBoxes::OnZoomSelected(int index) {
    CQuintalexDoc* doc = document_();
    if (doc == nullptr || index < 0 || index >= zoomBox_->count()) {
        return;
    }
    zoomBox_->setCurrentIndex(index);
    const std::string text = zoomBox_->itemText(index).toStdString();
    // The fixed entries run the View menu's zoom commands; any other text is read as a number.
    if (text == "100%") {
        doc->OnZoom100();
    } else if (text == "150%") {
        doc->OnZoom150();
    } else if (text == "200%") {
        doc->OnZoom200();
    } else if (text == "300%") {
        doc->OnZoom300();
    } else if (text == "400%") {
        doc->OnZoom400();
    } else {
        int zoom = 0;
        if (std::sscanf(text.c_str(), "%d", &zoom) != 1) {
            zoom = 0;  // SetZoom brings it into range
        }
        doc->SetZoom(zoom);
    }
    // Typing goes on into the equation, never into the box.
    FocusView();
}

// ---- Notifications ----

void FormatBoxes::OnFontBoxPicked(int index) {
    HFontComboBox* box = bars_.EditBar()->FontBox();
    if (index < 0 || index >= box->count()) {
        return;
    }
    const QString face = box->itemText(index);
    box->MoveToRecent(face);
    FocusView();
    if (CQuintalexDoc* doc = document_()) {
        doc->SetSelectionFont(face);  // names shorter than 3 characters (the blank entry) change nothing
    }
}

void FormatBoxes::OnStyleBoxPicked(int index) {
    if (document_() == nullptr) {
        return;
    }
    // The menu item's command: it acts exactly when the menu item would.
    router_.Execute(format_combos::StyleItemCommand(index));
    FocusView();
}

void FormatBoxes::OnSizeBoxPicked(int index) {
    CQuintalexDoc* doc = document_();
    if (doc == nullptr) {
        return;
    }
    // The item's value in the document's unit, whatever the list shows.
    doc->SetSelectionSize(format_combos::SizeItemPoints(doc->Engine()->sizeUnit, index), false);
    doc->UpdateFormatCombos();
    FocusView();
}

void FormatBoxes::OnSizeBoxDropDown() {
    HFlatComboBox* box = bars_.EditBar()->SizeBox();
    CQuintalexDoc* doc = document_();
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

void FormatBoxes::ApplyTypedSize() {
    CQuintalexDoc* doc = document_();
    if (doc == nullptr) {
        return;
    }
    std::string text = Utf8ToCp1252Text(bars_.EditBar()->SizeBox()->currentText().toStdString());
    text.resize(std::min<size_t>(text.size(), format_combos::kMaxTypedSize));
    const float value = ParseSizeString(text);
    const float points = cunit(doc->Engine()->sizeUnit, value).ToPoints(0.0f);
    if (points > 0.0f && SizeTextReadsWhole(text)) {
        doc->SetSelectionSize(points, false);
    } else {
        // No size, or a number read only in part ("1,5,5"): nothing changes and the box shows the size again.
        Messages().Beep(kBeepAsterisk);
    }
    doc->UpdateFormatCombos();
    FocusView();
}

void FormatBoxes::OnStyleSetDropDown() {
    std::string folder;
    if (!QxfStyleSetsFolder(folder)) {
        return;
    }
    RemoveStyleSetFiles();
    CStyleSetComboBox* box = bars_.EditBar()->StyleSetBox();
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

void FormatBoxes::RemoveStyleSetFiles() {
    CStyleSetComboBox* box = bars_.EditBar()->StyleSetBox();
    while (box->count() > format_combos::kStyleSetFixed) {
        box->removeItem(box->count() - 1);
    }
}

void FormatBoxes::OnStyleSetPicked(int index) {
    CStyleSetComboBox* box = bars_.EditBar()->StyleSetBox();
    CQuintalexDoc* doc = document_();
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
    FocusView();
}

// ---- Showing the format ----

namespace {

// The size box shows a point size in the engine's unit (nothing for 0), on the list item it begins when there is one.
// A size the box shows already leaves it alone: every key updates the format boxes, and setting the same text
// again would repaint the box, its edit and the toolbar each time.
void ShowSizeInBox(HFlatComboBox* box, const ceqn_editor& engine, float points, bool embeddedFrame) {
    const std::string text =
        format_combos::SizeDisplayText(points, engine.sizeUnit, engine.GetFullSizePoints(), embeddedFrame);
    const QString shown = QString::fromStdString(text);
    QLineEdit* edit = box->lineEdit();
    // Shown from its first character, should the box ever be narrower than its text.
    auto fromFirst = [edit] {
        if (edit != nullptr && !edit->hasFocus() && edit->cursorPosition() != 0) {
            edit->setCursorPosition(0);
        }
    };
    if (box->currentText() == shown) {
        fromFirst();
        return;
    }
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
    box->setEditText(shown);
    fromFirst();
}

}  // namespace

void FormatBoxes::ShowPointSize(ceqn_editor* engine, float points) {
    if (engine == nullptr || document_() == nullptr) {
        return;
    }
    ShowSizeInBox(bars_.EditBar()->SizeBox(), *engine, points, embedded_);
}

void FormatBoxes::UpdateSizeBar() {
    if (bars_.SizeInfo() != nullptr) {
        bars_.SizeInfo()->UpdateValues();
    }
}

void FormatBoxes::UpdateFormatCombos(ceqn_editor* engine) {
    if (engine == nullptr) {
        return;
    }
    // The embedded run's window shows the record as it stands.
    if (!embedded_) {
        engine->formatStale = 1;
        engine->UpdateCurrentFormat();
    }
    const ceqn_current_format& format = engine->currentFormat;
    // The style at the caret in the status bar.
    if (const auto pane = format_combos::StylePaneText(
            format.styleIndex, (format.knownMask & ceqn_current_format::kKnownStyle) != 0)) {
        stylePaneText_ = QString::fromStdString(*pane);
        stylePane_->setAlignment(Qt::AlignCenter);
        stylePane_->setText(stylePaneText_.mid(1));
    }
    if (CEditBar* bar = bars_.EditBar(); bar != nullptr && bar->FontBox() != nullptr) {
        const int item = format_combos::FontStyleItem(format.fontStyle);
        if (item >= 0) {
            bar->StyleBox()->setCurrentIndex(item);
        }
        // A size not shared by the whole selection shows as none.
        if (document_() != nullptr) {
            ShowSizeInBox(bar->SizeBox(), *engine,
                          (format.knownMask & ceqn_current_format::kKnownPointSize) != 0 ? format.pointSize : 0.0f,
                          embedded_);
        }
        const std::string face(format.face.c_str(), std::min<size_t>(format.face.GetLength(), 128));
        bar->FontBox()->SelectFace(face);
    }
    SetZoomCombo(engine->zoom);
    // The colour window: the colour at the caret (-1 when the selection mixes colours), the background of the box
    // at the caret (the fill box of a framed box around it), and whether a selection is active.
    if (CColorListDialogBar* colours = bars_.ColourWindow()) {
        static constexpr uint32_t kBoxTemplate = 57;
        ceq* box = engine->currentBox;
        ceq* frame = ceq::FindTemplateOfSubtypes(box, &kBoxTemplate, 1);
        ceq* background = box;
        if (frame != nullptr && frame->firstChild != nullptr) {
            background = frame->firstChild->next;
        }
        colours->SetCurrentColors(format_combos::ShownColourId(format.colourId, format.knownMask),
                                  background != nullptr ? background->background : 0);
        colours->EnableApply(engine->hasSelection != 0);
    }
    UpdateSizeBar();
}
