/*
 * Decides which consumable part can help which squad, and carries each use through two steps: a
 * prepare function fills a PartUseRecord, and an apply function writes its gains to the units.
 * ListPartTargets comes first, because the area and list parts take their squads from the
 * candidate marks it leaves behind. Ammunition is the exception to the two steps, since it is
 * refilled during preparation. Neither step touches the part's slot, so the use is recorded by a
 * separate call to MarkPartSlotUsed.
 */
#include "rules/parts/part_use.h"

#include <algorithm>
#include <array>

#include "data/records/data_model_state.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_registry.h"
#include "rules/commands/candidate_marks.h"
#include "rules/effects/tag_walk.h"
#include "rules/pilots/pilot_skills.h"
#include "rules/pilots/pilot_values.h"
#include "rules/ranges/range_cells.h"
#include "rules/robots/part_bonus.h"
#include "rules/robots/robot_values.h"
#include "rules/robots/unit_links.h"
#include "rules/robots/weapon_gauges.h"
#include "rules/squads/squad_tension.h"
#include "rules/units/unit_grants.h"
#include "rules/weapons/weapon_values.h"
#include "rules/parts/part_slots.h"

namespace {

using vela::mt::Coordinator;
using rask::mt::TagDun;

// Use class of kinds 42..53.
constexpr std::array<int32_t, 12> kConsumableUseClass = {0, 0, 0, 0, 4, 1, 1, 1, 0, 0, 3, 2};

constexpr int32_t kEnPart = 42;
constexpr int32_t kAmmoPart = 43;
constexpr int32_t kHpPart = 44;
constexpr int32_t kFullPart = 45;
constexpr int32_t kAreaPart = 46;
constexpr int32_t kTensionPart = 50;
constexpr int32_t kCommandPart = 51;
constexpr int32_t kWillDownPart = 52;
constexpr int32_t kCommandListPart = 53;
constexpr int32_t kPartCommand = 26;
constexpr int32_t kPartListCommand = 28;
constexpr int32_t kTensionPartGain = 5;
// This and the next three amounts are upper limits; what a record receives is cut down to what the
// unit is missing.
constexpr int32_t kHpPartAmount = 6000;
constexpr int32_t kEnPartAmount = 250;
constexpr int32_t kAreaHpAmount = 5000;
constexpr int32_t kAreaEnAmount = 100;
// Looked up on the user's pilot: with it, class 0 and 1 parts reach other friendly squads, without
// it just the user's own squad.
constexpr int32_t kPartRangeSkill = 8;
constexpr int32_t kPartSlots = 4;

// The same three kinds that the table above puts in the crew class, so a part that needs a chosen
// pilot is also one that restores SP.
bool IsSpPart(int32_t kind) { return kind >= 47 && kind <= 49; }

// Floored at 0 so that a unit standing above its maximum yields no negative gain.
int32_t MissingHp(const Coordinator* unit) { return std::max(0, GetMaxHp(unit) - GetHp(unit)); }
int32_t MissingEn(const Coordinator* unit) { return std::max(0, GetMaxEn(unit) - GetEn(unit)); }
// With a cap of 6000, a unit missing 1500 gets 1500 and one missing 8000 gets 6000.
int32_t Restore(int32_t cap, int32_t missing) { return std::min(cap, missing); }


// The one place where slot access is checked; callers need only test for null, which covers a unit
// without robot data as well as a slot outside 0..3.
PartSlot* PartSlotOf(const Coordinator* unit, int32_t slot) {
    if (unit == nullptr || unit->robot == nullptr || unit->robot->data == nullptr || slot < 0 || slot >= kPartSlots) {
        return nullptr;
    }
    return &unit->robot->data->parts[slot];
}

// The crew position of the pilot in the unit's crew; -1 when not a member.
int32_t CrewPositionOf(const Coordinator* unit, const PilotObject* pilot) {
    // ListCrew is called with the same arguments as in ListPartCrewTargets, so the position found
    // here is also the index of that pilot's flag there.
    PilotObject* crew[kCrewCapacity] = {};
    const int32_t count = ListCrew(unit, crew, true);
    for (int32_t i = 0; i < count; ++i) {
        // The null test keeps a missing choice from matching an empty crew entry.
        if (pilot != nullptr && crew[i] == pilot) return i;
    }
    return -1;
}

}  // namespace

