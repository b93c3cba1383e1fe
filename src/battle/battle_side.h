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

// Participants a side can hold (ours: the unit, its support and two more).
inline constexpr int32_t kBattleParticipantCount = 4;

struct BattleSide {
    int32_t kind = 0;
    rask::mt::TagDun* tag = nullptr;
    vela::mt::Coordinator* units[kBattleParticipantCount] = {};  // participant 0 first
    int32_t weaponIndex[kBattleParticipantCount] = {};
    const WeaponRecord* weapons[kBattleParticipantCount] = {};
    int32_t action = 0;  // of participant 0

    // Participant n's unit; null outside 0..kBattleParticipantCount - 1.
    vela::mt::Coordinator* Participant(int32_t n) const {
        return n >= 0 && n < kBattleParticipantCount ? units[n] : nullptr;
    }
};

struct BattleParticipantRecord {
    int32_t kind = 0;
    vela::mt::Coordinator* unit = nullptr;
    rask::mt::TagDun* tag = nullptr;
};
