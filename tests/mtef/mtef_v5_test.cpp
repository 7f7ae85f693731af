// The direct MathType import of MTEF 5 data: headers and definitions, characters through the code tables,
// embellishments, the template selectors, and the hostile data that must fail or stay bounded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/myinputstream.h"
#include "mtef/mtef_builder.h"
#include "mtef/mtef_import.h"
#include "mtef/mtef_state.h"

namespace QX_TEST_FILE {
namespace {

// After a failed import content stays empty while whole still holds whatever was written, so tests
// can check that a failure leaves no text behind.
struct Outcome {
    bool read = false;
    std::string whole;
    std::string content;  // what stands between "\CONTENT{" and the final "}"
};

// Runs the same records through either input form: the builder's bytes as they are, or their text
// encoding with the flag for it set. The result is cut into whole and content in the same way for
// both.
Outcome Import(const MtefV5Builder& b, bool textForm = false) {
    Outcome o;
    mystring out;
    if (textForm) {
        const std::string text = b.Text();
        o.read = mtef_import(text.data(), text.size(), true, out);
    } else {
        o.read = mtef_import(b.Data().data(), b.Size(), false, out);
    }
    o.whole = std::string(out.c_str(), out.GetLength());
    const size_t at = o.whole.find("\\CONTENT{");
    // The opening \CONTENT{ has nine characters and the final brace is the tenth, so the text must
    // be longer than at + 10 for any content to be there.
    if (at != std::string::npos && o.whole.size() > at + 10) {
        o.content = o.whole.substr(at + 9, o.whole.size() - at - 10);
    }
    return o;
}

// Builds the expected text of a line whose size attribute is 0. X gives a variable, style 2, and
// LX a line holding a single variable, so the expected strings below show only what a template
// adds.
std::string L(const std::string& elements) { return "\\B[,,0,,,,,,]{" + elements + "}"; }
std::string X(char c) { return std::string("\\C[,,0,2,,,,,](") + c + ")"; }
std::string LX(char c) { return L(X(c)); }

// The content of an equation whose top line holds the records the function adds.
template <typename F>
Outcome InLine(F add) {
    MtefV5Builder b;
    b.Line();
    add(b);
    b.End().End();
    return Import(b);
}

struct Case {
    const char* name;
    MtefV5Builder data;
    std::string content;  // the top line's elements
};

// Imports each case twice. The binary result is compared with the expected content, the text form
// with the binary result as a whole, settings included. The failure message belongs to the shared
// state, so it is printed before the second import can replace it.
void Check(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        const Outcome o = Import(c.data);
        EXPECT_TRUE(o.read) << c.name << ": " << MtefState().failure;
        EXPECT_EQ(o.content, L(c.content)) << c.name;
        const Outcome text = Import(c.data, true);
        EXPECT_EQ(text.whole, o.whole) << c.name << " (text form)";
    }
}

// Leaves the top line open. A case closes it with one End and the data with another, so a template
// or an embellishment list inside needs a third.
MtefV5Builder Top() {
    MtefV5Builder b;
    b.Line();
    return b;
}

}  // namespace

