// The battle animation's playback driver and the state of the one playback: the world, the state byte that
// AdvancePlayback counts with, and the system set-up the entry points of battle_animation.h use.
#pragma once
#include <cstdint>

struct BattlePlaybackInput;

namespace Telmar {
class ObjWorld;
}

// The state byte of a playback: running while negative, then 4..1 counting down after the world finished.
inline constexpr uint8_t kPlaybackRunning = 255;
inline constexpr uint8_t kPlaybackCountdown = 4;

// Forgets the current input, builds the sprite layer and the pools, zeroes the screen fade values.
void SetUpBattleAnimSystem();
// Readies the system block and the world for `input` and starts the world; `state` becomes 255.
void BeginPlayback(uint8_t& state, BattlePlaybackInput& input);
// One frame: 0 while running, 1 when the playback ended, 2 when it ended on a demo end request.
int AdvancePlayback(uint8_t& state);

// The world of the current playback (null when none).
Telmar::ObjWorld* GetBattleWorld();
uint8_t& BattlePlaybackState();

void ClearCurrentPlaybackInput();
