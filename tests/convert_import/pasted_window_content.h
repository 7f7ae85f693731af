// What the window holds after a paste, and its MathML copy, for the tests that paste MathML, LaTeX and AsciiMath
// as a user does.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "convert/export/ml_entry_points.h"
#include "convert/tree/ml_context.h"
#include "convert/tree/ml_error.h"
#include "convert_import/latex_fixture.h"
#include "support/window_paste.h"

// The content of the document the window holds after the paste, attribute blocks and all (line ends dropped);
// the saved document opens again as the same. The saved document goes to `saved` when given.
inline std::string PastedContent(const std::string& text, std::string* saved = nullptr) {
    const testtools::WindowDocument window = testtools::PasteInWindow(text);
    EXPECT_EQ(window.Reopened, window.Saved) << text;
    MlResetConversionContext();
    if (saved != nullptr) {
        *saved = window.Saved;
    }
    std::string content;
    for (const char c : LatexContentOf(window.Saved)) {
        if (c != '\r' && c != '\n') {
            content += c;
        }
    }
    return content;
}

// The window's MathML copy of a document (compact).
inline std::string MathMLOf(const std::string& qxf) {
    MlMathMLOptions options;
    options.CompactFormat = 1;
    std::string mathml;
    EXPECT_TRUE(MlConvertQxfToMathML(qxf, mathml, options, "", "", "")) << CMlError::Instance().GetDetail();
    MlResetConversionContext();
    return mathml;
}

// The window's AsciiMath copy of a document.
inline std::string AsciiMathOf(const std::string& qxf) {
    MlAsciiMathOptions options;
    options.CompactFormat = 1;
    std::string text;
    EXPECT_TRUE(MlConvertQxfToAsciiMath(qxf, text, options)) << CMlError::Instance().GetDetail();
    MlResetConversionContext();
    return text;
}

// The window's speech copy of a document.
inline std::string SpeechOf(const std::string& qxf) {
    MlMathSpeechOptions options;
    options.CompactFormat = 1;
    std::string text;
    EXPECT_TRUE(MlConvertQxfToMathSpeech(qxf, text, options)) << CMlError::Instance().GetDetail();
    MlResetConversionContext();
    return text;
}

// KaTeX's MathML of `tex`: the row inside "semantics" beside the annotation of the TeX source, as KaTeX writes it.
inline std::string KatexMathML(const std::string& row, const std::string& tex) {
    std::string escaped;
    for (const char c : tex) {
        escaped += c == '&' ? std::string("&amp;") : c == '<' ? std::string("&lt;") : std::string(1, c);
    }
    return "<math xmlns=\"http://www.w3.org/1998/Math/MathML\"><semantics>" + row +
           "<annotation encoding=\"application/x-tex\">" + escaped + "</annotation></semantics></math>";
}

// MathML of a body without annotation (MathJax's, or KaTeX's where a page strips the annotation).
inline std::string BareMathML(const std::string& body) {
    return "<math xmlns=\"http://www.w3.org/1998/Math/MathML\">" + body + "</math>";
}
