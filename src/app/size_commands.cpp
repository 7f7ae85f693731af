/*
 * Holds the Size menu's two constant tables and turns a row plus a length unit into menu text or
 * points. A command id is first resolved to a row, and the row is then passed to the label and
 * point functions together with the user's unit. Lengths become points through cunit. The only
 * state is constant, so the calls need no particular order.
 */
#include "app/size_commands.h"

#include <cstddef>
#include <cstdio>
#include <iterator>

#include "foundation/c_locale.h"
#include "model/unit.h"
#include "platform/size_fields.h"

namespace size_commands {
namespace {

// The columns are separate round values: the first row is 6 points, but its 2 mm comes to about
// 5.67. Only the pica column is the point column divided by 12. LabelOf casts points and Q to int,
// so a fraction there would vanish from the text.
constexpr FixedSize kFixed[] = {
    {32862, 6, 7, 2, 0.075f, 0.5f},
    {32863, 7, 9, 2.5f, 0.1f, 7.0f / 12.0f},
    {32864, 8, 10, 3, 0.125f, 8.0f / 12.0f},
    {32865, 9, 11, 3.5f, 0.15f, 0.75f},
    {32866, 10, 12, 4, 0.175f, 10.0f / 12.0f},
    {32867, 11, 13, 4.5f, 0.2f, 11.0f / 12.0f},
    {32868, 12, 14, 5, 0.225f, 1},
    {32869, 14, 15, 6, 0.25f, 14.0f / 12.0f},
    {32870, 18, 16, 7, 0.3f, 1.5f},
    {32871, 24, 24, 8, 0.35f, 2},
};

// Keep the ids consecutive and in this order, since StepLabel picks its pica text by the distance
// from the first id.
constexpr SizeStep kSteps[] = {
    {32912, 1, 1, 0.5, 0.01, 1.0 / 12, 1, "Ctrl+."},
    {32913, 0.1, 0.1, 0.05, 0.001, 0.1 / 12, 0.1, "Ctrl+Shift+."},
    {32914, -1, -1, -0.5, -0.01, -1.0 / 12, -1, "Ctrl+,"},
    {32915, -0.1, -0.1, -0.05, -0.001, -0.1 / 12, -0.1, "Ctrl+Shift+,"},
};

// Returns a pointer into the constant table, valid for the whole run, or null for an unknown id.
template <class Row, size_t N>
const Row* FindRow(const Row (&rows)[N], uint32_t id) {
    for (const Row& row : rows) {
        if (row.id == id) {
            return &row;
        }
    }
    return nullptr;
}

// With %g the text keeps six significant digits, so 7/12 reads 0.583333 while the row's value
// stays unrounded.
std::string Format(const char* format, double value, const char* tail = nullptr) {
    const CLocaleScope cLocale;  // read back in the C locale
    char buffer[64];
    if (tail != nullptr) {
        std::snprintf(buffer, sizeof buffer, format, value, tail);
    } else {
        std::snprintf(buffer, sizeof buffer, format, value);
    }
    return buffer;
}

}  // namespace

std::span<const FixedSize> FixedSizes() { return kFixed; }

const FixedSize* FindFixedSize(uint32_t id) { return FindRow(kFixed, id); }

FixedLabel LabelOf(const FixedSize& size, uint32_t unit) {
    char buffer[64];
    switch (unit) {
    case cunit::kPoint:
        std::snprintf(buffer, sizeof buffer, "%d pt", static_cast<int>(size.point));
        return {buffer, size.point};
    case cunit::kQ:
        std::snprintf(buffer, sizeof buffer, "%d %s", static_cast<int>(size.q), "q");
        return {buffer, size.q};
    case cunit::kMillimetre:
        return {Format("%g mm", size.millimetre), size.millimetre};
    case cunit::kInch:
        return {Format("%g in", size.inch), size.inch};
    case cunit::kPica:
        return {FormatSizeWithUnit(size.pica, 4, cunit::kPica), size.pica};
    default:
        return {"??", 0.0f};
    }
}

float CheckPoints(const FixedSize& size, uint32_t unit) {
    return cunit(unit, LabelOf(size, unit).value).ToPoints(0.0f);
}

// Differs from CheckPoints in the default case, where LabelOf would supply 0.
float AppliedPoints(const FixedSize& size, uint32_t unit) {
    switch (unit) {
    case cunit::kQ:
    case cunit::kMillimetre:
    case cunit::kInch:
    case cunit::kPica:
        return cunit(unit, LabelOf(size, unit).value).ToPoints(0.0f);
    default:
        // The point column is a length in points whatever the unit (a percentage of nothing would be 0).
        return cunit(cunit::kPoint, size.point).ToPoints(0.0f);
    }
}

std::span<const SizeStep> SizeSteps() { return kSteps; }

const SizeStep* FindSizeStep(uint32_t id) { return FindRow(kSteps, id); }

double StepAmount(const SizeStep& step, uint32_t unit) {
    switch (unit) {
    case cunit::kPoint: return step.point;
    case cunit::kQ: return step.q;
    case cunit::kMillimetre: return step.millimetre;
    case cunit::kInch: return step.inch;
    case cunit::kPica: return step.pica;
    default: return step.other;
    }
}

double StepPoints(const SizeStep& step, uint32_t unit) {
    return cunit(unit, static_cast<float>(StepAmount(step, unit))).ToPoints(0.0f);
}

std::string StepLabel(const SizeStep& step, uint32_t unit) {
    const double amount = StepAmount(step, unit);
    const std::string keys = std::string("\t") + step.keys;
    switch (unit) {
    case cunit::kPoint: return Format("%+g pt", amount) + keys;
    case cunit::kQ: return Format("%+g %s", amount, "q") + keys;
    case cunit::kMillimetre: return Format("%+g mm", amount) + keys;
    case cunit::kInch: return Format("%+g in", amount) + keys;
    case cunit::kPica: {
        static const char* const kTexts[] = {"+1 pt", "+0.1 pt", "-1 pt", "-0.1 pt"};
        const uint32_t index = step.id - kSteps[0].id;
        return index < 4 ? kTexts[index] : "??";
    }
    default: return "??";
    }
}

// The sign of the point column gives the direction in every unit. From 127 points a step of +1
// gives 128 and is refused; from 4 a step of -1 gives 3 and is allowed.
bool StepAllowed(const SizeStep& step, bool common, float commonPoints, double stepPoints) {
    if (!common) {
        return true;
    }
    const double result = static_cast<double>(commonPoints) + stepPoints;
    return step.point > 0 ? result < 128.0 : result >= 3.0;
}

}  // namespace size_commands