TEST(MtefV5Test, TemplatesWriteTheirSubtypesAndFences) {
    std::vector<Case> cases;
    // The data holds the numerator first, but the text wants the second slot first, so b comes
    // before a. The slashed fraction below keeps the order of the data.
    cases.push_back({"fraction", Top().Tmpl(11, 0).VarLine('a').VarLine('b').End().End().End(),
                     "\\T(6){" + LX('b') + LX('a') + "\\V(23)}"});
    cases.push_back({"small fraction", Top().Tmpl(11, 1).VarLine('a').VarLine('b').End().End().End(),
                     "\\T(7){" + LX('b') + LX('a') + "\\V(23)}"});
    cases.push_back({"small slashed fraction", Top().Tmpl(11, 3).VarLine('a').VarLine('b').End().End().End(),
                     "\\T(9){" + LX('a') + LX('b') + "\\V(21)}"});
    // The fences follow the slot as characters of their own and become shapes: 5 for the opening
    // square bracket and 4 for the closing parenthesis. They carry the style of the variable
    // typeface; the symbol-typeface fences of the parentheses case carry no attributes.
    cases.push_back({"interval", Top().Tmpl(9, 0x12).VarLine('a').Var('[').Var(')').End().End().End(),
                     "\\T(0,0){" + LX('a') + "\\V[,,0,2,,,,,](5)\\V[,,0,2,,,,,](4)}"});
    // This variation is left out as a whole, slot and fences included. The y after it shows that
    // reading goes on right behind the template's end, which the other left-out cases check in the
    // same way.
    cases.push_back({"refused interval in step", Top().Tmpl(9, 0x04).VarLine('a').Var('[').Var(')').End()
                                                     .Var('y').End().End(),
                     X('y')});
    cases.push_back({"parentheses", Top().Tmpl(1, 3).VarLine('a').Sym(6, 0x28).Sym(6, 0x29).End().End().End(),
                     "\\T(0,0){" + LX('a') + "\\V(3)\\V(4)}"});
    cases.push_back({"left parenthesis", Top().Tmpl(1, 1).VarLine('a').Var('(').End().End().End(),
                     "\\T(1,0){" + LX('a') + "\\V[,,0,2,,,,,](3)}"});
    // In 0x12 the low 2 is the number of signs and 0x10 marks the lower limit. The sign is neither
    // expanding nor a contour, so it is written as \I(0,2). The null line in the upper limit's
    // place adds no slot to the text.
    cases.push_back({"double integral, lower limit",
                     Top().Tmpl(15, 0x12).VarLine('f').VarLine('a').NullLine().Sym(6, 0xF2).Sym(6, 0xF2)
                         .End().End().End(),
                     "\\T(31){" + LX('f') + LX('a') + "\\I[,,0,,,,,,](0,2)}"});
    cases.push_back({"expanding contour double integral",
                     Top().Tmpl(15, 0x116).VarLine('f').VarLine('a').NullLine().NullLine().Sym(6, 0xF2)
                         .Sym(6, 0xF2).End().End().End(),
                     "\\T(31){" + LX('f') + LX('a') + "\\V[,,0,,,,,,](2,2)}"});
    cases.push_back({"sum with only an upper limit", Top().Tmpl(16, 0x20).VarLine('a').NullLine().VarLine('n')
                                                         .Sym(6, 0xE5).End().Var('y').End().End(),
                     X('y')});
    cases.push_back({"sum without limits", Top().Tmpl(16, 0).VarLine('a').NullLine().NullLine().Sym(6, 0xE5)
                                               .End().End().End(),
                     "\\T(35){" + LX('a') + "\\L[,,0,,,,,,](450,1)}"});
    cases.push_back({"two-byte variation", Top().Tmpl(15, 0x101).VarLine('f').NullLine().NullLine()
                                               .Sym(6, 0xF2).End().End().End(),
                     "\\T(30){" + LX('f') + "\\V[,,0,,,,,,](1,1)}"});
    // The four bits of 0x1E stand for the four sides. The case with 0x06 has only two of them, for
    // which the box is left out and just the y remains.
    cases.push_back({"box, four sides", Top().Tmpl(37, 0x1E).VarLine('a').End().End().End(),
                     "\\T(57){" + LX('a') + "\\V(38,0)}"});
    cases.push_back({"box, left and right", Top().Tmpl(37, 0x06).VarLine('a').End().Var('y').End().End(), X('y')});
    cases.push_back({"strike up and down", Top().Tmpl(36, 0x06).VarLine('a').End().End().End(),
                     "\\T(56){" + LX('a') + "\\V(37)}"});
    cases.push_back({"vector to the right", Top().Tmpl(31, 0x02).VarLine('v').Var('a').End().End().End(),
                     "\\T(44){" + LX('v') + "\\V[,,0,2,,,,,](30)}"});
    // With no direction bit set the arrow is written as pointing right, the same text as in the
    // case before. The single arrow below follows the same rule.
    cases.push_back({"vector without direction", Top().Tmpl(31, 0).VarLine('v').Var('a').End().End().End(),
                     "\\T(44){" + LX('v') + "\\V[,,0,2,,,,,](30)}"});
    cases.push_back({"single arrow without direction", Top().Tmpl(14, 0x04).VarLine('t').NullLine().Var('a')
                                                           .End().End().End(),
                     "\\T(42){" + LX('t') + "\\V[,,0,2,,,,,](30)}"});
    // A null line inside a template still holds its place, as an empty box without attributes. If
    // it were dropped, b would be the only slot. It comes second because the fraction swaps its
    // slots.
    cases.push_back({"null line in a slot", Top().Tmpl(11, 0).NullLine().VarLine('b').End().End().End(),
                     "\\T(6){" + LX('b') + "\\B{}\\V(23)}"});
    cases.push_back({"n-th root", Top().Tmpl(10, 1).VarLine('x').VarLine('n').End().End().End(),
                     "\\T(12,0){" + LX('x') + LX('n') + "\\V(0)}"});
    cases.push_back({"subscript and superscript", Top().Var('x').Tmpl(29, 0).VarLine('i').VarLine('j').End()
                                                      .End().End(),
                     X('x') + "\\T(15){" + LX('i') + LX('j') + "}"});
    Check(cases);
}

