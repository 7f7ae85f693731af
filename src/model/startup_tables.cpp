/*
 * Holds the model's built-in defaults as constant arrays and hands them out by index. Where
 * callers need objects rather than plain data, the accessor has a local Table whose constructor
 * converts the rows once, on the first call, and later calls only index into it. Style, size,
 * spacing and font lookups return references and answer an index out of range with entry 0;
 * function and keyword lookups return null instead. Labels and keywords are read straight from the
 * arrays, without a Table.
 */
#include "model/startup_tables.h"

#include <string>

#include "foundation/function_names.h"


namespace startup_tables {

namespace {

// A row is known only by its place in kSpacing, which is the index DefaultSpacing and SpacingLabel
// take. Labels cannot serve as keys because they repeat: "Line thickness" stands at 3, 19 and 35.
// Inserting or moving a row therefore renumbers the entries after it.
struct SpacingRow {
    const char* label;
    // Handed unchanged to cunit as its unit, so it must be a number cunit understands.
    uint32_t unit;
    // Read in the row's own unit, so values of different rows compare only when their units match;
    // it may be negative, as -35 at entry 87.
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

// Place 0 only keeps the indexes aligned: DefaultSize starts its loop at 1 and gives size 0 in
// points.
constexpr float kSizePercents[kSizeCount] = {0, 50, 35, 145, 70, 125, 75, 50, 160, 80, 25};

struct StyleRow {
    // The bits go to ceqn_style as they are; 1 is the bold that DefaultStyle also gives to style
    // 22.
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

// One flat array, with slot t of set s at s * 16 + t: slot 5 of the third set is 2 * 16 + 5 = 37,
// "QXa Arrow". The array's size is fixed, so a dropped name would shift the ones after it and
// leave a null pointer at the end.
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


namespace {

// Left and right delimiters correspond by place, as "langle" and "rangle" both at 2, so a change
// to one list needs its partner in the other.
constexpr const char* kLeftDelimiters[] = {"{:", "(:", "langle", "lfloor", "lceiling", "|~", "ulcorner", "llcorner"};
constexpr const char* kRightDelimiters[] = {":}", ":)", "rangle", "rfloor", "rceiling", "~|", "urcorner", "lrcorner"};
// These strings and the size commands include the leading backslash; the delimiters and "newline"
// do not.
constexpr const char* kSymbolCommands[] = {"\\unlhd", "\\unrhd", "\\leadsto", "\\pounds", "\\dag", "\\ddag", "\\Join"};
constexpr const char* kNewLine[] = {"newline"};
// "\large", "\Large" and "\LARGE" differ only in case, so a comparison has to respect case to tell
// them apart.
constexpr const char* kSizeCommands[] = {"\\tiny", "\\scriptsize", "\\footnotesize", "\\small", "\\normalsize",
                                         "\\large", "\\Large", "\\LARGE", "\\huge", "\\Huge"};
constexpr const char* kEmpty[] = {""};

// Gives lists of different lengths one type; the length is stored because a pointer to the first
// item no longer carries it.
struct KeywordList {
    const char* const* items;
    uint32_t count;
};

// The order must follow the values of tex_keywords, since the accessors use the enum value as the
// index. The counts are written by hand: one too large would let TexKeyword read past its array,
// and one too small would hide the last strings.
constexpr KeywordList kKeywordLists[kTexKeywordLists] = {
    {kLeftDelimiters, 8}, {kRightDelimiters, 8}, {kSymbolCommands, 7}, {kNewLine, 1}, {kSizeCommands, 10},
    {kEmpty, 1},
};

}  // namespace

const ceqn_function* Function(uint32_t i) {
    struct Table {
        // All entries start as null, so those the constructor does not reach stay null and
        // Function returns null for them as well.
        ceqn_function* items[kFunctionCount] = {};
        Table() {
            // Stops at the shorter of the two lengths: with 40 rows, entries 40 to 48 would stay
            // null, and rows beyond 49 would be ignored.
            for (uint32_t k = 0; k < kFunctionCount && k < function_names::Rows().size(); ++k) {
                // The std::string built from the name below lives until the end of that statement,
                // so its c_str() is valid during the constructor call and not afterwards.
                const function_names::name_row& row = function_names::Rows()[k];
                // The value is 0 for a name that takes limits below it.
                items[k] = new ceqn_function(std::string(row.name).c_str(), row.limits_below ? 0 : 1);
            }
        }
        // The table owns its functions and frees them when statics are destroyed at exit, so
        // callers must not delete what Function returns. Deleting an entry left null does nothing.
        ~Table() {
            for (ceqn_function* f : items) {
                delete f;
            }
        }
    };
    // Built when control first passes here; the language makes concurrent first calls wait until
    // the constructor is done.
    static const Table table;
    return i < kFunctionCount ? table.items[i] : nullptr;
}

const ceqn_style& DefaultStyle(uint32_t i) {
    struct Table {
        ceqn_style styles[kStyleCount];
        Table() {
            // Repeats the eleven rows for three sets: style 19 takes row 19 % 11 = 8, "Courier
            // New". The loop also fills place 22 from row 0, so the assignment that replaces it
            // has to come after.
            for (uint32_t k = 0; k < kStyleCount; ++k) {
                const StyleRow& row = kStyleSet[k % 11];
                styles[k] = ceqn_style(row.face, row.bits);
            }
            // The Math Default of the third set is bold.
            styles[22] = ceqn_style("QXCenturyNew", 1);
        }
    };
    static const Table table;
    // Index 33 or above quietly gives style 0, so a wrong index shows up as a plausible style and
    // not as a failure.
    return table.styles[i < kStyleCount ? i : 0];
}

const cunit& DefaultSize(uint32_t i) {
    struct Table {
        cunit sizes[kSizeCount];
        Table() {
            // The one absolute size; the others are percentages, such as 145 percent for size 3.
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
                // Entry 7, for example, becomes a cunit of unit 2 and value 0.35.
                values[k] = cunit(kSpacing[k].unit, kSpacing[k].value);
            }
        }
    };
    static const Table table;
    return table.values[i < kSpacingCount ? i : 0];
}

const char* SpacingLabel(uint32_t i) {
    // Unlike DefaultSpacing, this does not fall back to entry 0: index 145 gives an empty label
    // there but the value of "Overhang adjustment" from DefaultSpacing. The pointer is to a string
    // literal and stays valid throughout.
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
    // Only the flat index is checked. Slot 16 of the first set is not caught: it is index 16, the
    // first name of the second set.
    return table.names[index < kFontSets * kFontSlots ? index : 0];
}


uint32_t TexKeywordCount(tex_keywords list) {
    const auto i = static_cast<uint32_t>(list);
    // An unknown list counts 0, so a loop bounded by this count does not run.
    return i < kTexKeywordLists ? kKeywordLists[i].count : 0;
}

const char* TexKeyword(tex_keywords list, uint32_t i) {
    const auto l = static_cast<uint32_t>(list);
    // The list is tested first because the second test reads kKeywordLists[l], which must not
    // happen with l out of range.
    if (l >= kTexKeywordLists || i >= kKeywordLists[l].count) {
        return nullptr;
    }
    return kKeywordLists[l].items[i];
}

}  // namespace startup_tables
