// AsciiMath text through the conversion entry point: segments and lines, tokens, elements, the refusals and
// the faults mended, and the round trip through the AsciiMath export.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "convert/export/ml_entry_points.h"
#include "convert_export/qxf_fixture.h"
#include "convert_import/asciimath_fixture.h"

namespace QX_TEST_FILE {
namespace {

using AsciiMathReader = ImportTest;

// Back-quoted and "amath" segments: joined on one line, or one line each across a line feed; without any
// segment the whole text is one line.
TEST_F(AsciiMathReader, SegmentsBecomeLines) {
    const char* ab = R"t(Char "a" strut=0 k=9 set=0 f=4 si=-1
Char "b" strut=0 k=9 set=0 f=4 si=-1
)t";
    RunAsciiMathCases({
        {"`a` text `b`", ab},
        {"`a`\n`b`",
         R"t(MultiLine h=0 v=0 lines=2 align=0 k=2 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "b" strut=0 k=9 set=0 f=4 si=-1
)t"},
        {"x + y",
         R"t(Char "x" strut=0 k=9 set=0 f=4 si=-1
Symbol 378 strut=0 k=4 set=0 f=-1 si=-1
Char "y" strut=0 k=9 set=0 f=4 si=-1
)t"},
        {"amath x+1",
         R"t(Char "x" strut=0 k=9 set=0 f=4 si=-1
Symbol 378 strut=0 k=4 set=0 f=-1 si=-1
Char "1" strut=0 k=9 set=0 f=0 si=-1
)t"},
        {"say amath a endamath and amath b endamath", ab},
        {"`x",
         R"t(Char "`" strut=0 k=9 set=0 f=0 si=-1
Char "x" strut=0 k=9 set=0 f=4 si=-1
)t"},
        // Back quotes in quoted text are text (TeX's quotation marks), not the marks of a segment.
        {"\"``q''\" + a",
         R"t(Char "``q''" strut=0 k=9 set=1 f=-1 si=7
Symbol 378 strut=0 k=4 set=0 f=-1 si=-1
Char "a" strut=0 k=9 set=0 f=4 si=-1
)t"},
        {"`\"a`b\"` c", "Char \"a`b\" strut=0 k=9 set=1 f=-1 si=7\n"},
    });
}

// Digits, fractions and their numerators, aliases, symbols against keywords, quoted text and font prefixes.
TEST_F(AsciiMathReader, TokensReadByTheTables) {
    RunAsciiMathCases({
        // A number is one token: 12/5 is twelve fifths.
        {"12/5",
         R"t(Fraction t=6 bar=23 k=12 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "12" strut=0 k=9 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "5" strut=0 k=9 set=0 f=0 si=-1
)t"},
        {"x^2/y",
         R"t(Fraction t=6 bar=23 k=12 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    MultiScript pre=[] post=[17] k=11 set=0 f=-1 si=-1
      Box k=3 set=0 f=-1 si=-1
        Char "x" strut=0 k=9 set=0 f=4 si=-1
      Box k=3 set=0 f=-1 si=-1
      Box k=3 set=0 f=-1 si=-1
        Char "2" strut=0 k=9 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "y" strut=0 k=9 set=0 f=4 si=-1
)t"},
        {"(a+b)/c",
         R"t(Fraction t=6 bar=23 k=12 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=4 si=-1
    Symbol 378 strut=0 k=4 set=0 f=-1 si=-1
    Char "b" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "c" strut=0 k=9 set=0 f=4 si=-1
)t"},
        // "//" is the slash itself, as the notation's reference reader reads it.
        {"[a+b]//c",
         R"t(Fence t=0 open=5 close=6 k=6 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=4 si=-1
    Symbol 378 strut=0 k=4 set=0 f=-1 si=-1
    Char "b" strut=0 k=9 set=0 f=4 si=-1
Char "/" strut=0 k=9 set=0 f=0 si=-1
Char "c" strut=0 k=9 set=0 f=4 si=-1
)t"},
        {"tox",
         R"t(Symbol 401 strut=0 k=4 set=0 f=-1 si=-1
Char "x" strut=0 k=9 set=0 f=4 si=-1
)t"},
        {"->", "Symbol 401 strut=0 k=4 set=0 f=-1 si=-1\n"},
        {"CC", "Char \"C\" strut=0 k=9 set=1 f=0 si=33\n"},
        // A quoted capital is text, not the Greek capital of the same look.
        {"\"A\"", "Char \"A\" strut=0 k=9 set=1 f=-1 si=7\n"},
        {"\"ab\"", "Char \"ab\" strut=0 k=9 set=1 f=-1 si=7\n"},
        // A quoted sign or letter of mathematics that AsciiMath has no bare form of (a character beyond the first
        // 65,536, a sign with a mark after it), as the copies quote it, is that sign or letter where it stands; any
        // other quoted text stays text.
        {"\"\xF0\x9D\x95\x9C\"", "Symbol 1 strut=0 k=4 set=0 f=-1 si=-1\n"},
        {"\"\xE2\xA9\xBD\xCC\xB8\"", "Symbol 317 strut=0 k=4 set=0 f=-1 si=-1\n"},
        {"x_\"\xF0\x9D\x90\x80\"", R"t(MultiScript pre=[] post=[16] k=11 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Unicode 119808 strut=0 k=0 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
)t"},
        {"\"\xF0\x9F\x98\x80\"", "Unicode 128512 strut=0 k=0 set=1 f=-1 si=7\n"},
        {"\"\xF0\x9D\x95\x9C\xF0\x9D\x95\x9C\"", "Unicode 120156 strut=0 k=0 set=1 f=-1 si=7\nUnicode 120156 strut=0 k=0 set=1 f=-1 si=7\n"},
        {"\"x\xCC\xB8\"", "Char \"x\" strut=0 k=9 set=1 f=-1 si=7\nUnicode 824 strut=0 k=0 set=1 f=-1 si=7\n"},
        // Quoted text is one text whatever it holds: its quotation marks, dashes and letters of other scripts are
        // characters of the text in the text's style, no signs of their own.
        {"\"don\xE2\x80\x99t \xE2\x80\x93 \xE2\x80\x9Cq\xE2\x80\x9D\"",
         "Char \"don\x92t\" strut=0 k=9 set=1 f=-1 si=7\nSpace 12 k=5 set=1 f=-1 si=7\n"
         "Char \"\x96\" strut=0 k=9 set=1 f=-1 si=7\nSpace 12 k=5 set=1 f=-1 si=7\n"
         "Char \"\x93q\x94\" strut=0 k=9 set=1 f=-1 si=7\n"},
        {"\"\xC4\x91i\xE1\xBB\x81u\"+x",
         R"t(Unicode 273 strut=0 k=0 set=1 f=-1 si=7
Char "i" strut=0 k=9 set=1 f=-1 si=7
Unicode 7873 strut=0 k=0 set=1 f=-1 si=7
Char "u" strut=0 k=9 set=1 f=-1 si=7
Symbol 378 strut=0 k=4 set=0 f=-1 si=-1
Char "x" strut=0 k=9 set=0 f=4 si=-1
)t"},
        {"text(\xE2\x88\x9E \xE4\xB8\xAD)",
         "Unicode 8734 strut=0 k=0 set=1 f=-1 si=7\nSpace 12 k=5 set=1 f=-1 si=7\n"
         "Char \"\x92\x86\" wide strut=0 k=9 set=1 f=-1 si=7\n"},
        // A bracketed argument of a font prefix is read as elements in the prefix's style.
        {"bb(x+y)",
         "Char \"x\" strut=0 k=9 set=1 f=2 si=-1\nSymbol 378 strut=0 k=4 set=1 f=2 si=-1\n"
         "Char \"y\" strut=0 k=9 set=1 f=2 si=-1\n"},
        {"bb x", "Char \"x\" strut=0 k=9 set=1 f=2 si=-1\n"},
        {"bb\"ab\"", "Char \"ab\" strut=0 k=9 set=1 f=2 si=-1\n"},
        {"bbb\"ab\"", "Char \"ab\" strut=0 k=9 set=1 f=0 si=33\n"},
        {"a*b",
         R"t(Char "a" strut=0 k=9 set=0 f=4 si=-1
Char "b" strut=0 k=9 set=0 f=4 si=-1
)t",
         842, 1},
        {"a**b",
         R"t(Char "a" strut=0 k=9 set=0 f=4 si=-1
Symbol 63 strut=0 k=4 set=0 f=-1 si=-1
Char "b" strut=0 k=9 set=0 f=4 si=-1
)t",
         842, 1},
        {"?", "Char \"?\" strut=0 k=9 set=0 f=0 si=-1\n"},
    });
}