// Tries 38 selectors with 20 variations each, 760 imports. What a template turns into is not
// checked here, only that the import succeeds and that the y behind the template is the last
// element.
TEST(MtefV5Test, EverySelectorWritesALoadableTemplateOrIsLeftOut) {
    for (int selector = 0; selector <= 37; ++selector) {
        for (int variation : {0, 1, 2, 3, 4, 5, 6, 8, 0x0A, 0x12, 0x14, 0x16, 0x1E, 0x21, 0x30, 0x32, 0x46, 0x73,
                              0x101, 0x15A}) {
            MtefV5Builder b = Top();
            b.Tmpl(selector, variation);
            // Seven lines and a loose character follow whatever the template needs, so the reader
            // also has to step over surplus slots to find the template's end.
            for (int i = 0; i < 7; ++i) {
                b.VarLine(static_cast<char>('a' + i));
            }
            b.Var('z').End().Var('y').End().End();
            const Outcome o = Import(b);
            ASSERT_TRUE(o.read) << selector << "/" << variation << ": " << MtefState().failure;
            EXPECT_EQ(o.content.substr(o.content.size() - 1 - X('y').size()), X('y') + "}")
                << selector << "/" << variation;
        }
    }
    // The first selector past the known range fails the whole import, while a known selector with
    // a variation that cannot be written only drops its template.
    EXPECT_FALSE(Import(Top().Tmpl(38, 0).End().End().End()).read);
}

