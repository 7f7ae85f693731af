// The options the text notations are written with, read from the import/export options (factory values for keys
// the profile does not hold), and the text of an equation in each notation: one set of rules for the file kinds
// and the clipboard's text flavours.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "convert/tree/ml_options.h"

class ceqn_editor;

// An import/export option, with the factory value for a key the profile does not hold.
int32_t ExportOption(std::string_view key);

// The MathML options; the Word math-block option turns the warning comment and the HTML header off.
MlMathMLOptions MathMLExportOptions();
// LaTeX of the flavour (0 LaTeX, 1 AMS-LaTeX, 2 MediaWiki TeX, 4 bare text); MediaWiki takes no packages.
MlLatexOptions LatexExportOptions(uint16_t flavour);
// The generator comment of a LaTeX flavour (0, 1 or 2) with the local date and time.
std::string LatexCreatorText(uint16_t flavour);
MlAsciiMathOptions AsciiMathExportOptions();
MlMathSpeechOptions SpeechExportOptions();

// After a conversion: false after showing "Error while Exporting!!" with the conversion's error when it failed;
// otherwise true after showing its warnings, if it gave any.
bool ReportExport(bool ok);

// After a TeX-dialect export: shows the forms it chose for plain TeX's sake as the converters' warnings are shown.
void ReportTexDialectNotes();

// The file kinds written as text: 8 AsciiMath, 9 speech text, 21 AMS-LaTeX, 22 LaTeX, 23 the TeX dialect, 24
// MediaWiki TeX, 25 MathML.
bool IsTextFileKind(int32_t kind);
// The equation as the file of a text kind, with the generator comment and the annotations a file carries. False
// after the export error was shown (a failed conversion); converter warnings are shown and the text still made.
// The TeX dialect of an empty equation is an empty text, which is true. The text is UTF-8.
bool BuildTextFile(ceqn_editor& engine, int32_t kind, std::string& text);
