/*
 * Decides which units a 64-bit mask admits and collects them, on request one per robot or per
 * pilot. CollectUnitsByMask puts each unit through UnitMatchesMask and an optional predicate, then
 * uses marks on the shared robot and pilot records to notice a repeat and settle which unit stays.
 * Bits 32 to 49 concern shape-change robots alone and are handled by RejectsShapeChange. A paired
 * collection clears the pairing marks when it starts, so another must not begin before it ends,
 * for instance from its predicate.
 */
#include "rules/roster/unit_masks.h"

#include "data/coordinator.h"
#include "data/crews/pilot_relation.h"
#include "data/forms/shape_change.h"
#include "data/forms/shape_change_ops.h"
#include "data/lists/coordinator_finder.h"
#include "data/master/master_lookups.h"
#include "data/onmap/unit_list_on_map.h"
#include "data/resources/resource_tables.h"
#include "rules/roster/unit_lists.h"
#include "rules/weapons/weapon_values.h"
#include "rules/providers/unit_utilities.h"

using vela::mt::Coordinator;

namespace {

bool Bit(uint64_t mask, int bit) { return (mask >> bit & 1) != 0; }

const RobotDefinition* RobotDefinitionOf(const Coordinator* unit) {
    return unit->robot != nullptr ? unit->robot->definition : nullptr;
}
const PilotDefinition* PilotDefinitionOf(const Coordinator* unit) {
    return unit->pilot != nullptr ? unit->pilot->definition : nullptr;
}

bool IsFixedPilotDefinition(const PilotDefinition* definition) {
    return definition != nullptr && (definition->flags & 0x80000) != 0;
}

// A missing weapon table counts as no weapon, so mask bit 13 rejects the unit.
bool HasPresentWeapon(const Coordinator* unit) {
    const WeaponTable* table = unit->GetWeaponTable();
    if (table == nullptr) return false;
    for (const WeaponRecord* weapon : table->weapons) {
        if (IsWeaponPresent(const_cast<Coordinator*>(unit), weapon)) return true;
    }
    return false;
}

// Another unit of the main list carries the robot id.
bool OtherMainUnitHasRobot(const Coordinator* unit, int32_t robotId) {
    vela::mt::ListCoordIterator it(&GetMainUnitList());
    for (Coordinator* other = it.Current(); other != nullptr; other = it.Next()) {
        if (other != unit && Coordinator::GetRobotId(other) == robotId) return true;
    }
    return false;
}

// Tells whether the state holder lists a different form of the same robot. Entries of -1 are empty
// places, and the given id is skipped so that it cannot vouch for itself.
bool AnyOtherFormIsKey(int32_t robotId) {
    vela::mt::ShapeChangeIdList forms;
    if (!vela::mt::FindFormList(robotId, forms)) return false;
    const vela::mt::ShapeChangeStateHolder* holder = vela::mt::ShapeChangeStateHolder::Instance();
    if (forms.first != robotId && holder->HasId(forms.first)) return true;
    for (int32_t id : forms.ids) {
        if (id != -1 && id != robotId && holder->HasId(id)) return true;
    }
    return false;
}

// Bits 32 to 49 of a shape-change robot; true when one rejects.
bool RejectsShapeChange(const Coordinator* unit, int32_t id, uint64_t mask) {
    using namespace vela::mt;
    // Bit 32 rejects nothing itself: it lets a triple-form member past bits 33 and 34. Of the
    // others, 33, 35, 39 and 47 ask for a given place in the set, while 34, 36, 40 and 48 ask for
    // the current form.
    const bool set3 = IsPairedRobotIdSet3(id);
    const bool pair1 = IsPairedRobotIdSet1(id);
    const bool pair2 = IsPairedRobotIdSet2(id);
    const bool exempt = Bit(mask, 32) && IsTripleFormMember(id);
    if (!exempt && Bit(mask, 33) && set3 && !IsFirstOfRobotIdSet3(id)) return true;
    if (!exempt && Bit(mask, 34) && set3 && !CheckLinkedIdsFlag(id)) return true;
    if (Bit(mask, 35) && pair1 && !IsSecondOfRobotIdPairSet1(id)) return true;
    if (Bit(mask, 36) && pair1 && !CheckLinkedIdsFlag(id)) return true;
    if (Bit(mask, 37) && PairSet1SecondToFirst(id) != -1) return true;
    if (Bit(mask, 38) && PairSet1FirstToSecond(id) != -1) return true;
    if (Bit(mask, 39) && pair1 && !IsFirstOfRobotIdPairSet1(id)) return true;
    if (Bit(mask, 40) && pair1 && !CheckLinkedIdsFlag(id)) {
        // Bit 40 spares some forms that are not current. Without a pilot, the first member stays
        // if no other main-list unit has its id; with a pilot, only a set 3 member stays, and only
        // when another of its forms is listed.
        if (unit->pilot == nullptr) {
            if (!IsFirstOfRobotIdPairSet1(id) || OtherMainUnitHasRobot(unit, id)) return true;
        } else if (!set3 || !AnyOtherFormIsKey(id)) {
            return true;
        }
    }
    if (Bit(mask, 49) && HasIndirectFormChange(id)) return true;
    // Bits 41 to 46 test tables that hold no id.
    if (Bit(mask, 47) && pair2 && !IsFirstOfRobotIdPairSet2(id)) return true;
    if (Bit(mask, 48) && pair2 && !CheckLinkedIdsFlag(id)) return true;
    return false;
}

// Only the first mark's address is passed, so RobotData and PilotData must both keep the five
// marks as adjacent bytes in this order; kMarkPairing, for example, reaches spare[4].
void ClearMarksOf(uint8_t* spare, uint32_t flags) {
    // The five marks stand in record order: spare, on-map, refresh-pass, side, pairing.
    if (flags & kMarkSpare) spare[0] = 0;
    if (flags & kMarkOnMap) spare[1] = 0;
    if (flags & kMarkRefreshPass) spare[2] = 0;
    if (flags & kMarkSide) spare[3] = 0;
    if (flags & kMarkPairing) spare[4] = 0;
}

// Bit 11's preference: the earlier unit p stays when the main list's unit of the robot id is p, or, when the main
// list's unit is neither p nor u (or none), when the third list's unit is p.
bool PreferredByLists(const Coordinator* p, const Coordinator* u, int32_t robotId) {
    // The caller has checked that p is not null, so a null answer from the last search never
    // equals p and u takes the place.
    const Coordinator* main = vela::mt::CoordinatorFinder(&GetMainUnitList()).FindByRobotId(robotId);
    if (main == p) return true;
    if (main != nullptr && main == u) return false;
    return vela::mt::CoordinatorFinder(&GetThirdUnitList()).FindByRobotId(robotId) == p;
}

// Whether u replaces p, the unit already listed for the same pilot.
bool ReplacesPilotHolder(const Coordinator* u, const Coordinator* p, uint64_t mask) {
    using namespace vela::mt;
    const int32_t uRobot = Coordinator::GetRobotId(u);
    const int32_t pRobot = Coordinator::GetRobotId(p);
    if (Bit(mask, 11) && IsPairedRobotIdSet3(uRobot) && IsPairedRobotIdSet3(pRobot)) {
        PilotRelationInfo* relations = PilotRelationInfo::Instance();
        const bool uUnlinked = relations->HasUnlinkedEntry(u);
        const bool pUnlinked = relations->HasUnlinkedEntry(p);
        if (uUnlinked != pUnlinked) return uUnlinked;
    }
    const ShapeChangeStateHolder* holder = ShapeChangeStateHolder::Instance();
    const bool uKey = holder->HasId(uRobot);
    const bool pKey = holder->HasId(pRobot);
    if (uKey != pKey) return uKey;
    // A difference here favours u whichever of the two has the shape change.
    if (HasAnyShapeChange(uRobot) != HasAnyShapeChange(pRobot)) return true;
    // Only u is tested. The mask's bits all bear on shape-change robots, so a u with any other
    // robot passes and the later unit wins.
    return UnitMatchesMask(u, kPilotPreferenceMask);
}

}  // namespace