// Kinds are looked up by their distance from 42: kind 46 reads entry 4 and gets the area class,
// kind 52 reads entry 10 and gets the hostile list class. The range test before it keeps the index
// within the twelve entries.
int32_t GetPartUseClass(int32_t kind) {
    if (kind < kFirstConsumablePart || kind > kLastConsumablePart) return kPartUseNone;
    return kConsumableUseClass[static_cast<size_t>(kind - kFirstConsumablePart)];
}

bool IsMultiTargetPart(int32_t kind) {
    const int32_t useClass = GetPartUseClass(kind);
    return useClass == kPartUseFriendList || useClass == kPartUseHostileList;
}

bool IsTargetablePartClass(int32_t kind) {
    const int32_t useClass = GetPartUseClass(kind);
    return useClass == kPartUseSelf || useClass == kPartUseCrew;
}

int32_t GetPartSpAmount(int32_t kind) {
    const BoostPartRow* row = GetPartMasterRow(kind);
    return row != nullptr ? row->displayValue : 0;
}

// The class test comes before the flag, so a slot holding a part that is no consumable reads as
// not used whatever its flag says.
bool IsPartSlotUsed(const Coordinator* unit, int32_t slot) {
    const PartSlot* part = PartSlotOf(unit, slot);
    return part != nullptr && GetPartUseClass(part->kind) != kPartUseNone && part->used != 0;
}

void MarkPartSlotUsed(Coordinator* unit, int32_t slot) {
    PartSlot* part = PartSlotOf(unit, slot);
    if (part == nullptr || GetPartUseClass(part->kind) == kPartUseNone) return;
    part->used = 1;
    // Runs after the flag is written so that the linked units are brought in line with the new
    // state.
    ApplyToLinkedUnits(unit, 0, 0);
}

// The gate for target marking: a squad for which this answers false is never marked by
// ListPartTargets. The squad argument matters just for the tension part and the two command parts;
// the others look at the unit alone.
bool IsPartUsefulOnUnit(int32_t kind, Coordinator* unit, TagDun* tag) {
    if (unit == nullptr) return false;
    switch (kind) {
        case kEnPart: return MissingEn(unit) > 0;
        case kAmmoPart: return NeedsAmmoRefill(unit);
        case kHpPart: return MissingHp(unit) > 0;
        // One shortage is enough, so a unit at full HP and EN still qualifies when it needs
        // ammunition.
        case kFullPart: return MissingHp(unit) > 0 || MissingEn(unit) > 0 || NeedsAmmoRefill(unit);
        case kAreaPart: return MissingHp(unit) > 0 || MissingEn(unit) > 0;
        case 47:
        case 48:
        // With null flags the call just counts, and one crew member short of SP makes the part
        // useful.
        case 49: return ListPartCrewTargets(kind, unit, nullptr) > 0;
        case kTensionPart: return tag != nullptr && GetTagTension(tag) < kTensionMax;
        case kCommandPart: return SpiritWouldHaveEffect(kPartCommand, tag, unit);
        case kWillDownPart: return CanLowerCrewWill(unit);
        case kCommandListPart: return SpiritWouldHaveEffect(kPartListCommand, tag, unit);
        default: return false;
    }
}

bool IsPartUsefulOnSquad(int32_t kind, TagDun* tag) {
    // Relies on the numeric order of the classes: 5, no consumable, is the single value above the
    // area class.
    if (tag == nullptr || GetPartUseClass(kind) > kPartUseArea) return false;
    return IsPartUsefulOnUnit(kind, tag->Unit(), tag);
}

