// The rules of the format toolbar's boxes, the zoom box and the size window, kept apart from the widgets: the size
// lists of each length unit and the value of each item, the texts the boxes and the status bar show, the menu
// command of each style item, the style-set box's choices, the font box's list with its recent entries, typing
// completion, and the values of the size window.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace format_combos {

// ---- Size box ----
inline constexpr int kSizeItems = 10;
// The texts of the size list under a unit code (2 point, 3 Q, 4 millimetre, 5 inch, 6 pica; any other code
// lists points).
std::vector<std::string> SizeListTexts(uint32_t unit);
// The value (in the unit) of list index `index`; an index outside 0-9 takes the unit's middle value.
float SizeListValue(uint32_t unit, int index);
// The points an item applies: the value in the unit as points (Q, millimetres, inches and picas converted, any
// other unit's list being points already).
float SizeItemPoints(uint32_t unit, int index);
// The text the size box shows for a point size in the document's unit, with the equation's full size as the
// base; empty for a size of 0. `embeddedFrame`: picas as a plain number with " pc".
std::string SizeDisplayText(float points, uint32_t unit, float fullSizePoints, bool embeddedFrame);
// The texts the size box must show whole: every unit's list and a shown size of three digits before the point
// and three after in each unit's form.
std::vector<std::string> SizeBoxWidestTexts();
// The most characters a typed size may have (what the size reader takes).
inline constexpr int kMaxTypedSize = 255;

// ---- Style box and status text ----
inline constexpr int kStyleItems = 12;
extern const char* const kStyleItemTexts[kStyleItems];
// The menu command each style item runs: 0-7 the styles, 9 bold, 10 italic, 11 bold italic, anything else plain.
uint32_t StyleItemCommand(int index);
// The style item showing a font style (0 plain .. 3 bold italic); -1 for other codes.
int FontStyleItem(uint32_t fontStyle);
// The status text of a style code ("\t" + name); `uniform`: the style is the same over the whole selection.
// Nothing for codes without a text.
std::optional<std::string> StylePaneText(uint32_t styleIndex, bool uniform);

// ---- Zoom box ----
extern const char* const kZoomTexts[6];
// The fixed entry of a zoom (0-4), or -1.
int FixedZoomEntry(uint32_t zoom);
// The zoom an entry text asks for: the fixed texts exactly, any other its leading number (0 without one).
int32_t ZoomOfText(std::string_view text);
// The height of the zoom box's list: (count + 2) item heights (count at least 2) when that fits below and above
// the box on the screen; otherwise whole items fitting on the roomier side, when fewer.
int StatusDropHeight(int count, int itemHeight, int top, int bottom, int screenHeight);

// ---- Style-set box ----
inline constexpr int kStyleSetFixed = 5;
extern const char* const kStyleSetTexts[kStyleSetFixed];
inline constexpr const char* kDefaultSettingFile = "DefaultSetting7.5.qxd";
inline constexpr const char* kStyleSetExtension = ".qxs";
inline constexpr uint32_t kStyleSetDialogCommand = 32900;
enum class StyleSetAction { None, Dialog, Factory, DefaultFile, File };
struct StyleSetChoice {
    StyleSetAction action = StyleSetAction::None;
    std::string file;       // the file name for DefaultFile and File
    bool showFirst = false;  // the box goes back to entry 0
};
// What picking entry `index` with text `text` does.
StyleSetChoice ChooseStyleSet(int index, std::string_view text);
// The names the style-set box lists for the file names of a folder: "*.qxs" files without the extension, in the
// order given.
std::vector<std::string> StyleSetNames(const std::vector<std::string>& fileNames);

// ---- Completion ----
// The first text beginning with `typed` (ASCII case ignored); -1 when none (or `typed` is empty).
int FindPrefix(const std::vector<std::string_view>& texts, std::string_view typed);
// Whole names equal, ASCII case ignored.
bool SameName(std::string_view a, std::string_view b);

// ---- Font box ----
inline constexpr int kMaxRecentFonts = 6;
inline constexpr const char* kBlankFontEntry = "  ";
inline constexpr const char* kDefaultFace = "QXTimes";
// The font box's list: up to six recent names at the top, then every face in sorted order, then (in the toolbar)
// the blank entry. A face is listed once among the sorted ones; the map tells each face's type (1 TrueType or
// CFF, 2 other outline) and whether it is recent.
class FontBoxList {
public:
    struct Item {
        std::string name;
        bool recent = false;
    };
    struct Face {
        uint32_t type = 0;
        bool recent = false;
    };
    // Lists the faces in `order` (a face already there keeps its place); `less` sorts the new ones.
    void Fill(const std::vector<std::pair<std::string, uint32_t>>& faces,
              const std::function<bool(const std::string&, const std::string&)>& less);
    void AppendBlank();
    // Moves a face to the top of the recent list; the index it is shown at (0), or -1 for a face not listed.
    int Promote(std::string_view name);
    // The entry holding exactly the name (ASCII case ignored), recent entries first; -1 when none.
    int Find(std::string_view name) const;
    const std::vector<Item>& Items() const { return items_; }
    const Face* FaceOf(std::string_view name) const;
    int RecentCount() const;

private:
    static std::string Key(std::string_view name);
    std::vector<Item> items_;
    std::unordered_map<std::string, Face> faces_;  // by Key
};

// ---- Separator box ----
// The rows a separator line is drawn under: each recorded position (negative: counted from the end, p + count - 1)
// that lies before the last row.
std::vector<int> SeparatorRows(const std::vector<int>& positions, int count);

// ---- Size window ----
inline constexpr int kSizeBarUnits = 5;
extern const char* const kSizeBarUnitTexts[kSizeBarUnits];
// The unit code of a unit box entry (0 for none).
uint32_t SizeBarUnitCode(int index);
struct SizeBarInput {
    uint32_t zoom = 0;  // percent
    int32_t width = 0;  // pixels at that zoom
    int32_t height = 0;
    int32_t baseline = 0;
    // The export margins as spacing entries: unit code and value.
    struct Length {
        uint32_t unit = 2;
        float value = 0.0f;
    };
    Length left, right, top, bottom;
};
// The seven texts: width, height, baseline, then top, left, right and bottom margins. All empty at zoom 0.
struct SizeBarTexts {
    std::string width, height, baseline, top, left, right, bottom;
};
SizeBarTexts SizeBarValues(const SizeBarInput& input, uint32_t unit);
// The whole picas and points of a length in points, rounded to a whole point: "%0dp%0d".
std::string PicaText(float points);

// ---- Colours ----
// The colour the colour window is given: the current colour, or -1 when the selection mixes colours.
int32_t ShownColourId(uint32_t colourId, uint32_t knownMask);

}  // namespace format_combos
