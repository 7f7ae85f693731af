// MathType data that both readers once read wrongly or differently, built here record by record: piles and lines
// that carry rulers, typefaces and characters of the symbol fonts, private-use letters of an alphabet font,
// templates whose delimiters, contours, harpoons, tildes and hats the direct import drew otherwise, and the marks of
// the embellishments. Each fixture goes through the direct import (binary and 6-bit text) and the MathType reader,
// and both equations must be the one expected. The fixtures are also the fuzz targets' seeds, and every MathType
// fixture stored with the tests reads the same on both paths.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "convert/tree/ml_vocab_symbols.h"
#include "mtef/mtef_paths.h"

namespace QX_TEST_FILE {
namespace {

using mtef_paths::BothPaths;
using mtef_paths::PathDumps;
using Bytes = std::vector<uint8_t>;

// MTEF 3 as the equation editor writes it (its product byte is what the carrier search knows), ended.
Bytes V3(MtefBuilder& b) {
    b.Product(1).End();
    return b.Bytes();
}

Bytes V5(MtefV5Builder& b) {
    b.End();
    return b.Data();
}

// The ruler a LINE or PILE with option 2 carries, with no tag of its own: a count, then the tab stops (a type
// byte, a 16-bit offset).
constexpr std::initializer_list<uint8_t> kRuler5 = {2, 0, 0x20, 0x03, 1, 0x40, 0x06};
// The same in MTEF 3.
constexpr std::initializer_list<uint8_t> kRuler3 = {1, 0, 0x10, 0x00};

// A pile of 28 rows as a real document's EPS holds it: a pile with a ruler of seven stops, rows of text, of
// numbers with decimal commas and of equations, and empty rows whose line spacing follows their options.
struct PileRow {
    char kind;  // 'T' a row of text, 'F' an equation, 'E' an empty row with a line spacing
    const char* characters;
};

const std::vector<PileRow>& PileRows() {
    static const std::vector<PileRow> kRows = {
        {'T', "Auflagerkraft"}, {'F', "A=12,5"},        {'F', "B=-198,3"},    {'F', "C=-137,42"},
        {'E', ""},              {'T', "Kontrolle"},     {'F', "A+B+C=-323,22"}, {'E', ""},
        {'T', "Feldmomente"},   {'F', "M1=45,25"},      {'F', "M2=-12,8"},    {'F', "M3=7,125"},
        {'E', ""},              {'F', "x1=2,40"},       {'F', "x2=5,15"},     {'F', "x3=8,90"},
        {'E', ""},              {'T', "Kontrolle"},     {'F', "M1+M2+M3=39,575"}, {'E', ""},
        {'T', "Auflagerkraft"}, {'F', "D=-64,1"},       {'F', "E=0,35"},      {'E', ""},
        {'T', "Feldmomente"},   {'F', "M4=-198,3"},     {'F', "M5=-137,42"},  {'E', ""},
    };
    return kRows;
}

Bytes PileOf28Rows() {
    MtefV5Builder b;
    // PILE, options 2 (a ruler follows), alignments 1 and 1, then the ruler: seven stops of type 0.
    b.Line().Raw({0x04, 0x02, 0x01, 0x01, 0x07, 0x00, 0x20, 0x04, 0x00, 0x5c, 0x0d, 0x00, 0x00, 0x1e, 0x00, 0xd8,
                  0x21, 0x00, 0xb4, 0x2a, 0x00, 0x88, 0x2c, 0x00, 0xb0, 0x4c});
    for (const PileRow& row : PileRows()) {
        if (row.kind == 'E') {
            b.Raw({0x01, 0x04, 0xc0, 0xfe, 0x00});  // LINE, options 4, line spacing 0xFEC0, END
            continue;
        }
        b.Line();
        for (const char* c = row.characters; *c != '\0'; ++c) {
            if (row.kind == 'T') {
                b.Char(1, static_cast<uint8_t>(*c));
            } else if (*c == '=' || *c == '+') {
                b.Char(6, static_cast<uint8_t>(*c), 0x04, static_cast<uint8_t>(*c));
            } else if (*c == '-') {
                b.Char(6, 0x2212, 0x04, 0x2D);
            } else {
                b.Char((*c >= '0' && *c <= '9') || *c == ',' ? 8 : 3, static_cast<uint8_t>(*c));
            }
        }
        b.End();
    }
    b.End().End();
    return V5(b);
}

// The pile's rows as mtef_paths::Dump writes them.
std::string PileOf28RowsDump() {
    std::string rows;
    for (const PileRow& row : PileRows()) {
        std::string characters;
        for (const char* c = row.characters; *c != '\0'; ++c) {
            std::string code = "U+" + mtef_paths::Hex(static_cast<uint8_t>(*c));
            if (row.kind == 'F' && *c == '=') {
                code = "S187:U+3D";
            } else if (row.kind == 'F' && *c == '+') {
                code = "S378:U+2B";
            } else if (row.kind == 'F' && *c == '-') {
                code = "S291:U+2212";
            }
            characters += (characters.empty() ? "" : " ") + code;
        }
        rows += (rows.empty() ? "{" : " {") + characters + "}";
    }
    return "{M{" + rows + "}}";
}

struct Fixture {
    const char* name;
    std::function<Bytes()> bytes;
    const char* expected;  // the equation both paths give, as mtef_paths::Dump writes it; null: the 28-row pile
};

const std::vector<Fixture>& Fixtures() {
    static const std::vector<Fixture> kFixtures = {
        // Rows of a pile whose lines carry rulers (a count, then three bytes a stop): a misread ruler puts the
        // rows after it out of step.
        {"v5_pile_rows_with_rulers",
         [] {
             MtefV5Builder b;
             b.Line().Raw({4, 2, 1, 1}).Raw(kRuler5);  // a pile with a ruler of its own
             b.Line(2).Raw(kRuler5).Char(1, 'K').Char(1, 'o').End();
             b.Line(2).Raw(kRuler5).Var('a').End();
             b.VarLine('b').End().Var('z').End();
             return V5(b);
         },
         "{M{{U+4B U+6F} {U+61} {U+62}} U+7A}"},
        {"v3_pile_rows_with_rulers",
         [] {
             MtefBuilder b(3);
             // The pile's alignments come before its ruler, as in MTEF 5.
             b.Line().Tag(4, 2).Raw({1, 1}).Raw(kRuler3);
             b.Tag(1, 2).Raw(kRuler3).Var('a').End().VarLine('b').End().Var('z').End();
             return V3(b);
         },
         "{M{{U+61} {U+62}} U+7A}"},
        // A fraction whose lines carry rulers, a subscript in its denominator.
        {"v5_fraction_denominator_subscript",
         [] {
             MtefV5Builder b;
             b.Line().Tmpl(11, 0).Line(2).Raw(kRuler5).Var('a').End();
             b.Line(2).Raw(kRuler5).Var('S').Tmpl(27, 0).Line().Char(8, '0').End().NullLine().End().End();
             b.End().End();
             return V5(b);
         },
         "{T6({U+53 T16({U+30})} {U+61} V23)}"},
        // A sum whose operand holds a character with a nudged tilde: an MTEF 3 EMBELL carries a byte after its
        // type.
        {"v3_sum_embellished_operand",
         [] {
             MtefBuilder b(3);
             b.Line().Tmpl(29, 1).Line().Char(2, 'f').Char(1, '(').Char(3, 'x', 2).Tag(6, 8).Raw({130, 128, 8, 0});
             b.End().Char(1, ')').End().VarLine('k').NullLine().TypeSize(3).Char(6, 0xE5).TypeSize(0).End().End();
             return V3(b);
         },
         "{T39({U+66 U+28 A2,4(U+78) U+29} {U+6B} {} L0)}"},
        // The limit of a sum over a pile of two rows, as a real document holds it: the sum from k=1 to n of
        // f(x~_k) Delta x_k. The x carries the embellishment option, its list an EMBELL (tilde, then a byte 0) and
        // the list's END; a subscript template on the x and the closing parenthesis follow.
        {"v3_limit_of_a_sum",
         [] {
             MtefBuilder b(3);
             b.Line().Tmpl(39, 1).Line().Char(2, 'l').Char(2, 'i').Char(2, 'm').End();
             b.Line().Pile(1, 1).Line().Var('n').Char(6, 0xAE).Char(6, 0xA5).End();
             b.Line().Char(5, 'D').Var('x').Char(6, 0xAE).Char(8, '0').End().End().End().NullLine().End();
             b.Tmpl(29, 1).Line().Char(2, 'f').Char(2, '(');
             b.Raw({0x32, 0x83, 0x78, 0x00, 0x06, 0x08, 0x00, 0x00, 0x03, 0x0f, 0x01, 0x00, 0x0b, 0x01, 0x12, 0x83,
                    0x6b, 0x00, 0x00, 0x11, 0x00, 0x0a, 0x02, 0x82, 0x29, 0x00});
             b.Char(5, 'D').Var('x');
             b.Raw({0x03, 0x0f, 0x01, 0x00, 0x0b, 0x01, 0x12, 0x83, 0x6b, 0x00, 0x00, 0x11, 0x00, 0x0a}).End();
             b.Line().Var('k').Char(6, '=').Char(8, '1').End().VarLine('n');
             b.TypeSize(3).Char(6, 0xE5).TypeSize(0).End().End();
             return V3(b);
         },
         "{T22({U+6C U+69 U+6D} {M{{U+6E S401:U+2192 S227:U+221E} {S7:U+394 U+78 S401:U+2192 U+30}}}) "
         "T39({U+66 U+28 A2,4(U+78) T16({U+6B}) U+29 S7:U+394 U+78 T16({U+6B})} {U+6B S187:U+3D U+31} {U+6E} L0)}"},
        // sigma_t = root of (sigma_R^2 + sigma_P^2): the equals sign of the symbol typeface.
        {"v3_equals_before_root",
         [] {
             MtefBuilder b(3);
             b.Line().Char(4, 's').Tmpl(15, 1).VarLine('t').NullLine().End();
             b.Char(6, '=').Tmpl(13, 0).Line().Char(4, 's').Tmpl(15, 2).VarLine('R').Line().Char(8, '2').End().End();
             b.Char(6, '+').Char(4, 's').Tmpl(15, 2).VarLine('P').Line().Char(8, '2').End().End().End();
             b.NullLine().End().End();
             return V3(b);
         },
         "{S418:U+3C3 T16({U+74}) S187:U+3D T11({S418:U+3C3 T15({U+52} {U+32}) S378:U+2B S418:U+3C3 "
         "T15({U+50} {U+32})} V0)}"},
        // Characters of the symbol font: less-than, increment, times and degree are themselves, and a capital
        // in the lower-case Greek typeface is the capital.
        {"v3_symbol_font_characters",
         [] {
             MtefBuilder b(3);
             b.Line().Char(6, '<').Char(6, 'D').Char(6, 0xB4).Char(6, 0xB0).Char(4, 'G').Char(5, 'g').End();
             return V3(b);
         },
         "{S574:U+3C S570:U+2206 S464:U+D7 S544:U+B0 S14:U+393 S197:U+3B3}"},
        // Angle brackets in the growing typeface: the fence's own delimiters, whatever shape their bytes name.
        {"v3_growing_angle_brackets",
         [] {
             MtefBuilder b(3);
             b.Line().Tmpl(0, 0).VarLine('x').Expand(static_cast<char>(0xE1)).Expand(static_cast<char>(0xF1));
             b.End().End();
             return V3(b);
         },
         "{T0({U+78} V9 V10)}"},
        // Contours with a direction, a growing sign, a harpoon, a tilde and a hat over a box.
        {"v5_contours_harpoon_tilde_hat",
         [] {
             MtefV5Builder b;
             b.Line();
             for (const int variation : {0x09, 0x0D}) {
                 b.Tmpl(15, variation).VarLine('x').NullLine().NullLine();
                 b.Char(6, 0x222E, 4, 0xF2).Char(6, 0x222B, 4, 0xF2).End();
             }
             // A plain integral with a lower limit whose sign grows with it.
             b.Tmpl(15, 0x111).VarLine('x').VarLine('a').NullLine().Char(6, 0x222B, 4, 0xF2).End();
             b.Tmpl(31, 0x0A).VarLine('v').Char(22, 0x21C0).End();
             b.Tmpl(32, 0).VarLine('a').Char(22, 0x2DC).End();
             b.Tmpl(33, 0).VarLine('a').Char(22, 0x2C6).End().End();
             return V5(b);
         },
         "{T30({U+78} V43) T30({U+78} V44) T31({U+78} {U+61} V1) T44({U+76} V53) T46({U+61} V41) T46({U+61} V42)}"},
        // Private-use letters of a fraktur and a double-struck font, and the lambda with stroke.
        {"v5_alphabet_fonts",
         [] {
             MtefV5Builder b;
             b.FontDef(1, "Euclid Fraktur").FontDef(1, "Euclid Math Two").Line().FontStyleDef(1, 0);
             b.Char(-1, 0xF00C).Char(-1, 0xF000).FontStyleDef(2, 0).Char(-2, 0xF019);
             b.Char(3, 0x19B).Char(11, 0x19B, 4, 0x44).End();
             return V5(b);
         },
         "{U+4D/35 U+41/35 U+5A/33 U+19B U+19B}"},
        // A fraktur font the equation preferences give the style of the first user typeface.
        {"v5_alphabet_font_of_a_style",
         [] {
             MtefV5Builder b;
             b.FontDef(1, "Times New Roman").FontDef(1, "Euclid Fraktur");
             // Options, no sizes, no spaces, then the styles of typefaces 1 to 9: Times for all but the Greek and
             // symbol typefaces, the fraktur font for the first user typeface.
             b.Raw({18, 0, 0, 0, 9, 1, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 2, 0});
             b.Line().Char(9, 0xF00C).Char(9, 'Z').Var('x').End();
             return V5(b);
         },
         "{U+4D/35 U+5A/35 U+78}"},
        // The 28 rows of a real document's pile: every row comes in, in order, with its characters, and nothing
        // follows the pile.
        {"v5_pile_of_28_rows", PileOf28Rows, nullptr},
        // A fraction's denominator, as a real document holds it: a LINE that opens with a subscript template
        // (S at 10 pt, with its own subscript 0 at 8 pt), nothing before it.
        {"v5_denominator_opens_with_a_script",
         [] {
             MtefV5Builder b;
             b.Line().Tmpl(11, 0).VarLine('a');
             b.Raw({0x01, 0x00, 0x03, 0x00, 0x1b, 0x00, 0x00, 0x0b, 0x01, 0x00, 0x09, 0x65, 0x40, 0x01, 0x02, 0x00,
                    0x83, 0x53, 0x00, 0x0a, 0x03, 0x00, 0x1b, 0x00, 0x00, 0x0b, 0x01, 0x00, 0x09, 0x65, 0x00, 0x01,
                    0x02, 0x00, 0x88, 0x30, 0x00, 0x00, 0x0b, 0x01, 0x01, 0x00, 0x00, 0x01, 0x01, 0x00, 0x00});
             b.End().End();
             return V5(b);
         },
         "{T6({T16({U+53 T16({U+30})})} {U+61} V23)}"},
        // A cube root as a real document holds it: the index slot a LINE with no size record before it, holding
        // a nudged 3.
        {"v5_cube_root",
         [] {
             MtefV5Builder b;
             b.Line().Tmpl(10, 1).VarLine('x').Raw({0x01, 0x00, 0x02, 0x08, 0x6e, 0x68, 0x88, 0x33, 0x00});
             b.End().End().End();
             return V5(b);
         },
         "{T12({U+78} {U+33} V0)}"},
        // Letters of fonts whose names hold "Gothic" or "Script" (far-east sans-serif and handwriting text faces)
        // are plain letters, given by an explicit font or by the style of a typeface; a Fraktur face's are
        // Fraktur.
        {"v5_letters_of_gothic_and_script_faces",
         [] {
             MtefV5Builder b;
             b.FontDef(1, "MS Gothic").FontDef(1, "Segoe Script").FontDef(1, "Euclid Fraktur").FontDef(1, "Yu Gothic");
             // Options, no sizes, no spaces, then the styles of typefaces 1 to 9: "Yu Gothic" for the first user
             // typeface.
             b.Raw({18, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0});
             b.Line().FontStyleDef(1, 0).Char(-1, 'A').Char(-1, 'b').FontStyleDef(2, 0).Char(-1, 'C');
             b.FontStyleDef(3, 0).Char(-1, 'Z').Char(9, 'G').End();
             return V5(b);
         },
         "{U+41 U+62 U+43 U+5A/35 U+47}"},
        // A floor and a bracket-parenthesis pair of MTEF 3 with both variation bits: the delimiters around the
        // slot's content.
        {"v3_floor_and_bracket_pair_variation_3",
         [] {
             MtefBuilder b(3);
             b.Line().Tmpl(6, 3).VarLine('x').Char(22, 0xF8F0).Char(22, 0xF8FB).End();
             b.Tmpl(11, 3).VarLine('y').Expand('[').Expand(')').End().End();
             return V3(b);
         },
         "{T0({U+78} V11 V12) T0({U+79} V5 V4)}"},
        // Two and three dots, and a smile, over a character.
        {"v5_dots_and_smile",
         [] {
             MtefV5Builder b;
             b.Line();
             for (const int type : {3, 4, 20}) {
                 b.Var('x', 1).Embell(type).End();
             }
             b.End();
             return V5(b);
         },
         "{A2,9(U+78) A2,10(U+78) T23({U+78} {S62:U+2323})}"},
    };
    return kFixtures;
}

TEST(MathTypeBothPaths, FixturesGiveTheEquationOnBothPaths) {
    for (const Fixture& f : Fixtures()) {
        SCOPED_TRACE(f.name);
        const PathDumps dumps = BothPaths(f.bytes());
        const std::string expected = f.expected != nullptr ? f.expected : PileOf28RowsDump();
        EXPECT_EQ(dumps.direct, expected) << "direct import";
        EXPECT_EQ(dumps.reader, expected) << "MathType reader";
        EXPECT_EQ(dumps.textForm, expected) << "direct import of the text form";
        EXPECT_EQ(dumps.readerText, expected) << "MathType reader of the text form";
    }
}

TEST(MathTypeBothPaths, ThePileOf28RowsHoldsThemAll) {
    ASSERT_EQ(PileRows().size(), 28u);
    const PathDumps dumps = BothPaths(PileOf28Rows());
    EXPECT_EQ(dumps.direct, PileOf28RowsDump());
    EXPECT_EQ(dumps.reader, PileOf28RowsDump());
}

// The 28-row pile cut inside a record (in the ruler's stops, in an empty row's line spacing, in a character's
// code): both paths fail and write nothing.
TEST(MathTypeBothPaths, DataCutInsideARecordFailsWithoutOutput) {
    const Bytes whole = PileOf28Rows();
    const Bytes spacing = {0x01, 0x04, 0xc0, 0xfe};
    const size_t empty = static_cast<size_t>(
        std::search(whole.begin(), whole.end(), spacing.begin(), spacing.end()) - whole.begin());
    ASSERT_LT(empty, whole.size());
    // The header (8 bytes), the LINE (2), the PILE's tag, options and alignments (4), the count: then the stops.
    // The last row's last character ends 9 bytes before the end (its END, an empty row, three ENDs).
    for (const size_t n : {size_t{8 + 2 + 4 + 1 + 4}, empty + 3, whole.size() - 11}) {
        SCOPED_TRACE(n);
        const Bytes part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
        mystring direct("left from before");
        EXPECT_FALSE(mtef_import(part.data(), part.size(), false, direct));
        EXPECT_TRUE(direct.IsEmpty());
        // The MathType reader writes nothing into the caller's text.
        std::string converted = "left from before";
        EXPECT_FALSE(MlConvertMathTypeToQxf(part.data(), part.size(), converted, MlEditorImportOptions()));
        EXPECT_EQ(converted, "left from before");
    }
}

// The mark an accent draws: the Unicode character of its symbol.
uint32_t AccentCharacter(const std::string& qxf) {
    return mtef_paths::WithOpened(qxf, [](const ceq* root) {
        uint32_t code = 0;
        std::function<void(const ceq*)> find = [&](const ceq* node) {
            for (; node != nullptr && code == 0; node = node->next) {
                const auto* info = node->kind == ceq::kChar ? dynamic_cast<const cinfo_char*>(node->info) : nullptr;
                if (info != nullptr && info->accentChain != nullptr) {
                    code = MlGetSymbolUnicode(static_cast<int32_t>(info->accentChain->param));
                }
                find(node->firstChild);
            }
        };
        find(root);
        return code;
    });
}

TEST(MathTypeBothPaths, DottedEmbellishmentsDrawTheirNumberOfDots) {
    const struct {
        int type;
        uint32_t mark;
    } cases[] = {{2, 0x02D9}, {3, 0x00A8}, {4, 0x20DB}};
    for (const auto& c : cases) {
        MtefV5Builder b;
        b.Line().Var('x', 1).Embell(c.type).End().End();
        const Bytes data = V5(b);
        mystring direct;
        ASSERT_TRUE(mtef_import(data.data(), data.size(), false, direct)) << MtefState().failure;
        EXPECT_EQ(AccentCharacter(std::string(direct.c_str(), direct.GetLength())), c.mark) << c.type;
        std::string converted;
        ASSERT_TRUE(MlConvertMathTypeToQxf(data.data(), data.size(), converted, MlEditorImportOptions()));
        EXPECT_EQ(AccentCharacter(converted), c.mark) << c.type;
    }
}

std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The fixtures are the seeds of both MathType fuzz targets; QX_WRITE_FUZZ_SEEDS=1 writes them anew.
TEST(MathTypeBothPaths, FixturesAreTheFuzzSeeds) {
    const bool write = std::getenv("QX_WRITE_FUZZ_SEEDS") != nullptr;
    for (const char* target : {"mtef", "mtef-direct"}) {
        for (const Fixture& f : Fixtures()) {
            const std::filesystem::path path =
                std::filesystem::path(QX_TEST_DATA_DIR) / "fuzz" / target / (std::string("fixture_") + f.name + ".bin");
            const Bytes bytes = f.bytes();
            if (write) {
                std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                            static_cast<std::streamsize>(bytes.size()));
            }
            EXPECT_EQ(ReadFile(path), bytes) << path;
        }
    }
}

// Every MathType fixture stored with the tests as bare MTEF data (the reader cases and the seeds of both fuzz
// targets) reads on both paths and gives the same equation, character for character.
TEST(MathTypeBothPaths, EveryStoredFixtureReadsTheSameOnBothPaths) {
    const std::filesystem::path data(QX_TEST_DATA_DIR);
    int compared = 0;
    for (const char* folder : {"mtef_cases", "fuzz/mtef", "fuzz/mtef-direct"}) {
        for (const auto& entry : std::filesystem::directory_iterator(data / folder)) {
            if (entry.path().extension() != ".bin") {
                continue;
            }
            Bytes bytes = ReadFile(entry.path());
            // Bare MTEF: the MathType reader finds it by the equation editors' headers, so MTEF 3 data gets the
            // product byte those write; data of versions 1 and 101 (a one-byte header) only the direct import
            // takes.
            if (bytes.size() < 5 || bytes[0] < 2 || bytes[0] > 5) {
                continue;
            }
            if (bytes[0] != 5) {
                bytes[2] = 1;
            }
            SCOPED_TRACE(entry.path().string());
            const PathDumps dumps = BothPaths(bytes);
            EXPECT_EQ(dumps.direct, dumps.reader);
            EXPECT_EQ(dumps.textForm, dumps.reader);
            EXPECT_EQ(dumps.readerText, dumps.reader);
            EXPECT_EQ(dumps.direct.rfind("(failed", 0), std::string::npos);
            ++compared;
        }
    }
    EXPECT_GT(compared, 0);
}

}  // namespace
}  // namespace QX_TEST_FILE
