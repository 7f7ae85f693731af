/*
 * Keeps the records of one settings block in plain vectors and looks them up by id, the first
 * record of an id winning. LoadDefaults fills the lists for a platform and version, the Add
 * methods append, and GetColorIndex and GetFontIndex find an entry or add one under a free id.
 * OutputQxf turns part of the lists into the \SETTING text and reuses the thread's last text while
 * that part is unchanged. The LaTeX size methods read one table row picked by latexBaseSize_, so a
 * base other than 12 has to be set before they are called.
 */
#include "convert/tree/ml_preference.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "convert/tree/ml_error.h"
#include "convert/tree/ml_format.h"
#include "convert/tree/ml_line_string.h"

namespace {

std::string Cut(const std::string& text, size_t max) { return text.size() > max ? text.substr(0, max) : text; }

struct DefaultStyle {
    int32_t id;
    const char* font;
    int32_t bits;
};
const DefaultStyle kDefaultStyles[11] = {
    {0, "QXTimes", 0},         {1, "QXTimes", 0},     {2, "QXTimes", 4},
    {3, "QXa Greek", 4},       {4, "QXa Greek", 0},   {5, "QXTimes", 2},
    {6, "QXTimes", 0},         {7, "Times New Roman", 0}, {8, "Courier New", 0},
    {9, "Times New Roman", 0}, {10, "QXTimes", 0},
};

const CMlPreference::SizeRecord kDefaultSizes[11] = {
    {0, 2, 12}, {1, 1, 50}, {2, 1, 35}, {3, 1, 145}, {4, 1, 70},  {5, 1, 125},
    {6, 1, 75}, {7, 1, 50}, {8, 1, 145}, {9, 1, 70}, {10, 1, 22},
};
const CMlPreference::SizeRecord kOldSizes[5] = {{0, 2, 10.5}, {1, 1, 50}, {2, 1, 35}, {3, 1, 145}, {4, 1, 70}};

const std::array<int32_t, 11> kGapRows[12] = {
    {0, 7, 1, 8, 3, 7, 0, 0, 7, 0, 0}, {7, 0, 1, 8, 3, 7, 0, 0, 7, 7, 7}, {1, 1, 0, 1, 1, 1, 0, 1, 1, 1, 1},
    {8, 8, 1, 0, 1, 8, 0, 1, 8, 8, 8}, {3, 3, 1, 8, 0, 3, 0, 0, 3, 3, 3}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {7, 7, 1, 8, 3, 7, 0, 0, 7, 7, 7}, {7, 7, 1, 8, 7, 7, 0, 7, 7, 7, 7}, {7, 7, 1, 8, 3, 7, 0, 0, 7, 7, 7},
    {0, 7, 1, 8, 3, 7, 0, 0, 7, 0, 0}, {0, 7, 1, 8, 3, 7, 0, 0, 7, 0, 0}, {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
};

const CMlPreference::ArrowRecord kArrow1 = {5, 28, 120, 80, 80, 45, 120, 80, 0, 40, 120, 0, 80, 35};
const CMlPreference::ArrowRecord kArrow2 = {5, 28, 120, 80, 40, 35, 0, 0, 120, 40, 0, 80, 40, 45};

// The position in this list is also the column in each row of kLatexSizeRows, so both must keep
// the same order and length.
const char* const kLatexSizeCommands[10] = {"\\tiny",  "\\scriptsize", "\\footnotesize", "\\small", "\\normalsize",
                                            "\\large", "\\Large",      "\\LARGE",        "\\huge",  "\\Huge"};
const int32_t kLatexSizeRows[3][10] = {
    {5, 7, 8, 9, 10, 12, 14, 17, 20, 25},
    {6, 8, 9, 10, 11, 12, 14, 17, 20, 25},
    {6, 8, 10, 11, 12, 14, 17, 20, 25, 25},
};

const int32_t* LatexRow(int32_t base) {
    return base == 10 ? kLatexSizeRows[0] : base == 11 ? kLatexSizeRows[1] : kLatexSizeRows[2];
}

// Nearest whole number (floor of value + 0.5), saturated.
int32_t NearestInt(double value) { return MlSaturateToInt32(std::floor(value + 0.5)); }

// A channel stored on the Windows scale (0 to 1) as the editor's 0-65535 value; Mac channels are stored on that
// scale already and only lose their fraction.
int32_t ChannelForQxf(double channel, uint16_t platform) {
    return platform == 0 ? NearestInt(channel * 65535.0) : MlSaturateToInt32(channel);
}

}  // namespace

// Appends and clears nothing, so it belongs on an empty object: a second call would leave every
// list filled here with its records twice.
void CMlPreference::LoadDefaults(uint16_t platform, int32_t version) {
    const bool mac = platform != 0;
    // A Mac block is full whatever its version, a Windows one only from 372 on. Below that it gets
    // no setting name, eight styles and five sizes, and no gap rows or arrow records.
    const bool full = mac || version >= 372;
    if (mac) {
        SettingNames.push_back("Default Setting");
    } else if (full) {
        SettingNames.push_back("User Setting");
    }
    const int styleCount = full ? 11 : 8;
    for (int i = 0; i < styleCount; ++i) {
        Styles.push_back(StyleRecord{kDefaultStyles[i].id, kDefaultStyles[i].font, kDefaultStyles[i].bits});
    }
    if (full) {
        Sizes.insert(Sizes.end(), std::begin(kDefaultSizes), std::end(kDefaultSizes));
        for (int32_t row = 0; row < 12; ++row) {
            GapRows.push_back(GapRow{row, kGapRows[row]});
        }
    } else {
        Sizes.insert(Sizes.end(), std::begin(kOldSizes), std::end(kOldSizes));
    }
    RootParameters.push_back(mac ? RootParameterSet{0.05, 0.59, 0.17, 0.27, 0.05}
                                 : RootParameterSet{0.05, 0.6, 0.15, 0.23, 0.085});
    if (full) {
        ArrowRecords1.push_back(kArrow1);
        ArrowRecords2.push_back(kArrow2);
    }
    Colors.push_back(ColorRecord{0, "Normal Text", 0.0, 0.0, 0.0, 1.0});
    BackgroundColors.push_back(0);
    if (full) {
        SumValues.push_back(2);
        IntValues.push_back(1);
        ShowBaseValues.push_back(0);
    }
}

const CMlPreference& CMlPreference::ReadersSizes() {
    static const CMlPreference sizes = [] {
        CMlPreference preference;
        preference.LoadDefaults(0, 842);
        return preference;
    }();
    return sizes;
}

void CMlPreference::AddStyle(const StyleRecord& record) {
    Styles.push_back(StyleRecord{record.Id, Cut(record.FontName, kMaxStyleFont), record.StyleBits});
}

void CMlPreference::AddSize(int32_t id, int32_t unit, double value) { Sizes.push_back(SizeRecord{id, unit, value}); }

void CMlPreference::AddSpacing(int32_t id, int32_t unit, int32_t value) {
    Spacings.push_back(SpacingRecord{id, unit, value});
}

void CMlPreference::AddQxFont(const FontRecord& record) {
    QxFonts.push_back(FontRecord{record.Id, Cut(record.Name, kMaxFontName)});
}

void CMlPreference::AddFont(const FontRecord& record) {
    Fonts.push_back(FontRecord{record.Id, Cut(record.Name, kMaxFontName)});
}

void CMlPreference::AddColor(const ColorRecord& record) {
    ColorRecord copy = record;
    copy.Name = Cut(record.Name, kMaxColorName);
    Colors.push_back(std::move(copy));
}

// With duplicate ids the record added first wins; when the id is missing, out keeps what the
// caller had in it.
bool CMlPreference::GetStyle(int32_t id, StyleRecord& out) const {
    for (const StyleRecord& r : Styles) {
        if (r.Id == id) {
            out = r;
            return true;
        }
    }
    return false;
}

bool CMlPreference::GetSizeRecord(int32_t id, SizeRecord& out) const {
    for (const SizeRecord& r : Sizes) {
        if (r.Id == id) {
            out = r;
            return true;
        }
    }
    return false;
}

bool CMlPreference::GetColorRecord(int32_t id, ColorRecord& out) const {
    for (const ColorRecord& r : Colors) {
        if (r.Id == id) {
            out = r;
            return true;
        }
    }
    return false;
}

bool CMlPreference::HasColorId(int32_t id) const {
    for (const ColorRecord& r : Colors) {
        if (r.Id == id) {
            return true;
        }
    }
    return false;
}

bool CMlPreference::HasFontId(int32_t id) const {
    for (const FontRecord& r : Fonts) {
        if (r.Id == id) {
            return true;
        }
    }
    return false;
}

// A missing record leaves value and unit untouched. An unknown unit code still hands back the
// stored value with "pt", so only the result tells the two apart from a good record.
bool CMlPreference::GetFontSize(int32_t id, double& value, std::string& unit) const {
    SizeRecord record;
    if (!GetSizeRecord(id, record)) {
        MlReportError(MlErrIllegalQxf, "CMlPreference::GetFontSize");
        return false;
    }
    value = record.Value;
    static const char* const kUnits[] = {"%", "pt", "q", "mm", "inch", "pc"};
    if (record.Unit >= 1 && record.Unit <= 6) {
        unit = kUnits[record.Unit - 1];
        return true;
    }
    // An unknown unit code is a malformed settings block: say so instead of failing silently.
    unit = "pt";
    MlReportError(MlErrIllegalQxf, "CMlPreference::GetFontSize");
    return false;
}

// An id without a record counts as black and still returns true; HasColorId tells whether it
// exists. The result is packed as 0xRRGGBB: channels 1, 0, 0 on Windows give 0xFF0000, as do
// 65535, 0, 0 on the Mac.
bool CMlPreference::GetColorRGB(int32_t id, uint32_t& rgb, uint16_t platform) const {
    // Asked for every attribute block read: the record is read where it stands, its name not copied.
    const auto found = std::find_if(Colors.begin(), Colors.end(), [id](const ColorRecord& r) { return r.Id == id; });
    if (found == Colors.end()) {
        rgb = 0;
        return true;
    }
    const ColorRecord& record = *found;
    auto to8 = [platform](double channel) -> uint32_t {
        const double scaled = platform == 0 ? channel * 255.0 : channel / 65535.0 * 255.0;
        const int32_t v = MlSaturateToInt32(scaled);
        // Clamped so that a channel outside its range cannot spill into the bits of its neighbours
        // when the three are shifted together.
        return static_cast<uint32_t>(v < 0 ? 0 : v > 255 ? 255 : v);
    };
    rgb = to8(record.Red) << 16 | to8(record.Green) << 8 | to8(record.Blue);
    return true;
}

// Size 0 is worked out first because percentages are taken of it: with the full defaults size 1 is
// 12 * 50 / 100 = 6. Size 0 itself gets a full size of 0, so a percentage stored there yields 0.
double CMlPreference::PointsOfSize(int32_t id) const {
    const auto points = [this](int32_t sizeId, double full) {
        SizeRecord record;
        // Written as a negated comparison so that NaN is refused together with zero and negative
        // values.
        if (!GetSizeRecord(sizeId, record) || !(record.Value > 0.0) || !std::isfinite(record.Value)) {
            return 0.0;
        }
        static constexpr double kPointsPerUnit[] = {0.0, 1.0, 72.0 / 25.4 / 4.0, 72.0 / 25.4, 72.0, 12.0};
        if (record.Unit == 1) {
            return full * record.Value / 100.0;
        }
        return record.Unit >= 2 && record.Unit <= 6 ? record.Value * kPointsPerUnit[record.Unit - 1] : 0.0;
    };
    const double full = points(0, 0.0);
    return id == 0 ? full : points(id, full);
}

double CMlPreference::PointsAtScriptLevel(int32_t level) const {
    // The window's size index one script level down at a time: full size, subscript, sub-subscript, then the
    // size below it, which the levels deeper keep.
    return PointsOfSize(level <= 1 ? 0 : level == 2 ? 1 : level == 3 ? 2 : 10);
}

// With the full defaults level 1 gives 17.4 / 12 = 1.45 (145% of 12 over the text), and level 2
// gives 8.4 / 6 = 1.4, as the sub-symbol size is 70% of 12.
double CMlPreference::SignRatioAtScriptLevel(int32_t level, bool integral) const {
    const double text = PointsAtScriptLevel(level);
    if (!(text > 0.0)) {
        return 0.0;
    }
    // The symbol size in the text, the sub-symbol size in the scripts.
    double sign = integral ? PointsOfSize(level <= 1 ? 8 : 9) : 0.0;
    // Still 0 for an operator that is no integral, and for an integral whose sizes 8 or 9 are
    // absent, as in the five-size defaults.
    if (!(sign > 0.0)) {
        sign = PointsOfSize(level <= 1 ? 3 : 4);
    }
    return sign / text;
}

int32_t CMlPreference::GetColorIndex(uint32_t rgb, bool add, uint16_t platform) {
    auto channel = [platform](uint32_t v8) {
        const double unit = static_cast<double>(v8) / 255.0;
        return platform == 0 ? unit : unit * 65535.0;
    };
    const double r = channel((rgb >> 16) & 0xFF);
    const double g = channel((rgb >> 8) & 0xFF);
    const double b = channel(rgb & 0xFF);
    for (const ColorRecord& c : Colors) {
        if (c.Red == r && c.Green == g && c.Blue == b) {
            return c.Id;
        }
    }
    if (!add) {
        return -1;
    }
    std::set<int32_t> used;
    for (const ColorRecord& c : Colors) {
        used.insert(c.Id);
    }
    // New ids start at 128 and take the first free one, so no record shares its id with an older
    // one: with 128 and 129 taken the next is 130.
    int32_t id = 128;
    while (used.count(id) != 0) {
        ++id;
    }
    Colors.push_back(ColorRecord{id, "Color " + MlFormatInt(id), r, g, b, 1.0});
    return id;
}

// Returns -1 when the name is not found and add is off. A new font takes the lowest free id from
// 0, filling gaps: with 0 and 2 in use it gets 1.
int32_t CMlPreference::GetFontIndex(const std::string& name, bool add) {
    for (const FontRecord& f : Fonts) {
        if (f.Name == name) {
            return f.Id;
        }
    }
    if (!add) {
        return -1;
    }
    std::set<int32_t> used;
    for (const FontRecord& f : Fonts) {
        used.insert(f.Id);
    }
    int32_t id = 0;
    while (used.count(id) != 0) {
        ++id;
    }
    Fonts.push_back(FontRecord{id, Cut(name, kMaxFontName)});
    return id;
}

// Neither argument is used: styles 7, 17 and 27 get the font for all platforms and versions, and a
// missing style is not added.
void CMlPreference::SetTextStyleFont(uint16_t, uint16_t) {
    for (StyleRecord& s : Styles) {
        if (s.Id == 7 || s.Id == 17 || s.Id == 27) {
            s.FontName = "Times New Roman";
        }
    }
}

namespace {

bool SameColorRecords(const std::vector<CMlPreference::ColorRecord>& a,
                      const std::vector<CMlPreference::ColorRecord>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const CMlPreference::ColorRecord& x, const CMlPreference::ColorRecord& y) {
                          return x.Id == y.Id && x.Name == y.Name && x.Red == y.Red && x.Green == y.Green &&
                                 x.Blue == y.Blue && x.TrailingValue == y.TrailingValue;
                      });
}

