#include "model/startup_tables.h"

#include <cstring>

namespace startup_tables {

namespace {

struct FunctionRow {
    const char* name;
    uint32_t value;
};

// Byte order of the names; value 0 for names that take limits below them.
constexpr FunctionRow kFunctions[kFunctionCount] = {
    {"Im", 1},     {"Pr", 0},       {"Re", 1},        {"arccos", 1},    {"arcsin", 1},     {"arctan", 1},
    {"arg", 1},    {"bmod", 1},     {"cos", 1},       {"cosec", 1},     {"cosh", 1},       {"cot", 1},
    {"coth", 1},   {"cov", 1},      {"csc", 1},       {"deg", 1},       {"det", 0},        {"dim", 1},
    {"exp", 1},    {"gcd", 0},      {"glb", 0},       {"hom", 1},       {"imz", 1},        {"inf", 0},
    {"injlim", 0}, {"int", 1},      {"ker", 1},       {"lg", 1},        {"lim", 0},        {"liminf", 0},
    {"limsup", 0}, {"ln", 1},       {"log", 1},       {"max", 0},       {"min", 0},        {"mod", 1},
    {"pmod", 1},   {"projlim", 0},  {"rez", 1},       {"sec", 1},       {"sin", 1},        {"sinh", 1},
    {"sup", 0},    {"tan", 1},      {"tanh", 1},      {"varinjlim", 0}, {"varliminf", 0},  {"varlimsup", 0},
    {"varprojlim", 0},
};

struct SpacingRow {
    const char* label;
    uint32_t unit;
    float value;
};

// Default spacing values with the labels of the spacing settings pages, kept exactly as those pages show them.
constexpr SpacingRow kSpacing[kSpacingCount] = {
    {"Overhang adjustment", 1, 0.0f},  // 0
    {"Horizontal gap", 1, 10.0f},  // 1
    {"Line horizontal gap", 1, 25.0f},  // 2
    {"Line thickness", 1, 5.8f},  // 3
    {"Numerator height", 1, 15.0f},  // 4
    {"Denominator depth", 1, 75.0f},  // 5
    {"Bar overhang", 1, 15.0f},  // 6
    {"Bar thickness", 2, 0.35f},  // 7
    {"Sub-bar thickness", 2, 0.28f},  // 8
    {"Slash/Diagonal gap", 1, 10.0f},  // 9
    {"Limit height", 1, 50.0f},  // 10
    {"Limit depth", 1, 0.0f},  // 11
    {"Minimum gap", 2, 1.0f},  // 12
    {"Superscript height", 1, 43.0f},  // 13
    {"Subscript depth", 1, 7.5f},  // 14
    {"Superscript Before gap", 1, 5.0f},  // 15
    {"Superscript After gap", 1, 10.0f},  // 16
    {"Row spacing", 1, 130.0f},  // 17
    {"Column spacing", 1, 60.0f},  // 18
    {"Line thickness", 2, 0.35f},  // 19
    {"Horizontal overhang", 1, 10.0f},  // 20
    {"Vertical overhang", 1, 0.0f},  // 21
    {"Radical height", 1, 90.0f},  // 22
    {"Radical depth", 1, 15.0f},  // 23
    {"Script vertical gap", 1, 15.0f},  // 24
    {"Script horizontal gap", 1, 0.0f},  // 25
    {"Radical gap", 1, 10.0f},  // 26
    {"Radical overhang", 1, 5.0f},  // 27
    {"Radical line thickness", 2, 0.35f},  // 28
    {"Minimum gap", 1, 10.0f},  // 29
    {"Over box height", 1, 10.0f},  // 30
    {"Under box depth", 1, 50.0f},  // 31
    {"Large operator gap", 1, 20.0f},  // 32
    {"Embellishment height", 1, 80.0f},  // 33
    {"Embellishment depth", 1, 25.0f},  // 34
    {"Line thickness", 2, 0.35f},  // 35
    {"Minimum gap above", 1, 5.0f},  // 36
    {"Embellishment height", 1, 60.0f},  // 37
    {"", 1, 50.0f},  // 38
    {"Prime height", 1, 50.0f},  // 39
    {"Minimum gap", 1, 10.0f},  // 40
    {"Height", 1, 85.0f},  // 41
    {"Depth", 1, 15.0f},  // 42
    {"Frame Side gap", 1, 10.0f},  // 43
    {"Minimum gap", 1, 10.0f},  // 44
    {"Frame thickness", 2, 0.45f},  // 45
    {"Top Overhang", 1, -10.0f},  // 46
    {"Through line thickness", 2, 0.38f},  // 47
    {"Over arrow height", 1, 80.0f},  // 48
    {"Under arrow depth", 1, 25.0f},  // 49
    {"Long arrow over gap", 1, 15.0f},  // 50
    {"Long arrow under gap", 1, 85.0f},  // 51
    {"", 1, 8.0f},  // 52
    {"", 1, 15.0f},  // 53
    {"", 2, 1.5f},  // 54
    {"Line spacing", 1, 150.0f},  // 55
    {"Sub-line spacing", 1, 130.0f},  // 56
    {"Left Margin", 2, 2.0f},  // 57
    {"Right Margin", 2, 2.0f},  // 58
    {"Top Margin", 2, 1.0f},  // 59
    {"Bottom Margin", 2, 1.0f},  // 60
    {"Line height adjustment", 1, 0.0f},  // 61
    {"Subscript Before gap", 1, 5.0f},  // 62
    {"Subscript After gap", 1, 10.0f},  // 63
    {"Long arrow length", 2, 10.0f},  // 64
    {"Min. Line gap", 2, 2.0f},  // 65
    {"Min. Sub line gap", 2, 1.0f},  // 66
    {"Vertical Fences", 1, 330.0f},  // 67
    {"Horizontal Fences", 1, 250.0f},  // 68
    {"Variable Integrals", 1, 0.0f},  // 69
    {"Min. arrow width", 1, 50.0f},  // 70
    {"Min. line width", 1, 50.0f},  // 71
    {"Arrow head overhang", 1, 5.0f},  // 72
    {"Left overhang", 1, 3.0f},  // 73
    {"Tail line thickness", 2, 0.7f},  // 74
    {"Minimum field width", 1, 50.0f},  // 75
    {"Tail-end elevation", 1, 30.0f},  // 76
    {"Tail-end height", 1, 5.0f},  // 77
    {"Tail-end width", 1, 4.0f},  // 78
    {"Tail width", 1, 12.0f},  // 79
    {"Slope width", 1, 37.0f},  // 80
    {"Width ratio factor", 1, 50.0f},  // 81
    {"Max width for tall radical", 1, 200.0f},  // 82
    {"Minimum field width", 1, 50.0f},  // 83
    {"Incremental unit for fixed fence", 1, 25.0f},  // 84
    {"Tail-end thickness", 2, 0.5f},  // 85
    {"Arrow tail overhang", 1, 0.0f},  // 86
    {"Superscript adjustment", 1, -35.0f},  // 87
    {"Subscript adjustment", 1, 0.0f},  // 88
    {"Superscript Before gap", 1, 5.0f},  // 89
    {"Subscript Before gap", 1, 5.0f},  // 90
    {"Tolerance to align with Char super/subscript", 1, 0.0f},  // 91
    {"Max height to stay inbetween script boxes", 1, 50.0f},  // 92
    {"Min. Line gap", 2, 1.0f},  // 93
    {"Sub-box line thickness", 1, 60.0f},  // 94
    {"Minimum gap to bar", 1, 10.0f},  // 95
    {"Min. Ascent reserve", 1, 50.0f},  // 96
    {"Min. Descent reserve", 1, 15.0f},  // 97
    {"Baseline displacement", 1, 15.0f},  // 98
    {"Bold line thickness adjustment", 1, 20.0f},  // 99
    {"Prime offset", 1, 7.5f},  // 100
    {"Left Prime offset", 1, 7.5f},  // 101
    {"Prime After gap", 1, 10.0f},  // 102
    {"LSuperscript After gap", 1, 5.0f},  // 103
    {"LSubscript After gap", 1, 5.0f},  // 104
    {"Right overhang", 1, 3.0f},  // 105
    {"Italic overhang", 1, 10.0f},  // 106
    {"Italic overhang", 1, 10.0f},  // 107
    {"Right accent offset", 2, 0.5f},  // 108
    {"Upper accent gap", 2, 1.0f},  // 109
    {"Left accent offset", 2, 0.5f},  // 110
    {"Left/Right accent height", 1, 0.0f},  // 111
    {"Overprint Black Limit", 1, 95.0f},  // 112
    {"Integral subbox shift", 1, -30.0f},  // 113
    {"Integral circle size", 1, 100.0f},  // 114
    {"Superscript Bfr gap for curved Fences", 1, 0.0f},  // 115
    {"Subscript Bfr gap for curved Fences", 1, 0.0f},  // 116
    {"Max. Equation Width", 4, 0.0f},  // 117
    {"Sub-Superscript gap", 1, -5.0f},  // 118
    {"Integral box gap", 1, 20.0f},  // 119
    {"Script gap raising ratio", 1, 200.0f},  // 120
    {"", 1, 2.0f},  // 121
    {"Fake Bold face Shift", 1, 2.0f},  // 122
    {"", 1, 1.0f},  // 123
    {"Minimum gap below", 1, 5.0f},  // 124
    {"Nested bar/arrow gap", 1, 25.0f},  // 125
    {"Angle division width", 1, 50.0f},  // 126
    {"Angle division height", 1, 80.0f},  // 127
    {"Line btwn Boxes Overhang", 1, 0.0f},  // 128
    {"Integral vertical shift", 1, 0.0f},  // 129
    {"Shift the EPS Baseline", 1, 0.0f},  // 130
    {"Bottom Overhang", 1, -10.0f},  // 131
    {"Side Overhang", 1, 5.0f},  // 132
    {"", 0, 0.0f},  // 133
    {"", 1, 22.0f},  // 134
    {"Circle line thickness", 2, 0.55f},  // 135
    {"Circle Min. gap", 1, 10.0f},  // 136
    {"Corner Width", 1, 30.0f},  // 137
    {"Corner Height", 1, 30.0f},  // 138
    {"Corner Side gap", 1, 20.0f},  // 139
    {"", 1, 35.0f},  // 140
    {"", 1, 5.0f},  // 141
    {"", 1, 20.0f},  // 142
    {"", 0, 1.0f},  // 143
    {"Center arrow height", 1, 0.0f},  // 144
};

constexpr float kSizePercents[kSizeCount] = {0, 50, 35, 145, 70, 125, 75, 50, 160, 80, 25};

struct StyleRow {
    const char* face;
    uint32_t bits;
};

// The eleven roles of one style set: Math Default, Function, Variable, L.C. Greek, U.C. Greek, Vector, Number,
// Text, User 1, User 2, Operator.
constexpr StyleRow kStyleSet[11] = {
    {"QXCenturyNew", 0},      {"QXCenturyNew", 0}, {"QXCenturyNew", 2},    {"QXCenturyOldGreek", 2},
    {"QXCenturyOldGreek", 0}, {"QXCenturyNew", 1}, {"QXCenturyNew", 0},    {"Times New Roman", 0},
    {"Courier New", 0},       {"Times New Roman", 0}, {"QXCenturyNew", 0},
};

constexpr const char* kFontNames[kFontSets * kFontSlots] = {
    "QXCenturyNew", "QXCenturyNew", "QXCenturyOldGreek", "QXCenturyNew", "QXCenturyOldGreek", "QXArrow",
    "QXBinary", "QXNegate", "QXRelation", "QXVariable2", "QXEtc", "QXExtra", "QXVariableF", "QXVariableF",
    "QXVariableF", "QXVariableF",
    "QXTimes", "QXTimes", "QXGreek", "QXTimes", "QXGreek", "QXArrow", "QXBinary", "QXNegate", "QXRelation",
    "QXVariable2", "QXEtc", "QXExtra", "QXVariableF", "QXVariableF", "QXVariableF", "QXVariableF",
    "QXa Century", "QXa Century", "QXa Greek", "QXa Century", "QXa Greek", "QXa Arrow", "QXa Binary",
    "QXa Negate", "QXa Relation", "QXa Variable2", "QXa Etc", "QXa Extra", "QXVariableF", "QXVariableF",
    "QXVariableF", "QXVariableF",
};

}  // namespace

constexpr svg_font_face svg_font_faces[kSvgFontFaceCount] = {
    {"QXa Fermat", 2501},
    {"QXa Fermat-bold", 2502},
    {"QXa Fraktur", 2503},
    {"QXa Fraktur-bold", 2504},
    {"QXa Pascal", 2505},
    {"QXa Pascal-bold", 2506},
    {"QXArrow", 2507},
    {"QXArrow-bold", 2508},
    {"QXArrow-bold-italic", 2509},
    {"QXArrow-italic", 2510},
    {"QXBinary", 2511},
    {"QXBinary-bold", 2512},
    {"QXBinary-bold-italic", 2513},
    {"QXBinary-italic", 2514},
    {"QXCenturyNew", 2515},
    {"QXCenturyNew-bold", 2516},
    {"QXCenturyNew-bold-italic", 2517},
    {"QXCenturyNew-italic", 2518},
    {"QXCenturyOld", 2519},
    {"QXCenturyOld-bold", 2520},
    {"QXCenturyOld-bold-italic", 2521},
    {"QXCenturyOld-italic", 2522},
    {"QXCenturyOldGreek", 2523},
    {"QXCenturyOldGreek-bold", 2524},
    {"QXCenturyOldGreek-bold-italic", 2525},
    {"QXCenturyOldGreek-italic", 2526},
    {"QXEtc", 2527},
    {"QXEtc-bold", 2528},
    {"QXEtc-bold-italic", 2529},
    {"QXEtc-italic", 2530},
    {"QXExtra", 2531},
    {"QXExtra-bold", 2532},
    {"QXExtra-bold-italic", 2533},
    {"QXExtra-italic", 2534},
    {"QXGreek", 2535},
    {"QXGreek-bold", 2536},
    {"QXGreek-bold-italic", 2537},
    {"QXGreek-italic", 2538},
    {"QXNegate", 2539},
    {"QXNegate-bold", 2540},
    {"QXNegate-bold-italic", 2541},
    {"QXNegate-italic", 2542},
    {"QXRelation", 2543},
    {"QXRelation-bold", 2544},
    {"QXRelation-bold-italic", 2545},
    {"QXRelation-italic", 2546},
    {"QXTextBook", 2547},
    {"QXTextBook-bold", 2548},
    {"QXTextBook-bold-italic", 2549},
    {"QXTextBook-italic", 2550},
    {"QXTimes", 2551},
    {"QXTimes-bold", 2552},
    {"QXTimes-bold-italic", 2553},
    {"QXTimes-italic", 2554},
    {"QXVariable", 2555},
    {"QXVariable-bold", 2556},
    {"QXVariable2", 2557},
    {"QXVariable2-bold", 2558},
    {"QXVariableA", 2559},
    {"QXVariableA-bold", 2560},
    {"QXVariableB", 2561},
    {"QXVariableB-bold", 2562},
    {"QXVariableC", 2563},
    {"QXVariableC-bold", 2564},
    {"QXVariableD", 2565},
    {"QXVariableD-bold", 2566},
    {"QXVariableF", 2567},
    {"QXVariableF-bold", 2568},
    {"QXa Century", 2569},
    {"QXa Century-bold", 2570},
    {"QXa Century-italic", 2571},
    {"QXa Century-bold-italic", 2572},
    {"QXa TextBook", 2573},
    {"QXa TextBook-bold", 2574},
    {"QXa TextBook-italic", 2575},
    {"QXa TextBook-bold-italic", 2576},
    {"QXa Greek", 2577},
    {"QXa Greek-bold", 2578},
    {"QXa Greek-bold-italic", 2579},
    {"QXa Greek-italic", 2580},
    {"QXa Variable", 2581},
    {"QXa Variable-bold", 2582},
    {"QXa Variable2", 2583},
    {"QXa Variable2-bold", 2584},
    {"QXa VariableA", 2585},
    {"QXa VariableA-bold", 2586},
    {"QXa VariableB", 2587},
    {"QXa VariableB-bold", 2588},
    {"QXa VariableC", 2589},
    {"QXa VariableC-bold", 2590},
    {"QXa VariableD", 2591},
    {"QXa VariableD-bold", 2592},
    {"QXa VariableF", 2593},
    {"QXa VariableF-bold", 2594},
    {"QXa Arrow", 2595},
    {"QXa Arrow-bold", 2596},
    {"QXa Arrow-bold-italic", 2597},
    {"QXa Arrow-italic", 2598},
    {"QXa Binary", 2599},
    {"QXa Binary-bold", 2600},
    {"QXa Binary-bold-italic", 2601},
    {"QXa Binary-italic", 2602},
    {"QXa Etc", 2603},
    {"QXa Etc-bold", 2604},
    {"QXa Etc-bold-italic", 2605},
    {"QXa Etc-italic", 2606},
    {"QXa Extra", 2607},
    {"QXa Extra-bold", 2608},
    {"QXa Extra-bold-italic", 2609},
    {"QXa Extra-italic", 2610},
    {"QXa Negate", 2611},
    {"QXa Negate-bold", 2612},
    {"QXa Negate-bold-italic", 2613},
    {"QXa Negate-italic", 2614},
    {"QXa Relation", 2615},
    {"QXa Relation-bold", 2616},
    {"QXa Relation-bold-italic", 2617},
    {"QXa Relation-italic", 2618},
};

namespace {

constexpr const char* kLeftDelimiters[] = {"{:", "(:", "langle", "lfloor", "lceiling", "|~", "ulcorner", "llcorner"};
constexpr const char* kRightDelimiters[] = {":}", ":)", "rangle", "rfloor", "rceiling", "~|", "urcorner", "lrcorner"};
constexpr const char* kSymbolCommands[] = {"\\unlhd", "\\unrhd", "\\leadsto", "\\pounds", "\\dag", "\\ddag", "\\Join"};
constexpr const char* kNewLine[] = {"newline"};
constexpr const char* kSizeCommands[] = {"\\tiny", "\\scriptsize", "\\footnotesize", "\\small", "\\normalsize",
                                         "\\large", "\\Large", "\\LARGE", "\\huge", "\\Huge"};
constexpr const char* kEmpty[] = {""};

struct KeywordList {
    const char* const* items;
    uint32_t count;
};

constexpr KeywordList kKeywordLists[kTexKeywordLists] = {
    {kLeftDelimiters, 8}, {kRightDelimiters, 8}, {kSymbolCommands, 7}, {kNewLine, 1}, {kSizeCommands, 10},
    {kEmpty, 1},
};

}  // namespace

const ceqn_function* Function(uint32_t i) {
    struct Table {
        ceqn_function* items[kFunctionCount];
        Table() {
            for (uint32_t k = 0; k < kFunctionCount; ++k) {
                items[k] = new ceqn_function(kFunctions[k].name, kFunctions[k].value);
            }
        }
        ~Table() {
            for (ceqn_function* f : items) {
                delete f;
            }
        }
    };
    static const Table table;
    return i < kFunctionCount ? table.items[i] : nullptr;
}

const ceqn_style& DefaultStyle(uint32_t i) {
    struct Table {
        ceqn_style styles[kStyleCount];
        Table() {
            for (uint32_t k = 0; k < kStyleCount; ++k) {
                const StyleRow& row = kStyleSet[k % 11];
                styles[k] = ceqn_style(row.face, row.bits);
            }
            // The Math Default of the third set is bold.
            styles[22] = ceqn_style("QXCenturyNew", 1);
        }
    };
    static const Table table;
    return table.styles[i < kStyleCount ? i : 0];
}

const cunit& DefaultSize(uint32_t i) {
    struct Table {
        cunit sizes[kSizeCount];
        Table() {
            sizes[0] = cunit(cunit::kPoint, 12.0f);
            for (uint32_t k = 1; k < kSizeCount; ++k) {
                sizes[k] = cunit(cunit::kPercent, kSizePercents[k]);
            }
        }
    };
    static const Table table;
    return table.sizes[i < kSizeCount ? i : 0];
}

const cunit& DefaultSpacing(uint32_t i) {
    struct Table {
        cunit values[kSpacingCount];
        Table() {
            for (uint32_t k = 0; k < kSpacingCount; ++k) {
                values[k] = cunit(kSpacing[k].unit, kSpacing[k].value);
            }
        }
    };
    static const Table table;
    return table.values[i < kSpacingCount ? i : 0];
}

const char* SpacingLabel(uint32_t i) {
    return i < kSpacingCount ? kSpacing[i].label : "";
}

const mystring& DefaultFont(uint32_t index) {
    struct Table {
        mystring names[kFontSets * kFontSlots];
        Table() {
            for (uint32_t k = 0; k < kFontSets * kFontSlots; ++k) {
                names[k] = kFontNames[k];
            }
        }
    };
    static const Table table;
    return table.names[index < kFontSets * kFontSlots ? index : 0];
}

uint32_t FindSvgFontResource(const char* name) {
    if (name == nullptr) {
        return 0;
    }
    for (const svg_font_face& face : svg_font_faces) {
        if (std::strcmp(face.name, name) == 0) {
            return face.resource;
        }
    }
    return 0;
}

uint32_t TexKeywordCount(tex_keywords list) {
    const auto i = static_cast<uint32_t>(list);
    return i < kTexKeywordLists ? kKeywordLists[i].count : 0;
}

const char* TexKeyword(tex_keywords list, uint32_t i) {
    const auto l = static_cast<uint32_t>(list);
    if (l >= kTexKeywordLists || i >= kKeywordLists[l].count) {
        return nullptr;
    }
    return kKeywordLists[l].items[i];
}

}  // namespace startup_tables
