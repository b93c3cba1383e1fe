/*
 * Builds a robot's stored maxima, combat stats, movement and terrain ranks in layers over its
 * master record, then answers queries and changes HP and EN against those stored values.
 * Recomputing starts again from the master each time, so the layers never pile up, and the
 * restores recompute before they fill HP and EN because the fill copies the new maxima. Combat
 * stats and movement get a second set of bonuses at query time that is not written back. Upgrade
 * levels and the custom bonus live in the robot data and feed both the recomputation and the cost,
 * gain and percentage queries.
 */
#include "rules/robots/robot_values.h"

#include <algorithm>

#include "app/progress/game_progress.h"
#include "data/squads/tag_dun.h"
#include "rules/effects/effect_params.h"
#include "rules/pilots/pilot_values.h"
#include "rules/robots/part_bonus.h"
#include "rules/robots/unit_links.h"
#include "rules/robots/upgrade_accessors.h"
#include "rules/robots/weapon_gauges.h"
#include "rules/status/ailments.h"
#include "rules/squad_queries.h"
#include "rules/status/will_systems.h"
#include "rules/parts/part_slots.h"
#include "unitdev/rules/tac_customise.h"
#include "data/unit_dev_rules.h"

namespace {

// The plain context of the unit, its squad resolved from the squads.
UnitEffectParams* UnitContextOf(const vela::mt::Coordinator* unit) {
    // GetEffectParams takes a mutable unit, so const is cast away here to let the read-only
    // queries share it. The result can be null, and each caller tests it.
    return GetEffectParams(const_cast<vela::mt::Coordinator*>(unit), nullptr);
}

// The sum is made in 32 bits and then narrowed, so a result outside the 16-bit range wraps instead
// of stopping at the limit: 32760 + 10 is stored as -32766.
int16_t Add16(int16_t value, int32_t amount) { return static_cast<int16_t>(value + amount); }

// value := value - amount, or 0 when that would be negative; the amount taken.
template <class T>
int32_t TakeDownToZero(T& value, int32_t amount) {
    // The difference is taken in 32 bits, so a 16-bit EN cannot wrap before the test. With value
    // 30 and amount 50 the value becomes 0 and 30 is returned; with amount 20 it becomes 10 and 20
    // is returned.
    if (value - amount < 0) {
        const int32_t taken = value;
        value = 0;
        return taken;
    }
    value = static_cast<T>(value - amount);
    return amount;
}

// Assigns rather than adds, which wipes the bonuses of the previous recomputation. It must
// therefore run before the other layers.
void ApplyMasterValues(const RobotDefinition& master, RobotData& data) {
    data.maxHp = master.baseMaxHp;
    data.maxEn = static_cast<int16_t>(master.baseMaxEn);
    data.movement = master.baseMovement;
    data.sight = static_cast<int16_t>(master.baseSight);
    data.mobility = static_cast<int16_t>(master.baseMobility);
    data.armour = static_cast<int16_t>(master.baseArmour);
    // Only the low four bits come from the master and the high four are kept: caps 0xA5 with flags
    // 0x32 give 0xA2. Clearing the low bits also drops movement grants of parts that are no longer
    // equipped.
    data.movementCaps = static_cast<uint8_t>((data.movementCaps & 0xF0) | (master.flags & 0x0F));
    std::copy_n(master.baseTerrain, 4, data.terrainRanks);
}

// Uses the "stored" move and combat bonuses; GetMovement and ComputeCombatStats add the other set
// at query time. Swapping the two sets would count one of them twice.
void ApplyEffectValues(const UnitEffectParams& context, RobotData& data) {
    data.movement = static_cast<uint8_t>(data.movement + context.GetStoredMoveBonus());
    data.maxHp += context.GetMaxHpBonus();
    data.maxEn = Add16(data.maxEn, context.GetMaxEnBonus());
    data.armour = Add16(data.armour, context.GetStoredCombatStat1Bonus());
    data.mobility = Add16(data.mobility, context.GetStoredCombatStat2Bonus());
    data.sight = Add16(data.sight, context.GetStoredCombatStat3Bonus());
    const int32_t bonus[4] = {context.GetTerrainRankBonus0(), context.GetTerrainRankBonus1(),
                              context.GetTerrainRankBonus2(), context.GetTerrainRankBonus3()};
    for (int t = 0; t < 4; ++t) {
        // A bonus lowers the rank number, down to 0 at most: rank 2 with bonus 3 gives 0. A
        // negative bonus would raise the number, and the test below then leaves the rank as it
        // was.
        const int32_t rank = std::max(data.terrainRanks[t] - bonus[t], 0);
        if (rank < data.terrainRanks[t]) data.terrainRanks[t] = static_cast<uint8_t>(rank);
    }
}

void ApplyUpgradeValues(const RobotObject& robot, RobotData& data) {
    const RobotDefinition& master = *robot.definition;
    data.maxHp += GetUpgradeLevel(&robot, kUpgradeHp) * master.hpPerLevel;
    data.maxEn = Add16(data.maxEn, GetUpgradeLevel(&robot, kUpgradeEn) * master.enPerLevel);
    data.sight = Add16(data.sight, GetUpgradeLevel(&robot, kUpgradeSight) * master.sightPerLevel);
    data.mobility = Add16(data.mobility, GetUpgradeLevel(&robot, kUpgradeMobility) * master.mobilityPerLevel);
    data.armour = Add16(data.armour, GetUpgradeLevel(&robot, kUpgradeArmour) * master.armourPerLevel);
    const int32_t custom = GetCustomBonus(&robot);
    // The custom bonus is one choice: 5 adds one movement, and 1..4 set the terrain rank at index
    // 0..3 to 0, so choice 3 changes terrainRanks[2]. Other values change nothing.
    if (custom == 5) ++data.movement;
    if (custom >= 1 && custom <= 4) data.terrainRanks[custom - 1] = 0;
}

void ApplyPartValues(const PartBonusTotals& parts, RobotData& data) {
    data.movement = static_cast<uint8_t>(data.movement + parts.movement);
    data.maxHp += parts.maxHp;
    data.maxEn = Add16(data.maxEn, parts.maxEn);
    data.armour = Add16(data.armour, parts.armour);
    data.mobility = Add16(data.mobility, parts.mobility);
    data.sight = Add16(data.sight, parts.sight);
    for (int k = 0; k < 3; ++k) {
        // Grant k sets capability bit k, so grant 2 ORs in 4. Parts can add a capability but not
        // remove one the master gives.
        if (parts.movementGrants[k] != 0) data.movementCaps = static_cast<uint8_t>(data.movementCaps | 1u << k);
    }
    for (int t = 0; t < 4; ++t) {
        // A negative override means none. Otherwise the lower number wins: an override of 1
        // replaces rank 3 but leaves rank 0 alone.
        const int16_t value = parts.terrainOverrides[t];
        if (value >= 0 && value < data.terrainRanks[t]) data.terrainRanks[t] = static_cast<uint8_t>(value);
    }
}

int32_t TrendOf(int32_t value, int32_t stored) { return value < stored ? -1 : value > stored ? 1 : 0; }

// The rows are cumulative and level L sits in column L - 1, so a step costs the difference of two
// columns: in the HP row, level 2 to 5 is 3000 - 600 = 2400. Level 0 has no column and counts as
// 0. A `to` below `from` gives a negative amount.
int32_t CostOf(const int32_t (&row)[kUpgradeLevels], int32_t from, int32_t to) {
    if (to <= 0 || to > kUpgradeLevels || from < 0 || from > kUpgradeLevels) return 0;
    return row[to - 1] - (from != 0 ? row[from - 1] : 0);
}

// The restore core: recompute, HP and EN full, gauges refilled.
void RestoreCore(vela::mt::Coordinator* unit) {
    // Must come first, since RestoreUnitHpEn copies the maxima that this call rebuilds.
    RecomputeParameters(unit, kRecomputeAll);
    RestoreUnitHpEn(unit);
}

void RefreshCrewToStart(vela::mt::Coordinator* unit) {
    ForEachCrewMember(unit, [](PilotObject* member) {
        RefreshPilotFromDefinition(member, kRefreshAll);
        // Reads the pilot's maximum SP and kill rank, so it follows the refresh from the
        // definition.
        SetPilotSpToStartValue(member);
    });
}

}  // namespace

