// The game's unit entry model: the executor's calls run on the data model's roster and the unit rules.
#include "script/entry/unit_entry_model.h"

#include <algorithm>
#include <span>

#include "data/coordinator.h"
#include "data/director/director_of_coordinator.h"
#include "data/director/group_records.h"
#include "data/forms/shape_change_catalogue.h"
#include "data/game_manager.h"
#include "data/lists/coordinator_finder.h"
#include "data/master/master_lookups.h"
#include "data/records/master_rows.h"
#include "data/records/pilot_data.h"
#include "data/resources/resource_tables.h"
#include "data/roster/change_record.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_membership.h"
#include "data/squads/tag_registry.h"
#include "map/unit_relation.h"
#include "rules/pilots/pilot_values.h"
#include "rules/robots/robot_values.h"
#include "rules/robots/unit_links.h"
#include "rules/roster/pilot_resets.h"
#include "rules/roster/stage_changes.h"
#include "rules/roster/unit_finders.h"
#include "rules/roster/unit_lists.h"
#include "rules/roster/unit_masks.h"
#include "rules/roster/unit_parts.h"
#include "rules/script_rules/rule_hooks.h"
#include "rules/unit_container.h"
#include "app/progress/game_progress.h"
#include "data/onmap/unit_list_on_map.h"
#include "script/entry/entry_roster_ops.h"
#include "map/providers/motion_execution.h"
#include "script/motions/special_motions.h"
#include "script/unit_command_services.h"

