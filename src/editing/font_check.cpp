// The check, once per process, that the program's own fonts named in the equation's font slots are installed.
#include <string>
#include <string_view>

#include "editing/ceqn_editor.h"
#include "foundation/helpers.h"
#include "platform/fonts/font_service.h"
#include "platform/import_switches.h"
#include "platform/messages.h"

namespace {

// Faces that stand in for each other, either way round.
struct font_pair {
    const char* face;
    const char* partner;
};
constexpr font_pair kVariantPairs[] = {
    {"QXVariable", "QXVariable2"},
    {"QXVariable Bold", "QXVariable2 Bold"},
    {"QXa Variable", "QXa Variable2"},
    {"QXa Variable Bold", "QXa Variable2 Bold"},
};

// The partner of a face of the pair table (names compared exactly, case included); null for other faces.
const char* PartnerOf(std::string_view face) {
    for (const font_pair& p : kVariantPairs) {
        if (face == p.face) {
            return p.partner;
        }
        if (face == p.partner) {
            return p.face;
        }
    }
    return nullptr;
}

constexpr uint32_t kFirstCheckedSlot = 3;
constexpr size_t kListLimit = 120;

}  // namespace

bool ceqn_editor::CollectMissingFonts(std::string& list) {
    bool missing = false;
    for (uint32_t i = kFirstCheckedSlot; i < kFontCount; ++i) {
        const std::string name(fonts[i].c_str(), fonts[i].GetLength());
        if (IsFontInstalled(name)) {
            continue;
        }
        if (const char* partner = PartnerOf(name); partner != nullptr && IsFontInstalled(partner)) {
            fonts[i] = partner;
            continue;
        }
        missing = true;
        bool listed = false;
        for (uint32_t j = kFirstCheckedSlot; j < i && !listed; ++j) {
            listed = fonts[j] == fonts[i];
        }
        if (listed) {
            continue;
        }
        if (!list.empty()) {
            list += ", ";
        }
        list += name;
        if (list.size() > kListLimit) {
            list += ", ...";
            break;
        }
    }
    return missing;
}

void ceqn_editor::CheckRequiredFonts() {
    if (IsServerStartup() || !IsCheckMissingFontOn()) {
        return;
    }
    std::string list;
    if (!CollectMissingFonts(list)) {
        return;
    }
    Messages().Show("The following Quintalex fonts are not found.  \n\n  " + list + " \n\n");
    Messages().Show(
        "One or more of required Quintalex fonts are not installed properly.\nPlease install Quintalex fonts again by "
        "using the installer.\n\nMissing font checking can be turned On/Off from Preferences dialog.\n\n");
}
