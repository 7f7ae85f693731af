// One equation: the root of its node tree together with every setting that decides how the tree is laid out and
// drawn: styles, sizes, spacing values, font names, colours, the class-gap table, the summation and integral
// designs, the two arrowhead outlines and the zoom. The layout handlers receive the equation as their first
// argument and ask it for sizes, spacing values, fonts and colours through the accessors below; the equation also
// resolves, for any node, the face, style bits and point size in which that node is drawn.
//
// Every accessor is bounded: indices that come from files and reach past a table read a fallback entry, never
// memory outside the table.
#pragma once

#include <cstdint>

#include "foundation/font/myfont.h"
#include "foundation/myarray.h"
#include "foundation/myrect.h"
#include "foundation/mystring.h"
#include "model/ceq.h"
#include "model/ceqn_table.h"
#include "model/color_table.h"
#include "model/glyph.h"
#include "model/style.h"
#include "model/unit.h"

class ceqn_element;

class ceqn {
public:
    static constexpr uint32_t kStyleCount = 33;
    static constexpr uint32_t kSizeCount = 11;
    static constexpr uint32_t kSpacingCount = 145;
    static constexpr uint32_t kFontCount = 16;
    static constexpr uint32_t kGapRows = 12;
    static constexpr uint32_t kGapColumns = 11;

    // Gap table row 11 column 10: the option word.
    static constexpr uint32_t kOptionNoFunctionSpacingInScripts = 0x4;
    static constexpr uint32_t kOptionCommaDecimalSeparator = 0x8;
    static constexpr uint32_t kOptionSeparateAlphaNumeric = 0x2;

    static constexpr uint32_t kDefaultSumStyle = 2;
    static constexpr uint32_t kDefaultIntStyle = 1;

    // Spacing entries read by the equation itself.
    static constexpr uint32_t kSpacingVerticalFences = 67;
    static constexpr uint32_t kSpacingHorizontalFences = 68;
    static constexpr uint32_t kSpacingVariableIntegrals = 69;
    static constexpr uint32_t kSpacingIntegralCircle = 114;

    // Fields, in this order.
    ceq* root = nullptr;          // owned
    uint32_t zoom = 100;          // display scale in percent
    uint32_t paintedZoom = 0;     // the zoom of the last rendering
    uint32_t paintEpoch = 0;      // nodes painted in an earlier epoch are painted again (RepaintAll)
    bool localEditLayout = false; // set while LayoutAfterLocalEdit runs
    mutable bool paintedInEpoch = false;  // a node was marked painted since the epoch began (SetPaintValid)
    myrect viewRect;
    myrect previousViewRect;
    ceqn_nudge_list nudges;
    uint32_t background = 0;      // colour id of the background; 0 and 1 mean none
    mystring title;
    ceqn_style styles[kStyleCount];
    cunit sizes[kSizeCount];
    cunit spacing[kSpacingCount];
    mystring fonts[kFontCount];
    ceqn_color_table colors;
    int32_t gaps[kGapRows][kGapColumns] = {};  // row = left class, column = right class; [11][10] option word
    uint32_t sumStyle = kDefaultSumStyle;        // "\SUM": summation design 1-6
    uint32_t intStyle = kDefaultIntStyle;        // "\INT": integral design 1-3
    ceqn_glyph leftArrow;
    ceqn_glyph rightArrow;

    // A new equation with the built-in defaults and one colour. Reading the default settings file is the QXF
    // reader's part, on top of this.
    ceqn();
    virtual ~ceqn();
    ceqn(const ceqn&) = delete;
    ceqn& operator=(const ceqn&) = delete;

    // Styles, sizes, spacing, fonts, gap table, designs, background and arrowheads from the built-in tables.
    void LoadDefaultTables();
    // Stores the root; the previous root is not deleted.
    void SetRoot(ceq* node) { root = node; }
    ceq* GetRoot() const { return root; }

    // Live equations sharing the program-wide tables (for tests).
    static uint32_t GetTableReferenceCount();

    // ---- Tables ----
    // The size entry for layout: index 8 gives entry 3, 9 gives entry 4; out of range gives entry 0.
    cunit* GetSize(uint32_t index);
    // Entry `index` itself (settings and file writer); out of range gives entry 0.
    cunit* GetSizeUnit(uint32_t index);
    // Spacing entry 0-144; out of range gives a plain 0 (a scratch entry that writes do not reach the table).
    cunit* GetSpacing(uint32_t index);
    // Spacing entry `index` in points at a zoom of 100 % (the picture margins of the exports).
    float SpacingPoints(uint32_t index) { return GetSpacing(index)->Convert(cunit::kPoint, 100); }
    // Style entry 0-32; out of range gives entry 0.
    ceqn_style* GetStyle(uint32_t index);
    // Font slot 0-15; out of range gives slot 0.
    mystring* GetFontName(uint32_t slot);
    // Gap table entry; 0 outside the table.
    int32_t GetGap(uint32_t left, uint32_t right) const;
    uint32_t GetOptionWord() const { return static_cast<uint32_t>(gaps[11][10]); }
    // The switch word the class-gap lookup reads for size index s: the word 2 + s places after the start of gap
    // row 11, so 0-8 read row 11 columns 2-10, 9 reads the summation design and 10 the integral design; 0 for
    // any other index.
    uint32_t GetSizeSwitchWord(uint32_t sizeIndex) const;

