/*
 * Puts the fixed 28-byte header in front of an equation's QXF text and checks it again on the way
 * back, where the text is returned as a view into the caller's bytes.
 */
#include "exchange/native_data.h"

#include "foundation/byte_cursor.h"

std::string EncodeNativeData(std::string_view qxf) {
    std::string out(kNativeHeaderSize, '\0');
    out[2] = static_cast<char>(kNativeFormatVersion & 0xFF);
    out[3] = static_cast<char>(kNativeFormatVersion >> 8);
    const uint32_t n = static_cast<uint32_t>(qxf.size());
    for (size_t i = 0; i < 4; ++i) {
        out[8 + i] = static_cast<char>((n >> (8 * i)) & 0xFF);
    }
    out.append(qxf);
    return out;
}

NativeDataStatus DecodeNativeData(std::string_view data, std::string_view& text) {
    if (data.size() < kNativeHeaderSize) {
        return NativeDataStatus::kShort;
    }
    ByteCursor header(reinterpret_cast<const uint8_t*>(data.data()), kNativeHeaderSize);
    header.SetPosition(2);
    const uint16_t version = header.ReadU16();
    // The first read moved the cursor to offset 4, so the second checks the reserved field there.
    if (version != kNativeFormatVersion || header.ReadU16() != 0) {
        return NativeDataStatus::kUnsupported;
    }
    header.SetPosition(8);
    const uint32_t n = header.ReadU32();
    // data has at least 28 bytes here, so the subtraction cannot wrap.
    if (n > data.size() - kNativeHeaderSize) {
        return NativeDataStatus::kTruncated;
    }
    text = data.substr(kNativeHeaderSize, n);
    return NativeDataStatus::kOk;
}
