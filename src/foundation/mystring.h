// The program's byte string: arbitrary bytes (no encoding imposed) with a cached hash. Capacity grows in 32-byte
// steps, every byte the string grows into is zeroed, and a NUL always follows the last byte.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/myobj.h"

class mystring : public myhash {
public:
    mystring() = default;
    mystring(const char* text);  // NOLINT: implicit like a byte-string literal; null gives an empty string
    mystring(const mystring& other);
    mystring(mystring&& other) noexcept;
    ~mystring() override;

    mystring& operator=(const mystring& other);
    mystring& operator=(mystring&& other) noexcept;
    mystring& operator=(const char* text);

    static const char* const kClassName;  // "mystring"
    bool IsKindOf(const char* name) const override;
    // False for null and for objects that are not strings; otherwise byte equality.
    bool IsEqual(const myobj* other) const override;
    // h = h * 31 + byte over the bytes from the last to the first, each byte taken as signed; cached.
    uint32_t Hash() const override;
    void ClearHash() { hashValid_ = false; }

    // Storage.
    void Empty();                 // frees the block
    void Reset();                 // forgets the block without freeing it
    bool Reserve(size_t n);       // room for n more bytes
    // Hands the block to the caller (free it with GetVM().Free) and leaves the string empty. Null without a block.
    char* Detach(uint32_t* length);

    // Assignment; each returns true (the allocator throws 1 when memory runs out).
    bool Assign(const void* bytes, size_t n);
    bool Assign(const mystring& other);
    bool SetString(const char* text);

    // Appending; appending nothing is no change.
    bool Append(const void* bytes, size_t n);
    bool Append(const mystring& other);
    bool Append(const char* text);
    bool AppendChar(char c);
    bool AppendInt(int32_t n);    // "%d"
    bool AppendUInt(uint32_t n);  // "%u"
    mystring& operator+=(const char* text) {
        Append(text);
        return *this;
    }
    mystring& operator+=(char c) {
        AppendChar(c);
        return *this;
    }

    // The text. The non-const form first cuts the length at the first NUL byte (SyncLength); the const form
    // returns the bytes as they are (still NUL-terminated). Never null.
    const char* c_str();
    const char* c_str() const;
    // Writes a NUL at the length and sets the length to the bytes before the first NUL; false when empty.
    bool SyncLength();

    uint32_t GetLength() const { return length_; }
    uint32_t GetCapacity() const { return capacity_; }
    bool IsEmpty() const { return length_ == 0; }

    char GetAt(uint32_t i) const { return (text_ != nullptr && i < length_) ? text_[i] : '\0'; }
    char operator[](uint32_t i) const { return GetAt(i); }
    bool SetAt(uint32_t i, char c);
    // Writes n bytes at pos, growing the string when pos + n passes the length.
    bool Overwrite(uint32_t pos, const void* bytes, size_t n);
    // Inserts a NUL-terminated string at pos (pos <= length).
    bool Insert(uint32_t pos, const char* text);
    // out = the bytes from `from` up to but not including min(to, length).
    void Mid(uint32_t from, uint32_t to, mystring& out) const;
    // At most size - 1 bytes and a NUL into buffer.
    void CopyTo(char* buffer, size_t size) const;
    // First occurrence of n pattern bytes: true with its start in *pos, else false with *pos = -1.
    bool Find(const void* pattern, size_t n, int32_t* pos) const;
    // ASCII lower case; a byte of 0x80 or more is a lead byte and it and the byte after it stay unchanged.
    void MakeLower();

    // -1, 0 or 1: unsigned byte-wise, a common prefix makes the longer string greater.
    static int16_t Compare(const mystring& a, const mystring& b);
    bool operator==(const mystring& other) const { return Compare(*this, other) == 0; }
    bool operator!=(const mystring& other) const { return Compare(*this, other) != 0; }
    bool operator==(const char* text) const;
    bool operator!=(const char* text) const { return !(*this == text); }
    bool operator<(const mystring& other) const { return Compare(*this, other) < 0; }
    bool operator>(const mystring& other) const { return Compare(*this, other) > 0; }

private:
    bool AppendRaw(const void* bytes, size_t n);
    bool AliasesText(const void* bytes) const;

    char* text_ = nullptr;
    uint32_t length_ = 0;
    uint32_t capacity_ = 0;
    mutable uint32_t hash_ = 0;
    mutable bool hashValid_ = false;
};
