/*
 * Gathers a battle's sound numbers and sends the changed ones to the sound manager as effects on
 * one sheet. The setters mark a number when it differs from the stored one; PostSoundRequest sends
 * and clears the marks, then leaves WaitSoundIdle in the step, which empties itself once the loads
 * are done. ResetSoundRequest starts each sequence from -1, so a first number of -1 sends nothing.
 * Cues bypass the request and are queued directly.
 */
#include "battleanim/playback/battle_sound.h"

#include <algorithm>

#include "app/sound/sound_manager.h"

namespace {

constexpr int32_t kBattleSheet = 1;
constexpr std::size_t kTargetMarks = 4;

void PostEffect(int32_t number, int32_t value) { GetSoundManager().LoadSeBank(kBattleSheet, number, value); }

}  // namespace

void ResetSoundRequest(BattleSoundRequest& request) {
    request.values.fill(-1);
    request.targetValues.fill(-1);
    request.changed.fill(0);
    request.resetRequested = 1;
    request.step = nullptr;
}

void ClearSoundMarks(BattleSoundRequest& request) { request.changed.fill(0); }

void SetSoundValue(BattleSoundRequest& request, int index, int16_t value, bool music) {
    const auto i = static_cast<std::size_t>(music ? kSoundMusicValue : std::clamp(index, 0, kSoundMarkValue));
    if (request.values[i] != value) request.changed[i] = 1;
    request.values[i] = value;
}

void SetTargetSound(BattleSoundRequest& request, int16_t value, int target) {
    const auto t = static_cast<std::size_t>(target & 1);
    // Target marks follow the four value marks, so target 1 uses changed[5].
    if (request.targetValues[t] != value) request.changed[kTargetMarks + t] = 1;
    request.targetValues[t] = value;
}

void PostSoundRequest(BattleSoundRequest& request) {
    if (request.resetRequested != 0) {
        PostEffect(0, 0);
        request.resetRequested = 0;
    }
    for (std::size_t t = 0; t < request.targetValues.size(); ++t) {
        if (request.changed[kTargetMarks + t] == 0) continue;
        // Targets 0 and 1 become effects 1 and 2; a value below 1 is sent as 1.
        PostEffect(static_cast<int32_t>(t) + 1, std::max<int32_t>(request.targetValues[t], 1));
        request.changed[kTargetMarks + t] = 0;
    }
    for (std::size_t i = 0; i < 2; ++i) {
        if (request.changed[i] == 0) continue;
        // Values 0 and 1 become effects 3 and 4: a changed value 7 in slot 1 sends 107 as effect
        // 4.
        PostEffect(3 + static_cast<int32_t>(i), request.values[i] + 100);
        request.changed[i] = 0;
    }
    if (request.changed[kSoundMusicValue] != 0) {
        PostEffect(5, request.values[kSoundMusicValue] + 100);
        request.changed[kSoundMusicValue] = 0;
    }
    if (request.changed[kSoundMarkValue] != 0) {
        PostEffect(6, request.values[kSoundMarkValue] + 200);
        request.changed[kSoundMarkValue] = 0;
    }
    request.step = &WaitSoundIdle;
}

void WaitSoundIdle(BattleSoundRequest& request) {
    // A sound manager that was never started runs no command: nothing is left to wait for.
    const SoundManager& manager = GetSoundManager();
    if (manager.IsSeBankLoadIdle() != 0 || !manager.IsInitialized()) request.step = nullptr;
}

void PlayBattleCue(int32_t sheet, int32_t cue, int32_t pitch) { GetSoundManager().QueueSeBatch(true, sheet, cue, pitch); }
