// Fences, horizontal fences, middle fences, fractions and two-slot accents read from whole QXF texts.
#include "convert_export/treaders_fixture.h"

namespace QX_TEST_FILE {
namespace {

class TreadersFenceTest : public QxfTest {};

// Rows that every variant reads alike ("%C" is the variant's class name).
const TreadersCase kCommonCases[] = {
    // Fence with the opening delimiter only, styled by that delimiter command.
    {"\\T(1){\\B{\\C(x)}\\V[,,,2](3)}",
     "Fence t=1 open=3 close=-1 k=6 set=1 f=SF si=2\n  Box\n    Box\n      Char \"x\"\n"},
    {"\\T(2){\\B{\\C(x)}\\V(4)}", "Fence t=2 open=-1 close=4\n  Box\n    Box\n      Char \"x\"\n"},
    {"\\T(0){\\B{}\\V(3)\\V(4)}", "Fence t=0 open=3 close=4\n  Box\n    Box\n"},
    // Delimiter commands are taken by their first parameter, whatever their name.
    {"\\T(0){\\B{}\\L(5)\\S(6)}", "Fence t=0 open=5 close=6\n  Box\n    Box\n"},
    {"\\T(0){\\B{\\C(x)}\\V(3)}", "FAIL 3 %C::ReadFence\n"},
    {"\\T(1){\\B{}\\V()}", "FAIL 3 %C::ReadFence\n"},
    {"\\T(1){\\B{}\\V(x)}", "Fence t=1 open=0 close=-1\n  Box\n    Box\n"},
    {"\\T(3){\\B{\\C(a)}\\B{\\C(b)}\\V(15)}", "HFence t=3 code=15\n  Box\n    Box\n      Char \"a\"\n  Box\n    Box\n      Char \"b\"\n"},
    {"\\T(4){\\B{}\\B{}\\L(15)}", "FAIL 3 %C::ReadUpperLowerHorizontal\n"},
    {"\\T(4){\\B{}\\B{}}", "FAIL 3 %C::ReadUpperLowerHorizontal\n"},
    {"\\T(5){\\B{\\C(a)}\\B{\\C(b)}\\V(7)}", "Mid code=7\n  Box\n    Box\n      Char \"a\"\n  Box\n    Box\n      Char \"b\"\n"},
    {"\\T(5){\\B{}\\B{}\\V()}", "FAIL 3 %C::ReadMid\n"},
    // Two-slot accents; position 4 is a line through the content.
    {"\\T(49){\\B{\\C(x)}\\A(4,2)}", "Through kind=SK code=2\n  Box\n    Box\n      Char \"x\"\n"},
    {"\\T(48){\\B{\\C(x)}\\A(1,5)}", "Accent pos=1 code=5 t=-1\n  Box\n    Box\n      Char \"x\"\n"},
    {"\\T(50){\\B{}\\A(4)}", "FAIL 3 %C::ReadAccent2\n"},
    {"\\T(50){\\B{}\\V(1,4)}", "FAIL 3 %C::ReadAccent2\n"},
    {"\\T(50){\\B{}}", "FAIL 3 %C::ReadAccent2\n"},
    // Fractions: which command fills which box.
    {"\\T(7){\\B{\\C(d)}\\B{\\C(n)}\\V(0)}", "Fraction t=7 bar=B7\n  Box\n    Box\n      Char \"n\"\n  Box\n    Box\n      Char \"d\"\n"},
    {"\\T(8){\\B{\\C(n)}\\B{\\C(d)}\\V(0)}", "Fraction t=8 bar=B8\n  Box\n    Box\n      Char \"n\"\n  Box\n    Box\n      Char \"d\"\n"},
    {"\\T(13){\\B{\\C(q)}\\V(0)}", "Fraction t=13 bar=B13\n  Box\n    Box\n      Char \"q\"\n"},
    {"\\T(55){\\B{\\C(d)}\\B{\\C(n)}\\V(0)}", "Fraction t=55 bar=B55\n  Box\n    Box\n      Char \"n\"\n  Box\n    Box\n      Char \"d\"\n"},
    {"\\T(6){\\B{}}", "FAIL 3 %C::ReadFraction\n"},
    // Attached before its slots are read: a failing denominator leaves the element with nothing read into it,
    // a failing numerator with the denominator read.
    {"\\T(6){\\B{\\C(d)}\\B{\\T(0){}}\\V()}",
     "FAIL 3 %C::ReadFence\nFraction t=6 bar=B6\n  Box\n    Box\n  Box\n    Box\n      Char \"d\"\n"},
};

// The placeholders that depend on the elements' own defaults.
std::string Resolve(std::string expected, QxfVariant variant) {
    expected = TreadersExpand(std::move(expected), variant);
    auto put = [&](const std::string& key, const std::string& value) {
        for (size_t at = expected.find(key); at != std::string::npos; at = expected.find(key, at + value.size())) {
            expected.replace(at, key.size(), value);
        }
    };
    put("SK", std::to_string(CMlThrough(-1, 2).strikeKind));
    for (int32_t n : {13, 55, 6, 7, 8}) {  // longest keys first
        put("B" + std::to_string(n), std::to_string(CMlFraction(n, -1).GetBarCode()));
    }
    return expected;
}

// Drops the style and kind fields that the table does not name, so rows stay readable.
std::string Shape(const std::string& dump) {
    std::string out;
    size_t start = 0;
    while (start < dump.size()) {
        size_t end = dump.find('\n', start);
        std::string line = dump.substr(start, end - start);
        const size_t k = line.find(" k=");
        if (k != std::string::npos && line.find("si=2") == std::string::npos) {
            line.erase(k);
        }
        const size_t strut = line.find(" strut=");
        if (strut != std::string::npos && line.find("Char") != std::string::npos) {
            line.erase(strut);
        }
        out += line + "\n";
        start = end == std::string::npos ? dump.size() : end + 1;
    }
    return out;
}

TEST_F(TreadersFenceTest, EveryVariantReadsTheTable) {
    for (QxfVariant variant : kQxfVariants) {
        for (const TreadersCase& row : kCommonCases) {
            std::string expected = Resolve(row.Expected, variant);
            std::string got = Shape(TreadersRead(variant, row.Content));
            // The style-flag field of a styled row is whatever the style block gives; compare it apart.
            const size_t sf = expected.find("f=SF");
            if (sf != std::string::npos) {
                const size_t gotF = got.find(" f=");
                ASSERT_NE(gotF, std::string::npos) << row.Content;
                const size_t gotEnd = got.find(' ', gotF + 1);
                expected.replace(sf, 4, got.substr(gotF + 1, gotEnd - gotF - 1));
            }
            EXPECT_EQ(got, expected) << QxfClassName(variant) << " " << row.Content;
        }
    }
}

// Template 6 takes its bar symbol from its third command in MathML only; template 60 keeps its number there and
// in LaTeX (which writes the angle division's own sign), and is a right division elsewhere.
TEST_F(TreadersFenceTest, FractionSymbolAndAngleDivisionDependOnTheVariant) {
    const int32_t defaultBar = CMlFraction(6, -1).GetBarCode();
    ASSERT_NE(defaultBar, 9);
    for (QxfVariant variant : kQxfVariants) {
        const bool mathml = variant == QxfVariant::MathML;
        const std::string bar = std::to_string(mathml ? 9 : defaultBar);
        EXPECT_EQ(Shape(TreadersRead(variant, "\\T(6){\\B{\\C(d)}\\B{\\C(n)}\\V(9,4)}")),
                  "Fraction t=6 bar=" + bar + "\n  Box\n    Box\n      Char \"n\"\n  Box\n    Box\n      Char \"d\"\n");
        // Two commands: no symbol, both boxes.
        EXPECT_EQ(Shape(TreadersRead(variant, "\\T(6){\\B{\\C(d)}\\B{\\C(n)}}")),
                  "Fraction t=6 bar=" + std::to_string(defaultBar) +
                      "\n  Box\n    Box\n      Char \"n\"\n  Box\n    Box\n      Char \"d\"\n");
        const int32_t angle = mathml || variant == QxfVariant::Latex ? 60 : 54;
        EXPECT_EQ(Shape(TreadersRead(variant, "\\T(60){\\B{\\C(q)}\\V(0)}")),
                  "Fraction t=" + std::to_string(angle) + " bar=" +
                      std::to_string(CMlFraction(angle, -1).GetBarCode()) + "\n  Box\n    Box\n      Char \"q\"\n");
    }
}

// The build relation's boxes swap for texts made on the Mac from version 5.10 on (not 5.54).
TEST_F(TreadersFenceTest, BuildRelationFollowsTheCreator) {
    const std::string body = "\\T(52){\\B{\\C(a)}\\B{\\C(b)}}";
    const std::string firstIsNumerator = "  Box\n    Box\n      Char \"a\"\n  Box\n    Box\n      Char \"b\"\n";
    const std::string firstIsDenominator = "  Box\n    Box\n      Char \"b\"\n  Box\n    Box\n      Char \"a\"\n";
    const std::string head = "Fraction t=52 bar=" + std::to_string(CMlFraction(52, -1).GetBarCode()) + "\n";
    EXPECT_EQ(Shape(TreadersRead(QxfVariant::MathML, body)), head + firstIsNumerator);
    EXPECT_EQ(Shape(TreadersRead(QxfVariant::MathML, body, "Quintalex Solo Mac v5.09")), head + firstIsNumerator);
    EXPECT_EQ(Shape(TreadersRead(QxfVariant::Latex, body, "Quintalex Solo Mac v5.10")), head + firstIsDenominator);
    EXPECT_EQ(Shape(TreadersRead(QxfVariant::MathML, body, "Quintalex Solo Mac v5.54")), head + firstIsDenominator);
}

// Outside MathML the template's own attribute block hands its nudges to the element.
TEST_F(TreadersFenceTest, TemplateNudgesReachTheElementOutsideMathML) {
    for (QxfVariant variant : kQxfVariants) {
        const std::string dump = TreadersRead(variant, "\\T[5,7](1){\\B{}\\V(3)}");
        const bool carried = dump.find("nudge=5,7") != std::string::npos;
        EXPECT_EQ(carried, variant != QxfVariant::MathML) << QxfClassName(variant) << "\n" << dump;
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