// Bracket groups: visible and invisible fences, mixed brackets, and groups of rows that are matrices.
TEST_F(AsciiMathReader, BracketGroupsBecomeFencesAndMatrices) {
    const char* matrix = R"t(Matrix 2x2 k=0 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "c" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "b" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "d" strut=0 k=9 set=0 f=4 si=-1
)t";
    auto inFence = [&](const char* head) {
        std::string out = std::string(head) + "\n  Box k=3 set=0 f=-1 si=-1\n";
        std::istringstream lines(matrix);
        for (std::string line; std::getline(lines, line);) {
            out += "    " + line + "\n";
        }
        return out;
    };
    const std::string paren = inFence("Fence t=0 open=3 close=4 k=6 set=0 f=-1 si=-1");
    const std::string bracket = inFence("Fence t=0 open=5 close=6 k=6 set=0 f=-1 si=-1");
    RunAsciiMathCases({
        {"|x|",
         R"t(Fence t=0 open=22 close=22 k=6 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
)t"},
        {"(:a:)",
         R"t(Fence t=0 open=9 close=10 k=6 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=4 si=-1
)t"},
        {"{:x:}", "Char \"x\" strut=0 k=9 set=0 f=4 si=-1\n"},
        {"(x]",
         R"t(Fence t=0 open=3 close=6 k=6 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
)t"},
        {"{:x)",
         R"t(Fence t=2 open=-1 close=4 k=6 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
)t"},
        {"((a,b),(c,d))", paren.c_str()},
        {"[(a,b),(c,d)]", bracket.c_str()},
        {"{:(a,b),(c,d):}", matrix},
        {"((a,b),(c))",
         R"t(Fence t=0 open=3 close=4 k=6 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Fence t=0 open=3 close=4 k=6 set=0 f=-1 si=-1
      Box k=3 set=0 f=-1 si=-1
        Char "a" strut=0 k=9 set=0 f=4 si=-1
        Char "," strut=0 k=9 set=0 f=0 si=-1
        Char "b" strut=0 k=9 set=0 f=4 si=-1
    Char "," strut=0 k=9 set=0 f=0 si=-1
    Fence t=0 open=3 close=4 k=6 set=0 f=-1 si=-1
      Box k=3 set=0 f=-1 si=-1
        Char "c" strut=0 k=9 set=0 f=4 si=-1
)t"},
    });
    // A blank after the last row: no matrix, two groups and a comma.
    const std::string spaced = AsciiMathTree("( (a,b),(c,d) )");
    EXPECT_EQ(spaced.find("Matrix"), std::string::npos) << spaced;
}

