#include "convert/tree/ml_matrix.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "convert/tree/ml_asciimath_names.h"
#include "convert/tree/ml_error.h"
#include "convert/tree/ml_format.h"
#include "convert/tree/ml_multiline.h"
#include "convert/tree/ml_tmpl2_support.h"
#include "convert/tree/ml_vocab_words.h"

std::unique_ptr<CMlMatrix> CMlMatrix::Create(int32_t rows, int32_t columns, int32_t verticalDefault,
                                             int32_t horizontalDefault) {
    if (rows < 0 || columns < 0 || rows > kMaxRowsOrColumns || columns > kMaxRowsOrColumns ||
        static_cast<int64_t>(rows) * columns > kMaxCells) {
        return nullptr;
    }
    return std::unique_ptr<CMlMatrix>(new CMlMatrix(rows, columns, verticalDefault, horizontalDefault));
}

CMlMatrix::CMlMatrix(int32_t rows, int32_t columns, int32_t verticalDefault, int32_t horizontalDefault)
    : rows_(rows),
      columns_(columns),
      verticalDefault_(verticalDefault),
      horizontalDefault_(horizontalDefault),
      formats_(MlTreeAllocator<MlCellFormat>(StorageOf())) {
    MlCellFormat initial;
    initial.HorizontalAlign = horizontalDefault;
    initial.VerticalAlign = verticalDefault;
    formats_.assign(IndexOf(0, columns), initial);
    for (int32_t c = 0; c < columns; ++c) {
        for (int32_t r = 0; r < rows; ++r) {
            AddChild(new CMlBox());
        }
    }
}

CMlMatrix::~CMlMatrix() = default;

void CMlMatrix::KeepRowSpace(std::vector<RowSpace>& spaces, int32_t row, int32_t unit, double value) {
    if (row < 0 || row >= rows_ || unit < 1 || unit > 6 || !std::isfinite(value) || value == 0.0) {
        return;
    }
    if (spaces.size() < static_cast<size_t>(rows_)) {
        if (rowSpaces_.empty() && rowSpacesBefore_.empty()) {
            AdoptIntoStorage();  // the lists own memory: the storage must run the destructor
        }
        spaces.resize(static_cast<size_t>(rows_));
    }
    RowSpace& space = spaces[static_cast<size_t>(row)];
    if (space.Value == 0.0 ||
        CMlMultiLine::LengthInPoints(unit, value) > CMlMultiLine::LengthInPoints(space.Unit, space.Value)) {
        space = {unit, value};
    }
}

void CMlMatrix::SetRowSpaceAfter(int32_t row, int32_t unit, double value) {
    KeepRowSpace(rowSpaces_, row, unit, value);
}

void CMlMatrix::SetRowSpaceBefore(int32_t row, int32_t unit, double value) {
    KeepRowSpace(rowSpacesBefore_, row, unit, value);
}

CMlMatrix::RowSpace CMlMatrix::RowSpaceOf(const std::vector<RowSpace>& spaces, int32_t row) {
    return row >= 0 && static_cast<size_t>(row) < spaces.size() ? spaces[static_cast<size_t>(row)] : RowSpace{};
}

void CMlMatrix::WriteRowBreak(std::string& out, int32_t row, const MlLatexOptions& options) const {
    const RowSpace below = RowSpaceOf(rowSpaces_, row);
    const RowSpace above = RowSpaceOf(rowSpacesBefore_, row + 1);
    out += CMlMultiLine::LatexBreak(below.Unit, below.Value, above.Unit, above.Value, options);
}

CMlBox* CMlMatrix::GetCell(int32_t row, int32_t column) const {
    if (!Inside(row, column)) {
        return nullptr;
    }
    const size_t index = IndexOf(row, column);
    return index < Children().size() ? static_cast<CMlBox*>(Children()[index]) : nullptr;
}

bool CMlMatrix::SetLine(int32_t row, int32_t column, int32_t horizontalAlign, int32_t verticalAlign,
                        uint8_t lineBelow, uint8_t lineRight) {
    if (!Inside(row, column)) {
        return false;
    }
    formats_[IndexOf(row, column)] = MlCellFormat{horizontalAlign, verticalAlign, lineBelow, lineRight};
    return true;
}

MlCellFormat CMlMatrix::GetFormat(int32_t row, int32_t column) const {
    if (Inside(row, column)) {
        return formats_[IndexOf(row, column)];
    }
    MlCellFormat defaults;
    defaults.HorizontalAlign = horizontalDefault_;
    defaults.VerticalAlign = verticalDefault_;
    return defaults;
}

