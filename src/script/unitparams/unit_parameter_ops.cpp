// The unit parameter operations over the unit rules: each kind's units, the values its op reads and how the change
// is applied; the ammunition cut, ailments set or cleared, and spirit commands performed or taken away.
#include <algorithm>
#include <array>

#include "data/coordinator.h"
#include "data/crews/pilot_relation.h"
#include "data/lists/unit_list_mng.h"
#include "data/records/pilot_data.h"
#include "data/records/unit_objects.h"
#include "data/squads/tag_dun.h"
#include "rules/pilots/pilot_values.h"
#include "rules/robots/robot_values.h"
#include "rules/robots/unit_links.h"
#include "rules/robots/weapon_gauges.h"
#include "rules/roster/unit_lists.h"
#include "rules/spirits/spirit_kinds.h"
#include "rules/spirits/spirit_slots.h"
#include "rules/spirits/unit_commands.h"
#include "rules/status/ailments.h"
#include "rules/status/protagonist_values.h"
#include "rules/weapons/weapon_values.h"
#include "script/unit_effects.h"
#include "script/unit_parameters.h"

using vela::mt::Coordinator;
using vela::mt::PilotRelationInfo;

namespace {

constexpr int32_t kParamAmmo = 2;
constexpr int32_t kParamSpShared = 3;
constexpr int32_t kParamKills = 4;
constexpr int32_t kParamTotalKills = 5;
constexpr int32_t kParamCounter6 = 6;
constexpr int32_t kParamThirdKills = 7;
constexpr int32_t kParamLevel = 10;
constexpr int32_t kParamSp = 15;
constexpr int32_t kParamProtagonist = 20;
// The maximum that ops 2 and 4 work from for the counters: op 2 with value 10 gives +100.
constexpr int32_t kCounterMaximum = 1000;
constexpr int32_t kProtagonistMaximum = 400;
constexpr uint32_t kWillLockBit = 1u << 5;
constexpr uint32_t kRefreshForAilment = 7;
constexpr int32_t kAilmentOnLevel = 2;

PilotData* DataOf(const PilotObject* pilot) { return pilot != nullptr ? pilot->data : nullptr; }

// The units a kind acts on: every unit sharing the unit's robot for the shared kinds, else the unit.
void CollectKindUnits(Coordinator* unit, int32_t kind, CoordinatorListMng& out) {
    // The shared kinds 3 and 8 run the same per-unit change as 15 and 16; only the list of units
    // differs.
    if (kind == kParamSpShared || kind == kParamWillShared) {
        CollectUnitsSharingRobot(unit, out, false);
        return;
    }
    out.Append(unit);
}

// A 16-bit pilot counter's change under the op, up to the counters' maximum; stored when the op held and the value
// is not 0.
ParameterDelta ChangeCounter(uint16_t& counter, int32_t op, int32_t value) {
    // The counter is a reference into the pilot's data, so the sum is stored there directly. A
    // count of 20 set to 50 gives delta 30 and stores 50.
    const ParameterDelta change = ComputeParameterDelta(op, value, counter, kCounterMaximum);
    if (change.ok && value != 0) counter = static_cast<uint16_t>(counter + change.delta);
    return change;
}

int32_t ChangeHpOrEn(Coordinator* unit, bool hp, int32_t op, int32_t value) {
    const ParameterDelta change = hp ? ComputeParameterDelta(op, value, GetHp(unit), GetMaxHp(unit))
                                     : ComputeParameterDelta(op, value, GetEn(unit), GetMaxEn(unit));
    // Losses and gains go through separate rule calls with positive amounts: at HP 3000 of 5000,
    // op 4 gives +2000 for AddHp, while op 3 with value 1000 gives -2000 and SubtractHp gets 2000.
    // A failed op has delta 0, so it passes through as an add of 0 and returns 0.
    if (change.delta < 0) {
        if (hp) SubtractHp(unit, -change.delta);
        else SubtractUnitEn(unit, -change.delta);
    } else {
        if (hp) AddHp(unit, change.delta);
        else AddUnitEn(unit, change.delta);
    }
    return change.ok ? 1 : 0;
}

// Op 4 refills, op 2 cuts by the value's percent, on the unit and its linked units; any other op does nothing (0).
int32_t ChangeAmmo(Coordinator* unit, int32_t op, int32_t value) {
    // Refused before any unit is touched; the 0 also makes ChangeUnitParameter return without
    // refreshing the linked units.
    if (op != kParamOpFill && op != kParamOpPercentOfMaximum) return 0;
    std::array<LinkedUnitEntry, kLinkedUnitCapacity> linked{};
    const int32_t count = vela::mt::CollectLinkedUnits(unit, linked, kLinkMaskAllWithSelf, 0);
    for (int32_t i = 0; i < count; ++i) {
        Coordinator* each = linked[static_cast<size_t>(i)].unit;
        if (op == kParamOpFill) RefillWeaponGauges(each);
        else ReduceWeaponAmmo(each, value);
    }
    return 1;
}

// Will with the lock lifted for the change; a locked pilot is then forced to old Will + delta.
ParameterDelta ChangeWill(PilotObject* pilot, int32_t op, int32_t value) {
    PilotData* data = DataOf(pilot);
    if (data == nullptr) return {};
    const int32_t old = data->will;
    const uint32_t lock = data->lockFlags & kWillLockBit;
    // The lock bit was saved above and is put back with OR, so a pilot that was not locked stays
    // unlocked.
    data->lockFlags &= ~kWillLockBit;
    const ParameterDelta change = ComputeParameterDelta(op, value, old, GetPilotMaxWill(pilot));
    AddPilotWill(pilot, static_cast<int16_t>(change.delta));
    data->lockFlags |= lock;
    // For a locked pilot the exact sum counts: with old Will 100 and delta 30, any result of the
    // addition other than 130 is replaced by a forced 130. An unlocked pilot keeps what the
    // addition gave.
    if (lock != 0 && data->will != old + change.delta) ForcePilotWill(pilot, old, old + change.delta);
    return change;
}

// The level through the experience; a pilot on no robot starts again from its starting SP.
int32_t ChangeLevel(Coordinator* unit, int32_t op, int32_t value) {
    PilotObject* pilot = unit->pilot;
    PilotData* data = DataOf(pilot);
    if (data == nullptr) return 0;
    const ParameterDelta change = ComputeParameterDelta(op, value, data->level, kLevelMax);
    if (!change.ok) return 0;
    const int32_t level = data->level + change.delta;
    // The level is not written here: experience is set first and SetPilotLevelFromExp then derives
    // the level from it. Level 10 with op 0 and value 5 gives level 15, so 14 x 500 = 7000
    // experience is requested. A result of 0 or below becomes 0 experience, which keeps a negative
    // product out of the unsigned cast.
    SetPilotExperience(pilot, level > 0 ? static_cast<uint32_t>((level - 1) * kExpPerLevel) : 0u);
    SetPilotLevelFromExp(pilot);
    if (unit->HasPilotOnly()) SetPilotSpToStartValue(pilot);
    return 1;
}

// One unit's change for the pilot kinds; the ok flag.
int32_t ChangePilotValue(Coordinator* unit, int32_t kind, int32_t op, int32_t value) {
    PilotObject* pilot = unit->pilot;
    PilotData* data = DataOf(pilot);
    if (data == nullptr) return 0;
    ParameterDelta change;
    switch (kind) {
    case kParamSpShared:
    case kParamSp:
        change = ComputeParameterDelta(op, value, data->sp, GetPilotMaxSp(pilot));
        AddPilotSp(pilot, static_cast<int16_t>(change.delta));
        break;
    case kParamKills:
        change = ComputeParameterDelta(op, value, data->killCount, kCounterMaximum);
        if (change.delta >= 0) {
            AddKillCount(pilot, static_cast<uint16_t>(change.delta), 0);
        } else {
            // The rules' addition saturates, so a lower count is stored here and the rank follows it.
            data->killCount = static_cast<uint16_t>(std::max(0, data->killCount + change.delta));
            RecomputePilotKillRank(pilot);
        }
        break;
    case kParamTotalKills: change = ChangeCounter(data->killCount2, op, value); break;
    case kParamCounter6:
        // The pilot's fourth counter is not kept by the runtime record (it reads 0), so nothing is stored.
        change = ComputeParameterDelta(op, value, 0, kCounterMaximum);
        break;
    case kParamThirdKills: change = ChangeCounter(data->killCount3, op, value); break;
    case kParamWillShared:
    case kParamWill: change = ChangeWill(pilot, op, value); break;
    case kParamLevel: return ChangeLevel(unit, op, value);
    case kParamProtagonist:
        change = ComputeParameterDelta(op, value, GetPilotProtagonistValue(pilot), kProtagonistMaximum);
        if (change.ok) AddPilotProtagonistValue(pilot, change.delta);
        break;
    default: return 0;
    }
    return change.ok ? 1 : 0;
}

// Must list the same kinds as the switch in ChangePilotValue: a kind missing here is never passed
// on, and one missing there answers 0.
bool IsPilotKind(int32_t kind) {
    switch (kind) {
    case kParamSpShared: case kParamKills: case kParamTotalKills: case kParamCounter6: case kParamThirdKills:
    case kParamWillShared: case kParamLevel: case kParamSp: case kParamWill: case kParamProtagonist: return true;
    default: return false;
    }
}

}  // namespace

