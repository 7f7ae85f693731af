/*
 * Gives info records their pooled memory, their type test by class name, their field copies and
 * the matrix line tables. IsKindOf climbs from a record's own name through ceq_info to myobj, so
 * asking for a base class succeeds too. The node pointers held in records are only stored and
 * cleared here, never followed.
 */
#include "model/info.h"

#include <cstring>

#include "foundation/node_pool.h"

namespace {

// The text comparison is still needed, as equal names may sit at different addresses. A null name
// never reaches strcmp.
bool SameName(const char* asked, const char* own) {
    // Callers pass the classes' own name constants, so the address mostly answers before the text is compared.
    return asked == own || (asked != nullptr && std::strcmp(asked, own) == 0);
}

}  // namespace

void* ceq_info::operator new(size_t size) {
    void* block = NodeAllocate(size);
    if (block == nullptr) {
        // A throwing operator new must not return null, or the constructor would run on a null
        // address.
        throw std::bad_alloc();
    }
    return block;
}

void* ceq_info::operator new(size_t size, const std::nothrow_t&) noexcept {
    // Null is allowed in this form: the new expression then skips the constructor and yields null.
    return NodeAllocate(size);
}

void ceq_info::operator delete(void* block) noexcept {
    NodeFree(block);
}

// Called by the language when a constructor throws after a nothrow new; an ordinary delete uses
// the form above.
void ceq_info::operator delete(void* block, const std::nothrow_t&) noexcept {
    NodeFree(block);
}

bool ceq_info::IsKindOf(const char* name) const {
    return SameName(name, kClassName) || myobj::IsKindOf(name);
}

// kClassName resolves inside cls, so every class tests its own constant. The fallback names
// ceq_info directly, which fits only classes derived straight from it. A new record class needs a
// line in the list below to get its definition.
#define QX_INFO_KIND(cls)                                               \
    bool cls::IsKindOf(const char* name) const {                        \
        return SameName(name, kClassName) || ceq_info::IsKindOf(name);  \
    }

QX_INFO_KIND(cinfo_accent)
QX_INFO_KIND(cinfo_align)
QX_INFO_KIND(cinfo_box)
QX_INFO_KIND(cinfo_boxstyle)
QX_INFO_KIND(cinfo_char)
QX_INFO_KIND(cinfo_largeop)
QX_INFO_KIND(cinfo_matrix)
QX_INFO_KIND(cinfo_multibox)
QX_INFO_KIND(cinfo_phantom)
QX_INFO_KIND(cinfo_stretch)
QX_INFO_KIND(cinfo_do_append_accent)
QX_INFO_KIND(cinfo_do_delete_accent)
QX_INFO_KIND(cinfo_do_insert_char)
QX_INFO_KIND(cinfo_do_insert_phantom)
QX_INFO_KIND(cinfo_do_insert_symbol)
QX_INFO_KIND(cinfo_do_insert_template)

#undef QX_INFO_KIND

// ---- Copies ----

void cinfo_align::CopyFrom(const cinfo_align* other) {
    // A null source leaves the fields as they are.
    if (other == nullptr) {
        return;
    }
    mode = other->mode;
    align = other->align;
    value = other->value;
}

void cinfo_box::CopyFrom(const cinfo_box* other) {
    if (other == nullptr) {
        return;
    }
    spaceBefore = other->spaceBefore;
    spaceAfter = other->spaceAfter;
    // Drops the target's own restart child as well; its hints are left untouched.
    restart = nullptr;
}

void cinfo_boxstyle::CopyFrom(const cinfo_boxstyle* other) {
    if (other != nullptr) {
        style = other->style;
    }
}

void cinfo_largeop::CopyFrom(const cinfo_largeop* other) {
    if (other == nullptr) {
        return;
    }
    symbol = other->symbol;
    count = other->count;
}

void cinfo_stretch::CopyFrom(const cinfo_stretch* other) {
    if (other == nullptr) {
        return;
    }
    oneGlyph = other->oneGlyph;
    variant = other->variant;
}

void cinfo_multibox::CopyFrom(const cinfo_multibox* other) {
    if (other == nullptr) {
        return;
    }
    first = other->first;
    second = other->second;
    // Copies all 32 words, whatever the alignment kind.
    std::memcpy(words, other->words, sizeof words);
}

// ---- Matrix line tables ----

void cinfo_matrix::SetHLine(uint32_t i, uint32_t first, uint32_t last, ceq* node) {
    if (i < kLines) {
        // The previous node pointer is overwritten without being deleted, so a caller replacing a
        // line must deal with the old node first.
        hlines[i] = line{first, last, node};
    }
}

void cinfo_matrix::SetVLine(uint32_t i, uint32_t first, uint32_t last, ceq* node) {
    if (i < kLines) {
        vlines[i] = line{first, last, node};
    }
}

namespace {

void ReadLine(const cinfo_matrix::line* table, uint32_t i, uint32_t* first, uint32_t* last, ceq** node) {
    // Stands in for entries past the table, so index 32 reads as 0, 0 and null without touching
    // the array. Each output pointer may be null.
    const cinfo_matrix::line empty;
    const cinfo_matrix::line& entry = i < cinfo_matrix::kLines ? table[i] : empty;
    if (first != nullptr) {
        *first = entry.first;
    }
    if (last != nullptr) {
        *last = entry.last;
    }
    if (node != nullptr) {
        *node = entry.node;
    }
}

}  // namespace

void cinfo_matrix::GetHLine(uint32_t i, uint32_t* first, uint32_t* last, ceq** node) const {
    ReadLine(hlines, i, first, last, node);
}

void cinfo_matrix::GetVLine(uint32_t i, uint32_t* first, uint32_t* last, ceq** node) const {
    ReadLine(vlines, i, first, last, node);
}

// ---- Undo records: forget what they point to, delete nothing ----

cinfo_do_append_accent::~cinfo_do_append_accent() {
    character = nullptr;
    accent = nullptr;
}

cinfo_do_delete_accent::~cinfo_do_delete_accent() {
    character = nullptr;
    // Taken by reference so that the slots themselves are cleared, not copies of them.
    for (ceq*& a : accents) {
        a = nullptr;
    }
    accentChain = nullptr;
}

cinfo_do_insert_char::~cinfo_do_insert_char() {
    node = nullptr;
    deletion = nullptr;
}

cinfo_do_insert_phantom::~cinfo_do_insert_phantom() {
    node = nullptr;
    deletion = nullptr;
}

cinfo_do_insert_symbol::~cinfo_do_insert_symbol() {
    node = nullptr;
    deletion = nullptr;
}

// As with the other insertion records, the deletion action is let go and not freed, so its
// lifetime must be managed elsewhere.
cinfo_do_insert_template::~cinfo_do_insert_template() {
    node = nullptr;
    deletion = nullptr;
}