bool CMlMatrix::RowHasLine(int32_t row) const {
    for (int32_t c = 0; c < columns_; ++c) {
        if (GetFormat(row, c).LineBelow != 0) {
            return true;
        }
    }
    return false;
}

bool CMlMatrix::ColumnHasLine(int32_t column) const {
    for (int32_t r = 0; r < rows_; ++r) {
        if (GetFormat(r, column).LineRight != 0) {
            return true;
        }
    }
    return false;
}

bool CMlMatrix::GenerateMathML(CMlXMLDocument& document, const CMlXMLElement& parent, uint8_t contentMarkup,
                               uint8_t, const MlMathMLOptions& options) {
    // One value per gap between rows (columns), and one even when there is no gap.
    std::string rowLines;
    for (int32_t r = 0; r == 0 || r <= rows_ - 2; ++r) {
        if (r > 0) rowLines += ' ';
        rowLines += RowHasLine(r) ? "solid" : "none";
    }
    // A rule between columns that stands in some rows only stands the whole height: MathML rules whole columns.
    std::string columnLines;
    bool partial = false;
    for (int32_t c = 0; c == 0 || c <= columns_ - 2; ++c) {
        if (c > 0) columnLines += ' ';
        const bool line = ColumnHasLine(c);
        columnLines += line ? "solid" : "none";
        for (int32_t r = 0; line && r < rows_ && c + 1 < columns_; ++r) {
            partial = partial || GetFormat(r, c).LineRight == 0;
        }
    }
    if (partial) {
        MlReportWarning("For better output",
                        "a rule between columns that stands in some rows only is written the whole height");
    }

    CMlXMLElement root = CreateMathMLRoot(contentMarkup, document, parent);
    CMlXMLElement table = document.CreateElement("mtable");
    root.AppendChild(table);
    table.SetAttribute("rowlines", rowLines);
    table.SetAttribute("columnlines", columnLines);
    // A row's extra space below it widens the gap after the row: one gap a row but the last, where some row has one.
    // A row's space above it widens the gap before it, with the note: MathML has one gap between two rows.
    bool spaced = false;
    bool above = false;
    for (int32_t r = 0; r + 1 < rows_; ++r) {
        spaced = spaced || RowSpaceOf(rowSpaces_, r).Value != 0.0;
        above = above || RowSpaceOf(rowSpacesBefore_, r + 1).Value != 0.0;
    }
    if (above) {
        MlReportWarning("For better output", "the space above a row is written below the row before it");
    }
    if (spaced || above) {
        std::string gaps;
        for (int32_t r = 0; r + 1 < rows_; ++r) {
            RowSpace space = RowSpaceOf(rowSpaces_, r);
            const RowSpace next = RowSpaceOf(rowSpacesBefore_, r + 1);
            CMlMultiLine::AddLength(space.Unit, space.Value, next.Unit, next.Value);
            gaps += (r > 0 ? " " : "") + CMlMultiLine::MathMLRowGap(space.Unit, space.Value);
        }
        table.SetAttribute("rowspacing", gaps);
    }
    // The columns' alignments (the first row's cells give them) on the table as well, where other programs read
    // them: one word for each column, written when some column is not centred.
    std::string columnAlign;
    bool centred = true;
    for (int32_t c = 0; c < columns_; ++c) {
        const int32_t code = GetFormat(0, c).HorizontalAlign;
        centred = centred && code != 0 && code != 2;
        if (c > 0) columnAlign += ' ';
        columnAlign += code == 0 ? "left" : code == 2 ? "right" : "center";
    }
    if (!centred) {
        table.SetAttribute("columnalign", columnAlign);
    }
    for (int32_t r = 0; r < rows_; ++r) {
        CMlXMLElement tr = document.CreateElement("mtr");
        table.AppendChild(tr);
        for (int32_t c = 0; c < columns_; ++c) {
            CMlXMLElement td = document.CreateElement("mtd");
            tr.AppendChild(td);
            const MlCellFormat& format = formats_[IndexOf(r, c)];
            if (format.HorizontalAlign == 0) {
                td.SetAttribute("columnalign", "left");
            } else if (format.HorizontalAlign == 2) {
                td.SetAttribute("columnalign", "right");
            }
            if (format.VerticalAlign == 1) {
                td.SetAttribute("rowalign", "top");
            } else if (format.VerticalAlign == 2) {
                td.SetAttribute("rowalign", "bottom");
            }
            if (!GetCell(r, c)->GenerateMathML(document, td, 0, 1, options)) {
                return false;
            }
        }
    }
    return true;
}

