// Failed conversions: the error record names the failing step, the output stays as it was, and no failure ever
// reports "no error". Deep nesting is refused by the reader before it can exhaust the stack in either reading or
// generating.
#include "convert_export/export_test_support.h"

#include <functional>

namespace QX_TEST_FILE {
namespace {

// Sends bad texts, and some good ones, through all five conversions and checks the return value,
// the output string and the shared error record after each. The conversions take different
// options, so each is wrapped under one common signature and the tests loop over that list. The
// list order is fixed: the parser class names and the expected error locations are matched to it
// by index. ExpectFailure holds the checks common to most failures, and the fixture resets the
// context around each test.
struct Entry {
    const char* Name;
    std::function<bool(const std::string&, std::string&)> Convert;
};

// Built once, on the first call. A new entry also needs its class name at the same position in
// ClassOf and one more location in each list the tests pass.
const std::vector<Entry>& Entries() {
    static const std::vector<Entry> entries = {
        {"MathML",
         [](const std::string& q, std::string& o) {
             return MlConvertQxfToMathML(q, o, ExportMathMLOptions(), "Gen", "QXF.a", "");
         }},
        {"LaTeX",
         [](const std::string& q, std::string& o) {
             return MlConvertQxfToLatex(q, o, ExportLatexOptions(0), "Gen", "QXF.a", "");
         }},
        {"AsciiMath",
         [](const std::string& q, std::string& o) { return MlConvertQxfToAsciiMath(q, o, ExportAsciiOptions()); }},
        {"WolframAlpha",
         [](const std::string& q, std::string& o) {
             return MlConvertQxfToWolframAlpha(q, o, ExportAsciiOptions());
         }},
        {"Speech",
         [](const std::string& q, std::string& o) {
             return MlConvertQxfToMathSpeech(q, o, ExportSpeechOptions());
         }},
    };
    return entries;
}

// The parser class each entry point reads with.
const char* ClassOf(size_t entry) {
    // AsciiMath and Wolfram Alpha are read by the same parser class, so its name appears twice to
    // keep the indices in step with Entries.
    static const char* const classes[] = {"CMlQxf", "CMlQxfLtx", "CMlQxfAsciiMath", "CMlQxfAsciiMath",
                                          "CMlQxfMathSpeech"};
    return classes[entry];
}

// Converts a text that must fail; the output keeps its old content and the record holds `code` at `location`.
void ExpectFailure(const std::string& qxf, int32_t code, const std::vector<std::string>& locations) {
    for (size_t i = 0; i < Entries().size(); ++i) {
        // The marker shows whether a failed conversion touched its output, even by clearing it.
        std::string out = "old";
        EXPECT_FALSE(Entries()[i].Convert(qxf, out)) << Entries()[i].Name;
        EXPECT_EQ(out, "old") << Entries()[i].Name;
        EXPECT_EQ(CMlError::Instance().GetCode(), code) << Entries()[i].Name;
        // An empty list means that the place of the failure is not pinned. Otherwise the list must
        // hold one location for each entry, because it is indexed without a bounds check.
        if (!locations.empty()) {
            EXPECT_EQ(CMlError::Instance().GetDetail(), locations[i]) << Entries()[i].Name;
        }
        // A failed conversion must also take its preference out of the shared context, so that
        // nothing later finds one left over from it.
        EXPECT_EQ(MlContext().CurrentPreference, nullptr) << Entries()[i].Name;
    }
}

TEST_F(ExportTest, UnknownCreatorPlatformIsAVersionError) {
    const std::string qxf = QxfReplace(QxfWithContent("\\B{\\C(x)}"), "Quintalex Solo Win v8.42",
                                       "Quintalex Solo Linux v8.42");
    // The locations are spelled out because the MathML one carries a trailing number and cannot be
    // built from the class name alone.
    ExpectFailure(qxf, MlErrQxfVersion,
                  {"CMlQxf::ReadQxf 1", "CMlQxfLtx::ReadQxf", "CMlQxfAsciiMath::ReadQxf", "CMlQxfAsciiMath::ReadQxf",
                   "CMlQxfMathSpeech::ReadQxf"});
}

TEST_F(ExportTest, MalformedSettingsAreIllegalQxf) {
    const std::string base = QxfWithContent("\\B{\\C(x)}");
    const std::vector<std::string> fontSize(5, "CMlPreference::GetFontSize");
    // With this size entry gone the lookup in the preferences fails. All five parsers share that
    // lookup, so the expected location is the same five times.
    ExpectFailure(QxfReplace(base, "\\sz(1,1,50)\r", ""), MlErrIllegalQxf, fontSize);
    // An unknown unit code never fails silently.
    ExpectFailure(QxfReplace(base, "\\sz(0,2,12)", "\\sz(0,9,12)"), MlErrIllegalQxf, {});
}

TEST_F(ExportTest, UnderOverWithoutItsSymbolIsIllegalQxf) {
    std::vector<std::string> locations;
    for (size_t i = 0; i < Entries().size(); ++i) {
        locations.push_back(std::string(ClassOf(i)) + "::ReadUnderOver");
    }
    // Template 44 stands here without the \V that follows its slot in table row 6. Each parser
    // class reports the error under its own name.
    ExpectFailure(QxfWithContent("\\B{\\T(44){\\B{\\C(x)}}}"), MlErrIllegalQxf, locations);
}

TEST_F(ExportTest, DeepNestingFailsCleanlyEverywhere) {
    std::string deep;
    const int depth = 100000;
    // Each level takes four bytes, three to open and one to close, and the innermost text takes
    // five, so 400005 bytes fit in the reserved 400008.
    deep.reserve(depth * 4 + 8);
    for (int i = 0; i < depth; ++i) {
        deep += "\\B{";
    }
    deep += "\\C(x)";
    deep.append(depth, '}');
    ExpectFailure(QxfWithContent(deep), MlErrIllegalQxf, {});

    // Just inside the bound every notation is written.
    std::string inside;
    for (int i = 0; i < 200; ++i) {
        inside += "\\B{";
    }
    inside += "\\C(x)";
    inside.append(200, '}');
    for (const Entry& entry : Entries()) {
        std::string out;
        EXPECT_TRUE(entry.Convert(QxfWithContent(inside), out)) << entry.Name << " "
                                                                 << CMlError::Instance().GetDetail();
        EXPECT_NE(out.find('x'), std::string::npos) << entry.Name;
    }
}

TEST_F(ExportTest, FailureWithoutARecordedErrorNamesTheEntryPoint) {
    {
        // No conversion runs here. Finish(false) finds an empty record and must fill it with a
        // general code and the name given to the entry. The block ends the entry before the record
        // is read, which shows that the record outlives it.
        const MlConversionEntry entry("MlConvertQxfToLatex");
        EXPECT_FALSE(entry.Finish(false));
    }
    EXPECT_EQ(CMlError::Instance().GetCode(), MlErrIllegalQxf);
    EXPECT_EQ(CMlError::Instance().GetDetail(), "MlConvertQxfToLatex");
    {
        // A recorded error is kept, and success leaves the record alone.
        const MlConversionEntry entry("MlConvertQxfToMathML");
        MlReportError(MlErrQxfVersion, "somewhere");
        EXPECT_FALSE(entry.Finish(false));
        EXPECT_EQ(CMlError::Instance().GetDetail(), "somewhere");
    }
    {
        const MlConversionEntry entry("MlConvertQxfToMathML");
        // The block above left a version error behind, so this shows that creating an entry clears
        // the record.
        EXPECT_EQ(CMlError::Instance().GetCode(), MlErrNone);
        EXPECT_TRUE(entry.Finish(true));
        EXPECT_EQ(CMlError::Instance().GetCode(), MlErrNone);
        // Fail records its error and returns false even though Finish has already reported
        // success.
        EXPECT_FALSE(entry.Fail(1));
        EXPECT_EQ(CMlError::Instance().GetCode(), MlErrMemory);
    }
}

TEST_F(ExportTest, SuccessAfterFailureStartsClean) {
    const std::string good = QxfWithContent("\\B{\\C(x)}");
    const std::string bad = QxfReplace(good, "Win v8.42", "Linux v8.42");
    for (const Entry& entry : Entries()) {
        std::string out;
        // No reset stands between the two calls, so the good conversion itself has to clear what
        // the bad one recorded.
        EXPECT_FALSE(entry.Convert(bad, out));
        EXPECT_TRUE(entry.Convert(good, out)) << entry.Name;
        EXPECT_EQ(CMlError::Instance().GetCode(), MlErrNone) << entry.Name;
        EXPECT_EQ(CMlWarning::GetInstance().GetText(), "") << entry.Name;
        EXPECT_EQ(MlContext().CurrentPreference, nullptr) << entry.Name;
    }
}

TEST_F(ExportTest, TextsThatAreNotQxfAreRefused) {
    // The three zero bytes need the constructor with a length, since a plain literal would end at
    // the first one and repeat the empty case.
    const std::string cases[] = {"", "\\CREATOR(", std::string("\0\0\0", 3), "\\INFORMATION{\\CREATOR(a b c)}",
                                 QxfReplace(QxfWithContent("\\B{\\C(x)}"), "\\CONTENT", "\\CONTENX")};
    for (const std::string& text : cases) {
        for (const Entry& entry : Entries()) {
            std::string out = "old";
            EXPECT_FALSE(entry.Convert(text, out)) << entry.Name;
            EXPECT_EQ(out, "old");
            // These texts fail at different steps, so the test asks only that some error is
            // recorded.
            EXPECT_NE(CMlError::Instance().GetCode(), MlErrNone) << entry.Name;
        }
    }
}

}  // namespace
}  // namespace QX_TEST_FILE
