// The settings block of a QXF text as one record: styles, sizes, spacing, gaps, radical parameters, font names,
// arrowheads, colours and the few single values. The reader fills one, the writer writes one, and the equation
// copies its tables to and from one.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/mystring.h"
#include "model/glyph.h"
#include "model/style.h"
#include "model/unit.h"

// One colour as the settings carry it. Channels are 0-65535 in the colour's model (1 and 4 RGB, 2 CMYK, 3 grey).
struct qxf_color {
    uint32_t id = 0;
    mystring name;  // at most 63 bytes
    uint16_t model = 1;
    uint16_t flag = 1;
    uint16_t channels[4] = {};
    float tint = 1.0f;
    int32_t extra = 1;
};

class qxf_settings {
public:
    static constexpr uint32_t kStyles = 33;
    static constexpr uint32_t kSizes = 11;
    static constexpr uint32_t kSpacing = 145;
    static constexpr uint32_t kGapRows = 12;
    static constexpr uint32_t kGapColumns = 11;
    static constexpr uint32_t kFonts = 16;
    static constexpr uint32_t kRootValues = 5;
    static constexpr uint32_t kColorNameBytes = 63;

    ceqn_style styles[kStyles];      // in the equation's order
    cunit sizes[kSizes];
    cunit spacing[kSpacing];
    int32_t gaps[kGapRows][kGapColumns] = {};
    float root[kRootValues] = {0.05f, 0.6f, 0.15f, 0.23f, 0.085f};
    mystring fonts[kFonts];
    ceqn_glyph arrowLeft;
    ceqn_glyph arrowRight;
    std::vector<qxf_color> colors;
    int32_t sumStyle = 2;
    int32_t integralStyle = 1;
    uint32_t background = 0;
    mystring styleSetName;  // written only
    uint32_t showBase = 0;   // written only

    // Style index in the equation for a style line's index in the file (indices from format 389 on).
    static uint32_t FileToEquationStyle(uint32_t fileIndex);
};
