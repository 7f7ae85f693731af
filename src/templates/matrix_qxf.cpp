// The matrix template: creation, QXF reading and writing, re-sizing. Its children are its columns (row-box nodes),
// each holding its cells top to bottom; its separating lines hang in the line tables of its cinfo_matrix.
#include <algorithm>
#include <cstdint>
#include <new>
#include <string_view>
#include <vector>

#include "elements/celem_box.h"
#include "elements/celem_rowbox.h"
#include "foundation/myvm.h"
#include "model/ceq.h"
#include "model/ceqn.h"
#include "model/element.h"
#include "model/info.h"
#include "model/qxf_lexer.h"
#include "model/qxf_reader.h"
#include "model/qxf_tokens.h"
#include "model/qxf_writer.h"
#include "templates/matrix.h"
#include "templates/template_common.h"

namespace {

// Both kinds go to MakeStretchy on creation and to GetVariableHandler on reading, so a line is
// made by the same handler either way.
constexpr uint32_t kHorizontalLine = 23;
constexpr uint32_t kVerticalLine = 22;

// The kind test comes before the cast, so a node carrying another sort of record gives null.
// CreateFromSpec relies on the null to notice a failed Create, and Write to fall back to a default
// record.
cinfo_matrix* MatrixInfo(const ceq* node) {
    if (node == nullptr || node->info == nullptr || !node->info->IsKindOf(cinfo_matrix::kClassName)) {
        return nullptr;
    }
    return static_cast<cinfo_matrix*>(node->info);
}

// Forces a count into 1..kLines, so that every row or column number stays below the bound of the
// line tables: 0 becomes 1, kLines + 5 becomes kLines.
uint32_t Clamp(uint32_t v) { return v < 1 ? 1 : (v > cinfo_matrix::kLines ? cinfo_matrix::kLines : v); }

// Gives a node with its cinfo_matrix attached, or null with nothing left behind. The caller still
// has to fill in the grid size and the alignments.
ceq* MakeMatrix() {
    ceq* node = ceq::Create(ceq::kTemplate, ceq::kMatrixTemplate, 0);
    if (node == nullptr) {
        return nullptr;
    }
    node->info = new (std::nothrow) cinfo_matrix();
    if (node->info == nullptr) {
        ceq::DeleteTree(node);
        return nullptr;
    }
    return node;
}

// A line entry kept only when its ends meet the grid: ends ordered, the smaller one inside the grid (count
// cells), the greater one clamped to the last cell. False when the line is to be dropped.
bool FitEnds(int64_t a, int64_t b, uint32_t count, uint32_t* first, uint32_t* last) {
    // With a = 4, b = 1 and count = 3, lo is 1 and hi is 4, so the line is kept as 1 to 2. Both
    // are 64-bit so that negative ends compare correctly with the unsigned count.
    const int64_t lo = std::min(a, b);
    const int64_t hi = std::max(a, b);
    // With count = 3, ends -1 and 2 are dropped, and so are 3 and 5. A count of 0 also stops here,
    // which keeps count - 1 below from wrapping.
    if (lo < 0 || lo >= count) {
        return false;
    }
    *first = static_cast<uint32_t>(lo);
    *last = static_cast<uint32_t>(std::min<int64_t>(hi, count - 1));
    return true;
}

void DeleteNodes(std::vector<ceq*>& nodes) {
    for (ceq* n : nodes) {
        ceq::DeleteTree(n);
    }
    nodes.clear();
}

}  // namespace

