// Cases of presentation MathML through the reader: a math element's content read into the tree and dumped one
// line per element, and the QXF text it gives, which the editor's reader must open.
#pragma once

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "convert_import/reader_exports.h"
#include "convert/export/ml_entry_points.h"
#include "convert/import/mathml/ml_mathml.h"
#include "convert/import/ml_import_entry_points.h"
#include "convert_export/treaders_fixture.h"
#include "convert_import/import_fixture.h"
#include "fuzz/fuzz_targets.h"
#include "platform/resources.h"

// The program's own entity DTD in a folder of its own, written once for the process.
inline const std::string& ShippedDtdFolder() {
    static const std::string folder = [] {
        const std::string made = ::testing::TempDir() + "qx_mathml_presentation_dtd";
        mkdir(made.c_str(), 0700);
        std::string dtd;
        EXPECT_TRUE(LoadResourceText(kMathMLDtdResource, dtd));
        // Test processes run side by side and share the folder: each writes its own file and renames it into
        // place, so a reader never sees a file cut short.
        const std::string own = made + "/MATHML.DTD." + std::to_string(getpid());
        std::ofstream(own, std::ios::binary | std::ios::trunc) << dtd;
        std::rename(own.c_str(), (made + "/MATHML.DTD").c_str());
        return made;
    }();
    return folder;
}

inline MlConvertOptions Target(uint16_t platform, uint16_t version) {
    MlConvertOptions options = ImportOptions();
    options.Platform = platform;
    options.TargetVersion = version;
    return options;
}

// One line per element with its numbers, its style record and, where set, its colour, size and font.
inline std::string Line(const CMlBase& element) {
    std::string line = TreadersLine(element);
    const CMlAttribute& style = element.Style;
    if (style.Color != 0) {
        char color[32];
        std::snprintf(color, sizeof color, " c=%06X/%d", style.Color, style.ColorId);
        line += color;
    }
    if (style.Set == 1 && style.Size != -1.0) {
        char size[64];
        std::snprintf(size, sizeof size, " size=%g%s", style.Size, style.Unit.str().c_str());
        line += size;
    }
    if (style.FontIndex != -1) {
        line += " font=" + std::to_string(style.FontIndex) + ":" + style.FontName.str();
    }
    return line;
}

inline void Dump(const CMlBase& element, int depth, std::string& out) {
    out.append(static_cast<size_t>(depth) * 2, ' ');
    out += Line(element);
    out += '\n';
    if (const auto* parent = dynamic_cast<const CMlTemplate*>(&element)) {
        for (int32_t i = 0; i < parent->GetChildCount(); ++i) {
            Dump(*parent->GetChild(static_cast<uint32_t>(i)), depth + 1, out);
        }
    }
}

inline std::string DumpTop(const CMlReaderFrame& reader) {
    std::string out;
    const CMlTopEquation* top = reader.GetTopEquation();
    for (int32_t i = 0; top != nullptr && i < top->GetChildCount(); ++i) {
        Dump(*top->GetChild(static_cast<uint32_t>(i)), 0, out);
    }
    return out;
}

// The tree a math element's content gives; a failed read starts with "FAIL <code> <location>" and goes on with
// what was attached.
inline std::string Tree(const std::string& content, const MlConvertOptions& options = ImportOptions()) {
    MlResetConversionContext();
    CMlMathML reader(options);
    std::string out;
    if (!reader.ReadMathML("<math>" + content + "</math>")) {
        out = "FAIL " + std::to_string(CMlError::Instance().GetCode()) + " " + CMlError::Instance().GetDetail() +
              "\n";
    }
    return out + DumpTop(reader);
}

// The content block of the QXF text, which the editor's reader must open.
inline std::string Qxf(const std::string& content, const MlConvertOptions& options = ImportOptions()) {
    MlResetConversionContext();
    std::string qxf;
    if (!MlConvertMathMLToQxf("<math>" + content + "</math>", qxf, options)) {
        ADD_FAILURE() << content << ": " << CMlError::Instance().GetDetail();
        return "FAIL";
    }
    EXPECT_TRUE(qxfuzz::EditorRead(qxf)) << content;
    NoteReaderQxf(qxf);
    const size_t at = qxf.find("\\CONTENT");
    return at == std::string::npos ? std::string() : qxf.substr(at);
}

// Classes, numbers and texts of a tree; a row directly inside a row is left out, as the QXF parser makes one for
// every body.
// The elements without their style fields (kind, set flag, style flags, style index and the rest), or with them
// when `styled` is set.
inline void Shape(const CMlBase& element, int depth, bool inRow, std::string& out, bool styled = false) {
    const bool row = dynamic_cast<const CMlBox*>(&element) != nullptr;
    const bool shown = !(row && inRow);
    if (shown) {
        const std::string line = TreadersLine(element);
        out.append(static_cast<size_t>(depth) * 2, ' ');
        out += (styled ? line : line.substr(0, line.find(" k="))) + "\n";
    }
    if (const auto* parent = dynamic_cast<const CMlTemplate*>(&element)) {
        for (int32_t i = 0; i < parent->GetChildCount(); ++i) {
            Shape(*parent->GetChild(static_cast<uint32_t>(i)), shown ? depth + 1 : depth, row, out, styled);
        }
    }
}

inline std::string ShapeOfTop(const CMlTopEquation* top, bool styled = false) {
    std::string out;
    for (int32_t i = 0; top != nullptr && i < top->GetChildCount(); ++i) {
        Shape(*top->GetChild(static_cast<uint32_t>(i)), 0, true, out, styled);
    }
    return out;
}

struct Case {
    const char* Content;
    const char* Expected;
    const char* QxfPiece;  // a piece of the QXF content; null: only that the editor opens it
    uint16_t Platform = 0;
    uint16_t Version = 842;
};

inline void RunCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Content);
        const MlConvertOptions options = Target(c.Platform, c.Version);
        const std::string tree = Tree(c.Content, options);
        EXPECT_EQ(tree, c.Expected);
        if (tree.rfind("FAIL", 0) == 0) {
            continue;
        }
        // Every tree read gives QXF text the editor opens.
        const std::string qxf = Qxf(c.Content, options);
        if (c.QxfPiece != nullptr) {
            EXPECT_NE(qxf.find(c.QxfPiece), std::string::npos) << qxf;
        }
    }
}
