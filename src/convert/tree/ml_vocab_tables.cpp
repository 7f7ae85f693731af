/*
 * Builds the converters' vocabulary tables at compile time and publishes each one as a read-only
 * span. The rows come from data fragments included into private constexpr arrays; the function
 * names are instead filtered out of the shared list that `function_names::Rows()` gives.
 * Compile-time counts then check the size of many of the arrays, and the spans at the end are the
 * way in from outside, since the arrays themselves are local to this file. Nothing is computed or
 * allocated at run time and nothing is written afterwards, so no call order is needed.
 */
#include "convert/tree/ml_vocab_tables.h"

#include <array>
#include <cstddef>

#include "foundation/function_names.h"

namespace {

// The smaller symbol-shaped tables fill only the fields they use.
constexpr MlSymbolRecord MlSymbolRow(int32_t id, uint32_t unicode, int32_t preferred, int32_t entityClass,
                                     const char* entity)
{
    // The values are matched to the record by position, so a field added to or moved within
    // MlSymbolRecord has to be followed here. Unused texts become empty strings rather than null
    // pointers, and unused numbers become 0.
    return MlSymbolRecord{id, "", unicode, preferred, entityClass, entity, "", 0, 0, 0, 0, 0, "", "", ""};
}

// The fragment is pasted in as the initialiser list, so it may hold only rows separated by commas,
// and at least one of them. Row order is part of the data: the lookups by name or character choose
// between several matching rows by their position.
constexpr MlSymbolRecord kSymbolTable[] = {
#include "convert/tree/data/symbol_table.inc"
};
constexpr MlSymbolRecord kVariableSymbolTable[] = {
#include "convert/tree/data/variable_symbol_table.inc"
};
constexpr MlSymbolRecord kAccentEntityTable[] = {
#include "convert/tree/data/accent_entity_table.inc"
};
constexpr MlSymbolRecord kIntegralArrowEntityTable[] = {
#include "convert/tree/data/integral_arrow_entity_table.inc"
};
constexpr MlOperatorSymbolRecord kOperatorSymbolTable[] = {
#include "convert/tree/data/operator_symbol_table.inc"
};
// These two sets hold bare symbol numbers, not rows, so a Greek letter that gets a new number
// needs the change here too.
constexpr int32_t kSymbolSetA[] = {
#include "convert/tree/data/greek_capital_ids.inc"
};
constexpr int32_t kSymbolSetB[] = {
#include "convert/tree/data/greek_small_ids.inc"
};
constexpr const char* kLatexTextCommandList[] = {
#include "convert/tree/data/latex_text_commands.inc"
};
// The function names the other notations read and write as such, out of the one list of function names.
constexpr size_t kFunctionNameCount = [] {
    // An array's size must be a constant before the array can be declared, so the list is walked
    // twice: this pass counts the flagged rows, the next one stores their names.
    size_t count = 0;
    for (const function_names::name_row& row : function_names::Rows()) {
        count += row.in_other_notations ? 1 : 0;
    }
    return count;
}();
constexpr std::array<const char*, kFunctionNameCount> kFunctionNameList = [] {
    // The slots start as null pointers. The test below has to stay the same as in the counting
    // pass: a looser one would write past the end, which fails in constant evaluation, and a
    // stricter one would leave null names at the tail.
    std::array<const char*, kFunctionNameCount> names{};
    size_t at = 0;
    for (const function_names::name_row& row : function_names::Rows()) {
        if (row.in_other_notations) {
            // Only the pointer is kept, not the length, so the name must end with a zero character
            // and live as long as the program.
            names[at++] = row.name.data();
        }
    }
    return names;
}();
constexpr MlUnicodeRecord kUnicodeTable[] = {
#include "convert/tree/data/unicode_table.inc"
};
constexpr MlLetterRecord kDoubleStruckLetterTable[] = {
#include "convert/tree/data/double_struck_letters.inc"
};
constexpr MlLetterRecord kScriptLetterTable[] = {
#include "convert/tree/data/script_letters.inc"
};
constexpr MlLetterRecord kFrakturLetterTable[] = {
#include "convert/tree/data/fraktur_letters.inc"
};
constexpr MlIntegralRecord kIntegralTable[] = {
#include "convert/tree/data/integral_table.inc"
};
constexpr MlBigOperatorRecord kBigOperatorTable[] = {
#include "convert/tree/data/big_operator_table.inc"
};
// This table and the ten after it share one record type.
constexpr MlCodeRecord kUnderDecorationTable[] = {
#include "convert/tree/data/under_decoration_table.inc"
};
constexpr MlCodeRecord kOverDecorationTable[] = {
#include "convert/tree/data/over_decoration_table.inc"
};
constexpr MlCodeRecord kWideAccentTable[] = {
#include "convert/tree/data/wide_accent_table.inc"
};
constexpr MlCodeRecord kUnderArrowTable[] = {
#include "convert/tree/data/under_arrow_table.inc"
};
constexpr MlCodeRecord kOverArrowTable[] = {
#include "convert/tree/data/over_arrow_table.inc"
};
constexpr MlCodeRecord kLongArrowTable[] = {
#include "convert/tree/data/long_arrow_table.inc"
};
constexpr MlCodeRecord kAccentCodeTable[] = {
#include "convert/tree/data/accent_code_table.inc"
};
constexpr MlCodeRecord kPrimeAccentTable[] = {
#include "convert/tree/data/prime_accent_table.inc"
};
constexpr MlCodeRecord kReversedPrimeTable[] = {
#include "convert/tree/data/reversed_prime_table.inc"
};
constexpr MlCodeRecord kOverBraceCheckTable[] = {
#include "convert/tree/data/over_brace_check_table.inc"
};
constexpr MlCodeRecord kUnderBraceCheckTable[] = {
#include "convert/tree/data/under_brace_check_table.inc"
};
constexpr MlSpaceCodeRecord kSpaceCodeTable[] = {
#include "convert/tree/data/space_code_table.inc"
};
constexpr MlSpecialCharRecord kSpecialCharTable[] = {
#include "convert/tree/data/special_char_table.inc"
};
constexpr MlWordRecord kFunctionWordTable[] = {
#include "convert/tree/data/function_words.inc"
};
constexpr MlWordRecord kPunctuationWordTable[] = {
#include "convert/tree/data/punctuation_words.inc"
};

// The counts tie this file to the data: adding or dropping a row stops the build until the number
// is changed as well. They check size only, not content or order.
static_assert(std::size(kSymbolTable) == 741);
static_assert(std::size(kVariableSymbolTable) == 73);
static_assert(std::size(kAccentEntityTable) == 30);
static_assert(std::size(kIntegralArrowEntityTable) == 12);
static_assert(std::size(kSymbolSetA) == 24 && std::size(kSymbolSetB) == 24);
static_assert(std::size(kLatexTextCommandList) == 7);
// This is the count after filtering, so setting or clearing `in_other_notations` on a single row
// changes it, while adding an unflagged name does not.
static_assert(std::size(kFunctionNameList) == 38);
static_assert(std::size(kUnicodeTable) == 148);
static_assert(std::size(kDoubleStruckLetterTable) == 26 && std::size(kScriptLetterTable) == 26 &&
              std::size(kFrakturLetterTable) == 26);
static_assert(std::size(kIntegralTable) == 8);
static_assert(std::size(kBigOperatorTable) == 12);
static_assert(std::size(kSpaceCodeTable) == 6);
static_assert(std::size(kSpecialCharTable) == 7);
static_assert(std::size(kFunctionWordTable) == 20);
static_assert(std::size(kPunctuationWordTable) == 29);

} // namespace

