/*
 * Computes reward amounts from plain values, without changing game state. Products are formed in
 * 64 bits, divided with truncation and clamped back to 32 bits. Level differences become percent
 * factors through one table, which feeds the experience functions, while part bonuses are asked
 * for through HasRewardKind. Where several part kinds could raise the same amount, the first match
 * in the chain wins and they do not stack.
 */
#include "battle/rewards/battle_reward_rules.h"

#include <algorithm>
#include <array>

#include "data/records/unit_objects.h"
#include "rules/robots/part_bonus.h"

namespace {

constexpr int32_t kMinLevelGap = -7;
constexpr std::array<int32_t, 18> kLevelGapFactors = {2,   5,   10,  20,  30,  40,  60,  80,  100,
                                                      130, 160, 190, 220, 250, 280, 310, 340, 370};
// Follows from the table's size: -7 + 18 - 1 = 10, so a factor added at the end raises the upper
// limit with it.
constexpr int32_t kMaxLevelGap = kMinLevelGap + static_cast<int32_t>(kLevelGapFactors.size()) - 1;

constexpr int32_t kExtraKindDoubleCounter = 13;
constexpr int32_t kMapWeaponCounterKills = 2;

int32_t ClampToInt(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

int64_t ApplyRate(int64_t value, int32_t rate) { return value * rate / kRewardRateNeutral; }

}  // namespace

// A gap of 3 reads index 10 and gives 160; a gap of -20 is clamped to -7 and gives 2.
int32_t LevelGapFactor(int32_t levelGap) {
    return kLevelGapFactors[static_cast<std::size_t>(std::clamp(levelGap, kMinLevelGap, kMaxLevelGap) -
                                                     kMinLevelGap)];
}

int32_t GetLevelGapFactor(const PilotObject& self, const PilotObject& other) {
    if (self.data == nullptr || other.data == nullptr) return LevelGapFactor(0);
    return LevelGapFactor(int32_t{other.data->level} - int32_t{self.data->level});
}

// Kind 13 is looked up in counts115, the other kinds in counts114; a kind outside counts114 is
// reported as absent.
bool HasRewardKind(const PartBonusTotals& parts, int32_t kind) {
    if (kind == kExtraKindDoubleCounter) return parts.counts115[kind] != 0;
    return kind >= 0 && kind < static_cast<int32_t>(std::size(parts.counts114)) && parts.counts114[kind] != 0;
}

bool DoublesBattleCounterGain(const PartBonusTotals& parts) { return HasRewardKind(parts, kExtraKindDoubleCounter); }

int32_t KillMoney(int32_t baseValue, const PartBonusTotals& parts, const KillBonuses& bonuses) {
    int64_t a = baseValue;
    if (HasRewardKind(parts, 2) || HasRewardKind(parts, 5)) {
        a *= 2;
    } else if (HasRewardKind(parts, 6)) {
        a += a / 4;
    }
    int64_t b = a;
    if (bonuses.spiritDoubleMoney) b *= 2;
    if (bonuses.killRank) b = b * 110 / 100;
    b = ApplyRate(b, bonuses.moneyRate);
    // The limit is twice the part-adjusted value. Base 1,000 with kind 2 gives 2,000, the spirit
    // makes it 4,000 and the kill rank 4,400, which is cut back to 4,000.
    return ClampToInt(std::min(b, 2 * a));
}

int32_t KillChips(int32_t chips, const PartBonusTotals& parts, const KillBonuses& bonuses) {
    int64_t m = chips;
    if (m <= 0) return 0;
    // Tested from the largest bonus down: x2, x1.5, x1.25, x1.2.
    if (HasRewardKind(parts, 2) || HasRewardKind(parts, 9)) {
        m *= 2;
    } else if (HasRewardKind(parts, 8)) {
        m += m / 2;
    } else if (HasRewardKind(parts, 6)) {
        m += m / 4;
    } else if (HasRewardKind(parts, 7)) {
        m += m / 5;
    }
    return ClampToInt(ApplyRate(m, bonuses.chipRate));
}

int32_t AddCapped(int32_t total, int64_t amount, int32_t cap) {
    if (amount <= 0) return std::min(total, cap);
    return ClampToInt(std::min<int64_t>(int64_t{total} + amount, cap));
}

// With values of 100 and a factor of 130, a destroyed target gives 130 and a damaged one 13; with
// a map weapon 43 and 4.
int32_t TargetExperience(int32_t experienceValues, int32_t gapFactor, bool destroyed, bool mapWeapon) {
    const int64_t v = int64_t{experienceValues} * gapFactor / 100;
    int64_t gained = 0;
    if (mapWeapon) {
        gained = destroyed ? std::max<int64_t>(v / 3, 10) : std::max<int64_t>(v / 30, 1);
    } else {
        gained = destroyed ? std::max<int64_t>(v, 10) : std::max<int64_t>(v / 10, 1);
    }
    return ClampToInt(gained);
}

// Unlike money, the doublings multiply freely: the spirit and kind 3 together turn 100 into 400.
int32_t CrewExperience(int64_t targetSum, const PartBonusTotals& parts, const ExperienceBonuses& bonuses) {
    int64_t sum = targetSum;
    if (bonuses.spiritDouble) sum *= 2;
    if (HasRewardKind(parts, 3)) {
        sum *= 2;
    } else if (HasRewardKind(parts, 6)) {
        sum += sum / 4;
    }
    if (bonuses.rate != kRewardRateNeutral) sum = ApplyRate(sum, bonuses.rate);
    return ClampToInt(std::clamp<int64_t>(sum, 0, kMaxCrewExperienceGain));
}

// Level 50 gives 3,500, and a rate of 150 makes it 5,250; a target lacking 3,000 HP gets 3,000.
int32_t RepairAmount(int32_t supporterLevel, int32_t repairRatePercent, int32_t maxHp, int32_t hp) {
    int64_t r = 1500 + 40 * int64_t{supporterLevel};
    if (repairRatePercent > 100) r = r * repairRatePercent / 100;
    return ClampToInt(std::max<int64_t>(std::min<int64_t>(r, int64_t{maxHp} - hp), 0));
}

int32_t SupplyExperience(int32_t gapFactor) { return std::min(2 * gapFactor, kMaxCrewExperienceGain); }

int32_t RepairExperience(int32_t hpRestored, int32_t gapFactor) {
    const int64_t gained = std::max<int64_t>(int64_t{hpRestored} * gapFactor / 1000, 1);
    return ClampToInt(std::min<int64_t>(gained, kMaxCrewExperienceGain));
}

// Five map weapon kills count as 2; with a rise from level 10 to 12 the gain is 4, or 8 when
// doubled. Levels count even when kills are left out.
int32_t SquadBattleCounterGain(const BattleCounterGain& gain, const PartBonusTotals& parts) {
    int32_t kills = gain.withoutKills ? 0 : gain.kills;
    if (gain.mapWeapon) kills = std::min(kills, kMapWeaponCounterKills);
    int32_t total = kills;
    if (gain.levelAfter > gain.levelBefore) total += gain.levelAfter - gain.levelBefore;
    if (total <= 0) return 0;
    return DoublesBattleCounterGain(parts) ? 2 * total : total;
}
