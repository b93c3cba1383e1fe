/*
 * Carries out one roster change at a time: Execute checks the request's pointers, bundles them
 * into a Work and switches on the kind to one operation in the unnamed namespace. The operations
 * find units by robot and pilot id, then move, split, join or release them through the container
 * and the director, and several also update the pilot relation table and the shape-change holder.
 * The roster wrapper is a shared singleton, so an operation hands it the affected units before
 * calling Notify. AfterExecute is a separate step that passes the finished request to the relation
 * table and the holder.
 */
#include "data/roster/regist_manager.h"

#include "data/crews/pilot_relation.h"
#include "data/forms/shape_change.h"
#include "data/forms/shape_change_ops.h"
#include "data/heap_singleton.h"
#include "data/lists/coordinator_finder.h"
#include "data/roster/robot_servicer.h"
#include "data/roster/servicers.h"
#include "data/roster/wrap_dabrin.h"
#include "data/units/container_of_coordinator.h"

namespace vela::mt {

namespace {

RegistRequest g_request;

// Takes the upper 16 bits of an id. The unsigned cast makes the shift fill with zeros, so
// 0x9b900005 gives 0x9b90 and not a negative number.
int32_t CategoryOf(int32_t id) { return static_cast<int32_t>(static_cast<uint32_t>(id) >> 16); }

// Passes on the record's own kind, which is a separate field from the request's kind that Execute
// switches on.
RelationRequest ToRelationRequest(const ChangeRecord& record) {
    return RelationRequest{record.robotId, record.pilotId, static_cast<uint16_t>(record.kind), record.flags};
}

// The working set of one request.
struct Work {
    // Borrowed for the length of one Execute call. The unit may be null; the record, director and
    // container were checked before they were bound here.
    const ChangeRecord& record;
    Coordinator* unit;
    DirectorOfCoordinator& director;
    ContainerOfCoordinator& container;

    // The three list accessors dereference the container's pointers directly, so the container
    // must already have its lists.
    CoordinatorListMng& List1() { return *container.GetLists(); }
    CoordinatorListMng& List2() { return *container.GetSecondList(); }
    CoordinatorListMng& List3() { return *container.GetThirdList(); }
    // The director's list is a different scope from the lookups below, which search the
    // container's lists 1..3.
    CoordinatorListMng& AllUnits() { return director.GetCoordinatorList(); }
    // Bit 0 of the flags picks list 1; without it a unit goes to list 2.
    bool ToFirst() const { return (record.flags & 1) != 0; }

