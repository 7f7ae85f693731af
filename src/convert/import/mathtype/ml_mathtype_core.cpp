// The MTEF reader's frame: the version check, the headers, the record lists with their nesting levels, and the
// attribute records that change the current style (sizes, colours, fonts) or are read over.

#include <algorithm>
#include <cmath>
#include <new>
#include <string>

#include "convert/import/mathtype/ml_mathtype.h"
#include "convert/import/mathtype/ml_mathtype_chars.h"
#include "convert/tree/ml_error.h"
#include "foundation/mtef_records.h"

namespace {

// Turns the bytes of one MTEF equation into a tree. Read_mt opens the cursor on the buffer, looks
// at the version byte and passes control to the MTEF 5 or the MTEF 3 body, which reads its header
// and then records up to the closing END. Readers report 1 for read and -1 for failed; the single
// attribute readers use 2 for an attribute taken, 1 for another record and 0 for the end of the
// data. Cursor, nesting counter and the colour and font tables are shared state of one equation:
// definitions fill the tables, later records refer to them by number.
constexpr const char* kReadMtVersion = "CMlMathType::Read_mt version";
constexpr const char* kReadV5Attribute = "CMlMathType::Read_v5_attribute";


// The size units of the settings block's size records and their factor to points (the percentage aside).
double PointsPerUnit(int32_t unit) {
    switch (unit) {
        case 2: return 1.0;
        case 3: return 0.708661;
        case 4: return 2.83465;
        case 5: return 72.0;
        case 6: return 12.0;
        // Unit 1, the percentage, lands here with the unknown units, so a caller must handle it
        // before asking for a factor.
        default: return 0.0;
    }
}

}  // namespace

CMlMathType::CMlMathType(const MlConvertOptions& options)
    : CMlReaderFrame(options, "CMlMathType", MlErrIllegalMtef) {}

CMlMathType::~CMlMathType() = default;

bool CMlMathType::ReadMTEF(const uint8_t* data, size_t length) {
    return ExtractMTEF(data, length) && Read_mt();
}

bool CMlMathType::ReadMtefBytes(std::span<const uint8_t> bytes) {
    mtef_.assign(bytes.begin(), bytes.end());
    return Read_mt();
}

// A tree without children holds no equation, so the output is refused with an error before the
// base class is asked to write anything.
bool CMlMathType::OutputQxf(std::string& out) {
    if (TopEquation == nullptr || TopEquation->GetChildCount() == 0) {
        MlReportError(MlErrIllegalMtef, "CMlMathType::OutputQxf");
        return false;
    }
    return CMlReaderFrame::OutputQxf(out);
}

// There is no early return: whether the read succeeds, fails or meets an unknown version, control
// reaches the clean-up at the end, which leaves the reader ready for another equation.
bool CMlMathType::Read_mt() {
    nesting_ = 0;
    cursor_.Open(mtef_.data(), mtef_.size());
    bool ok = false;
    if (BeginRead("CMlMathType::Read_mt SetVersionNumber")) {
        const MlTreeStorageScope storage(TreeStorage());
        // The root style is a copy of a default style with its flags cleared, so that attribute
        // records change this equation and not the defaults.
        CMlAttribute current = DefaultStyles[2];
        current.StyleFlags = 0;
        TopEquation->SetStyle(current);
        std::string unit;
        Preference->GetFontSize(0, baseSize_, unit);
        // The byte is looked at but not taken, because both headers count it among the five bytes
        // they skip.
        version_ = static_cast<int8_t>(cursor_.PeekByte());
        if (version_ == 5 || version_ == 6) {
            ok = Read_v5_body(current, TopEquation.get());
        } else if ((version_ >= 1 && version_ <= 4) || version_ == 101) {
            ok = Read_v3_body(current, TopEquation.get());
        } else {
            MlReportError(MlErrMathTypeVersion, std::string(kReadMtVersion) + " : " + std::to_string(version_));
        }
    }
    mtef_.clear();
    mtef_.shrink_to_fit();
    // The buffer has just been released, so the cursor is opened on nothing and keeps no pointer
    // into it.
    cursor_.Open(nullptr, 0);
    nesting_ = 0;
    return ok;
}

