/*
 * Moves pilot and robot records from one unit to another, rebuilds or resets them from their
 * definitions, and spreads group records across the forms of a shape-change group. The two move
 * functions work from a copy of the source record, because both units may use the same record, and
 * recompute derived values once the raw ones are in place. Since several units can share a record,
 * the list-wide passes use mark fields in the records to handle each one once. Resets wipe flag
 * words whole, so callers that need certain bits save them first and put them back afterwards.
 */
#include "rules/roster/unit_transfers.h"

#include <algorithm>
#include <cstring>

#include "data/records/pilot_stat_order.h"
#include "data/coordinator.h"
#include "data/crews/pilot_relation.h"
#include "data/director/director_of_coordinator.h"
#include "data/director/group_records.h"
#include "data/forms/shape_change_ops.h"
#include "data/lists/coordinator_finder.h"
#include "data/records/data_model_state.h"
#include "data/resources/resource_tables.h"
#include "data/roster/change_record.h"
#include "data/roster/unit_servicer.h"
#include "app/progress/battle_bgm.h"
#include "data/services/robot_seen.h"
#include "rules/pilots/pilot_values.h"
#include "rules/robots/robot_ability_bits.h"
#include "rules/robots/robot_values.h"
#include "rules/robots/unit_links.h"
#include "rules/robots/upgrade_accessors.h"
#include "rules/robots/weapon_gauges.h"
#include "rules/roster/unit_finders.h"
#include "rules/roster/unit_lists.h"
#include "rules/roster/pilot_resets.h"
#include "rules/roster/unit_masks.h"
#include "rules/status/ailments.h"
#include "rules/providers/playthrough_records.h"
#include "app/progress/game_progress.h"
#include "app/progress/skill_programs.h"

using vela::mt::Coordinator;
using vela::mt::ListCoordIterator;

namespace {

constexpr uint8_t kJoinedBit = 0x01;
constexpr uint8_t kExcludedBit = 0x80;
constexpr uint8_t kInitialisedBit = 0x01;

// The sum is taken in 64 bits so that neither a negative add nor a large one wraps: value 5 with
// add -8 gives 0, and a sum above cap gives cap.
uint32_t CappedAdd(uint32_t value, int32_t add, uint32_t cap) {
    const int64_t sum = static_cast<int64_t>(value) + add;
    return static_cast<uint32_t>(std::clamp<int64_t>(sum, 0, cap));
}

// Definition stats 1..6 in the record's order.
void CopyDefinitionStats(const PilotDefinition& definition, PilotData& data) {
    for (int32_t slot = 0; slot < kPilotStatCount; ++slot) {
        // PilotStatInSlot answers a stat number counted from 1, while baseStats is indexed from 0,
        // hence the minus one.
        data.stats[slot] = definition.baseStats[PilotStatInSlot(slot) - 1];
    }
    data.maxSp = definition.baseMaxSp;
}

// Only the definition is checked here; the caller must already know that the pilot and its data
// are not null.
void CopySpiritSlots(const PilotObject* pilot) {
    if (pilot->definition == nullptr) return;
    std::memcpy(pilot->data->spirits, pilot->definition->spirits, sizeof pilot->data->spirits);
}

// The five nibble upgrade levels, each clamped to 0..15.
void SetUpgradeLevels(RobotData& data, int32_t hp, int32_t en, int32_t sight, int32_t mobility, int32_t armour) {
    // The position in this array is the upgrade kind, so the order differs from the parameter
    // order: armour is kind 2, mobility 3 and sight 4.
    const int32_t levels[kUpgradeWeaponKind] = {hp, en, armour, mobility, sight};
    for (int32_t kind = 0; kind < kUpgradeWeaponKind; ++kind) {
        SetUpgradeLevelOfKind(data, kind, std::clamp(levels[kind], 0, 15));
    }
}

// The current HP and EN carried over by their share of the maxima.
void CopyHpEnRatio(const RobotData& source, RobotData& target) {
    // The target's maximum must be up to date before this runs. A source at 3000 of 4000 HP gives
    // a target with a maximum of 6000 the value 4500, rounded down; the 64-bit product keeps it
    // from overflowing. A source without a maximum leaves the target full.
    target.hp = source.maxHp > 0 ? static_cast<int32_t>(static_cast<int64_t>(target.maxHp) * source.hp / source.maxHp)
                                 : target.maxHp;
    target.en = source.maxEn > 0 ? static_cast<int16_t>(static_cast<int32_t>(target.maxEn) * source.en / source.maxEn)
                                 : target.maxEn;
}

// The walk runs over a copy of the list, so a visitor may append to or otherwise change the
// original without disturbing the iteration. The units themselves are not copied.
template <class Visit>
void ForEachIn(CoordinatorListMng& list, Visit visit) {
    CoordinatorListMng copy;
    list.CopyTo(copy);
    ListCoordIterator it(&copy);
    for (Coordinator* unit = it.Current(); unit != nullptr; unit = it.Next()) visit(unit);
}

}  // namespace

