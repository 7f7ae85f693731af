/*
 * Lets the user pick fences, horizontal bars and frames from grids of picture buttons, and serves
 * these dialogs to the palette. A grid cuts its icons from picture strips and uses the button
 * index as its value. The dialogs check the buttons that match the template at the caret, react to
 * clicks, and turn indices into kinds or a style on OK, where the caller collects them. Only a
 * changed height or width step is written to the document by a dialog itself.
 * InstallElementDialogs puts the service in place and has the pictures registered, which must
 * happen before a grid is built.
 */
#include "ui/dialogs/fence_pickers.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>

#include "app/app_modes.h"
#include "app/framework/dialog_items.h"
#include "app/framework/resources.h"
#include "app/quintalex_doc.h"
#include "editing/ceqn_editor.h"
#include "editing/palette/palette_dialogs.h"
#include "model/ceq.h"
#include "model/info.h"
#include "templates/ctempl.h"
#include "ui/dialogs/element_dialog_rules.h"
#include "ui/dialogs/fence_height_dialogs.h"
#include "ui/dialogs/element_pictures.h"
#include "ui/frames/controls/transparent_bitmap.h"

namespace {

// Searches from the element at the caret, or from the current box when there is none. *inside is
// true only if a template was found and it is not the caret element itself, so a caret standing on
// a template finds it but does not count as inside it.
ceq* TemplateAtCaret(const uint32_t* subtypes, uint32_t count, bool* inside) {
    *inside = false;
    CQuintalexDoc* doc = GetActiveQuintalexDoc();
    if (doc == nullptr) {
        return nullptr;
    }
    ceqn_editor* e = doc->Engine();
    ceq* start = e->caretElement != nullptr ? e->caretElement : e->currentBox;
    ceq* found = ceq::FindTemplateOfSubtypes(start, subtypes, count);
    *inside = found != nullptr && found != e->caretElement;
    return found;
}

// The step is the value of the node's alignment record; a node without a record, or with one of
// another class, counts as step 0.
int32_t StepOf(const ceq* node) {
    const ceq_info* info = ceq::GetInfo(node);
    return info != nullptr && info->IsKindOf(cinfo_align::kClassName) ? static_cast<const cinfo_align*>(info)->value
                                                                      : 0;
}

}  // namespace

// ---- Picture buttons ----

void CPictureButtonSide::Build(CElementDialog* dialog, int firstId, int count, int perStrip, const int* stripIds,
                               int x, int y, int cellUnitsX, int cellUnitsY, int columns) {
    // Button i shows cell i % perStrip of strip i / perStrip and sits in column i % columns of row
    // i / columns. With 13 per strip and 13 columns, button 15 takes cell 2 of the second strip
    // and stands in column 2 of the second row. stripIds therefore needs an entry for each started
    // group of perStrip buttons, and the control ids firstId to firstId + count - 1 must be free
    // in the dialog.
    group_ = new QButtonGroup(dialog);
    group_->setExclusive(true);
    for (int i = 0; i < count; ++i) {
        auto* button = new QToolButton(dialog);
        button->setCheckable(true);
        button->setAutoRaise(false);
        SetDlgItemId(button, firstId + i);
        const QImage strip = LoadBitmapResource(stripIds[i / perStrip]);
        // A strip that cannot be loaded leaves the button without an icon, but it is still placed
        // and can be chosen.
        if (!strip.isNull()) {
            const int cellWidth = strip.width() / perStrip;
            const QImage cell = KeyedTransparent(strip.copy((i % perStrip) * cellWidth, 0, cellWidth, strip.height()));
            button->setIcon(QIcon(QPixmap::fromImage(cell)));
            button->setIconSize(cell.size());
        }
        const int column = i % columns;
        const int row = i / columns;
        // One unit less than the cell in each direction leaves a gap between neighbouring buttons.
        const QRect at = dialog->Map(x + column * cellUnitsX, y + row * cellUnitsY, cellUnitsX - 1, cellUnitsY - 1);
        button->setGeometry(at);
        // The group id is the plain index, not the control id, so checkedId and idClicked give
        // values that index the kind tables directly.
        group_->addButton(button, i);
        buttons_.push_back(button);
    }
}