// Builds the grid column by column, each cell an empty-parameter box. Sizes out of range are
// clamped, not refused; null means that a node could not be made.
ceq* ctempl_matrix::Create(uint32_t columns, uint32_t rows, uint32_t columnAlign, uint32_t rowAlign) {
    ceq* node = MakeMatrix();
    if (node == nullptr) {
        return nullptr;
    }
    // Clamp before storing: the record and the two loops must agree on the size, as Write and the
    // line tables go by the record.
    columns = Clamp(columns);
    rows = Clamp(rows);
    cinfo_matrix* info = MatrixInfo(node);
    info->rows = rows;
    info->columns = columns;
    info->rowAlign = rowAlign;
    info->columnAlign = columnAlign;
    ceq* lastColumn = nullptr;
    for (uint32_t c = 0; c < columns; ++c) {
        ceq* column = celem_rowbox::Create(columnAlign, rowAlign);
        // A null column makes Attach delete the whole matrix, so there is nothing to clean up on
        // this return. The column is linked before it is filled, which puts its cells within reach
        // of a later DeleteTree(node).
        if (!tmpl::Attach(node, lastColumn, column)) {
            return nullptr;
        }
        ceq* lastCell = nullptr;
        for (uint32_t r = 0; r < rows; ++r) {
            ceq* cell = celem_box::Create(0, 0);
            // Attach would not do for cells: on a null cell it would delete the column while the
            // matrix still links to it. The whole matrix has to go instead.
            if (cell == nullptr) {
                ceq::DeleteTree(node);
                return nullptr;
            }
            // The first cell starts the column's child list and later ones follow the previous
            // cell, so list order is row order.
            if (lastCell == nullptr) {
                ceq::SetChildren(column, cell);
            } else {
                ceq::AppendSiblings(lastCell, cell);
            }
            lastCell = cell;
        }
    }
    return node;
}

// Makes the plain grid first, then adds the lines that fit it. Lines are tested against the
// clamped sizes in the record, not the sizes asked for.
ceq* ctempl_matrix::CreateFromSpec(const spec& s) {
    ceq* node = Create(s.columns, s.rows, s.columnAlign, s.rowAlign);
    // A failed Create leaves node null, and MatrixInfo passes that on as null, so the one test
    // below covers both.
    cinfo_matrix* info = MatrixInfo(node);
    if (info == nullptr) {
        return nullptr;
    }
    info->sameWidth = s.sameWidth;
    info->secondFlag = s.secondFlag;
    // One index serves both tables, as a row for horizontal lines and a column for vertical ones.
    // With 2 rows and 3 columns, i = 2 can only give a vertical line.
    for (uint32_t i = 0; i < cinfo_matrix::kLines; ++i) {
        uint32_t first = 0;
        uint32_t last = 0;
        const spec::line& h = s.hlines[i];
        // A horizontal line sits at a row and runs across columns, so its ends are fitted to the
        // column count; the vertical case below swaps the two.
        if (i < info->rows && h.present != 0 && FitEnds(h.first, h.last, info->columns, &first, &last)) {
            ceq* line = tmpl::MakeStretchy(kHorizontalLine);
            if (line == nullptr) {
                ceq::DeleteTree(node);
                return nullptr;
            }
            // The line hangs in the table and not in the child list, so its parent is set by hand.
            line->parent = node;
            info->SetHLine(i, first, last, line);
        }
        const spec::line& v = s.vlines[i];
        if (i < info->columns && v.present != 0 && FitEnds(v.first, v.last, info->rows, &first, &last)) {
            ceq* line = tmpl::MakeStretchy(kVerticalLine);
            if (line == nullptr) {
                ceq::DeleteTree(node);
                return nullptr;
            }
            line->parent = node;
            info->SetVLine(i, first, last, line);
        }
    }
    return node;
}

// Goes down two levels, past the first column to its top cell. Null when there is no column or the
// first column is empty.
ceq* ctempl_matrix::FirstSubBox(ceq* node) const {
    return node != nullptr && node->firstChild != nullptr ? node->firstChild->firstChild : nullptr;
}

// Gives columns and cells the same index, in keeping with ChildSize. Only the child list is
// walked, so the separating lines are not visited.
void ctempl_matrix::SetSize(ceq* node, uint32_t sizeIndex) const {
    if (node == nullptr) {
        return;
    }
    for (ceq* column = node->firstChild; column != nullptr; column = column->next) {
        column->ResetForSize(sizeIndex);
        for (ceq* cell = column->firstChild; cell != nullptr; cell = cell->next) {
            celem_box::instance.SetSize(cell, sizeIndex);
        }
    }
}

uint32_t ctempl_matrix::ChildSize(const ceq*, const ceq*, uint32_t sizeIndex) const {
    return sizeIndex;  // columns and cells are read at the matrix's own index
}

