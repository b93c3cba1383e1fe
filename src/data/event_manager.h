// The event manager: the one live Lua host of a stage. Other layers arm event checks, poll whether the event layer is
// busy, start named events and call stage functions through these operations; every operation that finds no manager
// does nothing and answers false, 0 or null, except those that create it.
#pragma once
#include "data/lua/tagged_value.h"

#include <cstdint>

struct lua_State;

// Event check kinds (0: none).
inline constexpr int kEventCheckNone = 0;
inline constexpr int kEventCheckStageStart = 1;
inline constexpr int kEventCheckMapStart = 2;
inline constexpr int kEventCheckPlayerPhaseStart = 3;
inline constexpr int kEventCheckEnemyPhaseStart = 4;
inline constexpr int kEventCheckCommandAfter = 5;
inline constexpr int kEventCheckBattleBefore = 6;
inline constexpr int kEventCheckBattleAfter = 7;
inline constexpr int kEventCheckShotDownBefore = 8;
inline constexpr int kEventCheckActionEnd = 9;
inline constexpr int kEventCheckStageClear = 10;
inline constexpr int kEventCheckKindCount = 11;

// The Lua function of each check kind (index 0 is "": none).
extern const char* const EventCheckNames[kEventCheckKindCount];

// Load flags of a set-up: bit 2 runs the "preset" chunk, bit 3 the "stage" chunk (and "ai" into the AI layer's
// state).
inline constexpr uint32_t kEventLoadPreset = 4;
inline constexpr uint32_t kEventLoadStage = 8;
inline constexpr uint32_t kEventLoadAll = 15;
inline constexpr uint32_t kEventLoadPresetOnly = 7;

// At most this many start values reach an event started by name.
inline constexpr int kEventStartValueCount = 15;

// The text shown every frame once a check function failed.
inline constexpr const char* kEventScriptFailedText = "【スクリプト実行に失敗】";

// Creates the manager when needed, resets the stage-level state for the reset mode (0-3) and sets the stage up with
// both chunks. Callers poll PollStageScriptLoad.
void InitEventManager(const char* stageId, int resetMode);
// The same with reset mode 0 and only the "preset" chunk; callers poll PollPresetScriptLoad.
void InitEventManagerPreset(const char* stageId);
// Creates and sets the manager up with both chunks, waits until the stage package is idle; whether "stage" ran.
bool EnsureEventManager(const char* stageId);
// True while the stage package is still loading; otherwise stores whether the chunk ran without error (1) or not
// (0) in `ready` and answers false.
bool PollStageScriptLoad(uint8_t* ready);
bool PollPresetScriptLoad(uint8_t* ready);
// Destroys the manager and clears the event skip.
void DestroyEventManager();
// The same, then ends the stage-clear view: the soft reset's step.
void DestroyEventManagerForReset();
// One frame of the manager (error text, frame callback, armed check, overlays, one resume); true while busy.
bool IsEventLayerBusy();
// Whether an event coroutine has been started and has not finished.
bool IsEventRunning();
// Arms a check (kind 0 with force disarms). Kind 9 also marks, once per stage, that a unit has ended its action.
void ArmEventCheck(int kind, bool force);
int GetCurrentCheckKind();
// The current kind while an event runs, else 0.
int GetRunningCheckKind();
lua_State* GetEventLuaState();
// A function run every frame before anything else; the layer is busy until it returns 0.
void SetEventFrameCallback(uint8_t (*callback)());
// Starts a global function as an event with up to 15 of `count` values; false while an event runs or when no
// manager can be set up for the current scenario.
bool StartNamedEvent(const char* name, const TaggedValue* values, int count, int viewArgument, bool light);
// Calls a global function of the current scenario's state at once with integer arguments; false when it fails.
bool CallEventFunction(const char* name, const int32_t* values, int count);
bool CallEventFunction3(const char* name, int32_t a, int32_t b, int32_t c);
// The stage-level reset of a set-up: mode 0 nothing; 1-3 rebuild the player's side and reset the event state.
void ResetEventStageState(int resetMode);

// Frame callbacks of the event view: wait for the map camera (and the tags' moves), then count 30 frames down.
uint8_t WaitCameraThenCountdown();
uint8_t WaitTagsThenCountdown();
void SetViewRestoreCountdown();
void SetViewSaveCountdown();
