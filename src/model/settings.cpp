/*
 * Serves program settings from section "QXSetting" of the profile. The Western and KeepSelection
 * getters ask the profile on each call, while ralign and the two space kinds sit in function-local
 * statics beside a `loaded` flag. The setters raise that flag too, so a value set before the first
 * read is not replaced by the profile's.
 */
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

namespace {

constexpr int32_t kDefaultSpaceKind = 5;
constexpr int32_t kDefaultShiftSpaceKind = 6;
// The space kinds the format can hold: a kind beyond them would be written and then dropped on reading.
constexpr int32_t kSpaceKindLimit = 40;

struct space_kind_cache {
    bool loaded = false;
    uint32_t space = kDefaultSpaceKind;
    uint32_t shiftSpace = kDefaultShiftSpaceKind;
};

space_kind_cache& SpaceKinds() {
    static space_kind_cache cache;
    return cache;
}

uint32_t CheckedSpaceKind(int32_t kind, int32_t fallback) {
    // With fallback 5, kind 39 is kept while 40 and -1 both give 5. The sign is tested before the
    // cast, which would turn -1 into a huge value.
    return static_cast<uint32_t>(kind >= 0 && kind < kSpaceKindLimit ? kind : fallback);
}

}  // namespace

uint32_t GetSpaceKindSetting(bool shift) {
    if (!SpaceKinds().loaded) {
        LoadSpaceKindSettings();
    }
    return shift ? SpaceKinds().shiftSpace : SpaceKinds().space;
}

void LoadSpaceKindSettings() {
    // Going through the setter applies the range check to the profile's values and raises
    // `loaded`, which GetSpaceKindSetting depends on.
    SetSpaceKindSettings(AppProfile().GetInt("QXSetting", "Space2", kDefaultSpaceKind),
                         AppProfile().GetInt("QXSetting", "SpaceShift", kDefaultShiftSpaceKind));
}

void SetSpaceKindSettings(int32_t space, int32_t shiftSpace) {
    SpaceKinds().space = CheckedSpaceKind(space, kDefaultSpaceKind);
    SpaceKinds().shiftSpace = CheckedSpaceKind(shiftSpace, kDefaultShiftSpaceKind);
    SpaceKinds().loaded = true;
}
