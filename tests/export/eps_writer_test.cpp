// The EPS text of an equation: golden texts of the document, the walker's colour and font services, the drawers
// and the glyph names, and the equation block read back.
#include <algorithm>
#include <clocale>
#include <cmath>
#include <random>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "elements/celem_accent.h"
#include "elements/celem_align.h"
#include "elements/celem_box.h"
#include "elements/celem_char.h"
#include "exchange/qxf_text.h"
#include "export/eps_fixture.h"
#include "foundation/helpers.h"
#include "foundation/qxzip.h"
#include "model/qxf_writer.h"
#include "support/unmapped_character.h"

namespace {

using namespace epstest;
namespace fs = std::filesystem;

// Splits at carriage returns, the line ends of the EPS text. A final return adds no empty line:
// "a\rb\r" gives two entries.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line, '\r')) {
        out.push_back(line);
    }
    return out;
}

// Counts matches that do not overlap, since the search goes on after the whole part: "aa" is found
// twice in "aaaa". The part must not be empty, or the position would not advance.
size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) {
        ++n;
    }
    return n;
}

// Sets the two flags together with the values they switch on, and hands back the same node so that
// the call can stand inside Row. In the tests below style bit 1 gives "-Bold" and 2 gives
// "-Italic".
ceq* WithFace(ceq* node, const char* face, uint32_t styleBits) {
    node->flags |= ceq::kFlagOwnFace | ceq::kFlagOwnStyleBits;
    node->own.face = face;
    node->own.styleBits = styleBits;
    return node;
}

// ---- Golden texts ----

struct GoldenCase {
    const char* name;
    // Writes the case through the fixture, which leaves the document in full and the drawing part
    // in body, and tells whether the write succeeded.
    std::function<bool(EpsTest&)> write;
};

// Every operand of a body line: no blank inside a string or a name, strings of octal escapes only.
void ExpectCleanOperands(const std::string& name, const std::string& body) {
    for (const std::string& line : Lines(body)) {
        // Looks at the first string of a line. Lines that show glyph names in brackets or code
        // points in angle brackets have no parenthesis and pass this part.
        const size_t open = line.find('(');
        if (open != std::string::npos) {
            const size_t close = line.find(')', open);
            ASSERT_NE(close, std::string::npos) << name << ": " << line;
            const std::string inside = line.substr(open + 1, close - open - 1);
            // Backslashes are skipped and the rest must be octal digits: "\170" passes, while a
            // raw "x" or the digit 8 fails.
            for (size_t i = 0; i < inside.size(); ++i) {
                if (inside[i] == '\\') {
                    continue;
                }
                EXPECT_TRUE(inside[i] >= '0' && inside[i] <= '7') << name << ": raw byte in " << line;
            }
        }
        EXPECT_EQ(line.find('\n'), std::string::npos) << name;
    }
}

