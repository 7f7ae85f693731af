// The MathML reader's tables: a one-column table that is the whole equation becomes a multi-line equation, any
// other table a matrix with the alignments and ruling lines of its cells, and the labels of a labelled table a
// one-column matrix beside it.
#include <algorithm>
#include <memory>

#include "convert/import/mathml/ml_mathml.h"
#include "convert/tree/ml_error.h"
#include "convert/tree/ml_frame.h"
#include "convert/tree/ml_fraction.h"
#include "convert/tree/ml_matrix.h"
#include "convert/tree/ml_multiline.h"
#include "convert/tree/ml_row_space.h"

namespace {

constexpr const char* kReadMTable = "CMlMathML::ReadMTable";
// The largest matrix the editor opens, in rows and in columns.
constexpr int32_t kMaxMatrixSize = 32;
// Labels stand this many half-em spaces away from the matrix.
constexpr int32_t kLabelSpaces = 5;
constexpr int32_t kHalfEmSpace = 4;

// The entry of the list at the index (from 0), or its last entry when the list is shorter; empty for an empty list.
std::string WordAt(const std::vector<std::string>& words, size_t index) {
    if (words.empty()) {
        return std::string();
    }
    return words[std::min(index, words.size() - 1)];
}

int32_t RowAlignCode(const std::string& word) { return word == "top" ? 1 : word == "bottom" ? 2 : 0; }
int32_t ColumnAlignCode(const std::string& word) { return word == "left" ? 0 : word == "right" ? 2 : 1; }
uint8_t DrawsLine(const std::string& word) { return !word.empty() && word != "none" ? 1 : 0; }

bool IsRow(const std::string& name) { return name == "mtr" || name == "mlabeledtr"; }

// The table stands by itself for the whole equation: only style wrappers, rows and semantics lead from it to the
// math element.
bool IsWholeEquation(const CMlXMLNode& table) {
    const CMlXMLNode parent = table.GetParentNode();
    if (parent.IsNull()) {
        return false;
    }
    // The annotations beside it in a "semantics" element are no part of the equation.
    for (const CMlXMLNode& sibling : CMlMathML::GetElements(parent.GetChildNodes(), 0)) {
        const std::string name = sibling.GetNodeName();
        if (!sibling.IsSameNode(table) && name != "annotation" && name != "annotation-xml") {
            return false;
        }
    }
    for (CMlXMLNode node = parent; !node.IsNull() && node.GetNodeType() == CMlXMLNode::kElementNode;
         node = node.GetParentNode()) {
        const std::string name = node.GetNodeName();
        if (name == "math" || name == "mathml") {
            return true;
        }
        // An enclosure that only rules the table's sides is no element of its own either.
        CMlMathML::TableEdges edges;
        if (name != "mstyle" && name != "mrow" && name != "semantics" &&
            !(name == "menclose" && CMlMathML::FindTableEdges(node, edges))) {
            return false;
        }
    }
    return false;
}

}  // namespace

std::vector<std::string> CMlMathML::SplitWords(const std::string& text) {
    std::vector<std::string> words;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        if (end > start) {
            words.push_back(text.substr(start, end - start));
        }
        start = end + 1;
    }
    return words;
}

