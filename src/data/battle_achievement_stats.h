// What one applied battle hands the achievement tracking: the distance of the two squads, marks of how it went, the
// player group's critical kills, largest damage and kills, and the two support subjects.
#pragma once
#include <cstdint>

namespace rask::mt {
class TagDun;
}
namespace vela::mt {
class Coordinator;
}

// Flags.
inline constexpr uint8_t kAchievementLowHpSurvivor = 0x01;  // a unit outside the player group left with 1 to 9 HP
inline constexpr uint8_t kAchievementPlayerSupportAttack = 0x04;  // the attack subject's squad is the player's
inline constexpr uint8_t kAchievementComboOfFive = 0x08;         // the combo count is exactly 5
inline constexpr uint8_t kAchievementMapWeapon = 0x80;
// Special flags.
inline constexpr uint8_t kAchievementPlayerNearlyDown = 0x01;  // a player-group unit at 20 % of its HP or less
inline constexpr uint8_t kAchievementGiantKilled = 0x02;       // a small player robot (class 0, 1) destroyed a large one
inline constexpr uint8_t kAchievementCounterWeapon = 0x04;     // a player-group defender answered with a counter weapon

inline constexpr int32_t kAchievementDamageSums = 4;  // target units whose damage is summed

struct BattleAchievementSubject {
    rask::mt::TagDun* squad = nullptr;
    vela::mt::Coordinator* unit = nullptr;
};

struct BattleAchievementStats {
    int32_t distance = -1;  // between the attacking and the defending squad; -1 when either is missing
    uint8_t flags = 0;
    int32_t criticalKills = 0;  // not counted in map-weapon battles
    int32_t largestDamage = 0;  // per hit of a map weapon, else summed per target unit
    uint8_t specialFlags = 0;
    int32_t kills = 0;  // credited to the growth records
    BattleAchievementSubject attackSubject;   // the first attack by a support attacker of another squad
    BattleAchievementSubject defenceSubject;  // the first support defender attacked
};