// The order of the layers matters for terrain ranks. With master rank 2, an effect bonus of 1 and
// a part override of 1, effects first give 1 and the override then changes nothing; the other way
// round the result would be 0. A mask without any of the source bits leaves the plain master
// values.
void RecomputeParameters(vela::mt::Coordinator* unit, uint32_t mask) {
    RobotData* data = vela::mt::RobotRecordOf(unit);
    if (data == nullptr || unit->robot->definition == nullptr) return;
    ApplyMasterValues(*unit->robot->definition, *data);
    // The effect mask holds two bits, and either one is enough to apply the whole effect layer.
    if ((mask & kRecomputeEffects) != 0) {
        if (const UnitEffectParams* context = UnitContextOf(unit)) ApplyEffectValues(*context, *data);
    }
    if ((mask & kRecomputeUpgrades) != 0) ApplyUpgradeValues(*unit->robot, *data);
    if ((mask & kRecomputeParts) != 0) {
        PartBonusTotals parts;
        SumPartBonuses(unit, parts);
        ApplyPartValues(parts, *data);
    }
}

void ComputeCombatStats(const vela::mt::Coordinator* unit, int32_t& armour, int32_t& mobility, int32_t& sight,
                        const uint32_t* battleFlags) {
    // Zeroed before the robot check, so that callers passing uninitialised variables read 0 for a
    // unit without robot data.
    armour = mobility = sight = 0;
    const RobotData* data = vela::mt::RobotRecordOf(unit);
    if (data == nullptr) return;
    armour = data->armour;
    mobility = data->mobility;
    sight = data->sight;
    if (const UnitEffectParams* context = UnitContextOf(unit)) {
        armour += context->GetCombatStat1Bonus();
        mobility += context->GetCombatStat2Bonus();
        sight += context->GetCombatStat3Bonus();
    }
    if (unit->pilot != nullptr) {
        WillSystemBonus systems[2];
        GetWillSystem1Bonus(unit, systems[0]);
        GetWillSystem2Bonus(unit, systems[1]);
        for (const WillSystemBonus& system : systems) {
            sight += system.sight;
            mobility += system.mobility;
            armour += system.armour;
        }
    }
    const uint32_t flags = battleFlags != nullptr ? *battleFlags : 0;
    // The ailment and the flag are joined by OR, so a robot that already has the ailment and is
    // about to receive it again gets the row's change once. The next two tests work the same way.
    if (GetRobotAilmentLevel(unit->robot, 2) != 0 || (flags & 0x8) != 0) {
        mobility += GetAilmentRow(2).columns[kAilmentMobility];
    }
    if (GetRobotAilmentLevel(unit->robot, 4) != 0 || (flags & 0x80) != 0) {
        armour += GetAilmentRow(4).columns[kAilmentArmour];
    }
    if (GetRobotAilmentLevel(unit->robot, 7) != 0 || (flags & 0x200) != 0) {
        sight += GetAilmentRow(7).columns[kAilmentSight];
    }
    // The floor is applied after all the sums, so a passing negative total still counts: 100 - 130
    // + 50 ends at 20, where flooring at each step would give 50.
    armour = std::max(armour, 0);
    mobility = std::max(mobility, 0);
    sight = std::max(sight, 0);
}