std::string CMlMatrix::GenerateQxf(const MlConvertOptions& options) {
    std::string text = "\\T" + GenerateQxfAttributeForMac(options) + "(47," + MlFormatInt(rows_) + "," +
                       MlFormatInt(columns_) + "," + MlFormatInt(verticalDefault_) + "," +
                       MlFormatInt(horizontalDefault_) + "){";
    // Each row's line: the first run of cells that carry it.
    for (int32_t r = 0; r <= rows_ - 2; ++r) {
        int32_t first = 0;
        while (first < columns_ && formats_[IndexOf(r, first)].LineBelow == 0) {
            ++first;
        }
        if (first == columns_) {
            continue;
        }
        int32_t last = first;
        while (last + 1 < columns_ && formats_[IndexOf(r, last + 1)].LineBelow != 0) {
            ++last;
        }
        text += "\\HL(23," + MlFormatInt(r) + "," + MlFormatInt(first) + "," + MlFormatInt(last) + ")";
    }
    // Each column's line: the first run of cells that carry it (a rule that stands in some rows only, as the
    // window draws it).
    for (int32_t c = 0; c <= columns_ - 2; ++c) {
        int32_t first = 0;
        while (first < rows_ && formats_[IndexOf(first, c)].LineRight == 0) {
            ++first;
        }
        if (first == rows_) {
            continue;
        }
        int32_t last = first;
        while (last + 1 < rows_ && formats_[IndexOf(last + 1, c)].LineRight != 0) {
            ++last;
        }
        text += "\\VL(22," + MlFormatInt(c) + "," + MlFormatInt(first) + "," + MlFormatInt(last) + ")";
    }
    // Mac creators from version 510 read the vertical code first.
    const bool verticalFirst = options.Platform == 1 && options.TargetVersion >= 510;
    const auto anySpace = [](const std::vector<RowSpace>& spaces) {
        return std::any_of(spaces.begin(), spaces.end(), [](const RowSpace& s) { return s.Value != 0.0; });
    };
    const bool spacedRows = anySpace(rowSpacesBefore_) || anySpace(rowSpaces_);
    for (int32_t c = 0; c < columns_; ++c) {
        const MlCellFormat top = GetFormat(0, c);
        const int32_t a = verticalFirst ? top.VerticalAlign : top.HorizontalAlign;
        const int32_t b = verticalFirst ? top.HorizontalAlign : top.VerticalAlign;
        text += "\\R(" + MlFormatInt(a) + "," + MlFormatInt(b) + "){";
        for (int32_t r = 0; r < rows_; ++r) {
            text += GetCell(r, c)->GenerateQxf(options);
            // The row's spaces above and below it, in the first column's cell, whose "}" its text ends with: the
            // window's cells keep them as their line spacing above and below.
            for (int32_t setting = 1; setting <= 2 && c == 0 && spacedRows && text.ends_with('}'); ++setting) {
                const RowSpace space = RowSpaceOf(setting == 1 ? rowSpacesBefore_ : rowSpaces_, r);
                if (space.Value != 0.0) {
                    text.insert(text.size() - 1, "\\LS(" + MlFormatInt(setting) + "," + MlFormatInt(space.Unit) + "," +
                                                     MlFormatG6(space.Value) + ")");
                }
            }
        }
        text += "}";
    }
    return text + "}";
}

namespace {
bool MatrixCellIsPlainCentred(const MlCellFormat& format) {
    return format.HorizontalAlign == 1 && format.VerticalAlign == 0 && format.LineBelow == 0 && format.LineRight == 0;
}
}  // namespace

bool CMlMatrix::IsCentredStack() const {
    return columns_ == 1 && rows_ >= 2 && verticalDefault_ == 0 && horizontalDefault_ == 1 &&
           std::all_of(formats_.begin(), formats_.end(), MatrixCellIsPlainCentred);
}

