/*
 * Each function advances the caller's cursor past one MTEF structure, so it must start at the
 * structure's first byte.
 */
#include "foundation/mtef_records.h"

MtefNudge ReadMtefNudge(ByteCursor& cursor) {
    MtefNudge nudge;
    const uint8_t x = cursor.ReadByte();
    const uint8_t y = cursor.ReadByte();
    if (x == 128 && y == 128) {
        // The cast to int16_t restores the sign: 0xFFFE gives -2.
        nudge.dx = static_cast<int16_t>(cursor.ReadU16());
        nudge.dy = static_cast<int16_t>(cursor.ReadU16());
    } else {
        // Bytes 130 and 125 give dx 2 and dy -3.
        nudge.dx = static_cast<int32_t>(x) - 128;
        nudge.dy = static_cast<int32_t>(y) - 128;
    }
    return nudge;
}

void SkipMtefRuler(ByteCursor& cursor) {
    const int8_t count = cursor.ReadSignedByte();
    // A negative count, cast to size_t, would become a huge skip.
    if (count > 0) {
        cursor.Skip(static_cast<size_t>(count) * 3);
    }
}

void SkipMtefEqnPrefs(ByteCursor& cursor, std::vector<uint8_t>* styleFonts) {
    cursor.ReadByte();  // options
    cursor.ResetNibbles();
    for (int array = 0; array < 2; ++array) {
        const uint8_t count = cursor.ReadByte();  // a whole byte: a half-read byte before it is dropped
        for (uint32_t i = 0; i < count && !cursor.Overrun(); ++i) {
            // Reads past the end give 0, never 15, so only the overrun test ends this loop on
            // truncated data.
            while (!cursor.Overrun() && cursor.ReadNibble() != 15) {
            }
        }
    }
    const uint8_t styles = cursor.ReadByte();
    if (styleFonts != nullptr) {
        styleFonts->clear();
    }
    for (uint32_t i = 0; i < styles && !cursor.Overrun(); ++i) {
        const uint8_t font = cursor.ReadByte();
        if (styleFonts != nullptr) {
            styleFonts->push_back(font);
        }
        if (font != 0) {
            cursor.ReadByte();
        }
    }
}
