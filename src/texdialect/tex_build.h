// Building equation trees from the TeX dialect: the environment stack that carries face, point size and style bits
// into the nodes of a formula or braced group, the operations that reshape the nodes the grammar's actions build
// (boxes, operands of infix and big-operator templates, matrices, function words), the size pass that settles the
// size indices afterwards, and the action table that plugs all of it into the parser.
//
// Every node is built at size 0. `tex_import_tree` reads `yy_input` and hands the root (a box or a multi-line box)
// to the caller, who owns it; run `yy_set_size` (0, root) before laying it out.
#pragma once

#include <cstdint>

#include "foundation/font/myfont.h"
#include "foundation/myarray.h"

class ceq;
class ceqn;

// Flag bits the reader sets on nodes while it parses. The model names 0x1 to 0x40; these are the reader's own.
inline constexpr uint32_t kYyAlignGiven = 0x80;     // a multi-line box's alignment values were given
inline constexpr uint32_t kYyTakesLeft = 0x100;     // an infix template takes the run before it
inline constexpr uint32_t kYyTakesRight = 0x200;    // ... and the run after it
inline constexpr uint32_t kYyTakesFollowing = 0x400; // a big operator takes the run after it into its first slot
inline constexpr uint32_t kYyOperandMarks = kYyTakesLeft | kYyTakesRight | kYyTakesFollowing;
// An equation template (51) the reader made for a pile that stood bare among other items of a row: taken as an
// operand or a matrix cell on its own, the pile is the slot itself, as the writer wrote it.
inline constexpr uint32_t kYyBarePile = 0x20000;
// An equation template (51) the reader made for a group that held a pile alone ("{{a}\cr{b}\cr}" in braces). As a
// line of a one-column matrix it is the cell's pile, which the matrix's row braces enclose; a further group
// around it clears the mark (the template stands in the cell).
inline constexpr uint32_t kYyGroupPile = 0x1000000;
// The first and the last member of a "\\phantom"'s content: when the whole text is read, the members from one to
// the other go into a box of their own, as the LaTeX reader keeps a phantom's content.
inline constexpr uint32_t kYyPhantomFirst = 0x2000000;
inline constexpr uint32_t kYyPhantomLast = 0x4000000;
// A big operator (not an integral) with scripts and no "\\limits" or "\\nolimits": TeX sets its scripts under and
// over it in display style and beside it elsewhere, which the reader settles when the whole text is read (the mark
// may stay on an operator outside display style, which keeps its scripts beside it; the model ignores it).
inline constexpr uint32_t kYyStyleLimits = 0x10000000;
// A fence of a fixed height that a size word made of a lone delimiter ("\\big(", "\\Big|"): an opening one and the
// next closing one of its height in the same row are joined round what stands between them when the row closes.
inline constexpr uint32_t kYyLoneSizedFence = 0x20000000;
// A line after which "\\noalign{\\hrule}" stood: the matrix made of the lines draws its rule below that row.
inline constexpr uint32_t kYyRuleBelow = 0x8000000;

// The colour id the reader gives the letters, signs and accents a "\\phantom" holds: a stand-in for the white of
// the equation the tree goes into, which tex_adopt_white puts in its place. The dialect has no colours of its own.
inline constexpr uint32_t kYyPhantomColor = 0xFFFFFF;

// How deep operands may nest inside one row (a \over b \over c ..., \sum \sum ... x): deeper chains keep their
// remaining operators as plain items, so that no walk over the tree recurses without bound.
inline constexpr uint32_t kYyMaxOperandNesting = 32;

// One open input, formula or braced group: the face name, style bits (1 bold, 2 italic) and point size its nodes
// get. A size of 0 or less is never applied; style bits are applied when not 0 or when a style word ("\rm",
// "\bf", "\it") gave them.
struct yyenv_t {
    myfont font;
    bool styleGiven = false;
    bool text = false;  // inside the argument of "\\text": plain text, read word by word
};

// The environment stack (no item-release callback; the reader frees the records) and the record last looked at.
extern mystack<yyenv_t*> yy_env_stack;
extern yyenv_t* yy_current_env;

yyenv_t* yyenv_new();  // throws 1 when memory is short
void yyenv_free(yyenv_t* env);
// Pops and frees every record.
void yy_env_clear();

// ---- Tree shaping ----

// A box or multi-line box as it is; anything else (a node stands for its whole sibling list) into a new box; null
// gives an empty box. Null when the box cannot be made.
ceq* yy_make_box(ceq* node);
// A box's children (the box is deleted); a multi-line box inside a new equation template (51); anything else as
// it is. Null for an empty box, and when the template cannot be made (the node is then unchanged).
ceq* yy_box_content(ceq* node);
// Replaces every box of the list by its children; multi-line boxes stay. The head of the list, or null.
ceq* yy_flatten_boxes(ceq* node);
// Deletes the alignment marks of every line of a multi-line box.
void yy_remove_align_marks(ceq* multibox);
// Gives each big operator marked kYyTakesFollowing the run after it (up to the next alignment mark) or the content
// of the box after it, then flattens boxes. The head of the list.
ceq* yy_take_following(ceq* node);
// Gives each infix template marked kYyTakesLeft/kYyTakesRight its operands, then yy_take_following. The head.
ceq* yy_resolve_infix(ceq* node);
// A matrix template (47) made of the group's lines and "&" cells. Null, with the group unchanged, for 32 or more
// rows or columns, a one-line group of fewer than two cells, or when memory is short; else the group is emptied
// and deleted.
ceq* yy_build_matrix(ceq* group);
// Marks (0x4) the letter runs of a box's children that spell a function name while they are variables, and the
// function words whose name the equation's matching would not find there (see ceqn::MatchFunctionName).
void yy_mark_function_words(ceq* node);
// Copies the environment's face, point size and style bits into every node of the list.
void yy_apply_env(ceq* node, const yyenv_t* env);
// The same for one node alone.
void yy_apply_env_node(ceq* node, const yyenv_t* env);
// Style index and own spacing class over a subtree (nodes carrying 0x1, or already set, are left alone).
void yy_apply_text_style(ceq* node, uint32_t style);
void yy_apply_spacing_class(ceq* node, uint32_t spacingClass);

// ---- Sizes ----

// The size pass: the node and its subtree get size s, each template's slots the size their role asks for.
void yy_set_size(uint32_t s, ceq* node);
void yy_set_size_lines(uint32_t s, ceq* multibox);
void yy_set_size_node(uint32_t s, ceq* node);
// Marks a \mathstyle group (0x1) all the way down.
void yy_mark_mathstyle(ceq* node);
// An explicit size over a subtree; the nodes it reaches carry 0x2 and the size pass leaves them alone.
void yy_apply_size(ceq* node, uint32_t s);

// ---- The parser's actions ----

// Puts the tree-building actions into the parser's action table (every production that has one).
void yy_install_tree_actions();
// The parse result of the last accepted text, handed over to the caller (null when there is none).
ceq* yy_take_parse_result();
// Reads `yy_input` with the tree-building actions. The root on success (the caller owns it), null otherwise.
ceq* tex_import_tree();
// Gives the content of the tree's phantoms the equation's white before the tree goes into the equation: the colour
// the LaTeX reader gives a phantom ("Color 128", RGB white), the table's own where it holds that colour, else added
// to the table under the first free id from 128 on; `added` tells that id (0 when nothing was added, as for a tree
// without phantoms). False, nothing changed, when the colour could not be added.
bool tex_adopt_white(ceqn& equation, ceq* tree, uint32_t* added);
