#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "convert/tree/ml_vocab_symbols.h"
#include "convert/tree/ml_vocab_tables.h"
#include "convert/tree/ml_vocab_unicode.h"
#include "convert/symbol_glyph_rows.h"
#include "platform/fonts/program_fonts.h"
#include "platform/resources.h"
#include "qx_symbol_codes.h"

namespace QX_TEST_FILE {
namespace {

bool Named(const char* text)
{
    return std::string(text) != "?";
}

TEST(VocabSymbolTable, HoldsEveryNumberWithTheDocumentedColumnCounts)
{
    ASSERT_EQ(MlSymbolTable.size(), 741u);
    std::set<int> ids;
    int preferredZero = 0, classTwo = 0, latexNone = 0, latexKey = 0, asciiMath = 0, speech = 0, wolfram = 0,
        wolframNamed = 0;
    std::set<std::string> asciiNames, speechNames;
    for (const MlSymbolRecord& row : MlSymbolTable) {
        ids.insert(row.id);
        preferredZero += row.preferred == 0;
        EXPECT_TRUE(row.preferred == 0 || row.preferred == 1) << row.key;
        classTwo += row.entityClass == 2;
        EXPECT_TRUE(row.entityClass == 1 || row.entityClass == 2) << row.key;
        const std::string latex = row.latex;
        latexNone += latex == "?";
        latexKey += latex == std::string("\\") + row.key;
        for (const char* text : {row.key, row.entity, row.latex, row.asciiMath, row.speech, row.wolframAlpha})
            EXPECT_FALSE(std::string(text).empty()) << row.key;
        if (Named(row.asciiMath)) {
            ++asciiMath;
            asciiNames.insert(row.asciiMath);
        }
        if (Named(row.speech)) {
            ++speech;
            speechNames.insert(row.speech);
        }
        if (Named(row.wolframAlpha)) {
            ++wolfram;
            const std::string name = row.wolframAlpha;
            wolframNamed += name.starts_with("\\[") && name.ends_with("]");
        }
        // A stored numeric entity is the row's own character in four upper-case digits.
        const std::string entity = row.entity;
        if (entity.starts_with("#x") && row.unicode != 0) {
            char expected[16];
            std::snprintf(expected, sizeof expected, "#x%04X", row.unicode);
            EXPECT_EQ(entity, expected) << row.key;
        }
    }
    EXPECT_EQ(ids.size(), 714u);
    EXPECT_EQ(*ids.begin(), 0);
    EXPECT_EQ(*ids.rbegin(), 715);
    EXPECT_FALSE(ids.contains(710));
    EXPECT_FALSE(ids.contains(711));
    // The accent-sized frown and smile give way to the relations of their character; the triple dot to the dots.
    // The signs the fonts draw with another row's character leave the reverse lookups to that row; \nleq and
    // \ngeq are the rows of U+2270 and U+2271, which \lneq and \gneq no longer share.
    EXPECT_EQ(preferredZero, 113);
    EXPECT_EQ(classTwo, 69);
    // The diagonals write their commands \diagup and \diagdown; the lozenge writes amssymb's \lozenge.
    EXPECT_EQ(latexNone, 231);
    EXPECT_EQ(latexKey, 410);
    EXPECT_EQ(741 - latexNone - latexKey, 100);
    // \to and \reverseDelta take the AsciiMath names of \rightarrow and \nabla; \bprime, \midbar, \vartriangle
    // and \reverseDelta the spoken names of their kind; the double and triple contour integrals are spoken as the
    // surface and the volume integral.
    EXPECT_EQ(asciiMath, 176);
    EXPECT_EQ(asciiNames.size(), 153u);
    EXPECT_EQ(speech, 193);
    EXPECT_EQ(speechNames.size(), 151u);
    EXPECT_EQ(wolfram, 243);
    EXPECT_EQ(wolframNamed, 163);

    EXPECT_EQ(MlVariableSymbolTable.size(), 73u);
    EXPECT_EQ(MlAccentEntityTable.size(), 30u);
    EXPECT_EQ(MlIntegralArrowEntityTable.size(), 12u);
}

TEST(VocabSymbolTable, KeepsRowsThatLookLikeSlipsVerbatim)
{
    auto rowOf = [](const char* key) -> const MlSymbolRecord* {
        for (const MlSymbolRecord& row : MlSymbolTable) {
            if (std::string(row.key) == key)
                return &row;
        }
        return nullptr;
    };
    ASSERT_NE(rowOf("nnismallrslash,"), nullptr);
    EXPECT_EQ(rowOf("nnismallrslash,")->id, 613);
    ASSERT_NE(rowOf("allsetminus"), nullptr);
    EXPECT_EQ(rowOf("allsetminus")->id, 424);
    EXPECT_EQ(rowOf("jlbracket")->id, 238);
    EXPECT_EQ(rowOf("jmath")->id, 238);
    EXPECT_STREQ(rowOf("jlbracket")->latex, "\\jmath");
    EXPECT_STREQ(rowOf("dblquoteleftdown")->entity, "#x201F");
    EXPECT_EQ(rowOf("dblquoteleftdown")->unicode, 0x201Fu);  // the character its entity and its glyph name
    EXPECT_STREQ(rowOf("ddagb")->entity, "Dagger");
    EXPECT_STREQ(rowOf("digamma")->entity, "?");
}

// The face of the default font set that holds a font slot's symbol rows.
std::string_view SlotFace(int slot)
{
    static const std::string_view kFaces[] = {"",          "",          "",          "QXTimes",    "QXGreek",
                                              "QXArrow",   "QXBinary",  "QXNegate",  "QXRelation", "QXVariable",
                                              "QXEtc",     "QXExtra",   "QXVariableF"};
    return slot >= 0 && slot < 13 ? kFaces[slot] : "";
}

// The character the converters write for a symbol and the character its glyph stands for (the text a PDF or SVG
// file carries for it) are one, so that a sign copied out of a PDF reads as the same sign in the MathML. The few
// deliberate differences stand here, each with its reason; any other drift between the fonts' layout table and
// the symbol table fails.
TEST(VocabSymbolTable, EachSymbolWritesTheCharacterItsGlyphStandsFor)
{
    struct Listed {
        std::vector<int> ids;
        const char* reason;
    };
    const Listed listed[] = {
        {symbolrows::Segments(), "a segment the layout assembles a stretched sign from: the converters write the "
                                 "whole sign"},
        {symbolrows::kUnnamedDesigns, "the first sized design of a stretchy sign without a character of its own"},
        {{353, 362, 478, 487, 531}, "the first sized design of a stretchy sign: the converters write the sign's "
                                    "compatibility or own character"},
        {{87, 88, 89, 90, 94}, "a glyph borrowed from the larger form: the display design of the n-ary operator"},
        {{126, 129}, "the text character's glyph; the converters write the operator TeX means (\\bullet, \\cdot)"},
        {{48}, "upsilon drawn plain; the converters' hooked form is also \\varUpsilon's"},
        {{435, 689}, "a look-alike glyph the fonts hold for the converters' character"},
        {{65, 598, 599, 619, 620, 653, 654, 680, 681, 700},
         "a turned or mirrored glyph, which stands for no character; the converters write the sign it is turned from"},
        {{146, 581, 629}, "a composite; the converters keep the character that names the sign"},
        {symbolrows::kAccentMarks, "an accent mark, written by the converters through the accent templates"},
        {symbolrows::kUnheld, "numbers the converters' table does not hold"},
    };
    std::map<int, const char*> reasons;
    for (const Listed& l : listed) {
        for (const int id : l.ids)
            EXPECT_TRUE(reasons.emplace(id, l.reason).second) << "listed twice: " << id;
    }
    int agreeing = 0;
    for (int id = 0; id < static_cast<int>(qx::fontlayout::kSymbolCount); ++id) {
        const uint8_t slot = qx::fontlayout::kSymbolSlots[static_cast<size_t>(id)];
        const uint16_t code = qx::fontlayout::kSymbolCodes[static_cast<size_t>(id)];
        const std::string_view face = SlotFace(slot);
        ASSERT_FALSE(face.empty()) << qx::fontlayout::kSymbolNames[static_cast<size_t>(id)];
        const char32_t glyph = ProgramFontCharacter(face, static_cast<uint8_t>(code));
        const uint32_t written = MlGetSymbolUnicode(id);
        const auto found = reasons.find(id);
        if (found == reasons.end()) {
            EXPECT_EQ(written, static_cast<uint32_t>(glyph))
                << qx::fontlayout::kSymbolNames[static_cast<size_t>(id)] << " (" << id << ") writes U+" << std::hex
                << written << " but its glyph stands for U+" << static_cast<uint32_t>(glyph);
            agreeing += written == static_cast<uint32_t>(glyph);
        } else {
            // A listed row that agrees after all no longer needs its place on the list.
            EXPECT_NE(written, static_cast<uint32_t>(glyph))
                << qx::fontlayout::kSymbolNames[static_cast<size_t>(id)] << " (" << id << ") is listed: "
                << found->second;
        }
    }
    EXPECT_EQ(agreeing + static_cast<int>(reasons.size()), 716);
}

TEST(VocabSymbolLookups, EntityTextFollowsModeAndClass)
{
    struct Case {
        int id, mode;
        const char* expected;
    } cases[] = {
        {0, 0, "#x391"}, {0, 1, "Alpha"}, {0, 2, "Alpha"}, {1, 1, "#x1d55c"}, {1, 2, "#x1D55C"},
        {710, 0, "?"},   {710, 1, "?"},   {710, 2, "?"},   {523, 1, "and"}, {523, 0, "#x2227"},
        {542, 0, "?"},   {542, 2, "?"},   {378, 1, "#x2b"}, {378, 2, "plus"}, {57, 7, "alpha"},
        {591, 2, "#x25C7"}, {525, 1, "xutri"}, {304, 2, "ne"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MlGetEntityNameById(c.id, c.mode), c.expected) << c.id << " mode " << c.mode;
}

// A document written with names reads back only when the program's entity DTD (the MathML sets, then the XHTML
// sets) declares every name the lookups write; names no set declares go out in the numeric form.
TEST(VocabSymbolLookups, EveryWrittenNameIsDeclaredByTheProgramsEntityDtd)
{
    std::string dtd;
    ASSERT_TRUE(LoadResourceText(kMathMLDtdResource, dtd));
    std::set<std::string> declared;
    std::istringstream lines(dtd);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("<!ENTITY "))
            declared.insert(line.substr(9, line.find(' ', 9) - 9));
    }
    ASSERT_TRUE(declared.contains("Rho") && declared.contains("alpha"));
    const std::function<std::string(int32_t, int32_t)> lookups[] = {MlGetEntityNameById, MlGetEntityNameById2,
                                                                    MlGetAccentEntityName};
    for (const int32_t mode : {1, 2}) {
        auto check = [&](const std::string& name, int32_t key) {
            if (name != "?" && !name.starts_with("#"))
                EXPECT_TRUE(declared.contains(name)) << name << " (key " << key << ", mode " << mode << ")";
        };
        for (const auto& lookup : lookups)
            for (int32_t id = 0; id < 4096; ++id)
                check(lookup(id, mode), id);
        for (const MlSymbolRecord& row : MlIntegralArrowEntityTable)
            check(MlGetEntityNameByUnicode(row.unicode, mode), static_cast<int32_t>(row.unicode));
        for (const MlUnicodeRecord& row : MlUnicodeTable)
            check(CMlUnicode::GetEntityName(row.unicode, mode), row.unicode);
        for (char letter = 'A'; letter <= 'Z'; ++letter) {
            check(MlGetDoubleStruckEntityName(letter, mode), letter);
            check(MlGetScriptEntityName(letter, mode), letter);
            check(MlGetFrakturEntityName(letter, mode), letter);
        }
    }
    EXPECT_EQ(MlGetEntityNameById(304, 2), "ne");
    EXPECT_EQ(MlGetEntityNameById2(57, 2), "#x2980");  // VERT
    EXPECT_EQ(MlGetEntityNameById(681, 1), "#x2234");  // no declared name: the character's number
}

TEST(VocabSymbolLookups, StretchyAndAccentEntitiesTakeTheLastRowWithTheCode)
{
    EXPECT_EQ(MlGetEntityNameById2(9, 2), "lang");
    EXPECT_EQ(MlGetEntityNameById2(9, 0), "#x27e8");
    EXPECT_EQ(MlGetEntityNameById2(9, 1), "#x27e8"); // the last row is class 2
    EXPECT_EQ(MlGetEntityNameById2(33, 0), "#x27e6");
    EXPECT_EQ(MlGetEntityNameById2(0, 2), "?");
    EXPECT_EQ(MlGetEntityNameById2(0, 0), "?");
    EXPECT_EQ(MlGetEntityNameById2(69, 2), "?");
    EXPECT_EQ(MlGetAccentEntityName(21, 0), "#xb0");
    EXPECT_EQ(MlGetAccentEntityName(11, 1), "caron");  // the check accent is the caron, not a check mark
    EXPECT_EQ(MlGetAccentEntityName(11, 2), "caron");
    EXPECT_EQ(MlGetAccentEntityName(25, 2), "#x2322");  // the frown over its base
    // The arrows and harpoons over a base are the characters the window draws there.
    EXPECT_EQ(MlGetAccentEntityName(26, 2), "harr");
    EXPECT_EQ(MlGetAccentEntityName(27, 0), "#x2192");
    EXPECT_EQ(MlGetAccentEntityName(29, 2), "#x21BC");
    EXPECT_EQ(MlGetAccentEntityName(30, 2), "?");

    EXPECT_EQ(MlFindSymbolByUnicode2(0x2329), 9);
    EXPECT_EQ(MlFindSymbolByUnicode2(0x27E8), 9);
    EXPECT_EQ(MlFindSymbolByUnicode2(0x21C4), 45);
    EXPECT_EQ(MlFindSymbolByUnicode2(0), -1);

    EXPECT_EQ(MlGetEntityNameByUnicode(0x222C, 1), "#x222c");
    EXPECT_EQ(MlGetEntityNameByUnicode(0x222C, 2), "Int");
    EXPECT_EQ(MlGetEntityNameByUnicode(0x2192, 1), "rarr");
    EXPECT_EQ(MlGetEntityNameByUnicode(0x2211, 2), "?");
}

TEST(VocabSymbolLookups, ReverseLookupsStopAtThePreferredRowElseTakeTheLast)
{
    EXPECT_EQ(MlFindSymbolByUnicode(0x2299), 343); // 87 bigodot comes first but is not preferred
    EXPECT_EQ(MlFindSymbolByUnicode(0x2205), 502); // both emptyset rows are not preferred
    EXPECT_EQ(MlFindSymbolByUnicode(0x25C7), 591);
    EXPECT_EQ(MlFindSymbolByUnicode(0x20AC), 191);
    EXPECT_EQ(MlFindSymbolByUnicode(0x2229), 128);  // cap, preferred, before capsmall
    EXPECT_EQ(MlFindSymbolByUnicode(0x22C2), 84);   // the n-ary intersection: bigcap, the only row
    EXPECT_EQ(MlFindSymbolByUnicode(0), -1);       // unnamed characters are not a key
    EXPECT_EQ(MlFindSymbolByUnicode(0x1F600), -1);
    EXPECT_EQ(MlFindSymbolByEntityName("emptyv"), 502);
    EXPECT_EQ(MlFindSymbolByEntityName("Dagger"), 585);
    EXPECT_EQ(MlFindSymbolByEntityName("#x2B20"), 595);
    EXPECT_EQ(MlFindSymbolByEntityName("?"), -1);
    EXPECT_EQ(MlFindSymbolByEntityName(""), -1);
    // Three rows carry "deg"; the scan runs past the first two (not preferred) to the preferred one.
    EXPECT_EQ(MlFindSymbolByEntityName("deg"), 539);

    EXPECT_EQ(MlFindSymbolByLatexName("\\Bbbk"), 1);
    EXPECT_EQ(MlFindSymbolByLatexName("\\dotsc"), 130);
    EXPECT_EQ(MlFindSymbolByLatexName("\\to"), 401);
    EXPECT_EQ(MlFindSymbolByLatexName("?"), -1);
    EXPECT_EQ(MlGetOperatorSymbolId("+"), 378);
    EXPECT_EQ(MlGetOperatorSymbolId("*"), -1);
}

TEST(VocabSymbolLookups, LatexNamesFollowAllowedPackages)
{
    uint32_t packages = 77;
    EXPECT_EQ(CMlSymbol::GetLatexName(1, 0, packages), "?");
    EXPECT_EQ(packages, 1u);
    packages = 0;
    EXPECT_EQ(CMlSymbol::GetLatexName(1, MlPackageAms, packages), "\\Bbbk");
    EXPECT_EQ(packages, 1u);
    EXPECT_EQ(CMlSymbol::GetLatexName(328, MlPackageMathabx, packages), "\\nsim"); // any of AMS, mathabx, MnSymbol
    EXPECT_EQ(packages, 137u);
    EXPECT_EQ(CMlSymbol::GetLatexName(57, 0, packages), "\\alpha");
    EXPECT_EQ(packages, 0u);
    packages = 77;
    EXPECT_EQ(CMlSymbol::GetLatexName(711, 0xFFFF, packages), "?");
    EXPECT_EQ(packages, 77u); // no row: the out set is left alone

    // The first row of each key with several rows carries what a writer should emit.
    struct Case {
        int id;
        const char* latex;
    } firstRows[] = {{130, "\\cdots"}, {575, ">"},      {574, "<"},         {182, "\\emptyset"},
                     {635, "\\o"},     {198, "\\geq"},  {257, "\\leq"},     {401, "\\rightarrow"},
                     {187, "?"},       {539, "^{\\circ}"}, {0, "\\mathrm{A}"}};
    for (const Case& c : firstRows)
        EXPECT_EQ(CMlSymbol::GetLatexName(c.id, 0xFFFF, packages), c.latex) << c.id;

    EXPECT_EQ(CMlSymbol::GetLatexOverride(187), "=");
    EXPECT_EQ(CMlSymbol::GetLatexOverride(378), "+");
    EXPECT_EQ(CMlSymbol::GetLatexOverride(291), "-");
    EXPECT_EQ(CMlSymbol::GetLatexOverride(1), "?");
}

TEST(VocabSymbolLookups, NotationNamesComeFromTheFirstRow)
{
    EXPECT_EQ(CMlSymbol::GetAsciiMathName(0), "\"A\"");
    EXPECT_EQ(CMlSymbol::GetAsciiMathName(7), "Delta");
    EXPECT_EQ(CMlSymbol::GetAsciiMathName(348), "o");
    EXPECT_EQ(CMlSymbol::GetAsciiMathName(1), "?");
    EXPECT_EQ(CMlSymbol::GetAsciiMathName(710), "?");
    EXPECT_EQ(CMlSymbol::GetWolframAlphaName(0), "capital alpha");
    EXPECT_EQ(CMlSymbol::GetWolframAlphaName(401), "\\[RightArrow]");
    EXPECT_EQ(CMlSymbol::GetWolframAlphaName(183), "?");
    EXPECT_EQ(CMlSymbol::GetSpeechName(0, " "), "capital alpha");
    EXPECT_EQ(CMlSymbol::GetSpeechName(57, "-"), "alpha");
    EXPECT_EQ(CMlSymbol::GetSpeechName(183, " "), "symbol of epsilon");
    EXPECT_EQ(CMlSymbol::GetSpeechName(1, "-"), "symbol-of-Bbbk");
    EXPECT_EQ(CMlSymbol::GetSpeechName(1, " "), "symbol of Bbbk");
    EXPECT_EQ(CMlSymbol::GetSpeechName(710, " "), "?");
    EXPECT_EQ(CMlSymbol::GetSpeechName(198, " "), "greater than or equal to");
    EXPECT_EQ(CMlSymbol::GetSpeechName(304, " "), "not equals");
}

TEST(VocabSymbolLookups, MatchesAtAReadPosition)
{
    std::size_t position = 0;
    EXPECT_EQ(MlMatchLatexSymbolName("\\intercal x", position), "\\intercal");
    EXPECT_EQ(position, 9u);
    position = 0;
    EXPECT_EQ(MlMatchLatexSymbolName("\\leq", position), "\\leq"); // not "\le": a letter follows it
    EXPECT_EQ(position, 4u);
    position = 2;
    EXPECT_EQ(MlMatchLatexSymbolName("a \\le b", position), "\\le");
    EXPECT_EQ(position, 5u);
    position = 0;
    EXPECT_EQ(MlMatchLatexSymbolName("\\intx", position), ""); // only "\int" stands there, glued to a letter
    EXPECT_EQ(position, 0u);
    position = 1;
    EXPECT_EQ(MlMatchLatexSymbolName("\\alpha2", position), "");
    EXPECT_EQ(position, 1u);
    position = 8;
    EXPECT_EQ(MlMatchLatexSymbolName("\\alpha", position), ""); // past the end: no match, no read
    EXPECT_EQ(position, 8u);

    std::string name = "untouched";
    EXPECT_EQ(MlMatchAsciiMathSymbol("-=x", name), 188);
    EXPECT_EQ(name, "-=");
    EXPECT_EQ(MlMatchAsciiMathSymbol("<=x", name), 574);
    EXPECT_EQ(name, "<");
    EXPECT_EQ(MlMatchAsciiMathSymbol("rarr", name), 401);
    EXPECT_EQ(MlMatchAsciiMathSymbol("cap", name), 128);
    EXPECT_EQ(MlMatchAsciiMathSymbol("sub", name), 437);
    EXPECT_EQ(MlMatchAsciiMathSymbol("\"A\"", name), 0);
    EXPECT_EQ(MlMatchAsciiMathSymbol("oo+", name), 227);
    name = "untouched";
    EXPECT_EQ(MlMatchAsciiMathSymbol("?", name), -1);
    EXPECT_EQ(MlMatchAsciiMathSymbol("", name), -1);
    EXPECT_EQ(MlMatchAsciiMathSymbol("#", name), -1);
    EXPECT_EQ(name, "untouched");

    EXPECT_EQ(MlMatchSpeechSymbol("symbol of Bbbk is", name), 1);
    EXPECT_EQ(name, "symbol of Bbbk");
    EXPECT_EQ(MlMatchSpeechSymbol("greater than or equal to y", name), 198);
    EXPECT_EQ(name, "greater than or equal to");
    EXPECT_EQ(MlMatchSpeechSymbol("greater than y", name), 575);
    EXPECT_EQ(MlMatchSpeechSymbol("union of sets", name), 86); // read as the large operator
    EXPECT_EQ(MlMatchSpeechSymbol("intersection", name), 84);
    name = "untouched";
    EXPECT_EQ(MlMatchSpeechSymbol("? x", name), -1);
    EXPECT_EQ(MlMatchSpeechSymbol("symbol of ?", name), -1);
    EXPECT_EQ(MlMatchSpeechSymbol("", name), -1);
    EXPECT_EQ(name, "untouched");
}

TEST(VocabSymbolLookups, MathTypePositions)
{
    EXPECT_EQ(MlMapSymbolFontChar(6, 0x11, 0x22), 41);   // read as capital sigma
    EXPECT_EQ(MlMapSymbolFontChar(5, 0x91, 0x03), 0);    // Alpha by its character
    EXPECT_EQ(MlMapSymbolFontChar(11, 0xFF, 0x00), 4);   // Cap
    EXPECT_EQ(MlMapSymbolFontChar(11, 0xFF, 0x7F), 4);   // no exact row: the same low byte answers
    EXPECT_EQ(MlMapSymbolFontChar(4, 0x00, 0x00), -1);
    EXPECT_EQ(MlMapSymbolFontChar(-1, 0xFF, 0x00), -1);  // rows without a position never answer
    EXPECT_EQ(MlFindSymbolByFontChar(6, 'W'), 29);       // typeface 6 "W" is capital omega
    EXPECT_EQ(MlFindSymbolByFontChar(4, 0x61), 57);
    EXPECT_EQ(MlFindSymbolByFontChar(6, 0xFF), 611);     // the first of four rows at that position
    EXPECT_EQ(MlFindSymbolByFontChar(-1, 0xFF), -1);
    EXPECT_EQ(MlFindSymbolByFontChar(7, 0x41), -1);
}

TEST(VocabSymbolLookups, GreekSetsAndNameLists)
{
    int capitals = 0, smalls = 0;
    for (int id = -1; id <= 716; ++id) {
        capitals += MlInSymbolSetA(id);
        smalls += MlInSymbolSetB(id);
    }
    EXPECT_EQ(capitals, 24);
    EXPECT_EQ(smalls, 24);
    EXPECT_TRUE(MlInSymbolSetA(53));
    EXPECT_FALSE(MlInSymbolSetA(57));
    EXPECT_TRUE(MlInSymbolSetB(530));
    EXPECT_FALSE(MlInSymbolSetB(501)); // varepsilon is not among them

    EXPECT_TRUE(MlIsFunctionName("sin"));
    EXPECT_TRUE(MlIsFunctionName("Im"));
    EXPECT_FALSE(MlIsFunctionName("Re"));
    EXPECT_FALSE(MlIsFunctionName("Sin"));
    EXPECT_FALSE(MlIsFunctionName("sin "));
    EXPECT_FALSE(MlIsFunctionName(""));
    EXPECT_EQ(MlFunctionNameList.size(), 38u);

    EXPECT_TRUE(MlIsLatexTextCommand("\\mbox{a}"));
    EXPECT_TRUE(MlIsLatexTextCommand("x\\mbox"));
    EXPECT_TRUE(MlIsLatexTextCommand("\\dag"));
    EXPECT_FALSE(MlIsLatexTextCommand("\\dagger"));
    EXPECT_FALSE(MlIsLatexTextCommand("\\Mbox{a}"));
    EXPECT_EQ(MlLatexTextCommandList.size(), 7u);
}

} // namespace
}  // namespace QX_TEST_FILE
