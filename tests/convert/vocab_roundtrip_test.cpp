// The vocabulary against its readers: every entity name a table can write must be declared by the entity
// sets the MathML reader resolves through, and every name of the symbol table must read back as its own
// character.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "convert/tree/ml_vocab_symbols.h"
#include "convert/tree/ml_vocab_unicode.h"

namespace QX_TEST_FILE {
namespace {

std::vector<uint32_t> ParseCodes(const std::string& value)
{
    std::vector<uint32_t> codes;
    std::istringstream parts(value);
    std::string part;
    while (std::getline(parts, part, '+'))
        codes.push_back(static_cast<uint32_t>(std::stoul(part, nullptr, 16)));
    return codes;
}

// Names that two entity sets declare with different values: a reader may take either meaning.
std::set<std::string>& AmbiguousEntities()
{
    static std::set<std::string> ambiguous;
    return ambiguous;
}

// Names declared by the W3C entity sets (checked in as test data), with the code points of their value.
const std::map<std::string, std::vector<uint32_t>>& DeclaredEntities()
{
    static const std::map<std::string, std::vector<uint32_t>> declared = [] {
        std::map<std::string, std::vector<uint32_t>> names;
        std::ifstream file(QX_TEST_DATA_DIR "/convert/vocab/w3c_entity_names.txt");
        std::string line;
        while (std::getline(file, line)) {
            if (line.empty() || line[0] == '#')
                continue;
            std::istringstream fields(line);
            std::string name, value, otherValue;
            fields >> name >> value;
            names.emplace(name, ParseCodes(value));
            if (fields >> otherValue)
                AmbiguousEntities().insert(name);
        }
        return names;
    }();
    return declared;
}

// Names the tables hold that no W3C set declares; the lookups write them in the numeric form (see
// vocab_symbols_test.cpp).
const std::set<std::string> kAddedNames = {"neq", "VERT", "lthere", "rthere"};

bool IsName(const std::string& entity)
{
    return entity != "?" && !entity.starts_with("#x");
}

void ExpectDeclared(const std::string& entity, const std::string& where)
{
    if (!IsName(entity))
        return;
    EXPECT_TRUE(DeclaredEntities().contains(entity) || kAddedNames.contains(entity))
        << where << " writes the undeclared entity " << entity;
}

TEST(VocabRoundTrip, EveryWrittenEntityNameIsDeclared)
{
    ASSERT_GT(DeclaredEntities().size(), 2000u) << "entity name data missing";
    ASSERT_TRUE(AmbiguousEntities().contains("phi"));
    for (const MlSymbolRecord& row : MlSymbolTable)
        ExpectDeclared(row.entity, std::string("symbol ") + row.key);
    for (const auto* table : {&MlVariableSymbolTable, &MlAccentEntityTable, &MlIntegralArrowEntityTable}) {
        for (const MlSymbolRecord& row : *table)
            ExpectDeclared(row.entity, "code " + std::to_string(row.id));
    }
    for (const MlUnicodeRecord& row : MlUnicodeTable)
        ExpectDeclared(row.entity, "character " + std::to_string(row.unicode));
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        ExpectDeclared(MlGetDoubleStruckEntityName(letter, 2), std::string(1, letter));
        ExpectDeclared(MlGetScriptEntityName(letter, 2), std::string(1, letter));
        ExpectDeclared(MlGetFrakturEntityName(letter, 2), std::string(1, letter));
    }
}

// A name chosen for a row must mean the row's own character in the sets the reader resolves through, so that
// a written document reads back as the symbol it came from. The fixed names below are the exceptions.
TEST(VocabRoundTrip, SymbolEntityNamesDenoteTheRowsCharacter)
{
    const std::set<std::string> fixedNames = {"neq", "lthere", "rthere", "Dagger"};
    for (const MlSymbolRecord& row : MlSymbolTable) {
        const std::string entity = row.entity;
        if (!IsName(entity) || fixedNames.contains(entity))
            continue;
        auto found = DeclaredEntities().find(entity);
        ASSERT_NE(found, DeclaredEntities().end()) << entity;
        // A sign no single character holds: the name means its character and the combining mark after it.
        std::vector<uint32_t> written{row.unicode};
        if (const uint32_t mark = MlGetSymbolMark(row.id); mark != 0)
            written.push_back(mark);
        EXPECT_EQ(found->second, written) << row.key << " writes " << entity;
        EXPECT_FALSE(AmbiguousEntities().contains(entity)) << row.key << " writes the ambiguous " << entity;
    }
    for (const MlUnicodeRecord& row : MlUnicodeTable) {
        const std::string entity = row.entity;
        if (!IsName(entity))
            continue;
        EXPECT_EQ(DeclaredEntities().at(entity), std::vector<uint32_t>{row.unicode}) << entity;
        EXPECT_FALSE(AmbiguousEntities().contains(entity)) << entity;
    }
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const std::string entity = MlGetDoubleStruckEntityName(letter, 2);
        EXPECT_EQ(DeclaredEntities().at(entity), std::vector<uint32_t>{MlDoubleStruckLetterTable[letter - 'A'].code})
            << entity;
    }
}