// Gives -1 both before Build has run and when no button is checked, so callers must handle a
// negative index.
int CPictureButtonSide::Checked() const { return group_ != nullptr ? group_->checkedId() : -1; }

// Checks one button by program; an index outside the grid clears the whole side. The group is made
// non-exclusive meanwhile, because an exclusive group refuses to uncheck its checked button and
// the old choice could not be cleared.
void CPictureButtonSide::Check(int index) {
    QToolButton* target = index >= 0 && index < Count() ? Button(index) : nullptr;
    const bool exclusive = group_->exclusive();
    group_->setExclusive(false);
    for (QToolButton* b : buttons_) {
        const QSignalBlocker quiet(b);
        b->setChecked(b == target);
    }
    group_->setExclusive(exclusive);
}

void CPictureButtonSide::EnableAll(bool on) {
    for (QToolButton* b : buttons_) {
        b->setEnabled(on);
    }
}

// ---- Fence Types ----

CFenceTypeDlg::CFenceTypeDlg(QWidget* parent, bool openedOnFence)
    : CElementDialog(parent, "Fence Types", 346, 373), openedOnFence_(openedOnFence) {
    AddLabel("Please select Left and Right symbols to build a Fence template.", 7, 6, 332);
    AddLabel("Single sided Fence can also be made if empty box is selected for the other side.", 7, 16, 332);
    AddLabel("Fence type can be changed again later from this dialog, if this dialog is opened while the cursor is "
             "located inside the Fence template.",
             7, 26, 332, 16);
    AddGroup("Left Fences", 7, 44, 332, 66);
    const int leftStrips[] = {kFenceStripLeft, kFenceStripRight};
    // Both sides are cut from the same strips, so an index means the same fence kind on the left
    // and on the right.
    left_.Build(this, kFirstLeftId, kFenceKindCount, 13, leftStrips, 12, 55, 25, 26, 13);
    AddGroup("Right Fences", 7, 114, 332, 66);
    right_.Build(this, kFirstRightId, kFenceKindCount, 13, leftStrips, 12, 125, 25, 26, 13);
    QCheckBox* symmetrical = AddCheck(kIdSymmetrical, "Symmetrical", 12, 184, 60);
    AddLabel("(when clicked Left Fence)", 75, 185, 120);
    AddGroup("Composed Fence", 7, 198, 150, 110);
    // These frames draw nothing themselves; they mark the places where paintEvent puts the two
    // halves of the composed fence.
    for (int id : {kIdLeftFrame, kIdRightFrame}) {
        auto* frame = new QFrame(this);
        frame->setGeometry(Map(id == kIdLeftFrame ? 30 : 85, 212, 45, 90));
        frame->setFrameShape(QFrame::NoFrame);
        SetDlgItemId(frame, id);
    }
    AddLabel("To adjust Fence height, select Format -> Adjust Fence Height later. Or, click this button now.",
             165, 206, 174, 26);
    QPushButton* height = AddButton(kIdHeight, "Fence Height...", 165, 236, 100);
    AddCheck(kIdChangeCurrent, "Change the current Fence, \ninstead of adding a new one", 12, 316, 200, 20);
    AddOkCancel(230, 350, 50, 6);

    // idClicked and clicked come from the user only. Check and setChecked calls do not start these
    // handlers, so one side can set the other without a loop, and OnInitDialog can untick
    // Symmetrical without enabling the side it disables.
    connect(left_.Group(), &QButtonGroup::idClicked, this, [this](int index) { OnLeftClicked(index); });
    connect(right_.Group(), &QButtonGroup::idClicked, this, [this](int) { OnRightClicked(); });
    connect(symmetrical, &QCheckBox::clicked, this, [this] { OnSymmetrical(); });
    connect(height, &QPushButton::clicked, this, [this] { OnHeightButton(); });
}

void CFenceTypeDlg::LabelHeightButton() {
    GetDlgItem<QPushButton>(this, kIdHeight)->setText(LatinText(StepButtonLabel("Fence Height...", step_)));
}