// Every bracket of the list opens or closes a group by each of its names, the floor, ceiling and corner brackets
// of the editor's copies among them; the longer of two names standing at one place wins ("|__" and "|:" over the
// bar, "bbb" over "bb", "sinh" over "sin"); a keyword takes its number of arguments and builds its accent or
// space.
TEST_F(AsciiMathReader, NamesOfTheListReadAsTheirTokens) {
    struct Case {
        const char* Text;
        const char* Head;  // the first line of the tree read
        int Elements = 1;  // the elements of the tree's top level
    };
    const Case cases[] = {
        {"|__x__|", "Fence t=0 open=11 close=12 "},
        {"lfloor x rfloor", "Fence t=0 open=11 close=12 "},
        {"|~x~|", "Fence t=0 open=13 close=14 "},
        {"lceiling x rceiling", "Fence t=0 open=13 close=14 "},
        {"ulcorner x urcorner", "Fence t=0 open=63 close=64 "},
        {"llcorner x lrcorner", "Fence t=0 open=65 close=66 "},
        {"langle x rangle", "Fence t=0 open=9 close=10 "},
        {"|:x:|", "Fence t=0 open=22 close=22 "},
        {"{x}", "Fence t=0 open=7 close=8 "},
        {"[x)", "Fence t=0 open=5 close=4 "},
        {"bbb x", "Char \"x\" strut=0 k=9 set=1 f=0 si=33"},
        {"mathbb x", "Char \"x\" strut=0 k=9 set=1 f=0 si=33"},
        {"bb x", "Char \"x\" strut=0 k=9 set=1 f=2 si=-1"},
        {"mathfrak x", "Char \"x\" strut=0 k=9 set=1 f=0 si=35"},
        {"cc x", "Char \"x\" strut=0 k=9 set=1 f=0 si=34"},
        {"sf x", "Char \"x\" strut=0 k=9 set=1 f=0 si=36"},
        {"tt x", "Char \"x\" strut=0 k=9 set=1 f=0 si=37"},
        {"root 3 x", "Root "},
        {"frac a b", "Fraction "},
        {"stackrel a b", "Script t=23 "},
        {"sinh x", "Char \"sinh\" strut=0 k=9 set=1 f=0 si=-1", 2},
        {"quad", "Space 6 "},
        {"qquad", "Space 14 "},
        {"\\ ", "Space 5 "},
        {"ddot x", "Accent pos=2 code=9 "},
        {"tilde x", "Accent pos=2 code=4 "},
        {"overline x", "Accent pos=2 code=2 "},
    };
    for (const Case& c : cases) {
        const std::string tree = AsciiMathTree(c.Text);
        EXPECT_EQ(tree.substr(0, tree.find('\n')).rfind(c.Head, 0), 0U) << c.Text << "\n" << tree;
        int elements = 0;
        std::istringstream lines(tree);
        for (std::string line; std::getline(lines, line);) {
            elements += !line.empty() && line[0] != ' ' ? 1 : 0;
        }
        EXPECT_EQ(elements, c.Elements) << c.Text << "\n" << tree;
    }
}

// Scripts, big operators and integrals with limits, roots, accents, long arrows, text and function words.
TEST_F(AsciiMathReader, ElementsOfTheTokens) {
    const char* arrow = R"t(Arrow t=42 kind=30 k=0 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "f" strut=0 k=9 set=0 f=4 si=-1
)t";
    const char* scripts = R"t(MultiScript pre=[] post=[15] k=11 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "i" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "2" strut=0 k=9 set=0 f=0 si=-1
)t";
    RunAsciiMathCases({
        {"x_i^2", scripts},
        {"x^2_i", scripts},
        // Scripts on the empty group stand before what follows them, the base's own scripts after it.
        {"a{::}_p F_q", R"t(Char "a" strut=0 k=9 set=0 f=4 si=-1
MultiScript pre=[19] post=[16] k=11 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "F" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "p" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "q" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
)t"},
        {"{::}^2{::}_i", R"t(MultiScript pre=[20] post=[16] k=11 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "2" strut=0 k=9 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "i" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
)t"},
        {"_i",
         R"t(MultiScript pre=[] post=[16] k=11 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "i" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
)t"},
        {"sum_(i=1)^n i",
         R"t(Sum t=37 id=450 k=0 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "i" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "n" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "i" strut=0 k=9 set=0 f=4 si=-1
    Symbol 187 strut=0 k=4 set=0 f=-1 si=-1
    Char "1" strut=0 k=9 set=0 f=0 si=-1
)t"},
        {"sum i",
         R"t(Sum t=35 id=450 k=0 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "i" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
)t"},
        {"int_0^1 f",
         R"t(Integral t=32 \I(0,1) k=0 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "f" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "1" strut=0 k=9 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "0" strut=0 k=9 set=0 f=0 si=-1
)t"},
        {"(a+b)^2",
         R"t(MultiScript pre=[] post=[17] k=11 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Fence t=0 open=3 close=4 k=6 set=0 f=-1 si=-1
      Box k=3 set=0 f=-1 si=-1
        Char "a" strut=0 k=9 set=0 f=4 si=-1
        Symbol 378 strut=0 k=4 set=0 f=-1 si=-1
        Char "b" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "2" strut=0 k=9 set=0 f=0 si=-1
)t"},
        // A compound base that opens with a large operator keeps the operator-script layouts there.
        {"{:sum x:}_i",
         R"t(Script t=25 k=10 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Sum t=35 id=450 k=0 set=0 f=-1 si=-1
      Box k=3 set=0 f=-1 si=-1
        Char "x" strut=0 k=9 set=0 f=4 si=-1
      Box k=3 set=0 f=-1 si=-1
      Box k=3 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "i" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
)t",
         500},
        {"{:ab:}^2",
         R"t(MultiScript pre=[] post=[17] k=11 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=4 si=-1
    Char "b" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "2" strut=0 k=9 set=0 f=0 si=-1
)t",
         500},
        // A compound base keeps the size around it on the older targets too.
        {"(a+b)^2",
         R"t(MultiScript pre=[] post=[17] k=11 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Fence t=0 open=3 close=4 k=6 set=0 f=-1 si=-1
      Box k=3 set=0 f=-1 si=-1
        Char "a" strut=0 k=9 set=0 f=4 si=-1
        Symbol 378 strut=0 k=4 set=0 f=-1 si=-1
        Char "b" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "2" strut=0 k=9 set=0 f=0 si=-1
)t",
         500},
        {"sqrt(x+1)",
         R"t(Root t=11 k=0 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
    Symbol 378 strut=0 k=4 set=0 f=-1 si=-1
    Char "1" strut=0 k=9 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
)t"},
        {"root(3)(x)",
         R"t(Root t=12 k=0 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "3" strut=0 k=9 set=0 f=0 si=-1
)t"},
        {"sqrt xy",
         R"t(Root t=11 k=0 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
Char "y" strut=0 k=9 set=0 f=4 si=-1
)t"},
        {"hat(ab)",
         R"t(Accent pos=2 code=12 t=49 k=7 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=4 si=-1
    Char "b" strut=0 k=9 set=0 f=4 si=-1
)t"},
        {"hat a",
         R"t(Accent pos=2 code=12 t=-1 k=7 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=4 si=-1
)t"},
        {"ul x quad",
         R"t(UnderOver t=45 kind=23 k=8 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
Space 6 k=5 set=0 f=-1 si=-1
)t"},
        {"stackrel(f)(rarr)", arrow},
        // A blank before the arrow leaves it the arrow.
        {"stackrel(f) rarr", arrow},
        {"text(a b)", "Char \"a\" strut=0 k=9 set=1 f=-1 si=7\nSpace 12 k=5 set=1 f=-1 si=7\n"
                      "Char \"b\" strut=0 k=9 set=1 f=-1 si=7\n"},
        {"sin x",
         R"t(Char "sin" strut=0 k=9 set=1 f=0 si=-1
Char "x" strut=0 k=9 set=0 f=4 si=-1
)t"},
    });
}

