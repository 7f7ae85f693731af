/*
 * Answers the converters' questions about single characters, names and codes by looking up rows in
 * the constant vocabulary tables. Lookups that take a platform and version skip rows the target is
 * too old for and take the first remaining match in table order; the entity, text-name and package
 * lookups have no such gate. Two caches, one of Unicode rows and one of styled capitals, are built
 * by the first call that needs them and are read-only afterwards, so no set-up call is required.
 * The remaining functions classify code points, swap signs for their drawn forms and repair UTF-8,
 * where a quick scan hands over to a full rebuild at the first bad byte.
 */
#include "convert/tree/ml_vocab_unicode.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <unordered_map>
#include <cstring>
#include <span>
#include <vector>

#include "foundation/helpers.h"
#include "platform/codepage.h"

#include "convert/tree/ml_vocab_symbols.h"
#include "convert/tree/ml_vocab_tables.h"
#include "convert/tree/ml_vocab_words.h"

namespace {

// A row with lowest versions per platform serves the target when the platform's version is reached.
bool Allowed(int32_t minWindows, int32_t minMac, int32_t platform, int32_t version)
{
    // The bound is inclusive: a row with minWindows 372 serves version 372 but not 371.
    if (platform == 0)
        return minWindows <= version;
    if (platform == 1)
        return minMac <= version;
    return false;
}

// The Unicode and letter tables serve Windows from 372 and Mac from 585 on.
bool TableGatePasses(int32_t platform, int32_t version)
{
    return Allowed(372, 585, platform, version);
}

// Gives a pointer into the static table, or null. Rows hold 16-bit characters, so a code point
// above 0xFFFF finds nothing here.
const MlUnicodeRecord* FindUnicodeRow(uint32_t character)
{
    // The first row of each character, found once.
    static const std::unordered_map<uint32_t, const MlUnicodeRecord*> rows = [] {
        std::unordered_map<uint32_t, const MlUnicodeRecord*> first;
        // emplace leaves an existing key alone, so the earliest row of a repeated character wins,
        // as in a walk of the table. Assigning through the index operator would let the last row
        // win.
        for (const MlUnicodeRecord& row : MlUnicodeTable)
            first.emplace(row.unicode, &row);
        return first;
    }();
    const auto it = rows.find(character);
    return it != rows.end() ? it->second : nullptr;
}

// The letter's distance from "A" is the row index ("C" reads row 2), so each letter table must
// keep its rows in alphabetical order without gaps. The numeric fallback is given the row's real
// code point, not its altCode.
std::string LetterEntity(std::span<const MlLetterRecord> table, char letter, int32_t entityMode)
{
    if (letter < 'A' || letter > 'Z')
        return std::string(kMlNoName);
    const MlLetterRecord& row = table[static_cast<std::size_t>(letter - 'A')];
    return MlEntityText(row.entity, row.entityClass, entityMode, row.code);
}

// The reverse of the entity lookup, keyed by altCode instead of code. The row's position gives the
// letter: a match at index 17 is "R". The result 0 covers both an unknown character and a target
// that is too old.
char LetterOf(std::span<const MlLetterRecord> table, uint16_t character, int32_t platform, int32_t version)
{
    if (!TableGatePasses(platform, version))
        return 0;
    for (std::size_t index = 0; index < table.size(); ++index) {
        if (table[index].altCode == character)
            return static_cast<char>('A' + index);
    }
    return 0;
}

// A character 0 never matches: rows without a character are reached by the code checks only.
int32_t CodeOf(std::span<const MlCodeRecord> table, uint32_t character, int32_t platform, int32_t version)
{
    if (character == 0)
        return -1;
    for (const MlCodeRecord& row : table) {
        // Character and version are tested together, so a matching row that is too new for the
        // target does not end the search; a later row with the same character and a lower minimum
        // can still answer.
        if (row.unicode == character && Allowed(row.minWindows, row.minMac, platform, version))
            return row.code;
    }
    return -1;
}

// Looks at the code and the versions but not at the character, which is how rows with unicode 0
// come into play.
bool HasCode(std::span<const MlCodeRecord> table, int32_t code, int32_t platform, int32_t version)
{
    for (const MlCodeRecord& row : table) {
        if (row.code == code && Allowed(row.minWindows, row.minMac, platform, version))
            return true;
    }
    return false;
}

// Shared walk of the integral table; the caller's predicate decides which column is the key. The
// row is copied into `record` on success, and on false `record` keeps what it held, so callers
// must test the result before reading it.
template <typename Matches>
bool FindIntegral(Matches matches, int32_t platform, int32_t version, MlIntegralRecord& record)
{
    for (const MlIntegralRecord& row : MlIntegralTable) {
        if (matches(row) && Allowed(row.minWindows, row.minMac, platform, version)) {
            record = row;
            return true;
        }
    }
    return false;
}

// The same contract as the integral walk: first matching row that serves the target, and `record`
// written on success alone.
template <typename Matches>
bool FindBigOperator(Matches matches, int32_t platform, int32_t version, MlBigOperatorRecord& record)
{
    for (const MlBigOperatorRecord& row : MlBigOperatorTable) {
        if (matches(row) && Allowed(row.minWindows, row.minMac, platform, version)) {
            record = row;
            return true;
        }
    }
    return false;
}

// A name column holding "?" never matches.
bool NameEquals(const char* column, std::string_view text)
{
    // The first test matters when the text asked for is itself "?": without it, such a query would
    // match the first row that has no name. The comparison is exact, including case and any
    // backslash.
    return MlHasName(column) && text == column;
}

} // namespace

