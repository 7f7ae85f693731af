// Shared by the font file tests: an independent reading of the layout table, the PostScript standard encoding of
// the codes the fonts may use, and small process and file helpers.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace qxfonttest {

struct SymbolRow {
    int id = 0;
    std::string name;
    int slot = 0;
    int cls = 0;
    uint32_t code = 0;
    std::string source;
    std::string transform;
};

struct GlyphRow {
    std::string group;
    uint32_t code = 0;
    std::string role;
    std::string source;
};

struct Face {
    std::string family;
    std::string group;
    std::vector<std::string> styles;  // "R", "B", "I", "BI", or "R<B"
};

struct FontFile {
    std::string family;
    std::string subfamily;  // "Regular", "Bold", "Italic", "Bold Italic"
    std::string postscript;
    std::string group;
    std::string path;
};

struct LayoutTable {
    std::vector<SymbolRow> symbols;
    std::vector<GlyphRow> glyphs;
    std::vector<Face> faces;
    std::map<int, std::vector<std::string>> slot_groups;
    std::map<std::string, std::string> group_kind;

    // Every code a group holds: its symbol rows (through the slots) and its other glyph rows.
    std::map<uint32_t, std::string> GroupCodes(const std::string& group) const;
    std::vector<FontFile> Files() const;
};

LayoutTable ReadLayoutTable(const std::string& path);

// Glyph name and Unicode character of a code in the PostScript standard encoding; nullopt where it has none.
struct StdChar {
    const char* name;
    uint32_t unicode;
};
std::optional<StdChar> StandardEncoding(uint32_t code);

// The Unicode code point of a source such as "U+03B1" or "math:U+1D713/v1"; 0 when it names a glyph.
uint32_t SourceUnicode(const std::string& source);

// Runs a command through /bin/sh, returning its exit status and standard output (stderr folded in when asked).
struct CommandResult {
    int status = -1;
    std::string output;
};
CommandResult RunCommand(const std::string& command);
std::string Quote(const std::string& text);

std::string FontDir();

}  // namespace qxfonttest
