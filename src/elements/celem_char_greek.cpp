// The Greek letters among the symbols: automatic styles give them the Greek styles.
#include <algorithm>
#include <cstdint>
#include <iterator>

#include "elements/celem_char.h"

namespace {

// Classifies symbol ids as capital or small Greek letters by searching two fixed tables. The ids
// are scattered, so a range test would not work, and no id stands in both tables.
constexpr uint32_t kUpperGreek[] = {0,  2,  5,  7,  10, 32, 14, 11, 16, 18, 19, 27, 28,
                                    30, 33, 45, 36, 41, 44, 48, 29, 52, 34, 53, 673};

constexpr uint32_t kLowerGreek[] = {57,  81,  133, 163, 501, 375, 503, 197, 189, 233, 239, 240, 294, 339, 348, 376,
                                    504, 460, 512, 400, 418, 507, 458, 498, 347, 528, 391, 530, 183, 674, 675};

// Catches an entry dropped or added by mistake, but not a wrong id.
static_assert(std::size(kUpperGreek) == 25 && std::size(kLowerGreek) == 31);

}  // namespace

bool celem_char::IsLowerGreekSymbol(uint32_t id) {
    return std::find(std::begin(kLowerGreek), std::end(kLowerGreek), id) != std::end(kLowerGreek);
}

bool celem_char::IsUpperGreekSymbol(uint32_t id) {
    return std::find(std::begin(kUpperGreek), std::end(kUpperGreek), id) != std::end(kUpperGreek);
}
