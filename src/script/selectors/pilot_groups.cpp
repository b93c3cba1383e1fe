/*
 * Answers pilot group and index queries by searching the loaded tables, with -1 for whatever they
 * do not hold.
 */
#include "script/selectors/pilot_groups.h"

namespace {

int32_t IdAt(std::span<const int32_t> table, int32_t index) {
    return index >= 0 && static_cast<std::size_t>(index) < table.size() ? table[static_cast<std::size_t>(index)] : -1;
}

}  // namespace

void SetPilotGroupTable(std::span<const PilotGroupPair> pairs) { SetPilotGroupPairs(pairs); }

int32_t GetPilotGroup(int32_t pilotId) {
    // Without this test, -1 could match a pair whose pilot id is -1 and return its group.
    if (pilotId == -1) return -1;
    for (const PilotGroupPair& pair : GetPilotGroupPairs()) {
        if (pair.pilotId == pilotId) return pair.group;
    }
    return -1;
}

int32_t GetPilotIdByIndex(int32_t index) { return IdAt(GetPilotIndexTable(), index); }
int32_t GetRobotIdByIndex(int32_t index) { return IdAt(GetRobotIndexTable(), index); }
