// Template groups 0, 1, 2 and 5: fences, fractions, scripts and radicals.
#include <algorithm>

#include "editing/palette/palette_dialogs.h"
#include "editing/palette/palette_groups.h"
#include "elements/celem_char.h"
#include "model/ceq.h"
#include "model/ceqn.h"
#include "model/info.h"
#include "templates/division.h"
#include "templates/fence.h"
#include "templates/fraction.h"
#include "templates/root.h"
#include "templates/script.h"

namespace {

// Stretchy subtypes of the fences.
constexpr uint32_t kParenLeft = 3, kParenRight = 4, kBracketLeft = 5, kBracketRight = 6, kBraceLeft = 7,
                   kBraceRight = 8, kAngleLeft = 9, kAngleRight = 10, kFenceBar = 22, kFenceDoubleBar = 24,
                   kWhiteBracketLeft = 33, kWhiteBracketRight = 34, kOpenBracketLeft = 39, kOpenBracketRight = 40;
// Handed to the plain vertical fraction of item 0; the other fraction templates are called without
// a subtype.
constexpr uint32_t kFractionRule = 23;

// Styles for the characters that the composite items build themselves: digits take the number
// style, the minus sign the symbol style.
constexpr uint32_t kStyleNumber = 6;
constexpr uint32_t kStyleSymbol = 10;
// This code goes with form 2 in MakeCharacter, whereas the digits use form 0 with their character
// code. Form and code have to be changed together.
constexpr uint32_t kSymbolMinus = 291;

// Bound in both directions for the height step that the fence dialog returns.
constexpr int32_t kMaxHeightStep = 10;

struct fence_pair {
    uint32_t left;
    uint32_t right;
};
// Indexed directly by fence items 0 to 7, so the order of the rows is part of the palette's
// numbering. Item 1 gives the brackets, 5 and 6. The two bar rows repeat one subtype because a bar
// looks the same on either side.
constexpr fence_pair kPairs[] = {{kParenLeft, kParenRight},   {kBracketLeft, kBracketRight},
                                 {kBraceLeft, kBraceRight},   {kAngleLeft, kAngleRight},
                                 {kFenceBar, kFenceBar},                {kFenceDoubleBar, kFenceDoubleBar},
                                 {kWhiteBracketLeft, kWhiteBracketRight},
                                 {kOpenBracketLeft, kOpenBracketRight}};
// Items 8 to 17: left, right, left, right ...
constexpr uint32_t kSingles[] = {kParenLeft, kParenRight, kBracketLeft, kBracketRight, kBraceLeft,
                                 kBraceRight, kAngleLeft, kAngleRight, kFenceBar, kFenceBar};

// A character for a composite item at a size index and the current colour; null when memory is short.
ceq* MakeCharacter(const ceqn_editor* e, uint32_t form, uint32_t code, uint32_t style, uint32_t sizeIndex) {
    ceq* c = celem_char::Create(form, code);
    if (c != nullptr) {
        c->style = style;
        c->size = sizeIndex;
        // The colour is read at the time of the call, which in both callers is after the template
        // went in; the size comes from the caller, who worked it out before that.
        c->color = e->currentFormat.colourId;
        // Added with OR, so flags that Create has set are kept.
        c->flags |= ceq::kFlagsNew;
    }
    return c;
}

// The dialog's answer leads to one of three ends: cancelled, a change to existing fences, or a new
// template chosen by which sides are set. Only the last can return true.
bool FenceTypeDialog(ceqn_editor* e, ceq_infoholder& holder) {
    fence_type_choice choice;
    palette_dialog_service& dialogs = PaletteDialogs();
    if (!dialogs.RunFenceTypeDialog(*e, &choice)) {
        return false;
    }
    if (choice.apply) {
        // The change records itself; this item inserts nothing.
        dialogs.ChangeFenceType(*e, static_cast<int16_t>(choice.left), static_cast<int16_t>(choice.right));
        return false;
    }
    const bool left = choice.left != fence_type_choice::kNone;
    const bool right = choice.right != fence_type_choice::kNone;
    // Stays false when neither side was chosen, so the item then reports that nothing was
    // inserted.
    bool inserted = false;
    if (left && right) {
        inserted = ctempl_left_right::Insert(e, &holder, choice.left, choice.right);
    } else if (left) {
        inserted = ctempl_left::Insert(e, &holder, choice.left);
    } else if (right) {
        inserted = ctempl_right::Insert(e, &holder, choice.right);
    }
    // A step of zero leaves the value the template came with. The kind is checked before the
    // inserted node is fetched, as the step belongs in a template's info.
    if (inserted && choice.heightStep != 0 && holder.GetKind() == ceq_infoholder::kTemplate) {
        ceq_info* info = ceq::GetInfo(holder.GetInsertedNode());
        if (info != nullptr && info->IsKindOf(cinfo_align::kClassName)) {
            // The cast relies on the class check just above. A step of 14 is stored as 10 and one
            // of -12 as -10.
            static_cast<cinfo_align*>(info)->value = std::clamp(choice.heightStep, -kMaxHeightStep, kMaxHeightStep);
        }
    }
    return inserted;
}

// Root items 2 and 3: a root whose index holds a digit at script size.
bool RootWithIndex(ceqn_editor* e, ceq_infoholder& holder, uint32_t digit) {
    // Worked out before the insert, so the digit's size follows the format at the caret as it was,
    // whatever the template does to the current format.
    const uint32_t sizeIndex = ceqn::ScriptSizeOf(e->currentFormat.sizeIndex);
    if (!ctempl_root_of::Insert(e, &holder)) {
        return false;
    }
    ceq* index = e->currentBox != nullptr ? e->currentBox->next : nullptr;  // the radicand holds the caret
    // The root is already in and the holder filled, so from here on the result must be true even
    // if the digit cannot be placed. Returning false would report an insertion that did happen as
    // none.
    if (index == nullptr) {
        return true;
    }
    ceq* c = MakeCharacter(e, 0, digit, kStyleNumber, sizeIndex);
    if (c != nullptr) {
        palette::ReplaceSlotContent(index, c);
    }
    return true;
}

// Script items 6 to 8: a superscript holding 2, 3 or -1.
bool FilledSuperscript(ceqn_editor* e, ceq_infoholder& holder, uint32_t item) {
    // Kept before the insert moves the caret into the script's slot; it is needed at the end to
    // bring the caret back out.
    ceq* const B = e->currentBox;
    const uint32_t sizeIndex = ceqn::ScriptSizeOf(e->currentFormat.sizeIndex);
    if (!ctempl_superscript::Insert(e, &holder)) {
        return false;
    }
    // After the insert the current box is the superscript's slot, which receives the characters.
    ceq* S = e->currentBox;
    ceq* first = item == 8 ? MakeCharacter(e, 2, kSymbolMinus, kStyleSymbol, sizeIndex)
                           : MakeCharacter(e, 0, item == 6 ? '2' : '3', kStyleNumber, sizeIndex);
    // Without a first character the superscript stays as the template made it, with the caret in
    // its slot, and still counts as inserted.
    if (first == nullptr) {
        return true;
    }
    ceq* last = first;
    if (item == 8) {
        // If memory fails here, the minus sign goes in alone and stays the last element.
        if (ceq* one = MakeCharacter(e, 0, '1', kStyleNumber, sizeIndex)) {
            // Linked both ways beforehand, because ReplaceSlotContent is given just the head of
            // the run.
            first->next = one;
            one->previous = first;
            last = one;
        }
    }
    // A copy of the selection the template may have put into the slot gives way to the new content.
    palette::ReplaceSlotContent(S, first);
    // The selection's end has to move to the new last element, since the content it pointed to has
    // been replaced. For item 8 that is the digit 1, not the minus sign.
    if (e->hasSelection != 0) {
        // The template left its slot's content selected: the new content is what stays selected.
        e->selToElement = last;
        return true;
    }
    // With no selection the caret leaves the filled slot and stands behind the new template in the
    // outer box, so typing goes on after the script.
    e->currentBox = B;
    e->caretElement = holder.GetInsertedNode();
    return true;
}

}  // namespace

