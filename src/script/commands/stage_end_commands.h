// The stage-end commands of the event scripts: the repeat point taken at the stage start or in the middle of a
// stage, the map clear, the game over and the stage end by kind, and the debug squad dissolution. A game over and a
// stage end leave through a soft reset; the main sequence re-enters through ResumeAfterRetry or ResumeAfterGameOver
// (script/scenario_flow.h).
#pragma once

#include <cstdint>

struct lua_State;

int ScDebTeamDissolution(lua_State* state);
int ScProcessStageStart(lua_State* state);
int ScProcessSetRepeatPointIrregular(lua_State* state);
int ScProcessGameClear(lua_State* state);
int ScProcessGameOver(lua_State* state);
int ScProcessStageClear(lua_State* state);

// The kind of the last stage end (SC_PROCESS_STAGE_CLEAR), -1 before the first.
int32_t GetStageEndKind();
