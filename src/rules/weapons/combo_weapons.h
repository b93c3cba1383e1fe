// Combination weapons: weapons that two or three robots fire together. Their rows in the combination table, the
// members found among the squads in play, and the power of the joint attack.
#pragma once
#include <cstdint>

#include "data/coordinator.h"
#include "rules/weapons/weapon_tables.h"

namespace rask::mt {
class TagDun;
}

// A member of a combination row as found on the map (40 bytes).
struct ComboMemberRecord {
    RobotObject* robot;
    vela::mt::Coordinator* unit;
    rask::mt::TagDun* tag;
    int32_t status;          // 0 found, -1 not on the map
    int16_t slotNumber;
    int16_t mayInitiate;
    int32_t requiredPilot;   // -1 any pilot
    int32_t anywhere;
};
static_assert(sizeof(ComboMemberRecord) == 40);

// The first row with an entry (any of the four) for this robot's slot; -1 when none.
int32_t GetComboWeaponRow(int32_t robotId, int32_t slot);

// The members of the row of a combination weapon in one of the unit's slots.
struct ComboWeaponMembers {
    int32_t count;                        // 0: no combination weapon there
    int32_t robotIds[kComboMembersMax];
    bool isOwnRobot[kComboMembersMax];    // the member is this unit's robot
};
void GetComboWeaponMembers(vela::mt::Coordinator* unit, int32_t slot, ComboWeaponMembers& out);

// Fills one record per member of the row (at most 3), each matched by robot id against the first unit of every
// squad in play; the number of members (0 for a row outside the table).
int32_t ListComboMembersOnMap(int32_t row, ComboMemberRecord (&out)[kComboMembersMax]);

// The members' average power, raised to a multiple of 50 (only the members that may initiate count when one may
// not); the plain power when the weapon is no combination weapon or a member is missing from the map.
int32_t GetComboWeaponPower(vela::mt::Coordinator* unit, const WeaponRecord* weapon, uint32_t mask);
