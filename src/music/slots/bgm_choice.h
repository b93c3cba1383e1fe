// The request a BGM settings window hands the custom BGM chooser (UI task kind 51) for one target, and the answer
// the chooser writes back into the opener's result. Applying the answer to the assignment slots is the opener's task.
#pragma once
#include "music/slots/bgm_settings.h"

#include <cstdint>

struct WeaponRecord;

namespace vela::mt {
class Coordinator;
}

struct BgmChoiceResult {
    uint8_t done = 0;
    uint8_t userFile = 0;  // the choice is the record's user file, not the value
    uint8_t slotFlag = 0;  // echo of the request: set means global slot 0
    int32_t value = 0;     // the chosen BGM value
    const BgmSettingsRecord* record = nullptr;
    const vela::mt::Coordinator* unit = nullptr;  // echo: null for a global slot
    int32_t weaponNumber = -1;
    const WeaponRecord* weapon = nullptr;
};

struct BgmChoiceRequest {
    int32_t mode = 0;
    uint8_t hasUserFile = 0;
    const char* file = nullptr;
    int32_t currentValue = 0;
    int32_t tab = 0;
    uint8_t slotFlag = 0;
    const vela::mt::Coordinator* unit = nullptr;
    int32_t weaponNumber = -1;
    BgmChoiceResult* result = nullptr;
    const char* title = nullptr;
    int32_t robotId = -1;
    const char* fallbackTitle = nullptr;
    const WeaponRecord* weapon = nullptr;
    int32_t presetId = -1;
    uint8_t currentCustom = 0;
    uint8_t currentAlternate = 0;
    const char* currentCaption = nullptr;
    const char* currentTitle = nullptr;
};

inline constexpr int32_t kCustomBgmSelectKind = 51;
