// The event flow and progress commands of the event scripts: event numbers marked ready and started, the saved
// turn, waits, screen fades, the event skip, the phase, difficulty and combo queries, the next scenario id, game
// control, the clear queries, the scenario points, the stage rules, the script function table and the commands that
// do nothing.
#pragma once

#include <cstdint>

struct lua_State;
struct ScriptContinuation;

int ScPrint(lua_State* state);
int ScWaitDebug(lua_State* state);
int ScComaftGetUsedCommand(lua_State* state);
int ScProcessMapStart(lua_State* state);
int ScProcessSetNextStage(lua_State* state);
int ScGameOverSet(lua_State* state);
int ScGameOverAnime(lua_State* state);
int ScGameOverChk(lua_State* state);
int ScWait(lua_State* state);
int ScFadeStart(lua_State* state);
int ScFadeStop(lua_State* state);
int ScFadeWait(lua_State* state);
int ScFadeNowFadeout(lua_State* state);
int ScFadeWallStart(lua_State* state);
int ScFadeWallStop(lua_State* state);
int ScIsComboMax(lua_State* state);
int ScLongskipStop(lua_State* state);
int ScLongskipIsDoing(lua_State* state);
int ScDifficultyGet(lua_State* state);
int ScTurnGet(lua_State* state);
int ScPhaseGet(lua_State* state);
int ScPhaseChange(lua_State* state);
int ScEventTurnSet(lua_State* state);
int ScEventTurnGet(lua_State* state);
int ScEventTurnChk(lua_State* state);
int ScEventIsOkStart(lua_State* state);
int ScEventIsOkCond(lua_State* state);
int ScEventSetStart(lua_State* state);
int ScEventStart(lua_State* state);
int ScEventYet(lua_State* state);
// Locks the player's map rotation until the stage's event state is reset.
int ScEventLockMapRotate(lua_State* state);
int ScProcessComAfterChk(lua_State* state);
int ScGamectrlStart(lua_State* state);
int ScGamectrlEnd(lua_State* state);
int ScGamectrlPadd(lua_State* state);
int ScClearFlagGet(lua_State* state);
int ScClearLapsGet(lua_State* state);
int ScScenarioPointAdd(lua_State* state);
int ScScenarioPointGet(lua_State* state);
int ScStageRuleSet(lua_State* state);
int ScCfunctionCall(lua_State* state);
int ScStageGekitsuiGet(lua_State* state);

// The debug caption of wait_debug_B (at most 127 characters; empty until a script sets one).
const char* GetEventDebugCaption();

// The game-over animation of SC_GAME_OVER_ANIME_B: effect 89, looping from frame 194 back to 135 until the confirm
// action is pressed or no BGM plays. Its effect slot (-1 while none plays).
int32_t GetGameOverAnimationSlot();

// The wait of SC_WAIT_B: one step a frame (exposed for the tests that count its frames).
extern const ScriptContinuation kScriptWaitStep;