    // The summation and integral designs in effect: "\SUM" outside 1-6 acts as 2, "\INT" outside 1-3 as 1.
    uint32_t GetEffectiveSumStyle() const;
    uint32_t GetEffectiveIntStyle() const;
    // The symbol row as this equation draws it. For "\sum" (450) the font slot and code of summation design
    // row (\SUM - 1); for "\int" (228), "\oint" (346) and "\xint" (529) those of integral rows \INT - 1,
    // \INT + 2 and \INT + 5. Id and name stay the symbol's. Every other id gives its table row. Every font
    // resolution and measurement reads symbols through here; the shared table is never written.
    ceqn_symbol GetEffectiveSymbol(uint32_t id) const;

    // ---- Handlers ----
    // Template handler of numbers 0-63; null outside.
    static const ceqn_element* GetTemplateHandler(uint32_t number);
    // Stretchy handler of numbers 0-69; anything else (the fallback fence's -1 among them) gets entry 70.
    static const ceqn_element* GetVariableHandler(uint32_t number);
    // The handler that serves a node: templates by number, stretchy symbols by number, everything else by kind.
    static const ceqn_element* GetHandler(const ceq* node);

    // ---- Colours ----
    bool GetColor(uint32_t id, color_unit_t* out) const;
    // Empties this table and copies every colour of the other in order; with none there, the default colour.
    // False for null.
    bool SetColorTable(const ceqn_color_table* other);

    // ---- Points and zoom ----
    // Size entry 0 in points.
    float GetFullSizePoints() const;
    float ApplyZoom(float value) const { return static_cast<float>(zoom) * value / 100.0f; }
    // The length converted to points against the base, times zoom / 100.
    float UnitToZoomedPoints(uint32_t unit, float value, float basePoints) const;
    // point size / full size x length; a full size that is not a finite number of at least 1 counts as 12.
    float ScaleToSize(float pointSize, float length) const;
    // The width of a space kind at point size p (already zoomed) and this zoom.
    float GetSpaceWidth(uint32_t kind, float p) const;
    // One script level down: 0 -> 1, 1 -> 2, 2 -> 10, 3 -> 4, 8 -> 9, others unchanged.
    static uint32_t ScriptSizeOf(uint32_t sizeIndex);
    // The symbol size of a text size: 0 -> 3, 1 and 2 -> 4, others unchanged.
    static uint32_t SymbolSizeOf(uint32_t sizeIndex);

    // ---- Node fonts ----
    void GetNodeFontName(const ceq* node, mystring& out);
    // The same face without a copy: the text lives in the node, the equation's style and font tables or the
    // program's constants, and stays valid until the node or those tables change.
    const char* GetNodeFontNameText(const ceq* node);
    // The face the node's glyph is drawn from: its face, except for a hyphen of text in a face that holds the minus
    // sign at the hyphen's code (the program's text faces do), which is drawn from the Text style's face. Layout,
    // the screen and the exports draw with this face; the file and the format commands keep the node's own.
    void GetNodeGlyphFace(const ceq* node, mystring& out);
    const char* GetNodeGlyphFaceText(const ceq* node);
    // A hyphen of text: a one-byte '-' in the text style or in a face of its own, as a hyphen of a text run read
    // from LaTeX or MathML stands and as a file's "\C(-)" reads. Typing '-' makes the minus symbol instead.
    static bool IsTextHyphen(const ceq* node);
    uint32_t GetNodeFontStyle(const ceq* node) const;
    // At the current zoom.
    float GetNodePointSize(const ceq* node);
    // At 100 %.
    float GetNodeSymbolPointSize(const ceq* node);
    // Face, style bits and zoomed size (the font keeps its old size when the result is not above 0).
    void GetNodeFont(const ceq* node, myfont& out);
    // The y of the node's vertical middle from the top of its parent.
    int32_t GetNodeMiddle(const ceq* node);

    // In the first 64 bytes of the name, the first of "VariableA" .. "VariableD" found becomes "VariableF".
    static void RenameVariableFont(mystring& name);