// Shows the fence at the caret, or kinds 3 and 4 when there is none. Subtype 1 has a left symbol
// only and subtype 2 a right one only, with the symbol's kind in the second of two boxes; subtype
// 0 has both, in the second and third of three boxes.
bool CFenceTypeDlg::OnInitDialog() {
    static constexpr uint32_t kFenceKinds[] = {0, 1, 2};
    bool inFence = false;
    fence_ = TemplateAtCaret(kFenceKinds, 3, &inFence);
    uint16_t showLeft = 3;
    uint16_t showRight = 4;
    QCheckBox* change = GetDlgItem<QCheckBox>(this, kIdChangeCurrent);
    QCheckBox* symmetrical = GetDlgItem<QCheckBox>(this, kIdSymmetrical);
    if (fence_ != nullptr) {
        change->setEnabled(true);
        // Both start equal, so OnOK can tell from a difference that the user chose another step.
        startStep_ = step_ = StepOf(fence_);
        LabelHeightButton();
        // Changing is preset only for a caret inside the fence. With the caret on the fence itself
        // the box starts unticked, though the user may tick it.
        change->setChecked(inFence);
        if (openedOnFence_ && change->isChecked()) {
            change->setEnabled(false);
        }
        ceq* first = nullptr;
        ceq* second = nullptr;
        ceq* third = nullptr;
        if (fence_->subtype == 1 || fence_->subtype == 2) {
            symmetrical->setChecked(false);
            ctempl::GetTwoBoxes(fence_, &first, &second);
            const uint16_t kind = second != nullptr ? static_cast<uint16_t>(second->subtype) : kNoFenceKind;
            if (fence_->subtype == 1) {
                // The side that a one-sided fence lacks is disabled until the user clicks
                // Symmetrical.
                right_.EnableAll(false);
                showLeft = kind;
                showRight = kNoFenceKind;
            } else {
                left_.EnableAll(false);
                showRight = kind;
                showLeft = kNoFenceKind;
            }
        } else {
            symmetrical->setChecked(true);
            ctempl::GetThreeBoxesInOrder(fence_, &first, &second, &third);
            showLeft = second != nullptr ? static_cast<uint16_t>(second->subtype) : kNoFenceKind;
            showRight = third != nullptr ? static_cast<uint16_t>(third->subtype) : kNoFenceKind;
        }
    } else {
        change->setEnabled(false);
        change->setChecked(false);
        symmetrical->setChecked(true);
    }
    // kNoFenceKind is kept out of the lookup, since it stands for a missing side and not for a
    // kind.
    const uint16_t leftIndex = showLeft == kNoFenceKind ? kNoFenceKind : IndexOfKind(showLeft);
    const uint16_t rightIndex = showRight == kNoFenceKind ? kNoFenceKind : IndexOfKind(showRight);
    // An index not below kFenceKindCount ends on the empty button, so each side starts with
    // something checked.
    left_.Check(leftIndex < kFenceKindCount ? leftIndex : kNoFenceIndex);
    right_.Check(rightIndex < kFenceKindCount ? rightIndex : kNoFenceIndex);
    if (openedOnFence_) {
        change->setChecked(true);
        change->setEnabled(false);
    }
    update();
    return true;
}

// With Symmetrical ticked, a real left fence sets its mirror image on the right. The empty button
// is not mirrored, so choosing it leaves the right side as it was.
void CFenceTypeDlg::OnLeftClicked(int l) {
    // Reading r this early is enough: the test below uses it only when the left is empty, and in
    // that case the right side was not changed above.
    const int r = right_.Checked();
    if (GetDlgItem<QCheckBox>(this, kIdSymmetrical)->isChecked() && l != kNoFenceIndex) {
        right_.Check(MirrorFenceIndex(l));
    }
    if (!GetDlgItem<QCheckBox>(this, kIdChangeCurrent)->isChecked() && l == kNoFenceIndex && r == kNoFenceIndex) {
        right_.Check(13);  // a new fence keeps at least one side: the right parenthesis
    }
    update();
}

// The right side never sets a mirror image on the left. It only puts index 0 there when both sides
// of a new fence would be empty; while changing an existing fence, both may be empty.
void CFenceTypeDlg::OnRightClicked() {
    if (!GetDlgItem<QCheckBox>(this, kIdChangeCurrent)->isChecked() && left_.Checked() == kNoFenceIndex &&
        right_.Checked() == kNoFenceIndex) {
        left_.Check(0);
    }
    update();
}

