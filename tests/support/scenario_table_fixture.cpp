/*
 * Builds scenario tables with the content kit and installs them as the game's table, replacing the
 * one before.
 */
#include "support/scenario_table_fixture.h"

#include "app/progress/game_progress.h"
#include "data/scenario/scenario_table.h"

#include <cstring>
#include <vector>

namespace testsupport {

void SetScenarioTable(std::initializer_list<contentkit::ScenarioTableEntry> entries) {
    const std::vector<contentkit::ScenarioTableEntry> list(entries);
    SetScenarioTableFromImage(contentkit::BuildScenarioTable(list));
}

contentkit::ScenarioTableEntry ScenarioEntry(const char* id, int kind, int place) {
    contentkit::ScenarioTableEntry e;
    e.id = id;
    e.kind = kind;
    // Place 1 gives order key 11, so entries sort by their place.
    e.orderKey = 10 + place;
    return e;
}

void SetCurrentStageSpace(bool space) {
    contentkit::ScenarioTableEntry entry = ScenarioEntry("001a", 0, 1);
    entry.flagWord = space ? 0x8u : 0u;
    SetScenarioTable({entry});
    // Eight bytes are cleared before four are copied, which leaves the id terminated.
    std::memset(GetGameProgress().currentScenario, 0, 8);
    std::memcpy(GetGameProgress().currentScenario, "001a", 4);
}

}  // namespace testsupport
