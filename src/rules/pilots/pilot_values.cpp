/*
 * Keeps a pilot's changing values: experience and level, stats, SP, Will, kills and support
 * counts. A new level first rebuilds the skill and spirit slots, then RefreshPilotFromDefinition
 * recomputes the stats, terrain ranks and maximum SP from the definition. Relative Will changes go
 * through ChangeWill, which applies the lock and the limits, while ForcePilotWill writes past
 * both. Added kills can lead to a rank recomputation, and a reached rank assigns an ability, after
 * which the cached effect context is dropped and the level and parameters are rebuilt.
 */
#include "rules/pilots/pilot_values.h"

#include <algorithm>

#include "data/records/pilot_stat_order.h"
#include "app/progress/game_progress.h"
#include "data/lists/unit_list_mng.h"
#include "data/master/runtime_build.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_registry.h"
#include "rules/effects/tag_walk.h"
#include "rules/pilots/pilot_skills.h"
#include "rules/tables/ability_texts.h"
#include "rules/pilots/pilot_subject.h"
#include "rules/robots/part_bonus.h"
#include "rules/robots/robot_values.h"
#include "rules/robots/unit_links.h"
#include "rules/robots/upgrade_accessors.h"
#include "rules/spirits/spirit_slots.h"
#include "rules/status/ailments.h"
#include "rules/unit_container.h"
#include "script/motions/special_motions.h"
#include "data/unit_dev_rules.h"

