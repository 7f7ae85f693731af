// The native data of an equation, as an embedding container stores it and as files of no known kind hold it: a
// 28-byte header, then the QXF text of the whole equation with no terminating zero. All numbers little-endian.
//
//   offset 0   u16  reserved, written 0, not read
//   offset 2   u16  format version, 1
//   offset 4   u16  reserved, 0; anything else is refused
//   offset 6   u16  reserved, written 0, not read
//   offset 8   u32  n, the length of the text in bytes
//   offset 12  16 bytes reserved, written 0, not read
//   offset 28  n bytes of QXF text
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

constexpr size_t kNativeHeaderSize = 28;
constexpr uint16_t kNativeFormatVersion = 1;

// The header for a text of `length` bytes followed by the text.
std::string EncodeNativeData(std::string_view qxf);

enum class NativeDataStatus {
    kOk,           // `text` holds the QXF text
    kShort,        // fewer than 28 bytes
    kUnsupported,  // another format version, or offset 4 not 0
    kTruncated,    // the header promises more text than the data holds
};

// Checks the header at the start of `data` and finds the text after it (bytes after the text are left alone).
// `text` points into `data` and is only set for kOk.
NativeDataStatus DecodeNativeData(std::string_view data, std::string_view& text);
