// Program-wide settings that the model reads when it needs them.
#pragma once

#include <cstdint>

// "Western" of section "QXSetting" (default 1): with 1, the caret treats the two slots of a fraction, a
// stacked arrow, a built relation and a long division with quotient as one unit.
uint32_t GetWesternSetting();

// "KeepSelection" of section "QXSetting" (default 1), read at each template insertion: with 1, a template inserted
// over a selection takes the selected content into its first slot.
uint32_t GetKeepSelectionSetting();

// "ralign" of section "QXSetting" (default 0): the alignment value new fractions, roots, divisions, boxes and
// arrows take. Read from the profile on first use and kept; LoadRalignSetting reads it again (the settings loading
// at start calls it once).
uint32_t GetRalignSetting();
void LoadRalignSetting();
// Sets the kept "ralign" value (the vertical alignment dialog's Make Default writes the profile beside it).
void SetRalignSetting(uint32_t value);

// The space kinds the space bar and Shift+space bar type: "Space2" (default 5) and "SpaceShift" (default 6) of
// section "QXSetting", read from the profile on first use and kept; a kind outside 0 to 39 gives the default.
// LoadSpaceKindSettings reads the profile again (the settings loading at start calls it once); the style sheet
// sets the kept pair when it applies or restores its kinds, whatever the profile holds.
uint32_t GetSpaceKindSetting(bool shift);
void LoadSpaceKindSettings();
void SetSpaceKindSettings(int32_t space, int32_t shiftSpace);
