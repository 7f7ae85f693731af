// Rows and columns of the matrix around the caret: added, deleted and reshaped, with the separator lines, and
// Undo and Redo exact to the byte of the QXF text, the invariants checked after every step.
#include <string>

#include "editing/caction_matrix.h"
#include "editing/editing_fixture.h"
#include "model/info.h"
#include "templates/matrix.h"

namespace editing_test {
namespace QX_TEST_FILE {
namespace {

// Columns of cells named by letters, top to bottom; `lines` goes before the columns.
std::string MatrixText(uint32_t rows, uint32_t columns, const std::string& lines = "") {
    std::string s = "\\B{\\T(47," + std::to_string(rows) + "," + std::to_string(columns) + ",0,1){" + lines;
    char name = 'a';
    for (uint32_t c = 0; c < columns; ++c) {
        s += "\\R(1,0){";
        for (uint32_t r = 0; r < rows; ++r) {
            s += std::string("\\B{\\C(") + name + ")}";
            name = name == 'z' ? 'a' : static_cast<char>(name + 1);
        }
        s += "}";
    }
    return s + "}}";
}

// A line below row 1 over all columns and one right of column 0 over all rows.
const std::string kLines = "\\HL(23,1,0,2)\\VL(22,0,0,2)";

class MatrixRowsTest : public EngineTest {
protected:
    ceq* Matrix() { return e->GetRoot()->firstChild; }
    cinfo_matrix* Record() { return static_cast<cinfo_matrix*>(Matrix()->info); }
    ceq* Cell(int column, int row) { return Child(Child(Matrix(), column), row); }
    void CaretIn(int column, int row) { PlaceCaret(Cell(column, row), Cell(column, row)->firstChild); }
    // Undo gives `before` back, Redo `after`, twice over.
    void ExpectExactHistory(const std::string& before, const std::string& after) {
        for (int round = 0; round < 2; ++round) {
            ASSERT_TRUE(e->actionManager.Undo());
            EXPECT_EQ(Invariants(), "");
            EXPECT_DOC_EQ(Qxf(), before);
            ASSERT_TRUE(e->actionManager.Redo());
            EXPECT_EQ(Invariants(), "");
            EXPECT_DOC_EQ(Qxf(), after);
        }
    }
    void ExpectRefused(const std::function<bool()>& command) {
        const std::string before = Qxf();
        const uint32_t steps = e->actionManager.undoCount;
        EXPECT_FALSE(command());
        EXPECT_DOC_EQ(Qxf(), before);
        EXPECT_EQ(e->actionManager.undoCount, steps);
        EXPECT_EQ(Invariants(), "");
    }
};

TEST_F(MatrixRowsTest, AddRowBelowTheLastRowPutsTheCaretInTheNewCellOfItsColumn) {
    Load(MatrixText(3, 3, kLines));
    CaretIn(1, 2);
    const std::string before = Qxf();
    ASSERT_TRUE(e->DoMatrixAdd(1, 0));
    EXPECT_EQ(Invariants(), "");
    EXPECT_EQ(Record()->rows, 4u);
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(ceq::CountSiblings(Child(Matrix(), c)->firstChild), 4u);
        EXPECT_EQ(Cell(c, 3)->firstChild, nullptr) << "column " << c;
    }
    EXPECT_EQ(e->currentBox, Cell(1, 3));
    EXPECT_EQ(e->caretElement, nullptr);
    // The line below row 1 stays there; the line right of column 0 keeps its rows.
    EXPECT_NE(Record()->GetHLineNode(1), nullptr);
    EXPECT_EQ(Record()->vlines[0].last, 2u);
    ExpectExactHistory(before, Qxf());
}

TEST_F(MatrixRowsTest, AddColumnLeftOfTheFirstMovesVerticalLinesAndWidensHorizontalOnes) {
    Load(MatrixText(3, 3, kLines));
    CaretIn(0, 0);
    const std::string before = Qxf();
    ASSERT_TRUE(e->DoMatrixAdd(2, 1));
    EXPECT_EQ(Invariants(), "");
    EXPECT_EQ(Record()->columns, 4u);
    EXPECT_EQ(Record()->GetVLineNode(0), nullptr);
    EXPECT_NE(Record()->GetVLineNode(1), nullptr);
    EXPECT_EQ(Record()->hlines[1].first, 0u);
    EXPECT_EQ(Record()->hlines[1].last, 3u);
    EXPECT_EQ(e->currentBox, Cell(0, 0));
    EXPECT_EQ(Cell(0, 0)->firstChild, nullptr);
    ExpectExactHistory(before, Qxf());
}

TEST_F(MatrixRowsTest, DeleteTheLastRowAndUndoBringsItBackAtTheBottom) {
    Load(MatrixText(3, 3, kLines));
    CaretIn(2, 2);
    const std::string before = Qxf();
    ASSERT_TRUE(e->DoMatrixDelete(1));
    EXPECT_EQ(Invariants(), "");
    EXPECT_EQ(Record()->rows, 2u);
    EXPECT_EQ(e->currentBox, Cell(2, 1)) << "the caret goes to the row before";
    EXPECT_EQ(Record()->vlines[0].last, 1u);
    ExpectExactHistory(before, Qxf());
    ASSERT_TRUE(e->actionManager.Undo());
    EXPECT_EQ(qxftest::WriteElement(Cell(2, 2)), "\\B{\\C(i)}");
}

TEST_F(MatrixRowsTest, LinesTheRemovalClearsComeBackWithUndo) {
    // Below row 0 over column 1 alone, below row 1 over columns 1 and 2; right of column 1 over row 2 alone.
    Load(MatrixText(3, 3, "\\HL(23,0,1,1)\\HL(23,1,1,2)\\VL(22,1,2,2)"));
    for (uint32_t kind : {2u, 1u}) {
        SCOPED_TRACE(kind);
        CaretIn(1, 2);
        const std::string before = Qxf();
        ASSERT_TRUE(e->DoMatrixDelete(kind));
        EXPECT_EQ(Invariants(), "");
        const std::string after = Qxf();
        ExpectExactHistory(before, after);
        ASSERT_TRUE(e->actionManager.Undo());
        EXPECT_DOC_EQ(Qxf(), before);
    }
    // Done, undone, dropped in both states: the cleared line nodes go with the commands.
    CaretIn(1, 2);
    ASSERT_TRUE(e->DoMatrixDelete(2));
    e->actionManager.Reset();
    EXPECT_EQ(Invariants(), "");
}

TEST_F(MatrixRowsTest, ThirtyTwoRowsOrColumnsTakeNoMore) {
    Load(MatrixText(1, 32));
    CaretIn(31, 0);
    ExpectRefused([this] { return e->DoMatrixAdd(2, 0); });
    ExpectRefused([this] { return e->DoMatrixAdd(2, 1); });
    ASSERT_TRUE(e->DoMatrixAdd(1, 0)) << "a row still fits";
    Load(MatrixText(32, 1));
    CaretIn(0, 5);
    ExpectRefused([this] { return e->DoMatrixAdd(1, 1); });
    // What stays is written and read back.
    ASSERT_TRUE(e->DoMatrixAdd(2, 0));
    const std::string text = Content();
    Load(text);
    EXPECT_EQ(Content(), text);
}

TEST_F(MatrixRowsTest, TheOnlyRowOrColumnIsNotDeleted) {
    Load(MatrixText(1, 3));
    CaretIn(1, 0);
    ExpectRefused([this] { return e->DoMatrixDelete(1); });
    ASSERT_TRUE(e->DoMatrixDelete(2));
    Load(MatrixText(3, 1));
    CaretIn(0, 1);
    ExpectRefused([this] { return e->DoMatrixDelete(2); });
    EXPECT_EQ(e->currentBox, Cell(0, 1));
}

TEST_F(MatrixRowsTest, OutsideAMatrixCellNothingHappens) {
    Load("\\B{\\C(x)" + MatrixText(2, 2).substr(3));
    PlaceCaret(e->GetRoot(), e->GetRoot()->firstChild);
    ExpectRefused([this] { return e->DoMatrixAdd(1, 0); });
    ExpectRefused([this] { return e->DoMatrixDelete(2); });
}

TEST_F(MatrixRowsTest, AChangedShapeKeepsTheCommonCells) {
    Load(MatrixText(3, 3, kLines));
    CaretIn(1, 1);
    ceq* old = Matrix();
    const std::string before = Qxf();
    ceq* reshaped = ctempl_matrix::Create(4, 2, 1, 0);  // 4 columns of 2 rows
    ASSERT_TRUE(e->DoMatrixChange(old, reshaped));
    EXPECT_EQ(Invariants(), "");
    EXPECT_EQ(Matrix(), reshaped);
    EXPECT_EQ(qxftest::WriteElement(Cell(0, 0)), "\\B{\\C(a)}");
    EXPECT_EQ(qxftest::WriteElement(Cell(0, 1)), "\\B{\\C(b)}");
    EXPECT_EQ(qxftest::WriteElement(Cell(2, 1)), "\\B{\\C(h)}");
    EXPECT_EQ(Cell(3, 0)->firstChild, nullptr);
    EXPECT_EQ(Cell(3, 1)->firstChild, nullptr);
    EXPECT_EQ(e->currentBox, Cell(0, 0));
    ExpectExactHistory(before, Qxf());
}

TEST_F(MatrixRowsTest, ARefusedChangeLeavesTheTreeAndFreesTheNewMatrix) {
    Load(MatrixText(3, 3, kLines));
    CaretIn(1, 1);
    ceq* old = Matrix();
    // A new matrix with a cell missing: the copies stop before anything changed.
    ceq* broken = ctempl_matrix::Create(3, 3, 0, 1);
    ceq* lost = Child(Child(broken, 1), 2);
    ceq::Unlink(lost);
    ceq::DeleteTree(lost);
    ExpectRefused([&] { return e->DoMatrixChange(old, broken); });
    EXPECT_EQ(Matrix(), old);
    // Missing nodes: refused before anything is made; the given matrix is freed all the same.
    ExpectRefused([&] { return e->DoMatrixChange(nullptr, ctempl_matrix::Create(2, 2, 0, 1)); });
    ExpectRefused([&] { return e->DoMatrixChange(old, nullptr); });
    // Not a matrix.
    ExpectRefused([&] { return e->DoMatrixChange(Cell(0, 0)->firstChild, ctempl_matrix::Create(2, 2, 0, 1)); });
}

TEST_F(MatrixRowsTest, ChildAtCountsNextLinks) {
    Load("\\B{\\C(abc)}");
    ceq* box = e->GetRoot();
    EXPECT_EQ(ceq::GetChildAt(box, -3), Child(box, 0));
    EXPECT_EQ(ceq::GetChildAt(box, 0), Child(box, 0));
    EXPECT_EQ(ceq::GetChildAt(box, 2), Child(box, 2));
    EXPECT_EQ(ceq::GetChildAt(box, 3), nullptr);
    EXPECT_EQ(ceq::GetChildAt(nullptr, 0), nullptr);
}

}  // namespace
}  // namespace QX_TEST_FILE
}  // namespace editing_test
