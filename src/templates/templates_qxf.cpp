// The templates in QXF text and their re-sizing: one table gives, per template number, how its parameter list is
// read, which info record it carries, how it is written, and its children in order with the word each is read
// from, its box subtype on reading and its size relative to the template's.
#include <cstdint>

#include "elements/celem_box.h"
#include "foundation/myvm.h"
#include "model/ceq.h"
#include "model/info.h"
#include "model/qxf_lexer.h"
#include "model/qxf_reader.h"
#include "templates/accent_template.h"
#include "templates/arrow.h"
#include "templates/box_template.h"
#include "templates/division.h"
#include "templates/fence.h"
#include "templates/fraction.h"
#include "templates/horizontal_fence.h"
#include "templates/integral_box.h"
#include "templates/large_operator.h"
#include "templates/operator_box.h"
#include "templates/over_under_arrow.h"
#include "templates/root.h"
#include "templates/script.h"
#include "templates/template_common.h"
#include "templates/under_over.h"
#include "templates/under_over_script.h"

namespace {

using tmpl::slot_size;

// How the parameter list is read.
enum class params_kind : uint8_t {
    none,      // nothing beyond the number
    fence,     // at least 2 items: mode, then value when present
    mid,       // mode when there are 2 items or more, value when 3 or more
    exact2,    // align only when the list has exactly 2 items
    atLeast2,  // at least 2 items: align
    optional,  // align when there are 2 items or more
    script,    // mode when there are 2 items or more, value when 3 or more
};

// Chosen independently of params_kind, because reading and writing are not symmetrical: Mid has
// its own reading rule but is written as a fence, and the limit families read an optional align
// yet are written by WriteWithAlign.
enum class writer_kind : uint8_t { optionalAlign, fence, script, withAlign, subtypeOnly };

struct child_desc {
    // The first letter also carries meaning: IsSlot looks for 'B' and SizeFamily for 'I', so
    // reordering the alternatives changes how children are re-sized.
    const char* words;  // accepted words without their backslash, '|' between them
    // Handed to the reader for each child, but it has meaning only for boxes; the other
    // descriptions use 0.
    uint8_t boxSubtype;
    // Relative to the template's own size index; tmpl::SizeFor turns it into the child's index.
    slot_size size;
};

// One row of the table. Reading, re-sizing, size queries and the choice of writer all use the same
// row, so a change to the children of a template is made once, though its Create must be kept in
// the same order by hand.
struct family_desc {
    params_kind params;
    bool info;  // a cinfo_align is made on reading
    writer_kind writer;
    // Number of valid entries in children. The rest have a null words pointer, so loops must stop
    // at this count before looking at words.
    uint8_t count;
    // Four is the largest need: main box, lower limit, upper limit and sign.
    child_desc children[4];
};

constexpr child_desc B(uint8_t subtype, slot_size size = slot_size::same) { return {"B|M", subtype, size}; }
constexpr child_desc kVar{"V", 0, slot_size::same};
constexpr child_desc kAccentChild{"A", 0, slot_size::same};
// Accepts both forms that IntegralSign can produce, an integral element or a stretchy. The leading
// 'I' is what later distinguishes this child from a plain kVar.
constexpr child_desc kSign{"I|V", 0, slot_size::symbol};
constexpr child_desc kOperator{"L", 0, slot_size::symbol};
constexpr child_desc kWideChild{"VS", 0, slot_size::same};
constexpr slot_size C = slot_size::script;
constexpr slot_size Y = slot_size::symbol;

constexpr family_desc Fence2{params_kind::fence, true, writer_kind::fence, 3, {B(0), kVar, kVar}};
constexpr family_desc Fence1{params_kind::fence, true, writer_kind::fence, 2, {B(0), kVar}};
constexpr family_desc Mid{params_kind::mid, true, writer_kind::fence, 3, {B(0), B(0), kVar}};
// The third child may be left out, and n must then be 2 so that the empty description is never
// visited.
constexpr family_desc Exact(uint8_t n, child_desc a, child_desc b, child_desc c = {}) {
    return {params_kind::exact2, true, writer_kind::optionalAlign, n, {a, b, c}};
}
// Differs from Exact in that the align item is mandatory on reading, and the template is written
// by WriteWithAlign.
constexpr family_desc Root(uint8_t n, child_desc a, child_desc b, child_desc c = {}) {
    return {params_kind::atLeast2, true, writer_kind::withAlign, n, {a, b, c}};
}
constexpr family_desc Script(uint8_t n, child_desc a, child_desc b = {}) {
    return {params_kind::script, true, writer_kind::script, n, {a, b}};
}
// The only builder without an align record. Its params_kind::none goes with that, since
// ReadParameters would otherwise write through a missing record.
constexpr family_desc Plain(uint8_t n, child_desc a, child_desc b = {}, child_desc c = {}) {
    return {params_kind::none, false, writer_kind::subtypeOnly, n, {a, b, c}};
}
// The sign or operator is last, whatever the number of limits. LimitsFamily(3, kOperator, false)
// gives main box, lower limit, operator; with n of 4 and upper true the upper limit comes in
// before the operator. For n of 2 the upper flag has no effect.
constexpr family_desc LimitsFamily(uint8_t n, child_desc last, bool upper) {
    return n == 2   ? family_desc{params_kind::optional, true, writer_kind::withAlign, 2, {B(0), last}}
           : upper ? family_desc{params_kind::optional, true, writer_kind::withAlign, 4, {B(0), B(1, C), B(2, C), last}}
                   : family_desc{params_kind::optional, true, writer_kind::withAlign, 3, {B(0), B(1, C), last}};
}

// Indexed by template number; entry 47 (the matrix) has its own code.
constexpr family_desc kFamilies[64] = {
    Fence2,                                     // 0
    Fence1,                                     // 1
    Fence1,                                     // 2
    Exact(3, B(0), B(2, C), kVar),              // 3: label read with box subtype 2
    Exact(3, B(0), B(1, C), kVar),              // 4
    Mid,                                        // 5
    Exact(3, B(0), B(0), kVar),                 // 6: denominator first
    Exact(3, B(1, C), B(2, C), kVar),           // 7
    Exact(3, B(0), B(0), kVar),                 // 8
    Exact(3, B(1, C), B(2, C), kVar),           // 9
    Exact(3, B(0), B(0), kVar),                 // 10
    Root(2, B(0), kVar),                        // 11
    Root(3, B(0), B(2, C), kVar),               // 12
    Exact(2, B(0), kVar),                       // 13
    Exact(3, B(0), B(0), kVar),                 // 14
    Script(2, B(1, C), B(2, C)),                // 15
    Script(1, B(1, C)),                         // 16
    Script(1, B(2, C)),                         // 17
    Script(2, B(1, C), B(2, C)),                // 18
    Script(1, B(2, C)),                         // 19: read with box subtype 2
    Script(1, B(2, C)),                         // 20
    Plain(3, B(0), B(1, C), B(2, C)),           // 21
    Exact(2, B(0), B(1, C)),                    // 22
    Exact(2, B(0), B(1, C)),                    // 23: over box read with box subtype 1
    Plain(3, B(4, Y), B(1, C), B(2, C)),        // 24
    Plain(2, B(4, Y), B(1, C)),                 // 25
    Plain(2, B(4, Y), B(2, C)),                 // 26
    Plain(3, B(4, Y), B(1, C), B(2, C)),        // 27
    Plain(2, B(4, Y), B(1, C)),                 // 28
    Plain(2, B(4, Y), B(2, C)),                 // 29
    LimitsFamily(2, kSign, false),                    // 30
    LimitsFamily(3, kSign, false),                    // 31
    LimitsFamily(4, kSign, true),                     // 32
    LimitsFamily(3, kSign, false),                    // 33
    LimitsFamily(4, kSign, true),                     // 34
    LimitsFamily(2, kOperator, false),                // 35
    LimitsFamily(3, kOperator, false),                // 36
    LimitsFamily(4, kOperator, true),                 // 37
    LimitsFamily(3, kOperator, false),                // 38
    LimitsFamily(4, kOperator, true),                 // 39
    Exact(3, B(1, C), B(2, C), kVar),           // 40
    Exact(2, B(1, C), kVar),                    // 41
    Exact(2, B(2, C), kVar),                    // 42
    Exact(2, B(0), kVar),                       // 43
    Exact(2, B(0), kVar),                       // 44
    Exact(2, B(0), kVar),                       // 45
    Exact(2, B(0), kVar),                       // 46
    Plain(0, {}),                               // 47: the matrix
    Plain(2, B(0), kAccentChild),               // 48
    Plain(2, B(0), kAccentChild),               // 49
    Plain(2, B(0), kAccentChild),               // 50
    Plain(1, B(0)),                             // 51
    Exact(2, B(0), B(0)),                       // 52
    Plain(2, B(0), kWideChild),                 // 53
    Exact(2, B(0), kVar),                       // 54
    Exact(3, B(0), B(0), kVar),                 // 55
    Plain(2, B(0), kVar),                       // 56
    Exact(2, B(0), kVar),                       // 57
    Plain(1, B(0)),                             // 58
    Plain(1, B(4, Y)),                          // 59
    Exact(2, B(0), kVar),                       // 60
    Root(2, B(0), kVar),                        // 61
    Root(3, B(0), B(2, C), kVar),               // 62
    Exact(2, B(0), kVar),                       // 63
};

// May only be asked about children below count, whose words are set.
bool IsSlot(const child_desc& d) { return d.words[0] == 'B'; }

// Item 0 is the template number, so the settings start at index 1. The record must exist for any
// kind other than none. Items that are absent leave their fields as MakeTemplate set them.
void ReadParameters(const family_desc& f, const tmpl::body_reader& in, cinfo_align* info) {
    const uint32_t n = in.Count();
    switch (f.params) {
        case params_kind::none:
            break;
        case params_kind::fence:
            // A fence differs from mid and script only in demanding the second item; after that
            // all three read mode and value the same way.
            in.RequireItems(2);
            [[fallthrough]];
        case params_kind::mid:
        case params_kind::script:
            // For a list of items 5, 2, 7 the mode becomes 2 and the value 7; with only 5, 2 the
            // value is left alone, and with 5 alone both are.
            if (n >= 2) {
                info->mode = in.Unsigned(1);
            }
            if (n >= 3) {
                info->value = in.Signed(2);
            }
            break;
        case params_kind::exact2:
            // The test is for equality, not a minimum: a list of three items leaves align
            // untouched, where params_kind::optional would take its second item.
            if (n == 2) {
                info->align = in.Unsigned(1);
            }
            break;
        case params_kind::atLeast2:
            in.RequireItems(2);
            info->align = in.Unsigned(1);
            break;
        case params_kind::optional:
            if (n >= 2) {
                info->align = in.Unsigned(1);
            }
            break;
    }
}

// Reads one template from the opening to the closing brace. The result is either a complete tree
// that the caller owns or an exception; a half-read tree never gets out. The caller chooses the
// number through its handler class, and it must be below 64.
ceq* ReadFamily(uint32_t number, ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) {
    const family_desc& f = kFamilies[number];
    const tmpl::body_reader in(reader, params);
    // Checked before the brace is consumed and before a node exists, so a list that is too short
    // is noticed ahead of a missing brace or a lack of memory.
    if (f.params == params_kind::fence || f.params == params_kind::atLeast2) {
        in.RequireItems(2);
    }
    in.Expect('{');
    ceq* node = tmpl::MakeTemplate(number, f.info);
    // Thrown outside the try block, because there is no node to delete yet.
    if (node == nullptr) {
        throw kQxErrOutOfMemory;
    }
    try {
        // The template keeps the index it was given; the indices of its children are derived from
        // it one by one below.
        node->size = sizeIndex;
        if (f.info) {
            ReadParameters(f, in, tmpl::AlignInfo(node));
        }
        // Lives to the end of the try block, so it covers the children and the closing brace. On
        // an exception it is destroyed before the handler below deletes the node.
        qxf_lexer::BodyScope body(reader);
        ceq* last = nullptr;
        for (uint32_t i = 0; i < f.count; ++i) {
            const child_desc& d = f.children[i];
            // The children must stand in the text in table order. The word list limits what is
            // accepted at this place, so a box where a sign belongs does not fit the description.
            ceq* child = in.Child(d.words, d.boxSubtype, tmpl::SizeFor(d.size, sizeIndex));
            // Attached as soon as it is read, so that deleting the node after a later error also
            // frees the children read so far.
            tmpl::Attach(node, last, child);
        }
        in.Expect('}');
    } catch (...) {
        // Catches whatever the reader throws, frees the partial tree and passes the same exception
        // on.
        ceq::DeleteTree(node);
        throw;
    }
    return node;
}

// Gives the children new sizes after the template's index has changed; the size field of the node
// itself is not written here. Children and table rows are walked in step, so the child order made
// by Create and by the reader must agree with the table.
void SizeFamily(uint32_t number, ceq* node, uint32_t sizeIndex) {
    if (node == nullptr) {
        return;
    }
    const family_desc& f = kFamilies[number];
    ceq* child = node->firstChild;
    // Ends at whichever runs out first, so a template with fewer children than its row is not read
    // past its end.
    for (uint32_t i = 0; i < f.count && child != nullptr; ++i, child = child->next) {
        const child_desc& d = f.children[i];
        if (IsSlot(d)) {
            // Boxes go through their handler, while signs and stretchies are reset directly.
            celem_box::instance.SetSize(child, tmpl::SizeFor(d.size, sizeIndex));
        } else if (child->kind == ceq::kStretchy && d.words[0] == 'I') {
            child->ResetForSize(sizeIndex);  // a stretchy integral sign grows with the integrand's size
        } else {
            child->ResetForSize(tmpl::SizeFor(d.size, sizeIndex));
        }
    }
}

uint32_t ChildSizeFamily(uint32_t number, const ceq* node, const ceq* child, uint32_t sizeIndex) {
    // The index ReadFamily passes to the child in the same place.
    const family_desc& f = kFamilies[number];
    // The child is identified by address and its position selects the row. For a stretchy integral
    // sign this gives the symbol size, as reading does, while SizeFamily resets such a sign with
    // sizeIndex itself.
    const ceq* at = node != nullptr ? node->firstChild : nullptr;
    for (uint32_t i = 0; i < f.count && at != nullptr; ++i, at = at->next) {
        if (at == child) {
            return tmpl::SizeFor(f.children[i].size, sizeIndex);
        }
    }
    // Reached for a null node or for an element that is not among the described children; the
    // template's own index is the answer then.
    return sizeIndex;
}

// The family only selects the writer; the parameters and children are written by the tmpl
// functions, not by a walk over the table.
ceq* WriteFamily(uint32_t number, ceqn_export_mgr* writer, mystring* out, ceq* node) {
    switch (kFamilies[number].writer) {
        case writer_kind::optionalAlign:
            return tmpl::WriteWithOptionalAlign(writer, out, node);
        case writer_kind::fence:
            return tmpl::WriteFence(writer, out, node);
        case writer_kind::script:
            return tmpl::WriteScript(writer, out, node);
        case writer_kind::withAlign:
            return tmpl::WriteWithAlign(writer, out, node);
        case writer_kind::subtypeOnly:
            // Leaves the switch for the common return at the end, which gives the function a
            // result on every path. With no default label, a compiler can warn when a new
            // writer_kind is not handled.
            break;
    }
    return tmpl::WriteSubtypeOnly(writer, out, node);
}

}  // namespace

