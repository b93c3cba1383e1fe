// Stand-in: the player side's stage rebuild (the data model's and unit rules' part of the stage-level reset) is
// counted only.
#include "script/event_view.h"
#include "script/event_view_standin.h"

namespace {
int g_playerSideRebuilds = 0;
}  // namespace

void RebuildPlayerSideForStage() { ++g_playerSideRebuilds; }

namespace standin {
int PlayerSideRebuilds() { return g_playerSideRebuilds; }
void ResetEventViewStandIn() { g_playerSideRebuilds = 0; }
}  // namespace standin