// An id with no shape change counts as current, so the mask bits built on this test reject only
// forms that the state holder does not list, and -1.
bool CheckLinkedIdsFlag(int32_t robotId) {
    if (robotId == -1) return false;
    return !vela::mt::HasAnyShapeChange(robotId) || vela::mt::ShapeChangeStateHolder::Instance()->HasId(robotId);
}

// Mask 0 admits any unit but null. Bits 11, 62 and 63 have no test here, as they steer the pairing
// in CollectUnitsByMask: of mask 0x82b, bits 0, 1, 3 and 5 are tested and bit 11 is passed over.
bool UnitMatchesMask(const Coordinator* unit, uint64_t mask) {
    if (unit == nullptr) return false;
    if (mask == 0) return true;
    const RobotData* robot = vela::mt::RobotRecordOf(unit);
    const PilotData* pilot = vela::mt::PilotRecordOf(unit);
    const RobotDefinition* robotDefinition = RobotDefinitionOf(unit);
    const PilotDefinition* pilotDefinition = PilotDefinitionOf(unit);
    const int32_t robotId = Coordinator::GetRobotId(unit);
    if (Bit(mask, 3) && unit->robot == nullptr) return false;
    if (Bit(mask, 2) && unit->pilot == nullptr) return false;
    if (Bit(mask, 0) && ((robot != nullptr && (robot->status & 0x80)) || (pilot != nullptr && (pilot->status & 0x80)))) {
        return false;
    }
    // Bit 1 lets a missing robot or pilot through; bits 3 and 2 are what demand one. With 0xb a
    // unit needs a fixed robot, but its pilot may be absent.
    if (Bit(mask, 1)) {
        if (unit->robot != nullptr && (robotDefinition == nullptr || (robotDefinition->flags >> 36 & 1) == 0)) return false;
        if (unit->pilot != nullptr && !IsFixedPilotDefinition(pilotDefinition)) return false;
    }
    if (Bit(mask, 4) && ((robot != nullptr && (robot->stateWord & (1u << 12))) ||
                         (pilot != nullptr && (pilot->lockFlags & (1u << 8))))) {
        return false;
    }
    if (Bit(mask, 5) && unit->HasRobotAndPilot()) {
        vela::mt::PilotRelationInfo* relations = vela::mt::PilotRelationInfo::Instance();
        if (relations->HasLinkedEntry(unit) && !relations->IsLinkedToReserved(unit)) return false;
    }
    if (Bit(mask, 6) || Bit(mask, 7)) {
        // Bits 6 and 7 ask opposite things of flag bit 35, so with both set any robot that has a
        // master record fails. A unit without a robot id or record passes both.
        const RobotDefinition* master = robotId != -1 ? FindRobotMasterRecord(robotId) : nullptr;
        const bool flag35 = master != nullptr && (master->flags >> 35 & 1) != 0;
        if (Bit(mask, 6) && flag35) return false;
        if (Bit(mask, 7) && master != nullptr && !flag35) return false;
    }
    // Bit 8 accepts a unit without a group record and bit 9 rejects it; together they leave units
    // with a record and status bit 20 at 1.
    if (Bit(mask, 8) && unit->GetGroupRecord() != nullptr && GetUnitStatusBit20(unit) != 1) return false;
    if (Bit(mask, 9) && unit->GetGroupRecord() == nullptr) return false;
    if (robotId != -1 && vela::mt::IsShapeChangeRobot(robotId) && RejectsShapeChange(unit, robotId, mask)) return false;
    if (Bit(mask, 12)) {
        if (!vela::mt::IsPairedRobotIdSet1(robotId) || (robot != nullptr && (robot->stateWord & (1u << 11)))) {
            return false;
        }
        vela::mt::ShapeChangeUnitBlock block;
        if (!vela::mt::FindPairSet1PartnerUnits(unit, GetMainUnitList(), block)) return false;
    }
    if (Bit(mask, 13) && !HasPresentWeapon(unit)) return false;
    if (Bit(mask, 14) && ((robot != nullptr && (robot->stateWord & (1u << 16))) ||
                          (pilot != nullptr && (pilot->lockFlags & (1u << 18))))) {
        return false;
    }
    // IsFixedPilotDefinition is false for null and ends the test, so baseStats is read only from
    // an existing definition.
    if (Bit(mask, 10) && unit->pilot != nullptr &&
        (!IsFixedPilotDefinition(pilotDefinition) || pilotDefinition->baseStats[0] == 0)) {
        return false;
    }
    return true;
}

