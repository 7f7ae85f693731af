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
    // The header's product byte: 1 marks the data of the equation editor whose MTEF 3 the carrier search knows.
    MtefBuilder& Product(uint8_t product) {
        if (bytes_.size() > 2 && bytes_[0] != 1 && bytes_[0] != 101) {
            bytes_[2] = product;
        }
        return *this;
    }
    MtefBuilder& Tag(uint8_t type, uint8_t options = 0) { return Raw({static_cast<uint8_t>(options << 4 | type)}); }
    MtefBuilder& End() { return Tag(0); }
    MtefBuilder& Line(uint8_t options = 0) { return Tag(1, options); }
    MtefBuilder& NullLine() { return Tag(1, 1); }
    // A character: its typeface and its 16-bit code, low byte first.
    MtefBuilder& Char(int typeface, uint16_t code, uint8_t options = 0) {
        Tag(2, options);
        return Raw({static_cast<uint8_t>(typeface + 128), static_cast<uint8_t>(code & 0xFF),
                    static_cast<uint8_t>(code >> 8)});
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
    // An EMBELL record: the type, and in MTEF 3 data a byte 0 after it.
    MtefBuilder& Embell(int type) {
        Tag(6);
        Raw({static_cast<uint8_t>(type)});
        return bytes_[0] == 3 ? Raw({0}) : *this;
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

// Builds MTEF 5 record streams: a whole tag byte per record, then the record's options byte.
class MtefV5Builder {
public:
    // The header: version 5, platform, product, product version and subversion, the application key and the
    // equation options.
    MtefV5Builder() { Raw({5, 1, 0, 5, 0, 'K', 0, 0}); }

    MtefV5Builder& Raw(std::initializer_list<uint8_t> bytes) {
        bytes_.insert(bytes_.end(), bytes);
        return *this;
    }
    MtefV5Builder& Bytes(const std::string& bytes) {
        bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
        return *this;
    }
    MtefV5Builder& End() { return Raw({0}); }
    MtefV5Builder& Line(uint8_t options = 0) { return Raw({1, options}); }
    MtefV5Builder& NullLine() { return Line(1); }
    // A character with its 16-bit code; options 0x04 add an 8-bit font position, 0x01 an embellishment list.
    MtefV5Builder& Char(int typeface, uint16_t code, uint8_t options = 0, uint8_t position = 0) {
        Raw({2, options, static_cast<uint8_t>(typeface + 128)});
        if ((options & 0x20) == 0) {
            Raw({static_cast<uint8_t>(code & 0xFF), static_cast<uint8_t>(code >> 8)});
        }
        if ((options & 0x04) != 0) {
            Raw({position});
        } else if ((options & 0x10) != 0) {
            Raw({position, 0});
        }
        return *this;
    }
    MtefV5Builder& Var(char c, uint8_t options = 0) { return Char(3, static_cast<uint8_t>(c), options); }
    // A character drawn from a font position (Greek, symbols).
    MtefV5Builder& Sym(int typeface, uint8_t position, uint8_t options = 0) {
        return Char(typeface, position, static_cast<uint8_t>(options | 0x04), position);
    }
    MtefV5Builder& VarLine(char c) { return Line().Var(c).End(); }
    // Variations of 0x80 and more take two bytes: the low seven bits, then the high byte.
    MtefV5Builder& Tmpl(int selector, int variation) {
        Raw({3, 0, static_cast<uint8_t>(selector)});
        if (variation >= 0x80) {
            Raw({static_cast<uint8_t>(0x80 | (variation & 0x7F)), static_cast<uint8_t>(variation >> 8)});
        } else {
            Raw({static_cast<uint8_t>(variation)});
        }
        return Raw({0});
    }
    MtefV5Builder& Pile(int hAlign, int vAlign) {
        return Raw({4, 0, static_cast<uint8_t>(hAlign), static_cast<uint8_t>(vAlign)});
    }
    MtefV5Builder& Matrix(int hJust, int vJust, int rows, int columns) {
        return Raw({5, 0, 0, static_cast<uint8_t>(hJust), static_cast<uint8_t>(vJust), static_cast<uint8_t>(rows),
                    static_cast<uint8_t>(columns)});
    }
    MtefV5Builder& Embell(int type) { return Raw({6, 0, static_cast<uint8_t>(type)}); }
    MtefV5Builder& FontDef(int encoding, const std::string& name) {
        Raw({17, static_cast<uint8_t>(encoding)});
        Bytes(name);
        return Raw({0});
    }
    MtefV5Builder& FontStyleDef(int index, int style) {
        return Raw({8, static_cast<uint8_t>(index), static_cast<uint8_t>(style)});
    }
    // Type sizes: 0 full, 1 sub, 2 sub2, 3 sym, 4 subsym.
    MtefV5Builder& TypeSize(int size) { return Raw({static_cast<uint8_t>(10 + size)}); }

    const std::vector<uint8_t>& Data() const { return bytes_; }
    size_t Size() const { return bytes_.size(); }
    std::string Text() const {
        return MtefTextForm(std::string_view(reinterpret_cast<const char*>(bytes_.data()), bytes_.size()));
    }

private:
    std::vector<uint8_t> bytes_;
};
