// Equations for the SVG export tests: the EPS fixture's equations (program fonts, fixed clock, scripted messages),
// the SVG text of them, and the elements of that text read back through the XML wrapper.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "convert/tree/ml_xml.h"
#include "exchange/qxf_text.h"
#include "export/eps_fixture.h"
#include "export/svg/svg_writer.h"
#include "foundation/qxzip.h"
#include "model/qxf_writer.h"
#include "platform/profile.h"
#include "platform/text_routines.h"

namespace svgtest {

using namespace epstest;

// A profile value for the life of the object; the key is removed afterwards, so the caller's default holds again.
class ScopedSetting {
public:
    ScopedSetting(const char* section, const char* key, int32_t value) : section_(section), key_(key) {
        AppProfile().WriteInt(section_, key_, value);
    }
    ~ScopedSetting() { AppProfile().DeleteKey(section_, key_); }
    ScopedSetting(const ScopedSetting&) = delete;
    ScopedSetting& operator=(const ScopedSetting&) = delete;

private:
    const char* section_;
    const char* key_;
};

// The node drawn in its own face and style bits.
inline ceq* WithFace(ceq* node, const char* face, uint32_t styleBits) {
    node->flags |= ceq::kFlagOwnFace | ceq::kFlagOwnStyleBits;
    node->own.face = face;
    node->own.styleBits = styleBits;
    return node;
}

inline ScopedSetting SvgOption(const char* key, int32_t value) { return ScopedSetting("ImpExpOptions", key, value); }

// One element of the document: its name, the attributes asked for, its text (UTF-8).
struct SvgElement {
    std::string name;
    CMlXMLNode node;
    std::string Attr(const char* attr) const { return node.GetAttributeUtf8(attr); }
    std::string Text() const {
        const CMlXMLNode child = node.GetFirstChild();
        return child.IsNull() ? std::string() : child.GetNodeValueUtf8();
    }
};

// The parsed document and the root's children in order, the drawing group's children in its place.
struct SvgDocument {
    CMlXMLDocument doc;
    std::vector<SvgElement> children;  // every child node; comments have the name "#comment"
    std::string translate;             // the drawing group's transform, "" without one
    bool Parse(const std::string& text) {
        if (!doc.CreateByXML(text, std::string(), false)) {
            return false;
        }
        children.clear();
        translate.clear();
        for (CMlXMLNode c = doc.GetRootElement().GetFirstChild(); !c.IsNull(); c = c.GetNextSibling()) {
            if (c.GetNodeType() == 1 && c.GetNodeName() == "g" && translate.empty()) {
                translate = SvgElement{"g", c}.Attr("transform");
                for (CMlXMLNode d = c.GetFirstChild(); !d.IsNull(); d = d.GetNextSibling()) {
                    if (d.GetNodeType() == 1 || d.GetNodeType() == 8) {
                        children.push_back(SvgElement{d.GetNodeType() == 8 ? "#comment" : d.GetNodeName(), d});
                    }
                }
                continue;
            }
            if (c.GetNodeType() == 1 || c.GetNodeType() == 8) {
                children.push_back(SvgElement{c.GetNodeType() == 8 ? "#comment" : c.GetNodeName(), c});
            }
        }
        return true;
    }
    std::vector<SvgElement> Named(std::string_view name) const {
        std::vector<SvgElement> out;
        for (const SvgElement& e : children) {
            if (e.name == name) {
                out.push_back(e);
            }
        }
        return out;
    }
};

// The "QXF." text of the equation, as the save writes it.
inline std::string EquationData(ceqn& eq) {
    mystring qxf;
    ceqn_export_mgr writer;
    EXPECT_TRUE(writer.WriteDocument(&eq, qxf));
    size_t length = 0;
    qxzip_holder* packed = qxzip_compress(qxf.c_str(), qxf.GetLength(), &length);
    EXPECT_NE(packed, nullptr);
    if (packed == nullptr) {
        return std::string();
    }
    std::string data = EncodeQXFData(std::span<const uint8_t>(packed->data, length));
    qxzip_free(packed);
    return data;
}

class SvgTest : public EpsTest {
public:
    // The SVG text of the loaded equation into `svg`, parsed into `parsed`.
    bool WriteSvg() {
        svg.clear();
        const bool ok = svg_write_equation(&eq, EquationData(eq), svg);
        EXPECT_TRUE(ok);
        EXPECT_TRUE(parsed.Parse(AnsiToUtf8(svg))) << svg;
        return ok;
    }
    bool SvgOf(const std::string& content) {
        if (!LoadQxf(eq, QxfOf(content))) {
            ADD_FAILURE() << "cannot read " << content;
            return false;
        }
        return WriteSvg();
    }
    bool SvgOfTree(ceq* root, void (*prepare)(ceqn&) = nullptr) { return LoadTree(root, prepare) && WriteSvg(); }

    std::string svg;
    SvgDocument parsed;
};

}  // namespace svgtest
