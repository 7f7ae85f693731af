// The rules of the colour window and the colour editor, without any window: the named web colours, the
// separation and overprint codes of a colour record, the panel's value line, unique names for added colours,
// the checks of an edited colour, the rows and scrolling of a colour list, and the editor's values in each of
// its four modes.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/color_table.h"

namespace colour_rules {

// ---- Named web colours ----
struct WebColor {
    int32_t number;    // 1..147
    const char* name;  // CamelCase
    uint32_t rgb;      // 0xRRGGBB
};
inline constexpr int32_t kWebColorCount = 147;
extern const WebColor WebColorTable[kWebColorCount];
// The index of the first entry with that 0xRRGGBB value, or -1.
int32_t FindWebColor(uint32_t rgb);
// The first index at or after `start` with that value, or -1 (also for a start outside the table).
int32_t FindWebColorFrom(int32_t start, uint32_t rgb);

// ---- The record's separation and overprint ----
inline constexpr uint16_t kSeparationNone = 0, kSeparationProcess = 1, kSeparationSpot = 2;
inline constexpr int32_t kOverprintDefault = 1, kOverprintOff = 2, kOverprintOn = 3;
inline uint16_t Separation(const color_unit_t& c) { return c.flag; }
inline void SetSeparation(color_unit_t& c, uint16_t separation) { c.flag = separation; }
inline int32_t Overprint(const color_unit_t& c) { return c.extra; }
inline void SetOverprint(color_unit_t& c, int32_t overprint) { c.extra = overprint; }

// The screen colour (0x00BBGGRR) of 8-bit red, green and blue.
inline uint32_t MakeColorRef(int32_t r, int32_t g, int32_t b) {
    return (static_cast<uint32_t>(r) & 0xFF) | ((static_cast<uint32_t>(g) & 0xFF) << 8) |
           ((static_cast<uint32_t>(b) & 0xFF) << 16);
}
inline int32_t RedOf(uint32_t ref) { return static_cast<int32_t>(ref & 0xFF); }
inline int32_t GreenOf(uint32_t ref) { return static_cast<int32_t>((ref >> 8) & 0xFF); }
inline int32_t BlueOf(uint32_t ref) { return static_cast<int32_t>((ref >> 16) & 0xFF); }

// ---- The window's texts ----
inline constexpr uint32_t kApplicationListCode = 15;
inline constexpr uint32_t kDocumentListCode = 3840;
inline constexpr uint32_t kMatchNameAndValue = 3855;  // same name, and for two RGB colours the same value
inline constexpr const char* kNoColorSelected = "No Color Selected.";
inline constexpr int kMessageInUse = 59395;
inline constexpr int kMessageDefaultAsBackground = 32907;
inline constexpr int kMessageNameTooLong = 32908;
inline constexpr int kMessageNameExists = 57638;
inline constexpr int kMessageWrongCharacter = 32909;
inline constexpr int kMessageNoName = 32910;
// The text of one of the messages above (empty for another id).
const char* MessageText(int id);

// The panel's value line of a colour: by its model, with "  (Process)" or "  (Spot)" behind.
std::string ValueLine(const color_unit_t& color);

// ---- Names ----
// The name cut to fit: while `fits` refuses it, its last byte goes; when any went, the last remaining byte
// becomes "..." and bytes before the dots go while it still does not fit.
std::string FitName(std::string_view name, const std::function<bool(std::string_view)>& fits);
// Adds a copy of the record to the table under a name unique in it: the name as it is, else "<name> - 2",
// "<name> - 3", ... with the base cut so that the whole stays within 63 bytes. False, adding nothing, when no
// unique name turns up in 10,000 tries or the table refuses the record.
bool AddUniqueColor(ceqn_color_table& table, color_unit_t record, uint32_t* outId);
// The check of an edited colour against the list's table: 0 when it passes, else the message id (the name too
// long, a matching colour under `mask`, a comma or bracket, an empty name, in that order). `name` is the name
// as typed (code page 1252 bytes), which may pass the record's field.
int ValidateColor(std::string_view name, const color_unit_t& record, const ceqn_color_table* table, uint32_t mask);

// ---- A colour list's rows and scrolling ----
struct ListRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool Contains(int32_t x, int32_t y) const { return x >= left && x < right && y >= top && y < bottom; }
};
// The rows that fit the client rectangle: 13 high on a 15-pixel pitch, inset 4 left, 2 top and 3 right.
std::vector<ListRect> ListRows(const ListRect& client);
// The first row held in range for a count and the visible rows.
int32_t ClampFirstRow(int32_t firstRow, int32_t count, int32_t visibleRows);
// The selection moved into the visible rows (-1 stays -1).
int32_t KeepSelectionVisible(int32_t selection, int32_t firstRow, int32_t visibleRows);
struct ListScroll {
    int32_t minimum = 0, maximum = 0, page = 0, position = 0;
};
ListScroll ListScrollInfo(bool hasTable, int32_t count, int32_t firstRow, int32_t visibleRows);

// ---- The colour editor's values ----
inline constexpr int32_t kModeRgb = 0, kModeCmyk = 1, kModeGray = 2, kModeWeb = 3;
inline constexpr const char* kModeTexts[4] = {"RGB", "CMYK", "Gray", "Web (RGB)"};

struct ColourEditorValues {
    std::string name;
    std::string savedName;
    int32_t mode = kModeRgb;
    int32_t webIndex = 0;            // 0 "Custom color", n the web colour n
    int32_t lastPickedWebIndex = 0;  // what the user last chose in the web list
    int32_t values[4] = {0, 0, 0, 0};
    int32_t separationIndex = 0;  // 0 process, 1 spot
    int32_t overprintIndex = 0;   // 0 default, 1 off, 2 on
    bool autoName = false;
    uint32_t display = 0;  // 0x00BBGGRR
    std::string webNames;  // the second-name text

    // A new colour, or one from a record.
    static ColourEditorValues ForNew();
    static ColourEditorValues FromRecord(const color_unit_t& record);
    // Stores the values in a record (its tint and other fields stay as they were).
    void StoreInto(color_unit_t& record) const;

    int32_t Maximum() const { return mode == kModeRgb || mode == kModeWeb ? 255 : 100; }
    // The mode switched: the colour as it stood converted into the new mode's values.
    void ChangeMode(int32_t newMode);
    // Value k (0..3) typed; false, with the value unchanged, above the maximum.
    bool ChangeValue(int k, uint64_t typed);
    // An entry of the web list picked (0 keeps the values).
    void PickWeb(int32_t index);
    // Automatic naming switched on or off.
    void SetAutoName(bool on);
    // The separation chosen.
    void SetSeparationIndex(int32_t index);
    // A colour picked from the colour dialog (0x00BBGGRR).
    void PickColor(uint32_t colorRef);

    std::string AutoName() const;
    uint32_t ComputeColor() const;
    // The web list's entry and the second-name text for the values.
    void MatchWebNames();
    // The unit text behind value k in the Web mode: "(0x%02X)".
    std::string HexUnit(int k) const;
    // Which values, labels and units the mode shows.
    bool ValueShown(int k) const;
    bool UnitShown(int k) const;
    const char* Label(int k) const;
};

}  // namespace colour_rules
