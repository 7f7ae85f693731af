// The faces an EPS text shows carried inside it, so that it draws alike on every machine: each face as a Type 42
// font made from its TrueType file and cut down to the glyphs the body shows (numbered anew). The font's encoding
// and glyph names reach them from the same character codes and glyph names the body shows, as the converter to PDF
// reads them: a code through the standard encoding's character and the font's Windows Unicode table, a glyph name
// through the font's own glyph names.
#pragma once

#include <bitset>
#include <cstdint>
#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// What the body shows in one face.
struct epsf_face_use {
    std::bitset<256> codes;            // the bytes of its strings
    std::set<std::string> glyphNames;  // the names of its glyph arrays
};

// The faces the body selects (by the PostScript name of its font selections) with what it shows in each. Shows
// after a "grestore" count for the face in force before the matching "gsave".
std::map<std::string, epsf_face_use> epsf_collect_face_use(std::string_view body);

// The lines of one font resource, "%%BeginResource: font <name>" to "%%EndResource", each ended by a carriage
// return, appended to `out`: the TrueType font in `file` as a Type 42 font under `name`, holding the glyphs of
// `use` (and the glyphs they are built from). False, appending nothing, when the bytes are not a TrueType font with
// glyph outlines (every table offset, length and glyph entry is checked against the file), when the font forbids
// embedding, or when a table or a glyph is too long for one string of the font.
bool epsf_type42_resource(const std::string& name, std::span<const uint8_t> file, const epsf_face_use& use,
                          std::string& out);

// The font resources of the faces listed in `faces` (the document fonts, in order), each from the TrueType file
// the converter to PDF embeds for it, appended to `resources`; the names of those carried, in the same order, in
// `supplied`. A face without such a file stays named only.
void epsf_embed_fonts(const std::vector<std::string>& faces, std::string_view body, std::vector<std::string>& supplied,
                      std::string& resources);
