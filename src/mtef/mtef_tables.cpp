/*
 * Turns a character byte into a symbol row or stretchy-symbol subtype with a single array read.
 * Short lists of code and value pairs are the only data to edit; Build expands each one at compile
 * time into a 256-slot table, and the lookup functions index those tables. The span functions hand
 * out the lists themselves, for callers that need to walk the entries. Everything is constant, so
 * calls can come in any order and share no changing state.
 */
#include "mtef/mtef_tables.h"

#include <array>

namespace {

using Table = std::array<uint16_t, 256>;

// Value 0 is a real result here (code 65), so 0 can't mean "no entry". Codes 85 and 161 both give
// 48, so the mapping can't be reversed to a single code.
constexpr MtefCodeEntry kGreek[] = {
    {65, 0},    {66, 2},    {67, 5},    {68, 7},    {69, 10},   {70, 32},   {71, 14},   {72, 11},   {73, 16},
    {74, 512},  {75, 18},   {76, 19},   {77, 27},   {78, 28},   {79, 30},   {80, 33},   {81, 45},   {82, 36},
    {83, 41},   {84, 44},   {85, 48},   {86, 507},  {87, 29},   {88, 52},   {89, 34},   {90, 53},   {97, 57},
    {98, 81},   {99, 133},  {100, 163}, {101, 183}, {102, 375}, {103, 197}, {104, 189}, {105, 233}, {106, 503},
    {107, 239}, {108, 240}, {109, 294}, {110, 339}, {111, 348}, {112, 376}, {113, 460}, {114, 400}, {115, 418},
    {116, 458}, {117, 498}, {118, 504}, {119, 347}, {120, 528}, {121, 391}, {122, 530}, {161, 48},
};

constexpr MtefCodeEntry kSymbol[] = {
    {34, 195},  {36, 192},  {39, 66},   {42, 63},   {43, 378},  {45, 291},  {60, 469},  {62, 472},  {64, 421},
    {67, 145},  {68, 222},  {81, 80},   {92, 459},  {94, 103},  {97, 286},  {98, 494},  {99, 47},   {102, 442},
    {104, 218}, {108, 181}, {109, 293}, {111, 134}, {112, 380}, {163, 257}, {165, 227}, {171, 252}, {172, 248},
    {173, 493}, {174, 401}, {175, 177}, {176, 543}, {177, 379}, {178, 464}, {179, 198}, {181, 390}, {182, 373},
    {183, 126}, {184, 169}, {185, 304}, {186, 188}, {187, 60},  {192, 56},  {193, 15},  {194, 35},  {195, 526},
    {196, 352}, {197, 350}, {198, 182}, {199, 128}, {200, 147}, {201, 451}, {202, 452}, {204, 437}, {205, 438},
    {206, 226}, {207, 321}, {208, 59},  {209, 301}, {213, 389}, {215, 129}, {216, 306}, {217, 522}, {218, 519},
    {219, 21},  {220, 20},  {221, 46},  {222, 37},  {223, 9},   {224, 167}, {225, 241}, {229, 450}, {241, 392},
    {242, 423},
};

// Several codes may share a subtype: 97 and 98 both give 22, 99 and 100 both give 24.
constexpr MtefCodeEntry kExpand[] = {
    {40, 3},   {41, 4},   {65, 15},  {66, 16},  {67, 30},  {68, 29},  {69, 31},  {91, 5},   {93, 6},
    {97, 22},  {98, 22},  {99, 24},  {100, 24}, {101, 9},  {102, 10}, {123, 7},  {125, 8},  {233, 13},
    {235, 11}, {242, 1},  {249, 14}, {251, 12},
};

constexpr MtefCodeEntry kV5Symbol[] = {
    {0x22, 195}, {0x24, 192}, {0x27, 66}, {0x2A, 63}, {0x2B, 378}, {0x2D, 291}, {0x3D, 187}, {0x40, 144}, {0x44, 7},
    {0x57, 29}, {0x5C, 459}, {0x5E, 103}, {0xA3, 257}, {0xA5, 227}, {0xAB, 252}, {0xAC, 248}, {0xAD, 493},
    {0xAE, 401}, {0xAF, 177}, {0xB0, 134}, {0xB1, 379}, {0xB3, 198}, {0xB4, 464}, {0xB5, 390}, {0xB6, 373},
    {0xB7, 126}, {0xB8, 169}, {0xB9, 304}, {0xBA, 188}, {0xBB, 60}, {0xC0, 56}, {0xC1, 15}, {0xC2, 35}, {0xC3, 526},
    {0xC4, 352}, {0xC5, 350}, {0xC6, 182}, {0xC7, 128}, {0xC8, 147}, {0xC9, 451}, {0xCA, 452}, {0xCB, 437},
    {0xCC, 437}, {0xCD, 438}, {0xCE, 226}, {0xCF, 321}, {0xD0, 59}, {0xD1, 301}, {0xD5, 389}, {0xD7, 129},
    {0xD8, 306}, {0xD9, 522}, {0xDA, 519}, {0xDB, 21}, {0xDC, 20}, {0xDD, 46}, {0xDE, 37}, {0xDF, 9}, {0xE0, 167},
    {0xE1, 241}, {0xE5, 450}, {0xF1, 392}, {0xF2, 423},
};

// Kept apart from kV5Symbol because the same byte can mean different rows in the two: 0x5C is 305
// here and 459 there.
constexpr MtefCodeEntry kV5MtExtra[] = {
    {0x3A, 419}, {0x3B, 420}, {0x3C, 469}, {0x3D, 269}, {0x3E, 472}, {0x3F, 202}, {0x40, 471}, {0x41, 471},
    {0x42, 172}, {0x43, 145}, {0x49, 84}, {0x4A, 288}, {0x4B, 246}, {0x4C, 130}, {0x4E, 162}, {0x4F, 162},
    {0x50, 366}, {0x51, 80}, {0x52, 287}, {0x53, 428}, {0x55, 86}, {0x56, 513}, {0x57, 435}, {0x5A, 305},
    {0x5B, 457}, {0x5C, 305}, {0x5D, 413}, {0x5E, 342}, {0x5F, 342}, {0x61, 286}, {0x62, 494}, {0x63, 47},
    {0x64, 85}, {0x65, 343}, {0x66, 442}, {0x67, 129}, {0x6C, 181}, {0x6D, 293}, {0x6F, 134}, {0x70, 380},
    {0x72, 218}, {0x80, 404}, {0x81, 404}, {0x82, 404}, {0x83, 405}, {0x84, 405}, {0x85, 405}, {0xA7, 242},
    {0xA8, 393},
};

// Entry order doesn't matter to the result, but if a code appeared twice the later entry would
// silently win.
constexpr Table Build(std::span<const MtefCodeEntry> entries) {
    Table table{};
    // Table{} starts as zeros, which would read as row 0, so every slot gets the marker before the
    // entries go in.
    for (uint16_t& value : table) {
        value = kMtefNoEntry;
    }
    for (const MtefCodeEntry& entry : entries) {
        // The code is a uint8_t, so it can't index past the 256 slots.
        table[entry.code] = entry.value;
    }
    return table;
}

constexpr Table kGreekTable = Build(kGreek);
constexpr Table kSymbolTable = Build(kSymbol);
constexpr Table kExpandTable = Build(kExpand);
constexpr Table kV5SymbolTable = Build(kV5Symbol);
constexpr Table kV5MtExtraTable = Build(kV5MtExtra);

}  // namespace

