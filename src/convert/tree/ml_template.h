// Elements with children: the template every element with parts derives from, and the top element of one
// converted equation.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "convert/tree/ml_base.h"

class CMlCharacter;
class CMlPreference;

class CMlTemplate : public CMlBase {
public:
    CMlTemplate() = default;
    ~CMlTemplate() override;

    // Appends the child and becomes its parent and owner.
    void AddChild(CMlBase* child);
    // Null when the position is not below the count.
    CMlBase* GetChild(uint32_t position) const;
    int32_t GetChildCount() const { return static_cast<int32_t>(childCount_); }
    bool HasChildOfKind(int32_t kind) const;
    // True when the template holds exactly one child and it is a character or a symbol.
    bool HasSingleScriptChild() const;
    // The one element the template holds, looking through boxes that hold one box; null when it holds none or
    // more than one.
    const CMlBase* GetSoleElement() const;
    // True when the one element the template holds is one character or one symbol (what an accent marks, what a
    // text font's circle goes round).
    bool HoldsOneCharacter() const;
    // Hands the last child (or every child) over to the caller without deleting it.
    void RemoveLastChild();
    void RemoveAllChildren();

    CMlTemplate* AsTemplate() final { return this; }
    const CMlTemplate* AsTemplate() const final { return this; }

    bool GenerateMathML(CMlXMLDocument& document, const CMlXMLElement& parent, uint8_t contentMarkup,
                        uint8_t groupInRow, const MlMathMLOptions& options) override;
    std::string GenerateQxf(const MlConvertOptions& options) override;
    // Whether `child`, one of the template's children, holds scripts (limits, a script, the parts of a small
    // fraction): set a script level smaller than the template, as ApplyScriptSize sizes it.
    virtual bool HoldsScript(const CMlBase* /*child*/) const { return false; }
    // Whether the window draws `child`, one of the template's children, a size smaller than the template: a child
    // that holds scripts, and the slots of the script size that the notations set in a way of their own (a root's
    // index, an arrow's texts, a brace's label). A size asked for the template keeps its ratio to such a child.
    virtual bool DrawsChildSmaller(const CMlBase* child) const { return HoldsScript(child); }
    // The ratio of the template's own sign to the text at script level `level` where the sign is drawn at the
    // symbol size of its place (the settings' sizes of `preference`); 0 for a template without such a sign or
    // settings that do not give it.
    double SignRatio(const CMlPreference& preference, int32_t level) const;
    void ApplyScriptSize(int32_t& level, double& scriptSize, const std::string& scriptUnit, double& scriptScriptSize,
                         const std::string& scriptScriptUnit) override;
    // The children's LaTeX joined in order; a control word that would run into a following letter is ended by
    // one blank (MlAppendLatex), so every element kind is joined by the same rule.
    std::string GenerateLatex(const MlLatexOptions& options) override;
    std::string GenerateAsciiMath(const MlAsciiMathOptions& options) override;
    std::string GenerateWolframAlpha(const MlAsciiMathOptions& options) override;
    std::string GenerateMathSpeech(const MlMathSpeechOptions& options) override;
    void SetColor(uint32_t color, int32_t colorId, uint8_t force) override;
    void ResetStyle() override;

    // A part of the row, the children from `begin` up to `end` (not included), written as the whole row writes
    // them, without the row's own style: the sides of an aligned line. A text, a number or a pair of names ends
    // at `end`.
    std::string GenerateChildrenLatex(uint32_t begin, uint32_t end, const MlLatexOptions& options);
    bool GenerateChildrenMathML(CMlXMLDocument& document, const CMlXMLElement& parent, uint32_t begin, uint32_t end,
                                const MlMathMLOptions& options);
    // Puts `element` at `position` among the children (at the end past the last); the template owns it.
    void InsertChild(uint32_t position, CMlBase* element);