TEST(MtefV5Test, CharactersMapThroughTheirTypefaces) {
    std::vector<Case> cases;
    cases.push_back({"variable", Top().Var('x').End().End(), X('x')});
    // In typeface 1 the parenthesis gets a backslash. In typeface 8 it is written bare, while the
    // comma there still gets one.
    cases.push_back({"text parenthesis", Top().Char(1, '(').End().End(), "\\C[,,0,7,,,,,](\\()"});
    cases.push_back({"number parenthesis", Top().Char(8, '(').End().End(), "\\C[,,0,,,,,,](()"});
    cases.push_back({"number comma", Top().Char(8, ',').End().End(), "\\C[,,0,,,,,,](\\,)"});
    // Byte CB gives the same symbol, 437, as byte CC in the next case; the surrounding \A(4,0) is
    // what carries the negation.
    cases.push_back({"negated subset", Top().Sym(6, 0xCB).End().End(), "\\A(4,0){\\S[,,0,,,,,,](437)}"});
    cases.push_back({"subset", Top().Char(6, 0x2282, 0x04, 0xCC).End().End(), "\\S[,,0,,,,,,](437)"});
    // Byte 60 has no entry in the Greek table, so the character is left out and reading continues
    // with the y.
    cases.push_back({"unlisted upper Greek", Top().Sym(5, 0x60).Var('y').End().End(), X('y')});
    cases.push_back({"lower Greek", Top().Sym(4, 0x61).End().End(), "\\S[,,0,,,,,,](57)"});
    cases.push_back({"double-struck C", Top().Char(11, 0x2102).End().End(), "\\C[,,,1,,,,,](C)"});
    // The symbol is found through the extra table, where 4B, which is 75, is \ldots. The
    // attributes still come from typeface 11: style 1 and no size.
    cases.push_back({"extra symbol", Top().Char(11, 0x2026, 0x04, 0x4B).End().End(), "\\S[,,,1,,,,,](246)"});
    cases.push_back({"space without kind", Top().Char(24, 0xEF03).Var('y').End().End(), X('y')});
    cases.push_back({"thin space", Top().Char(24, 0xEF01).End().End(), "\\SP(0)"});
    cases.push_back({"dagger", Top().Char(1, 0x2020).End().End(), "\\S(154)"});
    cases.push_back({"marker", Top().Char(23, 0).End().End(), "&"});
    cases.push_back({"vector letter", Top().Char(7, 'v').End().End(), "\\C[,,0,5,,,,,](v)"});
    // With option 0x20 the record has no character code, so there is nothing to map and the
    // character is dropped, but the import does not fail.
    cases.push_back({"no code", Top().Char(3, 'x', 0x20).Var('y').End().End(), X('y')});
    cases.push_back({"symbol named by its code alone", Top().Char(6, 0x2211).Var('y').End().End(),
                     "\\S[,,0,,,,,,](450)" + X('y')});
    // An explicit size goes into the seventh place, as points, and the third place stays empty.
    // The sub size case at the end does the opposite: it chooses an entry by number and fills the
    // third place.
    cases.push_back({"explicit size entry 1", Top().Raw({9, 1, 0}).Var('x').End().End(), "\\C[,,,2,,,6,,](x)"});
    // The bytes 60 FF are -160, and -160 / 32 = -5. Taken from the 12 points of entry 0 this
    // leaves 7.
    cases.push_back({"explicit size entry 0 and 5 points less", Top().Raw({9, 100, 0, 0x60, 0xFF}).Var('x').End()
                                                                    .End(),
                     "\\C[,,,2,,,7,,](x)"});
    cases.push_back({"sub size", Top().TypeSize(1).Var('x').TypeSize(0).End().End(), "\\C[,,1,2,,,,,](x)"});
    Check(cases);
}

TEST(MtefV5Test, EmbellishmentsWrapTheirCharacter) {
    std::vector<Case> cases;
    // The first embellishment in the list is the innermost, so the dot wraps the letter and the
    // prime wraps both. The 1 given to Var announces the list, which needs its own End.
    cases.push_back({"dot then prime", Top().Var('x', 1).Embell(2).Embell(5).End().End().End(),
                     "\\A(1,5){\\A(2,8){" + X('x') + "}}"});
    // An arrow is not an accent but a template around a box with the letter. Later embellishments
    // wrap that whole template, as the dot does here.
    cases.push_back({"left arrow then dot", Top().Var('x', 1).Embell(12).Embell(2).End().End().End(),
                     "\\A(2,8){\\T(44){\\B{" + X('x') + "}\\V(29)}}"});
    cases.push_back({"under arrow", Top().Var('x', 1).Embell(33).End().End().End(),
                     "\\T(43){\\B{" + X('x') + "}\\V(30)}"});
    // A template has no meaning inside an embellishment list. It is read to its end and dropped,
    // and the dot after it still reaches the letter.
    cases.push_back({"template in the list", Top().Var('x', 1).Tmpl(11, 0).VarLine('a').VarLine('b').End()
                                                 .Embell(2).End().End().End(),
                     "\\A(2,8){" + X('x') + "}"});
    // An embellishment standing on its own marks a percent sign, as the MathType reader makes it.
    cases.push_back({"stray embellishment", Top().Embell(2).Embell(12).Var('y').End().End(),
                     "\\A(2,8){\\C[,,0,,,,,,](%)}\\T(44){\\B{\\C[,,0,,,,,,](%)}\\V(29)}" + X('y')});
    cases.push_back({"frown", Top().Var('x', 1).Embell(19).End().End().End(), "\\A(2,25){" + X('x') + "}"});
    // There is no accent for a dot below, so a template is used whose second box holds the dot as
    // a symbol.
    cases.push_back({"dot under", Top().Var('x', 1).Embell(25).End().End().End(),
                     "\\T(22){\\B{" + X('x') + "}\\B{\\S(171)}}"});
    cases.push_back({"bar under", Top().Var('x', 1).Embell(29).End().End().End(),
                     "\\T(45){\\B{" + X('x') + "}\\V(23)}"});
    Check(cases);
}

