// Stand-in: there is no event layer to load a stage script, so every start ends at once with "could not be
// loaded". The scenario names are kept in the progress record as the event layer keeps them.
#include "script/stage_start.h"
#include "script/stage_start_standin.h"

#include "app/progress/game_progress.h"

#include <cstring>

namespace {

bool g_standInStageLoads = false;
int g_standInStagePollFrames = 0;
int g_standInStagePolls = 0;
char g_standInStartName[9] = {};
int g_standInStartMode = 0;
int g_standInStartCount = 0;

}  // namespace

void standin::SetStageScriptLoads(bool loads, int pollFrames) {
    g_standInStageLoads = loads;
    g_standInStagePollFrames = pollFrames;
}

const char* standin::LastScenarioStartName() { return g_standInStartName; }
int standin::LastScenarioStartMode() { return g_standInStartMode; }
int standin::ScenarioStartCount() { return g_standInStartCount; }

void standin::ResetStageStartStandIn() {
    g_standInStageLoads = false;
    g_standInStagePollFrames = 0;
    g_standInStagePolls = 0;
    std::memset(g_standInStartName, 0, sizeof g_standInStartName);
    g_standInStartMode = 0;
    g_standInStartCount = 0;
}

int StartScenarioEvent(const char* scenarioName, int startMode) {
    std::strncpy(g_standInStartName, scenarioName != nullptr ? scenarioName : "", 8);
    g_standInStartMode = startMode;
    ++g_standInStartCount;
    g_standInStagePolls = 0;
    return 0;
}

bool PollStageScriptLoad(const char*, uint8_t* loaded) {
    if (g_standInStagePolls++ < g_standInStagePollFrames) return true;
    if (loaded != nullptr) *loaded = g_standInStageLoads ? 1 : 0;
    return false;
}

int SetCurrentScenario(const char* scenarioName) {
    GameProgress& g = GetGameProgress();
    if (scenarioName != nullptr) {
        // Up to 8 characters, zero-padded; a name of exactly 8 fills the field without a terminator.
        std::memset(g.currentScenario, 0, sizeof g.currentScenario);
        std::memcpy(g.currentScenario, scenarioName, strnlen(scenarioName, sizeof g.currentScenario));
        std::memset(g.nextScenario, 0, sizeof g.nextScenario);
    } else {
        std::memcpy(g.currentScenario, g.nextScenario, sizeof g.currentScenario);
    }
    return 0;
}
