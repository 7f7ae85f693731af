/*
 * Keeps import state in plain globals and one list created on first use; settings are not cached
 * here, so each call asks the profile again.
 */
#include "platform/import_switches.h"

#include "platform/profile.h"

uint32_t CheckOlderFormats = 1;
uint32_t CheckNewerFormats = 1;
uint8_t QuietImportFlag = 0;

mystring& MissingFontList() {
    static mystring list;
    return list;
}

void AddMissingFont(const char* face, uint32_t length) {
    mystring& list = MissingFontList();
    if (!list.IsEmpty()) {
        list.Append(", ");
    }
    // No check for repeats: adding "A" twice gives "A, A".
    list.Append(face, length);
}

bool IsAlertDiffFormatOn() { return AppProfile().GetInt("QXSetting", "AlertDiffFormat", 0) != 0; }

bool IsCheckMissingFontOn() { return AppProfile().GetInt("QXSetting", "CheckMissingFont", 1) != 0; }

uint32_t GetInsertBaseLineSetting() {
    return static_cast<uint32_t>(AppProfile().GetInt("QXSetting", "SInsBaseLine", 0));
}