TEST_F(EpsTest, GoldenTexts) {
    const GoldenCase cases[] = {
        {"x", [](EpsTest& t) { return t.Write("\\B{\\C(x)}"); }},
        {"xyz_by_char", [](EpsTest& t) { return t.Write("\\B{\\C(xyz)}"); }},
        {"xyz_one_string",
         [](EpsTest& t) {
             // The option object lives until the lambda returns, so it covers the write of this
             // case and not the cases after it.
             ScopedOption o("EPSByChar", 0);
             return t.Write("\\B{\\C(xyz)}");
         }},
        {"text_space",
         [](EpsTest& t) {
             ScopedOption o("EPSByChar", 0);
             return t.Write("\\B{\\C(a b)}");
         }},
        {"alpha_other_greek_face",
         [](EpsTest& t) {
             ceq* alpha = celem_char::Create(2, 57);
             // The letter is put in style 3, and the second argument of WriteTree gives that style
             // another face before the text is written.
             alpha->style = 3;
             return t.WriteTree(Row({alpha}), [](ceqn& e) { e.GetStyle(3)->face = "Liberation Serif"; });
         }},
        {"hat_bar",
         [](EpsTest& t) {
             ceq* c = Letter('a');
             ceq::AttachAccentAt2(c, celem_accent::Create(2, 2));
             ceq::AttachAccentAt2(c, celem_accent::Create(2, 12));
             return t.WriteTree(Row({c}));
         }},
        {"box_background_underline",
         [](EpsTest& t) {
             ceq* inner = Row({celem_align::Create(), Letter('a'), Letter('b')});
             inner->background = 150;
             inner->flags |= ceq::kFlagRuleUnderLine;
             return t.WriteTree(Row({Letter('c'), inner}), [](ceqn& e) {
                 // A background refers to a colour by id, so the equation needs an entry 150 of
                 // its own: a built-in grey is copied, renumbered and added.
                 color_unit_t grey = ceqn_color_table::BuiltIn(8);  // "Gray=50"
                 grey.id = 150;
                 e.colors.Add(&grey);
             });
         }},
        {"large_operator",
         [](EpsTest& t) {
             return t.Write(
                 "\\B{\\T(39,0){\\B{\\C(a)}\\B{\\C(k)}\\B{\\C(n)}\\L(450,1)}}");
         }},
        // Cyrillic a, Greek alpha and the hard sign of code page 932: each drawn from its outline, with or without
        // one string per character.
        {"double_byte_by_char",
         [](EpsTest& t) { return t.Write("\\B{\\W(\x84\x70\x83\xbf\x84\x8c)}"); }},
        {"double_byte_one_string",
         [](EpsTest& t) {
             ScopedOption o("EPSByChar", 0);
             return t.Write("\\B{\\W(\x84\x70\x83\xbf\x84\x8c)}");
         }},
        // Hiragana a, i and u of code page 932, drawn from the outlines of the installed Japanese face.
        {"kana_by_char", [](EpsTest& t) { return t.Write("\\B{\\W(\x82\xa0\x82\xa2\x82\xa4)}"); }},
        {"kana_one_string",
         [](EpsTest& t) {
             ScopedOption o("EPSByChar", 0);
             return t.Write("\\B{\\W(\x82\xa0\x82\xa2\x82\xa4)}");
         }},
    };
    // Setting the variable to any value, even an empty one, makes the run write the golden files
    // instead of comparing with them. The checks of line ends and operands still apply to the new
    // texts.
    const bool regenerate = std::getenv("QX_REGENERATE_GOLDENS") != nullptr;
    const fs::path dir = fs::path(QX_TEST_DATA_DIR) / "eps";
    for (const GoldenCase& k : cases) {
        SCOPED_TRACE(k.name);
        // Emptied so that a case cannot be judged on the text of the one before it.
        full.clear();
        body.clear();
        ASSERT_TRUE(k.write(*this));
        EXPECT_EQ(full.find('\n'), std::string::npos);
        ExpectCleanOperands(k.name, body);
        EXPECT_NE(full.find(body), std::string::npos);
        const fs::path golden = dir / (std::string(k.name) + ".eps");
        // The font resources are taken out both when a golden text is stored and when it is
        // compared, so the files cover the rest of the document.
        const std::string text = WithoutFontResources(full);
        if (regenerate) {
            fs::create_directories(dir);
            std::ofstream(golden, std::ios::binary) << text;
            continue;
        }
        // Binary mode keeps the carriage returns as they are on both the writing and the reading
        // side.
        std::ifstream in(golden, std::ios::binary);
        ASSERT_TRUE(in.good()) << "no golden text " << golden << " (QX_REGENERATE_GOLDENS=1 takes it)";
        std::ostringstream want;
        want << in.rdbuf();
        EXPECT_EQ(text, want.str()) << "golden " << golden;
    }
}

// ---- The document ----

TEST_F(EpsTest, HeaderOfOneLetter) {
    ASSERT_TRUE(Write("\\B{\\C(x)}"));
    const std::vector<std::string> lines = Lines(full);
    // Guards the indexing below, which reads the first fourteen lines by position.
    ASSERT_GT(lines.size(), 20u);
    const char* const prefixes[] = {"%!PS-Adobe-3.0 EPSF-3.0", "%%BoundingBox: ", "%%HiResBoundingBox: ",
                                    "%%Creator: Quintalex Solo Win v8.42",
                                    "%%Title: Quintalex Equation EPS", "%%CreationDate: 2026.12.11",
                                    "%%DefaultFontSize: 12.0", "%%DocumentFonts: QXCenturyNew-Italic",
                                    "%%DocumentSuppliedResources: font QXCenturyNew-Italic", "%%Baseline: ",
                                    "%%Dimensions: H=", "%%QXPageBox: ", "%%LanguageLevel: 2", "%%QXFDataBegin"};
    for (size_t i = 0; i < std::size(prefixes); ++i) {
        // Searching backwards from position 0 can match at the start only, so this is a test for a
        // prefix; the values that follow it are left open.
        EXPECT_EQ(lines[i].rfind(prefixes[i], 0), 0u) << i << ": " << lines[i];
    }
    EXPECT_NE(lines[10].find("in, W="), std::string::npos);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "%%EndComments"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "/QXDEF save def 40 dict begin"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "/SHOWBSLINE 0 def"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "12.000 /QXCenturyNew-Italic BUZ0sf"), lines.end());
    // Octal 170 is 120, the code of "x". One string and one BUZ0sh line mean that the letter is
    // shown exactly once.
    EXPECT_EQ(Count(body, "(\\170) "), 1u);
    EXPECT_EQ(Count(body, " BUZ0sh\r"), 1u);
    // The closing line with the carriage returns around it is 19 characters long, so nothing may
    // follow the restore.
    EXPECT_EQ(full.substr(full.size() - 19), "\rend QXDEF restore\r");
    EXPECT_EQ(full.find('\n'), std::string::npos);
    EXPECT_TRUE(sink.messages.empty());

    // The setting is looked up at each write: the same loaded equation now gives SHOWBSLINE 1
    // where it gave 0 above. It is set back to 0 before the text is checked.
    AppProfile().WriteInt("QXSetting", "SInsBaseLine", 1);
    ASSERT_TRUE(WriteLoaded());
    AppProfile().WriteInt("QXSetting", "SInsBaseLine", 0);
    EXPECT_NE(full.find("\r/SHOWBSLINE 1 def\rSHOWBSLINE 1 eq {0 1.0 1.0 0 setcmykcolor .7 setlinewidth "),
              std::string::npos);
}

