// Stand-in: the step program of the acts is not built yet. Every step advances at once (a loading step finds its
// load done and clears the load flag), except that the act-building step (8) closes the playback instead of
// building the act's steps: after the frames a test sets it resets the program to the fade-out (21) and the end
// request (42), which sets end requested and never advances.
#include "battleanim/world_steps.h"
#include "battleanim/world_steps_standin.h"

#include "battleanim/battle_world.h"
#include "battleanim/playback_flags.h"

namespace {

int g_actLength = 0;
int g_actFrames = 0;

void AdvanceStep(Telmar::ObjWorld& world, uint8_t*) { world.steps.Advance(); }

// The robot load, the window load, the effect loads, the scene's preparation, the team backgrounds, the sound request.
constexpr std::array<int, 7> kLoadingSteps{3, 5, 9, 10, 11, 13, 26};

void FinishLoad(Telmar::ObjWorld& world, uint8_t*) {
    world.flags->Set(kFlagLoading, false);
    world.steps.Advance();
}

void CloseAfterTheAct(Telmar::ObjWorld& world, uint8_t*) {
    if (g_actFrames++ < g_actLength) return;
    g_actFrames = 0;
    world.steps.Reset();
    world.steps.Push(kStepFadeOut, 0);
    world.steps.Push(kStepEndRequest, 0);
}

void RequestEnd(Telmar::ObjWorld& world, uint8_t*) { world.endRequested = 1; }

constexpr std::array<WorldStep, kWorldSteps> BuildTable() {
    std::array<WorldStep, kWorldSteps> table{};
    for (int n = 0; n < kWorldSteps; ++n) table[static_cast<size_t>(n)] = &AdvanceStep;
    table[4] = nullptr;
    table[7] = nullptr;
    for (int n : kLoadingSteps) table[static_cast<size_t>(n)] = &FinishLoad;
    table[kStepBuildAct] = &CloseAfterTheAct;
    table[kStepEndRequest] = &RequestEnd;
    return table;
}

constexpr std::array<WorldStep, kWorldSteps> kWorldStepTable = BuildTable();

}  // namespace

void standin::SetActLength(int frames) { g_actLength = frames; }

void standin::ResetWorldStepsStandIn() {
    g_actLength = 0;
    g_actFrames = 0;
}

const std::array<WorldStep, kWorldSteps>& GetWorldStepTable() { return kWorldStepTable; }
