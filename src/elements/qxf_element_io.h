// What the QXF readers of the elements share: a node with its record, freeing a sibling list, the optional
// attribute block and the attributes it gives a node, the braces of a body and linking what was read under its
// parent.
#pragma once

#include <cstdint>
#include <new>

#include "foundation/myvm.h"
#include "model/ceq.h"
#include "model/qxf_reader.h"

namespace qxelem {

// A new node with a fresh record of type `Record` that `fill` completes; null, with nothing kept, when memory is
// short.
template <class Record, class Fill>
ceq* CreateWithRecord(uint32_t kind, uint32_t subtype, uint32_t param, Fill fill) {
    ceq* node = ceq::Create(kind, subtype, param);
    if (node == nullptr) {
        return nullptr;
    }
    auto* record = new (std::nothrow) Record();
    if (record == nullptr) {
        ceq::DeleteTree(node);
        return nullptr;
    }
    fill(*record);
    node->info = record;
    return node;
}

// Frees a sibling list from its first node on.
inline void DeleteList(ceq* list) {
    while (list != nullptr) {
        ceq* next = list->next;
        ceq::DeleteTree(list);
        list = next;
    }
}

// The attribute block when one follows (blanks skipped); all zero otherwise.
inline ceq_attrib ReadOptionalBlock(ceqn_import_mgr* reader, uint32_t mask) {
    ceq_attrib block;
    reader->SkipBlanks();
    if (reader->PeekByte() == '[') {
        reader->ReadAttributes(block, mask);
    }
    return block;
}

// Skips blanks and consumes `byte`; any other byte is a format error.
inline void ExpectByte(ceqn_import_mgr* reader, unsigned char byte) {
    reader->SkipBlanks();
    if (reader->GetByte() != byte) {
        throw kQxErrFormat;
    }
}

// Skips blanks; true, with the brace consumed, when a body's closing "}" comes next.
inline bool AtBodyEnd(ceqn_import_mgr* reader) {
    reader->SkipBlanks();
    if (reader->PeekByte() != '}') {
        return false;
    }
    reader->GetByte();
    return true;
}

// Nudges, size (the block's with flag 0x2, else the given one), style bits, point size and colour, then every
// flag of the block.
inline void ApplyElementBlock(ceq* node, const ceq_attrib& block, uint32_t size) {
    node->nudge.x = block.nudgeX;
    node->nudge.y = block.nudgeY;
    node->size = (block.mask & ceq::kFlagOwnSize) != 0 ? block.sizeIndex : size;
    if ((block.mask & ceq::kFlagOwnStyleBits) != 0) {
        node->own.styleBits = block.styleBits;
    }
    if ((block.mask & ceq::kFlagOwnPointSize) != 0 && block.pointSize > 0.0f) {
        node->own.pointSize = block.pointSize;
    }
    if ((block.mask & ceq::kFlagOwnColor) != 0) {
        node->color = block.color;
    }
    node->flags |= block.mask;
}

// Appends a sibling list under a parent, after `last` (null for none); returns the new last child.
inline ceq* AppendChildren(ceq* parent, ceq* last, ceq* list) {
    if (list == nullptr) {
        return last;
    }
    if (last == nullptr) {
        parent->firstChild = list;
    } else {
        last->next = list;
        list->previous = last;
    }
    for (ceq* n = list; n != nullptr; n = n->next) {
        n->parent = parent;
        last = n;
    }
    return last;
}

}  // namespace qxelem
