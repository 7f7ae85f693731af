// The matrix (template 47): a grid of cells with their alignments and the ruling lines between rows and columns.
#pragma once

#include <memory>
#include <vector>

#include "convert/tree/ml_row_box.h"
#include "convert/tree/ml_tree_storage.h"

// Alignment and ruling lines of one cell.
struct MlCellFormat {
    int32_t HorizontalAlign = 1;  // 0 left, 2 right, anything else centred
    int32_t VerticalAlign = 0;    // 1 top, 2 bottom, anything else no alignment written
    uint8_t LineBelow = 0;        // the line below this cell's row passes under the cell
    uint8_t LineRight = 0;        // the line right of this cell's column passes beside the cell
};

class CMlMatrix : public CMlTemplate {
public:
    // Largest grid a matrix is built for; the editor's own limit is far below.
    static constexpr int32_t kMaxRowsOrColumns = 1000;
    // The most rows or columns the editor's matrix holds: the readers that make QXF text for the editor refuse
    // larger grids, so that every matrix they convert opens.
    static constexpr int32_t kMaxEditorLines = 32;
    static constexpr int64_t kMaxCells = 100000;

    // A matrix of empty cells, every cell formatted with the two defaults. Null, before anything is allocated,
    // for a negative count, more than kMaxRowsOrColumns rows or columns, or more than kMaxCells cells. A grid
    // with no rows or no columns is valid.
    static std::unique_ptr<CMlMatrix> Create(int32_t rows, int32_t columns, int32_t verticalDefault,
                                             int32_t horizontalDefault);

    ~CMlMatrix() override;

    bool GenerateMathML(CMlXMLDocument& document, const CMlXMLElement& parent, uint8_t contentMarkup,
                        uint8_t groupInRow, const MlMathMLOptions& options) override;
    std::string GenerateQxf(const MlConvertOptions& options) override;
    // Lines stacked in one column, centred by the matrix and by every cell, without rules ("\substack").
    bool IsCentredStack() const;
    // An array of aligned equations or else "\begin{array}".
    std::string GenerateLatex(const MlLatexOptions& options) override;
    void WriteLatex(std::string& out, const MlLatexOptions& options) override;
    std::string GenerateAsciiMath(const MlAsciiMathOptions& options) override;
    void AppendAsciiMath(std::string& out, const MlAsciiMathOptions& options) override;
    std::string GenerateWolframAlpha(const MlAsciiMathOptions& options) override;
    std::string GenerateMathSpeech(const MlMathSpeechOptions& options) override;
    void WriteMathSpeech(std::string& out, const MlMathSpeechOptions& options) override;

    // Cases as TeX sets them: one or two columns, every cell flush left, no rules, the default row alignment.
    bool IsCasesLayout() const;
    // The rows of such a matrix as amsmath's "cases" environment, which puts the opening brace before them and a
    // quad between the columns.
    void WriteCasesLatex(std::string& out, const MlLatexOptions& options);

    // Braces the cell written into `out` from `cell` on when it begins a row with "[" or "*", which "\\" (and
    // the opening of an environment) would take for its option.
    static void GuardRowStart(std::string& out, size_t cell);

    int32_t GetRows() const { return rows_; }
    int32_t GetColumns() const { return columns_; }
    // The cell in the row and column (both from 0); null outside the grid.
    CMlBox* GetCell(int32_t row, int32_t column) const;
    // Replaces the cell's whole format; false, changing nothing, outside the grid.
    bool SetLine(int32_t row, int32_t column, int32_t horizontalAlign, int32_t verticalAlign, uint8_t lineBelow,
                 uint8_t lineRight);
    // The cell's format; for a position outside the grid the defaults the matrix was made with, no lines.
    MlCellFormat GetFormat(int32_t row, int32_t column) const;
    // The extra space below the row, which the window keeps in the row's cells (the line spacing below a cell, the
    // greatest of the row's): a length in the window's units (1 percent of the size, 2 point, 3 Q, 4 millimetre,
    // 5 inch, 6 pica). A row outside, a length of no unit or not finite is ignored; of two lengths given one row
    // the greater stays.
    void SetRowSpaceAfter(int32_t row, int32_t unit, double value);
    // The extra space above the row, as the window keeps it (the line spacing above a cell, the greatest of the
    // row's), in the same units and on the same terms.
    void SetRowSpaceBefore(int32_t row, int32_t unit, double value);

private:
    // Aligned equations: two or more columns aligned right, left, right... in every row, the default row
    // alignment and no rules.
    bool IsAlignedLayout() const;
    // Aligned equations whose left columns hold relations: the aligned layout above, every cell of a left column
    // empty or beginning with a relation sign, and one at least beginning with one.
    bool IsRelationPairs() const;
    CMlMatrix(int32_t rows, int32_t columns, int32_t verticalDefault, int32_t horizontalDefault);
    // One cell of an array: in a group, or after an empty group when it begins with a relation.
    static void WriteArrayCell(std::string& out, CMlBox* cell, const MlLatexOptions& options);
    // The rows of the array's body, cells apart by "&", rows by "\\\\" and the first column's rule below ("\\hline");
    // `rules` the column layout's rule right of each column, where a cell whose rule differs is written
    // "\\multicolumn{1}" with its own (empty: every cell as its column has it).
    void WriteArrayRows(std::string& out, const MlLatexOptions& options, const std::vector<uint8_t>& rules);
    // Whether a cell that begins with a relation holds that sign alone.
    static bool IsLoneSign(const CMlBox* cell);
    // The relation pairs as plain LaTeX's array, each relation in a centred column of its own.
    void WriteRelationPairs(std::string& out, const MlLatexOptions& options);

    bool Inside(int32_t row, int32_t column) const {
        return row >= 0 && row < rows_ && column >= 0 && column < columns_;
    }
    size_t IndexOf(int32_t row, int32_t column) const {
        return static_cast<size_t>(column) * static_cast<size_t>(rows_) + static_cast<size_t>(row);
    }
    // The break after the row: "\\\\", and the row's extra space in brackets where it has one; the next row's
    // space above it after that, as TeX's "\\noalign{\\vskip...}" (the web's renderers have none: there it joins the
    // space in brackets, with the note).
    void WriteRowBreak(std::string& out, int32_t row, const MlLatexOptions& options) const;
    // True when the ruling line below the row (right of the column) passes some cell.
    bool RowHasLine(int32_t row) const;
    bool ColumnHasLine(int32_t column) const;

    int32_t rows_ = 0;
    int32_t columns_ = 0;
    int32_t verticalDefault_ = 0;
    int32_t horizontalDefault_ = 0;
    // Column by column, the cell in `column` and `row` at column * rows + row; the cells are the first children
    // in the same order. In a tree storage, the formats lie in the storage too.
    MlTreeVector<MlCellFormat> formats_;
    struct RowSpace {
        int32_t Unit = 0;
        double Value = 0.0;
    };
    std::vector<RowSpace> rowSpaces_;        // by row; empty when no row has one
    std::vector<RowSpace> rowSpacesBefore_;  // by row, the space above it; empty when no row has one
    // Keeps a row's space in `spaces`, the greater of two.
    void KeepRowSpace(std::vector<RowSpace>& spaces, int32_t row, int32_t unit, double value);
    // The space in `spaces` of the row; none outside.
    static RowSpace RowSpaceOf(const std::vector<RowSpace>& spaces, int32_t row);
};
