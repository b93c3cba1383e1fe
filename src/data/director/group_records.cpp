/*
 * Hands out reference-counted group records from a fixed pool, so that units of related robots in
 * one container list can point at the same record. AttachGroupRecord first looks for a relative's
 * record through FindSharedGroupRecord and takes a fresh one when there is none. ActivateUnitGroup
 * attaches a record in this way if needed, then writes position and state into it. A count of zero
 * marks a record as free, so a unit's pointer and the count must change together.
 */
#include "data/director/group_records.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "data/forms/shape_change_catalogue.h"
#include "data/lists/list_iterators.h"
#include "data/director/director_of_coordinator.h"
#include "data/records/data_model_state.h"
#include "data/squads/tag_dun.h"
#include "data/units/container_of_coordinator.h"

RobotGroupRecord* GetRobotGroupPool() { return GetDataModelState().groupRecords; }

RobotGroupRecord* AllocRobotGroupRecord() {
    RobotGroupRecord* pool = GetRobotGroupPool();
    for (int i = 0; i < kRobotGroupRecordCount; ++i) {
        if (pool[i].referenceCount == 0) {
            // Releasing a record leaves its contents in place, so they are wiped here before the
            // next owner sees them. The count starts at 1 for the caller, who must not add another
            // reference.
            std::memset(&pool[i], 0, sizeof pool[i]);
            pool[i].referenceCount = 1;
            return &pool[i];
        }
    }
    return nullptr;
}

RobotGroupRecord* GetRobotGroupRecordAt(int32_t index) {
    // Only the low 16 bits count: -1 becomes 65535 and gives null, while 65541 would wrap to 5.
    const auto position = static_cast<uint16_t>(index);
    return position < kRobotGroupRecordCount ? &GetRobotGroupPool()[position] : nullptr;
}

// Compares addresses one by one, so null or a pointer from outside the pool simply gives -1.
int32_t GetRobotGroupRecordIndex(const RobotGroupRecord* record) {
    const RobotGroupRecord* pool = GetRobotGroupPool();
    for (int i = 0; i < kRobotGroupRecordCount; ++i) {
        if (&pool[i] == record) return i;
    }
    return -1;
}

void AddRefGroupRecord(RobotGroupRecord& record) { ++record.referenceCount; }

void ReleaseGroupRecordRef(RobotGroupRecord& record) {
    // The count stops at zero, so one release too many leaves the record free instead of wrapping
    // to a large count.
    if (record.referenceCount > 0) --record.referenceCount;
}

void ResetRobotGroupRecords() {
    RobotGroupRecord* pool = GetRobotGroupPool();
    for (int i = 0; i < kRobotGroupRecordCount; ++i) {
        pool[i].referenceCount = 0;
        // Clears bit 0 alone, so 0xFF becomes 0xFE; the other fields keep their values.
        pool[i].flagByte &= static_cast<uint8_t>(~1u);
    }
}

void ClearRobotGroupRecordPool() {
    RobotGroupRecord* pool = GetRobotGroupPool();
    for (int i = 0; i < kRobotGroupRecordCount; ++i) {
        pool[i].referenceCount = 0;
        // Keeps just the low two bits, the reverse of the reset above: 0xFF becomes 0x03.
        pool[i].flagByte &= 0x03;
        pool[i].startupClearedByte = 0;
    }
}

void NumberRobotGroupRecords() {
    RobotGroupRecord* pool = GetRobotGroupPool();
    for (int i = 0; i < kRobotGroupRecordCount; ++i) pool[i].groupKey = static_cast<int16_t>(i);
}