// The settings block written last on this thread and what it was written from: the readers write the same
// block for one conversion after the other.
struct SettingsTextMemo {
    bool Filled = false;
    uint16_t Platform = 0;
    CMlPreference Records;  // only the lists the block is written from
    std::string Text;

    // Compares the platform, which sets the channel scale, and each list WriteSettingsQxf writes.
    // A list added to that method has to be added here and in Keep too, or a stale text would be
    // returned.
    bool Matches(const CMlPreference& p, uint16_t platform) const {
        return Filled && Platform == platform && Records.SettingNames == p.SettingNames &&
               Records.BackgroundColors == p.BackgroundColors && Records.SumValues == p.SumValues &&
               Records.IntValues == p.IntValues && Records.ShowBaseValues == p.ShowBaseValues &&
               SameColorRecords(Records.Colors, p.Colors);
    }
    void Keep(const CMlPreference& p, uint16_t platform, const std::string& text) {
        // Dropped until the copies are complete: if one of them throws, the half-replaced memo
        // matches nothing.
        Filled = false;
        Platform = platform;
        Records.SettingNames = p.SettingNames;
        Records.Colors = p.Colors;
        Records.BackgroundColors = p.BackgroundColors;
        Records.SumValues = p.SumValues;
        Records.IntValues = p.IntValues;
        Records.ShowBaseValues = p.ShowBaseValues;
        Text = text;
        Filled = true;
    }
};
thread_local SettingsTextMemo tSettingsTextMemo;

}  // namespace