TEST_F(EpsTest, BlockLinesOfAtMostHundredCharacters) {
    // The 250 characters split into lines of 100, 100 and 50, each led by "%% " so that a
    // PostScript reader takes them as comments. An empty text still gets its begin and end
    // markers.
    const std::string units(250, 'A');
    mystring out;
    epsf_append_equation_block(units, out);
    const std::string want = "%%QXFDataBegin\r%% " + std::string(100, 'A') + "\r%% " + std::string(100, 'A') +
                             "\r%% " + std::string(50, 'A') + "\r%%QXFDataEnd\r";
    EXPECT_EQ(std::string(out.c_str(), out.GetLength()), want);
    mystring empty;
    epsf_append_equation_block("", empty);
    EXPECT_STREQ(empty.c_str(), "%%QXFDataBegin\r%%QXFDataEnd\r");
}

TEST_F(EpsTest, NudgeWidensThePageBoxAndTheBlockReadsBack) {
    ASSERT_TRUE(Write("\\B{\\C(x)}"));
    const PageBox plain = PageBoxOf(full);
    NudgeFirstNode(eq, -20, -10);
    ASSERT_TRUE(WriteLoaded());
    const PageBox nudged = PageBoxOf(full);
    // The only letter nudged is the whole equation nudged: the same page, moved by 20 and 10 points (to within the
    // unit the layout's rounding of a nudge may take), with no blank where the letter stood.
    EXPECT_NEAR(nudged.left, plain.left - 20, 0.04);
    EXPECT_NEAR(nudged.top, plain.top - 10, 0.04);
    EXPECT_NEAR(nudged.right, plain.right - 20, 0.04);
    EXPECT_NEAR(nudged.bottom, plain.bottom - 10, 0.04);
    EXPECT_NEAR(nudged.right - nudged.left, plain.right - plain.left, 0.002);
    // The size is held to 0.002, far below the 1/32 point allowed for the position, so a rounding
    // that moved one edge without the other would fail.
    EXPECT_NEAR(nudged.bottom - nudged.top, plain.bottom - plain.top, 0.002);

    // The expected text is written from the nudged equation, so the block has to carry the nudge
    // and not the state that was first loaded.
    mystring expected;
    ceqn_export_mgr writer;
    ASSERT_TRUE(writer.WriteDocument(&eq, expected));
    const std::string back = ReadBack(full);
    EXPECT_EQ(back, std::string(expected.c_str(), expected.GetLength()));
    ceqn again;
    ASSERT_TRUE(LoadQxf(again, back));
    ASSERT_NE(again.root, nullptr);
    ASSERT_NE(again.root->firstChild, nullptr);
    // Nudges are stored in thirty-seconds of a point: -20 points are -640 and -10 points are -320.
    EXPECT_EQ(again.root->firstChild->nudge.x, -640);
    EXPECT_EQ(again.root->firstChild->nudge.y, -320);
}

TEST_F(EpsTest, RefusedWhileAnotherExportRunsAndForNull) {
    mystring f;
    mystring b;
    EXPECT_FALSE(epsf_write_equation(nullptr, f, b));
    ASSERT_TRUE(LoadQxf(eq, QxfOf("\\B{\\C(x)}")));
    ceqn other;
    // The equation pointer in the shared state marks an export in progress. With another equation
    // there the call must refuse, and the test has to clear the pointer itself before going on.
    epsf_state().equation = &other;
    EXPECT_FALSE(epsf_write_equation(&eq, f, b));
    epsf_state().equation = nullptr;
    // Makes the first item allocation fail, which ends the write midway; 0 switches the failure
    // off again.
    epsf_fail_item_allocation_at(1);
    EXPECT_FALSE(epsf_write_equation(&eq, f, b));
    epsf_fail_item_allocation_at(0);
    // A failed write has to leave the equation at its zoom of 100 and the shared pointer cleared.
    // Otherwise the last call would be refused as if an export were still running.
    EXPECT_EQ(eq.zoom, 100u);
    EXPECT_EQ(epsf_state().equation, nullptr);
    EXPECT_TRUE(epsf_write_equation(&eq, f, b));
}

