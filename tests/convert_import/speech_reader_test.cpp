// Speech text through the conversion entry point: lines and words, every construct with its closing words, the
// character check, the faults mended, and the round trip through the speech export.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "convert/export/ml_entry_points.h"
#include "convert/tmpl2_alloc_counter.h"
#include "convert_export/qxf_fixture.h"
#include "convert_import/speech_fixture.h"

namespace QX_TEST_FILE {
namespace {

using SpeechReader = ImportTest;

// The dump indents two spaces per level and ends each element with a line break, so the break
// before the closing delimiter belongs to the expected text. Three spellings in the next test
// share it, which holds them to one and the same tree.
const char* const kAB = R"t(MultiLine h=0 v=0 lines=2 align=0 k=2 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "b" strut=0 k=9 set=0 f=4 si=-1
)t";

// Lines at "newline", and the words: style words, "capital", symbols, function and punctuation words, modifiers.
TEST_F(SpeechReader, LinesAndWords) {
    // SkipCheck keeps its default of 1 here, so the character check plays no part. A trailing
    // "newline" adds no line, a doubled one leaves an empty box between the two letters (lines=3),
    // and one standing alone fails the read. Style words act on what follows: "bold x" gives set=1
    // f=2, while "x bold" leaves x as it was. Longer words win over their beginnings: "squared
    // dot" and "subset" are one symbol each, not a script with something after it. A "prime" with
    // nothing before it gives an empty tree and no failure.
    RunSpeechCases({
        {"a newline b", kAB},
        {"a-newline-b", kAB},
        {"anewline b", kAB},
        {"x newline", "Char \"x\" strut=0 k=9 set=0 f=4 si=-1\n"},
        {"newline", "FAIL 18 CMlMathSpeech::ReadTop\n"},
        {"a newline newline b",
         R"t(MultiLine h=0 v=0 lines=3 align=0 k=2 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "b" strut=0 k=9 set=0 f=4 si=-1
)t"},
        {"capital a", "Char \"A\" strut=0 k=9 set=0 f=4 si=-1\n"},
        {"bold x", "Char \"x\" strut=0 k=9 set=1 f=2 si=-1\n"},
        {"italic bold capital b", "Char \"B\" strut=0 k=9 set=1 f=6 si=-1\n"},
        {"german g", "Char \"g\" strut=0 k=9 set=1 f=0 si=35\n"},
        {"x bold", "Char \"x\" strut=0 k=9 set=0 f=4 si=-1\n"},
        {"alpha", "Symbol 57 strut=0 k=4 set=0 f=-1 si=-1\n"},
        {"sine", "Char \"sin\" strut=0 k=9 set=0 f=4 si=-1\n"},
        {"exclamation mark", "Char \"!\" strut=0 k=9 set=0 f=0 si=-1\n"},
        {"x squared",
         R"t(Char "x" strut=0 k=9 set=0 f=4 si=-1
MultiScript pre=[] post=[17] k=11 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "2" strut=0 k=9 set=0 f=0 si=-1
)t"},
        {"squared dot", "Symbol 106 strut=0 k=4 set=0 f=-1 si=-1\n"},
        {"subset", "Symbol 437 strut=0 k=4 set=0 f=-1 si=-1\n"},
        {"?", "Char \"?\" strut=0 k=9 set=0 f=0 si=-1\n"},
        {"x prime",
         R"t(Accent pos=1 code=5 t=-1 k=7 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
)t"},
        {"prime", ""},
        {"x over bar",
         R"t(Accent pos=2 code=2 t=-1 k=7 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
)t"},
    });
}

// A modifier after a script marks the script with its base, as the accent template over their box ("x squared
// prime" is the derivative of x squared); the editor keeps the accent.
TEST_F(SpeechReader, AModifierAfterAScriptMarksItWithItsBase) {
    // The template number tells the cases apart: a single letter with a prime has t=-1 (see "x
    // prime" above), while a base with its script gets t=50 for the prime and t=49 for the bar. In
    // the second case the accent's box takes x and its script but leaves y and the plus outside. A
    // function name of several letters is marked with t=50 too, though it has no script.
    RunSpeechCases({
        {"x squared prime",
         R"t(Accent pos=1 code=5 t=50 k=7 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
    MultiScript pre=[] post=[17] k=11 set=0 f=-1 si=-1
      Box k=3 set=0 f=-1 si=-1
      Box k=3 set=0 f=-1 si=-1
      Box k=3 set=0 f=-1 si=-1
        Char "2" strut=0 k=9 set=0 f=0 si=-1
)t"},
        {"y plus x squared over bar",
         R"t(Char "y" strut=0 k=9 set=0 f=4 si=-1
Symbol 378 strut=0 k=4 set=0 f=-1 si=-1
Accent pos=2 code=2 t=49 k=7 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
    MultiScript pre=[] post=[17] k=11 set=0 f=-1 si=-1
      Box k=3 set=0 f=-1 si=-1
      Box k=3 set=0 f=-1 si=-1
      Box k=3 set=0 f=-1 si=-1
        Char "2" strut=0 k=9 set=0 f=0 si=-1
)t"},
        {"sine prime",
         R"t(Accent pos=1 code=5 t=50 k=7 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "sin" strut=0 k=9 set=0 f=4 si=-1
)t"},
    });
    // The tree alone does not show what the editor keeps, so the QXF is read by the editor and its
    // own output searched.
    std::string qxf;
    ASSERT_TRUE(MlConvertMathSpeechToQxf("x squared prime", qxf, SpeechOptions()));
    std::string written;
    ASSERT_TRUE(qxfuzz::EditorRead(qxf, &written));
    // The accent's box must hold x followed by its script, \T(17), and \A(1,5) carries the pos=1
    // code=5 of the tree above. Just this fragment is searched for, so the rest of the written
    // document may change freely.
    EXPECT_NE(written.find("\\T(50){\\B{\\C(x)\\T(17){\\B{\\C(2)}}}\\A(1,5)}"), std::string::npos) << written;
}

// Fractions, divisions, fences, scripts and under/over decorations.
TEST_F(SpeechReader, FractionsFencesAndScripts) {
    // The wording picks the template: "fraction" gives 6, "slash" 10, and a vertical division 14
    // with a result or 13 without. A fence may lack its right bracket (close=-1), but one without
    // its left bracket or without "close" fails, and the fence read so far stays in the dump. A
    // MultiScript has three boxes, the subscript in the second and the superscript in the third,
    // with the unused ones left empty. Closing words matter for decorations: "x over bar" is an
    // Accent, while "x under bar end under" is an UnderOver.
    RunSpeechCases({
        {"fraction a over b end fraction",
         R"t(Fraction t=6 bar=23 k=12 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "b" strut=0 k=9 set=0 f=4 si=-1
)t"},
        {"a slash b",
         R"t(Fraction t=10 bar=21 k=12 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "b" strut=0 k=9 set=0 f=4 si=-1
)t"},
        {"vertical division a with result b end vertical division",
         R"t(Fraction t=14 bar=32 k=12 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "b" strut=0 k=9 set=0 f=4 si=-1
)t"},
        {"vertical division a end vertical division",
         R"t(Fraction t=13 bar=32 k=12 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=4 si=-1
)t"},
        {"open left parenthesis x right parenthesis close",
         R"t(Fence t=0 open=3 close=4 k=6 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
)t"},
        {"open left bracket x close",
         R"t(Fence t=1 open=5 close=-1 k=6 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
)t"},
        {"open x close",
         R"t(FAIL 18 CMlMathSpeech::ReadFence
Fence t=0 open=3 close=4 k=6 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
)t"},
        {"open left parenthesis x right parenthesis y",
         R"t(FAIL 18 CMlMathSpeech::ReadFence
Fence t=0 open=3 close=4 k=6 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
)t"},
        {"x sub 1 end sub",
         R"t(Char "x" strut=0 k=9 set=0 f=4 si=-1
MultiScript pre=[] post=[16] k=11 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "1" strut=0 k=9 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
)t"},
        {"x sub 1 super 2 end subsuper",
         R"t(Char "x" strut=0 k=9 set=0 f=4 si=-1
MultiScript pre=[] post=[15] k=11 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "1" strut=0 k=9 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "2" strut=0 k=9 set=0 f=0 si=-1
)t"},
        {"x under bar end under",
         R"t(UnderOver t=45 kind=23 k=8 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
)t"},
        {"x over hat end over",
         R"t(UnderOver t=46 kind=42 k=8 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
)t"},
        {"x under y over z end underover",
         R"t(Script t=21 k=10 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "y" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "z" strut=0 k=9 set=0 f=4 si=-1
)t"},
        {"overscript x over right arrow end overscript",
         R"t(UnderOver t=44 kind=30 k=8 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
)t"},
        {"subsuperscript x sub 1 super 2 end subsuperscript",
         R"t(Script t=24 k=10 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "1" strut=0 k=9 set=0 f=0 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "2" strut=0 k=9 set=0 f=0 si=-1
)t"},
    });
}

// Roots, signs with limits, tables and crossing out.
TEST_F(SpeechReader, RootsSignsTablesAndCrossingOut) {
    // The radicand comes first and the index second, although "root index 3 root x" speaks them
    // the other way round. Both wordings of the cube root must give this tree.
    const char* cubeRoot = R"t(Root t=12 k=0 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "3" strut=0 k=9 set=0 f=0 si=-1
)t";
    // The order of the boxes is not the order of the words. The sum is spoken lower limit, upper
    // limit, body, but its boxes hold body, upper limit, lower limit. Table cells are spoken row
    // by row and stored column by column, so a, b, c, d come out as a, c, b, d. A square root
    // still has an index box, left empty. The counts of a table must be digits: "two by 2" fails.
    RunSpeechCases({
        {"squareroot x end squareroot",
         R"t(Root t=11 k=0 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
)t"},
        {"root index 3 root x end root", cubeRoot},
        {"cuberoot x end root", cubeRoot},
        {"sum sub i equals 1 super n end subsuper i",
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
        {"integral x",
         R"t(Integral t=30 \I(0,1) k=0 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
)t"},
        {"sum", "Symbol 450 strut=0 k=4 set=0 f=-1 si=-1\n"},
        {"table 2 by 2 row 1 column 1 a column 2 b row 2 column 1 c column 2 d end table",
         R"t(Matrix 2x2 k=0 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "a" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "c" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "b" strut=0 k=9 set=0 f=4 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "d" strut=0 k=9 set=0 f=4 si=-1
)t"},
        {"table two by 2 row 1 column 1 a end table", "FAIL 18 CMlMathSpeech::ReadTable\n"},
        {"crossout x end crossout",
         R"t(Through kind=21 code=-1 k=0 set=0 f=-1 si=-1
  Box k=3 set=0 f=-1 si=-1
    Char "x" strut=0 k=9 set=0 f=4 si=-1
)t"},
    });
}

// The character check of pasted text: ASCII letters, digits, blanks and a few marks, and characters of other
// scripts in UTF-8; read from a file, any other byte is stepped over.
TEST_F(SpeechReader, CheckedTextHoldsOnlyWords) {
    // The last value of a case is SkipCheck: 0 runs the check, 1 leaves it out. The bytes C3 A9
    // are one character in UTF-8, U+00E9, which the dump writes as the single byte E9. The same
    // byte E9 alone in the input is not valid UTF-8 and is refused. "x + y" appears with both
    // settings to show that the plus sign fails because of the check and not because it cannot be
    // read.
    RunSpeechCases({
        {"x + y", "FAIL 18 CMlMathSpeech::ReadTop\n", 0},
        {"caf\xC3\xA9", "Char \"c\" strut=0 k=9 set=0 f=4 si=-1\nChar \"a\" strut=0 k=9 set=0 f=4 si=-1\n"
                        "Char \"f\" strut=0 k=9 set=0 f=4 si=-1\nChar \"\xE9\" strut=0 k=9 set=0 f=-1 si=-1\n", 0},
        {"caf\xE9", "FAIL 18 CMlMathSpeech::ReadTop\n", 0},
        {"x plus y",
         R"t(Char "x" strut=0 k=9 set=0 f=4 si=-1
Symbol 378 strut=0 k=4 set=0 f=-1 si=-1
Char "y" strut=0 k=9 set=0 f=4 si=-1
)t",
         0},
        {"x + y",
         R"t(Char "x" strut=0 k=9 set=0 f=4 si=-1
Char "+" strut=0 k=9 set=0 f=0 si=-1
Char "y" strut=0 k=9 set=0 f=4 si=-1
)t",
         1},
        {"x \x01 y", "Char \"x\" strut=0 k=9 set=0 f=4 si=-1\nChar \"y\" strut=0 k=9 set=0 f=4 si=-1\n", 1},
    });
}

