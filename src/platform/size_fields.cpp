/*
 * Turns size-field text into points and back, and checks numbers entered in dialogs.
 * ParseSizeString reads the text, ConvertToPoints scales the value by its unit, and
 * FormatSizeValue divides by the target unit and writes it; ConvertSizeString joins the three.
 * Unit 1 is a percentage of the active document's full size, reached through the shared
 * g_documentSize, so SetActiveDocumentSize must come first. Without a provider FormatSizeValue
 * gives empty text for every unit.
 */
#include "platform/size_fields.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>

#include "foundation/c_locale.h"
#include "foundation/helpers.h"
#include "platform/messages.h"

namespace {

ActiveDocumentSize* g_documentSize = nullptr;

// The active document's full size in points; false without an active document.
bool ActiveFullSize(double& points) {
    points = 0;
    return g_documentSize != nullptr && g_documentSize->FullSizePoints(points);
}

// RoundToInt of a value narrowed to single precision (values beyond the float range are held at its ends).
int32_t RoundAsFloat(double value) {
    // Comes first because clamp lets NaN through. The clamp then matters because narrowing a
    // double outside the float range is undefined.
    if (std::isnan(value)) {
        return 0;
    }
    const double held = std::clamp(value, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX));
    return RoundToInt(static_cast<float>(held));
}

// Points per unit of Q and millimetres, as the single-precision factors give them.
constexpr double kQToPoints = static_cast<double>(0.708661f);
constexpr double kMillimetreToPoints = static_cast<double>(2.83465f);

// "N" picas and "M" points, when the value in picas is a whole number of points to four decimals.
bool FormatPicas(double picas, std::string& out) {
    const int32_t n = TruncToInt(picas);
    // 1.5 picas gives n = 1 and m = 6, so 1p6; 1.53 also gives m = 6, but 15000 against 15300
    // fails the check below.
    const int32_t m = RoundAsFloat((picas - n) * 12.0);
    if (RoundAsFloat((m / 12.0 + n) * 10000.0) != RoundAsFloat(picas * 10000.0)) {
        return false;
    }
    out = FormatCLocale(32, "%0dp%0d", n, m);
    return true;
}

// "%.7f" without trailing zeros and without a bare point.
std::string FormatSevenDecimals(double value) {
    std::string text = FormatCLocale(512, "%.7f", value);
    if (text.find('.') != std::string::npos) {
        while (!text.empty() && text.back() == '0') {
            text.pop_back();
        }
        if (!text.empty() && text.back() == '.') {
            text.pop_back();
        }
    }
    return text.empty() ? std::string("0") : text;
}

// A number as "%f" reads it, in the C locale; 0 when unreadable, not a number or beyond the float range.
float ReadNumber(const std::string& text) {
    const char* start = text.c_str();
    char* end = nullptr;
    const double value = ParseDoubleCLocale(start, &end);
    // end equals start when no number was found; text behind a number is ignored, so 12mm reads as
    // 12.
    if (end == start || !std::isfinite(value) || std::fabs(value) > static_cast<double>(FLT_MAX)) {
        return 0.0f;
    }
    return static_cast<float>(value);
}

constexpr uint32_t kMaxDecimals = 64;
constexpr size_t kMaxSizeTextBytes = 255;

// The position in the table is the kind that callers pass, so rows must not be reordered.
constexpr DialogNumberRange kDialogRanges[] = {
    {-500.0, 999.0, 59396, "Please enter a value between 0~999", "100"},
    {-127.0, 127.0, 59397, "Please enter a value between 0~127", "127"},
    {-179.0, 179.0, 59398, "Please enter a value between 0~179", "179"},
    {-300.0, 44.8, 59399, "Please enter a value between 0~44", "44.8"},
    {-1.8, 1.77, 59400, "Please enter a value between 0~1", "1.7"},
    {-50.0, 99.0, 59400, "Please enter a value between 0~1", "1p0"},
};

}  // namespace

// Returns the provider it replaces so that a caller can put it back; null leaves no active
// document.
ActiveDocumentSize* SetActiveDocumentSize(ActiveDocumentSize* provider) {
    ActiveDocumentSize* previous = g_documentSize;
    g_documentSize = provider;
    return previous;
}

double ConvertToPoints(uint32_t unit, double value) {
    switch (unit) {
        case 1: {
            double full = 0;
            // With a full size of 200 points, 50 gives 100; without a document the value passes
            // unchanged.
            return ActiveFullSize(full) ? value * full / 100.0 : value;
        }
        case 3:
            return value * kQToPoints;
        case 4:
            return value * kMillimetreToPoints;
        case 5:
            return value * 72.0;
        case 6:
            return value * 12.0;
        default:
            return value;
    }
}

std::string FormatSizeValue(uint32_t unit, double points) {
    double full = 0;
    // Written as a negation so that NaN is refused together with zero and negative sizes, before
    // the division by full below.
    if (!ActiveFullSize(full) || !(full > 0)) {
        return std::string();
    }
    double v = RoundAsFloat(points * 1000000.0) / 1000000.0;
    switch (unit) {
        case 1:
            v = v * 100.0 / full;
            break;
        case 3:
            v = v / 0.708661;
            break;
        case 4:
            v = v / 2.83465;
            break;
        case 5:
            v = v / 72.0;
            break;
        case 6: {
            v = v / 12.0;
            std::string picas;
            // 18 points is 1.5 picas and returns 1p6; 18.3 points is 1.525, not a whole number of
            // points, and goes on as a decimal.
            if (FormatPicas(v, picas)) {
                return picas;
            }
            break;
        }
        default:
            break;
    }
    if (v == 0) {
        v = 0;  // no "-0"
    }
    return FormatSevenDecimals(v);
}

