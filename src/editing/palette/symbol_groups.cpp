// Symbol groups 0 to 17: Greek letters, arrows, sets and relations, dots, operators, letter-like and
// miscellaneous symbols, shapes (one symbol of the symbol table per item) and the blackboard, calligraphic and
// fraktur capitals.
#include <cstdint>
#include <iterator>

#include "editing/palette/palette_groups.h"
#include "elements/celem_accent.h"
#include "elements/celem_char.h"
#include "model/ceq.h"

namespace {

// Symbol ids per item.
// Group 0, upper-case Greek letters.
constexpr uint16_t kUgreek[] = {
    0, 2, 14, 7, 10, 53, 11, 45, 16, 18, 19, 27, 28, 52, 30, 33, 36, 41, 44, 48, 32, 5, 34, 29};
// Group 1, lower-case Greek letters.
constexpr uint16_t kLgreek[] = {
    57, 81, 197, 163, 501, 530, 189, 460, 233, 239, 240, 294, 339, 528, 348, 376, 400, 418, 458, 498, 375, 133,
    391, 347};
// Group 2, arrows.
constexpr uint16_t kArrow[] = {
    248, 401, 275, 278, 20, 37, 23, 25, 252, 21, 276, 24, 253, 404, 251, 406, 493, 177, 46, 9, 494, 47, 499, 178,
    250, 403, 249, 402, 405, 254, 708, 709, 495, 496, 179, 180, 710, 711, 476, 477, 551, 549, 552, 550, 22, 38,
    279, 280, 698, 286, 697, 277};
// Group 3, set operations and membership.
constexpr uint16_t kCup[] = {
    437, 451, 128, 147, 431, 433, 429, 430, 438, 452, 439, 453, 226, 312, 432, 434, 42, 43, 4, 6, 519, 522, 520,
    72, 657, 658, 659, 660, 661, 662, 664, 663};
// Group 4, negated sets and membership (items 32 to 35 are struck sets).
constexpr uint16_t kNcup[] = {
    557, 558, 606, 607, 559, 560, 608, 609, 440, 454, 508, 510, 441, 455, 509, 511, 615, 617, 614, 616, 329, 333,
    330, 334, 603, 605, 602, 604, 671, 672, 611, 610};
// Group 5, order relations.
constexpr uint16_t kLeq[] = {
    574, 575, 380, 442, 257, 198, 258, 199, 259, 200, 186, 185, 264, 214, 261, 211, 265, 215, 260, 210, 262, 212,
    263, 213, 269, 202, 270, 203};
// Group 6, negated order relations.
constexpr uint16_t kNleq[] = {
    318, 311, 323, 331, 315, 308, 316, 309, 272, 206, 273, 207, 317, 310, 324, 332};
// Group 7, triangles and related operators.
constexpr uint16_t kTriangle[] = {
    469, 472, 474, 468, 514, 515, 491, 492, 335, 337, 336, 338, 268, 399, 93, 92, 101, 102, 99, 100, 301, 570, 571,
    572, 284, 411, 17, 104};
// Group 8, dots and quotation marks.
constexpr uint16_t kDddot[] = {
    459, 80, 562, 246, 130, 561, 79, 162, 517, 679, 681, 680, 682, 683, 684, 685, 686, 687, 621, 622, 623, 624,
    625, 626};
// Group 9, equivalence and similarity relations.
constexpr uint16_t kDoteqdot[] = {
    173, 409, 193, 172, 135, 184, 471, 188, 419, 60, 420, 144, 67, 65, 68, 69, 527, 61, 127, 3, 416, 417, 289, 366,
    304, 563, 564, 565, 627, 628};
// Group 10, operators.
constexpr uint16_t kPm[] = {
    378, 291, 187, 304, 379, 293, 464, 169, 414, 677, 678, 692, 170, 63, 436, 166, 134, 126, 129, 131, 103, 466,
    256, 408, 516, 157, 500, 49};
// Group 11, circled and boxed operators.
constexpr uint16_t kOplus[] = {
    350, 349, 352, 351, 140, 141, 139, 691, 108, 107, 109, 690, 85, 343, 502, 88, 688, 106, 689, 89};
// Group 12, quantifiers and letter-like symbols.
constexpr uint16_t kTherefore[] = {
    195, 192, 168, 12, 66, 307, 13, 288, 15, 35, 56, 526, 181, 225, 238, 1, 218, 222, 568, 423};
// Group 13, miscellaneous symbols.
constexpr uint16_t kEtc[] = {
    373, 190, 227, 505, 82, 156, 204, 143, 580, 581, 582, 583, 191, 540, 541, 569, 544, 182, 573, 635, 142, 427,
    219, 167, 91, 98, 97, 8, 194, 302, 415, 138, 154, 40, 31, 456};
// Group 14, geometric shapes.
constexpr uint16_t kShap[] = {
    588, 589, 590, 591, 595, 596, 594, 597, 598, 599, 592, 593, 600, 601};

// Items 32 to 35 of group 4: the subset or superset sign and the accent kind struck through it.
struct struck_set {
    uint16_t id;
    uint32_t strokeKind;
};
constexpr uint32_t kFirstStruckSet = 32;
constexpr struck_set kStruckSets[] = {{437, 0}, {451, 0}, {437, 17}, {451, 17}};

constexpr uint32_t kStyleBlackboard = 33;
constexpr uint32_t kStyleCalligraphic = 34;
constexpr uint32_t kStyleFraktur = 35;
constexpr uint32_t kLetters = 26;

}  // namespace

