#include "convert/tree/ml_information.h"

#include "convert/tree/ml_format.h"
#include "convert/tree/ml_line_string.h"
#include "platform/clock.h"

namespace {

struct FormatRow {
    int32_t lowestCreator;
    int32_t format;
    const char* triple;
};

const FormatRow kWindowsRows[] = {
    {200, 530, "2, 1, 0"}, {360, 538, "2, 1, 0"}, {370, 538, "2, 1, 0"},
    {372, 672, "3, 8, 0"}, {450, 672, "4, 2, 0"}, {500, 675, "4, 8, 0"},
    {710, 715, "5, 4, 0"}, {750, 715, "5, 6, 0"}, {832, 715, "5, 7, 0"},
};

const FormatRow kMacRows[] = {
    {440, 544, "3, 9, 0"}, {450, 642, "3, 9, 0"}, {500, 656, "3, 9, 0"}, {503, 666, "3, 9, 0"},
    {543, 670, "3, 9, 0"}, {551, 672, "3, 9, 0"}, {570, 672, "4, 0, 0"}, {585, 672, "4, 1, 9"},
    {600, 672, "4, 2, 0"}, {610, 672, "4, 3, 0"}, {640, 672, "4, 3, 1"}, {650, 675, "4, 5, 0"},
    {670, 675, "4, 7, 0"}, {700, 675, "5, 0, 0"}, {751, 675, "5, 2, 0"}, {800, 715, "5, 5, 0"},
    {810, 715, "6, 0, 0"}, {820, 715, "6, 1, 0"}, {860, 715, "6, 3, 0"}, {900, 715, "7, 0, 0"},
    {910, 715, "7, 1, 0"}, {930, 715, "7, 2, 0"}, {932, 715, "7, 2, 1"},
};

std::string TwoDigits(int value) {
    std::string s = MlFormatInt(value);
    return s.size() < 2 ? "0" + s : s;
}

}  // namespace

bool CMlInformation::SetCreator(uint16_t platform, const std::string& versionText) {
    platform_ = platform;
    versionText_ = versionText;
    std::string digits;
    for (char c : versionText) {
        if (MlIsAsciiDigit(c)) {
            digits += c;
            if (digits.size() == 3) {
                break;
            }
        }
    }
    if (digits.empty()) {
        version_ = 0;
    } else {
        digits.append(3 - digits.size(), '0');
        version_ = std::stoi(digits);
    }
    return ChooseFormatVersion();
}

bool CMlInformation::SetTargetVersion(uint16_t platform, int32_t version) {
    platform_ = platform;
    version_ = version;
    const std::string digits = MlFormatInt(version);
    if (platform != 0 || version >= 372) {
        versionText_ = digits.substr(0, 1) + "." + digits.substr(digits.empty() ? 0 : 1, 2);
    } else {
        versionText_.clear();
        for (size_t i = 0; i < digits.size(); ++i) {
            if (i != 0) {
                versionText_ += '.';
            }
            versionText_ += digits[i];
        }
    }
    return ChooseFormatVersion();
}

bool CMlInformation::ChooseFormatVersion() {
    formatVersion_ = kNoFormatVersion;
    formatVersionText_.clear();
    auto walk = [this](const auto& table) {
        for (const FormatRow& row : table) {
            if (row.lowestCreator <= version_) {
                formatVersion_ = row.format;
                formatVersionText_ = row.triple;
            }
        }
    };
    if (platform_ == 0) {
        walk(kWindowsRows);
    } else {
        walk(kMacRows);
    }
    return formatVersion_ < kNoFormatVersion;
}

namespace {

// The header block written last on this thread: the readers write the same block for every conversion of the
// same second.
struct InformationTextMemo {
    bool Filled = false;
    uint16_t Platform = 0;
    std::string VersionText;
    LocalTime Time;
    std::string Text;

    static bool SameSecond(const LocalTime& a, const LocalTime& b) {
        return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour &&
               a.minute == b.minute && a.second == b.second;
    }
};
thread_local InformationTextMemo tInformationTextMemo;

}  // namespace

std::string CMlInformation::OutputQxf(const MlConvertOptions&) const {
    const LocalTime now = GetClock().Now();
    InformationTextMemo& memo = tInformationTextMemo;
    if (memo.Filled && memo.Platform == platform_ && memo.VersionText == versionText_ &&
        InformationTextMemo::SameSecond(memo.Time, now)) {
        return memo.Text;
    }
    std::string text = WriteQxf(now);
    memo.Filled = false;
    memo.Platform = platform_;
    memo.VersionText = versionText_;
    memo.Time = now;
    memo.Text = text;
    memo.Filled = true;
    return text;
}

std::string CMlInformation::WriteQxf(const LocalTime& now) const {
    CMlLineString out("\n");
    out.AddLine("\\INFORMATION");
    out.AddLine("{");
    out.AddLine2("\\CREATOR", std::string("Quintalex QXF converter ") + (platform_ == 0 ? "Win" : "Mac") + " v" +
                                  versionText_);
    out.AddLine2("\\DATE", MlFormatInt(now.month) + ", " + MlFormatInt(now.day) + ", " + MlFormatInt(now.year) +
                               ", " + TwoDigits(now.hour) + ":" + TwoDigits(now.minute) + ":" +
                               TwoDigits(now.second));
    if (platform_ != 0) {
        out.AddLine2("\\WINLOC", "100,100,600,800");
    }
    out.AddLine2("\\EXPLAIN", "");
    out.AddLine("}");
    return out.GetText();
}
