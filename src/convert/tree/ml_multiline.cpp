#include "convert/tree/ml_multiline.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <new>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "convert/tree/ml_asciimath_names.h"
#include "convert/tree/ml_error.h"
#include "convert/tree/ml_format.h"
#include "convert/tree/ml_latex_plain.h"
#include "convert/tree/ml_row_marks.h"
#include "convert/tree/ml_row_space.h"
#include "convert/tree/ml_vocab_symbols.h"
#include "convert/tree/ml_vocab_tables.h"
#include "convert/tree/ml_vocab_unicode.h"
#include "convert/tree/ml_vocab_words.h"

namespace {

// The alignment kinds of the editor's multi-line box that align the lines at a character.
constexpr int32_t kAlignAtMarks = 0;
constexpr int32_t kAlignAtRelation = 3;
constexpr int32_t kAlignAllAtRelation = 4;
constexpr int32_t kAlignAtPoint = 5;
constexpr int32_t kAlignAtComma = 6;
// The window aligns the first hundred lines at their anchors; the lines after them stay where they are.
constexpr int32_t kMostAnchoredLines = 100;

// Ranges of symbol numbers of the relations and arrows, first and last included, in order.
constexpr std::pair<int16_t, int16_t> kRelationSymbols[] = {
    {3, 3},     {9, 9},     {17, 17},   {20, 26},   {37, 39},   {42, 43},   {46, 47},   {49, 49},   {51, 51},
    {60, 61},   {64, 69},   {80, 80},   {83, 83},   {101, 104}, {127, 127}, {135, 137}, {144, 144}, {148, 149},
    {152, 153}, {157, 157}, {172, 173}, {177, 180}, {184, 188}, {193, 193}, {196, 196}, {198, 203}, {205, 208},
    {210, 216}, {220, 221}, {226, 226}, {234, 237}, {247, 255}, {257, 265}, {269, 280}, {285, 286}, {289, 289},
    {292, 292}, {295, 300}, {303, 305}, {308, 319}, {321, 338}, {340, 342}, {366, 366}, {374, 374}, {377, 377},
    {380, 387}, {390, 390}, {401, 407}, {409, 409}, {413, 413}, {416, 417}, {419, 422}, {425, 426}, {431, 434},
    {437, 449}, {451, 455}, {457, 457}, {459, 459}, {461, 462}, {465, 466}, {470, 471}, {473, 473}, {476, 477},
    {493, 496}, {499, 500}, {505, 505}, {508, 511}, {514, 516}, {545, 560}, {563, 567}, {574, 575}, {584, 584},
    {602, 617}, {619, 620}, {627, 634}, {636, 638}, {640, 640}, {657, 658}, {661, 666}, {671, 672}, {697, 712},
};

// The characters the symbol table reads as relation symbols, sorted. A character is read as the row the look-up
// by character chooses: the first of its rows marked preferred, else its last row. Besides the rows' own
// characters, the table reads only a few operators and brackets as look-alikes, none of them a relation: the
// rows' characters are all there is to look at. One pass over the rows sorted by character.
const std::vector<uint32_t>& RelationCharacters() {
    static const std::vector<uint32_t> codes = [] {
        std::vector<const MlSymbolRecord*> rows;
        rows.reserve(MlSymbolTable.size());
        for (const MlSymbolRecord& row : MlSymbolTable) {
            if (row.unicode != 0) {
                rows.push_back(&row);
            }
        }
        std::stable_sort(rows.begin(), rows.end(), [](const MlSymbolRecord* a, const MlSymbolRecord* b) {
            return a->unicode < b->unicode;
        });
        std::vector<uint32_t> found;
        for (size_t i = 0; i < rows.size();) {
            size_t end = i;
            const MlSymbolRecord* chosen = nullptr;
            for (; end < rows.size() && rows[end]->unicode == rows[i]->unicode; ++end) {
                if (chosen == nullptr || chosen->preferred != 1) {
                    chosen = rows[end];
                }
            }
            if (CMlMultiLine::IsRelationSymbol(chosen->id)) {
                found.push_back(chosen->unicode);
            }
            i = end;
        }
        return found;
    }();
    return codes;
}

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The code point of the UTF-8 sequence at the start of `text` and its length; 0 length when it is not one.
uint32_t LeadingCodePoint(std::string_view text, size_t& length) {
    length = 0;
    if (text.empty()) {
        return 0;
    }
    const auto lead = static_cast<unsigned char>(text[0]);
    const size_t count = lead < 0x80             ? 1
                         : (lead & 0xE0) == 0xC0 ? 2
                         : (lead & 0xF0) == 0xE0 ? 3
                         : (lead & 0xF8) == 0xF0 ? 4
                                                 : 0;
    if (count == 0 || count > text.size()) {
        return 0;
    }
    uint32_t code = count == 1 ? lead : lead & (0x7F >> count);
    for (size_t i = 1; i < count; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80) {
            return 0;
        }
        code = (code << 6) | (next & 0x3F);
    }
    length = count;
    return code;
}

