// The text generators write an element's text straight into the text of what stands before it. Whatever stands
// there, what an element appends is the text it gives on its own, and a row joins it by the same rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/export/qxf_parser.h"
#include "convert/tree/ml_row_text.h"
#include "convert_export/qxf_fixture.h"

namespace QX_TEST_FILE {
namespace {

// Templates of every kind the writers write in place, in their variants, plain and with a style, a size, a
// colour and a nudge of their own, nested in one another.
const char* const kTextWriterContents[] = {
    "\\T(6){\\B{\\C(a)}\\B{\\C(b)}\\V(23)}\\T(7){\\B{\\C(ab)}\\B{\\C(c)}\\V(23)}",
    "\\T(8){\\B{\\C(a)}\\B{\\C(b)}\\V(23)}\\T(10){\\B{\\C(x)}\\B{\\C(y)}\\V(23)}"
    "\\T(13){\\B{\\C(a)}\\B{\\C(b)}\\V(23)}\\T(52){\\B{\\C(a)}\\B{\\C(b)}\\V(23)}",
    "\\T(12){\\B{\\C(x)}\\B{\\C(3)}\\V(0)}\\T(12){\\B{\\C(x)}\\B{\\C(n)}\\V(0)}\\T(11){\\B{\\C(xy)}\\V(0)}",
    "\\T(21){\\B{\\C(b)}\\B{\\C(l)}\\B{\\C(u)}}\\T(22){\\B{\\C(b)}\\B{\\C(l)}}\\T(23){\\B{\\C(b)}\\B{\\S(676)}}"
    "\\T(24){\\B{\\C(b)}\\B{\\C(l)}\\B{\\C(u)}}\\T(25){\\B{\\C(b)}\\B{\\C(l)}}\\T(26){\\B{\\C(b)}\\B{\\C(u)}}"
    "\\T(27){\\B{\\C(b)}\\B{\\C(l)}\\B{\\C(u)}}\\T(28){\\B{\\C(b)}\\B{\\C(l)}}\\T(29){\\B{\\C(b)}\\B{\\C(u)}}",
    "\\T(0){\\B{\\C(x)}\\V(3)\\V(4)}\\T(1){\\B{\\C(x)}\\V(0)\\V(4)}\\T(2){\\B{\\C(x)}\\V(5)\\V(0)}",
    "\\T(39){\\B{\\C(x)}\\B{\\C(i=1)}\\B{\\C(n)}\\L(450,1)}\\T(36){\\B{\\C(x)}\\B{\\C(i)}\\L(450,1)}",
    "\\T(47,2,2,0,0){\\R(0,2){\\B{\\C(a)}\\B{\\C(b)}}\\R(0,2){\\B{\\C(c)}\\B{\\C(d)}}}",
    "\\T(43){\\B{\\C(x)}\\V(29)}\\T(44){\\B{\\C(x)}\\V(30)}\\T(45){\\B{\\C(x)}\\V(25)}\\T(46){\\B{\\C(x)}\\V(1)}",
    "\\T[,,,,,,18](6){\\B{\\C(a)}\\B{\\C(b)}\\V(23)}\\T[,,,,,,,2](12){\\B{\\C(x)}\\B{\\C(3)}\\V(0)}"
    "\\T[,,,,,,,,2](0){\\B{\\C(x)}\\V(3)\\V(4)}\\T[3,2](24){\\B{\\C(b)}\\B{\\C(l)}\\B{\\C(u)}}",
    "\\B{\\C[,,,,,,,2](ab)\\T(6){\\B{\\T(11){\\B{\\T(0){\\B{\\T(24){\\B{\\C(y)}\\B{\\C(1)}\\B{\\C(2)}}}\\V(3)\\V(4)}}"
    "\\V(0)}}\\B{\\C(2)}\\V(23)}\\C(sin)\\C(x)}",
};

// Lists an element before its children, in child order. The pointers belong to the parser's tree
// and are valid as long as that tree is; the element must not be null.
void CollectElements(CMlBase* element, std::vector<CMlBase*>& out) {
    out.push_back(element);
    if (const CMlTemplate* parent = element->AsTemplate()) {
        for (int32_t i = 0; i < parent->GetChildCount(); ++i) {
            CollectElements(parent->GetChild(static_cast<uint32_t>(i)), out);
        }
    }
}

// Texts an element may find before it: nothing, a control word, an opening bracket, a letter, a text group.
const char* const kTextWriterPrefixes[] = {"", "\\alpha", "{", "[", "x", "\\text{a}", "a b"};

class TextWritersTest : public ::testing::Test {
protected:
    // The error record is a single instance shared by the tests, so one left by an earlier test is
    // cleared first.
    void SetUp() override { CMlError::Instance().Clear(); }