// A construct the text ends inside of: what was read before stays, the failure becomes a warning and the
// conversion reports no error.
TEST_F(SpeechReader, TextEndingInsideAConstructWarns) {
    for (const char* text : {"integral", "x plus integral", "root index 3"}) {
        SCOPED_TRACE(text);
        std::string qxf;
        ASSERT_TRUE(MlConvertMathSpeechToQxf(text, qxf, SpeechOptions()));
        EXPECT_EQ(ErrorCode(), MlErrNone);
        // One warning on each pass of the loop, so warnings of the previous text must not add up.
        // This is an ASSERT because the next line indexes the first record.
        ASSERT_EQ(WarningCount(), 1u);
        EXPECT_EQ(CMlWarning::GetInstance().GetRecords()[0].Message, "The Equation was not converted");
        // What is left after the dropped construct must still be a document the editor can open.
        EXPECT_TRUE(qxfuzz::EditorRead(qxf));
    }
    // The tree is empty and has no FAIL line: the unfinished integral is dropped whole, without
    // even a symbol in its place.
    EXPECT_EQ(SpeechTree("integral"), "");
    // A contour integral alone is its symbol, as the symbol's own words are read; the clockwise contour integral,
    // which no symbol speaks, is a sign the text ends inside of.
    for (const auto& [words, key] : {std::pair{"contour integral", "oint"}, std::pair{"surface integral", "oiint"},
                                     std::pair{"volume integral", "oiiint"}}) {
        // Makes sure there is a symbol at all; otherwise two empty or two failed trees would pass
        // the comparison below.
        EXPECT_NE(SpeechTree(words).find("Symbol"), std::string::npos) << SpeechTree(words);
        EXPECT_EQ(SpeechTree(words), SpeechTree(std::string("symbol of ") + key)) << words;
    }
    EXPECT_EQ(SpeechTree("clockwise contour integral"), "");
    // On several lines the failure fails the read.
    EXPECT_EQ(SpeechTree("a newline integral"),
              "FAIL 18 CMlMathSpeech::ReadIntegral\nMultiLine h=0 v=0 lines=2 align=0 k=2 set=0 f=-1 si=-1\n"
              "  Box k=3 set=0 f=-1 si=-1\n    Char \"a\" strut=0 k=9 set=0 f=4 si=-1\n  Box k=3 set=0 f=-1 si=-1\n");
}

