// The element handler objects, one per element kind, and their table in handler order.
#include "elements/celem_box.h"
#include "elements/celem_multibox.h"
#include "elements/celem_rowbox.h"
#include "elements/celem_char.h"
#include "elements/celem_largeop.h"
#include "elements/celem_widesymbol.h"
#include "elements/celem_integral.h"
#include "elements/celem_accent.h"
#include "elements/celem_align.h"
#include "elements/celem_tab.h"
#include "elements/celem_space.h"
#include "elements/celem_linespace.h"
#include "elements/celem_hfill.h"
#include "elements/celem_vphantom.h"
#include "elements/celem_hphantom.h"
#include "elements/celem_mathstrut.h"
#include "elements/celem_mathstrut_ascent.h"
#include "elements/celem_mathstrut_descent.h"
#include "elements/celem_mathstrut_h.h"

#include <cassert>

// Defines the one shared object of each handler class and gives two ways to reach it: by table
// position or by node kind. A constexpr function turns the position-to-kind list into an array
// indexed by kind, so a lookup by kind is one bounds check and one read. Positions and kinds are
// different numbers: position 3 holds the celem_char handler, which serves kind 5. All of it is
// constant-initialized, so lookups already work while other globals are being constructed.
constinit const celem_box celem_box::instance;
constinit const celem_multibox celem_multibox::instance;
constinit const celem_rowbox celem_rowbox::instance;
constinit const celem_char celem_char::instance;
constinit const celem_largeop celem_largeop::instance;
constinit const celem_widesymbol celem_widesymbol::instance;
constinit const celem_integral celem_integral::instance;
constinit const celem_accent celem_accent::instance;
constinit const celem_align celem_align::instance;
constinit const celem_tab celem_tab::instance;
constinit const celem_space celem_space::instance;
constinit const celem_linespace celem_linespace::instance;
constinit const celem_hfill celem_hfill::instance;
constinit const celem_vphantom celem_vphantom::instance;
constinit const celem_hphantom celem_hphantom::instance;
constinit const celem_mathstrut celem_mathstrut::instance;
constinit const celem_mathstrut_ascent celem_mathstrut_ascent::instance;
constinit const celem_mathstrut_descent celem_mathstrut_descent::instance;
constinit const celem_mathstrut_h celem_mathstrut_h::instance;

namespace {

// Entry i pairs with kElementKinds[i], so both lists must change together and in the same order.
// An initializer left out still compiles and leaves a null entry.
constexpr const ceqn_element* kElementTable[kElementHandlerCount] = {
    &celem_box::instance,
    &celem_multibox::instance,
    &celem_rowbox::instance,
    &celem_char::instance,
    &celem_largeop::instance,
    &celem_widesymbol::instance,
    &celem_integral::instance,
    &celem_accent::instance,
    &celem_align::instance,
    &celem_tab::instance,
    &celem_space::instance,
    &celem_linespace::instance,
    &celem_hfill::instance,
    &celem_vphantom::instance,
    &celem_hphantom::instance,
    &celem_mathstrut::instance,
    &celem_mathstrut_ascent::instance,
    &celem_mathstrut_descent::instance,
    &celem_mathstrut_h::instance,
};

// The node kind each table entry serves.
constexpr uint32_t kElementKinds[kElementHandlerCount] = {1, 2, 3, 5, 8, 9, 10, 6, 14, 15, 16, 21, 17, 12, 13, 11, 18, 19, 20};

// The handler of each node kind, looked up by the kind itself: the layout walk asks for one at every node.
constexpr uint32_t kHandlerKindLimit = 22;
struct element_handlers_by_kind {
    // Slots that no entry claims stay null; with the kinds listed above these are 0, 4 and 7.
    const ceqn_element* at[kHandlerKindLimit] = {};
};
constexpr element_handlers_by_kind MakeElementHandlersByKind() {
    element_handlers_by_kind t;
    // Running backwards lets lower positions overwrite higher ones; testing before the decrement
    // ends the loop at 0 without unsigned wraparound.
    for (uint32_t i = kElementHandlerCount; i-- > 0;) {  // the first entry of a kind wins, as in the table
        // A kind at or past the limit would be left out silently, so the limit must stay above the
        // highest kind, now 21.
        if (kElementKinds[i] < kHandlerKindLimit) {
            t.at[kElementKinds[i]] = kElementTable[i];
        }
    }
    return t;
}
constinit const element_handlers_by_kind kElementHandlersByKind = MakeElementHandlersByKind();

}  // namespace

const ceqn_element* GetElementTableEntry(uint32_t index) {
    // With NDEBUG the assert vanishes, and the check below still turns a bad index into null.
    assert(index < kElementHandlerCount);
    return index < kElementHandlerCount ? kElementTable[index] : nullptr;
}

// An unknown kind is an ordinary result here, not an assertion: 4 or 22 gives null.
const ceqn_element* GetElementHandlerForKind(uint32_t kind) {
    return kind < kHandlerKindLimit ? kElementHandlersByKind.at[kind] : nullptr;
}
