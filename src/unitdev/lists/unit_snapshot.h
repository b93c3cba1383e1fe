// The frozen values of a unit as a before-and-after panel shows them: taken before a change (a pilot exchange, a
// level-up, a point distribution) and again after it, the two records are drawn side by side.
#pragma once
#include <cstdint>

#include "data/records/unit_objects.h"

namespace vela::mt {
class Coordinator;
}

// Terrain ranks run 0 (best, "S") to 4 ("D"); 5 means none.
inline constexpr uint8_t kNoTerrainRank = 5;

struct UnitStatSnapshot {
    const PilotObject* pilot = nullptr;
    const RobotObject* robot = nullptr;
    int32_t killRankFlag = 0;  // the pilot's second kill rank reached
    int32_t killCount = 0;
    uint8_t pilotRanks[4] = {kNoTerrainRank, kNoTerrainRank, kNoTerrainRank, kNoTerrainRank};
    uint8_t mixedRanks[4] = {kNoTerrainRank, kNoTerrainRank, kNoTerrainRank, kNoTerrainRank};
    uint8_t robotRanks[4] = {kNoTerrainRank, kNoTerrainRank, kNoTerrainRank, kNoTerrainRank};
    uint8_t movement = 0;
    // Bit 0 special command state 2, bit 1 state 1, bit 2 state 3, bit 3 state 0 (each when non-zero).
    uint8_t commandStates = 0;
    int32_t hp = 0, maxHp = 0, en = 0, maxEn = 0;
    // Bit 0 of the first eight fixed ability slots of the robot's refreshed ability list; 0 without a robot.
    uint8_t abilities[8] = {};
    int32_t level = 0, will = 0, sp = 0, zeroValue = 0;
    int32_t pilotStats[6] = {};  // stats 1, 2, 4, 3, 5, 6 in that order
    int32_t combatStats[3] = {};

    bool operator==(const UnitStatSnapshot&) const = default;
};

// Fills the snapshot from the unit. The robot is the given one or, when null, the unit's; the pilot is the unit's
// unless a robot was given, in which case it is the given pilot (null allowed). The kill fields are written only
// with a pilot; every other value comes from the unit's getters, so a unit whose pilot was just exchanged shows its
// new values. A null unit leaves the record as it was.
void TakeUnitSnapshot(UnitStatSnapshot& snapshot, vela::mt::Coordinator* unit, RobotObject* robot,
                      PilotObject* pilot);
