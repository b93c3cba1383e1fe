// What the world asks of the battle quotes and voices: the two voice players, the act's sound request and the
// quote override of a scripted presentation.
#pragma once
#include <array>
#include <cstdint>

struct BattleSoundRequest {
    std::array<int16_t, 4> values{};  // attacker sound number, a second value, the leader's music value, a mark
    std::array<int16_t, 2> targetValues{};
    std::array<uint8_t, 6> changed{};
    uint8_t resetRequested = 0;
    void (*step)(BattleSoundRequest&) = nullptr;
};

void ResetSoundRequest(BattleSoundRequest& request);
// The quote override: active byte, key and value.
void SetQuoteOverride(uint8_t active, int16_t key, uint8_t value);
// Both voice players idle, without stopping anything.
void ClearVoiceState();
// Stops both voice players and sets them idle.
void StopVoices();
bool AllVoicesIdle();
