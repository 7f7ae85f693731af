/*
 * Turns printable text into bytes and back, six bits at a time. SixBitDecode finds the valid start
 * of the text, converts its characters with SixBitValue and packs them four by four with
 * SixBitPack; SixBitCharacter and SixBitUnpack go the other way. No state is kept between calls.
 */
#include "foundation/sixbit.h"

int SixBitValue(char c) {
    if (c >= 'a' && c <= 'z') {
        return c - 'a';
    }
    if (c >= 'A' && c <= 'Z') {
        return c - 'A' + 26;
    }
    if (c >= '0' && c <= '9') {
        return c - '0' + 52;
    }
    if (c == '+') {
        return 62;
    }
    return c == '-' ? 63 : -1;
}

char SixBitCharacter(uint8_t value) {
    value &= 63;
    if (value < 26) {
        return static_cast<char>('a' + value);
    }
    if (value < 52) {
        return static_cast<char>('A' + value - 26);
    }
    if (value < 62) {
        return static_cast<char>('0' + value - 52);
    }
    return value == 62 ? '+' : '-';
}

void SixBitPack(std::span<const uint8_t, 4> values, std::span<uint8_t, 3> bytes) {
    // The masks keep stray high bits of one value out of its neighbour's place. Values 1, 2, 3, 4
    // ("bcde") give the bytes 129, 48, 16.
    const uint8_t a = values[0] & 63, b = values[1] & 63, c = values[2] & 63, d = values[3] & 63;
    bytes[0] = static_cast<uint8_t>(a | (b << 6));
    bytes[1] = static_cast<uint8_t>((b >> 2) | (c << 4));
    bytes[2] = static_cast<uint8_t>((c >> 4) | (d << 2));
}

void SixBitUnpack(std::span<const uint8_t, 3> bytes, std::span<uint8_t, 4> values) {
    values[0] = bytes[0] & 63;
    values[1] = static_cast<uint8_t>((bytes[0] >> 6) | ((bytes[1] & 15) << 2));
    values[2] = static_cast<uint8_t>((bytes[1] >> 4) | ((bytes[2] & 3) << 4));
    values[3] = static_cast<uint8_t>(bytes[2] >> 2);
}

size_t SixBitDecode(std::string_view text, std::span<uint8_t> bytes) {
    size_t decoded = 0;
    // Counted first, so that the loop below never meets a -1; the whole count is returned even
    // when `bytes` fills earlier.
    while (decoded < text.size() && SixBitValue(text[decoded]) >= 0) {
        ++decoded;
    }
    size_t out = 0;
    for (size_t group = 0; group < decoded && out < bytes.size(); group += 4) {
        // A short last group is filled up with zeros and still writes three bytes where they fit:
        // "b" alone gives 1, 0, 0.
        uint8_t values[4] = {};
        for (size_t k = 0; k < 4 && group + k < decoded; ++k) {
            values[k] = static_cast<uint8_t>(SixBitValue(text[group + k]));
        }
        uint8_t packed[3];
        SixBitPack(values, packed);
        for (size_t k = 0; k < 3 && out < bytes.size(); ++k) {
            bytes[out++] = packed[k];
        }
    }
    return decoded;
}