// The bound is tested first, so 64 and above give false without touching the table. Number 47 also
// gives false, because its placeholder row has no record.
bool tmpl::CarriesAlignRecord(uint32_t number) { return number < 64 && kFamilies[number].info; }

// Defines the five operations declared by QX_TEMPLATE_SLOTS as thin calls with the number fixed
// for the class. FirstSubBox can simply return the first child because each family served by this
// macro begins with a box.
#define QX_TEMPLATE_SLOTS_IMPL(cls, number)                                                                    \
    ceq* cls::FirstSubBox(ceq* node) const { return node != nullptr ? node->firstChild : nullptr; }          \
    void cls::SetSize(ceq* node, uint32_t sizeIndex) const { SizeFamily(number, node, sizeIndex); }          \
    uint32_t cls::ChildSize(const ceq* node, const ceq* child, uint32_t sizeIndex) const {                     \
        return ChildSizeFamily(number, node, child, sizeIndex);                                                \
    }                                                                                                          \
    ceq* cls::ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const { \
        return ReadFamily(number, reader, params, sizeIndex);                                                  \
    }                                                                                                          \
    ceq* cls::Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const {                                 \
        return WriteFamily(number, writer, out, node);                                                         \
    }

// Each number must equal the position of the class in kTemplateTable; the compiler cannot check
// this, and a wrong one would read and re-size the template by another family's row. There is no
// line for 47, since the matrix defines these operations itself. A second line for the same class
// fails to compile.
QX_TEMPLATE_SLOTS_IMPL(ctempl_left_right, 0)
QX_TEMPLATE_SLOTS_IMPL(ctempl_left, 1)
QX_TEMPLATE_SLOTS_IMPL(ctempl_right, 2)
QX_TEMPLATE_SLOTS_IMPL(ctempl_upper_horizontal, 3)
QX_TEMPLATE_SLOTS_IMPL(ctempl_lower_horizontal, 4)
QX_TEMPLATE_SLOTS_IMPL(ctempl_mid, 5)
QX_TEMPLATE_SLOTS_IMPL(ctempl_vertical_fraction, 6)
QX_TEMPLATE_SLOTS_IMPL(ctempl_script_vertical_fraction, 7)
QX_TEMPLATE_SLOTS_IMPL(ctempl_diagonal_fraction, 8)
QX_TEMPLATE_SLOTS_IMPL(ctempl_script_diagonal_fraction, 9)
QX_TEMPLATE_SLOTS_IMPL(ctempl_slash_fraction, 10)
QX_TEMPLATE_SLOTS_IMPL(ctempl_sqrt, 11)
QX_TEMPLATE_SLOTS_IMPL(ctempl_root_of, 12)
QX_TEMPLATE_SLOTS_IMPL(ctempl_division, 13)
QX_TEMPLATE_SLOTS_IMPL(ctempl_division_quotient, 14)
QX_TEMPLATE_SLOTS_IMPL(ctempl_subscript_superscript, 15)
QX_TEMPLATE_SLOTS_IMPL(ctempl_subscript, 16)
QX_TEMPLATE_SLOTS_IMPL(ctempl_superscript, 17)
QX_TEMPLATE_SLOTS_IMPL(ctempl_lsubscript_lsuperscript, 18)
QX_TEMPLATE_SLOTS_IMPL(ctempl_lsubscript, 19)
QX_TEMPLATE_SLOTS_IMPL(ctempl_lsuperscript, 20)
QX_TEMPLATE_SLOTS_IMPL(ctempl_under_over_script, 21)
QX_TEMPLATE_SLOTS_IMPL(ctempl_under_script, 22)
QX_TEMPLATE_SLOTS_IMPL(ctempl_over_script, 23)
QX_TEMPLATE_SLOTS_IMPL(ctempl_op_sub_super, 24)
QX_TEMPLATE_SLOTS_IMPL(ctempl_op_sub, 25)
QX_TEMPLATE_SLOTS_IMPL(ctempl_op_super, 26)
QX_TEMPLATE_SLOTS_IMPL(ctempl_op_under_over, 27)
QX_TEMPLATE_SLOTS_IMPL(ctempl_op_under, 28)
QX_TEMPLATE_SLOTS_IMPL(ctempl_op_over, 29)
QX_TEMPLATE_SLOTS_IMPL(ctempl_int_box, 30)
QX_TEMPLATE_SLOTS_IMPL(ctempl_int_sub_box, 31)
QX_TEMPLATE_SLOTS_IMPL(ctempl_int_sub_super_box, 32)
QX_TEMPLATE_SLOTS_IMPL(ctempl_int_under_box, 33)
QX_TEMPLATE_SLOTS_IMPL(ctempl_int_under_over_box, 34)
QX_TEMPLATE_SLOTS_IMPL(ctempl_op_box, 35)
QX_TEMPLATE_SLOTS_IMPL(ctempl_op_sub_box, 36)
QX_TEMPLATE_SLOTS_IMPL(ctempl_op_sub_super_box, 37)
QX_TEMPLATE_SLOTS_IMPL(ctempl_op_under_box, 38)
QX_TEMPLATE_SLOTS_IMPL(ctempl_op_under_over_box, 39)
QX_TEMPLATE_SLOTS_IMPL(ctempl_arrow_under_over_box, 40)
QX_TEMPLATE_SLOTS_IMPL(ctempl_arrow_under_box, 41)
QX_TEMPLATE_SLOTS_IMPL(ctempl_arrow_over_box, 42)
QX_TEMPLATE_SLOTS_IMPL(ctempl_underarrow, 43)
QX_TEMPLATE_SLOTS_IMPL(ctempl_overarrow, 44)
QX_TEMPLATE_SLOTS_IMPL(ctempl_under, 45)
QX_TEMPLATE_SLOTS_IMPL(ctempl_over, 46)
QX_TEMPLATE_SLOTS_IMPL(ctempl_left_accent, 48)
QX_TEMPLATE_SLOTS_IMPL(ctempl_upper_accent, 49)
QX_TEMPLATE_SLOTS_IMPL(ctempl_right_accent, 50)
QX_TEMPLATE_SLOTS_IMPL(ctempl_equation, 51)
QX_TEMPLATE_SLOTS_IMPL(ctempl_buildrel, 52)
QX_TEMPLATE_SLOTS_IMPL(ctempl_wide, 53)
QX_TEMPLATE_SLOTS_IMPL(ctempl_rdivision, 54)
QX_TEMPLATE_SLOTS_IMPL(ctempl_rdivision_quotient, 55)
QX_TEMPLATE_SLOTS_IMPL(ctempl_negate, 56)
QX_TEMPLATE_SLOTS_IMPL(ctempl_box, 57)
QX_TEMPLATE_SLOTS_IMPL(ctempl_slot_full, 58)
QX_TEMPLATE_SLOTS_IMPL(ctempl_slot_symbol, 59)
QX_TEMPLATE_SLOTS_IMPL(ctempl_angle_division, 60)
QX_TEMPLATE_SLOTS_IMPL(ctempl_rsqrt, 61)
QX_TEMPLATE_SLOTS_IMPL(ctempl_rroot_of, 62)
QX_TEMPLATE_SLOTS_IMPL(ctempl_centerarrow, 63)

#undef QX_TEMPLATE_SLOTS_IMPL