TEST_F(EpsTest, EquationBackgroundDrawnUnderTheBody) {
    ASSERT_TRUE(LoadQxf(eq, QxfOf("\\B{\\C(x)}")));
    color_unit_t grey = ceqn_color_table::BuiltIn(8);  // "Gray=50"
    grey.id = 150;
    ASSERT_TRUE(eq.colors.Add(&grey));
    eq.background = 150;
    ASSERT_TRUE(WriteLoaded());
    const size_t background = full.find("gsave\r0.5 setgray\r");
    ASSERT_NE(background, std::string::npos);
    // PostScript paints in the order of the text, so the background must come before the body or
    // it would cover the letters.
    EXPECT_LT(background, full.find(body));
    EXPECT_NE(full.find("/BUZ0line {"), std::string::npos);
    // The search starts at the background found above, so the match is the line that ends this
    // block and not some earlier one.
    EXPECT_NE(full.find(" BUZ0line\rgrestore\r", background), std::string::npos);

    // With colour 1 as the background nothing is painted, and the BUZ0line procedure is left out
    // of the prolog as well, since no line of the document calls it.
    eq.background = 1;
    ASSERT_TRUE(WriteLoaded());
    EXPECT_EQ(full.find("gsave"), std::string::npos);
    EXPECT_EQ(full.find("/BUZ0line {"), std::string::npos);
}

// ---- Colours ----

TEST_F(EpsTest, ColourLines) {
    ASSERT_TRUE(LoadQxf(eq, QxfOf("\\B{\\C(x)}")));
    color_unit_t c = ceqn_color_table::BuiltIn(0);
    // Gives the three first channels one value, so the RGB entry is a grey too. An entry with the
    // same id is removed first, so that the id stands for one colour.
    auto add = [this, &c](uint32_t id, uint16_t model, uint16_t first, uint16_t separation, int32_t overprint) {
        c.id = id;
        c.model = model;
        c.channels[0] = c.channels[1] = c.channels[2] = first;
        c.channels[3] = 0;
        c.flag = separation;
        c.extra = overprint;
        eq.colors.RemoveById(id);
        ASSERT_TRUE(eq.colors.Add(&c));
    };
    add(200, color_unit_t::kModelGray, 0, 0, 1);         // black
    add(201, color_unit_t::kModelGray, 65535, 0, 1);     // white
    // 32768 of 65535 is 0.5000076, which is written as 0.5. An RGB colour with equal channels
    // comes out as setgray, as the gray model does.
    add(202, color_unit_t::kModelRgb, 32768, 0, 1);      // 50 % grey
    add(203, color_unit_t::kModelGray, 65535, 0, 2);     // white, overprint off
    add(204, color_unit_t::kModelGray, 0, 0, 3);         // black, overprint on
    add(205, color_unit_t::kModelGray, 65535, 2, 1);     // white spot colour
    // The limit is put into spacing 112 before the call. The fallback is the colour to use when
    // the table has no entry with the id.
    struct Case {
        float limit;
        uint32_t id;
        int32_t fallback;
        const char* text;
    };
    // With a limit of 0 no overprint line is written. With 95, an overprint value of 1 leaves the
    // choice to the colour: black gives false, white gives true, and the white spot colour gives
    // false; 2 and 3 force false and true. The unknown id 999 gives the fallback colour with no
    // overprint line at either fallback.
    const Case cases[] = {
        {0, 200, 0, "0 setgray\r"},
        {0, 201, 0, "1 setgray\r"},
        {0, 202, 0, "0.5 setgray\r"},
        {95, 200, 0, "0 setgray\rfalse setoverprint\r"},
        {95, 201, 0, "1 setgray\rtrue setoverprint\r"},
        {95, 203, 0, "1 setgray\rfalse setoverprint\r"},
        {95, 204, 0, "0 setgray\rtrue setoverprint\r"},
        {95, 205, 0, "1 setgray\rfalse setoverprint\r"},
        {95, 999, 0, "0 setgray\r"},
        {95, 999, 1, "1 setgray\r"},
    };
    for (const Case& k : cases) {
        eq.GetSpacing(112)->value = k.limit;
        mystring out;
        epsf_set_color(out, &eq, k.id, k.fallback);
        EXPECT_STREQ(out.c_str(), k.text) << k.limit << " " << k.id;
    }
}

