#include "platform/fonts/program_fonts.h"

#include "platform/fonts/font_service.h"
#include "platform/paths.h"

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