// A number is one token, its decimal point with it; a point without digits on both sides stays a point.
// An accent over anything but one character or symbol is the accent template over its box: over a sum with its
// limits the editor keeps the accent.
TEST_F(AsciiMathReader, NumbersAndAccentsOverOperators) {
    RunAsciiMathCases({
        {"3.14 + 2.",
         R"t(Char "3.14" strut=0 k=9 set=0 f=0 si=-1
Symbol 378 strut=0 k=4 set=0 f=-1 si=-1
Char "2" strut=0 k=9 set=0 f=0 si=-1
Char "." strut=0 k=9 set=0 f=0 si=-1
)t"},
        {"hat(sum)",
         R"t(Accent pos=2 code=12 t=49 k=7 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Sum t=35 id=450 k=0 set=0 f=-1 si=-1
      Box k=3 set=0 f=-1 si=-1
      Box k=3 set=0 f=-1 si=-1
      Box k=3 set=0 f=-1 si=-1
)t"},
        {"vec(int)",
         R"t(Accent pos=2 code=3 t=49 k=7 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Integral t=30 \I(0,1) k=0 set=0 f=-1 si=-1
      Box k=3 set=0 f=-1 si=-1
      Box k=3 set=0 f=-1 si=-1
      Box k=3 set=0 f=-1 si=-1
)t"},
    });
    std::string qxf;
    ASSERT_TRUE(MlConvertAsciiMathToQxf("hat(sum)", qxf, AsciiMathOptions()));
    std::string written;
    ASSERT_TRUE(qxfuzz::EditorRead(qxf, &written));
    EXPECT_NE(written.find("\\T(49){\\B{\\T(35,0){\\B{}\\L(450,1)}}\\A(2,12)}"), std::string::npos) << written;
}

// A "^" after the limits of an integral is read as its integrand: ignored with a warning.
// A script right after the limits is no body: it stays a script of its own after the sign, nothing dropped.
TEST_F(AsciiMathReader, ScriptAfterLimitsStaysAScriptOfItsOwn) {
    RunAsciiMathCases({
        {"int_0^1^2",
         R"t(Integral t=32 \I(0,1) k=0 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "1" strut=0 k=9 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "0" strut=0 k=9 set=0 f=0 si=-1
MultiScript pre=[] post=[17] k=11 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "2" strut=0 k=9 set=0 f=0 si=-1
)t"},
    });
    EXPECT_EQ(CMlWarning::GetInstance().GetText(), "");
}

// The body of a sum or integral takes the element after the limits with its own scripts, as TeX reads it; a
// body that is itself a sum takes its own body.
TEST_F(AsciiMathReader, ABodyKeepsItsScripts) {
    RunAsciiMathCases({
        {"sum_(i=1)^n i^2",
         R"t(Sum t=37 id=450 k=0 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    MultiScript pre=[] post=[17] k=11 set=0 f=-1 si=-1
      Box k=3 set=0 f=-1 si=-1
        Char "i" strut=0 k=9 set=0 f=4 si=-1
      Box k=3 set=0 f=-1 si=-1
      Box k=3 set=0 f=-1 si=-1
        Char "2" strut=0 k=9 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "n" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "i" strut=0 k=9 set=0 f=4 si=-1
    Symbol 187 strut=0 k=4 set=0 f=-1 si=-1
    Char "1" strut=0 k=9 set=0 f=0 si=-1
)t"},
        {"sum sum x_i y",
         R"t(Sum t=35 id=450 k=0 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Sum t=35 id=450 k=0 set=0 f=-1 si=-1
      Box k=3 set=0 f=-1 si=-1
        MultiScript pre=[] post=[16] k=11 set=0 f=-1 si=-1
          Box k=3 set=0 f=-1 si=-1
            Char "x" strut=0 k=9 set=0 f=4 si=-1
          Box k=3 set=0 f=-1 si=-1
            Char "i" strut=0 k=9 set=0 f=4 si=-1
          Box k=3 set=0 f=-1 si=-1
      Box k=3 set=0 f=-1 si=-1
      Box k=3 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
Char "y" strut=0 k=9 set=0 f=4 si=-1
)t"},
    });
}