// ---- Fonts ----

TEST_F(EpsTest, ComposedNamesReportedOnce) {
    // Two letters share a face and need a single font line. The third face already has "Bold" in
    // its name, so its PostScript name is FooBold with no second "-Bold".
    ceq* a = WithFace(Letter('a'), "Foo Sans", 1);
    ceq* b = WithFace(Letter('b'), "Foo Sans", 1);
    ceq* c = WithFace(Letter('c'), "Foo Bold", 1);
    ASSERT_TRUE(WriteTree(Row({a, b, c})));
    EXPECT_EQ(Count(body, "/FooSans-Bold BUZ0sf\r"), 1u) << body;
    EXPECT_EQ(Count(body, "/FooBold BUZ0sf\r"), 1u) << body;
    // In the body the name is followed by " BUZ0sf", so with the carriage return right after it
    // the pattern matches the document comments alone.
    EXPECT_EQ(Count(full, "FooSans-Bold\r"), 1u);  // one document-font entry
    ASSERT_EQ(sink.messages.size(), 1u);
    // One message covers both faces, sorted by family, and shows the style bits asked for even
    // where the PostScript name left them out.
    EXPECT_EQ(sink.messages[0].text, std::string("Foo Bold -Bold; Foo Sans -Bold\n\n") + kEpsfUnresolvedFontWarning);
    EXPECT_EQ(sink.messages[0].buttons, MessageButtons::Ok);
    // Both lists live in the shared state and are emptied by the end of a write, so a later export
    // starts without the names of this one.
    EXPECT_EQ(epsf_state().unresolvedFonts.GetCount(), 0u);
    EXPECT_EQ(epsf_state().documentFonts.GetCount(), 0u);
}

TEST_F(EpsTest, UnresolvedListGroupsStylesByFamily) {
    // Foo is asked for as italic before bold, with Bar in between, so the sorted and grouped list
    // below cannot come from the order of the calls.
    for (auto [family, style] : {std::pair{"Foo", 2u}, {"Bar", 0u}, {"Foo", 1u}}) {
        mystring name;
        epsf_postscript_font_name(mystring(family), style, name);
    }
    mystring again;
    epsf_postscript_font_name(mystring("Foo"), 1, again);
    EXPECT_STREQ(again.c_str(), "Foo-Bold");
    // The second request for Foo in bold returns its name again but adds no entry: three stay, for
    // four calls.
    EXPECT_EQ(epsf_state().unresolvedFonts.GetCount(), 3u);
    mystring list;
    epsf_list_unresolved_fonts(list);
    EXPECT_STREQ(list.c_str(), "Bar; Foo -Bold -Italic");
    // The names were asked for outside a write, so the shared lists have to be cleared by hand for
    // the tests that follow.
    epsf_clear_unresolved_fonts();
    epsf_clear_document_fonts();
}

TEST_F(EpsTest, FaceNameCannotBreakTheLine) {
    // Copied as it stands, this name would end its line at the carriage return and put a drawing
    // command of its own into the body.
    ceq* a = WithFace(Letter('a'), "A\r0 0 99 99 BUZ0line\rB", 0);
    ASSERT_TRUE(WriteTree(Row({a})));
    const std::vector<std::string> lines = Lines(body);
    ASSERT_EQ(lines.size(), 4u) << body;  // font, grey, overprint, show
    // The blanks and returns are dropped and the rest is joined, so "0 0 99 99" becomes 009999
    // inside one harmless name.
    EXPECT_EQ(lines[0], "12.000 /A009999BUZ0lineB BUZ0sf");
    EXPECT_EQ(lines[3].substr(lines[3].size() - 7), " BUZ0sh");
    ASSERT_EQ(sink.messages.size(), 1u);
    // The message shows the face name as the equation holds it, not the cleaned one.
    EXPECT_EQ(sink.messages[0].text.rfind("A\r0 0 99 99 BUZ0line\rB\n\n", 0), 0u);
    mystring clean;
    // Holds the blank, the PostScript delimiters, a control character and a byte above 7F between
    // letters, of which just the letters may remain. The length passed leaves out the closing
    // null.
    const char raw[] = "a b(c)d<e>f[g]h{i}j/k%l\x7f\xe9m";
    epsf_clean_postscript_name(raw, sizeof raw - 1, clean);
    EXPECT_STREQ(clean.c_str(), "abcdefghijklm");
}

