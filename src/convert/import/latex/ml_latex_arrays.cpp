// The LaTeX readers of tabular material: "array", the aligned environments, the matrix environments, "\oalign"
// and "\cr" line lists, each a matrix or, for one column of several rows where the caller allows it, a
// multi-line element. Grids are checked against the element limits before anything is made.
#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "convert/tree/ml_format.h"
#include "convert/import/latex/ml_latex.h"
#include "convert/import/latex/ml_latex_build.h"
#include "convert/import/latex/ml_latex_text.h"
#include "convert/tree/ml_fence.h"
#include "convert/tree/ml_frame.h"
#include "convert/tree/ml_matrix.h"
#include "convert/tree/ml_multiline.h"
#include "convert/tree/ml_error.h"

namespace {

constexpr const char* kReadArray = "CMlLatex::ReadArray";
constexpr const char* kReadAlign = "CMlLatex::ReadAlign";
constexpr const char* kReadArrayCR = "CMlLatex::ReadArrayCR";
constexpr size_t kNoArrayPlace = std::string_view::npos;

// The extra space a row break asks for at `pos`, just after "\\\\" (as MlLatexRowSpace reads it), as a view of the
// text; empty for none.
std::string_view RowSpaceAt(std::string_view text, size_t& pos);

// The extra spaces of a body's rows: the row's index and its length, for the rows that ask for one.
using RowSpaces = std::vector<std::pair<size_t, std::string_view>>;

struct Environment {
    std::string_view Open;
    std::string_view Close;
};

// The environments that nest inside a body, whose separators belong to them.
constexpr Environment kNested[] = {
    {"\\begin{array}", "\\end{array}"},     {"\\begin{gathered}", "\\end{gathered}"},
    {"\\begin{aligned}", "\\end{aligned}"}, {"\\begin{align}", "\\end{align}"},
    {"\\begin{cases}", "\\end{cases}"},     {"\\begin{pmatrix}", "\\end{pmatrix}"},
    {"\\begin{bmatrix}", "\\end{bmatrix}"}, {"\\begin{Bmatrix}", "\\end{Bmatrix}"},
    {"\\begin{vmatrix}", "\\end{vmatrix}"}, {"\\begin{Vmatrix}", "\\end{Vmatrix}"},
    {"\\begin{matrix}", "\\end{matrix}"},     {"\\begin{dcases}", "\\end{dcases}"},
    {"\\begin{rcases}", "\\end{rcases}"},     {"\\begin{drcases}", "\\end{drcases}"},
    {"\\begin{smallmatrix}", "\\end{smallmatrix}"}, {"\\begin{alignedat}", "\\end{alignedat}"},
    {"\\begin{CD}", "\\end{CD}"},
};
constexpr size_t kNestedCount = std::size(kNested);

// The nested environments of a text and where each ends, found in one pass: an opening is matched with the
// first closing of its name after it that no later opening of the same name takes, as the tokenizer matches
// them. The separators of a body are then found in one more pass, passing over every nested environment.
class Splitter {
public:
    explicit Splitter(std::string_view text) : text_(text) {
        std::vector<size_t> open[kNestedCount];
        for (size_t at = text.find('\\'); at != kNoArrayPlace; at = text.find('\\', at + 1)) {
            if (at + 1 >= text.size() || (text[at + 1] != 'b' && text[at + 1] != 'e')) {
                continue;
            }
            const bool begin = MlStandsAt(text, at, "\\begin{");
            if (!begin && !MlStandsAt(text, at, "\\end{")) {
                continue;
            }
            for (size_t k = 0; k < kNestedCount; ++k) {
                if (begin && MlStandsAt(text, at, kNested[k].Open)) {
                    open[k].push_back(spans_.size());
                    spans_.push_back({at, kNoArrayPlace, k});
                    break;
                }
                if (!begin && MlStandsAt(text, at, kNested[k].Close)) {
                    if (!open[k].empty()) {
                        spans_[open[k].back()].End = at + kNested[k].Close.size();
                        open[k].pop_back();
                    }
                    break;
                }
            }
        }
    }

    // The pieces of `part` (a piece of the text) between the separators outside nested environments, and the
    // rest after the last separator.
    // Row separators ("\\\\") take the extra space they ask for ("\\\\[2pt]") with them: the piece's index and the
    // length go to `spaces` (when given) for each piece that has one.
    std::vector<std::string_view> Split(std::string_view part, std::string_view separator, std::string_view& rest,
                                        size_t most, RowSpaces* spaces = nullptr) const {
        std::vector<std::string_view> pieces;
        const std::less<const char*> before;
        if (before(part.data(), text_.data()) || before(text_.data() + text_.size(), part.data() + part.size())) {
            // Not a piece of this text (the blank that stands for an empty row): it holds no separator.
            rest = part;
            return pieces;
        }
        const size_t begin = static_cast<size_t>(part.data() - text_.data());
        const size_t end = begin + part.size();
        auto span = std::lower_bound(spans_.begin(), spans_.end(), begin,
                                     [](const Span& s, size_t at) { return s.Open < at; });
        size_t pos = begin;
        size_t start = begin;
        size_t next = kNoArrayPlace;  // the first separator at or after pos, once searched
        size_t length = separator.size();
        const bool rows = separator == kMlLatexRowBreak;
        while (pos < end && pieces.size() <= most) {
            while (span != spans_.end() && span->Open < pos) {
                ++span;
            }
            if (next == kNoArrayPlace || next < pos) {
                next = Find(separator, pos, end, length);
                if (next == kNoArrayPlace || next + length > end) {
                    next = end;
                }
            }
            if (span != spans_.end() && span->Open < next) {
                // A nested environment before the separator; an unclosed one is passed over as text.
                pos = span->End == kNoArrayPlace ? span->Open + 1 : span->End;
                ++span;
                continue;
            }
            if (next >= end) {
                break;
            }
            pieces.push_back(text_.substr(start, next - start));
            if (rows && length == 2) {
                // "\\\\" (no "\\cr"), and what it asks for after it.
                size_t after = next + length;
                if (const std::string_view space = RowSpaceAt(text_.substr(0, end), after);
                    !space.empty() && spaces != nullptr) {
                    spaces->emplace_back(pieces.size() - 1, space);
                }
                length = after - next;
            }
            pos = start = next + length;
        }
        rest = text_.substr(start, end - start);
        return pieces;
    }

    // The rows: "\\" ends each; an empty row is one blank; the rest after the last is a row when it is not blank.
    std::vector<std::string_view> Rows(std::string_view part, size_t most, RowSpaces* spaces = nullptr) const {
        std::string_view rest;
        std::vector<std::string_view> rows = Split(part, "\\\\", rest, most, spaces);
        for (std::string_view& row : rows) {
            if (row.empty()) {
                row = " ";
            }
        }
        size_t first = 0;
        MlSkipBlanks(rest, first);
        if (first < rest.size()) {
            rows.push_back(rest);
        }
        return rows;
    }

    // The cells: "&" ends each; the rest after the last is always a cell.
    std::vector<std::string_view> Cells(std::string_view part, size_t most) const {
        std::string_view rest;
        std::vector<std::string_view> cells = Split(part, "&", rest, most);
        cells.push_back(rest);
        return cells;
    }

    const std::string_view text_;

private:
    bool Escaped(size_t at) const { return MlLatexEscaped(text_, at); }