// The numbered getters follow the order of the outputs: 1 is armour, 2 mobility, 3 sight. Each
// runs the full computation, so a caller needing several values does better to call
// ComputeCombatStats once.
int32_t GetCombatStat1(const vela::mt::Coordinator* unit, const uint32_t* battleFlags) {
    int32_t armour, mobility, sight;
    ComputeCombatStats(unit, armour, mobility, sight, battleFlags);
    return armour;
}

int32_t GetCombatStat2(const vela::mt::Coordinator* unit, const uint32_t* battleFlags) {
    int32_t armour, mobility, sight;
    ComputeCombatStats(unit, armour, mobility, sight, battleFlags);
    return mobility;
}

int32_t GetCombatStat3(const vela::mt::Coordinator* unit, const uint32_t* battleFlags) {
    int32_t armour, mobility, sight;
    ComputeCombatStats(unit, armour, mobility, sight, battleFlags);
    return sight;
}

// Passes no battle flags, so ailments about to be inflicted are left out. Stored armour 1000 and
// computed armour 1200 give out[0] = 1200 and out[3] = 1. Without robot data all six entries are
// 0.
void GetCombatStatsWithTrend(const vela::mt::Coordinator* unit, int16_t (&out)[6]) {
    int32_t armour, mobility, sight;
    ComputeCombatStats(unit, armour, mobility, sight);
    const RobotData* data = vela::mt::RobotRecordOf(unit);
    const int32_t stored[3] = {data != nullptr ? data->armour : 0, data != nullptr ? data->mobility : 0,
                               data != nullptr ? data->sight : 0};
    const int32_t values[3] = {armour, mobility, sight};
    for (int i = 0; i < 3; ++i) {
        out[i] = static_cast<int16_t>(values[i]);
        out[3 + i] = static_cast<int16_t>(TrendOf(values[i], stored[i]));
    }
}

