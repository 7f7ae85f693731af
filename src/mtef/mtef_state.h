// The direct MathType reader's one state: the MTEF bytes with their cursor, the nesting depth, the size state,
// copies of the model's default styles, sizes and spacing values for the settings block, the font definitions met
// while reading, and the first failure with the byte offset where it happened.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/byte_cursor.h"
#include "foundation/mystring.h"
#include "model/unit.h"

class myinputstream;

struct MtefFontDef {
    uint32_t encoding = 0;
    mystring name;
};

struct MtefReaderState {
    static constexpr uint32_t kStyles = 33;
    static constexpr uint32_t kSizes = 11;
    static constexpr uint32_t kSpacing = 145;
    // Data longer than this is refused before anything is computed from its length.
    static constexpr size_t kMaxData = 16u << 20;

    std::vector<uint8_t> data;
    ByteCursor cursor;
    int32_t depth = 0;
    uint32_t sizeIndex = 0;
    bool explicitSize = false;
    uint16_t sizeKind = 0;
    int16_t lsize = 0;
    int16_t dsize = 0;
    bool fontStyleSet = false;
    uint16_t fontStyleFont = 0;
    uint16_t fontStyleBits = 0;
    struct Style {
        mystring name;
        int32_t bits = 0;
    };
    Style styles[kStyles];
    cunit sizes[kSizes];
    cunit spacing[kSpacing];
    std::vector<MtefFontDef> fonts;
    // The font definition of each typeface's style, as the equation preferences give them (0 for none).
    std::vector<uint8_t> styleFonts;

    // The first failure of the last import and the byte offset of the cursor when it happened.
    std::string failure;
    size_t failureOffset = 0;

    // Records the failure unless one is already kept; returns -1 for the record readers to hand on.
    int Fail(const char* reason);
    // Takes the bytes as the data to read (a copy), the cursor at their start.
    void SetData(const uint8_t* bytes, size_t length);
    // Drops the data and resets the reading fields (the size kind keeps its value).
    void ResetReading();
    // Copies the model's default styles, sizes and spacing values.
    void LoadDefaults();
};

// The process-wide state of the reader.
MtefReaderState& MtefState();

// Decodes MTEF's 6-bit text form into the state's data: (length + 4) / 4 x 3 bytes, zero-filled, the text decoded
// up to its first character outside the alphabet. 1 on success, -1 for an empty or too long text.
int mtef_decode_text(const char* text, size_t length);
// Reads one line (without its line end) from the stream; leading line ends are skipped and a byte of 128 or more
// ends the line after it.
void mtef_read_text_line(myinputstream& stream, mystring& line);
// Collects the text form that follows a "%" line holding "MTEF!": the characters after the "%" of each
// following "%" line, up to an empty line, a line without "%" or a line ending in "!". False without a marker.
bool mtef_find_in_text(myinputstream& stream, mystring& out);

// Records both MTEF readers read the same way, called after the record's tag. Each returns 1, or -1 when the
// record runs past the data.
int mtef_read_nudge(MtefReaderState& state);
// A ruler: the RULER record after its tag, or the one a LINE or PILE carries (no tag of its own).
int mtef_read_ruler(MtefReaderState& state);
int mtef_read_size(MtefReaderState& state);
// FULL, SUB, SUB2, SYM, SUBSYM: the size index 0 to 4.
int mtef_read_type_size(MtefReaderState& state, uint32_t sizeIndex);
