/*
 * Converts binary data to printable text and back, six bits to a character. The encoder wraps the
 * characters in a marker and a suffix, and the decoder accepts that form as well as bare
 * characters. A separate scanner collects such text from marked comment lines inside a larger
 * document; its result is still text and has to go through the decoder. The last two functions
 * connect this to qxzip: packing compresses and then encodes, while unpacking expects bytes that
 * are already decoded.
 */
#include "exchange/qxf_text.h"

#include <algorithm>
#include <array>

#include "foundation/qxzip.h"

namespace {

constexpr std::string_view kMarker = "QXF.";
constexpr std::string_view kSuffix = ".qxf";
constexpr std::string_view kBeginLine = "%%QXFDataBegin";
constexpr std::string_view kEndLine = "%%QXFDataEnd";
// Characters dropped from the front of each line between the begin and end lines.
constexpr size_t kLinePrefix = 3;
constexpr size_t kMaxLineRead = 1024;

// Unit characters as the "QXF." form writes them.
constexpr std::array<char, 64> MakeQxfUnitTable() {
    std::array<char, 64> table{};
    for (int v = 0; v < 64; ++v) {
        char c = static_cast<char>(v + 0x30);
        // The four replacements lie outside the unit range '0' to 'o', so none collides with
        // another unit and UndoReplacement can reverse them without ambiguity.
        switch (c) {
            case '<': c = '('; break;
            case '>': c = ')'; break;
            case '@': c = '*'; break;
            case '\\': c = '|'; break;
            default: break;
        }
        table[static_cast<size_t>(v)] = c;
    }
    return table;
}
constexpr std::array<char, 64> kQxfUnits = MakeQxfUnitTable();

constexpr std::array<char, 64> MakeBareUnitTable() {
    std::array<char, 64> table{};
    for (int v = 0; v < 64; ++v) {
        table[static_cast<size_t>(v)] = static_cast<char>(v + 0x30);
    }
    return table;
}
constexpr std::array<char, 64> kBareUnits = MakeBareUnitTable();

// Appends the units of the bytes, each through the table.
size_t AppendUnits(std::span<const uint8_t> bytes, const std::array<char, 64>& table, std::string& out) {
    const size_t n = bytes.size();
    // A remainder of one byte takes two units and of two bytes three, with no padding: 5 bytes
    // give 4 + 3 = 7 units.
    const size_t count = n / 3 * 4 + (n % 3 == 0 ? 0 : n % 3 + 1);
    const size_t start = out.size();
    out.resize(start + count);
    char* o = out.data() + start;
    size_t i = 0;
    for (; i + 3 <= n; i += 3) {
        // Three bytes form a 24-bit group, cut into four units from the top. The bytes 4D 61 6E
        // give 19, 22, 5, 46, written as "CF5^".
        const uint32_t g = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        *o++ = table[(g >> 18) & 63];
        *o++ = table[(g >> 12) & 63];
        *o++ = table[(g >> 6) & 63];
        *o++ = table[g & 63];
    }
    // The missing low bits are zero, so the last unit of a short group ends in four zero bits here
    // and in two for a pair of bytes.
    if (n - i == 1) {
        const uint32_t g = uint32_t{bytes[i]} << 16;
        *o++ = table[(g >> 18) & 63];
        *o++ = table[(g >> 12) & 63];
    } else if (n - i == 2) {
        const uint32_t g = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8);
        *o++ = table[(g >> 18) & 63];
        *o++ = table[(g >> 12) & 63];
        *o++ = table[(g >> 6) & 63];
    }
    return count;
}

char UndoReplacement(char c) {
    switch (c) {
        case '(': return '<';
        case ')': return '>';
        case '*': return '@';
        case '|': return '\\';
        default: return c;
    }
}

}  // namespace

size_t EncodeSixBitGroups(std::span<const uint8_t> bytes, std::string& out) {
    return AppendUnits(bytes, kBareUnits, out);
}

std::string EncodeQXFData(std::span<const uint8_t> bytes) {
    std::string text;
    text.reserve(kMarker.size() + (bytes.size() + 2) / 3 * 4 + kSuffix.size());
    text.append(kMarker);
    AppendUnits(bytes, kQxfUnits, text);
    text.append(kSuffix);
    return text;
}

