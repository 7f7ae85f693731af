// The frame of the readers: the default style records of the preamble, the QXF output's nesting guard against
// the editor's limit, and the shared text functions.
#include <gtest/gtest.h>

#include <string>

#include "convert/import/common/ml_reader_frame.h"
#include "convert/import/mathml/ml_mathml.h"
#include "convert/tree/ml_row_box.h"
#include "convert/tree/ml_vocab_words.h"
#include "convert_import/import_fixture.h"
#include "fuzz/fuzz_targets.h"
#include "model/qxf_tokens.h"

namespace QX_TEST_FILE {
namespace {

using ReaderFrame = ImportTest;

TEST_F(ReaderFrame, DefaultStyleRecordsFollowTheSettings) {
    CMlMathML reader(ImportOptions());
    // An empty math element brings no style of its own, so the records checked below hold what the
    // settings gave. ASSERT ends the test here if the read fails, before a record is looked at.
    ASSERT_TRUE(reader.ReadMathML("<math/>"));
    for (int32_t id = 0; id < CMlReaderFrame::kStyleCount; ++id) {
        const CMlAttribute& record = reader.GetDefaultStyle(id);
        EXPECT_EQ(record.Set, 1) << id;
        EXPECT_EQ(record.Size, 12.0) << id;
        EXPECT_EQ(record.Unit, "pt") << id;
        EXPECT_EQ(record.ColorId, 0) << id;
        EXPECT_EQ(record.FontIndex, -1) << id;
        EXPECT_EQ(record.StyleIndex, -1) << id;
    }
    // The settings' values 2 (italic) and 1 (bold) map as whole values.
    EXPECT_EQ(reader.GetDefaultStyle(2).StyleFlags, 4);
    EXPECT_EQ(reader.GetDefaultStyle(3).StyleFlags, 4);
    EXPECT_EQ(reader.GetDefaultStyle(5).StyleFlags, 4);
    EXPECT_EQ(reader.GetDefaultStyle(0).StyleFlags, 0);
    // The settings are published while the reader lives, and withdrawn with it.
    EXPECT_EQ(MlContext().CurrentPreference, reader.GetPreference());
    EXPECT_EQ(MlContext().MaxSymbolId, reader.GetInformation()->GetFormatVersion());
}

// The measure is the deepest level of open bodies, and the braces of \CONTENT itself do not count.
// In the third case \B, \T(1) and the inner \B open levels 1, 2 and 3, while the escaped braces
// inside \C(...) and the bare ones inside \V[...] add nothing. In the fourth, two bodies side by
// side stay at 1, because the first closes before the second opens.
TEST_F(ReaderFrame, NestingMeasureCountsBodiesOutsideGroups) {
    const struct {
        const char* content;
        int32_t depth;
    } cases[] = {
        {"\\CONTENT\n{\n\n}\n", 0},
        {"\\CONTENT\n{\n\\B{\\C(x)}\n}\n", 1},
        {"\\CONTENT\n{\n\\B{\\C(\\{)\\T(1){\\B{\\C(\\})}\\V[{{](3)}}\n}\n", 3},
        {"\\CONTENT\n{\n\\B{\\C(\\{\\{\\{)}\\B{}\n}\n", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CMlReaderFrame::MeasureQxfNesting(c.content), c.depth) << c.content;
    }
}

// Content as deep as the editor reads is written and opens; one body more is refused.
TEST_F(ReaderFrame, OutputRefusesContentDeeperThanTheEditorReads) {
    // The reader and the editor each have their own constant for the limit. If one is changed
    // alone, the test stops here, before the loop relies on the two being equal.
    ASSERT_EQ(CMlReaderFrame::kMaxQxfNesting, static_cast<int32_t>(qxf::kMaxNesting));
    for (int32_t levels : {CMlReaderFrame::kMaxQxfNesting, CMlReaderFrame::kMaxQxfNesting + 1}) {
        MlResetConversionContext();
        CMlMathML reader(ImportOptions());
        ASSERT_TRUE(reader.ReadMathML("<math/>"));
        CMlTemplate* at = reader.GetTopEquation();
        // Each box goes inside the one before it, so the chain is exactly as many bodies deep as
        // levels says. The character put in each box adds content but no depth.
        for (int32_t i = 0; i < levels; ++i) {
            auto* box = new CMlBox();
            at->AddChild(box);
            box->AddChild(new CMlCharacter("x", 0, 0));
            at = box;
        }
        // A marker value: a refused write must leave the caller's string as it was, which the else
        // branch checks.
        std::string qxf = "kept";
        const bool written = reader.OutputQxf(qxf);
        // The limit is inclusive: content exactly at it is still written.
        if (levels <= CMlReaderFrame::kMaxQxfNesting) {
            ASSERT_TRUE(written);
            EXPECT_TRUE(qxfuzz::EditorRead(qxf));
        } else {
            EXPECT_FALSE(written);
            EXPECT_EQ(qxf, "kept");
            EXPECT_EQ(ErrorCode(), MlErrIllegalMathML);
            EXPECT_EQ(ErrorAt(), "CMlMathML::OutputQxf");
            // What the guard refuses the editor refuses too.
            EXPECT_FALSE(qxfuzz::EditorRead(reader.GetInformation()->OutputQxf(reader.GetOptions()) +
                                            reader.GetPreference()->OutputQxf(reader.GetOptions()) +
                                            reader.GetTopEquation()->GenerateQxf(reader.GetOptions())));
        }
    }
}

TEST_F(ReaderFrame, BlanksAreSkippedAndTrimmedByteWise) {
    const struct {
        const char* text;
        size_t from;
        size_t to;
    } skips[] = {
        {"  \t\r\nx", 0, 5}, {"\x01\x1F\x7F y", 0, 4}, {"\xA0x", 0, 0}, {"\xE9", 0, 0}, {"   ", 1, 3}, {"", 0, 0},
    };
    // Control bytes and 0x7F are skipped like spaces, but bytes from 0x80 up stop the skip, so
    // 0xA0 is no blank here. A skip that meets no other byte ends at the text's length, as from 1
    // to 3 in three spaces.
    for (const auto& s : skips) {
        size_t pos = s.from;
        MlSkipBlanks(s.text, pos);
        EXPECT_EQ(pos, s.to) << s.text;
    }
    const struct {
        const char* text;
        const char* trimmed;
    } trims[] = {{"  a b  ", "a b"}, {"\ta\n", "\ta\n"}, {"    ", ""}, {"", ""}, {" \t ", "\t"}};
    // Trimming takes off spaces alone: a tab or line feed at an end stays and shields what lies
    // inside it, so space, tab, space leaves the tab.
    for (const auto& t : trims) {
        EXPECT_EQ(MlTrimBlanks(t.text), t.trimmed) << t.text;
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
