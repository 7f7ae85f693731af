// The matrix in QXF text and from the dialog's values: the grid must be whole, lines outside it are dropped,
// line ends are ordered and clamped, and nothing leaks on any path.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/ceq.h"
#include "model/info.h"
#include "templates/matrix.h"
#include "template_support.h"

namespace QX_TEST_FILE {
using namespace tmpltest;

namespace {

std::string Cells(int rows) {
    std::string s;
    for (int i = 0; i < rows; ++i) {
        s += "\\B{}";
    }
    return s;
}

std::string Columns(int columns, int rows) {
    std::string s;
    for (int i = 0; i < columns; ++i) {
        s += "\\R(1,0){" + Cells(rows) + "}";
    }
    return s;
}

TEST(MatrixText, BrokenGridsAreFormatErrors) {
    for (const std::string& bad : std::vector<std::string>{
             "\\T(47,33,1,0,0){" + Columns(1, 33) + "}",
             std::string("\\T(47,1,0,0,0){}"),
             "\\T(47,-1,1,0,0){" + Columns(1, 1) + "}",
             "\\T(47,1,4294967295,0,0){" + Columns(1, 1) + "}",
             "\\T(47,1,1){" + Columns(1, 1) + "}",
             "\\T(47,1,2,0,0){" + Columns(1, 1) + "}",
             "\\T(47,2,1,0,0){" + Columns(1, 1) + "}",
             "\\T(47,1,1,0,0){\\R(1,0){\\B{}\\B{}}}",
             "\\T(47,1,1,0,0){\\HL(23,0,0)" + Columns(1, 1) + "}",
             "\\T(47,1,1,0,0){\\B{}}",
             "\\T(47,1,1,0,0){\\HL(23,0,0,0)" + Columns(1, 1),
         }) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(Read("\\B{\\C(x)" + bad + "}"), nullptr);
    }
}

TEST(MatrixText, LinesOutsideTheGridAreDropped) {
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        // Indices outside the rows (or columns) go; the line at the last row stays and is written.
        {"\\T(47,3,1,0,0){\\HL(23,40,0,0)\\HL(23,-1,0,0)\\HL(23,5,0,0)\\HL(23,2,0,0)" + Columns(1, 3) + "}",
         "\\T(47,3,1,0,0){\\HL(23,2,0,0)" + Columns(1, 3) + "}"},
        {"\\T(47,1,3,0,0){\\VL(22,3,0,0)\\VL(22,2,0,0)" + Columns(3, 1) + "}",
         "\\T(47,1,3,0,0){\\VL(22,2,0,0)" + Columns(3, 1) + "}"},
        // Ends are ordered and clamped to the grid; a line whose smaller end is beyond it goes.
        {"\\T(47,2,3,0,0){\\HL(23,0,2,9)\\HL(23,1,5,9)" + Columns(3, 2) + "}",
         "\\T(47,2,3,0,0){\\HL(23,0,2,2)" + Columns(3, 2) + "}"},
        {"\\T(47,3,2,0,0){\\VL(22,0,2,0)\\VL(22,1,-1,1)" + Columns(2, 3) + "}",
         "\\T(47,3,2,0,0){\\VL(22,0,0,2)" + Columns(2, 3) + "}"},
        // A later line at the same index replaces the earlier one; colours are kept.
        {"\\T(47,2,2,0,0){\\HL(23,0,0,0)\\HL(23,0,0,1,4)" + Columns(2, 2) + "}",
         "\\T(47,2,2,0,0){\\HL(23,0,0,1,4)" + Columns(2, 2) + "}"},
        // Columns beyond the count are not kept.
        {"\\T(47,1,2,0,0){" + Columns(3, 1) + "}", "\\T(47,1,2,0,0){" + Columns(2, 1) + "}"},
        // The flag number: 3 both, 2 same width, 1 the second flag, others neither.
        {"\\T(47,1,1,1,2,2){" + Columns(1, 1) + "}", "\\T(47,1,1,1,2,2){" + Columns(1, 1) + "}"},
        {"\\T(47,1,1,1,2,1){" + Columns(1, 1) + "}", "\\T(47,1,1,1,2,1){" + Columns(1, 1) + "}"},
        {"\\T(47,1,1,1,2,7){" + Columns(1, 1) + "}", "\\T(47,1,1,1,2){" + Columns(1, 1) + "}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(RoundTrip("\\B{" + c.in + "}"), "\\B{" + c.out + "}");
    }
}

TEST(MatrixText, ReadRecordHoldsTheGrid) {
    ceq* root = Read("\\B{\\T(47,2,3,1,2,3){\\HL(23,1,2,0)\\VL(22,0,0,1)" + Columns(3, 2) + "}}");
    ASSERT_NE(root, nullptr);
    const ceq* m = root->firstChild;
    ASSERT_TRUE(m->info != nullptr && m->info->IsKindOf(cinfo_matrix::kClassName));
    const auto* info = static_cast<const cinfo_matrix*>(m->info);
    EXPECT_EQ(info->rows, 2u);
    EXPECT_EQ(info->columns, 3u);
    EXPECT_EQ(info->rowAlign, 1u);
    EXPECT_EQ(info->columnAlign, 2u);
    EXPECT_EQ(info->sameWidth, 1u);
    EXPECT_EQ(info->secondFlag, 1u);
    uint32_t first = 9;
    uint32_t last = 9;
    ceq* line = nullptr;
    info->GetHLine(1, &first, &last, &line);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(first, 0u);
    EXPECT_EQ(last, 2u);
    EXPECT_EQ(line->subtype, 23u);
    EXPECT_EQ(line->parent, m);
    ASSERT_NE(info->GetVLineNode(0), nullptr);
    EXPECT_EQ(info->GetVLineNode(0)->subtype, 22u);
    EXPECT_EQ(ceq::CountSiblings(m->firstChild), 3u);
    DeleteList(root);
}

TEST(MatrixCreate, DialogValuesAreClampedAndLinesFitted) {
    ctempl_matrix::spec s;
    s.rows = 3;
    s.columns = 40;  // held to 32
    s.hlines[0] = {1, 5, 1};    // ordered: 1..5
    s.hlines[1] = {1, 2, 99};   // clamped to the last column
    s.hlines[2] = {1, 40, 50};  // beyond the grid: no line
    s.hlines[3] = {1, 0, 1};    // below the last row: no line
    s.vlines[0] = {1, 0, 9};    // clamped to the last row
    s.vlines[1] = {0, 0, 1};    // not present
    s.sameWidth = 1;
    ceq* m = ctempl_matrix::CreateFromSpec(s);
    ASSERT_NE(m, nullptr);
    const auto* info = static_cast<const cinfo_matrix*>(m->info);
    EXPECT_EQ(info->columns, 32u);
    EXPECT_EQ(ceq::CountSiblings(m->firstChild), 32u);
    EXPECT_EQ(info->hlines[0].first, 1u);
    EXPECT_EQ(info->hlines[0].last, 5u);
    EXPECT_EQ(info->hlines[1].last, 31u);
    EXPECT_EQ(info->hlines[2].node, nullptr);
    EXPECT_EQ(info->hlines[3].node, nullptr);
    EXPECT_EQ(info->vlines[0].last, 2u);
    EXPECT_EQ(info->vlines[1].node, nullptr);
    const std::string text = Write(m);
    EXPECT_EQ(text.rfind("\\T(47,3,32,0,0,2){\\HL(23,0,1,5)\\HL(23,1,2,31)\\VL(22,0,0,2)\\R(0,0){", 0), 0u) << text;
    ceq::DeleteTree(m);
    EXPECT_EQ(RoundTrip("\\B{" + text + "}"), "\\B{" + text + "}");

    ceq* small = ctempl_matrix::Create(0, 0, 0, 0);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(Write(small), "\\T(47,1,1,0,0){\\R(0,0){\\B{}}}");
    ceq::DeleteTree(small);
}

}  // namespace
}  // namespace QX_TEST_FILE
