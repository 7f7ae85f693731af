/*
 * Adds or removes a matrix row or column at the caret, or puts a differently shaped matrix in the
 * place of an old one, so that Undo and Redo can reverse it. For rows and columns, Locate turns
 * the caret into grid indices, cells are linked or unlinked, and the line tables and counts are
 * adjusted to match before the equation is laid out again. Later steps exchange the live tables
 * and caret with stored ones and move the same nodes in or out. Nodes outside the equation belong
 * to the command, which frees them in its destructor. Do works from the new state, Undo from done
 * and Redo from undone.
 */
#include "editing/caction_matrix.h"

#include <algorithm>
#include <new>

#include "editing/ceqn_editor.h"
#include "editing/tree_edit.h"
#include "elements/celem_box.h"
#include "elements/celem_rowbox.h"
#include "model/ceq.h"
#include "model/ceqn.h"

namespace {

// Gives null for a node that is not a matrix template with a matrix record. Once Locate has
// succeeded, the methods below use the result unchecked, because Locate has already made this test
// on the same node.
cinfo_matrix* MatrixRecord(ceq* node) {
    return node != nullptr && node->kind == ceq::kTemplate && node->subtype == ceq::kMatrixTemplate &&
                   node->info != nullptr && node->info->IsKindOf(cinfo_matrix::kClassName)
               ? static_cast<cinfo_matrix*>(node->info)
               : nullptr;
}

using line_table = cinfo_matrix::line[cinfo_matrix::kLines];

// Room for a new entry at `pos`: the entries from there on move one up.
void ShiftUp(line_table& t, uint32_t pos) {
    // Runs from the top down so that an entry is copied before it is overwritten. The table has a
    // fixed length, so the last entry drops out.
    for (uint32_t i = cinfo_matrix::kLines - 1; i > pos; --i) {
        t[i] = t[i - 1];
    }
    if (pos < cinfo_matrix::kLines) {
        t[pos] = cinfo_matrix::line{};
    }
}

// The entry at `pos` goes; the later ones move one down.
void ShiftDown(line_table& t, uint32_t pos) {
    // Runs upward, the opposite of ShiftUp, for the same reason: the source of a copy must not
    // have been overwritten yet. The last slot has no successor and is emptied separately.
    for (uint32_t i = pos; i + 1 < cinfo_matrix::kLines; ++i) {
        t[i] = t[i + 1];
    }
    t[cinfo_matrix::kLines - 1] = cinfo_matrix::line{};
}

// The lines of the other direction after a row or column was added at `pos`: ends at or after it move on, starts
// after it too, so a line that starts at the new row or column takes it in.
void Widen(line_table& t, uint32_t pos) {
    for (cinfo_matrix::line& l : t) {
        if (l.node != nullptr) {
            // For a line from 1 to 2, a column added at 0 gives 2 to 3, one added at 1 or 2 gives
            // 1 to 3, and one added at 3 changes nothing.
            l.first += l.first > pos ? 1 : 0;
            l.last += l.last >= pos ? 1 : 0;
        }
    }
}

// The same after the row or column at `pos` went: a line that spanned only it is cleared (its node stays with the
// command that keeps the old tables).
void Shrink(line_table& t, uint32_t pos) {
    for (cinfo_matrix::line& l : t) {
        if (l.node == nullptr) {
            continue;
        }
        // Signed 64-bit values let an end at 0 drop to -1 instead of wrapping. A line from 1 to 2
        // becomes 1 to 1 when column 1 or 2 goes; a line from 1 to 1 becomes 1 to 0 when column 1
        // goes, which is the empty span cleared below.
        const int64_t first = static_cast<int64_t>(l.first) - (l.first > pos ? 1 : 0);
        const int64_t last = static_cast<int64_t>(l.last) - (l.last >= pos ? 1 : 0);
        if (last < 0 || first > last) {
            l = cinfo_matrix::line{};
        } else {
            l.first = static_cast<uint32_t>(first);
            l.last = static_cast<uint32_t>(last);
        }
    }
}

// Copies the line entries with their node pointers, not the nodes. The stored and the live tables
// can therefore name the same line node, and SwapTables has to work out which side owns it.
matrix_grid_tables ReadTables(const cinfo_matrix& m) {
    matrix_grid_tables t;
    t.rows = m.rows;
    t.columns = m.columns;
    std::copy(std::begin(m.hlines), std::end(m.hlines), std::begin(t.hlines));
    std::copy(std::begin(m.vlines), std::end(m.vlines), std::begin(t.vlines));
    return t;
}

void WriteTables(cinfo_matrix& m, const matrix_grid_tables& t) {
    m.rows = t.rows;
    m.columns = t.columns;
    std::copy(std::begin(t.hlines), std::end(t.hlines), std::begin(m.hlines));
    std::copy(std::begin(t.vlines), std::end(t.vlines), std::begin(m.vlines));
}

// Searches both directions and the full tables, regardless of the current row and column counts,
// since the answer decides whether the command may free the node.
bool HasLine(const cinfo_matrix& m, const ceq* node) {
    for (uint32_t i = 0; i < cinfo_matrix::kLines; ++i) {
        if (m.hlines[i].node == node || m.vlines[i].node == node) {
            return true;
        }
    }
    return false;
}

// The state is a set of plain pointers. They stay usable across Undo and Redo because removed
// cells and matrices are unlinked and kept, not deleted.
matrix_caret_state ReadCaret(const ceqn_editor& e) {
    return {e.selFromBox, e.selToBox, e.selFromElement, e.selToElement, e.currentBox, e.caretElement,
            e.hasSelection};
}

void WriteCaret(ceqn_editor& e, const matrix_caret_state& s) {
    e.selFromBox = s.fromBox;
    e.selToBox = s.toBox;
    e.selFromElement = s.fromElement;
    e.selToElement = s.toElement;
    e.currentBox = s.currentBox;
    e.caretElement = s.caretElement;
    e.hasSelection = s.hasSelection;
}

// The two flags are cleared after the new-node flags are set, so they end up clear whatever bits
// the first call sets. That marks the whole tree for layout and painting before the edit is
// finished.
void LayOutAll(ceqn_editor& e) {
    ceqn::SetFlagsRecursive(e.GetRoot(), ceq::kFlagsNew, true);
    ceqn::SetFlagsRecursive(e.GetRoot(), ceq::kFlagLaidOut | ceq::kFlagPaintValid, false);
    e.FinishEdit(nullptr, true);
}

}  // namespace

