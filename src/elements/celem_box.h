// Box: a row of nodes, the slot of a template or the whole equation. Node kind 1.
#pragma once

#include <cstdint>

#include "model/element.h"

class celem_box : public ceqn_element {
public:
    static const celem_box instance;
    void Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const override;
    // The background fill of a box, before the walk draws its children.
    static void DrawFrame(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node);
    static ceq* Create(uint32_t subtype, uint32_t sizeIndex);
    static ceq* ReadBox(ceqn_import_mgr* reader, uint32_t subtype, uint32_t sizeIndex);
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;
    // The box's line spacing as its QXF text writes it: the space above the line ("\LS(1,...)") when `before`,
    // the space below it ("\LS(2,...)") when `after`; nothing for a space of 0 or a node that is no box.
    static void WriteLineSpaces(mystring* out, const ceq* node, bool before, bool after);
    void SetSize(ceq* node, uint32_t sizeIndex) const override;
    void Layout(ceqn* equation, ceq* node) const override;

    // The placeholder of an empty box, and the row layout (full, or incremental from the first changed child).
    static void LayoutEmpty(ceqn* equation, ceq* node);
    static void LayoutRow(ceqn* equation, ceq* node);
    // Distance from the left edge of a node's box to the left edge of the next visible node.
    static int32_t NodeAdvance(ceqn* equation, ceq* node);
    // The same for an explicit pair; right may be null when left ends its row.
    static int32_t PairAdvance(ceqn* equation, ceq* left, ceq* right);
    // The pair rules by the forms of the two nodes (one-byte character, double-byte character, symbol,
    // template); each gives 0 when a node is null or of another form.
    static int32_t AdvanceCharChar(ceqn* equation, ceq* left, ceq* right);
    static int32_t AdvanceCharDbcs(ceqn* equation, ceq* left, ceq* right);
    static int32_t AdvanceCharSymbol(ceqn* equation, ceq* left, ceq* right);
    static int32_t AdvanceCharTemplate(ceqn* equation, ceq* left, ceq* right);
    static int32_t AdvanceDbcsChar(ceqn* equation, ceq* left, ceq* right);
    static int32_t AdvanceDbcsDbcs(ceqn* equation, ceq* left, ceq* right);
    static int32_t AdvanceDbcsSymbol(ceqn* equation, ceq* left, ceq* right);
    static int32_t AdvanceDbcsTemplate(ceqn* equation, ceq* left, ceq* right);
    static int32_t AdvanceSymbolChar(ceqn* equation, ceq* left, ceq* right);
    static int32_t AdvanceSymbolDbcs(ceqn* equation, ceq* left, ceq* right);
    static int32_t AdvanceSymbolSymbol(ceqn* equation, ceq* left, ceq* right);
    static int32_t AdvanceSymbolTemplate(ceqn* equation, ceq* left, ceq* right);
    static int32_t AdvanceTemplateChar(ceqn* equation, ceq* left, ceq* right);
    static int32_t AdvanceTemplateDbcs(ceqn* equation, ceq* left, ceq* right);
    static int32_t AdvanceTemplateSymbol(ceqn* equation, ceq* left, ceq* right);
    static int32_t AdvanceTemplateTemplate(ceqn* equation, ceq* left, ceq* right);
    // A fence template 0 or 2 whose right delimiter is a stretchy parenthesis, brace or angle bracket.
    static bool IsCurvedFence(const ceq* node);
    // Templates spaced by the first (LeadsWithBase) or last (EndsWithBase) visible element of their first box.
    static bool LeadsWithBase(ceqn* equation, const ceq* node);
    static bool EndsWithBase(ceqn* equation, const ceq* node);
};
