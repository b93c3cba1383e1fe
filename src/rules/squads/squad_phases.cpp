/*
 * Carries out what happens to squads, units and crews when a phase starts or ends, a move or
 * action finishes, or a squad enters the map. Collector functions fill fixed arrays on the stack,
 * and the phase code walks them, doing the squad's own steps before those that need a unit.
 * Lasting state sits in each squad's map state and in the data model's flag word. Spirit effects
 * expire before crew support counts are refreshed, so the refresh comes after the change.
 * SetBattleBit marks a squad until EndAction or the next phase start clears it.
 */
#include "rules/squads/squad_phases.h"

#include <algorithm>
#include <cstdlib>

#include "app/progress/game_progress.h"
#include "data/records/data_model_state.h"
#include "data/squads/carriers.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_registry.h"
#include "rules/providers/map_cell_reward.h"
#include "rules/command_availability.h"
#include "rules/effects/effect_params.h"
#include "rules/motion_cooldowns.h"
#include "rules/pilots/pilot_values.h"
#include "rules/robots/part_bonus.h"
#include "rules/robots/robot_values.h"
#include "rules/robots/unit_links.h"
#include "rules/robots/weapon_gauges.h"
#include "rules/spirits/spirit_holders.h"
#include "rules/spirits/spirit_kinds.h"
#include "rules/spirits/spirit_slots.h"
#include "rules/squad_queries.h"
#include "rules/squads/phase_recovery.h"
#include "rules/squads/spirit_expiry.h"
#include "rules/squads/squad_tension.h"
#include "rules/status/unit_checks.h"
#include "rules/unit_rule_values.h"
#include "rules/units/tactical_wait.h"
#include "unitdev/rules/tac_customise.h"

using rask::mt::TagDun;
using vela::mt::Coordinator;

namespace {

constexpr int32_t kCommand18Ability = 47;
constexpr uint64_t kSupplierFlag = uint64_t{1} << 0;
constexpr uint64_t kSupplyTakerFlag = uint64_t{1} << 1;
constexpr uint64_t kCarrierFlag = uint64_t{1} << 35;
// Part counters (special counts 4, byte 115 of the part row) that make a cell's reward collectable. Ours.
constexpr int kPartCellSp = 5;
constexpr int kPartCellMoney = 13;
constexpr int32_t kCellMoneyFactor = 500;

uint64_t DefinitionFlags(const Coordinator* unit) {
    return unit != nullptr && unit->robot != nullptr && unit->robot->definition != nullptr
               ? unit->robot->definition->flags
               : 0;
}

// The slot is written as 0 because a squad holds one unit, as IndexOfUnit also assumes. A full
// list drops the unit without notice.
void AppendSupplyUnit(SupplyUnitList& result, Coordinator* unit, TagDun* tag) {
    if (result.count >= kMaxCollectedSquads) return;
    result.units[result.count] = unit;
    result.slots[result.count] = 0;
    result.tags[result.count] = tag;
    ++result.count;
}

}  // namespace

void StartPhaseForSide(int32_t phaseKind) {
    // The aura list is built before supply and recovery and reset as the last step, so it serves
    // this call only.
    BuildAuraSourceListAbilitiesOnly(&rask::mt::InPlayTagList());
    TagDun* squads[kMaxCollectedSquads] = {};
    const int32_t count = CollectPhaseSquads(phaseKind, true, squads);
    if (phaseKind == kPhasePlayer) SupplyEnAtPlayerPhaseStart();
    for (int32_t i = 0; i < count; ++i) {
        TagDun* tag = squads[i];
        ExpireTagSpiritEffects(tag, kTimingPhaseStart);
        // EX action 2 lasts until its own side's next phase start; for a squad that is not an
        // active player squad this does nothing.
        ClearTagExAction(tag, 2);
        StartPhaseRecovery(tag);
        Coordinator* unit = tag->Unit();
        if (unit == nullptr) continue;
        ExpireUnitSpiritEffects(unit, kTimingPhaseStart);
        RefreshCrewSupportAttackCounts(unit);
        RefreshCrewSupportDefenceCounts(unit);
        RecoverAtPhaseStart(unit, tag);
        StartPhaseRegeneration(unit, tag);
    }
    // This pass is not limited to the side whose phase begins, so battle bits left over from
    // another side's phase go too.
    TagDun* all[kMaxCollectedSquads] = {};
    const int32_t total = CollectSquads(true, all);
    for (int32_t i = 0; i < total; ++i) {
        TagDun* tag = all[i];
        ClearTagPhaseByte(tag);
        tag->State().modeWord &= ~kTagModeBattleBit;
        Coordinator* unit = tag->Unit();
        if (unit == nullptr) continue;
        StepDownRobotAilments(unit, tag, phaseKind);
        StartPhaseAilmentDecay(unit, tag, phaseKind);
    }
    ResetComboCount();
    ResetAuraSources();
}