bool CMlMathML::ReadDivisionTable(const CMlXMLNode& table, const CMlAttribute& style, CMlTemplate* target,
                                  bool& read) {
    constexpr const char* kLocation = "CMlMathML::ReadDivisionTable";
    if (TrimText(table.GetAttribute("columnspacing")) != "0pt" || TrimText(table.GetAttribute("rowspacing")) != "0pt") {
        return false;
    }
    const std::vector<CMlXMLNode> rows = GetElements(table.GetChildNodes(), 0);
    if (rows.size() != 2) {
        return false;
    }
    CMlXMLNode cells[2];
    for (size_t r = 0; r < 2; ++r) {
        const std::vector<CMlXMLNode> inRow = GetElements(rows[r].GetChildNodes(), 0);
        if (!rows[r].IsNamed("mtr") || inRow.size() != 1 || !inRow.front().IsNamed("mtd")) {
            return false;
        }
        cells[r] = inRow.front();
    }
    // The enclosure that is a cell's only element.
    const auto enclosureOf = [](const CMlXMLNode& cell, CMlXMLNode& enclose) {
        const std::vector<CMlXMLNode> inside = GetElements(cell.GetChildNodes(), 0);
        if (inside.size() != 1 || !inside.front().IsNamed("menclose")) {
            return false;
        }
        enclose = inside.front();
        return true;
    };
    // A table centred on the line by name is the division the window centres.
    const int32_t align = TrimText(table.GetAttribute("align")) == "axis" ? 1 : 0;
    CMlXMLNode enclose;
    if (enclosureOf(cells[1], enclose) && enclose.HasAttribute("notation") &&
        TrimText(enclose.GetAttribute("notation")) == "longdiv") {
        auto* division = Append<CMlFraction>(kLocation, &style, target, 14, -1);
        if (division != nullptr) {
            division->SetAlign(align);
        }
        read = division != nullptr && ReadChildren(cells[0].GetChildNodes(), style, division->GetNumerator(), 0, 0) &&
               ReadChildren(enclose.GetChildNodes(), style, division->GetDenominator(), 0, 0);
        return true;
    }
    CMlXMLNode row;
    uint32_t after = 0;
    if (enclosureOf(cells[0], enclose) && DivisionOverBottomLine(enclose, row, after) == 54) {
        auto* division = Append<CMlFraction>(kLocation, &style, target, 55, -1);
        if (division != nullptr) {
            division->SetAlign(align);
        }
        read = division != nullptr &&
               ReadChildren(row.GetChildNodes(), style, division->GetNumerator(), after, 0) &&
               ReadChildren(cells[1].GetChildNodes(), style, division->GetDenominator(), 0, 0);
        return true;
    }
    return false;
}

