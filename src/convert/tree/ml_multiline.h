// The multi-line equation (QXF "\M"): a column of lines with one horizontal and one vertical alignment,
// optionally aligned at alignment marks or at each line's first relation sign, point or comma.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "convert/tree/ml_row_box.h"

class CMlMultiLine : public CMlTemplate {
public:
    static constexpr int32_t kMaxLines = 10000;

    // An element of `lineCount` empty lines; null, before anything is allocated, for a negative count or more
    // than kMaxLines lines. A reader that builds its lines itself asks for 0 lines, adds them as children and
    // calls CollectLines.
    static std::unique_ptr<CMlMultiLine> Create(int32_t horizontalAlign, int32_t verticalAlign, int32_t lineCount);

    ~CMlMultiLine() override;

    // Makes the children the lines.
    void CollectLines();

    bool GenerateMathML(CMlXMLDocument& document, const CMlXMLElement& parent, uint8_t contentMarkup,
                        uint8_t groupInRow, const MlMathMLOptions& options) override;
    std::string GenerateQxf(const MlConvertOptions& options) override;
    void AppendQxf(std::string& out, const MlConvertOptions& options) override;
    std::string GenerateLatex(const MlLatexOptions& options) override;
    std::string GenerateAsciiMath(const MlAsciiMathOptions& options) override;
    std::string GenerateWolframAlpha(const MlAsciiMathOptions& options) override;
    std::string GenerateMathSpeech(const MlMathSpeechOptions& options) override;

    int32_t GetLineCount() const { return lineCount_; }
    // The extra space below line `index`, as the window's line keeps it: a length in the window's units (1 percent
    // of the size, 2 point, 3 Q, 4 millimetre, 5 inch, 6 pica). A line outside, or a length of no unit, is ignored.
    void SetSpaceAfter(int32_t index, int32_t unit, double value);
    // The extra space above line `index`, on the same terms.
    void SetSpaceBefore(int32_t index, int32_t unit, double value);
    // The LaTeX length ("6pt", "0.5em", "2mm") of a length in the window's units, as the LaTeX reader reads it back
    // to the same length; empty for a length of nothing or of no unit.
    static std::string LatexLength(int32_t unit, double value);
    // A length in the window's units in its points (a percentage of a 12-point size); 0 for no unit.
    static double LengthInPoints(int32_t unit, double value);
    // Adds a length to another, both in the window's units: in their unit where they share it (or one is none),
    // else in points.
    static void AddLength(int32_t& unit, double& value, int32_t addedUnit, double addedValue);
    // The LaTeX row break between two rows or lines: "\\\\", the space below the row above in brackets, then the
    // space above the row below as TeX's "\\noalign{\\vskip...}"; the web's renderers have no "\\noalign", and
    // there both spaces go into the brackets, with the note.
    static std::string LatexBreak(int32_t belowUnit, double belowValue, int32_t aboveUnit, double aboveValue,
                                  const MlLatexOptions& options);
    // The MathML gap ("rowspacing" entry) below a row or line that holds an extra space (a length in the window's
    // units): MathML's own gap of 1ex and the space together, in the space's unit (a percentage in exes, a Q in
    // millimetres; 1ex is 43.0554 % of a 12-point size where the unit is not the size's), never below none;
    // "1.0ex", MathML's own, for a row without one.
    static std::string MathMLRowGap(int32_t unit, double value);
    // The extra space a "rowspacing" entry asks beyond MathML's own gap of 1ex, in the window's units, as
    // MathMLRowGap writes it; false for an entry of that gap or less, in ems (the web's renderers' own gaps) or of
    // no length.
    static bool ReadMathMLRowGap(std::string_view word, int32_t& unit, double& value);
    // The line at the position; null outside.
    CMlBase* GetLine(int32_t index) const;

    // The pieces of an aligned line's LaTeX: it is cut at every "&" that stands outside braces and environments,
    // is not escaped and is not the first character.
    static std::vector<std::string> SplitAlignedLine(const std::string& latex);

    // Finds where the window aligns each line, by the editor's alignment kind in horizontalAlign: at the line's
    // alignment marks (kind 0), at its first relation sign (3, and 4, which aligns a line without one at its
    // start), first point (5) or first comma (6); a character run is cut at its anchor. From then on LaTeX and
    // MathML write the lines as the columns of an aligned table (right, left), each line cut there. Lines with
    // nothing to align at stand at the left, as in the window; the kinds 3 to 6 without any anchor are left
    // aligned. False when memory ran out while cutting a run (the lines are then written unaligned).
    bool FindAlignmentPoints();