// The LaTeX names of the relation symbols: the control words the symbol table gives their rows and those the
// writers write for them ("\\gets", "\\neq"), without a name whose first row is a symbol of another class (the
// reader takes "\\S" for the section sign, whatever else is written so). Sorted, built once.
const std::vector<std::string>& RelationNames() {
    static const std::vector<std::string> names = [] {
        // The first row of each name, as the look-up by name finds it.
        std::unordered_map<std::string_view, int32_t> firstRows;
        for (const MlSymbolRecord& row : MlSymbolTable) {
            firstRows.emplace(row.latex, row.id);
        }
        std::vector<std::string> found;
        const auto add = [&found, &firstRows](std::string_view name) {
            if (name.size() < 2 || name[0] != '\\' ||
                !std::all_of(name.begin() + 1, name.end(), [](char c) { return IsAsciiLetter(c); })) {
                return;
            }
            const auto first = firstRows.find(name);
            if (first == firstRows.end() || CMlMultiLine::IsRelationSymbol(first->second)) {
                found.emplace_back(name);
            }
        };
        for (const MlSymbolRecord& row : MlSymbolTable) {
            if (!CMlMultiLine::IsRelationSymbol(row.id)) {
                continue;
            }
            add(row.latex);
            for (const uint32_t allowed : {0u, ~0u}) {
                uint32_t packages = 0;
                add(CMlSymbol::GetLatexName(row.id, allowed, packages));
            }
        }
        std::sort(found.begin(), found.end());
        found.erase(std::unique(found.begin(), found.end()), found.end());
        return found;
    }();
    return names;
}

// The length of the relation sign that begins a LaTeX text: "=", "<", ">", a relation character, a control word
// that names a relation symbol, or "\\not" and the relation after it; 0 when the text begins otherwise.
size_t LeadingRelationLatex(std::string_view latex) {
    if (latex.empty()) {
        return 0;
    }
    if (latex[0] == '=' || latex[0] == '<' || latex[0] == '>') {
        return 1;
    }
    if (latex[0] == '\\') {
        size_t end = 1;
        while (end < latex.size() && IsAsciiLetter(latex[end])) {
            ++end;
        }
        if (latex.substr(0, end) == "\\not") {
            // TeX's negation is a relation of no width before the relation it strikes: the two are one sign.
            size_t next = end;
            while (next < latex.size() && latex[next] == ' ') {
                ++next;
            }
            const size_t struck = next < latex.size() ? LeadingRelationLatex(latex.substr(next)) : 0;
            return struck != 0 ? next + struck : 0;
        }
        return end > 1 && CMlMultiLine::IsRelationName(latex.substr(0, end)) ? end : 0;
    }
    size_t length = 0;
    const uint32_t code = LeadingCodePoint(latex, length);
    return length > 1 && CMlMultiLine::IsRelationCharacter(code) ? length : 0;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// The strut an element stands after in the editor: the strut kind the reader gave it, 0 for none.
int32_t StrutOf(const CMlBase* element) {
    if (element == nullptr) {
        return 0;
    }
    if (element->Kind == MlKindCharacter) {
        return static_cast<const CMlCharacter*>(element)->Padding;
    }
    if (element->Kind == MlKindSymbol) {
        return static_cast<const CMlSymbol*>(element)->StrutKind;
    }
    if (const auto* unicode = dynamic_cast<const CMlUnicode*>(element)) {
        return unicode->StrutKind;
    }
    return 0;
}

// The anchor of a row: the child it is in and the byte of a character run it begins at.
struct Anchor {
    bool Found = false;
    uint32_t Child = 0;
    size_t Offset = 0;
    bool First = false;  // no element of the window stands before it
};

// The first anchor of the row as the window finds it: the first character of the code (for "=" also "<", ">"
// and the relation symbols) that does not follow a space of kind 0 or a strut. The reader gives a strut to
// every element of the command after it; only the first of them follows the strut in the window.
Anchor FindAnchor(const CMlTemplate& row, uint32_t code) {
    Anchor anchor;
    bool afterSpace = false;
    bool anyBefore = false;
    const auto count = static_cast<uint32_t>(row.GetChildCount());
    for (uint32_t k = 0; k < count; ++k) {
        const CMlBase* element = row.GetChild(k);
        const CMlBase* previous = k > 0 ? row.GetChild(k - 1) : nullptr;
        const int32_t strut = StrutOf(element);
        const bool afterStrut =
            strut != 0 && (previous == nullptr || previous->Kind != element->Kind || StrutOf(previous) != strut);
        const bool blocked = afterSpace || afterStrut;
        afterSpace = false;
        if (element->Kind == MlKindCharacter) {
            const auto* run = static_cast<const CMlCharacter*>(element);
            const size_t step = run->WideText != 0 ? 2 : 1;
            for (size_t j = 0; j + step <= run->Text.size(); j += step) {
                const auto high = static_cast<unsigned char>(run->Text[j]);
                const uint32_t c = step == 2 ? (static_cast<uint32_t>(high) << 8) |
                                                   static_cast<unsigned char>(run->Text[j + 1])
                                             : high;
                const bool hit = c == code || (code == '=' && step == 1 && (c == '<' || c == '>'));
                if (hit && !(j == 0 && blocked)) {
                    return {true, k, j, !anyBefore && j == 0};
                }
                anyBefore = true;
            }
            continue;
        }
        bool hit = false;
        if (element->Kind == MlKindSymbol) {
            hit = code == '=' && CMlMultiLine::IsRelationSymbol(static_cast<const CMlSymbol*>(element)->SymbolId);
        } else if (const auto* unicode = dynamic_cast<const CMlUnicode*>(element)) {
            hit = unicode->Code == code;
        } else if (element->Kind == MlKindSpace) {
            afterSpace = static_cast<const CMlSpace*>(element)->spaceKind == 0;
        }
        if (hit && !blocked) {
            return {true, k, 0, !anyBefore};
        }
        anyBefore = true;
    }
    return anchor;
}

}  // namespace

