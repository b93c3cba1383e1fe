/*
 * Keeps one shared table of robot and pilot id pairs for the units whose shape change is tracked,
 * plus a list of parked robot ids. Register fills a free entry, RecordChange rewrites an entry in
 * place when the unit takes another form, and TakeOff empties it; OnRequest turns numbered
 * requests into the same steps. The id -1 marks a free slot in both arrays, so searches for a
 * robot reject it first. Validate compares the table with the units that exist, and SaveTo and
 * LoadFrom copy both arrays to and from a byte image.
 */
#include <algorithm>
#include <cstring>

#include "data/coordinator.h"
#include "data/director/director_of_coordinator.h"
#include "data/forms/shape_change.h"
#include "data/lists/coordinator_finder.h"
#include "data/records/master_rows.h"
#include "data/roster/unit_services.h"

namespace vela::mt {

namespace {

ShapeChangeStateHolder* g_shapeChangeHolder = nullptr;

// Two pilot ids name the same pilot; -1 (no pilot) never matches, not even -1.
bool SamePilot(int32_t a, int32_t b) { return a != -1 && a == b; }

// A missing pilot object and one without a definition both become -1, so passing null to the
// setters below clears the pilot of an entry.
int32_t PilotIdOfObject(const PilotObject* pilot) {
    return pilot == nullptr || pilot->definition == nullptr ? -1 : pilot->definition->pilotId;
}

// Copies through memcpy so that the offset needs no alignment. The value keeps the machine's byte
// order, and the caller must have checked that at + 4 bytes fit.
void StoreField(std::span<uint8_t> bytes, size_t at, int32_t value) {
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

int32_t LoadField(std::span<const uint8_t> bytes, size_t at) {
    int32_t value = 0;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

// The robot ids of a's form list, pair list and reversed pair list other than a.
bool AnyRelatedFormIn(int32_t a, std::span<const int32_t> keys) {
    ShapeChangeIdList list;
    // The three builders share one signature, so a single loop covers them. `list` is reused
    // between rounds and is read only after a builder has answered true.
    for (auto builder : {FindFormList, FindPairSet1List, FindPairSet1ReversedList}) {
        if (!builder(a, list)) continue;
        for (int32_t id : list.ids) {
            if (id != -1 && id != a && std::ranges::find(keys, id) != keys.end()) return true;
        }
    }
    return false;
}

}  // namespace

// Created on the first call and owned by this file until DestroyInstance. Pointers kept from an
// earlier call dangle after that, and the next call starts again with a new holder.
ShapeChangeStateHolder* ShapeChangeStateHolder::Instance() {
    if (g_shapeChangeHolder == nullptr) g_shapeChangeHolder = new ShapeChangeStateHolder();
    return g_shapeChangeHolder;
}

void ShapeChangeStateHolder::DestroyInstance() {
    delete g_shapeChangeHolder;
    g_shapeChangeHolder = nullptr;
}

ShapeChangeEntry* ShapeChangeStateHolder::FindKey(int32_t robotId) {
    // Free entries hold -1 as their robot id, so without this test a unit without a robot would
    // match the first free entry and callers would write into it.
    if (robotId == -1) return nullptr;
    auto it = std::ranges::find(entries_, robotId, &ShapeChangeEntry::robotId);
    return it == entries_.end() ? nullptr : &*it;
}

bool ShapeChangeStateHolder::HasId(int32_t robotId) const {
    // The cast only lets the const method share the search; FindKey itself changes nothing and the
    // pointer is dropped here.
    return const_cast<ShapeChangeStateHolder*>(this)->FindKey(robotId) != nullptr;
}

// Both ids must match one entry. A unit without a pilot is not current even when its robot id is
// held, because SamePilot rejects -1.
bool ShapeChangeStateHolder::IsCurrentUnit(const Coordinator* unit) const {
    const int32_t robotId = Coordinator::GetRobotId(unit);
    const int32_t pilotId = Coordinator::GetPilotId(unit);
    return robotId != -1 && std::ranges::any_of(entries_, [&](const ShapeChangeEntry& e) {
               return e.robotId == robotId && SamePilot(e.pilotId, pilotId);
           });
}

bool ShapeChangeStateHolder::IsParked(int32_t robotId) const {
    return robotId != -1 && std::ranges::find(parked_, robotId) != parked_.end();
}

int32_t ShapeChangeStateHolder::CountKeys() const {
    return static_cast<int32_t>(std::ranges::count_if(entries_, [](const ShapeChangeEntry& e) { return e.robotId != -1; }));
}

const ShapeChangeEntry* ShapeChangeStateHolder::GetEntry(int32_t i) const {
    return i < 0 || i >= kEntryCount ? nullptr : &entries_[static_cast<size_t>(i)];
}

// Answers 3 when the unit was stored, 1 when its robot id is already held, 2 when another member
// of its group is held, and 4 when there is no usable unit or no free entry. Callers that need a
// new entry compare with 3, so these numbers must stay as they are.
int32_t ShapeChangeStateHolder::Register(const Coordinator* unit) {
    const int32_t robotId = Coordinator::GetRobotId(unit);
    if (unit == nullptr || robotId == -1) return 4;
    if (HasId(robotId)) return 1;
    // A group may hold just one key at a time. With a group {10, 11, 12} and 10 in the table,
    // registering 11 finds 10 and answers 2. Only the first `count` ids are looked at, since a
    // group of two does not use the third.
    if (const ShapeChangeGroup* group = GetGroup(robotId)) {
        for (int32_t i = 0; i < group->count; ++i) {
            const int32_t other = group->ids[static_cast<size_t>(i)];
            if (other != robotId && HasId(other)) return 2;
        }
    }
    auto it = std::ranges::find(entries_, -1, &ShapeChangeEntry::robotId);
    if (it == entries_.end()) return 4;
    *it = {robotId, Coordinator::GetPilotId(unit)};
    return 3;
}

// Rewrites a's entry with b's ids in the same slot, so the number of keys stays the same. It needs
// a pilot on b and a's robot id in the table; a's own pilot is not compared. On false nothing has
// changed.
bool ShapeChangeStateHolder::RecordChange(const Coordinator* a, const Coordinator* b) {
    const int32_t robotB = Coordinator::GetRobotId(b);
    const int32_t pilotB = Coordinator::GetPilotId(b);
    if (a == nullptr || b == nullptr || robotB == -1 || pilotB == -1) return false;
    ShapeChangeEntry* entry = FindKey(Coordinator::GetRobotId(a));
    if (entry == nullptr) return false;
    *entry = {robotB, pilotB};
    return true;
}

bool ShapeChangeStateHolder::RecordPairChange(const Coordinator* a, const Coordinator* b) {
    return IsPairedRobotIdSet1(Coordinator::GetRobotId(b)) && RecordChange(a, b);
}

// Takes the pilot out of each entry that names him but leaves the robot ids, so the forms stay
// tracked. A pilotId of -1 matches nothing and gives false.
bool ShapeChangeStateHolder::RemovePilot(int32_t pilotId) {
    bool any = false;
    for (ShapeChangeEntry& entry : entries_) {
        if (SamePilot(entry.pilotId, pilotId)) {
            entry.pilotId = -1;
            any = true;
        }
    }
    return any;
}

bool ShapeChangeStateHolder::TakeOff(const Coordinator* unit) {
    const int32_t robotId = Coordinator::GetRobotId(unit);
    ShapeChangeEntry* entry = FindKey(robotId);
    // Parking happens only for a unit that had an entry; an unknown robot id leaves both arrays
    // untouched.
    if (entry == nullptr) return false;
    *entry = ShapeChangeEntry{};
    // Only a pair-set-1 second member outside every group is parked.
    const bool parks = !IsGroupMember(robotId) && IsPairedRobotIdSet1(robotId) && !IsFirstOfRobotIdPairSet1(robotId);
    // The IsParked test keeps an id from taking two slots. When no slot is free the id is not
    // parked, and the answer is still true because the entry was emptied.
    if (parks && !IsParked(robotId)) {
        if (auto slot = std::ranges::find(parked_, -1); slot != parked_.end()) *slot = robotId;
    }
    return true;
}

bool ShapeChangeStateHolder::Unpark(int32_t robotId) {
    if (robotId == -1) return false;
    bool any = false;
    for (int32_t& id : parked_) {
        if (id == robotId) {
            id = -1;
            any = true;
        }
    }
    return any;
}

// Changes the pilot of the first entry that matches both ids of `pair`. An entry whose pilot is -1
// cannot be reached this way, since SamePilot rejects -1; SetPilotIfFree serves that case.
bool ShapeChangeStateHolder::SetPilotOfEntry(const ShapeChangeEntry& pair, int32_t pilotId) {
    if (pair.robotId == -1) return false;
    for (ShapeChangeEntry& entry : entries_) {
        if (entry.robotId == pair.robotId && SamePilot(entry.pilotId, pair.pilotId)) {
            entry.pilotId = pilotId;
            return true;
        }
    }
    return false;
}

void ShapeChangeStateHolder::ClearPilotOfEntry(int32_t robotId, int32_t pilotId) {
    SetPilotOfEntry({robotId, pilotId}, -1);
}

bool ShapeChangeStateHolder::SetPilotIfFree(int32_t robotId, int32_t pilotId) {
    ShapeChangeEntry* entry = FindKey(robotId);
    // True means that nothing stands in the way, which includes a robot that is not tracked. False
    // is kept for an entry that already has a pilot, even the same one.
    if (entry == nullptr) return true;
    if (entry->pilotId != -1) return false;
    entry->pilotId = pilotId;
    return true;
}

bool ShapeChangeStateHolder::SetPilotOfRobot(int32_t robotId, const PilotObject* pilot) {
    ShapeChangeEntry* entry = FindKey(robotId);
    if (entry == nullptr) return false;
    entry->pilotId = PilotIdOfObject(pilot);
    return true;
}

bool ShapeChangeStateHolder::AssignPilotToList(CoordinatorListMng& list, const PilotObject* pilot) {
    bool any = false;
    ListCoordIterator it(&list);
    for (Coordinator* unit = it.Current(); unit != nullptr; unit = it.Next()) {
        ShapeChangeEntry* entry = FindKey(Coordinator::GetRobotId(unit));
        // Only entries without a pilot are filled, so a pilot set earlier is kept. In
        // SetPilotOfRobot, by contrast, the old pilot is overwritten.
        if (entry != nullptr && entry->pilotId == -1) {
            entry->pilotId = PilotIdOfObject(pilot);
            any = true;
        }
    }
    return any;
}

bool ShapeChangeStateHolder::ClearPilotsOfList(CoordinatorListMng& list) {
    bool any = false;
    ListCoordIterator it(&list);
    for (Coordinator* unit = it.Current(); unit != nullptr; unit = it.Next()) {
        if (ShapeChangeEntry* entry = FindKey(Coordinator::GetRobotId(unit))) {
            entry->pilotId = -1;
            any = true;
        }
    }
    return any;
}

// Counts the entries changed, which OnRequest uses to see whether the old pilot was known at all.
// An oldPilotId of -1 changes none, while a newPilotId of -1 clears the matches.
int32_t ShapeChangeStateHolder::ReplacePilot(int32_t oldPilotId, int32_t newPilotId) {
    int32_t count = 0;
    for (ShapeChangeEntry& entry : entries_) {
        if (entry.robotId != -1 && SamePilot(entry.pilotId, oldPilotId)) {
            entry.pilotId = newPilotId;
            ++count;
        }
    }
    return count;
}

bool ShapeChangeStateHolder::RegisterGroupBase(const Coordinator* unit) {
    const int32_t robotId = Coordinator::GetRobotId(unit);
    // Robots without any shape change need no entry, so they count as handled.
    if (!HasAnyShapeChange(robotId)) return true;
    const ShapeChangeGroup* group = GetGroup(robotId);
    // Only the first id of a group may enter through here; the other members are turned away with
    // false. A robot outside every group goes on to Register, whose answer is not passed on.
    if (group != nullptr && group->ids[0] != robotId) return false;
    Register(unit);
    return true;
}

bool ShapeChangeStateHolder::ApplyGroupChange(const ShapeChangeGroupBlock& block) {
    const auto hasRobot = [](const std::array<Coordinator*, 21>& units) {
        return std::ranges::any_of(units, [](const Coordinator* u) { return Coordinator::GetRobotId(u) != -1; });
    };
    // Both sides need at least one unit with a robot id. The test comes before the table is
    // touched, so a half-filled block changes nothing.
    if (!hasRobot(block.changing) || !hasRobot(block.partners)) return false;
    // The changing units must leave the table before the partners enter. Otherwise a partner from
    // the same group would get 2 from Register, and the slots about to be freed could not be
    // reused.
    for (const Coordinator* unit : block.changing) {
        if (ShapeChangeEntry* entry = FindKey(Coordinator::GetRobotId(unit))) *entry = ShapeChangeEntry{};
    }
    ShapeChangeIdList row;
    for (const Coordinator* partner : block.partners) {
        // Empty partner slots and partners with a row list are passed over without an entry; the
        // rest must each be newly stored.
        if (partner == nullptr || FindRowList(Coordinator::GetRobotId(partner), row)) continue;
        if (Register(partner) != 3) return false;
    }
    return true;
}

// Answers whether the table fits the units in `allUnits`. It first drops pilots left in free
// entries, then looks for a unit behind each entry, and last checks that no two keys are forms of
// one robot.
bool ShapeChangeStateHolder::Validate(CoordinatorListMng& allUnits) {
    for (ShapeChangeEntry& entry : entries_) {
        if (entry.robotId == -1) entry.pilotId = -1;
    }
    CoordinatorFinder finder(&allUnits);
    for (const ShapeChangeEntry& entry : entries_) {
        if (entry.robotId == -1 && entry.pilotId == -1) continue;
        // The first entry without a matching unit ends the check: the services of the tracked
        // units are refreshed and the later form check is not run.
        if (!finder.HasRobotAndPilotIdPair(entry.robotId, entry.pilotId)) {
            Refresh(allUnits);
            return false;
        }
    }
    std::array<int32_t, kEntryCount> keys{};
    size_t n = 0;
    for (const ShapeChangeEntry& entry : entries_) {
        // Members of groups and of triple forms are left out of the form check. The array has room
        // for every entry, so n cannot run past its end.
        if (entry.robotId != -1 && !IsGroupMember(entry.robotId) && !IsTripleFormMember(entry.robotId)) {
            keys[n++] = entry.robotId;
        }
    }
    const std::span<const int32_t> outKeys(keys.data(), n);
    return std::ranges::none_of(outKeys, [&](int32_t a) { return AnyRelatedFormIn(a, outKeys); });
}

bool ShapeChangeStateHolder::Validate() {
    DirectorOfCoordinator* director = FindDirector();
    // With no director the check runs against an empty unit list instead of being skipped, so
    // pilots in free entries are still cleared.
    if (director != nullptr) return Validate(director->GetCoordinatorList());
    CoordinatorListMng none;
    return Validate(none);
}

void ShapeChangeStateHolder::Refresh(CoordinatorListMng& allUnits) {
    // With no key and no parked id there is nothing to refresh, so no finder is built.
    if (CountKeys() == 0 && std::ranges::all_of(parked_, [](int32_t id) { return id == -1; })) return;
    CoordinatorFinder finder(&allUnits);
    for (const ShapeChangeEntry& entry : entries_) {
        if (entry.robotId == -1) continue;
        RefreshUnitServices(finder.FindByRobotId(entry.robotId));
        // The pilot is looked up on his own, because the unit found by the robot id need not be
        // the one found by the pilot id.
        if (entry.pilotId != -1) RefreshUnitServices(finder.FindByPilotId(entry.pilotId));
    }
    for (int32_t id : parked_) {
        if (id != -1) RefreshUnitServices(finder.FindByRobotId(id));
    }
}

bool ShapeChangeStateHolder::GroupHasOtherUnit(int32_t robotId, CoordinatorListMng& units) const {
    const ShapeChangeGroup* shared = GetGroup(robotId);
    if (shared == nullptr) return false;
    // GetGroup hands out a shared static record that its next call overwrites, so the loop works
    // on a copy.
    const ShapeChangeGroup group = *shared;
    CoordinatorFinder finder(&units);
    for (int32_t i = 0; i < group.count; ++i) {
        const int32_t id = group.ids[static_cast<size_t>(i)];
        if (id != robotId && finder.HasRobotId(id)) return true;
    }
    return false;
}

// Applies one request to the table; kinds without a case change nothing and answer true. False
// comes only from kind 4, when the new robot could not be stored, and from kinds 3 and 13, when a
// pilot is missing for a robot already held.
bool ShapeChangeStateHolder::OnRequest(const ShapeChangeRequest& request, CoordinatorListMng& units) {
    CoordinatorFinder finder(&units);
    switch (request.kind) {
        case 0:
            // A robot is not registered while `units` holds another member of its group, so the
            // group keeps a single key.
            if (HasAnyShapeChange(request.robotId) && !GroupHasOtherUnit(request.robotId, units)) {
                Register(finder.FindByRobotAndPilotId(request.robotId, request.pilotId));
            }
            return true;
        case 4: {
            // With a new pilot but no new robot, the request only swaps pilots, and the robot ids
            // stay as they are.
            if (request.secondRobotId == -1 && request.secondPilotId != -1) {
                if (request.pilotId != -1) ReplacePilot(request.pilotId, request.secondPilotId);
                return true;
            }
            // The old robot's entry goes first, because Register would answer 2 if the new robot
            // belongs to the same group.
            if (ShapeChangeEntry* entry = FindKey(request.robotId)) *entry = ShapeChangeEntry{};
            Unpark(request.robotId);
            Coordinator* unit = nullptr;
            if (HasAnyShapeChange(request.secondRobotId) && !GroupHasOtherUnit(request.secondRobotId, units)) {
                const int32_t pilotId = request.secondPilotId != -1 ? request.secondPilotId : request.pilotId;
                unit = finder.FindByRobotAndPilotId(request.secondRobotId, pilotId);
                // The exact pair is tried first; then any unit with the new robot id will do. If
                // that finds none either, Register gets null, answers 4 and the request fails.
                if (unit == nullptr) unit = finder.FindByRobotId(request.secondRobotId);
                if (Register(unit) != 3) return false;
            }
            // When the request names a new robot but no new pilot, the pilot that Register stored
            // is left alone.
            if (unit != nullptr && !(request.secondRobotId != -1 && request.secondPilotId == -1)) {
                const int32_t unitPilot = Coordinator::GetPilotId(unit);
                // Entries that name the old pilot are moved to the unit's pilot. If there were
                // none, which is also the result for an old pilot of -1, the unit's own entry is
                // set directly.
                if (ReplacePilot(request.pilotId, unitPilot) == 0) {
                    if (ShapeChangeEntry* own = FindKey(Coordinator::GetRobotId(unit))) own->pilotId = unitPilot;
                }
            }
            return true;
        }
        case 3:
        case 13: {
            Coordinator* unit = finder.FindByRobotAndPilotId(request.robotId, request.pilotId);
            if (!HasAnyShapeChange(request.robotId) || unit == nullptr) return true;
            if (ShapeChangeEntry* entry = FindKey(request.robotId)) {
                // An entry is carried to a new pilot only when both the stored and the requested
                // pilot exist. ReplacePilot then moves each entry of the old pilot, not just this
                // robot's.
                if (entry->pilotId == -1 || request.pilotId == -1) return false;
                ReplacePilot(entry->pilotId, request.pilotId);
                return true;
            }
            ShapeChangeOptions options;
            CollectShapeChangeOptions(request.robotId, options);
            for (const ShapeChangeIdList& option : options) {
                // Options are read up to the first with count 0. If a robot named in one of them
                // already has a key, that key stands for the unit and no second one is made. The
                // -1 padding is harmless, as HasId(-1) is false.
                if (option.count == 0) break;
                if (HasId(option.first) || std::ranges::any_of(option.ids, [&](int32_t id) { return HasId(id); })) {
                    return true;
                }
            }
            Register(unit);
            return true;
        }
        case 5:
        case 10:
            if (ShapeChangeEntry* entry = FindKey(request.robotId)) *entry = ShapeChangeEntry{};
            Unpark(request.robotId);
            return true;
        default: return true;
    }
}

// Answers 1 when no key is held, 3 when the image is too small and 2 when written. The first two
// leave the image untouched; parked ids alone do not cause a write.
int32_t ShapeChangeStateHolder::SaveTo(std::span<uint8_t> image) const {
    if (CountKeys() == 0) return 1;
    if (image.size() < kImageSize) return 3;
    size_t at = 0;
    // Each entry takes 8 bytes, robot id then pilot id, so entry 2 lies at bytes 16 and 20. The
    // parked ids follow at 4 bytes each. LoadFrom reads in the same order, so both must change
    // together.
    for (const ShapeChangeEntry& entry : entries_) {
        StoreField(image, at, entry.robotId);
        StoreField(image, at + 4, entry.pilotId);
        at += 8;
    }
    for (int32_t id : parked_) {
        StoreField(image, at, id);
        at += 4;
    }
    return 2;
}

// Answers 13 for an image that is too small, with the table unchanged, and 12 after loading.
// Loading replaces both arrays entirely and does not compare them with existing units; Validate
// does that.
int32_t ShapeChangeStateHolder::LoadFrom(std::span<const uint8_t> image) {
    if (image.size() < kImageSize) return 13;
    size_t at = 0;
    for (ShapeChangeEntry& entry : entries_) {
        entry = {LoadField(image, at), LoadField(image, at + 4)};
        at += 8;
    }
    for (int32_t& id : parked_) {
        id = LoadField(image, at);
        at += 4;
    }
    return 12;
}

void InitElementChangeInfo(ElementChangeInfo& info) {
    info.first = nullptr;
    info.second = nullptr;
    info.firstRobotId = -1;
    info.secondRobotId = -1;
    info.firstUnits.Clear();
    info.secondUnits.Clear();
}

bool CanElementChange(const Coordinator*) { return false; }

bool PrepareElementChange(const Coordinator*, ElementChangeInfo& info) {
    // The record is reset even though the answer is false, so a caller does not read units from an
    // earlier use.
    InitElementChangeInfo(info);
    return false;
}

}  // namespace vela::mt

namespace rask::mt {

namespace {
ElementChange* g_elementChange = nullptr;
}

ElementChange* ElementChange::Instance() {
    if (g_elementChange == nullptr) g_elementChange = new ElementChange();
    return g_elementChange;
}

void ElementChange::DestroyInstance() {
    delete g_elementChange;
    g_elementChange = nullptr;
}

}  // namespace rask::mt
