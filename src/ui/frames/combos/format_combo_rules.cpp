/*
 * Holds the decisions behind the toolbar's and status bar's boxes and the size window as plain
 * functions on numbers and strings, apart from the widgets. The size functions pick a list by unit
 * and turn its values into texts or points; the style, zoom and style-set functions map between
 * entries, texts and commands. SameName and FindPrefix give the name matching, without regard to
 * ASCII case, that completion and the font list rely on. FontBoxList keeps two structures in step:
 * the rows in display order and a map from lower-case name to type and recent flag.
 */
#include "ui/frames/combos/format_combo_rules.h"

#include <algorithm>
#include <cstdio>

#include "foundation/c_locale.h"
#include "foundation/helpers.h"
#include "model/unit.h"
#include "platform/size_fields.h"

namespace format_combos {

namespace {

// The ten sizes offered for one unit, and in outside the value that stands in when no row is
// chosen.
struct SizeList {
    uint32_t unit;
    float values[kSizeItems];
    float outside;
};

// The pica row is written in twelfths, so it offers the same sizes as the point list: 14.0f / 12
// is 14 points.
constexpr SizeList kSizeLists[] = {
    {cunit::kQ, {7, 9, 10, 11, 12, 13, 14, 15, 16, 24}, 14},
    {cunit::kMillimetre, {2, 2.5f, 3, 3.5f, 4, 4.5f, 5, 6, 7, 8}, 5},
    {cunit::kInch, {0.075f, 0.1f, 0.125f, 0.15f, 0.175f, 0.2f, 0.225f, 0.25f, 0.3f, 0.35f}, 0.2f},
    {cunit::kPica,
     {6.0f / 12, 7.0f / 12, 8.0f / 12, 9.0f / 12, 10.0f / 12, 11.0f / 12, 1, 14.0f / 12, 1.5f, 2},
     1},
};
// Also serves every unit that has no row in the table above.
constexpr SizeList kPointList = {cunit::kPoint, {6, 7, 8, 9, 10, 11, 12, 14, 18, 24}, 12};

const SizeList& ListOf(uint32_t unit) {
    for (const SizeList& list : kSizeLists) {
        if (list.unit == unit) {
            return list;
        }
    }
    return kPointList;
}

// Only A to Z change; bytes above 127 stay as they are, so accented letters match only in the same
// case.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// "%.3f" with its trailing zeros and then a bare point removed.
std::string ThreeDecimals(float value) {
    std::string out = FixedCLocale(static_cast<double>(value), 3);
    // Without a point the zeros belong to the number and must stay, or "100" would become "1".
    // "12.500" becomes "12.5" and "12.000" becomes "12".
    if (out.find('.') != std::string::npos) {
        while (!out.empty() && out.back() == '0') {
            out.pop_back();
        }
        if (!out.empty() && out.back() == '.') {
            out.pop_back();
        }
    }
    return out;
}

}  // namespace

// ---- Size box ----

std::vector<std::string> SizeListTexts(uint32_t unit) {
    const SizeList& list = ListOf(unit);
    std::vector<std::string> texts;
    texts.reserve(kSizeItems);
    const CLocaleScope cLocale;  // read back in the C locale
    char text[64];
    for (float v : list.values) {
        // Switches on the unit of the list found, not the one asked for, so an unknown unit gets "
        // pt" with its point values.
        switch (list.unit) {
        case cunit::kQ:
            std::snprintf(text, sizeof text, "%d %s", static_cast<int>(v), "q");
            break;
        case cunit::kMillimetre:
            // %g prints no trailing zeros and rounds to six digits, so 2.5f gives "2.5 mm" and
            // 0.075f gives "0.075 in".
            std::snprintf(text, sizeof text, "%g mm", static_cast<double>(v));
            break;
        case cunit::kInch:
            std::snprintf(text, sizeof text, "%g in", static_cast<double>(v));
            break;
        case cunit::kPica:
            std::snprintf(text, sizeof text, "%s", FormatSizeWithUnit(v, 4, cunit::kPica).c_str());
            break;
        default:
            std::snprintf(text, sizeof text, "%d pt", static_cast<int>(v));
            break;
        }
        texts.emplace_back(text);
    }
    return texts;
}

float SizeListValue(uint32_t unit, int index) {
    const SizeList& list = ListOf(unit);
    return index >= 0 && index < kSizeItems ? list.values[index] : list.outside;
}

float SizeItemPoints(uint32_t unit, int index) {
    const SizeList& list = ListOf(unit);
    const float value = SizeListValue(unit, index);
    // The point list serves every unit without a list of its own: its values are points whatever the code.
    return list.unit == cunit::kPoint ? value : cunit(list.unit, value).ToPoints(0.0f);
}

std::vector<std::string> SizeBoxWidestTexts() {
    std::vector<std::string> texts;
    // Walks the unit codes as consecutive numbers, so kPoint to kPica must stay a gapless range.
    for (uint32_t unit = cunit::kPoint; unit <= cunit::kPica; ++unit) {
        for (std::string& text : SizeListTexts(unit)) {
            texts.push_back(std::move(text));
        }
    }
    // Covers typed sizes too: three decimals, as SizeDisplayText prints, with each suffix it can
    // append, including the one for unknown units.
    for (const char* suffix : {" pt", " q", " mm", " in", " pc", " ??"}) {
        texts.push_back(std::string("888.888") + suffix);
    }
    return texts;
}

std::string SizeDisplayText(float points, uint32_t unit, float fullSizePoints, bool embeddedFrame) {
    // A size of zero is shown as an empty box.
    if (points == 0.0f) {
        return std::string();
    }
    const float value = cunit(cunit::kPoint, points).Convert(unit, fullSizePoints);
    switch (unit) {
    case cunit::kPoint:
        return ThreeDecimals(value) + " pt";
    case cunit::kQ:
        return ThreeDecimals(value) + " q";
    case cunit::kMillimetre:
        return ThreeDecimals(value) + " mm";
    case cunit::kInch:
        return ThreeDecimals(value) + " in";
    case cunit::kPica: {
        if (embeddedFrame) {
            return ThreeDecimals(value) + " pc";
        }
        std::string text = FormatSizeWithUnit(value, 3, cunit::kPica);
        // A text that already contains a "p" carries its unit; the suffix is added only when there
        // is none.
        if (text.find('p') == std::string::npos) {
            text += " pc";
        }
        return text;
    }
    default:
        return ThreeDecimals(value) + " ??";
    }
}

// ---- Style box ----

const char* const kStyleItemTexts[kStyleItems] = {"Math Default", "Function", "Variable", "Vector",
                                                  "Number",       "Text",     "User 1",   "User 2",
                                                  "Plain",        "Bold",     "Italic",   "Bold Italic"};

// Items 0 to 7 are the styles in the order of kStyleItemTexts, and 9 to 11 are Bold, Italic and
// Bold Italic. Plain, item 8, shares the default command with any index out of range.
uint32_t StyleItemCommand(int index) {
    static constexpr uint32_t kStyles[] = {32778, 32779, 32780, 32781, 32782, 32783, 32960, 32961};
    if (index >= 0 && index < 8) {
        return kStyles[index];
    }
    switch (index) {
    case 9: return 32799;
    case 10: return 32798;
    case 11: return 32943;
    default: return 32872;
    }
}

// The four font styles follow the eight named ones: 0 gives item 8, Plain, and 3 gives item 11,
// Bold Italic. Anything above 3 has no item.
int FontStyleItem(uint32_t fontStyle) { return fontStyle <= 3 ? 8 + static_cast<int>(fontStyle) : -1; }

std::optional<std::string> StylePaneText(uint32_t styleIndex, bool uniform) {
    struct Name {
        uint32_t code;
        const char* text;
    };
    static constexpr Name kNames[] = {{1, "\tFunction"},         {2, "\tVariable"},      {3, "\tL.C. Greek"},
                                      {4, "\tU.C. Greek"},       {5, "\tVector"},        {6, "\tNumber"},
                                      {7, "\tText"},             {8, "\tUser 1"},        {9, "\tUser 2"},
                                      {10, "\tOperator"},        {33, "\tBlackboard Bold"}, {34, "\tCalligraphic"},
                                      {35, "\tFraktur"},         {36, "\tSans Serif"},   {37, "\tMonospace"}};
    // Style 0 is kept out of the table because its text depends on whether the selection is
    // uniform.
    if (styleIndex == 0) {
        return std::string(uniform ? "\tMath Default" : "\tMulti Styles");
    }
    for (const Name& n : kNames) {
        if (n.code == styleIndex) {
            return std::string(n.text);
        }
    }
    // Codes between the two groups, 11 to 32, and those above 37 have no text.
    return std::nullopt;
}

// ---- Zoom box ----

const char* const kZoomTexts[6] = {"100%", "150%", "200%", "300%", "400%", "300%"};

// The result is a position among the first five of kZoomTexts; the sixth text is not considered.
int FixedZoomEntry(uint32_t zoom) {
    static constexpr uint32_t kFixed[] = {100, 150, 200, 300, 400};
    for (int i = 0; i < 5; ++i) {
        if (kFixed[i] == zoom) {
            return i;
        }
    }
    return -1;
}

int32_t ZoomOfText(std::string_view text) {
    static constexpr int32_t kFixed[] = {100, 150, 200, 300, 400};
    for (int i = 0; i < 5; ++i) {
        if (text == kZoomTexts[i]) {
            return kFixed[i];
        }
    }
    // sscanf needs a terminated string, which a view does not promise, so a copy of at most 64
    // bytes is read. "175%" gives 175, since reading stops at the percent sign, and "abc" gives 0.
    const std::string copy(text.substr(0, 64));
    int zoom = 0;
    if (std::sscanf(copy.c_str(), "%d", &zoom) != 1) {
        zoom = 0;
    }
    return zoom;
}

int StatusDropHeight(int count, int itemHeight, int top, int bottom, int screenHeight) {
    // A list of none or one is sized as if it had two entries, so at least four rows are wanted.
    const int n = std::max(count, 2);
    const int h = std::max(itemHeight, 1);
    const int wanted = (n + 2) * h;
    // The full height is taken at once only if it fits both above and below the box. Five entries
    // of 20 pixels want 140.
    if (top - wanted >= 0 && bottom + wanted <= screenHeight) {
        return wanted;
    }
    const int above = std::max(top, 0) / h;
    const int below = std::max(screenHeight - bottom, 0) / h;
    // Otherwise the roomier side decides, in whole rows. With the box from 1050 to 1070 on a
    // screen 1080 high, 52 rows fit above, so the wanted 140 is still returned.
    const int fits = std::max(above, below) * h;
    return fits < wanted ? fits : wanted;
}

// ---- Style-set box ----

const char* const kStyleSetTexts[kStyleSetFixed] = {"User Setting", "Default Setting", "Factory Setting",
                                                    "StyleSet dialog...", "-----------------------------"};

StyleSetChoice ChooseStyleSet(int index, std::string_view text) {
    StyleSetChoice choice;
    // The first entry stands for the current setting, so it, and no selection, return the choice
    // untouched.
    if (index <= 0 || text == kStyleSetTexts[0]) {
        return choice;
    }
    // The dashed line is no real entry: nothing is done and the box goes back to its first entry.
    if (index == 4 || text == kStyleSetTexts[4]) {
        choice.showFirst = true;
        return choice;
    }
    if (index == 3) {
        choice.action = StyleSetAction::Dialog;
        choice.showFirst = true;
        return choice;
    }
    // The two fixed settings are recognised by their text, the dialog entry above by its position.
    if (text == kStyleSetTexts[2]) {
        choice.action = StyleSetAction::Factory;
        return choice;
    }
    if (text == kStyleSetTexts[1]) {
        choice.action = StyleSetAction::DefaultFile;
        choice.file = kDefaultSettingFile;
        return choice;
    }
    choice.action = StyleSetAction::File;
    // Any other entry is a file name with its extension removed, as StyleSetNames lists it, so the
    // extension is put back.
    choice.file = std::string(text) + kStyleSetExtension;
    choice.showFirst = true;
    return choice;
}

std::vector<std::string> StyleSetNames(const std::vector<std::string>& fileNames) {
    std::vector<std::string> names;
    const std::string_view ext = kStyleSetExtension;
    for (const std::string& name : fileNames) {
        // The name must be longer than the extension, so a file called just that does not produce
        // an empty entry. The comparison is case-sensitive.
        if (name.size() > ext.size() && std::string_view(name).substr(name.size() - ext.size()) == ext) {
            names.push_back(name.substr(0, name.size() - ext.size()));
        }
    }
    return names;
}

// ---- Completion ----

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) {
            return false;
        }
    }
    return true;
}

