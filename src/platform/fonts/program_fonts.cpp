/*
 * Makes the program's bundled fonts known to the font service and tells which character or
 * combining mark a byte code of those faces stands for. Registration comes first, then the
 * collection of installed families. Both code look-ups reduce the face name to a glyph group and
 * read tables, so they work without registration.
 */
#include "platform/fonts/program_fonts.h"

#include <algorithm>

#include "platform/fonts/font_service.h"
#include "platform/paths.h"
#include "qx_font_characters.h"

std::string GetProgramFontsFolder() {
    const std::string program = GetProgramFolder();
    if (program.empty()) {
        return {};
    }
    return program + "Quintalex Fonts/PDF Fonts/";
}

bool RegisterProgramFonts() { return RegisterProgramFonts(GetProgramFontsFolder()); }

bool RegisterProgramFonts(const std::string& folder) {
    const bool registered = !folder.empty() && IsDirectory(folder) && RegisterFontFolder(folder);
    CollectInstalledFonts();
    return registered;
}

namespace {

// The glyph group of one of the program's own faces by any of its names; -1 for any other face.
int ProgramFaceGroup(std::string_view postScriptName) {
    if (const size_t comma = postScriptName.find(','); comma != std::string_view::npos) {
        postScriptName = postScriptName.substr(0, comma);  // a PDF's style form, "QXGreek-Italic,Italic"
    }
    // A family name ("QXa Greek") is its PostScript name with blanks.
    char packed[64];
    size_t length = 0;
    for (const char c : postScriptName) {
        if (c != ' ') {
            // A 65th non-blank character gives up rather than cutting the name, which could then
            // match a shorter face.
            if (length == sizeof packed) {
                return -1;
            }
            packed[length++] = c;
        }
    }
    postScriptName = std::string_view(packed, length);
    // At most one style goes: "QXGreek-Italic,Italic" lost its comma part above and becomes
    // "QXGreek" here.
    for (const std::string_view style : {"-BoldItalic", "-Bold", "-Italic"}) {
        if (postScriptName.ends_with(style)) {
            postScriptName.remove_suffix(style.size());
            break;
        }
    }
    const auto& faces = qx::fontlayout::kFaceGroups;
    // The binary search needs kFaceGroups sorted by face in ascending order; otherwise existing
    // faces can be missed.
    const auto* face =
        std::lower_bound(faces.begin(), faces.end(), postScriptName,
                         [](const qx::fontlayout::FaceGroup& f, std::string_view n) { return f.face < n; });
    if (face == faces.end() || face->face != postScriptName) {
        return -1;
    }
    return face->group;
}

}  // namespace

char32_t ProgramFontCharacter(std::string_view postScriptName, uint8_t code) {
    const int group = ProgramFaceGroup(postScriptName);
    return group < 0 ? 0 : qx::fontlayout::kGroupCharacters[static_cast<size_t>(group)][code];
}

char32_t ProgramFontMark(std::string_view postScriptName, uint8_t code) {
    const int group = ProgramFaceGroup(postScriptName);
    for (const qx::fontlayout::GroupMark& m : qx::fontlayout::kGroupMarks) {
        // For a foreign face group is -1, which matches only if the table holds a negative group.
        if (m.group == group && m.code == code) {
            return m.mark;
        }
    }
    return 0;
}