    // The first separator at or after `from` and before `end` and its length; npos when none. "\\&" is the
    // character, no separator. Rows end at "\\\\" and at plain TeX's "\\cr" (and "\\crcr") alike, a word no letter
    // follows. Only the part up to `end` is searched, and for rows each backslash is looked at once, so that
    // splitting a body reads it once.
    size_t Find(std::string_view separator, size_t from, size_t end, size_t& length) const {
        length = separator.size();
        const std::string_view within = text_.substr(0, end);
        if (separator != kMlLatexRowBreak) {
            size_t next = within.find(separator, from);
            while (next != kNoArrayPlace && separator == "&" && Escaped(next)) {
                next = within.find(separator, next + 1);
            }
            return next;
        }
        for (size_t at = within.find('\\', from); at != kNoArrayPlace; at = within.find('\\', at + 1)) {
            if (at + 1 < within.size() && within[at + 1] == '\\') {
                return at;
            }
            if (!MlStandsAt(within, at, "\\cr")) {
                continue;
            }
            size_t after = at + 3;
            if (MlStandsAt(text_, after, "cr")) {
                after += 2;
            }
            if (Escaped(at) || (after < text_.size() && MlIsAsciiLetterByte(text_[after]))) {
                continue;
            }
            length = after - at;
            return at;
        }
        return kNoArrayPlace;
    }

