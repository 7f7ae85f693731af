// Reading the equation back out of an SVG file the program wrote: the text of the comment that carries it.
#include "convert/tree/ml_xml.h"
#include "export/svg/svg_writer.h"

namespace {

constexpr std::string_view kMarker = "QXFDATA";
constexpr int32_t kCommentNode = 8;
// Deeper documents are refused: the program writes at most four levels (root, defs, font, glyph).
constexpr uint32_t kMaxDepth = 256;

}  // namespace

bool svg_read_qxfdata(const std::string& text, std::string& out) {
    CMlXMLDocument doc;
    // The wrapper's parse reads no external DTD or entity and limits entity expansion.
    if (!doc.CreateByXML(text, std::string(), false)) {
        return false;
    }
    const CMlXMLElement root = doc.GetRootElement();
    if (root.IsNull() || root.GetElementDepth(kMaxDepth) > kMaxDepth) {
        return false;
    }
    for (CMlXMLNode child = root.GetFirstChild(); !child.IsNull(); child = child.GetNextSibling()) {
        if (child.GetNodeType() != kCommentNode) {
            continue;
        }
        const std::string value = child.GetNodeValue();
        if (value.compare(0, kMarker.size(), kMarker) == 0) {
            out = value.substr(kMarker.size());
            return true;
        }
    }
    return false;
}
