// Record layouts that every reader of MTEF data reads the same way, on the bounds-checked byte cursor: the nudge
// and the tab-stop list of a ruler. Bytes past the end read as 0 and leave the cursor's overrun flag set, which the
// caller checks at the end of its record.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "foundation/byte_cursor.h"

// The first four bytes of the MTEF data the readers take: MTEF version, platform, product, product version.
inline constexpr std::array<std::array<uint8_t, 4>, 8> kMtefHeaders = {{
    {5, 1, 0, 6},
    {5, 0, 0, 6},
    {5, 1, 0, 5},
    {5, 0, 0, 5},
    {5, 1, 0, 4},
    {5, 0, 0, 4},
    {3, 1, 1, 3},
    {3, 0, 1, 3},
}};

// The record tags of MTEF 5 (a whole byte); MTEF 3 keeps the numbers 0 to 14 in the low four bits of its tags,
// with 8 its font record. 100 to 127 are records of later versions, their length following as an MTEF integer.
enum MtefRecordTag : uint8_t {
    kMtefTagEnd = 0,
    kMtefTagLine = 1,
    kMtefTagChar = 2,
    kMtefTagTmpl = 3,
    kMtefTagPile = 4,
    kMtefTagMatrix = 5,
    kMtefTagEmbell = 6,
    kMtefTagRuler = 7,
    kMtefTagFontStyleDef = 8,
    kMtefTagSize = 9,
    kMtefTagFull = 10,
    kMtefTagSub = 11,
    kMtefTagSub2 = 12,
    kMtefTagSym = 13,
    kMtefTagSubsym = 14,
    kMtefTagColor = 15,
    kMtefTagColorDef = 16,
    kMtefTagFontDef = 17,
    kMtefTagEqnPrefs = 18,
    kMtefTagEncodingDef = 19,
    kMtefTagFirstFuture = 100,
};

struct MtefNudge {
    int32_t dx = 0;
    int32_t dy = 0;
};

// Two bytes dx + 128 and dy + 128; when both are 128, two signed 16-bit little-endian offsets follow instead.
MtefNudge ReadMtefNudge(ByteCursor& cursor);

// A ruler, in both versions: a signed count byte and, when it is positive, that many tab stops of a type byte and
// a 16-bit offset. The RULER record has it after its tag; a LINE or PILE whose options hold 2 carries it with no
// tag of its own (after the line spacing of an MTEF 5 LINE, after the alignments of a PILE).
void SkipMtefRuler(ByteCursor& cursor);

// The equation preferences of MTEF 5, after the tag: an options byte; the sizes and the spacing values, each a
// count byte and that many dimensions of 4-bit values (a unit, then digits up to a 15), the array ending on a
// byte boundary; then a count byte and that many styles, each a font definition index followed, when it is not
// 0, by a character style byte. Only the styles' font definition indexes are kept, when `styleFonts` is given:
// entry i for typeface i + 1, 0 for none.
void SkipMtefEqnPrefs(ByteCursor& cursor, std::vector<uint8_t>* styleFonts = nullptr);