bool MlIsUnicodeSupportedByTarget(uint16_t character, int32_t platform, int32_t version)
{
    if (!TableGatePasses(platform, version))
        return false;
    const MlUnicodeRecord* row = FindUnicodeRow(character);
    if (row == nullptr)
        return false;
    // The gate above has turned away every platform but 0 and 1, so the second branch can only
    // mean Mac. A code of 0 in the column marks a character the code page lacks.
    return (platform == 0 ? row->windowsCode : row->macCode) != 0;
}

// The row's package set is not consulted: a name is recognised whichever package provides it.
uint16_t MlFindUnicodeByLatexName(std::string_view latex, int32_t platform, int32_t version)
{
    if (!TableGatePasses(platform, version))
        return 0;
    for (const MlUnicodeRecord& row : MlUnicodeTable) {
        if (NameEquals(row.latex, latex))
            return row.unicode;
    }
    return 0;
}

// A row may itself hold "?" as its text name, so that answer does not tell a caller whether the
// character has a row.
std::string MlGetUnicodeTextName(uint32_t character)
{
    const MlUnicodeRecord* row = FindUnicodeRow(character);
    return row != nullptr ? row->textName : std::string(kMlNoName);
}

std::string MlGetDoubleStruckEntityName(char letter, int32_t entityMode)
{
    return LetterEntity(MlDoubleStruckLetterTable, letter, entityMode);
}

std::string MlGetScriptEntityName(char letter, int32_t entityMode)
{
    return LetterEntity(MlScriptLetterTable, letter, entityMode);
}

std::string MlGetFrakturEntityName(char letter, int32_t entityMode)
{
    return LetterEntity(MlFrakturLetterTable, letter, entityMode);
}

// The parameter is 16 bits wide, here and in the script and fraktur versions, so callers pass the
// reader code. A mathematical alphanumeric such as 0x1D538 would be cut to 0xD538 on the way in.
char MlGetDoubleStruckLetter(uint16_t character, int32_t platform, int32_t version)
{
    return LetterOf(MlDoubleStruckLetterTable, character, platform, version);
}

char MlGetScriptLetter(uint16_t character, int32_t platform, int32_t version)
{
    return LetterOf(MlScriptLetterTable, character, platform, version);
}

char MlGetFrakturLetter(uint16_t character, int32_t platform, int32_t version)
{
    return LetterOf(MlFrakturLetterTable, character, platform, version);
}

bool MlGetIntegralRecordByUnicode(uint32_t character, int32_t platform, int32_t version, MlIntegralRecord& record)
{
    return FindIntegral([character](const MlIntegralRecord& row) { return row.unicode == character; }, platform,
                        version, record);
}

bool MlGetIntegralRecordByLatexName(std::string_view latex, int32_t platform, int32_t version,
                                    MlIntegralRecord& record)
{
    // Either LaTeX column may match, and both are tried on a row before the next row is looked at.
    return FindIntegral(
        [latex](const MlIntegralRecord& row) { return NameEquals(row.latex1, latex) || NameEquals(row.latex2, latex); },
        platform, version, record);
}

