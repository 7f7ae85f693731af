/*
 * Shows the program's colours and the active document's colours in two lists, and lets the user
 * copy, make, edit, delete and apply them. The document list works on the table inside the
 * document's engine, so commands first check through ListedDocument that the list and the active
 * document still belong together. A change to that table ends in DocumentTableChanged, a change to
 * the program's table in FollowDefaultColour. The panel below shows the colour at the caret, as
 * reported through SetCurrentColors, except for a short time after a click in a list. The
 * program's colours are loaded in Create and saved on close and on destruction.
 */
#include "ui/frames/colour/colour_bar.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include <filesystem>
#include <memory>
#include <system_error>

#include "app/framework/dialog_items.h"
#include "app/app_modes.h"
#include "app/framework/ui_fonts.h"
#include "app/quintalex_doc.h"
#include "editing/ceqn_editor.h"
#include "model/ceq.h"
#include "model/color_use.h"
#include "model/qxf_equation.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/folders.h"
#include "platform/messages.h"
#include "ui/frames/colour/colour_editor.h"
#include "ui/frames/frame_bars.h"
#include "ui/frames/mainframe.h"

namespace {

constexpr int kFontPixels = 11;  // 8 points on a 96 dpi screen
constexpr uint32_t kBoxTemplate = 57;
constexpr const char* kUserColorFile = "UserDefaultColor";

// Moves the seven points by the offset and closes them into a path. The same path serves for
// painting and for testing whether the mouse is on the arrow.
QPainterPath Arrow(const QPoint (&points)[7], QPoint offset) {
    QPolygon polygon;
    for (const QPoint& p : points) {
        polygon << p + offset;
    }
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.addPolygon(polygon);
    path.closeSubpath();
    return path;
}

QColor ScreenColour(uint32_t ref) {
    return QColor(colour_rules::RedOf(ref), colour_rules::GreenOf(ref), colour_rules::BlueOf(ref));
}

void ShowMessage(int id) { Messages().Show(colour_rules::MessageText(id)); }

// The program's default text colour follows the program's colour 0.
void FollowDefaultColour(const ceqn_color_table& colours) {
    // A table without colour 0 gives a zeroed record, so the default never keeps a colour that has
    // been deleted.
    color_unit_t zero{};
    DefaultUserColor() = colours.FindById(0, &zero) ? zero : color_unit_t{};
}

}  // namespace

CColorListDialogBar::CColorListDialogBar(QWidget* parent) : COccupiedBar(parent) {}

// Saves here as well as in closeEvent, because the bar can be destroyed without having been
// closed.
CColorListDialogBar::~CColorListDialogBar() { SaveUserColors(); }