// The squad for the tactical bonus comes from the effect context, so without a context only the
// stored movement is returned.
uint16_t GetMovement(const vela::mt::Coordinator* unit) {
    const RobotData* data = vela::mt::RobotRecordOf(unit);
    if (data == nullptr) return 0;
    const UnitEffectParams* context = UnitContextOf(unit);
    if (context == nullptr) return data->movement;
    rask::mt::TagDun* tag = context->subject.tag;
    return static_cast<uint16_t>(data->movement + context->GetMoveBonus() + GetTacMoveBonus(tag));
}

// A terrain index outside 0..3 also gives 0. Since 0 is a real rank, and the one bonuses lower
// towards, callers cannot tell it from missing data.
uint8_t GetTerrainRank(const vela::mt::Coordinator* unit, int32_t terrain) {
    const RobotData* data = vela::mt::RobotRecordOf(unit);
    if (data == nullptr || terrain < 0 || terrain > 3) return 0;
    return data->terrainRanks[terrain];
}

int32_t GetMaxHp(const vela::mt::Coordinator* unit) {
    const RobotData* data = vela::mt::RobotRecordOf(unit);
    return data != nullptr ? data->maxHp : 0;
}

int32_t GetHp(const vela::mt::Coordinator* unit) {
    const RobotData* data = vela::mt::RobotRecordOf(unit);
    return data != nullptr ? data->hp : 0;
}

int32_t GetMaxEn(const vela::mt::Coordinator* unit) {
    const RobotData* data = vela::mt::RobotRecordOf(unit);
    return data != nullptr ? data->maxEn : 0;
}

int32_t GetEn(const vela::mt::Coordinator* unit) {
    const RobotData* data = vela::mt::RobotRecordOf(unit);
    return data != nullptr ? data->en : 0;
}

