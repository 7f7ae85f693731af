// The direct MathType import of MTEF 3 data: whole fixtures written and loaded, in binary and in the text form,
// and the damaged data that must fail without reading past the buffer.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "foundation/myinputstream.h"
#include "model/ceq.h"
#include "model/qxf_reader.h"
#include "mtef/mtef_builder.h"
#include "mtef/mtef_import.h"
#include "mtef/mtef_state.h"
#include "platform/import_switches.h"

namespace QX_TEST_FILE {
namespace {

// Builds byte streams with MtefBuilder, runs them through mtef_import and compares the text that
// comes out with text spelled out by hand. Import and ImportText turn a stream into an Outcome,
// and most tests look at its read flag, its content or both. A complete stream closes its lists
// innermost first and then ends the outermost list with one END more. The reason for a failure is
// not in the Outcome but in MtefState(), so a test reads it before it imports anything else.
// LoadedCharacter goes a step further and loads the written text into a ceq tree, to see that a
// character survives the round trip.
std::string Str(const mystring& s) { return std::string(s.c_str(), s.GetLength()); }

// The result of one import. An empty content can mean a failed import, a text without the marker
// or nothing between the braces, so tests check read as well.
struct Outcome {
    bool read = false;
    std::string whole;
    std::string content;  // what stands between "\CONTENT{" and the final "}"
};

// Starts from an empty output string, so whatever whole holds was written by this call.
Outcome Import(const void* data, size_t length, bool isText) {
    Outcome o;
    mystring out;
    o.read = mtef_import(data, length, isText, out);
    o.whole = Str(out);
    const size_t at = o.whole.find("\\CONTENT{");
    // The marker has 9 characters and the closing brace is 1 more. For "\CONTENT{\B{}}", 14
    // characters with the marker at 0, this takes 14 - 10 = 4 characters from position 9: "\B{}".
    // The size test keeps the unsigned subtraction from wrapping.
    if (at != std::string::npos && o.whole.size() > at + 10) {
        o.content = o.whole.substr(at + 9, o.whole.size() - at - 10);
    }
    return o;
}

Outcome Import(const MtefBuilder& b) { return Import(b.Bytes().data(), b.Size(), false); }

// The text stays in a local string until the import returns, because Import gets a bare pointer
// and a length.
Outcome ImportText(const MtefBuilder& b) {
    const std::string text = b.Text();
    return Import(text.data(), text.size(), true);
}

// A line at size 0 holding the given elements, and a variable at size 0.
std::string L(const std::string& elements) { return "\\B[,,0,,,,,,]{" + elements + "}"; }
// Puts c in as it stands, without the backslash that the expected text for characters such as ")"
// or "," needs. Use it for letters.
std::string V(char c) { return std::string("\\C[,,0,2,,,,,](") + c + ")"; }

// One complete equation and the exact content it must produce; the name appears in failure
// messages.
struct Fixture {
    const char* name;
    MtefBuilder data;
    std::string content;
};

// Used by two tests with different demands. The content must match exactly, and the last byte must
// be the END of the outermost list, since the cut test expects any shorter prefix to fail. Don't
// add a fixture with bytes after that END.
std::vector<Fixture> Fixtures() {
    std::vector<Fixture> f;
    // The last three ENDs close the template, the line around it and the outermost list. VarLine
    // has already closed its own line.
    f.push_back({"parentheses around x",
                 MtefBuilder().Line().Tmpl(1, 0).VarLine('x').Expand('(').Expand(')').End().End().End(),
                 L("\\T(0,0){" + L(V('x')) + "\\V(3)\\V(4)}")});
    // The slots are written in the opposite order to the records: b, read second, comes first. The
    // "\V(23)" has no record of its own in the data.
    f.push_back({"a over b", MtefBuilder().Line().Tmpl(14, 0).VarLine('a').VarLine('b').End().End().End(),
                 L("\\T(6){" + L(V('b')) + L(V('a')) + "\\V(23)}")});
    // A type size stays in force past the END of the line that set it. The box around i opens
    // before the size changes and so has size 0, while the next line has size 1 both for its box
    // and for n. The sign takes size 3 from the record just before it.
    f.push_back({"sum with both limits",
                 MtefBuilder()
                     .Line()
                     .Tmpl(29, 1)
                     .VarLine('x')
                     .Line().TypeSize(1).Var('i').End()
                     .Line().Var('n').End()
                     .TypeSize(3).Char(6, 229)
                     .TypeSize(0).End()
                     .End()
                     .End(),
                 L("\\T(39){" + L(V('x')) + L("\\C[,,1,2,,,,,](i)") + "\\B[,,1,,,,,,]{\\C[,,1,2,,,,,](n)}" +
                   "\\L[,,3,,,,,,](450,1)}")});
    // The template's options byte makes the difference to the next fixture: with 1 the sign
    // becomes "\V(1,1)", with 0 it becomes "\I(0,1)". The two null lines leave nothing in the
    // text.
    f.push_back({"expanding integral",
                 MtefBuilder().Line().Tmpl(21, 0, 1).VarLine('f').NullLine().NullLine().Char(22, 242).End().End().End(),
                 L("\\T(30){" + L(V('f')) + "\\V(1,1)}")});
    f.push_back({"fixed integral",
                 MtefBuilder().Line().Tmpl(21, 0, 0).VarLine('f').NullLine().NullLine().Char(22, 242).End().End().End(),
                 L("\\T(30){" + L(V('f')) + "\\I(0,1)}")});
    f.push_back({"version 1", MtefBuilder(1).Line().Var('x').End().End(), L(V('x'))});
    f.push_back({"version 101", MtefBuilder(101).Line().Var('x').End().End(), L(V('x'))});
    // Options 8 bring nudge bytes: two as a rule, but 128, 128 is followed by four more. The line
    // with options 9 still has a list of its own, although its low bit is the one NullLine sets.
    // The plain null line writes nothing.
    f.push_back({"null line and nudged line",
                 MtefBuilder().NullLine().Line(9).Raw({130, 126}).Var('x').End().Line(8).Raw({128, 128, 1, 0, 2, 0})
                     .End().End(),
                 L(V('x')) + L("")});
    // Typeface and code together decide the escaping: "(" gets a backslash in typeface 1 but not
    // in typeface 3, while ")" gets one in typeface 3 too. Options 1 on the third character leave
    // its style field empty. The v of typeface 7 writes nothing.
    f.push_back({"characters by typeface",
                 MtefBuilder()
                     .Line()
                     .Char(1, '(').Char(3, '(').Char(1, '(', 1).Char(1, '<').Char(3, ')').Char(2, ',').Char(8, '\\')
                     .Char(0, ')').Char(24, 1).Char(23, 0).Char(24, 3).Char(7, 'v').Char(9, 'w')
                     .End()
                     .End(),
                 L("\\C[,,0,7,,,,,](\\()\\C[,,0,2,,,,,](()\\C[,,0,,,,,,](\\()\\C[,,0,7,,,,,](<)\\C[,,0,2,,,,,](\\))"
                   "\\C[,,0,1,,,,,](\\,)\\C[,,0,6,,,,,](\\\\)\\C[,,0,,,,,,](\\))\\SP(0)&\\C[,,0,8,,,,,](w)")});
    // Code 97 at size 1 comes out as symbol 57. Of the two characters after the return to size 0,
    // one is written.
    f.push_back({"Greek after SUB",
                 MtefBuilder().Line().TypeSize(1).Char(4, 97).TypeSize(0).Char(5, 48).Char(6, 165).End().End(),
                 L("\\S[,,1,,,,,,](57)\\S[,,0,,,,,,](227)")});
    // Options 2 on a character open an embellishment list that needs its own END. The first
    // embellishment ends up innermost: type 2 gives "\A(2,8)", type 5 wraps that, and type 12
    // wraps both in a template. The v of typeface 7 writes nothing, but its accent stays, around
    // nothing.
    f.push_back({"dot then prime",
                 MtefBuilder().Line().Char(3, 'x', 2).Embell(2).Embell(5).Embell(12).End().Char(7, 'v', 2).Embell(2)
                     .End().End().End(),
                 L("\\T(44){\\B{\\A(1,5){\\A(2,8){" + V('x') + "}}}\\V(29)}\\A(2,8){}")});
    // Only MTEF 3 data has the byte after an embellishment's type.
    for (const auto& [version, name] : {std::pair<uint8_t, const char*>{1, "dot then prime, version 1"},
                                        {2, "dot then prime, version 2"},
                                        {4, "dot then prime, version 4"},
                                        {101, "dot then prime, version 101"}}) {
        // Here the bytes run 6, 2, 6, 5, 6, 12, 0. A reader that took one byte more after type 2
        // would swallow the next tag 6 and read the 5 after it as a matrix.
        f.push_back({name,
                     MtefBuilder(version).Line().Char(3, 'x', 2).Embell(2).Embell(5).Embell(12).End().Char(7, 'v', 2)
                         .Embell(2).End().End().End(),
                     L("\\T(44){\\B{\\A(1,5){\\A(2,8){" + V('x') + "}}}\\V(29)}\\A(2,8){}")});
    }
    // Two rows and three columns take one partition byte each: (2 + 4) / 4 = 1 and (3 + 4) / 4 =
    // 1. The byte 0x04 has its lowest two bits clear and 1 in the next two, which is the rule
    // below row 1. Cells are read row by row but written column by column: a d, b e, c f.
    f.push_back({"matrix 2 x 3 with a rule under row 1",
                 MtefBuilder()
                     .Line()
                     .Matrix(2, 0, 2, 3).Raw({0x04, 0x00})
                     .VarLine('a').VarLine('b').VarLine('c').VarLine('d').VarLine('e').VarLine('f')
                     .End()
                     .End()
                     .End(),
                 L("\\T(47,2,3,1,2){\\HL(23,0,0,2)\\R(2,1){" + L(V('a')) + L(V('d')) + "}\\R(2,1){" + L(V('b')) +
                   L(V('e')) + "}\\R(2,1){" + L(V('c')) + L(V('f')) + "}}")});
    f.push_back({"pile", MtefBuilder().Line().Pile(2, 0).VarLine('p').VarLine('q').End().End().End(),
                 L("\\M[,,0,,,,,,](1,1){" + L(V('p')) + L(V('q')) + "}")});
    // The sign is the last record of the template but the first thing written, in a box of its
    // own. The null line in front of a leaves no trace.
    f.push_back({"operator with both scripts",
                 MtefBuilder()
                     .Line()
                     .Tmpl(42, 2)
                     .NullLine().VarLine('a').VarLine('b').TypeSize(3).Char(6, 229)
                     .TypeSize(0).End()
                     .End()
                     .End(),
                 L("\\T(24){\\B{\\S[,,3,,,,,,](450)}" + L(V('a')) + L(V('b')) + "}")});
    f.push_back({"square root",
                 MtefBuilder().Line().Tmpl(13, 0).VarLine('x').NullLine().Expand('C').End().End().End(),
                 L("\\T(11,0){" + L(V('x')) + "\\V(0)}")});
    // The three delimiters come after both slots. The e and f become the outer "\V(9)" and
    // "\V(10)", and the a becomes "\V(22)", which goes into an inner template with the two slots.
    f.push_back({"bra-ket",
                 MtefBuilder().Line().Tmpl(45, 0).VarLine('a').VarLine('b').Expand('e').Expand('a').Expand('f')
                     .End().End().End(),
                 L("\\T(0,0){\\B{\\T(5){" + L(V('a')) + L(V('b')) + "\\V(22)}}\\V(9)\\V(10)}")});
    return f;
}

class MtefImportTest : public ::testing::Test {};

TEST_F(MtefImportTest, FixturesWriteTheirTextAndLoad) {
    for (const Fixture& f : Fixtures()) {
        const Outcome binary = Import(f.data);
        EXPECT_TRUE(binary.read) << f.name << ": " << MtefState().failure;
        EXPECT_EQ(binary.content, f.content) << f.name;
        const Outcome text = ImportText(f.data);
        EXPECT_TRUE(text.read) << f.name << " (text form): " << MtefState().failure;
        // The text form is padded with zero bytes to a multiple of three, so up to two extra ENDs
        // can follow the outermost one. They must not change the result.
        EXPECT_EQ(text.whole, binary.whole) << f.name;
    }
}

TEST_F(MtefImportTest, WholeTextHasTheBlocksInOrderAndAnEmptyContentIsAnEmptyBox) {
    const Outcome o = Import(MtefBuilder().End());
    ASSERT_TRUE(o.read);
    // Searching backwards from position 0 can match at the start alone, so this is a test for a
    // prefix.
    EXPECT_EQ(o.whole.rfind("\\INFORMATION\r\n{\r\n\\TITLE(Quintalex Document)\r\n", 0), 0u);
    // A missing "\SETTING" fails here too, because npos is not less than a position.
    EXPECT_LT(o.whole.find("\\SETTING\r\n"), o.whole.find("\\CONTENT{"));
    EXPECT_EQ(o.whole.find("\\FONT("), std::string::npos);
    // The tail has 14 characters: 9 for the marker, 4 for the empty box and 1 for the closing
    // brace.
    EXPECT_EQ(o.whole.substr(o.whole.size() - 14), "\\CONTENT{\\B{}}");
}

TEST_F(MtefImportTest, RecordsStartAfterTheHeaderOfTheirVersion) {
    // Version 1: one header byte; version 3: five. The same records after either header read the same.
    MtefBuilder one(1);
    one.Line().Var('x').End().End();
    MtefBuilder three(3);
    three.Line().Var('x').End().End();
    EXPECT_EQ(three.Size(), one.Size() + 4);
    EXPECT_EQ(Import(one).content, Import(three).content);
    // Bytes 1 to 4 of version 3 are never read as records: as records they would fail (type 15).
    std::vector<uint8_t> header = three.Bytes();
    // Byte 0 keeps its value because the version decides how long the header is. The end of the
    // range is exclusive, so bytes 1 to 4 are overwritten and the first record at byte 5 is
    // untouched.
    std::fill(header.begin() + 1, header.begin() + 5, 0xFF);
    EXPECT_EQ(Import(header.data(), header.size(), false).content, Import(one).content);
}

TEST_F(MtefImportTest, EveryCutBeforeTheLastEndFailsWithoutOutput) {
    for (const Fixture& f : Fixtures()) {
        const std::vector<uint8_t>& bytes = f.data.Bytes();
        // If the whole fixture did not read, the failing cuts below would prove nothing.
        ASSERT_TRUE(Import(f.data).read) << f.name;
        for (size_t n = 0; n < bytes.size(); ++n) {
            // A buffer of exactly n bytes: a read past it is a fault the address sanitizer reports.
            std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
            // Starts with text in it, so the check below shows that a failed import clears its
            // output and doesn't just leave it alone.
            mystring out("left from before");
            const bool read = mtef_import(n == 0 ? nullptr : cut.data(), n, false, out);
            // Between two records or inside one: the data ends before the END of the outermost list.
            EXPECT_FALSE(read) << f.name << " cut at " << n;
            EXPECT_TRUE(out.IsEmpty()) << f.name << " cut at " << n;
            EXPECT_FALSE(MtefState().failure.empty());
        }
    }
}

TEST_F(MtefImportTest, UnknownVersionsAndEmptyDataFail) {
    for (uint8_t version : {0, 6, 7, 100, 102, 255}) {
        // Apart from the version byte this is a good version 3 stream, so that byte is what the
        // failure depends on.
        std::vector<uint8_t> bytes = MtefBuilder().Line().Var('x').End().End().Bytes();
        bytes[0] = version;
        EXPECT_FALSE(Import(bytes.data(), bytes.size(), false).read) << static_cast<int>(version);
    }
    EXPECT_FALSE(Import(nullptr, 0, false).read);
    // The byte would be a known version, but the length says there is no data, and the length must
    // win.
    const uint8_t one = 3;
    EXPECT_FALSE(Import(&one, 0, false).read);
    EXPECT_FALSE(Import("", 0, true).read);
    // The text form's trailing zero bytes are END records: a header alone is an empty equation.
    EXPECT_TRUE(Import("daaa!", 5, true).read);  // version 3, then zeros
    EXPECT_FALSE(Import("gaaa!", 5, true).read);  // version 6
}

TEST_F(MtefImportTest, MatricesOutsideTheGridFail) {
    const struct {
        int rows, columns;
        bool read;
    } cases[] = {{1, 1, true}, {32, 1, true}, {1, 32, true}, {33, 1, false}, {40, 2, false}, {1, 33, false},
                 {0, 1, false}, {1, 0, false}, {200, 1, false}, {1, 200, false}, {128, 128, false}};
    // The limit is 32 in either direction: 32 is read and 33 is refused. Zero rows or columns are
    // refused as well.
    for (const auto& c : cases) {
        MtefBuilder b;
        b.Line().Matrix(0, 0, c.rows, c.columns);
        // The partition bytes must be there in the right number, or the cells would be read from
        // the wrong place. For 33 rows and 1 column that is 37 / 4 = 9 and 5 / 4 = 1, so 10 bytes.
        for (int i = 0; i < (static_cast<uint8_t>(c.rows) + 4) / 4 + (static_cast<uint8_t>(c.columns) + 4) / 4; ++i) {
            b.Raw({0});
        }
        // An accepted grid needs all its cells, since an END before the last cell is an error. A
        // refused one is expected to fail without them.
        if (c.read) {
            for (int i = 0; i < c.rows * c.columns; ++i) {
                b.VarLine('m');
            }
        }
        b.End().End().End();
        EXPECT_EQ(Import(b).read, c.read) << c.rows << " x " << c.columns;
    }
    // An END before the last cell.
    EXPECT_FALSE(Import(MtefBuilder().Line().Matrix(0, 0, 2, 2).Raw({0, 0}).VarLine('a').End().End().End()).read);
}

// Lines inside lines, with an accented character in the innermost. The character's list has its
// own END; the loop after it writes depth + 1 more, one for each line and one for the outermost
// list.
MtefBuilder Nested(int depth) {
    MtefBuilder b;
    for (int i = 0; i < depth; ++i) {
        b.Line();
    }
    b.Char(3, 'x', 2).Embell(2).End();
    for (int i = 0; i <= depth; ++i) {
        b.End();
    }
    return b;
}

TEST_F(MtefImportTest, NestingIsBounded) {
    // 128 lines are the deepest nesting accepted. The embellishment list of the innermost
    // character does not count as a level, or this would fail.
    EXPECT_TRUE(Import(Nested(128)).read) << MtefState().failure;
    EXPECT_FALSE(Import(Nested(129)).read);
    EXPECT_FALSE(Import(Nested(5000)).read);
    // Templates count as a level each: 64 fractions' slots, each a template and a line.
    auto fractions = [](bool innermostLine) {
        MtefBuilder b;
        for (int i = 0; i < 64; ++i) {
            // From the second turn on, the line is the first slot of the fraction opened before
            // it, so each turn adds two levels: 64 x 2 = 128.
            b.Line().Tmpl(14, 0);
        }
        // A null line has no list and adds no level, which leaves the depth at 128. A real line
        // makes it 129.
        if (innermostLine) {
            b.Line().End();
        } else {
            b.NullLine();
        }
        for (int i = 0; i < 64; ++i) {
            // Works outwards from the innermost fraction: the null line fills the second slot, the
            // first END closes the template and the second closes the line that holds it.
            b.NullLine().End().End();
        }
        return b.End();
    };
    EXPECT_TRUE(Import(fractions(false)).read) << MtefState().failure;  // 64 lines and 64 templates
    EXPECT_FALSE(Import(fractions(true)).read);                         // and one line more
    // Characters inside embellishment lists inside embellishment lists: no level of their own, still bounded.
    MtefBuilder chars;
    chars.Line();
    for (int i = 0; i < 5000; ++i) {
        // Options 2 open an embellishment list and the next character is the first record in it,
        // so the lists pile up inside one another.
        chars.Char(3, 'x', 2);
    }
    EXPECT_FALSE(Import(chars).read);
}

TEST_F(MtefImportTest, RecordsOfUnboundedLengthFail) {
    // A font record with a name of the given length, then a good equation, so the name's length
    // decides the result. With its closing 0, a name of 2046 takes 2047 bytes and is read; one of
    // 2047 takes 2048 and is refused.
    auto font = [](size_t nameLength) {
        MtefBuilder b;
        b.Tag(8).Raw({1, 0});
        for (size_t i = 0; i < nameLength; ++i) {
            b.Raw({'a'});
        }
        return b.Raw({0}).Line().Var('x').End().End();
    };
    EXPECT_TRUE(Import(font(2046)).read);
    EXPECT_FALSE(Import(font(2047)).read);
    // One character with count accents. 16 are accepted and 17 are refused.
    auto embellished = [](int count) {
        MtefBuilder b;
        b.Line().Char(3, 'x', 2);
        for (int i = 0; i < count; ++i) {
            b.Embell(2);
        }
        return b.End().End().End();
    };
    EXPECT_TRUE(Import(embellished(16)).read);
    EXPECT_FALSE(Import(embellished(17)).read);
    // Text beyond 16 MiB: a million variables write 17 million bytes.
    MtefBuilder many;
    many.Line();
    // A variable takes 4 bytes in the data but 17 characters in the text, so about 4 MB of input
    // writes 17,000,000 characters, more than the 16,777,216 of 16 MiB. The limit is on what is
    // written.
    for (int i = 0; i < 1000000; ++i) {
        many.Var('y');
    }
    many.End().End();
    EXPECT_FALSE(Import(many).read);
    // Looks at the reason too, so that a failure for some other cause doesn't pass as the size
    // limit.
    EXPECT_NE(MtefState().failure.find("16 MiB"), std::string::npos);
}

// These errors end the whole import, even inside a template. The refused templates of the next
// test are different: they are dropped and reading goes on.
TEST_F(MtefImportTest, BadRecordsFailTheImport) {
    const struct {
        const char* name;
        MtefBuilder data;
    } cases[] = {
        {"record type 15", MtefBuilder().Line().Tag(15).End().End()},
        {"list without END", MtefBuilder().Line().Var('x')},
        {"failing record inside a template", MtefBuilder().Line().Tmpl(14, 0).VarLine('a').Tag(15).End().End().End()},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(Import(c.data).read) << c.name;
    }
}

// The y after each template shows that reading goes on at the right record: the list is consumed
// up to its END whether or not the template is written. A fraction short of a slot is dropped,
// whereas a matrix short of a cell fails the import. Surplus records are read and ignored.
// Selector -1 is stored as the byte 255.
TEST_F(MtefImportTest, RefusedTemplatesAreLeftOutAndReadingStaysInStep) {
    const struct {
        const char* name;
        MtefBuilder data;
        std::string content;
    } cases[] = {
        {"angle variation 3",
         MtefBuilder().Line().Tmpl(0, 3).VarLine('x').Expand('e').Expand('f').End().Var('y').End().End(),
         L(V('y'))},
        {"sum variation 3",
         MtefBuilder().Line().Tmpl(29, 3).VarLine('x').NullLine().NullLine().Char(6, 229).End().Var('y').End().End(),
         L(V('y'))},
        {"selector 49", MtefBuilder().Line().Tmpl(49, 0).VarLine('x').End().Var('y').End().End(), L(V('y'))},
        {"negative selector", MtefBuilder().Line().Tmpl(-1, 0).VarLine('x').End().Var('y').End().End(), L(V('y'))},
        {"fraction with one slot", MtefBuilder().Line().Tmpl(14, 0).VarLine('a').End().Var('y').End().End(),
         L(V('y'))},
        {"root with records beyond its two",
         MtefBuilder().Line().Tmpl(13, 0).VarLine('x').NullLine().VarLine('z').Char(6, 229).End().Var('y').End().End(),
         L("\\T(11,0){" + L(V('x')) + "\\V(0)}" + V('y'))},
        {"matrix with records beyond its cells",
         MtefBuilder().Line().Matrix(0, 0, 1, 1).Raw({0, 0}).VarLine('a').VarLine('b').End().Var('y').End().End(),
         L("\\T(47,1,1,1,0){\\R(0,1){" + L(V('a')) + "}}" + V('y'))},
    };
    for (const auto& c : cases) {
        const Outcome o = Import(c.data);
        EXPECT_TRUE(o.read) << c.name << ": " << MtefState().failure;
        EXPECT_EQ(o.content, c.content) << c.name;
    }
}

// Variation 0x11 has 1 in its low two bits and gives both limits, as variation 1 does. The
// delimiters need both bytes of their code; two different pairs of codes for the floor must give
// the same "\V(11)\V(12)".
TEST_F(MtefImportTest, VariationsAboveTenAndSixteenBitDelimitersAreRead) {
    const struct {
        const char* name;
        MtefBuilder data;
        std::string content;
    } cases[] = {
        {"sum with both limits, variation 0x11",
         MtefBuilder().Line().Tmpl(30, 0x11).VarLine('k').VarLine('i').VarLine('n').Char(6, 229).End().End().End(),
         L("\\T(37){" + L(V('k')) + L(V('i')) + L(V('n')) + "\\L[,,0,,,,,,](450,1)}")},
        {"ceiling of private-area pieces",
         MtefBuilder().Line().Tmpl(7, 0).VarLine('x').Char(22, 0xF8EE).Char(22, 0xF8F9).End().End().End(),
         L("\\T(0,0){" + L(V('x')) + "\\V(13)\\V(14)}")},
        {"floor of private-area pieces",
         MtefBuilder().Line().Tmpl(6, 0).VarLine('x').Char(22, 0xF8F0).Char(22, 0xF8FB).End().End().End(),
         L("\\T(0,0){" + L(V('x')) + "\\V(11)\\V(12)}")},
        {"floor of Unicode corners",
         MtefBuilder().Line().Tmpl(6, 0).VarLine('x').Char(22, 0x230A).Char(22, 0x230B).End().End().End(),
         L("\\T(0,0){" + L(V('x')) + "\\V(11)\\V(12)}")},
    };
    for (const auto& c : cases) {
        const Outcome o = Import(c.data);
        EXPECT_TRUE(o.read) << c.name << ": " << MtefState().failure;
        EXPECT_EQ(o.content, c.content) << c.name;
    }
}

// In the first case the four ENDs close y's list, x's list, the line and the outermost list.
TEST_F(MtefImportTest, OnlyEmbellishmentRecordsWrapACharacter) {
    // A character with its own accent inside x's list is read and dropped, not spliced around x.
    EXPECT_EQ(Import(MtefBuilder().Line().Char(3, 'x', 2).Char(3, 'y', 2).Embell(2).End().End().End().End()).content,
              L(V('x')));
    // An embellishment outside any character's list marks a percent sign, as the MathType reader makes it.
    EXPECT_EQ(Import(MtefBuilder().Line().Embell(2).Var('x').End().End()).content,
              L("\\A(2,8){\\C[,,0,,,,,,](%)}" + V('x')));
    // A character without a table entry drops its accents with it.
    EXPECT_EQ(Import(MtefBuilder().Line().Char(4, 48, 2).Embell(2).End().Var('x').End().End()).content, L(V('x')));
}

// The code of the only character of a text's content.
uint32_t LoadedCharacter(const std::string& whole) {
    // The flag is global, so its old value is put back after the load for whatever runs next.
    const uint8_t quiet = QuietImportFlag;
    QuietImportFlag = 1;
    mybufferinputstream stream(whole.data(), static_cast<uint32_t>(whole.size()));
    ceqn_import_mgr reader;
    ceq* root = reader.Import(&stream, 0);
    QuietImportFlag = quiet;
    uint32_t code = 0;
    int count = 0;
    // Walks the tree with a stack of its own: the inner loop follows the siblings and pushes their
    // children for later. A null child, or a null root, just ends the inner loop at once.
    std::vector<ceq*> stack = {root};
    while (!stack.empty()) {
        ceq* node = stack.back();
        stack.pop_back();
        for (; node != nullptr; node = node->next) {
            if (node->kind == ceq::kChar) {
                code = node->param;
                ++count;
            }
            stack.push_back(node->firstChild);
        }
    }
    while (root != nullptr) {
        // The next pointer must be read before the node is deleted.
        ceq* next = root->next;
        ceq::DeleteTree(root);
        root = next;
    }
    // Returns 0 for no character or more than one. None of the tested codes is 0, so either case
    // fails the comparison.
    return count == 1 ? code : 0;
}

// Covers the characters with a meaning in the text form. A backslash that loaded as a character of
// its own would make the count 2, and a wrong escape would give another code.
TEST_F(MtefImportTest, SpecialCharactersLoadAsThemselves) {
    for (int typeface : {0, 1, 2, 3, 8}) {
        for (uint8_t c : {'<', '>', '(', ')', ',', '\\', '[', ']', '{', '}', 'x'}) {
            const Outcome o = Import(MtefBuilder().Line().Char(typeface, c).End().End());
            ASSERT_TRUE(o.read) << typeface << " " << c;
            EXPECT_EQ(LoadedCharacter(o.whole), c) << "typeface " << typeface << ": " << o.content;
        }
    }
}

TEST_F(MtefImportTest, OperatorSlotsAreBoxes) {
    for (int selector : {42, 43}) {
        for (int variation : {0, 1, 2}) {
            const Outcome o = Import(MtefBuilder()
                                         .Line()
                                         .Tmpl(selector, variation)
                                         .NullLine().VarLine('a').VarLine('b').TypeSize(3).Char(6, 229)
                                         .End()
                                         .End()
                                         .End());
            EXPECT_TRUE(o.read) << selector << "/" << variation << ": " << MtefState().failure;
            // The search begins with "){" to pin the boxed sign to the start of the template's
            // contents.
            EXPECT_NE(o.content.find("){\\B{\\S[,,3,,,,,,](450)}"), std::string::npos) << o.content;
        }
    }
    // An empty slot record is an empty box.
    const Outcome empty = Import(MtefBuilder().Line().Tmpl(42, 0).NullLine().NullLine().NullLine().NullLine().End().End().End());
    EXPECT_TRUE(empty.read);
    // Four null lines are read, but this variation writes two boxes.
    EXPECT_EQ(empty.content, L("\\T(26){\\B{}\\B{}}"));
}

}  // namespace

namespace {

// Every selector with every variation, its list holding what the template reads: "B" a slot line, "X" a growing
// parenthesis, "I" an integral sign, "O" a summation sign. The template is written (and the whole text loads)
// or refused and left out, the next record read in step either way.
TEST_F(MtefImportTest, EverySelectorWritesALoadableTemplateOrIsLeftOut) {
    // Indexed by selector, so the order matters and the loop below must stop at the array's size.
    const char* const records[49] = {
        "BXX", "BXX", "BXX", "BXX", "BXX", "BXX", "BXX", "BXX", "BXX", "BXX", "BXX", "BXX", "BXX",  // 0-12
        "BBX", "BB", "BB", "B", "B", "BBX", "BBX", "BBX",                                           // 13-20
        "BBBI", "BBBII", "BBBIII", "BBBI", "BBBII", "BBBIII", "BBX", "BBX",                         // 21-28
        "BBBO", "BBBO", "BBBO", "BBBO", "BBBO", "BBBO", "BBBO", "BBBO", "BBBO", "BBBO",             // 29-38
        "BBB", "BB", "BB", "BBBO", "BBBO", "BB", "BBXXX", "B", "B", "B",                            // 39-48
    };
    // The variations each selector refuses.
    auto refused = [](int selector, int variation) {
        // The mask works on negative numbers as well: 10 gives 2, -128 gives 0 and -1 gives 3.
        const int v3 = variation & 3;
        switch (selector) {
        case 0: case 1: case 2: case 3: case 4: case 5:
        case 15: case 24: case 29: case 31: case 33: case 35: case 37: case 39: case 41: case 42: case 43: case 44:
        case 46: case 47:
            return v3 == 3;
        // The single integral uses three bits: 0 to 4 are written, while 5, 6, 7 and -1, which
        // masks to 7, are refused.
        case 21: return (variation & 7) >= 5;
        default: return false;
        }
    };
    for (int selector = 0; selector < 49; ++selector) {
        // Bits above the mask are ignored: variations 4 to 7 matter to the single integrals only.
        const std::vector<int> variations =
            selector == 21 ? std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, -1} : std::vector<int>{0, 1, 2, 3, 10, -128};
        for (int variation : variations) {
            MtefBuilder b;
            // The lowest bit of the variation doubles as the options byte, so both values of the
            // options are tried.
            b.Line().Tmpl(selector, variation, static_cast<uint8_t>(variation & 1));
            for (const char* r = records[selector]; *r != '\0'; ++r) {
                switch (*r) {
                case 'B': b.VarLine('a'); break;
                case 'X': b.Expand('('); break;
                case 'I': b.Char(22, 242); break;
                // The size must go back to 0 here, because it would carry over to the y behind the
                // template and break the comparison with V('y').
                default: b.TypeSize(3).Char(6, 229).TypeSize(0); break;
                }
            }
            b.End().Var('y').End().End();
            const Outcome o = Import(b);
            ASSERT_TRUE(o.read) << selector << "/" << variation << ": " << MtefState().failure;
            if (refused(selector, variation)) {
                EXPECT_EQ(o.content, L(V('y'))) << selector << "/" << variation;
            } else {
                EXPECT_EQ(o.content.rfind("\\B[,,0,,,,,,]{\\T(", 0), 0u) << selector << "/" << variation << o.content;
                // The last 19 characters are the template's closing brace, the 17 of y and the
                // line's closing brace, so nothing may stand between template and y.
                EXPECT_EQ(o.content.substr(o.content.size() - V('y').size() - 2), "}" + V('y') + "}") << o.content;
            }
        }
    }
}

TEST_F(MtefImportTest, SelectorsPickTheirSlotsAndClosingElements) {
    const std::string a = L(V('a')), b = L(V('b')), c = L(V('c'));
    // Leaves the template's list open, so a case can add its signs before the three ENDs.
    auto three = [](int selector, int variation, uint8_t options = 0) {
        return MtefBuilder().Line().Tmpl(selector, variation, options).VarLine('a').VarLine('b').VarLine('c');
    };
    const struct {
        const char* name;
        MtefBuilder data;
        std::string content;
    } cases[] = {
        {"superscript writes the second slot", three(15, 0).End().End().End(), L("\\T(17){" + b + "}")},
        {"both scripts", three(15, 2).End().End().End(), L("\\T(15){" + a + b + "}")},
        {"contour double integral, fixed",
         three(22, 2).Char(22, 242).Char(22, 242).End().End().End(), L("\\T(30){" + a + "\\I(1,2)}")},
        {"triple integral with a limit, expanding, the last sign's size",
         three(26, 1, 1).Char(22, 242).Char(22, 242).TypeSize(3).Char(6, 242).TypeSize(0).End().End().End(),
         L("\\T(33){" + a + b + "\\V[,,3,,,,,,](1,3)}")},
        {"upper limit", three(39, 0).End().End().End(), L("\\T(23){" + a + c + "}")},
        {"long division without quotient", three(40, 1).End().End().End(), L("\\T(13){" + a + "\\V(32)}")},
        {"left-right arrow under", MtefBuilder().Line().Tmpl(46, 2).VarLine('a').End().End().End(),
         L("\\T(43){" + a + "\\V(31)}")},
        {"double bar over", MtefBuilder().Line().Tmpl(17, 1).VarLine('a').End().End().End(),
         L("\\T(46){" + a + "\\V(25)}")},
        {"product without limits", three(31, 2).TypeSize(3).Char(6, 213).TypeSize(0).End().End().End(),
         L("\\T(35){" + a + "\\L[,,3,,,,,,](389,1)}")},
        {"ket", MtefBuilder().Line().Tmpl(45, 2).VarLine('a').VarLine('b').Expand('a').Expand('f').End().End().End(),
         L("\\T(0,0){" + b + "\\V(22)\\V(10)}")},
    };
    // Selector and variation choose the slots: 15 with variation 0 writes b alone, with variation
    // 2 a and b, and 39 with variation 0 writes a and c. Several integral signs become one element
    // whose second number is their count, as in "\I(1,2)" for two. It takes the size of the last
    // sign.
    for (const auto& t : cases) {
        const Outcome o = Import(t.data);
        EXPECT_TRUE(o.read) << t.name << ": " << MtefState().failure;
        EXPECT_EQ(o.content, t.content) << t.name;
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