    struct Span {
        size_t Open;
        size_t End;  // just after the matching closing; kNoArrayPlace when there is none
        size_t Kind;
    };
    std::vector<Span> spans_;
};

bool BeginsWithRule(std::string_view row) { return MlLatexTrimView(row).starts_with("\\hline"); }

// The row trimmed, without a leading "\hline".
std::string_view WithoutRule(std::string_view row) {
    row = MlLatexTrimView(row);
    return row.starts_with("\\hline") ? row.substr(6) : row;
}

// One row of a grid: the text its cells come from and the cells.
struct GridRow {
    std::string_view Text;
    std::vector<std::string_view> Cells;
    bool RuleBelow = false;
    std::string_view Space;  // the extra space below the row ("\\\\[2pt]"), empty for none
    std::string_view Above;  // the extra space above the row ("\\noalign{\\vskip 2pt}" at its start), empty for none
};

// The cells of every row and the largest count over the rows; false, reporting error 8 at `location`, when a
// row has more cells than a matrix may have columns. The splitter holds the row texts.
bool SplitGrid(const Splitter& splitter, std::vector<GridRow>& rows, size_t& columns, const char* location) {
    columns = 0;
    const auto most = static_cast<size_t>(CMlMatrix::kMaxRowsOrColumns);
    for (GridRow& row : rows) {
        row.Cells = splitter.Cells(row.Text, most);
        if (row.Cells.size() > most) {
            MlReportError(MlErrIllegalLatex, location);
            return false;
        }
        columns = std::max(columns, row.Cells.size());
    }
    return true;
}

// A grid the editor's matrix can hold: error 8 at `location` before anything is made, else null on a memory error.
CMlMatrix* AppendMatrix(size_t rows, size_t columns, int32_t vertical, int32_t horizontal, const CMlAttribute& style,
                        CMlTemplate* parent, const char* location) {
    const auto most = static_cast<size_t>(CMlMatrix::kMaxEditorLines);
    if (rows > most || columns > most || rows * columns > static_cast<size_t>(CMlMatrix::kMaxCells)) {
        MlReportError(MlErrIllegalLatex, location);
        return nullptr;
    }
    std::unique_ptr<CMlMatrix> made = CMlMatrix::Create(static_cast<int32_t>(rows), static_cast<int32_t>(columns),
                                                        vertical, horizontal);
    if (made == nullptr) {
        MlReportError(MlErrMemory, location);
        return nullptr;
    }
    CMlMatrix* matrix = made.release();
    parent->AddChild(matrix);
    matrix->SetStyle(style);
    return matrix;
}

CMlMultiLine* AppendLines(size_t lines, int32_t horizontal, int32_t vertical, CMlTemplate* parent,
                          const char* location) {
    if (lines > static_cast<size_t>(CMlMultiLine::kMaxLines)) {
        MlReportError(MlErrIllegalLatex, location);
        return nullptr;
    }
    std::unique_ptr<CMlMultiLine> made = CMlMultiLine::Create(horizontal, vertical, static_cast<int32_t>(lines));
    if (made == nullptr) {
        MlReportError(MlErrMemory, location);
        return nullptr;
    }
    CMlMultiLine* element = made.release();
    parent->AddChild(element);
    return element;
}

bool RowSpaceLength(std::string_view text, int32_t& unit, double& value);

// The length of TeX's space between rows at the start of a row, "\\noalign{\\vskip 2pt}" (or "\\vspace{2pt}" inside):
// the row's text loses it. Empty, the text unchanged, where the row begins otherwise or the space is no length.
std::string_view TakeSpaceAbove(std::string_view& row) {
    size_t at = 0;
    MlSkipBlanks(row, at);
    constexpr std::string_view kWord = "\\noalign";
    if (!MlStandsAt(row, at, kWord)) {
        return {};
    }
    size_t open = at + kWord.size();
    MlSkipBlanks(row, open);
    if (open >= row.size() || row[open] != '{') {
        return {};
    }
    const size_t close = MlLatexClosingBracket(row, open + 1, '{', '}');
    if (close >= row.size()) {
        return {};
    }
    std::string_view inside = MlLatexTrimView(row.substr(open + 1, close - open - 1));
    if (inside.starts_with("\\vskip") && (inside.size() == 6 || !MlIsAsciiLetter(inside[6]))) {
        inside = MlLatexTrimView(inside.substr(6));
    } else if (inside.starts_with("\\vspace")) {
        inside = MlLatexTrimView(inside.substr(7));
        if (inside.starts_with('*')) {
            inside = MlLatexTrimView(inside.substr(1));
        }
        if (inside.size() < 2 || inside.front() != '{' || inside.back() != '}') {
            return {};
        }
        inside = MlLatexTrimView(inside.substr(1, inside.size() - 2));
    } else {
        return {};
    }
    int32_t unit = 0;
    double value = 0.0;
    if (!RowSpaceLength(inside, unit, value)) {
        return {};
    }
    row = row.substr(close + 1);
    return inside;
}

// The rows of a body, refused (error 8 at "CMlLatex::ReadArray") when there is none or more than a multi-line
// element may have lines.
bool BodyRows(const Splitter& splitter, std::vector<GridRow>& rows) {
    const auto most = static_cast<size_t>(CMlMultiLine::kMaxLines);
    RowSpaces spaces;
    const std::vector<std::string_view> texts = splitter.Rows(splitter.text_, most, &spaces);
    if (texts.empty() || texts.size() > most) {
        MlReportError(MlErrIllegalLatex, kReadArray);
        return false;
    }
    rows.resize(texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        rows[i].Text = texts[i];
    }
    for (const auto& [row, space] : spaces) {
        if (row < rows.size()) {
            rows[row].Space = space;
        }
    }
    for (GridRow& row : rows) {
        row.Above = TakeSpaceAbove(row.Text);
    }
    return true;
}

// The "\hline" rules of array rows: the rows lose their leading rule, and a row above a rule gets a rule below.
// True when any row had one.
bool TakeRules(std::vector<GridRow>& rows) {
    bool any = false;
    for (size_t i = 0; i < rows.size(); ++i) {
        any = any || BeginsWithRule(rows[i].Text);
        rows[i].RuleBelow = i + 1 < rows.size() && BeginsWithRule(rows[i + 1].Text);
    }
    for (GridRow& row : rows) {
        row.Text = WithoutRule(row.Text);
    }
    return any;
}

// The row's extra space below (above) it, kept by the matrix as that row's (defined with the multi-line element's
// below).
void SetRowSpace(CMlMatrix* matrix, size_t index, std::string_view space);
void SetRowSpaceAbove(CMlMatrix* matrix, size_t index, std::string_view space);

// Reads each row's cells into the matrix, in order, then gives each cell read its format:
// `format`(row, column, grid row) -> (horizontal, vertical, rule below, rule right), and each row its extra space
// below it. False at the first cell that cannot be read.
template <class Read, class Format>
bool FillGrid(CMlMatrix* matrix, const std::vector<GridRow>& rows, Read read, Format format) {
    for (size_t i = 0; i < rows.size(); ++i) {
        for (size_t j = 0; j < rows[i].Cells.size(); ++j) {
            const auto r = static_cast<int32_t>(i);
            const auto c = static_cast<int32_t>(j);
            if (!read(rows[i].Cells[j], matrix->GetCell(r, c))) {
                return false;
            }
            const MlCellFormat f = format(j, rows[i]);
            matrix->SetLine(r, c, f.HorizontalAlign, f.VerticalAlign, f.LineBelow, f.LineRight);
        }
        SetRowSpace(matrix, i, rows[i].Space);
        SetRowSpaceAbove(matrix, i, rows[i].Above);
    }
    return true;
}

// TeX's length registers a row break's space is given in, by the values LaTeX gives them in a 10-point document
// (in TeX points; glue by its natural width).
struct LengthRegister {
    std::string_view Name;
    double Points;
};
constexpr LengthRegister kLengthRegisters[] = {
    {"\\jot", 3.0},
    {"\\baselineskip", 12.0},
    {"\\normalbaselineskip", 12.0},
    {"\\lineskip", 1.0},
    {"\\normallineskip", 1.0},
    {"\\lineskiplimit", 0.0},
    {"\\smallskipamount", 3.0},
    {"\\medskipamount", 6.0},
    {"\\bigskipamount", 12.0},
    {"\\parskip", 0.0},
    {"\\parsep", 4.0},
    {"\\parindent", 15.0},
    {"\\itemsep", 4.0},
    {"\\topsep", 8.0},
    {"\\partopsep", 2.0},
    {"\\arraycolsep", 5.0},
    {"\\tabcolsep", 6.0},
    {"\\arrayrulewidth", 0.4},
    {"\\doublerulesep", 2.0},
    {"\\fboxsep", 3.0},
    {"\\fboxrule", 0.4},
    {"\\abovedisplayskip", 10.0},
    {"\\belowdisplayskip", 10.0},
    {"\\abovedisplayshortskip", 0.0},
    {"\\belowdisplayshortskip", 6.0},
    {"\\mathsurround", 0.0},
    {"\\nulldelimiterspace", 1.2},
    {"\\scriptspace", 0.5},
    {"\\p@", 1.0},
    {"\\z@", 0.0},
};

// Whether TeX's keyword `word` (lower case) stands at `pos`, its letters in either case; `pos` moves past it.
bool TexKeyword(std::string_view text, size_t& pos, std::string_view word) {
    if (text.size() - pos < word.size()) {
        return false;
    }
    for (size_t i = 0; i < word.size(); ++i) {
        const char c = text[pos + i];
        if ((MlIsAsciiLetterByte(c) ? static_cast<char>(c | 0x20) : c) != word[i]) {
            return false;
        }
    }
    pos += word.size();
    return true;
}

// One dimension of TeX at `pos` of `text`: signs (blanks between them), a factor (digits with a decimal point or
// comma; none is 1 before a register) and a unit ("pt", "true" before it allowed) or a length register; with
// `infinite` also the infinite units of stretch and shrink ("fil", "fill", "filll"). (unit code, value) as
// RowSpaceLength gives them; a register the table does not know is a length of no known value (code 0). False, with
// `pos` anywhere, where no dimension stands.
bool TexDimension(std::string_view text, size_t& pos, bool infinite, int32_t& unit, double& value) {
    struct Unit {
        std::string_view Name;
        int32_t Code;
        double Factor;
    };
    // TeX's units: its point is 1/72.27 inch, the window's 1/72; an em is the size, an ex the x-height of TeX's
    // Computer Modern (0.430554 em); 18 mu make an em; pdfTeX's pixel is a big point.
    static constexpr Unit kUnits[] = {
        {"pt", 2, 72.0 / 72.27},
        {"bp", 2, 1.0},
        {"dd", 2, 1238.0 / 1157.0 * 72.0 / 72.27},
        {"cc", 2, 12 * 1238.0 / 1157.0 * 72.0 / 72.27},
        {"sp", 2, 72.0 / 72.27 / 65536.0},
        {"px", 2, 1.0},
        {"mm", 4, 1.0},
        {"cm", 4, 10.0},
        {"in", 5, 1.0},
        {"pc", 6, 72.0 / 72.27},
        {"em", 1, 100.0},
        {"ex", 1, 43.0554},
        {"mu", 1, 100.0 / 18.0},
    };
    const auto skipBlanks = [&] {
        while (pos < text.size() && MlIsLatexBlank(text[pos])) {
            ++pos;
        }
    };
    const auto keyword = [&](std::string_view word) { return TexKeyword(text, pos, word); };
    bool negative = false;
    for (skipBlanks(); pos < text.size() && (text[pos] == '-' || text[pos] == '+'); skipBlanks()) {
        negative = negative != (text[pos++] == '-');
    }
    double number = 0.0;
    double scale = 0.0;  // 0 before the decimal sign, then the place of the next digit
    size_t counted = 0;
    for (; pos < text.size() &&
           (MlIsAsciiDigitByte(text[pos]) || ((text[pos] == '.' || text[pos] == ',') && scale == 0.0));
         ++pos) {
        if (text[pos] == '.' || text[pos] == ',') {
            scale = 0.1;
            continue;
        }
        // Digits past the first dozen change no length a row can have.
        if (++counted <= 12) {
            const double digit = text[pos] - '0';
            if (scale == 0.0) {
                number = number * 10.0 + digit;
            } else {
                number += digit * scale;
                scale /= 10.0;
            }
        }
    }
    skipBlanks();
    const double sign = negative ? -1.0 : 1.0;
    if (pos < text.size() && text[pos] == '\\') {
        // A factor times a register.
        if (counted == 0 && scale != 0.0) {
            return false;
        }
        size_t end = pos + 1;
        while (end < text.size() && (MlIsAsciiLetterByte(text[end]) || text[end] == '@')) {
            ++end;
        }
        if (end == pos + 1) {
            return false;
        }
        const std::string_view name = text.substr(pos, end - pos);
        pos = end;
        const double factor = counted == 0 ? 1.0 : number;
        unit = 0;
        value = 0.0;
        for (const LengthRegister& row : kLengthRegisters) {
            if (row.Name == name) {
                unit = 2;
                value = sign * std::min(factor * row.Points * 72.0 / 72.27, 7200.0);
                break;
            }
        }
        return true;
    }
    if (counted == 0) {
        return false;
    }
    if (infinite && keyword("fil")) {
        while (keyword("l")) {
        }
        unit = 0;
        value = 0.0;
        return true;
    }
    keyword("true");
    if (text.size() - pos < 2) {
        return false;
    }
    const char first = static_cast<char>(text[pos] | 0x20);
    const char second = static_cast<char>(text[pos + 1] | 0x20);
    for (const Unit& candidate : kUnits) {
        if (candidate.Name[0] == first && candidate.Name[1] == second) {
            // A length past any page is no row's space: it is held at a hundred inches (at 12 points a size).
            const double most = candidate.Code == 1   ? 60000.0
                                : candidate.Code == 2 ? 7200.0
                                : candidate.Code == 4 ? 2540.0
                                : candidate.Code == 5 ? 100.0
                                                      : 600.0;
            value = sign * std::min(number * candidate.Factor, most);
            unit = candidate.Code;
            pos += 2;
            return true;
        }
    }
    return false;
}

// The length of a row's extra space in the window's line-spacing units: (unit code, value) of a point (2), a
// millimetre (4), an inch (5), a pica (6) or a percentage of the size (1). Any length TeX takes there: a number
// and a unit, a factor times a register ("2\\jot", by the register's usual value), glue ("1ex plus 2pt minus 1pt",
// by its natural width), a decimal comma; a register of no known value is a length of code 0 and value 0. False
// for a text that is no length.
bool RowSpaceLength(std::string_view text, int32_t& unit, double& value) {
    size_t pos = 0;
    if (!TexDimension(text, pos, false, unit, value)) {
        return false;
    }
    // Stretch and shrink change no natural width.
    const auto skipBlanks = [&] {
        while (pos < text.size() && MlIsLatexBlank(text[pos])) {
            ++pos;
        }
    };
    const auto keyword = [&](std::string_view word) {
        skipBlanks();
        return TexKeyword(text, pos, word);
    };
    int32_t ignoredUnit = 0;
    double ignored = 0.0;
    if (keyword("plus") && !TexDimension(text, pos, true, ignoredUnit, ignored)) {
        return false;
    }
    if (keyword("minus") && !TexDimension(text, pos, true, ignoredUnit, ignored)) {
        return false;
    }
    keyword("\\relax");
    skipBlanks();
    return pos == text.size();
}

// The row's extra space at the end of its line, kept by the multi-line element as that line's space after it;
// nothing for a row without one.
void SetRowSpace(CMlMultiLine* lines, size_t index, std::string_view space) {
    int32_t unit = 0;
    double value = 0.0;
    if (!space.empty() && RowSpaceLength(space, unit, value) && unit != 0 && value != 0.0) {
        lines->SetSpaceAfter(static_cast<int32_t>(index), unit, value);
    }
}

void SetRowSpace(CMlMatrix* matrix, size_t index, std::string_view space) {
    int32_t unit = 0;
    double value = 0.0;
    if (!space.empty() && RowSpaceLength(space, unit, value) && unit != 0 && value != 0.0) {
        matrix->SetRowSpaceAfter(static_cast<int32_t>(index), unit, value);
    }
}

void SetRowSpaceAbove(CMlMatrix* matrix, size_t index, std::string_view space) {
    int32_t unit = 0;
    double value = 0.0;
    if (!space.empty() && RowSpaceLength(space, unit, value) && unit != 0 && value != 0.0) {
        matrix->SetRowSpaceBefore(static_cast<int32_t>(index), unit, value);
    }
}

// Reads each text into its line of the multi-line element, with the extra space below it that `spaces` (when
// given) holds for it and above it that `above` holds; false at the first that cannot be read.
template <class Texts, class Read>
bool FillLines(CMlMultiLine* lines, const Texts& texts, Read read,
               const std::vector<std::string_view>* spaces = nullptr,
               const std::vector<std::string_view>* above = nullptr) {
    for (size_t i = 0; i < texts.size(); ++i) {
        auto* line = dynamic_cast<CMlTemplate*>(lines->GetLine(static_cast<int32_t>(i)));
        if (line == nullptr || !read(texts[i], line)) {
            return false;
        }
        if (spaces != nullptr && i < spaces->size()) {
            SetRowSpace(lines, i, (*spaces)[i]);
        }
        int32_t unit = 0;
        double value = 0.0;
        if (above != nullptr && i < above->size() && !(*above)[i].empty() &&
            RowSpaceLength((*above)[i], unit, value) && unit != 0 && value != 0.0) {
            lines->SetSpaceBefore(static_cast<int32_t>(i), unit, value);
        }
    }
    return true;
}

// The extra spaces of the rows below them (above them), in order.
std::vector<std::string_view> SpacesOf(const std::vector<GridRow>& rows, bool above = false) {
    std::vector<std::string_view> spaces;
    spaces.reserve(rows.size());
    for (const GridRow& row : rows) {
        spaces.push_back(above ? row.Above : row.Space);
    }
    return spaces;
}

// The label texts of a commutative-diagram arrow after "@" and its sign: up to the sign, twice, at brace level
// 0; `pos` ends after the third sign.
void CdLabels(std::string_view text, size_t& pos, char sign, std::string& first, std::string& second) {
    std::string* label = &first;
    int32_t level = 0;
    for (int signs = 0; pos < text.size() && signs < 2; ++pos) {
        const char c = text[pos];
        level += c == '{' ? 1 : c == '}' ? -1 : 0;
        if (c == sign && level == 0) {
            label = &second;
            ++signs;
        } else {
            *label += c;
        }
    }
}

// A commutative diagram's body as a matrix body: the objects and the horizontal arrows of a row are its cells
// in turn; the vertical arrows of a row stand in the objects' columns, with an empty cell between.
std::string CdAsMatrix(std::string_view body) {
    std::string out;
    for (size_t at = 0; at <= body.size();) {
        size_t end = body.find("\\\\", at);
        end = end == kNoArrayPlace ? body.size() : end;
        const std::string_view row = body.substr(at, end - at);
        const bool vertical = row.find("@V") != kNoArrayPlace || row.find("@A") != kNoArrayPlace || row.find("@|") != kNoArrayPlace;
        std::string cells;
        for (size_t pos = 0; pos < row.size();) {
            if (row[pos] != '@' || pos + 1 >= row.size()) {
                cells += row[pos++];
                continue;
            }
            const char sign = row[pos + 1];
            pos += 2;
            std::string first;
            std::string second;
            std::string arrow;
            if (sign == '>' || sign == '<') {
                CdLabels(row, pos, sign, first, second);
                arrow = std::string(sign == '>' ? "\\xrightarrow[" : "\\xleftarrow[") + second + "]{" + first + "}";
            } else if (sign == 'V' || sign == 'A') {
                CdLabels(row, pos, sign, first, second);
                arrow = "{" + first + "}" + (sign == 'V' ? "\\downarrow" : "\\uparrow") + "{" + second + "}";
            } else if (sign == '=') {
                arrow = vertical ? "\\Vert" : "=";
            } else if (sign == '|') {
                arrow = "\\Vert";
            }
            cells += vertical ? arrow + "&&" : "&" + arrow + "&";
        }
        while (!cells.empty() && MlIsLatexBlank(cells.back())) {
            cells.pop_back();
        }
        if (vertical && cells.size() >= 2 && cells.ends_with("&&")) {
            cells.resize(cells.size() - 2);
        }
        out += cells;
        if (end >= body.size()) {
            break;
        }
        out += "\\\\";
        at = end + 2;
    }
    return out;
}

std::string_view RowSpaceAt(std::string_view text, size_t& pos) {
    if (pos < text.size() && text[pos] == '*') {
        ++pos;
    }
    size_t at = pos;
    MlSkipBlanks(text, at);
    if (at >= text.size() || text[at] != '[') {
        return {};
    }
    const size_t close = text.find(']', at + 1);
    if (close == std::string_view::npos) {
        return {};
    }
    int32_t unit = 0;
    double value = 0.0;
    const std::string_view inside = text.substr(at + 1, close - at - 1);
    if (!RowSpaceLength(inside, unit, value)) {
        return {};
    }
    pos = close + 1;
    return MlLatexTrimView(inside);
}

// An array's column layout as TeX reads it: each column's alignment, the material TeX sets around each of its
// cells (">{...}" before, "<{...}" after), what stands between two columns ("@{...}", "!{...}") and the rules ("|").
struct ColumnLayout {
    std::vector<int32_t> Alignment;    // by column: 0 left, 1 centred, 2 right
    std::vector<uint8_t> RuleRight;    // by column: a rule right of it, before the next
    std::vector<std::string> Before;   // by column: ">{...}", the text before each cell
    std::vector<std::string> After;    // by column: "<{...}", the text after each cell
    std::vector<std::string> Between;  // by column and one more: what stands before the column (after the last)
    bool RuleLeft = false;             // a rule before the first column
};

// The group of `spec` that begins at `at` (blanks before it passed over), its inside as a view; `at` ends on its
// closing brace. Empty, `at` unmoved, when no group stands there.
std::string_view ColumnGroup(std::string_view spec, size_t& at) {
    size_t open = at + 1;
    MlSkipBlanks(spec, open);
    if (open >= spec.size() || spec[open] != '{') {
        return {};
    }
    const size_t close = MlLatexClosingBracket(spec, open + 1, '{', '}');
    at = std::min(close, spec.size());
    return spec.substr(open + 1, at - open - 1);
}

// The column layout with each "*{n}{...}" written out n times, as the array package repeats it (n held to
// the most columns a matrix has, so that a hostile count makes no huge text).
std::string RepeatColumns(std::string_view spec, int depth = 0) {
    std::string out;
    for (size_t at = 0; at < spec.size(); ++at) {
        if (spec[at] != '*' || depth > 4) {
            out += spec[at];
            continue;
        }
        size_t end = at;
        const std::string_view count = ColumnGroup(spec, end);
        size_t last = end;
        const std::string_view body = end != at ? ColumnGroup(spec, last) : std::string_view();
        if (end == at || last == end) {
            out += spec[at];
            continue;
        }
        size_t times = 0;
        for (const char c : MlLatexTrimView(count)) {
            if (c < '0' || c > '9') {
                times = 0;
                break;
            }
            times = std::min<size_t>(times * 10 + static_cast<size_t>(c - '0'), CMlMatrix::kMaxEditorLines);
        }
        const std::string once = RepeatColumns(body, depth + 1);
        for (size_t i = 0; i < times && out.size() < 4096; ++i) {
            out += once;
        }
        at = last;
    }
    return out;
}

ColumnLayout ReadColumnLayout(std::string_view text) {
    ColumnLayout layout;
    const std::string spec = RepeatColumns(text);
    std::string before;  // ">{...}" waiting for its column
    layout.Between.emplace_back();
    for (size_t at = 0; at < spec.size(); ++at) {
        const char c = spec[at];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            continue;
        }
        if (c == '@' || c == '!' || c == '>' || c == '<') {
            const size_t start = at;
            const std::string_view material = ColumnGroup(spec, at);
            if (at == start) {
                continue;
            }
            std::string& to = c == '>' ? before
                              : c == '<' ? (layout.After.empty() ? layout.Between.back() : layout.After.back())
                                         : layout.Between.back();
            if (!to.empty() && !material.empty()) {
                to += ' ';
            }
            to += material;
            continue;
        }
        if (c == '|') {
            if (layout.RuleRight.empty()) {
                layout.RuleLeft = true;
            } else {
                layout.RuleRight.back() = 1;
            }
            continue;
        }
        // A column: "l", "r", "c", or a paragraph column "p{width}" ("m", "b" likewise) set flush left.
        int32_t alignment = c == 'l' ? 0 : c == 'r' ? 2 : 1;
        if (c == 'p' || c == 'm' || c == 'b') {
            const size_t start = at;
            ColumnGroup(spec, at);
            alignment = at != start ? 0 : 1;
        }
        layout.Alignment.push_back(alignment);
        layout.RuleRight.push_back(0);
        layout.Before.push_back(std::move(before));
        before.clear();
        layout.After.emplace_back();
        layout.Between.emplace_back();
    }
    return layout;
}

