#include "convert/tree/ml_row_space.h"

#include <cmath>
#include <cstdlib>
#include <iterator>
#include <span>

#include "convert/tree/ml_error.h"
#include "convert/tree/ml_format.h"
#include "foundation/c_locale.h"

namespace {

constexpr int32_t kNoWindows = 65535;

struct SpaceRow {
    int32_t kind;
    const char* width;
    const char* latex;
    const char* mediaWiki;
    int32_t blanks;
    int32_t minVersion[2];  // Windows, Mac
};

// Kinds 9-14 (TeX's spaces, a fraction of the type size) write their width to four decimals, so that no other
// kind's two-decimal width text is theirs and the MathML reader takes them back by their width (CMlMathML::ReadMSpace).
// The MediaWiki column writes what the web's TeX renderers take; the medium space and the en space keep their own
// words there (\:, \> and \enspace), so that the copy reads back as the space the equation holds.
constexpr SpaceRow kSpaceTable[] = {
    {0, "0", " ", "", 0, {200, 440}},
    {1, "1pt", "\\hspace{1pt}", "", 0, {200, 440}},
    {2, "0.17em", "\\hspace{0.17em}", "\\,", 0, {200, 440}},
    {3, "0.33em", "\\hspace{0.33em}", "\\;", 0, {200, 440}},
    {4, "0.5em", "\\hspace{0.5em}", "\\enspace", 1, {200, 440}},
    {5, "0.33em", "\\hspace{0.33em}", "\\;", 1, {200, 440}},
    {6, "1em", "\\hspace{1em}", "\\quad", 1, {200, 440}},
    {7, "0.125em", "\\hspace{0.125em}", "\\,", 0, {200, 440}},
    {8, "0.25em", "\\hspace{0.25em}", "\\;", 0, {200, 440}},
    {9, "0.1250em", "\\,", "\\,", 0, {200, 440}},
    {10, "0.1667em", "\\:", "\\:", 0, {200, 440}},
    {11, "0.2500em", "\\>", "\\>", 0, {200, 440}},
    {12, "0.3333em", "\\;", "\\;", 0, {200, 440}},
    {13, "0.5000em", "\\quad", "\\quad", 1, {200, 440}},
    {14, "1.0000em", "\\qquad", "\\qquad", 1, {200, 440}},
    {15, "2pt", "\\hspace{2pt}", "\\,", 0, {kNoWindows, 440}},
    {16, "3pt", "\\hspace{3pt}", "\\,", 0, {kNoWindows, 440}},
    {17, "4pt", "\\hspace{4pt}", "\\;", 1, {kNoWindows, 440}},
    {18, "0.25mm", "\\hspace{0.25mm}", "", 0, {kNoWindows, 440}},
    {19, "0.5mm", "\\hspace{0.5mm}", "", 0, {kNoWindows, 440}},
    {20, "0.75mm", "\\hspace{0.75mm}", "\\,", 0, {kNoWindows, 440}},
    {21, "1.0mm", "\\hspace{1.0mm}", "\\,", 0, {kNoWindows, 440}},
    {22, "1.25mm", "\\hspace{1.25mm}", "\\;", 1, {kNoWindows, 440}},
    {23, "0.5pt", "\\hspace{0.5pt}", "", 0, {kNoWindows, 440}},
    {24, "0.125mm", "\\hspace{0.125mm}", "", 0, {kNoWindows, 440}},
    {25, "0.06em", "\\hspace{0.06em}", "", 0, {kNoWindows, 440}},
    {26, "0.06em", "\\hspace{0.06em}", "", 0, {kNoWindows, 440}},
    {27, " ", " ", " ", 0, {kNoWindows, 440}},
    {28, "0.5em", "\\quad", "\\quad", 1, {200, 440}},
    {29, "0.25em", "\\hspace{0.25em}", "\\;", 0, {200, 440}},
};

// The negative spaces the editor builds (kinds 30-39: -0.5 pt to -4 pt, then -0.5 q to -2 q). They are kept
// apart from the table above so that the readers' lookups never turn a width or a command into one of them.
// LaTeX "\!" is the -1/6 em of the 12-point text, -2 pt.
constexpr SpaceRow kNegativeSpaceTable[] = {
    {30, "-0.5pt", "\\hspace{-0.5pt}", "", 0, {kNoWindows, kNoWindows}},
    {31, "-1pt", "\\hspace{-1pt}", "", 0, {kNoWindows, kNoWindows}},
    {32, "-1.5pt", "\\hspace{-1.5pt}", "\\!", 0, {kNoWindows, kNoWindows}},
    {33, "-2pt", "\\!", "\\!", 0, {kNoWindows, kNoWindows}},
    {34, "-3pt", "\\hspace{-3pt}", "\\!", 0, {kNoWindows, kNoWindows}},
    {35, "-4pt", "\\hspace{-4pt}", "\\!\\!", 0, {kNoWindows, kNoWindows}},
    {36, "-0.125mm", "\\hspace{-0.125mm}", "", 0, {kNoWindows, kNoWindows}},
    {37, "-0.25mm", "\\hspace{-0.25mm}", "", 0, {kNoWindows, kNoWindows}},
    {38, "-0.375mm", "\\hspace{-0.375mm}", "", 0, {kNoWindows, kNoWindows}},
    {39, "-0.5mm", "\\hspace{-0.5mm}", "\\!", 0, {kNoWindows, kNoWindows}},
};

struct WidthRow {
    double width;
    int32_t kind;
    int32_t minVersion[2];
};

// Ascending by width.
constexpr WidthRow kEmWidths[] = {
    {0.06, 25, {kNoWindows, 440}}, {0.125, 7, {200, 440}}, {0.17, 2, {200, 440}}, {0.25, 8, {200, 440}},
    {0.33, 3, {200, 440}},         {0.5, 4, {200, 440}},   {1.0, 6, {200, 440}},
};
constexpr WidthRow kPtWidths[] = {
    {0.5, 23, {kNoWindows, 440}}, {1.0, 1, {200, 440}},         {2.0, 15, {kNoWindows, 440}},
    {3.0, 16, {kNoWindows, 440}}, {4.0, 17, {kNoWindows, 440}},
};

// The kinds whose width a reader can know without a face: a fraction of the size of their place, or points (a Q
// is a quarter millimetre). The negative kinds came with the nudges.
struct NearRow {
    int32_t kind;
    double ofSize;
    double points;
    int32_t minVersion[2];
};
constexpr double kQ = 72.0 / 25.4 / 4.0;
constexpr NearRow kNearRows[] = {
    {0, 0.0, 0.0, {200, 440}},          {9, 0.125, 0.0, {200, 440}},        {10, 1.0 / 6.0, 0.0, {200, 440}},
    {11, 0.25, 0.0, {200, 440}},        {12, 1.0 / 3.0, 0.0, {200, 440}},   {13, 0.5, 0.0, {200, 440}},
    {14, 1.0, 0.0, {200, 440}},         {26, 0.0625, 0.0, {kNoWindows, 440}}, {1, 0.0, 1.0, {200, 440}},
    {23, 0.0, 0.5, {kNoWindows, 440}},  {15, 0.0, 2.0, {kNoWindows, 440}},  {16, 0.0, 3.0, {kNoWindows, 440}},
    {17, 0.0, 4.0, {kNoWindows, 440}},  {24, 0.0, 0.5 * kQ, {kNoWindows, 440}}, {18, 0.0, kQ, {kNoWindows, 440}},
    {19, 0.0, 2 * kQ, {kNoWindows, 440}}, {20, 0.0, 3 * kQ, {kNoWindows, 440}}, {21, 0.0, 4 * kQ, {kNoWindows, 440}},
    {22, 0.0, 5 * kQ, {kNoWindows, 440}}, {30, 0.0, -0.5, {370, 570}},     {31, 0.0, -1.0, {370, 570}},
    {32, 0.0, -1.5, {370, 570}},        {33, 0.0, -2.0, {370, 570}},        {34, 0.0, -3.0, {370, 570}},
    {35, 0.0, -4.0, {370, 570}},        {36, 0.0, -0.5 * kQ, {370, 570}},   {37, 0.0, -kQ, {370, 570}},
    {38, 0.0, -1.5 * kQ, {370, 570}},   {39, 0.0, -2 * kQ, {370, 570}},
};

// A platform other than Windows (0) or Mac (1) knows no row.
bool Available(const int32_t (&minVersion)[2], int32_t platform, int32_t version) {
    return (platform == 0 || platform == 1) && minVersion[platform] <= version;
}

const SpaceRow* FindKind(int32_t kind) {
    // The rows stand in the order of their kinds: the row at the kind's place, when it is that kind's.
    constexpr auto kNegativeFirst = static_cast<int32_t>(std::size(kSpaceTable));
    if (kind >= 0 && kind < kNegativeFirst && kSpaceTable[kind].kind == kind) {
        return &kSpaceTable[kind];
    }
    if (kind >= kNegativeFirst && kind - kNegativeFirst < static_cast<int32_t>(std::size(kNegativeSpaceTable)) &&
        kNegativeSpaceTable[kind - kNegativeFirst].kind == kind) {
        return &kNegativeSpaceTable[kind - kNegativeFirst];
    }
    for (const auto& table : {std::span<const SpaceRow>(kSpaceTable), std::span<const SpaceRow>(kNegativeSpaceTable)}) {
        for (const SpaceRow& row : table) {
            if (row.kind == kind) {
                return &row;
            }
        }
    }
    return nullptr;
}

// A number as the runtime's text-to-number conversion reads it, in the C locale whatever the process locale:
// leading blanks skipped, the longest numeric prefix taken, 0 when there is none.
double ParseNumber(const std::string& text) { return ParseDoubleCLocale(text.c_str()); }

}  // namespace