namespace {

constexpr uint32_t kWillLock = 1u << 5;
constexpr int32_t kGrowEntriesPerType = 99;
constexpr int32_t kKillsPerChipStep = 50;
constexpr int32_t kChipsPerStep = 500;
constexpr int32_t kCounterMax = 65535;
// The two robots whose sub pilots the full-Will test does not look at.
constexpr int32_t kWillTestSkippedRobots[2] = {0x0840000E, 0x0850000E};
// Effect slots of the kill-rank thresholds (types 110 and 111).
constexpr int32_t kKillRank1Slot = 93;
constexpr int32_t kKillRank2Slot = 94;

// Set while a newly gained ability is passed on to linked units, so that a rank recomputation
// reached from there does not start another round.
bool g_applyingKillRankAbility = false;

bool HasPilotData(const PilotObject* pilot) { return pilot != nullptr && pilot->data != nullptr; }
bool IsWillLocked(const PilotData& data) { return (data.lockFlags & kWillLock) != 0; }
// Reads the pilot without a null test; callers check it first.
bool IsCombatPilot(const PilotObject* pilot) {
    return pilot->definition != nullptr && pilot->definition->baseStats[0] != 0;
}

int32_t SumOfContextLists(const UnitEffectParams& context, int32_t slot) {
    return context.lists[0].Slot(slot).value + context.lists[1].Slot(slot).value + context.lists[2].Slot(slot).value;
}

// Adds the growth of the first `level` entries of the growth type's row. An entry past the index table, or naming a
// row past the growth table, adds nothing.
void AddLevelGrowth(const PilotDefinition& definition, int32_t level, PilotData& data) {
    uint8_t* indexBegin = nullptr;
    uint8_t* indexEnd = nullptr;
    GrowRow* growBegin = nullptr;
    GrowRow* growEnd = nullptr;
    rask::mt::DataOfRuntimeBuild* db = rask::mt::DataOfRuntimeBuild::Instance();
    // Both tables are needed: if either is unavailable, neither stats nor maximum SP grow.
    if (!db->GetGrowIndexTable(indexBegin, indexEnd) || !db->GetGrowTable(growBegin, growEnd)) return;
    const int64_t indexCount = indexEnd - indexBegin;
    const int64_t growCount = growEnd - growBegin;
    int32_t stats[6] = {};
    int32_t sp = 0;
    // Entry 0 already counts at level 1, so a level 1 pilot gets one entry of growth on top of the
    // base values.
    for (int32_t k = 0; k < level; ++k) {
        // Each growth type owns 99 consecutive entries: type 2 with k = 5 reads entry 2 x 99 + 5 =
        // 203.
        const int64_t entry = int64_t{definition.growthType} * kGrowEntriesPerType + k;
        // Entries rise with k, so once one is past the table the later ones are too; a bad row
        // number below skips just its own level.
        if (entry >= indexCount) break;
        const uint8_t row = indexBegin[entry];
        if (row >= growCount) continue;
        for (int i = 0; i < 6; ++i) stats[i] += growBegin[row].stats[i];
        sp += growBegin[row].maxSp;
    }
    // Maximum SP grows even when the first base stat is 0; only the stat growth is withheld.
    if (definition.baseStats[0] != 0) {
        for (int i = 0; i < 6; ++i) data.stats[PilotStatSlot(i + 1)] = static_cast<int16_t>(data.stats[PilotStatSlot(i + 1)] + stats[i]);
    }
    data.maxSp = static_cast<int16_t>(data.maxSp + sp);
}

void AddTraining(PilotData& data) {
    // Both arrays are indexed by stored position, so no PilotStatSlot mapping is applied here.
    for (int i = 0; i < 6; ++i) data.stats[i] = static_cast<int16_t>(data.stats[i] + data.statTraining[i]);
    for (int t = 0; t < 4; ++t) {
        // Terrain training is subtracted from the rank. Rank 4 with training 1 gives 3; rank 1
        // with training 3 gives 0, and the stored training is cut to 1, so the unsigned value
        // cannot wrap and the training never exceeds what the rank could take.
        if (data.terrainRanks[t] >= data.terrainTraining[t]) {
            data.terrainRanks[t] = static_cast<uint8_t>(data.terrainRanks[t] - data.terrainTraining[t]);
        } else {
            data.terrainTraining[t] = data.terrainRanks[t];
            data.terrainRanks[t] = 0;
        }
    }
}

void AddEffectBonuses(PilotObject* pilot, PilotData& data) {
    // The crew is searched too, so a sub pilot also gets the bonuses of the unit that carries it.
    const EffectSubject subject = FindPilotSubjectInPlay(pilot, true);
    EffectSubject lookup = subject;
    if (UnitEffectParams* context = subject.unit != nullptr ? lookup.GetEffectParams() : nullptr) {
        if (IsCombatPilot(pilot)) {
            const int32_t bonus[6] = {context->GetPilotStat1Bonus(), context->GetPilotStat2Bonus(),
                                      context->GetPilotStat3Bonus(), context->GetPilotStat4Bonus(),
                                      context->GetPilotStat5Bonus(), context->GetPilotStat6Bonus()};
            for (int i = 0; i < 6; ++i) {
                data.stats[PilotStatSlot(i + 1)] = static_cast<int16_t>(data.stats[PilotStatSlot(i + 1)] + bonus[i]);
            }
        }
        data.maxSp = static_cast<int16_t>(data.maxSp + context->GetMaxSpBonus());
    }
    // Part bonuses do not depend on the effect context, only on a unit with a robot. Each count
    // adds 20 maximum SP, so a count of 2 adds 40.
    if (subject.unit != nullptr && subject.unit->robot != nullptr) {
        PartBonusTotals parts;
        SumPartBonuses(subject.unit, parts);
        data.maxSp = static_cast<int16_t>(data.maxSp + 20 * parts.counts113[3]);
    }
}

// new = Will + delta, at most the maximum and at least 50; stored and notified. Nothing when locked.
void ChangeWill(PilotObject* pilot, int32_t delta) {
    if (!HasPilotData(pilot) || IsWillLocked(*pilot->data)) return;
    PilotData& data = *pilot->data;
    const int32_t old = data.will;
    int32_t will = old + delta;
    const int32_t maxWill = GetPilotMaxWill(pilot);
    // The limits apply to the sum: at Will 175 with a maximum of 180, a delta of 10 stores 180.
    if (will >= maxWill) {
        will = maxWill;
    } else if (will <= kWillFloor) {
        will = kWillFloor;
    }
    data.will = static_cast<int16_t>(will);
    // Passes the clamped value, and runs even when clamping left Will where it was.
    NotifyUnitChangeForUnlocks(pilot, old, will);
}

bool IsWillProtected(const vela::mt::Coordinator* unit, const PilotObject* member, bool partProtects) {
    // A part protects the whole crew, but the group 16 skill protects only its holder, and only
    // when that is the unit's own pilot.
    return partProtects || (member == unit->pilot && GetPilotSkillLevelByGroup(member, 16) != 0);
}

uint16_t SaturatingAdd(uint16_t value, uint16_t amount) {
    // The sum is formed as int before the cap, so 65530 + 10 gives 65535 instead of wrapping to 4.
    return static_cast<uint16_t>(std::min<int32_t>(value + amount, kCounterMax));
}

void ApplyKillRankAbility(const EffectSubject& subject) {
    vela::mt::Coordinator* unit = subject.unit;
    PilotObject* pilot = unit->pilot;
    // Read before the assignment, because the test at the end needs to know whether the pilot had
    // no ability until now. Unit, pilot and pilot data must exist; RecomputeKillRank checks them.
    const uint8_t before = pilot->data->pilotAbility;
    AssignPilotAbility(pilot);
    // The context cached before the assignment must not serve the gather below. It is dropped
    // again after that gather, so the level and parameter rebuilds start without a cached one.
    DropEffectParams(subject);
    EffectSubject gather = subject;
    gather.GetEffectParams();
    DropEffectParams(subject);
    SetPilotLevelFromExp(pilot);
    RecomputeParameters(unit, kRecomputeAll);
    // Linked units are updated only on the step from no ability to some ability, not each time the
    // rank is recomputed.
    if (before == 0 && pilot->data->pilotAbility != 0 && !g_applyingKillRankAbility) {
        g_applyingKillRankAbility = true;
        SyncUnitPilotData(unit);
        ApplyToLinkedUnits(unit, 1, 0);
        g_applyingKillRankAbility = false;
    }
}

}  // namespace