    // The units of lists 1..3 with the id.
    bool CollectRobot(int32_t robotId, CoordinatorListMng& out) {
        // Cleared before the id test, so that with id -1 the caller gets an empty list as well as
        // false. Callers that ignore the result and reuse a list rely on this.
        out.Clear();
        return robotId != -1 && container.CollectByKey(robotId, out);
    }
    bool CollectPilot(int32_t pilotId, CoordinatorListMng& out) {
        out.Clear();
        return pilotId != -1 && container.CollectByPilotId(pilotId, out);
    }
    // With several matches the first collected unit is taken. Null stands both for id -1 and for
    // no match.
    Coordinator* FirstRobot(int32_t robotId) {
        CoordinatorListMng found;
        return CollectRobot(robotId, found) ? found.First() : nullptr;
    }
    Coordinator* FirstPilot(int32_t pilotId) {
        CoordinatorListMng found;
        return CollectPilot(pilotId, found) ? found.First() : nullptr;
    }
    // The unit of lists 1..3 with both ids.
    Coordinator* WithBoth(int32_t robotId, int32_t pilotId) {
        // Searched in the order 1, 2, 3, so a match in list 1 wins over one in a later list.
        CoordinatorListMng* lists[3] = {&List1(), &List2(), &List3()};
        for (CoordinatorListMng* list : lists) {
            if (Coordinator* unit = CoordinatorFinder(list).FindByRobotAndPilotId(robotId, pilotId)) return unit;
        }
        return nullptr;
    }
};

bool Notify(int32_t index, const ChangeRecord& record) { return WrapDabrin::Instance()->Notify(index, record); }

// The ids of a set-3 form list or of the row table's row for the robot.
bool FindFormOrRow(int32_t robotId, ShapeChangeIdList& ids) {
    // The row table is asked both when the robot is outside set 3 and when set 3 has no form list
    // for it.
    if (IsPairedRobotIdSet3(robotId) && FindFormList(robotId, ids)) return true;
    return FindRowList(robotId, ids);
}

bool IdInList(const ShapeChangeIdList& ids, int32_t id) {
    // Without this test a unit that has no robot id would match a list slot holding -1.
    if (id == -1) return false;
    if (ids.first == id) return true;
    for (int32_t other : ids.ids) {
        if (other == id) return true;
    }
    return false;
}

// The units of `source` whose robot id is in the list.
void CollectUnitsOfIds(const ShapeChangeIdList& ids, CoordinatorListMng& source, CoordinatorListMng& out) {
    // Appends without clearing `out`, which lets DeactivateUnit gather the units of lists 1 and 2
    // into one list by two calls.
    ListCoordIterator it(&source);
    for (Coordinator* unit = it.Current(); unit != nullptr; unit = it.Next()) {
        if (IdInList(ids, Coordinator::GetRobotId(unit))) out.Append(unit);
    }
}

bool ListsHold(const CoordinatorListMng& list, const Coordinator* unit) {
    return CoordinatorFinder(const_cast<CoordinatorListMng*>(&list)).Contains(unit);
}

// Kind 0.
void ShareGroupPilot(Work& w, Coordinator* unit) {
    // Looks for another unit among the robot's combination partners that already has a pilot, and
    // gives that pilot to the newly placed unit.
    const int32_t robotId = Coordinator::GetRobotId(unit);
    if (!IsPairedRobotIdSet1(robotId)) return;
    const int32_t pilotId = Coordinator::GetPilotId(unit);
    const auto lenderOf = [&](int32_t id) -> Coordinator* {
        // The robot's own id is skipped, as the id tables may name it too. If the unit has a pilot
        // id, only a lender with the same pilot id counts; if it has none, the first partner with
        // a pilot will do.
        if (id == -1 || id == robotId) return nullptr;
        CoordinatorListMng found;
        w.CollectRobot(id, found);
        ListCoordIterator it(&found);
        for (Coordinator* other = it.Current(); other != nullptr; other = it.Next()) {
            if (other == unit || other->pilot == nullptr) continue;
            if (pilotId == -1 || Coordinator::GetPilotId(other) == pilotId) return other;
        }
        return nullptr;
    };
    Coordinator* lender = nullptr;
    ShapeChangeIdList pair;
    // The pair list is tried first, its `first` id before the 21 others. The group table follows
    // whenever no lender was found, even if a pair list existed.
    if (FindPairSet1List(robotId, pair)) {
        lender = lenderOf(pair.first);
        for (int32_t i = 0; lender == nullptr && i < 21; ++i) lender = lenderOf(pair.ids[i]);
    }
    if (lender == nullptr) {
        if (const ShapeChangeGroup* group = GetGroup(robotId)) {
            for (int32_t i = 0; lender == nullptr && i < group->count && i < 3; ++i) lender = lenderOf(group->ids[i]);
        }
    }
    if (lender == nullptr) return;
    // The slot is emptied first so that it is free for the lender's pilot. This replaces the
    // unit's own pilot even when both have the same id.
    unit->ClearPilot();
    unit->SetPilotIfFree(lender->pilot);
}

bool PlaceUnit(Work& w) {
    Coordinator* unit = w.unit;
    if (unit == nullptr) return false;
    const bool placed = w.ToFirst() ? w.container.PlaceInList1(unit) : w.container.PlaceInList2(unit);
    if (!placed) return false;
    // The pilot is settled before the wrapper is told, so the notification already finds the unit
    // with its final pilot.
    ShareGroupPilot(w, unit);
    WrapDabrin::Instance()->SetUnit(unit);
    Notify(0, w.record);
    return true;
}

// Kind 1.
bool ActivateUnit(Work& w) {
    // Remembers list 3 as it was, so that the units that left can be worked out at the end
    // whichever branch moved them.
    CoordinatorListMng before;
    w.List3().CopyTo(before);
    Coordinator* unit = CoordinatorFinder(&w.List3()).FindByRobotAndPilotId(w.record.robotId, w.record.pilotId);
    if (unit == nullptr) return false;
    const int32_t robotId = Coordinator::GetRobotId(unit);
    bool result = false;
    ShapeChangeIdList ids;
    CoordinatorListMng group;
    // Three cases: a listed robot takes along the list 3 units named in its form or row list, a
    // shape-change robot with a linked group of at least two moves by group, and otherwise the
    // unit moves alone. The first case answers true whatever the single moves return.
    if (IsListedPilotRobot(ToRelationRequest(w.record)) && FindFormOrRow(robotId, ids)) {
        CoordinatorListMng members;
        CollectUnitsOfIds(ids, w.List3(), members);
        ListCoordIterator it(&members);
        for (Coordinator* member = it.Current(); member != nullptr; member = it.Next()) {
            MoveUnitFromThird(w.container, w.ToFirst(), member);
        }
        result = true;
    } else if (IsShapeChangeRobot(robotId) && CollectLinkedGroup(unit, group, w.List3()) && group.Count() > 1) {
        CoordinatorListMng moving;
        // A unit with robot and pilot takes only the matching group members along, a record with
        // just a pilot id moves this unit alone, and otherwise the whole group moves.
        if (unit->HasRobotAndPilot()) {
            MatchGroupInList(unit, group, w.List3(), moving);
        } else if (w.record.HasPilotIdOnly()) {
            moving.Append(unit);
        } else {
            group.CopyTo(moving);
        }
        result = moving.Count() != 0;
        ListCoordIterator it(&moving);
        for (Coordinator* member = it.Current(); member != nullptr; member = it.Next()) {
            // The first failed move ends the loop with false, but the members moved before it stay
            // where they are now.
            if (!MoveUnitFromThird(w.container, w.ToFirst(), member)) {
                result = false;
                break;
            }
        }
    } else {
        result = MoveUnitFromThird(w.container, w.ToFirst(), unit);
    }
    CoordinatorListMng left;
    ListCoordIterator it(&before);
    // Compares with the snapshot to report what really left list 3, so a move that stopped halfway
    // is reported correctly too.
    for (Coordinator* member = it.Current(); member != nullptr; member = it.Next()) {
        if (!ListsHold(w.List3(), member)) left.Append(member);
    }
    WrapDabrin::Instance()->SetList(&left);
    Notify(1, w.record);
    return result;
}

// Kind 2.
bool DeactivateUnit(Work& w) {
    Coordinator* located = nullptr;
    const int32_t where = LocateUnitByIds(w.container, w.record, &located);
    // Only a unit standing in list 1 or 2 can be deactivated; one already in list 3 answers false.
    if (where != 1 && where != 2) return false;
    // Both snapshots must be taken before a unit is created or split below, or the new units would
    // not show up as changes.
    CoordinatorListMng allBefore;
    CoordinatorListMng thirdBefore;
    w.AllUnits().CopyTo(allBefore);
    w.List3().CopyTo(thirdBefore);
    Coordinator* unit = nullptr;
    if (w.record.HasBothIds()) {
        unit = w.WithBoth(w.record.robotId, w.record.pilotId);
    } else if (w.record.HasPilotIdOnly()) {
        unit = w.FirstPilot(w.record.pilotId);
    } else {
        unit = w.FirstRobot(w.record.robotId);
    }
    if (unit == nullptr) unit = CreateAndPlaceUnit(w.record, w.director, w.container);
    if (unit == nullptr) return false;
    const int32_t robotId = Coordinator::GetRobotId(unit);
    bool result = false;
    ShapeChangeIdList ids;
    CoordinatorListMng group;
    // A group of one in list 1 does not count as a group; list 2 is then asked.
    const bool inFirst = CollectLinkedGroup(unit, group, w.List1()) && group.Count() > 1;
    if (!inFirst) CollectLinkedGroup(unit, group, w.List2());
    if (IsListedPilotRobot(ToRelationRequest(w.record)) && FindFormOrRow(robotId, ids)) {
        CoordinatorListMng members;
        CollectUnitsOfIds(ids, w.List1(), members);
        CollectUnitsOfIds(ids, w.List2(), members);
        MoveListUnitsToThird(w.container, members, w.List1());
        MoveListUnitsToThird(w.container, members, w.List2());
        result = true;
    } else if (IsShapeChangeRobot(robotId) && group.Count() > 1) {
        if (w.record.HasBothIds()) {
            CoordinatorListMng matching;
            MatchGroupInList(unit, group, w.List1(), matching);
            result = MoveUnitsToThird(w.container, matching);
        } else {
            CoordinatorListMng split;
            // With only one id in the record the group's pilots are split off first. Then just the
            // named side moves: the first split unit for a pilot id, the group itself for a robot
            // id.
            SplitPilotsOfList(w.director, group, split);
            KeepFirstPilotUnit(w.director, split);
            result = w.record.HasPilotIdOnly() ? MoveUnitToThird(w.container, split.First())
                                               : MoveUnitsToThird(w.container, group);
        }
    } else {
        // When the record names only one half of a complete unit, that half is split off and moved
        // while the other stays. If the director returns null, the unit moves whole.
        if (unit->HasRobotAndPilot()) {
            if (w.record.HasPilotIdOnly()) {
                if (Coordinator* split = w.director.DetachPilot(unit)) unit = split;
            } else if (w.record.HasRobotIdOnly()) {
                if (Coordinator* split = w.director.DetachRobot(unit)) unit = split;
            }
        }
        result = MoveUnitToThird(w.container, unit);
    }
    CoordinatorListMng changed;
    // A change in the director's units, such as a unit added by creation or splitting, is reported
    // first. Only when there is none does the report fall back to the change in list 3.
    CoordinatorListMng::DifferenceTo(w.AllUnits(), allBefore, changed);
    if (changed.Count() == 0) CoordinatorListMng::DifferenceTo(w.List3(), thirdBefore, changed);
    WrapDabrin::Instance()->SetList(&changed);
    Notify(2, w.record);
    return result;
}

// Kinds 3 and 13.
bool TransferPilot(Work& w) {
    const ChangeRecord& r = w.record;
    if (!r.HasBothIds()) return false;
    // Robot and pilot already share a unit, so the transfer counts as done and nothing is touched.
    if (w.WithBoth(r.robotId, r.pilotId) != nullptr) return true;
    Coordinator* p = w.FirstRobot(r.robotId);
    CoordinatorListMng pilotUnits;
    w.CollectPilot(r.pilotId, pilotUnits);
    PilotRelationInfo* relations = PilotRelationInfo::Instance();
    // The pilot's units leave the relation table before the list 1 checks below, so a false answer
    // from those checks does not restore them.
    ListCoordIterator each(&pilotUnits);
    for (Coordinator* unit = each.Current(); unit != nullptr; unit = each.Next()) relations->RemoveUnit(unit);
    Coordinator* q = pilotUnits.First();
    if (p == nullptr || q == nullptr || !ListsHold(w.List1(), p) || !ListsHold(w.List1(), q)) return false;
    if (p == q) return true;
    CoordinatorListMng group;
    CollectLinkedGroup(p, group, w.List1());
    // Read before the split below, which takes the pilots off the group.
    const int32_t previousPilot = Coordinator::GetPilotId(p);
    CoordinatorListMng groupPilots;
    CoordinatorListMng movedPilots;
    // Both sides are split: the target group gives up its old pilots, and the pilot's present
    // units give up the pilot to be moved. Each result is then cut back, and the first moved unit
    // supplies the pilot.
    SplitPilotsOfList(w.director, group, groupPilots);
    SplitPilotsOfList(w.director, pilotUnits, movedPilots);
    KeepFirstPilotUnit(w.director, groupPilots);
    KeepFirstPilotUnit(w.director, movedPilots);
    Coordinator* moved = movedPilots.First();
    if (moved == nullptr) return false;
    ListCoordIterator it(&group);
    for (Coordinator* member = it.Current(); member != nullptr; member = it.Next()) {
        // Members that still have a pilot after the split keep it. The holder is updated only for
        // members with a robot, since its entry is set by robot id.
        if (member->pilot != nullptr) continue;
        member->SetPilotIfFree(moved->pilot);
        if (member->robot != nullptr) {
            ShapeChangeStateHolder::Instance()->SetPilotIfFree(Coordinator::GetRobotId(member),
                                                               Coordinator::GetPilotId(member));
        }
    }
    if (previousPilot != -1) relations->MoveUnitToPilotEntry(group.First(), previousPilot);
    // Released last, because the loop above still reads the pilot from this unit.
    ReleaseGivenUnit(w.director, moved);
    return true;
}

// Runs the same transfer as kind 3, but with the relation table recording. The reserved mains are
// created before recording stops, and even after a failed transfer; a result of 2 turns a
// successful transfer into a failure.
bool TransferPilotRecorded(Work& w) {
    PilotRelationInfo* relations = PilotRelationInfo::Instance();
    relations->StartRecording();
    const bool transferred = TransferPilot(w);
    const int32_t reserved = relations->CreateReservedMains();
    relations->StopRecording();
    return transferred && reserved != 2;
}

// Kind 4.
bool ReplaceRobotAndPilot(Work& w) {
    const ChangeRecord& r = w.record;
    CoordinatorListMng units;
    // Both ids must lead to one existing unit. A single id selects all units with it, and if there
    // are none the loop does not run and the answer is false.
    if (r.HasBothIds()) {
        if (Coordinator* both = w.WithBoth(r.robotId, r.pilotId)) units.Append(both);
        if (units.Count() == 0) return false;
    } else if (r.HasPilotIdOnly()) {
        w.CollectPilot(r.pilotId, units);
    } else {
        w.CollectRobot(r.robotId, units);
    }
    PilotRelationInfo* relations = PilotRelationInfo::Instance();
    CoordinatorListMng releases;
    bool result = false;
    ListCoordIterator it(&units);
    for (Coordinator* u = it.Current(); u != nullptr; u = it.Next()) {
        // Looked up afresh on each pass, since the swaps of an earlier pass move robots and pilots
        // between units.
        Coordinator* q = r.robotId != -1 ? w.FirstRobot(r.robotId) : nullptr;
        Coordinator* p = r.pilotId != -1 ? w.FirstPilot(r.pilotId) : nullptr;
        if ((q == nullptr && p == nullptr) ||
            (r.secondRobotId != -1 && r.secondPilotId != -1 && q != nullptr && p != nullptr && q != p)) {
            result = false;
            break;
        }
        // The partner is built from the second pair of ids. The flags are kept from the record, so
        // it is placed in the list that they select.
        ChangeRecord partnerRecord = r;
        partnerRecord.robotId = r.secondRobotId;
        partnerRecord.pilotId = r.secondPilotId;
        partnerRecord.kind = 0;
        Coordinator* partner = CreateAndPlaceUnit(partnerRecord, w.director, w.container);
        // When no new unit could be made, an existing one with the second pilot id is used, then
        // one with the second robot id.
        if (partner == nullptr) partner = w.FirstPilot(r.secondPilotId);
        if (partner == nullptr) partner = w.FirstRobot(r.secondRobotId);
        // The old ids must be read before the swap, as the relation table below needs them to find
        // the unit's previous entry.
        const int32_t oldRobot = Coordinator::GetRobotId(u);
        const int32_t oldPilot = Coordinator::GetPilotId(u);
        if (partner != nullptr) {
            // Upgrades and growth are applied while the new parts are still on the partner, so the
            // swap carries them over to `u`.
            if (partner->robot != nullptr) RobotServicer(partner).AddWeaponUpgrade(r);
            if (partner->pilot != nullptr) PilotServicer(partner).AddGrowth(r);
            if (partner->robot != nullptr && partner->pilot != nullptr) {
                u->SwapPilots(*partner);
                w.director.SwapRobots(u, partner);
            } else if (partner->robot == nullptr) {
                u->SwapPilots(*partner);
            } else {
                w.director.SwapRobots(u, partner);
            }
            // The partner is released later, so its group record is handed to `u` first, unless
            // `u` already has one.
            if (partner->GetGroupRecord() != nullptr && u->GetGroupRecord() == nullptr) partner->MoveGroupRecordTo(*u);
        }
        WrapDabrin::Instance()->SetUnits(partner, u);
        Notify(4, r);
        if (r.pilotId != -1) relations->MoveUnitToEntry(u, oldPilot, oldRobot);
        if (r.robotId != -1 && partner != nullptr) relations->ReplaceRobotId(Coordinator::GetRobotId(partner), u);
        if (partner != nullptr) releases.Append(partner);
        result = partner != nullptr;
    }
    // Partners are released only after the loop, when no further pass can look them up. By now
    // they hold the parts that were swapped out.
    ListCoordIterator rel(&releases);
    for (Coordinator* partner = rel.Current(); partner != nullptr; partner = rel.Next()) {
        ReleaseGivenUnit(w.director, partner);
    }
    return result;
}

// Kinds 5 and 10.
bool ReleaseUnit(Work& w, int32_t notification) {
    const ChangeRecord& r = w.record;
    // With a given unit, kind 5 releases it directly: no id lookup, no notification and no check
    // afterwards.
    if (w.unit != nullptr && notification == 5) return ReleaseGivenUnit(w.director, w.unit);
    Coordinator* p = nullptr;
    Coordinator* q = nullptr;
    const bool together = r.HasBothIds() && w.WithBoth(r.robotId, r.pilotId) != nullptr;
    if (together) {
        p = q = w.WithBoth(r.robotId, r.pilotId);
    } else {
        p = r.robotId != -1 ? w.FirstRobot(r.robotId) : nullptr;
        q = r.pilotId != -1 ? w.FirstPilot(r.pilotId) : nullptr;
    }
    if (p == nullptr && q == nullptr) return false;
    WrapDabrin* wrap = WrapDabrin::Instance();
    bool released = false;
    if (p == q) {
        wrap->SetUnit(p);
        Notify(notification, r);
        released = ReleaseGivenUnit(w.director, p);
    } else {
        // The other half is split off before the release. A record with only a robot id thus
        // releases the robot's unit and leaves its pilot in the roster, and the other way round
        // for a pilot id.
        if (p != nullptr) {
            w.director.DetachPilot(p);
            wrap->SetUnit(p);
            Notify(notification, r);
            released = ReleaseGivenUnit(w.director, p) || released;
        }
        if (q != nullptr) {
            w.director.DetachRobot(q);
            wrap->SetUnit(q);
            Notify(notification, r);
            released = ReleaseGivenUnit(w.director, q) || released;
        }
    }
    if (!released) return false;
    // Success is judged by the result: the ids must no longer be found in lists 1..3. With a robot
    // id held by two units, releasing one still answers false.
    if (together) return w.WithBoth(r.robotId, r.pilotId) == nullptr;
    return (r.robotId == -1 || w.FirstRobot(r.robotId) == nullptr) &&
           (r.pilotId == -1 || w.FirstPilot(r.pilotId) == nullptr);
}

// Kind 6.
bool ChangeShape(Work& w) {
    const int32_t robotId = w.record.robotId;
    CoordinatorFinder all(&w.AllUnits());
    Coordinator* own = all.FindByRobotId(robotId);
    if (!IsPairedRobotIdSet1(robotId) || own == nullptr) return false;
    ShapeChangeStateHolder* holder = ShapeChangeStateHolder::Instance();
    // The holder already has this robot, so the change counts as done and no notification is sent.
    if (holder->HasId(robotId)) return true;
    ShapeChangeIdList ids;
    // All slots start at -1, which the search skips. A group of three fills slots 0 to 2 and
    // leaves the other 19 unused.
    std::array<int32_t, 22> candidates{};
    candidates.fill(-1);
    if (FindPairSet1List(robotId, ids)) {
        for (int32_t i = 0; i < 21; ++i) candidates[i] = ids.ids[i];
    } else if (const ShapeChangeGroup* group = GetGroup(robotId)) {
        for (int32_t i = 0; i < group->count && i < 3; ++i) candidates[i] = group->ids[i];
    } else {
        return false;
    }
    Coordinator* r = nullptr;
    // The first candidate that the holder knows and that also has a unit in the director's list is
    // the form to change from.
    for (int32_t id : candidates) {
        if (id == -1 || !holder->HasId(id)) continue;
        r = all.FindByRobotId(id);
        if (r != nullptr) break;
    }
    if (r == nullptr) return false;
    WrapDabrin::Instance()->SetUnit(r);
    Notify(6, w.record);
    return holder->RecordPairChange(r, own);
}

// Kind 7: both sets must share one part object.
template <class Part>
Part* SharedPart(CoordinatorListMng& units, Part* Coordinator::*field) {
    // Returns the part only if every unit has the same non-null object. Units with A, A, B stop at
    // B with null, and an empty list gives null too.
    Part* shared = nullptr;
    ListCoordIterator it(&units);
    for (Coordinator* unit = it.Current(); unit != nullptr; unit = it.Next()) {
        if (unit->*field == nullptr || (shared != nullptr && unit->*field != shared)) return nullptr;
        shared = unit->*field;
    }
    return shared;
}

bool ExchangePair(Work& w) {
    const ChangeRecord& r = w.record;
    WrapDabrin* wrap = WrapDabrin::Instance();
    bool any = false;
    CoordinatorListMng a;
    CoordinatorListMng b;
    // Robots and pilots are tested separately, so one record can send two notifications. The
    // wrapper is told 1 for a robot pair and 2 for a pilot pair; no parts are swapped in this
    // function itself.
    if (w.CollectRobot(r.robotId, a) && w.CollectRobot(r.secondRobotId, b) &&
        SharedPart(a, &Coordinator::robot) != nullptr && SharedPart(b, &Coordinator::robot) != nullptr) {
        wrap->SetPair(a.First(), b.First(), 1);
        Notify(7, r);
        any = true;
    }
    if (w.CollectPilot(r.pilotId, a) && w.CollectPilot(r.secondPilotId, b) &&
        SharedPart(a, &Coordinator::pilot) != nullptr && SharedPart(b, &Coordinator::pilot) != nullptr) {
        wrap->SetPair(a.First(), b.First(), 2);
        Notify(7, r);
        any = true;
    }
    return any;
}

// Kind 8.
bool FlagUnitsOfPilot(Work& w) {
    const ChangeRecord& r = w.record;
    // A record with only a robot id finds no unit here and answers false.
    Coordinator* unit = r.HasBothIds() ? w.WithBoth(r.robotId, r.pilotId)
                                       : (r.HasPilotIdOnly() ? w.FirstPilot(r.pilotId) : nullptr);
    if (unit == nullptr) return false;
    CoordinatorListMng joined;
    CollectShapeChangeGroup(unit, joined, w.AllUnits());
    CoordinatorListMng samePilot;
    CoordinatorFinder(&w.AllUnits()).CollectByPilotId(Coordinator::GetPilotId(unit), samePilot);
    ListCoordIterator sp(&samePilot);
    // Adds the other units of the same pilot, skipping those the shape-change group already
    // brought in, so that no unit is listed twice.
    for (Coordinator* other = sp.Current(); other != nullptr; other = sp.Next()) {
        if (!ListsHold(joined, other)) joined.Append(other);
    }
    bool any = false;
    ListCoordIterator it(&joined);
    for (Coordinator* member = it.Current(); member != nullptr; member = it.Next()) {
        // The setter stands to the left of `||` so that it runs for each member. With `any` first,
        // the remaining flags would be skipped after the first success.
        any = SetRobotStateFlag12(member->robot) || any;
        any = SetPilotStateFlag8(member->pilot) || any;
    }
    WrapDabrin::Instance()->SetList(&joined);
    Notify(8, r);
    return any;
}

// Kind 11.
bool BoardPilot(Work& w) {
    const ChangeRecord& r = w.record;
    if (!r.HasBothIds()) return false;
    if (w.WithBoth(r.robotId, r.pilotId) != nullptr) return true;
    CoordinatorListMng pilots;
    CoordinatorListMng robots;
    if (!w.CollectPilot(r.pilotId, pilots) || !w.CollectRobot(r.robotId, robots)) return false;
    Coordinator* s = robots.First();
    CoordinatorListMng target;
    // A triple-form member is boarded alone. Other robots bring their whole group, or just the
    // unit itself when the group is empty; 5 means an inconsistent group and ends the operation.
    if (IsTripleFormMember(r.robotId)) {
        target.Append(s);
    } else {
        const int32_t where = FindUnitGroupList(s, target, w.container);
        if (where == 5) return false;
        if (target.Count() == 0) target.Append(s);
    }
    PilotObject* pilot = pilots.First()->pilot;
    ShapeChangeStateHolder* holder = ShapeChangeStateHolder::Instance();
    bool anyPilot = false;
    ListCoordIterator scan(&target);
    for (Coordinator* member = scan.Current(); member != nullptr; member = scan.Next()) {
        anyPilot = anyPilot || member->pilot != nullptr;
    }
    if (!anyPilot) {
        // Nobody in the target has a pilot yet, so all its members simply receive the same one.
        holder->AssignPilotToList(target, pilot);
        ListCoordIterator it(&target);
        for (Coordinator* member = it.Current(); member != nullptr; member = it.Next()) member->SetPilotIfFree(pilot);
    } else {
        // At least one member is already piloted. Members without a pilot take the new one
        // directly; a piloted member keeps its own, and a further unit is made for the same robot
        // with the new pilot.
        ChangeRecord copy = r;
        copy.kind = 0;
        copy.pilotId = GetPilotIdOrNone(pilot);
        PilotRelationInfo* relations = PilotRelationInfo::Instance();
        ListCoordIterator it(&target);
        for (Coordinator* member = it.Current(); member != nullptr; member = it.Next()) {
            if (member->pilot == nullptr) {
                member->SetPilotIfFree(pilot);
                continue;
            }
            copy.robotId = Coordinator::GetRobotId(member);
            Coordinator* made = CreateAndPlaceUnit(copy, w.director, w.container);
            if (made == nullptr) continue;
            // The further unit must refer to the member's own robot object, so a differing one is
            // cleared and replaced.
            if (member->robot != nullptr && made->robot != member->robot) {
                made->ClearRobot();
                made->SetRobotIfFree(member->robot);
            }
            // The member needs an entry of its own before the new unit can be added beneath it.
            if (!relations->HasEntry(member)) relations->AddEntry(member);
            relations->AddSubUnit(member, made);
        }
        holder->AssignPilotToList(target, pilot);
    }
    // The pilot's units without robot are released.
    CoordinatorListMng loose;
    // Runs after the pilot has been given to the target, so the units that carried only the pilot
    // can go. Those with a robot stay.
    ListCoordIterator rest(&pilots);
    for (Coordinator* unit = rest.Current(); unit != nullptr; unit = rest.Next()) {
        if (unit->robot == nullptr) loose.Append(unit);
    }
    ReleaseAllBut(w.director, loose, 0);
    return true;
}

// Kind 12.
bool DetachPilot(Work& w) {
    const ChangeRecord& r = w.record;
    // Exactly one id is required: the robot id detaches the pilots of its whole group, the pilot
    // id detaches that pilot from all its units.
    if (r.HasBothIds() || (r.robotId == -1 && r.pilotId == -1)) return false;
    CoordinatorListMng units;
    if (r.robotId != -1) {
        w.CollectRobot(r.robotId, units);
    } else {
        w.CollectPilot(r.pilotId, units);
    }
    bool anyRobot = false;
    ListCoordIterator scan(&units);
    for (Coordinator* unit = scan.Current(); unit != nullptr; unit = scan.Next()) {
        anyRobot = anyRobot || unit->robot != nullptr;
    }
    if (units.Count() == 0 || !anyRobot) return false;
    PilotRelationInfo* relations = PilotRelationInfo::Instance();
    ShapeChangeStateHolder* holder = ShapeChangeStateHolder::Instance();
    CoordinatorListMng split;
    if (r.robotId != -1) {
        CoordinatorListMng group;
        const int32_t where = FindUnitGroupList(units.First(), group, w.container);
        if (where == 5) return false;
        if (group.Count() == 0) group.Append(units.First());
        bool anyPilot = false;
        ListCoordIterator g(&group);
        for (Coordinator* member = g.Current(); member != nullptr; member = g.Next()) {
            anyPilot = anyPilot || member->pilot != nullptr;
        }
        // A group without a pilot has nothing to detach, so it answers false before anything is
        // changed.
        if (!anyPilot) return false;
        SplitPilotsOfList(w.director, group, split);
        ListCoordIterator it(&split);
        // Each split-off pilot is unlinked first; the entries left without links are dropped once
        // after the loop.
        for (Coordinator* made = it.Current(); made != nullptr; made = it.Next()) {
            relations->UnlinkAllOfPilot(Coordinator::GetPilotId(made));
        }
        holder->ClearPilotsOfList(group);
        relations->DropUnlinkedEntries();
        return true;
    }
    SplitPilotsOfList(w.director, units, split);
    // All units here were collected by one pilot id, so unlinking through the first split unit is
    // enough.
    if (split.Count() != 0) relations->UnlinkAllOfPilot(Coordinator::GetPilotId(split.First()));
    holder->RemovePilot(r.pilotId);
    relations->DropUnlinkedEntries();
    // When the split did not give exactly one unit, the list is cut back to one, and the count is
    // read again to answer whether that worked.
    if (split.Count() != 1) {
        ReleaseAllBut(w.director, split, 1);
        return split.Count() == 1;
    }
    return true;
}

}  // namespace

bool ChangeRecord::PreparePairChange() const {
    // Only kind 1 with a set 1 robot outside the groups goes on to the pair change; otherwise the
    // answer is false and nothing is changed.
    if (kind != 1 || !IsPairedRobotIdSet1(robotId) || IsGroupMember(robotId)) return false;
    return ChangePairedRobot(robotId);
}

void InitChangeRecord(ChangeRecord& record) { record = ChangeRecord{}; }

RegistManager* RegistManager::Instance() { return HeapSingleton<RegistManager>::Get(); }
void RegistManager::DestroyInstance() { HeapSingleton<RegistManager>::Destroy(); }

RegistRequest& RegistManager::MakeRequest(int16_t kind, const ChangeRecord& record, Coordinator* unit,
                                          DirectorOfCoordinator* director, ContainerOfCoordinator* container) {
    // The request stores the address of the caller's record, so the record must outlive its use.
    // The next MakeRequest overwrites this same object, also for holders of an earlier reference.
    g_request = RegistRequest{kind, &record, unit, director, container};
    return g_request;
}

bool RegistManager::Execute(const RegistRequest& request) {
    // A null unit is allowed: kind 0 rejects it itself, kinds 5 and 10 fall back to the record's
    // ids, and the others do not use it.
    if (request.record == nullptr || request.director == nullptr || request.container == nullptr) return false;
    Work w{*request.record, request.unit, *request.director, *request.container};
    switch (request.kind) {
        case 0: return PlaceUnit(w);
        case 1: return ActivateUnit(w);
        case 2: return DeactivateUnit(w);
        case 3: return TransferPilot(w);
        case 4: return ReplaceRobotAndPilot(w);
        case 5: return ReleaseUnit(w, 5);
        case 6: return ChangeShape(w);
        case 7: return ExchangePair(w);
        case 8: return FlagUnitsOfPilot(w);
        // Kind 9 changes nothing in the lists; it only notifies the wrapper and answers true.
        case 9: Notify(9, w.record); return true;
        case 10: return ReleaseUnit(w, 10);
        case 11: return BoardPilot(w);
        case 12: return DetachPilot(w);
        case 13: return TransferPilotRecorded(w);
        default: return false;
    }
}

void RegistManager::Finish(const ChangeRecord&) {}

void RegistRequest::AfterExecute() const {
    if (record == nullptr || director == nullptr) return;
    CoordinatorListMng& units = director->GetCoordinatorList();
    const RelationRequest relation = ToRelationRequest(*record);
    PilotRelationInfo* relations = PilotRelationInfo::Instance();
    relations->ApplyRequest(relation, &units);
    // Only plain transfers of pilots whose upper id half is 0x9b90 are attached here; kind 13
    // handles its reserved mains itself, while recording.
    if (kind == 3 && CategoryOf(record->pilotId) == 0x9b90) relations->AttachToReservedMain(relation, units);
    // The holder receives the request's kind, whereas the relation request above carries the
    // record's kind. The two must not be mixed up when they differ.
    const ShapeChangeRequest shape{record->robotId, record->pilotId, record->secondRobotId, record->secondPilotId,
                                   kind};
    ShapeChangeStateHolder::Instance()->OnRequest(shape, units);
}

}  // namespace vela::mt
