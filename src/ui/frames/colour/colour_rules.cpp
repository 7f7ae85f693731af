/*
 * Does the colour window's work that needs no widget: web colour lookup, texts, naming and
 * checking of colours, row layout and scrolling, and the editor's state. The editor's data runs in
 * a circle: FromRecord turns 16-bit channels into bytes or percentages, the change methods edit
 * those, and StoreInto turns them back into channels. ChangeMode, ChangeValue, PickWeb and
 * PickColor also bring the web match, the automatic name and the display colour up to date.
 * StoreInto copies name and display as they stand, so it relies on that having been done.
 */
#include "ui/frames/colour/colour_rules.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "foundation/helpers.h"
#include "platform/text_routines.h"

namespace colour_rules {

// The first field is the row index plus one, the same numbering as webIndex, where 0 stands for no
// match. Values hold red in the high byte, as PickWeb splits them. Some values appear under two
// names, such as Aqua and Cyan, but none under three, so MatchWebNames needs just two lookups.
const WebColor WebColorTable[kWebColorCount] = {
    {1, "AliceBlue", 0xF0F8FF},
    {2, "AntiqueWhite", 0xFAEBD7},
    {3, "Aqua", 0x00FFFF},
    {4, "Aquamarine", 0x7FFFD4},
    {5, "Azure", 0xF0FFFF},
    {6, "Beige", 0xF5F5DC},
    {7, "Bisque", 0xFFE4C4},
    {8, "Black", 0x000000},
    {9, "BlanchedAlmond", 0xFFEBCD},
    {10, "Blue", 0x0000FF},
    {11, "BlueViolet", 0x8A2BE2},
    {12, "Brown", 0xA52A2A},
    {13, "BurlyWood", 0xDEB887},
    {14, "CadetBlue", 0x5F9EA0},
    {15, "Chartreuse", 0x7FFF00},
    {16, "Chocolate", 0xD2691E},
    {17, "Coral", 0xFF7F50},
    {18, "CornflowerBlue", 0x6495ED},
    {19, "Cornsilk", 0xFFF8DC},
    {20, "Crimson", 0xDC143C},
    {21, "Cyan", 0x00FFFF},
    {22, "DarkBlue", 0x00008B},
    {23, "DarkCyan", 0x008B8B},
    {24, "DarkGoldenrod", 0xB8860B},
    {25, "DarkGray", 0xA9A9A9},
    {26, "DarkGreen", 0x006400},
    {27, "DarkGrey", 0xA9A9A9},
    {28, "DarkKhaki", 0xBDB76B},
    {29, "DarkMagenta", 0x8B008B},
    {30, "DarkOliveGreen", 0x556B2F},
    {31, "DarkOrange", 0xFF8C00},
    {32, "DarkOrchid", 0x9932CC},
    {33, "DarkRed", 0x8B0000},
    {34, "DarkSalmon", 0xE9967A},
    {35, "DarkSeaGreen", 0x8FBC8F},
    {36, "DarkSlateBlue", 0x483D8B},
    {37, "DarkSlateGray", 0x2F4F4F},
    {38, "DarkSlateGrey", 0x2F4F4F},
    {39, "DarkTurquoise", 0x00CED1},
    {40, "DarkViolet", 0x9400D3},
    {41, "DeepPink", 0xFF1493},
    {42, "DeepSkyBlue", 0x00BFFF},
    {43, "DimGray", 0x696969},
    {44, "DimGrey", 0x696969},
    {45, "DodgerBlue", 0x1E90FF},
    {46, "FireBrick", 0xB22222},
    {47, "FloralWhite", 0xFFFAF0},
    {48, "ForestGreen", 0x228B22},
    {49, "Fuchsia", 0xFF00FF},
    {50, "Gainsboro", 0xDCDCDC},
    {51, "GhostWhite", 0xF8F8FF},
    {52, "Gold", 0xFFD700},
    {53, "Goldenrod", 0xDAA520},
    {54, "Gray", 0x808080},
    {55, "Green", 0x008000},
    {56, "GreenYellow", 0xADFF2F},
    {57, "Grey", 0x808080},
    {58, "Honeydew", 0xF0FFF0},
    {59, "HotPink", 0xFF69B4},
    {60, "IndianRed", 0xCD5C5C},
    {61, "Indigo", 0x4B0082},
    {62, "Ivory", 0xFFFFF0},
    {63, "Khaki", 0xF0E68C},
    {64, "Lavender", 0xE6E6FA},
    {65, "LavenderBlush", 0xFFF0F5},
    {66, "LawnGreen", 0x7CFC00},
    {67, "LemonChiffon", 0xFFFACD},
    {68, "LightBlue", 0xADD8E6},
    {69, "LightCoral", 0xF08080},
    {70, "LightCyan", 0xE0FFFF},
    {71, "LightGoldenrodYellow", 0xFAFAD2},
    {72, "LightGray", 0xD3D3D3},
    {73, "LightGreen", 0x90EE90},
    {74, "LightGrey", 0xD3D3D3},
    {75, "LightPink", 0xFFB6C1},
    {76, "LightSalmon", 0xFFA07A},
    {77, "LightSeaGreen", 0x20B2AA},
    {78, "LightSkyBlue", 0x87CEFA},
    {79, "LightSlateGray", 0x778899},
    {80, "LightSlateGrey", 0x778899},
    {81, "LightSteelBlue", 0xB0C4DE},
    {82, "LightYellow", 0xFFFFE0},
    {83, "Lime", 0x00FF00},
    {84, "LimeGreen", 0x32CD32},
    {85, "Linen", 0xFAF0E6},
    {86, "Magenta", 0xFF00FF},
    {87, "Maroon", 0x800000},
    {88, "MediumAquamarine", 0x66CDAA},
    {89, "MediumBlue", 0x0000CD},
    {90, "MediumOrchid", 0xBA55D3},
    {91, "MediumPurple", 0x9370DB},
    {92, "MediumSeaGreen", 0x3CB371},
    {93, "MediumSlateBlue", 0x7B68EE},
    {94, "MediumSpringGreen", 0x00FA9A},
    {95, "MediumTurquoise", 0x48D1CC},
    {96, "MediumVioletRed", 0xC71585},
    {97, "MidnightBlue", 0x191970},
    {98, "MintCream", 0xF5FFFA},
    {99, "MistyRose", 0xFFE4E1},
    {100, "Moccasin", 0xFFE4B5},
    {101, "NavajoWhite", 0xFFDEAD},
    {102, "Navy", 0x000080},
    {103, "OldLace", 0xFDF5E6},
    {104, "Olive", 0x808000},
    {105, "OliveDrab", 0x6B8E23},
    {106, "Orange", 0xFFA500},
    {107, "OrangeRed", 0xFF4500},
    {108, "Orchid", 0xDA70D6},
    {109, "PaleGoldenrod", 0xEEE8AA},
    {110, "PaleGreen", 0x98FB98},
    {111, "PaleTurquoise", 0xAFEEEE},
    {112, "PaleVioletRed", 0xDB7093},
    {113, "PapayaWhip", 0xFFEFD5},
    {114, "PeachPuff", 0xFFDAB9},
    {115, "Peru", 0xCD853F},
    {116, "Pink", 0xFFC0CB},
    {117, "Plum", 0xDDA0DD},
    {118, "PowderBlue", 0xB0E0E6},
    {119, "Purple", 0x800080},
    {120, "Red", 0xFF0000},
    {121, "RosyBrown", 0xBC8F8F},
    {122, "RoyalBlue", 0x4169E1},
    {123, "SaddleBrown", 0x8B4513},
    {124, "Salmon", 0xFA8072},
    {125, "SandyBrown", 0xF4A460},
    {126, "SeaGreen", 0x2E8B57},
    {127, "Seashell", 0xFFF5EE},
    {128, "Sienna", 0xA0522D},
    {129, "Silver", 0xC0C0C0},
    {130, "SkyBlue", 0x87CEEB},
    {131, "SlateBlue", 0x6A5ACD},
    {132, "SlateGray", 0x708090},
    {133, "SlateGrey", 0x708090},
    {134, "Snow", 0xFFFAFA},
    {135, "SpringGreen", 0x00FF7F},
    {136, "SteelBlue", 0x4682B4},
    {137, "Tan", 0xD2B48C},
    {138, "Teal", 0x008080},
    {139, "Thistle", 0xD8BFD8},
    {140, "Tomato", 0xFF6347},
    {141, "Turquoise", 0x40E0D0},
    {142, "Violet", 0xEE82EE},
    {143, "Wheat", 0xF5DEB3},
    {144, "White", 0xFFFFFF},
    {145, "WhiteSmoke", 0xF5F5F5},
    {146, "Yellow", 0xFFFF00},
    {147, "YellowGreen", 0x9ACD32},
};

int32_t FindWebColor(uint32_t rgb) { return FindWebColorFrom(0, rgb); }

int32_t FindWebColorFrom(int32_t start, uint32_t rgb) {
    // A start just past the table is a normal call: after a match in the last row, 146,
    // MatchWebNames asks from 147 and gets -1.
    if (start < 0 || start >= kWebColorCount) {
        return -1;
    }
    for (int32_t i = start; i < kWebColorCount; ++i) {
        if (WebColorTable[i].rgb == rgb) {
            return i;
        }
    }
    return -1;
}

// An id without a text gives an empty string, so the result is never null.
const char* MessageText(int id) {
    switch (id) {
    case kMessageInUse:
        return "Can not delete the color. The color is being \nused in this document. Please set to other \ncolor "
               "from the document and try again.";
    case kMessageDefaultAsBackground:
        return "The default Text color can not be used as a background color.\n\nPlease create a new black color "
               "with a different name if necessary.";
    case kMessageNameTooLong:
        return "Name length is too long!";
    case kMessageNameExists:
        return "This color name already exists. Use other name.";
    case kMessageWrongCharacter:
        return "Inserted color name has a wrong character.\n( '(', ')', ',' )";
    case kMessageNoName:
        return "Insert color name please.";
    default:
        return "";
    }
}

namespace {

// Channels span 0 to 65535. A channel of 32896 gives 128, and Channel(128 / 255.0) gives 32896
// again, so byte values survive a round trip through a record.
int32_t Byte(uint16_t channel) { return RoundToInt(static_cast<float>(channel / 65535.0 * 255.0)); }
int32_t Percent(uint16_t channel) { return RoundToInt(static_cast<float>(channel / 65535.0 * 100.0)); }
// The clamp comes before the narrowing cast, because a fraction above 1 would wrap: 1.2 gives
// 78642, which is held at 65535.
uint16_t Channel(double fraction) {
    return static_cast<uint16_t>(std::clamp<int32_t>(RoundToInt(static_cast<float>(fraction * 65535.0)), 0, 65535));
}

// The values go straight to snprintf, so their types must match the format. Output beyond 159
// characters is cut off, and the buffer stays terminated.
std::string Format(const char* format, auto... values) {
    char buffer[160];
    std::snprintf(buffer, sizeof(buffer), format, values...);
    return buffer;
}

}  // namespace

std::string ValueLine(const color_unit_t& c) {
    std::string line;
    switch (c.model) {
    case color_unit_t::kModelRgb:
        line = Format("RGB :  %d,  %d,  %d", Byte(c.channels[0]), Byte(c.channels[1]), Byte(c.channels[2]));
        break;
    case color_unit_t::kModelCmyk:
        line = Format("CMYK :  %d%%,  %d%%,  %d%%,  %d%%", Percent(c.channels[0]), Percent(c.channels[1]),
                      Percent(c.channels[2]), Percent(c.channels[3]));
        break;
    case color_unit_t::kModelGray:
        // The grey channel holds lightness while the text shows the amount of black, so a full
        // channel of 65535 prints 0%.
        line = Format("Gray :  %d%%", 100 - Percent(c.channels[0]));
        break;
    case color_unit_t::kModelRgb2:
        line = Format(" Web RGB :  #%02X %02X %02X", Byte(c.channels[0]), Byte(c.channels[1]), Byte(c.channels[2]));
        break;
    default:
        line = Format("Unknown Color format :  %d, %d, %d", Byte(c.channels[0]), Byte(c.channels[1]),
                      Byte(c.channels[2]));
        break;
    }
    // A separation that is neither process nor spot adds no suffix; grey colours written by
    // StoreInto are of that kind.
    if (Separation(c) == kSeparationProcess) {
        line += "  (Process)";
    } else if (Separation(c) == kSeparationSpot) {
        line += "  (Spot)";
    }
    return line;
}

namespace {

// The longest prefix of `text`, at most `limit` bytes, whose form passes `fits`; widths grow with the length, so
// the search halves the range each time.
size_t LongestFitting(std::string_view text, size_t limit, const std::function<bool(std::string_view)>& fits) {
    size_t low = 0, high = std::min(limit, text.size());
    while (low < high) {
        // Rounding up makes the search end: with low 3 and high 4, rounding down would try 3 again
        // and again. It also means the empty prefix is never tested, so a result of 0 says that no
        // tested prefix fitted.
        const size_t mid = (low + high + 1) / 2;
        if (fits(text.substr(0, mid))) {
            low = mid;
        } else {
            high = mid - 1;
        }
    }
    return low;
}

}  // namespace

// With room for 8 equally wide characters, "DarkGoldenrod" is first cut to the 8 bytes "DarkGold".
// The base becomes "DarkGol", and its longest prefix that fits together with the dots has 5 bytes,
// giving "DarkG...".
std::string FitName(std::string_view name, const std::function<bool(std::string_view)>& fits) {
    if (name.empty() || fits(name)) {
        return std::string(name);
    }
    // The name loses its last bytes until it fits; then its last remaining byte gives way to the dots, and bytes
    // before them go while it still does not fit.
    const size_t kept = LongestFitting(name, name.size() - 1, fits);
    // Not even one byte fits, so the dots are returned without a test of whether they fit
    // themselves.
    if (kept == 0) {
        return "...";
    }
    const std::string_view base = name.substr(0, kept - 1);
    const size_t withDots = LongestFitting(base, base.size(), [&fits](std::string_view prefix) {
        // The joined string is a temporary that lives until the call returns, so fits must not
        // keep the view it is given.
        return fits(std::string(prefix) + "...");
    });
    return std::string(base.substr(0, withDots)) + "...";
}

// The record is taken by value, so the caller's copy keeps its name even when the stored colour is
// renamed. The result is false when the tries run out or when AddNew refuses the record.
bool AddUniqueColor(ceqn_color_table& table, color_unit_t record, uint32_t* outId) {
    record.name[color_unit_t::kNameBytes - 1] = '\0';
    // Each try starts again from this original name, so suffixes do not pile up: "Red" becomes
    // "Red - 2" and then "Red - 3", not "Red - 2 - 3".
    const std::string base(record.name);
    constexpr int kTries = 10000;
    for (int n = 1; table.FindMatch(&record, nullptr, ceqn_color_table::kMatchName); ++n) {
        // The last suffix tried is " - 10000"; if that name is taken too, nothing is added.
        if (n >= kTries) {
            return false;
        }
        const std::string suffix = " - " + std::to_string(n + 1);
        // A name that would pass the field keeps its suffix: the base gives way.
        const size_t room = color_unit_t::kNameBytes - 1 - std::min(suffix.size(), size_t{63});
        // For the four bytes of " - 2" the base may keep kNameBytes - 5 bytes, which leaves one
        // byte for the terminator.
        record.SetName((base.substr(0, room) + suffix).c_str());
    }
    return table.AddNew(&record, outId);
}

// Returns the id of the first failed check, or 0 when all pass. The order decides which message
// wins: a name that is both taken and contains a comma is reported as taken.
int ValidateColor(std::string_view name, const color_unit_t& record, const ceqn_color_table* table, uint32_t mask) {
    if (name.size() > color_unit_t::kNameBytes - 1) {
        return kMessageNameTooLong;
    }
    // The comparison uses the record under the mask and not the name argument, so the caller has
    // to put the name into the record for a name check to see it. Without a table this check is
    // skipped.
    if (table != nullptr && table->FindMatch(&record, nullptr, mask)) {
        return kMessageNameExists;
    }
    if (HasCommaOrBracket(name)) {
        return kMessageWrongCharacter;
    }
    if (name.empty()) {
        return kMessageNoName;
    }
    return 0;
}

// ---- List rows and scrolling ----

std::vector<ListRect> ListRows(const ListRect& client) {
    std::vector<ListRect> rows;
    // Rows are 13 pixels high and start 15 pixels apart.
    ListRect row{client.left + 4, client.top + 2, client.right - 3, client.top + 15};
    // Just the rows that fit completely are listed. A client from 0 to 60 takes the bottoms 15, 30
    // and 45, while 60 is not below 59; a very low client gives no rows at all.
    while (row.bottom < client.bottom - 1) {
        rows.push_back(row);
        row.top += 15;
        row.bottom += 15;
    }
    return rows;
}

// The last page stays full where possible: with 20 colours and 8 rows the result is at most 12. A
// list shorter than the view starts at 0.
int32_t ClampFirstRow(int32_t firstRow, int32_t count, int32_t visibleRows) {
    if (firstRow < 0 || count < visibleRows) {
        return 0;
    }
    return std::min(firstRow, count - visibleRows);
}

// Moves the selection into the view, not the view to the selection. With first row 5 and 8 rows
// the view covers 5 to 12, so 3 becomes 5 and 15 becomes 12. A negative selection means none and
// stays as it is.
int32_t KeepSelectionVisible(int32_t selection, int32_t firstRow, int32_t visibleRows) {
    if (selection < 0) {
        return selection;
    }
    if (selection < firstRow) {
        return firstRow;
    }
    // With no visible rows the lower edge would be firstRow - 1, possibly -1, so that limit is
    // skipped.
    if (visibleRows > 0 && selection > firstRow + visibleRows - 1) {
        return firstRow + visibleRows - 1;
    }
    return selection;
}

ListScroll ListScrollInfo(bool hasTable, int32_t count, int32_t firstRow, int32_t visibleRows) {
    ListScroll s;
    if (!hasTable) {
        return s;
    }
    s.maximum = count;
    // When the rows reach past the last colour, the maximum is raised to the end of the view. With
    // 3 colours, 8 rows and first row 0 it becomes 8, and 8 less a page of 9 plus 1 leaves 0 as
    // the last position.
    if (count - firstRow < visibleRows) {
        s.maximum = firstRow + visibleRows;
    }
    // One more than the visible rows, because the maximum is the count itself and not the last
    // index; maximum - page + 1 then equals count - visibleRows.
    s.page = visibleRows + 1;
    s.position = firstRow;
    return s;
}

// ---- The editor ----

ColourEditorValues ColourEditorValues::ForNew() { return ColourEditorValues{}; }

// Builds the editor's state from a stored colour. The display colour is computed from the
// converted values and not taken from record.rgb.
ColourEditorValues ColourEditorValues::FromRecord(const color_unit_t& record) {
    ColourEditorValues v;
    char name[color_unit_t::kNameBytes];
    std::memcpy(name, record.name, sizeof(name));
    // The stored name may lack a terminator, so the copy gets one before it becomes a string.
    name[sizeof(name) - 1] = '\0';
    v.name = v.savedName = name;
    // A model the editor does not know is shown as RGB with no values.
    v.mode = record.model >= 1 && record.model <= 4 ? record.model - 1 : kModeRgb;
    v.separationIndex = Separation(record) == kSeparationSpot ? 1 : 0;
    // Stored overprint values 1 to 3 become the indices 0 to 2, and other values become index 0;
    // StoreInto adds the one again.
    v.overprintIndex = Overprint(record) >= 1 && Overprint(record) <= 3 ? Overprint(record) - 1 : 0;
    switch (record.model) {
    case color_unit_t::kModelRgb:
    case color_unit_t::kModelRgb2:
        for (int i = 0; i < 3; ++i) {
            v.values[i] = Byte(record.channels[i]);
        }
        break;
    case color_unit_t::kModelCmyk:
        for (int i = 0; i < 4; ++i) {
            v.values[i] = Percent(record.channels[i]);
        }
        break;
    case color_unit_t::kModelGray:
        v.values[0] = 100 - Percent(record.channels[0]);
        break;
    default:
        break;
    }
    // This comes last because ComputeColor reads both the mode and the values.
    v.display = v.ComputeColor();
    return v;
}

// Writes the editor's state in the units of the current mode, so mode and values must belong
// together when it is called.
void ColourEditorValues::StoreInto(color_unit_t& record) const {
    record.model = static_cast<uint16_t>(mode + 1);
    // Index 0 or 1 is stored as 1 or 2. The grey and default branches below replace it, so this
    // call has to come before the switch.
    SetSeparation(record, static_cast<uint16_t>(separationIndex + 1));
    record.rgb = display;
    SetOverprint(record, overprintIndex + 1);
    record.SetName(name.c_str());
    switch (mode) {
    case kModeRgb:
    case kModeWeb:
        for (int i = 0; i < 3; ++i) {
            record.channels[i] = Channel(values[i] / 255.0);
        }
        break;
    case kModeCmyk:
        for (int i = 0; i < 4; ++i) {
            record.channels[i] = Channel(values[i] / 100.0);
        }
        break;
    case kModeGray:
        std::fill(std::begin(record.channels), std::end(record.channels), uint16_t{0});
        // The editor holds the amount of black and the channel holds lightness: 20% black is
        // stored as 0.8 * 65535 = 52428, which FromRecord reads back as 20.
        record.channels[0] = Channel((100 - values[0]) / 100.0);
        SetSeparation(record, kSeparationNone);
        break;
    default:
        std::fill(std::begin(record.channels), std::end(record.channels), uint16_t{0});
        SetSeparation(record, kSeparationNone);
        break;
    }
}

// Converts the values by way of a temporary record, so the record's conversions serve all pairs of
// modes.
void ColourEditorValues::ChangeMode(int32_t newMode) {
    color_unit_t record{};
    // The values are stored while mode still names their old units; with the new mode already set,
    // a red of 255 would be taken for a percentage.
    StoreInto(record);
    mode = std::clamp(newMode, kModeRgb, kModeWeb);
    switch (mode) {
    case kModeRgb:
    case kModeWeb:
        ceqn_color_table::GetRgb(record, &values[0], &values[1], &values[2]);
        break;
    case kModeCmyk:
        ceqn_color_table::GetCmykPercent(record, &values[0], &values[1], &values[2], &values[3]);
        break;
    default:
        ceqn_color_table::GetGrayPercent(record, &values[0], &values[1]);
        break;
    }
    if (mode == kModeWeb) {
        // The match needs the converted values, so it follows the switch.
        MatchWebNames();
    }
    if (autoName) {
        name = AutoName();
    }
    display = ComputeColor();
}

// Takes one typed number for field k. A refused number returns false before anything has changed,
// so the caller can go back to the old value.
bool ColourEditorValues::ChangeValue(int k, uint64_t typed) {
    if (k < 0 || k > 3) {
        return false;
    }
    // The comparison is made in 64 bits, ahead of the narrowing cast; 4294967296 is refused here
    // instead of being cut down to 0.
    if (typed > static_cast<uint64_t>(Maximum())) {
        return false;
    }
    values[k] = static_cast<int32_t>(typed);
    if (k == 0 && mode == kModeGray) {
        // The second grey field is brightness, the complement of black: 30 typed for black gives
        // 70.
        values[1] = 100 - values[0];
    }
    if (k < 3 && mode == kModeWeb) {
        MatchWebNames();
    }
    display = ComputeColor();
    if (autoName) {
        name = AutoName();
    }
    return true;
}

// Takes a position in the web list, where 0 is the entry without a colour and 1 to 147 stand for
// table rows 0 to 146. Position 0 leaves the values alone.
void ColourEditorValues::PickWeb(int32_t index) {
    if (index < 0 || index > kWebColorCount) {
        return;
    }
    // lastPickedWebIndex must be set before ChangeMode, since in web mode MatchWebNames uses it to
    // choose between two names of one value.
    webIndex = lastPickedWebIndex = index;
    if (index >= 1) {
        const uint32_t rgb = WebColorTable[index - 1].rgb;
        values[0] = static_cast<int32_t>((rgb >> 16) & 0xFF);
        values[1] = static_cast<int32_t>((rgb >> 8) & 0xFF);
        values[2] = static_cast<int32_t>(rgb & 0xFF);
    }
    // Passing the current mode converts nothing to other units but refreshes the automatic name,
    // the display colour and, in web mode, the match.
    ChangeMode(mode);
}

// Switching on puts the current name aside before the generated one replaces it, and switching off
// brings it back.
void ColourEditorValues::SetAutoName(bool on) {
    autoName = on;
    if (on) {
        savedName = name;
        name = AutoName();
    } else {
        name = savedName;
    }
}

void ColourEditorValues::SetSeparationIndex(int32_t index) {
    separationIndex = index == 1 ? 1 : 0;
    if (autoName) {
        name = AutoName();
    }
}

// Takes over a colour chosen as a whole and derives the values of the current mode from it.
void ColourEditorValues::PickColor(uint32_t colorRef) {
    // The picked colour is kept exactly. Computing it again from the values could shift it,
    // because CMYK percentages are rounded to whole numbers.
    display = colorRef;
    const int32_t r = RedOf(colorRef), g = GreenOf(colorRef), b = BlueOf(colorRef);
    switch (mode) {
    case kModeCmyk: {
        const uint16_t rgb[3] = {Channel(r / 255.0), Channel(g / 255.0), Channel(b / 255.0)};
        uint16_t cmyk[4];
        color_unit_t::RgbToCmyk(rgb, cmyk);
        for (int i = 0; i < 4; ++i) {
            values[i] = Percent(cmyk[i]);
        }
        break;
    }
    case kModeGray: {
        // The weights add up to 1, so white gives 100. Pure green gives 59, which makes the black
        // value 41.
        const int32_t light = RoundToInt(static_cast<float>((0.3 * r + 0.59 * g + 0.11 * b) / 255.0 * 100.0));
        values[0] = 100 - light;
        values[1] = light;
        break;
    }
    default:
        values[0] = r;
        values[1] = g;
        values[2] = b;
        break;
    }
    if (mode == kModeWeb) {
        MatchWebNames();
    }
    if (autoName) {
        name = AutoName();
    }
}

std::string ColourEditorValues::AutoName() const {
    std::string text;
    switch (mode) {
    case kModeCmyk:
        text = Format("C=%d M=%d Y=%d K=%d", values[0], values[1], values[2], values[3]);
        break;
    case kModeGray:
        // Grey returns early and so never gets the spot prefix, in line with StoreInto, which
        // stores grey without a separation.
        return Format("Gray=%d", values[0]);
    case kModeWeb:
        text = Format("Web #%02X%02X%02X", values[0] & 0xFF, values[1] & 0xFF, values[2] & 0xFF);
        break;
    default:
        text = Format("R=%d G=%d B=%d", values[0], values[1], values[2]);
        break;
    }
    return separationIndex == 1 ? "SPOT " + text : text;
}

// Turns the values into a display colour without changing any field. CMYK goes through 16-bit
// channels because CmykToRgb works on those.
uint32_t ColourEditorValues::ComputeColor() const {
    switch (mode) {
    case kModeCmyk: {
        uint16_t cmyk[4];
        for (int i = 0; i < 4; ++i) {
            cmyk[i] = Channel(values[i] / 100.0);
        }
        uint16_t rgb[3];
        color_unit_t::CmykToRgb(cmyk, rgb);
        return MakeColorRef(Byte(rgb[0]), Byte(rgb[1]), Byte(rgb[2]));
    }
    case kModeGray: {
        // 20% black gives 80 * 255 / 100 = 204 for all three parts.
        const int32_t g = RoundToInt(static_cast<float>((100 - values[0]) * 255 / 100.0));
        return MakeColorRef(g, g, g);
    }
    default:
        return MakeColorRef(values[0], values[1], values[2]);
    }
}

// Finds the web names of the current values. webNames is filled just when two names share the
// value, and webIndex becomes 0 when there is none.
void ColourEditorValues::MatchWebNames() {
    webNames.clear();
    // Packs the values as in WebColorTable, red highest: 255, 165, 0 gives 0xFFA500, found in row
    // 105 as Orange, so webIndex becomes 106.
    const uint32_t value = static_cast<uint32_t>(values[0] % 256) * 65536u +
                           static_cast<uint32_t>(values[1] % 256) * 256u + static_cast<uint32_t>(values[2]);
    const int32_t i = FindWebColor(value);
    if (i < 0) {
        webIndex = 0;
        return;
    }
    const int32_t j = FindWebColorFrom(i + 1, value);
    if (j < 0) {
        webIndex = i + 1;
        return;
    }
    webNames = std::string("(") + WebColorTable[i].name + " =\n " + WebColorTable[j].name + ")";
    // The first name wins unless the second was the last one picked. After picking Cyan, 21, the
    // search finds Aqua in row 2 and Cyan in row 20, and 21 is kept; without this test the choice
    // would jump to Aqua, 3.
    webIndex = lastPickedWebIndex == j + 1 ? j + 1 : i + 1;
}

// A value of 255 gives "(0xFF)"; an index outside the four values gives an empty string.
std::string ColourEditorValues::HexUnit(int k) const {
    return k >= 0 && k < 4 ? Format("(0x%02X)", values[k] & 0xFF) : std::string();
}

// Says which of the four fields the mode uses: four for CMYK, two for grey (black and brightness),
// three otherwise.
bool ColourEditorValues::ValueShown(int k) const {
    switch (mode) {
    case kModeCmyk:
        return k >= 0 && k < 4;
    case kModeGray:
        return k >= 0 && k < 2;
    default:
        return k >= 0 && k < 3;
    }
}

// Matches ValueShown except in plain RGB mode, where no field has a unit.
bool ColourEditorValues::UnitShown(int k) const {
    switch (mode) {
    case kModeCmyk:
        return k >= 0 && k < 4;
    case kModeGray:
        return k >= 0 && k < 2;
    case kModeWeb:
        return k >= 0 && k < 3;
    default:
        return false;
    }
}

// Each table has four entries so that k from 0 to 3 stays in bounds in all modes, even for fields
// that ValueShown reports as hidden.
const char* ColourEditorValues::Label(int k) const {
    static constexpr const char* kRgb[4] = {"Red :", "Green :", "Blue :", "Black :"};
    static constexpr const char* kCmyk[4] = {"Cyan :", "Magenta :", "Yellow :", "Black :"};
    static constexpr const char* kGray[4] = {"Black :", "Brightness :", "Yellow :", "Black :"};
    if (k < 0 || k > 3) {
        return "";
    }
    switch (mode) {
    case kModeCmyk:
        return kCmyk[k];
    case kModeGray:
        return kGray[k];
    default:
        return kRgb[k];
    }
}

}  // namespace colour_rules
