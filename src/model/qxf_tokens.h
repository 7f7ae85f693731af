// The lexical layer of QXF text, shared by the reader and the writer: blanks, the eight special bytes and their
// escapes, number items and their conversion in the C locale, and the number formats the writer uses. Nothing
// here depends on the user's locale.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/mystring.h"

namespace qxf {

// The format version this program writes and reads without conversion (major * 100 + minor * 10 + patch).
inline constexpr uint32_t kFormatVersion = 570;
// Deepest nesting of bodies a text may have; one more is a format error.
inline constexpr uint32_t kMaxNesting = 256;

// Space, tab, CR and LF.
constexpr bool IsBlankByte(unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
// ( ) , [ \ ] { }
constexpr bool IsSpecial(unsigned char c) {
    return c == '(' || c == ')' || c == ',' || c == '[' || c == '\\' || c == ']' || c == '{' || c == '}';
}
constexpr bool IsAsciiLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// A byte that starts a double-byte character.
constexpr bool IsLeadByte(unsigned char c) { return c >= 0x80; }

// True when the item is empty or holds only blanks (NUL counts as a blank).
bool IsBlankItem(std::string_view item);

// Checks a number item: digits, at most one '.', at most one '-' anywhere, blanks anywhere, at least one digit.
// Returns the item without its blanks; throws 5 (malformed number) otherwise.
std::string ValidateNumber(std::string_view item);

// The conversions a C library's "%d" and "%f" make of a validated item: the longest leading [-]digits (integer)
// or [-]digits[.digits] (real) prefix; 0 when there is none. The integer is read in 64 bits and saturates far
// beyond the 32-bit range, so callers can refuse what does not fit.
int64_t ScanInteger(std::string_view validated);
double ScanReal(std::string_view validated);

// Validated and converted items. A malformed item throws 5; an integer outside the signed 32-bit range throws 2.
int32_t ItemToInt(std::string_view item);
int64_t ItemToInt64(std::string_view item);
float ItemToFloat(std::string_view item);

// Appends text with a backslash before each of the eight special bytes; text without them is appended as it is.
void AppendEscaped(mystring& out, std::string_view text);
// Appends the text formatted in the C locale (at most 4095 bytes).
void AppendFormat(mystring& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Appends the end of a line: a single CR.
void AppendLineEnd(mystring& out);

// Makes sure `out` has room for `more` bytes, growing geometrically so that long texts are built in linear time.
void ReserveAhead(mystring& out, size_t more);

// Text gathered on the stack and appended to the output a block at a time: appending it a character and a number
// at a time cost a call and a room check for each. Flush appends what is gathered; the caller flushes before it
// appends anything itself and at the end.
class text_block {
public:
    explicit text_block(mystring& out) : out_(out) {}
    text_block(const text_block&) = delete;
    text_block& operator=(const text_block&) = delete;

    void Put(char c) {
        if (length_ == sizeof bytes_) {
            Flush();
        }
        bytes_[length_++] = c;
    }
    void PutInt(int32_t n) { PutNumber(n); }
    void PutUInt(uint32_t n) { PutNumber(n); }
    void Flush() {
        out_.Append(bytes_, length_);
        length_ = 0;
    }

private:
    static constexpr size_t kNumberRoom = 11;  // "-2147483648"

    template <class T>
    void PutNumber(T n) {
        if (sizeof bytes_ - length_ < kNumberRoom) {
            Flush();
        }
        length_ = static_cast<size_t>(std::to_chars(bytes_ + length_, bytes_ + sizeof bytes_, n).ptr - bytes_);
    }

    mystring& out_;
    char bytes_[160];
    size_t length_ = 0;
};

}  // namespace qxf
