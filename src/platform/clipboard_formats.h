// The program's private data formats on the clipboard and in drags. Each travels under a MIME type of its own, so
// that it never replaces or mixes with what the user copied as text or pictures.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// QXF text (code page 1252 bytes), the equation or selection being copied or dragged.
inline constexpr std::string_view kMimeQuintalex = "application/x-quintalex-qxf";
// One palette item being dragged: kind, group and item as little-endian 32-bit values (12 bytes).
inline constexpr std::string_view kMimeQuintalexItem = "application/x-quintalex-item";

// The three values of a dragged palette item.
struct PaletteItemData {
    uint32_t kind = 0;   // 0 template, 1 symbol
    uint32_t group = 0;  // 0 to 17
    uint32_t item = 0;   // cell of the group's drop-down grid
    friend bool operator==(const PaletteItemData&, const PaletteItemData&) = default;
};

inline constexpr size_t kPaletteItemBytes = 12;

inline std::array<uint8_t, kPaletteItemBytes> EncodePaletteItem(const PaletteItemData& item) {
    std::array<uint8_t, kPaletteItemBytes> out{};
    const uint32_t values[3] = {item.kind, item.group, item.item};
    for (size_t i = 0; i < 3; ++i) {
        for (size_t b = 0; b < 4; ++b) {
            out[i * 4 + b] = static_cast<uint8_t>(values[i] >> (8 * b));
        }
    }
    return out;
}

// The item of dropped or pasted bytes; nothing unless they are exactly 12 bytes. The values are not range-checked
// here: the receiver checks kind and group against what it can insert.
inline std::optional<PaletteItemData> DecodePaletteItem(const void* bytes, size_t size) {
    if (bytes == nullptr || size != kPaletteItemBytes) {
        return std::nullopt;
    }
    const auto* p = static_cast<const uint8_t*>(bytes);
    uint32_t values[3] = {};
    for (size_t i = 0; i < 3; ++i) {
        for (size_t b = 0; b < 4; ++b) {
            values[i] |= static_cast<uint32_t>(p[i * 4 + b]) << (8 * b);
        }
    }
    return PaletteItemData{values[0], values[1], values[2]};
}

// The flavours paste reads besides the program's own.
inline constexpr std::string_view kMimePng = "image/png";
inline constexpr std::string_view kMimeMetafile = "image/wmf";
inline constexpr std::string_view kMimeText = "text/plain";  // UTF-8
inline constexpr std::string_view kMimeMathML = "application/mathml+xml";
// The flavours of an embedded object, read under these names when a program offers them.
inline constexpr std::string_view kFormatObjectDescriptor = "Object Descriptor";
inline constexpr std::string_view kFormatEmbeddedObject = "Embedded Object";
inline constexpr std::string_view kFormatEmbedSource = "Embed Source";