// The text of a cell with the material TeX sets around it, blanks between (a control word in the material keeps
// its end); the cell's own text when there is none.
std::string_view WithMaterial(std::string_view cell, std::string_view before, std::string_view after,
                              std::deque<std::string>& store) {
    if (before.empty() && after.empty()) {
        return cell;
    }
    std::string text(before);
    text += ' ';
    text += cell;
    text += ' ';
    text += after;
    store.push_back(std::move(text));
    return store.back();
}

// A cell that is a column of its own, "\\multicolumn{1}{layout}{text}" and blanks: its one column's layout and its
// text. False for any other cell, a wider span among them (read as before).
bool OwnColumnCell(std::string_view cell, ColumnLayout& layout, std::string_view& text) {
    cell = MlLatexTrimView(cell);
    constexpr std::string_view kWord = "\\multicolumn";
    if (!cell.starts_with(kWord) || (cell.size() > kWord.size() && MlIsAsciiLetter(cell[kWord.size()]))) {
        return false;
    }
    std::string_view arguments[3];
    size_t at = kWord.size();
    for (std::string_view& argument : arguments) {
        MlSkipBlanks(cell, at);
        if (at >= cell.size() || cell[at] != '{') {
            return false;
        }
        const size_t close = MlLatexClosingBracket(cell, at + 1, '{', '}');
        if (close >= cell.size()) {
            return false;
        }
        argument = cell.substr(at + 1, close - at - 1);
        at = close + 1;
    }
    if (MlLatexTrimView(arguments[0]) != "1" || !MlLatexTrimView(cell.substr(at)).empty()) {
        return false;
    }
    layout = ReadColumnLayout(arguments[1]);
    if (layout.Alignment.size() != 1) {
        return false;
    }
    text = arguments[2];
    return true;
}

}  // namespace