std::string FormatSizeWithUnit(float value, uint32_t decimals, uint32_t unit) {
    // Infinity and NaN have no whole part to split off, so they go straight to FormatFloatTrimmed,
    // which gives 0.
    if (unit == 6 && std::isfinite(value)) {
        std::string picas;
        if (FormatPicas(value, picas)) {
            return picas;
        }
    }
    return FormatFloatTrimmed(value, decimals, false);
}

std::string FormatFloatTrimmed(float value, uint32_t decimals, bool plusSign) {
    if (!std::isfinite(value) || value == 0.0f) {
        return "0";
    }
    decimals = std::min(decimals, kMaxDecimals);
    float p = 1.0f;
    for (uint32_t k = 0; k < decimals; ++k) {
        p *= 10.0f;
    }
    std::string out;
    double x = value;
    bool sign = false;
    if (x < 0) {
        out += '-';
        x = -x;
        sign = true;
    } else if (plusSign) {
        out += '+';
        sign = true;
    }
    double whole = std::trunc(x);
    double fraction = x - whole;
    // Rounds by adding 0.55 of the last place, then cutting: 2.346 to two decimals is 0.346 +
    // 0.0055 = 0.3515, so 2.35. From 39 decimals on, p overflows to infinity and nothing is added.
    fraction += 0.55 / static_cast<double>(p);
    if (fraction >= 1.0) {
        whole += 1.0;
        fraction -= 1.0;
    }
    // A signed value below 1 is written without its zero: -0.5 becomes -.5, while an unsigned 0.5
    // keeps it.
    if (whole != 0 || !sign) {
        // %.0f writes every digit of the integer part exactly.
        out += FormatCLocale(64, "%.0f", whole);
    }
    if (decimals == 0 || fraction == 0) {
        return out;
    }
    out += '.';
    for (uint32_t k = 0; k < decimals; ++k) {
        fraction *= 10.0;
        const int digit = std::clamp(static_cast<int>(fraction), 0, 9);
        fraction -= digit;
        out += static_cast<char>('0' + digit);
    }
    // The point written above stops this loop before it reaches the integer part.
    while (out.back() == '0') {
        out.pop_back();
    }
    if (out.back() == '.') {
        out.pop_back();
    }
    // A small value whose digits all fell away leaves only its sign.
    if (out == "-" || out == "+") {
        out = "0";
    }
    return out;
}

float ParseSizeString(std::string_view text) {
    if (text.empty()) {
        return 0.0f;
    }
    std::string s(text.substr(0, kMaxSizeTextBytes));
    // A decimal comma is the point of the user's notation, never the number's end.
    std::replace(s.begin(), s.end(), ',', '.');
    size_t letter = s.find('p');
    if (letter == std::string::npos) {
        letter = s.find('P');
    }
    float result;
    // The digit test tells picas from a unit name: 1p6 is 1 + 6 / 12 = 1.5, while 12pt reads as
    // 12.
    if (letter != std::string::npos && letter + 1 < s.size() && s[letter + 1] >= '0' && s[letter + 1] <= '9') {
        result = ReadNumber(s.substr(0, letter)) + ReadNumber(s.substr(letter + 1)) / 12.0f;
    } else {
        result = ReadNumber(s);
    }
    return std::isfinite(result) ? result : 0.0f;
}

// False for 1.2.3 or 1,234.5, where reading would end at the second separator; 1.5p2.5 passes.
bool SizeTextReadsWhole(std::string_view text) {
    int separators = 0;
    for (const char c : text.substr(0, kMaxSizeTextBytes)) {
        if (c == 'p' || c == 'P') {
            separators = 0;  // the points after the picas are a number of their own
        } else if ((c == '.' || c == ',') && ++separators > 1) {
            return false;
        }
    }
    return true;
}

void ConvertSizeString(std::string& text, size_t bufferLength, uint32_t fromUnit, uint32_t toUnit) {
    const float value = ParseSizeString(text);
    text = FormatSizeValue(toUnit, ConvertToPoints(fromUnit, value));
    // The length counts a terminator, so one byte less is available; a length of 0 empties the
    // text.
    const size_t room = bufferLength > 0 ? bufferLength - 1 : 0;
    if (text.size() > room) {
        text.resize(room);
    }
}

void ReverseDigits(std::string& text) {
    // A leading sign stays in front: -123 becomes -321.
    const size_t start = (!text.empty() && (text[0] == '+' || text[0] == '-')) ? 1 : 0;
    std::reverse(text.begin() + static_cast<std::ptrdiff_t>(start), text.end());
}

const DialogNumberRange* GetDialogNumberRange(uint32_t kind) {
    return kind < std::size(kDialogRanges) ? &kDialogRanges[kind] : nullptr;
}

bool ValidateDialogNumber(DialogFields& dialog, uint32_t kind, double value, int32_t controlId) {
    const DialogNumberRange* range = GetDialogNumberRange(kind);
    // Both ends are allowed, and an unknown kind accepts every value. NaN fails both comparisons,
    // so it is refused and the field is reset.
    if (range == nullptr || (value >= range->low && value <= range->high)) {
        return true;
    }
    Messages().Show(range->message);
    dialog.SetFieldText(controlId, range->resetText);
    return false;
}
