// The equation's side of QXF: its tables to and from a settings record, the default-settings file that every new
// equation loads, and the user colour file.
#pragma once

#include <cstdint>
#include <string>

#include "model/qxf_settings.h"

class ceqn;
class ceqn_color_table;
struct color_unit_t;

// The name of the default-settings file in the style-sets folder.
inline constexpr const char kDefaultSettingsFileName[] = "DefaultSetting7.5.qxd";
// The name of the user colour file in the user-data "Color" folder.
inline constexpr const char kUserColorFileName[] = "UserDefaultColor";

// The program's built-in settings: default styles, sizes, spacing, font names (first font set), gaps, radical
// values, arrowheads, \SUM 2, \INT 1, background 0 and no colours.
qxf_settings QxfBuiltInSettings();

// The equation's tables as a settings record (colours included; the style-set name empty).
void QxfSettingsFromEquation(ceqn& equation, qxf_settings& out);
// Parts of a settings record that ApplySpacingRecord copies: any bit of a group selects it.
inline constexpr uint32_t kApplySpacing = 0x000F;  // the 145 spacing entries
inline constexpr uint32_t kApplyStyles = 0x00F0;   // the 33 styles (face and style bits)
inline constexpr uint32_t kApplySizes = 0x0F00;    // the 11 sizes
inline constexpr uint32_t kApplyColors = 0xF000;   // the colour table (the default colour when it is empty)
inline constexpr int32_t kApplyAll = -1;
// The one routine that copies settings read from QXF text into an equation: the parts the mask selects, and
// always the 16 font names, the gap table, the \SUM and \INT designs, the background colour id and the two
// arrowheads. Every loader passes kApplyAll. Returns true.
bool ApplySpacingRecord(ceqn& equation, const qxf_settings& settings, int32_t mask);
// Everything a document text carries: styles, sizes, spacing, font names, gaps, designs, background,
// arrowheads and the colour table (the default colour when the record has none): ApplySpacingRecord, mask -1.
void QxfAdoptSettings(const qxf_settings& settings, ceqn& equation);
// What the default-settings file gives a new equation: styles, sizes, spacing, font names, \SUM, \INT,
// background, arrowheads and the gap table; never colours.
void QxfAdoptDefaultSettings(const qxf_settings& settings, ceqn& equation);

// Colours between the record's form and the colour table's.
void QxfColorToUnit(const qxf_color& color, color_unit_t& out);
void QxfColorFromUnit(const color_unit_t& unit, qxf_color& out);

// The path of the default-settings file: the style-sets folder (import/export options "UseDefaultPathStyleSet"
// and "DefaultPathStyleSet") followed by the file name; empty when no folder can be had.
std::string QxfDefaultSettingsPath();
// The style-sets folder those options give; false (and empty) when it cannot be had.
bool QxfStyleSetsFolder(std::string& folder);
// Reads the default-settings file into the equation. A missing file leaves the equation as it is; a file that
// cannot be read to the end of its settings changes nothing and leaves a warning in the message log. True when
// the file was adopted.
bool QxfLoadDefaultSettings(ceqn& equation);

// The user colour file: written from a colour table and background (through a temporary and a rename, so a
// failed write keeps the old file), and read into a table. A file read to the end of its settings replaces the
// table's colours, and its colour of id 0 becomes the user's default colour; anything else changes nothing and
// leaves a warning in the message log. False on failure.
bool QxfSaveUserColors(const ceqn_color_table& colors, uint32_t background);
bool QxfLoadUserColors(ceqn_color_table& colors, uint32_t* background);

// Writes bytes to a file through a temporary beside it and a rename; false (the old file untouched) on failure.
bool QxfWriteFileAtomically(const std::string& path, const char* bytes, size_t length);
