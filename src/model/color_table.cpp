/*
 * Holds an equation's colours as a flat list of records and converts them between RGB, CMYK and
 * grey. Lookups are linear scans over that list, and records pass through Stored on their way in
 * so that a name always ends inside its array. Add keeps the id the caller chose, while AddNew
 * picks one from a counter and probes past ids already taken. The static getters work on a single
 * record and need no table.
 */
#include "model/color_table.h"

#include <algorithm>
#include <cstring>

#include "foundation/helpers.h"

namespace {

constexpr double kChannelMax = 65535.0;

double Unit(uint16_t channel) {
    return channel / kChannelMax;
}

// Takes a fraction of full scale, so 1.0 gives 65535; the clamp comes before the cast because an
// out-of-range value would wrap in 16 bits.
uint16_t ToChannel(double fraction) {
    const int32_t v = RoundToInt(static_cast<float>(fraction * kChannelMax));
    return static_cast<uint16_t>(std::clamp<int32_t>(v, 0, 65535));
}

// Maps a channel onto 0..scale: 32767 at scale 100 is 49.9992 before rounding.
int32_t Scaled(uint16_t channel, double scale) {
    return RoundToInt(static_cast<float>(channel * scale / kChannelMax));
}

// Folds only A-Z, so bytes above 127 must match exactly. A name that is a prefix of the other
// differs at its NUL.
bool SameNameNoCase(const char* a, const char* b) {
    for (uint32_t i = 0; i < color_unit_t::kNameBytes; ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y) {
            return false;
        }
        if (x == 0) {
            return true;
        }
    }
    return true;
}

// Stops at the first shared NUL, so leftover bytes behind the terminator do not matter.
bool SameNameBytes(const char* a, const char* b) {
    return std::strncmp(a, b, color_unit_t::kNameBytes) == 0;
}

// A record as it is stored: the name always ends within its 64 bytes.
color_unit_t Stored(const color_unit_t& record) {
    color_unit_t copy = record;
    // A caller may fill the name array directly, without SetName; a name using all 64 bytes loses
    // its last one here.
    copy.name[color_unit_t::kNameBytes - 1] = '\0';
    return copy;
}

color_unit_t MakeColor(uint32_t id, const char* name, uint16_t model, uint16_t flag, uint16_t c0, uint16_t c1,
                       uint16_t c2, uint16_t c3, uint32_t rgb) {
    color_unit_t c{};
    c.id = id;
    c.SetName(name);
    c.rgb = rgb;
    c.model = model;
    c.flag = flag;
    c.channels[0] = c0;
    c.channels[1] = c1;
    c.channels[2] = c2;
    c.channels[3] = c3;
    c.tint = 1.0f;
    c.extra = 1;
    return c;
}

}  // namespace

void color_unit_t::SetName(const char* text) {
    // Clearing first gives the terminator, as strncpy writes at most 63 bytes, and makes a null
    // text an empty name. The text must therefore not point into this same array.
    std::memset(name, 0, sizeof(name));
    if (text != nullptr) {
        std::strncpy(name, text, kNameBytes - 1);
    }
}

// The part common to all three complements becomes black and is taken out of each ink. For example
// (32767, 0, 0) has complements 32768, 65535, 65535, giving cyan 0, magenta 32767, yellow 32767,
// black 32768.
void color_unit_t::RgbToCmyk(const uint16_t rgb[3], uint16_t cmyk[4]) {
    const double c = 1.0 - Unit(rgb[0]);
    const double m = 1.0 - Unit(rgb[1]);
    const double y = 1.0 - Unit(rgb[2]);
    const double k = std::min({1.0, c, m, y});
    // Reached by (0, 0, 0) alone, which becomes pure black ink.
    if (k >= 1.0) {
        cmyk[0] = cmyk[1] = cmyk[2] = 0;
        cmyk[3] = ToChannel(k);
        return;
    }
    cmyk[0] = ToChannel(std::clamp(c - k, 0.0, 1.0));
    cmyk[1] = ToChannel(std::clamp(m - k, 0.0, 1.0));
    cmyk[2] = ToChannel(std::clamp(y - k, 0.0, 1.0));
    cmyk[3] = ToChannel(std::clamp(k, 0.0, 1.0));
}