// Rebuilds the counts from the units' pointers, ignoring the old ones: three units holding record
// 7 give it a count of 3. A record that no listed unit holds becomes free.
void RecountRobotGroupRecords(const CoordinatorListMng& units) {
    RobotGroupRecord* pool = GetRobotGroupPool();
    for (int i = 0; i < kRobotGroupRecordCount; ++i) pool[i].referenceCount = 0;
    vela::mt::ListCoordIterator walk(units);
    for (vela::mt::Coordinator* unit = walk.Current(); unit != nullptr; unit = walk.Next()) {
        const int32_t index = GetRobotGroupRecordIndex(unit->GetGroupRecord());
        // Units without a record give index -1 and are skipped. The count stops at 255 rather than
        // wrapping to 0, which would mark a used record as free.
        if (index >= 0 && pool[index].referenceCount < UINT8_MAX) ++pool[index].referenceCount;
    }
}

namespace vela::mt {

void Coordinator::ReleaseGroupRecord() {
    // With the pointer cleared below, a second call ends here and cannot drop the count twice.
    if (group == nullptr) return;
    ReleaseGroupRecordRef(*group);
    group = nullptr;
}

namespace {

// The first unit of the list with the robot id that holds a record.
RobotGroupRecord* FindHeldRecord(CoordinatorListMng& list, int32_t robotId) {
    // Walking a copy leaves the cursor of the original list alone, in case a caller is in the
    // middle of its own walk.
    CoordinatorListMng copy;
    list.CopyTo(copy);
    copy.SetCursor(-1);
    while (Coordinator* other = copy.Next()) {
        if (Coordinator::GetRobotId(other) == robotId && other->GetGroupRecord() != nullptr) {
            return other->GetGroupRecord();
        }
    }
    return nullptr;
}

RobotGroupRecord* TryRelation(bool (*test)(int32_t, ShapeChangeIdList&), CoordinatorListMng& list, int32_t robotId) {
    ShapeChangeIdList relation;
    // Without a relation the answer is null even if a unit with the same robot id holds a record;
    // that match counts only for related robots, after their relatives.
    if (!test(robotId, relation)) return nullptr;
    for (int32_t id : relation.ids) {
        if (id == -1) continue;
        if (RobotGroupRecord* record = FindHeldRecord(list, id)) return record;
    }
    return FindHeldRecord(list, robotId);
}

// The row's partners (its ids after the base).
bool InMembers(int32_t robotId, const std::array<int32_t, 7>& row) {
    // The -1 test keeps a unit without a robot from matching a -1 in the row.
    return robotId != -1 && std::find(row.begin() + 1, row.end(), robotId) != row.end();
}

RobotGroupRecord* TryRobotIdGroup(CoordinatorListMng& list, int32_t robotId) {
    std::array<int32_t, 7> members{};
    if (!FindRow(robotId, members)) return nullptr;
    const int32_t groupId = members[0];
    // Partners are shut out unless exempt. With base 100 and partners 101 (exempt) and 102 (not),
    // units of 100 and 101 can share a record, while 102 gets null here and its record is passed
    // over below.
    if (InMembers(robotId, members) && !IsGroupExemptRobot(robotId)) return nullptr;
    CoordinatorListMng copy;
    list.CopyTo(copy);
    copy.SetCursor(-1);
    while (Coordinator* other = copy.Next()) {
        if (other->GetGroupRecord() == nullptr) continue;
        const int32_t id = Coordinator::GetRobotId(other);
        if (id == groupId || (InMembers(id, members) && IsGroupExemptRobot(id))) return other->GetGroupRecord();
    }
    return nullptr;
}

bool NeverRelated(int32_t, ShapeChangeIdList&) { return false; }

}  // namespace

// Searches only the container list that holds the unit, so relatives in other lists do not count.
// The first hit wins: the tests in table order, then the robot-id group, then pair set 2.
RobotGroupRecord* FindSharedGroupRecord(Coordinator* unit) {
    if (unit == nullptr || unit->robot == nullptr) return nullptr;
    const int32_t robotId = Coordinator::GetRobotId(unit);
    DirectorOfCoordinator* director = FindDirector();
    ContainerOfCoordinator* container = director != nullptr ? director->GetContainer() : nullptr;
    CoordinatorListMng* list = container != nullptr ? container->FindListOf(unit) : nullptr;
    if (list == nullptr) return nullptr;
    constexpr bool (*kTests[])(int32_t, ShapeChangeIdList&) = {FindFormList, FindPairSet1List,
                                                              FindPairSet1ReversedList, NeverRelated, NeverRelated};
    for (auto* test : kTests) {
        if (RobotGroupRecord* record = TryRelation(test, *list, robotId)) return record;
    }
    if (RobotGroupRecord* record = TryRobotIdGroup(*list, robotId)) return record;
    return TryRelation(FindPairSet2List, *list, robotId);
}

// A pilot is required but a robot is not: a pilot-only unit finds nothing to share and gets a new
// record.
int32_t AttachGroupRecord(Coordinator* unit) {
    if (unit == nullptr || unit->pilot == nullptr) return kGroupAttachNoPilot;
    if (unit->GetGroupRecord() != nullptr) return kGroupAttachAlreadyHeld;
    if (RobotGroupRecord* shared = FindSharedGroupRecord(unit)) {
        // A second unit takes the count from 1 to 2; the new-record path below skips this because
        // allocation already counted its unit.
        AddRefGroupRecord(*shared);
        unit->SetGroupRecord(shared);
        return kGroupAttachShared;
    }
    RobotGroupRecord* record = AllocRobotGroupRecord();
    if (record == nullptr) return kGroupAttachPoolFull;
    unit->SetGroupRecord(record);
    return kGroupAttachNew;
}

bool AttachGivenGroupRecord(RobotGroupRecord* record, Coordinator* unit) {
    // A refusal comes before the count is raised, so it leaves the record unchanged.
    if (record == nullptr || unit == nullptr || unit->GetGroupRecord() != nullptr) return false;
    AddRefGroupRecord(*record);
    unit->SetGroupRecord(record);
    return true;
}

// Answers 1 when every unit took the record, 2 when there is none to share, 3 for an empty list
// and 4 when some unit already held one. If `unit` is itself in the list, it is refused and the
// answer is 4.
int32_t ShareGroupRecordWithList(Coordinator* unit, CoordinatorListMng& list) {
    if (unit == nullptr || unit->GetGroupRecord() == nullptr) return 2;
    if (list.Count() == 0) return 3;
    bool someHeld = false;
    CoordinatorListMng copy;
    list.CopyTo(copy);
    copy.SetCursor(-1);
    while (Coordinator* other = copy.Next()) {
        if (!AttachGivenGroupRecord(unit->GetGroupRecord(), other)) someHeld = true;
    }
    return someHeld ? 4 : 1;
}

}  // namespace vela::mt

bool ActivateUnitGroup(vela::mt::Coordinator* unit, const ActivationRequest& request) {
    if (unit == nullptr) return false;
    if (unit->GetGroupRecord() == nullptr) {
        const int32_t code = vela::mt::AttachGroupRecord(unit);
        // Past this test the unit holds a record, which the dereference below relies on.
        if (code != kGroupAttachAlreadyHeld && code != kGroupAttachNew && code != kGroupAttachShared) return false;
    }
    RobotGroupRecord& record = *unit->GetGroupRecord();
    // Sets bit 3 and clears bit 0, so 5 becomes 12. The record may be shared, so these writes show
    // for the other units holding it too.
    record.stateWord = (record.stateWord | 8u) & ~1u;
    record.active = 1;
    // The casts keep the low 16 bits of the position and the low 8 bits of the facing.
    record.cellX = static_cast<uint16_t>(request.x);
    record.cellY = static_cast<uint16_t>(request.y);
    record.facing = static_cast<uint8_t>(request.facing);
    return true;
}

bool ActivateTagLeaderGroup(rask::mt::TagDun* tag, const ActivationRequest& request) {
    if (tag == nullptr || tag->Unit() == nullptr) return false;
    return ActivateUnitGroup(tag->Unit(), request);
}