bool MlGetIntegralRecordByAsciiMathName(std::string_view name, int32_t platform, int32_t version,
                                        MlIntegralRecord& record)
{
    return FindIntegral([name](const MlIntegralRecord& row) { return NameEquals(row.asciiMath, name); }, platform,
                        version, record);
}

// Kind and count must match in the same row; whether that row uses a fixed-size or a stretchy sign
// makes no difference.
bool MlIsIntegralSupported(int32_t kind, int32_t count, int32_t platform, int32_t version)
{
    for (const MlIntegralRecord& row : MlIntegralTable) {
        if (row.kind == kind && row.count == count && Allowed(row.minWindows, row.minMac, platform, version))
            return true;
    }
    return false;
}

namespace {

// The n-ary sign of each large operator whose row holds the binary sign's character (intersection, union,
// multiset union, circled dot, plus and times), as the MathML writers of TeX write them. The square cup's binary
// character is the large operator's own row: its n-ary sign stays a character of its own.
constexpr struct {
    // Must equal the symbolId of a row in the large-operator table, because the lookup by
    // character goes through this id to reach that row.
    int32_t SymbolId;
    uint32_t Character;
} kNaryOperators[] = {{84, 0x22C2}, {86, 0x22C3}, {87, 0x2A00}, {88, 0x2A01}, {89, 0x2A02}, {94, 0x2A04}};

}  // namespace

// No row holds character 0, so 0 is free to mean that the symbol has no separate n-ary sign.
uint32_t MlNaryOperatorCharacter(int32_t symbolId)
{
    for (const auto& row : kNaryOperators) {
        if (row.SymbolId == symbolId) {
            return row.Character;
        }
    }
    return 0;
}

// Tries the characters of the table's own rows first, then the n-ary signs. For 0x2A01 without a
// usable row of its own, the second step finds symbol 88 and returns that symbol's row. The record
// then carries the row's own character, which can differ from the one asked for.
bool MlGetBigOperatorRecordByUnicode(uint32_t character, int32_t platform, int32_t version,
                                     MlBigOperatorRecord& record)
{
    if (FindBigOperator([character](const MlBigOperatorRecord& row) { return row.unicode == character; }, platform,
                        version, record)) {
        return true;
    }
    // Else the large operator whose n-ary character it is.
    for (const auto& nary : kNaryOperators) {
        if (character != 0 && nary.Character == character) {
            // Returning at once, even on failure, loses nothing: each n-ary character occurs once
            // in the list, so no later entry could match. The version gate applies to the
            // operator's row here too.
            return FindBigOperator([&nary](const MlBigOperatorRecord& row) { return row.symbolId == nary.SymbolId; },
                                   platform, version, record);
        }
    }
    return false;
}

bool MlGetBigOperatorRecordByLatexName(std::string_view latex, int32_t platform, int32_t version,
                                       MlBigOperatorRecord& record)
{
    return FindBigOperator([latex](const MlBigOperatorRecord& row) { return NameEquals(row.latex, latex); },
                           platform, version, record);
}

bool MlGetBigOperatorRecordByAsciiMathName(std::string_view name, int32_t platform, int32_t version,
                                           MlBigOperatorRecord& record)
{
    return FindBigOperator([name](const MlBigOperatorRecord& row) { return NameEquals(row.asciiMath, name); },
                           platform, version, record);
}

int32_t MlGetUnderDecorationCode(uint32_t character, int32_t platform, int32_t version)
{
    return CodeOf(MlUnderDecorationTable, character, platform, version);
}

int32_t MlGetOverDecorationCode(uint32_t character, int32_t platform, int32_t version)
{
    return CodeOf(MlOverDecorationTable, character, platform, version);
}

int32_t MlGetWideAccentCode(uint32_t character, int32_t platform, int32_t version)
{
    return CodeOf(MlWideAccentTable, character, platform, version);
}

int32_t MlGetUnderArrowCode(uint32_t character, int32_t platform, int32_t version)
{
    return CodeOf(MlUnderArrowTable, character, platform, version);
}

int32_t MlGetOverArrowCode(uint32_t character, int32_t platform, int32_t version)
{
    return CodeOf(MlOverArrowTable, character, platform, version);
}

int32_t MlGetLongArrowCode(uint32_t character, int32_t platform, int32_t version)
{
    return CodeOf(MlLongArrowTable, character, platform, version);
}