bool CColorListDialogBar::Create(QWidget* parent) {
    if (!COccupiedBar::Create(parent, QStringLiteral("Color"), QSize(320, 273))) {
        return false;
    }
    setObjectName(QStringLiteral("Color"));
    labelFont_ = UiFont("Arial", false, kFontPixels);
    infoFont_ = UiFont("Arial", false, kFontPixels);
    panelFont_ = UiFont("MS Shell Dlg", false, kFontPixels);
    setMinimumSize(320, 273);

    appList_ = new CColorList;
    appList_->Create(this, kApplicationListId);
    appList_->setGeometry(10, 22, 137, 139);
    docList_ = new CColorList;
    docList_->Create(this, kDocumentListId);
    docList_->setGeometry(173, 22, 137, 139);

    struct ButtonPlace {
        int id;
        const char* text;
        QRect rect;
    };
    // The rows must stand in id order without gaps: the loop stores by position, while Button and
    // the commands look up by id minus kNewId. Both corner points belong to a rectangle, so (10,
    // 196) to (76, 215) is 67 wide and 20 high.
    static const ButtonPlace kButtons[6] = {
        {kNewId, "New", QRect(QPoint(10, 196), QPoint(76, 215))},
        {kDeleteId, "Delete", QRect(QPoint(85, 196), QPoint(151, 215))},
        {kReAssignId, "ReAssign", QRect(QPoint(160, 196), QPoint(226, 215))},
        {kApplyId, "Apply", QRect(QPoint(243, 196), QPoint(309, 215))},
        {kApplyBoxId, "Apply Box Background", QRect(QPoint(160, 227), QPoint(309, 244))},
        {kApplyFullId, "Apply Full Background", QRect(QPoint(160, 249), QPoint(309, 266))},
    };
    for (int i = 0; i < 6; ++i) {
        auto* button = new QPushButton(QString::fromLatin1(kButtons[i].text), this);
        button->setObjectName(QString::number(kButtons[i].id));
        button->setGeometry(kButtons[i].rect);
        button->setFont(panelFont_);
        // A click on a button leaves the keyboard focus where it was.
        button->setFocusPolicy(Qt::NoFocus);
        buttons_[i] = button;
    }
    // Apply stays off until EnableApply turns it on.
    buttons_[kApplyId - kNewId]->setEnabled(false);
    QObject::connect(buttons_[0], &QPushButton::clicked, this, [this] { OnNew(); });
    QObject::connect(buttons_[1], &QPushButton::clicked, this, [this] { OnDelete(); });
    QObject::connect(buttons_[2], &QPushButton::clicked, this, [this] { OnReAssign(); });
    QObject::connect(buttons_[3], &QPushButton::clicked, this, [this] { OnApply(); });
    QObject::connect(buttons_[4], &QPushButton::clicked, this, [this] { OnApplyBoxBackground(); });
    QObject::connect(buttons_[5], &QPushButton::clicked, this, [this] { OnApplyFullBackground(); });

    // The code sent with a click tells OnListClick which list it came from. A double click ignores
    // it and looks at the selections instead.
    appList_->SetNotifyCode(colour_rules::kApplicationListCode);
    docList_->SetNotifyCode(colour_rules::kDocumentListCode);
    for (CColorList* list : {appList_, docList_}) {
        QObject::connect(list, &CColorList::colourClicked, this, [this](uint32_t code) { OnListClick(code); });
        QObject::connect(list, &CColorList::colourDoubleClicked, this, [this](uint32_t) { OnListDoubleClick(); });
    }
    // The table is filled before the list receives its address and before the default colour is
    // read from it.
    LoadUserColors();
    appList_->SetTable(&appColors_);
    FollowDefaultColour(appColors_);

    // The points are relative to each arrow's own corner. With the offsets below, the right
    // arrow's tip lands at (170, 79) and the left one's at (149, 104), both in the gap between the
    // lists, from 147 to 173.
    static constexpr QPoint kRight[7] = {{0, 5}, {0, 14}, {10, 14}, {10, 18}, {19, 9}, {10, 0}, {10, 5}};
    static constexpr QPoint kLeft[7] = {{0, 9}, {9, 18}, {9, 14}, {19, 14}, {19, 5}, {9, 5}, {9, 0}};
    rightArrow_ = Arrow(kRight, QPoint(151, 70));
    leftArrow_ = Arrow(kLeft, QPoint(149, 95));
    return true;
}

// Ids outside the six buttons give null instead of reading past the array.
QPushButton* CColorListDialogBar::Button(int id) const {
    return id >= kNewId && id <= kApplyFullId ? buttons_[id - kNewId] : nullptr;
}

// ---- The program's colours ----

void CColorListDialogBar::LoadUserColors() {
    unreadableFile_ = false;
    std::string folder;
    std::error_code ec;
    // The file name is joined on without a separator, so the folder has to end with one. A missing
    // file is no error and leads to the default colours.
    if (GetColorFolder(folder) && std::filesystem::exists(folder + kUserColorFile, ec)) {
        uint32_t background = 0;
        if (QxfLoadUserColors(appColors_, &background)) {
            return;
        }
        // Kept aside at the next save rather than written over.
        unreadableFile_ = true;
    }
    // Clears the table first, so nothing that a failed load may have put there is mixed with the
    // defaults.
    appColors_.RemoveAll();
    appColors_.AddDefaults();
}

