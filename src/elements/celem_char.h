// Character: a one-byte character, a symbol or a double-byte character. Node kind 5.
#pragma once

#include <cstdint>

#include "model/element.h"

class ceq_infoholder;

class celem_char : public ceqn_element {
public:
    static const celem_char instance;
    void Draw(Canvas* dc, ceqn_draw* context, ceqn_editor* editor, ceq* node) const override;
    void Layout(ceqn* equation, ceq* node) const override;
    // Measure the glyph of a one-byte or double-byte character (MeasurePlain) or of a symbol (MeasureSymbol) and
    // set the node's box, ink and baseline from it.
    static void MeasurePlain(ceqn* equation, ceq* node);
    static void MeasureSymbol(ceqn* equation, ceq* node);
    // The glyph a Greek symbol code falls back to when the Greek face is not the program's own.
    static uint16_t GreekFallbackCode(uint16_t code);
    // Reads the characters of one QXF element form (0 "\C", 2 "\S", 3 "\W", 4 "\u"; form 1 builds nothing).
    virtual ceq* ReadCharacters(ceqn_import_mgr* reader, uint32_t form, uint32_t sizeIndex) const;
    // A new character of a subtype (0 one-byte, 1 second form, 2 symbol, 3 double-byte) and code, with an empty
    // record; null when memory is short.
    static ceq* Create(uint32_t subtype, uint32_t code);
    // Writes the accents of the node and the run of characters that starts at it; returns the next node to write,
    // or null once the node after `stop` (the last node of a selection; null for a whole box) is reached.
    static ceq* WriteCharacters(ceqn_export_mgr* writer, mystring* out, ceq* node, ceq* stop);
    // The five run writers, with the same result rule.
    static ceq* WritePlainRun(ceqn_export_mgr* writer, mystring* out, ceq* first, ceq* stop);
    static ceq* WriteUnicodeRun(ceqn_export_mgr* writer, mystring* out, ceq* first, ceq* stop);
    static ceq* WriteDoubleByteRun(ceqn_export_mgr* writer, mystring* out, ceq* first, ceq* stop);
    static ceq* WriteByteRun(ceqn_export_mgr* writer, mystring* out, ceq* first, ceq* stop);
    static ceq* WriteSymbolRun(ceqn_export_mgr* writer, mystring* out, ceq* first, ceq* stop);
    // ( ) , [ \ ] { }: the codes that stand in QXF text after a backslash.
    static bool IsEscapedChar(uint32_t code);
    // Writes nothing: characters are written in runs by WriteCharacters.
    ceq* Write(ceqn_export_mgr* writer, mystring* out, ceq* node) const override;

    // ---- Insertion at the caret (typing and the palettes) ----
    // Subtype 0 a one-byte character, 2 a symbol (code = symbol id), 3 a double-byte character; any other
    // subtype inserts nothing and gives false. The new node follows the caret element (after an active selection
    // was removed), takes its attributes from the editor's current format and becomes the caret element; the
    // holder receives the undo record (the node and the block removal). False leaves the equation unchanged.
    static bool InsertChar(ceqn_editor* editor, ceq_infoholder* holder, uint32_t subtype, uint32_t code);
    static bool InsertPlainChar(ceqn_editor* editor, ceq_infoholder* holder, uint32_t code);
    static bool InsertSymbol(ceqn_editor* editor, ceq_infoholder* holder, uint32_t id);
    static bool InsertDoubleByteChar(ceqn_editor* editor, ceq_infoholder* holder, uint32_t code);
    // A one-byte character in a chosen style: style index `style`, no style bits, own style set, own style bits
    // cleared.
    static bool InsertCharWithStyle(ceqn_editor* editor, ceq_infoholder* holder, uint32_t code, uint32_t style);
    // The automatic style of a one-byte character code (letters and digits by ASCII only).
    static uint32_t AutomaticStyle(uint32_t code);

    // Symbol ids of the lower-case (31) and upper-case (25) Greek letters.
    static bool IsLowerGreekSymbol(uint32_t id);
    static bool IsUpperGreekSymbol(uint32_t id);
};
