// Shared set-up of the QXF parser tests: the header fixtures as the editor writes them, a text with chosen
// content, parsers of the four variants and a clean conversion state around each test.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "convert/export/qxf_parser.h"
#include "convert/tree/ml_context.h"
#include "convert/tree/ml_error.h"
#include "convert_export/qxf_tree_dump.h"

inline std::string QxfReadFixture(const std::string& name) {
    // Binary mode keeps the bare carriage returns that QxfWithContent searches for.
    std::ifstream in(std::string(QX_TEST_DATA_DIR) + "/convert_export/" + name, std::ios::binary);
    // ASSERT would need a function that returns nothing. With EXPECT a missing file fails the test
    // and yields an empty text.
    EXPECT_TRUE(in.good()) << name;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The compact (or long-word) fixture with its content replaced.
inline std::string QxfWithContent(const std::string& content, bool compact = true) {
    std::string text = QxfReadFixture(compact ? "header_compact.qxf" : "header_long.qxf");
    const std::string from = "\\CONTENT\r{\r";
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos);
    // Whatever followed the opening brace in the fixture is dropped. The carriage returns round
    // the content matter to callers too: one header test replaces this closing layout literally.
    return text.substr(0, at + from.size()) + content + "\r}\r";
}

// Replaces the first occurrence of `what` in `text`.
inline std::string QxfReplace(std::string text, const std::string& what, const std::string& with) {
    const size_t at = text.find(what);
    EXPECT_NE(at, std::string::npos) << what;
    // When nothing matches, the test fails and the text comes back unchanged. An empty replacement
    // deletes the match.
    if (at != std::string::npos) {
        text.replace(at, what.size(), with);
    }
    return text;
}

// Options that are not parameters keep their defaults. The warningComment argument reaches MathML
// and LaTeX and is ignored for the other two.
inline std::unique_ptr<CMlQxfParser> QxfMakeParser(QxfVariant variant, uint16_t compact = 1,
                                                   uint16_t warningComment = 0) {
    switch (variant) {
    case QxfVariant::MathML: {
        MlMathMLOptions options;
        options.CompactFormat = compact;
        options.WarningComment = warningComment;
        return std::make_unique<CMlQxf>(options, "", "", "");
    }
    case QxfVariant::Latex: {
        MlLatexOptions options;
        options.CompactFormat = compact;
        options.WarningComment = warningComment;
        return std::make_unique<CMlQxfLtx>(options, "", "", "");
    }
    case QxfVariant::AsciiMath: {
        MlAsciiMathOptions options;
        options.CompactFormat = compact;
        return std::make_unique<CMlQxfAsciiMath>(options);
    }
    case QxfVariant::Speech:
    // Sharing the speech branch lets each path return a parser, but a new variant without a case
    // of its own would be tested as speech.
    default: {
        MlMathSpeechOptions options;
        options.CompactFormat = compact;
        return std::make_unique<CMlQxfMathSpeech>(options);
    }
    }
}

// The tests loop over this list, so a new variant is covered by them only once it is added here.
constexpr QxfVariant kQxfVariants[] = {QxfVariant::MathML, QxfVariant::Latex, QxfVariant::AsciiMath,
                                       QxfVariant::Speech};

// Error locations begin with this name, as in CMlQxfLtx::ReadContent.
inline const char* QxfClassName(QxfVariant variant) { return QxfGetVariantInfo(variant).ClassName; }

// Errors and warnings are kept in single shared instances, so the state is reset on both sides of
// each test to keep one from seeing another's records.
class QxfTest : public ::testing::Test {
protected:
    void SetUp() override { MlResetConversionContext(); }
    void TearDown() override { MlResetConversionContext(); }

    static int32_t ErrorCode() { return CMlError::Instance().GetCode(); }
    static std::string ErrorAt() { return CMlError::Instance().GetDetail(); }
    static std::string Warnings() { return CMlWarning::GetInstance().GetText(); }

    // The tree below the top element of `content` read by one variant, or "FAIL <code> <location>".
    static std::string Read(QxfVariant variant, const std::string& content, uint16_t warningComment = 0) {
        // Resetting first makes ErrorCode, ErrorAt and Warnings speak of this read alone when the
        // caller asks for them afterwards.
        MlResetConversionContext();
        MlConversionScope scope;
        auto parser = QxfMakeParser(variant, 1, warningComment);
        if (!parser->ReadQxf(QxfWithContent(content))) {
            return "FAIL " + std::to_string(ErrorCode()) + " " + ErrorAt();
        }
        std::string out;
        const CMlTopEquation& top = *parser->GetTopEquation();
        // The top element itself is left out, so expected trees begin without indentation. The
        // dump is made while the parser still lives.
        for (int32_t i = 0; i < top.GetChildCount(); ++i) {
            out += QxfDumpTree(*top.GetChild(static_cast<uint32_t>(i)));
        }
        return out;
    }
};
