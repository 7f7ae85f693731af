// Automatic styles: letters are variables, digits numbers, dashes text, '<' and '>' operators, Greek symbols
// Greek, and a run of letters that spells a known function name gets the function style as a whole. A character
// that carries an explicit attribute is never restyled.
#include "elements/celem_char.h"
#include "foundation/text_words.h"
#include "model/ceqn.h"
#include "model/char_info.h"
#include "model/info.h"
#include "model/char_styles.h"
#include "model/symbol_codes.h"
#include "platform/profile.h"

namespace {

constexpr uint32_t kOverArrowTemplate = 44;

bool IsUpper(uint32_t c) {
    return c >= 'A' && c <= 'Z';
}

bool HasExplicitAttribute(const ceq* node) {
    return (node->flags & ceq::kMaskExplicitAttrib) != 0;
}

// Mark sets this bit, so during an incremental pass it also tells RestyleForward which letters the
// backward walk touched and must still be matched again.
bool IsPending(const ceq* node) {
    return (node->flags & ceq::kFlagRelayoutPending) != 0;
}

// A character of subtype 0 whose code is an ASCII letter.
bool IsLetterChar(const ceq* node) {
    return node != nullptr && node->kind == ceq::kChar && node->subtype == 0 && char_style::IsAsciiLetter(node->param);
}

// Null is accepted and gives false, because IsLetterChar tests for it first; the walks below rely
// on this to pass next and previous links unchecked.
bool IsPlainLetter(const ceq* node) {
    return IsLetterChar(node) && !HasExplicitAttribute(node);
}

// -1 means the character belongs to no function name, and is also the answer for a node without
// character info.
int32_t FunctionIndexOf(ceq* node) {
    const cinfo_char* info = CharInfoOf(node);
    return info != nullptr ? info->function : -1;
}

void SetFunctionIndex(ceq* node, int32_t index) {
    if (cinfo_char* info = CharInfoOf(node)) {
        info->function = index;
    }
}

// Flag the node for repainting and relayout.
void Mark(ceq* node) {
    node->flags = (node->flags & ~ceq::kFlagPaintValid) | ceq::kFlagRelayoutPending;
}

// Marks the node only when the style really changes, so running over an already styled row asks
// for no new layout. The other style setters here mark every time.
void SetStyle(ceq* node, uint32_t style) {
    if (node->style != style) {
        node->style = style;
        Mark(node);
    }
}

// An upper-case letter directly in the box of an over-arrow template is a vector.
bool TakesVectorStyle(const ceq* node) {
    const ceq* box = node->parent;
    const ceq* owner = box != nullptr ? box->parent : nullptr;
    return owner != nullptr && owner->kind == ceq::kTemplate && owner->subtype == kOverArrowTemplate &&
           IsUpper(node->param);
}

// The own-style flag goes with the style because WriteAttributes writes a style field only for
// nodes that carry it, where the element's mask allows the field.
void ApplyVectorStyle(ceq* node) {
    node->style = char_style::kVector;
    node->flags = (node->flags & ~ceq::kFlagPaintValid) | ceq::kFlagRelayoutPending | ceq::kFlagOwnStyle;
}

// Style 2, 6 or 0 of a letter or digit that is no function name; double-byte forms get style 7.
void ApplyPlainStyle(ceq* node) {
    uint32_t style = 0;
    if (node->subtype == 1 || node->subtype == 3) {
        style = char_style::kText;
    } else if (char_style::IsAsciiLetter(node->param) && AutoStyleVariableEnabled()) {
        style = char_style::kVariable;
    } else if (char_style::IsAsciiDigit(node->param) && AutoStyleNumberEnabled()) {
        style = char_style::kNumber;
    }
    node->style = style;
    // Clearing the index matters as much as the style: RecognizeFunctionAt compares indices to
    // find how far a name reaches, and a stale one would tie this letter to a name it has left.
    SetFunctionIndex(node, -1);
    Mark(node);
}

// Matches text T (its first `length` bytes) against the function names.
bool MatchText(const char* text, uint32_t length, int32_t* index, uint32_t* matched) {
    *index = 0;
    *matched = 0;
    if (length == 0) {
        return false;
    }
    const auto first = static_cast<unsigned char>(text[0]);
    bool accepted = false;
    // p counts the leading bytes already known to match, carried over from the entry before when
    // that one matched in full. It is 0 when comparison must start from the first byte.
    uint32_t p = 0;
    // Entries with the same first byte must lie together in the table, since the loop starts at
    // the first of them and ends at the first entry that begins otherwise.
    for (uint32_t i = ceqn_table::GetFunctionStart(first); i < ceqn_table::kFunctionCount; ++i) {
        const ceqn_function* entry = ceqn_table::GetFunction(i);
        const mystring& name = entry->name;
        const uint32_t n = name.GetLength();
        if (n == 0 || static_cast<unsigned char>(name.GetAt(0)) != first) {
            break;
        }
        // After a full match, either the text is used up or the next entry is no longer than the
        // matched name, so no longer match follows. With p at 0 neither test can hold, as both
        // lengths are nonzero.
        if (p >= length || p >= n) {
            break;
        }
        // Resuming at p is right only if a longer entry placed directly after a matched name
        // begins with that name, so keep this order when adding names.
        uint32_t k = p;
        while (k < n && k < length && name.GetAt(k) == text[k]) {
            ++k;
        }
        if (k < n) {
            // The next entry is compared from its first byte again. With entries sin, sinc, sinh
            // in that order and the text sinh, sin sets p to 3, sinc fails at its last byte and
            // resets p, and sinh then matches all four bytes.
            p = 0;
            continue;
        }
        // All of the name matches; it is a name where it stands as one, not the start of a longer word.
        if (text_words::NameStands(std::string_view(text, length), n) && (!accepted || n > *matched)) {
            accepted = true;
            *index = static_cast<int32_t>(i);
            *matched = n;
        }
        // Advances even when the name was refused as part of a longer word: its bytes did match,
        // and a longer entry may still be accepted.
        p = n;
    }
    if (!accepted) {
        *index = 0;
        *matched = 0;
    }
    return accepted;
}

// A nonzero value switches the style on, and 1 is the default handed to the profile.
bool ProfileSwitch(const char* key) {
    return AppProfile().GetInt("QXSetting", key, 1) != 0;
}

}  // namespace