// ---- Rows and columns ----

caction_matrix_shape::~caction_matrix_shape() {
    // Frees what is outside the equation at this moment. PutBack empties keptColumn and keptCells
    // when it links their nodes, so nodes that went back into the tree are not freed here.
    tree_edit::DeleteDetached(keptColumn);
    for (ceq* cell : keptCells) {
        tree_edit::DeleteDetached(cell);
    }
    for (ceq* line : heldLines) {
        tree_edit::DeleteDetached(line);
    }
}

// Finds the matrix around the caret and the zero-based column and row of the caret's cell: third
// column, second row gives 2 and 1. The member and both outputs are written only on success, so a
// refused command leaves them as they were.
bool caction_matrix_shape::Locate(uint32_t* column, uint32_t* row) {
    ceqn_editor* e = editor;
    if (e == nullptr || e->currentBox == nullptr) {
        return false;
    }
    ceq* m = ceq::FindTemplateOfSubtype(e->currentBox, ceq::kMatrixTemplate);
    const cinfo_matrix* info = MatrixRecord(m);
    if (info == nullptr) {
        return false;
    }
    ceq* cell = nullptr;
    // The caret may sit deep inside a cell's content, so this climbs to the first box that lies
    // directly in a row box.
    for (ceq* n = e->currentBox; n != nullptr && n != m; n = n->parent) {
        if (n->kind == ceq::kBox && n->parent != nullptr && n->parent->kind == ceq::kRowBox) {
            cell = n;
            break;
        }
    }
    // If that row box is not a direct child of the matrix, the box belongs to some inner structure
    // and not to the grid, so the command is refused.
    if (cell == nullptr || cell->parent->parent != m) {
        return false;
    }
    uint32_t c = 0;
    // The walk is limited by the recorded counts as well as by the child list, so a child beyond
    // the recorded grid is not accepted as a cell.
    for (ceq* col = m->firstChild; col != nullptr && c < info->columns; col = col->next, ++c) {
        if (col != cell->parent) {
            continue;
        }
        uint32_t r = 0;
        for (ceq* x = col->firstChild; x != nullptr && r < info->rows; x = x->next, ++r) {
            if (x == cell) {
                matrix = m;
                *column = c;
                *row = r;
                return true;
            }
        }
        return false;
    }
    return false;
}