// Huge table counts are refused before the matrix is made, deep nesting before the stack runs out, and long texts
// at the entry point.
TEST_F(SpeechReader, HugeTablesDeepNestingAndLongTextsAreRefused) {
    // The counts are too large together (400 by 400 is 160000 cells), too large for a 64-bit
    // integer (twenty nines), zero, or too large on one side: 2 by 33 has just 66 cells and is
    // refused all the same.
    for (const char* text : {"table 100000 by 100000 row 1 column 1 a end table",
                             "table 99999999999999999999 by 2 row 1 column 1 a end table",
                             "table 400 by 400 row 1 column 1 a end table", "table 0 by 2 row 1 column 1 a end table",
                             "table 2 by 33 row 1 column 1 a end table"}) {
        SCOPED_TRACE(text);
        // The reader is used directly here, so errors left by the previous text are cleared first.
        MlResetConversionContext();
        CMlMathSpeech reader(SpeechOptions());
        {
            // The count starts after the reader is built and ends with this block, so it covers
            // the read alone.
            const tmpl2::AllocationCount allocations;
            EXPECT_FALSE(reader.ReadMathSpeech(text));
            // A matrix of 400 by 400 would need a box for each of its 160000 cells, so staying
            // under 1000 allocations shows that the counts are checked before any cell is made.
            EXPECT_LT(allocations.Get(), 1000u);
        }
        EXPECT_EQ(ErrorCode(), MlErrNotMathSpeech);
        EXPECT_EQ(ErrorAt(), "CMlMathSpeech::ReadTable");
        // Through the entry point the result is the same, and no part of a matrix remains after
        // the failure line.
        EXPECT_EQ(SpeechTree(text), "FAIL 18 CMlMathSpeech::ReadTable\n");
    }
    std::string deep;
    for (int i = 0; i < 10000; ++i) {
        deep += "fraction ";
    }
    // The failure line is 35 characters long with its line break. The comparison stops there
    // because the fractions opened before the refusal may follow it in the dump.
    EXPECT_EQ(SpeechTree(deep + "x").substr(0, 35), "FAIL 18 CMlMathSpeech::ReadElement\n");
    std::string qxf;
    // One byte over the limit is enough, and the error names the entry point itself: the reader is
    // never reached.
    EXPECT_FALSE(MlConvertMathSpeechToQxf(std::string(kMaxSpeechBytes + 1, 'x'), qxf, SpeechOptions()));
    EXPECT_EQ(ErrorCode(), MlErrNotMathSpeech);
    EXPECT_EQ(ErrorAt(), "MlConvertMathSpeechToQxf");
    // The text "x" reads well with the usual options, so the refusal comes from the target version
    // alone, and it has its own error code.
    EXPECT_FALSE(MlConvertMathSpeechToQxf("x", qxf, [] {
        MlConvertOptions options = SpeechOptions();
        options.TargetVersion = 100;
        return options;
    }()));
    EXPECT_EQ(ErrorCode(), MlErrQxfVersion);
    EXPECT_EQ(ErrorAt(), "CMlMathSpeech::ReadMathSpeech");
}