bool IsKeepCurrentMode() { return (GetDataModelState().gameStateFlags >> 28 & 1) != 0; }

// Stores the experience clamped to 0..kExpMax and then brings the level in line with it. Callers
// can therefore pass sums that are negative or too large.
void SetPilotExp(PilotObject* pilot, int32_t exp) {
    if (pilot == nullptr || pilot->data == nullptr) return;
    pilot->data->experience = static_cast<uint16_t>(std::clamp(exp, 0, kExpMax));
    SetPilotLevelFromExp(pilot);
}

// Clears the temporary state of a pilot while leaving experience and the main kill count unwritten
// here. It zeroes lockFlags and killCount2 outright, so a caller that wants to keep any of that
// must save it before the call, as ResetAllPilots does.
void ResetPilotFully(PilotObject* pilot) {
    if (pilot == nullptr || pilot->data == nullptr) return;
    ClearPilotAilments(pilot);
    RefreshPilotFromDefinition(pilot, kRefreshAll);
    PilotData& data = *pilot->data;
    data.lockFlags = 0;
    data.activeSpiritFlags = 0;
    SetPilotSpToStartValue(pilot);
    data.killCount2 = 0;
    data.will = 100;
    data.battleRewardCount = 0;
    RefreshSupportAttackCount(pilot);
    RefreshSupportDefenceCount(pilot);
}

void ResetPilot(Coordinator* unit) {
    if (unit != nullptr) ResetPilotFully(unit->pilot);
}

// Flag 0x20 asks for the owner side to be written into the pilot's status as well, which needs a
// group record. The reset itself happens whatever the flags are.
void ResetPilotWithSide(Coordinator* unit, uint32_t flags) {
    ResetPilot(unit);
    PilotData* data = vela::mt::PilotRecordOf(unit);
    if ((flags & 0x20) == 0 || data == nullptr || unit->GetGroupRecord() == nullptr) return;
    const int32_t side = GetUnitOwnerSide(unit) & 15;
    // The side takes bits 3 to 6 of the status and the other bits stay: side 5 is stored as 0x28.
    data->status = static_cast<uint8_t>((data->status & ~0x78) | side << 3);
}

// Both amounts are clamped to the 16-bit range before the cast, so a negative level or kill
// argument adds nothing instead of wrapping to a large number. The reset comes last so that its
// refresh works from the new experience.
void GrantLevelsAndKills(Coordinator* unit, int32_t levels, int32_t kills) {
    if (vela::mt::PilotRecordOf(unit) == nullptr) return;
    AddKillCount(unit->pilot, static_cast<uint16_t>(std::clamp(kills, 0, 65535)), 0);
    AddPilotExp(unit->pilot, static_cast<uint16_t>(std::clamp(kExpPerLevel * levels, 0, 65535)));
    ResetPilotFully(unit->pilot);
}

void RelinkPilotRecord(PilotObject* pilot) {
    if (pilot == nullptr || pilot->data == nullptr || pilot->definition == nullptr) return;
    SetPilotNameRecord(pilot->data, pilot->definition->pilotId);
}

void RelinkAllPilotRecords() {
    PilotObject* begin = nullptr;
    PilotObject* end = nullptr;
    GetPilotSlots(begin, end);
    // The slots form a half-open range from begin up to but not including end. RelinkPilotRecord
    // skips slots that lack data or a definition.
    for (PilotObject* slot = begin; slot != end; ++slot) RelinkPilotRecord(slot);
}

void RebuildPilotRuntime(PilotObject* pilot) {
    if (pilot == nullptr || pilot->data == nullptr || pilot->definition == nullptr) return;
    PilotData& data = *pilot->data;
    // This wipes the whole record, including status, experience and kills. What the pilot needs
    // from its definition is written back below, and a caller must set the joined bit again
    // itself.
    data = PilotData{};
    RelinkPilotRecord(pilot);
    CopySpiritSlots(pilot);
    CopyDefinitionStats(*pilot->definition, data);
    std::memcpy(data.terrainRanks, pilot->definition->baseTerrain, sizeof data.terrainRanks);
    ClearPilotAilments(pilot);
    SetPilotSpToStartValue(pilot);
    data.will = 100;
    data.pilotAbility = 0;
}

