/*
 * Exercises the reporting side of the converter: one error record, one list of warnings and one
 * conversion context, all reached through global accessors and so shared by the tests. Reports
 * enter through the MlReport functions and are read back as text or records. MlConversionScope
 * ties that state to a block: it can wipe the reports on entry, publishes settings by address and
 * withdraws them at its end. Since the state outlives a test, the checks for an empty list need it
 * cleared beforehand.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "convert/tree/ml_error.h"
#include "convert/tree/ml_preference.h"
#include "ml_test_elements.h"

namespace QX_TEST_FILE {
namespace {

class ErrorsTest : public ConvertTest {};

TEST_F(ErrorsTest, ErrorRecordTextsAndLastReportWins) {
    CMlError& e = CMlError::Instance();
    // Something must be on record first, or the checks after Clear would also pass on a record
    // that was never filled.
    MlReportError(3, "CMlQxf::ReadMatrix");
    e.Clear();
    EXPECT_EQ(e.GetErrorText(), "Empty file or No error");
    EXPECT_EQ(e.GetDetail(), "");

    // Code 18 still has its own text, while 19 and -1 share the fallback, so the lookup has to be
    // bounded at both ends.
    const struct {
        int32_t code;
        const char* text;
    } cases[] = {{1, "memory allocation error"}, {2, "Parse error"}, {11, "Illigal Parameter"},
                 {18, "Not a math speech data"}, {19, "Unknown error"}, {-1, "Unknown error"}};
    for (const auto& c : cases) {
        MlReportError(c.code, "X::Y");
        EXPECT_EQ(e.GetErrorText(), c.text) << c.code;
    }

    // No Clear stands between the two reports: the second replaces code, text and detail together,
    // and nothing of code 3 remains.
    MlReportError(3, "CMlQxf::ReadMatrix");
    MlReportError(7, "CMlQxf::ReadQxf");
    EXPECT_EQ(e.GetCode(), 7);
    EXPECT_EQ(e.GetErrorText(), "The qxf version is not supported");
    EXPECT_EQ(e.GetDetail(), "CMlQxf::ReadQxf");
}

TEST_F(ErrorsTest, WarningListTextAndCuts) {
    CMlWarning& w = CMlWarning::GetInstance();
    EXPECT_EQ(w.GetText(), "");
    MlReportWarning("The QXF command is not supported. Ignored.", "\\XY");
    // The number variant stores its detail as decimal text, so 12 reads like any other detail
    // after the " : " separator.
    MlReportWarning2("The Accent is not supported. Converted to '?'", 12);
    EXPECT_EQ(w.GetText(),
              "The QXF command is not supported. Ignored. : \\XY\n"
              "The Accent is not supported. Converted to '?' : 12\n");
    w.Clear();
    EXPECT_EQ(w.GetText(), "");

    // Message and detail are cut separately, each to 255 characters, so one long part takes no
    // room from the other.
    MlReportWarning(std::string(300, 'm'), std::string(300, 'd'));
    // A warning with both parts empty still counts as a record and still writes its separator and
    // line end.
    MlReportWarning("", "");
    // Written as a subtraction because 2147483648 does not fit a 32-bit int. The smallest value
    // gives the longest text, 11 characters with the sign.
    MlReportWarning2("n", -2147483647 - 1);
    ASSERT_EQ(w.GetRecords().size(), 3u);
    EXPECT_EQ(w.GetRecords()[0].Message, std::string(255, 'm'));
    EXPECT_EQ(w.GetRecords()[0].Detail, std::string(255, 'd'));
    EXPECT_EQ(w.GetText(), std::string(255, 'm') + " : " + std::string(255, 'd') + "\n : \nn : -2147483648\n");
}

// A warning whose detail its maker keeps (a sign's note, told for every sign written) stands in its place among the
// others, reads as any other, outlives the maker's copy, and is cut as the others are.
TEST_F(ErrorsTest, SharedWarningsKeepTheirPlaceAndTexts) {
    CMlWarning& w = CMlWarning::GetInstance();
    auto detail = std::make_shared<const std::string>("\xE2\x87\x90 is written as the character");
    MlReportWarning("first", "one");
    w.AddShared("For better output", detail);
    // Reading the records between additions is deliberate: the warnings added afterwards must
    // still appear, in order, when the list is read again.
    ASSERT_EQ(w.GetRecords().size(), 2u);
    MlReportWarning2("third", 3);
    w.AddShared("For better output", detail);
    // Drops the test's own reference, so the two earlier warnings can only be read if the list
    // keeps the text alive itself.
    detail.reset();
    w.AddShared("long", std::make_shared<const std::string>(std::string(300, 'd')));
    // A null detail is accepted and reads as the empty text.
    w.AddShared("none", nullptr);
    const std::string note = "For better output : \xE2\x87\x90 is written as the character\n";
    EXPECT_EQ(w.GetText(),
              "first : one\n" + note + "third : 3\n" + note + "long : " + std::string(255, 'd') + "\nnone : \n");
    const std::vector<CMlWarning::Record>& records = w.GetRecords();
    ASSERT_EQ(records.size(), 6u);
    EXPECT_EQ(records[1].Message, "For better output");
    EXPECT_EQ(records[3].Detail, "\xE2\x87\x90 is written as the character");
    EXPECT_EQ(records[4].Detail, std::string(255, 'd'));
    w.Clear();
    EXPECT_TRUE(w.GetRecords().empty());
    EXPECT_EQ(w.GetText(), "");
    // After Clear the next warning must land at index 0, with no earlier shared warning coming
    // back before it.
    MlReportWarning("after", "clear");
    ASSERT_EQ(w.GetRecords().size(), 1u);
    EXPECT_EQ(w.GetRecords()[0].Message, "after");
}

TEST_F(ErrorsTest, ConversionScopeClearsReportsAndNeverLeavesSettingsBehind) {
    MlReportError(5, "CMlMathML::ReadMathML");
    MlReportWarning("old", "warning");
    CMlPreference settings;
    {
        MlConversionScope entry;  // an entry point
        EXPECT_EQ(CMlError::Instance().GetCode(), 0);
        EXPECT_EQ(CMlWarning::GetInstance().GetText(), "");
        MlReportWarning("kept", "by nested scopes");
        {
            // With false the scope leaves the reports alone, so the warning made by the entry
            // point is still there after the inner block. A clearing scope here would lose it.
            MlConversionScope parser(false);  // a parser inside it
            // The address is published, not a copy, so the settings object has to outlive the
            // scope.
            parser.Publish(&settings);
            EXPECT_EQ(MlContext().CurrentPreference, &settings);
            EXPECT_EQ(&MlCurrentPreference(), &settings);
        }
        EXPECT_EQ(MlContext().CurrentPreference, nullptr);
        EXPECT_EQ(CMlWarning::GetInstance().GetRecords().size(), 1u);
    }
    // A conversion that ends by an exception also unpublishes its settings.
    try {
        MlConversionScope scope;
        scope.Publish(&settings);
        // Unwinding destroys the scope before the handler runs, so the pointer is already null by
        // the time it is checked.
        throw std::runtime_error("reader failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(MlContext().CurrentPreference, nullptr);
    // With nothing published, MlCurrentPreference still yields a usable object whose base size is
    // 12, which is why 12.0 maps to the normal size.
    EXPECT_EQ(MlCurrentPreference().GetLatexBaseSize(), 12);
    EXPECT_EQ(MlCurrentPreference().GetLatexSizeCommand(12.0), "\\normalsize");
}

TEST_F(ErrorsTest, ContextDefaultsAndReset) {
    MlConversionContext& c = MlContext();
    EXPECT_EQ(c.MaxSymbolId, 715);
    EXPECT_EQ(c.UnknownSymbolColor, 0xFF0000u);
    EXPECT_EQ(c.NodeNamePrefix, "");
    {
        MlConversionScope scope;
        // The target version becomes the highest symbol id of the context, here 672 in place of
        // the default 715.
        scope.SetTarget(672);
        c.NodeNamePrefix = "m:";
    }
    EXPECT_EQ(c.MaxSymbolId, 672);  // stays until the next conversion replaces it
    MlReportError(2, "x");
    // Unlike the end of a scope, the reset restores the default symbol limit and prefix, and it
    // wipes the error reported just above.
    MlResetConversionContext();
    EXPECT_EQ(c.MaxSymbolId, 715);
    EXPECT_EQ(c.NodeNamePrefix, "");
    EXPECT_EQ(CMlError::Instance().GetCode(), 0);
}

}  // namespace
}  // namespace QX_TEST_FILE
