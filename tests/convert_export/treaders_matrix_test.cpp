// Matrices, wide accents, strike-through and framed boxes read from whole QXF texts, and the bounds that keep
// hostile texts (huge or negative grids, deep nesting) from exhausting memory or the stack.
#include <memory>

#include "convert_export/treaders_fixture.h"

namespace QX_TEST_FILE {
namespace {

class TreadersMatrixTest : public QxfTest {
protected:
    // Reads the content with a parser the test keeps, so the tree can be inspected.
    const CMlMatrix* ReadMatrix(const std::string& content, const std::string& creator = "",
                                QxfVariant variant = QxfVariant::MathML) {
        MlResetConversionContext();
        scope_.emplace();
        parser_ = QxfMakeParser(variant);
        std::string text = QxfWithContent(content);
        if (!creator.empty()) {
            text = QxfReplace(text, "\\CREATOR(Quintalex Solo Win v8.42)", "\\CREATOR(" + creator + ")");
        }
        EXPECT_TRUE(parser_->ReadQxf(text)) << CMlError::Instance().GetDetail();
        const CMlTopEquation* top = parser_->GetTopEquation();
        if (top == nullptr || top->GetChildCount() < 1) {
            return nullptr;
        }
        return dynamic_cast<const CMlMatrix*>(top->GetChild(0));
    }

    // "below/right" flags of every cell, row by row: "10 10 | 00 00".
    static std::string Lines(const CMlMatrix& matrix) {
        std::string out;
        for (int32_t r = 0; r < matrix.GetRows(); ++r) {
            out += r ? " |" : "";
            for (int32_t c = 0; c < matrix.GetColumns(); ++c) {
                const MlCellFormat format = matrix.GetFormat(r, c);
                out += (r || c ? " " : "") + std::to_string(format.LineBelow) + std::to_string(format.LineRight);
            }
        }
        return out;
    }

