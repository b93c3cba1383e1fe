// The battle records that the effect engine reads when it builds battle contexts: one side of a battle
// calculation (the preparation state's record of one participant), and a participant of a battle exchange's result.
#pragma once
#include <cstdint>

#include "data/records/master_rows.h"
#include "data/records/unit_objects.h"

namespace rask::mt {
class TagDun;
}
namespace vela::mt {
class Coordinator;
}

// Participants a side can hold. A squad fields one unit in battle, so only participant 0 is ever filled; the other
// indexes name no unit.
inline constexpr int32_t kBattleParticipantCount = 4;

// A forecast value that was not computed.
inline constexpr int32_t kForecastNone = -10000;

// Roles of a side record.
inline constexpr int32_t kRoleAttacker = 0;
inline constexpr int32_t kRoleSupportAttackerOther = 1;  // from another squad
inline constexpr int32_t kRoleSupportAttackerOwn = 2;    // from the attacker's own squad
inline constexpr int32_t kRoleDefender = 3;              // also every map-weapon target
inline constexpr int32_t kRoleSupportDefenderOwn = 4;    // from the defender's own squad
inline constexpr int32_t kRoleSupportDefenderOther = 5;  // from another squad
inline constexpr int32_t kRoleComboPartner = 6;

// Actions of a side record (for the defender, 0 is a counterattack with its weapon slot).
inline constexpr int32_t kActionAttack = 0;
inline constexpr int32_t kActionDefend = 1;
inline constexpr int32_t kActionEvade = 2;
inline constexpr int32_t kActionNone = 3;

// A hit chance: the value floored at 0 and the raw value before the floor.
struct HitChancePair {
    int32_t value = 0;
    int32_t raw = 0;
};

struct BattleSide {
    int32_t kind = 0;  // the side's role: 0 attacker, 1 and 2 support attackers, 3 defender, 4 and 5 support
                       // defenders, 6 combination partner
    rask::mt::TagDun* tag = nullptr;
    vela::mt::Coordinator* units[kBattleParticipantCount] = {};  // participant 0 first
    int32_t weaponIndex[kBattleParticipantCount] = {};
    const WeaponRecord* weapons[kBattleParticipantCount] = {};
    int32_t action = 0;  // of participant 0: 0 attack, 1 defend, 2 evade, 3 none

    // Participant n's unit; null outside 0..kBattleParticipantCount - 1.
    vela::mt::Coordinator* Participant(int32_t n) const {
        return n >= 0 && n < kBattleParticipantCount ? units[n] : nullptr;
    }

    // ---- What the attack formulas read of a participant (battle_side.cpp) ----
    // Participant n's robot and pilot: those of its unit; null without unit or outside the participants.
    RobotObject* Robot(int32_t n) const;
    PilotObject* Pilot(int32_t n) const;
    // Participant n's weapon record and weapon slot; null and -1 outside the participants.
    const WeaponRecord* Weapon(int32_t n) const;
    int32_t WeaponSlot(int32_t n) const;
    // The hit chance of this side's participant `member` with its weapon against the defender side's participant
    // `defenderMember`; the two ailment-state words (either may be null) lower the pilots' stats. A missing unit on
    // either side gives 0, 0.
    HitChancePair ComputeHitChance(int32_t member, const BattleSide& defender, int32_t defenderMember,
                                   const uint32_t* attackerAilments, const uint32_t* defenderAilments) const;

    // ---- The preparation state's part of the record (battle_prep.cpp fills it) ----
    int32_t hasUnit = 0;  // 1 when the squad's first slot holds a unit
    RobotObject* robot = nullptr;
    PilotObject* pilot = nullptr;
    // The weapon table's companion entry of the weapon slot (its ammunition gauge); null for none.
    uint16_t* partnerEntry = nullptr;
    // Hit chance against the opposing main participant, floored at 0, and the same before the floor.
    int32_t forecastHit = kForecastNone;
    int32_t forecastRawHit = kForecastNone;
};

struct BattleParticipantRecord {
    int32_t kind = 0;
    vela::mt::Coordinator* unit = nullptr;
    rask::mt::TagDun* tag = nullptr;
};
