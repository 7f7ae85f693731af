#include "mtef/mtef_tables.h"

#include <array>

namespace {

using Table = std::array<uint16_t, 256>;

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

constexpr MtefCodeEntry kExpand[] = {
    {40, 3},   {41, 4},   {65, 15},  {66, 16},  {67, 30},  {68, 29},  {69, 31},  {91, 5},   {93, 6},
    {97, 22},  {98, 22},  {99, 24},  {100, 24}, {101, 9},  {102, 10}, {123, 7},  {125, 8},  {233, 13},
    {235, 11}, {242, 1},  {249, 14}, {251, 12},
};

constexpr Table Build(std::span<const MtefCodeEntry> entries) {
    Table table{};
    for (uint16_t& value : table) {
        value = kMtefNoEntry;
    }
    for (const MtefCodeEntry& entry : entries) {
        table[entry.code] = entry.value;
    }
    return table;
}

constexpr Table kGreekTable = Build(kGreek);
constexpr Table kSymbolTable = Build(kSymbol);
constexpr Table kExpandTable = Build(kExpand);

}  // namespace

std::span<const MtefCodeEntry> mtef_greek_entries() { return kGreek; }
std::span<const MtefCodeEntry> mtef_v3_symbol_entries() { return kSymbol; }
std::span<const MtefCodeEntry> mtef_v3_expand_entries() { return kExpand; }

uint16_t mtef_greek_table(uint8_t code) { return kGreekTable[code]; }
uint16_t mtef_v3_symbol_table(uint8_t code) { return kSymbolTable[code]; }
uint16_t mtef_v3_expand_table(uint8_t code) { return kExpandTable[code]; }
