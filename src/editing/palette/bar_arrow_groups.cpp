// Template groups 10 to 12: horizontal bars, braces, brackets and parentheses, arrows over or under a slot, and
// long arrows with label slots.
#include "editing/palette/palette_dialogs.h"
#include "editing/palette/palette_groups.h"
#include "templates/arrow.h"
#include "templates/horizontal_fence.h"
#include "templates/over_under_arrow.h"
#include "templates/under_over.h"

namespace {

// Stretchy subtypes.
constexpr uint32_t kBraceAbove = 15, kBraceBelow = 16, kBracketAbove = 17, kBracketBelow = 18, kParenAbove = 19,
                   kParenBelow = 20, kBar = 23, kDoubleBar = 25, kLeftArrow = 29, kRightArrow = 30,
                   kLeftRightArrow = 31, kRightOverLeftArrow = 46, kLeftHarpoonUp = 51, kLeftHarpoonDown = 52,
                   kRightHarpoonUp = 53, kRightHarpoonDown = 54;

}  // namespace

// The item number picks both the template and the mark, and the result is whatever the template's
// Insert returns. Among items 0 to 15 the even ones put the mark above and the odd ones below, so
// a new item must keep to that pairing. The bars use one subtype for both sides, while braces,
// parentheses and brackets have a subtype for each side.
bool cdo_overbar::InsertItem(uint32_t item, ceq_infoholder& holder) {
    ceqn_editor* e = editor;
    switch (item) {
        case 0: return ctempl_over::Insert(e, &holder, kBar);
        case 1: return ctempl_under::Insert(e, &holder, kBar);
        case 2: return ctempl_over::Insert(e, &holder, kDoubleBar);
        case 3: return ctempl_under::Insert(e, &holder, kDoubleBar);
        // From here the items run in blocks of four for one mark: over, under, upper horizontal,
        // lower horizontal. Item 14 is 10 past the start, so it falls in the third block,
        // brackets, at place 2, which is the upper horizontal template with kBracketAbove.
        case 4: return ctempl_over::Insert(e, &holder, kBraceAbove);
        case 5: return ctempl_under::Insert(e, &holder, kBraceBelow);
        case 6: return ctempl_upper_horizontal::Insert(e, &holder, kBraceAbove);
        case 7: return ctempl_lower_horizontal::Insert(e, &holder, kBraceBelow);
        case 8: return ctempl_over::Insert(e, &holder, kParenAbove);
        case 9: return ctempl_under::Insert(e, &holder, kParenBelow);
        case 10: return ctempl_upper_horizontal::Insert(e, &holder, kParenAbove);
        case 11: return ctempl_lower_horizontal::Insert(e, &holder, kParenBelow);
        case 12: return ctempl_over::Insert(e, &holder, kBracketAbove);
        case 13: return ctempl_under::Insert(e, &holder, kBracketBelow);
        case 14: return ctempl_upper_horizontal::Insert(e, &holder, kBracketAbove);
        case 15: return ctempl_lower_horizontal::Insert(e, &holder, kBracketBelow);
        // Four items share one dialog, and the item number is not handed on, so the dialog opens
        // the same way for each of them.
        case 24: case 25: case 26: case 27:
            // The dialog applies and records whatever it changes; the palette command itself inserts nothing.
            PaletteDialogs().RunHorizontalFenceTypeDialog(*e);
            // The holder is left untouched. A false result here does not tell the caller that the
            // equation is unchanged, since the dialog may have altered it.
            return false;
        default:
            return false;
    }
}

// Items 0 to 4 go over the slot and items 5 to 9 repeat the same order under it, so item n and
// item n + 5 belong together.
bool cdo_overarrow::InsertItem(uint32_t item, ceq_infoholder& holder) {
    ceqn_editor* e = editor;
    switch (item) {
        case 0: return ctempl_overarrow::Insert(e, &holder, kRightArrow);
        case 1: return ctempl_overarrow::Insert(e, &holder, kLeftArrow);
        case 2: return ctempl_overarrow::Insert(e, &holder, kLeftRightArrow);
        // The harpoons are where the two halves differ: the over items take the Up subtypes and
        // the under items the Down ones. Item 3 uses 53, its partner item 8 uses 54.
        case 3: return ctempl_overarrow::Insert(e, &holder, kRightHarpoonUp);
        case 4: return ctempl_overarrow::Insert(e, &holder, kLeftHarpoonUp);
        case 5: return ctempl_underarrow::Insert(e, &holder, kRightArrow);
        case 6: return ctempl_underarrow::Insert(e, &holder, kLeftArrow);
        case 7: return ctempl_underarrow::Insert(e, &holder, kLeftRightArrow);
        case 8: return ctempl_underarrow::Insert(e, &holder, kRightHarpoonDown);
        case 9: return ctempl_underarrow::Insert(e, &holder, kLeftHarpoonDown);
        default: return false;
    }
}

// For items 0 to 8, item / 3 gives the template (over, under, both) and item % 3 the arrow (right,
// left, both ways). Item 7 gives 2 and 1: the under-over template with a left arrow.
bool cdo_longarrow::InsertItem(uint32_t item, ceq_infoholder& holder) {
    ceqn_editor* e = editor;
    switch (item) {
        case 0: return ctempl_arrow_over_box::Insert(e, &holder, kRightArrow);
        case 1: return ctempl_arrow_over_box::Insert(e, &holder, kLeftArrow);
        case 2: return ctempl_arrow_over_box::Insert(e, &holder, kLeftRightArrow);
        case 3: return ctempl_arrow_under_box::Insert(e, &holder, kRightArrow);
        case 4: return ctempl_arrow_under_box::Insert(e, &holder, kLeftArrow);
        case 5: return ctempl_arrow_under_box::Insert(e, &holder, kLeftRightArrow);
        case 6: return ctempl_arrow_under_over_box::Insert(e, &holder, kRightArrow);
        case 7: return ctempl_arrow_under_over_box::Insert(e, &holder, kLeftArrow);
        case 8: return ctempl_arrow_under_over_box::Insert(e, &holder, kLeftRightArrow);
        // The right-over-left arrow keeps the step of three between templates, hence 9, 12 and 15.
        // The numbers between them, 10, 11, 13 and 14, fall to the default and insert nothing.
        case 9: return ctempl_arrow_over_box::Insert(e, &holder, kRightOverLeftArrow);
        case 12: return ctempl_arrow_under_box::Insert(e, &holder, kRightOverLeftArrow);
        case 15: return ctempl_arrow_under_over_box::Insert(e, &holder, kRightOverLeftArrow);
        default: return false;
    }
}