// This lookup, its unnumbered namesake and the one numbered 3 read the same table and give equal
// answers, so a change to a long-arrow row reaches the callers of all three.
int32_t MlGetLongArrowCode2(uint32_t character, int32_t platform, int32_t version)
{
    return CodeOf(MlLongArrowTable, character, platform, version);
}

int32_t MlGetLongArrowCode3(uint32_t character, int32_t platform, int32_t version)
{
    return CodeOf(MlLongArrowTable, character, platform, version);
}

int32_t MlGetAccentCode(uint32_t character, int32_t platform, int32_t version)
{
    return CodeOf(MlAccentCodeTable, character, platform, version);
}

int32_t MlGetPrimeAccentCode(uint32_t character, int32_t platform, int32_t version)
{
    return CodeOf(MlPrimeAccentTable, character, platform, version);
}

int32_t MlGetReversedPrimeCode(uint32_t character, int32_t platform, int32_t version)
{
    return CodeOf(MlReversedPrimeTable, character, platform, version);
}

bool MlIsSupportedByTarget5(int32_t code, int32_t platform, int32_t version)
{
    return HasCode(MlOverDecorationTable, code, platform, version);
}

bool MlIsSupportedByTarget2(int32_t code, int32_t platform, int32_t version)
{
    return HasCode(MlUnderArrowTable, code, platform, version);
}

bool MlIsSupportedByTarget6(int32_t code, int32_t platform, int32_t version)
{
    return HasCode(MlOverArrowTable, code, platform, version);
}

bool MlIsSupportedByTarget7(int32_t code, int32_t platform, int32_t version)
{
    return HasCode(MlLongArrowTable, code, platform, version);
}

// Reads the long-arrow table, as the check numbered 7 does; the numbers in these names do not
// follow the order of the tables.
bool MlIsSupportedByTarget(int32_t code, int32_t platform, int32_t version)
{
    return HasCode(MlLongArrowTable, code, platform, version);
}

bool MlIsSupportedByTarget3(int32_t code, int32_t platform, int32_t version)
{
    return HasCode(MlOverBraceCheckTable, code, platform, version);
}

bool MlIsSupportedByTarget4(int32_t code, int32_t platform, int32_t version)
{
    return HasCode(MlUnderBraceCheckTable, code, platform, version);
}

// Success is told by the return value and not by a reserved code, so a row may hold any space
// code.
bool MlGetSpaceCode(uint32_t character, int32_t platform, int32_t version, int32_t& spaceCode)
{
    for (const MlSpaceCodeRecord& row : MlSpaceCodeTable) {
        if (row.unicode == character && Allowed(row.minWindows, row.minMac, platform, version)) {
            spaceCode = row.spaceCode;
            return true;
        }
    }
    return false;
}

std::string MlGetSpecialCharText(uint32_t character)
{
    for (const MlSpecialCharRecord& row : MlSpecialCharTable) {
        if (row.unicode == character)
            return row.text;
    }
    return std::string(kMlNoName);
}

std::string CMlUnicode::GetEntityName(uint32_t character, int32_t entityMode)
{
    const MlUnicodeRecord* row = FindUnicodeRow(character);
    // Without a row, the requested entity mode plays no part: the missing name and the zeros leave
    // the numeric form. Writability is tested on this path alone; a character with a row goes
    // straight to its entity.
    if (row == nullptr)
        return MlIsWritableCodePoint(character) ? MlEntityText(kMlNoName, 0, 0, character) : std::string(kMlNoName);
    return MlEntityText(row->entity, row->entityClass, entityMode, character);
}

namespace {

// Three turnstiles laid over one another draw the triple-bar turnstile from LaTeX's own \vdash at every size; two
// bars joined to an equals sign the forcing sign, as LaTeX joins one bar and an equals sign into \models.
constexpr MlPackageCharacter kPackageCharacters[] = {
    {0x22AA, "\\Vvdash", MlLatexPackageAms, "\\mathrel{\\vdash\\mkern-7.75mu\\vdash\\mkern-7.75mu\\vdash}"},
    {0x22AB, "\\VDash", MlLatexPackageMathabx, "\\mathrel{\\mathrel|\\joinrel\\mathrel|\\joinrel=}"},
};

} // namespace

// The pointer refers to a constant of static storage, so it stays valid and is not the caller's to
// free.
const MlPackageCharacter* MlFindPackageCharacter(uint32_t character)
{
    for (const MlPackageCharacter& row : kPackageCharacters) {
        if (row.code == character)
            return &row;
    }
    return nullptr;
}