// Sets up a pilot the first time it joins. The joined bit makes a second call do nothing, so
// progress earned since then is not overwritten.
void JoinPilot(Coordinator* unit, int32_t level, int32_t kills) {
    PilotData* data = vela::mt::PilotRecordOf(unit);
    if (data == nullptr || unit->pilot->definition == nullptr || (data->status & kJoinedBit) != 0) return;
    PilotObject* pilot = unit->pilot;
    RebuildPilotRuntime(pilot);
    // Must follow the rebuild, which has just cleared the status along with the rest of the
    // record.
    data->status |= kJoinedBit;
    data->killCount = 0;
    const int32_t carried = kills + GetKillCarryOver(pilot->definition);
    AddKillCount(pilot, static_cast<uint16_t>(std::clamp(carried, 0, 65535)), 0);
    // Levels count from 1 and experience from 0: level 5 needs four times kExpPerLevel, and level
    // 1 or anything lower starts at 0.
    SetPilotExp(pilot, level > 0 ? (level - 1) * kExpPerLevel : 0);
    if ((pilot->definition->flags & 0x80000) == 0) data->careerCounterA = 0;
    RefreshPilotFromDefinition(pilot, kRefreshAll);
    ResetPilot(unit);
}

// Flag 1 carries training and skill programs over, flag 2 hands the carried block and joined state
// from source to target, and flag 4 skips the closing reset. Answers false, with nothing changed,
// when either record or the target's definition is absent.
bool MovePilotData(Coordinator* from, Coordinator* to, uint32_t flags, int32_t levels, int32_t careerAdd,
                   int32_t killsAdd) {
    PilotData* srcRecord = vela::mt::PilotRecordOf(from);
    PilotData* dst = vela::mt::PilotRecordOf(to);
    if (srcRecord == nullptr || dst == nullptr || to->pilot->definition == nullptr) return false;
    const PilotData src = *srcRecord;  // the source as it was, whatever the target shares with it
    PilotObject* target = to->pilot;
    *dst = PilotData{};
    RelinkPilotRecord(target);
    CopySpiritSlots(target);
    dst->status = static_cast<uint8_t>((dst->status & ~kJoinedBit) | (src.status & kJoinedBit));
    if ((flags & 2) != 0) {
        std::memcpy(dst->carried, src.carried, sizeof dst->carried);
        // When both units use one record, clearing the source here would erase what was just
        // copied into it.
        if (srcRecord != dst) {
            std::memset(srcRecord->carried, 0, sizeof srcRecord->carried);
            srcRecord->status &= static_cast<uint8_t>(~kJoinedBit);
        }
        dst->variant = src.variant;
        ReplaceRememberedPilotId(Coordinator::GetPilotId(from), Coordinator::GetPilotId(to));
        dst->killCount2 = src.killCount2;
        dst->killCount3 = src.killCount3;
    }
    dst->lockFlags = src.lockFlags;
    // Reads the status from the copy, because under flag 2 the joined bit may already be gone from
    // the source record. The source's excluded bit is deliberately masked out and not inherited.
    dst->status = static_cast<uint8_t>((src.status & ~kExcludedBit) | (dst->status & kExcludedBit));
    dst->activeSpiritFlags = src.activeSpiritFlags;
    // Kills and career counters carry over only to a target whose definition has a non-zero first
    // base stat; otherwise they keep the zeros from the wipe above. With 40 kills at the source
    // and a killsAdd of 5, AddKillCount receives 45.
    if (target->definition->baseStats[0] != 0) {
        dst->killCount = 0;
        AddKillCount(target, static_cast<uint16_t>(std::clamp(killsAdd + src.killCount, 0, 65535)), 2);
        dst->careerCounterA = CappedAdd(src.careerCounterA, careerAdd, kCareerCounterMax);
        dst->careerCounterB = std::min<uint32_t>(src.careerCounterB, kCareerCounterMax);
    }
    SetPilotExp(target, src.experience + kExpPerLevel * levels);
    if ((flags & 1) != 0) {
        std::memcpy(dst->statTraining, src.statTraining, sizeof dst->statTraining);
        std::memcpy(dst->terrainTraining, src.terrainTraining, sizeof dst->terrainTraining);
        std::memcpy(dst->skillProgram, src.skillProgram, sizeof dst->skillProgram);
    } else {
        // Mode 0 clears the programs without paying chips or returning anything to the stock.
        ResetSkillPrograms(target, 0);
    }
    std::memcpy(dst->ailments, src.ailments, sizeof dst->ailments);
    dst->sp = src.sp;
    dst->will = src.will;
    dst->learnedSpiritMask = src.learnedSpiritMask;
    dst->supportAttackCount = src.supportAttackCount;
    dst->supportDefenceCount = src.supportDefenceCount;
    dst->category = src.category;
    RefreshPilotFromDefinition(target, kRefreshAll);
    RecomputeUnitKillRank(to);
    // Without flag 4 this overrides much of what was copied above: ailments, lock and spirit
    // flags, SP, will, killCount2 and the support counts go back to reset values. Pass flag 4 to
    // move a pilot with its current condition.
    if ((flags & 4) == 0) ResetPilotFully(target);
    return true;
}