bool CMlMathML::ReadMTable(const CMlXMLNode& node, const CMlAttribute& style, CMlTemplate* target) {
    // Rules along the table's edges that an enclosure around it drew: the one above the first row and the one
    // below the last stand between an empty row and the table, as a LaTeX array with "\\hline" after its last
    // row has them.
    const TableEdges edges = tableEdges_;
    tableEdges_ = TableEdges{};
    if (bool read = false; !edges.Top && !edges.Bottom && ReadDivisionTable(node, style, target, read)) {
        return read;
    }
    // A table's own frame, as other programs write it ("frame" solid or dashed), is the frame that an enclosure
    // drawing the four sides gives, as this reader takes our own MathML: the table goes into it. The window's frame
    // is drawn solid: a dashed one is the nearest form.
    const std::string frameWord = TrimText(node.GetAttribute("frame"));
    const bool framed = frameWord == "solid" || frameWord == "dashed";
    if (framed) {
        if (frameWord == "dashed") {
            MlReportWarning("The Tag is not supported. Converted to the nearest form", "frame=\"dashed\"");
        }
        CMlAttribute frameStyle = style;
        GetStyleAttributes(node, frameStyle);
        auto* frame = Append<CMlTempBox>(kReadMTable, &frameStyle, target, 0);
        if (frame == nullptr) {
            return false;
        }
        target = frame->contentBox;
    }
    const std::vector<std::string> tableRowAlign = SplitWords(node.GetAttribute("rowalign"));
    const std::vector<std::string> tableColumnAlign = SplitWords(node.GetAttribute("columnalign"));
    const std::vector<std::string> rowLines = SplitWords(node.GetAttribute("rowlines"));
    const std::vector<std::string> columnLines = SplitWords(node.GetAttribute("columnlines"));
    // The gaps between the rows: one wider than MathML's own is the extra space below the row above it.
    const std::vector<std::string> rowGaps = SplitWords(node.GetAttribute("rowspacing"));
    const auto rowSpace = [&rowGaps](size_t gap, auto&& keep) {
        int32_t unit = 0;
        double value = 0.0;
        if (!rowGaps.empty() && CMlMultiLine::ReadMathMLRowGap(WordAt(rowGaps, gap), unit, value)) {
            keep(unit, value);
        }
    };
    const bool labelsLeft = node.GetAttribute("side") == "left";

    const CMlXMLNodeList children = node.GetChildNodes();
    const std::vector<CMlXMLNode> rows = GetElements(children, 0);
    if (rows.empty()) {
        return true;
    }
    const CMlXMLNode& firstRow = rows.front();
    const bool labelled = firstRow.IsNamed("mlabeledtr");
    // Every row's cells count, so a row longer than the first loses nothing; in a labelled table the first
    // element of every row is its label.
    int32_t mostElements = 0;
    int32_t columns = 0;
    for (const CMlXMLNode& row : rows) {
        const int32_t elements = CountElements(row.GetChildNodes(), 0);
        mostElements = std::max(mostElements, elements);
        if (IsRow(row.GetNodeName())) {
            columns = std::max(columns, labelled ? elements - 1 : elements);
        }
    }
    if (mostElements == 0 || (columns == 0 && !labelled)) {
        return true;
    }

    // The table's alignments: those of the first cell, else of the first row, else of the table.
    CMlXMLNode firstCell;
    GetElementAt(firstRow.GetChildNodes(), 1, 0, firstCell);
    auto tableWords = [&](const char* attribute, const std::vector<std::string>& fallback) {
        std::string text = firstCell.IsNull() ? std::string() : firstCell.GetAttribute(attribute);
        if (text.empty()) {
            text = firstRow.GetAttribute(attribute);
        }
        return text.empty() ? fallback : SplitWords(text);
    };
    const int32_t rowAlign = RowAlignCode(WordAt(tableWords("rowalign", tableRowAlign), 0));
    const int32_t columnAlign = ColumnAlignCode(WordAt(tableWords("columnalign", tableColumnAlign), 0));
    const int32_t above = edges.Top && columns > 0 ? 1 : 0;
    const int32_t below = edges.Bottom && columns > 0 ? 1 : 0;
    const auto rowCount = static_cast<int32_t>(rows.size()) + above + below;
    // A multi-line equation has no rules: a ruled table is a matrix where one can hold it.
    const auto draws = [](const std::vector<std::string>& words) {
        return std::any_of(words.begin(), words.end(), [](const std::string& word) { return DrawsLine(word) != 0; });
    };
    const bool ruled = draws(rowLines) || draws(columnLines) || above + below > 0 || framed;

    if (columns == 1 && rowCount > 1 && !labelled && IsWholeEquation(node) &&
        (!ruled || rowCount > kMaxMatrixSize)) {
        // A multi-line equation: the first element of every "mtr" is a line.
        std::unique_ptr<CMlMultiLine> made = CMlMultiLine::Create(columnAlign, rowAlign, rowCount);
        if (made == nullptr) {
            MlReportError(rowCount > CMlMultiLine::kMaxLines ? MlErrIllegalMathML : MlErrMemory, kReadMTable);
            return false;
        }
        CMlMultiLine* lines = made.release();
        target->AddChild(lines);
        int32_t index = 0;
        for (const CMlXMLNode& row : rows) {
            if (!row.IsNamed("mtr")) {
                continue;
            }
            if (index + 1 < rowCount) {
                rowSpace(static_cast<size_t>(index), [&](int32_t unit, double value) {
                    lines->SetSpaceAfter(index, unit, value);
                });
            }
            auto* line = dynamic_cast<CMlTemplate*>(lines->GetLine(index++));
            CMlXMLNode cell;
            if (line != nullptr && GetElementAt(row.GetChildNodes(), 1, 0, cell) &&
                !ReadNode(cell, style, line, nullptr, nullptr, 0)) {
                return false;
            }
        }
        return true;
    }

    if (rowCount > kMaxMatrixSize || columns > kMaxMatrixSize) {
        MlReportError(MlErrIllegalMathML, kReadMTable);
        return false;
    }
    CMlAttribute own = style;
    GetStyleAttributes(node, own);
    CMlMatrix* labels = nullptr;
    auto appendLabels = [&]() {
        std::unique_ptr<CMlMatrix> made = CMlMatrix::Create(rowCount, 1, 0, 0);
        if (made == nullptr) {
            MlReportError(MlErrMemory, kReadMTable);
            return false;
        }
        labels = made.release();
        target->AddChild(labels);
        labels->SetStyle(own);
        return true;
    };
    auto appendSpaces = [&]() {
        for (int32_t i = 0; i < kLabelSpaces; ++i) {
            if (Append<CMlSpace>(kReadMTable, nullptr, target, kHalfEmSpace) == nullptr) {
                return false;
            }
        }
        return true;
    };
    if (labelled && labelsLeft && !(appendLabels() && appendSpaces())) {
        return false;
    }
    // A labelled table without cells besides its labels has no main matrix.
    CMlMatrix* matrix = nullptr;
    if (columns > 0) {
        std::unique_ptr<CMlMatrix> made = CMlMatrix::Create(rowCount, columns, rowAlign, columnAlign);
        if (made == nullptr) {
            MlReportError(MlErrMemory, kReadMTable);
            return false;
        }
        matrix = made.release();
        target->AddChild(matrix);
        matrix->SetStyle(own);
    }
    if (labelled && !labelsLeft && !(appendSpaces() && appendLabels())) {
        return false;
    }

    // The edge rules: below the empty first row, and below the table's last row, across every column.
    for (int32_t c = 0; c < columns; ++c) {
        if (above != 0) {
            const MlCellFormat format = matrix->GetFormat(0, c);
            matrix->SetLine(0, c, format.HorizontalAlign, format.VerticalAlign, 1, format.LineRight);
        }
    }
    int32_t r = above;
    for (const CMlXMLNode& row : rows) {
        if (!IsRow(row.GetNodeName())) {
            continue;
        }
        const std::string ownRowAlign = row.GetAttribute("rowalign");
        const std::string ownColumnAlign = row.GetAttribute("columnalign");
        const std::vector<std::string> rowAlignWords = ownRowAlign.empty() ? tableRowAlign : SplitWords(ownRowAlign);
        const std::vector<std::string> columnAlignWords =
            ownColumnAlign.empty() ? tableColumnAlign : SplitWords(ownColumnAlign);
        const auto at = static_cast<size_t>(r - above);
        const int32_t rowCode = RowAlignCode(WordAt(rowAlignWords, at));
        const bool lastRow = &row == &rows.back();
        const uint8_t lineBelow = below != 0 && lastRow ? 1 : DrawsLine(WordAt(rowLines, at));
        const std::vector<CMlXMLNode> cells = GetElements(row.GetChildNodes(), 0);
        int32_t c = 0;
        for (size_t i = 0; i < cells.size() && c < columns + (labelled && i == 0 ? 1 : 0); ++i) {
            if (labelled && i == 0) {
                if (!ReadNode(cells[i], own, labels->GetCell(r, 0), nullptr, nullptr, 0)) {
                    return false;
                }
                labels->SetLine(r, 0, 0, 0, 0, 0);
                continue;
            }
            // A cell's own "columnalign" (one value) comes before its row's and its table's.
            const auto column = static_cast<size_t>(c);
            const std::vector<std::string> ownCellAlign = SplitWords(cells[i].GetAttribute("columnalign"));
            const int32_t columnCode = ColumnAlignCode(
                ownCellAlign.empty() ? WordAt(columnAlignWords, column) : ownCellAlign.front());
            const uint8_t lineRight = DrawsLine(WordAt(columnLines, column));
            if (!ReadNode(cells[i], own, matrix->GetCell(r, c), nullptr, nullptr, 0)) {
                return false;
            }
            matrix->SetLine(r, c, columnCode, rowCode, lineBelow, lineRight);
            ++c;
        }
        if (matrix != nullptr && !lastRow) {
            rowSpace(at, [&](int32_t unit, double value) { matrix->SetRowSpaceAfter(r, unit, value); });
        }
        ++r;
    }
    return true;
}