void MlLatexRowSpace(std::string_view text, size_t& pos, std::string& length) {
    length.assign(RowSpaceAt(text, pos));
}

std::vector<std::string_view> CMlLatex::SplitRows(std::string_view text, size_t start) {
    const Splitter splitter(text);
    return splitter.Rows(text.substr(std::min(start, text.size())), kNoArrayPlace - 1);
}

std::vector<std::string_view> CMlLatex::SplitCells(std::string_view text, size_t start) {
    const Splitter splitter(text);
    return splitter.Cells(text.substr(std::min(start, text.size())), kNoArrayPlace - 1);
}

size_t CMlLatex::FindNestedEnvironment(std::string_view text, size_t from, size_t limit, std::string_view& open,
                                       std::string_view& close) {
    limit = std::min(limit, text.size());
    for (size_t at = text.find("\\begin{", from); at != kNoArrayPlace && at < limit; at = text.find("\\begin{", at + 1)) {
        for (const Environment& environment : kNested) {
            if (MlStandsAt(text, at, environment.Open)) {
                open = environment.Open;
                close = environment.Close;
                return at;
            }
        }
    }
    return kNoArrayPlace;
}

bool CMlLatex::ReadArray(Call& call) {
    // TeX sets the cells of an array in text style.
    auto readCell = [&](std::string_view text, CMlTemplate* box) {
        const MathModeScope cell(*this, kInlineMode, 0);
        return ReadElements(text, call.Style, box, call.TextMode, true, 0);
    };
    const CMlLatexToken& token = call.Token;
    const std::string& position = MlLatexOption(token, 0);
    const int32_t vertical = position == "t" ? 1 : position == "b" ? 2 : 0;
    const ColumnLayout layout = ReadColumnLayout(MlLatexArgument(token, 0));
    const Splitter splitter(MlLatexArgument(token, 1));
    std::vector<GridRow> rows;
    if (!BodyRows(splitter, rows)) {
        return false;
    }
    // The rules round the array: "\hline" before the first row and after the last (which leaves a row of nothing
    // after the last "\\"), "|" before the first column and after the last. The window's frames draw them where
    // one has those sides; else a rule beside the array is a bar that grows with it, and a rule over or under it
    // alone stays as the rows' rules have it.
    const bool ruleOver = BeginsWithRule(rows.front().Text);
    const bool ruleUnder = rows.size() > 1 && BeginsWithRule(rows.back().Text) &&
                           MlLatexTrimView(WithoutRule(rows.back().Text)).empty();
    const bool ruleLeft = layout.RuleLeft;
    const bool ruleRight = !layout.RuleRight.empty() && layout.RuleRight.back() != 0;
    struct Frame {
        bool Left, Right, Over, Under;
        int32_t Style;
    };
    static constexpr Frame kFrames[] = {
        {true, true, true, true, 0},   {true, false, true, false, 1}, {false, true, true, false, 2},
        {true, false, false, true, 3}, {false, true, false, true, 4}, {false, false, true, true, 5},
    };
    int32_t frameStyle = -1;
    for (const Frame& f : kFrames) {
        if (f.Left == ruleLeft && f.Right == ruleRight && f.Over == ruleOver && f.Under == ruleUnder) {
            frameStyle = f.Style;
        }
    }
    if (frameStyle == -1 && ruleOver && ruleUnder) {
        frameStyle = 5;
    }
    const bool framedSides = frameStyle != -1 && frameStyle != 5;
    const bool bars = !framedSides && (ruleLeft || ruleRight);
    if (frameStyle != -1 && ruleUnder) {
        rows.pop_back();  // the frame draws the rule under the last row
    }
    const std::vector<GridRow> unchanged = rows;
    const bool rules = TakeRules(rows);
    size_t columns = 0;
    if (!SplitGrid(splitter, rows, columns, kReadArray)) {
        return false;
    }
    // The alignment of each column and the rules between them from the column layout; a rule right of the last
    // column is the array's own.
    std::vector<int32_t> alignment(columns, 1);
    std::vector<uint8_t> ruleRightOf(columns, 0);
    for (size_t j = 0; j < columns && j < layout.Alignment.size(); ++j) {
        alignment[j] = layout.Alignment[j];
        ruleRightOf[j] = j + 1 < columns ? layout.RuleRight[j] : 0;
    }
    // The material of the column layout stays as characters in its place: ">{...}" and "<{...}" in each cell of
    // their column, and what stands between two columns ("@{.}" lining up decimal points) at the end of the cell
    // before it, or at the start of the cell after it where that column is flush left and the one before it is
    // not flush right, so that it keeps its x where TeX's column edge holds it. A row of nothing (the one a last
    // "\\" and "\hline" leave) takes none.
    std::deque<std::string> withMaterial;  // the cells with material, which the rows' cells then view
    const size_t laidOut = std::min(columns, layout.Alignment.size());
    std::vector<std::string> before(columns);
    std::vector<std::string> after(columns);
    for (size_t j = 0; j < laidOut; ++j) {
        before[j] = layout.Before[j];
        after[j] = layout.After[j];
    }
    auto join = [](std::string& to, std::string_view text, bool front) {
        if (text.empty()) {
            return;
        }
        to = front ? std::string(text) + (to.empty() ? "" : " ") + to : to + (to.empty() ? "" : " ") + std::string(text);
    };
    if (columns > 0) {
        for (size_t k = 0; k <= laidOut && k < layout.Between.size(); ++k) {
            const std::string& between = layout.Between[k];
            if (k == 0) {
                join(before[0], between, true);
            } else if (k == laidOut) {
                join(after[laidOut - 1], between, false);
            } else if (alignment[k] == 0 && alignment[k - 1] != 2) {
                join(before[k], between, true);
            } else {
                join(after[k - 1], between, false);
            }
        }
    }
    // A cell that is a column of its own ("\\multicolumn{1}{c|}{...}", a rule that stands in some rows only) has
    // its own rules and material in place of its column's; its column keeps its alignment, as the window aligns
    // whole columns.
    std::vector<std::vector<uint8_t>> rulesOf(rows.size(), ruleRightOf);  // by row, the rule right of each column
    bool ownColumns = false;
    std::vector<std::string_view> lineTexts;  // the rows' texts for a multi-line element, with their material
    for (size_t i = 0; i < rows.size(); ++i) {
        GridRow& row = rows[i];
        const bool nothing = MlLatexTrimView(row.Text).empty();
        for (size_t j = 0; j < row.Cells.size() && !nothing; ++j) {
            ColumnLayout own;
            std::string_view text;
            if (columns > 1 && OwnColumnCell(row.Cells[j], own, text)) {
                ownColumns = true;
                rulesOf[i][j] = j + 1 < columns ? own.RuleRight[0] : 0;
                if (own.RuleLeft && j > 0) {
                    rulesOf[i][j - 1] = 1;
                }
                std::string ownBefore = own.Before[0];
                std::string ownAfter = own.After[0];
                join(ownBefore, own.Between[0], true);
                join(ownAfter, own.Between[1], false);
                row.Cells[j] = WithMaterial(text, ownBefore, ownAfter, withMaterial);
                continue;
            }
            row.Cells[j] = WithMaterial(row.Cells[j], before[j], after[j], withMaterial);
        }
        lineTexts.push_back(columns == 1 && !nothing ? WithMaterial(unchanged[i].Text, before[0], after[0], withMaterial)
                                                     : unchanged[i].Text);
    }
    // A centred column between a right and a left one that holds one relation sign alone, the same in every row
    // (the classic derivation, "rcl", as the plain LaTeX export writes aligned relations), begins the left column:
    // the relation and what follows it are read as one cell, the pair of columns of an aligned derivation. The
    // relations then start at one x and what follows them too, as TeX sets the three columns. Relations of
    // different widths are centred by TeX, and a row without its relation starts its right-hand part where the
    // others' parts start: those arrays keep their three columns.
    std::deque<std::string> joined;  // the joined cells, which the rows' cells then view
    for (size_t j = 1; j + 1 < columns && !ownColumns; ++j) {
        if (alignment[j - 1] != 2 || alignment[j] != 1 || alignment[j + 1] != 0 || ruleRightOf[j - 1] != 0 ||
            ruleRightOf[j] != 0) {
            continue;
        }
        std::string_view sign;
        const bool signs = std::all_of(rows.begin(), rows.end(), [&](const GridRow& row) {
            const auto cellOf = [&row](size_t k) {
                return k < row.Cells.size() ? MlLatexTrimView(row.Cells[k]) : std::string_view();
            };
            const std::string_view cell = cellOf(j);
            if (cell.empty()) {
                return cellOf(j + 1).empty();
            }
            if (sign.empty()) {
                sign = cell;
            }
            return cell == sign && CMlMultiLine::IsLoneRelationLatex(cell);
        });
        if (!signs || sign.empty()) {
            continue;
        }
        for (GridRow& row : rows) {
            if (j + 1 < row.Cells.size()) {
                joined.push_back(std::string(row.Cells[j]) + " " + std::string(row.Cells[j + 1]));
                row.Cells[j] = joined.back();
                row.Cells.erase(row.Cells.begin() + static_cast<std::ptrdiff_t>(j) + 1);
            }
        }
        alignment.erase(alignment.begin() + static_cast<std::ptrdiff_t>(j));
        ruleRightOf.erase(ruleRightOf.begin() + static_cast<std::ptrdiff_t>(j));
        for (std::vector<uint8_t>& rules : rulesOf) {
            rules.erase(rules.begin() + static_cast<std::ptrdiff_t>(j));
        }
        --columns;
    }
    const int32_t firstAlignment = alignment[0];

    // The frame or the bars round the array, which then goes into them.
    CMlTemplate* target = call.Parent;
    if (frameStyle != -1) {
        auto* frame = MlLatexAppend<CMlTempBox>(kReadArray, call.Style, call.Parent, frameStyle);
        if (frame == nullptr) {
            return false;
        }
        target = frame->contentBox;
    }
    if (bars) {
        constexpr int32_t kBar = 22;
        auto* fence = MlLatexAppend<CMlFence>("CMlQxf::ReadFence", call.Style, target,
                                              ruleLeft && ruleRight ? 0 : ruleLeft ? 1 : 2, ruleLeft ? kBar : -1,
                                              ruleRight ? kBar : -1);
        if (fence == nullptr) {
            return false;
        }
        target = fence->GetContent();
    }

    if (columns == 1 && rows.size() > 1 && !rules && call.MultiLine == 1) {
        CMlMultiLine* lines = AppendLines(rows.size(), firstAlignment, vertical, target, kReadArray);
        if (lines == nullptr) {
            return false;
        }
        const std::vector<std::string_view> spaces = SpacesOf(unchanged);
        const std::vector<std::string_view> above = SpacesOf(unchanged, true);
        return FillLines(lines, lineTexts, readCell, &spaces, &above);
    }

    CMlMatrix* matrix = AppendMatrix(rows.size(), columns, vertical, firstAlignment, call.Style, target, kReadArray);
    if (matrix == nullptr) {
        return false;
    }
    return FillGrid(matrix, rows, readCell, [&](size_t j, const GridRow& row) {
        const auto i = static_cast<size_t>(&row - rows.data());
        return MlCellFormat{alignment[j], vertical, static_cast<uint8_t>(row.RuleBelow ? 1 : 0), rulesOf[i][j]};
    });
}