bool cdo_symbol_list::InsertItem(uint32_t item, ceq_infoholder& holder) {
    return item < ids_.size() && celem_char::InsertSymbol(editor, &holder, ids_[item]);
}

// The struck sign is one insertion: the stroke hangs on the new character before the command records it, so
// that Undo takes both away and Redo brings the sign back struck.
bool cdo_ncup::InsertItem(uint32_t item, ceq_infoholder& holder) {
    if (item < kFirstStruckSet || item >= kFirstStruckSet + std::size(kStruckSets)) {
        return cdo_symbol_list::InsertItem(item, holder);
    }
    const struck_set& s = kStruckSets[item - kFirstStruckSet];
    if (!celem_char::InsertSymbol(editor, &holder, s.id)) {
        return false;
    }
    ceq_infoholder stroke;  // the stroke goes with the character; its own record is not needed
    // Should the stroke find no memory, the plain sign stays in and is the step recorded.
    celem_accent::Insert(editor, &stroke, holder.GetInsertedNode(), celem_accent::kThrough, s.strokeKind);
    return true;
}

bool cdo_styled_letters::InsertItem(uint32_t item, ceq_infoholder& holder) {
    return item < kLetters && celem_char::InsertCharWithStyle(editor, &holder, 'A' + item, style_);
}

cdo_ugreek::cdo_ugreek(ceqn_editor* owner) : cdo_symbol_list(owner, kUgreek) {}
cdo_lgreek::cdo_lgreek(ceqn_editor* owner) : cdo_symbol_list(owner, kLgreek) {}
cdo_arrow::cdo_arrow(ceqn_editor* owner) : cdo_symbol_list(owner, kArrow) {}
cdo_cup::cdo_cup(ceqn_editor* owner) : cdo_symbol_list(owner, kCup) {}
cdo_ncup::cdo_ncup(ceqn_editor* owner) : cdo_symbol_list(owner, kNcup) {}
cdo_leq::cdo_leq(ceqn_editor* owner) : cdo_symbol_list(owner, kLeq) {}
cdo_nleq::cdo_nleq(ceqn_editor* owner) : cdo_symbol_list(owner, kNleq) {}
cdo_triangle::cdo_triangle(ceqn_editor* owner) : cdo_symbol_list(owner, kTriangle) {}
cdo_dddot::cdo_dddot(ceqn_editor* owner) : cdo_symbol_list(owner, kDddot) {}
cdo_doteqdot::cdo_doteqdot(ceqn_editor* owner) : cdo_symbol_list(owner, kDoteqdot) {}
cdo_pm::cdo_pm(ceqn_editor* owner) : cdo_symbol_list(owner, kPm) {}
cdo_oplus::cdo_oplus(ceqn_editor* owner) : cdo_symbol_list(owner, kOplus) {}
cdo_therefore::cdo_therefore(ceqn_editor* owner) : cdo_symbol_list(owner, kTherefore) {}
cdo_etc::cdo_etc(ceqn_editor* owner) : cdo_symbol_list(owner, kEtc) {}
cdo_shap::cdo_shap(ceqn_editor* owner) : cdo_symbol_list(owner, kShap) {}
cdo_mathbb::cdo_mathbb(ceqn_editor* owner) : cdo_styled_letters(owner, kStyleBlackboard) {}
cdo_mathcal::cdo_mathcal(ceqn_editor* owner) : cdo_styled_letters(owner, kStyleCalligraphic) {}
cdo_mathfrak::cdo_mathfrak(ceqn_editor* owner) : cdo_styled_letters(owner, kStyleFraktur) {}
