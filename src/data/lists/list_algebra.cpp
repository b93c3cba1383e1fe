/*
 * Combines, filters and tidies whole unit lists, walking them with iterators and asking a
 * CoordinatorFinder for membership and counts. Difference, union and the collections write to a
 * separate out list and refuse one that doubles as an input, since clearing it would destroy what
 * is to be read. The two clean-ups work in place: they take the pilot or robot from units that
 * hold nothing else and count again as they go, so walking order decides which unit keeps a part.
 */
#include "data/lists/list_algebra.h"

#include "data/crews/pilot_relation.h"
#include "data/lists/coordinator_finder.h"

namespace vela::mt {

namespace {

constexpr uint32_t kCollectedPilotFlags = 0x1e628;

// A finder over a list that is only read.
CoordinatorFinder FinderOn(const CoordinatorListMng& list) {
    // The const_cast only satisfies the constructor's parameter type. Use the result just for
    // methods that walk with their own iterator, such as Contains and CountOf; a cursor walk would
    // move the cursor of a list the caller passed as const.
    return CoordinatorFinder(const_cast<CoordinatorListMng*>(&list));
}

bool HasCollectedPilotFlags(Coordinator* unit) {
    return unit != nullptr && unit->pilot != nullptr && unit->pilot->definition != nullptr &&
           (static_cast<uint32_t>(unit->pilot->definition->flags) & kCollectedPilotFlags) != 0;
}

bool HasRobotByte96(Coordinator* unit) {
    return unit != nullptr && unit->robot != nullptr && unit->robot->definition != nullptr &&
           unit->robot->definition->robotClass != 0;
}

bool HasNoLinkedRelation(Coordinator* unit) { return !PilotRelationInfo::Instance()->HasLinkedEntry(unit); }

}  // namespace

bool ListHoldsUnit(const CoordinatorListMng& list, const Coordinator* unit) { return FinderOn(list).Contains(unit); }

bool AppendAll(CoordinatorListMng& destination, const CoordinatorListMng& source) {
    if (&destination == &source) return false;
    source.CopyTo(destination);
    return !destination.IsEmpty();
}

bool ListDifference(const CoordinatorListMng& a, const CoordinatorListMng& b, CoordinatorListMng& out,
                    MembershipTest holds) {
    if (&a == &b || &a == &out || &b == &out || holds == nullptr) return false;
    if (b.IsEmpty()) return CoordinatorListMng::CopyUnitsTo(a, out);
    if (a.IsEmpty()) return false;
    out.Clear();
    ListCoordIterator it(&a);
    for (Coordinator* unit = it.Current(); unit != nullptr; unit = it.Next()) {
        if (!holds(b, unit)) out.Append(unit);
    }
    return !out.IsEmpty();
}

// For a = A, B and b = B, C, all becomes A, B, B, C. A count of 1 puts A and C in out, the
// difference leaves B, B in repeated, and all is then reused to reduce that to B. The result is A,
// C, B.
bool ListUnion(const CoordinatorListMng& a, const CoordinatorListMng& b, CoordinatorListMng& out,
               MembershipTest holds) {
    if ((a.IsEmpty() && b.IsEmpty()) || &a == &b || &a == &out || &b == &out || holds == nullptr) return false;
    CoordinatorListMng all;
    a.CopyTo(all);
    AppendAll(all, b);
    out.Clear();
    const CoordinatorFinder inAll = FinderOn(all);
    ListCoordIterator it(&all);
    for (Coordinator* unit = it.Current(); unit != nullptr; unit = it.Next()) {
        if (inAll.CountOf(unit) == 1) out.Append(unit);
    }
    CoordinatorListMng repeated;
    ListDifference(all, out, repeated, holds);
    if (repeated.IsEmpty()) return !out.IsEmpty();
    // inAll points at this list, so its counts have to be finished before the list is emptied and
    // reused.
    all.Clear();
    ListCoordIterator rit(&repeated);
    for (Coordinator* unit = rit.Current(); unit != nullptr; unit = rit.Next()) {
        if (!holds(all, unit)) all.Append(unit);
    }
    AppendAll(out, all);
    return !out.IsEmpty();
}

bool IsEmptyUnit(const Coordinator* unit) { return unit != nullptr && unit->robot == nullptr && unit->pilot == nullptr; }

namespace {

// One pass of the keep-first clean-up over the units `visit` accepts; true when a part was taken.
template <class Id, class Count, class Take>
bool KeepFirstPass(CoordinatorListMng& list, AcceptFunction visit, Id id, Count count, Take take) {
    // Each pass settles one id: the first visited unit whose id is counted more than once keeps
    // its part, and later visited units with that id lose theirs. Other repeated ids wait for the
    // next pass.
    const CoordinatorFinder finder(&list);
    IteratorWithPolicy it(&list, visit);
    bool remembered = false;
    int32_t kept = -1;
    bool took = false;
    for (Coordinator* unit = it.Current(); unit != nullptr; unit = it.Next()) {
        const int32_t value = id(unit);
        if (remembered) {
            if (value == kept) {
                take(unit);
                took = true;
            }
        } else if (count(finder, value) > 1) {
            remembered = true;
            kept = value;
        }
    }
    return took;
}

template <class Id, class Count, class Take>
bool KeepFirstRepeated(CoordinatorListMng& list, AcceptFunction visit, Id id, Count count, Take take) {
    bool changed = false;
    // A pass that takes something settles one id, so the unit count is enough as a bound. Pilot
    // ids 5, 5, 8, 8 need one pass for 5, one for 8 and a third that takes nothing and ends the
    // loop.
    const int32_t passes = list.Count();
    for (int32_t pass = 0; pass < passes; ++pass) {
        if (!KeepFirstPass(list, visit, id, count, take)) break;
        changed = true;
    }
    return changed;
}

bool PilotOnly(Coordinator* unit) { return unit != nullptr && unit->HasPilotOnly(); }
bool RobotOnly(Coordinator* unit) { return unit != nullptr && unit->HasRobotOnly(); }

}  // namespace

}  // namespace vela::mt

