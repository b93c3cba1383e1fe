// Stand-in: the player side's stage rebuild (the data model's and unit rules' part of the stage-level reset) is
// counted only; the map camera and the tags stand still unless a test says otherwise; the AI layer has no Lua state.
#include "script/event_view.h"
#include "script/event_view_standin.h"

namespace {
int g_playerSideRebuilds = 0;
bool g_standInCameraBusy = false;
bool g_standInTagsMoving = false;
}  // namespace

void RebuildPlayerSideForStage() { ++g_playerSideRebuilds; }
bool IsMapCameraBusy() { return g_standInCameraBusy; }
bool IsAnyTagMoving() { return g_standInTagsMoving; }
lua_State* GetAiLuaState() { return nullptr; }

namespace standin {
int PlayerSideRebuilds() { return g_playerSideRebuilds; }
void SetMapCameraBusy(bool busy) { g_standInCameraBusy = busy; }
void SetTagsMoving(bool moving) { g_standInTagsMoving = moving; }
void ResetEventViewStandIn() {
    g_playerSideRebuilds = 0;
    g_standInCameraBusy = false;
    g_standInTagsMoving = false;
}
}  // namespace standin
