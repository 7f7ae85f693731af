/*
 * Keeps nudge entries both in a hash table keyed by node and in a doubly linked list that
 * preserves insertion order. Set and Remove change both together, so each entry in the table is
 * also linked.
 */
#include "model/style.h"

#include <new>

ceqn_nudge_list::ceqn_nudge_list() : myclasshashtable<ceq_nudge>(false, true) {
    head_.next = &tail_;
    tail_.previous = &head_;
}

ceqn_nudge_list::~ceqn_nudge_list() = default;

void ceqn_nudge_list::Set(ceq* node) {
    if (node == nullptr || Contains(node)) {
        return;
    }
    ceq_nudge* entry = new ceq_nudge(node);
    myclasshashtable<ceq_nudge>::Set(node, entry);
    // The end nodes spare a test for an empty list: the first entry finds head_ here.
    entry->previous = tail_.previous;
    entry->next = &tail_;
    tail_.previous->next = entry;
    tail_.previous = entry;
}

void ceqn_nudge_list::Remove(ceq* node) {
    ceq_nudge* entry = nullptr;
    if (node == nullptr || !Lookup(node, &entry) || entry == nullptr) {
        return;
    }
    // Unlinking must come before the table's Remove, which frees the entry whose links are read
    // here.
    entry->previous->next = entry->next;
    entry->next->previous = entry->previous;
    entry->previous = nullptr;
    entry->next = nullptr;
    myclasshashtable<ceq_nudge>::Remove(node);  // deletes the entry
}

bool ceqn_nudge_list::Contains(ceq* node) {
    ceq_nudge* entry = nullptr;
    return node != nullptr && Lookup(node, &entry);
}

void ceqn_nudge_list::Rebuild(ceq* const* nodes, uint32_t count) {
    // Entries are unlinked from the order first; the table then frees them without looking at their keys.
    head_.next = &tail_;
    tail_.previous = &head_;
    RemoveAll();
    for (uint32_t i = 0; i < count; ++i) {
        // Set skips nulls and repeats, so a node listed twice keeps its first place.
        Set(nodes[i]);
    }
}