bool cdo_fence::InsertItem(uint32_t item, ceq_infoholder& holder) {
    ceqn_editor* e = editor;
    switch (item) {
        case 0: case 1: case 2: case 3: case 4: case 5: case 6: case 7:
            return ctempl_left_right::Insert(e, &holder, kPairs[item].left, kPairs[item].right);
        // Even items are left fences and odd ones right fences, both looked up at item - 8. Item
        // 12 reads entry 4, the left brace. Items 16 and 17 read the same bar, and the template
        // called decides the side.
        case 8: case 10: case 12: case 14: case 16:
            return ctempl_left::Insert(e, &holder, kSingles[item - 8]);
        case 9: case 11: case 13: case 15: case 17:
            return ctempl_right::Insert(e, &holder, kSingles[item - 8]);
        case 20:
            return ctempl_mid::Insert(e, &holder, kFenceBar);
        case 23:
            return FenceTypeDialog(e, holder);
        default:
            return false;
    }
}

bool cdo_fraction::InsertItem(uint32_t item, ceq_infoholder& holder) {
    ceqn_editor* e = editor;
    switch (item) {
        case 0: return ctempl_vertical_fraction::Insert(e, &holder, kFractionRule);
        case 1: return ctempl_script_vertical_fraction::Insert(e, &holder);
        case 2: return ctempl_diagonal_fraction::Insert(e, &holder);
        case 3: return ctempl_script_diagonal_fraction::Insert(e, &holder);
        case 4: return ctempl_slash_fraction::Insert(e, &holder);
        default: return false;
    }
}

bool cdo_sbspscript::InsertItem(uint32_t item, ceq_infoholder& holder) {
    ceqn_editor* e = editor;
    switch (item) {
        case 0: return ctempl_superscript::Insert(e, &holder);
        case 1: return ctempl_subscript::Insert(e, &holder);
        case 2: return ctempl_subscript_superscript::Insert(e, &holder);
        case 3: return ctempl_lsuperscript::Insert(e, &holder);
        case 4: return ctempl_lsubscript::Insert(e, &holder);
        case 5: return ctempl_lsubscript_lsuperscript::Insert(e, &holder);
        // The item is passed on because it selects the content: 6 gives 2, 7 gives 3 and 8 gives
        // -1.
        case 6: case 7: case 8: return FilledSuperscript(e, holder, item);
        default: return false;
    }
}

bool cdo_root::InsertItem(uint32_t item, ceq_infoholder& holder) {
    ceqn_editor* e = editor;
    switch (item) {
        case 0: return ctempl_sqrt::Insert(e, &holder);
        case 1: return ctempl_root_of::Insert(e, &holder);
        // The digit is a character code, not a number: item 2 makes a cube root with '3', item 3 a
        // fourth root with '4'.
        case 2: return RootWithIndex(e, holder, '3');
        case 3: return RootWithIndex(e, holder, '4');
        case 4: return ctempl_rsqrt::Insert(e, &holder);
        case 5: return ctempl_rroot_of::Insert(e, &holder);
        case 6: return ctempl_division::Insert(e, &holder);
        case 7: return ctempl_division_quotient::Insert(e, &holder);
        default: return false;
    }
}
