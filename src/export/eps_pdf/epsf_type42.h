// The faces an EPS text shows carried inside it, so that it draws alike on every machine: each face as a Type 42
// font made from its TrueType file and cut down to the glyphs the body shows (numbered anew). The font's encoding
// and glyph names reach them from the same character codes and glyph names the body shows, as the converter to PDF
// reads them: a code through the standard encoding's character and the font's Windows Unicode table, a glyph name
// through the character the converter reads it as and that table, else through the font's own glyph names. Each
// glyph is named by the text it stands for, so that the PDF another program makes of the EPS text reads as the
// PDF export; where its name alone does not say the text, the font's GlyphNames2Unicode dictionary does.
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
    std::bitset<256> codes;                         // the bytes of its strings
    std::set<std::string, std::less<>> glyphNames;  // the names of its glyph arrays

    bool Empty() const { return codes.none() && glyphNames.empty(); }
};

// The faces the body selects (by the PostScript name of its font selections), each with what it shows.
using epsf_face_uses = std::map<std::string, epsf_face_use, std::less<>>;

// What the body shows in each face, told by the drawers as they write it: every font selection names the face of
// the shows after it, and every show line tells its bytes or glyph names. Shows before the first selection count
// for no face. (No drawer selects a face between "gsave" and "grestore", so those need no following.)
class epsf_face_recorder {
public:
    // A font selection of the body: "/<face> BUZ0sf" or "/<face> BUZ0vsf".
    void Select(std::string_view face);
    // The bytes of the string "(\ooo)" that "\%03o" writes for the code: the code's low byte, or for a code above
    // 0777 the byte of its first three octal digits followed by its further digits as characters.
    void ShowCode(uint32_t code);
    // One byte of a string.
    void ShowByte(uint8_t byte) {
        if (current_ != nullptr) {
            current_->codes.set(byte);
        }
    }
    // One name of a glyph array.
    void ShowName(std::string_view name);

    const epsf_face_uses& Uses() const { return uses_; }

private:
    epsf_face_uses uses_;
    epsf_face_use* current_ = nullptr;
    std::string_view currentName_;  // the key of the current face in uses_
};

// The recorder of the export running, null when its text names the faces only.
epsf_face_recorder* epsf_face_recording();

// The lines of one font resource, "%%BeginResource: font <name>" to "%%EndResource", each ended by a carriage
// return, appended to `out`: the TrueType font in `file` as a Type 42 font under `name`, holding the glyphs of
// `use` (and the glyphs they are built from). False, appending nothing, when the bytes are not a TrueType font with
// glyph outlines (every table offset, length and glyph entry is checked against the file), when the font forbids
// embedding, or when a table or a glyph is too long for one string of the font.
bool epsf_type42_resource(const std::string& name, std::span<const uint8_t> file, const epsf_face_use& use,
                          std::string& out);

// The same for the font file at `path`. A file is read and its tables parsed once for the life of the process,
// and again whenever the file the path leads to has changed: another file there (renamed over it, or a link
// pointed elsewhere), another size or another time of change. False, appending nothing, when the file cannot be
// read.
bool epsf_type42_resource_of_file(const std::string& name, const std::string& path, const epsf_face_use& use,
                                  std::string& out);
// For tests: how many times a font file has been read and parsed for a resource since the process started.
uint64_t epsf_font_file_reads();

// The font resources of the faces listed in `faces` (the document fonts, in order) that show something in `uses`,
// each from the TrueType file the converter to PDF embeds for it, appended to `resources`; the names of those
// carried, in the same order, in `supplied`. A face that shows nothing, or has no such file, stays named only.
void epsf_embed_fonts(const std::vector<std::string>& faces, const epsf_face_uses& uses,
                      std::vector<std::string>& supplied, std::string& resources);
