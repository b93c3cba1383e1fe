// The battle records that the effect engine reads when it builds battle contexts: one side of a battle
// calculation, and a participant of a battle exchange's result.
#pragma once
#include <cstdint>

#include "data/records/master_rows.h"

namespace rask::mt {
class TagDun;
}
namespace vela::mt {
class Coordinator;
}
struct RobotObject;
struct PilotObject;

// Participants a side can hold (ours: the unit, its support and two more).
inline constexpr int32_t kBattleParticipantCount = 4;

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
};

struct BattleParticipantRecord {
    int32_t kind = 0;
    vela::mt::Coordinator* unit = nullptr;
    rask::mt::TagDun* tag = nullptr;
};