std::string CMlPreference::OutputQxf(const MlConvertOptions& options) const {
    if (tSettingsTextMemo.Matches(*this, options.Platform)) {
        return tSettingsTextMemo.Text;
    }
    std::string text = WriteSettingsQxf(options);
    tSettingsTextMemo.Keep(*this, options.Platform, text);
    return text;
}

std::string CMlPreference::WriteSettingsQxf(const MlConvertOptions& options) const {
    CMlLineString out("\n");
    out.AddLine("\\SETTING");
    out.AddLine("{");
    for (const std::string& name : SettingNames) {
        out.AddLine2("\\SSNAME", Cut(name, kMaxSettingName));
    }
    for (const ColorRecord& c : Colors) {
        out.AddLine2("\\CLR", MlFormatInt(c.Id) + "," + Cut(c.Name, kMaxColorName) + ",1,1," +
                                  MlFormatInt(ChannelForQxf(c.Red, options.Platform)) + "," +
                                  MlFormatInt(ChannelForQxf(c.Green, options.Platform)) + "," +
                                  MlFormatInt(ChannelForQxf(c.Blue, options.Platform)) + ",0," +
                                  MlFormatFixed1(c.TrailingValue));
    }
    for (int32_t v : BackgroundColors) {
        out.AddLine2("\\BKCLR", MlFormatInt(v));
    }
    for (int32_t v : SumValues) {
        out.AddLine2("\\SUM", MlFormatInt(v));
    }
    for (int32_t v : IntValues) {
        out.AddLine2("\\INT", MlFormatInt(v));
    }
    for (int32_t v : ShowBaseValues) {
        out.AddLine2("\\SHOWBASE", MlFormatInt(v));
    }
    out.AddLine("}");
    return out.GetText();
}

