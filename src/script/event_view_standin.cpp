// Stand-in: no event view state, frame drawing, tag controls or AI layer state yet (of the view state only its map
// part, its music fields, its side relation table and its saved enemy pieces are built, which a state reset resets;
// of the frame drawing only the enemy pieces' update runs, and the end of the stage-clear view releases the pieces).
// Each call is counted; the map camera and the tags stand still unless a test says otherwise.
#include "script/event_view.h"
#include "script/event_view_standin.h"

#include "base/standin_calls.h"
#include "script/enemy_pieces.h"
#include "script/event_view_record.h"
#include "script/operation_display.h"
#include "script/script_map_view.h"
#include "script/script_music.h"
#include "script/side_relations.h"

namespace {
standin::EventViewCalls g_eventViewCalls;
bool g_standInCameraBusy = false;
bool g_standInTagsMoving = false;
}  // namespace

void DrawEventOverlays() {
    ++g_eventViewCalls.overlays;
    UpdateAllEnemyPieces();
}
void BeginEventView(int viewArgument) {
    ++g_eventViewCalls.begin;
    g_eventViewCalls.lastViewArgument = viewArgument;
}
void BeginEventViewLight() { ++g_eventViewCalls.beginLight; }
void EndEventView() { ++g_eventViewCalls.end; }
void EndEventPresentation() { ++g_eventViewCalls.endPresentation; }
void FinishStageClearView() {
    NoteStandInCall("FinishStageClearView");
    FreeEnemyPieces();
    ++g_eventViewCalls.stageClearEnds;
}
void ResetEventState(int resetMode) {
    ResetScriptMapViewState();
    ResetScriptMusicState();
    ResetSideRelations();
    ClearEnemyPieceList();
    ClearEnemyPieceSaves(GetEventViewRecord().savedPieces);
    ResetStageOperation();
    ++g_eventViewCalls.stateResets;
    g_eventViewCalls.lastResetMode = resetMode;
}
void MarkActionEndInStage() { ++g_eventViewCalls.actionEndMarks; }
void ClearPhaseViewValue() { ++g_eventViewCalls.phaseClears; }
void RebuildPlayerSideForStage() { ++g_eventViewCalls.playerSideRebuilds; }
bool IsMapCameraBusy() { return g_standInCameraBusy; }
bool IsAnyTagMoving() { return g_standInTagsMoving; }
lua_State* GetAiLuaState() { return nullptr; }

namespace standin {
EventViewCalls& GetEventViewCalls() { return g_eventViewCalls; }
void SetMapCameraBusy(bool busy) { g_standInCameraBusy = busy; }
void SetTagsMoving(bool moving) { g_standInTagsMoving = moving; }
void ResetEventViewStandIn() {
    g_eventViewCalls = {};
    g_standInCameraBusy = false;
    g_standInTagsMoving = false;
}
}  // namespace standin
