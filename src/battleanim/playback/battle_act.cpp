/*
 * Works out the HP and EN a unit shows before and after an act. The cost and damage steps take the
 * before values from the caller's RunningValues and write back what they change, so the next act
 * starts where this one ended.
 */
#include "battleanim/playback/battle_act.h"

#include <algorithm>

#include "battle/providers/playback_input.h"

namespace {

// A hit of at most this much damage always shows as a light one.
constexpr int32_t kLightDamage = 50;

}  // namespace

void UnitValueChange::ApplyCost(const BattleActorEntry& actor, RunningValues& running) {
    hpBefore = running.hp;
    hpAfter = std::max(hpBefore, 0);
    enBefore = running.en;
    enAfter = std::max(enBefore - actor.enCost, 0);
    running.en = enAfter;
    record = &actor;
}

void UnitValueChange::ApplyDamage(const BattleTargetResult& result, int32_t maxHp, RunningValues& running) {
    hpBefore = running.hp;
    // std::clamp needs an upper bound not below the lower one, so a negative max HP counts as 0.
    hpAfter = std::clamp(hpBefore - result.damage, 0, std::max(maxHp, 0));
    enBefore = running.en;
    enAfter = std::max(enBefore - TargetEnLoss(result), 0);
    running = RunningValues{hpAfter, enAfter};
    record = &result;
}

void UnitValueChange::Keep(RunningValues running) {
    hpBefore = hpAfter = running.hp;
    enBefore = enAfter = running.en;
}

int32_t UnitValueChange::ClassifyHit(int32_t hpAfter, int32_t maxHp, int32_t damage) {
    if (hpAfter <= 0) return 0;
    if (maxHp <= 0) return 3;
    const float fraction = static_cast<float>(hpAfter) / static_cast<float>(maxHp);
    // With max HP 1000 and 300 damage, 200 left gives 1, 700 gives 2 and 750 gives 3; after 50
    // damage, 200 left also gives 3.
    if (fraction >= 0.75f || damage <= kLightDamage) return 3;
    return fraction < 0.25f ? 1 : 2;
}

// The result's three EN values: the 32-bit, the 16-bit and the byte that follow its marks.
int32_t TargetEnLoss(const BattleTargetResult& result) { return result.value + result.value2 + result.byte1; }

const BattleActorEntry* ActLeader(const BtlAct& act) {
    if (act.action == nullptr || act.actorCount <= 0) return nullptr;
    return &act.action->actors[static_cast<std::size_t>(act.leaderIndex)];
}
