// Small elements with fixed outputs for exercising the tree core without the real element classes.
#pragma once

#include <string>

#include "convert/tree/ml_context.h"
#include "convert/tree/ml_template.h"

// A leaf that answers every slot with a fixed text and writes <mi>text</mi> into MathML.
class TestLeaf : public CMlBase {
public:
    explicit TestLeaf(std::string text, int32_t kind = MlKindOther, int32_t wordKind = 0, bool fail = false)
        : text_(std::move(text)), wordKind_(wordKind), fail_(fail) {
        Kind = kind;
    }
    bool GenerateMathML(CMlXMLDocument& document, const CMlXMLElement& parent, uint8_t, uint8_t,
                        const MlMathMLOptions&) override {
        if (fail_) {
            return false;
        }
        CMlXMLElement mi = document.CreateElement("mi");
        mi.AppendChild(document.CreateTextNode(text_));
        parent.AppendChild(mi);
        return true;
    }
    std::string GenerateQxf(const MlConvertOptions&) override { return "\\C{" + text_ + "}"; }
    std::string GenerateLatex(const MlLatexOptions&) override { return text_; }
    std::string GenerateAsciiMath(const MlAsciiMathOptions&) override { return text_; }
    std::string GenerateWolframAlpha(const MlAsciiMathOptions&) override { return text_; }
    // A character speaks only through GenerateMathSpeechWithKind, as the real character element does.
    std::string GenerateMathSpeech(const MlMathSpeechOptions&) override {
        return Kind == MlKindCharacter ? std::string() : text_;
    }
    std::string GenerateMathSpeechWithKind(const MlMathSpeechOptions&, int32_t& kind) override {
        kind = wordKind_;
        return text_;
    }

private:
    std::string text_;
    int32_t wordKind_;
    bool fail_;
};

// A template of a given kind (a row is kind 3, a multi-line element kind 2).
class TestTemplate : public CMlTemplate {
public:
    explicit TestTemplate(int32_t kind = MlKindOther) { Kind = kind; }
};

// Every test starts from a clean conversion state.
class ConvertTest : public ::testing::Test {
protected:
    void SetUp() override { MlResetConversionContext(); }
    void TearDown() override { MlResetConversionContext(); }
};