bool CMlLatex::ReadAligned(Call& call) {
    auto readCell = [&](std::string_view text, CMlTemplate* box) {
        return ReadElements(text, call.Style, box, call.TextMode, true, 0);
    };
    const std::string& name = call.Token.name;
    // "align", "align*", "alignat", "split", "aligned" and "alignedat" set their columns as TeX does: right, left,
    // right, left..., so that the relation after each "&" stands in one column; "gathered", "gather" and
    // "multline" centre their lines or push them aside with "\hfill".
    const bool pairs = call.Token.kind == 49 || name.starts_with("\\begin{aligned");
    std::string_view body = MlLatexArgument(call.Token, 0);
    // amsmath's blocks "aligned", "alignedat" and "gathered" take the position of the block first, as "array"
    // does ("[t]" its first line on the baseline, "[b]" its last, "[c]" its middle). A bracket that holds no
    // position is the first cell's text, as people write a commutator "[A,B]" there (amsmath would take it and
    // print nothing of it). The window's lines hold the position; a grid's row alignment is another thing, and the
    // grid stands centred as before.
    int32_t position = 0;
    if (name == "\\begin{aligned}" || name == "\\begin{alignedat}" || name == "\\begin{gathered}") {
        size_t at = 0;
        std::string option;
        GetOptionalArgument(body, at, option);
        const std::string_view letter = MlLatexTrimView(option);
        if (letter == "t" || letter == "b" || letter == "c") {
            position = letter == "t" ? 1 : letter == "b" ? 2 : 0;
            body = body.substr(at);
        }
    }
    if (name.find("alignat") != std::string::npos || name.find("alignedat") != std::string::npos) {
        // The count of column pairs before the body: the cells tell it.
        size_t pos = 0;
        MlSkipBlanks(body, pos);
        if (pos < body.size() && body[pos] == '{') {
            const size_t close = MlLatexClosingBracket(body, pos + 1, '{', '}');
            body = body.substr(std::min(close + 1, body.size()));
        }
    }
    const Splitter splitter(body);
    std::vector<GridRow> rows;
    if (!BodyRows(splitter, rows)) {
        return false;
    }
    for (GridRow& row : rows) {
        row.Text = MlLatexTrimView(row.Text);
    }
    // "\hfill" at the start (end) of the first line puts every line right (left); each line loses its leading or
    // else its trailing one. The lines of "align" keep theirs.
    const bool hfill = call.Token.kind != 49;
    const std::string_view first = rows[0].Text;
    const int32_t hfillAlignment = !hfill                           ? 1
                                   : first.starts_with("\\hfill") ? 2
                                   : first.ends_with("\\hfill")   ? 0
                                                                   : 1;
    if (hfill) {
        for (GridRow& row : rows) {
            if (row.Text.size() >= 6) {
                if (row.Text.starts_with("\\hfill")) {
                    row.Text.remove_prefix(6);
                } else if (row.Text.ends_with("\\hfill")) {
                    row.Text.remove_suffix(6);
                }
            }
        }
    }
    size_t columns = 0;
    if (!SplitGrid(splitter, rows, columns, kReadArray)) {
        return false;
    }
    // One column of several lines is a multi-line element where the caller allows it. In the aligned kinds,
    // lines without "&" are the right-hand column (unless "\hfill" says otherwise), and lines that all begin with
    // "&" and hold no other are the left-hand column: each loses its "&".
    const bool leftColumn = pairs && std::all_of(rows.begin(), rows.end(), [](const GridRow& row) {
        return row.Cells.size() == 2 && row.Text.starts_with("&");
    });
    if (call.MultiLine == 1 && rows.size() > 1 && (columns == 1 || leftColumn)) {
        const int32_t alignment = leftColumn ? 0 : pairs && hfillAlignment == 1 ? 2 : hfillAlignment;
        CMlMultiLine* lines = AppendLines(rows.size(), alignment, position, call.Parent, kReadArray);
        if (lines == nullptr) {
            return false;
        }
        std::vector<std::string_view> texts;
        for (const GridRow& row : rows) {
            texts.push_back(leftColumn ? row.Text.substr(1) : row.Text);
        }
        const std::vector<std::string_view> spaces = SpacesOf(rows);
        const std::vector<std::string_view> above = SpacesOf(rows, true);
        return FillLines(lines, texts, readCell, &spaces, &above);
    }
    // A grid: every row keeps its cells in their columns, a row that begins with "&" (the next step of a
    // derivation) with its first cell empty.
    CMlMatrix* matrix =
        AppendMatrix(rows.size(), columns, 0, pairs ? 2 : hfillAlignment, call.Style, call.Parent, kReadArray);
    if (matrix == nullptr) {
        return false;
    }
    return FillGrid(matrix, rows, readCell, [pairs](size_t j, const GridRow&) {
        return MlCellFormat{pairs ? (j % 2 == 0 ? 2 : 0) : 1, 0, 0, 0};
    });
}

