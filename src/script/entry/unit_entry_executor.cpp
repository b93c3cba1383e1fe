/*
 * Applies a list of unit entry records to the roster, one record at a time, in passes that share
 * the file's single state object. Each record is copied, has its ids resolved, is prepared, is
 * performed by its operation code, and then gets its follow-up steps. The added and ridden units
 * gathered on the way feed the finishing pass, and the noted version-up ids feed the relation pass
 * before it. Conditions are tested anew in each pass, so a flag written by one record can decide
 * whether a later one runs.
 */
#include "script/entry/unit_entry_executor.h"

#include <cstring>
#include <iterator>

#include "script/entry/flag_conditions.h"
#include "script/entry/unit_entry_model.h"
#include "map/providers/event_stage_record.h"

namespace {

using vela::mt::Coordinator;

constexpr uint32_t kRebuildAfterEntries = 47;
constexpr uint32_t kClearRecordMarkFlags = 35;
constexpr uint16_t kRideModeBit = 0x100;

// The running flag is true for the length of one run. The ids and their count stay after it ends,
// so the getters below can read them until the next run resets them.
struct EntryExecutorState {
    bool running = false;
    int32_t versionUpIds[kVersionUpIdCapacity] = {};
    int versionUpCount = 0;
};
EntryExecutorState g_entry;

// Reads the flags at the moment of the call and keeps no result. Passes that call it before and
// after the entries can therefore get different answers for the same record.
bool ConditionsHold(const UnitEntryRecord& record) {
    return AreFlagConditionsMet(record.conditionFlags, record.conditionValues, kEntryConditionCount);
}

bool IsKind(const UnitEntryRecord& record, int32_t kind) { return record.kind == kind; }

// Each flag is written 0 first and then 1 if a pilot is found, so a pilot that has left the roster
// also clears its flag. It runs before conditions are tested, which lets records depend on these
// two flags.
void UpdateRosterFlags(UnitEntryModel& model) {
    SetGameFlagValue(kRosterFlagPilotsA, 0);
    if (model.ContainerHasPilot(kRosterPilotA1) || model.ContainerHasPilot(kRosterPilotA2)) {
        SetGameFlagValue(kRosterFlagPilotsA, 1);
    }
    SetGameFlagValue(kRosterFlagPilotB, 0);
    if (model.ContainerHasPilot(kRosterPilotB)) SetGameFlagValue(kRosterFlagPilotB, 1);
}

// Whether the entry set ran before; sets its bit.
bool TakeEntrySet(int32_t entrySet) {
    // A set outside 0 to 31 counts as not run before and leaves the mask alone; single entries
    // rely on this by passing -1. The check also keeps the shift below within the 32 bits of the
    // mask.
    if (entrySet < 0 || entrySet >= kEntrySetCount) return false;
    uint32_t& mask = GetEventStageRecord().entrySetMask;
    const uint32_t bit = 1u << entrySet;
    // The old bit must be read before it is set. With mask 5, set 3 has bit 8: the first call
    // returns false and leaves 13, the second finds the bit and returns true.
    const bool repeat = (mask & bit) != 0;
    mask |= bit;
    return repeat;
}

// From the last record to the first, so that the earlier of two records of one robot decides its mark.
void MarkVersionUps(UnitEntryModel& model, const UnitEntryRecord* records, int count) {
    for (int i = count - 1; i >= 0; --i) {
        const UnitEntryRecord& record = records[i];
        if (!ConditionsHold(record)) continue;
        if (IsKind(record, kEntryNew)) {
            model.SetRobotVersionUpMark(record.robotId, false);
            // A new entry clears its robot's mark regardless, but the pilot's mark just when the
            // first value is above 0.
            if (record.values[0] > 0) model.SetPilotVersionUpMark(record.pilotId, false);
        } else if (IsKind(record, kEntryVersionUp)) {
            model.SetRobotVersionUpMark(record.robotId, true);
            model.SetPilotVersionUpMark(record.pilotId, true);
        }
    }
}

// Ids beyond the capacity of 32 are dropped, which keeps the write inside the array; their entries
// still run but get no relation pass.
void NoteVersionUpId(int32_t robotId) {
    if (g_entry.versionUpCount < kVersionUpIdCapacity) g_entry.versionUpIds[g_entry.versionUpCount++] = robotId;
}

// Resolves one id at most: the robot is looked up through the pilot, or else the pilot through the
// robot. The other id must be a real one for the lookup to have something to match.
void ResolvePartnerIds(UnitEntryModel& model, UnitEntryRecord& entry) {
    if (entry.robotId == kEntryIdFromPartner) {
        entry.robotId = model.PartnerRobotOfPilot(entry.pilotId);
    } else if (entry.pilotId == kEntryIdFromPartner) {
        entry.pilotId = model.PartnerPilotOfRobot(entry.robotId);
    }
}

// The kinds whose id pairs are saved before the operation and restored after it. PrepareEntry and
// PostEntry both ask this function, so a kind added here gets both halves.
bool IsPairSwapKind(int32_t kind) {
    return kind == kEntryRideChange || kind == kEntryRideOnPilot || kind == kEntryTakeOffPilot ||
           kind == kEntryTakeOffRobot;
}

// Runs before the operation and may rewrite the entry, so the operation and PostEntry see the
// changed ids and values. The repeat flag matters just for rejoin entries.
void PrepareEntry(UnitEntryModel& model, UnitEntryRecord& entry, bool repeat) {
    switch (entry.kind) {
    case kEntryRejoin:
        // On a repeat of the entry set the first three values and the parts are zeroed, so the
        // operation does not grant them a second time.
        if (repeat) {
            entry.values[0] = entry.values[1] = entry.values[2] = 0;
            std::memset(entry.parts, 0, sizeof(entry.parts));
        }
        break;
    case kEntryVersionUp:
        if (entry.robotId != -1) {
            // Both ids go in by reference and may come back changed. The check and the noted id
            // below therefore have to follow this call.
            model.ResolveFormVariant(entry.robotId, entry.secondRobotId);
            if (model.CheckLinkedIdsFlag(entry.robotId)) NoteVersionUpId(entry.secondRobotId);
        }
        break;
    case kEntryErase:
    case kEntrySpotErase:
        // The unit leaves its squad slot before the erase operation runs on it.
        model.TakeSecondListUnitFromSlot(entry.robotId, entry.pilotId);
        break;
    default:
        if (IsPairSwapKind(entry.kind)) model.SnapshotUnitIdPairs();
        break;
    }
}

// Handles the codes that do not go to the data model's entry operation. The result feeds the
// performed test in ExecuteUnitEntries; an unknown code changes nothing and gives false.
bool ExecuteScriptEntry(UnitEntryModel& model, const UnitEntryRecord& entry) {
    switch (entry.operationCode) {
    case kEntryOpExchange: return model.Exchange(entry.robotId);
    case kEntryOpAddParameta:
        // Without a pilot, or with all three amounts zero, nothing is granted and the entry counts
        // as not performed.
        if (entry.pilotId == -1 || (entry.values[2] == 0 && entry.values[3] == 0 && entry.lastValue == 0)) {
            return false;
        }
        // Just the low byte of the level value is used: 0x0103 gives 3 levels.
        return model.AddParameta(entry.pilotId, static_cast<int16_t>(entry.values[2] & 0xFF), entry.values[3],
                                 entry.lastValue);
    case kEntryOpResetTraining: return model.ResetTraining(entry.pilotId);
    case kEntryOpTeamEdit: return model.ReassignUnitToSquad(entry, false);
    case kEntryOpTeamDissolution: return model.TeamDissolution(entry.robotId, entry.pilotId);
    case kEntryOpSortieNotNotice: return model.ReassignUnitToSquad(entry, true);
    case 57:
    case 58: return true;
    default: return false;
    }
}

// The pilot leaves whatever it flies and boards the entry's robot: two entry operations of the data model.
void RideChange(UnitEntryModel& model, const UnitEntryRecord& entry) {
    // Works on a copy because the operation code is replaced twice while ids and options stay the
    // same. The first result is not checked, so boarding is tried even when there was nothing to
    // leave.
    UnitEntryRecord ride = entry;
    ride.operationCode = EntryOperationCode(kEntryTakeOffPilot);
    model.ExecuteEntryOperation(ride);
    ride.operationCode = EntryOperationCode(kEntryRideOnPilot);
    model.ExecuteEntryOperation(ride);
}

// Runs whether or not the operation succeeded. It fills the two lists that FinishUnitEntries later
// reads.
void PostEntry(UnitEntryModel& model, const UnitEntryRecord& entry, EntryUnitList& added, EntryUnitList& ridden) {
    switch (entry.kind) {
    case kEntryRejoin:
        model.ResetPilotForNewGame(entry.pilotId);
        // The ride change needs the mode bit, both ids and a pair that is not fixed; otherwise the
        // pilot stays where the operation put it.
        if ((entry.options & kRideModeBit) != 0 && entry.robotId != -1 && entry.pilotId != -1 &&
            !model.IsFixedPilotRobotPair(entry.robotId, entry.pilotId)) {
            RideChange(model, entry);
        }
        break;
    case kEntryEquip:
        if ((entry.options & kEntryOptionEquip) != 0) model.SetRobotEquipFlag(entry.robotId);
        break;
    case kEntryVersionUp:
        // Looks for the robot under its new id, since the operation has already run by now.
        added.Add(model.GroupedUnitOfRobot(entry.secondRobotId));
        if (entry.secondRobotId != -1) model.RecordRobotChange(entry.robotId, entry.secondRobotId);
        if (entry.secondPilotId != -1) model.RecordPilotChange(entry.pilotId, entry.secondPilotId);
        break;
    case kEntryRideOnPilot:
        ridden.Add(model.RiddenUnit(entry.robotId, entry.pilotId));
        break;
    default:
        break;
    }
    // Closes the snapshot taken in PrepareEntry, and comes after the switch so that the ridden
    // unit is looked up first.
    if (IsPairSwapKind(entry.kind)) model.RestoreUnitIdPairs();
}

// Ties a newly added unit to the units linked with its robot. The tests run from the record's own
// kind to the roster search, and a unit that is not in the second list ends it without changes.
void LinkNewEntries(UnitEntryModel& model, const UnitEntryRecord& record) {
    if (!IsKind(record, kEntryNew) || !ConditionsHold(record) || !model.IsLinkedRobotId(record.robotId)) return;
    Coordinator* unit = model.SecondListUnit(record.robotId, record.pilotId);
    if (unit == nullptr) return;
    // Marks left from an earlier record are cleared before the linked units are collected.
    model.ClearRecordMarks(kClearRecordMarkFlags);
    EntryUnitList linked;
    model.CollectLinkedRobotUnits(unit, linked);
    // The first linked unit other than the new one.
    Coordinator* partner = nullptr;
    for (int i = 0; i < linked.count && partner == nullptr; ++i) {
        if (linked.units[i] != unit) partner = linked.units[i];
    }
    if (partner == nullptr) {
        model.ApplyToLinkedUnits(unit, !model.HasGroupRecord(unit));
    } else {
        // Sharing comes first so that both units hold the same group record when the links are
        // applied. If neither has one, nothing is shared and the call below is told so.
        if (!model.HasGroupRecord(unit) && model.HasGroupRecord(partner)) model.ShareGroupRecord(unit, partner);
        model.ApplyToLinkedUnits(partner, !model.HasGroupRecord(partner));
    }
    model.MarkLinkedUnitsHandled(unit);
}

// Looks again at the noted version-up robots once all entries are done. Ids whose linked flag is
// set by then are skipped, as are those that come first in their pair.
void RunRelationPass(UnitEntryModel& model) {
    for (int i = 0; i < g_entry.versionUpCount; ++i) {
        const int32_t id = g_entry.versionUpIds[i];
        if (id == -1 || model.CheckLinkedIdsFlag(id)) continue;
        const bool a = model.IsPairedRobotIdSet3(id) && !model.IsFirstOfRobotIdSet3(id);
        const bool b = model.IsPairedRobotIdSet1(id) && !model.IsFirstOfRobotIdPairSet1(id);
        // The relation kind is 5 when the set 1 test holds, even if the set 3 test holds too, and
        // 4 when set 3 alone holds.
        if (a || b) model.TestUnitRelation(nullptr, id, 4 + (b ? 1 : 0));
    }
}

// True for a new or rejoin record with a part or one of the first three values set; the fourth
// value is not looked at.
bool IsEntryWithValues(const UnitEntryRecord& record) {
    if (!IsKind(record, kEntryNew) && !IsKind(record, kEntryRejoin)) return false;
    for (uint16_t part : record.parts) {
        if (part != 0) return true;
    }
    return record.values[0] != 0 || record.values[1] != 0 || record.values[2] != 0;
}

bool FinishUnitEntries(UnitEntryModel& model, const UnitEntryRecord* records, int count, const EntryUnitList& added,
                       const EntryUnitList& ridden, bool animate, int32_t triggerMotions) {
    // The layers are updated first and their result is kept, because it is what the whole run
    // returns.
    const bool result = model.UpdateAddedUnitLayers(added, animate);
    bool specialPairing = false;
    for (int i = 0; i < count; ++i) {
        const UnitEntryRecord& record = records[i];
        if (!ConditionsHold(record)) continue;
        if (IsEntryWithValues(record)) model.ApplyEntryValues(record);
        if ((IsKind(record, kEntryNew) || IsKind(record, kEntryRejoin)) && record.robotId == kSpecialPairingRobotId) {
            specialPairing = true;
        }
    }
    // Done once after the loop, however many records name the special robot.
    if (specialPairing) model.ApplySpecialEntryPairing();
    // Motions start just for a trigger value of 1 and when no motion execution exists already.
    if (triggerMotions == 1 && !model.HasMotionExecution()) model.TriggerMotionsForUnits(added);
    for (int i = 0; i < ridden.count; ++i) model.ShareRiddenGroupRecord(ridden.units[i]);
    return result;
}

}  // namespace

