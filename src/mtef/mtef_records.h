// The record plumbing both MTEF readers share: entering a nesting level, reading a list to its END, dropping the
// rest of a list, a matrix's fields, partition lines and cells, and the character and symbol elements they
// write. The readers differ in how a record's tag and options are stored; `Reader` supplies ReadRecord (1 for a
// record read, 0 for an END, -1 for a failure) and its maximum depth.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "convert/import/mathtype/ml_mathtype_chars.h"
#include "foundation/byte_cursor.h"
#include "foundation/mystring.h"
#include "model/qxf_tokens.h"
#include "mtef/mtef_qxf.h"
#include "mtef/mtef_state.h"

// The bounds of both readers: lines, piles, matrices and templates nest at most kMtefMaxDepth deep, records (a
// character's embellishment list included) at most kMtefMaxRecordNesting, no text of the output grows beyond
// kMtefMaxOutput bytes and a character carries at most kMtefMaxEmbellishments embellishments.
inline constexpr int32_t kMtefMaxDepth = 128;
inline constexpr int32_t kMtefMaxRecordNesting = 2 * kMtefMaxDepth + 4;
inline constexpr uint32_t kMtefMaxOutput = 16u << 20;
inline constexpr int kMtefMaxEmbellishments = 16;

// The typefaces of both versions (the stored byte minus 128); 7 and 12 are MTEF 5's, 22 MTEF 3's.
enum : int32_t {
    kFnText = 1,
    kFnFunction = 2,
    kFnVariable = 3,
    kFnLcGreek = 4,
    kFnUcGreek = 5,
    kFnSymbol = 6,
    kFnVector = 7,
    kFnNumber = 8,
    kFnUser1 = 9,
    kFnUser2 = 10,
    kFnMtExtra = 11,
    kFnTextFe = 12,
    kFnExpand = 22,
    kFnMarker = 23,
    kFnSpace = 24,
};

// One more level of lines, piles, matrices and templates; a failure beyond kMtefMaxDepth.
int mtef_enter(MtefReaderState& state);

// The frame of one record: the nesting bound, `modifiers`() (the modifier records before it: 1 when an object
// record follows, 0 when the data ended, -1 on a failure), then `read`() one nesting level deeper, and the
// output bound. The result is read's: 1 for a record read, 0 for an END, -1 for a failure.
template <class Modifiers, class Read>
int mtef_read_record(MtefReaderState& state, int32_t& nesting, mystring& out, Modifiers modifiers, Read read) {
    if (nesting >= kMtefMaxRecordNesting) {
        return state.Fail("records nest too deep");
    }
    // Data that ends where a record is due ends before the END of its list: it fails, the outermost list too.
    const int found = modifiers();
    if (found != 1) {
        return found == 0 ? state.Fail("the data ends before the END of a list") : -1;
    }
    qxf_reserve(out, 64);
    ++nesting;
    const int result = read();
    --nesting;
    if (result > 0 && out.GetLength() > kMtefMaxOutput) {
        return state.Fail("the text grows beyond 16 MiB");
    }
    return result;
}

// What an embellishment type wraps around its character's text, as the MathType reader makes it: the texts before
// and after it; false (both empty) for a type that makes nothing.
bool mtef_embellishment(int32_t type, mystring& before, mystring& after);
// An EMBELL record that stands in a list on its own (not in a character's list): its mark over a percent sign, as
// the MathType reader makes it, appended to out. A character's list reads its records into a scratch text.
void mtef_embellishment_placeholder(const MtefReaderState& state, const mystring& before, const mystring& after,
                                    mystring& out);