CMlSpace::CMlSpace(int32_t kind) : spaceKind(kind), widthText(GetWidthText(kind)) {
    Kind = MlKindSpace;
    if (OwnsBlock(widthText)) {
        AdoptIntoStorage();
    }
}

std::string CMlSpace::GetWidthText(int32_t kind) {
    const SpaceRow* row = FindKind(kind);
    return row != nullptr ? row->width : "";
}

std::string_view CMlSpace::GetLatexText(int32_t kind) {
    const SpaceRow* row = FindKind(kind);
    return row != nullptr ? row->latex : "";
}

std::string_view CMlSpace::GetMediaWikiText(int32_t kind) {
    const SpaceRow* row = FindKind(kind);
    return row != nullptr ? row->mediaWiki : "";
}

int32_t CMlSpace::GetBlankCount(int32_t kind) {
    const SpaceRow* row = FindKind(kind);
    return row != nullptr ? row->blanks : 0;
}

int32_t CMlSpace::FindSpaceByMathMLWidth(std::string text, int32_t platform, int32_t version) {
    for (const SpaceRow& row : kSpaceTable) {
        if (text == row.width && Available(row.minVersion, platform, version)) {
            return row.kind;
        }
    }
    return -1;
}

int32_t CMlSpace::FindLatexSpace(std::string text, int32_t platform, int32_t version) {
    if (text == "~" || text == "\\ ") {
        text = "\\;";
    }
    for (const SpaceRow& row : kSpaceTable) {
        if (text == row.latex && Available(row.minVersion, platform, version)) {
            return row.kind;
        }
    }
    return -1;
}

