// Snapshots of the selection: deep copies that Undo and Redo exchange with the live content, attribute by
// attribute, so that the live nodes keep their identity; the hand-over of a copy to a new template slot.
#include <new>
#include <utility>

#include "editing/ceqn_editor.h"
#include "editing/selection_walk.h"
#include "editing/tree_edit.h"
#include "elements/celem_box.h"
#include "model/ceq.h"
#include "model/info.h"

namespace {

using form = selection_shape::form;

// A new empty box standing for `line`: its subtype, size and line spacing.
ceq* NewBoxLike(const ceq* line) {
    ceq* box = celem_box::Create(line->subtype, line->size);
    // Both records are tested because the casts below rely on their class. If either is missing or
    // of another class, the new box keeps the record it was created with.
    if (box != nullptr && box->info != nullptr && line->info != nullptr &&
        line->info->IsKindOf(cinfo_box::kClassName) && box->info->IsKindOf(cinfo_box::kClassName)) {
        static_cast<cinfo_box*>(box->info)->CopyFrom(static_cast<const cinfo_box*>(line->info));
    }
    return box;
}

// Appends an unlinked node to the sibling list ending at `*tail` (a null tail starts a list); the parent is the
// caller's.
void AppendToList(ceq** tail, ceq* node) {
    node->previous = *tail;
    // A later node takes its parent from the node before it; the first one has no such neighbour,
    // so its caller must set the parent.
    if (*tail != nullptr) {
        (*tail)->next = node;
        node->parent = (*tail)->parent;
    }
    *tail = node;
}

// Appends deep copies of the run from `first` through `last` (to the end of the list when `last` is null) to
// `box`; the copies of the first and last node go to the out arguments. False when a copy fails (the copies made
// so far stay in the box).
bool CopyRunInto(ceq* box, ceq* first, ceq* last, ceq** firstCopy, ceq** lastCopy) {
    // Starts at the last child, so that copies are added behind whatever the box already holds.
    ceq* tail = ceq::LastSibling(box->firstChild);
    return ForEachInRun(first, last, [&](ceq* n) {
        ceq* c = ceqn_editor::CloneElement(n);
        if (c == nullptr) {
            return false;
        }
        AppendToList(&tail, c);
        // No predecessor means the list was empty, so this copy becomes its head.
        if (tail == c && c->previous == nullptr) {
            box->firstChild = c;
        }
        c->parent = box;
        // Set once, while the last copy moves along: for three nodes the results are copies 1 and
        // 3. The caller must pass this pointer in as null, or the old value stays.
        if (*firstCopy == nullptr) {
            *firstCopy = c;
        }
        *lastCopy = c;
        return true;
    });
}

// ---- The exchange ----

template <class T>
void SwapValue(T& a, T& b) {
    T t = std::move(a);
    a = std::move(b);
    b = std::move(t);
}

// Walks a live tree and its copy in step and swaps what the nodes hold, while the nodes, their
// links and their records stay in place. A second pass over the same pair swaps everything back,
// which is how one snapshot serves both Undo and Redo. The live node must come first in each call,
// because only that side is entered in the nudge list. The list is borrowed from the engine.
class exchanger {
public:
    explicit exchanger(ceqn_nudge_list& nudges) : nudges_(nudges) {}

    // Swaps the attributes of a live node and its copy, with their records, accents, phantom contents, matrix
    // lines and children pairwise.
    void Tree(ceq* live, ceq* copy) {
        // A missing partner on either side leaves this branch as it is.
        if (live == nullptr || copy == nullptr) {
            return;
        }
        Fields(live, copy);
        Records(live, copy);
        ceq* l = live->firstChild;
        ceq* c = copy->firstChild;
        // Children are paired by position and the shorter list ends the loop. Links are not
        // exchanged, so a complete swap needs two trees of the same shape.
        for (; l != nullptr && c != nullptr; l = l->next, c = c->next) {
            Tree(l, c);
        }
    }

