#include "model/unit.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "foundation/font/measure_pass.h"
#include "foundation/font/mychar.h"

namespace {

// Points per unit for codes 1-6 (percent is handled apart).
float PointsPerUnit(uint32_t unit) {
    switch (unit) {
        case cunit::kPoint: return 1.0f;
        case cunit::kQ: return 0.708661f;
        case cunit::kMillimetre: return 2.83465f;
        case cunit::kInch: return 72.0f;
        case cunit::kPica: return 12.0f;
        default: return 0.0f;
    }
}

float ToPointsWithBase(const cunit& u, float base) {
    if (u.unit == cunit::kPercent) {
        return u.value * base / 100.0f;
    }
    return u.value * PointsPerUnit(u.unit);
}

}  // namespace

float cunit::ToPoints(float base) const {
    return ToPointsWithBase(*this, base);
}

float cunit::Convert(uint32_t target, float base) const {
    if (!(base >= 1.0f)) {  // also catches NaN
        base = 12.0f;
    }
    const float points = ToPointsWithBase(*this, base);
    if (target == kPercent) {
        return points * 100.0f / base;
    }
    const float factor = PointsPerUnit(target);
    if (factor == 0.0f) {
        return 0.0f;
    }
    return points / factor;
}

void cunit::SetUnit(uint32_t newUnit, float base) {
    if (newUnit == unit || unit == kNumber) {
        return;
    }
    value = Convert(newUnit, base);
    unit = newUnit;
}

void cunit::WriteSuffix(char* out) const {
    if (out == nullptr) {
        return;
    }
    const char* suffix = " ";
    switch (unit) {
        case kPercent: suffix = "%"; break;
        case kPoint: suffix = "pt"; break;
        case kQ: suffix = "q"; break;
        case kMillimetre: suffix = "mm"; break;
        case kInch: suffix = "in"; break;
        case kPica: suffix = "pc"; break;
        default: break;
    }
    std::memcpy(out, suffix, std::strlen(suffix) + 1);
}

// ---- Space kinds ----

namespace {

const char* const kSpaceNames[kSpaceKindCount] = {
    "0 pt", "1 pt", "1/6 Em Space", "1/3 Em Space", "1/2 Em Space", "Space char of the font", "Full Em Space",
    "1/8 Em Space", "1/4 Em Space", "1/8 Full Size", "1/6 Full Size", "1/4 Full Size", "1/3 Full Size",
    "1/2 Full Size", "Full Size", "2 pt", "3 pt", "4 pt", "1 q", "2 q", "3 q", "4 q", "5 q", "0.5 pt", "0.5 q",
    "1/16 Em Space", "1/16 Full Size", nullptr, "'n' space", "1/2 'n' space", "-0.5 pt", "-1 pt", "-1.5 pt",
    "-2 pt", "-3 pt", "-4 pt", "-0.5 q", "-1 q", "-1.5 q", "-2 q",
};

const uint32_t kSpaceList[kSpaceListLength] = {5,  25, 7,  2,  8,  3,  4,  6,  28, 29, 26, 9,  10, 11, 12,
                                               13, 14, 0,  23, 1,  15, 16, 17, 24, 18, 19, 20, 21, 22};

// What a measurement of one of the letters spacing asks for ('M', 'n', ' ') left in the glyph record, kept for
// the rest of the measure pass: row spacing asks for the same few between most pairs of nodes, at the few sizes of
// the rows.
struct times_measurement {
    uint64_t pass = 0;  // 0: nothing kept
    uint32_t sizeBits = 0;
    uint8_t quality = 0;
    measured_metrics metrics;
};
constexpr uint32_t kTimesSizesKept = 4;
struct times_measurements {
    times_measurement sizes[kTimesSizesKept];
    uint32_t nextReplaced = 0;
};
thread_local times_measurements t_timesMeasurements[3];

times_measurements* TimesMeasurementsOf(uint16_t code) {
    switch (code) {
        case 'M': return &t_timesMeasurements[0];
        case 'n': return &t_timesMeasurements[1];
        case ' ': return &t_timesMeasurements[2];
        default: return nullptr;
    }
}

// What a measured kind reads from "QXTimes" at p points: the bounds width of a letter, or the advance of the
// space character.
// One glyph record per thread, reused: row spacing measures at every layout and must not allocate. A letter
// measured before in the same measure pass at the same size takes what its measurement gave, into the record as
// well; a measurement that fails is never kept, so the record then holds what it held before, as always.
float MeasureTimes(uint16_t code, float p, bool advance) {
    static thread_local mychar c;
    const float size = p > 0.0f ? p : mychar().size;
    times_measurements* kept = TimesMeasurementsOf(code);
    const uint64_t pass = kept != nullptr ? CurrentMeasurePass() : 0;
    const uint8_t quality = pass != 0 ? GetTextQuality() : 0;
    const uint32_t sizeBits = std::bit_cast<uint32_t>(size);
    const times_measurement* hit = nullptr;
    if (pass != 0) {
        for (const times_measurement& m : kept->sizes) {
            if (m.pass == pass && m.sizeBits == sizeBits && m.quality == quality) {
                hit = &m;
                break;
            }
        }
    }
    if (hit != nullptr) {
        hit->metrics.To(c);
    } else {
        c.face = "QXTimes";
        c.style = 0;
        c.size = size;
        c.doubleByte = false;
        c.code = code;
        if (c.Measure(100.0f) && pass != 0) {
            kept->sizes[kept->nextReplaced] = times_measurement{pass, sizeBits, quality, measured_metrics::Of(c)};
            kept->nextReplaced = (kept->nextReplaced + 1) % kTimesSizesKept;
        }
    }
    if (advance) {
        return static_cast<float>(c.advance);
    }
    return static_cast<float>(c.bounds.right - c.bounds.left);
}

}  // namespace

