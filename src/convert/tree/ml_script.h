// Script elements: a base with its own under/over or sub/superscript slots (templates 21 to 29), and the
// multi-script, a base with any number of script positions before and after it.
#pragma once

#include <vector>

#include "convert/tree/ml_row_box.h"

class CMlScript : public CMlTemplate {
public:
    explicit CMlScript(int32_t templateNumber);

    bool GenerateMathML(CMlXMLDocument& document, const CMlXMLElement& parent, uint8_t contentMarkup,
                        uint8_t groupInRow, const MlMathMLOptions& options) override;
    std::string GenerateQxf(const MlConvertOptions& options) override;
    // Both scripts one level deeper than the base.
    bool HoldsScript(const CMlBase* child) const override;
    // Whether the child is the script row over the base, in a kind that uses it.
    bool HoldsSuperscript(const CMlBase* child) const { return child != nullptr && child == upper_ && UsesUpper(); }
    void ApplyScriptSize(int32_t& level, double& scriptSize, const std::string& scriptUnit, double& scriptScriptSize,
                         const std::string& scriptScriptUnit) override;
    // Templates 24 to 29 give the base row 1.4 times the inherited size (its record is replaced on each call).
    std::string GenerateLatex(const MlLatexOptions& options) override;
    void WriteLatex(std::string& out, const MlLatexOptions& options) override;
    std::string GenerateAsciiMath(const MlAsciiMathOptions& options) override;
    void AppendAsciiMath(std::string& out, const MlAsciiMathOptions& options) override;
    std::string GenerateWolframAlpha(const MlAsciiMathOptions& options) override;
    std::string GenerateMathSpeech(const MlMathSpeechOptions& options) override;
    // An under script (22, 28) whose base reads " lim " is a limit: the range is the lower row's text.
    bool IsLimBase(const MlAsciiMathOptions& options, std::string& range) override;

    CMlBox* GetBase() const { return base_; }
    CMlBox* GetLower() const { return lower_; }
    CMlBox* GetUpper() const { return upper_; }
    int32_t GetTemplateNumber() const { return templateNumber_; }
    // Every template has all three rows: a reader that learns of a second script later changes the number.
    void SetTemplateNumber(int32_t templateNumber) { templateNumber_ = templateNumber; }

private:
    bool UsesLower() const;
    bool UsesUpper() const;

    int32_t templateNumber_;
    CMlBox* base_ = nullptr;
    CMlBox* lower_ = nullptr;
    CMlBox* upper_ = nullptr;
};

class CMlMultiScript : public CMlTemplate {
public:
    // Most script positions on one side.
    static constexpr int32_t kMaxPositions = 1000;

    // The element with `preCount` positions before the base and `postCount` after it, every kind 0 and every
    // row empty; null when a count is below 0 or above kMaxPositions.
    static CMlMultiScript* Create(int32_t preCount, int32_t postCount);

    bool GenerateMathML(CMlXMLDocument& document, const CMlXMLElement& parent, uint8_t contentMarkup,
                        uint8_t groupInRow, const MlMathMLOptions& options) override;
    std::string GenerateQxf(const MlConvertOptions& options) override;
    bool HoldsScript(const CMlBase* child) const override;
    // Whether the child is a superscript row, before or after the base, that its position's kind uses.
    bool HoldsSuperscript(const CMlBase* child) const;
    void ApplyScriptSize(int32_t& level, double& scriptSize, const std::string& scriptUnit, double& scriptScriptSize,
                         const std::string& scriptScriptUnit) override;
    std::string GenerateLatex(const MlLatexOptions& options) override;
    std::string GenerateAsciiMath(const MlAsciiMathOptions& options) override;
    std::string GenerateWolframAlpha(const MlAsciiMathOptions& options) override;
    std::string GenerateMathSpeech(const MlMathSpeechOptions& options) override;
    // One subscript position after a base that reads " log ".
    bool IsLogBase(const MlAsciiMathOptions& options) override;

    // Kinds 18 to 20 before the base and 15 to 17 after it; an index outside its side is ignored.
    void SetPreScriptKind(int32_t index, int32_t kind);
    void SetPostScriptKind(int32_t index, int32_t kind);
    // The rows of one position; null for an index outside its side.
    CMlBox* GetPreSubscript(int32_t index) const;
    CMlBox* GetPreSuperscript(int32_t index) const;
    CMlBox* GetPostSubscript(int32_t index) const;
    CMlBox* GetPostSuperscript(int32_t index) const;
    CMlBox* GetBase() const { return base_; }
    int32_t GetPreCount() const { return preCount_; }
    int32_t GetPostCount() const { return postCount_; }
    int32_t GetPreScriptKind(int32_t index) const;
    int32_t GetPostScriptKind(int32_t index) const;

private:
    CMlMultiScript(int32_t preCount, int32_t postCount);

    int32_t preCount_;
    int32_t postCount_;
    CMlBox* base_ = nullptr;
    std::vector<int32_t> preKinds_;
    std::vector<int32_t> postKinds_;
    std::vector<CMlBox*> preSub_;
    std::vector<CMlBox*> preSup_;
    std::vector<CMlBox*> postSub_;
    std::vector<CMlBox*> postSup_;
};
