/*
 * Turns ids and numbers into rows of the loaded master tables. Three of the lookups go through
 * FindPosition, which takes a row position from an index table and checks it against the row
 * count; the other two scan their table directly. On a miss the pilot lookups fall back to the
 * first row, while the robot and weapon lookups return null.
 */
#include "data/master/master_lookups.h"

#include "data/master/runtime_build.h"
#include "data/pilot_names.h"

using rask::mt::DataOfRuntimeBuild;

namespace {

// The position of the first pair with `id`, -1 when none (or the position lies outside [0, rows)).
int64_t FindPosition(bool (DataOfRuntimeBuild::*get)(IdIndexPair*&, IdIndexPair*&) const, int32_t id, uint64_t rows) {
    IdIndexPair* begin;
    IdIndexPair* end;
    if (id == -1 || !(DataOfRuntimeBuild::Instance()->*get)(begin, end)) return -1;
    for (const IdIndexPair* p = begin; p != end; ++p) {
        if (p->id != id) continue;
        // The first pair with the id decides: with 10 rows, position 9 is returned, while 10 or a
        // negative one gives -1 without trying later pairs.
        return p->position >= 0 && static_cast<uint64_t>(p->position) < rows ? p->position : -1;
    }
    return -1;
}

// Returned by address when there are no name rows, so that FindPilotNameRecord never returns null.
const PilotNameRecord kNoPilotName{};

}  // namespace

PilotDefinition* FindPilotDefinition(int32_t pilotId) {
    PilotDefinition* begin;
    PilotDefinition* end;
    // A table can be present with no rows, and then there is no first row to fall back to.
    if (!DataOfRuntimeBuild::Instance()->GetPilotTable(begin, end) || begin == end) return nullptr;
    const int64_t position = FindPosition(&DataOfRuntimeBuild::GetPilotIdIndex, pilotId, end - begin);
    return begin + (position < 0 ? 0 : position);
}

const PilotNameRecord* FindPilotNameRecord(int32_t pilotId) {
    PilotNameRecord* begin;
    PilotNameRecord* end;
    if (!DataOfRuntimeBuild::Instance()->GetPilotNameTable(begin, end) || begin == end) return &kNoPilotName;
    const int64_t position = FindPosition(&DataOfRuntimeBuild::GetPilotNameIndex, pilotId, end - begin);
    return begin + (position < 0 ? 0 : position);
}

RobotDefinition* FindRobotMasterRecord(int32_t robotId) {
    RobotDefinition* begin;
    RobotDefinition* end;
    if (!DataOfRuntimeBuild::Instance()->GetRobotTable(begin, end)) return nullptr;
    const int64_t position = FindPosition(&DataOfRuntimeBuild::GetRobotIdIndex, robotId, end - begin);
    return position < 0 ? nullptr : begin + position;
}

RobotDefinition* FindRobotByNumber(int32_t robotNumber, int32_t form) {
    RobotDefinition* begin;
    RobotDefinition* end;
    if (robotNumber <= 0 || robotNumber > UINT16_MAX) return nullptr;
    if (!DataOfRuntimeBuild::Instance()->GetRobotTable(begin, end) || begin == nullptr) return nullptr;
    for (RobotDefinition* robot = begin; robot != end; ++robot) {
        if (robot->robotNumber == robotNumber && robot->motionForm == form) return robot;
    }
    return nullptr;
}

WeaponSet* FindWeaponOneRecord(int32_t robotId) {
    WeaponSet* begin;
    WeaponSet* end;
    if (!DataOfRuntimeBuild::Instance()->GetWeaponOneTable(begin, end)) return nullptr;
    for (WeaponSet* s = begin; s != end; ++s) {
        if (s->robotId == robotId) return s;
    }
    return nullptr;
}