// Colour and font numbers count the definitions of one equation. Both bodies call this after a
// failed read too; entries left behind would shift the numbers of the next equation.
void CMlMathType::ForgetDataTables() {
    colors_.clear();
    fonts_.clear();
    symbolFaces_.fill(false);
    explicitAlphabet_ = 0;
    styleFonts_.clear();
}

bool CMlMathType::Read_v5_body(CMlAttribute& style, Parent* root) {
    Read_v5_header();
    int result = Checked("CMlMathType::Read_v5_header", 1);
    if (result == 1) {
        result = ReadRecordsToEnd(0, style, root, 1);
    }
    ForgetDataTables();
    return result == 1;
}

bool CMlMathType::Read_v3_body(CMlAttribute& style, Parent* root) {
    Read_v3_header();
    int result = Checked("CMlMathType::Read_v3_header", 1);
    if (result == 1) {
        result = Read_v3_object_list(0, style, root, 1);
    }
    ForgetDataTables();
    return result == 1;
}

void CMlMathType::Read_v5_header() {
    // Version, platform, product, product version and subversion; the application key; the options byte.
    cursor_.Skip(5);
    SkipString();
    cursor_.ReadByte();
}

void CMlMathType::Read_v3_header() {
    cursor_.Skip(5);
}

// Lets a reader take several fields in a row and ask once at the end whether the data sufficed. An
// overrun overrides the result passed in; without one that result comes back unchanged.
int CMlMathType::Checked(const char* location, int result) {
    if (cursor_.Overrun()) {
        MlReportError(MlErrIllegalMtef, location);
        return -1;
    }
    return result;
}

// Bounds the recursion that nested records in the data can cause. A refused level is not counted,
// which is why Level gives back a level only if it was entered.
bool CMlMathType::EnterLevel(const char* location) {
    if (nesting_ >= kMaxNesting) {
        MlReportError(MlErrIllegalMtef, location);
        return false;
    }
    ++nesting_;
    return true;
}

void CMlMathType::SkipString() {
    for (;;) {
        if (cursor_.AtEnd()) {
            cursor_.ReadByte();  // no zero byte before the end: the record ran past the data
            return;
        }
        if (cursor_.ReadByte() == 0) {
            return;
        }
    }
}

int CMlMathType::ReadAttributes(CMlAttribute& style, int build) {
    return IsV3() ? Read_v3_attributes(style, build) : Read_v5_attributes(style, build);
}

// Reads one list with its own copy of the style: a size or colour change lasts for the records
// after it in this list and does not reach the caller. A 0 from ReadElement ends the list, and
// counts as success only if the nesting is back at the level the caller named; otherwise an inner
// list was left open.
int CMlMathType::ReadRecordsToEnd(int32_t level, const CMlAttribute& style, Parent* parent, int build) {
    CMlAttribute current = style;
    for (;;) {
        const int result = ReadElement(current, parent, build);
        if (result == 1) {
            continue;
        }
        if (result == 0) {
            return nesting_ == level ? 1 : -1;
        }
        return -1;
    }
}

int CMlMathType::Read_v3_object_list(int32_t level, const CMlAttribute& style, Parent* parent, int build) {
    return ReadRecordsToEnd(level, style, parent, build);
}

int CMlMathType::Read_v5_attributes(CMlAttribute& style, int build) {
    int result = 2;
    while (result == 2) {
        result = Read_v5_attribute(style, build);
    }
    return result;
}

int CMlMathType::Read_v3_attributes(CMlAttribute& style, int build) {
    int result = 2;
    while (result == 2) {
        result = Read_v3_attribute(style, build);
    }
    return result;
}