    // The symbols the window aligns a line at as relation signs: those its symbol table classes as relations or
    // arrows.
    static bool IsRelationSymbol(int32_t id);
    // Whether the symbol table reads the character (by its own row or a look-alike's) as a relation symbol. Asks
    // a sorted table of those characters, built once.
    static bool IsRelationCharacter(uint32_t code);
    // Whether the control word ("\\leq", "\\gets") names a relation symbol: a name the symbol table gives one of
    // them, or one the writers write for one, and no name whose first row is a symbol of another class.
    static bool IsRelationName(std::string_view name);
    // Whether the element (a cell or a line) begins with a relation sign: "=", "<", ">" or a relation symbol
    // (a character of one too), the first element of its row, inside boxes that hold nothing else.
    static bool BeginsWithRelation(const CMlBase* element);
    // The length of the relation sign a LaTeX text begins with: "=", "<", ">", a relation character, a control
    // word that names a relation symbol, or "\\not" and the relation it strikes; 0 when it begins otherwise. The
    // aligned writers, the array reader and the bold form of plain LaTeX ask this one question.
    static size_t LeadingRelationLength(std::string_view latex);
    // Whether the LaTeX text of a cell is one relation sign alone: "=", "<", ">", a relation character or the
    // name of a relation symbol, blanks around it.
    static bool IsLoneRelationLatex(std::string_view latex);
    // Whether the lines are written as an aligned table.
    bool IsAlignedTable() const { return alignedTable_; }

    int32_t horizontalAlign = 1;  // 0 left, 2 right, anything else centred
    int32_t verticalAlign = 0;    // 1 top, 2 bottom, anything else no alignment written

private:
    // Where a line is cut: its row's children before `End` stand in one column, those from `Start` on in the
    // next (an anchor begins the next column; a mark is skipped).
    struct Cut {
        uint32_t End;
        uint32_t Start;
    };

    CMlMultiLine(int32_t horizontalAlign, int32_t verticalAlign, int32_t lineCount);

    // The cuts of line `index`: none for a line written whole.
    const std::vector<Cut>& CutsOf(size_t index) const;

    // The row holding the line's elements: the line's one box, or the line itself.
    CMlTemplate* RowOf(int32_t index) const;
    // The horizontal alignment the unaligned writers use.
    int32_t WrittenAlignment() const;
    bool GenerateAlignedMathML(CMlXMLDocument& document, const CMlXMLElement& table, const MlMathMLOptions& options);
    // The LaTeX of line `index` in parts: the line whole when it is not cut, else the part before the first cut
    // and the part after each cut.
    std::vector<std::string> AlignedParts(size_t index, const MlLatexOptions& options);
    // One line of the aligned table from its parts: the columns right, left, (right, left...).
    static std::string AlignedLatex(const std::vector<std::string>& parts, const MlLatexOptions& options);
    // The plain-LaTeX array of the lines' parts, after `opening` ("\begin{array}" and the position).
    std::string PlainAlignedLatex(const std::vector<std::vector<std::string>>& lines, const MlLatexOptions& options,
                                  const std::string& opening) const;
    // The position of the block after an environment's opening ("[t]", "[b]"; "" when centred); for the web's
    // renderers, which take no position, the note's comment line (or nothing) and the warning.
    std::string LatexPosition(const MlLatexOptions& options) const;
    // The break after line `index` of the LaTeX environment: "\\", the line's extra space below it, the line end.
    std::string LatexRowBreak(size_t index, const MlLatexOptions& options) const;

    int32_t lineCount_ = 0;
    std::vector<CMlBase*> lines_;  // the children, named again; not owned
    std::vector<std::vector<Cut>> cuts_;  // by line; empty when not aligned
    bool alignedTable_ = false;
    bool leftWithoutAnchors_ = false;  // a kind from 3 to 6 whose lines hold no anchor: written left aligned
    struct SpaceAfter {
        int32_t Unit = 0;
        double Value = 0.0;
    };
    std::vector<SpaceAfter> spaceAfter_;   // by line; empty when no line has one
    std::vector<SpaceAfter> spaceBefore_;  // by line, the space above it; empty when no line has one
    // The line's space below it and the next line's above it, together.
    SpaceAfter GapAfter(size_t index) const;
};