bool ExecuteUnitEntries(const UnitEntryRecord* records, int count, int32_t entrySet, int32_t triggerMotions) {
    UnitEntryModel& model = GetUnitEntryModel();
    g_entry.running = true;
    UpdateRosterFlags(model);
    const bool repeat = TakeEntrySet(entrySet);
    g_entry.versionUpCount = 0;
    for (int32_t& id : g_entry.versionUpIds) id = -1;
    // A null list becomes an empty run: no entry is performed, yet the roster flags, the entry
    // set's bit and the final rebuild still happen.
    if (records == nullptr) count = 0;
    MarkVersionUps(model, records, count);

    EntryUnitList added;
    EntryUnitList ridden;
    for (int i = 0; i < count; ++i) {
        const UnitEntryRecord& record = records[i];
        if (!ConditionsHold(record)) continue;
        // The flag is written before the version-up test below, so a skipped version-up still sets
        // it.
        if (record.afterFlag >= 0) SetGameFlagValue(record.afterFlag, record.afterValue);
        // A marked robot that is missing from the second list has no unit to upgrade, so the
        // record is passed over.
        if (IsKind(record, kEntryVersionUp) && record.robotId != -1 &&
            model.IsRobotVersionUpMarkSet(record.robotId) && !model.SecondListHasRobot(record.robotId)) {
            continue;
        }
        // The preparation steps rewrite ids and values, and the caller's records are const.
        UnitEntryRecord entry = record;  // the current entry
        ResolvePartnerIds(model, entry);
        PrepareEntry(model, entry, repeat);
        const bool performed = entry.operationCode >= kEntryOpScriptFirst ? ExecuteScriptEntry(model, entry)
                                                                          : model.ExecuteEntryOperation(entry);
        // The second pilot has received its experience by now, so its level is worked out again
        // from that.
        if (performed && (IsKind(entry, kEntryParametaCopy) || IsKind(entry, kEntryVersionUp)) &&
            entry.secondPilotId != -1) {
            model.SetMainListPilotLevelFromExp(entry.secondPilotId);
        }
        PostEntry(model, entry, added, ridden);
        LinkNewEntries(model, record);
        // Marked after each record, so that the next one does not search lists built before this
        // change.
        model.MarkUnitListsDirty();
    }

    RunRelationPass(model);
    const bool result = FinishUnitEntries(model, records, count, added, ridden, true, triggerMotions);
    model.RebuildTagsAndUnits(kRebuildAfterEntries);
    model.MarkUnitListsDirty();
    g_entry.running = false;
    return result;
}