// "\C" with the attribute list and one character byte. `escapeAll` escapes every byte QXF escapes (text);
// otherwise only the bytes that would end or split the parameter list.
void mtef_append_character(mystring& out, const QxfAttributes& attributes, uint8_t c, bool escapeAll);
// Appends a character record's text to out, or refuses it when it holds a control byte (a code below 0x20, or
// 0x7F): no character of the editor's is one, and the editor's reader takes such a byte for the text's end or
// refuses it. 1 when appended, -1 with the state's failure set.
int mtef_take_character_text(MtefReaderState& state, const mystring& text, mystring& out);
// "\S" with the attribute list and a symbol row.
void mtef_append_symbol(mystring& out, const QxfAttributes& attributes, uint16_t id);
// A character of a Unicode code (0x100 and up): the symbol row that stands for it with the size attributes of
// `attributes`, else "\u" with all of them.
void mtef_append_unicode(mystring& out, const QxfAttributes& attributes, uint16_t code);
// The symbol row (or code page character) the 16-bit code of a Greek, symbol or extra-symbol character names, as
// the MathType reader reads it (`codeIsUnicode` in MTEF 5; in MTEF 3 a code below 0x100 is a font byte and
// names nothing here): true when it was written.
bool mtef_append_symbol_code(mystring& out, const QxfAttributes& attributes, int32_t typeface, uint16_t code,
                             bool codeIsUnicode);
// What the MathType reader's lookup found for a character (ml_mathtype_chars.h): its symbol row, code page
// character or Unicode character; false (nothing written) when it found nothing.
bool mtef_append_glyph(mystring& out, const QxfAttributes& attributes, const MlMathTypeGlyph& glyph);

// Records up to an END; 1 when the END was met at `depth`, else -1.
template <class Reader>
int mtef_read_object_list(Reader& reader, mystring& out, int32_t depth) {
    for (;;) {
        const int result = reader.ReadRecord(out);
        if (result < 0) {
            return -1;
        }
        if (result == 0) {
            return reader.State().depth == depth ? 1 : reader.State().Fail("a list ends at the wrong depth");
        }
    }
}

// Reads and drops the records of the current list up to and including its END; 1, or -1 on a failure.
template <class Reader>
int mtef_skip_to_end(Reader& reader) {
    for (;;) {
        mystring scratch;
        const int result = reader.ReadRecord(scratch);
        if (result <= 0) {
            return result < 0 ? -1 : 1;
        }
    }
}

// A character's embellishment list: only the EMBELL records (tag `embell`) wrap the character's text, each around
// what the ones before it made, with the texts `before` and `after` its record set (the reader's own, read as each
// record is); the list's other records are read and dropped. 1, or -1 on a failure.
template <class Reader>
int mtef_read_embellishments(Reader& reader, uint8_t embell, const mystring& before, const mystring& after,
                             mystring& text) {
    MtefReaderState& state = reader.State();
    const int32_t depth = state.depth;
    int count = 0;
    for (;;) {
        mystring scratch;
        uint8_t tag = 0;
        const int result = reader.ReadRecord(scratch, &tag);
        if (result < 0) {
            return -1;
        }
        if (result == 0) {
            break;
        }
        if (tag != embell || before.IsEmpty()) {
            continue;
        }
        if (++count > kMtefMaxEmbellishments) {
            return state.Fail("more than 16 embellishments on one character");
        }
        mystring wrapped(before);
        wrapped.Append(text);
        wrapped.Append(after);
        text = std::move(wrapped);
    }
    if (state.depth != depth) {
        return state.Fail("an embellishment list ends at the wrong depth");
    }
    return 1;
}

// A line's content after its level is entered and its nudge read: the ruler when `ruler`, then "\B" with the
// current size around the records up to its END (an END right away gives an empty box); the level is left.
template <class Reader>
int mtef_read_line(Reader& reader, mystring& out, bool ruler) {
    MtefReaderState& state = reader.State();
    if (ruler && mtef_read_ruler(state) < 0) {
        return -1;
    }
    out.Append("\\B");
    qxf_write_size_attributes(out, static_cast<int32_t>(state.sizeIndex));
    out.AppendChar('{');
    if (reader.NextIsEnd()) {
        state.cursor.ReadByte();
    } else if (reader.ReadObjectList(out, state.depth) < 0) {
        return -1;
    }
    out.AppendChar('}');
    --state.depth;
    return 1;
}