void color_unit_t::CmykToRgb(const uint16_t cmyk[4], uint16_t rgb[3]) {
    const double k = Unit(cmyk[3]);
    for (int i = 0; i < 3; ++i) {
        // Ink and black add up, capped at full, so heavy inks give 0 and not a negative channel.
        // Different CMYK values can thus end in the same RGB.
        rgb[i] = ToChannel(1.0 - std::min(1.0, Unit(cmyk[i]) + k));
    }
}

color_unit_t& DefaultUserColor() {
    // One zeroed record shared by the whole program; its name stays empty until someone fills it
    // through the reference.
    static color_unit_t color{};
    return color;
}

ceqn_color_table::ceqn_color_table() = default;
ceqn_color_table::~ceqn_color_table() = default;

bool ceqn_color_table::GetAt(uint32_t i, color_unit_t* out) const {
    if (out == nullptr || i >= colors_.GetCount()) {
        return false;
    }
    return colors_.GetAt(i, out);
}

// The new id is not compared with the other entries. A caller that changes it must keep ids
// distinct, since FindById stops at the first match.
bool ceqn_color_table::SetAt(uint32_t i, const color_unit_t* record) {
    if (record == nullptr) {
        return false;
    }
    const color_unit_t copy = Stored(*record);
    return colors_.SetItem(i, &copy);
}

// On a miss both outputs keep their old values.
bool ceqn_color_table::FindById(uint32_t id, color_unit_t* out, uint32_t* index) const {
    const color_unit_t* items = colors_.GetItems();
    for (uint32_t i = 0; i < colors_.GetCount(); ++i) {
        if (items[i].id == id) {
            if (out != nullptr) {
                *out = items[i];
            }
            if (index != nullptr) {
                *index = i;
            }
            return true;
        }
    }
    return false;
}

bool ceqn_color_table::IdInUse(uint32_t id) const {
    return FindById(id, nullptr, nullptr);
}

// Leaves the next-id counter alone even for ids of 128 and up; AddNew steps over those when it
// meets them.
bool ceqn_color_table::Add(const color_unit_t* record) {
    if (record == nullptr || IdInUse(record->id)) {
        return false;
    }
    const color_unit_t copy = Stored(*record);
    return colors_.Append(&copy, 1);
}

// The id the record comes in with plays no part; the chosen one is written back into it.
bool ceqn_color_table::AddNew(color_unit_t* record, uint32_t* outId) {
    if (record == nullptr) {
        return false;
    }
    const color_unit_t candidate = Stored(*record);
    const color_unit_t* items = colors_.GetItems();
    for (uint32_t i = 0; i < colors_.GetCount(); ++i) {
        if (SameNameBytes(items[i].name, candidate.name) &&
            std::equal(items[i].channels, items[i].channels + 3, candidate.channels)) {
            return false;
        }
    }
    // At most count ids are in use, so the search ends within count + 1 steps.
    uint32_t id = nextId_;
    // With the counter at 128 and both 128 and 129 taken through Add, this stops at 130 and the
    // counter becomes 131.
    while (IdInUse(id)) {
        ++id;
    }
    nextId_ = id + 1;
    record->id = id;
    color_unit_t copy = candidate;
    copy.id = id;
    if (!colors_.Append(&copy, 1)) {
        return false;
    }
    if (outId != nullptr) {
        *outId = id;
    }
    return true;
}

bool ceqn_color_table::Update(const color_unit_t* record) {
    if (record == nullptr) {
        return false;
    }
    uint32_t index = 0;
    if (FindById(record->id, nullptr, &index)) {
        const color_unit_t copy = Stored(*record);
        // The index comes from the scan just made, so it is in range.
        colors_.SetItem(index, &copy);
    }
    return true;
}