bool CMlLatex::ReadMatrix(Call& call) {
    // TeX sets the cells of a matrix and of cases in text style, those of dcases and drcases in display style,
    // those of \substack in script style.
    const bool displayed = call.Token.name == "\\begin{dcases}" || call.Token.name == "\\begin{drcases}";
    const MathStyle cellStyle = std::exchange(scriptCells_, false) ? kScriptStyle
                                : displayed                          ? kDisplayStyle
                                                                     : kTextStyle;
    auto readCell = [&](std::string_view text, CMlTemplate* box) {
        const MathStyleScope cell(*this, cellStyle);
        return ReadElements(text, call.Style, box, call.TextMode, true, 0);
    };
    struct Delimiters {
        std::string_view Open;
        int32_t Sides;
        int32_t OpenCode;
        int32_t CloseCode;
    };
    static constexpr Delimiters kFences[] = {
        {"\\begin{pmatrix}", 0, 3, 4},    {"\\begin{bmatrix}", 0, 5, 6}, {"\\begin{Bmatrix}", 0, 7, 8},
        {"\\begin{vmatrix}", 0, 22, 22}, {"\\begin{Vmatrix}", 0, 24, 24}, {"\\begin{cases}", 1, 7, -1},
        {"\\begin{dcases}", 1, 7, -1},  {"\\begin{rcases}", 2, -1, 8}, {"\\begin{drcases}", 2, -1, 8},
    };
    CMlTemplate* target = call.Parent;
    for (const Delimiters& row : kFences) {
        if (row.Open == call.Token.name) {
            auto* fence = MlLatexAppend<CMlFence>("CMlQxf::ReadFence", call.Style, call.Parent, row.Sides,
                                                  row.OpenCode, row.CloseCode);
            if (fence == nullptr) {
                return false;
            }
            target = fence->GetContent();
            break;
        }
    }
    const bool diagram = call.Token.name == "\\begin{CD}";
    const std::string cd = diagram ? CdAsMatrix(MlLatexArgument(call.Token, 0)) : std::string();
    const Splitter splitter(diagram ? std::string_view(cd) : std::string_view(MlLatexArgument(call.Token, 0)));
    std::vector<GridRow> rows;
    if (!BodyRows(splitter, rows)) {
        return false;
    }
    for (GridRow& row : rows) {
        row.Text = MlLatexTrimView(row.Text);
    }
    size_t columns = 0;
    if (!SplitGrid(splitter, rows, columns, kReadArray)) {
        return false;
    }
    // TeX sets the columns of cases flush left (with a quad between them), those of a matrix centred.
    const bool cases = call.Token.name.find("cases}") != std::string::npos;
    const int32_t horizontal = cases ? 0 : 1;
    CMlMatrix* matrix = AppendMatrix(rows.size(), columns, 0, horizontal, call.Style, target, kReadArray);
    if (matrix == nullptr) {
        return false;
    }
    return FillGrid(matrix, rows, readCell,
                    [horizontal](size_t, const GridRow&) { return MlCellFormat{horizontal, 0, 0, 0}; });
}