bool CMlMultiLine::IsRelationSymbol(int32_t id) {
    // The ranges as one bit a symbol number, made when compiling.
    static constexpr int32_t kBits = std::end(kRelationSymbols)[-1].second + 1;
    static constexpr auto kTable = [] {
        std::array<uint64_t, (kBits + 63) / 64> bits{};
        for (const auto& [first, last] : kRelationSymbols) {
            for (int32_t n = first; n <= last; ++n) {
                bits[static_cast<size_t>(n) / 64] |= uint64_t{1} << (n % 64);
            }
        }
        return bits;
    }();
    return id >= 0 && id < kBits && ((kTable[static_cast<size_t>(id) / 64] >> (id % 64)) & 1) != 0;
}

bool CMlMultiLine::IsRelationCharacter(uint32_t code) {
    const std::vector<uint32_t>& codes = RelationCharacters();
    return std::binary_search(codes.begin(), codes.end(), code);
}

size_t CMlMultiLine::LeadingRelationLength(std::string_view latex) { return LeadingRelationLatex(latex); }

bool CMlMultiLine::IsLoneRelationLatex(std::string_view latex) {
    latex = Trimmed(latex);
    return !latex.empty() && LeadingRelationLatex(latex) == latex.size();
}

bool CMlMultiLine::IsRelationName(std::string_view name) {
    // Asked for every cell that begins with a command: a hash of the names, made once.
    static const std::unordered_set<std::string_view> names(RelationNames().begin(), RelationNames().end());
    return names.count(name) != 0;
}

bool CMlMultiLine::BeginsWithRelation(const CMlBase* element) {
    // Asked of every cell of a matrix the LaTeX writers write: the element's kind decides without a cast that
    // searches the classes.
    for (int depth = 0; element != nullptr && depth < 64; ++depth) {
        switch (element->Kind) {
        case MlKindCharacter: {
            const auto* run = static_cast<const CMlCharacter*>(element);
            if (run->Text.empty()) {
                return false;
            }
            const char first = run->WideText != 0 && run->Text.size() >= 2 && run->Text[0] == 0 ? run->Text[1]
                                                                                              : run->Text[0];
            return first == '=' || first == '<' || first == '>';
        }
        case MlKindSymbol:
            return IsRelationSymbol(static_cast<const CMlSymbol*>(element)->SymbolId);
        case MlKindBox: {
            // Only a box is of that kind.
            const auto* row = static_cast<const CMlBox*>(element);
            if (row->GetChildCount() == 0) {
                return false;
            }
            element = row->GetChild(0);
            break;
        }
        case MlKindOther:
            // The characters given by their code points are the only elements of that kind that can be one.
            return typeid(*element) == typeid(CMlUnicode) &&
                   IsRelationCharacter(static_cast<const CMlUnicode*>(element)->Code);
        default:
            return false;
        }
    }
    return false;
}

std::unique_ptr<CMlMultiLine> CMlMultiLine::Create(int32_t horizontalAlign, int32_t verticalAlign,
                                                   int32_t lineCount) {
    if (lineCount < 0 || lineCount > kMaxLines) {
        return nullptr;
    }
    return std::unique_ptr<CMlMultiLine>(new CMlMultiLine(horizontalAlign, verticalAlign, lineCount));
}

CMlMultiLine::CMlMultiLine(int32_t horizontalAlign_, int32_t verticalAlign_, int32_t lineCount)
    : horizontalAlign(horizontalAlign_), verticalAlign(verticalAlign_), lineCount_(lineCount) {
    Kind = MlKindMultiLine;
    AdoptIntoStorage();
    lines_.reserve(static_cast<size_t>(lineCount));
    for (int32_t i = 0; i < lineCount; ++i) {
        auto* line = new CMlBox();
        AddChild(line);
        lines_.push_back(line);
    }
}

CMlMultiLine::~CMlMultiLine() {
    // The lines are deleted as children.
    lines_.clear();
}

void CMlMultiLine::CollectLines() {
    const auto children = Children();
    lines_.assign(children.begin(), children.end());
    lineCount_ = static_cast<int32_t>(lines_.size());
}

CMlBase* CMlMultiLine::GetLine(int32_t index) const {
    return index >= 0 && index < lineCount_ ? lines_[static_cast<size_t>(index)] : nullptr;
}

CMlTemplate* CMlMultiLine::RowOf(int32_t index) const {
    CMlBase* line = GetLine(index);
    CMlTemplate* row = line != nullptr ? line->AsTemplate() : nullptr;
    if (row != nullptr && row->GetChildCount() == 1 && row->GetChild(0)->Kind == MlKindBox) {
        row = row->GetChild(0)->AsTemplate();
    }
    return row;
}

const std::vector<CMlMultiLine::Cut>& CMlMultiLine::CutsOf(size_t index) const {
    static const std::vector<Cut> none;
    return index < cuts_.size() ? cuts_[index] : none;
}

int32_t CMlMultiLine::WrittenAlignment() const { return leftWithoutAnchors_ ? 0 : horizontalAlign; }

