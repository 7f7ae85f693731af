// Small helpers shared by the QXF reader and writer tests.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/myinputstream.h"
#include "foundation/mystring.h"
#include "model/ceq.h"
#include "model/qxf_reader.h"
#include "model/qxf_settings.h"
#include "model/qxf_writer.h"

namespace qxftest {

inline std::string Str(const mystring& s) { return std::string(s.c_str(), s.GetLength()); }

// A settings record with every table filled, so that what the writer writes can be read back.
inline qxf_settings FilledSettings() {
    qxf_settings s;
    for (uint32_t i = 0; i < qxf_settings::kStyles; ++i) {
        s.styles[i].face = ("Face" + std::to_string(i)).c_str();
        s.styles[i].bits = i % 4;
    }
    for (uint32_t i = 0; i < qxf_settings::kSizes; ++i) {
        s.sizes[i] = cunit(i == 0 ? cunit::kPoint : cunit::kPercent, 12.5f + static_cast<float>(i));
    }
    for (uint32_t i = 0; i < qxf_settings::kSpacing; ++i) {
        s.spacing[i] = cunit(i % 7, static_cast<float>(i) / 4.0f);
    }
    for (uint32_t r = 0; r < qxf_settings::kGapRows; ++r) {
        for (uint32_t c = 0; c < qxf_settings::kGapColumns; ++c) {
            s.gaps[r][c] = static_cast<int32_t>((r * 3 + c) % 5);
        }
    }
    for (uint32_t i = 0; i < qxf_settings::kFonts; ++i) {
        s.fonts[i] = ("QXFont" + std::to_string(i)).c_str();
    }
    s.arrowLeft.SetLeftArrow(80, 120, 80, 14, 33);
    s.arrowRight.SetRightArrow(80, 120, 80, 14, 33);
    qxf_color normal;
    normal.id = 0;
    normal.name = "Normal Text";
    normal.model = 3;
    normal.flag = 0;
    s.colors.push_back(normal);
    return s;
}

// Reads a whole text; null when the reader refuses it.
inline ceq* ImportText(const std::string& text, ceqn_import_mgr& reader, uint32_t size = 0) {
    mybufferinputstream stream(text.data(), static_cast<uint32_t>(text.size()));
    return reader.Import(&stream, size);
}

inline bool ImportSettingsText(const std::string& text, ceqn_import_mgr& reader) {
    mybufferinputstream stream(text.data(), static_cast<uint32_t>(text.size()));
    return reader.ImportSettings(&stream);
}

// A minimal text around some settings lines and a content element.
inline std::string Text(const std::string& settings, const std::string& content = "\\B{}",
                        const std::string& version = "5, 7, 0") {
    return "\\INFORMATION\r{\r\\VERSION(" + version + ")\r}\r\\SETTING\r{\r" + settings + "}\r\\CONTENT\r{\r" +
           content + "\r}\r";
}

inline void DeleteList(ceq* node) {
    while (node != nullptr) {
        ceq* next = node->next;
        ceq::DeleteTree(node);
        node = next;
    }
}

// Writes a tree's content element alone (no header, no settings).
inline std::string WriteElement(ceq* node) {
    ceqn_export_mgr writer;
    mystring out;
    writer.WriteNode(&out, node, node);
    return Str(out);
}

}  // namespace qxftest
