// The message layer's two script engines (the story-demo engine and the map dialogue-event engine), as the scenario
// executor drives them.
#pragma once
#include <cstdint>

// Creates the event source manager and both engines on first use; 0 when the source manager is missing.
int CreateScriptEngines();
// Start a map dialogue event or a story demo; non-zero when started.
int StartDlgEvScript(int32_t a, int32_t number);
int StartSDemoScript(int32_t a, int32_t number);
// The same, refused (false) for a channel below 0 or a script number below 0 (dialogue events) or below 1 (demos).
bool StartDlgEvScriptChecked(int32_t channel, int32_t number);
bool StartSDemoScriptChecked(int32_t channel, int32_t number);
// The dialogue layer's per-step preparation of a dialogue event.
void PrepareDlgEvStep();
// One step of each engine; 0 while its script runs.
int StepDlgEvEngine();
int StepSDemoEngine();
// End the running script of that engine.
void EndDlgEvScript();
void EndSDemoScript();
// Deletes both engines and resets the singletons of the message and encyclopedia layers.
int DestroyMessageLayer();
// The message layer's current window position.
int32_t GetMessageWindowPosition();
