// Pictures that carry the equation: BMP, JPEG, GIF and PNG files written with an opaque payload (the "QXF." text
// of the compressed equation) inside them, and the readers that find it again.
//
// The carriers, n being the payload's length:
//   BMP   after the last byte:          "QuintaleQXF " (12 bytes) payload
//   JPEG  before the final FF D9:       FF FE, u16 BE n + 12, "Quintalex", payload, 00           (n <= 65,523)
//   GIF   before the final 00 3B:       00 21 FF 0B "QuintaleQXF" FF payload
//   PNG   before the IEND chunk:        u32 BE n + 10, "tEXt", "Quintalex" 00 payload, CRC-32 of type and data
// The GIF extension's single sub-block length byte is FF whatever the payload's length, as existing files have it.
//
// Writing BMP, JPEG and GIF encodes the plain picture into a temporary file ("tmp" prefix) in the user's temporary
// folder, then copies it to the destination with the carrier added; the temporary picture is deleted in every case.
// A PNG is made whole in memory. The destination is written through a temporary beside it and renamed into place
// only when complete, so a failure leaves an existing file as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CairoCanvas;

// The largest payload a JPEG comment segment can carry.
inline constexpr size_t kMaxJpegPayload = 65523;

// Writers: the canvas's image as the picture kind with the payload inside. False when the temporary folder or
// file cannot be had, the picture cannot be encoded, the carrier cannot be added or the destination cannot be
// written; the destination is then untouched.
bool SaveBmpWithEquation(const std::string& path, const CairoCanvas& bitmap, std::string_view payload);
// A JPEG of quality 100.
bool SaveJpegWithEquation(const std::string& path, const CairoCanvas& bitmap, std::string_view payload);
bool SaveGifWithEquation(const std::string& path, const CairoCanvas& bitmap, std::string_view payload);
// Made transparent by the graded method (or, when that fails, with white transparent) unless the import/export
// option "PNGWhiteBackground" is on.
bool SavePngWithEquation(const std::string& path, const CairoCanvas& bitmap, std::string_view payload);
// The bytes SavePngWithEquation writes, in memory. False, `out` empty, when the picture cannot be encoded or the
// payload is too long.
bool MakePngWithEquation(const CairoCanvas& bitmap, std::string_view payload, std::vector<uint8_t>& out);

// Copy-and-insert steps from a plain picture to the destination. False, nothing written, when the source cannot
// be read, is shorter than the part kept at its end or does not end as its kind must (JPEG FF D9, GIF 00 3B, PNG an
// IEND chunk), when the payload is too long for the carrier, or when the destination cannot be written.
bool AppendEquationToBmp(const std::string& source, const std::string& destination, std::string_view payload);
bool InsertEquationIntoJpeg(const std::string& source, const std::string& destination, std::string_view payload);
bool InsertEquationIntoGif(const std::string& source, const std::string& destination, std::string_view payload);
bool InsertEquationIntoPng(const std::string& source, const std::string& destination, std::string_view payload);

// Readers: the first occurrence of the kind's tag decides. True with the carried bytes: BMP everything after the
// tag, JPEG the payload and its closing 00, GIF the payload and the one byte after it, PNG exactly the payload.
// False (payload empty) when the file cannot be read, holds no tag, the bytes before the tag are not the carrier's,
// or a length reaches past the end of the file.
bool ReadBmpEquation(const std::string& path, std::string& payload);
bool ReadJpegEquation(const std::string& path, std::string& payload);
bool ReadGifEquation(const std::string& path, std::string& payload);
bool ReadPngEquation(const std::string& path, std::string& payload);

// Size of the windows the readers scan a file in.
inline constexpr size_t kCarrierScanWindow = 8192;