TEST(MtefV5Test, PercentSignsInAnEmbellishmentListStayBounded) {
    // Templates full of "%" nested in embellishment lists: nothing is substituted, the text stays small.
    MtefV5Builder b = Top();
    // Each round opens a list on a percent sign and puts into it a template with more percent
    // signs, in which the next round nests, eight levels deep.
    for (int i = 0; i < 8; ++i) {
        b.Char(1, '%', 1).Tmpl(14, 0x24).Line().Char(1, '%').Char(1, '%').End().NullLine().Char(1, '%');
    }
    for (int i = 0; i < 8; ++i) {
        b.End().End().Embell(12).End();
    }
    b.End().End();
    const Outcome o = Import(b);
    ASSERT_TRUE(o.read) << MtefState().failure;
    // The limit grows in step with the input. If each percent sign were replaced by text that
    // again holds several, the output would multiply at every level and soon pass it.
    EXPECT_LT(o.content.size(), 20 * b.Size());
}

TEST(MtefV5Test, DefinitionsAndFonts) {
    MtefV5Builder fonts;
    // Font 2 of the data is the second one defined and becomes number 1 in the text, where fonts
    // count from 0. That is why the first A carries font 1, and its style value 3 is written as
    // style bits 6.
    fonts.FontDef(0, "Times").FontDef(-1, "Sym").Line().FontStyleDef(2, 0x03).Char(-1, 'A').Char(3, 'x')
        .Char(-1, 'A').Char(-1, 0x2200, 0x04, 'B').End().End();
    const Outcome o = Import(fonts);
    ASSERT_TRUE(o.read) << MtefState().failure;
    EXPECT_NE(o.whole.find("\\FONT(0,Times)\r\n"), std::string::npos);
    EXPECT_NE(o.whole.find("\\FONT(1,Sym)\r\n"), std::string::npos);
    // After a styled character the font is no longer known but the character stays; the last character's code
    // names a symbol, whatever its font's position holds.
    EXPECT_EQ(o.content, L("\\C[,,0,,,1,,6,](A)" + X('x') + "\\C[,,0,,,,,,](A)\\S[,,0,,,,,,](195)"));

    // Preferences: two sizes ending inside a byte, one spacing value from the next whole byte, two styles, the
    // first without a character style.
    MtefV5Builder prefs;
    // The x at the end is the check: if a definition took a byte too many or too few, the
    // following bytes would be read as other records and x would not come out as the only content.
    // In 15, 255, 1, 0 the 255 announces a two-byte number, low byte first, here 1.
    prefs.Raw({18, 0, 0x02, 0x21, 0x2F, 0x2F, 0x01, 0x3F, 0x02, 0x00, 0x01, 0x02}).Raw({16, 0, 1, 0, 2, 0, 3, 0})
        .Raw({19}).Bytes("enc").Raw({0}).Line().Raw({15, 255, 1, 0}).Var('x').End().End();
    const Outcome p = Import(prefs);
    EXPECT_TRUE(p.read) << MtefState().failure;
    EXPECT_EQ(p.content, LX('x'));

    // Definitions between object records are read wherever they stand, and never count as a template's slot.
    for (const MtefV5Builder& between : {Top().Raw({16, 0x05, 1, 0, 2, 0, 3, 0, 4, 0, 'c', 0}).Var('x').End().End(),
                                         Top().Raw({18, 0, 0, 0, 0}).Var('x').End().End(),
                                         Top().Raw({19, 'e', 0}).Var('x').End().End()}) {
        const Outcome o = Import(between);
        EXPECT_TRUE(o.read) << MtefState().failure;
        EXPECT_EQ(o.content, LX('x'));
    }
    // A font and an encoding definition stand before the two slots of a fraction. If either
    // counted as a slot, a or b would move or be lost.
    const Outcome slot = Import(Top().Tmpl(11, 0).Raw({17, 0}).Bytes("F").Raw({0}).VarLine('a').Raw({19, 0})
                                    .VarLine('b').End().End().End());
    ASSERT_TRUE(slot.read) << MtefState().failure;
    EXPECT_EQ(slot.content, L("\\T(6){" + LX('b') + LX('a') + "\\V(23)}"));

    // Records of later versions (100 and up) are skipped by their length wherever they stand: before the first
    // line, between the slots of a template, inside a character's embellishment list; a long length takes three
    // bytes. Tags 20 to 99 stay refused.
    const struct {
        // In the long record 255 is followed by the length with its low byte first: 44 + 1 x 256 =
        // 300, the size of the filler behind it.
        const char* name;
        MtefV5Builder data;
    } later[] = {
        {"future record first", MtefV5Builder().Raw({0x64, 3, 1, 2, 3}).Line().Var('x').End().End()},
        {"comment record first", MtefV5Builder().Raw({0x66, 3, 'a', 'b', 0}).Line().Var('x').End().End()},
        {"long future record", MtefV5Builder().Raw({0x64, 255, 44, 1}).Bytes(std::string(300, '\x03')).Line()
                                   .Var('x').End().End()},
        {"tag 255 in a line", Top().Raw({0xFF, 1, 0}).Var('x').End().End()},
    };
    for (const auto& c : later) {
        const Outcome o = Import(c.data);
        EXPECT_TRUE(o.read) << c.name << ": " << MtefState().failure;
        EXPECT_EQ(o.content, LX('x')) << c.name;
    }
    const Outcome inSlots = Import(Top().Tmpl(11, 0).VarLine('a').Raw({0x66, 2, 'c', 0}).VarLine('b').End().End()
                                       .End());
    ASSERT_TRUE(inSlots.read) << MtefState().failure;
    EXPECT_EQ(inSlots.content, L("\\T(6){" + LX('b') + LX('a') + "\\V(23)}"));
    // The skipped record holds the byte 9, which would start a size record if it were read as a
    // tag. The dot after it must still reach the letter.
    const Outcome embellished = Import(Top().Var('x', 1).Raw({0x65, 1, 9}).Embell(2).End().End().End());
    ASSERT_TRUE(embellished.read) << MtefState().failure;
    EXPECT_EQ(embellished.content, L("\\A(2,8){" + X('x') + "}"));
    // The record claims 40 bytes, more than the data has left, so the skip fails instead of
    // running past the end.
    EXPECT_FALSE(Import(MtefV5Builder().Raw({0x64, 40, 1}).Line().Var('x').End().End()).read);
    EXPECT_FALSE(Import(Top().Raw({20}).Var('x').End().End()).read);
    // The 0 after the tag looks like a length, but below 100 no length is expected, so the tag is
    // refused all the same.
    EXPECT_FALSE(Import(Top().Raw({99, 0}).Var('x').End().End()).read);

    // Data without any line is still valid and gives an empty box, so the text has content to
    // load.
    const Outcome empty = Import(MtefV5Builder().End());
    ASSERT_TRUE(empty.read);
    EXPECT_EQ(empty.content, "\\B{}");
}

