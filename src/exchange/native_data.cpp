#include "exchange/native_data.h"

namespace {

uint32_t ReadLe(std::string_view data, size_t at, size_t bytes) {
    uint32_t value = 0;
    for (size_t i = 0; i < bytes; ++i) {
        value |= static_cast<uint32_t>(static_cast<uint8_t>(data[at + i])) << (8 * i);
    }
    return value;
}

}  // namespace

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
    if (ReadLe(data, 2, 2) != kNativeFormatVersion || ReadLe(data, 4, 2) != 0) {
        return NativeDataStatus::kUnsupported;
    }
    const uint32_t n = ReadLe(data, 8, 4);
    if (n > data.size() - kNativeHeaderSize) {
        return NativeDataStatus::kTruncated;
    }
    text = data.substr(kNativeHeaderSize, n);
    return NativeDataStatus::kOk;
}