bool CMlMatrix::IsAlignedLayout() const {
    if (columns_ < 2 || verticalDefault_ != 0) {
        return false;
    }
    for (int32_t c = 0; c < columns_; ++c) {
        const int32_t side = c % 2 == 0 ? 2 : 0;
        for (int32_t r = 0; r < rows_; ++r) {
            const MlCellFormat& format = formats_[IndexOf(r, c)];
            if (format.HorizontalAlign != side || format.VerticalAlign != 0 || format.LineBelow != 0 ||
                format.LineRight != 0) {
                return false;
            }
        }
    }
    return true;
}

bool CMlMatrix::IsRelationPairs() const {
    if (!IsAlignedLayout()) {
        return false;
    }
    // Every cell of a left column is empty or begins with its relation sign, and some cell holds one.
    bool any = false;
    for (int32_t c = 1; c < columns_; c += 2) {
        for (int32_t r = 0; r < rows_; ++r) {
            CMlBase* cell = GetCell(r, c);
            const CMlTemplate* row = cell != nullptr ? cell->AsTemplate() : nullptr;
            if (row == nullptr || row->GetChildCount() == 0) {
                continue;
            }
            if (!CMlMultiLine::BeginsWithRelation(cell)) {
                return false;
            }
            any = true;
        }
    }
    return any;
}

void CMlMatrix::GuardRowStart(std::string& out, size_t cell) {
    const size_t first = out.find_first_not_of(" \t\r\n", cell);
    if (first != std::string::npos && (out[first] == '[' || out[first] == '*')) {
        out.insert(cell, 1, '{');
        out += '}';
    }
}

void CMlMatrix::WriteRelationPairs(std::string& out, const MlLatexOptions& options) {
    // A left column whose cells begin with one and the same relation puts it into a centred column of its own, as
    // the classic derivation of plain LaTeX sets it: the same space on both sides of the relation, and every
    // reader of LaTeX takes the array. Relations of different widths would stand centred there, where the window
    // starts them at one x, and a relation in a style of its own does not begin its cell's text: such a column
    // stays left-aligned, the relation after an empty group.
    std::vector<std::string> texts(static_cast<size_t>(rows_) * static_cast<size_t>(columns_));
    std::vector<size_t> signs(texts.size(), 0);
    std::vector<uint8_t> split(static_cast<size_t>(columns_), 1);
    for (int32_t c = 0; c < columns_; ++c) {
        std::string_view sign;
        for (int32_t r = 0; r < rows_; ++r) {
            const size_t at = IndexOf(r, c);
            texts[at] = GetCell(r, c)->GenerateLatex(options);
            if (c % 2 == 1 && !texts[at].empty()) {
                signs[at] = CMlMultiLine::LeadingRelationLength(texts[at]);
                const std::string_view own = std::string_view(texts[at]).substr(0, signs[at]);
                sign = sign.empty() ? own : sign;
                split[static_cast<size_t>(c)] &= signs[at] != 0 && own == sign ? 1 : 0;
            }
        }
    }
    out += "\\begin{array}{";
    for (int32_t c = 0; c < columns_; ++c) {
        out += c % 2 == 0 ? "r" : split[static_cast<size_t>(c)] != 0 ? "cl" : "l";
    }
    out += '}';
    for (int32_t r = 0; r < rows_; ++r) {
        for (int32_t c = 0; c < columns_; ++c) {
            const std::string& text = texts[IndexOf(r, c)];
            if (c > 0) out += "&";
            if (c % 2 == 0) {
                out += '{';
                out += text;
                out += '}';
            } else if (split[static_cast<size_t>(c)] == 0) {
                out += text.empty() ? "" : "{}";
                out += text;
            } else {
                const size_t sign = signs[IndexOf(r, c)];
                out.append(text, 0, sign);
                out += "&";
                const size_t rest = text.find_first_not_of(' ', sign);
                if (rest != std::string::npos) {
                    out.append(text, rest, std::string::npos);
                }
            }
        }
        if (r + 1 < rows_) {
            WriteRowBreak(out, r, options);
        }
    }
    out += "\\end{array}";
}

void CMlMatrix::WriteArrayCell(std::string& out, CMlBox* cell, const MlLatexOptions& options) {
    // A relation that begins a cell stands bare after an empty group, so that TeX gives it its space on the left
    // as well. A relation alone in its cell (the middle column of "rcl") has no space on either side in the
    // window: it stays in the cell's group, where TeX gives it none. The first byte written rules a relation out
    // for most cells; a command or a character beyond ASCII is asked of the cell's first element.
    const size_t at = out.size();
    out += '{';
    cell->WriteLatex(out, options);
    const char first = at + 1 < out.size() ? out[at + 1] : '\0';
    const bool relation = first == '=' || first == '<' || first == '>' ||
                          ((first == '\\' || static_cast<unsigned char>(first) >= 0x80) &&
                           CMlMultiLine::BeginsWithRelation(cell));
    if (relation && !IsLoneSign(cell)) {
        out.insert(at + 1, 1, '}');
    } else {
        out += '}';
    }
}

