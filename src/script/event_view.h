// What the event manager needs of the event view state, the event layer's frame drawing, the tag controls, the map
// camera and the AI layer's Lua state.
#pragma once
#include <cstdint>

struct lua_State;

// The event layer's frame drawing while an event runs: wall cover, skip cover, map tasks, script effects.
void DrawEventOverlays();
// Saves the event view at an event's start; `viewArgument` 1 for an event started by name.
void BeginEventView(int viewArgument);
// The light form for the later events of a chain.
void BeginEventViewLight();
// Restores the view after the last event of a chain.
void EndEventView();
// Ends one event's presentation: tag-control slots, a pending skip and related state.
void EndEventPresentation();
// Ends the stage-clear view.
void FinishStageClearView();
// Resets the event state for a stage start (mode 1-3; 3 keeps the carry-over bit, 1 clears the second flag word).
void ResetEventState(int resetMode);
// Marks, once per stage, that a unit has ended its action.
void MarkActionEndInStage();
// Clears the per-phase value of the event view state.
void ClearPhaseViewValue();
// Rebuilds the player side's tag and unit state and clears the robots' per-stage values.
void RebuildPlayerSideForStage();
// Whether the map camera is moving or has requests queued.
bool IsMapCameraBusy();
// Whether any tag's move on the map is still running.
bool IsAnyTagMoving();
// The AI layer's Lua state, null when it has none.
lua_State* GetAiLuaState();
