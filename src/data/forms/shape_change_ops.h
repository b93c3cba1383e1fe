// Shape changes applied to units: the partner units of a unit for a change kind, whether a change of a kind is
// allowed, recording changes in the shape-change state holder, the units of a shape-change group, and the base-form,
// pair and triple changes over a list of units. A unit "for" a robot id is the first main or single crew unit among
// the list's units with that id, else the first of them.
#pragma once
#include <array>
#include <cstdint>

#include "data/forms/shape_change.h"

namespace vela::mt {

class ListCoordIterator;

struct ShapeChangeUnitBlock {
    std::array<Coordinator*, 21> units{};
    uint64_t count = 0;
};

// Where the missing robot's name goes when ChangeUnit cannot find a unit; null (the default) drops it.
void SetShapeChangeDebugObserver(void (*observer)(const char* text));

// Refuses a block with count 0 or a null pointer among its first count units; then the kind's robot test (for a,
// b and every unit of the block) or, without one, its unit test decides.
bool CheckChangeAllowed(int32_t kind, const Coordinator* a, const Coordinator* b, const ShapeChangeUnitBlock* block);
bool RecordChangeIfAllowed3(const Coordinator* a, const Coordinator* b);
bool RecordChangeIfAllowed4(const Coordinator* a, const Coordinator* b);
bool RecordChangeIfAllowed5(const Coordinator* a, const Coordinator* b);
bool RecordChangeIfAllowed10(const Coordinator* a, const Coordinator* b);
// Kinds 1, 2, 6 and 7 are never allowed with the catalogue's tables.
bool ApplyGroupIfAllowed1(const ShapeChangeUnitBlock& block, Coordinator* unit);
bool ApplyGroupIfAllowed2(Coordinator* unit, const ShapeChangeUnitBlock& block);
bool ApplyGroupIfAllowed6(const ShapeChangeUnitBlock& block, Coordinator* unit);
bool ApplyGroupIfAllowed7(const ShapeChangeUnitBlock& block, Coordinator* unit);

// Partner finders: the block is cleared, then filled; true when a unit was put in.
bool FindFormUnits(const Coordinator* unit, CoordinatorListMng& list, ShapeChangeUnitBlock& block);
bool FindPairSet1PartnerUnits(const Coordinator* unit, CoordinatorListMng& list, ShapeChangeUnitBlock& block);
bool FindPairSet1GroupUnits(const Coordinator* unit, CoordinatorListMng& list, ShapeChangeUnitBlock& block);
bool FindPairSet1FirstUnit(const Coordinator* unit, CoordinatorListMng& list, ShapeChangeUnitBlock& block);
bool FindPairSet2PartnerUnits(const Coordinator* unit, CoordinatorListMng& list, ShapeChangeUnitBlock& block);
bool FindRowPartnerUnits(const Coordinator* unit, CoordinatorListMng& list, ShapeChangeUnitBlock& block);
bool FindUnitsByIdList(const Coordinator* unit, CoordinatorListMng& list, ShapeChangeUnitBlock& block,
                       const ShapeChangeIdList& ids);

bool CollectUnitsOfGroupSize(CoordinatorListMng& list, CoordinatorListMng& out, int32_t size);
void ListUnitsOfGroupSize(ListCoordIterator& it, CoordinatorListMng& out, int32_t size);
// The unit's option partners and group members among `allUnits`, then the unit itself.
void CollectShapeChangeGroup(Coordinator* unit, CoordinatorListMng& out, CoordinatorListMng& allUnits);
bool CollectOptionPartners(CoordinatorListMng& a, CoordinatorListMng& b, CoordinatorListMng& out);

bool ChangeUnit(int32_t robotA, int32_t robotB, CoordinatorListMng& list);
// 4 not in the row table, 2 group-exempt, 3 the group change succeeded, 1 otherwise.
int32_t TryGroupChange(int32_t robotId, CoordinatorListMng& list);
using ShapeChangeMapper = int32_t (*)(int32_t robotId);
bool ApplyMappedChanges(CoordinatorListMng& list, ShapeChangeMapper mapper, ListCoordIterator& it);
bool ApplyBaseFormChanges(CoordinatorListMng& list);
bool ApplyBaseFormChangesExceptForms(CoordinatorListMng& list);
bool ApplyPairPartnerChanges(CoordinatorListMng& list);
// The continuation answers 1 to 5 for the unit changed into.
struct TripleChangeContext {
    CoordinatorListMng* list;
    int32_t (*continuation)(CoordinatorListMng& list, Coordinator* unit);
};
int32_t ContinueTripleChange(CoordinatorListMng& list, Coordinator* unit);
bool ApplyTripleChange(const TripleChangeContext& context, Coordinator* unit);
bool ApplyTripleChanges(CoordinatorListMng& list);

// The robot's name, else the id as "0x%x" in a shared 16-byte buffer.
const char* RobotNameOrHex(int32_t robotId);

}  // namespace vela::mt
