// Stand-in: no battle animation world exists yet, so a battle ends in its first step and a demo battle reports that
// no animation exists (result 2). Tests can make them last longer or end otherwise.
#include "battleanim/battle_animation.h"
#include "battleanim/battle_animation_standin.h"

#include "base/standin_calls.h"
#include "battleanim/battle_pools.h"
#include "battleanim/battle_system.h"

namespace {

int g_standInBattleLength = 0;
int g_standInBattleFrames = 0;
int g_standInDemoResult = 2;
int g_standInLastDemo = -1;

}  // namespace

void standin::SetBattleAnimationLength(int frames) { g_standInBattleLength = frames; }
void standin::SetDemoBattleResult(int result) { g_standInDemoResult = result; }
int standin::LastDemoBattle() { return g_standInLastDemo; }

void standin::ResetBattleAnimationStandIn() {
    g_standInBattleLength = 0;
    g_standInBattleFrames = 0;
    g_standInDemoResult = 2;
    g_standInLastDemo = -1;
}

namespace {

// The pools are real: built at start-up and soft reset, relinked and reset at every playback.
void BeginPooledPlayback() {
    RelinkPools(GetBtlSystem());
    ResetSystemForPlayback(GetBtlSystem());
}

}  // namespace

void ResetBattleAnimationBase() { BuildObjectPools(GetBtlSystem()); }

void CreateBattleAnimation() {
    BeginPooledPlayback();
    g_standInBattleFrames = 0;
}

bool StepBattleAnimation() { return ++g_standInBattleFrames > g_standInBattleLength; }

void StartDemoBattle(int demoIndex) {
    BeginPooledPlayback();
    g_standInLastDemo = demoIndex;
    g_standInBattleFrames = 0;
}

int StepDemoBattle() { return ++g_standInBattleFrames > g_standInBattleLength ? g_standInDemoResult : 0; }

void ReleaseBattleAnimation() {
    NoteStandInCall("ReleaseBattleAnimation");
    BuildObjectPools(GetBtlSystem());
}
