// Shared set-up of the template element tests: a clean conversion state, a parent row with its own style to
// hang a template in, rows filled with characters, and the notations written with default options.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "convert/tree/ml_context.h"
#include "convert/tree/ml_error.h"
#include "convert/tree/ml_row_box.h"
#include "convert/tree/ml_vocab_words.h"

class TemplateElementTest : public ::testing::Test {
protected:
    void SetUp() override { MlResetConversionContext(); }
    void TearDown() override {
        for (CMlBox* parent : parents_) {
            delete parent;
        }
        MlResetConversionContext();
    }

    // Hangs the element in a new row whose own style is set (plain, size as given) and returns the element;
    // the rows live until the test ends.
    template <class T>
    T* Hang(T* element, double parentSize = -1.0) {
        auto* parent = new CMlBox();
        parents_.push_back(parent);
        parent->EditStyle().Set = 1;
        parent->EditStyle().StyleFlags = 1;
        parent->EditStyle().Size = parentSize;
        parent->AddChild(element);
        return element;
    }

    // Appends a character run to the row; italic marks it as a set italic letter, as the QXF readers give.
    static CMlCharacter* Put(CMlBox* box, const std::string& text, bool italic = false) {
        auto* c = new CMlCharacter(text, 0, 0);
        if (italic) {
            c->EditStyle().Set = 1;
            c->EditStyle().StyleFlags = 4;
        }
        box->AddChild(c);
        return c;
    }

    static std::pair<std::string, bool> MathML(CMlBase& element, MlMathMLOptions options = {}) {
        CMlXMLDocument doc;
        EXPECT_TRUE(doc.CreateByRoot("math", ""));
        const bool ok = element.GenerateMathML(doc, doc.GetRootElement(), 0, 1, options);
        return {doc.GetXML(false), ok};
    }
    static std::string Qxf(CMlBase& e, uint16_t platform = 0, uint16_t version = 0) {
        MlConvertOptions o;
        o.Platform = platform;
        o.TargetVersion = version;
        return e.GenerateQxf(o);
    }
    static std::string Latex(CMlBase& e, uint16_t flavour = 0, uint32_t packages = 0, uint16_t comment = 0) {
        MlLatexOptions o;
        o.Flavour = flavour;
        o.Packages = packages;
        o.WarningComment = comment;
        return e.GenerateLatex(o);
    }
    static std::string Ascii(CMlBase& e) { return e.GenerateAsciiMath(MlAsciiMathOptions{}); }
    static std::string Wolfram(CMlBase& e) { return e.GenerateWolframAlpha(MlAsciiMathOptions{}); }
    static std::string Speech(CMlBase& e, uint16_t endClause = 0, uint16_t dash = 0) {
        MlMathSpeechOptions o;
        o.AllEndClause = endClause;
        o.DashBetween = dash;
        return e.GenerateMathSpeech(o);
    }

    static std::string Warnings() { return CMlWarning::GetInstance().GetText(); }
    static size_t WarningCount() { return CMlWarning::GetInstance().GetRecords().size(); }
    static int32_t ErrorCode() { return CMlError::Instance().GetCode(); }
    static std::string ErrorDetail() { return CMlError::Instance().GetDetail(); }
    static void ClearReports() {
        CMlWarning::GetInstance().Clear();
        CMlError::Instance().Clear();
    }

    std::vector<CMlBox*> parents_;
};
