// Stand-in: the scenario names are kept in the progress record as the event layer keeps them.
#include "script/stage_start.h"

#include "app/progress/game_progress.h"

#include <cstring>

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
