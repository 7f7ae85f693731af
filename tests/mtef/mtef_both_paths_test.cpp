// MathType data that both readers once read wrongly or differently, built here record by record: piles and lines
// that carry rulers, typefaces and characters of the symbol fonts, private-use letters of an alphabet font,
// templates whose delimiters, contours, harpoons, tildes and hats the direct import drew otherwise, and the marks of
// the embellishments. Each fixture goes through the direct import (binary and 6-bit text) and the MathType reader,
// and both equations must be the one expected. The fixtures are also the fuzz targets' seeds, and every MathType
// fixture stored with the tests reads the same on both paths.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "convert/tree/ml_vocab_symbols.h"
#include "mtef/mtef_paths.h"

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

// A RULER record as a LINE or PILE with option 2 carries it: its tag, two tab stops (type, 16-bit offset).
constexpr std::initializer_list<uint8_t> kRuler5 = {7, 2, 0, 0x20, 0x03, 1, 0x40, 0x06};
// The same in MTEF 3: the tag's low four bits are the record type.
constexpr std::initializer_list<uint8_t> kRuler3 = {0x07, 1, 0, 0x10, 0x00};

struct Fixture {
    const char* name;
    std::function<Bytes()> bytes;
    const char* expected;  // the equation both paths give, as mtef_paths::Dump writes it
};

const std::vector<Fixture>& Fixtures() {
    static const std::vector<Fixture> kFixtures = {
        // Rows of a pile whose lines carry rulers: the ruler's tag was taken for its count, and the rows after
        // the first came in as the bytes of others.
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
        // A sum whose operand holds a character with a nudged tilde.
        {"v3_sum_embellished_operand",
         [] {
             MtefBuilder b(3);
             b.Line().Tmpl(29, 1).Line().Char(2, 'f').Char(1, '(').Char(3, 'x', 2).Tag(6, 8).Raw({130, 128, 8});
             b.End().Char(1, ')').End().VarLine('k').NullLine().TypeSize(3).Char(6, 0xE5).TypeSize(0).End().End();
             return V3(b);
         },
         "{T39({U+66 U+28 A2,4(U+78) U+29} {U+6B} {} L0)}"},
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
        EXPECT_EQ(dumps.direct, f.expected) << "direct import";
        EXPECT_EQ(dumps.reader, f.expected) << "MathType reader";
        EXPECT_EQ(dumps.textForm, f.expected) << "direct import of the text form";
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
            EXPECT_EQ(dumps.direct.rfind("(failed", 0), std::string::npos);
            ++compared;
        }
    }
    EXPECT_GT(compared, 0);
}

}  // namespace