// The tree of a QXF content block read by the speech export's parser, style fields left out.
std::string Shape(const std::string& content) {
    // This clears the errors and warnings of the conversion before it, so a caller must check
    // those before calling Shape.
    MlResetConversionContext();
    // Declared before the parser and therefore destroyed after it.
    MlConversionScope scope;
    auto parser = QxfMakeParser(QxfVariant::Speech);
    if (!parser->ReadQxf(QxfWithContent(content))) {
        return "FAIL";
    }
    std::string out;
    // The tree belongs to the parser, so it is dumped into a string before the parser goes out of
    // scope.
    const CMlTopEquation& top = *parser->GetTopEquation();
    for (int32_t i = 0; i < top.GetChildCount(); ++i) {
        out += QxfDumpTree(*top.GetChild(static_cast<uint32_t>(i)));
    }
    // Turns a line such as Char "x" strut=0 k=9 set=0 f=4 si=-1 into Char "x" strut=0 k=9.
    // Structure, codes and template numbers are still compared.
    return std::regex_replace(out, std::regex(" set=\\S+ f=\\S+ si=\\S+"), "");
}

// Takes what stands between the first brace after \CONTENT and the last brace of the whole text,
// so \CONTENT{\B{\C(x)}} gives \B{\C(x)}. This needs a QXF text whose content block comes last;
// the round trip calls it on the output of a successful conversion.
std::string ContentOf(const std::string& qxf) {
    const size_t body = qxf.find('{', qxf.find("\\CONTENT")) + 1;
    const size_t end = qxf.rfind('}');
    return MlTrimBlanks(qxf.substr(body, end - body));
}