bool AutoStyleFunctionEnabled() {
    return ProfileSwitch("AutoStyle_Function");
}

bool AutoStyleVariableEnabled() {
    return ProfileSwitch("AutoStyle_Variable");
}

bool AutoStyleNumberEnabled() {
    return ProfileSwitch("AutoStyle_Number");
}

// Either output may be null. When nothing matches, both receive 0, so the result, not the index,
// tells a failure from a match on entry 0.
bool ceqn::MatchName(const mystring& text, int32_t* index, uint32_t* length) {
    int32_t i = 0;
    uint32_t n = 0;
    const bool found = MatchText(text.c_str(), text.GetLength(), &i, &n);
    if (index != nullptr) *index = i;
    if (length != nullptr) *length = n;
    return found;
}

bool ceqn::MatchFunctionName(ceq* character, int32_t* index, uint32_t* length) {
    char text[32];
    uint32_t count = 0;
    // The text is capped at the longest known name and at the buffer size, whichever is smaller;
    // the buffer holds no terminating NUL, so its length is passed along.
    const uint32_t limit = ceqn_table::GetFunctionMaxLength() < sizeof(text) ? ceqn_table::GetFunctionMaxLength()
                                                                              : static_cast<uint32_t>(sizeof(text));
    for (ceq* node = character; IsPlainLetter(node) && count < limit; node = node->next) {
        text[count++] = static_cast<char>(node->param);
        // An accented letter is taken and then ends the text, so an accent may sit on the last
        // letter of a name but not inside it: with one on the i of lim, only li is gathered.
        if (ceq::HasAccents(node)) {
            break;
        }
    }
    int32_t i = 0;
    uint32_t n = 0;
    const bool found = MatchText(text, count, &i, &n);
    if (index != nullptr) *index = i;
    if (length != nullptr) *length = n;
    return found;
}