// The cap is applied in 32 bits before the cast to the 16-bit field, so a large value is cut to
// the top level's experience first. A caller that wants the level to follow calls
// SetPilotLevelFromExp afterwards, as ChangeLevel does.
void SetPilotExperience(PilotObject* pilot, uint32_t experience) {
    if (pilot == nullptr || pilot->data == nullptr) return;
    pilot->data->experience = static_cast<uint16_t>(std::min<uint32_t>(experience, kExpPerLevel * (kLevelMax - 1)));
}

// Sends each kind to its helper. HP, EN and ammunition go on to the linked-unit refresh at the
// end, which HP and EN reach even when the op failed; pilot kinds return before it.
int32_t ChangeUnitParameter(Coordinator* unit, int32_t kind, int32_t op, int32_t value) {
    if (unit == nullptr) return 0;
    int32_t ok = 0;
    if (kind == kParamHp || kind == kParamEn) {
        ok = ChangeHpOrEn(unit, kind == kParamHp, op, value);
    } else if (kind == kParamAmmo) {
        ok = ChangeAmmo(unit, op, value);
        if (ok == 0) return 0;
    } else if (IsPilotKind(kind)) {
        CoordinatorListMng units;
        CollectKindUnits(unit, kind, units);
        units.ForEachInPlace([&](Coordinator* each) {
            // Each unit overwrites ok, so the answer is that of the last unit walked; returning
            // false keeps the walk going.
            ok = ChangePilotValue(each, kind, op, value);
            return false;
        });
        return ok;
    } else {
        return 0;
    }
    ApplyToLinkedUnits(unit, 0, 0);
    return ok;
}