int32_t GetExpPerLevel() { return kExpPerLevel; }

void AddPilotExp(PilotObject* pilot, uint16_t amount) {
    if (!HasPilotData(pilot)) return;
    PilotData& data = *pilot->data;
    const uint8_t oldLevel = data.level;
    // Level and maximum SP are saved here because the rebuild below overwrites them.
    const int16_t oldMaxSp = data.maxSp;
    data.experience = static_cast<uint16_t>(std::min<int32_t>(data.experience + amount, kExpMax));
    // Level 1 begins at 0 experience, and each full kExpPerLevel adds one. The level has to be
    // stored before the three calls below, since growth reads it from the data.
    data.level = static_cast<uint8_t>(data.experience / kExpPerLevel + 1);
    RebuildPilotSkillSlots(pilot);
    RefreshSpiritSlots(pilot);
    RefreshPilotFromDefinition(pilot, kRefreshAll);
    if (data.level > oldLevel) NotifyPilotLevelUp(pilot);
    // Only a rise of the maximum is credited to current SP: with the maximum going from 60 to 65,
    // SP 40 becomes 45. When the maximum does not rise, SP is left alone.
    const int32_t growth = data.maxSp - oldMaxSp;
    if (growth > 0) {
        data.sp = static_cast<int16_t>(std::clamp<int32_t>(data.sp + growth, 0, std::max<int32_t>(data.maxSp, 0)));
        NotifyPilotSpChanged(pilot);
    }
}

// Unlike AddPilotExp, sends no level-up notice and leaves current SP as it is; it brings the level
// and what hangs on it in line with the stored experience.
void SetPilotLevelFromExp(PilotObject* pilot) {
    if (!HasPilotData(pilot)) return;
    PilotData& data = *pilot->data;
    data.level = static_cast<uint8_t>(std::min(data.experience / kExpPerLevel + 1, kLevelMax));
    RebuildPilotSkillSlots(pilot);
    RefreshSpiritSlots(pilot);
    RefreshPilotFromDefinition(pilot, kRefreshAll);
}