namespace {

// Links `node` into `parent` so that it becomes child number `pos` (or the last child).
void LinkAt(ceq* parent, uint32_t pos, ceq* node) {
    // The child lookup takes a signed 16-bit index, so larger positions skip it instead of turning
    // negative. A position without a child means appending: position 3 in a matrix of three
    // columns puts the node last.
    ceq* at = pos < 0x8000 ? ceq::GetChildAt(parent, static_cast<int16_t>(pos)) : nullptr;
    if (at != nullptr) {
        ceq::InsertListBefore(at, node);
    } else if (parent->firstChild != nullptr) {
        ceq::InsertListAfter(ceq::LastSibling(parent->firstChild), node);
    } else {
        ceq::SetChildren(parent, node);
    }
}

}  // namespace

// Hands the kept part back to the tree and forgets it, which also ends the command's ownership. Do
// of the add command uses it for the first insertion, so that and a later Redo place the nodes in
// the same way.
void caction_matrix_shape::PutBack() {
    if (kind == kColumn) {
        if (keptColumn != nullptr) {
            LinkAt(matrix, linePos, keptColumn);
            keptColumn = nullptr;
        }
        return;
    }
    size_t i = 0;
    // Kept cells are stored in column order, one for each column, so walking both lists together
    // returns every cell to its own column.
    for (ceq* col = matrix->firstChild; col != nullptr && i < keptCells.size(); col = col->next, ++i) {
        LinkAt(col, cellPos, keptCells[i]);
    }
    keptCells.clear();
}

// The reverse of PutBack: the nodes are unlinked but not freed, so the same ones can return and
// saved caret pointers into them remain valid.
void caction_matrix_shape::TakeOut() {
    if (kind == kColumn) {
        keptColumn = ceq::GetChildAt(matrix, static_cast<int16_t>(linePos));
        ceq::Unlink(keptColumn);
        return;
    }
    keptCells.clear();
    for (ceq* col = matrix->firstChild; col != nullptr; col = col->next) {
        ceq* cell = ceq::GetChildAt(col, static_cast<int16_t>(cellPos));
        ceq::Unlink(cell);
        keptCells.push_back(cell);
    }
}

// Exchanges the live tables with the stored ones, so calling it twice restores the first state. It
// then rebuilds the list of line nodes that the command has to free.
void caction_matrix_shape::SwapTables() {
    cinfo_matrix* info = MatrixRecord(matrix);
    const matrix_grid_tables current = ReadTables(*info);
    WriteTables(*info, otherTables);
    otherTables = current;
    heldLines.clear();
    for (const line_table* t : {&otherTables.hlines, &otherTables.vlines}) {
        for (const cinfo_matrix::line& l : *t) {
            // A node still named by the live tables belongs to the equation and must not be held.
            // The search in heldLines keeps a node named by several entries from being listed, and
            // later deleted, twice.
            if (l.node != nullptr && !HasLine(*info, l.node) &&
                std::find(heldLines.begin(), heldLines.end(), l.node) == heldLines.end()) {
                heldLines.push_back(l.node);
            }
        }
    }
}

// A swap rather than a plain restore: Undo stores the caret that Redo will need, and the other way
// round.
void caction_matrix_shape::ExchangeCaret() {
    const matrix_caret_state current = ReadCaret(*editor);
    WriteCaret(*editor, saved);
    saved = current;
}

