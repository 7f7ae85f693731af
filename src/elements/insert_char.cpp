// Insertion of characters, symbols and spaces at the editing engine's caret.
#include <new>

#include "editing/caction_blockdelete.h"
#include "editing/ceqn_action.h"
#include "editing/ceqn_editor.h"
#include "elements/celem_char.h"
#include "elements/celem_space.h"
#include "model/ceq.h"
#include "model/info.h"

namespace {

// Builds nodes for typed characters, symbols and spaces and links them at the editor's caret. Each
// insertion takes the same path: NewRecord gives an action record to the holder, Create makes the
// node, the editor's current format sets its style, size and flags, and Place removes the
// selection and links the node. The order matters because Place may delete the node, so nothing
// may touch the node after a refusal. The record ends up holding both the new node and the removal
// that made room for it.
constexpr uint32_t kOwnSize = ceq::kFlagOwnSize;
constexpr uint32_t kOwnStyle = ceq::kFlagOwnStyle;
constexpr uint32_t kOwnFace = ceq::kFlagOwnFace;
constexpr uint32_t kOwnPointSize = ceq::kFlagOwnPointSize;
constexpr uint32_t kOwnStyleBits = ceq::kFlagOwnStyleBits;

// Style indexes as stored in node->style. 3 and 4 are also tested as bare numbers in
// celem_char::MeasureSymbol, so a change of value here has to be made there too. Where no named
// style applies, the code stores 0.
constexpr uint32_t kStyleText = 7;
constexpr uint32_t kStyleOperator = 10;
constexpr uint32_t kStyleVariable = 2;
constexpr uint32_t kStyleNumber = 6;
constexpr uint32_t kStyleLowerGreek = 3;
constexpr uint32_t kStyleUpperGreek = 4;

bool IsAsciiLetter(uint32_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsAsciiDigit(uint32_t c) { return c >= '0' && c <= '9'; }

// Size, colour, face, style bits and point size from the current format (the steps every form shares).
void ApplyCommonAttributes(ceq* node, const ceqn_current_format& f, bool takeFace) {
    const uint32_t own = f.attributeFlags;
    if ((own & kOwnPointSize) != 0) {
        node->flags = own & ~kOwnSize;
    }
    node->size = f.sizeIndex;
    node->color = f.colourId;
    // An empty face in the current format leaves the node with whatever face Create gave it, even
    // when the caller asks for the face to be taken.
    if (takeFace && !f.face.IsEmpty()) {
        node->own.face = f.face;
    }
    if ((own & kOwnStyleBits) != 0) {
        node->own.styleBits = f.fontStyle;
    }
    // The flag alone is not enough: a point size of zero or less is not copied, so the node keeps
    // the value it was created with.
    if ((own & kOwnPointSize) != 0 && f.pointSize > 0.0f) {
        node->own.pointSize = f.pointSize;
    }
    // These bits are ORed in last because the assignment to node->flags at the top of this
    // function, and those in the callers before it, would overwrite them.
    node->flags |= ceq::kFlagsNew;  // laid out with the next layout
}

// The part every insertion shares once the node is made: the selection removed first, the record filled, the
// node linked at the caret. On refusal the node is deleted.
template <class Record>
bool Place(ceqn_editor* e, Record* record, ceq* node) {
    // The selection goes first because removing it can change the elements around the caret, and
    // LinkAtCaret has to work from the final position. The removal is kept in the record next to
    // the node, so the two belong to one action.
    caction_blockdelete* removal = nullptr;
    if (!e->RemoveSelectionForInsert(&removal)) {
        ceq::DeleteTree(node);
        return false;
    }
    record->node = node;
    record->deletion = removal;
    if (!e->LinkAtCaret(node)) {
        // Cannot happen once a caret box exists; keep the tree as it is and give the removal to no one.
        record->node = nullptr;
        ceq::DeleteTree(node);
        return false;
    }
    return true;
}

// Allocates a record and passes it to the holder through the given setter, so one template serves
// both SetKind2 and SetKind3. The returned pointer is for filling in only; the holder has the
// record already. If allocation fails the setter is not called and null comes back.
template <class Record>
Record* NewRecord(ceq_infoholder* holder, void (ceq_infoholder::*set)(Record*)) {
    Record* record = new (std::nothrow) Record();
    if (record != nullptr) {
        (holder->*set)(record);
    }
    return record;
}

}  // namespace

// The tests run from specific to general, and a letter or digit whose automatic style is switched
// off falls through to the last line. For example 'x' (120) gives 2 when the variable style is
// enabled and 0 otherwise, while code 233 gives 7.
uint32_t celem_char::AutomaticStyle(uint32_t code) {
    if (IsAsciiLetter(code) && AutoStyleVariableEnabled()) {
        return kStyleVariable;
    }
    if (IsAsciiDigit(code) && AutoStyleNumberEnabled()) {
        return kStyleNumber;
    }
    // 45 is the one code in this list below 128, so it has to be caught before the last line,
    // which would give it 0.
    if (code == 45 || code == 208 || code == 209 || code == 301 || code == 464 || code == 465) {
        return kStyleText;
    }
    if (code == '<' || code == '>') {
        return kStyleOperator;
    }
    return code < 128 ? 0 : kStyleText;
}

// The subtype numbers match the first argument each insertion passes to Create, and layout later
// tells symbols (2) and double-byte characters (3) apart by them. Other subtypes are refused
// before a record is made.
bool celem_char::InsertChar(ceqn_editor* editor, ceq_infoholder* holder, uint32_t subtype, uint32_t code) {
    switch (subtype) {
        case 0: return InsertPlainChar(editor, holder, code);
        case 2: return InsertSymbol(editor, holder, code);
        case 3: return InsertDoubleByteChar(editor, holder, code);
        default: return false;
    }
}

bool celem_char::InsertPlainChar(ceqn_editor* e, ceq_infoholder* holder, uint32_t code) {
    if (e == nullptr || holder == nullptr) {
        return false;
    }
    // The holder has the record from here on, so the early return below does not delete it. Its
    // node and deletion fields are filled in by Place.
    auto* record = NewRecord<cinfo_do_insert_char>(holder, &ceq_infoholder::SetKind3);
    if (record == nullptr) {
        return false;
    }
    ceq* node = Create(0, code);
    if (node == nullptr) {
        return false;
    }
    const ceqn_current_format& f = e->currentFormat;
    const uint32_t own = f.attributeFlags;
    if ((own & (kOwnFace | kOwnStyleBits)) == 0) {
        // A style chosen in the current format beats the automatic one. When the style is worked
        // out from the code, the own-style flag is cleared, so the flag keeps marking a deliberate
        // choice.
        if ((own & kOwnStyle) != 0) {
            node->style = f.styleIndex;
            node->flags = own;
        } else {
            node->style = AutomaticStyle(code);
            node->flags = own & ~kOwnStyle;
        }
    }
    ApplyCommonAttributes(node, f, (own & kOwnFace) != 0);
    return Place(e, record, node);
}

bool celem_char::InsertDoubleByteChar(ceqn_editor* e, ceq_infoholder* holder, uint32_t code) {
    if (e == nullptr || holder == nullptr) {
        return false;
    }
    auto* record = NewRecord<cinfo_do_insert_char>(holder, &ceq_infoholder::SetKind3);
    if (record == nullptr) {
        return false;
    }
    ceq* node = Create(3, code);
    if (node == nullptr) {
        return false;
    }
    const ceqn_current_format& f = e->currentFormat;
    const uint32_t own = f.attributeFlags;
    // An own face or own style bits rule out a named style, so the style becomes 0. Without them a
    // chosen style is used, and failing that the text style, whatever the code is; AutomaticStyle
    // is not consulted here.
    if ((own & (kOwnFace | kOwnStyleBits)) != 0) {
        node->style = 0;
        node->flags = own & ~kOwnStyle;
    } else if ((own & kOwnStyle) != 0) {
        node->style = f.styleIndex;
        node->flags = own;
    } else {
        node->style = kStyleText;
        node->flags = own & ~kOwnStyle;
    }
    ApplyCommonAttributes(node, f, (own & kOwnFace) != 0);
    return Place(e, record, node);
}

bool celem_char::InsertSymbol(ceqn_editor* e, ceq_infoholder* holder, uint32_t id) {
    if (e == nullptr || holder == nullptr) {
        return false;
    }
    auto* record = NewRecord<cinfo_do_insert_symbol>(holder, &ceq_infoholder::SetKind2);
    if (record == nullptr) {
        return false;
    }
    ceq* node = Create(2, id);
    if (node == nullptr) {
        return false;
    }
    const ceqn_current_format& f = e->currentFormat;
    const uint32_t own = f.attributeFlags;
    // The Greek tests come first, so the operator ids are compared only for symbols that neither
    // test claims. The result is a default that a style chosen in the current format can replace
    // below.
    if (IsUpperGreekSymbol(id)) {
        node->style = kStyleUpperGreek;
    } else if (IsLowerGreekSymbol(id)) {
        node->style = kStyleLowerGreek;
    } else if (id == 291 || id == 378 || id == 187) {
        node->style = kStyleOperator;
    } else {
        node->style = 0;
    }
    if ((own & kOwnStyle) != 0 && (own & (kOwnFace | kOwnStyleBits)) == 0) {
        node->style = f.styleIndex;
        node->flags = own;
    }
    // node->style is read after the override above, so a symbol that ends with style 0 takes the
    // current face even without the own-face flag, while one with a named style takes it only with
    // that flag.
    ApplyCommonAttributes(node, f, node->style == 0 || (own & kOwnFace) != 0);
    return Place(e, record, node);
}

// Valid kinds are 0 to 39. Spaces share the symbol record but bypass ApplyCommonAttributes, so
// size and flags are set here and colour, face and point size are not copied.
bool celem_space::Insert(ceqn_editor* e, ceq_infoholder* holder, uint32_t kind) {
    if (e == nullptr || holder == nullptr || kind >= 40) {
        return false;
    }
    auto* record = NewRecord<cinfo_do_insert_symbol>(holder, &ceq_infoholder::SetKind2);
    if (record == nullptr) {
        return false;
    }
    ceq* node = Create(kind);
    if (node == nullptr) {
        return false;
    }
    node->style = 0;
    node->size = e->currentFormat.sizeIndex;
    node->flags = e->currentFormat.attributeFlags & ~0x874u;
    // Place has already deleted the node when it returns false, so the flag update below must stay
    // behind this check.
    if (!Place(e, record, node)) {
        return false;
    }
    // The laid-out bit may have come in with the current format's flags, so it is cleared before
    // the bits for a new node are set.
    node->flags = (node->flags & ~ceq::kFlagLaidOut) | ceq::kFlagsNew;
    return true;
}