void ReplaceRememberedPilotId(int32_t from, int32_t to) {
    int32_t& remembered = GetDataModelState().rememberedPilotId;
    // A from of -1 means no pilot; without this test it would match a remembered value of -1 and
    // replace it.
    if (from != -1 && remembered == from) remembered = to;
}

// Brings the crew of a unit in line with its main pilot. Any member of the crew may be passed, as
// the main unit is looked up first; nothing happens when that has no pilot record.
void PropagateChainValues(Coordinator* unit) {
    Coordinator* main = GetMainUnitOfCrew(unit);
    PilotData* mainData = vela::mt::PilotRecordOf(main);
    if (mainData == nullptr) return;
    PilotObject* subs[kCrewCapacity] = {};
    const int32_t count = ListCrew(main, subs, false);
    for (int32_t i = 0; i < count; ++i) {
        PilotObject* sub = subs[i];
        if (sub == nullptr || sub->data == nullptr) continue;
        sub->data->will = mainData->will;
        // Experience is set before the refresh so that the refreshed values belong to the new
        // level. The lock and spirit flags are cleared afterwards, not taken from the main pilot.
        SetPilotExp(sub, mainData->experience);
        RefreshPilotFromDefinition(sub, kRefreshAll);
        sub->data->lockFlags = 0;
        sub->data->activeSpiritFlags = 0;
        SetPilotSpToStartValue(sub);
    }
}

// Works in two passes: the first marks each pilot record in the main list, the second resets
// marked records and removes the mark. A record shared by two units is thus reset at the first and
// skipped at the second.
void ResetAllPilots(bool keepSecondKills) {
    ForEachIn(GetMainUnitList(), [](Coordinator* unit) {
        if (PilotData* data = vela::mt::PilotRecordOf(unit)) data->refreshMark = 1;
    });
    ForEachIn(GetMainUnitList(), [&](Coordinator* unit) {
        PilotData* data = vela::mt::PilotRecordOf(unit);
        if (data == nullptr || data->refreshMark == 0) return;
        const uint32_t lock = data->lockFlags;
        const uint16_t secondKills = data->killCount2;
        ResetPilotFully(unit->pilot);
        data->killCount3 = 0;
        // Bits 8 and 18 of the lock flags outlive the reset, which has just zeroed the word; the
        // rest of the old bits are dropped.
        data->lockFlags |= lock & ((1u << 8) | (1u << 18));
        if (keepSecondKills) data->killCount2 = secondKills;
        data->refreshMark = 0;
    });
}

// Mode 1 pays the value of the programs in chips, mode 2 returns them to the stock, and other
// modes give nothing back. The value or return has to be handled before the clear at the end,
// which empties the slots in every mode.
void ResetSkillPrograms(PilotObject* pilot, int32_t mode) {
    if (pilot == nullptr || pilot->data == nullptr) return;
    if (mode == 1) {
        const int32_t chips = GetPilotSkillProgramValue(pilot, kSkillProgramRangeAll);
        if (chips > 0) AddChips(chips, 1);
    } else if (mode == 2) {
        ReturnPilotSkillProgramsToStock(pilot, kSkillProgramRangeAll);
    }
    ClearPilotSkillPrograms(pilot, kSkillProgramRangeAll);
}

