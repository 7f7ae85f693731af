// Builds a minimal TrueType font in memory for tests: one family (given in UTF-8), regular only, units per em 1000, with a space
// (no contours, advance 250) and an 'I' that is the rectangle (100, 0) - (300, 700), advance 400. OS/2: win ascent
// 800, win descent 200, average width 450; hhea: ascender 750, descender -250, line gap 100.
#pragma once

#include <string>
#include <vector>

std::vector<unsigned char> BuildTinyFont(const std::string& family);
