// The arithmetic of what a battle or a support command earns: the level-gap factor, kill money and chips, the
// experience of one target and of a crew, the repair amount and the supporter's experience, and the squad battle
// counter's gain. Amounts are whole numbers; rates are in 1/10,000 (10,000 changes nothing).
#pragma once
#include <cstdint>

struct PilotObject;
struct PartBonusTotals;

inline constexpr int32_t kRewardRateNeutral = 10'000;
inline constexpr int32_t kMaxCrewExperienceGain = 99'999;
inline constexpr int32_t kMaxBattleChips = 99'999'999;
inline constexpr int32_t kMaxExtraMoney = 999'999'999;

// The level-gap factor in percent of (the other pilot's level - one's own level), the gap clamped to -7..10.
int32_t LevelGapFactor(int32_t levelGap);
// The factor of `other`'s level minus `self`'s level; 80 (no gap) when either pilot has no runtime record.
int32_t GetLevelGapFactor(const PilotObject& self, const PilotObject& other);

// Whether the parts summed in `parts` include a part of reward kind `kind` (2, 3, 5..9) or of extra kind 13.
bool HasRewardKind(const PartBonusTotals& parts, int32_t kind);
bool DoublesBattleCounterGain(const PartBonusTotals& parts);

// The bonuses that raise what one destroyed target pays.
struct KillBonuses {
    bool spiritDoubleMoney = false;  // the crew's spirit flags hold the money-doubling effect
    bool killRank = false;           // the main pilot has a kill rank
    int32_t moneyRate = kRewardRateNeutral;
    int32_t chipRate = kRewardRateNeutral;
};

// The money of one destroyed target of base value `baseValue`: part-adjusted, raised by the bonuses, and never
// above twice the part-adjusted base value.
int32_t KillMoney(int32_t baseValue, const PartBonusTotals& parts, const KillBonuses& bonuses);
// The chips of one destroyed target carrying `chips` (its definition's value plus what it carries); 0 when not
// positive.
int32_t KillChips(int32_t chips, const PartBonusTotals& parts, const KillBonuses& bonuses);
// `total` + `amount`, at most `cap` (amounts at or below 0 add nothing).
int32_t AddCapped(int32_t total, int64_t amount, int32_t cap);

// The experience one target gives a pilot: (the target robot's and pilot's experience values) x the level-gap
// factor / 100, at least 10 for a destroyed and 1 for a damaged target; a map weapon divides by 3 and 30.
int32_t TargetExperience(int32_t experienceValues, int32_t gapFactor, bool destroyed, bool mapWeapon);

// What raises the sum of a crew pilot's target experience.
struct ExperienceBonuses {
    bool spiritDouble = false;  // the crew's spirit flags hold the experience-doubling effect
    int32_t rate = kRewardRateNeutral;
};
// The experience a crew pilot gains from the sum of its targets' experience, at most 99,999.
int32_t CrewExperience(int64_t targetSum, const PartBonusTotals& parts, const ExperienceBonuses& bonuses);

// The HP a repair restores: 1500 + 40 x the supporter's level, raised by a repair rate above 100 percent, at most
// what the target lacks.
int32_t RepairAmount(int32_t supporterLevel, int32_t repairRatePercent, int32_t maxHp, int32_t hp);
// The supporter's experience: a supply gives twice the level-gap factor whatever EN it restored; a repair
// restored HP x the factor / 1000, at least 1. Both at most 99,999.
int32_t SupplyExperience(int32_t gapFactor);
int32_t RepairExperience(int32_t hpRestored, int32_t gapFactor);

// The gain of a side's squad battle counter: its main pilot's kills (none without kills; at most 2 with a map weapon) plus the levels it
// rose, doubled by a part of extra kind 13.
struct BattleCounterGain {
    int32_t kills = 0;
    int32_t levelBefore = 0;
    int32_t levelAfter = 0;
    bool withoutKills = false;
    bool mapWeapon = false;
};
int32_t SquadBattleCounterGain(const BattleCounterGain& gain, const PartBonusTotals& parts);
