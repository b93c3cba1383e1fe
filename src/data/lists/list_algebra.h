// Whole-list operations over unit lists: append, difference, union, the clean-ups of units that hold one part only
// and the collections by a fixed test. Results are "out is not empty" unless said otherwise; a list-node pool that
// runs dry leaves a shorter result.
#pragma once
#include "data/coordinator.h"

namespace vela::mt {

// Whether the list holds the unit.
using MembershipTest = bool (*)(const CoordinatorListMng& list, const Coordinator* unit);
bool ListHoldsUnit(const CoordinatorListMng& list, const Coordinator* unit);

// Appends every unit of the source; false when both are the same list.
bool AppendAll(CoordinatorListMng& destination, const CoordinatorListMng& source);
// The units of a that the test does not find in b, in a's order; b empty copies a; a empty leaves out alone.
// False when two of the lists are the same.
bool ListDifference(const CoordinatorListMng& a, const CoordinatorListMng& b, CoordinatorListMng& out,
                    MembershipTest holds);
// Every unit of a and b once: the units that occur once first, then one copy of each repeated unit in the order of
// its first occurrence.
bool ListUnion(const CoordinatorListMng& a, const CoordinatorListMng& b, CoordinatorListMng& out,
               MembershipTest holds);
// A unit with neither robot nor pilot.
bool IsEmptyUnit(const Coordinator* unit);
// Clears out and collects the units the test accepts (a filtered walk); false for an empty list.
bool CollectUnitsByPolicy(const CoordinatorListMng& list, CoordinatorListMng& out, AcceptFunction accept);
// Pilots whose definition has any of the flag bits 0x1e628.
bool CollectUnitsWithPilotFlags(const CoordinatorListMng& list, CoordinatorListMng& out);
// Robots whose definition has a non-zero byte 96.
bool CollectUnitsWithRobotByte96(const CoordinatorListMng& list, CoordinatorListMng& out);
// Clears out and appends the units without a linked relation entry.
bool CollectUnrelatedUnits(const CoordinatorListMng& list, CoordinatorListMng& out);

}  // namespace vela::mt
