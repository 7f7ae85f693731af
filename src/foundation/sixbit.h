// The 6-bit alphabet in which binary data travels as printable text: "a" to "z" are 0 to 25, "A" to "Z" 26 to 51,
// "0" to "9" 52 to 61, "+" 62 and "-" 63. Four values, in text order, pack low bits first into three bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

// The value of a character of the alphabet, -1 for any other byte.
int SixBitValue(char c);
// The character of a value; only its low six bits count.
char SixBitCharacter(uint8_t value);

// Packs four values into three bytes: the first value and the low two bits of the second make the first byte,
// the high four bits of the second and the low four of the third the second byte, the high two bits of the
// third and the fourth value the third byte.
void SixBitPack(std::span<const uint8_t, 4> values, std::span<uint8_t, 3> bytes);
void SixBitUnpack(std::span<const uint8_t, 3> bytes, std::span<uint8_t, 4> values);

// Decodes the text into `bytes`, group by group from its start, up to its first character outside the alphabet
// (that character and all after it count as 0); stops when `bytes` is full. Bytes of `bytes` that no group
// reaches are left as they are. Returns the number of characters decoded.
size_t SixBitDecode(std::string_view text, std::span<uint8_t> bytes);