bool CColorListDialogBar::SaveUserColors() {
    std::string folder;
    if (!GetColorFolder(folder)) {
        return false;
    }
    if (unreadableFile_) {
        const std::filesystem::path file = folder + kUserColorFile;
        std::filesystem::path aside = file;
        aside += ".unreadable";
        std::error_code ec;
        // Looks for a free name: with ".unreadable" and ".unreadable.2" taken, the next is
        // ".unreadable.3". The search ends at 999.
        for (int n = 2; std::filesystem::exists(aside, ec) && n < 1000; ++n) {
            aside = file;
            aside += ".unreadable." + std::to_string(n);
        }
        std::filesystem::rename(file, aside, ec);
        // A failed rename stops the save only while the old file still exists. If it has gone in
        // the meantime, there is nothing left to keep.
        if (ec && std::filesystem::exists(file, ec)) {
            return false;  // the user's file stays untouched
        }
        // The old file is out of the way, so later saves write directly.
        unreadableFile_ = false;
    }
    return QxfSaveUserColors(appColors_, 0);
}

void CColorListDialogBar::closeEvent(QCloseEvent* event) {
    SaveUserColors();
    COccupiedBar::closeEvent(event);
}

// ---- Called by the frame, the views and the documents ----

void CColorListDialogBar::SetDocumentColors(ceqn_color_table* table) {
    docList_->SetTable(table);
    // Colour 0 is selected at the start because SelectDocumentColor only moves a selection that
    // exists and does not make one.
    if (table != nullptr && table->FindById(0, nullptr)) {
        docList_->SelectById(0);
    }
    UpdateArrows();
}

void CColorListDialogBar::RefreshLists() {
    appList_->update();
    docList_->update();
}

void CColorListDialogBar::SetCurrentColors(int32_t colourId, uint32_t) {
    // Only a change of colour moves the selection, so repeated reports of the same colour leave
    // the user's own choice alone.
    if (colourId != currentId_) {
        SelectDocumentColor(static_cast<uint32_t>(colourId));
    }
    currentId_ = colourId;
    if (isVisible()) {
        // A report from the caret ends the time in which the panel shows the clicked colour.
        clickRecent_ = false;
        update();
    }
}

void CColorListDialogBar::EnableApply(bool enable) { buttons_[kApplyId - kNewId]->setEnabled(enable); }

bool CColorListDialogBar::ScrollIfUnderPoint(int32_t steps, QPoint screenPoint) {
    if (!isVisible()) {
        return false;
    }
    for (CColorList* list : {appList_, docList_}) {
        // Each list is tested in its own coordinates, since the point arrives in screen
        // coordinates.
        if (list->rect().contains(list->mapFromGlobal(screenPoint))) {
            list->ScrollBy(steps);
            return true;
        }
    }
    // Over the rest of the window the result is still true although nothing scrolls.
    return rect().contains(mapFromGlobal(screenPoint));
}

// ---- Documents ----

CQuintalexDoc* CColorListDialogBar::ActiveDocument() const {
    // A documentSource_ that is set takes the place of the program's own search for the active
    // document.
    return documentSource_ ? documentSource_() : GetActiveQuintalexDoc();
}

void CColorListDialogBar::ShowDocumentColours(const CQuintalexDoc* closing) {
    CQuintalexDoc* doc = ActiveDocument();
    // A document that is closing may still be the active one. It counts as none, so the list does
    // not keep a pointer to a table about to go away.
    if (doc == closing) {
        doc = nullptr;
    }
    SetDocumentColors(doc != nullptr ? &doc->Engine()->colors : nullptr);
}

// Compares table addresses and gives the active document only while the list shows its table.
// Commands that change the document start from this, so they cannot edit one document with
// another's colours.
CQuintalexDoc* CColorListDialogBar::ListedDocument() const {
    CQuintalexDoc* doc = ActiveDocument();
    if (doc == nullptr || docList_->GetTable() != &doc->Engine()->colors) {
        return nullptr;
    }
    return doc;
}

void CColorListDialogBar::DocumentTableChanged() {
    CQuintalexDoc* doc = ListedDocument();
    if (doc == nullptr) {
        return;
    }
    // Colours are changed straight in the engine's table, so the engine's flags and the document's
    // own modified flag have to be set here by hand before the refresh.
    ceqn_editor* e = doc->Engine();
    e->modified = 1;
    e->changedSinceAutosave = 1;
    doc->SetModifiedFlag(true);
    doc->OnRefresh();
}

