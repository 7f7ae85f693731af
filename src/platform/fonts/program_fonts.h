// The program's own fonts: TrueType files in "Quintalex Fonts/PDF Fonts/" beside the program file, used for the
// screen and embedded in PDF files alike. They are made available to the font service at start.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The folder of the program's own fonts, ending with '/'; "" when the program's folder is unknown.
std::string GetProgramFontsFolder();

// At start: registers the program's font folder with the reference font service, then collects the installed font
// families, so that the program's faces count as installed. False when the folder is missing or cannot be
// registered; the installed families are collected in either case.
bool RegisterProgramFonts();

// The same with an explicit folder (a build tree's font folder, a test's copy).
bool RegisterProgramFonts(const std::string& folder);

// The character that code `code` of one of the program's own faces stands for, by the face's PostScript name with
// or without its style suffixes ("QXGreek", "QXGreek-BoldItalic", "QXGreek-Italic,Italic") or by its family name
// ("QXa Greek"): the faces carry their glyphs at codes whose standard-encoding characters are mere carriers.
// U+FFFD for a glyph that stands for no character of its own (a turned or composed one); 0 for a code the face
// leaves unused and for any other face.
char32_t ProgramFontCharacter(std::string_view postScriptName, uint8_t code);

// The combining mark that follows the character of code `code` in a document's text, for a sign no single character
// holds (the slanted less-or-equal struck through: U+2A7D and U+0338); 0 for every other code and face.
char32_t ProgramFontMark(std::string_view postScriptName, uint8_t code);