TEST(MtefV5Test, HostileFontNamesAreEscapedAndLoad) {
    MtefV5Builder b;
    // The closing parenthesis would end the \FONT entry early if it were written bare, and the
    // backslash and brace would upset the text behind it. The carriage return must not reach the
    // text at all.
    b.FontDef(0, "A)\\{B\rC").Line().Var('x').End().End();
    const Outcome o = Import(b);
    ASSERT_TRUE(o.read) << MtefState().failure;
    EXPECT_EQ(o.whole.find("\\FONT(0,A)"), std::string::npos);
    EXPECT_EQ(o.whole.find("\rC"), std::string::npos);
}

TEST(MtefV5Test, OversizedNamesAndMatricesFail) {
    MtefV5Builder name;
    // A name of 3000 characters makes the whole import fail; it is not shortened.
    name.FontDef(0, std::string(3000, 'n')).Line().Var('x').End().End();
    EXPECT_FALSE(Import(name).read);
    MtefV5Builder matrix = Top();
    // The ten zero bytes are the rules, two bits for each line, rounded up to bytes for each
    // direction: 2 lines take 1 byte and 34 lines take 9. With the 33 cells the record is
    // complete, so it is refused for its dimension and not for missing data.
    matrix.Matrix(0, 0, 1, 33).Raw({0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    for (int i = 0; i < 33; ++i) {
        matrix.VarLine('a');
    }
    matrix.End().End().End();
    EXPECT_FALSE(Import(matrix).read);
    MtefV5Builder small = Top();
    small.Matrix(0, 0, 2, 3).Raw({0, 0}).VarLine('a').VarLine('b').VarLine('c').VarLine('d').VarLine('e')
        .VarLine('f').End().End().End();
    const Outcome o = Import(small);
    EXPECT_TRUE(o.read) << MtefState().failure;
    // Every cut of the data fails without output.
    const std::vector<uint8_t>& bytes = small.Data();
    // Begins with a single byte and ends two bytes short of the full length, so the cut that loses
    // only the very last byte is not tried.
    for (size_t n = 1; n + 1 < bytes.size(); ++n) {
        mystring out;
        EXPECT_FALSE(mtef_import(bytes.data(), n, false, out)) << n;
        EXPECT_TRUE(out.IsEmpty());
    }
}

TEST(MtefV5Test, LinesAndPiles) {
    std::vector<Case> cases;
    // A null line adds nothing to the top line, whereas an opened line without elements, in the
    // next case, is written as an empty group.
    cases.push_back({"null line", Top().NullLine().Var('y').End().End(), X('y')});
    cases.push_back({"empty line", Top().Line().End().End().End(), "\\B[,,0,,,,,,]{}"});
    // Options 0x09 set the null bit together with a nudge, whose two bytes follow. The records of
    // this line are still read, so the a is kept and the line needs its own End.
    cases.push_back({"nudged null line", Top().Line(0x09).Raw({1, 2}).Var('a').End().End().End(),
                     LX('a')});
    // Alignment value 1 becomes code 0 in both directions, hence (0,0). The lines keep the order
    // of the data.
    cases.push_back({"pile", Top().Pile(1, 1).VarLine('a').VarLine('b').End().End().End(),
                     "\\M[,,0,,,,,,](0,0){" + LX('a') + LX('b') + "}"});
    Check(cases);
}

// A character of a control code has no place in the editor's text, whose reader takes a zero byte for the text's
// end: the import is refused with its reason, the same in binary and in the text form, whatever the typeface.
TEST(MtefV5Test, ControlCharactersAreRefused) {
    for (const uint16_t code : {0x00, 0x01, 0x09, 0x1F, 0x7F}) {
        for (const int typeface : {1, 3, 8, 9}) {
            for (const bool textForm : {false, true}) {
                // A valid a comes first, so at the time of the refusal something has already been
                // read; the empty result checked below shows that no partial text gets out.
                const Outcome o = Import(Top().Var('a').Char(typeface, code).End().End(), textForm);
                EXPECT_FALSE(o.read) << code << " " << typeface << " " << textForm;
                EXPECT_TRUE(o.whole.empty()) << code << " " << typeface;
                // The exact message is compared, so a failure for some other reason, such as a
                // record read wrongly, does not pass as this refusal.
                EXPECT_EQ(MtefState().failure, "a character record holds a control character") << code;
            }
        }
    }
    // MTEF 3 in the text form a carrier's comment lines hold, as found in an EPS file or pasted text.
    const std::string carrier = "%MTEF!\r%displaT]\x01la>";
    mybufferinputstream stream(carrier.data(), static_cast<uint32_t>(carrier.size()));
    mystring form;
    // The search must succeed first and hand the control character on, so that the failure below
    // comes from the import and not from an empty input.
    ASSERT_TRUE(mtef_find_in_text(stream, form));
    mystring out;
    EXPECT_FALSE(mtef_import(form.c_str(), form.GetLength(), true, out));
    EXPECT_TRUE(out.IsEmpty());
    // The marker typeface writes its own mark, whatever its code.
    EXPECT_TRUE(Import(Top().Char(23, 0).End().End()).read);
}
}  // namespace QX_TEST_FILE