// Flag 1 moves the parts, flag 2 keeps the low half of upgrades[3], flag 4 hands over the carried
// block and initialised state, and flag 8 protects the target's current ability id when the two
// definitions differ in theirs.
bool MoveRobotData(Coordinator* from, Coordinator* to, uint32_t flags) {
    RobotData* srcRecord = vela::mt::RobotRecordOf(from);
    RobotData* dst = vela::mt::RobotRecordOf(to);
    if (srcRecord == nullptr || dst == nullptr || from->robot->definition == nullptr || to->robot->definition == nullptr) {
        return false;
    }
    const RobotData src = *srcRecord;
    const RobotDefinition& srcDef = *from->robot->definition;
    const RobotDefinition& dstDef = *to->robot->definition;
    dst->status = static_cast<uint8_t>((dst->status & ~kInitialisedBit) | (src.status & kInitialisedBit));
    if ((flags & 4) != 0) {
        std::memcpy(dst->carried, src.carried, sizeof dst->carried);
        if (srcRecord != dst) {
            std::memset(srcRecord->carried, 0, sizeof srcRecord->carried);
            srcRecord->status &= static_cast<uint8_t>(~kInitialisedBit);
        }
    }
    // Unlike in MovePilotData, the excluded bit does follow the source here.
    dst->status = static_cast<uint8_t>((dst->status & ~kExcludedBit) | (src.status & kExcludedBit));
    dst->robotAbility = 0;
    // Two definitions with the same non-zero robot number are treated as if flag 8 had been
    // passed, provided the target's definition has an ability or base HP.
    if (srcDef.robotNumber != 0 && srcDef.robotNumber == dstDef.robotNumber &&
        (dstDef.abilityId != 0 || dstDef.baseMaxHp != 0)) {
        flags |= 8;
    }
    // With equal ability ids in both definitions, the source's current id is carried over, even if
    // it has changed since. With different ones the target falls back to its own definition, or
    // keeps what it has under flag 8.
    if (srcDef.abilityId == dstDef.abilityId) {
        dst->abilityId = src.abilityId;
    } else if ((flags & 8) == 0) {
        dst->abilityId = dstDef.abilityId;
    }
    dst->stateWord = src.stateWord;
    std::memcpy(dst->ailments, src.ailments, sizeof dst->ailments);
    dst->weaponUpgradeLevel = src.weaponUpgradeLevel;
    std::memcpy(dst->upgrades, src.upgrades, sizeof dst->upgrades);
    // Drops the low four bits and keeps the high four: 0x5A becomes 0x50.
    if ((flags & 2) == 0) dst->upgrades[3] &= 0xF0;
    if ((flags & 1) != 0) {
        std::memcpy(dst->parts, src.parts, sizeof dst->parts);
        // The parts leave the source by having their kind set to 0, without any call to the stock.
        // On a shared record this would strip the target too, so it is skipped.
        if (srcRecord != dst) {
            for (PartSlot& slot : srcRecord->parts) slot.kind = 0;
        }
    }
    RecomputeRobotAbilityBits(to->robot, false);
    RecomputeParameters(to, kRecomputeAll);
    RefillWeaponGauges(to);
    // Has to come after the recompute, as the share is applied to the target's own maxima.
    CopyHpEnRatio(src, *dst);
    const RobotGroupRecord* record = to->GetGroupRecord();
    // A group record with state bit 0 set forces HP to 0. Done earlier, this would be overwritten
    // by the HP share.
    if (record != nullptr && (record->stateWord & 1u) != 0) dst->hp = 0;
    return true;
}

// Builds the robot record anew from the definition and the given upgrade levels. A record already
// marked as initialised is left alone unless force is set, which protects a robot in use from
// losing its upgrades and parts.
void RebuildRobotRuntime(Coordinator* unit, int32_t weaponLevel, int32_t hpLevel, int32_t enLevel, int32_t sightLevel,
                         int32_t mobilityLevel, int32_t armourLevel, bool force) {
    RobotData* data = vela::mt::RobotRecordOf(unit);
    if (data == nullptr || unit->robot->definition == nullptr) return;
    if (!force && (data->status & kInitialisedBit) != 0) return;
    const RobotDefinition& definition = *unit->robot->definition;
    *data = RobotData{};
    if (WeaponTable* table = unit->GetWeaponTable()) {
        // The table holds pointers to the gauges, and an entry can be null.
        for (uint16_t* gauge : table->gauges) {
            if (gauge != nullptr) *gauge = 0;
        }
    }
    ClearRobotAilments(unit->robot);
    data->maxHp = data->hp = definition.baseMaxHp;
    data->maxEn = data->en = static_cast<int16_t>(definition.baseMaxEn);
    data->sight = static_cast<int16_t>(definition.baseSight);
    data->mobility = static_cast<int16_t>(definition.baseMobility);
    data->armour = static_cast<int16_t>(definition.baseArmour);
    data->movement = definition.baseMovement;
    data->movementCaps = static_cast<uint8_t>(definition.flags & 0xF);
    std::memcpy(data->terrainRanks, definition.baseTerrain, sizeof data->terrainRanks);
    data->abilityId = definition.abilityId;
    RecomputeRobotAbilityBits(unit->robot, false);
    // The wipe above removed this bit, so it is set again to stop later unforced calls.
    data->status |= kInitialisedBit;
    SetUpgradeLevels(*data, hpLevel, enLevel, sightLevel, mobilityLevel, armourLevel);
    data->weaponUpgradeLevel = static_cast<uint8_t>(std::clamp(weaponLevel, 0, 15));
    RecomputeRobotAbilityBits(unit->robot, true);
    // Comes after the levels are stored, because ResetRobotState recomputes the parameters and the
    // new levels should count in that.
    ResetRobotState(unit, 2 | 4);
    RestoreUnitHpEn(unit);
}