void RefreshPilotFromDefinition(PilotObject* pilot, uint32_t parts) {
    if (!HasPilotData(pilot) || pilot->definition == nullptr) return;
    const PilotDefinition& definition = *pilot->definition;
    PilotData& data = *pilot->data;
    // Values restart from the definition on each call, so repeated refreshes do not pile up
    // growth, training or bonuses. A part missing from the flags is therefore absent from the
    // result, not kept from before.
    data.maxSp = definition.baseMaxSp;
    for (int i = 0; i < 6; ++i) data.stats[PilotStatSlot(i + 1)] = definition.baseStats[i];
    std::copy_n(definition.baseTerrain, 4, data.terrainRanks);
    if ((parts & kRefreshGrowth) != 0) AddLevelGrowth(definition, data.level, data);
    if ((parts & kRefreshTraining) != 0) AddTraining(data);
    if ((parts & kRefreshEffects) != 0) AddEffectBonuses(pilot, data);
    // Stats are limited only after the parts are summed, so a negative bonus can still offset
    // growth above the limit. Maximum SP is not limited here.
    for (int16_t& stat : data.stats) stat = static_cast<int16_t>(std::clamp<int32_t>(stat, 0, kPilotStatMax));
}

int32_t GetExpToNextLevel(const PilotObject* pilot) {
    if (!HasPilotData(pilot) || pilot->data->level >= kLevelMax) return 0;
    // Exactly on a level boundary the remainder is 0, so a full kExpPerLevel is reported.
    return kExpPerLevel - pilot->data->experience % kExpPerLevel;
}

int32_t GetPilotExp(const PilotObject* pilot) { return HasPilotData(pilot) ? pilot->data->experience : 0; }
int32_t GetPilotKillCount(const PilotObject* pilot) { return HasPilotData(pilot) ? pilot->data->killCount : 0; }
int32_t GetPilotWill(const PilotObject* pilot) { return HasPilotData(pilot) ? pilot->data->will : 0; }
int32_t GetPilotSp(const PilotObject* pilot) { return HasPilotData(pilot) ? pilot->data->sp : 0; }
int32_t GetPilotMaxSp(const PilotObject* pilot) { return HasPilotData(pilot) ? pilot->data->maxSp : 0; }
int32_t GetPilotSupportAttackCount(const PilotObject* pilot) {
    return HasPilotData(pilot) ? pilot->data->supportAttackCount : 0;
}

int16_t AddPilotSp(PilotObject* pilot, int16_t delta) {
    if (!HasPilotData(pilot)) return 0;
    PilotData& data = *pilot->data;
    int32_t sp = data.sp + delta;
    if (sp > data.maxSp) sp = data.maxSp;
    // The lower limit comes last, so a negative maximum still gives 0.
    if (sp < 0) sp = 0;
    data.sp = static_cast<int16_t>(sp);
    NotifyPilotSpChanged(pilot);
    return data.sp;
}

void AddPilotWill(PilotObject* pilot, int16_t delta) { ChangeWill(pilot, delta); }

// Stores the new value without the lock test or the limits; oldWill is used only for the
// notification.
void ForcePilotWill(PilotObject* pilot, int32_t oldWill, int32_t newWill) {
    if (!HasPilotData(pilot)) return;
    pilot->data->will = static_cast<int16_t>(newWill);
    NotifyUnitChangeForUnlocks(pilot, oldWill, newWill);
}

void AddCrewSp(vela::mt::Coordinator* unit, int16_t delta) {
    ForEachCrewMember(unit, [&](PilotObject* member) { AddPilotSp(member, delta); });
}

void AddCrewWill(vela::mt::Coordinator* unit, int16_t delta) {
    ForEachCrewMember(unit, [&](PilotObject* member) { AddPilotWill(member, delta); });
}

void ApplyCrewWillEvent(vela::mt::Coordinator* unit, int32_t event, int16_t extra) {
    if (event < 0 || event > 7) return;
    ForEachCrewMember(unit, [&](PilotObject* member) {
        if (!HasPilotData(member) || IsWillLocked(*member->data)) return;
        const int32_t type = member->definition != nullptr ? member->definition->willChangeType : 0;
        // A type above 4 has no table row and gets only the extra amount; a member without a
        // definition uses type 0.
        int32_t delta = extra + (type <= 4 ? WillEventTable[type][event] : 0);
        // The skill adds one more point, on event 7 only, and for the member who holds it.
        if (event == 7 && PilotHasSkill(member, 10) != 0) ++delta;
        ChangeWill(member, delta);
    });
}

