// Stretchy symbols in QXF text: each handler's Create, the ReadTemplate that builds its node from the "\V"
// parameter list, and the Write that appends that list. The writer has already written "\V" and the attribute
// block; the reader applies the block after ReadTemplate.
#include <cstdint>
#include <new>
#include <string_view>

#include "foundation/myclassarray.h"
#include "foundation/mystring.h"
#include "foundation/myvm.h"
#include "model/ceq.h"
#include "model/info.h"
#include "model/qxf_tokens.h"
#include "stretchy/angle_bar.h"
#include "stretchy/arrow.h"
#include "stretchy/corner.h"
#include "stretchy/division.h"
#include "stretchy/fence.h"
#include "stretchy/frame.h"
#include "stretchy/harpoon.h"
#include "stretchy/horizontal.h"
#include "stretchy/integral.h"
#include "stretchy/radical.h"
#include "stretchy/stroke.h"
#include "stretchy/variable_qxf.h"

namespace {

// The subtype the fallback fence's nodes carry.
constexpr uint32_t kFallbackSubtype = 0xFFFFFFFFu;
// The substitution works one way. A node with subtype 0xFFFFFFFF goes out as "(33)", and 33 is the
// number of cvariable_lbbracket, so the fallback identity is not kept in the text.
constexpr uint32_t kFallbackWrittenAs = 33;  // the left white bracket

// A node of kind 7 with the subtype and parameter; with `stretch` it carries a new cinfo_stretch.
ceq* MakeVariable(uint32_t subtype, uint32_t param, bool stretch) {
    ceq* node = ceq::Create(ceq::kStretchy, subtype, param);
    // One exit serves two cases: a failed creation returns null, and a class without a stretch
    // record returns its finished node with info left as it was created.
    if (node == nullptr || !stretch) {
        return node;
    }
    // The nothrow form reports lack of memory as null, so the node made above can still be
    // released here instead of being lost to an exception.
    node->info = new (std::nothrow) cinfo_stretch();
    if (node->info == nullptr) {
        // The node belongs to this function until it is returned. Dropping it here means callers
        // get either a complete node or null, never a stretch node without its record.
        ceq::DeleteTree(node);
        return nullptr;
    }
    return node;
}

// Gives an empty view for a null list, an index out of range or a null item, so callers need no
// checks of their own. Otherwise the view points into the item's own buffer: use it before the
// list or the string changes.
std::string_view ItemView(myclassarray<mystring>* params, uint32_t i) {
    mystring* item = nullptr;
    if (params == nullptr || !params->GetAt(i, &item) || item == nullptr) {
        return {};
    }
    const mystring& text = *item;
    return std::string_view(text.c_str(), text.GetLength());
}

// The second parameter of an integral or a frame: required, a number; a malformed one is a format error.
int64_t SecondParameter(myclassarray<mystring>* params) {
    // Item 0 is the subtype and item 1 the second value, so "(1,2)" needs a count of at least two.
    // The check must come first because ItemView would turn a missing item into an empty view and
    // hide the difference.
    if (params == nullptr || params->GetCount() < 2) {
        throw kQxErrFormat;
    }
    // Only the bad-number code is translated, so the caller sees one format error for a missing
    // and a malformed value alike. Any other code goes on unchanged.
    try {
        return qxf::ItemToInt64(ItemView(params, 1));
    } catch (uint32_t code) {
        throw code == kQxErrBadNumber ? kQxErrFormat : code;
    }
}

// Lets ReadTemplate pass the result of Create straight through: a null from a failed creation
// stays null, and a real node gets its size index.
ceq* WithSize(ceq* node, uint32_t sizeIndex) {
    if (node != nullptr) {
        node->size = sizeIndex;
    }
    return node;
}

// "(" subtype ")"
ceq* WritePlain(mystring* out, ceq* node) {
    if (node == nullptr) {
        return nullptr;
    }
    // Without an output string nothing is appended, but the function still returns the next node,
    // so a walk along the list moves on in the same way.
    if (out != nullptr) {
        out->AppendChar('(');
        // The fallback fence is written as the left white bracket, which is fitted and drawn the same way and
        // which every reader takes; the fallback's own number is refused by older readers.
        out->AppendUInt(node->subtype == kFallbackSubtype ? kFallbackWrittenAs : node->subtype);
        out->AppendChar(')');
    }
    // Exactly one node is consumed. The caller continues with its successor, which is null at the
    // end of the list.
    return node->next;
}

// "(" subtype "," second ")"
ceq* WriteWithSecond(mystring* out, ceq* node, int64_t second) {
    if (node == nullptr) {
        return nullptr;
    }
    if (out != nullptr) {
        out->AppendChar('(');
        // An integral of subtype 1 with count 2 comes out as "(1,2)", the order SecondParameter
        // expects when it reads item 1.
        out->AppendUInt(node->subtype);
        out->AppendChar(',');
        // Written signed, so that whatever a node holds reads back as the same number.
        qxf::AppendFormat(*out, "%lld", static_cast<long long>(second));
        out->AppendChar(')');
    }
    return node->next;
}

}  // namespace

