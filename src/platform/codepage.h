// The double-byte code page of the program (one, configurable; default 932) and UTF-8 helpers.
//
// A double-byte character is stored as one 16-bit code, lead byte high (0x82A0 is U+3042 in code page 932);
// codes below 0x100 are the page's single bytes. Tables are built once per page from the system's iconv and then
// answer without locks or further iconv calls.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Code pages that can be configured: 932 (Japanese), 936 (Simplified Chinese), 949 (Korean), 950 (Traditional
// Chinese), 1361 (Korean Johab).
constexpr uint32_t kDefaultDoubleByteCodePage = 932;
bool IsSupportedDoubleByteCodePage(uint32_t codePage);

// Selects the double-byte code page; false (and no change) for a page that is not supported or whose converter
// the system lacks.
bool SetDoubleByteCodePage(uint32_t codePage);
uint32_t GetDoubleByteCodePage();

// True when the byte starts a two-byte character in the configured page.
bool IsDoubleByteLeadByte(uint8_t byte);

// The Unicode code point of a code (a single byte below 0x100, else lead byte * 256 + trail byte); 0 when the
// page assigns nothing to it.
uint32_t DoubleByteToUnicode(uint16_t code);
// The page's code for a Unicode code point; 0 when the page cannot represent it.
uint16_t UnicodeToDoubleByte(uint32_t codePoint);
// The page's two-byte code for a Unicode code point; 0 when the page has no two-byte code for it. A character the
// page holds as one byte (the halfwidth katakana of page 932, U+FF61 to U+FF9F) is no double-byte character: text
// marked double-byte is read two bytes at a time.
uint16_t UnicodeToTwoByteCode(uint32_t codePoint);

// Text in the configured page to UTF-8. Bytes that form no character become U+FFFD.
std::string DoubleByteTextToUtf8(std::string_view bytes);
// UTF-8 to text in the configured page. Characters the page lacks, and malformed UTF-8, become '?';
// *allMapped (when given) tells whether every character was converted.
std::string Utf8ToDoubleByteText(std::string_view utf8, bool* allMapped = nullptr);

// Code page 1252 text to UTF-8; the five bytes the code page leaves unassigned become the C1 controls of the
// same value, so that every byte survives a round trip.
std::string Cp1252TextToUtf8(std::string_view bytes);
// UTF-8 to code page 1252. Characters the code page lacks, and malformed UTF-8, become '?'; *allMapped (when
// given) tells whether every character was converted.
std::string Utf8ToCp1252Text(std::string_view utf8, bool* allMapped = nullptr);
// The byte of code page 1252 that holds a code point, or -1 where the code page lacks it.
int32_t Cp1252ByteOf(uint32_t codePoint);

// UTF-8 encoding of one code point (surrogates and values above 0x10FFFF become U+FFFD).
void AppendUtf8(std::string& out, uint32_t codePoint);
// Decodes the next code point of UTF-8 text at pos and advances pos; malformed or overlong sequences,
// surrogates and values above 0x10FFFF give U+FFFD and advance by one byte.
uint32_t NextUtf8(std::string_view text, size_t& pos);
