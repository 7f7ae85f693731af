// Lengths in the size fields of the style, size and spacing dialogs and of the format toolbar: conversion between
// the program's length units and points, the texts those fields show (with the pica notation "2p6", 2 picas and
// 6 points) and read back, and the range check of a typed number.
//
// Unit codes are those of cunit: 1 percent of the active document's full size, 2 point, 3 Q, 4 millimetre,
// 5 inch, 6 pica. Every text is written in the C locale, whatever the user's locale; a typed number is read with
// the point or the comma as its decimal separator.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The active document's full size, for the percent unit. The application installs a provider; without one (or
// when it reports no document) the conversions behave as without an active document.
class ActiveDocumentSize {
public:
    virtual ~ActiveDocumentSize() = default;
    // False when there is no active document; else the full size in points.
    virtual bool FullSizePoints(double& points) const = 0;
};
// Installs a provider (not owned; it must outlive its use) and returns the previous one; null removes it.
ActiveDocumentSize* SetActiveDocumentSize(ActiveDocumentSize* provider);

// A value in a unit as points: percent of the full size (unchanged without an active document), Q and
// millimetres through the single-precision factors 0.708661 and 2.83465, inches x 72, picas x 12; points and any
// other code unchanged.
double ConvertToPoints(uint32_t unit, double value);

// The text of a value in points shown in a unit: the value rounded to millionths, converted, then "%.7f" with its
// trailing zeros and a bare point removed; picas as "NpM" when the value is a whole number of points. Empty
// without an active document or when its full size is not above 0.
std::string FormatSizeValue(uint32_t unit, double points);

// A value already in the unit: picas as "NpM" when the value is a whole number of points, else
// FormatFloatTrimmed(value, decimals).
std::string FormatSizeWithUnit(float value, uint32_t decimals, uint32_t unit);

// A number with at most `decimals` digits after the point, the last rounded by adding 0.55 of its unit, trailing
// zeros and a bare point removed; "-" and "+" (when asked) go straight before the point when the integer part is
// 0 ("-.25"). The integer part is written in full however large. A value that is not a number, or infinite, and
// one whose digits all fall away ("-" alone) give "0". Decimals above 64 count as 64.
std::string FormatFloatTrimmed(float value, uint32_t decimals, bool plusSign = false);

// The number a size field holds: "N" or "NpM"/"NPM" (N + M / 12, when a digit follows the letter), with a decimal
// point or a decimal comma ("13,5" is 13.5 in every locale). Only the first 255 characters are read; unreadable
// text, not-a-number and results beyond the float range read as 0.
float ParseSizeString(std::string_view text);

// Whether a size text is read whole: ParseSizeString would stop at a second decimal separator ("1,5,5" or "2.5.")
// in the number before or after the pica letter and read less than what was typed.
bool SizeTextReadsWhole(std::string_view text);

// Rewrites a size text from one unit into another: parse, convert to points, format in the target unit. A result
// longer than bufferLength - 1 bytes is cut.
void ConvertSizeString(std::string& text, size_t bufferLength, uint32_t fromUnit, uint32_t toUnit);

// Reverses the characters after an optional leading '+' or '-' in place.
void ReverseDigits(std::string& text);

// The fields of the dialog a typed number came from.
class DialogFields {
public:
    virtual ~DialogFields() = default;
    virtual void SetFieldText(int32_t controlId, std::string_view text) = 0;
};

// The range checks of the dialogs' number fields, by kind 0..5: a value outside the kind's range (ends included),
// or not a number, shows the kind's message and sets the field back to the kind's reset text. Kinds above 5 are
// not checked. True when the value was accepted.
bool ValidateDialogNumber(DialogFields& dialog, uint32_t kind, double value, int32_t controlId);

// The message of a failed range check: its string id and text, for the kinds 0..5 (null for others).
struct DialogNumberRange {
    double low;
    double high;
    uint32_t messageId;
    const char* message;
    const char* resetText;
};
const DialogNumberRange* GetDialogNumberRange(uint32_t kind);
