/*
 * Reads little-endian numbers and nibbles from a byte block, keeping position_ at or below length_
 * so that length_ - position_ cannot wrap; the wider reads all go through ReadByte and its end
 * check.
 */
#include "foundation/byte_cursor.h"

void ByteCursor::Open(const uint8_t* data, size_t length) {
    data_ = data;
    length_ = data == nullptr ? 0 : length;
    position_ = 0;
    overrun_ = false;
    nibblePending_ = false;
    nibbleByte_ = 0;
}

void ByteCursor::SetPosition(size_t position) {
    nibblePending_ = false;
    if (position > length_) {
        position_ = length_;
        overrun_ = true;
        return;
    }
    position_ = position;
}

void ByteCursor::Skip(size_t n) {
    nibblePending_ = false;
    // Compared with the bytes left, since position_ + n could overflow for a huge n.
    if (n > length_ - position_) {
        position_ = length_;
        overrun_ = true;
        return;
    }
    position_ += n;
}

uint8_t ByteCursor::ReadByte() {
    nibblePending_ = false;
    if (position_ >= length_) {
        overrun_ = true;
        return 0;
    }
    return data_[position_++];
}

uint8_t ByteCursor::PeekByte(size_t n) const {
    if (n >= length_ - position_) {
        return 0;
    }
    return data_[position_ + n];
}

uint16_t ByteCursor::ReadU16() {
    // Separate statements fix the order of the two reads; within one expression it would be
    // unspecified.
    const uint16_t low = ReadByte();
    const uint16_t high = ReadByte();
    return static_cast<uint16_t>(low | (high << 8));
}

uint32_t ByteCursor::ReadU32() {
    const uint32_t low = ReadU16();
    const uint32_t high = ReadU16();
    return low | (high << 16);
}

uint16_t ByteCursor::ReadMtefInteger() {
    const uint8_t first = ReadByte();
    // Bytes FF 2C 01 give 300.
    return first < 255 ? first : ReadU16();
}

uint8_t ByteCursor::ReadNibble() {
    if (nibblePending_) {
        nibblePending_ = false;
        return nibbleByte_ & 0x0F;
    }
    nibbleByte_ = ReadByte();
    // Set after ReadByte, which clears it; byte A5 gives 10, then 5.
    nibblePending_ = true;
    return static_cast<uint8_t>(nibbleByte_ >> 4);
}
