// Template readers of the QXF parser: matrices, wide accents, strike-through and framed boxes.
#include <memory>
#include <utility>

#include "convert/export/qxf_parser.h"
#include "convert/export/qxf_template_readers.h"
#include "convert/tree/ml_error.h"
#include "convert/tree/ml_frame.h"
#include "convert/tree/ml_matrix.h"
#include "convert/tree/ml_strike.h"
#include "convert/tree/ml_wideaccent.h"

using qxf_template_detail::AttachAndRead;
using qxf_template_detail::Commands;
using qxf_template_detail::Make;
using qxf_template_detail::ReaderScratch;

namespace {

// Holds the line lists of the matrix being read for the length of one ReadMatrix call and gives the enclosing
// matrix its own lists back when the call ends, however it ends: a matrix nested in a cell cannot change the
// lines of the cells that follow it.
class MatrixLineScope {
public:
    MatrixLineScope(std::vector<QxfMatrixLine>& horizontal, std::vector<QxfMatrixLine>& vertical)
        : horizontal_(horizontal), vertical_(vertical), outerHorizontal_(std::move(horizontal)),
          outerVertical_(std::move(vertical)) {
        horizontal_.clear();
        vertical_.clear();
    }
    ~MatrixLineScope() {
        horizontal_ = std::move(outerHorizontal_);
        vertical_ = std::move(outerVertical_);
    }
    MatrixLineScope(const MatrixLineScope&) = delete;
    MatrixLineScope& operator=(const MatrixLineScope&) = delete;

private:
    std::vector<QxfMatrixLine>& horizontal_;
    std::vector<QxfMatrixLine>& vertical_;
    std::vector<QxfMatrixLine> outerHorizontal_;
    std::vector<QxfMatrixLine> outerVertical_;
};

// One column command, checked before anything is built: its body holds a command per cell, which the reader
// scans again as it reads the cells.
struct MatrixColumn {
    std::string_view Body;
    int32_t ColumnAlign = 0;
    int32_t RowAlign = 0;
};

// The number of commands in a column's body, up to `enough`.
size_t CountMatrixCells(std::string_view body, size_t enough) {
    size_t count = 0;
    size_t pos = 0;
    QxfCommand command;
    while (count < enough && CMlQxfParser::ScanCommand(body, pos, command)) {
        ++count;
    }
    return count;
}

}  // namespace

