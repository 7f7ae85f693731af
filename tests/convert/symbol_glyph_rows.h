// Symbol rows whose glyphs are not signs of their own: the pieces and first sized designs the layout assembles and
// sizes stretchy signs from, and accent marks. The converters write those through the sign's or accent's template.
#pragma once

#include <utility>
#include <vector>

namespace symbolrows {

// The segments (top, middle, extension and bottom pieces) of the stretched braces, brackets, parentheses and
// integrals.
inline std::vector<int> Segments() {
    std::vector<int> ids;
    for (const auto& [first, last] : {std::pair{73, 78}, {111, 124}, {229, 231}, {354, 357}, {359, 361}, {363, 365},
                                      {367, 372}, {479, 482}, {484, 486}, {488, 490}, {532, 534}, {536, 538}}) {
        for (int id = first; id <= last; ++id) {
            ids.push_back(id);
        }
    }
    return ids;
}

// The first sized designs of stretchy signs that have no symbol character of their own.
inline const std::vector<int> kUnnamedDesigns = {242, 243, 244, 393, 524, 529, 535, 642};

// The bar and double acute accent marks.
inline const std::vector<int> kAccentMarks = {71, 542};

// Numbers the symbol table does not hold.
inline const std::vector<int> kUnheld = {710, 711};

}  // namespace symbolrows
