// The settings block of one conversion: styles, sizes, spacings, fonts and colours of an equation and the single
// values of the QXF settings block. Parsers fill it from a QXF text; readers load defaults, add what they meet and
// write it back as the "\SETTING" block.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "convert/tree/ml_options.h"

class CMlPreference {
public:
    struct StyleRecord {
        int32_t Id = 0;
        std::string FontName;   // at most 255 characters
        int32_t StyleBits = 0;  // 2 bold, 4 italic
    };
    struct SizeRecord {
        int32_t Id = 0;     // 0 full size, 1 subscript, 2 sub-subscript, ...
        int32_t Unit = 0;   // 1 "%", 2 "pt", 3 "q", 4 "mm", 5 "inch", 6 "pc"
        double Value = 0.0;
    };
    struct SpacingRecord {
        int32_t Id = 0;
        int32_t Unit = 0;
        int32_t Value = 0;
    };
    struct FontRecord {
        int32_t Id = 0;
        std::string Name;  // at most 127 characters
    };
    struct ColorRecord {
        int32_t Id = 0;
        std::string Name;  // at most 259 characters
        double Red = 0.0, Green = 0.0, Blue = 0.0;  // 0-1 for Windows conversions, 0-65535 for Mac ones
        double TrailingValue = 1.0;
    };
    struct GapRow {
        int32_t Row = 0;
        std::array<int32_t, 11> Codes{};
    };
    using RootParameterSet = std::array<double, 5>;
    using ArrowRecord = std::array<int32_t, 14>;

    static constexpr size_t kMaxSettingName = 255;
    static constexpr size_t kMaxStyleFont = 255;
    static constexpr size_t kMaxFontName = 127;
    static constexpr size_t kMaxColorName = 259;

    CMlPreference() = default;
    virtual ~CMlPreference() = default;

    void LoadDefaults(uint16_t platform, int32_t version);
    // The built-in settings of the editor's target (Windows, 842) that the readers set a pasted text in: the sizes
    // a size asked in the text keeps its ratios in, which a writer inverts.
    static const CMlPreference& ReadersSizes();
    void AddStyle(const StyleRecord& record);
    void AddSize(int32_t id, int32_t unit, double value);
    void AddSpacing(int32_t id, int32_t unit, int32_t value);
    void AddQxFont(const FontRecord& record);
    void AddFont(const FontRecord& record);
    void AddColor(const ColorRecord& record);

    bool GetStyle(int32_t id, StyleRecord& out) const;
    bool GetSizeRecord(int32_t id, SizeRecord& out) const;
    bool GetColorRecord(int32_t id, ColorRecord& out) const;
    bool HasColorId(int32_t id) const;
    bool HasFontId(int32_t id) const;
    // Value and unit text of size record `id`. A missing record or an unknown unit code records error 3.
    bool GetFontSize(int32_t id, double& value, std::string& unit) const;
    bool GetColorRGB(int32_t id, uint32_t& rgb, uint16_t platform) const;
    // The points of the window's size index `id` (0 full size, 1 subscript, ...); 0 when the block does not give it.
    double PointsOfSize(int32_t id) const;
    // The points of the window's size at script level `level` (1 the level of the equation, 2 a script, 3 a
    // script's script, deeper ones the smallest size); 0 when the block does not give it.
    double PointsAtScriptLevel(int32_t level) const;
    // The ratio of a big operator's or an integral's sign to the text at script level `level`: the symbol size
    // (the sub-symbol size in the scripts) to the text size there; an integral's sign has sizes of its own, when
    // the block holds them. 0 when the block does not give it.
    double SignRatioAtScriptLevel(int32_t level, bool integral) const;
    int32_t GetColorIndex(uint32_t rgb, bool add, uint16_t platform);
    int32_t GetFontIndex(const std::string& name, bool add);
    void SetTextStyleFont(uint16_t platform, uint16_t version);

    // The "\SETTING" block. Colour channels are written on the editor's 0-65535 scale.
    std::string OutputQxf(const MlConvertOptions& options) const;

    void SetLatexBaseSize();
    int32_t GetLatexBaseSize() const { return latexBaseSize_; }
    void SetLatexBaseSizeValue(int32_t base) { latexBaseSize_ = base; }
    std::string GetLatexSizeCommand(double size) const;
    std::string GetLatexScriptStyle(double size) const;
    // Length of the LaTeX size command at `pos` of `text` (0 when none) and its point size.
    int32_t GetPointSizeFromLatex(const std::string& text, uint32_t pos, double& size) const;

    std::vector<std::string> SettingNames;
    std::vector<StyleRecord> Styles;
    std::vector<SizeRecord> Sizes;
    std::vector<SpacingRecord> Spacings;
    std::vector<GapRow> GapRows;
    std::vector<RootParameterSet> RootParameters;
    std::vector<FontRecord> QxFonts;
    std::vector<FontRecord> Fonts;
    std::vector<ArrowRecord> ArrowRecords1;
    std::vector<ArrowRecord> ArrowRecords2;
    std::vector<ColorRecord> Colors;
    std::vector<int32_t> BackgroundColors;
    std::vector<int32_t> SumValues;
    std::vector<int32_t> IntValues;
    std::vector<int32_t> ShowBaseValues;

private:
    int32_t SizeIndex(double size) const;
    std::string WriteSettingsQxf(const MlConvertOptions& options) const;

    int32_t latexBaseSize_ = 12;
};
