/*
 * Keeps the one reader state of the import and the small steps that fill and read it. Bytes reach
 * the state's data either directly through SetData or from the text form through mtef_decode_text,
 * and the cursor is then opened on that block. mtef_find_in_text collects such a text form from
 * the "%" lines of a stream. The read functions move the shared cursor and return 1, or -1 once
 * Fail has noted the reason.
 */
#include "mtef/mtef_state.h"

#include <new>
#include <string>

#include "foundation/mtef_records.h"
#include "foundation/myinputstream.h"
#include "foundation/sixbit.h"
#include "model/ceqn_table.h"

// A single instance serves all callers, so what one import leaves in it is seen by the next, and
// two imports cannot be interleaved.
MtefReaderState& MtefState() {
    static MtefReaderState state;
    return state;
}

int MtefReaderState::Fail(const char* reason) {
    // Only the first reason and its offset are kept, as callers further up may fail again on the
    // way out and would hide the real cause. The -1 lets a reader return the call directly.
    if (failure.empty()) {
        failure = reason;
        failureOffset = cursor.Position();
    }
    return -1;
}

void MtefReaderState::SetData(const uint8_t* bytes, size_t length) {
    data.assign(bytes, bytes + length);
    // The cursor is opened on the state's own copy, not on the caller's bytes. Anything that
    // resizes data afterwards must open the cursor again.
    cursor.Open(data.data(), data.size());
}

void MtefReaderState::ResetReading() {
    data.clear();
    data.shrink_to_fit();
    // The cursor is detached because the block it was opened on has just been given up. The
    // default tables and a recorded failure stay as they are.
    cursor.Open(nullptr, 0);
    depth = 0;
    sizeIndex = 0;
    explicitSize = false;
    lsize = 0;
    dsize = 0;
}

void MtefReaderState::LoadDefaults() {
    const ceqn_table tables;
    for (uint32_t i = 0; i < kStyles; ++i) {
        const ceqn_style& style = ceqn_table::GetDefaultStyle(i);
        styles[i].name = style.face;
        styles[i].bits = static_cast<int32_t>(style.bits);
    }
    for (uint32_t i = 0; i < kSizes; ++i) {
        sizes[i] = ceqn_table::GetDefaultSize(i);
    }
    for (uint32_t i = 0; i < kSpacing; ++i) {
        spacing[i] = ceqn_table::GetDefaultSpacing(i);
    }
}

int mtef_decode_text(const char* text, size_t length) {
    MtefReaderState& state = MtefState();
    if (text == nullptr || length < 1 || length > MtefReaderState::kMaxData) {
        return state.Fail("the text form is empty or longer than 16 MiB");
    }
    // Four characters of six bits make three bytes, and the group count is rounded up with room to
    // spare: 5 characters reserve 6 bytes, and so do 4.
    const size_t size = (length + 4) / 4 * 3;
    try {
        state.data.assign(size, 0);
    } catch (const std::bad_alloc&) {
        return state.Fail("no memory for the decoded text form");
    }
    SixBitDecode(std::string_view(text, length), state.data);
    state.cursor.Open(state.data.data(), state.data.size());
    return 1;
}

void mtef_read_text_line(myinputstream& stream, mystring& line) {
    if (stream.Remaining() == 0) {
        return;
    }
    line.Empty();
    // Line ends are skipped before a line, not after it, so blank lines vanish and the LF of a CR
    // LF pair is swallowed by the next call. When only line ends are left, the line comes back
    // empty.
    while (stream.Remaining() > 0 && (stream.PeekByte() == '\r' || stream.PeekByte() == '\n')) {
        stream.GetByte();
    }
    // Collected apart and appended once: the string grows by small steps, which would copy a long line over and
    // over.
    std::string bytes;
    while (stream.Remaining() > 0) {
        const char c = static_cast<char>(stream.GetByte());
        if (c == '\r' || c == '\n') {
            break;
        }
        bytes.push_back(c);
        // A byte of 128 or more also ends the line, but unlike CR and LF it is kept as the last
        // byte.
        if (static_cast<unsigned char>(c) >= 128) {
            break;
        }
    }
    line.Append(bytes.data(), bytes.size());
}

bool mtef_find_in_text(myinputstream& stream, mystring& out) {
    mystring line;
    for (;;) {
        if (stream.Remaining() == 0) {
            return false;
        }
        mtef_read_text_line(stream, line);
        int32_t at = -1;
        if (line.GetLength() >= 5 && line[0] == '%' && line.Find("MTEF!", 5, &at)) {
            break;
        }
    }
    // The lines after the header are joined without their "%", up to and including a closing "!":
    // "%abc" and "%de!" give "abcde!". The first line without "%" ends the block too, and is
    // consumed by the test.
    while (stream.Remaining() > 0) {
        mtef_read_text_line(stream, line);
        if (line.IsEmpty() || line[0] != '%') {
            break;
        }
        out.Append(line.c_str() + 1, line.GetLength() - 1);
        if (line[line.GetLength() - 1] == '!') {
            break;
        }
    }
    return true;
}

namespace {

// The readers take all their bytes first and ask once at the end, which relies on the cursor
// remembering an overrun.
int Checked(MtefReaderState& state, const char* what) {
    return state.cursor.Overrun() ? state.Fail(what) : 1;
}

}  // namespace

int mtef_read_nudge(MtefReaderState& state) {
    ReadMtefNudge(state.cursor);  // the direct import keeps no nudges
    return Checked(state, "a nudge runs past the data");
}

int mtef_read_ruler(MtefReaderState& state) {
    // The ruler's content is dropped, but its bytes must be passed so that the next record is read
    // from its own start.
    SkipMtefRuler(state.cursor);
    return Checked(state, "a ruler runs past the data");
}

int mtef_read_size(MtefReaderState& state) {
    ByteCursor& c = state.cursor;
    const uint8_t first = c.ReadByte();
    if (first == 101) {
        // Marker 101 is followed by a size in 32nds: 384 gives 12.
        state.lsize = static_cast<int16_t>(c.ReadU16() / 32);
        state.dsize = 0;
        state.sizeKind = 101;
    } else if (first == 100) {
        state.lsize = c.ReadSignedByte();
        // The inner cast restores the sign before dividing: 0xFFC0 is -64 and gives -2, where the
        // unsigned value would give 2046.
        state.dsize = static_cast<int16_t>(static_cast<int16_t>(c.ReadU16()) / 32);
        state.sizeKind = 100;
    } else {
        state.lsize = static_cast<int8_t>(first);
        state.dsize = static_cast<int16_t>(c.ReadSignedByte() / 32);
        state.sizeKind = 0;
        // Indexes 5 and 6 are resolved at once to whole points through the size table, with entry
        // 0 as the base, and are marked 101 like a size given directly. The table must therefore
        // be filled before such a record is read.
        if (state.lsize == 5 || state.lsize == 6) {
            const float base = state.sizes[0].Convert(cunit::kPoint, 0.0f);
            state.lsize = static_cast<int16_t>(state.sizes[state.lsize].Convert(cunit::kPoint, base));
            state.sizeKind = 101;
        }
    }
    state.explicitSize = true;
    return Checked(state, "a size record runs past the data");
}

int mtef_read_type_size(MtefReaderState& state, uint32_t sizeIndex) {
    // Choosing a size by index cancels an explicit one, so its values are cleared along with the
    // flag.
    state.sizeIndex = sizeIndex;
    state.explicitSize = false;
    state.lsize = 0;
    state.dsize = 0;
    return 1;
}