// The "\T" parameters give rows, columns, row alignment and column alignment. The body holds the line commands
// ("\HL", "\VL"), then one "\R" command per column whose body holds one command per row. Everything the text
// claims is checked before the grid is built, so a few bytes claiming a huge or negative grid allocate nothing.
bool CMlQxfParser::ReadMatrix(const QxfTemplateCall& call) {
    static constexpr const char* kAt = "ReadMatrix";
    const std::vector<std::string_view>& parameters = *call.Parameters;
    const int32_t rows = parameters.size() > 1 ? ReadInt(parameters[1]) : 0;
    const int32_t columns = parameters.size() > 2 ? ReadInt(parameters[2]) : 0;
    const int32_t rowAlign = parameters.size() > 3 ? ReadInt(parameters[3]) : 0;
    const int32_t columnAlign = parameters.size() > 4 ? ReadInt(parameters[4]) : 0;

    MatrixLineScope lineScope(HorizontalLines, VerticalLines);
    ReaderScratch scratch;
    scratch.Split(call.Body);
    const Commands& commands = scratch.commands;
    std::vector<std::string_view>& items = scratch.items;
    const size_t count = commands.size();
    if (rows < 0 || columns < 0 || count < static_cast<size_t>(columns)) {
        Fail(MlErrIllegalQxf, kAt);
        return false;
    }

    size_t lineCount = 0;
    for (; lineCount < count; ++lineCount) {
        const QxfCommandInfo& info = commands[lineCount].Info;
        if (info.Name == "\\HL") {
            if (!SetMatrixLine(23, info.Parameters)) {
                return false;
            }
        } else if (info.Name == "\\VL") {
            if (!SetMatrixLine(22, info.Parameters)) {
                return false;
            }
        } else {
            break;
        }
    }
    if (count < lineCount + static_cast<size_t>(columns)) {
        Fail(MlErrIllegalQxf, kAt);
        return false;
    }

    // Texts made on the Mac from version 5.10 on write a column's two alignments the other way round.
    const bool swapped = CreatorPlatform == 1 && CreatorVersion >= 510;
    std::vector<MatrixColumn> layout(static_cast<size_t>(columns));
    for (size_t j = 0; j < layout.size(); ++j) {
        const QxfCommandInfo& info = commands[lineCount + j].Info;
        if (info.Name != "\\R") {
            Fail(MlErrIllegalQxf, kAt);
            return false;
        }
        SplitParametersInto(info.Parameters, items);
        if (items.size() < 2) {
            Fail(MlErrIllegalQxf, kAt);
            return false;
        }
        MatrixColumn& column = layout[j];
        column.Body = info.Body;
        if (CountMatrixCells(column.Body, static_cast<size_t>(rows)) < static_cast<size_t>(rows)) {
            Fail(MlErrIllegalQxf, kAt);
            return false;
        }
        const int32_t a = ReadInt(items[0]);
        const int32_t b = ReadInt(items[1]);
        column.ColumnAlign = swapped ? b : a;
        column.RowAlign = swapped ? a : b;
    }

    // A grid the factory will not build is malformed text, not a shortage of memory.
    std::unique_ptr<CMlMatrix> built = CMlMatrix::Create(rows, columns, rowAlign, columnAlign);
    if (!built) {
        Fail(MlErrIllegalQxf, kAt);
        return false;
    }
    CMlMatrix* matrix = built.release();
    if (!AttachAndRead(*this, call, commands, matrix, {})) {
        return false;
    }
    // A cell's line spacing below it is its row's extra space; a multi-line element or matrix inside the cell
    // reads its own, then the outer cell goes on.
    const LineBeingRead outer = lineBeingRead_;
    for (int32_t j = 0; j < columns; ++j) {
        const MatrixColumn& column = layout[static_cast<size_t>(j)];
        size_t pos = 0;
        QxfCommand cell;
        for (int32_t i = 0; i < rows; ++i) {
            // The column was checked to hold a command per row.
            CMlQxfParser::ScanCommand(column.Body, pos, cell);
            lineBeingRead_ = {nullptr, matrix->GetCell(i, j), i, matrix};
            const bool read = ReadContent(cell.Text, matrix->GetCell(i, j));
            lineBeingRead_ = outer;
            if (!read) {
                return false;
            }
            matrix->SetLine(i, j, column.ColumnAlign, column.RowAlign, HasHorizontalLine(i, j) ? 1 : 0,
                            HasVerticalLine(i, j) ? 1 : 0);
        }
    }
    return true;
}

// ---------------------------------------------------------------------------------------------------------------
// Wide accents, strike-through, framed boxes: a box command, then the symbol command.

bool CMlQxfParser::ReadWide(const QxfTemplateCall& call) {
    static constexpr const char* kAt = "ReadWide";
    ReaderScratch scratch;
    if (!scratch.SplitWithSymbol(*this, call.Body, 1, "\\VS", 1, kAt)) {
        return false;
    }
    const Commands& commands = scratch.commands;
    const std::vector<std::string_view>& items = scratch.items;
    auto* wide = Make<CMlWide>(*this, kAt, ReadInt(items[0]));
    return wide != nullptr && AttachAndRead(*this, call, commands, wide, {{commands[0].Text, wide->contentBox}});
}

bool CMlQxfParser::ReadNegate(const QxfTemplateCall& call) {
    static constexpr const char* kAt = "ReadNegate";
    ReaderScratch scratch;
    if (!scratch.SplitWithSymbol(*this, call.Body, 1, "\\V", 1, kAt)) {
        return false;
    }
    const Commands& commands = scratch.commands;
    const std::vector<std::string_view>& items = scratch.items;
    auto* through = Make<CMlThrough>(*this, kAt, ReadInt(items[0]), -1);
    return through != nullptr && AttachAndRead(*this, call, commands, through, {{commands[0].Text, through->contentBox}});
}

bool CMlQxfParser::ReadTempBox(const QxfTemplateCall& call) {
    static constexpr const char* kAt = "ReadTempBox";
    ReaderScratch scratch;
    if (!scratch.SplitWithSymbol(*this, call.Body, 1, "\\V", 2, kAt)) {
        return false;
    }
    const Commands& commands = scratch.commands;
    const std::vector<std::string_view>& items = scratch.items;
    auto* frame = Make<CMlTempBox>(*this, kAt, ReadInt(items[1]));
    return frame != nullptr && AttachAndRead(*this, call, commands, frame, {{commands[0].Text, frame->contentBox}});
}