bool ReduceWeaponAmmo(Coordinator* unit, int32_t percent) {
    WeaponTable* table = unit != nullptr ? unit->GetWeaponTable() : nullptr;
    // The percent is zero or negative: -30 means a cut of 30 percent. ChangeAmmo does not look at
    // this answer, so it still returns 1 when a unit is refused here.
    if (table == nullptr || percent > 0) return false;
    bool stepped = false;
    for (int slot = 0; slot < kWeaponSlotCount; ++slot) {
        const WeaponRecord* weapon = table->weapons[slot];
        if (weapon == nullptr || table->gauges[slot] == nullptr) continue;
        if (!IsWeaponPresent(unit, weapon) || !WeaponUsesAmmo(weapon)) continue;
        // The product comes before the division, which truncates: 10 shots at -25 give 250 / 100 =
        // 2 steps, and 3 shots give none.
        const auto steps = static_cast<int16_t>(GetWeaponAmmo(unit, weapon, false) * -percent / 100);
        for (int16_t i = 0; i < steps; ++i) {
            StepDownWeaponGauge(unit, weapon, *table->gauges[slot]);
            stepped = true;
        }
    }
    // One refresh after all slots, and none when no gauge was stepped.
    if (stepped) ApplyToLinkedUnits(unit, 0, 0);
    return true;
}