// A body that is a fraction: the numerator read with the fraction sign after it, so the operator sums (or the
// integral integrates) the whole fraction, its numerator in parentheses or scripted.
TEST_F(AsciiMathReader, ABodyThatIsAFraction) {
    RunAsciiMathCases({
        {"sum_(n=0)^oo (x^n)/(n!)",
         R"t(Sum t=37 id=450 k=0 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Fraction t=6 bar=23 k=12 set=0 f=-1 si=-1
      Box k=3 set=0 f=-1 si=-1
        MultiScript pre=[] post=[17] k=11 set=0 f=-1 si=-1
          Box k=3 set=0 f=-1 si=-1
            Char "x" strut=0 k=9 set=0 f=4 si=-1
          Box k=3 set=0 f=-1 si=-1
          Box k=3 set=0 f=-1 si=-1
            Char "n" strut=0 k=9 set=0 f=4 si=-1
      Box k=3 set=0 f=-1 si=-1
        Char "n" strut=0 k=9 set=0 f=4 si=-1
        Char "!" strut=0 k=9 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
    Symbol 227 strut=0 k=4 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "n" strut=0 k=9 set=0 f=4 si=-1
    Symbol 187 strut=0 k=4 set=0 f=-1 si=-1
    Char "0" strut=0 k=9 set=0 f=0 si=-1
)t"},
        {"sum_(n=0)^oo x^n/(n!) + 1",
         R"t(Sum t=37 id=450 k=0 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Fraction t=6 bar=23 k=12 set=0 f=-1 si=-1
      Box k=3 set=0 f=-1 si=-1
        MultiScript pre=[] post=[17] k=11 set=0 f=-1 si=-1
          Box k=3 set=0 f=-1 si=-1
            Char "x" strut=0 k=9 set=0 f=4 si=-1
          Box k=3 set=0 f=-1 si=-1
          Box k=3 set=0 f=-1 si=-1
            Char "n" strut=0 k=9 set=0 f=4 si=-1
      Box k=3 set=0 f=-1 si=-1
        Char "n" strut=0 k=9 set=0 f=4 si=-1
        Char "!" strut=0 k=9 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
    Symbol 227 strut=0 k=4 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "n" strut=0 k=9 set=0 f=4 si=-1
    Symbol 187 strut=0 k=4 set=0 f=-1 si=-1
    Char "0" strut=0 k=9 set=0 f=0 si=-1
Symbol 378 strut=0 k=4 set=0 f=-1 si=-1
Char "1" strut=0 k=9 set=0 f=0 si=-1
)t"},
        {"int_0^1 1/x dx",
         R"t(Integral t=32 \I(0,1) k=0 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Fraction t=6 bar=23 k=12 set=0 f=-1 si=-1
      Box k=3 set=0 f=-1 si=-1
        Char "1" strut=0 k=9 set=0 f=0 si=-1
      Box k=3 set=0 f=-1 si=-1
        Char "x" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "1" strut=0 k=9 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "0" strut=0 k=9 set=0 f=0 si=-1
Char "d" strut=0 k=9 set=0 f=4 si=-1
Char "x" strut=0 k=9 set=0 f=4 si=-1
)t"},
    });
}

// Vertical arrows at the sides of AsciiMath's invisible brackets, as the copies write a fence of arrows, on both
// sides or on one, are the signs at the fence's places (spaced as delimiters; the window's fences draw no arrow); an
// arrow that takes a script or is the group's only element is read as it stands.
TEST_F(AsciiMathReader, ArrowsAroundAnInvisibleGroupAreTheFencesSigns) {
    RunAsciiMathCases({
        {"{:uarr x uarr:}",
         R"t(Symbol 493 strut=0 k=4 set=0 f=-1 si=-1
Char "x" strut=0 k=9 set=0 f=4 si=-1
Symbol 493 strut=0 k=4 set=0 f=-1 si=-1
)t"},
        {"{: downarrow x+y \xE2\x86\x95 :}",
         R"t(Symbol 177 strut=0 k=4 set=0 f=-1 si=-1
Char "x" strut=0 k=9 set=0 f=4 si=-1
Symbol 378 strut=0 k=4 set=0 f=-1 si=-1
Char "y" strut=0 k=9 set=0 f=4 si=-1
Symbol 494 strut=0 k=4 set=0 f=-1 si=-1
)t"},
        {"{:uarr x:}",
         R"t(Symbol 493 strut=0 k=4 set=0 f=-1 si=-1
Char "x" strut=0 k=9 set=0 f=4 si=-1
)t"},
        {"{:x darr:}",
         R"t(Char "x" strut=0 k=9 set=0 f=4 si=-1
Symbol 177 strut=0 k=4 set=0 f=-1 si=-1
)t"},
        {"{:uarr:}",
         R"t(Symbol 493 strut=0 k=4 set=0 f=-1 si=-1
)t"},
        {"{:uarr^2 x:}",
         R"t(MultiScript pre=[] post=[17] k=11 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Symbol 493 strut=0 k=4 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "2" strut=0 k=9 set=0 f=0 si=-1
Char "x" strut=0 k=9 set=0 f=4 si=-1
)t"},
        {"{:x^uarr:}",
         R"t(MultiScript pre=[] post=[17] k=11 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Symbol 493 strut=0 k=4 set=0 f=-1 si=-1
)t"},
    });
}

