// A bounds-checked read cursor over a block of bytes the caller owns, for binary formats read from untrusted
// data. No read goes past the block: a read past its end gives 0 and sets the overrun flag, which stays set until
// the cursor is opened again, so a reader may read a whole record and ask once at its end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

class ByteCursor {
public:
    ByteCursor() = default;
    ByteCursor(const uint8_t* data, size_t length) { Open(data, length); }
    explicit ByteCursor(std::span<const uint8_t> data) { Open(data.data(), data.size()); }

    // Starts over on a new block: position 0, no overrun, no half-read nibble byte.
    void Open(const uint8_t* data, size_t length);

    size_t Length() const { return length_; }
    size_t Position() const { return position_; }
    size_t Remaining() const { return length_ - position_; }
    bool AtEnd() const { return position_ >= length_; }
    bool Overrun() const { return overrun_; }

    // A position beyond the end puts the cursor at the end and sets the overrun flag.
    void SetPosition(size_t position);
    // Skipping past the end stops at the end and sets the overrun flag.
    void Skip(size_t n);

    // The next byte, consumed; 0 past the end.
    uint8_t ReadByte();
    int8_t ReadSignedByte() { return static_cast<int8_t>(ReadByte()); }
    // The byte n places ahead, not consumed; 0 past the end. Looking ahead is no read: the flag stays as it is.
    uint8_t PeekByte(size_t n = 0) const;
    // Little-endian values; the bytes that lie past the end count as 0 and set the flag.
    uint16_t ReadU16();
    uint32_t ReadU32();
    // A byte below 255 is the value itself; 255 is followed by the value as a 16-bit little-endian number.
    uint16_t ReadMtefInteger();
    // 4-bit values, the high half of each byte first: the first call of a pair reads a byte, the second gives
    // that byte's low half. A byte read by any other operation ends a half-read pair.
    uint8_t ReadNibble();
    void ResetNibbles() { nibblePending_ = false; }

private:
    const uint8_t* data_ = nullptr;
    size_t length_ = 0;
    size_t position_ = 0;
    bool overrun_ = false;
    bool nibblePending_ = false;
    uint8_t nibbleByte_ = 0;
};

// Little-endian writers of 16- and 32-bit values into a buffer the caller sized.
inline void PutLittleU16(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
inline void PutLittleU32(uint8_t* p, uint32_t v) {
    PutLittleU16(p, v);
    PutLittleU16(p + 2, v >> 16);
}