int32_t ListPartCrewTargets(int32_t kind, const Coordinator* unit, int16_t* flags) {
    // Cleared ahead of the checks, so the caller reads no stale flags even when the answer is 0.
    // The array must have room for kCrewCapacity entries.
    if (flags != nullptr) std::fill_n(flags, kCrewCapacity, int16_t{0});
    if (!IsSpPart(kind) || unit == nullptr) return 0;
    PilotObject* crew[kCrewCapacity] = {};
    const int32_t count = ListCrew(unit, crew, true);
    int32_t found = 0;
    for (int32_t i = 0; i < count; ++i) {
        // Full pilots are skipped but still take up their index, so the flags stay aligned with
        // crew positions: if only the third member is short, flags[2] is set and the count is 1.
        if (GetPilotSp(crew[i]) >= GetPilotMaxSp(crew[i])) continue;
        if (flags != nullptr) flags[i] = 1;
        ++found;
    }
    return found;
}

void PartUseRecord::SetUser(TagDun* tag, Coordinator* unit) {
    userTag = tag;
    userUnit = unit;
}

void PartUseRecord::SetMultiTargetKind(int32_t kind) {
    multiKind = kind;
    multiCount = 0;
}

void PartUseRecord::AddMultiTarget(TagDun* tag) {
    if (multiCount < kMaxCollectedSquads) multi[multiCount++] = tag;
}

void PartUseRecord::SetSpGain(int32_t crewPosition, int32_t gain) {
    // A position of -1, which CrewPositionOf gives for an outsider, is dropped here instead of
    // writing before the array.
    if (crewPosition >= 0 && crewPosition < kCommandCrewEntries) sp[crewPosition] = gain;
}

void PartUseRecord::AddAreaEntry(TagDun* tag, int32_t hpGain, int32_t enGain) {
    for (int32_t i = 0; i < areaCount; ++i) {
        if (area[i].tag == tag) {
            area[i].hp = hpGain;
            area[i].en = enGain;
            return;
        }
    }
    // Once five different squads are listed, a further one is dropped silently.
    if (areaCount < kPartAreaEntries) area[areaCount++] = AreaEntry{tag, hpGain, enGain};
}

void PartUseRecord::SetFollowUp(TagDun* user, Coordinator* unit, PilotObject* pilot, int32_t kind) {
    followUser = user;
    followUnit = unit;
    followPilot = pilot;
    followKind = kind;
}

void PartUseRecord::PutListedSquad(TagDun* tag, int32_t amount) {
    for (int32_t i = 0; i < listedCount; ++i) {
        if (listed[i].tag == tag) {
            listed[i].hp = amount;
            return;
        }
    }
    if (listedCount < kMaxCollectedSquads) listed[listedCount++] = Listed{tag, amount};
}

// Gathers candidate squads by use class, then keeps those that stand on a marked cell, where the
// class has a range, and for which the part is useful. The marks it sets are global state that
// PreparePartUse and PrepareMultiTargetPartUse read later, so this must have run for the same user
// and kind just before them.
int32_t ListPartTargets(TagDun* userTag, Coordinator* userUnit, int32_t kind, TagListMng* out,
                        MapAreaHighlight* highlight) {
    // Done before the early returns, so a call that finds nothing also leaves no marks from an
    // earlier part.
    ClearTargetMarks();
    if (out != nullptr) out->Clear();
    if (userTag == nullptr) return 0;
    const bool shown = highlight != nullptr;
    const int32_t useClass = GetPartUseClass(kind);
    TagDun* candidates[kMaxCollectedSquads] = {};
    int32_t count = 0;
    // Stays false for the two list classes, which take squads from the whole map regardless of
    // position.
    bool onMarkedCells = false;
    switch (useClass) {
        case kPartUseArea:
            MarkAdjacentCellsWithCentre(userTag, shown);
            count = CollectFriendlySquadsNotAboard(userTag, candidates);
            onMarkedCells = true;
            break;
        case kPartUseFriendList: count = CollectAllFriendlySquads(userTag, candidates); break;
        case kPartUseHostileList: count = CollectAllRelatedSquads(userTag, candidates); break;
        case kPartUseSelf:
        case kPartUseCrew:
            // Without the range skill the user's own squad is the single possible target. A null
            // unit also lands here, fails the usefulness test and ends with 0.
            if (userUnit == nullptr || PilotHasSkill(userUnit->pilot, kPartRangeSkill) == 0) {
                if (!IsPartUsefulOnUnit(kind, userUnit, userTag)) return 0;
                // The squad's own cell is highlighted as a range of one cell.
                const MapCellXY cell{userTag->State().x, userTag->State().y};
                MarkCellsAttackRange(std::span<const MapCellXY>(&cell, 1), shown);
                SetCandidateMark(userTag);
                if (out != nullptr) out->Append(userTag);
                return 1;
            }
            MarkPartUseRange(userTag, shown);
            count = CollectFriendlySquadsNotAboard(userTag, candidates);
            onMarkedCells = true;
            break;
        default: return 0;
    }
    int32_t targets = 0;
    for (int32_t i = 0; i < count && targets < kMaxCollectedSquads; ++i) {
        TagDun* candidate = candidates[i];
        // The cells were marked in the switch above, so this filter depends on that marking having
        // run first.
        if (onMarkedCells && !IsOnAttackMarkedCell(candidate)) continue;
        if (!IsPartUsefulOnSquad(kind, candidate)) continue;
        SetCandidateMark(candidate);
        if (out != nullptr) out->Append(candidate);
        ++targets;
    }
    return targets;
}