float GetSpaceKindWidth(uint32_t kind, float p, uint32_t zoom) {
    const float z = static_cast<float>(zoom);
    switch (kind) {
        case 0: return 0.0f;
        case 1: return std::fmax(z / 100.0f, 1.0f);
        case 2: return MeasureTimes('M', p, false) / 6.0f;
        case 3: return MeasureTimes('M', p, false) / 3.0f;
        case 4: return MeasureTimes('M', p, false) * 0.5f;
        case 5: return MeasureTimes(' ', p, true);
        case 6: return MeasureTimes('M', p, false);
        case 7: return MeasureTimes('M', p, false) * 0.125f;
        case 8: return MeasureTimes('M', p, false) * 0.25f;
        case 9: return std::ceil(p * 0.125f);
        case 10: return std::ceil(p / 6.0f);
        case 11: return std::ceil(p * 0.25f);
        case 12: return std::ceil(p / 3.0f);
        case 13: return std::ceil(p * 0.5f);
        case 14: return p;
        case 15: return std::fmax(2.0f * z / 100.0f, 2.0f);
        case 16: return std::fmax(3.0f * z / 100.0f, 3.0f);
        case 17: return std::fmax(4.0f * z / 100.0f, 4.0f);
        case 18: return z * 0.708661f / 100.0f;
        case 19: return z * 1.417322f / 100.0f;
        case 20: return z * 2.125983f / 100.0f;
        case 21: return z * 2.834644f / 100.0f;
        case 22: return z * 3.543305f / 100.0f;
        case 23: return std::fmax(z * 0.5f / 100.0f, 1.0f);
        case 24: return z * 0.3543305f / 100.0f;
        case 25: return MeasureTimes('M', p, false) * 0.0625f;
        case 26: return std::ceil(p * 0.0625f);
        case 27: return 0.0f;
        case 28: return MeasureTimes('n', p, false);
        case 29: return MeasureTimes('n', p, false) * 0.5f;
        case 30: return z * -0.5f / 100.0f;
        case 31: return z * -1.0f / 100.0f;
        case 32: return z * -1.5f / 100.0f;
        case 33: return z * -2.0f / 100.0f;
        case 34: return z * -3.0f / 100.0f;
        case 35: return z * -4.0f / 100.0f;
        case 36: return -(z * 0.3543305f / 100.0f);
        case 37: return -(z * 0.708661f / 100.0f);
        case 38: return -(z * 1.0629915f / 100.0f);
        case 39: return -(z * 1.417322f / 100.0f);
        default: return 0.0f;
    }
}

const char* GetSpaceKindName(uint32_t kind) {
    return kind < kSpaceKindCount ? kSpaceNames[kind] : nullptr;
}

uint32_t GetSpaceKindAtListPosition(uint32_t position) {
    return kSpaceList[position < kSpaceListLength ? position : 0];
}

uint32_t GetSpaceListPosition(uint32_t kind) {
    for (uint32_t i = 0; i < kSpaceListLength; ++i) {
        if (kSpaceList[i] == kind) {
            return i;
        }
    }
    return 0;
}
