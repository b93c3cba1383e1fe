// The group of seventeen effect animations with five selectable choices that the crystal customisation scene shows:
// each choice owns three rows that keep looping while it is selected (the others play to their end), a switch
// effect carries the change from one choice to the next, and one row loops throughout. Its driver goes idle ->
// loading (one start per frame, all released together) -> shown -> releasing (five frames) -> idle.
#pragma once
#include <array>
#include <cstdint>

inline constexpr int32_t kSelectionEffectRows = 17;
inline constexpr int32_t kSelectionChoices = 5;
inline constexpr int32_t kSelectionEffectGroup = 7;

struct SelectionEffectGroup {
    std::array<int32_t, kSelectionEffectRows> slots{};  // effect slot of each row, -1 when it could not start
    int32_t loaded = 0;          // rows started, 0..17
    int32_t selection = 0;       // 0..4
    int32_t nextSelection = 0;
    int32_t switchState = 0;     // 0 idle, 1 switching, 2 settling
    int32_t releaseCountdown = 0;
};

const SelectionEffectGroup& GetSelectionEffectGroup();
void ResetSelectionEffects();
// The choice shown (0..4; others are ignored).
void SetEffectSelection(int32_t k);
// 0 while the effect packages load or rows are still to start (one a call); 1 once all have started, released
// together.
int32_t LoadSelectionEffectStep();
// Each frame while shown: which rows loop, the switch's progress, then the group's effect slots.
void DrawSelectionEffects();
// Starts the switch to choice k (0..4; others are ignored).
void SwitchEffectSelection(int32_t k);
bool IsEffectSwitchIdle();
void BeginReleaseSelectionEffects();
// 1 once the group is released (at once when no release is counting down).
int32_t ReleaseSelectionEffectStep();
