// What the window holds after a paste, and its MathML copy, for the tests that paste MathML, LaTeX and AsciiMath
// as a user does.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "convert/export/ml_entry_points.h"
#include "convert/tree/ml_context.h"
#include "convert/tree/ml_error.h"
#include "convert_import/latex_fixture.h"
#include "support/window_paste.h"

// The document the window holds after the paste; it opens again as the same.
inline std::string PastedDocument(const std::string& text) {
    const testtools::WindowDocument window = testtools::PasteInWindow(text);
    EXPECT_EQ(window.Reopened, window.Saved) << text;
    MlResetConversionContext();
    return window.Saved;
}

// The content of the document the window holds after the paste, attribute blocks and all (line ends dropped);
// the saved document opens again as the same. The saved document goes to `saved` when given.
inline std::string PastedContent(const std::string& text, std::string* saved = nullptr) {
    const std::string document = PastedDocument(text);
    if (saved != nullptr) {
        *saved = document;
    }
    return WithoutLineEnds(LatexContentOf(document));
}

// A text pasted into the window and the content of the document it holds after the paste (as PastedContent gives it).
struct PasteCase {
    const char* Pasted;
    const char* Content;
};

// Each text pastes as its content.
inline void ExpectPastes(std::initializer_list<PasteCase> cases) {
    for (const PasteCase& c : cases) {
        SCOPED_TRACE(c.Pasted);
        EXPECT_EQ(PastedContent(c.Pasted), c.Content);
    }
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
