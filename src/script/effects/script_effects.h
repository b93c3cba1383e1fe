// The event layer's script effects: the blur (the 2D layer's screen transition over its built-in table), the
// earthquake (the map view's shake offset), the two looping story effects (the singularity and the time hole), the
// targeted effect (a trail of effect 50 from one cell to another), the event effects, the wall effect, the frame
// wait, and the slot operations that event commands and the special motions share. Effects play
// on the effect player's slots (draw2d/effect/effect_slots.h); a handle is a slot index, -1 for none.
//
// One process-wide state; UpdateScriptEffects runs once a frame while an event runs, ResetScriptEffects at each event
// start. Main thread only.
#pragma once
#include <array>
#include <cstdint>

#include "script/tagops/script_effects.h"

struct ScriptContinuation;
namespace rask::mt {
class TagDun;
}

inline constexpr int32_t kNoEffectHandle = -1;

// Fixed effect numbers.
inline constexpr int32_t kSingularityEffect = 16;
inline constexpr int32_t kTimeHoleEffect = 41;
inline constexpr int32_t kTargetedEffect = 50;

// The earthquake table: per row the x and y ranges of the random step (integers) and the x and y limits of the
// offset (map pixels).
struct QuakeRow {
    int32_t rangeX;
    int32_t rangeY;
    float limitX;
    float limitY;
};
inline constexpr int32_t kQuakeRowCount = 10;
inline constexpr std::array<QuakeRow, kQuakeRowCount> kQuakeRows = {{
    {40, 20, 6.0f, 4.0f},
    {70, 40, 9.0f, 6.0f},
    {100, 60, 12.0f, 8.0f},
    {130, 80, 15.0f, 10.0f},
    {160, 100, 28.0f, 12.0f},
    {190, 120, 20.0f, 15.0f},
    {220, 140, 25.0f, 18.0f},
    {250, 180, 30.0f, 20.0f},
    {280, 200, 35.0f, 25.0f},
    {310, 220, 40.0f, 30.0f},
}};

// The event effect table: the effect, a second effect played with it (-1 none), the frame at which it has appeared,
// the frame at which it is finished (-1: it plays to its end).
struct EventEffectRow {
    int32_t effect;
    int32_t secondEffect;
    int32_t appearFrame;
    int32_t endFrame;
};
inline constexpr int32_t kEventEffectRowCount = 2;
inline constexpr std::array<EventEffectRow, kEventEffectRowCount> kEventEffectRows = {{
    {109, -1, 231, -1},
    {110, -1, 832, -1},
}};
inline constexpr int32_t kNoEventEffectRow = -1;

// The singularity and the time hole: one looping effect each.
struct LoopingStoryEffect {
    uint8_t active = 0;
    int32_t handle = kNoEffectHandle;
    uint8_t faded = 0;
};

struct EffectCell {
    int16_t x = 0;
    int16_t y = 0;
};

// The targeted effect: instances of effect 50 placed one a frame along the line between two cells.
struct TargetedEffect {
    uint8_t running = 0;  // run by UpdateScriptEffects (the non-blocking command)
    int32_t state = 0;
    EffectCell from;
    EffectCell to;
    std::array<float, 3> fromWorld{};  // x, height, z
    std::array<float, 3> toWorld{};
    float progress = 0.0f;
    float instances = 17.0f;
    int32_t firstInstance = kNoEffectHandle;
    int32_t cameraSpeed = 0;  // the camera speed index; 0 moves no camera
};

struct ScriptEffectState {
    // Blur.
    uint8_t blurActive = 0;
    int32_t blurDrawPoint = 1;  // 1 under the screen effects, 0 over them
    int32_t blurRemoval = -1;   // frames until the blur is removed; -1 none
    // Earthquake (the offset itself is the map's shake offset, GetMapShakeOffset).
    uint8_t quakeActive = 0;
    int32_t quakeRow = 0;
    int32_t quakeStartRow = 0;
    int32_t quakeTargetRow = 0;
    int32_t quakeRampLength = -1;  // -1: holding the target row
    int32_t quakeRampCount = 0;
    LoopingStoryEffect singularity;
    LoopingStoryEffect timeHole;
    TargetedEffect target;
    // The frame wait: the handle and the frame it waits for (the other effect waits use the script effects' watch,
    // script/tagops/script_effects.h).
    int32_t watchValue = -1;
    int32_t watchFrame = 0;
    // Event effect.
    int32_t eventRow = kNoEventEffectRow;
    int32_t eventHandle = kNoEffectHandle;
    // Wall effect: the number waited for, and the flag under which the event layer steps and draws group 2.
    int32_t wallEffect = -1;
    uint8_t wallFlag = 0;
    // Raised while pending scripted effects run (the roster's pending work).
    uint8_t pendingFlag = 0;
};