bool CMlMultiLine::FindAlignmentPoints() {
    cuts_.assign(lines_.size(), {});
    alignedTable_ = false;
    leftWithoutAnchors_ = false;
    if (horizontalAlign == kAlignAtMarks) {
        // A mark of the line itself aligns it; one deeper inside does not.
        for (int32_t i = 0; i < lineCount_; ++i) {
            const CMlTemplate* row = RowOf(i);
            for (uint32_t k = 0; row != nullptr && k < static_cast<uint32_t>(row->GetChildCount()); ++k) {
                if (dynamic_cast<const CMlAlign*>(row->GetChild(k)) != nullptr) {
                    cuts_[static_cast<size_t>(i)].push_back({k, k + 1});
                    alignedTable_ = true;
                }
            }
        }
        return true;
    }
    if (horizontalAlign < kAlignAtRelation || horizontalAlign > kAlignAtComma) {
        return true;
    }
    const uint32_t code = horizontalAlign == kAlignAtPoint ? '.' : horizontalAlign == kAlignAtComma ? ',' : '=';
    // "Align All Lines" puts a line without an anchor, or with one at its start, at the anchors; the other kinds
    // leave such a line at the left.
    const bool pad = horizontalAlign == kAlignAllAtRelation;
    for (int32_t i = 0; i < std::min(lineCount_, kMostAnchoredLines); ++i) {
        CMlTemplate* row = RowOf(i);
        if (row == nullptr) {
            continue;
        }
        const Anchor anchor = FindAnchor(*row, code);
        std::vector<Cut>& cuts = cuts_[static_cast<size_t>(i)];
        if (!anchor.Found || anchor.First) {
            if (pad) {
                cuts.push_back({0, 0});
            }
            continue;
        }
        uint32_t at = anchor.Child;
        if (anchor.Offset > 0) {
            // The run is cut: its characters from the anchor on become a run of their own after it.
            auto* run = static_cast<CMlCharacter*>(row->GetChild(at));
            auto* tail = new (std::nothrow) CMlCharacter(run->Text.substr(anchor.Offset), run->WideText, run->Padding);
            if (tail == nullptr) {
                return false;
            }
            tail->SetStyle(run->Style);
            tail->OwnItalic = run->OwnItalic;
            try {
                row->InsertChild(at + 1, tail);
            } catch (const std::bad_alloc&) {
                return false;
            }
            run->Text.resize(anchor.Offset);
            ++at;
        }
        cuts.push_back({at, at});
        alignedTable_ = true;
    }
    if (!alignedTable_) {
        cuts_.assign(lines_.size(), {});
        leftWithoutAnchors_ = true;
    }
    return true;
}

bool CMlMultiLine::GenerateAlignedMathML(CMlXMLDocument& document, const CMlXMLElement& table,
                                         const MlMathMLOptions& options) {
    // The cells of a line meet without a gap, as the line's parts stand in the window.
    table.SetAttribute("columnalign", "right left");
    table.SetAttribute("columnspacing", "0em");
    for (size_t i = 0; i < lines_.size(); ++i) {
        CMlXMLElement tr = document.CreateElement("mtr");
        table.AppendChild(tr);
        const auto cell = [&]() {
            CMlXMLElement td = document.CreateElement("mtd");
            tr.AppendChild(td);
            if (verticalAlign == 1) {
                td.SetAttribute("rowalign", "top");
            } else if (verticalAlign == 2) {
                td.SetAttribute("rowalign", "bottom");
            }
            return td;
        };
        const std::vector<Cut>& cuts = CutsOf(i);
        CMlTemplate* row = RowOf(static_cast<int32_t>(i));
        if (cuts.empty() || row == nullptr) {
            // Nothing to align at: the line stands at the left.
            CMlXMLElement td = cell();
            td.SetAttribute("columnalign", "left");
            if (!lines_[i]->GenerateMathML(document, td, 0, 0, options)) {
                return false;
            }
            continue;
        }
        uint32_t from = 0;
        for (const Cut& cut : cuts) {
            if (!row->GenerateChildrenMathML(document, cell(), from, cut.End, options)) {
                return false;
            }
            from = cut.Start;
        }
        if (!row->GenerateChildrenMathML(document, cell(), from, UINT32_MAX, options)) {
            return false;
        }
    }
    return true;
}

bool CMlMultiLine::GenerateMathML(CMlXMLDocument& document, const CMlXMLElement& parent, uint8_t contentMarkup,
                                  uint8_t, const MlMathMLOptions& options) {
    CMlXMLElement root = CreateMathMLRoot(contentMarkup, document, parent);
    CMlXMLElement table = document.CreateElement("mtable");
    root.AppendChild(table);
    // A line's extra space below it widens the gap after the line: one gap a line but the last, where some line
    // has one.
    // A line's space above it widens the gap before it, with the note: MathML has one gap between two lines.
    const auto any = [](const std::vector<SpaceAfter>& spaces, size_t from) {
        return std::any_of(spaces.begin() + static_cast<std::ptrdiff_t>(std::min(from, spaces.size())), spaces.end(),
                           [](const SpaceAfter& space) { return space.Value != 0.0; });
    };
    if (any(spaceBefore_, 1)) {
        MlReportWarning(kMlLatexFormNote, "the space above a line is written below the line before it");
    }
    if (any(spaceAfter_, 0) || any(spaceBefore_, 1)) {
        std::string gaps;
        for (size_t i = 0; i + 1 < lines_.size(); ++i) {
            const SpaceAfter space = GapAfter(i);
            gaps += (i > 0 ? " " : "") + MathMLRowGap(space.Unit, space.Value);
        }
        if (!gaps.empty()) {
            table.SetAttribute("rowspacing", gaps);
        }
    }
    if (alignedTable_) {
        return GenerateAlignedMathML(document, table, options);
    }
    const int32_t horizontal = WrittenAlignment();
    for (CMlBase* line : lines_) {
        CMlXMLElement tr = document.CreateElement("mtr");
        table.AppendChild(tr);
        CMlXMLElement td = document.CreateElement("mtd");
        tr.AppendChild(td);
        if (horizontal == 0) {
            td.SetAttribute("columnalign", "left");
        } else if (horizontal == 2) {
            td.SetAttribute("columnalign", "right");
        }
        if (verticalAlign == 1) {
            td.SetAttribute("rowalign", "top");
        } else if (verticalAlign == 2) {
            td.SetAttribute("rowalign", "bottom");
        }
        if (hasAlignment != 0) {
            td.AppendChild(document.CreateElement("maligngroup"));
        }
        if (!line->GenerateMathML(document, td, 0, 0, options)) {
            return false;
        }
        if (hasAlignment != 0) {
            td.AppendChild(document.CreateElement("maligngroup"));
        }
    }
    return true;
}