// Takes indices in the changed grid, so the cells must be linked or unlinked before the call.
void caction_matrix_shape::PlaceCaret(uint32_t column, uint32_t row) {
    ceqn_editor* e = editor;
    ceq* cell = ceq::GetChildAt(ceq::GetChildAt(matrix, static_cast<int16_t>(column)), static_cast<int16_t>(row));
    e->DropSelection();
    e->currentBox = cell;
    e->caretElement = cell != nullptr ? cell->firstChild : nullptr;
}

void caction_matrix_shape::Finish() { LayOutAll(*editor); }

// Serves Undo and Redo of both commands. Undoing an add takes the part out and undoing a removal
// puts it back, so the direction follows from where the part is now. Layout comes last, when the
// child nodes, counts and line tables agree again.
bool caction_matrix_shape::Step(uint32_t from, uint32_t to) {
    if (editor == nullptr || matrix == nullptr || state != from) {
        return false;
    }
    if (PartIsOut()) {
        PutBack();
    } else {
        TakeOut();
    }
    SwapTables();
    ExchangeCaret();
    Finish();
    state = to;
    return true;
}

bool caction_matrix_shape::Undo() { return Step(kDone, kUndone); }

bool caction_matrix_shape::Redo() { return Step(kUndone, kDone); }

bool caction_matrix_add::Do(uint32_t what, uint8_t before) {
    uint32_t column = 0;
    uint32_t row = 0;
    if (state != kNew || (what != kRow && what != kColumn) || !Locate(&column, &row)) {
        return false;
    }
    cinfo_matrix* info = MatrixRecord(matrix);
    // The file format holds at most 32 rows and columns: a further one could not be written or read back.
    if ((what == kColumn ? info->columns : info->rows) >= cinfo_matrix::kLines) {
        return false;
    }
    kind = what;
    beforeFlag = before != 0 ? 1 : 0;
    // With the caret in column 1, adding after it gives position 2, while adding before it gives
    // position 1 and moves the old column 1 to 2. The index of the other direction stays that of
    // the caret, so the caret later lands in the new part beside its old cell.
    linePos = what == kColumn && before == 0 ? column + 1 : column;
    cellPos = what == kRow && before == 0 ? row + 1 : row;
    // Every new node is made before anything changes; the new cells take the size of the caret's cell.
    ceq* refColumn = ceq::GetChildAt(matrix, static_cast<int16_t>(column));
    const uint32_t cellSize = ceq::GetSizeIndex(editor->currentBox);
    if (what == kColumn) {
        ceq* col = celem_rowbox::Create(info->columnAlign, info->rowAlign);
        if (col == nullptr) {
            return false;
        }
        col->size = refColumn->size;
        ceq* last = nullptr;
        for (uint32_t r = 0; r < info->rows; ++r) {
            ceq* cell = celem_box::Create(0, cellSize);
            if (cell == nullptr) {
                tree_edit::DeleteDetached(col);
                return false;
            }
            if (last == nullptr) {
                ceq::SetChildren(col, cell);
            } else {
                ceq::AppendSiblings(last, cell);
            }
            last = cell;
        }
        // The finished column is handed to the command while still detached, so PutBack below can
        // link it just as Redo does.
        keptColumn = col;
    } else {
        for (uint32_t c = 0; c < info->columns; ++c) {
            ceq* cell = celem_box::Create(0, cellSize);
            if (cell == nullptr) {
                for (ceq* made : keptCells) {
                    tree_edit::DeleteDetached(made);
                }
                // Emptied after the deletions so that the destructor does not free the same cells
                // again.
                keptCells.clear();
                return false;
            }
            keptCells.push_back(cell);
        }
    }
    // Caret and tables are read before anything is linked, because they are the state that Undo
    // brings back.
    saved = ReadCaret(*editor);
    otherTables = ReadTables(*info);
    PutBack();
    if (what == kColumn) {
        // A new column shifts the vertical lines, which are indexed by column, and stretches the
        // horizontal ones, which span columns. With position 2, vertical entry 2 moves to 3 and a
        // horizontal line from 0 to 3 now ends at 4. Rows do the same with the tables exchanged.
        ShiftUp(info->vlines, linePos);
        Widen(info->hlines, linePos);
        ++info->columns;
    } else {
        ShiftUp(info->hlines, cellPos);
        Widen(info->vlines, cellPos);
        ++info->rows;
    }
    PlaceCaret(linePos, cellPos);
    Finish();
    state = kDone;
    return true;
}