void ApplyWillEventToSide(vela::mt::Coordinator* unit, rask::mt::TagDun* tag, int32_t event) {
    if (tag == nullptr) return;
    const uint8_t side = tag->State().side;
    ForEachTagOf(rask::mt::InPlayTagList(), [&](rask::mt::TagDun* other) {
        vela::mt::Coordinator* slot0 = other->Unit();
        // Only the slot-0 unit of each squad is considered, and the given unit itself is left out;
        // passing null leaves nobody out.
        if (other->State().side == side && slot0 != nullptr && slot0 != unit) ApplyCrewWillEvent(slot0, event, 0);
        return false;
    });
}

void ApplyDestroyerWillEvent(rask::mt::TagDun* tag, bool mapWeapon) {
    if (tag == nullptr) return;
    ApplyCrewWillEvent(tag->Unit(), mapWeapon ? 5 : 4, 0);
}

void LowerCrewWill(vela::mt::Coordinator* unit) {
    PilotObject* crew[kCrewCapacity] = {};
    const int32_t count = ListCrew(unit, crew, true);
    if (count == 0) return;
    // Asked once before the loop, since the part's protection is the same for the whole crew.
    const bool partProtects = HasPartSurroundImmunity(unit);
    for (int32_t i = 0; i < count; ++i) {
        PilotObject* member = crew[i];
        if (!HasPilotData(member)) continue;
        if (IsWillProtected(unit, member, partProtects)) {
            // A protected member loses at most what lies above 100: Will 104 drops by 4 to 100,
            // and Will of 100 or less stays put.
            if (member->data->will > 100) ChangeWill(member, -std::min(10, member->data->will - 100));
        } else {
            ChangeWill(member, -10);
        }
    }
}

bool CanLowerCrewWill(const vela::mt::Coordinator* unit) {
    PilotObject* crew[kCrewCapacity] = {};
    const int32_t count = ListCrew(unit, crew, true);
    if (count == 0) return false;
    const bool partProtects = HasPartSurroundImmunity(unit);
    for (int32_t i = 0; i < count; ++i) {
        if (!HasPilotData(crew[i])) continue;
        // Uses the same lower bounds as LowerCrewWill: 100 for a protected member, kWillFloor for
        // the others. One member above its bound is enough.
        const int32_t floor = IsWillProtected(unit, crew[i], partProtects) ? 100 : kWillFloor;
        if (crew[i]->data->will > floor) return true;
    }
    return false;
}

int16_t GetPilotMaxWill(const PilotObject* pilot) {
    int32_t maxWill = 180;
    const EffectSubject subject = FindPilotSubjectInPlay(pilot, true);
    if (subject.unit != nullptr && subject.unit->robot != nullptr) {
        PartBonusTotals parts;
        SumPartBonuses(subject.unit, parts);
        // The lower base of 160 needs the count at index 11 and none at index 7; a count at index
        // 7 cancels it.
        if (parts.counts115[7] == 0 && parts.counts115[11] != 0) maxWill = 160;
    }
    const int32_t bonus = GetMaxWillBonus(subject);
    // Only a positive bonus counts. It is added to whichever base was chosen, and the sum is
    // capped at kWillCeiling.
    if (bonus > 0) maxWill += bonus;
    return static_cast<int16_t>(std::min(maxWill, kWillCeiling));
}

int16_t GetEffectiveWill(const PilotObject* pilot, const uint32_t* battleState) {
    if (!HasPilotData(pilot)) return 0;
    const PilotData& data = *pilot->data;
    // A locked pilot, or a call without battle state, gets the stored Will with no limits applied.
    if (IsWillLocked(data) || battleState == nullptr) return data.will;
    const uint32_t word = *battleState;
    // Bits 4 to 6 hold a multiplier of 0 to 7 for ailment row 3, bits 14 to 16 one for row 9. A
    // word of 0x20 adds twice row 3's Will column and nothing from row 9.
    int32_t will = data.will + static_cast<int32_t>((word >> 4) & 7) * GetAilmentRow(3).columns[kAilmentWill] +
                   static_cast<int32_t>((word >> 14) & 7) * GetAilmentRow(9).columns[kAilmentWill];
    will = std::min<int32_t>(will, GetPilotMaxWill(pilot));
    will = std::max(will, kWillFloor);
    return static_cast<int16_t>(will);
}