    std::optional<MlConversionScope> scope_;
    std::unique_ptr<CMlQxfParser> parser_;
};

std::string Columns(int columns, const std::string& column) {
    std::string out;
    for (int i = 0; i < columns; ++i) {
        out += column;
    }
    return out;
}

TEST_F(TreadersMatrixTest, LinesMarkTheCellsTheyPass) {
    const std::string twoRows = "\\R(0,2){\\B{}\\B{}}";
    struct Case {
        std::string Content;
        const char* Expected;
    } cases[] = {
        {"\\T(47,2,3,0,0){\\HL(23,0,0,2)" + Columns(3, twoRows) + "}", "10 10 10 | 00 00 00"},
        {"\\T(47,2,2,0,0){\\VL(22,1,0,0)" + Columns(2, twoRows) + "}", "00 01 | 00 00"},
        // Of two records for one row the first decides every cell of that row.
        {"\\T(47,2,3,0,0){\\HL(23,0,0,0)\\HL(23,0,1,2)" + Columns(3, twoRows) + "}", "10 00 00 | 00 00 00"},
        {"\\T(47,2,2,0,0){\\VL(22,0,0,1)\\HL(23,1,1,1)" + Columns(2, twoRows) + "}", "01 00 | 01 10"},
    };
    for (const Case& c : cases) {
        const CMlMatrix* matrix = ReadMatrix(c.Content);
        ASSERT_NE(matrix, nullptr) << c.Content;
        EXPECT_EQ(Lines(*matrix), c.Expected) << c.Content;
    }
}

// A matrix in a cell records its own lines; the outer matrix's later cells still see the outer ones.
TEST_F(TreadersMatrixTest, NestedMatrixLeavesTheOuterLinesAlone) {
    const std::string inner = "\\T(47,1,2,0,0){\\HL(23,0,0,1)\\VL(22,0,0,0)\\R(0,0){\\B{}}\\R(0,0){\\B{}}}";
    const std::string content = "\\T(47,2,2,0,0){\\HL(23,1,0,1)\\R(0,0){\\B{" + inner +
                                "}\\B{}}\\R(0,0){\\B{}\\B{" + inner + "}}}";
    const CMlMatrix* matrix = ReadMatrix(content);
    ASSERT_NE(matrix, nullptr);
    EXPECT_EQ(Lines(*matrix), "00 00 | 10 10");
    const auto* nested = dynamic_cast<const CMlMatrix*>(matrix->GetCell(0, 0)->GetChild(0) != nullptr
                                                            ? dynamic_cast<const CMlTemplate*>(
                                                                  matrix->GetCell(0, 0)->GetChild(0))
                                                                  ->GetChild(0)
                                                            : nullptr);
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(Lines(*nested), "11 10");
}

// "\R(a,b)": a is the column alignment and b the row alignment, the other way round in Mac texts from 5.10 on.
TEST_F(TreadersMatrixTest, ColumnAlignmentsFollowTheCreator) {
    const std::string content = "\\T(47,2,1,1,1){\\R(0,2){\\B{}\\B{}}}";
    const struct {
        const char* Creator;
        int32_t Horizontal;
        int32_t Vertical;
    } cases[] = {
        {"", 0, 2},
        {"Quintalex Solo Mac v5.09", 0, 2},
        {"Quintalex Solo Mac v5.10", 2, 0},
    };
    for (const auto& c : cases) {
        for (QxfVariant variant : kQxfVariants) {
            const CMlMatrix* matrix = ReadMatrix(content, c.Creator, variant);
            ASSERT_NE(matrix, nullptr) << c.Creator;
            for (int32_t r = 0; r < 2; ++r) {
                EXPECT_EQ(matrix->GetFormat(r, 0).HorizontalAlign, c.Horizontal) << c.Creator;
                EXPECT_EQ(matrix->GetFormat(r, 0).VerticalAlign, c.Vertical) << c.Creator;
            }
        }
    }
}

// The dump without style fields except on the first line.
std::string Head(const std::string& dump) {
    std::string out;
    size_t start = 0;
    bool first = true;
    while (start < dump.size()) {
        const size_t end = dump.find('\n', start);
        std::string line = dump.substr(start, end - start);
        const size_t strut = line.find(" strut=");
        if (strut != std::string::npos) {
            line.erase(strut);
        }
        const size_t k = line.find(" k=");
        if (k != std::string::npos && !(first && line.rfind("FAIL", 0) != 0)) {
            line.erase(k);
        }
        if (line.rfind("FAIL", 0) != 0) {
            first = false;
        }
        out += line + "\n";
        start = end == std::string::npos ? dump.size() : end + 1;
    }
    return out;
}

const TreadersCase kCases[] = {
    // Extra columns and extra cells are left unread.
    {"\\T(47,1,1,0,0){\\R(0,0){\\B{\\C(a)}\\B{\\C(b)}}\\R(0,0){\\B{\\C(c)}}}",
     "Matrix 1x1 k=0 set=0 f=-1 si=-1\n  Box\n    Box\n      Char \"a\"\n"},
    {"\\T(47,2,1,0,0){\\R(0,0){\\B{}}}", "FAIL 3 %C::ReadMatrix\n"},
    {"\\T(47,1,2,0,0){\\HL(23,0,0,1)\\HL(23,0,0,1)\\R(0,0){\\B{}}}", "FAIL 3 %C::ReadMatrix\n"},
    // A line command after the first column is taken as a column.
    {"\\T(47,1,2,0,0){\\R(0,0){\\B{}}\\HL(23,0,0,1)}", "FAIL 3 %C::ReadMatrix\n"},
    {"\\T(47,1,1,0,0){\\R(0){\\B{}}}", "FAIL 3 %C::ReadMatrix\n"},
    {"\\T(47,1,1,0,0){\\HL(23,0,0)\\R(0,0){\\B{}}}", "FAIL 3 SetMatrixLine\n"},
    {"\\T(47,0,0,0,0){}", "Matrix 0x0 k=0 set=0 f=-1 si=-1\n"},
    {"\\T(47,0,-1,0,0){}", "FAIL 3 %C::ReadMatrix\n"},
    {"\\T(47,-1,1,0,0){\\R(0,0){\\B{}}}", "FAIL 3 %C::ReadMatrix\n"},
    // The last command's attribute group styles the matrix; it is not read as a column.
    {"\\T(47,1,1,0,0){\\R(0,0){\\B{}}\\L[,,,3](1,1)}", "Matrix 1x1 k=0 set=1 f=SF si=3\n  Box\n    Box\n"},
    {"\\T(53){\\B{\\C(x)}\\VS(523)}", "Wide code=523 k=0 set=0 f=-1 si=-1\n  Box\n    Box\n      Char \"x\"\n"},
    {"\\T(53){\\B{\\C(x)}\\V(523)}", "FAIL 3 %C::ReadWide\n"},
    {"\\T(53){\\B{\\C(x)}\\VS()}", "FAIL 3 %C::ReadWide\n"},
    {"\\T(57){\\B{\\C(x)}\\V(38,2)}", "Frame style=2 k=0 set=0 f=-1 si=-1\n  Box\n    Box\n      Char \"x\"\n"},
    {"\\T(57){\\B{\\C(x)}\\V(38)}", "FAIL 3 %C::ReadTempBox\n"},
    {"\\T(57){\\B{\\C(x)}}", "FAIL 3 %C::ReadTempBox\n"},
    {"\\T(56){\\B{\\C(x)}\\V(36)}", "Through kind=36 code=-1 k=0 set=0 f=-1 si=-1\n  Box\n    Box\n      Char \"x\"\n"},
    {"\\T(56){\\B{\\C(x)}}", "FAIL 3 %C::ReadNegate\n"},
    {"\\T(56){\\B{\\C(x)}\\VS(36)}", "FAIL 3 %C::ReadNegate\n"},
    // The box is read last: a failing box leaves the element attached.
    {"\\T(56){\\B{\\T(57){}}\\V(36)}",
     "FAIL 3 %C::ReadTempBox\nThrough kind=36 code=-1 k=0 set=0 f=-1 si=-1\n  Box\n    Box\n"},
};

TEST_F(TreadersMatrixTest, EveryVariantReadsTheTable) {
    for (QxfVariant variant : kQxfVariants) {
        for (const TreadersCase& row : kCases) {
            const std::string got = Head(TreadersRead(variant, row.Content));
            std::string expected = TreadersExpand(row.Expected, variant);
            const size_t sf = expected.find("f=SF");
            if (sf != std::string::npos) {
                const size_t at = got.find(" f=");
                ASSERT_NE(at, std::string::npos) << got;
                expected.replace(sf, 4, got.substr(at + 1, got.find(' ', at + 1) - at - 1));
            }
            EXPECT_EQ(got, expected) << QxfClassName(variant) << " " << row.Content;
        }
    }
}

// A grid the tree will not build (more than 1,000 columns, every cell present) is malformed text, reported
// at the matrix reader, and nothing is attached.
TEST_F(TreadersMatrixTest, OversizedGridWithEveryCellIsRefusedAsMalformed) {
    const std::string content = "\\T(47,2,1001,0,0){" + Columns(1001, "\\R(0,0){\\B{}\\B{}}") + "}";
    for (QxfVariant variant : kQxfVariants) {
        EXPECT_EQ(TreadersRead(variant, content), "FAIL 3 " + std::string(QxfClassName(variant)) + "::ReadMatrix\n");
    }
}

// Nested templates recurse through the content reader, whose depth bound stops them cleanly.
TEST_F(TreadersMatrixTest, DeepNestingIsRefusedWithoutCrashing) {
    std::string fractions;
    for (int i = 0; i < 10000; ++i) {
        fractions += "\\T(6){\\B{";
    }
    fractions += "\\C(x)";
    for (int i = 0; i < 10000; ++i) {
        fractions += "}\\B{}}";
    }
    std::string matrices;
    for (int i = 0; i < 300; ++i) {
        matrices += "\\T(47,1,1,0,0){\\R(0,0){\\B{";
    }
    matrices += "\\C(x)";
    for (int i = 0; i < 300; ++i) {
        matrices += "}}}";
    }
    for (const std::string& content : {fractions, matrices}) {
        MlResetConversionContext();
        MlConversionScope scope;
        auto parser = QxfMakeParser(QxfVariant::MathML);
        EXPECT_FALSE(parser->ReadQxf(QxfWithContent(content)));
        EXPECT_EQ(ErrorCode(), 3);
        EXPECT_EQ(ErrorAt(), "CMlQxf::ReadContent");
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
