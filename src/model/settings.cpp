#include "model/settings.h"

#include "platform/profile.h"

uint32_t GetWesternSetting() {
    return static_cast<uint32_t>(AppProfile().GetInt("QXSetting", "Western", 1));
}