// Row styling of one node; *next receives the node after everything it styled.
void ceqn::ApplyRowStyle(ceq* node, bool allowFunctions, ceq** next) {
    *next = node->next;
    if (HasExplicitAttribute(node)) {
        return;
    }
    if (node->kind != ceq::kChar) {
        // The keep bit is part of the style value, not of the flags. A node other than a character
        // loses its style unless that bit is set.
        if ((node->style & ceq::kStyleKeepsOnResize) == 0) {
            SetStyle(node, 0);
        }
        return;
    }
    const uint32_t code = node->param;
    switch (node->subtype) {
        case 0:
            if (char_style::IsAsciiLetter(code) || char_style::IsAsciiDigit(code)) {
                // A kept style is turned into an own style, without marking the node, since its
                // look does not change.
                if ((node->style & ceq::kStyleKeepsOnResize) != 0) {
                    node->flags |= ceq::kFlagOwnStyle;
                    return;
                }
                int32_t index = 0;
                uint32_t length = 0;
                // Names come before the vector and plain rules, so a capital that starts a known
                // name is styled as part of it. A digit gathers no letters and falls through.
                if (allowFunctions && MatchFunctionName(node, &index, &length)) {
                    ceq* letter = node;
                    for (uint32_t k = 0; k < length && letter != nullptr; ++k, letter = letter->next) {
                        letter->style = char_style::kFunction;
                        // Each letter stores the index, which lets RecognizeFunctionAt later find
                        // the start of the name from any letter in it.
                        SetFunctionIndex(letter, index);
                        Mark(letter);
                    }
                    *next = letter;
                    return;
                }
                if (TakesVectorStyle(node)) {
                    ApplyVectorStyle(node);
                    return;
                }
                ApplyPlainStyle(node);
                return;
            }
            if (code == '-' || code == 208 || code == 209 || code == 301 || code == 464 || code == 465) {
                SetStyle(node, char_style::kText);
            } else if (code == '<' || code == '>') {
                SetStyle(node, char_style::kOperator);
            } else if ((node->style & ceq::kStyleKeepsOnResize) == 0) {
                SetStyle(node, 0);
            }
            return;
        case 2:
            // Symbols are restyled whatever their keep bit says, and those in neither Greek range
            // go back to style 0.
            if (code == symbol_codes::kMinus || code == symbol_codes::kPlus || code == symbol_codes::kEqual) {
                SetStyle(node, char_style::kOperator);
            } else if (celem_char::IsLowerGreekSymbol(code)) {
                SetStyle(node, char_style::kLowerGreek);
            } else if (celem_char::IsUpperGreekSymbol(code)) {
                SetStyle(node, char_style::kUpperGreek);
            } else {
                SetStyle(node, 0);
            }
            return;
        case 1:
        case 3:
            SetStyle(node, char_style::kText);
            return;
        default:
            if ((node->style & ceq::kStyleKeepsOnResize) == 0) {
                SetStyle(node, 0);
            }
            return;
    }
}

ceq* ceqn::RecognizeFunctions(ceq* box) {
    if (box == nullptr) {
        return nullptr;
    }
    const bool functions = AutoStyleFunctionEnabled();
    ceq* first = box->firstChild;
    for (ceq* node = first; node != nullptr;) {
        ceq* next = nullptr;
        ApplyRowStyle(node, functions, &next);
        node = next;
        // Ends the walk when the links lead back to the first child, just as a null link does.
        if (node == first) {
            break;
        }
    }
    return first;
}