CColorListDialogBar::Backgrounds CColorListDialogBar::FindBackgrounds(CQuintalexDoc* doc) const {
    Backgrounds b;
    if (doc == nullptr) {
        return b;
    }
    ceqn_editor* e = doc->Engine();
    b.box = e->currentBox;
    b.boxId = b.box != nullptr ? b.box->background : 0;
    // Inside a template of subtype 57 with at least two children, the second child carries the
    // "full" background; otherwise the engine's own background does. The apply command and the
    // button captions both rely on this choice.
    ceq* frame = ceq::FindTemplateOfSubtypes(b.box, &kBoxTemplate, 1);
    if (frame != nullptr && frame->firstChild != nullptr && frame->firstChild->next != nullptr) {
        b.inFrame = true;
        b.fillBox = frame->firstChild->next;
        b.fullId = b.fillBox->background;
    } else {
        b.fullId = e->background;
    }
    return b;
}

void CColorListDialogBar::UpdateBackgroundButtons() {
    CQuintalexDoc* doc = ActiveDocument();
    QPushButton* box = buttons_[kApplyBoxId - kNewId];
    QPushButton* full = buttons_[kApplyFullId - kNewId];
    if (doc == nullptr) {
        box->setEnabled(false);
        full->setEnabled(false);
        return;
    }
    box->setEnabled(true);
    full->setEnabled(true);
    const Backgrounds b = FindBackgrounds(doc);
    const QString boxText = b.box != nullptr && b.boxId >= 2 ? QStringLiteral("Remove Box Background")
                                                             : QStringLiteral("Apply Box Background");
    const QString action = b.fullId >= 2 ? QStringLiteral("Remove") : QStringLiteral("Apply");
    const QString fullText = action + (b.inFrame ? QStringLiteral(" Frame Background") : QStringLiteral(" Full Background"));
    // This runs on each paint, so a caption is touched only when it really differs.
    if (box->text() != boxText) {
        box->setText(boxText);
    }
    if (full->text() != fullText) {
        full->setText(fullText);
    }
}

// ---- The panel ----

bool CColorListDialogBar::PanelShowsClick() const {
    // The limit itself still counts as recent.
    return clickRecent_ && GetClock().TickMs() - lastClickTick_ <= kPanelShowsClickMs;
}

// Picks the panel's colour in steps. Without a recent click it is the colour at the caret, looked
// up in the document's table; with id -1 there is none. After a click, or when the id is not
// found, it is the selected document colour, then the selected program colour. Failing these, a
// placeholder record is filled in and the result is still true, so false means that the panel
// stays empty.
bool CColorListDialogBar::PanelColour(color_unit_t* out) const {
    CQuintalexDoc* doc = ActiveDocument();
    if (doc == nullptr || out == nullptr) {
        return false;
    }
    const bool click = PanelShowsClick();
    if (currentId_ == -1 && !click) {
        return false;
    }
    if (!click && docList_->GetTable() != nullptr &&
        docList_->GetTable()->FindById(static_cast<uint32_t>(currentId_), out)) {
        return true;
    }
    if (docList_->GetSelectedColor(out) || appList_->GetSelectedColor(out)) {
        return true;
    }
    *out = color_unit_t{};
    out->SetName(colour_rules::kNoColorSelected);
    out->model = color_unit_t::kModelRgb;
    return true;
}

QString CColorListDialogBar::CutName(const char* name) const {
    const QFontMetrics metrics(infoFont_);
    return Cp1252QString(colour_rules::FitName(name, [&metrics](std::string_view text) {
        // The limit of 250 pixels is the width of the name fields, which run from 45 to 294 with
        // both ends included.
        return metrics.horizontalAdvance(Cp1252QString(text)) <= 250;
    }));
}

QString CColorListDialogBar::PanelName() const {
    color_unit_t c;
    if (!PanelColour(&c)) {
        return QString();
    }
    // Forces an end into the last byte, so reading the name as a C string cannot run past the
    // array.
    c.name[color_unit_t::kNameBytes - 1] = '\0';
    return CutName(c.name);
}