// Runs the target search for each unused consumable, and each search wipes the marks of the one
// before. Afterwards the marks belong to the last slot searched, so ListPartTargets has to be run
// again for the part that is actually chosen.
int32_t ListUsablePartSlots(TagDun* tag, Coordinator* unit, int32_t (&states)[4]) {
    // Slots past the unit's slot count are not visited and keep -2. With two slots, a used kind 42
    // and an unused kind 44 on a damaged user without the range skill, the result is -1, 1, -2, -2
    // and the count 1.
    std::fill(std::begin(states), std::end(states), -2);
    const int32_t slots = std::min(GetUnitPartSlotCount(unit), kPartSlots);
    int32_t usable = 0;
    for (int32_t slot = 0; slot < slots; ++slot) {
        const PartSlot* part = PartSlotOf(unit, slot);
        if (part == nullptr || GetPartUseClass(part->kind) == kPartUseNone) continue;
        if (part->used != 0) {
            states[slot] = -1;
        } else if (ListPartTargets(tag, unit, part->kind, nullptr, nullptr) > 0) {
            states[slot] = 1;
            ++usable;
        } else {
            states[slot] = 0;
        }
    }
    return usable;
}

bool HasUsablePart(TagDun* tag, int32_t* outFlag) {
    if (outFlag != nullptr) *outFlag = 0;
    if (tag == nullptr || tag->Unit() == nullptr) return false;
    int32_t states[4] = {};
    // This replaces the current candidate marks, so it should not be called between marking
    // targets and preparing a use.
    if (ListUsablePartSlots(tag, tag->Unit(), states) == 0) return false;
    if (outFlag != nullptr) *outFlag = 1;
    return true;
}