namespace {

using rask::mt::TagDun;
using vela::mt::Coordinator;
using vela::mt::CoordinatorFinder;

constexpr uint64_t kRobotEquipFlag = 0x800;
// AddParameta turns levels into experience with this: 3 levels are 1500 points.
constexpr int32_t kExpPerParametaLevel = 500;
constexpr int32_t kCarrierSlotKind = 3;
constexpr uint32_t kTagNoNoticeBit = 1u << 28;
constexpr uint32_t kTagEntryOptionBit = 1u << 21;
constexpr uint32_t kTagCarrierCheckedBit = 1u << 12;
constexpr uint32_t kDissolvedKindFlags = 73;
constexpr int32_t kDissolvedKind = 2;
constexpr uint8_t kTagEntryMarkAll = 255;
// A rejoining pilot's runtime data is reset as for a new game, locks and Will included.
constexpr uint32_t kPilotNewGameResetFlags = 47;
constexpr int16_t kBattleStartWill = 100;

// After levels and kills are granted: level from experience, no spirits active, the starting SP, the total kill count
// 0 and Will 100.
void ResetPilotBattleState(Coordinator* unit) {
    // A unit without a pilot record is left untouched.
    PilotData* data = vela::mt::PilotRecordOf(unit);
    if (data == nullptr) return;
    SetPilotLevelFromExp(unit->pilot);
    data->activeSpiritFlags = 0;
    SetPilotSpToStartValue(unit->pilot);
    data->killCount2 = 0;
    data->will = kBattleStartWill;
}

// The unit takes the group record that the holder holds.
void TakeGroupRecordOf(Coordinator* unit, Coordinator* holder) {
    // The sharing call takes a list, so the unit is wrapped in a list of one. Note the order: the
    // holder goes first there, but second here.
    CoordinatorListMng list;
    list.Append(unit);
    vela::mt::ShareGroupRecordWithList(holder, list);
}

// Both ids have to match the same unit in the main list.
Coordinator* MainListUnit(int32_t robotId, int32_t pilotId) {
    return CoordinatorFinder(&GetMainUnitList()).FindByRobotAndPilotId(robotId, pilotId);
}

// Carries out the executor's calls on the live game data and keeps no state of its own. The list
// searched differs by method: partner ids, links, erasing and exchange use the second list, pilot
// levels and squad changes the main list, and pilot presence and parts the container's units.
// Picking another list changes which units an entry can reach.
class GameUnitEntryModel final : public UnitEntryModel {
public:
    bool ContainerHasPilot(int32_t pilotId) override {
        // The list is collected afresh on each call, so the answer reflects the roster as it is
        // now.
        CoordinatorListMng units;
        CollectContainerUnits(units);
        return CoordinatorFinder(&units).HasPilotId(pilotId);
    }
    // The first argument selects the kind of mark: true for robots, false for pilots. The setter
    // and the test must agree on it.
    void SetRobotVersionUpMark(int32_t robotId, bool on) override { SetEntryVersionUpMark(true, robotId, on); }
    void SetPilotVersionUpMark(int32_t pilotId, bool on) override { SetEntryVersionUpMark(false, pilotId, on); }
    bool IsRobotVersionUpMarkSet(int32_t robotId) override { return IsEntryVersionUpMarkSet(true, robotId); }
    bool SecondListHasRobot(int32_t robotId) override {
        return CoordinatorFinder(&GetSecondUnitList()).HasRobotId(robotId);
    }
    // Finds a unit in the second list through the pilot and returns that unit's robot id; the
    // method below goes the other way, from robot to pilot.
    int32_t PartnerRobotOfPilot(int32_t pilotId) override {
        return Coordinator::GetRobotId(PickUnitFromFinderMatchesB(GetSecondUnitList(), pilotId));
    }
    int32_t PartnerPilotOfRobot(int32_t robotId) override {
        return Coordinator::GetPilotId(PickUnitFromFinderMatches(GetSecondUnitList(), robotId));
    }
    void SnapshotUnitIdPairs() override { ::SnapshotUnitIdPairs(false); }
    void RestoreUnitIdPairs() override { ApplyUnitIdSnapshot(false); }
    void ResolveFormVariant(int32_t& robotId, int32_t& secondRobotId) override {
        ResolveEntryFormVariant(robotId, secondRobotId);
    }
    // The leading :: is needed: without it the name would find this member and the call would
    // recurse without end. The same holds for the other methods here that share a name with a free
    // function.
    bool CheckLinkedIdsFlag(int32_t robotId) override { return ::CheckLinkedIdsFlag(robotId); }
    void TakeSecondListUnitFromSlot(int32_t robotId, int32_t pilotId) override {
        Coordinator* unit = CoordinatorFinder(&GetSecondUnitList()).FindByRobotAndPilotId(robotId, pilotId);
        // Slot argument 0 is used here, while dissolving a team and changing squads pass 1. A unit
        // that is not found is simply passed over.
        if (unit != nullptr) Coordinator::TakeFromTagSlot(unit, 0);
    }
    // Translates the entry into the data model's change record and hands it to the director. The
    // result becomes the executor's performed flag.
    bool ExecuteEntryOperation(const UnitEntryRecord& entry) override {
        // Without a director nothing is changed and the entry counts as not performed.
        if (GameManager::Instance().GetDirector() == nullptr) return false;
        vela::mt::ChangeRecord record;
        // Gives the record its starting values first, since the lines below set named fields and
        // not necessarily the whole record.
        vela::mt::InitChangeRecord(record);
        record.kind = entry.operationCode;
        record.robotId = entry.robotId;
        record.pilotId = entry.pilotId;
        record.secondRobotId = entry.secondRobotId;
        record.secondPilotId = entry.secondPilotId;
        record.reserved = entry.reserved202;
        record.upgradeStep = entry.values[0];
        record.weaponLevelStep = entry.values[1];
        // The cast keeps the low 16 bits, so a negative step would arrive as a large number: -1
        // becomes 65535.
        record.levelStep = static_cast<uint16_t>(entry.values[2]);
        record.killIncrement = static_cast<uint16_t>(entry.values[3]);
        record.careerIncrement = static_cast<uint16_t>(entry.lastValue);
        record.flags = entry.options;
        // Parts keep their positions, so part 0 of the entry is part 0 of the change record.
        for (int i = 0; i < kEntryPartCount; ++i) record.partIds[i] = entry.parts[i];
        return GameManager::Instance().GetDirector()->AddUnitFromSpec(record, nullptr, false);
    }
    void SetMainListPilotLevelFromExp(int32_t pilotId) override {
        Coordinator* unit = CoordinatorFinder(&GetMainUnitList()).FindByPilotId(pilotId);
        // The level is recomputed just for a unit that was found and has a pilot.
        if (unit != nullptr && unit->pilot != nullptr) SetPilotLevelFromExp(unit->pilot);
    }
    void MarkUnitListsDirty() override { vela::mt::MarkUnitListsDirty(); }

    bool IsPairedRobotIdSet3(int32_t id) override { return vela::mt::IsPairedRobotIdSet3(id); }
    bool IsFirstOfRobotIdSet3(int32_t id) override { return vela::mt::IsFirstOfRobotIdSet3(id); }
    bool IsPairedRobotIdSet1(int32_t id) override { return vela::mt::IsPairedRobotIdSet1(id); }
    bool IsFirstOfRobotIdPairSet1(int32_t id) override { return vela::mt::IsFirstOfRobotIdPairSet1(id); }
    void TestUnitRelation(Coordinator* unit, int32_t robotId, int32_t kind) override {
        ::TestUnitRelation(unit, robotId, kind);
    }
    void RebuildTagsAndUnits(uint32_t flags) override { rask::mt::RebuildTagsAndUnits(flags); }

