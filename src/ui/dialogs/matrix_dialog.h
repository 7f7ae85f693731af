// The "Matrix" dialog: rows and columns (1 to 31), the vertical alignment, the column alignment and the partition
// lines of a matrix, the lines drawn and edited in a grid view. The matrix palette items insert what it gives; the
// document's Change Matrix command puts it in the place of the matrix at the caret.
#pragma once

#include <vector>

#include <QDialog>
#include <QWidget>

#include <cstdint>
#include <optional>

#include "editing/palette/palette_dialogs.h"
#include "templates/matrix.h"
#include "ui/dialogs/matrix_grid.h"

class QCheckBox;
class QLineEdit;
class ceq;

// The grid view: cells in grey, the gaps between them white with their lines. A click on a gap adds a line over
// the cell under the pointer (or removes the line there), dragging along the gap stretches it, a right click
// cycles its dash style.
class CMatrixView : public QWidget {
public:
    CMatrixView(ctempl_matrix::spec& spec, MatrixGridLayout& layout, QWidget* parent);

    static Qt::PenStyle PenStyleOf(int32_t style);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void EndDrag();

    ctempl_matrix::spec& spec_;
    MatrixGridLayout& layout_;
    bool dragging_ = false;
    int32_t dragLine_ = -1;
    int32_t dragIsHorizontal_ = -1;
    int32_t lastCell_ = -1;
};

class CMatrixDialog : public QDialog {
public:
    static constexpr const char* kCountMessage = "Input the value 1~31";

    // Columns first, as the matrix template counts them.
    CMatrixDialog(QWidget* parent, int32_t columns, int32_t rows);

    // Takes rows, columns, alignments, flags and the lines of an existing matrix, and each column's own alignment.
    void InitFromMatrix(const ceq* matrix);
    // A new matrix template built from the dialog's values (null when it cannot be made). Unless the user chose a
    // column alignment, the columns kept from the matrix taken keep their own alignments.
    ceq* CreateMatrix() const;
    // True once the user has clicked a column alignment.
    bool ColumnAlignChosen() const { return columnAlignChosen_; }

    const ctempl_matrix::spec& Spec() const { return spec_; }
    const MatrixGridLayout& Layout() const { return layout_; }
    CMatrixView* View() const { return view_; }

    void accept() override;

private:
    void OnCountEdited(QLineEdit* edit, bool columns);
    // The controls shown from the values.
    void ShowValues();
    // The column alignment the radio buttons show: the chosen one, the one all the taken columns share, or none
    // (-1) when they differ.
    int32_t ShownColumnAlign() const;

    ctempl_matrix::spec spec_;
    std::vector<uint32_t> columnAligns_;  // each column's own alignment, of the matrix taken
    bool columnAlignChosen_ = false;
    MatrixGridLayout layout_;
    CMatrixView* view_ = nullptr;
    QLineEdit* columnsEdit_ = nullptr;
    QLineEdit* rowsEdit_ = nullptr;
    QCheckBox* sameWidth_ = nullptr;
};

// The palette's dialog service with the matrix dialog in place of its stand-in; every other dialog is asked of
// the service that was installed before.
class CMatrixPaletteDialogs : public palette_dialog_service {
public:
    explicit CMatrixPaletteDialogs(palette_dialog_service* next) : next_(next) {}
    palette_dialog_service* Next() const { return next_; }

    std::optional<ctempl_matrix::spec> RunMatrixDialog(ceqn_editor& engine, uint32_t rows, uint32_t columns) override;

    bool RunFenceTypeDialog(ceqn_editor& engine, fence_type_choice* choice) override {
        return next_->RunFenceTypeDialog(engine, choice);
    }
    void RunHorizontalFenceTypeDialog(ceqn_editor& engine) override { next_->RunHorizontalFenceTypeDialog(engine); }
    bool ChangeFenceType(ceqn_editor& engine, int16_t left, int16_t right) override {
        return next_->ChangeFenceType(engine, left, right);
    }
    std::optional<frame_corner_choice> RunFrameCornerDialog(ceqn_editor& engine, uint32_t presetStyle,
                                                            bool framedBoxFound) override {
        return next_->RunFrameCornerDialog(engine, presetStyle, framedBoxFound);
    }
    bool ChangeFrameType(ceqn_editor& engine, uint32_t style) override {
        return next_->ChangeFrameType(engine, style);
    }
    void OpenSpacingSheet() override { next_->OpenSpacingSheet(); }

private:
    palette_dialog_service* next_;
};