bool IsCrewWillFull(const vela::mt::Coordinator* unit) {
    PilotObject* crew[kCrewCapacity] = {};
    const int32_t count = ListCrew(unit, crew, true);
    const int32_t robotId = unit != nullptr && unit->robot != nullptr && unit->robot->definition != nullptr
                                ? unit->robot->definition->robotId
                                : -1;
    const bool skipSubs = robotId == kWillTestSkippedRobots[0] || robotId == kWillTestSkippedRobots[1];
    for (int32_t i = 0; i < count; ++i) {
        // Entry 0 of the crew list is still tested for these robots; only the later entries are
        // passed over.
        if (i >= 1 && skipSubs) continue;
        // Members without data or with a first base stat of 0 cannot hold the result back. An
        // empty crew therefore counts as full.
        if (!HasPilotData(crew[i]) || !IsCombatPilot(crew[i])) continue;
        if (crew[i]->data->will < GetPilotMaxWill(crew[i])) return false;
    }
    return true;
}

bool IsPilotWillFull(const PilotObject* pilot) {
    return HasPilotData(pilot) && pilot->data->will >= GetPilotMaxWill(pilot);
}

bool IsPilotSpFull(const PilotObject* pilot) { return HasPilotData(pilot) && pilot->data->sp >= pilot->data->maxSp; }

void AddKillCount(PilotObject* pilot, uint16_t amount, uint32_t flags) {
    if (!HasPilotData(pilot)) return;
    PilotData& data = *pilot->data;
    // Rank and steps are taken before the counter changes, because the reward and the notice
    // compare old with new.
    const int32_t rankBefore = data.killRank;
    const int32_t stepsBefore = data.killCount / kKillsPerChipStep;
    data.killCount = SaturatingAdd(data.killCount, amount);
    if ((flags & 1) != 0) {
        data.killCount2 = SaturatingAdd(data.killCount2, amount);
        data.killCount3 = SaturatingAdd(data.killCount3, amount);
    }
    // With bit 1 set only the counters change: no chips, no rank recomputation and no notice.
    if ((flags & 2) != 0) return;
    const int32_t steps = data.killCount / kKillsPerChipStep;
    // Pays for each multiple of 50 crossed, but only if rank 2 was held before these kills. Going
    // from 95 to 101 moves the steps from 1 to 2 and pays 500; the kills that first bring rank 2
    // pay nothing.
    if (rankBefore == 2 && steps > stepsBefore) AddChips(kChipsPerStep * (steps - stepsBefore), 0);
    RecomputePilotKillRank(pilot);
    const int32_t rank = data.killRank;
    // The two flags mark ranks 1 and 2 as newly reached; a jump from 0 to 2 sets both.
    NotifyKillCountChanged(pilot, rankBefore == 0 && rank >= 1, rankBefore <= 1 && rank >= 2);
}

void AddBattleRewardCount(PilotObject* pilot, uint16_t amount) {
    if (HasPilotData(pilot)) pilot->data->battleRewardCount = SaturatingAdd(pilot->data->battleRewardCount, amount);
}

void GetKillRankThresholds(const EffectSubject& subject, int32_t (&out)[2]) {
    EffectSubject lookup = subject;
    const UnitEffectParams* context = lookup.GetEffectParams();
    if (context == nullptr) {
        // Without a context the thresholds sit at the counter's maximum, so only a saturated kill
        // count reaches a rank.
        out[0] = out[1] = kCounterMax;
        return;
    }
    const int32_t first = SumOfContextLists(*context, kKillRank1Slot);
    const int32_t second = SumOfContextLists(*context, kKillRank2Slot);
    // A sum of 0 means that no effect sets the threshold, and the defaults of 60 and 80 apply.
    out[0] = first != 0 ? first : 60;
    out[1] = second != 0 ? second : 80;
}

void GetUnitKillRankThresholds(vela::mt::Coordinator* unit, int32_t (&out)[2]) {
    GetKillRankThresholds(EffectSubject{nullptr, unit}, out);
}

