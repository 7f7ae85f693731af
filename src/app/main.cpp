// Quintalex start-up. Until the editor window exists this is a console report of what was built and which
// settings file and user-data folder the editor uses. It reads no equation file and changes nothing on disk.
#include <cstdio>
#include <string>

#include "platform/codepage.h"
#include "platform/folders.h"
#include "platform/fonts/program_fonts.h"
#include "platform/paths.h"
#include "platform/profile.h"

int main(int argc, char** argv) {
    (void)argc;
    (void)argv;
    // The program's own fonts join the installed fonts before anything measures text.
    const bool haveFonts = RegisterProgramFonts();
    const std::string profile = GetProfilePath();
    std::string userData;
    const bool haveUserData = LocateUserDataFolder(userData);

    std::printf("Quintalex Equation Editor %s\n", QX_VERSION_STRING);
    std::printf("Components built: %s\n", QX_COMPONENTS);
    std::printf("Settings file: %s%s\n", profile.empty() ? "(none: no configuration folder)" : profile.c_str(),
                profile.empty() ? "" : (PathExists(profile) ? "" : " (not written yet)"));
    std::printf("User-data folder: %s%s\n", haveUserData ? userData.c_str() : "(none: no documents folder)",
                haveUserData && !IsDirectory(userData) ? " (created on first use)" : "");
    std::printf("Program fonts: %s%s\n", GetProgramFontsFolder().c_str(), haveFonts ? "" : " (not found)");
    std::printf("Double-byte code page: %u\n", GetDoubleByteCodePage());
    std::printf("The editor window is not built yet; this build holds the headless core only.\n");
    return 0;
}