std::string CMlMultiLine::GenerateQxf(const MlConvertOptions& options) {
    std::string text;
    AppendQxf(text, options);
    return text;
}

void CMlMultiLine::AppendQxf(std::string& out, const MlConvertOptions& options) {
    out += "\\M(";
    out += MlFormatInt(horizontalAlign);
    out += ',';
    out += MlFormatInt(verticalAlign);
    out += "){";
    for (size_t i = 0; i < lines_.size(); ++i) {
        lines_[i]->AppendQxf(out, options);
        // The line's space below it closes the line's box, whose "}" the line's text ends with.
        if (i < spaceAfter_.size() && spaceAfter_[i].Value != 0.0 && out.ends_with('}')) {
            out.insert(out.size() - 1, "\\LS(2," + MlFormatInt(spaceAfter_[i].Unit) + "," +
                                           MlFormatG6(spaceAfter_[i].Value) + ")");
        }
        if (i < spaceBefore_.size() && spaceBefore_[i].Value != 0.0 && out.ends_with('}')) {
            out.insert(out.size() - 1, "\\LS(1," + MlFormatInt(spaceBefore_[i].Unit) + "," +
                                           MlFormatG6(spaceBefore_[i].Value) + ")");
        }
    }
    out += '}';
}

void CMlMultiLine::SetSpaceBefore(int32_t index, int32_t unit, double value) {
    if (index < 0 || index >= lineCount_ || unit < 1 || unit > 6 || !std::isfinite(value)) {
        return;
    }
    if (spaceBefore_.size() < static_cast<size_t>(lineCount_)) {
        spaceBefore_.resize(static_cast<size_t>(lineCount_));
    }
    spaceBefore_[static_cast<size_t>(index)] = {unit, value};
}

CMlMultiLine::SpaceAfter CMlMultiLine::GapAfter(size_t index) const {
    SpaceAfter gap = index < spaceAfter_.size() ? spaceAfter_[index] : SpaceAfter{};
    if (index + 1 < spaceBefore_.size()) {
        AddLength(gap.Unit, gap.Value, spaceBefore_[index + 1].Unit, spaceBefore_[index + 1].Value);
    }
    return gap;
}

void CMlMultiLine::SetSpaceAfter(int32_t index, int32_t unit, double value) {
    if (index < 0 || index >= lineCount_ || unit < 1 || unit > 6 || !std::isfinite(value)) {
        return;
    }
    if (spaceAfter_.size() < static_cast<size_t>(lineCount_)) {
        spaceAfter_.resize(static_cast<size_t>(lineCount_));
    }
    spaceAfter_[static_cast<size_t>(index)] = {unit, value};
}

namespace {

// A length's number as TeX reads it: the shortest of six digits, never in exponent form (which TeX takes for a
// unit); empty for a number that rounds to none.
std::string TexLengthNumber(double value) {
    std::string text = MlFormatG6(value);
    if (text.find('e') == std::string::npos) {
        return text;
    }
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    text.assign(buffer, written.ec == std::errc() ? written.ptr : buffer);
    while (text.find('.') != std::string::npos && (text.back() == '0' || text.back() == '.')) {
        text.pop_back();
    }
    return text.empty() || text == "0" || text == "-0" ? std::string() : text;
}

}  // namespace

double CMlMultiLine::LengthInPoints(int32_t unit, double value) {
    // The window's units in its points, a percentage taken of a 12-point size.
    static constexpr double kPoints[] = {0.0, 0.12, 1.0, 0.708661, 2.83465, 72.0, 12.0};
    return unit >= 1 && unit <= 6 && std::isfinite(value) ? value * kPoints[unit] : 0.0;
}

namespace {

// MathML's own gap between the rows of a table, 1ex (TeX's, 43.0554 % of the size), in the window's unit `unit`:
// a percentage as it stands, another unit as at a 12-point size.
double MathMLGapIn(int32_t unit) {
    constexpr double kExPercent = 43.0554;
    return unit == 1 ? kExPercent
                     : CMlMultiLine::LengthInPoints(1, kExPercent) / CMlMultiLine::LengthInPoints(unit, 1.0);
}

}  // namespace

std::string CMlMultiLine::MathMLRowGap(int32_t unit, double value) {
    if (unit < 1 || unit > 6 || !std::isfinite(value) || value == 0.0) {
        return "1.0ex";
    }
    // The window's Q is a quarter millimetre, which MathML has not.
    const int32_t written = unit == 3 ? 4 : unit;
    const double length = unit == 3 ? value * 0.25 : value;
    double gap = std::max(0.0, MathMLGapIn(written) + length);
    // A percentage of the size in exes: KaTeX's tables alone say their gap in ems, which the reader goes by.
    static constexpr const char* kUnits[] = {"", "ex", "pt", "mm", "mm", "in", "pc"};
    if (written == 1) {
        gap /= MathMLGapIn(1);
    }
    // Nine decimals, so that the space taken off again keeps its six digits.
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, std::min(gap, 1e9), std::chars_format::fixed, 9);
    std::string text(buffer, end.ec == std::errc() ? end.ptr : buffer);
    while (text.find('.') != std::string::npos && (text.back() == '0' || text.back() == '.')) {
        text.pop_back();
    }
    return (text.empty() ? std::string("0") : text) + kUnits[written];
}