void EndPhaseForSide(int32_t phaseKind) {
    TagDun* squads[kMaxCollectedSquads] = {};
    const int32_t count = CollectPhaseSquads(phaseKind, true, squads);
    for (int32_t i = 0; i < count; ++i) {
        TagDun* tag = squads[i];
        ExpireTagSpiritEffects(tag, kTimingPhaseEnd);
        Coordinator* unit = tag->Unit();
        if (unit == nullptr) continue;
        ExpireUnitSpiritEffects(unit, kTimingPhaseEnd);
        RefreshCrewSupportDefenceCounts(unit);
        if (HasTacticalWaitBonus(tag) == 1) GrantTacticalWaitBonus(tag);
    }
    // Cooldowns move on one phase kind alone; the ends of the player and ally phases leave them as
    // they are.
    if (phaseKind == kPhaseEnemy) StepMotionCooldowns();
}

void EndAction(TagDun* tag) {
    if (tag == nullptr) return;
    ExpireTagSpiritEffects(tag, kTimingEndAction);
    ExpireUnitSpiritEffects(tag->Unit(), kTimingEndAction);
    // Cleared last, so the bit is still set while both expiry calls run.
    tag->State().modeWord &= ~kTagModeBattleBit;
}

void EndMove(TagDun* tag) {
    if (tag == nullptr) return;
    ExpireTagSpiritEffects(tag, kTimingEndMove);
    ExpireUnitSpiritEffects(tag->Unit(), kTimingEndMove);
    // GetMoveRange grants 2 more cells while this action is on, so ending it here limits the bonus
    // to one move.
    if (IsTagExActionActive(tag, 0)) ClearTagExAction(tag, 0);
    Coordinator* unit = tag->Unit();
    if (!IsActivePlayerTag(tag) || unit == nullptr) return;
    const int32_t reward = GetMapCellRewardValue(tag->State().x, tag->State().y);
    if (reward <= 0) return;
    PartBonusTotals parts{};
    SumPartBonuses(unit, parts);
    // The two counters are independent. A reward of 3 with both gives 3 SP and 3 * 500 = 1500
    // money; a higher counter pays no more.
    if (parts.counts115[kPartCellSp] != 0) AddPilotSp(unit->pilot, static_cast<int16_t>(reward));
    if (parts.counts115[kPartCellMoney] != 0) AddMoney(reward * kCellMoneyFactor, 0);
}

void PrepareForEntry(TagDun* tag) {
    if (tag == nullptr) return;
    ClearTagPhaseByte(tag);
    tag->State().phaseBattleCount = 0;
    ResetTagTension(tag);
    ClearTagExActions(tag);
    // Must follow ResetTagTension, which would otherwise wipe this starting point.
    if (HasTacStartCounterBonus()) AddTagTension(tag, 1);
    Coordinator* unit = tag->Unit();
    if (unit == nullptr) return;
    RefreshCrewSupportAttackCounts(unit);
    RefreshCrewSupportDefenceCounts(unit);
    OnSortie(unit, tag);
    RunSortieCommands(unit, tag);
}

// The recovery as the squad goes aboard a carrier; the carrier itself gives nothing beyond it.
void RecoverInCarrier(TagDun* tag, void*) {
    Coordinator* unit = tag != nullptr ? tag->Unit() : nullptr;
    if (unit == nullptr) return;
    RefillLinkedWeaponGauges(unit, true);
    // Integer division rounds down: a maximum of 4501 gives 2250 HP, and a maximum of 1 gives 0,
    // so the call is skipped.
    if (const int32_t hp = GetMaxHp(unit) * 50 / 100; hp > 0) AddHp(unit, hp);
    if (const int32_t en = GetMaxEn(unit) / 2; en > 0) AddUnitEn(unit, en);
    ForEachCrewMember(unit, [](PilotObject* member) {
        const int32_t will = GetPilotWill(member);
        // Will above 100 falls by up to 5 but not below 100: 130 becomes 125, 103 becomes 100, and
        // 100 or less stays.
        if (will > 100) AddPilotWill(member, static_cast<int16_t>(-std::min(5, will - 100)));
    });
}

TagMapState* SetBattleBit(TagDun* tag) {
    if (tag == nullptr) return nullptr;
    tag->State().modeWord |= kTagModeBattleBit;
    return &tag->State();
}

TagMapState* ClearTagPhaseByte(TagDun* tag) {
    if (tag == nullptr) return nullptr;
    tag->State().byte77 = 0;
    return &tag->State();
}

