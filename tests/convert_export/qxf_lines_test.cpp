// Multi-line boxes, alignment marks and accent commands read from whole texts.
#include "convert_export/qxf_fixture.h"

namespace QX_TEST_FILE {
namespace {

class QxfLinesTest : public QxfTest {};

TEST_F(QxfLinesTest, MultiLinesAndAccentsInEveryVariant) {
    // h and v repeat the first two parameters of \M, and a third one changes nothing in the dump.
    // Each line gets a box of its own round the box that was read, hence two Box levels per line.
    // For \A the parameters become pos and code, except that 4,0 gives a Through element. Both
    // kinds take just the first character of the body: \A(1,5){\C(xy)} keeps x inside and puts y
    // behind the accent, ahead of the z that follows in the text.
    const std::pair<const char*, const char*> cases[] = {
        {"\\M(1,0){\\B{\\C(a)}\\B{\\C(b)}}",
         "MultiLine h=1 v=0 lines=2 align=0 k=2 set=0 f=-1 si=-1\n"
         "  Box k=3 set=0 f=-1 si=-1\n    Box k=3 set=0 f=-1 si=-1\n      Char \"a\" strut=0 k=9 set=1 f=4 si=-1\n"
         "  Box k=3 set=0 f=-1 si=-1\n    Box k=3 set=0 f=-1 si=-1\n      Char \"b\" strut=0 k=9 set=1 f=4 si=-1\n"},
        // A mark anywhere inside a line aligns the lines; outside any multi-line box it is only a mark.
        {"\\M(2,1,9){\\B{}\\B{\\B{\\C(x)&}}}",
         "MultiLine h=2 v=1 lines=2 align=1 k=2 set=0 f=-1 si=-1\n"
         "  Box k=3 set=0 f=-1 si=-1\n    Box k=3 set=0 f=-1 si=-1\n"
         "  Box k=3 set=0 f=-1 si=-1\n    Box k=3 set=0 f=-1 si=-1\n      Box k=3 set=0 f=-1 si=-1\n"
         "        Char \"x\" strut=0 k=9 set=1 f=4 si=-1\n        Align k=0 set=0 f=-1 si=-1\n"},
        {"\\B{&}", "Box k=3 set=0 f=-1 si=-1\n  Align k=0 set=0 f=-1 si=-1\n"},
        {"\\M(0,0){}", "MultiLine h=0 v=0 lines=0 align=0 k=2 set=0 f=-1 si=-1\n"},
        {"\\A(4,0){\\C(x)}",
         "Through kind=21 code=0 k=0 set=0 f=-1 si=-1\n  Box k=3 set=0 f=-1 si=-1\n"
         "    Char \"x\" strut=0 k=9 set=1 f=4 si=-1\n"},
        // The accent marks the first character; what follows it in the body stands after the accent.
        {"\\A[,,,,,,,2](2,5){\\C(x)\\C(y)}",
         "Accent pos=2 code=5 t=-1 k=7 set=1 f=2 si=-1\n  Box k=3 set=0 f=-1 si=-1\n"
         "    Char \"x\" strut=0 k=9 set=1 f=4 si=-1\nChar \"y\" strut=0 k=9 set=1 f=4 si=-1\n"},
        {"\\A(1,5){\\C(xy)}\\C(z)",
         "Accent pos=1 code=5 t=-1 k=7 set=0 f=-1 si=-1\n  Box k=3 set=0 f=-1 si=-1\n"
         "    Char \"x\" strut=0 k=9 set=1 f=4 si=-1\nChar \"y\" strut=0 k=9 set=1 f=4 si=-1\n"
         "Char \"z\" strut=0 k=9 set=1 f=4 si=-1\n"},
        {"\\A(4,0){\\C(ab)\\S(378)}",
         "Through kind=21 code=0 k=0 set=0 f=-1 si=-1\n  Box k=3 set=0 f=-1 si=-1\n"
         "    Char \"a\" strut=0 k=9 set=1 f=4 si=-1\nChar \"b\" strut=0 k=9 set=1 f=4 si=-1\n"
         "Symbol 378 strut=0 k=4 set=1 f=0 si=-1\n"},
    };
    for (QxfVariant variant : kQxfVariants) {
        for (const auto& [content, tree] : cases) {
            EXPECT_EQ(Read(variant, content), tree) << QxfClassName(variant) << " " << content;
        }
    }
}

TEST_F(QxfLinesTest, MalformedAndOversizedBoxesFail) {
    std::string tooMany = "\\M(1,0){";
    std::string most = "\\M(1,0){";
    // 10,001 lines is one more than a box may have; the 10,000 of the other text are read at the
    // end of this test.
    for (int i = 0; i < 10001; ++i) tooMany += "\\B{}";
    for (int i = 0; i < 10000; ++i) most += "\\B{}";
    tooMany += "}";
    most += "}";
    // Too few parameters and a missing body are reported by the box or accent reader itself, and a
    // body of one blank counts as missing. A fault inside the body keeps the location of the
    // reader that met it, such as ReadCharacter.
    const std::pair<std::string, const char*> cases[] = {
        {"\\M(1){\\B{}}", "ReadMultiBox"},
        {tooMany, "ReadMultiBox"},
        {"\\M(1,0){\\B{\\C()}}", "ReadCharacter"},
        {"\\A(0){\\C(x)}", "ReadAccent"},
        {"\\A(0,0){}", "ReadAccent"},
        {"\\A(4,1){ }", "ReadAccent"},
        {"\\A(0,0){\\S()}", "ReadSymbol"},
    };
    for (QxfVariant variant : kQxfVariants) {
        for (const auto& [content, location] : cases) {
            EXPECT_EQ(Read(variant, content), std::string("FAIL 3 ") + QxfClassName(variant) + "::" + location)
                << content.substr(0, 40);
        }
    }
    // Nothing is appended for an accent without a row.
    MlConversionScope scope;
    auto parser = QxfMakeParser(QxfVariant::MathML);
    // Read would return nothing but the error, so the parser is used directly to look at the tree
    // that the failed read left behind.
    EXPECT_FALSE(parser->ReadQxf(QxfWithContent("\\C(x)\\A(0,0){}")));
    // The character x was read before the accent failed and stays the one child.
    EXPECT_EQ(parser->GetTopEquation()->GetChildCount(), 1);
    // The parser is used again after its failure. A count of 1 means that x is gone and the
    // largest permitted box is the single child.
    ASSERT_TRUE(parser->ReadQxf(QxfWithContent(most)));
    EXPECT_EQ(parser->GetTopEquation()->GetChildCount(), 1);
}

}  // namespace
}  // namespace QX_TEST_FILE
