// The battle's sound request: the block of sound parameters the world sends to the sound manager once per act (the
// effect sheets of the attacker, the targets, the leader's music and a mark), and the battle's sound cues.
#pragma once
#include <array>
#include <cstdint>

struct BattleSoundRequest {
    std::array<int16_t, 4> values{};  // attacker sound number, a second value, the leader's music value, a mark
    std::array<int16_t, 2> targetValues{};
    std::array<uint8_t, 6> changed{};  // values 0 to 3, then targets 0 and 1
    uint8_t resetRequested = 0;
    void (*step)(BattleSoundRequest&) = nullptr;
};

inline constexpr int kSoundMusicValue = 2;
inline constexpr int kSoundMarkValue = 3;

// Every value -1, no mark, a reset requested, no step.
void ResetSoundRequest(BattleSoundRequest& request);
void ClearSoundMarks(BattleSoundRequest& request);
// Value `index` (0..3; the music value when `music` is set) takes `value`; its mark is set when it changes.
void SetSoundValue(BattleSoundRequest& request, int index, int16_t value, bool music);
void SetTargetSound(BattleSoundRequest& request, int16_t value, int target);
// Posts the marked parts as effect commands on sheet 1, in order (reset, targets, values 0 and 1, music, mark),
// then waits for them (WaitSoundIdle).
void PostSoundRequest(BattleSoundRequest& request);
// Clears the step once the sound manager has no effect command pending (or runs none, never started).
void WaitSoundIdle(BattleSoundRequest& request);
// A cue of the sheet with the pitch in semitones; the same cue may stand twice in a frame.
void PlayBattleCue(int32_t sheet, int32_t cue, int32_t pitch);

// The quote override: active byte, key and value.
void SetQuoteOverride(uint8_t active, int16_t key, uint8_t value);
// Both voice players idle, without stopping anything.
void ClearVoiceState();
// Stops both voice players and sets them idle.
void StopVoices();
bool AllVoicesIdle();