// The mark flags choose what to clear, kMarkRobots and kMarkPilots where; a mark flag with neither
// clears nothing.
void ClearUnitMarks(uint32_t flags) {
    if (flags & kMarkRobots) {
        RobotObject* begin = nullptr;
        RobotObject* end = nullptr;
        ::GetRobotSlots(begin, end);
        for (RobotObject* slot = begin; slot != end; ++slot) {
            if (slot->data != nullptr) ClearMarksOf(&slot->data->listMarkSpare, flags);
        }
    }
    if (flags & kMarkPilots) {
        PilotObject* begin = nullptr;
        PilotObject* end = nullptr;
        ::GetPilotSlots(begin, end);
        for (PilotObject* slot = begin; slot != end; ++slot) {
            if (slot->data != nullptr) ClearMarksOf(&slot->data->listMarkSpare, flags);
        }
    }
    // Setting comes after clearing, so one call can renew the on-map marks: 0x10013 wipes them on
    // robots and pilots, then sets them for the units on the map.
    if (flags & kMarkSetOnMap) {
        vela::mt::ListCoordIterator it(&vela::mt::GetUnitListOnMap());
        for (Coordinator* unit = it.Current(); unit != nullptr; unit = it.Next()) {
            if (RobotData* robot = RobotRecordOf(unit)) robot->listMarkOnMap = 1;
            if (PilotData* pilot = PilotRecordOf(unit)) pilot->listMarkOnMap = 1;
        }
    }
}