    // Pairwise from the two nodes on, forwards or backwards, until either list ends.
    void Run(ceq* live, ceq* copy, bool backwards) {
        while (live != nullptr && copy != nullptr) {
            // Going backwards pairs two runs from their ends, as needed for the lower line of a
            // selection over several lines.
            ceq* nextLive = backwards ? live->previous : live->next;
            ceq* nextCopy = backwards ? copy->previous : copy->next;
            Tree(live, copy);
            live = nextLive;
            copy = nextCopy;
        }
    }

private:
    void Fields(ceq* a, ceq* b) {
        // The serial, the kind, the subtype, the links and the record pointer stay with each node.
        SwapValue(a->style, b->style);
        SwapValue(a->size, b->size);
        SwapValue(a->spacingClass, b->spacingClass);
        SwapValue(a->color, b->color);
        SwapValue(a->background, b->background);
        SwapValue(a->param, b->param);
        SwapValue(a->box, b->box);
        SwapValue(a->paintedBox, b->paintedBox);
        SwapValue(a->ink, b->ink);
        SwapValue(a->nudge, b->nudge);
        SwapValue(a->paintedNudge, b->paintedNudge);
        SwapValue(a->baseline, b->baseline);
        // The copy's flags come over with their layout marks; for box selections FinishExchange
        // resets these afterwards.
        SwapValue(a->flags, b->flags);
        SwapValue(a->visited, b->visited);
        SwapValue(a->value, b->value);
        SwapValue(a->own.face, b->own.face);
        SwapValue(a->own.styleBits, b->own.styleBits);
        SwapValue(a->own.pointSize, b->own.pointSize);
        SwapValue(a->glyph, b->glyph);
        // The register of nudged nodes follows the live node's new nudge.
        if (a->nudge.x != 0 || a->nudge.y != 0) {
            // If the live node was nudged and its copy was not, the swap leaves the live node
            // without a nudge and it drops out of the list; the next exchange enters it again.
            nudges_.Set(a);
        } else {
            nudges_.Remove(a);
        }
    }

    // The node's record as the class asked for, or null when there is none or it is of another
    // class. The class test is what makes the cast valid.
    template <class Record>
    static Record* As(ceq* n) {
        return n->info != nullptr && n->info->IsKindOf(Record::kClassName) ? static_cast<Record*>(n->info) : nullptr;
    }

    // Swaps the contents of two records by the first class that fits both. Records of different
    // classes exchange nothing. The record pointers stay where they are, so ownership does not
    // move.
    void Records(ceq* a, ceq* b) {
        if (a->info == nullptr || b->info == nullptr) {
            return;
        }
        if (auto *x = As<cinfo_box>(a), *y = As<cinfo_box>(b); x != nullptr && y != nullptr) {
            SwapValue(x->spaceBefore, y->spaceBefore);
            SwapValue(x->spaceAfter, y->spaceAfter);
        } else if (auto *x = As<cinfo_multibox>(a), *y = As<cinfo_multibox>(b); x != nullptr && y != nullptr) {
            SwapValue(x->first, y->first);
            SwapValue(x->second, y->second);
            for (uint32_t i = 0; i < cinfo_multibox::kWords; ++i) {
                SwapValue(x->words[i], y->words[i]);
            }
        } else if (auto *x = As<cinfo_align>(a), *y = As<cinfo_align>(b); x != nullptr && y != nullptr) {
            SwapValue(x->mode, y->mode);
            SwapValue(x->align, y->align);
            SwapValue(x->value, y->value);
        } else if (auto *x = As<cinfo_boxstyle>(a), *y = As<cinfo_boxstyle>(b); x != nullptr && y != nullptr) {
            SwapValue(x->style, y->style);
        } else if (auto *x = As<cinfo_stretch>(a), *y = As<cinfo_stretch>(b); x != nullptr && y != nullptr) {
            SwapValue(x->oneGlyph, y->oneGlyph);
            SwapValue(x->variant, y->variant);
        } else if (auto *x = As<cinfo_largeop>(a), *y = As<cinfo_largeop>(b); x != nullptr && y != nullptr) {
            SwapValue(x->symbol, y->symbol);
            SwapValue(x->count, y->count);
        } else if (auto *x = As<cinfo_accent>(a), *y = As<cinfo_accent>(b); x != nullptr && y != nullptr) {
            SwapValue(x->kind, y->kind);
        } else if (auto *x = As<cinfo_char>(a), *y = As<cinfo_char>(b); x != nullptr && y != nullptr) {
            SwapValue(x->function, y->function);
            // The accents pairwise in chain order; each chain stays on its character.
            ceq* p = x->accentChain;
            ceq* q = y->accentChain;
            for (; p != nullptr && q != nullptr; p = p->nextAccent, q = q->nextAccent) {
                // An accent is a node of its own and gets the full exchange, with its record and
                // children.
                Tree(p, q);
            }
        } else if (auto *x = As<cinfo_phantom>(a), *y = As<cinfo_phantom>(b); x != nullptr && y != nullptr) {
            Tree(x->content, y->content);
        } else if (auto *x = As<cinfo_matrix>(a), *y = As<cinfo_matrix>(b); x != nullptr && y != nullptr) {
            // The alignments go with the exchange; the line values and the two flag bytes stay with their
            // matrix, and each line node is exchanged with its counterpart.
            SwapValue(x->rowAlign, y->rowAlign);
            SwapValue(x->columnAlign, y->columnAlign);
            Lines(x->hlines, y->hlines);
            Lines(x->vlines, y->vlines);
        }
    }

