// What the template handlers share: making template nodes and their children, the settings read at creation,
// the parameter and child readers of a "\T" body, and the parameter writers.
#pragma once

#include <cstdint>

#include "foundation/myclassarray.h"
#include "foundation/mystring.h"

class ceq;
class ceq_info;
class cinfo_align;
class ceqn_export_mgr;
class ceqn_import_mgr;

namespace tmpl {

// ---- Creation ----

// A new unlinked template node of a number, with a new zeroed cinfo_align when `withAlign`; null when memory is
// short.
ceq* MakeTemplate(uint32_t number, bool withAlign);
// A new stretchy node of a kind, made by the kind's handler; `second` is the kind's second parameter (the glyph
// count of the stretchy integrals, the frame style of the frame). Kinds outside the table make the fallback fence.
ceq* MakeStretchy(uint32_t kind, uint32_t second = 0);
// Appends a child to a template under construction: the first becomes its first child, later ones follow `last`.
// A null child deletes the whole template and gives false (and `tmpl` becomes null).
bool Attach(ceq*& tmpl, ceq*& last, ceq* child);
// The template's cinfo_align, or null when it carries none.
cinfo_align* AlignInfo(const ceq* node);
// Whether templates of a number (0-63) carry a cinfo_align, as the reader and the creates make them.
bool CarriesAlignRecord(uint32_t number);

// "valign" (default 2) and "lopalign" (default 0) of the profile section "QXSetting", read at every call.
uint32_t ValignSetting();
uint32_t LopalignSetting();

// ---- Sizes ----

enum class slot_size : uint8_t { same, script, symbol };
uint32_t SizeFor(slot_size kind, uint32_t sizeIndex);

// ---- Reading ----

// The items of a "\T" parameter list and the reading of the body's children.
class body_reader {
public:
    body_reader(ceqn_import_mgr* reader, myclassarray<mystring>* params);

    uint32_t Count() const { return count_; }
    // Item i as "%d" reads it, truncated to 32 bits; a malformed item throws 5, a missing one 2.
    uint32_t Unsigned(uint32_t i) const;
    int32_t Signed(uint32_t i) const;
    // Throws 2 unless the list has at least n items.
    void RequireItems(uint32_t n) const;

    // Skips blanks and requires the byte (else 2).
    void Expect(char c) const;
    // A slot: "\B" with the box subtype, or "\M"; at the size.
    ceq* Slot(uint32_t boxSubtype, uint32_t sizeIndex) const;
    // A stretchy symbol "\V".
    ceq* Variable(uint32_t sizeIndex) const;
    // One child by its word; `words` lists the accepted ones separated by '|' (e.g. "I|V"). Throws 2 for any
    // other word and for a reader that gives no node.
    ceq* Child(const char* words, uint32_t boxSubtype, uint32_t sizeIndex) const;

private:
    ceqn_import_mgr* reader_;
    myclassarray<mystring>* params_;
    uint32_t count_;
};

// ---- Writing ----

// "(" subtype [ "," align when the record is there and align is not 0 ] ")" "{" children "}"
ceq* WriteWithOptionalAlign(ceqn_export_mgr* writer, mystring* out, ceq* node);
// "(" subtype "," mode [ "," value when value is not 0 ] ")" "{" children "}"
ceq* WriteFence(ceqn_export_mgr* writer, mystring* out, ceq* node);
// "(" subtype [ "," mode [ "," value when mode is 5 ] when mode is not 0 ] ")" "{" children "}"
ceq* WriteScript(ceqn_export_mgr* writer, mystring* out, ceq* node);
// "(" subtype "," align ")" "{" children "}"
ceq* WriteWithAlign(ceqn_export_mgr* writer, mystring* out, ceq* node);
// "(" subtype ")" "{" children "}"
ceq* WriteSubtypeOnly(ceqn_export_mgr* writer, mystring* out, ceq* node);

}  // namespace tmpl
