// The colour table of an equation. Nodes refer to colours by id. A colour is kept in the model it was defined
// in (RGB, CMYK or grey) with 16-bit channels, together with a ready RGB value for the screen. The table is read
// and written as the "\CLR" and "\COLOR" items of QXF settings; the same items make up the user colour file.
#pragma once

#include <cstdint>

#include "foundation/myarray.h"

// One colour, copied by value (92 bytes).
struct color_unit_t {
    static constexpr uint16_t kModelRgb = 1;
    static constexpr uint16_t kModelCmyk = 2;
    static constexpr uint16_t kModelGray = 3;
    static constexpr uint16_t kModelRgb2 = 4;  // treated like kModelRgb everywhere
    static constexpr uint32_t kNameBytes = 64;

    uint32_t id;
    char name[kNameBytes];  // NUL-terminated, at most 63 bytes
    uint32_t rgb;           // the screen colour, 0x00BBGGRR
    uint16_t model;
    uint16_t flag;          // kept and written, not interpreted here
    uint16_t channels[4];   // RGB: red, green, blue; CMYK: cyan, magenta, yellow, black; grey: lightness first
    float tint;             // kept and written, not interpreted here
    int32_t extra;          // written as its low 16 bits, signed

    bool IsRgb() const { return model == kModelRgb || model == kModelRgb2; }
    // Copies the name, cut to 63 bytes, NUL-terminated.
    void SetName(const char* text);

    // Conversions on the 0..65535 scale.
    static void RgbToCmyk(const uint16_t rgb[3], uint16_t cmyk[4]);
    static void CmykToRgb(const uint16_t cmyk[4], uint16_t rgb[3]);
};
static_assert(sizeof(color_unit_t) == 92, "a colour record is 92 bytes");

// The user's default colour (the colour with id 0 of the user colour file); an empty name means none. Filled
// when the user colour file is read.
color_unit_t& DefaultUserColor();

class ceqn_color_table {
public:
    // FindMatch tests.
    static constexpr uint32_t kMatchName = 0xF;
    static constexpr uint32_t kMatchOtherIdSameName = 0xF0;
    static constexpr uint32_t kMatchRgb = 0xF00;
    static constexpr uint32_t kMatchCmyk = 0xF000;
    static constexpr uint32_t kMatchGray = 0xF0000;
    static constexpr uint32_t kMatchExtra = 0xF000000;

    static constexpr uint32_t kFirstNewId = 128;

    ceqn_color_table();
    virtual ~ceqn_color_table();
    ceqn_color_table(const ceqn_color_table&) = delete;
    ceqn_color_table& operator=(const ceqn_color_table&) = delete;

    uint32_t GetCount() const { return colors_.GetCount(); }
    // Colour i; false for a null out or i out of range.
    bool GetAt(uint32_t i, color_unit_t* out) const;
    // Overwrites colour i; false for a null record or i out of range.
    bool SetAt(uint32_t i, const color_unit_t* record);
    // The first colour with the id, and its index when asked; false when there is none.
    bool FindById(uint32_t id, color_unit_t* out, uint32_t* index = nullptr) const;
    // Appends the record; false, adding nothing, when its id is taken.
    bool Add(const color_unit_t* record);
    // Appends the record under the first free id from the next-id counter on; false when a colour with the same
    // name (byte for byte) and the same first three channels exists.
    bool AddNew(color_unit_t* record, uint32_t* outId);
    // Replaces the colour with the record's id; true also when there is none (nothing is added).
    bool Update(const color_unit_t* record);
    bool RemoveAt(uint32_t i);
    bool RemoveById(uint32_t id);
    void RemoveAll();
    // The first colour that passes every test the mask asks for.
    bool FindMatch(const color_unit_t* record, uint32_t* outId, uint32_t mask) const;
    // The nine built-in colours; false when any of them was refused (the others are still added).
    bool AddDefaults();
    // The user's default colour, or the built-in "Normal Text" when there is none or it is refused.
    void AddDefaultColor();

    uint32_t GetNextId() const { return nextId_; }

    // 0..255 values by the record's model.
    static void GetRgb(const color_unit_t& record, int32_t* r, int32_t* g, int32_t* b);
    // 0..100 values by the record's model.
    static void GetCmykPercent(const color_unit_t& record, int32_t* c, int32_t* m, int32_t* y, int32_t* k);
    // 0..100 values; ink = 100 - lightness.
    static void GetGrayPercent(const color_unit_t& record, int32_t* ink, int32_t* lightness);

    // The built-in colour i (0-8).
    static color_unit_t BuiltIn(uint32_t i);
    static constexpr uint32_t kBuiltInCount = 9;

private:
    bool IdInUse(uint32_t id) const;

    uint32_t nextId_ = kFirstNewId;
    [[maybe_unused]] uint32_t reserved_ = 0;
    myarray<color_unit_t> colors_;
};
