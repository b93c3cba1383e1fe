// The one-time repair of pilot data before the first intermission of a game (game flag 48 marks it done): negative
// training values become 0 and skill-program entries with a level outside 1..the skill's levels get level 1.
#include "data/providers/im_resources.h"

#include "app/progress/game_progress.h"
#include "data/coordinator.h"
#include "rules/pilots/pilot_values.h"
#include "rules/roster/unit_lists.h"
#include "rules/tables/skill_tables.h"

namespace {

constexpr int kRepairDoneFlag = 48;

// True when the pilot's data changed.
bool RepairPilot(PilotData& data) {
    bool changed = false;
    for (int16_t& value : data.statTraining) {
        if (value < 0) {
            value = 0;
            changed = true;
        }
    }
    for (SkillProgramEntry& entry : data.skillProgram) {
        if (entry.group == 0) continue;
        if (entry.boughtLevels <= 0 || entry.boughtLevels > CountSkillLevels(entry.group)) {
            entry.boughtLevels = 1;
            changed = true;
        }
    }
    return changed;
}

void RepairList(CoordinatorListMng& list) {
    list.ForEachInPlace([](vela::mt::Coordinator* unit) {
        if (unit->pilot != nullptr && unit->pilot->data != nullptr && RepairPilot(*unit->pilot->data)) {
            SetPilotLevelFromExp(unit->pilot);
        }
        return false;
    });
}

}  // namespace

void RepairPilotDataOnce() {
    if (GameFlagGet(kRepairDoneFlag) != 0) return;
    GameFlagSet(kRepairDoneFlag);
    RepairList(GetMainUnitList());
    RepairList(GetSecondUnitList());
    RepairList(GetThirdUnitList());
}