    void ResetPilotForNewGame(int32_t pilotId) override {
        ::ResetPilotForNewGame(FindPilotSlot(pilotId), kPilotNewGameResetFlags);
    }
    bool IsFixedPilotRobotPair(int32_t robotId, int32_t pilotId) override {
        return IsFixedEntryPilotRobotPair(robotId, pilotId);
    }
    void SetRobotEquipFlag(int32_t robotId) override {
        // The flag goes on the robot's definition, found by id, and not on one unit, so whatever
        // reads that definition sees it. An id without a definition is ignored.
        if (RobotDefinition* definition = FindRobotMasterRecord(robotId)) definition->flags |= kRobotEquipFlag;
    }
    Coordinator* GroupedUnitOfRobot(int32_t robotId) override {
        // An id of -1 means no robot and gives null without a search. A version-up entry may have
        // no second robot, and the executor asks here before testing for that.
        return robotId == -1 ? nullptr : FindGroupedUnitByRobotId(robotId);
    }
    void RecordRobotChange(int32_t fromId, int32_t toId) override { NoteRobotChange(fromId, toId); }
    void RecordPilotChange(int32_t fromId, int32_t toId) override { NotePilotChange(fromId, toId); }
    // Returns the unit just boarded if it may need a group record: it must be in the main list,
    // hold no record yet, have a robot with a definition, and its robot id must be on the map.
    // Otherwise the result is null.
    Coordinator* RiddenUnit(int32_t robotId, int32_t pilotId) override {
        Coordinator* unit = MainListUnit(robotId, pilotId);
        if (unit == nullptr || unit->GetGroupRecord() != nullptr || unit->robot == nullptr ||
            unit->robot->definition == nullptr) {
            return nullptr;
        }
        CoordinatorListMng& onMap = GameManager::Instance().GetUnitListOnMap();
        // Just the robot id is compared, because the unit on the map may still have another pilot
        // than the main list's unit.
        return CoordinatorFinder(&onMap).HasRobotId(robotId) ? unit : nullptr;
    }

    bool IsLinkedRobotId(int32_t robotId) override { return IsLinkedEntryRobotId(robotId); }
    Coordinator* SecondListUnit(int32_t robotId, int32_t pilotId) override {
        return CoordinatorFinder(&GetSecondUnitList()).FindByRobotAndPilotId(robotId, pilotId);
    }
    void ClearRecordMarks(uint32_t flags) override { ClearUnitMarks(flags); }
    void CollectLinkedRobotUnits(Coordinator* unit, EntryUnitList& out) override {
        ::CollectLinkedRobotUnits(unit, out);
    }
    // A null unit counts as having no group record.
    bool HasGroupRecord(Coordinator* unit) override { return unit != nullptr && unit->GetGroupRecord() != nullptr; }
    void ApplyToLinkedUnits(Coordinator* unit, bool noGroupRecord) override {
        ::ApplyToLinkedUnits(unit, noGroupRecord ? 1 : 0, 2);
    }
    void ShareGroupRecord(Coordinator* unit, Coordinator* with) override { TakeGroupRecordOf(unit, with); }
    void MarkLinkedUnitsHandled(Coordinator* unit) override { ::MarkLinkedUnitsHandled(unit); }

    bool UpdateAddedUnitLayers(const EntryUnitList& added, bool animate) override {
        return ::UpdateAddedUnitLayers(added, animate);
    }
    // The parts go into the unit's slots (PutPartsInSlots); a record without part values leaves the slots alone.
    void ApplyEntryValues(const UnitEntryRecord& entry) override {
        const std::span<const uint16_t, kEntryPartCount> parts(entry.parts);
        // The executor also sends records that have values but no parts. For example, a first
        // value of 2 with all parts 0 passes its test and stops here, so existing equipment is not
        // overwritten with empty slots.
        if (std::ranges::all_of(parts, [](uint16_t part) { return part == 0; })) return;
        CoordinatorListMng units;
        CollectContainerUnits(units);
        // The unit is looked up by the record's own robot and pilot ids among the container's
        // units, collected after the entries have run.
        PutPartsInSlots(CoordinatorFinder(&units).FindByRobotAndPilotId(entry.robotId, entry.pilotId), parts);
    }
    void ApplySpecialEntryPairing() override { ExchangeSpecialPair(); }
    bool HasMotionExecution() override { return ::HasMotionExecution(); }
    void TriggerMotionsForUnits(const EntryUnitList& units) override { ::TriggerMotionsForUnits(units); }
    void ShareRiddenGroupRecord(Coordinator* unit) override {
        // The group record is tested again although RiddenUnit did so, since later entries and the
        // layer update run in between and may have given the unit one.
        if (unit == nullptr || !unit->HasRobotAndPilot() || unit->GetGroupRecord() != nullptr) return;
        CoordinatorListMng& onMap = GameManager::Instance().GetUnitListOnMap();
        // Matches by robot id alone, so the record is taken from the robot's unit on the map
        // whoever flies it there.
        Coordinator* onMapUnit = CoordinatorFinder(&onMap).FindByRobotId(Coordinator::GetRobotId(unit));
        if (onMapUnit != nullptr) TakeGroupRecordOf(unit, onMapUnit);
    }