// Takes 64 bits so that a parsed number is limited before it is narrowed. For example 4294967297
// gives 3, while cutting it to 32 bits first would give 1; -5 gives 1.
uint32_t ClampStretchyCount(int64_t count) {
    return count < 1 ? 1u : (count > 3 ? 3u : static_cast<uint32_t>(count));
}

// Limits the stored parameter again at each use instead of trusting it, since the field can be set
// without going through Create. A parameter of 0 counts as 1 and one of 7 as 3; the node itself is
// not changed.
uint32_t GetStretchyCount(const ceq* node) {
    return node != nullptr ? ClampStretchyCount(node->param) : 1u;
}

// Classes whose nodes carry no record, classes with a cinfo_stretch, and the four integral classes.
#define QX_VARIABLE_PLAIN(cls, number, stretch)                                                                  \
    ceq* cls::Create() { return MakeVariable(number, 0, stretch); }                                            \
    ceq* cls::ReadTemplate(ceqn_import_mgr*, myclassarray<mystring>*, uint32_t sizeIndex) const {              \
        return WithSize(Create(), sizeIndex);                                                                  \
    }                                                                                                          \
    ceq* cls::Write(ceqn_export_mgr*, mystring* out, ceq* node) const { return WritePlain(out, node); }

// The second value is read before Create runs, so an error thrown for a bad value leaves no node
// behind. Write goes through GetStretchyCount, so an out-of-range parameter of 9 is written as 3,
// the same count that reading it back would give.
#define QX_VARIABLE_INTEGRAL(cls, number)                                                                        \
    ceq* cls::Create(int64_t count) { return MakeVariable(number, ClampStretchyCount(count), true); }           \
    ceq* cls::ReadTemplate(ceqn_import_mgr*, myclassarray<mystring>* params, uint32_t sizeIndex) const {       \
        return WithSize(Create(ClampStretchyCount(SecondParameter(params))), sizeIndex);                       \
    }                                                                                                          \
    ceq* cls::Write(ceqn_export_mgr*, mystring* out, ceq* node) const {                                        \
        return WriteWithSecond(out, node, GetStretchyCount(node));                                             \
    }

