// The glyph definitions of the program's own fonts: the used-glyph record the text emitters fill and the "defs"
// element that copies the used glyphs out of the faces' SVG font documents.
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "export/svg/svg_writer.h"
#include "model/startup_tables.h"
#include "platform/profile.h"
#include "platform/resources.h"

namespace {

// A font document stored compressed: this marker, the document's length (4 bytes, big-endian), the zlib stream.
constexpr char kCompressedMarker[4] = {'\0', 'Q', 'X', 'Z'};
constexpr size_t kMaxFontDocument = 16u << 20;

// The text of the font document of a resource, expanded when it is stored compressed. False when the resource is
// missing or does not expand to its stated length.
bool LoadFontDocument(uint32_t resource, std::string& text) {
    if (resource == 0 || !LoadResourceText(resource, text)) {
        return false;
    }
    if (text.size() < 8 || std::memcmp(text.data(), kCompressedMarker, sizeof kCompressedMarker) != 0) {
        return true;
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const size_t length = size_t{bytes[4]} << 24 | size_t{bytes[5]} << 16 | size_t{bytes[6]} << 8 | bytes[7];
    if (length == 0 || length > kMaxFontDocument) {
        return false;
    }
    std::string out(length, '\0');
    uLongf outLength = length;
    if (uncompress(reinterpret_cast<Bytef*>(out.data()), &outLength, bytes + 8, text.size() - 8) != Z_OK ||
        outLength != length) {
        return false;
    }
    text = std::move(out);
    return true;
}

// True when a glyph's "unicode" value stands for one of the used codes: a character below 0x80 for its own code,
// a character reference "&#x..." (as the serialiser may keep it) for the code it names.
bool GlyphMatches(const std::string& unicode, const std::vector<uint16_t>& codes) {
    uint32_t value = 0;
    if (unicode.size() == 1) {
        const auto c = static_cast<unsigned char>(unicode[0]);
        if (c >= 0x80) {
            return false;
        }
        value = c;
    } else if (unicode.size() > 3 && unicode.compare(0, 3, "&#x") == 0) {
        for (size_t i = 3; i < unicode.size() && i < 11; ++i) {
            const char c = unicode[i];
            uint32_t digit = 0;
            if (c >= '0' && c <= '9') {
                digit = static_cast<uint32_t>(c - '0');
            } else if (c >= 'a' && c <= 'f') {
                digit = static_cast<uint32_t>(c - 'a' + 10);
            } else if (c >= 'A' && c <= 'F') {
                digit = static_cast<uint32_t>(c - 'A' + 10);
            } else {
                break;
            }
            value = value * 16 + digit;
        }
    } else {
        return false;
    }
    return std::find(codes.begin(), codes.end(), value) != codes.end();
}

}  // namespace

bool svg_load_font_document(uint32_t resource, std::string& text) { return LoadFontDocument(resource, text); }

void csvg_writer::AddUsedGlyph(const std::string& face, uint16_t code) {
    for (csvg_glyph_use& use : used_) {
        if (use.face == face) {
            if (std::find(use.codes.begin(), use.codes.end(), code) == use.codes.end()) {
                use.codes.push_back(code);
            }
            return;
        }
    }
    used_.push_back(csvg_glyph_use{face, {code}});
}

void csvg_writer::WriteGlyphDefinitions(const CMlXMLDocument& doc, const CMlXMLElement& root) {
    if (GetImpExpOption("SVGExportEmbedQXFonts", 0) != 1 || used_.empty()) {
        return;
    }
    const CMlXMLElement defs = doc.CreateElement("defs");
    root.InsertFirstChild(defs);
    for (const csvg_glyph_use& use : used_) {
        std::string text;
        if (!LoadFontDocument(startup_tables::FindSvgFontResource(use.face.c_str()), text)) {
            continue;
        }
        CMlXMLDocument font;
        if (!font.CreateByXML(text, std::string(), false)) {
            continue;
        }
        const CMlXMLElement fontRoot = font.GetRootElement();
        if (fontRoot.IsNull()) {
            continue;
        }
        const CMlXMLNode copy = defs.AppendChild(doc.ImportNode(fontRoot, false));
        const CMlXMLNodeList children = fontRoot.GetChildNodes();
        const uint32_t count = children.GetLength();
        size_t matched = 0;
        for (uint32_t i = 0; i < count; ++i) {
            const CMlXMLNode child = children.Item(i);
            if (child.GetNodeType() != 1) {
                continue;
            }
            if (child.GetNodeName() != "glyph") {
                copy.AppendChild(doc.ImportNode(child, true));
            } else if (GlyphMatches(child.GetAttribute("unicode"), use.codes)) {
                copy.AppendChild(doc.ImportNode(child, true));
                ++matched;
            }
        }
        if (matched != use.codes.size()) {
            for (uint32_t i = 0; i < count; ++i) {
                const CMlXMLNode child = children.Item(i);
                if (child.GetNodeType() == 1 && child.GetNodeName() == "glyph") {
                    copy.AppendChild(doc.ImportNode(child, true));
                }
            }
        }
    }
}