// The name must come with its backslash, as the rows store it.
uint32_t MlFindPackageCharacterByLatexName(std::string_view latex)
{
    for (const MlPackageCharacter& row : kPackageCharacters) {
        if (latex == row.latex)
            return row.code;
    }
    return 0;
}

// One shared bit is enough. With the AMS bit allowed, 0x22AA gives \Vvdash; with `allowedPackages`
// 0 it gives the three overlaid turnstiles.
const char* MlPackageCharacterLatex(const MlPackageCharacter& sign, uint32_t allowedPackages)
{
    return (allowedPackages & sign.packages) != 0 ? sign.latex : sign.plain;
}

// Undoes the plain branch of the function above by exact text match, so a plain form respaced by
// other hands is left alone. Rows are applied one after another; neither form contains the other,
// and a new row should keep it so, or the result would depend on row order.
void MlReplacePlainSignForms(std::string& latex)
{
    for (const MlPackageCharacter& row : kPackageCharacters) {
        const std::string_view plain = row.plain;
        // A plain form must not be empty: an empty one would be found again after every insertion
        // and the loop would not end.
        for (size_t at = latex.find(plain); at != std::string::npos; at = latex.find(plain, at)) {
            const std::string character = MlCodePointUtf8(row.code);
            latex.replace(at, plain.size(), character);
            // Continues behind the inserted character, which for 0x22AA is three bytes long.
            at += character.size();
        }
    }
}

std::string CMlUnicode::GetLatexName(uint32_t character, uint32_t allowedPackages, uint32_t& packages)
{
    const MlUnicodeRecord* row = FindUnicodeRow(character);
    if (row == nullptr)
        return std::string(kMlNoName);
    // Set before the package test, so a caller that gets "?" can still see which packages would
    // have supplied the name. With no row it stays unset, so callers should initialise it.
    packages = row->latexPackages;
    // Any one package suffices: a row with bits 1 and 1024 passes when 1024 alone is allowed, and
    // fails when only 4 is.
    if (row->latexPackages == 0 || (row->latexPackages & allowedPackages) != 0)
        return row->latex;
    return std::string(kMlNoName);
}

bool MlIsWritableCodePoint(uint32_t character)
{
    if (character == 0 || character > 0x10FFFF || (character >= 0xD800 && character <= 0xDFFF))
        return false;
    if (character == 0xFFFE || character == 0xFFFF)
        return false;
    if (character < 0x20)
        return character == '\t' || character == '\n' || character == '\r';
    // Shuts out DEL and the control characters after it: 0x7E passes, 0x7F to 0x9F fail, 0xA0
    // passes again.
    return character < 0x7F || character > 0x9F;
}

std::string MlCodePointUtf8(uint32_t character)
{
    std::string out;
    AppendUtf8(out, character);
    return out;
}

// Tests the code point against inclusive ranges. Greek has no range, so Greek letters give false.
bool MlIsScriptLetter(uint32_t c)
{
    struct Range {
        uint32_t first, last;
    };
    // The rows are not fully sorted (0xA640 stands before 0x3040), so they suit a walk but not a
    // binary search. The first row must keep the lowest start, since the early exit below relies
    // on it.
    static constexpr Range kLetters[] = {
        {0x00C0, 0x00D6}, {0x00D8, 0x00F6}, {0x00F8, 0x02AF}, // Latin-1 letters, Latin Extended-A/B, IPA
        {0x0400, 0x052F},                                     // Cyrillic and its supplement
        {0x0531, 0x058F},                                     // Armenian
        {0x05D0, 0x05F2},                                     // Hebrew letters
        {0x0620, 0x064A}, {0x066E, 0x06D3}, {0x06FA, 0x06FF}, // Arabic letters
        {0x0900, 0x0DFF},                                     // the Indic scripts and Sinhala
        {0x0E01, 0x0E5B},                                     // Thai
        {0x10A0, 0x10FF},                                     // Georgian
        {0x1100, 0x11FF},                                     // Hangul jamo
        {0x1E00, 0x1EFF},                                     // Latin Extended Additional
        {0x2C60, 0x2C7F}, {0x2DE0, 0x2DFF}, {0xA640, 0xA69F}, {0xA720, 0xA7FF},
        {0x3040, 0x30FF}, {0x3400, 0x4DBF}, {0x4E00, 0x9FFF}, // kana, CJK ideographs
        {0xAC00, 0xD7A3},                                     // Hangul syllables
        {0xF900, 0xFAFF}, {0xFB00, 0xFB4F},                   // compatibility ideographs, ligatures
        {0xFB50, 0xFDFF}, {0xFE70, 0xFEFC},                   // Arabic presentation forms
        {0xFF21, 0xFF3A}, {0xFF41, 0xFF5A}, {0xFF66, 0xFFDC}, // full-width Latin, half-width kana and Hangul
        {0x20000, 0x3134F},                                   // CJK extensions
    };
    if (c < kLetters[0].first) {
        return false;  // ASCII and the symbols of Latin-1: the common case, without the walk
    }
    for (const Range& r : kLetters) {
        // 0xD7 and 0xF7 are the multiplication and division signs in the midst of the Latin-1
        // letters. The ranges already leave them out; this test would still do so if those ranges
        // were joined.
        if (c >= r.first && c <= r.last)
            return c != 0x00D7 && c != 0x00F7;
    }
    return false;
}

