// The arithmetic of one attack that needs no unit: the percent roll, the hit terms of the class coefficient and of
// distance, and the choice among the barrier rows that may act. Every step is worked in 64 bits and kept in the
// 32-bit range when it is stored, so extreme master data gives clamped values rather than overflow.
#pragma once
#include <cstdint>
#include <span>

// A 64-bit intermediate value held to the 32-bit range.
int32_t ClampToInt32(int64_t value);

// 0..99 from the game's random generator.
int32_t RollPercent();

// An accuracy surplus scaled by the defender robot's class: a deficit is divided by the class coefficient, a surplus
// multiplied by it (percent).
int32_t ScaleHitByRobotClass(int32_t surplus, int32_t robotClass);
// The hit term of the distance between the two squads' map positions: 3 per step closer than 5.
int32_t DistanceHitTerm(int32_t dx, int32_t dy);

// The Will bonus of a barrier row's bonus kind: kind 1 adds 100 per full 10 points of Will above 100, kind 2 goes by
// the defender pilot's protagonist setting (-1 for other pilots), any other kind adds nothing.
int32_t BarrierWillBonus(int32_t bonusKind, int32_t will, int32_t heroSetting);

// What the barrier rows need to know about the attack.
struct BarrierAttack {
    int32_t weaponKind = 0;
    bool weaponFlag40 = false;
    bool weaponFlag2000 = false;
    bool unrestricted = false;        // pierces every barrier but condition 5
    int32_t attackerOwnBarrier = 0;   // the attacker robot's own barrier row
};
// Whether a row's weapon condition lets it act against the attack; false for a row past the table.
bool BarrierConditionHolds(int32_t row, const BarrierAttack& attack);

// A row that qualifies to act (condition, Will and EN checked by the caller) with its EN cost and the effect engine's
// bonus amount for it.
struct BarrierCandidate {
    int32_t row = 0;
    int32_t cost = 0;
    int32_t bonus = 0;
};
struct BarrierOutcome {
    int32_t row = 0;
    int32_t cost = 0;
    int32_t remaining = 0;
    uint32_t bits = 0;  // 0x20 damage got through, 0x10 nullified, 0 no barrier
};
inline constexpr uint32_t kBarrierBitReduced = 0x20;
inline constexpr uint32_t kBarrierBitNullified = 0x10;
// The damage a qualifying row leaves of `incoming`, with the defender pilot's Will and protagonist setting.
int32_t BarrierRemainingDamage(const BarrierCandidate& candidate, const BarrierAttack& attack, int32_t incoming,
                               int32_t will, int32_t heroSetting);
// The row that leaves the least damage (then the cheaper, then the earlier); rows past the table are skipped. No
// row: the damage passes whole, row 0, no bits.
BarrierOutcome ChooseBarrier(std::span<const BarrierCandidate> candidates, const BarrierAttack& attack,
                             int32_t incoming, int32_t will, int32_t heroSetting);

// The defensive skill a defender may roll for: its robot's own kind (when not 0 and the pilot's Will reaches the
// row's need, which a non-zero lower need from the defender's effects replaces) and the row its effects grant; the
// granted row wins when its chance is higher. A kind past the table counts as none.
struct DefensiveSkillChoice {
    bool applies = false;
    int32_t chance = 0;
    int32_t skillId = -1;
};
DefensiveSkillChoice ChooseDefensiveSkill(int32_t ownKind, int32_t will, int32_t effectWillNeed, bool granted);
