// The "Define Style" page of the style-definition sheet: the equation's 33 styles as three box levels of eleven
// rows, each a font face with bold and italic marks, and the font set of operators and symbols. The page keeps its
// own copy of the styles, taken from the active document when the page object is built; it never writes the
// document.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "app/framework/property_sheet.h"

class QCheckBox;
class QComboBox;
class CFontComboBoxEx;

struct StyleRowSpec {
    const char* label;
    int16_t fontList;
    int16_t bold;
    int16_t italic;
};
inline constexpr int kStyleRowCount = 11;
inline constexpr int kStyleLevelCount = 3;
extern const StyleRowSpec kStyleRows[kStyleRowCount];

// A style as the page holds it: the face (code page 1252 bytes) and the style bits (1 bold, 2 italic).
struct PageStyle {
    std::string face;
    uint32_t bits = 0;
};

class CDefineStylePage : public PropertyPage {
public:
    static constexpr int kLevelList = 1270;
    static constexpr int kFontSetList = 1145;

    CDefineStylePage();
    ~CDefineStylePage() override;
    void OnInitDialog() override;
    bool Loaded() const { return loaded_; }

    // Shows the eleven styles of the chosen box level.
    void ShowLevel();
    // The face chosen in a row becomes the name of that row's style at the shown level.
    void OnFontChange(int row);
    // A bold or italic box clicked: the row's style bits become 1 for bold plus 2 for italic, nothing else.
    void OnStyleBoxClicked(int row);

    // ---- For the style-definition sheet ----
    std::array<PageStyle, 33>& Styles() { return styles_; }
    CFontComboBoxEx* FontList(int row) const;
    QComboBox* LevelList() const;
    QComboBox* FontSetList() const;
    QCheckBox* BoldBox(int row) const;
    QCheckBox* ItalicBox(int row) const;
    bool FieldsValid() const { return true; }

    // Fills the eleven font lists from the installed families: TrueType and CFF families as TrueType entries,
    // other outline families as plain entries, bitmap families and names beginning with "@" left out.
    void FillFontLists();

private:
    void BuildControls();
    int Level() const;

    std::array<PageStyle, 33> styles_;
    std::array<CFontComboBoxEx*, kStyleRowCount> fonts_{};
    bool loaded_ = false;
    bool showing_ = false;  // ShowLevel is selecting entries: no font change
};