bool CMlLatex::ReadAlign(Call& call) {
    std::string text = Trim(MlLatexArgument(call.Token, 0));
    if (!text.empty() && text[0] == '{') {
        size_t pos = 0;
        text = GetInsideBracket(text, pos, 2);
    }
    if (text.empty()) {
        MlReportError(MlErrIllegalLatex, kReadAlign);
        return false;
    }
    CMlLatexTokenList tokens;
    if (!GetElementList(text, tokens)) {
        return false;
    }
    auto isRowEnd = [](const CMlLatexToken& token) { return token.name == "\\crcr"; };
    const size_t rowCount = 1 + static_cast<size_t>(std::count_if(tokens.begin(), tokens.end(), isRowEnd));
    CMlMatrix* matrix = AppendMatrix(rowCount, 1, 0, 1, call.Style, call.Parent, kReadAlign);
    if (matrix == nullptr) {
        return false;
    }
    int32_t row = 0;
    for (const CMlLatexToken& token : tokens) {
        if (isRowEnd(token)) {
            ++row;
            continue;
        }
        uint8_t permission = 0;
        uint8_t flag = 0;
        int32_t kern = 0;
        Call inner{token, call.Style, matrix->GetCell(row, 0), call.TextMode, permission, flag, 1, kern,
                   nullptr};
        if (!ReadCommand(inner)) {
            return false;
        }
    }
    return true;
}

bool CMlLatex::ReadArrayCR(Call& call) {
    auto readCell = [&](std::string_view text, CMlTemplate* box) {
        return ReadElements(text, call.Style, box, call.TextMode, true, 0);
    };
    const std::vector<std::string>& texts = call.Token.arguments;
    if (texts.empty()) {
        return true;
    }
    if (texts.size() > static_cast<size_t>(CMlMultiLine::kMaxLines)) {
        MlReportError(MlErrIllegalLatex, kReadArrayCR);
        return false;
    }
    std::vector<GridRow> rows(texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        rows[i].Text = texts[i];
    }
    const bool rules = TakeRules(rows);
    size_t columns = 0;
    for (GridRow& row : rows) {
        // Each row is a text of its own.
        const Splitter splitter(row.Text);
        row.Cells = splitter.Cells(row.Text, CMlMatrix::kMaxRowsOrColumns);
        columns = std::max(columns, row.Cells.size());
    }
    if (columns == 1 && rows.size() > 1 && !rules && call.MultiLine == 1) {
        CMlMultiLine* lines = AppendLines(rows.size(), 0, 0, call.Parent, kReadArrayCR);
        if (lines == nullptr) {
            return false;
        }
        const std::vector<std::string_view> spaces(call.Token.options.begin(), call.Token.options.end());
        return FillLines(lines, texts, readCell, &spaces);
    }
    CMlMatrix* matrix = AppendMatrix(rows.size(), columns, 0, 0, call.Style, call.Parent, kReadArrayCR);
    if (matrix == nullptr) {
        return false;
    }
    for (size_t i = 0; i < rows.size() && i < call.Token.options.size(); ++i) {
        rows[i].Space = call.Token.options[i];
    }
    return FillGrid(matrix, rows, readCell, [](size_t, const GridRow& row) {
        return MlCellFormat{1, 0, static_cast<uint8_t>(row.RuleBelow ? 1 : 0), 0};
    });
}