// Takes at most one attribute record. A tag of another kind is left unread and reported as 1, so
// the caller can read it as an element. The build flag is ignored on purpose of the numbering: a
// colour or font defined inside content that is read over still enters the tables and keeps later
// references in step.
int CMlMathType::Read_v5_attribute(CMlAttribute& style, int /*build*/) {
    if (cursor_.Overrun()) {
        MlReportError(MlErrIllegalMtef, kReadV5Attribute);
        return -1;
    }
    if (cursor_.AtEnd()) {
        return 0;
    }
    const uint8_t tag = cursor_.PeekByte();
    if (tag < kMtefTagRuler || (tag > kMtefTagEncodingDef && tag < kMtefTagFirstFuture)) {
        return 1;
    }
    cursor_.ReadByte();
    int result = 1;
    switch (tag) {
        case kMtefTagRuler:
            SkipMtefRuler(cursor_);
            result = Checked("CMlMathType::Read_v5_ruler", 1);
            break;
        case kMtefTagFontStyleDef:
            result = Read_v5_font_style_def(style);
            break;
        case kMtefTagSize:
            result = Read_size(style);
            break;
        case kMtefTagFull:
        case kMtefTagSub:
        case kMtefTagSub2:
        case kMtefTagSym:
        case kMtefTagSubsym:
            result = Read_type_size(style, tag - kMtefTagFull);
            break;
        case kMtefTagColor:
            result = Read_v5_color(style);
            break;
        case kMtefTagColorDef:
            result = Read_v5_color_def();
            break;
        case kMtefTagFontDef:
            result = Read_v5_font_def();
            break;
        case kMtefTagEqnPrefs:
            result = Read_eqn_prefs();
            break;
        case kMtefTagEncodingDef:
            SkipString();
            result = Checked("CMlMathType::Read_v5_encoding_def", 1);
            break;
        default:
            // A record of a later version, wherever it stands: its length follows as an MTEF integer. Read here
            // it never takes the place of a template's slot or character.
            cursor_.Skip(cursor_.ReadMtefInteger());
            result = Checked(kReadV5Attribute, 1);
            break;
    }
    return result == 1 ? 2 : -1;
}

// The record type is the low four bits of the tag byte, so the high bits are masked off before the
// comparison; a byte 0x19, for example, is type 9. Results are those of Read_v5_attribute.
int CMlMathType::Read_v3_attribute(CMlAttribute& style, int /*build*/) {
    if (cursor_.Overrun()) {
        MlReportError(MlErrIllegalMtef, kReadV5Attribute);
        return -1;
    }
    if (cursor_.AtEnd()) {
        return 0;
    }
    const uint8_t type = cursor_.PeekByte() & 0x0F;
    if (type < kMtefTagRuler || type > kMtefTagSubsym) {
        return 1;
    }
    cursor_.ReadByte();
    int result = 1;
    if (type == kMtefTagRuler) {
        SkipMtefRuler(cursor_);
        result = Checked("CMlMathType::Read_v3_ruler", 1);
    } else if (type == kMtefTagFontStyleDef) {  // MTEF 3: the font record
        result = Read_v3_font_def();
    } else if (type == kMtefTagSize) {
        result = Read_size(style);
    } else {
        result = Read_type_size(style, type - kMtefTagFull);
    }
    return result == 1 ? 2 : -1;
}

// Converts by way of points. A record in unit 1 is a percentage of the reference: 50 with a
// reference of 12 gives 6 points, and asking for unit 1 turns 6 points back into 50. A missing
// record or an unknown wanted unit gives the base size, and a zero reference gives 0 instead of a
// division by zero.
double CMlMathType::GetPreferenceSize(int32_t sizeId, int32_t wantedUnit, double reference) const {
    CMlPreference::SizeRecord record;
    if (Preference == nullptr || !Preference->GetSizeRecord(sizeId, record)) {
        return baseSize_;
    }
    const double points = record.Unit == 1 ? record.Value * reference / 100.0 : record.Value * PointsPerUnit(record.Unit);
    if (wantedUnit == 1) {
        return reference != 0.0 ? 100.0 * points / reference : 0.0;
    }
    const double factor = PointsPerUnit(wantedUnit);
    return factor != 0.0 ? points / factor : baseSize_;
}

