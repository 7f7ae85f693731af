// File-name formats of the Save As prompt: a text with macros for the document name, the date and time and a
// running number, expanded into the file name the prompt proposes. Plain functions over UTF-8 text; the macros are
// ASCII, so no character of the text is ever split.
//
// Macros: "{DOCNAME}"; "{Y}" the year, "{Y2}" the year minus 2000 in at least two digits (00 before 2000); "{M}",
// "{D}", "{H}", "{m}", "{S}" month, day, hour, minute and second as plain numbers, and with a "2" ("{M2}" ...) in two
// digits; "{#}" and "{#n}" (n from 1 to 9) the running number padded with zeros to at least n digits.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/clock.h"

// The running number: a stored value outside 1..29,999 reads as 1, and the number after 29,999 is 1.
constexpr int32_t kNameCounterLimit = 30000;

// The next value as the prompt uses it.
int32_t NormalizeNameCounter(int32_t stored);

// The document name of a title: the title up to, not including, its last "." (the whole title without one).
std::string DocumentNameOfTitle(std::string_view title);

// Expands a user-defined format. The name, date and time macros are replaced wherever they stand; then the
// running-number macros from the first on: the first "{#}" is read as "{#1}", and a first "{#" of any other form
// ends the counting, staying as written together with everything after it. Text put in by a macro is never
// searched again, so a document name holding a macro stays as it is and the expansion always ends.
std::string ExpandNameFormat(std::string_view format, std::string_view documentName, int32_t nextValue,
                             const LocalTime& now);

// The naming choices stored after the prompt ended with OK.
struct NamingChoice {
    bool useDefaultFormat = true;
    std::string format;
    int32_t nextValue = 1;
};

// What OK stores: with the user-defined format the next value goes up by one when the format holds "{#}" anywhere
// or begins its counting with a "{#n}"; with the default format it stays. A value that reaches 30,000 becomes 1.
NamingChoice CheckNumberMacro(bool userDefinedFormat, std::string_view format, int32_t nextValue);
