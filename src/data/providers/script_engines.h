// The message layer's facade: the free functions through which the scenario executor creates the two script
// engines (story demo and map dialogue), starts a scene by script id, steps it once a frame, ends it and tears the
// layer down; and the broadcaster subscriptions of the layer.
#pragma once
#include <cstdint>

class CScriptEngine;
namespace vela::mt {
struct PersonDrawContext;
}

// Gets the source-data manager and both engines (made when missing) and repeats the per-scene resets: text styles,
// colour filter, keyword definitions, background drawer, run state and a pseudo-timer of 10 slots. False when the
// manager or an engine cannot be had.
bool CreateScriptEngines();
// False for a channel below 0 or a script id below 0; else StartDlgEvScript.
bool StartDlgEvScriptChecked(int32_t channel, int32_t scriptId);
// False for a channel below 0 or a script id of 0 or below (nothing is touched); else StartSDemoScript.
bool StartSDemoScriptChecked(int32_t channel, int32_t scriptId);
// Makes the engine of the scene kind active, loads the script and executes its first record; false when the name
// table cannot be had, the script cannot be loaded or its first record is missing or of type 127.
bool StartDlgEvScript(int32_t channel, int32_t scriptId);
bool StartSDemoScript(int32_t channel, int32_t scriptId);
// One frame of the running scene; true when it has ended. The context goes unchanged to the engine's update.
bool StepDlgEvScript(const vela::mt::PersonDrawContext* context);
bool StepSDemoScript(const vela::mt::PersonDrawContext* context);
// One frame of the active engine (false while none is active); ticks the pseudo-timer.
bool StepScriptEngine(const vela::mt::PersonDrawContext* context);
// The ends of the two scene kinds: the subscriptions go, auto-advance is kept for the next map dialogue or dropped
// after a story demo, and the windows are refreshed.
bool EndDlgEvScript();
bool EndSDemoScript();
// Resets the scenes of the background drawer and both event functions (made when missing), refills the name
// macros and clears the pseudo-timer.
bool RefreshMessageWindows();
// Deletes both engines and every singleton of the layer, in a fixed order; the map-dialogue recent lines and the
// auto-advance objects survive.
bool DestroyMessageLayer();
// The same, after deleting those three as well.
void ShutDownMessageLayer();
// The layer's 18 broadcaster handlers (events 1 to 17, two on event 11); refusals are ignored.
void SubscribeMessageEvents();
// Opens the sound gate (event 9) first, then unsubscribes the handlers.
void UnsubscribeMessageEvents();
// The message layer's current window position, which the story-demo window offset answers.
int32_t GetMessageWindowPosition();

// The active engine, or none.
CScriptEngine* GetActiveScriptEngine();
// The two engines, or none before CreateScriptEngines.
CScriptEngine* GetDlgEvScriptEngine();
CScriptEngine* GetSDemoScriptEngine();