// A mark set over a base that the editor has as an accent is that accent: the marks the copies write, and the
// spacing grave and acute accents MathJax writes; any other text over a base is its upper script.
TEST_F(AsciiMathReader, MarksOverABaseAreTheirAccents) {
    RunAsciiMathCases({
        {"overset(\xCB\x8B)(a)",
         R"t(Accent pos=2 code=15 t=-1 k=7 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=4 si=-1
)t"},
        {"overset(\xCB\x8A)(e)+overset(\xC2\xB4)(e)",
         R"t(Accent pos=2 code=14 t=-1 k=7 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "e" strut=0 k=9 set=0 f=4 si=-1
Symbol 378 strut=0 k=4 set=0 f=-1 si=-1
Accent pos=2 code=14 t=-1 k=7 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "e" strut=0 k=9 set=0 f=4 si=-1
)t"},
        {"overset(\xCB\x87)(y)overset(\xCB\x98)(u)",
         R"t(Accent pos=2 code=11 t=-1 k=7 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "y" strut=0 k=9 set=0 f=4 si=-1
Accent pos=2 code=13 t=-1 k=7 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "u" strut=0 k=9 set=0 f=4 si=-1
)t"},
        {"overset(\xCB\x8B)(ab)",
         R"t(Accent pos=2 code=15 t=49 k=7 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=4 si=-1
    Char "b" strut=0 k=9 set=0 f=4 si=-1
)t"},
        {"overset(**)(=)",
         R"t(Script t=23 k=10 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Symbol 187 strut=0 k=4 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Symbol 63 strut=0 k=4 set=0 f=-1 si=-1
)t"},
    });
}

// Texts that are no AsciiMath are refused at the entry point with their own error, whatever an earlier
// conversion left in the record; the output is left alone.
TEST_F(AsciiMathReader, RefusesTextsThatAreNoAsciiMath) {
    // Bytes that are no UTF-8: a lone Latin-1 byte, an overlong form, a surrogate, a cut sequence and a code
    // point beyond U+10FFFF.
    for (const std::string& text :
         {std::string("caf\xE9"), std::string("a\fb"), std::string(), std::string("a\0b", 3), std::string("a\xC0\xAF"),
          std::string("\xED\xA0\x80"), std::string("a \xE2\x82"), std::string("\xF4\x90\x80\x80 b")}) {
        SCOPED_TRACE(text);
        MlReportError(MlErrIllegalLatex, "CMlLatex::ReadLatex");
        MlReportWarning("stale", "warning");
        std::string qxf = "kept";
        EXPECT_FALSE(MlConvertAsciiMathToQxf(text, qxf, AsciiMathOptions()));
        EXPECT_EQ(qxf, "kept");
        EXPECT_EQ(ErrorCode(), MlErrNotAsciiMath);
        EXPECT_EQ(ErrorAt(), "MlConvertAsciiMathToQxf");
        EXPECT_EQ(WarningCount(), 0u);
    }
    std::string qxf;
    EXPECT_FALSE(MlConvertAsciiMathToQxf(std::string(kMaxAsciiMathBytes + 1, 'x'), qxf, AsciiMathOptions()));
    EXPECT_EQ(ErrorAt(), "MlConvertAsciiMathToQxf");
    MlConvertOptions old = AsciiMathOptions(100);
    EXPECT_FALSE(MlConvertAsciiMathToQxf("x", qxf, old));
    EXPECT_EQ(ErrorCode(), MlErrQxfVersion);
    EXPECT_EQ(ErrorAt(), "CMlAsciiMath::ReadAsciiMath");
}

// The faults of the tokenizer mended: chained fractions keep their numerators, a keyword longer than the symbol
// at its place wins, a keyword at the end of the text takes an empty argument (as MathJax reads it), a font prefix
// without its argument fails the read, and trailing blanks leave no report.
TEST_F(AsciiMathReader, TokenizerFaultsMended) {
    RunAsciiMathCases({
        {"a/b/c",
         R"t(Fraction t=6 bar=23 k=12 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Fraction t=6 bar=23 k=12 set=0 f=-1 si=-1
      Box k=3 set=0 f=-1 si=-1
        Char "a" strut=0 k=9 set=0 f=4 si=-1
      Box k=3 set=0 f=-1 si=-1
        Char "b" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "c" strut=0 k=9 set=0 f=4 si=-1
)t"},
        {"a or b",
         R"t(Char "a" strut=0 k=9 set=0 f=4 si=-1
Char "or" strut=0 k=9 set=1 f=0 si=-1
Char "b" strut=0 k=9 set=0 f=4 si=-1
)t"},
        {"x+sqrt", R"t(Char "x" strut=0 k=9 set=0 f=4 si=-1
Symbol 378 strut=0 k=4 set=0 f=-1 si=-1
Root t=11 k=0 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
)t"},
        {"x_", R"t(MultiScript pre=[] post=[16] k=11 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
)t"},
        {"bbb", "FAIL 17 CMlAsciiMath::GetAttributeModifee\n"},
        {"x+bb(y", "FAIL 17 CMlAsciiMath::GetAttributeModifee\n"},
        {"x   ", "Char \"x\" strut=0 k=9 set=0 f=4 si=-1\n"},
    });
}