    // Pairs the entries by index; an entry without a node on either side is skipped.
    void Lines(cinfo_matrix::line* live, cinfo_matrix::line* copy) {
        for (uint32_t i = 0; i < cinfo_matrix::kLines; ++i) {
            ceq* l = live[i].node;
            ceq* c = copy[i].node;
            if (l == nullptr || c == nullptr) {
                continue;
            }
            bool earlier = false;  // a node several entries share is exchanged once
            // Exchanging a shared node twice would undo the swap. If entries 0, 1 and 2 hold the
            // same live node, only entry 0 reaches Tree.
            for (uint32_t j = 0; j < i && !earlier; ++j) {
                earlier = live[j].node == l;
            }
            if (!earlier) {
                Tree(l, c);
            }
        }
    }

    ceqn_nudge_list& nudges_;
};

// The box-level work after an exchange in a box or multi-line box.
void FinishExchange(ceq* box, ceq* markFrom) {
    // Function names are recognized anew because the exchange may have changed the characters.
    // MarkDirtyUp comes last, so that the recursive reset cannot wipe out what it marks.
    ceqn::RecognizeFunctions(box);
    ceqn::SetFlagsRecursive(box, ceq::kLayoutMarks, false);
    ceq::MarkDirtyUp(markFrom);
}

// `target` becomes a multi-line box with a fresh alignment record; false when the record cannot be made.
bool MakeMultiBox(ceq* target) {
    // The new record is made before the old one is deleted, so a failed allocation leaves the
    // target an intact plain box.
    auto* record = new (std::nothrow) cinfo_multibox(0, 0);
    if (record == nullptr) {
        return false;
    }
    delete target->info;  // the box's own record goes with the change of kind
    target->info = record;
    target->kind = ceq::kMultiBox;
    return true;
}

}  // namespace

// The snapshot owns its copies but not the live nodes. Copies already handed to a slot have been
// cleared from it and are not freed here.
ceqn_selection_copy::~ceqn_selection_copy() { ceqn_editor::FreeSelectionCopy(*this); }

