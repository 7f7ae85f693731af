// The order in which a long row's last placement met its children. A walk over the row's list fetches the nodes a
// few places ahead from it, so that their memory is on its way while the walk is still behind: a walk along a long
// list otherwise waits for each node in turn. As hints the pointers are compared by address and prefetched, never
// followed, so a child deleted or moved since the placement costs nothing but a wasted fetch.
//
// A placement after a local edit also notes where it put each child. While the row is laid out with nothing in it
// asking for a layout and those notes are its last placement's (`exact`), they stand for its children as they are:
// a rendering goes from them straight to the children that meet its clip, and the next local edit's placement
// takes the row's extents over the children before the edit from them instead of walking those children.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class ceq;

struct row_walk_hints {
    // Rows with fewer children are walked without hints.
    static constexpr size_t kMinChildren = 64;
    // How many places ahead a walk fetches.
    static constexpr size_t kAhead = 12;

    // What the children at places 0..i reach, in the row's coordinates: the largest right edge of a box, the
    // largest baseline and box bottom (at least 0), and the union of their extents (ceq::InkUnion).
    struct reach {
        int32_t right;
        int32_t baseline;
        int32_t bottom;
        int32_t inkLeft;
        int32_t inkTop;
        int32_t inkRight;
        int32_t inkBottom;
    };

    std::vector<ceq*> order;
    // Kept with `exact`: each child's left edge, the smallest left edge among places i..end, and the reach of
    // places 0..i.
    std::vector<int32_t> left;
    std::vector<int32_t> lowestLeft;
    std::vector<reach> upTo;
    const ceq* first = nullptr;  // the row's first child
    int32_t baseline = 0;        // the baseline the children stand on; `upTo` holds only while `vertical`
    bool exact = false;
    bool vertical = false;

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
    // The notes stand for the children of a row whose first child is `firstChild` as they are, when the row is
    // laid out with nothing in it asking for a layout (see above).
    bool Exact(const ceq* firstChild) const {
        return exact && first == firstChild && left.size() == order.size() && lowestLeft.size() == order.size() &&
               upTo.size() == order.size();
    }
};
