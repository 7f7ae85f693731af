// Template groups 13 to 17: matrices, framed boxes, spaces and spacing characters, struts and the alignment
// mark. Three matrix items and one box item ask a dialog first; one space item opens the widths of the spaces.
#include <iterator>
#include <optional>

#include "editing/palette/palette_dialogs.h"
#include "editing/palette/palette_groups.h"
#include "elements/celem_align.h"
#include "elements/celem_char.h"
#include "elements/celem_mathstrut.h"
#include "elements/celem_mathstrut_ascent.h"
#include "elements/celem_mathstrut_descent.h"
#include "elements/celem_mathstrut_h.h"
#include "elements/celem_space.h"
#include "model/ceq.h"
#include "model/ceqn.h"
#include "model/info.h"
#include "templates/box_template.h"
#include "templates/matrix.h"

namespace {

// The alignments every palette matrix gets.
constexpr uint32_t kColumnAlign = 1;
constexpr uint32_t kRowAlign = 0;

struct matrix_shape {
    uint32_t rows;
    uint32_t columns;
};
// Items 0 to 8 insert these shapes; items 9 to 11 open the dialog showing the shapes of items 6 to 8.
constexpr matrix_shape kMatrixShapes[] = {{2, 1}, {1, 2}, {2, 2}, {3, 1}, {1, 3}, {3, 3}, {4, 1}, {1, 4}, {4, 4}};
constexpr uint32_t kFirstDialogItem = 9;
constexpr uint32_t kDialogShapeOffset = 3;

// Frame styles of box items 0 to 7 (item 8 builds nothing, item 9 asks the frame-corner dialog).
constexpr uint32_t kFrameStyles[] = {0, 5, 1, 2, 3, 4, 7, 9};
constexpr uint32_t kFrameCornerItem = 9;
constexpr uint32_t kBoxTemplate = 57;
constexpr uint32_t kNoFramePreset = 10;
constexpr uint32_t kLastFrameStyle = 36;

// Space kinds of space items 0 to 20.
constexpr uint32_t kSpaceKinds[] = {25, 7, 2, 8, 3, 4, 6, 26, 9, 10, 11, 12, 13, 14, 0, 23, 1, 15, 16, 17, 5};
constexpr uint32_t kWideSpaceItem = 29;
constexpr uint32_t kWideSpaceKind = 31;
constexpr uint32_t kSpacedHyphenItem = 35;
constexpr uint32_t kSpacingCharItem1 = 38;
constexpr uint32_t kSpacingCharItem2 = 39;
constexpr uint32_t kSpacingSheetItem = 41;
constexpr uint32_t kSpacingChar1 = 464;
constexpr uint32_t kSpacingChar2 = 465;
constexpr uint32_t kHyphen = '-';

bool MatrixDialog(ceqn_editor* e, ceq_infoholder& holder, const matrix_shape& preset) {
    const std::optional<ctempl_matrix::spec> chosen = PaletteDialogs().RunMatrixDialog(*e, preset.rows, preset.columns);
    if (!chosen) {
        return false;
    }
    return ctempl_matrix::InsertFromSpec(e, &holder, *chosen);
}

// The frame style of the nearest box template at or around the caret; false when there is none, its frame is
// missing or is not a frame symbol.
bool FramedBoxAtCaret(const ceqn_editor* e, uint32_t* style) {
    if (e->hasSelection != 0) {
        return false;
    }
    ceq* start = e->caretElement != nullptr ? e->caretElement : e->currentBox;
    ceq* box = ceq::FindTemplateOfSubtype(start, kBoxTemplate);
    ceq* frame = box != nullptr && box->firstChild != nullptr ? box->firstChild->next : nullptr;
    ceq_info* info = ceq::GetInfo(frame);
    if (info == nullptr || !info->IsKindOf(cinfo_boxstyle::kClassName)) {
        return false;
    }
    *style = static_cast<cinfo_boxstyle*>(info)->style;
    return true;
}

bool FrameCornerDialog(ceqn_editor* e, ceq_infoholder& holder) {
    uint32_t preset = kNoFramePreset;
    const bool found = FramedBoxAtCaret(e, &preset);
    palette_dialog_service& dialogs = PaletteDialogs();
    const std::optional<frame_corner_choice> chosen = dialogs.RunFrameCornerDialog(*e, preset, found);
    if (!chosen || chosen->style > kLastFrameStyle) {
        return false;
    }
    if (found && chosen->change) {
        // The reframing records itself; this item inserts nothing.
        dialogs.ChangeFrameType(*e, chosen->style);
        return false;
    }
    return ctempl_box::Insert(e, &holder, chosen->style);
}

// Space, hyphen, space: one run, taken back and put in again as one piece together with the selection the
// first space replaced. The first space's record stays in the holder and is made to end at the last piece that
// went in.
bool SpacedHyphen(ceqn_editor* e, ceq_infoholder& holder) {
    if (!celem_space::Insert(e, &holder, 0) || holder.GetKind() != ceq_infoholder::kSymbol) {
        return false;
    }
    ceq* first = holder.GetInsertedNode();
    ceq* last = first;
    ceq_infoholder piece;  // the hyphen and the second space replace no selection
    if (celem_char::InsertChar(e, &piece, 0, kHyphen) && piece.GetInsertedNode() != nullptr) {
        last = piece.GetInsertedNode();
    }
    if (celem_space::Insert(e, &piece, 0) && piece.GetInsertedNode() != nullptr) {
        last = piece.GetInsertedNode();
    }
    static_cast<cinfo_do_insert_symbol*>(holder.GetRecord())->node = last;
    holder.SetRunStart(first);
    ceq* box = e->currentBox;
    ceqn::SetFlagsRecursive(box, ceq::kFlagRelayoutPending, true);
    ceqn::SetFlagsRecursive(box, ceq::kFlagPaintValid | ceq::kFlagLaidOut, false);
    e->ForceLayoutBox(box);
    return true;
}

}  // namespace