TEST_F(EpsTest, SummationShowsTheEquationsDesign) {
    ASSERT_TRUE(LoadQxf(eq, QxfOf("\\B{\\S(450)}")));
    eq.sumStyle = 3;
    // The design is changed after loading, so the layout is made anew before the text is written.
    eq.ForceLayoutBox(eq.root);
    ASSERT_TRUE(WriteLoaded());
    char want[16];
    std::snprintf(want, sizeof want, "(\\%03o) ", eq.GetEffectiveSymbol(450).code);
    EXPECT_EQ(Count(body, want), 1u) << body;
    // Makes sure that design 3 has another code than the plain symbol table; with equal codes the
    // check above would pass whichever of them was written.
    EXPECT_NE(eq.GetEffectiveSymbol(450).code, ceqn_table::GetSymbol(450).code);
}

// ---- Glyph names ----

TEST(EpsGlyphNames, Tables) {
    const epsf_glyph_name_t* mac = epsf_mac_glyph_names();
    const std::pair<int, const char*> macRows[] = {
        {0, ".null"},       {8, ".null"},       {9, "space"},        {13, "nonmarkingreturn"}, {31, ".notdef"},
        {32, "space"},      {39, "quotesingle"}, {40, "parenleft"},  {96, "grave"},           {126, "asciitilde"},
        {127, ".notdef"},   {128, "Adieresis"},  {142, "eacute"},    {183, "summation"},      {202, "space"},
        {208, "endash"},    {219, "Euro"},       {240, "apple"},     {245, "dotlessi"},       {255, "caron"},
    };
    for (auto [row, name] : macRows) {
        EXPECT_EQ(mac[row].code, row);
        EXPECT_STREQ(mac[row].name, name) << row;
    }
    // A row's code equals its index, so the table can be read directly by character code.
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(mac[i].code, i);
    }
    const epsf_glyph_name_t* uni = epsf_unicode_glyph_names();
    // The codes rise strictly, so none occurs twice.
    for (uint32_t i = 1; i < kEpsfUnicodeGlyphNameRows; ++i) {
        EXPECT_LT(uni[i - 1].code, uni[i].code) << i;
    }
    // The row just past the counted ones can be read and closes the table with code 0.
    EXPECT_EQ(uni[kEpsfUnicodeGlyphNameRows].code, 0);
    EXPECT_STREQ(uni[kEpsfUnicodeGlyphNameRows].name, ".notdef");
    // Different codes may share a name, such as mu for B5 and 3BC or Eth for D0 and 110, so a name
    // does not lead back to a single code.
    const std::pair<uint16_t, const char*> uniRows[] = {
        {0x27, "quotesingle"}, {0x60, "grave"},       {0xA0, "space"},       {0xAD, "hyphen"},
        {0xB5, "mu"},          {0xD0, "Eth"},         {0xFF, "ydieresis"},   {0x110, "Eth"},
        {0x192, "florin"},     {0x2C6, "circumflex"}, {0x3BC, "mu"},         {0x2006, "space"},
        {0x200A, "space"},     {0x2011, "hyphen"},    {0x2015, "emdash"},    {0x2044, "fraction"},
        {0x2212, "minus"},     {0x2219, "periodcentered"}, {0xFB02, "fl"},   {0, ".notdef"},
    };
    for (auto [code, name] : uniRows) {
        const int32_t row = epsf_find_glyph_name(code);
        ASSERT_GE(row, 0) << code;
        EXPECT_STREQ(uni[row].name, name) << code;
    }
    // A code without a row gives -1, even when it lies between codes that have one: 2007 is
    // missing though 2006 and 200A are there.
    EXPECT_EQ(epsf_find_glyph_name(0x2200), -1);
    EXPECT_EQ(epsf_find_glyph_name(0x2007), -1);
}

