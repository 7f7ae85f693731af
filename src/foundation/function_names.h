// The function names: the one list the window's recognition of typed letters, the TeX dialect and the readers and
// writers of the other notations ask. A run of letters spelling one of them is a function name, set upright.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string_view>

namespace function_names {

struct name_row {
    std::string_view name;
    // Whether the name sets its scripts under and over it in display style (lim, max, det ...).
    bool limits_below;
    // Whether LaTeX, MathML and AsciiMath read and write the name as a function name too. Not so: names whose TeX
    // word means something else there (\int an integral, \Re a letter, \injlim and the \var... limits drawn with
    // marks of their own) and names no other notation knows (glb, imz, rez). The LaTeX and MathML readers take Re,
    // as a run of upright letters, for the name all the same (the real part).
    bool in_other_notations;
};

// Every name, in byte order of the names (names with the same first letter are consecutive).
inline constexpr name_row kRows[] = {
    {"Im", false, true},       {"Pr", true, true},        {"Re", false, false},      {"arccos", false, true},
    {"arcsin", false, true},   {"arctan", false, true},   {"arg", false, true},      {"bmod", false, true},
    {"cos", false, true},      {"cosec", false, true},    {"cosh", false, true},     {"cot", false, true},
    {"coth", false, true},     {"cov", false, true},      {"csc", false, true},      {"deg", false, true},
    {"det", true, true},       {"dim", false, true},      {"exp", false, true},      {"gcd", true, true},
    {"glb", true, false},      {"hom", false, true},      {"imz", false, false},     {"inf", true, true},
    {"injlim", true, false},   {"int", false, false},     {"ker", false, true},      {"lg", false, true},
    {"lim", true, true},       {"liminf", true, true},    {"limsup", true, true},    {"ln", false, true},
    {"log", false, true},      {"max", true, true},       {"min", true, true},       {"mod", false, true},
    {"pmod", false, true},     {"projlim", true, false},  {"rez", false, false},     {"sec", false, true},
    {"sin", false, true},      {"sinh", false, true},     {"sup", true, true},       {"tan", false, true},
    {"tanh", false, true},     {"varinjlim", true, false}, {"varliminf", true, false}, {"varlimsup", true, false},
    {"varprojlim", true, false},
};

namespace detail {
inline constexpr bool InByteOrder() {
    for (size_t i = 1; i < std::size(kRows); ++i) {
        if (!(kRows[i - 1].name < kRows[i].name)) {
            return false;
        }
    }
    return true;
}
static_assert(std::size(kRows) == 49 && InByteOrder());
} // namespace detail

inline constexpr std::span<const name_row> Rows() { return kRows; }

} // namespace function_names