QString CColorListDialogBar::PanelValues() const {
    color_unit_t c;
    return PanelColour(&c) ? QString::fromStdString(colour_rules::ValueLine(c)) : QString();
}

QString CColorListDialogBar::BoxBackgroundName() const {
    CQuintalexDoc* doc = ActiveDocument();
    const Backgrounds b = FindBackgrounds(doc);
    color_unit_t c;
    // Background ids below 2 have no name to show, and neither has an id that the document's table
    // lacks.
    if (doc == nullptr || b.box == nullptr || b.boxId < 2 || !doc->Engine()->colors.FindById(b.boxId, &c)) {
        return QString();
    }
    c.name[color_unit_t::kNameBytes - 1] = '\0';
    return CutName(c.name);
}

QString CColorListDialogBar::FullBackgroundName() const {
    CQuintalexDoc* doc = ActiveDocument();
    const Backgrounds b = FindBackgrounds(doc);
    color_unit_t c;
    if (doc == nullptr || b.fullId < 2 || !doc->Engine()->colors.FindById(b.fullId, &c)) {
        return QString();
    }
    c.name[color_unit_t::kNameBytes - 1] = '\0';
    return CutName(c.name);
}

void CColorListDialogBar::paintEvent(QPaintEvent* event) {
    COccupiedBar::paintEvent(event);
    QPainter p(this);
    p.fillPath(rightArrow_, rightEnabled_ ? QColor(63, 63, 63) : QColor(143, 143, 143));
    p.fillPath(leftArrow_, leftEnabled_ ? QColor(63, 63, 63) : QColor(143, 143, 143));
    p.setFont(labelFont_);
    p.setPen(QColor(0, 0, 0));
    p.drawText(QRect(QPoint(13, 5), QPoint(137, 19)), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
               QStringLiteral("Application-wide Colors"));
    p.drawText(QRect(QPoint(185, 5), QPoint(309, 19)), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
               QStringLiteral("Document-used Colors"));
    // Captions and states are renewed with each paint, so they follow the caret and the active
    // document without calls of their own.
    UpdateBackgroundButtons();
    CQuintalexDoc* doc = ActiveDocument();
    // Without a document just the arrows and the two headings are drawn.
    if (doc == nullptr) {
        return;
    }
    p.setFont(panelFont_);
    p.fillRect(QRect(QPoint(0, 221), QPoint(329, 221)), QColor(0x99, 0x99, 0x99));
    const Backgrounds b = FindBackgrounds(doc);
    // Draws the fill and the name only for an id from 2 up that the table knows; the outline is
    // drawn in any case, so no background shows as an empty frame.
    const auto row = [&](const QRect& swatch, const QRect& nameRect, uint32_t id) {
        color_unit_t c;
        if (id >= 2 && doc->Engine()->colors.FindById(id, &c)) {
            p.fillRect(swatch, ScreenColour(c.rgb));
            c.name[color_unit_t::kNameBytes - 1] = '\0';
            p.setPen(QColor(0, 0, 0));
            p.drawText(nameRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, CutName(c.name));
        }
        p.setPen(QColor(0, 0, 0));
        // An outline one pixel wide reaches one pixel past its rectangle at the right and bottom,
        // so the rectangle is made smaller to stay on the swatch's edge.
        p.drawRect(swatch.adjusted(0, 0, -1, -1));
    };
    row(QRect(QPoint(10, 228), QPoint(34, 243)), QRect(QPoint(45, 230), QPoint(294, 409)),
        b.box != nullptr ? b.boxId : 0);
    row(QRect(QPoint(10, 250), QPoint(34, 265)), QRect(QPoint(45, 252), QPoint(294, 431)), b.fullId);

    color_unit_t c;
    if (!PanelColour(&c)) {
        return;
    }
    p.setFont(infoFont_);
    p.setPen(QColor(0, 0, 0));
    c.name[color_unit_t::kNameBytes - 1] = '\0';
    p.drawText(QRect(QPoint(45, 164), QPoint(294, 178)), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
               CutName(c.name));
    p.drawText(QRect(QPoint(45, 177), QPoint(294, 191)), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
               QString::fromStdString(colour_rules::ValueLine(c)));
    const QRect swatch(QPoint(10, 165), QPoint(34, 189));
    p.fillRect(swatch, ScreenColour(c.rgb));
    p.drawRect(swatch.adjusted(0, 0, -1, -1));
}