// Searches by the real code point, where the per-alphabet letter lookups use altCode, and has no
// version gate. `alphabet` is written only when a letter is found.
char MlGetAlphabetCapital(uint32_t character, int32_t& alphabet)
{
    // The capitals of the three alphabets by code, made once (the first alphabet's where two share a code): every
    // character written asks, and a walk of the tables for each would cost more than the rest of its writing.
    struct Capital {
        uint32_t code;
        int32_t alphabet;
        char letter;
    };
    static const std::vector<Capital> capitals = [] {
        const std::span<const MlLetterRecord> tables[] = {MlDoubleStruckLetterTable, MlScriptLetterTable,
                                                          MlFrakturLetterTable};
        std::vector<Capital> all;
        for (int32_t t = 0; t < 3; ++t) {
            for (std::size_t index = 0; index < tables[t].size(); ++index) {
                // The alphabet number comes from the table's place in the array: 33 for
                // double-struck, 34 for script, 35 for fraktur. Index 17 of the first table is
                // thus "R" of alphabet 33. Reordering the array would change the numbers.
                all.push_back(Capital{tables[t][index].code, 33 + t, static_cast<char>('A' + index)});
            }
        }
        // The sort has to be stable: entries with equal codes keep the order of the tables, and
        // the search below lands on the first of them.
        std::stable_sort(all.begin(), all.end(), [](const Capital& a, const Capital& b) { return a.code < b.code; });
        return all;
    }();
    // Most text lies outside the span of the capitals and leaves here without a search. The empty
    // test must come first, as front and back need an element.
    if (capitals.empty() || character < capitals.front().code || character > capitals.back().code) {
        return 0;
    }
    const auto at = std::lower_bound(capitals.begin(), capitals.end(), character,
                                     [](const Capital& c, uint32_t code) { return c.code < code; });
    // lower_bound gives the first entry not below the character, so a code that falls between two
    // capitals lands on the higher one and has to be rejected.
    if (at == capitals.end() || at->code != character) {
        return 0;
    }
    alphabet = at->alphabet;
    return at->letter;
}

// The inverse of the lookup above: "R" with 33 reads row 17 of the first table. Both arguments are
// checked before they become indexes, and the table order must agree with the numbering used
// there.
uint32_t MlGetAlphabetCapitalCode(char letter, int32_t alphabet)
{
    if (letter < 'A' || letter > 'Z' || alphabet < 33 || alphabet > 35)
        return 0;
    const std::span<const MlLetterRecord> tables[] = {MlDoubleStruckLetterTable, MlScriptLetterTable,
                                                      MlFrakturLetterTable};
    return tables[alphabet - 33][static_cast<std::size_t>(letter - 'A')].code;
}

std::string MlValidUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t at = pos;
        const uint32_t code = NextUtf8(text, pos);
        // A replacement character that really stands in the text is three bytes long and moves
        // `pos` by three; the same code after a single byte marks a byte that could not be
        // decoded. Testing the code alone would mangle genuine ones.
        if (code == 0xFFFD && pos == at + 1) {
            // For example, a lone byte 0x93 becomes the left double quotation mark U+201C. One
            // byte can grow to three, so the reserved size is a starting point and not a limit.
            const uint32_t single = Cp1252ToUnicode(static_cast<unsigned char>(text[at]));
            AppendUtf8(out, single != 0 ? single : 0xFFFD);
            continue;
        }
        out.append(text.substr(at, pos - at));
    }
    return out;
}