// The number given here becomes the node's subtype and is what Write puts out, so it has to agree
// with the position of the class in kVariableTable. The last argument decides whether Create
// attaches a cinfo_stretch. The plain classes ignore the parameter list and start with parameter
// 0. Number 38 is absent because the box carries a different record and has its own methods below;
// 60, 61 and 69 are absent because the table maps them to classes listed under other numbers.
QX_VARIABLE_PLAIN(cvariable_sqrt, 0, false)
QX_VARIABLE_INTEGRAL(cvariable_integral, 1)
QX_VARIABLE_INTEGRAL(cvariable_ointegral, 2)
QX_VARIABLE_PLAIN(cvariable_lparen, 3, true)
QX_VARIABLE_PLAIN(cvariable_rparen, 4, true)
QX_VARIABLE_PLAIN(cvariable_lbracket, 5, true)
QX_VARIABLE_PLAIN(cvariable_rbracket, 6, true)
QX_VARIABLE_PLAIN(cvariable_lbrace, 7, true)
QX_VARIABLE_PLAIN(cvariable_rbrace, 8, true)
QX_VARIABLE_PLAIN(cvariable_langle, 9, false)
QX_VARIABLE_PLAIN(cvariable_rangle, 10, false)
QX_VARIABLE_PLAIN(cvariable_lfloor, 11, true)
QX_VARIABLE_PLAIN(cvariable_rfloor, 12, true)
QX_VARIABLE_PLAIN(cvariable_lceil, 13, true)
QX_VARIABLE_PLAIN(cvariable_rceil, 14, true)
QX_VARIABLE_PLAIN(cvariable_overbrace, 15, true)
QX_VARIABLE_PLAIN(cvariable_underbrace, 16, true)
QX_VARIABLE_PLAIN(cvariable_overbracket, 17, true)
QX_VARIABLE_PLAIN(cvariable_underbracket, 18, true)
QX_VARIABLE_PLAIN(cvariable_overparen, 19, true)
QX_VARIABLE_PLAIN(cvariable_underparen, 20, true)
QX_VARIABLE_PLAIN(cvariable_slash, 21, false)
QX_VARIABLE_PLAIN(cvariable_vertical_line, 22, false)
QX_VARIABLE_PLAIN(cvariable_horizontal_line, 23, false)
QX_VARIABLE_PLAIN(cvariable_vertical_double_line, 24, false)
QX_VARIABLE_PLAIN(cvariable_horizontal_double_line, 25, false)
QX_VARIABLE_PLAIN(cvariable_uparrow, 26, false)
QX_VARIABLE_PLAIN(cvariable_downarrow, 27, false)
QX_VARIABLE_PLAIN(cvariable_updownarrow, 28, false)
QX_VARIABLE_PLAIN(cvariable_leftarrow, 29, false)
QX_VARIABLE_PLAIN(cvariable_rightarrow, 30, false)
QX_VARIABLE_PLAIN(cvariable_leftrightarrow, 31, false)
QX_VARIABLE_PLAIN(cvariable_division, 32, false)
QX_VARIABLE_PLAIN(cvariable_lbbracket, 33, true)
QX_VARIABLE_PLAIN(cvariable_rbbracket, 34, true)
QX_VARIABLE_PLAIN(cvariable_rdivision, 35, false)
QX_VARIABLE_PLAIN(cvariable_backslash, 36, false)
QX_VARIABLE_PLAIN(cvariable_cross, 37, false)
QX_VARIABLE_PLAIN(cvariable_lopenbracket, 39, true)
QX_VARIABLE_PLAIN(cvariable_ropenbracket, 40, true)
QX_VARIABLE_PLAIN(cvariable_overtilde, 41, true)
QX_VARIABLE_PLAIN(cvariable_overhat, 42, true)
QX_VARIABLE_INTEGRAL(cvariable_oint_arrow_r, 43)
QX_VARIABLE_INTEGRAL(cvariable_oint_arrow_l, 44)
QX_VARIABLE_PLAIN(cvariable_sright_lleft_arrows, 45, false)
QX_VARIABLE_PLAIN(cvariable_lright_sleft_arrows, 46, false)
QX_VARIABLE_PLAIN(cvariable_lright_lleft_arrows, 47, false)
QX_VARIABLE_PLAIN(cvariable_sright_lleft_harpoons, 48, false)
QX_VARIABLE_PLAIN(cvariable_lright_sleft_harpoons, 49, false)
QX_VARIABLE_PLAIN(cvariable_lright_lleft_harpoons, 50, false)
QX_VARIABLE_PLAIN(cvariable_left_harpoon_up, 51, false)
QX_VARIABLE_PLAIN(cvariable_left_harpoon_down, 52, false)
QX_VARIABLE_PLAIN(cvariable_right_harpoon_up, 53, false)
QX_VARIABLE_PLAIN(cvariable_right_harpoon_down, 54, false)
QX_VARIABLE_PLAIN(cvariable_angle_division, 55, false)
QX_VARIABLE_PLAIN(cvariable_angle_division_variable, 56, false)
QX_VARIABLE_PLAIN(cvariable_vertical_triple_line, 57, false)
QX_VARIABLE_PLAIN(cvariable_horizontal_triple_line, 58, false)
QX_VARIABLE_PLAIN(cvariable_horizontal_transparent_line, 59, false)
QX_VARIABLE_PLAIN(cvariable_rsqrt, 62, false)
QX_VARIABLE_PLAIN(cvariable_ulcorner, 63, true)
QX_VARIABLE_PLAIN(cvariable_urcorner, 64, true)
QX_VARIABLE_PLAIN(cvariable_llcorner, 65, true)
QX_VARIABLE_PLAIN(cvariable_lrcorner, 66, true)
QX_VARIABLE_PLAIN(cvariable_ullcorner, 67, true)
QX_VARIABLE_PLAIN(cvariable_ulrcorner, 68, true)
QX_VARIABLE_PLAIN(cvariable_unknown, kFallbackSubtype, true)

#undef QX_VARIABLE_PLAIN
#undef QX_VARIABLE_INTEGRAL

ceq* cvariable_box::Create(uint32_t style) {
    // MakeVariable is not used because it can attach only a cinfo_stretch, while this node needs a
    // cinfo_boxstyle holding the style. The cleanup rule is the same: a complete node or null.
    ceq* node = ceq::Create(ceq::kStretchy, 38, 0);
    if (node == nullptr) {
        return nullptr;
    }
    node->info = new (std::nothrow) cinfo_boxstyle(style);
    if (node->info == nullptr) {
        ceq::DeleteTree(node);
        return nullptr;
    }
    return node;
}

ceq* cvariable_box::ReadTemplate(ceqn_import_mgr*, myclassarray<mystring>* params, uint32_t sizeIndex) const {
    // The conversion keeps the low 32 bits, so a written -1 becomes style 0xFFFFFFFF. No range
    // check is made on the style. As with the integrals, a bad parameter throws before a node
    // exists.
    return WithSize(Create(static_cast<uint32_t>(SecondParameter(params))), sizeIndex);
}

ceq* cvariable_box::Write(ceqn_export_mgr*, mystring* out, ceq* node) const {
    if (node == nullptr) {
        return nullptr;
    }
    int64_t style = 0;
    // The kind check must come before the cast, since info is a general pointer and another record
    // type would be misread. A node with no record or a different one is written with style 0.
    if (node->info != nullptr && node->info->IsKindOf(cinfo_boxstyle::kClassName)) {
        // Going through int32_t first gives the top bit its sign: 0xFFFFFFFF is written as -1, not
        // 4294967295, and ReadTemplate turns -1 back into the same 32 bits.
        style = static_cast<int32_t>(static_cast<const cinfo_boxstyle*>(node->info)->style);
    }
    return WriteWithSecond(out, node, style);
}