// With HP 900 of 1000, adding 300 stores 1000 and returns 100. A recomputation can lower the
// maximum beneath current HP; the clamp then pulls HP down and the returned amount is negative.
// The unit is recorded even when nothing was added.
int32_t AddHp(vela::mt::Coordinator* unit, int32_t amount) {
    RobotData* data = vela::mt::RobotRecordOf(unit);
    if (data == nullptr) return 0;
    const int32_t hp = std::min(data->hp + amount, data->maxHp);
    const int32_t added = hp - data->hp;
    data->hp = hp;
    SetUnlockActingUnit(unit);
    return added;
}

int32_t SubtractHp(vela::mt::Coordinator* unit, int32_t amount) {
    RobotData* data = vela::mt::RobotRecordOf(unit);
    return data != nullptr ? TakeDownToZero(data->hp, amount) : 0;
}

// Clamps like AddHp, in 32 bits before narrowing, but does not record the unit for the unlocks.
int32_t AddUnitEn(vela::mt::Coordinator* unit, int32_t amount) {
    RobotData* data = vela::mt::RobotRecordOf(unit);
    if (data == nullptr) return 0;
    const int32_t en = std::min<int32_t>(data->en + amount, data->maxEn);
    const int32_t added = en - data->en;
    data->en = static_cast<int16_t>(en);
    return added;
}

int32_t SubtractUnitEn(vela::mt::Coordinator* unit, int32_t amount) {
    RobotData* data = vela::mt::RobotRecordOf(unit);
    return data != nullptr ? TakeDownToZero(data->en, amount) : 0;
}

// Takes the maxima as they stand, so a caller that changed upgrades, parts or effects has to
// recompute first, as RestoreCore does.
void RestoreUnitHpEn(vela::mt::Coordinator* unit) {
    RobotData* data = vela::mt::RobotRecordOf(unit);
    if (data == nullptr) return;
    data->hp = data->maxHp;
    data->en = data->maxEn;
    RefillWeaponGauges(unit);
}

void FullRestore(vela::mt::Coordinator* unit) {
    if (vela::mt::RobotRecordOf(unit) == nullptr) return;
    // Runs ahead of the recomputation so that whatever it changes on the robot is in place when
    // the values are rebuilt. The restores with crew and the group restore skip this step.
    RefreshFullUpgradeAbility(unit);
    RestoreCore(unit);
    ApplyToLinkedUnits(unit, 1, 1);
}

void SetNibble132AndRestore(vela::mt::Coordinator* unit, int32_t customBonus) {
    RobotData* data = vela::mt::RobotRecordOf(unit);
    if (data == nullptr) return;
    // Keeps the high four bits of the byte and stores the choice in the low four, so 18 would be
    // kept as 2. It is written before FullRestore because ApplyUpgradeValues reads it back through
    // GetCustomBonus.
    data->upgrades[3] = static_cast<uint8_t>((data->upgrades[3] & 0xF0) | (customBonus & 0x0F));
    FullRestore(unit);
}

// Differs from FullRestoreWithCrew in the last argument to ApplyToLinkedUnits alone; the crew is
// refreshed last in both.
void FullRestoreWithCrewOneList(vela::mt::Coordinator* unit) {
    if (vela::mt::RobotRecordOf(unit) == nullptr) return;
    RestoreCore(unit);
    ApplyToLinkedUnits(unit, 1, 0);
    RefreshCrewToStart(unit);
}

void FullRestoreWithCrew(vela::mt::Coordinator* unit) {
    if (vela::mt::RobotRecordOf(unit) == nullptr) return;
    RestoreCore(unit);
    ApplyToLinkedUnits(unit, 1, 2);
    RefreshCrewToStart(unit);
}

void FullRestoreGroup(vela::mt::Coordinator* unit) {
    if (vela::mt::RobotRecordOf(unit) == nullptr) return;
    RestoreCore(unit);
    ApplyToLinkedUnits(unit, 1, 1);
    RefillLinkedWeaponGauges(unit, true);
}

