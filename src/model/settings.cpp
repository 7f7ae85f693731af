#include "model/settings.h"

#include "platform/profile.h"

uint32_t GetWesternSetting() {
    return static_cast<uint32_t>(AppProfile().GetInt("QXSetting", "Western", 1));
}

uint32_t GetKeepSelectionSetting() {
    return static_cast<uint32_t>(AppProfile().GetInt("QXSetting", "KeepSelection", 1));
}

namespace {

struct ralign_cache {
    bool loaded = false;
    uint32_t value = 0;
};

ralign_cache& Ralign() {
    static ralign_cache cache;
    return cache;
}

}  // namespace

uint32_t GetRalignSetting() {
    if (!Ralign().loaded) {
        LoadRalignSetting();
    }
    return Ralign().value;
}

void LoadRalignSetting() {
    Ralign().value = static_cast<uint32_t>(AppProfile().GetInt("QXSetting", "ralign", 0));
    Ralign().loaded = true;
}

void SetRalignSetting(uint32_t value) {
    Ralign().value = value;
    Ralign().loaded = true;
}