// The first byte selects the form. After 101 comes an explicit size in 1/32 point, cut to whole
// points: 400 is 12.5 and becomes 12. After 100 come a size id and a difference in the same unit,
// so 64 adds 2 points to the size of that id. Otherwise the byte is itself the id, and one more
// byte is taken to stay in step.
int CMlMathType::Read_size(CMlAttribute& style) {
    const uint8_t first = cursor_.ReadByte();
    if (first == 101) {
        style.Size = std::trunc(cursor_.ReadU16() / 32.0);
    } else if (first == 100) {
        const int8_t sizeId = cursor_.ReadSignedByte();
        const uint16_t delta = cursor_.ReadU16();
        style.Size = GetPreferenceSize(sizeId, 2, baseSize_) + std::trunc(delta / 32.0);
    } else {
        const auto sizeId = static_cast<int8_t>(first);
        cursor_.ReadByte();
        style.Size = sizeId == 5 ? 5.0 : sizeId == 6 ? 6.0 : GetPreferenceSize(sizeId, 2, baseSize_);
    }
    style.Unit = "pt";
    return Checked("CMlMathType::Read_size", 1);
}

int CMlMathType::Read_type_size(CMlAttribute& style, int32_t sizeId) {
    style.Size = GetPreferenceSize(sizeId, 2, baseSize_);
    style.Unit = "pt";
    return 1;
}

int CMlMathType::Read_v5_color_def() {
    constexpr const char* kLocation = "CMlMathType::Read_v5_color_def";
    const uint8_t options = cursor_.ReadByte();
    uint32_t r = 0;
    uint32_t g = 0;
    uint32_t b = 0;
    if ((options & 1) != 0) {
        const uint32_t c = cursor_.ReadU16();
        const uint32_t m = cursor_.ReadU16();
        const uint32_t y = cursor_.ReadU16();
        const uint32_t k = cursor_.ReadU16();
        // Black is added to each ink before the inversion. The sum is capped at 1000 because the
        // subtraction is unsigned and would wrap: c 200 with k 300 gives r 500, while c 800 with k
        // 600 gives 0.
        r = 1000 - std::min<uint32_t>(c + k, 1000);
        g = 1000 - std::min<uint32_t>(m + k, 1000);
        b = 1000 - std::min<uint32_t>(y + k, 1000);
    } else {
        r = cursor_.ReadU16();
        g = cursor_.ReadU16();
        b = cursor_.ReadU16();
    }
    if ((options & 4) != 0) {
        SkipString();
    }
    if (Checked(kLocation, 1) != 1) {
        return -1;
    }
    // Components run from 0 to 1000; a larger one would spill into its neighbour.
    auto channel = [](uint32_t v) { return static_cast<uint32_t>(std::min<uint32_t>(v, 1000) * 0.255); };
    // Packs red into the high byte and blue into the low one. Each channel is scaled from 1000 to
    // 255 and cut, so 500 becomes 127.
    const uint32_t color = (channel(r) << 16) | (channel(g) << 8) | channel(b);
    if (std::any_of(colors_.begin(), colors_.end(), [color](const ColorDef& d) { return d.Color == color; })) {
        return 1;
    }
    try {
        colors_.push_back(ColorDef{static_cast<uint32_t>(colors_.size()), color});
    } catch (const std::bad_alloc&) {
        MlReportError(MlErrMemory, kLocation);
        return -1;
    }
    return 1;
}