// ---- Arrows ----

void CColorListDialogBar::UpdateArrows() {
    // At most one arrow is enabled, the left one first. It needs a selected document colour that
    // the program lacks; the right one needs the reverse. Name and value must both match to count
    // as present, so a colour with the same name but another value can still be copied. Without a
    // document table both stay off.
    rightEnabled_ = leftEnabled_ = false;
    if (docList_->GetTable() != nullptr) {
        color_unit_t c;
        if (docList_->GetSelectedColor(&c) && !appList_->FindColor(c, nullptr, colour_rules::kMatchNameAndValue)) {
            leftEnabled_ = true;
        } else if (appList_->GetSelectedColor(&c) &&
                   !docList_->FindColor(c, nullptr, colour_rules::kMatchNameAndValue)) {
            rightEnabled_ = true;
        }
    }
    update();
}

void CColorListDialogBar::mousePressEvent(QMouseEvent* event) {
    RefreshPalettes(CMainFrame::kRefreshTemplateHover | CMainFrame::kRefreshSymbolHover);
    const QPointF at = event->position();
    // Remembers the arrow, 1 for left and 2 for right. The copy waits for the release, so moving
    // off the arrow first cancels it.
    if (leftEnabled_ && leftArrow_.contains(at)) {
        pressedArrow_ = 1;
    } else if (rightEnabled_ && rightArrow_.contains(at)) {
        pressedArrow_ = 2;
    }
    COccupiedBar::mousePressEvent(event);
}

void CColorListDialogBar::mouseReleaseEvent(QMouseEvent* event) {
    const QPointF at = event->position();
    if (pressedArrow_ != 0) {
        color_unit_t c;
        uint32_t id = 0;
        // The release must fall on the same arrow, which must still be enabled and have a colour
        // to copy.
        if (pressedArrow_ == 1 && leftEnabled_ && leftArrow_.contains(at) && docList_->GetSelectedColor(&c)) {
            if (!appList_->AddColor(c, &id)) {
                ShowMessage(colour_rules::kMessageNameTooLong);
            }
            FollowDefaultColour(appColors_);
        } else if (pressedArrow_ == 2 && rightEnabled_ && rightArrow_.contains(at) && appList_->GetSelectedColor(&c)) {
            // The document is marked as changed only when the colour really went in.
            if (docList_->AddColor(c, &id)) {
                DocumentTableChanged();
            } else {
                ShowMessage(colour_rules::kMessageNameTooLong);
            }
        }
        UpdateArrows();
    }
    // Cleared after each release, so a later one elsewhere cannot trigger a copy.
    pressedArrow_ = 0;
    COccupiedBar::mouseReleaseEvent(event);
}

// ---- List notifications ----

int CColorListDialogBar::OnListClick(uint32_t code) {
    // Clears the other list's selection first, so the commands find one chosen colour. A click
    // that hits no colour returns 0 and leaves the panel and the buttons alone.
    color_unit_t c;
    bool taken = false;
    if (code == colour_rules::kApplicationListCode) {
        if (docList_->GetTable() != nullptr) {
            docList_->ClearSelection();
        }
        taken = appList_->GetSelectedColor(&c);
    } else if (code == colour_rules::kDocumentListCode) {
        appList_->ClearSelection();
        taken = docList_->GetSelectedColor(&c);
    }
    if (!taken) {
        return 0;
    }
    buttons_[kDeleteId - kNewId]->setEnabled(true);
    buttons_[kReAssignId - kNewId]->setEnabled(true);
    // Starts the time in which the panel shows this colour. The repaint below comes 50 ms after
    // the limit, when PanelShowsClick already gives false, and Qt drops the timer if the bar is
    // destroyed before then.
    lastClickTick_ = GetClock().TickMs();
    clickRecent_ = true;
    // The panel goes back to the colour at the caret once the click is old.
    QTimer::singleShot(static_cast<int>(kPanelShowsClickMs) + 50, this, [this] { update(); });
    UpdateArrows();
    return 1;
}