// Scans for the first undecodable byte and allocates nothing until one turns up. The shortcuts
// accept only sequences that are certainly valid; whatever they decline goes to the general
// decoder, so a shortcut that is too strict costs time, while one that is too lax would let bad
// bytes through.
void MlMakeValidUtf8(std::string& text)
{
    const std::string_view view(text);
    std::size_t pos = 0;
    while (pos < view.size()) {
        // ASCII eight bytes at a time; in a word that is not all ASCII, straight on to its first byte that is not.
        if (pos + 8 <= view.size()) {
            uint64_t word = 0;
            // Copied instead of read through a cast pointer, because the position need not be
            // aligned for a 64-bit read.
            std::memcpy(&word, view.data() + pos, 8);
            // Keeps the top bit of each byte, which ASCII bytes have clear.
            const uint64_t high = word & 0x8080808080808080ULL;
            if (high == 0) {
                pos += 8;
                continue;
            }
            if constexpr (std::endian::native == std::endian::little) {
                // On a little-endian machine the first byte in memory is the lowest. If the byte
                // at offset 3 is the first above 0x7F, the lowest set bit is 31, and 31 / 8 gives
                // 3. Other machines get there through the single-byte steps below.
                pos += static_cast<std::size_t>(std::countr_zero(high)) / 8;
            }
        }
        const auto lead = static_cast<unsigned char>(view[pos]);
        if (lead < 0x80) {
            ++pos;
            continue;
        }
        // The two- and three-byte sequences that are always whole characters (no overlong form, no surrogate), as
        // the signs of a copy are, without the general decoding.
        const auto follows = [&view](std::size_t at) {
            // The bounds test makes a sequence cut off at the end of the text fail here, which
            // leaves it to the decoder.
            return at < view.size() && (static_cast<unsigned char>(view[at]) & 0xC0) == 0x80;
        };
        // Leads 0xC0 and 0xC1 are left out because they could only begin overlong forms.
        if (lead >= 0xC2 && lead <= 0xDF && follows(pos + 1)) {
            pos += 2;
            continue;
        }
        // 0xE0 and 0xED are missing on purpose: the first can begin an overlong form and the
        // second a surrogate, depending on the next byte, so the decoder judges them.
        if (((lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF) && follows(pos + 1) &&
            follows(pos + 2)) {
            pos += 3;
            continue;
        }
        // The planes of the mathematical alphanumerics and the emoji.
        if (lead == 0xF0 && pos + 1 < view.size() && static_cast<unsigned char>(view[pos + 1]) >= 0x90 &&
            static_cast<unsigned char>(view[pos + 1]) <= 0xBF && follows(pos + 2) && follows(pos + 3)) {
            pos += 4;
            continue;
        }
        const std::size_t at = pos;
        if (NextUtf8(view, pos) == 0xFFFD && pos == at + 1) {
            // `view` looks into `text`, so the repaired copy is finished before the assignment
            // replaces the buffer. Afterwards `view` may dangle, hence the immediate return. The
            // rebuild starts from the beginning and covers all later bad bytes as well.
            text = MlValidUtf8(view);
            return;
        }
    }
}

bool MlIsNegatingMark(const CMlBase& element) {
    const CMlUnicode* unicode = element.Kind == MlKindOther ? element.AsUnicode() : nullptr;
    // The code point selects the overload for numbers, so this is not a recursive call.
    return unicode != nullptr && MlIsNegatingMark(unicode->Code);
}

bool MlTakesNegatingMark(const CMlBase& element) {
    if (const CMlCharacter* character = element.AsCharacter(); character != nullptr) {
        // A character element is decided here and does not reach the test below. Its Text must be
        // two units long when WideText is set and one otherwise; empty or longer text is refused.
        return character->Text.size() == (character->WideText != 0 ? 2U : 1U);
    }
    const CMlUnicode* unicode = element.Kind == MlKindOther ? element.AsUnicode() : nullptr;
    // Refusing the mark itself keeps one of two marks in a row from being taken as the character
    // the other negates.
    return unicode != nullptr && !MlIsNegatingMark(unicode->Code);
}
