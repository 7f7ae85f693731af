// The program's own fonts: TrueType files in "Quintalex Fonts/PDF Fonts/" beside the program file, used for the
// screen and embedded in PDF files alike. They are made available to the font service at start.
#pragma once

#include <string>

// The folder of the program's own fonts, ending with '/'; "" when the program's folder is unknown.
std::string GetProgramFontsFolder();

// At start: registers the program's font folder with the reference font service, then collects the installed font
// families, so that the program's faces count as installed. False when the folder is missing or cannot be
// registered; the installed families are collected in either case.
bool RegisterProgramFonts();

// The same with an explicit folder (a build tree's font folder, a test's copy).
bool RegisterProgramFonts(const std::string& folder);