void CFenceTypeDlg::OnSymmetrical() {
    // Button 0 stands for its whole side, because EnableAll sets all buttons of a side alike.
    // Ticking and unticking both open a disabled side, and the checked buttons stay as they are.
    if (!left_.Button(0)->isEnabled()) {
        left_.EnableAll(true);
    }
    if (!right_.Button(0)->isEnabled()) {
        right_.EnableAll(true);
    }
    left_.Button(kNoFenceIndex)->setEnabled(true);
    right_.Button(kNoFenceIndex)->setEnabled(true);
}

void CFenceTypeDlg::OnHeightButton() {
    // Pick-only: the level comes back to this dialog, the fence stays as it is.
    CAdjustFenceHeight picker(nullptr, step_, fence_, true);
    // Cancel in the picker keeps the earlier step_. An accepted step reaches the document in OnOK
    // or goes to the caller through GetResult.
    if (picker.DoModal() == QDialog::Accepted) {
        step_ = picker.GetStep();
    }
    LabelHeightButton();
}

// The base class paints first so that the previews lie on top. They are drawn from the current
// checks, which is why the click handlers end with update().
void CFenceTypeDlg::paintEvent(QPaintEvent* event) {
    CElementDialog::paintEvent(event);
    QPainter painter(this);
    const CPictureButtonSide* sides[] = {&left_, &right_};
    const int frames[] = {kIdLeftFrame, kIdRightFrame};
    for (int s = 0; s < 2; ++s) {
        const QWidget* frame = GetDlgItem(this, frames[s]);
        const int index = sides[s]->Checked();
        // The empty side and an unchecked side show the empty picture.
        const int picture = index >= 0 && index < kNoFenceIndex ? kFencePreviewFirst + 1 + index : kFencePreviewFirst;
        CTransparentBitmap bitmap;
        if (frame != nullptr && bitmap.LoadBitmap(picture)) {
            bitmap.DrawUnscaled(painter, frame->x(), frame->y(), kPictureKey);
        }
    }
}

// Keeps the choice in members so that GetResult can be called after the dialog has closed. The
// kinds are only stored here.
void CFenceTypeDlg::OnOK() {
    leftKind_ = KindAt(left_.Checked());
    rightKind_ = KindAt(right_.Checked());
    changeResult_ = GetDlgItem<QCheckBox>(this, kIdChangeCurrent)->isChecked();
    // The step is written only to an existing fence that is to be changed, and only if it differs
    // from the starting one. For a new fence the caller takes the step from GetResult.
    if (fence_ != nullptr && step_ != startStep_ && changeResult_) {
        if (CQuintalexDoc* doc = ActiveDoc()) {
            doc->AdjustFenceHeight(step_);
        }
    }
    EndDialog(QDialog::Accepted);
}

// The returned flag says whether the current fence is to be changed instead of a new one added.
// The kinds are set in OnOK, so call this only after the dialog was accepted.
bool CFenceTypeDlg::GetResult(uint16_t& leftKind, uint16_t& rightKind, int32_t& step) const {
    leftKind = leftKind_;
    rightKind = rightKind_;
    step = step_;
    return changeResult_;
}

// ---- Horizontal Bars and Fences ----

