// Both MathType readers over the cases of tests/data/mtef_cases (written by its make_cases.py): the direct import
// and the MathType reader of the conversion layer each take every case, the editor opens each text, and the
// equations they give hold the same characters (as code points) in the same templates, as the table expects.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "mtef/mtef_paths.h"

namespace QX_TEST_FILE {
namespace {

using mtef_paths::Opened;

std::vector<uint8_t> ReadCase(const std::string& name) {
    std::ifstream in(std::string(QX_TEST_DATA_DIR) + "/mtef_cases/" + name + ".bin", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

MlConvertOptions ReaderOptions() { return MlEditorImportOptions(); }

struct PathCase {
    const char* name;
    const char* expected;  // the dump both readers' equations give
};

// Vertical fractions hold the denominator first; T46 is the over-decoration, T57 the box, T47 the matrix (its
// columns as R), T22 and T23 the under- and over-scripts that carry the marks under a character.
const PathCase kCases[] = {
    {"v5_future_first", "{U+78 S187:U+3D U+32}"},
    {"v5_comment_first", "{U+78}"},
    {"v5_definitions", "{U+79}"},
    {"v3_fraction_var11", "{T7({U+62} {U+61} V23)}"},
    {"v3_sum_var17", "{T37({U+6B} {U+69} {U+6E} L0)}"},
    {"v3_scripts_var14", "{U+78 T15({U+69} {U+32})}"},
    {"v3_root_var12", "{T11({U+79} V0)}"},
    {"v3_limit_embellished", "{T22({U+6C U+69 U+6D} {A1,5(U+6E) S401:U+2192 U+30}) A2,8(U+78)}"},
    {"v3_limit_var14", "{T21({U+6C U+69 U+6D} {U+6E} {U+6D})}"},
    {"v3_sum_var3_left_out", "{U+7A}"},
    {"v5_box_top_left_out", "{U+7A}"},
    {"v3_floor", "{T0({U+78} V11 V12)}"},
    {"v3_ceiling", "{T0({U+78} V13 V14)}"},
    {"v5_floor", "{T0({U+78} V11 V12)}"},
    {"v5_ceiling", "{T0({U+78} V13 V14)}"},
    {"v3_arc_selector48", "{T46({U+41 U+42} V19)}"},
    {"v5_box_selector37", "{T57({U+62} V38)}"},
    {"v5_pile", "{M{{U+61 S187:U+3D U+31} {U+62 S187:U+3D U+32}}}"},
    {"v3_pile", "{M{{U+61} {U+62}}}"},
    {"v5_matrix_borders", "{T47(R{{U+61} {U+63}} R{{U+62} {U+64}})}"},
    {"v3_symbol_font_record", "{S376:U+3C0 S400:U+3C1}"},
    {"v3_unicode_pi", "{S376:U+3C0 S503:U+3D5}"},
    {"v5_symbol_font_pi", "{S376:U+3C0 U+61}"},
    {"v5_far_east_text", "{U+4E2D U+41}"},
    {"v5_phis_and_dots", "{S503:U+3D5 S375:U+3C6 S129:U+22C5 U+B7 S376:U+3C0}"},
    {"v5_nested_subscripts", "{T6({U+53 T16({U+30 T16({U+31})})} {U+61} V23)}"},
    {"v3_embellishments",
     "{" "A2,8(U+78) A2,9(U+78) A2,10(U+78) A1,5(U+78) A1,6(U+78) A0,16(U+78) A2,4(U+78) "
     "A2,12(U+78) A4,0(U+78) A2,3(U+78) T44({U+78} V29) T44({U+78} V31) "
     "T44({U+78} V53) T44({U+78} V51) A4,1(U+78) A2,2(U+78) A1,7(U+78) A2,25(U+78) "
     "T23({U+78} {S62:U+2323})" "}"},
    {"v5_embellishments",
     "{" "A2,8(U+78) A2,9(U+78) A2,10(U+78) A1,5(U+78) A1,6(U+78) A0,16(U+78) A2,4(U+78) "
     "A2,12(U+78) A4,0(U+78) A2,3(U+78) T44({U+78} V29) T44({U+78} V31) "
     "T44({U+78} V53) T44({U+78} V51) A4,1(U+78) A2,2(U+78) A1,7(U+78) A2,25(U+78) "
     "T23({U+78} {S62:U+2323}) A4,18(U+78) A4,0(U+78) A4,17(U+78) T23({U+78} {S676:U+20DC}) "
     "T22({U+78} {S171:U+2D9}) T22({U+78} {S161:U+A8}) T22({U+78} {S160:U+20DB}) "
     "T22({U+78} {S676:U+20DC}) T45({U+78} V23) T22({U+78} {S463:U+2DC}) "
     "T22({U+78} {S55:U+2322}) T22({U+78} {S62:U+2323}) T43({U+78} V30) T43({U+78} V29) "
     "T43({U+78} V31) T43({U+78} V54) T43({U+78} V52)" "}"},
};

TEST(MathTypePaths, BothReadersGiveTheSameEquation) {
    for (const PathCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> data = ReadCase(c.name);
        ASSERT_FALSE(data.empty());
        mystring direct;
        ASSERT_TRUE(mtef_import(data.data(), data.size(), false, direct)) << MtefState().failure;
        std::string converted;
        ASSERT_TRUE(MlConvertMathTypeToQxf(data.data(), data.size(), converted, ReaderOptions()));
        const std::string fromDirect = Opened(std::string(direct.c_str(), direct.GetLength()));
        const std::string fromReader = Opened(converted);
        EXPECT_EQ(fromDirect, c.expected) << "direct import";
        EXPECT_EQ(fromReader, c.expected) << "MathType reader";
        // The same data in the 6-bit text form that EPS files and pasted text carry.
        const std::string text =
            MtefTextForm(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
        mystring fromText;
        ASSERT_TRUE(mtef_import(text.data(), text.size(), true, fromText)) << MtefState().failure;
        EXPECT_EQ(Opened(std::string(fromText.c_str(), fromText.GetLength())), c.expected) << "text form";
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