bool ExecuteSingleUnitEntry(int32_t kind, int32_t robotId, int32_t pilotId, uint16_t options, int32_t secondRobotId,
                            int16_t value1, int16_t value2, int32_t secondPilotId, int16_t value3, int16_t value4,
                            int16_t lastValue) {
    UnitEntryRecord record;
    record.kind = kind;
    record.robotId = robotId;
    record.pilotId = pilotId;
    record.secondRobotId = secondRobotId;
    record.secondPilotId = secondPilotId;
    record.operationCode = EntryOperationCode(kind);
    // The default option bit is added whatever the caller passes.
    record.options = static_cast<uint16_t>(options | kEntryOptionDefault);
    record.values[0] = value1;
    record.values[1] = value2;
    record.values[2] = value3;
    record.values[3] = value4;
    record.lastValue = lastValue;
    return ExecuteUnitEntries(&record, 1, -1, 1);
}

bool AreEntriesRunning() { return g_entry.running; }
void ClearEntriesRunning() { g_entry.running = false; }
uint32_t GetEntrySetMask() { return GetEventStageRecord().entrySetMask; }
void SetEntrySetMask(uint32_t mask) { GetEventStageRecord().entrySetMask = mask; }
int GetVersionUpIdCount() { return g_entry.versionUpCount; }
int32_t GetVersionUpId(int index) {
    // An index outside the noted ids gives -1, the same value that fills empty places.
    return index >= 0 && index < g_entry.versionUpCount ? g_entry.versionUpIds[index] : -1;
}

int16_t EntryOperationCode(int32_t kind) {
    // Kind 0 to 21, in order.
    static constexpr int16_t kCodes[] = {0, 2, 1, 3, 6, -1, 7, 4, 5, 9, 10, 11, 12, 12, 51, 52, 53, 54, 55, 56, 57, 58};
    // The kind is the index: kind 1 gives code 2, and kinds 12 and 13 share code 12. Kind 5 and
    // kinds outside the table give -1.
    return kind >= 0 && kind < static_cast<int32_t>(std::size(kCodes)) ? kCodes[kind] : -1;
}