bool caction_matrix_del::Do(uint32_t what) {
    uint32_t column = 0;
    uint32_t row = 0;
    if (state != kNew || (what != kRow && what != kColumn) || !Locate(&column, &row)) {
        return false;
    }
    cinfo_matrix* info = MatrixRecord(matrix);
    // The only row or column stays: a matrix without cells has no place for the caret.
    if ((what == kColumn ? info->columns : info->rows) <= 1) {
        return false;
    }
    kind = what;
    linePos = column;
    cellPos = row;
    saved = ReadCaret(*editor);
    // Kept aside because the shifting and shrinking below work directly on the live record.
    const matrix_grid_tables before = ReadTables(*info);
    TakeOut();
    if (what == kColumn) {
        ShiftDown(info->vlines, linePos);
        Shrink(info->hlines, linePos);
        --info->columns;
    } else {
        ShiftDown(info->hlines, cellPos);
        Shrink(info->vlines, cellPos);
        --info->rows;
    }
    // The tables from before the removal stay with the command; the lines it cleared are its own meanwhile.
    otherTables = ReadTables(*info);
    // The old tables go back briefly so that SwapTables can do the real exchange: it installs the
    // reduced tables, leaves the old ones for Undo and collects the line nodes that are no longer
    // in use.
    WriteTables(*info, before);
    SwapTables();
    // After the last of four columns goes, position 3 is limited to 2, the new last column. Both
    // counts are at least 1 here, so the subtraction cannot wrap.
    PlaceCaret(std::min(linePos, info->columns - 1), std::min(cellPos, info->rows - 1));
    Finish();
    state = kDone;
    return true;
}

// ---- Change ----

caction_matrix_change::~caction_matrix_change() { tree_edit::DeleteDetached(outMatrix); }

// Takes over newMatrix even when it refuses. A command that has already run frees it at once,
// because outMatrix may be holding another matrix.
bool caction_matrix_change::Do(ceq* oldMatrix, ceq* newMatrix) {
    ceqn_editor* e = editor;
    if (state != kNew || outMatrix != nullptr) {
        tree_edit::DeleteDetached(newMatrix);
        return false;
    }
    outMatrix = newMatrix;  // freed with the command unless it goes into the equation
    const cinfo_matrix* oldInfo = MatrixRecord(oldMatrix);
    const cinfo_matrix* newInfo = MatrixRecord(newMatrix);
    if (e == nullptr || oldInfo == nullptr || newInfo == nullptr || oldMatrix->firstChild == nullptr ||
        oldMatrix->firstChild->kind != ceq::kRowBox || newMatrix->firstChild == nullptr ||
        newMatrix->firstChild->kind != ceq::kRowBox || oldMatrix == newMatrix || !e->IsInTree(oldMatrix)) {
        return false;
    }
    // Every copy is made before the equation changes: a failed copy leaves it as it was.
    const uint32_t columns = std::min(oldInfo->columns, newInfo->columns);
    // Only the overlap of the two grids is carried over: going from 3 columns and 4 rows to 2
    // columns and 5 rows copies 2 by 4 cells. The fifth row keeps the new matrix's own cells.
    const uint32_t rows = std::min(oldInfo->rows, newInfo->rows);
    std::vector<ceq*> copies;
    std::vector<ceq*> targets;
    bool complete = true;
    ceq* oldCol = oldMatrix->firstChild;
    ceq* newCol = newMatrix->firstChild;
    for (uint32_t c = 0; c < columns && complete; ++c, oldCol = oldCol->next, newCol = newCol->next) {
        if (oldCol == nullptr || newCol == nullptr) {
            complete = false;
            break;
        }
        ceq* oldCell = oldCol->firstChild;
        ceq* newCell = newCol->firstChild;
        for (uint32_t r = 0; r < rows; ++r, oldCell = oldCell->next, newCell = newCell->next) {
            // Cells are cloned, not moved, so the old matrix stays whole for Undo. A missing cell
            // counts as a failed copy, and the break leaves the loop before its step would follow
            // a null pointer.
            ceq* copy = oldCell != nullptr && newCell != nullptr ? ceqn_editor::CloneElement(oldCell) : nullptr;
            if (copy == nullptr) {
                complete = false;
                break;
            }
            copies.push_back(copy);
            targets.push_back(newCell);
        }
    }
    if (!complete) {
        for (ceq* copy : copies) {
            tree_edit::DeleteDetached(copy);
        }
        return false;
    }
    saved = ReadCaret(*e);
    // If the replacement fails, the copies are freed here, while the new matrix is still in
    // outMatrix and goes with the command.
    if (!e->ReplaceNode(oldMatrix, newMatrix)) {
        for (ceq* copy : copies) {
            tree_edit::DeleteDetached(copy);
        }
        return false;
    }
    for (size_t i = 0; i < copies.size(); ++i) {
        // The copy takes the position first, which detaches the new matrix's own cell so that it
        // can be deleted.
        tree_edit::TakePlace(e, targets[i], copies[i]);
        tree_edit::DeleteDetached(targets[i]);
    }
    inMatrix = newMatrix;
    // Ownership changes sides: the new matrix now belongs to the equation and the old one to the
    // command.
    outMatrix = oldMatrix;
    e->DropSelection();
    e->currentBox = newMatrix->firstChild->firstChild;
    e->caretElement = e->currentBox != nullptr ? e->currentBox->firstChild : nullptr;
    LayOutAll(*e);
    state = kDone;
    return true;
}