bool cdo_matrix::InsertItem(uint32_t item, ceq_infoholder& holder) {
    if (item < kFirstDialogItem) {
        const matrix_shape& s = kMatrixShapes[item];
        return ctempl_matrix::Insert(editor, &holder, s.columns, s.rows, kColumnAlign, kRowAlign);
    }
    if (item < std::size(kMatrixShapes) + kDialogShapeOffset) {
        return MatrixDialog(editor, holder, kMatrixShapes[item - kDialogShapeOffset]);
    }
    return false;
}

bool cdo_box::InsertItem(uint32_t item, ceq_infoholder& holder) {
    if (item < std::size(kFrameStyles)) {
        return ctempl_box::Insert(editor, &holder, kFrameStyles[item]);
    }
    if (item == kFrameCornerItem) {
        return FrameCornerDialog(editor, holder);
    }
    return false;
}

bool cdo_space::InsertItem(uint32_t item, ceq_infoholder& holder) {
    if (item < std::size(kSpaceKinds)) {
        return celem_space::Insert(editor, &holder, kSpaceKinds[item]);
    }
    switch (item) {
        case kWideSpaceItem: return celem_space::Insert(editor, &holder, kWideSpaceKind);
        case kSpacedHyphenItem: return SpacedHyphen(editor, holder);
        case kSpacingCharItem1: return celem_char::InsertChar(editor, &holder, 0, kSpacingChar1);
        case kSpacingCharItem2: return celem_char::InsertChar(editor, &holder, 0, kSpacingChar2);
        case kSpacingSheetItem:
            // The sheet changes the settings through its own command; the palette command inserts nothing.
            PaletteDialogs().OpenSpacingSheet();
            return false;
        default: return false;
    }
}

bool cdo_phantom::InsertItem(uint32_t item, ceq_infoholder& holder) {
    switch (item) {
        case 0: return celem_mathstrut::Insert(editor, &holder);
        case 1: return celem_mathstrut_ascent::Insert(editor, &holder);
        case 2: return celem_mathstrut_descent::Insert(editor, &holder);
        case 3: case 4: case 5: return celem_mathstrut_h::Insert(editor, &holder, item);
        default: return false;
    }
}

bool cdo_align::InsertItem(uint32_t item, ceq_infoholder& holder) {
    return item == 0 && celem_align::Insert(editor, &holder);
}