bool SameSymbol(int32_t foundId, const MlSymbolRecord& row)
{
    if (foundId < 0)
        return false;
    if (row.unicode == 0)
        return foundId == row.id;
    for (const MlSymbolRecord& other : MlSymbolTable) {
        if (other.id == foundId && other.unicode == row.unicode)
            return true;
    }
    return false;
}

TEST(VocabRoundTrip, EveryNameReadsBackAsTheSameCharacter)
{
    for (const MlSymbolRecord& row : MlSymbolTable) {
        const std::string entity = row.entity;
        if (entity != "?") {
            EXPECT_TRUE(SameSymbol(MlFindSymbolByEntityName(entity), row)) << row.key << " entity " << entity;
        }

        std::string matched;
        const std::string asciiMath = row.asciiMath;
        if (asciiMath != "?") {
            EXPECT_TRUE(SameSymbol(MlMatchAsciiMathSymbol(asciiMath, matched), row)) << row.key << " " << asciiMath;
            EXPECT_EQ(matched, asciiMath);
        }
        const std::string speech = row.speech;
        if (speech != "?" && speech != "union" && speech != "intersection") {
            EXPECT_TRUE(SameSymbol(MlMatchSpeechSymbol(speech, matched), row)) << row.key << " " << speech;
            EXPECT_EQ(matched, speech);
        }
        // The spoken fallback reads back as the row's number.
        const std::string fallback = std::string("symbol of ") + row.key;
        EXPECT_EQ(MlMatchSpeechSymbol(fallback, matched), row.id) << fallback;
    }
}

TEST(VocabRoundTrip, TheReadersVocabularyIsPresent)
{
    const char* asciiMath[] = {
        "alpha", "beta", "chi", "delta", "epsilon", "eta", "gamma", "iota", "kappa", "lambda", "mu", "nu", "omega",
        "phi", "pi", "psi", "rho", "sigma", "tau", "theta", "upsilon", "xi", "zeta", "Gamma", "Delta", "Theta",
        "Lambda", "Xi", "Pi", "Sigma", "Phi", "Psi", "Omega", "\"A\"", "+", "-", "*", "**", "+-", "-+", "xx", "-:",
        "@", "o+", "ox", "o.", "=", "!=", "<", ">", "le", "ge", "leqq", "geqq", "!<=", "!>=", "-<", ">-", "~", "~~",
        "~=", "-=", "prop", "in", "sub", "sup", "sube", "supe", "rarr", "larr", "harr", "uarr", "darr", "varr",
        "rArr", "lArr", "hArr", "uArr", "dArr", "vArr", "brarr", "trarr", "tlarr", "drarr", "dlarr", "nrarr",
        "nlarr", "aurarr", "aularr", "adrarr", "adlarr", "sum", "prod", "bigcap", "bigcup", "int", "oint", "oo",
        "aleph", "del", "grad", "AA", "EE", "O/", "TT", "_|_", "|--", "|==", "/_", "'", "''", "'''", "ldots", "cdots",
        "vdots", "ddots", "diamond", "cap", "cup", "colon", "Colon", "not", "vvv", "^^^", "CheckedBox"};
    for (const char* name : asciiMath) {
        std::string matched;
        EXPECT_GE(MlMatchAsciiMathSymbol(name, matched), 0) << name;
        EXPECT_EQ(matched, name);
    }
    const char* speech[] = {"capital alpha", "capital zeta", "alpha", "epsilon", "zeta", "plus", "minus", "times",
                            "divided by", "equals", "not equals", "less than", "less than or equal to",
                            "greater than", "greater than or equal to", "plus or minus", "infinite", "partial",
                            "right arrow", "left double arrow", "sum", "union", "intersection", "subset",
                            "superset", "squared dot", "squared minus", "squared plus", "squared times", "to", "dot",
                            "square"};
    for (const char* words : speech) {
        std::string matched;
        EXPECT_GE(MlMatchSpeechSymbol(words, matched), 0) << words;
        EXPECT_EQ(matched, words);
    }
}

} // namespace
}  // namespace QX_TEST_FILE
