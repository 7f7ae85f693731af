// The styles the text readers give the characters and symbols they make: a run or a symbol takes the default
// style record of its kind, changed by the style the text asked for, and carries a style of its own only where it
// differs from that record.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "convert/import/common/ml_reader_frame.h"

using MlDefaultStyles = std::array<CMlAttribute, CMlReaderFrame::kStyleCount>;

// The style of a character run of `text` read with `style`, before it is settled: a letter family (style index
// 33 to 37, set) is record 2 upright with that index; anything else is the record of the first character (ASCII
// letter 2, digit 6, else 0); set style flags other than -1 replace the record's. Returns the record compared.
const CMlAttribute& MlBeginRunStyle(const MlDefaultStyles& defaults, std::string_view text, const CMlAttribute& style,
                                    CMlAttribute& result);
// Sets the record's set flag unless it equals the compared record without a nudge.
void MlSettleRunStyle(CMlAttribute& result, const CMlAttribute& compared);
// The root's style of a text reader (default style record 2, set) and the working style its elements start from
// (the same record, not set, style flags and style index unset).
void MlTextReaderStyles(const MlDefaultStyles& defaults, CMlAttribute& root, CMlAttribute& working);

// A style word of a text notation (a font prefix, a spoken style word) and what it sets; -1 leaves a field alone.
struct MlStyleWord {
    std::string_view Name;
    int32_t StyleFlags;
    int32_t StyleIndex;
};

// The first word of the table that stands at `pos`: sets its fields and the set flag of the style, and moves the
// position past it. False, changing nothing, when none stands there.
bool MlApplyStyleWord(std::string_view text, size_t& pos, std::span<const MlStyleWord> words, CMlAttribute& style);

// The style flags of a small Greek letter asked for with `flags`: TeX sets the letter in its own face whatever
// alphabet the text switches to ("\\mathrm", "\\mathit", the maths' plain letters), so italic and plain ask nothing
// of it (-1: it is drawn in the small Greek letters' style, as a letter typed in the window is); bold stays asked.
int32_t MlSmallGreekStyleFlags(int32_t flags);

// The style of symbol `id` read with `style`: Greek letters lose the italic bit of a set style, and a style
// compatible with the symbol's record (4 capital, 3 small Greek, else 0) is no style of its own.
CMlAttribute MlSymbolStyle(const MlDefaultStyles& defaults, int32_t id, const CMlAttribute& style);