bool ceqn_color_table::RemoveAt(uint32_t i) {
    if (i >= colors_.GetCount()) {
        return false;
    }
    return colors_.RemoveAt(i, 1);
}

bool ceqn_color_table::RemoveById(uint32_t id) {
    uint32_t index = 0;
    if (!FindById(id, nullptr, &index)) {
        return false;
    }
    return colors_.RemoveAt(index, 1);
}

// The next-id counter is not reset, so AddNew goes on numbering from where it was.
void ceqn_color_table::RemoveAll() {
    colors_.RemoveAll();
}

// Each mask constant is a group of bits, and any bit of a group switches its test on. A mask of 0
// accepts the first entry.
bool ceqn_color_table::FindMatch(const color_unit_t* record, uint32_t* outId, uint32_t mask) const {
    if (record == nullptr) {
        return false;
    }
    const color_unit_t r = Stored(*record);
    const color_unit_t* items = colors_.GetItems();
    for (uint32_t i = 0; i < colors_.GetCount(); ++i) {
        const color_unit_t& c = items[i];
        if ((mask & kMatchName) != 0 && !SameNameNoCase(c.name, r.name)) {
            continue;
        }
        // Looks for a name clash: the same name held under a different id.
        if ((mask & kMatchOtherIdSameName) != 0 && (c.id == r.id || !SameNameNoCase(c.name, r.name))) {
            continue;
        }
        // The channel tests reject only when both colours are in the model concerned. An RGB entry
        // checked against a CMYK record passes all three.
        if ((mask & kMatchRgb) != 0 && c.IsRgb() && r.IsRgb() &&
            !std::equal(c.channels, c.channels + 3, r.channels)) {
            continue;
        }
        if ((mask & kMatchCmyk) != 0 && c.model == color_unit_t::kModelCmyk &&
            r.model == color_unit_t::kModelCmyk && !std::equal(c.channels, c.channels + 4, r.channels)) {
            continue;
        }
        // Grey keeps its lightness in channel 0, so the other channels are ignored.
        if ((mask & kMatchGray) != 0 && c.model == color_unit_t::kModelGray && r.model == color_unit_t::kModelGray &&
            c.channels[0] != r.channels[0]) {
            continue;
        }
        // Only the low 16 bits are written out, so 1 and 65537 count as equal.
        if ((mask & kMatchExtra) != 0 && static_cast<uint16_t>(c.extra) != static_cast<uint16_t>(r.extra)) {
            continue;
        }
        if (outId != nullptr) {
            *outId = c.id;
        }
        return true;
    }
    return false;
}

// Each index equals the id of its colour, and an index above 8 also gives the grey. Black and
// white are grey-model colours with lightness 0 and 65535. Screen values have blue in the high
// byte, which is why red is 0x0000FF.
color_unit_t ceqn_color_table::BuiltIn(uint32_t i) {
    switch (i) {
        case 0: return MakeColor(0, "Normal Text", 3, 0, 0, 0, 0, 0, 0x000000);
        case 1: return MakeColor(1, "White", 3, 0, 65535, 0, 0, 0, 0xFFFFFF);
        case 2: return MakeColor(2, "RGB-Red", 1, 1, 65535, 0, 0, 0, 0x0000FF);
        case 3: return MakeColor(3, "RGB-Green", 1, 1, 0, 65535, 0, 0, 0x00FF00);
        case 4: return MakeColor(4, "RGB-Blue", 1, 1, 0, 0, 65535, 0, 0xFF0000);
        case 5: return MakeColor(5, "CMYK-Cyan", 2, 1, 65535, 0, 0, 0, 0xFFFF00);
        case 6: return MakeColor(6, "CMYK-Magenta", 2, 1, 0, 65535, 0, 0, 0xFF00FF);
        case 7: return MakeColor(7, "CMYK-Yellow", 2, 1, 0, 0, 65535, 0, 0x00FFFF);
        default: return MakeColor(8, "Gray=50", 3, 0, 32767, 0, 0, 0, 0x7F7F7F);
    }
}

