// Builds MTEF 3 record streams for the tests, one record at a time.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/sixbit.h"

// The 6-bit text form of binary data, ended by "!".
inline std::string MtefTextForm(std::string_view bytes) {
    std::string text;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint8_t group[3] = {0, 0, 0};
        for (size_t j = 0; j < 3 && i + j < bytes.size(); ++j) {
            group[j] = static_cast<uint8_t>(bytes[i + j]);
        }
        uint8_t values[4];
        SixBitUnpack(group, values);
        for (uint8_t v : values) {
            text.push_back(SixBitCharacter(v));
        }
    }
    return text + "!";
}

class MtefBuilder {
public:
    // Version 3's five header bytes (version, platform, product, product version and subversion), or a one-byte
    // header for versions 1 and 101.
    explicit MtefBuilder(uint8_t version = 3) {
        bytes_.push_back(version);
        if (version != 1 && version != 101) {
            bytes_.insert(bytes_.end(), {1, 0, 3, 0});
        }
    }

    MtefBuilder& Raw(std::initializer_list<uint8_t> bytes) {
        bytes_.insert(bytes_.end(), bytes);
        return *this;
    }
    MtefBuilder& Tag(uint8_t type, uint8_t options = 0) { return Raw({static_cast<uint8_t>(options << 4 | type)}); }
    MtefBuilder& End() { return Tag(0); }
    MtefBuilder& Line(uint8_t options = 0) { return Tag(1, options); }
    MtefBuilder& NullLine() { return Tag(1, 1); }
    MtefBuilder& Char(int typeface, uint8_t code, uint8_t options = 0) {
        Tag(2, options);
        return Raw({static_cast<uint8_t>(typeface + 128), code});
    }
    MtefBuilder& Var(char c) { return Char(3, static_cast<uint8_t>(c)); }
    MtefBuilder& Expand(char c) { return Char(22, static_cast<uint8_t>(c)); }
    // A line holding one variable.
    MtefBuilder& VarLine(char c) { return Line().Var(c).End(); }
    MtefBuilder& Tmpl(int selector, int variation, uint8_t templateOptions = 0) {
        Tag(3);
        return Raw({static_cast<uint8_t>(selector), static_cast<uint8_t>(variation), templateOptions});
    }
    MtefBuilder& Pile(int hAlign, int vAlign) {
        Tag(4);
        return Raw({static_cast<uint8_t>(hAlign), static_cast<uint8_t>(vAlign)});
    }
    // The partition bytes follow: (rows + 4) / 4 of them, then (columns + 4) / 4.
    MtefBuilder& Matrix(int hJust, int vJust, int rows, int columns) {
        Tag(5);
        return Raw({0, static_cast<uint8_t>(hJust), static_cast<uint8_t>(vJust), static_cast<uint8_t>(rows),
                    static_cast<uint8_t>(columns)});
    }
    MtefBuilder& Embell(int type) {
        Tag(6);
        return Raw({static_cast<uint8_t>(type)});
    }
    // Type sizes: 0 full, 1 sub, 2 sub2, 3 sym, 4 subsym.
    MtefBuilder& TypeSize(int size) { return Tag(static_cast<uint8_t>(10 + size)); }

    const std::vector<uint8_t>& Bytes() const { return bytes_; }
    size_t Size() const { return bytes_.size(); }

    // The 6-bit text form of the bytes, ended by "!".
    std::string Text() const {
        return MtefTextForm(std::string_view(reinterpret_cast<const char*>(bytes_.data()), bytes_.size()));
    }

private:
    std::vector<uint8_t> bytes_;
};