// One routine for both directions, since inMatrix names the matrix in the equation and outMatrix
// the one held. A failed replacement returns before the pointers, caret or state change, so the
// step can be tried again.
bool caction_matrix_change::Swap(uint32_t toState) {
    ceqn_editor* e = editor;
    if (e == nullptr || inMatrix == nullptr || outMatrix == nullptr || !e->ReplaceNode(inMatrix, outMatrix)) {
        return false;
    }
    std::swap(inMatrix, outMatrix);
    const matrix_caret_state current = ReadCaret(*e);
    WriteCaret(*e, saved);
    saved = current;
    LayOutAll(*e);
    state = toState;
    return true;
}

bool caction_matrix_change::Undo() { return state == kDone && Swap(kUndone); }

bool caction_matrix_change::Redo() { return state == kUndone && Swap(kDone); }

// ---- Entry points ----

bool ceqn_editor::DoMatrixAdd(uint32_t kind, uint8_t before) {
    // A failed allocation gives a null pointer here instead of an exception. The cast in the
    // callback relies on the command passed back being the one created on this line.
    std::unique_ptr<ceqn_action> command(new (std::nothrow) caction_matrix_add(this));
    return RunRecorded(std::move(command), [kind, before](ceqn_action& c) {
        return static_cast<caction_matrix_add&>(c).Do(kind, before);
    });
}

bool ceqn_editor::DoMatrixDelete(uint32_t kind) {
    std::unique_ptr<ceqn_action> command(new (std::nothrow) caction_matrix_del(this));
    return RunRecorded(std::move(command),
                       [kind](ceqn_action& c) { return static_cast<caction_matrix_del&>(c).Do(kind); });
}

bool ceqn_editor::DoMatrixChange(ceq* oldMatrix, ceq* newMatrix) {
    if (oldMatrix == nullptr || newMatrix == nullptr) {
        // The caller gives up the new matrix with this call, so it is freed on the early exit too.
        tree_edit::DeleteDetached(newMatrix);
        return false;
    }
    std::unique_ptr<ceqn_action> command(new (std::nothrow) caction_matrix_change(this));
    if (!command) {
        // Without a command there is nothing to take over the new matrix, so it is freed here.
        tree_edit::DeleteDetached(newMatrix);
    }
    return RunRecorded(std::move(command), [oldMatrix, newMatrix](ceqn_action& c) {
        return static_cast<caction_matrix_change&>(c).Do(oldMatrix, newMatrix);
    });
}