bool CMlMatrix::IsLoneSign(const CMlBox* cell) {
    // The cell's one element is the sign it begins with: a symbol, a character by its code point, or a run of
    // one character.
    const CMlBase* sole = cell->GetSoleElement();
    if (sole == nullptr) {
        return false;
    }
    if (sole->Kind == MlKindCharacter) {
        const auto* run = static_cast<const CMlCharacter*>(sole);
        return run->Text.size() == (run->WideText != 0 ? 2u : 1u);
    }
    return sole->Kind == MlKindSymbol || sole->Kind == MlKindOther;
}

void CMlMatrix::WriteArrayRows(std::string& out, const MlLatexOptions& options, const std::vector<uint8_t>& rules) {
    // The row lines come from the first column. A cell whose rule on the right differs from its column's (a rule
    // that stands in some rows only) is a column of its own there, with or without the rule, as pdflatex draws it.
    for (int32_t r = 0; r < rows_; ++r) {
        for (int32_t c = 0; c < columns_; ++c) {
            if (c > 0) out += '&';
            const MlCellFormat format = GetFormat(r, c);
            const bool own = static_cast<size_t>(c) + 1 < rules.size() &&
                             (format.LineRight != 0) != (rules[static_cast<size_t>(c)] != 0);
            if (!own) {
                WriteArrayCell(out, GetCell(r, c), options);
                continue;
            }
            const MlCellFormat top = GetFormat(0, c);
            out += "\\multicolumn{1}{";
            out += top.HorizontalAlign == 0 ? 'l' : top.HorizontalAlign == 2 ? 'r' : 'c';
            out += format.LineRight != 0 ? "|}" : "}";
            // The cell's group is the text argument; a relation that begins the cell after an empty group goes into
            // one.
            const size_t cell = out.size();
            WriteArrayCell(out, GetCell(r, c), options);
            if (out.size() - cell > 2 && out.compare(cell, 2, "{}") == 0) {
                out.insert(cell, 1, '{');
                out += '}';
            }
        }
        if (r + 1 < rows_) {
            WriteRowBreak(out, r, options);
            if (GetFormat(r, 0).LineBelow != 0) {
                out += "\\hline";
            }
        }
    }
}

bool CMlMatrix::IsCasesLayout() const {
    if (rows_ < 1 || columns_ < 1 || columns_ > 2 || verticalDefault_ != 0) {
        return false;
    }
    return std::all_of(formats_.begin(), formats_.end(), [](const MlCellFormat& format) {
        return format.HorizontalAlign == 0 && format.VerticalAlign == 0 && format.LineBelow == 0 &&
               format.LineRight == 0;
    });
}

void CMlMatrix::WriteCasesLatex(std::string& out, const MlLatexOptions& options) {
    const size_t start = out.size();
    out += "\\begin{cases}";
    WriteArrayRows(out, options, {});
    out += "\\end{cases}";
    ApplyLatexAttributeAt(out, start, options);
}

std::string CMlMatrix::GenerateLatex(const MlLatexOptions& options) {
    std::string text;
    WriteLatex(text, options);
    return text;
}