void RebuildRobotAtUpgradeLevel(Coordinator* unit, int32_t weaponLevel, int32_t upgradeLevel, bool thirdOnly,
                                bool force) {
    const int32_t other = thirdOnly ? 0 : upgradeLevel;
    // The level goes to sight in either case; thirdOnly withholds it from the other four. Level 5
    // with thirdOnly gives sight 5 and HP, EN, mobility and armour 0, while weaponLevel is passed
    // on unchanged.
    RebuildRobotRuntime(unit, weaponLevel, other, other, upgradeLevel, other, other, force);
}

// Flag 2 clears ailments, state and the carried block and refills HP and EN; flag 4 makes used
// parts usable again; flag 0x20 stores the owner side. The parameters are recomputed for any
// flags, before the refill that depends on the maxima.
void ResetRobotState(Coordinator* unit, uint32_t flags) {
    RobotData* data = vela::mt::RobotRecordOf(unit);
    if (data == nullptr) return;
    if ((flags & 2) != 0) {
        ClearRobotAilments(unit->robot);
        data->upgrades[0] &= static_cast<uint8_t>(~0x0C);
        data->stateWord = 0;
        std::memset(data->carried, 0, sizeof data->carried);
    }
    if ((flags & 4) != 0) {
        for (PartSlot& slot : data->parts) slot.used = 0;
    }
    RecomputeParameters(unit, kRecomputeAll);
    if ((flags & 2) != 0) RestoreUnitHpEn(unit);
    if ((flags & 0x20) != 0 && unit->GetGroupRecord() != nullptr) {
        const int32_t side = GetUnitOwnerSide(unit) & 15;
        // The side sits in bits 2 to 5 here, one lower than in the pilot's status: side 5 is
        // stored as 0x14.
        data->status = static_cast<uint8_t>((data->status & ~0x3C) | side << 2);
    }
}

// Uses the same mark-then-reset passes as ResetAllPilots, so a robot record shared by several
// units is reset once.
void ResetAllRobots() {
    ForEachIn(GetMainUnitList(), [](Coordinator* unit) {
        if (RobotData* data = vela::mt::RobotRecordOf(unit)) data->refreshMark = 1;
    });
    ForEachIn(GetMainUnitList(), [](Coordinator* unit) {
        RobotData* data = vela::mt::RobotRecordOf(unit);
        if (data == nullptr || data->refreshMark == 0) return;
        const uint32_t state = data->stateWord;
        ClearRobotAilments(unit->robot);
        data->stateWord = 0;
        data->upgrades[0] &= static_cast<uint8_t>(~0x0C);
        std::memset(data->carried, 0, sizeof data->carried);
        for (PartSlot& slot : data->parts) slot.used = 0;
        RecomputeParameters(unit, kRecomputeAll);
        RestoreUnitHpEn(unit);
        // Bits 11, 12 and 16 of the old state are put back only now, so the recompute and the
        // refill above start from a cleared state word.
        data->stateWord |= state & ((1u << 11) | (1u << 12) | (1u << 16));
        data->refreshMark = 0;
    });
}

// Adds up what the current weapon and stat levels cost from level 0. With keep the robot stays as
// it is and the call is a mere query; a robot without upgrades gives 0.
int32_t GetUpgradeRefund(RobotObject* robot, bool keep) {
    if (robot == nullptr || robot->data == nullptr || robot->definition == nullptr) return 0;
    RobotData& data = *robot->data;
    int32_t levels[kUpgradeStatKinds] = {};
    bool any = data.weaponUpgradeLevel != 0;
    for (int32_t kind = 0; kind < kUpgradeStatKinds; ++kind) {
        levels[kind] = GetUpgradeLevel(robot, kind);
        any = any || levels[kind] != 0;
    }
    if (!any) return 0;
    int32_t refund = GetWeaponUpgradeCost(robot->definition->weaponCostRow, 0, data.weaponUpgradeLevel);
    for (int32_t kind = 0; kind < kUpgradeStatKinds; ++kind) refund += GetStatUpgradeCost(kind, 0, levels[kind]);
    // The levels were read into the local array beforehand, so clearing them does not affect the
    // sum. The robot's parameters are not recomputed here, which is left to the caller.
    if (!keep) {
        SetUpgradeLevels(data, 0, 0, 0, 0, 0);
        data.weaponUpgradeLevel = 0;
    }
    return refund;
}

