/*
 * Carries out a repair or supply command in two steps that share one static state.
 * SetupSupportCommand stores who helps whom and works out the HP or EN to restore;
 * ApplySupportCommandResults later gives the supporter's crew its experience, restores the target
 * and builds the reward record. The amounts fixed at setup are used for both the restoring and the
 * repair experience, so setup must come first and the command record must stay alive until the
 * results are applied.
 */
#include "map/providers/support_command.h"

#include <algorithm>

#include "map/providers/battle_counters.h"
#include "battle/rewards/battle_result_summary.h"
#include "ui/providers/battle_reward.h"
#include "battle/rewards/battle_reward_growth.h"
#include "battle/rewards/battle_reward_rules.h"
#include "data/squads/tag_dun.h"
#include "data/window_queries.h"
#include "rules/effects/effect_front_ends.h"
#include "rules/pilots/pilot_values.h"
#include "rules/robots/robot_values.h"
#include "rules/robots/unit_links.h"
#include "rules/robots/weapon_gauges.h"
#include "rules/spirits/unit_commands.h"
#include "rules/squads/squad_tension.h"

namespace {

int32_t MainPilotLevel(const vela::mt::Coordinator* unit) {
    const PilotData* data = unit != nullptr && unit->pilot != nullptr ? unit->pilot->data : nullptr;
    return data != nullptr ? data->level : 0;
}

// The unit the command restores: the supplied slot's unit, or the repaired squad's first unit.
vela::mt::Coordinator* SupportTargetUnit(const SupportCommandState& state) {
    // Null without a record or target squad; callers then skip the experience gain and the
    // restoring.
    rask::mt::TagDun* squad = state.record != nullptr ? state.record->targetTag : nullptr;
    if (squad == nullptr) return nullptr;
    return state.kind == kSupportSupply ? squad->SlotAt(state.memberIndex) : squad->Unit();
}

// The supporter's crew as the first growth record, each pilot gaining by the level gap to the target's main pilot.
void ComputeSupportExperience(BattleResultSummary& summary, const SupportCommandState& state,
                              const BattleRewardConditions& conditions) {
    // Withheld rewards stop only the experience: the target is still restored afterwards.
    if (conditions.rewardsWithheld || state.record == nullptr) return;
    rask::mt::TagDun* supporterSquad = state.record->userTag;
    // Has to precede the loop, since it empties the record and would wipe gains already set.
    InitCrewGrowthRecord(summary.first, supporterSquad, 0);
    summary.valid = 1;
    summary.showResults = 1;
    const vela::mt::Coordinator* target = SupportTargetUnit(state);
    const int32_t targetLevel = MainPilotLevel(target);
    CrewGrowthRecord& first = summary.first;
    for (int32_t slot = 0; slot < std::clamp(first.crewCount, 0, kGrowthCrewCapacity); ++slot) {
        // Without a target no experience is given, yet the record is still applied and marked to
        // be shown.
        if (target == nullptr) break;
        const PilotObject* pilot = first.crew[slot];
        const int32_t level = pilot != nullptr && pilot->data != nullptr ? pilot->data->level : 0;
        const int32_t gap = LevelGapFactor(targetLevel - level);
        // For a supporter at level 30 and a target at 32, the gap of 2 gives a factor of 130: a
        // supply earns 260, a repair of 1,000 HP earns 130.
        first.experienceGained[slot] = state.kind == kSupportSupply ? SupplyExperience(gap)
                                                                    : RepairExperience(state.record->hp, gap);
    }
    if (supporterSquad != nullptr) {
        summary.battleCounterBefore = summary.battleCounterAfter = GetTagTension(supporterSquad);
    }
    ApplyCrewGrowth(first);
}

void RestoreTarget(const SupportCommandState& state) {
    vela::mt::Coordinator* unit = SupportTargetUnit(state);
    if (unit == nullptr) return;
    // The record cannot be null here, because SupportTargetUnit found a unit through it.
    const UnitCommandRecord& record = *state.record;
    if (state.kind == kSupportSupply) {
        if (record.en > 0) AddUnitEn(unit, record.en);
        RefillLinkedWeaponGauges(unit, false);
        ApplyToLinkedUnits(unit, 0, 0);
        // Only a supply can change the crew's will, by a value taken from the supporter and its
        // squad.
        const int32_t will = GetUnitWillEffectValue(record.userUnit, record.userTag);
        if (will != 0) AddCrewWill(unit, static_cast<int16_t>(will));
        return;
    }
    if (record.hp > 0) AddHp(unit, record.hp);
    ApplyToLinkedUnits(unit, 0, 0);
}

}  // namespace

SupportCommandState& GetSupportCommandState() {
    static SupportCommandState state;
    return state;
}

int32_t SetupSupportCommand(UnitCommandRecord* record, rask::mt::TagDun* supporterSquad,
                            vela::mt::Coordinator* supporter, rask::mt::TagDun* targetSquad,
                            vela::mt::Coordinator* targetUnit, int32_t kind) {
    SupportCommandState& state = GetSupportCommandState();
    // Replaced before the null check, so a failed setup does not leave the previous command's
    // target to be applied.
    state = SupportCommandState{record, kind, 0};
    if (record == nullptr) return -1;
    record->Reset();
    record->userTag = supporterSquad;
    record->userUnit = supporter;
    if (kind == kSupportSupply) {
        state.memberIndex = targetSquad != nullptr ? targetSquad->GetUnitSlot(targetUnit) : -1;
        // The unit must belong to the target squad; otherwise setup fails before the target is
        // written.
        if (state.memberIndex < 0) return -1;
        record->targetTag = targetSquad;
        // A supply fills the EN completely: the amount is what the unit lacks.
        record->en = GetUnitMaxEn(targetUnit) - GetUnitEn(targetUnit);
        return 0;
    }
    record->targetTag = targetSquad;
    vela::mt::Coordinator* unit = targetSquad != nullptr ? targetSquad->Unit() : nullptr;
    // A repair without a unit to restore still reports success, with no HP amount worked out.
    if (unit == nullptr) return 0;
    // Limited to the missing HP, so repair experience is earned on what the target lacked, not on
    // the supporter's full capacity.
    record->hp = RepairAmount(MainPilotLevel(supporter), GetUnitRepairPercent(supporter, supporterSquad),
                              GetUnitMaxHp(unit), GetUnitHp(unit));
    return 0;
}

void ApplySupportCommandResults(BattleResultSummary& summary, BattleRewardRecord& record,
                                const BattleRewardConditions& conditions) {
    const SupportCommandState& state = GetSupportCommandState();
    record = BattleRewardRecord{};
    // The summary must be empty before the experience step fills it, and the reward list is built
    // last because it is made from the finished summary.
    ClearResultSummary(summary);
    ComputeSupportExperience(summary, state, conditions);
    RestoreTarget(state);
    RaiseBattleCountersAfterCommand(summary, true, conditions);
    BuildRewardList(summary, record);
}