bool CMlMultiLine::ReadMathMLRowGap(std::string_view word, int32_t& unit, double& value) {
    while (!word.empty() && (word.front() == ' ' || word.front() == '\t')) {
        word.remove_prefix(1);
    }
    while (!word.empty() && (word.back() == ' ' || word.back() == '\t')) {
        word.remove_suffix(1);
    }
    size_t end = 0;
    while (end < word.size() && ((word[end] >= '0' && word[end] <= '9') || word[end] == '.')) {
        ++end;
    }
    double number = 0.0;
    const auto read = std::from_chars(word.data(), word.data() + end, number);
    if (end == 0 || read.ec != std::errc() || read.ptr != word.data() + end || !std::isfinite(number)) {
        return false;
    }
    // The MathML unit in the window's: exes a percentage of the size, pixels and centimetres in points and
    // millimetres. The web's renderers say their tables' own gaps in ems (MathJax's .5em between aligned lines,
    // KaTeX's 0.16em): a gap in ems is the table's own, never a row's space (which MathMLRowGap never writes so).
    static constexpr struct {
        std::string_view Name;
        int32_t Unit;
        double Factor;
    } kUnits[] = {{"ex", 1, 43.0554}, {"pt", 2, 1.0}, {"px", 2, 0.75}, {"mm", 4, 1.0},
                  {"cm", 4, 10.0},    {"in", 5, 1.0}, {"pc", 6, 1.0}};
    const std::string_view name = word.substr(end);
    for (const auto& u : kUnits) {
        if (name != u.Name) {
            continue;
        }
        const double gap = MathMLGapIn(u.Unit);
        const double extra = number * u.Factor - gap;
        if (!(extra > gap * 1e-6)) {
            return false;
        }
        unit = u.Unit;
        value = extra;
        return true;
    }
    return false;
}

std::string CMlMultiLine::LatexLength(int32_t unit, double value) {
    if (unit < 1 || unit > 6 || !std::isfinite(value) || value == 0.0) {
        return std::string();
    }
    // A length past any page is no line's space: it is held at a hundred inches.
    const double points = std::fabs(LengthInPoints(unit, value));
    const double scale = points > 7200.0 ? 7200.0 / points : 1.0;
    // TeX's point is 1/72.27 inch, the window's 1/72 (TeX's "bp"); its pica is 12 of its points. The window's
    // length is written in TeX's unit where the reader takes that back to the same length, else in big points.
    const auto inTexPoints = [](double length) {
        const std::string number = TexLengthNumber(length * 72.27 / 72.0);
        double written = 0.0;
        std::from_chars(number.data(), number.data() + number.size(), written);
        return MlFormatG6(written * 72.0 / 72.27) == MlFormatG6(length) ? number : std::string();
    };
    const double length = value * scale;
    std::string number;
    const char* texUnit = "bp";
    switch (unit) {
    case 1: number = TexLengthNumber(length / 100.0), texUnit = "em"; break;
    case 3: number = TexLengthNumber(length * 0.25), texUnit = "mm"; break;
    case 4: number = TexLengthNumber(length), texUnit = "mm"; break;
    case 5: number = TexLengthNumber(length), texUnit = "in"; break;
    case 6:
        number = inTexPoints(length), texUnit = "pc";
        if (number.empty()) {
            number = TexLengthNumber(length * 12.0), texUnit = "bp";
        }
        break;
    default:
        number = inTexPoints(length), texUnit = "pt";
        if (number.empty()) {
            number = TexLengthNumber(length), texUnit = "bp";
        }
        break;
    }
    return number.empty() ? std::string() : number + texUnit;
}

std::string CMlMultiLine::LatexRowBreak(size_t index, const MlLatexOptions& options) const {
    const SpaceAfter below = index < spaceAfter_.size() ? spaceAfter_[index] : SpaceAfter{};
    const SpaceAfter above = index + 1 < spaceBefore_.size() ? spaceBefore_[index + 1] : SpaceAfter{};
    return LatexBreak(below.Unit, below.Value, above.Unit, above.Value, options) + options.NewLine;
}

void CMlMultiLine::AddLength(int32_t& unit, double& value, int32_t addedUnit, double addedValue) {
    if (addedUnit < 1 || addedUnit > 6 || !std::isfinite(addedValue) || addedValue == 0.0) {
        return;
    }
    if (unit < 1 || unit > 6 || !std::isfinite(value) || value == 0.0) {
        unit = addedUnit;
        value = addedValue;
    } else if (unit == addedUnit) {
        value += addedValue;
    } else {
        value = LengthInPoints(unit, value) + LengthInPoints(addedUnit, addedValue);
        unit = 2;
    }
}

std::string CMlMultiLine::LatexBreak(int32_t belowUnit, double belowValue, int32_t aboveUnit, double aboveValue,
                                     const MlLatexOptions& options) {
    std::string above = LatexLength(aboveUnit, aboveValue);
    std::string note;
    if (!above.empty() && MlLatexIsForWeb(options)) {
        AddLength(belowUnit, belowValue, aboveUnit, aboveValue);
        above.clear();
        const std::string detail = "the space above a row is written below the row before it";
        MlReportWarning(kMlLatexFormNote, detail);
        note = options.WarningComment == 1 ? CMlBase::MakeLatexComment(kMlLatexFormNote, detail, options.NewLine)
                                           : std::string();
    }
    const std::string below = LatexLength(belowUnit, belowValue);
    std::string text = below.empty() ? "\\\\" : "\\\\[" + below + "]";
    if (!above.empty()) {
        text += "\\noalign{\\vskip" + above + "}";
    }
    return text + note;
}

