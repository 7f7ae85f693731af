// The order in which a long row's last placement met its children. A walk over the row's list fetches the nodes a
// few places ahead from it, so that their memory is on its way while the walk is still behind: a walk along a long
// list otherwise waits for each node in turn. The pointers are hints only: they are compared by address and
// prefetched, never followed, so a child deleted or moved since the placement costs nothing but a wasted fetch.
#pragma once

#include <cstddef>
#include <vector>

class ceq;

struct row_walk_hints {
    // Rows with fewer children are walked without hints.
    static constexpr size_t kMinChildren = 64;
    // How many places ahead a walk fetches.
    static constexpr size_t kAhead = 12;

    std::vector<ceq*> order;

    // Starts the lines of the node that a walk over a row reads (links, kind, flags, the rectangles and nudges).
    static void Prefetch(const ceq* node) {
        const char* p = reinterpret_cast<const char*>(node);
        __builtin_prefetch(p);
        __builtin_prefetch(p + 64);
        __builtin_prefetch(p + 128);
        __builtin_prefetch(p + 191);
    }
    // Fetches the child `kAhead` places after the walk's place `at` (nothing past the end).
    void Ahead(size_t at) const {
        if (at + kAhead < order.size()) {
            Prefetch(order[at + kAhead]);
        }
    }
    // The place of `node` in the order, found by address; `order.size()` when it is not there.
    size_t Find(const ceq* node) const {
        for (size_t i = 0; i < order.size(); ++i) {
            if (order[i] == node) {
                return i;
            }
        }
        return order.size();
    }
};