bool SetUnitAilment(Coordinator* unit, int32_t ailment, int32_t on, bool wholeCrew) {
    if (unit == nullptr || ailment == 0) return false;
    const int32_t level = on == 1 ? kAilmentOnLevel : 0;
    // The ailment's row, not its number, decides what is touched: each nonzero column switches on
    // one effect, so a single ailment can reach both pilots and robot. The same row is used for
    // clearing, with level 0.
    const AilmentRow& row = GetAilmentRow(ailment);
    const bool stun = row.columns[1] != 0;
    const bool weaken = row.columns[kAilmentStatPercent] != 0;
    PilotObject* crew[kCrewCapacity] = {};
    int32_t count = 0;
    // Without wholeCrew only the unit's own pilot is taken; a unit with no pilot still goes on to
    // the robot part.
    if (wholeCrew) {
        count = ListCrew(unit, crew, true);
    } else if (unit->pilot != nullptr) {
        crew[0] = unit->pilot;
        count = 1;
    }
    for (int32_t i = 0; i < count; ++i) {
        PilotObject* pilot = crew[i];
        if (pilot == nullptr || pilot->definition == nullptr || pilot->data == nullptr) continue;
        // Ailment 5 reaches combat pilots only (first base stat not 0).
        if (weaken && pilot->definition->baseStats[0] != 0) {
            SetPilotAilmentLevel(pilot, 5, level);
            RefreshPilotFromDefinition(pilot, kRefreshForAilment);
        }
        if (stun) {
            SetPilotAilmentLevel(pilot, 8, level);
            RefreshPilotFromDefinition(pilot, kRefreshForAilment);
        }
    }
    RobotData* robot = unit->robot != nullptr ? unit->robot->data : nullptr;
    bool robotChanged = false;
    // Each pair ties a column of the row to the robot ailment that is set when the column is not
    // 0.
    constexpr std::array<std::pair<int32_t, int32_t>, 3> kRobotColumns{
        {{kAilmentMobility, 2}, {kAilmentSight, 7}, {kAilmentArmour, 4}}};
    for (const auto& [column, kind] : kRobotColumns) {
        if (row.columns[column] == 0 || robot == nullptr) continue;
        SetRobotAilmentLevel(robot, kind, level);
        robotChanged = true;
    }
    // The unit is recomputed once after all columns, and only when a robot ailment level was
    // written; pilots were refreshed one by one above.
    if (robotChanged) RecomputeParameters(unit, kRecomputeAll);
    return true;
}

void ApplySpiritCommands(Coordinator* unit, std::span<const int32_t> spirits) {
    int32_t position = -1;
    rask::mt::TagDun* tag = unit != nullptr ? Coordinator::FindTagSlot(unit, position) : nullptr;
    if (unit == nullptr) return;
    for (int32_t spirit : spirits) {
        UnitCommandRecord record;
        // The same tag and unit are passed twice, so the unit is both user and target. Only a
        // result of 0 is applied, and each record is applied before the next spirit is tried, so a
        // later spirit meets the unit as the earlier ones left it.
        if (ExecuteUnitCommandOnTarget(tag, unit, unit->pilot, spirit, record, tag, unit, false) == 0) record.Apply();
    }
}

void ClearSpiritEffects(Coordinator* unit, std::span<const int32_t> spirits) {
    if (unit == nullptr) return;
    int32_t position = -1;
    rask::mt::TagDun* tag = Coordinator::FindTagSlot(unit, position);
    for (int32_t spirit : spirits) {
        Coordinator* target = unit;
        // Target 1 moves the clear to the unit in slot 0 of the squad, whichever member was passed
        // in; with no unit there this spirit is skipped and the rest go on. The choice is made per
        // spirit, so one call can touch both units.
        if (GetSpiritAnimationRow(spirit).target == 1) {
            target = rask::mt::TagDun::GetSlot(tag, 0);
            if (target == nullptr) continue;
        }
        ClearPilotSpiritFlagLinked(target, spirit);
    }
}

void ClearPilotSpiritFlagLinked(Coordinator* unit, int32_t spirit) {
    if (unit == nullptr || unit->pilot == nullptr || SpiritFlagMask(spirit) == 0) return;
    // The unit's own pilot is cleared first, so that part is done even when there is no relation
    // table.
    ClearSpiritFlag(unit->pilot, spirit);
    PilotRelationInfo* relations = PilotRelationInfo::Instance();
    if (relations == nullptr) return;
    // Every lookup uses the robot id of the starting unit, so the walk follows the chain for that
    // one robot.
    const int32_t robotId = Coordinator::GetRobotId(unit);
    // The chain ends at null or when it comes back to the start; its length bounds the walk.
    PilotObject* related = relations->FindRelated(unit->pilot, robotId);
    for (int32_t steps = 0; related != nullptr && related != unit->pilot && steps < kCrewCapacity; ++steps) {
        ClearSpiritFlag(related, spirit);
        related = relations->FindRelated(related, robotId);
    }
}