// Checks the request, then computes the gains from the target's present state, so the record is
// valid just as long as that state stays the same.
int32_t PreparePartUse(TagDun* userTag, Coordinator* userUnit, int32_t kind, PartUseRecord& record,
                       TagDun* targetTag, Coordinator* targetUnit, PilotObject* chosenPilot) {
    // Comes before the checks, so a refused call leaves an empty record and not the previous
    // part's amounts.
    record.Reset();
    const int32_t useClass = GetPartUseClass(kind);
    if (kind <= 0 || kind >= 87 || useClass == kPartUseNone || IsMultiTargetPart(kind)) return -1;
    // Area parts are centred on the user, and whatever target the caller passed is overwritten.
    if (useClass == kPartUseArea) {
        targetTag = userTag;
        targetUnit = userUnit;
    }
    if (targetUnit == nullptr || targetUnit->robot == nullptr || targetUnit->robot->data == nullptr ||
        targetUnit->pilot == nullptr || targetUnit->pilot->data == nullptr) {
        return -1;
    }
    int32_t crewPosition = -1;
    // Other classes ignore the chosen pilot, and the position stays at -1 for them.
    if (useClass == kPartUseCrew && (crewPosition = CrewPositionOf(targetUnit, chosenPilot)) < 0) return -1;
    // The record stores the squad and not the unit, so the unit measured here has to be the one
    // that the squad's Unit() returns.
    if (targetTag == nullptr || targetTag->Unit() != targetUnit) return -1;

    record.SetUser(userTag, userUnit);
    record.SetTarget(targetTag);
    record.SetMultiTargetMode(false);
    switch (kind) {
        case kEnPart: record.SetEnGain(Restore(kEnPartAmount, MissingEn(targetUnit))); break;
        // Takes effect immediately and leaves no amount in the record; dropping the record
        // afterwards does not undo the refill.
        case kAmmoPart: RefillLinkedWeaponGauges(targetUnit, false); break;
        case kHpPart: record.SetHpGain(Restore(kHpPartAmount, MissingHp(targetUnit))); break;
        case kFullPart:
            // No cap applies here: the whole shortage becomes the gain.
            record.SetHpGain(MissingHp(targetUnit));
            record.SetEnGain(MissingEn(targetUnit));
            RefillLinkedWeaponGauges(targetUnit, false);
            break;
        case kAreaPart: {
            record.SetAreaMode(true);
            // The user is entered first and without a mark test, so it has an entry even when only
            // its neighbours need the part. A unit missing 7000 HP and 40 EN gets 5000 and 40.
            record.AddAreaEntry(userTag, Restore(kAreaHpAmount, MissingHp(userUnit)),
                                Restore(kAreaEnAmount, MissingEn(userUnit)));
            TagDun* friends[kMaxCollectedSquads] = {};
            const int32_t count = CollectFriendlySquadsNotAboard(userTag, friends);
            for (int32_t i = 0; i < count; ++i) {
                Coordinator* unit = friends[i]->Unit();
                // The marks stand for both range and usefulness, as ListPartTargets set them. The
                // user is skipped because its entry already exists.
                if (friends[i] == userTag || !HasCandidateMark(friends[i]) || unit == nullptr) continue;
                record.AddAreaEntry(friends[i], Restore(kAreaHpAmount, MissingHp(unit)),
                                    Restore(kAreaEnAmount, MissingEn(unit)));
            }
            break;
        }
        case 47:
        case 48:
        case 49:
            record.SetSpGain(crewPosition,
                             Restore(GetPartSpAmount(kind), GetPilotMaxSp(chosenPilot) - GetPilotSp(chosenPilot)));
            break;
        // Unlike HP and EN, this gain is stored whole and not reduced to the room left.
        case kTensionPart: record.SetTensionGain(kTensionPartGain); break;
        // Nothing happens to the target yet; ApplyPartUse carries the command out when it sees
        // this kind in the follow-up.
        case kCommandPart: record.SetFollowUp(userTag, targetUnit, targetUnit->pilot, kind); break;
        // Kinds 52 and 53 do not arrive here, as their list classes were refused at the top.
        default: break;
    }
    return 0;
}

int32_t PrepareMultiTargetPartUse(TagDun* userTag, Coordinator* userUnit, int32_t kind, PartUseRecord& record) {
    // Tested before the reset, so here a refusal leaves the record as it was.
    if (!IsMultiTargetPart(kind)) return -1;
    record.Reset();
    record.SetUser(userTag, userUnit);
    record.SetMultiTargetMode(true);
    record.SetMultiTargetKind(kind);
    ForEachTagOf(rask::mt::InPlayTagList(), [&record](TagDun* tag) {
        // The marks are the only filter, so they must still be those of this kind.
        if (HasCandidateMark(tag)) record.AddMultiTarget(tag);
        return false;
    });
    return 0;
}