int CColorListDialogBar::OnListDoubleClick() {
    color_unit_t c;
    if (!docList_->GetSelectedColor(&c) && !appList_->GetSelectedColor(&c)) {
        return 0;
    }
    // For a program colour this does nothing, because the document list then has no selection;
    // OnApply still finds the selected program colour.
    SelectDocumentColor(c.id);
    OnApply();
    return 1;
}

void CColorListDialogBar::SelectDocumentColor(uint32_t id) {
    color_unit_t c;
    // Follows the caret only while a document colour is selected. After a click in the program's
    // list the document list has no selection, so moving the caret does not take that choice away.
    if (docList_->GetSelectedColor(&c)) {
        if (c.id == id) {
            appList_->ClearSelection();
            return;
        }
    } else {
        return;
    }
    docList_->SelectById(id);
    appList_->ClearSelection();
    buttons_[kDeleteId - kNewId]->setEnabled(true);
    buttons_[kReAssignId - kNewId]->setEnabled(true);
    UpdateArrows();
}

// Returns an id in the document's table, never a program id. A selected document colour other than
// 0 is used directly; a program colour is matched by name and value, and added if the document
// lacks it. So asking can itself change the document. Zero stands for the default colour, for no
// selection and for a colour that could not be added.
uint32_t CColorListDialogBar::ChooseApplyColor() {
    color_unit_t c;
    if (docList_->GetSelectedColor(&c) && c.id != 0) {
        return c.id;
    }
    if (appList_->GetSelectedColor(&c)) {
        uint32_t id = 0;
        if (docList_->FindColor(c, &id, colour_rules::kMatchNameAndValue)) {
            return id;
        }
        if (docList_->AddColor(c, &id)) {
            DocumentTableChanged();
            return id;
        }
        // Without a table the add fails too, and then the message about a long name would be out
        // of place.
        if (docList_->GetTable() != nullptr) {
            ShowMessage(colour_rules::kMessageNameTooLong);
        }
    }
    return 0;
}

// ---- Commands ----

bool CColorListDialogBar::EditColour(color_unit_t& record, bool reassign, const ceqn_color_table* table) {
    // The same dialog is opened again after a rejected entry, so the user goes on from there and
    // does not start anew.
    auto dialog = reassign ? std::make_unique<CColorNameValue>(record, this) : std::make_unique<CColorNameValue>(this);
    for (;;) {
        if (dialog->DoModal() != QDialog::Accepted) {
            return false;
        }
        // Starts from the record, so whatever the dialog does not set keeps its value. The
        // caller's record changes only after validation succeeds.
        color_unit_t edited = record;
        dialog->GetColorRecord(edited);
        // A new colour may not share its name with any in the table. A reassigned one is compared
        // with other ids only, or it would clash with itself.
        const int message = colour_rules::ValidateColor(
            dialog->TypedName(), edited, table,
            reassign ? ceqn_color_table::kMatchOtherIdSameName : ceqn_color_table::kMatchName);
        if (message == 0) {
            record = edited;
            return true;
        }
        ShowMessage(message);
        if (reassign) {
            UpdateArrows();
        }
    }
}

void CColorListDialogBar::OnNew() {
    color_unit_t record{};
    // A new colour starts as RGB with process separation, full tint and default overprint, and
    // goes into the program's table, not the document's.
    record.model = color_unit_t::kModelRgb;
    colour_rules::SetSeparation(record, colour_rules::kSeparationProcess);
    record.tint = 1.0f;
    colour_rules::SetOverprint(record, colour_rules::kOverprintDefault);
    if (EditColour(record, false, &appColors_)) {
        uint32_t id = 0;
        if (!appList_->AddColor(record, &id)) {
            ShowMessage(colour_rules::kMessageNameTooLong);
        }
        FollowDefaultColour(appColors_);
    }
    UpdateArrows();
}

