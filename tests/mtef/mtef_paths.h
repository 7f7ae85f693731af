// What the two MathType readers make of MTEF data, as one line of text each: the direct import and the MathType
// reader of the conversion layer each convert the bytes, the editor opens each QXF text, and the equation is
// written out with its characters as code points (see MtefDump).
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "convert/import/ml_import_entry_points.h"
#include "convert/tree/ml_vocab_tables.h"
#include "foundation/myinputstream.h"
#include "model/ceq.h"
#include "model/info.h"
#include "model/qxf_reader.h"
#include "mtef/mtef_builder.h"
#include "mtef/mtef_import.h"
#include "mtef/mtef_state.h"
#include "platform/codepage.h"
#include "platform/import_switches.h"

namespace mtef_paths {

inline std::string Hex(uint32_t code) {
    char text[16];
    std::snprintf(text, sizeof text, "%X", code);
    return text;
}

// A character node: the code point of a byte of code page 1252, a Unicode code or a double-byte character; a
// symbol row as "S", its number, and the code point MathType data gives it (the table's MathType code from 0x100
// on, else its Unicode character), when it has one.
inline std::string Character(const ceq& node) {
    uint32_t code = 0;
    switch (node.subtype) {
    case 0:
        if (node.param < 0x100) {
            const std::string utf8 = Cp1252TextToUtf8(std::string(1, static_cast<char>(node.param)));
            const auto* b = reinterpret_cast<const unsigned char*>(utf8.data());
            if (utf8.size() == 1) {
                code = b[0];
            } else if (utf8.size() == 2) {
                code = (b[0] & 0x1Fu) << 6 | (b[1] & 0x3Fu);
            } else if (utf8.size() == 3) {
                code = (b[0] & 0x0Fu) << 12 | (b[1] & 0x3Fu) << 6 | (b[2] & 0x3Fu);
            }
        } else {
            code = node.param;
        }
        break;
    case 2:
        for (const MlSymbolRecord& row : MlSymbolTable) {
            if (row.id == static_cast<int32_t>(node.param)) {
                code = row.mtefTypeface5 >= 0 && row.mtefChar5 >= 0x100 ? row.mtefChar5 : row.unicode;
                break;
            }
        }
        return "S" + std::to_string(node.param) + (code != 0 ? ":U+" + Hex(code) : "");
    case 3: code = DoubleByteToUnicode(static_cast<uint16_t>(node.param)); break;
    default: break;
    }
    // A letter of the double-struck, script or fraktur alphabet: its code with the alphabet's style.
    if (node.subtype == 0 && node.style >= 33 && node.style <= 35) {
        return "U+" + Hex(code) + "/" + std::to_string(node.style);
    }
    return "U+" + Hex(code);
}

// The equation as a line of text: boxes in braces, templates as T and their number with their slots, characters
// as their code points with their accents (position, kind) around them, stretchy symbols, large operators,
// spaces and alignment marks. Sizes and fonts are left out; of the styles only the letter alphabets show (see
// Character).
inline std::string Dump(const ceq* node) {
    std::string text;
    for (; node != nullptr; node = node->next) {
        switch (node->kind) {
        case ceq::kBox: text += "{" + Dump(node->firstChild) + "}"; break;
        case ceq::kMultiBox: text += "M{" + Dump(node->firstChild) + "}"; break;
        case ceq::kRowBox: text += "R{" + Dump(node->firstChild) + "}"; break;
        case ceq::kTemplate: text += "T" + std::to_string(node->subtype) + "(" + Dump(node->firstChild) + ")"; break;
        case ceq::kChar: {
            std::string character = Character(*node);
            const auto* info = dynamic_cast<const cinfo_char*>(node->info);
            for (const ceq* a = info != nullptr ? info->accentChain : nullptr; a != nullptr; a = a->nextAccent) {
                const auto* accent = dynamic_cast<const cinfo_accent*>(a->info);
                character = "A" + std::to_string(a->subtype) + "," +
                            std::to_string(accent != nullptr ? accent->kind : 0) + "(" + character + ")";
            }
            text += character;
            break;
        }
        case ceq::kStretchy: text += "V" + std::to_string(node->subtype); break;
        case ceq::kLargeOp: text += "L" + std::to_string(node->param); break;
        case ceq::kWideSymbol: text += "W" + std::to_string(node->param); break;
        case ceq::kIntegral: text += "I"; break;
        case ceq::kSpace: text += "SP" + std::to_string(node->subtype); break;
        case ceq::kAlignMark: text += "&"; break;
        default: text += "K" + std::to_string(node->kind); break;
        }
        text += " ";
    }
    if (!text.empty()) {
        text.pop_back();
    }
    return text;
}

// What `look` finds in the equation of a whole QXF text as the editor reads it (its first root, null when the
// text does not open); the tree is deleted afterwards.
template <class Look>
auto WithOpened(const std::string& qxf, Look look) {
    const uint8_t quiet = QuietImportFlag;
    QuietImportFlag = 1;
    mybufferinputstream stream(qxf.data(), qxf.size());
    ceqn_import_mgr reader;
    ceq* root = reader.Import(&stream, 0);
    QuietImportFlag = quiet;
    auto found = look(static_cast<const ceq*>(root));
    while (root != nullptr) {
        ceq* next = root->next;
        ceq::DeleteTree(root);
        root = next;
    }
    return found;
}

// The content of a whole QXF text as the editor reads it; "" when it does not open.
inline std::string Opened(const std::string& qxf) {
    return WithOpened(qxf, [](const ceq* root) -> std::string {
        if (root == nullptr) {
            return "";
        }
        const std::string text = Dump(root);
        return text.empty() ? "(empty)" : text;
    });
}

// The dumps of the equation each path gives; "(failed)" when a path refuses the data or its text does not open.
struct PathDumps {
    std::string direct;
    std::string reader;
    std::string textForm;    // the direct import of the same bytes in the 6-bit text form
    std::string readerText;  // the MathType reader of the text form in the comment lines of an EPS file
};

// The 6-bit text form as an EPS file's comment lines carry it: a marker line, then lines of at most 64 characters
// after "%", the last ended by "!".
inline std::string EpsCommentLines(const std::string& textForm) {
    std::string lines = "%MathType!MTEF!5!1!+-\n";
    for (size_t at = 0; at < textForm.size(); at += 64) {
        lines += "%" + textForm.substr(at, 64) + "\n";
    }
    return lines;
}

inline PathDumps BothPaths(const std::vector<uint8_t>& data) {
    PathDumps dumps;
    mystring direct;
    dumps.direct = mtef_import(data.data(), data.size(), false, direct)
                       ? Opened(std::string(direct.c_str(), direct.GetLength()))
                       : "(failed: " + MtefState().failure + ")";
    std::string converted;
    dumps.reader = MlConvertMathTypeToQxf(data.data(), data.size(), converted, MlEditorImportOptions())
                       ? Opened(converted)
                       : "(failed)";
    const std::string text = MtefTextForm(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
    mystring fromText;
    dumps.textForm = mtef_import(text.data(), text.size(), true, fromText)
                         ? Opened(std::string(fromText.c_str(), fromText.GetLength()))
                         : "(failed: " + MtefState().failure + ")";
    const std::string lines = EpsCommentLines(text);
    std::string fromLines;
    dumps.readerText = MlConvertMathTypeToQxf(lines.data(), lines.size(), fromLines, MlEditorImportOptions())
                           ? Opened(fromLines)
                           : "(failed)";
    return dumps;
}

}  // namespace mtef_paths