// A script sign that stands where an element is read, with neither a base before it nor an argument after it,
// or as the argument of another script, is that sign; an accent or a script at the end of the text takes an empty
// argument: each as MathJax's AsciiMath input reads it, where the whole formula was refused.
TEST_F(AsciiMathReader, BareScriptSignsAndMissingArgumentsReadAsMathJaxReadsThem) {
    RunAsciiMathCases({
        {"underset(_)(A)", R"t(Script t=22 k=10 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "A" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "_" strut=0 k=9 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
)t"},
        {"(_)", R"t(Fence t=0 open=3 close=4 k=6 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "_" strut=0 k=9 set=0 f=0 si=-1
)t"},
        {"_", "Char \"_\" strut=0 k=9 set=0 f=0 si=-1\n"},
        {"^", "Char \"^\" strut=0 k=9 set=0 f=0 si=-1\n"},
        {"x_^2", R"t(MultiScript pre=[] post=[16] k=11 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "^" strut=0 k=9 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
Char "2" strut=0 k=9 set=0 f=0 si=-1
)t"},
        {"hat", R"t(Accent pos=2 code=12 t=49 k=7 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
)t"},
        {"a+bar", R"t(Char "a" strut=0 k=9 set=0 f=4 si=-1
Symbol 378 strut=0 k=4 set=0 f=-1 si=-1
Accent pos=2 code=2 t=49 k=7 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
)t"},
    });
    // The same with blanks after them, and a script sign with an argument still a script on nothing before it.
    EXPECT_EQ(AsciiMathTree("x_  "), AsciiMathTree("x_"));
    EXPECT_EQ(AsciiMathTree("( _ )"), AsciiMathTree("(_)"));
    EXPECT_EQ(AsciiMathTree("x^_2"), AsciiMathTree("x^({:_:})2"));
    EXPECT_EQ(AsciiMathTree("_i"), R"t(MultiScript pre=[] post=[16] k=11 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "i" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
)t");
}