int32_t CMlSpace::FindSpaceByWidth(std::string number, std::string unit, int32_t platform, int32_t version) {
    std::span<const WidthRow> rows;
    if (unit == "em") {
        rows = kEmWidths;
    } else if (unit == "pt") {
        rows = kPtWidths;
    } else {
        return -1;
    }
    const double value = ParseNumber(number);
    for (const WidthRow& row : rows) {
        if (row.width >= value && Available(row.minVersion, platform, version)) {
            return row.kind;
        }
    }
    return -1;
}

int32_t CMlSpace::FindNearestSpace(double points, double size, int32_t platform, int32_t version) {
    if (!std::isfinite(points) || !std::isfinite(size) || size <= 0.0) {
        return -1;
    }
    int32_t kind = -1;
    double nearest = 0.0;
    for (const NearRow& row : kNearRows) {
        if (!Available(row.minVersion, platform, version)) {
            continue;
        }
        const double distance = std::fabs(row.ofSize * size + row.points - points);
        if (kind == -1 || distance < nearest) {
            kind = row.kind;
            nearest = distance;
        }
    }
    return kind;
}

bool CMlSpace::GenerateMathML(CMlXMLDocument& document, const CMlXMLElement& parent, uint8_t contentMarkup,
                              uint8_t /*groupInRow*/, const MlMathMLOptions& /*options*/) {
    if (widthText.empty()) {
        MlReportError(MlErrIllegalQxf, "CMlSpace::GenerateMathML");
        return false;
    }
    CMlXMLElement root = CreateMathMLRoot(contentMarkup, document, parent);
    CMlXMLElement space = document.CreateElement("mspace");
    root.AppendChild(space);
    space.SetAttribute("width", widthText);
    return true;
}

std::string CMlSpace::GenerateQxf(const MlConvertOptions& /*options*/) {
    return "\\SP(" + MlFormatInt(spaceKind) + ")";
}

std::string CMlSpace::GenerateLatex(const MlLatexOptions& options) {
    return std::string(options.Flavour == 0 || options.Flavour == 1 ? GetLatexText(spaceKind)
                                                                     : GetMediaWikiText(spaceKind));
}

std::string CMlSpace::GenerateAsciiMath(const MlAsciiMathOptions& /*options*/) {
    std::string text;
    for (int32_t i = 0; i < GetBlankCount(spaceKind); ++i) {
        text += "\\ ";
    }
    return text;
}

std::string CMlSpace::GenerateWolframAlpha(const MlAsciiMathOptions& /*options*/) { return " "; }

std::string CMlSpace::GenerateMathSpeech(const MlMathSpeechOptions& /*options*/) { return std::string(); }