    // ---- Colours of a subtree (paste) ----
    // Over the list from `first` and all subtrees: colour ids equal to `oldId` become `newId`.
    static void RemapColorIds(ceq* first, uint32_t oldId, uint32_t newId);
    // Appends every colour id used in the list and its subtrees that is not yet in `ids`.
    static void CollectColorIds(ceq* first, myarray<uint32_t>& ids);
    // Gives the colours of a pasted subtree ids of this equation's table, adding the colours it lacks.
    void MergeColorTable(ceqn_color_table* other, ceq* subtree);

    // ---- Measuring ----
    // The advance of the first integral design's glyph at the node's point size, times spacing entry 114
    // percent (at least 50 %), truncated.
    int32_t GetIntegralSignWidth(const ceq* node);
    // True when the node's face begins with "QX" and holds "Greek" after those letters.
    bool IsOwnGreekFont(const ceq* node);

    // ---- Stretchy-symbol measuring ----
    bool StretchVerticalHelperA(const ceq* node, uint32_t symbolId, uint32_t variant);
    bool StretchHorizontalHelperA(const ceq* node, uint32_t symbolId, uint32_t variant);
    bool PiecesFitHeight3(const ceq* node, uint32_t top, uint32_t extension, uint32_t bottom);
    bool PiecesFitHeight4(const ceq* node, uint32_t top, uint32_t middle, uint32_t bottom, uint32_t extension);
    bool PiecesFitWidth3(const ceq* node, uint32_t left, uint32_t extension, uint32_t right);
    bool PiecesFitWidth4(const ceq* node, uint32_t left, uint32_t middle, uint32_t right, uint32_t extension);
    // The design (0 to n, n at most 4) whose height or width best matches the node.
    uint32_t StretchVerticalHelperB(const ceq* node, uint32_t symbolId, uint32_t lastVariant);
    uint32_t StretchHorizontalHelperB(const ceq* node, uint32_t symbolId, uint32_t lastVariant);
    // The glyph of a symbol id for a node, measured at 100 % (the glyph the stretchy tests measure).
    void MeasureSymbolGlyph(const ceq* node, uint32_t symbolId, uint32_t variant, mychar& out);

    // ---- Function names and automatic styles ----
    // The longest function name the run of plain letters from `character` spells.
    static bool MatchFunctionName(ceq* character, int32_t* index, uint32_t* length);
    // The same for a text, from its first byte.
    static bool MatchName(const mystring& text, int32_t* index, uint32_t* length);
    // Automatic styles for every child of the box; returns its first child.
    static ceq* RecognizeFunctions(ceq* box);
    // Re-styles the run of letters around one character after an edit; returns the first node of the run.
    ceq* RecognizeFunctionAt(ceq* box, ceq* character);