// A pile from its alignment bytes on (the level entered and the nudge read): "\M" with the current size and the
// two alignments around its lines; the level is left.
template <class Reader>
int mtef_read_pile(Reader& reader, mystring& out, bool ruler) {
    MtefReaderState& state = reader.State();
    ByteCursor& c = state.cursor;
    const int32_t hAlign = c.ReadSignedByte();
    const int32_t vAlign = c.ReadSignedByte();
    if (c.Overrun()) {
        return state.Fail("a pile runs past the data");
    }
    if (ruler && mtef_read_ruler(state) < 0) {
        return -1;
    }
    out.Append("\\M");
    qxf_write_size_attributes(out, static_cast<int32_t>(state.sizeIndex));
    qxf::AppendFormat(out, "(%u,%u){", qxf_pile_h_align(hAlign), qxf_pile_v_align(vAlign));
    if (reader.ReadObjectList(out, state.depth) < 0) {
        return -1;
    }
    out.AppendChar('}');
    --state.depth;
    return 1;
}

// The end of a template whose handler has run (`ended` when it met the template's END): the rest of its list is
// dropped, so the enclosing list goes on in step, and the level entered at `depth` is left.
template <class Reader>
int mtef_finish_template(Reader& reader, int32_t depth, bool ended) {
    if (!ended && mtef_skip_to_end(reader) < 0) {
        return -1;
    }
    MtefReaderState& state = reader.State();
    if (state.depth != depth + 1) {
        return state.Fail("a template ends at the wrong depth");
    }
    state.depth = depth;
    return 1;
}

// The first `count` records of a template's list into records[0..count): 1 when all were read; 0 when the list
// ended before (`ended` set: the template is left out); -1 on a failure.
template <class Reader>
int mtef_read_template_records(Reader& reader, mystring* records, int count, bool& ended) {
    for (int i = 0; i < count; ++i) {
        const int result = reader.ReadRecord(records[i]);
        if (result < 0) {
            return -1;
        }
        if (result == 0) {
            ended = true;
            return 0;
        }
    }
    return 1;
}

// A matrix from its alignment bytes on (the level entered and the nudge read): the fields, the partition lines
// (line i of rows or columns is two bits of byte i / 4, low bits first), one record per cell, the rest of its
// list dropped; the matrix text appended to out and the level left.
template <class Reader>
int mtef_read_matrix(Reader& reader, mystring& out) {
    MtefReaderState& state = reader.State();
    ByteCursor& c = state.cursor;
    c.ReadSignedByte();  // the vertical alignment of the whole matrix is not kept
    QxfMatrix matrix;
    matrix.hJust = c.ReadSignedByte();
    matrix.vJust = c.ReadSignedByte();
    const int32_t rows = c.ReadSignedByte();
    const int32_t columns = c.ReadSignedByte();
    if (c.Overrun()) {
        return state.Fail("a matrix runs past the data");
    }
    if (rows < 1 || rows > 32 || columns < 1 || columns > 32) {
        return state.Fail("a matrix with rows or columns outside 1 to 32");
    }
    matrix.rows = static_cast<uint32_t>(rows);
    matrix.columns = static_cast<uint32_t>(columns);
    auto partitions = [&c](uint32_t count, std::vector<uint8_t>& lines) {
        std::vector<uint8_t> bytes((count + 4) / 4);
        for (uint8_t& byte : bytes) {
            byte = c.ReadByte();
        }
        lines.resize(count + 1);
        for (uint32_t i = 0; i <= count; ++i) {
            lines[i] = static_cast<uint8_t>((bytes[i / 4] >> (2 * (i % 4))) & 3);
        }
    };
    partitions(matrix.rows, matrix.rowRules);
    partitions(matrix.columns, matrix.columnRules);
    if (c.Overrun()) {
        return state.Fail("a matrix's partition lines run past the data");
    }
    matrix.cells.resize(matrix.rows * matrix.columns);
    for (mystring& cell : matrix.cells) {
        const int result = reader.ReadRecord(cell);
        if (result <= 0) {
            return result < 0 ? -1 : state.Fail("a matrix's list ends before its last cell");
        }
    }
    if (mtef_skip_to_end(reader) < 0) {
        return -1;
    }
    mystring text;
    if (!qxf_write_matrix(matrix, text)) {
        return state.Fail("a matrix that cannot be written");
    }
    qxf_reserve(out, text.GetLength());
    out.Append(text);
    --state.depth;
    return 1;
}