int FindPrefix(const std::vector<std::string_view>& texts, std::string_view typed) {
    // An empty text would be a prefix of the first entry and select it, so it matches nothing.
    if (typed.empty()) {
        return -1;
    }
    // The first match wins, so in the font box a recent name at the top is found before its row in
    // the sorted part.
    for (size_t i = 0; i < texts.size(); ++i) {
        if (texts[i].size() >= typed.size() && SameName(texts[i].substr(0, typed.size()), typed)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// ---- Font box ----

std::string FontBoxList::Key(std::string_view name) {
    std::string key(name);
    for (char& c : key) {
        c = LowerAscii(c);
    }
    return key;
}

// Adds the faces not yet listed and keeps the rows in three sections: recent names, sorted names,
// blank entry. Names already in the sorted section must be in the order of less, since they are
// merged and not sorted again.
void FontBoxList::Fill(const std::vector<std::pair<std::string, uint32_t>>& faces,
                       const std::function<bool(const std::string&, const std::string&)>& less) {
    std::vector<std::string> added;
    for (const auto& [name, type] : faces) {
        // The map also catches repeats within faces, so of two spellings that differ only in ASCII
        // case the first one stays.
        if (name.empty() || faces_.count(Key(name)) != 0) {
            continue;
        }
        faces_.emplace(Key(name), Face{type, false});
        added.push_back(name);
    }
    if (added.empty()) {
        return;
    }
    std::stable_sort(added.begin(), added.end(), less);
    // The recent entries stay on top and the blank entry at the end; the rest is merged in order.
    std::vector<Item> top;
    std::vector<std::string> sorted;
    bool blank = false;
    for (Item& item : items_) {
        if (item.recent) {
            top.push_back(std::move(item));
        } else if (item.name == kBlankFontEntry) {
            blank = true;
        } else {
            sorted.push_back(std::move(item.name));
        }
    }
    std::vector<std::string> merged;
    merged.reserve(sorted.size() + added.size());
    // Both ranges are sorted by the same comparison here, as std::merge requires; for equal names
    // the one already listed comes first.
    std::merge(sorted.begin(), sorted.end(), added.begin(), added.end(), std::back_inserter(merged), less);
    items_ = std::move(top);
    items_.reserve(items_.size() + merged.size() + 1);
    for (std::string& name : merged) {
        items_.push_back({std::move(name), false});
    }
    if (blank) {
        AppendBlank();
    }
}

// Adds a row only; the map of faces is not changed.
void FontBoxList::AppendBlank() { items_.push_back({kBlankFontEntry, false}); }

const FontBoxList::Face* FontBoxList::FaceOf(std::string_view name) const {
    const auto it = faces_.find(Key(name));
    return it != faces_.end() ? &it->second : nullptr;
}

int FontBoxList::RecentCount() const {
    int n = 0;
    // Counting stops at the first row that is not recent, which relies on the recent rows being
    // kept together at the top.
    while (n < static_cast<int>(items_.size()) && items_[static_cast<size_t>(n)].recent) {
        ++n;
    }
    return n;
}

int FontBoxList::Find(std::string_view name) const {
    for (size_t i = 0; i < items_.size(); ++i) {
        if (SameName(items_[i].name, name)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Puts a name at the top of the recent rows and returns its row, 0, or -1 when the face is
// unknown. The sorted row stays where it is, so a recent name appears twice in the list.
int FontBoxList::Promote(std::string_view name) {
    const auto face = faces_.find(Key(name));
    if (face == faces_.end()) {
        return -1;
    }
    // The spelling of the sorted entry.
    std::string listed(name);
    // The search starts below the recent rows; if it finds nothing, the caller's spelling is used.
    for (size_t i = static_cast<size_t>(RecentCount()); i < items_.size(); ++i) {
        if (SameName(items_[i].name, name)) {
            listed = items_[i].name;
            break;
        }
    }
    // A name that is already recent only moves: its old row goes and a new one is put on top, so
    // the group does not grow and the limit needs no check.
    if (face->second.recent) {
        for (size_t i = 0; i < items_.size() && items_[i].recent; ++i) {
            if (SameName(items_[i].name, name)) {
                items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
        }
        items_.insert(items_.begin(), Item{listed, true});
        return 0;
    }
    face->second.recent = true;
    items_.insert(items_.begin(), Item{listed, true});
    // If the row just past the limit is still recent, the group is one too long. That oldest name
    // loses its flag as well as its row, so a later promotion treats it as new again.
    if (items_.size() > static_cast<size_t>(kMaxRecentFonts) && items_[kMaxRecentFonts].recent) {
        const auto dropped = faces_.find(Key(items_[kMaxRecentFonts].name));
        if (dropped != faces_.end()) {
            dropped->second.recent = false;
        }
        items_.erase(items_.begin() + kMaxRecentFonts);
    }
    return 0;
}

// ---- Separator box ----

std::vector<int> SeparatorRows(const std::vector<int>& positions, int count) {
    std::vector<int> rows;
    for (int p : positions) {
        // A negative position counts from the end: with 10 rows, -1 means row 8, the last one that
        // has another row after it.
        const int row = p < 0 ? p + count - 1 : p;
        // The last row is refused because no row follows it, and a row named twice, say as 8 and
        // as -1 of 10, is kept once.
        if (row >= 0 && row < count - 1 && std::find(rows.begin(), rows.end(), row) == rows.end()) {
            rows.push_back(row);
        }
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

// ---- Size window ----

const char* const kSizeBarUnitTexts[kSizeBarUnits] = {"pt", "q", "mm", "inch", "pica"};

// The codes are the index plus 2, so "pt" gives 2 and "pica" gives 6; 0 marks an index outside the
// list.
uint32_t SizeBarUnitCode(int index) { return index >= 0 && index < kSizeBarUnits ? static_cast<uint32_t>(index) + 2 : 0; }

std::string PicaText(float points) {
    // Rounded to whole points before the split, so both parts come from the same number: 30.4
    // becomes 30 and gives "2p6".
    const int32_t r = RoundToInt(points);
    char text[48];
    std::snprintf(text, sizeof text, "%0dp%0d", r / 12, r % 12);
    return text;
}

SizeBarTexts SizeBarValues(const SizeBarInput& input, uint32_t unit) {
    SizeBarTexts out;
    if (input.zoom == 0) {
        return out;  // nothing to divide by
    }
    const float zoom = static_cast<float>(input.zoom);
    // Brings the measured size back to 100 percent: 300 at a zoom of 200 is 150, which PicaText
    // shows as "12p6".
    const float width = static_cast<float>(input.width) * 100.0f / zoom;
    const float height = static_cast<float>(input.height) * 100.0f / zoom;
    const float baseline = static_cast<float>(input.baseline) * 100.0f / zoom;
    // Margins carry their own unit and are not divided by the zoom.
    auto margin = [](const SizeBarInput::Length& m) { return cunit(m.unit, m.value); };
    // Picas are written as picas and points, so every value is brought to points first and no
    // decimals are shown.
    if (unit == cunit::kPica) {
        out.width = PicaText(width);
        out.height = PicaText(height);
        out.baseline = PicaText(baseline);
        out.top = PicaText(margin(input.top).Convert(cunit::kPoint, 0.0f));
        out.left = PicaText(margin(input.left).Convert(cunit::kPoint, 0.0f));
        out.right = PicaText(margin(input.right).Convert(cunit::kPoint, 0.0f));
        out.bottom = PicaText(margin(input.bottom).Convert(cunit::kPoint, 0.0f));
        return out;
    }
    auto length = [unit](float points) {
        // Measured lengths get at most two decimals, the margins below three.
        return FormatFloatTrimmed(cunit(cunit::kPoint, points).Convert(unit, 0.0f), 2);
    };
    out.width = length(width);
    out.height = length(height);
    out.baseline = length(baseline);
    out.top = FormatFloatTrimmed(margin(input.top).Convert(unit, 0.0f), 3);
    out.left = FormatFloatTrimmed(margin(input.left).Convert(unit, 0.0f), 3);
    out.right = FormatFloatTrimmed(margin(input.right).Convert(unit, 0.0f), 3);
    out.bottom = FormatFloatTrimmed(margin(input.bottom).Convert(unit, 0.0f), 3);
    return out;
}

// ---- Colours ----

int32_t ShownColourId(uint32_t colourId, uint32_t knownMask) {
    // The id counts only when bit 0x40 of the mask is set; otherwise -1 says that there is none to
    // show.
    return (knownMask & 0x40) != 0 ? static_cast<int32_t>(colourId) : -1;
}

}  // namespace format_combos