void RecoverAtPhaseStart(vela::mt::Coordinator* unit, rask::mt::TagDun* tag) {
    RobotData* data = vela::mt::RobotRecordOf(unit);
    if (data == nullptr) return;
    const RobotAbilityBits& bits = data->abilityBits;
    // Only the highest tier counts: with bits 26 and 28 both set the share is 30 percent, not 40.
    // Part percentages and the bonuses below are then added to it.
    int32_t h = bits.Test(28) ? 30 : bits.Test(27) ? 20 : bits.Test(26) ? 10 : 0;
    int32_t e = bits.Test(31) ? 30 : bits.Test(30) ? 20 : bits.Test(29) ? 10 : 0;
    PartBonusTotals parts;
    SumPartBonuses(unit, parts);
    h += parts.hpRecoveryPercent;
    e += parts.enRecoveryPercent;
    if (bits.Test(53)) h += 100;
    if (IsActivePlayerTag(tag)) {
        const int32_t bonus = GetTacHpEnRegenBonus();
        if (bonus > 0) {
            h += bonus;
            e += bonus;
        }
    }
    if (h > 0) {
        // Integer division drops the fraction: 4555 maximum HP at 10 percent gains 455. A gain of
        // 0 leaves HP alone and does not record the unit.
        const int32_t gain = data->maxHp * h / 100;
        if (gain > 0) {
            data->hp = std::min(data->hp + gain, data->maxHp);
            SetUnlockActingUnit(unit);
        }
    }
    // The percentage share and the flat 50 are added together before the clamp, and the 5 on the
    // last EN line comes on top without any condition. With EN 40 of 200, e = 10 and bit 57 set,
    // EN goes to 40 + 20 + 50 = 110, then 115.
    int32_t enGain = e > 0 ? data->maxEn * e / 100 : 0;
    if (bits.Test(57)) enGain += 50;
    if (enGain > 0) data->en = static_cast<int16_t>(std::min<int32_t>(data->en + enGain, data->maxEn));
    data->en = static_cast<int16_t>(std::min<int32_t>(data->en + 5, data->maxEn));
    if (parts.ammoRecovery != 0) {
        RefillWeaponGauges(unit);
        ApplyToLinkedUnits(unit, 0, 1);
    } else {
        ApplyToLinkedUnits(unit, 0, 0);
    }
}

void StepDownRobotAilments(vela::mt::Coordinator* unit, rask::mt::TagDun*, int32_t phaseKind) {
    if (unit == nullptr || unit->robot == nullptr) return;
    if (phaseKind == 0 || phaseKind == 2) {
        // Ailment kinds count from 1, so the last kind is included in the loop.
        for (int32_t kind = 1; kind <= kAilmentKindCount; ++kind) StepDownRobotAilment(unit->robot, kind);
    }
    ApplyToLinkedUnits(unit, 0, 0);
}

void SetPilotSpToStartValue(PilotObject* pilot) {
    if (pilot == nullptr || pilot->data == nullptr) return;
    PilotData& data = *pilot->data;
    const int32_t max = data.maxSp;
    // Rounds both shares up in integers. At kill rank 2 a maximum of 50 gives 150 / 4 = 37 plus 1
    // = 38; otherwise a maximum of 51 gives 25 plus 1 = 26.
    const int32_t sp = data.killRank == 2 ? max * 3 / 4 + (max % 4 != 0 ? 1 : 0) : max / 2 + (max & 1);
    data.sp = static_cast<int16_t>(sp);
}

int32_t GetPartKind(const vela::mt::Coordinator* unit, int32_t slot) {
    const RobotData* data = vela::mt::RobotRecordOf(unit);
    if (data == nullptr || slot < 0 || slot >= GetPartSlotCount(unit)) return 0;
    return data->parts[slot].kind;
}

// The cap of 4 keeps GetPartKind's index within 0..3, whatever count the unit reports.
int32_t GetPartSlotCount(const vela::mt::Coordinator* unit) { return std::min(GetUnitPartSlotCount(unit), 4); }