ScriptEffectState& GetScriptEffectState();

// ---- the frame and the event start ------------------------------------------------------------------------------

// In order: the blur's removal countdown, the earthquake, the singularity, the time hole, a background targeted
// effect.
void UpdateScriptEffects();
// Blur off, no shake, no looping or targeted effect, no event row; the screen transition back on its built-in table.
// The watch, the blur's draw point and the wall flag stay.
void ResetScriptEffects();
// The map loop's blur hooks: after the map and its effects (before effect group 0), and after the screen effects.
void DrawScriptBlurUnderScreenEffects();
void DrawScriptBlurOverScreenEffects();
// Whether the wall flag is up (the event layer then steps and draws effect group 2 every frame); cleared at an event
// start by the event view.
bool IsScriptWallEffectOn();
void ClearScriptWallEffect();

// ---- blur and earthquake ----------------------------------------------------------------------------------------

// Entry: the level for 0..10, else 1; frames: 60 when negative, 1 for 0. `under` 1 draws under the screen effects.
void StartScriptBlur(int32_t level, int32_t frames, int32_t under);
// Frames above 0 remove the blur after that many updates; otherwise at once. Nothing while no blur is on.
void StopScriptBlur(int32_t frames);
// Target row 0 for a level of 0 or less, level - 1 for 1..10, 9 above; a ramp from the current row over `frames`
// (at least 1).
void StartScriptQuake(int32_t level, int32_t frames);
// Frames above 0 ramp down to row 0 and end; otherwise the offset is (0, 0) and the earthquake ends at once.
void StopScriptQuake(int32_t frames);
// One update of an active earthquake.
void StepScriptQuake();

// ---- the looping story effects and the targeted effect ----------------------------------------------------------

void StartSingularity(int32_t x, int32_t y);
void StartTimeHole(int32_t x, int32_t y);
// `fast` (the skip flag) fades the effect out over one frame; otherwise it plays on to its end.
void StopSingularity(bool fast);
void StopTimeHole(bool fast);
void SetUpTargetEffect(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY, int32_t cameraSpeed);
// Busy (true) until the trail is placed, the camera idle and no instance plays.
bool StepTargetEffect();

// ---- event effects and the wall effect --------------------------------------------------------------------------

// Selects the row and starts its effect; nothing under the skip flag or for a row other than 0 or 1.
void StartEventEffect(int32_t row);
// The frame step of every slot playing the selected row's effects: the appear frame in skip mode 2, 5 in
// fast-forward, 1 otherwise.
void SetEventEffectFrameSteps();
// Starts a wall effect in group 2; the handle (the wall flag raised) or -1.
int32_t StartWallEffect(int32_t effect);

// ---- effect starts, the watch and slot operations ---------------------------------------------------------------

// The frame wait's handle and frame: it waits while the slot is in use and short of the frame.
void WatchEffectFrame(int32_t handle, int32_t frame);
void SetScriptEffectLoopStart(int32_t handle, int32_t frame);
// The pause byte, and the start delay cleared.
void SetScriptEffectPaused(int32_t handle, int32_t paused);
void SetScriptEffectFrameStep(int32_t handle, int32_t step);
// The loop off: the slot plays to its last frame and finishes.
void StopScriptEffectRepeat(int32_t handle);
// The slot finishes after a 4-frame delay.
void FinishScriptEffect(int32_t handle);
// The hurry step of the effect waits: 3600 in skip mode 2, 3 in fast-forward, 1 otherwise.
int32_t EffectHurryStep();

extern const ScriptContinuation kWatchedEffectWait;