void CColorListDialogBar::OnDelete() {
    color_unit_t c;
    CQuintalexDoc* doc = ListedDocument();
    if (doc != nullptr && docList_->GetSelectedColor(&c)) {
        ceqn_editor* e = doc->Engine();
        // A document colour is kept while the equation tree or the document's background refers to
        // its id, since removing it would leave that id without a colour.
        if (IsColorIdUsed(c.id, e->GetRoot()) || e->background == c.id) {
            ShowMessage(colour_rules::kMessageInUse);
        } else {
            docList_->RemoveColor(c);
            DocumentTableChanged();
        }
    } else if (appList_->GetSelectedColor(&c)) {
        // No such test is needed here: documents refer to ids in their own tables.
        appList_->RemoveColor(c);
        FollowDefaultColour(appColors_);
    }
    UpdateArrows();
}

void CColorListDialogBar::OnReAssign() {
    color_unit_t c;
    CColorList* list = nullptr;
    // The document's selection comes first. The list remembered here decides whose names are
    // checked and which side is told of the change.
    if (ListedDocument() != nullptr && docList_->GetSelectedColor(&c)) {
        list = docList_;
    } else if (appList_->GetSelectedColor(&c)) {
        list = appList_;
    } else {
        return;
    }
    if (!EditColour(c, true, list->GetTable())) {
        return;
    }
    list->UpdateColor(c);
    if (list == docList_) {
        DocumentTableChanged();
    } else {
        FollowDefaultColour(appColors_);
    }
    UpdateArrows();
}

void CColorListDialogBar::OnApply() {
    CQuintalexDoc* doc = ListedDocument();
    if (doc == nullptr) {
        return;
    }
    // Zero is passed on as well: for this command the default colour is a valid choice, unlike for
    // backgrounds.
    doc->ApplyColorFromBar1(ChooseApplyColor());
    UpdateArrows();
}

void CColorListDialogBar::ApplyBackground(ceq* box, uint32_t currentId) {
    CQuintalexDoc* doc = ListedDocument();
    if (doc == nullptr || box == nullptr) {
        return;
    }
    // The command works as a switch: with currentId 5 the box gets 0 and loses its background, and
    // with currentId 0 and colour 7 chosen it gets 7. Since 0 means no background, the default
    // colour cannot be used as one, and a message says so.
    if (currentId != 0) {
        doc->ApplyColorFromBar2(0, box);
    } else if (const uint32_t id = ChooseApplyColor(); id == 0) {
        ShowMessage(colour_rules::kMessageDefaultAsBackground);
        return;
    } else {
        doc->ApplyColorFromBar2(id, box);
    }
    UpdateArrows();
}

void CColorListDialogBar::OnApplyBoxBackground() {
    // Without a listed document there is no box, and ApplyBackground returns at once.
    const Backgrounds b = FindBackgrounds(ListedDocument());
    ApplyBackground(b.box, b.boxId);
}

void CColorListDialogBar::OnApplyFullBackground() {
    CQuintalexDoc* doc = ListedDocument();
    if (doc == nullptr) {
        return;
    }
    const Backgrounds b = FindBackgrounds(doc);
    // In a frame the background belongs to the fill box and is set like a box's. Outside one it
    // belongs to the whole document and goes through ApplyColorFromBar3, with the same switch
    // between removing and applying.
    if (b.inFrame) {
        ApplyBackground(b.fillBox, b.fullId);
        return;
    }
    if (b.fullId != 0) {
        doc->ApplyColorFromBar3(0);
    } else if (const uint32_t id = ChooseApplyColor(); id == 0) {
        ShowMessage(colour_rules::kMessageDefaultAsBackground);
        return;
    } else {
        doc->ApplyColorFromBar3(id);
    }
    UpdateArrows();
}

void ShowActiveDocumentColours(const CQuintalexDoc* closing) {
    // May be called when there are no frame bars or no colour window; it then does nothing.
    FrameBars* bars = FrameBarsInUse();
    if (CColorListDialogBar* bar = bars != nullptr ? bars->ColourWindow() : nullptr) {
        bar->ShowDocumentColours(closing);
    }
}