// Writes the parameter list and the body in the form ReadTemplate takes back. The result is the
// next sibling, also when there is no output string, so that the caller can go on along the list.
ceq* ctempl_matrix::Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const {
    if (node == nullptr || out == nullptr) {
        return node != nullptr ? node->next : nullptr;
    }
    const cinfo_matrix* info = MatrixInfo(node);
    // Stands in when the node has no matrix record, so the parameter list still comes out
    // complete.
    const cinfo_matrix empty;
    const cinfo_matrix& m = info != nullptr ? *info : empty;
    out->AppendChar('(');
    out->AppendUInt(node->subtype);
    // This order is items 1 to 4 in ReadTemplate; change both together.
    for (uint32_t v : {m.rows, m.columns, m.rowAlign, m.columnAlign}) {
        out->AppendChar(',');
        out->AppendUInt(v);
    }
    // Same width counts 2 and the second flag 1, so both give 3. A sum of 0 is left out, and the
    // reader takes a missing item as 0.
    const uint32_t flags = (m.sameWidth != 0 ? 2u : 0u) + (m.secondFlag != 0 ? 1u : 0u);
    if (flags != 0) {
        out->AppendChar(',');
        out->AppendUInt(flags);
    }
    out->Append(")");
    out->AppendChar('{');
    // Empty table entries are skipped, so each line carries its own index. A line of subtype 23 at
    // row 1 over columns 0 to 2 gives \HL(23,1,0,2); a colour other than 0 adds a fifth item.
    auto lines = [out](const char* word, const cinfo_matrix::line* table, uint32_t count) {
        for (uint32_t i = 0; i < count && i < cinfo_matrix::kLines; ++i) {
            const ceq* line = table[i].node;
            if (line == nullptr) {
                continue;
            }
            out->Append(word);
            out->AppendChar('(');
            out->AppendUInt(line->subtype);
            out->AppendChar(',');
            out->AppendInt(static_cast<int32_t>(i));
            out->AppendChar(',');
            out->AppendUInt(table[i].first);
            out->AppendChar(',');
            out->AppendUInt(table[i].last);
            if (line->color != 0) {
                out->AppendChar(',');
                out->AppendUInt(line->color);
            }
            out->AppendChar(')');
        }
    };
    lines("\\HL", m.hlines, m.rows);
    lines("\\VL", m.vlines, m.columns);
    if (writer != nullptr) {
        writer->WriteChildren(out, node);
    }
    out->AppendChar('}');
    return node->next;
}