void CMlMatrix::WriteLatex(std::string& out, const MlLatexOptions& options) {
    const size_t start = out.size();
    if (MlLatexHasAms(options) && IsRelationPairs()) {
        // Aligned equations: columns right, left, right... as "aligned" sets them, which puts the space of a
        // relation that begins a left column on both its sides. The cells stand bare: a relation inside a group
        // of its own would lose the space on its left.
        out += "\\begin{aligned}";
        for (int32_t r = 0; r < rows_; ++r) {
            for (int32_t c = 0; c < columns_; ++c) {
                if (c > 0) out += "&";
                const size_t cell = out.size();
                out += GetCell(r, c)->GenerateLatex(options);
                if (c == 0) {
                    GuardRowStart(out, cell);
                }
            }
            if (r + 1 < rows_) {
                WriteRowBreak(out, r, options);
            }
        }
        out += "\\end{aligned}";
        ApplyLatexAttributeAt(out, start, options);
        return;
    }
    if (IsRelationPairs()) {
        WriteRelationPairs(out, options);
        ApplyLatexAttributeAt(out, start, options);
        return;
    }
    // The array takes its position and column alignments from the first row, its row lines from the first column.
    const int32_t vertical = GetFormat(0, 0).VerticalAlign;
    const char* position = vertical == 1 ? "[t]" : vertical == 2 ? "[b]" : "";
    // A rule between two columns that stands in some rows only: the print kinds write it in the column layout where
    // it stands in most rows and make the other rows' cells columns of their own (pdflatex draws it in its rows
    // alone); the web's renderers have no such cells, and it stands the whole height there, with the note.
    std::vector<uint8_t> rules(static_cast<size_t>(columns_), 0);
    bool partial = false;
    for (int32_t c = 0; c + 1 < columns_; ++c) {
        int32_t ruled = 0;
        for (int32_t r = 0; r < rows_; ++r) {
            ruled += GetFormat(r, c).LineRight != 0 ? 1 : 0;
        }
        partial = partial || (ruled != 0 && ruled != rows_);
        rules[static_cast<size_t>(c)] = ruled != 0 && (MlLatexIsForWeb(options) || 2 * ruled >= rows_) ? 1 : 0;
    }
    if (partial && MlLatexIsForWeb(options)) {
        out += MlLatexNearestForm("a rule between columns that stands in some rows only", "the whole height", "",
                                  options);
    }
    out += "\\begin{array}";
    out += position;
    out += '{';
    for (int32_t c = 0; c < columns_; ++c) {
        const MlCellFormat top = GetFormat(0, c);
        out += top.HorizontalAlign == 0 ? 'l' : top.HorizontalAlign == 2 ? 'r' : 'c';
        if (rules[static_cast<size_t>(c)] != 0) {
            out += '|';
        }
    }
    out += '}';
    if (MlLatexIsForWeb(options)) {
        rules.clear();
    }
    WriteArrayRows(out, options, rules);
    out += "\\end{array}";
    ApplyLatexAttributeAt(out, start, options);
}

std::string CMlMatrix::GenerateAsciiMath(const MlAsciiMathOptions& options) {
    std::string text;
    AppendAsciiMath(text, options);
    return text;
}

void CMlMatrix::AppendAsciiMath(std::string& out, const MlAsciiMathOptions& options) {
    if (rows_ == 1 && columns_ == 1) {
        // AsciiMath reads a table of one cell as the cell in parentheses: the cell alone, in its invisible group.
        out += "{:";
        const size_t cell = out.size();
        AppendAsciiMathCell(out, GetCell(0, 0), options);
        out += MlAsciiMathInvisibleClose(std::string_view(out).substr(cell));
        return;
    }
    out += "{:";
    for (int32_t r = 0; r < rows_; ++r) {
        if (r > 0) out += ",";
        out += "(";
        for (int32_t c = 0; c < columns_; ++c) {
            if (c > 0) out += ",";
            AppendAsciiMathCell(out, GetCell(r, c), options);
        }
        out += ")";
    }
    out += ":}";
}

std::string CMlMatrix::GenerateWolframAlpha(const MlAsciiMathOptions& options) {
    std::string text = "{";
    for (int32_t r = 0; r < rows_; ++r) {
        if (r > 0) text += ",";
        text += "{";
        for (int32_t c = 0; c < columns_; ++c) {
            if (c > 0) text += ",";
            text += GetCell(r, c)->GenerateWolframAlpha(options);
        }
        text += "}";
    }
    return text + "}";
}

std::string CMlMatrix::GenerateMathSpeech(const MlMathSpeechOptions& options) {
    std::string text;
    WriteMathSpeech(text, options);
    return text;
}

void CMlMatrix::WriteMathSpeech(std::string& out, const MlMathSpeechOptions& options) {
    out += "table ";
    out += MlFormatInt(rows_);
    out += " by ";
    out += MlFormatInt(columns_);
    for (int32_t r = 0; r < rows_; ++r) {
        out += " row ";
        out += MlFormatInt(r + 1);
        for (int32_t c = 0; c < columns_; ++c) {
            out += " column ";
            out += MlFormatInt(c + 1);
            out += ' ';
            GetCell(r, c)->WriteMathSpeech(out, options);
        }
    }
    AppendSpeechEnd(out, "end table", options);
}