std::vector<std::string> CMlMultiLine::SplitAlignedLine(const std::string& latex) {
    std::vector<std::string> pieces;
    size_t start = 0;
    int64_t braces = 0;
    int64_t environments = 0;
    for (size_t i = 0; i < latex.size(); ++i) {
        const char c = latex[i];
        if (c == '\\') {
            if (latex.compare(i + 1, 6, "begin{") == 0) {
                ++environments;
            } else if (latex.compare(i + 1, 4, "end{") == 0) {
                if (environments > 0) --environments;
            }
            // An escaped character ("\&", "\{", "\\") is never a cut and never a brace.
            ++i;
        } else if (c == '{') {
            ++braces;
        } else if (c == '}') {
            if (braces > 0) --braces;
        } else if (c == '&' && i > 0 && braces == 0 && environments == 0) {
            pieces.push_back(latex.substr(start, i - start));
            start = i + 1;
        }
    }
    pieces.push_back(latex.substr(start));
    return pieces;
}

std::vector<std::string> CMlMultiLine::AlignedParts(size_t index, const MlLatexOptions& options) {
    const std::vector<Cut>& cuts = CutsOf(index);
    CMlTemplate* row = RowOf(static_cast<int32_t>(index));
    CMlBase* line = lines_[index];
    if (cuts.empty() || row == nullptr) {
        return {line->GenerateLatex(options)};
    }
    // A part of the line in the line's style.
    const auto part = [&](uint32_t from, uint32_t to) {
        std::string text = row->GenerateChildrenLatex(from, to, options);
        if (text.empty()) {
            return text;
        }
        text = row->GenerateLatexAttribute(text, options);
        return row == line ? text : line->GenerateLatexAttribute(text, options);
    };
    std::vector<std::string> parts;
    parts.reserve(cuts.size() + 1);
    parts.push_back(part(0, cuts[0].End));
    for (size_t k = 0; k < cuts.size(); ++k) {
        parts.push_back(part(cuts[k].Start, k + 1 < cuts.size() ? cuts[k + 1].End : UINT32_MAX));
    }
    return parts;
}

std::string CMlMultiLine::AlignedLatex(const std::vector<std::string>& parts, const MlLatexOptions& options) {
    if (parts.size() == 1) {
        return "{" + parts[0] + "}";
    }
    // The part before the anchor ends in a right-aligned column, the part from the anchor on begins the next,
    // left-aligned column: after "&" TeX sets a relation with its space on both sides. In the pairs of columns
    // of "aligned" and "align" every part after a further mark begins the left column of the next pair.
    std::string text = parts[0].empty() ? std::string() : "{" + parts[0] + "}";
    // LaTeX's array sets a cell on its own: the part after an empty group, so that a binary sign that begins it
    // keeps its space on the left, as "aligned" gives it.
    for (size_t k = 1; k < parts.size(); ++k) {
        text += k == 1 || options.Flavour == 0 ? "&" : "&&";
        if (options.Flavour == 0 && !parts[k].empty()) {
            text += "{}";
        }
        text += parts[k];
    }
    return text;
}

std::string CMlMultiLine::PlainAlignedLatex(const std::vector<std::vector<std::string>>& lines,
                                            const MlLatexOptions& options, const std::string& opening) const {
    const std::string& nl = options.NewLine;
    size_t columns = 1;
    // Lines cut only before relation signs, one and the same relation at each cut, are written as the classic
    // derivation: each relation in a centred column of its own between the part before it and the rest, which
    // every reader of LaTeX takes and which sets the same space on both sides of the relation. Relations of
    // different widths would stand centred there, where the window starts them at one x: those lines meet as
    // their parts do.
    bool relations = true;
    std::vector<std::string_view> signs;  // the relation at each cut, from the first line that has the cut
    for (const std::vector<std::string>& parts : lines) {
        columns = std::max(columns, parts.size());
        for (size_t k = 1; k < parts.size() && relations; ++k) {
            const std::string_view sign = std::string_view(parts[k]).substr(0, LeadingRelationLength(parts[k]));
            if (signs.size() < k) {
                signs.push_back(sign);
            }
            relations = !sign.empty() && sign == signs[k - 1];
        }
    }
    std::string body;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::vector<std::string>& parts = lines[i];
        if (!relations || parts.size() == 1) {
            body += AlignedLatex(parts, options);
        } else {
            if (!parts[0].empty()) {
                body += "{" + parts[0] + "}";
            }
            for (size_t k = 1; k < parts.size(); ++k) {
                const size_t sign = CMlMultiLine::LeadingRelationLength(parts[k]);
                body += "&" + parts[k].substr(0, sign) + "&";
                body += Trimmed(std::string_view(parts[k]).substr(sign));
            }
        }
        if (i + 1 < lines.size()) {
            body += LatexRowBreak(i, options);
        }
    }
    std::string letters = "r";
    for (size_t c = 1; c < columns; ++c) {
        // Otherwise the parts of a line meet without the array's gap between columns, as in the window.
        letters += relations ? "cl" : "@{}l";
    }
    return opening + "{" + letters + "}" + nl + body + nl + "\\end{array}";
}

std::string CMlMultiLine::LatexPosition(const MlLatexOptions& options) const {
    if (verticalAlign != 1 && verticalAlign != 2) {
        return std::string();
    }
    const char* position = verticalAlign == 1 ? "[t]" : "[b]";
    if (!MlLatexIsForWeb(options)) {
        return position;
    }
    // The web's renderers take the bracket for the first line's text: the lines stand centred there.
    const std::string detail = std::string("the lines are written centred on the baseline, without their position ") +
                               position + ", which the web's renderers do not take";
    MlReportWarning(kMlLatexFormNote, detail);
    return options.WarningComment == 1 ? CMlBase::MakeLatexComment(kMlLatexFormNote, detail, options.NewLine)
                                       : std::string();
}

