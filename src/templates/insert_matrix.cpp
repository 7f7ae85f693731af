// Inserting a matrix at the caret: the matrix, every column and every cell take the current size, colour and
// explicit-size flag; the caret goes to the first cell of the first column.
#include "editing/ceqn_editor.h"
#include "model/ceq.h"
#include "templates/insert_template.h"
#include "templates/matrix.h"

namespace {

bool InsertMatrix(ceqn_editor* editor, ceq_infoholder* holder, ceq* node) {
    if (editor != nullptr && node != nullptr) {
        const uint32_t s = editor->currentFormat.sizeIndex;
        tmpl::ApplyNodeAttributes(editor, node, s);
        for (ceq* column = node->firstChild; column != nullptr; column = column->next) {
            tmpl::ApplyNodeAttributes(editor, column, s);
            for (ceq* cell = column->firstChild; cell != nullptr; cell = cell->next) {
                tmpl::ApplyNodeAttributes(editor, cell, s);
            }
        }
    }
    ceq* firstCell = node != nullptr && node->firstChild != nullptr ? node->firstChild->firstChild : nullptr;
    return tmpl::InsertAtCaret(editor, holder, node, firstCell);
}

}  // namespace

bool ctempl_matrix::Insert(ceqn_editor* editor, ceq_infoholder* holder, uint32_t columns, uint32_t rows,
                           uint32_t columnAlign, uint32_t rowAlign) {
    return InsertMatrix(editor, holder, Create(columns, rows, columnAlign, rowAlign));
}

bool ctempl_matrix::InsertFromSpec(ceqn_editor* editor, ceq_infoholder* holder, const spec& s) {
    return InsertMatrix(editor, holder, CreateFromSpec(s));
}