int32_t IndexOfUnit(const TagDun* tag, const Coordinator* unit) {
    return tag != nullptr && unit != nullptr && tag->Unit() == unit ? 0 : -1;
}

void GetPositionInfo(const TagDun* tag, TagPositionInfo& out) {
    // Reset first, so a null squad leaves a null unit and zero coordinates rather than old data.
    out = TagPositionInfo{};
    if (tag == nullptr) return;
    out = {tag->Unit(), tag->State().x, tag->State().y, tag->State().layer};
}

void ResetSpiritPilotTargetEntry(SpiritHolderEntry& entry) { entry = {nullptr, nullptr, nullptr, nullptr, -1}; }

int32_t CountAdjacentSupporters(const TagDun* tag) {
    TagDun* squads[kMaxCollectedSquads] = {};
    const int32_t count = CollectSameSideSquads(tag, false, squads);
    int32_t supporters = 0;
    for (int32_t i = 0; i < count; ++i) {
        // Distance is counted in steps along x and y: from (3, 4), the cell (4, 4) is 1 away and
        // counts, while the diagonal (4, 5) is 2 away and does not.
        const int32_t distance =
            std::abs(squads[i]->State().x - tag->State().x) + std::abs(squads[i]->State().y - tag->State().y);
        if (distance <= 1 && HasRobotAbility34(squads[i]->Unit())) ++supporters;
    }
    return supporters;
}

bool CollectSupplyUnits(int32_t kind, int32_t side, SupplyUnitList& result) {
    // Each call starts from an empty list, even for a kind out of range;
    // SupplyEnAtPlayerPhaseStart relies on this when it reuses one list.
    result = SupplyUnitList{};
    if (kind < 1 || kind > 3) return false;
    TagDun* squads[kMaxCollectedSquads] = {};
    const int32_t count = CollectSquads(true, squads);
    for (int32_t i = 0; i < count && result.count < kMaxCollectedSquads; ++i) {
        TagDun* tag = squads[i];
        if (tag->State().side != side) continue;
        if (kind != 2 && rask::mt::IsTagAboard(tag)) continue;
        Coordinator* unit = tag->Unit();
        const uint64_t flags = DefinitionFlags(unit);
        // One supplier is enough, so kind 1 stops at the first; the other kinds go on through the
        // collected squads.
        if (kind == 1 && (flags & kSupplierFlag) != 0) {
            AppendSupplyUnit(result, unit, tag);
            return true;
        }
        if ((kind == 2 && (flags & kSupplyTakerFlag) != 0) || (kind == 3 && (flags & kCarrierFlag) != 0)) {
            AppendSupplyUnit(result, unit, tag);
        }
    }
    return result.count > 0;
}

void SupplyEnAtPlayerPhaseStart() {
    SupplyUnitList list;
    // The first call only tests for a supplier; the second replaces its result with the units that
    // take supply. The order matters: swapped, the loop would run over the supplier instead.
    if (!CollectSupplyUnits(1, 0, list) || !CollectSupplyUnits(2, 0, list)) return;
    for (int32_t i = 0; i < list.count; ++i) {
        AddUnitEn(list.units[i], GetMaxEn(list.units[i]));
        ApplyToLinkedUnits(list.units[i], 0, 0);
    }
}

void ApplyCommand18(TagDun* tag) {
    if (tag == nullptr) return;
    rask::mt::ResolveCarrierLinks(nullptr);
    TagDun* squads[kMaxCollectedSquads] = {};
    const int32_t count = CollectRelatedSquads(tag, false, squads);
    for (int32_t i = 0; i < count; ++i) {
        Coordinator* unit = squads[i]->Unit();
        // A unit with just one of the two effects is not skipped and has both set.
        if (unit == nullptr || (HasCrewSpiritEffect(unit, 31) && HasCrewSpiritEffect(unit, 24))) continue;
        SetSpiritFlag(unit->pilot, 31);
        SetSpiritFlag(unit->pilot, 24);
    }
    // Set even when no squad was reached, so the command is spent either way.
    GetDataModelState().gameStateFlags |= kCommand18Used;
}

bool IsCommand18Used() { return (GetDataModelState().gameStateFlags & kCommand18Used) != 0; }

// The once-a-game bit is tested first; after that the robot's data must carry ability bit 47.
// Whether there are targets is not looked at.
bool CanUseCommand18(const Coordinator* unit) {
    if (IsCommand18Used()) return false;
    return unit != nullptr && unit->robot != nullptr && unit->robot->data != nullptr &&
           unit->robot->data->abilityBits.Test(kCommand18Ability);
}