// Takes one of three paths: the area entries, the multi-target list, or the single target with its
// tension gain and follow-up command. The first two return early, because their squads are held in
// separate lists.
int32_t ApplyPartUse(PartUseRecord& record) {
    if (record.userTag == nullptr || record.userUnit == nullptr) return -1;
    if (record.areaMode) {
        for (int32_t i = 0; i < record.areaCount; ++i) {
            Coordinator* unit = record.area[i].tag != nullptr ? record.area[i].tag->Unit() : nullptr;
            if (unit == nullptr) continue;
            if (record.area[i].hp > 0) AddHp(unit, record.area[i].hp);
            if (record.area[i].en > 0) AddUnitEn(unit, record.area[i].en);
            // Once per unit, after both gains, so that linked units follow the final values.
            ApplyToLinkedUnits(unit, 0, 0);
        }
        return 0;
    }
    if (record.multiMode) {
        for (int32_t i = 0; i < record.multiCount; ++i) {
            TagDun* tag = record.multi[i];
            Coordinator* unit = tag != nullptr ? tag->Unit() : nullptr;
            if (unit == nullptr || unit->pilot == nullptr) continue;
            // Will is tested again here, since the mark dates from the target search.
            if (record.multiKind == kWillDownPart && CanLowerCrewWill(unit)) LowerCrewWill(unit);
            if (record.multiKind == kCommandListPart) {
                // A fresh record for each target keeps one execution's results out of the next.
                UnitCommandRecord scratch;
                ExecuteUnitCommandOnTarget(record.userTag, record.userUnit, record.userUnit->pilot, kPartListCommand,
                                           scratch, tag, unit, false);
            }
        }
        return 0;
    }
    // HP, EN and SP gains sit in inherited fields, so the base record applies them.
    record.UnitCommandRecord::Apply();
    // The default of -1 means no tension gain, which this test also filters out.
    if (record.tensionGain > 0) AddTagTension(record.targetTag, record.tensionGain);
    // followKind is 0 after a reset, so this runs only when the preparation set a follow-up.
    if (record.followKind == kCommandPart && record.followUnit != nullptr) {
        UnitCommandRecord scratch;
        ExecuteUnitCommandOnTarget(record.followUser, record.userUnit, record.userUnit->pilot, kPartCommand, scratch,
                                   record.targetTag, record.followUnit, false);
    }
    return 0;
}

// Uses its own kinds 0 to 2, which are not part kinds, and involves no part slot or use class. The
// caps are those of the HP and EN parts.
int32_t PrepareSimpleRestore(TagDun* tag, Coordinator* unit, int32_t kind, PartUseRecord& record) {
    record.Reset();
    if (tag == nullptr || unit == nullptr || unit->robot == nullptr || unit->robot->data == nullptr) return -1;
    bool inSquad = false;
    // Looks through all the squad's slots, so membership alone is required, not being the squad's
    // first unit.
    for (int32_t slot = 0; slot < tag->SlotCount(); ++slot) inSquad = inSquad || tag->SlotAt(slot) == unit;
    if (!inSquad) return -1;
    record.SetUser(tag, unit);
    record.SetTarget(tag);
    switch (kind) {
        case 0: record.SetHpGain(Restore(kHpPartAmount, MissingHp(unit))); break;
        case 1: record.SetEnGain(Restore(kEnPartAmount, MissingEn(unit))); break;
        case 2: RefillLinkedWeaponGauges(unit, false); break;
        // An unknown kind is still accepted with 0 and leaves a record without gains.
        default: break;
    }
    return 0;
}

int32_t ApplySimpleRestore(PartUseRecord& record) {
    Coordinator* unit = record.targetTag != nullptr ? record.targetTag->Unit() : nullptr;
    if (unit == nullptr) return -1;
    if (record.hp > 0) AddHp(unit, record.hp);
    if (record.en > 0) AddUnitEn(unit, record.en);
    ApplyToLinkedUnits(unit, 0, 0);
    // Raised even when both gains are nothing, as after an ammunition refill that was already done
    // during preparation.
    GetDataModelState().gameStateFlags |= kGameStateRestored;
    return 0;
}
