// A copy of a TrueType file with another character map and family name: the same glyphs at the same indices, so a
// document that names glyphs by index (a PDF file's embedded face) draws the same, while its text is read through
// the new map. The program's faces keep their glyphs at carrier codes ("R" for capital sigma); their copies for
// printing map each glyph to the character it stands for instead.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// One character and the index of the glyph that shows it.
using character_glyph = std::pair<char32_t, uint16_t>;

// The bytes of the TrueType font `bytes` with a character map (Windows Unicode) that holds exactly the given pairs
// of the Basic Multilingual Plane (the first pair of a character counts; U+FFFF, surrogates and glyph 0 are left
// out), and a name table naming the family `family` in the style `style`, with the PostScript name made of both.
// Every other table is copied as it is. "" when `bytes` is not a single TrueType font whose table directory lies
// within it, or when a name is empty.
std::string TrueTypeWithCharacterMap(const std::string& bytes, std::vector<character_glyph> map,
                                     const std::string& family, const std::string& style);
