// The "QXF." text form: how the equation's compressed container rides in carriers that only take text (a PNG
// text chunk, a PostScript comment block, a MathML or LaTeX annotation, the PNG clipboard flavour).
//
// Every 3 bytes give 4 units of 6 bits, most significant bits first; a last group of 1 or 2 bytes gives 2 or 3
// units, its missing low bits 0; no fill characters. A unit is written as its value + 0x30 ('0' .. 'o'). The
// "QXF." form puts the marker "QXF." before the units and ".qxf" after them, and writes four units that would
// trouble markup and PostScript differently: '<' as '(', '>' as ')', '@' as '*', '\' as '|'.
//
// Writing: qxzip_compress, then EncodeQXFData. Reading: (from an EPS or PDF text) ExtractQXFDataFromText, then
// DecodeQXFData, then qxzip_decompress.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The bare unit characters of the bytes (value + 0x30, no replacements, no marker), appended to `out`; returns
// the number of characters appended, ceil(4n / 3).
size_t EncodeSixBitGroups(std::span<const uint8_t> bytes, std::string& out);

// "QXF." + the unit characters with the four replacements + ".qxf". An empty input gives "QXF..qxf".
std::string EncodeQXFData(std::span<const uint8_t> bytes);
inline std::string EncodeQXFData(std::string_view bytes) {
    return EncodeQXFData(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

// The bytes of either form. A text that begins with "QXF." has tab, LF, CR, blank and '%' skipped, the four
// replacements undone and a trailing ".qxf" dropped; any other text is taken whole as bare units. Characters are
// not checked: text that is not in the form gives garbage, which the container's CRC catches later.
std::vector<uint8_t> DecodeQXFData(std::string_view text);

// Largest amount of data ExtractQXFDataFromText collects from one block.
inline constexpr size_t kMaxQXFBlockData = 204800;

// Collects the data lines of the first "%%QXFDataBegin" block of an EPS or PDF text into `data`: every line after
// the begin line up to a line that starts with "%%QXFDataEnd" (or the end of the text) adds its characters from
// the fourth on. CR and LF each end a line; only the first 1,024 characters of a line are read. False (and `data`
// empty) when no line starts with "%%QXFDataBegin" or when the block holds more than kMaxQXFBlockData bytes of
// data. The text itself may be of any length.
bool ExtractQXFDataFromText(std::string_view text, std::string& data);

// The QXF text of a compressed container (the container's length field counts 10 bytes beyond the text). False
// (and `qxf` unchanged) when the bytes are no container or unpack to no text.
bool UnpackQXFContainer(std::span<const uint8_t> bytes, std::string& qxf);

// The "QXF." text of the compressed QXF text: what the picture, PDF and SVG files carry. Empty when the text
// cannot be compressed.
std::string PackQXFText(std::string_view qxf);