// Stores the selection twice: `live` points into the document, `copy` holds the deep copies in the
// matching members. The kind is set before anything is cloned, so that after a failure
// FreeSelectionCopy still knows where the partial copies hang. False means that there was nothing
// to copy or that a copy failed.
bool ceqn_editor::TakeSnapshot(ceqn_selection_copy& snapshot) {
    // Must run before the kind is reset, since the old kind decides how the old copies are freed.
    FreeSelectionCopy(snapshot);
    snapshot.live.Clear();
    snapshot.kind = 0;
    const selection_shape shape = GetSelectionShape(*this);
    ceqn_position& live = snapshot.live;
    ceqn_position& copy = snapshot.copy;
    switch (shape.kind) {
        case form::part:
            snapshot.kind = ceqn_selection_copy::kPart;
            live.startElement = live.endElement = shape.node;
            copy.startElement = copy.endElement = CloneElement(shape.node);
            return copy.startElement != nullptr;
        case form::wholeMultiBox:
            snapshot.kind = ceqn_selection_copy::kWholeMultiBox;
            live.startBox = live.endBox = shape.node;
            copy.startBox = copy.endBox = CloneElement(shape.node);
            return copy.startBox != nullptr;
        case form::wholeBox:
            // An empty box has nothing to exchange; the kind stays 0.
            if (shape.node->firstChild == nullptr) {
                return false;
            }
            snapshot.kind = ceqn_selection_copy::kWholeBox;
            live.startBox = live.endBox = shape.node;
            copy.startBox = copy.endBox = CloneElement(shape.node);
            return copy.startBox != nullptr;
        case form::range: {
            if (shape.first == nullptr) {
                return false;
            }
            snapshot.kind = ceqn_selection_copy::kRange;
            live.startBox = live.endBox = shape.node;
            live.startElement = shape.first;
            live.endElement = shape.last;
            ceq* box = NewBoxLike(shape.node);
            // The box is stored before it is filled, so copies made ahead of a failure can still
            // be reached and freed.
            copy.startBox = copy.endBox = box;
            return box != nullptr && CopyRunInto(box, shape.first, shape.last, &copy.startElement, &copy.endElement);
        }
        case form::lines: {
            snapshot.kind = ceqn_selection_copy::kLines;
            live.startBox = shape.upper;
            live.endBox = shape.lower;
            live.startElement = shape.UpperTailStart();
            live.endElement = shape.lowerBoundary;
            ceq* upperCopy = NewBoxLike(shape.upper);
            copy.startBox = upperCopy;
            if (upperCopy == nullptr) {
                return false;
            }
            // Takes the out value that is not wanted; for the end lines only the outer end of each
            // run is kept.
            ceq* ignored = nullptr;
            if (live.startElement != nullptr &&
                !CopyRunInto(upperCopy, live.startElement, nullptr, &copy.startElement, &ignored)) {
                return false;
            }
            // The upper copy heads the list, so each line appended behind it is at once reachable
            // through copy.startBox.
            ceq* tail = upperCopy;
            for (ceq* line = shape.upper->next; line != nullptr && line != shape.lower; line = line->next) {
                ceq* c = CloneElement(line);
                if (c == nullptr) {
                    return false;
                }
                AppendToList(&tail, c);
            }
            ceq* lowerCopy = NewBoxLike(shape.lower);
            if (lowerCopy == nullptr) {
                return false;
            }
            AppendToList(&tail, lowerCopy);
            copy.endBox = lowerCopy;
            ignored = nullptr;
            // Without a boundary element nothing of the lower line is selected, and its copy stays
            // an empty box.
            return live.endElement == nullptr ||
                   CopyRunInto(lowerCopy, shape.lower->firstChild, live.endElement, &ignored, &copy.endElement);
        }
        default:
            return false;
    }
}

// Swaps the live content with the copies in place, so the same call serves Undo and Redo. It
// relies on the live pointers still naming the nodes recorded by TakeSnapshot. The result only
// tells whether there was a selection: missing nodes or an unknown kind also return true, with
// nothing exchanged.
bool ceqn_editor::ExchangeWithSnapshot(ceqn_selection_copy& snapshot) {
    if (hasSelection == 0) {
        return false;
    }
    exchanger x(nudges);
    const ceqn_position& live = snapshot.live;
    const ceqn_position& copy = snapshot.copy;
    switch (snapshot.kind) {
        case ceqn_selection_copy::kWholeMultiBox:
        case ceqn_selection_copy::kWholeBox:
            if (live.startBox == nullptr || copy.startBox == nullptr) {
                return true;
            }
            ceq::MarkDirtyUp(live.startBox->firstChild);
            x.Tree(live.startBox, copy.startBox);
            FinishExchange(live.startBox, live.startBox);
            return true;
        case ceqn_selection_copy::kLines: {
            if (live.startBox == nullptr || live.endBox == nullptr || copy.startBox == nullptr ||
                copy.endBox == nullptr) {
                return true;
            }
            // The upper run goes forwards from the first selected element to the end of the line.
            x.Run(live.startElement, copy.startElement, false);
            ceq* liveLine = live.startBox->next;
            // Only lines strictly between the two ends are exchanged whole. The end lines go by
            // runs, because their unselected parts have no copy.
            for (ceq* c = copy.startBox->next; c != nullptr && c != copy.endBox && liveLine != nullptr &&
                                               liveLine != live.endBox;
                 c = c->next, liveLine = liveLine->next) {
                x.Tree(liveLine, c);
            }
            // Pairs backwards from the boundary to the start of the line, so elements after the
            // boundary are never touched.
            x.Run(live.endElement, copy.endElement, true);
            if (ceq* M = live.startBox->parent) {
                ceqn::RecognizeFunctions(live.startBox);
                ceqn::RecognizeFunctions(live.endBox);
                FinishExchange(M, live.startBox);
            }
            return true;
        }
        case ceqn_selection_copy::kRange:
            if (live.startBox == nullptr) {
                return true;
            }
            // The live list may go on past the selection, but the copied list ends with it and
            // stops the run: with elements 3 and 4 of six selected, two pairs are exchanged.
            x.Run(live.startElement, copy.startElement, false);
            FinishExchange(live.startBox, live.startBox);
            return true;
        case ceqn_selection_copy::kPart:
            // A single part has no box-level work; marking from the node upwards is enough here.
            x.Tree(live.startElement, copy.startElement);
            ceq::MarkDirtyUp(live.startElement);
            return true;
        default:
            return true;
    }
}