// With bit 62 and without bit 11, units A and B on one robot go like this: A is appended and marks
// the robot; B meets the mark, finds A by robot id and replaces it, so the count stays 1.
int32_t CollectUnitsByMask(const CoordinatorListMng& source, CoordinatorListMng& destination, uint64_t mask,
                           UnitPredicate predicate) {
    const bool byRobot = Bit(mask, 62);
    const bool byPilot = Bit(mask, 63);
    // Marks left by an earlier collection would make a first unit look like a repeat.
    if (byRobot || byPilot) ClearUnitMarks((byRobot ? kMarkRobots : 0) | (byPilot ? kMarkPilots : 0) | kMarkPairing);
    CoordinatorListMng copy;
    // The walk goes over a copy, so edits to the destination cannot disturb it when both are the
    // same list.
    source.CopyTo(copy);
    vela::mt::ListCoordIterator it(&copy);
    for (Coordinator* unit = it.Current(); unit != nullptr; unit = it.Next()) {
        // Rejected units leave before the pairing, so they set no mark and displace no one.
        if (!UnitMatchesMask(unit, mask) || (predicate != nullptr && !predicate(unit))) continue;
        RobotData* robot = unit->robot != nullptr ? unit->robot->data : nullptr;
        PilotData* pilot = unit->pilot != nullptr ? unit->pilot->data : nullptr;
        // The robot goes before the pilot: a unit that repeats both is settled by its robot alone.
        // If the destination has no unit with that robot id, the newcomer is dropped.
        if (byRobot && robot != nullptr && robot->listMarkPairing != 0) {
            const int32_t robotId = Coordinator::GetRobotId(unit);
            Coordinator* p = vela::mt::CoordinatorFinder(&destination).FindByRobotId(robotId);
            if (p != nullptr && !(Bit(mask, 11) && PreferredByLists(p, unit, robotId))) {
                ReplaceListElement(destination, unit, p);
            }
            continue;
        }
        if (byPilot && pilot != nullptr && pilot->listMarkPairing != 0) {
            Coordinator* p = vela::mt::CoordinatorFinder(&destination).FindByPilotId(Coordinator::GetPilotId(unit));
            if (p != nullptr && ReplacesPilotHolder(unit, p, mask)) ReplaceListElement(destination, unit, p);
            continue;
        }
        if (byRobot || byPilot) {
            // A unit without a robot or pilot record has nowhere to keep that mark, so it is never
            // taken for a repeat of that kind.
            if (robot != nullptr && byRobot) robot->listMarkPairing = 1;
            if (pilot != nullptr && byPilot) pilot->listMarkPairing = 1;
        }
        destination.Append(unit);
    }
    return destination.Count();
}

// Answers with the first unit of the shape-change group that kTagUnitMask admits, or with null
// when the given unit is itself admitted, so the answer is never that unit.
Coordinator* FindLinkedUnitByMask(const CoordinatorListMng& list, Coordinator* unit) {
    if (unit == nullptr) return nullptr;
    CoordinatorListMng all;
    list.CopyTo(all);
    CoordinatorListMng group;
    vela::mt::CollectShapeChangeGroup(unit, group, all);
    CoordinatorListMng linked;
    CollectUnitsByMask(group, linked, kTagUnitMask, nullptr);
    if (vela::mt::CoordinatorFinder(&linked).Contains(unit)) return nullptr;
    return linked.First();
}