    // Every element of every content read by the variant.
    template <class Check>
    void ForEachElement(QxfVariant variant, Check&& check) {
        for (const char* content : kTextWriterContents) {
            // The parser lives for one round of this loop, so check must not keep a reference to
            // an element after it returns.
            std::unique_ptr<CMlQxfParser> parser = QxfMakeParser(variant);
            // The extra \B{ } puts the whole content into one box, so a row holding several
            // templates is itself checked as an element. A failed assertion leaves this helper,
            // not the calling test, and the remaining contents are then skipped.
            ASSERT_TRUE(parser->ReadQxf(QxfWithContent(std::string("\\B{") + content + "}"))) << content;
            std::vector<CMlBase*> elements;
            CollectElements(parser->GetTopEquation(), elements);
            for (CMlBase* element : elements) {
                check(*element, content);
            }
        }
    }
};

// Checks two ways of writing. WriteLatex must add the element's own text untouched, so x after
// \alpha is expected as \alphax; AppendLatex must give what MlAppendLatex makes of the same two
// strings.
TEST_F(TextWritersTest, LatexWrittenInPlaceIsTheElementsOwnText) {
    MlLatexOptions plain;
    plain.Packages = MlLatexPackageAms | MlLatexPackageColor;
    MlLatexOptions bare;
    bare.Flavour = 2;
    // The two option sets differ in packages and flavour, so the agreement is tested on different
    // output and not just on one form.
    for (const MlLatexOptions& options : {plain, bare}) {
        ForEachElement(QxfVariant::Latex, [&](CMlBase& element, const char* content) {
            // Generated once and compared with every prefix, so the test also relies on writing an
            // element not changing what it writes the next time.
            const std::string alone = element.GenerateLatex(options);
            // The array holds C strings; taking each as a std::string is what makes prefix + alone
            // a concatenation.
            for (const std::string prefix : kTextWriterPrefixes) {
                std::string written = prefix;
                element.WriteLatex(written, options);
                EXPECT_EQ(written, prefix + alone) << content << " after " << prefix;
                std::string joined = prefix;
                element.AppendLatex(joined, options);
                std::string expected = prefix;
                MlAppendLatex(expected, alone);
                EXPECT_EQ(joined, expected) << content << " after " << prefix;
            }
        });
    }
}

// Here appending itself has to be plain concatenation: whatever the prefix, no blank or bracket
// may be added between it and the element's text.
TEST_F(TextWritersTest, AsciiMathAppendedInPlaceIsTheElementsOwnText) {
    const MlAsciiMathOptions options;
    ForEachElement(QxfVariant::AsciiMath, [&](CMlBase& element, const char* content) {
        const std::string alone = element.GenerateAsciiMath(options);
        for (const std::string prefix : kTextWriterPrefixes) {
            std::string written = prefix;
            element.AppendAsciiMath(written, options);
            EXPECT_EQ(written, prefix + alone) << content << " after " << prefix;
        }
    });
}

TEST_F(TextWritersTest, SpeechWrittenInPlaceIsTheElementsOwnText) {
    MlMathSpeechOptions words;
    MlMathSpeechOptions dashed;
    // With these set the speech output takes its other form, and writing in place has to match
    // that as well.
    dashed.DashBetween = 1;
    dashed.AllEndClause = 1;
    for (const MlMathSpeechOptions& options : {words, dashed}) {
        ForEachElement(QxfVariant::Speech, [&](CMlBase& element, const char* content) {
            const std::string alone = element.GenerateMathSpeech(options);
            for (const std::string prefix : kTextWriterPrefixes) {
                std::string written = prefix;
                element.WriteMathSpeech(written, options);
                EXPECT_EQ(written, prefix + alone) << content << " after " << prefix;
                // Joined onto a row's text: a blank before a word when the row has said something already.
                std::string joined = prefix;
                element.AppendMathSpeech(joined, 0, options);
                // The blank depends on both sides having text. An element that says y after x
                // gives "x y", while one that says nothing leaves "x" with no blank at its end.
                const std::string blank = !prefix.empty() && !alone.empty() ? " " : "";
                EXPECT_EQ(joined, prefix + blank + alone) << content << " after " << prefix;
            }
        });
    }
}

// MlJoinLatexAt works on text where the piece has already been written behind what stood before,
// and is told where the piece begins. Its result must equal that of MlAppendLatex, which gets the
// two separately.
TEST(LatexJoinAtTest, JoiningAWrittenPieceMatchesAppendingIt) {
    // The pairs sit on the borders of the joining rules: a control word before a letter, a digit
    // or a blank already there; \\, which ends in a backslash but is no control word; and text
    // groups that meet, with or without something in front of them.
    const std::pair<const char*, const char*> cases[] = {
        {"", "x"},           {"\\alpha", "x"},       {"\\alpha", "2"},        {"\\\\", "x"},
        {"\\\\\\alpha", "x"}, {"\\text{a}", "\\text{b}"}, {"x\\text{a}", "\\text{b c}"}, {"{", "x"},
        {"\\text{a}", "x"},  {"\\alpha ", "x"},      {"", "\\text{b}"},       {"\\sin", "\\text{b}"},
    };
    for (const auto& [before, piece] : cases) {
        std::string appended = before;
        MlAppendLatex(appended, piece);
        std::string written = std::string(before) + piece;
        // The position is the length of the text before the piece: 6 for \alpha followed by x, and
        // 0 when nothing stood there.
        MlJoinLatexAt(written, std::string(before).size());
        EXPECT_EQ(written, appended) << before << " + " << piece;
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