// With constinit the spans are ready before any dynamic initialisation, so static objects in other
// files can use them at once. A namespace-scope const is local to its file unless declared extern
// earlier, so a new span needs such a declaration to be reachable from elsewhere.
constinit const std::span<const MlSymbolRecord> MlSymbolTable{kSymbolTable};
constinit const std::span<const MlSymbolRecord> MlVariableSymbolTable{kVariableSymbolTable};
constinit const std::span<const MlSymbolRecord> MlAccentEntityTable{kAccentEntityTable};
constinit const std::span<const MlSymbolRecord> MlIntegralArrowEntityTable{kIntegralArrowEntityTable};
constinit const std::span<const MlOperatorSymbolRecord> MlOperatorSymbolTable{kOperatorSymbolTable};
constinit const std::span<const int32_t> MlSymbolSetA{kSymbolSetA};
constinit const std::span<const int32_t> MlSymbolSetB{kSymbolSetB};
constinit const std::span<const char* const> MlLatexTextCommandList{kLatexTextCommandList};
constinit const std::span<const char* const> MlFunctionNameList{kFunctionNameList};
constinit const std::span<const MlUnicodeRecord> MlUnicodeTable{kUnicodeTable};
// The three alphabets have the same type and the same 26 rows, so neither the compiler nor the
// counts would notice two of them exchanged here.
constinit const std::span<const MlLetterRecord> MlDoubleStruckLetterTable{kDoubleStruckLetterTable};
constinit const std::span<const MlLetterRecord> MlScriptLetterTable{kScriptLetterTable};
constinit const std::span<const MlLetterRecord> MlFrakturLetterTable{kFrakturLetterTable};
constinit const std::span<const MlIntegralRecord> MlIntegralTable{kIntegralTable};
constinit const std::span<const MlBigOperatorRecord> MlBigOperatorTable{kBigOperatorTable};
// Each span must name its own array: binding, say, the over-arrow span to the under-arrow array
// would still compile.
constinit const std::span<const MlCodeRecord> MlUnderDecorationTable{kUnderDecorationTable};
constinit const std::span<const MlCodeRecord> MlOverDecorationTable{kOverDecorationTable};
constinit const std::span<const MlCodeRecord> MlWideAccentTable{kWideAccentTable};
constinit const std::span<const MlCodeRecord> MlUnderArrowTable{kUnderArrowTable};
constinit const std::span<const MlCodeRecord> MlOverArrowTable{kOverArrowTable};
constinit const std::span<const MlCodeRecord> MlLongArrowTable{kLongArrowTable};
constinit const std::span<const MlCodeRecord> MlAccentCodeTable{kAccentCodeTable};
constinit const std::span<const MlCodeRecord> MlPrimeAccentTable{kPrimeAccentTable};
constinit const std::span<const MlCodeRecord> MlReversedPrimeTable{kReversedPrimeTable};
constinit const std::span<const MlCodeRecord> MlOverBraceCheckTable{kOverBraceCheckTable};
constinit const std::span<const MlCodeRecord> MlUnderBraceCheckTable{kUnderBraceCheckTable};
constinit const std::span<const MlSpaceCodeRecord> MlSpaceCodeTable{kSpaceCodeTable};
constinit const std::span<const MlSpecialCharRecord> MlSpecialCharTable{kSpecialCharTable};
constinit const std::span<const MlWordRecord> MlFunctionWordTable{kFunctionWordTable};
constinit const std::span<const MlWordRecord> MlPunctuationWordTable{kPunctuationWordTable};