using vela::mt::Coordinator;
using vela::mt::CoordinatorFinder;

bool CoordinatorListMng::CopyUnitsTo(const CoordinatorListMng& source, CoordinatorListMng& destination) {
    // Tested before Clear, which would otherwise empty the source when both are the same list.
    if (source.IsEmpty() || &source == &destination) return false;
    destination.Clear();
    source.CopyTo(destination);
    return !destination.IsEmpty();
}

bool CoordinatorListMng::DifferenceTo(const CoordinatorListMng& a, const CoordinatorListMng& b,
                                      CoordinatorListMng& out) {
    return vela::mt::ListDifference(a, b, out, vela::mt::ListHoldsUnit);
}

// Counting the pair with -1 leaves out units that have a real id for the other part, so only
// single-part units compete. Both results are stored first; joining the calls with || would skip
// the robots whenever a pilot was taken.
bool CoordinatorListMng::KeepFirstSinglePartOwners() {
    const bool pilots = vela::mt::KeepFirstRepeated(
        *this, vela::mt::PilotOnly, [](Coordinator* u) { return Coordinator::GetPilotId(u); },
        [](const CoordinatorFinder& f, int32_t p) { return f.CountByRobotAndPilotId(-1, p); },
        vela::mt::ClearUnitPilot);
    const bool robots = vela::mt::KeepFirstRepeated(
        *this, vela::mt::RobotOnly, [](Coordinator* u) { return Coordinator::GetRobotId(u); },
        [](const CoordinatorFinder& f, int32_t r) { return f.CountByRobotAndPilotId(r, -1); },
        vela::mt::ClearUnitRobot);
    return pilots || robots;
}

// Here the count covers units with both parts too and is taken anew for each unit. If two
// pilot-only units share id 5, the first sees 2 and is cleared, the second sees 1 and keeps it; if
// a complete unit also has 5, both are cleared.
bool CoordinatorListMng::DropSharedSingleParts() {
    const CoordinatorFinder finder(this);
    bool changed = false;
    vela::mt::ListCoordIterator pilots(this);
    for (Coordinator* unit = pilots.Current(); unit != nullptr; unit = pilots.Next()) {
        if (unit->HasPilotOnly() && finder.CountByPilotId(Coordinator::GetPilotId(unit)) > 1) {
            unit->ClearPilot();
            changed = true;
        }
    }
    vela::mt::ListCoordIterator robots(this);
    for (Coordinator* unit = robots.Current(); unit != nullptr; unit = robots.Next()) {
        if (unit->HasRobotOnly() && finder.CountByRobotId(Coordinator::GetRobotId(unit)) > 1) {
            unit->ClearRobot();
            changed = true;
        }
    }
    return changed;
}

namespace vela::mt {

bool CollectUnitsByPolicy(const CoordinatorListMng& list, CoordinatorListMng& out, AcceptFunction accept) {
    if (list.IsEmpty() || &list == &out) return false;
    out.Clear();
    IteratorWithPolicy it(&list, accept);
    for (Coordinator* unit = it.Current(); unit != nullptr; unit = it.Next()) out.Append(unit);
    return !out.IsEmpty();
}

bool CollectUnitsWithPilotFlags(const CoordinatorListMng& list, CoordinatorListMng& out) {
    return CollectUnitsByPolicy(list, out, HasCollectedPilotFlags);
}

bool CollectUnitsWithRobotByte96(const CoordinatorListMng& list, CoordinatorListMng& out) {
    return CollectUnitsByPolicy(list, out, HasRobotByte96);
}

bool CollectUnrelatedUnits(const CoordinatorListMng& list, CoordinatorListMng& out) {
    if (&list == &out) return false;
    // No emptiness test comes first, so an empty list still clears out, where CollectUnitsByPolicy
    // would leave it alone.
    out.Clear();
    ListCoordIterator it(&list);
    for (Coordinator* unit = it.Current(); unit != nullptr; unit = it.Next()) {
        if (HasNoLinkedRelation(unit)) out.Append(unit);
    }
    return !out.IsEmpty();
}

}  // namespace vela::mt