// QXF exported as speech text (every closing word written) and read back without the check gives the same tree.
TEST_F(SpeechReader, RoundTripThroughTheExport) {
    // The last entry has "+g" after the integral, which must come back beside it and not inside
    // its integrand.
    const char* const contents[] = {
        "\\B{\\C(x)\\S(378)\\C(1)\\S(57)}",
        "\\B{\\T(6){\\B{\\C(b)}\\B{\\C(a)}\\V(23)}}",
        "\\B{\\T(11, 0){\\B{\\C(x)}\\V(0)}\\T(12, 0){\\B{\\C(y)}\\B{\\C(3)}\\V(0)}}",
        "\\B{\\T(39){\\B{\\C(i)}\\B{\\C(k)}\\B{\\C(n)}\\L(450,1)}}",
        "\\B{\\T(0,3){\\B{\\C(a)}\\V(3)\\V(4)}}",
        "\\B{\\T(47,2,2,0,1){\\R(1,0){\\B{\\C(a)}\\B{\\C(c)}}\\R(1,0){\\B{\\C(b)}\\B{\\C(d)}}}}",
        // The integrals spoken by their names: contour, surface and volume integrals, the clockwise and the
        // anticlockwise contour integral, each with its limits and integrand.
        "\\B{\\T(32){\\B{\\C(f)}\\B{\\C(a)}\\B{\\C(b)}\\I(0,2)}}",
        "\\B{\\T(31){\\B{\\C(f)}\\B{\\C(C)}\\I(1,1)}}",
        "\\B{\\T(33){\\B{\\C(f)}\\B{\\C(S)}\\I(1,2)}}",
        "\\B{\\T(30){\\B{\\C(f)}\\I(1,3)}}",
        "\\B{\\T(34){\\B{\\C(f)}\\B{\\C(C)}\\B{\\C(D)}\\I(2,1)}}",
        "\\B{\\T(30){\\B{\\C(f)}\\I(3,1)}\\C(+g)}",
    };
    for (const char* content : contents) {
        SCOPED_TRACE(content);
        // Both sides of the comparison go through the same parser and dump, so differences in how
        // the QXF is written do not count, only differences in the tree.
        const std::string expected = Shape(content);
        // Without this, a content that cannot be parsed would match a result that cannot be parsed
        // either.
        ASSERT_NE(expected, "FAIL");
        MlMathSpeechOptions exportOptions;
        exportOptions.CompactFormat = 1;
        // The closing words tell the reader where a limit, an integrand or a cell ends; what
        // follows a construct could otherwise be read as part of it.
        exportOptions.AllEndClause = 1;
        exportOptions.EndClause = 1;
        std::string text;
        ASSERT_TRUE(MlConvertQxfToMathSpeech(QxfWithContent(content), text, exportOptions));
        std::string qxf;
        ASSERT_TRUE(MlConvertMathSpeechToQxf(text, qxf, SpeechOptions(1))) << text << ": " << ErrorAt();
        // Success alone is not enough, as a text that ends inside a construct also converts, with
        // a warning and the construct dropped. The count is taken before the next line, where
        // Shape resets the context.
        EXPECT_EQ(WarningCount(), 0u) << text;
        EXPECT_EQ(Shape(ContentOf(qxf)), expected) << text << "\n" << qxf.substr(qxf.find("\\CONTENT"));
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