// Resets the unit's pilot and robot records unless their refreshMark is already set, then sets it.
// The mark has the opposite sense to the one in ResetAllPilots and ResetAllRobots: here 1 means
// done, so the marks must be 0 beforehand for a reset to take place.
bool RefreshPilotAndRobot(Coordinator* unit, uint32_t flags) {
    RobotGroupRecord* record = unit != nullptr ? unit->GetGroupRecord() : nullptr;
    RobotData* robot = vela::mt::RobotRecordOf(unit);
    PilotData* pilot = vela::mt::PilotRecordOf(unit);
    if (record == nullptr || robot == nullptr || pilot == nullptr) return false;
    if ((flags & 1) != 0) {
        record->stateWord &= ~((1u << 0) | (1u << 25));
        record->aiControl = 0;
    }
    const uint32_t lock = pilot->lockFlags;
    const uint32_t state = robot->stateWord;
    if (pilot->refreshMark == 0) {
        ResetPilotWithSide(unit, flags);
        pilot->refreshMark = 1;
    }
    if (robot->refreshMark == 0) {
        ResetRobotState(unit, flags);
        robot->refreshMark = 1;
    }
    // Bit 8 of the lock flags and bit 12 of the robot state return to their values from before the
    // call, whether or not a reset ran.
    pilot->lockFlags = (pilot->lockFlags & ~(1u << 8)) | (lock & (1u << 8));
    robot->stateWord = (robot->stateWord & ~(1u << 12)) | (state & (1u << 12));
    return true;
}

void RefreshUnitDataList(CoordinatorListMng& list) {
    // Old marks must go first, or records marked by an earlier pass would be skipped. Within the
    // pass they keep a shared record from being refreshed twice.
    ClearUnitMarks(kMarkRobots | kMarkPilots | kMarkRefreshPass);
    const bool keep = IsKeepCurrentMode();
    ForEachIn(list, [&](Coordinator* unit) {
        if (PilotData* pilot = vela::mt::PilotRecordOf(unit); pilot != nullptr && pilot->listMarkRefreshPass == 0) {
            RefreshPilotFromDefinition(unit->pilot, kRefreshAll);
            if (!keep) SetPilotSpToStartValue(unit->pilot);
            pilot->listMarkRefreshPass = 1;
        }
        if (RobotData* robot = vela::mt::RobotRecordOf(unit); robot != nullptr && robot->listMarkRefreshPass == 0) {
            RecomputeRobotAbilityBits(unit->robot, true);
            // A robot that fails this check gets only its ability bits refreshed, yet is still
            // marked as handled.
            if (CheckLinkedIdsFlag(Coordinator::GetRobotId(unit))) {
                RecomputeParameters(unit, kRecomputeAll);
                if (!keep) RestoreUnitHpEn(unit);
                ApplyToLinkedUnits(unit, keep ? 0 : 1, 0);
            }
            robot->listMarkRefreshPass = 1;
        }
        if (keep && unit->GetGroupRecord() != nullptr) {
            Coordinator* end =
                vela::mt::PilotRelationInfo::Instance()->FindRelatedCoordinator(unit, GetMainUnitList());
            // In keep-current mode, a related unit with a different group record has its
            // shape-change group filled in from this unit's record. The 32 is flag 0x20, which
            // makes the refresh write the owner side into pilot and robot status.
            if (end != nullptr && end->GetGroupRecord() != unit->GetGroupRecord()) {
                ShareGroupRecordsInShapeChangeGroup(end, *unit->GetGroupRecord(), 32);
            }
        }
    });
}

void RefreshAllUnitsAndPilots(bool keepSecondKills) {
    ResetAllRobots();
    ResetAllPilots(keepSecondKills);
}

