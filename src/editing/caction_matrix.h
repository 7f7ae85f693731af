// The matrix row and column commands: a row or column added next to the caret's cell or the caret's row or column
// removed, and a reshaped matrix put in place of the old one keeping the cells both shapes have.
//
// A matrix holds its columns as row-box children (kind 3), each with its cells top to bottom, and two tables of
// separator lines in its record: horizontal lines by row (below row i, spanning columns) and vertical lines by
// column (right of column j, spanning rows). The add and delete commands keep the line tables as they were before
// and after the change and exchange them on Undo and Redo, so every line comes back exactly, also one a removal
// cleared; the line nodes out of the tables belong to the command meanwhile.
#pragma once

#include <cstdint>
#include <vector>

#include "editing/ceqn_action.h"
#include "model/info.h"

class ceq;

// The engine's selection and caret, as the matrix commands save and exchange them.
struct matrix_caret_state {
    ceq* fromBox = nullptr;
    ceq* toBox = nullptr;
    ceq* fromElement = nullptr;
    ceq* toElement = nullptr;
    ceq* currentBox = nullptr;
    ceq* caretElement = nullptr;
    uint8_t hasSelection = 0;
};

// The part of a matrix record the row and column commands change.
struct matrix_grid_tables {
    uint32_t rows = 0;
    uint32_t columns = 0;
    cinfo_matrix::line hlines[cinfo_matrix::kLines];
    cinfo_matrix::line vlines[cinfo_matrix::kLines];
};

class caction_matrix_shape : public ceqn_action {
public:
    static constexpr uint32_t kRow = 1;
    static constexpr uint32_t kColumn = 2;

    ~caction_matrix_shape() override;
    bool Do() override { return DoNothing(); }
    bool Undo() override;
    bool Redo() override;

    ceq* matrix = nullptr;
    matrix_caret_state saved;
    uint32_t kind = 0;
    uint32_t cellPos = 0;  // the row added or removed
    uint32_t linePos = 0;  // the column added or removed
    ceq* keptColumn = nullptr;      // a column out of the matrix
    std::vector<ceq*> keptCells;    // a row out of the matrix, one cell per column
    matrix_grid_tables otherTables;  // the tables of the state the matrix is not in
    std::vector<ceq*> heldLines;     // line nodes in no table of the matrix

protected:
    caction_matrix_shape(ceqn_editor* owner, uint32_t type) : ceqn_action(owner, type, true) {}
    // Finds the matrix and the caret's cell; false when the caret is in none.
    bool Locate(uint32_t* column, uint32_t* row);
    // Links the kept row or column in at the stored position.
    void PutBack();
    // Takes the row or column at the stored position out into the command.
    void TakeOut();
    // Exchanges the record's tables with the stored ones and works out which line nodes the command holds.
    void SwapTables();
    void ExchangeCaret();
    void PlaceCaret(uint32_t column, uint32_t row);
    void Finish();
    // Undo (done -> undone) and Redo (undone -> done): the row or column goes in or out, the tables and the caret
    // are exchanged.
    bool Step(uint32_t from, uint32_t to);
    // The row or column is out of the matrix in the command's present state.
    virtual bool PartIsOut() const = 0;
};

class caction_matrix_add final : public caction_matrix_shape {
public:
    explicit caction_matrix_add(ceqn_editor* owner) : caction_matrix_shape(owner, kMatrixAdd) {}
    using caction_matrix_shape::Do;
    // Kind 1 a row, 2 a column; `before` 1 above or left of the caret's cell, 0 below or right. Refused at 32.
    virtual bool Do(uint32_t what, uint8_t before);
    uint8_t beforeFlag = 0;

private:
    bool PartIsOut() const override { return state == kUndone; }
};

class caction_matrix_del final : public caction_matrix_shape {
public:
    explicit caction_matrix_del(ceqn_editor* owner) : caction_matrix_shape(owner, kMatrixDel) {}
    using caction_matrix_shape::Do;
    // Kind 1 the caret's row, 2 its column; refused for the only row or column.
    virtual bool Do(uint32_t what);

private:
    bool PartIsOut() const override { return state == kDone; }
};

class caction_matrix_change final : public ceqn_action {
public:
    explicit caction_matrix_change(ceqn_editor* owner) : ceqn_action(owner, kMatrixChange, true) {}
    ~caction_matrix_change() override;
    bool Do() override { return DoNothing(); }
    // Takes `newMatrix` in every case: it is freed with the command unless it went into the equation.
    virtual bool Do(ceq* oldMatrix, ceq* newMatrix);
    bool Undo() override;
    bool Redo() override;

    matrix_caret_state saved;
    ceq* inMatrix = nullptr;   // in the equation
    ceq* outMatrix = nullptr;  // out of it, owned

private:
    bool Swap(uint32_t toState);
};