    // ---- Layout ----
    // Lays one node out through its handler; its children must be laid out already.
    void LayoutNode(ceq* node);
    // Lays out the node's whole subtree, children before their parent.
    void LayoutBoxFull(ceq* node);
    // Lays out only what is marked in the node's subtree.
    void LayoutBoxIncremental(ceq* node);
    // Full layout after a zoom change since the last painting, else incremental; ForceLayoutBox always full.
    void LayoutBox(ceq* box);
    void ForceLayoutBox(ceq* box);
    // LayoutBox after an edit that changed nothing but what it marked with MarkDirtyUp, besides putting one node
    // into a row or taking one out beside a marked node. The rows then keep the advance of every child whose
    // neighbours the edit left alone and only move it, with the same boxes as LayoutBox gives. `wasClean` tells
    // whether the box was laid out, with nothing marked, before the edit; when not, this is LayoutBox.
    void LayoutAfterLocalEdit(ceq* box, bool wasClean);
    // The node is laid out and nothing in it asks for a layout.
    static bool IsLayoutClean(const ceq* node) {
        return (node->flags & ceq::kFlagLaidOut) != 0 &&
               (node->flags & (ceq::kFlagLayoutRequested | ceq::kFlagRelayoutPending)) == 0;
    }
    // Sets or clears the mask on the node and everything below it (accent chains, phantom content, matrix
    // lines included).
    static void SetFlagsRecursive(ceq* node, uint32_t mask, bool set);
    // Every node counts as changed at the next rendering, as after clearing kFlagPaintValid on the whole tree,
    // without walking it: the paint epoch moves on.
    void RepaintAll();
    // The node's painting is kept: its flag is set and it was painted in the current epoch.
    bool IsPaintValid(const ceq* node) const {
        return (node->flags & ceq::kFlagPaintValid) != 0 && node->paintStamp == paintEpoch;
    }
    // Marks a painted node valid in the current epoch.
    void SetPaintValid(ceq* node) const {
        node->flags |= ceq::kFlagPaintValid;
        node->paintStamp = paintEpoch;
        paintedInEpoch = true;
    }
    // Gives a node and its parts a new size index, then re-runs function recognition.
    void SetSizeRecursive(ceq* node, uint32_t sizeIndex);
    // The node's rectangles in equation coordinates moved by its own and every ancestor's nudge.
    void GetAbsoluteRects(const ceq* node, myrect& box, myrect& ink) const;
    // The root's drawn rectangles (GetDrawnRects); its own rectangles, without a walk, while nothing is nudged.
    void GetBounds(myrect& box, myrect& ink) const;
    // What a picture of a laid-out tree takes, in the frame of the top node's box: the boxes and the ink of what
    // is drawn, every nudged node wherever its nudge carries it. A node whose content is drawn moved as one (by
    // nothing where nothing below it is nudged) counts with its own rectangles as the layout made them, moved as
    // far, so that a tree nudged as a whole is the tree as laid out, moved, and with no nudge the top node's own
    // rectangles come back. Any other node counts with what its children draw (a nudged one's box grown by its
    // ink) and its own box where it stands, for the content left there, and with its own box in the ink where it
    // draws over its children (a matrix's lines, a box's frame). `shift`, when given, is how far the top node's
    // content is drawn moved as a whole (0 where its parts move apart). Read from the tree itself, not from the
    // register of nudged nodes, so that it holds for any tree the equation lays out.
    void GetDrawnRects(const ceq* top, myrect& box, myrect& ink, mypoint* shift = nullptr) const;
    // The box of GetDrawnRects.
    myrect GetDrawnBox(const ceq* top) const;
    // The rectangle that bounds every picture of the drawing below `top` (EPS, PDF, SVG, the raster pictures and
    // the metafile), before the picture's pad and margins: with `minimum` (the "Use Minimum Bounding Box" option)
    // the ink of GetDrawnRects, wherever nudges carry it, so that no blank stays where a nudged part was laid out
    // (an explicit space and a phantom's content take their room there as drawn), and `top`'s baseline where it
    // is drawn; without it the layout's full frame, grown by whatever ink reaches past it. A drawing without ink
    // gives the frame.
    myrect GetPictureBounds(const ceq* top, bool minimum) const;
    // The rectangles spanned by two siblings and everything between them; zero rectangles for non-siblings.
    void GetSpanRects(const ceq* first, const ceq* last, myrect& box, myrect& ink) const;
    // Ink height of a fence template's content at 100 % (templates 0-2: second child, 5: third child), else 0.
    float GetFenceHeightPercent(const ceq* node) const;
    // The space kind between a left and a right spacing class at a size index (0 when class spacing is off at
    // that size or the size index lies outside the table). Classes outside the table count as 0.
    uint32_t GetGapKind(uint32_t left, uint32_t right, uint32_t sizeIndex) const;
    // Points of a size index against the full size.
    float GetSizeIndexPoints(uint32_t sizeIndex) {
        if (walkDepth_ != 0 && sizeIndex < kSizeCount && (sizePointsKnown_ & (1u << sizeIndex)) != 0) {
            return sizePoints_[sizeIndex];
        }
        return WorkOutSizeIndexPoints(sizeIndex);
    }
    // The full size as a divisor: a value that is not a finite number of at least 1 counts as 12.
    float GetFullSizeDivisor() const;
    // Spacing entry converted against a base point size, zoomed and rounded.
    int32_t GetSpacingPixels(uint32_t entry, float basePoints);

private:
    // A layout walk asks for the points of a few size indices at every node: while one runs (LayoutBox,
    // ForceLayoutBox) each is worked out once. Nothing changes the sizes during a walk.
    class walk_scope {
    public:
        explicit walk_scope(ceqn& equation) : eq_(equation) {
            if (eq_.walkDepth_++ == 0) {
                eq_.sizePointsKnown_ = 0;
            }
        }
        ~walk_scope() { --eq_.walkDepth_; }
        walk_scope(const walk_scope&) = delete;
        walk_scope& operator=(const walk_scope&) = delete;

    private:
        ceqn& eq_;
    };
    uint32_t walkDepth_ = 0;
    uint32_t sizePointsKnown_ = 0;  // bit i: sizePoints_[i] holds the points of size index i
    float sizePoints_[kSizeCount] = {};

    float SizeEntryPoints(const ceq* node);
    float WorkOutSizeIndexPoints(uint32_t sizeIndex);
    static void ApplyRowStyle(ceq* node, bool allowFunctions, ceq** next);
    void RestyleForward(ceq* start);

    cunit scratchSpacing_;
};

// Automatic-style switches of the profile (section "QXSetting", default 1 each).
bool AutoStyleFunctionEnabled();
bool AutoStyleVariableEnabled();
bool AutoStyleNumberEnabled();
