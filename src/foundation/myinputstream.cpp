/*
 * Serves bytes from a caller's memory block through a position that Open and Rewind set to 0 and
 * that reading and skipping move forward. Open has to come first: without a block, Remaining gives
 * 0 and the reading calls throw. Read and Skip cut a request down to the bytes left, so the
 * position never passes the length.
 */
#include "foundation/myinputstream.h"

#include <cstring>

#include "foundation/myvm.h"

mybufferinputstream::mybufferinputstream(const void* block, uint32_t length) {
    mybufferinputstream::Reset();
    Open(block, length);
}

mybufferinputstream::~mybufferinputstream() {
    mybufferinputstream::Reset();
}

void mybufferinputstream::Open(const void* block, uint32_t length) {
    if (block == nullptr) {
        throw kQxErrStreamNotOpen;
    }
    block_ = static_cast<const unsigned char*>(block);
    length_ = length;
    position_ = 0;
}

void mybufferinputstream::Reset() {
    block_ = nullptr;
    length_ = 0;
    position_ = 0;
}

void mybufferinputstream::Rewind() {
    if (block_ == nullptr) {
        throw kQxErrStreamNotOpen;
    }
    position_ = 0;
}

uint32_t mybufferinputstream::Remaining() {
    return block_ == nullptr ? 0 : length_ - position_;
}

int8_t mybufferinputstream::PeekByte() {
    if (block_ == nullptr) {
        throw kQxErrStreamNotOpen;
    }
    if (position_ >= length_) {
        throw kQxErrReadPastEnd;
    }
    return static_cast<int8_t>(block_[position_]);
}

int8_t mybufferinputstream::GetByte() {
    // A throw from PeekByte leaves the position where it was.
    const int8_t b = PeekByte();
    ++position_;
    return b;
}

uint32_t mybufferinputstream::Read(void* destination, uint32_t n) {
    if (block_ == nullptr) {
        throw kQxErrStreamNotOpen;
    }
    // Tested before the end check, so asking for 0 bytes at the end returns 0 and does not throw.
    if (destination == nullptr || n == 0) {
        return 0;
    }
    if (position_ >= length_) {
        throw kQxErrReadPastEnd;
    }
    const uint32_t left = length_ - position_;
    // With length 10 and position 8, a request for 5 gives 2 and leaves the position at 10.
    const uint32_t count = n < left ? n : left;
    std::memcpy(destination, block_ + position_, count);
    position_ += count;
    return count;
}

uint32_t mybufferinputstream::Skip(uint32_t n) {
    if (block_ == nullptr) {
        throw kQxErrStreamNotOpen;
    }
    if (position_ >= length_) {
        throw kQxErrReadPastEnd;
    }
    const uint32_t left = length_ - position_;
    const uint32_t count = n < left ? n : left;
    position_ += count;
    return count;
}
