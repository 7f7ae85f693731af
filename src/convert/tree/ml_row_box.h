// The row of the conversion tree: a QXF box, the content of every template slot and the body of a reader's
// result. It writes its children in order; its LaTeX carries the box's own style, and its Wolfram Alpha input
// knows limits, logarithms and derivatives.
#pragma once

#include "convert/tree/ml_template.h"

class CMlBox final : public CMlTemplate {
public:
    CMlBox() { Kind = MlKindBox; }

    void AppendQxf(std::string& out, const MlConvertOptions& options) override { AppendRowQxf(out, options); }

    // The children's LaTeX wrapped in the style commands where the box's style differs from the inherited one.
    std::string GenerateLatex(const MlLatexOptions& options) override;
    void WriteLatex(std::string& out, const MlLatexOptions& options) override;
    void AppendLatex(std::string& out, const MlLatexOptions& options) override;
    void AppendAsciiMath(std::string& out, const MlAsciiMathOptions& options) override {
        AppendChildrenAsciiMath(out, options);
    }
    void AppendMathSpeech(std::string& out, size_t start, const MlMathSpeechOptions& options) override;
    // The children's speech as CMlTemplate::GenerateMathSpeech joins them.
    void WriteMathSpeech(std::string& out, const MlMathSpeechOptions& options) override {
        AppendChildrenSpeech(out, out.size(), options);
    }
    // The children's Wolfram Alpha input, with a limit written as "limit <body> as <range>", the argument of a
    // "log" put in parentheses and the operand of a derivative "D" put in brackets.
    std::string GenerateWolframAlpha(const MlAsciiMathOptions& options) override;
};