CHorizontalFenceTypeDlg::CHorizontalFenceTypeDlg(QWidget* parent, bool openedOnTemplate)
    : CElementDialog(parent, "Horizontal Bars and Fences", 432, 342), openedOnTemplate_(openedOnTemplate) {
    AddLabel("Please select Upper or Lower Bar/Symbol to build an Over/Under template.", 7, 6, 418);
    AddLabel("Fence type can be changed again later from this dialog, if this dialog is opened while the cursor is "
             "located inside the Fence template.",
             7, 16, 418, 16);
    const int strips[] = {kHorizontalStripFirst, kHorizontalStripSecond};
    AddGroup("Upper Bars / Fences", 7, 36, 418, 80);
    // Two strips of 18 cells serve at most 36 buttons, so a larger kHorizontalKindCount needs
    // another entry in strips. The first ids, 2100 and 2200, keep the two ranges apart for up to
    // 100 buttons a side.
    upper_.Build(this, 2100, kHorizontalKindCount, 18, strips, 12, 47, 23, 32, 18);
    AddGroup("Lower Bars / Fences", 7, 120, 418, 80);
    lower_.Build(this, 2200, kHorizontalKindCount, 18, strips, 12, 131, 23, 32, 18);
    AddCheck(kIdScriptBox, "Use Script box", 12, 206, 100);
    AddGroup("Selected Fence", 7, 220, 150, 90);
    AddLabel("To adjust Fence Width later, place the cursor inside the template and open this dialog again from the "
             "palette. Or, click this button now.",
             165, 226, 200, 26);
    AddButton(kIdWidth, "Fence Width...", 165, 256, 100);
    AddCheck(kIdChangeCurrent, "Change the current Fence, \ninstead of adding a new one", 12, 314, 200, 20);
    AddOkCancel(316, 320, 50, 6);
    connect(upper_.Group(), &QButtonGroup::idClicked, this, [this] {
        if (upper_.Checked() == kNoFenceIndex && lower_.Checked() == kNoFenceIndex) {
            lower_.Check(13);
        }
        update();
    });
    connect(lower_.Group(), &QButtonGroup::idClicked, this, [this] {
        if (upper_.Checked() == kNoFenceIndex && lower_.Checked() == kNoFenceIndex) {
            upper_.Check(0);
        }
        update();
    });
}

bool CHorizontalFenceTypeDlg::OnInitDialog() {
    // The count passed to TemplateAtCaret has to match the length of this list.
    static constexpr uint32_t kHorizontal[] = {45, 46, 3, 4};
    bool inside = false;
    template_ = TemplateAtCaret(kHorizontal, 4, &inside);
    QCheckBox* change = GetDlgItem<QCheckBox>(this, kIdChangeCurrent);
    if (template_ != nullptr) {
        change->setEnabled(true);
        startStep_ = step_ = StepOf(template_);
        GetDlgItem<QPushButton>(this, kIdWidth)->setText(LatinText(StepButtonLabel("Fence Width...", step_)));
        // As with fences, a template that is itself the caret element leaves the box unticked but
        // available.
        change->setChecked(inside);
        if (openedOnTemplate_ && change->isChecked()) {
            change->setEnabled(false);
        }
    } else {
        change->setEnabled(false);
        change->setChecked(false);
    }
    upper_.Check(35);
    lower_.Check(35);
    update();
    return true;
}

void CHorizontalFenceTypeDlg::OnOK() {
    // Button indices are turned into kinds here, while the buttons still exist to be asked.
    upperKind_ = HorizontalKindAt(upper_.Checked());
    lowerKind_ = HorizontalKindAt(lower_.Checked());
    changeResult_ = GetDlgItem<QCheckBox>(this, kIdChangeCurrent)->isChecked();
    if (template_ != nullptr && step_ != startStep_ && changeResult_) {
        if (CQuintalexDoc* doc = ActiveDoc()) {
            doc->ApplyHorizontalFenceHeight(step_);
        }
    }
    EndDialog(QDialog::Accepted);
}

// ---- Frame Types and Corner Options ----

CFrameCornerDlg::CFrameCornerDlg(QWidget* parent, uint32_t style, bool inFrame)
    : CElementDialog(parent, "Frame Types and Corner Options", 373, 405), style_(style), inFrame_(inFrame) {
    const int strips[] = {kFrameStripFirst, kFrameStripFirst + 1, kFrameStripFirst + 2, kFrameStripFirst + 3,
                          kFrameStripFirst + 4};
    // Eight styles per strip and eight columns make each strip one row: style 11 is cell 3 of
    // strip 3252. The five strips hold 40 styles at most.
    styles_.Build(this, 2100, static_cast<int>(kFrameStyleCount), 8, strips, 12, 10, 44, 40, 8);
    AddCheck(kIdChangeFrame, "Change the current Frame", 12, 214, 150);
    AddLabel("Frame type can be changed again from this dialog, if the template button is clicked while the cursor "
             "is located inside a frame.",
             12, 230, 350, 18);
    AddPicture(3257, 12, 252);
    AddLabel("Frame may have a Frame Line Color and a separate Fill Color inside. Please locate the cursor inside "
             "the frame box and click 'Apply Frame Background' button from the Color floating window.",
             120, 256, 245, 36);
    AddOkCancel(254, 384, 50, 6);
}

