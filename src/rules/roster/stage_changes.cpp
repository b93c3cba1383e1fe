/*
 * Forwards pilot and robot changes to the current stage state, first id before new.
 */
#include "rules/roster/stage_changes.h"

#include "save/stage/stage_state.h"

void NotePilotChange(int32_t firstId, int32_t newId) { RecordPilotChange(GetStageState(), firstId, newId); }

void NoteRobotChange(int32_t firstId, int32_t newId) { RecordRobotChange(GetStageState(), firstId, newId); }
