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
// Every name is two or more ASCII letters: a reader may rule out a run with another character, or a single letter,
// without looking a name up.
inline constexpr bool AllLetters() {
    for (const name_row& row : kRows) {
        if (row.name.size() < 2) {
            return false;
        }
        for (const char c : row.name) {
            if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) {
                return false;
            }
        }
    }
    return true;
}
static_assert(std::size(kRows) == 49 && InByteOrder() && AllLetters());
} // namespace detail

inline constexpr std::span<const name_row> Rows() { return kRows; }

// The operator words: the names LaTeX documents declare as operators (\DeclareMathOperator) and the web renderers
// define (\lcm, \rank, \argmax ...). Every notation reads each as a function name, set upright in the Function
// style as the names above are; the window does not take them from typed letters, so the Function style they are
// read in is their own. Names that take limits under and over them in display style say so.
struct word_row {
    std::string_view name;
    bool limits_below;
};

inline constexpr word_row kOperatorWords[] = {
    {"Arg", false},      {"Aut", false},      {"Cov", false},      {"End", false},      {"Hom", false},
    {"Ker", false},      {"Log", false},      {"Res", false},      {"Span", false},     {"Spec", false},
    {"Tr", false},       {"Var", false},      {"adj", false},      {"arccosh", false},  {"arccot", false},
    {"arccsc", false},   {"arcctg", false},   {"arcosh", false},   {"arcsec", false},   {"arcsinh", false},
    {"arctanh", false},  {"arctg", false},    {"argmax", true},    {"argmin", true},    {"arsinh", false},
    {"artanh", false},   {"ch", false},       {"cis", false},      {"coker", false},    {"cotg", false},
    {"csch", false},     {"ctg", false},      {"cth", false},      {"curl", false},     {"diag", false},
    {"dom", false},      {"erf", false},      {"erfc", false},     {"essinf", true},    {"esssup", true},
    {"grad", false},     {"id", false},       {"im", false},       {"lcm", false},      {"ord", false},
    {"plim", true},      {"rank", false},     {"rot", false},      {"sech", false},     {"sgn", false},
    {"sh", false},       {"sign", false},     {"span", false},     {"spec", false},     {"supp", false},
    {"tg", false},       {"th", false},       {"tr", false},       {"trace", false},    {"vol", false},
};

namespace detail {
inline constexpr bool WordsInByteOrder() {
    for (size_t i = 1; i < std::size(kOperatorWords); ++i) {
        if (!(kOperatorWords[i - 1].name < kOperatorWords[i].name)) {
            return false;
        }
    }
    return true;
}
inline constexpr bool WordsApart() {
    for (const word_row& word : kOperatorWords) {
        for (const name_row& row : kRows) {
            if (word.name == row.name) {
                return false;
            }
        }
    }
    return true;
}
static_assert(WordsInByteOrder() && WordsApart());
} // namespace detail

// The operator word of that name; null for any other text.
inline constexpr const word_row* FindOperatorWord(std::string_view name) {
    for (const word_row& word : kOperatorWords) {
        if (word.name == name) {
            return &word;
        }
    }
    return nullptr;
}

// Whether the text is a function word the other notations read as a function name: a name above that they know,
// or an operator word. `limitsBelow` (when given) says whether it takes its limits under and over it.
inline constexpr bool IsFunctionWord(std::string_view name, bool* limitsBelow = nullptr) {
    for (const name_row& row : kRows) {
        if (row.in_other_notations && row.name == name) {
            if (limitsBelow != nullptr) {
                *limitsBelow = row.limits_below;
            }
            return true;
        }
    }
    const word_row* word = FindOperatorWord(name);
    if (word != nullptr && limitsBelow != nullptr) {
        *limitsBelow = word->limits_below;
    }
    return word != nullptr;
}

} // namespace function_names
