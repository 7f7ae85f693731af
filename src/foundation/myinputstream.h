// Read-only byte streams. Misuse throws a plain uint32_t: 3 when the stream is not open, 4 when reading at the end.
#pragma once

#include <cstdint>

class myinputstream {
public:
    virtual ~myinputstream() = default;
    virtual void Reset() = 0;           // forget the block; the stream is then not open
    virtual void Close() { Reset(); }
    virtual void Rewind() = 0;          // back to the first byte
    virtual uint32_t Remaining() = 0;   // bytes left; 0 when not open
    virtual int8_t GetByte() = 0;       // next byte, consumed, as a signed value
    virtual int8_t PeekByte() = 0;      // next byte, not consumed
    virtual uint32_t Read(void* destination, uint32_t n) = 0;  // up to n bytes; returns the count
    virtual uint32_t Skip(uint32_t n) = 0;                     // up to n bytes; returns the count
};

// A stream over a memory block the caller owns; the stream never copies or frees it.
class mybufferinputstream : public myinputstream {
public:
    mybufferinputstream() = default;
    mybufferinputstream(const void* block, uint32_t length);
    ~mybufferinputstream() override;

    void Open(const void* block, uint32_t length);  // throws 3 for a null block; a length of 0 is accepted
    bool IsOpen() const { return block_ != nullptr; }
    uint32_t GetPosition() const { return position_; }
    // The block and its length, for readers that scan it in place; they move the position with SetPosition
    // (held to the length).
    const unsigned char* GetBlock() const { return block_; }
    uint32_t GetLength() const { return length_; }
    void SetPosition(uint32_t position) { position_ = position < length_ ? position : length_; }

    void Reset() override;
    void Rewind() override;
    uint32_t Remaining() override;
    int8_t GetByte() override;
    int8_t PeekByte() override;
    uint32_t Read(void* destination, uint32_t n) override;
    uint32_t Skip(uint32_t n) override;

private:
    const unsigned char* block_ = nullptr;
    uint32_t length_ = 0;
    uint32_t position_ = 0;
};
