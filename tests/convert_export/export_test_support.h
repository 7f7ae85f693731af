// Shared set-up of the export tests: the option blocks of the conversion table, the table itself and all five
// conversions of one content.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "convert/export/ml_entry_points.h"
#include "convert/export/qxf_parser.h"
#include "convert/tree/ml_error.h"
#include "convert/tree/ml_vocab_unicode.h"
#include "convert_export/qxf_fixture.h"

inline MlMathMLOptions ExportMathMLOptions() {
    MlMathMLOptions o;
    o.CompactFormat = 1;
    o.Format = 2;
    o.Entity = 0;
    o.ContentMarkup = 0;
    o.WarningComment = 1;
    o.HTMLHeader = 0;
    o.IndentOutput = 0;
    o.MinimizeAttr = 1;
    return o;
}

inline MlLatexOptions ExportLatexOptions(uint16_t flavour = 4) {
    MlLatexOptions o;
    o.CompactFormat = 1;
    o.Flavour = flavour;
    o.WarningComment = 1;
    return o;
}

inline MlAsciiMathOptions ExportAsciiOptions(uint16_t delimiter = 0) {
    MlAsciiMathOptions o;
    o.CompactFormat = 1;
    o.Delimiter = delimiter;
    return o;
}

inline MlMathSpeechOptions ExportSpeechOptions() {
    MlMathSpeechOptions o;
    o.CompactFormat = 1;
    o.ReadByWord = 1;
    o.ReadByWholeNumber = 1;
    o.AllEndClause = 0;
    o.EndClause = 0;
    o.DashBetween = 1;
    return o;
}

// M(...) of the table: the bare math element, a displayed formula, around one mstyle.
inline std::string ExportMathWrap(const std::string& inner) {
    return "<math display=\"block\" xmlns=\"http://www.w3.org/1998/Math/MathML\"><semantics><mstyle>" + inner +
           "</mstyle></semantics></math>";
}

struct ExportOutputs {
    std::string MathML, Latex, AsciiMath, WolframAlpha, Speech;
    // The warning text after each of the five conversions.
    std::string Warnings[5];
};

// All five conversions of one QXF text with the table's options; each must succeed with error code 0.
inline ExportOutputs ExportConvertAll(const std::string& qxf) {
    ExportOutputs out;
    const auto check = [&](bool ok, int index, const char* what) {
        EXPECT_TRUE(ok) << what << ": " << CMlError::Instance().GetCode() << " " << CMlError::Instance().GetDetail();
        EXPECT_EQ(CMlError::Instance().GetCode(), 0) << what;
        out.Warnings[index] = CMlWarning::GetInstance().GetText();
    };
    check(MlConvertQxfToMathML(qxf, out.MathML, ExportMathMLOptions(), "", "", ""), 0, "MathML");
    check(MlConvertQxfToLatex(qxf, out.Latex, ExportLatexOptions(), "", "", ""), 1, "LaTeX");
    check(MlConvertQxfToAsciiMath(qxf, out.AsciiMath, ExportAsciiOptions()), 2, "AsciiMath");
    check(MlConvertQxfToWolframAlpha(qxf, out.WolframAlpha, ExportAsciiOptions()), 3, "Wolfram Alpha");
    check(MlConvertQxfToMathSpeech(qxf, out.Speech, ExportSpeechOptions()), 4, "speech");
    // Every text a writer makes is valid UTF-8 (the MathML is ASCII).
    for (const std::string* text : {&out.Latex, &out.AsciiMath, &out.WolframAlpha, &out.Speech}) {
        EXPECT_EQ(MlValidUtf8(*text), *text) << "not UTF-8: " << *text;
        // and holds no control character but its line ends
        for (const char c : *text) {
            EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20 || c == '\n' || c == '\r') << "control character: " << *text;
        }
    }
    for (const char c : out.MathML) {
        EXPECT_LT(static_cast<unsigned char>(c), 0x80) << out.MathML;
    }
    return out;
}

class ExportTest : public ::testing::Test {
protected:
    void SetUp() override { MlResetConversionContext(); }
    void TearDown() override { MlResetConversionContext(); }
};

// The conversion table: BODY and its five outputs; `Template` is the template number the row uses (-1 none).
struct ExportRow {
    int Number;
    int Template;
    const char* Body;
    const char* MathML;  // inside M(...)
    const char* Latex;   // without the line end
    const char* AsciiMath;
    const char* WolframAlpha;
    const char* Speech;
};

inline const std::vector<ExportRow>& ExportTable() {
    static const std::vector<ExportRow> rows = {
        {1, -1, "\\B{\\C(x)}", "<mi>x</mi>", "x", " x ", " x ", "x"},
        {2, -1, "\\B{\\C(a)\\SP(9)\\C(b)}", "<mi>a</mi><mspace width=\"0.1250em\"/><mi>b</mi>", "a\\,b", " a b ",
         " a b ", "a b"},
        {3, 11, "\\B{\\T(11){\\B{\\C(x)}\\V(0)}}", "<msqrt><mi>x</mi></msqrt>", "\\sqrt{x}", "sqrt( x )",
         "sqrt( x )", "squareroot x"},
        {4, 12, "\\B{\\T(12){\\B{\\C(x)}\\B{\\C(3)}\\V(0)}}", "<mroot><mi>x</mi><mn>3</mn></mroot>",
         "\\sqrt[3]{x}", "root(3)( x )", "( x )^1/3", "cuberoot x"},
        {5, 39, "\\B{\\T(39){\\B{\\C(x)}\\B{\\C(i=1)}\\B{\\C(n)}\\L(450,1)}}",
         "<mrow><munderover><mo>&#x2211;</mo><mrow><mi>i</mi><mo>=</mo><mn>1</mn></mrow><mi>n</mi></munderover>"
         "<mi>x</mi></mrow>",
         "\\sum\\limits_{i=1}^{n}{x}", "sum_( i =1)^( n ) x ", "sum x from i =1 to ( n )",
         "sum under i = 1 over n,x"},
        {6, 44, "\\B{\\T(44){\\B{\\C(x)}\\V(30)}}", "<mover accent=\"true\"><mi>x</mi><mo stretchy=\"true\">&#x2192;</mo></mover>",
         "\\overrightarrow{x}", "vec( x )", "OverScript[x,\\[RightArrow]]", "overscript x over right-arrow"},
        {7, 57, "\\B{\\T(57){\\B{\\C(x)}\\V(38,2)}}", "<menclose notation=\"actuarial\"><mi>x</mi></menclose>",
         "\\left.{\\overline{\\,{{x}}\\,}}\\!\\right|", " x ", " x ", "x"},
        {8, 59, "\\B{\\T(59){\\B{\\C(x)}}}", "<mstyle mathsize=\"145%\"><mi>x</mi></mstyle>", "{\\Large x}",
         " x ", " x ", "x"},
        {9, -1, "\\B{\\C(x)\\XY}", "<mi>x</mi><!--The QXF command is not supported. Ignored. : \\XY-->", "x", " x ",
         " x ", "x"},
    };
    return rows;
}