TEST_F(EpsTest, GlyphNamesOfCharacters) {
    struct Case {
        uint32_t code;
        const char* face;  // null: the style's face
        const char* text;
        const char* procedure;  // null: nothing drawn
        size_t beeps;
    };
    // BUZ0gsh takes glyph names and BUZ0osh takes UTF-16 code points in hex, so 1D400 appears as
    // the pair D835DC00. For a code above kLiteralCodeBase the base is taken off: the text shows
    // 012D. Code 96 is read as in Windows-1252, where it is the en dash.
    const Case cases[] = {
        {0xE9, nullptr, "[/eacute] ", "BUZ0gsh", 0},
        {0x96, nullptr, "[/endash] ", "BUZ0gsh", 0},
        {0x2212, nullptr, "[/minus] ", "BUZ0gsh", 0},
        {0x2211, nullptr, "[/summation] ", "BUZ0gsh", 0},
        {'(', nullptr, "[/parenleft] ", "BUZ0gsh", 0},
        {0xD0, "Times New Roman", "[/Eth] ", "BUZ0gsh", 0},
        // Beyond the name tables: the code points and the outline, from the face or from the fallback face.
        {0x2200, nullptr, "<2200> ", "BUZ0osh", 0},
        {0x101, "Times New Roman", "<0101> ", "BUZ0osh", 0},
        {0x1D400, nullptr, "<D835DC00> ", "BUZ0osh", 0},
        {kLiteralCodeBase + 0x12D, nullptr, "<012D> ", "BUZ0osh", 0},
        // A character no installed font has: nothing drawn, a stop beep.
        {testfonts::UnmappedCharacter(), nullptr, nullptr, nullptr, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.code);
        // The sink collects beeps across writes, so it is emptied to count those of this case
        // alone.
        sink.Clear();
        ceq* c = Letter(k.code);
        if (k.face != nullptr) {
            WithFace(c, k.face, 0);
        }
        ASSERT_TRUE(WriteTree(Row({c})));
        EXPECT_EQ(std::count(sink.beeps.begin(), sink.beeps.end(), kBeepStop), static_cast<long>(k.beeps));
        if (k.procedure == nullptr) {
            // Nothing drawn means that none of the three show procedures is called; the write
            // itself still succeeds.
            EXPECT_EQ(Count(body, " BUZ0gsh\r") + Count(body, " BUZ0osh\r") + Count(body, " BUZ0sh\r"), 0u) << body;
            continue;
        }
        EXPECT_EQ(Count(body, k.text), 1u) << body;
        EXPECT_EQ(Count(body, std::string(" ") + k.procedure + "\r"), 1u);
        // The procedure that the body calls must also be defined in the document, or the
        // PostScript would stop at an unknown name.
        EXPECT_NE(full.find(std::string("/") + k.procedure + " {"), std::string::npos);
    }
}

TEST_F(EpsTest, DashInTheProgramsFaceIsAScaledHyphen) {
    // In this face code D0 is drawn as a dash, while Times New Roman above gives Eth for it. Octal
    // 055 is 45, the hyphen, and the single BUZ0vsf line is its scaled font; the "x" beside it
    // adds none.
    ASSERT_TRUE(WriteTree(Row({WithFace(Letter(0xD0), "QXCenturyNew", 0), Letter('x')})));
    EXPECT_EQ(Count(body, " BUZ0vsf\r"), 1u) << body;
    EXPECT_EQ(Count(body, "(\\055) "), 1u) << body;
    EXPECT_EQ(Count(body, "BUZ0gsh"), 0u);
}

TEST_F(EpsTest, SiblingRunsUnderOneString) {
    // With the option at 0, neighbours in one row are joined: three names share one bracket, and
    // "a+b" becomes the octal codes 141, 053 and 142 in one string.
    ScopedOption o("EPSByChar", 0);
    ASSERT_TRUE(WriteTree(Row({Letter(0xC9), Letter(0xDC), Letter(0xD1)})));
    EXPECT_EQ(Count(body, "[/Eacute/Udieresis/Ntilde] "), 1u) << body;
    ASSERT_TRUE(WriteTree(Row({Letter('a'), Letter('+'), Letter('b')})));
    EXPECT_EQ(Count(body, "(\\141\\053\\142) "), 1u) << body;
    // Equal letters in different rows stay apart.
    ASSERT_TRUE(WriteTree(Row({Row({Letter('a')}), Row({Letter('a')})})));
    EXPECT_EQ(Count(body, "(\\141) "), 2u) << body;
}

}  // namespace

namespace {

using namespace epstest;

// Stands in for a shape writer and leaves one mark per item. A chain ends at a null pointer or at
// an item without a node, so both are tested before an item is used.
void MarkChain(ceqn*, mystring& body, const epsf_t* item) {
    for (const epsf_t* i = item; i != nullptr && i->node != nullptr; i = i->next) {
        body.Append("SHAPE\r");
    }
}

// The shape writers fill the table; the walker writes the chain's colour whether or not a slot is filled.
TEST_F(EpsTest, StretchySlotsGetTheirChainAfterItsColour) {
    // Two fractions, each with a stretchy bar of kind 23, so the slot of that number is the one to
    // swap.
    const char* fractions = "\\B{\\T(6){\\B{\\C(b)}\\B{\\C(a)}\\V(23)}\\C(+)\\T(6){\\B{\\C(d)}\\B{\\C(c)}\\V(23)}}";
    const epsf_drawer saved = epsf_drawers().stretchy[23];
    // The drawer table is shared by the whole process, so the slot is put back after each write.
    // An empty slot draws nothing, but the write must still succeed.
    epsf_drawers().stretchy[23] = nullptr;
    ASSERT_TRUE(Write(fractions));
    epsf_drawers().stretchy[23] = saved;
    EXPECT_EQ(Count(body, "SHAPE"), 0u);
    const size_t emptyColours = Count(body, "setgray\r");
    const epsf_drawer bar = epsf_drawers().stretchy[23];
    epsf_drawers().stretchy[23] = MarkChain;
    ASSERT_TRUE(Write(fractions));
    epsf_drawers().stretchy[23] = bar;
    EXPECT_EQ(Count(body, "SHAPE\r"), 2u) << body;
    // The count of colour lines is the same with and without a drawer, so the colour comes from
    // the walker and not from the shape writer.
    EXPECT_EQ(Count(body, "setgray\r"), emptyColours);
    const size_t shape = body.find("SHAPE\r");
    ASSERT_NE(shape, std::string::npos);
    // "setoverprint" and its carriage return are 13 characters, so the mark has to start right
    // where the last colour line ends.
    EXPECT_EQ(body.rfind("setoverprint\r", shape) + 13, shape) << body;
}

}  // namespace