    // Set on a multi-line element when one of its lines holds an alignment mark.
    uint8_t hasAlignment = 0;

protected:
    // The end of the run of text that begins with child `i` (i itself when none does): characters of text and,
    // after the first, characters in the same font, size and colour, characters given by their code point in the
    // text's look (before the first character of text too), with the word spaces between them, which `text`
    // (UTF-8) receives as blanks; characters given by their code point in the text style are text of their own
    // ("да αβ" typed in the text style). `onlyLetters` tells whether the text holds ASCII letters alone; `look`,
    // when given, receives the run's first element of text, whose attributes the run takes.
    // Children from `end` on are not looked at.
    uint32_t TextRunEnd(uint32_t i, std::string& text, bool& onlyLetters, uint32_t end = UINT32_MAX,
                        const CMlBase** look = nullptr) const;
    // The children's LaTeX joined onto `out` (MlAppendLatex), their AsciiMath appended to it; the LaTeX of the
    // children from `begin` up to `end` only.
    void AppendChildrenLatex(std::string& out, const MlLatexOptions& options, uint32_t begin = 0,
                             uint32_t end = UINT32_MAX);
    // The MathML of the children from `begin` up to `end` appended to `current`.
    bool AppendChildrenMathML(CMlXMLDocument& document, const CMlXMLElement& current, uint8_t contentMarkup,
                              uint8_t groupInRow, uint32_t begin, uint32_t end, const MlMathMLOptions& options);
    void AppendChildrenAsciiMath(std::string& out, const MlAsciiMathOptions& options);
    // The children's speech joined onto `out` from `start` on as GenerateMathSpeech joins them (the text from
    // `start` on stands for the row's own text so far).
    void AppendChildrenSpeech(std::string& out, size_t start, const MlMathSpeechOptions& options);
    // The child after the last of a decimal number that starts at child `i` (digits, a point and digits, as
    // character elements of one colour and size); `i` when none starts there.
    uint32_t DecimalNumberEnd(uint32_t i, uint32_t end = UINT32_MAX) const;
    // In a part of the row (children `begin` up to `end`) cut at a decimal point: the child after the digits
    // before the cut, or after the point and the digits that begin the part; `i` when no such number starts at
    // child `i`.
    uint32_t CutNumberEnd(uint32_t i, uint32_t begin, uint32_t end) const;
    // Child `k` when it is a character element; null from `end` on, past the last child or for any other kind.
    const CMlCharacter* CharacterChild(uint32_t k, uint32_t end = UINT32_MAX) const;
    // The children's QXF texts concatenated.
    std::string ChildrenQxf(const MlConvertOptions& options);
    void AppendChildrenQxf(std::string& out, const MlConvertOptions& options);
    // Appends the text CMlTemplate::GenerateQxf gives.
    void AppendRowQxf(std::string& out, const MlConvertOptions& options);
    std::span<CMlBase* const> Children() const { return {Data(), childCount_}; }
    // The elements of a tree lie in memory in the order they were made (one after the other in a tree storage
    // or in the slabs of the node pools), which is the order in which the generators visit them. A generator
    // walking the children asks for the memory a few elements further on while it writes one child, so that
    // a tree too large for the processor's caches is not waited for element by element.
    static void FetchAhead(const CMlBase* child) {
        const char* at = reinterpret_cast<const char*>(child);
        __builtin_prefetch(at + kFetchDistance);
        __builtin_prefetch(at + kFetchDistance + 64);
    }

private:
    // Makes room for one more child; throws std::bad_alloc when the list cannot grow.
    void GrowChildren();
    // Gives back a child list of its own block.
    void FreeChildList();

    // Every element with parts is a template and most hold one or two children (a slot's row, the two boxes of
    // a fraction), so the first children live in the element itself and only longer lists take a heap block:
    // a tree of n elements costs n allocations, not 2n, and stays smaller in the cache. The list is the inline
    // one while the capacity is kInlineChildren.
    static constexpr uint32_t kInlineChildren = 2;
    // Bytes ahead of the child being written: two to four elements.
    static constexpr size_t kFetchDistance = 256;
    // Children of each kind code below kCountedKinds (those the generators ask about among them), kept by
    // AddChild and the two removals, so that a row of n children asking about its siblings costs n, not n
    // squared. A child's kind is fixed by its constructor; other kinds are found by a scan. A count that reaches
    // kSaturated stays there and its kind is found by a scan from then on (a long row saturates its common
    // kinds, which a scan finds at once). With one byte each, a template fits two cache lines with its pool word.
    static constexpr int32_t kCountedKinds = 8;
    static constexpr uint8_t kSaturated = UINT8_MAX;

    CMlBase** Data() { return childCapacity_ == kInlineChildren ? inline_ : heap_; }
    CMlBase* const* Data() const { return childCapacity_ == kInlineChildren ? inline_ : heap_; }

    uint32_t childCount_ = 0;
    uint32_t childCapacity_ = kInlineChildren;
    union {
        CMlBase* inline_[kInlineChildren] = {};
        CMlBase** heap_;
    };
    uint8_t kindCounts_[kCountedKinds] = {};
};

class CMlTopEquation : public CMlTemplate {
public:
    CMlTopEquation() { Kind = MlKindTop; }

    bool GenerateMathML(CMlXMLDocument& document, const CMlXMLElement& parent, uint8_t contentMarkup,
                        uint8_t groupInRow, const MlMathMLOptions& options) override;
    // The "\CONTENT" block of the equation.
    std::string GenerateQxf(const MlConvertOptions& options) override;
    void AppendQxf(std::string& out, const MlConvertOptions& options) override;
    std::string GenerateLatex(const MlLatexOptions& options) override;
    std::string GenerateAsciiMath(const MlAsciiMathOptions& options) override;
    std::string GenerateWolframAlpha(const MlAsciiMathOptions& options) override;
    std::string GenerateMathSpeech(const MlMathSpeechOptions& options) override;
    // Sizes the scripts and remembers the two script sizes: the sizes an element inherits inside scripts.
    void ApplyScriptSize(int32_t& level, double& scriptSize, const std::string& scriptUnit, double& scriptScriptSize,
                         const std::string& scriptScriptUnit) override;
    // The size and unit text an element inherits at script level `level` (2 a script, 3 or more a script of a
    // script); false when the scripts were never sized.
    bool GetScriptSize(int32_t level, double& size, std::string& unit) const;

private:
    double scriptSize_ = -1.0;
    double scriptScriptSize_ = -1.0;
    std::string scriptUnit_;
    std::string scriptScriptUnit_;
};
