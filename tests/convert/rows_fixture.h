// Shared set-up of the row element tests: a clean conversion state, a styled parent row to hang elements in,
// MathML written under a fresh <math> root, and small stand-ins for the template kinds a row asks questions of.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "convert/tree/ml_context.h"
#include "convert/tree/ml_error.h"
#include "convert/tree/ml_row_box.h"

class RowsTest : public ::testing::Test {
protected:
    void SetUp() override { MlResetConversionContext(); }
    void TearDown() override { MlResetConversionContext(); }

    // A row whose own style is set: plain black text with the given style bits.
    static CMlBox* MakeParent(int32_t styleFlags = 4) {
        auto* box = new CMlBox();
        box->EditStyle().Set = 1;
        box->EditStyle().StyleFlags = styleFlags;
        return box;
    }

    // The MathML the element writes under <math>, and the element's result.
    static std::pair<std::string, bool> MathML(CMlBase& element, uint8_t contentMarkup = 0,
                                               MlMathMLOptions options = {}) {
        CMlXMLDocument doc;
        EXPECT_TRUE(doc.CreateByRoot("math", ""));
        const bool ok = element.GenerateMathML(doc, doc.GetRootElement(), contentMarkup, 0, options);
        return {doc.GetXML(false), ok};
    }

    static std::string Warnings() { return CMlWarning::GetInstance().GetText(); }
};

// A leaf with a fixed Wolfram Alpha text and a chosen kind code.
class FixedLeaf : public CMlBase {
public:
    FixedLeaf(int32_t kind, std::string text) : text_(std::move(text)) { Kind = kind; }
    std::string GenerateWolframAlpha(const MlAsciiMathOptions&) override { return text_; }

private:
    std::string text_;
};

// A script (kind 10) that is a limit with the given range, or an ordinary script writing its text.
class LimitScript : public FixedLeaf {
public:
    LimitScript(bool isLimit, std::string range, std::string text)
        : FixedLeaf(MlKindScript, std::move(text)), isLimit_(isLimit), range_(std::move(range)) {}
    bool IsLimBase(const MlAsciiMathOptions&, std::string& range) override {
        if (isLimit_) {
            range = range_;
        }
        return isLimit_;
    }

private:
    bool isLimit_;
    std::string range_;
};

// A multi-script (kind 11) whose base may be "log".
class LogMultiScript : public FixedLeaf {
public:
    LogMultiScript(bool isLog, std::string text) : FixedLeaf(MlKindMultiScript, std::move(text)), isLog_(isLog) {}
    bool IsLogBase(const MlAsciiMathOptions&) override { return isLog_; }

private:
    bool isLog_;
};
