// Template groups 3 and 4: accents on the element before the caret, taking a character's accents off, strokes
// through a character and negation templates. These items look at the caret element themselves and refuse with
// the stop beep.
#include <iterator>
#include <new>

#include "editing/palette/palette_groups.h"
#include "elements/celem_accent.h"
#include "model/ceq.h"
#include "model/info.h"
#include "platform/messages.h"
#include "templates/accent_template.h"
#include "templates/box_template.h"

namespace {

constexpr uint32_t kPositionLeft = 0;
constexpr uint32_t kPositionRight = 1;
constexpr uint32_t kPositionAbove = 2;

struct accent_item {
    uint32_t position;
    uint32_t kind;
};
// Items 1 to 23 of the accent group.
constexpr accent_item kAccents[] = {
    {kPositionRight, 21}, {kPositionAbove, 20}, {kPositionAbove, 2},  {kPositionAbove, 3},  {kPositionAbove, 26},
    {kPositionRight, 5},  {kPositionRight, 6},  {kPositionRight, 7},  {kPositionAbove, 8},  {kPositionAbove, 9},
    {kPositionAbove, 10}, {kPositionAbove, 11}, {kPositionAbove, 12}, {kPositionAbove, 13}, {kPositionAbove, 14},
    {kPositionAbove, 19}, {kPositionAbove, 16}, {kPositionLeft, 16},  {kPositionAbove, 4},  {kPositionAbove, 25},
    {kPositionAbove, 27}, {kPositionAbove, 28}, {kPositionAbove, 29}};
// Items 0 to 6 of the negation group: accent kinds struck through the character.
constexpr uint32_t kStrokes[] = {1, 18, 0, 17, 22, 23, 24};
// Items 7 to 13 of the negation group: stretchy subtypes of the negation template's stroke.
constexpr uint32_t kNegations[] = {23, 37, 21, 36, 25, 22, 24};

bool Refuse() {
    Messages().Beep(kBeepStop);
    return false;
}

bool IsKind(const ceq* node, uint32_t kind) { return node != nullptr && node->kind == kind; }

bool PutAccent(ceqn_editor* e, ceq_infoholder& holder, const accent_item& a) {
    ceq* at = e->caretElement;
    if (e->hasSelection != 0 || at == nullptr) {
        return Refuse();
    }
    if (IsKind(at, ceq::kChar)) {
        return celem_accent::Insert(e, &holder, at, a.position, a.kind);
    }
    if (IsKind(at, ceq::kTemplate)) {
        switch (a.position) {
            case kPositionLeft: return ctempl_left_accent::Insert(e, &holder, a.kind);
            case kPositionRight: return ctempl_right_accent::Insert(e, &holder, a.kind);
            default: return ctempl_upper_accent::Insert(e, &holder, a.kind);
        }
    }
    return Refuse();
}

// Item 0: every accent of the character before the caret comes off at once; the record keeps them for Undo.
bool TakeAccentsOff(ceqn_editor* e, ceq_infoholder& holder) {
    ceq* at = e->caretElement;
    if (e->hasSelection != 0 || at == nullptr) {
        return Refuse();
    }
    if (IsKind(at, ceq::kChar)) {
        ceq_info* info = ceq::GetInfo(at);
        if (info == nullptr || !info->IsKindOf(cinfo_char::kClassName)) {
            return false;
        }
        auto* ch = static_cast<cinfo_char*>(info);
        if (ch->accentChain == nullptr) {
            return false;  // nothing to take off: no sound
        }
        auto* record = new (std::nothrow) cinfo_do_delete_accent();
        if (record == nullptr) {
            return false;
        }
        record->character = at;
        for (uint32_t i = 0; i < cinfo_char::kAccentPositions; ++i) {
            record->accents[i] = ch->accents[i];
            ch->accents[i] = nullptr;
        }
        record->accentChain = ch->accentChain;
        ch->accentChain = nullptr;
        holder.SetKind6(record);
        return true;
    }
    // An accent template before the caret is deleted backwards the way Backspace does; that command records
    // itself, so the holder stays empty.
    if (IsKind(at, ceq::kTemplate) && at->subtype >= 48 && at->subtype <= 50) {
        return e->BackDelete();
    }
    return Refuse();
}

}  // namespace

bool cdo_accent::InsertItem(uint32_t item, ceq_infoholder& holder) {
    if (item == 0) {
        return TakeAccentsOff(editor, holder);
    }
    if (item <= std::size(kAccents)) {
        return PutAccent(editor, holder, kAccents[item - 1]);
    }
    return false;
}

bool cdo_negate::InsertItem(uint32_t item, ceq_infoholder& holder) {
    ceqn_editor* e = editor;
    if (item < std::size(kStrokes)) {
        if (e->hasSelection != 0 || !IsKind(e->caretElement, ceq::kChar)) {
            return Refuse();
        }
        return celem_accent::Insert(e, &holder, e->caretElement, celem_accent::kThrough, kStrokes[item]);
    }
    if (item < std::size(kStrokes) + std::size(kNegations)) {
        return ctempl_negate::Insert(e, &holder, kNegations[item - std::size(kStrokes)]);
    }
    return false;
}