// Picks the row of kLatexSizeRows from the full size: 9 gives 10, 10.5 rounds to 11 and gives 11,
// 14 gives 12. When GetFontSize fails, and has reported it, the base is 11.
void CMlPreference::SetLatexBaseSize() {
    double value = 0.0;
    std::string unit;
    if (!GetFontSize(0, value, unit)) {
        latexBaseSize_ = 11;
        return;
    }
    const int32_t n = NearestInt(value);
    latexBaseSize_ = n < 11 ? 10 : n >= 12 ? 12 : 11;
}

// Counts the row's entries that are not above the rounded size, from 0 to 10, and relies on rows
// that never descend. With base 10 and size 12 the entries 5, 7, 8, 9, 10 and 12 qualify, so the
// result is 6.
int32_t CMlPreference::SizeIndex(double size) const {
    const int32_t n = NearestInt(size);
    const int32_t* row = LatexRow(latexBaseSize_);
    int32_t k = 0;
    while (k < 10 && row[k] <= n) {
        ++k;
    }
    return k;
}

std::string CMlPreference::GetLatexSizeCommand(double size) const {
    const int32_t k = SizeIndex(size);
    // The largest command that fits is at k - 1: count 6 gives \large. Count 0 takes \tiny. With
    // base 12 the last two entries are both 25, so size 25 gives \Huge and \huge is not chosen.
    return kLatexSizeCommands[k == 0 ? 0 : k - 1];
}

// With base 12 a rounded size up to 7 gives \scriptscriptstyle, 8 to 10 give \scriptstyle, and
// from 11 on the text is empty.
std::string CMlPreference::GetLatexScriptStyle(double size) const {
    const int32_t k = SizeIndex(size);
    if (k <= 1) {
        return "\\scriptscriptstyle";
    }
    if (k <= 3) {
        return "\\scriptstyle";
    }
    return "";
}

// Sets size only when a command is found: with base 12 "\large x" returns 6 and sets 14.
int32_t CMlPreference::GetPointSizeFromLatex(const std::string& text, uint32_t pos, double& size) const {
    if (pos >= text.size()) {
        return 0;
    }
    const int32_t* row = LatexRow(latexBaseSize_);
    for (int i = 0; i < 10; ++i) {
        const std::string_view command = kLatexSizeCommands[i];
        if (text.compare(pos, command.size(), command) != 0) {
            continue;
        }
        const size_t end = pos + command.size();
        // The command has to end here, or \large would be found at the start of a longer name such
        // as \largesize.
        if (end < text.size() && MlIsAsciiLetterOrDigit(text[end])) {
            continue;
        }
        size = row[i];
        return static_cast<int32_t>(command.size());
    }
    return 0;
}