    // Pays back the upgrades of the robot and applies the result to its linked units. A missing
    // unit gives false; a found one gives true even if there was nothing to refund.
    bool Exchange(int32_t robotId) override {
        Coordinator* unit = CoordinatorFinder(&GetSecondUnitList()).FindByRobotId(robotId);
        if (unit == nullptr) return false;
        // A unit without a robot refunds 0, and money is added just for a positive amount.
        const int32_t refund = unit->robot != nullptr ? RefundRobotUpgrades(unit->robot, 0) : 0;
        if (refund > 0) AddMoney(refund, 1);
        ::ApplyToLinkedUnits(unit, 0, 2);
        return true;
    }
    // Grants kills and experience to a pilot of the main list, then brings the derived values into
    // line. The level count arrives already masked to 0 to 255.
    bool AddParameta(int32_t pilotId, int16_t levels, int16_t kills, int16_t) override {
        Coordinator* unit = CoordinatorFinder(&GetMainUnitList()).FindByPilotId(pilotId);
        if (unit == nullptr || unit->pilot == nullptr) return false;
        AddKillCount(unit->pilot, static_cast<uint16_t>(kills), 0);
        // The amount is passed as 16 bits, which holds up to 131 levels (65500 points).
        AddPilotExp(unit->pilot, static_cast<uint16_t>(levels * kExpPerParametaLevel));
        // Has to follow the experience grant, because the level is worked out from the experience
        // total.
        ResetPilotBattleState(unit);
        return true;
    }
    bool ResetTraining(int32_t pilotId) override { return ResetPilotTraining(pilotId); }
    bool TeamDissolution(int32_t robotId, int32_t pilotId) override {
        Coordinator* unit = MainListUnit(robotId, pilotId);
        // The squads are reset just when a unit was really taken from a slot. The null test comes
        // first, so the call is not made without a unit.
        if (unit == nullptr || Coordinator::TakeFromTagSlot(unit, 1) == nullptr) return false;
        rask::mt::ResetTagsOfKind(kDissolvedKind, kDissolvedKindFlags);
        return true;
    }
    // Moves a main list unit into the squad given by the slot index, names the squad and sets its
    // marks. The team edit and the sortie entry share it and differ just in the last bit set.
    bool ReassignUnitToSquad(const UnitEntryRecord& entry, bool setNoNoticeBit) override {
        TagDun* tag = rask::mt::GetTagByCombinedIndex(entry.slotIndex);
        Coordinator* unit = MainListUnit(entry.robotId, entry.pilotId);
        // Squad and unit are both looked up before the unit leaves its present squad, so a wrong
        // index or id changes nothing.
        if (tag == nullptr || unit == nullptr) return false;
        // The unit leaves its old slot before it is added to the new squad.
        Coordinator::TakeFromTagSlot(unit, 1);
        if (rask::mt::GetTagKindOfIndex(entry.slotIndex) == kCarrierSlotKind) {
            tag->State().modeWord |= kTagCarrierCheckedBit;
        }
        if (!tag->AddUnit(unit)) return false;
        // The owner is set just after the squad has accepted the unit, so the unit does not point
        // to a squad that refused it.
        unit->SetOwnerTag(tag);
        if (!tag->SetDisplayName(entry.squadName)) return false;
        // A robot whose linked flag is not set gets its relation tested, as kind 4 when the unit
        // holds a group record and as kind 0 when it does not.
        if (!::CheckLinkedIdsFlag(entry.robotId)) {
            ::TestUnitRelation(nullptr, entry.robotId, unit->GetGroupRecord() != nullptr ? 4 : 0);
        }
        // The two low option bits work separately: options 3 sets both the state flag and the
        // stage byte, options 2 just the byte.
        if ((entry.options & 1u) != 0) tag->State().stateFlags |= kTagEntryOptionBit;
        if ((entry.options & 2u) != 0) tag->State().stageFlagByte = kTagEntryMarkAll;
        // Bits are added with OR, so marks already on the squad stay; passing false does not clear
        // an earlier no-notice bit.
        if (setNoNoticeBit) tag->State().modeWord |= kTagNoNoticeBit;
        return true;
    }
};

GameUnitEntryModel g_gameModel;
// Null means that the game's own model is used.
UnitEntryModel* g_model = nullptr;

}  // namespace

UnitEntryModel& GetUnitEntryModel() { return g_model != nullptr ? *g_model : g_gameModel; }
// The pointer is stored without taking ownership, so the given model must outlive its use. Passing
// null goes back to the game's model.
void SetUnitEntryModel(UnitEntryModel* model) { g_model = model; }

// Builds the player squads that entries work on, after the game manager has been asked for its
// instance.
void PrepareRosterForEntries() {
    GameManager::Instance();
    rask::mt::BuildPlayerTags();
}