#include "export/eps_pdf/epsf_format.h"

namespace QX_TEST_FILE {
namespace {

// The writer's own "%.3f" of whole thirty-seconds gives what the C library gives, ties to even included.
TEST(EpsFormat, NumbersAsTheCLibraryWritesThem) {
    std::vector<double> values = {0.0, -0.0, 1e9, -1e9 / 32, 0.1, 12.0, 1073.892, -2.5e-7, 123456789.015625};
    // Steps of 1/32 include exact ties at the third decimal: 2/32 is 0.0625 and gives 0.062, while
    // 6/32 is 0.1875 and gives 0.188, each rounded to the even digit.
    for (int k = -200; k <= 200; ++k) {
        values.push_back(k / 32.0);
        values.push_back(k * 37 / 32.0);
    }
    for (double v : values) {
        char want[128];
        // The number forms stand among octal, integer, string and percent forms, so a wrong step
        // through the arguments after a number would show as well.
        std::snprintf(want, sizeof want, "a%.3f %.1f %03o %d %s%%", v, v, 45u, -3, "z");
        mystring got;
        epsf_appendf(got, "a%.3f %.1f %03o %d %s%%", v, v, 45u, -3, "z");
        EXPECT_STREQ(got.c_str(), want) << v;
    }
}

// Every fixed form, with or without flags and width, is what the C library writes in the C locale, also when the
// process runs in a locale with a decimal comma: values of every magnitude, halves at each precision, signed zeros.
TEST(EpsFormat, FixedFormsAsTheCLibraryWritesThemInTheCLocale) {
    std::vector<double> values = {0.0, -0.0, 0.5, 1.5, 2.5, -0.00005, 0.00015, 1e-300, 1e22, -123456.789, 3.0 / 7.0,
                                  0.125, 0.375, 2.675, 1.0005, 1e100};
    // The fixed seed gives the same values on each run, so a failure can be repeated.
    std::mt19937_64 random(144);
    for (int i = 0; i < 2000; ++i) {
        // The exponent runs from -20 to 19, which spreads the values from tiny fractions up to
        // about 524288 on either side of zero.
        const double v = std::ldexp(std::uniform_real_distribution<double>(-1.0, 1.0)(random),
                                    static_cast<int>(random() % 40) - 20);
        values.push_back(v);
    }
    const char* const format = "%.4f|%f|%.0f|%.1f|%.17f|%+8.2f|%-7.1f|%#.0f";
    std::vector<std::string> want;
    for (double v : values) {
        // The longest value is 1e100 with 101 digits before the point; even with 17 decimals a
        // form stays near 120 characters, so the eight together fit.
        char text[2048];
        // The expected texts are made before the locale is switched, so they keep the decimal
        // point while the writer is tested under the comma.
        std::snprintf(text, sizeof text, format, v, v, v, v, v, v, v, v);
        want.push_back(text);
    }
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // Copied because a later call of setlocale may overwrite the string it returned.
    const std::string saved = previous != nullptr ? previous : "C";
    for (const char* locale : {"C", "de_DE.UTF-8"}) {
        SCOPED_TRACE(locale);
        // The German locale must be installed on the machine, or the test fails here instead of
        // passing without having tried the comma.
        ASSERT_NE(std::setlocale(LC_ALL, locale), nullptr) << locale;
        for (size_t i = 0; i < values.size(); ++i) {
            const double v = values[i];
            mystring got;
            epsf_appendf(got, format, v, v, v, v, v, v, v, v);
            EXPECT_EQ(std::string(got.c_str(), got.GetLength()), want[i]) << v;
        }
    }
    // The locale belongs to the whole process, so the one found at the start is set again for the
    // tests that follow.
    std::setlocale(LC_ALL, saved.c_str());
}

}  // namespace
}  // namespace QX_TEST_FILE