// Reads what Write puts out, with lines and columns in any order. Any failure leaves by an
// exception, after everything built so far has been deleted.
ceq* ctempl_matrix::ReadTemplate(ceqn_import_mgr* reader, myclassarray<mystring>* params, uint32_t sizeIndex) const {
    const tmpl::body_reader in(reader, params);
    // Five items are the number Write puts first, then the two sizes and the two alignments. The
    // first is counted but not read here.
    in.RequireItems(5);
    const int64_t rows = static_cast<int32_t>(in.Unsigned(1));
    const int64_t columns = static_cast<int32_t>(in.Unsigned(2));
    // Unlike Create, a size out of range is refused and not clamped, since the body must hold
    // cells for exactly this grid.
    if (rows < 1 || rows > cinfo_matrix::kLines || columns < 1 || columns > cinfo_matrix::kLines) {
        throw kQxErrFormat;
    }
    const uint32_t rowAlign = in.Unsigned(3);
    const uint32_t columnAlign = in.Unsigned(4);
    const uint32_t flags = in.Count() > 5 ? in.Unsigned(5) : 0;
    in.Expect('{');

    // Made only after the parameters and the opening brace have passed, so the throws above have
    // nothing to free.
    ceq* node = MakeMatrix();
    if (node == nullptr) {
        throw kQxErrOutOfMemory;
    }
    // Columns wait here, unlinked, until the closing brace has been reached and the grid has been
    // checked.
    std::vector<ceq*> columnNodes;
    ceq* pending = nullptr;  // a line node not yet in a table
    try {
        node->size = sizeIndex;
        cinfo_matrix* info = MatrixInfo(node);
        info->rows = static_cast<uint32_t>(rows);
        info->columns = static_cast<uint32_t>(columns);
        info->rowAlign = rowAlign;
        info->columnAlign = columnAlign;
        // Only the values 1 to 3 set anything; a larger number such as 6 leaves both flags 0, as
        // its bits are not looked at singly.
        info->sameWidth = (flags == 3 || flags == 2) ? 1 : 0;
        info->secondFlag = (flags == 3 || flags == 1) ? 1 : 0;

        qxf_lexer::BodyScope body(reader);
        myclassarray<mystring> items;
        std::string word;
        for (;;) {
            reader->SkipBlanks();
            if (reader->PeekByte() == '}') {
                reader->GetByte();
                break;
            }
            reader->ReadControlWord(word);
            if (word == "\\HL" || word == "\\VL") {
                const bool horizontal = word == "\\HL";
                if (reader->ReadList('(', ')', items) < 4) {
                    throw kQxErrFormat;
                }
                const tmpl::body_reader line(reader, &items);
                const int64_t index = static_cast<int32_t>(line.Unsigned(1));
                const int64_t a = static_cast<int32_t>(line.Unsigned(2));
                const int64_t b = static_cast<int32_t>(line.Unsigned(3));
                const uint32_t color = items.GetCount() > 4 ? line.Unsigned(4) : 0;
                // Whatever the first item says, the line is of the table's own kind.
                pending = ceqn::GetVariableHandler(horizontal ? kHorizontalLine : kVerticalLine)
                              ->ReadTemplate(reader, &items, sizeIndex);
                if (pending == nullptr) {
                    throw kQxErrFormat;
                }
                pending->parent = node;
                pending->color = color;
                const uint32_t along = horizontal ? info->rows : info->columns;
                const uint32_t across = horizontal ? info->columns : info->rows;
                uint32_t first = 0;
                uint32_t last = 0;
                // In a matrix of 2 rows and 3 columns, \HL(23,1,5,1) is kept over columns 1 to 2,
                // while \HL(23,2,0,1) is dropped because the rows are 0 and 1.
                if (index < 0 || index >= along || !FitEnds(a, b, across, &first, &last)) {
                    ceq::DeleteTree(pending);  // outside the grid: no place to lay it out or write it
                    // Must be cleared before reading goes on, or a later throw would delete the
                    // line a second time.
                    pending = nullptr;
                    continue;
                }
                const uint32_t i = static_cast<uint32_t>(index);
                // Fetched before the entry is overwritten, as the table holds the only pointer to
                // the earlier line.
                ceq* old = horizontal ? info->GetHLineNode(i) : info->GetVLineNode(i);
                if (horizontal) {
                    info->SetHLine(i, first, last, pending);
                } else {
                    info->SetVLine(i, first, last, pending);
                }
                // The table holds the line now; clearing pending keeps the catch block from
                // deleting it separately.
                pending = nullptr;
                ceq::DeleteTree(old);  // a later line at the same index replaces the earlier one
            } else if (word == "\\R") {
                const ceqn_element* handler = GetElementHandlerForKind(ceq::kRowBox);
                ceq* column = handler != nullptr ? handler->ReadElement(reader, sizeIndex) : nullptr;
                if (column == nullptr) {
                    throw kQxErrFormat;
                }
                columnNodes.push_back(column);
            } else {
                throw kQxErrFormat;
            }
        }
        // The grid must be whole: at least `columns` columns of exactly `rows` cells each.
        if (columnNodes.size() < static_cast<size_t>(columns)) {
            throw kQxErrFormat;
        }
        // Only the columns to be kept are counted. With 2 columns declared and three \R children,
        // the third may have any number of cells and is deleted below.
        for (int64_t c = 0; c < columns; ++c) {
            if (ceq::CountSiblings(columnNodes[c]->firstChild) != static_cast<uint32_t>(rows)) {
                throw kQxErrFormat;
            }
        }
        ceq* last = nullptr;
        for (size_t c = 0; c < columnNodes.size(); ++c) {
            if (c < static_cast<size_t>(columns)) {
                // The result can be ignored: neither the matrix nor the column is null here, and
                // Attach fails only on those.
                tmpl::Attach(node, last, columnNodes[c]);
            } else {
                ceq::DeleteTree(columnNodes[c]);  // only the first `columns` columns are kept
            }
        }
        // Each pointer is now either under the matrix or deleted, so the list must not reach
        // DeleteNodes with them.
        columnNodes.clear();
    } catch (...) {
        // The three calls cover the three places a node can be: a line not yet stored, columns not
        // yet linked, and the matrix itself. The rethrow keeps the original error for the caller.
        ceq::DeleteTree(pending);
        DeleteNodes(columnNodes);
        ceq::DeleteTree(node);
        throw;
    }
    return node;
}
