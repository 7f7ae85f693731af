// The insertion of a new template at the editing engine's caret, shared by every template's Insert: the
// template and its children take the current size, colour and explicit-size flag, an active selection is removed
// (or, when it holds nothing, dropped), the holder receives the undo record, the template is linked at the caret
// and the caret moves to the start of the receiving box.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "templates/template_common.h"

class ceq;
class ceq_infoholder;
class ceqn_editor;

namespace tmpl {

// Gives `node` the editor's current size index, colour id and explicit-size flag, unless `keepTemplate` (then the
// node stays as made). Child i takes the size that sizes[i] gives of the current size (children beyond the list
// take the current size itself) and the colour and flag as well.
void ApplyInsertAttributes(const ceqn_editor* editor, ceq* node, std::initializer_list<slot_size> sizes,
                           bool keepTemplate = false);
// The same attributes on one node at a size index.
void ApplyNodeAttributes(const ceqn_editor* editor, ceq* node, uint32_t sizeIndex);

// The steps after the attributes: removes or drops the selection, hands the holder its record, links the
// template at the caret and puts the caret at the start of `receiving`, which must be a box inside `node`. A null
// `node` or `receiving`, a missing editor or holder, or a refused selection removal deletes the template and
// gives false with the equation unchanged.
bool InsertAtCaret(ceqn_editor* editor, ceq_infoholder* holder, ceq* node, ceq* receiving);

// The n-th child of a node (0 the first); null when there are fewer.
ceq* NthChild(ceq* node, uint32_t n);

// The common case: attributes with the sizes, then InsertAtCaret with child `receivingIndex` as receiving box.
bool InsertSimple(ceqn_editor* editor, ceq_infoholder* holder, ceq* node, std::initializer_list<slot_size> sizes,
                  uint32_t receivingIndex, bool keepTemplate = false);

}  // namespace tmpl
