// The program-wide tables behind every equation: the symbol table (number, font slot, spacing class, glyph code
// and TeX name of each mathematical symbol), the summation and integral designs, the spacing class of every
// one-byte character, the default class-gap table, sizes, styles, fonts and spacing values, the script weights,
// the function names, the one-glyph font slots of the stretchy symbols, the default arrowheads and the radical
// values.
//
// All of it is constant data. Nothing here is ever written at run time: the summation and integral design an
// equation chooses is resolved per equation (ceqn::GetEffectiveSymbol), never by changing the shared rows.
// The symbol number is the number stored in the param of symbol characters, accents, large operators and wide
// symbols and written in QXF "\S" elements, so the order of the symbol table is part of the file format.
#pragma once

#include <cstdint>

#include "model/glyph.h"
#include "model/style.h"
#include "model/unit.h"

// One row of the symbol, summation and integral tables.
struct ceqn_symbol {
    uint32_t id;         // the symbol number; in the symbol table equal to the row index
    uint32_t fontSlot;   // the equation's font-name slot (0-15) the glyph is drawn in
    uint32_t spacingClass;  // 0 ordinary, 3 binary operator, 4 relation or arrow, 9 letter
    uint16_t code;       // the glyph's character code in that font
    uint16_t reserved;   // 0
    const char* name;    // the TeX name, such as "\Alpha"
};

class ceqn_table {
public:
    static constexpr uint32_t kSymbolCount = 716;
    static constexpr uint32_t kSumDesigns = 6;
    static constexpr uint32_t kIntegralRows = 9;
    static constexpr uint32_t kFunctionCount = 49;
    static constexpr uint32_t kFontSets = 3;
    static constexpr uint32_t kFontSlots = 16;
    static constexpr uint32_t kGapRows = 12;
    static constexpr uint32_t kGapColumns = 11;
    static constexpr uint32_t kStyleCount = 33;
    static constexpr uint32_t kSizeCount = 11;
    static constexpr uint32_t kSpacingCount = 145;
    static constexpr uint32_t kStretchyCount = 71;
    static constexpr uint32_t kRootValues = 5;

    // Symbol ids whose design an equation's "\SUM" and "\INT" settings choose.
    static constexpr uint32_t kSumId = 450;       // "\sum"
    static constexpr uint32_t kIntId = 228;       // "\int"
    static constexpr uint32_t kOintId = 346;      // "\oint"
    static constexpr uint32_t kXintId = 529;      // "\xint"

    ceqn_table();
    virtual ~ceqn_table();
    ceqn_table(const ceqn_table&) = delete;
    ceqn_table& operator=(const ceqn_table&) = delete;

    // Row id for ids below 716, else the fallback row (id 716, slot 1, class 0, '?', "\unknown").
    static const ceqn_symbol& GetSymbol(uint32_t id);
    // Summation design row 0-5 and integral design row 0-8; rows outside the tables give row 1 (the default
    // summation design) and row 0.
    static const ceqn_symbol& GetSumSymbol(uint32_t row);
    static const ceqn_symbol& GetIntegralSymbol(uint32_t row);

    // The spacing class of a one-byte character; 0 for codes of 256 and above.
    static uint32_t GetCharClass(uint32_t code);
    // The default space kind between a left class below 12 and a right class below 11, else 0.
    static uint32_t GetSpacingClassGap(uint32_t left, uint32_t right);

    // Script weights of a one-byte character; codes of 256 and above give the record of code 0.
    static const ceqn_script_weight& GetSuperscriptWeight(uint32_t code);
    static const ceqn_script_weight& GetSubscriptWeight(uint32_t code);

    // Defaults of an equation. Indices out of range give entry 0 (sizes, styles), a plain 0 (spacing) or the
    // set 0 font of slot 0 (fonts).
    static const cunit& GetDefaultSize(uint32_t index);
    static const ceqn_style& GetDefaultStyle(uint32_t index);
    static const cunit& GetDefaultSpacing(uint32_t index);
    static const mystring& GetDefaultFont(uint32_t index);            // index = set x 16 + slot, 0-47
    static const mystring& GetDefaultFont2(uint32_t set, uint32_t slot);
    // The label under which the spacing settings show an entry; empty for entries without a control.
    static const char* GetSpacingLabel(uint32_t index);

    // The font slot of a stretchy symbol drawn as one glyph: numbers 0-69 their own entry, anything else 70.
    static uint32_t GetStretchFontSlot(uint32_t number);

    // Radical value i (0-4), written in the settings as "\ROOT("; 0 outside.
    static float GetRootValue(uint32_t i);

    // Function name i (0-48) in byte order of the names; null outside.
    static const ceqn_function* GetFunction(uint32_t i);
    // Index of the first function name beginning with that byte (0 for bytes that begin none).
    static uint32_t GetFunctionStart(uint32_t byte);
    // The greatest length in bytes of the function names (10).
    static uint32_t GetFunctionMaxLength();

    static const ceqn_glyph* GetDefaultLeftArrow();
    static const ceqn_glyph* GetDefaultRightArrow();
};
