// A fixed space of the equation (QXF "\SP"): thin, medium and thick spaces, quads and spaces of a given width.
// One table of 30 kinds gives each its MathML width, LaTeX texts and AsciiMath form, and the target versions
// that know it; the format readers map widths and LaTeX spacing commands back to a kind through it. The negative
// kinds 30-39 have widths and texts too, but no reader lookup gives them.
#pragma once

#include <string_view>

#include "convert/tree/ml_base.h"

class CMlSpace : public CMlBase {
public:
    // Any kind is accepted; one the table lacks has no width and cannot be written as MathML.
    explicit CMlSpace(int32_t spaceKind);

    // An "mspace" of the kind's width; error 3 "CMlSpace::GenerateMathML" and false for a kind without one.
    bool GenerateMathML(CMlXMLDocument& document, const CMlXMLElement& parent, uint8_t contentMarkup,
                        uint8_t groupInRow, const MlMathMLOptions& options) override;
    // "\SP(kind)", no attribute list.
    std::string GenerateQxf(const MlConvertOptions& options) override;
    // The kind's LaTeX text (flavours 0 and 1) or MediaWiki text (any other flavour); no style.
    std::string GenerateLatex(const MlLatexOptions& options) override;
    // "\ " once per AsciiMath blank of the kind.
    std::string GenerateAsciiMath(const MlAsciiMathOptions& options) override;
    // Always one blank.
    std::string GenerateWolframAlpha(const MlAsciiMathOptions& options) override;
    // A space is not spoken.
    std::string GenerateMathSpeech(const MlMathSpeechOptions& options) override;

    // Lookups by kind: the first row of the kind; empty text (or 0) when the table has none.
    static std::string GetWidthText(int32_t kind);
    static std::string_view GetLatexText(int32_t kind);
    static std::string_view GetMediaWikiText(int32_t kind);
    static int32_t GetBlankCount(int32_t kind);

    // Lookups for the readers; the target is a platform (0 Windows, 1 Mac) and a three-digit version, and only
    // rows the target knows are taken. Each gives a kind, or -1.
    // The first row whose MathML width is exactly the text.
    static int32_t FindSpaceByMathMLWidth(std::string text, int32_t platform, int32_t version);
    // The first row whose LaTeX text is exactly the text; "~" and "\ " count as "\;".
    static int32_t FindLatexSpace(std::string text, int32_t platform, int32_t version);
    // The narrowest "em" or "pt" row at least as wide as the number; -1 for other units or wider numbers.
    static int32_t FindSpaceByWidth(std::string number, std::string unit, int32_t platform, int32_t version);
    // The kind whose width is nearest to `points` at a place of `size` points, among the kinds the target knows
    // whose width is a fraction of their place's size or a number of points or Q (no kind that measures a
    // face's letters); a negative width takes the nearest negative kind. Ties go to the kind met first: 0, the
    // fractions of the size, then points and Q. -1 for a width or size that is not a finite number.
    static int32_t FindNearestSpace(double points, double size, int32_t platform, int32_t version);

    int32_t spaceKind = 0;
    std::string widthText;
};