// The forward walk of the incremental recognition: from `start` over the letters, matching names afresh.
void ceqn::RestyleForward(ceq* start) {
    const bool functions = AutoStyleFunctionEnabled();
    ceq* node = start;
    while (IsLetterChar(node)) {
        if (HasExplicitAttribute(node)) {
            // An explicit letter that is not pending bounds the change, so the letters after it
            // are left alone; a pending one is stepped over.
            if (!IsPending(node)) {
                break;
            }
            node = node->next;  // a character with its own attributes keeps them
            continue;
        }
        int32_t index = 0;
        uint32_t length = 0;
        if (functions && MatchFunctionName(node, &index, &length)) {
            // The same name, already styled and untouched by this pass, means the matching is back
            // in step with the old result, so the rest of the word can stay. Without the pending
            // test the walk would stop on letters just marked for redoing.
            if (node->style == char_style::kFunction && FunctionIndexOf(node) == index && !IsPending(node)) {
                break;
            }
            // The loop also moves node past the name, so matching resumes at the letter after it.
            for (uint32_t k = 0; k < length && node != nullptr; ++k, node = node->next) {
                node->style = char_style::kFunction;
                SetFunctionIndex(node, index);
                Mark(node);
            }
            continue;
        }
        if (TakesVectorStyle(node)) {
            ApplyVectorStyle(node);
        } else {
            ApplyPlainStyle(node);
        }
        node = node->next;
    }
}

ceq* ceqn::RecognizeFunctionAt(ceq* box, ceq* character) {
    if (box == nullptr) {
        return nullptr;
    }
    // A null character stands for the start of the box.
    ceq* c = character != nullptr ? character : box->firstChild;
    if (c == nullptr) {
        return nullptr;
    }
    ceq* s = c;
    if ((c->flags & ceq::kFlagLayoutRequested) != 0) {
        // Goes back over neighbouring letters that also have a layout request, so that letters
        // changed together are matched from the first of them.
        while (IsPlainLetter(s->previous) && (s->previous->flags & ceq::kFlagLayoutRequested) != 0) {
            s = s->previous;
            Mark(s);
        }
    } else {
        if (c->kind != ceq::kChar) {
            return nullptr;
        }
        // The letters after the character are matched on their own first; the code below then
        // deals with the stretch that leads up to it.
        if (FunctionIndexOf(c) != -1 && HasExplicitAttribute(c) && c->next != nullptr) {
            RestyleForward(c->next);  // the name it cut short ends here
        }
    }

    const uint32_t maxLength = ceqn_table::GetFunctionMaxLength();
    // Inside a styled name, matching must restart at its first letter, since a change in the
    // middle can undo the whole name. Letters stepped over are marked so that RestyleForward does
    // not stop at them.
    if (IsPlainLetter(s) && s->style == char_style::kFunction) {
        const int32_t index = FunctionIndexOf(s);
        while (IsPlainLetter(s->previous) && s->previous->style == char_style::kFunction &&
               FunctionIndexOf(s->previous) == index) {
            s = s->previous;
            Mark(s);
        }
    } else {
        // Steps back at most maxLength - 1 letters, because a name that includes this character
        // cannot start earlier: with a longest name of 6, that is 5 letters.
        for (uint32_t k = 0; k + 1 < maxLength && IsPlainLetter(s->previous) &&
                             s->previous->style != char_style::kFunction;
             ++k) {
            s = s->previous;
            Mark(s);
        }
        // A name directly before may now be longer: when h is added after a styled sin, the walk
        // returns to the s, and sinh can match as a whole if the table has it.
        if (IsPlainLetter(s->previous) && s->previous->style == char_style::kFunction) {
            const int32_t index = FunctionIndexOf(s->previous);
            while (IsPlainLetter(s->previous) && s->previous->style == char_style::kFunction &&
                   FunctionIndexOf(s->previous) == index) {
                s = s->previous;
                Mark(s);
            }
        }
    }
    // Does nothing when s is not a letter, for example a digit with no plain letter before it; s
    // is still returned.
    RestyleForward(s);
    return s;
}