// "ldots" is the ellipsis, as "..." is (MathJax reads both as one token of the three dots); the text command's
// argument ends at the first closing bracket of its kind, as MathJax reads it: text(") is a quote, and quoted text
// after it is another text with maths between (the quote opens none); a bracket in it opens no group around it.
TEST_F(AsciiMathReader, DotsAndTextCommandsReadAsMathJaxReadsThem) {
    EXPECT_EQ(AsciiMathTree("u_1,ldots,u_N"), AsciiMathTree("u_1,...,u_N"));
    EXPECT_EQ(AsciiMathTree("ldots"), "Symbol 246 strut=0 k=4 set=0 f=-1 si=-1\n");
    RunAsciiMathCases({
        {"text(\") a text(\")",
         R"t(Char """ strut=0 k=9 set=1 f=-1 si=7
Char "a" strut=0 k=9 set=0 f=4 si=-1
Char """ strut=0 k=9 set=1 f=-1 si=7
)t"},
        {"text(\") x \"y\"",
         R"t(Char """ strut=0 k=9 set=1 f=-1 si=7
Char "x" strut=0 k=9 set=0 f=4 si=-1
Char "y" strut=0 k=9 set=1 f=-1 si=7
)t"},
        {"(text(\") a)",
         R"t(Fence t=0 open=3 close=4 k=6 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char """ strut=0 k=9 set=1 f=-1 si=7
    Char "a" strut=0 k=9 set=0 f=4 si=-1
)t"},
        {"text(a(b) c",
         R"t(Char "a(b" strut=0 k=9 set=1 f=-1 si=7
Char "c" strut=0 k=9 set=0 f=4 si=-1
)t"},
        {"mbox [a)] + text{\"}",
         R"t(Char "a)" strut=0 k=9 set=1 f=-1 si=7
Symbol 378 strut=0 k=4 set=0 f=-1 si=-1
Char """ strut=0 k=9 set=1 f=-1 si=7
)t"},
        // A bracket that no closing one follows: the text runs to the end.
        {"text(a", "Char \"a\" strut=0 k=9 set=1 f=-1 si=7\n"},
        // Quoted text after the command is text of its own, the command's argument empty (never a closing quote
        // of the text).
        {"text \"ab\" c", "Char \"ab\" strut=0 k=9 set=1 f=-1 si=7\nChar \"c\" strut=0 k=9 set=0 f=4 si=-1\n"},
    });
}

// Deep nesting and huge matrices are refused before the stack or the memory runs out.
// A row too long to be split at once is read a few tokens ahead of its elements: the same elements as its blocks
// read one by one, fraction chains and scripted numerators across the blocks included; a token that fails at its
// end is the report before any element of the row is built, and an element that fails keeps what came before.
TEST_F(AsciiMathReader, LongRowsReadAheadOfTheirElements) {
    const std::string block = "x_1^2/y + a/b/c - (p+q)/r sqrt(s) ";
    std::string text;
    std::string expected;
    const std::string one = AsciiMathTree(block);
    while (text.size() <= 2 * 64 * 1024) {
        text += block;
        expected += one;
    }
    EXPECT_EQ(AsciiMathTree(text), expected);
    EXPECT_EQ(AsciiMathTree("stackrel(f) rarr " + text + " x+bbb"), "FAIL 17 CMlAsciiMath::GetAttributeModifee\n");
    // Brackets nested deeper than the reader goes fail as an element, after the row has split.
    const std::string failed = AsciiMathTree(text + " " + std::string(300, '(') + "x" + std::string(300, ')'));
    constexpr std::string_view kFailure = "FAIL 17 CMlAsciiMath::ReadElements\n";
    ASSERT_TRUE(failed.starts_with(kFailure)) << failed.substr(0, 200);
    EXPECT_EQ(failed.substr(kFailure.size(), expected.size()), expected);
}

TEST_F(AsciiMathReader, DeepNestingAndHugeMatricesAreRefused) {
    for (const std::string& text : {std::string(10000, '(') + "x" + std::string(10000, ')'),
                                    [] {
                                        std::string t;
                                        for (int i = 0; i < 10000; ++i) {
                                            t += "sqrt ";
                                        }
                                        return t + "x";
                                    }()}) {
        EXPECT_EQ(AsciiMathTree(text).substr(0, 35), "FAIL 17 CMlAsciiMath::ReadElements\n");
    }
    std::string rows;
    for (int r = 0; r < 400; ++r) {
        rows += r ? ",(" : "(";
        for (int c = 0; c < 400; ++c) {
            rows += c ? ",a" : "a";
        }
        rows += ")";
    }
    EXPECT_EQ(AsciiMathTree("[" + rows + "]"),
              "FAIL 17 CMlAsciiMath::ReadArray\nFence t=0 open=5 close=6 k=6 set=0 f=-1 si=-1\n"
              "  Box k=3 set=0 f=-1 si=-1\n");
}

// The style words of a font name: a flag already set takes the word's place, else the word is cut.
TEST(AsciiMathStyle, FontNameWordsFitTheFlags) {
    class Reader : public CMlAsciiMath {
    public:
        Reader() : CMlAsciiMath(AsciiMathOptions()) {}
        CMlAttribute Style(const std::string& font, int32_t flags) {
            DefaultStyles[0] = CMlAttribute{};
            DefaultStyles[0].FontName = font;
            CMlAttribute given;
            given.Set = 1;
            given.StyleFlags = flags;
            return GetCharacterStyle("+", given);
        }
    } reader;
    struct Row {
        const char* Font;
        int32_t Flags;
        const char* FontAfter;
        int32_t FlagsAfter;
    };
    for (const Row& row : {Row{"Sans Bold Italic", 6, "Sans Bold Italic", 0}, Row{"Sans Bold Italic", 0, "Sans", 0},
                           Row{"Sans Italic", 4, "Sans Italic", 0}, Row{"Sans Italic", 2, "Sans", 2},
                           Row{"Sans Bold", 2, "Sans Bold", 0}, Row{"SansBold", 0, "SansBold", 0}}) {
        SCOPED_TRACE(row.Font);
        const CMlAttribute style = reader.Style(row.Font, row.Flags);
        EXPECT_EQ(style.FontName.str(), row.FontAfter);
        EXPECT_EQ(style.StyleFlags, row.FlagsAfter);
    }
}

// The tree of a QXF content block read by the AsciiMath export's parser, style fields left out.
std::string Shape(const std::string& content) {
    MlResetConversionContext();
    MlConversionScope scope;
    auto parser = QxfMakeParser(QxfVariant::AsciiMath);
    if (!parser->ReadQxf(QxfWithContent(content))) {
        return "FAIL";
    }
    std::string out;
    const CMlTopEquation& top = *parser->GetTopEquation();
    for (int32_t i = 0; i < top.GetChildCount(); ++i) {
        out += QxfDumpTree(*top.GetChild(static_cast<uint32_t>(i)));
    }
    return std::regex_replace(out, std::regex(" set=\\S+ f=\\S+ si=\\S+"), "");
}

std::string ContentOf(const std::string& qxf) {
    const size_t open = qxf.find("\\CONTENT\r\n{\r\n") != std::string::npos ? qxf.find("\\CONTENT") : qxf.find("\\CONTENT");
    const size_t body = qxf.find('{', open) + 1;
    const size_t end = qxf.rfind('}');
    return MlTrimText(qxf.substr(body, end - body));
}

// QXF exported as AsciiMath and read back gives the same tree; a sum with under and over limits comes back with
// sub- and superscript limits, and an over arrow as an accent.
TEST_F(AsciiMathReader, RoundTripThroughTheExport) {
    struct Row {
        const char* Content;
        const char* Back;  // the content expected back; null: the same
    };
    const Row rows[] = {
        {"\\B{\\C(x)\\S(378)\\C(1)}", nullptr},
        {"\\B{\\T(6){\\B{\\C(b)}\\B{\\C(a)}\\V(23)}}", nullptr},
        {"\\B{\\T(11, 0){\\B{\\C(x)}\\V(0)}\\T(12, 0){\\B{\\C(y)}\\B{\\C(3)}\\V(0)}}", nullptr},
        {"\\B{\\C(x)\\T(15){\\B{\\C(i)}\\B{\\C(2)}}\\C(y)\\T(16){\\B{\\C(1)}}\\C(z)\\T(17){\\B{\\C(2)}}}", nullptr},
        {"\\B{\\T(0,3){\\B{\\T(47,2,2,0,1){\\R(1,0){\\B{\\C(a)}\\B{\\C(c)}}\\R(1,0){\\B{\\C(b)}\\B{\\C(d)}}}}\\V(3)\\V(4)}}",
         nullptr},
        {"\\B{\\T(39){\\B{\\C(i)}\\B{\\C(k)}\\B{\\C(n)}\\L(450,1)}}",
         "\\B{\\T(37){\\B{\\C(i)}\\B{\\C(k)}\\B{\\C(n)}\\L(450,1)}}"},
        {"\\B{\\T(44){\\B{\\C(v)}\\V(30)}}", "\\B{\\A(2,3){\\C(v)}}"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Content);
        const std::string expected = Shape(row.Back != nullptr ? row.Back : row.Content);
        ASSERT_NE(expected, "FAIL");
        MlAsciiMathOptions exportOptions;
        exportOptions.CompactFormat = 1;
        std::string text;
        ASSERT_TRUE(MlConvertQxfToAsciiMath(QxfWithContent(row.Content), text, exportOptions));
        std::string qxf;
        ASSERT_TRUE(MlConvertAsciiMathToQxf(text, qxf, AsciiMathOptions())) << text << ": " << ErrorAt();
        EXPECT_EQ(Shape(ContentOf(qxf)), expected) << text << "\n" << qxf.substr(qxf.find("\\CONTENT"));
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