// Without a frame at the caret there is nothing to change, so the box is disabled.
bool CFrameCornerDlg::OnInitDialog() {
    if (!inFrame_) {
        GetDlgItem(this, kIdChangeFrame)->setEnabled(false);
    }
    // The mapped style is stored as well as shown, so OK without a new pick returns the style the
    // user saw checked.
    style_ = ShownFrameStyle(style_);
    styles_.Check(static_cast<int>(style_));
    return true;
}

void CFrameCornerDlg::OnOK() {
    changeResult_ = GetDlgItem<QCheckBox>(this, kIdChangeFrame)->isChecked();
    const int checked = styles_.Checked();
    // With no button checked the index is -1, which must not be cast to an unsigned style; the
    // style shown at the start is kept instead.
    style_ = checked >= 0 ? static_cast<uint32_t>(checked) : style_;
    EndDialog(QDialog::Accepted);
}

// ---- The pickers for the palette items ----

namespace {

// The pickers of the palette items. What this service does not run goes to the service that was in use when it
// was first installed.
class CPalettePickers final : public palette_dialog_service {
public:
    // The other service is neither copied nor owned, so it has to live as long as this object,
    // which as a static in InstallElementDialogs lasts until the program ends.
    explicit CPalettePickers(palette_dialog_service* others) : others_(others) {}

    bool RunFenceTypeDialog(ceqn_editor&, fence_type_choice* choice) override {
        CFenceTypeDlg dialog(nullptr, false);
        // On Cancel the choice is left untouched. A null choice also gives false, but only after
        // the dialog has been shown.
        if (dialog.DoModal() != QDialog::Accepted || choice == nullptr) {
            return false;
        }
        choice->apply = dialog.GetResult(choice->left, choice->right, choice->heightStep);
        return true;
    }
    void RunHorizontalFenceTypeDialog(ceqn_editor&) override {
        // Its kinds serve no template yet: only a width step chosen for the template at the caret applies.
        CHorizontalFenceTypeDlg dialog(nullptr, false);
        dialog.DoModal();
    }
    std::optional<frame_corner_choice> RunFrameCornerDialog(ceqn_editor&, uint32_t presetStyle,
                                                            bool framedBoxFound) override {
        CFrameCornerDlg dialog(nullptr, presetStyle, framedBoxFound);
        // An empty result means the user cancelled, which keeps it apart from an accepted but
        // unchanged style.
        if (dialog.DoModal() != QDialog::Accepted) {
            return std::nullopt;
        }
        return frame_corner_choice{dialog.GetStyle(), dialog.ChangeResult()};
    }
    bool ChangeFenceType(ceqn_editor& engine, int16_t left, int16_t right) override {
        return others_->ChangeFenceType(engine, left, right);
    }
    std::optional<ctempl_matrix::spec> RunMatrixDialog(ceqn_editor& engine, uint32_t rows,
                                                       uint32_t columns) override {
        return others_->RunMatrixDialog(engine, rows, columns);
    }
    bool ChangeFrameType(ceqn_editor& engine, uint32_t style) override {
        return others_->ChangeFrameType(engine, style);
    }
    // The shape page of the active document's style sheet.
    void OpenSpacingSheet() override {
        // Does nothing when no document is active.
        if (CQuintalexDoc* doc = GetActiveQuintalexDoc()) {
            doc->OnDefineSpacingSheet();
        }
    }

private:
    palette_dialog_service* others_;
};

}  // namespace

// Can be called again without harm to the forwarding: the static is built on the first call only
// and so remembers the service in use at that time. If it took PaletteDialogs() anew on each call,
// it would get itself the second time, and a forwarded call such as RunMatrixDialog would call
// itself without end.
void InstallElementDialogs() {
    RegisterElementDialogPictures();
    static CPalettePickers pickers(&PaletteDialogs());
    // If another service was set in the meantime, this puts the pickers back in front, still
    // forwarding to the first one remembered.
    if (&PaletteDialogs() != &pickers) {
        SetPaletteDialogs(&pickers);
    }
}