// Number 0 asks for the first colour of the preferences; from 1 on the numbers refer to the
// definitions read so far, so 1 finds ordinal 0. A number without a definition leaves the style as
// it was and is no error.
int CMlMathType::Read_v5_color(CMlAttribute& style) {
    const uint16_t n = cursor_.ReadMtefInteger();
    if (Checked("CMlMathType::Read_v5_color", 1) != 1) {
        return -1;
    }
    const uint16_t platform = Options.Platform;
    uint32_t color = 0;
    if (n == 0) {
        Preference->GetColorRGB(0, color, platform);
    } else {
        const auto found = std::find_if(colors_.begin(), colors_.end(),
                                        [n](const ColorDef& d) { return d.Ordinal == static_cast<uint32_t>(n - 1); });
        if (found == colors_.end()) {
            return 1;
        }
        color = found->Color;
    }
    style.Color = color;
    style.ColorId = Preference->GetColorIndex(color, true, platform);
    return 1;
}

int CMlMathType::Read_v5_font_def() {
    cursor_.ReadMtefInteger();  // the encoding: not used
    return ReadFontName("CMlMathType::Read_v5_font_def");
}

int CMlMathType::ReadFontName(const char* location) {
    const size_t start = cursor_.Position();
    SkipString();
    // The check must come before the name is built: once it passes, a zero byte was read, so the
    // length below, which leaves that byte out, cannot fall under zero.
    if (Checked(location, 1) != 1) {
        return -1;
    }
    try {
        fonts_.emplace_back(reinterpret_cast<const char*>(mtef_.data()) + start, cursor_.Position() - start - 1);
    } catch (const std::bad_alloc&) {
        MlReportError(MlErrMemory, location);
        return -1;
    }
    return 1;
}

int CMlMathType::Read_v5_font_style_def(CMlAttribute& style) {
    const uint16_t font = cursor_.ReadMtefInteger();
    const uint8_t bits = cursor_.ReadByte();
    if (Checked("CMlMathType::Read_v5_font_style_def", 1) != 1) {
        return -1;
    }
    // Cleared first, so that a font number outside the table does not keep the alphabet of the
    // font before it. Font numbers count from 1.
    explicitAlphabet_ = 0;
    if (font >= 1 && static_cast<size_t>(font - 1) < fonts_.size()) {
        style.FontIndex = Preference->GetFontIndex(fonts_[static_cast<size_t>(font - 1)], true);
        explicitAlphabet_ = MlMathTypeAlphabetOfFont(fonts_[static_cast<size_t>(font - 1)].c_str());
    }
    // No bits set gives the flag 1; otherwise each of the five low bits moves up one place, so
    // bits 1 and 2 together, value 3, give 2 + 4 = 6.
    if (bits == 0) {
        style.StyleFlags = 1;
    } else {
        int32_t flags = 0;
        for (int bit = 0; bit < 5; ++bit) {
            if ((bits & (1 << bit)) != 0) {
                flags += 2 << bit;
            }
        }
        style.StyleFlags = flags;
    }
    return 1;
}

int CMlMathType::Read_v3_font_def() {
    // The typeface is stored with 128 added, so a byte of 136 is typeface 8. The cast keeps the
    // result within 0 to 255.
    const uint8_t typeface = static_cast<uint8_t>(cursor_.ReadByte() - 128);
    cursor_.ReadByte();  // style
    if (ReadFontName("CMlMathType::Read_v3_font_def") != 1) {
        return -1;
    }
    // ReadFontName has just appended this font, so the last entry is the one that belongs to the
    // typeface.
    symbolFaces_[typeface] = MlMathTypeIsSymbolFont(fonts_.back().c_str());
    return 1;
}

int CMlMathType::Read_eqn_prefs() {
    SkipMtefEqnPrefs(cursor_, &styleFonts_);
    return Checked("CMlMathType::Read_eqn_prefs", 1);
}

void CMlMathType::ReadNudge(CMlAttribute& style) {
    const MtefNudge nudge = ReadMtefNudge(cursor_);
    style.NudgeX = nudge.dx;
    style.NudgeY = nudge.dy;
}