std::string CMlMultiLine::GenerateLatex(const MlLatexOptions& options) {
    const std::string& nl = options.NewLine;
    // The position of the block ("[t]" its first line on the baseline, "[b]" its last) after the environment's
    // opening, where LaTeX takes it; for the web, the note (a comment line) before the opening.
    const std::string position = LatexPosition(options);
    const bool positioned = !MlLatexIsForWeb(options);
    const auto open = [&](std::string_view environment) {
        return positioned ? "\\begin{" + std::string(environment) + "}" + position
                          : position + "\\begin{" + std::string(environment) + "}";
    };
    if (alignedTable_) {
        std::vector<std::vector<std::string>> lines;
        lines.reserve(lines_.size());
        for (size_t i = 0; i < lines_.size(); ++i) {
            lines.push_back(AlignedParts(i, options));
        }
        if (options.Flavour == 0) {
            return PlainAlignedLatex(lines, options, open("array"));
        }
        std::string body;
        for (size_t i = 0; i < lines.size(); ++i) {
            body += AlignedLatex(lines[i], options);
            if (i + 1 < lines.size()) {
                body += LatexRowBreak(i, options);
            }
        }
        // MediaWiki sets its math in display math, where only "aligned" stands (its "align" is taken for it).
        const char* environment = "aligned";
        return open(environment) + nl + body + nl + "\\end{" + environment + "}";
    }
    const int32_t horizontal = WrittenAlignment();
    std::string body;
    size_t columns = 1;
    for (size_t i = 0; i < lines_.size(); ++i) {
        const std::string latex = lines_[i]->GenerateLatex(options);
        if (hasAlignment != 0) {
            const std::vector<std::string> pieces = SplitAlignedLine(latex);
            for (size_t p = 0; p + 1 < pieces.size(); ++p) {
                body += "{" + pieces[p] + "} & ";
            }
            body += "{" + pieces.back() + "}";
            if (pieces.size() > columns) {
                columns = pieces.size();
            }
        } else {
            if (options.Flavour == 1 && horizontal == 2) {
                body += " \\hfill";
            } else if (options.Flavour == 2 && horizontal == 0) {
                body += "& ";
            }
            body += "{" + latex + "}";
            if (options.Flavour == 1 && horizontal == 0) {
                body += " \\hfill";
            }
        }
        if (i + 1 < lines_.size()) {
            body += LatexRowBreak(i, options);
        }
    }

    if (options.Flavour == 0) {
        const char letter = horizontal == 0 ? 'l' : horizontal == 2 ? 'r' : 'c';
        return open("array") + "{" + std::string(columns, letter) + "}" + nl + body + nl + "\\end{array}";
    }
    if (options.Flavour == 1) {
        const char* environment = hasAlignment != 0 ? "aligned" : "gathered";
        return open(environment) + nl + body + nl + "\\end{" + environment + "}";
    }
    // MediaWiki: centred lines gathered; lines at the left ("& " before each) or at the right in one column of
    // "aligned", which display math takes as its "align" was taken.
    const char* environment = hasAlignment == 0 && horizontal != 0 && horizontal != 2 ? "gathered" : "aligned";
    return open(environment) + nl + body + nl + "\\end{" + environment + "}";
}

std::string CMlMultiLine::GenerateAsciiMath(const MlAsciiMathOptions& options) {
    std::string text;
    if (Parent != nullptr && Parent->Kind == MlKindTop && (options.Delimiter == 1 || options.Delimiter == 2)) {
        // Each line is a formula of its own between its delimiters. Without delimiters the lines are the rows
        // of one table below: one after the other they would read as one line.
        const char* separator = options.Delimiter == 1 ? "`\n\n`" : "endamath\n\namath";
        for (size_t i = 0; i < lines_.size(); ++i) {
            if (i > 0) text += separator;
            text += lines_[i]->GenerateAsciiMath(options);
        }
        return text;
    }
    text = "{:";
    if (lines_.size() == 1) {
        // AsciiMath reads a table of one cell as the cell in parentheses: the line alone, in its invisible group.
        AppendAsciiMathCell(text, lines_[0], options);
        return text + std::string(MlAsciiMathInvisibleClose(std::string_view(text).substr(2)));
    }
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (i > 0) text += ",";
        text += "(";
        AppendAsciiMathCell(text, lines_[i], options);
        text += ")";
    }
    return text + ":}";
}

std::string CMlMultiLine::GenerateWolframAlpha(const MlAsciiMathOptions& options) {
    std::string text;
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (i > 0) text += ",";
        text += lines_[i]->GenerateWolframAlpha(options);
    }
    return text;
}

std::string CMlMultiLine::GenerateMathSpeech(const MlMathSpeechOptions& options) {
    std::string text;
    if (Parent != nullptr && Parent->Kind == MlKindTop) {
        for (size_t i = 0; i < lines_.size(); ++i) {
            if (i > 0) text += JoinSpeechWords("newline", options, 3) + "\n";
            text += lines_[i]->GenerateMathSpeech(options);
        }
        return text;
    }
    text = "table " + MlFormatInt(lineCount_) + " by 1";
    for (size_t i = 0; i < lines_.size(); ++i) {
        text += " row " + MlFormatInt(static_cast<int64_t>(i) + 1) + " column 1 ";
        text += lines_[i]->GenerateMathSpeech(options);
    }
    if (options.AllEndClause == 1) {
        text += JoinSpeechWords("end table", options, 1);
    } else {
        text += ",";
    }
    return text;
}