std::vector<uint8_t> DecodeQXFData(std::string_view text) {
    std::string units;
    if (text.substr(0, kMarker.size()) != kMarker) {
        // Without the marker the text is taken literally: no character is skipped or replaced and
        // no suffix is removed.
        units.assign(text);
    } else {
        units.reserve(text.size() - kMarker.size());
        for (const char c : text.substr(kMarker.size())) {
            // None of these is a unit character, so text that was wrapped into lines decodes the
            // same as unwrapped text.
            if (c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == '%') {
                continue;
            }
            units.push_back(UndoReplacement(c));
        }
        // Tested after the skipping, so a suffix split by a line break is still found. Data cannot
        // be mistaken for it, because '.' is not a unit character.
        if (units.size() >= kSuffix.size() && units.compare(units.size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0) {
            units.resize(units.size() - kSuffix.size());
        }
    }
    std::vector<uint8_t> bytes;
    // A single unit holds only six bits, too few for a byte.
    if (units.size() < 2) {
        return bytes;
    }
    bytes.reserve(units.size() / 4 * 3 + 3);
    // Each unit is paired with the next, and three of every four pairs yield a byte. For "CF5^",
    // 19 and 22 give 4D, 22 and 5 give 61, 5 and 46 give 6E; the fourth pair straddles two groups
    // and is skipped. Two units therefore give one byte and three give two.
    for (size_t i = 0; i + 1 < units.size(); ++i) {
        const uint8_t a = static_cast<uint8_t>(units[i] - 0x30);
        const uint8_t b = static_cast<uint8_t>(units[i + 1] - 0x30);
        switch (i % 4) {
            case 0: bytes.push_back(static_cast<uint8_t>(((a & 63) << 2) | ((b >> 4) & 3))); break;
            case 1: bytes.push_back(static_cast<uint8_t>((a << 4) | ((b >> 2) & 15))); break;
            case 2: bytes.push_back(static_cast<uint8_t>((a << 6) | (b & 63))); break;
            default: break;
        }
    }
    return bytes;
}

bool ExtractQXFDataFromText(std::string_view text, std::string& data) {
    data.clear();
    // The next line from `pos`: its characters up to the line end, at most kMaxLineRead of them; `pos` moves past
    // the line end (CR and LF each end one line).
    auto nextLine = [&text](size_t& pos) {
        const size_t start = pos;
        size_t end = start;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n') {
            ++end;
        }
        pos = end < text.size() ? end + 1 : end;
        // The rest of an overlong line is dropped, not returned as another line, because pos has
        // already moved past it. A CR LF pair yields an extra empty line, which adds no data.
        return text.substr(start, std::min(end - start, kMaxLineRead));
    };
    size_t pos = 0;
    bool found = false;
    while (pos < text.size()) {
        if (nextLine(pos).starts_with(kBeginLine)) {
            found = true;
            break;
        }
    }
    if (!found) {
        return false;
    }
    while (pos < text.size()) {
        const std::string_view line = nextLine(pos);
        if (line.starts_with(kEndLine)) {
            break;
        }
        if (line.size() > kLinePrefix) {
            // Checked before appending, so the limit is never exceeded and a block that is too
            // large leaves no partial data.
            if (data.size() + (line.size() - kLinePrefix) > kMaxQXFBlockData) {
                data.clear();
                return false;
            }
            data.append(line.substr(kLinePrefix));
        }
    }
    // Reached also when the text ends without an end line; the data may be empty.
    return true;
}

bool UnpackQXFContainer(std::span<const uint8_t> bytes, std::string& qxf) {
    size_t length = 0;
    qxzip_holder* text = qxzip_decompress(bytes.data(), bytes.size(), &length);
    if (text == nullptr) {
        return false;
    }
    // The last ten bytes are not part of the result, so 25 unpacked bytes give 15 characters. Ten
    // or fewer are refused, which also keeps the subtraction from wrapping.
    const bool ok = length > 10;
    if (ok) {
        qxf.assign(reinterpret_cast<const char*>(text->data), length - 10);
    }
    // Must follow the copy above, and runs for a refused length too.
    qxzip_free(text);
    return ok;
}

std::string PackQXFText(std::string_view qxf) {
    size_t length = 0;
    qxzip_holder* packed = qxzip_compress(qxf.data(), qxf.size(), &length);
    if (packed == nullptr) {
        // Empty means failure without ambiguity, since a successful result holds at least the
        // marker and the suffix.
        return {};
    }
    std::string text = EncodeQXFData(std::span<const uint8_t>(packed->data, length));
    qxzip_free(packed);
    return text;
}