bool ceqn_color_table::AddDefaults() {
    bool all = true;
    for (uint32_t i = 0; i < kBuiltInCount; ++i) {
        const color_unit_t c = BuiltIn(i);
        // A taken id does not stop the loop: with id 3 present, the other eight are still tried.
        if (!Add(&c)) {
            all = false;
        }
    }
    return all;
}

void ceqn_color_table::AddDefaultColor() {
    const color_unit_t& user = DefaultUserColor();
    // Tested before Add, because an unset default is an all-zero record that Add would accept
    // under id 0.
    if (user.name[0] != '\0' && Add(&user)) {
        return;
    }
    const color_unit_t normal = BuiltIn(0);
    // Refused as well when id 0 is already present, which leaves the table as it was.
    Add(&normal);
}

void ceqn_color_table::GetRgb(const color_unit_t& record, int32_t* r, int32_t* g, int32_t* b) {
    // Starts out as grey, so a record with an unknown model number is read as grey too.
    uint16_t rgb[3] = {record.channels[0], record.channels[0], record.channels[0]};
    if (record.IsRgb()) {
        std::copy(record.channels, record.channels + 3, rgb);
    } else if (record.model == color_unit_t::kModelCmyk) {
        // CMYK-Cyan (65535, 0, 0, 0) becomes (0, 65535, 65535) here and 0, 255, 255 below.
        color_unit_t::CmykToRgb(record.channels, rgb);
    }
    if (r != nullptr) *r = Scaled(rgb[0], 255.0);
    if (g != nullptr) *g = Scaled(rgb[1], 255.0);
    if (b != nullptr) *b = Scaled(rgb[2], 255.0);
}

void ceqn_color_table::GetCmykPercent(const color_unit_t& record, int32_t* c, int32_t* m, int32_t* y, int32_t* k) {
    int32_t out[4] = {0, 0, 0, 0};
    if (record.IsRgb() || record.model == color_unit_t::kModelCmyk) {
        uint16_t cmyk[4];
        if (record.IsRgb()) {
            color_unit_t::RgbToCmyk(record.channels, cmyk);
        } else {
            std::copy(record.channels, record.channels + 4, cmyk);
        }
        for (int i = 0; i < 4; ++i) {
            out[i] = Scaled(cmyk[i], 100.0);
        }
    } else {
        // Grey is printed with black ink alone, the complement of its lightness: lightness 0 gives
        // 100.
        out[3] = RoundToInt(static_cast<float>(100.0 - record.channels[0] * 100.0 / kChannelMax));
    }
    if (c != nullptr) *c = out[0];
    if (m != nullptr) *m = out[1];
    if (y != nullptr) *y = out[2];
    if (k != nullptr) *k = out[3];
}

void ceqn_color_table::GetGrayPercent(const color_unit_t& record, int32_t* ink, int32_t* lightness) {
    double light = 0;
    if (record.IsRgb() || record.model == color_unit_t::kModelCmyk) {
        uint16_t rgb[3];
        if (record.IsRgb()) {
            std::copy(record.channels, record.channels + 3, rgb);
        } else {
            color_unit_t::CmykToRgb(record.channels, rgb);
        }
        // A weighted sum in which green counts most. RGB-Red gives lightness 30 and so ink 70.
        light = (0.3 * rgb[0] + 0.59 * rgb[1] + 0.11 * rgb[2]) / kChannelMax * 100.0;
    } else {
        light = record.channels[0] * 100.0 / kChannelMax;
    }
    const int32_t l = RoundToInt(static_cast<float>(light));
    if (lightness != nullptr) *lightness = l;
    // Taken from the rounded lightness, so the two always add up to 100.
    if (ink != nullptr) *ink = 100 - l;
}
