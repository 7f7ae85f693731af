// The seam between the TeX-dialect parser and the code that builds equation nodes from it.
//
// Every production of the grammar (numbers 1 to 319) has one entry in the action table. When the parser reduces a
// production it calls the entry with the left side's value (preset to a copy of the first right-side value) and the
// right side's values, which lie one after the other from `rhs`. An entry returns 1 for success or -1 for failure;
// failure stops the parse. An entry that fails leaves the right side as it found it: the parser frees the nodes of
// the right side itself. A thrown code (an integer, std::bad_alloc) counts as failure and is kept for the caller.
//
// A production without an entry passes the first right-side value on when that is a node-carrying grammar symbol,
// and otherwise gives no node. The reset entry runs when a parse is prepared and after it has ended; that is where
// the builder keeps or frees its records.
#pragma once

#include <cstdint>

#include "texdialect/tex_value.h"

class ceq;

inline constexpr int kYyRuleCount = 324;

// What the parser does for a production without an entry.
inline constexpr int YY_NO_NODE = 0;     // the left side carries no node
inline constexpr int YY_PASS_FIRST = 1;  // the left side carries the first right-side value

using yy_rule_entry = int (*)(int rule, yy_value* result, yy_value* rhs);

// The shape of a production: how many symbols its right side has and which of their values carry nodes (bit i for
// the value at rhs[i]); the others carry a token's value or a token number.
struct yy_rule_shape {
    uint8_t length;
    uint8_t nodeMask;
};
extern const yy_rule_shape yy_rule_shapes[kYyRuleCount + 1];

enum class yy_reset_reason {
    Init,      // before a parse
    Accepted,  // after a parse that accepted the text and failed nowhere
    Failed,    // after any other parse: everything built must go
};
using yy_reset_entry = void (*)(yy_reset_reason reason);

// The entry of a production (1-319); null restores the pass-through. Out-of-range numbers are ignored.
void yy_set_rule_entry(int rule, yy_rule_entry entry);
yy_rule_entry yy_get_rule_entry(int rule);
void yy_set_reset_entry(yy_reset_entry entry);
// Every production back to its pass-through and no reset entry.
void yy_clear_entries();

// Runs the entry of a production (called by the parser's rule actions); 1 or -1.
int yy_run_rule(int rule, yy_value* result, yy_value* rhs, int withoutEntry);
// Runs the reset entry, if any.
void yy_run_reset(yy_reset_reason reason);

// Frees the tree a value's node stands in (from its topmost parent, the whole sibling list) and clears the node.
void yy_free_value(yy_value* value);
// Frees a node's whole sibling list with everything below it; the node may be any member of the list.
void yy_free_siblings(ceq* node);