// The spans view static arrays, so they stay valid for the whole run. They hold listed entries
// only, never kMtefNoEntry.
std::span<const MtefCodeEntry> mtef_greek_entries() { return kGreek; }
std::span<const MtefCodeEntry> mtef_v3_symbol_entries() { return kSymbol; }
std::span<const MtefCodeEntry> mtef_v3_expand_entries() { return kExpand; }

// Any byte is a valid argument; one that isn't listed gives kMtefNoEntry, so check for it before
// using the result as a row.
uint16_t mtef_greek_table(uint8_t code) { return kGreekTable[code]; }
uint16_t mtef_v3_symbol_table(uint8_t code) { return kSymbolTable[code]; }
uint16_t mtef_v3_expand_table(uint8_t code) { return kExpandTable[code]; }

uint16_t mtef_v3_expand_code(uint16_t code) {
    // This test keeps the index inside the 256-slot table; for example 101 gives 9 here, while
    // 0x2329 goes on to the list below and also gives 9.
    if (code < 0x100) {
        return kExpandTable[code];
    }
    // The 16-bit codes of the same shapes: the corners and pieces of the symbol font's private area, the
    // Unicode floors, ceilings, angle brackets and bars.
    static constexpr struct {
        uint16_t code;
        uint16_t subtype;
    } kWide[] = {
        {0xF8EE, 13}, {0xF8F0, 11}, {0xF8F9, 14}, {0xF8FB, 12}, {0x2308, 13}, {0x2309, 14}, {0x230A, 11},
        {0x230B, 12}, {0x2329, 9},  {0x232A, 10}, {0x27E8, 9},  {0x27E9, 10}, {0x2016, 24}, {0x2225, 24},
        {0x2223, 22}, {0x2190, 29}, {0x2192, 30}, {0x2194, 31}, {0x222B, 1},  {0x23DE, 15}, {0x23DF, 16},
    };
    // The rows aren't sorted by code, so the search has to go through them one by one rather than
    // by halving.
    for (const auto& row : kWide) {
        if (row.code == code) {
            return row.subtype;
        }
    }
    return kMtefNoEntry;
}
std::span<const MtefCodeEntry> mtef_v5_symbol_entries() { return kV5Symbol; }
std::span<const MtefCodeEntry> mtef_v5_mtextra_entries() { return kV5MtExtra; }
uint16_t mtef_v5_symbol_table(uint8_t code) { return kV5SymbolTable[code]; }
uint16_t mtef_v5_mtextra_table(uint8_t code) { return kV5MtExtraTable[code]; }
