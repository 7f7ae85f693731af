// The QXF text the direct MathType import writes: attribute lists, integral signs, matrices and whole texts,
// each whole text loaded by the model's own reader.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "mtef/mtef_qxf.h"
#include "mtef/mtef_state.h"

namespace QX_TEST_FILE {
namespace {

// The length comes from the mystring and not from a terminator, so a zero byte inside the text
// would show up in a comparison instead of cutting it short.
std::string Text(const mystring& s) { return std::string(s.c_str(), s.GetLength()); }

std::string Attributes(const QxfAttributes& a) {
    mystring out;
    qxf_write_attributes(out, a);
    return Text(out);
}

bool Loads(const mystring& text) { return qxf_text_loads(text); }

TEST(MtefQxf, AttributeListsWriteOnlyWhatIsGiven) {
    QxfAttributes sizeAndStyle;
    sizeAndStyle.size = 2;
    sizeAndStyle.style = 7;
    // A list has nine places in a fixed order, with eight commas kept even where places are empty:
    // size is the third place and style the fourth, so 2 and 7 stand after two commas.
    EXPECT_EQ(Attributes(sizeAndStyle), "[,,2,7,,,,,]");
    // With nothing set even the brackets are left out, so an element without attributes keeps its
    // short form.
    EXPECT_EQ(Attributes({}), "");
    QxfAttributes all;
    all.nudgeX = -1;
    all.nudgeY = 2;
    all.size = 0;
    all.style = 3;
    all.spacingClass = 4;
    all.font = 5;
    all.pointSize = 12;
    all.styleBits = 6;
    // The value lies above 2147483647, the largest signed 32-bit number, so a writer that went
    // through int would print it as negative.
    all.color = 4000000000u;
    EXPECT_EQ(Attributes(all), "[-1,2,0,3,4,5,12,6,4000000000]");
    QxfAttributes colorOnly;
    // Zero is a given value here and must be told apart from a colour that was not set, which
    // leaves its place empty.
    colorOnly.color = 0;
    EXPECT_EQ(Attributes(colorOnly), "[,,,,,,,,0]");
    mystring out;
    qxf_write_size_attributes(out, 0);
    EXPECT_EQ(Text(out), "[,,0,,,,,,]");
}

TEST(MtefQxf, AttributeListsAreFoundInAText) {
    mystring out;
    EXPECT_TRUE(qxf_extract_attributes("\\S[,,3,,,,,,](423)[x]", out));
    EXPECT_EQ(Text(out), "[,,3,,,,,,]");
    // out still holds the list of the call before, so the next check shows that a failed search
    // empties it. A bracket that is opened but not closed, as below, counts as no list.
    EXPECT_FALSE(qxf_extract_attributes("\\S(423)", out));
    EXPECT_EQ(Text(out), "");
    EXPECT_FALSE(qxf_extract_attributes("\\S[,,3", out));
    EXPECT_EQ(Text(out), "");
}

TEST(MtefQxf, IntegralSignsTakeTheSignsAttributes) {
    const struct {
        const char* sign;
        uint32_t count;
        bool expanding, contour;
        const char* text;
    } cases[] = {
        {"\\S[,,3,,,,,,](423)", 2, true, false, "\\V[,,3,,,,,,](1,2)"},
        {"\\S[,,3,,,,,,](423)", 2, false, true, "\\I[,,3,,,,,,](1,2)"},
        {"\\S[,,3,,,,,,](423)", 3, true, true, "\\V[,,3,,,,,,](2,3)"},
        {"\\S(423)", 1, false, false, "\\I(0,1)"},
        {"", 1, true, false, "\\V(1,1)"},
    };
    for (const auto& c : cases) {
        mystring out;
        EXPECT_TRUE(qxf_write_integral_sign(c.sign, c.count, c.expanding, c.contour, out));
        EXPECT_EQ(Text(out), c.text) << c.sign;
    }
    mystring kept("kept");
    // Counts 0 and 4 lie just outside the accepted 1 to 3. A refusal leaves the output as it was,
    // unlike the attribute search above, which empties it.
    EXPECT_FALSE(qxf_write_integral_sign("\\S(423)", 0, true, false, kept));
    EXPECT_FALSE(qxf_write_integral_sign("\\S(423)", 4, true, false, kept));
    EXPECT_EQ(Text(kept), "kept");
}

TEST(MtefQxf, EscapesExactlyTheCharactersQxfEscapes) {
    for (int c = 0; c < 256; ++c) {
        // The string_view leaves out the literal's closing zero, so byte 0 is expected to need no
        // escape. A strchr search would have matched that terminator.
        const bool special = std::string_view("\\,(){}[]").find(static_cast<char>(c)) != std::string_view::npos;
        EXPECT_EQ(qxf_needs_escape(static_cast<char>(c)), special) << c;
    }
}

TEST(MtefQxf, MatrixWritesInnerRulesAndColumnsOfCells) {
    QxfMatrix m;
    m.rows = 2;
    m.columns = 3;
    m.vJust = 0;
    m.hJust = 2;
    m.rowRules = {3, 1, 2};       // lines 0 and 2 are outer lines and never written
    // Three columns have four lines, and only the two outer ones are set here, so the expected
    // text holds no \VL at all.
    m.columnRules = {1, 0, 0, 1};
    // The cells are given row by row, a b c then d e f, but the text is written column by column:
    // each \R group holds one column from top to bottom, a d, then b e, then c f.
    for (const char* cell : {"\\B{a}", "\\B{b}", "\\B{c}", "\\B{d}", "\\B{e}", "\\B{f}"}) {
        m.cells.emplace_back(cell);
    }
    mystring out;
    ASSERT_TRUE(qxf_write_matrix(m, out));
    EXPECT_EQ(Text(out), "\\T(47,2,3,1,2){\\HL(23,0,0,2)\\R(2,1){\\B{a}\\B{d}}\\R(2,1){\\B{b}\\B{e}}"
                         "\\R(2,1){\\B{c}\\B{f}}}");

    // Now the two inner column lines are set. They are numbered from 0 without the outer line, so
    // entries 1 and 2 become \VL numbers 0 and 1, after the row rules and before the first column.
    m.columnRules = {0, 1, 1, 0};
    mystring ruled;
    ASSERT_TRUE(qxf_write_matrix(m, ruled));
    EXPECT_NE(Text(ruled).find("\\HL(23,0,0,2)\\VL(22,0,0,1)\\VL(22,1,0,1)\\R("), std::string::npos);

    for (const auto& [rows, columns] : {std::pair{0u, 1u}, {1u, 0u}, {33u, 1u}, {1u, 33u}}) {
        QxfMatrix bad;
        bad.rows = rows;
        bad.columns = columns;
        // The cell count fits the dimensions, so the refusal must come from the 0 or the 33 and
        // not from missing cells.
        bad.cells.resize(rows * columns);
        mystring none;
        EXPECT_FALSE(qxf_write_matrix(bad, none)) << rows << " x " << columns;
    }
}

// The arrays are read by column: input 4, for example, gives 3 as a pile's horizontal alignment
// but 5 as a matrix's. Piles and matrices share the vertical codes. Inputs outside the known
// range, such as -1 and 6, fall back to 0.
TEST(MtefQxf, AlignmentCodesFromTheMtefFields) {
    const int32_t in[] = {-1, 0, 1, 2, 3, 4, 5, 6};
    const uint32_t pileH[] = {0, 0, 0, 1, 2, 3, 5, 0};
    const uint32_t pileV[] = {0, 1, 0, 2, 0, 0, 0, 0};
    const uint32_t matrixH[] = {0, 0, 1, 2, 3, 5, 0, 0};
    for (size_t i = 0; i < std::size(in); ++i) {
        EXPECT_EQ(qxf_pile_h_align(in[i]), pileH[i]) << in[i];
        EXPECT_EQ(qxf_pile_v_align(in[i]), pileV[i]) << in[i];
        EXPECT_EQ(qxf_matrix_v_align(in[i]), pileV[i]) << in[i];
        EXPECT_EQ(qxf_matrix_h_align(in[i]), matrixH[i]) << in[i];
    }
}

class MtefQxfTextTest : public ::testing::Test {
protected:
    void SetUp() override { MtefState().LoadDefaults(); }
    // MtefState() gives the tests one shared object, so fonts pushed by a test are cleared here;
    // the whole-text test expects a text without any \FONT entry.
    void TearDown() override {
        MtefState().fonts.clear();
        MtefState().LoadDefaults();
    }
};

TEST_F(MtefQxfTextTest, WholeTextsLoadAndEmptyContentIsAnEmptyBox) {
    mystring empty;
    ASSERT_TRUE(qxf_assemble(MtefState(), mystring(), empty));
    const std::string text = Text(empty);
    // The searched string is 14 characters long, so finding it at size - 14 means that the text
    // ends with it.
    EXPECT_EQ(text.rfind("\\CONTENT{\\B{}}"), text.size() - 14);
    EXPECT_EQ(text.find("\\INFORMATION\r\n{\r\n\\TITLE(Quintalex Document)\r\n\\VERSION(2, 0, 0)\r\n"
                        "\\DATE(11, 21, 2002)\r\n\\EXPLAIN()\r\n}\r\n\\SETTING\r\n{\r\n\\STYLE(0,"),
              0u);
    EXPECT_NE(text.find("\r\n\\ROOT(0.05,0.6,0.15,0.23,0.085)\r\n}\r\n\\CONTENT{"), std::string::npos);
    EXPECT_NE(text.find("\\SPACING(144,"), std::string::npos);
    EXPECT_EQ(text.find("\\FONT("), std::string::npos);
    EXPECT_TRUE(Loads(empty));

    mystring content("\\B[,,0,,,,,,]{\\C[,,0,2,,,,,](x)\\S[,,0,,,,,,](57)}");
    mystring whole;
    ASSERT_TRUE(qxf_assemble(MtefState(), content, whole));
    // The 10 is made up of the nine characters of \CONTENT{ and the closing brace, so the
    // comparison covers the content and its wrapper up to the end of the text.
    EXPECT_EQ(Text(whole).substr(Text(whole).size() - content.GetLength() - 10),
              "\\CONTENT{" + Text(content) + "}");
    EXPECT_TRUE(Loads(whole));

    // The check is worth something only if a broken text fails it.
    mystring broken;
    // The content lacks one closing brace. Assembling still succeeds, because only the load check
    // looks at the structure.
    ASSERT_TRUE(qxf_assemble(MtefState(), mystring("\\B{\\C(x)"), broken));
    EXPECT_FALSE(Loads(broken));
}

TEST_F(MtefQxfTextTest, FontNamesFromTheDataAreEscapedAndCleaned) {
    MtefState().fonts.push_back({0, mystring("Times")});
    // Parentheses, comma and backslash get a backslash in the expected entry, while byte 1 and the
    // tab are dropped altogether.
    MtefState().fonts.push_back({1, mystring("A(b),c\\d\x01\te")});
    mystring out;
    ASSERT_TRUE(qxf_write_settings(MtefState(), out));
    const std::string text = Text(out);
    EXPECT_NE(text.find("\\FONT(0,Times)\r\n\\FONT(1,A\\(b\\)\\,c\\\\de)\r\n}\r\n"), std::string::npos) << text;
}

TEST_F(MtefQxfTextTest, SettingsIgnoreTheNumericLocale) {
    mystring before;
    qxf_write_settings(MtefState(), before);
    // Without a decimal point in the text the comparison at the end would hold under any locale
    // and show nothing.
    ASSERT_NE(Text(before).find('.'), std::string::npos);
    // The name is copied because a later setlocale call may overwrite the string it returned.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr) << "locale de_DE.UTF-8 is missing";
    mystring after;
    qxf_write_settings(MtefState(), after);
    // The locale belongs to the whole process, so it is put back before the last check and later
    // tests do not run with a decimal comma.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(Text(after), Text(before));
}

}  // namespace
}  // namespace QX_TEST_FILE
