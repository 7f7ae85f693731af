// The SVG document: the entry function, the document frame (root, view box, sizes, the QXF comment, the optional
// declaration) and the number, colour and character-reference texts every SVG drawer uses.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "export/svg/svg_writer.h"
#include "foundation/c_locale.h"
#include "foundation/helpers.h"
#include "model/ceq.h"
#include "model/ceqn.h"
#include "model/color_table.h"
#include "platform/profile.h"

namespace {

bool g_failDocumentCreation = false;

std::string Fixed3(float value) { return FixedCLocale(static_cast<double>(value), 3); }

}  // namespace

void svg_fail_document_creation_for_tests(bool fail) { g_failDocumentCreation = fail; }

csvg_drawer_table& csvg_drawers() {
    // The shape writers fill the stretchy slots, the box-template background and the integral drawer.
    static csvg_drawer_table table = [] {
        csvg_drawer_table filled;
        csvg_install_line_drawers(filled);
        csvg_install_glyph_drawers(filled);
        return filled;
    }();
    return table;
}

csvg_writer::csvg_writer(ceqn* equation)
    : equation_(equation), embedOutlines_(GetImpExpOption("SVGExportEmbedQXFonts", 1) == 1) {}
csvg_writer::~csvg_writer() = default;

std::string csvg_writer::NumberText(float value) {
    if (!std::isfinite(value)) {
        return "0";
    }
    char buffer[48];
    const std::to_chars_result r =
        std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value), std::chars_format::general, 6);
    if (r.ec != std::errc()) {
        return "0";
    }
    return std::string(buffer, r.ptr);
}

std::string csvg_writer::ColorText(uint32_t colorId) const {
    int32_t r = 0;
    int32_t g = 0;
    int32_t b = 0;
    color_unit_t color{};
    if (equation_ != nullptr && equation_->GetColor(colorId, &color)) {
        ceqn_color_table::GetRgb(color, &r, &g, &b);
    }
    const uint32_t rgb = ApplyGrayMode(static_cast<uint32_t>(r & 0xFF) | static_cast<uint32_t>(g & 0xFF) << 8 |
                                       static_cast<uint32_t>(b & 0xFF) << 16);
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", rgb & 0xFFu, (rgb >> 8) & 0xFFu, (rgb >> 16) & 0xFFu);
    return buffer;
}

std::string csvg_writer::FixCharacterReferences(std::string text) {
    FixCharacterReferencesInPlace(text, 0);
    return text;
}

void csvg_writer::FixCharacterReferencesInPlace(std::string& text, size_t from) {
    static constexpr std::string_view kEscaped = "&amp;##";
    size_t at = text.find(kEscaped, from);
    if (at == std::string::npos) {
        return;
    }
    // The text only shrinks: each part moves down to where the text written so far ends.
    size_t write = at;
    size_t read = at;
    while (at != std::string::npos) {
        if (at > read) {
            std::memmove(&text[write], &text[read], at - read);
            write += at - read;
        }
        // Only the form the text emitters write: digits and ";" after the marks.
        size_t end = at + kEscaped.size();
        while (end < text.size() && text[end] >= '0' && text[end] <= '9') {
            ++end;
        }
        const bool ours = end > at + kEscaped.size() && end < text.size() && text[end] == ';';
        const std::string_view put = ours ? std::string_view("&#") : kEscaped;
        std::memmove(&text[write], put.data(), put.size());
        write += put.size();
        read = at + kEscaped.size();
        at = text.find(kEscaped, read);
    }
    std::memmove(&text[write], &text[read], text.size() - read);
    write += text.size() - read;
    text.resize(write);
}

bool csvg_writer::Write(ceqn* equation, const epsf_items& items, const std::string& data, std::string& out) {
    out.clear();
    if (g_failDocumentCreation || equation == nullptr) {
        return false;
    }
    csvg_document doc;
    const csvg_element root = doc.GetRootElement();
    // The page holds the whole drawing, bounded as every picture of the equation is: by its ink (the default) or
    // by the layout's full frame and whatever ink reaches past it.
    const myrect box = equation->GetPictureBounds(equation->root, UseMinimumPictureBounds());
    const float m57 = equation->SpacingPoints(57);
    const float m58 = equation->SpacingPoints(58);
    const float m59 = equation->SpacingPoints(59);
    const float m60 = equation->SpacingPoints(60);
    // The box grown by 3 units on every side, in 64 bits: a box at the edge of the coordinate range stays exact.
    const auto x0 = static_cast<float>((static_cast<int64_t>(box.left) - 3) * kSvgPointsPerUnit - m57);
    const auto y0 = static_cast<float>((static_cast<int64_t>(box.top) - 3) * kSvgPointsPerUnit - m59);
    const auto x1 = static_cast<float>((static_cast<int64_t>(box.right) + 3) * kSvgPointsPerUnit + m58);
    const auto y1 = static_cast<float>((static_cast<int64_t>(box.bottom) + 3) * kSvgPointsPerUnit + m60);
    root.SetAttribute("xmlns", "http://www.w3.org/2000/svg");
    root.SetAttribute("xmlns:xlink", "http://www.w3.org/1999/xlink");
    // The page's top-left corner is the view box's origin: programs that place the picture by its width and height
    // alone (and ignore the origin) still show all of it. The drawing, in the layout's points, is moved onto the
    // page by one group.
    root.SetAttribute("viewBox", Fixed3(0) + " " + Fixed3(0) + " " + Fixed3(x1 - x0) + " " + Fixed3(y1 - y0));
    const auto rate = static_cast<float>(GetExportRate());
    root.SetAttribute("width", Fixed3((x1 - x0) * rate / 100.0f) + "pt");
    root.SetAttribute("height", Fixed3((y1 - y0) * rate / 100.0f) + "pt");

    csvg_element drawing = root;
    if (x0 != 0 || y0 != 0) {
        drawing = doc.CreateElement("g");
        root.AppendChild(drawing);
        drawing.SetAttribute("transform", "translate(" + NumberText(0.0f - x0) + " " + NumberText(0.0f - y0) + ")");
    }
    WriteElements(doc, drawing, equation, items);
    WriteGlyphDefinitions(doc, root);
    root.InsertFirstChild(doc.CreateComment("QXFDATA" + data));

    const std::string_view declaration =
        GetImpExpOption("SVGExportXMLHeader", 1) != 0 ? "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" : "";
    return doc.Write(GetImpExpOption("MathMLImpIndentOutput", 1) != 0, declaration, out);
}

bool svg_write_equation(ceqn* equation, const std::string& data, std::string& out) {
    if (equation == nullptr || epsf_state().equation != nullptr) {
        return false;
    }
    epsf_clear_unresolved_fonts();
    epsf_clear_document_fonts();
    epsf_export_scope scope(equation);
    if (!scope.Ok()) {
        return false;
    }
    csvg_writer writer(equation);
    std::string text;
    writer.Write(equation, scope.Items(), data, text);
    out = std::move(text);
    return true;
}