// Moves the copies into the slot instead of cloning them again, then clears them from the
// snapshot, so that they have one owner throughout. Every early return comes before anything is
// moved, and the snapshot then still frees its copies.
void ceqn_editor::AdoptSelectionCopy(ceq* target, ceqn_selection_copy& snapshot) {
    ceqn_position& copy = snapshot.copy;
    if (target == nullptr || target->kind != ceq::kBox || target->firstChild != nullptr) {
        return;  // only an empty slot box takes a copy; the record keeps it otherwise
    }
    switch (snapshot.kind) {
        case ceqn_selection_copy::kWholeMultiBox:
            // The copy is tested first, so the target does not change its kind when there is
            // nothing to put in it.
            if (copy.startBox == nullptr || !MakeMultiBox(target)) {
                return;
            }
            // The children are taken out before the emptied box is deleted; otherwise they would
            // be deleted with it.
            ceq::SetChildren(target, ceq::TakeChildren(copy.startBox));
            ceq::DeleteTree(copy.startBox);
            break;
        case ceqn_selection_copy::kWholeBox:
            if (copy.startBox == nullptr) {
                return;
            }
            ceq::SetChildren(target, ceq::TakeChildren(copy.startBox));
            ceq::DeleteTree(copy.startBox);
            break;
        case ceqn_selection_copy::kLines:
            if (copy.startBox == nullptr || !MakeMultiBox(target)) {
                return;
            }
            // The target is now the multi-line box and the copies are its lines, so each gets the
            // plain box kind. The list has no outer box to delete.
            for (ceq* line = copy.startBox; line != nullptr; line = line->next) {
                line->kind = ceq::kBox;
            }
            ceq::SetChildren(target, copy.startBox);
            break;
        case ceqn_selection_copy::kRange:
        case ceqn_selection_copy::kPart:
            if (copy.startElement == nullptr) {
                return;
            }
            // Cuts the run loose from what precedes it, or from its box, so that deleting the box
            // below does not take the moved elements along.
            if (copy.startElement->previous != nullptr) {
                copy.startElement->previous->next = nullptr;
                copy.startElement->previous = nullptr;
            } else if (copy.startBox != nullptr && copy.startBox->firstChild == copy.startElement) {
                copy.startBox->firstChild = nullptr;
            }
            ceq::SetChildren(target, copy.startElement);
            ceq::DeleteTree(copy.startBox);
            break;
        default:
            return;
    }
    // The old marks are masked out before the new flags are added, so a bit found in both sets
    // ends up set.
    target->flags = (target->flags & ~ceq::kLayoutMarks) | ceq::kFlagsNew;
    copy.Clear();  // the copies belong to the slot now
}

// The kind tells which pointer holds the copies: several lines hang on a sibling list, a part is a
// bare element without a box, and the other kinds are one box tree. The live nodes are left alone.
void ceqn_editor::FreeSelectionCopy(ceqn_selection_copy& snapshot) {
    ceqn_position& copy = snapshot.copy;
    switch (snapshot.kind) {
        case ceqn_selection_copy::kLines:
            // The lower line's copy is the last node of this list, so endBox needs no deletion of
            // its own.
            tree_edit::DeleteList(copy.startBox);
            break;
        case ceqn_selection_copy::kPart:
            ceq::DeleteTree(copy.startElement);
            break;
        default:
            ceq::DeleteTree(copy.startBox);
            break;
    }
    // Clearing the pointers lets this run again on the same snapshot, as the destructor does after
    // an earlier call.
    copy.Clear();
}
