// Stand-in: no demo record is read yet. The demo loader finds no demo battle in its entry and so reports at once
// that every demo has been played (2). Tests make it run longer or end otherwise.
#include "battleanim/battle_loaders.h"
#include "battleanim/battle_loaders_standin.h"

namespace {

int g_demoLength = 0;
int32_t g_demoResult = 2;
int g_lastDemo = -1;
int g_demoFrames = 0;

}  // namespace

void standin::SetDemoBattleLength(int frames) { g_demoLength = frames; }
void standin::SetDemoBattleResult(int result) { g_demoResult = result; }
int standin::LastDemoBattle() { return g_lastDemo; }

void standin::ResetDemoLoaderStandIn() {
    g_demoLength = 0;
    g_demoResult = 2;
    g_lastDemo = -1;
    g_demoFrames = 0;
}

void StartDemoLoad(DemoLoader& loader, int n) {
    loader.status = 0;
    loader.demoIndex = static_cast<int8_t>(n);
    loader.entry = n;
    g_lastDemo = n;
    g_demoFrames = 0;
}

int32_t RunDemoStep(DemoLoader& loader) {
    if (++g_demoFrames > g_demoLength) loader.status = g_demoResult;
    return loader.status;
}