bool HasSupportRangePart(const vela::mt::Coordinator* unit) {
    PartBonusTotals parts;
    SumPartBonuses(unit, parts);
    return parts.counts115[8] != 0;
}

// Returns the definition's size class; 0 also stands for a missing robot or definition.
uint8_t GetRobotDefinitionByte85(const RobotObject* robot) {
    return robot != nullptr && robot->definition != nullptr ? robot->definition->sizeClass : 0;
}

int32_t GetUpgradeLevel(const RobotObject* robot, int32_t kind) {
    // The stat kinds of the cost and gain tables (HP, EN, sight, mobility, armour) as the upgrade scene numbers them.
    constexpr int32_t kSceneKinds[kUpgradeStatKinds] = {0, 1, 4, 3, 2};
    if (kind < 0 || kind >= kUpgradeStatKinds) return 0;
    // The two numberings differ for sight and armour, which trade places: kind 2 reads scene kind
    // 4 and kind 4 reads scene kind 2. The table has to stay in the order of the stat enum.
    return GetUpgradeLevelOfKind(robot, kSceneKinds[kind]);
}

int32_t GetCustomBonus(const RobotObject* robot) {
    return robot != nullptr && robot->data != nullptr ? robot->data->upgrades[3] & 0x0F : 0;
}

// The choice opens when all five stats are at level 10 or more, even in the mode whose cap is 15,
// and closes once a nonzero bonus is stored.
bool CanChooseCustomBonus(const RobotObject* robot) {
    if (robot == nullptr || robot->data == nullptr || GetCustomBonus(robot) != 0) return false;
    for (int32_t kind = 0; kind < kUpgradeStatKinds; ++kind) {
        if (GetUpgradeLevel(robot, kind) < 10) return false;
    }
    return true;
}

int32_t GetUpgradePercent(const RobotObject* robot) {
    int32_t sum = 0;
    for (int32_t kind = 0; kind < kUpgradeStatKinds; ++kind) sum += GetUpgradeLevel(robot, kind);
    // The divisor is five stats times the level cap, 5 x 15 or 5 x 10. Levels adding up to 30 read
    // as 40 percent with the mode byte set and 60 without, so it must change together with
    // GetMaxUpgradeLevel.
    return sum * 100 / (IsGameModeByteSet() ? 75 : 50);
}

// Uses the same per-level fields as ApplyUpgradeValues, so a new stat kind has to be added in both
// places.
int32_t GetUpgradeGain(const RobotObject* robot, int32_t kind, int32_t from, int32_t to) {
    if (robot == nullptr || robot->definition == nullptr || to <= from) return 0;
    const RobotDefinition& master = *robot->definition;
    int32_t perLevel = 0;
    switch (kind) {
        case kUpgradeHp: perLevel = master.hpPerLevel; break;
        case kUpgradeEn: perLevel = master.enPerLevel; break;
        case kUpgradeSight: perLevel = master.sightPerLevel; break;
        case kUpgradeMobility: perLevel = master.mobilityPerLevel; break;
        case kUpgradeArmour: perLevel = master.armourPerLevel; break;
        default: return 0;
    }
    return (to - from) * perLevel;
}

int32_t GetStatUpgradeCost(int32_t kind, int32_t from, int32_t to) {
    if (kind < 0 || kind >= kUpgradeStatKinds) return 0;
    return CostOf(RobotUpgradeCostTable[kind], from, to);
}

int32_t GetWeaponUpgradeCost(int32_t row, int32_t from, int32_t to) {
    if (row < 0 || row >= 5) return 0;
    return CostOf(WeaponUpgradeCostTable[row], from, to);
}

// The higher cap equals the number of columns in the cost tables; going beyond it would make
// CostOf return 0.
int32_t GetMaxUpgradeLevel() { return IsGameModeByteSet() ? 15 : 10; }

bool IsGameModeByteSet() { return GetGameProgress().gameMode != 0; }
