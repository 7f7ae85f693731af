// The multi-line equation (QXF "\M"): a column of lines with one horizontal and one vertical alignment,
// optionally aligned at alignment marks.
#pragma once

#include <memory>
#include <vector>

#include "convert/tree/ml_row_box.h"

class CMlMultiLine : public CMlTemplate {
public:
    static constexpr int32_t kMaxLines = 10000;

    // An element of `lineCount` empty lines; null, before anything is allocated, for a negative count or more
    // than kMaxLines lines. A reader that builds its lines itself asks for 0 lines, adds them as children and
    // calls CollectLines.
    static std::unique_ptr<CMlMultiLine> Create(int32_t horizontalAlign, int32_t verticalAlign, int32_t lineCount);

    ~CMlMultiLine() override;

    // Makes the children the lines.
    void CollectLines();

    bool GenerateMathML(CMlXMLDocument& document, const CMlXMLElement& parent, uint8_t contentMarkup,
                        uint8_t groupInRow, const MlMathMLOptions& options) override;
    std::string GenerateQxf(const MlConvertOptions& options) override;
    void AppendQxf(std::string& out, const MlConvertOptions& options) override;
    std::string GenerateLatex(const MlLatexOptions& options) override;
    std::string GenerateAsciiMath(const MlAsciiMathOptions& options) override;
    std::string GenerateWolframAlpha(const MlAsciiMathOptions& options) override;
    std::string GenerateMathSpeech(const MlMathSpeechOptions& options) override;

    int32_t GetLineCount() const { return lineCount_; }
    // The line at the position; null outside.
    CMlBase* GetLine(int32_t index) const;

    // The pieces of an aligned line's LaTeX: it is cut at every "&" that stands outside braces and environments,
    // is not escaped and is not the first character.
    static std::vector<std::string> SplitAlignedLine(const std::string& latex);

    int32_t horizontalAlign = 1;  // 0 left, 2 right, anything else centred
    int32_t verticalAlign = 0;    // 1 top, 2 bottom, anything else no alignment written

private:
    CMlMultiLine(int32_t horizontalAlign, int32_t verticalAlign, int32_t lineCount);

    int32_t lineCount_ = 0;
    std::vector<CMlBase*> lines_;  // the children, named again; not owned
};