void RecomputeKillRank(const EffectSubject& subject) {
    vela::mt::Coordinator* unit = subject.unit;
    if (unit == nullptr || !HasPilotData(unit->pilot)) return;
    PilotData& data = *unit->pilot->data;
    int32_t thresholds[2];
    GetKillRankThresholds(subject, thresholds);
    // The higher threshold is tested first, since a count that passes it usually passes the lower
    // one too. With the defaults, 79 kills give rank 1 and 80 give rank 2.
    if (data.killCount >= thresholds[1]) {
        data.killRank = 2;
        ApplyKillRankAbility(subject);
    } else if (data.killCount >= thresholds[0]) {
        data.killRank = 1;
        ApplyKillRankAbility(subject);
    } else {
        data.killRank = 0;
        // The rank can also fall back to 0. The ability is cleared and the context dropped before
        // the rebuild, so that it does not work from a context cached while the ability was held.
        data.pilotAbility = 0;
        DropEffectParams(subject);
        EffectSubject rebuild = subject;
        RebuildPilotFromDefinition(rebuild);
        RecomputeParameters(unit, kRecomputeAll);
    }
}

void RecomputePilotKillRank(PilotObject* pilot) {
    if (pilot == nullptr) return;
    CoordinatorListMng units;
    CollectContainerUnits(units);
    units.Begin(nullptr);
    for (vela::mt::Coordinator* unit = units.Next(); unit != nullptr; unit = units.Next()) {
        // Only the first unit holding the pilot is recomputed, and finding it skips the search of
        // the squads in play.
        if (unit->pilot != pilot) continue;
        RecomputeKillRank(EffectSubject{nullptr, unit});
        return;
    }
    // Units on the map are in the container too; until it holds them, the squads in play are searched.
    const EffectSubject subject = FindPilotSubjectInPlay(pilot, false);
    if (subject.unit != nullptr) RecomputeKillRank(subject);
}

void RecomputeUnitKillRank(vela::mt::Coordinator* unit) { RecomputeKillRank(EffectSubject{nullptr, unit}); }

int32_t GetPilotKillRank(const PilotObject* pilot) { return HasPilotData(pilot) ? pilot->data->killRank : 0; }
bool HasKillRank(const PilotObject* pilot) { return GetPilotKillRank(pilot) != 0; }
bool IsPilotKillRank2(const PilotObject* pilot) { return GetPilotKillRank(pilot) > 1; }
// The reference forms skip the null tests, so the caller must pass a pilot that has data.
bool HasKillRankB(const PilotObject& pilot) { return pilot.data->killRank != 0; }
bool IsPilotKillRank2B(const PilotObject& pilot) { return pilot.data->killRank == 2; }

void UseSupportAttack(PilotObject* pilot) {
    // Stopping at 0 keeps the unsigned counter from wrapping on the decrement.
    if (!HasPilotData(pilot) || pilot->data->supportAttackCount == 0) return;
    --pilot->data->supportAttackCount;
    NotifySupportCountUsed(pilot);
}

void UseSupportDefence(PilotObject* pilot) {
    if (!HasPilotData(pilot) || pilot->data->supportDefenceCount == 0) return;
    --pilot->data->supportDefenceCount;
}

int32_t RefreshSupportAttackCount(PilotObject* pilot) {
    if (!HasPilotData(pilot)) return 0;
    // The count is set to the pilot's level in the group of skill 32, replacing what was left;
    // without the skill it becomes 0.
    pilot->data->supportAttackCount = static_cast<uint8_t>(PilotHasSkill(pilot, 32));
    return pilot->data->supportAttackCount;
}

int32_t RefreshSupportDefenceCount(PilotObject* pilot) {
    if (!HasPilotData(pilot)) return 0;
    // Works like the attack count, but from the group of skill 36.
    pilot->data->supportDefenceCount = static_cast<uint8_t>(PilotHasSkill(pilot, 36));
    return pilot->data->supportDefenceCount;
}

void RefreshCrewSupportAttackCounts(vela::mt::Coordinator* unit) {
    ForEachCrewMember(unit, [&](PilotObject* member) { RefreshSupportAttackCount(member); });
}

void RefreshCrewSupportDefenceCounts(vela::mt::Coordinator* unit) {
    ForEachCrewMember(unit, [&](PilotObject* member) { RefreshSupportDefenceCount(member); });
}
