/*
 * Copies a unit's current values into a plain record that stays fixed while the unit goes on
 * changing. TakeUnitSnapshot first settles which robot and pilot count, then fills the record
 * group by group from the rule getters. Kill values and ability flags follow the chosen pilot and
 * robot, while hit points, energy, stats and command states are read through the unit alone.
 */
#include "unitdev/lists/unit_snapshot.h"

#include <array>

#include "data/coordinator.h"
#include "data/window_queries.h"
#include "data/windows/unit_states.h"
#include "rules/pilots/pilot_values.h"
#include "rules/robots/robot_ability_bits.h"
#include "rules/unit_rule_values.h"

namespace {

// The bit order is not the state number: with only states 0 and 2 non-zero the result is 0x8 | 0x1
// = 0x9.
uint8_t SnapshotCommandStateBits(const vela::mt::Coordinator* unit) {
    uint8_t bits = 0;
    if (GetUnitSpecialCommandState2(unit) != 0) bits |= 0x1;
    if (GetUnitSpecialCommandState1(unit) != 0) bits |= 0x2;
    if (GetUnitSpecialCommandState3(unit) != 0) bits |= 0x4;
    if (GetUnitSpecialCommandState0(unit) != 0) bits |= 0x8;
    return bits;
}

}  // namespace

void TakeUnitSnapshot(UnitStatSnapshot& snapshot, vela::mt::Coordinator* unit, RobotObject* robot,
                      PilotObject* pilot) {
    if (unit == nullptr) return;
    if (robot == nullptr) {
        robot = unit->robot;
        pilot = unit->pilot;
    }
    snapshot.robot = robot;
    snapshot.pilot = pilot;
    if (pilot != nullptr) {
        snapshot.killRankFlag = pilot->data != nullptr && HasKillRankB(*pilot) ? 1 : 0;
        snapshot.killCount = GetPilotKillCount(pilot);
    }

    // Both arrays start at "none", so a missing pilot or robot still hands MixedTerrainRank
    // defined inputs.
    std::array<uint8_t, 4> pilotRanks{kNoTerrainRank, kNoTerrainRank, kNoTerrainRank, kNoTerrainRank};
    if (pilot != nullptr && pilot->data != nullptr) GetPilotTerrainRanks(unit, pilot, pilotRanks);
    std::array<uint8_t, 4> robotRanks{kNoTerrainRank, kNoTerrainRank, kNoTerrainRank, kNoTerrainRank};
    if (robot != nullptr && robot->data != nullptr) vela::mt::GetTerrainRanks(unit, robotRanks);
    for (std::size_t i = 0; i < 4; ++i) {
        snapshot.pilotRanks[i] = pilotRanks[i];
        snapshot.robotRanks[i] = robotRanks[i];
        snapshot.mixedRanks[i] = MixedTerrainRank(pilotRanks[i], robotRanks[i]);
    }

    snapshot.movement = static_cast<uint8_t>(GetUnitMovement(unit));
    snapshot.commandStates = SnapshotCommandStateBits(unit);
    snapshot.hp = GetUnitHp(unit);
    snapshot.maxHp = GetUnitMaxHp(unit);
    snapshot.en = GetUnitEn(unit);
    snapshot.maxEn = GetUnitMaxEn(unit);

    // Cleared first, so a reused record does not keep the flags of an earlier robot when this one
    // has no data.
    for (uint8_t& flag : snapshot.abilities) flag = 0;
    if (robot != nullptr && robot->data != nullptr) {
        RobotAbilityList list{};
        RefreshRobotAbilityFlags(robot, list);
        for (std::size_t i = 0; i < 8; ++i) snapshot.abilities[i] = list.slots[i].flags & 0x1;
    }

    snapshot.level = GetUnitPilotLevel(unit);
    snapshot.will = GetUnitPilotWill(unit);
    snapshot.sp = GetUnitPilotSp(unit);
    snapshot.zeroValue = GetUnitPilotZeroValue(unit);
    snapshot.pilotStats[0] = GetUnitPilotStat1(unit);
    snapshot.pilotStats[1] = GetUnitPilotStat2(unit);
    // Getter 4 fills index 2 and getter 3 fills index 3, so an index here is not simply the stat
    // number minus one.
    snapshot.pilotStats[2] = GetUnitPilotStat4(unit);
    snapshot.pilotStats[3] = GetUnitPilotStat3(unit);
    snapshot.pilotStats[4] = GetUnitPilotStat5(unit);
    snapshot.pilotStats[5] = GetUnitPilotStat6(unit);
    snapshot.combatStats[0] = GetUnitCombatStat1(unit);
    snapshot.combatStats[1] = GetUnitCombatStat2(unit);
    snapshot.combatStats[2] = GetUnitCombatStat3(unit);
}
