/*
 * Reads and writes the player's settings directly in the live progress records. Option bytes and
 * the game mode are stored unchecked, while sound levels are limited to their range.
 */
#include "app/progress/option_settings.h"

#include "app/progress/game_progress.h"

#include <algorithm>

uint8_t GetOptionByte(OptionByte which) { return GetGameProgress().options[static_cast<int>(which)]; }

void SetOptionByte(OptionByte which, int32_t value) {
    GetGameProgress().options[static_cast<int>(which)] = static_cast<uint8_t>(value);
}

uint8_t GetGameModeOption() { return GetGameProgress().gameMode; }
void SetGameModeOption(int32_t mode) { GetGameProgress().gameMode = static_cast<uint8_t>(mode); }

namespace {

// Null for an unknown channel makes reads give 0 and writes do nothing.
uint8_t* LevelByte(int32_t channel) {
    SystemProgress& system = GetSystemProgress();
    switch (channel) {
    case 0: return &system.voiceLevel;
    case 1: return &system.seLevel;
    case 2: return &system.bgmLevel;
    default: return nullptr;
    }
}

}  // namespace

uint8_t GetVolumeLevel(int32_t channel) {
    const uint8_t* level = LevelByte(channel);
    return level != nullptr ? *level : 0;
}

void SetVolumeLevel(int32_t channel, int32_t level) {
    // Clamped before narrowing, so 300 becomes 9; narrowed first it would wrap to 44.
    if (uint8_t* byte = LevelByte(channel)) *byte = static_cast<uint8_t>(std::clamp(level, 0, kVolumeLevelMax));
}