// Gathers the form units of the unit's shape-change group, places those without a group record at
// the template's cell and facing, then lets units with the same robot id share the records. The
// answer counts newly placed units, not those that merely came to share a record.
int32_t ShareGroupRecordsInShapeChangeGroup(Coordinator* unit, const RobotGroupRecord& templateRecord,
                                            uint32_t flags) {
    if (unit == nullptr || unit->GetGroupRecord() == nullptr) return 0;
    vela::mt::DirectorOfCoordinator* director = vela::mt::FindDirector();
    if (director == nullptr) return 0;
    CoordinatorListMng candidates;
    vela::mt::CollectShapeChangeGroup(unit, candidates, director->GetCoordinatorList());
    CoordinatorListMng forms;
    ForEachIn(candidates, [&](Coordinator* member) {
        vela::mt::ShapeChangeUnitBlock block;
        if (!vela::mt::FindFormUnits(member, GetMainUnitList(), block)) return;
        for (uint64_t i = 0; i < block.count && i < block.units.size(); ++i) {
            // Members of one group can lead to the same form units, so this list may hold
            // duplicates; the placing step below skips units already listed.
            if (block.units[i] != nullptr) forms.Append(block.units[i]);
        }
    });
    forms.CopyTo(candidates);
    vela::mt::CoordinatorFinder main(&GetMainUnitList());
    CoordinatorListMng listed;
    // The starting unit is listed so that it takes part in the sharing step, but it does not count
    // as given.
    listed.Append(unit);
    int32_t given = 0;
    ForEachIn(candidates, [&](Coordinator* candidate) {
        if (candidate == unit || !main.Contains(candidate) || candidate->GetGroupRecord() != nullptr) return;
        if (vela::mt::CoordinatorFinder(&listed).Contains(candidate)) return;
        const ActivationRequest values{templateRecord.cellX, templateRecord.cellY, templateRecord.facing};
        // Placement can fail, so the side is written only once the candidate really has a group
        // record.
        if (!vela::mt::UnitServicer(candidate).PlaceOnMap(values) || candidate->GetGroupRecord() == nullptr) return;
        candidate->GetGroupRecord()->side = templateRecord.side;
        listed.Append(candidate);
        ++given;
    });
    ForEachIn(listed, [&](Coordinator* member) {
        if (member->GetGroupRecord() == nullptr) return;
        CoordinatorListMng sameRobot;
        ListCoordIterator it(&GetMainUnitList());
        for (Coordinator* other = it.Current(); other != nullptr; other = it.Next()) {
            // Requiring a missing group record also keeps the member itself out of the list, since
            // it has one.
            if (other->GetGroupRecord() == nullptr &&
                Coordinator::GetRobotId(other) == Coordinator::GetRobotId(member)) {
                sameRobot.Append(other);
            }
        }
        if (sameRobot.Count() == 0) return;
        vela::mt::ShareGroupRecordWithList(member, sameRobot);
        // Must follow the sharing, because RefreshPilotAndRobot refuses a unit without a group
        // record.
        ForEachIn(sameRobot, [&](Coordinator* other) { RefreshPilotAndRobot(other, flags); });
    });
    return given;
}

// A null request is accepted and unlocks at once, while a request with a non-zero reserved value
// leaves everything untouched. Music is unlocked for the shape-change candidates, the encyclopedia
// mark is set for units sharing the robot.
void UnlockUnitData(Coordinator* unit, const vela::mt::ChangeRecord* request) {
    if (unit == nullptr) return;
    if (request != nullptr && request->reserved != 0) return;  // the request's pending value
    CoordinatorListMng candidates;
    CollectShapeChangeCandidateUnits(unit, candidates, true);
    ForEachIn(candidates, [](Coordinator* candidate) { UnlockUnitBgms(candidate); });
    CoordinatorListMng sharing;
    CollectUnitsSharingRobot(unit, sharing, false);
    ForEachIn(sharing, [](Coordinator* other) { MarkRobotSeenInEncyclopedia(other); });
}

void SetCandidatePilotFlag(Coordinator* unit, bool hidden) {
    if (unit == nullptr) return;
    CoordinatorListMng units;
    CollectShapeChangeCandidateUnits(unit, units, true);
    CollectUnitsSharingRobot(unit, units, false);
    ForEachIn(units, [&](Coordinator* member) {
        PilotData* data = vela::mt::PilotRecordOf(member);
        if (data == nullptr) return;
        // Setting or clearing bit 23 twice gives the same result, so a pilot record reached
        // through several units does no harm. A later ResetPilotFully zeroes lockFlags and drops
        // the bit.
        data->lockFlags = hidden ? data->lockFlags | (1u << 23) : data->lockFlags & ~(1u << 23);
    });
}

// Without flag 8 the pilot is only refreshed from its definition; ailments, will and killCount2
// are reset solely through ResetPilotFully.
void ResetPilotForNewGame(PilotObject* pilot, uint32_t flags) {
    if (pilot == nullptr || pilot->data == nullptr) return;
    RefreshPilotFromDefinition(pilot, kRefreshAll);
    if ((flags & 8) != 0) ResetPilotFully(pilot);
}
