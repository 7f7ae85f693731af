// Shared set-up of the decoration, arrow, table and enclosure element tests: a clean conversion state, a parent
// row set at 12 pt that the element under test hangs in, boxes filled with single characters, and the MathML an
// element writes under a fresh <math> root.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "convert/tree/ml_context.h"
#include "convert/tree/ml_error.h"
#include "convert/tree/ml_row_box.h"
#include "convert/tree/ml_vocab_words.h"

class Tmpl2Test : public ::testing::Test {
protected:
    void SetUp() override {
        MlResetConversionContext();
        parent_ = std::make_unique<CMlBox>();
        parent_->EditStyle().Set = 1;
        parent_->EditStyle().Size = 12.0;
    }
    void TearDown() override { MlResetConversionContext(); }

    // Hangs the element in the 12 pt parent row, which owns it.
    template <class T>
    T* Adopt(T* element) {
        parent_->AddChild(element);
        return element;
    }
    template <class T>
    T* Adopt(std::unique_ptr<T> element) {
        return Adopt(element.release());
    }

    // Puts one character into the box: unset style, or the given style bits (4 italic).
    static CMlBox* Fill(CMlBox* box, const std::string& text, int32_t styleFlags = -1) {
        auto* c = new CMlCharacter(text, 0, 0);
        if (styleFlags != -1) {
            c->EditStyle().Set = 1;
            c->EditStyle().StyleFlags = styleFlags;
        }
        box->AddChild(c);
        return box;
    }

    // The MathML the element writes under <math>, and its result.
    static std::pair<std::string, bool> MathML(CMlBase& element, MlMathMLOptions options = {},
                                               uint8_t contentMarkup = 0) {
        CMlXMLDocument doc;
        EXPECT_TRUE(doc.CreateByRoot("math", ""));
        const bool ok = element.GenerateMathML(doc, doc.GetRootElement(), contentMarkup, 0, options);
        return {doc.GetXML(false), ok};
    }
    static std::string MathMLText(CMlBase& element, uint16_t entity = 0) {
        MlMathMLOptions options;
        options.Entity = entity;
        return MathML(element, options).first;
    }

    // The warnings recorded since the last call, as "message : detail" lines; the list is emptied.
    static std::string TakeWarnings() {
        std::string text = CMlWarning::GetInstance().GetText();
        CMlWarning::GetInstance().Clear();
        return text;
    }
    static std::string Warned(const std::string& detail) { return "The Equation was not converted : " + detail + "\n"; }
    // The warning of a construct written in its nearest form ("... is written ..."), else of one not converted.
    static std::string Warning(const std::string& detail) {
        return detail.find(" is written ") != std::string::npos ? "For better output : " + detail + "\n"
                                                               : Warned(detail);
    }

    static MlLatexOptions Latex(uint16_t flavour, uint32_t packages = 0, uint16_t warningComment = 0) {
        MlLatexOptions options;
        options.Flavour = flavour;
        options.Packages = packages;
        options.WarningComment = warningComment;
        return options;
    }
    static MlMathSpeechOptions Speech(uint16_t allEndClause = 0, uint16_t dashBetween = 0) {
        MlMathSpeechOptions options;
        options.AllEndClause = allEndClause;
        options.DashBetween = dashBetween;
        return options;
    }

    std::unique_ptr<CMlBox> parent_;
};
